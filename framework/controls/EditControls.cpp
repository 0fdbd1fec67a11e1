/*
 * Forwards the edit field's operations to an implementation obtained from the controls factory.
 * Attach has one made over an existing window, while Create asks for one without a window and lets
 * it make its own. The selection and clipboard calls then go through KindImp; without an
 * implementation they do nothing or answer false.
 */
#include "framework/controls/EditControls.h"

#include "framework/controls/ControlsFactory.h"

void CQVEditControl::Attach(HWND hWnd)
{
    Detach();
    SetImp(GetControlsFactory()->CreateEditImp(hWnd));
}

bool CQVEditControl::Create(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (GetImp())
        return false;
    SetImp(GetControlsFactory()->CreateEditImp(nullptr));
    // Read back and tested because the factory answers null for a kind it cannot make.
    CQVCtrlImp* imp = GetImp();
    if (imp && imp->Create(exStyle, style, rect, parent, id))
        return true;
    // Without its window the implementation would only answer nothing.
    Detach();
    return false;
}

void CQVEditControl::SetSel(int start, int end)
{
    if (auto* imp = KindImp<CQVEditCtrlImp>())
        imp->SetSel(start, end);
}

bool CQVEditControl::Cut()
{
    // False covers both a missing implementation and one that refuses, for example because the
    // selection is empty.
    auto* imp = KindImp<CQVEditCtrlImp>();
    return imp && imp->Cut();
}

bool CQVEditControl::Copy()
{
    auto* imp = KindImp<CQVEditCtrlImp>();
    return imp && imp->Copy();
}

bool CQVEditControl::Paste()
{
    auto* imp = KindImp<CQVEditCtrlImp>();
    return imp && imp->Paste();
}

bool CQVEditControl::Clear()
{
    auto* imp = KindImp<CQVEditCtrlImp>();
    return imp && imp->Clear();
}

bool CQVEditControl::CanCut() const
{
    auto* imp = KindImp<CQVEditCtrlImp>();
    return imp && imp->CanCut();
}

bool CQVEditControl::CanClear() const
{
    auto* imp = KindImp<CQVEditCtrlImp>();
    return imp && imp->CanClear();
}

bool CQVEditControl::CanCopy() const
{
    auto* imp = KindImp<CQVEditCtrlImp>();
    return imp && imp->CanCopy();
}

bool CQVEditControl::CanPaste() const
{
    auto* imp = KindImp<CQVEditCtrlImp>();
    return imp && imp->CanPaste();
}

void CQVEditControl::ReservedOption(int option)
{
    if (auto* imp = KindImp<CQVEditCtrlImp>())
        imp->ReservedOption(option);
}
