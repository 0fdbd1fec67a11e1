// Placing pictures in frames and pages, and finding files among the program's folders.
#include "TempFolder.h"
#include "TestFiles.h"
#include "TestPictures.h"

#include "base/images/ImageManager.h"
#include "base/win/ModuleInfo.h"
#include "document/prefs/FitImage.h"
#include "document/prefs/KavPrefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Products such as 0.3 * 1000 need not be exact in binary floating point, hence the small
// tolerance.
void ExpectRect(const DoubleRect& expected, const DoubleRect& actual)
{
    EXPECT_NEAR(expected.left, actual.left, 1e-9);
    EXPECT_NEAR(expected.top, actual.top, 1e-9);
    EXPECT_NEAR(expected.right, actual.right, 1e-9);
    EXPECT_NEAR(expected.bottom, actual.bottom, 1e-9);
}

// For the fitting rows in holds fractions of the page; expected is in the units of reference.
struct FitCase {
    const char* name;
    DoubleRect reference;
    double width, height;
    DoubleRect in;
    int mode, placement;
    DoubleRect expected;
};

TEST(FitImageRect, ModesAndPlacements)
{
    const DoubleRect page{0, 0, 1000, 1000};
    // The unequal sides tell the axes apart. Centring a 100 x 50 picture gives left 100 + (400 -
    // 100) / 2 = 250 and top 200 + (200 - 50) / 2 = 275. A picture 800 wide is not shrunk: its
    // left edge becomes 100 + (400 - 800) / 2 = -100. The placement codes run row by row, three to
    // a row, so 5 is middle right and 6 bottom left.
    const DoubleRect box{100, 200, 500, 400};  // 400 x 200
    // The fractions 0.1, 0.1, 0.5, 0.3 of the 1000 x 1000 page make a frame of 400 x 200 at 100,
    // 100. A 100 x 200 picture is limited by the height, keeps its width of 100 and starts at 100
    // + 300 / 2 = 250. A picture without a usable size becomes a 200 x 200 square from 200 to 400.
    // In a frame without height the result shrinks to the point 300, 100.
    const FitCase cases[] = {
        {"fit exactly", page, 200, 100, {0.1, 0.1, 0.5, 0.3}, 0, 4, {100, 100, 500, 300}},
        {"fit enlarges", page, 20, 10, {0.1, 0.1, 0.5, 0.3}, 0, 0, {100, 100, 500, 300}},
        {"fit tall picture centred", page, 100, 200, {0.1, 0.1, 0.5, 0.3}, 0, 8, {250, 100, 350, 300}},
        {"fit uses the page's size", {0, 0, 2000, 1000}, 100, 100, {0, 0, 0.5, 1}, 7, 0, {0, 0, 1000, 1000}},
        {"stretch", page, 5, 7, {0.1, 0.1, 0.2, 0.2}, 1, 0, page},
        {"own size top left", box, 100, 50, {}, 2, 0, {100, 200, 200, 250}},
        {"own size centred", box, 100, 50, {}, 2, 4, {250, 275, 350, 325}},
        {"own size bottom right", box, 100, 50, {}, 2, 8, {400, 350, 500, 400}},
        {"own size top centre", box, 100, 50, {}, 2, 1, {250, 200, 350, 250}},
        {"own size middle right", box, 100, 50, {}, 2, 5, {400, 275, 500, 325}},
        {"own size bottom left", box, 100, 50, {}, 2, 6, {100, 350, 200, 400}},
        {"own size code 9 stays top left", box, 100, 50, {}, 2, 9, {100, 200, 200, 250}},
        {"own size sticks out", box, 800, 50, {}, 2, 4, {-100, 275, 700, 325}},
        // A picture without a size is fitted as a square, never NaN.
        {"fit 0 x 0", page, 0, 0, {0.1, 0.1, 0.5, 0.3}, 0, 4, {200, 100, 400, 300}},
        {"fit negative", page, -5, 10, {0.1, 0.1, 0.5, 0.3}, 0, 4, {200, 100, 400, 300}},
        {"fit infinite", page, INFINITY, 10, {0.1, 0.1, 0.5, 0.3}, 0, 4, {200, 100, 400, 300}},
        {"fit frame without height", page, 0, 0, {0.1, 0.1, 0.5, 0.1}, 0, 4, {300, 100, 300, 100}},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // FitImageRect reads the frame from rect and writes the result into it, so each row works
        // on a copy.
        DoubleRect rect = c.in;
        FitImageRect(c.reference, c.width, c.height, rect, c.mode, c.placement);
        ExpectRect(c.expected, rect);
        for (double v : {rect.left, rect.top, rect.right, rect.bottom})
            EXPECT_TRUE(std::isfinite(v));
    }
}

// A BMP file of one grey.
void WriteBmp(const std::wstring& path, int width, int height)
{
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(WriteFileBytes(path, MakeSolidBmp(width, height, {0x80, 0x80, 0x80})));
}

TEST(FitImageSize, UnreadablePictureTakesThePlaceholderSize)
{
    // Declared before the manager, so it is destroyed after it and the folder outlives its user.
    TempFolder folder;
    ImageManagerSetup setup;
    setup.cacheParentFolder = folder.Path();
    setup.dataFolder = folder.Path();
    CImageManager manager(setup);
    // The placeholder checked below comes from the library, so the test makes no sense without it.
    ASSERT_TRUE(manager.IsLibraryLoaded());
    const RasterImage* placeholder = manager.GetLibrary().GetPlaceholder();
    ASSERT_NE(nullptr, placeholder);

    // Different sides, so that swapped width and height would show.
    WriteBmp(folder.File(L"wide.bmp"), 6, 3);
    double width = 0, height = 0;
    GetFitImageSize(manager, manager.AddImageFile(folder.File(L"wide.bmp")), width, height);
    EXPECT_EQ(6, width);
    EXPECT_EQ(3, height);

    // width and height still hold 6 and 3 here, so the check also shows that they are overwritten.
    GetFitImageSize(manager, manager.AddImageFile(folder.File(L"missing.bmp")), width, height);
    EXPECT_EQ(placeholder->width, width);
    EXPECT_EQ(placeholder->height, height);

    // Unlike the missing file this one exists and begins with BM, the mark of a BMP file, but no
    // valid header follows.
    FILE* f = _wfopen(folder.File(L"damaged.bmp").c_str(), L"wb");
    ASSERT_NE(nullptr, f);
    fputs("BM not a picture", f);
    fclose(f);
    GetFitImageSize(manager, manager.AddImageFile(folder.File(L"damaged.bmp")), width, height);
    EXPECT_EQ(placeholder->width, width);
    EXPECT_EQ(placeholder->height, height);
}

TEST(FitImageSize, WithoutLibraryEverySizeIsUsable)
{
    TempFolder folder;
    ImageManagerSetup setup;
    // Names a file that is not in the new folder, so no library is loaded and there is no
    // placeholder; the size then has to fall back to 1 x 1.
    setup.libraryPath = folder.File(L"NoSuchLibrary.dll");
    setup.cacheParentFolder = folder.Path();
    setup.dataFolder = folder.Path();
    CImageManager manager(setup);
    double width = 0, height = 0;
    GetFitImageSize(manager, manager.AddImageFile(folder.File(L"missing.bmp")), width, height);
    EXPECT_EQ(1, width);
    EXPECT_EQ(1, height);
}

// One character is enough, since LocateFile asks only whether a file opens. The folder has to
// exist already.
void Touch(const std::wstring& path)
{
    FILE* f = _wfopen(path.c_str(), L"w");
    ASSERT_NE(nullptr, f);
    fputs("x", f);
    fclose(f);
}

TEST(LocateFile, SearchesThePathThenTheProgramThenTheGivenFolders)
{
    TempFolder folder;
    const std::wstring first = folder.File(L"first");
    const std::wstring second = folder.File(L"second");
    CreateDirectoryW(first.c_str(), nullptr);
    CreateDirectoryW(second.c_str(), nullptr);
    // One name lies only in the second folder and the other in both, so the first shows that the
    // search goes on and the second that the order counts.
    Touch(second + L"\\only-second.kvn");
    Touch(first + L"\\both.kvn");
    Touch(second + L"\\both.kvn");
    const std::vector<std::wstring> folders{first + L"\\", second + L"\\"};

    std::wstring found;
    EXPECT_TRUE(LocateFile(L"only-second.kvn", found, folders));
    EXPECT_EQ(second + L"\\only-second.kvn", found);
    EXPECT_TRUE(LocateFile(L"both.kvn", found, folders));
    EXPECT_EQ(first + L"\\both.kvn", found);
    // A full path opens as it stands, without extra folders.
    EXPECT_TRUE(LocateFile(first + L"\\both.kvn", found));
    EXPECT_EQ(first + L"\\both.kvn", found);

    // The program's template folder of this object is first\Templates\, which is not created, so
    // the file can be found only through the template folder set on the next line.
    CKavPrefs prefs(first + L"\\");
    prefs.SetTemplateFolder(second + L"\\");
    EXPECT_TRUE(LocateFile(L"only-second.kvn", found, prefs));
    EXPECT_EQ(second + L"\\only-second.kvn", found);

    // A failed search must leave the caller's text alone.
    found = L"untouched";
    EXPECT_FALSE(LocateFile(L"nowhere.kvn", found, folders));
    EXPECT_EQ(L"untouched", found);
    EXPECT_FALSE(LocateFile(L"", found, folders));
}

TEST(LocateFile, FindsFilesBesideTheProgram)
{
    // The test program itself lies in the program's folder; the current
    // folder is elsewhere, so the bare name alone does not open.
    TempFolder folder;
    wchar_t saved[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, saved);
    ASSERT_TRUE(SetCurrentDirectoryW(folder.Path().c_str()));
    // GetModuleFolder ends with a backslash, so cutting its length off the full path leaves the
    // bare file name.
    const std::wstring name = GetModulePath().substr(GetModuleFolder().size());
    std::wstring found;
    // The result is kept and checked later, so that the current folder, which is shared by the
    // whole process, is restored first. Windows also refuses to remove a folder that is a
    // process's current one.
    const bool located = LocateFile(name, found);
    SetCurrentDirectoryW(saved);
    EXPECT_TRUE(located);
    EXPECT_EQ(GetModuleFolder() + name, found);
}

}  // namespace
