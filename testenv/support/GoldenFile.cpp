#include "GoldenFile.h"
#include "TestFiles.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The build hands source paths over as UTF-8; read byte by byte as the ANSI
// code page, a folder with any other character would not be found.
std::wstring WidePath(const std::string& utf8)
{
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring wide(size_t(n > 0 ? n : 0), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), wide.data(), n);
    return wide;
}

}  // namespace

void ExpectMatchesGolden(const std::string& path, const std::string& text, const char* what)
{
    const std::wstring widePath = WidePath(path);
    ASSERT_FALSE(widePath.empty()) << "golden path is not UTF-8: " << path;
    const char* update = std::getenv("QUILLET_UPDATE_GOLDEN");
    if (update && *update == '1') {
        EXPECT_TRUE(WriteFileBytes(widePath, text)) << "cannot write " << path;
        return;
    }
    ASSERT_NE(GetFileAttributesW(widePath.c_str()), INVALID_FILE_ATTRIBUTES)
        << "no golden dump " << path << "; run with QUILLET_UPDATE_GOLDEN=1 and review it";
    EXPECT_EQ(ReadFileBytes(widePath), text) << what << " differs from " << path;
}
