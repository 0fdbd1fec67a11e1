/*
 * Serves clipboard and drag receivers from one list of offers, m_entries, which the Cache and
 * DelayRender methods fill. A receiver's call arrives at m_xDataObject, which checks the pointers,
 * finds the entry with Lookup and passes it to GetDataFromEntry or GetDataHereFromEntry. These
 * copy a cached medium, or run OnRenderData when the entry's medium is TYMED_NULL; by default that
 * makes a global block first and then turns it into what the receiver takes. SetClipboard records
 * the source in the thread state, where GetClipboardOwner looks for it and the destructor takes it
 * out again.
 */
#include "classlib/OleDataSource.h"

#include "classlib/Exceptions.h"
#include "classlib/Geometry.h"
#include "classlib/OleDragGuard.h"
#include "classlib/OleDropSource.h"
#include "classlib/OleMedium.h"
#include "classlib/SharedFile.h"
#include "classlib/ThreadState.h"
#include "classlib/Wnd.h"

#include <shlobj.h>

#include <new>

IMPLEMENT_DYNAMIC(COleDataSource, CCmdTarget)

namespace {

// Runs an interface method's body: no class-library or C++ exception may
// cross into the caller, which is the system's code.
template <typename Body>
HRESULT Guarded(Body body)
{
    try {
        return body();
    } catch (CException* e) {
        // The exception is turned into an HRESULT while it still exists; a caught CException has
        // to be freed by hand afterwards.
        HRESULT hr = COleException::Process(e);
        e->Delete();
        return hr;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

// tymed is left out of the comparison: Lookup tests it separately as a bit mask, and EntryFor
// replaces an offer even when only its medium differs. A format cached as a block and then again
// as a stream leaves one entry, the stream.
bool SameOffer(const FORMATETC& a, const FORMATETC& b)
{
    return a.cfFormat == b.cfFormat && a.dwAspect == b.dwAspect && a.lindex == b.lindex;
}

// Hands a block the source rendered to the receiver: as the medium, or
// copied into the receiver's own block.
BOOL PutRenderedGlobal(HGLOBAL hRendered, LPSTGMEDIUM lpStgMedium)
{
    // hRendered is used up on both paths: copied and freed, or passed on in the medium, where a
    // null pUnkForRelease makes ReleaseStgMedium free it. The caller must not touch it afterwards,
    // even on FALSE.
    if (lpStgMedium->tymed == TYMED_HGLOBAL) {
        HRESULT hr = AfxCopyGlobalInto(hRendered, lpStgMedium->hGlobal);
        ::GlobalFree(hRendered);
        return SUCCEEDED(hr);
    }
    lpStgMedium->tymed = TYMED_HGLOBAL;
    lpStgMedium->hGlobal = hRendered;
    lpStgMedium->pUnkForRelease = nullptr;
    return TRUE;
}

// Writes a block into the receiver's stream, or hands it over as a new one.
BOOL PutRenderedStream(HGLOBAL hRendered, LPSTGMEDIUM lpStgMedium)
{
    if (lpStgMedium->tymed == TYMED_ISTREAM) {
        BOOL ok = FALSE;
        if (const void* p = ::GlobalLock(hRendered)) {
            ULONG written = 0;
            SIZE_T size = ::GlobalSize(hRendered);
            // A short write counts as a failure: for a 1000-byte block, written must come back as
            // 1000.
            ok = SUCCEEDED(lpStgMedium->pstm->Write(p, (ULONG)size, &written)) && written == size;
            ::GlobalUnlock(hRendered);
        }
        ::GlobalFree(hRendered);
        return ok;
    }
    IStream* pStream = nullptr;
    // TRUE gives the block to the stream, which frees it on its last Release. Only when creation
    // fails is it still ours to free.
    if (FAILED(::CreateStreamOnHGlobal(hRendered, TRUE, &pStream))) {
        ::GlobalFree(hRendered);
        return FALSE;
    }
    // The block may be larger than the data; the stream must end with it.
    ULARGE_INTEGER size;
    size.QuadPart = ::GlobalSize(hRendered);
    pStream->SetSize(size);
    lpStgMedium->tymed = TYMED_ISTREAM;
    lpStgMedium->pstm = pStream;
    lpStgMedium->pUnkForRelease = nullptr;
    return TRUE;
}

}  // namespace

COleDataSource::COleDataSource()
{
    // The data methods of the interface part reach the entries through m_pThis, so it must be set
    // before anyone is handed the interface.
    m_xDataObject.m_pThis = this;
    m_xDataObject.m_pOwner = this;
}

COleDataSource::~COleDataSource()
{
    // Cleared only if it still names this source, since a later SetClipboard may have recorded
    // another. Left behind, it would make GetClipboardOwner use a destroyed object.
    AFX_THREAD_STATE* state = AfxGetThreadState();
    if (state->m_pClipboardSource == this)
        state->m_pClipboardSource = nullptr;
    // Another program may still hold the data (a drop target that kept it,
    // or whose program died during the drag): its references are cut now,
    // so that nothing reaches the source once it is gone. The releases this
    // brings must not free it a second time.
    InternalAddRef();
    ::CoDisconnectObject(static_cast<IDataObject*>(&m_xDataObject), 0);
    // The entries are plain structs without destructors, so the media would leak if the vector
    // were merely destroyed.
    Empty();
}

LPUNKNOWN COleDataSource::GetInterface(const IID* iid)
{
    // Both ids give the same pointer, as COM compares objects by their IUnknown. No reference is
    // added here.
    if (*iid == IID_IUnknown || *iid == IID_IDataObject)
        return &m_xDataObject;
    return CCmdTarget::GetInterface(iid);
}

COleDataSource::CacheEntry& COleDataSource::EntryFor(const FORMATETC& formatEtc)
{
    // A replaced offer's medium is released and zeroed here, so the slot comes back as TYMED_NULL,
    // but its old formatEtc stays until the caller overwrites it. The returned reference holds
    // only until m_entries grows again.
    for (CacheEntry& entry : m_entries) {
        if (SameOffer(entry.formatEtc, formatEtc)) {
            ::ReleaseStgMedium(&entry.stgMedium);
            entry.stgMedium = STGMEDIUM{};
            return entry;
        }
    }
    m_entries.push_back(CacheEntry{});
    return m_entries.back();
}

void COleDataSource::CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal, LPFORMATETC lpFormatEtc)
{
    STGMEDIUM medium{};
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = hGlobal;
    FORMATETC fe = AfxFillFormatEtc(lpFormatEtc, cfFormat, TYMED_HGLOBAL);
    // A caller's FORMATETC may name other media; the entry must name the one really held.
    fe.tymed = TYMED_HGLOBAL;
    CacheData(cfFormat, &medium, &fe);
}

void COleDataSource::CacheData(CLIPFORMAT cfFormat, LPSTGMEDIUM lpStgMedium, LPFORMATETC lpFormatEtc)
{
    FORMATETC fe = AfxFillFormatEtc(lpFormatEtc, cfFormat, lpStgMedium->tymed);
    // The offer names exactly the medium cached, because Lookup decides from formatEtc.tymed
    // whether a request can be met.
    fe.tymed = lpStgMedium->tymed;
    fe.ptd = nullptr;   // target devices are not told apart
    CacheEntry& entry = EntryFor(fe);
    entry.formatEtc = fe;
    // Only the struct is copied, not the data: the handle or interface in it now belongs to the
    // entry, and Empty or a later offer of the same format releases it.
    entry.stgMedium = *lpStgMedium;
}

void COleDataSource::DelayRenderData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc)
{
    // Unlike in CacheData, tymed may keep several bits here, one for each medium the render
    // methods can supply.
    FORMATETC fe = AfxFillFormatEtc(lpFormatEtc, cfFormat, TYMED_HGLOBAL);
    fe.ptd = nullptr;
    CacheEntry& entry = EntryFor(fe);
    entry.formatEtc = fe;
    entry.stgMedium.tymed = TYMED_NULL;
}

void COleDataSource::DelayRenderFileData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc)
{
    FORMATETC fe = AfxFillFormatEtc(lpFormatEtc, cfFormat, TYMED_ISTREAM | TYMED_HGLOBAL);
    DelayRenderData(cfFormat, &fe);
}

void COleDataSource::Empty()
{
    // TYMED_NULL entries pass through here too; they hold no data to free. The list is cleared
    // afterwards so that a second Empty cannot release the same media again.
    for (CacheEntry& entry : m_entries)
        ::ReleaseStgMedium(&entry.stgMedium);
    m_entries.clear();
}

COleDataSource::CacheEntry* COleDataSource::Lookup(const FORMATETC* lpFormatEtc, bool bAnyMedium)
{
    for (CacheEntry& entry : m_entries) {
        // One shared bit is enough: an offer of stream or block (4 | 1 = 5) answers a request for
        // a block (1), but not one for a file (2).
        if (SameOffer(entry.formatEtc, *lpFormatEtc) && (bAnyMedium || (entry.formatEtc.tymed & lpFormatEtc->tymed)))
            return &entry;
    }
    return nullptr;
}

// ---- Rendering ----

BOOL COleDataSource::OnRenderGlobalData(LPFORMATETC, HGLOBAL*)
{
    return FALSE;
}

BOOL COleDataSource::OnRenderFileData(LPFORMATETC, CFile*)
{
    return FALSE;
}

BOOL COleDataSource::OnSetData(LPFORMATETC, LPSTGMEDIUM, BOOL)
{
    return FALSE;
}

BOOL COleDataSource::OnRenderData(LPFORMATETC lpFormatEtc, LPSTGMEDIUM lpStgMedium)
{
    // The data as a fresh global block: from OnRenderGlobalData, else what
    // OnRenderFileData writes into a shared memory file.
    auto renderFresh = [&]() -> HGLOBAL {
        HGLOBAL h = nullptr;
        // TRUE with a null handle counts as not rendered, and the file way is tried next.
        if (OnRenderGlobalData(lpFormatEtc, &h) && h)
            return h;
        CSharedFile file;
        if (!OnRenderFileData(lpFormatEtc, &file))
            return nullptr;
        // Detach takes the block out of the file, so it outlives the local file object and belongs
        // to the caller.
        return file.Detach();
    };

    const DWORD tymed = lpFormatEtc->tymed;
    const DWORD given = lpStgMedium->tymed;
    // given is TYMED_NULL when the source supplies the medium, or the type of the receiver's own.
    // With tymed 5 (block 1, stream 4) and TYMED_NULL the block is tried first; if nothing comes
    // of it, the stream branch below asks the render methods a second time.
    if ((tymed & TYMED_HGLOBAL) && (given == TYMED_NULL || given == TYMED_HGLOBAL)) {
        if (given == TYMED_HGLOBAL) {
            // The receiver's block first goes to OnRenderGlobalData to fill.
            HGLOBAL h = lpStgMedium->hGlobal;
            if (OnRenderGlobalData(lpFormatEtc, &h)) {
                // An unchanged handle means the block was filled in place. A different one is a
                // new block, which is copied into the receiver's and freed.
                if (h == lpStgMedium->hGlobal)
                    return TRUE;
                if (h)
                    return PutRenderedGlobal(h, lpStgMedium);
            }
            // Else rendered afresh and copied in.
            if (HGLOBAL hFresh = renderFresh())
                return PutRenderedGlobal(hFresh, lpStgMedium);
            return FALSE;
        }
        if (HGLOBAL h = renderFresh())
            return PutRenderedGlobal(h, lpStgMedium);
    }
    if ((tymed & TYMED_ISTREAM) && (given == TYMED_NULL || given == TYMED_ISTREAM)) {
        if (HGLOBAL h = renderFresh())
            return PutRenderedStream(h, lpStgMedium);
    }
    return FALSE;
}

HRESULT COleDataSource::GetDataFromEntry(CacheEntry& entry, LPFORMATETC lpFormatEtc, LPSTGMEDIUM lpStgMedium)
{
    if (entry.stgMedium.tymed != TYMED_NULL)
        return AfxCopyStgMedium(entry.formatEtc.cfFormat, entry.stgMedium, lpStgMedium);
    FORMATETC fe = *lpFormatEtc;
    // The renderer sees only media that both sides accept: a request for 7 against an offer of 1
    // becomes 1. Lookup has already made sure that the result is not zero.
    fe.tymed &= entry.formatEtc.tymed;
    STGMEDIUM medium{};
    medium.tymed = TYMED_NULL;
    // Rendering goes into a local medium, so a failure leaves the receiver's untouched. The entry
    // is not used after this call, since an override that adds offers could move m_entries.
    if (!OnRenderData(&fe, &medium))
        return DV_E_FORMATETC;
    *lpStgMedium = medium;
    return S_OK;
}

HRESULT COleDataSource::GetDataHereFromEntry(CacheEntry& entry, LPFORMATETC lpFormatEtc, LPSTGMEDIUM lpStgMedium)
{
    if (lpStgMedium->tymed != TYMED_HGLOBAL && lpStgMedium->tymed != TYMED_ISTREAM)
        return DV_E_TYMED;
    if (entry.stgMedium.tymed == TYMED_NULL) {
        FORMATETC fe = *lpFormatEtc;
        fe.tymed = lpStgMedium->tymed & entry.formatEtc.tymed;
        // GetDataHere looks the entry up with any medium, so the receiver's type may be one that
        // was not offered.
        if (!fe.tymed)
            return DV_E_TYMED;
        return OnRenderData(&fe, lpStgMedium) ? S_OK : STG_E_MEDIUMFULL;
    }
    // A cached block or stream, copied into the receiver's medium.
    STGMEDIUM copy{};
    HRESULT hr = AfxCopyStgMedium(entry.formatEtc.cfFormat, entry.stgMedium, &copy);
    if (FAILED(hr))
        return hr;
    // The copy is reduced to a global block, so a cached stream can fill a receiver's block and
    // the other way round. The Put functions then free that block.
    HGLOBAL h = AfxTakeGlobalFromMedium(copy);
    if (!h)
        return DV_E_TYMED;
    BOOL ok = lpStgMedium->tymed == TYMED_HGLOBAL ? PutRenderedGlobal(h, lpStgMedium) : PutRenderedStream(h, lpStgMedium);
    return ok ? S_OK : STG_E_MEDIUMFULL;
}

// ---- Clipboard and drag ----

void COleDataSource::SetClipboard()
{
    HRESULT hr = ::OleSetClipboard(&m_xDataObject);
    if (FAILED(hr))
        AfxThrowOleException(hr);
    // Recorded only after success, so a failed call leaves the previous owner in place and the
    // creator still holding its reference.
    AfxGetThreadState()->m_pClipboardSource = this;
    InternalRelease();  // the clipboard holds the reference from now on
}

COleDataSource* PASCAL COleDataSource::GetClipboardOwner()
{
    AFX_THREAD_STATE* state = AfxGetThreadState();
    COleDataSource* pSource = state->m_pClipboardSource;
    // The recorded pointer may be out of date, as another program can take the clipboard without
    // clearing it; OLE is asked whether this source is still the current one.
    if (pSource && ::OleIsCurrentClipboard(&pSource->m_xDataObject) == S_OK)
        return pSource;
    return nullptr;
}

void PASCAL COleDataSource::FlushClipboard()
{
    if (GetClipboardOwner())
        ::OleFlushClipboard();
}

DROPEFFECT COleDataSource::DoDragDrop(DWORD dwEffects, LPCRECT lpRectStartDrag, COleDropSource* pDropSource)
{
    COleDropSource defaultSource;
    COleDropSource* pSource = pDropSource ? pDropSource : &defaultSource;
    pSource->m_bDragStarted = FALSE;
    if (lpRectStartDrag) {
        pSource->m_rectStartDrag = *lpRectStartDrag;
    } else {
        POINT pt{};
        ::GetCursorPos(&pt);
        pSource->m_rectStartDrag.SetRect(pt.x, pt.y, pt.x, pt.y);
    }
    // An all-zero rectangle starts the drag at once. An empty one elsewhere is widened on all
    // sides: the point (100, 200) with a distance of 2 becomes (98, 198, 102, 202). A rectangle
    // with an area is used as given.
    if (pSource->m_rectStartDrag.IsRectNull())
        pSource->m_bDragStarted = TRUE;
    else if (pSource->m_rectStartDrag.IsRectEmpty())
        pSource->m_rectStartDrag.InflateRect(COleDropSource::GetDragMinDist(), COleDropSource::GetDragMinDist());

    if (!pSource->OnBeginDrag(CWnd::GetFocus()))
        return DROPEFFECT_NONE;
    DWORD dwEffect = DROPEFFECT_NONE;
    // A target in another program that stops answering must not keep the
    // drag, and this program, waiting.
    COleDragGuard guard(static_cast<IDropSource*>(pSource->GetInterface(&IID_IDropSource)), pSource->m_dwButtonDrop,
                        pSource->m_dwButtonCancel);
    // The guard must live through this call, as its destructor puts the previous message filter
    // back. defaultSource is declared before it and so outlives it.
    HRESULT hr = ::DoDragDrop(&m_xDataObject, guard.Source(), dwEffects, &dwEffect);
    if (guard.TargetStoppedAnswering())
        return DROPEFFECT_NONE;
    return hr == DRAGDROP_S_DROP ? dwEffect : DROPEFFECT_NONE;
}

// ---- IDataObject ----

HRESULT COleDataSource::XDataObject::GetData(FORMATETC* pformatetcIn, STGMEDIUM* pmedium)
{
    if (!pformatetcIn || !pmedium)
        return E_INVALIDARG;
    *pmedium = STGMEDIUM{};
    return Guarded([&] {
        CacheEntry* entry = m_pThis->Lookup(pformatetcIn);
        // The second lookup only picks the error: the format is known but not in that medium, or
        // not known at all.
        if (!entry)
            return m_pThis->Lookup(pformatetcIn, true) ? DV_E_TYMED : DV_E_FORMATETC;
        return m_pThis->GetDataFromEntry(*entry, pformatetcIn, pmedium);
    });
}

HRESULT COleDataSource::XDataObject::GetDataHere(FORMATETC* pformatetc, STGMEDIUM* pmedium)
{
    if (!pformatetc || !pmedium)
        return E_INVALIDARG;
    return Guarded([&] {
        CacheEntry* entry = m_pThis->Lookup(pformatetc, true);
        if (!entry)
            return DV_E_FORMATETC;
        return m_pThis->GetDataHereFromEntry(*entry, pformatetc, pmedium);
    });
}

HRESULT COleDataSource::XDataObject::QueryGetData(FORMATETC* pformatetc)
{
    if (!pformatetc)
        return E_INVALIDARG;
    if (m_pThis->Lookup(pformatetc))
        return S_OK;
    return m_pThis->Lookup(pformatetc, true) ? DV_E_TYMED : DV_E_FORMATETC;
}

HRESULT COleDataSource::XDataObject::GetCanonicalFormatEtc(FORMATETC* pformatectIn, FORMATETC* pformatetcOut)
{
    if (!pformatectIn || !pformatetcOut)
        return E_INVALIDARG;
    *pformatetcOut = *pformatectIn;
    pformatetcOut->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
}

HRESULT COleDataSource::XDataObject::SetData(FORMATETC* pformatetc, STGMEDIUM* pmedium, BOOL fRelease)
{
    if (!pformatetc || !pmedium)
        return E_INVALIDARG;
    // fRelease is passed on: an override that returns TRUE for it also takes over the medium and
    // must release it.
    return Guarded([&] { return m_pThis->OnSetData(pformatetc, pmedium, fRelease) ? S_OK : E_NOTIMPL; });
}

HRESULT COleDataSource::XDataObject::EnumFormatEtc(DWORD dwDirection, IEnumFORMATETC** ppenumFormatEtc)
{
    if (!ppenumFormatEtc)
        return E_INVALIDARG;
    *ppenumFormatEtc = nullptr;
    if (dwDirection != DATADIR_GET)
        return E_NOTIMPL;
    return Guarded([&] {
        // Delayed offers are listed like cached ones, without rendering anything.
        std::vector<FORMATETC> formats;
        formats.reserve(m_pThis->m_entries.size());
        for (const CacheEntry& entry : m_pThis->m_entries)
            formats.push_back(entry.formatEtc);
        return ::SHCreateStdEnumFmtEtc((UINT)formats.size(), formats.data(), ppenumFormatEtc);
    });
}

HRESULT COleDataSource::XDataObject::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*)
{
    return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT COleDataSource::XDataObject::DUnadvise(DWORD)
{
    return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT COleDataSource::XDataObject::EnumDAdvise(IEnumSTATDATA**)
{
    return OLE_E_ADVISENOTSUPPORTED;
}
