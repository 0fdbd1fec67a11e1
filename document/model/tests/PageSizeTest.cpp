// The predefined page sizes, their texts and the page setup's size by kind and orientation.

#include "document/model/PageSize.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the predefined page sizes and the page setup built on them by running tables of expected
// results. One test compares the display text of a row with the size that a fresh setup reports
// for it, and another asks for rows outside the table. The setup cases then fill a setup with a
// kind, an orientation and custom texts, and compare both the texts and the numbers it answers.
// The numbers are tenths of a millimetre, so 210 mm is 2100 and 8.5 in is 2159.
struct PredefinedRow {
    int row;
    const wchar_t* display;
    double width;
    double height;
};

// The display texts keep the blanks of the names and of "11 in ".
const PredefinedRow kPredefinedRows[] = {
    {0, L"Letter:  8.5 in x 11 in", 2159, 2794},
    {1, L"Folio:   8.5 in x 13 in", 2159, 3302},
    {2, L"Legal:   8.5 in x 14 in", 2159, 3556},
    {3, L"Tabloid: 11 in  x 17 in", 2794, 4318},
    {4, L"A5: 148 mm x 210 mm", 1480, 2100},
    {5, L"A4: 210 mm x 297 mm", 2100, 2970},
    {6, L"A3: 297 mm x 420 mm", 2970, 4200},
    {7, L"A2: 420 mm x 594 mm", 4200, 5940},
    {8, L"A1: 594 mm x 841 mm", 5940, 8410},
    {9, L"A0: 841 mm x 1189 mm", 8410, 11890},
};

TEST(PageSizeTable, RowsDisplayAndMeasureExactly)
{
    for (const PredefinedRow& c : kPredefinedRows) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(c.display, FormatPredefinedPageSize(c.row));
        KavPageSetup setup;
        setup.row = c.row;
        // No row measures -1, so a GetSize that left its outputs untouched would fail here.
        double width = -1, height = -1;
        // The setup keeps its default kind and portrait orientation, so applying the orientation
        // swaps nothing.
        setup.GetSize(true, width, height);
        EXPECT_NEAR(c.width, width, 1e-6);
        EXPECT_NEAR(c.height, height, 1e-6);
    }
}

TEST(PageSizeTable, RowsOutsideTheTableHaveNoTexts)
{
    // These are the rows just before the first and just after the last, so both bounds are tested.
    for (int row : {-1, kPageSizeRowCount}) {
        EXPECT_EQ(L"", FormatPredefinedPageSize(row));
        EXPECT_EQ(L"", GetPredefinedPageWidthText(row));
        EXPECT_EQ(L"", GetPredefinedPageHeightText(row));
    }
    EXPECT_EQ(L"11 in ", GetPredefinedPageWidthText(3));
    EXPECT_EQ(L"1189 mm", GetPredefinedPageHeightText(9));
}

struct SetupCase {
    const char* name;
    int32_t kind;
    int32_t orientation;
    // Width and height change places only when this is true and the orientation is 0: row 5 then
    // gives 2970 x 2100, otherwise 2100 x 2970.
    bool applyOrientation;
    const wchar_t* customWidth;
    const wchar_t* customHeight;
    // When false, GetSizeTexts leaves the caller's texts as they were, while GetSize still writes
    // 0 for both sides.
    bool hasSize;
    const wchar_t* widthText;
    const wchar_t* heightText;
    double width;
    double height;
};

// Printer size 2400 x 3000; row 5 (A4).
const SetupCase kSetupCases[] = {
    {"row portrait", kPageSizePredefined, 1, true, L"", L"", true, L"210 mm", L"297 mm", 2100, 2970},
    {"row landscape applied", kPageSizePredefined, 0, true, L"", L"", true, L"297 mm", L"210 mm", 2970, 2100},
    {"row landscape not applied", kPageSizePredefined, 0, false, L"", L"", true, L"210 mm", L"297 mm", 2100, 2970},
    {"printer portrait", kPageSizePrinter, 1, true, L"", L"", true, L"240 mm", L"300 mm", 2400, 3000},
    {"printer landscape", kPageSizePrinter, 0, true, L"", L"", true, L"300 mm", L"240 mm", 3000, 2400},
    {"custom with units", kPageSizeCustom, 1, true, L"8.5 in", L"20 cm", true, L"8.5 in", L"20 cm", 2159, 2000},
    {"custom plain numbers are millimetres", kPageSizeCustom, 0, true, L"100", L"150", true, L"150", L"100", 1500,
     1000},
    {"custom text that is no length", kPageSizeCustom, 1, true, L"wide", L"", true, L"wide", L"", 0, 0},
    {"kind 2 has no size", 2, 1, true, L"1 mm", L"1 mm", false, L"keep", L"keep", 0, 0},
    {"negative kind has no size", -1, 0, true, L"1 mm", L"1 mm", false, L"keep", L"keep", 0, 0},
};

TEST(PageSetup, SizeByKindAndOrientation)
{
    for (const SetupCase& c : kSetupCases) {
        SCOPED_TRACE(c.name);
        KavPageSetup setup;
        // The row is not set, so the predefined cases use the default row 5.
        setup.kind = c.kind;
        setup.orientation = c.orientation;
        setup.customWidth = c.customWidth;
        setup.customHeight = c.customHeight;
        setup.printerWidth = 2400;
        setup.printerHeight = 3000;

        std::wstring width = L"keep", height = L"keep";
        EXPECT_EQ(c.hasSize, setup.GetSizeTexts(c.applyOrientation, width, height));
        EXPECT_EQ(c.widthText, width);
        EXPECT_EQ(c.heightText, height);

        // Starting at -1 tells a written 0 from an output that was never set.
        double w = -1, h = -1;
        setup.GetSize(c.applyOrientation, w, h);
        EXPECT_NEAR(c.width, w, 1e-6);
        EXPECT_NEAR(c.height, h, 1e-6);
    }
}

TEST(PageSetup, DefaultsAreA4Portrait)
{
    KavPageSetup setup;
    EXPECT_EQ(kPageSizePredefined, setup.kind);
    EXPECT_EQ(5, setup.row);
    EXPECT_EQ(kOrientationPortrait, setup.orientation);
    EXPECT_EQ(2100, setup.printerWidth);
    EXPECT_EQ(2970, setup.printerHeight);
    EXPECT_EQ(1, setup.printOrientation);
    EXPECT_TRUE(setup.customWidth.empty());
}

}  // namespace
