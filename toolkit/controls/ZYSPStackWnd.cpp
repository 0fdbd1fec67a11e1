/*
 * Runs a column of page captions with the active page's window between them. RecalcLayout is the
 * centre: it has ZYSPLayOutStack place everything for m_iActiveTab, stores the caption rectangles
 * in the tabs and the page rectangle in m_rectPage, and moves the page windows. Painting,
 * FindTargetWnd and GetTabArea read those stored rectangles, so a change of tabs shows only after
 * a new layout. SetActiveTab does this for a switch, and a stack button dragged over a caption
 * leads there too. Clicks on the scroll buttons arrive in OnCommand, which hands them to the
 * parent stack bar.
 */
#include "ZYSPStackWnd.h"

#include "ZYSPStackBarPane.h"
#include "ZYSPStackLayout.h"

#include "toolkit/commandbars/ZYSPBaseControlBar.h"
#include "toolkit/commandbars/ZYSPMenuImages.h"
#include "toolkit/commandbars/ZYSPToolbarButton.h"
#include "toolkit/commandbars/ZYSPVisualManager.h"
#include "toolkit/docking/ZYSPGlobalData.h"
#include "toolkit/docking/ZYSPPageCaptionCursor.h"
#include "toolkit/docking/ZYSPStackBar.h"

#include "classlib/DC.h"
#include "classlib/FrameWnd.h"
#include "classlib/View.h"

#include <commctrl.h>

#include <memory>

IMPLEMENT_DYNCREATE(CZYSPStackWnd, CZYSPBaseTabWnd)

BEGIN_MESSAGE_MAP(CZYSPStackWnd, CZYSPBaseTabWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_SETCURSOR()
    ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

constexpr int kGripperWidth = 11;   // a detachable caption's gripper at its right end
constexpr int kScrollRepeatMs = 100;

} // namespace

BOOL CZYSPStackWnd::Create(const RECT& rect, CWnd* parent, UINT id)
{
    if (!CWnd::Create(nullptr, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, parent, id))
        return FALSE;
    RecalcTabsHeight();
    // Captions light up under the cursor.
    m_bHighLightTabs = TRUE;
    return TRUE;
}

int CZYSPStackWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CZYSPBaseTabWnd::OnCreate(lpcs) == -1)
        return -1;
    const CRect none(0, 0, 0, 0);
    // Both buttons start with an empty rectangle and without WS_VISIBLE, so they stay out of sight
    // until other code places and shows them. A button that cannot be made fails the creation of
    // the whole window.
    for (CZYSPButton* button : {&m_btnScrollUp, &m_btnScrollDown}) {
        if (!button->Create(L"", WS_CHILD, none, this, static_cast<UINT>(-1)))
            return -1;
        button->SetAutoRepeat(kScrollRepeatMs);
    }
    // The standard strip has no glyph 24; the plain up arrow serves.
    m_btnScrollUp.SetStdImage(CZYSPMenuImages::ArrowUp);
    m_btnScrollDown.SetStdImage(CZYSPMenuImages::WideArrowDown);
    return 0;
}

BOOL CZYSPStackWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const HWND from = reinterpret_cast<HWND>(lParam);
    CZYSPButton* button = from == m_btnScrollUp.GetSafeHwnd()     ? &m_btnScrollUp
                          : from == m_btnScrollDown.GetSafeHwnd() ? &m_btnScrollDown
                                                                  : nullptr;
    // The null test on from matters: a command from a menu carries no window handle, and a button
    // that has no window yet also gives null, so the two would otherwise compare equal and the
    // menu command would be taken for a scroll.
    if (!from || !button)
        return CZYSPBaseTabWnd::OnCommand(wParam, lParam);
    if (auto* bar = DYNAMIC_DOWNCAST(CZYSPStackBar, GetParent()))
        bar->OnScroll(button == &m_btnScrollDown);
    // The button may be disabled by the time the scroll returns. A disabled window that keeps the
    // focus swallows the keyboard, so the focus moves to this window.
    if (!button->IsWindowEnabled())
        SetFocus();
    return TRUE;
}

bool CZYSPStackWnd::CaptionsShown() const
{
    return GetVisibleTabsNum() > 1 || !m_bHideSingleTab;
}

// ---- Layout ----

void CZYSPStackWnd::RecalcLayout()
{
    if (!m_hWnd)
        return;
    // A scroll button held down while the layout changes would go on owning the mouse, so its
    // capture ends before anything moves.
    for (CZYSPButton* button : {&m_btnScrollUp, &m_btnScrollDown}) {
        if (button->GetSafeHwnd() && ::GetCapture() == button->GetSafeHwnd())
            ::ReleaseCapture();
    }
    CRect client;
    GetClientRect(&client);
    const ZYSPStackLayout layout = ZYSPLayOutStack(client, m_nBorderSize, m_nTabsHeight, GetTabsNum(), m_iActiveTab,
                                                   GetVisibleTabsNum(), m_bHideSingleTab != FALSE);
    m_rectPage = layout.pageRect;
    for (int i = 0; i < GetTabsNum(); ++i) {
        CZYSPTabInfo* tab = TabAt(i);
        // Each tab gets its rectangle, hidden or not; with the captions off these are the empty
        // rectangles the layout started from, which PaintCaption and GetTabArea take as a sign to
        // skip the tab.
        tab->m_rect = layout.captions[static_cast<size_t>(i)];
        if (!tab->m_bVisible || !tab->m_pWnd || !::IsWindow(tab->m_pWnd->GetSafeHwnd()))
            continue;
        // The windows of all visible tabs get the same page rectangle, not just the active one's;
        // SetActiveTab decides which of them shows.
        tab->m_pWnd->SetWindowPos(nullptr, m_rectPage.left, m_rectPage.top, m_rectPage.Width(), m_rectPage.Height(),
                                  SWP_NOACTIVATE | SWP_NOZORDER);
    }
    if (GetVisibleTabsNum() > 0)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    else
        ShowWindow(SW_HIDE);
    for (CZYSPButton* button : {&m_btnScrollUp, &m_btnScrollDown}) {
        if (button->GetSafeHwnd())
            button->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    if (CWnd* parent = GetParent())
        parent->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CZYSPStackWnd::OnSize(UINT type, int cx, int cy)
{
    CZYSPBaseTabWnd::OnSize(type, cx, cy);
    RecalcLayout();
}

BOOL CZYSPStackWnd::IsPtInTabArea(CPoint point) const
{
    CRect top, bottom;
    GetTabArea(top, bottom);
    // GetTabArea answers in screen coordinates once the window exists, so the client point has to
    // be converted before the test.
    ClientToScreen(&point);
    return top.PtInRect(point) || bottom.PtInRect(point);
}

void CZYSPStackWnd::GetTabArea(CRect& topRect, CRect& bottomRect) const
{
    std::vector<CRect> captions;
    for (int i = 0; i < GetTabsNum(); ++i) {
        const CZYSPTabInfo* tab = TabAt(i);
        // An empty rectangle must not get into the list: as its first entry it would become the
        // top area. When nothing is left, both areas come back empty and are not converted to the
        // screen.
        if (tab->m_bVisible && !tab->m_rect.IsRectEmpty())
            captions.push_back(tab->m_rect);
    }
    ZYSPStackTabAreas(captions, topRect, bottomRect);
    if (!m_hWnd)
        return;
    if (!topRect.IsRectEmpty())
        ClientToScreen(&topRect);
    if (!bottomRect.IsRectEmpty())
        ClientToScreen(&bottomRect);
}

CWnd* CZYSPStackWnd::FindTargetWnd(CPoint point)
{
    for (int i = 0; i < GetTabsNum(); ++i) {
        const CZYSPTabInfo* tab = TabAt(i);
        if (tab->m_bVisible && tab->m_rect.PtInRect(point))
            return nullptr;
    }
    return GetParent();
}

// ---- Activation ----

BOOL CZYSPStackWnd::SetActiveTab(int index)
{
    CZYSPTabInfo* tab = TabAt(index);
    if (!tab)
        return FALSE;
    if (index == m_iActiveTab)
        return TRUE;
    const int previous = m_iActiveTab;
    CWnd* old = GetActiveWnd();
    // The new index has to be in place before RecalcLayout, which reads it to decide where the
    // captions split and the page lies. The old page's window was fetched above, while the index
    // still named it.
    m_iActiveTab = index;
    CWnd* window = tab->m_pWnd;
    if (!window || !::IsWindow(window->GetSafeHwnd()))
        return FALSE;
    if (old && old != window && ::IsWindow(old->GetSafeHwnd()))
        old->ShowWindow(SW_HIDE);
    // This also refreshes m_rectPage, which the two SetWindowPos calls below use.
    RecalcLayout();
    window->ShowWindow(SW_SHOWNA);
    window->BringWindowToTop();
    // One pixel wider first, so that the page always hears WM_SIZE.
    window->SetWindowPos(nullptr, m_rectPage.left, m_rectPage.top, m_rectPage.Width() + 1, m_rectPage.Height(),
                         SWP_NOACTIVATE | SWP_NOZORDER);
    window->SetWindowPos(nullptr, m_rectPage.left, m_rectPage.top, m_rectPage.Width(), m_rectPage.Height(),
                         SWP_NOACTIVATE | SWP_NOZORDER);
    UpdateTabbedPaneTitle();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    NotifyActiveTabChanged(static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(this));

    // The first activation, from no active tab at all, leaves the focus where it is; only a real
    // switch moves it. A view is made the frame's active view instead of getting a plain SetFocus,
    // so that the frame's commands are routed to it.
    if (previous >= 0) {
        if (auto* view = DYNAMIC_DOWNCAST(CView, window)) {
            if (CFrameWnd* frame = zyspGlobalData.GetDockSiteFrameWnd(this))
                frame->SetActiveView(view);
        } else {
            window->SetFocus();
        }
    }
    return TRUE;
}

// ---- Painting ----

BOOL CZYSPStackWnd::OnEraseBkgnd(CDC* dc)
{
    // Claiming the background as erased without drawing avoids a flash before OnPaint draws the
    // captions over it. Without tabs there is nothing to cover it, so the base erases.
    if (GetTabsNum() > 0)
        return TRUE;
    return CZYSPBaseTabWnd::OnEraseBkgnd(dc);
}

BOOL CZYSPStackWnd::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    if (hitTest == HTCLIENT && GetTabFromPoint(point) >= 0) {
        if (HCURSOR cursor = ZYSPPageCaptionCursor()) {
            ::SetCursor(cursor);
            return TRUE;
        }
    }
    return CZYSPBaseTabWnd::OnSetCursor(wnd, hitTest, message);
}

void CZYSPStackWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (m_nBorderSize > 0) {
        // Each pass draws a ring one pixel wide and steps inwards, so client ends as the area
        // inside the border. The shadow frame drawn on it next is the extra pixel in the border +
        // 1 of ZYSPLayOutStack.
        for (int i = 0; i < m_nBorderSize; ++i) {
            dc.FrameRect(&client, &zyspGlobalData.faceBrush);
            client.DeflateRect(1, 1);
        }
    }
    CBrush shadow;
    shadow.CreateSolidBrush(zyspGlobalData.buttonShadowColor);
    dc.FrameRect(&client, &shadow);
    // The layout ends the page one pixel above the first lower caption, and this line fills that
    // row: with a page bottom of 179 it covers 179 to 180, and the caption starts at 180.
    CRect line(m_rectPage.left - 1, m_rectPage.bottom, m_rectPage.right + 1, m_rectPage.bottom + 1);
    dc.FillRect(&line, &shadow);

    if (!CaptionsShown())
        return;
    HGDIOBJ oldFont = ::SelectObject(dc.GetSafeHdc(), zyspGlobalData.regularFont.GetSafeHandle());
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    for (int i = 0; i < GetTabsNum(); ++i) {
        if (TabAt(i)->m_bVisible)
            PaintCaption(&dc, i);
    }
    dc.SetBkMode(oldMode);
    ::SelectObject(dc.GetSafeHdc(), oldFont);
}

void CZYSPStackWnd::PaintCaption(CDC* dc, int index)
{
    CZYSPTabInfo* tab = TabAt(index);
    CRect rect = tab->m_rect;
    if (rect.IsRectEmpty())
        return;
    // m_iCurTab names this tab only while it is being drawn and is set back to -1 at the end, so a
    // return added in between would leave it stale.
    m_iCurTab = index;
    const BOOL pressed = index == m_iPressed;
    const BOOL highlighted = index == m_iHighlighted;
    COLORREF textColor = zyspGlobalData.buttonTextColor;
    CZYSPVisualManager* look = CZYSPVisualManager::GetInstance();
    look->OnFillStackPageButton(dc, rect, highlighted, pressed, textColor);
    look->OnDrawStackPageButtonBorder(dc, rect, highlighted, pressed);

    const CSize image = m_sizeImage;
    CImageList* images = GetImageList();
    // The image is left out when the caption cannot hold it with its margin of 4. A tab's own icon
    // wins over its index in the image list.
    if (rect.Width() >= image.cx + 4) {
        const int y = rect.top + (rect.Height() - image.cy) / 2;
        if (tab->m_hIcon) {
            ::DrawStateW(dc->GetSafeHdc(), nullptr, nullptr, reinterpret_cast<LPARAM>(tab->m_hIcon), 0,
                         rect.left + 4, y, image.cx, image.cy, DST_ICON | DSS_NORMAL);
        } else if (images && tab->m_iImage >= 0) {
            ::ImageList_Draw(images->GetSafeHandle(), tab->m_iImage, dc->GetSafeHdc(), rect.left + 4, y,
                             ILD_TRANSPARENT);
        }
    }
    CRect text = rect;
    // The text keeps clear of the image by 4 pixels on each side, whether or not one was drawn, so
    // the labels of all captions line up: an image 16 wide starts the text area 24 from the left.
    text.left += image.cx + 8;
    if (tab->m_bIsDetachable)
        text.right -= kGripperWidth;
    const COLORREF oldColor = dc->SetTextColor(textColor);
    UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
    if (m_bLabelsWithoutPrefix)
        format |= DT_NOPREFIX;
    dc->DrawText(tab->m_strText, &text, format);
    dc->SetTextColor(oldColor);

    if (tab->m_bIsDetachable) {
        CRect gripper = rect;
        gripper.DeflateRect(4, 2);
        gripper.left = gripper.right - kGripperWidth;
        // The look draws grippers for control bars, and a caption is not one, so a local bar
        // without a window is passed in its place.
        CZYSPBaseControlBar standIn;
        look->OnDrawBarGripper(dc, gripper, TRUE, &standIn);
    }
    m_iCurTab = -1;
}

// ---- Dragging buttons over the captions ----

DROPEFFECT CZYSPStackWnd::OnDragEnter(COleDataObject* data, DWORD keyState, CPoint point)
{
    return OnDragOver(data, keyState, point);
}

DROPEFFECT CZYSPStackWnd::OnDragOver(COleDataObject* data, DWORD keyState, CPoint point)
{
    // The button is rebuilt from the drag data on each call and freed on return; it serves only to
    // tell a stack button from other toolbar buttons.
    std::unique_ptr<CZYSPToolbarButton> button(CZYSPToolbarButton::CreateFromDataObject(data));
    if (!button || !button->IsKindOf(RUNTIME_CLASS(CZYSPStackButton)))
        return DROPEFFECT_NONE;
    const int tab = GetTabFromPoint(point);
    if (tab < 0)
        return DROPEFFECT_NONE;
    // Hovering opens the page, so that the user can go on and drop inside it. Repeated calls over
    // the same caption cost little, as SetActiveTab returns at once for the active tab.
    SetActiveTab(tab);
    return (keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}
