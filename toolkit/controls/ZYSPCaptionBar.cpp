/*
 * Puts a caption strip on screen and turns clicks on its text button into a command. AdjustLayout
 * is the hub: it measures the button text, message and image, hands the numbers to
 * ZYSPLayOutCaption and stores the resulting height and three rectangles. Painting and mouse hit
 * testing read those stored rectangles, so a change to content or font must pass through
 * AdjustLayout before it shows in the right place. The two border bands lie in the non-client area
 * and are painted separately from the row between them. Mouse handlers change the hot and pressed
 * flags, then invalidate the button so that OnPaint shows the new state.
 */
#include "toolkit/controls/ZYSPCaptionBar.h"

#include "toolkit/commandbars/ZYSPLookReaders.h"
#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/commandbars/ZYSPVisualManager.h"
#include "toolkit/docking/ZYSPDockManager.h"
#include "toolkit/docking/ZYSPFrameKinds.h"
#include "toolkit/docking/ZYSPGlobalData.h"
#include "toolkit/docking/ZYSPGlobalUtils.h"
#include "toolkit/docking/ZYSPMouseLeave.h"

#include "classlib/DC.h"
#include "classlib/FrameWnd.h"

IMPLEMENT_DYNCREATE(CZYSPCaptionBar, CZYSPControlBar)

namespace {

// The variable exists for its initializer, which registers the reader during static
// initialization, with no call needed from elsewhere.
const bool captionBarFactsReader = ZYSPAddLookReader<ZYSPBarReader>([](const CZYSPBaseControlBar& bar,
                                                                       ZYSPBarFacts& facts) {
    // The const_cast only satisfies the cast macro; the bar is read, not changed. Bars of another
    // class leave the facts untouched.
    if (const auto* caption = DYNAMIC_DOWNCAST(CZYSPCaptionBar, const_cast<CZYSPBaseControlBar*>(&bar))) {
        facts.kinds |= ZYSPBarCaptionBar;
        facts.captionBackColor = caption->GetBackgroundColor();
    }
});

} // namespace

BEGIN_MESSAGE_MAP(CZYSPCaptionBar, CZYSPControlBar)
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_MESSAGE(WM_SETFONT, OnSetFont)
    ON_MESSAGE(WM_GETFONT, OnGetFont)
    ON_WM_SYSCOLORCHANGE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

CZYSPCaptionBar::CZYSPCaptionBar() = default;
CZYSPCaptionBar::~CZYSPCaptionBar() = default;

BOOL CZYSPCaptionBar::Create(DWORD style, CWnd* parent, UINT id, int height)
{
    // Stored before the window is created, because creation can send WM_SIZE, whose handler runs
    // AdjustLayout and reads this height.
    m_nDefaultHeight = height;
    m_dwStyle = style & CBRS_ALL;
    const CString windowClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW),
                                                    reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    m_nID = id;
    if (!CZYSPBaseControlBar::CreateEx(0, windowClass, nullptr, style | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), parent,
                                       id))
        return FALSE;
    m_dwStyle &= CBRS_ALL;
    // A frame without a dock manager is not an error: Create still succeeds, and the bar is simply
    // not registered.
    if (CZYSPDockManager* manager = ZYSPFindFrameDockManager(parent))
        manager->AddControlBar(this, TRUE);
    return TRUE;
}

void CZYSPCaptionBar::SetButton(LPCTSTR text, UINT command, int align, BOOL clickable)
{
    // Null text becomes an empty string, which AdjustLayout treats as having no button at all.
    m_strBtnText = text ? text : L"";
    m_uiBtnID = command;
    m_iBtnAlign = align;
    m_bIsBtnClickable = clickable;
    // This recomputes the rectangles but neither repaints nor asks the frame for a new bar height;
    // RecalcLayout is the call that reaches the frame.
    AdjustLayout();
}

void CZYSPCaptionBar::SetText(LPCTSTR message, int align)
{
    m_strMessage = message ? message : L"";
    m_iMessageAlign = align;
    AdjustLayout();
}

void CZYSPCaptionBar::SetIcon(HICON icon, int align)
{
    // Only the handle is kept and OnDrawImage uses it at each paint, so the icon must outlive its
    // use here.
    m_hIcon = icon;
    m_iImageAlign = align;
    AdjustLayout();
}

CFont* CZYSPCaptionBar::BarFont()
{
    // Neither result belongs to the caller: one wraps the font given by WM_SETFONT, the other is
    // the shared global font.
    return m_hFont ? CFont::FromHandle(m_hFont) : &zyspGlobalData.regularFont;
}

// Prefers the owner and falls back to the parent. The result can be null, so callers test it
// before sending.
CWnd* CZYSPCaptionBar::CommandTarget()
{
    CWnd* owner = GetOwner();
    return owner ? owner : GetParent();
}

CSize CZYSPCaptionBar::CalcFixedLayout(BOOL, BOOL)
{
    // Refreshes the height first, so the frame gets one that matches the current text, font and
    // image.
    AdjustLayout();
    return CSize(32767, m_nBarHeight);
}

void CZYSPCaptionBar::RecalcLayout()
{
    if (!GetSafeHwnd())
        return;
    // The frame goes first because it may resize the bar; AdjustLayout then places the elements in
    // the final client area.
    if (CFrameWnd* frame = zyspGlobalData.GetDockSiteFrameWnd(this))
        frame->RecalcLayout();
    AdjustLayout();
}

void CZYSPCaptionBar::AdjustLayout()
{
    ZYSPCaptionLayoutInput in;
    in.margin = m_nMargin;
    in.spacing = m_nHorzElementOffset;
    in.bandHeight = m_nBorderSize;
    in.fixedHeight = m_nDefaultHeight;
    in.stretchImage = m_bStretchImage != FALSE;
    in.imageAlign = m_iImageAlign;
    in.buttonAlign = m_iBtnAlign;
    in.messageAlign = m_iMessageAlign;
    if (m_Bitmap.GetCount() > 0) {
        in.hasImage = true;
        in.imageSize = m_Bitmap.GetImageSize();
    } else if (m_hIcon) {
        // GetIconInfo creates new bitmaps for the caller, so both must be deleted below or each
        // layout would leak GDI objects.
        ICONINFO info = {};
        if (::GetIconInfo(m_hIcon, &info)) {
            BITMAP bitmap = {};
            ::GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
            in.hasImage = true;
            // An icon without a colour bitmap stacks its two masks in one bitmap of double height:
            // a 32 by 64 mask means a 32 by 32 icon.
            in.imageSize = CSize(bitmap.bmWidth, info.hbmColor ? bitmap.bmHeight : bitmap.bmHeight / 2);
            if (info.hbmColor)
                ::DeleteObject(info.hbmColor);
            if (info.hbmMask)
                ::DeleteObject(info.hbmMask);
        }
    }

    // With no window yet, the null handle yields a screen DC, so the setters can measure text
    // before Create. The painting font is selected so that measured and drawn widths agree.
    HDC screen = ::GetDC(m_hWnd);
    HGDIOBJ oldFont = ::SelectObject(screen, BarFont()->GetSafeHandle());
    TEXTMETRICW metrics = {};
    ::GetTextMetricsW(screen, &metrics);
    in.textHeight = metrics.tmHeight;
    if (m_hWnd)
        GetClientRect(&in.client);
    if (!m_strBtnText.IsEmpty()) {
        SIZE size = {};
        ::GetTextExtentPoint32W(screen, m_strBtnText, m_strBtnText.GetLength(), &size);
        in.hasButton = true;
        in.buttonTextWidth = size.cx;
        // Uses the same condition as OnDrawButton, so room is reserved for the arrow exactly when
        // one is drawn.
        in.buttonArrow = HasButtonCommand() != FALSE;
    }
    // With an empty client area the message is left out; OnSize repeats the layout once the window
    // has a size.
    if (!m_strMessage.IsEmpty() && !in.client.IsRectEmpty()) {
        CRect measured = in.client;
        ::DrawTextW(screen, m_strMessage, m_strMessage.GetLength(), &measured, DT_CALCRECT | DT_VCENTER);
        in.hasMessage = true;
        in.messageSize = measured.Size();
    }
    ::SelectObject(screen, oldFont);
    ::ReleaseDC(m_hWnd, screen);

    const ZYSPCaptionLayout layout = ZYSPLayOutCaption(in);
    m_nBarHeight = layout.barHeight;
    m_rectImage = layout.image;
    m_rectButton = layout.button;
    m_rectText = layout.message;
}

// ---- Non-client bands ----

void CZYSPCaptionBar::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* params)
{
    // Takes one band off the top and one off the bottom: with a border of 4, a window 30 high
    // keeps 22 for the client area.
    params->rgrc[0].top += m_nBorderSize;
    params->rgrc[0].bottom -= m_nBorderSize;
}

void CZYSPCaptionBar::OnNcPaint()
{
    CWindowDC dc(this);
    CRect window, client;
    ZYSPNonClientRects(this, window, client);
    // Keeps the band painting off the client area, which OnEraseBkgnd and OnPaint fill.
    dc.ExcludeClipRect(&client);

    CRect bottom = window;
    bottom.top = bottom.bottom - m_nBorderSize;
    OnDrawBorder(&dc, bottom);
    CRect top = window;
    top.bottom = top.top + m_nBorderSize;
    OnDrawBorder(&dc, top);
}

void CZYSPCaptionBar::OnDrawBorder(CDC* dc, CRect rect)
{
    // Pushes the left and right edges of the 3-D frame outside the window, so only its horizontal
    // lines show: a band from 0 to 200 becomes -2 to 202.
    rect.InflateRect(2, 0);
    if (m_clrBarBackground == static_cast<COLORREF>(-1))
        ::FillRect(dc->m_hDC, &rect, static_cast<HBRUSH>(zyspGlobalData.faceBrush.GetSafeHandle()));
    else
        dc->FillSolidRect(&rect, m_clrBarBackground);
    if (!m_bFlatBorder)
        dc->Draw3dRect(&rect, zyspGlobalData.highlight3dColor, zyspGlobalData.buttonShadowColor);
}

void CZYSPCaptionBar::OnDrawBackground(CDC* dc, CRect rect)
{
    CZYSPVisualManager::GetInstance()->OnFillBarBackground(dc, this, rect, rect);
}

BOOL CZYSPCaptionBar::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    OnDrawBackground(dc, client);
    // TRUE tells Windows the background is done. OnPaint relies on that and draws only the
    // elements on top.
    return TRUE;
}

// ---- Painting ----

void CZYSPCaptionBar::OnPaint()
{
    CPaintDC dc(this);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF text = m_clrBarText == static_cast<COLORREF>(-1)
                              ? CZYSPVisualManager::GetInstance()->GetCaptionBarTextColor(this)
                              : m_clrBarText;
    // OnDrawButton reads this colour back from the DC for its arrow, so it must be set before the
    // button is drawn.
    const COLORREF oldColor = dc.SetTextColor(text);
    CFont* oldFont = dc.SelectObject(BarFont());
    OnDrawButton(&dc, m_rectButton, m_strBtnText, m_bIsBtnClickable);
    OnDrawText(&dc, m_rectText, m_strMessage);
    OnDrawImage(&dc, m_rectImage);
    dc.SelectObject(oldFont);
    dc.SetTextColor(oldColor);
    dc.SetBkMode(oldMode);
}

void CZYSPCaptionBar::OnDrawButton(CDC* dc, CRect rect, const CString& text, BOOL clickable)
{
    if (rect.IsRectEmpty())
        return;
    CRect textRect = rect;
    textRect.DeflateRect(m_nHorzElementOffset, 0);
    const bool arrow = clickable && m_uiBtnID != 0;
    if (arrow)
        textRect.right -= kZYSPCaptionArrowWidth;
    CRect drawn = textRect;
    ::DrawTextW(dc->m_hDC, text, text.GetLength(), &drawn, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    // Without a command there is neither an arrow nor a hot or pressed frame; the button is plain
    // text.
    if (!arrow)
        return;

    // A small downward triangle just above the bottom margin.
    const COLORREF color = ::GetTextColor(dc->m_hDC);
    // With textRect.right 100, rect.bottom 24 and a margin of 4, the corners are (101,16),
    // (108,16) and (104,20).
    const int left = textRect.right + 1;
    const int bottom = rect.bottom - m_nMargin;
    POINT triangle[3] = {{left, bottom - 4}, {left + 7, bottom - 4}, {left + 3, bottom}};
    HBRUSH brush = ::CreateSolidBrush(color);
    HPEN pen = ::CreatePen(PS_SOLID, 1, color);
    HGDIOBJ oldBrush = ::SelectObject(dc->m_hDC, brush);
    HGDIOBJ oldPen = ::SelectObject(dc->m_hDC, pen);
    ::Polygon(dc->m_hDC, triangle, 3);
    ::SelectObject(dc->m_hDC, oldBrush);
    ::SelectObject(dc->m_hDC, oldPen);
    ::DeleteObject(brush);
    ::DeleteObject(pen);

    // Dark upper and left edges make the button look sunken while pressed; the hot state swaps the
    // colours to look raised.
    if (m_bBtnPressed || m_bBtnDown)
        dc->Draw3dRect(&rect, zyspGlobalData.darkShadow3dColor, zyspGlobalData.highlight3dColor);
    else if (m_bBtnHilite)
        dc->Draw3dRect(&rect, zyspGlobalData.highlight3dColor, zyspGlobalData.darkShadow3dColor);
}

void CZYSPCaptionBar::OnDrawText(CDC* dc, CRect rect, const CString& text)
{
    if (!rect.IsRectEmpty())
        ::DrawTextW(dc->m_hDC, text, text.GetLength(), &rect, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
}

void CZYSPCaptionBar::OnDrawImage(CDC* dc, CRect rect)
{
    if (rect.IsRectEmpty())
        return;
    if (m_hIcon)
        ::DrawIconEx(dc->m_hDC, rect.left, rect.top, m_hIcon, rect.Width(), rect.Height(), 0, nullptr, DI_NORMAL);
    else if (m_Bitmap.GetCount() > 0)
        m_Bitmap.Draw(dc, rect.left, rect.top, 0);
}

// ---- Size and font ----

void CZYSPCaptionBar::OnSize(UINT type, int cx, int cy)
{
    CZYSPControlBar::OnSize(type, cx, cy);
    AdjustLayout();
    // The whole client area is repainted, since centred and right-aligned elements move when the
    // width changes.
    Invalidate();
}

LRESULT CZYSPCaptionBar::OnSetFont(WPARAM wParam, LPARAM)
{
    // The handle is not copied, so the sender must keep the font alive. Text height may change,
    // hence the full RecalcLayout.
    m_hFont = reinterpret_cast<HFONT>(wParam);
    RecalcLayout();
    return 0;
}

LRESULT CZYSPCaptionBar::OnGetFont(WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>(m_hFont);
}

// ---- Mouse ----

void CZYSPCaptionBar::OnLButtonDown(UINT flags, CPoint point)
{
    CZYSPControlBar::OnLButtonDown(flags, point);
    if (HasButtonCommand() && m_rectButton.PtInRect(point)) {
        // Set before the command goes out: SendMessage returns only after the target has handled
        // it, so the button counts as pressed meanwhile. The command is sent here, at button-down,
        // and not on release.
        m_bBtnPressed = TRUE;
        InvalidateRect(&m_rectButton);
        if (CWnd* target = CommandTarget())
            target->SendMessage(WM_COMMAND, m_uiBtnID, 0);
    }
}

void CZYSPCaptionBar::OnLButtonUp(UINT flags, CPoint point)
{
    if (m_bBtnPressed) {
        m_bBtnPressed = FALSE;
        InvalidateRect(&m_rectButton);
    }
    CZYSPControlBar::OnLButtonUp(flags, point);
}

void CZYSPCaptionBar::OnMouseMove(UINT flags, CPoint point)
{
    CZYSPControlBar::OnMouseMove(flags, point);
    if (!HasButtonCommand())
        return;
    const BOOL over = m_rectButton.PtInRect(point);
    if (over != m_bBtnHilite) {
        m_bBtnHilite = over;
        // Evaluated only when the pointer crosses the button's edge. Dragging out releases the
        // look and dragging back with the button held restores it, without sending the command
        // again.
        m_bBtnPressed = (flags & MK_LBUTTON) && over;
        InvalidateRect(&m_rectButton);
    }
    // One leave request is enough until it fires; OnMouseLeave clears the flag so the next move
    // can ask again.
    if (!m_bTracked) {
        m_bTracked = TRUE;
        TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, m_hWnd, 0};
        EmulateTrackMouseEvent(&track);
    }
}

void CZYSPCaptionBar::OnMouseLeave()
{
    m_bTracked = FALSE;
    if (m_bBtnPressed || m_bBtnHilite) {
        m_bBtnPressed = FALSE;
        m_bBtnHilite = FALSE;
        InvalidateRect(&m_rectButton);
    }
}

void CZYSPCaptionBar::OnRButtonUp(UINT flags, CPoint point)
{
    if (CZYSPToolBar::IsCustomizeMode()) {
        Default();
        return;
    }
    // The target does not share this client area, so the point travels in screen coordinates. Each
    // is cut to 16 bits: -10 becomes 0xFFF6, which the receiver must read as signed.
    CPoint screen = point;
    ClientToScreen(&screen);
    if (CWnd* target = CommandTarget())
        target->SendMessage(ZYSTOOLBAR_POPUPMENU, reinterpret_cast<WPARAM>(m_hWnd),
                            MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
    (void)flags;
}
