/*
 * Carries out the range controls' operations on real windows. The progress bar and slider turn
 * each call into a control message through their own Send, which supplies the answer when there is
 * no window. The scroll bar works through m_bar instead, reading the current range back before it
 * changes one end. The picker converts between SYSTEMTIME and OLE dates by way of DateParts, and
 * keeps its format in the window's style bits, so these controls hold no copy of their values
 * here.
 */
#include "framework/controls/RangeCtrlImpWin.h"

#include "framework/controls/WindowBinding.h"

#include "base/text/DateParts.h"

#include <commctrl.h>

// ---- Progress bar ----

bool CQVProgressCtrlImpWin::Create(DWORD, DWORD, const RECT&, CWnd*, UINT)
{
    return false;
}

int CQVProgressCtrlImpWin::Send(UINT message, WPARAM wParam, LPARAM lParam) const
{
    // A position or limit of -1 looks the same as a missing window, so callers that use negative
    // ranges must check GetHwnd themselves.
    HWND hWnd = GetHwnd();
    return hWnd ? (int)::SendMessageW(hWnd, message, wParam, lParam) : -1;
}

void CQVProgressCtrlImpWin::SetRange(int lower, int upper)
{
    // The 32-bit message takes each limit as a whole int, whereas PBM_SETRANGE packs both into
    // 16-bit halves.
    Send(PBM_SETRANGE32, (WPARAM)lower, (LPARAM)upper);
}

int CQVProgressCtrlImpWin::GetLowerLimit() const
{
    // TRUE asks for the lower limit and FALSE for the upper; the zero lParam says that no PBRANGE
    // is to be filled.
    return Send(PBM_GETRANGE, TRUE, 0);
}

int CQVProgressCtrlImpWin::GetUpperLimit() const
{
    return Send(PBM_GETRANGE, FALSE, 0);
}

int CQVProgressCtrlImpWin::SetPos(int position)
{
    return Send(PBM_SETPOS, (WPARAM)position, 0);
}

int CQVProgressCtrlImpWin::GetPos() const
{
    return Send(PBM_GETPOS, 0, 0);
}

int CQVProgressCtrlImpWin::SetStep(int step)
{
    return Send(PBM_SETSTEP, (WPARAM)step, 0);
}

int CQVProgressCtrlImpWin::StepIt()
{
    return Send(PBM_STEPIT, 0, 0);
}

// ---- Slider ----

bool CQVSliderCtrlImpWin::Create(DWORD, DWORD, const RECT&, CWnd*, UINT)
{
    return false;
}

int CQVSliderCtrlImpWin::Send(UINT message, WPARAM wParam, LPARAM lParam) const
{
    HWND hWnd = GetHwnd();
    return hWnd ? (int)::SendMessageW(hWnd, message, wParam, lParam) : 0;
}

int CQVSliderCtrlImpWin::SetRange(int minimum, int maximum)
{
    // FALSE in both messages holds back the redraw, so a new range shows only at the next repaint,
    // for instance the one SetPos causes.
    Send(TBM_SETRANGEMIN, FALSE, minimum);
    return Send(TBM_SETRANGEMAX, FALSE, maximum);
}

int CQVSliderCtrlImpWin::GetRangeMin() const
{
    return Send(TBM_GETRANGEMIN, 0, 0);
}

int CQVSliderCtrlImpWin::GetRangeMax() const
{
    return Send(TBM_GETRANGEMAX, 0, 0);
}

void CQVSliderCtrlImpWin::SetPos(int position)
{
    Send(TBM_SETPOS, TRUE, position);
}

int CQVSliderCtrlImpWin::GetPos() const
{
    return Send(TBM_GETPOS, 0, 0);
}

// ---- Scroll bar ----

CQVScrollBarCtrlImpWin::CQVScrollBarCtrlImpWin(HWND hWnd) : CQVCtrlImpWin(hWnd)
{
    // Bound rather than left raw, so that GetMin to SetPos work on a dialog's bar too.
    AttachUnbound(m_bar, hWnd);
}

CQVScrollBarCtrlImpWin::~CQVScrollBarCtrlImpWin()
{
    // Runs before m_bar's own destructor, so m_bar no longer holds the window by then.
    GiveBack(m_bar);
}

bool CQVScrollBarCtrlImpWin::Create(DWORD, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (m_bar.m_hWnd || !m_bar.Create(style, rect, parent, id))
        return false;
    // GetHwnd reads m_bar, but the base class has its own handle, which must name the same window.
    m_hWnd = m_bar.m_hWnd;
    return true;
}

bool CQVScrollBarCtrlImpWin::GetRange(int& minimum, int& maximum) const
{
    minimum = maximum = 0;
    if (!m_bar.m_hWnd || !::GetScrollRange(m_bar.m_hWnd, SB_CTL, &minimum, &maximum)) {
        // Cleared again in case the failed call wrote to either value, as GetMin and GetMax ignore
        // the result and return what is here.
        minimum = maximum = 0;
        return false;
    }
    return true;
}

int CQVScrollBarCtrlImpWin::GetMin() const
{
    int minimum, maximum;
    GetRange(minimum, maximum);
    return minimum;
}

int CQVScrollBarCtrlImpWin::GetMax() const
{
    int minimum, maximum;
    GetRange(minimum, maximum);
    return maximum;
}

int CQVScrollBarCtrlImpWin::GetPos() const
{
    return m_bar.m_hWnd ? m_bar.GetScrollPos() : 0;
}

void CQVScrollBarCtrlImpWin::SetMin(int minimum)
{
    // The system call sets both ends at once, so the other one is read first: with a range of 0 to
    // 100, SetMin(10) sets 10 to 100.
    if (m_bar.m_hWnd)
        m_bar.SetScrollRange(minimum, GetMax(), TRUE);
}

void CQVScrollBarCtrlImpWin::SetMax(int maximum)
{
    if (m_bar.m_hWnd)
        m_bar.SetScrollRange(GetMin(), maximum, TRUE);
}

void CQVScrollBarCtrlImpWin::SetPos(int position)
{
    if (m_bar.m_hWnd)
        m_bar.SetScrollPos(position, TRUE);
}

int CQVScrollBarCtrlImpWin::GetScrollPos(bool) const
{
    return GetPos();
}

void CQVScrollBarCtrlImpWin::SetScrollPos(bool, int position)
{
    SetPos(position);
}

int CQVScrollBarCtrlImpWin::GetScrollRange(bool, int& minimum, int& maximum, int& extra) const
{
    minimum = GetMin();
    maximum = GetMax();
    extra = GetPos();
    return extra;
}

// ---- Date-time picker ----

bool CQVDataTimePickerCtrlImpWin::Create(DWORD, DWORD, const RECT&, CWnd*, UINT)
{
    return true;
}

double CQVDataTimePickerCtrlImpWin::GetTime() const
{
    HWND hWnd = GetHwnd();
    SYSTEMTIME st{};
    // A picker whose check box is cleared answers GDT_NONE, which ends here as 0.0 like a missing
    // window.
    if (!hWnd || ::SendMessageW(hWnd, DTM_GETSYSTEMTIME, 0, (LPARAM)&st) != GDT_VALID)
        return 0.0;
    DateParts parts;
    parts.year = st.wYear;
    parts.month = st.wMonth;
    parts.day = st.wDay;
    parts.hour = st.wHour;
    parts.minute = st.wMinute;
    parts.second = st.wSecond;
    return parts.ToOleDate();
}

void CQVDataTimePickerCtrlImpWin::SetTime(double date)
{
    HWND hWnd = GetHwnd();
    DateParts parts;
    // A date that cannot be converted leaves the picker showing what it had.
    if (!hWnd || !parts.FromOleDate(date))
        return;
    SYSTEMTIME st{};
    st.wYear = (WORD)parts.year;
    st.wMonth = (WORD)parts.month;
    st.wDay = (WORD)parts.day;
    st.wHour = (WORD)parts.hour;
    st.wMinute = (WORD)parts.minute;
    st.wSecond = (WORD)parts.second;
    ::SendMessageW(hWnd, DTM_SETSYSTEMTIME, GDT_VALID, (LPARAM)&st);
}

int CQVDataTimePickerCtrlImpWin::GetFormat() const
{
    HWND hWnd = GetHwnd();
    if (!hWnd)
        return 0;
    DWORD style = (DWORD)::GetWindowLongPtrW(hWnd, GWL_STYLE);
    // DTS_TIMEFORMAT shares its low bit with DTS_UPDOWN, which reads as a time.
    if (style & DTS_TIMEFORMAT)
        return kTime;
    // The short date has no style bit of its own (DTS_SHORTDATEFORMAT is 0), so it is what remains
    // when the others are absent.
    return (style & DTS_LONGDATEFORMAT) ? kLongDate : kShortDate;
}

void CQVDataTimePickerCtrlImpWin::SetFormat(int format)
{
    HWND hWnd = GetHwnd();
    if (!hWnd)
        return;
    // The mask 0xD covers DTS_TIMEFORMAT (0x9) and DTS_LONGDATEFORMAT (0x4), so the old format
    // goes before the new one is added. Going from time to long date, the low bits run 0x9, 0,
    // 0x4; a short date adds nothing.
    DWORD style = (DWORD)::GetWindowLongPtrW(hWnd, GWL_STYLE) & ~(DWORD)0xD;
    if (format == kLongDate)
        style |= DTS_LONGDATEFORMAT;
    else if (format == kTime)
        style |= DTS_TIMEFORMAT;
    ::SetWindowLongPtrW(hWnd, GWL_STYLE, (LONG_PTR)style);
}
