/*
 * Implements a tabbed bar whose tab window stacks its pages, and the wrapper that lets a plain
 * window stand there as a pane. Whether the bar can float splits its answers on tab area, docking
 * status and accepted bars. Saving stores the state of each page the bar made, then one record of
 * ids and captions; loading reads that record, destroys the pages of an earlier load and builds
 * new ones from it.
 */
#include "ZYSPStackBar.h"

#include "ZYSPDockManager.h"
#include "ZYSPFrameKinds.h"
#include "ZYSPGlobalData.h"
#include "ZYSPStackBarPages.h"

#include "toolkit/commandbars/ZYSPBarStyles.h"
#include "toolkit/commandbars/ZYSPVisualManager.h"
#include "toolkit/controls/ZYSPStackBarPane.h"
#include "toolkit/controls/ZYSPStackWnd.h"

#include "classlib/DC.h"

// An archive holding another schema number than the bar's 1 is refused on reading, so raising it
// shuts out bars stored earlier. The pane's schema is marked versionable, which leaves the
// handling of older numbers to its Serialize.
IMPLEMENT_SERIAL(CZYSPStackBar, CZYSPBaseTabbedBar, 1)
IMPLEMENT_SERIAL(CZYSPStackBarDockingPane, CZYSPDockingCBWrapper, VERSIONABLE_SCHEMA | 2)

BEGIN_MESSAGE_MAP(CZYSPStackBar, CZYSPBaseTabbedBar)
    ON_WM_CREATE()
    ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

constexpr UINT kStackWndId = 101;
// WS_CHILD, WS_VISIBLE, CBRS_GRIPPER, CBRS_ALIGN_TOP, CBRS_BORDER_BOTTOM, CBRS_HIDE_INPLACE.
constexpr DWORD kCustomPageStyle = 0x50402808;

} // namespace

CZYSPStackBar::CZYSPStackBar() = default;

CZYSPStackBar::~CZYSPStackBar() = default;

BOOL CZYSPStackBar::Create(LPCTSTR title, CWnd* parent, const RECT& rect, UINT id, DWORD style,
                           DWORD controlBarStyle, CCreateContext* context)
{
    if (!CZYSPDockingControlBar::Create(title, parent, rect, FALSE, id, style, 0x40, controlBarStyle, context))
        return FALSE;
    // Docking is enabled before the manager is asked to dock the bar. When no manager is found
    // that step is skipped, and Create still answers TRUE.
    if (controlBarStyle & ZYSP_CBRS_RESIZE) {
        EnableDocking(CBRS_ALIGN_ANY);
        if (CZYSPDockManager* manager = ZYSPFindFrameDockManager(zyspGlobalData.GetDockSiteFrameWnd(this)))
            manager->DockControlBar(this);
    } else {
        AddToDockManager(this, TRUE);
    }
    return TRUE;
}

int CZYSPStackBar::OnCreate(LPCREATESTRUCT lpcs)
{
    // The docking bar's handler is called directly, not the tabbed base's; the tab window is made
    // below.
    if (CZYSPDockingControlBar::OnCreate(lpcs) == -1)
        return -1;
    auto stack = std::make_unique<CZYSPStackWnd>();
    if (!stack->Create(CRect(0, 0, lpcs->cx, lpcs->cy), this, kStackWndId))
        return -1;
    // The panes outlive their pages.
    stack->SetAutoDestroyWindows(FALSE);
    stack->EnableWrapping(TRUE);
    stack->SetWrapperClass(RUNTIME_CLASS(CZYSPStackBarDockingPane));
    if (CanFloat())
        stack->HideSingleTab(TRUE);
    // Until here a failed Create frees the stack and leaves the member untouched; from here on the
    // member is a plain pointer.
    m_pTabWnd = stack.release();
    return 0;
}

void CZYSPStackBar::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CZYSPVisualManager::GetInstance()->OnFillBarBackground(&dc, this, client, client, FALSE);
}

// ---- Docking onto the bar ----

void CZYSPStackBar::GetTabArea(CRect& top, CRect& bottom) const
{
    top.SetRectEmpty();
    bottom.SetRectEmpty();
    if (CanFloat()) {
        if (m_pTabWnd && m_pTabWnd->GetSafeHwnd())
            m_pTabWnd->GetTabArea(top, bottom);
        return;
    }
    // Converted to screen coordinates; bottom stays empty for a fixed bar.
    GetClientRect(&top);
    ClientToScreen(&top);
}

int CZYSPStackBar::GetDockingStatusAt(CPoint point, int sensitivity)
{
    if (!m_pTabWnd)
        return 0;
    // With no visible tab the answer is 3 wherever the point lies.
    if (m_pTabWnd->GetTabsNum() == 0 || m_pTabWnd->GetVisibleTabsNum() == 0)
        return 3;
    if (HitTest(point, TRUE) == HTCAPTION)
        return 3;
    CRect top, bottom;
    GetTabArea(top, bottom);
    // A fixed bar from y 100 to 300 with sensitivity 10 is hit down to 310. Its empty bottom
    // rectangle grows in height too, but keeps zero width and so contains no point.
    top.bottom += sensitivity;
    bottom.top -= sensitivity;
    if (top.PtInRect(point) || bottom.PtInRect(point))
        return 3;
    const int status = CZYSPDockingControlBar::GetDockingStatusAt(point, sensitivity);
    // Only a fixed bar turns the base's 2 into 0; other answers pass unchanged.
    return status == 2 && !CanFloat() ? 0 : status;
}

BOOL CZYSPStackBar::CanAcceptBar(const CZYSPBaseControlBar* bar) const
{
    if (!bar)
        return FALSE;
    if (CanFloat())
        return CZYSPDockingControlBar::CanAcceptBar(bar);
    return bar->IsKindOf(RUNTIME_CLASS(CZYSPStackBarDockingPane)) || bar->IsKindOf(RUNTIME_CLASS(CZYSPStackBarPane)) ||
           bar->IsKindOf(RUNTIME_CLASS(CZYSPStackBar));
}

// ---- Stored pages ----

BOOL CZYSPStackBar::SaveState(LPCTSTR profileName, int id, int index)
{
    CZYSPBaseTabbedBar::SaveState(profileName, id, index);
    ZYSPStackBarPages record;
    for (const auto& page : m_customPages) {
        const int pageId = page->GetDlgCtrlID();
        // The control id serves as both id and index; LoadState must pass the same pair to find
        // this state again.
        page->SaveState(profileName, pageId, pageId);
        // A page inside its docking wrapper is titled by the wrapper.
        CWnd* titled = page.get();
        if (m_pTabWnd && m_pTabWnd->GetTabFromHwnd(page->GetSafeHwnd()) < 0 && page->GetParent())
            titled = page->GetParent();
        ZYSPStackPageEntry entry;
        entry.id = pageId;
        titled->GetWindowText(entry.caption);
        record.pages.push_back(entry);
    }
    // An id of -1 stands for the bar's own control id, here and in LoadState, so that both reach
    // the same key.
    ZYSPSaveStackBarPages(profileName, id == -1 ? GetDlgCtrlID() : id, index, record);
    return TRUE;
}

BOOL CZYSPStackBar::LoadState(LPCTSTR profileName, int id, int index)
{
    CZYSPBaseTabbedBar::LoadState(profileName, id, index);
    ZYSPStackBarPages record;
    // Read before anything is destroyed: without a stored record the present pages stay. A record
    // that is found but damaged still counts as loaded and leaves the bar without custom pages.
    if (!ZYSPLoadStackBarPages(profileName, id == -1 ? GetDlgCtrlID() : id, index, record))
        return FALSE;
    // The stored pages are the bar's pages: those of an earlier load go.
    RemoveCustomPages();
    CWnd* owner = GetOwner() ? GetOwner() : GetParent();
    for (const ZYSPStackPageEntry& entry : record.pages) {
        auto page = std::make_unique<CZYSPStackBarPane>();
        // A page whose window cannot be created is dropped, and its id is not marked as taken.
        if (!page->Create(this, kCustomPageStyle, static_cast<UINT>(entry.id), ZYSP_CBRS_FLOAT))
            continue;
        page->SetOwner(owner);
        page->LoadState(profileName, entry.id, entry.id);
        // Taken before the move, which leaves page null.
        CZYSPStackBarPane* added = page.get();
        m_customPages.push_back(std::move(page));
        if (m_pTabWnd)
            m_pTabWnd->AddTab(added, entry.caption, -1, TRUE);
        ZYSPMarkCustomPageId(entry.id);
    }
    return TRUE;
}

void CZYSPStackBar::RemoveCustomPages()
{
    for (const auto& page : m_customPages) {
        // A page without a window has nothing to take down; its object goes with the clear at the
        // end.
        if (!page->GetSafeHwnd())
            continue;
        // A page stands in the tab window inside its docking wrapper.
        CWnd* tab = page.get();
        int index = m_pTabWnd ? m_pTabWnd->GetTabFromHwnd(page->GetSafeHwnd()) : -1;
        if (index < 0 && m_pTabWnd && page->GetParent()) {
            tab = page->GetParent();
            index = m_pTabWnd->GetTabFromHwnd(tab->GetSafeHwnd());
        }
        // The tab is removed while the window still exists, since tabs are looked up by handle.
        // The stack was told not to destroy windows, so that is done below.
        if (index >= 0)
            m_pTabWnd->RemoveTab(index);
        // Destroying the wrapper destroys a page window inside it as well, hence the fresh handle
        // test that follows. The wrapper object goes with its window, so tab must not be used
        // after this. A wrapper found outside the tab window is destroyed too.
        if (tab != page.get() && DYNAMIC_DOWNCAST(CZYSPStackBarDockingPane, tab))
            tab->DestroyWindow();
        if (page->GetSafeHwnd())
            page->DestroyWindow();
    }
    m_customPages.clear();
}

// ---- Stack docking pane ----

CZYSPStackBarDockingPane::CZYSPStackBarDockingPane()
{
    m_pTabbedControlBarRTC = RUNTIME_CLASS(CZYSPStackBar);
    // The object goes with its window.
    SetAutoDelete(TRUE);
}

BOOL CZYSPStackBarDockingPane::OnBeforeFloat(CRect& rect, int method)
{
    // The wrapped bar is asked first and gets the same rect, so its changes reach the base. A
    // wrapped window of another class leaves the decision to the base.
    if (auto* bar = DYNAMIC_DOWNCAST(CZYSPControlBar, GetWrappedWnd()); bar && !bar->OnBeforeFloat(rect, method))
        return FALSE;
    return CZYSPDockingCBWrapper::OnBeforeFloat(rect, method);
}

BOOL CZYSPStackBarDockingPane::SetWrappedWnd(CWnd* window)
{
    if (!CZYSPDockingCBWrapper::SetWrappedWnd(window))
        return FALSE;
    if (DYNAMIC_DOWNCAST(CZYSPStackBarPane, window))
        EnableDocking(CBRS_ALIGN_ANY);
    return TRUE;
}
