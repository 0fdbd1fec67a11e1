/*
 * Runs a strip of tabs along the top or bottom of a window and shows the active tab's page in the
 * rest of the client area. The style flags are settled before the window exists, and creation,
 * layout, painting and input all branch on them. Changes of size or setting lead to one layout
 * routine, which leaves the strip, page, splitter and tab rectangles in members; painting and
 * mouse handling only read those. Scrolling the strip shifts the tab rectangles by an offset that
 * is clamped after each layout. The look of the tabs is left to the visual manager.
 */
#include "ZYSPTabWnd.h"

#include "toolkit/commandbars/ZYSPBaseControlBar.h"
#include "toolkit/commandbars/ZYSPMenuImages.h"
#include "toolkit/commandbars/ZYSPToolbarButton.h"
#include "toolkit/commandbars/ZYSPVisualManager.h"
#include "toolkit/docking/ZYSPGlobalData.h"
#include "toolkit/docking/ZYSPLocalResource.h"
#include "toolkit/docking/ZYSPNames.h"
#include "toolkit/res/ToolkitResource.h"

#include "classlib/DC.h"
#include "classlib/FrameWnd.h"
#include "classlib/View.h"

#include <commctrl.h>

#include <algorithm>
#include <memory>

IMPLEMENT_DYNCREATE(CZYSTabButton, CZYSPButton)
IMPLEMENT_DYNCREATE(CZYSPTabWnd, CZYSPBaseTabWnd)

BEGIN_MESSAGE_MAP(CZYSPTabWnd, CZYSPBaseTabWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_CANCELMODE()
    ON_WM_SETCURSOR()
    ON_WM_SETFOCUS()
    ON_WM_HSCROLL()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_SETTINGCHANGE()
END_MESSAGE_MAP()

namespace {

// The text margin counts on both sides of a label, the image margin once, whether or not the tab
// has an image.
constexpr int kTabTextMargin = 4;
constexpr int kTabImageMargin = 4;
constexpr int kStdImageSize = 9;
constexpr int kScrollStep = 20;
constexpr int kScrollRepeatMs = 50;
constexpr int kSplitterWidth = 5;

CZYSPBaseTabWnd* OwningTabWnd(const CWnd* button)
{
    // FromHandlePermanent finds only a window object that already exists. FromHandle could answer
    // with a temporary plain CWnd, which would fail the downcast anyway. The result is null when
    // the parent is not a tab window.
    return DYNAMIC_DOWNCAST(CZYSPBaseTabWnd, CWnd::FromHandlePermanent(::GetParent(button->GetSafeHwnd())));
}

// A ring of two colours: topLeft along the top and left, bottomRight along
// the bottom and right.
void Ring(CDC& dc, const CRect& rect, COLORREF topLeft, COLORREF bottomRight)
{
    dc.Draw3dRect(&rect, topLeft, bottomRight);
}

void Line(CDC& dc, int x1, int y1, int x2, int y2, COLORREF colour)
{
    CPen pen(PS_SOLID, 1, colour);
    CPen* old = dc.SelectObject(&pen);
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
    // The old pen has to be back in the context before the local pen is destroyed, since GDI does
    // not delete a selected pen.
    dc.SelectObject(old);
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
    // These flags have to be set before CWnd::Create, because WM_CREATE arrives during that call
    // and OnCreate reads them to decide which buttons, brush and scroll bar to make.
    m_bFlat = style == STYLE_FLAT || style == STYLE_FLAT_SHARED_HORZ_SCROLL;
    m_bSharedScroll = style == STYLE_FLAT_SHARED_HORZ_SCROLL;
    m_bScroll = m_bFlat || style == STYLE_3D_SCROLLED;
    m_bCloseBtn = closeButton;
    m_location = location;
    if (m_bFlat)
        m_bIsActiveTabBold = FALSE;
    // CS_DBLCLKS is what makes Windows send double-clicks to OnLButtonDblClk. The class has no
    // background brush, so the background is filled in OnEraseBkgnd and OnPaint.
    LPCWSTR windowClass =
        AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW), nullptr, nullptr);
    return CWnd::Create(windowClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, parent,
                        id);
}

BOOL CZYSPTabWnd::CreateButton(CZYSTabButton& button, int glyph)
{
    // All buttons share the id -1, so OnCommand tells them apart by window handle. They start with
    // no size and stay invisible in effect until PlaceButtons gives them a place.
    if (!button.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, static_cast<UINT>(-1)))
        return FALSE;
    button.m_nFlatStyle = CZYSPButton::BUTTONSTYLE_FLAT;
    button.m_bDrawFocus = FALSE;
    button.SetStdImage(glyph);
    // The order of creation is the order from left to right in which PlaceButtons sets the buttons
    // out.
    m_buttons.push_back(button.GetSafeHwnd());
    return TRUE;
}

// Returning -1 makes the creation of the window fail. The steps at the end depend on what was made
// before, and the height of the strip has to be known before the first layout.
int CZYSPTabWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CZYSPBaseTabWnd::OnCreate(lpcs) == -1)
        return -1;
    if (m_bScroll) {
        bool made = true;
        if (m_bFlat) {
            made = CreateButton(m_btnScrollFirst, CZYSPMenuImages::ToFirst) &&
                   CreateButton(m_btnScrollLeft, CZYSPMenuImages::WideArrowLeft) &&
                   CreateButton(m_btnScrollRight, CZYSPMenuImages::WideArrowRight) &&
                   CreateButton(m_btnScrollLast, CZYSPMenuImages::ToLast);
        } else {
            made = CreateButton(m_btnScrollLeft, CZYSPMenuImages::LargeArrowLeft) &&
                   CreateButton(m_btnScrollRight, CZYSPMenuImages::LargeArrowRight);
        }
        // The close button is made for every scrolling style, even when m_bCloseBtn is off;
        // PlaceButtons then keeps it at zero size. It comes last and so stands at the right end of
        // the row.
        if (!made || !CreateButton(m_btnClose, CZYSPMenuImages::Close))
            return -1;
        // Holding an arrow repeats its command, and OnCommand moves the strip 20 pixels for each
        // one: at one command every 50 ms that is about 400 pixels a second.
        m_btnScrollLeft.SetAutoRepeat(kScrollRepeatMs);
        m_btnScrollRight.SetAutoRepeat(kScrollRepeatMs);
        if (!m_bFlat) {
            CZYSPLocalResource toolkitResources;
            CString text;
            if (text.LoadString(IDS_ZYSP_CLOSE))
                m_btnClose.SetTooltip(text);
            if (text.LoadString(IDS_ZYSP_SCROLL_LEFT))
                m_btnScrollLeft.SetTooltip(text);
            if (text.LoadString(IDS_ZYSP_SCROLL_RIGHT))
                m_btnScrollRight.SetTooltip(text);
        }
    }
    if (m_bSharedScroll &&
        !m_wndScrollWnd.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(0, 0, 0, 0), this, static_cast<UINT>(-1)))
        return -1;
    if (m_bFlat) {
        RebuildActiveTabBrush();
    }
    // OnSetCursor shows one of these cursors over the splitter, which exists only with the shared
    // scroll bar.
    if (m_bSharedScroll)
        zyspGlobalData.LoadSplitCursors();
    RecalcTabsHeight();
    return 0;
}

void CZYSPTabWnd::OnDestroy()
{
    if (m_brActiveTab.GetSafeHandle())
        m_brActiveTab.DeleteObject();
    // MakeToolTip does nothing while a tooltip window exists, so this one has to go for a later
    // window to get its own.
    if (m_ToolTip.GetSafeHwnd())
        m_ToolTip.DestroyWindow();
    // The buttons go with the window; a later Create makes them anew.
    m_buttons.clear();
    CZYSPBaseTabWnd::OnDestroy();
}

void CZYSPTabWnd::RebuildActiveTabBrush()
{
    // The old brush goes first, or its handle would be lost when the new one takes its place.
    if (m_brActiveTab.GetSafeHandle())
        m_brActiveTab.DeleteObject();
    m_brActiveTab.CreateSolidBrush(GetActiveTabColor());
}

void CZYSPTabWnd::GetTabArea(CRect& topRect, CRect& bottomRect) const
{
    // Exactly one of the two receives the strip, the other stays empty.
    topRect.SetRectEmpty();
    bottomRect.SetRectEmpty();
    (m_location == LOCATION_TOP ? topRect : bottomRect) = m_rectTabsArea;
}

BOOL CZYSPTabWnd::SetImageListHandle(HIMAGELIST images)
{
    // Flat tabs take no images; FALSE leaves the tabs as they are.
    if (m_bFlat)
        return FALSE;
    return CZYSPBaseTabWnd::SetImageListHandle(images);
}

BOOL CZYSPTabWnd::SetImageList(UINT bitmapId, int imageWidth, COLORREF maskColour)
{
    if (m_bFlat)
        return FALSE;
    return CZYSPBaseTabWnd::SetImageList(bitmapId, imageWidth, maskColour);
}

// Looks for the largest font that fits the strip, starting from the default GUI font's size.
// m_nTabsHeight must be set beforehand, as RecalcTabsHeight does.
void CZYSPTabWnd::CreateTabFonts()
{
    LOGFONTW font = {};
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
    wcscpy_s(font.lfFaceName, L"Arial");
    // Before the window exists the screen's device context serves for measuring.
    CClientDC dc(m_hWnd ? this : nullptr);
    for (;;) {
        if (m_fntTabs.GetSafeHandle())
            m_fntTabs.DeleteObject();
        m_fntTabs.CreateFontIndirect(&font);
        HGDIOBJ old = dc.SelectObject(m_fntTabs.GetSafeHandle());
        TEXTMETRICW metrics = {};
        dc.GetTextMetrics(&metrics);
        dc.SelectObject(old);
        // The text needs 2 pixels to spare. With a strip of 15 and text 14 high, 16 does not fit,
        // so a height of -11 becomes -10 and is measured again. The step always goes towards 0,
        // where the loop stops whether or not the font fits.
        if (metrics.tmHeight + 2 <= m_nTabsHeight || font.lfHeight == 0)
            break;
        font.lfHeight += font.lfHeight < 0 ? 1 : -1;
    }
    // The bold font takes over the height just found and is not measured itself.
    font.lfWeight = FW_BOLD;
    if (m_fntTabsBold.GetSafeHandle())
        m_fntTabsBold.DeleteObject();
    m_fntTabsBold.CreateFontIndirect(&font);
}

void CZYSPTabWnd::RecalcTabsHeight()
{
    if (!m_bFlat) {
        CZYSPBaseTabWnd::RecalcTabsHeight();
        return;
    }
    // The strip takes its height from the system's horizontal scroll bar, because the shared bar
    // sits inside it. With a metric of 17 the strip is 19 high, and PlaceScrollBar leaves the bar
    // 16 of them.
    m_nTabsHeight = ::GetSystemMetrics(SM_CYHSCROLL) + 2;
    CreateTabFonts();
}

bool CZYSPTabWnd::IsStripHidden() const
{
    const int visible = GetVisibleTabsNum();
    // Hiding a single tab also covers the case of no tab at all.
    return (m_bHideSingleTab && visible < 2) || (m_bHideNoTabs && visible == 0);
}

int CZYSPTabWnd::GetTabsHeight() const
{
    // With a shared scroll bar the strip keeps its height even when the tabs are hidden, because
    // the bar then fills it.
    if (!m_bSharedScroll && IsStripHidden())
        return 0;
    return m_nTabsHeight;
}

// Sets the buttons out in a row from x. A button that must not show gets zero size rather than
// being hidden, and x does not move on for it, so it leaves no hole.
void CZYSPTabWnd::PlaceButtons(int buttonSize, int x, bool hidden)
{
    const int y = m_rectTabsArea.top + (m_rectTabsArea.Height() - buttonSize) / 2;
    // An empty strip means the window is too low for it, and the buttons then get no height.
    const int height = m_rectTabsArea.IsRectEmpty() ? 0 : buttonSize;
    for (HWND button : m_buttons) {
        const bool isClose = button == m_btnClose.GetSafeHwnd();
        if (hidden || (isClose && !m_bCloseBtn) || buttonSize <= 0) {
            ::SetWindowPos(button, nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
            continue;
        }
        ::SetWindowPos(button, nullptr, x, y, buttonSize, height, SWP_NOZORDER | SWP_NOACTIVATE);
        ::InvalidateRect(button, nullptr, TRUE);
        x += buttonSize;
    }
}

// Splits the client area into strip and page, then places the pages, the scroll bar and the tabs.
// It returns at once without a window, so setters may be called early.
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
        // Flat buttons are 13 pixels square; the others are at most 15 and at least 4 lower than
        // the strip.
        buttonSize = m_bFlat ? kStdImageSize + 4 : std::min(kStdImageSize + 6, h - 4);
        // The close button is in the count even when it is not shown. With a count of 5 and no
        // close button, 4 flat buttons take 52 pixels.
        const int shown = GetButtonCount() - (m_bCloseBtn ? 0 : 1);
        buttonsWidth = hidden ? 0 : buttonSize * std::max(0, shown);
    }

    if (m_bFlat) {
        const int inset = b > 1 ? b - 1 : 0;
        if (m_location == LOCATION_TOP) {
            m_rectTabsArea.top = client.top + inset;
            m_rectTabsArea.bottom = m_rectTabsArea.top + h;
        } else {
            m_rectTabsArea.bottom = client.bottom - inset;
            m_rectTabsArea.top = m_rectTabsArea.bottom - h;
        }
        // The buttons stand to the left of flat tabs. With a border of 1 and 52 pixels of buttons,
        // the row runs from 2 to 54 and the strip begins at 54.
        m_rectTabsArea.left += buttonsWidth + 1;
        m_rectTabsArea.right -= b;
        if (client.Height() < h)
            m_rectTabsArea.SetRectEmpty();
        PlaceButtons(buttonSize, client.left + b + 1, hidden);
    } else {
        if (m_location == LOCATION_TOP)
            m_rectTabsArea.bottom = m_rectTabsArea.top + h;
        else
            m_rectTabsArea.top = m_rectTabsArea.bottom - h;
        if (m_bScroll) {
            // Here the buttons stand to the right: the strip gives up their width first, and its
            // new right edge is where the row begins.
            m_rectTabsArea.right -= buttonsWidth;
            PlaceButtons(buttonSize, m_rectTabsArea.right, hidden);
        }
        m_rectTabsArea.right -= 2 * b;
    }
    // In a very narrow window the subtractions above can cross the edges; the strip then has zero
    // width, never a negative one.
    if (m_rectTabsArea.right < m_rectTabsArea.left)
        m_rectTabsArea.right = m_rectTabsArea.left;

    m_rectWndArea = client;
    // This is taken from the full strip, before PlaceScrollBar narrows it. OnMouseMove relies on
    // that to restore the strip's right edge by adding the same metric.
    m_nScrollBarRight = m_rectTabsArea.right - ::GetSystemMetrics(SM_CXVSCROLL);
    if (b > 0)
        m_rectWndArea.DeflateRect(b + 1, b + 1);
    if (m_bFlat) {
        if (m_location == LOCATION_TOP)
            m_rectWndArea.top = m_rectTabsArea.bottom + b;
        else
            m_rectWndArea.bottom = m_rectTabsArea.top;
        if (b == 0) {
            if (m_location == LOCATION_TOP)
                m_rectWndArea.bottom -= 1;
            else
                m_rectWndArea.top += 1;
            m_rectWndArea.left += 1;
        }
    } else if (m_location == LOCATION_TOP) {
        m_rectWndArea.top = m_rectTabsArea.bottom + 2 * b;
    } else {
        m_rectWndArea.bottom = m_rectTabsArea.top - 2 * b;
    }

    // Every visible tab's page is sized, not just the active one, so that inactive pages already
    // fit when they come to the front.
    if (m_bAutoSizeWindow) {
        for (const auto& tab : m_arTabs) {
            if (tab->m_bVisible && tab->m_pWnd && tab->m_pWnd->GetSafeHwnd())
                tab->m_pWnd->SetWindowPos(nullptr, m_rectWndArea.left, m_rectWndArea.top, m_rectWndArea.Width(),
                                          m_rectWndArea.Height(), SWP_NOACTIVATE | SWP_NOZORDER);
        }
    }
    // The order matters: PlaceScrollBar takes the bar and the splitter off the strip, LayoutTabs
    // fills what remains and sums the tab widths, and ClampTabsOffset needs both results to find
    // the largest offset.
    PlaceScrollBar();
    LayoutTabs();
    ClampTabsOffset();
    Invalidate();
    UpdateWindow();
}

// Gives the shared bar one of three places: the whole strip when the tabs are hidden, no size at
// all when there is no room for two arrows, and otherwise the right part of the strip.
void CZYSPTabWnd::PlaceScrollBar()
{
    if (!m_bSharedScroll || !m_wndScrollWnd.GetSafeHwnd())
        return;
    CRect bar;
    m_rectTabSplitter.SetRectEmpty();
    if (IsStripHidden()) {
        bar = m_rectTabsArea;
        bar.bottom -= 2;
    } else if (m_nHorzScrollWidth >= 2 * ::GetSystemMetrics(SM_CXHSCROLL)) {
        bar = CRect(m_nScrollBarRight - m_nHorzScrollWidth, m_rectTabsArea.top + 1, m_nScrollBarRight,
                    m_rectTabsArea.bottom - 2);
        // With a right end of 380 and a width of 150, the bar runs from 230 to 380, the splitter
        // from 225 to 230, and the tabs end at 225. The strip is only ever narrowed here, so a
        // caller has to restore its full width first.
        m_rectTabSplitter = CRect(bar.left - kSplitterWidth, m_rectTabsArea.top + 2, bar.left, m_rectTabsArea.bottom - 2);
        m_rectTabsArea.right = m_rectTabSplitter.left;
        if (m_rectTabsArea.right < m_rectTabsArea.left)
            m_rectTabsArea.right = m_rectTabsArea.left;
    }
    m_wndScrollWnd.SetWindowPos(nullptr, bar.left, bar.top, bar.Width(), bar.Height(),
                                SWP_NOCOPYBITS | SWP_NOACTIVATE | SWP_NOZORDER);
}

// Measures the labels and sets each tab's rectangle, already shifted by the scroll offset. It must
// run again after any change of text, font, strip or offset, since drawing and hit tests use the
// stored rectangles.
void CZYSPTabWnd::LayoutTabs()
{
    m_nTabsTotalWidth = 0;
    const int h = GetTabsHeight();
    // Without a strip the tabs get empty rectangles, so none of them can be hit. Past this point
    // there is at least one visible tab, which the divisions by their number below depend on.
    if (GetVisibleTabsNum() == 0 || h <= 0 || IsStripHidden()) {
        for (auto& tab : m_arTabs)
            tab->m_rect.SetRectEmpty();
        return;
    }
    CClientDC dc(this);
    CFont* regular = m_bFlat ? &m_fntTabs : &zyspGlobalData.regularFont;
    HGDIOBJ oldFont = dc.SelectObject(regular->GetSafeHandle());
    const UINT format = DT_CALCRECT | DT_SINGLELINE | (m_bLabelsWithoutPrefix ? DT_NOPREFIX : 0);
    int x = m_rectTabsArea.left - m_nTabsHorzOffset;
    int imageWidth = 0;
    for (int i = 0; i < GetTabsNum(); ++i) {
        CZYSPTabInfo* tab = m_arTabs[static_cast<size_t>(i)].get();
        int width = 0;
        if (tab->m_bVisible) {
            // The active tab is measured in the bold font it is drawn with, so a change of active
            // tab can change the widths.
            const bool bold = m_bIsActiveTabBold && i == m_iActiveTab;
            if (bold)
                dc.SelectObject(zyspGlobalData.boldFont.GetSafeHandle());
            CRect text(0, 0, 0, 0);
            dc.DrawText(tab->m_strText, &text, format);
            if (bold)
                dc.SelectObject(regular->GetSafeHandle());
            const bool hasImage = tab->m_hIcon || tab->m_iImage >= 0;
            const int image = hasImage ? static_cast<int>(m_sizeImage.cx) : 0;
            imageWidth = std::max(imageWidth, image);
            // A label 60 wide with a 16-pixel image gives 60 + 8 + 4 + 16 = 88, and without an
            // image 72.
            width = text.Width() + 2 * kTabTextMargin + kTabImageMargin + image;
        }
        tab->m_nFullWidth = width;
        // Each tool is first given an empty rectangle, hidden tabs included. Only tabs cut short
        // below get theirs back, so a tab that fits shows no tooltip.
        if (m_ToolTip.GetSafeHwnd()) {
            CRect empty(0, 0, 0, 0);
            m_ToolTip.SetToolRect(this, static_cast<UINT_PTR>(tab->m_iTabID), &empty);
        }
        if (!tab->m_bVisible) {
            tab->m_rect.SetRectEmpty();
            continue;
        }
        tab->m_rect = CRect(x, m_rectTabsArea.top, x + width, m_rectTabsArea.bottom - 2);
        // Tabs are 2 pixels lower than the strip. At the top they move down by that much and so
        // touch the page side of the strip.
        if (m_location == LOCATION_TOP)
            tab->m_rect.OffsetRect(0, 2);
        // The next tab's position is fixed before a flat tab is widened, and that is what makes
        // the neighbours overlap.
        x += width + 1;
        m_nTabsTotalWidth += width + 1;
        if (m_bFlat)
            tab->m_rect.right += h / 2;   // flat tabs overlap their neighbour
    }
    dc.SelectObject(oldFont);

    // Scrolling tabs keep their full width however many there are. The extra half height makes
    // room for the part by which the last flat tab was widened.
    if (m_bScroll || m_nTabsTotalWidth <= m_rectTabsArea.Width()) {
        m_nTabsTotalWidth += h / 2;
        return;
    }

    // Too many tabs for the strip: they share its width.
    const int areaWidth = m_rectTabsArea.Width();
    const int visible = GetVisibleTabsNum();
    // Tabs narrower than an equal share give the rest to the wider ones. In a strip of 310 with
    // full widths 40, 100, 100 and 100 the share is 77 and 37 are spare; each of the three wider
    // tabs gets 12 more, so 89, and with 1 pixel between the tabs the last one ends at 310.
    int share = areaWidth / visible;
    int spare = 0;
    int wider = 0;
    for (const auto& tab : m_arTabs) {
        if (!tab->m_bVisible)
            continue;
        if (tab->m_nFullWidth < share)
            spare += share - tab->m_nFullWidth;
        else
            ++wider;
    }
    const bool spread = spare > 0 && wider > 0;
    if (spread)
        share += spare / wider;
    // When a share cannot hold the widest image and 4 pixels, all tabs with text get the same
    // width, whatever their labels need.
    const bool tiny = share < imageWidth + 4;
    x = m_rectTabsArea.left;
    for (auto& tab : m_arTabs) {
        if (!tab->m_bVisible)
            continue;
        int width = std::min(tab->m_nFullWidth, share);
        if (tiny)
            width = (areaWidth + 2 * GetTabBorderSize()) / visible;
        // A tab without text is sized by the widest image alone and ignores the share.
        if (tab->m_strText.IsEmpty())
            width = imageWidth + 2 * kTabTextMargin;
        tab->m_rect = CRect(x, m_rectTabsArea.top, x + width, m_rectTabsArea.bottom - 2);
        if (m_location == LOCATION_TOP)
            tab->m_rect.OffsetRect(0, 2);
        // The label no longer fits, so the tooltip may show it over this tab. MakeToolTip added
        // the tool under the same m_iTabID.
        if (!m_bFlat && m_ToolTip.GetSafeHwnd() && width < tab->m_nFullWidth)
            m_ToolTip.SetToolRect(this, static_cast<UINT_PTR>(tab->m_iTabID), &tab->m_rect);
        x += width + (spread ? 1 : 0);
    }
}

// Brings the offset back into range after the strip or the tabs have changed, and returns TRUE
// when it had to move. LayoutTabs must have run before, since the range comes from its total
// width.
BOOL CZYSPTabWnd::ClampTabsOffset()
{
    if (!m_bScroll) {
        m_nTabsHorzOffset = 0;
        return FALSE;
    }
    // With a strip from 54 to 398 and tabs 500 wide in all, the largest offset is 54 + 500 - 398 =
    // 156. Tabs that fit give 0.
    m_nTabsHorzOffsetMax = std::max(0, static_cast<int>(m_rectTabsArea.left + m_nTabsTotalWidth - m_rectTabsArea.right));
    const int clamped = std::clamp(m_nTabsHorzOffset, 0, m_nTabsHorzOffsetMax);
    if (clamped == m_nTabsHorzOffset)
        return FALSE;
    m_nTabsHorzOffset = clamped;
    // The tab rectangles contain the offset, so they have to be set again.
    LayoutTabs();
    InvalidateRect(&m_rectTabsArea);
    return TRUE;
}

// Any offset may be passed in, even a negative one. The layout before the clamp refreshes the
// total width that the range depends on.
void CZYSPTabWnd::SetTabsOffset(int offset)
{
    const int before = m_nTabsHorzOffset;
    m_nTabsHorzOffset = offset;
    LayoutTabs();
    ClampTabsOffset();
    if (m_nTabsHorzOffset != before) {
        LayoutTabs();
        CRect strip = m_rectTabsArea;
        // The strip is grown by the same amounts as the clip region in OnPaint, so that all that
        // is drawn there is also refreshed.
        strip.InflateRect(1, GetTabBorderSize());
        InvalidateRect(&strip);
    }
}

// Scrolls just far enough to show the whole tab. FALSE is returned only for a bad index; a strip
// that does not scroll counts as success.
BOOL CZYSPTabWnd::EnsureVisible(int index)
{
    CZYSPTabInfo* tab = TabAt(index);
    if (!tab)
        return FALSE;
    if (!m_bScroll || m_rectTabsArea.IsRectEmpty())
        return TRUE;
    // With the strip starting at 54, a tab at 30 and an offset of 100, the offset drops to 76. At
    // the other end the strip moves only if the tab fits in it, because otherwise its beginning
    // would be pushed out of sight.
    if (tab->m_rect.left < m_rectTabsArea.left)
        m_nTabsHorzOffset -= m_rectTabsArea.left - tab->m_rect.left;
    else if (tab->m_rect.right > m_rectTabsArea.right && m_rectTabsArea.Width() >= tab->m_rect.Width())
        m_nTabsHorzOffset += tab->m_rect.right - m_rectTabsArea.right;
    LayoutTabs();
    ClampTabsOffset();
    return TRUE;
}

void CZYSPTabWnd::EnableInPlaceEdit(BOOL enable)
{
    // In the other styles the call has no effect.
    if (m_bFlat)
        m_bIsInPlaceEdit = enable;
}

void CZYSPTabWnd::CalcEditRect(CRect& rect)
{
    // LayoutTabs makes a flat tab wider by half its height; the edit field stays that far away
    // from both ends.
    rect.DeflateRect(m_nTabsHeight / 2, 1);
}

CWnd* CZYSPTabWnd::FindTargetWnd(CPoint point)
{
    // Null means that the click belongs to the tabs; the mouse handlers send other clicks on to
    // the window returned.
    if (point.y < GetTabsHeight())
        return nullptr;
    for (int i = 0; i < GetTabsNum(); ++i) {
        CRect rect;
        if (GetTabRect(i, rect) && rect.PtInRect(point))
            return nullptr;
    }
    return GetParent();
}

void CZYSPTabWnd::HideSingleTab(BOOL hide)
{
    CZYSPBaseTabWnd::HideSingleTab(hide);
    SynchronizeScrollBar();
}

// Switches pages: asks the parent, hides the old page, shows and sizes the new one, brings its tab
// into view and then reports the change. TRUE is also returned when the tab was active already or
// the parent refused, so callers who need to know must look at m_iActiveTab.
BOOL CZYSPTabWnd::SetActiveTab(int index)
{
    CZYSPTabInfo* tab = TabAt(index);
    if (!tab)
        return FALSE;
    if (index == m_iActiveTab)
        return TRUE;
    CWnd* parent = GetParent();
    // A nonzero answer from the parent refuses the change, and nothing has been touched yet.
    if (parent && parent->SendMessage(ZYSM_ON_CHANGING_ACTIVE_TAB, static_cast<WPARAM>(index),
                                      reinterpret_cast<LPARAM>(this)) != 0)
        return TRUE;
    // WM_SETREDRAW works on the window's visible state, and switching it on again would show a
    // hidden parent, so it is used only for a visible one. Each way out below has to switch it on
    // again, or the parent stays frozen.
    const bool suspend = GetTabsNum() > 1 && parent && parent->IsWindowVisible();
    if (suspend)
        parent->SendMessage(WM_SETREDRAW, FALSE);

    const int previous = m_iActiveTab;
    // The outgoing page is fetched while m_iActiveTab still names it.
    if (CWnd* old = GetActiveWnd(); old && m_bHideInactiveWindow && ::IsWindow(old->GetSafeHwnd()))
        old->ShowWindow(SW_HIDE);
    m_iActiveTab = index;

    CWnd* window = tab->m_pWnd;
    // m_iActiveTab has already moved when a tab without a living window ends the switch here, and
    // no change is reported.
    if (!window || !::IsWindow(window->GetSafeHwnd())) {
        if (suspend)
            parent->SendMessage(WM_SETREDRAW, TRUE);
        return FALSE;
    }
    // The shared bar stands in for the page's own horizontal one.
    if (m_bSharedScroll)
        window->ShowScrollBar(SB_HORZ, FALSE);
    // The page is shown without being activated; focus and activation are settled further down.
    window->ShowWindow(SW_SHOWNA);
    // When inactive pages stay visible they lie on top of each other, so the new one has to be
    // raised.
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
    SynchronizeScrollBar();
    UpdateTabbedPaneTitle();
    // The bold label moves to another tab, which changes the tab widths.
    if (m_bIsActiveTabBold)
        RecalcLayout();
    Invalidate();
    UpdateWindow();

    // The very first activation moves no focus, so filling the window with tabs does not take it
    // from elsewhere.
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
        // The button works only if the page's system menu has a close command that is not greyed.
        // A page with no system menu, or with no such command, for which GetMenuState returns
        // 0xFFFFFFFF, disables it.
        m_btnClose.EnableWindow(!(!systemMenu || state == 0xFFFFFFFF || (state & (MF_GRAYED | MF_DISABLED))));
    }
    if (suspend) {
        parent->SendMessage(WM_SETREDRAW, TRUE);
        // Switching drawing on again repaints nothing by itself, so all that changed meanwhile is
        // drawn here in one go.
        parent->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    NotifyActiveTabChanged(static_cast<WPARAM>(m_iActiveTab), reinterpret_cast<LPARAM>(this));
    return TRUE;
}

void CZYSPTabWnd::SetHideWhenNoTabs(BOOL hide)
{
    m_bHideNoTabs = hide;
    if (m_hWnd) {
        RecalcLayout();
        SynchronizeScrollBar();
    }
}

void CZYSPTabWnd::SetBoldActiveTab(BOOL bold)
{
    // Flat tabs always keep this off, whatever the caller asks for.
    m_bIsActiveTabBold = m_bFlat ? FALSE : bold;
    if (m_hWnd) {
        RecalcLayout();
        SynchronizeScrollBar();
    }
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
    // Both kinds of tab take the same path to the manager; what differs is the font, brush and
    // text colour that OnPaint has selected.
    Draw3DTab(dc, tab, active);
}

BOOL CZYSPTabWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const HWND from = reinterpret_cast<HWND>(lParam);
    // No handle means a menu or accelerator command. Going on with null would also match the
    // buttons that a style without scrolling never makes, as their handles are null too.
    if (!from)
        return CZYSPBaseTabWnd::OnCommand(wParam, lParam);
    // The page is asked to close and may decline; the tab itself is not removed here.
    if (from == m_btnClose.GetSafeHwnd()) {
        if (CWnd* active = GetActiveWnd())
            active->SendMessage(WM_CLOSE);
        return TRUE;
    }
    if (from == m_btnScrollLeft.GetSafeHwnd()) {
        SetTabsOffset(m_nTabsHorzOffset - kScrollStep);
        return TRUE;
    }
    if (from == m_btnScrollRight.GetSafeHwnd()) {
        SetTabsOffset(m_nTabsHorzOffset + kScrollStep);
        return TRUE;
    }
    if (from == m_btnScrollFirst.GetSafeHwnd()) {
        SetTabsOffset(0);
        return TRUE;
    }
    if (from == m_btnScrollLast.GetSafeHwnd()) {
        // The largest offset is the one ClampTabsOffset found after the last layout.
        SetTabsOffset(m_nTabsHorzOffsetMax);
        return TRUE;
    }
    return CZYSPBaseTabWnd::OnCommand(wParam, lParam);
}

// ---- Painting ----

BOOL CZYSPTabWnd::OnEraseBkgnd(CDC* dc)
{
    // OnPaint covers the area when there are tabs, and erasing it beforehand would only flicker.
    if (m_bTransparent || GetTabsNum() > 0)
        return TRUE;
    CRect client;
    GetClientRect(&client);
    dc->FillRect(&client, &zyspGlobalData.faceBrush);
    return TRUE;
}

// Draws from back to front: background, strip, frame, splitter, inactive tabs and last the active
// tab. Later steps paint over earlier ones, so the order cannot be changed freely.
void CZYSPTabWnd::OnPaint()
{
    CPaintDC dc(this);
    CZYSPVisualManager* look = CZYSPVisualManager::GetInstance();
    CRect client;
    GetClientRect(&client);
    const int b = GetTabBorderSize();
    const bool top = m_location == LOCATION_TOP;
    const bool hasStrip = GetTabsHeight() > 0;
    const COLORREF face = zyspGlobalData.buttonFaceColor;
    const COLORREF shadow = zyspGlobalData.buttonShadowColor;
    const COLORREF text = zyspGlobalData.buttonTextColor;
    const COLORREF highlight = zyspGlobalData.highlight3dColor;
    const COLORREF dark = zyspGlobalData.darkShadow3dColor;
    if (!m_b3DFrame)
        dc.FillRect(&client, &zyspGlobalData.faceBrush);

    CRect strip = client;
    if (top)
        strip.bottom = m_rectTabsArea.bottom + b;
    else
        strip.top = m_rectTabsArea.top - b;
    if (hasStrip)
        look->OnEraseTabsArea(&dc, strip, this);

    // The frame around the window area.
    CRect frame = client;
    // The frame begins where the strip ends. With flat tabs it reaches one pixel into the strip.
    if (hasStrip) {
        if (top)
            frame.top = strip.bottom - (m_bFlat ? 1 : 0);
        else
            frame.bottom = strip.top + (m_bFlat ? 1 : 0);
    }
    if (b > 0 && m_bFlatFrame) {
        if (m_b3DFrame) {
            CRect band = frame;
            // One ring for each pixel of border fills the whole band with the face colour before
            // the edge lines go on top.
            for (int i = 0; i < b; ++i) {
                Ring(dc, band, face, face);
                band.DeflateRect(1, 1);
            }
        }
        if (m_bFlat)
            Line(dc, frame.left, top ? frame.top : frame.bottom - 1, frame.right, top ? frame.top : frame.bottom - 1,
                 text);
        Ring(dc, frame, hasStrip && m_b3DFrame ? shadow : face, hasStrip && m_b3DFrame ? shadow : face);
        if (top)
            Line(dc, frame.left, frame.top, frame.right, frame.top, highlight);
        else
            Line(dc, frame.left, frame.bottom - 1, frame.right, frame.bottom - 1, text);
    } else if (b > 0 && m_b3DFrame) {
        CRect ring = frame;
        Ring(dc, ring, highlight, dark);
        ring.DeflateRect(1, 1);
        Ring(dc, ring, zyspGlobalData.light3dColor, shadow);
        ring.DeflateRect(1, 1);
        // The first two pixels of the border are the shaded rings, and the face colour fills the
        // rest: a border of 4 has two of each.
        for (int i = 2; i < b; ++i) {
            Ring(dc, ring, face, face);
            ring.DeflateRect(1, 1);
        }
        if (m_bFlat)
            Line(dc, frame.left, top ? frame.top : frame.bottom - 1, frame.right, top ? frame.top : frame.bottom - 1,
                 text);
        CRect inner = frame;
        inner.DeflateRect(b > 2 ? b - 2 : 0, b > 2 ? b - 2 : 0);
        inner.DeflateRect(2, 2);
        // The colours are swapped against the outer ring, so the page looks sunken. With a border
        // of 4 this ring lies 4 pixels in, and RecalcLayout starts the page at 5, which leaves it
        // uncovered.
        Ring(dc, inner, dark, highlight);
    } else if (b == 0) {
        CRect ring = client;
        if (hasStrip) {
            if (top)
                ring.top = m_rectTabsArea.bottom - 1;
            else
                ring.bottom = m_rectTabsArea.top + 1;
        }
        dc.FrameRect(&ring, m_bFlat ? &zyspGlobalData.darkShadowBrush : &zyspGlobalData.faceBrush);
    }

    // The outline is open on the page side.
    if (m_bTopEdge && top && hasStrip) {
        CPen outline(PS_SOLID, 1, shadow);
        CPen* oldPen = dc.SelectObject(&outline);
        dc.MoveTo(strip.left, strip.bottom);
        dc.LineTo(strip.left, strip.top);
        dc.LineTo(strip.right - 1, strip.top);
        dc.LineTo(strip.right - 1, strip.bottom);
        dc.SelectObject(oldPen);
    }

    if (m_bSharedScroll && !m_rectTabSplitter.IsRectEmpty()) {
        dc.FillRect(&m_rectTabSplitter, &zyspGlobalData.faceBrush);
        CRect ring = m_rectTabSplitter;
        Ring(dc, ring, dark, shadow);
        ring.DeflateRect(1, 1);
        Ring(dc, ring, highlight, shadow);
    }

    if (m_rectTabsArea.Width() > 0 && m_rectTabsArea.Height() > 0 && hasStrip) {
        CRect clip = m_rectTabsArea;
        // The clip region keeps tabs that are scrolled partly out of the strip from being drawn
        // over the buttons or the scroll bar. It is taken off again once the tabs are done.
        clip.InflateRect(1, b);
        CRgn region;
        region.CreateRectRgnIndirect(&clip);
        dc.SelectClipRgn(&region);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(text);
        CFont* regular = m_bFlat ? &m_fntTabs : &zyspGlobalData.regularFont;
        HGDIOBJ oldFont = dc.SelectObject(regular->GetSafeHandle());
        CPen textPen(PS_SOLID, 1, text);
        HGDIOBJ oldPen = dc.SelectObject(textPen.GetSafeHandle());
        HGDIOBJ oldBrush = dc.SelectObject(zyspGlobalData.faceBrush.GetSafeHandle());
        for (int i = 0; i < GetTabsNum(); ++i) {
            // The active tab is left for last, because it has to cover the edges of the neighbours
            // it overlaps.
            if (i == m_iActiveTab || !IsTabVisible(i))
                continue;
            // m_iCurTab names the tab being drawn for as long as the drawing calls run, and is -1
            // at other times after painting.
            m_iCurTab = i;
            if (m_bFlat)
                DrawFlatTab(&dc, i, FALSE);
            else
                Draw3DTab(&dc, i, FALSE);
        }
        if (IsTabVisible(m_iActiveTab)) {
            m_iCurTab = m_iActiveTab;
            if (m_bFlat) {
                dc.SelectObject(m_brActiveTab.GetSafeHandle() ? m_brActiveTab.GetSafeHandle()
                                                              : zyspGlobalData.faceBrush.GetSafeHandle());
                dc.SelectObject(m_fntTabsBold.GetSafeHandle());
                dc.SetTextColor(GetActiveTabTextColor());
                DrawFlatTab(&dc, m_iActiveTab, TRUE);
                // The active tab joins the window area.
                CRect active;
                GetTabRect(m_iActiveTab, active);
                const int y = top ? active.bottom : active.top;
                Line(dc, active.left + 1, y, active.right, y, GetActiveTabColor());
            } else {
                if (m_bIsActiveTabBold)
                    dc.SelectObject(zyspGlobalData.boldFont.GetSafeHandle());
                Draw3DTab(&dc, m_iActiveTab, TRUE);
            }
        }
        m_iCurTab = -1;
        // The local pen must be out of the context before it is destroyed at the end of this
        // block.
        dc.SelectObject(oldBrush);
        dc.SelectObject(oldPen);
        dc.SelectObject(oldFont);
        ::SelectClipRgn(dc.GetSafeHdc(), nullptr);
    }

    // The line at the left edge shows that there are tabs scrolled out of sight on that side.
    if (m_bFlat && m_nTabsHorzOffset > 0 && hasStrip)
        Line(dc, m_rectTabsArea.left, m_rectTabsArea.top, m_rectTabsArea.left, m_rectTabsArea.bottom, shadow);
}

// ---- Size, scroll bar and splitter ----

void CZYSPTabWnd::OnSize(UINT type, int cx, int cy)
{
    CZYSPBaseTabWnd::OnSize(type, cx, cy);
    if (m_bSharedScroll) {
        const int w = cx - 2 * m_nTabBorderSize - 4 * ::GetSystemMetrics(SM_CXVSCROLL);
        const int least = 2 * ::GetSystemMetrics(SM_CXHSCROLL);
        // The bar gets half the room if that is more than two arrows, else all of it, else
        // nothing. With metrics of 17 and a border of 1, a width of 400 gives 330 and a bar of
        // 165; 120 gives 50, all for the bar; 100 gives 30 and no bar. Each resize replaces a
        // width set by dragging the splitter.
        m_nHorzScrollWidth = least < w / 2 ? w / 2 : (least < w ? w : 0);
    }
    RecalcLayout();
    SynchronizeScrollBar();
}

// Copies range, page and position from the active page to the shared bar. It has to be called
// whenever the page or its extent changes.
void CZYSPTabWnd::SynchronizeScrollBar()
{
    if (!m_bSharedScroll || !m_wndScrollWnd.GetSafeHwnd())
        return;
    CWnd* view = GetActiveWnd();
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    const bool has = view && view->GetSafeHwnd() && ::GetScrollInfo(view->GetSafeHwnd(), SB_HORZ, &info);
    // The bar is disabled when everything fits: a range of 0 to 99 with a page of 100 does, with a
    // page of 50 it does not. A page without scroll information counts as fitting.
    if (!has || info.nMin + static_cast<int>(info.nPage) >= info.nMax) {
        m_wndScrollWnd.EnableWindow(FALSE);
    } else {
        m_wndScrollWnd.EnableWindow(TRUE);
        m_wndScrollWnd.SetScrollInfo(&info);
    }
    if (view && view->GetSafeHwnd()) {
        view->ShowScrollBar(SB_HORZ, FALSE);
        // Dropping the style with a frame change gives the page back the room of its own scroll
        // bar.
        if (view->GetStyle() & WS_HSCROLL)
            view->ModifyStyle(WS_HSCROLL, 0, SWP_FRAMECHANGED);
    }
}

void CZYSPTabWnd::OnHScroll(UINT code, UINT pos, CScrollBar* scrollBar)
{
    if (!m_bSharedScroll || !scrollBar || scrollBar->GetSafeHwnd() != m_wndScrollWnd.GetSafeHwnd()) {
        CZYSPBaseTabWnd::OnHScroll(code, pos, scrollBar);
        return;
    }
    CZYSPTabInfo* tab = TabAt(m_iActiveTab);
    // The flag stops a scroll message that comes back here while the page is still handling the
    // first one.
    if (!tab || !tab->m_pWnd || m_bForwardingScroll)
        return;
    m_bForwardingScroll = TRUE;
    CWnd* view = tab->m_pWnd;
    if (tab->m_bIsListView && (code == SB_THUMBPOSITION || code == SB_THUMBTRACK)) {
        // LVM_SCROLL takes a distance, not a position: dragging to 120 from 80 sends 40.
        const int current = ::GetScrollPos(view->GetSafeHwnd(), SB_HORZ);
        view->SendMessage(LVM_SCROLL, static_cast<WPARAM>(static_cast<int>(pos) - current), 0);
    }
    view->SendMessage(WM_HSCROLL, MAKEWPARAM(code, pos), 0);
    // The position is read back from the page, which may have stopped short of the one asked for.
    m_wndScrollWnd.SetScrollPos(::GetScrollPos(view->GetSafeHwnd(), SB_HORZ));
    view->ShowScrollBar(SB_HORZ, FALSE);
    if (CWnd* parent = GetParent())
        parent->SendMessage(ZYSM_ON_HSCROLL, static_cast<WPARAM>(code), static_cast<LPARAM>(pos));
    m_bForwardingScroll = FALSE;
}

BOOL CZYSPTabWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const BOOL handled = CZYSPBaseTabWnd::OnNotify(wParam, lParam, result);
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // A changed header column can alter the width of the page's content, so the shared bar is
    // brought up to date.
    if (header && (header->code == HDN_ITEMCHANGEDW || header->code == HDN_ITEMCHANGEDA))
        SynchronizeScrollBar();
    if (header && header->code == TTN_SHOW && m_ToolTip.GetSafeHwnd() && header->hwndFrom == m_ToolTip.GetSafeHwnd())
        m_ToolTip.SetWindowPos(&wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return handled;
}

void CZYSPTabWnd::OnSysColorChange()
{
    CZYSPBaseTabWnd::OnSysColorChange();
    // Only the default colour follows the system; a colour set for the active tab stays.
    if (m_bFlat && m_clrActiveTabBk == static_cast<COLORREF>(-1)) {
        RebuildActiveTabBrush();
        Invalidate();
    }
}

void CZYSPTabWnd::OnSettingChange(UINT flags, LPCTSTR section)
{
    CZYSPBaseTabWnd::OnSettingChange(flags, section);
    if (m_bFlat) {
        // The height of a flat strip comes from a system metric that this change may have altered,
        // and the fonts are fitted to that height.
        RecalcTabsHeight();
        RecalcLayout();
        SynchronizeScrollBar();
    }
}

// ---- Input ----

void CZYSPTabWnd::OnLButtonDown(UINT flags, CPoint point)
{
    // The splitter is tested before the base class sees the click. The capture keeps the moves
    // coming when the pointer leaves the window, until OnLButtonUp releases it.
    if (m_bSharedScroll && m_rectTabSplitter.PtInRect(point)) {
        m_bTrackSplitter = TRUE;
        SetCapture();
        return;
    }
    CZYSPBaseTabWnd::OnLButtonDown(flags, point);
    // Once a tab is being dragged, the click has been used up and is not passed on.
    if (m_bTabDragging)
        return;
    if (CWnd* target = FindTargetWnd(point)) {
        // The parent expects the point in its own client coordinates.
        CPoint mapped = point;
        MapWindowPoints(target, &mapped, 1);
        target->SendMessage(WM_LBUTTONDOWN, flags, MAKELPARAM(mapped.x, mapped.y));
    }
}

void CZYSPTabWnd::OnLButtonUp(UINT flags, CPoint point)
{
    if (m_bTrackSplitter) {
        m_bTrackSplitter = FALSE;
        // The capture may have gone to another window meanwhile, and is then left alone.
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        return;
    }
    CZYSPBaseTabWnd::OnLButtonUp(flags, point);
}

void CZYSPTabWnd::OnLButtonDblClk(UINT flags, CPoint point)
{
    if (CWnd* target = FindTargetWnd(point)) {
        CPoint mapped = point;
        MapWindowPoints(target, &mapped, 1);
        target->SendMessage(WM_LBUTTONDBLCLK, flags, MAKELPARAM(mapped.x, mapped.y));
        return;
    }
    CZYSPBaseTabWnd::OnLButtonDblClk(flags, point);
}

void CZYSPTabWnd::OnMouseMove(UINT flags, CPoint point)
{
    if (!m_bTrackSplitter) {
        CZYSPBaseTabWnd::OnMouseMove(flags, point);
        return;
    }
    const int least = 2 * ::GetSystemMetrics(SM_CXHSCROLL);
    // The bar's left end follows the pointer within limits. With a right end of 380, a strip from
    // 54 and a minimum of 34, a pointer at 200 gives 180, one at 370 gives 34 and one at 20 gives
    // 321. In a strip too narrow for both limits the minimum wins.
    const int width = std::max(least, std::min(static_cast<int>(m_nScrollBarRight - m_rectTabsArea.left - kSplitterWidth),
                                               static_cast<int>(m_nScrollBarRight - point.x)));
    if (width == m_nHorzScrollWidth)
        return;
    CRect uncovered = m_rectTabSplitter;
    uncovered.left -= 20;
    m_nHorzScrollWidth = width;
    // The tab area regains the room the splitter leaves.
    m_rectTabsArea.right = m_nScrollBarRight + ::GetSystemMetrics(SM_CXVSCROLL);
    PlaceScrollBar();
    InvalidateRect(&uncovered);
    InvalidateRect(&m_rectTabSplitter);
    // The strip has a new width, so the tabs and the largest offset have to be worked out again.
    LayoutTabs();
    ClampTabsOffset();
}

void CZYSPTabWnd::OnCancelMode()
{
    CZYSPBaseTabWnd::OnCancelMode();
    // A cancelled drag gets no button release, and without this the splitter would go on following
    // the pointer.
    m_bTrackSplitter = FALSE;
}

BOOL CZYSPTabWnd::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    if (m_bSharedScroll && hitTest == HTCLIENT && zyspGlobalData.horzSplitCursor) {
        // The message carries no position, so the pointer is asked for and converted to client
        // coordinates.
        CPoint point;
        ::GetCursorPos(&point);
        ScreenToClient(&point);
        if (m_rectTabSplitter.PtInRect(point)) {
            ::SetCursor(zyspGlobalData.horzSplitCursor);
            return TRUE;
        }
    }
    return CZYSPBaseTabWnd::OnSetCursor(wnd, hitTest, message);
}

void CZYSPTabWnd::OnSetFocus(CWnd* oldFocus)
{
    CZYSPBaseTabWnd::OnSetFocus(oldFocus);
    // The tab window does not keep the focus while it has a page to give it to.
    if (CWnd* active = GetActiveWnd())
        active->SetFocus();
}

void CZYSPTabWnd::ActivateNeighbourTab(bool next)
{
    const int count = GetTabsNum();
    for (int step = 1; step < count; ++step) {
        // Adding the count before the second remainder keeps the index from going negative: from
        // tab 0 of 5, one step back is -1, which becomes 4. The steps stop short of a full round,
        // and hidden tabs are passed over.
        const int index = ((m_iActiveTab + (next ? step : -step)) % count + count) % count;
        if (IsTabVisible(index)) {
            SetActiveTab(index);
            // The index is read again because the parent may have refused the change.
            NotifyActiveTabChanged(static_cast<WPARAM>(m_iActiveTab), 0);
            return;
        }
    }
}

// Tabs cut short show their whole label in a tooltip. A tooltip is a
// top-level window, which costs the window system many times the tabs: it
// is made when the pointer first comes over the tabs, with a tool a tab.
void CZYSPTabWnd::MakeToolTip()
{
    // Only tabs that share the strip's width can be cut short, so the other styles need no
    // tooltip.
    if (m_bFlat || m_bScroll || m_ToolTip.GetSafeHwnd() || !m_hWnd || !m_ToolTip.Create(this, TTS_ALWAYSTIP))
        return;
    m_ToolTip.Activate(TRUE);
    m_ToolTip.SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    for (int i = 0; i < GetTabsNum(); ++i) {
        const CZYSPTabInfo& tab = *m_arTabs[static_cast<size_t>(i)];
        const bool cut = tab.m_bVisible && tab.m_rect.Width() < tab.m_nFullWidth;
        // A tab that fits gets a tool with an empty rectangle, so that LayoutTabs can later
        // enlarge it without adding a new one.
        const CRect rect = cut ? tab.m_rect : CRect(0, 0, 0, 0);
        m_ToolTip.AddTool(this, tab.m_strText.GetString(), &rect, static_cast<UINT_PTR>(tab.m_iTabID));
    }
}

BOOL CZYSPTabWnd::PreTranslateMessage(MSG* msg)
{
    const UINT message = msg->message;
    if (message == WM_MOUSEMOVE && !m_ToolTip.GetSafeHwnd())
        MakeToolTip();
    if (m_ToolTip.GetSafeHwnd() && ((message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
                                    (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK)))
        m_ToolTip.RelayEvent(msg);
    // Ctrl with Page Up or Page Down moves to the previous or next tab, but not while a label is
    // being edited. The key is then consumed and does not reach the page.
    if (m_iEditedTab < 0 && message == WM_KEYDOWN && (msg->wParam == VK_PRIOR || msg->wParam == VK_NEXT) &&
        (::GetKeyState(VK_CONTROL) & 0x8000) && m_iActiveTab >= 0) {
        ActivateNeighbourTab(msg->wParam == VK_NEXT);
        return TRUE;
    }
    return CZYSPBaseTabWnd::PreTranslateMessage(msg);
}

DROPEFFECT CZYSPTabWnd::OnDragEnter(COleDataObject* data, DWORD keyState, CPoint point)
{
    return OnDragOver(data, keyState, point);
}

// Dragging over a tab opens its page, so that the item can be dropped there. This runs again for
// each move, but SetActiveTab returns at once when the tab is already active.
DROPEFFECT CZYSPTabWnd::OnDragOver(COleDataObject* data, DWORD keyState, CPoint point)
{
    if (!ZYSPIsKindOfClassNamed(GetParent(), "CZYSPTabbedToolbar"))
        return DROPEFFECT_NONE;
    // The button is made only to find out whether the data holds one, and is deleted on return.
    std::unique_ptr<CZYSPToolbarButton> button(CZYSPToolbarButton::CreateFromDataObject(data));
    if (!button)
        return DROPEFFECT_NONE;
    const int tab = GetTabFromPoint(point);
    if (tab < 0)
        return DROPEFFECT_NONE;
    SetActiveTab(tab);
    return (keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}
