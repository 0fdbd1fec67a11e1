// Template files: the ".kvt" and ".kvl" forms, written and read back.

#include "DocFileFixtures.h"
#include "document/files/KavTemplateTags.h"
#include "document/model/Template.h"
#include "document/files/XmlSerializer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Compares kinds 0 to 10. A kind without rectangles gives a null pointer, not an empty list, so
// both sides must agree on null before either is dereferenced. A failed ASSERT leaves only this
// helper, and the calling test goes on.
void ExpectSameRects(const CKavTemplate& a, const CKavTemplate& b)
{
    for (int32_t kind = 0; kind <= 10; ++kind) {
        const std::vector<DoubleRect>* left = a.GetRects(kind);
        const std::vector<DoubleRect>* right = b.GetRects(kind);
        ASSERT_EQ(left == nullptr, right == nullptr) << kind;
        if (!left)
            continue;
        ASSERT_EQ(left->size(), right->size()) << kind;
        for (size_t i = 0; i < left->size(); ++i) {
            // The file holds six significant digits: 1.0 / 12 is written as 0.0833333, about
            // 3.3e-8 too small. An exact comparison would fail on it.
            EXPECT_NEAR((*left)[i].left, (*right)[i].left, 1e-6);
            EXPECT_NEAR((*left)[i].top, (*right)[i].top, 1e-6);
            EXPECT_NEAR((*left)[i].right, (*right)[i].right, 1e-6);
            EXPECT_NEAR((*left)[i].bottom, (*right)[i].bottom, 1e-6);
        }
    }
}

// Uses a new tag table and serializer for each read, so nothing carries over from one file to the
// next. The table has to be built before LoadTemplate gets it. After a false result the target may
// still hold what was read before the fault.
bool ReadTemplate(const std::wstring& path, CKavTemplate& target)
{
    CKavTemplateTags tags;
    if (!tags.BuildTagTable())
        return false;
    CKavXmlSerializer serializer;
    return serializer.LoadTemplate(path.c_str(), &tags, &target);
}

TEST(TemplateFile, PageTemplateWritesKindsInOrder)
{
    TempFolder folder;
    CKavPageTemplate pages;
    pages.SetTitle(L"Pictures & text");
    // Kind 3 is added before and after kind 1. The file has to group the rectangles by rising kind
    // and keep the order of adding within a kind.
    pages.AddRect(3, DoubleRect{0.1, 0.2, 0.5, 0.6});
    pages.AddRect(1, DoubleRect{0, 0, 1.0 / 12, 0.1});
    pages.AddRect(3, DoubleRect{0.5, 0.2, 0.9, 0.6});
    CKavXmlSerializer serializer;
    ASSERT_TRUE(serializer.WriteTemplateFile(&pages, folder.File(L"pages.kvl").c_str()));
    // The attributes stand as left, right, top, bottom, but DoubleRect is filled as left, top,
    // right, bottom: {0.1, 0.2, 0.5, 0.6} becomes Left 0.1, Right 0.5, Top 0.2, Bottom 0.6.
    std::string expected = "<?xml version='1.0' encoding='utf-8' ?>\n\n"
                           "<LeafTemplate Title='Pictures &amp; text'>\n"
                           "\t<LeafRectArray Type='1'>\n"
                           "\t\t<LeafRectArrayItem Left='0' Right='0.0833333' Top='0' Bottom='0.1'>\n"
                           "\t\t</LeafRectArrayItem>\n"
                           "\t</LeafRectArray>\n"
                           "\t<LeafRectArray Type='3'>\n"
                           "\t\t<LeafRectArrayItem Left='0.1' Right='0.5' Top='0.2' Bottom='0.6'>\n"
                           "\t\t</LeafRectArrayItem>\n"
                           "\t\t<LeafRectArrayItem Left='0.5' Right='0.9' Top='0.2' Bottom='0.6'>\n"
                           "\t\t</LeafRectArrayItem>\n"
                           "\t</LeafRectArray>\n"
                           "</LeafTemplate>\n";
    EXPECT_EQ(ReadFileBytes(folder.File(L"pages.kvl")), WithCrLf(expected));

    CKavPageTemplate read;
    ASSERT_TRUE(ReadTemplate(folder.File(L"pages.kvl"), read));
    EXPECT_EQ(read.GetTitle(), L"Pictures & text");
    ExpectSameRects(read, pages);
}

TEST(TemplateFile, TitlePageTemplateKeepsEachKind)
{
    TempFolder folder;
    CKavTitlePageTemplate title;
    title.SetTitle(L"Classic \u00e9");
    title.AddRect(4, DoubleRect{0.1, 0.1, 0.9, 0.2});
    title.AddRect(9, DoubleRect{0.4, 0.4, 0.6, 0.6});
    title.AddRect(5, DoubleRect{0.1, 0.25, 0.9, 0.3});
    CKavXmlSerializer serializer;
    // SaveTitleTemplate takes no path. It puts the file name of the template behind the data
    // folder, so both have to be set first, the folder with its trailing backslash.
    serializer.SetDataFolder(folder.Path() + L"\\");
    title.SetFileName(L"classic.kvt");
    ASSERT_TRUE(serializer.SaveTitleTemplate(&title));
    std::string bytes = ReadFileBytes(folder.File(L"classic.kvt"));
    // The XML declaration takes 39 characters and two CR LF line ends take 4, so the root tag
    // starts at 43. The accented letter goes out as a character reference.
    EXPECT_EQ(bytes.find("<TitleTemplate Title='Classic &#xE9;'>"), 43u);
    EXPECT_NE(bytes.find("<TitleRectArray Type='4'>"), std::string::npos);
    // Kind 9 was added before kind 5, so this order comes from the writer's sorting and not from
    // the order of the calls.
    EXPECT_LT(bytes.find("Type='5'"), bytes.find("Type='9'"));

    CKavTitlePageTemplate read;
    ASSERT_TRUE(ReadTemplate(folder.File(L"classic.kvt"), read));
    EXPECT_EQ(read.GetTitle(), L"Classic \u00e9");
    ExpectSameRects(read, title);
}

TEST(TemplateFile, EmptyTemplateHasNeitherTitleNorArrays)
{
    TempFolder folder;
    CKavPageTemplate empty;
    CKavXmlSerializer serializer;
    ASSERT_TRUE(serializer.WriteTemplateFile(&empty, folder.File(L"empty.kvl").c_str()));
    EXPECT_EQ(ReadFileBytes(folder.File(L"empty.kvl")),
              WithCrLf("<?xml version='1.0' encoding='utf-8' ?>\n\n<LeafTemplate>\n</LeafTemplate>\n"));
    CKavPageTemplate read;
    // The file has no Title attribute, and a load leaves alone what the file does not mention, so
    // this title has to survive.
    read.SetTitle(L"kept");
    ASSERT_TRUE(ReadTemplate(folder.File(L"empty.kvl"), read));
    EXPECT_EQ(read.GetTitle(), L"kept");
    EXPECT_EQ(read.GetRects(1), nullptr);
}

TEST(TemplateFile, DamagedTemplatesFailOrWarn)
{
    // The two results are separate. The unclosed file fails to load, yet its one rectangle is
    // already in the template. Wrong or missing attributes do not fail the load: an array without
    // a readable kind adds nothing to kind 2, while an item without coordinates inside a good
    // array still counts, which makes two in the last case.
    const struct {
        const char* name;
        const char* bytes;
        bool loads;
        size_t rects;  // of kind 2
    } cases[] = {
        {"unclosed", "<LeafTemplate><LeafRectArray Type='2'><LeafRectArrayItem Left='1'/>", false, 1},
        {"not xml", "LeafTemplate", false, 0},
        {"item outside its array", "<LeafTemplate><LeafRectArrayItem Left='1'/></LeafTemplate>", true, 0},
        {"missing coordinates and kind",
         "<LeafTemplate><LeafRectArray><LeafRectArrayItem/></LeafRectArray></LeafTemplate>", true, 0},
        {"wrong types", "<LeafTemplate><LeafRectArray Type='two'><LeafRectArrayItem Left='x' Top='0.5y'/>"
                        "</LeafRectArray></LeafTemplate>", true, 0},
        {"leaf root read into any template",
         "<LeafTemplate Title='T'><LeafRectArray Type='2'><LeafRectArrayItem Left='0.5'/>"
         "<LeafRectArrayItem/></LeafRectArray></LeafTemplate>", true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        WriteFileBytes(folder.File(L"t.kvl"), c.bytes);
        // A title page template is read from files with a LeafTemplate root, so the root's name
        // does not have to match the type of the target.
        CKavTitlePageTemplate read;
        EXPECT_EQ(ReadTemplate(folder.File(L"t.kvl"), read), c.loads);
        EXPECT_EQ(read.GetRects(2) ? read.GetRects(2)->size() : 0u, c.rects);
    }
    CKavPageTemplate missing;
    EXPECT_FALSE(ReadTemplate(L"Z:\\no\\such\\file.kvl", missing));
}

// A template in the data folder is a file like any other: one whose entities
// would swell it many times over is refused, not read for minutes.
TEST(TemplateFile, TemplatesWhoseEntitiesSwellThemAreRefused)
{
    // A hundred references of 3 characters stand for a hundred times 100 letters, so 300
    // characters in the file would swell to 10,000.
    std::string references;
    for (int i = 0; i < 100; ++i)
        references += "&e;";
    const std::string head = "<?xml version='1.0' encoding='utf-8' ?>\n<!DOCTYPE LeafTemplate [<!ENTITY e \"" +
                             std::string(100, 'x') + "\">]>\n";
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"in the title", head + "<LeafTemplate Title='" + references + "'></LeafTemplate>\n"},
        {"in the text", head + "<LeafTemplate Title='T'>" + references + "</LeafTemplate>\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        WriteFileBytes(folder.File(L"t.kvl"), c.bytes);
        CKavPageTemplate read;
        EXPECT_FALSE(ReadTemplate(folder.File(L"t.kvl"), read));
        // The file with the references in its title is about 520 bytes long, so the limit is about
        // 2,080 characters. A title expanded in full would be far above it, even if the load then
        // answered false.
        EXPECT_LE(read.GetTitle().size(), 4 * c.bytes.size());
    }
}

} // namespace
