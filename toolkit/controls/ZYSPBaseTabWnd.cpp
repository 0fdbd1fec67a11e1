#include "ZYSPBaseTabWnd.h"

#include "toolkit/commandbars/ZYSPBaseControlBar.h"
#include "toolkit/docking/ZYSPBaseTabbedBar.h"
#include "toolkit/docking/ZYSPDockingCBWrapper.h"
#include "toolkit/docking/ZYSPMiniFrameWnd.h"
#include "toolkit/commandbars/ZYSPLookReaders.h"
#include "toolkit/docking/ZYSPGlobalData.h"
#include "toolkit/docking/ZYSPNames.h"

#include "classlib/Archive.h"
#include "classlib/DC.h"
#include "classlib/FrameWnd.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

IMPLEMENT_DYNCREATE(CZYSPBaseTabWnd, CWnd)

BEGIN_MESSAGE_MAP(CZYSPBaseTabWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_CANCELMODE()
END_MESSAGE_MAP()

namespace {

constexpr int kTabTextMargin = 4;

// What the looks read of a tab window and of one of its tabs.
const bool tabWndFactsRead = ZYSPAddLookReader<ZYSPTabWndReader>(
    [](const CZYSPBaseTabWnd& tabWnd, ZYSPTabWndFacts& facts) {
        facts.flat = tabWnd.IsFlatTab() != FALSE;
        facts.locationTop = tabWnd.GetLocation() == CZYSPBaseTabWnd::LOCATION_TOP;
        facts.tabsHeight = tabWnd.GetTabsHeight();
        facts.flatFrame = tabWnd.IsFlatFrame() != FALSE;
        facts.labelsNoPrefix = tabWnd.IsLabelsWithoutPrefix() != FALSE;
    });

const bool tabFactsRead = ZYSPAddLookReader<ZYSPTabReader>(
    [](const CZYSPBaseTabWnd& tabWnd, int tab, ZYSPTabFacts& facts) {
        if (tab < 0 || tab >= tabWnd.GetTabsNum())
            return;
        tabWnd.GetTabLabel(tab, facts.label);
        facts.backColor = tabWnd.GetTabBkColor(tab);
        facts.textColor = tabWnd.GetTabTextColor(tab);
        facts.imageIndex = tabWnd.GetTabIcon(tab);
        facts.icon = tabWnd.GetTabHicon(tab);
        facts.imageList = tabWnd.GetImageList();
        if (facts.icon || facts.imageIndex >= 0)
            facts.imageSize = tabWnd.GetImageSize();
        for (int next = tab + 1; next < tabWnd.GetTabsNum(); ++next) {
            if (tabWnd.IsTabVisible(next)) {
                facts.nextIsActive = next == tabWnd.GetActiveTab();
                break;
            }
        }
    });

} // namespace

// ---- CZYSPTabInfo ----

CZYSPTabInfo::CZYSPTabInfo(const CString& label, int image, CWnd* window, int toolId, bool detachable)
    : m_strText(label), m_iImage(image), m_pWnd(window), m_iTabID(toolId), m_bIsDetachable(detachable)
{
    if (window && window->GetSafeHwnd()) {
        wchar_t className[32] = {};
        ::GetClassNameW(window->GetSafeHwnd(), className, 32);
        m_bIsListView = wcscmp(className, L"SysListView32") == 0;
    }
}

CZYSPTabInfo::~CZYSPTabInfo()
{
    if (m_hIcon)
        ::DestroyIcon(m_hIcon);
}

void CZYSPTabInfo::SetIcon(HICON icon)
{
    if (m_hIcon)
        ::DestroyIcon(m_hIcon);
    m_hIcon = icon ? ::CopyIcon(icon) : nullptr;
    m_iImage = -1;
}

// ---- CZYSPBaseTabWnd ----

CZYSPBaseTabWnd::CZYSPBaseTabWnd() = default;

CZYSPBaseTabWnd::~CZYSPBaseTabWnd() = default;

CZYSPTabInfo* CZYSPBaseTabWnd::TabAt(int index) const
{
    if (index < 0 || index >= GetTabsNum())
        return nullptr;
    return m_arTabs[static_cast<size_t>(index)].get();
}

void CZYSPBaseTabWnd::GetTabArea(CRect& topRect, CRect& bottomRect) const
{
    topRect.SetRectEmpty();
    bottomRect.SetRectEmpty();
}

BOOL CZYSPBaseTabWnd::SetImageListHandle(HIMAGELIST images)
{
    if (!images)
        return FALSE;
    m_hImageList = images;
    IMAGEINFO info = {};
    if (ImageList_GetImageInfo(images, 0, &info))
        m_sizeImage = CSize(info.rcImage.right - info.rcImage.left, info.rcImage.bottom - info.rcImage.top);
    else {
        int cx = 0, cy = 0;
        ImageList_GetIconSize(images, &cx, &cy);
        m_sizeImage = CSize(cx, cy);
    }
    RecalcTabsHeight();
    return TRUE;
}

void CZYSPBaseTabWnd::RecalcTabsHeight()
{
    const int textHeight = zyspGlobalData.textHeightHorizontal + 2;
    m_nTabsHeight = std::max(textHeight + 2 * kTabTextMargin, static_cast<int>(m_sizeImage.cy) + 2 * kTabTextMargin);
}

int CZYSPBaseTabWnd::AddTab(CWnd* window, LPCTSTR label, int image, BOOL detachable)
{
    if (!window || window->GetDlgCtrlID() == -1)
        return -1;
    InsertTab(window, label, -1, image, detachable);
    return GetTabsNum() - 1;
}

void CZYSPBaseTabWnd::InsertTab(CWnd* window, LPCTSTR label, int index, int image, BOOL detachable)
{
    if (!window)
        return;
    window = CreateWrapper(window, label, detachable);
    if (m_hWnd && !(GetStyle() & WS_VISIBLE))
        ShowWindow(SW_SHOWNA);
    if (index < 0 || index > GetTabsNum())
        index = GetTabsNum();
    const bool pane = ZYSPIsKindOfClassNamed(window, "CZYSPDockingControlBar");
    CWnd* previous = GetActiveWnd();
    m_arTabs.insert(m_arTabs.begin() + index,
                    std::make_unique<CZYSPTabInfo>(CString(label ? label : L""), image, window, m_nNextTabID++,
                                                   detachable && pane));
    RecalcLayout();
    if (GetTabsNum() == 1) {
        SetActiveTab(0);
    } else if (index == m_iActiveTab) {
        // The new tab took the active place.
        if (m_bHideInactiveWindow && previous)
            previous->ShowWindow(SW_HIDE);
        window->ShowWindow(SW_SHOWNA);
    } else if (m_bHideInactiveWindow) {
        window->ShowWindow(SW_HIDE);
    }
    if (!m_bHideInactiveWindow && previous && previous != window)
        previous->SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

int CZYSPBaseTabWnd::ChooseTabAfter(int index, bool removedWasLast) const
{
    if (m_bActivateLastVisibleTab) {
        for (int i = GetTabsNum() - 1; i >= 0; --i)
            if (IsTabVisible(i))
                return i;
        return -1;
    }
    if (!removedWasLast) {
        for (int i = index; i < GetTabsNum(); ++i)
            if (IsTabVisible(i))
                return i;
    }
    for (int i = std::min(index, GetTabsNum()) - 1; i >= 0; --i)
        if (IsTabVisible(i))
            return i;
    return -1;
}

void CZYSPBaseTabWnd::NotifyActiveTabChanged(WPARAM index, LPARAM tabWnd)
{
    if (CWnd* parent = GetParent())
        parent->SendMessage(ZYSM_ONCHANGE_ACTIVE_TAB, index, tabWnd);
}

BOOL CZYSPBaseTabWnd::RemoveTab(int index, BOOL recalc)
{
    if (!TabAt(index))
        return FALSE;
    if (GetTabsNum() == 1) {
        RemoveAllTabs();
        return TRUE;
    }
    const bool wasLast = index == GetTabsNum() - 1;
    // The active window of a tab before the removed one stays behind when
    // another tab takes the active place.
    CWnd* previousActive = m_iActiveTab != index ? GetActiveWnd() : nullptr;
    std::unique_ptr<CZYSPTabInfo> removed = std::move(m_arTabs[static_cast<size_t>(index)]);
    m_arTabs.erase(m_arTabs.begin() + index);
    if (m_bAutoDestroyWindow && removed->m_pWnd && ::IsWindow(removed->m_pWnd->GetSafeHwnd()))
        removed->m_pWnd->DestroyWindow();
    removed.reset();

    int toActivate = m_iActiveTab;
    if (m_iActiveTab >= index) {
        toActivate = ChooseTabAfter(index, wasLast);
        m_iActiveTab = -1;
    }
    if (recalc) {
        RecalcLayout();
        if (toActivate >= 0) {
            SetActiveTab(toActivate);
            NotifyActiveTabChanged(static_cast<WPARAM>(m_iActiveTab), 0);
        }
        if (m_bHideInactiveWindow && previousActive && previousActive != GetActiveWnd() &&
            ::IsWindow(previousActive->GetSafeHwnd()))
            previousActive->ShowWindow(SW_HIDE);
    }
    return TRUE;
}

void CZYSPBaseTabWnd::RemoveAllTabs()
{
    // A window destroyed here may take its own record out on the way.
    while (!m_arTabs.empty()) {
        std::unique_ptr<CZYSPTabInfo> tab = std::move(m_arTabs.back());
        m_arTabs.pop_back();
        if (m_bAutoDestroyWindow && tab->m_pWnd && ::IsWindow(tab->m_pWnd->GetSafeHwnd()))
            tab->m_pWnd->DestroyWindow();
    }
    m_iActiveTab = -1;
    m_nNextTabID = 1;
    RecalcLayout();
}

void CZYSPBaseTabWnd::CleanUp()
{
    while (!m_arTabs.empty()) {
        std::unique_ptr<CZYSPTabInfo> tab = std::move(m_arTabs.back());
        m_arTabs.pop_back();
        if (m_bAutoDestroyWindow && tab->m_pWnd && ::IsWindow(tab->m_pWnd->GetSafeHwnd()))
            tab->m_pWnd->DestroyWindow();
    }
    m_iActiveTab = -1;
    m_nNextTabID = 1;
}

int CZYSPBaseTabWnd::GetVisibleTabsNum() const
{
    return static_cast<int>(std::count_if(m_arTabs.begin(), m_arTabs.end(),
                                          [](const std::unique_ptr<CZYSPTabInfo>& tab) { return tab->m_bVisible; }));
}

BOOL CZYSPBaseTabWnd::ShowTab(int index, BOOL show, BOOL recalc, BOOL activate)
{
    CZYSPTabInfo* tab = TabAt(index);
    if (!tab)
        return FALSE;
    if (tab->m_bVisible == (show != FALSE))
        return TRUE;
    const int visibleBefore = GetVisibleTabsNum();
    tab->m_bVisible = show != FALSE;
    int candidate = -1;
    if (show) {
        candidate = visibleBefore == 0 ? index : m_iActiveTab;
    } else {
        if (m_bHideInactiveWindow && tab->m_pWnd)
            tab->m_pWnd->ShowWindow(SW_HIDE);
        if (index == m_iActiveTab) {
            candidate = ChooseTabAfter(index, false);
            m_iActiveTab = -1;
        }
    }
    if (recalc)
        RecalcLayout();
    const bool hiddenActive = !show && m_iActiveTab == -1 && candidate >= 0;
    if (candidate >= 0 && (activate || visibleBefore == 0 || hiddenActive)) {
        SetActiveTab(candidate);
        NotifyActiveTabChanged(static_cast<WPARAM>(m_iActiveTab), 0);
    }
    return TRUE;
}

CWnd* CZYSPBaseTabWnd::GetTabWnd(int index) const
{
    CZYSPTabInfo* tab = TabAt(index);
    return tab ? tab->m_pWnd : nullptr;
}

BOOL CZYSPBaseTabWnd::GetTabRect(int index, CRect& rect) const
{
    CZYSPTabInfo* tab = TabAt(index);
    if (!tab || !tab->m_bVisible) {
        rect.SetRectEmpty();
        return FALSE;
    }
    rect = tab->m_rect;
    return TRUE;
}

BOOL CZYSPBaseTabWnd::GetTabLabel(int index, CString& label) const
{
    CZYSPTabInfo* tab = TabAt(index);
    if (!tab)
        return FALSE;
    label = tab->m_strText;
    return TRUE;
}

BOOL CZYSPBaseTabWnd::SetTabLabel(int index, const CString& label)
{
    CZYSPTabInfo* tab = TabAt(index);
    if (!tab || label.IsEmpty())
        return FALSE;
    tab->m_strText = label;
    if (m_hWnd)
        SetWindowText(label);
    RecalcLayout();
    return TRUE;
}

int CZYSPBaseTabWnd::GetTabIcon(int index) const
{
    CZYSPTabInfo* tab = TabAt(index);
    return tab ? tab->m_iImage : -1;
}

BOOL CZYSPBaseTabWnd::SetTabIcon(int index, int image)
{
    CZYSPTabInfo* tab = TabAt(index);
    if (!tab)
        return FALSE;
    tab->SetIcon(nullptr);
    tab->m_iImage = image;
    return TRUE;
}

BOOL CZYSPBaseTabWnd::SetTabHicon(int index, HICON icon)
{
    CZYSPTabInfo* tab = TabAt(index);
    if (!tab)
        return FALSE;
    tab->SetIcon(icon);
    m_sizeImage.cx = std::max(static_cast<int>(m_sizeImage.cx), ::GetSystemMetrics(SM_CXSMICON));
    m_sizeImage.cy = std::max(static_cast<int>(m_sizeImage.cy), ::GetSystemMetrics(SM_CYSMICON));
    return TRUE;
}

HICON CZYSPBaseTabWnd::GetTabHicon(int index) const
{
    CZYSPTabInfo* tab = TabAt(index);
    return tab ? tab->m_hIcon : nullptr;
}

COLORREF CZYSPBaseTabWnd::GetTabBkColor(int index) const
{
    CZYSPTabInfo* tab = TabAt(index);
    return tab ? tab->m_clrBack : static_cast<COLORREF>(-1);
}

BOOL CZYSPBaseTabWnd::SetTabBkColor(int index, COLORREF colour)
{
    CZYSPTabInfo* tab = TabAt(index);
    if (!tab)
        return FALSE;
    tab->m_clrBack = colour;
    return TRUE;
}

COLORREF CZYSPBaseTabWnd::GetTabTextColor(int index) const
{
    CZYSPTabInfo* tab = TabAt(index);
    return tab ? tab->m_clrText : static_cast<COLORREF>(-1);
}

BOOL CZYSPBaseTabWnd::SetTabTextColor(int index, COLORREF colour)
{
    CZYSPTabInfo* tab = TabAt(index);
    if (!tab)
        return FALSE;
    tab->m_clrText = colour;
    return TRUE;
}

CWnd* CZYSPBaseTabWnd::GetActiveWnd() const
{
    return GetTabWnd(m_iActiveTab);
}

int CZYSPBaseTabWnd::GetTabFromPoint(CPoint point) const
{
    for (int i = 0; i < GetTabsNum(); ++i) {
        const CZYSPTabInfo* tab = m_arTabs[static_cast<size_t>(i)].get();
        if (tab->m_bVisible && tab->m_rect.PtInRect(point))
            return i;
    }
    return -1;
}

int CZYSPBaseTabWnd::GetTabFromHwnd(HWND window) const
{
    for (int i = 0; i < GetTabsNum(); ++i) {
        const CZYSPTabInfo* tab = m_arTabs[static_cast<size_t>(i)].get();
        if (tab->m_pWnd && tab->m_pWnd->GetSafeHwnd() == window)
            return i;
    }
    return -1;
}

CImageList* CZYSPBaseTabWnd::GetImageList() const
{
    if (m_Images.GetSafeHandle())
        return const_cast<CImageList*>(&m_Images);
    if (m_hImageList)
        return CImageList::FromHandle(m_hImageList);
    return nullptr;
}

void CZYSPBaseTabWnd::SetTabBorderSize(int size, BOOL redraw)
{
    m_nTabBorderSize = size;
    if (redraw && m_hWnd) {
        RecalcLayout();
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
}

int CZYSPBaseTabWnd::GetTabBorderSize() const
{
    return GetTabsHeight() < 1 ? 0 : m_nTabBorderSize;
}

BOOL CZYSPBaseTabWnd::IsTabVisible(int index) const
{
    CZYSPTabInfo* tab = TabAt(index);
    return tab && tab->m_bVisible;
}

void CZYSPBaseTabWnd::HideSingleTab(BOOL hide)
{
    m_bHideSingleTab = hide;
    if (m_hWnd)
        RecalcLayout();
}

void CZYSPBaseTabWnd::SetLabelsWithoutPrefix(BOOL set, BOOL redraw)
{
    m_bLabelsWithoutPrefix = set;
    if (redraw && m_hWnd)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// ---- Messages ----

int CZYSPBaseTabWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    return CWnd::OnCreate(lpcs);
}

void CZYSPBaseTabWnd::OnDestroy()
{
    CleanUp();
    CWnd::OnDestroy();
}

void CZYSPBaseTabWnd::OnMouseMove(UINT flags, CPoint point)
{
    CWnd::OnMouseMove(flags, point);
    const int hot = m_iPressed >= 0 ? -1 : GetTabFromPoint(point);
    if (hot == m_iHighlighted)
        return;
    const int old = m_iHighlighted;
    m_iHighlighted = hot;
    if (m_bHighLightTabs) {
        CRect rect;
        if (GetTabRect(old, rect))
            InvalidateRect(&rect);
        if (GetTabRect(hot, rect))
            InvalidateRect(&rect);
    }
}

void CZYSPBaseTabWnd::OnLButtonDown(UINT flags, CPoint point)
{
    CWnd::OnLButtonDown(flags, point);
    ::GetCursorPos(&m_ptStartDrag);
    // A click activates the tab under the cursor at once.
    m_iHighlighted = GetTabFromPoint(point);
    if (m_iHighlighted < 0 || m_iHighlighted == m_iActiveTab || !IsPtInTabArea(point))
        return;
    const int hot = m_iHighlighted;
    SetActiveTab(hot);
    NotifyActiveTabChanged(static_cast<WPARAM>(hot), 0);
}

void CZYSPBaseTabWnd::OnCancelMode()
{
    CWnd::OnCancelMode();
    m_iHighlighted = -1;
    m_iPressed = -1;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

// ==== Tabbed-pane services ====

BOOL CZYSPBaseTabWnd::IsTabDetachable(int index) const
{
    CZYSPTabInfo* tab = TabAt(index);
    return tab && tab->m_bIsDetachable;
}

BOOL CZYSPBaseTabWnd::EnableTabDetach(int index, BOOL enable)
{
    CZYSPTabInfo* tab = TabAt(index);
    if (!tab)
        return FALSE;
    tab->m_bIsDetachable = enable != FALSE;
    return TRUE;
}

CWnd* CZYSPBaseTabWnd::GetTabWndNoWrapper(int index) const
{
    CWnd* window = GetTabWnd(index);
    if (auto* wrapper = DYNAMIC_DOWNCAST(CZYSPDockingCBWrapper, window))
        return wrapper->GetWrappedWnd();
    return window;
}

CWnd* CZYSPBaseTabWnd::GetFirstVisibleTab(int& index)
{
    for (index = 0; index < GetTabsNum(); ++index)
        if (IsTabVisible(index))
            return GetTabWnd(index);
    index = -1;
    return nullptr;
}

CWnd* CZYSPBaseTabWnd::GetLastVisibleTab(int& index)
{
    for (index = GetTabsNum() - 1; index >= 0; --index)
        if (IsTabVisible(index))
            return GetTabWnd(index);
    index = -1;
    return nullptr;
}

CSize CZYSPBaseTabWnd::GetMaxWindowSize() const
{
    CSize largest(0, 0);
    for (const auto& tab : m_arTabs) {
        if (!tab->m_pWnd || !tab->m_pWnd->GetSafeHwnd())
            continue;
        CSize size;
        if (auto* bar = DYNAMIC_DOWNCAST(CZYSPBaseControlBar, tab->m_pWnd)) {
            size = bar->CalcFixedLayout(FALSE, TRUE);
        } else {
            CRect rect;
            tab->m_pWnd->GetWindowRect(&rect);
            size = rect.Size();
        }
        largest.cx = std::max(largest.cx, size.cx);
        largest.cy = std::max(largest.cy, size.cy);
    }
    return largest;
}

CWnd* CZYSPBaseTabWnd::CreateWrapper(CWnd* window, LPCTSTR label, BOOL detachable)
{
    if (!window || !detachable || !m_bEnableWrapping || ZYSPIsKindOfClassNamed(window, "CZYSPDockingControlBar"))
        return window;
    CRuntimeClass* wrapperClass = m_pDockingBarWrapperRTC ? m_pDockingBarWrapperRTC : RUNTIME_CLASS(CZYSPDockingCBWrapper);
    std::unique_ptr<CZYSPDockingCBWrapper> wrapper(DYNAMIC_DOWNCAST(CZYSPDockingCBWrapper, wrapperClass->CreateObject()));
    if (!wrapper)
        return window;
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    if (auto* bar = DYNAMIC_DOWNCAST(CZYSPBaseControlBar, window))
        style |= bar->GetBarStyle();
    if (!wrapper->Create(label, this, CRect(0, 0, 0, 0), TRUE, static_cast<UINT>(window->GetDlgCtrlID()), style, 0x20,
                         ZYSP_PANE_STYLE))
        return window;
    wrapper->EnableGripper(FALSE);
    wrapper->SetWrappedWnd(window);
    wrapper->GetRecentDockInfo().m_rectRecentFloatingRect = wrapper->m_rectWrapperDefault;
    // The wrapper lives as long as its window: the tabbed pane's panes delete
    // themselves only when the toolkit made them.
    wrapper->SetAutoDelete(TRUE);
    return wrapper.release();
}

void CZYSPBaseTabWnd::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(GetTabsNum());
        for (const auto& tab : m_arTabs) {
            ar << tab->m_strText;
            ar << static_cast<LONG>(tab->m_bVisible ? 1 : 0);
            ar << static_cast<LONG>(tab->m_pWnd && tab->m_pWnd->GetSafeHwnd() ? tab->m_pWnd->GetDlgCtrlID() : 0);
            ar << static_cast<LONG>(tab->m_bIsDetachable ? 1 : 0);
            ar << static_cast<LONG>(tab->m_clrText);
            ar << static_cast<LONG>(tab->m_clrBack);
        }
        ar << static_cast<LONG>(m_iActiveTab);
        ar << static_cast<LONG>(m_location);
        return;
    }
    LONG count = 0;
    ar >> count;
    if (count < 0)
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    std::vector<CZYSPRestoredTabInfo> restored;
    for (LONG i = 0; i < count; ++i) {
        CZYSPRestoredTabInfo info;
        LONG visible = 0, id = 0, detachable = 0, text = 0, back = 0;
        ar >> info.m_strText >> visible >> id >> detachable >> text >> back;
        info.m_bVisible = visible;
        info.m_nControlBarID = id;
        info.m_bDetachable = detachable;
        info.m_clrText = text;
        info.m_clrBack = back;
        restored.push_back(info);
    }
    LONG active = 0, location = 0;
    ar >> active >> location;
    // Only a whole record replaces what was read before.
    m_arRestoredTabs = std::move(restored);
    m_nRestoredActiveTabID = active;
    m_nRestoredLocation = location;
}

void CZYSPBaseTabWnd::ApplyRestoredTabs(BOOL reorder)
{
    for (size_t position = 0; position < m_arRestoredTabs.size(); ++position) {
        const CZYSPRestoredTabInfo& info = m_arRestoredTabs[position];
        int found = -1;
        for (int i = 0; i < GetTabsNum(); ++i) {
            CWnd* window = GetTabWnd(i);
            if (window && window->GetSafeHwnd() && window->GetDlgCtrlID() == info.m_nControlBarID) {
                found = i;
                break;
            }
        }
        if (found < 0)
            continue;
        CZYSPTabInfo* tab = TabAt(found);
        tab->m_strText = info.m_strText;
        tab->m_bVisible = info.m_bVisible != 0;
        tab->m_clrText = static_cast<COLORREF>(info.m_clrText);
        tab->m_clrBack = static_cast<COLORREF>(info.m_clrBack);
        tab->m_bIsDetachable = info.m_bDetachable != 0;
        const int target = static_cast<int>(position);
        if (reorder && found != target && target < GetTabsNum()) {
            std::swap(m_arTabs[static_cast<size_t>(found)], m_arTabs[static_cast<size_t>(target)]);
            if (target == m_nRestoredActiveTabID)
                if (CWnd* window = GetTabWnd(target))
                    window->ShowWindow(SW_SHOWNA);
        }
    }
    m_iActiveTab = -1;
    if (!SetActiveTab(m_nRestoredActiveTabID))
        SetActiveTab(0);
    RecalcLayout();
}

BOOL CZYSPBaseTabWnd::DetachTab(int method, int index, BOOL hide)
{
    const int tabIndex = GetTabIndex(index);
    CZYSPTabInfo* tab = TabAt(tabIndex);
    if (!tab || !tab->m_bIsDetachable)
        return FALSE;
    auto* bar = DYNAMIC_DOWNCAST(CZYSPControlBar, tab->m_pWnd);
    if (!bar || !bar->CanFloat())
        return FALSE;
    CRect floatRect = bar->GetRecentDockInfo().m_rectRecentFloatingRect;
    if (!bar->OnBeforeFloat(floatRect, method))
        return FALSE;
    if (method == 1) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        if (std::abs(cursor.x - m_ptStartDrag.x) < ::GetSystemMetrics(SM_CXDRAG) &&
            std::abs(cursor.y - m_ptStartDrag.y) < ::GetSystemMetrics(SM_CYDRAG))
            return FALSE;
    }
    auto* tabbedBar = DYNAMIC_DOWNCAST(CZYSPBaseTabbedBar, GetParent());
    if (!tabbedBar)
        return FALSE;
    auto* pane = DYNAMIC_DOWNCAST(CZYSPDockingControlBar, bar);
    if (pane)
        pane->EnableGripper(TRUE);
    const BOOL outline = bar->GetDockingMode() == 2;
    if (outline && method == 1)
        hide = TRUE;
    if (tabIndex != m_iActiveTab)
        bar->ShowWindow(SW_SHOWNA);
    if (!tabbedBar->FloatTab(bar, tabIndex, method, hide))
        return FALSE;

    if (GetTabsNum() == 0) {
        // The tabbed pane goes, and this window with it.
        if (auto* miniFrame = DYNAMIC_DOWNCAST(CZYSPMiniFrameWnd, tabbedBar->GetParentMiniFrame()))
            miniFrame->RemoveControlBar(tabbedBar, TRUE, FALSE);
        else
            tabbedBar->DestroyWindow();
        return TRUE;
    }
    if (GetVisibleTabsNum() == 0)
        tabbedBar->ShowControlBar(FALSE, FALSE, FALSE);
    RecalcLayout();

    CWnd* newMiniFrame = bar->GetParentMiniFrame();
    if (outline && method == 1) {
        if (newMiniFrame)
            newMiniFrame->SetFocus();
        ::ReleaseCapture();
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_IDLEUPDATECMDUI);
    }

    HWND pendingWindow = nullptr;
    if (GetTabsNum() == 1 && m_bHideSingleTab) {
        auto* remaining = DYNAMIC_DOWNCAST(CZYSPDockingControlBar, GetTabWnd(0));
        if (remaining && tabbedBar->ReplaceWith(remaining, TRUE)) {
            CRect place;
            tabbedBar->GetWindowRect(&place);
            remaining->SetAlignment(tabbedBar->GetCurrentAlignment());
            RemoveTab(0, FALSE);
            remaining->EnableGripper(TRUE);
            CWnd* newParent = tabbedBar->GetParentMiniFrame();
            if (!newParent)
                newParent = tabbedBar->GetDockSiteFrame();
            if (newParent) {
                newParent->ScreenToClient(&place);
                remaining->OnBeforeChangeParent(newParent);
                CWnd* oldParent = remaining->SetParent(newParent);
                remaining->OnAfterChangeParent(oldParent);
            }
            remaining->CWnd::SetWindowPos(nullptr, place.left, place.top, place.Width(), place.Height(),
                                          SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_FRAMECHANGED);
            tabbedBar->ShowWindow(SW_HIDE);
            pendingWindow = tabbedBar->GetSafeHwnd();
            remaining->AdjustDockingLayout();
        }
    }

    if (method == 1 && newMiniFrame) {
        if (outline) {
            if (auto* miniFrame = DYNAMIC_DOWNCAST(CZYSPMiniFrameWnd, newMiniFrame)) {
                miniFrame->StartMoving(pendingWindow);
                miniFrame->GetDragFrameImpl().MoveDragFrame(TRUE);
            }
        } else {
            newMiniFrame->SetFocus();
        }
    }
    return TRUE;
}
