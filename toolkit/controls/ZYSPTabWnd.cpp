#include "ZYSPTabWnd.h"

#include "toolkit/commandbars/ZYSPBaseControlBar.h"
#include "toolkit/commandbars/ZYSPVisualManager.h"
#include "toolkit/docking/ZYSPGlobalData.h"
#include "toolkit/docking/ZYSPLocalResource.h"
#include "toolkit/docking/ZYSPNames.h"
#include "toolkit/res/ToolkitResource.h"

#include "classlib/DC.h"
#include "classlib/View.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CZYSTabButton, CZYSPButton)
IMPLEMENT_DYNCREATE(CZYSPTabWnd, CZYSPBaseTabWnd)

BEGIN_MESSAGE_MAP(CZYSPTabWnd, CZYSPBaseTabWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

namespace {

constexpr int kTabTextMargin = 4;
constexpr int kTabImageMargin = 4;
constexpr int kStdImageSize = 9;
constexpr int kScrollStep = 20;
constexpr int kScrollRepeatMs = 50;

// Glyphs of the standard menu images the buttons show.
constexpr int kGlyphClose = 5;
constexpr int kGlyphLargeLeft = 21;
constexpr int kGlyphLargeRight = 20;

CZYSPBaseTabWnd* OwningTabWnd(const CWnd* button)
{
    return DYNAMIC_DOWNCAST(CZYSPBaseTabWnd, CWnd::FromHandlePermanent(::GetParent(button->GetSafeHwnd())));
}

} // namespace

// ---- CZYSTabButton ----

void CZYSTabButton::OnFillBackground(CDC* dc, const CRect& client)
{
    CZYSPVisualManager::GetInstance()->OnEraseTabsButton(dc, client, this, OwningTabWnd(this));
}

void CZYSTabButton::OnDrawBorder(CDC* dc, CRect& client, UINT state)
{
    CZYSPVisualManager::GetInstance()->OnDrawTabsButtonBorder(dc, client, this, state, OwningTabWnd(this));
}

// ---- CZYSPTabWnd ----

CZYSPTabWnd::CZYSPTabWnd()
{
    m_bAutoDestroyWindow = TRUE;
}

CZYSPTabWnd::~CZYSPTabWnd() = default;

BOOL CZYSPTabWnd::Create(Style style, const RECT& rect, CWnd* parent, UINT id, Location location, BOOL closeButton)
{
    m_bFlat = style == STYLE_FLAT || style == STYLE_FLAT_SHARED_HORZ_SCROLL;
    m_bSharedScroll = style == STYLE_FLAT_SHARED_HORZ_SCROLL;
    m_bScroll = m_bFlat || style == STYLE_3D_SCROLLED;
    m_bCloseBtn = closeButton;
    m_location = location;
    if (m_bFlat)
        m_bIsActiveTabBold = FALSE;
    LPCWSTR windowClass =
        AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW), nullptr, nullptr);
    return CWnd::Create(windowClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, parent,
                        id);
}

BOOL CZYSPTabWnd::CreateButton(CZYSTabButton& button, int glyph)
{
    if (!button.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, static_cast<UINT>(-1)))
        return FALSE;
    button.m_nFlatStyle = CZYSPButton::BUTTONSTYLE_SEMIFLAT;
    button.m_bDrawFocus = FALSE;
    button.SetStdImage(glyph);
    m_buttons.push_back(button.GetSafeHwnd());
    return TRUE;
}

int CZYSPTabWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CZYSPBaseTabWnd::OnCreate(lpcs) == -1)
        return -1;
    // The flat styles keep their own buttons and shared scroll bar: only the
    // 3-D buttons are made here.
    if (m_bScroll && !m_bFlat) {
        if (!CreateButton(m_btnScrollLeft, kGlyphLargeLeft) || !CreateButton(m_btnScrollRight, kGlyphLargeRight) ||
            !CreateButton(m_btnClose, kGlyphClose))
            return -1;
        m_btnScrollLeft.SetAutoRepeat(kScrollRepeatMs);
        m_btnScrollRight.SetAutoRepeat(kScrollRepeatMs);
        CZYSPLocalResource toolkitResources;
        CString text;
        if (text.LoadString(IDS_ZYSP_CLOSE))
            m_btnClose.SetTooltip(text);
        if (text.LoadString(IDS_ZYSP_SCROLL_LEFT))
            m_btnScrollLeft.SetTooltip(text);
        if (text.LoadString(IDS_ZYSP_SCROLL_RIGHT))
            m_btnScrollRight.SetTooltip(text);
    }
    RecalcTabsHeight();
    return 0;
}

void CZYSPTabWnd::GetTabArea(CRect& topRect, CRect& bottomRect) const
{
    topRect.SetRectEmpty();
    bottomRect.SetRectEmpty();
    (m_location == LOCATION_TOP ? topRect : bottomRect) = m_rectTabsArea;
}

BOOL CZYSPTabWnd::SetImageListHandle(HIMAGELIST images)
{
    if (m_bFlat)
        return FALSE;
    return CZYSPBaseTabWnd::SetImageListHandle(images);
}

bool CZYSPTabWnd::IsStripHidden() const
{
    const int visible = GetVisibleTabsNum();
    return (m_bHideSingleTab && visible < 2) || (m_bHideNoTabs && visible == 0);
}

int CZYSPTabWnd::GetTabsHeight() const
{
    if (!m_bSharedScroll && IsStripHidden())
        return 0;
    return m_nTabsHeight;
}

void CZYSPTabWnd::RecalcLayout()
{
    if (!m_hWnd)
        return;
    const int h = GetTabsHeight();
    const int b = GetTabBorderSize();
    const bool hidden = IsStripHidden();
    CRect client;
    GetClientRect(&client);

    m_rectTabsArea = client;
    m_rectTabsArea.DeflateRect(b, 0);

    int buttonSize = 0;
    int buttonsWidth = 0;
    if (m_bScroll) {
        buttonSize = m_bFlat ? kStdImageSize + 4 : std::min(kStdImageSize + 6, h - 4);
        const int shown = GetButtonCount() - (m_bCloseBtn ? 0 : 1);
        buttonsWidth = hidden ? 0 : buttonSize * std::max(0, shown);
    }

    if (m_location == LOCATION_TOP) {
        m_rectTabsArea.bottom = m_rectTabsArea.top + h;
    } else {
        m_rectTabsArea.top = m_rectTabsArea.bottom - h;
    }
    if (m_bScroll && !m_bFlat) {
        m_rectTabsArea.right -= buttonsWidth;
        int x = m_rectTabsArea.right;
        const int y = m_rectTabsArea.top + (m_rectTabsArea.Height() - buttonSize) / 2;
        for (HWND button : m_buttons) {
            const bool isClose = button == m_btnClose.GetSafeHwnd();
            if (hidden || (isClose && !m_bCloseBtn) || buttonSize <= 0) {
                ::SetWindowPos(button, nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
                continue;
            }
            ::SetWindowPos(button, nullptr, x, y, buttonSize, buttonSize, SWP_NOZORDER | SWP_NOACTIVATE);
            ::InvalidateRect(button, nullptr, TRUE);
            x += buttonSize;
        }
    }
    m_rectTabsArea.right -= 2 * b;
    if (m_rectTabsArea.right < m_rectTabsArea.left)
        m_rectTabsArea.right = m_rectTabsArea.left;

    m_rectWndArea = client;
    if (b > 0)
        m_rectWndArea.DeflateRect(b + 1, b + 1);
    if (m_location == LOCATION_TOP)
        m_rectWndArea.top = m_rectTabsArea.bottom + 2 * b;
    else
        m_rectWndArea.bottom = m_rectTabsArea.top - 2 * b;

    if (m_bAutoSizeWindow) {
        for (const auto& tab : m_arTabs) {
            if (tab->m_bVisible && tab->m_pWnd && tab->m_pWnd->GetSafeHwnd())
                tab->m_pWnd->SetWindowPos(nullptr, m_rectWndArea.left, m_rectWndArea.top, m_rectWndArea.Width(),
                                          m_rectWndArea.Height(), SWP_NOACTIVATE | SWP_NOZORDER);
        }
    }
    LayoutTabs();
    ClampTabsOffset();
    Invalidate();
    UpdateWindow();
}

void CZYSPTabWnd::LayoutTabs()
{
    m_nTabsTotalWidth = 0;
    const int h = GetTabsHeight();
    if (GetVisibleTabsNum() == 0 || h <= 0 || IsStripHidden()) {
        for (auto& tab : m_arTabs)
            tab->m_rect.SetRectEmpty();
        return;
    }
    CClientDC dc(this);
    HGDIOBJ oldFont = dc.SelectObject(zyspGlobalData.regularFont.GetSafeHandle());
    int x = m_rectTabsArea.left - m_nTabsHorzOffset;
    for (int i = 0; i < GetTabsNum(); ++i) {
        CZYSPTabInfo* tab = m_arTabs[static_cast<size_t>(i)].get();
        int width = 0;
        if (tab->m_bVisible) {
            const bool bold = m_bIsActiveTabBold && i == m_iActiveTab;
            if (bold)
                dc.SelectObject(zyspGlobalData.boldFont.GetSafeHandle());
            CRect text(0, 0, 0, 0);
            dc.DrawText(tab->m_strText, &text,
                        DT_CALCRECT | DT_SINGLELINE | (m_bLabelsWithoutPrefix ? DT_NOPREFIX : 0));
            if (bold)
                dc.SelectObject(zyspGlobalData.regularFont.GetSafeHandle());
            const bool hasImage = tab->m_hIcon || tab->m_iImage >= 0;
            width = text.Width() + 2 * kTabTextMargin + kTabImageMargin + (hasImage ? m_sizeImage.cx : 0);
        }
        tab->m_nFullWidth = width;
        if (!tab->m_bVisible) {
            tab->m_rect.SetRectEmpty();
            continue;
        }
        tab->m_rect = CRect(x, m_rectTabsArea.top, x + width, m_rectTabsArea.bottom - 2);
        if (m_location == LOCATION_TOP)
            tab->m_rect.OffsetRect(0, 2);
        x += width + 1;
        m_nTabsTotalWidth += width + 1;
    }
    if (m_bScroll)
        m_nTabsTotalWidth += h / 2;
    dc.SelectObject(oldFont);
}

BOOL CZYSPTabWnd::ClampTabsOffset()
{
    if (!m_bScroll) {
        m_nTabsHorzOffset = 0;
        return FALSE;
    }
    m_nTabsHorzOffsetMax = std::max(0, static_cast<int>(m_rectTabsArea.left + m_nTabsTotalWidth - m_rectTabsArea.right));
    const int clamped = std::clamp(m_nTabsHorzOffset, 0, m_nTabsHorzOffsetMax);
    if (clamped == m_nTabsHorzOffset)
        return FALSE;
    m_nTabsHorzOffset = clamped;
    LayoutTabs();
    InvalidateRect(&m_rectTabsArea);
    return TRUE;
}

BOOL CZYSPTabWnd::EnsureVisible(int index)
{
    CZYSPTabInfo* tab = TabAt(index);
    if (!tab)
        return FALSE;
    if (!m_bScroll || m_rectTabsArea.IsRectEmpty())
        return TRUE;
    if (tab->m_rect.left < m_rectTabsArea.left)
        m_nTabsHorzOffset -= m_rectTabsArea.left - tab->m_rect.left;
    else if (tab->m_rect.right > m_rectTabsArea.right && m_rectTabsArea.Width() >= tab->m_rect.Width())
        m_nTabsHorzOffset += tab->m_rect.right - m_rectTabsArea.right;
    LayoutTabs();
    ClampTabsOffset();
    return TRUE;
}

BOOL CZYSPTabWnd::SetActiveTab(int index)
{
    CZYSPTabInfo* tab = TabAt(index);
    if (!tab)
        return FALSE;
    if (index == m_iActiveTab)
        return TRUE;
    CWnd* parent = GetParent();
    if (parent && parent->SendMessage(ZYSM_ON_CHANGING_ACTIVE_TAB, static_cast<WPARAM>(index),
                                      reinterpret_cast<LPARAM>(this)) != 0)
        return TRUE;
    const bool suspend = GetTabsNum() > 1 && parent && parent->IsWindowVisible();
    if (suspend)
        parent->SendMessage(WM_SETREDRAW, FALSE);

    const int previous = m_iActiveTab;
    if (CWnd* old = GetActiveWnd(); old && m_bHideInactiveWindow && ::IsWindow(old->GetSafeHwnd()))
        old->ShowWindow(SW_HIDE);
    m_iActiveTab = index;

    CWnd* window = tab->m_pWnd;
    if (!window || !::IsWindow(window->GetSafeHwnd())) {
        if (suspend)
            parent->SendMessage(WM_SETREDRAW, TRUE);
        return FALSE;
    }
    window->ShowWindow(SW_SHOWNA);
    if (!m_bHideInactiveWindow)
        window->SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (m_bAutoSizeWindow) {
        // One pixel wider first, so that the window always hears WM_SIZE.
        window->SetWindowPos(nullptr, m_rectWndArea.left, m_rectWndArea.top, m_rectWndArea.Width() + 1,
                             m_rectWndArea.Height(), SWP_NOACTIVATE | SWP_NOZORDER);
        window->SetWindowPos(nullptr, m_rectWndArea.left, m_rectWndArea.top, m_rectWndArea.Width(),
                             m_rectWndArea.Height(), SWP_NOACTIVATE | SWP_NOZORDER);
    }
    EnsureVisible(index);
    if (m_bIsActiveTabBold)
        RecalcLayout();
    Invalidate();
    UpdateWindow();

    if (previous >= 0) {
        if (auto* view = DYNAMIC_DOWNCAST(CView, window)) {
            if (CFrameWnd* frame = view->GetParentFrame())
                frame->SetActiveView(view);
        } else if (window->GetExStyle() & WS_EX_MDICHILD) {
            // A document window is activated through its MDI client, which
            // also gives it the focus when the frame has it.
            ::SendMessageW(::GetParent(window->GetSafeHwnd()), WM_MDIACTIVATE,
                           reinterpret_cast<WPARAM>(window->GetSafeHwnd()), 0);
        } else {
            window->SetFocus();
        }
    }
    if (m_btnClose.GetSafeHwnd()) {
        HMENU systemMenu = ::GetSystemMenu(window->GetSafeHwnd(), FALSE);
        const UINT state = systemMenu ? ::GetMenuState(systemMenu, SC_CLOSE, MF_BYCOMMAND) : 0xFFFFFFFF;
        m_btnClose.EnableWindow(!(!systemMenu || state == 0xFFFFFFFF || (state & (MF_GRAYED | MF_DISABLED))));
    }
    if (suspend) {
        parent->SendMessage(WM_SETREDRAW, TRUE);
        parent->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    NotifyActiveTabChanged(static_cast<WPARAM>(m_iActiveTab), reinterpret_cast<LPARAM>(this));
    return TRUE;
}

void CZYSPTabWnd::SetHideWhenNoTabs(BOOL hide)
{
    m_bHideNoTabs = hide;
    if (m_hWnd)
        RecalcLayout();
}

void CZYSPTabWnd::SetBoldActiveTab(BOOL bold)
{
    m_bIsActiveTabBold = m_bFlat ? FALSE : bold;
    if (m_hWnd)
        RecalcLayout();
}

void CZYSPTabWnd::SetFlatFrame(BOOL flat)
{
    if (m_bFlatFrame == flat)
        return;
    m_bFlatFrame = flat;
    if (m_hWnd) {
        Invalidate();
        UpdateWindow();
    }
}

void CZYSPTabWnd::Draw3DTab(CDC* dc, int tab, BOOL active)
{
    CRect rect;
    if (!GetTabRect(tab, rect))
        return;
    CZYSPVisualManager::GetInstance()->OnDrawTab(dc, rect, tab, active, this);
}

void CZYSPTabWnd::DrawFlatTab(CDC* dc, int tab, BOOL active)
{
    Draw3DTab(dc, tab, active);
}

BOOL CZYSPTabWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const HWND from = reinterpret_cast<HWND>(lParam);
    if (from && from == m_btnClose.GetSafeHwnd()) {
        if (CWnd* active = GetActiveWnd())
            active->SendMessage(WM_CLOSE);
        return TRUE;
    }
    if (from && (from == m_btnScrollLeft.GetSafeHwnd() || from == m_btnScrollRight.GetSafeHwnd())) {
        m_nTabsHorzOffset += from == m_btnScrollLeft.GetSafeHwnd() ? -kScrollStep : kScrollStep;
        LayoutTabs();
        if (!ClampTabsOffset())
            InvalidateRect(&m_rectTabsArea);
        return TRUE;
    }
    return CZYSPBaseTabWnd::OnCommand(wParam, lParam);
}

// ---- Painting ----

BOOL CZYSPTabWnd::OnEraseBkgnd(CDC* dc)
{
    if (m_bTransparent || GetTabsNum() > 0)
        return TRUE;
    CRect client;
    GetClientRect(&client);
    dc->FillRect(&client, &zyspGlobalData.faceBrush);
    return TRUE;
}

void CZYSPTabWnd::OnPaint()
{
    CPaintDC dc(this);
    CZYSPVisualManager* look = CZYSPVisualManager::GetInstance();
    CRect client;
    GetClientRect(&client);
    const int b = GetTabBorderSize();
    if (!m_b3DFrame)
        dc.FillRect(&client, &zyspGlobalData.faceBrush);

    CRect strip = client;
    if (m_location == LOCATION_TOP)
        strip.bottom = m_rectTabsArea.bottom + b;
    else
        strip.top = m_rectTabsArea.top - b;
    if (GetTabsHeight() > 0)
        look->OnEraseTabsArea(&dc, strip, this);

    // The frame around the window area.
    CRect frame = client;
    if (m_location == LOCATION_TOP)
        frame.top = strip.bottom;
    else
        frame.bottom = strip.top;
    if (b > 0 && m_bFlatFrame) {
        dc.Draw3dRect(&frame, zyspGlobalData.buttonShadowColor, zyspGlobalData.buttonShadowColor);
        CPen edge(PS_SOLID, 1, m_location == LOCATION_TOP ? zyspGlobalData.highlight3dColor
                                                          : zyspGlobalData.buttonTextColor);
        CPen* oldPen = dc.SelectObject(&edge);
        const int y = m_location == LOCATION_TOP ? frame.top : frame.bottom - 1;
        dc.MoveTo(frame.left, y);
        dc.LineTo(frame.right, y);
        dc.SelectObject(oldPen);
    } else if (b > 0) {
        dc.Draw3dRect(&frame, zyspGlobalData.highlight3dColor, zyspGlobalData.darkShadow3dColor);
    }
    if (m_bTopEdge && m_location == LOCATION_TOP && GetTabsHeight() > 0) {
        CPen outline(PS_SOLID, 1, zyspGlobalData.buttonShadowColor);
        CPen* oldPen = dc.SelectObject(&outline);
        dc.MoveTo(strip.left, strip.bottom);
        dc.LineTo(strip.left, strip.top);
        dc.LineTo(strip.right - 1, strip.top);
        dc.LineTo(strip.right - 1, strip.bottom);
        dc.SelectObject(oldPen);
    }

    if (m_rectTabsArea.Width() <= 0 || m_rectTabsArea.Height() <= 0 || GetTabsHeight() <= 0)
        return;
    CRect clip = m_rectTabsArea;
    clip.InflateRect(1, b);
    CRgn region;
    region.CreateRectRgnIndirect(&clip);
    dc.SelectClipRgn(&region);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(zyspGlobalData.buttonTextColor);
    HGDIOBJ oldFont = dc.SelectObject(zyspGlobalData.regularFont.GetSafeHandle());
    for (int i = 0; i < GetTabsNum(); ++i) {
        if (i == m_iActiveTab || !IsTabVisible(i))
            continue;
        m_iCurTab = i;
        Draw3DTab(&dc, i, FALSE);
    }
    if (IsTabVisible(m_iActiveTab)) {
        if (m_bIsActiveTabBold)
            dc.SelectObject(zyspGlobalData.boldFont.GetSafeHandle());
        m_iCurTab = m_iActiveTab;
        Draw3DTab(&dc, m_iActiveTab, TRUE);
    }
    m_iCurTab = -1;
    dc.SelectObject(oldFont);
    ::SelectClipRgn(dc.GetSafeHdc(), nullptr);
}

void CZYSPTabWnd::OnSize(UINT type, int cx, int cy)
{
    CZYSPBaseTabWnd::OnSize(type, cx, cy);
    RecalcLayout();
}

void CZYSPTabWnd::OnSetFocus(CWnd* oldFocus)
{
    CZYSPBaseTabWnd::OnSetFocus(oldFocus);
    if (CWnd* active = GetActiveWnd())
        active->SetFocus();
}
