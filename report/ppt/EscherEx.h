#pragma once
// Writer of Office drawing records into the "PowerPoint Document" stream:
// containers whose lengths are patched when they close, atoms, shapes with
// ids numbered in clusters of 1024 per drawing, and an insertion that opens
// room in the middle of the stream while keeping every enclosing length right.

#include "report/ppt/EscherGraphicProvider.h"
#include "report/ppt/EscherPersistTable.h"
#include "report/ppt/PptStreamWriter.h"

#include <cstdint>

enum EscherRecordType : uint16_t {
    kEscherDrawingGroupContainer = 0xF000,
    kEscherDrawingContainer = 0xF002,
    kEscherGroupContainer = 0xF003,
    kEscherShapeContainer = 0xF004,
    kEscherDrawingGroupAtom = 0xF006,
    kEscherDrawingAtom = 0xF008,
    kEscherGroupAtom = 0xF009,
    kEscherShapeAtom = 0xF00A,
    kEscherPropertyTable = 0xF00B,
    kEscherClientTextBox = 0xF00D,
    kEscherChildAnchor = 0xF00F,
    kEscherSplitMenuColors = 0xF11E,
};

enum EscherShapeFlags : uint32_t {
    kEscherShapeGroup = 0x1,
    kEscherShapeChild = 0x2,
    kEscherShapePatriarch = 0x4,
};

// Persist keys of the drawing writer itself.
constexpr uint32_t kEscherDrawingAtomKey = 0x20000;  // + drawing id: the drawing atom's data
constexpr uint32_t kEscherGroupAtomKey = 0x50000;    // + group depth: the group atom's data
constexpr uint32_t kEscherGroupAnchorKey = 0x60000;  // + group depth
constexpr uint32_t kEscherOffsetKeyBase = 0x80000000;

class EscherEx : public EscherPersistTable, public EscherGraphicProvider {
public:
    static constexpr int kMaxOpenContainers = 31;
    static constexpr uint32_t kShapeIdCluster = 1024;

    // writer: not owned, outlives this; records start at its current position.
    EscherEx(PptStreamWriter& writer, uint32_t drawingCount);
    ~EscherEx() override = default;
    EscherEx(const EscherEx&) = delete;
    EscherEx& operator=(const EscherEx&) = delete;

    // Opens byteCount bytes at the current position: persist positions at or
    // after it move up, and every record around it grows. With expand, only
    // records ending after the point grow; without it a record ending exactly
    // at the point grows too, so records go in between siblings with expand
    // set. The gap's bytes are the caller's to write.
    virtual bool InsertAtCurrentPos(uint32_t byteCount, bool expand);
    // False when 31 containers are already open.
    virtual bool OpenContainer(uint16_t type, uint16_t instance = 0);
    // Patches the content length of the innermost open container; false when none is open.
    virtual bool CloseContainer();

    // Offset keys are stored under key + 0x80000000.
    void AddOffsetKey(uint32_t key, uint32_t position) { AddPosition(key + kEscherOffsetKeyBase, position); }
    // False when the key is absent or the seek fails.
    bool SeekToKey(uint32_t key);
    bool SeekToOffsetKey(uint32_t key) { return SeekToKey(key + kEscherOffsetKeyBase); }
    // Writes value at the position of key + 0x80000000 and comes back.
    bool PatchAtOffsetKey(uint32_t key, uint32_t value);

    void AddAtom(uint32_t length, uint16_t type, uint16_t version = 0, uint16_t instance = 0);
    uint32_t NewShapeId();
    // shapeId 0 takes a new id.
    void AddShape(uint16_t shapeType, uint32_t flags, uint32_t shapeId = 0);
    void AddChildAnchor(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // The patriarch group of a drawing (or a group inside it).
    void EnterGroup();
    void LeaveGroup();

    PptStreamWriter& Writer() { return writer_; }
    // False once the stream failed or the container stack was misused.
    bool Ok() const { return !misused_ && writer_.Ok(); }

    uint32_t DrawingCount() const { return drawingCount_; }
    uint32_t IdClusterCount() const { return idClusterCount_; }
    uint32_t DrawingId() const { return drawingId_; }
    uint32_t LastShapeId() const { return lastShapeId_; }
    uint32_t ShapesInDrawing() const { return shapesInDrawing_; }
    uint32_t ShapeIdsInDrawing() const { return shapeIdsInDrawing_; }
    uint32_t TotalShapes() const { return totalShapes_; }
    int GroupDepth() const { return groupDepth_; }
    int ContainerDepth() const { return depth_; }
    uint16_t InnermostContainerType() const { return depth_ > 0 ? containerTypes_[depth_ - 1] : 0; }
    bool InsideDrawing() const { return inDrawing_; }

private:
    PptStreamWriter& writer_;
    uint32_t startPosition_;
    int depth_ = 0;
    uint32_t lengthPositions_[kMaxOpenContainers + 1] = {};
    uint16_t containerTypes_[kMaxOpenContainers + 1] = {};
    uint32_t drawingCount_;
    uint32_t idClusterCount_;
    uint32_t drawingId_ = 0;
    uint32_t nextShapeId_ = 0;
    uint32_t lastShapeId_ = 0;
    uint32_t shapesInDrawing_ = 0;
    uint32_t shapeIdsInDrawing_ = 0;
    uint32_t totalShapes_ = 0;
    int groupDepth_ = 0;
    bool inDrawing_ = false;
    bool inGroup_ = false;
    bool misused_ = false;
};
