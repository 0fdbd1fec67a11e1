// What drops on the sections tree do, through the view's drop-pane
// operations with real payload blocks: the tree, the model and the undo
// history after each; and the drag timer's scrolling and expanding.

#include "DocWindowFixture.h"
#include "HeldKeys.h"
#include "StoredPayload.h"

#include "base/images/ImageManager.h"
#include "base/io/DataSerializer.h"
#include "testenv/support/TestFiles.h"
#include "testenv/support/TestPictures.h"
#include "classlib/OleDataObject.h"
#include "classlib/OleDataSource.h"
#include "classlib/tests/OleTestSupport.h"
#include "document/model/Picture.h"
#include "document/payloads/FileNamesData.h"
#include "document/payloads/PicturesData.h"
#include "document/payloads/SectionData.h"
#include "framework/AbstractApp.h"

#include <cstdlib>
#include <cstring>

namespace {

// Stores the section as the block a drag would carry. The drop then works from bytes, just as it
// would if the drag came from elsewhere.
std::string SectionPayload(CQVRefPtr<CKavSection> section)
{
    CKavSectionData data(section, false);
    return Stored(data);
}

// The stamp a drag of this running program carries. A test adds 1 to it to pose as another
// instance. It is 0 when the application is not a CQVAbstractApp.
DWORD InstanceStamp()
{
    auto* app = dynamic_cast<CQVAbstractApp*>(AfxGetApp());
    return app ? app->GetInstanceStamp() : 0;
}

// Names the spot on a label by what a row wants to show. LeftHalf and Beside give the same point,
// as do RightHalf and Into; which meaning applies depends on whether the target is the dragged
// item itself.
enum class Where { LeftHalf, RightHalf, Beside, Into, Below };

}  // namespace

class ViewDropTest : public DocWindowTest {
protected:
    void SetUp() override
    {
        DocWindowTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // the test would go on to open a window on a half-built fixture.
        if (HasFatalFailure())
            return;
        m_w = Open();
        ASSERT_TRUE(m_w.frame);
    }

    // Turns a title and a place into tree client coordinates. The label is looked up at the moment
    // of the call, so the item must already be expanded into view and the point goes stale when
    // the tree changes.
    CPoint PointAt(const std::wstring& title, Where where)
    {
        // The title is not used here: the point lies 4 pixels above the lower client edge, which
        // counts as below the last item only while the outline is short enough to leave that space
        // empty.
        if (where == Where::Below) {
            CRect client;
            m_w.frame->GetTree().GetClientRect(&client);
            return CPoint(30, client.bottom - 4);
        }
        const CRect label = Label(m_w, title);
        switch (where) {
        case Where::LeftHalf:
        case Where::Beside:
            // Three pixels from the label's left edge, which is well within the 12 pixels that
            // count as beside it.
            return CPoint(label.left + 3, label.CenterPoint().y);
        default:
            // Two pixels inside the right edge, so the label must be wider than about 14 pixels
            // for this to lie beyond the 12 pixel strip.
            return CPoint(label.right - 2, label.CenterPoint().y);
        }
    }
    // The tree's outline, which must be the model's too.
    std::wstring Both()
    {
        // Compares the two outlines on every call, so each check of the result also proves that
        // the tree followed the model. A mismatch is reported but does not stop the test.
        const std::wstring model = TitleOutline(*m_w.doc->GetRoot());
        EXPECT_EQ(model, TreeOutline(m_w.frame->GetTree()));
        return model;
    }

    Window m_w;
};

// Each row drops one section and undoes it again. On the dragged item itself the left half moves
// it out behind its parent, and the right half makes it the last child of the sibling before it.
// On another label the strip at the left edge places it behind that item, while further in a move
// makes it the last child. The copies dropped on the childless Gamma and Alpha One land behind
// them as siblings even further in.
TEST_F(ViewDropTest, SectionDropsMoveOrCopyByPlaceKeysAndSource)
{
    const std::wstring start = L"Report [Alpha [Alpha One Alpha Two] Beta Gamma]";
    struct Row {
        const char* name;
        const wchar_t* dragged;
        const wchar_t* target;
        Where where;
        bool ctrl;
        bool otherDocument;
        bool otherInstance;
        const wchar_t* expected;
        int32_t step;  // 0: nothing recorded
    } rows[] = {
        {"own item, left half", L"Alpha One", L"Alpha One", Where::LeftHalf, false, false, false,
         L"Report [Alpha [Alpha Two] Alpha One Beta Gamma]", kIdsMoveSectionLeft},
        {"own item, right half", L"Beta", L"Beta", Where::RightHalf, false, false, false,
         L"Report [Alpha [Alpha One Alpha Two Beta] Gamma]", kIdsMoveSectionRight},
        {"within 12 pixels of another label", L"Gamma", L"Alpha One", Where::Beside, false, false, false,
         L"Report [Alpha [Alpha One Gamma Alpha Two] Beta]", kIdsMoveSection},
        {"further into another label", L"Gamma", L"Alpha", Where::Into, false, false, false,
         L"Report [Alpha [Alpha One Alpha Two Gamma] Beta]", kIdsMoveSection},
        {"into its own descendant", L"Alpha", L"Alpha Two", Where::Into, false, false, false, start.c_str(), 0},
        {"below the last item", L"Alpha One", L"", Where::Below, false, false, false,
         L"Report [Alpha [Alpha Two] Beta Gamma Alpha One]", kIdsMoveSection},
        {"with Ctrl", L"Beta", L"Gamma", Where::Into, true, false, false,
         L"Report [Alpha [Alpha One Alpha Two] Beta Gamma Beta]", kIdsAddSection},
        {"from another document", L"Beta", L"Alpha One", Where::Into, false, true, false,
         L"Report [Alpha [Alpha One Beta Alpha Two] Beta Gamma]", kIdsAddSection},
        {"from another instance", L"Alpha", L"Gamma", Where::Beside, false, false, true,
         L"Report [Alpha [Alpha One Alpha Two] Beta Gamma Alpha [Alpha One Alpha Two]]", kIdsAddSection},
        {"copied below the last item", L"Alpha Two", L"", Where::Below, true, false, false,
         L"Report [Alpha [Alpha One Alpha Two] Beta Gamma Alpha Two]", kIdsAddSection},
        {"copied onto the root's own item", L"Gamma", L"Report", Where::Into, true, false, false,
         L"Report [Alpha [Alpha One Alpha Two] Beta Gamma Gamma]", kIdsAddSection},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The targets include children of Alpha, whose labels can only be found while their parent
        // is expanded. Pending messages are handled before any label is measured.
        m_w.doc->GetCommander().ExpandAll(m_w.doc->GetRoot());
        PumpPending();
        ASSERT_EQ(start, Both());
        // Taken anew for each row, so the checks below compare against the count just before this
        // drop.
        const int steps = Steps(m_w);
        const std::string bytes = SectionPayload(Find(*m_w.doc, row.dragged));
        ASSERT_FALSE(bytes.empty());
        CQVDragInfo info;
        // A stamp that differs from the running program's makes the drag foreign, and the expected
        // result is then a copy even without Ctrl.
        info.m_dwInstanceStamp = InstanceStamp() + (row.otherInstance ? 1 : 0);
        info.m_nKind = 1;
        // Any serial number other than this document's marks the section as coming from another
        // document, so it is added and the original Beta stays where it is.
        info.m_nSerialNumber = m_w.doc->GetSerialNumber() + (row.otherDocument ? 100 : 0);
        // The payload only points into bytes, which therefore has to stay unchanged until the drop
        // is done.
        const CQVDragPayload payload{bytes.size(), reinterpret_cast<const BYTE*>(bytes.data())};
        const CPoint point = PointAt(row.target, row.where);
        {
            // Held for this block alone: the keys have to be down while the drag enters, moves and
            // drops, and up again before the checks and the Undo that follow.
            HeldKeys keys = row.ctrl ? HeldKeys{VK_CONTROL, VK_LCONTROL} : HeldKeys{};
            ASSERT_TRUE(m_w.view->DataEntered(point, &info, &payload, 0));
            m_w.view->DataOver(&info, point);
            m_w.view->DataDropped(point, &info, &payload, 0);
        }
        // Entering starts the timer, so the drop has to stop it in every row, including the one
        // where nothing moves.
        EXPECT_FALSE(m_w.view->IsDragTimerRunning());
        EXPECT_EQ(row.expected, Both());
        if (row.step == 0) {
            // A refused drop must not leave an empty step in the history. The row ends here, since
            // there is nothing of its own to undo.
            EXPECT_EQ(steps, Steps(m_w));
            continue;
        }
        // One step for the whole drop, so a single Undo must bring back the starting outline,
        // which the next row relies on.
        EXPECT_EQ(steps + 1, Steps(m_w));
        EXPECT_EQ(row.step, LastStepName(m_w));
        m_w.doc->GetCommander().Undo();
        EXPECT_EQ(start, Both());
    }
}

TEST_F(ViewDropTest, ADamagedSectionBlockOrAMissingRecordChangesNothing)
{
    const std::wstring start = TitleOutline(*m_w.doc->GetRoot());
    std::string bytes = SectionPayload(Find(*m_w.doc, L"Beta"));
    // Half of the block is cut off, so reading the section runs out of bytes partway.
    bytes.resize(bytes.size() / 2);
    CQVDragInfo info;
    info.m_dwInstanceStamp = InstanceStamp();
    info.m_nKind = 1;
    // Posing as another document makes the drop depend on the block. With this document's own
    // number, a valid drop would be a move.
    info.m_nSerialNumber = m_w.doc->GetSerialNumber() + 1;
    const CQVDragPayload payload{bytes.size(), reinterpret_cast<const BYTE*>(bytes.data())};
    const CPoint point = PointAt(L"Gamma", Where::Into);
    m_w.view->DataDropped(point, &info, &payload, 0);
    // The same bytes without a drag record: nothing tells where they came from, so they must be
    // ignored.
    m_w.view->DataDropped(point, nullptr, &payload, 0);
    // A record with its default values lacks the running program's stamp and kind. Entering must
    // refuse it just as it refuses a missing record, and must not start the timer.
    CQVDragInfo unstamped;
    EXPECT_FALSE(m_w.view->DataEntered(point, &unstamped, &payload, 0));
    EXPECT_FALSE(m_w.view->DataEntered(point, nullptr, &payload, 0));
    EXPECT_FALSE(m_w.view->IsDragTimerRunning());
    EXPECT_EQ(start, Both());
    EXPECT_EQ(0, Steps(m_w));
}

// Titles of a section's pictures, in order.
std::wstring Pictures(const CKavSection& section)
{
    // Joins the descriptions with single spaces and none in front, so a section without pictures
    // gives an empty string.
    std::wstring text;
    for (const auto& picture : section.GetPictures())
        text += (text.empty() ? L"" : L" ") + picture->GetDescription();
    return text;
}

// The same block is dropped twice. With this document's serial number the pictures move out of the
// current section; with another number they are copied and the source keeps its own.
TEST_F(ViewDropTest, PicturesMoveFromTheCurrentSectionOrArriveAsCopies)
{
    CQVRefPtr<CKavSection> beta = Find(*m_w.doc, L"Beta");
    CQVRefPtr<CKavSection> gamma = Find(*m_w.doc, L"Gamma");
    CKavCommander::PictureList pictures;
    for (const wchar_t* title : {L"p0", L"p1", L"p2"}) {
        CQVRefPtr<CKavPicture> picture(new CKavPicture(beta));
        picture->SetDescription(title);
        pictures.push_back(picture);
    }
    beta->AppendPictures(pictures);
    // A block of pictures is moved out of the section that is current, so Beta has to be selected
    // before the drop.
    m_w.frame->GetTree().SelectItem(Item(m_w, L"Beta"));
    ASSERT_EQ(beta, m_w.doc->GetCurrentSection());
    const CKavPicturesData::PictureList dragged{pictures[0], pictures[2]};
    // The places of p0 and p2 within Beta. They have a gap between them, so the test shows that p1
    // stays and that Undo puts the others back on either side of it.
    const CKavPicturesData::PositionList positions{0, 2};
    CKavPicturesData data(&dragged, false, &positions);
    const std::string bytes = Stored(data);
    const CQVDragPayload payload{bytes.size(), reinterpret_cast<const BYTE*>(bytes.data())};
    const CPoint point = PointAt(L"Gamma", Where::Into);
    CQVDragInfo info;
    info.m_dwInstanceStamp = InstanceStamp();
    info.m_nKind = 2;
    info.m_nSerialNumber = m_w.doc->GetSerialNumber();

    m_w.view->DataDropped(point, &info, &payload, 0);
    EXPECT_EQ(L"p1", Pictures(*beta));
    EXPECT_EQ(L"p0 p2", Pictures(*gamma));
    // Taking the pictures out of Beta and adding them to Gamma is one step, so one Undo restores
    // both sections.
    EXPECT_EQ(1, Steps(m_w));
    m_w.doc->GetCommander().Undo();
    EXPECT_EQ(L"p0 p1 p2", Pictures(*beta));
    EXPECT_EQ(L"", Pictures(*gamma));

    info.m_nSerialNumber += 1;
    m_w.view->DataDropped(point, &info, &payload, 0);
    EXPECT_EQ(L"p0 p1 p2", Pictures(*beta));
    EXPECT_EQ(L"p0 p2", Pictures(*gamma));
    // The Undo above took the count back to 0, so the copy is again the first step.
    EXPECT_EQ(1, Steps(m_w));
    EXPECT_EQ(kIdsAddImages, LastStepName(m_w));
}

TEST_F(ViewDropTest, PictureFileNamesBecomePicturesOfTheTargetTitledAfterTheirFiles)
{
    // The order of this list is the order the pictures must have afterwards, and the titles are
    // the file names without their extension: sea.bmp becomes sea.
    const CKavFileNamesData::PathList paths{m_folder.File(L"sea.bmp"), m_folder.File(L"hill.bmp")};
    for (const std::wstring& path : paths)
        ASSERT_TRUE(WriteFileBytes(path, MakeSolidBmp(4, 4, {1, 2, 3})));
    CKavFileNamesData data(&paths);
    const std::string bytes = Stored(data);
    const CQVDragPayload payload{bytes.size(), reinterpret_cast<const BYTE*>(bytes.data())};
    CQVDragInfo info;
    info.m_dwInstanceStamp = InstanceStamp();
    info.m_nKind = 0;
    m_w.view->DataDropped(PointAt(L"Alpha Two", Where::Into), &info, &payload, 0);
    EXPECT_EQ(L"sea hill", Pictures(*Find(*m_w.doc, L"Alpha Two")));
    EXPECT_EQ(1, Steps(m_w));
    EXPECT_EQ(kIdsAddImages, LastStepName(m_w));
}

class FolderDropTest : public ViewDropTest {
protected:
    // Of every template of the application: the one that opens a report
    // is the application's choice.
    int OpenDocuments()
    {
        // Goes through the documents of each template in turn. GetNextDoc moves pos on and sets it
        // to null after the last document, which ends the inner loop.
        int count = 0;
        for (POSITION at = m_app->GetFirstDocTemplatePosition(); at;) {
            CDocTemplate* docTemplate = m_app->GetNextDocTemplate(at);
            for (POSITION pos = docTemplate->GetFirstDocPosition(); pos; docTemplate->GetNextDoc(pos))
                ++count;
        }
        return count;
    }
    // Three folders of two pictures each, with a subfolder of one picture.
    void MakeFolders(CStringArray& names)
    {
        for (const wchar_t* name : {L"Trip", L"Home", L"Work"}) {
            const std::wstring folder = m_folder.File(name);
            ::CreateDirectoryW(folder.c_str(), nullptr);
            ::CreateDirectoryW((folder + L"\\Day").c_str(), nullptr);
            WriteFileBytes(folder + L"\\one.bmp", MakeSolidBmp(4, 4, {200, 0, 0}));
            WriteFileBytes(folder + L"\\two.bmp", MakeSolidBmp(4, 4, {0, 200, 0}));
            // A file that is no picture, which must be passed over: the folder still counts two
            // pictures.
            WriteFileBytes(folder + L"\\notes.txt", "not a picture");
            WriteFileBytes(folder + L"\\Day\\three.bmp", MakeSolidBmp(4, 4, {0, 0, 200}));
            names.Add(folder.c_str());
        }
    }
};

// Both rounds start from the same outline, since each ends with an Undo. Without Shift a folder
// gives one section with its two pictures; with Shift its subfolder Day becomes a child section
// with one more.
TEST_F(FolderDropTest, ThreeFoldersBecomeThreeSectionsInOneStepAndShiftAddsSubfolders)
{
    CStringArray names;
    MakeFolders(names);
    const std::wstring start = Both();
    for (bool shift : {false, true}) {
        SCOPED_TRACE(shift ? "with Shift" : "without Shift");
        const CPoint below = PointAt(L"", Where::Below);
        {
            // Shift is held over both entering and dropping and is released before the results are
            // checked.
            HeldKeys keys = shift ? HeldKeys{VK_SHIFT, VK_LSHIFT} : HeldKeys{};
            EXPECT_TRUE(m_w.view->FilesEntered(below, names));
            EXPECT_TRUE(m_w.view->IsDragTimerRunning());
            EXPECT_TRUE(m_w.view->FilesDropped(below, names));
        }
        EXPECT_FALSE(m_w.view->IsDragTimerRunning());
        EXPECT_EQ(shift ? L"Report [Alpha [Alpha One Alpha Two] Beta Gamma Trip [Day] Home [Day] Work [Day]]"
                        : L"Report [Alpha [Alpha One Alpha Two] Beta Gamma Trip Home Work]",
                  Both());
        for (const wchar_t* name : {L"Trip", L"Home", L"Work"})
            EXPECT_EQ(2u, Find(*m_w.doc, name)->GetPictures().size()) << name;
        if (shift)
            EXPECT_EQ(1u, Find(*m_w.doc, L"Trip")->GetChildren().front()->GetPictures().size());
        // The first of the new sections becomes the current one, not the last.
        EXPECT_EQ(Find(*m_w.doc, L"Trip"), m_w.doc->GetCurrentSection());
        // Three sections, or six with Shift, and all their pictures count as a single step.
        EXPECT_EQ(1, Steps(m_w));
        EXPECT_EQ(kIdsAddSection, LastStepName(m_w));
        EXPECT_TRUE(m_w.doc->IsModified());
        m_w.doc->GetCommander().Undo();
        EXPECT_EQ(start, Both());
    }
}

// One drop carries two sorts of files. The document opens in a window of its own and leaves this
// outline alone, while the picture goes into the section under the cursor.
TEST_F(FolderDropTest, ADocumentFileIsOpenedAndPictureFilesGoIntoTheTarget)
{
    const std::wstring picture = m_folder.File(L"loose.bmp");
    ASSERT_TRUE(WriteFileBytes(picture, MakeSolidBmp(4, 4, {10, 20, 30})));
    const int documents = OpenDocuments();
    // Another report than the open one, which would only be activated.
    const std::wstring other = m_folder.File(L"other.kvd");
    ASSERT_TRUE(::CopyFileW(m_outline.c_str(), other.c_str(), FALSE));
    CStringArray names;
    names.Add(other.c_str());
    names.Add(picture.c_str());
    EXPECT_TRUE(m_w.view->FilesDropped(PointAt(L"Beta", Where::Into), names));
    EXPECT_EQ(documents + 1, OpenDocuments());
    EXPECT_EQ(L"Report [Alpha [Alpha One Alpha Two] Beta Gamma]", Both());
    ASSERT_EQ(1u, Find(*m_w.doc, L"Beta")->GetPictures().size());
    // Only the added picture is recorded here; opening the other document is no step of this one.
    EXPECT_EQ(1, Steps(m_w));
    EXPECT_EQ(kIdsAddImages, LastStepName(m_w));
}

// Beside a label the text becomes the title of a section behind it, further in that of a first
// child. The root can have no sibling, so its left edge gives a first child as well, and the step
// is named accordingly.
TEST_F(ViewDropTest, TextNearALabelsLeftEdgeAddsASiblingElsewhereAFirstChild)
{
    const std::wstring start = Both();
    struct Row {
        const char* name;
        const wchar_t* target;
        Where where;
        const wchar_t* expected;
        int32_t step;
    } rows[] = {
        {"near the left edge", L"Beta", Where::Beside, L"Report [Alpha [Alpha One Alpha Two] Beta New one Gamma]",
         kIdsAddSection},
        {"further right", L"Alpha", Where::Into, L"Report [Alpha [New one Alpha One Alpha Two] Beta Gamma]",
         kIdsAddSubsection},
        {"near the root's left edge", L"Report", Where::Beside,
         L"Report [New one Alpha [Alpha One Alpha Two] Beta Gamma]", kIdsAddSubsection},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_w.doc->GetCommander().ExpandAll(m_w.doc->GetRoot());
        const CPoint point = PointAt(row.target, row.where);
        // The data object is null, so the answer while dragging has to come from the format and
        // the point alone.
        EXPECT_TRUE(m_w.view->TextEntered(nullptr, CF_UNICODETEXT, point));
        EXPECT_TRUE(m_w.view->TextOver(nullptr, CF_UNICODETEXT, point));
        // Only the format differs from the call before: OEM text is refused at a point where
        // Unicode text is taken.
        EXPECT_FALSE(m_w.view->TextOver(nullptr, CF_OEMTEXT, point));
        // The blanks, the tab and the line end around the text must not reach the title, which is
        // expected to be just New one.
        EXPECT_TRUE(m_w.view->TextDropped(point, L" \t New one\r\n"));
        EXPECT_EQ(row.expected, Both());
        EXPECT_EQ(1, Steps(m_w));
        EXPECT_EQ(row.step, LastStepName(m_w));
        m_w.doc->GetCommander().Undo();
        ASSERT_EQ(start, Both());
    }
    // Text of nothing but white space is accepted as a drop, yet adds no section and records no
    // step.
    EXPECT_TRUE(m_w.view->TextDropped(PointAt(L"Beta", Where::Into), L" \r\n"));
    EXPECT_EQ(start, Both());
    EXPECT_EQ(0, Steps(m_w));
}

TEST_F(ViewDropTest, AGeneratedDibBecomesAPictureOfTheTargetSection)
{
    // A packed DIB: the BMP file without its 14-byte file header.
    const std::string dib = MakeSolidBmp(6, 5, {0, 128, 255}).substr(14);
    COleDataSource source;
    source.CacheGlobalData(CF_DIB, GlobalFromBytes(dib));
    COleDataObject data;
    // FALSE tells the data object not to release the interface when it goes. The interface belongs
    // to source, which is declared first and so outlives data.
    data.Attach(static_cast<IDataObject*>(source.GetInterface(&IID_IDataObject)), FALSE);
    const CPoint point = PointAt(L"Gamma", Where::Into);
    EXPECT_TRUE(m_w.view->ImageEntered(&data, CF_DIB, point));
    EXPECT_TRUE(m_w.view->ImageDropped(&data, CF_DIB, point));
    CQVRefPtr<CKavSection> gamma = Find(*m_w.doc, L"Gamma");
    ASSERT_EQ(1u, gamma->GetPictures().size());
    EXPECT_EQ(1, Steps(m_w));
    EXPECT_EQ(kIdsAddImages, LastStepName(m_w));
    // The picture must also have a file behind it: the image manager is asked for the path under
    // the picture's id, and the file has to exist.
    const uint32_t id = gamma->GetPictures().front()->GetImageId();
    const std::wstring path = GetImageManager().GetImagePath(id);
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(path.c_str())) << std::string(path.begin(), path.end());

    // Bytes that are no picture add nothing.
    COleDataSource broken;
    // Twelve bytes are too few even for the 40-byte header that begins a usual DIB, so no picture
    // can be made of them.
    broken.CacheGlobalData(CF_DIB, GlobalFromBytes(std::string(12, '\x7f')));
    COleDataObject brokenData;
    brokenData.Attach(static_cast<IDataObject*>(broken.GetInterface(&IID_IDataObject)), FALSE);
    m_w.view->ImageDropped(&brokenData, CF_DIB, point);
    EXPECT_EQ(1u, gamma->GetPictures().size());
    EXPECT_EQ(1, Steps(m_w));
}

// ---- The drag timer ----

class DragTimerTest : public ViewDropTest {
protected:
    // The timer works with the cursor's place on the screen, while labels and edges are measured
    // in the tree's client area.
    CPoint ScreenPoint(CPoint treePoint)
    {
        ::ClientToScreen(m_w.view->GetTreeWindow(), &treePoint);
        return treePoint;
    }
    int ScrollPos() { return ::GetScrollPos(m_w.view->GetTreeWindow(), SB_VERT); }
};

// Time is passed in as milliseconds, so nothing waits. The rest begins at 10000: at 10699 it has
// lasted 699 and the item stays closed, at 10700 it opens.
TEST_F(DragTimerTest, Resting700MillisecondsExpandsACollapsedItemOncePerRest)
{
    CQVTreeControl& tree = m_w.frame->GetTree();
    HTREEITEM alpha = Item(m_w, L"Alpha");
    const CPoint cursor = ScreenPoint(Label(m_w, L"Alpha").CenterPoint());
    tree.Expand(alpha, TVE_COLLAPSE);
    m_w.view->DragTimerTick(cursor, 10000);   // the cursor arrives
    m_w.view->DragTimerTick(cursor, 10100);
    m_w.view->DragTimerTick(cursor, 10699);
    EXPECT_FALSE(tree.IsExpanded(alpha));
    m_w.view->DragTimerTick(cursor, 10700);
    EXPECT_TRUE(tree.IsExpanded(alpha));

    // Another expansion needs another rest.
    tree.Expand(alpha, TVE_COLLAPSE);
    // The expansion at 10700 began a new rest. At 10800 only 100 milliseconds have passed; at
    // 11400 the 700 are reached again.
    m_w.view->DragTimerTick(cursor, 10800);
    EXPECT_FALSE(tree.IsExpanded(alpha));
    m_w.view->DragTimerTick(cursor, 11400);
    EXPECT_TRUE(tree.IsExpanded(alpha));

    // A move starts the rest again.
    tree.Expand(alpha, TVE_COLLAPSE);
    // One pixel is enough to count as a move. The rest begins again at 12000, so at 12600 it is
    // only 600 old, though the cursor has hardly left its place.
    m_w.view->DragTimerTick(cursor + CPoint(1, 0), 12000);
    m_w.view->DragTimerTick(cursor + CPoint(1, 0), 12600);
    EXPECT_FALSE(tree.IsExpanded(alpha));
}

TEST_F(DragTimerTest, RestingInTheBandsScrollsOneLinePerTick)
{
    // Sixty more sections make the outline taller than the window; otherwise there would be
    // nothing to scroll.
    for (int i = 0; i < 60; ++i)
        m_w.doc->GetCommander().AddSubsection(m_w.doc->GetRoot(), (L"Section " + std::to_wstring(i)).c_str(),
                                               nullptr, true, false, true, true, nullptr);
    PumpPending();
    CRect client;
    m_w.frame->GetTree().GetClientRect(&client);
    ASSERT_EQ(0, ScrollPos());
    const CPoint bottom = ScreenPoint(CPoint(40, client.bottom - 3));
    m_w.view->DragTimerTick(bottom, 20000);
    // After 600 milliseconds in the lower band nothing scrolls yet. The tick at 20700 moves the
    // first line, and after that each tick moves one more without a new rest, which gives 3 at
    // 20900.
    m_w.view->DragTimerTick(bottom, 20600);
    EXPECT_EQ(0, ScrollPos());
    m_w.view->DragTimerTick(bottom, 20700);
    EXPECT_EQ(1, ScrollPos());
    m_w.view->DragTimerTick(bottom, 20800);
    m_w.view->DragTimerTick(bottom, 20900);
    EXPECT_EQ(3, ScrollPos());

    const CPoint top = ScreenPoint(CPoint(40, 3));
    // Going to the other band is a move, so a fresh rest of 700 milliseconds is needed before the
    // first line up, from 3 to 2.
    m_w.view->DragTimerTick(top, 21000);
    m_w.view->DragTimerTick(top, 21700);
    EXPECT_EQ(2, ScrollPos());
    // Seven more ticks where two would reach the top: the position has to stop at 0.
    for (int t = 21800; t <= 22400; t += 100)
        m_w.view->DragTimerTick(top, DWORD(t));
    EXPECT_EQ(0, ScrollPos());
}

TEST_F(DragTimerTest, TheTimerRunsFromEnteringUntilTheDragLeaves)
{
    const std::string bytes = SectionPayload(Find(*m_w.doc, L"Beta"));
    CQVDragInfo info;
    info.m_dwInstanceStamp = InstanceStamp();
    info.m_nKind = 0;
    const CQVDragPayload payload{bytes.size(), reinterpret_cast<const BYTE*>(bytes.data())};
    EXPECT_TRUE(m_w.view->DataEntered(CPoint(5, 5), &info, &payload, 0));
    EXPECT_TRUE(m_w.view->IsDragTimerRunning());
    // Picture files always come as a copy.
    EXPECT_TRUE(info.IsCopy());
    // Leaving without a drop must stop the timer too, or it would go on scrolling and expanding
    // after the drag has gone.
    m_w.view->DragLeft();
    EXPECT_FALSE(m_w.view->IsDragTimerRunning());
}
