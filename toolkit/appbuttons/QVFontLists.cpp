/*
 * Keeps one process-wide list of font entries and brings the font-name combos and font menus into
 * line with it. BuildFontData adds the installed fonts; UpdateFontIndices then gives entries their
 * position in the document's font list and adds entries for document faces that are not installed.
 * RefreshFonts runs these steps in order. Combo items hold raw pointers to the entries, so items
 * must go before the entries they point to. The focus flag and the preview query live in the same
 * state.
 */
#include "QVFontLists.h"

#include "QVComboBoxButtons.h"

#include "toolkit/commandbars/ZYSPToolBar.h"

#include "base/graphics/FontFaces.h"
#include "base/richtext/IndexDecoder.h"

#include <algorithm>
#include <cwchar>
#include <set>

namespace {

struct FontListState {
    const CQVIndexDecoder* documentFonts = nullptr;   // not owned
    const SystemFontList* systemFonts = nullptr;      // not owned
    FCOMMBO_DATA_ARRAY entries;
    BOOL comboFocused = FALSE;
    FontPreviewQuery previewQuery = nullptr;
};

FontListState& State()
{
    // Made on first use, so it is ready whichever caller comes first.
    static FontListState state;
    return state;
}

template <class Action>
void ForEachFontNameCombo(Action action)
{
    CObList buttons;
    // Looks the buttons up anew on each call, so no list of them can go stale; buttons of another
    // class with this command are skipped.
    CZYSPToolBar::GetCommandButtons(kQVFontNameCommand, buttons);
    for (POSITION pos = buttons.GetHeadPosition(); pos;)
        if (auto* combo = dynamic_cast<CQVFontNameComboBoxButton*>(static_cast<CObject*>(buttons.GetNext(pos))))
            action(*combo);
}

// Takes every face that is not installed out of the entries and out of the
// combos that list it, so that a refresh lists each such face once.
void DropMissingFonts()
{
    FCOMMBO_DATA_ARRAY& entries = State().entries;
    std::set<DWORD_PTR> missing;
    // An entry without a system font is what counts as missing throughout.
    for (const auto& entry : entries)
        if (!entry->font)
            missing.insert(reinterpret_cast<DWORD_PTR>(entry.get()));
    if (missing.empty())
        return;
    ForEachFontNameCombo([&](CQVFontNameComboBoxButton& combo) {
        // Goes from the end because a deletion moves later items down: removing item 5 leaves 0 to
        // 4 in place.
        for (int i = combo.GetCount() - 1; i >= 0; --i)
            if (missing.count(combo.GetItemData(i)))
                combo.DeleteItem(i);
    });
    // Frees the entries only now that no combo item points at them.
    std::erase_if(entries, [](const std::unique_ptr<FontCommboData>& entry) { return !entry->font; });
}

} // namespace

void SetFontLists(const CQVIndexDecoder* documentFonts, const SystemFontList* systemFonts)
{
    // Stores the pointers only. Entries made from an earlier system list stay until
    // RefreshFonts(TRUE), and both lists must live as long as they are set here.
    State().documentFonts = documentFonts;
    State().systemFonts = systemFonts;
}

const CQVIndexDecoder* GetDocumentFonts()
{
    return State().documentFonts;
}

const SystemFontList* GetSystemFonts()
{
    return State().systemFonts;
}

const FCOMMBO_DATA_ARRAY& GetFontData()
{
    return State().entries;
}

CStringW FontItemText(const FontCommboData& entry)
{
    CStringW text = entry.face ? entry.face : L"";
    if (!entry.font)
        text += kQVMissedSuffix;
    return text;
}

CStringW FontFaceOfItemText(LPCWSTR text)
{
    CStringW face = text ? text : L"";
    const int suffixLength = static_cast<int>(wcslen(kQVMissedSuffix));
    // Undoes FontItemText: "Arial MISSED!" becomes "Arial", and a text without the suffix comes
    // back unchanged.
    if (face.GetLength() >= suffixLength && face.Right(suffixLength) == kQVMissedSuffix)
        face.Truncate(face.GetLength() - suffixLength);
    return face;
}

void ClearFontData()
{
    // The combos' items point at the entries: they go first.
    ForEachFontNameCombo([](CQVFontNameComboBoxButton& combo) { combo.RemoveAllItems(); });
    State().entries.clear();
}

void BuildFontData()
{
    // Appends without looking for duplicates, so both callers make sure that the entries are empty
    // first.
    const SystemFontList* fonts = State().systemFonts;
    if (!fonts)
        return;
    for (size_t i = 0; i < fonts->GetCount(); ++i) {
        auto entry = std::make_unique<FontCommboData>();
        // Points into the system list, so that list must outlive the entries.
        entry->font = &fonts->GetAt(i);
        entry->face = entry->font->name;
        State().entries.push_back(std::move(entry));
    }
}

void RefreshFontNameCombos()
{
    ForEachFontNameCombo([](CQVFontNameComboBoxButton& combo) { combo.ReloadFontList(); });
}

FontCommboData* AddMissingFont(const wchar_t* face, int index)
{
    auto entry = std::make_unique<FontCommboData>();
    // The entry gets no system font, which marks it as missing; index is the face's place in the
    // document's list.
    entry->index = index;
    entry->face = CQVFontFaceStorage::Instance().Intern(face);
    FontCommboData* added = entry.get();
    // The array moves only the unique_ptr when it grows; the entry itself stays put, so added and
    // the pointers in the combos remain valid.
    State().entries.push_back(std::move(entry));
    const CStringW text = FontItemText(*added);
    ForEachFontNameCombo(
        [&](CQVFontNameComboBoxButton& combo) { combo.AddItem(text, reinterpret_cast<DWORD_PTR>(added)); });
    return added;
}

void UpdateFontIndices()
{
    // Missing faces are found afresh from the document's list below, so the old ones go first,
    // also when there is no document list.
    DropMissingFonts();
    FCOMMBO_DATA_ARRAY& entries = State().entries;
    for (const auto& entry : entries)
        entry->index = -1;
    // The menus start again from the installed fonts; each face found
    // missing below is added to them as it is to the combos.
    RebuildFontMenus();
    const CQVIndexDecoder* documentFonts = State().documentFonts;
    if (!documentFonts)
        return;
    const std::vector<IndexEntry>& faces = documentFonts->GetEntries();
    for (int i = 0; i < static_cast<int>(faces.size()); ++i) {
        const wchar_t* face = faces[i].name;
        if (!face)
            continue;
        auto same = [&](const std::unique_ptr<FontCommboData>& entry) {
            return entry->face && wcscmp(entry->face, face) == 0;
        };
        // Searches again for each face because AddMissingFont can grow the array and invalidate
        // found.
        auto found = std::find_if(entries.begin(), entries.end(), same);
        if (found == entries.end())
            AddMissingFontToMenus(*AddMissingFont(face, i));
        else if ((*found)->font)
            (*found)->index = i;
    }
}

void RefreshFonts(BOOL rebuild)
{
    // Needed when the installed fonts have changed; without rebuild, existing entries stay and
    // only the indices and missing faces are renewed.
    if (rebuild)
        ClearFontData();
    if (State().entries.empty()) {
        BuildFontData();
        RefreshFontNameCombos();
    }
    UpdateFontIndices();
}

void SelectFontInFontCombos(int index)
{
    CQVFontNameComboBoxButton* first = nullptr;
    ForEachFontNameCombo([&](CQVFontNameComboBoxButton& combo) {
        if (!first)
            first = &combo;
    });
    if (!first)
        return;
    // The first combo speaks for all: if its current item already has this index, none is changed
    // or repainted.
    const auto* current = reinterpret_cast<const FontCommboData*>(first->GetItemData(-1));
    if (current && reinterpret_cast<DWORD_PTR>(current) != static_cast<DWORD_PTR>(CB_ERR) && current->index == index)
        return;
    ForEachFontNameCombo([&](CQVFontNameComboBoxButton& combo) {
        // Each combo is searched separately, as the same font can stand at different positions.
        combo.SelectItem(combo.FindItemByFontIndex(index), TRUE);
        CComboBox* window = combo.GetComboBox();
        if (!window || !window->GetSafeHwnd())
            return;
        // Repaints the button's area with 10 pixels more on each side, at once because of
        // RDW_UPDATENOW.
        CRect rect = combo.Rect();
        rect.InflateRect(10, 10);
        ::RedrawWindow(::GetParent(window->m_hWnd), &rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    });
}

BOOL IsFontComboFocused()
{
    return State().comboFocused;
}

void SetFontComboFocused(BOOL focused)
{
    State().comboFocused = focused;
}

void SetFontPreviewQuery(FontPreviewQuery query)
{
    State().previewQuery = query;
}

BOOL UseFontPreview()
{
    // Without a query the preview is on.
    return State().previewQuery ? State().previewQuery() : TRUE;
}
