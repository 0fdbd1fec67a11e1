#pragma once
// The 8-byte header in front of every record of the presentation's streams:
// version in the low 4 bits and instance in the high 12 bits of the first
// word, then the record type and the length of the content that follows.

#include "report/ppt/PptStreamWriter.h"

#include <cstdint>

constexpr uint16_t kPptContainerVersion = 0xF;
constexpr uint32_t kPptRecordHeaderSize = 8;

inline uint16_t PackRecordVersionInstance(uint16_t version, uint16_t instance)
{
    return static_cast<uint16_t>((version & 0xF) | (instance << 4));
}

inline PptStreamWriter& WriteRecordHeader(PptStreamWriter& writer, uint16_t version, uint16_t instance,
                                          uint16_t type, uint32_t length)
{
    return writer.WriteU16(PackRecordVersionInstance(version, instance)).WriteU16(type).WriteU32(length);
}
