/*
 * Checks that reading clipboard text stops at the first terminator or at the block's end,
 * whichever comes first. The cases copy their bytes in front of an inaccessible page and hand the
 * reader a pointer and a byte count, so a read beyond the count faults instead of passing
 * unnoticed. A null block has to give empty text whatever size is claimed.
 */
#include "base/win/ClipboardSession.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Bytes placed flush against an inaccessible page: a read past their end faults.
class GuardedBlock {
public:
    explicit GuardedBlock(const void* bytes, size_t size)
    {
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        page_ = info.dwPageSize;
        base_ = static_cast<char*>(VirtualAlloc(nullptr, 2 * page_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD old;
        VirtualProtect(base_ + page_, page_, PAGE_NOACCESS, &old);
        // The block's last byte is the last one before the guard page, so size may be at most one
        // page. With size 0 data_ points at the guard page itself, and reading even one byte
        // faults.
        data_ = base_ + page_ - size;
        std::memcpy(data_, bytes, size);
    }
    ~GuardedBlock() { VirtualFree(base_, 0, MEM_RELEASE); }
    const void* Data() const { return data_; }

private:
    size_t page_ = 0;
    char* base_ = nullptr;  // owned: released in the destructor
    char* data_ = nullptr;
};

TEST(ClipboardTextBlockTest, WideTextEndsAtTerminatorOrBlockEnd)
{
    // Sizes are in bytes, two per character; the 5-byte block also starts at an odd address.
    const struct { const wchar_t* chars; size_t bytes; const wchar_t* expected; } cases[] = {
        {L"abc", 6, L"abc"},          // no terminator
        {L"abc", 5, L"ab"},           // odd byte count: the half character is dropped
        {L"ab\0cd", 10, L"ab"},       // stops at the first terminator
        {L"abc", 8, L"abc"},
        {L"", 2, L""},
        {L"", 0, L""},
    };
    for (const auto& c : cases) {
        GuardedBlock block(c.chars, c.bytes);
        EXPECT_EQ(std::wstring(c.expected), WideTextInBlock(block.Data(), c.bytes)) << c.bytes;
    }
    EXPECT_EQ(L"", WideTextInBlock(nullptr, 10));
}

TEST(ClipboardTextBlockTest, AnsiTextEndsAtTerminatorOrBlockEnd)
{
    const struct { const char* chars; size_t bytes; const char* expected; } cases[] = {
        {"xyz", 3, "xyz"},
        {"x\0z", 3, "x"},
        {"xyz", 4, "xyz"},
        {"", 0, ""},
    };
    for (const auto& c : cases) {
        GuardedBlock block(c.chars, c.bytes);
        EXPECT_EQ(std::string(c.expected), AnsiTextInBlock(block.Data(), c.bytes)) << c.bytes;
    }
    EXPECT_EQ("", AnsiTextInBlock(nullptr, 10));
}

}  // namespace
