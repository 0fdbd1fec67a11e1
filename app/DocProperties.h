#pragma once
// The "Document Properties" sheet of one report document and what its pages
// share. Its pages write straight into the document's properties and mark
// the document modified; nothing goes through the commander, so the sheet's
// changes cannot be undone.

#include "framework/dialogs/QVDialog.h"

#include <array>
#include <memory>

class CKavDocument;
class CKavDocProperties;

// A page of the sheet: it fills its controls when its window is made, sets
// its initialised flag last, reads its controls whenever it is left and
// writes the document only when it was shown.
class CDocPropertiesPage : public CQVPropertyPage {
    DECLARE_DYNAMIC(CDocPropertiesPage)
public:
    explicit CDocPropertiesPage(UINT nIDTemplate);

    // Nothing when the page was never shown. Otherwise the controls are read
    // (a refusal stops the Apply), the document is marked modified whether or
    // not anything changed, and the page's fields are written.
    BOOL OnApply() override;
    void OnOK() override;
    bool IsInitialised() const { return m_initialised; }

protected:
    // The document of the sheet the page is in; null outside such a sheet.
    CKavDocument* GetDocument() const;
    CKavDocProperties* GetProperties() const;
    // Writes the page's fields into the document's properties.
    virtual void WriteToDocument(CKavDocProperties& /*properties*/) {}
    // Applies with the document marked modified first.
    BOOL ApplyToDocument();

    bool m_initialised = false;
};

class CDocProperties : public CQVPropertySheet {
    DECLARE_DYNAMIC(CDocProperties)
public:
    static constexpr int kPageCount = 5;

    // document: not owned. The pages are made here, in their order.
    CDocProperties(LPCWSTR caption, CWnd* parent, CKavDocument* document, UINT startPage = 0);
    ~CDocProperties() override;

    CKavDocument* GetDocument() const { return m_document; }
    // The page size in millimetres, as the Page page last read it.
    double GetPageWidth() const { return m_pageWidth; }
    double GetPageHeight() const { return m_pageHeight; }
    void SetPageWidth(double millimetres) { m_pageWidth = millimetres; }
    void SetPageHeight(double millimetres) { m_pageHeight = millimetres; }
    CDocPropertiesPage* GetSheetPage(int index) const;

private:
    CKavDocument* m_document;  // not owned
    double m_pageWidth = 0;
    double m_pageHeight = 0;
    std::array<std::unique_ptr<CDocPropertiesPage>, kPageCount> m_pages;
};

// Opens the sheet of a document modally over the main window: on page
// (0-based), or on the first page when page is negative. Answers the sheet's
// result.
INT_PTR RunDocumentPropertiesSheet(CKavDocument& document, CWnd* parent, int page);
