/*
 * Shows a command's current colour as a stripe on its buttons and lets the user change it from a
 * dropped grid. SetColor is the path of a change: it stores the colour in CommandColorMap under
 * m_nID, then brings the command's other buttons and colour bars into line. CreatePopupMenu hands
 * the button's settings to a CColorPopup, whose grid can be copied into a tear-off toolbar.
 * CopyFrom and Serialize carry the same settings, and both delete m_Palette because OnDraw builds
 * it from m_Colors.
 */
#include "toolkit/controls/ZYSPColorMenuButton.h"

#include "toolkit/commandbars/ZYSPCommandManager.h"
#include "toolkit/commandbars/ZYSPLookReaders.h"
#include "toolkit/commandbars/ZYSPToolBarImages.h"
#include "toolkit/commandbars/ZYSPVisualManager.h"
#include "toolkit/controls/ZYSPColorDialog.h"
#include "toolkit/controls/ZYSPPopupServices.h"
#include "toolkit/docking/ZYSPGlobalData.h"
#include "toolkit/docking/ZYSPNames.h"

#include "classlib/Exceptions.h"
#include "classlib/FrameWnd.h"

#include <memory>

IMPLEMENT_SERIAL(CZYSPColorMenuButton, CZYSPToolbarMenuButton, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_DYNAMIC(CColorPopup, CZYSPPopupMenu)

BEGIN_MESSAGE_MAP(CColorPopup, CZYSPPopupMenu)
    ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {

// The stripe's palette never grows beyond this many colours.
constexpr size_t kStripePaletteColors = 100;
constexpr int kStripeHeight = 5;

// A null label is how CreatePopupMenu tells the popup that an extra button is off. The pointer
// belongs to the CString passed in, so it is good only while that string lives unchanged.
LPCWSTR LabelIf(BOOL on, const CString& label)
{
    return on ? label.GetString() : nullptr;
}

bool IsMenuBar(CWnd* bar)
{
    auto* controlBar = DYNAMIC_DOWNCAST(CZYSPBaseControlBar, bar);
    return controlBar && (ZYSPReadBar(controlBar).kinds & ZYSPBarMenuBar);
}

} // namespace

// ---- Construction ----

CZYSPColorMenuButton::CZYSPColorMenuButton() = default;

CZYSPColorMenuButton::CZYSPColorMenuButton(UINT id, LPCWSTR text, CPalette* palette)
    : CZYSPToolbarMenuButton(id, nullptr, GetCommandImageIndex(id), text)
{
    InitFromCommand(id, palette);
}

CZYSPColorMenuButton::~CZYSPColorMenuButton() = default;

// Starts from the colour last stored for the command, so a new button matches those already shown.
// A command without an entry starts as automatic.
void CZYSPColorMenuButton::InitFromCommand(UINT id, CPalette* palette)
{
    CZYSPColorBar::InitColors(palette, m_Colors);
    COLORREF current = kZYSPAutomaticColor;
    if (!CommandColorMap.Lookup(id, current))
        current = kZYSPAutomaticColor;
    m_Color = current;
}

// Switching off leaves the old label and colour in place; switching on again replaces both.
void CZYSPColorMenuButton::EnableAutomaticButton(LPCWSTR label, COLORREF automaticColor, BOOL enable)
{
    m_bIsAutomaticButton = enable;
    if (enable) {
        m_strAutomaticButtonLabel = label ? label : L"";
        m_colorAutomatic = automaticColor;
    }
}

void CZYSPColorMenuButton::EnableOtherButton(LPCWSTR label, BOOL toolkitDialog, BOOL enable)
{
    m_bIsOtherButton = enable;
    if (enable) {
        m_strOtherButtonLabel = label ? label : L"";
        // The flag is stored inverted: TRUE means the system's dialog, while the parameter asks
        // for the toolkit's.
        m_bStdColorDlg = !toolkitDialog;
    }
}

void CZYSPColorMenuButton::EnableDocumentColors(LPCWSTR label, BOOL enable)
{
    m_bIsDocumentColors = enable;
    if (enable)
        m_strDocumentColorsLabel = label ? label : L"";
}

// ---- The colour ----

void CZYSPColorMenuButton::SetColor(COLORREF color, BOOL notifyOthers)
{
    m_Color = color;
    // Stored before the notifyOthers test, so even a silent change is what InitFromCommand finds
    // for the next button.
    CommandColorMap.SetAt(m_nID, color);
    if (m_pWndParent && ::IsWindow(m_pWndParent->GetSafeHwnd()))
        m_pWndParent->InvalidateRect(&m_rect, TRUE);
    if (!notifyOthers)
        return;
    CObList buttons;
    CZYSPToolBar::GetCommandButtons(m_nID, buttons);
    for (POSITION pos = buttons.GetHeadPosition(); pos;) {
        auto* other = DYNAMIC_DOWNCAST(CZYSPColorMenuButton, buttons.GetNext(pos));
        // FALSE ends the chain here. With TRUE, two buttons of one command would call each other
        // without end.
        if (other && other != this)
            other->SetColor(color, FALSE);
    }
    const CObList& bars = CZYSPToolBar::GetAllToolbars();
    for (POSITION pos = bars.GetHeadPosition(); pos;) {
        auto* bar = DYNAMIC_DOWNCAST(CZYSPColorBar, bars.GetNext(pos));
        if (bar && bar->GetCommandID() == m_nID && ::IsWindow(bar->GetSafeHwnd()))
            bar->SetColor(color);
    }
}

// m_Palette is created by OnDraw on an 8-bit display; while it does not exist, the dialog gets a
// null palette.
BOOL CZYSPColorMenuButton::OpenColorPickerDialog(COLORREF initial, COLORREF& chosen)
{
    CWnd* anchor = m_pWndParent && ::IsWindow(m_pWndParent->GetSafeHwnd()) ? m_pWndParent : nullptr;
    CPalette* palette = m_Palette.GetSafeHandle() ? &m_Palette : nullptr;
    return ZYSPChooseColor(m_bStdColorDlg, initial, chosen, GetToolkitTopLevelFrame(anchor), palette);
}

CZYSPPopupMenu* CZYSPColorMenuButton::CreatePopupMenu()
{
    // The frame fills this local list through the pointer in LPARAM, so the message has to be
    // sent, not posted. With no frame or no answer the list stays empty.
    ZYSPColorList documentColors;
    if (m_bIsDocumentColors && m_pParentBar) {
        if (CFrameWnd* frame = GetToolkitTopLevelFrame(m_pParentBar))
            frame->SendMessage(ZYSTOOLBAR_GETDOCUMENTCOLORS, m_nID, reinterpret_cast<LPARAM>(&documentColors));
    }
    // The row count goes before the column count, the reverse of SetTearOffGrid. Both are int, so
    // the compiler would not notice a swap.
    return new CColorPopup(m_Colors, m_Color, LabelIf(m_bIsAutomaticButton, m_strAutomaticButtonLabel),
                           LabelIf(m_bIsOtherButton, m_strOtherButtonLabel),
                           LabelIf(m_bIsDocumentColors, m_strDocumentColorsLabel), documentColors, m_nColumns,
                           m_nHorzDockRows, m_nVertDockColumns, m_colorAutomatic, m_nID);
}

// ---- Copies and the stored record ----

void CZYSPColorMenuButton::CopyFrom(const CZYSPToolbarButton& source)
{
    CZYSPToolbarMenuButton::CopyFrom(source);
    const auto* other = DYNAMIC_DOWNCAST(CZYSPColorMenuButton, const_cast<CZYSPToolbarButton*>(&source));
    if (!other)
        return;
    m_Color = other->m_Color;
    // A copy also makes the source's colour the one stored for this button's command.
    CommandColorMap.SetAt(m_nID, m_Color);
    m_Colors = other->m_Colors;
    // The palette was made from the old colours; OnDraw makes a new one when it needs it.
    // m_pParentBar and m_bInPopup are not copied, because they describe where this button lies and
    // OnChangeParentWnd sets them.
    m_Palette.DeleteObject();
    m_colorAutomatic = other->m_colorAutomatic;
    m_bIsAutomaticButton = other->m_bIsAutomaticButton;
    m_strAutomaticButtonLabel = other->m_strAutomaticButtonLabel;
    m_bIsOtherButton = other->m_bIsOtherButton;
    m_strOtherButtonLabel = other->m_strOtherButtonLabel;
    m_bIsDocumentColors = other->m_bIsDocumentColors;
    m_strDocumentColorsLabel = other->m_strDocumentColorsLabel;
    m_nColumns = other->m_nColumns;
    m_nVertDockColumns = other->m_nVertDockColumns;
    m_nHorzDockRows = other->m_nHorzDockRows;
    m_bStdColorDlg = other->m_bStdColorDlg;
}

// Both branches must keep the same fields in the same order, as the record has no field names.
// m_Color is not written: a loaded button takes it from another button of its command.
void CZYSPColorMenuButton::Serialize(CArchive& ar)
{
    CZYSPToolbarMenuButton::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_Colors.size());
        for (COLORREF color : m_Colors)
            ar << static_cast<DWORD>(color);
        ar << static_cast<LONG>(m_nColumns) << static_cast<LONG>(m_nVertDockColumns)
           << static_cast<LONG>(m_nHorzDockRows);
        ar << static_cast<LONG>(m_bIsAutomaticButton) << static_cast<LONG>(m_bIsOtherButton)
           << static_cast<LONG>(m_bIsDocumentColors);
        ar << m_strAutomaticButtonLabel << m_strOtherButtonLabel << m_strDocumentColorsLabel;
        ar << static_cast<DWORD>(m_colorAutomatic) << static_cast<LONG>(m_bStdColorDlg);
        return;
    }

    // Read aside, colour by colour: the count comes from the registry, and a
    // damaged one must end in the archive error, not in a huge allocation.
    LONG count = 0;
    ar >> count;
    if (count < 0)
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    ZYSPColorList colors;
    for (LONG i = 0; i < count; ++i) {
        DWORD color = 0;
        ar >> color;
        colors.push_back(color);
    }
    LONG columns = 0, columnsVert = 0, rowsHorz = 0, automaticOn = 0, otherOn = 0, documentOn = 0, systemDialog = 0;
    DWORD automatic = 0;
    CString automaticLabel, otherLabel, documentLabel;
    ar >> columns >> columnsVert >> rowsHorz >> automaticOn >> otherOn >> documentOn;
    ar >> automaticLabel >> otherLabel >> documentLabel;
    ar >> automatic >> systemDialog;

    // Everything has been read by now. A short record makes >> throw further up, before this
    // class's own members have changed.
    m_Colors = std::move(colors);
    m_Palette.DeleteObject();
    m_nColumns = columns;
    m_nVertDockColumns = columnsVert;
    m_nHorzDockRows = rowsHorz;
    m_bIsAutomaticButton = automaticOn != 0;
    m_bIsOtherButton = otherOn != 0;
    m_bIsDocumentColors = documentOn != 0;
    m_strAutomaticButtonLabel = automaticLabel;
    m_strOtherButtonLabel = otherLabel;
    m_strDocumentColorsLabel = documentLabel;
    m_colorAutomatic = automatic;
    m_bStdColorDlg = systemDialog != 0;

    // The first other button whose colour is not automatic decides. If there is none, m_Color
    // keeps the value it had.
    CObList buttons;
    CZYSPToolBar::GetCommandButtons(m_nID, buttons);
    for (POSITION pos = buttons.GetHeadPosition(); pos;) {
        auto* other = DYNAMIC_DOWNCAST(CZYSPColorMenuButton, buttons.GetNext(pos));
        if (other && other != this && other->m_Color != kZYSPAutomaticColor) {
            m_Color = other->m_Color;
            break;
        }
    }
}

// ---- The bar it lies on ----

void CZYSPColorMenuButton::OnChangeParentWnd(CWnd* parent)
{
    const BOOL image = m_bImage;
    CZYSPToolbarMenuButton::OnChangeParentWnd(parent);
    // The stripe lies under the image: a menu keeps it.
    m_bImage = image;
    // Cleared first, as a button can move from a menu to a toolbar. A null parent is stored too,
    // and CreatePopupMenu then asks no frame for document colours.
    m_bInPopup = FALSE;
    m_pParentBar = parent;
    if (!parent)
        return;
    if (DYNAMIC_DOWNCAST(CZYSPPopupMenuBar, parent)) {
        m_bMenuMode = TRUE;
        m_bText = TRUE;
        m_bInPopup = TRUE;
    } else if (IsMenuBar(parent)) {
        m_bText = TRUE;
    }
    m_bDrawDownArrow = TRUE;
}

int CZYSPColorMenuButton::OnDrawOnCustomizeList(CDC* dc, const CRect& rect, BOOL selected)
{
    // Shown like a sub-menu entry.
    const UINT id = m_nID;
    m_nID = 0;
    const int width = CZYSPToolbarMenuButton::OnDrawOnCustomizeList(dc, rect, selected);
    // Put back at once: SetColor, CommandColorMap and the popup go by m_nID.
    m_nID = id;
    return width;
}

// ---- The stripe ----

COLORREF CZYSPColorMenuButton::StripeColor() const
{
    if (m_nStyle & TBBS_DISABLED)
        return zyspGlobalData.buttonShadowColor;
    return m_Color == kZYSPAutomaticColor ? m_colorAutomatic : m_Color;
}

// Worked example for a horizontal toolbar: rect (0, 0, 40, 22), no extra size, images 16 high and
// an arrow allowance of 11 give right = 29 and a stripe of (4, 15, 25, 20). Pressed in a look that
// is not flat, it becomes (5, 16, 26, 21).
CRect CZYSPColorMenuButton::StripeRect(const CRect& rect, CZYSPToolBarImages* images, BOOL horizontal) const
{
    CZYSPVisualManager* look = CZYSPVisualManager::GetInstance();
    CRect area = rect;
    const CSize extra = look->GetButtonExtraSize();
    if (extra != CSize(0, 0))
        area.DeflateRect(extra.cx / 2 + 1, extra.cy / 2 + 1);
    const CSize image = images ? images->GetImageSize() : CZYSPToolBar::GetMenuItemImageSize();
    if (m_bInPopup) {
        // With area.bottom at 22 the stripe covers rows 15 to 19. It is as wide as an image and
        // begins after the menu's image margin.
        const int left = area.left + 1 + look->GetMenuImageMargin();
        return CRect(left, area.bottom - 2 - kStripeHeight, left + image.cx, area.bottom - 2);
    }
    if (horizontal && !m_bMenuMode)
        area.right -= ArrowAllowance(horizontal);
    CRect stripe(area.left + 4, area.top + image.cy - 1, area.right - 4, area.top + image.cy - 1 + kStripeHeight);
    if (!horizontal)
        stripe.OffsetRect(0, 1);
    const BOOL down = (m_nStyle & (TBBS_PRESSED | TBBS_CHECKED)) || IsDroppedDown();
    if (down && !look->flatMenuLook)
        stripe.OffsetRect(1, 1);
    return stripe;
}

void CZYSPColorMenuButton::OnDraw(CDC* dc, const CRect& rect, CZYSPToolBarImages* images, BOOL horizontal,
                                  BOOL customizeMode, BOOL highlighted, BOOL drawBorder, BOOL grayDisabled)
{
    CZYSPToolbarMenuButton::OnDraw(dc, rect, images, horizontal, customizeMode, highlighted, drawBorder,
                                   grayDisabled);
    if (!m_bImage || !images)
        return;

    CPalette* oldPalette = nullptr;
    // The palette is used on 8-bit screens only. It is built at the first drawing there and
    // dropped once the screen has another depth.
    if (zyspGlobalData.screenBitsPerPixel == 8) {
        if (!m_Palette.GetSafeHandle())
            ZYSPCreateColorPalette(m_Palette, m_Colors, kStripePaletteColors);
        if (m_Palette.GetSafeHandle()) {
            oldPalette = dc->SelectPalette(&m_Palette, FALSE);
            dc->RealizePalette();
        }
    } else {
        m_Palette.DeleteObject();
    }

    CZYSPVisualManager* look = CZYSPVisualManager::GetInstance();
    CRect stripe = StripeRect(rect, images, horizontal);
    const BOOL disabled = (m_nStyle & TBBS_DISABLED) != 0;
    // A hot button gets a shadow: the grey stripe is filled in place, then the coloured one goes
    // one pixel up and left, leaving grey at the right and lower edges.
    if (highlighted && !customizeMode && look->hotImageShadow && !disabled &&
        !(m_nStyle & (TBBS_PRESSED | TBBS_CHECKED))) {
        dc->FillSolidRect(&stripe, zyspGlobalData.buttonShadowColor);
        stripe.OffsetRect(-1, -1);
    }
    CBrush brush;
    brush.CreateSolidBrush(ZYSPPaletteColor(m_Palette.GetSafeHandle() ? &m_Palette : nullptr, StripeColor()));
    dc->FillRect(&stripe, &brush);
    if (!look->flatMenuLook) {
        // In this look the stripe has no frame unless its colour equals the button face, where it
        // would otherwise vanish.
        if (look->IsLook2000()) {
            if (StripeColor() == zyspGlobalData.buttonFaceColor)
                dc->Draw3dRect(&stripe, zyspGlobalData.darkShadow3dColor, zyspGlobalData.darkShadow3dColor);
        } else {
            dc->Draw3dRect(&stripe, zyspGlobalData.buttonShadowColor, zyspGlobalData.light3dColor);
        }
    }
    // dc must not keep m_Palette selected, as a later CopyFrom, Serialize or OnDraw may delete it.
    if (oldPalette)
        dc->SelectPalette(oldPalette, FALSE);
}

// ---- CColorPopup ----

CColorPopup::CColorPopup(const ZYSPColorList& colors, COLORREF current, LPCWSTR automaticLabel, LPCWSTR otherLabel,
                         LPCWSTR documentLabel, const ZYSPColorList& documentColors, int columns, int rowsHorz,
                         int columnsVert, COLORREF automaticColor, UINT commandId)
    : CZYSPPopupMenu(m_wndColorBar),
      m_wndColorBar(colors, current, automaticLabel, otherLabel, documentLabel, documentColors, columns, rowsHorz,
                    columnsVert, automaticColor, commandId)
{
}

CColorPopup::~CColorPopup() = default;

// Takes over hMenu and destroys it, so the caller must not use the handle afterwards. The base
// gets a null menu, as the cells come from m_wndColorBar.
BOOL CColorPopup::Create(CWnd* pWndParent, int x, int y, HMENU hMenu, BOOL bLocked, BOOL bOwnMessage)
{
    if (hMenu)
        ::DestroyMenu(hMenu);
    return CZYSPPopupMenu::Create(pWndParent, x, y, nullptr, bLocked, bOwnMessage);
}

int CColorPopup::OnCreate(LPCREATESTRUCT createStruct)
{
    // Returning -1 from WM_CREATE makes Windows destroy the window, so creating the popup fails.
    if (CZYSPToolBar::IsCustomizeMode())
        return -1;
    return CZYSPPopupMenu::OnCreate(createStruct);
}

CZYSPToolBar* CColorPopup::CreateTearOffBar(CFrameWnd* pWndMain, UINT uiID, LPCTSTR lpszName)
{
    auto* button = DYNAMIC_DOWNCAST(CZYSPColorMenuButton, GetParentButton());
    if (!button || !pWndMain)
        return nullptr;
    // The copy carries the button's id, by which SetColor finds the command's grids. unique_ptr
    // deletes the bar when Create fails; release hands it to the caller.
    auto bar = std::make_unique<CZYSPColorBar>(m_wndColorBar, button->m_nID);
    if (!bar->Create(pWndMain, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_HIDE_INPLACE, uiID))
        return nullptr;
    bar->SetWindowText(lpszName);
    bar->SetBarStyle(bar->GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY);
    bar->EnableDocking(CBRS_ALIGN_ANY);
    return bar.release();
}
