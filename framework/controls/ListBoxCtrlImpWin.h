#pragma once
// The list box kind over a dialog's list box: each operation is the list
// box's message.

#include "framework/controls/CtrlImpWin.h"
#include "framework/controls/ListBoxControl.h"

class CQVListBoxCtrlImpWin : public CQVCtrlImpWin, public virtual CQVListBoxCtrlImp {
public:
    explicit CQVListBoxCtrlImpWin(HWND hWnd) : CQVCtrlImpWin(hWnd) {}
    // List boxes come from dialog templates only.
    bool Create(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;

    int GetCount() const override;
    void ResetContent() override;
    void GetText(int index, CString& text) const override;
    int GetTextLen(int index) const override;
    int AddString(const wchar_t* text) override;
    int InsertString(int index, const wchar_t* text) override;
    int DeleteString(int index) override;
    int FindString(int startAfter, const wchar_t* text) const override;
    int FindStringExact(int startAfter, const wchar_t* text) const override;
    int SelectString(int startAfter, const wchar_t* text) override;
    int GetSelCount() const override;
    int GetSel(int index) const override;
    int SetSel(int index, bool select) override;
    int GetCurSel() const override;
    int SetCurSel(int index) override;
    void ReservedListOp() override {}

    // The common text operation, not the item's.
    using CQVCtrlImpWin::GetText;

private:
    // The message's result, or `absent` without a window.
    int Send(UINT message, WPARAM wParam, LPARAM lParam, int absent) const;
};
