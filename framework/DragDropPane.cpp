/*
 * Sorts each OLE drag callback by the clipboard formats on offer and turns it into one typed
 * operation on the pane. Enter, over and drop test in the same order: application data, files,
 * images, text, then whatever is left. An operation the pane does not override goes through
 * Delegate to the drop delegate, under a running flag that ends the exchange when two panes point
 * at each other. OnDragEnter settles m_dropEffect, which OnDragOver reuses until a leave or the
 * next enter resets it.
 */
#include "framework/DragDropPane.h"

#include "classlib/Wnd.h"

namespace {

// Sets a flag for the length of a call.
class CRunningFlag {
public:
    explicit CRunningFlag(bool& bFlag) : m_bFlag(bFlag) { m_bFlag = true; }
    // Clears the flag instead of restoring an earlier value, so callers check that it is false
    // before making one. The flag is cleared when the guarded call throws, too.
    ~CRunningFlag() { m_bFlag = false; }
    CRunningFlag(const CRunningFlag&) = delete;
    CRunningFlag& operator=(const CRunningFlag&) = delete;

private:
    bool& m_bFlag;  // not owned
};

bool CtrlHeld(DWORD dwKeyState)
{
    return (dwKeyState & MK_CONTROL) != 0;
}

}  // namespace

CQVDragDropPane::~CQVDragDropPane()
{
    // In a destructor this call runs the version of this class, even when a derived pane overrides
    // RevokeDropTarget.
    RevokeDropTarget();
}

// Without a delegate, or in a nested call, the answer is Result(): FALSE for BOOL, 0
// (DROPEFFECT_NONE) for DROPEFFECT, nothing for void. Example: A and B delegate to each other. A's
// DataOver calls B's, B's calls A's again, and A's flag, still set, ends it there.
template <class Call>
auto CQVDragDropPane::Delegate(bool& bRunning, Call call) -> decltype(call(*this))
{
    using Result = decltype(call(*this));
    if (!m_pDropDelegate || bRunning)
        return Result();
    CRunningFlag running(bRunning);
    return call(*m_pDropDelegate);
}

void CQVDragDropPane::BeginDrag(CPoint point)
{
    // The flag keeps two panes that are each other's drag handler from passing one drag back and
    // forth.
    if (!m_pDragHandler || m_bBeginningDrag)
        return;
    CRunningFlag running(m_bBeginningDrag);
    m_pDragHandler->BeginDrag(point);
}

BOOL CQVDragDropPane::RegisterDropTarget(CWnd* pWnd)
{
    return pWnd && m_dropTarget.Register(pWnd);
}

void CQVDragDropPane::RevokeDropTarget()
{
    m_dropTarget.Revoke();
}

// The pane has a single m_dropTarget, so switching off revokes that one registration; pWnd only
// has to be a window that exists.
void CQVDragDropPane::EnableDropTarget(CWnd* pWnd, bool enable)
{
    if (!pWnd || !pWnd->m_hWnd)
        return;
    if (enable)
        RegisterDropTarget(pWnd);
    else
        RevokeDropTarget();
}

// ---- Delegated operations ----

BOOL CQVDragDropPane::DataEntered(CPoint point, const CQVDragInfo* pInfo, const CQVDragPayload* pPayload,
                                  DWORD dwFlags)
{
    // The data, image and text operations share this flag: while one of them is being delegated, a
    // call to another on this pane is not delegated either.
    return Delegate(m_bDelegatingData,
                    [&](CQVDragDropPane& pane) { return pane.DataEntered(point, pInfo, pPayload, dwFlags); });
}

void CQVDragDropPane::DataOver(const CQVDragInfo* pInfo, CPoint point)
{
    Delegate(m_bDelegatingData, [&](CQVDragDropPane& pane) { pane.DataOver(pInfo, point); });
}

void CQVDragDropPane::DragLeft()
{
    Delegate(m_bDelegatingData, [&](CQVDragDropPane& pane) { pane.DragLeft(); });
}

void CQVDragDropPane::DataDropped(CPoint point, const CQVDragInfo* pInfo, const CQVDragPayload* pPayload,
                                  DWORD dwFlags)
{
    Delegate(m_bDelegatingData,
             [&](CQVDragDropPane& pane) { pane.DataDropped(point, pInfo, pPayload, dwFlags); });
}

BOOL CQVDragDropPane::FilesEntered(CPoint point, const CStringArray& names)
{
    // File operations have a flag of their own, so one called from inside a delegated data
    // operation still reaches the delegate.
    return Delegate(m_bDelegatingFiles, [&](CQVDragDropPane& pane) { return pane.FilesEntered(point, names); });
}

BOOL CQVDragDropPane::FilesEnteredNotice(const CStringArray& names)
{
    return Delegate(m_bDelegatingFiles, [&](CQVDragDropPane& pane) { return pane.FilesEnteredNotice(names); });
}

void CQVDragDropPane::FilesOver(const CStringArray& names, CPoint point)
{
    Delegate(m_bDelegatingFiles, [&](CQVDragDropPane& pane) { pane.FilesOver(names, point); });
}

BOOL CQVDragDropPane::FilesDropped(CPoint point, const CStringArray& names)
{
    return Delegate(m_bDelegatingFiles, [&](CQVDragDropPane& pane) { return pane.FilesDropped(point, names); });
}

BOOL CQVDragDropPane::TextDropped(CPoint point, const CString& text)
{
    return Delegate(m_bDelegatingData, [&](CQVDragDropPane& pane) { return pane.TextDropped(point, text); });
}

BOOL CQVDragDropPane::ImageDropped(COleDataObject* pDataObject, CLIPFORMAT cfFormat, CPoint point)
{
    return Delegate(m_bDelegatingData,
                    [&](CQVDragDropPane& pane) { return pane.ImageDropped(pDataObject, cfFormat, point); });
}

DROPEFFECT CQVDragDropPane::ImageEntered(COleDataObject* pDataObject, CLIPFORMAT cfFormat, CPoint point)
{
    return Delegate(m_bDelegatingData,
                    [&](CQVDragDropPane& pane) { return pane.ImageEntered(pDataObject, cfFormat, point); });
}

DROPEFFECT CQVDragDropPane::TextEntered(COleDataObject* pDataObject, CLIPFORMAT cfFormat, CPoint point)
{
    return Delegate(m_bDelegatingData,
                    [&](CQVDragDropPane& pane) { return pane.TextEntered(pDataObject, cfFormat, point); });
}

DROPEFFECT CQVDragDropPane::ImageOver(COleDataObject* pDataObject, CLIPFORMAT cfFormat, CPoint point)
{
    return Delegate(m_bDelegatingData,
                    [&](CQVDragDropPane& pane) { return pane.ImageOver(pDataObject, cfFormat, point); });
}

DROPEFFECT CQVDragDropPane::TextOver(COleDataObject* pDataObject, CLIPFORMAT cfFormat, CPoint point)
{
    return Delegate(m_bDelegatingData,
                    [&](CQVDragDropPane& pane) { return pane.TextOver(pDataObject, cfFormat, point); });
}

// ---- Text ----

BOOL CQVDragDropPane::DropTextData(COleDataObject* pDataObject, CLIPFORMAT cfFormat, CPoint point)
{
    CString text;
    if (cfFormat == CF_UNICODETEXT || cfFormat == CF_TEXT) {
        CDroppedBlock block(pDataObject, cfFormat);
        // Only CF_TEXT depends on a code page; DroppedText ignores the 0 passed for wide text.
        const UINT codePage = cfFormat == CF_TEXT ? DroppedTextCodePage(pDataObject) : 0;
        text = DroppedText(block.Bytes(), block.Size(), cfFormat, codePage);
    }
    return !text.IsEmpty() && TextDropped(point, text);
}

// ---- Sorting by format ----

CLIPFORMAT CQVDragDropPane::FirstImageFormat(COleDataObject* pDataObject)
{
    // The list order is the preference: an object offering both CF_BITMAP and CF_DIB is handled as
    // CF_DIB.
    return FirstOfferedFormat(pDataObject, {CF_DIB, CF_BITMAP, CF_TIFF});
}

CLIPFORMAT CQVDragDropPane::FirstTextFormat(COleDataObject* pDataObject)
{
    return FirstOfferedFormat(pDataObject, {CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT});
}

DROPEFFECT CQVDragDropPane::OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    // An effect left by an earlier drag that ended in a drop is not this drag's.
    m_dropEffect = DROPEFFECT_NONE;
    CQVDragInfo info;
    if (ReadDragInfo(pDataObject, info)) {
        CDroppedBlock payload(pDataObject, GetDragObjectFormat());
        // A record whose payload cannot be read does not count as application data here; the
        // sorting goes on with files, images and text.
        if (payload.IsValid()) {
            const CQVDragPayload data = payload.AsPayload();
            // Acceptance stores 2 | 8 = 10 and refusal the plain move, 2.
            m_dropEffect = DataEntered(point, &info, &data, 0) ? kDropEffectAcceptedMove : DROPEFFECT_MOVE;
            // Copy changes only the answer, not m_dropEffect, so letting go of Ctrl later brings
            // back the move decided on entry.
            return info.IsCopy() || CtrlHeld(dwKeyState) ? DROPEFFECT_COPY : m_dropEffect;
        }
    }
    CStringArray names;
    if (ReadDroppedFileNames(pDataObject, names)) {
        FilesEntered(point, names);
        return DROPEFFECT_NONE;
    }
    if (const CLIPFORMAT cf = FirstImageFormat(pDataObject))
        return ImageEntered(pDataObject, cf, point);
    if (const CLIPFORMAT cf = FirstTextFormat(pDataObject))
        return TextEntered(pDataObject, cf, point);
    return DROPEFFECT_NONE;
}

void CQVDragDropPane::OnDragLeave()
{
    // Runs before the reset, so a handler can still read the drag's effect through GetDropEffect.
    DragLeft();
    m_dropEffect = DROPEFFECT_NONE;
}

DROPEFFECT CQVDragDropPane::OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    CQVDragInfo info;
    // The payload is not fetched here, as this callback repeats while the pointer is over the
    // window; the decision made on entry is reused.
    if (ReadDragInfo(pDataObject, info)) {
        DataOver(&info, point);
        return info.IsCopy() || CtrlHeld(dwKeyState) ? DROPEFFECT_COPY : m_dropEffect;
    }
    CStringArray names;
    if (ReadDroppedFileNames(pDataObject, names)) {
        FilesOver(names, point);
        return DROPEFFECT_COPY;
    }
    if (const CLIPFORMAT cf = FirstImageFormat(pDataObject))
        return ImageOver(pDataObject, cf, point);
    if (const CLIPFORMAT cf = FirstTextFormat(pDataObject))
        return TextOver(pDataObject, cf, point);
    // No known kind: the null record tells the pane so. Unless a derived pane has set
    // m_dropEffect, it is still DROPEFFECT_NONE from the entry.
    DataOver(nullptr, point);
    return CtrlHeld(dwKeyState) ? DROPEFFECT_COPY : m_dropEffect;
}

BOOL CQVDragDropPane::OnDrop(COleDataObject* pDataObject, DROPEFFECT, CPoint point)
{
    CQVDragInfo info;
    if (ReadDragInfo(pDataObject, info)) {
        // Held in a local so that the memory stays locked until DataDropped has returned.
        CDroppedBlock payload(pDataObject, GetDragObjectFormat());
        if (payload.IsValid()) {
            const CQVDragPayload data = payload.AsPayload();
            DataDropped(point, &info, &data, 0);
            return TRUE;
        }
    }
    CStringArray names;
    if (ReadDroppedFileNames(pDataObject, names)) {
        // The pane's answer is not used: the first kind that matches takes the drop, and no later
        // kind is tried.
        FilesDropped(point, names);
        return TRUE;
    }
    if (const CLIPFORMAT cf = FirstImageFormat(pDataObject)) {
        ImageDropped(pDataObject, cf, point);
        return TRUE;
    }
    if (const CLIPFORMAT cf = FirstTextFormat(pDataObject)) {
        DropTextData(pDataObject, cf, point);
        return TRUE;
    }
    DataDropped(point, nullptr, nullptr, 0);
    return TRUE;
}
