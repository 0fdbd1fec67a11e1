#pragma once
// Growable memory block behind a CGStream, in which parts of records are
// assembled before they are copied into the presentation's streams.

#include "report/ppt/CGStream.h"

#include <cstddef>
#include <cstdint>

class PptMemoryStream : public CGStream {
public:
    // A failed first allocation sets kCGStreamOutOfMemory and leaves capacity 0.
    // growthStep 0 makes a fixed block; a non-zero step below 16 becomes 16.
    PptMemoryStream(size_t initialCapacity, size_t growthStep);
    ~PptMemoryStream() override;

    int GetKind() const override { return 3; }

    size_t Capacity() const { return capacity_; }
    // Bytes written so far; flush first when the buffer may hold some.
    size_t EndOfData() const { return endOfData_; }
    // The stream's bytes after a flush; valid until the next write.
    const uint8_t* Data();
    size_t Size();

    // Grows or shrinks the block by change bytes; 0 capacity empties the stream.
    virtual bool ResizeBlock(int64_t change);

protected:
    // Owned block from malloc; nullptr when it cannot be had.
    virtual uint8_t* AllocateBlock(size_t size);
    virtual void FreeBlock();

    size_t ReadRaw(void* place, size_t count) override;
    size_t WriteRaw(const void* bytes, size_t count) override;
    uint64_t SeekRaw(uint64_t position) override;
    void ResizeRaw(uint64_t size) override;

private:
    size_t capacity_ = 0;
    size_t growthStep_;
    size_t position_ = 0;
    size_t endOfData_ = 0;
    uint8_t* block_ = nullptr;   // owned, freed by FreeBlock
};
