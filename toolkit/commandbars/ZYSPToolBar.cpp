/*
 * Runs the toolbar window and the list of buttons it owns, along with the sizes, image strips and
 * settings that the bars share. A bar enters the class-wide list when its window is created and
 * leaves it on destruction; large-icon changes and command searches walk that list. Buttons come
 * in through InsertButton and go through RemoveButton or RemoveAllButtons, and code that holds an
 * index or pointer into the list has to follow those changes. Mnemonics and tooltip tools are
 * derived from the buttons and are rebuilt or compared against them.
 */
#include "ZYSPToolBar.h"

#include "toolkit/commandbars/ZYSPCustomizeSheetLink.h"
#include "toolkit/commandbars/ZYSPLookReaders.h"
#include "toolkit/commandbars/ZYSPToolbarButton.h"
#include "toolkit/commandbars/ZYSPToolbarDropTarget.h"
#include "toolkit/commandbars/ZYSPVisualManager.h"
#include "toolkit/res/ToolkitResource.h"
#include "toolkit/docking/ZYSPGlobalData.h"

#include "classlib/Exceptions.h"
#include "classlib/FrameWnd.h"
#include "classlib/Menu.h"

#include <commctrl.h>

IMPLEMENT_SERIAL(CZYSPToolBar, CZYSPBaseToolBar, VERSIONABLE_SCHEMA | 1)

CSize CZYSPToolBar::s_sizeButton(23, 22);
CSize CZYSPToolBar::s_sizeImage(16, 15);
// The current sizes are derived from the two above and the large-icon flag; RecalcCurrentSizes
// must run after either changes.
CSize CZYSPToolBar::s_sizeCurButton(23, 22);
CSize CZYSPToolBar::s_sizeCurImage(16, 15);
// A width of -1 means that no menu size was set, and the getters then answer with the toolbar's.
CSize CZYSPToolBar::s_sizeMenuImage(-1, -1);
CSize CZYSPToolBar::s_sizeMenuButton(-1, -1);
BOOL CZYSPToolBar::s_bLargeIcons = FALSE;
COLORREF CZYSPToolBar::s_clrTextHot = static_cast<COLORREF>(-1);
BOOL CZYSPToolBar::s_bCustomizeMode = FALSE;
BOOL CZYSPToolBar::s_bAltCustomizeMode = FALSE;
CZYSPToolBar* CZYSPToolBar::s_pSelToolbar = nullptr;
CZYSPToolBarImages* CZYSPToolBar::s_pUserImages = nullptr;
// InsertButton refuses a command in this list, so its buttons never enter a bar that way.
CList<UINT, UINT> CZYSPToolBar::s_lstUnpermittedCommands;
CMap<UINT, UINT, int, int> CZYSPToolBar::s_DefaultImages;
BOOL CZYSPToolBar::s_bShowTooltips = TRUE;
BOOL CZYSPToolBar::s_bShowShortcutKeys = TRUE;
int CZYSPToolBar::s_menuAnimation = 0;
BOOL CZYSPToolBar::s_bRecentlyUsedMenus = TRUE;
BOOL CZYSPToolBar::s_bMenuShadows = TRUE;
BOOL CZYSPToolBar::s_bShowAllMenusAfterDelay = TRUE;

namespace {

constexpr UINT kStandardToolBarId = 0xE800;

// The size in use: doubled while large icons are on.
CSize CurrentSize(CSize size, BOOL largeIcons)
{
    // With large icons a 23 by 22 button becomes 46 by 44; otherwise the size passes through
    // unchanged.
    return largeIcons ? CSize(size.cx * 2, size.cy * 2) : size;
}

// The large strips hold images twice the size.
void SetStripImageSizes(CZYSPToolBarImages* strips, CSize imageSize)
{
    for (int strip = 0; strip < ZYSPStripCount; ++strip) {
        const bool isLarge = strip == ZYSPStripLargeNormal || strip == ZYSPStripLargeCold
                             || strip == ZYSPStripLargeDisabled;
        // For 16 by 15 images the three large strips get 32 by 30 and the others 16 by 15, whether
        // or not large icons are on now.
        strips[strip].SetImageSize(CurrentSize(imageSize, isLarge));
    }
}

CObList& LiveToolbars()
{
    // Built on first use, so a bar that is itself a static object finds it ready. The list does
    // not own the bars.
    static CObList toolbars;
    return toolbars;
}

// Made on first use, so that the global data they read is built first.
CZYSPToolBarImages* SharedStrips()
{
    static CZYSPToolBarImages strips[ZYSPStripCount];
    return strips;
}

// Loaded once for the program; the sliders use the same cursors.
void LoadSizingCursors()
{
    static bool loaded = false;
    if (loaded)
        return;
    // Set before the loading, so the cursors are tried once only, even when a load fails.
    loaded = true;
    zyspGlobalData.LoadSplitCursors();
    if (!zyspGlobalData.sizeAllCursor)
        zyspGlobalData.sizeAllCursor = ::LoadCursorW(nullptr, IDC_SIZEALL);
}

CString ToolBarWindowClass()
{
    return ZYSPBarWindowClass(L"ZYSToolBar");
}

// The initializer does the registering while the program starts; the constant itself carries
// nothing the bar needs.
const bool toolBarFactsReader = ZYSPAddLookReader<ZYSPBarReader>([](const CZYSPBaseControlBar& bar, ZYSPBarFacts& facts) {
    if (bar.IsKindOf(RUNTIME_CLASS(CZYSPToolBar))) {
        facts.kinds |= ZYSPBarToolBar;
        facts.buttonExtraSize = static_cast<const CZYSPToolBar&>(bar).AllowButtonExtraSize() != FALSE;
    }
});

const bool toolBarSettingsReader = ZYSPAddLookReader<ZYSPToolbarSettingsReader>([](ZYSPToolbarSettings& settings) {
    settings.customizing = CZYSPToolBar::IsCustomizeMode() != FALSE;
    settings.hotTextColor = CZYSPToolBar::GetHotTextColor();
    settings.menuShadows = CZYSPToolBar::s_bMenuShadows != FALSE;
    settings.images = &CZYSPToolBar::GetSharedImages(ZYSPStripNormal);
    settings.userImages = CZYSPToolBar::GetUserImages();
    settings.defaultImage = [](UINT command) { return CZYSPToolBar::GetDefaultImage(command); };
    settings.isSystemCommand = [](UINT command) { return CZYSPToolBar::IsSystemCommand(command) != FALSE; };
    // Without user tools both of their entries keep what settings already held, and a tool set
    // without drawIcon leaves the drawing entry alone.
    if (const ZYSPUserToolCommands* tools = CZYSPToolBar::GetUserTools()) {
        settings.isUserTool = [](UINT command) { return CZYSPToolBar::IsUserToolCommand(command) != FALSE; };
        if (tools->drawIcon)
            settings.drawUserToolIcon = tools->drawIcon;
    }
});

} // namespace

BEGIN_MESSAGE_MAP(CZYSPToolBar, CZYSPBaseToolBar)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_WINDOWPOSCHANGING()
    ON_WM_SETTINGCHANGE()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_ERASEBKGND()
    ON_WM_NCHITTEST()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
    ON_WM_LBUTTONDBLCLK()
    ON_WM_CANCELMODE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_CTLCOLOR()
    ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
    ON_MESSAGE(TB_BUTTONCOUNT, OnButtonCount)
    ON_MESSAGE(TB_GETITEMRECT, OnGetItemRect)
    ON_MESSAGE(TB_GETBUTTON, OnGetButton)
    ON_MESSAGE(TB_GETBUTTONTEXTW, OnGetButtonText)
    ON_WM_CONTEXTMENU()
    ON_WM_SETCURSOR()
    ON_COMMAND_RANGE(ID_ZYSP_BUTTON_RESET, ID_ZYSP_BUTTON_NEW_MENU, OnCustomizeCommand)
END_MESSAGE_MAP()

CZYSPToolBar::CZYSPToolBar()
    : m_AcellKeys(10)
{
    // The table size has to be chosen while the map is still empty.
    m_AcellKeys.InitHashTable(17);
    // SetLargeIcons reaches only bars that are in the live list and locked, so a new bar has to
    // pick up the present state itself.
    m_sizeCurButtonLocked = CurrentSize(m_sizeButtonLocked, s_bLargeIcons);
    m_sizeCurImageLocked = CurrentSize(m_sizeImageLocked, s_bLargeIcons);
}

CZYSPToolBar::~CZYSPToolBar()
{
    // The bar owns the buttons of both lists, the shown ones and the original ones.
    RemoveAllButtons();
    while (!m_OrigButtons.IsEmpty())
        delete m_OrigButtons.RemoveHead();
    // A bar destroyed without its window (or whose window went first) is
    // never left in the class-wide list.
    if (POSITION pos = LiveToolbars().Find(this))
        LiveToolbars().RemoveAt(pos);
    if (s_pSelToolbar == this)
        s_pSelToolbar = nullptr;
}

// ---- Class-wide state ----

CZYSPToolBarImages& CZYSPToolBar::GetSharedImages(ZYSPToolBarStrip strip)
{
    return SharedStrips()[strip];
}

int CZYSPToolBar::GetDefaultImage(UINT id)
{
    int image = -1;
    // A failed lookup says nothing about image, so -1 is returned explicitly for a command without
    // a default image.
    return s_DefaultImages.Lookup(id, image) ? image : -1;
}

const CObList& CZYSPToolBar::GetAllToolbars()
{
    return LiveToolbars();
}

void CZYSPToolBar::RecalcCurrentSizes()
{
    s_sizeCurButton = CurrentSize(s_sizeButton, s_bLargeIcons);
    s_sizeCurImage = CurrentSize(s_sizeImage, s_bLargeIcons);
}

void CZYSPToolBar::SetToolbarSizes(CSize buttonSize, CSize imageSize)
{
    // Only sizes are set here: no bar is laid out. The user images have a single strip set, which
    // takes the plain size and never the doubled one.
    s_sizeButton = buttonSize;
    s_sizeImage = imageSize;
    SetStripImageSizes(SharedStrips(), imageSize);
    if (s_pUserImages)
        s_pUserImages->SetImageSize(imageSize);
    RecalcCurrentSizes();
}

void CZYSPToolBar::SetMenuSizes(CSize buttonSize, CSize imageSize)
{
    s_sizeMenuButton = buttonSize;
    s_sizeMenuImage = imageSize;
}

CSize CZYSPToolBar::GetMenuItemImageSize()
{
    // Only the width is tested, so a menu size must be set as a whole. The fallback is the base
    // size, not the current one, which keeps menus unaffected by large icons.
    return s_sizeMenuImage.cx == -1 ? s_sizeImage : s_sizeMenuImage;
}

CSize CZYSPToolBar::GetMenuButtonSize()
{
    return s_sizeMenuButton.cx == -1 ? s_sizeButton : s_sizeMenuButton;
}

void CZYSPToolBar::SetLargeIcons(BOOL on)
{
    s_bLargeIcons = on;
    RecalcCurrentSizes();
    // The locked bars get their new sizes in a first pass, so that every size is settled before
    // the first layout runs.
    for (POSITION pos = LiveToolbars().GetHeadPosition(); pos;) {
        auto* bar = static_cast<CZYSPToolBar*>(LiveToolbars().GetNext(pos));
        if (bar->m_bLocked) {
            bar->m_sizeCurButtonLocked = CurrentSize(bar->m_sizeButtonLocked, on);
            bar->m_sizeCurImageLocked = CurrentSize(bar->m_sizeImageLocked, on);
        }
    }
    for (POSITION pos = LiveToolbars().GetHeadPosition(); pos;) {
        auto* bar = static_cast<CZYSPToolBar*>(LiveToolbars().GetNext(pos));
        bar->AdjustButtonLayout();
    }
}

int CZYSPToolBar::GetCommandButtons(UINT id, CObList& buttons)
{
    // The caller's list is emptied even when the id is 0, which matches no button. The pointers
    // added stay owned by their bars and are valid only until those buttons are removed.
    buttons.RemoveAll();
    if (id == 0)
        return 0;
    for (POSITION pos = LiveToolbars().GetHeadPosition(); pos;) {
        auto* bar = static_cast<CZYSPToolBar*>(LiveToolbars().GetNext(pos));
        for (POSITION buttonPos = bar->m_Buttons.GetHeadPosition(); buttonPos;) {
            auto* button = static_cast<CZYSPToolbarButton*>(bar->m_Buttons.GetNext(buttonPos));
            if (button->m_nID == id)
                buttons.AddTail(button);
        }
    }
    return static_cast<int>(buttons.GetCount());
}

void CZYSPToolBar::SetLockedSizes(CSize buttonSize, CSize imageSize)
{
    // Sizes the bar's own strips but does not lock the bar: StripOf turns to these strips only
    // while m_bLocked is set.
    m_sizeButtonLocked = buttonSize;
    m_sizeImageLocked = imageSize;
    SetStripImageSizes(m_OwnImages, imageSize);
    m_sizeCurButtonLocked = CurrentSize(buttonSize, s_bLargeIcons);
    m_sizeCurImageLocked = CurrentSize(imageSize, s_bLargeIcons);
}

void CZYSPToolBar::SetShowTextLabels(BOOL show)
{
    // A bar in menu mode keeps its labels as they are.
    if (m_bMenuMode)
        return;
    m_bTextLabels = show;
    AdjustButtonLayout();
}

CZYSPToolBarImages& CZYSPToolBar::StripOf(ZYSPToolBarStrip strip)
{
    return m_bLocked ? m_OwnImages[strip] : SharedStrips()[strip];
}

// ---- Creation ----

BOOL CZYSPToolBar::Create(CWnd* parent, DWORD style, UINT id)
{
    return CreateEx(parent, TBSTYLE_FLAT, style, CRect(1, 1, 1, 1), id);
}

BOOL CZYSPToolBar::CreateEx(CWnd* parent, DWORD controlStyle, DWORD style, CRect margins, UINT id)
{
    style |= CBRS_GRIPPER;
    // Only the left and top margins are raised to at least 1: (0, 5, 0, 0) becomes (1, 5, 0, 0).
    if (margins.left <= 0)
        margins.left = 1;
    if (margins.top <= 0)
        margins.top = 1;
    SetBordersRect(margins);

    DWORD barStyle = style & CBRS_ALL;
    // CBRS_HIDE_INPLACE hides the bar while an object is edited in place.
    if (id == kStandardToolBarId)
        barStyle |= CBRS_HIDE_INPLACE;
    // Alignment is kept out of the direct assignment and goes through SetAlignment instead.
    m_dwStyle = barStyle & ~CBRS_ALIGN_ANY;
    SetAlignment(barStyle & CBRS_ALIGN_ANY);

    // The high word carries the WS_ styles, the low word the control's. CBRS_GRIPPER shares its
    // bit with WS_DLGFRAME and would give the window a dialog border. The CCS_ styles stop the
    // common control from drawing a divider and from sizing or placing itself.
    const DWORD windowStyle = ((style & 0xFFFF0000) & ~static_cast<DWORD>(CBRS_GRIPPER)) | controlStyle | CCS_NODIVIDER
                              | CCS_NOPARENTALIGN | CCS_NORESIZE;

    // Has the common control library register its bar classes before the window is created.
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&controls);
    const CString windowClass = ToolBarWindowClass();
    if (!CZYSPControlBar::Create(windowClass, windowStyle, CRect(0, 0, 0, 0), parent, id, 0))
        return FALSE;
    // The root bar takes the whole window style into the bar style and keeps
    // the low word off the window; the control styles share their bits with
    // CBRS_* ones, so both words are put right here.
    m_dwStyle = (barStyle & ~CBRS_ALIGN_ANY) | (m_dwStyle & CBRS_ALIGN_ANY);
    ::SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>(GetStyle() | (windowStyle & 0xFFFF)));
    return TRUE;
}

int CZYSPToolBar::OnCreate(LPCREATESTRUCT)
{
    // A refused creation ends here, before the bar is listed or registered for drops.
    if (Default() == -1)
        return -1;
    LoadSizingCursors();
    m_penDrag.CreatePen(PS_SOLID, 1, zyspGlobalData.buttonTextColor);
    // From here on the class-wide walks reach this bar.
    LiveToolbars().AddTail(this);
    // Without OLE the bar simply takes no drops.
    m_pDropTarget = std::make_unique<CZYSPToolbarDropTarget>();
    m_pDropTarget->Register(this);
    return 0;
}

void CZYSPToolBar::OnDestroy()
{
    // Revoked first, while the window it was registered for still exists.
    if (m_pDropTarget)
        m_pDropTarget->Revoke();
    m_penDrag.DeleteObject();
    if (m_wndToolTip.GetSafeHwnd())
        m_wndToolTip.DestroyWindow();
    // Both describe the tools of the tooltip window just destroyed. Cleared, they make
    // UpdateTooltips add every tool again should a new one be made.
    m_nTooltipsCount = 0;
    m_toolRects.clear();
    Default();
    if (s_pSelToolbar == this)
        s_pSelToolbar = nullptr;
    // The destructor does the same search; whichever runs second finds nothing to remove.
    if (POSITION pos = LiveToolbars().Find(this))
        LiveToolbars().RemoveAt(pos);
}

// ---- Window messages ----

void CZYSPToolBar::OnSize(UINT type, int cx, int cy)
{
    CZYSPBaseToolBar::OnSize(type, cx, cy);
    // Sent before AdjustLocations moves the buttons, so that a mouse action under way does not go
    // on with their old places.
    if (s_bCustomizeMode && !m_bLocked)
        SendMessage(WM_CANCELMODE);
    AdjustLocations();
    // A docked bar has a gripper; a floating one has none, and its mini frame's system menu is
    // trimmed instead.
    if (!IsFloating()) {
        m_Impl.GetGripperRect(m_rectGripper, TRUE);
        return;
    }
    m_rectGripper.SetRectEmpty();
    if (CWnd* miniFrame = GetParentMiniFrame()) {
        // FALSE gives the frame's own copy of the system menu, so other windows keep theirs. Later
        // size changes find the items already gone, and the deletions then do nothing.
        if (CMenu* menu = miniFrame->GetSystemMenu(FALSE)) {
            menu->DeleteMenu(SC_RESTORE, MF_BYCOMMAND);
            menu->DeleteMenu(SC_MINIMIZE, MF_BYCOMMAND);
            menu->DeleteMenu(SC_MAXIMIZE, MF_BYCOMMAND);
            if (!CanBeClosed())
                menu->EnableMenuItem(SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
        }
    }
}

void CZYSPToolBar::OnWindowPosChanged(WINDOWPOS* windowPos)
{
    Default();
    CRect window;
    GetWindowRect(&window);
    // Growth in either direction counts: from 100 by 24 to 80 by 30 is a repaint. A bar that only
    // shrank is repainted just when it sits in a rebar.
    const bool grew = window.Width() > m_sizeLast.cx || window.Height() > m_sizeLast.cy;
    m_sizeLast = window.Size();
    if (grew || FindRebarBand() >= 0)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
    // What follows keeps the open customize sheet in step with bars shown or hidden by other
    // means; locked bars take no part in it.
    if (!s_bCustomizeMode || m_bLocked)
        return;
    if (CZYSPCustomizeSheetLink* sheet = ZYSPGetOpenCustomizeSheet()) {
        if (windowPos->flags & SWP_HIDEWINDOW)
            sheet->ShowToolBar(this, FALSE);
        else if (windowPos->flags & SWP_SHOWWINDOW)
            sheet->ShowToolBar(this, TRUE);
    }
    // A hidden bar must not remain the selected one.
    if ((windowPos->flags & SWP_HIDEWINDOW) && s_pSelToolbar == this)
        s_pSelToolbar = nullptr;
}

namespace {
// Not owned. Whoever sets it has to put null back before the sheet goes, because
// OnWindowPosChanged calls through it.
CZYSPCustomizeSheetLink* g_openCustomizeSheet = nullptr;
} // namespace

CZYSPCustomizeSheetLink* ZYSPGetOpenCustomizeSheet()
{
    return g_openCustomizeSheet;
}

void ZYSPSetOpenCustomizeSheet(CZYSPCustomizeSheetLink* sheet)
{
    g_openCustomizeSheet = sheet;
}

void CZYSPToolBar::OnWindowPosChanging(WINDOWPOS*)
{
    Default();
    // In a rebar the layout is done again with each coming move or resize, not only after a change
    // of size.
    if (FindRebarBand() >= 0)
        AdjustButtonLayout();
}

void CZYSPToolBar::OnSettingChange(UINT flags, LPCWSTR)
{
    Default();
    if (flags == SPI_SETNONCLIENTMETRICS) {
        // The fonts come first, since the layout measures button text with them.
        zyspGlobalData.UpdateFonts();
        AdjustButtonLayout();
    }
}

void CZYSPToolBar::ReloadStrips(CZYSPToolBarImages* strips)
{
    for (int strip = 0; strip < ZYSPStripCount; ++strip)
        strips[strip].Reload();
}

void CZYSPToolBar::OnSysColorChange()
{
    Default();
    // The colours are read anew before the visual manager and the images, which may depend on
    // them. Each bar that gets the message reloads the shared strips as well as its own.
    zyspGlobalData.UpdateSysColors();
    CZYSPVisualManager::GetInstance()->OnUpdateSystemColors();
    ReloadStrips(SharedStrips());
    ReloadStrips(m_OwnImages);
    if (s_pUserImages)
        s_pUserImages->Reload();
    Invalidate();
}

void CZYSPToolBar::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* params)
{
    m_Impl.CalcNonClientSize(*params);
}

void CZYSPToolBar::OnNcPaint()
{
    m_Impl.DrawNonClient();
}

// ---- The button list ----

CZYSPToolbarButton* CZYSPToolBar::GetButton(int index) const
{
    // Out-of-range indexes give null, so callers may pass a tracked index that is -1 for none.
    if (index < 0 || index >= GetCount())
        return nullptr;
    POSITION pos = m_Buttons.FindIndex(index);
    return pos ? static_cast<CZYSPToolbarButton*>(m_Buttons.GetAt(pos)) : nullptr;
}

UINT CZYSPToolBar::GetItemID(int index) const
{
    const CZYSPToolbarButton* button = GetButton(index);
    // A missing button and a button whose id is 0 both answer 0.
    return button ? button->m_nID : 0;
}

int CZYSPToolBar::CommandToIndex(UINT id, int start) const
{
    int index = 0;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos; ++index) {
        const auto* button = static_cast<const CZYSPToolbarButton*>(m_Buttons.GetNext(pos));
        // start lets a caller go on after a match: with matches at 1 and 4, a search from 2
        // returns 4.
        if (index >= start && button->m_nID == id)
            return index;
    }
    return -1;
}

int CZYSPToolBar::ButtonToIndex(const CZYSPToolbarButton* button) const
{
    int index = 0;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos; ++index) {
        // Compares addresses, so it finds this very button and not another with the same command.
        if (m_Buttons.GetNext(pos) == button)
            return index;
    }
    return -1;
}

CZYSPToolbarButton* CZYSPToolBar::GetHighlightedButton() const
{
    return GetButton(m_iHighlighted);
}

BOOL CZYSPToolBar::SetButtonText(int index, LPCTSTR text)
{
    CZYSPToolbarButton* button = GetButton(index);
    if (!button)
        return FALSE;
    button->m_strText = text;
    return TRUE;
}

BOOL CZYSPToolBar::SetButtonLabel(int index, LPCTSTR text, BOOL showText, BOOL showImage)
{
    CZYSPToolbarButton* button = GetButton(index);
    if (!button)
        return FALSE;
    // Null text asks for the command's own string from the resources. With showText off, text is
    // ignored and the button keeps the label it had.
    if (showText) {
        if (text)
            button->m_strText = text;
        else
            SetDefaultButtonText(button);
    }
    button->m_bText = showText;
    button->m_bImage = showImage;
    return TRUE;
}

int CZYSPToolBar::InsertButton(CZYSPToolbarButton* button, int index)
{
    // On success the bar owns the button; on -1 it still belongs to the caller, who has to delete
    // it. An index of -1 or the button count means the end.
    if (!button || s_lstUnpermittedCommands.Find(button->m_nID) || index < -1 || index > GetCount())
        return -1;
    if (index == -1 || index == GetCount()) {
        // The customize button stays last, so the end is the place before it: with four entries
        // the new one lands at 3, the count is 5, and 5 - 2 gives 3.
        if (m_pCustomizeBtn) {
            m_Buttons.InsertBefore(m_Buttons.GetTailPosition(), button);
            index = GetCount() - 2;
        } else {
            m_Buttons.AddTail(button);
            index = GetCount() - 1;
        }
    } else {
        m_Buttons.InsertBefore(m_Buttons.FindIndex(index), button);
    }
    button->OnChangeParentWnd(this);
    return index;
}

int CZYSPToolBar::InsertButtonCopy(const CZYSPToolbarButton& button, int index)
{
    // Created through its runtime class, so the copy has the same derived type as the original. A
    // class without dynamic creation gives null.
    auto* copy = static_cast<CZYSPToolbarButton*>(button.GetRuntimeClass()->CreateObject());
    if (!copy)
        return -1;
    copy->CopyFrom(button);
    const int inserted = InsertButton(copy, index);
    if (inserted < 0)
        delete copy;
    return inserted;
}

int CZYSPToolBar::InsertSeparator(int index)
{
    // A separator needs a button before it: none goes into an empty bar or at the front.
    if (m_Buttons.IsEmpty() || index == 0)
        return -1;
    auto* separator = new CZYSPToolbarButton;
    separator->m_nStyle = TBBS_SEPARATOR;
    const int inserted = InsertButton(separator, index);
    if (inserted < 0)
        delete separator;
    return inserted;
}

void CZYSPToolBar::RemoveAllButtons()
{
    while (!m_Buttons.IsEmpty())
        delete m_Buttons.RemoveHead();
    // Every index and pointer into the list is dropped with the buttons; the mnemonic map holds
    // bare pointers to them too.
    m_iButtonCapture = -1;
    m_iHighlighted = -1;
    m_iSelected = -1;
    m_iHot = -1;
    m_pCustomizeBtn = nullptr;
    m_AcellKeys.RemoveAll();
}

BOOL CZYSPToolBar::RemoveButton(int index)
{
    POSITION pos = index >= 0 ? m_Buttons.FindIndex(index) : nullptr;
    // The customize button cannot be removed this way while it stands last.
    if (!pos || (m_pCustomizeBtn && index == GetCount() - 1))
        return FALSE;
    auto* button = static_cast<CZYSPToolbarButton*>(m_Buttons.GetAt(pos));
    m_Buttons.RemoveAt(pos);
    // The button is told it has no parent while it is still a whole object, then deleted.
    button->OnChangeParentWnd(nullptr);
    delete button;

    // After removing index 2, a tracked 2 becomes -1, a 5 becomes 4 and a 1 stays.
    auto shift = [index](int& tracked) {
        if (tracked == index)
            tracked = -1;
        else if (tracked > index)
            --tracked;
    };
    shift(m_iSelected);
    shift(m_iButtonCapture);
    // Worked out on a copy, so that SetHot is called only when the highlighted index really
    // changes.
    int highlighted = m_iHighlighted;
    shift(highlighted);
    if (highlighted != m_iHighlighted) {
        m_iHighlighted = highlighted;
        SetHot(highlighted);
    }

    // No separator is left at the end: removing B from A, separator, B leaves A alone. A customize
    // button in last place stops the loop at once.
    while (!m_Buttons.IsEmpty()) {
        auto* last = static_cast<CZYSPToolbarButton*>(m_Buttons.GetTail());
        if (!(last->m_nStyle & TBBS_SEPARATOR))
            break;
        delete m_Buttons.RemoveTail();
    }
    // The separators that stood on both sides of the button are now doubled.
    const CZYSPToolbarButton* before = GetButton(index - 1);
    const CZYSPToolbarButton* after = GetButton(index);
    // From A, separator, B, separator, C the removal of B at 2 leaves separators at 1 and 2, and
    // the second goes. Each nested call works on a shorter list, so this ends.
    if (before && after && (before->m_nStyle & TBBS_SEPARATOR) && (after->m_nStyle & TBBS_SEPARATOR))
        RemoveButton(index);
    // The map may still point to the deleted button, so it is built again from those that remain.
    RebuildMnemonics();
    return TRUE;
}

int CZYSPToolBar::ReplaceButton(UINT id, const CZYSPToolbarButton& button, BOOL all)
{
    int replaced = 0;
    // The search goes on behind the replaced place, so a replacement with the same id is not found
    // and replaced again.
    for (int index = CommandToIndex(id); index >= 0; index = CommandToIndex(id, index + 1)) {
        POSITION pos = m_Buttons.FindIndex(index);
        auto* copy = static_cast<CZYSPToolbarButton*>(button.GetRuntimeClass()->CreateObject());
        if (!copy)
            return replaced;
        copy->CopyFrom(button);
        auto* old = static_cast<CZYSPToolbarButton*>(m_Buttons.GetAt(pos));
        // The copy takes over the old button's position in the list, so the indexes of all buttons
        // stay as they were.
        m_Buttons.SetAt(pos, copy);
        copy->OnChangeParentWnd(this);
        old->OnChangeParentWnd(nullptr);
        delete old;
        ++replaced;
        if (!all)
            break;
    }
    return replaced;
}

void CZYSPToolBar::GetItemRect(int index, LPRECT rect) const
{
    const CZYSPToolbarButton* button = GetButton(index);
    *rect = button ? button->Rect() : CRect(0, 0, 0, 0);
}

void CZYSPToolBar::GetInvalidateItemRect(int index, LPRECT rect) const
{
    CZYSPToolbarButton* button = GetButton(index);
    *rect = button ? button->GetInvalidateRect() : CRect(0, 0, 0, 0);
}

void CZYSPToolBar::InvalidateButton(int index)
{
    if (!GetButton(index) || !m_hWnd)
        return;
    CRect rect;
    GetInvalidateItemRect(index, &rect);
    // Takes in 10 more pixels on each side: a 23 by 22 rectangle repaints 43 by 42.
    rect.InflateRect(10, 10);
    InvalidateRect(&rect);
}

BOOL CZYSPToolBar::SetDefaultButtonText(CZYSPToolbarButton* button)
{
    if (!button || button->m_nID == 0 || button->m_nID == static_cast<UINT>(-1))
        return FALSE;
    wchar_t text[256] = {};
    if (::LoadStringW(AfxGetResourceHandle(), button->m_nID, text, 255) <= 0)
        return FALSE;
    // The label is the part after the newline: "Open a file\nOpen" gives "Open". Without a
    // newline, or with nothing behind it, the button keeps its text and the result is FALSE.
    const wchar_t* tip = wcschr(text, L'\n');
    if (!tip || !tip[1])
        return FALSE;
    button->m_strText = tip + 1;
    return TRUE;
}

void CZYSPToolBar::RebuildMnemonics()
{
    m_AcellKeys.RemoveAll();
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos;) {
        auto* button = static_cast<CZYSPToolbarButton*>(m_Buttons.GetNext(pos));
        // Only a label that is shown gives its button a key.
        if ((button->m_nStyle & TBBS_SEPARATOR) || !button->m_bText)
            continue;
        const int amp = button->m_strText.Find(L'&');
        // An ampersand at the very end marks no character.
        if (amp < 0 || amp + 1 >= button->m_strText.GetLength())
            continue;
        // Of two buttons with the same letter, the later one in the bar wins.
        m_AcellKeys.SetAt(MnemonicKey(button->m_strText[amp + 1]), button);
    }
}

CZYSPToolbarButton* CZYSPToolBar::FindMnemonic(UINT character) const
{
    CZYSPToolbarButton* button = nullptr;
    // Goes through the same folding as RebuildMnemonics, so f and F find the same button.
    return m_AcellKeys.Lookup(MnemonicKey(character), button) ? button : nullptr;
}

UINT CZYSPToolBar::MnemonicKey(UINT character)
{
    // CharUpperW takes a single character in place of a string when the high part of the pointer
    // is zero, and returns it in upper case the same way: 0x66 gives 0x46. The character must
    // therefore fit in 16 bits.
    return static_cast<UINT>(
        reinterpret_cast<UINT_PTR>(::CharUpperW(reinterpret_cast<LPWSTR>(static_cast<UINT_PTR>(character)))));
}

void CZYSPToolBar::ResetAllImages()
{
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos;)
        static_cast<CZYSPToolbarButton*>(m_Buttons.GetNext(pos))->ResetImageToDefault();
    // A docked bar is not laid out here.
    if (IsFloating())
        AdjustButtonLayout();
}

// A tooltip is a top-level window, which costs the window system many times
// a bar: the bar makes its own when the pointer first comes over it, with a
// tool for every button.
void CZYSPToolBar::MakeToolTip()
{
    // If the creation fails nothing is recorded, and the next call tries again. TTS_ALWAYSTIP
    // shows tips even while the owner window is inactive.
    if (m_wndToolTip.GetSafeHwnd() || !m_hWnd || !m_wndToolTip.Create(this, TTS_ALWAYSTIP))
        return;
    // No tool was counted without the window: every button gets one.
    m_wndToolTip.Activate(TRUE);
    UpdateTooltips();
}

void CZYSPToolBar::UpdateTooltips()
{
    if (!m_wndToolTip.GetSafeHwnd())
        return;
    // Tools 1 to n follow the buttons; a layout mostly moves them, so only
    // the tools whose rectangle changed are told, and only the count's
    // difference is added or deleted.
    const int count = GetCount();
    // Going from 7 buttons to 5 deletes tools 7 and 6.
    for (int tool = m_nTooltipsCount; tool > count; --tool)
        m_wndToolTip.DelTool(this, static_cast<UINT_PTR>(tool));
    m_toolRects.resize(static_cast<size_t>(count));
    int tool = 0;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos;) {
        const CRect rect = static_cast<CZYSPToolbarButton*>(m_Buttons.GetNext(pos))->Rect();
        // Tool numbers start at 1, the rectangles at 0: the rectangle of tool 3 is entry 2.
        CRect& known = m_toolRects[static_cast<size_t>(tool)];
        ++tool;
        // The tooltip asks for the text when it needs it, so a changed label does not have to be
        // told here.
        if (tool > m_nTooltipsCount)
            m_wndToolTip.AddTool(this, LPSTR_TEXTCALLBACKW, &rect, static_cast<UINT_PTR>(tool));
        else if (known != rect)
            m_wndToolTip.SetToolRect(this, static_cast<UINT_PTR>(tool), &rect);
        known = rect;
    }
    // Updated last, because the loop tells new tools from known ones by the old count.
    m_nTooltipsCount = count;
}
