// Document properties: what a new one holds, its text styles, the default
// templates, and Assign moving a wizard's content into a document.

#include "ModelFixtures.h"

#include "document/model/DocProperties.h"
#include "document/model/TemplateManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

TEST(DocProperties, NewPropertiesAreA4PortraitWithAnEmptyHeadingRecord)
{
    // Declared before props, so it is destroyed after the properties have released their root
    // section.
    LiveObjectCheck leaks;
    CKavDocProperties props;
    double width = 0, height = 0;
    // Sizes are in tenths of a millimetre: 2100 by 2970 is 210 mm by 297 mm, as the texts below
    // say.
    props.GetPageSize(true, width, height);
    EXPECT_EQ(2100.0, width);
    EXPECT_EQ(2970.0, height);
    std::wstring widthText, heightText;
    EXPECT_TRUE(props.GetPageSizeTexts(true, widthText, heightText));
    EXPECT_EQ(L"210 mm", widthText);
    EXPECT_EQ(L"297 mm", heightText);

    // Orientation 0 swaps the sides, but only for a caller that passes true; with false the width
    // is still 2100.
    props.SetOrientation(0);
    props.GetPageSize(true, width, height);
    EXPECT_EQ(2970.0, width);
    EXPECT_EQ(2100.0, height);
    props.GetPageSize(false, width, height);
    EXPECT_EQ(2100.0, width);

    // Kind 2 has no size here. The texts are refused, while GetPageSize writes zeros over the 2100
    // left in width from the call before.
    props.SetPageSizeKind(2);
    EXPECT_FALSE(props.GetPageSizeTexts(true, widthText, heightText));
    props.GetPageSize(true, width, height);
    EXPECT_EQ(0.0, width);
    EXPECT_EQ(0.0, height);

    CQVRefPtr<CKavSection> root = props.GetRootSection();
    EXPECT_EQ(L"Heading record", root->GetTitle());
    EXPECT_EQ(nullptr, root->GetParent());
    EXPECT_TRUE(root->GetChildren().empty());
    // Addresses are compared because the root has to use the history and font table of the
    // properties that own it, not its own.
    EXPECT_EQ(&props.GetUndoHistory(), root->GetUndoHistory());
    EXPECT_EQ(&props.GetFontTable(), root->GetFontTable());
}

TEST(DocProperties, ReportOptionsDefaults)
{
    // The object is const, so the getters below, including those for the two containers, have to
    // work without changing or creating anything.
    const CKavDocProperties props;
    EXPECT_EQ(0, props.GetPictureSaveMode());
    EXPECT_FALSE(props.GetInsertLogo());
    EXPECT_TRUE(props.GetInsertDate());
    EXPECT_TRUE(props.GetInsertWatermark());
    EXPECT_EQ(0, props.GetLogoId());
    EXPECT_EQ(1, props.GetCurrentExportKind());
    EXPECT_TRUE(props.GetInsertTitlePage());
    EXPECT_TRUE(props.GetInsertContents());
    EXPECT_TRUE(props.GetNumberSections());
    EXPECT_FALSE(props.GetGrayscale());
    EXPECT_TRUE(props.GetUseDescriptions());
    EXPECT_TRUE(props.GetUseTextStyles());
    EXPECT_TRUE(props.GetTextStyles().empty());
    // The watermark option is on although the list is empty, so the option alone does not mean
    // that there is something to draw.
    EXPECT_TRUE(props.GetWatermarks().empty());
}

TEST(DocProperties, TextStylesAreMadeOnlyWhenAsked)
{
    CKavDocProperties props;
    // With false the call is a plain lookup: a missing kind gives null and is not added.
    EXPECT_EQ(nullptr, props.GetTextStyle(kStyleAuthor, false));
    KavTextStyle* made = props.GetTextStyle(kStyleAuthor, true);
    ASSERT_NE(nullptr, made);
    // Size 10 and alignment 1 (centre) are the initial values of KavTextStyle, so a style made on
    // request starts untouched.
    EXPECT_EQ(10, made->size);
    EXPECT_EQ(1, made->alignment);
    // Asking again, with either flag, has to return the same object, or edits made through an
    // earlier pointer would be lost.
    EXPECT_EQ(made, props.GetTextStyle(kStyleAuthor, true));
    EXPECT_EQ(made, props.GetTextStyle(kStyleAuthor, false));

    auto replacement = std::make_unique<KavTextStyle>();
    replacement->size = 24;
    props.SetTextStyle(kStyleAuthor, std::move(replacement));
    // The style is looked up afresh, since made may no longer point to a living object after the
    // replacement.
    EXPECT_EQ(24, props.GetTextStyle(kStyleAuthor, false)->size);
    // Still one entry: setting a kind that exists replaces its style and adds no second one.
    EXPECT_EQ(1u, props.GetTextStyles().size());
}

TEST(DocProperties, WithoutTemplatesNothingIsChosen)
{
    // The manager is shared by the whole process, so templates left behind by another test would
    // spoil this one. The check comes before props is built, because the defaults are chosen at
    // construction.
    ASSERT_EQ(0, CKavTemplateManager::Instance().GetPageTemplateCount());
    const CKavDocProperties props;
    EXPECT_FALSE(props.GetRootSection()->GetUseOwnTemplate());
    EXPECT_EQ(L"", props.GetRootSection()->GetTemplateName());
    EXPECT_EQ(L"", props.GetTitlePageTemplateName());
    EXPECT_EQ(nullptr, props.GetTitlePageTemplate());
}

// Installs a page and a title-page template for each title. The expected default, A, comes last,
// so picking the first one installed would give B, and a differs from A only in case.
class InstalledTemplates : public ::testing::Test {
protected:
    InstalledTemplates()
    {
        for (const wchar_t* title : {L"B", L"a", L"A"}) {
            auto page = std::make_unique<CKavPageTemplate>();
            page->SetTitle(title);
            page->SetFileName(std::wstring(L"page ") + title + L".kvl");
            CKavTemplateManager::Instance().AddPageTemplate(std::move(page));
            auto titlePage = std::make_unique<CKavTitlePageTemplate>();
            titlePage->SetTitle(title);
            titlePage->SetFileName(std::wstring(L"title ") + title + L".kvt");
            CKavTemplateManager::Instance().AddTitlePageTemplate(std::move(titlePage));
        }
    }
    // The templates live in the shared manager and outlast the fixture unless removed;
    // WithoutTemplatesNothingIsChosen counts on finding none.
    ~InstalledTemplates() override { CKavTemplateManager::Instance().RemoveAll(); }
};

TEST_F(InstalledTemplates, FirstTemplatesByTitleAreTheDefaults)
{
    // Built after the fixture has installed the templates, so the defaults can be taken from them.
    CKavDocProperties props;
    EXPECT_TRUE(props.GetRootSection()->GetUseOwnTemplate());
    EXPECT_EQ(L"page A.kvl", props.GetRootSection()->GetTemplateName());
    EXPECT_EQ(L"title A.kvt", props.GetTitlePageTemplateName());
    ASSERT_NE(nullptr, props.GetTitlePageTemplate());
    EXPECT_EQ(L"A", props.GetTitlePageTemplate()->GetTitle());

    // File names are matched with their case: "title a.kvt" finds a and not A, while "TITLE A.KVT"
    // below finds nothing and gives null, not the default.
    props.SetTitlePageTemplateName(L"title a.kvt");
    EXPECT_EQ(L"a", props.GetTitlePageTemplate()->GetTitle());
    props.SetTitlePageTemplateName(L"TITLE A.KVT");
    EXPECT_EQ(nullptr, props.GetTitlePageTemplate());
}

// A wizard's properties with two sections (one with a child), two pictures
// on the root, two watermarks, styles of kinds 0, 1, 5 and 10, fonts and a
// note, moved into a document that already has a section, a watermark and
// a style of kind 2.
class AssignTest : public ::testing::Test {
protected:
    // Fills source with values that differ from the defaults, for example no text styles and a
    // logo, so a setting that Assign misses shows up in the comparisons.
    AssignTest()
    {
        CQVRefPtr<CKavSection> root = source.GetRootSection();
        first = AddChild(root, L"First");
        grandchild = AddChild(first, L"Grandchild");
        AddChild(root, L"Second");
        pictures[0] = AddPicture(paths, root, L"C:\\p\\one.jpg", L"one");
        pictures[1] = AddPicture(paths, root, L"C:\\p\\two.jpg", L"two");
        for (const wchar_t* name : {L"Draft", L"Logo"}) {
            auto mark = std::make_unique<CKavWatermark>();
            mark->SetName(name);
            source.GetWatermarks().push_back(std::move(mark));
        }
        // The size carries the kind: 20, 21, 25 and 30. A style that lands under the wrong kind is
        // recognised by it.
        for (int32_t kind : {0, 1, 5, 10})
            source.GetTextStyle(kind, true)->size = static_cast<uint16_t>(20 + kind);
        source.GetFontTable().AddName(L"Courier New", false);
        source.GetFontTable().AddName(L"Times New Roman", false);
        // A length of -1 takes the whole string.
        root->GetNote()->SetText(L"Wizard note", -1);
        root->SetTitle(L"Wizard root");
        root->SetUseOwnTemplate(true);
        root->SetTemplateName(L"wizard.kvl");
        source.SetTitle(L"Report");
        source.SetAuthor(L"Ann");
        source.SetPageSizeKind(kPageSizeCustom);
        source.SetCustomWidthText(L"20 cm");
        source.SetPrintOrientation(0);
        source.SetInsertLogo(true);
        source.SetLogoId(42);
        source.SetTitlePageTemplateName(L"cover.kvt");
        source.SetUseTextStyles(false);

        // The target gets content of its own, to tell what Assign adds to from what it replaces:
        // the section stays, the watermark and the style of kind 2 go.
        AddChild(target.GetRootSection(), L"Existing");
        target.GetWatermarks().push_back(std::make_unique<CKavWatermark>());
        target.GetTextStyle(2, true);
    }

    // Members are destroyed from last to first: the section and picture references, then both
    // property objects, then leaks, which therefore sees the end of them all.
    LiveObjectCheck leaks;
    FakeImagePaths paths;
    CKavDocProperties target;
    CKavDocProperties source;
    CQVRefPtr<CKavSection> first;
    CQVRefPtr<CKavSection> grandchild;
    CQVRefPtr<CKavPicture> pictures[2];
};

TEST_F(AssignTest, SectionsAndPicturesJoinThisTree)
{
    // The addresses are noted before Assign, because it empties the source's list. Finding them in
    // the target shows that the watermarks were moved, not copied.
    const CKavWatermark* marks[] = {source.GetWatermarks()[0].get(), source.GetWatermarks()[1].get()};
    target.Assign(source);
    CQVRefPtr<CKavSection> root = target.GetRootSection();

    // Moved sections are appended behind the one that was there, in their old order.
    EXPECT_EQ((std::vector<std::wstring>{L"Existing", L"First", L"Second"}), ChildTitles(*root));
    for (const auto& child : root->GetChildren())
        EXPECT_EQ(root.Get(), child->GetParent().Get());
    // grandchild is two levels below the root, so the new history and font table have to reach
    // whole subtrees, not just the sections moved directly.
    EXPECT_EQ(&target.GetUndoHistory(), grandchild->GetUndoHistory());
    EXPECT_EQ(&target.GetFontTable(), grandchild->GetFontTable());
    EXPECT_EQ((std::vector<std::wstring>{L"one", L"two"}), PictureDescriptions(*root));
    for (const auto& picture : pictures) {
        EXPECT_EQ(root.Get(), picture->GetParent().Get());
        EXPECT_EQ(&target.GetUndoHistory(), picture->GetUndoHistory());
    }

    // The source keeps a usable root section; only its children and pictures have left it.
    CQVRefPtr<CKavSection> emptied = source.GetRootSection();
    EXPECT_TRUE(emptied->GetChildren().empty());
    EXPECT_TRUE(emptied->GetPictures().empty());

    // Two and not three: the target's own watermark is replaced by the moved ones.
    ASSERT_EQ(2u, target.GetWatermarks().size());
    EXPECT_EQ(marks[0], target.GetWatermarks()[0].get());
    EXPECT_EQ(marks[1], target.GetWatermarks()[1].get());
    EXPECT_TRUE(source.GetWatermarks().empty());
}

TEST_F(AssignTest, SettingsStylesNoteAndFontsAreCopied)
{
    target.Assign(source);

    EXPECT_EQ(L"Report", target.GetTitle());
    EXPECT_EQ(L"Ann", target.GetAuthor());
    EXPECT_EQ(kPageSizeCustom, target.GetPageSizeKind());
    EXPECT_EQ(L"20 cm", target.GetCustomWidthText());
    EXPECT_EQ(0, target.GetPrintOrientation());
    EXPECT_TRUE(target.GetInsertLogo());
    EXPECT_EQ(42, target.GetLogoId());
    EXPECT_EQ(L"cover.kvt", target.GetTitlePageTemplateName());
    EXPECT_FALSE(target.GetUseTextStyles());

    // Kinds 1 to 10 are taken; the style this document had and kind 0 are not.
    EXPECT_EQ(nullptr, target.GetTextStyle(0, false));
    EXPECT_EQ(nullptr, target.GetTextStyle(2, false));
    for (int32_t kind : {1, 5, 10}) {
        ASSERT_NE(nullptr, target.GetTextStyle(kind, false)) << kind;
        EXPECT_EQ(20 + kind, target.GetTextStyle(kind, false)->size);
        // Different addresses, so styles are copied and the source keeps its own, unlike the
        // watermarks.
        EXPECT_NE(source.GetTextStyle(kind, false), target.GetTextStyle(kind, false));
    }
    // Kinds 1, 5 and 10 make three; a surviving kind 2 or a copied kind 0 would raise the count.
    EXPECT_EQ(3u, target.GetTextStyles().size());

    CQVRefPtr<CKavSection> root = target.GetRootSection();
    EXPECT_EQ(L"Wizard note", NoteText(*root));
    EXPECT_EQ(L"Wizard root", root->GetTitle());
    EXPECT_TRUE(root->GetUseOwnTemplate());
    EXPECT_EQ(L"wizard.kvl", root->GetTemplateName());

    // Styles store a font as an index into this table, so an index from the source has to name the
    // same font in the target. The lookup below takes its index from one table and reads the name
    // from the other.
    EXPECT_EQ(source.GetFontTable().GetCount(), target.GetFontTable().GetCount());
    EXPECT_EQ(L"Times New Roman", target.GetFontTable().GetName(source.GetFontTable().FindName(L"Times New Roman")));
}

TEST_F(AssignTest, AssigningToItselfKeepsEverything)
{
    // Assign empties its source and drops the target's watermarks and styles, so with one object
    // in both roles it would destroy what it should keep.
    source.Assign(source);
    EXPECT_EQ((std::vector<std::wstring>{L"First", L"Second"}), ChildTitles(*source.GetRootSection()));
    EXPECT_EQ(2u, source.GetRootSection()->GetPictures().size());
    EXPECT_EQ(2u, source.GetWatermarks().size());
    // Four includes kind 0, which an Assign to another object leaves out, so the styles may not be
    // touched at all here.
    EXPECT_EQ(4u, source.GetTextStyles().size());
    EXPECT_EQ(L"Wizard note", NoteText(*source.GetRootSection()));
}

TEST_F(AssignTest, MovedSectionsUndoInTheirNewDocument)
{
    target.Assign(source);
    KavUndoHistory& history = target.GetUndoHistory();
    history.BeginGroup();
    // The note belongs to a moved section two levels down, and its change has to reach the group
    // opened in the target's history. CommitGroup returns true only if a command arrived there.
    grandchild->GetNote()->SetText(L"typed", -1);
    EXPECT_TRUE(history.CommitGroup(kIdsEditTextNote, nullptr));
    EXPECT_EQ(0, source.GetUndoHistory().GetGroupCount());
}

}  // namespace
