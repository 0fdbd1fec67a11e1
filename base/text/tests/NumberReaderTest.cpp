/*
 * Checks the small readers that take a sign, a number or a unit from text and move the caller's
 * cursor behind what they used, so that they can be called one after another. Their cases
 * therefore check the characters consumed as well as the value. Other tests cover rounding to
 * sixty-fourths, the length parser's use of the same reader, and lookups between locales and ANSI
 * code pages.
 */
#include "base/text/LengthUnits.h"
#include "base/text/NumberReader.h"

#include <gtest/gtest.h>

#include <cwchar>

TEST(NumberReader, ReadSignConsumesOnlyASign)
{
    struct Case { const wchar_t* text; int sign; int consumed; };
    // Blanks before the sign are consumed even when no sign follows.
    const Case cases[] = {
        {L"+5", 1, 1},
        {L"-5", -1, 1},
        {L"  -5", -1, 3},
        {L"5", 1, 0},
        {L"  x", 1, 2},
        {L"", 1, 0},
    };
    for (const Case& c : cases) {
        const wchar_t* cursor = c.text;
        EXPECT_EQ(ReadSign(cursor), c.sign) << c.text;
        EXPECT_EQ(cursor - c.text, c.consumed) << c.text;
    }
}

TEST(NumberReader, ReadNumberReadsDecimalsAndFractions)
{
    struct Case { const wchar_t* text; double value; int consumed; };
    // Signs are skipped, so no real result is negative and -1 can stand for a zero divisor.
    // Divisions run from left to right: "1/2/4" is 0.5 / 4 = 0.125. Blanks behind the number are
    // consumed too, which is why "  3/4 in" takes 6 characters and not 5.
    const Case cases[] = {
        {L"  3/4 in", 0.75, 6},          // the cursor stops at the unit
        {L"1/2/4", 0.125, 5},
        {L"12.5pt", 12.5, 4},
        {L".5", 0.5, 2},                 // a point before a digit starts the number
        {L" .25 in", 0.25, 5},
        {L"-7", 7, 2},                   // signs are skipped, ReadSign reads them
        {L"x.5", 0.5, 3},
        {L"3 / 2", 1.5, 5},
        {L"1.2.3", 1.2, 3},
        {L"", 0, 0},
        {L"   ", 0, 3},
        {L"abc", 0, 3},                  // no digit at all
        {L"2/0", -1, 3},                 // zero divisor
        {L"8/2/0.0 mm", -1, 7},
    };
    for (const Case& c : cases) {
        const wchar_t* cursor = c.text;
        EXPECT_DOUBLE_EQ(ReadNumber(cursor), c.value) << c.text;
        EXPECT_EQ(cursor - c.text, c.consumed) << c.text;
    }
    // A division with no digits after it divides by zero.
    const wchar_t* text = L"5/x";
    const wchar_t* cursor = text;
    EXPECT_EQ(ReadNumber(cursor), -1);
    const wchar_t* none = nullptr;
    EXPECT_EQ(ReadNumber(none), 0);
}

// One reader serves both: the zero divisor is -1 here and 0 for the length parser.
TEST(NumberReader, LengthParserSharesTheReaderButAnswersZeroForZeroDivisor)
{
    // Passing the reader's -1 on unchanged would make this a length of -254.
    EXPECT_EQ(ParseLength(L"2/0 in", kUnitMillimeters), 0);
    EXPECT_DOUBLE_EQ(ParseLength(L".5 in", kUnitMillimeters), 127);
    EXPECT_DOUBLE_EQ(ParseLength(L"  3/4 in", kUnitMillimeters), 190.5);
}

TEST(NumberReader, ToFractionGivesReducedSixtyFourths)
{
    struct Case { double x; int numerator; int denominator; };
    // The value is rounded to sixty-fourths, halves up, then reduced: 0.0078125 * 64 is 0.5 and
    // gives 1/64, 0.375 * 64 is 24 and gives 3/8. Zero stays 0/64. A result of 1/1 is a whole that
    // the caller must carry.
    const Case cases[] = {
        {0, 0, 64},
        {0.5, 1, 2},
        {0.25, 1, 4},
        {0.375, 3, 8},
        {0.015625, 1, 64},
        {0.0078125, 1, 64},
        {0.007, 0, 64},
        {0.2, 13, 64},        // 12.8 rounds up
        {0.19, 3, 16},        // 12.16 rounds down
        {0.999, 1, 1},        // 64/64
    };
    for (const Case& c : cases) {
        int n = -1, d = -1;
        ToFraction(c.x, n, d);
        EXPECT_EQ(n, c.numerator) << c.x;
        EXPECT_EQ(d, c.denominator) << c.x;
    }
}

TEST(NumberReader, ReadUnitMatchesShortNamesExactly)
{
    struct Case { const wchar_t* text; int unit; int consumed; };
    // The marks " and ' name the fractional forms, not plain inches and feet. Unlike
    // FindLengthUnit, this accepts "deg". When nothing matches, blanks are consumed but the word
    // stays for the caller.
    const Case cases[] = {
        {L"in.", kUnitInches, 3},
        {L" in 5", kUnitInches, 3},
        {L"mm", kUnitMillimeters, 2},
        {L"m", kUnitMeters, 1},
        {L"yd", kUnitYards, 2},
        {L"ft", kUnitFeet, 2},
        {L"pt", kUnitPoints, 2},
        {L"pix", kUnitPixels, 3},
        {L"deg", kUnitDegrees, 3},
        {L"\"", kUnitFractionalInches, 1},
        {L"'", kUnitFeetFractionalInches, 1},
        {L"Inch", -1, 0},
        {L"inch", -1, 0},         // an unknown run of letters is not consumed
        {L"  xyz", -1, 2},
        {L"", -1, 0},
        {L"5", -1, 0},
    };
    for (const Case& c : cases) {
        const wchar_t* cursor = c.text;
        EXPECT_EQ(ReadUnit(cursor), c.unit) << c.text;
        EXPECT_EQ(cursor - c.text, c.consumed) << c.text;
    }
}

TEST(NumberReader, CodePageLookupsMatchTheLocaleTable)
{
    struct Case { LCID locale; UINT codePage; };
    const Case cases[] = {
        {MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT), 1252},
        {MAKELCID(MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT), SORT_DEFAULT), 1251},
        {MAKELCID(MAKELANGID(LANG_GREEK, SUBLANG_DEFAULT), SORT_DEFAULT), 1253},
    };
    for (const Case& c : cases) {
        UINT codePage = 0;
        ASSERT_TRUE(GetAnsiCodePage(c.locale, codePage)) << c.locale;
        EXPECT_EQ(codePage, c.codePage) << c.locale;
        LCID found = 0;
        // Several locales share a code page, so the locale found need not be the one above; it is
        // checked by turning it back into its code page.
        ASSERT_TRUE(FindLocaleForCodePage(c.codePage, found)) << c.codePage;
        UINT foundCodePage = 0;
        ASSERT_TRUE(GetAnsiCodePage(found, foundCodePage));
        EXPECT_EQ(foundCodePage, c.codePage);
    }
    // A failed lookup must leave the caller's value alone, as the odd starting values show.
    UINT codePage = 77;
    EXPECT_FALSE(GetAnsiCodePage(0x7FFFFFFF, codePage));
    EXPECT_EQ(codePage, 77u);
    LCID locale = 0x1234;
    EXPECT_FALSE(FindLocaleForCodePage(4242, locale));
    EXPECT_EQ(locale, 0x1234u);
}
