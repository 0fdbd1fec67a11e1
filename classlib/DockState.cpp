/*
 * Writes a frame's bar layout to the application's profile and reads it back. CDockState loops
 * over the bars and keeps the summary section, while CControlBarInfo handles one bar's section.
 * Both directions must agree on section names, value names and defaults, because a value equal to
 * its default is left out when saving and filled in when loading. Entries are numbered without
 * gaps, which lets loading stop at the first one that is absent.
 */
#include "classlib/DockState.h"

#include "classlib/WinApp.h"

IMPLEMENT_SERIAL(CDockState, CObject, 0)

namespace {

CString SummarySection(LPCWSTR lpszProfileName)
{
    CString section;
    section.Format(L"%s-Summary", lpszProfileName);
    return section;
}

// nIndex counts the entries written, not the position in m_arrBarInfo; for "Main" and 2 the
// section is "Main-Bar2".
CString BarSection(LPCWSTR lpszProfileName, int nIndex)
{
    CString section;
    section.Format(L"%s-Bar%d", lpszProfileName, nIndex);
    return section;
}

// Far outside any bar id: tells a missing value from a stored one.
constexpr int kMissing = (int)0x80000000;

}  // namespace

// The caller moves to the next index only on TRUE, so the bar after a skipped one reuses the same
// section.
BOOL CControlBarInfo::SaveState(LPCWSTR lpszProfileName, int nIndex) const
{
    CWinApp* pApp = AfxGetApp();
    const CString section = BarSection(lpszProfileName, nIndex);
    // A null entry name removes the whole section. Without this, a value that is now at its
    // default, and so not written, would come back from an older save.
    pApp->WriteProfileString(section, nullptr, nullptr);
    // A visible, docked dock bar with at most its row end is the default.
    if (m_bDockBar && m_bVisible && !m_bFloating && m_pointPos.x == -1 && m_pointPos.y == -1 &&
        m_arrBarID.size() <= 1)
        return FALSE;
    pApp->WriteProfileInt(section, L"BarID", (int)m_nBarID);
    if (!m_bVisible)
        pApp->WriteProfileInt(section, L"Visible", m_bVisible);
    if (m_bFloating) {
        pApp->WriteProfileInt(section, L"Horz", m_bHorz);
        pApp->WriteProfileInt(section, L"Floating", m_bFloating);
    }
    if (m_pointPos.x != -1)
        pApp->WriteProfileInt(section, L"XPos", m_pointPos.x);
    if (m_pointPos.y != -1)
        pApp->WriteProfileInt(section, L"YPos", m_pointPos.y);
    if (m_nMRUWidth != 32767)
        pApp->WriteProfileInt(section, L"MRUWidth", m_nMRUWidth);
    // A list with a single id is not stored. The zeros that separate rows are written like other
    // ids, so the rows survive the round trip.
    if (m_arrBarID.size() > 1) {
        pApp->WriteProfileInt(section, L"Bars", (int)m_arrBarID.size());
        for (size_t i = 0; i < m_arrBarID.size(); ++i) {
            CString entry;
            entry.Format(L"Bar#%d", (int)i);
            pApp->WriteProfileInt(section, entry, (int)m_arrBarID[i]);
        }
    }
    return TRUE;
}

// BarID is written for every stored entry, so its absence marks the end of the layout. The
// defaults given here have to match the tests in SaveState.
BOOL CControlBarInfo::LoadState(LPCWSTR lpszProfileName, int nIndex)
{
    CWinApp* pApp = AfxGetApp();
    const CString section = BarSection(lpszProfileName, nIndex);
    const int nID = (int)pApp->GetProfileInt(section, L"BarID", kMissing);
    if (nID == kMissing)
        return FALSE;
    m_nBarID = (UINT)nID;
    m_bVisible = pApp->GetProfileInt(section, L"Visible", TRUE) != 0;
    m_bHorz = pApp->GetProfileInt(section, L"Horz", TRUE) != 0;
    m_bFloating = pApp->GetProfileInt(section, L"Floating", FALSE) != 0;
    m_pointPos.x = (int)pApp->GetProfileInt(section, L"XPos", -1);
    m_pointPos.y = (int)pApp->GetProfileInt(section, L"YPos", -1);
    m_nMRUWidth = (int)pApp->GetProfileInt(section, L"MRUWidth", 32767);
    // Cleared first, so that loading into a used object does not append to its old ids.
    m_arrBarID.clear();
    const int nBars = (int)pApp->GetProfileInt(section, L"Bars", 0);
    // Only ids that are there: the count alone sizes nothing.
    for (int i = 0; i < nBars; ++i) {
        CString entry;
        entry.Format(L"Bar#%d", i);
        const int nBarID = (int)pApp->GetProfileInt(section, entry, kMissing);
        if (nBarID == kMissing)
            break;
        m_arrBarID.push_back((UINT)nBarID);
    }
    // The flag is not stored; it follows from whether a list of bars was read.
    m_bDockBar = !m_arrBarID.empty();
    return TRUE;
}

// The summary is written after the bars because its count is known only then. Of five bars with
// one skipped, entries 0 to 3 are written, section 4 is cleared and "Bars" becomes 4.
void CDockState::SaveState(LPCWSTR lpszProfileName) const
{
    CWinApp* pApp = AfxGetApp();
    const CString summary = SummarySection(lpszProfileName);
    pApp->WriteProfileString(summary, nullptr, nullptr);
    int nIndex = 0;
    for (const CControlBarInfo& info : m_arrBarInfo) {
        if (info.SaveState(lpszProfileName, nIndex))
            ++nIndex;
    }
    // Entries left over from a longer layout would be read back as bars.
    pApp->WriteProfileString(BarSection(lpszProfileName, nIndex), nullptr, nullptr);
    pApp->WriteProfileInt(summary, L"Bars", nIndex);
    const CSize size = GetScreenSize();
    pApp->WriteProfileInt(summary, L"ScreenCX", size.cx);
    pApp->WriteProfileInt(summary, L"ScreenCY", size.cy);
}

// Replaces the present layout. A profile without a summary gives no bars and a 0 by 0 screen, for
// which GetScreenSize then answers with the current one.
void CDockState::LoadState(LPCWSTR lpszProfileName)
{
    Clear();
    CWinApp* pApp = AfxGetApp();
    const CString summary = SummarySection(lpszProfileName);
    const int nBars = (int)pApp->GetProfileInt(summary, L"Bars", 0);
    m_sizeScreen.cx = (int)pApp->GetProfileInt(summary, L"ScreenCX", 0);
    m_sizeScreen.cy = (int)pApp->GetProfileInt(summary, L"ScreenCY", 0);
    for (int i = 0; i < nBars; ++i) {
        CControlBarInfo info;
        if (!info.LoadState(lpszProfileName, i))
            break;
        m_arrBarInfo.push_back(std::move(info));
    }
}

CSize CDockState::GetScreenSize() const
{
    // Both sides must be positive: a size with one of them missing is treated as not stored.
    if (m_sizeScreen.cx > 0 && m_sizeScreen.cy > 0)
        return m_sizeScreen;
    return CSize(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
}
