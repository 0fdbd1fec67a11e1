#pragma once
// Small file and folder operations over wide paths.

#include <cstdint>
#include <string>

// True when path names an existing regular file (not a folder).
bool IsExistingFile(const std::wstring& path);
// True when path names an existing folder.
bool IsExistingFolder(const std::wstring& path);
// True when the file was deleted.
bool RemoveFile(const std::wstring& path);
// Creates one folder: 0 on success, else the C library's error number
// (EEXIST when it exists, ENOENT when its parent is missing); -1 for an empty path.
int MakeFolder(const std::wstring& path);
// Makes the folder unless it is there: 0 when it exists afterwards, else the
// system's error code (ERROR_ALREADY_EXISTS when a file has its name).
uint32_t MakeFolderIfMissing(const std::wstring& path);
// Copies source to target, overwriting target; true on success.
bool CopyFileTo(const std::wstring& target, const std::wstring& source);
// The system's error code of the last C run-time file call that failed
// (MakeFolder, the streams' opens, reads and writes); ERROR_WRITE_FAULT when
// the run time kept none.
uint32_t LastFileErrorCode();
// The size in bytes, 0 when the file is missing.
uint64_t GetFileSizeByName(const std::wstring& path);
// The user's local application-data folder (created when missing), else the
// folder named by TEMP; with a trailing backslash. Empty when neither is known.
std::wstring GetLocalAppDataFolder();
