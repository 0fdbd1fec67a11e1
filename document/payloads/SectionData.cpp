#include "document/payloads/SectionData.h"

#include "base/io/BlockArchive.h"
#include "base/richtext/IndexDecoder.h"
#include "document/payloads/PayloadBlocks.h"
#include "document/model/Section.h"

CKavSectionData::CKavSectionData(CQVRefPtr<CKavSection> section, bool ownsTree)
    : section_(std::move(section)), ownsTree_(ownsTree)
{
}

CKavSectionData::~CKavSectionData()
{
    if (ownsTree_ && section_)
        section_->Detach();
}

bool CKavSectionData::Serialize(CQVBlockArchive& archive)
{
    return archive.IsLoading() ? Load(archive) : Store(archive);
}

bool CKavSectionData::Store(CQVBlockArchive& archive)
{
    if (!section_)
        return false;
    // The whole table goes, not only the faces that the section uses.
    archive.BeginBlock(kFontTableBlock);
    if (CQVIndexDecoder* table = section_->GetFontTable())
        table->Serialize(archive);
    else
        archive.WriteInt(-1);
    archive.EndBlock();

    archive.BeginBlock(kSectionBlock);
    section_->Serialize(archive);
    archive.EndBlock();
    return true;
}

bool CKavSectionData::Load(CQVBlockArchive& archive)
{
    FontList fonts;
    EnterPayloadBlock(archive, kFontTableBlock);
    for (int32_t index = archive.ReadInt(); index != -1; index = archive.ReadInt())
        fonts.emplace_back(index, archive.ReadString());
    archive.EndBlock();

    CQVRefPtr<CKavSection> section(new CKavSection());
    try {
        EnterPayloadBlock(archive, kSectionBlock);
        section->Serialize(archive);
        archive.EndBlock();
    } catch (...) {
        // A partly loaded subtree holds its parent links; break them so it is freed.
        section->Detach();
        throw;
    }

    if (ownsTree_ && section_)
        section_->Detach();
    section_ = section;
    fonts_ = std::move(fonts);
    return true;
}

std::vector<IndexEntry> CKavSectionData::GetFontEntries() const
{
    // A table written by CQVIndexDecoder numbers its entries from 0 without
    // gaps, so every index is below the number of pairs; a larger one comes
    // from a damaged blob and must not size the table.
    std::vector<IndexEntry> entries;
    for (const auto& [index, name] : fonts_) {
        if (index < 0 || static_cast<size_t>(index) >= fonts_.size())
            continue;
        if (entries.size() <= static_cast<size_t>(index))
            entries.resize(static_cast<size_t>(index) + 1);
        entries[static_cast<size_t>(index)].SetName(name.c_str());
    }
    return entries;
}
