/*
 * Hosts control bars as the tabs of one tab window and fits the toolbar around it. OnCreate makes
 * the tab window, so AddTab refuses bars until the toolbar has its own window. AddTab moves a bar
 * into the tab window and ends in AdjustLayout, which sizes that window from its largest tab;
 * CalcFixedLayout then reports the result to the docking layout.
 */
#include "ZYSPTabbedToolbar.h"

#include "ZYSPMiniFrameWnd.h"

#include "toolkit/controls/ZYSPTabWnd.h"

#include "classlib/FrameWnd.h"

#include <memory>

IMPLEMENT_SERIAL(CZYSPTabbedToolbar, CZYSPToolBar, VERSIONABLE_SCHEMA | 2)

BEGIN_MESSAGE_MAP(CZYSPTabbedToolbar, CZYSPToolBar)
    ON_WM_CREATE()
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

namespace {

constexpr UINT kTabWndId = 101;
// The side and alignment bits of the left and right borders: the toolbar
// docks only at the top or bottom.
constexpr DWORD kLeftRightBits = 0x5500;

} // namespace

CZYSPTabbedToolbar::CZYSPTabbedToolbar()
{
    m_cxLeftBorder = 0;
    m_cxRightBorder = 0;
    m_cyTopBorder = 0;
    m_cyBottomBorder = 0;
}

CZYSPTabbedToolbar::~CZYSPTabbedToolbar()
{
    // Null once OnNcDestroy has run, so the tab window is not deleted twice.
    delete m_pTabWnd;
}

BOOL CZYSPTabbedToolbar::Create(CWnd* parent, DWORD style, UINT id, BOOL hasGripper)
{
    if (hasGripper)
        style |= CBRS_GRIPPER;
    // CBRS_LEFT (0x1400) loses both its bits here, while CBRS_TOP (0x2800) passes unchanged.
    style &= ~kLeftRightBits;
    m_dwStyle = style & CBRS_ALL & ~CBRS_ALIGN_ANY;
    SetAlignment(style & CBRS_ALIGN_ANY);
    return CZYSPControlBar::Create(ZYSPBarWindowClass(L"ZYSToolBar"), style & 0xFFFF0000, CRect(0, 0, 0, 0), parent,
                                   id, 0);
}

int CZYSPTabbedToolbar::OnCreate(LPCREATESTRUCT lpcs)
{
    if (Default() == -1)
        return -1;
    // Held by a smart pointer until it is complete: a failed Create frees it, and the -1 makes the
    // toolbar's own creation fail.
    auto tabWnd = std::make_unique<CZYSPTabWnd>();
    if (!tabWnd->Create(CZYSPTabWnd::STYLE_3D, CRect(0, 0, lpcs->cx, lpcs->cy), this, kTabWndId,
                        CZYSPBaseTabWnd::LOCATION_TOP, FALSE))
        return -1;
    tabWnd->SetAutoDestroyWindows(FALSE);
    tabWnd->HideSingleTab(FALSE);
    tabWnd->EnableWrapping(FALSE);
    tabWnd->EnableTabSwap(FALSE);
    m_pTabWnd = tabWnd.release();
    return 0;
}

void CZYSPTabbedToolbar::OnNcDestroy()
{
    // Child windows are destroyed before their parent gets this message, so only the C++ object is
    // left to delete.
    CZYSPToolBar::OnNcDestroy();
    delete m_pTabWnd;
    m_pTabWnd = nullptr;
}

BOOL CZYSPTabbedToolbar::AddTab(CZYSPControlBar* bar, BOOL visible, BOOL setActive, BOOL detachable)
{
    if (!m_pTabWnd || !bar)
        return FALSE;
    bar->SetParent(m_pTabWnd);
    bar->SetOwner(GetDockSiteFrame());
    bar->SetBarStyle(bar->GetBarStyle() & ~CBRS_GRIPPER);
    CString label;
    // The tab keeps the bar's window text as it is now, so the text must be set before the call.
    bar->GetWindowText(label);
    m_pTabWnd->AddTab(bar, label, -1, detachable);
    const int index = m_pTabWnd->GetTabFromHwnd(bar->GetSafeHwnd());
    if (setActive)
        m_pTabWnd->SetActiveTab(index);
    m_pTabWnd->ShowTab(index, visible, TRUE, FALSE);
    AdjustLayout();
    return TRUE;
}

void CZYSPTabbedToolbar::AdjustLayout()
{
    if (m_pTabWnd && m_pTabWnd->GetSafeHwnd()) {
        const CSize largest = m_pTabWnd->GetMaxWindowSize();
        const int border = m_pTabWnd->GetTabBorderSize();
        // With a largest tab of 200 x 50, a border of 3 and tabs 20 high, the tab window becomes
        // 206 wide and 50 + 20 + 6 + 2 = 78 high.
        const int width = largest.cx + 2 * border;
        m_pTabWnd->SetWindowPos(nullptr, 0, 0, width, largest.cy + m_pTabWnd->GetTabsHeight() + 2 * border + 2,
                                SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_pTabWnd->RecalcLayout();
        CRect window;
        GetWindowRect(&window);
        StretchBarBy(width - window.Width());
        UpdateDesiredRect();
        if (auto* miniFrame = DYNAMIC_DOWNCAST(CZYSPMiniFrameWnd, GetParentMiniFrame()))
            miniFrame->RecalcLayout();
        else if (CFrameWnd* frame = GetDockSiteFrame())
            frame->RecalcLayout();
    }
    // Goes to CZYSPControlBar directly, passing over CZYSPToolBar's layout.
    CZYSPControlBar::AdjustLayout();
}

CSize CZYSPTabbedToolbar::CalcFixedLayout(BOOL, BOOL)
{
    CSize size(0, 0);
    if (m_pTabWnd && m_pTabWnd->GetSafeHwnd()) {
        CRect rect;
        m_pTabWnd->GetWindowRect(&rect);
        size = rect.Size();
    }
    // Shrinking an empty rectangle gives a negative size, so subtracting it adds the margins: with
    // 2 on each side the width is -4, and 206 becomes 210.
    CRect inside(0, 0, 0, 0);
    CalcInsideRect(inside, TRUE);
    return CSize(size.cx - inside.Width(), size.cy - inside.Height());
}
