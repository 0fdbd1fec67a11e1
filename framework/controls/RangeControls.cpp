/*
 * Forwards progress-bar calls to the implementation the controls factory creates for a window.
 * Each forwarding call looks the implementation up again through KindImp and has a fallback for
 * null.
 */
#include "framework/controls/RangeControls.h"

#include "framework/controls/ControlsFactory.h"

#include <climits>

void CQVProgressControl::Attach(HWND hWnd)
{
    Detach();
    SetImp(GetControlsFactory()->CreateProgressImp(hWnd));
}

void CQVProgressControl::SetRange(int lower, int upper)
{
    if (auto* imp = KindImp<CQVProgressCtrlImp>())
        imp->SetRange(lower, upper);
}

int CQVProgressControl::GetUpperLimit() const
{
    auto* imp = KindImp<CQVProgressCtrlImp>();
    // INT_MAX marks a missing implementation; one that exists but has no window answers -1
    // instead.
    return imp ? imp->GetUpperLimit() : INT_MAX;
}

int CQVProgressControl::SetPos(int position)
{
    auto* imp = KindImp<CQVProgressCtrlImp>();
    return imp ? imp->SetPos(position) : 0;
}

int CQVProgressControl::GetPos() const
{
    auto* imp = KindImp<CQVProgressCtrlImp>();
    return imp ? imp->GetPos() : 0;
}

int CQVProgressControl::SetStep(int step)
{
    auto* imp = KindImp<CQVProgressCtrlImp>();
    return imp ? imp->SetStep(step) : 0;
}

int CQVProgressControl::StepIt()
{
    auto* imp = KindImp<CQVProgressCtrlImp>();
    return imp ? imp->StepIt() : 0;
}
