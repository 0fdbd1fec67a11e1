// The base document: finding sections by id, the do-nothing notifications
// of the base and of the wizard's document, and freeing the whole model.

#include "ModelFixtures.h"

#include "document/commands/BaseDocument.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(BaseDocument, FindSectionByIdSearchesTheWholeTree)
{
    // The tree is three levels deep with a second branch beside the first, so a search that looked
    // just at the root's direct children would miss the grandchild.
    CKavBaseDocument document;
    CQVRefPtr<CKavSection> root = document.GetRoot();
    CQVRefPtr<CKavSection> child = AddChild(root, L"child");
    CQVRefPtr<CKavSection> grandchild = AddChild(child, L"grandchild");
    AddChild(root, L"other");

    EXPECT_EQ(root, document.FindSectionById(root->GetId()));
    EXPECT_EQ(grandchild, document.FindSectionById(grandchild->GetId()));
    // The offset has to clear the ids of the root and the added sections. If section ids were ever
    // spread 1000 or more apart, this value could name a real section and the null check below
    // would fail.
    const int32_t unknown = grandchild->GetId() + 1000;
    EXPECT_EQ(nullptr, document.FindSectionById(unknown));
}

TEST(BaseDocument, PartsAreWiredTogether)
{
    // Addresses are compared here, not contents. A part that kept its own copy of the document or
    // the history would look equal, but would record steps that the document's undo never sees.
    CKavBaseDocument document;
    EXPECT_EQ(&document, document.GetCommander().GetDocument());
    EXPECT_EQ(&document.GetProperties().GetUndoHistory(), &document.GetUndoHistory());
    EXPECT_EQ(document.GetProperties().GetRootSection(), document.GetRoot());
    EXPECT_EQ(&document.GetUndoHistory(), document.GetRoot()->GetUndoHistory());
}

// Calls the notifications with valid objects and leaves the checking to the caller, which compares
// the state before and after. A notification added to the base class belongs in this list too, or
// the test no longer covers it.
void SendEveryNotification(CKavBaseDocument& document, const CQVRefPtr<CKavSection>& section,
                           const CQVRefPtr<CKavPicture>& picture)
{
    // The caller's section holds a single picture, so position 2 names nothing. A handler that
    // looked the positions up would run past the list.
    const CKavBaseDocument::Positions positions = {0, 2};
    document.OnSectionTreeReset(document.GetRoot());
    document.OnSectionInserted(section, true);
    document.OnSectionRemoving(section);
    document.OnSectionMoving(section);
    document.OnSectionMoved(section);
    document.OnSectionTitleChanged(section, true);
    document.OnSectionTemplateChanged(section);
    document.OnSectionExpandedChanged(section);
    document.OnPictureDescriptionChanged(section, picture, true);
    document.OnPicturesChanging(section);
    document.OnPicturesRemoved(section, positions);
    // The call is made in two forms: with a position list whose size matches the count, and below
    // with a null list and a bare count of 3. A handler has to cope with the null pointer.
    document.OnPicturesInserted(section, &positions, 2);
    document.OnPicturesInserted(section, nullptr, 3);
    document.OnPicturesRotated(section, positions);
    document.OnPicturesGrayscaleChanged(section, positions);
    document.OnPictureOptionsChanged(section, positions);
    document.OnDefaultGrayscaleChanged();
    document.OnNoteChanged(section);
    document.OnNoteSelection(section, 1, 4);
    document.OnRefreshViews();
}

TEST(BaseDocument, NotificationsOfBaseAndWizardChangeNothingAndKeepNoReference)
{
    FakeImagePaths paths;
    // The wizard document keeps its wizard and never calls it: an address
    // that faults if it were called.
    auto* wizard = reinterpret_cast<CKavReportWizard*>(static_cast<uintptr_t>(0x1000));
    auto wizardDocument = std::make_unique<CKavWizardDocument>(wizard);
    // The reference is taken before the pointer is moved into the array. Moving a unique_ptr
    // leaves the object at its address, so the reference holds until the array is destroyed at the
    // end of the test.
    const CKavWizardDocument& boundToWizard = *wizardDocument;
    std::unique_ptr<CKavBaseDocument> documents[] = {std::make_unique<CKavBaseDocument>(), std::move(wizardDocument)};
    for (auto& document : documents) {
        CQVRefPtr<CKavSection> section = AddChild(document->GetRoot(), L"s");
        CQVRefPtr<CKavPicture> picture = AddPicture(paths, section, L"C:\\a.jpg", L"a");
        // The counts are read after the local handles exist and with the same expressions as
        // below, so temporary handles weigh equally on both sides. A notification that stored a
        // handle would leave a count higher by one.
        const int32_t sectionCount = section->GetRefCount();
        const int32_t pictureCount = picture->GetRefCount();
        const int32_t rootCount = document->GetRoot()->GetRefCount();
        const std::vector<uint8_t> before = SectionBytes(*document->GetRoot());

        SendEveryNotification(*document, section, picture);

        EXPECT_EQ(sectionCount, section->GetRefCount());
        EXPECT_EQ(pictureCount, picture->GetRefCount());
        EXPECT_EQ(rootCount, document->GetRoot()->GetRefCount());
        EXPECT_EQ(before, SectionBytes(*document->GetRoot()));
        // Building the section and picture through the fixture helpers leaves the history empty as
        // well, so a group found here could come from setup or from a notification.
        EXPECT_EQ(0, document->GetUndoHistory().GetGroupCount());
    }
    // Compares the pointer value alone; the address is not dereferenced.
    EXPECT_EQ(wizard, boundToWizard.GetWizard());
}

TEST(BaseDocument, PrinterPageSizeIsUnknownToTheBase)
{
    CKavBaseDocument document;
    // Two different non-zero values show that a failing call leaves the caller's size as it was,
    // instead of clearing it or swapping the fields.
    SIZE size = {7, 9};
    EXPECT_FALSE(document.GetPrinterPageSize(size));
    EXPECT_EQ(7, size.cx);
    EXPECT_EQ(9, size.cy);
}

TEST(BaseDocument, DestructionFreesTreeAndSectionsHeldForUndo)
{
    // Declared first and therefore destroyed last, after the handles, the paths and the document
    // have gone.
    LiveObjectCheck leaks;
    FakeImagePaths paths;
    auto document = std::make_unique<CKavBaseDocument>();
    CKavCommander& commander = document->GetCommander();
    CQVRefPtr<CKavSection> a = commander.AddSubsection(document->GetRoot(), L"A", nullptr, true, false, true, true,
                                                       nullptr);
    CQVRefPtr<CKavSection> b = commander.AddSubsection(a, L"B", nullptr, true, false, true, true, nullptr);
    AddPicture(paths, b, L"C:\\b.jpg", L"b");
    commander.AddSection(a, L"C", nullptr, true, false, nullptr);
    // Remove, undo, remove again leaves A outside the tree with B, C and the picture beneath it.
    // The branch then depends on the undo history, not on the root, to stay alive.
    commander.RemoveSection(a);
    commander.Undo();
    commander.RemoveSection(a);
    // The local handles must go before the reset. Otherwise they would keep A and B alive past the
    // document, and its destruction would not be what frees them.
    a.Release();
    b.Release();
    document.reset();
}

}  // namespace
