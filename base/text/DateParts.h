#pragma once
// Calendar fields of an OLE date: a double counting days from 1899-12-30
// (day 0), the fraction being the time of day.

#include <cstdint>
#include <string>

struct DateParts {
    int32_t year = 0;
    int32_t month = 0;   // 1 to 12
    int32_t day = 0;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    int32_t weekday = 0; // 0 Sunday to 6 Saturday

    // Fills every field; false, with the fields unchanged, for a date outside
    // the OLE range (years 100 to 9999) or not a number.
    bool FromOleDate(double date);
    double ToOleDate() const;
    // Today's local date at 0:00:00.
    void SetToday();
};

// A locale's long (style 0) or short (style 1) date of the date part, at most
// 200 characters; the user's default locale (0x0400) unless one is given.
// False, with an empty text, when the date cannot be written.
bool FormatOleDate(std::wstring& out, int style, double date, unsigned long locale = 0x0400);
