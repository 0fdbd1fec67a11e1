#pragma once
// The font lists that the font-name combos and the font-name menu buttons
// share for the whole process: the installed fonts (the application's list),
// the active document's font table, and one entry per listed face telling
// which document font index uses it. Faces the document uses that are not
// installed get an entry without a font record and are listed with
// " MISSED!".

#include "classlib/String.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

class CQVIndexDecoder;
class CZYSPToolBar;
class CZYSPToolbarFontNameMenuButton;
class SystemFontList;
struct FontFamilyEntry;

// The application's command ids that these buttons carry.
inline constexpr UINT kQVFontSizeCommand = 32842;
inline constexpr UINT kQVTextColorCommand = 32846;
inline constexpr UINT kQVFontNameCommand = 32853;
inline constexpr UINT kQVFontNameMenuCommand = 32902;
inline constexpr UINT kQVFontSizeMenuCommand = 32903;

// Appended to the name of a face that is not installed.
inline constexpr wchar_t kQVMissedSuffix[] = L" MISSED!";

struct FontCommboData {
    const FontFamilyEntry* font = nullptr;   // not owned; null for a face that is not installed
    int32_t index = -1;                      // the document's font index of the face, -1 for none
    const wchar_t* face = nullptr;           // interned face name, not owned
};

// Owned entries: the combos' items point at them, so they never move.
using FCOMMBO_DATA_ARRAY = std::vector<std::unique_ptr<FontCommboData>>;

// The document's font table and the installed fonts (neither owned; null
// for none). The document sets them when it becomes active or its fonts
// change, then calls RefreshFonts.
void SetFontLists(const CQVIndexDecoder* documentFonts, const SystemFontList* systemFonts);
const CQVIndexDecoder* GetDocumentFonts();
const SystemFontList* GetSystemFonts();
const FCOMMBO_DATA_ARRAY& GetFontData();

// With rebuild the entries are made anew from the installed fonts and every
// font-name combo reloads; then the document's indices are given to the
// entries, each face the document uses but that is not installed listed
// once, and the font-name menus rebuilt.
void RefreshFonts(BOOL rebuild);
// Every font-name combo selects the item of that document font index.
void SelectFontInFontCombos(int index);

// The steps of RefreshFonts.
void ClearFontData();
void BuildFontData();
void RefreshFontNameCombos();
void UpdateFontIndices();
// An entry without font record for a face the document uses at index,
// listed in every font-name combo.
FontCommboData* AddMissingFont(const wchar_t* face, int index);
// That entry's face as the last item of every font-name menu.
void AddMissingFontToMenus(const FontCommboData& entry);

// The first of count items whose entry (valueAt(i), an item value) has that
// document font index, or -1.
template <class ValueAt>
int FindFontItem(int count, ValueAt valueAt, int documentIndex)
{
    for (int i = 0; i < count; ++i) {
        const DWORD_PTR value = valueAt(i);
        if (value && value != static_cast<DWORD_PTR>(-1) &&
            reinterpret_cast<const FontCommboData*>(value)->index == documentIndex)
            return i;
    }
    return -1;
}

// The font-name menu buttons: each lists the installed fonts in the list's
// order, then the faces the document uses that are not installed.
void BuildFontMenu(CZYSPToolbarFontNameMenuButton& button);
void RebuildFontMenus();
// On a bar docked at the left or right side the font combos become font
// menu buttons, and back at the top or bottom the menu buttons combos.
void ReplaceFontButtonsForAlignment(CZYSPToolBar& bar, DWORD alignment);

// The name an entry is listed under: the face, with " MISSED!" when it is
// not installed.
CStringW FontItemText(const FontCommboData& entry);
// The face a listed name stands for: the name without " MISSED!".
CStringW FontFaceOfItemText(LPCWSTR text);

// TRUE while an application combo has the keyboard focus: the document
// leaves the combos' texts alone meanwhile.
BOOL IsFontComboFocused();
void SetFontComboFocused(BOOL focused);

// Whether font lists draw each face in its own font: the application's
// answer. Until an application sets its own, the answer is TRUE.
using FontPreviewQuery = BOOL (*)();
void SetFontPreviewQuery(FontPreviewQuery query);
BOOL UseFontPreview();
