#include "framework/dialogs/ProgressWnd.h"

#include "framework/res/BaseDialogs.h"

IMPLEMENT_DYNAMIC(CQVProgressWnd, CQVDialog)

CQVProgressWnd::CQVProgressWnd(CWnd* pParentWnd, int value) : CQVDialog(IDD_PROGRESS, pParentWnd), m_nValue(value)
{
    Create(IDD_PROGRESS, pParentWnd);
}

BOOL CQVProgressWnd::OnInitDialog()
{
    BOOL result = CQVDialog::OnInitDialog();
    m_text.Attach(::GetDlgItem(m_hWnd, IDC_PROGRESS_TEXT));
    m_bar.Attach(::GetDlgItem(m_hWnd, IDC_PROGRESS_BAR));
    m_bar.SetPos(0);
    m_bar.SetRange(0, 1000);
    m_bar.SetStep(1);
    return result;
}

void CQVProgressWnd::Show()
{
    m_showPending = false;
    if (!m_hWnd)
        return;
    ShowWindow(SW_SHOWNORMAL);
    UpdateWindow();
}

void CQVProgressWnd::ShowAfter(DWORD delayMs)
{
    m_showPending = true;
    m_showAt = ::GetTickCount64() + delayMs;
}

void CQVProgressWnd::ShowIfDue()
{
    if (m_showPending && ::GetTickCount64() >= m_showAt)
        Show();
}

void CQVProgressWnd::Hide()
{
    m_showPending = false;
    if (m_hWnd)
        ShowWindow(SW_HIDE);
}

void CQVProgressWnd::SetText(LPCWSTR text)
{
    m_text.SetText(text ? text : L"");
    ShowIfDue();
    m_text.Redraw(true);
}

void CQVProgressWnd::SetRange(int lower, int upper)
{
    m_bar.SetRange(lower, upper);
}

void CQVProgressWnd::SetStep(int step)
{
    m_bar.SetStep(step);
}

void CQVProgressWnd::StepIt()
{
    ShowIfDue();
    m_bar.StepIt();
}

int CQVProgressWnd::GetPos()
{
    return m_bar.GetPos();
}

void CQVProgressWnd::SetPos(int position)
{
    ShowIfDue();
    m_bar.SetPos(position);
    m_bar.Redraw(true);
}

int CQVProgressWnd::GetUpperLimit()
{
    return m_bar.GetUpperLimit();
}
