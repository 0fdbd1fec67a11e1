/*
 * Pins down the byte layout that CQVBlockArchive stores and the way it loads that layout back,
 * whole or damaged. Expected blobs are built by hand from the small helpers below, so storing is
 * checked against fixed bytes and loading can be given chosen damage. Storing tests run a lambda
 * through Store; loading tests open a byte vector and walk it with BeginBlock, reads and EndBlock
 * in stored order. File tests do the same on disk and close the archive before the file is read
 * from outside.
 */
#include "base/io/BlockArchive.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Appends the low byte first. The cast to unsigned makes the shift plain for negative values too:
// -1 gives FF FF FF FF, the mark for an absent link.
void PutInt(Bytes& out, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(static_cast<uint32_t>(value) >> (8 * i)));
}

// A container header of 13 bytes: tag, end, first child, next sibling. The last three are offsets
// from the start of the blob, not of the block. End lies just past the block's content, and -1
// stands for no child or no sibling.
Bytes Container(uint8_t tag, int32_t end, int32_t child, int32_t sibling)
{
    Bytes out{tag};
    PutInt(out, end);
    PutInt(out, child);
    PutInt(out, sibling);
    return out;
}

// A leaf header is just the tag, with its top bit set, and the end: 5 bytes, with no links to
// children or siblings.
Bytes Leaf(uint8_t tag, int32_t end)
{
    Bytes out{tag};
    PutInt(out, end);
    return out;
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

Bytes IntBytes(int32_t value)
{
    Bytes out;
    PutInt(out, value);
    return out;
}

// Runs a storing pass over a memory archive and returns its bytes.
template <typename WriteFn>
Bytes Store(WriteFn write)
{
    CQVBlockArchive archive;
    archive.ConstructOnMemory(nullptr, 0, CQVBlockArchive::kStoring);
    EXPECT_TRUE(archive.IsOpen());
    EXPECT_FALSE(archive.IsLoading());
    write(archive);
    int length = 0;
    // TakeBuffer passes the block to the caller, so it is copied into a vector and then released
    // with free.
    void* block = archive.TakeBuffer(length);
    Bytes bytes(static_cast<unsigned char*>(block), static_cast<unsigned char*>(block) + length);
    free(block);
    return bytes;
}

} // namespace

TEST(BlockArchiveStore, OneContainerHoldingAnInt)
{
    Bytes bytes = Store([](CQVBlockArchive& a) {
        a.BeginBlock(5);
        a.WriteInt(7);
        a.EndBlock();
    });
    // End is 17 (0x11): 13 header bytes plus the 4 of the int. Both links are FF bytes, as the
    // block has neither child nor sibling.
    const Bytes expected = {0x05, 0x11, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x07, 0, 0, 0};
    EXPECT_EQ(bytes, expected);
}

TEST(BlockArchiveStore, SiblingsAndChildrenAreLinked)
{
    Bytes bytes = Store([](CQVBlockArchive& a) {
        a.BeginBlock(1);
        a.BeginBlock(2);
        a.EndBlock();
        a.EndBlock();
        a.BeginBlock(1);
        a.BeginBlock(2);
        a.EndBlock();
        a.EndBlock();
    });
    // The headers stand at 0, 13, 26 and 39. The first block 1 ends at 26, where its sibling
    // starts; the second has no successor and keeps -1. Each block 2 shares its parent's end.
    const Bytes expected = Join({Container(1, 26, 13, 26), Container(2, 26, -1, -1),
                                 Container(1, 52, 39, -1), Container(2, 52, -1, -1)});
    EXPECT_EQ(bytes, expected);
}

// A's child link is 17, not 13, because its own int comes before the first child; D and E are
// reached through sibling links.
TEST(BlockArchiveStore, ThreeSiblingsWithValuesAndGrandchildren)
{
    Bytes bytes = Store([](CQVBlockArchive& a) {
        a.BeginBlock(1);
        a.WriteInt(10);
        a.BeginBlock(2);
        a.BeginBlock(3);
        a.EndBlock();
        a.EndBlock();
        a.BeginBlock(2);
        a.EndBlock();
        a.BeginBlock(2);
        a.WriteInt(11);
        a.EndBlock();
        a.EndBlock();
    });
    // 0: A(1) value, 17: B(2), 30: C(3) in B, 43: D(2), 56: E(2) value, 73 end.
    const Bytes expected = Join({Container(1, 73, 17, -1), IntBytes(10), Container(2, 43, 30, 43),
                                 Container(3, 43, -1, -1), Container(2, 56, -1, 56),
                                 Container(2, 73, -1, -1), IntBytes(11)});
    EXPECT_EQ(bytes, expected);
}

// B's sibling link is 35, not 26: it passes over the leaf and names C, the next container,
// although C lies inside that leaf.
TEST(BlockArchiveStore, LeavesTakeNoPartInLinks)
{
    Bytes bytes = Store([](CQVBlockArchive& a) {
        a.BeginBlock(1);
        a.BeginBlock(2);
        a.EndBlock();
        a.BeginBlock(0x81);
        a.WriteInt(9);
        a.BeginBlock(3);  // a container in a leaf links to the enclosing container's children
        a.EndBlock();
        a.EndBlock();
        a.EndBlock();
    });
    // 0: A(1), 13: B(2), 26: leaf, 31: value, 35: C(3), 48 end.
    const Bytes expected = Join({Container(1, 48, 13, -1), Container(2, 26, -1, 35), Leaf(0x81, 48),
                                 IntBytes(9), Container(3, 48, -1, -1)});
    EXPECT_EQ(bytes, expected);
}

TEST(BlockArchiveStore, StringsAndTexts)
{
    Bytes bytes = Store([](CQVBlockArchive& a) {
        a.WriteString(L"");
        a.WriteString(L"hi");
        a.WriteText(L"hi");
        a.WriteByte(0xAB);
        a.WriteDouble(1.25);
    });
    // The WriteString prefix counts bytes and the WriteText prefix counts characters, so the same
    // two letters give 4 and 2. An empty string is a zero prefix alone. The double 1.25 is
    // 0x3FF4000000000000, stored low byte first.
    const Bytes expected = {0, 0, 0, 0, 4, 0, 0, 0, 'h', 0, 'i', 0, 2, 0, 0, 0, 'h', 0, 'i', 0, 0xAB,
                            0, 0, 0, 0, 0, 0, 0xF4, 0x3F};
    EXPECT_EQ(bytes, expected);
}

TEST(BlockArchiveLoad, ReadsBackWhatWasStored)
{
    Bytes bytes = Store([](CQVBlockArchive& a) {
        a.BeginBlock(1);
        a.WriteString(L"title \u00E9");
        a.BeginBlock(0x90);
        a.WriteText(L"note");
        a.WriteDouble(-0.5);
        a.EndBlock();
        a.WriteByte(200);
        a.EndBlock();
    });
    CQVBlockArchive a;
    a.ConstructOnMemory(bytes.data(), static_cast<int>(bytes.size()), CQVBlockArchive::kLoading);
    ASSERT_TRUE(a.IsLoading());
    ASSERT_TRUE(a.BeginBlock(1));
    EXPECT_EQ(a.ReadString(), L"title \u00E9");
    ASSERT_TRUE(a.BeginBlock(0x90));
    EXPECT_EQ(a.ReadText(), L"note");
    EXPECT_EQ(a.ReadDouble(), -0.5);
    a.EndBlock();
    EXPECT_EQ(a.ReadByte(), 200);
    a.EndBlock();
    // With no block open, the end of the data is an answer of -1; inside a block ReadByte raises
    // instead.
    EXPECT_EQ(a.ReadByte(), -1);
}

TEST(BlockArchiveLoad, TagMismatchAnswersFalseAndStaysPut)
{
    Bytes bytes = Join({Container(5, 17, -1, -1), IntBytes(7)});
    CQVBlockArchive a;
    a.ConstructOnMemory(bytes.data(), static_cast<int>(bytes.size()), CQVBlockArchive::kLoading);
    // A refused tag leaves the position on the header, so a reader can try one tag after another.
    // 0x85 differs from the stored 5 only in the leaf bit.
    EXPECT_FALSE(a.BeginBlock(2));
    EXPECT_FALSE(a.BeginBlock(0x85));
    ASSERT_TRUE(a.BeginBlock(5));
    EXPECT_EQ(a.ReadInt(), 7);
}

TEST(BlockArchiveLoad, ReadPastInnermostBlockRaisesReadError)
{
    // The inner block ends at 29, with 3 bytes of content from 26 on. The data itself would hold
    // the 4 bytes ReadInt wants, so it is the block's end that must stop it.
    Bytes bytes = Join({Container(1, 33, 13, -1), Container(2, 29, -1, -1), Bytes{1, 2, 3}, IntBytes(4)});
    CQVBlockArchive a;
    a.ConstructOnMemory(bytes.data(), static_cast<int>(bytes.size()), CQVBlockArchive::kLoading);
    ASSERT_TRUE(a.BeginBlock(1));
    ASSERT_TRUE(a.BeginBlock(2));
    EXPECT_EQ(a.BytesLeft(), 3);
    try {
        a.ReadInt();
        FAIL() << "read past the block's end";
    } catch (const CQVArchiveException& e) {
        EXPECT_EQ(e.Cause(), 0);
    }
    // EndBlock moves to the inner block's stored end, 29, even after a failed read, which lets the
    // outer reader carry on.
    a.EndBlock();
    EXPECT_EQ(a.ReadInt(), 4);  // the outer block still reads its last value
    EXPECT_THROW(a.ReadByte(), CQVArchiveException);
}

TEST(BlockArchiveLoad, PartialReaderContinuesAtNextBlock)
{
    Bytes bytes = Store([](CQVBlockArchive& a) {
        a.BeginBlock(1);
        a.WriteInt(1);
        a.WriteInt(2);
        a.BeginBlock(0x82);
        a.WriteInt(3);
        a.EndBlock();
        a.EndBlock();
        a.BeginBlock(4);
        a.WriteInt(44);
        a.EndBlock();
    });
    CQVBlockArchive a;
    a.ConstructOnMemory(bytes.data(), static_cast<int>(bytes.size()), CQVBlockArchive::kLoading);
    ASSERT_TRUE(a.BeginBlock(1));
    EXPECT_EQ(a.ReadInt(), 1);
    // Leaves the int 2 at 17 and the leaf at 21 unread. EndBlock goes by the stored end, 30, where
    // block 4 starts, so a reader can skip content it does not know.
    a.EndBlock();
    ASSERT_TRUE(a.BeginBlock(4));
    EXPECT_EQ(a.ReadInt(), 44);
    a.EndBlock();
}

TEST(BlockArchiveLoad, DamagedHeadersAndLengthsRaiseReadError)
{
    using Reader = void (*)(CQVBlockArchive&);
    const Reader enterOuter = [](CQVBlockArchive& a) { a.BeginBlock(1); };
    const Reader enterChild = [](CQVBlockArchive& a) { if (a.BeginBlock(1)) a.BeginBlock(2); };
    const Reader enterLeaf = [](CQVBlockArchive& a) { if (a.BeginBlock(1)) a.BeginBlock(0x81); };
    const Reader readString = [](CQVBlockArchive& a) { if (a.BeginBlock(1)) a.ReadString(); };
    const Reader readText = [](CQVBlockArchive& a) { if (a.BeginBlock(1)) a.ReadText(); };
    struct Case { const char* name; Bytes bytes; Reader read; };
    // A child end of 27 lies within the 30 bytes of data but beyond its parent's 26. The string of
    // 6 bytes would fit the data too, yet its block has 4 left after the prefix. A count of
    // 0x40000000 characters of 2 bytes makes 0x80000000 bytes, more than an int32_t holds.
    const Case cases[] = {
        {"end inside own header", Container(1, 12, -1, -1), enterOuter},
        {"negative end", Join({Container(1, -1, -1, -1), IntBytes(0)}), enterOuter},
        {"end past the data", Join({Container(1, 18, -1, -1), IntBytes(0)}), enterOuter},
        {"huge end", Join({Container(1, 0x7FFFFFFF, -1, -1), IntBytes(0)}), enterOuter},
        {"child ends outside parent", Join({Container(1, 26, 13, -1), Container(2, 27, -1, -1), IntBytes(0)}), enterChild},
        {"leaf ends outside parent", Join({Container(1, 18, -1, -1), Leaf(0x81, 19), IntBytes(0)}), enterLeaf},
        {"child header cut by parent end", Join({Container(1, 16, 13, -1), Bytes{2, 26, 0}}), enterChild},
        {"negative string length", Join({Container(1, 21, -1, -1), IntBytes(-2), IntBytes(0)}), readString},
        {"huge string length", Join({Container(1, 21, -1, -1), IntBytes(0x7FFFFFFE), IntBytes(0)}), readString},
        {"string longer than block", Join({Container(1, 21, -1, -1), IntBytes(6), IntBytes(0), IntBytes(0)}), readString},
        {"negative text count", Join({Container(1, 21, -1, -1), IntBytes(-1), IntBytes(0)}), readText},
        {"huge text count", Join({Container(1, 21, -1, -1), IntBytes(0x40000000), IntBytes(0)}), readText},
    };
    for (const Case& c : cases) {
        Bytes bytes = c.bytes;
        CQVBlockArchive a;
        a.ConstructOnMemory(bytes.data(), static_cast<int>(bytes.size()), CQVBlockArchive::kLoading);
        ASSERT_TRUE(a.IsOpen()) << c.name;
        EXPECT_THROW(c.read(a), CQVArchiveException) << c.name;
    }
}

TEST(BlockArchiveLoad, CountsMustFitTheBlock)
{
    Bytes bytes = Join({Container(1, 29, -1, -1), IntBytes(2), IntBytes(10), IntBytes(20), IntBytes(3)});
    CQVBlockArchive a;
    a.ConstructOnMemory(bytes.data(), static_cast<int>(bytes.size()), CQVBlockArchive::kLoading);
    ASSERT_TRUE(a.BeginBlock(1));
    // The count is checked against the bytes left in the block: 2 items of 4 bytes need 8 of the
    // remaining 12.
    EXPECT_EQ(a.ReadCount(4), 2);
    EXPECT_EQ(a.ReadInt(), 10);
    EXPECT_EQ(a.ReadInt(), 20);
    EXPECT_THROW(a.ReadCount(4), CQVArchiveException);  // 3 items of 4 bytes in 0 bytes

    Bytes negative = Join({Container(1, 17, -1, -1), IntBytes(-1)});
    CQVBlockArchive b;
    b.ConstructOnMemory(negative.data(), static_cast<int>(negative.size()), CQVBlockArchive::kLoading);
    ASSERT_TRUE(b.BeginBlock(1));
    // -1 needs a check of its own: multiplied by the item size it is less than the bytes left, so
    // a plain size comparison would let it through.
    EXPECT_THROW(b.ReadCount(1), CQVArchiveException);
}

TEST(BlockArchiveLoad, ShortReadAtTopLevelIsAReadError)
{
    Bytes bytes = {1, 2};
    CQVBlockArchive a;
    a.ConstructOnMemory(bytes.data(), static_cast<int>(bytes.size()), CQVBlockArchive::kLoading);
    EXPECT_THROW(a.ReadInt(), CQVArchiveException);
    CQVBlockArchive b;
    b.ConstructOnMemory(bytes.data(), static_cast<int>(bytes.size()), CQVBlockArchive::kLoading);
    // The tag 1 matches, but one byte is left for the 12 that should follow it, so this raises
    // instead of answering false.
    EXPECT_THROW(b.BeginBlock(1), CQVArchiveException);
    EXPECT_EQ(b.ReadByte(), -1);
}

TEST(BlockArchiveLoad, LoadingNeverWritesTheBlob)
{
    Bytes bytes = Join({Container(5, 17, -1, -1), IntBytes(7)});
    const Bytes original = bytes;
    {
        CQVBlockArchive a;
        a.ConstructOnMemory(bytes.data(), static_cast<int>(bytes.size()), CQVBlockArchive::kLoading);
        ASSERT_TRUE(a.BeginBlock(5));
        a.WriteInt(99);
        a.EndBlock();
        int length = 0;
        void* block = nullptr;
        EXPECT_FALSE(a.DetachBuffer(block, length));
        EXPECT_EQ(a.TakeBuffer(length), nullptr);
    }
    EXPECT_EQ(bytes, original);
}

TEST(BlockArchiveFile, StoresAndLoadsAFile)
{
    TempFolder dir;
    const std::wstring path = dir.File(L"doc-\u03A9.bin");
    {
        CQVBlockArchive a;
        a.ConstructOnFile(path.c_str(), CQVBlockArchive::kStoring);
        ASSERT_TRUE(a.IsOpen());
        EXPECT_EQ(a.FileName(), path);
        a.BeginBlock(5);
        a.WriteInt(7);
        a.EndBlock();
        void* block = nullptr;
        int length = 0;
        EXPECT_FALSE(a.DetachBuffer(block, length));
        EXPECT_EQ(a.TakeBuffer(length), nullptr);
    }
    std::ifstream in(path.c_str(), std::ios::binary);
    const std::string stored(std::istreambuf_iterator<char>(in), {});
    in.close();
    // The explicit length of 17 keeps the zero bytes; without it the string would stop at the
    // first of them.
    EXPECT_EQ(stored, std::string("\x05\x11\0\0\0\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x07\0\0\0", 17));

    CQVBlockArchive a;
    a.ConstructOnFile(path.c_str(), CQVBlockArchive::kLoading);
    ASSERT_TRUE(a.IsOpen());
    ASSERT_TRUE(a.BeginBlock(5));
    EXPECT_EQ(a.ReadInt(), 7);
    a.EndBlock();
}

TEST(BlockArchiveFile, TruncatedFileRaisesReadError)
{
    TempFolder dir;
    const std::wstring path = dir.File(L"short.bin");
    {
        std::ofstream out(path.c_str(), std::ios::binary);
        // The last 2 bytes of the int are missing: the header gives an end of 17 for 15 bytes of
        // data, so BeginBlock raises before the value is read.
        out << std::string("\x05\x11\0\0\0\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x07\0", 15);
    }
    CQVBlockArchive a;
    a.ConstructOnFile(path.c_str(), CQVBlockArchive::kLoading);
    ASSERT_TRUE(a.IsOpen());
    EXPECT_THROW(a.BeginBlock(5), CQVArchiveException);
}

TEST(BlockArchiveFile, CloseReportsWhetherEveryWriteReachedTheFile)
{
    TempFolder dir;
    CQVBlockArchive written;
    written.ConstructOnFile(dir.File(L"ok.bin").c_str(), CQVBlockArchive::kStoring);
    ASSERT_TRUE(written.IsOpen());
    written.BeginBlock(5);
    written.WriteInt(7);
    written.EndBlock();
    EXPECT_TRUE(written.Close());
    EXPECT_TRUE(written.Close()) << "closing a closed archive is harmless";

    // A device with no room: small data fails only in the final flush, large
    // data already while writing.
    for (int bytes : {16, 3 * 8192}) {
        CQVBlockArchive full;
        full.ConstructOnFile(L"Z:\\dev\\full", CQVBlockArchive::kStoring);
        ASSERT_TRUE(full.IsOpen());
        full.BeginBlock(5);
        std::vector<char> data(static_cast<size_t>(bytes), 'x');
        full.Write(data.data(), bytes);
        full.EndBlock();
        EXPECT_FALSE(full.Close()) << bytes << " bytes";
    }

    CQVBlockArchive loading;
    loading.ConstructOnFile(dir.File(L"ok.bin").c_str(), CQVBlockArchive::kLoading);
    ASSERT_TRUE(loading.IsOpen());
    EXPECT_TRUE(loading.Close());
}

TEST(BlockArchiveFile, MissingFileLeavesArchiveClosed)
{
    TempFolder dir;
    CQVBlockArchive a;
    a.ConstructOnFile(dir.File(L"missing.bin").c_str(), CQVBlockArchive::kLoading);
    EXPECT_FALSE(a.IsOpen());
    // A closed archive answers false here instead of raising, just as for a wrong tag, so callers
    // need IsOpen to tell the two apart.
    EXPECT_FALSE(a.BeginBlock(1));
    CQVBlockArchive b;
    b.ConstructOnFile(dir.File(L"no-folder\\x.bin").c_str(), CQVBlockArchive::kStoring);
    EXPECT_FALSE(b.IsOpen());
}

TEST(BlockArchiveMemory, DetachBufferGivesBlockStillOwned)
{
    CQVBlockArchive a;
    a.ConstructOnMemory(nullptr, 0, CQVBlockArchive::kStoring);
    void* block = nullptr;
    int length = -1;
    EXPECT_FALSE(a.DetachBuffer(block, length));  // nothing written yet
    a.BeginBlock(5);
    a.WriteInt(7);
    a.EndBlock();
    // The archive keeps this block, so the test does not free it, unlike Store with TakeBuffer.
    // Byte 1 is the low byte of the end, already filled in by EndBlock, and byte 13 starts the
    // int.
    ASSERT_TRUE(a.DetachBuffer(block, length));
    ASSERT_EQ(length, 17);
    EXPECT_EQ(static_cast<unsigned char*>(block)[1], 17);
    EXPECT_EQ(static_cast<unsigned char*>(block)[13], 7);
    a.Close();
    EXPECT_FALSE(a.DetachBuffer(block, length));
}
