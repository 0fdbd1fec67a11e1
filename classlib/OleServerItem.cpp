/*
 * Offers a server item's data to the clipboard and to drags, and shows or hides its document for
 * the verbs. The member m_dataSource holds the item's offers and sends rendering requests back to
 * the item's virtual methods, so a derived item changes its data by overriding them. For a
 * transfer, OnGetClipboardData builds a separate data source, filled at once with what
 * m_dataSource can render and with an object descriptor; CopyToClipboard and DoDragDrop pass that
 * one on. A picture request runs through OnRenderData, GetMetafileData, OnDrawEx and OnDraw in
 * turn.
 */
#include "classlib/OleServerItem.h"

#include "classlib/Exceptions.h"
#include "classlib/MetaFileDC.h"
#include "classlib/OleMedium.h"
#include "classlib/WinApp.h"

#include <cstring>
#include <cwchar>

IMPLEMENT_DYNAMIC(COleServerItem, CDocItem)
IMPLEMENT_DYNAMIC(CDocObjectServerItem, COleServerItem)

namespace {

// Pixels of the screen to HIMETRIC units (hundredths of a millimetre).
SIZEL PixelsToHimetric(LONG cx, LONG cy)
{
    HDC hScreen = ::GetDC(nullptr);
    // An inch is 2540 units: 48 pixels at 96 per inch give 48 * 2540 / 96 = 1270. MulDiv keeps the
    // product in 64 bits and rounds.
    SIZEL size{::MulDiv(cx, 2540, ::GetDeviceCaps(hScreen, LOGPIXELSX)),
               ::MulDiv(cy, 2540, ::GetDeviceCaps(hScreen, LOGPIXELSY))};
    ::ReleaseDC(nullptr, hScreen);
    return size;
}

}  // namespace

CLIPFORMAT AfxObjectDescriptorFormat()
{
    // Registered on the first call and kept; the system gives the same number to every program
    // that registers this name.
    static const CLIPFORMAT cf = (CLIPFORMAT)::RegisterClipboardFormatW(L"Object Descriptor");
    return cf;
}

// The item is still under construction when m_dataSource receives its pointer, which is only
// stored there.
COleServerItem::COleServerItem(COleServerDoc* pServerDoc, BOOL bAutoDelete)
    : m_bAutoDelete(bAutoDelete), m_dataSource(this)
{
    if (pServerDoc)
        pServerDoc->AddItem(this);
    // Only the offer is made here. The picture is drawn when someone asks for it, so later changes
    // of the item show in it.
    FORMATETC picture{CF_METAFILEPICT, nullptr, DVASPECT_CONTENT, -1, TYMED_MFPICT};
    m_dataSource.DelayRenderData(CF_METAFILEPICT, &picture);
}

COleServerItem::~COleServerItem() = default;

COleServerDoc* COleServerItem::GetDocument() const
{
    // The cast is unchecked: the item may only ever be added to a COleServerDoc, as the
    // constructor does.
    return static_cast<COleServerDoc*>(m_pDocument);
}

// ---- Clipboard and drag ----

COleDataSource* COleServerItem::OnGetClipboardData(BOOL bIncludeLink, LPPOINT lpOffset, LPSIZE lpSize)
{
    auto* pDataSource = new COleDataSource;
    try {
        GetClipboardData(pDataSource, bIncludeLink, lpOffset, lpSize);
    } catch (...) {
        // The caller never sees the pointer when filling fails, so the reference is given up here.
        pDataSource->InternalRelease();
        throw;
    }
    return pDataSource;
}

// The link flag is ignored. A descriptor that cannot be made is left out, and the other formats
// still go through.
void COleServerItem::GetClipboardData(COleDataSource* pDataSource, BOOL, LPPOINT lpOffset, LPSIZE lpSize)
{
    AddOtherClipboardData(pDataSource);
    if (HGLOBAL hDescriptor = GetObjectDescriptorData(lpOffset, lpSize))
        pDataSource->CacheGlobalData(AfxObjectDescriptorFormat(), hDescriptor);
}

void COleServerItem::AddOtherClipboardData(COleDataSource* pDataSource)
{
    // Asking through the item's own IDataObject makes delayed formats render now, by way of
    // OnRenderData.
    IDataObject* pData = static_cast<IDataObject*>(m_dataSource.GetInterface(&IID_IDataObject));
    IEnumFORMATETC* pEnum = nullptr;
    if (FAILED(pData->EnumFormatEtc(DATADIR_GET, &pEnum)) || !pEnum)
        return;
    FORMATETC fe;
    while (pEnum->Next(1, &fe, nullptr) == S_OK) {
        STGMEDIUM medium{};
        // A format the item cannot render now is left out.
        if (pData->GetData(&fe, &medium) == S_OK)
            pDataSource->CacheData(fe.cfFormat, &medium, &fe);
        // Next hands the target device over to its caller, who frees it with the task allocator.
        if (fe.ptd)
            ::CoTaskMemFree(fe.ptd);
    }
    pEnum->Release();
}

void COleServerItem::CopyToClipboard(BOOL bIncludeLink)
{
    COleDataSource* pDataSource = OnGetClipboardData(bIncludeLink, nullptr, nullptr);
    try {
        pDataSource->SetClipboard();
    } catch (...) {
        // The reference is dropped here only when SetClipboard throws; after success nothing is
        // released here, unlike in DoDragDrop.
        pDataSource->InternalRelease();
        throw;
    }
}

DROPEFFECT COleServerItem::DoDragDrop(LPCRECT lpItemRect, CPoint ptOffset, BOOL bIncludeLink, DWORD dwEffects,
                                      LPCRECT lpRectStartDrag)
{
    // Only the size of the rectangle counts, not its place: left 10 and right 110 give a width of
    // 100 pixels.
    CSize size(lpItemRect->right - lpItemRect->left, lpItemRect->bottom - lpItemRect->top);
    COleDataSource* pDataSource = OnGetClipboardData(bIncludeLink, &ptOffset, &size);
    DROPEFFECT dropEffect = DROPEFFECT_NONE;
    try {
        dropEffect = pDataSource->DoDragDrop(dwEffects, lpRectStartDrag);
    } catch (...) {
        pDataSource->InternalRelease();
        throw;
    }
    // The drag is over when DoDragDrop returns, so this reference goes on the normal path too.
    pDataSource->InternalRelease();
    return dropEffect;
}

HGLOBAL COleServerItem::GetObjectDescriptorData(LPPOINT lpOffset, LPSIZE lpSize)
{
    SIZEL sizel{0, 0};
    if (lpSize) {
        // A size from the caller is in pixels and is converted. The one from OnGetExtent below is
        // in HIMETRIC already and must not be. With neither, the size stays 0 by 0.
        sizel = PixelsToHimetric(lpSize->cx, lpSize->cy);
    } else {
        CSize extent(0, 0);
        if (OnGetExtent(DVASPECT_CONTENT, extent))
            sizel = SIZEL{extent.cx, extent.cy};
    }
    POINTL pointl{0, 0};
    if (lpOffset) {
        SIZEL offset = PixelsToHimetric(lpOffset->x, lpOffset->y);
        pointl = POINTL{offset.cx, offset.cy};
    }
    // The user type is the application's name; the copy comes from the
    // document's title.
    LPCWSTR typeName = AfxGetAppName() ? AfxGetAppName() : L"";
    CString source = GetDocument() ? GetDocument()->GetTitle() : CString();
    // The block holds the struct, the type name and the title in a row, both strings with their
    // terminators. With a struct of 52 bytes, the name "Draw" (10 bytes) and the title "A" (4
    // bytes), the strings start at 52 and 62 and the block needs 66.
    const size_t typeBytes = (std::wcslen(typeName) + 1) * sizeof(WCHAR);
    const size_t sourceBytes = (source.GetLength() + 1) * sizeof(WCHAR);
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, sizeof(OBJECTDESCRIPTOR) + typeBytes + sourceBytes);
    auto* pDesc = h ? static_cast<OBJECTDESCRIPTOR*>(::GlobalLock(h)) : nullptr;
    if (!pDesc) {
        if (h)
            ::GlobalFree(h);
        return nullptr;
    }
    pDesc->cbSize = (ULONG)(sizeof(OBJECTDESCRIPTOR) + typeBytes + sourceBytes);
    pDesc->clsid = CLSID_NULL;
    pDesc->dwDrawAspect = DVASPECT_CONTENT;
    pDesc->sizel = sizel;
    pDesc->pointl = pointl;
    pDesc->dwStatus = 0;
    // The strings are given as byte offsets from the start of the block, not as pointers, so the
    // block stays valid when it is copied or moved.
    pDesc->dwFullUserTypeName = sizeof(OBJECTDESCRIPTOR);
    pDesc->dwSrcOfCopy = (DWORD)(sizeof(OBJECTDESCRIPTOR) + typeBytes);
    BYTE* p = reinterpret_cast<BYTE*>(pDesc);
    std::memcpy(p + pDesc->dwFullUserTypeName, typeName, typeBytes);
    std::memcpy(p + pDesc->dwSrcOfCopy, source.GetString(), sourceBytes);
    ::GlobalUnlock(h);
    return h;
}

// ---- Rendering ----

BOOL COleServerItem::OnRenderData(LPFORMATETC lpFormatEtc, LPSTGMEDIUM lpStgMedium)
{
    // The metafile is always made new, so a medium that the caller has already filled is refused.
    if (lpFormatEtc->cfFormat == CF_METAFILEPICT && (lpFormatEtc->tymed & TYMED_MFPICT))
        return lpStgMedium->tymed == TYMED_NULL && GetMetafileData(lpFormatEtc, lpStgMedium);
    // This calls the base class's rendering directly. Going through m_dataSource.OnRenderData
    // would come straight back here and never end.
    return m_dataSource.RenderAsDataSource(lpFormatEtc, lpStgMedium);
}

BOOL COleServerItem::OnRenderGlobalData(LPFORMATETC, HGLOBAL*)
{
    // FALSE says that there is no data for the format. A derived item with further formats
    // overrides this.
    return FALSE;
}

BOOL COleServerItem::OnRenderFileData(LPFORMATETC, CFile*)
{
    return FALSE;
}

BOOL COleServerItem::OnSetData(LPFORMATETC, LPSTGMEDIUM, BOOL)
{
    return FALSE;
}

BOOL COleServerItem::OnDrawEx(CDC* pDC, DVASPECT nDrawAspect, CSize& rSize)
{
    // Another aspect fails before OnDraw is called, so OnDraw need not know of aspects.
    return nDrawAspect == DVASPECT_CONTENT && OnDraw(pDC, rSize);
}

BOOL COleServerItem::OnGetExtent(DVASPECT, CSize&)
{
    return FALSE;
}

BOOL COleServerItem::GetMetafileData(LPFORMATETC lpFormatEtc, LPSTGMEDIUM lpStgMedium)
{
    const DVASPECT aspect = (DVASPECT)lpFormatEtc->dwAspect;
    CSize size(0, 0);
    // OnGetExtent may have written to size before it failed, so it is cleared again.
    if (!OnGetExtent(aspect, size))
        size = CSize(0, 0);

    CMetaFileDC dc;
    if (!dc.Create())
        return FALSE;
    // Text and device queries while drawing are answered for the screen.
    HDC hAttrib = ::CreateICW(L"DISPLAY", nullptr, nullptr, nullptr);
    dc.SetAttribDC(hAttrib);
    BOOL drawn = FALSE;
    try {
        // size goes by reference: what OnDraw leaves in it becomes the extent of the picture
        // below.
        drawn = OnDrawEx(&dc, aspect, size);
    } catch (...) {
        // The attribute DC is detached before it is deleted, so that dc never holds a dead handle,
        // not even while the exception unwinds.
        dc.SetAttribDC(nullptr);
        if (hAttrib)
            ::DeleteDC(hAttrib);
        throw;
    }
    dc.SetAttribDC(nullptr);
    if (hAttrib)
        ::DeleteDC(hAttrib);
    // The recording is closed before the result is checked, because a failed drawing also leaves a
    // metafile to delete.
    HMETAFILE hMF = dc.Close();
    if (!drawn || !hMF) {
        if (hMF)
            ::DeleteMetaFile(hMF);
        return FALSE;
    }
    HGLOBAL hPict = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, sizeof(METAFILEPICT));
    auto* pPict = hPict ? static_cast<METAFILEPICT*>(::GlobalLock(hPict)) : nullptr;
    if (!pPict) {
        if (hPict)
            ::GlobalFree(hPict);
        ::DeleteMetaFile(hMF);
        return FALSE;
    }
    // In this mode the extents are the suggested size in HIMETRIC units, and the picture may be
    // stretched to any shape.
    pPict->mm = MM_ANISOTROPIC;
    pPict->xExt = size.cx;
    pPict->yExt = size.cy;
    pPict->hMF = hMF;
    ::GlobalUnlock(hPict);
    lpStgMedium->tymed = TYMED_MFPICT;
    lpStgMedium->hMetaFilePict = hPict;
    // With no release object the receiver owns the block and the metafile in it.
    lpStgMedium->pUnkForRelease = nullptr;
    return TRUE;
}

// ---- Verbs ----

void COleServerItem::OnDoVerb(LONG iVerb)
{
    switch (iVerb) {
    case OLEIVERB_HIDE:
        OnHide();
        break;
    case OLEIVERB_OPEN:
        OnOpen();
        break;
    // These labels fall into the default with any unknown verb, so such a verb shows the document
    // instead of failing.
    case OLEIVERB_PRIMARY:
    case OLEIVERB_SHOW:
    case OLEIVERB_UIACTIVATE:
    case OLEIVERB_INPLACEACTIVATE:
    default:
        // Nothing activates in place: every showing verb shows the document.
        OnShow();
        break;
    }
}

void COleServerItem::OnShow()
{
    if (COleServerDoc* pDoc = GetDocument())
        pDoc->OnShowDocument(TRUE);
}

void COleServerItem::OnOpen()
{
    // Going through the virtual OnShow lets an override of it serve both verbs.
    OnShow();
}

void COleServerItem::OnHide()
{
    if (COleServerDoc* pDoc = GetDocument())
        pDoc->OnShowDocument(FALSE);
}

// ---- The item's data source ----

BOOL COleServerItem::CItemDataSource::OnRenderData(LPFORMATETC lpFormatEtc, LPSTGMEDIUM lpStgMedium)
{
    // The data source calls its own virtual methods, and these four overrides turn the calls into
    // calls on the item.
    return m_pItem->OnRenderData(lpFormatEtc, lpStgMedium);
}

BOOL COleServerItem::CItemDataSource::OnRenderGlobalData(LPFORMATETC lpFormatEtc, HGLOBAL* phGlobal)
{
    return m_pItem->OnRenderGlobalData(lpFormatEtc, phGlobal);
}

BOOL COleServerItem::CItemDataSource::OnRenderFileData(LPFORMATETC lpFormatEtc, CFile* pFile)
{
    return m_pItem->OnRenderFileData(lpFormatEtc, pFile);
}

BOOL COleServerItem::CItemDataSource::OnSetData(LPFORMATETC lpFormatEtc, LPSTGMEDIUM lpStgMedium, BOOL bRelease)
{
    return m_pItem->OnSetData(lpFormatEtc, lpStgMedium, bRelease);
}

// ---- Document objects ----

CDocObjectServerItem::CDocObjectServerItem(COleServerDoc* pServerDoc, BOOL bAutoDelete)
    : COleServerItem(pServerDoc, bAutoDelete)
{
}
