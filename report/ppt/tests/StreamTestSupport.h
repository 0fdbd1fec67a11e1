#pragma once
// Streams for the writer's tests: a memory stream and its bytes, and a
// stream that fails on demand.

#include "TestFiles.h"

#include <objidl.h>

#include <cstdint>
#include <string>
#include <vector>

// Owns one reference to a fresh growable memory stream.
class MemoryStream {
public:
    MemoryStream();
    ~MemoryStream();
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;
    IStream* get() const { return stream_; }

private:
    IStream* stream_ = nullptr;
};

// All bytes of a stream; its position is kept.
std::vector<uint8_t> StreamBytes(IStream* stream);
std::vector<uint8_t> ReadFileByteVector(const std::wstring& path);
std::wstring TestDataPath(const wchar_t* name);

// A memory stream whose writes fail once writeBudget bytes are used up
// (with failCode, or as a short write reporting S_OK when failCode is S_OK),
// and whose seeks fail while failSeeks is set. Reference counted; starts at 1.
class FailingStream final : public IStream {
public:
    FailingStream(uint32_t writeBudget, HRESULT failCode);

    bool failSeeks = false;
    std::vector<uint8_t> Bytes() const { return StreamBytes(inner_); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE Read(void* place, ULONG count, ULONG* read) override;
    HRESULT STDMETHODCALLTYPE Write(const void* bytes, ULONG count, ULONG* written) override;
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* now) override;
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER size) override;
    HRESULT STDMETHODCALLTYPE CopyTo(IStream* to, ULARGE_INTEGER count, ULARGE_INTEGER* read,
                                     ULARGE_INTEGER* written) override;
    HRESULT STDMETHODCALLTYPE Commit(DWORD flags) override;
    HRESULT STDMETHODCALLTYPE Revert() override;
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD type) override;
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD type) override;
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE Clone(IStream** copy) override;

private:
    ~FailingStream();

    LONG references_ = 1;
    IStream* inner_ = nullptr;  // owned reference
    uint32_t writeBudget_;
    HRESULT failCode_;
};
