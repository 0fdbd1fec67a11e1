// Section pages: pictures into frames, notes over overflow pages, titles,
// backgrounds and watermarks, checked against golden page dumps and by case.
#include "ReportFixtures.h"

#include "document/model/TextStyle.h"

#include <gtest/gtest.h>


namespace {

// Pages of 1000 x 1500 tenths of a millimetre.
SectionPageOptions SmallPages()
{
    SectionPageOptions options;
    options.pageWidth = 1000;
    options.pageHeight = 1500;
    return options;
}

// Two picture frames side by side, a text frame (three lines of 80
// characters) and a title frame between them.
void AddPictureFrames(CKavPageTemplate& pageTemplate)
{
    pageTemplate.AddRect(kFramePicture, {0.1, 0.1, 0.45, 0.4});
    pageTemplate.AddRect(kFramePicture, {0.55, 0.1, 0.9, 0.4});
    pageTemplate.AddRect(kFrameNoteText, {0.1, 0.6, 0.9, 0.7});
    pageTemplate.AddRect(kFrameSectionTitle, {0.1, 0.45, 0.9, 0.5});
}

// Adds two text styles to the tree fixture. They are members rather than locals because the
// options carry only their addresses, so they have to live until Paginate has run.
class SectionPages : public ReportTreeTest {
protected:
    SectionPages()
    {
        descriptionStyle.size = 9;
        descriptionStyle.style = 2;
        titleStyle.size = 16;
        titleStyle.style = 1;
        titleStyle.alignment = 0;
    }

    SectionPageOptions StyledOptions()
    {
        SectionPageOptions options = SmallPages();
        options.descriptionStyle = &descriptionStyle;
        options.sectionTitleStyle = &titleStyle;
        return options;
    }

    KavTextStyle descriptionStyle;
    KavTextStyle titleStyle;
};

// Sets the two picture flags against each other. Shown pictures 201, 203, 204 and 206 fill the two
// frames as 201 and 203, then 204 and 206; 202 is neither shown nor on its own page and is left
// out. Then 203 and 205 get a page each, so 203 appears twice. The root has no picture or note and
// adds no page, which gives 2 + 2 = 4.
TEST_F(SectionPages, HiddenAndNewPagePictures)
{
    AddPictureFrames(AddTemplate(L"pictures.kvl", 900));
    auto root = MakeRoot(L"Album", L"pictures.kvl");
    auto trip = AddChild(root, L"Trip");
    AddPicture(trip, 201, L"Harbour");
    AddPicture(trip, 202, L"Hidden")->SetShow(false);
    auto both = AddPicture(trip, 203, L"Shown and on its own page");
    both->SetNewPage(true);
    auto turned = AddPicture(trip, 204, L"Turned");
    turned->SetAngle(90);
    turned->SetGrayscale(1);
    turned->SetUseDescription(0);
    auto own = AddPicture(trip, 205, L"Only on its own page");
    own->SetShow(false);
    own->SetNewPage(true);
    own->SetAngle(270);
    AddPicture(trip, 206, L"Last");
    SetNote(trip, L"A short note.");

    SectionPageOptions options = StyledOptions();
    options.insertNum = true;
    options.useDesc = true;
    Paginate(root, options);
    ExpectGolden("hidden_and_new_page_pictures");

    // Four shown pictures in two frames: two picture pages, then a page for
    // each picture with the new-page flag, shown or not.
    ASSERT_EQ(4u, pages.size());
    // Object 1 is the first picture of its page, as 204 leads the second pair. Object 0 is placed
    // ahead of the pictures, so anything added or dropped there shifts these indexes.
    EXPECT_EQ(204u, pages[1]->GetObjects()[1]->GetImageObject()->GetImageId());
    EXPECT_EQ(203u, pages[2]->GetObjects()[1]->GetImageObject()->GetImageId());
    EXPECT_EQ(205u, pages[3]->GetObjects()[1]->GetImageObject()->GetImageId());
}

TEST_F(SectionPages, LongNoteOverPicturePagesAndAroundTheTitle)
{
    // Three pictures in two frames make two picture pages. Their text frames hold about 3 x 80 =
    // 240 characters each, so most of the 2000 letters in 400 words of five have to go to overflow
    // pages.
    AddPictureFrames(AddTemplate(L"pictures.kvl"));
    auto root = MakeRoot(L"Report", L"pictures.kvl");
    auto section = AddChild(root, L"Journey");
    for (int32_t id : {301, 302, 303})
        AddPicture(section, id);
    SetNote(section, Words(400));
    Paginate(root, SmallPages());
    ExpectGolden("long_note_overflow");

    // Every character of the note in exactly one frame, in order.
    const int length = section->GetNote()->GetLength();
    // The next character due. Each frame must start where the one before it ended; an end of -1
    // means that the frame took the rest of the note.
    int next = 0;
    size_t overflowPages = 0;
    for (const auto& page : pages) {
        bool pictures = false;
        for (const auto& object : page->GetObjects()) {
            pictures = pictures || object->GetKind() == kExportReportPicture;
            if (object->GetKind() != kExportTextFrame)
                continue;
            const auto* text = static_cast<const ExportTextData*>(object->GetData());
            EXPECT_EQ(section->GetNote(), text->note);
            ASSERT_EQ(next, text->firstChar);
            // After -1 the loop leaves this page, and a text frame on a later page would fail the
            // start check above.
            next = text->endChar;
            if (next == -1)
                break;
            ASSERT_GT(next, text->firstChar);
            ASSERT_LE(next, length);
        }
        // A page without a picture is an overflow page here, as each picture page holds at least
        // one of the three.
        if (!pictures)
            ++overflowPages;
        EXPECT_EQ(L"Journey", page->GetName());
        EXPECT_EQ(section.Get(), page->GetSection());
    }
    EXPECT_EQ(-1, next);
    EXPECT_GE(overflowPages, 2u);
}

// Covers both layers with a picture and a text each: the text and the inches picture keep the
// default layer, the millimetres picture and the page number are sent to the front.
TEST_F(SectionPages, EveryWatermarkTypeAndLayer)
{
    CKavPageTemplate& pageTemplate = AddTemplate(L"plain.kvl", 900);
    pageTemplate.AddRect(kFramePicture, {0.1, 0.1, 0.9, 0.5});
    pageTemplate.AddRect(kFrameSectionTitle, {0.1, 0.6, 0.9, 0.7});
    auto root = MakeRoot(L"Marked", L"plain.kvl");
    AddPicture(root, 401);
    auto child = AddChild(root, L"Second");
    AddPicture(child, 402)->SetNewPage(true);

    CKavWatermark text;
    text.SetType(kWatermarkText);
    text.SetText(L"DRAFT");
    text.SetPlacement(0);
    text.GetStyle().size = 40;
    CKavWatermark millimetres;
    millimetres.SetType(kWatermarkPicture);
    millimetres.SetSendToFront(true);
    millimetres.SetPictureId(700);
    millimetres.SetUnit(8);
    millimetres.SetWidth(50);
    millimetres.SetHeight(20);
    millimetres.SetPlacement(8);
    CKavWatermark inches;
    inches.SetType(kWatermarkPicture);
    inches.SetPictureId(0);  // still placed; its consumer finds no picture
    inches.SetUnit(7);
    inches.SetWidth(2);
    inches.SetHeight(1);
    inches.SetPlacement(4);
    CKavWatermark number;
    number.SetType(kWatermarkPageNumber);
    number.SetSendToFront(true);
    number.SetFirstPageNumber(1);
    number.SetPlacement(7);
    // Holds the addresses of the locals above, so they have to stay alive until Paginate returns.
    const std::vector<const CKavWatermark*> watermarks{&text, &millimetres, &inches, &number};

    // Paginate adds to the pages already in the list, so the section pages follow a title page and
    // a contents page in the dump.
    pages.push_back(std::make_unique<KavPageExport>(kPageTitle, L"Title-page"));
    pages.push_back(std::make_unique<KavPageExport>(kPageContents, L"Content"));
    SectionPageOptions options = SmallPages();
    options.insertWatermark = true;
    Paginate(root, options, watermarks);
    ExpectGolden("watermarks");
}

// Sections take the template of their parent unless they name their own. Pages come depth first, a
// parent before its children.
TEST_F(SectionPages, OutlineNumbersAndTemplatesOfTheTree)
{
    CKavPageTemplate& titles = AddTemplate(L"titles.kvl");
    titles.AddRect(kFrameSectionTitle, {0.1, 0.05, 0.9, 0.1});
    titles.AddRect(kFrameNoteText, {0.1, 0.2, 0.9, 0.9});
    AddTemplate(L"notext.kvl").AddRect(kFrameSectionTitle, {0.1, 0.05, 0.9, 0.1});

    auto root = MakeRoot(L"Report", L"titles.kvl");
    SetNote(root, L"The root is never numbered.");
    SetNote(AddChild(root, L"First"), L"One.");
    // Has neither note nor picture, so it gets no page itself, yet its children do.
    auto second = AddChild(root, L"Second");
    for (const wchar_t* title : {L"Alpha", L"Beta", L"Gamma"})
        SetNote(AddChild(second, title), title);
    // The first child of the third child of the second section, so its place in the outline is 2,
    // 3, 1.
    SetNote(AddChild(second->GetChildren()[2], L"Deep"), L"Deep.");
    // A template name that is not installed stops the whole branch: neither this note nor the one
    // below it is placed.
    auto missing = AddChild(root, L"Missing template");
    missing->SetUseOwnTemplate(true);
    missing->SetTemplateName(L"not-installed.kvl");
    SetNote(missing, L"Never placed.");
    SetNote(AddChild(missing, L"Below missing"), L"Never placed either.");
    // This template exists but has no text frame. Only this section's own note is left out; the
    // child goes on with a template of its own.
    auto noText = AddChild(root, L"No text frames");
    noText->SetUseOwnTemplate(true);
    noText->SetTemplateName(L"notext.kvl");
    SetNote(noText, L"No frame for this.");
    auto below = AddChild(noText, L"Own template below");
    below->SetUseOwnTemplate(true);
    below->SetTemplateName(L"titles.kvl");
    SetNote(below, L"Placed.");

    SectionPageOptions options = StyledOptions();
    options.insertNum = true;
    Paginate(root, options);
    ExpectGolden("outline_numbers");

    std::vector<std::wstring> names;
    for (const auto& page : pages)
        names.push_back(page->GetName());
    const std::vector<std::wstring> expected{L"Report", L"First", L"Alpha", L"Beta",
                                             L"Gamma",  L"Deep",  L"Own template below"};
    EXPECT_EQ(expected, names);
}

// Only shown pictures take up frames: five need 2 + 2 + 1, and in the second case the first,
// fourth and sixth close up to 2 + 1. A section with nothing to place makes no page rather than an
// empty one.
TEST_F(SectionPages, PicturePageCounts)
{
    AddPictureFrames(AddTemplate(L"pictures.kvl"));
    struct Case {
        const char* name;
        std::vector<bool> shown;
        std::vector<size_t> perPage;  // pictures on each page
    };
    const Case cases[] = {
        {"five in two frames", {true, true, true, true, true}, {2, 2, 1}},
        {"hidden ones leave no gap", {true, false, false, true, false, true}, {2, 1}},
        {"all hidden", {false, false}, {}},
        {"none", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pages.clear();
        auto root = MakeRoot(L"Pictures", L"pictures.kvl");
        int32_t id = 100;
        for (bool shown : c.shown)
            AddPicture(root, ++id)->SetShow(shown);
        Paginate(root, SmallPages());
        ASSERT_EQ(c.perPage.size(), pages.size());
        for (size_t i = 0; i < pages.size(); ++i) {
            size_t pictures = 0;
            for (const auto& object : pages[i]->GetObjects())
                pictures += object->GetKind() == kExportReportPicture ? 1 : 0;
            EXPECT_EQ(c.perPage[i], pictures) << "page " << i;
        }
    }
}

// The title page is not counted: the page after it shows the first number, 0, although it is
// second in the list.
TEST_F(SectionPages, PageNumberAfterATitlePageStartsAtTheFirstNumber)
{
    CKavPageTemplate& pageTemplate = AddTemplate(L"plain.kvl");
    pageTemplate.AddRect(kFrameNoteText, {0.1, 0.1, 0.9, 0.9});
    auto root = MakeRoot(L"Numbered", L"plain.kvl");
    SetNote(root, L"Text.");
    CKavWatermark number;
    number.SetType(kWatermarkPageNumber);
    number.SetFirstPageNumber(0);
    pages.push_back(std::make_unique<KavPageExport>(kPageTitle, L"Title-page"));
    SectionPageOptions options = SmallPages();
    options.insertWatermark = true;
    Paginate(root, options, {&number});
    ASSERT_EQ(2u, pages.size());
    const auto& objects = pages[1]->GetObjects();
    // The template has neither background nor title frame, so the page holds just the watermark
    // and the note. The watermark comes first because it is not sent to the front.
    ASSERT_EQ(2u, objects.size());
    ASSERT_EQ(kExportWatermarkText, objects[0]->GetKind());
    EXPECT_EQ(L"0", static_cast<const ExportWatermarkTextData*>(objects[0]->GetData())->GetText());
    EXPECT_TRUE(pages[0]->GetObjects().empty());  // title pages get no watermarks
}

// Start pages count from 1 over the whole list. After the contents page the root's three pictures
// take pages 2 and 3, and the child's takes 4. The empty section makes no page and reports 5, the
// number after the last page. Without a current section the output keeps the caller's value, here
// -7.
TEST_F(SectionPages, StartPageOfTheCurrentSection)
{
    AddPictureFrames(AddTemplate(L"pictures.kvl"));
    auto root = MakeRoot(L"Root", L"pictures.kvl");
    for (int i = 0; i < 3; ++i)
        AddPicture(root, 10 + i);
    auto child = AddChild(root, L"Child");
    AddPicture(child, 20);
    auto empty = AddChild(root, L"Empty");
    pages.push_back(std::make_unique<KavPageExport>(kPageContents, L"Content"));

    struct Case {
        const CKavSection* current;
        int32_t expected;
    };
    const Case cases[] = {{root.Get(), 2}, {child.Get(), 4}, {empty.Get(), 5}, {nullptr, -7}};
    for (const Case& c : cases) {
        // Keeps the contents page and drops the section pages of the case before.
        pages.resize(1);
        int32_t startPage = -7;
        Paginate(root, SmallPages(), {}, c.current, &startPage);
        EXPECT_EQ(c.expected, startPage);
        EXPECT_EQ(4u, pages.size());
    }
}

TEST(SectionTitleText, OutlineNumbers)
{
    struct Case {
        std::vector<int32_t> outline;
        bool insertNum;
        const wchar_t* expected;
    };
    // An empty outline gives the bare title with no leading blank, even with numbering on.
    // Otherwise the numbers are joined by dots and one blank separates them from the title.
    const Case cases[] = {
        {{}, true, L"Title"},
        {{2, 3}, true, L"2.3 Title"},
        {{1}, true, L"1 Title"},
        {{2, 3}, false, L"Title"},
        {{10, 1, 12}, true, L"10.1.12 Title"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, MakeSectionTitleText(L"Title", c.outline, c.insertNum));
}

}  // namespace
