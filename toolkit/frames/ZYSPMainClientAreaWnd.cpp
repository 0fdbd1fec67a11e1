/*
 * Runs the MDI client of a toolkit frame: it gives the client its place, keeps a tab strip in step
 * with the document windows and passes erase and menu messages to the frame's hooks. The strip is
 * a sibling of the client, made when the client is subclassed. UpdateTabs compares the client's
 * children with the tabs and asks the frame for a layout when something changed; the layout places
 * strip and client together in CalcWindowRect. Both depend on m_bTabIsVisible, which holds while
 * the tabs are switched on and no preview hides them.
 */
#include "ZYSPMainClientAreaWnd.h"

#include "toolkit/docking/ZYSPGlobalData.h"
#include "toolkit/docking/ZYSPGlobalUtils.h"
#include "toolkit/frames/ZYSPMDIChildWnd.h"
#include "toolkit/frames/ZYSPMDIFrameWnd.h"

#include "classlib/DC.h"

#include <vector>

IMPLEMENT_DYNAMIC(CZYSPMainClientAreaWnd, CWnd)

BEGIN_MESSAGE_MAP(CZYSPMainClientAreaWnd, CWnd)
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_MDISETMENU, OnMDISetMenu)
    ON_MESSAGE(WM_MDIREFRESHMENU, OnMDIRefreshMenu)
    ON_MESSAGE(WM_MDIDESTROY, OnMDIDestroy)
    ON_MESSAGE(CZYSPMainClientAreaWnd::WM_UPDATE_TABS, OnUpdateTabsMessage)
END_MESSAGE_MAP()

namespace {

// Looks in the permanent handle map, so it makes no temporary object. Null means a child of
// another class or one without a lasting window object; callers then fall back on plain window
// messages.
CZYSPMDIChildWnd* ToolkitChild(HWND child)
{
    return DYNAMIC_DOWNCAST(CZYSPMDIChildWnd, CWnd::FromHandlePermanent(child));
}

} // namespace

CZYSPMDIFrameWnd* CZYSPMainClientAreaWnd::GetToolkitFrame() const
{
    return DYNAMIC_DOWNCAST(CZYSPMDIFrameWnd, CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
}

// The client's handle is already attached here, so its parent can serve as the strip's parent. The
// strip starts with an empty rectangle and gets its size from CalcWindowRect. If it cannot be
// created, the later methods find no handle and work without tabs.
void CZYSPMainClientAreaWnd::PreSubclassWindow()
{
    CWnd::PreSubclassWindow();
    CWnd* frame = CWnd::FromHandle(::GetParent(m_hWnd));
    if (!m_wndTab.Create(CZYSPTabWnd::STYLE_3D_SCROLLED, CRect(0, 0, 0, 0), frame, static_cast<UINT>(-1),
                         static_cast<CZYSPBaseTabWnd::Location>(m_nTabLocation), m_bTabCloseButton))
        return;
    // The strip lies behind the client, which covers the area the tabs leave.
    m_wndTab.SetWindowPos(&wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The tabbed windows are MDI children, which the MDI client shows, stacks and sizes. The strip
    // must not hide the inactive ones or resize them as a tab window would do with its own pages.
    m_wndTab.SetHideInactiveWindows(FALSE);
    m_wndTab.SetHideWhenNoTabs(TRUE);
    m_wndTab.SetAutoSizeWindows(FALSE);
    // The documents belong to the client, never to the tabs.
    m_wndTab.SetAutoDestroyWindows(FALSE);
    m_wndTab.SetFlatFrame(TRUE);
    m_wndTab.SetTransparent(TRUE);
    m_wndTab.SetDrawFrameOutline(TRUE);
    m_wndTab.SetLabelsWithoutPrefix(TRUE, FALSE);
    m_wndTab.SetBoldActiveTab(TRUE);
    if (!m_bTabIsVisible)
        m_wndTab.ShowWindow(SW_HIDE);
    // The list starts without images and grows by one; TabImageOf hands it to the strip once the
    // first icon is in it.
    m_TabIcons.Create(zyspGlobalData.smallIconSize.cx, zyspGlobalData.smallIconSize.cy, ILC_MASK | ILC_COLOR8, 0, 1);
}

// With tabs shown, the strip gets the whole room and the client the area left inside it. rect is
// changed in place, so the caller gets the client's rectangle back.
void CZYSPMainClientAreaWnd::CalcWindowRect(LPRECT rect, UINT adjustType)
{
    bool changed = false;
    if (m_bTabIsVisible && m_wndTab.GetSafeHwnd()) {
        CRect before;
        m_wndTab.GetWindowRect(&before);
        m_wndTab.SetWindowPos(nullptr, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
                              SWP_NOZORDER | SWP_NOACTIVATE);
        CRect client;
        m_wndTab.GetClientRect(&client);
        const CRect& area = m_wndTab.GetWndArea();
        // The margins between the strip's client rectangle and its inner area are taken off rect.
        // A strip of 800 by 600 whose area is (2, 2, 798, 576) turns (0, 30, 800, 630) into (2,
        // 32, 798, 606).
        rect->left += area.left - client.left;
        rect->top += area.top - client.top;
        rect->right -= client.right - area.right;
        rect->bottom -= client.bottom - area.bottom;
        m_wndTab.ShowWindow(SW_SHOWNA);
        CRect after;
        m_wndTab.GetWindowRect(&after);
        changed = before != after;
    } else if (m_wndTab.GetSafeHwnd()) {
        m_wndTab.ShowWindow(SW_HIDE);
    }

    // Both rectangles are screen coordinates: their heights tell how far minimized windows move,
    // and any difference asks for the repaint at the end.
    CRect old;
    GetWindowRect(&old);
    // Every layout of the frame places the client: one in place stays put.
    AfxRepositionWindow(nullptr, m_hWnd, rect);
    CRect now;
    GetWindowRect(&now);
    const int heightChange = now.Height() - old.Height();

    // Minimized document windows follow the bottom edge, up to the first
    // maximized one.
    if (!m_bTabIsVisible && heightChange != 0) {
        // The handles are collected before any window moves, so messages sent by a move cannot
        // disturb the walk along the siblings.
        std::vector<HWND> children;
        for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
            children.push_back(child);
        for (HWND child : children) {
            if (::IsZoomed(child))
                break;
            if (!::IsIconic(child))
                continue;
            CRect icon;
            ::GetWindowRect(child, &icon);
            ScreenToClient(&icon);
            // With a client 60 pixels shorter, an icon at 540 goes to 480; one at 30 would leave
            // the top edge and stops at 0.
            const int top = std::max(0L, icon.top + heightChange);
            ::SetWindowPos(child, nullptr, icon.left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    // Set when the strip itself moved or changed size; a layout that leaves it in place does not
    // pay for this full, immediate repaint.
    if (changed)
        RedrawWindow(nullptr, nullptr,
                     RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE | RDW_INTERNALPAINT | RDW_INVALIDATE);
    // The frame paints over its children: where a bar left the frame still
    // has to erase, and its erase would wipe the documents the client's
    // move brought there. Both places are painted again, documents included.
    if (CWnd* frame = GetParent(); frame && now != old) {
        frame->ScreenToClient(&old);
        frame->ScreenToClient(&now);
        ZYSPRedrawMovedPlace(frame, old, now);
    }
    CWnd::CalcWindowRect(rect, adjustType);
}

// ---- Document tabs ----

void CZYSPMainClientAreaWnd::EnableMDITabs(BOOL enable)
{
    // The switch is kept apart from what is visible: tabs enabled during a preview stay hidden
    // until it ends. Both flags are set before the handle test, so PreSubclassWindow finds them if
    // the strip does not exist yet.
    m_bTabIsEnabled = enable;
    m_bTabIsVisible = enable && !m_bHiddenForPreview;
    if (!m_wndTab.GetSafeHwnd())
        return;
    if (m_bTabIsVisible) {
        // Adding the tabs activates each in turn: the active document stays so.
        const HWND active = reinterpret_cast<HWND>(SendMessage(WM_MDIGETACTIVE, 0, 0));
        UpdateTabs();
        if (active)
            SetActiveTab(active);
    } else {
        // Tabs come back with the next update after the switch goes on again.
        m_wndTab.RemoveAllTabs();
        m_wndTab.ShowWindow(SW_HIDE);
    }
    if (CFrameWnd* frame = DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(::GetParent(m_hWnd))))
        frame->RecalcLayout(TRUE);
}

// The tabs stay in the strip here, unlike when they are switched off. UpdateTabs does nothing
// meanwhile, so document changes made during the preview wait for the next update. No layout is
// requested either; that is left to the caller.
void CZYSPMainClientAreaWnd::HideTabsForPreview(BOOL preview)
{
    m_bHiddenForPreview = preview;
    if (!m_bTabIsEnabled || !m_wndTab.GetSafeHwnd())
        return;
    m_bTabIsVisible = !preview;
    m_wndTab.ShowWindow(preview ? SW_HIDE : SW_SHOWNOACTIVATE);
}

int CZYSPMainClientAreaWnd::TabImageOf(HWND child)
{
    HICON icon = nullptr;
    if (CZYSPMDIChildWnd* toolkitChild = ToolkitChild(child))
        icon = toolkitChild->GetFrameIcon();
    else if (!(icon = reinterpret_cast<HICON>(::SendMessageW(child, WM_GETICON, ICON_SMALL, 0))))
        icon = reinterpret_cast<HICON>(::GetClassLongPtrW(child, GCLP_HICONSM));
    if (!icon || !m_TabIcons.GetSafeHandle())
        return -1;
    // Images are looked up by icon handle, so three documents with the same icon share one image
    // instead of adding three.
    if (auto known = m_mapTabIcons.find(icon); known != m_mapTabIcons.end())
        return known->second;
    const int image = ImageList_ReplaceIcon(m_TabIcons.GetSafeHandle(), -1, icon);
    if (image < 0)
        return -1;
    m_mapTabIcons[icon] = image;
    if (m_TabIcons.GetImageCount() == 1)
        m_wndTab.SetImageListHandle(m_TabIcons.GetSafeHandle());
    return image;
}

void CZYSPMainClientAreaWnd::UpdateTabs()
{
    if (!m_bTabIsVisible || !m_wndTab.GetSafeHwnd())
        return;
    // A snapshot of the children, since activating a new tab in the loop can change their order.
    std::vector<HWND> children;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    bool changed = false;
    for (HWND child : children) {
        const int image = m_bShowTabIcons ? TabImageOf(child) : -1;
        CZYSPMDIChildWnd* toolkitChild = ToolkitChild(child);
        CString label;
        if (toolkitChild) {
            label = toolkitChild->GetFrameText();
        } else {
            wchar_t text[256] = {};
            ::GetWindowTextW(child, text, 256);
            label = text;
        }
        // The child's own style bit is read, not IsWindowVisible, which also fails while a parent
        // is hidden; a hidden frame would otherwise cost every document its tab.
        const bool visible = (::GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE) != 0;
        const int tab = m_wndTab.GetTabFromHwnd(child);
        if (tab >= 0) {
            if (!visible) {
                m_wndTab.RemoveTab(tab, TRUE);
                changed = true;
                continue;
            }
            CString current;
            m_wndTab.GetTabLabel(tab, current);
            // An empty title leaves the old label, so a tab does not become blank.
            if (current != label && !label.IsEmpty()) {
                m_wndTab.SetTabLabel(tab, label);
                changed = true;
            }
            if (m_wndTab.GetTabIcon(tab) != image) {
                m_wndTab.SetTabIcon(tab, image);
                changed = true;
            }
            continue;
        }
        // A hidden window would only lose its tab again at the next update,
        // and a tab keeps a window object that outlives it.
        CWnd* window = CWnd::FromHandlePermanent(child);
        // A closing child is still visible for a while after its tab went; without this test an
        // update in between would add the tab again.
        if (!visible || !window || (toolkitChild && toolkitChild->IsClosingTab()))
            continue;
        if (m_wndTab.AddTab(window, label, image, FALSE) >= 0) {
            m_wndTab.SetActiveTab(m_wndTab.GetTabsNum() - 1);
            changed = true;
        }
    }
    // One layout covers all changes of the pass, because the first or last tab can alter the room
    // the strip needs.
    if (changed) {
        if (CFrameWnd* frame = DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(::GetParent(m_hWnd))))
            frame->RecalcLayout(TRUE);
    }
}

void CZYSPMainClientAreaWnd::SetActiveTab(HWND child)
{
    if (!m_bTabIsVisible || !m_wndTab.GetSafeHwnd())
        return;
    const int tab = m_wndTab.GetTabFromHwnd(child);
    if (tab >= 0)
        m_wndTab.SetActiveTab(tab);
}

LRESULT CZYSPMainClientAreaWnd::OnUpdateTabsMessage(WPARAM, LPARAM)
{
    UpdateTabs();
    return 0;
}

// The tab is removed before Default destroys the child, so the strip does not keep a tab for a
// dead window. The frame is laid out again if the strip's height changed, as when the last tab
// goes. Drawing is held back meanwhile, except while the frame itself is closing.
LRESULT CZYSPMainClientAreaWnd::OnMDIDestroy(WPARAM wParam, LPARAM)
{
    const HWND child = reinterpret_cast<HWND>(wParam);
    const int heightBefore = m_wndTab.GetSafeHwnd() ? m_wndTab.GetTabsHeight() : 0;
    CZYSPMDIFrameWnd* toolkitFrame = GetToolkitFrame();
    CWnd* frame = CWnd::FromHandle(::GetParent(m_hWnd));
    const bool closing = toolkitFrame && toolkitFrame->IsClosing();
    if (!closing)
        frame->SendMessage(WM_SETREDRAW, FALSE);
    if (m_wndTab.GetSafeHwnd()) {
        const int tab = m_wndTab.GetTabFromHwnd(child);
        if (tab >= 0) {
            // The mark makes UpdateTabs pass over this child until its window is gone.
            if (CZYSPMDIChildWnd* toolkitChild = ToolkitChild(child))
                toolkitChild->SetClosingTab(TRUE);
            m_wndTab.RemoveTab(tab, TRUE);
        }
    }
    const LRESULT result = Default();
    if (m_wndTab.GetSafeHwnd() && m_wndTab.GetTabsHeight() != heightBefore) {
        if (auto* frameWnd = DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(frame->GetSafeHwnd())))
            frameWnd->RecalcLayout(TRUE);
    }
    if (!closing) {
        // The caption too: the maximised child's name left the title while
        // the frame did not draw, and without a window manager the frame
        // draws its caption itself.
        frame->SendMessage(WM_SETREDRAW, TRUE);
        frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    return result;
}

BOOL CZYSPMainClientAreaWnd::OnEraseBkgnd(CDC* dc)
{
    CZYSPMDIFrameWnd* frame = GetToolkitFrame();
    if (frame && frame->OnEraseMDIClientBackground(dc))
        return TRUE;
    return static_cast<BOOL>(Default());
}

LRESULT CZYSPMainClientAreaWnd::OnMDISetMenu(WPARAM wParam, LPARAM lParam)
{
    CZYSPMDIFrameWnd* frame = GetToolkitFrame();
    // A menu the menu bar takes is not set on the window.
    if (frame && ::IsWindow(frame->GetSafeHwnd()) && frame->OnSetMenu(reinterpret_cast<HMENU>(wParam)))
        wParam = 0;
    // DefWindowProc takes the changed wParam, whereas Default would repeat the original message. A
    // zero frame menu leaves the window's menu alone, while lParam still tells the client which
    // popup lists the documents.
    return DefWindowProc(WM_MDISETMENU, wParam, lParam);
}

LRESULT CZYSPMainClientAreaWnd::OnMDIRefreshMenu(WPARAM, LPARAM)
{
    const LRESULT result = Default();
    // The window menu is found again in the menu the frame now shows.
    if (CZYSPMDIFrameWnd* frame = GetToolkitFrame())
        frame->GetWindowMenuPopup(frame->GetShownMenu());
    return result;
}
