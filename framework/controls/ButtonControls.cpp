/*
 * Passes button calls from a wrapper to the implementation of its kind. Attach releases the old
 * implementation and stores the factory's new one, which may be null. Later calls find it through
 * KindImp, whose dynamic_cast gives null for a missing implementation and for one of another kind,
 * so either case answers 0 or false.
 */
#include "framework/controls/ButtonControls.h"

#include "framework/controls/ControlsFactory.h"

void CQVButtonControl::Attach(HWND hWnd)
{
    Detach();
    SetImp(GetControlsFactory()->CreateButtonImp(hWnd));
}

int CQVButtonControl::SetCheck(int state)
{
    auto* imp = KindImp<CQVButtonCtrlImp>();
    return imp ? imp->SetCheck(state) : 0;
}

int CQVButtonControl::GetCheck() const
{
    auto* imp = KindImp<CQVButtonCtrlImp>();
    return imp ? imp->GetCheck() : 0;
}

void CQVColorButtonControl::Attach(HWND hWnd)
{
    // Released before the factory call, because a button still bound to the old implementation
    // could not be subclassed again.
    Detach();
    SetImp(GetControlsFactory()->CreateColorButtonImp(hWnd));
}

COLORREF CQVColorButtonControl::SetColor(COLORREF color)
{
    auto* imp = KindImp<CQVColorButtonCtrlImp>();
    return imp ? imp->SetColor(color) : 0;
}

COLORREF CQVColorButtonControl::GetColor() const
{
    auto* imp = KindImp<CQVColorButtonCtrlImp>();
    return imp ? imp->GetColor() : 0;
}

void CQVFocusedButtonControl::Attach(HWND hWnd)
{
    Detach();
    SetImp(GetControlsFactory()->CreateFocusedButtonImp(hWnd));
}

bool CQVFocusedButtonControl::SetBitmaps(UINT normalId, UINT focusId, UINT pressedId)
{
    auto* imp = KindImp<CQVFocusedButtonCtrlImp>();
    return imp && imp->SetBitmaps(normalId, focusId, pressedId);
}
