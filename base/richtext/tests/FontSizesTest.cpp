/*
 * Checks the stepping between standard font sizes and the parsing of typed sizes against tables of
 * expected results. Stepping moves to a neighbouring table size, while parsing converts units and
 * rounds but sets no upper limit.
 */
#include "base/richtext/FontSizes.h"

#include <gtest/gtest.h>

TEST(FontSizes, StepThroughTheStandardTable)
{
    // 30 is not a standard size, so it steps to its neighbours 36 and 28. At the ends a step
    // stops: 5 cannot shrink, 72 cannot grow, and 200 becomes 72 either way.
    struct Case {
        int size, next, prev;
    } const cases[] = {
        {1, 6, 1},     {5, 6, 5},     {6, 8, 6},     {7, 8, 6},     {8, 9, 6},     {10, 11, 9},
        {12, 14, 11},  {13, 14, 12},  {28, 36, 26},  {30, 36, 28},  {36, 48, 28},  {47, 48, 36},
        {48, 72, 36},  {71, 72, 48},  {72, 72, 48},  {73, 72, 72},  {200, 72, 72}, {0, 6, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetNextFontSize(c.size), c.next) << "next of " << c.size;
        EXPECT_EQ(GetPrevFontSize(c.size), c.prev) << "previous of " << c.size;
    }
}

TEST(FontSizes, GrowingFromTheSmallestVisitsEveryStandardSize)
{
    const int expected[] = {6, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
    int size = 6;
    for (size_t i = 1; i < std::size(expected); ++i) {
        size = GetNextFontSize(size);
        EXPECT_EQ(size, expected[i]);
    }
    // Test and decrement in one expression start the walk at index 15, size 48, and end it after
    // index 0 without the unsigned counter wrapping.
    for (size_t i = std::size(expected) - 1; i-- > 0;) {
        size = GetPrevFontSize(size);
        EXPECT_EQ(size, expected[i]);
    }
}

TEST(FontSizes, TypedSizesBecomeWholePointsThroughTheirUnit)
{
    const struct {
        const wchar_t* text;
        int points;
    } cases[] = {
        {L"12", 12},
        {L"10 mm", 28},       // 100 tenths / 3.5277... = 28.35
        {L"1 in", 72},        // 254 / 3.5277... = 72.0
        {L"1 cm", 28},
        {L"12 pt", 12},       // points stay as they are
        {L"11.5", 12},        // halves up
        {L"11.49", 11},
        {L"10 furlongs", 10}, // an unknown unit is points
        {L"2000", 2000},      // the caller limits
        {L"0", 0},
        {L"-5", -5},
        {L"", 0},
        {L"abc", 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].points, ParseFontSizeText(cases[i].text)) << "case " << i;
    EXPECT_EQ(0, ParseFontSizeText(nullptr));
    EXPECT_EQ(1670, kMaxFontSize);
}
