/*
 * Keeps font names in a vector whose positions are the indices that runs store. New names go
 * through AddName, which appends and never moves an entry, so indices already given out stay valid
 * until Assign replaces the table. Loading reads the stored pairs into a map, then MergeLoaded
 * adds the names and notes each index that changed in the remap record, if the owner created one
 * beforehand.
 */
#include "base/richtext/IndexDecoder.h"

#include "base/io/BlockArchive.h"

#include <cwchar>

namespace {

constexpr wchar_t kDefaultFace[] = L"Arial";

}  // namespace

const IndexEntry& CQVIndexDecoder::GetDefaultEntry()
{
    // One entry shared by all tables; being static, the returned reference stays valid.
    static IndexEntry entry = [] {
        IndexEntry made;
        made.SetName(kDefaultFace);
        return made;
    }();
    // The installed fonts are listed at start-up, possibly after first use.
    if (!entry.installedFont)
        entry.installedFont = SystemFontList::Instance().Find(kDefaultFace);
    return entry;
}

const IndexEntry& CQVIndexDecoder::GetEntry(int index) const
{
    if (index < 0 || index >= GetCount())
        return GetDefaultEntry();
    return entries_[static_cast<size_t>(index)];
}

const IndexEntry& CQVIndexDecoder::GetFontEntry(int index) const
{
    if (index < 0 || index >= GetCount() || !entries_[static_cast<size_t>(index)].installedFont)
        return GetDefaultEntry();
    return entries_[static_cast<size_t>(index)];
}

int CQVIndexDecoder::FindName(const wchar_t* name) const
{
    if (!name)
        return -1;
    for (size_t i = 0; i < entries_.size(); ++i) {
        // Entries without a name are passed over.
        if (entries_[i].name && std::wcscmp(entries_[i].name, name) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

int CQVIndexDecoder::AddName(const wchar_t* name, bool fallback)
{
    if (!name)
        name = L"";
    // Looking first keeps names unique, so adding a known name returns its old index.
    const int found = FindName(name);
    if (found >= 0)
        return found;
    IndexEntry entry(SystemFontList::Instance().Find(name));
    // The name is set separately because Find may have given no installed font; such a face still
    // gets an index.
    entry.SetName(name);
    if (!entry.installedFont && fallback)
        FindSimilarName(name);
    entries_.push_back(entry);
    return GetCount() - 1;
}

std::wstring CQVIndexDecoder::GetName(int index) const
{
    if (index < 0 || index >= GetCount() || !entries_[static_cast<size_t>(index)].name)
        return std::wstring();
    return entries_[static_cast<size_t>(index)].name;
}

void CQVIndexDecoder::Assign(const CQVIndexDecoder& other)
{
    if (&other != this)
        entries_ = other.entries_;
}

void CQVIndexDecoder::MergeLoaded(const std::map<int32_t, std::wstring>& stored, FontIndexRemap* remap)
{
    // If the table holds Arial at 0 and the stored names are 0 Times and 1 Arial, Times is
    // appended at 1 and Arial found at 0, giving the pairs (0, 1) and (1, 0).
    for (const auto& [storedIndex, name] : stored) {
        const int index = AddName(name.c_str(), true);
        if (index != storedIndex && remap) {
            remap->changed |= FontIndexRemap::kChanged;
            remap->pairs.emplace_back(storedIndex, index);
        }
    }
}

int CQVIndexDecoder::FindSimilarName(const wchar_t*) const
{
    return -1;
}

FontIndexRemap& CQVIndexDecoder::CreateRemap()
{
    // An existing record is kept, so pairs from several loads add up until ClearRemap.
    if (!remap_)
        remap_ = std::make_unique<FontIndexRemap>();
    return *remap_;
}

bool CQVIndexDecoder::Serialize(CQVBlockArchive& archive)
{
    if (!archive.IsLoading()) {
        for (int i = 0; i < GetCount(); ++i) {
            archive.WriteInt(i);
            archive.WriteString(entries_[static_cast<size_t>(i)].name ? entries_[static_cast<size_t>(i)].name : L"");
        }
        // Ends the list; real indices start at 0, so -1 can't be mistaken for one.
        archive.WriteInt(-1);
        return true;
    }

    std::map<int32_t, std::wstring> stored;
    // Everything is read before the table is touched, so an exception midway leaves it as it was.
    // If an index occurs twice, the later name wins.
    for (int32_t index = archive.ReadInt(); index != -1; index = archive.ReadInt())
        stored[index] = archive.ReadString();
    MergeLoaded(stored, remap_.get());
    return true;
}
