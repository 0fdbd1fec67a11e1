#pragma once
// The Windows implementation of the plain edit kind: every operation is a
// message to the edit control.

#include "framework/controls/CtrlImpWin.h"
#include "framework/controls/EditControls.h"

class CQVEditCtrlImpWin : public CQVCtrlImpWin, public virtual CQVEditCtrlImp {
public:
    explicit CQVEditCtrlImpWin(HWND hWnd) : CQVCtrlImpWin(hWnd) {}
    // An "Edit" window with an empty text; false when one exists already.
    bool Create(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;

    bool SetReadOnly(bool readOnly) override;
    void SetModify(bool modified) override;
    bool GetModify() const override;
    void SetSel(int start, int end) override;
    void GetSel(int& start, int& end) const override;
    void LimitText(int count) override;
    int GetLimitText() const override;
    bool Cut() override;
    bool Copy() override;
    bool Clear() override;
    bool Paste() override;
    bool CanCut() const override;
    bool CanClear() const override;
    bool CanCopy() const override;
    bool CanPaste() const override;
    void ReservedOption(int) override {}

private:
    // The message's result, or 0 without a window.
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    bool HasSelection() const;
};
