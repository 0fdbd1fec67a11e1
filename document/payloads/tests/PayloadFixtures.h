#pragma once
// Blobs of the clipboard and drag payloads for the tests: storing and
// loading through the serializer, and expected bytes built by hand.

#include "base/io/SerialData.h"

#include <cstdint>
#include <string_view>
#include <vector>

// The serializer's blob; ok (when given) tells whether it handed one out.
std::vector<uint8_t> StoreBlob(CQVSerialData& payload, bool* ok = nullptr);
// False when the serializer refused the blob.
bool LoadBlob(const std::vector<uint8_t>& blob, CQVSerialData& payload);

// Little-endian bytes of the block archive, written independently of it.
class GoldenBytes {
public:
    void Byte(uint8_t value) { bytes_.push_back(value); }
    void Int(int32_t value);
    // Byte length, then UTF-16 units.
    void String(std::wstring_view text);
    // A container header whose end and next-sibling offsets are patched later.
    size_t BeginContainer(uint8_t tag);
    void EndContainer(size_t header);
    void SetNextSibling(size_t header, size_t sibling);
    size_t Size() const { return bytes_.size(); }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    void PatchInt(size_t at, int32_t value);
    std::vector<uint8_t> bytes_;
};
