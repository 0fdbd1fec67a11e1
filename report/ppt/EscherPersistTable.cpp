/*
 * Keeps key and position pairs in an unsorted list that is searched from the last match onwards,
 * so repeated lookups of one key are quick. PutPosition keeps a key single, while AddPosition can
 * store it twice, and a lookup then returns the first match after the cursor.
 */
#include "report/ppt/EscherPersistTable.h"

#include <algorithm>

size_t EscherPersistTable::IndexOf(uint32_t key) const
{
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        // The search wraps around the end; an empty table skips the loop, so there is no division
        // by zero.
        const size_t at = (cursor_ + i) % n;
        if (entries_[at].key == key) {
            cursor_ = at;
            return at;
        }
    }
    return kAbsent;
}

uint32_t EscherPersistTable::GetPosition(uint32_t key) const
{
    const size_t at = IndexOf(key);
    return at == kAbsent ? 0 : entries_[at].position;
}

bool EscherPersistTable::HasKey(uint32_t key) const
{
    return IndexOf(key) != kAbsent;
}

uint32_t EscherPersistTable::PutPosition(uint32_t key, uint32_t position)
{
    const size_t at = IndexOf(key);
    if (at == kAbsent) {
        AddPosition(key, position);
        return 0;
    }
    const uint32_t old = entries_[at].position;
    entries_[at].position = position;
    return old;
}

void EscherPersistTable::AddPosition(uint32_t key, uint32_t position)
{
    entries_.push_back({key, position});
}

void EscherPersistTable::RemoveKey(uint32_t key)
{
    auto it = std::find_if(entries_.begin(), entries_.end(), [key](const Entry& e) { return e.key == key; });
    if (it != entries_.end())
        entries_.erase(it);
    // Erasing shifts the later entries down, so the old cursor may no longer fit.
    cursor_ = 0;
}

void EscherPersistTable::ShiftPositions(uint32_t from, uint32_t count)
{
    for (Entry& entry : entries_)
        if (entry.position >= from)
            entry.position += count;
}
