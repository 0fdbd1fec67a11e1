#pragma once
// The combo box kinds: a dialog's drop-down list (or one made inside its own
// container window) and the combo box with an edit field. Item data is a
// 32-bit number, never a pointer; index results of -1 (CB_ERR) mean no such
// item or no window.

#include "framework/controls/Control.h"

class CQVComboBoxControl;

class CQVComboBoxCtrlImp : public virtual CQVCtrlImp {
public:
    virtual void ResetContent() = 0;
    virtual int GetCount() const = 0;
    virtual int SetCurSel(int index) = 0;
    virtual int GetCurSel() const = 0;
    virtual int AddString(const wchar_t* text) = 0;
    // Answers the count that remains.
    virtual int DeleteString(int index) = 0;
    virtual int InsertString(int index, const wchar_t* text) = 0;
    // The list's own search: after startAfter, wrapping, ignoring case.
    virtual int FindStringExact(int startAfter, const wchar_t* text) const = 0;
    // From start itself to the end, case-sensitive, whole strings; no wrapping.
    virtual int FindStringExactCase(int start, const wchar_t* text) const = 0;
    virtual int SetItemData(int index, int value) = 0;
    virtual int GetItemData(int index) const = 0;
    // Answers the length read; -1 (text unchanged) outside the list.
    virtual int GetLBText(int index, CString& text) const = 0;
    virtual void ShowDropDown(bool show) = 0;
    // The wrapper that a combo box made by Create asks about key presses.
    virtual void SetOwner(CQVComboBoxControl* owner) = 0;
};

class CQVEditComboBoxCtrlImp : public virtual CQVComboBoxCtrlImp {
public:
    virtual int SetEditSel(int start, int end) = 0;
    virtual void SelectAllText() = 0;
    // Answers the end; the outputs stay as they were without a window.
    virtual int GetEditSel(int& start, int& end) const = 0;
};

class CQVComboBoxControl : public CQVControl {
public:
    void Attach(HWND hWnd) override;
    // A new drop-down list inside a container window of the rectangle; the
    // container has id 0, the combo box the given id. False when the
    // wrapper has an implementation already.
    bool Create(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
    // Asked by the container about every key press; true consumes it.
    virtual bool OnKeyDown(UINT virtualKey);

    int GetCount() const;
    void ResetContent();
    int SetCurSel(int index);
    int GetCurSel() const;
    int AddString(const wchar_t* text);
    int FindStringExact(int startAfter, const wchar_t* text) const;
    int GetLBText(int index, CString& text) const;
    // Selects the first item equal to text (case-sensitive) and answers its
    // index; -1 and the selection unchanged when none is.
    int SelectStringExact(const wchar_t* text);
};
