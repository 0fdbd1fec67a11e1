#include "framework/controls/ListBoxControl.h"

#include "framework/controls/ControlsFactory.h"

void CQVListBoxControl::Attach(HWND hWnd)
{
    Detach();
    SetImp(GetControlsFactory()->CreateListBoxImp(hWnd));
}

int CQVListBoxControl::GetCount() const
{
    auto* imp = KindImp<CQVListBoxCtrlImp>();
    return imp ? imp->GetCount() : -1;
}

void CQVListBoxControl::ResetContent()
{
    if (auto* imp = KindImp<CQVListBoxCtrlImp>())
        imp->ResetContent();
}

int CQVListBoxControl::AddString(const wchar_t* text)
{
    auto* imp = KindImp<CQVListBoxCtrlImp>();
    return imp ? imp->AddString(text) : -1;
}

int CQVListBoxControl::DeleteString(int index)
{
    auto* imp = KindImp<CQVListBoxCtrlImp>();
    return imp ? imp->DeleteString(index) : -1;
}

int CQVListBoxControl::GetCurSel() const
{
    auto* imp = KindImp<CQVListBoxCtrlImp>();
    return imp ? imp->GetCurSel() : -1;
}

int CQVListBoxControl::SetCurSel(int index)
{
    auto* imp = KindImp<CQVListBoxCtrlImp>();
    return imp ? imp->SetCurSel(index) : -1;
}
