#pragma once
// Stream positions remembered under 32-bit keys, so that records written
// early can be patched or found again once later records are known.

#include <cstdint>
#include <vector>

class EscherPersistTable {
public:
    virtual ~EscherPersistTable() = default;

    // 0 when the key is absent.
    uint32_t GetPosition(uint32_t key) const;
    bool HasKey(uint32_t key) const;
    // Replaces the position of a present key and returns the old one; otherwise appends (returns 0).
    uint32_t PutPosition(uint32_t key, uint32_t position);
    // Appends without looking for the key.
    void AddPosition(uint32_t key, uint32_t position);
    void RemoveKey(uint32_t key);
    void ClearPositions() { entries_.clear(); cursor_ = 0; }
    // Moves every position at or after from up by count (an insertion into the stream).
    void ShiftPositions(uint32_t from, uint32_t count);
    size_t KeyCount() const { return entries_.size(); }

private:
    struct Entry {
        uint32_t key;
        uint32_t position;
    };
    static constexpr size_t kAbsent = static_cast<size_t>(-1);
    size_t IndexOf(uint32_t key) const;

    std::vector<Entry> entries_;
    mutable size_t cursor_ = 0;  // where the last lookup matched; lookups start there
};
