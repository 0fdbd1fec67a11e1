/*
 * Runs the modal property sheet of a report document and gives its pages their common route to
 * that document. RunDocumentPropertiesSheet builds the sheet, whose constructor makes and adds the
 * pages. A page finds its document through the sheet that holds it. Applying goes from OnApply
 * through OnKillActive, which refreshes the page's fields from its controls, to WriteToDocument,
 * which copies those fields out.
 */
#include "app/DocProperties.h"

#include "app/DocPropertiesPageSize.h"
#include "app/DocPropertiesPages.h"
#include "app/DocPropertiesWatermarks.h"
#include "resources/DocProperties.h"
#include "resources/QuilletResource.h"

#include "reportdoc/KavDocument.h"

// ---- CDocPropertiesPage ----

IMPLEMENT_DYNAMIC(CDocPropertiesPage, CQVPropertyPage)

CDocPropertiesPage::CDocPropertiesPage(UINT nIDTemplate) : CQVPropertyPage(nIDTemplate) {}

CKavDocument* CDocPropertiesPage::GetDocument() const
{
    // Before the page's window exists there is no parent sheet to ask, so the answer is null and
    // callers must check it.
    const auto* sheet = m_hWnd ? DYNAMIC_DOWNCAST(CDocProperties, GetParentSheet()) : nullptr;
    return sheet ? sheet->GetDocument() : nullptr;
}

CKavDocProperties* CDocPropertiesPage::GetProperties() const
{
    CKavDocument* document = GetDocument();
    return document ? &document->GetProperties() : nullptr;
}

BOOL CDocPropertiesPage::ApplyToDocument()
{
    CKavDocument* document = GetDocument();
    // Without a document there is nothing to refuse, so the apply counts as done.
    if (!document)
        return TRUE;
    document->SetModifiedFlag(TRUE);
    WriteToDocument(document->GetProperties());
    return TRUE;
}

BOOL CDocPropertiesPage::OnApply()
{
    if (!m_initialised)
        return TRUE;
    if (!OnKillActive())
        return FALSE;
    return ApplyToDocument();
}

void CDocPropertiesPage::OnOK()
{
    OnApply();
}

// ---- CDocProperties ----

IMPLEMENT_DYNAMIC(CDocProperties, CQVPropertySheet)

CDocProperties::CDocProperties(LPCWSTR caption, CWnd* parent, CKavDocument* document, UINT startPage)
    : CQVPropertySheet(caption, parent, startPage), m_document(document)
{
    if (m_document) {
        double width = 0, height = 0;
        m_document->GetProperties().GetPageSize(true, width, height);
        // GetPageSize answers in tenths of a millimetre: 2100 becomes 210.
        m_pageWidth = width * 0.1;
        m_pageHeight = height * 0.1;
    }
    m_pages[0] = std::make_unique<CDocPropertiesPage1>();
    m_pages[1] = std::make_unique<CDocPropertiesPage2>();
    m_pages[2] = std::make_unique<CDocPropertiesPage3>();
    m_pages[3] = std::make_unique<CDocPropertiesPage4>();
    m_pages[4] = std::make_unique<CDocPropertiesPage5>();
    // AddPage is given plain pointers; ownership stays in m_pages, whose order is also the one
    // page indexes count in.
    for (auto& page : m_pages)
        AddPage(page.get());
}

CDocProperties::~CDocProperties()
{
    // The sheet's window goes before the pages it shows.
    if (m_hWnd)
        DestroyWindow();
}

CDocPropertiesPage* CDocProperties::GetSheetPage(int index) const
{
    return index >= 0 && index < kPageCount ? m_pages[index].get() : nullptr;
}

INT_PTR RunDocumentPropertiesSheet(CKavDocument& document, CWnd* parent, int page)
{
    CString caption;
    caption.LoadString(IDS_DOCUMENT_PROPERTIES);
    CDocProperties sheet(caption, parent, &document);
    if (page >= 0)
        sheet.SetActivePage(page);
    return sheet.DoModal();
}
