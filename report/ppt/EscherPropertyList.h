#pragma once
// The property table (0xF00B) of one shape or of the drawing group's defaults.

#include "report/ppt/PptStreamWriter.h"

#include <cstdint>
#include <vector>

class EscherPropertyList {
public:
    EscherPropertyList() { entries_.reserve(64); }

    // An id already present (same low 14 bits) gets the new value and data.
    // complexData is copied; the blip flag marks a value that names a picture.
    void Add(uint16_t id, uint32_t value, bool blip = false, const void* complexData = nullptr,
             uint32_t complexLength = 0);
    // Property 4 from hundredths of a degree; nothing for 0.
    void SetRotation(int32_t hundredthsOfDegree);

    size_t Count() const { return entries_.size(); }
    // 6 bytes per property plus the complex data.
    uint32_t TotalLength() const;
    // Header with instance = property count, entries sorted by id, then the complex data.
    void Write(PptStreamWriter& writer, uint16_t version = 3) const;

private:
    struct Entry {
        uint16_t idWord;
        uint32_t value;
        std::vector<uint8_t> complex;
    };
    std::vector<Entry> entries_;
};
