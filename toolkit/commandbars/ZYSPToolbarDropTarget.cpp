/*
 * Passes OLE drag events to the toolbar under the pointer and steers the cursor on the dragging
 * side. The target checks its owner and the payload anew on each enter, move and drop, then leaves
 * the resulting effect to the toolbar. The source loads its cursors when a drag begins and notes
 * in public flags what OLE asked, so that the code running the drag can read afterwards how it
 * went.
 */
#include "ZYSPToolbarDropTarget.h"

#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/commandbars/ZYSPToolbarButton.h"
#include "toolkit/docking/ZYSPLocalResource.h"
#include "toolkit/res/ToolkitResource.h"

#include "classlib/Module.h"
#include "classlib/Wnd.h"

// ---- Drop target ----

BOOL CZYSPToolbarDropTarget::Register(CZYSPToolBar* toolbar)
{
    // Set before registration and kept even if that fails; the toolbar is only borrowed, so it
    // must outlive its use here.
    m_pOwner = toolbar;
    return COleDropTarget::Register(toolbar);
}

BOOL CZYSPToolbarDropTarget::IsAcceptable(COleDataObject* dataObject)
{
    return CZYSPToolBar::IsCustomizeMode() && dataObject
           && dataObject->IsDataAvailable(CZYSPToolbarButton::GetClipboardFormat());
}

DROPEFFECT CZYSPToolbarDropTarget::OnDragEnter(CWnd*, COleDataObject* dataObject, DWORD keyState, CPoint point)
{
    if (!m_pOwner || !IsAcceptable(dataObject))
        return DROPEFFECT_NONE;
    return m_pOwner->OnDragEnter(dataObject, keyState, point);
}

DROPEFFECT CZYSPToolbarDropTarget::OnDragOver(CWnd*, COleDataObject* dataObject, DWORD keyState, CPoint point)
{
    if (!m_pOwner || !IsAcceptable(dataObject))
        return DROPEFFECT_NONE;
    return m_pOwner->OnDragOver(dataObject, keyState, point);
}

DROPEFFECT CZYSPToolbarDropTarget::OnDropEx(CWnd*, COleDataObject* dataObject, DROPEFFECT dropDefault, DROPEFFECT,
                                            CPoint point)
{
    if (!m_pOwner || !IsAcceptable(dataObject))
        return DROPEFFECT_NONE;
    // A drop the toolbar refuses is reported as no effect; otherwise the proposed effect goes back
    // unchanged.
    return m_pOwner->DropButton(dataObject, dropDefault, point) ? dropDefault : DROPEFFECT_NONE;
}

void CZYSPToolbarDropTarget::OnDragLeave(CWnd*)
{
    // Leaving carries no data object to test, so the toolbar is told even when the payload was not
    // acceptable.
    if (m_pOwner)
        m_pOwner->OnDragLeave();
}

// ---- Drop source ----

CZYSPToolbarDropSource::CZYSPToolbarDropSource()
{
    m_bDragStarted = TRUE;
}

CZYSPToolbarDropSource::~CZYSPToolbarDropSource()
{
    // The source owns the cursors, so handles taken from its getters end with it.
    for (HCURSOR cursor : {m_hcurDelete, m_hcurMove, m_hcurCopy}) {
        if (cursor)
            ::DestroyCursor(cursor);
    }
}

BOOL CZYSPToolbarDropSource::LoadCursors()
{
    // Only missing cursors are loaded, so a call after a partial failure retries just those.
    if (!m_hcurDelete || !m_hcurMove || !m_hcurCopy) {
        CZYSPLocalResource local;
        if (!m_hcurDelete)
            m_hcurDelete = AfxLoadCursorImage(IDC_ZYSP_DRAG_DELETE);
        if (!m_hcurMove)
            m_hcurMove = AfxLoadCursorImage(IDC_ZYSP_DRAG_MOVE);
        if (!m_hcurCopy)
            m_hcurCopy = AfxLoadCursorImage(IDC_ZYSP_DRAG_COPY);
    }
    return m_hcurDelete && m_hcurMove && m_hcurCopy;
}

BOOL CZYSPToolbarDropSource::OnBeginDrag(CWnd* wnd)
{
    // The result is ignored: a missing cursor does not stop the drag, as GiveFeedback can fall
    // back to the base class.
    LoadCursors();
    m_bEscapePressed = FALSE;
    m_bQueried = FALSE;
    m_bDragBegan = COleDropSource::OnBeginDrag(wnd);
    return m_bDragBegan;
}

SCODE CZYSPToolbarDropSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState)
{
    // Over no toolbar nothing takes the button: the drop would delete it.
    if (m_bDragStarted && m_bOutsideToolbars && m_hcurDelete)
        ::SetCursor(m_hcurDelete);
    m_bEscapePressed = escapePressed;
    m_bQueried = TRUE;
    return COleDropSource::QueryContinueDrag(escapePressed, keyState);
}

SCODE CZYSPToolbarDropSource::GiveFeedback(DROPEFFECT effect)
{
    HCURSOR cursor = m_hcurDelete;
    // The scroll bit is removed because the comparisons are exact: move combined with scroll would
    // otherwise match neither case and keep the delete cursor, which stands for no effect.
    effect &= ~DROPEFFECT_SCROLL;
    if (effect == DROPEFFECT_COPY)
        cursor = m_hcurCopy;
    else if (effect == DROPEFFECT_MOVE)
        cursor = m_hcurMove;
    if (!cursor)
        return COleDropSource::GiveFeedback(effect);
    ::SetCursor(cursor);
    // S_OK tells OLE that the cursor is already set, so it does not show its default one.
    return S_OK;
}
