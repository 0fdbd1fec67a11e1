#pragma once
// The presentation's compound file: the docfile with the PowerPoint 97 class
// id and its three streams, each with the record writer that fills it.
// Storage failures are reported with their result code on standard error.

#include "report/ppt/PptStreamWriter.h"

#include <objidl.h>

#include <string>

extern const CLSID kPowerPoint97ClassId;

class PptCompoundFile {
public:
    enum StreamIndex { kDocumentStream, kCurrentUserStream, kSummaryStream, kStreamCount };
    static const wchar_t* const kStreamNames[kStreamCount];

    PptCompoundFile() = default;
    ~PptCompoundFile() { Close(); }
    PptCompoundFile(const PptCompoundFile&) = delete;
    PptCompoundFile& operator=(const PptCompoundFile&) = delete;

    // Creates (or replaces) the file in direct mode, sets the class id and
    // creates the streams. Closes what was open first.
    bool Create(const std::wstring& path);
    // The same on a storage the caller opened (this takes its own reference).
    bool Attach(IStorage* storage, const std::wstring& path);
    // Releases the streams and the storage; false when the final commit failed.
    bool Close();

    // The result of the last storage call.
    HRESULT LastResult() const { return lastResult_; }
    bool IsOpen() const { return storage_ != nullptr; }
    PptStreamWriter& Stream(StreamIndex index) { return writers_[index]; }
    PptStreamWriter& DocumentStream() { return writers_[kDocumentStream]; }
    PptStreamWriter& CurrentUserStream() { return writers_[kCurrentUserStream]; }
    PptStreamWriter& SummaryStream() { return writers_[kSummaryStream]; }

private:
    IStorage* storage_ = nullptr;                 // owned reference
    IStream* streams_[kStreamCount] = {};         // owned references
    PptStreamWriter writers_[kStreamCount];
    HRESULT lastResult_ = S_OK;
};
