#pragma once
// The table that gives each font face name a small stable index. Runs and
// styles refer to faces by these indices; loading a stored table merges it
// into this one and can report how stored indices map to the table's own.

#include "base/graphics/FontFaces.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CQVBlockArchive;

// How the indices of a loaded table map to the indices of the table it was
// merged into.
struct FontIndexRemap {
    static constexpr uint32_t kChanged = 0x1;

    uint32_t changed = 0;  // kChanged once a stored index differed from the table's
    std::vector<std::pair<int32_t, int32_t>> pairs;  // (stored, table), by stored index
    std::vector<std::pair<int32_t, int32_t>> extra;  // for the owner; the table leaves it empty
};

class CQVIndexDecoder {
public:
    CQVIndexDecoder() = default;
    virtual ~CQVIndexDecoder() = default;
    CQVIndexDecoder(const CQVIndexDecoder&) = delete;
    CQVIndexDecoder& operator=(const CQVIndexDecoder&) = delete;

    // "Arial"; its installed font is looked up once the installed fonts are known.
    static const IndexEntry& GetDefaultEntry();

    // The entry, or the default entry for an index outside the table.
    virtual const IndexEntry& GetEntry(int index) const;
    // As GetEntry, but a face that is not installed answers the default entry.
    virtual const IndexEntry& GetFontEntry(int index) const;
    // Storing writes (index, name) pairs and -1. Loading merges the stored
    // names through MergeLoaded with the table's own remap record; a damaged
    // archive raises CQVArchiveException and merges nothing.
    virtual bool Serialize(CQVBlockArchive& archive);

    // Exact, case-sensitive; -1 when absent.
    int FindName(const wchar_t* name) const;
    // The index of name, appended when absent.
    int AddName(const wchar_t* name, bool fallback);
    // Empty for an index outside the table.
    std::wstring GetName(int index) const;
    // Copies the entries; the remap record stays.
    void Assign(const CQVIndexDecoder& other);
    // Adds every (stored index, name) in stored-index order; where a name's
    // index differs from the stored one, records the pair in remap (may be null).
    void MergeLoaded(const std::map<int32_t, std::wstring>& stored, FontIndexRemap* remap);
    // The face-substitution lookup; no substitutes are known.
    int FindSimilarName(const wchar_t* name) const;

    int GetCount() const { return static_cast<int>(entries_.size()); }
    const std::vector<IndexEntry>& GetEntries() const { return entries_; }

    // The remap record that loading fills; null until created.
    FontIndexRemap* GetRemap() const { return remap_.get(); }
    FontIndexRemap& CreateRemap();
    void ClearRemap() { remap_.reset(); }

private:
    std::vector<IndexEntry> entries_;
    std::unique_ptr<FontIndexRemap> remap_;
};
