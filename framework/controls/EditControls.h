#pragma once
// Edit kinds of the control model: the plain edit field (with the Edit
// menu's clipboard operations), the spin edit (an edit field and an up-down
// control inside one container window) and the time edit (hours and minutes
// of a day, reported to the parent as they change).

#include "framework/controls/Control.h"

class CQVEditCtrlImp : public virtual CQVCtrlImp {
public:
    // True when it succeeded.
    virtual bool SetReadOnly(bool readOnly) = 0;
    virtual void SetModify(bool modified) = 0;
    virtual bool GetModify() const = 0;
    virtual void SetSel(int start, int end) = 0;
    // The outputs stay as they were without a window.
    virtual void GetSel(int& start, int& end) const = 0;
    virtual void LimitText(int count) = 0;
    virtual int GetLimitText() const = 0;
    // False, and nothing done, with an empty selection.
    virtual bool Cut() = 0;
    virtual bool Copy() = 0;
    // Deletes the selection, or the one character after the caret without one.
    virtual bool Clear() = 0;
    // False, and nothing done, without text on the clipboard.
    virtual bool Paste() = 0;
    virtual bool CanCut() const = 0;
    virtual bool CanClear() const = 0;
    virtual bool CanCopy() const = 0;
    virtual bool CanPaste() const = 0;
    // No effect.
    virtual void ReservedOption(int option) = 0;
};

// The object that a spin edit tells about its edit field and up-down control;
// it must outlive the control.
class CQVSpinEditOwner {
public:
    // position: the up-down control's current one; delta: the change it proposes.
    virtual void OnSpinDelta(int position, int delta) = 0;
    // The field lost the focus or the spin is about to move.
    virtual void OnEditChanged() = 0;
    // Every key pressed in the container or its field; true consumes it.
    virtual bool OnEditKeyDown(UINT virtualKey) = 0;

protected:
    ~CQVSpinEditOwner() = default;
};

class CQVSpinEditCtrlImp : public virtual CQVCtrlImp {
public:
    // The edit field's operations.
    virtual bool SetReadOnly(bool readOnly) = 0;
    virtual void SetModify(bool modified) = 0;
    virtual bool GetModify() const = 0;
    virtual void SetSel(int start, int end) = 0;
    virtual void GetSel(int& start, int& end) const = 0;
    virtual void LimitText(int count) = 0;
    virtual int GetLimitText() const = 0;
    // The up-down control's operations; -1 from GetPos and SetPos without it.
    virtual int GetPos() const = 0;
    virtual void GetRange(int& low, int& high) const = 0;
    virtual int SetPos(int position) = 0;
    virtual void SetRange(int low, int high) = 0;
    // Makes the container (over the placeholder window when there is one);
    // needed before Create and CreateChildren.
    virtual void SetOwner(CQVSpinEditOwner* owner) = 0;
    // The field and the up-down control inside the container; false without
    // a container window or when they cannot be made.
    virtual bool CreateChildren() = 0;
};

class CQVEditControl : public CQVControl {
public:
    void Attach(HWND hWnd) override;
    // A new "Edit" window; false when the wrapper has an implementation
    // already or the window cannot be made.
    bool Create(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;

    void SetSel(int start, int end);
    bool Cut();
    // The Edit menu's Copy command needs it as much as Cut.
    bool Copy();
    bool Paste();
    bool Clear();
    bool CanCut() const;
    bool CanClear() const;
    bool CanCopy() const;
    bool CanPaste() const;
    void ReservedOption(int option);
};
