/*
 * Gives a wrapper its combo box, over an existing window in Attach or with a new one in Create,
 * and forwards calls to it. Without a combo box implementation, index and count calls answer -1.
 * Create keeps the implementation only if its window could be made.
 */
#include "framework/controls/ComboBoxControl.h"

#include "framework/controls/ControlsFactory.h"

void CQVComboBoxControl::Attach(HWND hWnd)
{
    Detach();
    SetImp(GetControlsFactory()->CreateComboBoxImp(hWnd));
}

bool CQVComboBoxControl::Create(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (GetImp())
        return false;
    CQVCtrlImp* imp = GetControlsFactory()->CreateComboBoxImp(nullptr);
    auto* combo = dynamic_cast<CQVComboBoxCtrlImp*>(imp);
    if (!combo) {
        // imp may be null here when memory ran out; Release accepts that.
        GetControlsFactory()->Release(imp);
        return false;
    }
    // Must come before the implementation's Create, which refuses to run without the container
    // that SetOwner makes.
    combo->SetOwner(this);
    SetImp(imp);
    if (imp->Create(exStyle, style, rect, parent, id))
        return true;
    // A windowless implementation would refuse every later Create.
    Detach();
    return false;
}

bool CQVComboBoxControl::OnKeyDown(UINT)
{
    // The default consumes nothing; a derived wrapper overrides this to catch keys.
    return false;
}

int CQVComboBoxControl::GetCount() const
{
    auto* imp = KindImp<CQVComboBoxCtrlImp>();
    return imp ? imp->GetCount() : -1;
}

void CQVComboBoxControl::ResetContent()
{
    if (auto* imp = KindImp<CQVComboBoxCtrlImp>())
        imp->ResetContent();
}

int CQVComboBoxControl::SetCurSel(int index)
{
    auto* imp = KindImp<CQVComboBoxCtrlImp>();
    return imp ? imp->SetCurSel(index) : -1;
}

int CQVComboBoxControl::GetCurSel() const
{
    auto* imp = KindImp<CQVComboBoxCtrlImp>();
    return imp ? imp->GetCurSel() : -1;
}

int CQVComboBoxControl::AddString(const wchar_t* text)
{
    auto* imp = KindImp<CQVComboBoxCtrlImp>();
    return imp ? imp->AddString(text) : -1;
}

int CQVComboBoxControl::FindStringExact(int startAfter, const wchar_t* text) const
{
    auto* imp = KindImp<CQVComboBoxCtrlImp>();
    return imp ? imp->FindStringExact(startAfter, text) : -1;
}

int CQVComboBoxControl::GetLBText(int index, CString& text) const
{
    auto* imp = KindImp<CQVComboBoxCtrlImp>();
    return imp ? imp->GetLBText(index, text) : -1;
}

int CQVComboBoxControl::SelectStringExact(const wchar_t* text)
{
    auto* imp = KindImp<CQVComboBoxCtrlImp>();
    if (!imp)
        return -1;
    // Start 0 includes the first item here, whereas FindStringExact with 0 would begin at the
    // second.
    int index = imp->FindStringExactCase(0, text);
    if (index >= 0)
        imp->SetCurSel(index);
    return index;
}
