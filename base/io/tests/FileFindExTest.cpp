// The recursive file search: every match of the tree once, in pre-order,
// wide names, and folders that cannot be searched passed over.

#include "base/io/FileFindEx.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

// gtest builds a new fixture for each test, so a test starts with its own folder and fills it
// through AddFolder and AddFile. A failing ASSERT in those helpers leaves only the helper, and the
// test goes on.
class FileFindExTest : public ::testing::Test {
protected:
    void AddFolder(const std::wstring& relative) { ASSERT_TRUE(::CreateDirectoryW(dir_.File(relative).c_str(), nullptr)); }
    void AddFile(const std::wstring& relative)
    {
        HANDLE h = ::CreateFileW(dir_.File(relative).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, h) << std::string(relative.begin(), relative.end());
        ::CloseHandle(h);
    }
    // The paths the usual find loop visits, relative to the temporary folder.
    std::vector<std::wstring> Walk(const std::wstring& mask, bool recursive)
    {
        std::vector<std::wstring> found;
        CFileFindEx finder(recursive);
        BOOL more = finder.FindFile((dir_.Path() + L"\\" + mask).c_str());
        while (more) {
            // FindNextFile comes before GetFilePath: it makes the current match readable, and its
            // result only tells whether another one follows. The last match thus arrives together
            // with FALSE and still has to be recorded.
            more = finder.FindNextFile();
            std::wstring path = finder.GetFilePath().GetString();
            EXPECT_EQ(0u, path.find(dir_.Path() + L"\\"));
            found.push_back(path.substr(dir_.Path().size() + 1));
        }
        return found;
    }

    TempFolder dir_;
};

// The backslash stays on the result, "x\y\d.jpg" giving "x\y\", so that as a prefix it can't match
// a folder whose name merely begins the same.
std::wstring FolderOf(const std::wstring& relative)
{
    size_t slash = relative.find_last_of(L'\\');
    return slash == std::wstring::npos ? L"" : relative.substr(0, slash + 1);
}

// Pre-order: a folder's own files come before those of its subfolders, and
// the files of each subtree follow each other without a gap.
void ExpectPreOrder(const std::vector<std::wstring>& found)
{
    std::set<std::wstring> folders;
    for (const std::wstring& path : found)
        for (size_t slash = path.find(L'\\'); slash != std::wstring::npos; slash = path.find(L'\\', slash + 1))
            folders.insert(path.substr(0, slash + 1));
    // The empty prefix stands for the root and matches every path.
    folders.insert(L"");
    for (const std::wstring& folder : folders) {
        std::vector<size_t> inside, direct, below;
        for (size_t i = 0; i < found.size(); ++i) {
            if (found[i].compare(0, folder.size(), folder) != 0)
                continue;
            inside.push_back(i);
            (FolderOf(found[i]) == folder ? direct : below).push_back(i);
        }
        ASSERT_FALSE(inside.empty());
        // Positions were added in rising order, so the subtree is unbroken when its span equals
        // its count: 2, 3, 4 gives 4 - 2 + 1 = 3, while 2, 3, 5 spans 4 with only 3 files.
        EXPECT_EQ(inside.back() - inside.front() + 1, inside.size()) << "subtree split: " << std::string(folder.begin(), folder.end());
        if (!direct.empty() && !below.empty()) {
            EXPECT_LT(direct.back(), below.front()) << std::string(folder.begin(), folder.end());
        }
    }
}

}  // namespace

TEST_F(FileFindExTest, RecursiveSearchVisitsEveryMatchOnceInPreOrder)
{
    // CreateDirectoryW makes just the last folder of a path, so parents are listed before their
    // children. The folder w has no file of its own, yet w\v below it must be reached.
    for (const wchar_t* folder : {L"x", L"x\\y", L"z", L"empty", L"w", L"w\\v", L"\u65e5\u672c"})
        AddFolder(folder);
    for (const wchar_t* file : {L"a.jpg", L"b.txt", L"x\\c.jpg", L"x\\c2.jpg", L"x\\y\\d.jpg", L"z\\e.jpg",
                                L"z\\e.txt", L"w\\v\\g.jpg", L"\u65e5\u672c\\\u0436\u0443\u043a.jpg"})
        AddFile(file);

    std::vector<std::wstring> found = Walk(L"*.jpg", true);
    const std::set<std::wstring> expected = {L"a.jpg", L"x\\c.jpg", L"x\\c2.jpg", L"x\\y\\d.jpg", L"z\\e.jpg",
                                             L"w\\v\\g.jpg", L"\u65e5\u672c\\\u0436\u0443\u043a.jpg"};
    // The set alone would hide a file reported twice; the count reveals it.
    EXPECT_EQ(expected.size(), found.size());
    EXPECT_EQ(expected, std::set<std::wstring>(found.begin(), found.end()));
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(L"a.jpg", found.front());
    ExpectPreOrder(found);

    // Without recursion only the pattern's folder.
    EXPECT_EQ(std::vector<std::wstring>{L"a.jpg"}, Walk(L"*.jpg", false));
}

TEST_F(FileFindExTest, NoMatchInTheRootStartsInTheFirstSubfolderWithOne)
{
    AddFolder(L"x");
    AddFolder(L"x\\y");
    AddFile(L"top.txt");
    AddFile(L"x\\y\\deep.jpg");
    // FindFile has to go down two levels for its first match, since x itself holds none.
    EXPECT_EQ(std::vector<std::wstring>{L"x\\y\\deep.jpg"}, Walk(L"*.jpg", true));
    EXPECT_TRUE(Walk(L"*.jpg", false).empty());
    EXPECT_TRUE(Walk(L"*.png", true).empty());

    CFileFindEx missing(true);
    EXPECT_FALSE(missing.FindFile((dir_.Path() + L"\\no such folder\\*.jpg").c_str()));
}

TEST_F(FileFindExTest, AFolderThatCannotBeSearchedIsPassedOver)
{
    for (const wchar_t* folder : {L"a", L"locked", L"locked\\inner", L"z"})
        AddFolder(folder);
    for (const wchar_t* file : {L"a\\1.jpg", L"locked\\2.jpg", L"locked\\inner\\3.jpg", L"z\\4.jpg"})
        AddFile(file);
    // Held open without sharing, the folder cannot be listed while the walk runs.
    HANDLE hLock = ::CreateFileW(dir_.File(L"locked").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, hLock);
    WIN32_FIND_DATAW data;
    // Probes whether the lock really prevents listing. The result is asserted only after hLock is
    // closed, because a failing ASSERT leaves the test at once and would leave the folder held
    // open.
    HANDLE hProbe = ::FindFirstFileW(dir_.File(L"locked\\*.*").c_str(), &data);
    bool unreadable = hProbe == INVALID_HANDLE_VALUE;
    if (!unreadable)
        ::FindClose(hProbe);
    std::vector<std::wstring> found = Walk(L"*.jpg", true);
    ::CloseHandle(hLock);
    ASSERT_TRUE(unreadable) << "the locked folder could still be listed";
    // Sorted because the order in which sibling folders are visited is not what this test is
    // about. What counts is that inner\3.jpg is missing along with 2.jpg.
    std::sort(found.begin(), found.end());
    EXPECT_EQ((std::vector<std::wstring>{L"a\\1.jpg", L"z\\4.jpg"}), found);

    // SubfolderIterator goes one level deep: inner isn't named, and neither are the . and ..
    // entries.
    SubfolderIterator subfolders;
    subfolders.SetFolder(dir_.Path().c_str());
    std::set<std::wstring> names;
    while (subfolders.Next())
        names.insert(subfolders.GetName().GetString());
    EXPECT_EQ((std::set<std::wstring>{L"a", L"locked", L"z"}), names);
}
