/*
 * Collects a shape's properties in the order they are added and writes them as one table sorted by
 * id. Add keeps each id single, which lets the entry count serve as the record's instance. Each
 * entry carries its flags in the id word, and bytes too long for the 32-bit value follow after all
 * the entries.
 */
#include "report/ppt/EscherPropertyList.h"

#include "report/ppt/PptRecordHeader.h"

#include <algorithm>

namespace {
constexpr uint16_t kIdMask = 0x3FFF;
constexpr uint16_t kBlipFlag = 0x4000;
constexpr uint16_t kComplexFlag = 0x8000;
constexpr uint16_t kRotationProperty = 4;
constexpr uint16_t kPropertyTableType = 0xF00B;
}

void EscherPropertyList::Add(uint16_t id, uint32_t value, bool blip, const void* complexData,
                             uint32_t complexLength)
{
    Entry entry;
    entry.idWord = static_cast<uint16_t>(id & kIdMask);
    if (blip)
        entry.idWord |= kBlipFlag;
    entry.value = value;
    // Without bytes the complex flag stays off; the value is stored as given either way.
    if (complexData && complexLength != 0) {
        entry.idWord |= kComplexFlag;
        const auto* bytes = static_cast<const uint8_t*>(complexData);
        entry.complex.assign(bytes, bytes + complexLength);
    }
    for (Entry& present : entries_) {
        if ((present.idWord & kIdMask) == (id & kIdMask)) {
            // The flags and complex data are replaced along with the value, and the entry keeps
            // its place.
            present = std::move(entry);
            return;
        }
    }
    entries_.push_back(std::move(entry));
}

void EscherPropertyList::SetRotation(int32_t hundredthsOfDegree)
{
    if (hundredthsOfDegree == 0)
        return;
    int64_t r = hundredthsOfDegree;
    // Any negative turn lands in 0..35999, not only those above -360 degrees.
    if (r < 0)
        r = (r % 36000 + 36000) % 36000;
    // Multiplying by 655, about 65536 / 100, gives 16.16 degrees, and the added half and the mask
    // round to whole degrees: -9000 becomes 27000, then 17717768, which masks to 270 << 16.
    const uint32_t value = static_cast<uint32_t>(r * 655 + 32768) & 0xFFFF0000u;
    Add(kRotationProperty, value);
}

uint32_t EscherPropertyList::TotalLength() const
{
    uint32_t length = 0;
    // Each entry takes a 2-byte id word and a 4-byte value: two properties, one with 10 complex
    // bytes, give 6 + 16 = 22.
    for (const Entry& entry : entries_)
        length += 6 + static_cast<uint32_t>(entry.complex.size());
    return length;
}

void EscherPropertyList::Write(PptStreamWriter& writer, uint16_t version) const
{
    std::vector<const Entry*> sorted;
    sorted.reserve(entries_.size());
    for (const Entry& entry : entries_)
        sorted.push_back(&entry);
    std::stable_sort(sorted.begin(), sorted.end(), [](const Entry* a, const Entry* b) {
        return (a->idWord & kIdMask) < (b->idWord & kIdMask);
    });
    WriteRecordHeader(writer, version, static_cast<uint16_t>(sorted.size()), kPropertyTableType, TotalLength());
    for (const Entry* entry : sorted)
        writer.WriteU16(entry->idWord).WriteU32(entry->value);
    // The complex data has no ids of its own, so it must follow in the same order as the entries.
    for (const Entry* entry : sorted)
        if (!entry->complex.empty())
            writer.WriteBytes(entry->complex.data(), static_cast<uint32_t>(entry->complex.size()));
}
