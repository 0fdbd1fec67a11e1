/*
 * Collects a table of shape-id clusters while the drawings are being closed, and afterwards writes
 * the drawing group around that table. Each drawing container that closes appends its pairs to
 * idClusters_, and the size and write methods take the table's length from there. Both therefore
 * give final figures only after the last drawing has been closed.
 */
#include "report/ppt/PptEscherEx.h"

#include "report/ppt/EscherPropertyList.h"
#include "report/ppt/PptRecordHeader.h"

namespace {
// The drawing group's records around the id clusters: 8 + 92 for the
// container with its atom header, defaults and split-menu colours.
constexpr uint32_t kDrawingGroupOverhead = 100;
}

PptEscherEx::PptEscherEx(PptStreamWriter& writer, uint32_t drawingCount)
    : EscherEx(writer, drawingCount)
{
}

bool PptEscherEx::CloseContainer()
{
    // Asked before the base class closes the container, because afterwards the innermost container
    // is a different one.
    const bool closesDrawing = InsideDrawing() && InnermostContainerType() == kEscherDrawingContainer;
    const bool closed = EscherEx::CloseContainer();
    if (!closesDrawing)
        return closed;

    const uint32_t shapeIds = ShapeIdsInDrawing();
    if (ShapesInDrawing() != 0 && shapeIds != 0) {
        // Rounds up to whole clusters. With C ids to a cluster, a drawing of C ids gives one pair
        // holding C, and one of C + 1 ids gives two pairs holding C and 1.
        const uint32_t pairs = (shapeIds - 1) / kShapeIdCluster + 1;
        const uint32_t last = shapeIds % kShapeIdCluster == 0 ? kShapeIdCluster : shapeIds % kShapeIdCluster;
        for (uint32_t i = 0; i < pairs; ++i)
            idClusters_.WriteU32(DrawingId()).WriteU32(i + 1 < pairs ? kShapeIdCluster : last);
    } else {
        idClusters_.WriteU32(0).WriteU32(0);
    }
    return closed && idClusters_.Error() == kCGStreamNoError;
}

uint32_t PptEscherEx::IdClusterBytes()
{
    return static_cast<uint32_t>(idClusters_.Size());
}

uint32_t PptEscherEx::DrawingGroupSize()
{
    return kPptRecordHeaderSize + kDrawingGroupOverhead + IdClusterBytes() + BlipStoreSize();
}

bool PptEscherEx::WriteDrawingGroup()
{
    PptStreamWriter& writer = Writer();
    const uint32_t clusterBytes = IdClusterBytes();
    // Each length leaves out its own 8-byte header, so the outer record counts 8 more than the
    // container inside it. The atom's 16 bytes are the four numbers written before the pairs.
    WriteRecordHeader(writer, kPptContainerVersion, 0, kPptDrawingGroupRecord, clusterBytes + kDrawingGroupOverhead);
    WriteRecordHeader(writer, kPptContainerVersion, 0, kEscherDrawingGroupContainer, clusterBytes + 92);
    WriteRecordHeader(writer, 0, 0, kEscherDrawingGroupAtom, clusterBytes + 16);
    writer.WriteU32(LastShapeId() + 1).WriteU32(IdClusterCount() + 1).WriteU32(TotalShapes()).WriteU32(DrawingCount());
    if (clusterBytes != 0)
        writer.WriteBytes(idClusters_.Data(), clusterBytes);

    EscherPropertyList defaults;
    defaults.Add(0x0181, 0x00FFB800);
    defaults.Add(0x0183, 0);
    defaults.Add(0x01BF, 0x00100010);
    defaults.Add(0x01C0, 0x08000001);
    defaults.Add(0x01FF, 0x00080008);
    defaults.Add(0x0201, 0x08000002);
    defaults.Write(writer, 3);

    WriteRecordHeader(writer, 0, 4, kEscherSplitMenuColors, 16);
    writer.WriteU32(0x08000004).WriteU32(0x08000001).WriteU32(0x08000002).WriteU32(0x100000F7);
    return Ok() && idClusters_.Error() == kCGStreamNoError;
}
