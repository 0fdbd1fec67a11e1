/*
 * Gathers small writes in a buffer in front of a store that a derived class reaches through the
 * raw operations. The current position is bufferStart_ plus bufferOffset_; while the buffer is
 * clean, bufferOffset_ and bufferValid_ are both 0, so bufferStart_ alone gives the position.
 * Reads, writes that don't fit and seeks out of the buffer therefore write the dirty bytes out
 * first. The first error sticks until it is cleared, and Write takes nothing while it is set.
 */
#include "report/ppt/CGStream.h"

#include <cstring>

CGStream::CGStream(size_t bufferSize)
    : buffer_(bufferSize), bufferSize_(static_cast<uint16_t>(bufferSize))
{
}

void CGStream::SetError(uint32_t error)
{
    if (error_ == kCGStreamNoError)
        error_ = error;
}

void CGStream::ResetBuffer(uint64_t storePosition)
{
    bufferStart_ = storePosition;
    bufferOffset_ = 0;
    bufferValid_ = 0;
    mode_ = (mode_ & ~kCGStreamDirty) | kCGStreamInStep;
}

void CGStream::SetBigEndian(bool on)
{
    mode_ = on ? (mode_ | kCGStreamBigEndian) : (mode_ & ~kCGStreamBigEndian);
}

bool CGStream::WriteOutBuffer()
{
    if (!(mode_ & kCGStreamDirty))
        return true;
    // While the buffer is dirty the store stays at the buffer's first byte.
    const uint64_t here = bufferStart_ + bufferOffset_;
    const size_t valid = bufferValid_;
    const size_t written = WriteRaw(buffer_.data(), valid);
    // On a short write the buffer is emptied all the same, and bufferStart_ moves by just the
    // bytes the store took.
    mode_ = (mode_ & ~kCGStreamDirty) | kCGStreamInStep;
    bufferValid_ = 0;
    bufferOffset_ = 0;
    bufferStart_ += written;
    if (written != valid)
        return false;
    // Seek may have moved the pointer back inside the buffer: with 10 valid bytes and offset 4 the
    // store now stands 6 bytes too far and has to go back.
    if (here != bufferStart_)
        bufferStart_ = SeekRaw(here);
    return true;
}

size_t CGStream::Write(const void* bytes, size_t count)
{
    if (error_ != kCGStreamNoError)
        return 0;
    if (count == 0)
        return 0;
    if (bufferOffset_ + count > bufferSize_) {
        if (!WriteOutBuffer())
            return 0;
        // The buffer is empty here, so data larger than it can go straight to the store without
        // overtaking earlier bytes.
        if (count > bufferSize_) {
            size_t written = WriteRaw(bytes, count);
            bufferStart_ += written;
            return error_ == kCGStreamNoError ? written : 0;
        }
    }
    std::memcpy(buffer_.data() + bufferOffset_, bytes, count);
    bufferOffset_ += count;
    // Overwriting after a Seek back must not shorten the valid part.
    if (bufferOffset_ > bufferValid_)
        bufferValid_ = bufferOffset_;
    mode_ = (mode_ | kCGStreamDirty) & ~kCGStreamInStep;
    return count;
}

size_t CGStream::Read(void* place, size_t count)
{
    if (!WriteOutBuffer())
        return 0;
    size_t got = ReadRaw(place, count);
    bufferStart_ += got;
    if (got < count)
        SetError(kCGStreamEndOfData);
    return got;
}

CGStream& CGStream::WriteU8(uint8_t value)
{
    Write(&value, 1);
    return *this;
}

CGStream& CGStream::WriteU16(uint16_t value)
{
    uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    if (mode_ & kCGStreamBigEndian)
        std::swap(bytes[0], bytes[1]);
    Write(bytes, 2);
    return *this;
}

CGStream& CGStream::WriteU32(uint32_t value)
{
    uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                        static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    if (mode_ & kCGStreamBigEndian) {
        std::swap(bytes[0], bytes[3]);
        std::swap(bytes[1], bytes[2]);
    }
    Write(bytes, 4);
    return *this;
}

uint64_t CGStream::Seek(uint64_t position)
{
    // The end of the valid bytes counts as inside, so appending can go on there without a
    // write-out.
    if ((mode_ & kCGStreamDirty) && position >= bufferStart_ && position <= bufferStart_ + bufferValid_) {
        bufferOffset_ = static_cast<size_t>(position - bufferStart_);
        return position;
    }
    WriteOutBuffer();
    bufferStart_ = SeekRaw(position);
    return bufferStart_;
}

void CGStream::Flush()
{
    WriteOutBuffer();
    FlushRaw();
}
