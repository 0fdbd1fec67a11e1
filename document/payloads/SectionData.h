#pragma once
// The clipboard and drag payload of one section with its whole subtree,
// pictures and notes, preceded by the sending document's font table so
// that the receiver can map the notes' font indices onto its own.

#include "base/io/SerialData.h"
#include "document/model/RefCounter.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CKavSection;
struct IndexEntry;

class CKavSectionData : public CQVSerialData {
public:
    using FontList = std::vector<std::pair<int32_t, std::wstring>>;

    static constexpr uint8_t kSectionBlock = 1;
    static constexpr uint8_t kFontTableBlock = 5;

    // A payload made for receiving is constructed with (nullptr, false).
    // With ownsTree the destructor detaches the section, so that a subtree
    // which belongs to nobody else is freed.
    explicit CKavSectionData(CQVRefPtr<CKavSection> section = nullptr, bool ownsTree = false);
    ~CKavSectionData() override;
    CKavSectionData(const CKavSectionData&) = delete;
    CKavSectionData& operator=(const CKavSectionData&) = delete;

    // Storing answers false without a section and writes nothing. Loading
    // replaces section and font list only once the whole blob has been read.
    bool Serialize(CQVBlockArchive& archive) override;

    const CQVRefPtr<CKavSection>& GetSection() const { return section_; }
    bool OwnsTree() const { return ownsTree_; }
    // A receiver that does not insert the loaded section sets this, so the
    // payload frees the subtree; one that inserted it leaves it clear.
    void SetOwnsTree(bool owns) { ownsTree_ = owns; }
    // (index, face name) pairs of the sender's table, in stored order.
    const FontList& GetFontList() const { return fonts_; }
    // The font list as the entries of a table indexed by font index, the
    // form CKavSection::RemapFonts takes; an index that no table of this
    // many entries could hold is passed over.
    std::vector<IndexEntry> GetFontEntries() const;

private:
    bool Store(CQVBlockArchive& archive);
    bool Load(CQVBlockArchive& archive);

    CQVRefPtr<CKavSection> section_;
    bool ownsTree_;
    FontList fonts_;
};
