#pragma once
// Windows implementations of the button kinds. The plain, colour and focused
// buttons work only on a button of a dialog template; the spin button can
// make its own up-down control.

#include "framework/controls/ButtonControls.h"
#include "framework/controls/CtrlImpWin.h"

#include "classlib/Controls.h"

class CQVButtonCtrlImpWin : public CQVCtrlImpWin, public virtual CQVButtonCtrlImp {
public:
    explicit CQVButtonCtrlImpWin(HWND hWnd) : CQVCtrlImpWin(hWnd) {}
    // Buttons come from dialog templates only.
    bool Create(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
    int SetCheck(int state) override;
    int GetCheck() const override;
};

// The dialog button that paints the colour swatch; the button carries
// BS_OWNERDRAW and its parent reflects WM_DRAWITEM to it.
class CQVColorButtonCtrlWnd : public CButton {
public:
    COLORREF m_color = RGB(0, 0, 0);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
};

class CQVColorButtonCtrlImpWin : public CQVButtonCtrlImpWin, public virtual CQVColorButtonCtrlImp {
public:
    // Subclasses the button; GetHwnd is null when that failed.
    explicit CQVColorButtonCtrlImpWin(HWND hWnd);
    // Gives the window back; it stays.
    ~CQVColorButtonCtrlImpWin() override;
    COLORREF SetColor(COLORREF color) override;
    COLORREF GetColor() const override { return m_button.m_color; }
    HWND GetHwnd() const override { return m_button.m_hWnd; }

private:
    CQVColorButtonCtrlWnd m_button;  // bound to the dialog's button
};

// The bitmap button that takes the keyboard focus when the mouse moves over
// it, so its focus bitmap follows the mouse across a group of them.
class CFBitmapButton : public CBitmapButton {
protected:
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

class CQVFocusedButtonCtrlImpWin : public CQVCtrlImpWin, public virtual CQVFocusedButtonCtrlImp {
public:
    // Subclasses the button; GetHwnd is null when that failed.
    explicit CQVFocusedButtonCtrlImpWin(HWND hWnd);
    // Gives the window back; it stays.
    ~CQVFocusedButtonCtrlImpWin() override;
    bool Create(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
    bool SetBitmaps(UINT normalId, UINT focusId, UINT pressedId) override;
    HWND GetHwnd() const override { return m_button.m_hWnd; }

private:
    CFBitmapButton m_button;  // bound to the dialog's button
};

class CQVSpinButtonCtrlImpWin : public CQVCtrlImpWin, public virtual CQVSpinButtonCtrlImp {
public:
    explicit CQVSpinButtonCtrlImpWin(HWND hWnd) : CQVCtrlImpWin(hWnd) {}
    // An up-down control ("msctls_updown32") with an empty text.
    bool Create(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
    // -1 without a window.
    int GetPos() const override;
    void GetRange(int& low, int& high) const override;
    // -1 without a window.
    int SetPos(int position) override;
    void SetRange(int low, int high) override;
    // The window of another Windows implementation becomes the buddy.
    void SetBuddy(CQVCtrlImp* buddy);
};
