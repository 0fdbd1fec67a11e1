/*
 * Checks saving through a temporary file that takes the target's place on commit. A caller
 * constructs the object with the target path, writes the content to the path from GetTemporaryPath
 * and then calls Commit; until that succeeds the target keeps its old bytes. The end of the
 * object's life has to remove an uncommitted temporary file, so the tests that count leftover
 * files let the object go out of scope first.
 */
#include "DocioFixtures.h"

#include "base/io/SafeSaveFile.h"

#include <windows.h>

#include <algorithm>
#include <string>

namespace {

class SafeSaveFileTest : public DocioTest {
protected:
    // Files of the temporary folder other than the listed ones.
    int StrayFiles(std::initializer_list<std::wstring> known)
    {
        int count = 0;
        WIN32_FIND_DATAW data;
        HANDLE search = FindFirstFileW(temp_.File(L"*").c_str(), &data);
        if (search == INVALID_HANDLE_VALUE)
            return 0;
        do {
            const std::wstring name = data.cFileName;
            // In a do-while loop, continue goes to the condition, so FindNextFileW still moves on.
            // This also passes over the "." and ".." entries.
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                continue;
            if (std::find(known.begin(), known.end(), name) == known.end())
                ++count;
        } while (FindNextFileW(search, &data));
        FindClose(search);
        return count;
    }
};

TEST_F(SafeSaveFileTest, CommitReplacesTheTargetInOneStep)
{
    const std::wstring target = temp_.File(L"\x65e5\x672c Trip.kvd");
    EXPECT_TRUE(WriteFileBytes(target, "old content"));
    {
        CSafeSaveFile save(target);
        ASSERT_FALSE(save.GetTemporaryPath().empty());
        // The temporary file has to lie in the target's own folder, and so on the same volume,
        // where a rename needs no copying. The compared part is one character longer than the
        // folder path, to take in the backslash.
        EXPECT_EQ(temp_.Path() + L"\\", save.GetTemporaryPath().substr(0, temp_.Path().size() + 1));
        EXPECT_TRUE(WriteFileBytes(save.GetTemporaryPath(), "new content"));
        EXPECT_EQ("old content", ReadFileBytes(target));
        ASSERT_TRUE(save.Commit());
    }
    EXPECT_EQ("new content", ReadFileBytes(target));
    EXPECT_EQ(0, StrayFiles({L"\x65e5\x672c Trip.kvd"}));
}

TEST_F(SafeSaveFileTest, NewFileIsCreated)
{
    // Nothing exists under this name yet, so Commit has to work without an old file to replace.
    const std::wstring target = temp_.File(L"new.kvd");
    CSafeSaveFile save(target);
    EXPECT_TRUE(WriteFileBytes(save.GetTemporaryPath(), "content"));
    ASSERT_TRUE(save.Commit());
    EXPECT_EQ("content", ReadFileBytes(target));
}

TEST_F(SafeSaveFileTest, AbandonedOrFailedSavesLeaveTheOldFile)
{
    const std::wstring target = temp_.File(L"doc.kvd");
    EXPECT_TRUE(WriteFileBytes(target, "old content"));
    {
        CSafeSaveFile save(target);
        EXPECT_TRUE(WriteFileBytes(save.GetTemporaryPath(), "half wri"));
    }   // never committed: a write failed
    EXPECT_EQ("old content", ReadFileBytes(target));
    EXPECT_EQ(0, StrayFiles({L"doc.kvd"}));

    // The attribute lets the temporary file be written as usual and makes only the replacement
    // fail, so the failure comes from Commit itself.
    SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY);
    {
        CSafeSaveFile save(target);
        EXPECT_TRUE(WriteFileBytes(save.GetTemporaryPath(), "new content"));
        EXPECT_FALSE(save.Commit());
    }
    // Windows does not delete read-only files, so the attribute is cleared before the folder is
    // done with.
    SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ("old content", ReadFileBytes(target));
    EXPECT_EQ(0, StrayFiles({L"doc.kvd"}));
}

TEST_F(SafeSaveFileTest, TargetsThatCannotBeWrittenFail)
{
    const std::wstring folderTarget = temp_.File(L"folder.kvd");
    CreateDirectoryW(folderTarget.c_str(), nullptr);
    const std::wstring blocker = temp_.File(L"blocker");
    EXPECT_TRUE(WriteFileBytes(blocker, "a file where a folder should be"));
    const std::wstring cases[] = {
        folderTarget,                         // a folder in the file's place
        blocker + L"\\doc.kvd",               // a file in the folder's place
        temp_.File(L"no such folder\\doc.kvd"),
        L"",
    };
    for (const std::wstring& target : cases) {
        SCOPED_TRACE(std::string(target.begin(), target.end()));
        CSafeSaveFile save(target);
        // For some of these targets there may be no temporary file at all, which an empty path
        // tells. Whether the failure shows that early or not, Commit has to answer false.
        if (!save.GetTemporaryPath().empty()) {
            EXPECT_TRUE(WriteFileBytes(save.GetTemporaryPath(), "x"));
        }
        EXPECT_FALSE(save.Commit());
    }
    // The folder in the target's place is not counted, because StrayFiles passes over directories;
    // only the blocker is a known file.
    EXPECT_EQ(0, StrayFiles({L"blocker"}));
    EXPECT_EQ(FILE_ATTRIBUTE_DIRECTORY, GetFileAttributesW(folderTarget.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace
