/*
 * Draws a drag image with the image-list drag functions while an OLE drag runs. Giving it a bitmap
 * or list starts the image at once, and QueryContinueDrag then moves it each time OLE asks whether
 * to go on. m_bImageDragging is true only after a successful BeginDrag, so that DragLeave and
 * EndDrag run once for it.
 */
#include "framework/OleDropSource.h"

IMPLEMENT_DYNAMIC(CQVOleDropSource, COleDropSource)

namespace {

// Masked, 32-bit colour.
constexpr UINT kDragImageFlags = ILC_MASK | ILC_COLOR32;

}  // namespace

CQVOleDropSource::~CQVOleDropSource()
{
    EndImageDrag();
}

void CQVOleDropSource::SetDragImageList(std::shared_ptr<CImageList> pList)
{
    BeginImageDrag(std::move(pList));
}

void CQVOleDropSource::SetDragImage(HBITMAP hBitmap)
{
    BITMAP bm{};
    if (!hBitmap || !::GetObjectW(hBitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
        return;
    // Reached only with a readable bitmap; a bad one leaves the current image running.
    EndImageDrag();
    auto pList = std::make_shared<CImageList>();
    if (!pList->Create(bm.bmWidth, bm.bmHeight, kDragImageFlags, 0, 1) ||
        ImageList_Add(pList->m_hImageList, hBitmap, nullptr) < 0)
        return;
    BeginImageDrag(std::move(pList));
}

void CQVOleDropSource::BeginImageDrag(std::shared_ptr<CImageList> pList)
{
    EndImageDrag();
    if (!pList || pList->GetImageCount() <= 0)
        return;
    int cx = 0;
    int cy = 0;
    // With hot spot (0, 0) the image's corner lands on the given point, so ImagePosition does the
    // centring.
    if (!pList->GetIconSize(&cx, &cy) || !pList->BeginDrag(0, CPoint(0, 0)))
        return;
    m_pDragImageList = std::move(pList);
    m_cxImage = cx;
    m_cyImage = cy;
    m_bImageDragging = true;
    CImageList::DragEnter(nullptr, ImagePosition());
}

void CQVOleDropSource::EndImageDrag()
{
    if (m_bImageDragging) {
        CImageList::DragLeave(nullptr);
        CImageList::EndDrag();
        m_bImageDragging = false;
    }
    m_pDragImageList.reset();
    m_cxImage = m_cyImage = 0;
}

CPoint CQVOleDropSource::ImagePosition() const
{
    POINT cursor{};
    ::GetCursorPos(&cursor);
    // For a 32 by 32 image and the cursor at (100, 100) this gives (84, 84).
    return CPoint(cursor.x - m_cxImage / 2, cursor.y - m_cyImage / 2);
}

SCODE CQVOleDropSource::QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState)
{
    if (m_bImageDragging)
        CImageList::DragMove(ImagePosition());
    return COleDropSource::QueryContinueDrag(bEscapePressed, dwKeyState);
}
