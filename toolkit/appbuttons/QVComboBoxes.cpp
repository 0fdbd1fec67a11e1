/*
 * Handles the combo windows' keys and clicks, paints and sorts the font names, and fills both
 * lists. PreTranslateMessage sees a key before the window does: Enter sends a command to the
 * active view, plain Up or Down opens the list, and Backspace or Delete edits the text field. Each
 * font item holds the address of its FontCommboData, which DrawItem reads back for glyph, face and
 * colour, so the entries must outlive the items.
 */
#include "QVComboBoxes.h"

#include "toolkit/appbuttons/QVAppButtonsResource.h"

#include "base/graphics/FontFaces.h"

#include "classlib/DC.h"
#include "classlib/FrameWnd.h"
#include "classlib/View.h"

#include <cwchar>

IMPLEMENT_DYNAMIC(CQVCommonComboBox, CComboBox)
IMPLEMENT_DYNAMIC(CQVFontNameComboBox, CQVCommonComboBox)
IMPLEMENT_DYNAMIC(CQVFontSizeComboBox, CQVCommonComboBox)

BEGIN_MESSAGE_MAP(CQVCommonComboBox, CComboBox)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

// Null when the main window is no frame or has no active frame or view; callers must test for it.
CView* ActiveViewOfMainWindow()
{
    auto* main = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    CFrameWnd* active = main ? main->GetActiveFrame() : nullptr;
    return active ? active->GetActiveView() : nullptr;
}

bool AltOrCtrlDown()
{
    // GetKeyState sets the high bit of its SHORT while the key is down, which makes the value
    // negative.
    return ::GetKeyState(VK_MENU) < 0 || ::GetKeyState(VK_CONTROL) < 0;
}

} // namespace

// ---- The common combo ----

void CQVCommonComboBox::SelectOrSetText(LPCWSTR text)
{
    // Starting at -1 searches the whole list from its first item.
    const int found = FindStringExact(-1, text);
    // An index of -1 clears both the selection and the edit text, so the text can only be set
    // afterwards.
    SetCurSel(found);
    if (found < 0)
        SetWindowText(text);
}

int CQVCommonComboBox::SelectExactString(LPCWSTR text)
{
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        CString item;
        GetLBText(i, item);
        // Compares here because the window's own search ignores case: "arial" does not select
        // "Arial".
        if (wcscmp(item, text) == 0) {
            SetCurSel(i);
            return i;
        }
    }
    return -1;
}

BOOL CQVCommonComboBox::PreTranslateMessage(MSG* msg)
{
    // TRUE from this method means the key is used up and the window never gets it; FALSE lets it
    // go on.
    if (msg->message != WM_KEYDOWN)
        return CComboBox::PreTranslateMessage(msg);
    switch (msg->wParam) {
    case VK_RETURN:
        // The view learns of the choice; the combo still gets the key.
        if (CView* view = ActiveViewOfMainWindow())
            view->SendMessage(WM_COMMAND, MAKEWPARAM(m_nCommandId, CBN_SELENDOK), reinterpret_cast<LPARAM>(m_hWnd));
        break;
    case VK_UP:
    case VK_DOWN:
        // With the list already open the arrows move the selection as usual; Alt or Ctrl with an
        // arrow is left to the default handling.
        if (!AltOrCtrlDown() && !GetDroppedState()) {
            ShowDropDown(TRUE);
            return TRUE;
        }
        break;
    case VK_BACK:
    case VK_DELETE: {
        // Straight to the edit field, before the frame's accelerators can
        // take the key.
        const HWND field = ::GetWindow(m_hWnd, GW_CHILD);
        // A drop-down list has no edit child, and the keys count as text edits only while that
        // child has the focus.
        if (!field || ::GetFocus() != field)
            break;
        // An edit control deletes backwards on WM_CHAR but forwards on WM_KEYDOWN. As the key
        // press stops here, no WM_CHAR would follow by itself, so it is sent directly.
        if (msg->wParam == VK_BACK)
            ::SendMessageW(field, WM_CHAR, VK_BACK, 1);
        else
            ::SendMessageW(field, msg->message, msg->wParam, msg->lParam);
        return TRUE;
    }
    default:
        break;
    }
    return CComboBox::PreTranslateMessage(msg);
}

void CQVCommonComboBox::OnLButtonDown(UINT, CPoint)
{
    // The bar gives the focus back to the view once the combo is done.
    CView* view = ActiveViewOfMainWindow();
    // WM_SETFOCUS names in wParam the window that loses the focus, so the bar is told of the view
    // whatever had the focus before.
    if (CWnd* bar = GetParent())
        bar->SendMessage(WM_SETFOCUS, reinterpret_cast<WPARAM>(view ? view->m_hWnd : nullptr));
    // Passes the original message on to the combo itself, which then opens or takes the focus.
    Default();
}

// ---- The font-name combo ----

CQVFontNameComboBox::CQVFontNameComboBox()
{
    m_bmpGlyphs.LoadBitmap(IDB_QV_FONT_GLYPHS);
}

int CQVFontNameComboBox::GlyphIndex(const FontFamilyEntry* font)
{
    // TrueType is tested first, so a font with both bits gets the TT glyph; a missing font falls
    // through to the question mark.
    if (font && (font->typeFlags & kFontTrueType))
        return 1;
    if (font && (font->typeFlags & kFontDevice))
        return 0;
    return 2;
}

void CQVFontNameComboBox::MeasureItem(LPMEASUREITEMSTRUCT item)
{
    CRect window;
    ::GetWindowRect(m_hWnd, &window);
    item->itemWidth = window.Width();
    item->itemHeight = kItemHeight;
}

void CQVFontNameComboBox::DrawItem(LPDRAWITEMSTRUCT item)
{
    CDC* dc = CDC::FromHandle(item->hDC);
    CRect rect = item->rcItem;
    if (item->itemState & ODS_FOCUS)
        dc->DrawFocusRect(&rect);
    // The item id is -1 when there is no item to paint, as in an empty combo.
    if (static_cast<int>(item->itemID) < 0)
        return;

    COLORREF textColor = dc->GetTextColor();
    if (item->itemState & ODS_SELECTED) {
        ::FillRect(item->hDC, &rect, ::GetSysColorBrush(COLOR_HIGHLIGHT));
        textColor = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    } else {
        dc->FillSolidRect(&rect, dc->GetBkColor());
    }
    const int oldMode = dc->SetBkMode(TRANSPARENT);

    // An item has no data between AddString and SetItemData in AddFontItem. No data, or CB_ERR
    // from the second try, leaves entry null, and the row is painted like a missing font.
    DWORD_PTR value = item->itemData;
    if (!value)
        value = GetItemData(static_cast<int>(item->itemID));
    const auto* entry = value && value != static_cast<DWORD_PTR>(CB_ERR) ? reinterpret_cast<const FontCommboData*>(value)
                                                                          : nullptr;
    const FontFamilyEntry* font = entry ? entry->font : nullptr;

    // Copies one 16-pixel cell of the strip, at x = 32 for glyph 2. SRCAND keeps the row's colour
    // wherever the glyph is white.
    if (m_bmpGlyphs.GetSafeHandle()) {
        CDC glyphs;
        glyphs.CreateCompatibleDC(dc);
        HGDIOBJ old = ::SelectObject(glyphs.GetSafeHdc(), m_bmpGlyphs.GetSafeHandle());
        ::BitBlt(item->hDC, rect.left, rect.top, kGlyphWidth, kGlyphHeight, glyphs.GetSafeHdc(),
                 GlyphIndex(font) * kGlyphWidth, 0, SRCAND);
        ::SelectObject(glyphs.GetSafeHdc(), old);
    }

    rect.left += kTextIndent;
    LPCWSTR face = L"MS Sans Serif";
    // Only rows of the open list show a font in its own face; the closed field stays in the plain
    // one.
    if (font && UseFontPreview() && !(item->itemState & ODS_COMBOBOXEDIT))
        face = font->name;
    // Comes after the selection colours, so a missing font is grey even in the highlighted row.
    if (!font)
        textColor = kMissingTextColor;
    CFont itemFont;
    // A negative height asks for character height without the internal leading: a row of 15 gives
    // -13.
    itemFont.CreateFont(-(rect.Height() - 2), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
    CFont* oldFont = dc->SelectObject(&itemFont);
    const COLORREF oldColor = dc->SetTextColor(textColor);
    CString text;
    GetLBText(static_cast<int>(item->itemID), text);
    dc->DrawText(text, &rect, DT_SINGLELINE | DT_VCENTER);
    dc->SetTextColor(oldColor);
    // itemFont is deleted at the end of this method, and GDI must not have it selected in the DC
    // by then.
    dc->SelectObject(oldFont);
    dc->SetBkMode(oldMode);
}

int CQVFontNameComboBox::CompareItem(LPCOMPAREITEMSTRUCT item)
{
    // A negative id stands for no item and sorts before real ones.
    if (static_cast<int>(item->itemID1) < 0)
        return -1;
    if (static_cast<int>(item->itemID2) < 0)
        return 1;
    CString first, second;
    GetLBText(static_cast<int>(item->itemID1), first);
    GetLBText(static_cast<int>(item->itemID2), second);
    return _wcsicmp(first, second);
}

void CQVFontNameComboBox::FillFontList(const FCOMMBO_DATA_ARRAY& entries)
{
    ResetContent();
    for (const auto& entry : entries)
        AddFontItem(*entry);
    SetCurSel(-1);
}

int CQVFontNameComboBox::AddFontItem(const FontCommboData& entry)
{
    const int index = AddString(FontItemText(entry));
    // Stores the entry's address, not a copy. A negative index means that the add failed, and
    // there is no item to attach it to.
    if (index >= 0)
        SetItemData(index, reinterpret_cast<DWORD_PTR>(&entry));
    return index;
}

int CQVFontNameComboBox::FindItemByValue(int index) const
{
    return FindFontItem(GetCount(), [this](int i) { return GetItemData(i); }, index);
}

// ---- The font-size combo ----

const int CQVFontSizeComboBox::kStandardSizes[17] = {6, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

void CQVFontSizeComboBox::FillSizes(int size)
{
    ResetContent();
    int selected = -1;
    for (int standard : kStandardSizes) {
        CString text;
        text.Format(L"%d", standard);
        const int index = AddString(text);
        if (standard == size)
            selected = index;
    }
    SetCurSel(selected);
    // For size 13 no row matches and the text becomes "13"; -1 leaves the field empty.
    if (size != -1 && selected < 0) {
        CString text;
        text.Format(L"%d", size);
        SelectOrSetText(text);
    }
}
