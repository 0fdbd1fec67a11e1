/*
 * Collects facts about the running program and its Windows installation from the module loader,
 * version resources, the registry and the version call. The version functions form a chain: the
 * module path leads to the file's version block, whose two packed numbers become text and, on
 * request, a double. The owner lookup reads the registry first and falls back to the logon name.
 * Failures come back as empty strings, zero or false.
 */
#include "ModuleInfo.h"

#include <charconv>
#include <vector>

std::wstring GetModulePath()
{
    std::vector<wchar_t> buffer(MAX_PATH);
    // A path that does not fit is cut and its returned length equals the buffer size, so only a
    // smaller length proves it complete. The buffer doubles from 260 to 520 and so on up to 33280;
    // a path still cut there gives an empty result.
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0)
            return {};
        if (n < buffer.size())
            return std::wstring(buffer.data(), n);
        if (buffer.size() >= 32768)
            return {};
        buffer.resize(buffer.size() * 2);
    }
}

std::wstring GetModuleFolder()
{
    std::wstring path = GetModulePath();
    size_t slash = path.rfind(L'\\');
    // Adding 1 keeps the backslash: C:\Apps\q.exe gives C:\Apps\.
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

std::wstring FormatProductVersion(DWORD versionHigh, DWORD versionLow, double* number)
{
    std::wstring text = std::to_wstring(HIWORD(versionHigh)) + L"." + std::to_wstring(LOWORD(versionHigh));
    std::string digits = std::to_string(HIWORD(versionHigh)) + "." + std::to_string(LOWORD(versionHigh));
    if (versionLow != 0) {
        text += L"." + std::to_wstring(HIWORD(versionLow)) + L"." + std::to_wstring(LOWORD(versionLow));
        digits += std::to_string(HIWORD(versionLow)) + std::to_string(LOWORD(versionLow));
    }
    if (number) {
        *number = 0;
        // from_chars reads "." as the decimal point whatever the user's locale.
        std::from_chars(digits.data(), digits.data() + digits.size(), *number);
    }
    return text;
}

std::wstring GetFileVersionString(const std::wstring& path, double* number)
{
    // Cleared before the first early return, so a caller never keeps a stale number after a
    // failure.
    if (number)
        *number = 0;
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0)
        return {};
    std::vector<unsigned char> block(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, block.data()))
        return {};
    // VerQueryValueW points info into block, so block must stay alive until the numbers have been
    // read.
    VS_FIXEDFILEINFO* info = nullptr;
    UINT infoSize = 0;
    if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&info), &infoSize)
        || !info || infoSize < sizeof(VS_FIXEDFILEINFO))
        return {};
    return FormatProductVersion(info->dwProductVersionMS, info->dwProductVersionLS, number);
}

std::wstring GetModuleVersionString(double* number)
{
    return GetFileVersionString(GetModulePath(), number);
}

namespace {

// Asks for type and size first, then reads the data. Values that are not strings are refused, and
// value is left empty on failure. References in a REG_EXPAND_SZ value are not expanded.
bool ReadStringValue(HKEY key, const wchar_t* name, std::wstring& value)
{
    value.clear();
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS
        || (type != REG_SZ && type != REG_EXPAND_SZ))
        return false;
    // A registry string may be stored without its terminator, so one extra element is kept for it:
    // "Ann" stored in 6 bytes gets 4 elements, and the zero goes to index 3.
    std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1);
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size) != ERROR_SUCCESS)
        return false;
    buffer[size / sizeof(wchar_t)] = 0;
    value = buffer.data();
    return true;
}

std::wstring LogonUserName()
{
    wchar_t name[257];
    DWORD size = 257;
    return GetUserNameW(name, &size) ? std::wstring(name) : std::wstring();
}

} // namespace

bool ReadRegisteredOwner(HKEY root, const wchar_t* subKey, std::wstring* owner, std::wstring* organization)
{
    std::wstring foundOwner, foundOrganization;
    HKEY key = nullptr;
    // A key that cannot be opened is no failure here: both strings stay empty and the owner still
    // gets its fallback.
    if (RegOpenKeyExW(root, subKey, 0, KEY_QUERY_VALUE, &key) == ERROR_SUCCESS) {
        ReadStringValue(key, L"RegisteredOwner", foundOwner);
        ReadStringValue(key, L"RegisteredOrganization", foundOrganization);
        RegCloseKey(key);
    }
    if (foundOwner.empty())
        foundOwner = LogonUserName();
    // Must be worked out before the move below, which may empty foundOwner.
    const bool found = !foundOwner.empty();
    if (owner)
        *owner = std::move(foundOwner);
    if (organization)
        *organization = std::move(foundOrganization);
    return found;
}

bool GetRegisteredOwner(std::wstring* owner, std::wstring* organization)
{
    return ReadRegisteredOwner(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", owner, organization);
}

bool IsWindowsXPVersion(DWORD platformId, DWORD major, DWORD minor)
{
    return platformId == VER_PLATFORM_WIN32_NT && major > 4 && minor != 0;
}

bool IsWindowsXP()
{
    OSVERSIONINFOEXW extended = {};
    // The system tells the two structures apart by this size, so it must be set before the call;
    // the plain structure is tried when the extended one is refused.
    extended.dwOSVersionInfoSize = sizeof extended;
    if (GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&extended)))
        return IsWindowsXPVersion(extended.dwPlatformId, extended.dwMajorVersion, extended.dwMinorVersion);
    OSVERSIONINFOW plain = {};
    plain.dwOSVersionInfoSize = sizeof plain;
    if (GetVersionExW(&plain))
        return IsWindowsXPVersion(plain.dwPlatformId, plain.dwMajorVersion, plain.dwMinorVersion);
    return false;
}
