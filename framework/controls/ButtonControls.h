#pragma once
// Button kinds of the control model: the plain button (push button, check
// box, radio button of a dialog), the colour button that shows a swatch, the
// focused button (bitmaps, takes the focus under the mouse) and the spin
// button, which has no wrapper and is used through its implementation.

#include "framework/controls/Control.h"

class CQVButtonCtrlImp : public virtual CQVCtrlImp {
public:
    // Check or pushed state by the button's type; answers the message's result.
    virtual int SetCheck(int state) = 0;
    virtual int GetCheck() const = 0;
};

class CQVColorButtonCtrlImp : public virtual CQVButtonCtrlImp {
public:
    // Stores the swatch colour and answers it; the button is not repainted.
    virtual COLORREF SetColor(COLORREF color) = 0;
    virtual COLORREF GetColor() const = 0;
};

class CQVFocusedButtonCtrlImp : public virtual CQVCtrlImp {
public:
    // Bitmap resources of the normal, focused and pressed looks; the button
    // takes the normal bitmap's size. False when the normal one is missing.
    virtual bool SetBitmaps(UINT normalId, UINT focusId, UINT pressedId) = 0;
};

class CQVSpinButtonCtrlImp : public virtual CQVCtrlImp {
public:
    virtual int GetPos() const = 0;
    virtual void GetRange(int& low, int& high) const = 0;
    // Answers the previous position.
    virtual int SetPos(int position) = 0;
    virtual void SetRange(int low, int high) = 0;
};

class CQVButtonControl : public CQVControl {
public:
    void Attach(HWND hWnd) override;
    // 0 without an implementation.
    int SetCheck(int state);
    int GetCheck() const;
};

class CQVColorButtonControl : public CQVButtonControl {
public:
    void Attach(HWND hWnd) override;
    // 0 (black) without an implementation.
    COLORREF SetColor(COLORREF color);
    COLORREF GetColor() const;
};

class CQVFocusedButtonControl : public CQVControl {
public:
    void Attach(HWND hWnd) override;
    bool SetBitmaps(UINT normalId, UINT focusId, UINT pressedId);
};
