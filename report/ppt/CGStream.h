#pragma once
// Buffered byte stream base of the PowerPoint writer's in-memory streams:
// writes gather in a small buffer in front of the store that a derived class
// provides through the raw operations.

#include <cstddef>
#include <cstdint>
#include <vector>

enum CGStreamMode : uint32_t {
    kCGStreamReading = 1,
    kCGStreamWriting = 2,
    kCGStreamDirty = 4,        // the buffer holds unwritten bytes
    kCGStreamInStep = 8,       // the buffer matches the store
    kCGStreamBigEndian = 16,
};

enum CGStreamError : uint32_t {
    kCGStreamNoError = 0,
    kCGStreamEndOfData = 797,
    kCGStreamOutOfMemory = 2321,
    kCGStreamWriteFailed = 3088,
};

class CGStream {
public:
    virtual ~CGStream() = default;
    CGStream(const CGStream&) = delete;
    CGStream& operator=(const CGStream&) = delete;

    // Returns the bytes taken: the count, or 0 once an error is set.
    size_t Write(const void* bytes, size_t count);
    size_t Read(void* place, size_t count);
    CGStream& WriteU8(uint8_t value);
    CGStream& WriteU16(uint16_t value);
    CGStream& WriteU32(uint32_t value);

    // Writes out an unwritten buffer unless the position lies inside it.
    uint64_t Seek(uint64_t position);
    uint64_t Tell() const { return bufferStart_ + bufferOffset_; }
    void Flush();
    void SetBigEndian(bool on);

    uint32_t Error() const { return error_; }
    uint32_t Mode() const { return mode_; }
    virtual void ClearError() { error_ = kCGStreamNoError; }
    virtual int GetKind() const { return 0; }

protected:
    explicit CGStream(size_t bufferSize);

    virtual size_t ReadRaw(void* place, size_t count) = 0;
    virtual size_t WriteRaw(const void* bytes, size_t count) = 0;
    // Moves the store and returns its new position; (uint64_t)-1 means the end.
    virtual uint64_t SeekRaw(uint64_t position) = 0;
    virtual void FlushRaw() {}
    virtual void ResizeRaw(uint64_t size) = 0;

    // The first error stays until cleared.
    void SetError(uint32_t error);
    // After the store moved on its own: the buffer starts empty at storePosition.
    void ResetBuffer(uint64_t storePosition);

private:
    bool WriteOutBuffer();

    std::vector<uint8_t> buffer_;
    uint16_t bufferSize_;
    size_t bufferValid_ = 0;   // bytes of the buffer that hold data
    size_t bufferOffset_ = 0;  // offset of the current pointer in the buffer
    uint32_t mode_ = kCGStreamReading | kCGStreamWriting | kCGStreamInStep;
    uint32_t error_ = kCGStreamNoError;
    uint64_t bufferStart_ = 0; // store position of the buffer's first byte
};
