/*
 * Drives EscherEx::InsertAtCurrentPos and, where the insertion succeeds, compares the whole stream
 * with a record sequence put together by hand. A test writes records, seeks back to an earlier
 * offset, asks for a gap there and fills it with exactly as many bytes as it asked for. The writer
 * and the EscherEx work on one stream position, so where the writer stands decides where the gap
 * opens and where the next record goes. Stored positions and the failure of a stream are checked
 * as well.
 */
#include "report/ppt/EscherEx.h"

#include "StreamTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Expected bytes, built independently of the writer.
struct Golden {
    Bytes bytes;
    // The first word holds the version in its low 4 bits and the instance above them, so 0x000F is
    // a container of instance 0. The length leaves out the 8 header bytes.
    Golden& Header(uint16_t versionInstance, uint16_t type, uint32_t length)
    {
        U16(versionInstance).U16(type);
        return U32(length);
    }
    Golden& U16(uint16_t v)
    {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
        return *this;
    }
    Golden& U32(uint32_t v)
    {
        // Low word first: 0x12345678 becomes 78 56 34 12.
        U16(static_cast<uint16_t>(v));
        return U16(static_cast<uint16_t>(v >> 16));
    }
    Golden& Fill(size_t n, uint8_t value)
    {
        bytes.insert(bytes.end(), n, value);
        return *this;
    }
};

// Document { Inner { A, A2 }, B }, then C; the point is just after A.
struct Tree {
    uint32_t point = 0, a2 = 0, b = 0, c = 0;
};

Tree WriteTree(PptStreamWriter& writer, EscherEx& escher)
{
    Tree tree;
    escher.OpenContainer(1000);
    escher.OpenContainer(1010);
    escher.AddAtom(4, 1001);
    writer.WriteU32(0xA0A0A0A0);
    tree.point = static_cast<uint32_t>(writer.Tell());
    // A2's header begins exactly at the point, offset 28: two container headers of 8 bytes, then A
    // with 8 + 4.
    tree.a2 = tree.point;
    escher.AddAtom(2, 1002);
    writer.WriteU16(0xA2A2);
    escher.CloseContainer();
    tree.b = static_cast<uint32_t>(writer.Tell());
    escher.AddAtom(0, 1003);
    escher.CloseContainer();
    tree.c = static_cast<uint32_t>(writer.Tell());
    escher.AddAtom(4, 1004);
    writer.WriteU32(0xC0C0C0C0);
    // Key 1 lies before the point, key 2 right on it, keys 3 and 4 behind it.
    escher.PutPosition(1, 0);
    escher.PutPosition(2, tree.a2);
    escher.PutPosition(3, tree.b);
    escher.PutPosition(4, tree.c);
    return tree;
}

TEST(EscherInsertion, RaisesEnclosingLengthsAndMovesWhatFollows)
{
    struct Case {
        const char* name;
        // With true, a record that ends at the point keeps its length; with false the gap counts
        // as part of it, so A goes from 4 to 20. The containers around the point grow either way.
        bool expand;
        uint32_t atomALength;  // A ends exactly at the point
    };
    const Case cases[] = {
        {"records ending at the point stay", true, 4},
        {"records ending at the point grow", false, 4 + 16},
    };
    for (const Case& c : cases) {
        MemoryStream stream;
        PptStreamWriter writer(stream.get());
        EscherEx escher(writer, 1);
        const Tree tree = WriteTree(writer, escher);

        writer.Seek(tree.point);
        // 16 is the size of the record added next, 8 for its header and 8 of data.
        ASSERT_TRUE(escher.InsertAtCurrentPos(16, c.expand)) << c.name;
        EXPECT_EQ(writer.Tell(), tree.point) << c.name;
        escher.AddAtom(8, 1005);
        writer.WriteU32(0xEEEEEEEE).WriteU32(0xEEEEEEEE);

        Golden expected;
        // Container 1000 held 38 bytes and 1010 held 22; both grow by 16, to 54 and 38. C lies
        // outside them and keeps its 4.
        expected.Header(0x000F, 1000, 8 + 12 + 10 + 16 + 8)
            .Header(0x000F, 1010, 12 + 10 + 16)
            .Header(0, 1001, c.atomALength).U32(0xA0A0A0A0)
            .Header(0, 1005, 8).U32(0xEEEEEEEE).U32(0xEEEEEEEE)
            .Header(0, 1002, 2).U16(0xA2A2)
            .Header(0, 1003, 0)
            .Header(0, 1004, 4).U32(0xC0C0C0C0);
        EXPECT_EQ(StreamBytes(stream.get()), expected.bytes) << c.name;
        EXPECT_EQ(escher.GetPosition(1), 0u) << c.name;
        EXPECT_EQ(escher.GetPosition(2), tree.a2 + 16) << c.name;
        EXPECT_EQ(escher.GetPosition(3), tree.b + 16) << c.name;
        EXPECT_EQ(escher.GetPosition(4), tree.c + 16) << c.name;
        EXPECT_TRUE(escher.Ok());
    }
}

TEST(EscherInsertion, OpenContainersAfterThePointMoveWithTheirContent)
{
    MemoryStream stream;
    PptStreamWriter writer(stream.get());
    writer.WriteU32(0x12345678);  // records start where the writer stood
    EscherEx escher(writer, 1);
    escher.OpenContainer(2000);
    escher.AddAtom(4, 2001);
    writer.WriteU32(1);
    const int64_t point = writer.Tell();
    // Still open when the gap goes in, this container starts right at the point. Its remembered
    // start has to move by 8, or closing it would write its length into the new record.
    escher.OpenContainer(2002);
    escher.AddAtom(0, 2003);

    writer.Seek(point);
    ASSERT_TRUE(escher.InsertAtCurrentPos(8, true));
    escher.AddAtom(0, 2004);
    // The writer stands at 32, where 2002 now begins. Both containers are closed from the end of
    // the stream, which gives them 8 and 36 bytes.
    writer.Seek(-1);
    escher.CloseContainer();
    escher.CloseContainer();

    Golden expected;
    expected.U32(0x12345678)
        .Header(0x000F, 2000, 12 + 8 + 16)
        .Header(0, 2001, 4).U32(1)
        .Header(0, 2004, 0)
        .Header(0x000F, 2002, 8)
        .Header(0, 2003, 0);
    EXPECT_EQ(StreamBytes(stream.get()), expected.bytes);
    EXPECT_TRUE(escher.Ok());
}

TEST(EscherInsertion, MovesLongTailsInBlocks)
{
    MemoryStream stream;
    PptStreamWriter writer(stream.get());
    EscherEx escher(writer, 1);
    Bytes tail(300000);
    // i * 31 alone repeats after 256 bytes, so a misplaced block could look right. Adding i / 7
    // stretches the repeat to 1792 bytes, which no power of two is a multiple of.
    for (size_t i = 0; i < tail.size(); ++i)
        tail[i] = static_cast<uint8_t>(i * 31 + i / 7);
    escher.OpenContainer(1000);
    escher.AddAtom(static_cast<uint32_t>(tail.size()), 1001);
    writer.WriteBytes(tail.data(), static_cast<uint32_t>(tail.size()));
    escher.CloseContainer();

    // Offset 8 lies between the container's header and atom 1001, so the whole atom moves.
    writer.Seek(8);
    ASSERT_TRUE(escher.InsertAtCurrentPos(24, true));
    writer.WriteBytes(Bytes(24, 0x77).data(), 24);

    Golden expected;
    expected.Header(0x000F, 1000, 8 + static_cast<uint32_t>(tail.size()) + 24).Fill(24, 0x77);
    expected.Header(0, 1001, static_cast<uint32_t>(tail.size()));
    expected.bytes.insert(expected.bytes.end(), tail.begin(), tail.end());
    EXPECT_TRUE(StreamBytes(stream.get()) == expected.bytes);
}

TEST(EscherInsertion, AFailingStreamFailsTheInsertion)
{
    auto* stream = new FailingStream(40, STG_E_MEDIUMFULL);
    {
        PptStreamWriter writer(stream);
        EscherEx escher(writer, 1);
        escher.OpenContainer(1000);
        escher.AddAtom(8, 1001);
        // The records come to 8 + 8 + 8 = 24 bytes, which leaves the writer without a failure
        // until the insertion.
        writer.WriteU32(1).WriteU32(2);
        escher.CloseContainer();
        ASSERT_TRUE(writer.Ok());
        writer.Seek(8);
        // The budget runs out while the tail moves up.
        EXPECT_FALSE(escher.InsertAtCurrentPos(16, true));
        EXPECT_EQ(writer.FirstFailure(), STG_E_MEDIUMFULL);
    }
    // The block has ended the writer's life by now, so it never outlives the stream it writes to.
    stream->Release();
}

} // namespace
