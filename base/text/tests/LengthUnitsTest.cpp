/*
 * Checks length conversions that count in tenths of a millimetre. A table gives each unit's
 * factor, and a unit is named by its index there; text is parsed into tenths, and tenths are
 * formatted back in plain, decimal or fractional form. The cases set out how a number without a
 * unit is read, what malformed text answers and how rounding carries, and a last loop sends
 * formatted lengths back through the parser.
 */
#include "base/text/LengthUnits.h"

#include <gtest/gtest.h>

#include <string>

TEST(LengthUnits, TableHoldsFifteenUnitsInOrder)
{
    // Factors are tenths of a millimetre per unit: an inch is 254, a yard 36 of those, 9144, and a
    // point 254 / 72.
    EXPECT_STREQ(LengthUnitTable[0].abbreviation, L"yd");
    EXPECT_EQ(LengthUnitTable[0].factor, 9144);
    EXPECT_STREQ(LengthUnitTable[3].name, L"feet, fractional inches");
    EXPECT_EQ(LengthUnitTable[4].factor, 254);
    EXPECT_EQ(LengthUnitTable[10].factor, 16093440);
    EXPECT_DOUBLE_EQ(LengthUnitTable[12].factor, 3.52777777777778);
    EXPECT_STREQ(LengthUnitTable[14].abbreviation, L"deg");
}

TEST(LengthUnits, FindLengthUnitMatchesAbbreviationsExactly)
{
    struct Case { const wchar_t* text; int unit; };
    // Leading blanks and one closing point are accepted, trailing blanks are not. Degrees are in
    // the table at index 14, yet "deg" finds nothing here.
    const Case cases[] = {
        {L" cm.", 7},
        {L"ft", 1},
        {L"in", 4},
        {L"yd", 0},
        {L"  mm", 8},
        {L"pix", 11},
        {L"pt.", 12},
        {L"rad", 13},
        {L"mi", 10},
        {L"deg", -1},
        {L"CM", -1},
        {L"cm..", -1},
        {L"mm ", -1},
        {L"c", -1},
        {L".", -1},
        {L"", -1},
        {nullptr, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindLengthUnit(c.text), c.unit) << (c.text ? c.text : L"(null)");
}

TEST(LengthUnits, ParseLengthReadsNumbersWithUnits)
{
    struct Case { const wchar_t* text; int defaultUnit; double tenths; };
    // A bare number after a unit takes a follow-up unit chosen by the first: "5 ft 3" is 5 * 3048
    // + 3 * 254 = 16002, "1 km 5" adds metres and "1 m 50" centimetres. A fraction after a whole
    // number joins it, so "1 1/2 in" is 1.5 * 254 = 381, while the 2 in "1 2" is ignored. Without
    // a usable unit the factor is 1.
    const Case cases[] = {
        {L"3/2 in", -1, 381},
        {L"2", kUnitMeters, 20000},
        {L"5 ft 3", -1, 16002},
        {L"5' 3\"", -1, 16002},
        {L"5'3", -1, 16002},
        {L"2 ft. 6", -1, 7620},
        {L"3 in", -1, 762},
        {L"  -3 in", -1, -762},
        {L"+3 in", -1, 762},
        {L"10", -1, 10},
        {L"1.5 cm", -1, 150},
        {L"1.5cm", -1, 150},
        {L".5 in", -1, 127},
        {L"1 m 50", -1, 15000},
        {L"1 cm 5", -1, 150},
        {L"1 km 5", -1, 10050000},
        {L"1 mi 2", -1, 16111728},
        {L"1 yd 1", -1, 12192},
        {L"5 ft 3 in 2", -1, 16510},
        {L"1 1/2 in", -1, 381},
        {L"5' 3 1/2\"", -1, 16129},
        {L"1 2", -1, 1},
        {L"6/4/3 in", -1, 127},
        {L"3 xyz", kUnitMillimeters, 30},
        {L"2", 99, 2},
        {L"1 pt", -1, 3.52777777777778},
        {L"12 pix", -1, 12 * 3.52777777777778},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ParseLength(c.text, c.defaultUnit), c.tenths, 1e-9) << c.text;
}

TEST(LengthUnits, ParseLengthGivesZeroForMalformedText)
{
    struct Case { const wchar_t* text; int defaultUnit; };
    // Zero is also a real length, so a caller cannot tell malformed text from "0" by the result.
    const Case cases[] = {
        {L"1/0 in", -1},
        {L"5 / 0.0 mm", -1},
        {L"1/", kUnitInches},
        {L"3/ in", -1},
        {L"", kUnitInches},
        {L"   ", kUnitInches},
        {L"abc", kUnitInches},
        {L"in", kUnitInches},
        {L"-", -1},
        {nullptr, kUnitInches},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseLength(c.text, c.defaultUnit), 0) << (c.text ? c.text : L"(null)");

    // A number too large for a double is no length either.
    std::wstring huge(400, L'9');
    EXPECT_EQ(ParseLength((huge + L" mm").c_str(), -1), 0);
    EXPECT_EQ(ParseLength((L"1/" + huge + L" mm").c_str(), -1), 0);
    // 1e305 still fits a double; multiplying by the mile's 16093440 takes it past the limit of
    // about 1.8e308, so the product has to be checked as well as the number.
    std::wstring large = L"1" + std::wstring(305, L'0');
    EXPECT_EQ(ParseLength((large + L" mi").c_str(), -1), 0);
}

TEST(LengthUnits, HasUnitSuffixWantsTextAfterTheNumber)
{
    struct Case { const wchar_t* text; bool suffix; };
    // A single blank behind the number already counts as a suffix.
    const Case cases[] = {
        {L"5 mm", true},
        {L" -5mm", true},
        {L"3/2 in", true},
        {L"5 ", true},
        {L"5", false},
        {L"1.5", false},
        {L"abc", false},
        {L"", false},
        {nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HasUnitSuffix(c.text), c.suffix) << (c.text ? c.text : L"(null)");
}

TEST(LengthUnits, FormatLengthWritesEachUnitForm)
{
    struct Case { double tenths; int unit; bool abbreviation; const wchar_t* text; };
    // Rounding must carry into the larger part: 5.9999 feet is 5 feet 11.9988 inches, which rounds
    // to 12 inches and is written 6' 0", not 5' 12". Whole values drop their decimals, very large
    // or small ones turn to exponents, and 1e20 gives up the feet-and-inches form.
    const Case cases[] = {
        {381, kUnitFractionalInches, true, L"1 1/2 in"},
        {16002, kUnitFeetDecimalInches, false, L"5' 3.000\""},
        {16002, kUnitFeetFractionalInches, false, L"5' 3\""},
        {16129, kUnitFeetFractionalInches, true, L"5' 3 1/2\" ft"},
        {16002 + 254 * 0.25, kUnitFeetDecimalInches, false, L"5' 3.250\""},
        {254, kUnitFractionalInches, true, L"1 in"},
        {127, kUnitFractionalInches, false, L"1/2"},
        {0, kUnitFractionalInches, false, L"0"},
        {-381, kUnitFractionalInches, true, L"-1 1/2 in"},
        {254 * 1.999, kUnitFractionalInches, false, L"2"},
        {3048 * 5.999999, kUnitFeetDecimalInches, false, L"6' 0.000\""},
        {3048 * 5.9999, kUnitFeetFractionalInches, false, L"6' 0\""},
        {0, kUnitMillimeters, true, L"0 mm"},
        {15, kUnitMillimeters, true, L"1.5000 mm"},
        {10, kUnitMillimeters, false, L"1"},
        {1234.5, kUnitCentimeters, false, L"12.3450"},
        {-20000, kUnitMeters, true, L"-2 m"},
        {1e8, kUnitMillimeters, false, L"1.0000e+07"},
        {0.001, kUnitMillimeters, false, L"1.0000e-04"},
        {1e-12, kUnitMillimeters, false, L"0"},
        {1e20, kUnitFeetFractionalInches, false, L"3.2808e+16"},
    };
    for (const Case& c : cases) {
        std::wstring text = L"stale";
        EXPECT_TRUE(FormatLength(text, c.tenths, c.unit, c.abbreviation));
        EXPECT_EQ(text, c.text) << c.tenths << L" unit " << c.unit;
    }
}

TEST(LengthUnits, FormatLengthRefusesUnknownUnit)
{
    std::wstring text = L"stale";
    EXPECT_FALSE(FormatLength(text, 10, kLengthUnitCount, true));
    EXPECT_EQ(text, L"");
    EXPECT_FALSE(FormatLength(text, 10, -1, false));
}

TEST(LengthUnits, FormattedLengthsParseBack)
{
    const int units[] = {kUnitFeetDecimalInches, kUnitFeetFractionalInches, kUnitFractionalInches,
                         kUnitMillimeters, kUnitCentimeters, kUnitMeters, kUnitInches, kUnitPoints};
    for (int unit : units) {
        // Steps of 37/64 inch come out exact in the fractional forms, and since 37 and 64 share no
        // factor, the 70 steps meet each of the 64 possible fractions.
        for (double inches64 = 0; inches64 < 64 * 40; inches64 += 37) {
            const double tenths = inches64 * 254 / 64;
            std::wstring text;
            ASSERT_TRUE(FormatLength(text, tenths, unit, true));
            // Decimal inches keep three decimals, the plain forms four.
            const double tolerance = (unit == kUnitFeetDecimalInches ? 254 * 0.0005 : 0.0005 * LengthUnitTable[unit].factor) + 1e-9;
            EXPECT_NEAR(ParseLength(text.c_str(), -1), tenths, tolerance) << text << L" unit " << unit;
        }
    }
}
