/*
 * Covers the path rules and file transfers behind the picture save modes: mode 0 puts pictures in
 * the cache, mode 1 stores full paths, and mode 2 stores paths relative to a picture folder beside
 * the document. The first tests work on names and values alone, going from document name to
 * folder, from picture path to stored text, and from stored text back to a path. The
 * ConvertImageIdTest cases use a real image store and temporary files to check what
 * ConvertImageIdForSave copies, moves or leaves in place, and which id it hands back.
 */
#include "DocioFixtures.h"

#include "document/files/PictureSaveMode.h"

#include <string>

namespace {

// Only a dot after the last separator counts, be it a backslash or a slash. "C:\my.docs\Trip"
// therefore loses nothing, and "Trip.v2.kvd" loses just ".kvd" before " Images" is added.
TEST(PictureSaveModeNames, PictureFolderIsCutAtTheFileNamesLastDot)
{
    const struct {
        std::wstring document;
        std::wstring folder;
    } cases[] = {
        {L"C:\\Reports\\Trip.kvd", L"C:\\Reports\\Trip Images"},
        {L"C:\\my.docs\\Trip", L"C:\\my.docs\\Trip Images"},
        {L"C:\\my.docs\\Trip.v2.kvd", L"C:\\my.docs\\Trip.v2 Images"},
        {L"Trip.kvd", L"Trip Images"},
        {L"D:/x.y/Trip", L"D:/x.y/Trip Images"},
        {L"C:\\\x65e5\x672c\\\x0416.kvd", L"C:\\\x65e5\x672c\\\x0416 Images"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(row.folder, GetPictureFolderPath(row.document));
}

TEST(PictureSaveModeNames, StoredPathsByMode)
{
    // Mode 2 joins the last part of this folder with the file name of the picture, whatever
    // directory the picture is in. An empty path stays empty instead of turning into a bare folder
    // name, and mode 1 passes the path through unchanged, even with ".." in it.
    const std::wstring folder = L"C:\\Reports\\Trip Images";
    const struct {
        int32_t mode;
        std::wstring path;
        std::wstring stored;
    } cases[] = {
        {2, L"C:\\Reports\\Trip Images\\photo.jpg", L"Trip Images\\photo.jpg"},
        // A picture whose copy could not be made is named in the picture folder all the same.
        {2, L"C:\\photos\\photo.jpg", L"Trip Images\\photo.jpg"},
        {2, L"C:\\photos\\sub/../photo.jpg", L"Trip Images\\photo.jpg"},
        {2, L"photo.jpg", L"Trip Images\\photo.jpg"},
        {2, L"", L""},
        {1, L"C:\\Reports\\Trip Images\\photo.jpg", L"C:\\Reports\\Trip Images\\photo.jpg"},
        {1, L"C:\\photos\\sub/../photo.jpg", L"C:\\photos\\sub/../photo.jpg"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(row.stored, MakeStoredPicturePath(row.mode, row.path, folder)) << row.path;
}

TEST(PictureSaveModeNames, StoredPathsResolveInsideThePictureFolderOnly)
{
    // Mode 2 text is resolved against the folder of the document being opened, so pictures are
    // still found after document and picture folder were moved together.
    const std::wstring document = L"E:\\Moved\\Trip.kvd";
    const struct {
        int32_t mode;
        std::wstring text;
        // True in mode 2 only if the path, with ".." folded, lies below the picture folder,
        // ignoring case. "TRIP IMAGES/sub/../photo.jpg" passes and comes back in tidy form, while
        // "Trip Images\..\photo.jpg" steps out and the folder name alone names no file in it.
        // Rejected text is still joined to the document's folder as it stands, so "C:\photo.jpg"
        // does not act as an absolute path.
        bool confined;
        std::wstring path;
    } cases[] = {
        {2, L"\n\tTrip Images\\photo.jpg\t\t", true, L"E:\\Moved\\Trip Images\\photo.jpg"},
        {2, L"TRIP IMAGES/sub/../photo.jpg", true, L"E:\\Moved\\Trip Images\\photo.jpg"},
        {2, L"Trip Images\\..\\photo.jpg", false, L"E:\\Moved\\Trip Images\\..\\photo.jpg"},
        {2, L"Trip Images/../../photo.jpg", false, L"E:\\Moved\\Trip Images/../../photo.jpg"},
        {2, L"Other Images\\photo.jpg", false, L"E:\\Moved\\Other Images\\photo.jpg"},
        {2, L"Trip Images", false, L"E:\\Moved\\Trip Images"},
        {2, L"C:\\photo.jpg", false, L"E:\\Moved\\C:\\photo.jpg"},
        {2, L"\\\\server\\photo.jpg", false, L"E:\\Moved\\\\\\server\\photo.jpg"},
        {2, L"", false, L"E:\\Moved\\"},
        // Mode-1 paths are absolute by design.
        {1, L"\r\n C:\\Pictures\\a b.jpg \t", true, L"C:\\Pictures\\a b.jpg"},
        {1, L"C:\\Pictures\\..\\a.jpg", true, L"C:\\Pictures\\..\\a.jpg"},
    };
    for (const auto& row : cases) {
        // The preset value shows that the path is written even when the result is false, as with
        // empty text, which gives just "E:\Moved\".
        std::wstring path = L"stale";
        EXPECT_EQ(row.confined, ResolveStoredPicturePath(row.mode, row.text, document, path)) << row.text;
        EXPECT_EQ(row.path, path) << row.text;
    }
}

TEST(PictureSaveModeNames, FileFormatAndModeAfterLoad)
{
    // The format is the text after the file name's last dot, without the dot and at full length. A
    // dot in a folder name, as in "my.pictures", gives no format.
    EXPECT_EQ(L"jpg", GetStoredFileFormat(L"C:\\cache\\_QZ_Files_1.jpg"));
    EXPECT_EQ(L"", GetStoredFileFormat(L"C:\\my.pictures\\photo"));
    EXPECT_EQ(L"jpeg2000", GetStoredFileFormat(L"p.jpeg2000"));

    // Values other than the three modes, here 255 and 7, fall back to mode 0.
    const struct {
        uint8_t firstPass;
        int32_t mode;
    } modes[] = {{0, 0}, {1, 1}, {2, 2}, {255, 0}, {7, 0}};
    for (const auto& row : modes)
        EXPECT_EQ(row.mode, SaveModeAfterLoad(row.firstPass)) << int(row.firstPass);
}

class ConvertImageIdTest : public DocioTest {
protected:
    // Registers a file by its path outside the cache, whereas AddCached hands over bytes that the
    // store keeps in a cache file of its own. The modes treat these two kinds differently.
    uint32_t AddFile(const std::wstring& name, const std::string& bytes)
    {
        const std::wstring path = temp_.File(name);
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        return images_->AddImageFile(path);
    }
    uint32_t AddCached(const std::string& bytes)
    {
        return images_->AddImageData(bytes.data(), static_cast<int>(bytes.size()), L"png");
    }
};

TEST_F(ConvertImageIdTest, ModeZeroUsesACacheCopyOnceAndForAll)
{
    const std::string bytes = MakeBytes(20, 500);
    const uint32_t outside = AddFile(L"photo.jpg", bytes);
    uint32_t converted = 0;
    ASSERT_TRUE(ConvertImageIdForSave(*images_, 0, outside, L"", converted));
    EXPECT_NE(outside, converted);
    EXPECT_EQ(bytes, ImageBytes(converted));
    // A find result of 0 means that the path begins with the cache folder.
    EXPECT_EQ(0u, images_->GetImagePath(converted).find(images_->GetCacheFolder()));
    EXPECT_EQ(temp_.File(L"photo.jpg"), images_->GetImagePath(outside));   // the original stays

    uint32_t again = 0;
    // A picture already in the cache keeps its id, so saving repeatedly in mode 0 does not pile up
    // copies.
    ASSERT_TRUE(ConvertImageIdForSave(*images_, 0, converted, L"", again));
    EXPECT_EQ(converted, again);
}

TEST_F(ConvertImageIdTest, ModeOneMovesOnlyCacheFiles)
{
    const std::string cachedBytes = MakeBytes(21, 300), ownBytes = MakeBytes(22, 301);
    const uint32_t cached = AddCached(cachedBytes);
    const uint32_t own = AddFile(L"own.jpg", ownBytes);
    // Taken before the conversion, because the last check needs the old location to prove that the
    // file was moved and not copied.
    const std::wstring cachePath = images_->GetImagePath(cached);
    const std::wstring folder = GetPictureFolderPath(temp_.File(L"Trip.kvd"));

    uint32_t converted = 0;
    ASSERT_TRUE(ConvertImageIdForSave(*images_, 1, own, folder, converted));
    EXPECT_EQ(own, converted);
    EXPECT_FALSE(Exists(folder));                      // made only when a picture needs it

    ASSERT_TRUE(ConvertImageIdForSave(*images_, 1, cached, folder, converted));
    const std::wstring moved = images_->GetImagePath(converted);
    // The added backslash keeps a sibling such as "Trip Images2" from matching.
    EXPECT_EQ(0u, moved.find(folder + L"\\"));
    EXPECT_EQ(cachedBytes, ReadFileBytes(moved));
    EXPECT_FALSE(Exists(cachePath));
}

TEST_F(ConvertImageIdTest, ModeTwoCopiesIntoThePictureFolder)
{
    const std::string bytes = MakeBytes(23, 400);
    const uint32_t own = AddFile(L"\x0416-photo.jpg", bytes);
    const std::wstring folder = GetPictureFolderPath(temp_.File(L"Trip.kvd"));
    uint32_t converted = 0;
    ASSERT_TRUE(ConvertImageIdForSave(*images_, 2, own, folder, converted));
    EXPECT_EQ(folder + L"\\\x0416-photo.jpg", images_->GetImagePath(converted));
    EXPECT_EQ(bytes, ReadFileBytes(folder + L"\\\x0416-photo.jpg"));
    // The converted path feeds straight into the stored text, which drops everything above the
    // picture folder. The file name outside ASCII has to survive both steps.
    EXPECT_EQ(L"Trip Images\\\x0416-photo.jpg", MakeStoredPicturePath(2, images_->GetImagePath(converted), folder));
    // Unlike the cache file in mode 1, the user's own file is copied and remains where it was.
    EXPECT_TRUE(Exists(temp_.File(L"\x0416-photo.jpg")));
}

TEST_F(ConvertImageIdTest, FailuresKeepTheIdAndReportFalse)
{
    const uint32_t missing = images_->AddImageFile(temp_.File(L"gone.jpg"));
    const uint32_t present = AddFile(L"here.jpg", MakeBytes(24, 10));
    // A plain file under the folder's name keeps the directory from being created. The other
    // folder failure below uses a path whose parent directories do not exist.
    const std::wstring blocked = temp_.File(L"Blocked Images");
    EXPECT_TRUE(WriteFileBytes(blocked, "a file where the folder should be"));
    const struct {
        const char* name;
        int32_t mode;
        uint32_t id;
        std::wstring folder;
    } cases[] = {
        {"mode 0, missing file", 0, missing, L""},
        {"mode 2, missing file", 2, missing, temp_.File(L"Trip Images")},
        {"mode 2, folder taken by a file", 2, present, blocked},
        {"mode 2, folder cannot be made", 2, present, temp_.File(L"no\\such\\Trip Images")},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // A value that matches no expected id shows that the function writes the old id back on
        // failure, so the caller can go on with it.
        uint32_t converted = 12345;
        EXPECT_FALSE(ConvertImageIdForSave(*images_, row.mode, row.id, row.folder, converted));
        EXPECT_EQ(row.id, converted);
    }
    uint32_t converted = 0;
    // Mode -1 asks for no conversion: it succeeds with the same id and needs no folder.
    EXPECT_TRUE(ConvertImageIdForSave(*images_, -1, present, L"", converted));
    EXPECT_EQ(present, converted);
}

} // namespace
