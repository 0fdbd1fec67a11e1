#pragma once
// A payload's stored bytes, as a drag or the clipboard carries them.

#include "base/io/DataSerializer.h"

#include <cstdlib>
#include <string>

inline std::string Stored(CQVSerialData& data)
{
    CQVDataSerializer serializer;
    serializer.FromData(&data);
    void* blob = nullptr;
    int size = 0;
    if (!serializer.Store(blob, size))
        return {};
    std::string bytes(static_cast<const char*>(blob), size_t(size));
    std::free(blob);
    return bytes;
}
