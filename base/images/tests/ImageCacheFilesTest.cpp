// Cache folder, cache files, encoding requests, copies, the library's
// configuration files and shutdown, over the fake library.
#include "ImageManagerFixture.h"

#include "base/images/ImageDecoding.h"

#include <regex>

namespace {

// Cuts each wide character down to one char, which keeps ASCII text only; enough for the generated
// names and for the paths compared here.
std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

using CacheFiles = ImageManagerFixture;

// Image ids and file names count separately: the first image gets id 128, while the first name
// handed out ends in 129.
TEST_F(CacheFiles, NamesCarryTheRunPrefixAndACounterFrom129)
{
    EXPECT_EQ(temp_.File(L"ImagesCache\\"), manager_->GetCacheFolder());
    EXPECT_TRUE(Exists(manager_->GetCacheFolder()));
    EXPECT_EQ(L"_QZ_Files_09_05_07", manager_->GetRunPrefix());

    uint32_t id = manager_->AddImageData("PNGDATA", 7, L"png");
    EXPECT_EQ(128u, id);
    std::wstring path = manager_->GetImagePath(id);
    EXPECT_EQ(manager_->GetCacheFolder() + L"_QZ_Files_09_05_07129.png", path);
    EXPECT_EQ("PNGDATA", ReadFileBytes(path));
    // Writing the PNG used up 129, so the next name is 130, and it comes back without an
    // extension.
    EXPECT_EQ(L"_QZ_Files_09_05_07130", manager_->MakeCacheFileName(nullptr));
}

// A name is the prefix and the counter, and eight more digits are added only if a file of that
// name exists. Asking with no extension clashes with 129.jpg here, so null is looked up as jpg.
TEST_F(CacheFiles, ATakenNameGetsEightHexadecimalDigits)
{
    EXPECT_TRUE(WriteFileBytes(manager_->GetCacheFolder() + L"_QZ_Files_09_05_07129.jpg", "other run"));
    std::wstring name = manager_->MakeCacheFileName(nullptr);
    // regex_match must cover the whole name, so more or fewer than eight digits fail.
    EXPECT_TRUE(std::regex_match(Narrow(name), std::regex("_QZ_Files_09_05_07129[0-9A-F]{8}"))) << Narrow(name);
    // The existence test uses the extension asked for.
    EXPECT_EQ(L"_QZ_Files_09_05_07130", manager_->MakeCacheFileName(L"png"));
    EXPECT_TRUE(WriteFileBytes(manager_->GetCacheFolder() + L"_QZ_Files_09_05_07131.png", "x"));
    // 131.png is on disk, but a jpg was asked for, so 131 is free and stays without the extra
    // digits.
    EXPECT_EQ(L"_QZ_Files_09_05_07131", manager_->MakeCacheFileName(L"jpg"));
}

// Two runs started in the same second share the prefix and the counter: a
// name given to one is taken at once, so the other never gets it, and what
// one writes stays its own.
TEST_F(CacheFiles, ANameGivenToOneRunIsNeverGivenToAnotherStartedInTheSameSecond)
{
    // A second manager on the same setup has the same folder and prefix, and its own counter also
    // begins at 129.
    CImageManager other(MakeSetup());
    const std::wstring mine = manager_->MakeCacheFileName(L"png");
    EXPECT_EQ(L"_QZ_Files_09_05_07129", mine);
    // MakeCacheFileName itself creates the file. That is what the other manager runs into when it
    // tries 129, so the name is reserved before anything is written to it.
    EXPECT_TRUE(Exists(manager_->GetCacheFolder() + mine + L".png")) << "the name was not taken";
    const std::wstring theirs = other.MakeCacheFileName(L"png");
    EXPECT_NE(mine, theirs);

    const uint32_t id = manager_->AddImageData("MINE", 4, L"png");
    const uint32_t otherId = other.AddImageData("THEIRS", 6, L"png");
    ASSERT_NE(0u, id);
    ASSERT_NE(0u, otherId);
    EXPECT_NE(manager_->GetImagePath(id), other.GetImagePath(otherId));
    EXPECT_EQ("MINE", ReadFileBytes(manager_->GetImagePath(id)));
    EXPECT_EQ("THEIRS", ReadFileBytes(other.GetImagePath(otherId)));
}

TEST_F(CacheFiles, AddImageDataWritesNothingForNoBytesOrAnUnwritableFolder)
{
    EXPECT_EQ(0u, manager_->AddImageData(nullptr, 5, L"png"));
    EXPECT_EQ(0u, manager_->AddImageData("abc", 0, L"png"));
    // RemoveDirectoryW succeeds only on an empty folder, so this also proves that the two refused
    // calls above left no file behind.
    ASSERT_TRUE(RemoveDirectoryW(manager_->GetCacheFolder().c_str()));
    EXPECT_EQ(0u, manager_->AddImageData("abc", 3, L"png"));
    // 128 would have been the first id, so an empty path for it shows that none of the three calls
    // used one up.
    EXPECT_EQ(L"", manager_->GetImagePath(128)) << "nothing registered";
}

TEST_F(CacheFiles, SaveImageToCacheWritesJpegForKindOneElseBmp)
{
    // The fake's picture format is a text header with width and height, here 4 by 3.
    std::string bytes = "FAKEPIC 4 3\n";
    RasterImagePtr image = DecodeImageData(manager_->GetLibrary(), bytes.data(), int(bytes.size()), "bmp");
    ASSERT_TRUE(image);
    // Drops the calls logged by the decoding above, so that the log begins with the saves.
    fake_->Reset();

    uint32_t jpeg = manager_->SaveImageToCache(image.get(), 1, 100);
    uint32_t bmp = manager_->SaveImageToCache(image.get(), 0, 100);
    EXPECT_EQ(128u, jpeg);
    EXPECT_EQ(129u, bmp);
    // Id 128 belongs to file 129 and id 129 to file 130; the two counters must not be mixed up.
    EXPECT_EQ(manager_->GetCacheFolder() + L"_QZ_Files_09_05_07129.jpg", manager_->GetImagePath(jpeg));
    EXPECT_EQ(manager_->GetCacheFolder() + L"_QZ_Files_09_05_07130.bmp", manager_->GetImagePath(bmp));
    EXPECT_EQ((std::vector<std::string>{"SaveRasterImage 3 100 jpg", "SaveRasterImage 3 100 bmp"}),
              fake_->LogOf({"SaveRasterImage"}));
    int width = 0, height = 0;
    manager_->GetImageSize(jpeg, width, height);
    EXPECT_EQ(4, width);

    fake_->FailEntry("SaveRasterImage");
    EXPECT_EQ(0u, manager_->SaveImageToCache(image.get(), 1, 100));
    EXPECT_EQ(0u, manager_->SaveImageToCache(nullptr, 1, 100));
    // Ids 128 and 129 went to the two good saves. The failed save and the null image come in
    // between, yet the next id is 130.
    EXPECT_EQ(130u, manager_->AddImageFile(temp_.File(L"x"))) << "a failed save takes no id";
}

using Encoding = ImageManagerFixture;

// Each case runs one request and compares the whole call log, so a step that is added, left out or
// moved fails the test. Reading, rotating, resizing and writing show up in pairs; for
// ReadLQRasterImage, the first call asks for the size and the second fills the buffer.
TEST_F(Encoding, StepsRunInOrderAndTheFinalSizeIsReported)
{
    // The picture is 100 x 80, so a turn by 90 makes it 80 x 100. That fits maxima of 100 x 100
    // and needs no resize; with maxima of 100 x 80 the height of 100 is too much, and a resize
    // follows the rotation. Maxima of 0 x 0 read with ReadRasterImage instead of the reduced
    // ReadLQRasterImage.
    struct Case {
        const char* name;
        int maxWidth, maxHeight, rotation;
        bool grayscale;
        std::vector<std::string> log;
        int width, height;
    } cases[] = {
        {"rotated within the maxima", 100, 100, 90, true,
         {"ReadLQRasterImage", "ReadLQRasterImage", "RotateRasterImage 90", "RotateRasterImage 90",
          "WriteRasterImageToMemory PNG 80 100", "WriteRasterImageToMemory PNG 80 100",
          "ReadRasterImageTypeFromMemory"},
         80, 100},
        {"rotated beyond the maxima", 100, 80, 90, false,
         {"ReadLQRasterImage", "ReadLQRasterImage", "RotateRasterImage 90", "RotateRasterImage 90",
          "ResizeRasterImage 100 80 1", "ResizeRasterImage 100 80 1",
          "WriteRasterImageToMemory PNG 100 80", "WriteRasterImageToMemory PNG 100 80",
          "ReadRasterImageTypeFromMemory"},
         100, 80},
        {"full size", 0, 0, 0, false,
         {"ReadRasterImage", "ReadRasterImage", "WriteRasterImageToMemory PNG 100 80",
          "WriteRasterImageToMemory PNG 100 80", "ReadRasterImageTypeFromMemory"},
         100, 80},
    };
    uint32_t id = manager_->AddImageFile(WritePicture(L"pic.PNG", 100, 80));
    for (const Case& c : cases) {
        fake_->Reset();
        // The request is input and output at once: the maxima passed in are overwritten with the
        // final size, and the empty format with the one used. Hence a fresh request for each case.
        ImageExportRequest request(c.maxWidth, c.maxHeight, L"", c.rotation, c.grayscale);
        ASSERT_TRUE(manager_->EncodeImage(id, &request)) << c.name;
        std::vector<std::string> log = fake_->Log();
        for (std::string& line : log)
            if (line.rfind("Read", 0) == 0 && line.find("Memory") == std::string::npos)
                line = line.substr(0, line.find(' '));
        EXPECT_EQ(c.log, log) << c.name;
        EXPECT_EQ(c.width, request.maxWidth_) << c.name;
        EXPECT_EQ(c.height, request.maxHeight_) << c.name;
        EXPECT_EQ(L"PNG", request.formatName_);
        EXPECT_EQ(7, request.typeFlag_);
        // An assertion that stops the test, because the decoding below needs the bytes.
        ASSERT_GT(request.GetSize(), 0);

        // The bytes hold the transformed picture: gray when asked.
        RasterImagePtr decoded = DecodeImageData(manager_->GetLibrary(), request.GetBytes(), request.GetSize(), "png");
        ASSERT_TRUE(decoded);
        // Row 5, column 7 at four bytes a pixel, which lies inside both 80 x 100 and 100 x 80.
        // Graying leaves no line in the log, so only the pixels can show it: the three colour
        // channels must be equal when gray was asked for and differ when it was not.
        const uint8_t* pixel = RasterImageConstPixels(decoded.get()) + decoded->bytesPerRow * 5 + 4 * 7;
        EXPECT_EQ(c.grayscale, pixel[0] == pixel[1] && pixel[1] == pixel[2]) << c.name;
    }
}

TEST_F(Encoding, FormatComesFromTheRequestThenTheFileThenJpg)
{
    struct Case {
        const wchar_t* file;
        const wchar_t* requested;
        const wchar_t* used;
    } cases[] = {
        {L"a.PNG", L"", L"PNG"},
        {L"b.gif", L"tif", L"tif"},
        {L"noext", L"", L"jpg"},
    };
    CreateDirectoryW(temp_.File(L"dir.v2").c_str(), nullptr);
    // The only dot stands before the last backslash. Taking whatever follows the last dot would
    // give "v2\plain" as the format.
    uint32_t dotted = manager_->AddImageFile(WritePicture(L"dir.v2\\plain", 3, 3));
    ImageExportRequest folderDot(0, 0, L"", 0, false);
    ASSERT_TRUE(manager_->EncodeImage(dotted, &folderDot));
    EXPECT_EQ(L"jpg", folderDot.formatName_) << "a dot in a folder name is no extension";

    for (const Case& c : cases) {
        uint32_t id = manager_->AddImageFile(WritePicture(c.file, 3, 3));
        ImageExportRequest request(0, 0, c.requested, 0, false);
        ASSERT_TRUE(manager_->EncodeImage(id, &request));
        // The text is kept as written, so "PNG" from a.PNG stays in capitals, and a requested tif
        // wins over the file's gif.
        EXPECT_EQ(std::wstring(c.used), request.formatName_) << c.file;
    }
}

TEST_F(Encoding, FailuresLeaveTheRequestWithoutBytes)
{
    uint32_t id = manager_->AddImageFile(WritePicture(L"p.jpg", 10, 10));
    EXPECT_FALSE(manager_->EncodeImage(id, nullptr));

    // The request must ask for a rotation, or the failing entry would never be called. The failure
    // has to end the work before anything is encoded, which the call count of 0 confirms.
    fake_->FailEntry("RotateRasterImage");
    ImageExportRequest rotated(0, 0, L"", 90, false);
    EXPECT_FALSE(manager_->EncodeImage(id, &rotated));
    EXPECT_EQ(nullptr, rotated.GetBytes());
    EXPECT_EQ(0, fake_->CallCount("WriteRasterImageToMemory"));

    // Reset clears the failure switches as well as the log, so each part fails at one chosen entry
    // only.
    fake_->Reset();
    fake_->FailEntry("WriteRasterImageToMemory");
    ImageExportRequest written(0, 0, L"", 0, false);
    EXPECT_FALSE(manager_->EncodeImage(id, &written));
    EXPECT_EQ(nullptr, written.GetBytes());
    EXPECT_EQ(0, written.GetSize());
    EXPECT_EQ(0, written.typeFlag_);

    // An unreadable file encodes the placeholder, as the report writers expect.
    fake_->Reset();
    ImageExportRequest missing(0, 0, L"png", 0, false);
    EXPECT_TRUE(manager_->EncodeImage(manager_->AddImageFile(temp_.File(L"gone.jpg")), &missing));
    // The requested maximum was 0, so the 32 reported here is the width of the placeholder.
    EXPECT_EQ(32, missing.maxWidth_);
}

using Copies = ImageManagerFixture;

TEST_F(Copies, SameNamedPicturesFromTwoFoldersGetDistinctNames)
{
    CreateDirectoryW(temp_.File(L"one").c_str(), nullptr);
    CreateDirectoryW(temp_.File(L"two").c_str(), nullptr);
    CreateDirectoryW(temp_.File(L"out").c_str(), nullptr);
    uint32_t first = manager_->AddImageFile(WritePicture(L"one\\photo.jpg", 10, 10));
    uint32_t second = manager_->AddImageFile(WritePicture(L"two\\photo.jpg", 20, 20));
    std::wstring out = temp_.File(L"out");

    std::wstring a = manager_->CopyImageFile(first, out);
    // The folder is accepted with or without a closing backslash; the first copy passed it without
    // one.
    std::wstring b = manager_->CopyImageFile(second, out + L"\\");
    EXPECT_EQ(temp_.File(L"out\\photo.jpg"), a);
    EXPECT_EQ(temp_.File(L"out\\photo (2).jpg"), b);
    EXPECT_EQ("FAKEPIC 10 10\n", ReadFileBytes(a));
    EXPECT_EQ("FAKEPIC 20 20\n", ReadFileBytes(b));
    // Saving again finds each picture where it was put.
    EXPECT_EQ(a, manager_->CopyImageFile(first, out));
    // The second picture must be found again under its numbered name, although photo.jpg, with the
    // other picture's bytes, is in the same folder.
    EXPECT_EQ(b, manager_->CopyImageFile(second, out));
    EXPECT_FALSE(Exists(temp_.File(L"out\\photo (3).jpg")));
    EXPECT_EQ(temp_.File(L"one\\photo.jpg"), manager_->GetImagePath(first)) << "registration unchanged";
}

// Every failure is an empty path: a source file that is gone, a target folder that does not exist
// and is not created, an id that was never given out, and a missing source on the way into the
// cache.
TEST_F(Copies, AFailedCopyReportsFailure)
{
    uint32_t missing = manager_->AddImageFile(temp_.File(L"missing.jpg"));
    EXPECT_EQ(L"", manager_->CopyImageFile(missing, temp_.Path()));
    uint32_t present = manager_->AddImageFile(WritePicture(L"here.jpg", 1, 1));
    EXPECT_EQ(L"", manager_->CopyImageFile(present, temp_.File(L"no such folder")));
    EXPECT_EQ(L"", manager_->CopyImageFile(999, temp_.Path()));
    EXPECT_EQ(L"", manager_->CopyImageIntoCache(missing));
}

TEST_F(Copies, MovingOutDeletesTheCacheFileOnlyAfterTheCopy)
{
    // The length is given by hand and must match the text: "FAKEPIC 2 2" and the line feed make 12
    // bytes.
    uint32_t id = manager_->AddImageData("FAKEPIC 2 2\n", 12, L"pic");
    std::wstring cached = manager_->GetImagePath(id);
    std::wstring moved = manager_->MoveCachedImageTo(id, temp_.File(L"no such folder"));
    EXPECT_EQ(L"", moved);
    EXPECT_TRUE(Exists(cached)) << "a failed copy keeps the source";

    CreateDirectoryW(temp_.File(L"doc Images").c_str(), nullptr);
    moved = manager_->MoveCachedImageTo(id, temp_.File(L"doc Images"));
    EXPECT_EQ(temp_.File(L"doc Images\\_QZ_Files_09_05_07129.pic"), moved);
    EXPECT_FALSE(Exists(cached));
    EXPECT_EQ("FAKEPIC 2 2\n", ReadFileBytes(moved));
    // Adding a path that is already registered returns its earlier id. The probe takes the newest
    // id first, so the moved file's id is lower if the move registered it and would be higher if
    // it were new.
    uint32_t next = manager_->AddImageFile(temp_.File(L"probe"));
    EXPECT_GT(next, manager_->AddImageFile(moved)) << "the target was registered";

    // Outside the cache: its own path, nothing copied.
    uint32_t outside = manager_->AddImageFile(WritePicture(L"outside.pic", 1, 1));
    EXPECT_EQ(temp_.File(L"outside.pic"), manager_->MoveCachedImageTo(outside, temp_.File(L"doc Images")));
    EXPECT_FALSE(Exists(temp_.File(L"doc Images\\outside.pic")));
}

// The copy keeps the bytes as they are; .bmp is only the name given to a file without an
// extension, not a conversion.
TEST_F(Copies, CopyIntoCacheKeepsTheExtensionOrUsesBmp)
{
    uint32_t photo = manager_->AddImageFile(WritePicture(L"photo", 2, 2));
    std::wstring copy = manager_->CopyImageIntoCache(photo);
    EXPECT_EQ(manager_->GetCacheFolder() + L"_QZ_Files_09_05_07129.bmp", copy);
    EXPECT_EQ("FAKEPIC 2 2\n", ReadFileBytes(copy));
    EXPECT_EQ(temp_.File(L"photo"), manager_->GetImagePath(photo));

    uint32_t png = manager_->AddImageFile(WritePicture(L"x.png", 2, 2));
    EXPECT_EQ(manager_->GetCacheFolder() + L"_QZ_Files_09_05_07130.png", manager_->CopyImageIntoCache(png));
    // The copy is itself a cache file now, so asking for it again returns its own path and makes
    // no second copy.
    uint32_t cached = manager_->AddImageFile(copy);
    EXPECT_EQ(copy, manager_->CopyImageIntoCache(cached));
}

using Lifetime = ImageManagerFixture;

TEST_F(Lifetime, InitializationWritesTheConfigurationFilesFirst)
{
    manager_->InitializeLibrary();
    std::wstring data = temp_.File(L"data\\");
    EXPECT_EQ(data, manager_->GetDataFolder());
    for (const wchar_t* name : CImageManager::kConfigFileNames) {
        // One listed file cannot be extracted, and initialization still has to write the others
        // and go on to the library call.
        bool expected = std::wstring(name) != L"fonts-extra.rcf";   // not in the fake
        EXPECT_EQ(expected, Exists(data + name)) << Narrow(name);
    }
    EXPECT_EQ("fake configure settings\n", ReadFileBytes(data + L"configure.rcf"));
    // The fake logs "present" when configure.rcf exists at the moment of the call, which proves
    // that the files were written before the library was initialized.
    EXPECT_EQ((std::vector<std::string>{"Marvok_InitializeRaster " + Narrow(data) + "configure.rcf present"}),
              fake_->LogOf({"Marvok_InitializeRaster"}));

    HMODULE library = manager_->GetLibrary().GetModule();
    EXPECT_FALSE(manager_->ExtractConfigFile(library, L"fonts-extra.rcf"));
    // Without a module the call fails, even for a file that the library does contain.
    EXPECT_FALSE(manager_->ExtractConfigFile(nullptr, L"codecs.rcf"));
    EXPECT_TRUE(manager_->DeleteConfigFile(L"codecs.rcf"));
    EXPECT_FALSE(Exists(data + L"codecs.rcf"));
}

// The manager may delete only what it wrote itself. The test sets up both kinds of file side by
// side, destroys the manager and looks at what is left on disk.
TEST_F(Lifetime, ShutdownDeletesOnlyThisRunsCacheFilesAndTheConfiguration)
{
    manager_->InitializeLibrary();
    std::wstring cache = manager_->GetCacheFolder();
    std::wstring data = manager_->GetDataFolder();
    uint32_t added = manager_->AddImageData("bytes", 5, L"png");
    std::wstring addedPath = manager_->GetImagePath(added);
    std::wstring intoCache = manager_->CopyImageIntoCache(manager_->AddImageFile(WritePicture(L"kept.pic", 1, 1)));
    uint32_t toMove = manager_->AddImageData("FAKEPIC 1 1\n", 12, L"pic");
    CreateDirectoryW(temp_.File(L"out").c_str(), nullptr);
    std::wstring movedOut = manager_->MoveCachedImageTo(toMove, temp_.File(L"out"));

    // Another instance's files in the same folder, one even from the same second.
    std::wstring otherRun = cache + L"_QZ_Files_10_00_00129.jpg";
    // This name carries the very prefix of this run, so deleting by prefix would take it too. Only
    // a record of the files this manager made can tell it apart.
    std::wstring sameSecond = cache + L"_QZ_Files_09_05_07999.jpg";
    EXPECT_TRUE(WriteFileBytes(otherRun, "other"));
    EXPECT_TRUE(WriteFileBytes(sameSecond, "other"));
    // Registering a file in the cache folder gives it an id but must not make it this run's own,
    // or shutdown would delete it.
    manager_->AddImageFile(otherRun);
    manager_->AddImageFile(sameSecond);

    // Destroying the manager is the shutdown. All paths were copied into strings before, and fake_
    // must not be called afterwards, because its function pointers lead into the library that is
    // unloaded here.
    manager_.reset();
    EXPECT_FALSE(Exists(addedPath));
    EXPECT_FALSE(Exists(intoCache));
    EXPECT_TRUE(Exists(otherRun));
    EXPECT_TRUE(Exists(sameSecond));
    // The moved picture began as a cache file of this run, but its new place is the user's folder,
    // where shutdown must leave it alone.
    EXPECT_TRUE(Exists(movedOut));
    EXPECT_TRUE(Exists(temp_.File(L"kept.pic")));
    for (const wchar_t* name : CImageManager::kConfigFileNames)
        EXPECT_FALSE(Exists(data + name)) << Narrow(name);
    EXPECT_EQ(nullptr, GetModuleHandleW(kFakeRasterFileName)) << "the library is unloaded";
}

} // namespace
