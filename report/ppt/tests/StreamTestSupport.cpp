/*
 * Implements the streams and file helpers that the stream writer's tests share. Both stream
 * classes sit on a growable memory stream from CreateStreamOnHGlobal; FailingStream puts a write
 * budget and a seek switch in front of it and hands most other calls straight on. StreamBytes
 * takes a snapshot of any seekable stream, and the file helpers load expected bytes to compare
 * with it.
 */
#include "StreamTestSupport.h"

#include <windows.h>

#include <fstream>

MemoryStream::MemoryStream()
{
    // TRUE ties the memory block to the stream, so the last Release frees both.
    CreateStreamOnHGlobal(nullptr, TRUE, &stream_);
}

MemoryStream::~MemoryStream()
{
    if (stream_)
        stream_->Release();
}

std::vector<uint8_t> StreamBytes(IStream* stream)
{
    LARGE_INTEGER zero;
    zero.QuadPart = 0;
    ULARGE_INTEGER here, end;
    // A zero move from the current place only reports the position, which is restored at the end
    // so that a test can go on writing after a snapshot.
    stream->Seek(zero, STREAM_SEEK_CUR, &here);
    stream->Seek(zero, STREAM_SEEK_END, &end);
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    std::vector<uint8_t> bytes(static_cast<size_t>(end.QuadPart));
    ULONG read = 0;
    if (!bytes.empty())
        stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
    // Cut to what was really read, so a short read doesn't pass off the vector's initial zeros as
    // content.
    bytes.resize(read);
    LARGE_INTEGER back;
    back.QuadPart = static_cast<LONGLONG>(here.QuadPart);
    stream->Seek(back, STREAM_SEEK_SET, nullptr);
    return bytes;
}

std::vector<uint8_t> ReadFileByteVector(const std::wstring& path)
{
    const std::string bytes = ReadFileBytes(path);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::wstring TestDataPath(const wchar_t* name)
{
    // The source folder is a Unix path; Wine shows the root as drive Z:.
    std::wstring path = L"Z:" QUILLET_PPT_TEST_DATA L"/";
    path += name;
    // Runs after the name is added, so slashes in the root, the folder and the name are all
    // turned.
    for (wchar_t& c : path)
        if (c == L'/')
            c = L'\\';
    return path;
}

FailingStream::FailingStream(uint32_t writeBudget, HRESULT failCode)
    : writeBudget_(writeBudget), failCode_(failCode)
{
    CreateStreamOnHGlobal(nullptr, TRUE, &inner_);
}

FailingStream::~FailingStream()
{
    inner_->Release();
}

HRESULT FailingStream::QueryInterface(REFIID riid, void** object)
{
    if (riid == IID_IUnknown || riid == IID_IStream || riid == IID_ISequentialStream) {
        *object = static_cast<IStream*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG FailingStream::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&references_));
}

ULONG FailingStream::Release()
{
    // The count is kept in a local because no member may be touched after the delete.
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0)
        delete this;
    return static_cast<ULONG>(left);
}

HRESULT FailingStream::Read(void* place, ULONG count, ULONG* read)
{
    return inner_->Read(place, count, read);
}

HRESULT FailingStream::Write(const void* bytes, ULONG count, ULONG* written)
{
    // Stores as much as the budget allows. With 5 bytes, a first write of 4 leaves 1; a second
    // write of 4 stores 1 byte, sets written to 1 and returns failCode_. Once the budget is 0 the
    // inner stream isn't called, and a write of zero bytes still succeeds.
    const ULONG allowed = count <= writeBudget_ ? count : writeBudget_;
    ULONG done = 0;
    HRESULT hr = allowed ? inner_->Write(bytes, allowed, &done) : S_OK;
    writeBudget_ -= done;
    if (written)
        *written = done;
    if (FAILED(hr))
        return hr;
    return done == count ? S_OK : failCode_;
}

HRESULT FailingStream::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* now)
{
    // Only seeks made through this object fail; Bytes() goes to the inner stream and works even
    // while the switch is set.
    if (failSeeks)
        return STG_E_INVALIDFUNCTION;
    return inner_->Seek(move, origin, now);
}

// Resizing goes straight to the inner stream and uses none of the write budget.
HRESULT FailingStream::SetSize(ULARGE_INTEGER size) { return inner_->SetSize(size); }
HRESULT FailingStream::CopyTo(IStream* to, ULARGE_INTEGER count, ULARGE_INTEGER* read, ULARGE_INTEGER* written)
{
    return inner_->CopyTo(to, count, read, written);
}
HRESULT FailingStream::Commit(DWORD flags) { return inner_->Commit(flags); }
HRESULT FailingStream::Revert() { return inner_->Revert(); }
HRESULT FailingStream::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return STG_E_INVALIDFUNCTION; }
HRESULT FailingStream::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return STG_E_INVALIDFUNCTION; }
HRESULT FailingStream::Stat(STATSTG* stat, DWORD flags) { return inner_->Stat(stat, flags); }
HRESULT FailingStream::Clone(IStream** copy)
{
    *copy = nullptr;
    return E_NOTIMPL;
}
