/*
 * Paints toolbars, menus, captions, status bars and panels with the Windows visual styles, one
 * theme class per kind of part. The constructor obtains a table of theme functions, and
 * OnUpdateSystemColors opens the theme handles that the drawing methods test. Each override that
 * needs a theme checks its own handle first: null sends the call to a parent look, otherwise it
 * picks a part and state number and mostly hands them to DrawPart. The handles are therefore the
 * state shared by all drawing, and they must be reopened whenever system colours or themes change.
 */
#include "ZYSPWinXPVisualManager.h"

#include "toolkit/commandbars/ZYSPMenuImages.h"
#include "toolkit/docking/ZYSPGlobalData.h"

#include "classlib/ImageList.h"
#include "classlib/WinThread.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CZYSPWinXPVisualManager, CZYSPVisualManagerXP)

namespace {

// These bits sit in the high word of a button's style and are tested with a bitwise and, so
// several can be set at once; the order of the tests decides which one shows.
constexpr UINT kButtonChecked = 0x10000;    // TBBS_CHECKED
constexpr UINT kButtonPressed = 0x20000;    // TBBS_PRESSED
constexpr UINT kButtonDisabled = 0x40000;   // TBBS_DISABLED

// Parts and states of the visual-style classes, by their numbers.
constexpr int kPushButton = 1;   // BUTTON
// The first three numbers also serve as normal, hot and pressed for the toolbar, combo box,
// header, window button and panel group button parts, which number those states alike. Renumbering
// them for push buttons would change all of these.
constexpr int kPushNormal = 1, kPushHot = 2, kPushPressed = 3, kPushDisabled = 4;
constexpr int kToolbarButton = 1, kToolbarSeparator = 5, kToolbarSeparatorVert = 6;   // TOOLBAR
constexpr int kToolbarDisabled = 4, kToolbarChecked = 5, kToolbarHotChecked = 6;
constexpr int kRebarGripper = 1, kRebarGripperVert = 2;                                 // REBAR
constexpr int kMdiMinButton = 16, kMdiCloseButton = 20, kMdiRestoreButton = 21;         // WINDOW
constexpr int kStatusPane = 1;                                                          // STATUS
constexpr int kProgressBar = 1, kProgressChunk = 3;                                     // PROGRESS
constexpr int kScrollSizeBox = 10, kSizeBoxRightAlign = 1;                              // SCROLLBAR
constexpr int kComboDropDown = 1;                                                       // COMBOBOX
constexpr int kHeaderItem = 1;                                                          // HEADER
// EXPLORERBAR
constexpr int kExplorerHeaderBackground = 1;
constexpr int kNormalGroupBackground = 5, kNormalGroupCollapse = 6, kNormalGroupExpand = 7, kNormalGroupHead = 8;
constexpr int kSpecialGroupBackground = 9, kSpecialGroupCollapse = 10, kSpecialGroupExpand = 11,
              kSpecialGroupHead = 12;

// Borrowed, not owned. A look copies the table while it is constructed, so the pointer has to stay
// valid only as long as new looks may be made with it.
const ZYSPThemeLibrary* g_pinnedLibrary = nullptr;

const CZYSPGlobalData& Colors()
{
    return zyspGlobalData;
}

void FillFace(CDC* dc, const CRect& rect)
{
    ::FillRect(dc->GetSafeHdc(), &rect, static_cast<HBRUSH>(Colors().faceBrush.GetSafeHandle()));
}

void FrameSysColor(CDC* dc, const CRect& rect, int sysColor)
{
    ::FrameRect(dc->GetSafeHdc(), &rect, ::GetSysColorBrush(sysColor));
}

template <class Proc>
Proc EntryPoint(HMODULE module, const char* name)
{
    // GetProcAddress gives null for a name the module does not export, and that null is passed on
    // unchanged. HasEntryPoints and DrawPart are where it is caught.
    return reinterpret_cast<Proc>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

} // namespace

// Swaps the pointer and hands back the old one, so a caller can restore the earlier table when it
// is done. Looks that already exist keep their own copy and do not notice the change.
const ZYSPThemeLibrary* ZYSPPinThemeLibrary(const ZYSPThemeLibrary* table)
{
    const ZYSPThemeLibrary* previous = g_pinnedLibrary;
    g_pinnedLibrary = table;
    return previous;
}

CZYSPWinXPVisualManager::CZYSPWinXPVisualManager(BOOL temporary) : CZYSPVisualManagerXP(temporary)
{
    hotImageShadow = FALSE;
    // Ten layout distances for panels, addressed by position. The group caption code below reads
    // entry 4 (13) as the left inset of its text and entry 5 (7) as the top inset.
    const int metrics[10] = {12, 12, 15, 25, 13, 7, 12, 5, 4, 1};
    std::copy(std::begin(metrics), std::end(metrics), panelMetrics);
    if (g_pinnedLibrary) {
        // A copy of the table is taken and no module is loaded, so m_themeModule stays null and
        // the destructor frees nothing for a pinned table.
        m_library = *g_pinnedLibrary;
    } else {
        m_themeModule = ::LoadLibraryW(L"UxTheme.dll");
        if (m_themeModule) {
            // Loaded says only that the module is there. Single functions may still be null, which
            // is why opening the themes checks HasEntryPoints separately.
            m_library.loaded = true;
            m_library.openThemeData = EntryPoint<decltype(m_library.openThemeData)>(m_themeModule, "OpenThemeData");
            m_library.closeThemeData =
                EntryPoint<decltype(m_library.closeThemeData)>(m_themeModule, "CloseThemeData");
            m_library.drawThemeBackground =
                EntryPoint<decltype(m_library.drawThemeBackground)>(m_themeModule, "DrawThemeBackground");
        }
    }
    // Opens the themes for the first time. A virtual call made in a constructor reaches this
    // class's version and not one of a further derived class.
    if (m_library.loaded)
        OnUpdateSystemColors();
}

CZYSPWinXPVisualManager::~CZYSPWinXPVisualManager()
{
    // The handles must be closed before the module is freed, because closeThemeData points to code
    // inside that module.
    if (m_library.loaded)
        CloseAllThemes();
    if (m_themeModule)
        ::FreeLibrary(m_themeModule);
}

// All three functions are needed together: a theme that could be opened but not drawn or closed
// would be of no use, so a partial table leaves the handles unopened.
bool CZYSPWinXPVisualManager::HasEntryPoints() const
{
    return m_library.openThemeData && m_library.closeThemeData && m_library.drawThemeBackground;
}

void CZYSPWinXPVisualManager::CloseAllThemes()
{
    if (!m_library.closeThemeData)
        return;
    // The handles are closed but not set to null here. OnUpdateSystemColors overwrites all ten
    // straight afterwards, so a new theme member has to be added both to this list and to the
    // opening code.
    for (ZYSPThemeHandle theme : {toolbarTheme, rebarTheme, statusTheme, buttonTheme, windowTheme, comboTheme,
                                  progressTheme, headerTheme, scrollBarTheme, explorerBarTheme}) {
        if (theme)
            m_library.closeThemeData(theme);
    }
}

// Reopens every theme class, since handles opened under the old theme or colour scheme do not
// follow a change. The parent look refreshes first, so its values are in place before this class
// adjusts hotImageShadow.
void CZYSPWinXPVisualManager::OnUpdateSystemColors()
{
    CZYSPVisualManagerXP::OnUpdateSystemColors();
    hotImageShadow = TRUE;
    if (!m_library.loaded)
        return;
    // Old handles go before new ones are assigned; otherwise each colour change would leak ten of
    // them. On the first call they are all null and the loop does nothing.
    CloseAllThemes();
    if (!HasEntryPoints())
        return;
    CWnd* mainWnd = AfxGetMainWnd();
    // A null window is accepted by OpenThemeData, so the look can be made before the application
    // has a main window.
    HWND window = mainWnd ? mainWnd->GetSafeHwnd() : nullptr;
    const auto open = [this, window](LPCWSTR name) { return m_library.openThemeData(window, name); };
    // OpenThemeData returns null when visual styles are off or the class has no match. Each handle
    // stands alone, so one part may be themed while another falls back.
    toolbarTheme = open(L"TOOLBAR");
    buttonTheme = open(L"BUTTON");
    statusTheme = open(L"STATUS");
    windowTheme = open(L"WINDOW");
    rebarTheme = open(L"REBAR");
    comboTheme = open(L"COMBOBOX");
    progressTheme = open(L"PROGRESS");
    headerTheme = open(L"HEADER");
    scrollBarTheme = open(L"SCROLLBAR");
    explorerBarTheme = open(L"EXPLORERBAR");
    // The shadow under hot images stays on only for the flat look. An open WINDOW theme switches
    // it off again after it was set above.
    if (windowTheme)
        hotImageShadow = FALSE;
}

// The common way to the theme library. A null handle or missing draw function paints nothing, so
// callers choose their fallback before they come here. The last argument is the clip rectangle,
// and null means the part is not clipped further.
void CZYSPWinXPVisualManager::DrawPart(ZYSPThemeHandle theme, CDC* dc, int part, int state, const CRect& rect) const
{
    if (theme && m_library.drawThemeBackground)
        m_library.drawThemeBackground(theme, dc->GetSafeHdc(), part, state, &rect, nullptr);
}

// ---- Added operations ----

BOOL CZYSPWinXPVisualManager::DrawStackPageButton(CZYSPButton* button, CDC* dc, CRect& rect, COLORREF& textColor)
{
    // Without the theme the fill is left to OnFillStackPageButton, which also receives textColor
    // by reference. The themed branch leaves textColor as the caller set it.
    const ZYSPTabButtonFacts facts = ZYSPReadTabButton(button);
    if (!buttonTheme) {
        OnFillStackPageButton(dc, rect, facts.hot, facts.pushed, textColor);
        return TRUE;
    }
    CRect face = rect;
    // The face colour is laid one pixel beyond the button on each side, so pixels that the theme
    // part leaves transparent or does not reach show the face colour and not the old drawing.
    face.InflateRect(1, 1);
    FillFace(dc, face);
    // Pushed counts only while the button is also hot: a button held down with the mouse moved off
    // it is drawn normal.
    const int state = !facts.hot ? kPushNormal : (facts.pushed ? kPushPressed : kPushHot);
    DrawPart(buttonTheme, dc, kPushButton, state, rect);
    return TRUE;
}

BOOL CZYSPWinXPVisualManager::DrawPushButton(CDC* dc, CRect rect, CZYSPButton* button, UINT)
{
    if (!buttonTheme)
        return FALSE;
    const ZYSPTabButtonFacts facts = ZYSPReadTabButton(button);
    // The background goes down first because theme button parts can have transparent corners.
    FillFace(dc, rect);
    int state = kPushNormal;
    // Disabled wins over everything. A checked button looks pressed even without the mouse, while
    // a pushed one needs the mouse over it: pushed but not hot ends as normal.
    if (facts.disabled)
        state = kPushDisabled;
    else if ((facts.pushed && facts.hot) || facts.checked)
        state = kPushPressed;
    else if (facts.hot)
        state = kPushHot;
    DrawPart(buttonTheme, dc, kPushButton, state, rect);
    return TRUE;
}

// ---- Overrides ----

void CZYSPWinXPVisualManager::OnFillBarBackground(CDC* dc, CZYSPBaseControlBar* bar, CRect clientRect,
                                                  CRect clipRect, BOOL nonClientArea)
{
    // With the theme open, popup menus get the plain system menu colour instead of the flat look's
    // background. All other bars still go to the parent look.
    if (windowTheme && (ZYSPReadBar(bar).kinds & ZYSPBarPopupMenuBar)) {
        // An empty clip rectangle means no restriction was given, so the whole client area is
        // filled.
        const CRect fill = clipRect.IsRectEmpty() ? clientRect : clipRect;
        ::FillRect(dc->GetSafeHdc(), &fill, ::GetSysColorBrush(COLOR_MENU));
        return;
    }
    CZYSPVisualManagerXP::OnFillBarBackground(dc, bar, clientRect, clipRect, nonClientArea);
}

void CZYSPWinXPVisualManager::OnDrawMenuBorder(CDC* dc, CZYSPPopupMenu* menu, CRect rect)
{
    if (windowTheme) {
        // Names the base look directly and so skips the flat look in between. Only the unthemed
        // branch below sets joinMenuToButton, and it does so before the flat look draws the
        // border.
        CZYSPVisualManager::OnDrawMenuBorder(dc, menu, rect);
        return;
    }
    joinMenuToButton = TRUE;
    CZYSPVisualManagerXP::OnDrawMenuBorder(dc, menu, rect);
}

void CZYSPWinXPVisualManager::OnDrawBarGripper(CDC* dc, CRect gripperRect, BOOL horizontal, CZYSPBaseControlBar* bar)
{
    if (!rebarTheme) {
        CZYSPVisualManagerXP::OnDrawBarGripper(dc, gripperRect, horizontal, bar);
        return;
    }
    const ZYSPBarFacts facts = ZYSPReadBar(bar);
    const bool dockingPane = (facts.kinds & ZYSPBarDockingPane) != 0;
    // A docking pane's gripper runs the other way from a toolbar's, so the flag is turned round
    // before the part is chosen and also applies to the title drawn below. With horizontal TRUE a
    // pane gets the vertical gripper part.
    if (dockingPane)
        horizontal = !horizontal;
    // The device context belongs to the caller, so both colours are saved here and put back in
    // reverse order after the gripper is drawn.
    const COLORREF oldText = dc->SetTextColor(Colors().buttonShadowColor);
    const COLORREF oldBack = dc->SetBkColor(Colors().buttonFaceColor);
    DrawPart(rebarTheme, dc, horizontal ? kRebarGripper : kRebarGripperVert, 0, gripperRect);
    dc->SetBkColor(oldBack);
    dc->SetTextColor(oldText);
    if (dockingPane) {
        CRect lines = gripperRect;
        // Keeps the title four pixels away from the left and right ends of the gripper; the height
        // is unchanged.
        lines.DeflateRect(4, 0);
        DrawDockingPaneTitle(dc, lines, horizontal, facts.windowText);
    }
}

void CZYSPWinXPVisualManager::OnDrawSeparator(CDC* dc, CZYSPBaseControlBar* bar, CRect rect, BOOL horizontal)
{
    if (!toolbarTheme) {
        CZYSPVisualManagerXP::OnDrawSeparator(dc, bar, rect, horizontal);
        return;
    }
    // State 0 is used here, as elsewhere in this code, for parts drawn without telling states
    // apart.
    DrawPart(toolbarTheme, dc, horizontal ? kToolbarSeparator : kToolbarSeparatorVert, 0, rect);
}

void CZYSPWinXPVisualManager::OnDrawCaptionButton(CDC* dc, CZYSPCaptionButton* button, BOOL active,
                                                  BOOL horizontal, BOOL stateFlag, BOOL disabled)
{
    if (!buttonTheme) {
        CZYSPVisualManagerXP::OnDrawCaptionButton(dc, button, active, horizontal, stateFlag, disabled);
        return;
    }
    const ZYSPCaptionButtonFacts facts = ZYSPReadCaptionButton(button);
    FillFace(dc, facts.rect);
    // Same order as for push buttons: disabled first, then pushed only while hot. A pushed button
    // that has lost the mouse is drawn normal.
    int state = kPushNormal;
    if (disabled)
        state = kPushDisabled;
    else if (facts.hot)
        state = facts.pushed ? kPushPressed : kPushHot;
    DrawPart(buttonTheme, dc, kPushButton, state, facts.rect);
    // The flat look's glyph alone: neither hot nor pushed, on an inactive caption.
    DrawGlyphCentered(dc, facts.rect, CaptionButtonGlyph(facts.hitTest, horizontal, stateFlag),
                      disabled ? CZYSPMenuImages::ImageGray : CZYSPMenuImages::ImageBlack);
}

void CZYSPWinXPVisualManager::OnDrawMenuSystemButton(CDC* dc, CRect rect, UINT systemCommand, UINT style,
                                                     BOOL highlighted)
{
    if (!windowTheme) {
        CZYSPVisualManagerXP::OnDrawMenuSystemButton(dc, rect, systemCommand, style, highlighted);
        return;
    }
    int part = 0;
    switch (systemCommand) {
    case SC_MINIMIZE: part = kMdiMinButton; break;
    case SC_CLOSE: part = kMdiCloseButton; break;
    case SC_RESTORE: part = kMdiRestoreButton; break;
    // Any other system command has no themed part here and draws nothing at all, not even the
    // fallback.
    default: return;
    }
    // Disabled comes before highlight, and the pressed bit shows only under highlight. A style of
    // 0x20000 without highlight therefore still gives the normal state.
    int state = kPushNormal;
    if (style & kButtonDisabled)
        state = kPushDisabled;
    else if (highlighted)
        state = (style & kButtonPressed) ? kPushPressed : kPushHot;
    DrawPart(windowTheme, dc, part, state, rect);
}

void CZYSPWinXPVisualManager::OnDrawStatusBarPaneBorder(CDC* dc, CZYSPStatusBar* bar, CRect paneRect, UINT paneId,
                                                        UINT style)
{
    if (!statusTheme) {
        CZYSPVisualManagerXP::OnDrawStatusBarPaneBorder(dc, bar, paneRect, paneId, style);
        return;
    }
    DrawPart(statusTheme, dc, kStatusPane, 0, paneRect);
}

void CZYSPWinXPVisualManager::OnDrawStatusBarProgress(CDC* dc, CZYSPStatusBar* bar, CRect rect, int total,
                                                      int current, COLORREF barColor, COLORREF endColor,
                                                      COLORREF textColor, BOOL showText)
{
    // The fallback is the base look, not the flat one. The caller's bar, end and text colours are
    // passed on only there; the themed branch takes its colours from the theme and from the global
    // data.
    if (!progressTheme) {
        CZYSPVisualManager::OnDrawStatusBarProgress(dc, bar, rect, total, current, barColor, endColor, textColor,
                                                    showText);
        return;
    }
    DrawPart(progressTheme, dc, kProgressBar, 0, rect);
    // Both the chunk width and the percentage divide by total, so an empty range stops after the
    // trough has been drawn.
    if (total == 0)
        return;
    CRect chunk = rect;
    chunk.DeflateRect(3, 3);
    // The product is taken in 64 bits, so a large current value cannot overflow before the
    // division. With rect 106 pixels wide the inner width is 100; current 30 of total 120 gives
    // 100 * 30 / 120 = 25 pixels, and the text below reads 25%.
    chunk.right = chunk.left + static_cast<int>(static_cast<long long>(chunk.Width()) * current / total);
    DrawPart(progressTheme, dc, kProgressChunk, 0, chunk);
    if (!showText)
        return;
    CString text;
    text.Format(L"%d%%", static_cast<int>(static_cast<long long>(current) * 100 / total));
    const COLORREF oldText = dc->SetTextColor(Colors().buttonTextColor);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    // The text is centred in the whole pane and not in the chunk, so it stays in place as the bar
    // grows. Transparent mode keeps the bar visible behind the digits.
    dc->DrawText(text, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
}

void CZYSPWinXPVisualManager::OnDrawStatusBarSizeBox(CDC* dc, CZYSPStatusBar* bar, CRect rect)
{
    if (!scrollBarTheme) {
        CZYSPVisualManager::OnDrawStatusBarSizeBox(dc, bar, rect);
        return;
    }
    DrawPart(scrollBarTheme, dc, kScrollSizeBox, kSizeBoxRightAlign, rect);
}

void CZYSPWinXPVisualManager::OnDrawComboDropButton(CDC* dc, CRect rect, BOOL disabled, BOOL dropped,
                                                    BOOL highlighted, CZYSPToolbarComboBoxButton* button)
{
    if (!comboTheme) {
        CZYSPVisualManagerXP::OnDrawComboDropButton(dc, rect, disabled, dropped, highlighted, button);
        return;
    }
    // Disabled wins, then dropped, then highlighted, so an open list looks pressed whether or not
    // the mouse is over it.
    const int state = disabled ? kPushDisabled : (dropped ? kPushPressed : (highlighted ? kPushHot : kPushNormal));
    DrawPart(comboTheme, dc, kComboDropDown, state, rect);
}

void CZYSPWinXPVisualManager::OnDrawComboBorder(CDC* dc, CRect rect, BOOL disabled, BOOL dropped, BOOL highlighted,
                                                CZYSPToolbarComboBoxButton* button)
{
    if (!windowTheme) {
        CZYSPVisualManagerXP::OnDrawComboBorder(dc, rect, disabled, dropped, highlighted, button);
        return;
    }
    // At rest the themed combo box has no border. When dropped or highlighted it gets a one-pixel
    // frame in the system highlight colour, set one pixel inside the rectangle.
    if (dropped || highlighted) {
        rect.DeflateRect(1, 1);
        FrameSysColor(dc, rect, COLOR_HIGHLIGHT);
    }
}

void CZYSPWinXPVisualManager::OnDrawEditBorder(CDC* dc, CRect rect, BOOL disabled, BOOL highlighted,
                                               CZYSPToolbarEditBoxButton* button)
{
    if (!windowTheme) {
        CZYSPVisualManagerXP::OnDrawEditBorder(dc, rect, disabled, highlighted, button);
        return;
    }
    if (highlighted)
        FrameSysColor(dc, rect, COLOR_HIGHLIGHT);
}

void CZYSPWinXPVisualManager::OnFillButtonInterior(CDC* dc, CZYSPToolbarButton* button, CRect rect,
                                                   ZYSPButtonState state)
{
    if (!toolbarTheme) {
        CZYSPVisualManagerXP::OnFillButtonInterior(dc, button, rect, state);
        return;
    }
    // The style bits outrank the passed state. Style 0x30000 is checked and pressed together;
    // checked is tested first, so a highlighted button of that style gets the hot-checked state
    // and the pressed bit is ignored.
    const UINT style = ZYSPReadButton(button).style;
    int themeState = kPushNormal;
    if (style & kButtonDisabled)
        themeState = kToolbarDisabled;
    else if (style & kButtonChecked)
        themeState = state == ButtonsIsHighlighted ? kToolbarHotChecked : kToolbarChecked;
    else if (style & kButtonPressed)
        themeState = kPushPressed;
    else if (state == ButtonsIsHighlighted)
        themeState = kPushHot;
    DrawPart(toolbarTheme, dc, kToolbarButton, themeState, rect);
}

void CZYSPWinXPVisualManager::OnDrawButtonBorder(CDC* dc, CZYSPToolbarButton* button, CRect rect,
                                                 ZYSPButtonState state)
{
    // The theme's button part already has its edge.
    if (!toolbarTheme)
        CZYSPVisualManagerXP::OnDrawButtonBorder(dc, button, rect, state);
}

void CZYSPWinXPVisualManager::OnHighlightMenuItem(CDC* dc, CZYSPToolbarButton* button, CRect rect,
                                                  COLORREF& textColor)
{
    // Themed menus use the base look's highlight and skip the flat look, matching the plain menu
    // background and border chosen above.
    if (windowTheme)
        CZYSPVisualManager::OnHighlightMenuItem(dc, button, rect, textColor);
    else
        CZYSPVisualManagerXP::OnHighlightMenuItem(dc, button, rect, textColor);
}

COLORREF CZYSPWinXPVisualManager::OnFillCommandsListBackground(CDC* dc, CRect rect, BOOL selected)
{
    if (!windowTheme)
        return CZYSPVisualManagerXP::OnFillCommandsListBackground(dc, rect, selected);
    ::FillRect(dc->GetSafeHdc(), &rect, ::GetSysColorBrush(COLOR_MENU));
    // The returned colour is the text colour to use on this background. It pairs with COLOR_MENU,
    // and the selected flag makes no difference in this branch.
    return ::GetSysColor(COLOR_MENUTEXT);
}

CSize CZYSPWinXPVisualManager::GetButtonExtraSize() const
{
    // Themed buttons ask for two more pixels each way. The value depends on a handle, so it can
    // change after OnUpdateSystemColors and any layout computed from it with it.
    return windowTheme ? CSize(2, 2) : CSize(0, 0);
}

void CZYSPWinXPVisualManager::OnDrawHeaderItem(CWnd* control, CDC* dc, CRect& rect, BOOL pressed, BOOL highlighted)
{
    if (!headerTheme) {
        CZYSPVisualManager::OnDrawHeaderItem(control, dc, rect, pressed, highlighted);
        return;
    }
    DrawPart(headerTheme, dc, kHeaderItem, pressed ? kPushPressed : (highlighted ? kPushHot : kPushNormal), rect);
}

void CZYSPWinXPVisualManager::OnDrawHeaderArrow(CWnd* control, CDC* dc, CRect& rect, BOOL up)
{
    if (!headerTheme) {
        CZYSPVisualManager::OnDrawHeaderArrow(control, dc, rect, up);
        return;
    }
    // The triangle fills the rectangle: its flat side lies on the bottom edge for up and on the
    // top edge for down, and its tip is at the middle. A rectangle from 10 to 20 puts the tip at x
    // = 15.
    const int centre = rect.left + rect.Width() / 2;
    POINT triangle[3];
    if (up)
        triangle[0] = {rect.left, rect.bottom}, triangle[1] = {rect.right, rect.bottom}, triangle[2] = {centre, rect.top};
    else
        triangle[0] = {rect.left, rect.top}, triangle[1] = {rect.right, rect.top}, triangle[2] = {centre, rect.bottom};
    HDC hdc = dc->GetSafeHdc();
    HBRUSH brush = ::CreateSolidBrush(Colors().buttonShadowColor);
    HGDIOBJ oldBrush = ::SelectObject(hdc, brush);
    // The null pen leaves out the outline, so only the brush shows. Both old objects are selected
    // back before the brush is deleted, as GDI does not delete a brush that is still selected.
    HGDIOBJ oldPen = ::SelectObject(hdc, ::GetStockObject(NULL_PEN));
    ::Polygon(hdc, triangle, 3);
    ::SelectObject(hdc, oldPen);
    ::SelectObject(hdc, oldBrush);
    ::DeleteObject(brush);
}

void CZYSPWinXPVisualManager::OnFillPanelBackground(CDC* dc, CRect rect)
{
    if (!explorerBarTheme) {
        CZYSPVisualManager::OnFillPanelBackground(dc, rect);
        return;
    }
    DrawPart(explorerBarTheme, dc, kExplorerHeaderBackground, 0, rect);
}

void CZYSPWinXPVisualManager::OnDrawPanelGroupCaption(CDC* dc, const ZYSPPanelGroup* group, BOOL highlighted,
                                                      BOOL unused, BOOL collapsible)
{
    // A group without a name, or no group at all, has no themed caption and goes to the flat look,
    // which therefore has to cope with a null group.
    if (!explorerBarTheme || !group || group->name.IsEmpty()) {
        CZYSPVisualManagerXP::OnDrawPanelGroupCaption(dc, group, highlighted, unused, collapsible);
        return;
    }
    const CRect caption = group->captionRect;
    DrawPart(explorerBarTheme, dc, group->special ? kSpecialGroupHead : kNormalGroupHead, 0, caption);
    const int square = caption.Height();
    // With the constructor's metrics, a caption from (0, 0) to (200, 25) gives text from (13, 7).
    // If the group can collapse, the right edge moves in by the caption height to 175, leaving a
    // 25 by 25 square for the button.
    CRect textRect(caption.left + panelMetrics[4], caption.top + panelMetrics[5], caption.right, caption.bottom);
    if (collapsible)
        textRect.right -= square;
    // Font, text colour and background mode are all saved and restored in reverse order, so the
    // caller's device context comes back unchanged.
    CFont* oldFont = dc->SelectObject(const_cast<CFont*>(&Colors().boldFont));
    const COLORREF oldText =
        dc->SetTextColor(group->special ? ::GetSysColor(COLOR_WINDOW) : Colors().selectionColor);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    dc->DrawText(group->name, &textRect, DT_SINGLELINE);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
    dc->SelectObject(oldFont);
    if (!collapsible)
        return;
    const CRect box(caption.right - square, caption.top, caption.right, caption.bottom);
    int part = 0;
    // The button shows what a click will do and not the present state: a collapsed group gets the
    // expand part.
    if (group->collapsed)
        part = group->special ? kSpecialGroupExpand : kNormalGroupExpand;
    else
        part = group->special ? kSpecialGroupCollapse : kNormalGroupCollapse;
    DrawPart(explorerBarTheme, dc, part, highlighted ? kPushHot : kPushNormal, box);
}

void CZYSPWinXPVisualManager::OnFillPanelGroupInterior(CDC* dc, int left, int top, int right, int bottom,
                                                       BOOL special)
{
    if (!explorerBarTheme) {
        CZYSPVisualManagerXP::OnFillPanelGroupInterior(dc, left, top, right, bottom, special);
        return;
    }
    DrawPart(explorerBarTheme, dc, special ? kSpecialGroupBackground : kNormalGroupBackground, 0,
             CRect(left, top, right, bottom));
}

void CZYSPWinXPVisualManager::OnDrawPanelGroupFrame(CDC* dc, CRect rect, BOOL special, BOOL fourth)
{
    // Only the fourth flag causes any drawing: a line one pixel high along the top edge. With it
    // off nothing is drawn, and no theme handle is consulted either way.
    if (fourth)
        dc->FillSolidRect(rect.left, rect.top, rect.Width(), 1,
                          special ? Colors().selectionColor : ::GetSysColor(COLOR_WINDOW));
}

void CZYSPWinXPVisualManager::OnDrawPanelEntry(CDC* dc, const ZYSPPanelEntry* entry, CImageList* images, BOOL hot,
                                               BOOL)
{
    if (!entry)
        return;
    // The underlined font needs an entry that is both active and hot; the colour depends on active
    // alone. An inactive entry under the mouse thus keeps the regular font and the window text
    // colour.
    DrawPanelEntryWith(dc, *entry, images, entry->active && hot ? Colors().underlineFont : Colors().regularFont,
                       entry->active ? Colors().selectionColor : ::GetSysColor(COLOR_WINDOWTEXT));
}
