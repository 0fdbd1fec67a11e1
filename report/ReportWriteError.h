#pragma once
// Where a report writer could not write and the system's reason, so that
// the user can be told which file or folder failed and why.

#include <cstdint>
#include <string>

struct ReportWriteError {
    std::wstring path;  // the file or folder; empty while nothing failed
    uint32_t code = 0;  // a Win32 error code or an HRESULT (base/win/SystemErrorText.h)

    bool Failed() const { return !path.empty(); }
    // The first failure of a run is the one to tell: what follows from it
    // says less.
    void Set(const std::wstring& failedPath, uint32_t failedCode)
    {
        if (path.empty()) {
            path = failedPath;
            code = failedCode;
        }
    }
    void Clear() { *this = ReportWriteError(); }
};
