// The drag-information record's layout, its copy, and the readers of what
// other programs' drags bring: never a byte past the block.

#include "DragDropTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The tests here pin down the exact bytes of the drag record and the limits of the readers for
// dropped names and texts. SampleRecord is turned into a byte string by RecordBytes, then picked
// apart at fixed offsets with DwordAt and WideAt or fed back through Read. Blocks that are short,
// cut or unterminated go through CGuardedBytes, so a read past the end faults instead of passing
// unnoticed. The name and text readers are driven by tables, one row for each shape of block.
uint32_t DwordAt(const std::string& bytes, size_t offset)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | uint8_t(bytes[offset + i]);
    return value;
}

std::wstring WideAt(const std::string& bytes, size_t offset, size_t chars)
{
    // The offset counts bytes but chars counts wide characters, and neither is checked, so the
    // caller must keep offset + chars * 2 within the string.
    std::wstring text(chars, L'\0');
    std::memcpy(text.data(), bytes.data() + offset, chars * sizeof(wchar_t));
    return text;
}

CQVDragInfo SampleRecord()
{
    // No field is left zero, so one that the writer or the copy skips shows up in the comparisons.
    CQVDragInfo info;
    info.m_dwInstanceStamp = 0xA1B2C3D4;
    info.m_nKind = 2;
    info.m_nSerialNumber = 7;
    info.m_dwUnused = 0x55;
    info.m_dReserved1 = 1.5;
    info.m_dReserved2 = -2.25;
    info.m_dwImageId = 0x1234;
    info.m_dwFlags = CQVDragInfo::kFlagCopy;
    info.m_strText = L"caption";
    info.m_strName = L"C:\\pictures\\one.jpg";
    return info;
}

TEST(DragInfoTest, WritesEachFieldAtItsOffset)
{
    const std::string bytes = RecordBytes(SampleRecord());
    // 40 bytes of numbers, 508 for the text (40 to 547) and 2052 for the name (548 to 2599) make
    // 2600.
    ASSERT_EQ(2600u, bytes.size());
    const struct {
        size_t offset;
        uint32_t value;
    } dwords[] = {
        {0, 0xA1B2C3D4}, {4, 2}, {8, 7}, {12, 0x55}, {32, 0x1234}, {36, 2},
        // 1.5 and -2.25 as little-endian doubles.
        {16, 0}, {20, 0x3FF80000}, {24, 0}, {28, 0xC0020000},
    };
    // Each double is checked as two halves, low one first: 1.5 is 0x3FF8000000000000, so offset 16
    // holds 0 and offset 20 holds 0x3FF80000.
    for (const auto& row : dwords) {
        SCOPED_TRACE(row.offset);
        EXPECT_EQ(row.value, DwordAt(bytes, row.offset));
    }
    // The explicit length keeps the terminator in the comparison: 7 characters and the zero are 8
    // units, or 16 bytes, which is where the zero check below starts.
    EXPECT_EQ(std::wstring(L"caption\0", 8), WideAt(bytes, 40, 8));
    EXPECT_EQ(std::wstring(L"C:\\pictures\\one.jpg\0", 20), WideAt(bytes, 548, 20));
    // Zero bytes behind each terminator, to the end of its field.
    EXPECT_EQ(std::string(508 - 16, '\0'), bytes.substr(40 + 16, 508 - 16));
    EXPECT_EQ(std::string(2052 - 40, '\0'), bytes.substr(548 + 40));
}

TEST(DragInfoTest, ReadsBackWhatItWrote)
{
    const CQVDragInfo written = SampleRecord();
    const std::string bytes = RecordBytes(written);
    CQVDragInfo read;
    ASSERT_TRUE(read.Read(bytes.data(), bytes.size()));
    EXPECT_EQ(written.m_dwInstanceStamp, read.m_dwInstanceStamp);
    EXPECT_EQ(written.m_nKind, read.m_nKind);
    EXPECT_EQ(written.m_nSerialNumber, read.m_nSerialNumber);
    EXPECT_EQ(written.m_dwUnused, read.m_dwUnused);
    // Exact comparison is fine here, because 1.5 and -2.25 have exact binary forms.
    EXPECT_EQ(written.m_dReserved1, read.m_dReserved1);
    EXPECT_EQ(written.m_dReserved2, read.m_dReserved2);
    EXPECT_EQ(written.m_dwImageId, read.m_dwImageId);
    EXPECT_EQ(written.m_dwFlags, read.m_dwFlags);
    EXPECT_TRUE(read.IsCopy());
    EXPECT_EQ(written.m_strText, read.m_strText);
    EXPECT_EQ(written.m_strName, read.m_strName);
}

TEST(DragInfoTest, CopyTakesEveryFieldButTheUnusedOne)
{
    CQVDragInfo target;
    target.m_dwUnused = 0x77;
    // Longer than "caption", so leftovers of the old text would show in the byte comparison.
    target.m_strText = L"a longer old text";
    target.CopyFrom(SampleRecord());
    EXPECT_EQ(0x77u, target.m_dwUnused);
    const std::string copied = RecordBytes(target);
    std::string expected = RecordBytes(SampleRecord());
    // Offset 12 is the low byte of the unused field. Its other three bytes are zero in both 0x55
    // and 0x77, so changing this one is enough.
    expected[12] = 0x77;
    EXPECT_EQ(expected, copied);
}

TEST(DragInfoTest, TextsLongerThanTheirFieldsAreCutAndStayTerminated)
{
    CQVDragInfo info;
    info.m_strText = CString(L'x', 400);
    info.m_strName = CString(L'y', 2000);
    const std::string bytes = RecordBytes(info);
    ASSERT_EQ(2600u, bytes.size());
    CQVDragInfo read;
    ASSERT_TRUE(read.Read(bytes.data(), bytes.size()));
    // One unit of each field is kept for the terminator: 508 / 2 - 1 = 253 and 2052 / 2 - 1 =
    // 1025.
    EXPECT_EQ(CString(L'x', 253), read.m_strText);
    EXPECT_EQ(CString(L'y', 1025), read.m_strName);
    // The text's last unit is at 546, and the upper half of this dword is already the name's first
    // character, so it is masked off. For the name the dword starts at 2596, since one read at
    // 2598 would run past the block.
    EXPECT_EQ(0u, DwordAt(bytes, 40 + 253 * 2) & 0xFFFF);
    EXPECT_EQ(0u, DwordAt(bytes, 2596) >> 16);
}

// Blocks from other programs: a short one is no record, unterminated texts
// are cut within their fields, and nothing past the block is touched.
TEST(DragInfoTest, HostileBlocksAreReadWithinTheirSize)
{
    CQVDragInfo info = SampleRecord();
    {
        CGuardedBytes shortBlock(std::string(100, '\x41'));
        EXPECT_FALSE(info.Read(shortBlock.Bytes(), shortBlock.Size()));
        EXPECT_EQ(CString(L"caption"), info.m_strText);     // unchanged
        // A single missing byte must be enough for refusal, so the size check has to be exact.
        CGuardedBytes oneShort(RecordBytes(SampleRecord()).substr(0, 2599));
        EXPECT_FALSE(info.Read(oneShort.Bytes(), oneShort.Size()));
        EXPECT_FALSE(info.Read(nullptr, 2600));
    }
    // Every text byte non-zero: neither text has a terminator.
    std::string bytes = RecordBytes(SampleRecord());
    // Starts at 40 to leave the numbers intact. Each pair 0x7A, 0x01 reads as the unit 0x017A,
    // which is what the last kept character must be.
    for (size_t i = 40; i < 2600; i += 2) {
        bytes[i] = 'z';
        bytes[i + 1] = '\x01';
    }
    CGuardedBytes unterminated(bytes);
    ASSERT_TRUE(info.Read(unterminated.Bytes(), unterminated.Size()));
    EXPECT_EQ(253, info.m_strText.GetLength());
    EXPECT_EQ(1025, info.m_strName.GetLength());
    EXPECT_EQ(wchar_t(0x017A), info.m_strName[1024]);
}

TEST(DroppedFileNamesTest, ReadsTheListWithinTheBlock)
{
    const std::string longName(5000, 'n');
    // The odd offset puts the wide names at an unaligned address, so they can't be read as if
    // aligned. A name without a terminator still counts, ending with the block, while an offset
    // inside the header yields no names at all.
    const struct {
        const char* name;
        std::string block;
        std::vector<std::string> names;
    } rows[] = {
        {"wide names", DropFilesBlock(WideFileList({L"C:\\a.jpg", L"D:\\b c\\d.png"})), {"C:\\a.jpg", "D:\\b c\\d.png"}},
        {"ANSI names", DropFilesBlock(std::string("C:\\x.bmp\0E:\\y\0\0", 16), false), {"C:\\x.bmp", "E:\\y"}},
        {"empty entry ends the list and is not a name",
         DropFilesBlock(WideBytes(std::wstring(L"C:\\a\0\0C:\\hidden\0\0", 18))), {"C:\\a"}},
        {"no names", DropFilesBlock(WideBytes(std::wstring(L"\0", 1))), {}},
        {"odd list offset", DropFilesBlock(WideFileList({L"C:\\odd"}), true, sizeof(DROPFILES) + 1), {"C:\\odd"}},
        {"last name cut by the block's end", DropFilesBlock(WideBytes(L"C:\\cut")), {"C:\\cut"}},
        {"list offset past the block", DropFilesHeader(4000, true) + WideFileList({L"C:\\a"}), {}},
        {"list offset inside the header", DropFilesBlock(WideFileList({L"C:\\a"}), true, 4), {}},
        {"header cut short", std::string(10, '\x14'), {}},
        {"long name cut to the limit", DropFilesBlock(std::string(longName) + std::string(2, '\0'), false),
         {std::string(kMaxDroppedNameChars, 'n')}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CGuardedBytes bytes(row.block);
        CStringArray names;
        ReadDroppedFileNames(bytes.Bytes(), bytes.Size(), names);
        std::vector<std::string> got;
        for (INT_PTR i = 0; i < names.GetSize(); ++i)
            got.push_back(Narrow(names[i]));
        EXPECT_EQ(row.names, got);
    }
}

TEST(DroppedTextTest, TextsEndAtTheirTerminatorOrTheBlocksEnd)
{
    // The same byte 0xE9 is expected as U+00E9 under 1252 and U+0439 under 1251, which proves that
    // the code page passed in is the one used.
    const struct {
        const char* name;
        std::string block;
        CLIPFORMAT format;
        UINT codePage;
        CString text;
    } rows[] = {
        {"Unicode", WideBytes(std::wstring(L"hello\0junk", 10)), CF_UNICODETEXT, 0, L"hello"},
        {"Unicode without terminator", WideBytes(L"no end"), CF_UNICODETEXT, 0, L"no end"},
        {"Unicode with an odd last byte", WideBytes(L"ab") + "c", CF_UNICODETEXT, 0, L"ab"},
        {"ANSI in 1252", std::string("caf\xE9\0", 5), CF_TEXT, 1252, L"caf\x00E9"},
        {"ANSI in 1251", std::string("caf\xE9\0", 5), CF_TEXT, 1251, L"caf\x0439"},
        {"ANSI without terminator", std::string("plain"), CF_TEXT, 1252, L"plain"},
        {"OEM text is not read", std::string("oem\0", 4), CF_OEMTEXT, 437, L""},
        {"empty block", std::string(), CF_UNICODETEXT, 0, L""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // For the empty block the pointer is the start of the inaccessible page itself, so reading
        // even one byte would fault.
        CGuardedBytes bytes(row.block);
        EXPECT_EQ(row.text, DroppedText(bytes.Bytes(), bytes.Size(), row.format, row.codePage));
    }
}

}  // namespace
