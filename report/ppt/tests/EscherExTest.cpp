/*
 * Checks the exact bytes that EscherEx, PptEscherEx and EscherSolverContainer put on a stream,
 * along with the ids, depths and failures they report. The tests stack a PptStreamWriter on a test
 * stream and an escher object on the writer, then write through both, so atom contents and
 * containers share one stream position. Expected values are spelled out as bytes or read back with
 * U32At.
 */
#include "report/ppt/EscherEx.h"
#include "report/ppt/EscherSolverContainer.h"
#include "report/ppt/PptEscherEx.h"

#include "StreamTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Makes no range check: at + 3 has to lie inside bytes.
uint32_t U32At(const Bytes& bytes, size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

// One drawing as the presentation writes it: the patriarch group holding a
// picture frame, then the background shape outside the group.
void WriteSmallDrawing(EscherEx& escher)
{
    // The order sets the shape ids that the tests expect: the group takes 1024, the picture frame
    // 1025 and the background 1026.
    escher.OpenContainer(kEscherDrawingContainer);
    escher.EnterGroup();
    escher.AddShape(75, 0x0A00);
    escher.LeaveGroup();
    escher.AddShape(1, 0x0C00);
    escher.CloseContainer();
}

TEST(EscherEx, AtomHeadersPackVersionAndInstance)
{
    struct Case {
        uint32_t length;
        uint16_t type, version, instance;
        Bytes expected;
    };
    // The first word is the version's low 4 bits plus the instance shifted left by 4, low byte
    // first. Version 3 with instance 6 gives 0x0063; version 0x13 with instance 2 keeps only the 3
    // and gives 0x0023.
    const Case cases[] = {
        {8, 0xF008, 0, 1, {0x10, 0x00, 0x08, 0xF0, 0x08, 0x00, 0x00, 0x00}},
        {16, 0xF009, 1, 0, {0x01, 0x00, 0x09, 0xF0, 0x10, 0x00, 0x00, 0x00}},
        {36, 0xF00B, 3, 6, {0x63, 0x00, 0x0B, 0xF0, 0x24, 0x00, 0x00, 0x00}},
        {0x01020304, 4000, 0, 0, {0x00, 0x00, 0xA0, 0x0F, 0x04, 0x03, 0x02, 0x01}},
        // Only the low 4 bits of the version are kept.
        {0, 1002, 0x13, 2, {0x23, 0x00, 0xEA, 0x03, 0x00, 0x00, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        // A new stream for each case, so the comparison sees one header alone.
        MemoryStream stream;
        PptStreamWriter writer(stream.get());
        EscherEx escher(writer, 1);
        escher.AddAtom(c.length, c.type, c.version, c.instance);
        EXPECT_EQ(StreamBytes(stream.get()), c.expected) << std::hex << c.type;
    }
}

TEST(EscherEx, ClosingContainersPatchTheirContentLengths)
{
    MemoryStream stream;
    PptStreamWriter writer(stream.get());
    EscherEx escher(writer, 1);
    escher.OpenContainer(kEscherShapeContainer);
    escher.AddAtom(4, 0xF010);
    // AddAtom writes only the header; the 4 bytes it announces are written by the caller through
    // the shared writer.
    writer.WriteU32(0xAABBCCDD);
    escher.OpenContainer(0xF00D, 3);
    escher.AddAtom(0, 3999);
    EXPECT_EQ(escher.ContainerDepth(), 2);
    EXPECT_TRUE(escher.CloseContainer());
    EXPECT_TRUE(escher.CloseContainer());
    EXPECT_EQ(escher.ContainerDepth(), 0);
    // A length leaves out the container's own header. The inner one holds an empty atom, 8 bytes;
    // the outer one holds 12 bytes of atom and content plus the inner container's 16, which makes
    // 28.
    const Bytes expected = {
        0x0F, 0x00, 0x04, 0xF0, 0x1C, 0x00, 0x00, 0x00,  // 12 + 16
        0x00, 0x00, 0x10, 0xF0, 0x04, 0x00, 0x00, 0x00, 0xDD, 0xCC, 0xBB, 0xAA,
        0x3F, 0x00, 0x0D, 0xF0, 0x08, 0x00, 0x00, 0x00,  // instance 3
        0x00, 0x00, 0x9F, 0x0F, 0x00, 0x00, 0x00, 0x00,
    };
    EXPECT_EQ(StreamBytes(stream.get()), expected);
    // Writing goes on at the end.
    EXPECT_EQ(writer.Tell(), static_cast<int64_t>(expected.size()));
    EXPECT_TRUE(escher.Ok());
}

TEST(EscherEx, DrawingRecordsAndShapeIds)
{
    MemoryStream stream;
    PptStreamWriter writer(stream.get());
    PptEscherEx escher(writer, 1);
    WriteSmallDrawing(escher);
    // The lengths nest: 40 is the group atom (24) and the patriarch (16), 64 adds the shape
    // container's header and the picture frame, and 104 is the drawing atom (16), the group
    // container (72) and the background (16). A shape's type is its record instance, so 75 gives
    // 0x04B2.
    const Bytes expected = {
        0x0F, 0x00, 0x02, 0xF0, 0x68, 0x00, 0x00, 0x00,              // drawing container, 104
        0x10, 0x00, 0x08, 0xF0, 0x08, 0x00, 0x00, 0x00,              // drawing atom, drawing 1
        0x02, 0x00, 0x00, 0x00, 0x02, 0x04, 0x00, 0x00,              // 2 shapes counted, last id 1026
        0x0F, 0x00, 0x03, 0xF0, 0x40, 0x00, 0x00, 0x00,              // group container, 64
        0x0F, 0x00, 0x04, 0xF0, 0x28, 0x00, 0x00, 0x00,              // shape container, 40
        0x01, 0x00, 0x09, 0xF0, 0x10, 0x00, 0x00, 0x00,              // group atom
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0x02, 0x00, 0x0A, 0xF0, 0x08, 0x00, 0x00, 0x00,              // patriarch shape
        0x00, 0x04, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00,              // id 1024, group | patriarch
        0xB2, 0x04, 0x0A, 0xF0, 0x08, 0x00, 0x00, 0x00,              // picture frame (type 75)
        0x01, 0x04, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x00,
        0x12, 0x00, 0x0A, 0xF0, 0x08, 0x00, 0x00, 0x00,              // background (type 1)
        0x02, 0x04, 0x00, 0x00, 0x00, 0x0C, 0x00, 0x00,
    };
    EXPECT_EQ(StreamBytes(stream.get()), expected);
    EXPECT_EQ(escher.DrawingId(), 1u);
    // Three ids are used but two shapes counted: the background takes id 1026 without adding to
    // the total.
    EXPECT_EQ(escher.TotalShapes(), 2u);
    EXPECT_EQ(escher.GroupDepth(), 0);
    // The group atom's keys go with the group.
    EXPECT_FALSE(escher.HasKey(kEscherGroupAtomKey));
    // The drawing atom's content starts at 16, after the container's header and its own.
    EXPECT_EQ(escher.GetPosition(kEscherDrawingAtomKey + 1), 16u);
    EXPECT_TRUE(escher.Ok());
}

TEST(EscherEx, WritesTheDrawingGroupFromTheClusters)
{
    MemoryStream stream;
    PptStreamWriter writer(stream.get());
    PptEscherEx escher(writer, 1);
    WriteSmallDrawing(escher);
    // The drawing comes first on the stream, so the comparison has to start here.
    const int64_t start = writer.Tell();
    // The size includes the outermost header: 8 + 108.
    EXPECT_EQ(escher.DrawingGroupSize(), 116u);
    EXPECT_TRUE(escher.WriteDrawingGroup());
    const Bytes all = StreamBytes(stream.get());
    const Bytes group(all.begin() + start, all.end());
    // The 100 bytes are three records with their headers: 32 for the atom, 44 for the properties
    // and 24 for the colours. The atom's 24 bytes are 16 fixed ones and 8 for its single cluster.
    const Bytes expected = {
        0x0F, 0x00, 0x0B, 0x04, 0x6C, 0x00, 0x00, 0x00,              // PPDrawingGroup, 108
        0x0F, 0x00, 0x00, 0xF0, 0x64, 0x00, 0x00, 0x00,              // drawing group container, 100
        0x00, 0x00, 0x06, 0xF0, 0x18, 0x00, 0x00, 0x00,              // drawing group atom, 24
        0x03, 0x04, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,              // next id 1027, 1 cluster + 1
        0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,              // 2 shapes, 1 drawing
        0x01, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00,              // drawing 1 used 3 ids
        0x63, 0x00, 0x0B, 0xF0, 0x24, 0x00, 0x00, 0x00,              // default properties
        0x81, 0x01, 0x00, 0xB8, 0xFF, 0x00, 0x83, 0x01, 0x00, 0x00, 0x00, 0x00,
        0xBF, 0x01, 0x10, 0x00, 0x10, 0x00, 0xC0, 0x01, 0x01, 0x00, 0x00, 0x08,
        0xFF, 0x01, 0x08, 0x00, 0x08, 0x00, 0x01, 0x02, 0x02, 0x00, 0x00, 0x08,
        0x40, 0x00, 0x1E, 0xF1, 0x10, 0x00, 0x00, 0x00,              // split-menu colours
        0x04, 0x00, 0x00, 0x08, 0x01, 0x00, 0x00, 0x08, 0x02, 0x00, 0x00, 0x08, 0xF7, 0x00, 0x00, 0x10,
    };
    EXPECT_EQ(group, expected);
}

TEST(EscherEx, EachDrawingStartsANewClusterOfShapeIds)
{
    MemoryStream stream;
    PptStreamWriter writer(stream.get());
    PptEscherEx escher(writer, 4);

    // Drawing 1 numbers from 1024, drawing 2 from 2048.
    escher.OpenContainer(kEscherDrawingContainer);
    escher.EnterGroup();
    EXPECT_EQ(escher.LastShapeId(), 1024u);
    escher.LeaveGroup();
    escher.CloseContainer();

    escher.OpenContainer(kEscherDrawingContainer);
    escher.EnterGroup();
    EXPECT_EQ(escher.LastShapeId(), 2048u);
    // 1030 ids in all: two clusters, 1024 and 6.
    for (int i = 0; i < 1029; ++i)
        escher.AddShape(202, 0x0A00);
    // 2048 + 1029 = 3077. The first cluster ends at 3071, so the last six ids, from 3072, fall
    // into a second one.
    EXPECT_EQ(escher.LastShapeId(), 3077u);
    escher.LeaveGroup();
    escher.CloseContainer();
    // Already 5 after two drawings, and the finished table below has five pairs as well: one for
    // each of the four drawings and one more for the second cluster of drawing 2.
    EXPECT_EQ(escher.IdClusterCount(), 5u);

    // The next drawing starts after the cluster the last id fell in.
    escher.OpenContainer(kEscherDrawingContainer);
    escher.EnterGroup();
    // Id 3077 lies in the cluster from 3072 to 4095, and the rest of that cluster is not reused.
    EXPECT_EQ(escher.LastShapeId(), 4096u);
    escher.LeaveGroup();
    escher.CloseContainer();

    // A drawing without a counted shape gives the pair (0, 0).
    escher.OpenContainer(kEscherDrawingContainer);
    escher.CloseContainer();

    const int64_t start = writer.Tell();
    escher.WriteDrawingGroup();
    const Bytes all = StreamBytes(stream.get());
    // Skips the headers of the two enclosing containers. The atom's content begins 8 bytes further
    // on, and its pairs after another 16, at atom + 24.
    const size_t atom = static_cast<size_t>(start) + 16;
    EXPECT_EQ(U32At(all, atom + 8), 4097u);   // next shape id
    EXPECT_EQ(U32At(all, atom + 12), 6u);     // cluster count + 1
    // One shape from drawing 1, 1030 from drawing 2 and one from drawing 3; the empty drawing adds
    // none.
    EXPECT_EQ(U32At(all, atom + 16), 1u + 1030u + 1u);
    EXPECT_EQ(U32At(all, atom + 20), 4u);
    // Each pair is a drawing number and the ids used in that cluster, so drawing 2 appears twice.
    const uint32_t pairs[][2] = {{1, 1}, {2, 1024}, {2, 6}, {3, 1}, {0, 0}};
    // Stops the test on a wrong size, since the loop below reads five pairs without a range check.
    ASSERT_EQ(escher.IdClusterBytes(), sizeof pairs);
    EXPECT_EQ(U32At(all, atom + 4), 16u + sizeof pairs);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(U32At(all, atom + 24 + 8 * i), pairs[i][0]) << i;
        EXPECT_EQ(U32At(all, atom + 28 + 8 * i), pairs[i][1]) << i;
    }
}

TEST(EscherEx, ShapesInNestedGroupsAreChildren)
{
    MemoryStream stream;
    PptStreamWriter writer(stream.get());
    EscherEx escher(writer, 1);
    escher.OpenContainer(kEscherDrawingContainer);
    escher.EnterGroup();
    // Taken just before AddShape, so that the shape record starts here. Its flags lie at + 12,
    // after the 8-byte header and the 4-byte id.
    const int64_t topLevel = writer.Tell();
    escher.AddShape(202, 0x0A00);
    escher.EnterGroup();
    EXPECT_EQ(escher.GroupDepth(), 2);
    const int64_t nested = writer.Tell();
    escher.AddShape(202, 0x0A00);
    escher.LeaveGroup();
    escher.LeaveGroup();
    escher.CloseContainer();
    const Bytes all = StreamBytes(stream.get());
    EXPECT_EQ(U32At(all, static_cast<size_t>(topLevel) + 12), 0x0A00u);
    // At group depth 2 the flag 0x0002 is added to what the caller passed; at depth 1 the flags
    // stay as given.
    EXPECT_EQ(U32At(all, static_cast<size_t>(nested) + 12), 0x0A02u);
    EXPECT_TRUE(escher.Ok());
}

TEST(EscherEx, PersistKeysSeekAndPatch)
{
    MemoryStream stream;
    PptStreamWriter writer(stream.get());
    EscherEx escher(writer, 1);
    // Twelve bytes to patch into; the writer then stands at 12.
    writer.WriteU32(0).WriteU32(0).WriteU32(0);
    escher.AddOffsetKey(0x30000, 4);
    escher.PutPosition(0x40000, 0);
    // Offset keys are kept with the top bit set. That is why 0x40000, stored as a plain position,
    // is not found by SeekToOffsetKey below.
    EXPECT_TRUE(escher.HasKey(0x80030000));
    EXPECT_TRUE(escher.PatchAtOffsetKey(0x30000, 0x11223344));
    // Patching bytes 4 to 7 puts the writer back where it stood.
    EXPECT_EQ(writer.Tell(), 12);
    EXPECT_EQ(StreamBytes(stream.get()), (Bytes{0, 0, 0, 0, 0x44, 0x33, 0x22, 0x11, 0, 0, 0, 0}));
    // A present key at position 0 seeks to 0; an absent key is refused.
    EXPECT_TRUE(escher.SeekToKey(0x40000));
    EXPECT_EQ(writer.Tell(), 0);
    EXPECT_FALSE(escher.SeekToKey(0x12345));
    EXPECT_FALSE(escher.SeekToOffsetKey(0x40000));
    EXPECT_FALSE(escher.PatchAtOffsetKey(0x99, 1));
    // The refused calls did not move the writer.
    EXPECT_EQ(writer.Tell(), 0);
}

TEST(EscherEx, ContainerStackMisuseIsReported)
{
    MemoryStream stream;
    PptStreamWriter writer(stream.get());
    EscherEx escher(writer, 1);
    EXPECT_FALSE(escher.CloseContainer());
    EXPECT_FALSE(escher.Ok());

    EscherEx deep(writer, 1);
    for (int i = 0; i < EscherEx::kMaxOpenContainers; ++i)
        EXPECT_TRUE(deep.OpenContainer(0xF004)) << i;
    // One container beyond the limit is refused, and the depth stays at the limit.
    EXPECT_FALSE(deep.OpenContainer(0xF004));
    EXPECT_FALSE(deep.Ok());
    EXPECT_EQ(deep.ContainerDepth(), EscherEx::kMaxOpenContainers);
}

TEST(EscherEx, StreamFailuresReachTheCaller)
{
    // The writer does not own the stream, so the test releases it by hand, after the inner block
    // has destroyed the writer and the escher object.
    auto* stream = new FailingStream(20, STG_E_MEDIUMFULL);
    {
        PptStreamWriter writer(stream);
        PptEscherEx escher(writer, 1);
        WriteSmallDrawing(escher);
        EXPECT_FALSE(escher.Ok());
        EXPECT_FALSE(escher.WriteDrawingGroup());
        // The stream's own error code is still there after the later calls, because the first
        // failure is kept.
        EXPECT_EQ(writer.FirstFailure(), STG_E_MEDIUMFULL);
    }
    stream->Release();
}

TEST(EscherSolverContainer, WithoutRulesNothingIsWritten)
{
    MemoryStream stream;
    PptStreamWriter writer(stream.get());
    EscherEx escher(writer, 1);
    EscherSolverContainer solver;
    // A shape alone, without a rule, must not produce even an empty container.
    solver.AddShape(3, 1025);
    solver.Write(escher);
    EXPECT_TRUE(StreamBytes(stream.get()).empty());
    EXPECT_TRUE(escher.Ok());
}

TEST(EscherSolverContainer, RulesAreWrittenWithTheShapeIdsTheirObjectsGot)
{
    EscherSolverContainer solver;
    solver.AddShape(1, 1025);
    solver.AddShape(2, 1026);
    solver.AddShape(5, 1030);
    // The order is rule number, object A, object B, connector, site A and site B. MapRule replaces
    // the three object numbers with shape ids in place and leaves the sites alone.
    EscherConnectorRule rule{7, 1, 2, 5, 3, 4};
    solver.MapRule(rule);
    EXPECT_EQ(rule.shapeA, 1025u);
    EXPECT_EQ(rule.shapeB, 1026u);
    EXPECT_EQ(rule.connector, 1030u);
    EXPECT_EQ(rule.siteA, 3u);
    EXPECT_EQ(rule.siteB, 4u);

    // Given afresh with object numbers, because rule already holds shape ids after MapRule.
    solver.AddRule({7, 1, 2, 5, 3, 4});
    solver.AddRule({8, 2, 9, 1, 0, 1});  // object 9 got no shape: 0
    MemoryStream stream;
    PptStreamWriter writer(stream.get());
    EscherEx escher(writer, 1);
    solver.Write(escher);
    const Bytes bytes = StreamBytes(stream.get());
    // The container's header, then 32 bytes per rule: an 8-byte header and six 4-byte values. A
    // wrong size ends the test before U32At could read past the end.
    ASSERT_EQ(bytes.size(), 8u + 2 * 32);
    // Header words read as one value have the type in the high half: 0xF005 above 0x002F.
    EXPECT_EQ(U32At(bytes, 0), 0xF005002Fu) << "container version 15, instance 2";
    EXPECT_EQ(U32At(bytes, 4), 64u);
    EXPECT_EQ(U32At(bytes, 8), 0xF0120001u);
    EXPECT_EQ(U32At(bytes, 12), 24u);
    const uint32_t first[] = {7, 1025, 1026, 1030, 3, 4};
    const uint32_t second[] = {8, 1026, 0, 1025, 0, 1};
    for (size_t i = 0; i < 6; ++i) {
        // The first rule's values start at 16, after two headers; the second's start 32 bytes
        // later.
        EXPECT_EQ(U32At(bytes, 16 + 4 * i), first[i]) << i;
        EXPECT_EQ(U32At(bytes, 48 + 4 * i), second[i]) << i;
    }
    EXPECT_EQ(escher.ContainerDepth(), 0);
    EXPECT_TRUE(escher.Ok());
}

} // namespace
