/*
 * Turns the page settings into a width and height, either as display texts or as numbers in tenths
 * of a millimetre. Both forms choose the source by page-size kind and swap the sides for landscape
 * as the last step. Predefined sizes exist as texts alone, so the numeric form parses the same
 * strings that the user sees.
 */
#include "document/model/PageSize.h"

#include "base/text/LengthUnits.h"

#include <utility>

namespace {

// Each row gives the shorter side as the width, so the table is portrait. Page settings refer to
// rows by index, so reordering them changes what a setting means.
struct PageSizeRow {
    const wchar_t* name;
    const wchar_t* width;
    const wchar_t* height;
};

// The blanks inside the texts are part of what the user sees; keep them.
const PageSizeRow kPageSizes[kPageSizeRowCount] = {
    {L"Letter: ", L"8.5 in", L"11 in"},
    {L"Folio:  ", L"8.5 in", L"13 in"},
    {L"Legal:  ", L"8.5 in", L"14 in"},
    {L"Tabloid:", L"11 in ", L"17 in"},
    {L"A5:", L"148 mm", L"210 mm"},
    {L"A4:", L"210 mm", L"297 mm"},
    {L"A3:", L"297 mm", L"420 mm"},
    {L"A2:", L"420 mm", L"594 mm"},
    {L"A1:", L"594 mm", L"841 mm"},
    {L"A0:", L"841 mm", L"1189 mm"},
};

const PageSizeRow* FindRow(int row)
{
    return row >= 0 && row < kPageSizeRowCount ? &kPageSizes[row] : nullptr;
}

}  // namespace

std::wstring FormatPredefinedPageSize(int row)
{
    const PageSizeRow* found = FindRow(row);
    if (!found)
        return std::wstring();
    // Row 5 gives "A4: 210 mm x 297 mm"; row 0 has two blanks after the colon, one of them from
    // its name.
    return std::wstring(found->name) + L" " + found->width + L" x " + found->height;
}

std::wstring GetPredefinedPageWidthText(int row)
{
    const PageSizeRow* found = FindRow(row);
    return found ? found->width : std::wstring();
}

std::wstring GetPredefinedPageHeightText(int row)
{
    const PageSizeRow* found = FindRow(row);
    return found ? found->height : std::wstring();
}

bool KavPageSetup::GetSizeTexts(bool applyOrientation, std::wstring& width, std::wstring& height) const
{
    switch (kind) {
    case kPageSizePredefined:
        // A row outside the table yields two empty texts, yet the result is still true because the
        // kind is known.
        width = GetPredefinedPageWidthText(row);
        height = GetPredefinedPageHeightText(row);
        break;
    case kPageSizePrinter:
        FormatLength(width, printerWidth, kUnitMillimeters, true);
        FormatLength(height, printerHeight, kUnitMillimeters, true);
        break;
    case kPageSizeCustom:
        width = customWidth;
        height = customHeight;
        break;
    default:
        return false;
    }
    if (applyOrientation && orientation == kOrientationLandscape)
        width.swap(height);
    return true;
}

void KavPageSetup::GetSize(bool applyOrientation, double& width, double& height) const
{
    switch (kind) {
    case kPageSizePredefined:
        // Row 5 gives 2100 by 2970, and landscape then makes it 2970 by 2100.
        width = ParseLength(GetPredefinedPageWidthText(row).c_str(), kUnitMillimeters);
        height = ParseLength(GetPredefinedPageHeightText(row).c_str(), kUnitMillimeters);
        break;
    case kPageSizePrinter:
        width = printerWidth;
        height = printerHeight;
        break;
    case kPageSizeCustom:
        width = ParseLength(customWidth.c_str(), kUnitMillimeters);
        height = ParseLength(customHeight.c_str(), kUnitMillimeters);
        break;
    default:
        // Unlike GetSizeTexts, which leaves its outputs untouched, this has no result to signal
        // failure, so it zeroes them.
        width = 0;
        height = 0;
        return;
    }
    if (applyOrientation && orientation == kOrientationLandscape)
        std::swap(width, height);
}
