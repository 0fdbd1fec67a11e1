#pragma once
// Runs the RTF writer and reader over memory files for the tests.

#include "base/io/QVFile.h"
#include "base/rtf/RtfReader.h"
#include "base/rtf/RtfWriter.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// What was written to the memory file; empty when its buffer cannot be had.
inline std::string MemFileBytes(CQVMemFile& file)
{
    file.Flush();
    void* block = nullptr;
    long length = 0;
    if (!file.GetBuffer(block, length))
        return {};
    return std::string(static_cast<const char*>(block), size_t(length));
}

// The writer's bytes; empty when Write failed.
inline std::string WriteRtf(RtfWriter& writer)
{
    CQVMemFile file;
    return writer.Write(file) ? MemFileBytes(file) : std::string();
}

inline int ReadRtf(RtfReader& reader, const std::string& rtf)
{
    CQVMemFile file(const_cast<char*>(rtf.data()), int(rtf.size()));
    return reader.Read(file);
}

// One character run as the writer takes it.
struct RtfRunSpec {
    int length;
    int size;
    uint32_t flags;
    const char* face;
    uint8_t charset;
    COLORREF color;
};

// The writer's bytes for the text in those runs; empty when Write failed.
inline std::string WriteRtfRuns(const std::wstring& text, const std::vector<RtfRunSpec>& runs)
{
    RtfWriter writer;
    writer.SetText(text.data(), int(text.size()));
    for (const RtfRunSpec& run : runs)
        writer.AddRun(run.length, run.size, run.flags, run.face, run.charset, 0, run.color);
    return WriteRtf(writer);
}
