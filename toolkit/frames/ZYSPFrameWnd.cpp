/*
 * A top-level frame window that replaces the class library's bar layout with that of a docking
 * manager. Two members do most of the work: m_dockManager places the bars and reports the
 * rectangle left for the view, and m_Impl handles persistence, menus, user toolbars and the
 * keyboard and mouse filter. Size, activation and idle messages end in AdjustDockingLayout or
 * RecalcLayout, which fit the view into that rectangle through AdjustClientArea. LoadFrame sets up
 * the manager before the window exists, because messages sent during creation already reach
 * handlers that use it.
 */
#include "ZYSPFrameWnd.h"

#include "toolkit/commandbars/ZYSPBaseControlBar.h"
#include "toolkit/commandbars/ZYSPControlBar.h"
#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/docking/ZYSPFrameKinds.h"
#include "toolkit/frames/ZYSPMenuBar.h"

#include "classlib/AfxRes.h"
#include "classlib/OleClientItem.h"
#include "classlib/OleDocument.h"
#include "classlib/Print.h"
#include "classlib/View.h"

IMPLEMENT_DYNCREATE(CZYSPFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CZYSPFrameWnd, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_SIZING()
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
END_MESSAGE_MAP()

namespace {

const CZYSPFrameKind<CZYSPFrameWnd> sdiFrameKind(RUNTIME_CLASS(CZYSPFrameWnd), ZYSPFrameRank::frame);

} // namespace

CZYSPFrameWnd::CZYSPFrameWnd() : m_Impl(this) {}

CZYSPFrameWnd::~CZYSPFrameWnd() = default;

// ---- Virtual operations ----

void CZYSPFrameWnd::AdjustDockingLayout(HDWP hdwp)
{
    // A layout pass can move windows whose messages lead back here, so a nested call ends at once.
    // With the bars hidden, RecalcLayout runs as well, unless it is itself the caller, in which
    // case its own flag stops it.
    if (m_dockManager.IsInAdjustLayout())
        return;
    m_dockManager.AdjustDockingLayout(hdwp);
    AdjustClientArea();
    if (m_dockManager.AreBarsHidden())
        RecalcLayout(TRUE);
}

BOOL CZYSPFrameWnd::OnMoveMiniFrame(CWnd* miniFrame)
{
    return m_dockManager.OnMoveMiniFrame(miniFrame);
}

// Shrinks the manager's free rectangle by the border an in-place server negotiated. Bounds of (0,
// 50, 800, 600) with a border of 30 at the top and 20 at the bottom give the view (0, 80, 800,
// 580).
void CZYSPFrameWnd::AdjustClientArea()
{
    CWnd* view = GetDlgItem(AFX_IDW_PANE_FIRST);
    if (!view)
        return;
    CRect rect = m_dockManager.GetClientAreaBounds();
    rect.left += m_rectBorder.left;
    rect.top += m_rectBorder.top;
    rect.right -= m_rectBorder.right;
    rect.bottom -= m_rectBorder.bottom;
    ZYSPPlaceFrameView(view, rect);
}

COleClientItem* CZYSPFrameWnd::GetActiveInPlaceItem()
{
    // The downcast yields null both for no document and for one that is not an OLE document, so
    // either case returns null.
    auto* document = DYNAMIC_DOWNCAST(COleDocument, GetActiveDocument());
    return document ? document->GetInPlaceActiveItem(this) : nullptr;
}

BOOL CZYSPFrameWnd::OnShowPopupMenu(CWnd* popup)
{
    m_Impl.OnShowPopupMenu(popup);
    return TRUE;
}

void CZYSPFrameWnd::OnClosePopupMenu(CWnd* popup)
{
    // A popup that closes after another became active must not clear the newer one.
    if (popup && CZYSPFrameImpl::GetActivePopup() == popup)
        m_Impl.OnShowPopupMenu(nullptr);
}

BOOL CZYSPFrameWnd::ShowControlBars(BOOL show)
{
    const BOOL result = m_dockManager.ShowControlBars(show);
    AdjustDockingLayout();
    return result;
}

void CZYSPFrameWnd::SetDefaultMenu(HMENU menu)
{
    // The class library's handle and the copy in m_Impl must stay equal, so change the default
    // menu through here.
    m_hMenuDefault = menu;
    m_Impl.SetDefaultMenu(menu);
}

// ---- Creation ----

BOOL CZYSPFrameWnd::PreCreateWindow(CREATESTRUCTW& cs)
{
    m_Impl.RestoreWindowPlacement(cs);
    return CFrameWnd::PreCreateWindow(cs);
}

BOOL CZYSPFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    m_dockManager.Create(this);
    m_Impl.SetDockManager(&m_dockManager);
    m_Impl.SetResourceId(nIDResource);
    if (!CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext))
        return FALSE;
    // Saved state needs the existing window, and m_hMenuDefault is settled only once the base
    // LoadFrame has returned.
    m_Impl.LoadFrameState();
    if (m_Impl.GetMenuBar())
        m_Impl.SetDefaultMenu(m_hMenuDefault);
    return TRUE;
}

int CZYSPFrameWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CFrameWnd::OnCreate(lpcs) == -1)
        return -1;
    m_Impl.OnFrameCreated();
    return 0;
}

// ---- Layout ----

void CZYSPFrameWnd::RecalcLayout(BOOL bNotify)
{
    // m_bInRecalcLayout blocks recursion, so each path must leave it FALSE at the end. A minimized
    // frame skips the layout but still resets the flag.
    if (m_bInRecalcLayout)
        return;
    m_bInRecalcLayout = TRUE;
    if (!m_bIsMinimized) {
        CView* view = GetActiveView();
        if (!m_dockManager.IsPrintPreviewValid() && !m_dockManager.AreBarsHidden()) {
            m_dockManager.RecalcLayout(bNotify);
            AdjustClientArea();
        } else if (m_dockManager.IsPrintPreviewValid() && ZYSPIsKindOfClassNamed(view, "CZYSPPrintPreviewView")) {
            m_dockManager.RecalcLayout(bNotify);
            const CRect bounds = m_dockManager.GetClientAreaBounds();
            view->SetWindowPos(nullptr, bounds.left, bounds.top, bounds.Width(), bounds.Height(),
                               SWP_NOZORDER | SWP_NOACTIVATE);
        } else {
            // The class library guards itself with the same flag.
            m_bInRecalcLayout = FALSE;
            // Reached when the bars are hidden outside preview, or when preview is on but the
            // active view is not the toolkit's preview view. With the flag still set, the base
            // call would return without doing anything.
            CFrameWnd::RecalcLayout(bNotify);
            m_bInRecalcLayout = TRUE;
            AdjustClientArea();
        }
    }
    m_bInRecalcLayout = FALSE;
}

BOOL CZYSPFrameWnd::NegotiateBorderSpace(UINT nBorderCmd, LPRECT lpRectBorder)
{
    switch (nBorderCmd) {
    case borderGet:
        // For borderGet the manager's rectangle overwrites the base result, so a server is offered
        // only the space the docked bars leave. borderSet stores the border that AdjustClientArea
        // subtracts, and any other request is granted.
        CFrameWnd::NegotiateBorderSpace(nBorderCmd, lpRectBorder);
        *lpRectBorder = m_dockManager.GetClientAreaBounds();
        return TRUE;
    case borderSet:
        return CFrameWnd::NegotiateBorderSpace(nBorderCmd, lpRectBorder);
    default:
        return TRUE;
    }
}

void CZYSPFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt)
{
    CFrameWnd::OnUpdateFrameMenu(hMenuAlt);
    CZYSPMenuBar* menuBar = m_Impl.GetMenuBar();
    if (!menuBar || !(menuBar->GetStyle() & WS_VISIBLE))
        return;
    COleClientItem* item = GetActiveInPlaceItem();
    // While the toolkit menu bar is visible the window carries no Win32 menu, except during
    // in-place activation, when it gets hMenuAlt. This must follow the base call, which may have
    // set a menu.
    CZYSPFrameImpl::PutWin32Menu(m_hWnd, item && item->IsInPlaceActive() ? hMenuAlt : nullptr);
}

void CZYSPFrameWnd::DelayUpdateFrameMenu(HMENU hMenuAlt)
{
    // Applied at once, then queued by the base class, so the idle handler applies it again from
    // m_hMenuAlt.
    OnUpdateFrameMenu(hMenuAlt);
    CFrameWnd::DelayUpdateFrameMenu(hMenuAlt);
}

void CZYSPFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    m_bIsMinimized = nType == SIZE_MINIMIZED;
    m_dockManager.OnActivateFrame(!m_bIsMinimized);
    // Maximizing, and restoring from maximized, need a full RecalcLayout after the base handler.
    // m_bWasMaximized still describes the previous size here and is updated last: maximized then
    // restored takes this branch, while the next plain resize takes the one below.
    if (m_bIsMinimized || nType == SIZE_MAXIMIZED || m_bWasMaximized) {
        CFrameWnd::OnSize(nType, cx, cy);
        if (nType == SIZE_MAXIMIZED || (nType == SIZE_RESTORED && m_bWasMaximized))
            RecalcLayout(TRUE);
        m_bWasMaximized = nType == SIZE_MAXIMIZED;
        return;
    }
    m_dockManager.SuspendLayout(1);
    CFrameWnd::OnSize(nType, cx, cy);
    AdjustDockingLayout();
    m_dockManager.SuspendLayout(0);
}

void CZYSPFrameWnd::OnSizing(UINT, LPRECT)
{
    Default();
    AdjustDockingLayout(nullptr);
}

void CZYSPFrameWnd::OnActivate(UINT state, CWnd* other, BOOL minimized)
{
    CFrameWnd::OnActivate(state, other, minimized);
    // Losing activation ends menu mode, except while toolbars are being customized.
    if (state == WA_INACTIVE && !CZYSPToolBar::IsCustomizeMode())
        m_Impl.DeactivateMenu();
    if (state == WA_CLICKACTIVE)
        UpdateWindow();
}

void CZYSPFrameWnd::OnWindowPosChanged(WINDOWPOS* pos)
{
    CFrameWnd::OnWindowPosChanged(pos);
    m_dockManager.NoteOwnerMoved(pos);
}

LRESULT CZYSPFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    m_dockManager.KeepMiniFramesAbove();
    m_dockManager.SendMessageToMiniFrames(WM_IDLEUPDATECMDUI, 0, 0);
    // As in the MDI frame: the menu, title and layout requests held for the
    // frame's idle update are applied here.
    const UINT pending = m_nIdleFlags;
    // Cleared before the work starts, so a request raised by one of the calls below survives until
    // the next idle pass. For example, idleLayout with idleNotify pending gives
    // RecalcLayout(TRUE), whereas idleNotify alone does nothing.
    m_nIdleFlags = 0;
    if (pending & idleMenu)
        OnUpdateFrameMenu(m_hMenuAlt);
    if (pending & idleTitle)
        OnUpdateFrameTitle(TRUE);
    if (pending & idleLayout)
        RecalcLayout((pending & idleNotify) != 0);
    return 0;
}

void CZYSPFrameWnd::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState)
{
    m_dockManager.SetPrintPreviewMode(bPreview, pState);
    // Read after the manager has switched mode and written back after the base call, which keeps
    // its own bar visibility mask in the same field.
    const DWORD barStates = pState ? pState->dwStates : 0;
    CFrameWnd::OnSetPreviewMode(bPreview, pState);
    if (pState)
        pState->dwStates = barStates;
    AdjustDockingLayout();
    RecalcLayout(TRUE);
}

// ---- Closing ----

void CZYSPFrameWnd::OnClose()
{
    // State is saved first, because the base handler may destroy the window.
    m_Impl.OnCloseFrame();
    CFrameWnd::OnClose();
}

void CZYSPFrameWnd::OnDestroy()
{
    // Runs ahead of the base handler, while the accelerator table, manager and m_Impl are all
    // still available.
    ZYSPBeginFrameDestroy(this, m_hAccelTable, m_dockManager, m_Impl);
    CFrameWnd::OnDestroy();
}

// ---- Commands and the filter ----

BOOL CZYSPFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A high word of 1 marks a command from an accelerator. Its use is recorded, then an Escape is
    // offered to the filter; if the filter consumes it, the command is dropped. In customize mode
    // no command reaches the base class.
    if (HIWORD(wParam) == 1) {
        CZYSPToolBar::RecordCommandUsage(LOWORD(wParam));
        if (m_Impl.ProcessKeyboard(VK_ESCAPE))
            return TRUE;
    }
    if (CZYSPToolBar::IsCustomizeMode())
        return FALSE;
    return CFrameWnd::OnCommand(wParam, lParam);
}

BOOL CZYSPFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    // Three outcomes: a consumed message stops here, a no-translate one is dispatched without the
    // base class trying accelerators, and the rest take the normal route.
    switch (ZYSPFilterFrameMessage(m_Impl, this, pMsg, true)) {
    case ZYSPFilterConsumed: return TRUE;
    // A toolbar control with the focus keeps its keys from the accelerators.
    case ZYSPFilterNoTranslate: return FALSE;
    default: return CFrameWnd::PreTranslateMessage(pMsg);
    }
}

LRESULT CZYSPFrameWnd::OnMenuChar(UINT character, UINT, CMenu*)
{
    if (m_Impl.ProcessMenuChar(character))
        return 0xFFFF0002;
    return Default();
}

LRESULT CZYSPFrameWnd::OnToolbarCreateNew(WPARAM, LPARAM lParam)
{
    // lParam carries the toolbar name. The new bar's pointer is the message result, 0 when none
    // could be created.
    return reinterpret_cast<LRESULT>(m_Impl.CreateNewToolbar(reinterpret_cast<LPCTSTR>(lParam)));
}

LRESULT CZYSPFrameWnd::OnToolbarDelete(WPARAM, LPARAM lParam)
{
    // lParam must be a CZYSPToolBar pointer, since the cast checks nothing.
    return m_Impl.DeleteToolbar(reinterpret_cast<CZYSPToolBar*>(lParam)) ? 1 : 0;
}

void CZYSPFrameWnd::ShowControlBar(CZYSPBaseControlBar* bar, BOOL show, BOOL delay, BOOL activate)
{
    bar->ShowControlBar(show, delay, activate);
}

void CZYSPFrameWnd::OnUpdateBarMenu(CCmdUI* pCmdUI)
{
    ZYSPUpdateBarCommand(m_dockManager, pCmdUI);
}

// Shared by the three view commands, hence the id parameter. As an ON_COMMAND_EX handler,
// returning FALSE lets the command continue to other handlers.
BOOL CZYSPFrameWnd::OnBarCheck(UINT id)
{
    return ZYSPToggleBarCommand(m_dockManager, id);
}
