#pragma once
// COleDataSource: an IDataObject of ours for the clipboard and for drags. A
// format is either cached (the data is given now and owned by the source) or
// offered for delayed rendering (OnRenderData and friends make it when a
// receiver asks for it).

#include "classlib/CmdTarget.h"
#include "classlib/OleInterfacePart.h"

#include <ole2.h>

#include <vector>

class CFile;
class COleDropSource;

using DROPEFFECT = DWORD;

class COleDataSource : public CCmdTarget {
    DECLARE_DYNAMIC(COleDataSource)
public:
    COleDataSource();
    ~COleDataSource() override;

    // The source takes over hGlobal. lpFormatEtc null: the content aspect
    // in a global memory block.
    void CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal, LPFORMATETC lpFormatEtc = nullptr);
    // The source takes over the medium (released with ReleaseStgMedium).
    void CacheData(CLIPFORMAT cfFormat, LPSTGMEDIUM lpStgMedium, LPFORMATETC lpFormatEtc = nullptr);
    // Offers a format that OnRenderData makes on request; by default in a
    // global memory block.
    void DelayRenderData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = nullptr);
    // The same for data that OnRenderFileData writes as a file; offered as a
    // stream or a global memory block.
    void DelayRenderFileData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = nullptr);
    // Frees every cached medium and forgets every offered format.
    void Empty();

    // Puts the source on the clipboard, which then owns it (the creator's
    // reference passes to the clipboard): create it with new and do not
    // delete it. Raises COleException on failure.
    void SetClipboard();
    // Renders this thread's source that is on the clipboard onto the
    // clipboard itself, so that the data stays after the source is gone.
    static void PASCAL FlushClipboard();
    // This thread's source on the clipboard, or null.
    static COleDataSource* PASCAL GetClipboardOwner();

    // Runs an OLE drag of this source. The drag starts only when the pointer
    // leaves lpRectStartDrag (null: a small square around the pointer; an
    // all-zero rectangle: at once) or the drag delay passes with the button
    // held; a release, Esc or the other button before that gives
    // DROPEFFECT_NONE without a drag. pDropSource null: a default one.
    DROPEFFECT DoDragDrop(DWORD dwEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK,
                          LPCRECT lpRectStartDrag = nullptr, COleDropSource* pDropSource = nullptr);

    // Delayed rendering. lpFormatEtc->tymed names the media the receiver
    // takes; the medium is TYMED_NULL, or the receiver's own (GetDataHere) to
    // fill. OnRenderData makes a global block with OnRenderGlobalData, else
    // by writing OnRenderFileData into one; a stream the same way.
    virtual BOOL OnRenderData(LPFORMATETC lpFormatEtc, LPSTGMEDIUM lpStgMedium);
    // *phGlobal is null, or the receiver's block to fill (it must not grow).
    virtual BOOL OnRenderGlobalData(LPFORMATETC lpFormatEtc, HGLOBAL* phGlobal);
    virtual BOOL OnRenderFileData(LPFORMATETC lpFormatEtc, CFile* pFile);
    // A receiver's SetData; FALSE refuses it.
    virtual BOOL OnSetData(LPFORMATETC lpFormatEtc, LPSTGMEDIUM lpStgMedium, BOOL bRelease);

    LPUNKNOWN GetInterface(const IID* iid) override;

protected:
    struct CacheEntry {
        FORMATETC formatEtc;
        STGMEDIUM stgMedium;    // TYMED_NULL: rendered on request
    };

    // The entry that answers a request, or null. With bAnyMedium a format
    // and aspect that match are enough (to tell DV_E_TYMED from the rest).
    CacheEntry* Lookup(const FORMATETC* lpFormatEtc, bool bAnyMedium = false);
    // The slot for a new offer: an offer of the same format, aspect and
    // index is replaced.
    CacheEntry& EntryFor(const FORMATETC& formatEtc);
    HRESULT GetDataFromEntry(CacheEntry& entry, LPFORMATETC lpFormatEtc, LPSTGMEDIUM lpStgMedium);
    HRESULT GetDataHereFromEntry(CacheEntry& entry, LPFORMATETC lpFormatEtc, LPSTGMEDIUM lpStgMedium);

    std::vector<CacheEntry> m_entries;

private:
    struct XDataObject final : CInterfacePart<IDataObject> {
        COleDataSource* m_pThis = nullptr;  // not owned: the object this is part of
        HRESULT STDMETHODCALLTYPE GetData(FORMATETC* pformatetcIn, STGMEDIUM* pmedium) override;
        HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC* pformatetc, STGMEDIUM* pmedium) override;
        HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* pformatetc) override;
        HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC* pformatectIn, FORMATETC* pformatetcOut) override;
        HRESULT STDMETHODCALLTYPE SetData(FORMATETC* pformatetc, STGMEDIUM* pmedium, BOOL fRelease) override;
        HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD dwDirection, IEnumFORMATETC** ppenumFormatEtc) override;
        HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override;
        HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override;
        HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override;
    } m_xDataObject;
};
