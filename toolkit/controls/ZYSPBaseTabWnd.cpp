/*
 * Manages a strip of tabs, each record pairing a label and picture with a child window, and
 * handles inserting, removing, hiding, renaming, dragging, detaching and saving them. The array
 * position is a tab's index and changes with every insert, swap or removal, while the tool ID and
 * the window's control ID stay with the tab. Mouse messages drive the highlighted, pressed and
 * dragged state, which shares one mouse capture with in-place renaming. Loading a layout only
 * fills a restored list; ApplyRestoredTabs must run later to bring the real tabs into line with
 * it.
 */
#include "ZYSPBaseTabWnd.h"

#include "toolkit/commandbars/ZYSPBaseControlBar.h"
#include "toolkit/commandbars/ZYSPLookReaders.h"
#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/commandbars/ZYSPToolbarButton.h"
#include "toolkit/docking/ZYSPBaseTabbedBar.h"
#include "toolkit/docking/ZYSPDockManager.h"
#include "toolkit/docking/ZYSPDockingCBWrapper.h"
#include "toolkit/docking/ZYSPDockingControlBar.h"
#include "toolkit/docking/ZYSPGlobalData.h"
#include "toolkit/docking/ZYSPGlobalUtils.h"
#include "toolkit/docking/ZYSPMiniFrameWnd.h"
#include "toolkit/docking/ZYSPNames.h"

#include "classlib/Archive.h"
#include "classlib/DC.h"
#include "classlib/FrameWnd.h"
#include "classlib/OleInit.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNCREATE(CZYSPBaseTabWnd, CWnd)

BEGIN_MESSAGE_MAP(CZYSPBaseTabWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_CANCELMODE()
END_MESSAGE_MAP()

namespace {

// Space kept above and below the text or image, so it enters the strip height twice.
constexpr int kTabTextMargin = 4;
constexpr UINT kInPlaceEditId = 1;

// What the looks read of a tab window and of one of its tabs.
const bool tabWndFactsRead = ZYSPAddLookReader<ZYSPTabWndReader>(
    [](const CZYSPBaseTabWnd& tabWnd, ZYSPTabWndFacts& facts) {
        // These readers copy plain facts out of the window, so a look can draw tabs without
        // knowing this class.
        facts.flat = tabWnd.IsFlatTab() != FALSE;
        facts.locationTop = tabWnd.GetLocation() == CZYSPBaseTabWnd::LOCATION_TOP;
        facts.tabsHeight = tabWnd.GetTabsHeight();
        facts.flatFrame = tabWnd.IsFlatFrame() != FALSE;
        facts.labelsNoPrefix = tabWnd.IsLabelsWithoutPrefix() != FALSE;
    });

// The initialiser registers the reader as a side effect during static initialisation; the constant
// itself is only there to make that call happen.
const bool tabFactsRead = ZYSPAddLookReader<ZYSPTabReader>(
    [](const CZYSPBaseTabWnd& tabWnd, int tab, ZYSPTabFacts& facts) {
        // An index outside the strip leaves the facts as the caller set them up.
        if (tab < 0 || tab >= tabWnd.GetTabsNum())
            return;
        tabWnd.GetTabLabel(tab, facts.label);
        facts.backColor = tabWnd.GetTabBkColor(tab);
        facts.textColor = tabWnd.GetTabTextColor(tab);
        facts.imageIndex = tabWnd.GetTabIcon(tab);
        facts.icon = tabWnd.GetTabHicon(tab);
        facts.imageList = tabWnd.GetImageList();
        // The size is filled in only when there is something to draw, so a tab without icon or
        // image keeps the default size and needs no room for one.
        if (facts.icon || facts.imageIndex >= 0)
            facts.imageSize = tabWnd.GetImageSize();
        // Hidden tabs are passed over, so this tells about the neighbour as seen on screen. With
        // tab 1 hidden and tab 2 active, tab 0 reports that the next one is active.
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
    // The class is looked up once, so a window that has not been created yet is not recognised as
    // a list view later on.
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

// The record keeps its own copy of the icon and destroys it itself, so the caller remains owner of
// the handle passed in. Icon and image index exclude each other: setting or clearing the icon also
// drops the image.
void CZYSPTabInfo::SetIcon(HICON icon)
{
    if (m_hIcon)
        ::DestroyIcon(m_hIcon);
    m_hIcon = icon ? ::CopyIcon(icon) : nullptr;
    m_iImage = -1;
}

// ---- CZYSPTabDropTarget ----

BOOL CZYSPTabDropTarget::Register(CZYSPBaseTabWnd* owner)
{
    // The owner is stored before registration, so it is already there when the first drag message
    // arrives.
    m_pOwner = owner;
    return COleDropTarget::Register(owner);
}

namespace {

// Only toolbar buttons dragged while the toolbars are customised may drop.
bool IsCustomizeButtonDrag(COleDataObject* data)
{
    // The mode is tested first, so outside customising the data object is not even asked for its
    // formats.
    return CZYSPToolBar::IsCustomizeMode() && data &&
           data->IsDataAvailable(CZYSPToolbarButton::GetClipboardFormat());
}

} // namespace

// The target only filters: a drag that is not a customising button drag is answered with no
// effect, everything else goes on to the tab window. The same test is repeated for over and drop,
// as customising may end in between.
DROPEFFECT CZYSPTabDropTarget::OnDragEnter(CWnd*, COleDataObject* data, DWORD keyState, CPoint point)
{
    if (!m_pOwner || !IsCustomizeButtonDrag(data))
        return DROPEFFECT_NONE;
    return m_pOwner->OnDragEnter(data, keyState, point);
}

DROPEFFECT CZYSPTabDropTarget::OnDragOver(CWnd*, COleDataObject* data, DWORD keyState, CPoint point)
{
    if (!m_pOwner || !IsCustomizeButtonDrag(data))
        return DROPEFFECT_NONE;
    return m_pOwner->OnDragOver(data, keyState, point);
}

void CZYSPTabDropTarget::OnDragLeave(CWnd*)
{
    // No data object comes with a leave, so only the mode can be tested here.
    if (m_pOwner && CZYSPToolBar::IsCustomizeMode())
        m_pOwner->OnDragLeave();
}

BOOL CZYSPTabDropTarget::OnDrop(CWnd*, COleDataObject* data, DROPEFFECT effect, CPoint point)
{
    if (!m_pOwner || !IsCustomizeButtonDrag(data))
        return FALSE;
    return m_pOwner->OnDrop(data, effect, point);
}

// ---- CZYSPBaseTabWnd ----

CZYSPBaseTabWnd::CZYSPBaseTabWnd() = default;

CZYSPBaseTabWnd::~CZYSPBaseTabWnd() = default;

// The one bounds check most index-based methods rely on. It gives null for any index outside the
// array, including the -1 that stands for no tab. The pointer is borrowed and ends when the record
// is removed.
CZYSPTabInfo* CZYSPBaseTabWnd::TabAt(int index) const
{
    if (index < 0 || index >= GetTabsNum())
        return nullptr;
    return m_arTabs[static_cast<size_t>(index)].get();
}

void CZYSPBaseTabWnd::GetTabArea(CRect& topRect, CRect& bottomRect) const
{
    // Reports both areas as empty, so a caller never sees stale rectangles.
    topRect.SetRectEmpty();
    bottomRect.SetRectEmpty();
}

BOOL CZYSPBaseTabWnd::SetImageListHandle(HIMAGELIST images)
{
    if (!images)
        return FALSE;
    // The handle is only stored and not copied, so the list must outlive its use here. A null
    // handle is refused and leaves the earlier list in place.
    m_hImageList = images;
    IMAGEINFO info = {};
    // An empty list has no image 0 to measure, so the list's nominal icon size is used instead.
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

BOOL CZYSPBaseTabWnd::SetImageList(UINT bitmapId, int imageWidth, COLORREF maskColour)
{
    // LR_CREATEDIBSECTION keeps the bitmap's own colour depth instead of converting it to the
    // screen's, so the depth read below is that of the resource.
    HBITMAP bitmap = static_cast<HBITMAP>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(bitmapId),
                                                        IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!bitmap)
        return FALSE;
    BITMAP info = {};
    ::GetObjectW(bitmap, sizeof(info), &info);
    // Depths not named in the switch, such as 1 or 4 bits, use a four-bit list.
    UINT depth = ILC_COLOR4;
    switch (info.bmBitsPixel) {
    case 8: depth = ILC_COLOR8; break;
    case 16: depth = ILC_COLOR16; break;
    case 24: depth = ILC_COLOR24; break;
    case 32: depth = ILC_COLOR32; break;
    default: break;
    }
    if (maskColour != static_cast<COLORREF>(-1))
        depth |= ILC_MASK;
    // The old list is deleted first, so the object is empty when a new list is created in it.
    if (m_Images.GetSafeHandle())
        m_Images.DeleteImageList();
    // A width of zero or less becomes 1, which keeps the division below valid. A bitmap 64 pixels
    // wide with images of 16 gives room for 4; a bitmap narrower than one image still asks for
    // one.
    const int width = std::max(1, imageWidth);
    const BOOL made = m_Images.Create(width, info.bmHeight, depth, 0, std::max(1, static_cast<int>(info.bmWidth) / width));
    if (made)
        ImageList_AddMasked(m_Images.GetSafeHandle(), bitmap, maskColour);
    ::DeleteObject(bitmap);
    if (!made)
        return FALSE;
    m_sizeImage = CSize(width, info.bmHeight);
    RecalcTabsHeight();
    return TRUE;
}

// Takes the taller of text and image, each with a margin on both sides. A text height of 13 gives
// 13 + 2 + 8 = 23 and an image of 16 gives 16 + 8 = 24, so the strip is 24 high. It must run again
// after the image size changes.
void CZYSPBaseTabWnd::RecalcTabsHeight()
{
    const int textHeight = zyspGlobalData.textHeightHorizontal + 2;
    m_nTabsHeight = std::max(textHeight + 2 * kTabTextMargin, static_cast<int>(m_sizeImage.cy) + 2 * kTabTextMargin);
}

void CZYSPBaseTabWnd::AddTabFromResource(CWnd* window, UINT stringId, int image, BOOL detachable)
{
    // Windows with control ID -1 are refused, as tabs are matched to a saved layout by that ID,
    // and -1 is what Serialize writes for a tab with no live window.
    if (!window || window->GetDlgCtrlID() == -1)
        return;
    CString label;
    label.LoadString(stringId);
    AddTab(window, label, image, detachable);
}

int CZYSPBaseTabWnd::AddTab(CWnd* window, LPCTSTR label, int image, BOOL detachable)
{
    if (!window || window->GetDlgCtrlID() == -1)
        return -1;
    InsertTab(window, label, -1, image, detachable);
    // Index -1 makes InsertTab append, so the new tab is always the last one and its index follows
    // from the count.
    return GetTabsNum() - 1;
}

void CZYSPBaseTabWnd::InsertTabFromResource(CWnd* window, UINT stringId, int index, int image, BOOL detachable)
{
    if (!window || window->GetDlgCtrlID() == -1)
        return;
    CString label;
    label.LoadString(stringId);
    InsertTab(window, label, index, image, detachable);
}

void CZYSPBaseTabWnd::InsertTab(CWnd* window, LPCTSTR label, int index, int image, BOOL detachable)
{
    if (!window)
        return;
    // From here on the tab holds the wrapper if one was made; GetTabWndNoWrapper gets back to the
    // original window.
    window = CreateWrapper(window, label, detachable);
    if (m_hWnd && !(GetStyle() & WS_VISIBLE))
        ShowWindow(SW_SHOWNA);
    // Any index out of range means the end, so -1 appends.
    if (index < 0 || index > GetTabsNum())
        index = GetTabsNum();
    const bool pane = ZYSPIsKindOfClassNamed(window, "CZYSPDockingControlBar");
    // Fetched before the insertion, because the same index may point to the new tab afterwards.
    CWnd* previous = GetActiveWnd();
    const int toolId = m_nNextTabID++;
    // Detachable holds only for docking panes. A plain window qualifies through its wrapper, so
    // when wrapping is off or fails the tab stays fixed even though the caller asked otherwise.
    m_arTabs.insert(m_arTabs.begin() + index,
                    std::make_unique<CZYSPTabInfo>(CString(label ? label : L""), image, window, toolId,
                                                   detachable && pane));
    if (m_ToolTip.GetSafeHwnd()) {
        // The tool starts with an empty area and is known by the tab's ID and not its index, so
        // swapping or removing other tabs does not disturb it.
        CRect empty(0, 0, 0, 0);
        m_ToolTip.AddTool(this, label ? label : L"", &empty, static_cast<UINT_PTR>(toolId));
    }
    RecalcLayout();
    if (GetTabsNum() == 1) {
        // The first tab always becomes active, whatever index was asked for.
        SetActiveTab(0);
    } else if (index == m_iActiveTab) {
        // The new tab took the active place.
        if (m_bHideInactiveWindow && previous)
            previous->ShowWindow(SW_HIDE);
        window->ShowWindow(SW_SHOWNA);
    } else if (m_bHideInactiveWindow) {
        window->ShowWindow(SW_HIDE);
    }
    // When inactive windows stay visible they lie on top of each other, so the window that was
    // active is raised above the new one again without moving or focusing it.
    if (!m_bHideInactiveWindow && previous && previous != window)
        previous->SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

CWnd* CZYSPBaseTabWnd::CreateWrapper(CWnd* window, LPCTSTR label, BOOL detachable)
{
    // Docking panes can already float and need no wrapper. In every case where no wrapper can or
    // should be made the window itself comes back, so InsertTab goes on with a tab that may not be
    // detachable.
    if (!window || !detachable || !m_bEnableWrapping || window->IsKindOf(RUNTIME_CLASS(CZYSPDockingControlBar)))
        return window;
    // A class set by the owner replaces the standard wrapper, but it must derive from
    // CZYSPDockingCBWrapper: otherwise the object is dropped and the window is used bare.
    CRuntimeClass* wrapperClass = m_pDockingBarWrapperRTC ? m_pDockingBarWrapperRTC : RUNTIME_CLASS(CZYSPDockingCBWrapper);
    std::unique_ptr<CObject> object(wrapperClass->CreateObject());
    auto* wrapper = DYNAMIC_DOWNCAST(CZYSPDockingCBWrapper, object.get());
    if (!wrapper)
        return window;
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    if (auto* bar = DYNAMIC_DOWNCAST(CZYSPBaseControlBar, window))
        style |= bar->GetBarStyle();
    // The wrapper takes over the window's control ID, so a saved layout finds the tab by the same
    // ID with or without a wrapper.
    if (!wrapper->Create(label ? label : L"", this, CRect(0, 0, 0, 0), TRUE, static_cast<UINT>(window->GetDlgCtrlID()),
                         style, 0x20, ZYSP_PANE_STYLE))
        return window;
    object.release();   // the wrapper deletes itself with its window
    wrapper->SetAutoDelete(TRUE);
    // A pane inside a tab shows no gripper. DetachTab switches it on again when the tab leaves.
    wrapper->EnableGripper(FALSE);
    wrapper->SetWrappedWnd(window);
    wrapper->GetRecentDockInfo().m_rectRecentFloatingRect = wrapper->m_rectWrapperDefault;
    return wrapper;
}

// Picks the visible tab that should become active, or -1 if none is visible. The index is read
// against the array as it is now: after tab 2 of five is removed, the old tab 3 sits at 2, so the
// search runs 2, 3 and then back 1, 0. Hidden tabs are skipped throughout.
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
    // Limiting the start to the count matters when the last tab was removed and the index now lies
    // one past the end.
    for (int i = std::min(index, GetTabsNum()) - 1; i >= 0; --i)
        if (IsTabVisible(i))
            return i;
    return -1;
}

void CZYSPBaseTabWnd::NotifyActiveTabChanged(WPARAM index, LPARAM tabWnd)
{
    // Sent and not posted, so the parent has dealt with the change before this returns and may
    // itself have altered the tabs by then.
    if (CWnd* parent = GetParent())
        parent->SendMessage(ZYSM_ONCHANGE_ACTIVE_TAB, index, tabWnd);
}

BOOL CZYSPBaseTabWnd::RemoveTab(int index, BOOL recalc)
{
    if (!TabAt(index))
        return FALSE;
    // Removing the only tab takes the path that also resets the active index and the tool IDs.
    if (GetTabsNum() == 1) {
        RemoveAllTabs();
        return TRUE;
    }
    const bool wasLast = index == GetTabsNum() - 1;
    // The active window of a tab before the removed one stays behind when
    // another tab takes the active place.
    CWnd* previousActive = m_iActiveTab != index ? GetActiveWnd() : nullptr;
    // The record leaves the array before its window is destroyed, since the window's end may lead
    // back into this object and must not find a half-removed tab.
    std::unique_ptr<CZYSPTabInfo> removed = std::move(m_arTabs[static_cast<size_t>(index)]);
    m_arTabs.erase(m_arTabs.begin() + index);
    if (m_ToolTip.GetSafeHwnd())
        m_ToolTip.DelTool(this, static_cast<UINT_PTR>(removed->m_iTabID));
    if (m_bAutoDestroyWindow && removed->m_pWnd && ::IsWindow(removed->m_pWnd->GetSafeHwnd()))
        removed->m_pWnd->DestroyWindow();
    removed.reset();
    // The edit box belongs to a tab position that may just have shifted, so a rename in progress
    // is dropped without being applied.
    if (m_iEditedTab >= 0)
        EndRename();

    int toActivate = m_iActiveTab;
    if (m_iActiveTab >= index) {
        toActivate = ChooseTabAfter(index, wasLast);
        // With no active tab recorded, SetActiveTab below cannot take the request for one that is
        // already fulfilled. If recalc is FALSE the strip stays without an active tab and the
        // caller has to choose one.
        m_iActiveTab = -1;
    }
    if (recalc) {
        RecalcLayout();
        if (toActivate >= 0) {
            SetActiveTab(toActivate);
            NotifyActiveTabChanged(static_cast<WPARAM>(m_iActiveTab), 0);
        }
        // The window could have gone away during the activation and notification above, so its
        // handle is tested again before it is hidden.
        if (m_bHideInactiveWindow && previousActive && previousActive != GetActiveWnd() &&
            ::IsWindow(previousActive->GetSafeHwnd()))
            previousActive->ShowWindow(SW_HIDE);
    }
    return TRUE;
}

void CZYSPBaseTabWnd::RemoveAllTabs()
{
    if (m_iEditedTab >= 0)
        EndRename();
    // A window destroyed here may take its own record out on the way, so
    // each record leaves the array before its window goes.
    while (!m_arTabs.empty()) {
        std::unique_ptr<CZYSPTabInfo> tab = std::move(m_arTabs.back());
        m_arTabs.pop_back();
        if (m_ToolTip.GetSafeHwnd())
            m_ToolTip.DelTool(this, static_cast<UINT_PTR>(tab->m_iTabID));
        if (m_bAutoDestroyWindow && tab->m_pWnd && ::IsWindow(tab->m_pWnd->GetSafeHwnd()))
            tab->m_pWnd->DestroyWindow();
    }
    m_iActiveTab = -1;
    // IDs may start over because no tool with an old number is left.
    m_nNextTabID = 1;
    RecalcLayout();
}

void CZYSPBaseTabWnd::CleanUp()
{
    // The same emptying as RemoveAllTabs but without tooltips and layout, for use while the tab
    // window itself is being destroyed.
    while (!m_arTabs.empty()) {
        std::unique_ptr<CZYSPTabInfo> tab = std::move(m_arTabs.back());
        m_arTabs.pop_back();
        if (m_bAutoDestroyWindow && tab->m_pWnd && ::IsWindow(tab->m_pWnd->GetSafeHwnd()))
            tab->m_pWnd->DestroyWindow();
    }
    m_iActiveTab = -1;
    m_nNextTabID = 1;
}

CZYSPBaseTabbedBar* CZYSPBaseTabWnd::GetParentTabbedPane() const
{
    // Gives null when the strip sits in some other kind of parent; detaching and restoring panes
    // then do nothing.
    return m_hWnd ? DYNAMIC_DOWNCAST(CZYSPBaseTabbedBar, GetParent()) : nullptr;
}

// Puts the single remaining pane where its tabbed pane was, so no strip with one tab is left.
// DetachTab calls it when exactly one tab remains and single tabs are to be hidden.
void CZYSPBaseTabWnd::ReplaceTabbedPaneByLastPane(CZYSPBaseTabbedBar* tabbedPane)
{
    auto* remaining = DYNAMIC_DOWNCAST(CZYSPDockingControlBar, GetTabWnd(0));
    if (!remaining || !tabbedPane->ReplaceWith(remaining, TRUE))
        return;
    CRect place;
    // The place is read in screen coordinates while the tabbed pane still has it, and turned into
    // the new parent's coordinates below.
    tabbedPane->GetWindowRect(&place);
    remaining->SetAlignment(tabbedPane->GetCurrentAlignment());
    RemoveTab(0, FALSE);
    remaining->EnableGripper(TRUE);
    // A floating tabbed pane hands over to its mini frame, a docked one to the frame it is docked
    // in.
    CWnd* newParent = tabbedPane->GetParentMiniFrame();
    if (!newParent)
        newParent = tabbedPane->GetDockSiteFrame();
    if (newParent) {
        newParent->ScreenToClient(&place);
        // The change of parent is announced before and after, so the pane can adjust its own
        // docking state to it.
        remaining->OnBeforeChangeParent(newParent);
        CWnd* oldParent = remaining->SetParent(newParent);
        remaining->OnAfterChangeParent(oldParent);
    }
    // The qualified call goes straight to the window and bypasses any override in the pane, so the
    // position is applied as it stands.
    remaining->CWnd::SetWindowPos(nullptr, place.left, place.top, place.Width(), place.Height(),
                                  SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_FRAMECHANGED);
    // The old tabbed pane is only hidden here; DetachTab still passes its handle on to
    // StartMoving.
    tabbedPane->ShowWindow(SW_HIDE);
    remaining->AdjustDockingLayout();
}

// Takes a tab out into a floating window. All tests that may refuse come first; after FloatTab
// succeeds, this window and its tabbed pane may be gone, so later steps check the window handles
// before using them.
BOOL CZYSPBaseTabWnd::DetachTab(int method, int index, BOOL hide)
{
    index = GetTabIndex(index);
    CZYSPTabInfo* tab = TabAt(index);
    if (!tab || !tab->m_bIsDetachable)
        return FALSE;
    auto* bar = DYNAMIC_DOWNCAST(CZYSPControlBar, tab->m_pWnd);
    if (!bar || !bar->CanFloat())
        return FALSE;
    CRect floatRect;
    bar->GetWindowRect(&floatRect);
    // The bar may refuse to float. It is asked with its present screen rectangle, before anything
    // has been changed.
    if (!bar->OnBeforeFloat(floatRect, method))
        return FALSE;
    if (method == DETACH_MOUSE) {
        const CPoint offset = m_ptDragCurrent - m_ptDragStart;
        // The drag counts once either direction reaches the system's threshold. With a threshold
        // of 4 both ways, an offset of (3, 2) stays in the strip and (5, 0) detaches.
        if (std::abs(offset.x) < ::GetSystemMetrics(SM_CXDRAG) && std::abs(offset.y) < ::GetSystemMetrics(SM_CYDRAG))
            return FALSE;   // not far enough yet
    }
    CZYSPBaseTabbedBar* tabbedPane = GetParentTabbedPane();
    if (!tabbedPane)
        return FALSE;

    auto* pane = DYNAMIC_DOWNCAST(CZYSPDockingControlBar, bar);
    if (pane)
        pane->EnableGripper(TRUE);
    const bool outline = bar->GetDockingMode() == 2;
    if (outline && method == DETACH_MOUSE)
        hide = TRUE;
    // The window of an inactive tab may be hidden, and it has to be visible before it floats.
    if (index != m_iActiveTab)
        bar->ShowWindow(SW_SHOWNA);
    if (!tabbedPane->FloatTab(bar, index, method, hide))
        return FALSE;

    // The handle is kept because the object may be destroyed below; a handle can still be tested
    // afterwards, a pointer cannot.
    HWND tabbedPaneHwnd = tabbedPane->GetSafeHwnd();
    // With no tabs left the tabbed pane goes: through its mini frame if it floats, otherwise
    // directly. If tabs remain but all are hidden, the pane is only hidden, so they can be shown
    // again.
    if (GetTabsNum() == 0) {
        if (auto* miniFrame = DYNAMIC_DOWNCAST(CZYSPMiniFrameWnd, tabbedPane->GetParentMiniFrame(TRUE)))
            miniFrame->RemoveControlBar(tabbedPane, TRUE);
        else
            tabbedPane->DestroyWindow();
    } else if (GetVisibleTabsNum() == 0) {
        tabbedPane->ShowControlBar(FALSE, FALSE, FALSE);
    }
    if (::IsWindow(m_hWnd))
        RecalcLayout();

    CZYSPMiniFrameWnd* newMiniFrame = DYNAMIC_DOWNCAST(CZYSPMiniFrameWnd, bar->GetParentMiniFrame(TRUE));
    if (outline && method == DETACH_MOUSE) {
        if (newMiniFrame)
            newMiniFrame->SetFocus();
        // The capture has to be given up here, or this window would go on receiving the mouse that
        // the new mini frame is to follow.
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        if (::IsWindow(tabbedPaneHwnd))
            ::SendMessageW(tabbedPaneHwnd, WM_IDLEUPDATECMDUI, TRUE, 0);
    }
    // The tab has left the strip, so the mouse moves that follow must not swap or detach another
    // one.
    m_bTabDragging = FALSE;

    HWND pending = nullptr;
    if (::IsWindow(m_hWnd) && GetTabsNum() == 1 && m_bHideSingleTab && ::IsWindow(tabbedPaneHwnd)) {
        ReplaceTabbedPaneByLastPane(tabbedPane);
        pending = tabbedPaneHwnd;
    }
    if (method == DETACH_MOUSE && newMiniFrame) {
        if (outline) {
            newMiniFrame->StartMoving(pending);
            newMiniFrame->MoveDragFrameNow();
        } else {
            newMiniFrame->SetFocus();
        }
    }
    return TRUE;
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
    // Counted before the flag changes, to recognise a strip that had no visible tab at all.
    const int visibleBefore = GetVisibleTabsNum();
    tab->m_bVisible = show != FALSE;
    int candidate = -1;
    if (show) {
        // The first tab to appear in an empty-looking strip is activated whatever the activate
        // flag says, because no other tab could be shown.
        candidate = visibleBefore == 0 ? index : m_iActiveTab;
    } else {
        if (m_bHideInactiveWindow && tab->m_pWnd)
            tab->m_pWnd->ShowWindow(SW_HIDE);
        if (index == m_iActiveTab) {
            // The tab was marked hidden above, so the search skips it even though it starts at its
            // index. With nothing visible it gives -1 and the strip is left without an active tab.
            candidate = ChooseTabAfter(index, false);
            m_iActiveTab = -1;
        }
    }
    if (recalc)
        RecalcLayout();
    // Hiding the active tab needs a successor regardless of the activate flag; hiding any other
    // tab leaves the active one alone.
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

CWnd* CZYSPBaseTabWnd::GetTabWndNoWrapper(int index) const
{
    CWnd* window = GetTabWnd(index);
    if (auto* wrapper = DYNAMIC_DOWNCAST(CZYSPDockingCBWrapper, window))
        return wrapper->GetWrappedWnd();
    return window;
}

BOOL CZYSPBaseTabWnd::GetTabRect(int index, CRect& rect) const
{
    CZYSPTabInfo* tab = TabAt(index);
    // A hidden tab has no place: the caller gets an empty rectangle and FALSE, which RepaintTab
    // and the drag code rely on.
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
    // An empty label is refused, so a tab cannot be renamed to nothing. An accepted one is carried
    // to the tooltip, the window's own title, the layout and, for the active tab, the title of the
    // tabbed pane.
    if (!tab || label.IsEmpty())
        return FALSE;
    tab->m_strText = label;
    if (m_ToolTip.GetSafeHwnd())
        m_ToolTip.UpdateTipText(label, this, static_cast<UINT_PTR>(tab->m_iTabID));
    if (tab->m_pWnd && tab->m_pWnd->GetSafeHwnd())
        tab->m_pWnd->SetWindowText(label);
    if (m_hWnd) {
        RecalcLayout();
        if (index == m_iActiveTab)
            UpdateTabbedPaneTitle();
    }
    return TRUE;
}

void CZYSPBaseTabWnd::UpdateTabbedPaneTitle()
{
    CZYSPBaseTabbedBar* pane = GetParentTabbedPane();
    CZYSPTabInfo* tab = TabAt(m_iActiveTab);
    if (!pane || !tab || !pane->IsAutoCaption())
        return;
    pane->SetWindowText(tab->m_strText);
    // A floating pane shows its title in the mini frame, so that frame is refreshed instead.
    // SWP_FRAMECHANGED makes Windows recalculate and redraw the frame without moving it.
    CWnd* frame = pane->GetParentMiniFrame(TRUE) ? pane->GetParentMiniFrame(TRUE) : pane;
    frame->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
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
    // Clearing the icon also sets the image to -1, so the new index has to be stored afterwards.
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
    // The common image size only grows here: a list of 24 pixel images keeps its 24 next to a
    // small icon of 16.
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
    // Switching on works only for docking panes; for any other window the flag stays off although
    // the call still returns TRUE.
    tab->m_bIsDetachable = enable && ZYSPIsKindOfClassNamed(tab->m_pWnd, "CZYSPDockingControlBar");
    return TRUE;
}

// Lays an edit box over the tab. The members change only after the box was created, so a failure
// leaves no rename half begun. RenameTab applies the text, EndRename only closes the box.
BOOL CZYSPBaseTabWnd::StartRenameTab(int index)
{
    CZYSPTabInfo* tab = TabAt(index);
    if (!m_bIsInPlaceEdit || !tab || !m_hWnd)
        return FALSE;
    if (m_iEditedTab >= 0)
        EndRename();
    CRect rect = tab->m_rect;
    CalcEditRect(rect);
    auto edit = std::make_unique<CEdit>();
    if (!edit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, rect, this, kInPlaceEditId))
        return FALSE;
    edit->SetWindowText(tab->m_strText);
    edit->SetFont(&zyspGlobalData.regularFont);
    edit->SetSel(0, -1);
    edit->SetFocus();
    m_pInPlaceEdit = std::move(edit);
    m_iEditedTab = index;
    // With the capture held, clicks outside the edit box come to this window too, and
    // PreTranslateMessage can end the rename on them.
    SetCapture();
    return TRUE;
}

BOOL CZYSPBaseTabWnd::RenameTab()
{
    // Asks OnRenameTab first and then the parent, where any answer other than 0 is a veto. FALSE
    // leaves the box open with its text, so the user can correct it.
    if (!m_pInPlaceEdit || !TabAt(m_iEditedTab))
        return FALSE;
    CString label;
    m_pInPlaceEdit->GetWindowText(label);
    if (label.IsEmpty() || !OnRenameTab(m_iEditedTab, label))
        return FALSE;
    if (CWnd* parent = GetParent()) {
        if (parent->SendMessage(ZYSM_ON_RENAME_TAB, static_cast<WPARAM>(m_iEditedTab),
                                reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(label))) != 0)
            return FALSE;
    }
    return SetTabLabel(m_iEditedTab, label);
}

void CZYSPBaseTabWnd::EndRename()
{
    // The box and the index are cleared before the window is destroyed, so a nested call caused by
    // the loss of focus finds nothing to do. What was typed is lost unless RenameTab ran first.
    std::unique_ptr<CEdit> edit = std::move(m_pInPlaceEdit);
    m_iEditedTab = -1;
    if (edit && edit->GetSafeHwnd())
        edit->DestroyWindow();
    if (m_hWnd && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

BOOL CZYSPBaseTabWnd::PreTranslateMessage(MSG* msg)
{
    // Outside a rename every message takes the normal route; during one, keys and mouse messages
    // are dealt with here before anyone else sees them.
    if (m_iEditedTab < 0 || !m_pInPlaceEdit || !m_pInPlaceEdit->GetSafeHwnd())
        return CWnd::PreTranslateMessage(msg);
    const HWND edit = m_pInPlaceEdit->GetSafeHwnd();
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) {
        if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
            // The box closes only if the new name was accepted; otherwise OnRenameRefused is
            // called and editing goes on.
            if (RenameTab())
                EndRename();
            else
                OnRenameRefused();
            return TRUE;
        }
        if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
            EndRename();
            return TRUE;
        }
        // All other keys are steered to the edit box and translated here, as returning TRUE stops
        // the message loop from doing so. This keeps accelerators from taking letters meant for
        // the label.
        msg->hwnd = edit;
        ::TranslateMessage(msg);
        ::DispatchMessageW(msg);
        return TRUE;
    }
    if (msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST) {
        // The signed macros matter because coordinates left of or above the window are negative
        // while the capture is held.
        CPoint screen(GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam));
        ::ClientToScreen(msg->hwnd, &screen);
        CRect editRect;
        ::GetWindowRect(edit, &editRect);
        if (editRect.PtInRect(screen)) {
            CPoint inEdit = screen;
            ::ScreenToClient(edit, &inEdit);
            ::SendMessageW(edit, msg->message, msg->wParam, MAKELPARAM(inEdit.x, inEdit.y));
            return TRUE;
        }
        // Mouse moves outside the box are swallowed, while any other mouse message there ends the
        // rename without applying it.
        if (msg->message != WM_MOUSEMOVE)
            EndRename();
        return TRUE;
    }
    return CWnd::PreTranslateMessage(msg);
}

CWnd* CZYSPBaseTabWnd::GetActiveWnd() const
{
    return GetTabWnd(m_iActiveTab);
}

int CZYSPBaseTabWnd::GetTabFromPoint(CPoint point) const
{
    for (int i = 0; i < GetTabsNum(); ++i) {
        const CZYSPTabInfo* tab = m_arTabs[static_cast<size_t>(i)].get();
        // Hidden tabs may still hold an old rectangle, so visibility is tested along with the
        // position.
        if (tab->m_bVisible && tab->m_rect.PtInRect(point))
            return i;
    }
    return -1;
}

int CZYSPBaseTabWnd::GetTabFromHwnd(HWND window) const
{
    for (int i = 0; i < GetTabsNum(); ++i) {
        const CZYSPTabInfo* tab = m_arTabs[static_cast<size_t>(i)].get();
        // The handle compared is that of the tab's direct window; for a wrapped window this is the
        // wrapper and not the window inside.
        if (tab->m_pWnd && tab->m_pWnd->GetSafeHwnd() == window)
            return i;
    }
    return -1;
}

void CZYSPBaseTabWnd::SetActiveTabColor(COLORREF colour)
{
    m_clrActiveTabBk = colour;
    // The brush is made again for each new colour so the two agree. For -1 it takes the system
    // window colour of this moment.
    if (m_brActiveTab.GetSafeHandle())
        m_brActiveTab.DeleteObject();
    m_brActiveTab.CreateSolidBrush(GetActiveTabColor());
}

void CZYSPBaseTabWnd::SetActiveTabTextColor(COLORREF colour)
{
    m_clrActiveTabFg = colour;
}

COLORREF CZYSPBaseTabWnd::GetActiveTabColor() const
{
    return m_clrActiveTabBk == static_cast<COLORREF>(-1) ? ::GetSysColor(COLOR_WINDOW) : m_clrActiveTabBk;
}

COLORREF CZYSPBaseTabWnd::GetActiveTabTextColor() const
{
    return m_clrActiveTabFg == static_cast<COLORREF>(-1) ? ::GetSysColor(COLOR_WINDOWTEXT) : m_clrActiveTabFg;
}

CImageList* CZYSPBaseTabWnd::GetImageList() const
{
    // A list loaded by SetImageList goes before a handle set from outside. The caller gets a
    // pointer to the member itself and must not delete it.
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
    // Without a strip there is no border either, whatever size has been set.
    return GetTabsHeight() < 1 ? 0 : m_nTabBorderSize;
}

// Works in two passes: first panes named in the saved layout but missing here are fetched, then
// each saved entry is applied to the tab with the same control ID. Entries whose window cannot be
// found are skipped, and tabs the layout does not know stay as they are.
void CZYSPBaseTabWnd::ApplyRestoredTabs(BOOL reorder)
{
    CZYSPBaseTabbedBar* tabbedPane = GetParentTabbedPane();
    for (const CZYSPRestoredTabInfo& restored : m_arRestoredTabs) {
        if (FindTabById(restored.m_nControlBarID) >= 0 || !tabbedPane)
            continue;
        CZYSPDockManager* manager = zyspGlobalUtils.GetDockManager(GetParent());
        CZYSPBaseControlBar* found =
            manager ? manager->FindBarByID(static_cast<UINT>(restored.m_nControlBarID), TRUE) : nullptr;
        if (auto* pane = DYNAMIC_DOWNCAST(CZYSPDockingControlBar, found))
            AttachRestoredPane(tabbedPane, pane);
    }
    for (int i = 0; i < static_cast<int>(m_arRestoredTabs.size()); ++i) {
        const CZYSPRestoredTabInfo& restored = m_arRestoredTabs[static_cast<size_t>(i)];
        // Looked up anew for each entry, because an earlier swap may have moved the tab.
        const int at = FindTabById(restored.m_nControlBarID);
        CZYSPTabInfo* tab = TabAt(at);
        if (!tab)
            continue;
        tab->m_strText = restored.m_strText;
        tab->m_bVisible = restored.m_bVisible != 0;
        tab->m_clrText = static_cast<COLORREF>(restored.m_clrText);
        tab->m_clrBack = static_cast<COLORREF>(restored.m_clrBack);
        // The saved flag cannot make a tab detachable if its window is no longer a docking pane.
        tab->m_bIsDetachable = restored.m_bDetachable != 0 && ZYSPIsKindOfClassNamed(tab->m_pWnd, "CZYSPDockingControlBar");
        if (reorder && at != i && i < GetTabsNum()) {
            // Each swap settles position i. For saved order B, A and present order A, B, the first
            // round finds B at 1 and swaps it to 0, and the second finds A already at 1. The
            // active index follows its tab through the swap.
            std::swap(m_arTabs[static_cast<size_t>(at)], m_arTabs[static_cast<size_t>(i)]);
            if (m_iActiveTab == at)
                m_iActiveTab = i;
            else if (m_iActiveTab == i)
                m_iActiveTab = at;
        }
    }
    if (reorder) {
        if (CWnd* shown = GetTabWnd(m_nRestoredActiveTabID))
            shown->ShowWindow(SW_SHOWNA);
    }
    // The saved value is a position, as Serialize writes m_iActiveTab into it. If it no longer
    // fits, the first tab is used.
    if (!TabAt(m_nRestoredActiveTabID) || !SetActiveTab(m_nRestoredActiveTabID))
        SetActiveTab(0);
    RecalcLayout();
}

void CZYSPBaseTabWnd::AttachRestoredPane(CZYSPBaseTabbedBar* tabbedPane, CZYSPDockingControlBar* pane)
{
    // The pane has to leave its present place before it is attached here, or two owners would lay
    // it out. It may sit in another tabbed pane, be in auto-hide mode, float in a mini frame or be
    // docked at a slider.
    if (CZYSPBaseTabbedBar* holder = ZYSPGetTabbedBarOf(pane))
        holder->RemoveBar(pane);
    if (pane->IsAutoHideMode())
        pane->SetAutoHideMode(FALSE, pane->GetCurrentAlignment());
    if (auto* miniFrame = DYNAMIC_DOWNCAST(CZYSPMiniFrameWnd, pane->GetParentMiniFrame(TRUE)))
        miniFrame->RemoveControlBar(pane);
    else if (pane->GetDefaultSlider())
        pane->UndockControlBar(TRUE);   // its tree must not keep it
    pane->AttachToTabbedBar(tabbedPane, 3, FALSE);
}

int CZYSPBaseTabWnd::FindTabById(int controlId) const
{
    for (int i = 0; i < GetTabsNum(); ++i) {
        CWnd* window = m_arTabs[static_cast<size_t>(i)]->m_pWnd;
        // A window must exist to have an ID, so a tab whose window is gone does not match a saved
        // -1.
        if (window && window->GetSafeHwnd() && window->GetDlgCtrlID() == controlId)
            return i;
    }
    return -1;
}

void CZYSPBaseTabWnd::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The order and the LONG type of each value make up the stored format. The loading half
        // below must read the same sequence, so a change on one side breaks layouts already saved.
        ar << static_cast<LONG>(GetTabsNum());
        for (const auto& tab : m_arTabs) {
            ar << tab->m_strText;
            ar << static_cast<LONG>(tab->m_bVisible ? 1 : 0);
            ar << static_cast<LONG>(tab->m_pWnd && tab->m_pWnd->GetSafeHwnd() ? tab->m_pWnd->GetDlgCtrlID() : -1);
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
    // A count no strip could hold is damage, not a reason to allocate.
    if (count < 0 || count > 0x10000)
        AfxThrowArchiveException(CArchiveException::badIndex);
    // Everything is read into local variables first. If the archive throws halfway, the members
    // still hold what they had before.
    std::vector<CZYSPRestoredTabInfo> tabs(static_cast<size_t>(count));
    for (CZYSPRestoredTabInfo& tab : tabs) {
        LONG visible = 0, id = 0, detachable = 0, text = 0, back = 0;
        ar >> tab.m_strText >> visible >> id >> detachable >> text >> back;
        tab.m_bVisible = visible;
        tab.m_nControlBarID = id;
        tab.m_bDetachable = detachable;
        tab.m_clrText = text;
        tab.m_clrBack = back;
    }
    LONG active = -1, location = 0;
    ar >> active >> location;
    // The live tabs are not touched by loading; these members wait until ApplyRestoredTabs uses
    // them.
    m_arRestoredTabs = std::move(tabs);
    m_nRestoredActiveTabID = active;
    m_nRestoredTabLocation = location;
}

CWnd* CZYSPBaseTabWnd::GetFirstVisibleTab(int& index)
{
    for (int i = 0; i < GetTabsNum(); ++i) {
        if (IsTabVisible(i)) {
            index = i;
            return GetTabWnd(i);
        }
    }
    // With no visible tab the index is set to -1 as well, so the caller never keeps an old one.
    index = -1;
    return nullptr;
}

CWnd* CZYSPBaseTabWnd::GetLastVisibleTab(int& index)
{
    for (int i = GetTabsNum() - 1; i >= 0; --i) {
        if (IsTabVisible(i)) {
            index = i;
            return GetTabWnd(i);
        }
    }
    index = -1;
    return nullptr;
}

// Width and height are maximised separately, so the result may match no single window: 100 by 50
// and 80 by 90 give 100 by 90. Hidden tabs count as well.
CSize CZYSPBaseTabWnd::GetMaxWindowSize() const
{
    CSize largest(0, 0);
    for (const auto& tab : m_arTabs) {
        CWnd* window = tab->m_pWnd;
        if (!window || !window->GetSafeHwnd())
            continue;
        CSize size;
        if (auto* bar = DYNAMIC_DOWNCAST(CZYSPBaseControlBar, window)) {
            size = bar->CalcFixedLayout(FALSE, TRUE);
        } else {
            CRect rect;
            window->GetWindowRect(&rect);
            size = rect.Size();
        }
        largest.cx = std::max(largest.cx, size.cx);
        largest.cy = std::max(largest.cy, size.cy);
    }
    return largest;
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
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    // Registering a drop target needs OLE started on the thread; without it the strip works but
    // accepts no drops.
    if (AfxOleIsInitialized())
        m_DropTarget.Register(this);
    // Without a frame above it there is nothing to dock in or float from, so plain windows are no
    // longer wrapped.
    if (!GetParentFrame())
        m_bEnableWrapping = FALSE;
    return 0;
}

void CZYSPBaseTabWnd::OnDestroy()
{
    // WM_DESTROY reaches this window before its children are destroyed, so the edit box and the
    // tab windows can still be closed in order here.
    EndRename();
    CleanUp();
    CWnd::OnDestroy();
}

void CZYSPBaseTabWnd::RepaintTab(int index)
{
    CRect rect;
    if (m_hWnd && GetTabRect(index, rect))
        InvalidateRect(&rect);
}

void CZYSPBaseTabWnd::SetHot(int hot)
{
    if (hot == m_iHighlighted)
        return;
    const int old = m_iHighlighted;
    m_iHighlighted = hot;
    // While a tab is hot the capture is held, so the move that leaves the strip still arrives here
    // and can clear the highlight. During a press, drag or rename the capture serves that purpose
    // and is left alone.
    if (m_iPressed < 0 && !m_bTabDragging && m_iEditedTab < 0) {
        if (hot >= 0 && ::GetCapture() != m_hWnd)
            SetCapture();
        else if (hot < 0 && ::GetCapture() == m_hWnd)
            ::ReleaseCapture();
    }
    if (m_bHighLightTabs) {
        // Both tabs are redrawn, the one losing the highlight and the one gaining it; an index of
        // -1 is ignored by RepaintTab.
        RepaintTab(old);
        RepaintTab(hot);
    }
}

void CZYSPBaseTabWnd::OnMouseMove(UINT flags, CPoint point)
{
    CWnd::OnMouseMove(flags, point);
    if (m_bTabDragging) {
        CPoint screen = point;
        ClientToScreen(&screen);
        m_ptDragCurrent = screen;
        const int active = m_iActiveTab;
        // Inside the strip a drag reorders tabs; outside it, or with a single tab or swapping
        // switched off, the drag tries to detach.
        if (IsPtInTabArea(point) && GetTabsNum() > 1 && m_bEnableTabSwap) {
            const int under = GetTabFromPoint(point);
            if (under >= 0 && active >= 0 && under != active) {
                std::swap(m_arTabs[static_cast<size_t>(under)], m_arTabs[static_cast<size_t>(active)]);
                // The dragged tab, still the active one, now sits under the cursor.
                m_iActiveTab = under;
                RecalcLayout();
                CRect dragged;
                // After a swap with a wider tab the cursor may lie over the other tab, and the
                // next move would swap them back. Say a 40 wide tab at 0 is dragged by x = 10 onto
                // a 120 wide neighbour, with the cursor at 50: it now starts at 120, so the cursor
                // is put at 130.
                if (GetTabRect(under, dragged) && !dragged.PtInRect(point)) {
                    CPoint onTab(dragged.left + m_nOffsetFromTabLeft, point.y);
                    ClientToScreen(&onTab);
                    m_ptDragCurrent = onTab;
                    ::SetCursorPos(onTab.x, onTab.y);
                }
            }
        } else if (active >= 0) {
            const int tabsBefore = GetTabsNum();
            // A refusal, such as too short a distance, leaves the drag running for the next move.
            // With two tabs or fewer before, the tabbed pane may have been replaced or destroyed,
            // so nothing more is done to it here.
            if (DetachTab(DETACH_MOUSE, active, FALSE) && tabsBefore > 2)
                EndTabDrag();
        }
        return;
    }
    // While a tab is held down no other tab lights up.
    SetHot(m_iPressed >= 0 ? -1 : GetTabFromPoint(point));
}

void CZYSPBaseTabWnd::ActivateHotTab(CPoint point)
{
    const int hot = m_iHighlighted;
    // Does nothing for the tab already active, so the parent is notified only of a real change.
    if (hot < 0 || hot == m_iActiveTab || !IsPtInTabArea(point))
        return;
    SetActiveTab(hot);
    NotifyActiveTabChanged(static_cast<WPARAM>(hot), 0);
}

void CZYSPBaseTabWnd::OnLButtonDown(UINT flags, CPoint point)
{
    CWnd::OnLButtonDown(flags, point);
    // A click without a move before it still finds its tab.
    m_iHighlighted = GetTabFromPoint(point);
    if (m_iHighlighted < 0)
        return;
    // Activation happens either on release, with the tab remembered as pressed, or at once. In the
    // second case the capture held for the highlight is released before the drag takes its own.
    if (m_bActivateOnBtnUp) {
        m_iPressed = m_iHighlighted;
    } else {
        ActivateHotTab(point);
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
    }
    RepaintTab(m_iHighlighted);
    if (m_iActiveTab < 0)
        return;
    // Every press on a tab starts a possible drag; it becomes a real one only when the mouse
    // reaches another tab or leaves the strip far enough.
    m_bTabDragging = TRUE;
    SetCapture();
    CPoint screen = point;
    ClientToScreen(&screen);
    m_ptDragStart = screen;
    m_ptDragCurrent = screen;
    // Kept so that the release can tell whether the tab ended in another position.
    m_iTabBeforeDrag = m_iActiveTab;
    CRect active;
    GetTabRect(m_iActiveTab, active);
    // The distance from the tab's left edge to the grip point, used to keep the cursor on the tab
    // after a swap.
    m_nOffsetFromTabLeft = point.x - active.left;
}

void CZYSPBaseTabWnd::EndTabDrag()
{
    m_bTabDragging = FALSE;
    if (m_hWnd && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

void CZYSPBaseTabWnd::OnLButtonUp(UINT flags, CPoint point)
{
    // One message reports the whole move with its first and last position, however many swaps lay
    // between. The dock site frame is told as well as the parent.
    if (m_bTabDragging && m_iActiveTab != m_iTabBeforeDrag && m_iTabBeforeDrag >= 0 && m_iActiveTab >= 0) {
        const WPARAM from = static_cast<WPARAM>(m_iTabBeforeDrag);
        const LPARAM to = static_cast<LPARAM>(m_iActiveTab);
        if (CWnd* parent = GetParent())
            parent->SendMessage(ZYSM_ON_MOVE_TAB, from, to);
        if (auto* pane = DYNAMIC_DOWNCAST(CZYSPBaseControlBar, GetParentTabbedPane())) {
            if (CFrameWnd* frame = pane->GetDockSiteFrame(); frame && frame->GetSafeHwnd())
                frame->SendMessage(ZYSM_ON_MOVE_TAB, from, to);
        }
    }
    EndTabDrag();
    m_iTabBeforeDrag = -1;
    if (m_bActivateOnBtnUp && m_iPressed >= 0) {
        const int pressed = m_iPressed;
        // Only a release with the pressed tab still highlighted activates it; otherwise the press
        // is dropped.
        if (m_iHighlighted == pressed)
            ActivateHotTab(point);
        m_iPressed = -1;
        m_iHighlighted = -1;
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        RepaintTab(pressed);
    }
    CWnd::OnLButtonUp(flags, point);
}

void CZYSPBaseTabWnd::OnLButtonDblClk(UINT flags, CPoint point)
{
    CWnd::OnLButtonDblClk(flags, point);
    CRect active;
    if (m_bIsInPlaceEdit && GetTabRect(m_iActiveTab, active) && active.PtInRect(point)) {
        // The drag is ended first, because StartRenameTab takes the capture for itself and mouse
        // moves must not swap tabs under the edit box.
        EndTabDrag();
        StartRenameTab(m_iActiveTab);
        return;
    }
    // A double click detaches at once, as the distance test applies only to detaching by mouse
    // drag.
    if (!FindTargetWnd(point) && m_iActiveTab >= 0)
        DetachTab(DETACH_DBLCLK, m_iActiveTab, FALSE);
}

void CZYSPBaseTabWnd::OnCancelMode()
{
    CWnd::OnCancelMode();
    // The indices are saved and the state cleared before the capture is released and the tabs are
    // redrawn, so they are painted without highlight or press.
    const int hot = m_iHighlighted;
    const int pressed = m_iPressed;
    m_iHighlighted = -1;
    m_iPressed = -1;
    m_bTabDragging = FALSE;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    RepaintTab(hot);
    RepaintTab(pressed);
    if (m_iEditedTab >= 0)
        EndRename();
}
