#pragma once
// Runs the RTF writer and reader over memory files for the tests.

#include "base/QVFile.h"
#include "base/RtfReader.h"
#include "base/RtfWriter.h"

#include <string>

// The writer's bytes; empty when Write failed.
inline std::string WriteRtf(RtfWriter& writer)
{
    CQVMemFile file;
    if (!writer.Write(file))
        return {};
    file.Flush();
    void* block = nullptr;
    long length = 0;
    if (!file.GetBuffer(block, length))
        return {};
    return std::string(static_cast<const char*>(block), size_t(length));
}

inline int ReadRtf(RtfReader& reader, const std::string& rtf)
{
    CQVMemFile file(const_cast<char*>(rtf.data()), int(rtf.size()));
    return reader.Read(file);
}
