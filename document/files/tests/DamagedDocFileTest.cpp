// Damaged and crafted document files: each loads with warnings or fails
// cleanly, never crashes, and leaks no model node.

#include "DocFileFixtures.h"
#include "ModelFixtures.h"
#include "document/model/DocProperties.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Leaf(const std::string& attributes, const std::string& title, const std::string& body = "")
{
    return "<Leaf " + attributes + ">" + title + "<CurLeafTemplate ID='-1'/>" + body + "</Leaf>";
}

std::string Document(const std::string& tree, const std::string& after = "")
{
    return "<?xml version='1.0' encoding='utf-8' ?>\n<QuilletDocument Version='1.0'><Tree>" + tree + "</Tree>" +
           after + "</QuilletDocument>\n";
}

const std::string kPicture = "<ImageList><ImageListItem ID='9' Desc='lost'/></ImageList>";
const std::string kNote = "<TextNote>\nlost note</TextNote>";

struct DamagedCase {
    const char* name;
    std::string bytes;
    bool loads;
    const wchar_t* dump;     // the model afterwards; null: not checked
    const wchar_t* warning;  // a text the warnings hold; null: none expected
    bool partly = false;     // fails, keeping what was read before the error
};

TEST(DamagedDocFile, LoadsWithWarningsOrFailsCleanly)
{
    const std::wstring emptyRoot = L"Section 'Heading record' own=0 template=''\n  Note ''\n";
    const DamagedCase cases[] = {
        // A document cut off or damaged part way keeps what was read.
        {"unclosed", "<?xml version='1.0'?><QuilletDocument><Tree><Leaf ID='1' IDParentLeaf='0'>R"
                     "<CurLeafTemplate ID='-1'></CurLeafTemplate>", false,
         L"Section 'R' own=0 template=''\n  Note ''\n", nullptr, true},
        {"truncated attribute", "<?xml version='1.0'?><QuilletDocument><Tree><Leaf ID='1", false, emptyRoot.c_str(),
         nullptr, true},
        {"mismatched end tag", Document(Leaf("ID='1' IDParentLeaf='0'", "R", kNote) + "</Leafs>"), false,
         L"Section 'R' own=0 template=''\n  Note 'lost note'\n", nullptr, true},
        {"not xml", "this is no document", false, nullptr, nullptr},
        {"empty file", "", false, nullptr, nullptr},
        {"wrong types",
         Document(Leaf("ID='one' IDParentLeaf='none'", "R",
                       "<ImageList><ImageListItem ID='12abc' GrayScale='x' Angle='ninety' Show='yes' "
                       "UseDesc='-' NewPage='0x1'/></ImageList><TextNote>\nab<CharacterItem CharCount='2z' "
                       "Size='big' Spacing='1.5e' Pos='up'/><ParagrafItem CharCount='' LeftIndent='1e400' "
                       "HAlign='left'/></TextNote>")),
         true,
         // Without a picture table no picture finds its file, so none is made.
         L"Section 'R' own=0 template=''\n"
         L"  Note 'ab'\n"
         L"    Char 2 style=0 charset=0 size=0 font=0 color=1:0 spacing=1.5 pos=0 flags=0\n"
         L"    Para 2 left=0 right=0 first=0 before=0 after=0 between=0 align=0\n",
         nullptr},
        {"missing attributes",
         Document("<Leaf>R<CurLeafTemplate/><ImageList><ImageListItem/></ImageList><TextNote>\nx<CharacterItem/>"
                  "<ParagrafItem/></TextNote></Leaf>"),
         true,
         L"Section 'R' own=0 template=''\n"
         L"  Note 'x'\n"
         L"    Char 1 style=0 charset=0 size=10 font=0 color=1:0 spacing=0 pos=0 flags=0\n"
         L"    Para 1 left=0 right=0 first=0 before=0 after=0 between=0 align=0\n",
         nullptr},
        {"duplicate ids",
         Document(Leaf("ID='1' IDParentLeaf='0'", "R") + Leaf("ID='2' IDParentLeaf='1'", "A") +
                  Leaf("ID='2' IDParentLeaf='1'", "B", kPicture + kNote) + Leaf("ID='3' IDParentLeaf='2'", "C")),
         true,
         L"Section 'R' own=0 template=''\n  Note ''\n  Section 'A' own=0 template=''\n    Note ''\n"
         L"    Section 'C' own=0 template=''\n      Note ''\n",
         L"Section 2 appears twice; the second one is ignored."},
        {"missing parent",
         Document(Leaf("ID='1' IDParentLeaf='0'", "R") + Leaf("ID='2' IDParentLeaf='9'", "Orphan", kPicture) +
                  Leaf("ID='3' IDParentLeaf='2'", "Orphan's child") + Leaf("ID='4' IDParentLeaf='1'", "A")),
         true, L"Section 'R' own=0 template=''\n  Note ''\n  Section 'A' own=0 template=''\n    Note ''\n",
         L"The parent of section 2 is missing; the section is ignored."},
        {"child before its parent",
         Document(Leaf("ID='1' IDParentLeaf='0'", "R") + Leaf("ID='2' IDParentLeaf='3'", "Early") +
                  Leaf("ID='3' IDParentLeaf='1'", "A")),
         true, L"Section 'R' own=0 template=''\n  Note ''\n  Section 'A' own=0 template=''\n    Note ''\n",
         L"The parent of section 2 is missing"},
        {"second root",
         Document(Leaf("ID='1' IDParentLeaf='0'", "R", kNote) + Leaf("ID='2' IDParentLeaf='0'", "R2", kPicture)),
         true, L"Section 'R' own=0 template=''\n  Note 'lost note'\n",
         L"Section 2 is a second root section and is ignored."},
        {"first section not the root", Document(Leaf("ID='5' IDParentLeaf='3'", "X", kPicture + kNote)), true,
         emptyRoot.c_str(), L"Section 5 comes before the first section and is ignored."},
        {"content before any section",
         Document("<Leaf ID='1' IDParentLeaf='0'>" + kPicture + kNote + "</Leaf>"), true,
         L"Section 'Heading record' own=0 template=''\n  Note ''\n", nullptr},
        {"misplaced element",
         Document(Leaf("ID='1' IDParentLeaf='0'", "R") + "<ImageListItem ID='3'/><TextNote>\nx</TextNote>"), true,
         L"Section 'R' own=0 template=''\n  Note ''\n", L"Misplaced tag ImageListItem is ignored."},
        {"section after the tree",
         Document(Leaf("ID='1' IDParentLeaf='0'", "R"), "<Tree>" + Leaf("ID='2' IDParentLeaf='1'", "Late") + "</Tree>"),
         true, L"Section 'R' own=0 template=''\n  Note ''\n", L"Section 2 stands after the section tree and is ignored."},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.name);
        TemplateManagerScope templates;
        TempFolder folder;
        LiveObjectCheck live;
        WriteFileBytes(folder.File(L"damaged.kvd"), c.bytes);
        CKavBaseDocument document;
        LoadOutcome outcome = LoadDocumentFile(folder.File(L"damaged.kvd"), document, folder.Path() + L"\\");
        EXPECT_EQ(outcome.ok, c.loads) << outcome.errors;
        EXPECT_EQ(outcome.partly, c.partly);
        if (!c.loads) {
            EXPECT_NE(outcome.errors, L"");
        }
        if (!c.loads && !c.partly) {
            // Not a document at all: the document is a new one.
            EXPECT_EQ(DumpDocument(document), emptyRoot);
            CKavBaseDocument fresh;
            EXPECT_EQ(DumpProperties(document.GetProperties()), DumpProperties(fresh.GetProperties()));
        }
        if (c.dump) {
            EXPECT_EQ(DumpDocument(document), c.dump);
        }
        if (c.warning) {
            EXPECT_NE(outcome.warnings.find(c.warning), std::wstring::npos) << outcome.warnings;
        } else if (c.loads) {
            EXPECT_EQ(outcome.warnings, L"");
        }
    }
}

TEST(DamagedDocFile, FailedLoadIntoFilledDocumentKeepsOnlyWhatWasRead)
{
    const struct {
        const char* name;
        std::string bytes;     // empty: no file at all
        std::string readPart;  // the file as far as it could be read, whole; empty: nothing read
    } cases[] = {
        {"parse stops after sections were read",
         Document(Leaf("ID='1' IDParentLeaf='0'", "R", kNote) + Leaf("ID='2' IDParentLeaf='1'", "A", kPicture) +
                  "<Leaf ID='3' IDParentLeaf='1'>B</Leafs>"),
         // B never got its "CurLeafTemplate": no section was made for it.
         Document(Leaf("ID='1' IDParentLeaf='0'", "R", kNote) + Leaf("ID='2' IDParentLeaf='1'", "A", kPicture))},
        {"not xml", "this is no document", ""},
        {"missing file", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemplateManagerScope templates;
        TempFolder folder;
        LiveObjectCheck live;
        if (!c.bytes.empty()) {
            ASSERT_TRUE(WriteFileBytes(folder.File(L"damaged.kvd"), c.bytes));
        }
        const int liveBefore = CKavObject::GetLiveCount();
        CKavBaseDocument document;
        BuildSampleDocument(document);
        // A removed section held only by the undo history must be freed too.
        CKavCommander& commander = document.GetCommander();
        CQVRefPtr<CKavSection> removed =
            commander.AddSubsection(document.GetRoot(), L"Removed", nullptr, true, false, true, true, nullptr);
        commander.RemoveSection(removed);
        removed.Release();
        ASSERT_TRUE(document.GetUndoHistory().CanUndo());

        LoadOutcome outcome = LoadDocumentFile(folder.File(L"damaged.kvd"), document, folder.Path() + L"\\");
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.partly, !c.readPart.empty());
        const int documentNodes = CKavObject::GetLiveCount() - liveBefore;

        // What the document should hold now: a new one, or one that read the
        // part of the file that could be read (made with the same templates
        // installed).
        const int liveBeforeExpected = CKavObject::GetLiveCount();
        CKavBaseDocument expected;
        if (!c.readPart.empty()) {
            ASSERT_TRUE(WriteFileBytes(folder.File(L"readable.kvd"), c.readPart));
            ASSERT_TRUE(LoadDocumentFile(folder.File(L"readable.kvd"), expected, folder.Path() + L"\\").ok);
        }
        const int expectedNodes = CKavObject::GetLiveCount() - liveBeforeExpected;
        EXPECT_EQ(DumpDocument(document), DumpDocument(expected));
        EXPECT_EQ(DumpProperties(document.GetProperties()), DumpProperties(expected.GetProperties()));
        EXPECT_FALSE(document.GetUndoHistory().CanUndo());
        EXPECT_EQ(document.GetUndoHistory().GetGroupCount(), 0);
        // The old tree is gone now, not when the document goes: the document
        // holds as many nodes as the expected one.
        EXPECT_EQ(documentNodes, expectedNodes);

        // The document is usable: edits land in its new tree.
        const size_t children = document.GetRoot()->GetChildren().size();
        CQVRefPtr<CKavSection> added =
            commander.AddSubsection(document.GetRoot(), L"After", nullptr, true, false, true, true, nullptr);
        ASSERT_NE(added.Get(), nullptr);
        EXPECT_EQ(document.GetRoot()->GetChildren().size(), children + 1);
        EXPECT_TRUE(document.GetUndoHistory().CanUndo());
    }
}

TEST(DamagedDocFile, TemplateReferencesNameBareTemplateFiles)
{
    const struct {
        const char* fileName;
        bool taken;
    } cases[] = {
        {"Pages.KVL", true},
        {"..\\outside.kvl", false},
        {"sub/pages.kvl", false},
        {"C:pages.kvl", false},
        {"c:\\windows\\pages.kvl", false},
        {"pages.exe", false},
        {"pages.kvt", false},
        {".kvl", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName);
        TemplateManagerScope templates;
        TempFolder folder;
        LiveObjectCheck live;
        std::string tree = "<Leaf ID='1' IDParentLeaf='0'>R<CurLeafTemplate ID='1'/></Leaf>";
        std::string reference = std::string("<LeafTemplate ID='1' FileName='") + c.fileName +
                                "' Title='T'><LeafRectArray Type='2'><LeafRectArrayItem Left='0.5' Top='0.25' "
                                "Right='1' Bottom='0.75'/></LeafRectArray></LeafTemplate>";
        WriteFileBytes(folder.File(L"refs.kvd"), Document(tree, reference));
        CKavBaseDocument document;
        CKavTemplateManager& manager = CKavTemplateManager::Instance();
        int paneRefreshes = 0;
        manager.SetPanesRefresher([&paneRefreshes] { ++paneRefreshes; });
        LoadOutcome outcome = LoadDocumentFile(folder.File(L"refs.kvd"), document, folder.Path() + L"\\");
        manager.SetPanesRefresher(nullptr);
        EXPECT_TRUE(outcome.ok) << outcome.errors;
        // The open documents' template lists change only when one was installed.
        EXPECT_EQ(paneRefreshes, c.taken ? 1 : 0);
        if (c.taken) {
            EXPECT_EQ(outcome.warnings, L"");
            EXPECT_TRUE(document.GetRoot()->GetUseOwnTemplate());
            EXPECT_EQ(document.GetRoot()->GetTemplateName(), L"pages.kvl");
            // Not installed and not in the template folder: installed there from the document's copy.
            CKavPageTemplate* installed = manager.FindPageTemplate(L"pages.kvl");
            ASSERT_NE(installed, nullptr);
            EXPECT_EQ(installed->GetTitle(), L"T");
            ASSERT_NE(installed->GetRects(2), nullptr);
            EXPECT_EQ(installed->GetRects(2)->at(0).top, 0.25);
            EXPECT_FALSE(ReadFileBytes(folder.File(L"pages.kvl")).empty());
        } else {
            EXPECT_NE(outcome.warnings.find(L"is not a template file name and is ignored."), std::wstring::npos)
                << outcome.warnings;
            EXPECT_FALSE(document.GetRoot()->GetUseOwnTemplate());
            EXPECT_EQ(manager.GetPageTemplateCount(), 0);
        }
    }
}

TEST(DamagedDocFile, DeepTreesLoadWithoutRecursion)
{
    TemplateManagerScope templates;
    TempFolder folder;
    LiveObjectCheck live;
    // A chain of sections, each the only child of the one before: flat in the file.
    constexpr int kDepth = 3000;
    std::string tree = Leaf("ID='1' IDParentLeaf='0'", "S1");
    for (int i = 2; i <= kDepth; ++i)
        tree += Leaf("ID='" + std::to_string(i) + "' IDParentLeaf='" + std::to_string(i - 1) + "'",
                     "S" + std::to_string(i));
    WriteFileBytes(folder.File(L"deep.kvd"), Document(tree));
    {
        CKavBaseDocument document;
        LoadOutcome outcome = LoadDocumentFile(folder.File(L"deep.kvd"), document, folder.Path() + L"\\");
        ASSERT_TRUE(outcome.ok) << outcome.errors;
        int depth = 1;
        const CKavSection* section = document.GetRoot().Get();
        while (!section->GetChildren().empty()) {
            ASSERT_EQ(section->GetChildren().size(), 1u);
            section = section->GetChildren()[0].Get();
            ++depth;
        }
        EXPECT_EQ(depth, kDepth);
        EXPECT_EQ(section->GetTitle(), L"S3000");
        // And written back, still flat.
        std::string written = SaveDocumentBytes(document, folder.File(L"deep2.kvd"));
        EXPECT_EQ(written.find("<Leafs>"), std::string::npos);
        EXPECT_NE(written.find("<Leaf ID='3000' IDParentLeaf='2999'>"), std::string::npos);
    }

    // Nesting in the file itself meets the parser's depth limit or loads; it never crashes.
    std::string nested = Leaf("ID='1' IDParentLeaf='0'", "R");
    std::string open, close;
    for (int i = 2; i <= 2000; ++i) {
        open += "<Leafs>" + Leaf("ID='" + std::to_string(i) + "' IDParentLeaf='" + std::to_string(i - 1) + "'", "N");
        close += "</Leafs>";
    }
    WriteFileBytes(folder.File(L"nested.kvd"), Document(nested + open + close));
    CKavBaseDocument document;
    LoadOutcome outcome = LoadDocumentFile(folder.File(L"nested.kvd"), document, folder.Path() + L"\\");
    if (!outcome.ok) {
        EXPECT_NE(outcome.errors, L"");
    }
}

} // namespace

namespace {

TEST(DamagedDocFile, DamagedPropertiesKeepDefaultsOrReadAsNumbers)
{
    const struct {
        const char* name;
        std::string body;
        const wchar_t* line;  // a line the properties dump holds afterwards
    } cases[] = {
        {"printer size not a number", "<PrintProperties SizeX='wide' Orient='x'/>",
         L"printer=0x2970 orient=0\n"},
        {"page size without attributes", "<PageSizeProperties/>", L"Page kind=0 row=5 custom=''x'' orient=1"},
        {"font without index", "<FontArray><FontName Name='Lost'/><FontName Index='0' Name='Kept'/></FontArray>",
         L"Font 0 'Kept'\n"},
        {"style without attributes", "<ExportProperties><CharMapItem/></ExportProperties>",
         L"Style 0 style=0 charset=0 size=10"},
        {"watermark of an unknown type", "<Watermarks><WatermarkItem Type='x' Text='T' Num1p='9'/></Watermarks>",
         L"Watermark type=0 name='' place=1 front=0 num1=1 pic=0 constrain=1 unit=7 size=0x0 text='T'"},
        {"watermark type beyond the three", "<Watermarks><WatermarkItem Type='7' Text='T' Num1p='9'/></Watermarks>",
         L"Watermark type=7 name='' place=1 front=0 num1=1 pic=0 constrain=1 unit=7 size=0x0 text=''"},
        {"picture watermark with a size not a number",
         "<Watermarks><WatermarkItem Type='1' Width='1,5' Height='-'/></Watermarks>",
         L"unit=7 size=1x0"},
        {"logo that names no picture", "<TitlePageProperties LogoID='9'/><Images SavePicType='0' Count='0'/>",
         L"logoid=0 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemplateManagerScope templates;
        TempFolder folder;
        LiveObjectCheck live;
        WriteFileBytes(folder.File(L"props.kvd"), "<?xml version='1.0' encoding='utf-8' ?>\n<QuilletDocument>" + c.body +
                                                  "<Tree>" + Leaf("ID='1' IDParentLeaf='0'", "R") +
                                                  "</Tree></QuilletDocument>\n");
        CKavBaseDocument document;
        LoadOutcome outcome = LoadDocumentFile(folder.File(L"props.kvd"), document, folder.Path() + L"\\");
        EXPECT_TRUE(outcome.ok) << outcome.errors;
        std::wstring dump = DumpProperties(document.GetProperties());
        EXPECT_NE(dump.find(c.line), std::wstring::npos) << dump;
    }
}

} // namespace
// Each message of a load that fails is true of the file: a text file named
// as a report was said to be an empty document.
TEST(DamagedDocFile, EachMessageOfAFileThatIsNoDocumentIsTrueOfIt)
{
    const struct {
        const char* name;
        std::string bytes;
        const wchar_t* said;     // a message the errors hold
        const wchar_t* notSaid;  // a message they must not hold
    } cases[] = {
        {"a line of text", "this is no document", L"No root element was found.", L"Document is empty"},
        {"text with a line end", "hello\n", L"No root element was found.", L"Document is empty"},
        {"one letter", "x", L"No root element was found.", L"Extra content"},
        {"a declaration alone", "<?xml version='1.0'?>", L"No root element was found.", L"Extra content"},
        {"blanks", "   \n", L"No root element was found.", L"Extra content"},
        // After a whole document, more content is what the parser says it is.
        {"text after the document", Document(Leaf("ID='1' IDParentLeaf='0'", "R")) + "tail",
         L"Extra content at the end of the document", L"No root element"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemplateManagerScope templates;
        TempFolder folder;
        ASSERT_TRUE(WriteFileBytes(folder.File(L"text.kvd"), c.bytes));
        CKavBaseDocument document;
        LoadOutcome outcome = LoadDocumentFile(folder.File(L"text.kvd"), document, folder.Path() + L"\\");
        EXPECT_FALSE(outcome.ok);
        EXPECT_NE(outcome.errors.find(c.said), std::wstring::npos) << outcome.errors;
        EXPECT_EQ(outcome.errors.find(c.notSaid), std::wstring::npos) << outcome.errors;
    }
}
