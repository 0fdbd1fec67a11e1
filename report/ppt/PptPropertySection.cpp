/*
 * Collects property values by id and writes them as one section: its size, the property count, a
 * table of ids and offsets, then the values. A dictionary of names is first assembled in a memory
 * stream and then stored like any other value. ByteCount and Write use the same padding rule,
 * which keeps the announced size equal to the written one.
 */
#include "report/ppt/PptPropertySection.h"

#include "report/ppt/PptMemoryStream.h"

#include "base/text/TextEncoding.h"

#include <windows.h>

namespace {
uint32_t Padded(size_t length)
{
    // Rounds up to a multiple of four: 5 becomes 8, and 8 stays 8.
    return static_cast<uint32_t>((length + 3) & ~size_t{3});
}

std::string ToAnsi(const std::wstring& text)
{
    std::string ansi;
    WideToAnsi(ansi, text.c_str(), static_cast<int>(text.size()), CP_ACP);
    return ansi;
}
}

void PptPropertyDictionary::SetName(uint32_t id, const std::wstring& name)
{
    // An empty name is ignored and does not remove one set earlier.
    if (name.empty())
        return;
    for (auto& entry : entries_) {
        if (entry.first == id) {
            entry.second = name;
            return;
        }
    }
    entries_.emplace_back(id, name);
}

bool PptPropertySection::AddProperty(uint32_t id, const void* bytes, uint32_t length)
{
    // Id 0 belongs to the dictionary and is reached only through kDictionaryId; a plain 0 is
    // refused, so an ordinary property cannot overwrite it.
    if (id == kDictionaryId)
        id = 0;
    else if (id == 0)
        return false;
    const auto* begin = static_cast<const uint8_t*>(bytes);
    properties_[id].assign(begin, begin + length);
    return true;
}

bool PptPropertySection::AddDictionary(const PptPropertyDictionary& dictionary)
{
    PptMemoryStream value(512, 64);
    value.WriteU32(static_cast<uint32_t>(dictionary.Entries().size()));
    for (const auto& [id, name] : dictionary.Entries()) {
        const std::string ansi = ToAnsi(name);
        // The length includes the terminating zero, so a name of 4 bytes is stored as 5.
        value.WriteU32(id).WriteU32(static_cast<uint32_t>(ansi.size() + 1));
        value.Write(ansi.c_str(), ansi.size() + 1);
    }
    // Size flushes the buffer, so the error check after it also covers the last bytes written.
    const size_t size = value.Size();
    if (value.Error() != kCGStreamNoError)
        return false;
    return AddProperty(kDictionaryId, value.Data(), static_cast<uint32_t>(size));
}

uint32_t PptPropertySection::ByteCount() const
{
    // Two values of 5 and 4 bytes take 8 + 16 for the header and table, then 8 + 4, which makes
    // 36.
    uint32_t size = 8 + 8 * static_cast<uint32_t>(properties_.size());
    for (const auto& property : properties_)
        size += Padded(property.second.size());
    return size;
}

void PptPropertySection::Write(PptStreamWriter& writer) const
{
    const int64_t start = writer.Tell();
    writer.WriteU32(0).WriteU32(static_cast<uint32_t>(properties_.size()));
    // Offsets count from the section's start, so with two properties the first value lies at 24.
    uint32_t offset = 8 + 8 * static_cast<uint32_t>(properties_.size());
    for (const auto& [id, value] : properties_) {
        writer.WriteU32(id).WriteU32(offset);
        offset += Padded(value.size());
    }
    static const uint8_t zeros[3] = {};
    for (const auto& property : properties_) {
        const std::vector<uint8_t>& value = property.second;
        if (!value.empty())
            writer.WriteBytes(value.data(), static_cast<uint32_t>(value.size()));
        if (const uint32_t pad = Padded(value.size()) - static_cast<uint32_t>(value.size()))
            writer.WriteBytes(zeros, pad);
    }
    const int64_t end = writer.Tell();
    if (start < 0 || end < 0)
        return;
    // Fills in the size written as 0 at the start, then returns to the end so that later writes
    // follow the section.
    writer.Seek(start).WriteU32(static_cast<uint32_t>(end - start)).Seek(end);
}

void WriteGuid(PptStreamWriter& writer, const GUID& guid)
{
    writer.WriteU32(guid.Data1).WriteU16(guid.Data2).WriteU16(guid.Data3).WriteBytes(guid.Data4, 8);
}
