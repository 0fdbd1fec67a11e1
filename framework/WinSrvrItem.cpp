/*
 * Packs the drag record, the icon and the object payload into an OLE data source and runs a drag
 * with it. DoDragDrop gets its source from OnGetClipboardData, which calls FillDataSource and then
 * adds the class library's formats. PrepareData is a separate step that DoDragDrop does not take.
 * Formats offered for delayed rendering are answered in OnRenderData.
 */
#include "framework/WinSrvrItem.h"

#include "framework/ActiveView.h"
#include "framework/Document.h"
#include "framework/OleDropSource.h"

#include "classlib/FrameWnd.h"
#include "classlib/SharedFile.h"
#include "classlib/WinThread.h"

IMPLEMENT_DYNCREATE(CQVWinSrvrItem, CDocObjectServerItem)

namespace {

void WriteDword(CFile& file, DWORD value)
{
    // Low byte first, whatever the machine's own order: 0x01020304 is written as 04 03 02 01.
    const BYTE bytes[4] = {BYTE(value), BYTE(value >> 8), BYTE(value >> 16), BYTE(value >> 24)};
    file.Write(bytes, sizeof bytes);
}

// Caches what write puts into a shared block under the format.
template <class Write>
void CacheShared(COleDataSource* pDataSource, CLIPFORMAT cfFormat, Write write)
{
    CSharedFile file(GMEM_MOVEABLE | GMEM_SHARE, 4096);
    write(file);
    // Detach hands over the memory block, which then belongs to the data source; without a block
    // nothing is cached.
    if (HGLOBAL hGlobal = file.Detach())
        pDataSource->CacheGlobalData(cfFormat, hGlobal);
}

}  // namespace

CQVWinSrvrItem::CQVWinSrvrItem() : CQVWinSrvrItem(GetActiveQVDocument())
{
}

// FALSE turns off auto-deletion by the class library, so the code that made the item deletes it.
CQVWinSrvrItem::CQVWinSrvrItem(CQVDocument* pDocument) : CDocObjectServerItem(pDocument, FALSE)
{
}

CQVWinSrvrItem::~CQVWinSrvrItem()
{
    DeleteIconBitmap();
    if (m_hDragBitmap)
        ::DeleteObject(m_hDragBitmap);
}

CQVDocument* CQVWinSrvrItem::GetQVDocument()
{
    return DYNAMIC_DOWNCAST(CQVDocument, GetDocument());
}

BOOL CQVWinSrvrItem::SetDragBitmap(HBITMAP hBitmap)
{
    if (!hBitmap)
        return FALSE;
    // Handing in the bitmap already held must not delete it, hence the comparison.
    if (m_hDragBitmap && m_hDragBitmap != hBitmap)
        ::DeleteObject(m_hDragBitmap);
    m_hDragBitmap = hBitmap;
    return TRUE;
}

BOOL CQVWinSrvrItem::SetIconData(HBITMAP hBitmap, DWORD a, DWORD b, DWORD c, std::vector<BYTE> pixels)
{
    // Dividing avoids the overflow that b * c could have in 32 bits. With b = 100 and c = 50, 4999
    // bytes give 99, which is below 100, so the call is refused.
    if (!hBitmap || (c != 0 && b > pixels.size() / c))
        return FALSE;
    DeleteIconBitmap();
    m_hIconBitmap = hBitmap;
    m_iconValues[0] = a;
    m_iconValues[1] = b;
    m_iconValues[2] = c;
    // Surplus bytes are cut off, so FillIconData writes exactly b * c of them.
    pixels.resize(size_t(b) * c);
    m_iconPixels = std::move(pixels);
    return TRUE;
}

void CQVWinSrvrItem::DeleteIconBitmap()
{
    if (m_hIconBitmap)
        ::DeleteObject(m_hIconBitmap);
    m_hIconBitmap = nullptr;
    m_iconValues[0] = m_iconValues[1] = m_iconValues[2] = 0;
    m_iconPixels.clear();
}

// ---- Preparing the data ----

void CQVWinSrvrItem::PrepareData()
{
    // Clearing comes first, so an icon that FillItemData sets survives into the drag.
    ResetData();
    FillItemData(GetQVDocument());
    OfferDelayedFormats();
}

void CQVWinSrvrItem::ResetData()
{
    m_bDragging = FALSE;
    DeleteIconBitmap();
}

void CQVWinSrvrItem::OfferDelayedFormats()
{
    COleDataSource* pItemData = GetDataSource();
    // Emptying first keeps a repeated preparation from adding to the earlier offers.
    pItemData->Empty();
    FORMATETC metafile{CF_ENHMETAFILE, nullptr, DVASPECT_CONTENT, -1, TYMED_ENHMF};
    pItemData->DelayRenderData(CF_ENHMETAFILE, &metafile);
}

void CQVWinSrvrItem::FillDataSource(COleDataSource* pDataSource)
{
    CacheShared(pDataSource, GetDragInfoFormat(), [&](CFile& file) {
        BYTE record[CQVDragInfo::kSize];
        m_dragInfo.Write(record);
        file.Write(record, sizeof record);
    });
    FillIconData(pDataSource);
    FillObjectData(pDataSource);
}

void CQVWinSrvrItem::FillIconData(COleDataSource* pDataSource)
{
    if (!m_hIconBitmap)
        return;
    CacheShared(pDataSource, GetDragIconFormat(), [&](CFile& file) {
        for (DWORD value : m_iconValues)
            WriteDword(file, value);
        if (!m_iconPixels.empty())
            file.Write(m_iconPixels.data(), UINT(m_iconPixels.size()));
    });
    // The icon is used up here: a second data source filled from this item has none unless
    // SetIconData is called again.
    DeleteIconBitmap();
}

COleDataSource* CQVWinSrvrItem::OnGetClipboardData(BOOL, LPPOINT lpOffset, LPSIZE lpSize)
{
    auto* pDataSource = new COleDataSource;
    try {
        FillDataSource(pDataSource);
        GetClipboardData(pDataSource, FALSE, lpOffset, lpSize);
    } catch (...) {
        // Drops the only reference, which deletes the half-filled source before the exception goes
        // on.
        pDataSource->InternalRelease();
        throw;
    }
    return pDataSource;
}

// ---- The drag ----

DROPEFFECT CQVWinSrvrItem::DoDragDrop(CWnd*, LPCRECT lpRectStart, int, int, DWORD dwFlags)
{
    OnBeforeDrag(dwFlags);
    SetDragging(TRUE);
    CPoint offset = m_ptDragOffset;
    m_rectStartDrag = lpRectStart ? CRect(*lpRectStart) : CRect(0, 0, 0, 0);
    CSize size = m_rectStartDrag.Size();

    COleDataSource* pDataSource = OnGetClipboardData(FALSE, &offset, &size);
    // Borrowed for the length of the drag. Both ways out clear it before releasing the source, so
    // GetLastDataSource does not answer a deleted object.
    m_pLastDataSource = pDataSource;
    DROPEFFECT dropEffect = DROPEFFECT_NONE;
    try {
        CQVOleDropSource dropSource;
        // A list that holds at least one image wins over the drag bitmap.
        if (m_pDragImageList && m_pDragImageList->GetImageCount() > 0)
            dropSource.SetDragImageList(m_pDragImageList);
        else
            dropSource.SetDragImage(m_hDragBitmap);
        dropEffect = pDataSource->DoDragDrop(kDragAllowedEffects, lpRectStart ? &m_rectStartDrag : nullptr,
                                             &dropSource);
    } catch (...) {
        m_pLastDataSource = nullptr;
        pDataSource->InternalRelease();
        throw;
    }
    m_pLastDataSource = nullptr;
    pDataSource->InternalRelease();
    return dropEffect;
}

// ---- Rendering and verbs ----

BOOL CQVWinSrvrItem::OnRenderData(LPFORMATETC lpFormatEtc, LPSTGMEDIUM lpStgMedium)
{
    if (CDocObjectServerItem::OnRenderData(lpFormatEtc, lpStgMedium))
        return TRUE;
    switch (lpFormatEtc->cfFormat) {
    case CF_TEXT:
        return RenderText(lpFormatEtc, lpStgMedium);
    case CF_BITMAP:
        return RenderBitmap(lpFormatEtc, lpStgMedium);
    case CF_UNICODETEXT:
        return RenderUnicodeText(lpFormatEtc, lpStgMedium);
    case CF_ENHMETAFILE:
        return RenderEnhMetafile(lpFormatEtc, lpStgMedium);
    default:
        return FALSE;
    }
}

BOOL CQVWinSrvrItem::OnDraw(CDC*, CSize&)
{
    return FALSE;
}

void CQVWinSrvrItem::OnDoVerb(LONG iVerb)
{
    // OLEIVERB_OPEN is -2, so -2, -1, 0 and 1 show the document; hide, which is -3, goes to the
    // base class.
    if (iVerb >= OLEIVERB_OPEN && iVerb <= 1)
        OnShow();
    else
        CDocObjectServerItem::OnDoVerb(iVerb);
}
