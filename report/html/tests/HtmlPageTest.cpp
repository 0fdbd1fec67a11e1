/*
 * Checks the HTML the report writer makes for single pages, using the shared fixture. Most tests
 * add pages and objects, run Export, and then examine either the string from BuildPageHtml or the
 * files in the output folder. Export has to come first, because the expected links carry the file
 * name handed to it. Whole strings are compared where the layout matters and counts where only
 * presence and repetition do. The last test needs no fixture and looks only at how two image
 * variants compare.
 */
#include "HtmlFixtures.h"

#include "document/model/TextNote.h"

#include <regex>

namespace {

// Each search resumes one character after the last match, so overlapping matches count too: "aa"
// is found twice in "aaa". The part should not be empty, since an empty string matches at each
// position.
int CountOf(const std::wstring& text, const std::wstring& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

}  // namespace

using HtmlPageTest = HtmlExportTest;

// The table has a fixed outer size of 100 x 50, and the offsets are taken out of it by spacer
// images. With left 30 and top 40 the content cell keeps 70 x 10. An offset of zero gets no spacer
// row or column at all.
TEST_F(HtmlPageTest, LayerTableSpacersFollowTheOffsets)
{
    // The last case needs three spacers: a 1 x 1 corner, a 1 x 40 image that holds the top row
    // open, and a 30 x 1 image that holds the left column open. The single offset cases get by
    // with one.
    const struct {
        int left, top;
        const wchar_t* expected;
    } cases[] = {
        {0, 0, L"\t\t\t\t<TABLE border=\"0\">\n\t\t\t\t<TR><TD valign = top width = 100px height = 50px>X</TD></TR>"
               L"</TABLE>\n"},
        {0, 40, L"\t\t\t\t<TABLE border=\"0\">\n\t\t\t\t<TR><TD><IMG style=\"WIDTH: 1px; HEIGHT: 40px\" alt=\"\" "
                L"src=blank.gif></TD></TR>\n\t\t\t\t<TR><TD valign = top width = 100px height = 10px>X</TD></TR>"
                L"</TABLE>\n"},
        {30, 0, L"\t\t\t\t<TABLE border=\"0\">\n\t\t\t\t<TR><TD><IMG style=\"WIDTH: 30px; HEIGHT: 1px\" alt=\"\" "
                L"src=blank.gif></TD>\n\t\t\t\t<TD valign = top width = 70px height = 50px>X</TD></TR></TABLE>\n"},
        {30, 40, L"\t\t\t\t<TABLE border=\"0\">\n\t\t\t\t<TR><TD><IMG style=\"WIDTH: 1px; HEIGHT: 1px\" alt=\"\" "
                 L"src=blank.gif></TD>\n\t\t\t\t<TD><IMG style=\"WIDTH: 1px; HEIGHT: 40px\" alt=\"\" src=blank.gif>"
                 L"</TD></TR>\n\t\t\t\t<TR><TD><IMG style=\"WIDTH: 30px; HEIGHT: 1px\" alt=\"\" src=blank.gif></TD>\n"
                 L"\t\t\t\t<TD valign = top width = 70px height = 10px>X</TD></TR></TABLE>\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, writer_->WrapInLayerTable(c.left, c.top, 100, 50, L"X", L"valign = top"))
            << c.left << "," << c.top;
    // With no cell attributes the tag must close up to "<TD width", with one blank and not two.
    EXPECT_EQ(L"\t\t\t\t<TABLE border=\"0\">\n\t\t\t\t<TR><TD width = 10px height = 20px>Y</TD></TR></TABLE>\n",
              writer_->WrapInLayerTable(0, 0, 10, 20, L"Y", L""));
}

// Three pages cover the first, middle and last position, and a second export covers a report of
// one page. The first page takes the plain name nav.htm and the later ones add their number from 2
// on, so the middle page links back to nav.htm and forward to nav3.htm.
TEST_F(HtmlPageTest, NavigationRowsByPosition)
{
    for (int i = 0; i < 3; ++i)
        AddPage(kPageSection, L"Page");
    ASSERT_TRUE(Export(L"nav.htm"));
    const std::wstring back = L"<A href=\"nav";
    const std::wstring first = writer_->BuildPageHtml(*pages_[0]);
    const std::wstring middle = writer_->BuildPageHtml(*pages_[1]);
    const std::wstring last = writer_->BuildPageHtml(*pages_[2]);
    // The count is 2 because the navigation row stands on the page twice; a count of 1 would mean
    // that one of the rows was lost.
    EXPECT_EQ(2, CountOf(first, L"<A href=\"nav2.htm\"><IMG src=\"next.png\" alt=\"[Next]\" border=\"0\"></A>"));
    EXPECT_EQ(0, CountOf(first, L"[Back]"));
    EXPECT_EQ(2, CountOf(middle, L"<A href=\"nav.htm\"><IMG src=\"back.png\" alt=\"[Back]\" border=\"0\"></A>"));
    EXPECT_EQ(2, CountOf(middle, L"<A href=\"nav3.htm\"><IMG src=\"next.png\""));
    EXPECT_EQ(2, CountOf(last, L"<A href=\"nav2.htm\"><IMG src=\"back.png\""));
    EXPECT_EQ(0, CountOf(last, L"[Next]"));
    EXPECT_EQ(2, CountOf(first, L"<HR>"));

    // With a single page there is nowhere to go, so the links, the rules and the centred block
    // must all disappear, not just the link texts.
    pages_.resize(1);
    ASSERT_TRUE(Export(L"one.htm"));
    const std::wstring only = writer_->BuildPageHtml(*pages_[0]);
    EXPECT_EQ(0, CountOf(only, L"<A "));
    EXPECT_EQ(0, CountOf(only, L"<HR>"));
    EXPECT_EQ(0, CountOf(only, L"<CENTER>"));
}

// Five objects are added, but the empty text, the frame without a note and the empty text placed
// by option 4 have nothing to show. Numbers go only to objects that are written, so "first"
// becomes Layer1 and "7" becomes Layer2 without gaps.
TEST_F(HtmlPageTest, EmptyObjectsTakeNoLayerNumber)
{
    KavPageExport& page = AddPage(kPageSection, L"Objects");
    auto add = [&](std::unique_ptr<KavObjExport> object) { page.AddObject(std::move(object)); };
    add(std::make_unique<KavObjExport>(L"", DoubleRect{0, 0, 1, 1}, nullptr));
    add(std::make_unique<KavObjExport>(nullptr, 0, -1, DoubleRect{0, 0, 1, 1}, TextFrameRuns{}));
    add(std::make_unique<KavObjExport>(L"first", DoubleRect{0, 0, 1, 1}, nullptr));
    add(std::make_unique<KavObjExport>(L"", 4, nullptr));
    add(std::make_unique<KavObjExport>(L"7", 8, nullptr));
    ASSERT_TRUE(Export(L"objects.htm"));
    const std::wstring html = writer_->BuildPageHtml(page);
    EXPECT_EQ(2, CountOf(html, L"<div id=\"Layer"));
    EXPECT_EQ(1, CountOf(html, L"<div id=\"Layer1\""));
    EXPECT_EQ(1, CountOf(html, L"<div id=\"Layer2\""));
    // Exactly one of the two layers may be aligned right and bottom.
    EXPECT_EQ(1, CountOf(html, L"<TD align = right valign = bottom width = "));
    EXPECT_EQ(1, CountOf(html, L">first</TD>"));
}

// The frame begins at character 2, inside both the first character run and the first paragraph.
// The runs cover 5 + 12 characters and the paragraphs 13 + 4, both equal to the 17 characters of
// the text. The output must therefore open with the last three characters of the first run, " <y",
// and go on with the second run from "ou>".
TEST_F(HtmlPageTest, TextFrameStartingInsideAParagraph)
{
    CQVRefPtr<CKavSection> section = AddSection(properties_.GetRootSection(), L"Notes");
    CKavTextNote* note = section->GetNote();
    const std::wstring text = L"Hi <you>\tA&B\nNext";
    note->SetText(text.c_str(), static_cast<int>(text.size()));
    // Existing runs are removed first so that the ones appended below count from character 0; a
    // leftover run would shift all later boundaries.
    while (note->GetCharRunCount() > 0)
        note->RemoveCharRun(0);
    while (note->GetParaRunCount() > 0)
        note->RemoveParaRun(0);
    const int georgia = properties_.GetFontTable().AddName(L"Georgia", false);
    auto run = [&](int length, uint16_t size, uint8_t style, QVColor color) {
        auto format = std::make_unique<TextCharFormat>();
        format->length = length;
        format->size = size;
        format->style = style;
        format->font = georgia;
        format->color = color;
        note->AppendCharRun(std::move(format));
    };
    run(5, 12, 1, QVColor::FromRgb(0, 0, 255));
    run(12, 10, 0, QVColor::FromValue(0x123456));
    auto paragraph = [&](int length, uint8_t alignment, float firstLine) {
        auto format = std::make_unique<TextParaFormat>();
        format->length = length;
        format->alignment = alignment;
        format->firstLineIndent = firstLine;
        note->AppendParaRun(std::move(format));
    };
    // The first paragraph includes its line feed, which makes 13 characters. Its indent of -25
    // tenths is expected as -3mm, although the frame does not start at the beginning of the
    // paragraph.
    paragraph(13, 1, -25);
    paragraph(4, 2, 0);

    KavPageExport& page = AddPage(kPageSection, L"Notes", section);
    page.AddObject(std::make_unique<KavObjExport>(note, 2, -1, DoubleRect{0, 0, 0.5, 0.5}, TextFrameRuns{}));
    ASSERT_TRUE(Export(L"text.htm"));
    // The face names come from the document's table, which the writer holds during the run only.
    std::string bytes = ReadFileBytes(temp_.File(L"out\\text_data\\text.htm"));
    // Carriage returns are dropped so that the expected strings can use a bare line feed. The
    // bytes are then widened one by one, which is enough because the text is plain ASCII.
    std::erase(bytes, '\r');
    const std::wstring page1(bytes.begin(), bytes.end());
    const size_t start = page1.find(L"\t\t\t<div id=\"Layer1\"");
    ASSERT_NE(std::wstring::npos, start);
    // The 7 is the length of the closing "</div>" with its line feed, so the cut piece ends just
    // after the layer.
    const std::wstring layer = page1.substr(start, page1.find(L"</div>\n", start) + 7 - start);
    const std::wstring big = L"<FONT style = \"font-size:12pt; font-family:Georgia; color:#0000FF; font-weight:bold; "
                             L"font-style:normal; text-decoration:none\">";
    // The second run was given the raw value 0x123456 but is expected in black, as a colour
    // without a known kind is.
    const std::wstring plain = L"<FONT style = \"font-size:10pt; font-family:Georgia; color:#000000; "
                               L"font-weight:normal; font-style:normal; text-decoration:none\">";
    // The line feed that ends the first paragraph becomes a BR inside the font tag of its run. The
    // second run spans both paragraphs, so its font tag is closed with the first paragraph and
    // opened again in the next.
    const std::wstring expected =
        L"<P style = \"text-align:center; text-indent:-3mm; margin-left:0mm; margin-right:0mm\">" + big +
        L" &lt;y</FONT>" + plain + L"ou&gt;&nbsp;&nbsp;&nbsp;&nbsp;A&amp;B<BR></FONT></P>\n" +
        L"<P style = \"text-align:right; text-indent:0mm; margin-left:0mm; margin-right:0mm\">" + plain +
        L"Next</FONT></P>\n";
    EXPECT_NE(std::wstring::npos, layer.find(L"<TD valign = top width = ")) << layer;
    EXPECT_NE(std::wstring::npos, layer.find(L"px>" + expected + L"</TD></TR></TABLE>\n\t\t\t</div>\n")) << layer;
    EXPECT_EQ(0u, layer.find(L"\t\t\t<div id=\"Layer1\" style=\"position:absolute; visibility:inherit; width:"));
}

TEST_F(HtmlPageTest, DocumentTextCannotOpenMarkup)
{
    const uint32_t picture = AddBmp(L"a.bmp", 8, 4);
    CQVRefPtr<CKavSection> section = AddSection(properties_.GetRootSection(), L"<script>alert(1)</script>");
    KavPageExport& page = AddPage(kPageSection, L"<script>\"x\"</script>", section);
    // This description begins with a quote and a closing bracket. Copied unchanged behind alt=" it
    // would give two quotes, a bracket and an opening tag, which is the sequence the loop below
    // searches for.
    AddPicture(page, picture, {0.1, 0.1, 0.9, 0.5}, 0, L"\"><script>alert(2)</script>");
    AddPicture(page, picture, {0.1, 0.5, 0.9, 0.9}, 0, L"styled <b>\"", &Style(5, 0, 10, 0, 1));
    page.AddObject(std::make_unique<KavObjExport>(L"<img src=x onerror=alert(3)>", DoubleRect{0, 0, 1, 0.1}, nullptr));
    page.AddObject(std::make_unique<KavObjExport>(L"\"<i>", 1, nullptr));
    properties_.SetInsertContents(true);
    ASSERT_TRUE(Export(L"x.htm"));

    const std::wstring folder = temp_.File(L"out");
    for (const std::wstring& file : ListFiles(folder)) {
        if (file.find(L".htm") == std::wstring::npos)
            continue;
        const std::string html = ReadFileBytes(folder + L"\\" + file);
        // The searches respect case. The writer's own image tags are in capitals, so a lower-case
        // "<img" can only come from document text.
        EXPECT_EQ(std::string::npos, html.find("<script")) << Narrow(file);
        EXPECT_EQ(std::string::npos, html.find("<b>")) << Narrow(file);
        EXPECT_EQ(std::string::npos, html.find("<i>")) << Narrow(file);
        EXPECT_EQ(std::string::npos, html.find("<img")) << Narrow(file);
        // Every attribute value closes where the writer closed it.
        EXPECT_EQ(std::string::npos, html.find("\"\"><")) << Narrow(file);
    }
    const std::string page1 = ReadFileBytes(folder + L"\\x_data\\x.htm");
    // The loop above would also pass if the text had been dropped, so these checks make sure that
    // it is still there in escaped form.
    EXPECT_NE(std::string::npos, page1.find("<TITLE>&lt;script&gt;&quot;x&quot;&lt;/script&gt;</TITLE>"));
    EXPECT_NE(std::string::npos, page1.find("alt=\"&quot;&gt;&lt;script&gt;alert(2)&lt;/script&gt;\""));
    EXPECT_NE(std::string::npos, page1.find("&lt;img src=x onerror=alert(3)&gt;"));
    const std::string contents = ReadFileBytes(folder + L"\\x_data\\x_c.htm");
    EXPECT_NE(std::string::npos, contents.find("&lt;script&gt;alert(1)&lt;/script&gt;"));
}

// Size and file name do not take part in the comparison: the second case differs in both and still
// counts as equal. A difference in grayscale or in rotation is enough to make two variants
// unequal.
TEST(ExpImgItem, VariantsCompareByGrayscaleAndRotationOnly)
{
    const CExpImgItem base{false, 90, 320, 200, L"a.jpg"};
    const struct {
        CExpImgItem other;
        bool equal;
    } cases[] = {
        {{false, 90, 320, 200, L"a.jpg"}, true},
        {{false, 90, 10, 20, L"b%20c.jpg"}, true},
        {{true, 90, 320, 200, L"a.jpg"}, false},
        {{false, 180, 320, 200, L"a.jpg"}, false},
        {{true, 0, 320, 200, L"a.jpg"}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.equal, base.IsEqual(c.other)) << c.other.rotation << " " << c.other.grayscale;
}
