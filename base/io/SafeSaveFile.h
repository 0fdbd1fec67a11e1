#pragma once
// Saving without ever destroying the previous file: the new content goes to
// a temporary file in the target's own folder (so the final rename cannot
// cross volumes), which replaces the target only once it is complete.

#include <string>

class CSafeSaveFile {
public:
    // Makes the temporary file; GetTemporaryPath is empty when it cannot be made.
    explicit CSafeSaveFile(const std::wstring& target);
    // Deletes the temporary file unless it was committed.
    ~CSafeSaveFile();
    CSafeSaveFile(const CSafeSaveFile&) = delete;
    CSafeSaveFile& operator=(const CSafeSaveFile&) = delete;

    const std::wstring& GetTargetPath() const { return target_; }
    const std::wstring& GetTemporaryPath() const { return temporary_; }

    // Replaces the target with the written temporary file (which must be
    // closed). False when that fails (a read-only target, a folder in its
    // place): the target is then as it was and the temporary file is gone.
    bool Commit();
    // Drops the temporary file; the target stays as it was.
    void Abandon();

private:
    std::wstring target_;
    std::wstring temporary_;   // owned file; empty once committed or abandoned
};
