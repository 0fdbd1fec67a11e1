#pragma once
// Typed little-endian writer over one stream of the presentation's compound
// file. Every call records the stream's result and returns the writer, so
// record writers chain calls and check Ok() once at the end of a step.

#include <objidl.h>

#include <cstdint>
#include <deque>

class PptStreamWriter {
public:
    // stream: not owned; it must outlive the writer (the compound file releases it).
    explicit PptStreamWriter(IStream* stream = nullptr) : stream_(stream) {}

    // A new stream starts with a clean result; Detach keeps the failure for the caller.
    void Attach(IStream* stream);
    void Detach() { stream_ = nullptr; positions_.clear(); }
    IStream* Stream() const { return stream_; }

    PptStreamWriter& WriteU8(uint8_t value);
    PptStreamWriter& WriteU16(uint16_t value);
    PptStreamWriter& WriteU32(uint32_t value);
    PptStreamWriter& WriteBytes(const void* bytes, uint32_t count);

    PptStreamWriter& ReadU16(uint16_t& value);
    PptStreamWriter& ReadU32(uint32_t& value);
    PptStreamWriter& ReadBytes(void* place, uint32_t count);

    // Absolute from the start (origin STREAM_SEEK_SET); offset -1 with origin 0 moves to the end.
    PptStreamWriter& Seek(int64_t offset, int origin = STREAM_SEEK_SET);
    PptStreamWriter& SeekRelative(int64_t offset);
    // The current position (low 32 bits), -1 when the query fails.
    int64_t Tell();

    PptStreamWriter& PushPosition();
    PptStreamWriter& PopPosition();

    // The result of the last stream call.
    HRESULT Result() const { return result_; }
    // False once any call has failed or moved fewer bytes than asked; the
    // first failure is kept until ClearFailure.
    bool Ok() const { return firstFailure_ == S_OK; }
    HRESULT FirstFailure() const { return firstFailure_; }
    void ClearFailure() { firstFailure_ = S_OK; }

private:
    void Record(HRESULT result, HRESULT shortfall, bool complete);

    IStream* stream_;
    HRESULT result_ = S_OK;
    uint64_t position_ = 0;
    std::deque<uint64_t> positions_;
    HRESULT firstFailure_ = S_OK;
};
