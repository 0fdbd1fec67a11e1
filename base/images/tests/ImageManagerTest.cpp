// Ids, maps, sizes, caches and decoding of the image manager, over the fake library.
#include "ImageManagerFixture.h"

#include "base/images/ImageDecoding.h"

#include <atomic>
#include <thread>

namespace {

using Ids = ImageManagerFixture;

// A known path gets its old id back and uses up no number: after 128 and 129, asking for the first
// path again leaves 130 for the next new one. An id that was never given yields empty strings.
TEST_F(Ids, StartAt128AndRepeatForAKnownPath)
{
    std::wstring a = temp_.File(L"a.jpg");
    EXPECT_EQ(128u, manager_->AddImageFile(a));
    EXPECT_EQ(129u, manager_->AddImageFile(temp_.File(L"b.jpg")));
    EXPECT_EQ(128u, manager_->AddImageFile(a));
    EXPECT_EQ(130u, manager_->AddImageFile(temp_.File(L"A.jpg")));   // compared exactly

    EXPECT_EQ(a, manager_->GetImagePath(128));
    EXPECT_EQ(L"a.jpg", manager_->GetImageFileName(128));
    EXPECT_EQ(L"", manager_->GetImagePath(999));
    EXPECT_EQ(L"", manager_->GetImageFileName(999));
    EXPECT_EQ(0, fake_->Log().size()) << "registration never touches the file";
}

TEST_F(Ids, SetImagePathRegistersBothWaysAndIsNeverHandedOutAgain)
{
    std::wstring path = temp_.File(L"given.png");
    // A chosen id also moves the counter on: after 500 the next new path gets 501, so a later
    // registration cannot collide with it.
    manager_->SetImagePath(500, path);
    EXPECT_EQ(path, manager_->GetImagePath(500));
    EXPECT_EQ(500u, manager_->AddImageFile(path));
    EXPECT_EQ(501u, manager_->AddImageFile(temp_.File(L"next.png")));

    std::wstring moved = temp_.File(L"moved.png");
    // Giving the id a new path also removes the old path's entry. That path is then new again and
    // gets 502, as 501 is already taken.
    manager_->SetImagePath(500, moved);
    EXPECT_EQ(500u, manager_->AddImageFile(moved));
    EXPECT_EQ(502u, manager_->AddImageFile(path)) << "the old path no longer names id 500";
}

TEST_F(Ids, WidePathsOutsideTheAnsiCodePageReachTheLibraryAsUtf8)
{
    std::wstring name = L"\u65E5\u672C_\u0416\u0436_\u00E9.pic";
    std::wstring path = WritePicture(name, 40, 20);
    uint32_t id = manager_->AddImageFile(path);
    EXPECT_EQ(path, manager_->GetImagePath(id));
    EXPECT_EQ(name, manager_->GetImageFileName(id));

    int width = 0, height = 0;
    manager_->GetImageSize(id, width, height);
    EXPECT_EQ(40, width);
    EXPECT_EQ(20, height);
    RasterImagePtr full = manager_->ReadFullImage(id);
    ASSERT_TRUE(full);
    EXPECT_EQ(40, full->width);
    // The placeholder is decoded from memory, so no such call means that the sizes above came from
    // the file itself.
    EXPECT_EQ(0, fake_->CallCount("ReadRasterImageFromMemory")) << "no placeholder was needed";
}

using Caches = ImageManagerFixture;

// The rows fit whole-number formulas: kilobytes * 819 / 65536 + 1 thumbnails and kilobytes * 205 /
// 4194304 + 1 previews, where the divisors are 128 * 128 * 4 and 1024 * 1024 * 4 bytes. For 100
// that gives 81900 / 65536 + 1 = 2 and 0 + 1 = 1. The added one means that neither cache ever
// drops to zero places.
TEST_F(Caches, CapacitiesFollowTheCacheSizeIn64Bits)
{
    // These are the capacities before any limit is set.
    EXPECT_EQ(1024u, manager_->GetThumbnailCapacity());
    EXPECT_EQ(64u, manager_->GetPreviewCapacity());
    struct Case {
        uint32_t kilobytes, thumbnails, previews;
    } cases[] = {
        {32768, 410, 2},
        {1024, 13, 1},
        {100, 2, 1},
        {0, 1, 1},
        {8388608, 104833, 411},          // 8 GB: 32-bit products would wrap to 39297
        {0xFFFFFFFFu, 53673984, 209920},
    };
    for (const Case& c : cases) {
        manager_->SetCacheLimits(c.kilobytes);
        EXPECT_EQ(c.thumbnails, manager_->GetThumbnailCapacity()) << c.kilobytes;
        EXPECT_EQ(c.previews, manager_->GetPreviewCapacity()) << c.kilobytes;
    }
}

TEST_F(Caches, ThumbnailsAndPreviewsAreReducedReads)
{
    // Large enough that both reads must shrink it: 2000 x 1000 becomes 128 x 64 and 1024 x 512.
    uint32_t id = manager_->AddImageFile(WritePicture(L"wide.pic", 2000, 1000));
    const RasterImage* thumbnail = manager_->GetThumbnail(id);
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(128, thumbnail->width);
    EXPECT_EQ(64, thumbnail->height);
    const RasterImage* preview = manager_->GetPreviewImage(id);
    ASSERT_TRUE(preview);
    EXPECT_EQ(1024, preview->width);
    EXPECT_EQ(512, preview->height);

    EXPECT_EQ(0, fake_->CallCount("ReadRasterImage")) << "no full-size decode for a cache";
    std::vector<std::string> reads = fake_->LogOf({"ReadLQRasterImage"});
    // Each picture is read once for its size and once to fill the buffer, so entries 0 and 1
    // belong to the thumbnail and 2 and 3 to the preview.
    ASSERT_EQ(4u, reads.size());   // two passes each
    EXPECT_NE(std::string::npos, reads[0].find(" 128 128"));
    EXPECT_NE(std::string::npos, reads[2].find(" 1024 1024"));

    // The same pointer shows that the cached picture itself is handed out, not a copy.
    EXPECT_EQ(thumbnail, manager_->GetThumbnail(id));
    EXPECT_EQ(4, fake_->CallCount("ReadLQRasterImage")) << "a hit reads nothing";
}

TEST_F(Caches, TheDecodeObserverSeesEveryReadIntoACacheAndNoHit)
{
    const uint32_t first = manager_->AddImageFile(WritePicture(L"first.pic", 300, 200));
    const uint32_t second = manager_->AddImageFile(WritePicture(L"second.pic", 300, 200));
    std::vector<std::pair<uint32_t, DWORD>> seen;
    // Noting the thread as well as the id shows that a decode runs on the thread that asked for
    // it.
    manager_->SetDecodeObserver([&](uint32_t id) { seen.emplace_back(id, GetCurrentThreadId()); });
    manager_->GetThumbnail(first);
    manager_->GetThumbnail(first);
    manager_->GetPreviewImage(first);
    // Joined at once, so the list is never written by two threads together and can be read below
    // without a lock.
    std::thread([&] { manager_->GetThumbnail(second); }).join();
    // Three decodes from four requests: the second request for the first thumbnail is a hit, while
    // its preview is a separate read.
    ASSERT_EQ(3u, seen.size());
    EXPECT_EQ(first, seen[0].first);
    EXPECT_EQ(first, seen[1].first);
    EXPECT_EQ(GetCurrentThreadId(), seen[1].second);
    EXPECT_EQ(second, seen[2].first);
    EXPECT_NE(GetCurrentThreadId(), seen[2].second);
    // The observer refers to a local list and the manager outlives this function, so it has to be
    // removed before the end. The preview read that follows shows that it is no longer called.
    manager_->SetDecodeObserver(nullptr);
    manager_->GetPreviewImage(second);
    EXPECT_EQ(3u, seen.size());
}

TEST_F(Caches, FullThumbnailCacheEvictsTheLeastRecentlyMovedForward)
{
    manager_->SetCacheLimits(100);   // 2 thumbnails
    uint32_t a = manager_->AddImageFile(WritePicture(L"a.pic", 10, 10));
    uint32_t b = manager_->AddImageFile(WritePicture(L"b.pic", 20, 10));
    uint32_t c = manager_->AddImageFile(WritePicture(L"c.pic", 30, 10));
    // With room for two, loading c drops a and leaves c in front of b.
    for (uint32_t id : {a, b, c})
        ASSERT_TRUE(manager_->GetThumbnail(id));
    EXPECT_FALSE(manager_->IsThumbnailCached(a));
    EXPECT_TRUE(manager_->IsThumbnailCached(b));
    EXPECT_TRUE(manager_->IsThumbnailCached(c));
    // Id 0 counts as cached although nothing was ever loaded for it.
    EXPECT_TRUE(manager_->IsThumbnailCached(0));

    manager_->GetThumbnail(b);   // moves in front of c
    fake_->Reset();
    // The order was b, c after the request above, so c is last and makes room; now it is a, b.
    const RasterImage* again = manager_->GetThumbnail(a);   // evicts c now
    ASSERT_TRUE(again);
    EXPECT_EQ(10, again->width);
    EXPECT_EQ(2, fake_->CallCount("ReadLQRasterImage")) << "an evicted picture is read again";
    // Asking whether a picture is cached must not move it forward. If it did, b would stand in
    // front of a here and would be the one to survive the limit of 0 below.
    EXPECT_TRUE(manager_->IsThumbnailCached(b));
    EXPECT_FALSE(manager_->IsThumbnailCached(c));

    manager_->SetCacheLimits(0);   // one thumbnail: the front one stays
    EXPECT_TRUE(manager_->IsThumbnailCached(a));
    EXPECT_FALSE(manager_->IsThumbnailCached(b));
}

TEST_F(Caches, MissingFileIsReadOnceThenServedAsThePlaceholder)
{
    uint32_t id = manager_->AddImageFile(temp_.File(L"missing.pic"));
    const RasterImage* first = manager_->GetThumbnail(id);
    ASSERT_TRUE(first) << "the placeholder decodes through the library";
    EXPECT_EQ(32, first->width);
    EXPECT_EQ(32, first->height);
    // One call and not two: the size query already fails, so no fill follows.
    EXPECT_EQ(1, fake_->CallCount("ReadLQRasterImage"));
    // The placeholder is cached under the id of the missing file, so a repeated request neither
    // touches the disk nor decodes it again.
    EXPECT_EQ(first, manager_->GetThumbnail(id));
    EXPECT_EQ(1, fake_->CallCount("ReadLQRasterImage"));

    // A damaged file behaves the same, and a full read hands out a copy of its own.
    std::wstring damaged = temp_.File(L"damaged.pic");
    EXPECT_TRUE(WriteFileBytes(damaged, "FAKEPIC -3 x"));
    RasterImagePtr full = manager_->ReadFullImage(manager_->AddImageFile(damaged));
    ASSERT_TRUE(full);
    EXPECT_EQ(32, full->width);
    // The caller owns the result of a full read, so it must not be the picture that the thumbnail
    // cache holds.
    EXPECT_NE(first, full.get());
}

TEST_F(Caches, WithoutAPlaceholderAFailedReadCachesNothing)
{
    ImageManagerSetup setup = MakeSetup();
    setup.resourceModule = GetModuleHandleW(L"kernel32.dll");   // has no "MARVOK" 222
    // The placeholder is looked up in the module named by the setup, so the manager has to be
    // built anew for the change to count.
    Restart(setup);
    uint32_t id = manager_->AddImageFile(temp_.File(L"missing.pic"));
    EXPECT_EQ(nullptr, manager_->GetThumbnail(id));
    // A null result is not remembered, and the failure does not stop the next good picture from
    // being read.
    EXPECT_FALSE(manager_->IsThumbnailCached(id));
    EXPECT_FALSE(manager_->ReadFullImage(id));
    uint32_t good = manager_->AddImageFile(WritePicture(L"good.pic", 5, 6));
    EXPECT_TRUE(manager_->GetThumbnail(good));
}

TEST_F(Caches, ImageSizeIsAskedOnceAndIdZeroIsOneByOne)
{
    int width = 0, height = 0;
    // Id 0 is answered without the library, as the empty log shows.
    EXPECT_TRUE(manager_->GetImageSize(0, width, height));
    EXPECT_EQ(1, width);
    EXPECT_EQ(1, height);
    EXPECT_EQ(0, fake_->Log().size());

    uint32_t id = manager_->AddImageFile(WritePicture(L"s.pic", 300, 200));
    EXPECT_TRUE(manager_->GetImageSize(id, width, height));
    EXPECT_EQ(300, width);
    EXPECT_EQ(200, height);
    manager_->GetImageSize(id, width, height);
    EXPECT_EQ(1, fake_->CallCount("ReadRasterImageWH"));

    uint32_t missing = manager_->AddImageFile(temp_.File(L"none.pic"));
    // The call returns true even for a file that cannot be read, so a caller has to recognise
    // failure by the size 0 x 0.
    EXPECT_TRUE(manager_->GetImageSize(missing, width, height));
    EXPECT_EQ(0, width);
    EXPECT_EQ(0, height);
    manager_->GetImageSize(missing, width, height);
    // One query for the good file, whose size is kept, and two for the missing one, which is asked
    // again each time. A file that appears later can therefore still get its size.
    EXPECT_EQ(3, fake_->CallCount("ReadRasterImageWH")) << "0 x 0 is not kept";
}

TEST_F(Caches, ReaderThreadAndUserInterfaceThreadShareTheLock)
{
    std::vector<uint32_t> ids;
    for (int i = 0; i < 12; ++i)
        ids.push_back(manager_->AddImageFile(WritePicture(L"t" + std::to_wstring(i) + L".pic", 200 + i, 100)));
    std::vector<std::pair<int, int>> thumbnailSizes;
    // The right sizes are taken before the limits fall, while one thread alone uses the manager.
    for (uint32_t id : ids) {
        const RasterImage* image = manager_->GetThumbnail(id);
        thumbnailSizes.emplace_back(image->width, image->height);
    }
    manager_->SetCacheLimits(300);   // 4 thumbnails: constant eviction
    std::atomic<int> wrongPictures = 0;
    std::thread reader([&] {
        for (int round = 0; round < 20; ++round)
            for (size_t i = 0; i < ids.size(); ++i) {
                // Held until the comparison is over, because the other thread's reads and limit
                // changes can evict the picture behind this pointer.
                auto lock = manager_->Lock();
                const RasterImage* image = manager_->GetThumbnail(ids[i]);
                if (!image || std::make_pair(image->width, image->height) != thumbnailSizes[i])
                    ++wrongPictures;
            }
    });
    for (int round = 0; round < 20; ++round) {
        // Previews of these pictures are not scaled, since 211 x 100 at most is well inside the
        // limit, so each must keep the height 100.
        for (uint32_t id : ids) {
            auto lock = manager_->Lock();
            const RasterImage* image = manager_->GetPreviewImage(id);
            if (!image || image->height != 100)
                ++wrongPictures;
        }
        // Alternates between two and four thumbnails, so that entries are dropped by the limit as
        // well as by new pictures.
        manager_->SetCacheLimits(round % 2 ? 300 : 100);
        // Adds to the table of ids while the reader looks paths up in it. The file need not exist,
        // as registering a path does not open it.
        manager_->AddImageFile(temp_.File(L"extra" + std::to_wstring(round)));
    }
    reader.join();
    EXPECT_EQ(0, wrongPictures.load());
}

using Decoding = ImageManagerFixture;

TEST_F(Decoding, MemoryDecodeIsTwoPassAndRejectsDamagedBytes)
{
    const RasterLibrary& library = manager_->GetLibrary();
    std::string bytes = "FAKEPIC 3 2\n";
    RasterImagePtr image = DecodeImageData(library, bytes.data(), int(bytes.size()), "bmp");
    ASSERT_TRUE(image);
    EXPECT_EQ(3, image->width);
    EXPECT_EQ(12, image->bytesPerRow);
    // One call asks for the size and one fills the buffer.
    EXPECT_EQ(2, fake_->CallCount("ReadRasterImageFromMemory"));

    RasterImagePtr out;
    // The result is the size of the whole block: a 12-byte header and two rows of 3 * 4 = 12
    // bytes, 36 in all.
    EXPECT_EQ(12 + 24, ReadImageFromMemory(library, bytes.data(), int(bytes.size()), out, "jpg"));
    EXPECT_TRUE(out);

    // A picture without area, bytes of no known format and no bytes at all must each be refused.
    for (const std::string& damaged : {std::string("FAKEPIC 0 0"), std::string("garbage"), std::string()}) {
        EXPECT_FALSE(DecodeImageData(library, damaged.data(), int(damaged.size()), "jpg")) << damaged;
        // On the first round out still holds the picture decoded above, so this also shows that a
        // failed read clears it and does not leave the old one behind.
        EXPECT_EQ(0, ReadImageFromMemory(library, damaged.data(), int(damaged.size()), out, "jpg"));
        EXPECT_FALSE(out);
    }
}

TEST_F(Decoding, RotationTruncatesTheAngleAndResizeGivesTheExactSize)
{
    const RasterLibrary& library = manager_->GetLibrary();
    std::string bytes = "FAKEPIC 6 4\n";
    RasterImagePtr image = DecodeImageData(library, bytes.data(), int(bytes.size()), "bmp");
    ASSERT_TRUE(image);

    // The fraction is cut off and not rounded: 89.9 reaches the library as 89, not as 90. It is
    // logged twice, for the size query and for the fill.
    RasterImagePtr turned = RotateImage(library, image.get(), 89.9);
    ASSERT_TRUE(turned);
    EXPECT_EQ((std::vector<std::string>{"RotateRasterImage 89", "RotateRasterImage 89"}),
              fake_->LogOf({"RotateRasterImage"}));
    RasterImagePtr quarter = RotateImage(library, image.get(), 90.0);
    ASSERT_TRUE(quarter);
    // A quarter turn swaps the sides of the 6 x 4 picture.
    EXPECT_EQ(4, quarter->width);
    EXPECT_EQ(6, quarter->height);

    // 17 x 3 does not have the proportions of 6 x 4, so the result shows that the size is taken as
    // given and not fitted.
    RasterImagePtr resized = ResizeImage(library, image.get(), 17, 3);
    ASSERT_TRUE(resized);
    EXPECT_EQ(17, resized->width);
    EXPECT_EQ(3, resized->height);
    EXPECT_EQ("ResizeRasterImage 17 3 1", fake_->LogOf({"ResizeRasterImage"}).front());

    // A failed size query or a failed fill gives no picture.
    for (const char* failing : {"RotateRasterImage:fill", "RotateRasterImage"}) {
        fake_->Reset();
        fake_->FailEntry(failing);
        EXPECT_FALSE(RotateImage(library, image.get(), 90.0)) << failing;
    }
    for (const char* failing : {"ResizeRasterImage:fill", "ResizeRasterImage"}) {
        fake_->Reset();
        fake_->FailEntry(failing);
        EXPECT_FALSE(ResizeImage(library, image.get(), 5, 5)) << failing;
    }
}

TEST(ImageManagerWithoutLibrary, EveryOperationFallsBackQuietly)
{
    TempFolder temp;
    ImageManagerSetup setup;
    // Nothing has been put into this new folder, so loading fails. The constructor must still
    // leave a manager that can be used.
    setup.libraryPath = temp.File(L"VIZuduvaDor.dll");
    setup.cacheParentFolder = temp.Path();
    setup.dataFolder = temp.Path();
    CImageManager manager(setup);
    EXPECT_FALSE(manager.IsLibraryLoaded());

    uint32_t id = manager.AddImageFile(temp.File(L"a.jpg"));
    // Start values other than zero prove that the call writes both sizes.
    int width = 5, height = 5;
    EXPECT_TRUE(manager.GetImageSize(id, width, height));
    EXPECT_EQ(0, width);
    EXPECT_EQ(0, height);
    EXPECT_EQ(nullptr, manager.GetThumbnail(id));
    EXPECT_EQ(nullptr, manager.GetPreviewImage(id));
    EXPECT_FALSE(manager.ReadFullImage(id));
    EXPECT_FALSE(CreatePlaceholderImage(manager.GetLibrary()));
    EXPECT_EQ(0, manager.GetEncodedImageType("abc", 3, nullptr));
    ImageExportRequest request(0, 0, L"", 0, false);
    EXPECT_FALSE(manager.EncodeImage(id, &request));
    // A failed encoding leaves the request without bytes, so a caller may test either the result
    // or the pointer.
    EXPECT_EQ(nullptr, request.GetBytes());
    // Only a header, with no pixel bytes behind it: the call has to give up for lack of a library
    // before it reads any pixels.
    RasterImage header = {1, 1, 4};
    EXPECT_EQ(0u, manager.SaveImageToCache(&header, 1, 100));
    manager.InitializeLibrary();
    EXPECT_FALSE(GetFileAttributesW(temp.File(L"configure.rcf").c_str()) != INVALID_FILE_ATTRIBUTES);
}

TEST(RasterLibraryLoading, OnlyTheProgramFolderIsSearched)
{
    std::wstring inProgramFolder = RasterLibraryPathInProgramFolder(kFakeRasterFileName);
    wchar_t program[MAX_PATH];
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring folder(program);
    // Cuts the program's name off but keeps the backslash, so a file name can be appended
    // directly.
    folder.resize(folder.find_last_of(L'\\') + 1);
    EXPECT_EQ(folder + kFakeRasterFileName, inProgramFolder);
    EXPECT_EQ(folder + L"VIZuduvaDor.dll", RasterLibraryPathInProgramFolder());

    // A library that only the current folder holds.
    TempFolder temp;
    ASSERT_TRUE(CopyFileW(inProgramFolder.c_str(), temp.File(L"CurrentFolderOnly.dll").c_str(), FALSE));
    wchar_t previous[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, previous);
    // The current folder belongs to the whole process, so it is changed only for this part and put
    // back below.
    ASSERT_TRUE(SetCurrentDirectoryW(temp.Path().c_str()));
    // A control step: it shows that a bare name does find the file from here, so the refusals
    // below come from the loader and not from a bad copy.
    HMODULE bySearch = LoadLibraryW(L"CurrentFolderOnly.dll");
    EXPECT_TRUE(bySearch) << "the default search order would reach it";
    if (bySearch)
        FreeLibrary(bySearch);

    // The first is a full path to a file that does not exist in the program folder. The second is
    // a bare name, which must not fall back to the system's search through the current folder.
    for (const std::wstring& path : {RasterLibraryPathInProgramFolder(L"CurrentFolderOnly.dll"),
                                     std::wstring(L"CurrentFolderOnly.dll")}) {
        ImageManagerSetup setup;
        setup.libraryPath = path;
        setup.cacheParentFolder = temp.Path();
        CImageManager manager(setup);
        EXPECT_FALSE(manager.IsLibraryLoaded());
        EXPECT_EQ(nullptr, GetModuleHandleW(L"CurrentFolderOnly.dll"));
    }
    // Put back before temp is destroyed, because Windows does not remove a folder that is a
    // process's current one.
    SetCurrentDirectoryW(previous);

    RasterLibrary library;
    // The counterpart to the refusals: the full path to the library in the program folder loads,
    // and no entry is left null.
    ASSERT_TRUE(library.Load(inProgramFolder));
    EXPECT_TRUE(library.readRasterImage && library.readLQRasterImage && library.readRasterImageWH &&
                library.readRasterImageFromMemory && library.readRasterImageTypeFromMemory &&
                library.writeRasterImageToMemory && library.saveRasterImage && library.rotateRasterImage &&
                library.resizeRasterImage && library.testRasterFormat && library.createFormatList &&
                library.disposeFormatList && library.initializeRaster);
}

} // namespace
