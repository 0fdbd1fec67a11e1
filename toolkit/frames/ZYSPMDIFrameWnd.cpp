/*
 * Implements the main MDI frame, which replaces the class library's bar layout and Win32 menu with
 * a dock manager and a menu bar window. Layout requests run through AdjustDockingLayout or
 * RecalcLayout, and AdjustClientArea then fits the MDI client into what the bars leave. Menu
 * changes are redirected to the menu bar unless an embedded item is active in place. Flags for
 * closing, minimized, maximized and running layout are shared between the handlers and decide
 * which path a size or layout request takes. Keys and commands pass the toolkit's filter before
 * the class library sees them.
 */
#include "ZYSPMDIFrameWnd.h"

#include "toolkit/commandbars/ZYSPBaseControlBar.h"
#include "toolkit/commandbars/ZYSPControlBar.h"
#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/docking/ZYSPFrameKinds.h"
#include "toolkit/frames/ZYSPMenuBar.h"
#include "toolkit/frames/ZYSPToolkitFrame.h"

#include "classlib/ControlBar.h"
#include "classlib/Menu.h"
#include "classlib/Document.h"
#include "classlib/OleClientItem.h"
#include "classlib/OleDocument.h"
#include "classlib/Print.h"
#include "classlib/View.h"

IMPLEMENT_DYNCREATE(CZYSPMDIFrameWnd, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CZYSPMDIFrameWnd, CMDIFrameWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_SIZING()
    ON_WM_EXITSIZEMOVE()
    ON_WM_ACTIVATEAPP()
    ON_WM_ACTIVATE()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_MENUCHAR()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_REGISTERED_MESSAGE(ZYSTOOLBAR_CREATE, OnToolbarCreateNew)
    ON_REGISTERED_MESSAGE(ZYSTOOLBAR_DELETE, OnToolbarDelete)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateBarMenu)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateBarMenu)
    ON_UPDATE_COMMAND_UI(ID_VIEW_REBAR, OnUpdateBarMenu)
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnBarCheck)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnBarCheck)
    ON_COMMAND_EX(ID_VIEW_REBAR, OnBarCheck)
    ON_COMMAND(ID_WINDOW_NEW, OnWindowNew)
    ON_COMMAND(ID_CONTEXT_HELP, OnContextHelp)
END_MESSAGE_MAP()

namespace {

const CZYSPFrameKind<CZYSPMDIFrameWnd> mdiFrameKind(RUNTIME_CLASS(CZYSPMDIFrameWnd), ZYSPFrameRank::mdiFrame);

BOOL IsPrintPreviewView(CView* view)
{
    return ZYSPIsKindOfClassNamed(view, "CZYSPPrintPreviewView");
}

} // namespace

// The implementation receives the frame while it is still under construction and has no window, so
// the handle cannot be used yet.
CZYSPMDIFrameWnd::CZYSPMDIFrameWnd() : m_Impl(this) {}

CZYSPMDIFrameWnd::~CZYSPMDIFrameWnd() = default;

// ---- Virtual operations ----

void CZYSPMDIFrameWnd::AdjustDockingLayout(HDWP hdwp)
{
    // A request that arrives while the manager is moving bars is dropped; the running call places
    // the client area when it finishes.
    if (m_dockManager.IsInAdjustLayout())
        return;
    m_dockManager.AdjustDockingLayout(hdwp);
    AdjustClientArea();
    // With the bars hidden, RecalcLayout takes the branch that runs the class library's own
    // layout, which the manager's pass above does not cover.
    if (m_dockManager.AreBarsHidden())
        RecalcLayout(TRUE);
}

BOOL CZYSPMDIFrameWnd::OnMoveMiniFrame(CWnd* miniFrame)
{
    return m_dockManager.OnMoveMiniFrame(miniFrame);
}

BOOL CZYSPMDIFrameWnd::OnSetMenu(HMENU menu)
{
    // Without a menu bar, or while an embedded item shows its own menu, the
    // Win32 menu stays where the class library puts it.
    CZYSPMenuBar* menuBar = m_Impl.GetMenuBar();
    COleClientItem* item = GetActiveInPlaceItem();
    // FALSE tells the caller that the menu was not taken over, so the usual Win32 handling goes
    // on. TRUE means that the menu bar now shows it.
    if (!menuBar || (item && item->IsInPlaceActive()))
        return FALSE;
    CZYSPFrameImpl::PutWin32Menu(m_hWnd, nullptr);
    // A null menu selects the default menu, so the menu bar is not rebuilt from nothing.
    menuBar->CreateFromMenu(menu ? menu : m_Impl.GetDefaultMenu(), FALSE, FALSE);
    return TRUE;
}

void CZYSPMDIFrameWnd::SetDefaultMenu(HMENU menu)
{
    // The handle is kept in two places, the class library's member and the implementation, and
    // both must change together.
    m_hMenuDefault = menu;
    m_Impl.SetDefaultMenu(menu);
}

HMENU CZYSPMDIFrameWnd::GetShownMenu() const
{
    // Once a menu bar exists the window's Win32 menu is normally taken off, so asking the window
    // would return null.
    if (CZYSPMenuBar* menuBar = m_Impl.GetMenuBar())
        return menuBar->GetHMenu();
    return ::GetMenu(m_hWnd);
}

void CZYSPMDIFrameWnd::OnMenuBarMenuChanged(HMENU menu)
{
    // The call is made for its side effect: the override stores the handle in m_hmenuWindow, which
    // OnShowPopupMenu reads later.
    GetWindowMenuPopup(menu);
}

void CZYSPMDIFrameWnd::UpdateMenuBarMaximizeMode()
{
    CZYSPMenuBar* menuBar = m_Impl.GetMenuBar();
    // MDIGetActive asks the MDI client, so this must wait until both the menu bar window and the
    // client exist. Size messages can arrive earlier than that.
    if (!menuBar || !::IsWindow(menuBar->GetSafeHwnd()) || !m_hWndMDIClient)
        return;
    BOOL maximized = FALSE;
    CMDIChildWnd* active = MDIGetActive(&maximized);
    if (active && maximized)
        menuBar->SetMaximizeMode(TRUE, active, TRUE);
    else
        menuBar->SetMaximizeMode(FALSE, nullptr, TRUE);
}

void CZYSPMDIFrameWnd::OnWindowPosChanged(WINDOWPOS* windowPos)
{
    CMDIFrameWnd::OnWindowPosChanged(windowPos);
    UpdateMenuBarMaximizeMode();
    m_dockManager.NoteOwnerMoved(windowPos);
}

void CZYSPMDIFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt)
{
    CMDIFrameWnd::OnUpdateFrameMenu(hMenuAlt);
    CZYSPMenuBar* menuBar = m_Impl.GetMenuBar();
    // The style bit is tested instead of real visibility, since it is also set while the frame
    // itself is still hidden.
    if (!menuBar || !(menuBar->GetStyle() & WS_VISIBLE))
        return;
    COleClientItem* item = GetActiveInPlaceItem();
    // The base call may have put a Win32 menu on the frame. It is taken off again, or replaced by
    // the alternative menu while an item is active in place.
    CZYSPFrameImpl::PutWin32Menu(m_hWnd, item && item->IsInPlaceActive() ? hMenuAlt : nullptr);
}

BOOL CZYSPMDIFrameWnd::OnShowPopupMenu(CWnd* popup)
{
    m_Impl.OnShowPopupMenu(popup);
    const ZYSPPopupLink* link = CZYSPFrameImpl::GetPopupLink();
    // No window list is added in customize mode, nor when the stored Window menu handle has never
    // been set or no longer names a menu.
    if (!popup || !link || CZYSPToolBar::IsCustomizeMode() || !m_hmenuWindow || !::IsMenu(m_hmenuWindow))
        return TRUE;
    // A popup that reports itself painted is left alone, so no items are appended to one already
    // on screen.
    if (link->isPainted && link->isPainted(popup))
        return TRUE;
    // The Window popup lists the open documents as the Win32 window menu
    // does.
    if (link->hasCommandIn && link->appendItem && link->hasCommandIn(popup, ID_WINDOW_NEW, ID_WINDOW_NEW + 0xF)) {
        bool first = true;
        BOOL hasMoreWindows = FALSE;
        // The MDI client must refresh its menu before the items are counted, or windows opened or
        // closed since would be listed wrongly.
        if (m_hWndMDIClient)
            ::SendMessageW(m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
        for (int i = 0, n = ::GetMenuItemCount(m_hmenuWindow); i < n; ++i) {
            const UINT id = ::GetMenuItemID(m_hmenuWindow, i);
            // Separators have ID 0 and ordinary commands lie below the document range. Submenus
            // report -1, which as an unsigned number lies above it and needs its own test.
            if (id < AFX_IDM_FIRST_MDICHILD || id == static_cast<UINT>(-1))
                continue;
            // The first nine documents use offsets 0 to 8, and offset 9 is the client's entry for
            // further windows. With a windows dialog command set, that entry is skipped and the
            // dialog command is added after the loop; otherwise it is copied like a document.
            if (id == AFX_IDM_FIRST_MDICHILD + 9) {
                hasMoreWindows = TRUE;
                if (m_uiWindowsDlgMenuId)
                    continue;
            }
            // An entry with ID 0 and no text goes in once, ahead of the first copied item, so an
            // empty list adds nothing.
            if (first)
                link->appendItem(popup, 0, nullptr, FALSE);
            first = false;
            wchar_t text[260] = {};
            ::GetMenuStringW(m_hmenuWindow, static_cast<UINT>(i), text, 259, MF_BYPOSITION);
            const BOOL checked = (::GetMenuState(m_hmenuWindow, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) != 0;
            link->appendItem(popup, id, text, checked);
        }
        // The dialog command appears when there are more windows than the list holds, or at every
        // opening if m_bShowWindowsDlgAlways is set.
        if (m_uiWindowsDlgMenuId && (hasMoreWindows || m_bShowWindowsDlgAlways)) {
            CZYSPToolBar::AddBasicCommand(m_uiWindowsDlgMenuId);
            link->appendItem(popup, m_uiWindowsDlgMenuId, m_strWindowsDlgMenuText.GetString(), FALSE);
        }
    }
    return TRUE;
}

void CZYSPMDIFrameWnd::OnClosePopupMenu(CWnd* popup)
{
    // Only the active popup clears the active state; when another popup closes, the open one stays
    // registered.
    if (popup && CZYSPFrameImpl::GetActivePopup() == popup)
        m_Impl.OnShowPopupMenu(nullptr);
}

BOOL CZYSPMDIFrameWnd::ShowControlBars(BOOL show)
{
    const BOOL result = m_dockManager.ShowControlBars(show);
    AdjustDockingLayout();
    return result;
}

void CZYSPMDIFrameWnd::AdjustClientArea()
{
    CRect rect = m_dockManager.GetClientAreaBounds();
    rect.left += m_rectBorder.left;
    rect.top += m_rectBorder.top;
    rect.right -= m_rectBorder.right;
    rect.bottom -= m_rectBorder.bottom;
    // A subclassed client takes the rectangle through its own method, a plain one is moved
    // directly. Before either exists, nothing is placed.
    if (m_wndClientArea.GetSafeHwnd())
        m_wndClientArea.CalcWindowRect(&rect, 0);
    else if (m_hWndMDIClient)
        ::SetWindowPos(m_hWndMDIClient, nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE);
}

COleClientItem* CZYSPMDIFrameWnd::GetActiveInPlaceItem()
{
    // The item is looked up in the active frame's document. Without a document, or with one that
    // is not an OLE document, the result is null.
    CFrameWnd* active = GetActiveFrame();
    auto* document = DYNAMIC_DOWNCAST(COleDocument, active ? active->GetActiveDocument() : nullptr);
    return document ? document->GetInPlaceActiveItem(active) : nullptr;
}

// ---- Creation ----

BOOL CZYSPMDIFrameWnd::PreCreateWindow(CREATESTRUCTW& cs)
{
    // The implementation gets the manager's address here, although the manager itself is created
    // only in OnCreate. The placement is written to cs before the base call and the window
    // creation use it.
    m_Impl.SetDockManager(&m_dockManager);
    m_Impl.RestoreWindowPlacement(cs);
    return CMDIFrameWnd::PreCreateWindow(cs);
}

int CZYSPMDIFrameWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CMDIFrameWnd::OnCreate(lpcs) == -1)
        return -1;
    // The base call has already run OnCreateClient, so the MDI client exists when the manager is
    // created.
    m_dockManager.Create(this);
    m_Impl.OnFrameCreated();
    return 0;
}

BOOL CZYSPMDIFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext)
{
    if (!CMDIFrameWnd::OnCreateClient(lpcs, pContext))
        return FALSE;
    // Without subclassing, m_wndClientArea has no handle, and AdjustClientArea moves the plain MDI
    // client instead.
    if (m_bDoSubclass)
        m_wndClientArea.SubclassWindow(m_hWndMDIClient);
    return TRUE;
}

BOOL CZYSPMDIFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    // The ID must be set first, because the base call creates the window and so runs OnCreate and
    // OnFrameCreated before it returns.
    m_Impl.SetResourceId(nIDResource);
    if (!CMDIFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext))
        return FALSE;
    m_Impl.LoadFrameState();
    // Only after the base load does m_hMenuDefault hold the frame's menu, so it is handed on at
    // this point and not in OnCreate.
    if (m_Impl.GetMenuBar())
        m_Impl.SetDefaultMenu(m_hMenuDefault);
    return TRUE;
}

HMENU CZYSPMDIFrameWnd::GetWindowMenuPopup(HMENU hMenuBar)
{
    m_hmenuWindow = CMDIFrameWnd::GetWindowMenuPopup(hMenuBar);
    return m_hmenuWindow;
}

// ---- Layout ----

void CZYSPMDIFrameWnd::RecalcLayout(BOOL bNotify)
{
    // Layout moves windows, which can ask for layout again; the flag drops such nested requests.
    if (m_bInRecalcLayout)
        return;
    m_bInRecalcLayout = TRUE;
    if (!m_bIsMinimized) {
        CView* view = GetActiveView();
        // In the normal case the manager lays out the bars and the class library's layout is not
        // run. The last branch covers hidden bars, and a preview state in which the active view is
        // not the preview view.
        if (!m_dockManager.IsPrintPreviewValid() && !m_dockManager.AreBarsHidden()) {
            m_dockManager.RecalcLayout(bNotify);
            AdjustClientArea();
        } else if (m_dockManager.IsPrintPreviewValid() && IsPrintPreviewView(view)) {
            m_dockManager.RecalcLayout(bNotify);
            const CRect bounds = m_dockManager.GetClientAreaBounds();
            view->SetWindowPos(nullptr, bounds.left, bounds.top, bounds.Width(), bounds.Height(),
                               SWP_NOZORDER | SWP_NOACTIVATE);
        } else {
            // The class library guards itself with the same flag.
            m_bInRecalcLayout = FALSE;
            CMDIFrameWnd::RecalcLayout(bNotify);
            m_bInRecalcLayout = TRUE;
            AdjustClientArea();
        }
    }
    m_bInRecalcLayout = FALSE;
}

BOOL CZYSPMDIFrameWnd::NegotiateBorderSpace(UINT nBorderCmd, LPRECT lpRectBorder)
{
    switch (nBorderCmd) {
    case borderGet:
        CMDIFrameWnd::NegotiateBorderSpace(nBorderCmd, lpRectBorder);
        *lpRectBorder = m_dockManager.GetClientAreaBounds();
        return TRUE;
    case borderSet:
        return CMDIFrameWnd::NegotiateBorderSpace(nBorderCmd, lpRectBorder);
    default:
        // Every other command, including a request for border space, is granted without looking at
        // the rectangle.
        return TRUE;
    }
}

void CZYSPMDIFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    // Once OnClose has set the flag, size messages no longer touch the docking layout.
    if (m_bClosing) {
        CMDIFrameWnd::OnSize(nType, cx, cy);
        return;
    }
    m_bIsMinimized = nType == SIZE_MINIMIZED;
    m_dockManager.OnActivateFrame(!m_bIsMinimized);
    if (m_bIsMinimized || nType == SIZE_MAXIMIZED || m_bWasMaximized) {
        // Restoring from minimized leaves the docking layout as it was.
        CMDIFrameWnd::OnSize(nType, cx, cy);
        // Maximizing lays out and sets m_bWasMaximized. The SIZE_RESTORED that follows enters this
        // branch because of that flag, lays out once more and clears it, so later plain resizes
        // take the path below.
        if (nType == SIZE_MAXIMIZED || (nType == SIZE_RESTORED && m_bWasMaximized))
            RecalcLayout(TRUE);
        m_bWasMaximized = nType == SIZE_MAXIMIZED;
        return;
    }
    // The base size handler can ask for a layout of its own, so it runs between the two
    // SuspendLayout calls. Keep the calls paired and put no return between them.
    m_dockManager.SuspendLayout(1);
    AdjustDockingLayout();
    CMDIFrameWnd::OnSize(nType, cx, cy);
    m_dockManager.SuspendLayout(0);
    BOOL fullDrag = TRUE;
    // The extra layout runs only if the setting was read and full window dragging is off; fullDrag
    // starts as TRUE, and a failed query adds nothing.
    if (::SystemParametersInfoW(SPI_GETDRAGFULLWINDOWS, 0, &fullDrag, 0) && !fullDrag)
        RecalcLayout(TRUE);
}

void CZYSPMDIFrameWnd::OnSizing(UINT side, LPRECT rect)
{
    Default();
    if (CZYSPFrameImpl::SizingChangesSize(this, rect))
        AdjustDockingLayout();
    (void)side;
}

void CZYSPMDIFrameWnd::OnExitSizeMove()
{
    m_dockManager.SyncDesiredRects();
}

void CZYSPMDIFrameWnd::OnActivateApp(BOOL active, DWORD)
{
    m_dockManager.OnActivateFrame(active);
}

void CZYSPMDIFrameWnd::OnActivate(UINT state, CWnd* other, BOOL minimized)
{
    CMDIFrameWnd::OnActivate(state, other, minimized);
    // In customize mode the menu stays active when the frame loses activation.
    if (state == WA_INACTIVE && !CZYSPToolBar::IsCustomizeMode())
        m_Impl.DeactivateMenu();
    if (state == WA_CLICKACTIVE)
        UpdateWindow();
}

LRESULT CZYSPMDIFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    m_dockManager.KeepMiniFramesAbove();
    m_dockManager.SendMessageToMiniFrames(WM_IDLEUPDATECMDUI, 0, 0);
    // The class library's idle update of the frame is not run, but the
    // menu, title and layout requests it holds for the frame are applied
    // here, so that none is lost.
    const UINT pending = m_nIdleFlags;
    m_nIdleFlags = 0;
    if (pending & idleMenu)
        OnUpdateFrameMenu(m_hMenuAlt);
    if (pending & idleTitle)
        OnUpdateFrameTitle(TRUE);
    if (pending & idleLayout)
        RecalcLayout((pending & idleNotify) != 0);
    return 0;
}

void CZYSPMDIFrameWnd::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState)
{
    // Tabs and the manager change mode before the base call, so that layouts triggered inside it
    // already see the new preview state.
    m_wndClientArea.HideTabsForPreview(bPreview);
    m_dockManager.SetPrintPreviewMode(bPreview, pState);
    // The toolkit shows and hides its bars itself.
    const DWORD barStates = pState ? pState->dwStates : 0;
    CMDIFrameWnd::OnSetPreviewMode(bPreview, pState);
    if (pState)
        pState->dwStates = barStates;
    AdjustDockingLayout();
    RecalcLayout(TRUE);
}

// ---- Closing ----

void CZYSPMDIFrameWnd::OnClose()
{
    m_bClosing = TRUE;
    m_Impl.OnCloseFrame();
    CMDIFrameWnd::OnClose();
}

void CZYSPMDIFrameWnd::OnDestroy()
{
    // This runs ahead of the base handler, while the frame still holds its accelerator table and
    // client handles.
    ZYSPBeginFrameDestroy(this, m_hAccelTable, m_dockManager, m_Impl, m_hWndMDIClient);
    CMDIFrameWnd::OnDestroy();
}

// ---- Commands and the filter ----

BOOL CZYSPMDIFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A high word of 1 marks a command that came from an accelerator key. If the implementation
    // uses up the Escape sent to it, the command itself is not run.
    if (HIWORD(wParam) == 1) {
        CZYSPToolBar::RecordCommandUsage(LOWORD(wParam));
        // An open popup takes the key, and a minimized frame runs nothing.
        if (m_Impl.ProcessKeyboard(VK_ESCAPE))
            return TRUE;
    }
    // In customize mode commands are not carried out, so a click can serve to edit the bars.
    if (CZYSPToolBar::IsCustomizeMode())
        return FALSE;
    return CMDIFrameWnd::OnCommand(wParam, lParam);
}

BOOL CZYSPMDIFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    if (ZYSPFilterFrameMessage(m_Impl, this, pMsg, false) == ZYSPFilterConsumed)
        return TRUE;
    return CMDIFrameWnd::PreTranslateMessage(pMsg);
}

LRESULT CZYSPMDIFrameWnd::OnMenuChar(UINT character, UINT flags, CMenu* menu)
{
    if (m_Impl.ProcessMenuChar(character))
        return 0xFFFF0002;
    (void)flags;
    (void)menu;
    return Default();
}

LRESULT CZYSPMDIFrameWnd::OnToolbarCreateNew(WPARAM, LPARAM lParam)
{
    // The message carries the new toolbar's name in lParam, and the pointer from CreateNewToolbar
    // travels back as the message result.
    return reinterpret_cast<LRESULT>(m_Impl.CreateNewToolbar(reinterpret_cast<LPCTSTR>(lParam)));
}

LRESULT CZYSPMDIFrameWnd::OnToolbarDelete(WPARAM, LPARAM lParam)
{
    return m_Impl.DeleteToolbar(reinterpret_cast<CZYSPToolBar*>(lParam)) ? 1 : 0;
}

void CZYSPMDIFrameWnd::ShowControlBar(CZYSPBaseControlBar* bar, BOOL show, BOOL delay, BOOL activate)
{
    bar->ShowControlBar(show, delay, activate);
}

void CZYSPMDIFrameWnd::OnUpdateBarMenu(CCmdUI* pCmdUI)
{
    CZYSPBaseControlBar* bar = GetControlBar(pCmdUI->m_nID);
    if (!bar) {
        // The ID belongs to no bar of this frame, so another handler gets the chance to update the
        // item.
        pCmdUI->ContinueRouting();
        return;
    }
    pCmdUI->SetCheck(bar->IsWindowVisible());
}

BOOL CZYSPMDIFrameWnd::OnBarCheck(UINT id)
{
    CZYSPBaseControlBar* bar = GetControlBar(id);
    if (!bar)
        return FALSE;
    // The command is a toggle: a visible bar is hidden and a hidden one shown, without delay or
    // activation.
    ShowControlBar(bar, !bar->IsWindowVisible(), FALSE, FALSE);
    return TRUE;
}

void CZYSPMDIFrameWnd::OnContextHelp()
{
    m_bContextHelp = TRUE;
    // The hook must be in place before the base call, which runs help mode in a message loop of
    // its own. It is removed only if this call set it and help mode has ended.
    const BOOL hooked = !m_bHelpMode && CanEnterHelpMode() && CZYSPToolBar::SetHelpModeHook(TRUE);
    CMDIFrameWnd::OnContextHelp();
    if (hooked && !m_bHelpMode)
        CZYSPToolBar::SetHelpModeHook(FALSE);
    m_bContextHelp = FALSE;
}

void CZYSPMDIFrameWnd::OnWindowNew()
{
    BOOL maximized = FALSE;
    CMDIChildWnd* active = MDIGetActive(&maximized);
    if (!active)
        return;
    // The active window is restored before the new one is created and maximized again afterwards.
    // The pointer still means the window that was active at the start, not the new one.
    if (maximized)
        active->ShowWindow(SW_RESTORE);
    CMDIFrameWnd::OnWindowNew();
    if (maximized)
        active->ShowWindow(SW_SHOWMAXIMIZED);
}
