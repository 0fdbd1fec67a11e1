/*
 * Implements a multiple document interface: a frame that hosts an MDICLIENT window, and the
 * document windows inside it. The frame asks the client which child is active and routes commands,
 * accelerators, menu and title through that child before using its own. Children report back by
 * climbing two parents to the frame, and on activation they install their menu and refresh the
 * title. Both classes replace the default window procedure with the MDI one, which the system
 * needs for activation, maximising and the window list. A child is created hidden and shown later
 * by ActivateFrame.
 */
#include "classlib/MDIFrameWnd.h"

#include "classlib/DocTemplate.h"
#include "classlib/Document.h"
#include "classlib/Menu.h"
#include "classlib/Module.h"
#include "classlib/View.h"
#include "classlib/WinApp.h"

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_COMMAND(ID_WINDOW_NEW, OnWindowNew)
    ON_COMMAND_EX(ID_WINDOW_ARRANGE, OnMDIWindowCmd)
    ON_COMMAND_EX(ID_WINDOW_CASCADE, OnMDIWindowCmd)
    ON_COMMAND_EX(ID_WINDOW_TILE_HORZ, OnMDIWindowCmd)
    ON_COMMAND_EX(ID_WINDOW_TILE_VERT, OnMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_NEW, OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_ARRANGE, OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_CASCADE, OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_HORZ, OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_VERT, OnUpdateMDIWindowCmd)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_MDIACTIVATE()
END_MESSAGE_MAP()

// ---- CMDIFrameWnd ----

CMDIFrameWnd::CMDIFrameWnd() = default;

BOOL CMDIFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    return CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext);
}

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext*)
{
    // The creation menu is preferred; m_hMenuDefault serves a frame created without a system menu.
    HMENU hWindowMenu = GetWindowMenuPopup(lpcs->hMenu ? lpcs->hMenu : m_hMenuDefault);
    return CreateClient(lpcs, CMenu::FromHandle(hWindowMenu));
}

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT lpCreateStruct, CMenu* pWindowMenu)
{
    // The client numbers its children upwards from this first id, so the id two above it names the
    // third window. OnCommand relies on the same constant to recognise window list entries.
    CLIENTCREATESTRUCT ccs{pWindowMenu->GetSafeHmenu(), AFX_IDM_FIRST_MDICHILD};
    // MDIS_ALLCHILDSTYLES makes the client accept any style for a child, where it would otherwise
    // honour just a few. The size is left at zero because layout places the client later.
    DWORD dwStyle = WS_VISIBLE | WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | MDIS_ALLCHILDSTYLES;
    dwStyle |= lpCreateStruct->style & (WS_HSCROLL | WS_VSCROLL);
    m_hWndMDIClient = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"MDICLIENT", nullptr, dwStyle, 0, 0, 0, 0, m_hWnd,
                                        (HMENU)(UINT_PTR)AFX_IDW_PANE_FIRST, AfxGetInstanceHandle(), &ccs);
    if (!m_hWndMDIClient)
        return FALSE;
    // Bars come before the client in z-order, so they lay out first.
    ::SetWindowPos(m_hWndMDIClient, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    return TRUE;
}

// Finds the popup to which the client appends its window list, recognised by a direct item whose
// id is in the window command range. Deeper submenus are not searched. Null means that no popup
// qualifies.
HMENU CMDIFrameWnd::GetWindowMenuPopup(HMENU hMenuBar)
{
    if (!hMenuBar || !::IsMenu(hMenuBar))
        return nullptr;
    // Popups are tried from right to left, as the window menu usually stands near the end. With
    // File, Edit, Window, Help the search tries index 3, then finds its item at index 2.
    for (int i = ::GetMenuItemCount(hMenuBar) - 1; i >= 0; --i) {
        HMENU hSub = ::GetSubMenu(hMenuBar, i);
        if (!hSub)
            continue;
        for (int j = 0, n = ::GetMenuItemCount(hSub); j < n; ++j) {
            UINT nID = ::GetMenuItemID(hSub, j);
            if (nID >= AFX_IDM_WINDOW_FIRST && nID <= AFX_IDM_WINDOW_LAST)
                return hSub;
        }
    }
    return nullptr;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const
{
    BOOL bMaximized = FALSE;
    // The client writes the maximised state through lParam. Before the client exists, or after
    // OnDestroy cleared it, no message is sent and the answer is no child, not maximised.
    HWND hWnd = m_hWndMDIClient ? (HWND)::SendMessageW(m_hWndMDIClient, WM_MDIGETACTIVE, 0, (LPARAM)&bMaximized)
                                : nullptr;
    if (pbMaximized)
        *pbMaximized = hWnd && bMaximized;
    // A child that is not a CMDIChildWnd also gives null, though *pbMaximized may then still be
    // TRUE.
    return DYNAMIC_DOWNCAST(CMDIChildWnd, CWnd::FromHandlePermanent(hWnd));
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate)
{
    ::SendMessageW(m_hWndMDIClient, WM_MDIACTIVATE, (WPARAM)pWndActivate->GetSafeHwnd(), 0);
}

CMenu* CMDIFrameWnd::MDISetMenu(CMenu* pFrameMenu, CMenu* pWindowMenu)
{
    HMENU hOld = (HMENU)::SendMessageW(m_hWndMDIClient, WM_MDISETMENU, (WPARAM)pFrameMenu->GetSafeHmenu(),
                                       (LPARAM)pWindowMenu->GetSafeHmenu());
    // A frame whose menu is drawn by a bar of its own has none to redraw:
    // drawing it frames and lays out the whole window again.
    if (::GetMenu(m_hWnd))
        ::DrawMenuBar(m_hWnd);
    // The previous menu comes back through FromHandle, so the object may be a temporary wrapper;
    // use it at once or keep the handle instead.
    return CMenu::FromHandle(hOld);
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    CMDIChildWnd* pActive = MDIGetActive();
    // Falls back to this frame, so the result is never null.
    return pActive ? static_cast<CFrameWnd*>(pActive) : this;
}

HACCEL CMDIFrameWnd::GetDefaultAccelerator()
{
    // The active document window's table (its template's), else our own.
    if (CMDIChildWnd* pActive = MDIGetActive()) {
        if (HACCEL hAccel = pActive->GetDefaultAccelerator())
            return hAccel;
    }
    return m_hAccelTable;
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    // CMDIChildWnd::DestroyWindow clears this style for a while to silence title updates, so the
    // test must stay ahead of any title work.
    if (!(GetStyle() & FWS_ADDTOTITLE))
        return;
    BOOL bMaximized = FALSE;
    CMDIChildWnd* pActive = MDIGetActive(&bMaximized);
    CDocument* pDoc = pActive ? pActive->GetActiveDocument() : nullptr;
    // A maximised child's title is added by the MDI machinery itself.
    if (bAddToTitle && pDoc && !bMaximized)
        UpdateFrameTitleForDocument(pDoc->GetTitle().GetString());
    else
        UpdateFrameTitleForDocument(nullptr);
}

void CMDIFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt)
{
    if (CMDIChildWnd* pActive = MDIGetActive()) {
        // Passing TRUE makes the child choose a menu as if it had just been activated; a given
        // hMenuAlt overrides that choice.
        pActive->OnUpdateFrameMenu(TRUE, pActive, hMenuAlt);
        return;
    }
    if (!hMenuAlt)
        hMenuAlt = m_hMenuDefault;
    MDISetMenu(CMenu::FromHandle(hMenuAlt), CMenu::FromHandle(GetWindowMenuPopup(hMenuAlt)));
}

void CMDIFrameWnd::RecalcLayout(BOOL bNotify)
{
    CFrameWnd::RecalcLayout(bNotify);
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The active document window (view, document, child frame) first.
    if (CMDIChildWnd* pActive = MDIGetActive(); pActive && pActive->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMDIFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The window list's entries are the MDI client's business.
    if (!lParam && LOWORD(wParam) >= AFX_IDM_FIRST_MDICHILD) {
        DefWindowProc(WM_COMMAND, wParam, lParam);
        return TRUE;
    }
    return CFrameWnd::OnCommand(wParam, lParam);
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    // CWnd is called rather than CFrameWnd, because the key handling that follows is the MDI
    // version.
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        // The MDI system keys, such as Ctrl+F4 and Ctrl+F6, are tried before the accelerator
        // table, so a table entry for the same key is not reached when the client takes it.
        if (m_hWndMDIClient && ::TranslateMDISysAccel(m_hWndMDIClient, pMsg))
            return TRUE;
        // One table is used per key: when the active child has its own, the frame's table is not
        // consulted. The command still goes to the frame window, whose OnCmdMsg offers it to the
        // child first.
        HACCEL hAccel = GetDefaultAccelerator();
        return hAccel && ::TranslateAcceleratorW(m_hWnd, hAccel, pMsg);
    }
    return FALSE;
}

LRESULT CMDIFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The plain default procedure would not know the client, and window list choices and a
    // maximised child's menu bar would stop working.
    return ::DefFrameProcW(m_hWnd, m_hWndMDIClient, message, wParam, lParam);
}

void CMDIFrameWnd::OnDestroy()
{
    CFrameWnd::OnDestroy();
    m_hWndMDIClient = nullptr;   // destroyed with us; DefFrameProc must not reach it
}

void CMDIFrameWnd::OnSize(UINT nType, int, int)
{
    // DefFrameProc would stretch the client over the bars.
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

void CMDIFrameWnd::OnWindowNew()
{
    CMDIChildWnd* pActive = MDIGetActive();
    CDocument* pDoc = pActive ? pActive->GetActiveDocument() : nullptr;
    CDocTemplate* pTemplate = pDoc ? pDoc->GetDocTemplate() : nullptr;
    if (!pTemplate)
        return;
    // Opens another window on the same document, with the active one passed as the model for the
    // new frame. Without a document or template the command does nothing, which can happen because
    // the menu item is enabled for any active child.
    CFrameWnd* pFrame = pTemplate->CreateNewFrame(pDoc, pActive);
    if (!pFrame) {
        AfxMessageBox(AFX_IDP_COMMAND_FAILURE);
        return;
    }
    // The views get their first update once the frame is complete.
    pTemplate->InitialUpdateFrame(pFrame, pDoc);
}

BOOL CMDIFrameWnd::OnMDIWindowCmd(UINT nID)
{
    switch (nID) {
    case ID_WINDOW_ARRANGE:
        MDIIconArrange();
        return TRUE;
    case ID_WINDOW_CASCADE:
        MDICascade();
        return TRUE;
    case ID_WINDOW_TILE_HORZ:
        MDITile(MDITILE_HORIZONTAL);
        return TRUE;
    case ID_WINDOW_TILE_VERT:
        MDITile(MDITILE_VERTICAL);
        return TRUE;
    default:
        // FALSE tells ON_COMMAND_EX that the command was not handled, so routing goes on.
        return FALSE;
    }
}

void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(MDIGetActive() != nullptr);
}

// ---- CMDIChildWnd ----

CMDIChildWnd::CMDIChildWnd() = default;

BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCTW& cs)
{
    cs.style |= WS_CHILD;
    return CFrameWnd::PreCreateWindow(cs);
}

BOOL CMDIChildWnd::Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CMDIFrameWnd* pParentWnd, CCreateContext* pContext)
{
    // A missing parent falls back to the main window. The overload taking a CWnd also ends up here
    // when its parent is not a CMDIFrameWnd.
    if (!pParentWnd)
        pParentWnd = DYNAMIC_DOWNCAST(CMDIFrameWnd, AfxGetMainWnd());
    if (!pParentWnd || !pParentWnd->m_hWndMDIClient)
        return FALSE;
    // A new window joins a maximised set maximised.
    BOOL bMaximized = FALSE;
    if (pParentWnd->MDIGetActive(&bMaximized) && bMaximized)
        dwStyle |= WS_MAXIMIZE;
    // Created hidden: ActivateFrame shows and activates it once its view is ready.
    dwStyle = (dwStyle | WS_CHILD) & ~WS_VISIBLE;
    int x = rect.left, y = rect.top, cx = rect.right - rect.left, cy = rect.bottom - rect.top;
    // The left edge alone marks a default rectangle, and then all four values are replaced, since
    // a difference taken from the marker is not a size. An ordinary {100, 50, 500, 350} gives
    // position 100, 50 and size 400 by 300.
    if (rect.left == CW_USEDEFAULT)
        x = y = cx = cy = CW_USEDEFAULT;
    // Kept as the caption OnUpdateFrameTitle uses when there is no document, and set before
    // CreateEx so that handlers running during creation find it.
    m_strTitle = lpszWindowName ? lpszWindowName : L"";
    // The parent is the MDI client, not the frame, which is why GetMDIFrame climbs two levels.
    // pContext travels inside the creation data and is unpacked in OnCreate.
    if (!CreateEx(WS_EX_MDICHILD, lpszClassName, lpszWindowName, dwStyle, x, y, cx, cy,
                  pParentWnd->m_hWndMDIClient, nullptr, pContext))
        return FALSE;
    // The child comes out without WS_CLIPSIBLINGS, whatever its style asked
    // (Wine's MDI creation): without it a window behind another paints over
    // it (a restored report over the new maximised one, a tiled one over a
    // new one).
    ModifyStyle(0, WS_CLIPSIBLINGS);
    LayoutAfterCreate();
    return TRUE;
}

BOOL CMDIChildWnd::Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CWnd* pParentWnd, LPCWSTR, DWORD, CCreateContext* pContext)
{
    return Create(lpszClassName, lpszWindowName, dwStyle, rect, DYNAMIC_DOWNCAST(CMDIFrameWnd, pParentWnd),
                  pContext);
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    m_nIDHelp = nIDResource;
    CString full;
    full.LoadString(nIDResource);
    int nl = full.Find(L'\n');
    // The title is the part before the first newline: "Report\nRep" gives "Report", and a string
    // that starts with a newline gives an empty title.
    CString title = nl >= 0 ? full.Left(nl) : full;
    // The template's menu and accelerators serve all its windows.
    if (pContext) {
        // The handles are set before Create so that they are in place for any activation that
        // follows.
        if (auto* pTemplate = DYNAMIC_DOWNCAST(CMultiDocTemplate, pContext->m_pNewDocTemplate))
            SetHandles(pTemplate->m_hMenuShared, pTemplate->m_hAccelTable);
    }
    LPCWSTR lpszClass = GetIconWndClass(dwDefaultStyle, nIDResource);
    if (!Create(lpszClass, title.GetString(), dwDefaultStyle, rectDefault, DYNAMIC_DOWNCAST(CMDIFrameWnd, pParentWnd),
                pContext))
        return FALSE;
    // With a context the caller runs the initial update, as OnWindowNew does through
    // InitialUpdateFrame. Without one nobody else would, so it is sent here.
    if (!pContext)
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

void CMDIChildWnd::SetHandles(HMENU hMenu, HACCEL hAccel)
{
    m_hMenuShared = hMenu;
    m_hAccelTable = hAccel;
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const
{
    HWND hWndClient = ::GetParent(m_hWnd);
    // The first parent is the MDI client and the second the frame. The result is null when the
    // outer window is not a known CMDIFrameWnd, and callers check for that.
    return DYNAMIC_DOWNCAST(CMDIFrameWnd, CWnd::FromHandlePermanent(::GetParent(hWndClient)));
}

int CMDIChildWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    // Made with WS_EX_MDICHILD, the creation data is an MDICREATESTRUCT
    // carrying our context.
    auto* pMdiCreate = static_cast<MDICREATESTRUCTW*>(lpcs->lpCreateParams);
    auto* pContext = pMdiCreate ? reinterpret_cast<CCreateContext*>(pMdiCreate->lParam) : nullptr;
    // Returning -1 makes the system abandon the window, so CreateEx fails in Create.
    return OnCreateHelper(lpcs, pContext) ? 0 : -1;
}

BOOL CMDIChildWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    CMDIFrameWnd* pFrame = GetMDIFrame();
    if (!pFrame)
        return CFrameWnd::DestroyWindow();
    // No title changes while the windows shift; one update afterwards.
    HWND hWndFrame = pFrame->m_hWnd;
    // The whole style is saved and put back, so a frame that never had FWS_ADDTOTITLE does not
    // gain it.
    LONG_PTR style = ::GetWindowLongPtrW(hWndFrame, GWL_STYLE);
    ::SetWindowLongPtrW(hWndFrame, GWL_STYLE, style & ~FWS_ADDTOTITLE);
    // Destroying this child can activate another, whose OnMDIActivate asks for a title update.
    // What follows uses locals and no members, so it does not depend on this object outliving its
    // window.
    MDIDestroy();
    if (::IsWindow(hWndFrame)) {
        ::SetWindowLongPtrW(hWndFrame, GWL_STYLE, style);
        pFrame->OnUpdateFrameTitle(TRUE);
    }
    return TRUE;
}

void CMDIChildWnd::ActivateFrame(int nCmdShow)
{
    CMDIFrameWnd* pFrame = GetMDIFrame();
    // Taken before ShowWindow, which would change the answer needed below for the menu.
    BOOL bVisibleThen = IsWindowVisible();
    // -1 asks for a suitable state. A hidden or inactive child follows the active one, so beside a
    // maximised window it opens maximised. An active child that is minimised is restored;
    // otherwise -1 stays and ShowWindow is skipped, though MDIActivate is still called.
    if (nCmdShow == -1) {
        BOOL bMaximized = FALSE;
        CMDIChildWnd* pActive = pFrame ? pFrame->MDIGetActive(&bMaximized) : nullptr;
        if (!bVisibleThen || pActive != this)
            nCmdShow = bMaximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
        else if (IsIconic())
            nCmdShow = SW_RESTORE;
    }
    if (nCmdShow != -1)
        ShowWindow(nCmdShow);
    if (pFrame && nCmdShow != SW_HIDE) {
        pFrame->MDIActivate(this);
        if (!bVisibleThen)
            OnUpdateFrameMenu(TRUE, this, nullptr);   // the first show of a window
    }
}

void CMDIChildWnd::OnSize(UINT nType, int cx, int cy)
{
    CFrameWnd::OnSize(nType, cx, cy);
    // Maximised or not, the frame's title changes with it: the MDI client
    // puts the frame's own text back when its child is restored (Tile,
    // Cascade, the restore button), without the document's name.
    if (CMDIFrameWnd* pFrame = GetMDIFrame(); pFrame && pFrame->IsWindowVisible())
        pFrame->OnUpdateFrameTitle(TRUE);
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    // The frame's title is refreshed even when this child's own style keeps its caption fixed.
    if (CMDIFrameWnd* pFrame = GetMDIFrame())
        pFrame->OnUpdateFrameTitle(bAddToTitle);
    if (!(GetStyle() & FWS_ADDTOTITLE))
        return;
    CDocument* pDoc = GetActiveDocument();
    CString text;
    if (bAddToTitle && pDoc) {
        text = pDoc->GetTitle();
        // A zero m_nWindow adds no number. For a document titled Sales, window 2 reads "Sales:2".
        if (m_nWindow > 0) {
            CString number;
            number.Format(L":%u", m_nWindow);
            text += number;
        }
    } else {
        text = m_strTitle;
    }
    CString current;
    GetWindowText(current);
    // An unchanged caption is left alone, which spares a redraw and a rebuild of the window list
    // on repeated calls.
    if (current != text) {
        SetWindowText(text.GetString());
        // Not every MDI client renames its window-list entry on its own.
        ::SendMessageW(::GetParent(m_hWnd), WM_MDIREFRESHMENU, 0, 0);
    }
}

void CMDIChildWnd::OnUpdateFrameMenu(BOOL bActivate, CWnd* pActivateWnd, HMENU hMenuAlt)
{
    CMDIFrameWnd* pFrame = GetMDIFrame();
    if (!pFrame)
        return;
    // On activation the order is the given menu, the document's, the template's shared one, then
    // the frame's default. The first that is not null wins.
    if (bActivate) {
        if (!hMenuAlt) {
            if (CDocument* pDoc = GetActiveDocument())
                hMenuAlt = pDoc->GetDefaultMenu();
        }
        if (!hMenuAlt)
            hMenuAlt = m_hMenuShared ? m_hMenuShared : pFrame->m_hMenuDefault;
    } else if (!pActivateWnd) {
        hMenuAlt = pFrame->m_hMenuDefault;   // the last document window went
    } else {
        return;   // the window that takes over puts its own menu in place
    }
    pFrame->MDISetMenu(CMenu::FromHandle(hMenuAlt), CMenu::FromHandle(pFrame->GetWindowMenuPopup(hMenuAlt)));
}

void CMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd)
{
    // The MDI default processing runs first, so the view, menu and title steps below see the
    // activation already applied.
    Default();
    (void)pDeactivateWnd;
    CView* pView = GetActiveView();
    if (bActivate && pView)
        pView->OnActivateView(TRUE, pView, pView);
    else if (!bActivate && pView)
        pView->OnActivateView(FALSE, pView, pView);
    // Switching from A to B reaches both windows. A gets FALSE with B as pActivateWnd and leaves
    // the menu alone; B gets TRUE and installs its own. When the last window closes pActivateWnd
    // is null and the frame's menu returns.
    OnUpdateFrameMenu(bActivate, pActivateWnd, nullptr);
    if (bActivate) {
        if (CMDIFrameWnd* pFrame = GetMDIFrame())
            pFrame->OnUpdateFrameTitle(TRUE);
    }
}

BOOL CMDIChildWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CView* pView = GetActiveView(); pView && pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // CWnd is called rather than CFrameWnd, so after the view just this window's own handlers are
    // tried. A FALSE result lets CMDIFrameWnd::OnCmdMsg carry on with the frame.
    return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG* pMsg)
{
    // Tooltips only; the MDI frame translates keys for the active child.
    return CWnd::PreTranslateMessage(pMsg);
}

LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Maximising, activation and the system menu of an MDI child depend on this procedure instead
    // of DefWindowProc.
    return ::DefMDIChildProcW(m_hWnd, message, wParam, lParam);
}
