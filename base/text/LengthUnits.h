#pragma once
// The table of length units and the parsing and formatting of lengths.
// Lengths are held in tenths of a millimetre; a unit's factor converts one
// unit into tenths of a millimetre.

#include <string>

struct LengthUnit {
    const wchar_t* name;
    double factor;
    const wchar_t* abbreviation;
};

constexpr int kLengthUnitCount = 15;
extern const LengthUnit LengthUnitTable[kLengthUnitCount];

enum LengthUnitIndex {
    kUnitYards = 0,
    kUnitFeet = 1,
    kUnitFeetDecimalInches = 2,
    kUnitFeetFractionalInches = 3,
    kUnitInches = 4,
    kUnitFractionalInches = 5,
    kUnitMeters = 6,
    kUnitCentimeters = 7,
    kUnitMillimeters = 8,
    kUnitKilometers = 9,
    kUnitMiles = 10,
    kUnitPixels = 11,
    kUnitPoints = 12,
    kUnitRadians = 13,
    kUnitDegrees = 14,
};

// Index of a unit abbreviation (leading blanks and one trailing "." are
// ignored; case-sensitive; "deg" is not searched), -1 when unknown.
int FindLengthUnit(const wchar_t* text);

// Text such as "5 ft 3", "3/2 in" or "1.5" to tenths of a millimetre; a
// number without unit takes defaultUnit (-1: none). Text that is not a
// length gives 0, as do a zero divisor and a result too large for a double.
double ParseLength(const wchar_t* text, int defaultUnit);

// True when the first number of the text is followed by more text (a unit).
bool HasUnitSuffix(const wchar_t* text);

// Writes a length in a unit, with a blank and the unit's abbreviation after
// it when asked. False, with an empty text, for an unknown unit.
bool FormatLength(std::wstring& out, double value, int unit, bool appendAbbreviation);
