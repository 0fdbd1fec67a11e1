/*
 * Exercises a buffered stream, over files and over memory, through its free functions: mode
 * parsing, opening, reading, writing, seeking, the byte limit and handing over the memory block.
 * Streams are held by StreamPtr, and what reached a file is checked with the standard library once
 * the stream is closed. Written bytes wait in the stream's buffer, so several tests look at the
 * moment they come out: on close, flush or detach.
 */
#include "base/io/BufStream.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Closing through the deleter also writes out what is still buffered, so a scope end or reset()
// must come before a file is checked.
struct StreamCloser {
    void operator()(BufStream* s) const { BufStreamClose(s); }
};
using StreamPtr = std::unique_ptr<BufStream, StreamCloser>;

// Binary mode, so that the CR LF pairs of a text stream are seen as they stand in the file.
std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteWholeFile(const std::string& path, const std::string& data)
{
    std::ofstream out(path, std::ios::binary);
    out << data;
}

// Values run 3, 10, 17 and so on modulo 256. As 7 is odd, they repeat only after 256 bytes, so
// data shifted by a few bytes compares unequal.
std::vector<unsigned char> Pattern(int n)
{
    std::vector<unsigned char> bytes(n);
    for (int i = 0; i < n; ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + 3);
    return bytes;
}

} // namespace

TEST(BufStreamMode, LettersMapToBits)
{
    struct Case { const char* mode; uint32_t bits; };
    // The letters add their bits by OR, in whatever order they come: r is 1, a is 4, b is 8, w is
    // 0x12 and + is 3. Unknown letters add nothing, so "xyz" gives 0 and not an error.
    const Case cases[] = {
        {"rb", 1 | 8},
        {"wb", 0x12 | 8},
        {"b+", 3 | 8},
        {"brw", 1 | 8 | 0x12},
        {"a", 4},
        {"r", 1},
        {"xyz", 0},
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseStreamMode(c.mode), c.bits) << c.mode;
}

TEST(BufStreamFile, OpeningMissingFileForReadingFails)
{
    TempFolder dir;
    EXPECT_EQ(BufStreamOpenFile(dir.FileA("missing.bin").c_str(), "rb"), nullptr);
    EXPECT_EQ(BufStreamOpenFileW(dir.File(L"missing.bin").c_str(), "rb"), nullptr);
}

TEST(BufStreamFile, OpeningInMissingFolderForWritingFails)
{
    TempFolder dir;
    EXPECT_EQ(BufStreamOpenFile(dir.FileA("no-such-folder\\out.bin").c_str(), "wb"), nullptr);
}

TEST(BufStreamFile, WriteThenReadBackAcrossBufferBoundaries)
{
    TempFolder dir;
    const std::string path = dir.FileA("data.bin");
    const auto data = Pattern(3 * kBufStreamBufferSize + 123);
    {
        StreamPtr out(BufStreamOpenFile(path.c_str(), "wb"));
        ASSERT_TRUE(out);
        EXPECT_EQ(out->size, kBufStreamBufferSize);
        EXPECT_EQ(out->limit, -1);
        // The short first write leaves the second one starting 100 bytes into the buffer, so its
        // chunks do not line up with buffer ends.
        EXPECT_EQ(BufStreamWrite(out.get(), data.data(), 100), 100);
        EXPECT_EQ(BufStreamWrite(out.get(), data.data() + 100, static_cast<int>(data.size()) - 100),
                  static_cast<int>(data.size()) - 100);
        EXPECT_EQ(out->count, static_cast<int32_t>(data.size()));
    }
    EXPECT_EQ(ReadWholeFile(path), std::string(data.begin(), data.end()));

    StreamPtr in(BufStreamOpenFile(path.c_str(), "rb"));
    ASSERT_TRUE(in);
    std::vector<unsigned char> back(data.size());
    EXPECT_EQ(BufStreamRead(in.get(), back.data(), static_cast<int>(back.size())), static_cast<int>(back.size()));
    EXPECT_EQ(back, data);
    // Reading exactly to the last byte does not set the end flag; asking for more does, as the
    // next test shows.
    EXPECT_EQ(in->status, 0u);
}

TEST(BufStreamFile, ShortReadSetsEndUntilSeek)
{
    TempFolder dir;
    const std::string path = dir.FileA("short.bin");
    WriteWholeFile(path, "abcdef");
    StreamPtr in(BufStreamOpenFile(path.c_str(), "rb"));
    ASSERT_TRUE(in);
    char buffer[16] = {};
    EXPECT_EQ(BufStreamRead(in.get(), buffer, 10), 6);
    EXPECT_STREQ(buffer, "abcdef");
    EXPECT_TRUE(in->status & kStatusEnd);
    EXPECT_EQ(BufStreamRead(in.get(), buffer, 1), 0);
    // The seek clears the end flag; without that the next read would give 0 again, as the one
    // above did.
    EXPECT_EQ(BufStreamSeek(in.get(), 2, 0), 2);
    EXPECT_EQ(in->status, 0u);
    EXPECT_EQ(BufStreamRead(in.get(), buffer, 2), 2);
    EXPECT_EQ(std::string(buffer, 2), "cd");
}

TEST(BufStreamFile, TellAndSeekFromCurrentWhileReading)
{
    TempFolder dir;
    const std::string path = dir.FileA("seek.bin");
    WriteWholeFile(path, "0123456789");
    StreamPtr in(BufStreamOpenFile(path.c_str(), "rb"));
    ASSERT_TRUE(in);
    char c = 0;
    BufStreamRead(in.get(), &c, 1);
    // Tell gives the reader's place, not how far the file has been read into the buffer. Seek
    // origins are 0 for the start, 1 for the current place and 2 for the end, so 3 from place 1 is
    // 4.
    EXPECT_EQ(BufStreamTell(in.get()), 1);
    EXPECT_EQ(BufStreamSeek(in.get(), 3, 1), 4);
    BufStreamRead(in.get(), &c, 1);
    EXPECT_EQ(c, '4');
    EXPECT_EQ(BufStreamGetLength(in.get()), 10);
    EXPECT_EQ(BufStreamTell(in.get()), 5);
    BufStreamRead(in.get(), &c, 1);
    EXPECT_EQ(c, '5');
}

TEST(BufStreamFile, TellAndLengthCountBytesStillBuffered)
{
    TempFolder dir;
    const std::string path = dir.FileA("tell.bin");
    StreamPtr out(BufStreamOpenFile(path.c_str(), "wb"));
    ASSERT_TRUE(out);
    BufStreamWrite(out.get(), "hello", 5);
    EXPECT_EQ(BufStreamTell(out.get()), 5);
    EXPECT_EQ(BufStreamGetLength(out.get()), 5);
    EXPECT_EQ(BufStreamTell(out.get()), 5);
    BufStreamWrite(out.get(), "!", 1);
    EXPECT_EQ(BufStreamGetLength(out.get()), 6);
    EXPECT_EQ(BufStreamSeek(out.get(), 0, 2), 6);
    out.reset();
    EXPECT_EQ(ReadWholeFile(path), "hello!");
}

TEST(BufStreamFile, PatchAfterSeekInReadWriteMode)
{
    TempFolder dir;
    const std::string path = dir.FileA("patch.bin");
    WriteWholeFile(path, "AAAABBBB");
    StreamPtr io(BufStreamOpenFile(path.c_str(), "b+"));
    ASSERT_TRUE(io);
    char buffer[4];
    EXPECT_EQ(BufStreamRead(io.get(), buffer, 4), 4);
    // A seek separates reading from writing in both directions. The patch touches bytes 0 and 1
    // alone, and the read at 6 gets the old content.
    EXPECT_EQ(BufStreamSeek(io.get(), 0, 0), 0);
    EXPECT_EQ(BufStreamWrite(io.get(), "xy", 2), 2);
    EXPECT_EQ(BufStreamSeek(io.get(), 6, 0), 6);
    EXPECT_EQ(BufStreamRead(io.get(), buffer, 2), 2);
    EXPECT_EQ(std::string(buffer, 2), "BB");
    io.reset();
    EXPECT_EQ(ReadWholeFile(path), "xyAABBBB");
}

TEST(BufStreamFile, TextModeTranslatesLineEnds)
{
    TempFolder dir;
    const std::string path = dir.FileA("text.txt");
    {
        StreamPtr out(BufStreamOpenFile(path.c_str(), "w"));
        ASSERT_TRUE(out);
        BufStreamWrite(out.get(), "a\nb", 3);
    }
    EXPECT_EQ(ReadWholeFile(path), "a\r\nb");
    StreamPtr in(BufStreamOpenFile(path.c_str(), "r"));
    char buffer[8] = {};
    // The count is of translated characters: 4 bytes on disk come back as 3.
    EXPECT_EQ(BufStreamRead(in.get(), buffer, 8), 3);
    EXPECT_STREQ(buffer, "a\nb");
}

TEST(BufStreamFile, ReadOnlyStreamRefusesWrites)
{
    TempFolder dir;
    const std::string path = dir.FileA("ro.bin");
    WriteWholeFile(path, "abc");
    StreamPtr in(BufStreamOpenFile(path.c_str(), "rb"));
    EXPECT_EQ(BufStreamWrite(in.get(), "x", 1), 0);
    EXPECT_EQ(BufStreamFlush(in.get()), -1);
    in.reset();
    EXPECT_EQ(ReadWholeFile(path), "abc");
}

TEST(BufStreamFile, WideNameOutsideAnsiCodePage)
{
    TempFolder dir;
    const std::wstring path = dir.File(L"\u65e5\u672c\u0436.bin");
    {
        StreamPtr out(BufStreamOpenFileW(path.c_str(), "wb"));
        ASSERT_TRUE(out);
        EXPECT_EQ(BufStreamWrite(out.get(), "ok", 2), 2);
    }
    StreamPtr in(BufStreamOpenFileW(path.c_str(), "rb"));
    ASSERT_TRUE(in);
    EXPECT_EQ(BufStreamGetLength(in.get()), 2);
}

TEST(BufStreamLimit, WritePastLimitStopsAndFlags)
{
    StreamPtr s(BufStreamOpenMemory(nullptr, 0));
    s->limit = 4;
    // A partial write: the limit of 4 lets the first 4 of 6 bytes through and raises the flag,
    // after which nothing more is taken.
    EXPECT_EQ(BufStreamWrite(s.get(), "abcdef", 6), 4);
    EXPECT_TRUE(s->status & kStatusLimit);
    EXPECT_EQ(BufStreamWrite(s.get(), "g", 1), 0);
}

TEST(BufStreamLimit, ReadPastLimitStopsAndFlags)
{
    char data[] = "abcdef";
    StreamPtr s(BufStreamOpenMemory(data, 6));
    s->limit = 2;
    char out[6];
    EXPECT_EQ(BufStreamRead(s.get(), out, 6), 2);
    EXPECT_TRUE(s->status & kStatusLimit);
    // The limit flag stays until close, even across a seek.
    BufStreamSeek(s.get(), 0, 0);
    EXPECT_EQ(BufStreamRead(s.get(), out, 1), 0);
}

TEST(BufStreamMemory, GrowsFromDefaultBlock)
{
    StreamPtr s(BufStreamOpenMemory(nullptr, 0));
    ASSERT_TRUE(s);
    // 11 is 3 | 8, the bits of "b+": a memory stream both reads and writes, without line end
    // translation.
    EXPECT_EQ(s->mode, 11u);
    const auto data = Pattern(1025);
    EXPECT_EQ(BufStreamWrite(s.get(), data.data(), 1025), 1025);
    EXPECT_EQ(BufStreamGetLength(s.get()), 1025);
    // The test releases the detached block with free, so the stream must allocate it with the
    // malloc family.
    void* block = BufStreamDetachMemory(s.get());
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(memcmp(block, data.data(), 1025), 0);
    s.reset();  // the stream no longer frees the block
    free(block);
}

TEST(BufStreamMemory, DetachFlushesPendingWrites)
{
    StreamPtr s(BufStreamOpenMemory(nullptr, 0));
    BufStreamWrite(s.get(), "xyz", 3);
    void* block = BufStreamDetachMemory(s.get());
    EXPECT_EQ(memcmp(block, "xyz", 3), 0);
    s.reset();
    free(block);
}

TEST(BufStreamMemory, SeekPastEndThenWriteFillsGapWithZeros)
{
    StreamPtr s(BufStreamOpenMemory(nullptr, 0));
    BufStreamWrite(s.get(), "ab", 2);
    // 10 past the end at 2 is 12, so 'c' lands at 12, the length becomes 13 and bytes 2 to 11 read
    // as zero.
    EXPECT_EQ(BufStreamSeek(s.get(), 10, 2), 12);
    BufStreamWrite(s.get(), "c", 1);
    EXPECT_EQ(BufStreamGetLength(s.get()), 13);
    BufStreamSeek(s.get(), 0, 0);
    unsigned char out[13];
    ASSERT_EQ(BufStreamRead(s.get(), out, 13), 13);
    const unsigned char expected[13] = {'a', 'b', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'c'};
    EXPECT_EQ(memcmp(out, expected, 13), 0);
}

TEST(BufStreamMemory, CallerBlockReadsExactlyItsSize)
{
    unsigned char block[16];
    for (int i = 0; i < 16; ++i)
        block[i] = static_cast<unsigned char>(i);
    StreamPtr s(BufStreamOpenMemory(block, 16));
    unsigned char out[32];
    // A caller's block counts as full from the start: all 16 bytes are content, so the length is
    // 16 with nothing written.
    EXPECT_EQ(BufStreamRead(s.get(), out, 32), 16);
    EXPECT_EQ(memcmp(out, block, 16), 0);
    EXPECT_EQ(BufStreamGetLength(s.get()), 16);
    EXPECT_EQ(BufStreamSeek(s.get(), 0, 2), 16);
}

TEST(BufStreamMemory, WritePastFixedBlockFailsAtFlush)
{
    unsigned char block[16] = {};
    StreamPtr s(BufStreamOpenMemory(block, 16));
    const auto data = Pattern(17);
    EXPECT_EQ(BufStreamWrite(s.get(), data.data(), 17), 17);  // still in the buffer
    // The 17th byte has no room and a block given by the caller does not grow, so the flush fails;
    // the first 16 bytes are in place all the same.
    EXPECT_EQ(BufStreamFlush(s.get()), -1);
    EXPECT_TRUE(s->status & kStatusError);
    EXPECT_EQ(memcmp(block, data.data(), 16), 0);
    // Once the error flag is set nothing moves in either direction.
    EXPECT_EQ(BufStreamWrite(s.get(), "x", 1), 0);
    unsigned char c;
    EXPECT_EQ(BufStreamRead(s.get(), &c, 1), 0);
}

TEST(BufStreamMemory, SeekRejectsNegativeAndUnknownOrigin)
{
    StreamPtr s(BufStreamOpenMemory(nullptr, 0));
    BufStreamWrite(s.get(), "abc", 3);
    EXPECT_EQ(BufStreamSeek(s.get(), -1, 0), -1);
    // The end is at 3, so -4 from there would be -1. Failed seeks leave the stream usable, as the
    // last two calls show.
    EXPECT_EQ(BufStreamSeek(s.get(), -4, 2), -1);
    EXPECT_EQ(BufStreamSeek(s.get(), 0, 7), -1);
    EXPECT_EQ(BufStreamSeek(s.get(), 0, 2), 3);
    EXPECT_EQ(BufStreamSeek(s.get(), -1, 1), 2);
}

TEST(BufStreamMemory, HandleIsTheBlock)
{
    unsigned char block[4] = {};
    StreamPtr s(BufStreamOpenMemory(block, 4));
    EXPECT_EQ(BufStreamGetHandle(s.get()), block);
}

TEST(BufStreamMemory, ManyWritesGrowLogarithmically)
{
    StreamPtr s(BufStreamOpenMemory(nullptr, 0));
    const auto data = Pattern(1 << 20);
    for (int i = 0; i < 16; ++i)
        ASSERT_EQ(BufStreamWrite(s.get(), data.data(), static_cast<int>(data.size())), static_cast<int>(data.size()));
    EXPECT_EQ(BufStreamGetLength(s.get()), 16 << 20);
    // 5 bytes into the last of the sixteen 1 MiB copies, so the byte must equal data[5], which is
    // 5 * 7 + 3 = 38.
    BufStreamSeek(s.get(), (15 << 20) + 5, 0);
    unsigned char c;
    BufStreamRead(s.get(), &c, 1);
    EXPECT_EQ(c, data[5]);
}
