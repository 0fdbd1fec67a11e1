// The framework documents: serial numbers, names, the modified flag and its
// views, the Save As name, and open and save through the block archive.

#include "framework/Document.h"
#include "framework/DocManager.h"

#include "TempFolder.h"
#include "TestResource.h"
#include "classlib/DocTemplate.h"
#include "classlib/View.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Writing and reading must name the same tag, or BeginBlock will not find the block again on
// loading.
constexpr uint8_t kContentTag = 7;

// Adds nothing to the base; the tests need only an object that CreatePrintIFace can put in place.
class CCountingPrintIFace : public CQVPrintIFace {
};

// A small document: a text and a number in one block; its Save As prompt
// records what it was offered and answers from the test.
class CTestReportDoc : public CQVDocument {
    DECLARE_DYNCREATE(CTestReportDoc)
public:
    std::wstring m_text;
    int m_number = 0;
    // One entry per notification, so both the number and the order of the views told can be
    // checked.
    std::vector<std::pair<BOOL, CView*>> m_modifiedNotes;
    // The names as they were on entry to the prompt, before a chosen name replaces them.
    std::vector<CString> m_offeredNames;
    CString m_chosenName;   // empty: the user cancels
    bool m_failMidWrite = false;  // a save breaks off after half the content

    // The tests keep these documents on the stack or in a unique_ptr, so the framework must never
    // delete one.
    CTestReportDoc() { m_bAutoDelete = FALSE; }

    // Writes the member directly, so a title can be given without a path or a file.
    void SetTitleForTest(LPCWSTR title) { m_strTitle = title; }

    // The order of fields is the format: text, then number, inside one block, the same for both
    // directions. A change to one branch needs the same change in the other.
    void SerializeDocument(CQVBlockArchive& archive, UINT) override
    {
        if (archive.IsLoading()) {
            if (!archive.BeginBlock(kContentTag))
                throw CQVArchiveException(1);
            // Both values go into locals first and reach the members only after EndBlock. If the
            // data ends early the exception leaves the document's old content in place, which the
            // truncated-file test relies on.
            std::wstring text = archive.ReadString();
            int number = archive.ReadInt();
            archive.EndBlock();
            m_text = std::move(text);
            m_number = number;
            return;
        }
        archive.BeginBlock(kContentTag);
        archive.WriteString(m_text);
        // Breaks off with the block open and the text already given to the archive, so the save
        // fails after writing has begun rather than before.
        if (m_failMidWrite)
            throw CQVArchiveException(1);
        archive.WriteInt(m_number);
        archive.EndBlock();
    }
    void OnModifiedChanged(BOOL bModified, CView* pView) override { m_modifiedNotes.push_back({bModified, pView}); }
    BOOL PromptSaveAsName(CString& rPath) override
    {
        // Recorded before the cancel check, so a cancelled prompt also leaves its proposal behind
        // for the test.
        m_offeredNames.push_back(rPath);
        if (m_chosenName.IsEmpty())
            return FALSE;
        rPath = m_chosenName;
        return TRUE;
    }
    void CreatePrintIFace() override { m_pPrintIFace = std::make_unique<CCountingPrintIFace>(); }
};
IMPLEMENT_DYNCREATE(CTestReportDoc, CQVDocument)

class CBlankView : public CView {
public:
    // The views serve only as addresses that the notifications can name, so there is nothing to
    // draw.
    void OnDraw(CDC*) override {}
};

// Two templates in a document manager; the report template's extensions are
// ".kvd;.kvn".
class DocumentTest : public ::testing::Test {
protected:
    // The report template goes in first, which matters wherever the manager looks through its
    // templates in order.
    void SetUp() override
    {
        // No frame or view class is given: the tests make the documents themselves and attach them
        // with AddDocument.
        m_pReports = new CMultiDocTemplate(IDR_TEST_REPORTTYPE, RUNTIME_CLASS(CTestReportDoc), nullptr, nullptr);
        m_pTemplates = new CMultiDocTemplate(IDR_TEST_TEMPLATETYPE, RUNTIME_CLASS(CTestReportDoc), nullptr, nullptr);
        m_manager.AddDocTemplate(m_pReports);
        m_manager.AddDocTemplate(m_pTemplates);
    }
    // Attaching the document to the report template is what gives it an extension to propose; a
    // document made without this offers its bare title. The caller owns the result, and as a local
    // of the test it is gone before the fixture's manager.
    std::unique_ptr<CTestReportDoc> NewReport(LPCWSTR title = L"Report 1")
    {
        auto pDoc = std::make_unique<CTestReportDoc>();
        m_pReports->AddDocument(pDoc.get());
        pDoc->SetTitleForTest(title);
        return pDoc;
    }

    CQVDocManager m_manager;
    CMultiDocTemplate* m_pReports = nullptr;     // owned by the manager
    CMultiDocTemplate* m_pTemplates = nullptr;   // owned by the manager
    TempFolder m_folder;
};

TEST(DocumentBasicsTest, SerialNumbersCountUpPerConstruction)
{
    CTestReportDoc first;
    CTestReportDoc second;
    auto third = std::make_unique<CTestReportDoc>();
    // Only a lower bound can be checked here, because documents made by earlier tests in the same
    // process have taken numbers too. The checks that follow are relative to this first number.
    EXPECT_GE(first.GetSerialNumber(), 1);
    EXPECT_EQ(second.GetSerialNumber(), first.GetSerialNumber() + 1);
    EXPECT_EQ(third->GetSerialNumber(), first.GetSerialNumber() + 2);
    third.reset();
    CTestReportDoc fourth;   // a destroyed document gives no number back
    EXPECT_EQ(fourth.GetSerialNumber(), first.GetSerialNumber() + 3);
}

// The cut is at the last dot, so "a.b.kvd" keeps "a.b". A title without a dot stays whole, and
// ".kvd", whose only dot comes first, leaves an empty name.
TEST(DocumentBasicsTest, DocNameIsTheTitleWithoutItsLastExtension)
{
    const struct {
        LPCWSTR title;
        LPCWSTR name;
    } cases[] = {
        {L"a.b.kvd", L"a.b"},
        {L"Report", L"Report"},
        {L"Report 1.kvd", L"Report 1"},
        {L".kvd", L""},
        {L"", L""},
    };
    for (const auto& c : cases) {
        CTestReportDoc doc;
        doc.SetTitleForTest(c.title);
        EXPECT_STREQ(c.name, doc.GetDocName().GetString()) << "title " << ::testing::PrintToString(std::wstring(c.title));
    }
}

// Notifications follow a change of the flag, not the call. With two views, setting it gives two
// notes, setting it again adds none, and clearing it brings the total to four.
TEST(DocumentBasicsTest, ModifiedFlagNotifiesEachViewOncePerChange)
{
    CTestReportDoc doc;
    CBlankView first, second;
    doc.AddView(&first);
    doc.AddView(&second);
    using Notes = std::vector<std::pair<BOOL, CView*>>;

    doc.SetModifiedFlag(FALSE);   // already clear
    EXPECT_TRUE(doc.m_modifiedNotes.empty());
    doc.SetModifiedFlag(TRUE);
    EXPECT_EQ(doc.m_modifiedNotes, (Notes{{TRUE, &first}, {TRUE, &second}}));
    doc.SetModifiedFlag(TRUE);    // already set
    EXPECT_EQ(doc.m_modifiedNotes.size(), 2u);
    EXPECT_TRUE(doc.IsModified());
    doc.SetModifiedFlag(FALSE);
    EXPECT_EQ(doc.m_modifiedNotes, (Notes{{TRUE, &first}, {TRUE, &second}, {FALSE, &first}, {FALSE, &second}}));
    EXPECT_FALSE(doc.IsModified());
    // The views are locals declared after the document and are destroyed before it, so they are
    // taken off its list first.
    doc.RemoveView(&first);
    doc.RemoveView(&second);
}

TEST(DocumentBasicsTest, PrintInterfaceDefaults)
{
    CQVPrintIFace print;
    EXPECT_EQ(1, print.GetStartPage());
    EXPECT_TRUE(print.CanPrint());
    EXPECT_TRUE(print.UpdateScale(nullptr, nullptr));
    // These calls return nothing to compare; they check that the default steps can be run with
    // null arguments.
    print.OnPagesChanged();
    print.BeginPrinting(nullptr);
    print.PrepareDevice(nullptr, nullptr);
    print.PrepareDC(nullptr, nullptr);
    print.EndPrinting(nullptr, nullptr);

    // A document that has been neither started nor loaded has no print interface, and its page
    // index begins at 0.
    CQVDocument doc;
    EXPECT_EQ(nullptr, doc.GetPrintIFace());
    EXPECT_EQ(0, doc.GetPreviewPageIndex());
    EXPECT_FALSE(doc.IsReportDocument());
}

TEST(DocumentBasicsTest, NewDocumentMakesThePrintInterfaceAndDeleteClearsIt)
{
    CTestReportDoc doc;
    EXPECT_EQ(nullptr, doc.GetPrintIFace());
    // Construction alone makes no print interface; OnNewDocument has CreatePrintIFace do it, which
    // the null check before and the check after show.
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_NE(nullptr, doc.GetPrintIFace());
    EXPECT_FALSE(doc.IsModified());
    doc.DeletePrintIFace();
    EXPECT_EQ(nullptr, doc.GetPrintIFace());
}

// The title is cut at the first colon, slash or backslash and the first extension of the template
// is added: "a:b/c" is cut at the colon to "a" and becomes "a.kvd".
TEST_F(DocumentTest, SaveAsProposesTheTitleCutAtPathCharactersWithTheFirstExtension)
{
    const struct {
        LPCWSTR title;
        LPCWSTR proposed;
    } cases[] = {
        {L"Report 1", L"Report 1.kvd"},
        {L"Sales: March", L"Sales.kvd"},
        {L"North/South", L"North.kvd"},
        {L"East\\West", L"East.kvd"},
        {L"a:b/c", L"a.kvd"},
    };
    for (const auto& c : cases) {
        auto pDoc = NewReport(c.title);
        // Set beforehand, so that the check after the cancelled save would notice a flag wrongly
        // cleared.
        pDoc->SetModifiedFlag(TRUE);
        // A null path makes DoSave ask. The chosen name is still empty, so the prompt answers
        // FALSE and the save is given up.
        EXPECT_FALSE(pDoc->DoSave(nullptr, TRUE)) << "the user cancelled";
        ASSERT_EQ(pDoc->m_offeredNames.size(), 1u);
        EXPECT_STREQ(c.proposed, pDoc->m_offeredNames[0].GetString());
        EXPECT_TRUE(pDoc->IsModified()) << "a cancelled save changes nothing";
        EXPECT_TRUE(pDoc->GetPathName().IsEmpty());
    }

    // A copy of a document without a path starts from nothing; without an
    // extension string, the title alone.
    auto copy = NewReport(L"Report 2");
    copy->DoSave(L"", FALSE);
    ASSERT_EQ(copy->m_offeredNames.size(), 1u);
    EXPECT_STREQ(L"", copy->m_offeredNames[0].GetString());
    // Never added to a template, so there is no extension string to take from and the title is
    // offered unchanged.
    CTestReportDoc loose;
    loose.SetTitleForTest(L"Loose");
    loose.DoSave(nullptr, TRUE);
    ASSERT_EQ(loose.m_offeredNames.size(), 1u);
    EXPECT_STREQ(L"Loose", loose.m_offeredNames[0].GetString());
}

TEST_F(DocumentTest, SaveAsSavesUnderTheChosenNameAndASavedDocumentOffersItsPath)
{
    auto pDoc = NewReport();
    pDoc->m_text = L"chosen";
    pDoc->SetModifiedFlag(TRUE);
    const std::wstring path = m_folder.File(L"chosen.kvd");
    // A name that is not empty makes the prompt accept and hand this path back.
    pDoc->m_chosenName = path.c_str();
    ASSERT_TRUE(pDoc->DoSave(nullptr, TRUE));
    EXPECT_FALSE(pDoc->IsModified());
    // Windows file names do not depend on case, so neither does the comparison.
    EXPECT_EQ(0, pDoc->GetPathName().CompareNoCase(path.c_str()));

    // Save As again starts from the path; a named save does not ask.
    pDoc->m_chosenName.Empty();
    // The emptied name cancels this prompt, but the proposal is recorded first, so the second
    // entry can be compared with the saved path.
    EXPECT_FALSE(pDoc->DoSave(nullptr, TRUE));
    ASSERT_EQ(pDoc->m_offeredNames.size(), 2u);
    EXPECT_EQ(0, pDoc->m_offeredNames[1].CompareNoCase(path.c_str()));
    // With a path given there is no prompt, and the count of offered names stays at 2.
    EXPECT_TRUE(pDoc->DoSave(path.c_str(), TRUE));
    EXPECT_EQ(pDoc->m_offeredNames.size(), 2u);
}

TEST_F(DocumentTest, ContentRoundTripsThroughSaveAndOpen)
{
    const std::wstring path = m_folder.File(L"round.kvd");
    auto saved = NewReport();
    // The accented letters show that characters outside ASCII survive writing and reading.
    saved->m_text = L"Pictures of the \u00E9t\u00E9";
    saved->m_number = 42;
    saved->SetModifiedFlag(TRUE);
    ASSERT_TRUE(saved->OnSaveDocument(path.c_str()));
    EXPECT_FALSE(saved->IsModified());

    auto opened = NewReport(L"round.kvd");
    // A fresh document would be unmodified anyway; setting the flag makes opening responsible for
    // clearing it.
    opened->SetModifiedFlag(TRUE);
    ASSERT_TRUE(opened->OnOpenDocument(path.c_str()));
    EXPECT_EQ(opened->m_text, saved->m_text);
    EXPECT_EQ(opened->m_number, 42);
    EXPECT_FALSE(opened->IsModified());
    EXPECT_NE(nullptr, opened->GetPrintIFace()) << "a loaded document makes its print interface";
}

TEST_F(DocumentTest, OpenFailsOnAnEmptyOrUnopenablePathAndATruncatedFile)
{
    const std::wstring path = m_folder.File(L"whole.kvd");
    {
        auto saved = NewReport();
        saved->m_text = L"a text long enough to be cut in the middle";
        ASSERT_TRUE(saved->OnSaveDocument(path.c_str()));
    }
    std::string bytes;
    {
        // Binary mode keeps line-end bytes from being translated, so the size used for the cut is
        // that of the file.
        std::ifstream in(path.c_str(), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::wstring cut = m_folder.File(L"cut.kvd");
    {
        std::ofstream out(cut.c_str(), std::ios::binary);
        // Half the bytes leave the block incomplete, so loading must fail before SerializeDocument
        // reaches its assignments.
        out << bytes.substr(0, bytes.size() / 2);
    }

    const std::wstring missing = m_folder.File(L"missing.kvd");
    const std::wstring noFolder = m_folder.File(L"no-folder\\x.kvd");
    for (const std::wstring& bad : {std::wstring(), missing, noFolder, cut}) {
        auto pDoc = NewReport();
        pDoc->m_text = L"kept";
        EXPECT_FALSE(pDoc->OnOpenDocument(bad.c_str())) << ::testing::PrintToString(bad);
        EXPECT_EQ(pDoc->m_text, L"kept") << "a failed open keeps the content";
        EXPECT_EQ(nullptr, pDoc->GetPrintIFace());
    }
    // Null cannot be held in the std::wstring of the loop, so it gets a check of its own.
    EXPECT_FALSE(NewReport()->OnOpenDocument(nullptr));
}

// Every failed save leaves the previous file's bytes as they were, the
// document modified, and no temporary file beside the target.
TEST_F(DocumentTest, AFailedSaveKeepsTheOldFileWhole)
{
    // The character U+65E5 is missing from many ANSI code pages, so the path has to stay wide all
    // the way to the file system.
    const std::wstring target = m_folder.File(L"report \u65e5.kvd");
    {
        auto first = NewReport();
        first->m_text = L"the first version";
        first->m_number = 1;
        ASSERT_TRUE(first->OnSaveDocument(target.c_str()));
    }
    std::string oldBytes;
    {
        std::ifstream in(target.c_str(), std::ios::binary);
        oldBytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_FALSE(oldBytes.empty());

    const std::wstring readOnly = m_folder.File(L"locked.kvd");
    {
        std::ofstream out(readOnly.c_str(), std::ios::binary);
        out << "keep me";
    }
    // The attribute comes after the content, since a read-only file cannot be opened for writing.
    // It is lifted at the end of the test because Windows will not delete a read-only file.
    ASSERT_TRUE(::SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
    // A directory already holding the target's name, so no file can be put there.
    const std::wstring folderInPlace = m_folder.File(L"a folder.kvd");
    ASSERT_TRUE(::CreateDirectoryW(folderInPlace.c_str(), nullptr));

    // The rows fail for different reasons: writing that breaks off, a read-only target, a
    // directory in the way, a missing parent folder and an empty path. An empty kept means there
    // is no earlier file to compare.
    const struct {
        std::wstring path;
        bool failMidWrite;
        std::string kept;   // the bytes the path must still hold
    } cases[] = {
        {target, true, oldBytes},
        {readOnly, false, "keep me"},
        {readOnly, true, "keep me"},
        {folderInPlace, false, ""},
        {m_folder.File(L"no-folder\\x.kvd"), false, ""},
        {std::wstring(), false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.path) + (c.failMidWrite ? " breaking off" : ""));
        // A short text may still be waiting in a buffer when the save breaks off, while a long one
        // has already been partly written out; the old file must survive both.
        for (size_t size : {size_t(5), size_t(20000)}) {   // within one buffer and beyond it
            auto pDoc = NewReport();
            pDoc->m_text = std::wstring(size, L'x');
            pDoc->m_failMidWrite = c.failMidWrite;
            pDoc->SetModifiedFlag(TRUE);
            EXPECT_FALSE(pDoc->OnSaveDocument(c.path.c_str()));
            EXPECT_TRUE(pDoc->IsModified());
            if (!c.kept.empty()) {
                std::ifstream in(c.path.c_str(), std::ios::binary);
                const std::string kept(std::istreambuf_iterator<char>(in), {});
                // Compared inside EXPECT_TRUE so that a failure reports the size instead of
                // printing the whole content.
                EXPECT_TRUE(kept == c.kept) << "the old file changed: " << kept.size() << " bytes";
            }
        }
    }
    EXPECT_TRUE(::GetFileAttributesW(folderInPlace.c_str()) & FILE_ATTRIBUTE_DIRECTORY);

    // Nothing but the files made above is left in the folder.
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE find = ::FindFirstFileW((m_folder.Path() + L"\\*").c_str(), &data);
    // The loop below reads data before it asks for another entry, so the first search must have
    // succeeded.
    ASSERT_NE(INVALID_HANDLE_VALUE, find);
    do {
        // The search also returns the entries for the folder itself and its parent, which are not
        // files of the test.
        if (wcscmp(data.cFileName, L".") && wcscmp(data.cFileName, L".."))
            names.push_back(data.cFileName);
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
    // The order of a directory search depends on the file system, so the names are sorted before
    // comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::wstring>{L"a folder.kvd", L"locked.kvd", L"report \u65e5.kvd"}), names);

    // The file still reads back as the first version.
    auto reread = NewReport();
    ASSERT_TRUE(reread->OnOpenDocument(target.c_str()));
    EXPECT_EQ(L"the first version", reread->m_text);
    EXPECT_EQ(1, reread->m_number);
    ::SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
