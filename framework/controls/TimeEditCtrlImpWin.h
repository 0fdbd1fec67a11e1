#pragma once
// The time edit on Windows: an edit field whose window object checks the
// typed time when the field is left or Enter is pressed, and a parent told
// through WM_NOTIFY (codes 1 and 2 of CQVTimeEditCtrlImp) with the field's id.

#include "framework/controls/CtrlImpWin.h"
#include "framework/controls/TimeEditCtrlImp.h"

#include "classlib/Controls.h"

class CQVTimeEditCtrlImpWin;

class CQVTimeEditCtrl : public CEdit {
public:
    explicit CQVTimeEditCtrl(CQVTimeEditCtrlImpWin* imp) : m_imp(imp) {}

protected:
    afx_msg void OnKillFocus(CWnd* newFocus);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    DECLARE_MESSAGE_MAP()

private:
    CQVTimeEditCtrlImpWin* m_imp;  // not owned: the implementation owns this object
};

class CQVTimeEditCtrlImpWin : public CQVCtrlImpWin, public virtual CQVTimeEditCtrlImp {
public:
    // Subclasses the edit field hWnd (GetHwnd is null when another object
    // has it), or waits for Create when null.
    explicit CQVTimeEditCtrlImpWin(HWND hWnd);
    // Gives the window back; it stays with its parent.
    ~CQVTimeEditCtrlImpWin() override;

    // An edit field through the window object; false when one exists already.
    bool Create(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
    // Invalidates only: the field repaints with its next message.
    void Redraw(bool updateNow) override;
    HWND GetHwnd() const override { return m_edit.m_hWnd; }
    void Notify(UINT code) override;

private:
    CQVTimeEditCtrl m_edit;
};
