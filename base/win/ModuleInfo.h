#pragma once
// Facts about the running program and the system it runs on: the program's
// path and version, the registered owner, the Windows version.

#include <windows.h>

#include <string>

// The running program's file path, and its folder with a trailing backslash.
std::wstring GetModulePath();
std::wstring GetModuleFolder();

// Product version "major.minor", with ".build.revision" when those are not
// both 0; *number (when asked) gets the text with every "." after the first
// removed, read as a number (1.2.3.4 gives 1.234).
std::wstring FormatProductVersion(DWORD versionHigh, DWORD versionLow, double* number);
// The product version of a file's version resource; empty (and 0) when it has none.
std::wstring GetFileVersionString(const std::wstring& path, double* number);
// The product version of the running program.
std::wstring GetModuleVersionString(double* number = nullptr);

// "RegisteredOwner" and "RegisteredOrganization" of the Windows installation
// (either output may be null); the owner falls back to the logon user name.
// True when there is an owner.
bool GetRegisteredOwner(std::wstring* owner, std::wstring* organization);
// The same, read from a key of one's choosing.
bool ReadRegisteredOwner(HKEY root, const wchar_t* subKey, std::wstring* owner, std::wstring* organization);

// True on an NT-platform system whose major version is above 4 and whose minor version is not 0.
bool IsWindowsXP();
bool IsWindowsXPVersion(DWORD platformId, DWORD major, DWORD minor);
