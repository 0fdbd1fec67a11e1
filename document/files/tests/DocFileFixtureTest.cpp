// A document written by hand with every element loads to the expected
// model, installs the templates it carries, and saves back to a file that
// loads to the same model.

#include "DocFileFixtures.h"
#include "ModelFixtures.h"
#include "document/model/DocProperties.h"
#include "document/model/Template.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

// Kinds without a style in the file get the defaults when the load ends.
const wchar_t kExpectedProperties[] =
    L"Title 'Trip & \u00e9t\u00e9' subject 'Line one\nline two' author 'Ann' company 'Q' desc 'd'\n"
    L"Page kind=3 row=2 custom='20 cm'x'<30 cm>' orient=0 printer=2159x2970 orient=0\n"
    L"TitlePage logo=1 date=0 logoid=# watermark=1 template='classic.kvt'\n"
    L"Export kind=2 tpage=0 contents=1 num=0 gray=1 desc=0 styles=0\n"
    L"Font 0 'Arial'\n"
    L"Font 1 'Courier New'\n"
    L"Style 0 style=0 charset=0 size=10 font=0 color=0 pos=0 count=0 spacing=0 link=0 align=1\n"
    L"Style 1 style=1 charset=0 size=24 font=1 color=255 pos=0 count=0 spacing=2 link=0 align=2\n"
    L"Style 2 style=0 charset=0 size=10 font=0 color=0 pos=0 count=0 spacing=0 link=0 align=1\n"
    L"Style 3 style=3 charset=0 size=12 font=0 color=0 pos=0 count=0 spacing=0 link=0 align=1\n"
    L"Style 4 style=0 charset=0 size=10 font=0 color=0 pos=0 count=0 spacing=0 link=0 align=1\n"
    L"Style 5 style=0 charset=0 size=10 font=0 color=0 pos=0 count=0 spacing=0 link=0 align=1\n"
    L"Style 6 style=0 charset=0 size=10 font=0 color=0 pos=0 count=0 spacing=0 link=0 align=1\n"
    L"Style 7 style=2 charset=0 size=4464 font=0 color=0 pos=0 count=0 spacing=0 link=0 align=1\n"
    L"Style 8 style=0 charset=0 size=10 font=0 color=0 pos=0 count=0 spacing=0 link=0 align=1\n"
    L"Style 9 style=0 charset=0 size=10 font=0 color=0 pos=0 count=0 spacing=0 link=0 align=1\n"
    L"Style 10 style=0 charset=0 size=10 font=0 color=0 pos=0 count=0 spacing=0 link=0 align=1\n"
    L"Watermark type=0 name='Draft' place=4 front=1 num1=1 pic=0 constrain=1 unit=7 size=0x0 text='DRAFT\tcopy' "
    L"style=2 charset=0 size=40 font=1 color=8421504 pos=0 count=0 spacing=0 link=0 align=0\n"
    L"Watermark type=1 name='Logo' place=8 front=0 num1=1 pic=0 constrain=0 unit=8 size=25.5x12.25 text='' "
    L"style=0 charset=0 size=10 font=0 color=0 pos=0 count=0 spacing=0 link=0 align=1\n"
    L"Watermark type=1 name='Type' place=2 front=0 num1=1 pic=0 constrain=1 unit=7 size=1x2 text='' "
    L"style=0 charset=0 size=10 font=0 color=0 pos=0 count=0 spacing=0 link=0 align=1\n"
    L"Watermark type=1 name='Odd unit' place=1 front=0 num1=1 pic=0 constrain=1 unit=7 size=0x0 text='' "
    L"style=0 charset=0 size=10 font=0 color=0 pos=0 count=0 spacing=0 link=0 align=1\n"
    L"Watermark type=2 name='Pages' place=7 front=0 num1=3 pic=0 constrain=1 unit=7 size=0x0 text='' "
    L"style=0 charset=0 size=10 font=0 color=0 pos=0 count=0 spacing=0 link=0 align=1\n";

// Picture 46 has no entry in the picture table and is dropped; the
// watermarks' pictures 43 to 45 have none either.
const wchar_t kExpectedTree[] =
    L"Section 'Trip' own=1 template='pages.kvl'\n"
    L"  Picture id=1 gray=1 desc='Tab\tand &' angle=90 show=0 usedesc=0 newpage=0\n"
    L"  Note 'First line\nsecond, sub'\n"
    L"    Char 6 style=1 charset=0 size=12 font=1 color=1:4278190080 spacing=1.5 pos=0 flags=0\n"
    L"    Char 16 style=0 charset=0 size=10 font=0 color=1:16711680 spacing=0 pos=2 flags=1\n"
    L"    Para 11 left=1.5 right=2 first=-0.5 before=3 after=4 between=-120 align=1\n"
    L"    Para 11 left=0 right=0 first=0 before=0 after=0 between=0 align=2\n"
    L"  Section 'Day one' own=0 template=''\n"
    L"    Note ''\n"
    L"    Section 'Morning' own=1 template='morning.kvl'\n"
    L"      Note 'x'\n"
    L"    Section 'Evening' own=1 template='pages.kvl'\n"
    L"      Picture id=1 gray=0 desc='again' angle=0 show=1 usedesc=1 newpage=1\n"
    L"      Note ''\n"
    L"      Section 'Night' own=0 template=''\n"
    L"        Note ''\n";

// Image ids are handed out anew in each run, so no constant can hold one. This swaps the digits
// after logoid= for #: 'logoid=12 watermark=1' becomes 'logoid=# watermark=1'. The mask hides a 0
// as well, so a test that uses it has to check the id itself.
std::wstring WithoutLogoId(const std::wstring& dump)
{
    return std::regex_replace(dump, std::wregex(L"logoid=[0-9]+"), L"logoid=#");
}

// Compares the loaded model as two text dumps, then looks at what the load left in the template
// manager and the folder, then goes through two more saves. The order matters: the second load
// runs with the templates of the first already in place.
TEST(DocFileFixture, EveryElementLoadsToTheExpectedModel)
{
    TemplateManagerScope templates;
    TempFolder folder;
    // Locals are destroyed in reverse order, so the documents declared below are gone before this
    // object ends, and the folder and the template scope go after it.
    LiveObjectCheck live;
    // File names are appended straight to this string further down, so it has to end in a
    // backslash.
    const std::wstring dataFolder = folder.Path() + L"\\";
    CKavBaseDocument document;
    LoadOutcome outcome = LoadDocumentFile(FixturePath(L"full.kvd"), document, dataFolder);
    // A failed load stops the test here with the serializer's error text, because the next checks
    // read the root's first picture.
    ASSERT_TRUE(outcome.ok) << outcome.errors;
    // Dropping a picture that has no entry in the picture table is expected to raise no warning.
    EXPECT_EQ(outcome.warnings, L"");
    // Picture 42 got an id of this run; the logo names the same picture.
    EXPECT_EQ(document.GetProperties().GetLogoId(), document.GetRoot()->GetPictures()[0]->GetImageId());
    // The equality above would also hold if both ids were 0, and the mask in the next check would
    // hide that.
    EXPECT_NE(document.GetProperties().GetLogoId(), 0);
    EXPECT_EQ(WithoutLogoId(DumpProperties(document.GetProperties())), kExpectedProperties);
    // Ids become 1, 2 and so on by first appearance. The pictures under 'Trip' and 'Evening' both
    // show 1, so the two must share one image.
    EXPECT_EQ(NumberIdsInOrder(DumpDocument(document)), kExpectedTree);

    // The templates the document carries were missing: installed into the
    // template folder and the template manager, once each.
    CKavTemplateManager& manager = CKavTemplateManager::Instance();
    // Sections 'Trip' and 'Evening' both name pages.kvl and 'Morning' names morning.kvl, so a
    // count of 2 shows that a repeated name adds no second template.
    ASSERT_EQ(manager.GetPageTemplateCount(), 2);
    CKavPageTemplate* pages = manager.FindPageTemplate(L"pages.kvl");
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->GetTitle(), L"Pages");
    // GetRects gives null for a type without rectangles, which the other test relies on, so the
    // pointer is checked before its first entry is read.
    ASSERT_NE(pages->GetRects(3), nullptr);
    EXPECT_EQ(pages->GetRects(3)->at(0).top, 0.5);
    ASSERT_NE(manager.FindPageTemplate(L"morning.kvl"), nullptr);
    CKavTitlePageTemplate* classic = manager.FindTitlePageTemplate(L"classic.kvt");
    ASSERT_NE(classic, nullptr);
    ASSERT_EQ(manager.GetTitlePageTemplateCount(), 1);
    ASSERT_NE(classic->GetRects(9), nullptr);
    // 0.6 has no exact double, so this equality needs the parser to round the text to the same
    // double as the literal.
    EXPECT_EQ(classic->GetRects(9)->at(0).right, 0.6);
    // Searches the raw bytes of the installed file, so the writer's single quotes and the spelling
    // of the tag count here.
    EXPECT_NE(ReadFileBytes(dataFolder + L"pages.kvl").find("<LeafRectArray Type='3'>"), std::string::npos);
    EXPECT_NE(ReadFileBytes(dataFolder + L"classic.kvt").find("<TitleRectArray Type='9'>"), std::string::npos);
    EXPECT_FALSE(ReadFileBytes(dataFolder + L"morning.kvl").empty());

    // Saved and loaded again, the model is the same.
    std::string saved = SaveDocumentBytes(document, folder.File(L"again.kvd"));
    CKavBaseDocument again;
    ASSERT_TRUE(LoadDocumentFile(folder.File(L"again.kvd"), again, dataFolder).ok);
    EXPECT_EQ(NumberIdsInOrder(DumpDocument(again)), kExpectedTree);
    // The load gave every style kind a style, so all of them were saved.
    EXPECT_EQ(WithoutLogoId(DumpProperties(again.GetProperties())), kExpectedProperties);
    // Apart from image ids, this save must match the earlier one byte for byte. Both sides are
    // renumbered because another load may give the same picture another id.
    EXPECT_EQ(NumberIdsInOrder(SaveDocumentBytes(again, folder.File(L"third.kvd"))), NumberIdsInOrder(saved));
}

// Puts files with the same names but other content into the folder before the load. Titles and
// rectangle types then tell which copy the manager holds.
TEST(DocFileFixture, TemplatesInTheTemplateFolderWinOverTheDocumentsCopy)
{
    TemplateManagerScope templates;
    TempFolder folder;
    LiveObjectCheck live;
    const std::wstring dataFolder = folder.Path() + L"\\";
    // This copy has rectangles of type 1 alone, while the document's copy has some of type 3, so a
    // mix of the two would show.
    WriteFileBytes(dataFolder + L"pages.kvl", "<LeafTemplate Title='From the folder'><LeafRectArray Type='1'>"
                                          "<LeafRectArrayItem Left='0.25'/></LeafRectArray></LeafTemplate>");
    WriteFileBytes(dataFolder + L"classic.kvt", "<TitleTemplate Title='Folder classic'/>");
    CKavBaseDocument document;
    ASSERT_TRUE(LoadDocumentFile(FixturePath(L"full.kvd"), document, dataFolder).ok);
    CKavTemplateManager& manager = CKavTemplateManager::Instance();
    CKavPageTemplate* pages = manager.FindPageTemplate(L"pages.kvl");
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->GetTitle(), L"From the folder");
    // Null here and a result for type 1 below mean that the folder's template was taken whole,
    // with nothing merged in from the document.
    EXPECT_EQ(pages->GetRects(3), nullptr);
    ASSERT_NE(pages->GetRects(1), nullptr);
    CKavTitlePageTemplate* classic = manager.FindTitlePageTemplate(L"classic.kvt");
    ASSERT_NE(classic, nullptr);
    EXPECT_EQ(classic->GetTitle(), L"Folder classic");
    // The folder's file lists no rectangles, so one of type 9 could come only from the document.
    EXPECT_EQ(classic->GetRects(9), nullptr);
    EXPECT_EQ(manager.GetTitlePageTemplateCount(), 1);
}

} // namespace
