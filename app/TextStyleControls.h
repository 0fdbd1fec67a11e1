#pragma once
// The controls that edit a character style, shared by the Generate Report
// page, the watermark dialog and any other dialog that offers them: the
// font-size box with its 17 standard sizes and its typing filter, and the
// font-name box filled from the installed fonts.

#include "framework/controls/ComboBoxControl.h"
#include "toolkit/appbuttons/QVFontLists.h"

#include <span>

class CQVFontNameComboBox;
class CQVIndexDecoder;

// 6, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72.
std::span<const int> StandardFontSizes();
// Adds the standard sizes, each with "%d".
void FillFontSizeBox(CQVComboBoxControl& box);
// Selects the item of exactly size's "%d" text; without one, puts that text
// into the box's edit field.
void ShowFontSize(CQVComboBoxControl& box, int size);
// A typed size: its leading digits' value, 0 when the text is empty or the
// value is not above 0.
int ReadFontSizeText(const wchar_t* text);
// The selected standard size; 0 without a selection.
int SelectedFontSize(const CQVComboBoxControl& box);
// The edit field of an editable combo box then takes only digits and control
// characters, and no fourth character. False without an edit field.
bool LimitFontSizeTyping(HWND comboBox);

// Lists every installed font in box, through entries (made anew here: the
// box's items point at them, so they must outlive its items).
void FillFontNameBox(CQVFontNameComboBox& box, FCOMMBO_DATA_ARRAY& entries);
// The font table's index of the selected face, added when new; -1 without
// a selection.
int SelectedFontIndex(CQVFontNameComboBox& box, CQVIndexDecoder& table);
// Selects the face the table holds at index, by exact case-sensitive name;
// the selection stays when the table holds no name there or no item has it.
void ShowFontIndex(CQVFontNameComboBox& box, const CQVIndexDecoder& table, int index);
