/*
 * Paints toolbars, menus, tabs, captions and task panels from one small table of derived colours.
 * OnUpdateSystemColors runs the chain: CurrentInputs gathers the base colours, ComputeColors turns
 * them into a table without touching the object, and ApplyColors stores the table and rebuilds the
 * solid brushes and the separator pen. The drawing methods read fact structs about the bar, button
 * or tab at hand and fill with those members, so the chain must run before painting; the
 * constructor sees to that. The two pattern brushes hold no colour and are made on first use. Menu
 * bars, flat tabs and some other cases go to CZYSPVisualManager.
 */
#include "ZYSPVisualManagerXP.h"

#include "classlib/ImageList.h"
#include "toolkit/commandbars/ZYSPColorArithmetic.h"
#include "toolkit/commandbars/ZYSPDrawManager.h"
#include "toolkit/commandbars/ZYSPMenuImages.h"
#include "toolkit/docking/ZYSPGlobalData.h"

#include <algorithm>

// Creation through the run-time class needs a constructor callable without arguments; the default
// value of the constructor's flag provides it.
IMPLEMENT_DYNCREATE(CZYSPVisualManagerXP, CZYSPVisualManager)

namespace {

constexpr UINT kButtonChecked = 0x10000;    // TBBS_CHECKED
constexpr UINT kButtonPressed = 0x20000;    // TBBS_PRESSED
constexpr UINT kButtonDisabled = 0x40000;   // TBBS_DISABLED
constexpr UINT kPaneNoBorders = 0x0100;     // SBPS_NOBORDERS
constexpr UINT kPanePopOut = 0x0200;        // SBPS_POPOUT

// A read-only view of the shared global data. Colours read through it are current at each paint,
// while those in m_colors change only when ApplyColors runs.
const CZYSPGlobalData& Colors()
{
    return zyspGlobalData;
}

// FillRect leaves out the right and bottom edges, so a rect from left to left + 1 paints a column
// exactly one pixel wide. The one-pixel strips in the menu border rely on this.
void FillWith(CDC* dc, const CRect& rect, const CBrush& brush)
{
    ::FillRect(dc->GetSafeHdc(), &rect, static_cast<HBRUSH>(brush.GetSafeHandle()));
}

// Takes a raw handle, for brushes this class does not own, such as those from GetSysColorBrush,
// which must not be deleted.
void FillWith(CDC* dc, const CRect& rect, HBRUSH brush)
{
    ::FillRect(dc->GetSafeHdc(), &rect, brush);
}

// Fills with a pattern brush whose set bits take background and clear bits text.
void FillPattern(CDC* dc, const CRect& rect, const CBrush& brush, COLORREF text, COLORREF background)
{
    // A monochrome pattern takes its colours from the DC at fill time, so one brush serves any
    // colour pair. Both colours are put back because the caller's DC is also used for text.
    const COLORREF oldText = dc->SetTextColor(text);
    const COLORREF oldBack = dc->SetBkColor(background);
    FillWith(dc, rect, brush);
    dc->SetBkColor(oldBack);
    dc->SetTextColor(oldText);
}

// Frees the old GDI brush before making the new one, so repeated colour changes do not pile up
// handles. The brush must not be selected into a DC at that moment.
void Recreate(CBrush& brush, COLORREF color)
{
    brush.DeleteObject();
    brush.CreateSolidBrush(color);
}

// Weighted mean of two colours, channel by channel, in integers that round down. With weights 1
// and 2, channels 0 and 240 give 480 / 3 = 160; with 1 and 5 they give 1200 / 6 = 200. The weights
// must not add up to zero.
COLORREF MixChannels(COLORREF a, int aWeight, COLORREF b, int bWeight)
{
    const int total = aWeight + bWeight;
    return RGB((GetRValue(a) * aWeight + GetRValue(b) * bWeight) / total,
               (GetGValue(a) * aWeight + GetGValue(b) * bWeight) / total,
               (GetBValue(a) * aWeight + GetBValue(b) * bWeight) / total);
}

// Returns -1 for any other command, which OnDrawMenuSystemButton takes as the sign to draw nothing
// at all.
int SystemMenuGlyph(UINT systemCommand)
{
    switch (systemCommand) {
    case SC_MINIMIZE: return CZYSPMenuImages::Minimize;
    case SC_CLOSE: return CZYSPMenuImages::Close;
    case SC_RESTORE: return CZYSPMenuImages::Restore;
    default: return -1;
    }
}

} // namespace

CZYSPVisualManagerXP::CZYSPVisualManagerXP(BOOL temporary) : CZYSPVisualManager(temporary)
{
    look2000 = TRUE;
    menuShadowDepth = 4;
    flatMenuLook = TRUE;
    hotImageShadow = TRUE;
    embossDisabledImages = FALSE;
    fadeInactiveImages = TRUE;
    const int metrics[10] = {4, 4, 4, 0, 0, 0, 12, 5, 4, 0};
    std::copy(std::begin(metrics), std::end(metrics), panelMetrics);
    // A virtual call made during construction reaches this class's version, not an override in a
    // derived class. It leaves the solid brushes and the pen ready before the first paint.
    OnUpdateSystemColors();
}

CZYSPVisualManagerXP::~CZYSPVisualManagerXP() = default;

// Apart from the window colour, which comes straight from the system, the inputs are copies held
// by the global data. That data must therefore be refreshed before OnUpdateSystemColors, or the
// table is built from old colours.
ZYSPFlatLookInputs CZYSPVisualManagerXP::CurrentInputs()
{
    ZYSPFlatLookInputs inputs;
    inputs.face = Colors().buttonFaceColor;
    inputs.shadow = Colors().buttonShadowColor;
    inputs.darkShadow = Colors().darkShadow3dColor;
    inputs.selection = Colors().selectionColor;
    inputs.window = GetSysColor(COLOR_WINDOW);
    inputs.bitsPerPixel = Colors().screenBitsPerPixel;
    return inputs;
}

// Depends on its argument alone, so a table can be computed and looked at without a manager or a
// DC. Both paths must set each field of the result, since a field left out would stay 0, which is
// black.
ZYSPFlatLookColors CZYSPVisualManagerXP::ComputeColors(const ZYSPFlatLookInputs& in)
{
    ZYSPFlatLookColors out;
    out.selectionBorder = in.selection;
    out.paneBorder = in.shadow;
    // Blended shades would be dithered or snapped to the palette on such displays, so each entry
    // is a copy of an input. Highlight, pressed and bar background are then all the face colour,
    // and the borders alone mark a hot item.
    if (in.bitsPerPixel <= 8) {
        out.menuBack = in.window;
        out.barBack = in.face;
        out.highlight = in.face;
        out.pressed = in.face;
        out.checked = in.window;
        out.lightFace = in.face;
        out.darkFace = in.darkShadow;
        out.separator = in.shadow;
        out.lightShadow = in.shadow;
        out.menuBorder = in.darkShadow;
        out.frame = in.shadow;
        return out;
    }
    // The highlight and checked colours below are mixed from this tinted value, not from the raw
    // window colour, so it has to be set first.
    out.menuBack = ScaleChannels(in.window, 0.976, 0.973, 0.969);
    double hue = 0, saturation = 0, lightness = 0;
    // Mind the argument order: saturation comes before lightness here, but lightness comes before
    // saturation in ConvertHLSToRGB below.
    ConvertRGBToHLS(in.face, hue, saturation, lightness);
    double lightFaceLightness = 0, lightFaceSaturation = 0;
    // Both branches move lightness halfway to white, for example 0.8 to 0.9, and differ only in
    // saturation. A nearly grey face gains 0.1 and a coloured one is doubled; at the limit of 0.1
    // both rules give 0.2, so there is no jump between them.
    if (saturation < 0.1) {
        lightFaceLightness = std::min(lightness + (1 - lightness) * 0.5, 1.0);
        // A pure grey has no meaningful hue. Adding saturation to it would bring in an arbitrary
        // tint, so zero stays zero.
        lightFaceSaturation = saturation == 0 ? 0 : std::min(saturation + 0.1, 1.0);
    } else {
        lightFaceLightness = std::min((lightness + 1) * 0.5, 1.0);
        lightFaceSaturation = std::min(2 * saturation, 1.0);
    }
    out.lightFace = ConvertHLSToRGB(hue, lightFaceLightness, lightFaceSaturation);
    // The cap matters for very light faces: a lightness of 0.98 times 1.03 is 1.0094, beyond the
    // valid range.
    out.barBack = ConvertHLSToRGB(hue, std::min(1.03 * lightness, 1.0), saturation);
    out.darkFace = ConvertHLSToRGB(hue, 0.4 * lightness, saturation);
    // One part selection to two parts menu background, against one to five for the checked colour.
    // A checked item at rest is thus closer to the menu background than a hot one.
    out.highlight = ScaleColor(MixChannels(in.selection, 1, out.menuBack, 2), 110);
    out.pressed = ScaleChannels(out.highlight, 0.87, 0.87, 0.87);
    out.checked = ScaleColor(MixChannels(in.selection, 1, out.menuBack, 5), 100);
    out.separator = ScaleChannels(in.face, 0.86, 0.86, 0.86);
    out.menuBorder = ScaleColor(in.face, 55);
    out.frame = ScaleChannels(in.shadow, 0.85, 0.85, 0.85);
    out.lightShadow = ScaleColor(in.shadow, 110);
    return out;
}

// The table and the GDI objects are replaced together because drawing code uses both: fills take
// the brushes, while frames and text read m_colors. A new table colour that is also used for fills
// needs its brush rebuilt here.
void CZYSPVisualManagerXP::ApplyColors(const ZYSPFlatLookColors& colors)
{
    m_colors = colors;
    Recreate(barBackBrush, colors.barBack);
    Recreate(menuBackBrush, colors.menuBack);
    Recreate(highlightBrush, colors.highlight);
    Recreate(pressedBrush, colors.pressed);
    Recreate(checkedBrush, colors.checked);
    Recreate(lightFaceBrush, colors.lightFace);
    Recreate(frameBrush, colors.frame);
    separatorPen.DeleteObject();
    separatorPen.CreatePen(PS_SOLID, 1, colors.separator);
}

void CZYSPVisualManagerXP::OnUpdateSystemColors()
{
    ApplyColors(ComputeColors(CurrentInputs()));
}

// Makes both brushes even if just one is missing. They are independent of the colour table, so
// ApplyColors leaves them alone; FillPattern supplies the colours.
void CZYSPVisualManagerXP::CreatePatternBrushes()
{
    // CreateBitmap expects scan lines aligned to 16 bits, so each 8-pixel row takes a WORD and
    // only its low byte is used.
    WORD horizontal[8], vertical[8];
    for (int row = 0; row < 8; ++row) {
        // Whole rows alternate between set and clear, which gives horizontal lines. The other
        // pattern repeats 0xAA, binary 10101010, in each row, so its columns alternate instead.
        horizontal[row] = row % 2 == 0 ? 0xFF : 0x00;
        vertical[row] = 0xAA;
    }
    CBitmap horizontalBits, verticalBits;
    horizontalBits.CreateBitmap(8, 8, 1, 1, horizontal);
    verticalBits.CreateBitmap(8, 8, 1, 1, vertical);
    horzLinesBrush.DeleteObject();
    vertLinesBrush.DeleteObject();
    // The brush keeps its own copy of the pattern, so the local bitmaps may go away when the
    // method returns.
    horzLinesBrush.CreatePatternBrush(&horizontalBits);
    vertLinesBrush.CreatePatternBrush(&verticalBits);
}

int CZYSPVisualManagerXP::MenuImageWidth() const
{
    return CZYSPMenuImages::GetMenuImageSize().cx;
}

// Black is chosen only when all three channels are above 128. A highlight of (200, 210, 230) gives
// black text, while (120, 210, 230) gives white because of its red channel.
COLORREF CZYSPVisualManagerXP::TextOnHighlight() const
{
    const COLORREF h = m_colors.highlight;
    return GetRValue(h) <= 128 || GetGValue(h) <= 128 || GetBValue(h) <= 128 ? RGB(255, 255, 255) : RGB(0, 0, 0);
}

void CZYSPVisualManagerXP::ExtendTowardSide(ZYSPPopupSide side, CRect& rect)
{
    switch (side) {
    case ZYSPPopupSide::Below: rect.bottom += 4; break;
    case ZYSPPopupSide::Above: rect.top -= 4; break;
    case ZYSPPopupSide::Right: rect.right += 4; break;
    case ZYSPPopupSide::Left: rect.left -= 4; break;
    case ZYSPPopupSide::None: break;
    }
}

// Leaves the rect unchanged when the button has no open popup.
void CZYSPVisualManagerXP::ExtendRectTowardPopup(CZYSPToolbarButton* button, CRect& rect)
{
    const ZYSPButtonFacts facts = ZYSPReadButton(button);
    if (facts.popupOpen)
        ExtendTowardSide(facts.popupSide, rect);
}

// An item inside a popup menu keeps its full rect unless pressed; other buttons lose a pixel at
// right and bottom. OnFillButtonInterior and OnDrawButtonBorder both go through here with the same
// state, which keeps fill and frame aligned.
CRect CZYSPVisualManagerXP::ButtonRect(const ZYSPButtonFacts& facts, CRect rect, ZYSPButtonState state)
{
    const bool inPopup = (facts.kinds & ZYSPButtonMenuButton) && facts.inPopupMenuBar;
    if (!inPopup || state == ButtonsIsPressed) {
        rect.right--;
        rect.bottom--;
    }
    return rect;
}

void CZYSPVisualManagerXP::OnFillBarBackground(CDC* dc, CZYSPBaseControlBar* bar, CRect clientRect, CRect clipRect,
                                               BOOL nonClientArea)
{
    const ZYSPBarFacts facts = ZYSPReadBar(bar);
    // An empty clip rect means the whole client area is to be painted.
    const CRect fill = clipRect.IsRectEmpty() ? clientRect : clipRect;
    // The kinds are bit flags and a bar can carry several, so the order of these tests decides. A
    // colour bar that is also a popup menu bar stops at the colour bar test and gets no image
    // gutter.
    if ((facts.kinds & ZYSPBarMenuBar) || ((facts.kinds & ZYSPBarStackPane) && facts.stackPaneHasPicture)) {
        CZYSPVisualManager::OnFillBarBackground(dc, bar, clientRect, clipRect, nonClientArea);
    } else if (facts.kinds & ZYSPBarColorBar) {
        FillWith(dc, fill, facts.colorBarIsToolbar ? barBackBrush : menuBackBrush);
    } else if (facts.kinds & ZYSPBarPopupMenuBar) {
        FillWith(dc, fill, menuBackBrush);
        // The gutter belongs to the bar's left edge, wherever the clip lies.
        CRect gutter(clientRect.left, fill.top, clientRect.left + MenuImageWidth() + 2 * GetMenuImageMargin() + 1,
                     fill.bottom);
        // The gutter is cut to the area being painted. With a glyph 16 pixels wide it spans 16 + 2
        // * 3 + 1 = 23 pixels, so a clip that starts 30 pixels in leaves it empty and only the
        // menu background is drawn.
        gutter.IntersectRect(&gutter, &fill);
        if (!gutter.IsRectEmpty())
            FillWith(dc, gutter, barBackBrush);
    } else if (facts.kinds & ZYSPBarToolBar) {
        FillWith(dc, fill, barBackBrush);
    } else if (facts.kinds & ZYSPBarAutoHideBar) {
        FillWith(dc, fill, lightFaceBrush);
    } else {
        CZYSPVisualManager::OnFillBarBackground(dc, bar, clientRect, clipRect, nonClientArea);
    }
}

void CZYSPVisualManagerXP::OnDrawBarBorder(CDC* dc, CZYSPBaseControlBar* bar, CRect& rect)
{
    const ZYSPBarFacts facts = ZYSPReadBar(bar);
    DrawBarBorderEdges(dc, rect, facts.barStyle, false, Colors().buttonFaceColor, Colors().buttonFaceColor);
}

// Draws an outer frame in the border colour and an inner one in the menu background, then paints
// over part of the edge where the popup meets its button. That last step must follow the frames,
// or they would close the gap again.
void CZYSPVisualManagerXP::OnDrawMenuBorder(CDC* dc, CZYSPPopupMenu* menu, CRect rect)
{
    FrameColor(dc, rect, m_colors.menuBorder);
    CRect inner = rect;
    inner.DeflateRect(1, 1);
    FrameColor(dc, inner, m_colors.menuBack);
    // Carries the gutter colour through the inner frame, so that the image gutter reaches the
    // outer border on the left.
    FillWith(dc, CRect(rect.left + 1, rect.top + 1, rect.left + 2, rect.bottom - 2), barBackBrush);

    const ZYSPPopupMenuFacts facts = ZYSPReadPopupMenu(menu);
    // The gap is for a popup opened straight from a menu button. Submenus, customizing mode and a
    // popup whose button does not agree keep the closed border.
    if (ZYSPReadToolbarSettings().customizing || !joinMenuToButton || facts.hasParentPopup || !facts.buttonAgrees)
        return;
    const int width = rect.Width();
    const int height = rect.Height();
    const int buttonWidth = facts.buttonSize.cx;
    const int buttonHeight = facts.buttonSize.cy;
    CRect joint;
    switch (facts.side) {
    // The joints are measured from the popup's corner and moved into place afterwards. For a
    // button 50 pixels wide, the joint below it covers columns 1 to 47 of the top row, so the
    // corner pixel keeps the border colour.
    case ZYSPPopupSide::Below: joint = CRect(1, 0, buttonWidth - 2, 1); break;
    case ZYSPPopupSide::Above: joint = CRect(1, height - 2, buttonWidth - 2, height - 1); break;
    case ZYSPPopupSide::Right: joint = CRect(0, 1, 1, buttonHeight - 2); break;
    case ZYSPPopupSide::Left: joint = CRect(width - 2, 1, width - 1, buttonHeight - 2); break;
    case ZYSPPopupSide::None: return;
    }
    joint.OffsetRect(rect.left, rect.top);
    FillWith(dc, joint, barBackBrush);
}

// Fills a narrow band with line patterns: the whole strip less side margins for a docking pane, or
// three pixels around the centre line for other bars.
void CZYSPVisualManagerXP::OnDrawBarGripper(CDC* dc, CRect gripperRect, BOOL horizontal, CZYSPBaseControlBar* bar)
{
    if (!horzLinesBrush.GetSafeHandle() || !vertLinesBrush.GetSafeHandle())
        CreatePatternBrushes();
    const ZYSPBarFacts facts = ZYSPReadBar(bar);
    const bool dockingPane = (facts.kinds & ZYSPBarDockingPane) != 0;
    CRect lines = gripperRect;
    if (dockingPane) {
        lines.DeflateRect(4, 0);
        // A docking pane's lines and title run across the given direction. A FALSE argument
        // therefore yields horizontal lines and a title in the regular font, and TRUE yields
        // vertical lines and the vertical font.
        horizontal = !horizontal;
    } else if (horizontal) {
        const int centre = (lines.left + lines.right) / 2;
        // Three pixels wide around the centre: a gripper from 0 to 10 has its centre at 5 and the
        // band covers columns 4 to 6. Horizontal lines cut to this width read as a column of short
        // dashes.
        lines = CRect(centre - 1, lines.top, centre + 2, lines.bottom);
        lines.DeflateRect(0, 5);
    } else {
        const int centre = (lines.top + lines.bottom) / 2;
        lines = CRect(lines.left, centre - 1, lines.right, centre + 2);
        lines.DeflateRect(5, 0);
    }
    // The pattern's background has to match what lies behind it: the plain face for docking panes
    // and menu bars, the lightened bar colour for the others.
    const bool onFace = dockingPane || (facts.kinds & ZYSPBarMenuBar);
    FillPattern(dc, lines, horizontal ? horzLinesBrush : vertLinesBrush, m_colors.lightShadow,
                onFace ? Colors().buttonFaceColor : m_colors.barBack);
    if (dockingPane)
        DrawDockingPaneTitle(dc, lines, horizontal, facts.windowText);
}

void CZYSPVisualManagerXP::DrawDockingPaneTitle(CDC* dc, const CRect& lines, BOOL horizontal, const CString& text)
{
    if (text.IsEmpty())
        return;
    // The blanks are painted too, because the background mode is opaque. They clear a small gap in
    // the gripper lines at both ends of the title.
    const CString title = L" " + text + L" ";
    const CFont& font = horizontal ? Colors().regularFont : Colors().verticalFont;
    CFont* oldFont = dc->SelectObject(const_cast<CFont*>(&font));
    const COLORREF oldText = dc->SetTextColor(Colors().buttonTextColor);
    const COLORREF oldBack = dc->SetBkColor(Colors().buttonFaceColor);
    const int oldMode = dc->SetBkMode(OPAQUE);
    TEXTMETRICW metrics = {};
    // The metrics are those of the font selected at this moment, so the title font has to be
    // selected first.
    dc->GetTextMetrics(&metrics);
    if (horizontal) {
        CRect textRect = lines;
        // Centres the text by hand: 20 pixels of height and a 13-pixel font move the top down by
        // (20 - 13 - 1) / 2 = 3.
        textRect.top += (lines.Height() - metrics.tmHeight - 1) / 2;
        dc->DrawText(title, &textRect, DT_SINGLELINE | DT_NOPREFIX);
    } else {
        // Text running downwards extends to the left of its origin.
        const int x = lines.left + (lines.Width() + metrics.tmHeight) / 2;
        CRect textRect(x, lines.top, x + lines.Height(), lines.bottom);
        dc->DrawText(title, &textRect, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    }
    dc->SetBkMode(oldMode);
    dc->SetBkColor(oldBack);
    dc->SetTextColor(oldText);
    dc->SelectObject(oldFont);
}

void CZYSPVisualManagerXP::OnDrawSeparator(CDC* dc, CZYSPBaseControlBar* bar, CRect rect, BOOL horizontal)
{
    HDC hdc = dc->GetSafeHdc();
    HGDIOBJ oldPen = SelectObject(hdc, separatorPen.GetSafeHandle());
    // The flag describes the bar, not the line: a horizontal bar gets a vertical separator.
    if (horizontal) {
        const int x = (rect.left + rect.right) / 2;
        MoveToEx(hdc, x, rect.top, nullptr);
        LineTo(hdc, x, rect.bottom - 1);
    } else {
        const ZYSPBarFacts facts = ZYSPReadBar(bar);
        const int y = (rect.top + rect.bottom) / 2;
        int left = rect.left;
        int right = rect.right;
        if ((facts.kinds & ZYSPBarPopupMenuBar) && !(facts.kinds & ZYSPBarColorBar)) {
            left = rect.left + MenuImageWidth() + GetMenuImageMargin() + 1;
            // The line is meant to run to the menu's right edge whatever the item's width; the
            // DC's clipping ends it.
            right = 32767;
        }
        MoveToEx(hdc, left, y, nullptr);
        LineTo(hdc, right, y);
    }
    SelectObject(hdc, oldPen);
}

COLORREF CZYSPVisualManagerXP::OnFillBarCaption(CDC* dc, CZYSPBaseControlBar*, BOOL active, CRect captionRect, CRect)
{
    // This pen is local, so the old pen must be selected back before the method returns and
    // destroys it.
    CPen outline(PS_SOLID, 1, active ? Colors().light3dColor : Colors().buttonShadowColor);
    HDC hdc = dc->GetSafeHdc();
    HGDIOBJ oldPen = SelectObject(hdc, outline.GetSafeHandle());
    HGDIOBJ oldBrush = SelectObject(hdc, GetSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_BTNFACE));
    CRect shape = captionRect;
    if (active)
        shape.InflateRect(1, 1);
    RoundRect(hdc, shape.left, shape.top, shape.right, shape.bottom, 2, 2);
    SelectObject(hdc, oldBrush);
    SelectObject(hdc, oldPen);
    // The caller gets the text colour that goes with the background just painted.
    return GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_BTNTEXT);
}

void CZYSPVisualManagerXP::OnDrawCaptionButton(CDC* dc, CZYSPCaptionButton* button, BOOL active, BOOL horizontal,
                                               BOOL stateFlag, BOOL disabled)
{
    const ZYSPCaptionButtonFacts facts = ZYSPReadCaptionButton(button);
    const CRect rect = facts.rect;
    // Pushed and hot together give the pressed look. One without the other, such as a button held
    // down while the mouse has moved off it, looks merely hot.
    const bool pushedAndHot = facts.pushed && facts.hot;
    const bool pushedOrHot = facts.pushed || facts.hot;
    int tone = active ? CZYSPMenuImages::ImageWhite : CZYSPMenuImages::ImageBlack;
    if (pushedAndHot) {
        FillWith(dc, rect, pressedBrush);
        tone = CZYSPMenuImages::ImageWhite;
    } else if (pushedOrHot) {
        FillWith(dc, rect, highlightBrush);
        tone = CZYSPMenuImages::ImageBlack;
    }
    // Tested last so that grey wins over the tones chosen above; the fill already painted stays.
    if (disabled)
        tone = CZYSPMenuImages::ImageGray;
    DrawGlyphCentered(dc, rect, CaptionButtonGlyph(facts.hitTest, horizontal, stateFlag), tone);
    if (pushedOrHot)
        FrameColor(dc, rect, Colors().darkShadow3dColor);
}

// The hit-test codes serve as button identities: the minimize code stands for an arrow that
// follows the orientation and the flag, the maximize code for the pin.
int CZYSPVisualManagerXP::CaptionButtonGlyph(UINT hitTest, BOOL horizontal, BOOL stateFlag)
{
    switch (hitTest) {
    case HTMINBUTTON:
        return horizontal ? (stateFlag ? CZYSPMenuImages::ArrowLeft : CZYSPMenuImages::ArrowRight)
                          : (stateFlag ? CZYSPMenuImages::ArrowDown : CZYSPMenuImages::ArrowUp);
    case HTMAXBUTTON: return stateFlag ? CZYSPMenuImages::PinLying : CZYSPMenuImages::PinUpright;
    case HTCLOSE:
    case HTOBJECT: return CZYSPMenuImages::Close;
    default: return -1;
    }
}

void CZYSPVisualManagerXP::OnDrawMenuSystemButton(CDC* dc, CRect rect, UINT systemCommand, UINT style,
                                                  BOOL highlighted)
{
    const int glyph = SystemMenuGlyph(systemCommand);
    if (glyph < 0)
        return;
    const bool disabled = (style & kButtonDisabled) != 0;
    // A disabled button gets no fill or frame even when highlighted, only the grey glyph.
    if (highlighted && !disabled) {
        FillWith(dc, rect, (style & kButtonPressed) ? pressedBrush : highlightBrush);
        FrameColor(dc, rect, m_colors.selectionBorder);
    }
    const int tone = disabled ? CZYSPMenuImages::ImageGray
                              : (highlighted ? CZYSPMenuImages::ImageWhite : CZYSPMenuImages::ImageBlack);
    DrawGlyphCentered(dc, rect, glyph, tone);
}

void CZYSPVisualManagerXP::OnDrawStatusBarPaneBorder(CDC* dc, CZYSPStatusBar*, CRect paneRect, UINT, UINT style)
{
    // This flag is tested first, so a pane carrying both flags gets neither highlight nor border.
    if (style & kPaneNoBorders)
        return;
    if (style & kPanePopOut) {
        CZYSPDrawManager draw(*dc);
        draw.HighlightRect(paneRect, -1);
    }
    FrameColor(dc, paneRect, m_colors.paneBorder);
}

void CZYSPVisualManagerXP::OnDrawComboDropButton(CDC* dc, CRect rect, BOOL disabled, BOOL dropped, BOOL highlighted,
                                                 CZYSPToolbarComboBoxButton*)
{
    if (dropped || highlighted) {
        FillWith(dc, rect, dropped ? pressedBrush : highlightBrush);
        // Only the left edge is drawn, as a divider from the text part. OnDrawComboBorder frames
        // the whole control in the same colour under the same condition.
        dc->FillSolidRect(rect.left, rect.top, 1, rect.Height(), m_colors.selectionBorder);
    } else {
        dc->FillSolidRect(&rect, Colors().buttonFaceColor);
        FrameColor(dc, rect, Colors().highlight3dColor);
    }
    const CSize glyph = CZYSPMenuImages::GetMenuImageSize();
    const CPoint at(rect.left + (rect.Width() - glyph.cx) / 2 + 1, rect.top + (rect.Height() - glyph.cy) / 2 + 1);
    const int tone = disabled ? CZYSPMenuImages::ImageGray
                              : (dropped && highlighted ? CZYSPMenuImages::ImageWhite : CZYSPMenuImages::ImageBlack);
    CZYSPMenuImages::DrawMenuImage(dc, CZYSPMenuImages::ArrowDown, at, tone);
}

void CZYSPVisualManagerXP::OnDrawComboBorder(CDC* dc, CRect rect, BOOL, BOOL dropped, BOOL highlighted,
                                             CZYSPToolbarComboBoxButton*)
{
    if (!dropped && !highlighted)
        return;
    rect.DeflateRect(1, 1);
    FrameColor(dc, rect, m_colors.selectionBorder);
}

void CZYSPVisualManagerXP::OnDrawTearOffCaption(CDC* dc, CRect rect, BOOL active)
{
    if (!horzLinesBrush.GetSafeHandle())
        CreatePatternBrushes();
    FillWith(dc, rect, menuBackBrush);
    CRect inner = rect;
    inner.DeflateRect(1, 1);
    FillWith(dc, inner, active ? highlightBrush : barBackBrush);
    // Twice the glyph width but at least 20: a width of 9 gives 18, which is not above 18, so 20
    // is used, while a width of 16 gives 32.
    const int bandWidth = 2 * MenuImageWidth() > 18 ? 2 * MenuImageWidth() : 20;
    CRect band(inner.left + (inner.Width() - bandWidth) / 2, inner.top, 0, inner.bottom);
    band.right = band.left + bandWidth;
    band.DeflateRect(0, active ? 2 : 1);
    // The pattern's background repeats the colour of the fill beneath, so only the lines stand
    // out.
    FillPattern(dc, band, horzLinesBrush, active ? Colors().darkShadow3dColor : Colors().buttonShadowColor,
                active ? m_colors.highlight : m_colors.barBack);
    if (active)
        FrameColor(dc, inner, Colors().darkShadow3dColor);
}

void CZYSPVisualManagerXP::OnFillButtonInterior(CDC* dc, CZYSPToolbarButton* button, CRect rect,
                                                ZYSPButtonState state)
{
    // A button in any other state gets no fill, so the bar's background shows through.
    if ((state != ButtonsIsPressed && state != ButtonsIsHighlighted) || ZYSPReadToolbarSettings().customizing)
        return;
    const ZYSPButtonFacts facts = ZYSPReadButton(button);
    const bool menuButton = (facts.kinds & ZYSPButtonMenuButton) != 0;
    const bool inPopup = menuButton && facts.inPopupMenuBar;
    rect = ButtonRect(facts, rect, state);
    // From here on later tests override earlier ones: an open popup replaces the hot or pressed
    // fill, a checked style replaces that, and a disabled menu button ends up with the plain menu
    // background.
    const CBrush* brush = ((facts.style & kButtonPressed) && !inPopup) ? &pressedBrush : &highlightBrush;
    if (menuButton && !inPopup && facts.popupOpen) {
        ExtendTowardSide(facts.popupSide, rect);
        brush = &barBackBrush;
    }
    if (facts.style & kButtonChecked)
        brush = state == ButtonsIsHighlighted ? &pressedBrush : &checkedBrush;
    if (menuButton && (facts.style & kButtonDisabled))
        brush = &menuBackBrush;
    // Leaves a one-pixel ring for the frame from OnDrawButtonBorder. A rect of 23 by 22 shrinks to
    // 22 by 21 in ButtonRect and to 20 by 19 here; a checked button is filled right under its
    // frame.
    if (!(facts.style & kButtonChecked))
        rect.DeflateRect(1, 1);
    FillWith(dc, rect, *brush);
}

void CZYSPVisualManagerXP::OnDrawButtonBorder(CDC* dc, CZYSPToolbarButton* button, CRect rect, ZYSPButtonState state)
{
    if (state != ButtonsIsPressed && state != ButtonsIsHighlighted)
        return;
    const ZYSPButtonFacts facts = ZYSPReadButton(button);
    const bool menuButton = (facts.kinds & ZYSPButtonMenuButton) != 0;
    const bool inPopup = menuButton && facts.inPopupMenuBar;
    rect = ButtonRect(facts, rect, state);
    COLORREF color = m_colors.selectionBorder;
    if (menuButton && !inPopup && facts.popupOpen && facts.popupVisible) {
        color = m_colors.menuBorder;
        // Stretches the frame by the same amount as the fill in OnFillButtonInterior, so that the
        // open button reaches its popup. Changing one without the other would pull them apart.
        ExtendTowardSide(facts.popupSide, rect);
        const ZYSPToolbarSettings settings = ZYSPReadToolbarSettings();
        // The shadow needs more than 8 bits per pixel, the same limit below which ComputeColors
        // avoids blended shades.
        if (settings.menuShadows && !settings.customizing && Colors().screenBitsPerPixel > 8) {
            CZYSPDrawManager draw(*dc);
            draw.DrawShadow(rect, 4, 100, 75);
        }
    }
    if ((facts.style & kButtonChecked) && inPopup)
        rect.bottom++;
    FrameColor(dc, rect, color);
}

void CZYSPVisualManagerXP::OnHighlightMenuItem(CDC* dc, CZYSPToolbarButton* button, CRect rect, COLORREF& textColor)
{
    const bool disabled = (ZYSPReadButton(button).style & kButtonDisabled) != 0;
    FillWith(dc, rect, disabled ? menuBackBrush : highlightBrush);
    FrameColor(dc, rect, m_colors.selectionBorder);
    // Hands the text colour back to the caller, chosen to match the fill just painted.
    textColor = disabled ? Colors().grayTextColor : TextOnHighlight();
}

void CZYSPVisualManagerXP::OnHighlightRarelyUsedMenuItems(CDC* dc, CRect rect)
{
    // Covers the same right-hand limit as the gutter in OnFillBarBackground, so the two width
    // formulas have to change together.
    const CRect gutter(rect.left - 1, rect.top, rect.left + MenuImageWidth() + 2 * GetMenuImageMargin() + 1,
                       rect.bottom);
    CZYSPDrawManager draw(*dc);
    draw.HighlightRect(gutter, 94);
}

COLORREF CZYSPVisualManagerXP::GetToolbarButtonTextColor(CZYSPToolbarButton* button, ZYSPButtonState state)
{
    const ZYSPButtonFacts facts = ZYSPReadButton(button);
    if (facts.kinds & ZYSPButtonStack) {
        // While customizing, the disabled style is ignored and whether the button is editable
        // decides instead.
        const bool disabled =
            ZYSPReadToolbarSettings().customizing ? !facts.editable : (facts.style & kButtonDisabled) != 0;
        return disabled ? Colors().grayTextColor : Colors().buttonTextColor;
    }
    // These buttons sit on the darker pressed fill when hot, so they take the text colour of a
    // selection.
    if (state == ButtonsIsHighlighted && (facts.style & (kButtonChecked | kButtonPressed)))
        return Colors().selectionTextColor;
    return CZYSPVisualManager::GetToolbarButtonTextColor(button, state);
}

void CZYSPVisualManagerXP::OnEraseTabsArea(CDC* dc, CRect rect, const CZYSPBaseTabWnd* tabWnd)
{
    if (ZYSPReadTabWnd(tabWnd).flat)
        CZYSPVisualManager::OnEraseTabsArea(dc, rect, tabWnd);
    else
        FillWith(dc, rect, lightFaceBrush);
}

void CZYSPVisualManagerXP::OnDrawTab(CDC* dc, CRect tabRect, int tab, BOOL active, const CZYSPBaseTabWnd* tabWnd)
{
    const ZYSPTabWndFacts window = ZYSPReadTabWnd(tabWnd);
    if (window.flat) {
        CZYSPVisualManager::OnDrawTab(dc, tabRect, tab, active, tabWnd);
        return;
    }
    const ZYSPTabFacts facts = ZYSPReadTab(tabWnd, tab);
    // A short divider, three pixels clear at top and bottom: a 20-pixel tab gets 14 rows. It is
    // left out beside the active tab, and on the active tab itself the body drawn next covers it.
    if (!facts.nextIsActive)
        dc->FillSolidRect(tabRect.right - 1, tabRect.top + 3, 1, tabRect.Height() - 6, Colors().buttonShadowColor);
    if (active) {
        const COLORREF text = Colors().buttonTextColor;
        const COLORREF highlight = Colors().highlight3dColor;
        if (window.locationTop) {
            // Reaches one row below the tab to cover the line between tab and page. No edge is
            // drawn on that side, so the active tab seems to open into its page.
            const CRect body(tabRect.left + 1, tabRect.top, tabRect.right, tabRect.bottom + 1);
            FillWith(dc, body, static_cast<HBRUSH>(Colors().faceBrush.GetSafeHandle()));
            dc->FillSolidRect(body.right - 1, body.top, 1, body.Height(), text);
            dc->FillSolidRect(body.left, body.top, body.Width() - 1, 1, highlight);
            dc->FillSolidRect(body.left, body.top, 1, body.Height(), highlight);
        } else {
            // The mirrored case: the body starts one or two rows above the tab, depending on the
            // frame, and its top stays without an edge.
            const CRect body(tabRect.left, tabRect.top - (window.flatFrame ? 1 : 2), tabRect.right, tabRect.bottom);
            FillWith(dc, body, static_cast<HBRUSH>(Colors().faceBrush.GetSafeHandle()));
            dc->FillSolidRect(body.right - 1, body.top, 1, body.Height(), text);
            dc->FillSolidRect(body.left, body.bottom - 1, body.Width(), 1, text);
            dc->FillSolidRect(body.left, body.top, 1, body.Height() - 1, highlight);
        }
    }
    DrawTabContent(dc, tabRect, active, window, facts, active ? Colors().buttonTextColor : m_colors.darkFace);
}

void CZYSPVisualManagerXP::OnEraseTabsButton(CDC* dc, CRect rect, CZYSPButton* button, CZYSPBaseTabWnd* tabWnd)
{
    // Outside the flat style this paints background only; the hot and pushed states are shown by
    // the 3D edges in OnDrawTabsButtonBorder.
    if (!ZYSPReadTabWnd(tabWnd).flat) {
        FillWith(dc, rect, lightFaceBrush);
        return;
    }
    const ZYSPTabButtonFacts facts = ZYSPReadTabButton(button);
    if (facts.hot)
        FillWith(dc, rect, facts.pushed ? pressedBrush : highlightBrush);
    else
        FillWith(dc, rect, static_cast<HBRUSH>(Colors().faceBrush.GetSafeHandle()));
}

void CZYSPVisualManagerXP::OnDrawTabsButtonBorder(CDC* dc, CRect& rect, CZYSPButton* button, UINT,
                                                  CZYSPBaseTabWnd* tabWnd)
{
    const ZYSPTabButtonFacts facts = ZYSPReadTabButton(button);
    if (ZYSPReadTabWnd(tabWnd).flat) {
        if (facts.pushed || facts.hot)
            FrameColor(dc, rect, Colors().darkShadow3dColor);
        return;
    }
    // Dark at top left looks sunken, for a button pushed with the mouse over it. The swapped
    // colours below look raised.
    if (facts.pushed && facts.hot)
        dc->Draw3dRect(&rect, Colors().darkShadow3dColor, m_colors.lightShadow);
    else if (facts.pushed || facts.hot)
        dc->Draw3dRect(&rect, m_colors.lightShadow, Colors().darkShadow3dColor);
}

COLORREF CZYSPVisualManagerXP::OnFillCommandsListBackground(CDC* dc, CRect rect, BOOL selected)
{
    if (selected) {
        FillWith(dc, rect, highlightBrush);
        return TextOnHighlight();
    }
    FillWith(dc, rect, menuBackBrush);
    // Repeats the image gutter of a popup menu at a smaller width: 16 + 3 + 2 = 21 pixels for a
    // 16-pixel glyph. A selected row returns earlier and has no gutter.
    FillWith(dc, CRect(rect.left, rect.top, rect.left + MenuImageWidth() + GetMenuImageMargin() + 2, rect.bottom),
             barBackBrush);
    return Colors().buttonTextColor;
}

COLORREF CZYSPVisualManagerXP::OnFillMiniFrameCaption(CDC* dc, CRect captionRect, CZYSPMiniFrameWnd* frame,
                                                      BOOL active)
{
    // A frame hosting a toolbar uses the brush of its outer border, whether active or not, so
    // caption and border look like one piece.
    if (ZYSPReadMiniFrame(frame).hostsToolbar)
        FillWith(dc, captionRect, frameBrush);
    else
        FillWith(dc, captionRect, GetSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    return GetSysColor(COLOR_CAPTIONTEXT);
}

void CZYSPVisualManagerXP::OnDrawMiniFrameBorder(CDC* dc, CZYSPMiniFrameWnd*, CRect windowRect, CRect borderSizes)
{
    HDC hdc = dc->GetSafeHdc();
    // Paints the left, top, right and bottom bands with PatBlt, which uses the brush selected in
    // the DC. A shortBy of 1 trims both ends of each band and so leaves the four corner pixels
    // alone.
    auto paintBands = [&](const CRect& outer, const CRect& sizes, HBRUSH brush, int shortBy) {
        HGDIOBJ oldBrush = SelectObject(hdc, brush);
        const int width = outer.Width();
        const int height = outer.Height();
        PatBlt(hdc, outer.left, outer.top + shortBy, sizes.left, height - 2 * shortBy, PATCOPY);
        PatBlt(hdc, outer.left + shortBy, outer.top, width - 2 * shortBy, sizes.top, PATCOPY);
        PatBlt(hdc, outer.right - sizes.right, outer.top + shortBy, sizes.right, height - 2 * shortBy, PATCOPY);
        PatBlt(hdc, outer.left + shortBy, outer.bottom - sizes.bottom, width - 2 * shortBy, sizes.bottom, PATCOPY);
        SelectObject(hdc, oldBrush);
    };
    paintBands(windowRect, borderSizes, static_cast<HBRUSH>(frameBrush.GetSafeHandle()), 0);
    windowRect.DeflateRect(2, 2);
    borderSizes.DeflateRect(2, 2);
    // Drawn two pixels further in, over the first pass, which leaves an outer rim in the frame
    // colour. The trimmed ends keep the corner pixels in that colour, so the inner edge looks
    // slightly rounded.
    paintBands(windowRect, borderSizes, static_cast<HBRUSH>(Colors().faceBrush.GetSafeHandle()), 1);
}

void CZYSPVisualManagerXP::OnDrawPanelGroupCaption(CDC* dc, const ZYSPPanelGroup* group, BOOL highlighted, BOOL,
                                                   BOOL collapsible)
{
    if (!group)
        return;
    const CRect caption = group->captionRect;
    // The constructor sets both of these entries to 0, so the text starts at the caption's top
    // left corner.
    CRect textRect(caption.left + panelMetrics[4], caption.top + panelMetrics[5], caption.right, caption.bottom);
    CFont* oldFont = dc->SelectObject(const_cast<CFont*>(&Colors().boldFont));
    const COLORREF oldText = dc->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    dc->DrawText(group->name, &textRect, DT_SINGLELINE);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
    dc->SelectObject(oldFont);
    if (!collapsible)
        return;
    const CSize glyph = CZYSPMenuImages::GetMenuImageSize();
    // A box four pixels larger than the glyph each way, set in the caption's bottom right corner.
    // It is drawn after the text, so it covers a long name that reaches it.
    CRect box(caption.right - glyph.cx - 4, caption.bottom - glyph.cy - 4, caption.right, caption.bottom);
    if (highlighted)
        FillWith(dc, box, highlightBrush);
    FrameColor(dc, box, Colors().selectionColor);
    DrawGlyphCentered(dc, box, group->collapsed ? CZYSPMenuImages::ArrowDown : CZYSPMenuImages::ArrowUp,
                      CZYSPMenuImages::ImageBlack);
}

// Draws just a one-pixel line along the top; whatever background is already there stays.
void CZYSPVisualManagerXP::OnFillPanelGroupInterior(CDC* dc, int left, int top, int right, int, BOOL)
{
    dc->FillSolidRect(left, top, right - left, 1, Colors().buttonShadowColor);
}

void CZYSPVisualManagerXP::OnDrawPanelEntry(CDC* dc, const ZYSPPanelEntry* entry, CImageList* images, BOOL hot, BOOL)
{
    if (!entry)
        return;
    // The underlined link look needs both flags, so an inactive entry does not react to the mouse.
    const bool link = entry->active && hot;
    DrawPanelEntryWith(dc, *entry, images, link ? Colors().underlineFont : Colors().regularFont,
                       link ? Colors().hotTextColor : GetSysColor(COLOR_WINDOWTEXT));
}
