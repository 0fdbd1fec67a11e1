/*
 * Wraps the platform's rebar control in a window class whose band methods each come down to one
 * RB_ message. Create has to succeed first: while m_hWnd is null the band methods return 0 or
 * FALSE and send nothing.
 */
#include "toolkit/controls/ZYSPReBar.h"

IMPLEMENT_DYNAMIC(CZYSPReBar, CWnd)

BOOL CZYSPReBar::Create(CWnd* parent, UINT id, DWORD style)
{
    // The lambda runs once, at the first Create, and its result is kept, so a failed registration
    // makes later calls fail too.
    static const BOOL registered = [] {
        INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_COOL_CLASSES};
        return ::InitCommonControlsEx(&controls);
    }();
    if (!registered)
        return FALSE;
    return CWnd::CreateEx(0, REBARCLASSNAMEW, L"", style, CRect(0, 0, 0, 0), parent, id);
}

BOOL CZYSPReBar::AddBar(CWnd* child, LPCWSTR text, DWORD bandStyle, int width)
{
    if (!m_hWnd || !child || !child->m_hWnd)
        return FALSE;
    CRect childRect;
    child->GetWindowRect(&childRect);
    REBARBANDINFOW band = {};
    band.cbSize = sizeof band;
    band.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_ID;
    band.fStyle = bandStyle;
    band.hwndChild = child->m_hWnd;
    band.cxMinChild = 0;
    // The child's current height becomes the band's minimum, so the child needs its final height
    // before it is added.
    band.cyMinChild = childRect.Height();
    band.cx = width > 0 ? width : childRect.Width();
    band.wID = static_cast<UINT>(child->GetDlgCtrlID());
    if (text) {
        band.fMask |= RBBIM_TEXT;
        band.lpText = const_cast<LPWSTR>(text);
    }
    // Index -1 puts the new band after the existing ones.
    return SendMessage(RB_INSERTBANDW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band)) != 0;
}

int CZYSPReBar::GetBandCount() const
{
    return m_hWnd ? static_cast<int>(SendMessage(RB_GETBANDCOUNT)) : 0;
}

BOOL CZYSPReBar::GetBandInfo(int band, REBARBANDINFOW& info) const
{
    info.cbSize = sizeof info;
    return m_hWnd && SendMessage(RB_GETBANDINFOW, static_cast<WPARAM>(band), reinterpret_cast<LPARAM>(&info)) != 0;
}

BOOL CZYSPReBar::SetBandInfo(int band, REBARBANDINFOW& info)
{
    info.cbSize = sizeof info;
    return m_hWnd && SendMessage(RB_SETBANDINFOW, static_cast<WPARAM>(band), reinterpret_cast<LPARAM>(&info)) != 0;
}

BOOL CZYSPReBar::MoveBand(int from, int to)
{
    return m_hWnd && SendMessage(RB_MOVEBAND, static_cast<WPARAM>(from), static_cast<LPARAM>(to)) != 0;
}

int CZYSPReBar::GetBandChildId(int band) const
{
    REBARBANDINFOW info = {};
    info.fMask = RBBIM_CHILD;
    // A failed query and a band without a child both give 0.
    if (!GetBandInfo(band, info) || !info.hwndChild)
        return 0;
    return ::GetDlgCtrlID(info.hwndChild);
}
