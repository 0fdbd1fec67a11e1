/*
 * Counts command runs in a hash map beside a running total, and judges a command by its share of
 * that total. AddCommand raises both together and Reset clears both. Serialize stores the total
 * first, then the number of pairs and the pairs, and reads them in the same order.
 */
#include "ZYSPCmdUsageCount.h"

#include "toolkit/commandbars/ZYSPToolBar.h"

#include "classlib/Archive.h"

CCmdUsageCount::CCmdUsageCount()
    : m_CmdUsage(10)
{
    m_CmdUsage.InitHashTable(17);
}

CCmdUsageCount& ZYSPCommandUsage()
{
    static CCmdUsageCount counts;
    return counts;
}

void CCmdUsageCount::AddCommand(UINT id)
{
    if (CZYSPToolBar::IsCustomizeMode() || id == 0 || id == static_cast<UINT>(-1) || CZYSPToolBar::IsBasicCommand(id)
        || CZYSPToolBar::IsSystemCommand(id))
        return;
    UINT count = 0;
    // Lookup leaves count at 0 for a command not yet listed, so its first use is stored as 1.
    m_CmdUsage.Lookup(id, count);
    m_CmdUsage.SetAt(id, count + 1);
    ++m_nTotalUsage;
}

void CCmdUsageCount::Reset()
{
    m_CmdUsage.RemoveAll();
    m_nTotalUsage = 0;
}

UINT CCmdUsageCount::GetCount(UINT id) const
{
    UINT count = 0;
    return m_CmdUsage.Lookup(id, count) ? count : 0;
}

BOOL CCmdUsageCount::IsFrequentlyUsed(UINT id) const
{
    // Guards the division below.
    if (m_nTotalUsage == 0)
        return FALSE;
    // Integer division drops the fraction: 5 uses of 84 give 500 / 84 = 5, which is not above the
    // limit, while 6 of 100 pass.
    return GetCount(id) * 100 / m_nTotalUsage > kMinUsagePercentage;
}

void CCmdUsageCount::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(m_nTotalUsage);
        ar.WriteCount(static_cast<DWORD_PTR>(m_CmdUsage.GetCount()));
        for (POSITION pos = m_CmdUsage.GetStartPosition(); pos;) {
            UINT id = 0;
            UINT count = 0;
            m_CmdUsage.GetNextAssoc(pos, id, count);
            ar << static_cast<DWORD>(id) << static_cast<DWORD>(count);
        }
        return;
    }
    // Read whole before anything changes, so that a short archive leaves
    // the counts as they were.
    DWORD total = 0;
    ar >> total;
    const DWORD_PTR pairs = ar.ReadCount();
    CMap<UINT, UINT, UINT, UINT> read(10);
    for (DWORD_PTR pair = 0; pair < pairs; ++pair) {
        DWORD id = 0;
        DWORD count = 0;
        ar >> id >> count;
        read.SetAt(id, count);
    }
    m_nTotalUsage = total;
    for (POSITION pos = read.GetStartPosition(); pos;) {
        UINT id = 0;
        UINT count = 0;
        read.GetNextAssoc(pos, id, count);
        m_CmdUsage.SetAt(id, count);
    }
}
