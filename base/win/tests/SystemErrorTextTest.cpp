#include "base/win/SystemErrorText.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <cwctype>

// The system's words for the file errors a writer meets, whether the code
// comes as a Win32 error or inside an HRESULT, on one line of its own.
TEST(SystemErrorText, FileErrorsReadAsTheSystemSaysThem)
{
    const struct {
        uint32_t code;
        DWORD win32;  // the error whose text it reads as
    } cases[] = {
        {ERROR_PATH_NOT_FOUND, ERROR_PATH_NOT_FOUND},
        {ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED},
        {ERROR_DISK_FULL, ERROR_DISK_FULL},
        {ERROR_ALREADY_EXISTS, ERROR_ALREADY_EXISTS},
        {static_cast<uint32_t>(HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND)), ERROR_PATH_NOT_FOUND},
        {static_cast<uint32_t>(STG_E_PATHNOTFOUND), ERROR_PATH_NOT_FOUND},
        {static_cast<uint32_t>(STG_E_ACCESSDENIED), ERROR_ACCESS_DENIED},
        {static_cast<uint32_t>(STG_E_MEDIUMFULL), ERROR_DISK_FULL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const std::wstring text = SystemErrorText(c.code);
        ASSERT_FALSE(text.empty());
        EXPECT_FALSE(std::iswspace(text.back())) << "the line end was left on";
        EXPECT_EQ(std::wstring::npos, text.find(L"Error 0x"));
        EXPECT_EQ(SystemErrorText(c.win32), text);
    }
}

TEST(SystemErrorText, ACodeWithoutTextIsShownAsItsNumber)
{
    EXPECT_EQ(L"Error 0x2000ABCD", SystemErrorText(0x2000ABCD));
    EXPECT_EQ(L"Error 0xA00CBEEF", SystemErrorText(0xA00CBEEF));
}
