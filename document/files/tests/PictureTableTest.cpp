/*
 * Checks how a save's picture table turns image ids into listed entries under save modes 0, 1 and
 * 2, and how a file's bytes go out as base64 in pieces. Each table test gets ids from the
 * fixture's image manager, builds a table from that manager, a mode and the document path, and
 * calls Refer for each use of a picture. The getters are read only afterwards, since they report
 * what the references gathered. The streaming tests go round the table and hand the serializer's
 * static function a callback that takes each piece and answers whether to go on.
 */
#include "DocioFixtures.h"

#include "document/xml/Base64.h"
#include "document/files/PictureTable.h"
#include "document/files/XmlSerializer.h"

#include <algorithm>
#include <string>

namespace {

class PictureTableTest : public DocioTest {
protected:
    // Writes the file before it registers the path, so the id belongs to a picture that exists.
    // Tests that need a missing picture call AddImageFile themselves.
    uint32_t AddFile(const std::wstring& name, const std::string& bytes)
    {
        const std::wstring path = temp_.File(name);
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        return images_->AddImageFile(path);
    }
};

TEST_F(PictureTableTest, IdsAreListedOnceInFirstReferenceOrder)
{
    const uint32_t logo = AddFile(L"logo.png", MakeBytes(30, 10));
    const uint32_t shared = AddFile(L"shared.jpg", MakeBytes(31, 11));
    const uint32_t other = AddFile(L"other.jpg", MakeBytes(32, 12));
    // Mode 2 puts pictures in a folder beside the document, named after it without the extension:
    // Trip.kvd gives "Trip Images". The entry text is relative to the document's folder, while the
    // entry file is the full path.
    KavPictureTable table(*images_, 2, temp_.File(L"Trip.kvd"));
    const uint32_t logoId = table.Refer(logo, false);
    const uint32_t watermarkId = table.Refer(shared, false);
    EXPECT_EQ(0u, table.Refer(0, false));                // no logo: not listed
    EXPECT_EQ(watermarkId, table.Refer(shared, true));   // a section uses it too
    const uint32_t otherId = table.Refer(other, true);
    EXPECT_EQ(watermarkId, table.Refer(shared, true));   // and twice
    EXPECT_EQ(0u, table.Refer(0, true));                 // a section picture without image is listed
    // Seven references leave four ids. The repeated uses of the shared picture add nothing, and
    // the 0 stands last because only the section's reference to no image lists it.
    EXPECT_EQ((std::vector<uint32_t>{logoId, watermarkId, otherId, 0u}), table.GetIds());
    EXPECT_FALSE(table.HasFailed());
    EXPECT_TRUE(table.GetMissingFiles().empty());
    EXPECT_EQ(L"Trip Images\\shared.jpg", table.GetEntryText(watermarkId));
    EXPECT_EQ(temp_.File(L"Trip Images\\other.jpg"), table.GetEntryFile(otherId));
}

TEST_F(PictureTableTest, ModeZeroEntriesNameTheirCacheFile)
{
    const std::string bytes = MakeBytes(33, 77);
    const uint32_t photo = AddFile(L"photo.jpeg", bytes);
    KavPictureTable table(*images_, 0, temp_.File(L"doc.kvd"));
    const uint32_t id = table.Refer(photo, true);
    // In mode 0 the table answers with another id than the one passed in, so a caller has to write
    // the returned id, not its own.
    EXPECT_NE(photo, id);
    EXPECT_EQ(L"jpeg", table.GetEntryFileFormat(id));
    EXPECT_EQ(bytes, ReadFileBytes(table.GetEntryFile(id)));
    EXPECT_FALSE(Exists(temp_.File(L"doc Images")));
}

TEST_F(PictureTableTest, MissingFilesAreListedOnceAndDoNotFailTheSave)
{
    // Neither file is written, so both ids stand for paths with nothing behind them.
    const uint32_t gone = images_->AddImageFile(temp_.File(L"gone.jpg"));
    const uint32_t goneLogo = images_->AddImageFile(temp_.File(L"gone-logo.jpg"));
    // A missing file keeps its own id in each mode, even in mode 0, where an existing file gets
    // another one. The table is built anew in each round, so its missing list starts empty.
    for (int32_t mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        KavPictureTable table(*images_, mode, temp_.File(L"doc.kvd"));
        EXPECT_EQ(goneLogo, table.Refer(goneLogo, false));   // the logo is not checked
        EXPECT_EQ(gone, table.Refer(gone, true));
        EXPECT_EQ(gone, table.Refer(gone, true));
        EXPECT_EQ(std::vector<std::wstring>{temp_.File(L"gone.jpg")}, table.GetMissingFiles());
        EXPECT_FALSE(table.HasFailed());
    }
}

TEST_F(PictureTableTest, PictureThatCannotBeCopiedFailsTheSave)
{
    const uint32_t photo = AddFile(L"photo.jpg", MakeBytes(34, 5));
    // A plain file holding the folder's name keeps the folder from being created, so there is
    // nowhere to copy the picture to.
    EXPECT_TRUE(WriteFileBytes(temp_.File(L"doc Images"), "a file where the picture folder should be"));
    KavPictureTable table(*images_, 2, temp_.File(L"doc.kvd"));
    EXPECT_EQ(photo, table.Refer(photo, true));
    // A missing source is only listed, but a copy that cannot be made sets the failure flag,
    // although Refer still answers with an id.
    EXPECT_TRUE(table.HasFailed());
}

TEST_F(PictureTableTest, FileIsStreamedAsBase64)
{
    // Sizes around the padding cases and the encoder's piece boundary.
    for (size_t size : {size_t(0), size_t(1), size_t(2), size_t(3), size_t(3 * 65536 - 1), size_t(3 * 65536),
                        size_t(3 * 65536 + 1), size_t(1000001)}) {
        SCOPED_TRACE(size);
        const std::string bytes = MakeBytes(uint32_t(size), size);
        const std::wstring path = temp_.File(L"\x0416.bin");
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        std::string text;
        int pieces = 0;
        ASSERT_TRUE(CKavXmlSerializer::WriteFileAsBase64(path, [&](const char* data, size_t length) {
            text.append(data, length);
            ++pieces;
            return true;
        }));
        EXPECT_EQ(Base64(bytes), text);
        // A piece covers up to 3 * 65536 = 196608 bytes, a multiple of three, so padding can only
        // come at the very end. The bound allows one piece beyond the full ones: 196607 bytes may
        // take 1 piece, 196608 may take 2 and 1000001 may take 6.
        EXPECT_LE(pieces, int(size / (3 * 65536)) + 1);
    }
}

TEST_F(PictureTableTest, ACameraPhotoIsStreamedInPiecesThatStayInTheProcessorsCache)
{
    const std::string bytes = MakeBytes(7, 4 << 20);
    const std::wstring path = temp_.File(L"photo.jpg");
    EXPECT_TRUE(WriteFileBytes(path, bytes));
    size_t largest = 0, total = 0;
    ASSERT_TRUE(CKavXmlSerializer::WriteFileAsBase64(path, [&](const char*, size_t length) {
        largest = std::max(largest, length);
        total += length;
        return true;
    }));
    // The total is checked too, so that small pieces cannot come from text that was dropped.
    EXPECT_EQ(Base64(bytes).size(), total);
    // 196608 bytes encode to 196608 / 3 * 4 = 262144 characters, which is exactly this limit of
    // 256 KiB. A larger piece size in the encoder fails here.
    EXPECT_LE(largest, size_t(256) << 10);
}

TEST_F(PictureTableTest, StreamingFailuresAreReported)
{
    const auto accept = [](const char*, size_t) { return true; };
    // A callback that answers false stands for a failed write. The call has to pass that on as
    // false, or a cut file would count as saved.
    const auto refuse = [](const char*, size_t) { return false; };
    EXPECT_FALSE(CKavXmlSerializer::WriteFileAsBase64(temp_.File(L"missing.bin"), accept));
    EXPECT_TRUE(WriteFileBytes(temp_.File(L"a.bin"), MakeBytes(1, 10)));
    EXPECT_FALSE(CKavXmlSerializer::WriteFileAsBase64(temp_.File(L"a.bin"), refuse));
}

} // namespace
