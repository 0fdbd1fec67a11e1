/*
 * Implements the document window of an MDI frame that has docking bars of its own. Size changes
 * and layout requests go first to the window's dock manager, and the view is then fitted into the
 * rectangle that remains. Title, icon, activation and show messages are passed on to the main
 * frame, which refreshes its tabs and the maximize state of its menu bar. The main frame pointer
 * is looked up in OnCreate and may stay null, so each use tests it.
 */
#include "ZYSPMDIChildWnd.h"

#include "toolkit/commandbars/ZYSPBaseControlBar.h"
#include "toolkit/docking/ZYSPFrameKinds.h"
#include "toolkit/frames/ZYSPFrameImpl.h"
#include "toolkit/frames/ZYSPMDIFrameWnd.h"
#include "toolkit/frames/ZYSPToolkitFrame.h"

#include "classlib/View.h"

#include <vector>

IMPLEMENT_DYNCREATE(CZYSPMDIChildWnd, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CZYSPMDIChildWnd, CMDIChildWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_SIZING()
    ON_WM_MDIACTIVATE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_MESSAGE(WM_SETICON, OnSetIcon)
    ON_WM_WINDOWPOSCHANGED()
END_MESSAGE_MAP()

BOOL CZYSPMDIChildWnd::m_bEnableFloatingBars = FALSE;

namespace {

const CZYSPFrameKind<CZYSPMDIChildWnd> mdiChildKind(RUNTIME_CLASS(CZYSPMDIChildWnd), ZYSPFrameRank::mdiChild);

// Activation re-enters through the MDI client; one at a time.
BOOL activating = FALSE;

} // namespace

// Moving bars can ask for a layout again. The nested call returns at once, and the outer one still
// places the view when the manager is done.
void CZYSPMDIChildWnd::AdjustDockingLayout(HDWP hdwp)
{
    if (m_dockManager.IsInAdjustLayout())
        return;
    m_dockManager.AdjustDockingLayout(hdwp);
    AdjustClientArea();
}

BOOL CZYSPMDIChildWnd::OnMoveMiniFrame(CWnd*)
{
    // Bars in a document window do not float.
    return FALSE;
}

CString CZYSPMDIChildWnd::GetFrameText() const
{
    CString text;
    GetWindowText(text);
    return text;
}

HICON CZYSPMDIChildWnd::GetFrameIcon() const
{
    // An icon set on this window wins; otherwise the small icon of the window class is used, which
    // may be null.
    if (auto icon = reinterpret_cast<HICON>(::SendMessageW(m_hWnd, WM_GETICON, ICON_SMALL, 0)))
        return icon;
    return reinterpret_cast<HICON>(::GetClassLongPtrW(m_hWnd, GCLP_HICONSM));
}

BOOL CZYSPMDIChildWnd::PreCreateWindow(CREATESTRUCTW& cs)
{
    // The window has no handle yet, but the manager must know its owner before the first creation
    // and size messages arrive.
    m_dockManager.Create(this);
    return CMDIChildWnd::PreCreateWindow(cs);
}

int CZYSPMDIChildWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CMDIChildWnd::OnCreate(lpcs) == -1)
        return -1;
    // The result is null when the main frame is not a toolkit MDI frame; tab and menu bar updates
    // are then skipped.
    m_pMDIFrame = DYNAMIC_DOWNCAST(CZYSPMDIFrameWnd, GetMDIFrame());
    return 0;
}

void CZYSPMDIChildWnd::AdjustClientArea()
{
    CWnd* view = GetDlgItem(AFX_IDW_PANE_FIRST);
    if (!view)
        return;
    // The borders are taken off the room left by the bars: bounds of (0, 26, 800, 600) with a
    // border of 2 on each side give (2, 28, 798, 598).
    CRect rect = m_dockManager.GetClientAreaBounds();
    rect.left += m_rectBorder.left;
    rect.top += m_rectBorder.top;
    rect.right -= m_rectBorder.right;
    rect.bottom -= m_rectBorder.bottom;
    ZYSPPlaceFrameView(view, rect);
}

void CZYSPMDIChildWnd::RecalcLayout(BOOL bNotify)
{
    CMDIChildWnd::RecalcLayout(bNotify);
    m_dockManager.RecalcLayout(bNotify);
    CView* view = GetActiveView();
    // The preview view gets the whole client bounds, without the border deduction, and the return
    // keeps AdjustClientArea from placing the ordinary pane over it.
    if (m_dockManager.IsPrintPreviewValid() && ZYSPIsKindOfClassNamed(view, "CZYSPPrintPreviewView")) {
        const CRect bounds = m_dockManager.GetClientAreaBounds();
        view->SetWindowPos(nullptr, bounds.left, bounds.top, bounds.Width(), bounds.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    AdjustClientArea();
}

void CZYSPMDIChildWnd::DockControlBar(CZYSPBaseControlBar* bar, UINT dockBarId, LPCRECT)
{
    // The float style has to go before the next test, which asks CanFloat again.
    if (bar->CanFloat() && !m_bEnableFloatingBars)
        bar->SetControlBarStyle(bar->GetControlBarStyle() & ~ZYSP_CBRS_FLOAT);
    // A bar that can neither be resized nor float is just appended to the manager's bars, and
    // dockBarId has no effect on it.
    if (!bar->CanBeResized() && !bar->CanFloat()) {
        m_dockManager.AddControlBar(bar, TRUE);
        return;
    }
    bar->EnableDocking(CBRS_ALIGN_ANY);
    m_dockManager.DockControlBar(bar, dockBarId, nullptr);
}

BOOL CZYSPMDIChildWnd::PreTranslateMessage(MSG* pMsg)
{
    // While a popup of the main frame is open, the keys go to it through the
    // main frame's filter.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_pMDIFrame &&
        CZYSPFrameImpl::GetActivePopup())
        return FALSE;
    return CMDIChildWnd::PreTranslateMessage(pMsg);
}

void CZYSPMDIChildWnd::ActivateFrame(int nCmdShow)
{
    CWnd* client = GetParent();
    // Turning redraw back on does not repaint what changed meanwhile, so the client and all its
    // children are invalidated and painted explicitly afterwards.
    client->SendMessage(WM_SETREDRAW, FALSE);
    CMDIChildWnd::ActivateFrame(nCmdShow);
    client->SendMessage(WM_SETREDRAW, TRUE);
    client->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void CZYSPMDIChildWnd::OnMDIActivate(BOOL activate, CWnd* activated, CWnd* deactivated)
{
    m_dockManager.OnActivateFrame(activate);
    // SetActiveTab can activate a window and lead back here. The flag is shared by all document
    // windows, so a nested message for another window stops here too, after its dock manager has
    // been told.
    if (activating)
        return;
    activating = TRUE;
    CMDIChildWnd::OnMDIActivate(activate, activated, deactivated);
    if (activate && m_pMDIFrame)
        m_pMDIFrame->GetClientArea().SetActiveTab(m_hWnd);
    activating = FALSE;
    if (activate && m_pMDIFrame)
        m_pMDIFrame->UpdateMenuBarMaximizeMode();
}

void CZYSPMDIChildWnd::UpdateClientTabs()
{
    // The client area has no window handle until the main frame has subclassed its MDI client.
    if (m_pMDIFrame && m_pMDIFrame->GetClientArea().GetSafeHwnd())
        m_pMDIFrame->GetClientArea().UpdateTabs();
}

void CZYSPMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CMDIChildWnd::OnUpdateFrameTitle(bAddToTitle);
    UpdateClientTabs();
}

LRESULT CZYSPMDIChildWnd::OnSetText(WPARAM, LPARAM)
{
    // The default handling stores the new text first, so the tab update that follows finds it.
    const LRESULT result = Default();
    UpdateClientTabs();
    return result;
}

void CZYSPMDIChildWnd::OnWindowPosChanged(WINDOWPOS* windowPos)
{
    CMDIChildWnd::OnWindowPosChanged(windowPos);
    // A window gets its tab once it shows; hiding it takes the tab away at
    // the next update.
    if (windowPos->flags & SWP_SHOWWINDOW)
        UpdateClientTabs();
}

LRESULT CZYSPMDIChildWnd::OnSetIcon(WPARAM, LPARAM)
{
    const LRESULT result = Default();
    UpdateClientTabs();
    return result;
}

void CZYSPMDIChildWnd::OnSize(UINT nType, int cx, int cy)
{
    CMDIChildWnd::OnSize(nType, cx, cy);
    // A minimized window has no client room to lay out, so its bars keep their places.
    if (nType != SIZE_MINIMIZED && !IsSizeBeforeMaximise(nType))
        AdjustDockingLayout();
    // Without a Win32 menu nothing else tells the menu bar.
    if (m_pMDIFrame)
        m_pMDIFrame->UpdateMenuBarMaximizeMode();
}

void CZYSPMDIChildWnd::OnSizing(UINT, LPRECT rect)
{
    Default();
    if (CZYSPFrameImpl::SizingChangesSize(this, rect))
        AdjustDockingLayout();
}

void CZYSPMDIChildWnd::OnDestroy()
{
    const CObList& miniFrames = m_dockManager.GetMiniFrames();
    // Destroying a mini frame may change the manager's list, so the pointers are copied before the
    // first one goes. The handle test skips frames that went along with an earlier one.
    std::vector<CWnd*> floating;
    for (POSITION at = miniFrames.GetHeadPosition(); at;)
        floating.push_back(static_cast<CWnd*>(miniFrames.GetNext(at)));
    for (CWnd* frame : floating) {
        if (::IsWindow(frame->GetSafeHwnd()))
            frame->DestroyWindow();
    }
    // The handles are collected first because a destroyed window can no longer lead to its next
    // sibling. The parent test then passes over children that were moved elsewhere in the
    // meantime.
    std::vector<HWND> children;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    for (HWND child : children) {
        if (::IsWindow(child) && ::GetParent(child) == m_hWnd)
            ::DestroyWindow(child);
    }
    CMDIChildWnd::OnDestroy();
}
