/*
 * Checks functions that cut, search, normalise and join Windows paths as text, taking backslash,
 * slash and colon as separators. Names and extensions are looked for behind the last separator, so
 * a point in a folder name does not start an extension. Joining comes in two strengths:
 * MakeAbsolutePath mostly glues its parts together, while ConfinePathToFolder resolves them and
 * refuses a path that would leave its folder.
 */
#include "base/text/PathUtils.h"

#include <gtest/gtest.h>

#include <string>

TEST(PathUtils, GetPathFolderIsTextBeforeLastSeparator)
{
    struct Case { const wchar_t* path; const wchar_t* folder; };
    // The separator itself is dropped, so a file in the root of a drive gives "C:" without the
    // backslash; SplitPath keeps it.
    const Case cases[] = {
        {L"C:\\dir\\photo.jpg", L"C:\\dir"},
        {L"C:\\photo.jpg", L"C:"},
        {L"C:\\dir\\", L"C:\\dir"},
        {L"dir/sub/a.txt", L"dir/sub"},
        {L"photo.jpg", L""},
        {L"\\photo.jpg", L""},
        {L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPathFolder(c.path), c.folder) << c.path;
}

TEST(PathUtils, GetPathFileNameDropsShortExtensionOnly)
{
    struct Case { const wchar_t* path; bool keep; const wchar_t* name; };
    // An extension of up to three characters is dropped: "gz" goes, while "gzip" and "jpeg" stay
    // as part of the name. A colon ends the folder part just as a slash does.
    const Case cases[] = {
        {L"C:\\dir\\photo.jpg", false, L"photo"},
        {L"C:\\dir\\photo.jpg", true, L"photo.jpg"},
        {L"C:\\dir\\archive.tar.gzip", false, L"archive.tar.gzip"},
        {L"C:\\dir\\archive.tar.gz", false, L"archive.tar"},
        {L"a.jpeg", false, L"a.jpeg"},
        {L"a.", false, L"a"},
        {L"C:\\my.dir\\readme", false, L"readme"},
        {L"x:name.txt", false, L"name"},
        {L"C:\\dir\\", false, L""},
        {L"", false, L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPathFileName(c.path, c.keep), c.name) << c.path << L" keep " << c.keep;
}

TEST(PathUtils, GetPathExtensionLooksOnlyAtTheFileName)
{
    struct Case { const wchar_t* path; const wchar_t* extension; };
    const Case cases[] = {
        {L"C:\\dir\\a.b.c", L"c"},
        {L"photo.JPEG", L"JPEG"},
        {L"C:\\my.dir\\file", L""},
        {L"a.", L""},
        {L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPathExtension(c.path), c.extension) << c.path;
}

TEST(PathUtils, SplitPathGivesFolderTitleAndExtension)
{
    struct Case { const wchar_t* path; const wchar_t* folder; const wchar_t* title; const wchar_t* extension; };
    // The folder keeps its closing separator, except when that is the first character of the path:
    // "\a.txt" gives an empty folder.
    const Case cases[] = {
        {L"C:\\dir\\a.b.c", L"C:\\dir\\", L"a.b", L"c"},
        {L"C:\\dir\\noext", L"C:\\dir\\", L"noext", L""},
        {L"C:\\my.dir\\file", L"C:\\my.dir\\", L"file", L""},
        {L"a.txt", L"", L"a", L"txt"},
        {L"\\a.txt", L"", L"a", L"txt"},
        {L"C:\\dir\\", L"C:\\dir\\", L"", L""},
    };
    for (const Case& c : cases) {
        std::wstring folder = L"x", title = L"x", extension = L"x";
        ASSERT_TRUE(SplitPath(c.path, &folder, &title, &extension)) << c.path;
        EXPECT_EQ(folder, c.folder) << c.path;
        EXPECT_EQ(title, c.title) << c.path;
        EXPECT_EQ(extension, c.extension) << c.path;
    }
}

TEST(PathUtils, SplitPathRefusesEmptyPathOrNothingAsked)
{
    std::wstring folder, title, extension;
    EXPECT_FALSE(SplitPath(L"", &folder, &title, &extension));
    // Asking for the extension alone is refused; the folder or the title has to be wanted.
    EXPECT_FALSE(SplitPath(L"C:\\a.txt", nullptr, nullptr, &extension));
    EXPECT_TRUE(SplitPath(L"C:\\a.txt", nullptr, &title, nullptr));
    EXPECT_EQ(title, L"a");
    EXPECT_TRUE(SplitPath(L"C:\\a.txt", &folder, nullptr, nullptr));
    EXPECT_EQ(folder, L"C:\\");
}

TEST(PathUtils, FindPathSeparatorSearchesBothWays)
{
    const std::wstring path = L"C:\\a/b";
    struct Case { int start; bool forward; int index; wchar_t separator; };
    // Both searches include the start index itself. The separators sit at 1, 2 and 4, so going
    // back from 3 finds 2 and going forward from 3 finds 4. Going back, a negative or too large
    // start means the end; going forward, a negative one means the beginning.
    const Case cases[] = {
        {-1, false, 4, L'/'},
        {3, false, 2, L'\\'},
        {1, false, 1, L':'},
        {0, false, -1, 0},
        {99, false, 4, L'/'},
        {0, true, 1, L':'},
        {2, true, 2, L'\\'},
        {3, true, 4, L'/'},
        {5, true, -1, 0},
        {-1, true, 1, L':'},
    };
    for (const Case& c : cases) {
        wchar_t separator = 0;
        int index = c.forward ? FindPathSeparatorForward(path, c.start, &separator)
                              : FindPathSeparator(path, c.start, &separator);
        EXPECT_EQ(index, c.index) << c.start << (c.forward ? " forward" : " back");
        EXPECT_EQ(separator, c.separator) << c.start << (c.forward ? " forward" : " back");
    }
    EXPECT_EQ(FindPathSeparator(L"abc", -1), -1);
    EXPECT_EQ(FindPathSeparator(L"", -1), -1);
    EXPECT_EQ(FindPathSeparatorForward(L"", 0), -1);
}

TEST(PathUtils, NormalizePathSeparatorsKeepsTheDrive)
{
    struct Case { const wchar_t* path; const wchar_t* normalized; };
    // The colon at index 1 belongs to the drive and stays; later ones become backslashes, as in
    // "C:\a:b".
    const Case cases[] = {
        {L"C:\\doc\\pics/a.jpg", L"C:\\doc\\pics\\a.jpg"},
        {L"C:\\a:b", L"C:\\a\\b"},
        {L"C:/doc/a.jpg", L"C:\\doc\\a.jpg"},
        {L"pics/a:b", L"pics\\a\\b"},
        {L"\\\\server/share/x", L"\\\\server\\share\\x"},
        {L"", L""},
    };
    for (const Case& c : cases) {
        std::wstring path = c.path;
        NormalizePathSeparators(path);
        EXPECT_EQ(path, c.normalized) << c.path;
    }
}

TEST(PathUtils, MakeAbsolutePathJoinsRelativeToBase)
{
    struct Case { const wchar_t* relative; const wchar_t* base; const wchar_t* joined; };
    // A relative path that is exactly ".." removes the base's last folder, stopping at the drive
    // root. Within a longer path ".." is copied unresolved, so the result may still point outside
    // the base. One separator joins the parts, whether the base ends with one, the relative path
    // starts with one, or neither does.
    const Case cases[] = {
        {L"pics/a.jpg", L"C:\\doc\\", L"C:\\doc\\pics\\a.jpg"},
        {L"..", L"C:\\doc\\sub", L"C:\\doc\\"},
        {L"..", L"C:\\doc\\sub\\", L"C:\\doc\\"},
        {L"..", L"C:\\doc", L"C:\\"},
        {L"..", L"C:\\", L"C:\\"},
        {L"\\pics\\a.jpg", L"C:\\doc", L"C:\\doc\\pics\\a.jpg"},
        {L"a.jpg", L"C:\\", L"C:\\a.jpg"},
        {L"a.jpg", L"C:", L"C:\\a.jpg"},
        {L"a.jpg", L"", L"a.jpg"},
        {L"", L"C:\\doc", L"C:\\doc\\"},
        {L"../x.jpg", L"C:\\doc", L"C:\\doc\\..\\x.jpg"},
        {L"..", L"doc", L""},
    };
    for (const Case& c : cases) {
        std::wstring out = L"stale";
        MakeAbsolutePath(c.relative, c.base, out);
        EXPECT_EQ(out, c.joined) << c.relative << L" on " << c.base;
    }
}

TEST(PathUtils, GarbagePathsSplitWithoutSurprises)
{
    struct Case { const wchar_t* path; const wchar_t* folder; const wchar_t* title; const wchar_t* extension; };
    const Case cases[] = {
        {L"::::", L"::::", L"", L""},
        {L"\\\\\\", L"\\\\\\", L"", L""},
        {L"...", L"", L"..", L""},
        {L"a.b.c.", L"", L"a.b.c", L""},
        {L"/.", L"", L"", L""},
        {L":.x", L"", L"", L"x"},
        {L".\\.", L".\\", L"", L""},
        {L"\u4e2d.\u6587", L"", L"\u4e2d", L"\u6587"},
    };
    for (const Case& c : cases) {
        std::wstring folder, title, extension;
        ASSERT_TRUE(SplitPath(c.path, &folder, &title, &extension)) << c.path;
        EXPECT_EQ(folder, c.folder) << c.path;
        EXPECT_EQ(title, c.title) << c.path;
        EXPECT_EQ(extension, c.extension) << c.path;
        EXPECT_EQ(GetPathExtension(c.path), c.extension) << c.path;
        std::wstring joined;
        MakeAbsolutePath(c.path, L"C:\\base", joined);
        // 8 is the length of "C:\base\", which has to open the joined text even for paths made of
        // separators or points.
        EXPECT_EQ(joined.compare(0, 8, L"C:\\base\\"), 0) << c.path;
    }
}

TEST(PathUtils, ConfinePathToFolderKeepsEveryResultInside)
{
    struct Case { const wchar_t* relative; const wchar_t* confined; };  // confined null: refused
    // Parts are taken in turn: in "sub\..\.\photo.jpg" the ".." removes sub and "." adds nothing.
    // A ".." with nothing left to remove refuses the path, even if later parts lead back into the
    // folder, and so does ending with no parts at all. Windows drops closing dots and blanks from
    // names, so "..." and ".. " are refused rather than taken as folder names. Colons are refused,
    // whether they name a drive or a stream.
    const Case cases[] = {
        {L"photo.jpg", L"C:\\doc\\Trip Images\\photo.jpg"},
        {L"sub/photo.jpg", L"C:\\doc\\Trip Images\\sub\\photo.jpg"},
        {L"sub\\..\\.\\photo.jpg", L"C:\\doc\\Trip Images\\photo.jpg"},
        {L"sub\\\\photo.jpg\\", L"C:\\doc\\Trip Images\\sub\\photo.jpg"},
        {L"a.b.c", L"C:\\doc\\Trip Images\\a.b.c"},
        {L"..\\photo.jpg", nullptr},
        {L"../Trip Images/photo.jpg", nullptr},
        {L"sub\\..\\..\\photo.jpg", nullptr},
        {L"sub/../../../photo.jpg", nullptr},
        {L"..", nullptr},
        {L".", nullptr},
        {L"sub\\..", nullptr},
        {L"", nullptr},
        {L"...\\photo.jpg", nullptr},
        {L".. \\photo.jpg", nullptr},
        {L" .\\photo.jpg", nullptr},
        {L"C:\\doc\\Trip Images\\photo.jpg", nullptr},
        {L"C:photo.jpg", nullptr},
        {L"\\photo.jpg", nullptr},
        {L"/photo.jpg", nullptr},
        {L"\\\\server\\share\\photo.jpg", nullptr},
        {L"\\\\?\\C:\\photo.jpg", nullptr},
        {L"photo.jpg:stream", nullptr},
    };
    // A closing separator on the folder must neither change the result nor double the backslash.
    for (const wchar_t* folder : {L"C:\\doc\\Trip Images", L"C:\\doc\\Trip Images\\"}) {
        for (const Case& c : cases) {
            std::wstring out = L"stale";
            EXPECT_EQ(ConfinePathToFolder(folder, c.relative, out), c.confined != nullptr) << c.relative;
            EXPECT_EQ(out, c.confined ? c.confined : L"") << c.relative;
        }
    }
    std::wstring out;
    EXPECT_FALSE(ConfinePathToFolder(L"", L"photo.jpg", out));
    // The explicit length keeps the embedded null; building the string from the pointer alone
    // would stop after "a". Windows calls that take null-terminated paths would stop there too and
    // see another path than the one examined.
    EXPECT_FALSE(ConfinePathToFolder(L"C:\\doc", std::wstring(L"a\0\\..\\..\\b", 11), out));
}
