#pragma once
// The interface through which views print and preview a document. The
// defaults print every page from page 1 without preparing anything; the
// report document supplies the real steps.

class CDC;
struct CPrintInfo;

class CQVPrintIFace {
public:
    CQVPrintIFace() = default;
    virtual ~CQVPrintIFace() = default;

    virtual int GetStartPage() { return 1; }
    // Whether the document has anything to print.
    virtual bool CanPrint() { return true; }
    // The document's pages changed; laid-out pages are stale.
    virtual void OnPagesChanged() {}
    // Before the print dialog.
    virtual void BeginPrinting(CPrintInfo* /*pInfo*/) {}
    // After the print dialog, with the printer's device context.
    virtual void PrepareDevice(CDC* /*pDC*/, CPrintInfo* /*pInfo*/) {}
    virtual void PrepareDC(CDC* /*pDC*/, CPrintInfo* /*pInfo*/) {}
    // Sets the scale for the current page; false skips the page.
    virtual bool UpdateScale(CDC* /*pDC*/, CPrintInfo* /*pInfo*/) { return true; }
    virtual void EndPrinting(CDC* /*pDC*/, CPrintInfo* /*pInfo*/) {}
};
