/*
 * Wraps a Win32 image list handle in an object and keeps the thread's handle map in step with it.
 * The Create overloads obtain a new list from the system and pass it to Attach, which records the
 * object as the permanent wrapper. FromHandle goes the other way, from handle to object, and makes
 * a temporary wrapper when none is known. A permanent object destroys its list on destruction,
 * while a temporary one leaves it alone.
 */
#include "classlib/ImageList.h"

#include "classlib/DC.h"
#include "classlib/GdiObject.h"
#include "classlib/Module.h"
#include "classlib/ThreadState.h"
#include "classlib/Wnd.h"

#include <memory>

IMPLEMENT_DYNCREATE(CImageList, CObject)

namespace {
void DeleteTempImageList(void* object)
{
    // The handle is cleared first because the destructor calls DeleteImageList, which would
    // destroy a list this wrapper merely borrowed.
    CImageList* p = static_cast<CImageList*>(object);
    p->m_hImageList = nullptr;
    delete p;
}
}  // namespace

CImageList::~CImageList()
{
    DeleteImageList();
}

CImageList* PASCAL CImageList::FromHandle(HIMAGELIST hImageList)
{
    if (!hImageList)
        return nullptr;
    CHandleMap& map = AfxGetThreadState()->m_imageListMap;
    // An attached object wins over a temporary wrapper, so callers get the owner itself while one
    // exists on this thread.
    if (void* p = map.LookupPermanent(hImageList))
        return static_cast<CImageList*>(p);
    if (void* p = map.LookupTemporary(hImageList, 0))
        return static_cast<CImageList*>(p);
    auto temp = std::make_unique<CImageList>();
    temp->m_hImageList = hImageList;
    map.AddTemporary(hImageList, 0, temp.get(), &DeleteTempImageList);
    // The map now holds the pointer and its deleter; release() stops the unique_ptr from deleting
    // the wrapper too. Don't keep the result past DeleteTempMap.
    return temp.release();  // owned by the temporary map
}

CImageList* PASCAL CImageList::FromHandlePermanent(HIMAGELIST hImageList)
{
    return hImageList ? static_cast<CImageList*>(AfxGetThreadState()->m_imageListMap.LookupPermanent(hImageList))
                      : nullptr;
}

void PASCAL CImageList::DeleteTempMap()
{
    AfxGetThreadState()->m_imageListMap.DeleteTemp();
}

BOOL CImageList::Attach(HIMAGELIST hImageList)
{
    // A null handle is refused, which is how a failed system call in the Create overloads becomes
    // FALSE. An object already holding a list is refused too, so Detach or DeleteImageList must
    // come before reuse.
    if (!hImageList || m_hImageList)
        return FALSE;
    m_hImageList = hImageList;
    AfxGetThreadState()->m_imageListMap.SetPermanent(hImageList, this);
    return TRUE;
}

HIMAGELIST CImageList::Detach()
{
    HIMAGELIST h = m_hImageList;
    if (h) {
        CHandleMap& map = AfxGetThreadState()->m_imageListMap;
        // The entry goes only if it names this object; a temporary wrapper must not unregister the
        // handle's real owner.
        if (map.LookupPermanent(h) == this)
            map.RemovePermanent(h);
        m_hImageList = nullptr;
    }
    return h;
}

BOOL CImageList::DeleteImageList()
{
    if (!m_hImageList)
        return FALSE;
    // Detach empties the object and the map before the list dies, so a second call returns FALSE.
    return ImageList_Destroy(Detach());
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow)
{
    return Attach(ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask)
{
    return Create(MAKEINTRESOURCEW(nBitmapID), cx, nGrow, crMask);
}

BOOL CImageList::Create(LPCWSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask)
{
    // The bitmap's width divided by cx gives the number of images: 64 pixels with cx 16 makes 4.
    return Attach(ImageList_LoadImageW(AfxGetResourceHandle(), lpszBitmapID, cx, nGrow, crMask, IMAGE_BITMAP,
                                       LR_CREATEDIBSECTION));
}

BOOL CImageList::Create(CImageList& imagelist1, int nImage1, CImageList& imagelist2, int nImage2, int dx, int dy)
{
    return Attach(ImageList_Merge(imagelist1.m_hImageList, nImage1, imagelist2.m_hImageList, nImage2, dx, dy));
}

BOOL CImageList::Create(CImageList* pImageList)
{
    return Attach(ImageList_Duplicate(pImageList->m_hImageList));
}

int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask)
{
    return ImageList_Add(m_hImageList, (HBITMAP)pbmImage->GetSafeHandle(),
                         pbmMask ? (HBITMAP)pbmMask->GetSafeHandle() : nullptr);
}

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask)
{
    return ImageList_AddMasked(m_hImageList, (HBITMAP)pbmImage->GetSafeHandle(), crMask);
}

BOOL CImageList::Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask)
{
    return ImageList_Replace(m_hImageList, nImage, (HBITMAP)pbmImage->GetSafeHandle(),
                             pbmMask ? (HBITMAP)pbmMask->GetSafeHandle() : nullptr);
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle)
{
    return ImageList_Draw(m_hImageList, nImage, pDC->GetSafeHdc(), pt.x, pt.y, nStyle);
}

BOOL PASCAL CImageList::DragEnter(CWnd* pWndLock, CPoint point)
{
    // The point counts from the window's upper left corner, not its client area. Pair with
    // DragLeave.
    return ImageList_DragEnter(pWndLock->GetSafeHwnd(), point.x, point.y);
}

BOOL PASCAL CImageList::DragLeave(CWnd* pWndLock)
{
    return ImageList_DragLeave(pWndLock->GetSafeHwnd());
}

CImageList* PASCAL CImageList::GetDragImage(LPPOINT lpPoint, LPPOINT lpPointHotSpot)
{
    return FromHandle(ImageList_GetDragImage(lpPoint, lpPointHotSpot));
}
