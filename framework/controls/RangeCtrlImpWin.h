#pragma once
// Windows implementations of the range kinds. The progress bar, slider and
// date-time picker work on a dialog's control; the scroll bar keeps its
// window in a class-library object, made by Create or bound to a dialog's
// scroll bar.

#include "framework/controls/CtrlImpWin.h"
#include "framework/controls/RangeControls.h"

#include "classlib/Controls.h"

class CQVProgressCtrlImpWin : public CQVCtrlImpWin, public virtual CQVProgressCtrlImp {
public:
    explicit CQVProgressCtrlImpWin(HWND hWnd) : CQVCtrlImpWin(hWnd) {}
    // Progress bars come from dialog templates only.
    bool Create(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
    void SetRange(int lower, int upper) override;
    int GetLowerLimit() const override;
    int GetUpperLimit() const override;
    int SetPos(int position) override;
    int GetPos() const override;
    int SetStep(int step) override;
    int StepIt() override;

private:
    // The message's result, or -1 without a window.
    int Send(UINT message, WPARAM wParam, LPARAM lParam) const;
};

class CQVSliderCtrlImpWin : public CQVCtrlImpWin, public virtual CQVSliderCtrlImp {
public:
    explicit CQVSliderCtrlImpWin(HWND hWnd) : CQVCtrlImpWin(hWnd) {}
    // Sliders come from dialog templates only.
    bool Create(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
    int SetRange(int minimum, int maximum) override;
    int GetRangeMin() const override;
    int GetRangeMax() const override;
    void SetPos(int position) override;
    int GetPos() const override;

private:
    // The message's result, or 0 without a window.
    int Send(UINT message, WPARAM wParam, LPARAM lParam) const;
};

class CQVScrollBarCtrlImpWin : public CQVCtrlImpWin, public virtual CQVScrollBarCtrlImp {
public:
    // Binds the scroll bar object to hWnd (GetHwnd is null when another
    // object has it), or waits for Create when null.
    explicit CQVScrollBarCtrlImpWin(HWND hWnd);
    // Lets go of the window; it stays with its parent.
    ~CQVScrollBarCtrlImpWin() override;

    // The scroll bar window; false when one exists already.
    bool Create(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
    HWND GetHwnd() const override { return m_bar.m_hWnd; }
    // The bar argument is not used: the control is the bar.
    int GetScrollPos(bool vertical) const override;
    void SetScrollPos(bool vertical, int position) override;
    // Writes the position into extra as well.
    int GetScrollRange(bool vertical, int& minimum, int& maximum, int& extra) const override;

    int GetMin() const override;
    int GetMax() const override;
    int GetPos() const override;
    void SetMin(int minimum) override;
    void SetMax(int maximum) override;
    void SetPos(int position) override;

private:
    // False, with both 0, without a window.
    bool GetRange(int& minimum, int& maximum) const;

    CScrollBar m_bar;
};

class CQVDataTimePickerCtrlImpWin : public CQVCtrlImpWin, public virtual CQVDataTimePickerCtrlImp {
public:
    explicit CQVDataTimePickerCtrlImpWin(HWND hWnd) : CQVCtrlImpWin(hWnd) {}
    // Makes no window and answers true: pickers come from dialog templates.
    bool Create(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
    double GetTime() const override;
    void SetTime(double date) override;
    int GetFormat() const override;
    void SetFormat(int format) override;
};
