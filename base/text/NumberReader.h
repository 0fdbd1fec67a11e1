#pragma once
// Readers of signs, numbers with fractions ("3/4") and unit names over a
// cursor into wide text, which they advance; and the lookups between locales
// and ANSI code pages. The length parser reads its numbers and units here.

#include <windows.h>

// Skips blanks; consumes a "+" (1) or "-" (-1); anything else gives 1.
int ReadSign(const wchar_t*& cursor);

// Skips to the first digit, or to a "." directly before one, and reads a
// plain decimal number (no sign, no exponent); 0 when no digit follows.
double ReadDecimal(const wchar_t*& cursor);

// A decimal followed by any number of "/ divisor" steps ("1/2/4" is 0.125);
// the cursor ends past the blanks after the last number. False at a zero
// divisor, with the cursor behind it.
bool ReadQuotient(const wchar_t*& cursor, double& value);

// Skips blanks and reads a quotient: 0 for an empty text, -1 for a zero divisor.
double ReadNumber(const wchar_t*& cursor);

// value (0 <= value < 1) in 64ths, rounded to nearest and reduced: 0.375
// gives 3/8, 0.999 gives 1/1, 0 gives 0/64.
void ToFraction(double value, int& numerator, int& denominator);

// Skips blanks and reads a unit abbreviation of the length-unit table (lower
// case letters, an optional "." after them), or " (fractional inches) or '
// (feet with fractional inches). -1, consuming nothing but the blanks, for
// anything else.
int ReadUnit(const wchar_t*& cursor);

// The locale's default ANSI code page; FALSE when it cannot be read.
BOOL GetAnsiCodePage(LCID locale, UINT& codePage);

// The first installed locale whose default ANSI code page is codePage; FALSE
// when none is. Not for two threads at once: the search runs through
// process-wide state.
BOOL FindLocaleForCodePage(UINT codePage, LCID& locale);
