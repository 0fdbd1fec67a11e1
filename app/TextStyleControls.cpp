/*
 * Fills, shows and reads the controls that edit a font size and a font face. The size box gets the
 * standard sizes in list order, so a selected row maps straight back to a size, while typed text
 * is parsed digit by digit. Faces come from the system font list through entries the caller keeps,
 * and a selection goes back as an index into a font table.
 */
#include "app/TextStyleControls.h"

#include "base/graphics/FontFaces.h"
#include "base/richtext/IndexDecoder.h"
#include "toolkit/appbuttons/QVComboBoxes.h"

#include <commctrl.h>

#include <cwctype>

namespace {

constexpr int kMaxSizeCharacters = 3;

CString SizeText(int size)
{
    CString text;
    text.Format(L"%d", size);
    return text;
}

LRESULT CALLBACK SizeEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR)
{
    // Typed characters arrive here before the edit sees them, and returning 0 swallows one.
    // Pasting sends no WM_CHAR for the pasted text, so it is not filtered.
    if (message == WM_CHAR) {
        const auto ch = wchar_t(wParam);
        // Backspace and Ctrl+V come as control codes and must pass even when the field is full.
        if (!std::iswcntrl(ch) && (ch < L'0' || ch > L'9' || ::GetWindowTextLengthW(edit) >= kMaxSizeCharacters))
            return 0;
    } else if (message == WM_NCDESTROY) {
        ::RemoveWindowSubclass(edit, &SizeEditProc, id);
    }
    return ::DefSubclassProc(edit, message, wParam, lParam);
}

}  // namespace

std::span<const int> StandardFontSizes()
{
    return CQVFontSizeComboBox::kStandardSizes;
}

void FillFontSizeBox(CQVComboBoxControl& box)
{
    for (int size : StandardFontSizes())
        box.AddString(SizeText(size));
}

void ShowFontSize(CQVComboBoxControl& box, int size)
{
    const CString text = SizeText(size);
    if (box.SelectStringExact(text) < 0) {
        // Clearing the selection also empties the edit field, so the text has to go in afterwards.
        box.SetCurSel(-1);
        box.SetText(text);
    }
}

int ReadFontSizeText(const wchar_t* text)
{
    if (!text)
        return 0;
    // At most three digits come through the filter; pasted text may hold more.
    int value = 0;
    // Stops at the first other character: "12pt" gives 12, "pt" gives 0. The check inside the loop
    // returns 0 from 65536 on and keeps long digit strings from overflowing the int.
    for (int i = 0; text[i] >= L'0' && text[i] <= L'9'; ++i) {
        value = value * 10 + (text[i] - L'0');
        if (value > 0xFFFF)
            return 0;
    }
    return value;
}

int SelectedFontSize(const CQVComboBoxControl& box)
{
    const int row = box.GetCurSel();
    const auto sizes = StandardFontSizes();
    return row >= 0 && row < int(sizes.size()) ? sizes[size_t(row)] : 0;
}

bool LimitFontSizeTyping(HWND comboBox)
{
    COMBOBOXINFO info = {};
    info.cbSize = sizeof info;
    if (!comboBox || !::GetComboBoxInfo(comboBox, &info) || !info.hwndItem || info.hwndItem == comboBox)
        return false;
    return ::SetWindowSubclass(info.hwndItem, &SizeEditProc, 0, 0) != FALSE;
}

void FillFontNameBox(CQVFontNameComboBox& box, FCOMMBO_DATA_ARRAY& entries)
{
    entries.clear();
    const SystemFontList* fonts = GetSystemFonts();
    if (!fonts)
        fonts = &SystemFontList::Instance();
    entries.reserve(fonts->GetCount());
    for (size_t i = 0; i < fonts->GetCount(); ++i) {
        auto entry = std::make_unique<FontCommboData>();
        // Points into the font list, which must therefore outlive the entries.
        entry->font = &fonts->GetAt(i);
        entry->face = entry->font->name;
        entry->index = -1;
        entries.push_back(std::move(entry));
    }
    box.FillFontList(entries);
}

int SelectedFontIndex(CQVFontNameComboBox& box, CQVIndexDecoder& table)
{
    const int row = box.GetCurSel();
    if (row < 0)
        return -1;
    CString text;
    box.GetLBText(row, text);
    const CStringW face = FontFaceOfItemText(text);
    return table.AddName(face, false);
}

void ShowFontIndex(CQVFontNameComboBox& box, const CQVIndexDecoder& table, int index)
{
    const std::wstring name = table.GetName(index);
    if (!name.empty())
        box.SelectExactString(name.c_str());
}
