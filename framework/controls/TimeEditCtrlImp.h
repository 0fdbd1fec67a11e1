#pragma once
// The time edit's logic: a time of day typed as hours and minutes ("7:05",
// "7.5"), checked when the field is left, shown normalised ("07:05") and
// reported to the parent. It reaches its window only through the common
// SetText and GetText and through Notify, so it runs without one as well.

#include "framework/controls/CtrlImp.h"

class CQVTimeEditCtrlImp : public virtual CQVCtrlImp {
public:
    // The parent's notification codes.
    enum : UINT { kTimeChanged = 1, kInvalidText = 2 };

    // The fraction of a day, 0 <= time < 1.
    virtual double GetTime() const;
    // Shows the time without notifying.
    virtual void SetTime(double time);
    // An hour (0 to 23), one separator character, a minute (0 to 59); when
    // valid the time becomes it (notifying a change) and the text is
    // normalised. The valid flag follows the result.
    virtual bool ParseText(const wchar_t* text);
    // Reads the field: empty leaves it not valid (notifying once when it was
    // valid); else ParseText, notifying an invalid text.
    virtual bool Validate();
    virtual bool IsValid() const;
    // Empties the field; the time and the valid flag stay.
    virtual void ClearText();
    // The fractional part of value becomes the time; valid from then on.
    // With notify, a change (or a first valid time) is reported.
    virtual void SetTimeValue(double value, bool notify);
    // "hh:mm".
    virtual void FormatTime(CString& text, int hour, int minute) const;
    // The hour and minute of the time rounded to the second, as FormatTime
    // writes them.
    virtual void GetTimeText(CString& text) const;
    virtual void SetValid(bool valid);
    virtual void Notify(UINT code) = 0;

private:
    double m_time = 0.0;
    bool m_valid = false;
};
