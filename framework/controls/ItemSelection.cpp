/*
 * Keeps which item indices are selected and works out what a click changes. Select applies the
 * click and answers a Step naming the cells to repaint; the exception is a click outside the
 * items, where it changes nothing and leaves the clearing to the caller. Single mode lives in
 * m_nCurrent, multiple mode in m_list with m_nCurrent as anchor. Changes to the list in multiple
 * mode end in KeepAnchorSelected, or set the anchor themselves, so that it stays a selected index.
 */
#include "framework/controls/ItemSelection.h"

#include <algorithm>

void CQVItemSelection::SetMultiSelect(bool multi)
{
    m_bMulti = multi;
    m_list.clear();
    m_nCurrent = -1;
}

bool CQVItemSelection::Contains(int index) const
{
    return std::find(m_list.begin(), m_list.end(), index) != m_list.end();
}

bool CQVItemSelection::IsSelected(int index) const
{
    return m_bMulti ? Contains(index) : index >= 0 && index == m_nCurrent;
}

void CQVItemSelection::Append(int index, Step& step)
{
    m_list.push_back(index);
    step.changed.push_back(index);
}

void CQVItemSelection::Erase(int index, Step& step)
{
    auto it = std::find(m_list.begin(), m_list.end(), index);
    if (it == m_list.end())
        return;
    m_list.erase(it);
    step.changed.push_back(index);
}

void CQVItemSelection::KeepAnchorSelected()
{
    if (!Contains(m_nCurrent))
        m_nCurrent = m_list.empty() ? -1 : m_list.front();
}

CQVItemSelection::Step CQVItemSelection::Select(int index, bool toggle, bool extend, bool invalidatePrevious,
                                                int count)
{
    Step step;
    if (index < 0 || index >= count) {
        // The caller has to call Clear; the selection is still intact at this point.
        step.kind = Step::kCleared;
        return step;
    }
    if (!m_bMulti) {
        if (index == m_nCurrent)
            return step;
        step.kind = Step::kChanged;
        step.nIndex = index;
        step.nOther = m_nCurrent;
        m_nCurrent = index;
        return step;
    }
    step.kind = Step::kChanged;
    step.nIndex = index;
    // With 5 and 9 selected and anchor 5, Shift on 7 gives the range 5 to 7: 9 is erased, 6 and 7
    // are appended, and the anchor stays 5, so a further Shift click measures from 5 again.
    if (extend) {
        if (m_list.empty()) {
            Append(index, step);
        } else if (index != m_nCurrent && m_nCurrent >= 0) {
            const int lo = std::min(index, m_nCurrent);
            const int hi = std::max(index, m_nCurrent);
            // Iterates over a copy because Erase removes elements from m_list.
            const std::vector<int> before = m_list;
            for (int selected : before) {
                if (selected < lo || selected > hi)
                    Erase(selected, step);
            }
            for (int i = lo; i <= hi; ++i) {
                if (!Contains(i))
                    Append(i, step);
            }
        }
    } else if (toggle) {
        // Adding an item leaves an existing anchor where it was; removing the anchor passes it to
        // the front of the list.
        if (Contains(index))
            Erase(index, step);
        else
            Append(index, step);
    } else {
        // A plain click on a selected item keeps the selection, so that
        // several items can be dragged together.
        if (Contains(index))
            return Step();
        // Read before the list is replaced below, which would lose the old first item.
        step.nOther = m_list.empty() ? -1 : m_list.front();
        if (invalidatePrevious)
            step.changed = m_list;
        m_list.assign(1, index);
        step.changed.push_back(index);
    }
    // After a plain click the old anchor is no longer in the list, so the clicked item becomes the
    // anchor here.
    KeepAnchorSelected();
    return step;
}

void CQVItemSelection::SelectAll(int count)
{
    m_list.clear();
    m_nCurrent = -1;
    if (count <= 0)
        return;
    m_nCurrent = 0;
    for (int i = 0; i < count; ++i)
        m_list.push_back(i);
}

std::vector<int> CQVItemSelection::Clear()
{
    std::vector<int> previous;
    previous.swap(m_list);
    m_nCurrent = -1;
    return previous;
}

void CQVItemSelection::Remove(int index)
{
    auto it = std::find(m_list.begin(), m_list.end(), index);
    if (it == m_list.end())
        return;
    m_list.erase(it);
    if (m_bMulti)
        KeepAnchorSelected();
}

int CQVItemSelection::GetFirst() const
{
    if (!m_bMulti)
        return m_nCurrent;
    return m_list.empty() ? -1 : m_list.front();
}

int CQVItemSelection::GetNext(int& position) const
{
    if (!m_bMulti) {
        // Any position other than -1 ends the walk, so the current index comes out once.
        position = position == -1 ? m_nCurrent : -1;
        return position;
    }
    if (position == -1) {
        position = GetFirst();
        return position;
    }
    // The position is an index value, not a place in the list: 4, 2, 7 is walked as 4, 2, 7, -1.
    // If that value is removed during the walk, the walk ends.
    auto it = std::find(m_list.begin(), m_list.end(), position);
    if (it == m_list.end() || it + 1 == m_list.end())
        position = -1;
    else
        position = *(it + 1);
    return position;
}
