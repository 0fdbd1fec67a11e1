/*
 * Keeps a stream's bytes in one malloc block that writes and seeks enlarge on demand. The base
 * class buffers small writes and passes them to the raw methods, so Data and Size flush before
 * they answer. The raw methods share position_ and endOfData_, and endOfData_ stays within
 * capacity_. All growth goes through ResizeBlock, which may move the block and so ends the life of
 * a pointer got from Data.
 */
#include "report/ppt/PptMemoryStream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {
constexpr size_t kWriteBufferSize = 64;
constexpr size_t kSmallestStep = 16;
}

PptMemoryStream::PptMemoryStream(size_t initialCapacity, size_t growthStep)
    : CGStream(kWriteBufferSize),
      growthStep_(growthStep != 0 && growthStep < kSmallestStep ? kSmallestStep : growthStep)
{
    if (initialCapacity == 0)
        return;
    block_ = AllocateBlock(initialCapacity);
    if (block_)
        capacity_ = initialCapacity;
    else
        SetError(kCGStreamOutOfMemory);
}

PptMemoryStream::~PptMemoryStream()
{
    FreeBlock();
}

uint8_t* PptMemoryStream::AllocateBlock(size_t size)
{
    auto* block = static_cast<uint8_t*>(std::malloc(size));
    if (block)
        std::memset(block, 0, size);
    return block;
}

void PptMemoryStream::FreeBlock()
{
    std::free(block_);
    block_ = nullptr;
}

bool PptMemoryStream::ResizeBlock(int64_t change)
{
    const int64_t wanted = static_cast<int64_t>(capacity_) + change;
    if (wanted < 0)
        return false;
    // Unwritten bytes go in before the block shrinks under them.
    if (change < 0)
        Flush();
    const size_t newCapacity = static_cast<size_t>(wanted);
    if (newCapacity == 0) {
        FreeBlock();
        capacity_ = position_ = endOfData_ = 0;
        ResetBuffer(0);
        return true;
    }
    // With a null block realloc allocates a new one, so a stream begun with capacity 0 can still
    // grow. When it fails, the old block and capacity stay in force.
    auto* grown = static_cast<uint8_t*>(std::realloc(block_, newCapacity));
    if (!grown)
        return false;
    // Fresh bytes are cleared because SeekRaw can make them part of the data without their ever
    // being written.
    if (newCapacity > capacity_)
        std::memset(grown + capacity_, 0, newCapacity - capacity_);
    block_ = grown;
    capacity_ = newCapacity;
    if (position_ > capacity_) {
        position_ = 0;
        ResetBuffer(0);
    }
    // Everything that still fits stays readable.
    endOfData_ = std::min(endOfData_, capacity_);
    return true;
}

void PptMemoryStream::ResizeRaw(uint64_t size)
{
    ResizeBlock(static_cast<int64_t>(size) - static_cast<int64_t>(capacity_));
}

size_t PptMemoryStream::WriteRaw(const void* bytes, size_t count)
{
    if (position_ + count > capacity_) {
        if (growthStep_ != 0) {
            const size_t shortfall = position_ + count - capacity_;
            // Small overruns double the block, larger ones add the shortfall as well. With
            // capacity 512 and step 64, a shortfall of 8 grows the block to 1024, and a shortfall
            // of 100 grows it by 612 to 1124.
            const size_t base = std::max(capacity_, growthStep_);
            const size_t growth = shortfall < growthStep_ ? base : shortfall + base;
            if (!ResizeBlock(static_cast<int64_t>(growth))) {
                SetError(kCGStreamWriteFailed);
                return 0;
            }
        } else {
            SetError(kCGStreamOutOfMemory);
            // A fixed block takes as much as still fits and returns the short count, with the
            // error already set.
            count = capacity_ > position_ ? capacity_ - position_ : 0;
        }
    }
    if (count != 0)
        std::memcpy(block_ + position_, bytes, count);
    position_ += count;
    endOfData_ = std::max(endOfData_, position_);
    return count;
}

size_t PptMemoryStream::ReadRaw(void* place, size_t count)
{
    const size_t available = endOfData_ > position_ ? endOfData_ - position_ : 0;
    count = std::min(count, available);
    if (count != 0)
        std::memcpy(place, block_ + position_, count);
    position_ += count;
    return count;
}

uint64_t PptMemoryStream::SeekRaw(uint64_t position)
{
    // The all-ones position means the end of the data. A seek past the end counts the skipped
    // bytes as data. Past the capacity, a growing block is first enlarged to position +
    // growthStep_ + 1 bytes, so seeking to 1000 with step 64 gives 1065. If that is impossible,
    // the position falls back to the end of the data.
    if (position == static_cast<uint64_t>(-1)) {
        position_ = endOfData_;
    } else if (position <= endOfData_) {
        position_ = static_cast<size_t>(position);
    } else if (position <= capacity_ ||
               (growthStep_ != 0 &&
                ResizeBlock(static_cast<int64_t>(growthStep_ + position - capacity_ + 1)))) {
        position_ = endOfData_ = static_cast<size_t>(position);
    } else {
        position_ = endOfData_;
    }
    return position_;
}

const uint8_t* PptMemoryStream::Data()
{
    Flush();
    return block_;
}

size_t PptMemoryStream::Size()
{
    Flush();
    return endOfData_;
}
