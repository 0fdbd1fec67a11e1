#pragma once
// The page size of a report: a row of the predefined table, the printer's
// paper or a custom size typed as length texts, and the orientation. The
// table's display texts are exactly what the user sees (several end in blanks).

#include <cstdint>
#include <string>

constexpr int kPageSizeRowCount = 10;
constexpr int kDefaultPageSizeRow = 5;  // A4

// The name, a blank, the width, " x ", the height; empty for a row outside the table.
std::wstring FormatPredefinedPageSize(int row);
// Empty for a row outside the table.
std::wstring GetPredefinedPageWidthText(int row);
std::wstring GetPredefinedPageHeightText(int row);

enum KavPageSizeKind : int32_t {
    kPageSizePredefined = 0,
    kPageSizePrinter = 1,
    kPageSizeCustom = 3,  // 2 and any other value give no size
};

enum KavOrientation : int32_t {
    kOrientationLandscape = 0,
    kOrientationPortrait = 1,
};

// The page settings of the document properties, with their defaults.
struct KavPageSetup {
    int32_t kind = kPageSizePredefined;
    int32_t row = kDefaultPageSizeRow;
    std::wstring customWidth;   // a length text such as "210 mm"
    std::wstring customHeight;
    int32_t orientation = kOrientationPortrait;
    int32_t printerWidth = 2100;  // tenths of a millimetre
    int32_t printerHeight = 2970;
    int32_t printOrientation = 1;

    // The width and height as texts; false, with the outputs untouched, for a
    // kind without a size. Landscape swaps them when asked.
    bool GetSizeTexts(bool applyOrientation, std::wstring& width, std::wstring& height) const;
    // Tenths of a millimetre; 0 by 0 for a kind without a size. A text that is
    // not a length gives 0. Landscape swaps them when asked.
    void GetSize(bool applyOrientation, double& width, double& height) const;
};
