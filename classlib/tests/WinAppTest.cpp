// CWinApp: the application object's registration and its profile values in
// the registry (and in an INI file when no registry key is set).

#include "WindowTestSupport.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Each test has a company key of its own, so that no test sees another's
// leftovers in the prefix's registry.
class ProfileTest : public ::testing::Test {
protected:
    // The key is named after the running test. It is deleted here as well as in TearDown, because
    // a run that was broken off never reached its TearDown.
    void SetUp() override
    {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Widening character by character is enough, since a test name is a plain identifier.
        m_company = L"Quillet Classlib Tests " + std::wstring(name.begin(), name.end());
        m_pszCompany = m_company.c_str();
        ::RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software\\" + m_company).c_str());
    }
    void TearDown() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software\\" + m_company).c_str()); }

    std::wstring m_company;
    // Points into m_company, so that string must not change after SetUp.
    LPCWSTR m_pszCompany = nullptr;

    // Reads a value the way another program would, straight from the registry.
    bool ReadRaw(const std::wstring& subKey, LPCWSTR name, DWORD* pType, std::vector<BYTE>* pData)
    {
        HKEY h;
        std::wstring path = std::wstring(L"Software\\") + m_pszCompany + L"\\" + subKey;
        if (::RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS)
            return false;
        // The first query passes no buffer and only learns the size, the second fetches the data.
        // Type and data count only when the result is true; the key is closed either way.
        DWORD size = 0;
        bool ok = ::RegQueryValueExW(h, name, nullptr, pType, nullptr, &size) == ERROR_SUCCESS;
        if (ok) {
            pData->resize(size);
            ok = ::RegQueryValueExW(h, name, nullptr, pType, pData->data(), &size) == ERROR_SUCCESS;
        }
        ::RegCloseKey(h);
        return ok;
    }
};

// Ends its start in InitInstance, as a print-only run does, after pumping a
// message of its work.
class CPumpThenEndApp : public CWinApp {
public:
    CPumpThenEndApp() : CWinApp(L"ClasslibPumpThenEndApp") {}
    BOOL InitInstance() override
    {
        ::PostThreadMessageW(::GetCurrentThreadId(), WM_APP + 7, 5, 0);
        // The message was posted to this very thread, so the pump finds it without waiting. Its
        // wParam of 5 stays behind in m_msgCur, which must not turn into the exit code.
        m_pumped = PumpMessage() && m_msgCur.message == WM_APP + 7;
        return FALSE;
    }
    bool m_pumped = false;
};

}  // namespace

TEST(WinAppStart, AStartEndedInInitInstanceExitsWithZeroWhateverItPumped)
{
    CPumpThenEndApp app;
    // An array and not a literal, because the parameter is a pointer to writable text.
    wchar_t commandLine[] = L"";
    EXPECT_EQ(0, AfxWinMain(::GetModuleHandleW(nullptr), nullptr, commandLine, SW_HIDE));
    EXPECT_TRUE(app.m_pumped);
}

TEST_F(ProfileTest, ApplicationObjectRegistersItself)
{
    // Application objects register themselves on construction, so one left alive by another test
    // would show up here.
    EXPECT_EQ(nullptr, AfxGetApp());
    {
        // The inner block ends the object's life, so that the checks after it can see the
        // registration undone.
        CWinApp app(L"ClasslibTestApp");
        EXPECT_EQ(&app, AfxGetApp());
        EXPECT_EQ(&app, AfxGetThread());
        EXPECT_STREQ(L"ClasslibTestApp", AfxGetAppName());
        CWnd main;
        ASSERT_TRUE(CreateTopLevel(main));
        app.m_pMainWnd = &main;
        EXPECT_EQ(&main, AfxGetMainWnd());
        // The main window going away ends the loop.
        main.DestroyWindow();
        EXPECT_EQ(nullptr, app.m_pMainWnd);
        // Destroying the main window has cleared the pointer and posted WM_QUIT. Taking the
        // message out of the queue also keeps it from ending a message loop in a later test.
        MSG msg;
        EXPECT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    }
    EXPECT_EQ(nullptr, AfxGetApp());
    EXPECT_EQ(nullptr, AfxGetThread());
}

TEST_F(ProfileTest, ValuesRoundTripUnderRegistryKeyAndProfileName)
{
    CWinApp app(L"ClasslibTestApp");
    // From here on values go to the registry, and the profile name becomes the application's name
    // without any extension.
    app.SetRegistryKey(m_pszCompany);
    EXPECT_STREQ(m_pszCompany, app.m_pszRegistryKey);
    EXPECT_STREQ(L"ClasslibTestApp", app.m_pszProfileName);

    BYTE blob[] = {0, 1, 2, 0xFE, 0xFF};
    EXPECT_TRUE(app.WriteProfileInt(L"Settings", L"Count", -5));
    EXPECT_TRUE(app.WriteProfileString(L"Settings", L"Name", L"Tessaform \x00e9t\x00e9"));
    EXPECT_TRUE(app.WriteProfileBinary(L"Settings", L"Blob", blob, sizeof blob));

    // The function returns an unsigned value, so -5 comes back as its unsigned equal. The default
    // of 9 would give away a value that was not found.
    EXPECT_EQ((UINT)-5, app.GetProfileInt(L"Settings", L"Count", 9));
    EXPECT_EQ(CString(L"Tessaform \x00e9t\x00e9"), app.GetProfileString(L"Settings", L"Name"));
    BYTE* data = nullptr;
    UINT bytes = 0;
    ASSERT_TRUE(app.GetProfileBinary(L"Settings", L"Blob", &data, &bytes));
    // The returned buffer belongs to the caller, who frees it with delete[].
    std::unique_ptr<BYTE[]> owned(data);
    EXPECT_EQ(std::vector<BYTE>(blob, blob + sizeof blob), std::vector<BYTE>(data, data + bytes));

    // The stored layout: HKCU\Software\<key>\<profile>\<section>, typed values.
    DWORD type = 0;
    std::vector<BYTE> raw;
    ASSERT_TRUE(ReadRaw(L"ClasslibTestApp\\Settings", L"Count", &type, &raw));
    EXPECT_EQ((DWORD)REG_DWORD, type);
    ASSERT_TRUE(ReadRaw(L"ClasslibTestApp\\Settings", L"Name", &type, &raw));
    EXPECT_EQ((DWORD)REG_SZ, type);
    ASSERT_TRUE(ReadRaw(L"ClasslibTestApp\\Settings", L"Blob", &type, &raw));
    EXPECT_EQ((DWORD)REG_BINARY, type);

    // A new profile name (freed and replaced, as the application does) is
    // used for everything after.
    free(const_cast<LPWSTR>(app.m_pszProfileName));
    // The old name was released with free, so the new one has to come from malloc as well, which
    // _wcsdup uses.
    app.m_pszProfileName = _wcsdup(L"Other Profile");
    // The new name has no Count yet, so the default comes back although -5 is still stored under
    // the old name.
    EXPECT_EQ(9u, app.GetProfileInt(L"Settings", L"Count", 9));
    EXPECT_TRUE(app.WriteProfileInt(L"Settings", L"Count", 12));
    EXPECT_TRUE(ReadRaw(L"Other Profile\\Settings", L"Count", &type, &raw));
}

TEST_F(ProfileTest, MissingOrMistypedValuesGiveTheDefault)
{
    CWinApp app(L"ClasslibTestApp");
    app.SetRegistryKey(m_pszCompany);
    ASSERT_TRUE(app.WriteProfileString(L"S", L"Text", L"12"));
    ASSERT_TRUE(app.WriteProfileInt(L"S", L"Number", 4));

    struct IntCase {
        LPCWSTR section;
        LPCWSTR entry;
        UINT expected;
    };
    // In turn a missing entry, a missing section, an entry of the wrong type and a good one. The
    // text "12" is not converted to a number.
    const IntCase ints[] = {{L"S", L"Missing", 77}, {L"Nowhere", L"Number", 77}, {L"S", L"Text", 77}, {L"S", L"Number", 4}};
    for (const IntCase& c : ints)
        EXPECT_EQ(c.expected, app.GetProfileInt(c.section, c.entry, 77)) << c.entry;

    EXPECT_EQ(CString(L"dflt"), app.GetProfileString(L"S", L"Number", L"dflt"));
    EXPECT_EQ(CString(), app.GetProfileString(L"S", L"Missing"));
    // Both outputs start with values other than null and zero, so the checks show that a failing
    // call resets them.
    BYTE* data = reinterpret_cast<BYTE*>(1);
    UINT bytes = 1;
    EXPECT_FALSE(app.GetProfileBinary(L"S", L"Text", &data, &bytes));
    EXPECT_EQ(nullptr, data);
    EXPECT_EQ(0u, bytes);

    // Removing an entry, then the whole section.
    EXPECT_TRUE(app.WriteProfileString(L"S", L"Text", nullptr));
    EXPECT_EQ(CString(L"gone"), app.GetProfileString(L"S", L"Text", L"gone"));
    // A null value removes one entry; a null entry name removes the section with everything in it,
    // so Number is gone too.
    EXPECT_TRUE(app.WriteProfileString(L"S", nullptr, nullptr));
    EXPECT_EQ(77u, app.GetProfileInt(L"S", L"Number", 77));
}

TEST_F(ProfileTest, WithoutRegistryKeyValuesGoToTheIniFile)
{
    TempFolder folder;
    CWinApp app(L"ClasslibTestApp");
    // A full path is needed, since Windows looks for an INI file named without one in its own
    // directory.
    app.m_pszProfileName = _wcsdup(folder.File(L"settings.ini").c_str());
    BYTE blob[] = {0x12, 0xA0};
    EXPECT_TRUE(app.WriteProfileInt(L"Main", L"Count", 31));
    EXPECT_TRUE(app.WriteProfileString(L"Main", L"Name", L"value"));
    EXPECT_TRUE(app.WriteProfileBinary(L"Main", L"Blob", blob, sizeof blob));
    EXPECT_EQ(31u, app.GetProfileInt(L"Main", L"Count", 0));
    EXPECT_EQ(CString(L"value"), app.GetProfileString(L"Main", L"Name"));
    // Each byte is written as two letters, low half first, counted from A. 0x12 gives 2 and 1, so
    // C and B; 0xA0 gives 0 and 10, so A and K.
    EXPECT_EQ(CString(L"CBAK"), app.GetProfileString(L"Main", L"Blob"));
    BYTE* data = nullptr;
    UINT bytes = 0;
    ASSERT_TRUE(app.GetProfileBinary(L"Main", L"Blob", &data, &bytes));
    std::unique_ptr<BYTE[]> owned(data);
    EXPECT_EQ(std::vector<BYTE>(blob, blob + 2), std::vector<BYTE>(data, data + bytes));
    // A damaged text is no binary value.
    EXPECT_TRUE(app.WriteProfileString(L"Main", L"Bad", L"ABZ"));
    // "ABZ" has an odd number of letters, and Z lies past P, the letter for 15.
    EXPECT_FALSE(app.GetProfileBinary(L"Main", L"Bad", &data, &bytes));
    EXPECT_EQ(::GetFileAttributesW(folder.File(L"settings.ini").c_str()) != INVALID_FILE_ATTRIBUTES, true);
}

TEST_F(ProfileTest, WinInitNamesTheApplicationAfterItsProgram)
{
    // Made without a name, so AfxWinInit has to take one from the program file. The expected texts
    // are this test program's own file name, and renaming the program means changing them.
    CWinApp app;
    wchar_t cmdLine[] = L"/x";
    ASSERT_TRUE(AfxWinInit(::GetModuleHandleW(nullptr), nullptr, cmdLine, SW_SHOWMINIMIZED));
    EXPECT_STREQ(L"classlib_window_tests", app.m_pszExeName);
    EXPECT_STREQ(L"classlib_window_tests", app.m_pszAppName);
    EXPECT_STREQ(L"classlib_window_tests.INI", app.m_pszProfileName);
    EXPECT_EQ(SW_SHOWMINIMIZED, app.m_nCmdShow);
    // This compares pointers: the application keeps the caller's buffer and makes no copy, so the
    // buffer has to stay alive.
    EXPECT_EQ(cmdLine, app.m_lpCmdLine);
    // Without a registry key the settings go to the INI file; SetRegistryKey
    // moves them to the registry under the application's name.
    app.SetRegistryKey(m_pszCompany);
    // The .INI ending is gone, because the name now serves as a registry key.
    EXPECT_STREQ(L"classlib_window_tests", app.m_pszProfileName);
}
