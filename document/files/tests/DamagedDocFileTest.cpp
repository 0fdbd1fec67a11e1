// Damaged and crafted document files: each loads with warnings or fails
// cleanly, never crashes, and leaks no model node.

#include "DocFileFixtures.h"
#include "ModelFixtures.h"
#include "document/model/DocProperties.h"
#include "document/model/Section.h"
#include "document/model/TextNote.h"
#include "document/xml/Base64.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Puts a "CurLeafTemplate" of -1 between title and body, so a section is made before the body's
// pictures and note are read, and it has no template of its own. The attributes go in as raw text,
// which lets a case leave them out or spoil them.
std::string Leaf(const std::string& attributes, const std::string& title, const std::string& body = "")
{
    return "<Leaf " + attributes + ">" + title + "<CurLeafTemplate ID='-1'/>" + body + "</Leaf>";
}

// The second argument lands between the end of the tree and the end of the root element, where
// template references or a second tree can stand.
std::string Document(const std::string& tree, const std::string& after = "")
{
    return "<?xml version='1.0' encoding='utf-8' ?>\n<QuilletDocument Version='1.0'><Tree>" + tree + "</Tree>" +
           after + "</QuilletDocument>\n";
}

// Given to sections that are to be ignored: if the picture or the note below turned up in a dump,
// content of an ignored section would have slipped into another one.
const std::string kPicture = "<ImageList><ImageListItem ID='9' Desc='lost'/></ImageList>";
// The line feed after the tag does not belong to the note: the dumps show 'lost note' alone.
const std::string kNote = "<TextNote>\nlost note</TextNote>";

struct DamagedCase {
    const char* name;
    std::string bytes;
    // The expected outcome.ok; a load that only warns counts as loaded.
    bool loads;
    const wchar_t* dump;     // the model afterwards; null: not checked
    // With null, a case that loads must have no warnings at all, while the warnings of a failing
    // case are not looked at.
    const wchar_t* warning;  // a text the warnings hold; null: none expected
    bool partly = false;     // fails, keeping what was read before the error
};

// Loads each case into a new document and compares the outcome flags, the model and the warnings
// with what the table says.
TEST(DamagedDocFile, LoadsWithWarningsOrFailsCleanly)
{
    // The dump of a new document. It is also what remains when the file yields no section, as in
    // "truncated attribute", where the first "Leaf" breaks off inside its tag.
    const std::wstring emptyRoot = L"Section 'Heading record' own=0 template=''\n  Note ''\n";
    // A number is read as far as it goes: '1.5e' gives 1.5, 'big' gives 0 and the out-of-range
    // '1e400' gives 0, while a missing Size gives the default 10. An empty or missing CharCount
    // covers the note, so 'ab' gets a paragraph run of 2. Sections are matched to parents already
    // read: the second section with ID 2 is dropped with its content, C goes under the first one,
    // and the child of an ignored section is ignored too.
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
        // Made before the document, so the document is destroyed first and its nodes should be
        // gone when this object ends.
        LiveObjectCheck live;
        WriteFileBytes(folder.File(L"damaged.kvd"), c.bytes);
        CKavBaseDocument document;
        LoadOutcome outcome = LoadDocumentFile(folder.File(L"damaged.kvd"), document, folder.Path() + L"\\");
        EXPECT_EQ(outcome.ok, c.loads) << outcome.errors;
        EXPECT_EQ(outcome.partly, c.partly);
        // A failed load has to give a reason, whichever it is; the exact texts are tested further
        // down.
        if (!c.loads) {
            EXPECT_NE(outcome.errors, L"");
        }
        if (!c.loads && !c.partly) {
            // Not a document at all: the document is a new one.
            EXPECT_EQ(DumpDocument(document), emptyRoot);
            // The dump of the tree does not show the properties, so these are compared with those
            // of a document that never loaded anything.
            CKavBaseDocument fresh;
            EXPECT_EQ(DumpProperties(document.GetProperties()), DumpProperties(fresh.GetProperties()));
        }
        if (c.dump) {
            EXPECT_EQ(DumpDocument(document), c.dump);
        }
        // The text is searched for within all warnings, as one case can cause several: an ignored
        // section's child warns as well.
        if (c.warning) {
            EXPECT_NE(outcome.warnings.find(c.warning), std::wstring::npos) << outcome.warnings;
        } else if (c.loads) {
            EXPECT_EQ(outcome.warnings, L"");
        }
    }
}

// Loads a bad file into a document that already has content and an undo history. Nothing of the
// old content may remain: the result is compared with a second document that read only the good
// part of the file, by dump, properties and number of live nodes.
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
        // Without bytes no file is written, so the load meets a path that does not exist.
        if (!c.bytes.empty()) {
            ASSERT_TRUE(WriteFileBytes(folder.File(L"damaged.kvd"), c.bytes));
        }
        // Taken before the document is made, so the difference after the load is what the document
        // holds, with nothing from outside it.
        const int liveBefore = CKavObject::GetLiveCount();
        CKavBaseDocument document;
        BuildSampleDocument(document);
        // A removed section held only by the undo history must be freed too.
        CKavCommander& commander = document.GetCommander();
        CQVRefPtr<CKavSection> removed =
            commander.AddSubsection(document.GetRoot(), L"Removed", nullptr, true, false, true, true, nullptr);
        commander.RemoveSection(removed);
        // Gives up the test's own reference; otherwise the removed section would live on and the
        // node counts below could not match.
        removed.Release();
        // Makes sure there is a history to clear. Without this the later check that nothing can be
        // undone would prove nothing.
        ASSERT_TRUE(document.GetUndoHistory().CanUndo());

        LoadOutcome outcome = LoadDocumentFile(folder.File(L"damaged.kvd"), document, folder.Path() + L"\\");
        EXPECT_FALSE(outcome.ok);
        // Partly is expected only where the case names a readable part; text that is no document
        // and a missing file must report nothing read.
        EXPECT_EQ(outcome.partly, !c.readPart.empty());
        // Has to be counted here, before the expected document adds nodes of its own.
        const int documentNodes = CKavObject::GetLiveCount() - liveBefore;

        // What the document should hold now: a new one, or one that read the
        // part of the file that could be read (made with the same templates
        // installed).
        const int liveBeforeExpected = CKavObject::GetLiveCount();
        CKavBaseDocument expected;
        // Without a readable part the expected document stays as it was made, which is the new
        // document a load that reads nothing must leave.
        if (!c.readPart.empty()) {
            ASSERT_TRUE(WriteFileBytes(folder.File(L"readable.kvd"), c.readPart));
            ASSERT_TRUE(LoadDocumentFile(folder.File(L"readable.kvd"), expected, folder.Path() + L"\\").ok);
        }
        // Counted from just before the expected document was made, in the same way as for the
        // loaded one, so the two numbers can be compared.
        const int expectedNodes = CKavObject::GetLiveCount() - liveBeforeExpected;
        EXPECT_EQ(DumpDocument(document), DumpDocument(expected));
        EXPECT_EQ(DumpProperties(document.GetProperties()), DumpProperties(expected.GetProperties()));
        // Undo steps of the old content would refer to sections that are no longer in the tree, so
        // the history has to be empty along with it.
        EXPECT_FALSE(document.GetUndoHistory().CanUndo());
        EXPECT_EQ(document.GetUndoHistory().GetGroupCount(), 0);
        // The old tree is gone now, not when the document goes: the document
        // holds as many nodes as the expected one.
        EXPECT_EQ(documentNodes, expectedNodes);

        // The document is usable: edits land in its new tree.
        const size_t children = document.GetRoot()->GetChildren().size();
        // The commander was fetched before the load, so this also checks that it works on the new
        // tree and not on the one it replaced.
        CQVRefPtr<CKavSection> added =
            commander.AddSubsection(document.GetRoot(), L"After", nullptr, true, false, true, true, nullptr);
        ASSERT_NE(added.Get(), nullptr);
        EXPECT_EQ(document.GetRoot()->GetChildren().size(), children + 1);
        // The history was empty after the load, so the step found here comes from this edit.
        EXPECT_TRUE(document.GetUndoHistory().CanUndo());
    }
}

// A template reference is taken only if its name is a plain file name ending in .kvl, whatever the
// case of its letters. Folders, drive letters, other endings, a bare ending and an empty name are
// refused with a warning, and the document still loads.
TEST(DamagedDocFile, TemplateReferencesNameBareTemplateFiles)
{
    const struct {
        const char* fileName;
        // Whether the template is installed and used by the section.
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
        // Written out by hand because Leaf always sets the template ID to -1; the ID 1 here is
        // what ties the section to the reference below.
        std::string tree = "<Leaf ID='1' IDParentLeaf='0'>R<CurLeafTemplate ID='1'/></Leaf>";
        // One rectangle of type 2 stands for the template's content; its Top of 0.25 is looked up
        // again in the installed copy.
        std::string reference = std::string("<LeafTemplate ID='1' FileName='") + c.fileName +
                                "' Title='T'><LeafRectArray Type='2'><LeafRectArrayItem Left='0.5' Top='0.25' "
                                "Right='1' Bottom='0.75'/></LeafRectArray></LeafTemplate>";
        WriteFileBytes(folder.File(L"refs.kvd"), Document(tree, reference));
        CKavBaseDocument document;
        CKavTemplateManager& manager = CKavTemplateManager::Instance();
        int paneRefreshes = 0;
        // The callback refers to a local counter and the manager outlives this pass of the loop,
        // so it is taken off again right after the load.
        manager.SetPanesRefresher([&paneRefreshes] { ++paneRefreshes; });
        LoadOutcome outcome = LoadDocumentFile(folder.File(L"refs.kvd"), document, folder.Path() + L"\\");
        manager.SetPanesRefresher(nullptr);
        // Holds for the refused names too: a bad reference costs the template, not the document.
        EXPECT_TRUE(outcome.ok) << outcome.errors;
        // The open documents' template lists change only when one was installed.
        EXPECT_EQ(paneRefreshes, c.taken ? 1 : 0);
        if (c.taken) {
            EXPECT_EQ(outcome.warnings, L"");
            EXPECT_TRUE(document.GetRoot()->GetUseOwnTemplate());
            // The file says "Pages.KVL"; the name is kept in small letters, and the lookup below
            // uses that form.
            EXPECT_EQ(document.GetRoot()->GetTemplateName(), L"pages.kvl");
            // Not installed and not in the template folder: installed there from the document's copy.
            CKavPageTemplate* installed = manager.FindPageTemplate(L"pages.kvl");
            ASSERT_NE(installed, nullptr);
            EXPECT_EQ(installed->GetTitle(), L"T");
            // The pointer is checked before the next line reads the first rectangle through it.
            ASSERT_NE(installed->GetRects(2), nullptr);
            EXPECT_EQ(installed->GetRects(2)->at(0).top, 0.25);
            // The template has to be on disk as well as in the manager, under the name in small
            // letters.
            EXPECT_FALSE(ReadFileBytes(folder.File(L"pages.kvl")).empty());
        } else {
            EXPECT_NE(outcome.warnings.find(L"is not a template file name and is ignored."), std::wstring::npos)
                << outcome.warnings;
            // The section did ask for template 1, so this shows that it falls back to having none
            // of its own.
            EXPECT_FALSE(document.GetRoot()->GetUseOwnTemplate());
            EXPECT_EQ(manager.GetPageTemplateCount(), 0);
        }
    }
}

// Tests depth in two forms: a file whose elements lie side by side but describe a chain of 3000
// sections, and one whose elements are really nested. The first must load and be written back; the
// second may fail, but then with a message.
TEST(DamagedDocFile, DeepTreesLoadWithoutRecursion)
{
    TemplateManagerScope templates;
    TempFolder folder;
    LiveObjectCheck live;
    // A chain of sections, each the only child of the one before: flat in the file.
    constexpr int kDepth = 3000;
    // The root is written apart from the loop because its parent is 0; from section 2 on, the
    // parent of section i is i - 1.
    std::string tree = Leaf("ID='1' IDParentLeaf='0'", "S1");
    for (int i = 2; i <= kDepth; ++i)
        tree += Leaf("ID='" + std::to_string(i) + "' IDParentLeaf='" + std::to_string(i - 1) + "'",
                     "S" + std::to_string(i));
    WriteFileBytes(folder.File(L"deep.kvd"), Document(tree));
    {
        CKavBaseDocument document;
        LoadOutcome outcome = LoadDocumentFile(folder.File(L"deep.kvd"), document, folder.Path() + L"\\");
        ASSERT_TRUE(outcome.ok) << outcome.errors;
        // Starts at 1 for the root, so a whole chain takes 2999 steps down to reach 3000. The walk
        // is a loop, as a recursive one would put the test itself at the mercy of the stack.
        int depth = 1;
        const CKavSection* section = document.GetRoot().Get();
        while (!section->GetChildren().empty()) {
            // Stops at the first section with more than one child, since the depth counted from
            // there would describe just one branch.
            ASSERT_EQ(section->GetChildren().size(), 1u);
            section = section->GetChildren()[0].Get();
            ++depth;
        }
        EXPECT_EQ(depth, kDepth);
        EXPECT_EQ(section->GetTitle(), L"S3000");
        // And written back, still flat.
        std::string written = SaveDocumentBytes(document, folder.File(L"deep2.kvd"));
        // The writer puts "Leafs" only around two or more children, and here no section has more
        // than one.
        EXPECT_EQ(written.find("<Leafs>"), std::string::npos);
        // The writer numbers the sections afresh in depth-first order. In a chain that is the
        // order from the top down, so the last section gets 3000 again and its parent 2999.
        EXPECT_NE(written.find("<Leaf ID='3000' IDParentLeaf='2999'>"), std::string::npos);
    }

    // Nesting in the file itself meets the parser's depth limit or loads; it never crashes.
    std::string nested = Leaf("ID='1' IDParentLeaf='0'", "R");
    std::string open, close;
    // Each pass opens one more "Leafs" that stays open until the end, so section 2 lies one level
    // deep and section 2000 lies 1999 levels deep. The end tags are gathered apart and put after
    // all the sections.
    for (int i = 2; i <= 2000; ++i) {
        open += "<Leafs>" + Leaf("ID='" + std::to_string(i) + "' IDParentLeaf='" + std::to_string(i - 1) + "'", "N");
        close += "</Leafs>";
    }
    WriteFileBytes(folder.File(L"nested.kvd"), Document(nested + open + close));
    CKavBaseDocument document;
    LoadOutcome outcome = LoadDocumentFile(folder.File(L"nested.kvd"), document, folder.Path() + L"\\");
    // Both outcomes are accepted, since how deep the parser goes is its own affair; only a failure
    // without a message is an error.
    if (!outcome.ok) {
        EXPECT_NE(outcome.errors, L"");
    }
}

} // namespace

namespace {

// Puts damaged property elements in front of a sound tree. The load has to succeed, and the dump
// must show either the default or as much of the number as could be read.
TEST(DamagedDocFile, DamagedPropertiesKeepDefaultsOrReadAsNumbers)
{
    // In the first case the width 'wide' reads as 0 while the height, not given, keeps its default
    // 2970. The width '1,5' ends at the comma and reads as 1. A font without an index is dropped,
    // so index 0 belongs to 'Kept'. The watermark type 'x' reads as 0 and keeps its text; type 7
    // stays 7 and has none. A logo ID without a matching picture becomes 0.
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
        // Built by hand because these elements stand before the tree, while Document can add text
        // only after it.
        WriteFileBytes(folder.File(L"props.kvd"), "<?xml version='1.0' encoding='utf-8' ?>\n<QuilletDocument>" + c.body +
                                                  "<Tree>" + Leaf("ID='1' IDParentLeaf='0'", "R") +
                                                  "</Tree></QuilletDocument>\n");
        CKavBaseDocument document;
        LoadOutcome outcome = LoadDocumentFile(folder.File(L"props.kvd"), document, folder.Path() + L"\\");
        EXPECT_TRUE(outcome.ok) << outcome.errors;
        std::wstring dump = DumpProperties(document.GetProperties());
        // Searched for as a part of the dump, so a case can name just the fields it is about.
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
        // Cut off inside an element: no more data, not more than a document.
        {"a document cut off", "<?xml version='1.0'?>\n<QuilletDocument><Tree>\n<Leaf ID='1' IDParentLeaf='0'>R",
         L"Error [Line 3]: Premature end of data in tag Leaf line 3", L"Extra content"},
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

namespace {

// Base64 of count bytes, wrapped every width characters with lineEnd.
std::string WrappedBase64(int count, size_t width, const std::string& lineEnd)
{
    // The bytes run 11, 48, 85 and so on. As 37 is odd, all 256 values come up before one repeats,
    // so the base64 is not one letter over and over.
    std::string bytes(static_cast<size_t>(count), '\0');
    for (int i = 0; i < count; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<char>(i * 37 + 11);
    // Sized with one character to spare, then cut to the length Encode reports.
    std::string text(static_cast<size_t>(CBase64::EncodedLength(count)) + 1, '\0');
    text.resize(static_cast<size_t>(
        CBase64::Encode(reinterpret_cast<const unsigned char*>(bytes.data()), count, text.data())));
    std::string wrapped;
    // Ends every piece with lineEnd, the last one too. Sixty bytes make 80 characters, so a width
    // of 16 gives five lines; 3000 bytes at a width of 4 give a thousand.
    for (size_t at = 0; at < text.size(); at += width)
        wrapped += text.substr(at, width) + lineEnd;
    return wrapped;
}

// A document of one section and a picture table of the given entries.
std::string WithPictureTable(const std::string& entries)
{
    return "<?xml version='1.0' encoding='utf-8' ?>\n<QuilletDocument Version='1.0'><Tree>" +
           Leaf("ID='1' IDParentLeaf='0'", "R", "<ImageList><ImageListItem ID='1' Desc='p'/></ImageList>") +
           "</Tree>\n<Images SavePicType='0' Count='2'>\n" + entries;
}

// The line the text before marker ends on, as a parser counts lines.
int LineOf(const std::string& text, const std::string& marker)
{
    const size_t at = text.find(marker);
    // Counts line feeds only, so a carriage return with its line feed is one line end. Without the
    // marker the result is -1, which no message can contain as a line.
    return at == std::string::npos ? -1 : 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
}

} // namespace

// A picture's base64 wrapped over lines, as other writers store it, and a
// fault after it: the reader passes the picture's text over, yet tells the
// fault on the file's own line.
TEST(DamagedDocFile, FaultsAfterWrappedPicturesAreToldOnTheirLine)
{
    const std::string entry = "<Image ID='1' FileFormat='jpg'>\n";
    // The cases differ in line ends, line length and number of pictures, since a reader that loses
    // count while passing over picture text would be off by a different amount in each.
    const struct {
        const char* name;
        std::string entries;
    } cases[] = {
        {"line feeds", entry + WrappedBase64(60, 16, "\n") + "</Image>\n"},
        {"carriage returns and line feeds", entry + WrappedBase64(60, 16, "\r\n") + "</Image>\r\n"},
        {"two pictures", entry + WrappedBase64(60, 16, "\n") + "</Image>\n<Image ID='2' FileFormat='jpg'>\n" +
                             WrappedBase64(90, 8, "\r\n") + "</Image>\n"},
        {"many lines", entry + WrappedBase64(3000, 4, "\n") + "</Image>\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemplateManagerScope templates;
        TempFolder folder;
        LiveObjectCheck live;
        const std::string text = WithPictureTable(c.entries) + "\n</Imagez>\n</Images></QuilletDocument>\n";
        ASSERT_TRUE(WriteFileBytes(folder.File(L"wrapped.kvd"), text));
        CKavBaseDocument document;
        LoadOutcome outcome = LoadDocumentFile(folder.File(L"wrapped.kvd"), document, folder.Path() + L"\\");
        EXPECT_FALSE(outcome.ok);
        // The tree comes before the picture table in the file, so the section has been read by the
        // time the fault is met.
        EXPECT_TRUE(outcome.partly);
        // Both line numbers are worked out from the text itself: where the wrong end tag stands
        // and where the open "Images" began.
        const std::wstring said = L"Error [Line " + std::to_wstring(LineOf(text, "</Imagez>")) +
                                  L"]: Opening and ending tag mismatch: Images line " +
                                  std::to_wstring(LineOf(text, "<Images")) + L" and Imagez";
        EXPECT_NE(outcome.errors.find(said), std::wstring::npos) << outcome.errors;
    }
}

// Damage inside a picture's text is the parser's to find, as anywhere else
// in the file: the load fails, on the line of the damage, with the
// parser's own reason, and the archive's where the parse stopped before the
// file's end.
TEST(DamagedDocFile, DamageInsideAPictureEntryIsToldWithItsReason)
{
    const std::string head = "<Image ID='1' FileFormat='jpg'>\n";
    const std::string picture = WrappedBase64(60, 16, "\n");
    const std::string tail = "</Image>\n</Images></QuilletDocument>\n";
    const struct {
        const char* name;
        std::string entries;
        const char* marker;      // where the parser finds the damage; null: at the end
        const wchar_t* reason;   // what it says of it
    } cases[] = {
        {"undefined entity", head + picture.substr(0, 20) + "&bogus;" + picture.substr(20) + tail, "&bogus;",
         L"Entity 'bogus' not defined"},
        {"control character", head + picture.substr(0, 20) + "\x01" + picture.substr(20) + tail, "\x01",
         L"PCDATA invalid Char value 1"},
        {"cut inside the text", head + picture.substr(0, 30), nullptr, L"Premature end of data in tag Image line 4"},
        {"damaged attribute inside the entry", head + picture.substr(0, 20) + "<b c=1/>" + picture.substr(20) + tail,
         "<b c=1/>", L"AttValue: \" or ' expected"},
        {"damaged end tag", head + picture + "</Image x>\n</Images></QuilletDocument>\n", "</Image x>",
         L"expected '>'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemplateManagerScope templates;
        TempFolder folder;
        LiveObjectCheck live;
        const std::string text = WithPictureTable(c.entries);
        ASSERT_TRUE(WriteFileBytes(folder.File(L"damaged.kvd"), text));
        CKavBaseDocument document;
        LoadOutcome outcome = LoadDocumentFile(folder.File(L"damaged.kvd"), document, folder.Path() + L"\\");
        EXPECT_FALSE(outcome.ok);
        // The tree before the table was read.
        EXPECT_TRUE(outcome.partly);
        // Where the text is merely cut off, the parser notices at the very end, so the line is
        // that of the last character.
        const int line = c.marker ? LineOf(text, c.marker) : 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
        EXPECT_NE(outcome.errors.find(L"Error [Line " + std::to_wstring(line) + L"]: " + c.reason), std::wstring::npos)
            << outcome.errors;
        // Compares two truths, so it checks both ways: the archive's message must be there when
        // the parse stopped before the end, and must be missing when the file simply ran out. The
        // spelling is that of the message itself.
        EXPECT_EQ(outcome.errors.find(L"Parsing error occures.") != std::wstring::npos, c.marker != nullptr)
            << outcome.errors;
    }
}

// One entity of a hundred characters referred to a hundred times: a few
// hundred bytes that would load as ten thousand (the same with megabytes
// took minutes and gigabytes). Entities that stay within a few times the
// document's size still load.
TEST(DamagedDocFile, EntitiesThatSwellTheDocumentAreRefused)
{
    const std::string hundred(100, 'x');
    // Declares the entities inside the document, in front of the root element, and lets a case use
    // them in the note or in attributes of the root.
    auto withEntities = [](const std::string& declarations, const std::string& rootAttributes, const std::string& note) {
        return "<?xml version='1.0' encoding='utf-8' ?>\n<!DOCTYPE QuilletDocument [\n" + declarations +
               "]>\n<QuilletDocument Version='1.0'" + rootAttributes + "><Tree>" +
               Leaf("ID='1' IDParentLeaf='0'", "R", "<TextNote>\n" + note + "</TextNote>") +
               "</Tree></QuilletDocument>\n";
    };
    // The references take 400 characters in the file and stand for 10,000 once expanded.
    std::string hundredReferences;
    for (int i = 0; i < 100; ++i)
        hundredReferences += "&e;";
    // In the nested case the growth is hidden in the declarations: a is 20 characters, b is 8
    // times that or 160, e is 1280, and eight references to e make 10,240. The last case repeats a
    // name of nine characters three times and has to load.
    const struct {
        const char* name;
        std::string bytes;
        bool loads;
        const wchar_t* note;  // when it loads
    } cases[] = {
        {"one entity, many references", withEntities("<!ENTITY e \"" + hundred + "\">\n", "", hundredReferences),
         false, nullptr},
        {"in an attribute", withEntities("<!ENTITY e \"" + hundred + "\">\n", " Title='" + hundredReferences + "'", "n"),
         false, nullptr},
        {"nested", withEntities("<!ENTITY a \"" + std::string(20, 'y') + "\">\n<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">\n"
                                "<!ENTITY e \"&b;&b;&b;&b;&b;&b;&b;&b;\">\n", "", "&e;&e;&e;&e;&e;&e;&e;&e;"),
         false, nullptr},
        {"a name used a few times", withEntities("<!ENTITY e \"Tessaform\">\n", "", "&e; and &e;, &e;"), true,
         L"Tessaform and Tessaform, Tessaform"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemplateManagerScope templates;
        TempFolder folder;
        LiveObjectCheck live;
        ASSERT_TRUE(WriteFileBytes(folder.File(L"entities.kvd"), c.bytes));
        CKavBaseDocument document;
        LoadOutcome outcome = LoadDocumentFile(folder.File(L"entities.kvd"), document, folder.Path() + L"\\");
        EXPECT_EQ(outcome.ok, c.loads) << outcome.errors;
        // Read after a failed load too; a document has a root with a note even when nothing was
        // read.
        const std::wstring note(document.GetRoot()->GetNote()->GetText().View());
        if (c.loads) {
            EXPECT_EQ(note, c.note);
            continue;
        }
        EXPECT_NE(outcome.errors.find(L"expands the document to more than four times its size"), std::wstring::npos)
            << outcome.errors;
        // What was expanded before the load gave up may stay in the document, but has to keep
        // within the limit. The file of the first case is under 800 bytes, so the limit is below
        // 3200 characters, well short of the 10,000 of a full expansion. The title is held to the
        // same limit for the case with the attribute.
        EXPECT_LE(note.size(), 4 * c.bytes.size());
        EXPECT_LE(document.GetProperties().GetTitle().size(), 4 * c.bytes.size());
    }
}
