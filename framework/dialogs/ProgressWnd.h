#pragma once
// The progress window of loading, saving and report generation: dialog 901
// with a text and a bar of 0 to 1000, made hidden and shown by its user for
// the length of one operation. It is repainted at once on every change,
// since the thread that drives it does not return to its message loop
// while it works.

#include "framework/dialogs/QVDialog.h"
#include "base/win/ProgressInterface.h"
#include "framework/controls/RangeControls.h"

class CQVProgressWnd : public CQVDialog, public CQVProgressInterface {
    DECLARE_DYNAMIC(CQVProgressWnd)
public:
    explicit CQVProgressWnd(CWnd* pParentWnd = nullptr, int value = 0);

    bool IsCreated() const { return m_hWnd != nullptr; }
    int GetValue() const { return m_nValue; }

    void Show();
    // Shown by the first change of text or bar once delayMs have passed: a
    // quick operation ends without a window coming and going.
    void ShowAfter(DWORD delayMs);
    void Hide();
    void SetText(LPCWSTR text) override;
    void SetRange(int lower, int upper) override;
    void SetStep(int step);

    void StepIt() override;
    int GetPos() override;
    void SetPos(int position) override;
    int GetUpperLimit() override;

    BOOL OnInitDialog() override;

protected:
    // Closing keys do not end a window the caller owns.
    void OnOK() override {}
    void OnCancel() override {}

private:
    void ShowIfDue();

    CQVControl m_text;
    CQVProgressControl m_bar;
    int m_nValue;
    bool m_showPending = false;
    ULONGLONG m_showAt = 0;
};
