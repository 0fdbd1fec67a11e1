/*
 * Moves bytes and little-endian integers between memory and an IStream and passes each outcome to
 * Record, which keeps both the latest result and the first failure. A failure does not stop a
 * chain: later calls still go to the stream, so callers have to check Ok() before relying on what
 * was written or read. Reads, writes, seeks and position queries without a stream record
 * E_POINTER.
 */
#include "report/ppt/PptStreamWriter.h"

void PptStreamWriter::Attach(IStream* stream)
{
    // Saved positions refer to the previous stream, so they go together with its results.
    stream_ = stream;
    result_ = S_OK;
    firstFailure_ = S_OK;
    positions_.clear();
}

void PptStreamWriter::Record(HRESULT result, HRESULT shortfall, bool complete)
{
    // A call that succeeds but moves fewer bytes than asked is a failure too.
    if (SUCCEEDED(result) && !complete)
        result = shortfall;
    result_ = result;
    // A later success replaces result_ but leaves firstFailure_ alone, which lets one check cover
    // a whole chain.
    if (FAILED(result) && firstFailure_ == S_OK)
        firstFailure_ = result;
}

PptStreamWriter& PptStreamWriter::WriteBytes(const void* bytes, uint32_t count)
{
    if (!stream_) {
        Record(E_POINTER, E_POINTER, false);
        return *this;
    }
    ULONG written = 0;
    HRESULT hr = stream_->Write(bytes, count, &written);
    Record(hr, STG_E_WRITEFAULT, written == count);
    return *this;
}

PptStreamWriter& PptStreamWriter::WriteU8(uint8_t value)
{
    return WriteBytes(&value, 1);
}

PptStreamWriter& PptStreamWriter::WriteU16(uint16_t value)
{
    // Shifting fixes the byte order whatever the host's is: 0x0102 goes out as 02 01.
    const uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    return WriteBytes(bytes, 2);
}

PptStreamWriter& PptStreamWriter::WriteU32(uint32_t value)
{
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    return WriteBytes(bytes, 4);
}

PptStreamWriter& PptStreamWriter::ReadBytes(void* place, uint32_t count)
{
    if (!stream_) {
        Record(E_POINTER, E_POINTER, false);
        return *this;
    }
    ULONG read = 0;
    HRESULT hr = stream_->Read(place, count, &read);
    Record(hr, STG_E_READFAULT, read == count);
    return *this;
}

PptStreamWriter& PptStreamWriter::ReadU16(uint16_t& value)
{
    // Zeroed, so bytes a failed read leaves untouched count as 0. value is overwritten even then.
    uint8_t bytes[2] = {};
    ReadBytes(bytes, 2);
    value = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
    return *this;
}

PptStreamWriter& PptStreamWriter::ReadU32(uint32_t& value)
{
    uint8_t bytes[4] = {};
    ReadBytes(bytes, 4);
    // The top byte is widened to unsigned first, because as a promoted int its shift by 24 could
    // reach the sign bit.
    value = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return *this;
}

PptStreamWriter& PptStreamWriter::Seek(int64_t offset, int origin)
{
    if (!stream_) {
        Record(E_POINTER, E_POINTER, false);
        return *this;
    }
    DWORD how = static_cast<DWORD>(origin);
    // The offset becomes 0 so that the move ends exactly at the end, not one byte before it.
    if (offset == -1 && origin == STREAM_SEEK_SET) {
        offset = 0;
        how = STREAM_SEEK_END;
    }
    LARGE_INTEGER move;
    move.QuadPart = offset;
    ULARGE_INTEGER now;
    now.QuadPart = 0;
    HRESULT hr = stream_->Seek(move, how, &now);
    // A failed move keeps the last known position.
    if (SUCCEEDED(hr))
        position_ = now.QuadPart;
    Record(hr, hr, true);
    return *this;
}

PptStreamWriter& PptStreamWriter::SeekRelative(int64_t offset)
{
    return Seek(offset, STREAM_SEEK_CUR);
}

int64_t PptStreamWriter::Tell()
{
    if (!stream_) {
        Record(E_POINTER, E_POINTER, false);
        return -1;
    }
    LARGE_INTEGER zero;
    zero.QuadPart = 0;
    ULARGE_INTEGER now;
    now.QuadPart = 0;
    // Seeking by zero from the current place moves nothing and reports the position.
    HRESULT hr = stream_->Seek(zero, STREAM_SEEK_CUR, &now);
    Record(hr, hr, true);
    if (FAILED(hr))
        return -1;
    position_ = now.QuadPart;
    return static_cast<int64_t>(position_ & 0xFFFFFFFFu);
}

PptStreamWriter& PptStreamWriter::PushPosition()
{
    int64_t here = Tell();
    if (here >= 0)
        positions_.push_back(static_cast<uint64_t>(here));
    return *this;
}

PptStreamWriter& PptStreamWriter::PopPosition()
{
    // Positions come back last in, first out; with none saved the stream stays where it is.
    if (positions_.empty()) {
        Record(E_UNEXPECTED, E_UNEXPECTED, false);
        return *this;
    }
    uint64_t back = positions_.back();
    positions_.pop_back();
    return Seek(static_cast<int64_t>(back));
}
