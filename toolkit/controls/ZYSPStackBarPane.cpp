/*
 * Lays out, paints and scrolls one column of picture buttons on a stack bar page, and moves the
 * page between stack bars when it is dragged. AdjustLocations is the centre: it measures the
 * buttons, sets their rectangles from the scroll offset and decides which arrow shows, and DoPaint
 * then draws from those rectangles. ScrollUp and ScrollDown change m_iFirstVisibleButton and
 * m_iScrollOffset as a pair and lay out again; arrow presses, timers, resizing and button drags
 * drive them. For docking, CheckDockStateChange and OnBeforeFloat record the target and source
 * bars that DoDock reads later.
 */
#include "ZYSPStackBarPane.h"

#include "ZYSPBaseTabWnd.h"

#include "toolkit/commandbars/ZYSPDrawManager.h"
#include "toolkit/commandbars/ZYSPLookReaders.h"
#include "toolkit/commandbars/ZYSPMenuImages.h"
#include "toolkit/commandbars/ZYSPVisualManager.h"
#include "toolkit/docking/ZYSPGlobalData.h"
#include "toolkit/docking/ZYSPMiniFrameWnd.h"
#include "toolkit/docking/ZYSPStackBar.h"
#include "toolkit/res/ToolkitResource.h"

#include "classlib/DC.h"
#include "classlib/Module.h"

#include <algorithm>
#include <memory>

// The runtime class registered here is what lets RestoreOriginalState create a fresh button of the
// same type through CreateObject.
IMPLEMENT_SERIAL(CZYSPStackButton, CZYSPToolbarButton, 1)
IMPLEMENT_SERIAL(CZYSPStackBarPane, CZYSPToolBar, 1)

BEGIN_MESSAGE_MAP(CZYSPStackBarPane, CZYSPToolBar)
    ON_WM_CREATE()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_SIZE()
    ON_WM_LBUTTONUP()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CSize CZYSPStackBarPane::s_sizeMinButton(0, 0);

namespace {

constexpr UINT kScrollUpButtonId = 1;
constexpr UINT kScrollDownButtonId = 2;
constexpr int kImageTop = 5;        // the image's distance from the button's top
constexpr int kScrollButtonMargin = 5;

// A page's facts for the looks: its kind, its picture, and that it paints
// its own background.
const bool stackPageReader = ZYSPAddLookReader<ZYSPBarReader>([](const CZYSPBaseControlBar& bar,
                                                                 ZYSPBarFacts& facts) {
    // Bars of other kinds leave with their facts unchanged, and the test is what makes the
    // static_cast below valid.
    if (!bar.IsKindOf(RUNTIME_CLASS(CZYSPStackBarPane)))
        return;
    const auto& page = static_cast<const CZYSPStackBarPane&>(bar);
    facts.kinds |= ZYSPBarStackPane;
    facts.stackPaneHasPicture = page.HasBackImage() != FALSE;
    facts.fillOwnBackground = [](const CZYSPBaseControlBar& owner, CDC* dc, const CRect& rect) {
        // The fact hands out a const bar while OnEraseWorkArea is not const, hence the cast. The
        // call stays virtual, so a derived page's own background is used.
        const_cast<CZYSPStackBarPane&>(static_cast<const CZYSPStackBarPane&>(owner)).OnEraseWorkArea(dc, rect);
    };
});

const bool stackButtonReader = ZYSPAddLookReader<ZYSPButtonReader>([](const CZYSPToolbarButton& button,
                                                                      ZYSPButtonFacts& facts) {
    if (button.IsKindOf(RUNTIME_CLASS(CZYSPStackButton)))
        facts.kinds |= ZYSPButtonStack;
});

CSize ScrollButtonSize()
{
    // Leaves two pixels around the glyph on each side: a 9 by 9 glyph gives a 13 by 13 button.
    const CSize glyph = CZYSPMenuImages::GetMenuImageSize();
    return CSize(glyph.cx + 4, glyph.cy + 4);
}

} // namespace

// ---- Stack button ----

CZYSPStackButton::CZYSPStackButton(UINT id, int image, LPCWSTR text)
    : CZYSPToolbarButton(id, image, text, FALSE, TRUE)
{
    m_iImage = image;
    m_bText = TRUE;
}

BOOL CZYSPStackButton::CanBeDropped(CZYSPToolBar* toolbar)
{
    return toolbar && toolbar->IsKindOf(RUNTIME_CLASS(CZYSPStackBarPane));
}

void CZYSPStackButton::OnChangeParentWnd(CWnd* parent)
{
    CZYSPToolbarButton::OnChangeParentWnd(parent);
    // A parent that is not a stack page leaves m_pPage null, so OnDraw tests it before asking for
    // a picture or text colour.
    m_pPage = DYNAMIC_DOWNCAST(CZYSPStackBarPane, parent);
}

void CZYSPStackButton::SetImage(int image)
{
    m_iImage = image;
}

// Measures with whatever font dc has selected, so the caller selects the label font first, as
// AdjustLocations does. The label wraps within the cell less the width of three spaces. With a 98
// by 32 cell, 9 pixels for the spaces, no minimum width and a label wrapped to 26 pixels, the
// result is 89 by 32 + 26 + 10 = 68.
CSize CZYSPStackButton::OnCalculateSize(CDC* dc, const CSize& cellSize, BOOL)
{
    const int available = cellSize.cx - dc->GetTextExtent(CString(L"   ")).cx;
    int labelHeight = 0;
    if (m_bText && !m_strText.IsEmpty()) {
        CRect text(0, 0, available, 0);
        labelHeight = dc->DrawText(m_strText, &text, DT_CALCRECT | DT_WORDBREAK);
    }
    const int width = std::max(m_nMinWidth, std::min(static_cast<int>(cellSize.cx), available));
    m_bCentreLabel = cellSize.cx >= available;
    return CSize(width, cellSize.cy + labelHeight + 10);
}

// Draws the image centred near the top, the border around the image alone, and the label below it;
// without an image the border surrounds the whole button. For an 89-pixel-wide button at 0,0 with
// a 32 by 32 image and no extra size, the image lands at 28,5, the frame runs from 26,3 to 62,39
// and the label starts at 39.
void CZYSPStackButton::OnDraw(CDC* dc, const CRect& rect, CZYSPToolBarImages* images, BOOL, BOOL customizeMode,
                              BOOL highlighted, BOOL drawBorder, BOOL)
{
    m_bHorz = FALSE;
    CZYSPVisualManager* look = CZYSPVisualManager::GetInstance();
    const BOOL picture = m_pPage && m_pPage->HasBackImage();
    const CSize extra = m_bExtraSize ? look->GetButtonExtraSize() : CSize(0, 0);
    CRect outer = rect;
    if (m_bExtraSize)
        outer.DeflateRect(extra.cx / 2 + 1, extra.cy / 2 + 1);
    CRect label = rect;
    label.top += kImageTop;

    const BOOL disabled = (m_nStyle & TBBS_DISABLED) != 0;
    const BOOL pressed = (m_nStyle & TBBS_PRESSED) != 0;
    const BOOL checked = (m_nStyle & TBBS_CHECKED) != 0;
    CRect frame = outer;
    const BOOL hasImage = images && HasImage() && m_bImage;
    if (hasImage) {
        const CSize size = images->GetDrawSize();
        const CPoint at(outer.left + (outer.Width() - size.cx) / 2, outer.top + kImageTop);
        label.top = at.y + size.cy + 2;
        frame = CRect(at, size);
        frame.InflateRect(2, 2);
        if (m_bExtraSize)
            frame.InflateRect(extra.cx / 2 - 1, extra.cy / 2 - 1);
        // On a plain page the look fills the frame. Over a picture only a highlight is laid on, so
        // the tiles stay visible behind buttons that are not hot.
        if (!picture)
            FillInterior(dc, frame, highlighted);
        else if (highlighted && !customizeMode)
            CZYSPDrawManager(*dc).HighlightRect(frame, 85);
        // The image shifts by one pixel only while the button is both pressed and hot; dragging
        // off the button brings it back. The label does not move.
        const CPoint offset = pressed && highlighted && !customizeMode ? CPoint(1, 1) : CPoint(0, 0);
        images->Draw(dc, at.x + offset.x, at.y + offset.y, GetImage(), FALSE, disabled);
    } else if (picture && highlighted && !customizeMode) {
        CZYSPDrawManager(*dc).HighlightRect(outer, 85);
    }
    if (drawBorder && (highlighted || checked || pressed)) {
        // A checked button keeps the pressed border, but one that is pressed without being hot
        // drops to the highlighted border.
        const ZYSPButtonState state =
            (pressed && highlighted) || checked ? ButtonsIsPressed : ButtonsIsHighlighted;
        look->OnDrawButtonBorder(dc, this, hasImage ? frame : outer, state);
    }
    if (!m_bText || m_strText.IsEmpty())
        return;
    COLORREF color = 0;
    // The first match wins: disabled, then the page's own m_clrText unless it is -1, then the
    // window text colour over a picture, and last the look's colour. In that last case highlighted
    // comes before checked or pressed, unlike the order used for the border.
    if (disabled)
        color = picture ? ::GetSysColor(COLOR_GRAYTEXT) : look->GetToolbarButtonTextColor(this, ButtonsIsRegular);
    else if (m_pPage && m_pPage->m_clrText != static_cast<COLORREF>(-1))
        color = m_pPage->m_clrText;
    else if (picture)
        color = ::GetSysColor(COLOR_WINDOWTEXT);
    else
        color = look->GetToolbarButtonTextColor(
            this, highlighted ? ButtonsIsHighlighted : (checked || pressed ? ButtonsIsPressed : ButtonsIsRegular));
    const COLORREF oldColor = dc->SetTextColor(color);
    dc->DrawText(m_strText, &label, m_bCentreLabel ? DT_CENTER | DT_WORDBREAK : DT_WORDBREAK | DT_END_ELLIPSIS);
    dc->SetTextColor(oldColor);
}

// ---- Stack page ----

CZYSPStackBarPane::CZYSPStackBarPane()
{
    m_clrBack = zyspGlobalData.buttonShadowColor;
    // The strip is shared by the pages, so its transparent colour is set only when it differs.
    // m_clrTransparent still has its default value here; changing the member later does not reach
    // the strip.
    CZYSPToolBarImages& images = PageImages();
    if (images.GetTransparentColor() != m_clrTransparent)
        images.SetTransparentColor(m_clrTransparent);
}

CZYSPStackBarPane::~CZYSPStackBarPane() = default;

CZYSPToolBarImages& CZYSPStackBarPane::PageImages()
{
    // Built at the first call and kept until the program ends, so images added through one page
    // are there for the others.
    static CZYSPToolBarImages images;
    return images;
}

BOOL CZYSPStackBarPane::Create(CWnd* parent, DWORD style, UINT id, DWORD controlBarStyle)
{
    if (!CZYSPToolBar::Create(parent, style, id))
        return FALSE;
    SetControlBarStyle(controlBarStyle);
    return TRUE;
}

int CZYSPStackBarPane::OnCreate(LPCREATESTRUCT createStruct)
{
    if (CZYSPToolBar::OnCreate(createStruct) == -1)
        return -1;
    // A page has neither borders nor a gripper.
    m_dwStyle &= 0xFFBFF0FF;
    // Puts the page behind its sibling windows without moving, resizing or activating it.
    SetWindowPos(&wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    const CRect place(CPoint(0, 0), ScrollButtonSize());
    // The arrows are created without WS_VISIBLE and stay hidden until AdjustLocations places them.
    // Returning -1 makes the creation of the page itself fail.
    if (!m_wndScrollUp.Create(L"", WS_CHILD | BS_PUSHBUTTON, place, this, kScrollUpButtonId) ||
        !m_wndScrollDown.Create(L"", WS_CHILD | BS_PUSHBUTTON, place, this, kScrollDownButtonId))
        return -1;
    m_wndScrollUp.SetStdImage(CZYSPMenuImages::ArrowUp);
    m_wndScrollDown.SetStdImage(CZYSPMenuImages::ArrowDown);
    return 0;
}

CSize CZYSPStackBarPane::CalcFixedLayout(BOOL, BOOL)
{
    // The page asks for the size it already has, so its size comes from the window that holds it
    // and not from the number of buttons.
    CRect client;
    GetClientRect(&client);
    return client.Size();
}

// Must run after any change to the buttons, the scroll offset or the client size, since painting
// and scrolling read the rectangles set here. It does nothing before the window exists.
void CZYSPStackBarPane::AdjustLocations()
{
    if (!m_hWnd)
        return;
    m_wndScrollUp.SendMessage(WM_CANCELMODE);
    m_wndScrollDown.SendMessage(WM_CANCELMODE);
    CRect client;
    GetClientRect(&client);
    const CSize scroll = ScrollButtonSize();
    CSize cell(client.Width() - 2, s_sizeMinButton.cy);
    if (AllowButtonExtraSize())
        cell += CZYSPVisualManager::GetInstance()->GetButtonExtraSize();
    // An arrow needs its own size plus the margin in both directions: a 13-pixel arrow needs a
    // client area of at least 18 by 18, otherwise both stay hidden.
    const bool roomForScroll = client.Width() >= scroll.cx + kScrollButtonMargin &&
                               client.Height() >= scroll.cy + kScrollButtonMargin;

    if (m_iFirstVisibleButton >= 1 && roomForScroll)
        m_wndScrollUp.SetWindowPos(nullptr, client.right - scroll.cx - kScrollButtonMargin,
                                   client.top + kScrollButtonMargin, scroll.cx, scroll.cy,
                                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    else
        m_wndScrollUp.ShowWindow(SW_HIDE);

    CClientDC dc(this);
    // This is the font DoPaint selects as well; measuring with another one would wrap labels
    // differently from how they are drawn.
    HGDIOBJ oldFont = ::SelectObject(dc.GetSafeHdc(), zyspGlobalData.regularFont.GetSafeHandle());
    // Scrolled-off buttons simply get rectangles above the client area. With width 100, spacing 4,
    // offset 0 and a first button of 89 by 68, x is (99 - 89) / 2 = 5, the rectangle is 5,4 to
    // 94,72 and the next button starts at 76. An offset of 68 would put the first one at -64.
    int y = client.top + m_nButtonSpacing - m_iScrollOffset;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos;) {
        auto* button = static_cast<CZYSPToolbarButton*>(m_Buttons.GetNext(pos));
        button->m_bText = m_bTextLabels;
        if (auto* stack = DYNAMIC_DOWNCAST(CZYSPStackButton, button)) {
            // The minimum size has to be in place before OnCalculateSize, which reads m_nMinWidth.
            stack->m_nMinWidth = s_sizeMinButton.cx;
            stack->m_nMinHeight = s_sizeMinButton.cy;
        }
        CSize size = button->OnCalculateSize(&dc, cell, FALSE);
        size.cx = std::min(static_cast<int>(size.cx), static_cast<int>(client.Width() - 1));
        const int x = client.left + (client.Width() - 1 - size.cx) / 2;
        const CRect rect(x, y, x + size.cx, y + size.cy);
        if (rect != button->Rect())
            button->SetRect(rect);
        y += size.cy + m_nButtonSpacing;
    }
    ::SelectObject(dc.GetSafeHdc(), oldFont);

    // y now lies past the last button and its spacing. The flag is set from the column alone, so
    // it can be TRUE while the arrow is hidden for lack of room.
    m_bCanScrollDown = client.bottom < y;
    if (m_bCanScrollDown && roomForScroll)
        m_wndScrollDown.SetWindowPos(&wndTop, client.right - scroll.cx - kScrollButtonMargin,
                                     client.bottom - scroll.cy - kScrollButtonMargin, scroll.cx, scroll.cy,
                                     SWP_NOACTIVATE | SWP_SHOWWINDOW);
    else
        m_wndScrollDown.ShowWindow(SW_HIDE);
    m_wndScrollUp.RedrawWindow();
    m_wndScrollDown.RedrawWindow();
    // Comes last because the button rectangles are final only now.
    UpdateTooltips();
}

// Goes back by one button: the index drops by one and the offset by that button's height, then the
// page is laid out and painted at once.
void CZYSPStackBarPane::ScrollUp()
{
    if (m_iScrollOffset > 0 && m_iFirstVisibleButton > 0) {
        CZYSPToolbarButton* before = GetButton(m_iFirstVisibleButton - 1);
        if (!before) {
            KillTimer(kScrollDownTimer);
            return;
        }
        --m_iFirstVisibleButton;
        m_iScrollOffset -= before->Rect().Height();
        // Heights can change between scrolling down and up, for instance when labels wrap anew at
        // another width, so the offset is forced to 0 at the first button and no remainder is
        // left.
        if (m_iFirstVisibleButton == 0)
            m_iScrollOffset = 0;
        AdjustLocations();
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        return;
    }
    // Reached when either value is already 0. Both are cleared so that they agree, and the repeat
    // timer stops.
    m_iScrollOffset = 0;
    m_iFirstVisibleButton = 0;
    KillTimer(kScrollUpTimer);
}

void CZYSPStackBarPane::ScrollDown()
{
    // The last button can never be scrolled off: with 5 buttons the index stops at 4. Either
    // condition also ends the timer's repeat.
    if (!m_bCanScrollDown || m_iFirstVisibleButton + 1 >= GetCount()) {
        KillTimer(kScrollDownTimer);
        return;
    }
    // Fetched before the index moves on, since the offset grows by the height of the button that
    // leaves. With no spacing, the next button then sits exactly at the top.
    CZYSPToolbarButton* first = GetButton(m_iFirstVisibleButton);
    ++m_iFirstVisibleButton;
    m_iScrollOffset += first ? first->Rect().Height() : 0;
    AdjustLocations();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// Paints into a memory bitmap and copies it over in one step to avoid flicker. If the memory DC or
// bitmap cannot be created, paint stays dc and the same code draws directly.
void CZYSPStackBarPane::DoPaint(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    CDC memory;
    CBitmap bitmap;
    CDC* paint = dc;
    HGDIOBJ oldBitmap = nullptr;
    if (memory.CreateCompatibleDC(dc) && bitmap.CreateCompatibleBitmap(dc, client.Width(), client.Height())) {
        oldBitmap = ::SelectObject(memory.GetSafeHdc(), bitmap.GetSafeHandle());
        paint = &memory;
    }
    // The reader registered above offers OnEraseWorkArea to the look for this background.
    CZYSPVisualManager::GetInstance()->OnFillBarBackground(paint, this, client, client);
    if (!m_Buttons.IsEmpty()) {
        paint->SetTextColor(zyspGlobalData.buttonTextColor);
        paint->SetBkMode(TRANSPARENT);
        HGDIOBJ oldFont = ::SelectObject(paint->GetSafeHdc(), zyspGlobalData.regularFont.GetSafeHandle());
        CZYSPToolBarImages& images = PageImages();
        CZYSPDrawState state;
        // An empty strip counts as prepared, so a page without images still draws its labels. If
        // preparing a filled strip fails, no buttons are drawn, and EndDraw is not called.
        const BOOL prepared = images.GetCount() == 0 || images.PrepareDraw(state);
        if (prepared) {
            const BOOL customizing = IsCustomizeMode() && !m_bLocked;
            int index = 0;
            for (POSITION pos = m_Buttons.GetHeadPosition(); pos; ++index) {
                auto* button = static_cast<CZYSPToolbarButton*>(m_Buttons.GetNext(pos));
                CRect visible;
                // Skips buttons scrolled out of view. The loop header advances index even here,
                // which keeps it in step with the list for the hot test.
                if (!visible.IntersectRect(&button->Rect(), &client))
                    continue;
                // While a button holds the capture, only that one is hot. With 2 highlighted and 4
                // captured, just 4 is drawn hot; with a capture of -1 it is 2.
                const BOOL hot = !customizing && (index == m_iHighlighted || index == m_iButtonCapture) &&
                                 (m_iButtonCapture == -1 || m_iButtonCapture == index);
                button->OnDraw(paint, button->Rect(), images.GetCount() ? &images : nullptr, FALSE, customizing,
                               hot);
            }
            if (images.GetCount())
                images.EndDraw(state);
        }
        ::SelectObject(paint->GetSafeHdc(), oldFont);
    }
    // A non-null oldBitmap means the buffer was used. The bitmap has to be selected out before it
    // is destroyed, because GDI does not delete a bitmap still selected into a DC.
    if (oldBitmap) {
        dc->BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
        ::SelectObject(memory.GetSafeHdc(), oldBitmap);
    }
}

void CZYSPStackBarPane::OnEraseWorkArea(CDC* dc, const CRect& rect)
{
    if (!m_bHasBackImage) {
        dc->FillSolidRect(&rect, m_clrBack);
        return;
    }
    const CSize size = m_BackImage.GetImageSize();
    // The sizes are the loop steps below, so a zero would make the tiling endless.
    if (size.cx <= 0 || size.cy <= 0)
        return;
    CZYSPDrawState state;
    if (!m_BackImage.PrepareDraw(state))
        return;
    // Tiles are drawn whole and may reach past the right and bottom edges. A 64 by 64 picture in a
    // rectangle of 100 by 200 takes 2 columns of 4, eight draws.
    for (int x = rect.left; x < rect.right; x += size.cx)
        for (int y = rect.top; y < rect.bottom; y += size.cy)
            m_BackImage.Draw(dc, x, y, 0);
    m_BackImage.EndDraw(state);
}

void CZYSPStackBarPane::SetBackImage(UINT resourceId)
{
    // The id is stored even when loading fails, so asking for the same id again does nothing until
    // another id, or 0, has been set.
    if (resourceId == m_uiBackImageId)
        return;
    m_BackImage.Clear();
    m_bHasBackImage = FALSE;
    m_uiBackImageId = resourceId;
    if (resourceId) {
        // LR_LOADMAP3DCOLORS replaces certain greys with the current system colours while loading,
        // which is why OnSysColorChange loads the picture again.
        auto bitmap = static_cast<HBITMAP>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(resourceId),
                                                       IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_LOADMAP3DCOLORS));
        BITMAP info{};
        if (bitmap && ::GetObjectW(bitmap, sizeof(info), &info)) {
            // The whole bitmap is one image, so index 0 in OnEraseWorkArea is the full picture.
            m_BackImage.SetImageSize(CSize(info.bmWidth, info.bmHeight));
            m_BackImage.AddImage(bitmap);
            // At 8 bits per pixel or fewer the page keeps its plain colour, although GetBackImage
            // still returns the id.
            m_bHasBackImage = zyspGlobalData.screenBitsPerPixel > 8;
        }
        if (bitmap)
            ::DeleteObject(bitmap);
    }
    if (m_hWnd)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

void CZYSPStackBarPane::OnSysColorChange()
{
    CZYSPToolBar::OnSysColorChange();
    m_clrBack = zyspGlobalData.buttonShadowColor;
    if (m_uiBackImageId) {
        const UINT id = m_uiBackImageId;
        // Clearing the id first gets past the early return in SetBackImage for an unchanged id.
        m_uiBackImageId = 0;
        SetBackImage(id);
    } else {
        m_clrText = ::GetSysColor(COLOR_WINDOW);
    }
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

void CZYSPStackBarPane::OnSize(UINT type, int cx, int cy)
{
    CZYSPToolBar::OnSize(type, cx, cy);
    AdjustLocations();
    // A taller page scrolls back while the column leaves room at its end.
    while (m_iFirstVisibleButton > 0 && GetCount() > 0) {
        // Each ScrollUp lays out again, so the last button's rectangle is read afresh on every
        // pass. With cy 300 and several 68-pixel buttons scrolled off, a last button ending at 180
        // moves to 248 and then 316, where the loop stops.
        CZYSPToolbarButton* last = GetButton(GetCount() - 1);
        if (!last || last->Rect().bottom >= cy)
            break;
        ScrollUp();
    }
}

void CZYSPStackBarPane::OnLButtonUp(UINT flags, CPoint point)
{
    // The click can run a command that destroys the page, so the handle is kept in a local and
    // checked before the object is touched again.
    HWND window = m_hWnd;
    CZYSPToolBar::OnLButtonUp(flags, point);
    if (::IsWindow(window))
        OnMouseLeave(0, 0);
}

// Sends mouse messages to an arrow when the cursor is over it, and starts the scrolling there.
// Other messages go on to the toolbar.
BOOL CZYSPStackBarPane::PreTranslateMessage(MSG* msg)
{
    if (msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST) {
        // Stops the repeat wherever the button is released, also when the cursor has left the
        // arrow.
        if (msg->message == WM_LBUTTONUP) {
            KillTimer(kScrollUpTimer);
            KillTimer(kScrollDownTimer);
        }
        // The message's own coordinates are relative to the window it is meant for, so the screen
        // position is used and converted for each arrow.
        CPoint cursor;
        ::GetCursorPos(&cursor);
        struct ScrollTarget {
            CZYSPButton* button;
            UINT_PTR timer;
            void (CZYSPStackBarPane::*scroll)();
        };
        for (const ScrollTarget& target : {ScrollTarget{&m_wndScrollDown, kScrollDownTimer, &CZYSPStackBarPane::ScrollDown},
                                           ScrollTarget{&m_wndScrollUp, kScrollUpTimer, &CZYSPStackBarPane::ScrollUp}}) {
            CRect rect;
            target.button->GetWindowRect(&rect);
            if (!target.button->IsWindowVisible() || !rect.PtInRect(cursor))
                continue;
            CPoint local = cursor;
            target.button->ScreenToClient(&local);
            target.button->SendMessage(msg->message, msg->wParam, MAKELPARAM(local.x, local.y));
            if (msg->message == WM_LBUTTONDOWN) {
                // The timer starts before the first scroll, so that a scroll with nowhere to go
                // can kill it again. Holding the button then scrolls one button every 200
                // milliseconds.
                SetTimer(target.timer, 200, nullptr);
                (this->*target.scroll)();
            }
            // The message has been delivered to the arrow already, so normal dispatch is stopped.
            return TRUE;
        }
    }
    return CZYSPToolBar::PreTranslateMessage(msg);
}

void CZYSPStackBarPane::OnTimer(UINT_PTR id)
{
    switch (id) {
    case kScrollUpTimer:
        // A tick counts only while the arrow is held and hot. Moving off the arrow pauses the
        // scrolling without ending the timer.
        if (m_wndScrollUp.IsPressed() && m_wndScrollUp.IsHighlighted())
            ScrollUp();
        return;
    case kScrollDownTimer:
        if (m_wndScrollDown.IsPressed() && m_wndScrollDown.IsHighlighted())
            ScrollDown();
        return;
    default:
        Default();
    }
}

void CZYSPStackBarPane::RemoveAllButtons()
{
    CZYSPToolBar::RemoveAllButtons();
    // Without this reset, buttons added later would be laid out above the visible area.
    m_iScrollOffset = 0;
    m_iFirstVisibleButton = 0;
    AdjustLocations();
    if (m_hWnd)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

BOOL CZYSPStackBarPane::RestoreOriginalState()
{
    if (m_OrigButtons.IsEmpty())
        return FALSE;
    // Calls the base version directly, which skips the layout and repaint of an empty page that
    // this class's override would do.
    CZYSPToolBar::RemoveAllButtons();
    m_iScrollOffset = 0;
    m_iFirstVisibleButton = 0;
    for (POSITION pos = m_OrigButtons.GetHeadPosition(); pos;) {
        auto* original = static_cast<CZYSPToolbarButton*>(m_OrigButtons.GetNext(pos));
        // Copies are inserted and the originals stay in m_OrigButtons, so the page can be restored
        // again. Creating through the runtime class keeps each button's actual type.
        auto* copy = static_cast<CZYSPToolbarButton*>(original->GetRuntimeClass()->CreateObject());
        if (!copy)
            continue;
        copy->CopyFrom(*original);
        if (InsertButton(copy) < 0)   // the page owns what it took
            delete copy;
    }
    AdjustLocations();
    if (m_hWnd)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return TRUE;
}

// Compares the default buttons saved earlier with the present ones and resets the page when they
// differ. It returns TRUE only in that case. The stored list is only read, so its items stay with
// the caller.
BOOL CZYSPStackBarPane::MergeOriginalItems(CObList& stored)
{
    if (stored.IsEmpty())
        return FALSE;
    m_bNewResourceItems = FALSE;
    bool same = stored.GetCount() == m_OrigButtons.GetCount();
    // Pairs are compared in order up to the first mismatch, so the same buttons in another order
    // count as a change. Lists of different length are never walked.
    for (POSITION a = m_OrigButtons.GetHeadPosition(), b = stored.GetHeadPosition(); same && a && b;) {
        auto* original = static_cast<CZYSPToolbarButton*>(m_OrigButtons.GetNext(a));
        auto* kept = static_cast<CZYSPToolbarButton*>(stored.GetNext(b));
        same = original->CompareWith(*kept) != FALSE;
    }
    if (same)
        return FALSE;
    RestoreOriginalState();
    return TRUE;
}

// ---- Buttons dragged onto the page ----

CZYSPToolbarButton* CZYSPStackBarPane::CreateDroppedButton(COleDataObject* dataObject)
{
    // A button of another kind is deleted by the unique_ptr on return; an accepted one is released
    // to the caller, who then owns it.
    std::unique_ptr<CZYSPToolbarButton> button(CZYSPToolBar::CreateDroppedButton(dataObject));
    if (!button || !button->IsKindOf(RUNTIME_CLASS(CZYSPStackButton)))
        return nullptr;
    return button.release();
}

DROPEFFECT CZYSPStackBarPane::OnDragOver(COleDataObject* dataObject, DWORD keyState, CPoint point)
{
    // This button is built only to learn what is being dragged, and it is destroyed when the
    // method returns.
    std::unique_ptr<CZYSPToolbarButton> carried(CZYSPToolbarButton::CreateFromDataObject(dataObject));
    if (carried && carried->IsKindOf(RUNTIME_CLASS(CZYSPStackButton))) {
        CPoint screen = point;
        ClientToScreen(&screen);
        struct Arrow {
            CZYSPButton* button;
            void (CZYSPStackBarPane::*scroll)();
        };
        for (const Arrow& arrow : {Arrow{&m_wndScrollUp, &CZYSPStackBarPane::ScrollUp},
                                   Arrow{&m_wndScrollDown, &CZYSPStackBarPane::ScrollDown}}) {
            CRect rect;
            arrow.button->GetWindowRect(&rect);
            if (arrow.button->IsWindowVisible() && rect.PtInRect(screen)) {
                (this->*arrow.scroll)();
                // There is no timer here: each call over an arrow scrolls by one button, and
                // dropping on the arrow is refused.
                return DROPEFFECT_NONE;
            }
        }
    }
    return CZYSPToolBar::OnDragOver(dataObject, keyState, point);
}

void CZYSPStackBarPane::PrepareButtonContextMenu(CZYSPToolbarButton* button, CMenu* menu)
{
    if (menu && IsCustomizeMode()) {
        for (UINT id : {ID_ZYSP_BUTTON_IMAGE, ID_ZYSP_BUTTON_TEXT, ID_ZYSP_BUTTON_IMAGE_TEXT, ID_ZYSP_BUTTON_APPEARANCE,
                        ID_ZYSP_BUTTON_START_GROUP, ID_ZYSP_BUTTON_RESET, ID_ZYSP_BUTTON_COPY_IMAGE})
            menu->EnableMenuItem(id, MF_BYCOMMAND | MF_GRAYED);
    }
    CZYSPToolBar::PrepareButtonContextMenu(button, menu);
}

// ---- Leaving and joining stack bars ----

namespace {

// The nearest stack bar holding window: its tab window's parent, past any
// docking wrapper.
CZYSPStackBar* StackBarHolding(CWnd* window)
{
    for (CWnd* at = window ? window->GetParent() : nullptr; at; at = at->GetParent()) {
        if (auto* bar = DYNAMIC_DOWNCAST(CZYSPStackBar, at))
            return bar;
        // For a popup window GetParent returns the owner. Stopping here keeps the search for a
        // floating page from running on into the frame that owns it.
        if (at->GetStyle() & WS_POPUP)
            break;
    }
    return nullptr;
}

} // namespace

BOOL CZYSPStackBarPane::CheckDockStateChange(int sensitivity, CZYSPDockBar*& dockBar)
{
    dockBar = nullptr;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    // Replaced on every call and null away from a stack bar, so DoDock with method 1 uses the
    // latest result.
    m_pTargetBar = ControlBarFromPoint(cursor, sensitivity, true, RUNTIME_CLASS(CZYSPStackBar));
    return m_pTargetBar != nullptr;
}

BOOL CZYSPStackBarPane::OnBeforeFloat(CRect& rect, int method)
{
    if (method != 1)
        return CZYSPToolBar::OnBeforeFloat(rect, method);
    CPoint cursor;
    ::GetCursorPos(&cursor);
    CRect place;
    if (CWnd* parent = GetParent()) {
        parent->GetWindowRect(&place);
        // Both are in screen coordinates. Refusing here keeps a small drag inside the parent
        // window from tearing the page off.
        if (place.PtInRect(cursor))
            return FALSE;
    }
    // Has to be recorded while the page is still inside the stack bar, because the search follows
    // its present parents. DoDock with method 2 returns to this bar.
    m_pSourceBar = StackBarHolding(this);
    return TRUE;
}

BOOL CZYSPStackBarPane::DoDock(CZYSPDockBar*, LPCRECT, int method)
{
    CWnd* target = method == 2 ? m_pSourceBar : m_pTargetBar;
    auto* stack = DYNAMIC_DOWNCAST(CZYSPStackBar, target);
    if ((method != 1 && method != 2) || !stack || !::IsWindow(stack->GetSafeHwnd()))
        return FALSE;
    // A floating page is taken out of its mini frame before the stack bar adds it as a tab.
    if (auto* miniFrame = DYNAMIC_DOWNCAST(CZYSPMiniFrameWnd, GetParentMiniFrame(TRUE)))
        miniFrame->RemoveControlBar(this, FALSE);
    if (!stack->AddTab(this, TRUE, TRUE, TRUE))
        return FALSE;
    CZYSPBaseTabWnd* tabs = stack->GetUnderlinedWindow();
    // The page just added is the last tab, so with 3 tabs its index is 2. Without a tab window the
    // value is -1 and the labelling is skipped.
    const int last = tabs ? tabs->GetTabsNum() - 1 : -1;
    if (last >= 0) {
        CString label;
        GetWindowText(label);
        tabs->SetTabLabel(last, label);
        tabs->SetActiveTab(last);
    }
    // Cleared once used, so docking by method 1 again needs a new hit from CheckDockStateChange.
    // m_pSourceBar is kept.
    m_pTargetBar = nullptr;
    return TRUE;
}
