// The framework's document manager: iteration across templates, New and
// Open, and the templates it deletes.

#include "framework/DocManager.h"

#include "TestResource.h"
#include "classlib/DocTemplate.h"
#include "classlib/Document.h"
#include "classlib/View.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A document with nothing of its own; it gives the templates a runtime class to name and
// AddTestDocument something concrete to construct.
class CPlainTestDoc : public CDocument {
    DECLARE_DYNCREATE(CPlainTestDoc)
};
IMPLEMENT_DYNCREATE(CPlainTestDoc, CDocument)

// What the templates were asked to open, in order: the path ("" for new)
// and whether visible.
struct OpenCall {
    std::wstring path;
    BOOL visible;
    // Comparing member by member lets one EXPECT_EQ on a vector check paths, visibility, order and
    // number of calls together.
    bool operator==(const OpenCall&) const = default;
};

// GoogleTest finds this overload through the namespace of OpenCall, so the two must stay together;
// without it a failed comparison would print raw bytes.
void PrintTo(const OpenCall& call, std::ostream* os)
{
    *os << "{" << ::testing::PrintToString(call.path) << ", " << call.visible << "}";
}

// A template whose documents the test adds by hand and whose opening is
// recorded instead of making frames.
class CRecordingTemplate : public CMultiDocTemplate {
public:
    // The template keeps both pointers as they are. The destructor still writes through deletions,
    // so that counter has to outlive the template, also when a manager does the deleting.
    CRecordingTemplate(UINT nID, std::vector<OpenCall>* calls, int* deletions = nullptr)
        : CMultiDocTemplate(nID, RUNTIME_CLASS(CPlainTestDoc), nullptr, nullptr), m_calls(calls), m_deletions(deletions)
    {
    }
    ~CRecordingTemplate() override
    {
        if (m_deletions)
            ++*m_deletions;
    }
    CDocument* OpenDocumentFile(LPCWSTR lpszPathName, BOOL bMakeVisible) override
    {
        // A null path is stored as "", so a record cannot tell null from empty. The null returned
        // here means no document was opened, and a caller with several paths must carry on
        // regardless.
        m_calls->push_back({lpszPathName ? lpszPathName : L"", bMakeVisible});
        return nullptr;
    }
    // A document of this template, owned by the test.
    std::unique_ptr<CDocument> AddTestDocument()
    {
        auto pDoc = std::make_unique<CPlainTestDoc>();
        // The returned unique_ptr is the owner, so the framework must not delete the document by
        // itself.
        pDoc->m_bAutoDelete = FALSE;
        AddDocument(pDoc.get());
        return pDoc;
    }

private:
    std::vector<OpenCall>* m_calls;   // not owned
    int* m_deletions;                 // not owned
};

// Chooses the given paths instead of showing the open dialog.
class CScriptedDocManager : public CQVDocManager {
public:
    std::vector<std::wstring> m_choice;
    bool m_accept = true;
    BOOL PromptOpenFileNames(CStringList& paths) override
    {
        // The paths are handed over even when m_accept is false, so a cancelled prompt has to be
        // recognised by the return value and not by an empty list.
        for (const auto& path : m_choice)
            paths.AddTail(CString(path.c_str()));
        return m_accept;
    }
};

// Walks until the first null. The position is kept inside the manager, so two walks over one
// manager cannot be interleaved.
std::vector<CDocument*> AllDocuments(CQVDocManager& manager)
{
    std::vector<CDocument*> docs;
    for (CDocument* pDoc = manager.GetFirstDocument(); pDoc; pDoc = manager.GetNextDocument())
        docs.push_back(pDoc);
    return docs;
}

TEST(DocManagerTest, IterationSkipsATemplateWithoutDocuments)
{
    std::vector<OpenCall> calls;
    CQVDocManager manager;
    // This template is added first and has no documents yet, so the walk must pass over it to
    // reach the second one.
    auto* pEmpty = new CRecordingTemplate(IDR_TEST_REPORTTYPE, &calls);
    auto* pFull = new CRecordingTemplate(IDR_TEST_TEMPLATETYPE, &calls);
    manager.AddDocTemplate(pEmpty);
    manager.AddDocTemplate(pFull);
    // The documents are declared after the manager and so are destroyed before it and its
    // templates.
    auto first = pFull->AddTestDocument();
    auto second = pFull->AddTestDocument();
    EXPECT_EQ(AllDocuments(manager), (std::vector<CDocument*>{first.get(), second.get()}));
    EXPECT_EQ(nullptr, manager.GetNextDocument()) << "the end stays the end";

    // Both templates with documents, and a restart after a partial walk.
    auto third = pEmpty->AddTestDocument();
    EXPECT_EQ(third.get(), manager.GetFirstDocument());
    // The third document was added last but comes first, because the walk follows the order of the
    // templates and then that of their documents.
    EXPECT_EQ(AllDocuments(manager), (std::vector<CDocument*>{third.get(), first.get(), second.get()}));
}

TEST(DocManagerTest, IterationWithoutTemplatesOrDocumentsGivesNull)
{
    std::vector<OpenCall> calls;
    CQVDocManager manager;
    EXPECT_EQ(nullptr, manager.GetFirstDocument());
    EXPECT_EQ(nullptr, manager.GetNextDocument());
    manager.AddDocTemplate(new CRecordingTemplate(IDR_TEST_REPORTTYPE, &calls));
    manager.AddDocTemplate(new CRecordingTemplate(IDR_TEST_TEMPLATETYPE, &calls));
    // Two templates without documents: the search has to run through both and still end in null.
    EXPECT_EQ(nullptr, manager.GetFirstDocument());
}

TEST(DocManagerTest, NewOpensAVisibleDocumentOfTheFirstTemplateWithoutAsking)
{
    std::vector<OpenCall> firstCalls, secondCalls;
    CQVDocManager manager;
    manager.OnFileNew();   // no template: nothing happens, nothing is shown
    manager.AddDocTemplate(new CRecordingTemplate(IDR_TEST_REPORTTYPE, &firstCalls));
    manager.AddDocTemplate(new CRecordingTemplate(IDR_TEST_TEMPLATETYPE, &secondCalls));
    manager.OnFileNew();
    // OnFileNew ran twice, but only the second run had a template to ask, hence a single record.
    EXPECT_EQ(firstCalls, (std::vector<OpenCall>{{L"", TRUE}}));
    EXPECT_TRUE(secondCalls.empty());
}

TEST(DocManagerTest, OpenOpensEveryChosenPathInOrderAndNothingWhenCancelled)
{
    std::vector<OpenCall> reportCalls, templateCalls;
    CScriptedDocManager manager;
    manager.AddDocTemplate(new CRecordingTemplate(IDR_TEST_REPORTTYPE, &reportCalls));
    manager.AddDocTemplate(new CRecordingTemplate(IDR_TEST_TEMPLATETYPE, &templateCalls));
    // The middle path carries the second extension of the first template, so matching must look
    // past the first extension.
    manager.m_choice = {L"C:\\a\\one.kvd", L"C:\\a\\two.kvn", L"C:\\a\\three.kvd"};

    manager.m_accept = false;
    manager.OnFileOpen();
    EXPECT_TRUE(reportCalls.empty());
    EXPECT_TRUE(templateCalls.empty());

    manager.m_accept = true;
    manager.OnFileOpen();
    // The first template's extensions (.kvd;.kvn) take all three.
    EXPECT_EQ(reportCalls, (std::vector<OpenCall>{
                               {L"C:\\a\\one.kvd", TRUE}, {L"C:\\a\\two.kvn", TRUE}, {L"C:\\a\\three.kvd", TRUE}}));
    EXPECT_TRUE(templateCalls.empty());
}

TEST(DocManagerTest, DestructionDeletesOnlyAutoDeleteTemplates)
{
    std::vector<OpenCall> calls;
    int deletions = 0;
    // Declared outside the manager's scope, so this template is still there once the manager is
    // gone.
    auto kept = std::make_unique<CRecordingTemplate>(IDR_TEST_TEMPLATETYPE, &calls, &deletions);
    kept->m_bAutoDelete = FALSE;
    {
        CQVDocManager manager;
        manager.AddDocTemplate(new CRecordingTemplate(IDR_TEST_REPORTTYPE, &calls, &deletions));
        manager.AddDocTemplate(kept.get());
    }
    // The manager deleted the template made with new, giving 1; the kept one adds the second count
    // when its unique_ptr lets go.
    EXPECT_EQ(1, deletions);
    kept.reset();
    EXPECT_EQ(2, deletions);
}

}  // namespace
