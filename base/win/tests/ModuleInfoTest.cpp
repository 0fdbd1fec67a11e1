#include "base/io/FileHelpers.h"
#include "base/win/ModuleInfo.h"
#include "TempFolder.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

std::wstring Lower(std::wstring text)
{
    for (wchar_t& c : text)
        c = towlower(c);
    return text;
}

std::wstring LogonUser()
{
    // Room for a 256-character user name and its terminating null; on failure the function returns
    // empty text, which the caller asserts against.
    wchar_t name[257];
    DWORD size = 257;
    return GetUserNameW(name, &size) ? std::wstring(name) : std::wstring();
}

// A registry key of the test's own under the current user, deleted afterwards.
class TempRegistryKey {
public:
    TempRegistryKey()
    {
        path_ = L"Software\\QuilletTests\\Owner" + std::to_wstring(GetCurrentProcessId()) + L"_"
            + std::to_wstring(GetTickCount64());
        RegCreateKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, nullptr);
    }
    ~TempRegistryKey()
    {
        // The handle is closed first because Windows keeps a deleted key until its last handle is
        // closed. RegDeleteKeyW refuses a key with subkeys, which is enough here since the tests
        // only add values.
        if (key_)
            RegCloseKey(key_);
        RegDeleteKeyW(HKEY_CURRENT_USER, path_.c_str());
    }
    void Set(const wchar_t* name, const std::wstring& value)
    {
        // The size is in bytes and includes the terminating null: "Org" is 4 wide characters, 8
        // bytes.
        RegSetValueExW(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
            static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }
    void SetNumber(const wchar_t* name, DWORD value)
    {
        RegSetValueExW(key_, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    }
    bool IsOpen() const { return key_ != nullptr; }
    const wchar_t* Path() const { return path_.c_str(); }

private:
    std::wstring path_;
    HKEY key_ = nullptr;
};

} // namespace

TEST(ModuleInfo, ModulePathIsTheTestProgram)
{
    const std::wstring path = GetModulePath();
    const std::wstring folder = GetModuleFolder();
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(IsExistingFile(path));
    const std::wstring tail = L"base_tests.exe";
    // Without this, a shorter path would make the unsigned subtraction below wrap round and substr
    // throw.
    ASSERT_GT(path.size(), tail.size());
    EXPECT_EQ(Lower(path.substr(path.size() - tail.size())), tail);
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), L'\\');
    EXPECT_EQ(path.compare(0, folder.size(), folder), 0);
    EXPECT_EQ(path.find(L'\\', folder.size()), std::wstring::npos);
}

TEST(ModuleInfo, VersionStringOfTheTestProgram)
{
    double number = 0;
    EXPECT_EQ(GetModuleVersionString(&number), L"3.7.0.2");
    // The parts after the first dot are joined as digits: 7, 0 and 2 make 3.702.
    EXPECT_DOUBLE_EQ(number, 3.702);
    EXPECT_EQ(GetModuleVersionString(), L"3.7.0.2");
}

TEST(ModuleInfo, VersionStringOfATwoPartVersion)
{
    double number = 0;
    EXPECT_EQ(GetFileVersionString(GetModuleFolder() + L"probe_library.dll", &number), L"2.5");
    EXPECT_DOUBLE_EQ(number, 2.5);
}

TEST(ModuleInfo, VersionStringIsEmptyWithoutAVersionResource)
{
    TempFolder dir;
    const std::wstring plain = dir.File(L"plain.dll");
    std::ofstream(plain.c_str(), std::ios::binary) << "MZ not really a program";
    // A value that no failure should leave behind, so the zero below proves that the call wrote
    // it.
    double number = 9;
    EXPECT_EQ(GetFileVersionString(plain, &number), L"");
    EXPECT_EQ(number, 0);
    number = 9;
    EXPECT_EQ(GetFileVersionString(dir.File(L"missing.exe"), &number), L"");
    EXPECT_EQ(number, 0);
}

TEST(ModuleInfo, FormatProductVersionDropsZeroBuildAndRevision)
{
    struct Case { WORD major, minor, build, revision; const wchar_t* text; double number; };
    const Case cases[] = {
        {1, 2, 0, 0, L"1.2", 1.2},
        {1, 2, 3, 4, L"1.2.3.4", 1.234},
        {1, 2, 0, 4, L"1.2.0.4", 1.204},
        {1, 2, 3, 0, L"1.2.3.0", 1.23},
        {10, 20, 0, 0, L"10.20", 10.2},
        {0, 0, 0, 0, L"0.0", 0},
        {65535, 65535, 65535, 65535, L"65535.65535.65535.65535", 65535.655356553565535},
    };
    for (const Case& c : cases) {
        double number = -1;
        EXPECT_EQ(FormatProductVersion(MAKELONG(c.minor, c.major), MAKELONG(c.revision, c.build), &number), c.text);
        EXPECT_DOUBLE_EQ(number, c.number) << c.text;
    }
    EXPECT_EQ(FormatProductVersion(MAKELONG(2, 1), 0, nullptr), L"1.2");
}

TEST(ModuleInfo, RegisteredOwnerOfTheInstallation)
{
    std::wstring owner, organization;
    EXPECT_TRUE(GetRegisteredOwner(&owner, &organization));
    EXPECT_FALSE(owner.empty());
    EXPECT_TRUE(GetRegisteredOwner(nullptr, nullptr));
}

TEST(ModuleInfo, RegisteredOwnerReadsBothValues)
{
    TempRegistryKey key;
    ASSERT_TRUE(key.IsOpen());
    key.Set(L"RegisteredOwner", L"Ada L\u00f6we");
    key.Set(L"RegisteredOrganization", L"Analytical \u6a5f\u68b0");
    std::wstring owner, organization;
    EXPECT_TRUE(ReadRegisteredOwner(HKEY_CURRENT_USER, key.Path(), &owner, &organization));
    EXPECT_EQ(owner, L"Ada L\u00f6we");
    EXPECT_EQ(organization, L"Analytical \u6a5f\u68b0");
    owner.clear();
    EXPECT_TRUE(ReadRegisteredOwner(HKEY_CURRENT_USER, key.Path(), &owner, nullptr));
    EXPECT_EQ(owner, L"Ada L\u00f6we");
}

TEST(ModuleInfo, RegisteredOwnerFallsBackToTheLogonUser)
{
    const std::wstring user = LogonUser();
    ASSERT_FALSE(user.empty());

    TempRegistryKey key;
    ASSERT_TRUE(key.IsOpen());
    key.Set(L"RegisteredOrganization", L"Org");
    std::wstring owner, organization;
    EXPECT_TRUE(ReadRegisteredOwner(HKEY_CURRENT_USER, key.Path(), &owner, &organization));
    EXPECT_EQ(owner, user);
    EXPECT_EQ(organization, L"Org");

    // An owner value that is empty or not text counts as missing.
    key.Set(L"RegisteredOwner", L"");
    EXPECT_TRUE(ReadRegisteredOwner(HKEY_CURRENT_USER, key.Path(), &owner, &organization));
    EXPECT_EQ(owner, user);
    key.SetNumber(L"RegisteredOwner", 7);
    EXPECT_TRUE(ReadRegisteredOwner(HKEY_CURRENT_USER, key.Path(), &owner, &organization));
    EXPECT_EQ(owner, user);

    // Old text in the output must be replaced by an empty string when the key does not exist,
    // while the owner still falls back.
    organization = L"stale";
    EXPECT_TRUE(ReadRegisteredOwner(HKEY_CURRENT_USER, L"Software\\QuilletTests\\NoSuchKey", &owner, &organization));
    EXPECT_EQ(owner, user);
    EXPECT_EQ(organization, L"");
}

TEST(ModuleInfo, WindowsXPMeansNTWithMajorAboveFourAndNonZeroMinor)
{
    // All three conditions must hold: 6.1 passes, 10.0 fails on its zero minor, 4.10 on its major
    // and the last row on its platform alone.
    struct Case { DWORD platform, major, minor; bool xp; };
    const Case cases[] = {
        {VER_PLATFORM_WIN32_NT, 5, 1, true},
        {VER_PLATFORM_WIN32_NT, 5, 2, true},
        {VER_PLATFORM_WIN32_NT, 6, 1, true},
        {VER_PLATFORM_WIN32_NT, 5, 0, false},
        {VER_PLATFORM_WIN32_NT, 6, 0, false},
        {VER_PLATFORM_WIN32_NT, 10, 0, false},
        {VER_PLATFORM_WIN32_NT, 4, 10, false},
        {VER_PLATFORM_WIN32_WINDOWS, 5, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsWindowsXPVersion(c.platform, c.major, c.minor), c.xp) << c.major << "." << c.minor;
}
