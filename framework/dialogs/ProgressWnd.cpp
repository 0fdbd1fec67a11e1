/*
 * Drives a progress window that may not exist yet: until it is created, text, range, step and
 * position go into m_held, and OnInitDialog copies them into the controls. From then on the
 * setters write straight to the controls and m_held stays as it was. A delayed show has no timer;
 * ShowIfDue compares the tick count when the text is set or the bar is stepped or positioned.
 */
#include "framework/dialogs/ProgressWnd.h"

#include "framework/res/BaseDialogs.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CQVProgressWnd, CQVDialog)

CQVProgressWnd::CQVProgressWnd(CWnd* pParentWnd, int value, Made made)
    : CQVDialog(IDD_PROGRESS, pParentWnd), m_nValue(value), m_parent(pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr)
{
    // Done in the body, once the members are initialised: creating the dialog runs OnInitDialog,
    // which reads m_held.
    if (made == Made::now)
        Create(IDD_PROGRESS, pParentWnd);
}

BOOL CQVProgressWnd::OnInitDialog()
{
    BOOL result = CQVDialog::OnInitDialog();
    m_text.Attach(::GetDlgItem(m_hWnd, IDC_PROGRESS_TEXT));
    m_bar.Attach(::GetDlgItem(m_hWnd, IDC_PROGRESS_BAR));
    if (m_held.hasText)
        m_text.SetText(m_held.text);
    m_bar.SetPos(0);
    m_bar.SetRange(m_held.lower, m_held.upper);
    m_bar.SetStep(m_held.step);
    m_bar.SetPos(m_held.pos);
    return result;
}

void CQVProgressWnd::Show()
{
    // Cleared first, so a failed Create is not tried again by ShowIfDue.
    m_showPending = false;
    if (!m_hWnd && !Create(IDD_PROGRESS, m_parent ? CWnd::FromHandle(m_parent) : nullptr))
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
    if (!m_hWnd) {
        m_held.text = text ? text : L"";
        m_held.hasText = true;
        ShowIfDue();
        return;
    }
    m_text.SetText(text ? text : L"");
    ShowIfDue();
    m_text.Redraw(true);
}

void CQVProgressWnd::SetRange(int lower, int upper)
{
    if (!m_hWnd) {
        m_held.lower = lower;
        m_held.upper = upper;
        // The inner max keeps std::clamp's bounds in order: limits 10 and 5 give a position of 10.
        m_held.pos = std::clamp(m_held.pos, lower, std::max(lower, upper));
        return;
    }
    m_bar.SetRange(lower, upper);
}

void CQVProgressWnd::SetStep(int step)
{
    if (!m_hWnd) {
        m_held.step = step;
        return;
    }
    m_bar.SetStep(step);
}

void CQVProgressWnd::StepIt()
{
    // Comes first, so that a window created here gets this step on its bar rather than in m_held.
    ShowIfDue();
    if (!m_hWnd) {
        // As the bar steps: past its end it starts again from the beginning.
        m_held.pos += m_held.step;
        // With 0 to 1000, position 995 and step 10, 1005 wraps to 5; an empty range is left out,
        // as the modulus would be zero.
        if (m_held.pos > m_held.upper && m_held.upper > m_held.lower)
            m_held.pos = m_held.lower + (m_held.pos - m_held.lower) % (m_held.upper - m_held.lower);
        return;
    }
    m_bar.StepIt();
}

int CQVProgressWnd::GetPos()
{
    return m_hWnd ? m_bar.GetPos() : m_held.pos;
}

void CQVProgressWnd::SetPos(int position)
{
    ShowIfDue();
    if (!m_hWnd) {
        m_held.pos = std::clamp(position, m_held.lower, std::max(m_held.lower, m_held.upper));
        return;
    }
    m_bar.SetPos(position);
    m_bar.Redraw(true);
}

int CQVProgressWnd::GetUpperLimit()
{
    return m_hWnd ? m_bar.GetUpperLimit() : m_held.upper;
}
