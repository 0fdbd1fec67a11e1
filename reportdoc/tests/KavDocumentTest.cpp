// The report document made by the class library's document template, without
// a frame: opening, saving, the copies as template and archive, new
// documents from the default template or the wizard, and the page list. The
// file dialogs and message boxes are answered by a script thread as a user
// answers them.

#include "FileDialogDriver.h"
#include "DocFileFixtures.h"
#include "FormatListFixture.h"
#include "ProgressRecorder.h"
#include "TestPictures.h"
#include "ReportDocTestResource.h"

#include "base/images/ImageManager.h"
#include "classlib/AfxRes.h"
#include "classlib/DocTemplate.h"
#include "classlib/OleServerItem.h"
#include "classlib/RecentFileList.h"
#include "classlib/WinApp.h"
#include "document/files/KavTags.h"
#include "document/files/PictureSaveMode.h"
#include "document/model/DocProperties.h"
#include "document/model/Picture.h"
#include "document/model/Section.h"
#include "document/prefs/KavPrefs.h"
#include "reportdoc/KavDocument.h"
#include "reportdoc/ScopedProgress.h"
#include "report/PageBuilder.h"
#include "report/ReportBuildData.h"

#include <gtest/gtest.h>

#include <dlgs.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The smallest item that can be made: OnDraw is pure virtual in the base, so it has to be there,
// and FALSE says that nothing was drawn. FakeHost hands one out where the document asks its
// application for an embedded item.
class CBlankServerItem : public COleServerItem {
public:
    explicit CBlankServerItem(CKavDocument& document) : COleServerItem(&document, TRUE) {}
    BOOL OnDraw(CDC*, CSize&) override { return FALSE; }
};

// The application as the document sees it: preferences for the run, the
// program's formats, and a preferences dialog that is a box with OK and Cancel.
class FakeHost : public IKavDocumentHost {
public:
    // The folder has to come with its closing backslash, as the fixture passes it. It is the
    // test's own temporary folder, so preferences and templates of one test do not reach another.
    explicit FakeHost(const std::wstring& programFolder) : prefs(programFolder), formats(MakeProgramFormats()) {}

    CKavPrefs& GetPrefs() override { return prefs; }
    // Moves the result out, so a second call gives null. With null the new document is made from
    // the default template instead, which is how the two default template tests get there.
    std::unique_ptr<CKavWizardDocument> TakeWizardResult() override { return std::move(wizardResult); }
    std::wstring GetWizardPath() override { return wizardPath; }
    std::wstring GetDefaultAuthor() override { return L"Default Author"; }
    std::wstring GetDefaultCompany() override { return L"Default Company"; }
    // The host keeps ownership; the pointer is good as long as the host lives.
    const CZYFormatInfo* GetFileFormats() override { return formats.get(); }
    PrinterPageSize& GetPrinterPageSize() override { return printer; }
    CWnd* GetMainWindow() override { return nullptr; }
    // A real modal box rather than a canned answer, so that the script thread has a window to find
    // and press. The count goes up before the box is shown, so a cancelled dialog is counted too.
    // The new default template is set on OK alone, as a user's choice would be.
    bool RunPreferencesDialog() override
    {
        ++preferencesShown;
        const bool ok = ::MessageBoxW(nullptr, L"Preferences", L"Preferences", MB_OKCANCEL) == IDOK;
        if (ok)
            prefs.SetDefaultTemplate(templateAfterPreferences);
        return ok;
    }
    // Both flags are written whatever the result is. A cancelled dialog can thus still report
    // changes, and the test can check that the document ignores them.
    bool RunReportPropertiesDialog(CKavDocProperties&, bool& changed, bool& grayscaleChanged) override
    {
        ++reportPropertiesShown;
        changed = reportChanged;
        grayscaleChanged = reportGrayscaleChanged;
        return reportOk;
    }
    COleServerItem* CreateEmbeddedItem(CKavDocument& document) override
    {
        return new CBlankServerItem(document);   // joins the document, which owns it
    }

    CKavPrefs prefs;
    std::unique_ptr<CZYFormatInfo> formats;
    // Given out by reference, so what a page build writes into it stays here for a test to read.
    PrinterPageSize printer;
    std::unique_ptr<CKavWizardDocument> wizardResult;
    std::wstring wizardPath;
    std::wstring templateAfterPreferences;
    int preferencesShown = 0;
    // Unless a test says otherwise the dialog is answered with OK and nothing changed.
    bool reportOk = true;
    bool reportChanged = false;
    bool reportGrayscaleChanged = false;
    int reportPropertiesShown = 0;
};

// The frame's panes as calls in order.
class RecordingFrame : public IKavDocFrame {
public:
    int GetFocusIndex() override { return 1; }
    // The flag becomes part of the recorded text, so one comparison of the list checks both the
    // order of the calls and whether the edits were kept or dropped.
    void EndSectionLabelEdit(bool cancel) override { calls.push_back(cancel ? L"label cancel" : L"label commit"); }
    void EndPictureTitleEdit(bool cancel) override { calls.push_back(cancel ? L"title cancel" : L"title commit"); }
    void EndNoteEdit() override { calls.push_back(L"note"); }
    // A null section is a valid argument and is recorded as "pictures none".
    void ShowSectionPictures(CQVRefPtr<CKavSection> section) override
    {
        calls.push_back(L"pictures " + (section ? section->GetTitle() : std::wstring(L"none")));
    }
    void UpdateCaptionFont() override { calls.push_back(L"caption font"); }
    void RefreshTemplatesPane() override { calls.push_back(L"templates"); }

    std::vector<std::wstring> calls;
};

// Counts the default-grayscale notification.
class CGrayscaleCountingDocument : public CKavDocument {
public:
    // Replaces the base handling without calling it: the notification is counted and has no other
    // effect.
    void OnDefaultGrayscaleChanged() override { ++grayscaleNotes; }
    int grayscaleNotes = 0;
};

// A tag table that cannot be built.
class CBrokenTags : public CKavTags {
public:
    bool BuildTagTable() override { return false; }
};

// CreateTags is where the document gets the tag table for a load, so overriding it makes a load
// fail although the file itself is good.
class CBrokenTagsDocument : public CKavDocument {
protected:
    std::unique_ptr<CKavTags> CreateTags() override { return std::make_unique<CBrokenTags>(); }
};

// True for a folder as well as for a file. Any failure to read the attributes counts as not there.
bool Exists(const std::wstring& path)
{
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Types path into the save dialog and presses Save, confirming the replace
// the dialog asks about when the file is there already.
void ChooseInSaveDialog(DWORD thread, const std::wstring& path)
{
    // The ASSERT macros return from the function they stand in, which must return void. A failure
    // here ends this helper, and the script that called it goes on with its next statement.
    HWND dialog = WaitForThreadWindow(thread, IsFileDialog);
    ASSERT_NE(nullptr, dialog);
    // Looked up before Save is pressed. Afterwards the file may already have been written, and the
    // code below would wait for a question that the dialog had no reason to ask.
    const bool replacing = Exists(path);
    TypeFileName(dialog, path);
    PressButton(dialog, IDOK);
    if (!replacing)
        return;
    // The question runs on the same thread as the file dialog, so the file dialog itself is ruled
    // out by its handle and the question is known by its Yes button.
    HWND confirm = WaitForThreadWindow(
        thread, [dialog](HWND h) { return h != dialog && IsDialogClass(h) && ::GetDlgItem(h, IDYES); });
    ASSERT_NE(nullptr, confirm) << "no question whether to replace the file";
    PressButton(confirm, IDYES);
}

class ReportDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // RecentFiles() follows this pointer without a check, so it must be set before a test body
        // runs. The list has four places.
        app_.m_pRecentFileList = new CRecentFileList(0, L"Recent File List", L"File%d", 4);
        // The documents reach the preferences, formats and dialogs through this one global host.
        // It has to be in place before the first document is opened or made.
        KavSetDocumentHost(&host_);
        // The sample document saved with its pictures inside: the fixture file.
        BuildSampleDocument(source_);
        // The pictures need their files before the save that puts them inside the report. They lie
        // in a folder apart from the one the tests save to.
        GivePicturesFiles(source_, pictures_);
        // A name with Japanese characters and a space, so that the tests opening the fixture also
        // check that wide paths get through unharmed.
        fixture_ = folder_.File(L"\u65e5\u672c report.kvd");
        ASSERT_FALSE(SaveDocumentBytes(source_, fixture_).empty());
        // The expected tree for the tests that load the file back. Ids are numbered by their
        // order, since the real ones differ after a load.
        sourceDump_ = NumberIdsInOrder(DumpDocument(source_));
    }
    // host_ is a member of the fixture and dies with it, so the global pointer must be cleared
    // first.
    void TearDown() override { KavSetDocumentHost(nullptr); }

    // A document of the template, frame-less, deleted by the test.
    std::unique_ptr<CKavDocument> NewDocument()
    {
        // The cast holds because template_ was made with CKavDocument as its runtime class.
        // Auto-delete is switched off right after: a document that deleted itself on closing would
        // be deleted a second time by the unique_ptr.
        auto* pDoc = static_cast<CKavDocument*>(template_->CreateNewDocument());
        pDoc->m_bAutoDelete = FALSE;
        return std::unique_ptr<CKavDocument>(pDoc);
    }
    // Opens as the document template does: the load, then the path.
    std::unique_ptr<CKavDocument> Open(const std::wstring& path)
    {
        // A failed load gives null and destroys the document, closing whatever it had open. The
        // path is set after a successful load, so a document returned from here has both its
        // content and its name.
        std::unique_ptr<CKavDocument> doc = NewDocument();
        if (!doc->OnOpenDocument(path.c_str()))
            return nullptr;
        doc->SetPathName(path.c_str());
        return doc;
    }
    // Newest first. Empty places are skipped, so a fresh list gives an empty vector and not four
    // empty strings.
    std::vector<std::wstring> RecentFiles() const
    {
        std::vector<std::wstring> names;
        for (int i = 0; i < app_.m_pRecentFileList->GetSize(); ++i)
            if (!(*app_.m_pRecentFileList)[i].IsEmpty())
                names.push_back((*app_.m_pRecentFileList)[i].GetString());
        return names;
    }
    // The tree with picture ids numbered in order: a load gives them this run's ids.
    // Cancels any dialog or message box a test does not expect, so that it
    // fails instead of waiting for a user.
    void GuardAgainstDialogs() { guard_ = std::make_unique<CDialogScript>([](DWORD) {}); }
    // Compare the result with sourceDump_ or another Dump. A plain DumpDocument still has the ids
    // of the run and would differ for equal trees.
    static std::wstring Dump(CKavDocument& doc) { return NumberIdsInOrder(DumpDocument(doc)); }

    // The members are built in this order and destroyed in the reverse one. host_ takes its path
    // from folder_, so folder_ must stay above it.
    CWinApp app_;
    TemplateManagerScope templates_;
    TempFolder folder_;
    TempFolder pictures_;
    FakeHost host_{folder_.Path() + L"\\"};
    // No frame and no view class: the template is used through CreateNewDocument, which needs the
    // document class alone.
    std::unique_ptr<CMultiDocTemplate> template_ =
        std::make_unique<CMultiDocTemplate>(IDR_TEST_REPORT_DOC, RUNTIME_CLASS(CKavDocument), nullptr, nullptr);
    CKavBaseDocument source_;
    std::wstring fixture_;
    std::wstring sourceDump_;
    // Declared last and so destroyed first, while the members it may still depend on exist. A test
    // uses either this guard or a script of its own; with both, the guard could cancel the dialog
    // the script is waiting for.
    std::unique_ptr<CDialogScript> guard_;
};

TEST_F(ReportDocumentTest, OpensADocumentUnmodifiedTrackedAndRecorded)
{
    GuardAgainstDialogs();
    std::unique_ptr<CKavDocument> doc = Open(fixture_);
    ASSERT_NE(nullptr, doc);
    EXPECT_FALSE(doc->IsModified());
    // The tracked path is where the document holds its file; the path name is set separately by
    // Open. The two are checked apart because a copy or a failed save must leave both alone.
    EXPECT_EQ(fixture_, doc->GetTrackedPath());
    EXPECT_EQ(fixture_, host_.prefs.GetLastFile());
    EXPECT_EQ(std::vector<std::wstring>{fixture_}, RecentFiles());
    EXPECT_EQ(fixture_, std::wstring(doc->GetPathName().GetString()));
    EXPECT_NE(nullptr, doc->GetPrintIFace());
    EXPECT_EQ(sourceDump_, Dump(*doc));
    // The tracker holds the file open: it cannot be deleted under the document.
    EXPECT_FALSE(::DeleteFileW(fixture_.c_str()));
    // Destroying the document is what closes the tracker. The same delete that was refused a
    // moment ago must now work.
    doc.reset();
    EXPECT_TRUE(::DeleteFileW(fixture_.c_str())) << "the tracker was not closed with the document";
}

// The progress window says what the load is doing: the first pass over the
// embedded pictures, a step each, then the templates, then the document.
TEST_F(ReportDocumentTest, LoadingShowsItsStepsOnTheProgressWindow)
{
    GuardAgainstDialogs();
    const ScopedProgress::ShownAtOnce shown;
    // The recorder has to exist before Open, or the load would be over before anything was noted.
    // That it records is asserted first, so that a broken recorder is not mistaken for a load
    // without steps.
    ProgressRecorder progress;
    ASSERT_TRUE(progress.IsRecording());
    std::unique_ptr<CKavDocument> doc = Open(fixture_);
    ASSERT_NE(nullptr, doc);
    EXPECT_EQ((std::vector<std::wstring>{L"Preprocessing images...", L"Loading templates...", L"Loading..."}),
              progress.Texts());
    // Find gives the index of an event, negative when there is none. The indexes cut the recording
    // into stretches: steps between the first and the second text belong to the pictures, those
    // after "Loading..." to the document. With the texts at 0, 5 and 7, a picture step has to lie
    // between 0 and 5.
    const int pictures = progress.Find(ProgressEvent::Text, 0, L"Preprocessing images...");
    const int templates = progress.Find(ProgressEvent::Text, 0, L"Loading templates...");
    const int loading = progress.Find(ProgressEvent::Text, 0, L"Loading...");
    ASSERT_GE(pictures, 0);
    EXPECT_GT(progress.Count(ProgressEvent::Position, pictures, templates), 0) << "no step per picture";
    EXPECT_GT(progress.Count(ProgressEvent::Position, loading), 0) << "the document was read without steps";
}

TEST_F(ReportDocumentTest, OpensATemplateWithoutRecordingIt)
{
    GuardAgainstDialogs();
    // A byte for byte copy of the fixture, so the extension alone makes it a template. The
    // capitals check that its case does not matter.
    const std::wstring templatePath = folder_.File(L"Trip.KVN");
    ASSERT_TRUE(::CopyFileW(fixture_.c_str(), templatePath.c_str(), FALSE));
    // Set to a known path beforehand: an empty value could not show that the earlier entry was
    // kept.
    host_.prefs.SetLastFile(L"C:\\earlier.kvd");
    std::unique_ptr<CKavDocument> doc = Open(templatePath);
    ASSERT_NE(nullptr, doc);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(templatePath, doc->GetTrackedPath());
    EXPECT_EQ(L"C:\\earlier.kvd", host_.prefs.GetLastFile());
    EXPECT_TRUE(RecentFiles().empty());
    EXPECT_EQ(sourceDump_, Dump(*doc));

    // Takes the path away and marks the document modified, so that the template's content now
    // counts as a new document not yet saved.
    doc->MakeUntitled();
    EXPECT_TRUE(doc->GetPathName().IsEmpty());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(sourceDump_, Dump(*doc)) << "the content stays";
}

TEST_F(ReportDocumentTest, EmptyPathsFailSilently)
{
    GuardAgainstDialogs();
    std::unique_ptr<CKavDocument> doc = NewDocument();
    // Null and empty are both tried on loading and on saving. A message box would be cancelled by
    // the guard, and the last file must stay unset.
    EXPECT_FALSE(doc->LoadFile(nullptr, TRUE));
    EXPECT_FALSE(doc->LoadFile(L"", TRUE));
    EXPECT_FALSE(doc->OnSaveDocument(nullptr));
    EXPECT_FALSE(doc->OnSaveDocument(L""));
    EXPECT_TRUE(host_.prefs.GetLastFile().empty());
}

TEST_F(ReportDocumentTest, SaveThenReopenGivesTheSameModel)
{
    GuardAgainstDialogs();
    std::unique_ptr<CKavDocument> doc = Open(fixture_);
    ASSERT_NE(nullptr, doc);
    // Set so that the flag being clear after the save is the save's doing; a freshly opened
    // document is unmodified anyway.
    doc->SetModifiedFlag(TRUE);
    const std::wstring copy = folder_.File(L"\u0436\u0443\u043a copy.kvd");
    ASSERT_TRUE(doc->OnSaveDocument(copy.c_str()));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(copy, doc->GetTrackedPath());

    doc.reset();
    std::unique_ptr<CKavDocument> reopened = Open(copy);
    ASSERT_NE(nullptr, reopened);
    EXPECT_EQ(sourceDump_, Dump(*reopened));

    // Saving onto the file its own tracker holds replaces it.
    reopened->GetRoot()->SetTitle(L"Changed");
    reopened->SetModifiedFlag(TRUE);
    ASSERT_TRUE(reopened->OnSaveDocument(copy.c_str()));
    EXPECT_EQ(copy, reopened->GetTrackedPath());
    // The title in memory is "Changed" whether or not the file was written. Closing the document
    // and loading the file once more shows what reached the disk.
    reopened.reset();
    std::unique_ptr<CKavDocument> third = Open(copy);
    ASSERT_NE(nullptr, third);
    EXPECT_EQ(L"Changed", third->GetRoot()->GetTitle());
}

TEST_F(ReportDocumentTest, LoadFailsWhenTheTagTableCannotBeBuilt)
{
    GuardAgainstDialogs();
    // Made directly and not through template_, which would give a plain CKavDocument with a
    // working tag table.
    CBrokenTagsDocument doc;
    // Gives the document a title and a modified flag of its own. The failed load must leave both,
    // so it may not clear the document before it knows that it can read the file.
    doc.GetRoot()->SetTitle(L"Before");
    doc.SetModifiedFlag(TRUE);
    const std::wstring before = Dump(doc);
    EXPECT_FALSE(doc.LoadFile(fixture_.c_str(), TRUE));
    EXPECT_EQ(before, Dump(doc));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.GetTrackedPath().empty());
    EXPECT_TRUE(host_.prefs.GetLastFile().empty());
    EXPECT_EQ(nullptr, doc.GetPrintIFace());
}

TEST_F(ReportDocumentTest, SaveAsOntoAReadOnlyTargetKeepsThePathAndStaysModified)
{
    std::unique_ptr<CKavDocument> doc = Open(fixture_);
    ASSERT_NE(nullptr, doc);
    doc->SetModifiedFlag(TRUE);
    const std::wstring locked = folder_.File(L"locked.kvd");
    ASSERT_TRUE(WriteFileBytes(locked, "keep me"));
    // This is what makes the replacement fail. The attribute is taken off again at the end because
    // Windows refuses to delete a read-only file, and the temporary folder has to be emptied.
    ASSERT_TRUE(::SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_READONLY));

    bool messageShown = false;
    // The script runs on its own thread while SaveAsDocument below waits in its dialogs. The
    // target exists, so the helper also answers the question about replacing it before the error
    // message is awaited.
    CDialogScript script([&](DWORD thread) {
        ChooseInSaveDialog(thread, locked);
        HWND box = WaitForThreadWindow(thread, MessageBoxShowing(L"Cannot save the document!"));
        ASSERT_NE(nullptr, box);
        // Read while the box is still open; after the button is pressed there is no window to ask.
        messageShown = WindowText(box) == L"Tessaform Quillet";
        PressButton(box, IDOK);
    });
    doc->SaveAsDocument();
    // Waits for the script thread. The variables it captured by reference may be read after this
    // call and not before.
    script.Finish();
    EXPECT_TRUE(script.ScriptEnded());
    EXPECT_TRUE(messageShown);
    // The new name may be taken over only once the file is written. After the failure the path,
    // the modified flag and the tracker all still speak of the old file.
    EXPECT_EQ(fixture_, std::wstring(doc->GetPathName().GetString()));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(fixture_, doc->GetTrackedPath());
    EXPECT_EQ("keep me", ReadFileBytes(locked));
    ::SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(ReportDocumentTest, SaveAsTakesTheNewPathAndRecordsIt)
{
    std::unique_ptr<CKavDocument> doc = Open(fixture_);
    ASSERT_NE(nullptr, doc);
    doc->SetModifiedFlag(TRUE);
    const std::wstring target = folder_.File(L"\u00e9t\u00e9 \u65e5.kvd");
    CDialogScript script([&](DWORD thread) { ChooseInSaveDialog(thread, target); });
    doc->SaveAsDocument();
    script.Finish();
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(target, std::wstring(doc->GetPathName().GetString()));
    EXPECT_EQ(target, doc->GetTrackedPath());
    // The fixture was recorded by Open earlier, so the list has more than one entry and the newest
    // must be in front.
    EXPECT_EQ(target, RecentFiles().front());
    std::unique_ptr<CKavDocument> reopened = Open(target);
    ASSERT_NE(nullptr, reopened);
    EXPECT_EQ(sourceDump_, Dump(*reopened));
}

TEST_F(ReportDocumentTest, SaveAsArchiveWritesThePictureFolderAndLeavesTheDocumentAlone)
{
    std::unique_ptr<CKavDocument> doc = Open(fixture_);
    ASSERT_NE(nullptr, doc);
    doc->SetModifiedFlag(TRUE);
    const int32_t mode = doc->GetProperties().GetPictureSaveMode();
    // The document must start in another mode. If it already saved into a folder, finding the mode
    // unchanged at the end would prove nothing.
    ASSERT_NE(kSavePicturesInFolder, mode);
    const std::wstring archive = folder_.File(L"Archive.kvd");
    CDialogScript script([&](DWORD thread) { ChooseInSaveDialog(thread, archive); });
    doc->OnSaveAsArchive();
    script.Finish();

    ASSERT_TRUE(Exists(archive));
    // The folder is named after the archive without its extension: "Archive.kvd" gives "Archive
    // Images" beside it.
    const std::wstring pictureFolder = folder_.File(L"Archive Images");
    EXPECT_FALSE(FilesIn(pictureFolder).empty()) << "no pictures in the archive's folder";
    // The copy states its own mode in the file, while the open document is back in the mode it
    // had, as compared below.
    EXPECT_NE(std::string::npos, ReadFileBytes(archive).find("SavePicType='2'"));
    // Writing an archive is not a save of the document: its changes are still unsaved under its
    // own path, so the flag must stay on.
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(fixture_, std::wstring(doc->GetPathName().GetString()));
    EXPECT_EQ(fixture_, doc->GetTrackedPath());
    EXPECT_EQ(mode, doc->GetProperties().GetPictureSaveMode());

    std::unique_ptr<CKavDocument> reopened = Open(archive);
    ASSERT_NE(nullptr, reopened);
    EXPECT_EQ(sourceDump_, Dump(*reopened));
}

TEST_F(ReportDocumentTest, SaveAsArchiveCancelledRestoresThePictureSaveMode)
{
    std::unique_ptr<CKavDocument> doc = Open(fixture_);
    ASSERT_NE(nullptr, doc);
    const int32_t mode = doc->GetProperties().GetPictureSaveMode();
    CDialogScript script([&](DWORD thread) {
        HWND dialog = WaitForThreadWindow(thread, IsFileDialog);
        ASSERT_NE(nullptr, dialog);
        PressButton(dialog, IDCANCEL);
    });
    doc->OnSaveAsArchive();
    script.Finish();
    EXPECT_EQ(mode, doc->GetProperties().GetPictureSaveMode());
    // The document was freshly opened and nothing was saved, so any switching of the mode for the
    // copy must not leave it marked as modified.
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(ReportDocumentTest, SaveAsTemplateSetsTheTemplateFolderWithABackslash)
{
    std::unique_ptr<CKavDocument> doc = Open(fixture_);
    ASSERT_NE(nullptr, doc);
    const std::wstring templateFolder = folder_.File(L"Templates \u65e5");
    ASSERT_TRUE(::CreateDirectoryW(templateFolder.c_str(), nullptr));
    // Taken before the save for comparison, because saving under another name would normally
    // rename the document as well.
    const CString title = doc->GetTitle();
    const std::wstring target = templateFolder + L"\\Mine.kvn";
    CDialogScript script([&](DWORD thread) { ChooseInSaveDialog(thread, target); });
    doc->SaveAsTemplate();
    script.Finish();

    ASSERT_TRUE(Exists(target));
    // The folder comes from the path chosen in the dialog, cut after the last backslash: what is
    // left of "Mine.kvn" is the folder with its separator, ready for a file name to be appended.
    EXPECT_EQ(templateFolder + L"\\", host_.prefs.GetTemplateFolder());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(title, doc->GetTitle());
    EXPECT_EQ(fixture_, std::wstring(doc->GetPathName().GetString()));
    EXPECT_EQ(fixture_, doc->GetTrackedPath());
    std::unique_ptr<CKavDocument> reopened = Open(target);
    ASSERT_NE(nullptr, reopened);
    EXPECT_EQ(sourceDump_, Dump(*reopened));
}

TEST_F(ReportDocumentTest, MissingDefaultTemplateAsksForPreferencesAndCancelAbandons)
{
    // The host has no wizard result, so OnNewDocument turns to the default template, and this name
    // leads to no file.
    host_.prefs.SetDefaultTemplate(L"no such template.kvn");
    std::unique_ptr<CKavDocument> doc = NewDocument();
    bool messageShown = false, preferencesShown = false;
    // Two windows come one after the other: first the message, then the preferences once it is
    // closed. The script must answer them in this order, since the second does not exist while the
    // first is open.
    CDialogScript script([&](DWORD thread) {
        HWND box = WaitForThreadWindow(
            thread, MessageBoxShowing(L"Can't open default template. Choose correct file in Preferences dialog."));
        ASSERT_NE(nullptr, box);
        messageShown = WindowText(box) == L"Tessaform Quillet";
        PressButton(box, IDOK);
        HWND preferences = WaitForThreadWindow(thread, DialogTitled(L"Preferences"));
        ASSERT_NE(nullptr, preferences);
        preferencesShown = true;
        PressButton(preferences, IDCANCEL);
    });
    EXPECT_FALSE(doc->OnNewDocument());
    script.Finish();
    EXPECT_TRUE(messageShown);
    EXPECT_TRUE(preferencesShown);
    // Cancel ends the attempt. A count of two would mean that the document asked again instead of
    // giving up.
    EXPECT_EQ(1, host_.preferencesShown);
}

TEST_F(ReportDocumentTest, PreferencesNamingATemplateMakeTheNewDocument)
{
    // The program folder of the host is folder_, and its "Templates" subfolder is where a bare
    // template name is looked up. No preference names that folder here, so the test relies on the
    // default.
    ASSERT_TRUE(::CreateDirectoryW(folder_.File(L"Templates").c_str(), nullptr));
    const std::wstring templatePath = folder_.File(L"Templates\\default.kvn");
    ASSERT_TRUE(::CopyFileW(fixture_.c_str(), templatePath.c_str(), FALSE));
    // The first attempt fails on this name. OK in the preferences puts templateAfterPreferences in
    // its place, and the second attempt finds the copy made above.
    host_.prefs.SetDefaultTemplate(L"missing.kvn");
    host_.templateAfterPreferences = L"default.kvn";  // found in the template folder
    std::unique_ptr<CKavDocument> doc = NewDocument();
    CDialogScript script([&](DWORD thread) {
        HWND box = WaitForThreadWindow(thread, MessageBoxShowing(
            L"Can't open default template. Choose correct file in Preferences dialog."));
        ASSERT_NE(nullptr, box);
        PressButton(box, IDOK);
        HWND preferences = WaitForThreadWindow(thread, DialogTitled(L"Preferences"));
        ASSERT_NE(nullptr, preferences);
        PressButton(preferences, IDOK);
    });
    EXPECT_TRUE(doc->OnNewDocument());
    script.Finish();
    EXPECT_EQ(1, host_.preferencesShown);
    // The content comes from a template, but the document is new: it has no path and counts as
    // unsaved from the start.
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(doc->GetPathName().IsEmpty());
    EXPECT_EQ(L"Default Author", doc->GetProperties().GetAuthor());
    EXPECT_EQ(L"Default Company", doc->GetProperties().GetCompany());
    EXPECT_EQ(sourceDump_, Dump(*doc));
    EXPECT_TRUE(host_.prefs.GetLastFile().empty()) << "a template is not the last file";
    EXPECT_NE(nullptr, doc->GetPrintIFace());
}

TEST_F(ReportDocumentTest, TakesTheWizardResultOver)
{
    GuardAgainstDialogs();
    host_.wizardResult = std::make_unique<CKavWizardDocument>(nullptr);
    CKavDocProperties& wizard = host_.wizardResult->GetProperties();
    wizard.SetTitle(L"Trip \u65e5");
    wizard.SetCompany(L"Own Company");
    CQVRefPtr<CKavSection> child(new CKavSection(CQVRefPtr<CKavObject>(host_.wizardResult->GetRoot().Get()), L"Day 1"));
    host_.wizardResult->GetRoot()->InsertChild(child, nullptr);
    // The path belongs to the result as the host reports it. The document must track this file
    // although its content comes from the wizard's tree.
    host_.wizardPath = fixture_;

    std::unique_ptr<CKavDocument> doc = NewDocument();
    ASSERT_TRUE(doc->OnNewDocument());
    EXPECT_EQ(nullptr, host_.wizardResult) << "the application still holds the result";
    EXPECT_EQ(L"Trip \u65e5", std::wstring(doc->GetTitle().GetString()));
    // The wizard left the author empty and set a company. The defaults fill what is empty and do
    // not replace what is there: the author becomes "Default Author", the company stays "Own
    // Company".
    EXPECT_EQ(L"Default Author", doc->GetProperties().GetAuthor());
    EXPECT_EQ(L"Own Company", doc->GetProperties().GetCompany());
    ASSERT_EQ(1u, doc->GetRoot()->GetChildren().size());
    EXPECT_EQ(L"Day 1", doc->GetRoot()->GetChildren()[0]->GetTitle());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(fixture_, doc->GetTrackedPath());
    EXPECT_NE(nullptr, doc->GetPrintIFace());
    // child is declared before doc and so outlives it. It is taken out of its tree here, before
    // the document goes.
    child->Detach();
}

TEST_F(ReportDocumentTest, BuildPagesGivesTheLandedBuildersPagesAndClearPagesResets)
{
    GuardAgainstDialogs();
    std::unique_ptr<CKavDocument> doc = Open(fixture_);
    ASSERT_NE(nullptr, doc);
    ASSERT_FALSE(doc->GetRoot()->GetChildren().empty());
    // The last section is made the current one, so that the start page is not the first page: a
    // start page left at 0 would be noticed.
    CQVRefPtr<CKavSection> last = doc->GetRoot()->GetChildren().back();
    doc->SetCurrentSection(last);

    for (bool printMode : {false, true}) {
        SCOPED_TRACE(printMode ? "print" : "export");
        // The reference is built for each mode with a fresh list and a fresh printer size,
        // straight from the page builder with the same properties and section. Nothing left from
        // the first round can make the second one agree.
        KavPageList expected;
        int32_t expectedStart = 0;
        PrinterPageSize printer;
        PageBuildServices services;
        services.printerSize = &printer;
        ASSERT_TRUE(BuildReportPages(MakeReportBuildData(doc->GetProperties(), last), printMode, expected,
                                     expectedStart, services));
        ASSERT_TRUE(doc->BuildPages(printMode));
        EXPECT_EQ(static_cast<int>(expected.size()), doc->GetPageCount());
        EXPECT_EQ(expectedStart, doc->GetStartPage());
        EXPECT_GT(doc->GetStartPage(), 0);
    }
    // This is the host's printer and not the local one given to the reference run, so the values
    // got here through BuildPages.
    EXPECT_EQ(2100, host_.printer.width) << "the printer's unknown width is written back";
    EXPECT_EQ(2970, host_.printer.height);

    doc->ClearPages();
    EXPECT_EQ(0, doc->GetPageCount());
    EXPECT_EQ(0, doc->GetStartPage());
    // Clearing twice checks that an already empty page list is accepted.
    doc->ClearPages();
    EXPECT_EQ(0, doc->GetStartPage());
}

TEST_F(ReportDocumentTest, SaveCommandIsEnabledExactlyWhenModified)
{
    GuardAgainstDialogs();
    class CRecordingCmdUI : public CCmdUI {
    public:
        void Enable(BOOL bOn) override { enabled = bOn; }
        // Neither TRUE nor FALSE, so a handler that does not call Enable fails the comparison for
        // either state.
        BOOL enabled = -1;
    };
    std::unique_ptr<CKavDocument> doc = Open(fixture_);
    ASSERT_NE(nullptr, doc);
    // Back to FALSE at the end, to see the command switched off again and not merely off at the
    // start.
    for (BOOL modified : {FALSE, TRUE, FALSE}) {
        doc->SetModifiedFlag(modified);
        CRecordingCmdUI cmdUI;
        cmdUI.m_nID = ID_FILE_SAVE;
        // Sends the update request through the command routing, as a menu would, so the test needs
        // no frame. TRUE means that the document handled it.
        EXPECT_TRUE(doc->OnCmdMsg(ID_FILE_SAVE, CN_UPDATE_COMMAND_UI, &cmdUI, nullptr));
        EXPECT_EQ(modified, cmdUI.enabled);
    }
}

// A report cut off in the middle opens with every section read before the
// cut, after the error list; the file stays as it was. It used to open as
// nothing at all.
TEST_F(ReportDocumentTest, AFileCutOffOpensWithWhatWasReadAndItsErrorsAndIsLeftAsItWas)
{
    const std::wstring damaged = folder_.File(L"damaged.kvd");
    const std::string bytes = ReadFileBytes(fixture_);
    // Cut before the last section of the tree.
    const size_t cut = bytes.rfind("<Leaf ");
    ASSERT_NE(std::string::npos, cut);
    const std::string kept = bytes.substr(0, cut);
    ASSERT_TRUE(WriteFileBytes(damaged, kept));
    // The sections of the file before the cut.
    size_t leafs = 0;
    // Stepping on by one after each hit keeps find from returning the same place for ever. With
    // four sections in the whole file the cut leaves three to be counted.
    for (size_t at = 0; (at = kept.find("<Leaf ", at)) != std::string::npos; ++at)
        ++leafs;
    ASSERT_GE(leafs, 2u);

    std::vector<std::wstring> lines;
    CDialogScript script([&](DWORD thread) {
        HWND errors = WaitForThreadWindow(thread, DialogTitled(L"Errors"));
        ASSERT_NE(nullptr, errors);
        HWND list = ::GetDlgItem(errors, 1174);
        const int count = static_cast<int>(::SendMessageW(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            // LB_GETTEXTLEN does not count the closing null, but LB_GETTEXT writes one. It lands
            // on the string's own terminator, so the length fits exactly. The lines are copied
            // before OK is pressed, because the list goes away with the dialog.
            std::wstring line(static_cast<size_t>(::SendMessageW(list, LB_GETTEXTLEN, i, 0)), L'\0');
            ::SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line.data()));
            lines.push_back(line);
        }
        PressButton(errors, IDOK);
    });
    std::unique_ptr<CKavDocument> doc = Open(damaged);
    script.Finish();
    ASSERT_NE(nullptr, doc) << "the document opened as nothing";
    ASSERT_FALSE(lines.empty()) << "no error list";
    // Every section read is there: as many as the file holds before the cut.
    const std::wstring dump = DumpDocument(*doc);
    // Counted in the plain dump: the numbering of picture ids does not matter for the number of
    // sections.
    size_t sections = 0;
    for (size_t at = 0; (at = dump.find(L"Section '", at)) != std::wstring::npos; ++at)
        ++sections;
    EXPECT_EQ(leafs, sections) << dump;
    EXPECT_NE(std::wstring::npos, dump.find(source_.GetRoot()->GetChildren().front()->GetTitle())) << dump;
    // Nothing is written back unless the user saves.
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(damaged, doc->GetTrackedPath());
    // The document is closed first, so the comparison also covers anything that closing might have
    // written.
    doc.reset();
    EXPECT_EQ(kept, ReadFileBytes(damaged));
}

// A file that is no report at all fails with its errors.
TEST_F(ReportDocumentTest, AFileThatIsNoReportFailsToLoadAndShowsItsErrors)
{
    // A good report is open before the bad file is loaded into the same document. That gives the
    // failure something to spoil: the flag, the tracked path and the last file must all stay as
    // they were.
    std::unique_ptr<CKavDocument> doc = Open(fixture_);
    ASSERT_NE(nullptr, doc);
    const std::wstring damaged = folder_.File(L"damaged.kvd");
    ASSERT_TRUE(WriteFileBytes(damaged, "this is no report"));
    // A successful load clears this flag, so finding it still set shows that the failed one did
    // not get that far.
    doc->SetModifiedFlag(TRUE);
    bool errorsShown = false;
    CDialogScript script([&](DWORD thread) {
        HWND errors = WaitForThreadWindow(thread, DialogTitled(L"Errors"));
        ASSERT_NE(nullptr, errors);
        errorsShown = true;
        PressButton(errors, IDOK);
    });
    EXPECT_FALSE(doc->LoadFile(damaged.c_str(), TRUE));
    script.Finish();
    EXPECT_TRUE(errorsShown);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(fixture_, doc->GetTrackedPath());
    EXPECT_EQ(fixture_, host_.prefs.GetLastFile());
    EXPECT_EQ("this is no report", ReadFileBytes(damaged));
}

// Damaged JPEGs were inserted without a word and shown as grey placeholders
// with "Width: 0 Height: 0": a picture that cannot be read is not inserted,
// and one message names every such file of the insertion.
TEST_F(ReportDocumentTest, PicturesThatCannotBeReadAreNotInsertedAndNamedInOneMessage)
{
    std::unique_ptr<CKavDocument> doc = Open(fixture_);
    ASSERT_NE(nullptr, doc);
    CImageManager& images = GetImageManager();
    const std::wstring bmp = folder_.File(L"pattern.bmp");
    ASSERT_TRUE(WriteFileBytes(bmp, MakePatternBmp(160, 120)));
    ImageExportRequest request(0, 0, L"JPG", 0, false);
    // The JPEG is made here from the bitmap by the image manager itself, so the undamaged file is
    // one that it can certainly be expected to read.
    ASSERT_TRUE(images.EncodeImage(images.AddImageFile(bmp), &request));
    const std::string jpeg(reinterpret_cast<const char*>(request.GetBytes()), request.GetSize());
    const DamagedJpegs damaged = DamageJpeg(jpeg);
    ASSERT_FALSE(damaged.cutShort.empty());
    const std::wstring good = folder_.File(L"good.jpg");
    const std::wstring cut = folder_.File(L"cut short.jpg");
    const std::wstring garbage = folder_.File(L"garbage after the header.jpg");
    ASSERT_TRUE(WriteFileBytes(good, jpeg));
    ASSERT_TRUE(WriteFileBytes(cut, damaged.cutShort));
    ASSERT_TRUE(WriteFileBytes(garbage, damaged.garbageAfterHeader));

    CQVRefPtr<CKavSection> section = doc->GetRoot();
    const size_t before = section->GetPictures().size();
    int messages = 0;
    CDialogScript script([&](DWORD thread) {
        HWND box = WaitForThreadWindow(
            thread, MessageBoxShowing(L"These pictures cannot be read and were not added:\n" + cut + L"\n" + garbage));
        ASSERT_NE(nullptr, box);
        ++messages;
        PressButton(box, IDOK);
    });
    // The good file stands between the damaged ones, to show that a failure does not stop the
    // files after it. The index -1 puts the picture at the end, where it is looked for below.
    doc->InsertImageFiles({cut, good, garbage}, -1, section, true, true);
    script.Finish();
    EXPECT_EQ(1, messages);
    ASSERT_EQ(before + 1, section->GetPictures().size());
    // The description comes from the file name without its extension: "good.jpg" gives "good".
    EXPECT_EQ(L"good", section->GetPictures().back()->GetDescription());
}

TEST_F(ReportDocumentTest, SavingAnUntitledDocumentAsksForAName)
{
    // A wizard result with a title and no path is the shortest way to an untitled document: no
    // default template is needed.
    host_.wizardResult = std::make_unique<CKavWizardDocument>(nullptr);
    host_.wizardResult->GetProperties().SetTitle(L"Trip");
    std::unique_ptr<CKavDocument> doc = NewDocument();
    ASSERT_TRUE(doc->OnNewDocument());
    const std::wstring target = folder_.File(L"\u65e5 trip.kvd");
    std::wstring offered;
    // The helper returns the name that the dialog proposed before it types the target, so both can
    // be checked.
    CDialogScript script([&](DWORD thread) { offered = AnswerFileDialog(thread, target); });
    // A null path means that none is known and the user has to be asked.
    EXPECT_TRUE(doc->DoSave(nullptr));
    script.Finish();
    EXPECT_EQ(L"Trip.kvd", offered);
    EXPECT_EQ(target, std::wstring(doc->GetPathName().GetString()));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(target, doc->GetTrackedPath());
    EXPECT_EQ(target, host_.prefs.GetLastFile());
    EXPECT_TRUE(Exists(target));
}

TEST_F(ReportDocumentTest, DrivesTheFramesPanesOnlyWhenLinked)
{
    GuardAgainstDialogs();
    std::unique_ptr<CKavDocument> doc = Open(fixture_);
    ASSERT_NE(nullptr, doc);
    doc->CommitPendingEdits(true);   // no frame: nothing to do
    doc->RefreshTemplatesPane();

    RecordingFrame frame;
    // frame is declared after doc and so is destroyed before it. The link must be cut again at the
    // end of the test, or the document would keep a pointer to a frame that is gone.
    doc->SetDocFrame(&frame);
    EXPECT_EQ(&frame, doc->GetDocFrame());
    // Gives "label cancel", "title cancel", "note"; the call with false gives the same three with
    // "commit". The note has no cancel of its own and is ended alike both times.
    doc->CommitPendingEdits(true);
    doc->CommitPendingEdits(false);
    doc->RefreshTemplatesPane();
    doc->SetCurrentSection(doc->GetRoot());
    ASSERT_TRUE(doc->OnSaveDocument(folder_.File(L"saved.kvd").c_str()));
    ASSERT_TRUE(doc->LoadFile(fixture_.c_str(), FALSE));
    EXPECT_EQ(nullptr, doc->GetCurrentSection()) << "the old tree's section stayed current";
    const std::vector<std::wstring> expected = {
        L"label cancel", L"title cancel", L"note", L"label commit", L"title commit", L"note", L"templates",
        L"pictures Trip to the coast", L"caption font"};
    // The whole list is compared, so extra calls fail as well: when the load drops the current
    // section, no "pictures none" may appear.
    EXPECT_EQ(expected, frame.calls);
    doc->SetDocFrame(nullptr);
}

TEST_F(ReportDocumentTest, ReportPropertiesDialogMarksChangesAndCanCancel)
{
    GuardAgainstDialogs();
    CGrayscaleCountingDocument doc;
    // With the preference off the dialog is skipped, and the answer is true, as if the user had
    // pressed OK.
    host_.prefs.showReportProperties = false;
    EXPECT_TRUE(doc.ShowReportPropertiesDialog());
    EXPECT_EQ(0, host_.reportPropertiesShown);

    host_.prefs.showReportProperties = true;
    const struct {
        bool ok, changed, grayscale;
        bool result, modified;
        int notes;
    } cases[] = {
        {false, true, true, false, false, 0},
        {true, false, false, true, false, 0},
        {true, true, false, true, true, 0},
        {true, true, true, true, true, 1},
    };
    for (const auto& c : cases) {
        doc.SetModifiedFlag(FALSE);
        doc.grayscaleNotes = 0;
        host_.reportOk = c.ok;
        host_.reportChanged = c.changed;
        host_.reportGrayscaleChanged = c.grayscale;
        EXPECT_EQ(c.result, doc.ShowReportPropertiesDialog());
        EXPECT_EQ(c.modified, doc.IsModified() != FALSE);
        EXPECT_EQ(c.notes, doc.grayscaleNotes);
    }
    // One for each case. The call made with the preference off has added nothing.
    EXPECT_EQ(4, host_.reportPropertiesShown);
}

TEST_F(ReportDocumentTest, TheEmbeddedItemComesFromTheApplication)
{
    GuardAgainstDialogs();
    std::unique_ptr<CKavDocument> doc = NewDocument();
    COleServerItem* item = doc->GetEmbeddedItem();
    ASSERT_NE(nullptr, item);
    // The item belongs to the document, so the test does not delete it.
    EXPECT_EQ(doc.get(), item->GetDocument());
    EXPECT_EQ(item, doc->GetEmbeddedItem()) << "made once";
}

TEST(ReportDocumentNames, TemplatePathsByTheirLastExtension)
{
    // The extension is what follows the last dot of the file name. A dot in a folder name does not
    // count, "b.kvn.kvd" is a report, and the empty path is no template.
    const struct {
        const wchar_t* path;
        bool isTemplate;
    } cases[] = {
        {L"C:\\a\\b.kvn", true},     {L"C:\\a\\b.KVN", true},  {L"C:\\a\\b.Kvn", true},
        {L"C:\\a\\b.kvd", false},    {L"C:\\a.kvn\\b", false}, {L"C:\\a\\b.kvn.kvd", false},
        {L"C:\\a\\b", false},        {L"", false},             {L"b.kvn", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.isTemplate, IsReportTemplatePath(c.path)) << ::testing::PrintToString(std::wstring(c.path));
    EXPECT_EQ(2048, CKavDocument::GetFileKind(L"x.kvd"));
}

}  // namespace
