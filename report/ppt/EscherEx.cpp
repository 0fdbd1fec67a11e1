/*
 * Writes nested drawing records whose lengths are not known in advance: OpenContainer puts a zero
 * length and pushes its position on a stack, and CloseContainer pops it and patches the real
 * length. Shape counts and ids gather in members while a drawing is open and go into its atom when
 * the drawing closes. Positions that must be found again are kept in the inherited persist table,
 * which InsertAtCurrentPos shifts together with the bytes. Opens and closes have to pair up, since
 * a misuse makes Ok() false for good.
 */
#include "report/ppt/EscherEx.h"

#include "report/ppt/PptRecordHeader.h"

#include <algorithm>
#include <vector>

namespace {
constexpr uint32_t kMoveBlockSize = 262144;

uint32_t PositionOf(int64_t told)
{
    return told < 0 ? 0 : static_cast<uint32_t>(told);
}
}

EscherEx::EscherEx(PptStreamWriter& writer, uint32_t drawingCount)
    : writer_(writer),
      startPosition_(PositionOf(writer.Tell())),
      drawingCount_(drawingCount),
      idClusterCount_(drawingCount)
{
}

bool EscherEx::SeekToKey(uint32_t key)
{
    // GetPosition gives 0 for an absent key, which is also a real stream position, so presence is
    // tested first.
    if (!HasKey(key))
        return false;
    writer_.Seek(GetPosition(key));
    return SUCCEEDED(writer_.Result());
}

bool EscherEx::PatchAtOffsetKey(uint32_t key, uint32_t value)
{
    const int64_t here = writer_.Tell();
    if (here < 0 || !SeekToOffsetKey(key))
        return false;
    writer_.WriteU32(value);
    // The result is taken before the seek back, so both the write and the return have to succeed.
    const bool written = SUCCEEDED(writer_.Result());
    writer_.Seek(here);
    return written && SUCCEEDED(writer_.Result());
}

void EscherEx::AddAtom(uint32_t length, uint16_t type, uint16_t version, uint16_t instance)
{
    WriteRecordHeader(writer_, version, instance, type, length);
}

bool EscherEx::OpenContainer(uint16_t type, uint16_t instance)
{
    if (depth_ >= kMaxOpenContainers) {
        misused_ = true;
        return false;
    }
    writer_.WriteU16(PackRecordVersionInstance(kPptContainerVersion, instance)).WriteU16(type);
    lengthPositions_[depth_] = PositionOf(writer_.Tell());
    containerTypes_[depth_] = type;
    ++depth_;
    writer_.WriteU32(0);

    if (type == kEscherDrawingContainer && !inDrawing_) {
        inDrawing_ = true;
        // Ids continue at the next multiple of 1024 after the last one used: the first drawing
        // starts at 1024, and after a last id of 1030 the next starts at 1030 / 1024 * 1024 + 1024
        // = 2048.
        ++drawingId_;
        // Each drawing starts a cluster of its own.
        nextShapeId_ = lastShapeId_ / kShapeIdCluster * kShapeIdCluster + kShapeIdCluster;
        shapesInDrawing_ = 0;
        shapeIdsInDrawing_ = 0;
        AddAtom(8, kEscherDrawingAtom, 0, static_cast<uint16_t>(drawingId_));
        // Marks the atom's two zero words, which CloseContainer replaces with the shape count and
        // the last shape id.
        PutPosition(kEscherDrawingAtomKey + drawingId_, PositionOf(writer_.Tell()));
        writer_.WriteU32(0).WriteU32(0);
    } else if (type == kEscherGroupContainer && inDrawing_) {
        inGroup_ = true;
    }
    return Ok();
}

bool EscherEx::CloseContainer()
{
    if (depth_ == 0) {
        misused_ = true;
        return false;
    }
    --depth_;
    const uint32_t lengthPosition = lengthPositions_[depth_];
    const uint16_t type = containerTypes_[depth_];
    const int64_t end = writer_.Tell();
    // The length excludes the 8-byte header: with the length field at 104 and the end at 148, the
    // content is 148 - 104 - 4 = 40 bytes.
    writer_.Seek(lengthPosition).WriteU32(PositionOf(end) - lengthPosition - 4);

    if (type == kEscherDrawingContainer && inDrawing_) {
        writer_.Seek(GetPosition(kEscherDrawingAtomKey + drawingId_))
            .WriteU32(shapesInDrawing_)
            .WriteU32(lastShapeId_);
        totalShapes_ += shapesInDrawing_;
        // idClusterCount_ already holds one cluster per drawing, so only the extra ones are added:
        // 1024 ids add none, 1025 add (1025 - 1) / 1024 = 1.
        if (shapesInDrawing_ != 0 && shapeIdsInDrawing_ > kShapeIdCluster)
            idClusterCount_ += (shapeIdsInDrawing_ - 1) / kShapeIdCluster;
        inDrawing_ = false;
        inGroup_ = false;
    } else if (type == kEscherGroupContainer) {
        inGroup_ = false;
    }
    writer_.Seek(end);
    return Ok();
}

uint32_t EscherEx::NewShapeId()
{
    const uint32_t id = nextShapeId_++;
    lastShapeId_ = id;
    ++shapeIdsInDrawing_;
    return id;
}

void EscherEx::AddShape(uint16_t shapeType, uint32_t flags, uint32_t shapeId)
{
    if (shapeId == 0)
        shapeId = NewShapeId();
    // Depth 1 is the patriarch itself; shapes directly in it are not children, those in a deeper
    // group are.
    if (groupDepth_ > 1 && !(flags & kEscherShapeGroup))
        flags |= kEscherShapeChild;
    AddAtom(8, kEscherShapeAtom, 2, shapeType);
    writer_.WriteU32(shapeId).WriteU32(flags);
    if (inGroup_)
        ++shapesInDrawing_;
}

void EscherEx::AddChildAnchor(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    AddAtom(16, kEscherChildAnchor);
    writer_.WriteU32(static_cast<uint32_t>(left))
        .WriteU32(static_cast<uint32_t>(top))
        .WriteU32(static_cast<uint32_t>(right))
        .WriteU32(static_cast<uint32_t>(bottom));
}

// The group container stays open for the shapes that follow, until LeaveGroup closes it; the shape
// container with the group's own shape is closed here. The flags depend on groupDepth_ before it
// is raised, so the outermost group becomes the patriarch.
void EscherEx::EnterGroup()
{
    OpenContainer(kEscherGroupContainer);
    OpenContainer(kEscherShapeContainer);
    AddAtom(16, kEscherGroupAtom, 1);
    PutPosition(kEscherGroupAtomKey + static_cast<uint32_t>(groupDepth_), PositionOf(writer_.Tell()));
    writer_.WriteU32(0).WriteU32(0).WriteU32(0).WriteU32(0);
    const uint32_t flags = groupDepth_ == 0 ? (kEscherShapeGroup | kEscherShapePatriarch)
                                            : (kEscherShapeGroup | kEscherShapeChild);
    AddShape(0, flags);
    CloseContainer();
    ++groupDepth_;
}

void EscherEx::LeaveGroup()
{
    if (groupDepth_ == 0) {
        misused_ = true;
        return;
    }
    // The depth goes down first, because EnterGroup stored the key under the depth before its
    // increment.
    --groupDepth_;
    RemoveKey(kEscherGroupAtomKey + static_cast<uint32_t>(groupDepth_));
    RemoveKey(kEscherGroupAnchorKey + static_cast<uint32_t>(groupDepth_));
    CloseContainer();
}

bool EscherEx::InsertAtCurrentPos(uint32_t byteCount, bool expand)
{
    const int64_t told = writer_.Tell();
    if (told < 0)
        return false;
    const uint32_t point = static_cast<uint32_t>(told);
    // Positions equal to the point move too, since the record that starts there ends up behind the
    // gap.
    ShiftPositions(point, byteCount);

    // Every record that holds the point grows; containers are walked into.
    uint32_t at = startPosition_;
    while (at < point) {
        uint16_t versionInstance = 0;
        uint16_t type = 0;
        uint32_t length = 0;
        writer_.Seek(at).ReadU16(versionInstance).ReadU16(type).ReadU32(length);
        if (!writer_.Ok())
            return false;
        const uint64_t recordEnd = static_cast<uint64_t>(at) + kPptRecordHeaderSize + length;
        // With the point at 48, an atom at 8 with length 32 ends at 8 + 8 + 32 = 48. With expand
        // it is skipped as a finished sibling; without it the atom takes the new bytes.
        const bool grows = expand ? recordEnd > point : recordEnd >= point;
        if (!grows) {
            at = static_cast<uint32_t>(recordEnd);
            continue;
        }
        writer_.Seek(at + 4).WriteU32(length + byteCount);
        // An atom holds no records, so the walk ends at the first one that grows.
        if ((versionInstance & 0xF) != kPptContainerVersion)
            break;
        at += kPptRecordHeaderSize;
    }
    // Containers still open behind the point will be patched at these positions later, so they
    // move with their bytes.
    for (int i = 0; i < depth_; ++i)
        if (lengthPositions_[i] > point)
            lengthPositions_[i] += byteCount;

    // Move the tail up, last block first so nothing is overwritten before it is read.
    writer_.Seek(-1);
    const int64_t told_end = writer_.Tell();
    if (told_end < 0)
        return false;
    uint64_t remaining = told_end > told ? static_cast<uint64_t>(told_end - told) : 0;
    std::vector<uint8_t> block(static_cast<size_t>(std::min<uint64_t>(remaining, kMoveBlockSize)));
    while (remaining > 0 && writer_.Ok()) {
        const uint32_t chunk = static_cast<uint32_t>(std::min<uint64_t>(remaining, kMoveBlockSize));
        // A tail of 300000 bytes moves as 262144 bytes from point + 37856, then 37856 bytes from
        // the point.
        const uint64_t from = point + remaining - chunk;
        writer_.Seek(static_cast<int64_t>(from)).ReadBytes(block.data(), chunk);
        writer_.Seek(static_cast<int64_t>(from + byteCount)).WriteBytes(block.data(), chunk);
        remaining -= chunk;
    }
    writer_.Seek(point);
    return writer_.Ok();
}
