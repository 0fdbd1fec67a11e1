#pragma once
// The progress window of loading, saving and report generation: dialog 901
// with a text and a bar of 0 to 1000, made hidden and shown by its user for
// the length of one operation, or made only when it is first shown (a
// window made for an operation that ends before it shows costs a start). It is repainted at once on every change,
// since the thread that drives it does not return to its message loop
// while it works.

#include "framework/dialogs/QVDialog.h"
#include "base/win/ProgressInterface.h"
#include "framework/controls/RangeControls.h"

class CQVProgressWnd : public CQVDialog, public CQVProgressInterface {
    DECLARE_DYNAMIC(CQVProgressWnd)
public:
    enum class Made { now, whenShown };
    explicit CQVProgressWnd(CWnd* pParentWnd = nullptr, int value = 0, Made made = Made::now);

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
    // What the window shows, held while it is not made.
    struct Held {
        CString text;
        bool hasText = false;
        int lower = 0;
        int upper = 1000;
        int step = 1;
        int pos = 0;
    };

    CQVControl m_text;
    CQVProgressControl m_bar;
    int m_nValue;
    HWND m_parent;  // a handle: the owner's object may be a temporary one
    Held m_held;
    bool m_showPending = false;
    ULONGLONG m_showAt = 0;
};
