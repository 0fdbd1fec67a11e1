#pragma once
// Helpers for the OLE tests: OLE for the test's thread, registered formats,
// and global blocks from and to byte strings.

#include "classlib/Afx.h"
#include "classlib/ThreadState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// OLE on the test's thread for the length of the test.
class OleTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(AfxOleInit()); }
    void TearDown() override { AfxOleTerm(); }
};

inline CLIPFORMAT TestFormat(const wchar_t* name)
{
    return (CLIPFORMAT)::RegisterClipboardFormatW(name);
}

inline HGLOBAL GlobalFromBytes(const std::string& bytes)
{
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (void* p = h ? ::GlobalLock(h) : nullptr) {
        std::memcpy(p, bytes.data(), bytes.size());
        ::GlobalUnlock(h);
    }
    return h;
}

// The whole block as bytes; the block stays the caller's.
inline std::string BytesOfGlobal(HGLOBAL h)
{
    if (!h)
        return "<null>";
    std::string bytes(::GlobalSize(h), '\0');
    if (const void* p = ::GlobalLock(h)) {
        std::memcpy(bytes.data(), p, bytes.size());
        ::GlobalUnlock(h);
    }
    return bytes;
}

// Takes the block (frees it) and answers its bytes.
inline std::string TakeGlobal(HGLOBAL h)
{
    std::string bytes = BytesOfGlobal(h);
    if (h)
        ::GlobalFree(h);
    return bytes;
}

inline std::string BytesOfStream(IStream* pStream)
{
    std::string bytes;
    char buf[256];
    ULONG got = 0;
    while (SUCCEEDED(pStream->Read(buf, sizeof buf, &got)) && got > 0)
        bytes.append(buf, got);
    return bytes;
}
