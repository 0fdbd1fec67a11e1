#pragma once
// Kinds that show or pick a value in a range: the progress bar (with its
// wrapper, which the base library's progress window drives), the slider,
// the scroll-bar control and the date-time picker. Dates are OLE dates:
// days since 30 December 1899, the fraction being the time of day.

#include "framework/controls/Control.h"

class CQVProgressCtrlImp : public virtual CQVCtrlImp {
public:
    // Without a window the int results are -1.
    virtual void SetRange(int lower, int upper) = 0;
    virtual int GetLowerLimit() const = 0;
    virtual int GetUpperLimit() const = 0;
    // Answers the previous position.
    virtual int SetPos(int position) = 0;
    virtual int GetPos() const = 0;
    // Answers the previous step.
    virtual int SetStep(int step) = 0;
    // One step on, wrapping to the lower limit past the upper one; answers
    // the previous position.
    virtual int StepIt() = 0;
};

class CQVSliderCtrlImp : public virtual CQVCtrlImp {
public:
    // Does not repaint; answers the result of setting the maximum.
    virtual int SetRange(int minimum, int maximum) = 0;
    virtual int GetRangeMin() const = 0;
    virtual int GetRangeMax() const = 0;
    // Repaints.
    virtual void SetPos(int position) = 0;
    virtual int GetPos() const = 0;
};

class CQVScrollBarCtrlImp : public virtual CQVCtrlImp {
public:
    // 0 without a window.
    virtual int GetMin() const = 0;
    virtual int GetMax() const = 0;
    virtual int GetPos() const = 0;
    // Each keeps the other end of the range, and repaints.
    virtual void SetMin(int minimum) = 0;
    virtual void SetMax(int maximum) = 0;
    virtual void SetPos(int position) = 0;
};

class CQVDataTimePickerCtrlImp : public virtual CQVCtrlImp {
public:
    // Formats of the picker.
    enum { kLongDate = 0, kShortDate = 1, kTime = 2 };

    // 0 when the picker shows no date or has no window.
    virtual double GetTime() const = 0;
    // Nothing for a date outside the OLE range.
    virtual void SetTime(double date) = 0;
    virtual int GetFormat() const = 0;
    // Changes the style only; the picker is not repainted.
    virtual void SetFormat(int format) = 0;
};

class CQVProgressControl : public CQVControl {
public:
    void Attach(HWND hWnd) override;

    // Without an implementation GetUpperLimit answers INT_MAX, the others 0.
    void SetRange(int lower, int upper);
    int GetUpperLimit() const;
    int SetPos(int position);
    int GetPos() const;
    int SetStep(int step);
    int StepIt();
};
