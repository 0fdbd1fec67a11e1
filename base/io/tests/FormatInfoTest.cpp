// The format list's records (copy, append, ownership), the extension rules
// of the save dialog and the filters of the open and save dialogs.

#include "FormatListFixture.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

// Gives one entry for each record, so its size also serves as the chain's length. A null name gets
// a placeholder, as building a wstring from a null pointer is undefined.
std::vector<std::wstring> Names(const CZYFormatInfo* list)
{
    std::vector<std::wstring> names;
    for (; list; list = list->next)
        names.push_back(list->name ? list->name : L"(null)");
    return names;
}

// Every forward link has its back link, in the records and their extensions.
void ExpectLinkedBothWays(const CZYFormatInfo* head)
{
    // head must not be null and must be the first record of its list.
    EXPECT_EQ(nullptr, head->previous);
    for (const CZYFormatInfo* f = head; f; f = f->next) {
        if (f->next) {
            EXPECT_EQ(f, f->next->previous) << (f->name ? f->name : L"");
        }
        if (f->extensions) {
            EXPECT_EQ(nullptr, f->extensions->previous);
        }
        for (const CZYExtensionInfo* e = f->extensions; e; e = e->next) {
            if (e->next) {
                EXPECT_EQ(e, e->next->previous);
            }
        }
    }
}

}  // namespace

TEST(FormatInfo, CopyDuplicatesTheWholeChainWithItsExtensions)
{
    auto original = MakeProgramFormats();
    auto copy = std::make_unique<CZYFormatInfo>(*original);
    EXPECT_EQ(Names(original.get()), Names(copy.get()));
    ExpectLinkedBothWays(copy.get());
    // Stopping at the shorter chain hides nothing, since a difference in length already fails the
    // comparison of the names.
    for (const CZYFormatInfo *a = original.get(), *b = copy.get(); a && b; a = a->next, b = b->next) {
        EXPECT_NE(a, b);
        // Compares addresses, not text: each copy has to own its string, or both destructors would
        // free the same one.
        EXPECT_NE(a->name, b->name);
        EXPECT_EQ(a->kind, b->kind);
        EXPECT_EQ(a->flagA, b->flagA);
        EXPECT_EQ(a->flagB, b->flagB);
        const CZYExtensionInfo *ea = a->extensions, *eb = b->extensions;
        for (; ea && eb; ea = ea->next, eb = eb->next) {
            EXPECT_NE(ea, eb);
            EXPECT_NE(ea->extension, eb->extension);
            EXPECT_STREQ(ea->extension, eb->extension);
            EXPECT_EQ(ea->canRead, eb->canRead);
            EXPECT_EQ(ea->canWrite, eb->canWrite);
        }
        EXPECT_EQ(ea, eb);  // both chains end together
    }
    // The copy goes first: the original keeps every record.
    copy.reset();
    EXPECT_EQ(11u, Names(original.get()).size());
    ExpectLinkedBothWays(original.get());
}

TEST(FormatInfo, AppendCopiesAChainAfterTheLastRecord)
{
    auto list = MakeProgramFormats();
    auto pictures = MakePictureFormats();
    list->Append(pictures.get());
    // The cast picks an overload: Append also takes the raster library's records, so a bare
    // nullptr would be ambiguous. A null chain adds nothing.
    list->Append(static_cast<const CZYFormatInfo*>(nullptr));
    std::vector<std::wstring> names = Names(list.get());
    ASSERT_EQ(13u, names.size());
    // The 11 program records come first, so the two pictures land at indexes 11 and 12.
    EXPECT_EQ(L"JPEG", names[11]);
    EXPECT_EQ(L"PNG", names[12]);
    EXPECT_NE(pictures.get(), list->Last()->previous);
    EXPECT_EQ(nullptr, pictures->previous);  // the source stays a list of its own
    ExpectLinkedBothWays(list.get());

    // A list appends a copy of itself.
    list->Append(list.get());
    // 13 records become 26. The source is the very chain being extended, so its end has to be
    // settled before the copy is linked on, or the copying would never finish.
    EXPECT_EQ(26u, Names(list.get()).size());
    ExpectLinkedBothWays(list.get());

    // Both lists go on their own: nothing is freed twice.
    list.reset();
    EXPECT_EQ((std::vector<std::wstring>{L"JPEG", L"PNG"}), Names(pictures.get()));
}

TEST(FormatInfo, AppendTakesTheRasterLibrarysRecords)
{
    // The records and their texts live on the stack, so the list has to take copies; it could not
    // free these.
    char jpg[] = "jpg", jpeg[] = "jpeg", tif[] = "tif";
    wchar_t jpegName[] = L"JPEG", tiffName[] = L"TIFF";
    // Chains are built from the back because each record is given the address of its successor;
    // the back links are filled in afterwards.
    RasterExtensionRecord jpegSecond{jpeg, 0x4A504547, 1, 1, 7, nullptr, nullptr};
    RasterExtensionRecord jpegFirst{jpg, 0x4A504547, 1, 1, 7, nullptr, &jpegSecond};
    jpegSecond.previous = &jpegFirst;
    RasterExtensionRecord tiffExtension{tif, 0, 1, 0, 9, nullptr, nullptr};
    RasterFormatRecord tiff{tiffName, RASTER_FORMAT_KIND_PICTURE, &tiffExtension, 3, 4, nullptr, nullptr};
    RasterFormatRecord jpegRecord{jpegName, RASTER_FORMAT_KIND_PICTURE, &jpegFirst, 1, 2, nullptr, &tiff};
    tiff.previous = &jpegRecord;

    auto list = MakeProgramFormats();
    list->Append(&jpegRecord);
    const CZYFormatInfo* last = list->Last();
    ASSERT_NE(nullptr, last->previous);
    const CZYFormatInfo* copiedJpeg = last->previous;
    EXPECT_STREQ(L"JPEG", copiedJpeg->name);
    EXPECT_NE(jpegName, copiedJpeg->name);
    EXPECT_EQ(1, copiedJpeg->flagA);
    EXPECT_EQ(2, copiedJpeg->flagB);
    ASSERT_NE(nullptr, copiedJpeg->extensions);
    EXPECT_STREQ("jpg", copiedJpeg->extensions->extension);
    EXPECT_EQ(0x4A504547u, copiedJpeg->extensions->typeCode);
    EXPECT_EQ(7, copiedJpeg->extensions->formatId);
    ASSERT_NE(nullptr, copiedJpeg->extensions->next);
    EXPECT_STREQ("jpeg", copiedJpeg->extensions->next->extension);
    EXPECT_STREQ(L"TIFF", last->name);
    // The tif record was given 0 here and 9 as its id, against 1 and 7 in the jpeg ones, so
    // mixed-up records would show.
    EXPECT_EQ(0, last->extensions->canWrite);
    EXPECT_EQ(9, last->extensions->formatId);
    ExpectLinkedBothWays(list.get());
}

TEST(FormatInfo, DeletingARecordUnlinksItAndDropsTheRecordsAfterIt)
{
    auto list = MakeProgramFormats();
    CZYFormatInfo* third = list->next->next;
    // Deleting a record takes everything behind it along and clears the link in the record before
    // it, so 11 records become 2 and the list can still be walked and freed.
    delete third;
    EXPECT_EQ((std::vector<std::wstring>{L"Tessaform Quillet Document", L"Tessaform Quillet Template"}),
              Names(list.get()));
    EXPECT_EQ(nullptr, list->next->next);

    auto* first = new CZYExtensionInfo(0, "jpg", 0, 1, 1, new CZYExtensionInfo(0, "jpeg", 0, 1, 1));
    EXPECT_EQ(first, first->next->previous);
    // Has to clear first->next; otherwise deleting first below would free the second extension
    // again.
    delete first->next;
    EXPECT_EQ(nullptr, first->next);
    delete first;
}

TEST(FormatInfo, EqualsAnsiStringComparesExactly)
{
    // Case counts here, unlike in ApplyFormatExtension, which accepts report.PDF for pdf. A null
    // string isn't equal to an empty one.
    EXPECT_TRUE(EqualsAnsiString(L"jpg", "jpg"));
    EXPECT_FALSE(EqualsAnsiString(L"JPG", "jpg"));
    EXPECT_FALSE(EqualsAnsiString(L"jp", "jpg"));
    EXPECT_TRUE(EqualsAnsiString(L"", ""));
    EXPECT_FALSE(EqualsAnsiString(L"", nullptr));
}

TEST(FormatInfo, ApplyFormatExtensionTable)
{
    auto formats = MakeProgramFormats();
    const CZYFormatInfo* pdf = FindFormat(formats.get(), CZYFormatInfo::kPdf);
    const CZYFormatInfo* jpeg = FindFormat(formats.get(), CZYFormatInfo::kPicture, L"JPEG");
    ASSERT_NE(nullptr, pdf);
    ASSERT_NE(nullptr, jpeg);
    // 259 characters is MAX_PATH - 1, the longest name that fits a MAX_PATH buffer with its
    // terminator.
    const std::wstring longName(259, L'a');
    struct Case {
        const CZYFormatInfo* format;
        std::wstring name;
        bool replace;
        bool changed;
        std::wstring result;
    };
    // Without replace, an extension of another format stays and the new one goes behind it; with
    // replace it is swapped. A name already ending in one of the format's extensions is left
    // alone, so photo.JPEG stays, while photo.png gets the first one, jpg. Room is made by cutting
    // the name: 255 + 4 = 259.
    const Case cases[] = {
        {pdf, L"report.txt", false, true, L"report.txt.pdf"},
        {pdf, L"report.txt", true, true, L"report.pdf"},
        {pdf, L"report.PDF", false, false, L"report.PDF"},
        {pdf, L"report.PDF", true, false, L"report.PDF"},
        {pdf, L"report", false, true, L"report.pdf"},
        {pdf, longName, false, true, std::wstring(255, L'a') + L".pdf"},
        {pdf, longName.substr(0, 200) + L".txt", true, true, longName.substr(0, 200) + L".pdf"},
        {pdf, L"C:\\my.reports\\report", false, true, L"C:\\my.reports\\report.pdf"},
        {jpeg, L"photo.JPEG", true, false, L"photo.JPEG"},
        {jpeg, L"photo.png", true, true, L"photo.jpg"},
        {nullptr, L"report.txt", true, false, L"report.txt"},
    };
    for (const Case& c : cases) {
        std::wstring name = c.name;
        EXPECT_EQ(c.changed, ApplyFormatExtension(c.format, name, c.replace)) << c.name.substr(0, 40);
        EXPECT_EQ(c.result, name) << c.name.substr(0, 40);
        EXPECT_LE(name.size(), size_t(MAX_PATH - 1));
    }
}

TEST(FileFilter, OpenFiltersByMask)
{
    auto pictures = MakePictureFormats();
    auto formats = MakeProgramFormats();
    struct Case {
        const CZYFormatInfo* list;
        int32_t mask;
        int32_t defaultKind;
        const char* defaultExtension;
        std::wstring text;
        int defaultIndex;
    };
    // The text holds label|patterns| for each entry, led by a combined entry when more than one
    // record is chosen. defaultIndex counts from 1 and includes the combined entry, so PNG, after
    // it and JPEG, is 3. A default extension beats the default kind: 0x4000 alone selects the
    // template, 3, but adding "kvd" gives 2. With no default, a combined list selects 1 and a
    // single entry 0.
    const Case cases[] = {
        {pictures.get(), 1025, 0, "png",
         L"All Supported Files (*.jpg; *.jpeg; *.png)|*.jpg; *.jpeg; *.png|JPEG (*.jpg, *.jpeg)|*.jpg; *.jpeg|"
         L"PNG (*.png)|*.png|",
         3},
        {pictures.get(), 1025, 0, nullptr,
         L"All Supported Files (*.jpg; *.jpeg; *.png)|*.jpg; *.jpeg; *.png|JPEG (*.jpg, *.jpeg)|*.jpg; *.jpeg|"
         L"PNG (*.png)|*.png|",
         1},
        {formats.get(), 1025, 0, "jpeg",
         L"All supported files (*.jpg; *.jpeg; *.png)|*.jpg; *.jpeg; *.png|JPEG (*.jpg, *.jpeg)|*.jpg; *.jpeg|"
         L"PNG (*.png)|*.png|",
         2},
        {formats.get(), 0x4801, 0x4000, nullptr,
         L"All supported files (*.kvd; *.kvn)|*.kvd; *.kvn|Tessaform Quillet Document (*.kvd)|*.kvd|"
         L"Tessaform Quillet Template (*.kvn)|*.kvn|",
         3},
        {formats.get(), 0x4801, 0x4000, "kvd",
         L"All supported files (*.kvd; *.kvn)|*.kvd; *.kvn|Tessaform Quillet Document (*.kvd)|*.kvd|"
         L"Tessaform Quillet Template (*.kvn)|*.kvn|",
         2},
        {formats.get(), 0x4000, 0, nullptr, L"Tessaform Quillet Template (*.kvn)|*.kvn|", 0},
        {formats.get(), 0x4000, 0x4000, nullptr, L"Tessaform Quillet Template (*.kvn)|*.kvn|", 1},
        // "All files" has an entry of its own but stays out of the combined one.
        {formats.get(), 0x0803, 0, "*",
         L"All supported files (*.kvd)|*.kvd|Tessaform Quillet Document (*.kvd)|*.kvd|All files (*.*)|*.*|", 3},
        // The PDF format is written, never read.
        {formats.get(), 128, 128, nullptr, L"", 0},
    };
    for (const Case& c : cases) {
        FileFilter filter = BuildOpenFilter(c.list, c.mask, c.defaultKind, c.defaultExtension);
        EXPECT_EQ(c.text, filter.text) << "mask " << c.mask;
        EXPECT_EQ(c.defaultIndex, filter.defaultIndex) << "mask " << c.mask;
    }
    FileFilter filter = BuildOpenFilter(pictures.get(), 1025, 0, nullptr);
    ASSERT_EQ(3u, filter.entries.size());
    // entries runs parallel to the text, so defaultIndex - 1 is the position in it. The combined
    // entry has no record and is null.
    EXPECT_EQ(nullptr, filter.entries[0]);
    EXPECT_STREQ(L"PNG", filter.entries[2]->name);
    // ForSystem has a null where text has a bar, one character for another, so an offset found in
    // text is valid in both. The explicit length is 11 + 1 + 5 + 1 = 18; without it the wstring
    // would end at the first null.
    EXPECT_EQ(std::wstring(L"PNG (*.png)\0*.png\0", 18), filter.ForSystem().substr(filter.text.find(L"PNG")));
}

TEST(FileFilter, SaveOffersWritableRecordsAndSelectsByKindThenExtension)
{
    auto formats = MakeProgramFormats();
    // There is no combined entry here, and one more bar closes the text, which is why an empty
    // selection below gives just "|".
    const std::wstring outputs = L"Html files (*.html)|*.html|Document PowerPoint (*.ppt)|*.ppt|"
                                 L"Portable Document Format (PDF Documents) (*.pdf)|*.pdf||";
    struct Case {
        int32_t defaultKinds;
        const char* defaultExtension;
        int defaultIndex;
    };
    // The precedence is the reverse of the open filter's: the kinds decide first, so kHtml with
    // "ppt" gives 1, while "ppt" alone gives 2. If nothing matches, as with "doc", the first entry
    // is chosen.
    const Case cases[] = {
        {CZYFormatInfo::kPdf, nullptr, 3},
        {CZYFormatInfo::kHtml | CZYFormatInfo::kPowerPoint, nullptr, 2},  // the last that meets the kinds
        {0, "ppt", 2},
        {CZYFormatInfo::kHtml, "ppt", 1},
        {0, "doc", 1},
        {0, nullptr, 1},
    };
    for (const Case& c : cases) {
        FileFilter filter = BuildSaveFilter(formats.get(), 0xE0, c.defaultKinds, c.defaultExtension);
        EXPECT_EQ(outputs, filter.text);
        EXPECT_EQ(c.defaultIndex, filter.defaultIndex) << c.defaultKinds;
        ASSERT_EQ(3u, filter.entries.size());
        EXPECT_EQ(CZYFormatInfo::kPdf, filter.entries[2]->kind);
    }
    // This selection yields no entry, and index 0 says so, as real entries count from 1.
    FileFilter none = BuildSaveFilter(formats.get(), CZYFormatInfo::kAllSupported, 0, nullptr);
    EXPECT_EQ(L"|", none.text);
    EXPECT_EQ(0, none.defaultIndex);
}
