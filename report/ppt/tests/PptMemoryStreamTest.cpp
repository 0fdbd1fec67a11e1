/*
 * Checks how the memory stream grows, fails, seeks, reads and orders bytes, on small streams built
 * with a capacity and a growth step. Written bytes may wait in a buffer, so where growth or
 * failure is due only when that is written out, a test calls Contents() or Flush() first. Streams
 * that must not grow come in two forms, a step of 0 and NoGrowthStream, and the two report
 * different errors.
 */
#include "report/ppt/PptMemoryStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The odd factor 13 gives 256 consecutive bytes distinct values before the sequence repeats, so a
// lost or shifted byte shows in a comparison.
Bytes Pattern(size_t n, uint8_t seed = 1)
{
    Bytes bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 13);
    return bytes;
}

// Tests call this without Flush() and still expect the latest writes, so Size() or Data() has to
// bring buffered bytes into the block.
Bytes Contents(PptMemoryStream& stream)
{
    const size_t size = stream.Size();
    const uint8_t* data = stream.Data();
    return Bytes(data, data + size);
}

// A block that cannot grow past its first allocation.
class NoGrowthStream : public PptMemoryStream {
public:
    using PptMemoryStream::PptMemoryStream;
    bool ResizeBlock(int64_t change) override
    {
        return change > 0 ? false : PptMemoryStream::ResizeBlock(change);
    }
};

TEST(PptMemoryStream, GrowsByTheBlockOrByTheShortfallPlusTheBlock)
{
    struct Case {
        std::vector<size_t> writes;
        size_t capacity;
    };
    // Capacity 512, step 64, as every memory stream of the writer.
    const Case cases[] = {
        {{100}, 512},
        {{512}, 512},
        {{540}, 1024},        // 28 short: below the step, grows by 512
        {{600}, 1112},        // 88 short: grows by 88 + 512
        {{500, 40}, 1024},    // the buffered 40 bytes fall 28 short when written out
        {{600, 600}, 2312},   // 88 short of 1112: grows by 88 + 1112
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33}, 1024},
    };
    // The writes of 1 to 33 bytes add up to 561, at most 49 short of the block, so one growth by
    // 512 is enough.
    for (const Case& c : cases) {
        PptMemoryStream stream(512, 64);
        Bytes expected;
        for (size_t n : c.writes) {
            const Bytes part = Pattern(n, static_cast<uint8_t>(expected.size()));
            EXPECT_EQ(stream.Write(part.data(), part.size()), n);
            expected.insert(expected.end(), part.begin(), part.end());
        }
        // Contents() must run before the capacity check: for {500, 40} the block grows only when
        // the buffered 40 bytes are written out.
        EXPECT_EQ(Contents(stream), expected) << "first write " << c.writes[0];
        EXPECT_EQ(stream.Capacity(), c.capacity) << "first write " << c.writes[0];
        EXPECT_EQ(stream.Error(), kCGStreamNoError);
    }
}

TEST(PptMemoryStream, SmallStepsBecomeSixteen)
{
    PptMemoryStream stream(8, 4);
    const Bytes data = Pattern(10);
    stream.Write(data.data(), data.size());
    stream.Flush();
    // The block is 2 bytes short of 10; the step of 4 counts as 16, so it grows from 8 to 8 + 16.
    EXPECT_EQ(stream.Capacity(), 24u);
    EXPECT_EQ(Contents(stream), data);
}

TEST(PptMemoryStream, FixedBlockKeepsWhatFitsAndStopsWriting)
{
    PptMemoryStream stream(512, 0);
    const Bytes data = Pattern(600);
    // A step of 0 forbids growth. The return value is 0 although the first 512 bytes are stored,
    // so it cannot be taken as the count kept.
    EXPECT_EQ(stream.Write(data.data(), data.size()), 0u);
    EXPECT_EQ(stream.Error(), kCGStreamOutOfMemory);
    EXPECT_EQ(stream.Capacity(), 512u);
    EXPECT_EQ(Contents(stream), Bytes(data.begin(), data.begin() + 512));
    // Further writes are ignored until the error is cleared.
    EXPECT_EQ(stream.Write("x", 1), 0u);
    stream.ClearError();
    stream.Seek(0);
    EXPECT_EQ(stream.Write("x", 1), 1u);
    EXPECT_EQ(Contents(stream)[0], 'x');
}

TEST(PptMemoryStream, FailedGrowthSetsWriteFailedAndWritesNothing)
{
    NoGrowthStream stream(512, 64);
    const Bytes first = Pattern(100);
    stream.Write(first.data(), first.size());
    const Bytes big = Pattern(600);
    // This would need 700 bytes in all. Unlike with the fixed block above, nothing of the failed
    // write is kept.
    EXPECT_EQ(stream.Write(big.data(), big.size()), 0u);
    EXPECT_EQ(stream.Error(), kCGStreamWriteFailed);
    EXPECT_EQ(Contents(stream), first);
    EXPECT_EQ(stream.Write("y", 1), 0u);
}

TEST(PptMemoryStream, WriteOutOfBufferedBytesReportsAFailedGrowth)
{
    NoGrowthStream stream(16, 64);
    const Bytes data = Pattern(20);
    // Both fit in the write buffer; the failure shows when it is written out.
    EXPECT_EQ(stream.Write(data.data(), 10), 10u);
    EXPECT_EQ(stream.Write(data.data() + 10, 10), 10u);
    // 20 bytes go to a block of 16, and the refused growth drops both writes, though each returned
    // 10.
    stream.Flush();
    EXPECT_EQ(stream.Error(), kCGStreamWriteFailed);
    EXPECT_EQ(stream.Size(), 0u);
}

TEST(PptMemoryStream, SeekInsideTheBufferPatchesBytes)
{
    PptMemoryStream stream(512, 64);
    stream.WriteU32(0).WriteU32(0x44332211);
    EXPECT_EQ(stream.Seek(0), 0u);
    stream.WriteU32(8);
    // The largest offset stands for the end of the data, here 8, rather than for a far target to
    // grow to.
    EXPECT_EQ(stream.Seek(static_cast<uint64_t>(-1)), 8u);
    stream.WriteU8(0x55);
    EXPECT_EQ(Contents(stream), (Bytes{8, 0, 0, 0, 0x11, 0x22, 0x33, 0x44, 0x55}));
    EXPECT_EQ(stream.Tell(), 9u);
}

TEST(PptMemoryStream, SeekBeyondTheEnd)
{
    struct Case {
        const char* name;
        size_t capacity, step, written;
        uint64_t target;
        uint64_t landed;
        size_t endOfData, newCapacity;
    };
    const Case cases[] = {
        {"inside the capacity extends the data", 512, 64, 10, 100, 100, 100, 512},
        {"at the capacity", 512, 64, 10, 512, 512, 512, 512},
        {"beyond the capacity grows the block", 512, 64, 10, 600, 600, 600, 512 + 64 + 600 - 512 + 1},
        {"a fixed block clamps to the data", 512, 0, 10, 600, 10, 10, 512},
    };
    for (const Case& c : cases) {
        PptMemoryStream stream(c.capacity, c.step);
        const Bytes data = Pattern(c.written);
        stream.Write(data.data(), data.size());
        // The third row ends with a block of 665: 512 plus the step of 64, the 88 missing bytes
        // and one more. A fixed block goes back to the end of its 10 bytes, not to its capacity.
        EXPECT_EQ(stream.Seek(c.target), c.landed) << c.name;
        EXPECT_EQ(stream.Size(), c.endOfData) << c.name;
        EXPECT_EQ(stream.Capacity(), c.newCapacity) << c.name;
        Bytes expected = data;
        // The gap skipped by the seek must read as zeros.
        expected.resize(c.endOfData, 0);
        EXPECT_EQ(Contents(stream), expected) << c.name;
    }
}

TEST(PptMemoryStream, ShrinkingKeepsEveryByteThatFits)
{
    PptMemoryStream stream(512, 64);
    const Bytes data = Pattern(100);
    stream.Write(data.data(), data.size());
    stream.Flush();
    // The argument is a change, not a new size: -462 leaves 50.
    ASSERT_TRUE(stream.ResizeBlock(50 - 512));
    EXPECT_EQ(stream.Capacity(), 50u);
    EXPECT_EQ(Contents(stream), Bytes(data.begin(), data.begin() + 50));
    // The position beyond the new size went back to the start.
    EXPECT_EQ(stream.Tell(), 0u);
    uint8_t first = 0;
    EXPECT_EQ(stream.Read(&first, 1), 1u);
    EXPECT_EQ(first, data[0]);

    ASSERT_TRUE(stream.ResizeBlock(-50));
    EXPECT_EQ(stream.Capacity(), 0u);
    EXPECT_EQ(stream.Size(), 0u);
    EXPECT_FALSE(stream.ResizeBlock(-1));
}

TEST(PptMemoryStream, ReadStopsAtTheEndOfData)
{
    PptMemoryStream stream(512, 64);
    stream.Write("abcdef", 6);
    stream.Seek(2);
    char place[10] = {};
    EXPECT_EQ(stream.Read(place, 3), 3u);
    EXPECT_STREQ(place, "cde");
    EXPECT_EQ(stream.Error(), kCGStreamNoError);
    std::memset(place, 0, sizeof place);
    // One byte is left after "cde". A short read returns what there is and sets the end-of-data
    // error, which a read that is fully met leaves unset.
    EXPECT_EQ(stream.Read(place, 10), 1u);
    EXPECT_STREQ(place, "f");
    EXPECT_EQ(stream.Error(), kCGStreamEndOfData);
}

TEST(PptMemoryStream, NumbersAreLittleEndianUnlessTheBigEndianBitIsSet)
{
    PptMemoryStream stream(512, 64);
    EXPECT_EQ(stream.GetKind(), 3);
    stream.WriteU16(0x0102).WriteU32(0x03040506);
    stream.SetBigEndian(true);
    EXPECT_TRUE(stream.Mode() & kCGStreamBigEndian);
    // The setting affects only numbers written from here on; the first six bytes stay
    // little-endian.
    stream.WriteU16(0x0102).WriteU32(0x03040506);
    EXPECT_EQ(Contents(stream), (Bytes{2, 1, 6, 5, 4, 3, 1, 2, 3, 4, 5, 6}));
}

} // namespace
