/*
 * Tests small Windows helpers for files and folders, library loading and shell work, using a
 * temporary folder where files are needed. The helpers report failure through their result, in
 * differing ways: false, a zero size, a null pointer, a C error number or a Windows error code.
 * Empty or null arguments and missing paths have to end in such a result too. One test loads
 * probe_library.dll, which has to lie in the folder that GetModuleFolder returns.
 */
#include "base/win/DynamicLibrary.h"
#include "base/io/FileHelpers.h"
#include "base/win/ModuleInfo.h"
#include "base/win/ShellHelpers.h"
#include "TempFolder.h"
#include "TestFiles.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <string>

TEST(FileHelpers, IsExistingFileWantsARegularFile)
{
    TempFolder dir;
    const std::wstring file = dir.File(L"Gr\u00fc\u00dfe \u4e2d.txt");
    EXPECT_TRUE(WriteFileBytes(file, "x"));
    EXPECT_TRUE(IsExistingFile(file));
    EXPECT_FALSE(IsExistingFile(dir.File(L"missing.txt")));
    EXPECT_FALSE(IsExistingFile(dir.Path()));
    EXPECT_FALSE(IsExistingFile(L""));
}

TEST(FileHelpers, IsExistingFolderWantsAFolder)
{
    TempFolder dir;
    const std::wstring file = dir.File(L"file.txt");
    EXPECT_TRUE(WriteFileBytes(file, "x"));
    EXPECT_TRUE(IsExistingFolder(dir.Path()));
    EXPECT_FALSE(IsExistingFolder(file));
    EXPECT_FALSE(IsExistingFolder(dir.File(L"missing")));
    EXPECT_FALSE(IsExistingFolder(L""));
}

TEST(FileHelpers, GetFileSizeByNameIsZeroForMissingFile)
{
    TempFolder dir;
    EXPECT_TRUE(WriteFileBytes(dir.File(L"data.bin"), std::string(12345, 'q')));
    EXPECT_TRUE(WriteFileBytes(dir.File(L"empty.bin"), ""));
    EXPECT_EQ(GetFileSizeByName(dir.File(L"data.bin")), 12345u);
    // Zero stands for an empty file and for a missing one alike, so the size can't tell them
    // apart.
    EXPECT_EQ(GetFileSizeByName(dir.File(L"empty.bin")), 0u);
    EXPECT_EQ(GetFileSizeByName(dir.File(L"missing.bin")), 0u);
    EXPECT_EQ(GetFileSizeByName(L""), 0u);
}

TEST(FileHelpers, RemoveFileDeletesOnlyWhatExists)
{
    TempFolder dir;
    const std::wstring file = dir.File(L"old.txt");
    EXPECT_TRUE(WriteFileBytes(file, "x"));
    EXPECT_TRUE(RemoveFile(file));
    EXPECT_FALSE(IsExistingFile(file));
    EXPECT_FALSE(RemoveFile(file));
    EXPECT_FALSE(RemoveFile(L""));
}

TEST(FileHelpers, MakeFolderReportsTheErrorNumber)
{
    TempFolder dir;
    const std::wstring folder = dir.File(L"Images \u00e9t\u00e9");
    // The result is 0 or an errno value, except for an empty name, which gives -1. Missing parents
    // aren't created.
    EXPECT_EQ(MakeFolder(folder), 0);
    EXPECT_TRUE(IsExistingFolder(folder));
    EXPECT_EQ(MakeFolder(folder), EEXIST);
    EXPECT_EQ(MakeFolder(dir.File(L"no\\such\\parent")), ENOENT);
    EXPECT_EQ(MakeFolder(L""), -1);
}

TEST(FileHelpers, EnsureFolderAnswersZeroWhenTheFolderIsThere)
{
    TempFolder dir;
    const std::wstring folder = dir.File(L"made");
    // Unlike MakeFolder, this returns Windows error codes and counts an existing folder as
    // success, so the second call also gives 0. A file in the folder's place is still an error.
    EXPECT_EQ(0u, MakeFolderIfMissing(folder));
    EXPECT_TRUE(IsExistingFolder(folder));
    EXPECT_EQ(0u, MakeFolderIfMissing(folder));
    ASSERT_TRUE(WriteFileBytes(dir.File(L"file"), "x"));
    EXPECT_EQ(static_cast<uint32_t>(ERROR_ALREADY_EXISTS), MakeFolderIfMissing(dir.File(L"file")));
    EXPECT_EQ(static_cast<uint32_t>(ERROR_PATH_NOT_FOUND), MakeFolderIfMissing(dir.File(L"no\\such\\parent")));
}

// The system's reason for a failed folder or file, as the run time kept it.
TEST(FileHelpers, LastFileErrorCodeIsTheSystemsReason)
{
    TempFolder dir;
    const std::wstring folder = dir.File(L"made");
    ASSERT_EQ(MakeFolder(folder), 0);
    EXPECT_EQ(MakeFolder(folder), EEXIST);
    // Has to be read right after the failing call, because the next failure replaces it.
    EXPECT_EQ(LastFileErrorCode(), static_cast<uint32_t>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(MakeFolder(dir.File(L"no\\such\\parent")), ENOENT);
    EXPECT_EQ(LastFileErrorCode(), static_cast<uint32_t>(ERROR_PATH_NOT_FOUND));
    // A folder where a file is asked for.
    EXPECT_EQ(nullptr, _wfopen(folder.c_str(), L"wb"));
    // The failing call here is _wfopen itself, so the code isn't tied to MakeFolder.
    EXPECT_EQ(LastFileErrorCode(), static_cast<uint32_t>(ERROR_ACCESS_DENIED));
}

TEST(FileHelpers, CopyFileToOverwritesTheTarget)
{
    TempFolder dir;
    const std::wstring source = dir.File(L"source.txt");
    const std::wstring target = dir.File(L"target \u4e2d.txt");
    EXPECT_TRUE(WriteFileBytes(source, "new contents"));
    // The target comes first, the reverse of the Windows CopyFile order; swapped arguments would
    // overwrite the source.
    EXPECT_TRUE(CopyFileTo(target, source));
    EXPECT_EQ(ReadFileBytes(target), "new contents");

    // The old 28 bytes are longer than the new 12, so a copy that doesn't cut the file would leave
    // a visible tail.
    EXPECT_TRUE(WriteFileBytes(target, "old contents that are longer"));
    EXPECT_TRUE(CopyFileTo(target, source));
    EXPECT_EQ(ReadFileBytes(target), "new contents");
    EXPECT_EQ(ReadFileBytes(source), "new contents");
}

TEST(FileHelpers, CopyFileToFailsWithoutHarmingTheTarget)
{
    TempFolder dir;
    const std::wstring target = dir.File(L"target.txt");
    EXPECT_TRUE(WriteFileBytes(target, "keep me"));
    EXPECT_FALSE(CopyFileTo(target, dir.File(L"missing.txt")));
    EXPECT_EQ(ReadFileBytes(target), "keep me");
    // Here target.txt is the source, and the copy fails because the destination's folder doesn't
    // exist.
    EXPECT_FALSE(CopyFileTo(dir.File(L"no-folder\\copy.txt"), target));
    EXPECT_FALSE(CopyFileTo(L"", target));
}

TEST(FileHelpers, LocalAppDataFolderExistsWithTrailingBackslash)
{
    const std::wstring folder = GetLocalAppDataFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), L'\\');
    EXPECT_TRUE(IsExistingFolder(folder));
}

TEST(DynamicLibrary, LoadsAndCallsAnExportedEntry)
{
    // No separator is added, so the folder has to end in a backslash.
    const std::wstring path = GetModuleFolder() + L"probe_library.dll";
    HMODULE module = LoadModule(path.c_str());
    ASSERT_NE(module, nullptr);
    using Answer = int (*)();
    // The step through void (*)() keeps compilers from warning about a cast between unlike
    // function types. Answer must match the export's real signature, as nothing checks it.
    auto answer = reinterpret_cast<Answer>(reinterpret_cast<void (*)()>(GetModuleProc(module, L"ProbeAnswer")));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(GetModuleProc(module, L"NoSuchEntry"), nullptr);
    EXPECT_EQ(GetModuleProc(module, L""), nullptr);
    EXPECT_EQ(GetModuleProc(nullptr, L"ProbeAnswer"), nullptr);
    // Comes last: the answer pointer is invalid once the module is unloaded.
    EXPECT_TRUE(FreeModule(module));
}

TEST(DynamicLibrary, MissingLibraryGivesNull)
{
    TempFolder dir;
    EXPECT_EQ(LoadModule(dir.File(L"missing.dll").c_str()), nullptr);
    EXPECT_EQ(LoadModule(L""), nullptr);
    EXPECT_EQ(LoadModule(nullptr), nullptr);
    EXPECT_FALSE(FreeModule(nullptr));
}

TEST(ShellHelpers, OpenWithShellFailsForEmptyOrMissingPath)
{
    TempFolder dir;
    EXPECT_FALSE(OpenWithShell(L"", L"", SW_SHOWNORMAL));
    EXPECT_FALSE(OpenWithShell(dir.File(L"missing.kvd"), L"", SW_SHOWNORMAL));
}

TEST(ShellHelpers, ClipboardImageTypeNames)
{
    struct Case { UINT format; bool known; const char* name; };
    // CF_DIBV5 is a picture format as well but gets no name. For a format without a name the
    // output string keeps its former content, hence the preset text.
    const Case cases[] = {
        {CF_BITMAP, true, "BMP"},
        {CF_TIFF, true, "TIFF"},
        {CF_DIB, true, "DIB"},
        {CF_DIBV5, false, "unchanged"},
        {CF_TEXT, false, "unchanged"},
        {CF_UNICODETEXT, false, "unchanged"},
    };
    for (const Case& c : cases) {
        std::string name = "unchanged";
        EXPECT_EQ(GetClipboardImageTypeName(c.format, name), c.known) << c.format;
        EXPECT_EQ(name, c.name);
    }
}
