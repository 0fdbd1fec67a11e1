// The payloads through the real clipboard, under their registered names.

#include "ModelFixtures.h"

#include "base/win/ClipboardSession.h"
#include "document/payloads/FileNamesData.h"
#include "base/win/PayloadFormats.h"
#include "document/payloads/PicturesData.h"
#include "document/payloads/SectionData.h"

namespace {

TEST(PayloadClipboard, FormatsAreRegisteredUnderTheirNames)
{
    struct Case {
        UINT format;
        const wchar_t* name;
    } cases[] = {
        {GetSectionsClipboardFormat(), L"Quillet Objects"},
        {GetPicturesClipboardFormat(), L"Quillet Pictures"},
        {GetPictureFilesClipboardFormat(), L"Quillet Picture Files"},
        {GetDragObjectClipboardFormat(), L"QVQuillet Application Object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        ASSERT_NE(c.format, 0u);
        EXPECT_EQ(RegisterClipboardFormatW(c.name), c.format);
        wchar_t name[64] = {};
        ASSERT_GT(GetClipboardFormatNameW(c.format, name, 64), 0);
        EXPECT_STREQ(name, c.name);
    }
}

TEST(PayloadClipboard, EachPayloadRoundTripsUnderItsOwnFormat)
{
    LiveObjectCheck leaks;
    FakeImagePaths paths;
    CKavBaseDocument document;
    CQVRefPtr<CKavSection> section = AddChild(document.GetRoot(), L"Copied");
    AddChild(section, L"Inner");
    AddPicture(paths, section, L"C:\\p\\one.jpg", L"one");
    const std::vector<std::wstring> files = {L"C:\\p\\a.jpg", L"C:\\p\\b.jpg"};

    {
        ClipboardSession clipboard;
        ASSERT_TRUE(clipboard.Open());
        ASSERT_TRUE(clipboard.Empty());
        CKavSectionData sections(section, false);
        CKavPicturesData pictures(&section->GetPictures(), false, nullptr);
        CKavFileNamesData fileNames(&files);
        EXPECT_TRUE(PutPayloadOnClipboard(clipboard, GetSectionsClipboardFormat(), sections));
        EXPECT_TRUE(PutPayloadOnClipboard(clipboard, GetPicturesClipboardFormat(), pictures));
        EXPECT_TRUE(PutPayloadOnClipboard(clipboard, GetPictureFilesClipboardFormat(), fileNames));
        // An empty payload gives no blob and sets nothing.
        CKavSectionData nothing;
        EXPECT_FALSE(PutPayloadOnClipboard(clipboard, GetDragObjectClipboardFormat(), nothing));
        ASSERT_TRUE(clipboard.Close());
    }
    EXPECT_TRUE(ClipboardHasFormat(GetSectionsClipboardFormat()));
    EXPECT_FALSE(ClipboardHasFormat(GetDragObjectClipboardFormat()));

    ClipboardSession clipboard;
    ASSERT_TRUE(clipboard.Open());
    CKavSectionData sections;
    ASSERT_TRUE(GetPayloadFromClipboard(clipboard, GetSectionsClipboardFormat(), sections));
    sections.SetOwnsTree(true);
    ASSERT_TRUE(sections.GetSection());
    EXPECT_EQ(sections.GetSection()->GetTitle(), L"Copied");
    EXPECT_EQ(ChildTitles(*sections.GetSection()), std::vector<std::wstring>{L"Inner"});
    EXPECT_EQ(PictureDescriptions(*sections.GetSection()), std::vector<std::wstring>{L"one"});

    CKavPicturesData pictures;
    ASSERT_TRUE(GetPayloadFromClipboard(clipboard, GetPicturesClipboardFormat(), pictures));
    ASSERT_EQ(pictures.GetPictures().size(), 1u);
    EXPECT_EQ(pictures.GetPictures()[0]->GetImageId(), section->GetPictures()[0]->GetImageId());
    EXPECT_TRUE(pictures.GetPositions().empty());

    CKavFileNamesData fileNames;
    ASSERT_TRUE(GetPayloadFromClipboard(clipboard, GetPictureFilesClipboardFormat(), fileNames));
    EXPECT_EQ(fileNames.GetPaths(), files);

    // A format that is absent, or a blob of another payload, loads nothing.
    CKavFileNamesData absent;
    EXPECT_FALSE(GetPayloadFromClipboard(clipboard, GetDragObjectClipboardFormat(), absent));
    CKavFileNamesData wrongKind;
    EXPECT_FALSE(GetPayloadFromClipboard(clipboard, GetSectionsClipboardFormat(), wrongKind));
    EXPECT_TRUE(wrongKind.GetPaths().empty());
    clipboard.Empty();
}

TEST(PayloadClipboard, ADamagedBlobFromAnotherProgramPastesNothing)
{
    const unsigned char damaged[] = {3, 40, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 5, 0, 0, 0};
    ClipboardSession clipboard;
    ASSERT_TRUE(clipboard.Open());
    ASSERT_TRUE(clipboard.Empty());
    ASSERT_TRUE(clipboard.SetData(GetPictureFilesClipboardFormat(), damaged, sizeof damaged));
    CKavFileNamesData fileNames;
    EXPECT_FALSE(GetPayloadFromClipboard(clipboard, GetPictureFilesClipboardFormat(), fileNames));
    EXPECT_TRUE(fileNames.GetPaths().empty());
    clipboard.Empty();
}

}  // namespace
