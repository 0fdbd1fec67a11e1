/*
 * Paints the toolkit's bars, menus, buttons, tabs, mini frames and panels in a plain system look,
 * and keeps the one active manager that painting code asks for. GetInstance makes that manager
 * when it is first needed, from the class given to SetDefaultManager, which deletes the old one
 * and repaints the windows. Drawing methods read the objects they paint through the ZYSPRead
 * functions into plain fact structures, take colours and brushes from the shared global data, and
 * paint through small fill and frame helpers. Several of them hand a shrunken rectangle or a text
 * colour back for the caller's next step.
 */
#include "ZYSPVisualManager.h"

#include "classlib/BarStyles.h"
#include "classlib/ImageList.h"
#include "classlib/WinThread.h"
#include "classlib/Wnd.h"
#include "toolkit/commandbars/ZYSPDrawManager.h"
#include "toolkit/commandbars/ZYSPMenuImages.h"
#include "toolkit/docking/ZYSPGlobalData.h"

#include <vector>

// The runtime class made here lets SetDefaultManager check a class's descent and lets GetInstance
// create a manager from a class pointer.
IMPLEMENT_DYNCREATE(CZYSPVisualManager, CObject)

CZYSPVisualManager* CZYSPVisualManager::s_active = nullptr;
// The class GetInstance creates from; null stands for this base class.
CRuntimeClass* CZYSPVisualManager::s_defaultClass = nullptr;

namespace {

// These repeat the toolbar style bits named beside them, so the values must stay equal to those in
// the styles that ZYSPReadButton and the callers deliver.
constexpr UINT kButtonChecked = 0x10000;         // TBBS_CHECKED
constexpr UINT kButtonPressed = 0x20000;         // TBBS_PRESSED
constexpr UINT kButtonDisabled = 0x40000;        // TBBS_DISABLED
constexpr UINT kButtonIndeterminate = 0x100000;  // TBBS_INDETERMINATE

// Status bar pane styles, tested in OnDrawStatusBarPaneBorder, where the no-borders bit wins over
// the pop-out bit.
constexpr UINT kPaneNoBorders = 0x0100;   // SBPS_NOBORDERS
constexpr UINT kPanePopOut = 0x0200;      // SBPS_POPOUT

// Gives read-only access to the shared colours, brushes and fonts. That is why the fonts need a
// const_cast where they are selected into a dc.
const CZYSPGlobalData& Colors()
{
    return zyspGlobalData;
}

void FillWithBrush(CDC* dc, const CRect& rect, HBRUSH brush)
{
    ::FillRect(dc->GetSafeHdc(), &rect, brush);
}

// GetSysColorBrush hands out a brush that the system owns, so unlike the one in FillColor it is
// not deleted.
void FillWithSysColor(CDC* dc, const CRect& rect, int sysColor)
{
    FillWithBrush(dc, rect, GetSysColorBrush(sysColor));
}

// Repaints the window and its children before returning. The handle is tested because one taken
// from a list may belong to a window that has gone by the time its turn comes.
void RedrawTopLevel(HWND window, UINT extraFlags)
{
    if (window && IsWindow(window))
        RedrawWindow(window, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | extraFlags);
}

// For HTMINBUTTON, horizontal chooses the axis of the arrow and stateFlag its direction; for
// HTMAXBUTTON, stateFlag chooses between the two pins. The -1 for other hit codes makes
// DrawGlyphCentered draw nothing.
int CaptionButtonGlyph(UINT hitTest, BOOL horizontal, BOOL stateFlag)
{
    switch (hitTest) {
    case HTMINBUTTON:
        if (horizontal)
            return stateFlag ? CZYSPMenuImages::ArrowLeft : CZYSPMenuImages::ArrowRight;
        return stateFlag ? CZYSPMenuImages::ArrowDown : CZYSPMenuImages::ArrowUp;
    case HTMAXBUTTON:
        return stateFlag ? CZYSPMenuImages::PinLying : CZYSPMenuImages::PinUpright;
    case HTCLOSE:
    case HTOBJECT:   // 19, a docking pane's close button
        return CZYSPMenuImages::Close;
    default:
        return -1;
    }
}

} // namespace

// The first manager that is not temporary becomes the active one. Later ones do not displace it,
// and temporary ones never enter themselves.
CZYSPVisualManager::CZYSPVisualManager(BOOL temporary) : isTemporary(temporary)
{
    if (!isTemporary && !s_active)
        s_active = this;
}

// Only the active manager clears the pointer, so destroying another instance leaves the active one
// in place.
CZYSPVisualManager::~CZYSPVisualManager()
{
    if (!isTemporary && s_active == this)
        s_active = nullptr;
}

// Returns the active manager and makes one when there is none, so callers never get null. If the
// default class yields no object, a plain base manager takes its place.
CZYSPVisualManager* CZYSPVisualManager::GetInstance()
{
    if (s_active)
        return s_active;
    // The class owns the manager it makes; a non-temporary one also enters itself as active.
    if (s_defaultClass)
        s_active = static_cast<CZYSPVisualManager*>(s_defaultClass->CreateObject());
    // The constructor has already set s_active for this object; the assignment stores the same
    // pointer again.
    if (!s_active)
        s_active = new CZYSPVisualManager(FALSE);
    // Reached only for a manager made in this call, so one that entered itself through its
    // constructor is not marked.
    s_active->createdOnDemand = TRUE;
    return s_active;
}

// Replaces the look of the whole application. Pointers from earlier GetInstance calls are dangling
// afterwards, so callers must ask again instead of keeping them.
void CZYSPVisualManager::SetDefaultManager(CRuntimeClass* managerClass)
{
    // GetInstance casts the created object without a check, so a class of other descent has to be
    // refused here. Null is accepted and brings back the base look.
    if (managerClass && !managerClass->IsDerivedFrom(RUNTIME_CLASS(CZYSPVisualManager)))
        return;
    s_defaultClass = managerClass;
    CZYSPVisualManager* old = s_active;
    // Cleared before the delete, so that nothing running during the destructor can reach the old
    // manager through s_active. The next GetInstance call then builds the new one.
    s_active = nullptr;
    delete old;
    RedrawAll();
}

// The main window goes first, then the frames, then the mini frames, whose non-client area is
// redrawn too. The handles are collected into local lists before any painting starts, so paint
// handlers run while the loops walk copies.
void CZYSPVisualManager::RedrawAll()
{
    CWnd* mainWindow = AfxGetMainWnd();
    RedrawTopLevel(mainWindow ? mainWindow->GetSafeHwnd() : nullptr, 0);
    std::vector<HWND> frames, miniFrames;
    ZYSPReadRedrawLists(frames, miniFrames);
    for (HWND frame : frames)
        RedrawTopLevel(frame, 0);
    for (HWND miniFrame : miniFrames)
        RedrawTopLevel(miniFrame, RDW_FRAME);
}

// The flag is set first because the redraw paints at once. The main window is painted with its
// non-client area here, which RedrawAll does not ask for.
void CZYSPVisualManager::SetLook2000(BOOL look)
{
    look2000 = look;
    CWnd* mainWindow = AfxGetMainWnd();
    RedrawTopLevel(mainWindow ? mainWindow->GetSafeHwnd() : nullptr, RDW_FRAME);
    RedrawAll();
}

// Shrinks rect by one pixel on each side after drawing, so calls in a row nest their frames:
// (0,0,20,20) becomes (1,1,19,19), and a second call draws just inside the first.
void CZYSPVisualManager::Frame3d(CDC* dc, CRect& rect, COLORREF topLeft, COLORREF bottomRight)
{
    dc->Draw3dRect(&rect, topLeft, bottomRight);
    rect.DeflateRect(1, 1);
}

// The brush belongs to this call and is deleted right after use, so painting often does not use up
// GDI handles.
void CZYSPVisualManager::FillColor(CDC* dc, const CRect& rect, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    FillWithBrush(dc, rect, brush);
    DeleteObject(brush);
}

void CZYSPVisualManager::FrameColor(CDC* dc, const CRect& rect, COLORREF color)
{
    dc->Draw3dRect(&rect, color, color);
}

// A negative glyph means there is none, which lets callers pass a lookup result on without testing
// it. The offset moves the glyph only; the caller's rectangle stays as it was.
void CZYSPVisualManager::DrawGlyphCentered(CDC* dc, const CRect& rect, int glyph, int tone, CPoint offset)
{
    if (glyph < 0)
        return;
    CRect moved = rect;
    moved.OffsetRect(offset);
    CZYSPMenuImages::DrawCentered(dc, moved, glyph, tone);
}

// Chooses the filler by kind of bar. A stack pane with a callback paints its own background, and
// one without it goes on to the cases below.
void CZYSPVisualManager::OnFillBarBackground(CDC* dc, CZYSPBaseControlBar* bar, CRect clientRect, CRect clipRect,
                                             BOOL)
{
    const ZYSPBarFacts facts = ZYSPReadBar(bar);
    if ((facts.kinds & ZYSPBarStackPane) && facts.fillOwnBackground) {
        facts.fillOwnBackground(*bar, dc, clientRect);
        return;
    }
    // Caption bars use their own colour; the default colour value stands for the shadow colour.
    if (facts.kinds & ZYSPBarCaptionBar) {
        FillColor(dc, clipRect,
                  facts.captionBackColor == kZYSPDefaultColor ? Colors().buttonShadowColor : facts.captionBackColor);
        return;
    }
    // An empty clip rectangle means that no part was singled out, so the whole client area is
    // filled.
    FillWithBrush(dc, clipRect.IsRectEmpty() ? clientRect : clipRect,
                  static_cast<HBRUSH>(Colors().faceBrush.GetSafeHandle()));
}

// Draws the edges named in barStyle and then takes one pixel off rect for each, so the caller goes
// on with what lies inside. FillSolidRect changes the dc's background colour, which is why that is
// saved first and put back last.
void CZYSPVisualManager::DrawBarBorderEdges(CDC* dc, CRect& rect, DWORD barStyle, bool etchTop, COLORREF topLeft,
                                            COLORREF bottomRight)
{
    const COLORREF oldBack = dc->GetBkColor();
    const int width = rect.Width();
    const int height = rect.Height();
    // The lengths share out the corners. In a 10 by 5 bar the top line covers columns 0 to 8 and
    // the right line all 5 rows of column 9, so the top right corner has the bottom-right colour,
    // as does the bottom left one.
    if (barStyle & CBRS_BORDER_LEFT)
        dc->FillSolidRect(rect.left, rect.top, 1, height - 1, topLeft);
    if (barStyle & CBRS_BORDER_TOP)
        dc->FillSolidRect(rect.left, rect.top, width - 1, 1, topLeft);
    if (barStyle & CBRS_BORDER_RIGHT)
        dc->FillSolidRect(rect.right - 1, rect.top, 1, height, bottomRight);
    if (barStyle & CBRS_BORDER_BOTTOM)
        dc->FillSolidRect(rect.left, rect.bottom - 1, width - 1, 1, bottomRight);
    // Goes over the top line just drawn, so it must come after the edges and before rect shrinks.
    if (etchTop) {
        dc->FillSolidRect(rect.left, rect.top, width, 1, Colors().buttonShadowColor);
        dc->FillSolidRect(rect.left, rect.top + 1, width, 1, Colors().highlight3dColor);
    }
    if (barStyle & CBRS_BORDER_LEFT)
        ++rect.left;
    if (barStyle & CBRS_BORDER_TOP)
        ++rect.top;
    if (barStyle & CBRS_BORDER_RIGHT)
        --rect.right;
    if (barStyle & CBRS_BORDER_BOTTOM)
        --rect.bottom;
    dc->SetBkColor(oldBack);
}

// A floating bar draws no border here and keeps its rect unchanged. A docked bar that cannot float
// gets the etched line along its top.
void CZYSPVisualManager::OnDrawBarBorder(CDC* dc, CZYSPBaseControlBar* bar, CRect& rect)
{
    const ZYSPBarFacts facts = ZYSPReadBar(bar);
    if (facts.floating || !(facts.barStyle & CBRS_BORDER_ANY))
        return;
    DrawBarBorderEdges(dc, rect, facts.barStyle, !facts.canFloat, Colors().highlight3dColor,
                       Colors().buttonShadowColor);
}

// Two nested raised frames, the outer with the lighter and darker pair of colours. rect is a copy,
// so the caller's rectangle does not shrink.
void CZYSPVisualManager::OnDrawMenuBorder(CDC* dc, CZYSPPopupMenu*, CRect rect)
{
    Frame3d(dc, rect, Colors().light3dColor, Colors().darkShadow3dColor);
    Frame3d(dc, rect, Colors().highlight3dColor, Colors().buttonShadowColor);
}

// Draws one ridge in the 2000 look and two otherwise, centred across the gripper. Each ridge is 3
// pixels thick with a 4-pixel step, which leaves a one-pixel gap.
void CZYSPVisualManager::OnDrawBarGripper(CDC* dc, CRect gripperRect, BOOL horizontal, CZYSPBaseControlBar*)
{
    const int ridges = look2000 ? 1 : 2;
    const int inset = look2000 ? 3 : 2;
    const int centreShift = look2000 ? 1 : 2;
    const COLORREF highlight = Colors().highlight3dColor;
    const COLORREF shadow = Colors().buttonShadowColor;
    if (horizontal) {
        gripperRect.DeflateRect(0, inset);
        // For a gripper from 0 to 10 the centre is 5. Two ridges start at 3 and 7 and cover 3 to 5
        // and 7 to 9; the single ridge starts at 4 and covers 4 to 6.
        const int first = (gripperRect.left + gripperRect.right) / 2 - centreShift;
        for (int i = 0; i < ridges; ++i) {
            const int x = first + 4 * i;
            dc->Draw3dRect(x, gripperRect.top, 3, gripperRect.Height(), highlight, shadow);
            // Puts a highlight pixel in the bottom left corner, which Draw3dRect has given the
            // shadow colour.
            if (!look2000)
                dc->FillSolidRect(x, gripperRect.bottom - 1, 1, 1, highlight);
        }
    } else {
        gripperRect.top += look2000 ? 0 : 1;
        gripperRect.DeflateRect(inset, 0);
        const int first = (gripperRect.top + gripperRect.bottom) / 2 - centreShift;
        for (int i = 0; i < ridges; ++i) {
            const int y = first + 4 * i;
            dc->Draw3dRect(gripperRect.left, y, gripperRect.Width(), 3, highlight, shadow);
            if (!look2000)
                dc->FillSolidRect(gripperRect.right - 1, y, 1, 1, highlight);
        }
    }
}

// horizontal is the direction of the bar, so its separator is an upright line. A frame 2 pixels
// wide has no interior and shows as a dark and a light line side by side: in a cell 6 wide they
// take columns 2 and 3.
void CZYSPVisualManager::OnDrawSeparator(CDC* dc, CZYSPBaseControlBar*, CRect rect, BOOL horizontal)
{
    if (horizontal) {
        const int x = rect.left + rect.Width() / 2 - 1;
        dc->Draw3dRect(x, rect.top, 2, rect.Height(), Colors().buttonShadowColor, Colors().highlight3dColor);
    } else {
        const int y = rect.top + rect.Height() / 2 - 1;
        dc->Draw3dRect(rect.left, y, rect.Width(), 2, Colors().buttonShadowColor, Colors().highlight3dColor);
    }
}

// Returns the colour for the caption's text, which is the same for active and inactive bars; only
// the fill tells them apart.
COLORREF CZYSPVisualManager::OnFillBarCaption(CDC* dc, CZYSPBaseControlBar*, BOOL active, CRect captionRect, CRect)
{
    FillWithSysColor(dc, captionRect, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    return GetSysColor(COLOR_CAPTIONTEXT);
}

// Draws the glyph first and the frame after it. A button counts as pressed only while it is both
// pushed and hot, so moving the cursor off a held button shows it raised again.
void CZYSPVisualManager::OnDrawCaptionButton(CDC* dc, CZYSPCaptionButton* button, BOOL active, BOOL horizontal,
                                             BOOL stateFlag, BOOL disabled)
{
    const ZYSPCaptionButtonFacts facts = ZYSPReadCaptionButton(button);
    CRect rect = facts.rect;
    const bool pushedAndHot = facts.pushed && facts.hot;
    const int tone = disabled ? CZYSPMenuImages::ImageGray
                              : (active ? CZYSPMenuImages::ImageWhite : CZYSPMenuImages::ImageBlack);
    // Must come before the frames, since each Frame3d call shrinks rect and would change the area
    // in which the glyph is centred.
    DrawGlyphCentered(dc, rect, CaptionButtonGlyph(facts.hitTest, horizontal, stateFlag), tone,
                      pushedAndHot ? CPoint(1, 1) : CPoint(0, 0));
    if (pushedAndHot) {
        Frame3d(dc, rect, Colors().darkShadow3dColor, Colors().light3dColor);
        Frame3d(dc, rect, Colors().darkShadow3dColor, Colors().highlight3dColor);
    } else if (!look2000) {
        // Outside the 2000 look the button has a raised double frame at all times; in the 2000
        // look only a hot or pushed one gets a single frame.
        Frame3d(dc, rect, Colors().light3dColor, Colors().darkShadow3dColor);
        Frame3d(dc, rect, Colors().highlight3dColor, Colors().buttonShadowColor);
    } else if (facts.hot || facts.pushed) {
        Frame3d(dc, rect, Colors().highlight3dColor, Colors().buttonShadowColor);
    }
}

void CZYSPVisualManager::OnDrawMenuSystemButton(CDC* dc, CRect rect, UINT systemCommand, UINT style, BOOL)
{
    UINT kind = 0;
    switch (systemCommand) {
    case SC_MINIMIZE: kind = DFCS_CAPTIONMIN; break;
    case SC_CLOSE: kind = DFCS_CAPTIONCLOSE; break;
    case SC_RESTORE: kind = DFCS_CAPTIONRESTORE; break;
    // Other commands, SC_MAXIMIZE among them, draw nothing.
    default: return;
    }
    if (style & kButtonDisabled)
        kind |= DFCS_INACTIVE;
    if (style & kButtonPressed)
        kind |= DFCS_PUSHED;
    dc->DrawFrameControl(&rect, DFC_CAPTION, kind);
}

// Popped-out panes look raised and plain ones sunken; the two calls differ only in the order of
// the colours.
void CZYSPVisualManager::OnDrawStatusBarPaneBorder(CDC* dc, CZYSPStatusBar*, CRect paneRect, UINT, UINT style)
{
    if (style & kPaneNoBorders)
        return;
    if (style & kPanePopOut)
        dc->Draw3dRect(&paneRect, Colors().highlight3dColor, Colors().buttonShadowColor);
    else
        dc->Draw3dRect(&paneRect, Colors().buttonShadowColor, Colors().highlight3dColor);
}

// Draws the filled part first, then the percentage over the whole rect in two passes, so that each
// half of the text contrasts with what lies behind it.
void CZYSPVisualManager::OnDrawStatusBarProgress(CDC* dc, CZYSPStatusBar*, CRect rect, int total, int current,
                                                 COLORREF barColor, COLORREF endColor, COLORREF textColor,
                                                 BOOL showText)
{
    // Both divisions below divide by total, so zero has to leave here.
    if (total == 0)
        return;
    CRect filled = rect;
    // The product is taken in 64 bits, because width times current can pass the range of int. With
    // a width of 200, 30 of 120 fills 200 * 30 / 120 = 50 pixels and shows 25%.
    filled.right = rect.left + static_cast<int>(static_cast<long long>(rect.Width()) * current / total);
    // The default colour value as end colour means a plain bar; any other end colour gives a
    // gradient.
    if (endColor == kZYSPDefaultColor) {
        FillColor(dc, filled, barColor);
    } else {
        CZYSPDrawManager draw(*dc);
        draw.FillGradient(filled.left, filled.top, filled.right, filled.bottom, barColor, endColor);
    }
    if (!showText)
        return;
    CString text;
    text.Format(L"%d%%", static_cast<int>(static_cast<long long>(current) * 100 / total));
    constexpr UINT kFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    const COLORREF oldText = dc->SetTextColor(Colors().buttonTextColor);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    // The first pass writes the whole text in the normal colour. The second repeats it in the same
    // rect, clipped to the filled part, so only the letters over the bar change colour.
    dc->DrawText(text, &rect, kFormat);
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(&filled);
    dc->SetTextColor(textColor == kZYSPDefaultColor ? GetSysColor(COLOR_HIGHLIGHTTEXT) : textColor);
    dc->DrawText(text, &rect, kFormat);
    // Takes the clip off again and with it the second text colour; the mode and colour from before
    // the first pass are put back after it.
    dc->RestoreDC(saved);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
}

// The grip is a character of the symbol font, so font, colour and mode are all set for one call
// and put back in reverse order.
void CZYSPVisualManager::OnDrawStatusBarSizeBox(CDC* dc, CZYSPStatusBar*, CRect rect)
{
    CFont* oldFont = dc->SelectObject(const_cast<CFont*>(&Colors().symbolFont));
    const COLORREF oldText = dc->SetTextColor(Colors().buttonShadowColor);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    dc->DrawText(L"o", 1, &rect, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
    dc->SelectObject(oldFont);
}

// Fills the button and frames it in one light colour; the dropped and hot states then draw a
// two-colour border over that frame.
void CZYSPVisualManager::OnDrawComboDropButton(CDC* dc, CRect rect, BOOL disabled, BOOL dropped, BOOL highlighted,
                                               CZYSPToolbarComboBoxButton*)
{
    dc->FillSolidRect(&rect, Colors().buttonFaceColor);
    FrameColor(dc, rect, Colors().highlight3dColor);
    const CSize glyph = CZYSPMenuImages::GetMenuImageSize();
    CPoint at(rect.left + (rect.Width() - glyph.cx) / 2 + 1, rect.top + (rect.Height() - glyph.cy) / 2 + 1);
    if (dropped) {
        // A dropped button moves its border and arrow by the same pixel, so that they stay
        // aligned.
        rect.OffsetRect(1, 1);
        at.Offset(1, 1);
        dc->Draw3dRect(&rect, Colors().buttonShadowColor, Colors().highlight3dColor);
    } else if (highlighted) {
        dc->Draw3dRect(&rect, Colors().highlight3dColor, Colors().buttonShadowColor);
    }
    CZYSPMenuImages::DrawMenuImage(dc, CZYSPMenuImages::ArrowDown, at,
                                   disabled ? CZYSPMenuImages::ImageGray : CZYSPMenuImages::ImageBlack);
}

// An idle combo box has no border. In the flat look the border lies one pixel further in and has a
// single dark colour.
void CZYSPVisualManager::OnDrawComboBorder(CDC* dc, CRect rect, BOOL, BOOL dropped, BOOL highlighted,
                                           CZYSPToolbarComboBoxButton*)
{
    if (!dropped && !highlighted)
        return;
    if (flatMenuLook) {
        rect.DeflateRect(1, 1);
        FrameColor(dc, rect, Colors().darkShadow3dColor);
    } else {
        dc->Draw3dRect(&rect, Colors().buttonShadowColor, Colors().highlight3dColor);
    }
}

// Only a hot edit box gets an edge; otherwise nothing is drawn.
void CZYSPVisualManager::OnDrawEditBorder(CDC* dc, CRect rect, BOOL, BOOL highlighted, CZYSPToolbarEditBoxButton*)
{
    if (highlighted)
        dc->DrawEdge(&rect, EDGE_SUNKEN, BF_RECT);
}

// The face colour goes over the whole strip first, so it remains as a margin of 2 pixels at the
// sides and 1 at top and bottom round the caption colour.
void CZYSPVisualManager::OnDrawTearOffCaption(CDC* dc, CRect rect, BOOL active)
{
    FillWithBrush(dc, rect, static_cast<HBRUSH>(Colors().faceBrush.GetSafeHandle()));
    rect.DeflateRect(2, 1);
    FillWithSysColor(dc, rect, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
}

// Paints only what differs from the bar's face, so in many states it does nothing. The dither
// depends on the button's own style bits and not on state: a call with ButtonsIsPressed for an
// unchecked button leaves the background as it is.
void CZYSPVisualManager::OnFillButtonInterior(CDC* dc, CZYSPToolbarButton* button, CRect rect, ZYSPButtonState state)
{
    const ZYSPButtonFacts facts = ZYSPReadButton(button);
    // The show-all button is settled here: it gets a highlight when hot and otherwise nothing.
    if (facts.kinds & ZYSPButtonShowAll) {
        if (state == ButtonsIsHighlighted) {
            CZYSPDrawManager draw(*dc);
            draw.HighlightRect(rect);
        }
        return;
    }
    if ((facts.kinds & ZYSPButtonStack) || ZYSPReadToolbarSettings().customizing || state == ButtonsIsHighlighted)
        return;
    if (facts.style & (kButtonChecked | kButtonIndeterminate)) {
        // Two system border widths stay free on each side, which keeps the dither inside the
        // button's border.
        rect.DeflateRect(2 * GetSystemMetrics(SM_CXBORDER), 2 * GetSystemMetrics(SM_CYBORDER));
        FillWithBrush(dc, rect, static_cast<HBRUSH>(Colors().ditherBrush.GetSafeHandle()));
    }
}

// Pressed and highlighted use the same two colours in opposite order; any other state draws no
// border. Stack buttons take the darker shadow.
void CZYSPVisualManager::OnDrawButtonBorder(CDC* dc, CZYSPToolbarButton* button, CRect rect, ZYSPButtonState state)
{
    const ZYSPButtonFacts facts = ZYSPReadButton(button);
    const COLORREF shadow =
        (facts.kinds & ZYSPButtonStack) ? Colors().darkShadow3dColor : Colors().buttonShadowColor;
    if (state == ButtonsIsPressed)
        dc->Draw3dRect(&rect, shadow, Colors().highlight3dColor);
    else if (state == ButtonsIsHighlighted)
        dc->Draw3dRect(&rect, Colors().highlight3dColor, shadow);
}

// Leaves the text colour parameter alone, so the colour chosen by the caller stands.
void CZYSPVisualManager::OnHighlightMenuItem(CDC* dc, CZYSPToolbarButton*, CRect rect, COLORREF&)
{
    FillWithBrush(dc, rect, static_cast<HBRUSH>(Colors().selectionBrush.GetSafeHandle()));
}

void CZYSPVisualManager::OnHighlightRarelyUsedMenuItems(CDC* dc, CRect rect)
{
    CZYSPDrawManager draw(*dc);
    draw.HighlightRect(rect, -1);
    dc->Draw3dRect(&rect, Colors().buttonShadowColor, Colors().highlight3dColor);
}

// The cases are ordered: a stack button's colours come first, then grey for disabled ones, then
// the hot colour if one is set. A disabled button therefore never takes the hot colour.
COLORREF CZYSPVisualManager::GetToolbarButtonTextColor(CZYSPToolbarButton* button, ZYSPButtonState state)
{
    const ZYSPButtonFacts facts = ZYSPReadButton(button);
    const ZYSPToolbarSettings settings = ZYSPReadToolbarSettings();
    // While customising, a button counts as disabled when it cannot be edited, whatever its style
    // says.
    const bool disabled = settings.customizing ? !facts.editable : (facts.style & kButtonDisabled) != 0;
    if (facts.kinds & ZYSPButtonStack)
        return GetSysColor(disabled ? COLOR_BTNFACE : COLOR_WINDOW);
    if (disabled)
        return Colors().grayTextColor;
    if (state == ButtonsIsHighlighted && settings.hotTextColor != kZYSPDefaultColor)
        return settings.hotTextColor;
    return Colors().buttonTextColor;
}

COLORREF CZYSPVisualManager::GetCaptionBarTextColor(CZYSPCaptionBar*)
{
    return GetSysColor(COLOR_WINDOW);
}

// Sets the text colour through the reference, so the caller should draw the label after this call.
void CZYSPVisualManager::OnFillStackPageButton(CDC* dc, CRect& rect, BOOL, BOOL, COLORREF& textColor)
{
    FillWithBrush(dc, rect, static_cast<HBRUSH>(Colors().faceBrush.GetSafeHandle()));
    textColor = Colors().buttonTextColor;
}

// rect comes back smaller, by 2 pixels a side when highlighted or pressed and by 1 when idle.
// Sunken needs both flags; either one alone gives the full raised frame.
void CZYSPVisualManager::OnDrawStackPageButtonBorder(CDC* dc, CRect& rect, BOOL highlighted, BOOL pressed)
{
    const CZYSPGlobalData& c = Colors();
    if (highlighted && pressed) {
        Frame3d(dc, rect, c.darkShadow3dColor, c.buttonFaceColor);
        Frame3d(dc, rect, c.buttonShadowColor, c.highlight3dColor);
    } else if (highlighted || pressed) {
        Frame3d(dc, rect, c.buttonFaceColor, c.darkShadow3dColor);
        Frame3d(dc, rect, c.highlight3dColor, c.buttonShadowColor);
    } else {
        Frame3d(dc, rect, c.highlight3dColor, c.buttonShadowColor);
    }
}

void CZYSPVisualManager::OnEraseTabsArea(CDC* dc, CRect rect, const CZYSPBaseTabWnd*)
{
    FillWithBrush(dc, rect, static_cast<HBRUSH>(Colors().faceBrush.GetSafeHandle()));
}

// Flat tabs are filled outlines with their text drawn here. The others are built from lines and
// pass their icon and label to DrawTabContent. Text colour and background mode are saved at the
// top and restored at the end for both kinds.
void CZYSPVisualManager::OnDrawTab(CDC* dc, CRect tabRect, int tab, BOOL active, const CZYSPBaseTabWnd* tabWnd)
{
    const ZYSPTabWndFacts window = ZYSPReadTabWnd(tabWnd);
    const ZYSPTabFacts facts = ZYSPReadTab(tabWnd, tab);
    const COLORREF oldText = dc->GetTextColor();
    // A tab's own text colour counts only while it is inactive; the active tab keeps the colour
    // already set in the dc.
    if (!active && facts.textColor != kZYSPDefaultColor)
        dc->SetTextColor(facts.textColor);
    const int oldMode = dc->SetBkMode(TRANSPARENT);

    if (window.flat) {
        const int half = window.tabsHeight / 2;
        POINT points[4];
        // The slanted sides take half the tab height. For a tab (0,0,100,20) and a tabs height of
        // 20, the top form runs through (10,1), (0,20), (100,20) and (90,1).
        if (window.locationTop) {
            points[0] = {tabRect.left + half, tabRect.top + 1};
            points[1] = {tabRect.left, tabRect.bottom};
            points[2] = {tabRect.right, tabRect.bottom};
            points[3] = {tabRect.right - half, tabRect.top + 1};
        } else {
            points[0] = {tabRect.left, tabRect.top};
            points[1] = {tabRect.left + half, tabRect.bottom - 1};
            points[2] = {tabRect.right - half, tabRect.bottom - 1};
            points[3] = {tabRect.right, tabRect.top};
        }
        HBRUSH tabBrush = nullptr;
        HGDIOBJ oldBrush = nullptr;
        // Without a colour of its own the tab is filled with whatever brush the caller has in the
        // dc.
        if (!active && facts.backColor != kZYSPDefaultColor) {
            tabBrush = CreateSolidBrush(facts.backColor);
            oldBrush = SelectObject(dc->GetSafeHdc(), tabBrush);
        }
        dc->Polygon(points, 4);
        if (tabBrush) {
            // The old brush goes back first, because a brush still selected into a dc must not be
            // deleted.
            SelectObject(dc->GetSafeHdc(), oldBrush);
            DeleteObject(tabBrush);
        }
        CRect textRect = tabRect;
        if (window.locationTop)
            textRect.OffsetRect(2, 1);
        else
            textRect.bottom -= 1;
        dc->DrawText(facts.label, &textRect,
                     DT_CENTER | DT_VCENTER | DT_SINGLELINE | (window.labelsNoPrefix ? DT_NOPREFIX : 0));
    } else {
        // Inactive tabs are 2 pixels shorter on the side away from the page, so the active one
        // stands out. Their fill lies one pixel inside the edges drawn next.
        if (!active) {
            if (window.locationTop)
                tabRect.top += 2;
            else
                tabRect.bottom -= 2;
            if (facts.backColor != kZYSPDefaultColor) {
                CRect fill = tabRect;
                fill.DeflateRect(1, 1);
                FillColor(dc, fill, facts.backColor);
            }
        }
        CPen highlightPen(PS_SOLID, 1, Colors().highlight3dColor);
        CPen shadowPen(PS_SOLID, 1, Colors().buttonShadowColor);
        HDC hdc = dc->GetSafeHdc();
        // The first selection yields the caller's pen. It must be back in the dc before the two
        // CPen objects go out of scope and delete theirs.
        HGDIOBJ oldPen = SelectObject(hdc, GetStockObject(BLACK_PEN));
        if (window.locationTop) {
            // The active tab's right edge goes one pixel further down, to meet the page.
            const int start = active ? tabRect.bottom : tabRect.bottom - 1;
            MoveToEx(hdc, tabRect.right, start, nullptr);
            LineTo(hdc, tabRect.right, tabRect.top + 2);
            LineTo(hdc, tabRect.right - 2, tabRect.top);
            // Changing the pen keeps the current position, so the next LineTo goes on from the
            // corner where the black line stopped. The order of these calls is the outline itself.
            SelectObject(hdc, highlightPen.GetSafeHandle());
            LineTo(hdc, tabRect.left + 2, tabRect.top);
            LineTo(hdc, tabRect.left, tabRect.top + 2);
            LineTo(hdc, tabRect.left, tabRect.bottom);
            SelectObject(hdc, shadowPen.GetSafeHandle());
            MoveToEx(hdc, tabRect.right - 1, start, nullptr);
            LineTo(hdc, tabRect.right - 1, tabRect.top + 1);
        } else {
            SelectObject(hdc, highlightPen.GetSafeHandle());
            MoveToEx(hdc, tabRect.left, tabRect.top, nullptr);
            LineTo(hdc, tabRect.left, tabRect.bottom - 2);
            SelectObject(hdc, GetStockObject(BLACK_PEN));
            LineTo(hdc, tabRect.left + 2, tabRect.bottom);
            LineTo(hdc, tabRect.right - 2, tabRect.bottom);
            LineTo(hdc, tabRect.right, tabRect.bottom - 2);
            // LineTo leaves out its end point, so the target is one above the top to have the top
            // pixel drawn.
            LineTo(hdc, tabRect.right, tabRect.top - 1);
            SelectObject(hdc, shadowPen.GetSafeHandle());
            MoveToEx(hdc, tabRect.left + 3, tabRect.bottom - 1, nullptr);
            LineTo(hdc, tabRect.right - 2, tabRect.bottom - 1);
            LineTo(hdc, tabRect.right - 1, tabRect.bottom - 2);
            LineTo(hdc, tabRect.right - 1, tabRect.top - 1);
        }
        SelectObject(hdc, oldPen);
        if (active) {
            // Joins the active tab to its page.
            const CRect joint = window.locationTop
                ? CRect(tabRect.left, tabRect.bottom, tabRect.right - 1, tabRect.bottom + 3)
                : CRect(tabRect.left, tabRect.top - 3, tabRect.right - 1, tabRect.top);
            // Drawn after the outline, so that it covers the page's edge below or above the tab, 3
            // pixels deep.
            FillWithBrush(dc, joint, static_cast<HBRUSH>(Colors().faceBrush.GetSafeHandle()));
        }
        // Reads the colour back from the dc, which passes on a tab's own text colour set above.
        DrawTabContent(dc, tabRect, active, window, facts, dc->GetTextColor());
    }
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
}

// Places the icon 4 pixels from the left and the label after it, shortened with an ellipsis when
// it does not fit. It restores the dc's colour and mode itself, so OnDrawTab can call it at any
// point.
void CZYSPVisualManager::DrawTabContent(CDC* dc, const CRect& tabRect, BOOL active, const ZYSPTabWndFacts& window,
                                        const ZYSPTabFacts& facts, COLORREF textColor)
{
    // A tab too narrow for the margin and the image shows neither image nor label.
    if (tabRect.Width() < 4 + facts.imageSize.cx)
        return;
    // Centres the image and lifts it a pixel on the active tab of a bottom row: with a tab 20 high
    // and an image of 16 it starts 2 below the top, or 1 when lifted.
    const int imageTop =
        tabRect.top + (tabRect.Height() - facts.imageSize.cy) / 2 - (active && !window.locationTop ? 1 : 0);
    const CPoint imageAt(tabRect.left + 4, imageTop);
    // An icon takes precedence over the image list, and a negative index draws no image.
    if (facts.icon)
        dc->DrawState(imageAt, facts.imageSize, facts.icon, DST_ICON | DSS_NORMAL, static_cast<HBRUSH>(nullptr));
    else if (facts.imageList && facts.imageIndex >= 0)
        ImageList_Draw(facts.imageList->GetSafeHandle(), facts.imageIndex, dc->GetSafeHdc(), imageAt.x, imageAt.y,
                       ILD_TRANSPARENT);
    CRect textRect = tabRect;
    // Leaves 4 pixels on either side of the image: an image 16 wide covers 4 to 20 and the label
    // starts at 24. The width comes from the facts, whether or not an image was drawn.
    textRect.left += facts.imageSize.cx + 8;
    const COLORREF oldText = dc->SetTextColor(textColor);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    dc->DrawText(facts.label, &textRect,
                 DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | (window.labelsNoPrefix ? DT_NOPREFIX : 0));
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
}

void CZYSPVisualManager::OnEraseTabsButton(CDC* dc, CRect rect, CZYSPButton*, CZYSPBaseTabWnd*)
{
    FillWithBrush(dc, rect, static_cast<HBRUSH>(Colors().faceBrush.GetSafeHandle()));
}

// Hands back the area for the button's content. From (0,0,16,16) a raised button leaves
// (2,2,14,14) and a pressed one (4,4,14,14), which moves centred content one pixel down and right.
void CZYSPVisualManager::OnDrawTabsButtonBorder(CDC* dc, CRect& rect, CZYSPButton* button, UINT stateBits,
                                                CZYSPBaseTabWnd*)
{
    const ZYSPTabButtonFacts facts = ZYSPReadTabButton(button);
    if ((facts.pushed && facts.hot) || (stateBits & 1)) {
        dc->Draw3dRect(&rect, Colors().darkShadow3dColor, Colors().highlight3dColor);
        rect.left += 2;
        rect.top += 2;
    } else {
        dc->Draw3dRect(&rect, Colors().highlight3dColor, Colors().darkShadow3dColor);
    }
    rect.DeflateRect(2, 2);
}

// Fills the row and returns the text colour that goes with the fill, so callers should use both
// together.
COLORREF CZYSPVisualManager::OnFillCommandsListBackground(CDC* dc, CRect rect, BOOL selected)
{
    if (selected) {
        FillWithBrush(dc, rect, static_cast<HBRUSH>(Colors().selectionBrush.GetSafeHandle()));
        return GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    FillWithBrush(dc, rect, static_cast<HBRUSH>(Colors().faceBrush.GetSafeHandle()));
    return Colors().buttonTextColor;
}

// A mini frame that hosts a toolbar keeps the active caption colour even when it is inactive.
COLORREF CZYSPVisualManager::OnFillMiniFrameCaption(CDC* dc, CRect captionRect, CZYSPMiniFrameWnd* frame,
                                                    BOOL active)
{
    const bool hostsToolbar = ZYSPReadMiniFrame(frame).hostsToolbar;
    FillWithSysColor(dc, captionRect, hostsToolbar || active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    return GetSysColor(COLOR_CAPTIONTEXT);
}

// Three nested frames, each drawn inside the last, cover 3 pixels on every side. The innermost has
// a single colour, the button face.
void CZYSPVisualManager::OnDrawMiniFrameBorder(CDC* dc, CZYSPMiniFrameWnd*, CRect windowRect, CRect)
{
    const CZYSPGlobalData& c = Colors();
    Frame3d(dc, windowRect, c.buttonFaceColor, c.darkShadow3dColor);
    Frame3d(dc, windowRect, c.highlight3dColor, c.buttonShadowColor);
    Frame3d(dc, windowRect, c.buttonFaceColor, c.buttonFaceColor);
}

// A pressed header moves the left and top of rect by one pixel, so text laid out in it afterwards
// shifts with the press.
void CZYSPVisualManager::OnDrawHeaderItem(CWnd*, CDC* dc, CRect& rect, BOOL pressed, BOOL)
{
    if (pressed) {
        FrameColor(dc, rect, Colors().buttonShadowColor);
        rect.left++;
        rect.top++;
    } else {
        dc->Draw3dRect(&rect, Colors().highlight3dColor, Colors().buttonShadowColor);
    }
}

// Draws the triangle as one connected path, light first and dark for the rest; the pen changes in
// the middle without moving the position.
void CZYSPVisualManager::OnDrawHeaderArrow(CWnd*, CDC* dc, CRect& rect, BOOL up)
{
    CPen highlightPen(PS_DASH, 1, Colors().highlight3dColor);
    CPen darkPen(PS_DASH, 1, Colors().darkShadow3dColor);
    HDC hdc = dc->GetSafeHdc();
    HGDIOBJ oldPen = SelectObject(hdc, highlightPen.GetSafeHandle());
    const int centre = rect.left + rect.Width() / 2;
    if (up) {
        MoveToEx(hdc, rect.left, rect.bottom, nullptr);
        LineTo(hdc, rect.right, rect.bottom);
        LineTo(hdc, centre, rect.top);
        SelectObject(hdc, darkPen.GetSafeHandle());
        LineTo(hdc, rect.left, rect.bottom);
    } else {
        MoveToEx(hdc, rect.right, rect.top, nullptr);
        LineTo(hdc, centre, rect.bottom);
        SelectObject(hdc, darkPen.GetSafeHandle());
        LineTo(hdc, rect.left, rect.top);
        LineTo(hdc, rect.right, rect.top);
    }
    // Both pens are deleted when the method returns, so the caller's pen has to be back in the dc
    // by then.
    SelectObject(hdc, oldPen);
}

void CZYSPVisualManager::OnFillPanelBackground(CDC* dc, CRect rect)
{
    FillWithSysColor(dc, rect, COLOR_WINDOW);
}

// Paints the caption, the name, and for a collapsible group with a name a square arrow box at the
// right end.
void CZYSPVisualManager::OnDrawPanelGroupCaption(CDC* dc, const ZYSPPanelGroup* group, BOOL highlighted, BOOL,
                                                 BOOL collapsible)
{
    if (!group)
        return;
    const CRect caption = group->captionRect;
    FillWithBrush(dc, caption, static_cast<HBRUSH>(group->special ? Colors().selectionBrush.GetSafeHandle()
                                                                  : Colors().faceBrush.GetSafeHandle()));
    const int square = caption.Height();
    // Keeps the square at the right free even when no box is drawn. A caption 25 high and 200 wide
    // leaves text room up to 175.
    CRect textRect(caption.left + panelMetrics[4], caption.top + panelMetrics[5], caption.right - square,
                   caption.bottom);
    CFont* oldFont = dc->SelectObject(const_cast<CFont*>(&Colors().boldFont));
    const COLORREF oldText = dc->SetTextColor(GetSysColor(group->special ? COLOR_WINDOW : COLOR_WINDOWTEXT));
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    dc->DrawText(group->name, &textRect, DT_SINGLELINE);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
    dc->SelectObject(oldFont);
    if (collapsible && !group->name.IsEmpty()) {
        CRect box(caption.right - square, caption.top, caption.right, caption.bottom);
        if (highlighted) {
            FillWithBrush(dc, box, static_cast<HBRUSH>(Colors().faceBrush.GetSafeHandle()));
            dc->Draw3dRect(&box, GetSysColor(COLOR_WINDOW), Colors().buttonShadowColor);
        }
        // The arrow points down while the group is collapsed and up while it is open.
        DrawGlyphCentered(dc, box, group->collapsed ? CZYSPMenuImages::ArrowDown : CZYSPMenuImages::ArrowUp,
                          CZYSPMenuImages::ImageBlack);
    }
}

void CZYSPVisualManager::OnDrawPanelGroupFrame(CDC* dc, CRect rect, BOOL special, BOOL)
{
    CPen pen(PS_SOLID, 1, special ? Colors().selectionColor : Colors().buttonFaceColor);
    HDC hdc = dc->GetSafeHdc();
    HGDIOBJ oldPen = SelectObject(hdc, pen.GetSafeHandle());
    // From just short of the top-right corner round to the right edge below it.
    const POINT outline[] = {{rect.right - 2, rect.top},
                             {rect.left, rect.top},
                             {rect.left, rect.bottom - 1},
                             {rect.right - 1, rect.bottom - 1},
                             {rect.right - 1, rect.top}};
    // Four lines through five points leave the bottom of rect at bottom - 1 and its right side at
    // right - 1, so the frame stays inside rect. The pen only outlines; the inside is not filled.
    Polyline(hdc, outline, 5);
    SelectObject(hdc, oldPen);
}

// Takes font and colour from the caller, so entries can differ in style and share one layout. The
// label follows the icon's width and a fixed gap from panelMetrics.
void CZYSPVisualManager::DrawPanelEntryWith(CDC* dc, const ZYSPPanelEntry& entry, CImageList* images,
                                            const CFont& font, COLORREF textColor)
{
    int iconWidth = 0;
    // iconWidth stays 0 without a usable image list or index, so the label then starts at the gap
    // alone.
    if (images && images->GetSafeHandle() && entry.icon >= 0) {
        int width = 0, height = 0;
        ImageList_GetIconSize(images->GetSafeHandle(), &width, &height);
        iconWidth = width;
        ImageList_Draw(images->GetSafeHandle(), entry.icon, dc->GetSafeHdc(), entry.rect.left, entry.rect.top,
                       ILD_TRANSPARENT);
    }
    CRect textRect = entry.rect;
    textRect.left += iconWidth + panelMetrics[7];
    CFont* oldFont = dc->SelectObject(const_cast<CFont*>(&font));
    const COLORREF oldText = dc->SetTextColor(textColor);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    dc->DrawText(entry.text, &textRect, DT_SINGLELINE | DT_VCENTER);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
    dc->SelectObject(oldFont);
}

// Only an entry that is active as well as hot is underlined; a hot but inactive one looks like any
// other.
void CZYSPVisualManager::OnDrawPanelEntry(CDC* dc, const ZYSPPanelEntry* entry, CImageList* images, BOOL hot, BOOL)
{
    if (!entry)
        return;
    DrawPanelEntryWith(dc, *entry, images, entry->active && hot ? Colors().underlineFont : Colors().regularFont,
                       GetSysColor(COLOR_WINDOWTEXT));
}
