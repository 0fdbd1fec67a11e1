// Documents written and read back: the exact text form, round trips of
// the section tree with notes, pictures and template references, and the
// values that must survive a save and a load.

#include "DocFileFixtures.h"
#include "ModelFixtures.h"
#include "document/model/DocProperties.h"
#include "document/model/Template.h"
#include "document/files/XmlSerializer.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

// Sections are numbered in the order they are written, parent before children: R is 1, A is 2 and
// A1 to A3 are 3 to 5, and each names its parent's number. A lone child such as A follows its
// parent at the same indentation, while A's three children are wrapped in a Leafs element one tab
// deeper.
TEST(DocFile, WritesTheTreeInItsTextForm)
{
    TemplateManagerScope templates;
    TempFolder folder;
    // The document lives in the inner block below, so it is gone before this object is destroyed,
    // and this object goes before the folder and the template scope do.
    LiveObjectCheck live;
    std::string bytes;
    {
        CKavBaseDocument document;
        document.GetRoot()->SetTitle(L"R");
        CQVRefPtr<CKavSection> a = AddChild(document.GetRoot(), L"A");
        AddChild(a, L"A1");
        AddChild(a, L"A2");
        AddChild(a, L"A3");
        CQVRefPtr<CKavPicture> picture(new CKavPicture(a));
        // No file is registered for id 7, so the save has an id to write but no picture data. The
        // description's apostrophe has to come out escaped, because the writer puts attribute
        // values between apostrophes.
        picture->SetImageId(7);
        picture->SetDescription(L"it's");
        a->AppendPictures({picture});
        bytes = SaveDocumentBytes(document, folder.File(L"tree.kvd"));
    }
    // Covers only a section with no picture, no template of its own and an empty note, which is
    // why A is spelled out below. The title is followed directly by the tabs of the next element,
    // as the writer adds no line break after element text.
    auto leaf = [](const char* id, const char* parent, const char* title, const std::string& tabs) {
        return tabs + "<Leaf ID='" + id + "' IDParentLeaf='" + parent + "'>\n" + title + tabs +
               "\t<CurLeafTemplate ID='-1'>\n" + tabs + "\t</CurLeafTemplate>\n" + tabs + "\t<TextNote>\n" + tabs +
               "\t</TextNote>\n" + tabs + "</Leaf>\n";
    };
    // Written with plain line feeds for reading; the comparison turns them into the line ends
    // found on disk. The property elements hold what a new document starts with, so a changed
    // default shows up here as well as a changed layout.
    std::string expected = "<?xml version='1.0' encoding='utf-8' ?>\n\n"
                           "<QuilletDocument Version='1.0' Company='' Author='' Subject='' Desc='' Title=''>\n"
                           "\t<PageSizeProperties Type='0' PredefSizeIdx='5' PageCustSizeX='' PageCustSizeY='' "
                           "Orient='1'>\n"
                           "\t</PageSizeProperties>\n"
                           "\t<PrintProperties SizeX='2100' SizeY='2970' Orient='1'>\n"
                           "\t</PrintProperties>\n"
                           "\t<TitlePageProperties InsertLogo='0' InsertDate='1' LogoID='0' InsertWatermark='1'>\n"
                           "\t</TitlePageProperties>\n"
                           "\t<ExportProperties CurExType='1' InsertTPage='1' InsertContent='1' InsertNum='1' "
                           "GrayScale='0' UseDesc='1' UseTextStyles='1'>\n"
                           "\t</ExportProperties>\n"
                           "\t<Watermarks>\n"
                           "\t</Watermarks>\n"
                           "\t<Tree>\n" +
                           leaf("1", "0", "R", "\t\t") +
                           "\t\t<Leaf ID='2' IDParentLeaf='1'>\nA"
                           "\t\t\t<CurLeafTemplate ID='-1'>\n\t\t\t</CurLeafTemplate>\n"
                           "\t\t\t<ImageList>\n"
                           "\t\t\t\t<ImageListItem ID='7' GrayScale='2' Desc='it&apos;s' Angle='0' Show='1' "
                           "UseDesc='2' NewPage='0'>\n"
                           "\t\t\t\t</ImageListItem>\n"
                           "\t\t\t</ImageList>\n"
                           "\t\t\t<TextNote>\n\t\t\t</TextNote>\n"
                           "\t\t</Leaf>\n"
                           "\t\t<Leafs>\n" +
                           leaf("3", "2", "A1", "\t\t\t") + leaf("4", "2", "A2", "\t\t\t") +
                           leaf("5", "2", "A3", "\t\t\t") +
                           "\t\t</Leafs>\n"
                           "\t</Tree>\n"
                           // Picture 7 has no file: its entry stays empty.
                           "\t<Images SavePicType='0' Count='1'>\n"
                           "\t\t<Image ID='7' FileFormat=''>\n"
                           "\t\t</Image>\n"
                           "\t</Images>\n"
                           "</QuilletDocument>\n";
    EXPECT_EQ(bytes, WithCrLf(expected));
}

// Saves a full sample, loads it and saves it again, then compares the two models and the two
// files. A value lost by the writer shows in the dump, and one the second write puts differently
// shows in the text.
TEST(DocFile, WriteReadWriteGivesTheSameBytes)
{
    TemplateManagerScope templates;
    TempFolder folder;
    LiveObjectCheck live;
    CKavBaseDocument first;
    BuildSampleDocument(first);
    // Has to come before the logo and watermark ids are set, as those are copied from the tree's
    // pictures and must be the ids that have files behind them.
    GivePicturesFiles(first, folder);
    CKavDocProperties& properties = first.GetProperties();
    properties.SetLogoId(first.GetRoot()->GetPictures()[0]->GetImageId());
    properties.GetWatermarks()[1]->SetPictureId(first.GetRoot()->GetPictures()[0]->GetImageId());
    properties.GetWatermarks()[2]->SetPictureId(first.GetRoot()->GetChildren()[0]->GetPictures()[0]->GetImageId());
    std::string written = SaveDocumentBytes(first, folder.File(L"first.kvd"));
    ASSERT_FALSE(written.empty());

    CKavBaseDocument second;
    LoadOutcome outcome = LoadDocumentFile(folder.File(L"first.kvd"), second, folder.Path() + L"\\");
    ASSERT_TRUE(outcome.ok) << outcome.errors;
    EXPECT_EQ(outcome.warnings, L"");
    // Image ids belong to one run: the two sides agree up to their numbering.
    EXPECT_EQ(NumberIdsInOrder(DumpDocument(second)), NumberIdsInOrder(DumpDocument(first)));
    // Numbering keeps the pattern of sharing while hiding the ids themselves: ids 12, 15, 12
    // become 1, 2, 1 on one side, and 30, 31, 30 become the same on the other. Two pictures that
    // wrongly became one would still differ.
    EXPECT_EQ(NumberIdsInOrder(SaveDocumentBytes(second, folder.File(L"second.kvd"))), NumberIdsInOrder(written));
    // The logo and the picture watermarks name pictures of the tree: they
    // come back as the ids those pictures got.
    const CKavDocProperties& read = second.GetProperties();
    EXPECT_EQ(read.GetLogoId(), second.GetRoot()->GetPictures()[0]->GetImageId());
    // Stops the test here when watermarks are missing, since the lines below index into the list.
    ASSERT_EQ(read.GetWatermarks().size(), 4u);
    EXPECT_EQ(read.GetWatermarks()[1]->GetPictureId(), second.GetRoot()->GetPictures()[0]->GetImageId());
    EXPECT_EQ(read.GetWatermarks()[2]->GetPictureId(),
              second.GetRoot()->GetChildren()[0]->GetPictures()[0]->GetImageId());
    // The equalities above would also hold if every id had come back as 0, so this one rules that
    // out.
    EXPECT_NE(read.GetLogoId(), 0);
    // The load makes sure every style kind from 0 has a style.
    first.GetProperties().GetTextStyle(0, true);
    // The ids were compared one by one above and differ between the two documents by nature, so
    // both dumps have them masked: "logoid=12" becomes "logoid=#".
    std::wregex ids(L"(logoid|pic)=[0-9]+");
    EXPECT_EQ(std::regex_replace(DumpProperties(read), ids, L"$1=#"),
              std::regex_replace(DumpProperties(first.GetProperties()), ids, L"$1=#"));
}

TEST(DocFile, SectionsOnOneTemplateShareOneReference)
{
    TemplateManagerScope templates;
    TempFolder folder;
    LiveObjectCheck live;
    CKavBaseDocument document;
    BuildSampleDocument(document);
    std::string text = SaveDocumentBytes(document, folder.File(L"doc.kvd"));
    // The root (key 1) and "Town" share the installed template's reference.
    EXPECT_NE(text.find("<CurLeafTemplate ID='1'>"), std::string::npos);
    // The first and the last match are the same, so the element occurs no more than once; the next
    // check shows that it is there at all. "<CurLeafTemplate" does not count, because the search
    // text begins with the angle bracket.
    EXPECT_EQ(text.find("<LeafTemplate"), text.rfind("<LeafTemplate"));
    EXPECT_NE(text.find("\t<LeafTemplate ID='1' FileName='pages.kvl' Title='Two frames'>\r\n"
                        "\t\t<LeafRectArray Type='1'>\r\n"
                        "\t\t\t<LeafRectArrayItem Left='0.1' Right='0.9' Top='0.05' Bottom='0.1'>\r\n"),
              std::string::npos);
}

// The trimming belongs to the reader alone. The saved text still holds the title's blanks, and
// they are gone only from the loaded section.
TEST(DocFile, ReadingTrimsTitlesAndNotes)
{
    TemplateManagerScope templates;
    TempFolder folder;
    LiveObjectCheck live;
    CKavBaseDocument document;
    CQVRefPtr<CKavSection> child = AddChild(document.GetRoot(), L"  Blanks at both ends ");
    CKavTextNote* note = child->GetNote();
    note->ReplaceString(L"Line\n\n", 6, 0, 0);
    TextCharFormat run;
    // Covers all six characters of the note, the two closing line feeds included.
    run.length = 6;
    note->AppendCharRun(std::make_unique<TextCharFormat>(run));
    std::string text = SaveDocumentBytes(document, folder.File(L"trim.kvd"));
    EXPECT_NE(text.find(">\r\n  Blanks at both ends \t\t\t<CurLeafTemplate"), std::string::npos);

    CKavBaseDocument loaded;
    ASSERT_TRUE(LoadDocumentFile(folder.File(L"trim.kvd"), loaded, folder.Path() + L"\\").ok);
    ASSERT_EQ(loaded.GetRoot()->GetChildren().size(), 1u);
    const CKavSection& read = *loaded.GetRoot()->GetChildren()[0];
    EXPECT_EQ(read.GetTitle(), L"Blanks at both ends");
    EXPECT_EQ(std::wstring(read.GetNote()->GetText().View()), L"Line");
    ASSERT_EQ(read.GetNote()->GetCharRunCount(), 1);
    // The run is shortened along with the text. Two line feeds go from the end, so 6 becomes 4,
    // and the run still ends where the note does.
    EXPECT_EQ(read.GetNote()->GetCharRun(0)->length, 4);
}

TEST(DocFile, RunsKeepTheirColoursPositionAndSpacing)
{
    // The file holds a colour as red + green * 256 + blue * 65536: 0x12, 0x34 and 0x56 give
    // 0x563412, which is 5649426. Reading moves that number up by eight bits, to 0x56341200. The
    // second case loses its alpha, CMYK without any ink turns into white, and the last value is
    // written as 0.
    struct {
        QVColor color;
        const char* written;
        uint32_t readValue;  // kind 1 always
    } cases[] = {
        {QVColor::FromRgb(0x12, 0x34, 0x56), "Color='5649426'", 0x56341200},
        {QVColor::FromArgb(0x80, 0x12, 0x34, 0x56), "Color='5649426'", 0x56341200},
        {QVColor::FromCmyk(0, 0, 0, 0), "Color='16777215'", 0xFFFFFF00},
        {QVColor::FromValue(0x12345678), "Color='0'", 0},
    };
    for (const auto& c : cases) {
        TemplateManagerScope templates;
        TempFolder folder;
        LiveObjectCheck live;
        CKavBaseDocument document;
        CKavTextNote* note = document.GetRoot()->GetNote();
        note->ReplaceString(L"x2", 2, 0, 0);
        TextCharFormat run;
        run.length = 2;
        run.color = c.color;
        run.position = 2;
        // Run spacing keeps its fraction through a save and a load, unlike the spacing of a text
        // style, which WatermarkUnitsAndStyleSpacingReadBack sees cut to 2.
        run.spacing = 2.75f;
        run.flags = 5;
        note->AppendCharRun(std::make_unique<TextCharFormat>(run));
        TextParaFormat para;
        para.length = 2;
        para.spaceBefore = 1.5f;
        para.spaceAfter = 0.25f;
        // A negative line spacing must keep its sign both in the text and after the load.
        para.lineSpacing = -150;
        note->AppendParaRun(std::make_unique<TextParaFormat>(para));
        std::string text = SaveDocumentBytes(document, folder.File(L"runs.kvd"));
        EXPECT_NE(text.find(c.written), std::string::npos) << c.written;
        EXPECT_NE(text.find("Spacing='2.75' Pos='2' Flags='5'"), std::string::npos);
        EXPECT_NE(text.find("BeforeIndent='1.5' AfterIndent='0.25' BetweenIndent='-150'"), std::string::npos);

        CKavBaseDocument loaded;
        ASSERT_TRUE(LoadDocumentFile(folder.File(L"runs.kvd"), loaded, folder.Path() + L"\\").ok);
        CKavTextNote* read = loaded.GetRoot()->GetNote();
        ASSERT_EQ(read->GetCharRunCount(), 1);
        EXPECT_EQ(read->GetCharRun(0)->color.kind, kColorRgb);
        EXPECT_EQ(read->GetCharRun(0)->color.GetValue(), c.readValue) << c.written;
        EXPECT_EQ(read->GetCharRun(0)->position, 2);
        EXPECT_FLOAT_EQ(read->GetCharRun(0)->spacing, 2.75f);
        EXPECT_EQ(read->GetCharRun(0)->flags, 5);
        ASSERT_EQ(read->GetParaRunCount(), 1);
        EXPECT_FLOAT_EQ(read->GetParaRun(0)->spaceBefore, 1.5f);
        EXPECT_FLOAT_EQ(read->GetParaRun(0)->spaceAfter, 0.25f);
        EXPECT_FLOAT_EQ(read->GetParaRun(0)->lineSpacing, -150.0f);
    }
}

TEST(DocFile, AttributesKeepTabsAndLineBreaks)
{
    TemplateManagerScope templates;
    TempFolder folder;
    LiveObjectCheck live;
    // Mixes the characters that need escaping with one that XML 1.0 cannot hold at all, U+0001.
    // That one is dropped by the save, so the text expected after loading is this string without
    // its last character.
    const std::wstring description = L"a\tb\nc\r\nd &<>\"' \u00e9\U0001F600\x01";
    CKavBaseDocument document;
    CQVRefPtr<CKavPicture> picture(new CKavPicture(document.GetRoot()));
    picture->SetDescription(description);
    document.GetRoot()->AppendPictures({picture});
    document.GetRoot()->SetTitle(L"T\tab");
    std::string text = SaveDocumentBytes(document, folder.File(L"attr.kvd"));
    // Tabs and line breaks are written as character references because an XML parser turns literal
    // ones in an attribute value into blanks. The character beyond the BMP, two wchar_t units on
    // Windows, must become one reference and not two.
    EXPECT_NE(text.find("Desc='a&#9;b&#10;c&#13;&#10;d &amp;&lt;&gt;&quot;&apos; &#xE9;&#x1F600;'"), std::string::npos);
    // Element text keeps its tab as it is.
    EXPECT_NE(text.find(">\r\nT\tab\t\t\t<CurLeafTemplate"), std::string::npos);

    CKavBaseDocument loaded;
    ASSERT_TRUE(LoadDocumentFile(folder.File(L"attr.kvd"), loaded, folder.Path() + L"\\").ok);
    ASSERT_EQ(loaded.GetRoot()->GetPictures().size(), 1u);
    EXPECT_EQ(loaded.GetRoot()->GetPictures()[0]->GetDescription(), L"a\tb\nc\r\nd &<>\"' \u00e9\U0001F600");
    EXPECT_EQ(loaded.GetRoot()->GetTitle(), L"T\tab");
}

// The root is not counted, so the sample gives 6 + 4 = 10. The count works on the tree in memory
// and needs neither a serializer object nor a saved file.
TEST(DocFile, CountsTheTreeItems)
{
    TemplateManagerScope templates;
    LiveObjectCheck live;
    CKavBaseDocument document;
    BuildSampleDocument(document);
    // 6 sections below the root and 4 pictures.
    EXPECT_EQ(CKavXmlSerializer::CountTreeItems(document.GetRoot().Get()), 10);
}

} // namespace

namespace {

// Looks at the file's text only, without loading it, so a mistake made alike by writer and reader
// cannot hide.
TEST(DocFile, PropertiesAreWrittenEscapedWithTheirEncodings)
{
    TemplateManagerScope templates;
    TempFolder folder;
    LiveObjectCheck live;
    CKavBaseDocument document;
    BuildSampleDocument(document);
    std::string text = SaveDocumentBytes(document, folder.File(L"props.kvd"));
    // Each piece is searched for on its own, so the order between pieces is not checked. They are
    // compared with the bytes on disk, hence the explicit carriage returns. The custom page width
    // holds apostrophes and an equals sign: unescaped, the value would end after "8.5 in" and the
    // rest would read as another attribute.
    const char* expected[] = {
        "<QuilletDocument Version='1.0' Company='Quorvan' Author='A. Writer' Subject='Holidays&#9;and&#10;rain' "
        "Desc='Two lines&#13;&#10;of text' Title='Coast &apos;n&apos; &quot;towns&quot; &amp; &lt;more&gt; &#xE9;'>",
        "<PageSizeProperties Type='3' PredefSizeIdx='2' PageCustSizeX='8.5 in&apos; x=&apos;1' "
        "PageCustSizeY='&lt;11 in&gt;' Orient='0'>",
        "<PrintProperties SizeX='2159' SizeY='2794' Orient='0'>",
        "<FontArray>\r\n\t\t<FontName Index='0' Name='Arial'>\r\n\t\t</FontName>\r\n"
        "\t\t<FontName Index='1' Name='Times New Roman'>",
        "<TitlePageProperties InsertLogo='1' InsertDate='0' LogoID='777' InsertWatermark='0'>",
        "<ExportProperties CurExType='3' InsertTPage='0' InsertContent='0' InsertNum='0' GrayScale='1' UseDesc='0' "
        "UseTextStyles='0'>",
        "<CharMapItem Type='2' Style='2' CharSet='0' Size='10' Num='0' Color='2113632' Pos='2' Count='4' Spacing='2' "
        "Hyperlink='0' Align='2'>\r\n\t\t</CharMapItem>",
        "<WatermarkItem Type='0' Name='Draft' Place='4' SendToFront='0' Text='DRAFT&#10;copy'>\r\n"
        "\t\t\t<WCharMapItem Style='0' CharSet='0' Size='48' Num='1' Color='8421504' Pos='0' Count='0' Spacing='0' "
        "Hyperlink='0' Align='1'>",
        "<WatermarkItem Type='1' Name='Logo' Place='8' SendToFront='1' PicID='778' Constrain='0' Unit='1' "
        "Width='25.5' Height='12.25'>",
        "<WatermarkItem Type='1' Name='Inches' Place='1' SendToFront='0' PicID='779' Constrain='1' Unit='0' "
        "Width='1.5' Height='2'>",
        "<WatermarkItem Type='2' Name='Type' Place='7' SendToFront='0' Num1p='5'>",
        "<Images SavePicType='0' Count='",
        "<TitleTemplate FileName='classic.kvt' Title='Classic'>\r\n\t\t<TitleRectArray Type='4'>",
    };
    for (const char* piece : expected)
        EXPECT_NE(text.find(piece), std::string::npos) << piece;
}

// Follows values that do not simply come back as they were set: watermark units have their own
// numbers in the file, and the spacing of a style loses its fraction.
TEST(DocFile, WatermarkUnitsAndStyleSpacingReadBack)
{
    // Units 4 and 8 are stored as 0 and 1 and mapped back. Other units write no attribute, and a
    // missing attribute reads as 7, so 7 survives by that route while 3 turns into 7.
    const struct {
        int32_t unit;
        const char* written;  // null: no "Unit"
        int32_t read;
    } cases[] = {{4, "Unit='0'", 4}, {8, "Unit='1'", 8}, {7, nullptr, 7}, {3, nullptr, 7}};
    for (const auto& c : cases) {
        TemplateManagerScope templates;
        TempFolder folder;
        LiveObjectCheck live;
        CKavBaseDocument document;
        auto watermark = std::make_unique<CKavWatermark>();
        watermark->SetType(kWatermarkPicture);
        watermark->SetUnit(c.unit);
        // The list takes over the watermark here, so its type and unit are set beforehand.
        document.GetProperties().GetWatermarks().push_back(std::move(watermark));
        // The file still says 2.75; it is the load that yields 2.0.
        document.GetProperties().GetTextStyle(1, true)->spacing = 2.75f;
        // Kinds 1, 2 and 4: the gap at 3 ends the list.
        document.GetProperties().GetTextStyle(2, true);
        document.GetProperties().GetTextStyle(4, true);
        std::string text = SaveDocumentBytes(document, folder.File(L"units.kvd"));
        if (c.written) {
            EXPECT_NE(text.find(c.written), std::string::npos) << c.unit;
        } else {
            EXPECT_EQ(text.find("Unit="), std::string::npos) << c.unit;
        }
        EXPECT_NE(text.find("Spacing='2.75'"), std::string::npos);
        EXPECT_NE(text.find("<CharMapItem Type='2'"), std::string::npos);
        EXPECT_EQ(text.find("<CharMapItem Type='4'"), std::string::npos);

        CKavBaseDocument loaded;
        ASSERT_TRUE(LoadDocumentFile(folder.File(L"units.kvd"), loaded, folder.Path() + L"\\").ok);
        ASSERT_EQ(loaded.GetProperties().GetWatermarks().size(), 1u);
        EXPECT_EQ(loaded.GetProperties().GetWatermarks()[0]->GetUnit(), c.read) << c.unit;
        // Asking with false keeps the lookup from creating the very style whose presence is being
        // tested.
        ASSERT_NE(loaded.GetProperties().GetTextStyle(1, false), nullptr);
        EXPECT_EQ(loaded.GetProperties().GetTextStyle(1, false)->spacing, 2.0f);
    }
}

} // namespace
