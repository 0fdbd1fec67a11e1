#include "reportdoc/print/KavPrintIFace.h"

#include "classlib/DC.h"
#include "classlib/Print.h"
#include "reportdoc/KavDocument.h"

#include <algorithm>

namespace {

// The page the framework's own print loop starts from when it reads the
// field before choosing its first page.
constexpr UINT kFirstPrintedPage = 3;

}  // namespace

void CKavPrintIFace::BeginPrinting(CPrintInfo* pInfo)
{
    document_.BuildPages(true);
    if (pInfo) {
        pInfo->SetMinPage(1);
        pInfo->SetMaxPage(static_cast<UINT>(document_.GetPageCount()));
    }
    // A current section the layout did not reach gives 0: preview opens on
    // the first page, never on page 0.
    startPage_ = std::max(1, document_.GetStartPage());
}

void CKavPrintIFace::PrepareDevice(CDC* pDC, CPrintInfo* pInfo)
{
    if (!pDC || !pDC->m_hAttribDC)
        return;
    resolutionX_ = pDC->GetDeviceCaps(LOGPIXELSX);
    resolutionY_ = pDC->GetDeviceCaps(LOGPIXELSY);
    devicePageWidth_ = pDC->GetDeviceCaps(HORZRES);
    devicePageHeight_ = pDC->GetDeviceCaps(VERTRES);
    pageWidth_ = devicePageWidth_;
    pageHeight_ = devicePageHeight_;
    if (pInfo)
        pInfo->m_nCurPage = kFirstPrintedPage;
}

bool CKavPrintIFace::UpdateScale(CDC* pDC, CPrintInfo* pInfo)
{
    if ((pInfo && pInfo->m_bPreview) || !pDC || !pDC->m_hAttribDC) {
        scaleX_ = scaleY_ = 1.0;
        return true;
    }
    const int dpiX = pDC->GetDeviceCaps(LOGPIXELSX);
    const int dpiY = pDC->GetDeviceCaps(LOGPIXELSY);
    scaleX_ = dpiX > 0 ? 100.0 / dpiX : 1.0;
    scaleY_ = dpiY > 0 ? 100.0 / dpiY : 1.0;
    return true;
}
