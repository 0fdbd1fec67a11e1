// The placed objects of laid-out pages: kinds, running numbers, fonts and helpers.
#include "base/richtext/IndexDecoder.h"
#include "document/model/Section.h"
#include "document/model/TextStyle.h"
#include "report/KavPageExport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Callers rely on this order: 0 text frame, 1 report picture, 2 background image, 3 simple text, 4
// watermark text, 5 watermark picture. The argument types pick the constructor, hence the unsigned
// image ids. The style reaches only the two text objects, 3 and 4.
std::vector<std::unique_ptr<KavObjExport>> OneOfEachKind(const KavTextStyle* style)
{
    std::vector<std::unique_ptr<KavObjExport>> objects;
    objects.push_back(std::make_unique<KavObjExport>(nullptr, 0, -1, DoubleRect{0.1, 0.2, 0.3, 0.4}, TextFrameRuns{}));
    objects.push_back(std::make_unique<KavObjExport>(7u, DoubleRect{0.1, 0.1, 0.5, 0.5}, 90, true));
    objects.push_back(std::make_unique<KavObjExport>(8u));
    objects.push_back(std::make_unique<KavObjExport>(L"Title", DoubleRect{0.2, 0.1, 0.8, 0.2}, style));
    objects.push_back(std::make_unique<KavObjExport>(L"Draft", 2, style));
    objects.push_back(std::make_unique<KavObjExport>(9u, 1.5, 0.5, 8));
    return objects;
}

TEST(PageObjects, KindsRectanglesAndImagePayloads)
{
    const auto objects = OneOfEachKind(nullptr);
    struct Expected {
        int32_t kind;
        DoubleRect rect;
        bool image;
        int32_t option;
    };
    // Rows follow the order of OneOfEachKind. Objects built without a rectangle cover the whole
    // page, 0 to 1 on both axes. The option is 4 except for watermarks, which report the value
    // given to them, here 2 and 8.
    const Expected expected[] = {
        {kExportTextFrame, {0.1, 0.2, 0.3, 0.4}, false, 4},
        {kExportReportPicture, {0.1, 0.1, 0.5, 0.5}, true, 4},
        {kExportImage, {0, 0, 1, 1}, true, 4},
        {kExportSimpleText, {0.2, 0.1, 0.8, 0.2}, false, 4},
        {kExportWatermarkText, {0, 0, 1, 1}, false, 2},
        {kExportWatermarkPicture, {0, 0, 1, 1}, true, 8},
    };
    // The bound comes from the helper, so a kind added there needs a row in the table as well, or
    // this reads past its end.
    for (size_t i = 0; i < objects.size(); ++i) {
        SCOPED_TRACE(i);
        const ExportObjectData* data = objects[i]->GetData();
        EXPECT_EQ(expected[i].kind, data->GetKind());
        const DoubleRect rect = data->GetRect();
        EXPECT_EQ(expected[i].rect.left, rect.left);
        EXPECT_EQ(expected[i].rect.top, rect.top);
        EXPECT_EQ(expected[i].rect.right, rect.right);
        EXPECT_EQ(expected[i].rect.bottom, rect.bottom);
        EXPECT_EQ(expected[i].image, objects[i]->GetImageObject() != nullptr);
        EXPECT_EQ(expected[i].option, data->GetOption());
    }
    const ExportImageData* picture = objects[1]->GetImageObject();
    EXPECT_EQ(7u, picture->GetImageId());
    EXPECT_EQ(90, picture->GetRotation());
    EXPECT_TRUE(picture->IsGrayscale());

    // A background answers nothing and keeps nothing it is given.
    ExportImageData* background = objects[2]->GetImageObject();
    background->SetRotation(90);
    background->SetGrayscale(true);
    background->SetDescription(L"ignored");
    background->SetSize(3, 4);
    // Starting from -1 shows that GetSize really writes the zeros, and does not just leave the
    // arguments alone.
    double width = -1, height = -1;
    background->GetSize(width, height);
    EXPECT_EQ(0, background->GetRotation());
    EXPECT_FALSE(background->IsGrayscale());
    EXPECT_TRUE(background->GetDescription().empty());
    EXPECT_EQ(0, width);
    EXPECT_EQ(0, height);

    // The watermark picture, by contrast, keeps the width and height from its constructor.
    objects[5]->GetImageObject()->GetSize(width, height);
    EXPECT_EQ(1.5, width);
    EXPECT_EQ(0.5, height);
}

TEST(PageObjects, RunningNumbersRiseAcrossLayouts)
{
    const auto first = OneOfEachKind(nullptr);
    // Steps of exactly one hold only while nothing else creates objects in between, so the numbers
    // depend on creation order.
    for (size_t i = 1; i < first.size(); ++i)
        EXPECT_EQ(first[i - 1]->GetNumber() + 1, first[i]->GetNumber());
    // The first number is not fixed at 1, because tests that ran earlier in the same process may
    // already have used some.
    EXPECT_GE(first.front()->GetNumber(), 1);
    const auto second = OneOfEachKind(nullptr);
    // Numbering goes on from the last object of the first batch and does not restart with a new
    // one.
    EXPECT_EQ(first.back()->GetNumber() + 1, second.front()->GetNumber());
}

TEST(PageObjects, FontOfStyledObjects)
{
    CQVIndexDecoder table;
    // The first name added gets index 0, which is what the style's font value refers to.
    table.AddName(L"Times New Roman", false);
    KavTextStyle style;
    style.size = 12;
    style.style = 1 | 4;
    style.font = 0;

    struct Case {
        const char* name;
        uint8_t alignment;
        int32_t font;
        const CQVIndexDecoder* table;
        const wchar_t* face;
        uint32_t flags;
    };
    // Only the face falls back to Arial, for an index the table lacks (5, with one name added) or
    // for no table; size 12 and style 5 still come from the text style. Alignments 1 and 7 both
    // centre.
    const Case cases[] = {
        {"left", 0, 0, &table, L"Times New Roman", 0},
        {"right", 2, 0, &table, L"Times New Roman", kAlignFlagRight},
        {"centre", 1, 0, &table, L"Times New Roman", kAlignFlagCentre},
        {"other alignment centres", 7, 0, &table, L"Times New Roman", kAlignFlagCentre},
        {"index without a name", 0, 5, &table, L"Arial", 0},
        {"no table", 0, 0, nullptr, L"Arial", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        style.alignment = c.alignment;
        style.font = c.font;
        // Objects are built anew after the style has been changed for the case, so each one starts
        // from the current values.
        for (const auto& object : OneOfEachKind(&style)) {
            const int32_t kind = object->GetKind();
            const ExportFont font = object->GetData()->GetFont(c.table);
            if (kind == kExportSimpleText || kind == kExportWatermarkText) {
                EXPECT_EQ(c.face, font.name);
                EXPECT_EQ(12, font.size);
                EXPECT_EQ(5u, font.style);
                EXPECT_EQ(c.flags, font.alignment);
            }
        }
    }

    // Without a style: Arial, 18 points, plain, centred; a picture's
    // description style is reported the same way.
    const auto unstyled = OneOfEachKind(nullptr);
    // The report picture, the simple text and the watermark text, by their places in
    // OneOfEachKind.
    for (int index : {1, 3, 4}) {
        const ExportFont font = unstyled[size_t(index)]->GetData()->GetFont(&table);
        EXPECT_EQ(L"Arial", font.name);
        EXPECT_EQ(18, font.size);
        EXPECT_EQ(0u, font.style);
        EXPECT_EQ(kAlignFlagCentre, font.alignment);
    }
    // Once a description style is attached, the picture reports its size of 12 in place of the
    // default 18.
    unstyled[1]->GetImageObject()->SetDescriptionStyle(&style);
    style.alignment = 0;
    EXPECT_EQ(12, unstyled[1]->GetData()->GetFont(&table).size);

    // Kinds without a style report nothing.
    for (int index : {0, 2, 5}) {
        const ExportFont font = unstyled[size_t(index)]->GetData()->GetFont(&table);
        EXPECT_TRUE(font.name.empty());
        EXPECT_EQ(0, font.size);
        EXPECT_EQ(0u, font.alignment);
    }
}

TEST(PageObjects, PlacementToAlignFlags)
{
    // The codes run through three rows of three: the flags are (4 * (code / 3) + code % 3) shifted
    // left by 16 bits. Code 5 gives 4 + 2 = 6, so 0x60000; code 8 gives 8 + 2 = 10, so 0xA0000.
    const uint32_t expected[] = {0, 0x10000, 0x20000, 0x40000, 0x50000, 0x60000, 0x80000, 0x90000, 0xA0000};
    for (int code = 0; code <= 8; ++code)
        EXPECT_EQ(expected[code], PlacementToAlignFlags(code)) << "code " << code;
    // Codes outside 0 to 8 give 0, the same as code 0, so the result alone cannot tell a caller
    // that the code was invalid.
    for (int code : {-1, 9, 100})
        EXPECT_EQ(0u, PlacementToAlignFlags(code)) << "code " << code;
}

TEST(PageObjects, PagesByNumberAndCounts)
{
    KavPageList pages;
    pages.push_back(std::make_unique<KavPageExport>(kPageTitle, L"Title-page"));
    pages.push_back(std::make_unique<KavPageExport>(kPageContents, L"Content"));
    pages.push_back(std::make_unique<KavPageExport>(kPageContents, L"Content"));
    // The count leaves out the title page, but lookup numbers start at 1 and include it. Here the
    // count is 2 while the last page has number 3, so the count is no upper bound for lookups.
    EXPECT_EQ(2, CountNumberedPages(pages));
    EXPECT_EQ(nullptr, GetPageByNumber(pages, 0));
    EXPECT_EQ(nullptr, GetPageByNumber(pages, 4));
    EXPECT_EQ(nullptr, GetPageByNumber(pages, -1));
    EXPECT_EQ(pages[0].get(), GetPageByNumber(pages, 1));
    EXPECT_EQ(pages[2].get(), GetPageByNumber(pages, 3));
    EXPECT_EQ(nullptr, GetPageByNumber(KavPageList{}, 1));
}

TEST(PageObjects, PageKeepsItsSectionAlive)
{
    CQVRefPtr<CKavSection> section(new CKavSection(nullptr, L"Kept"));
    // Counts are compared with this starting value, so the test does not depend on how many
    // references a new section has.
    const int32_t before = section->GetRefCount();
    {
        KavPageExport page(kPageSection, L"Kept", section);
        EXPECT_EQ(before + 1, section->GetRefCount());
        EXPECT_EQ(section.Get(), page.GetSection());
        // The object is built from the section's own note, which the page's reference keeps alive
        // for as long as the page exists.
        page.AddObject(std::make_unique<KavObjExport>(section->GetNote(), 0, -1, DoubleRect{}, TextFrameRuns{}));
    }
    EXPECT_EQ(before, section->GetRefCount());
    // This test does not use the ReportTreeTest fixture, so it has to detach its root itself.
    section->Detach();
    KavPageExport title(kPageTitle);
    EXPECT_EQ(nullptr, title.GetSection());
    EXPECT_TRUE(title.GetName().empty());
    EXPECT_EQ(nullptr, title.GetGeneratorData());
}

TEST(PageObjects, FileExtensions)
{
    struct Case {
        const wchar_t* path;
        bool found;
        const wchar_t* extension;
    };
    // The extension is what follows the last dot, without the dot. A dot with nothing after it
    // counts as no extension.
    const Case cases[] = {
        {L"C:\\Pictures\\photo.jpeg", true, L"jpeg"},
        {L"archive.tar.gz", true, L"gz"},
        {L"name.", false, L""},
        {L"C:\\Pictures\\photo", false, L""},
        {L"", false, L""},
    };
    for (const Case& c : cases) {
        // The old text shows that the output is overwritten, and emptied when no extension is
        // found.
        std::wstring extension = L"stale";
        EXPECT_EQ(c.found, GetFileExtension(c.path, extension)) << c.path;
        EXPECT_EQ(c.extension, extension);
    }
}

}  // namespace
