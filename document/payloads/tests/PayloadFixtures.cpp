/*
 * Turns payloads into byte vectors and back through CQVDataSerializer, and builds expected blobs
 * by hand to compare them with. A container starts with BeginContainer, which writes placeholder
 * offsets and returns the header's position; the content follows, and EndContainer then fills in
 * the end. SetNextSibling needs the positions of both containers, so it comes after the second one
 * has begun.
 */
#include "PayloadFixtures.h"

#include "base/io/DataSerializer.h"

#include <cstdlib>

std::vector<uint8_t> StoreBlob(CQVSerialData& payload, bool* ok)
{
    CQVDataSerializer serializer;
    serializer.FromData(&payload);
    void* blob = nullptr;
    int size = 0;
    const bool stored = serializer.Store(blob, size);
    if (ok)
        *ok = stored;
    std::vector<uint8_t> bytes;
    if (stored)
        bytes.assign(static_cast<const uint8_t*>(blob), static_cast<const uint8_t*>(blob) + size);
    // Store hands over a block from the C heap. After a failure blob may still be null, which free
    // accepts.
    std::free(blob);
    return bytes;
}

bool LoadBlob(const std::vector<uint8_t>& blob, CQVSerialData& payload)
{
    CQVDataSerializer serializer;
    serializer.FromBlob(blob.empty() ? nullptr : blob.data(), static_cast<int>(blob.size()));
    return serializer.Load(payload);
}

void GoldenBytes::Int(int32_t value)
{
    // Shifting the unsigned bits keeps negative values exact: -1 becomes four 0xFF bytes.
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        bytes_.push_back(static_cast<uint8_t>(bits >> shift));
}

void GoldenBytes::String(std::wstring_view text)
{
    // Two bytes for each unit: "Arial" is announced as 10.
    Int(static_cast<int32_t>(text.size() * 2));
    for (wchar_t unit : text) {
        bytes_.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes_.push_back(static_cast<uint8_t>(unit >> 8));
    }
}

size_t GoldenBytes::BeginContainer(uint8_t tag)
{
    const size_t header = bytes_.size();
    Byte(tag);
    Int(0);   // end
    Int(-1);  // first child container
    Int(-1);  // next sibling container
    return header;
}

void GoldenBytes::EndContainer(size_t header)
{
    // The end sits right after the tag byte and is the offset just past the content, counted from
    // the start of the blob.
    PatchInt(header + 1, static_cast<int32_t>(bytes_.size()));
}

void GoldenBytes::SetNextSibling(size_t header, size_t sibling)
{
    PatchInt(header + 9, static_cast<int32_t>(sibling));
}

void GoldenBytes::PatchInt(size_t at, int32_t value)
{
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes_[at + static_cast<size_t>(i)] = static_cast<uint8_t>(bits >> (8 * i));
}
