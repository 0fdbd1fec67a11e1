/*
 * Creates the compound file and manages the lifetime of its storage and three streams. Create
 * makes the file and its storage, then passes the storage to Attach, which sets the class, opens
 * the streams and binds a writer to each. Close undoes this in reverse and commits; Create and
 * Attach call it first, so one storage is held at a time. The result of the latest step stays in
 * lastResult_.
 */
#include "report/ppt/PptCompoundFile.h"

#include "base/text/TextEncoding.h"

#include <windows.h>

#include <cstdio>

// {64818D10-4F9B-11CF-86EA-00AA00B929E8}
const CLSID kPowerPoint97ClassId = {0x64818D10, 0x4F9B, 0x11CF, {0x86, 0xEA, 0x00, 0xAA, 0x00, 0xB9, 0x29, 0xE8}};

const wchar_t* const PptCompoundFile::kStreamNames[kStreamCount] = {
    L"PowerPoint Document",
    L"Current User",
    L"\x0005" L"DocumentSummaryInformation",
};

namespace {
constexpr DWORD kCreateMode = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;

// Indexed like kStreamNames, so both tables must keep the same order.
const char* const kStreamErrors[PptCompoundFile::kStreamCount] = {
    "Error (%d) opening PowerPoint Document Stream.\n",
    "Error (%d) opening Current User Stream.\n",
    "Error (%d) opening PowerPoint Document Summary Info.\n",
};

std::string ToAnsi(const std::wstring& text)
{
    std::string ansi;
    WideToAnsi(ansi, text.c_str(), static_cast<int>(text.size()), CP_ACP);
    return ansi;
}

void ReportDocfileError(HRESULT hr, const std::wstring& path)
{
    std::fprintf(stderr, "Error (%d) opening docfile: %s\n", static_cast<int>(hr), ToAnsi(path).c_str());
    std::fflush(stderr);
}
}

bool PptCompoundFile::Create(const std::wstring& path)
{
    Close();
    // The storage library says little of why a file cannot be made ("call
    // failed" for a missing folder as for a folder in the file's place): the
    // file is made first, so that the system says why it cannot be.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        lastResult_ = HRESULT_FROM_WIN32(GetLastError());
        ReportDocfileError(lastResult_, path);
        return false;
    }
    // The handle was opened without sharing, so it must be closed before the storage library can
    // open the same path.
    CloseHandle(file);
    IStorage* storage = nullptr;
    HRESULT hr = StgCreateDocfile(path.c_str(), kCreateMode, 0, &storage);
    lastResult_ = hr;
    if (FAILED(hr) || !storage) {
        ReportDocfileError(FAILED(hr) ? hr : E_FAIL, path);
        lastResult_ = FAILED(hr) ? hr : E_FAIL;
        DeleteFileW(path.c_str());
        return false;
    }
    const bool attached = Attach(storage, path);
    // Attach holds its own reference, so this drops only the one from creation, whether or not
    // Attach succeeded.
    storage->Release();
    return attached;
}

bool PptCompoundFile::Attach(IStorage* storage, const std::wstring& path)
{
    Close();
    storage->AddRef();
    storage_ = storage;

    HRESULT hr = storage_->SetClass(kPowerPoint97ClassId);
    lastResult_ = hr;
    if (FAILED(hr)) {
        ReportDocfileError(hr, path);
        Close();
        // Close commits and so overwrites lastResult_; the original cause is put back.
        lastResult_ = hr;
        return false;
    }
    for (int i = 0; i < kStreamCount; ++i) {
        hr = storage_->CreateStream(kStreamNames[i], kCreateMode, 0, 0, &streams_[i]);
        lastResult_ = hr;
        if (FAILED(hr) || !streams_[i]) {
            std::fprintf(stderr, kStreamErrors[i], static_cast<int>(FAILED(hr) ? hr : E_FAIL));
            std::fflush(stderr);
            // Cleared so that Close does not release what a failed call left there.
            streams_[i] = nullptr;
            Close();
            lastResult_ = FAILED(hr) ? hr : E_FAIL;
            return false;
        }
        writers_[i].Attach(streams_[i]);
    }
    return true;
}

bool PptCompoundFile::Close()
{
    for (int i = 0; i < kStreamCount; ++i) {
        writers_[i].Detach();
        if (streams_[i]) {
            streams_[i]->Release();
            streams_[i] = nullptr;
        }
    }
    // Nothing open counts as success, so Close can be called repeatedly.
    if (!storage_)
        return true;
    // The streams are released before the commit, and the storage is released even when the commit
    // fails; the return value reports that failure.
    const HRESULT hr = storage_->Commit(STGC_DEFAULT);
    lastResult_ = hr;
    storage_->Release();
    storage_ = nullptr;
    return SUCCEEDED(hr);
}
