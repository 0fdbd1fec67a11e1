#pragma once
// How often the user ran each command, for personalised menus: a command
// that takes more than 5 per cent of all counted uses is frequently used.

#include "classlib/Map.h"
#include "classlib/Object.h"

class CCmdUsageCount : public CObject {
public:
    CCmdUsageCount();
    CCmdUsageCount(const CCmdUsageCount&) = delete;
    CCmdUsageCount& operator=(const CCmdUsageCount&) = delete;

    // The total, then the pairs of command and count; loading adds the
    // stored pairs to the counts (a stored pair replaces the count).
    void Serialize(CArchive& ar) override;

    // Not counted: customisation mode, commands 0 and -1, basic and system
    // commands.
    void AddCommand(UINT id);
    void Reset();
    BOOL IsFrequentlyUsed(UINT id) const;
    BOOL HasEnoughData() const { return m_nTotalUsage >= kStartCount; }

    UINT GetTotal() const { return m_nTotalUsage; }
    UINT GetCount(UINT id) const;

    static constexpr UINT kStartCount = 0;
    static constexpr UINT kMinUsagePercentage = 5;

private:
    CMap<UINT, UINT, UINT, UINT> m_CmdUsage;
    UINT m_nTotalUsage = 0;
};

// The counts of the whole program.
CCmdUsageCount& ZYSPCommandUsage();
