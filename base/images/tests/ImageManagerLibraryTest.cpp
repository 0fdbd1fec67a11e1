// The image manager over the real raster library, with generated pictures.
#include "TempFolder.h"
#include "TestFiles.h"
#include "TestPictures.h"

#include "base/images/ImageDecoding.h"
#include "base/images/ImageManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// A BMP file of the shared pattern: a pixel tells where it is.
void WriteBmp(const std::wstring& path, int width, int height)
{
    // ASSERT_TRUE needs a void function and leaves only this one: after a failed write the caller
    // goes on and registers the path all the same.
    ASSERT_TRUE(WriteFileBytes(path, MakePatternBmp(width, height)));
}

// Pixels are four bytes each in the order blue, green, red, unused, with row 0 at the top. With
// rows of 1200 bytes, (17, 91) lies at 91 * 1200 + 17 * 4 = 109268. The coordinates are not
// checked, so the caller must keep them inside the picture.
const uint8_t* PixelAt(const RasterImage* image, int x, int y)
{
    return RasterImageConstPixels(image) + size_t(y) * image->bytesPerRow + size_t(x) * 4;
}

bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

class RealLibrary : public ::testing::Test {
protected:
    RealLibrary()
    {
        // The data folder has to exist before the manager is built on it. The library path is left
        // at its default, which leads to the real library in the program folder.
        CreateDirectoryW(temp_.File(L"data").c_str(), nullptr);
        ImageManagerSetup setup;
        setup.cacheParentFolder = temp_.Path();
        setup.dataFolder = temp_.File(L"data");
        manager_ = std::make_unique<CImageManager>(setup);
    }

    uint32_t AddPicture(const std::wstring& name, int width, int height)
    {
        std::wstring path = temp_.File(name);
        WriteBmp(path, width, height);
        return manager_->AddImageFile(path);
    }

    // Declared before the manager, so it is destroyed after it: the manager can still remove its
    // own files from a folder that exists.
    TempFolder temp_;
    std::unique_ptr<CImageManager> manager_;
};

TEST_F(RealLibrary, LoadsFromTheProgramFolderWithEveryEntry)
{
    ASSERT_TRUE(manager_->IsLibraryLoaded());
    EXPECT_EQ(RasterLibraryPathInProgramFolder(), manager_->GetLibraryPath());
    const RasterLibrary& library = manager_->GetLibrary();
    EXPECT_TRUE(library.readRasterImage && library.readLQRasterImage && library.readRasterImageWH &&
                library.readRasterImageFromMemory && library.readRasterImageTypeFromMemory &&
                library.writeRasterImageToMemory && library.saveRasterImage && library.rotateRasterImage &&
                library.resizeRasterImage && library.testRasterFormat && library.createFormatList &&
                library.disposeFormatList && library.initializeRaster);
}

TEST_F(RealLibrary, ReadsSizesThumbnailsPreviewsAndFullPictures)
{
    uint32_t id = AddPicture(L"wide.bmp", 300, 150);
    int width = 0, height = 0;
    manager_->GetImageSize(id, width, height);
    EXPECT_EQ(300, width);
    EXPECT_EQ(150, height);

    // The longer side sets the scale: 300 to 128 takes 150 to 64.
    const RasterImage* thumbnail = manager_->GetThumbnail(id);
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(128, thumbnail->width);
    EXPECT_EQ(64, thumbnail->height);
    const RasterImage* preview = manager_->GetPreviewImage(id);
    ASSERT_TRUE(preview);
    EXPECT_EQ(300, preview->width) << "a preview is never enlarged";

    RasterImagePtr full = manager_->ReadFullImage(id);
    ASSERT_TRUE(full);
    ASSERT_EQ(300, full->width);
    ASSERT_EQ(150, full->height);
    // Three corners and an inner point: a mirrored picture, a wrong row length or swapped channels
    // would move or change at least one of the expected colours.
    for (auto [x, y] : {std::pair{0, 0}, {299, 0}, {17, 91}, {299, 149}}) {
        Rgb want = PatternColour(x, y);
        const uint8_t* got = PixelAt(full.get(), x, y);
        EXPECT_EQ(want.blue, got[0]) << x << "," << y;
        EXPECT_EQ(want.green, got[1]) << x << "," << y;
        EXPECT_EQ(want.red, got[2]) << x << "," << y;
    }
}

TEST_F(RealLibrary, CameraJpegThumbnailsAndPreviewsAreTheLibrarysFittedReads)
{
    // The caches must ask for the reduced read, which decodes a camera JPEG
    // reduced, never a full-size picture shrunk afterwards.
    const int width = 1600, height = 1200;
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Rgb colour = PatternColour(x, y);
            // The index is widened to size_t before the multiplication. The fourth byte of each
            // pixel stays zero, as the format BGRX does not use it.
            uint8_t* p = &pixels[(size_t(y) * width + x) * 4];
            p[0] = colour.blue;
            p[1] = colour.green;
            p[2] = colour.red;
        }
    const RasterLibrary& library = manager_->GetLibrary();
    const std::wstring path = temp_.File(L"camera.jpg");
    const std::string narrowPath(path.begin(), path.end());
    ASSERT_TRUE(library.saveRasterImage(narrowPath.c_str(), width, height, width * 4, RASTER_PIXELS_BGRX, 90, "jpg",
                                        pixels.data()));
    const uint32_t id = manager_->AddImageFile(path);

    // Repeats by hand the read that the caches are expected to make: a call without a buffer
    // returns the size in bytes, a second one fills a block of that size. A failed size query
    // yields an empty block, which the size comparison below then rejects.
    auto fittedRead = [&](int box) {
        int fitWidth = box, fitHeight = box;
        const int size = library.readLQRasterImage(narrowPath.c_str(), nullptr, 0, &fitWidth, &fitHeight, 0, 0, 0);
        std::vector<uint8_t> block(size > 0 ? size_t(size) : 0);
        if (size > 0) {
            // The two sizes are passed by pointer and the first call may have changed them, so the
            // box is set again before the second.
            fitWidth = fitHeight = box;
            EXPECT_EQ(size, library.readLQRasterImage(narrowPath.c_str(), reinterpret_cast<RasterImage*>(block.data()),
                                                      size, &fitWidth, &fitHeight, 0, 0, 0));
        }
        return block;
    };
    struct Case {
        const RasterImage* image;
        int box, expectedWidth, expectedHeight;
    };
    // 1600 x 1200 is divided by 12.5 for the thumbnail, giving 128 x 96, and by 1.5625 for the
    // preview, giving 1024 x 768.
    const Case cases[] = {
        {manager_->GetThumbnail(id), CImageManager::kThumbnailSize, 128, 96},
        {manager_->GetPreviewImage(id), CImageManager::kPreviewSize, 1024, 768},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.image) << c.box;
        EXPECT_EQ(c.expectedWidth, c.image->width) << c.box;
        EXPECT_EQ(c.expectedHeight, c.image->height) << c.box;
        const std::vector<uint8_t> direct = fittedRead(c.box);
        // Sizes are compared first so that memcmp stays inside both blocks. The comparison covers
        // the header as well as the pixels, so a picture scaled down by other means would differ
        // even at the right size.
        ASSERT_EQ(direct.size(), RasterImageByteSize(c.image)) << c.box;
        EXPECT_EQ(0, std::memcmp(direct.data(), c.image, direct.size())) << c.box;
    }
}

TEST_F(RealLibrary, AnUnreadableFileShowsOurPlaceholder)
{
    std::wstring damaged = temp_.File(L"damaged.bmp");
    FILE* f = _wfopen(damaged.c_str(), L"wb");
    // Starts with the two letters of a BMP signature, so the file has to be refused for its
    // contents and not for its first bytes.
    fputs("BM this is no picture", f);
    fclose(f);
    // One file is absent and one is damaged; both must end in the same 32 x 32 picture, not in a
    // null pointer.
    for (uint32_t id : {manager_->AddImageFile(temp_.File(L"missing.jpg")), manager_->AddImageFile(damaged)}) {
        const RasterImage* image = manager_->GetThumbnail(id);
        ASSERT_TRUE(image);
        EXPECT_EQ(32, image->width);
        EXPECT_EQ(32, image->height);
        // The middle lies on the cross, with red 200 and green 60, while the corner shows the
        // background.
        const uint8_t* cross = PixelAt(image, 16, 16);
        EXPECT_EQ(200, cross[2]);
        EXPECT_EQ(60, cross[1]);
        EXPECT_EQ(96, PixelAt(image, 0, 0)[0]);
    }
}

TEST_F(RealLibrary, EncodingAppliesRotationAndGrayscale)
{
    uint32_t id = AddPicture(L"pic.bmp", 60, 40);
    struct Case {
        const wchar_t* format;
        int rotation;
        bool grayscale;
        int width, height;
        uint8_t typeFlag;
    } cases[] = {
        {L"png", 90, true, 40, 60, 0},
        {L"jpg", 0, true, 60, 40, 1},    // a gray JPEG has one component
        {L"jpg", 0, false, 60, 40, 0},
        {L"", 180, false, 60, 40, 0},    // the file's own format, bmp
    };
    for (const Case& c : cases) {
        // Zero for both limits leaves the picture at full size. After encoding, the same two
        // fields hold the size really written, which is why they are compared with the expected
        // one.
        ImageExportRequest request(0, 0, c.format, c.rotation, c.grayscale);
        ASSERT_TRUE(manager_->EncodeImage(id, &request)) << c.rotation;
        EXPECT_EQ(c.width, request.maxWidth_);
        EXPECT_EQ(c.height, request.maxHeight_);
        EXPECT_EQ(c.typeFlag, request.typeFlag_);
        std::string recognised;
        // The type is found from the encoded bytes alone, which shows that the flag and format
        // match what was written and not just what was asked for.
        EXPECT_EQ(c.typeFlag, manager_->GetEncodedImageType(request.GetBytes(), request.GetSize(), &recognised));
        EXPECT_EQ(*c.format ? std::string(c.format, c.format + wcslen(c.format)) : std::string("bmp"), recognised);

        RasterImagePtr decoded = DecodeImageData(manager_->GetLibrary(), request.GetBytes(), request.GetSize(), "");
        ASSERT_TRUE(decoded);
        EXPECT_EQ(c.width, decoded->width);
        EXPECT_EQ(c.height, decoded->height);
        // (20, 30) lies inside both 40 x 60 and 60 x 40, so one point serves all the cases. Equal
        // channels must mean gray, and the pattern's colour there must not be gray by itself.
        const uint8_t* p = PixelAt(decoded.get(), 20, 30);
        EXPECT_EQ(c.grayscale, p[0] == p[1] && p[1] == p[2]);
    }
    // The exact PNG round trip keeps the pixels: (x, y) of the rotated picture
    // was (y, 39 - x) of the original.
    ImageExportRequest png(0, 0, L"png", 90, false);
    ASSERT_TRUE(manager_->EncodeImage(id, &png));
    RasterImagePtr turned = DecodeImageData(manager_->GetLibrary(), png.GetBytes(), png.GetSize(), "png");
    ASSERT_TRUE(turned);
    // Point (3, 7) of the turned picture comes from (7, 39 - 3) = (7, 36) of the original, which
    // is a clockwise turn. PNG loses nothing, so the channels can be compared exactly.
    Rgb want = PatternColour(7, 39 - 3);
    EXPECT_EQ(want.blue, PixelAt(turned.get(), 3, 7)[0]);
    EXPECT_EQ(want.green, PixelAt(turned.get(), 3, 7)[1]);
}

TEST_F(RealLibrary, CacheFilesAreRealPictures)
{
    RasterImagePtr full = manager_->ReadFullImage(AddPicture(L"src.bmp", 50, 30));
    ASSERT_TRUE(full);
    // The 1 selects JPEG here, as the extension checked below shows. An id of 0 would mean that
    // nothing was stored.
    uint32_t jpeg = manager_->SaveImageToCache(full.get(), 1, 100);
    ASSERT_NE(0u, jpeg);
    std::wstring jpegPath = manager_->GetImagePath(jpeg);
    EXPECT_EQ(L".jpg", jpegPath.substr(jpegPath.size() - 4));
    int width = 0, height = 0;
    manager_->GetImageSize(jpeg, width, height);
    EXPECT_EQ(50, width);
    EXPECT_EQ(30, height);

    ImageExportRequest png(0, 0, L"png", 0, false);
    ASSERT_TRUE(manager_->EncodeImage(jpeg, &png));
    // Bytes in memory become a picture with an id of its own, which is then read through the
    // caches like any other.
    uint32_t stored = manager_->AddImageData(png.GetBytes(), png.GetSize(), L"png");
    ASSERT_NE(0u, stored);
    const RasterImage* thumbnail = manager_->GetThumbnail(stored);
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(50, thumbnail->width);

    // Destroying the manager deletes the files it made in its cache but leaves the user's source
    // picture alone. The path was copied beforehand, since the manager can no longer be asked.
    manager_.reset();
    EXPECT_FALSE(Exists(jpegPath));
    EXPECT_TRUE(Exists(temp_.File(L"src.bmp")));
}

TEST_F(RealLibrary, NamesOutsideTheAnsiCodePageWork)
{
    std::wstring folder = temp_.File(L"\u0424\u043E\u0442\u043E");
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    // The name holds the folder too. The copy made below must keep only the last part, so its
    // expected path has no trace of this folder.
    std::wstring name = L"\u0424\u043E\u0442\u043E\\Bild_\u65E5\u672C_\u0416.bmp";
    uint32_t id = AddPicture(name, 90, 45);
    int width = 0, height = 0;
    manager_->GetImageSize(id, width, height);
    EXPECT_EQ(90, width);
    const RasterImage* thumbnail = manager_->GetThumbnail(id);
    ASSERT_TRUE(thumbnail);
    // 90 is below 128 and so is not scaled, and it cannot be mistaken for the placeholder's 32.
    EXPECT_EQ(90, thumbnail->width) << "not the placeholder";

    std::wstring target = temp_.File(L"\u00C9t\u00E9 \u65E5");
    ASSERT_TRUE(CreateDirectoryW(target.c_str(), nullptr));
    std::wstring copied = manager_->CopyImageFile(id, target);
    EXPECT_EQ(target + L"\\Bild_\u65E5\u672C_\u0416.bmp", copied);
    EXPECT_TRUE(Exists(copied));

    std::wstring cached = manager_->CopyImageIntoCache(id);
    ASSERT_FALSE(cached.empty());
    // The copy in the cache comes back as a path, not an id, so it has to be registered before it
    // can be read.
    RasterImagePtr fromCache = manager_->ReadFullImage(manager_->AddImageFile(cached));
    ASSERT_TRUE(fromCache);
    EXPECT_EQ(45, fromCache->height);

    uint32_t saved = manager_->SaveImageToCache(fromCache.get(), 0, 100);
    EXPECT_NE(0u, saved);
}

TEST_F(RealLibrary, InitializationWritesTheTenConfigurationFiles)
{
    manager_->InitializeLibrary();
    // Kept as a string of its own, because it is used again after the manager is gone. The names
    // are appended directly, so the folder must end with its separator.
    std::wstring data = manager_->GetDataFolder();
    for (const wchar_t* name : CImageManager::kConfigFileNames)
        EXPECT_TRUE(Exists(data + name));
    // The configuration files belong to the manager and must disappear with it.
    manager_.reset();
    for (const wchar_t* name : CImageManager::kConfigFileNames)
        EXPECT_FALSE(Exists(data + name));
}

TEST_F(RealLibrary, AReaderThreadAndTheUserInterfaceThreadShareTheCaches)
{
    std::vector<uint32_t> ids;
    // Sizes are recorded while the caches are still large. The widths run from 200 to 480 at
    // height 150, so the thumbnails are all 128 wide and their heights, from 96 down to 40, tell
    // the pictures apart.
    std::vector<std::pair<int, int>> thumbnails;
    for (int i = 0; i < 8; ++i) {
        ids.push_back(AddPicture(L"p" + std::to_wstring(i) + L".bmp", 200 + 40 * i, 150));
        const RasterImage* image = manager_->GetThumbnail(ids.back());
        ASSERT_TRUE(image);
        thumbnails.emplace_back(image->width, image->height);
    }
    manager_->SetCacheLimits(300);   // 4 thumbnails, 1 preview
    // Both threads count errors here and the total is checked after the join. An ASSERT between
    // the thread's start and its join would return early and destroy a joinable std::thread, which
    // ends the program.
    std::atomic<int> wrong = 0;
    std::atomic<bool> done = false;
    std::thread reader([&] {
        for (int round = 0; round < 6 && !done; ++round)
            for (size_t i = 0; i < ids.size(); ++i) {
                // The plain pointer from the cache stays good only while nobody can evict the
                // picture, so the lock is kept until the size has been compared.
                auto lock = manager_->Lock();
                bool cached = manager_->IsThumbnailCached(ids[i]);
                const RasterImage* image = manager_->GetThumbnail(ids[i]);
                if (!image || std::pair(image->width, image->height) != thumbnails[i])
                    ++wrong;
                (void)cached;
            }
    });
    for (int round = 0; round < 3; ++round) {
        for (size_t i = 0; i < ids.size(); ++i) {
            {
                auto lock = manager_->Lock();
                const RasterImage* preview = manager_->GetPreviewImage(ids[i]);
                // These pictures are narrower than a preview may be and are not enlarged, so the
                // width 200 + 40 * i identifies each one.
                if (!preview || preview->width != 200 + 40 * int(i))
                    ++wrong;
            }
            // Runs without the lock, since the result lands in the request and no pointer into a
            // cache is held.
            ImageExportRequest request(64, 64, L"png", 0, round == 1);
            if (!manager_->EncodeImage(ids[i], &request))
                ++wrong;
        }
        // Limits of 100, 300 and 100 follow the three rounds, so the caches shrink and grow while
        // the reader is using them.
        manager_->SetCacheLimits(round % 2 ? 300 : 100);
    }
    done = true;
    reader.join();
    EXPECT_EQ(0, wrong.load());
}

} // namespace
