#pragma once
// One section of an OLE property-set stream and the dictionary that names
// its user-defined properties.

#include "report/ppt/PptStreamWriter.h"

#include <guiddef.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class PptPropertyDictionary {
public:
    // An empty name is ignored; an id already named gets the new name.
    void SetName(uint32_t id, const std::wstring& name);
    const std::vector<std::pair<uint32_t, std::wstring>>& Entries() const { return entries_; }

private:
    std::vector<std::pair<uint32_t, std::wstring>> entries_;
};

class PptPropertySection {
public:
    static constexpr uint32_t kDictionaryId = 0xFFFFFFFF;  // stands for property 0

    explicit PptPropertySection(const GUID& formatId) : formatId_(formatId) {}

    // Copies a raw value (type word included) in as property id; id 0 is refused.
    bool AddProperty(uint32_t id, const void* bytes, uint32_t length);
    // Count, then per entry id, name length with its zero and the name in the ANSI code page.
    bool AddDictionary(const PptPropertyDictionary& dictionary);

    const GUID& FormatId() const { return formatId_; }
    size_t PropertyCount() const { return properties_.size(); }
    // Size, count, the id/offset table and the values padded to 4 bytes.
    uint32_t ByteCount() const;
    // Writes the section where the writer stands; its size is patched at the end.
    void Write(PptStreamWriter& writer) const;

private:
    GUID formatId_;
    std::map<uint32_t, std::vector<uint8_t>> properties_;  // in increasing id order
};

void WriteGuid(PptStreamWriter& writer, const GUID& guid);
