// The font-name menu buttons' share of the process-wide font lists: their
// menus list the installed fonts in the list's order, then the faces the
// document uses that are not installed.

#include "QVFontLists.h"

#include "QVComboBoxButtons.h"

#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/controls/ZYSPFontMenuButtons.h"

#include "base/graphics/FontFaces.h"

#include <memory>

namespace {

// Buttons are gathered by command id over the toolbars, then filtered by class, so another kind of
// button that carries the same id is passed over instead of being miscast.
template <class Action>
void ForEachFontNameMenu(Action action)
{
    CObList buttons;
    CZYSPToolBar::GetCommandButtons(kQVFontNameMenuCommand, buttons);
    for (POSITION pos = buttons.GetHeadPosition(); pos;)
        if (auto* menu = dynamic_cast<CZYSPToolbarFontNameMenuButton*>(static_cast<CObject*>(buttons.GetNext(pos))))
            action(*menu);
}

// Initialized for its side effects: the comma expression registers both hooks during static
// initialization and then yields true. The constant is not read in this file, but removing it
// would leave the menu buttons without these two functions.
const bool menusLinked = (CZYSPToolbarFontNameMenuButton::SetMenuRebuilder(&RebuildFontMenus),
                          CZYSPToolbarFontNameMenuButton::SetItemFaceReader(&FontFaceOfItemText), true);

// Every item carries the button's own command id, so the id can't tell one font from another; only
// the text does, which is why FontFaceOfItemText has to undo the suffix.
void AppendMissingFontItem(HMENU menu, const CZYSPToolbarFontNameMenuButton& button, const FontCommboData& entry)
{
    ::AppendMenuW(menu, MF_STRING, button.m_nID, FontItemText(entry));
}

} // namespace

void BuildFontMenu(CZYSPToolbarFontNameMenuButton& button)
{
    const SystemFontList* fonts = GetSystemFonts();
    // Without an installed-font list the button keeps the menu it has.
    if (!fonts)
        return;
    HMENU menu = ::CreatePopupMenu();
    if (!menu)
        return;
    for (size_t i = 0; i < fonts->GetCount(); ++i)
        ::AppendMenuW(menu, MF_STRING, button.m_nID, fonts->GetAt(i).name);
    // The faces the document uses but that are not installed, as the combos
    // list them.
    for (const auto& entry : GetFontData())
        if (!entry->font)
            AppendMissingFontItem(menu, button, *entry);
    // The popup remains owned here and is destroyed right after this call.
    button.CreateFromMenu(menu);
    ::DestroyMenu(menu);
}

void RebuildFontMenus()
{
    ForEachFontNameMenu([](CZYSPToolbarFontNameMenuButton& button) { BuildFontMenu(button); });
}

void AddMissingFontToMenus(const FontCommboData& entry)
{
    ForEachFontNameMenu([&](CZYSPToolbarFontNameMenuButton& button) {
        // An empty button is left alone: BuildFontMenu lists the faces without a font record
        // itself when it fills the menu.
        if (button.GetCommands().IsEmpty())
            return;
        HMENU menu = button.CreateMenu();
        if (!menu)
            return;
        AppendMissingFontItem(menu, button, entry);
        button.CreateFromMenu(menu);
        ::DestroyMenu(menu);
    });
}

void ReplaceFontButtonsForAlignment(CZYSPToolBar& bar, DWORD alignment)
{
    // An alignment with neither kind of flag replaces nothing; one with both counts as vertical,
    // which is tested first.
    const bool vertical = (alignment & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0;
    const bool horizontal = (alignment & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
    // Each swap inserts at i and removes the old button at i + 1, so the count stays the same and
    // the loop goes on with the next button.
    for (int i = 0; i < bar.GetCount(); ++i) {
        CZYSPToolbarButton* button = bar.GetButton(i);
        std::unique_ptr<CZYSPToolbarButton> replacement;
        if (vertical) {
            if (auto* name = dynamic_cast<CQVFontNameComboBoxButton*>(button)) {
                // A placeholder item: the button lists the fonts once it is on the bar.
                HMENU menu = ::CreatePopupMenu();
                ::AppendMenuW(menu, MF_STRING, name->m_nID, L"Must delete!");
                replacement = std::make_unique<CZYSPToolbarFontNameMenuButton>(kQVFontNameMenuCommand, menu, -1);
                ::DestroyMenu(menu);
            } else if (auto* size = dynamic_cast<CQVFontSizeComboBoxButton*>(button)) {
                HMENU menu = ::CreatePopupMenu();
                // The sizes are copied from the combo that is about to be removed, so they must be
                // read before the swap.
                for (int item = 0; item < size->GetCount(); ++item)
                    ::AppendMenuW(menu, MF_STRING, kQVFontSizeMenuCommand, size->GetItemText(item));
                replacement = std::make_unique<CZYSPToolbarFontSizeMenuButton>(kQVFontSizeMenuCommand, menu, -1);
                ::DestroyMenu(menu);
            }
        } else if (horizontal) {
            if (dynamic_cast<CZYSPToolbarFontNameMenuButton*>(button))
                replacement = std::make_unique<CQVFontNameComboBoxButton>(kQVFontNameCommand);
            else if (dynamic_cast<CZYSPToolbarFontSizeMenuButton*>(button))
                replacement = std::make_unique<CQVFontSizeComboBoxButton>(kQVFontSizeCommand);
        }
        if (!replacement)
            continue;
        // In before the old one goes, so that no separator around it is dropped.
        if (bar.InsertButtonCopy(*replacement, i) == i)
            bar.RemoveButton(i + 1);
    }
}
