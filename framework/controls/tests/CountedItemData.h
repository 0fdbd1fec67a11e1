#pragma once
// Item data for tests of the windows that own their items' data: each object
// writes its number into a shared log when it is deleted, so a test sees
// which objects went, how often and in what order.

#include "framework/controls/ItemData.h"

#include <vector>

class CCountedItemData : public CQVDBItemUserData {
public:
    CCountedItemData(std::vector<int>& deletions, int number) : m_deletions(deletions), m_number(number) {}
    ~CCountedItemData() override { m_deletions.push_back(m_number); }
    int Number() const { return m_number; }

private:
    std::vector<int>& m_deletions;
    int m_number;
};
