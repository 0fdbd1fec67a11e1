// The report document keeps its frame's panes in step with the commander:
// a real sections tree in a hidden window, which hands its selection to
// the document as the frame does, and the pictures pane, note window and
// templates pane as recorded calls. Each edit is followed by the tree's
// texts, expanded states and selection, the current section and the calls.

#include "DocFileFixtures.h"
#include "DocumentTreeHost.h"
#include "ModelFixtures.h"
#include "ReportDocTestResource.h"

#include "classlib/DocTemplate.h"
#include "classlib/WinApp.h"
#include "document/model/Picture.h"
#include "document/model/Section.h"
#include "document/model/TextNote.h"
#include "document/model/UndoHistory.h"
#include "document/prefs/KavPrefs.h"
#include "reportdoc/KavDocument.h"
#include "reportdoc/KavItemUserData.h"
#include "framework/controls/TreeControl.h"
#include "report/PageBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <memory>
#include <string>
#include <vector>

namespace {

// An empty list gives an empty string, so a call recorded for no pictures reads "select " with
// nothing after it; {2, 3, 4} gives "2,3,4".
std::wstring Join(const std::vector<int32_t>& positions)
{
    std::wstring text;
    for (int32_t p : positions)
        text += (text.empty() ? L"" : L",") + std::to_wstring(p);
    return text;
}

// A null section reads "none", so a pane call or a current section without a section can still be
// recorded and compared as text.
std::wstring TitleOf(const CQVRefPtr<CKavSection>& section)
{
    return section ? section->GetTitle() : L"none";
}

// The frame's panes: the real tree, the others as calls in order. Ending
// the panes' edits is kept apart, since every change does it.
class PanesFrame : public IKavDocFrame {
public:
    // A frame may be built with a null tree, as the second document's is, as long as no label edit
    // is ended on it: EndSectionLabelEdit goes through the pointer without a test.
    explicit PanesFrame(CQVTreeControl* sectionsTree) : tree(sectionsTree) {}

    int GetFocusIndex() override { return 1; }
    void EndSectionLabelEdit(bool cancel) override
    {
        // The only pane call besides GetSectionsTree that touches the real tree: an open label
        // editor really closes before the call is noted.
        tree->EndEditLabel(cancel);
        edits.push_back(cancel ? L"label cancel" : L"label commit");
    }
    void EndPictureTitleEdit(bool cancel) override { edits.push_back(cancel ? L"title cancel" : L"title commit"); }
    void EndNoteEdit() override { edits.push_back(L"note edit"); }
    void ShowSectionPictures(CQVRefPtr<CKavSection> section) override { calls.push_back(L"pictures " + TitleOf(section)); }
    void UpdateCaptionFont() override {}
    void RefreshTemplatesPane() override { calls.push_back(L"templates list"); }
    CQVTreeControl* GetSectionsTree() override { return tree; }
    void FocusSectionsTree() override { calls.push_back(L"focus tree"); }
    void SelectPicture(int32_t position, bool rename) override
    {
        calls.push_back(L"picture " + std::to_wstring(position) + (rename ? L" rename" : L""));
    }
    void SelectPictures(const Positions& positions) override { calls.push_back(L"select " + Join(positions)); }
    void LoadPictureThumbnails(const Positions* positions, int count) override
    {
        // Positions, when given, are listed and the count is ignored. Without them the text is the
        // count with a plus sign, so three appended pictures read "thumbnails +3" and cannot be
        // mistaken for position 3.
        calls.push_back(L"thumbnails " + (positions ? Join(*positions) : L"+" + std::to_wstring(count)));
    }
    void RefreshPictureThumbnails(const Positions& positions) override { calls.push_back(L"redraw " + Join(positions)); }
    void RefreshDefaultGrayscalePictures() override { calls.push_back(L"redraw default grayscale"); }
    void ShowSectionTemplate(CQVRefPtr<CKavSection> section) override { calls.push_back(L"template " + TitleOf(section)); }
    void FocusTemplatesPane() override { calls.push_back(L"focus templates"); }
    void ShowNoteSection(CQVRefPtr<CKavSection> section) override { calls.push_back(L"note " + TitleOf(section)); }
    void SelectNoteRange(int32_t start, int32_t end) override
    {
        calls.push_back(L"note range " + std::to_wstring(start) + L"-" + std::to_wstring(end));
    }
    void RefreshNoteText() override { calls.push_back(L"note refresh"); }

    CQVTreeControl* tree;  // not owned
    // Calls and edits are separate lists, so their order relative to each other is not recorded;
    // only the order within each list can be checked.
    std::vector<std::wstring> calls;
    std::vector<std::wstring> edits;
};

// The panes once a tree selection made a section current.
std::vector<std::wstring> Shown(const std::wstring& title)
{
    // The order counts, since the tests compare it element by element, usually with the last four
    // recorded calls because an edit may cause others before them.
    return {L"pictures " + title, L"template " + title, L"note " + title, L"focus tree"};
}

// The wiring all tests share. The document drives tree_ and frame_; a selection made in tree_
// comes back to the document through host_, which makes the section current and fills the panes.
// Tests therefore select through the tree, edit through the commander or the document, and read
// the outcome from the tree's text and the frame's lists.
class DocumentPanes : public ::testing::Test {
protected:
    void SetUp() override
    {
        app_.AddDocTemplate(template_);
        // The host has no WS_VISIBLE, so nothing appears on screen although the tree below is
        // created visible.
        ASSERT_TRUE(host_.CreateEx(0, AfxRegisterWndClass(0), L"sections", WS_POPUP, 0, 0, 300, 400, nullptr, nullptr));
        // TVS_EDITLABELS is there for the test that opens the label editor on an item.
        ASSERT_TRUE(tree_.Create(0, WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_EDITLABELS
                                        | TVS_SHOWSELALWAYS,
                                 RECT{0, 0, 300, 400}, &host_, 100));
        // The host needs the tree here and the document in NewDocument before the file is loaded,
        // because loading selects the root and that selection has to travel back through the host.
        host_.tree = &tree_;
        // Report { A { A1, A2 { A2a } }, B, C { C1 } }, saved as a fixture file.
        CKavBaseDocument source;
        // AddChild returns the new section, so nested calls build a branch: the inner call below
        // makes A2 under A and the outer one puts A2a under A2.
        CQVRefPtr<CKavSection> a = AddChild(source.GetRoot(), L"A");
        AddChild(a, L"A1");
        AddChild(AddChild(a, L"A2"), L"A2a");
        AddChild(source.GetRoot(), L"B");
        AddChild(AddChild(source.GetRoot(), L"C"), L"C1");
        source.GetRoot()->SetTitle(L"Report");
        fixture_ = folder_.File(L"outline.kvd");
        ASSERT_FALSE(SaveDocumentBytes(source, fixture_).empty());
        // The document gets its frame before the load, so that loading fills the tree and the
        // panes' calls are recorded. They are not cleared afterwards; the loading test reads them.
        doc_ = NewDocument(frame_);
        ASSERT_TRUE(doc_->LoadFile(fixture_.c_str(), FALSE));
    }
    void TearDown() override
    {
        // doc_ is null when SetUp stopped early. Frame and host are unlinked before the tree is
        // emptied, so that notifications from the vanishing items have no document to act on.
        if (doc_)
            doc_->SetDocFrame(nullptr);
        host_.document = nullptr;
        // Each item holds a reference to its section, so the items go while the document still
        // exists instead of keeping sections alive until tree_ is destroyed.
        tree_.DeleteAllItems();
    }

    // A document of the application's template, linked to frame.
    std::unique_ptr<CKavDocument> NewDocument(PanesFrame& frame)
    {
        // The cast holds because template_ was built with CKavDocument's runtime class.
        auto* pDoc = static_cast<CKavDocument*>(template_->CreateNewDocument());
        // The returned unique_ptr owns the document, so closing it must not delete it as well.
        pDoc->m_bAutoDelete = FALSE;
        pDoc->SetDocFrame(&frame);
        // The host serves one document at a time and now points to the newest. A test that makes a
        // second one has to set this back before it uses the tree for doc_.
        host_.document = pDoc;
        return std::unique_ptr<CKavDocument>(pDoc);
    }

    // Walks the sections with a stack, the last child first, until a title matches. Titles should
    // be unique: of two equal ones among siblings the later is found. A missing title fails the
    // test without stopping it and gives null, which callers that dereference the result do not
    // check.
    CQVRefPtr<CKavSection> Find(const std::wstring& title) const
    {
        std::vector<CQVRefPtr<CKavSection>> pending{doc_->GetRoot()};
        while (!pending.empty()) {
            CQVRefPtr<CKavSection> next = pending.back();
            pending.pop_back();
            if (next->GetTitle() == title)
                return next;
            for (const auto& child : next->GetChildren())
                pending.push_back(child);
        }
        ADD_FAILURE() << "no section titled " << std::string(title.begin(), title.end());
        return nullptr;
    }
    // Each item as its text, then + or - for an open or closed item with
    // children, * when selected, its children in brackets.
    std::wstring TreeState(HTREEITEM item = nullptr)
    {
        // Null stands for the root. The recursion passes real children, so the default applies to
        // the outermost call alone.
        if (!item)
            item = tree_.GetRootItem();
        if (!item)
            return L"(empty)";
        std::wstring text = tree_.GetItemText(item).GetString();
        HTREEITEM child = tree_.GetNextChildItem(item, nullptr);
        // A leaf gets no sign, so its expanded flag cannot be read here; ExpandedFlags shows it. A
        // closed item's children are still listed, which lets a test check the state they keep
        // while hidden.
        if (child)
            text += tree_.IsExpanded(item) ? L"+" : L"-";
        if (tree_.IsItemSelected(item))
            text += L"*";
        if (child) {
            text += L" [";
            // Passing the previous child fetches the next one; null, used above, fetches the
            // first.
            for (bool first = true; child; child = tree_.GetNextChildItem(item, child), first = false)
                text += (first ? L"" : L" ") + TreeState(child);
            text += L"]";
        }
        return text;
    }
    // The sections whose expanded flag is set, in tree order.
    std::wstring ExpandedFlags(const CQVRefPtr<CKavSection>& section = nullptr)
    {
        const CQVRefPtr<CKavSection> from = section ? section : doc_->GetRoot();
        std::wstring text = from->IsExpanded() ? from->GetTitle() + L" " : L"";
        for (const auto& child : from->GetChildren())
            text += ExpandedFlags(child);
        return text;
    }
    // The tree state without the selection.
    std::wstring Outline()
    {
        std::wstring text = TreeState();
        // Drops every asterisk, so titles in these tests must not contain one. Used after an undo
        // or redo, where the selection is checked against the current section instead.
        text.erase(std::remove(text.begin(), text.end(), L'*'), text.end());
        return text;
    }
    // The pane calls without the redraw that ends every commander operation.
    std::vector<std::wstring> PaneCalls() const
    {
        std::vector<std::wstring> calls = frame_.calls;
        // Drops the redraws wherever they occur and keeps the order of the rest. A test about the
        // redraw itself reads frame_.calls.
        calls.erase(std::remove(calls.begin(), calls.end(), L"note refresh"), calls.end());
        return calls;
    }
    std::wstring Current() const { return TitleOf(doc_->GetCurrentSection()); }
    // Sets the listed sections' flags clear, the others set, and rebuilds the tree.
    void CollapseOnly(const std::vector<std::wstring>& titles)
    {
        std::vector<CQVRefPtr<CKavSection>> pending{doc_->GetRoot()};
        while (!pending.empty()) {
            CQVRefPtr<CKavSection> next = pending.back();
            pending.pop_back();
            next->SetExpanded(std::find(titles.begin(), titles.end(), next->GetTitle()) == titles.end());
            for (const auto& child : next->GetChildren())
                pending.push_back(child);
        }
        doc_->OnSectionTreeReset(doc_->GetRoot());
    }
    // Goes through the tree, as a user would, so that Current() proves the host passed the
    // selection on. The lists are then cleared and what follows is due to the test's own edit. A
    // failed assertion leaves only this helper; the test goes on.
    void Select(const std::wstring& title)
    {
        tree_.SelectItem(doc_->FindSectionItem(Find(title).Get()));
        ASSERT_EQ(title, Current());
        ClearCalls();
    }
    void ClearCalls()
    {
        frame_.calls.clear();
        frame_.edits.clear();
        host_.expansions.clear();
    }
    KavUndoHistory& History() { return doc_->GetUndoHistory(); }
    CKavCommander& Commander() { return doc_->GetCommander(); }

    // Declared first and so destroyed last, after the document, the tree and the other members
    // have let go of their objects.
    LiveObjectCheck leaks_;
    CWinApp app_;
    TemplateManagerScope templates_;
    TempFolder folder_;
    CMultiDocTemplate* template_ =
        new CMultiDocTemplate(IDR_TEST_REPORT_DOC, RUNTIME_CLASS(CKavDocument), nullptr, nullptr);  // the app's
    CTreeHost host_;
    // After host_, so the control is destroyed before its parent window.
    CQVTreeControl tree_;
    PanesFrame frame_{&tree_};
    std::wstring fixture_;
    // Declared last, so the document goes first, while the frame and tree it was linked to still
    // exist.
    std::unique_ptr<CKavDocument> doc_;
};

// The fixture as it stands after a load: every item with children open and the root selected.
const wchar_t kWholeTree[] = L"Report+* [A+ [A1 A2+ [A2a]] B C+ [C1]]";

TEST_F(DocumentPanes, LoadingRebuildsTheWholeTreeInSectionOrderAndSelectsTheRoot)
{
    EXPECT_EQ(kWholeTree, TreeState());
    EXPECT_EQ(L"Report", Current());
    // Loading may cause earlier calls as well, so only the last four are compared; without four
    // the iterator below would start before the list.
    ASSERT_GE(frame_.calls.size(), 4u);
    EXPECT_EQ(Shown(L"Report"), std::vector<std::wstring>(frame_.calls.end() - 4, frame_.calls.end()))
        << "the root's panes come last";

    // A second load replaces every item instead of adding to them.
    ClearCalls();
    // The selection is moved off the root first, so that finding the root selected afterwards is
    // the load's doing and not left over.
    Select(L"C1");
    ASSERT_TRUE(doc_->LoadFile(fixture_.c_str(), FALSE));
    EXPECT_EQ(kWholeTree, TreeState());
    EXPECT_EQ(L"Report", Current());

    // A larger document: the items are its sections in order.
    CKavBaseDocument sample;
    BuildSampleDocument(sample);
    const std::wstring samplePath = folder_.File(L"sample.kvd");
    ASSERT_FALSE(SaveDocumentBytes(sample, samplePath).empty());
    ASSERT_TRUE(doc_->LoadFile(samplePath.c_str(), FALSE));
    std::vector<std::wstring> sections, items;
    std::vector<CQVRefPtr<CKavSection>> pending{doc_->GetRoot()};
    while (!pending.empty()) {
        CQVRefPtr<CKavSection> next = pending.back();
        pending.pop_back();
        sections.push_back(next->GetTitle());
        // Each section's item is looked up by the section's pointer and its text stored at the
        // same index as the title, so a wrong or stale item shows as a mismatch between the two
        // lists.
        HTREEITEM item = doc_->FindSectionItem(next.Get());
        ASSERT_NE(nullptr, item) << "no item for a section";
        items.push_back(tree_.GetItemText(item).GetString());
        // Children are pushed in reverse because the stack gives back the last one first: for A,
        // B, C the pushes are C, B, A and A is visited next. The titles thus come out in document
        // order.
        for (auto child = next->GetChildren().rbegin(); child != next->GetChildren().rend(); ++child)
            pending.push_back(*child);
    }
    EXPECT_EQ(sections, items);
    // Keeps the comparison from passing on a sample that is nearly empty.
    EXPECT_GT(sections.size(), 5u);
    EXPECT_TRUE(tree_.IsItemSelected(tree_.GetRootItem()));
    EXPECT_EQ(doc_->GetRoot(), doc_->GetCurrentSection());
}

TEST_F(DocumentPanes, RemovingSelectsThePreviousSiblingOrTheParentAndUndoBringsTheItemBack)
{
    // A and C1 are first children, so their parents are selected; A2 and C have a sibling before
    // them, A1 and B, which takes the selection. In the last row C has no sign because it has lost
    // its only child.
    struct Case {
        const wchar_t* removed;
        const wchar_t* selected;
        const wchar_t* tree;
    } cases[] = {
        {L"A", L"Report", L"Report+* [B C+ [C1]]"},
        {L"A1", L"A", L"Report+ [A+* [A2+ [A2a]] B C+ [C1]]"},
        {L"A2", L"A1", L"Report+ [A+ [A1*] B C+ [C1]]"},
        {L"C", L"B", L"Report+ [A+ [A1 A2+ [A2a]] B*]"},
        {L"C1", L"C", L"Report+ [A+ [A1 A2+ [A2a]] B C*]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.removed));
        Select(c.removed);
        // The undo at the end of each pass restores the full outline, so every row starts from the
        // same tree.
        Commander().RemoveSection(Find(c.removed));
        EXPECT_EQ(c.tree, TreeState());
        EXPECT_EQ(c.selected, Current());
        const std::vector<std::wstring> calls = PaneCalls();
        ASSERT_GE(calls.size(), 4u);
        EXPECT_EQ(Shown(c.selected), std::vector<std::wstring>(calls.end() - 4, calls.end()))
            << "the panes show the selected section";

        Commander().Undo();
        // After C1 comes back, C shows as open again: its flag outlasted the time it had no
        // children. Which section the undo selects is left open; the check below only asks that
        // tree and document agree.
        EXPECT_EQ(L"Report+ [A+ [A1 A2+ [A2a]] B C+ [C1]]", Outline());
        EXPECT_TRUE(tree_.IsItemSelected(doc_->FindSectionItem(doc_->GetCurrentSection().Get())))
            << "the selected item is the current section's";
    }
}

TEST_F(DocumentPanes, InsertedSectionsTakeTheirPlaceInTheTree)
{
    // C starts closed so that the third row can show a selected new child opening its parent,
    // while the second row leaves the selection on N1.
    CollapseOnly({L"C"});
    struct Case {
        const char* name;
        // The rows build on each other. The lambdas look their sections up when they run, so each
        // finds the tree as the rows before it left it.
        std::function<void()> edit;
        const wchar_t* tree;
        const wchar_t* current;
    } cases[] = {
        {"after B, selected", [&] { Commander().AddSection(Find(L"B"), L"N1", nullptr, true, true, nullptr); },
         L"Report+ [A+ [A1 A2+ [A2a]] B N1* C- [C1]]", L"N1"},
        {"first below A, not selected",
         [&] { Commander().AddSubsection(Find(L"A"), L"N2", nullptr, true, false, false, true, nullptr); },
         L"Report+ [A+ [N2 A1 A2+ [A2a]] B N1* C- [C1]]", L"N1"},
        {"last in the closed C, selected",
         [&] { Commander().AddSubsection(Find(L"C"), L"N3", nullptr, true, true, true, true, nullptr); },
         L"Report+ [A+ [N2 A1 A2+ [A2a]] B N1 C+ [C1 N3*]]", L"N3"},
        {"undone", [&] { Commander().Undo(); }, L"Report+ [A+ [N2 A1 A2+ [A2a]] B N1 C+ [C1]]", nullptr},
        {"redone", [&] { Commander().Redo(); }, L"Report+ [A+ [N2 A1 A2+ [A2a]] B N1 C+ [C1 N3]]", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.edit();
        // Undo and redo name no expected section: the tree is compared without its selection, and
        // the selected item must belong to whatever section is current.
        if (c.current) {
            EXPECT_EQ(c.tree, TreeState());
            EXPECT_EQ(c.current, Current());
        } else {
            EXPECT_EQ(c.tree, Outline());
            EXPECT_TRUE(tree_.IsItemSelected(doc_->FindSectionItem(doc_->GetCurrentSection().Get())));
        }
    }

    // Children made in the model without notifications get their items in one go.
    CQVRefPtr<CKavSection> b = Find(L"B");
    // So far these sections exist only in the model; the tree knows nothing of them until the next
    // call, which adds B's whole branch, opens it and selects B.
    AddChild(AddChild(b, L"B1"), L"B1a");
    AddChild(b, L"B2");
    doc_->InsertSectionTreeItems(b, true);
    EXPECT_EQ(L"Report+ [A+ [N2 A1 A2+ [A2a]] B+* [B1+ [B1a] B2] N1 C+ [C1 N3]]", TreeState());
    EXPECT_EQ(L"B", Current());

    // The pictures pane reloads after its edits end.
    ClearCalls();
    doc_->RefreshSectionPictures();
    EXPECT_EQ(std::vector<std::wstring>{L"pictures B"}, frame_.calls);
    // The edits end in this order and are committed, not cancelled.
    EXPECT_EQ((std::vector<std::wstring>{L"label commit", L"title commit", L"note edit"}), frame_.edits);
}

TEST_F(DocumentPanes, MovingIntoACollapsedParentOpensItWithoutAnUndoStep)
{
    CollapseOnly({L"C"});
    EXPECT_EQ(L"Report+* [A+ [A1 A2+ [A2a]] B C- [C1]]", TreeState());
    Select(L"B");
    const int steps = History().GetGroupCount();
    // The move returns the new parent, C, and puts B before C1 as its first child.
    ASSERT_EQ(Find(L"C"), Commander().MoveSection(Find(L"B"), Find(L"C"), true));
    EXPECT_EQ(L"Report+ [A+ [A1 A2+ [A2a]] C+ [B* C1]]", TreeState());
    EXPECT_EQ(L"B", Current());
    EXPECT_TRUE(Find(L"C")->IsExpanded());
    // Opening C changes its flag outside the history. That is why the undo below takes B out again
    // but leaves C open.
    EXPECT_EQ(steps + 1, History().GetGroupCount()) << "only the move is a step";

    // Undo takes it back to its place, selected there; C stays open.
    Commander().Undo();
    EXPECT_EQ(L"Report+ [A+ [A1 A2+ [A2a]] B* C+ [C1]]", TreeState());
    EXPECT_EQ(L"B", Current());
    Commander().Redo();
    EXPECT_EQ(L"Report+ [A+ [A1 A2+ [A2a]] C+ [B* C1]]", TreeState());

    // The commander's moves as a table: the tree follows each.
    struct Case {
        const wchar_t* moved;
        // A pointer to member lets one loop run different moves; each is applied to the tree the
        // row before it left.
        CQVRefPtr<CKavSection> (CKavCommander::*move)(CQVRefPtr<CKavSection>);
        const wchar_t* tree;
    } cases[] = {
        {L"A2", &CKavCommander::MoveSectionUp, L"Report+ [A+ [A2+* [A2a] A1] C+ [B C1]]"},
        {L"A2", &CKavCommander::MoveSectionLeft, L"Report+ [A+ [A1] A2+* [A2a] C+ [B C1]]"},
        {L"C1", &CKavCommander::MoveSectionUp, L"Report+ [A+ [A1] A2+ [A2a] C+ [C1* B]]"},
        {L"B", &CKavCommander::MoveSectionLeft, L"Report+ [A+ [A1] A2+ [A2a] C+ [C1] B*]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.moved));
        // Null means no move was made. The loop stops there, since later rows count on this one.
        ASSERT_NE(nullptr, (Commander().*c.move)(Find(c.moved)));
        EXPECT_EQ(c.tree, TreeState());
        EXPECT_EQ(c.moved, Current());
    }
}

TEST_F(DocumentPanes, ExpandAllOpensEveryItemAndACollapseInTheTreeKeepsItsClearedFlag)
{
    CollapseOnly({L"Report", L"A", L"A2", L"C"});
    EXPECT_EQ(L"Report-* [A- [A1 A2- [A2a]] B C- [C1]]", TreeState());
    // The four leaves keep their flags set although the tree shows no sign for them, so ExpandAll
    // has only Report, A, A2 and C left to change.
    EXPECT_EQ(L"A1 A2a B C1 ", ExpandedFlags());
    const int steps = History().GetGroupCount();

    Commander().ExpandAll(doc_->GetRoot());
    EXPECT_EQ(L"Report+* [A+ [A1 A2+ [A2a]] B C+ [C1]]", TreeState());
    EXPECT_EQ(L"Report A A1 A2 A2a B C C1 ", ExpandedFlags());
    EXPECT_EQ(steps, History().GetGroupCount());

    // The user closes A in the tree (Left on the selected item): the frame
    // clears A's flag and the notification leaves the item as it is.
    Select(L"A");
    // Marks the collapse as the user's for the host. It is reset right after the key, so that
    // expansions made by the document later on are not taken for the user's.
    host_.userAction = true;
    ::SendMessageW(::GetWindow(host_.m_hWnd, GW_CHILD), WM_KEYDOWN, VK_LEFT, 0);
    host_.userAction = false;
    EXPECT_FALSE(Find(L"A")->IsExpanded());
    EXPECT_TRUE(Find(L"A2")->IsExpanded()) << "a child keeps its own flag";
    // A2 stays open inside the closed A, so opening A again brings back the view as it was.
    EXPECT_EQ(L"Report+ [A-* [A1 A2+ [A2a]] B C+ [C1]]", TreeState());
    EXPECT_EQ(steps, History().GetGroupCount());

    // Setting a flag again through the commander opens the item again.
    Commander().SetSectionExpanded(Find(L"A"), true);
    EXPECT_EQ(L"Report+ [A+* [A1 A2+ [A2a]] B C+ [C1]]", TreeState());
}

TEST_F(DocumentPanes, PicturesInsertedAtTheEndAreSelectedAndRotatedOnesRedrawn)
{
    FakeImagePaths paths;
    CQVRefPtr<CKavSection> b = Find(L"B");
    // Two pictures at positions 0 and 1 come first, so three appended ones land at 2, 3 and 4, the
    // positions both rows expect to be selected.
    AddPicture(paths, b, L"C:\\p0.jpg", L"zero");
    AddPicture(paths, b, L"C:\\p1.jpg", L"one");
    auto make = [&](const wchar_t* path) {
        CQVRefPtr<CKavPicture> picture(new CKavPicture(b));
        picture->SetImageId(paths.AddImageFile(path));
        return picture;
    };
    struct Case {
        const wchar_t* name;
        const wchar_t* current;  // before the edit
        std::vector<std::wstring> calls;
    } cases[] = {
        {L"on the current section", L"B", {L"thumbnails +3", L"select 2,3,4"}},
        {L"on another section",
         L"A",
         {L"pictures B", L"template B", L"note B", L"focus tree", L"select 2,3,4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.current);
        ASSERT_TRUE(Commander().InsertPictures(b, {make(L"C:\\n0.jpg"), make(L"C:\\n1.jpg"), make(L"C:\\n2.jpg")},
                                               -1, true));
        EXPECT_EQ(L"B", Current());
        EXPECT_EQ(c.calls, PaneCalls());
        ASSERT_FALSE(frame_.edits.empty());
        EXPECT_EQ(L"note edit", frame_.edits.front()) << "the note editor leaves editing mode first";
        // Takes the three pictures out again; otherwise the second row would insert at 5 and its
        // positions would not match.
        Commander().Undo();
    }

    Select(L"B");
    ASSERT_TRUE(Commander().RotatePicturesRight(b, {0, 1}));
    // Rotation changes the image, so the thumbnails are redrawn before the selection is restored.
    // Grayscale below does the same for the one picture changed, whereas showing or hiding
    // pictures in the report only selects them.
    std::vector<std::wstring> expected{L"redraw 0,1", L"select 0,1"};
    EXPECT_EQ(expected, PaneCalls());
    EXPECT_EQ(L"note refresh", frame_.calls.back()) << "the views are redrawn after the operation";
    ClearCalls();
    ASSERT_TRUE(Commander().SetPicturesGrayscale(b, {1}, true));
    expected = {L"redraw 1", L"select 1"};
    EXPECT_EQ(expected, PaneCalls());
    ClearCalls();
    ASSERT_TRUE(Commander().SetPicturesShowInReport(b, {0, 1}, false));
    expected = {L"select 0,1"};
    EXPECT_EQ(expected, PaneCalls());
    ClearCalls();
    ASSERT_TRUE(Commander().EditPictureTitle(b, 1, L"renamed"));
    // A changed title selects the picture without opening its title editor, which would add "
    // rename".
    expected = {L"picture 1"};
    EXPECT_EQ(expected, PaneCalls());
    ClearCalls();
    // Removed pictures: the pane reloads once, from the tree's selection when
    // B was not current; the second removal takes the last picture, leaving nothing to select.
    for (const wchar_t* current : {L"B", L"A"}) {
        SCOPED_TRACE(std::wstring(current));
        Select(current);
        // Position 0 is removed each time. The first pass leaves one picture, which moves up to 0
        // and is selected; the second leaves none and the list of positions is empty.
        ASSERT_TRUE(Commander().RemovePictures(b, {0}));
        const std::vector<std::wstring> reloaded =
            std::wstring(current) == L"B"
                ? std::vector<std::wstring>{L"pictures B", L"select 0"}
                : std::vector<std::wstring>{L"pictures B", L"template B", L"note B", L"focus tree", L"select "};
        EXPECT_EQ(reloaded, PaneCalls());
        EXPECT_EQ(L"B", Current());
    }
}

TEST_F(DocumentPanes, UndoOfANoteEditSelectsTheRecordedRange)
{
    CKavTextNote& note = *Find(L"A1")->GetNote();
    note.SetText(L"Hello brave new world", -1);
    for (const wchar_t* current : {L"A1", L"B"}) {
        SCOPED_TRACE(std::wstring(current));
        Select(current);
        // One action of the note editor in editing mode.
        History().BeginGroup();
        // Inserts three characters at position 5, right after "Hello"; the range 5-5 is empty, so
        // nothing is replaced. Being between begin and commit, it makes one undo step.
        note.ReplaceRange(L"abc", 3, 5, 5);
        History().CommitGroup(kIdsEditTextNote, nullptr);
        Commander().Undo();
        EXPECT_EQ(L"Hello brave new world", NoteText(*Find(L"A1")));
        EXPECT_EQ(L"A1", Current()) << "the note's section is shown";
        EXPECT_EQ(Find(L"A1"), doc_->GetNoteSelectionSection());
        // The undo has shown the section and left the range in the document's memo; only the
        // restore below passes it to the note window. Clearing here separates the two.
        ClearCalls();
        doc_->RestoreNoteSelection();
        // The memo serves once: restoring hands out the range and then empties section, start and
        // end, so a later restore has nothing to repeat.
        EXPECT_EQ(std::vector<std::wstring>{L"note range 5-5"}, frame_.calls);
        EXPECT_EQ(nullptr, doc_->GetNoteSelectionSection());
        EXPECT_EQ(-1, doc_->GetNoteSelectionStart());
        EXPECT_EQ(-1, doc_->GetNoteSelectionEnd());
    }

    // Memos as the notifications leave them: another section is shown
    // first; without a start or a section nothing is selected. The memo is
    // empty afterwards in every case.
    struct Case {
        const wchar_t* section;
        int32_t start;
        int32_t end;
        std::vector<std::wstring> calls;
    } cases[] = {
        {L"C1", 2, 4, {L"pictures C1", L"template C1", L"note C1", L"focus tree", L"note range 2-4"}},
        {L"A1", 0, 21, {L"note range 0-21"}},
        {L"B", -1, 4, {}},
        {nullptr, 3, 4, {}},
        {nullptr, -1, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section ? c.section : L"no section");
        Select(L"A1");
        doc_->SetNoteSelectionMemo(c.section ? Find(c.section) : nullptr, c.start, c.end);
        doc_->RestoreNoteSelection();
        EXPECT_EQ(c.calls, frame_.calls);
        EXPECT_EQ(nullptr, doc_->GetNoteSelectionSection());
        EXPECT_EQ(-1, doc_->GetNoteSelectionStart());
        EXPECT_EQ(-1, doc_->GetNoteSelectionEnd());
    }
}

// Records the expand and collapse requests the trees of this thread
// receive, in order, as "+text" and "-text".
class ExpandRequests {
public:
    ExpandRequests()
    {
        // A hook procedure gets no pointer of the caller's, so the active recorder is kept in a
        // static. One recorder at a time can therefore be in use.
        s_current = this;
        // This kind of hook sees sent messages before the window procedure does, so requests are
        // noted even if the tree has nothing to open or close. It is limited to the current
        // thread, which is also why no module is needed.
        hook_ = ::SetWindowsHookExW(WH_CALLWNDPROC, Record, nullptr, ::GetCurrentThreadId());
    }
    ~ExpandRequests()
    {
        ::UnhookWindowsHookEx(hook_);
        s_current = nullptr;
    }
    std::vector<std::wstring> requests;

private:
    static LRESULT CALLBACK Record(int code, WPARAM wParam, LPARAM lParam)
    {
        const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
        // With a code other than HC_ACTION the message must just be passed on. The text query
        // below is itself a sent message, but not an expand request, so it cannot start another
        // recording.
        if (code == HC_ACTION && s_current && message->message == TVM_EXPAND) {
            wchar_t text[64] = L"";
            TVITEMW item{};
            item.mask = TVIF_TEXT;
            item.hItem = reinterpret_cast<HTREEITEM>(message->lParam);
            item.pszText = text;
            // The buffer's size in characters, terminator included; longer titles would be cut
            // off.
            item.cchTextMax = 64;
            ::SendMessageW(message->hwnd, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
            // Strips the modifier bits that may accompany the action. What remains is compared
            // with expand alone, so anything else, a toggle included, is recorded with a minus.
            const UINT action = UINT(message->wParam) & (TVE_EXPAND | TVE_COLLAPSE);
            s_current->requests.push_back((action == TVE_EXPAND ? L"+" : L"-") + std::wstring(text));
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static inline ExpandRequests* s_current = nullptr;
    HHOOK hook_ = nullptr;
};

// Each item follows its section's flag: an open one opens before its
// children are visited and a closed one closes after them, so that every
// child's own state survives its parent's.
TEST_F(DocumentPanes, ApplyingTheExpandStatesOpensBeforeAndClosesAfterTheChildren)
{
    CollapseOnly({L"A", L"A2a", L"C"});
    // Created after the rebuild, whose own requests would otherwise be in the list.
    ExpandRequests expand;
    doc_->ApplySectionExpandState(doc_->GetRoot(), true);
    // Report is open and comes before its children. A is closed, so A1, A2 and A2a are handled
    // first and A last; the same holds for C1 and C. Leaves get their request too, though nothing
    // in the tree changes for them.
    EXPECT_EQ((std::vector<std::wstring>{L"+Report", L"+A1", L"+A2", L"-A2a", L"-A", L"+B", L"+C1", L"-C"}),
              expand.requests);
    EXPECT_EQ(L"Report+ [A- [A1 A2+ [A2a]] B C- [C1]]", Outline());

    // Not recursive: the item alone.
    expand.requests.clear();
    doc_->ApplySectionExpandState(Find(L"A"), false);
    EXPECT_EQ(std::vector<std::wstring>{L"-A"}, expand.requests);
}

TEST_F(DocumentPanes, RevealingADeepSectionOpensItsAncestorsTopDownAndKeepsTheirChildrensStates)
{
    // Report { A { A1, A2 { A2a { D { E } } } }, B, C { C1 } }, all but A1, C and D closed.
    CQVRefPtr<CKavSection> d = AddChild(Find(L"A2a"), L"D");
    AddChild(d, L"E");
    CollapseOnly({L"Report", L"A", L"A2", L"A2a", L"C"});
    // Cleared in the model alone. A1 is a leaf, so the tree looks the same, but its absence from
    // the flags below shows that revealing left the ancestors' other children as they were.
    Find(L"A1")->SetExpanded(false);
    EXPECT_EQ(L"Report-* [A- [A1 A2- [A2a- [D+ [E]]]] B C- [C1]]", TreeState());
    ClearCalls();
    const int steps = History().GetGroupCount();

    doc_->RevealSection(d, true);
    EXPECT_EQ(L"Report+* [A+ [A1 A2+ [A2a+ [D+ [E]]]] B C- [C1]]", TreeState());
    std::vector<std::wstring> ancestorsOpened;
    // Opening may be reported for other items as well, such as D, so only the four ancestors are
    // kept and their order from the root down is compared.
    for (const std::wstring& text : host_.expansions)
        if (text == L"Report" || text == L"A" || text == L"A2" || text == L"A2a")
            ancestorsOpened.push_back(text);
    EXPECT_EQ((std::vector<std::wstring>{L"Report", L"A", L"A2", L"A2a"}), ancestorsOpened);
    // D and E were set before. Report, A, A2 and A2a are new, and A1 and C are still missing,
    // since neither is an ancestor of D.
    EXPECT_EQ(L"Report A A2 A2a D E B C1 ", ExpandedFlags());
    EXPECT_EQ(steps, History().GetGroupCount()) << "revealing is no undo step";
    EXPECT_EQ(L"Report", Current()) << "revealing selects nothing";

    // The current section is not revealed again: its ancestors stay as they are.
    CollapseOnly({L"A"});
    // Set directly, not through the tree, so that nothing but the following call could open A.
    doc_->SetCurrentSection(Find(L"E"));
    doc_->RevealSection(Find(L"E"), false);
    EXPECT_FALSE(Find(L"A")->IsExpanded());
}

TEST_F(DocumentPanes, DeletingATreeItemReleasesItsSectionsExactlyOnce)
{
    CQVRefPtr<CKavSection> a2 = Find(L"A2");
    CQVRefPtr<CKavSection> a2a = Find(L"A2a");
    // Taken while the local reference and the tree item both hold the section, so losing the item
    // means exactly one less.
    const int32_t a2Held = a2->GetRefCount();
    const int32_t a2aHeld = a2a->GetRefCount();
    HTREEITEM item = doc_->FindSectionItem(a2.Get());
    ASSERT_NE(nullptr, item);
    // Deleting A2's item deletes A2a's below it, so one call must release both sections, each
    // once.
    ASSERT_TRUE(tree_.DeleteItem(item));
    EXPECT_EQ(a2Held - 1, a2->GetRefCount());
    EXPECT_EQ(a2aHeld - 1, a2a->GetRefCount());
    EXPECT_EQ(nullptr, doc_->FindSectionItem(a2.Get()));

    // The tree's rebuild gives each section one item again; emptying it
    // releases them all.
    doc_->OnSectionTreeReset(doc_->GetRoot());
    // Back to the first count, not above it: the rebuild adds one reference per section and none
    // is left from the old items.
    EXPECT_EQ(a2Held, a2->GetRefCount());
    tree_.DeleteAllItems();
    EXPECT_EQ(a2Held - 1, a2->GetRefCount());
    EXPECT_EQ(a2aHeld - 1, a2a->GetRefCount());

    // The item data on its own: a reference while it lives.
    {
        const int32_t before = a2->GetRefCount();
        CKavItemUserData data(a2);
        EXPECT_EQ(before + 1, a2->GetRefCount());
        EXPECT_EQ(a2.Get(), data.GetSection());
        EXPECT_EQ(before + 1, a2->GetRefCount()) << "looking at the section takes no reference";
    }
    // The data's reference went with it at the end of the block. The tree is still empty, so the
    // count is one below the starting value.
    EXPECT_EQ(a2Held - 1, a2->GetRefCount());
}

TEST_F(DocumentPanes, TitlesTemplatesAndNotesShowTheirSection)
{
    Select(L"B");
    // C is not current when it is renamed; the edit selects it, as the asterisk and the current
    // section show.
    Commander().EditSectionName(Find(L"C"), L"Coast");
    EXPECT_EQ(L"Report+ [A+ [A1 A2+ [A2a]] B Coast+* [C1]]", TreeState());
    EXPECT_EQ(L"Coast", Current());

    ClearCalls();
    Commander().EditSectionName(Find(L"Coast"), L"Cliffs");
    EXPECT_EQ(L"Report+ [A+ [A1 A2+ [A2a]] B Cliffs+* [C1]]", TreeState());
    ASSERT_FALSE(frame_.calls.empty());
    // The section is current already, so no selection change fills the panes, and the note window
    // must be told of the new title by itself.
    EXPECT_EQ(L"note Cliffs", frame_.calls.front()) << "the current section's note shows the new caption";

    // A title change that asks for the label editor opens it on the item.
    doc_->OnSectionTitleChanged(Find(L"Cliffs"), true);
    EXPECT_TRUE(tree_.IsEditingLabel());
    // Cancelled so that the title stays and no open editor is carried into the following steps.
    tree_.EndEditLabel(true);

    // The document's grayscale default redraws only the pictures that follow it.
    ClearCalls();
    doc_->OnDefaultGrayscaleChanged();
    EXPECT_EQ((std::vector<std::wstring>{L"redraw default grayscale"}), frame_.calls);
    EXPECT_EQ((std::vector<std::wstring>{L"label commit", L"title commit", L"note edit"}), frame_.edits);

    // A note changed in another section shows that section.
    ClearCalls();
    doc_->OnNoteChanged(Find(L"A1"));
    EXPECT_EQ(L"A1", Current());
    ClearCalls();
    doc_->OnNoteChanged(Find(L"A1"));
    EXPECT_TRUE(frame_.calls.empty());
    // Ending the note edit here would put the user out of the note being changed. Compare the
    // grayscale change above, which ends all three edits.
    EXPECT_EQ((std::vector<std::wstring>{L"label commit", L"title commit"}), frame_.edits)
        << "the current section's note ends the other edits without leaving the note";
}

TEST_F(DocumentPanes, ASectionsOwnTemplateGivesTheTemplatesPaneTheFocus)
{
    Select(L"B");
    ASSERT_TRUE(Commander().SetUseTemplate(Find(L"B"), true));
    ASSERT_FALSE(frame_.calls.empty());
    EXPECT_EQ(L"template B", frame_.calls.front());
    // Only the presence of the call is checked, as other calls may come between the template and
    // the focus.
    EXPECT_NE(frame_.calls.end(), std::find(frame_.calls.begin(), frame_.calls.end(), L"focus templates"));

    ClearCalls();
    // Another section is made current, so that the change has to show B first; giving up the own
    // template then leaves the focus away from the templates pane.
    Select(L"A");
    ASSERT_TRUE(Commander().SetUseTemplate(Find(L"B"), false));
    EXPECT_EQ(L"B", Current());
    EXPECT_EQ(std::find(frame_.calls.begin(), frame_.calls.end(), L"focus templates"), frame_.calls.end());
}

TEST_F(DocumentPanes, ThePrinterPaperComesFromTheApplicationInTenthsOfAMillimetre)
{
    PaperHost paper;
    // The document asks this host for the paper. It is a local object, so it has to be taken out
    // again at the end; the checks in between do not stop the test, and that line is reached even
    // if one fails.
    KavSetDocumentHost(&paper);
    struct Case {
        PrinterPageSize kept;
        LONG width;
        LONG height;
    } cases[] = {
        {{0, 0}, 2100, 2970},
        {{2159, 2794}, 2159, 2794},
        {{2159, 0}, 2159, 2970},
    };
    for (const Case& c : cases) {
        paper.printer = c.kept;
        SIZE size{};
        EXPECT_TRUE(doc_->GetPrinterPageSize(size));
        EXPECT_EQ(c.width, size.cx);
        EXPECT_EQ(c.height, size.cy);
        // The completed size is also written back to the host, so the next request finds no zero
        // there.
        EXPECT_EQ(c.width, paper.printer.width) << "an unknown side is A4's from now on";
        EXPECT_EQ(c.height, paper.printer.height);
    }
    KavSetDocumentHost(nullptr);
}

TEST_F(DocumentPanes, InstalledTemplatesRefreshEveryOpenDocumentsTemplatesPane)
{
    PaperHost application;
    // This document loads nothing and is only asked to refresh its templates list, so its frame
    // needs no tree.
    PanesFrame otherFrame(nullptr);
    std::unique_ptr<CKavDocument> other = NewDocument(otherFrame);
    // NewDocument pointed the host to the second document; the tree belongs to the first.
    host_.document = doc_.get();
    ClearCalls();

    CKavTemplateManager::Instance().RefreshPanes();
    EXPECT_TRUE(frame_.calls.empty()) << "no application has asked for it yet";

    KavSetDocumentHost(&application);
    CKavTemplateManager::Instance().RefreshPanes();
    // One call each, in both frames: the refresh reaches every document, not just the one the host
    // serves.
    EXPECT_EQ(std::vector<std::wstring>{L"templates list"}, frame_.calls);
    EXPECT_EQ(std::vector<std::wstring>{L"templates list"}, otherFrame.calls);

    KavSetDocumentHost(nullptr);
    CKavTemplateManager::Instance().RefreshPanes();
    // Without a host the refresh does nothing again, so the count stays at the one call from
    // before.
    EXPECT_EQ(1u, frame_.calls.size());
    // The second document is unlinked from its frame before both are destroyed, as TearDown does
    // for the first.
    other->SetDocFrame(nullptr);
}

}  // namespace
