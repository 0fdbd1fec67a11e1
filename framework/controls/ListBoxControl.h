#pragma once
// The list box kind: a dialog's list of strings, filled by the page and read
// back. Index results of -1 mean no such item or no window.

#include "framework/controls/Control.h"

class CQVListBoxCtrlImp : public virtual CQVCtrlImp {
public:
    using CQVCtrlImp::GetText;
    virtual int GetCount() const = 0;
    virtual void ResetContent() = 0;
    // Leaves text as it was for an index outside the list.
    virtual void GetText(int index, CString& text) const = 0;
    virtual int GetTextLen(int index) const = 0;
    virtual int AddString(const wchar_t* text) = 0;
    virtual int InsertString(int index, const wchar_t* text) = 0;
    // Answers the count that remains.
    virtual int DeleteString(int index) = 0;
    // The searches start after startAfter and wrap, ignoring case.
    virtual int FindString(int startAfter, const wchar_t* text) const = 0;
    virtual int FindStringExact(int startAfter, const wchar_t* text) const = 0;
    virtual int SelectString(int startAfter, const wchar_t* text) = 0;
    virtual int GetSelCount() const = 0;
    virtual int GetSel(int index) const = 0;
    virtual int SetSel(int index, bool select) = 0;
    virtual int GetCurSel() const = 0;
    virtual int SetCurSel(int index) = 0;
    virtual void ReservedListOp() = 0;
};

class CQVListBoxControl : public CQVControl {
public:
    void Attach(HWND hWnd) override;
    // -1 without an implementation (an implementation without a window answers 0).
    int GetCount() const;
    void ResetContent();
    int AddString(const wchar_t* text);
    int DeleteString(int index);
    int GetCurSel() const;
    int SetCurSel(int index);
};
