/*
 * Connects the section tree with the document and with drag and drop. Keys and tree notifications
 * go on to CKavDocument, and drags out of the tree or over it are handled here. The tree belongs
 * to the frame, so GetTree and GetTreeWindow can give null, and their callers check. An incoming
 * drag starts the timer in one of the Entered methods, moves the marks in the Over methods and
 * ends in DragLeft. Meanwhile DragTimerTick scrolls or expands the tree under a resting pointer.
 */
#include "app/KavView.h"

#include "app/KavDocFrame.h"
#include "app/KavDragDropTask.h"
#include "app/KavMainFrame.h"
#include "app/PreviewPictures.h"

#include "document/model/Section.h"
#include "document/payloads/SectionData.h"
#include "reportdoc/KavDocument.h"
#include "reportdoc/KavItemUserData.h"
#include "framework/AbstractApp.h"
#include "framework/BaseApplication.h"
#include "framework/controls/TreeControl.h"
#include "resources/DocumentWindow.h"

#include "classlib/DC.h"
#include "classlib/WinApp.h"

#include <memory>

IMPLEMENT_DYNCREATE(CKavView, CQVSplitView)

BEGIN_MESSAGE_MAP(CKavView, CQVSplitView)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_SETFOCUS()
    ON_WM_MOUSEWHEEL()
    ON_WM_TIMER()
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
END_MESSAGE_MAP()

namespace {

// The item the last drag of sections or pictures highlighted, and its into-flag.
struct DragHighlight {
    HTREEITEM item = nullptr;
    bool into = false;
};
// One for all views. DataOver compares against it and DragLeft clears it; SetDropHighlight changes
// the marks in the tree without touching it.
DragHighlight g_highlight;

CQVAbstractApp* AbstractApp()
{
    return dynamic_cast<CQVAbstractApp*>(AfxGetApp());
}

}  // namespace

CKavView::CKavView() = default;

CKavView::~CKavView()
{
    // Also covers a view that is deleted without having gone through OnDestroy.
    StopDragTimer();
}

CKavDocument* CKavView::GetDocument() const
{
    return dynamic_cast<CKavDocument*>(m_pDocument);
}

CKavDocFrame* CKavView::GetDocFrame()
{
    // Only a success is remembered. A call made before the parent is a CKavDocFrame gives null,
    // and the next call looks again.
    if (!m_frame)
        m_frame = dynamic_cast<CKavDocFrame*>(GetParent());
    return m_frame;
}

CQVTreeControl* CKavView::GetTree()
{
    CKavDocFrame* frame = GetDocFrame();
    return frame && frame->GetTree().GetImp() ? &frame->GetTree() : nullptr;
}

HWND CKavView::GetTreeWindow()
{
    CKavDocFrame* frame = GetDocFrame();
    CWnd* window = frame ? frame->GetTree().GetWindowObject() : nullptr;
    return window ? window->m_hWnd : nullptr;
}

// ---- Messages ----

int CKavView::OnCreate(LPCREATESTRUCT lpcs)
{
    lpcs->style |= WS_MAXIMIZE;
    if (CQVSplitView::OnCreate(lpcs) == -1)
        return -1;
    // Only the tree takes drops.
    GetDropTarget().Revoke();
    return 0;
}

void CKavView::OnDestroy()
{
    StopDragTimer();
    CQVSplitView::OnDestroy();
}

void CKavView::OnPaint()
{
    // Constructing the object validates the update region. Without it Windows would go on sending
    // WM_PAINT.
    CPaintDC dc(this);
}

void CKavView::OnSetFocus(CWnd* pOldWnd)
{
    CQVSplitView::OnSetFocus(pOldWnd);
    if (CKavDocFrame* frame = GetDocFrame())
        frame->RestorePaneFocus();
}

BOOL CKavView::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    if (auto* main = dynamic_cast<CKavMainFrame*>(AfxGetMainWnd()); main && main->ForwardWheelToPane(nFlags, zDelta, pt))
        return TRUE;
    return CQVSplitView::OnMouseWheel(nFlags, zDelta, pt);
}

void CKavView::OnTimer(UINT_PTR nIDEvent)
{
    // Timers other than the drag timer get the default handling.
    if (nIDEvent != kDragTimerEvent) {
        Default();
        return;
    }
    POINT cursor{};
    ::GetCursorPos(&cursor);
    DragTimerTick(cursor, ::GetTickCount());
}

bool CKavView::OnKeyDown(const QVKeyInfo& key)
{
    CKavDocument* document = GetDocument();
    return document && document->HandleKeyDown(KavKeyDown{key.nKey, key.bShift, key.bAlt, key.bCtrl});
}

BOOL CKavView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The base class goes first, and its answer is returned for whatever is not handled below.
    const BOOL handled = CQVSplitView::OnNotify(wParam, lParam, pResult);
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    CKavDocument* document = GetDocument();
    if (!header || !document)
        return handled;
    const auto keys = [](UINT code) {
        // A negative GetKeyState means the key is down.
        return KavKeyDown{code, ::GetKeyState(VK_SHIFT) < 0, ::GetKeyState(VK_MENU) < 0,
                          ::GetKeyState(VK_CONTROL) < 0};
    };
    // Judged before the sender is checked, so this key notification is taken from any control; the
    // codes below count only from the section tree.
    if (header->code == NM_KEYDOWN) {
        *pResult = document->HandleKeyDown(keys(reinterpret_cast<const NMKEY*>(lParam)->nVKey));
        return TRUE;
    }
    if (header->idFrom != IDC_SECTIONS_TREE)
        return handled;
    // This view of lParam fits only the codes that carry an NMTREEVIEWW. The label and key cases
    // cast lParam to their own structures.
    const auto* tree = reinterpret_cast<const NMTREEVIEWW*>(lParam);
    switch (header->code) {
    case TVN_SELCHANGEDW:
        document->SelectTreeItemSection(tree->itemNew.hItem);
        *pResult = 1;
        return TRUE;
    case TVN_ITEMEXPANDEDW:
        document->OnTreeItemExpanded(tree->itemNew.hItem, tree->action);
        *pResult = 1;
        return TRUE;
    case TVN_ENDLABELEDITW: {
        const auto* edit = reinterpret_cast<const NMTVDISPINFOW*>(lParam);
        // A null text means the edit was cancelled, so there is nothing to rename.
        if (!edit->item.pszText) {
            *pResult = 0;
            return TRUE;
        }
        // Fetched once, so the tree that gets the flag set is the one that gets it cleared after
        // RenameSection.
        CQVTreeControl* sections = GetTree();
        if (sections)
            sections->SetEditEnding(true);
        document->RenameSection(edit->item.hItem, edit->item.pszText);
        if (sections)
            sections->SetEditEnding(false);
        *pResult = 1;
        return TRUE;
    }
    case TVN_BEGINDRAGW:
        StartSectionDrag(tree->ptDrag);
        *pResult = 1;
        return TRUE;
    case TVN_KEYDOWN:
        *pResult = document->HandleKeyDown(keys(reinterpret_cast<const NMTVKEYDOWN*>(lParam)->wVKey));
        return TRUE;
    default:
        return handled;
    }
}

// ---- The tree under a point ----

bool CKavView::LabelRect(HTREEITEM item, CRect& rect)
{
    CQVTreeControl* tree = GetTree();
    RECT label{};
    // On failure rect is left as it was, so callers use it only after true.
    if (!tree || !item || !tree->GetItemRect(item, &label, true))
        return false;
    rect = label;
    return true;
}

// Takes a point in the tree's client coordinates. Only the horizontal position decides into: with
// a label from 40 to 90, x = 60 means into the item, while 20 or 120 means beside it. Off the
// items, the root is returned with into set.
HTREEITEM CKavView::HitTestTree(CPoint point, bool& into)
{
    CQVTreeControl* tree = GetTree();
    if (!tree) {
        into = true;
        return nullptr;
    }
    UINT flags = 0;
    HTREEITEM item = tree->HitTest(point.x, point.y, &flags);
    CRect label;
    if (item && LabelRect(item, label)) {
        into = point.x >= label.left && point.x <= label.right;
        return item;
    }
    into = true;
    return tree->GetRootItem();
}

void CKavView::SetDropHighlight(const CPoint* point)
{
    HWND treeWindow = GetTreeWindow();
    if (!treeWindow)
        return;
    // A null point takes away both marks, the highlighted item and the insert mark.
    if (!point) {
        TreeView_SelectDropTarget(treeWindow, nullptr);
        TreeView_SetInsertMark(treeWindow, nullptr, TRUE);
        return;
    }
    bool into = true;
    HTREEITEM item = HitTestTree(*point, into);
    // Into: the item itself is the target; beside: the mark after it.
    TreeView_SelectDropTarget(treeWindow, into ? item : nullptr);
    TreeView_SetInsertMark(treeWindow, into ? nullptr : item, TRUE);
    ::UpdateWindow(treeWindow);
}

CQVRefPtr<CKavSection> CKavView::DropTargetSection(CPoint point, HTREEITEM& item)
{
    CKavDocument* document = GetDocument();
    CQVTreeControl* tree = GetTree();
    UINT flags = 0;
    // item is what was really hit and stays null over empty space, while the section returned then
    // is the document's root. An item without a section also leads to the root. Without a document
    // the result is null.
    item = tree ? tree->HitTest(point.x, point.y, &flags) : nullptr;
    auto* data = item ? dynamic_cast<CKavItemUserData*>(tree->GetItemData(item)) : nullptr;
    if (data && data->GetSection())
        return CQVRefPtr<CKavSection>(data->GetSection());
    return document ? document->GetRoot() : nullptr;
}

// The drag image is drawn straight onto the screen, so callers hide it around a repaint of the
// tree to avoid smears. Each false needs a later true.
void CKavView::ShowDragImage(bool show)
{
    ::ImageList_DragShowNolock(show);
}

// ---- Dragging a section out of the tree ----

CKavDragDropTask* CKavView::CreateSectionDataSource(CPoint point)
{
    CKavDocument* document = GetDocument();
    CQVTreeControl* tree = GetTree();
    // A document without a current section starts no drag, even when the point is on an item.
    if (!document || !GetDocFrame() || !tree || !document->GetCurrentSection())
        return nullptr;
    UINT flags = 0;
    HTREEITEM item = tree->HitTest(point.x, point.y, &flags);
    // A point off the items drags the selected one.
    if (!item)
        item = tree->GetSelectedItem();
    auto* data = item ? dynamic_cast<CKavItemUserData*>(tree->GetItemData(item)) : nullptr;
    if (!data || !data->GetSection())
        return nullptr;
    // The caller owns the task; StartSectionDrag holds it in a unique_ptr.
    auto task = new CKavDragDropTask(document, std::make_unique<CKavSectionData>(data->GetSection(), false));
    task->SetName(tree->GetItemText(item));
    return task;
}

HBITMAP CKavView::CreateItemDragBitmap(HTREEITEM item)
{
    CQVTreeControl* tree = GetTree();
    CRect label;
    if (!tree || !LabelRect(item, label))
        return nullptr;
    // The label's size plus a margin: 80 by 16 gives a bitmap of 86 by 20.
    const CRect area(0, 0, label.Width() + 6, label.Height() + 4);
    HDC screen = ::GetDC(nullptr);
    // Made compatible with the screen rather than the memory context: a fresh memory context holds
    // a monochrome bitmap, and the result would be monochrome too.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, area.Width(), area.Height());
    HDC dc = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    // Either of the two can fail alone, so the other is released.
    if (!bitmap || !dc) {
        if (bitmap)
            ::DeleteObject(bitmap);
        if (dc)
            ::DeleteDC(dc);
        return nullptr;
    }
    // The old bitmap and font are kept to be selected back at the end: a GDI object must not be
    // deleted while selected, and the returned bitmap has to be free of this context.
    HGDIOBJ oldBitmap = ::SelectObject(dc, bitmap);
    ::FillRect(dc, &area, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    HFONT font = ::CreateFontW(14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Arial");
    HGDIOBJ oldFont = ::SelectObject(dc, font);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(0, 0, 0));
    const CString text = tree->GetItemText(item);
    RECT textArea = area;
    ::DrawTextW(dc, text.GetString(), text.GetLength(), &textArea,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS);
    ::SelectObject(dc, oldFont);
    ::DeleteObject(font);
    ::SelectObject(dc, oldBitmap);
    ::DeleteDC(dc);
    return bitmap;
}

void CKavView::SetDragImage(CQVWinSrvrItem* pTask, CWnd* pWnd)
{
    if (!pTask || !pWnd)
        return;
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ::ScreenToClient(pWnd->m_hWnd, &cursor);
    // HitTestTree needs the tree's coordinates, so pWnd has to be the tree window. The into result
    // is not used here.
    bool into = true;
    if (HBITMAP bitmap = CreateItemDragBitmap(HitTestTree(cursor, into)))
        pTask->SetDragBitmap(bitmap);
}

CQVDragInfo CKavView::SectionDragInfo() const
{
    CQVDragInfo info;
    CQVAbstractApp* app = AbstractApp();
    // Without the application object the stamp is 0, and DataEntered turns such a drag away.
    info.m_dwInstanceStamp = app ? app->GetInstanceStamp() : 0;
    info.m_nKind = 1;
    if (CKavDocument* document = GetDocument())
        info.m_nSerialNumber = document->GetSerialNumber();
    info.m_strName = L"Test img file name bla-bla-la";
    return info;
}

void CKavView::StartSectionDrag(CPoint point)
{
    CKavDocument* document = GetDocument();
    HWND treeWindow = GetTreeWindow();
    if (!document || !treeWindow)
        return;
    const CQVDragInfo info = SectionDragInfo();
    // Holds the task until the function returns, so it lives through the whole of DoDragDrop.
    std::unique_ptr<CKavDragDropTask> task(CreateSectionDataSource(point));
    if (!task)
        return;
    task->PrepareData();
    bool into = true;
    if (HBITMAP bitmap = CreateItemDragBitmap(HitTestTree(point, into)))
        task->SetDragBitmap(bitmap);
    task->SetDragInfo(info);
    CPoint screen = point;
    ::ClientToScreen(treeWindow, &screen);
    // A square of 2 pixels each way around the starting point: 98 to 102 for a coordinate of 100.
    const CRect start(screen.x - 2, screen.y - 2, screen.x + 2, screen.y + 2);
    task->DoDragDrop(CWnd::FromHandle(treeWindow), &start, screen.x, screen.y, 0);
    // However the drag ended, the tree keeps no marks.
    SetDropHighlight(nullptr);
}

// ---- The drag timer ----

void CKavView::CDragTimer::OnTimer(UINT)
{
    // Sent as a message, so the work is done in OnTimer on the thread that owns the window. Once
    // the window is gone, ticks are dropped.
    if (HWND window = m_view.m_hWnd)
        ::SendMessageW(window, WM_TIMER, kDragTimerEvent, 0);
}

void CKavView::StartDragTimer()
{
    // A running timer is kept. Starting another would overwrite the id, and StopDragTimer could no
    // longer stop the first.
    if (!m_dragTimerId)
        m_dragTimerId = m_dragTimer.StartTimer(kDragTimerPeriod);
}

void CKavView::StopDragTimer()
{
    // The id is 0 when no timer runs, as when the destructor follows OnDestroy; StopTimer is then
    // called with 0.
    const UINT id = m_dragTimerId;
    m_dragTimerId = 0;
    m_dragTimer.StopTimer(id);
}

void CKavView::DragTimerTick(CPoint cursor, DWORD now)
{
    // Any movement starts the rest over, and nothing happens until the pointer has stayed on one
    // spot for kDragRestTime.
    if (cursor != m_lastCursor) {
        m_lastCursor = cursor;
        m_lastMoveTime = now;
        return;
    }
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives
    // 0x20, 32 milliseconds.
    if (now - m_lastMoveTime < kDragRestTime)
        return;
    CQVTreeControl* tree = GetTree();
    HWND treeWindow = GetTreeWindow();
    if (!tree || !treeWindow)
        return;
    CPoint point = cursor;
    ::ScreenToClient(treeWindow, &point);
    UINT flags = 0;
    HTREEITEM item = tree->HitTest(point.x, point.y, &flags);
    if (!item)
        return;
    RECT itemRect{};
    tree->GetItemRect(item, &itemRect, false);
    CRect client;
    ::GetClientRect(treeWindow, &client);
    SCROLLINFO scroll{};
    scroll.cbSize = sizeof scroll;
    scroll.fMask = SIF_ALL;
    if (!::GetScrollInfo(treeWindow, SB_VERT, &scroll))
        scroll = SCROLLINFO{};
    // One row's height is the scrolling zone at the top and bottom edges. With rows of 16 in a
    // client height of 200 these are 0 to 15 and 184 to 199.
    const int band = itemRect.bottom - itemRect.top;
    const auto scrollLine = [&](WPARAM code) {
        ShowDragImage(false);
        ::SendMessageW(treeWindow, WM_VSCROLL, code, 0);
        ::UpdateWindow(treeWindow);
        ShowDragImage(true);
    };
    if (point.y >= 0 && point.y < band && scroll.nPos > 0) {
        scrollLine(SB_LINEUP);
        return;
    }
    // The position plus the page reaches nMax + 1 at the end: with nMax 49 and a page of 10,
    // position 39 still scrolls and 40 does not.
    if (point.y >= client.bottom - band && point.y < client.bottom
        && scroll.nPos + int(scroll.nPage) < scroll.nMax + 1) {
        scrollLine(SB_LINEDOWN);
        return;
    }
    if (!tree->IsExpanded(item)) {
        ShowDragImage(false);
        tree->Expand(item, TVE_EXPAND);
        // Expanding moves only what lies below the item, so the repaint starts at its own row.
        CRect below(client.left, itemRect.top, client.right, client.bottom);
        ::InvalidateRect(treeWindow, &below, TRUE);
        ::UpdateWindow(treeWindow);
        ShowDragImage(true);
        // Expanding starts the rest over, so the next action has to wait again. Scrolling leaves
        // the time alone and therefore repeats with every tick while the pointer rests.
        m_lastCursor = cursor;
        m_lastMoveTime = now;
    }
}

// ---- Judging a drag over the tree ----

BOOL CKavView::DataEntered(CPoint, const CQVDragInfo* pInfo, const CQVDragPayload*, DWORD)
{
    // A drag without a record or with a stamp of 0 is refused before the timer starts.
    if (!pInfo || !pInfo->m_dwInstanceStamp)
        return FALSE;
    StartDragTimer();
    // Picture files always arrive as a copy. The record is the drop
    // target's own copy, handed over as const.
    if (pInfo->m_nKind == 0)
        const_cast<CQVDragInfo*>(pInfo)->m_dwFlags |= CQVDragInfo::kFlagCopy;
    return TRUE;
}

void CKavView::DataOver(const CQVDragInfo* pInfo, CPoint point)
{
    if (!pInfo || pInfo->m_nKind < 0 || pInfo->m_nKind > 2)
        return;
    if (pInfo->m_nKind == 0)
        const_cast<CQVDragInfo*>(pInfo)->m_dwFlags |= CQVDragInfo::kFlagCopy;
    HWND treeWindow = GetTreeWindow();
    if (!treeWindow)
        return;
    bool into = true;
    HTREEITEM item = HitTestTree(point, into);
    // Called again and again during a drag; without this check each call would hide the image and
    // repaint the tree, which flickers.
    if (item == g_highlight.item && into == g_highlight.into)
        return;
    ShowDragImage(false);
    RECT row{};
    // FALSE asks for the whole row instead of the label alone, so the old mark is painted over
    // across its full width.
    if (g_highlight.item && TreeView_GetItemRect(treeWindow, g_highlight.item, &row, FALSE))
        ::InvalidateRect(treeWindow, &row, TRUE);
    TreeView_SelectDropTarget(treeWindow, into ? item : nullptr);
    TreeView_SetInsertMark(treeWindow, into ? nullptr : item, TRUE);
    g_highlight = {item, into};
    ::UpdateWindow(treeWindow);
    ShowDragImage(true);
}

void CKavView::DragLeft()
{
    StopDragTimer();
    ShowDragImage(false);
    SetDropHighlight(nullptr);
    // Forgotten along with the marks. Otherwise a drag coming back to the same item would look
    // unchanged to DataOver, and nothing would be marked.
    g_highlight = {};
    if (HWND treeWindow = GetTreeWindow())
        ::UpdateWindow(treeWindow);
    ShowDragImage(true);
}

BOOL CKavView::FilesEntered(CPoint, const CStringArray& names)
{
    StartDragTimer();
    FilesEnteredNotice(names);
    return TRUE;
}

BOOL CKavView::FilesEnteredNotice(const CStringArray&)
{
    // With another kind of application object the status text is skipped, and the result is still
    // TRUE.
    if (auto* app = dynamic_cast<CQVBaseApplication*>(AfxGetApp()))
        app->SetStatusTexts(kFilesEnteredText, nullptr);
    return TRUE;
}

void CKavView::FilesOver(const CStringArray&, CPoint point)
{
    // Unlike DataOver, this sets the marks anew on each call without comparing them to the last
    // ones.
    SetDropHighlight(&point);
}

DROPEFFECT CKavView::ImageEntered(COleDataObject*, CLIPFORMAT, CPoint)
{
    StartDragTimer();
    // As a drop effect TRUE is 1, the value of DROPEFFECT_COPY.
    return TRUE;
}

DROPEFFECT CKavView::TextEntered(COleDataObject*, CLIPFORMAT, CPoint)
{
    StartDragTimer();
    return TRUE;
}

DROPEFFECT CKavView::ImageOver(COleDataObject*, CLIPFORMAT, CPoint point)
{
    SetDropHighlight(&point);
    return TRUE;
}

DROPEFFECT CKavView::TextOver(COleDataObject*, CLIPFORMAT cfFormat, CPoint point)
{
    // Other formats get 0, which is DROPEFFECT_NONE, and the marks stay as they are.
    if (cfFormat != CF_UNICODETEXT && cfFormat != CF_TEXT)
        return FALSE;
    SetDropHighlight(&point);
    return TRUE;
}
