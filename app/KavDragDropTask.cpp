/*
 * Supplies the data behind a drag or copy, and the picture shown for dragged images. The task owns
 * an optional payload and a name; FillObjectData turns them into global memory blocks for a data
 * source, leaving out what is empty or can't be stored. The item's own source merely announces a
 * bitmap, and a request for it is declined. CreateThumbnailBitmap stands apart from the task and
 * composes its picture with GDI.
 */
#include "app/KavDragDropTask.h"

#include "resources/DocumentWindow.h"

#include "base/graphics/BitmapHolder.h"
#include "base/io/DataSerializer.h"
#include "base/io/SerialData.h"
#include "framework/Document.h"

#include "classlib/Archive.h"
#include "classlib/DC.h"
#include "classlib/OleDocument.h"

#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNAMIC(CKavDragDropTask, CQVWinSrvrItem)

namespace {

// A shareable global copy of bytes; null when memory runs out.
HGLOBAL SharedCopy(const void* bytes, size_t size)
{
    // The block is movable memory, so it has to be locked to get an address to copy to, and
    // unlocked before it is handed on. The caller owns the returned handle.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, size);
    if (!block)
        return nullptr;
    void* target = ::GlobalLock(block);
    if (!target) {
        ::GlobalFree(block);
        return nullptr;
    }
    std::memcpy(target, bytes, size);
    ::GlobalUnlock(block);
    return block;
}

void CacheBytes(COleDataSource* pDataSource, CLIPFORMAT format, const void* bytes, size_t size)
{
    // When memory runs out this one format is left out, and the caller goes on with the others.
    if (HGLOBAL block = SharedCopy(bytes, size))
        pDataSource->CacheGlobalData(format, block);
}

}  // namespace

CKavDragDropTask::CKavDragDropTask(CQVDocument* document, std::unique_ptr<CQVSerialData> payload)
    : CQVWinSrvrItem(document), m_payload(std::move(payload))
{
}

// Defined here because the header only forward-declares CQVSerialData, and unique_ptr needs the
// complete type to delete the payload.
CKavDragDropTask::~CKavDragDropTask() = default;

void CKavDragDropTask::FillObjectData(COleDataSource* pDataSource)
{
    if (m_payload) {
        CQVDataSerializer serializer;
        serializer.FromData(m_payload.get());
        void* blob = nullptr;
        int size = 0;
        if (serializer.Store(blob, size) && blob && size > 0)
            CacheBytes(pDataSource, GetDragObjectFormat(), blob, size_t(size));
        // The serializer's buffer is released with free, not delete. This also runs when storing
        // failed, as freeing null does nothing.
        std::free(blob);
    }
    if (!m_name.IsEmpty()) {
        // The added 1 counts the closing zero: a name of 3 characters takes 4 * 2 = 8 bytes.
        CacheBytes(pDataSource, CF_UNICODETEXT, m_name.GetString(), (size_t(m_name.GetLength()) + 1) * sizeof(wchar_t));
        // The first call only measures. Length -1 makes the result include the closing zero, so
        // the string's size() below covers it too; a result of 0 means the conversion failed, and
        // no CF_TEXT is offered.
        const int ansiSize = ::WideCharToMultiByte(CP_THREAD_ACP, 0, m_name.GetString(), -1, nullptr, 0, nullptr, nullptr);
        if (ansiSize > 0) {
            std::string ansi(size_t(ansiSize), '\0');
            ::WideCharToMultiByte(CP_THREAD_ACP, 0, m_name.GetString(), -1, ansi.data(), ansiSize, nullptr, nullptr);
            CacheBytes(pDataSource, CF_TEXT, ansi.data(), ansi.size());
        }
    }
}

void CKavDragDropTask::OfferDelayedFormats()
{
    COleDataSource* pItemData = GetDataSource();
    // Emptied first, so that a repeated call doesn't add to formats left from the last one.
    // CF_BITMAP is only promised here, without data.
    pItemData->Empty();
    FORMATETC bitmap{CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI};
    pItemData->DelayRenderData(CF_BITMAP, &bitmap);
}

BOOL CKavDragDropTask::RenderBitmap(LPFORMATETC, LPSTGMEDIUM)
{
    return FALSE;
}

BOOL CKavDragDropTask::OnGetExtent(DVASPECT nDrawAspect, CSize& rSize)
{
    if (nDrawAspect != DVASPECT_CONTENT) {
        rSize = CSize(0, 0);
        return FALSE;
    }
    rSize = CSize(kDragTaskExtent, kDragTaskExtent);
    return TRUE;
}

BOOL CKavDragDropTask::OnDraw(CDC* pDC, CSize&)
{
    if (!pDC)
        return FALSE;
    ::SetMapMode(pDC->m_hDC, MM_ANISOTROPIC);
    ::SetWindowOrgEx(pDC->m_hDC, 0, 0, nullptr);
    ::SetWindowExtEx(pDC->m_hDC, kDragTaskExtent, kDragTaskExtent, nullptr);
    return TRUE;
}

void CKavDragDropTask::Serialize(CArchive& ar)
{
    // An item that is not the document's embedded one, such as a task made for a drag, writes
    // nothing. So does an item whose document is not a COleServerDoc.
    auto* document = DYNAMIC_DOWNCAST(COleServerDoc, GetDocument());
    if (document && document->GetEmbeddedItem() == this)
        document->Serialize(ar);
}

// ---- The drag picture of pictures ----

HBITMAP CreateThumbnailBitmap(const std::vector<const RasterImage*>& images)
{
    if (images.empty())
        return nullptr;
    // From here on this function owns the bitmap: it is returned as it is for a single image, or
    // drawn onto the cards and deleted at the end.
    HBITMAP first = CreateDibFromPixels(images.front());
    if (!first || images.size() == 1)
        return first;

    HBITMAP cards = static_cast<HBITMAP>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDB_CARD_STACK),
                                                      IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    BITMAP cardsInfo{};
    uint8_t* bits = nullptr;
    HBITMAP result = nullptr;
    // The result takes its size from the card bitmap, not from the image. If the cards can't be
    // loaded or measured, the result stays null and the cleanup below still runs.
    if (cards && ::GetObjectW(cards, sizeof cardsInfo, &cardsInfo))
        result = CreateTopDownDib(cardsInfo.bmWidth, cardsInfo.bmHeight, &bits);
    if (result) {
        // GDI clips a picture larger than the cards at their edges.
        HDC screen = ::GetDC(nullptr);
        HDC target = ::CreateCompatibleDC(screen);
        HDC source = ::CreateCompatibleDC(screen);
        // The previous objects are kept so they can be selected back before the contexts are
        // deleted. A bitmap still selected into a context can't be deleted.
        HGDIOBJ oldTarget = ::SelectObject(target, result);
        HGDIOBJ oldSource = ::SelectObject(source, cards);
        ::BitBlt(target, 0, 0, cardsInfo.bmWidth, cardsInfo.bmHeight, source, 0, 0, SRCCOPY);
        ::SelectObject(source, first);
        // The offsets centre the image: on cards 64 wide, an image 48 wide starts at (64 - 48) / 2
        // = 8. One 80 wide starts at -8 and loses its edges.
        const RasterImage* image = images.front();
        ::BitBlt(target, (cardsInfo.bmWidth - image->width) / 2, (cardsInfo.bmHeight - image->height) / 2,
                 image->width, image->height, source, 0, 0, SRCCOPY);
        ::SelectObject(source, oldSource);
        ::SelectObject(target, oldTarget);
        ::DeleteDC(source);
        ::DeleteDC(target);
        ::ReleaseDC(nullptr, screen);
    }
    if (cards)
        ::DeleteObject(cards);
    ::DeleteObject(first);
    return result;
}
