/*
 * Runs PptStreamWriter against COM streams and checks the bytes, positions and failure codes that
 * result. The normal cases write to a MemoryStream and read it back with StreamBytes, which leaves
 * the writer's position alone. The fault cases use a FailingStream that runs out of space or
 * refuses to seek. Calls can be chained, so a chain may go on after a failure: FirstFailure keeps
 * the earliest error until ClearFailure, while Result tells how the latest call went.
 */
#include "report/ppt/PptStreamWriter.h"

#include "report/ppt/PptRecordHeader.h"
#include "StreamTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

TEST(PptStreamWriter, WritesValuesLowestByteFirst)
{
    // Each case gets its own stream and writer, so the expected bytes start at offset 0 and no
    // failure carries over.
    struct Case {
        const char* name;
        std::function<void(PptStreamWriter&)> write;
        Bytes expected;
    };
    // In a record header the first 16 bits hold the second argument in the low 4 bits and the
    // third in the high 12. For the atom, 202 << 4 | 2 = 0x0CA2, stored as A2 0C; then come the
    // type in 2 bytes and the length in 4.
    const Case cases[] = {
        {"u8", [](PptStreamWriter& w) { w.WriteU8(0xAB); }, {0xAB}},
        {"u16", [](PptStreamWriter& w) { w.WriteU16(0x1234); }, {0x34, 0x12}},
        {"u32", [](PptStreamWriter& w) { w.WriteU32(0x11223344); }, {0x44, 0x33, 0x22, 0x11}},
        {"u32 high bit", [](PptStreamWriter& w) { w.WriteU32(0x80000001); }, {0x01, 0x00, 0x00, 0x80}},
        {"bytes", [](PptStreamWriter& w) { w.WriteBytes("ab\0c", 4); }, {'a', 'b', 0, 'c'}},
        {"chained", [](PptStreamWriter& w) { w.WriteU8(1).WriteU16(2).WriteU32(3); }, {1, 2, 0, 3, 0, 0, 0}},
        {"container header",
         [](PptStreamWriter& w) { WriteRecordHeader(w, 0xF, 0, 1000, 0x1234); },
         {0x0F, 0x00, 0xE8, 0x03, 0x34, 0x12, 0x00, 0x00}},
        {"atom header with instance",
         [](PptStreamWriter& w) { WriteRecordHeader(w, 2, 202, 0xF00A, 8); },
         {0xA2, 0x0C, 0x0A, 0xF0, 0x08, 0x00, 0x00, 0x00}},
        {"instance uses the high 12 bits",
         [](PptStreamWriter& w) { WriteRecordHeader(w, 0, 0xFFF, 4086, 36); },
         {0xF0, 0xFF, 0xF6, 0x0F, 0x24, 0x00, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        MemoryStream stream;
        PptStreamWriter writer(stream.get());
        c.write(writer);
        EXPECT_TRUE(writer.Ok()) << c.name;
        EXPECT_EQ(StreamBytes(stream.get()), c.expected) << c.name;
    }
}

TEST(PptStreamWriter, ReadsBackWhatItWrote)
{
    MemoryStream stream;
    PptStreamWriter writer(stream.get());
    writer.WriteU16(0xBEEF).WriteU32(0xCAFEF00D).WriteBytes("xyz", 3);
    uint16_t small = 0;
    uint32_t large = 0;
    char text[3] = {};
    // Reads and writes share one position, which stands at 9 after the writes, so the reads must
    // first go back to 0.
    writer.Seek(0).ReadU16(small).ReadU32(large).ReadBytes(text, 3);
    EXPECT_TRUE(writer.Ok());
    EXPECT_EQ(small, 0xBEEF);
    EXPECT_EQ(large, 0xCAFEF00Du);
    EXPECT_EQ(std::string(text, 3), "xyz");
}

TEST(PptStreamWriter, ReadingPastTheEndIsAFailure)
{
    MemoryStream stream;
    PptStreamWriter writer(stream.get());
    writer.WriteU16(7);
    uint32_t value = 0;
    // Only 2 of the 4 bytes asked for exist, and the short read has to surface as an error instead
    // of a half-filled value.
    writer.Seek(0).ReadU32(value);
    EXPECT_FALSE(writer.Ok());
    EXPECT_EQ(writer.FirstFailure(), STG_E_READFAULT);
}

TEST(PptStreamWriter, SeekTellAndPositionStack)
{
    MemoryStream stream;
    PptStreamWriter writer(stream.get());
    writer.WriteBytes("0123456789", 10);
    EXPECT_EQ(writer.Seek(3).Tell(), 3);
    EXPECT_EQ(writer.SeekRelative(4).Tell(), 7);
    EXPECT_EQ(writer.SeekRelative(-5).Tell(), 2);
    // Offset -1 from the start means the end.
    EXPECT_EQ(writer.Seek(-1).Tell(), 10);

    // The positions come back in reverse order: 1 and then 5 are pushed, so 5 is popped first. The
    // seek to 9 is never pushed and is lost.
    writer.Seek(1).PushPosition();
    writer.Seek(5).PushPosition();
    writer.Seek(9);
    EXPECT_EQ(writer.PopPosition().Tell(), 5);
    EXPECT_EQ(writer.PopPosition().Tell(), 1);
    EXPECT_TRUE(writer.Ok());
    // Popping an empty stack is a caller's fault and is reported.
    writer.PopPosition();
    EXPECT_FALSE(writer.Ok());
    EXPECT_EQ(writer.FirstFailure(), E_UNEXPECTED);
}

TEST(PptStreamWriter, SeeksDoNotChangeTheSize)
{
    MemoryStream stream;
    PptStreamWriter writer(stream.get());
    writer.WriteBytes("abcdef", 6).Seek(2).Seek(-1);
    EXPECT_EQ(StreamBytes(stream.get()).size(), 6u);
}

TEST(PptStreamWriter, BackPatchesARecordLength)
{
    MemoryStream stream;
    PptStreamWriter writer(stream.get());
    writer.WriteU8(0xEE);  // records need not start at 0
    const int64_t start = writer.Tell();
    WriteRecordHeader(writer, 0xF, 0, 1010, 0);
    writer.WriteU32(0x01020304).WriteU16(0x0506);
    const int64_t end = writer.Tell();
    // With start = 1 and end = 15 the first move is 1 + 4 - 15 = -10, to offset 5, where the
    // length field lies 4 bytes into the header. The length is 15 - 1 - 8 = 6, as the 8 header
    // bytes don't count. Writing it leaves the position at 9, and 6 more return to 15.
    writer.SeekRelative(start + 4 - end).WriteU32(static_cast<uint32_t>(end - start - 8)).SeekRelative(end - start - 8);
    EXPECT_EQ(writer.Tell(), end);
    writer.WriteU8(0xFF);
    const Bytes expected = {0xEE, 0x0F, 0x00, 0xF2, 0x03, 0x06, 0x00, 0x00, 0x00,
                            0x04, 0x03, 0x02, 0x01, 0x06, 0x05, 0xFF};
    EXPECT_EQ(StreamBytes(stream.get()), expected);
    EXPECT_TRUE(writer.Ok());
}

TEST(PptStreamWriter, KeepsTheFirstFailureAndGoesOn)
{
    auto* stream = new FailingStream(5, STG_E_MEDIUMFULL);
    {
        PptStreamWriter writer(stream);
        writer.WriteU32(1);
        EXPECT_TRUE(writer.Ok());
        // The first value used 4 of the 5 bytes, so only the lowest byte of this one is stored
        // before the stream reports that it is full. The U8 after it adds nothing.
        writer.WriteU32(2).WriteU8(3);
        EXPECT_FALSE(writer.Ok());
        EXPECT_EQ(writer.FirstFailure(), STG_E_MEDIUMFULL);
        EXPECT_EQ(writer.Result(), STG_E_MEDIUMFULL);
        // A later call that works does not hide the failure.
        EXPECT_EQ(writer.Seek(0).Tell(), 0);
        EXPECT_EQ(writer.Result(), S_OK);
        EXPECT_FALSE(writer.Ok());
        EXPECT_EQ(stream->Bytes(), (Bytes{1, 0, 0, 0, 2}));
    }
    // The writer is gone by the end of the block, before the test drops its own reference, so it
    // can't be left holding a deleted stream.
    stream->Release();
}

TEST(PptStreamWriter, AShortWriteReportedAsSuccessIsAFailure)
{
    auto* stream = new FailingStream(3, S_OK);
    {
        PptStreamWriter writer(stream);
        // The stream takes 3 of the 4 bytes and still returns S_OK, so only comparing the written
        // count with the requested one reveals the loss.
        writer.WriteU32(0xFFFFFFFF);
        EXPECT_FALSE(writer.Ok());
        EXPECT_EQ(writer.FirstFailure(), STG_E_WRITEFAULT);
    }
    stream->Release();
}

TEST(PptStreamWriter, FailedSeeksAreReportedAndTellGivesMinusOne)
{
    auto* stream = new FailingStream(100, STG_E_MEDIUMFULL);
    {
        PptStreamWriter writer(stream);
        writer.WriteU32(9);
        stream->failSeeks = true;
        EXPECT_EQ(writer.Tell(), -1);
        EXPECT_FALSE(writer.Ok());
        // Cleared between the steps, because a kept first failure would hide whether the next call
        // reports one of its own.
        writer.ClearFailure();
        writer.Seek(2);
        EXPECT_EQ(writer.FirstFailure(), STG_E_INVALIDFUNCTION);
        writer.ClearFailure();
        // Saving a position means asking the stream for it, so a push fails too while seeks do.
        writer.PushPosition();
        EXPECT_FALSE(writer.Ok());
    }
    stream->Release();
}

TEST(PptStreamWriter, WithoutAStreamEveryCallFails)
{
    PptStreamWriter writer;
    writer.WriteU8(1);
    EXPECT_FALSE(writer.Ok());
    EXPECT_EQ(writer.FirstFailure(), E_POINTER);
    EXPECT_EQ(writer.Tell(), -1);
}

} // namespace
