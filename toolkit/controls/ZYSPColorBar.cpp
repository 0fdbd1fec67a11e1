/*
 * Shows a grid of colour cells, either inside a popup or as a toolbar or control of its own, and
 * passes on the colour the user picks. Rebuild makes the cells from the settings, AdjustLocations
 * gives them rectangles, and OnDraw paints them. A click or Enter ends in OnSendCommand, which
 * hands the colour to the menu button that opened the popup or else stores it and sends the bar's
 * command to the owner. m_ColorSelected, the cells' highlight flags and m_pCurrentCell describe
 * one choice between them, so SetColor and Rebuild update them together.
 */
#include "toolkit/controls/ZYSPColorBar.h"

#include "toolkit/commandbars/ZYSPLookReaders.h"
#include "toolkit/commandbars/ZYSPVisualManager.h"
#include "toolkit/controls/ZYSPColorDialog.h"
#include "toolkit/controls/ZYSPColorMenuButton.h"
#include "toolkit/controls/ZYSPPopupServices.h"
#include "toolkit/docking/ZYSPGlobalData.h"
#include "toolkit/menus/ZYSPPopupMenu.h"

#include "classlib/AfxRes.h"
#include "classlib/Exceptions.h"
#include "classlib/FrameWnd.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

// The last colour chosen for each command id, written by OnSendCommand when no colour menu button
// opened the bar.
CMap<UINT, UINT, COLORREF, COLORREF> CommandColorMap(10);
// Names shown in tooltips; a colour without an entry is shown by its hex values.
CMap<COLORREF, COLORREF, CString, LPCWSTR> ColorNameMap;

IMPLEMENT_DYNCREATE(CColorButton, CZYSPToolbarButton)
IMPLEMENT_SERIAL(CZYSPColorBar, CZYSPPopupMenuBar, 1)

BEGIN_MESSAGE_MAP(CZYSPColorBar, CZYSPPopupMenuBar)
    ON_WM_CREATE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_QUERYNEWPALETTE()
    ON_WM_PALETTECHANGED()
END_MESSAGE_MAP()

namespace {

// The looks tell a colour bar standing as a toolbar from the grid of a popup.
const bool colorBarReader = ZYSPAddLookReader<ZYSPBarReader>([](const CZYSPBaseControlBar& bar, ZYSPBarFacts& facts) {
    if (const auto* colorBar = DYNAMIC_DOWNCAST(CZYSPColorBar, const_cast<CZYSPBaseControlBar*>(&bar))) {
        // Or-ed in, so that kinds already set in the facts are kept.
        facts.kinds |= ZYSPBarColorBar;
        facts.colorBarIsToolbar = colorBar->IsToolbar() != FALSE;
    }
});

int CeilDiv(int value, int divisor)
{
    // 20 colours in rows of 8 give (20 + 7) / 8 = 3 rows. A divisor of zero or less gives 0
    // instead of a division error.
    return divisor > 0 ? (value + divisor - 1) / divisor : 0;
}

CColorButton* AsCell(CObject* object)
{
    // Gives null for separators and buttons of other classes, which is how the loops below skip
    // them.
    return DYNAMIC_DOWNCAST(CColorButton, object);
}

bool IsPaletteDisplay()
{
    return zyspGlobalData.screenBitsPerPixel == 8;
}

// The grid's colours of a stored record, read one by one: a damaged count
// runs into the end of the data instead of allocating for it.
void ReadColorList(CArchive& ar, ZYSPColorList& colors)
{
    LONG count = 0;
    ar >> count;
    // A negative count is an error in the data and is not taken for an empty list.
    if (count < 0)
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    colors.clear();
    for (LONG i = 0; i < count; ++i) {
        DWORD color = 0;
        ar >> color;
        colors.push_back(color);
    }
}

void WriteColorList(CArchive& ar, const ZYSPColorList& colors)
{
    // The count goes first as a LONG, then each colour as a DWORD. ReadColorList expects just
    // this, so the two must change together.
    ar << static_cast<LONG>(colors.size());
    for (COLORREF color : colors)
        ar << static_cast<DWORD>(color);
}

} // namespace

BOOL ZYSPCreateColorPalette(CPalette& palette, const ZYSPColorList& colors, size_t maxColors)
{
    // The old palette goes first, so after a FALSE return for an empty list the object holds no
    // palette.
    palette.DeleteObject();
    const size_t count = std::min(colors.size(), maxColors);
    if (count == 0)
        return FALSE;
    // LOGPALETTE already contains one entry, so the buffer has room for one more than count.
    std::vector<BYTE> storage(sizeof(LOGPALETTE) + count * sizeof(PALETTEENTRY));
    auto* logical = reinterpret_cast<LOGPALETTE*>(storage.data());
    logical->palVersion = 0x300;
    // The field is 16 bits wide, so maxColors has to stay within that range; GetPalette passes
    // 256.
    logical->palNumEntries = static_cast<WORD>(count);
    for (size_t i = 0; i < count; ++i) {
        logical->palPalEntry[i].peRed = GetRValue(colors[i]);
        logical->palPalEntry[i].peGreen = GetGValue(colors[i]);
        logical->palPalEntry[i].peBlue = GetBValue(colors[i]);
        logical->palPalEntry[i].peFlags = 0;
    }
    return palette.CreatePalette(logical);
}

COLORREF ZYSPPaletteColor(CPalette* palette, COLORREF color)
{
    if (!IsPaletteDisplay() || !palette || !palette->GetSafeHandle())
        return color;
    // An index means something only while this palette is selected into the device context, so
    // callers select it before they draw with the result.
    return PALETTEINDEX(palette->GetNearestPaletteIndex(color));
}

// ---- CColorButton ----

CColorButton::CColorButton() = default;

CColorButton::CColorButton(COLORREF color, BOOL automatic, BOOL other, BOOL label, BOOL highlighted,
                           BOOL documentColor, BOOL custom)
    : m_Color(color),
      m_bHighlight(highlighted),
      m_bIsAutomatic(automatic),
      m_bIsOther(other),
      m_bIsLabel(label),
      m_bIsDocument(documentColor),
      m_bIsOtherColor(custom)
{
    // The cell paints itself in OnDraw and has no toolbar image.
    m_bImage = FALSE;
}

CColorButton::CColorButton(LPCWSTR text, BOOL documentColor)
    : CColorButton(kZYSPAutomaticColor, FALSE, FALSE, TRUE, FALSE, documentColor, FALSE)
{
    // A null text becomes an empty one, and such a label then has no tooltip.
    m_strText = text ? text : L"";
}

void CColorButton::OnChangeParentWnd(CWnd* parent)
{
    CZYSPToolbarButton::OnChangeParentWnd(parent);
    // Null under any other kind of parent; OnDraw then works without a palette.
    m_pParentBar = DYNAMIC_DOWNCAST(CZYSPColorBar, parent);
}

BOOL CColorButton::GetTooltipText(CString& text) const
{
    text.Empty();
    if (m_nStyle & TBBS_DISABLED)
        return FALSE;
    // Cells with a caption show that caption, and have no tooltip if it is empty.
    if (m_bIsAutomatic || m_bIsOther || m_bIsLabel) {
        text = m_strText;
        return !text.IsEmpty();
    }
    if (ColorNameMap.Lookup(m_Color, text))
        return TRUE;
    // RGB(255, 128, 0) without a name reads Hex={FF,80,00}.
    text.Format(L"Hex={%02X,%02X,%02X}", GetRValue(m_Color), GetGValue(m_Color), GetBValue(m_Color));
    return TRUE;
}

BOOL CColorButton::OnToolHitTest(const CWnd* bar, TOOLINFOW* info)
{
    CString text;
    if (!info || !GetTooltipText(text))
        return FALSE;
    // The tooltip side frees the copy with the C allocator.
    info->lpszText = _wcsdup(text);
    info->rect = m_rect;
    // Every cell reports 0, which the bar's own OnToolHitTest returns as its hit; a miss there is
    // -1.
    info->uId = 0;
    info->hwnd = bar ? bar->GetSafeHwnd() : nullptr;
    return TRUE;
}

void CColorButton::OnDraw(CDC* dc, const CRect& rect, CZYSPToolBarImages*, BOOL horizontal, BOOL customizeMode,
                          BOOL highlighted, BOOL drawBorder, BOOL)
{
    if (rect.IsRectEmpty())
        return;
    CPalette* palette = m_pParentBar ? m_pParentBar->GetPalette() : nullptr;
    CPalette* oldPalette = nullptr;
    // Selected before any brush is made, because ZYSPPaletteColor may return an index into this
    // palette.
    if (palette && palette->GetSafeHandle()) {
        oldPalette = dc->SelectPalette(palette, FALSE);
        dc->RealizePalette();
    }

    // The chosen cell borrows the checked style while it is drawn, so that the visual manager sees
    // it as checked too. The real style is put back at the end, so a return added in between would
    // leave the cell checked.
    const UINT savedStyle = m_nStyle;
    if (m_bHighlight)
        m_nStyle |= TBBS_CHECKED;
    const BOOL disabled = (m_nStyle & TBBS_DISABLED) != 0;
    const BOOL checked = (m_nStyle & TBBS_CHECKED) != 0;
    const BOOL pressed = (m_nStyle & TBBS_PRESSED) != 0;

    CZYSPVisualManager* look = CZYSPVisualManager::GetInstance();
    // Checked or pressed wins over highlighted, so the chosen cell looks the same with the mouse
    // over it.
    ZYSPButtonState state = ButtonsIsRegular;
    if (checked || pressed)
        state = ButtonsIsPressed;
    else if (highlighted)
        state = ButtonsIsHighlighted;
    look->OnFillButtonInterior(dc, this, rect, state);

    CRect inner = rect;
    inner.DeflateRect(2, 2);
    // A colour cell fills the same inner rectangle further down, so the dither stays visible only
    // on cells with a caption.
    if (!disabled && !highlighted && !m_bIsLabel && checked)
        CZYSPToolBarImages::FillDitheredRect(dc, inner);
    if (!disabled && !m_bIsLabel && !customizeMode && drawBorder) {
        if (checked || pressed)
            look->OnDrawButtonBorder(dc, this, rect, ButtonsIsPressed);
        else if (highlighted)
            look->OnDrawButtonBorder(dc, this, rect, ButtonsIsHighlighted);
    }

    // Disabled cells get a sunken frame in two colours, the others a flat one.
    auto frameInner = [&](const CRect& box) {
        if (disabled)
            dc->Draw3dRect(&box, zyspGlobalData.buttonShadowColor, zyspGlobalData.highlight3dColor);
        else
            dc->Draw3dRect(&box, zyspGlobalData.buttonShadowColor, zyspGlobalData.buttonShadowColor);
    };

    if (m_bIsAutomatic || m_bIsOther || m_bIsLabel) {
        CRect textRect = rect;
        // An automatic cell that stands for a real colour shows a square of it before the text. In
        // a cell at 0,0 to 100,27 the square is 5,5 to 22,22 and the text starts at 24.
        if (m_bIsAutomatic && m_Color != kZYSPAutomaticColor) {
            CRect swatch(rect.left + 5, rect.top + 5, rect.left + 5, rect.bottom - 5);
            swatch.right = swatch.left + swatch.Height();
            if (disabled) {
                dc->Draw3dRect(&swatch, zyspGlobalData.buttonShadowColor, zyspGlobalData.highlight3dColor);
            } else {
                CBrush brush;
                brush.CreateSolidBrush(ZYSPPaletteColor(palette, m_Color));
                dc->FillRect(&swatch, &brush);
                dc->Draw3dRect(&swatch, zyspGlobalData.buttonShadowColor, zyspGlobalData.buttonShadowColor);
            }
            textRect.left = swatch.right + 2;
        }
        CFont* oldFont = dc->SelectObject(&zyspGlobalData.regularFont);
        (void)horizontal;
        // Labels are headings, so they keep the normal text colour when the bar is disabled.
        const COLORREF textColor =
            disabled && !m_bIsLabel ? zyspGlobalData.grayTextColor : zyspGlobalData.buttonTextColor;
        const COLORREF oldText = dc->SetTextColor(textColor);
        const int oldMode = dc->SetBkMode(TRANSPARENT);
        // The heading over the document colours is aligned left; other captions are centred.
        const UINT align = (m_bIsLabel && m_bIsDocument) ? DT_LEFT : DT_CENTER;
        dc->DrawText(m_strText, m_strText.GetLength(), &textRect, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | align);
        dc->SetBkMode(oldMode);
        dc->SetTextColor(oldText);
        if (oldFont)
            dc->SelectObject(oldFont);
    } else {
        // A disabled colour cell keeps only its frame, without the colour.
        if (!disabled) {
            CBrush brush;
            brush.CreateSolidBrush(ZYSPPaletteColor(palette, m_Color));
            dc->FillRect(&inner, &brush);
        }
        frameInner(inner);
    }
    // This frame runs round the whole automatic cell, in addition to the one round its colour
    // square.
    if (m_bIsAutomatic)
        frameInner(inner);

    m_nStyle = savedStyle;
    if (oldPalette)
        dc->SelectPalette(oldPalette, FALSE);
}

// ---- CZYSPColorBar: construction ----

CZYSPColorBar::CZYSPColorBar()
{
    CellSizesFromMenuImages();
}

// A label that is null or empty leaves its part out: Rebuild then makes no automatic cell, no
// document colours or no Other cell. The window and the cells come later, in Create and OnCreate.
CZYSPColorBar::CZYSPColorBar(const ZYSPColorList& colors, COLORREF current, LPCWSTR automaticLabel,
                             LPCWSTR otherLabel, LPCWSTR documentLabel, const ZYSPColorList& documentColors,
                             int columns, int rowsHorz, int columnsVert, COLORREF automaticColor, UINT commandId)
    : m_colors(colors),
      m_lstDocColors(documentColors),
      m_nNumColumns(columns),
      m_nNumRowsHorz(rowsHorz),
      m_nNumColumnsVert(columnsVert),
      m_ColorSelected(current),
      m_ColorAutomatic(automaticColor),
      m_strAutoColor(automaticLabel ? automaticLabel : L""),
      m_strOtherColor(otherLabel ? otherLabel : L""),
      m_strDocColors(documentLabel ? documentLabel : L""),
      m_nCommandID(commandId),
      m_bIsTearOff(FALSE)
{
    CellSizesFromMenuImages();
}

// Copies the settings but not the cells or the palette, which the new bar makes for itself. With
// m_bIsTearOff set it gets a toolbar's frame and, while docked, the row and column counts meant
// for docking.
CZYSPColorBar::CZYSPColorBar(const CZYSPColorBar& other, UINT commandId)
    : m_colors(other.m_colors),
      m_lstDocColors(other.m_lstDocColors),
      m_nNumColumns(other.m_nNumColumns),
      m_nNumRowsHorz(other.m_nNumRowsHorz),
      m_nNumColumnsVert(other.m_nNumColumnsVert),
      m_ColorSelected(other.m_ColorSelected),
      m_ColorAutomatic(other.m_ColorAutomatic),
      m_strAutoColor(other.m_strAutoColor),
      m_strOtherColor(other.m_strOtherColor),
      m_strDocColors(other.m_strDocColors),
      m_nCommandID(commandId),
      m_bStdColorDlg(other.m_bStdColorDlg),
      m_bIsTearOff(TRUE)
{
    CellSizesFromMenuImages();
}

CZYSPColorBar::~CZYSPColorBar() = default;

void CZYSPColorBar::CellSizesFromMenuImages()
{
    const CSize image = CZYSPToolBar::GetMenuItemImageSize();
    // One pixel more than a menu image each way. An image 16 high gives cells of 17 and label rows
    // of 17 * 3 / 2 = 25.
    m_nCellWidth = image.cx + 1;
    m_nCellHeight = image.cy + 1;
    m_nLabelRowHeight = m_nCellHeight * 3 / 2;
}

int CZYSPColorBar::InitColors(CPalette* palette, ZYSPColorList& colors)
{
    // Without a usable palette the colours come from the system's stock palette, which has 20
    // entries.
    HPALETTE handle = palette && palette->GetSafeHandle() ? static_cast<HPALETTE>(palette->GetSafeHandle())
                                                         : static_cast<HPALETTE>(::GetStockObject(DEFAULT_PALETTE));
    int count = palette && palette->GetSafeHandle() ? palette->GetEntryCount() : 20;
    std::vector<PALETTEENTRY> entries(static_cast<size_t>(std::max(count, 0)));
    // The count becomes what was really read, so a failed call leaves an empty list and returns 0.
    if (count > 0)
        count = static_cast<int>(::GetPaletteEntries(handle, 0, static_cast<UINT>(count), entries.data()));
    colors.clear();
    for (int i = 0; i < count; ++i)
        colors.push_back(RGB(entries[i].peRed, entries[i].peGreen, entries[i].peBlue));
    return count;
}

BOOL CZYSPColorBar::Create(CWnd* parent, DWORD style, UINT id)
{
    return Create(parent, style, id, nullptr, m_nNumColumns, m_nNumRowsHorz, m_nNumColumnsVert);
}

BOOL CZYSPColorBar::Create(CWnd* parent, DWORD style, UINT id, CPalette* palette, int columns, int rowsHorz,
                           int columnsVert)
{
    // Colours given earlier win: the palette and the column and row arguments count only while the
    // list is empty.
    if (m_colors.empty()) {
        m_nNumColumns = columns;
        m_nNumRowsHorz = rowsHorz;
        m_nNumColumnsVert = columnsVert;
        InitColors(palette, m_colors);
    }
    return CZYSPPopupMenuBar::Create(parent, style, id);
}

int CZYSPColorBar::OnCreate(LPCREATESTRUCT createStruct)
{
    if (CZYSPPopupMenuBar::OnCreate(createStruct) == -1)
        return -1;
    // The cells are made only once the base class has its window, so that Rebuild can lay them out
    // at once.
    Rebuild();
    return 0;
}

BOOL CZYSPColorBar::CreateControl(CWnd* parent, const CRect& rect, UINT id, int columns, CPalette* palette)
{
    ZYSPColorList colors;
    const int entries = palette && palette->GetSafeHandle() ? InitColors(palette, colors) : 20;
    if (columns < 1) {
        const int width = rect.Width() - 2 * m_nHorzMargin;
        const int height = rect.Height() - 2 * m_nVertMargin;
        // Looks for a column count by trying fewer and fewer columns until square cells would be
        // too tall together. With 20 colours in 100 by 60, 6 columns need 16 * 3 = 48, but 5 need
        // 20 * 4 = 80, so the result is 6. If nothing gets too tall, columns stays below 1 and
        // GetGridShape picks a number.
        for (int n = entries; n > 0; --n) {
            const int cellWidth = width / n;
            if (cellWidth == 0)
                continue;
            if (cellWidth * (entries / n) > height) {
                columns = n + 1;
                break;
            }
        }
    }
    if (!Create(parent, WS_CHILD | WS_VISIBLE | CBRS_TOP, id, palette, columns))
        return FALSE;
    // Gripper and borders would take room from the cells.
    SetBarStyle(GetBarStyle() & ~(CBRS_GRIPPER | CBRS_BORDER_ANY));
    MoveWindow(&rect);
    // Comes after MoveWindow, since the cells are fitted to the client area as it is now.
    AdjustSizes(TRUE, TRUE);
    SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetOwner(parent);
    // From here on a choice is sent to the parent as a command with the control's own id.
    m_nCommandID = id;
    return TRUE;
}

// ---- Cells ----

void CZYSPColorBar::Rebuild()
{
    RemoveAllButtons();
    // The old cells have left the list, so the pointer must not outlive them.
    m_pCurrentCell = nullptr;
    BOOL found = FALSE;
    auto add = [this](CColorButton* cell) {
        // A cell that could not be inserted belongs to no list and is deleted here. Of the
        // highlighted cells the first becomes the current one, and the custom cell never does.
        if (InsertButton(cell) < 0)
            delete cell;
        else if (cell->m_bHighlight && !m_pCurrentCell && !cell->m_bIsOtherColor)
            m_pCurrentCell = cell;
    };
    if (!m_strAutoColor.IsEmpty()) {
        // The highlight depends on the automatic marker being selected, not on the colour the cell
        // displays.
        auto* cell = new CColorButton(m_ColorAutomatic, TRUE, FALSE, FALSE, m_ColorSelected == kZYSPAutomaticColor,
                                      FALSE, FALSE);
        cell->m_strText = m_strAutoColor;
        add(cell);
        found = m_ColorSelected == kZYSPAutomaticColor;
    }
    for (COLORREF color : m_colors) {
        // A colour that appears twice in the grid is highlighted in both places.
        const BOOL equal = color == m_ColorSelected;
        add(new CColorButton(color, FALSE, FALSE, FALSE, equal, FALSE, FALSE));
        found = found || equal;
    }
    if (!m_strDocColors.IsEmpty() && !m_lstDocColors.empty()) {
        InsertSeparator();
        add(new CColorButton(m_strDocColors, TRUE));
        for (COLORREF color : m_lstDocColors) {
            // A document colour is highlighted only if nothing before it matched, so the grid has
            // to be filled first.
            const BOOL equal = color == m_ColorSelected && !found;
            add(new CColorButton(color, FALSE, FALSE, FALSE, equal, TRUE, FALSE));
            found = found || equal;
        }
    }
    if (!m_strOtherColor.IsEmpty()) {
        InsertSeparator();
        auto* other = new CColorButton(kZYSPAutomaticColor, FALSE, TRUE, FALSE, FALSE, FALSE, FALSE);
        other->m_strText = m_strOtherColor;
        add(other);
        // The custom cell shows the selected colour beside the Other cell and is highlighted when
        // no earlier cell carries it. It must come right after the Other cell, because
        // AdjustLocations places it in the gap left there.
        add(new CColorButton(m_ColorSelected, FALSE, FALSE, FALSE, !found, FALSE, TRUE));
    }
    // New cells start out enabled, and OnUpdateCmdUI touches them only when the state changes, so
    // a disabled bar has to mark them again.
    if (m_bIsEnabled == FALSE) {
        for (POSITION pos = m_Buttons.GetHeadPosition(); pos;)
            if (CColorButton* cell = AsCell(m_Buttons.GetNext(pos)))
                cell->m_nStyle |= TBBS_DISABLED;
    }
    if (GetSafeHwnd())
        AdjustLocations();
}

CColorButton* CZYSPColorBar::FindCell(COLORREF color) const
{
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos;) {
        CColorButton* cell = AsCell(m_Buttons.GetNext(pos));
        if (!cell || !cell->IsColorCell() || cell->m_bIsOtherColor)
            continue;
        // The automatic cell answers to the marker alone, even if another colour is displayed in
        // it. Of equal colours the first cell is returned, and null if there is none.
        if (cell->m_bIsAutomatic ? color == kZYSPAutomaticColor : cell->m_Color == color)
            return cell;
    }
    return nullptr;
}

namespace {

template <class Test>
CColorButton* FirstCell(const CObList& buttons, Test test)
{
    // Searches in list order and returns the first match, or null.
    for (POSITION pos = buttons.GetHeadPosition(); pos;) {
        CColorButton* cell = AsCell(buttons.GetNext(pos));
        if (cell && test(*cell))
            return cell;
    }
    return nullptr;
}

} // namespace

CColorButton* CZYSPColorBar::GetCustomCell() const
{
    // Null when the bar has no Other label, as Rebuild then makes no custom cell.
    return FirstCell(m_Buttons, [](const CColorButton& cell) { return cell.m_bIsOtherColor != FALSE; });
}

CColorButton* CZYSPColorBar::GetOtherCell() const
{
    return FirstCell(m_Buttons, [](const CColorButton& cell) { return cell.m_bIsOther != FALSE; });
}

CColorButton* CZYSPColorBar::GetAutomaticCell() const
{
    return FirstCell(m_Buttons, [](const CColorButton& cell) { return cell.m_bIsAutomatic != FALSE; });
}

CPalette* CZYSPColorBar::GetPalette()
{
    if (!IsPaletteDisplay()) {
        // Dropped when the display no longer uses a palette, and built anew if it does so again.
        m_Palette.DeleteObject();
        return nullptr;
    }
    if (!m_Palette.GetSafeHandle()) {
        // Grid colours come first, so with more than 256 in all it is the last document colours
        // that are left out. With no colours the handle stays null, which is why callers test it
        // as well as the pointer.
        ZYSPColorList all = m_colors;
        all.insert(all.end(), m_lstDocColors.begin(), m_lstDocColors.end());
        ZYSPCreateColorPalette(m_Palette, all, 256);
    }
    return &m_Palette;
}

void CZYSPColorBar::SetColor(COLORREF color)
{
    if (color == m_ColorSelected)
        return;
    m_ColorSelected = color;
    // Without a window storing the colour is enough: Rebuild sets the highlights when the window
    // is created.
    if (!GetSafeHwnd())
        return;
    m_pCurrentCell = nullptr;
    CColorButton* custom = GetCustomCell();
    // AdjustLocations gives the custom cell an empty rectangle when it is not needed, so the
    // rectangle tells whether it is on show.
    const BOOL customShown = custom && !custom->Rect().IsRectEmpty();
    BOOL inGrid = FALSE;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos;) {
        CColorButton* cell = AsCell(m_Buttons.GetNext(pos));
        if (!cell || !cell->IsColorCell())
            continue;
        if (cell->m_bHighlight) {
            cell->m_bHighlight = FALSE;
            InvalidateRect(&cell->Rect());
        }
        // The custom cell follows every new colour, even while hidden, so it is right when it next
        // appears.
        if (cell->m_bIsOtherColor) {
            cell->m_Color = color;
            cell->m_bHighlight = TRUE;
            InvalidateRect(&cell->Rect());
        } else if (cell->m_bIsAutomatic ? color == kZYSPAutomaticColor : cell->m_Color == color) {
            cell->m_bHighlight = TRUE;
            m_pCurrentCell = cell;
            // The automatic cell does not count as a grid match; the condition after the loop
            // deals with it.
            if (!cell->m_bIsAutomatic)
                inGrid = TRUE;
            InvalidateRect(&cell->Rect());
        }
    }
    // The custom cell is wanted when no colour cell matches. Choosing automatic does not call for
    // it if m_ColorAutomatic is a real colour.
    const BOOL customWanted = (m_ColorAutomatic == kZYSPAutomaticColor || color != kZYSPAutomaticColor) && !inGrid;
    // Showing or hiding the custom cell changes the width of the Other cell, so everything is
    // placed and painted again. Otherwise the rectangles invalidated above are enough.
    if (custom && customShown != customWanted) {
        AdjustLocations();
        Invalidate();
    }
    UpdateWindow();
}

// ---- Sizes and layout ----

BOOL CZYSPColorBar::IsDockedToolbar() const
{
    return m_bIsTearOff && !IsFloating();
}

BOOL CZYSPColorBar::ShowsDocumentColors() const
{
    // Must agree with AdjustLocations, which hides the document cells while docked; otherwise the
    // size would include rows that are not there.
    return !m_strDocColors.IsEmpty() && !m_lstDocColors.empty() && (!m_bIsTearOff || IsFloating());
}

CSize CZYSPColorBar::GetGridShape() const
{
    const int count = static_cast<int>(m_colors.size());
    // The shape is columns by rows. A docked bar fixes one side and derives the other: 40 colours
    // in 2 rows give 20 columns.
    if (IsDockedToolbar() && GetSafeHwnd()) {
        if (IsHorizontal() && m_nNumRowsHorz > 0)
            return CSize(CeilDiv(count, m_nNumRowsHorz), m_nNumRowsHorz);
        if (!IsHorizontal() && m_nNumColumnsVert > 0)
            return CSize(m_nNumColumnsVert, CeilDiv(count, m_nNumColumnsVert));
    }
    // Without a set number the grid comes out nearly square: 40 colours give 6 + 1 = 7 columns and
    // 6 rows. The added 1 also keeps the divisor above zero for an empty list.
    const int columns = m_nNumColumns >= 1 ? m_nNumColumns : static_cast<int>(std::sqrt(static_cast<double>(count))) + 1;
    return CSize(columns, CeilDiv(count, columns));
}

CSize CZYSPColorBar::GridSize(const CSize& shape) const
{
    // Height beyond the colour rows. With cells of 17, label rows of 25, both the automatic and
    // Other labels and no document colours, 8 columns by 5 rows take 136 by 85 + 50 = 135, plus
    // the margins.
    int extra = 0;
    if (!m_strAutoColor.IsEmpty())
        extra = m_nLabelRowHeight;
    else if (!m_strOtherColor.IsEmpty())
        extra = 4;
    if (!m_strOtherColor.IsEmpty())
        extra += m_nLabelRowHeight;
    // The document part is a separator, its heading and its own rows, in as many columns as the
    // grid.
    if (ShowsDocumentColors())
        extra += 4 + CeilDiv(static_cast<int>(m_lstDocColors.size()), static_cast<int>(shape.cx)) * m_nCellHeight +
                 m_nLabelRowHeight + 4;
    return CSize(shape.cx * m_nCellWidth + 2 * m_nHorzMargin, extra + shape.cy * m_nCellHeight + 2 * m_nVertMargin);
}

CSize CZYSPColorBar::CalcBarSize(BOOL)
{
    return GridSize(GetGridShape());
}

CSize CZYSPColorBar::CalcSize(DWORD, int)
{
    CSize size = GridSize(GetGridShape());
    if (m_bIsTearOff) {
        // Insetting an empty rectangle makes its size negative: 3 on each side gives a width of
        // -6, and the minus sign turns that into 6 extra for the frame.
        CRect inside(0, 0, 0, 0);
        CalcInsideRect(inside, IsHorizontal());
        size += CSize(-inside.Width(), -inside.Height());
    }
    return size;
}

void CZYSPColorBar::AdjustLocations()
{
    if (!GetSafeHwnd() || m_Buttons.IsEmpty())
        return;
    CRect area;
    GetClientRect(&area);
    // The offsets come from AdjustSizes and centre the cells; they are added on both sides.
    area.DeflateRect(m_nHorzMargin + m_nHorzOffset, m_nVertMargin + m_nVertOffset);
    int x = area.left;
    int y = area.top;
    // Starts true unless the automatic cell already shows the choice, and is cleared by the first
    // cell with the selected colour. This relies on Rebuild putting the colour cells before the
    // Other cell and the custom cell.
    BOOL customNeeded = !(!m_strAutoColor.IsEmpty() && m_ColorSelected == kZYSPAutomaticColor);
    const BOOL docked = IsDockedToolbar();
    bool lastWasSeparator = false;

    for (POSITION pos = m_Buttons.GetHeadPosition(); pos;) {
        auto* button = static_cast<CZYSPToolbarButton*>(m_Buttons.GetNext(pos));
        CRect rect;
        if (button->IsSeparator()) {
            // Of separators in a row only the first takes space; the rest get an empty rectangle.
            if (!lastWasSeparator) {
                // A row that has been started is closed before the line is drawn under it.
                if (x > area.left) {
                    y += m_nCellHeight + m_nVertMargin;
                    x = area.left;
                }
                rect = CRect(area.left, y, area.right, y + 2);
                y += 4;
            }
            lastWasSeparator = true;
            button->SetRect(rect);
            continue;
        }
        lastWasSeparator = false;
        CColorButton* cell = AsCell(button);
        if (!cell) {
            button->SetRect(rect);
            continue;
        }
        // Hidden cells still get an empty rectangle, so none keeps a place from an earlier layout.
        if (cell->m_bIsDocument && docked) {
            cell->SetRect(rect);
            continue;
        }
        if (cell->m_bIsAutomatic || cell->m_bIsOther || cell->m_bIsLabel) {
            if (x > area.left) {
                y += m_nCellHeight;
                x = area.left;
            }
            const int height = m_nLabelRowHeight - m_nVertMargin / 2;
            // The Other cell leaves one cell's width free at the right for the custom cell, and y
            // moves so that the two are centred on each other. With a height of 23 and cells of
            // 17, y goes down by 3. As x plus the cell width just equals area.right, the custom
            // cell does not wrap to a new row.
            if (cell->m_bIsOther && customNeeded) {
                rect = CRect(area.left, y, area.right - m_nCellWidth, y + height);
                y += (height - m_nCellHeight) / 2;
                x = area.right - m_nCellWidth;
            } else {
                rect = CRect(area.left, y, area.right, y + height);
                y += height;
            }
            if (cell->m_bIsOther)
                rect.DeflateRect(m_nHorzMargin / 2, m_nVertMargin / 2);
            cell->SetRect(rect);
            continue;
        }
        if (x + m_nCellWidth > area.right) {
            y += m_nCellHeight;
            x = area.left;
        }
        // The empty rectangle is what SetColor reads as hidden.
        if (cell->m_bIsOtherColor && !customNeeded) {
            cell->SetRect(rect);
            continue;
        }
        cell->SetRect(CRect(x, y, x + m_nCellWidth, y + m_nCellHeight));
        x += m_nCellWidth;
        if (!cell->m_bIsOtherColor && cell->m_Color == m_ColorSelected)
            customNeeded = FALSE;
    }
    UpdateTooltips();
}

void CZYSPColorBar::AdjustSizes(BOOL square, BOOL centre)
{
    if (!GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    const CSize shape = GetGridShape();
    // Changes the cell by one pixel at a time until the measured size meets or passes the target,
    // then steps back if it passed. With 8 columns, no margins and a target of 150, a cell of 17
    // grows to 18 (144), since 19 would give 152. The guard ends the loop when the size does not
    // react to the cell, as with a grid of no rows.
    auto fit = [&](int& cell, auto measure, int target) {
        const int step = measure() < target ? 1 : -1;
        for (int guard = 0; guard < 4096 && cell + step > 0; ++guard) {
            const int before = measure();
            if (before == target)
                return;
            cell += step;
            const int after = measure();
            if (after == target)
                return;
            if ((step > 0 && after > target) || (step < 0 && after < target)) {
                cell -= step;
                return;
            }
        }
    };
    fit(m_nCellHeight, [&] { return GridSize(shape).cy; }, client.Height());
    fit(m_nCellWidth, [&] { return GridSize(shape).cx; }, client.Width());
    // Stepping down ends one above the size that fits: for a target of 100, 8 columns stop at 13
    // (104). One pixel off brings that to 12 (96); the result never drops below 1.
    m_nCellHeight = std::max(1, m_nCellHeight - 1);
    m_nCellWidth = std::max(1, m_nCellWidth - 1);
    if (square) {
        // The smaller side is used, so the cells stay within what was fitted in both directions.
        const int side = std::min(m_nCellWidth, m_nCellHeight);
        m_nCellWidth = m_nCellHeight = side;
        m_nLabelRowHeight = side * 3 / 2;
    }
    if (centre) {
        // Measured again, because the cell and label heights may have changed since the fit. A
        // grid larger than the client gets offset 0 and not a negative one.
        const CSize size = GridSize(shape);
        m_nHorzOffset = std::max(0, (client.Width() - static_cast<int>(size.cx)) / 2);
        m_nVertOffset = std::max(0, (client.Height() - static_cast<int>(size.cy)) / 2);
    } else {
        m_nHorzOffset = m_nVertOffset = 0;
    }
    AdjustLocations();
}

// ---- Painting ----

void CZYSPColorBar::DoPaint(CDC* dc)
{
    // The palette is selected round the whole paint, so that the background and all cells share
    // it.
    CPalette* palette = GetPalette();
    CPalette* oldPalette = nullptr;
    if (palette && palette->GetSafeHandle()) {
        oldPalette = dc->SelectPalette(palette, FALSE);
        dc->RealizePalette();
    }
    CZYSPPopupMenuBar::DoPaint(dc);
    if (oldPalette)
        dc->SelectPalette(oldPalette, FALSE);
}

void CZYSPColorBar::OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params)
{
    // For a popup grid the message is left alone, so the client area covers the whole window.
    // OnNcPaint tests the same flag, as there is then no frame to paint.
    if (m_bIsTearOff)
        CZYSPToolBar::OnNcCalcSize(calcValidRects, params);
}

void CZYSPColorBar::OnNcPaint()
{
    if (m_bIsTearOff)
        CZYSPToolBar::OnNcPaint();
}

BOOL CZYSPColorBar::OnQueryNewPalette()
{
    // The repaint selects and realizes the palette in DoPaint.
    Invalidate();
    return TRUE;
}

void CZYSPColorBar::OnPaletteChanged(CWnd* focusWindow)
{
    // The bar's own realization also sends this message; repainting for that would start an
    // endless round.
    if (focusWindow != this)
        Invalidate();
}

// ---- Command update, prompts and tooltips ----

void CZYSPColorBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    // The cells share the bar's single command, so the handler is asked once for all of them. A
    // bar without a real command id skips this.
    if (target && m_nCommandID != 0 && m_nCommandID != kZYSPSubMenuCommand) {
        CZYSPColorCCmdUI state;
        state.m_nID = m_nCommandID;
        state.m_pOther = this;
        state.DoUpdate(target, disableIfNoHandler);
        // Cells are changed and repainted only when the state really differs, since updates come
        // again and again.
        if (state.m_bEnableChanged && state.m_bEnabled != m_bIsEnabled) {
            m_bIsEnabled = state.m_bEnabled;
            for (POSITION pos = m_Buttons.GetHeadPosition(); pos;) {
                if (CColorButton* cell = AsCell(m_Buttons.GetNext(pos))) {
                    if (m_bIsEnabled)
                        cell->m_nStyle &= ~TBBS_DISABLED;
                    else
                        cell->m_nStyle |= TBBS_DISABLED;
                }
            }
            Invalidate();
        }
    }
    CZYSPPopupMenuBar::OnUpdateCmdUI(target, disableIfNoHandler);
}

void CZYSPColorBar::ShowCommandMessageString(UINT id)
{
    CWnd* target = GetOwner();
    if (!target)
        target = GetParent();
    if (!target || !target->GetSafeHwnd())
        return;
    // Cells have no prompts of their own: the id only tells the idle message from the prompt of
    // the bar's command.
    target->SendMessage(WM_SETMESSAGESTRING, id == kZYSPSubMenuCommand ? AFX_IDS_IDLEMESSAGE : m_nCommandID);
}

INT_PTR CZYSPColorBar::OnToolHitTest(CPoint point, TOOLINFOW* info) const
{
    // The const_cast is there because HitTest is not a const method.
    CZYSPToolbarButton* button = GetButton(const_cast<CZYSPColorBar*>(this)->HitTest(point));
    if (!button || !info || !button->OnToolHitTest(this, info))
        return -1;
    return static_cast<INT_PTR>(info->uId);
}

// ---- Choosing ----

CZYSPColorMenuButton* CZYSPColorBar::OpeningButton() const
{
    // Null unless the bar sits in a popup that a colour menu button opened. The result decides in
    // OnSendCommand where a colour goes.
    auto* popup = DYNAMIC_DOWNCAST(CZYSPPopupMenu, GetParent());
    return popup ? DYNAMIC_DOWNCAST(CZYSPColorMenuButton, popup->GetParentButton()) : nullptr;
}

BOOL CZYSPColorBar::OpenColorDialog(COLORREF initial, COLORREF& chosen)
{
    // The opening button runs its own dialog; only a bar without one uses its own dialog setting.
    if (CZYSPColorMenuButton* button = OpeningButton())
        return button->OpenColorPickerDialog(initial, chosen);
    return ZYSPChooseColor(m_bStdColorDlg, initial, chosen, GetToolkitTopLevelFrame(this), GetPalette());
}

BOOL CZYSPColorBar::OnSendCommand(const CZYSPToolbarButton* button)
{
    auto* cell = DYNAMIC_DOWNCAST(CColorButton, const_cast<CZYSPToolbarButton*>(button));
    // TRUE marks the click as handled, so disabled cells and labels do nothing at all.
    if (!cell || (cell->m_nStyle & TBBS_DISABLED))
        return TRUE;
    if (cell->m_bIsLabel)
        return TRUE;

    // The automatic cell reports the marker and not the colour it displays, so the receiver can
    // tell the two apart.
    COLORREF result = cell->m_bIsAutomatic ? kZYSPAutomaticColor : cell->m_Color;
    if (cell->m_bIsOther) {
        // The dialog runs its own message loop, in which the bar may be destroyed. The handle is
        // kept in a local, so that the test afterwards reads no member.
        const HWND self = m_hWnd;
        SetInCommand(TRUE);
        auto* popup = DYNAMIC_DOWNCAST(CZYSPPopupMenu, GetParent());
        // Only hidden, because the popup is still the parent of this bar and is needed after the
        // dialog.
        if (popup)
            popup->ShowWindow(SW_HIDE);
        // The marker is no colour to start a dialog with, so the automatic colour takes its place.
        const COLORREF initial = m_ColorSelected == kZYSPAutomaticColor ? m_ColorAutomatic : m_ColorSelected;
        COLORREF chosen = initial;
        const BOOL confirmed = OpenColorDialog(initial, chosen);
        // The handle must still belong to this very object, as Windows may give an old handle to a
        // new window. Otherwise nothing of the bar may be used any more.
        if (!::IsWindow(self) || CWnd::FromHandlePermanent(self) != this)
            return TRUE;
        SetInCommand(FALSE);
        // On cancel no colour is set anywhere.
        if (!confirmed) {
            if (OpeningButton())
                RunCommand(0);
            else if (CFrameWnd* frame = GetToolkitTopLevelFrame(this))
                frame->SetFocus();
            return TRUE;
        }
        result = chosen;
    }

    // The opening button takes the colour and its command is run; the bar's own selection and
    // CommandColorMap stay as they were.
    if (CZYSPColorMenuButton* opener = OpeningButton()) {
        opener->SetColor(result, TRUE);
        RunCommand(opener->m_nID);
        return TRUE;
    }

    SetColor(result);
    CObList buttons;
    // Every colour menu button with the same command gets the colour, so that they all show the
    // same choice.
    CZYSPToolBar::GetCommandButtons(m_nCommandID, buttons);
    for (POSITION pos = buttons.GetHeadPosition(); pos;) {
        if (auto* colorButton = DYNAMIC_DOWNCAST(CZYSPColorMenuButton, buttons.GetNext(pos)))
            colorButton->SetColor(result, FALSE);
    }
    // Stored before the command is sent, so its handler already finds the new colour here.
    CommandColorMap.SetAt(m_nCommandID, result);
    // The command handler may destroy the bar, so the same test by handle comes before the focus
    // is moved.
    const HWND self = m_hWnd;
    CWnd* target = GetOwner();
    if (!target)
        target = GetParent();
    if (target && target->GetSafeHwnd())
        target->SendMessage(WM_COMMAND, m_nCommandID, 0);
    if (::IsWindow(self) && CWnd::FromHandlePermanent(self) == this) {
        if (CFrameWnd* frame = GetToolkitTopLevelFrame(this))
            frame->SetFocus();
    }
    return TRUE;
}

BOOL CZYSPColorBar::OnKey(UINT key)
{
    if (key == VK_RETURN) {
        // Enter takes the highlighted cell, or the cell of the selected colour if none is
        // highlighted. With neither, the key goes to the base class.
        CColorButton* cell = AsCell(GetHighlightedButton());
        if (!cell)
            cell = m_pCurrentCell;
        if (cell) {
            // The prompt is reset first, because the bar may be gone when OnSendCommand returns.
            ShowCommandMessageString(kZYSPSubMenuCommand);
            OnSendCommand(cell);
            return TRUE;
        }
    }
    return CZYSPPopupMenuBar::OnKey(key);
}

// ---- Mouse ----

void CZYSPColorBar::OnLButtonDown(UINT flags, CPoint point)
{
    if (IsCustomizeMode() && !m_bInternal)
        return;
    // A press on a button is swallowed, as the choice is made on release in OnLButtonUp.
    if (HitTest(point) >= 0)
        return;
    CZYSPPopupMenuBar::OnLButtonDown(flags, point);
}

void CZYSPColorBar::OnLButtonUp(UINT flags, CPoint point)
{
    if (IsCustomizeMode() && !m_bInternal)
        return;
    CRect client;
    GetClientRect(&client);
    const int hit = HitTest(point);
    if (!client.PtInRect(point) || hit < 0) {
        CZYSPPopupMenuBar::OnLButtonUp(flags, point);
        return;
    }
    // No press was recorded for this cell, so the capture and highlight are set by hand, and the
    // toolbar's handler takes the release for a full click. A release over a cell therefore counts
    // even if the button went down elsewhere.
    m_iButtonCapture = hit;
    m_iHighlighted = hit;
    CZYSPToolBar::OnLButtonUp(flags, point);
}

// ---- The stored record ----

void CZYSPColorBar::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The cells are made from the settings, never stored.
        CObList cells;
        // The pointers are parked in a local list, so the base class writes an empty one. They go
        // back on both paths; without the catch block a failed write would leave the bar with no
        // cells.
        cells.AddTail(&m_Buttons);
        m_Buttons.RemoveAll();
        try {
            CZYSPPopupMenuBar::Serialize(ar);
        } catch (...) {
            m_Buttons.AddTail(&cells);
            throw;
        }
        m_Buttons.AddTail(&cells);
        // The loading half reads these values in the same order and with the same widths, so both
        // must change together. The selected colour and the document colours are not among them.
        ar << static_cast<LONG>(m_nNumColumns) << static_cast<LONG>(m_nNumRowsHorz)
           << static_cast<LONG>(m_nNumColumnsVert) << static_cast<DWORD>(m_ColorAutomatic);
        ar << m_strAutoColor << m_strOtherColor << m_strDocColors;
        ar << static_cast<LONG>(m_bIsTearOff) << static_cast<LONG>(m_nCommandID) << static_cast<LONG>(m_bStdColorDlg);
        WriteColorList(ar, m_colors);
        return;
    }
    CZYSPPopupMenuBar::Serialize(ar);
    // Everything is read into locals first, so that an exception halfway leaves these settings as
    // they were.
    LONG columns = 0, rowsHorz = 0, columnsVert = 0, isToolbar = 0, commandId = 0, systemDialog = 0;
    DWORD automatic = 0;
    CString automaticLabel, otherLabel, documentLabel;
    ZYSPColorList colors;
    ar >> columns >> rowsHorz >> columnsVert >> automatic;
    ar >> automaticLabel >> otherLabel >> documentLabel;
    ar >> isToolbar >> commandId >> systemDialog;
    ReadColorList(ar, colors);

    m_nNumColumns = columns;
    m_nNumRowsHorz = rowsHorz;
    m_nNumColumnsVert = columnsVert;
    m_ColorAutomatic = automatic;
    m_strAutoColor = automaticLabel;
    m_strOtherColor = otherLabel;
    m_strDocColors = documentLabel;
    m_bIsTearOff = isToolbar != 0;
    m_nCommandID = static_cast<UINT>(commandId);
    m_bStdColorDlg = systemDialog != 0;
    m_colors = std::move(colors);
    // The cached palette belongs to the old colours; GetPalette makes a new one when it is needed.
    m_Palette.DeleteObject();
    // Comes last, since the cells are made from the settings just assigned.
    Rebuild();
    AdjustLocations();
}
