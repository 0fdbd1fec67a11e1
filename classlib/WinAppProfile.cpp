// CWinApp's settings: registry values under the application's key, or an INI
// file when no registry key was set.

#include "classlib/WinApp.h"

#include <memory>
#include <vector>

namespace {

// Stores integers, strings and binary blocks by section and entry, either in the registry or in an
// INI file. A null m_pszRegistryKey selects the INI file named by m_pszProfileName; otherwise
// values live in HKEY_CURRENT_USER under Software, the registry key, the profile name and the
// section. GetSectionKey builds on GetAppRegistryKey, and both return an open key that the caller
// must close, which RegKey does at scope exit. Opening a section creates it if needed, even for a
// read.
class RegKey {
public:
    explicit RegKey(HKEY h = nullptr) : h_(h) {}
    ~RegKey()
    {
        if (h_)
            RegCloseKey(h_);
    }
    // Copies are barred because two objects holding one handle would close it twice.
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;
    HKEY get() const { return h_; }
    explicit operator bool() const { return h_ != nullptr; }

private:
    HKEY h_;
};

HKEY CreateSubKey(HKEY parent, LPCWSTR name)
{
    HKEY h = nullptr;
    DWORD disposition;
    // Opens the key if it exists and creates it otherwise, so callers need not tell the two apart.
    if (RegCreateKeyExW(parent, name, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr, &h,
                        &disposition) != ERROR_SUCCESS)
        return nullptr;
    return h;
}

// INI files keep binary values as two letters per byte, 'A' + low nibble
// then 'A' + high nibble.
CString EncodeBinary(const BYTE* pData, UINT nBytes)
{
    CString text;
    for (UINT i = 0; i < nBytes; ++i) {
        // The low nibble comes first: 0x4B gives 11, then 4, and is stored as "LE".
        text += (wchar_t)(L'A' + (pData[i] & 0x0F));
        text += (wchar_t)(L'A' + ((pData[i] >> 4) & 0x0F));
    }
    return text;
}

bool DecodeBinary(const CString& text, std::vector<BYTE>& out)
{
    int n = text.GetLength();
    // Each byte takes two letters, so an odd length cannot be a stored value.
    if (n % 2 != 0)
        return false;
    out.resize(n / 2);
    for (int i = 0; i < n / 2; ++i) {
        int lo = text[2 * i] - L'A';
        int hi = text[2 * i + 1] - L'A';
        // Only 'A' to 'P' are valid. A failure here leaves out partly filled, so the caller must
        // not use it after false.
        if (lo < 0 || lo > 15 || hi < 0 || hi > 15)
            return false;
        // Reverses the encoding: "LE" gives lo 11 and hi 4, which join as 0x4B.
        out[i] = (BYTE)(lo | (hi << 4));
    }
    return true;
}

}  // namespace

HKEY CWinApp::GetAppRegistryKey()
{
    if (!m_pszRegistryKey || !m_pszProfileName)
        return nullptr;
    RegKey software(CreateSubKey(HKEY_CURRENT_USER, L"Software"));
    if (!software)
        return nullptr;
    RegKey company(CreateSubKey(software.get(), m_pszRegistryKey));
    if (!company)
        return nullptr;
    // The parent keys close on return, but this one stays open and passes to the caller.
    return CreateSubKey(company.get(), m_pszProfileName);
}

HKEY CWinApp::GetSectionKey(LPCWSTR lpszSection)
{
    if (!lpszSection)
        return nullptr;
    RegKey app(GetAppRegistryKey());
    if (!app)
        return nullptr;
    return CreateSubKey(app.get(), lpszSection);
}

UINT CWinApp::GetProfileInt(LPCWSTR lpszSection, LPCWSTR lpszEntry, int nDefault)
{
    if (!m_pszRegistryKey)
        return ::GetPrivateProfileIntW(lpszSection, lpszEntry, nDefault, m_pszProfileName);
    RegKey section(GetSectionKey(lpszSection));
    if (!section)
        return (UINT)nDefault;
    DWORD value = 0;
    DWORD type = 0;
    DWORD size = sizeof value;
    // A value of another type or size gives the default, as does a missing one. Data longer than a
    // DWORD makes the query itself fail.
    if (RegQueryValueExW(section.get(), lpszEntry, nullptr, &type, (LPBYTE)&value, &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value)
        return (UINT)nDefault;
    return (UINT)value;
}

BOOL CWinApp::WriteProfileInt(LPCWSTR lpszSection, LPCWSTR lpszEntry, int nValue)
{
    if (!m_pszRegistryKey) {
        // The longest text, "-2147483648", needs 12 characters with its terminator.
        wchar_t text[16];
        swprintf(text, 16, L"%d", nValue);
        return ::WritePrivateProfileStringW(lpszSection, lpszEntry, text, m_pszProfileName);
    }
    RegKey section(GetSectionKey(lpszSection));
    if (!section)
        return FALSE;
    DWORD value = (DWORD)nValue;
    return RegSetValueExW(section.get(), lpszEntry, 0, REG_DWORD, (const BYTE*)&value, sizeof value) ==
           ERROR_SUCCESS;
}

CString CWinApp::GetProfileString(LPCWSTR lpszSection, LPCWSTR lpszEntry, LPCWSTR lpszDefault)
{
    CString fallback(lpszDefault ? lpszDefault : L"");
    if (!m_pszRegistryKey) {
        std::vector<wchar_t> buffer(256);
        for (;;) {
            DWORD n = ::GetPrivateProfileStringW(lpszSection, lpszEntry, fallback.GetString(), buffer.data(),
                                                 (DWORD)buffer.size(), m_pszProfileName);
            // A cut-off string is reported as buffer size less one, so 255 from a buffer of 256
            // may be incomplete. The buffer then doubles to 512 and the value is read again.
            if (n < buffer.size() - 1)
                return CString(buffer.data());
            buffer.resize(buffer.size() * 2);
        }
    }
    RegKey section(GetSectionKey(lpszSection));
    if (!section)
        return fallback;
    DWORD type = 0;
    DWORD size = 0;
    // This first query fetches only the type and the size in bytes; the data follows once the
    // buffer fits.
    if (RegQueryValueExW(section.get(), lpszEntry, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return fallback;
    // The extra element leaves room for a terminator: 10 stored bytes give 5 characters and a
    // buffer of 6.
    std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
    if (RegQueryValueExW(section.get(), lpszEntry, nullptr, &type, (LPBYTE)buffer.data(), &size) != ERROR_SUCCESS)
        return fallback;
    buffer[size / sizeof(wchar_t)] = L'\0';     // stored strings need not end in a terminator
    return CString(buffer.data());
}

BOOL CWinApp::WriteProfileString(LPCWSTR lpszSection, LPCWSTR lpszEntry, LPCWSTR lpszValue)
{
    if (!m_pszRegistryKey)
        return ::WritePrivateProfileStringW(lpszSection, lpszEntry, lpszValue, m_pszProfileName);
    // As with the INI function, a null entry removes the whole section and a null value removes
    // one entry.
    if (!lpszEntry) {
        RegKey app(GetAppRegistryKey());
        if (!app)
            return FALSE;
        LSTATUS status = RegDeleteTreeW(app.get(), lpszSection);
        // RegDeleteKeyW refuses a key that still has subkeys, so the tree goes first. Its own
        // result is not checked, since the key may already be gone.
        if (status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND)
            RegDeleteKeyW(app.get(), lpszSection);
        return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
    }
    RegKey section(GetSectionKey(lpszSection));
    if (!section)
        return FALSE;
    if (!lpszValue) {
        LSTATUS status = RegDeleteValueW(section.get(), lpszEntry);
        // An entry that was not there counts as deleted.
        return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
    }
    // The size is in bytes and includes the terminator: "abc" takes (3 + 1) * 2 = 8.
    DWORD bytes = (DWORD)((wcslen(lpszValue) + 1) * sizeof(wchar_t));
    return RegSetValueExW(section.get(), lpszEntry, 0, REG_SZ, (const BYTE*)lpszValue, bytes) == ERROR_SUCCESS;
}

BOOL CWinApp::GetProfileBinary(LPCWSTR lpszSection, LPCWSTR lpszEntry, LPBYTE* ppData, UINT* pBytes)
{
    *ppData = nullptr;
    *pBytes = 0;
    std::vector<BYTE> data;
    if (!m_pszRegistryKey) {
        CString text = GetProfileString(lpszSection, lpszEntry, nullptr);
        // In an INI file an empty value looks the same as a missing one, so both return FALSE. A
        // zero-length registry value succeeds with a count of 0.
        if (text.IsEmpty() || !DecodeBinary(text, data))
            return FALSE;
    } else {
        RegKey section(GetSectionKey(lpszSection));
        if (!section)
            return FALSE;
        DWORD type = 0;
        DWORD size = 0;
        if (RegQueryValueExW(section.get(), lpszEntry, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
            type != REG_BINARY)
            return FALSE;
        data.resize(size);
        if (size && RegQueryValueExW(section.get(), lpszEntry, nullptr, &type, data.data(), &size) != ERROR_SUCCESS)
            return FALSE;
        // The second query sets size to the bytes actually read, which may be fewer than first
        // reported.
        data.resize(size);
    }
    // At least one byte is allocated, so an empty value also hands the caller a block to free.
    auto copy = std::make_unique<BYTE[]>(data.size() ? data.size() : 1);
    std::copy(data.begin(), data.end(), copy.get());
    *pBytes = (UINT)data.size();
    *ppData = copy.release();   // owned by the caller (delete[])
    return TRUE;
}

BOOL CWinApp::WriteProfileBinary(LPCWSTR lpszSection, LPCWSTR lpszEntry, LPBYTE pData, UINT nBytes)
{
    if (!m_pszRegistryKey) {
        // The INI file holds text only, so the bytes go through the letter encoding that
        // GetProfileBinary undoes.
        CString text = EncodeBinary(pData, nBytes);
        return WriteProfileString(lpszSection, lpszEntry, text.GetString());
    }
    RegKey section(GetSectionKey(lpszSection));
    if (!section)
        return FALSE;
    return RegSetValueExW(section.get(), lpszEntry, 0, REG_BINARY, pData, nBytes) == ERROR_SUCCESS;
}
