/*
 * Copies, converts and takes over the storage media that OLE data transfers carry.
 * AfxCopyStgMedium chooses by tymed how src is duplicated or shared, and hands global blocks and
 * metafile pictures to the helpers here. AfxTakeGlobalFromMedium works for the receiving side: it
 * moves, copies or reads the data into one global block and then releases the medium. The helpers
 * that return a handle report failure as null.
 */
#include "classlib/OleMedium.h"

#include <cstring>
#include <cwchar>

FORMATETC AfxFillFormatEtc(const FORMATETC* lpFormatEtc, CLIPFORMAT cfFormat, DWORD tymed)
{
    // With a template only cfFormat is replaced: the template's own tymed stands and the tymed
    // argument is ignored.
    if (lpFormatEtc) {
        FORMATETC fe = *lpFormatEtc;
        fe.cfFormat = cfFormat;
        return fe;
    }
    return FORMATETC{cfFormat, nullptr, DVASPECT_CONTENT, -1, tymed};
}

HGLOBAL AfxCopyGlobalMemory(HGLOBAL hSource)
{
    SIZE_T size = ::GlobalSize(hSource);
    const void* src = ::GlobalLock(hSource);
    if (!src)
        return nullptr;
    // A moveable block of zero bytes would be made discarded and could not be locked, so one byte
    // is the least asked for.
    HGLOBAL hCopy = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size ? size : 1);
    if (void* dst = hCopy ? ::GlobalLock(hCopy) : nullptr) {
        std::memcpy(dst, src, size);
        ::GlobalUnlock(hCopy);
    } else if (hCopy) {
        ::GlobalFree(hCopy);
        hCopy = nullptr;
    }
    ::GlobalUnlock(hSource);
    return hCopy;
}

HRESULT AfxCopyGlobalInto(HGLOBAL hSource, HGLOBAL hDest)
{
    SIZE_T size = ::GlobalSize(hSource);
    // These are the sizes of the blocks, which may be rounded up from what was asked for. A
    // smaller source leaves the tail of hDest as it was.
    if (size > ::GlobalSize(hDest))
        return STG_E_MEDIUMFULL;
    const void* src = ::GlobalLock(hSource);
    void* dst = ::GlobalLock(hDest);
    HRESULT hr = (src && dst) ? S_OK : E_OUTOFMEMORY;
    if (SUCCEEDED(hr))
        std::memcpy(dst, src, size);
    // One lock may have succeeded while the other failed, so each is undone on its own.
    if (src)
        ::GlobalUnlock(hSource);
    if (dst)
        ::GlobalUnlock(hDest);
    return hr;
}

HGLOBAL AfxGlobalFromStream(IStream* pStream)
{
    IStream* pMemStream = nullptr;
    // FALSE keeps the memory block alive when the stream is released below; with TRUE the returned
    // handle would already be freed.
    if (FAILED(::CreateStreamOnHGlobal(nullptr, FALSE, &pMemStream)))
        return nullptr;
    ULARGE_INTEGER all;
    all.QuadPart = ~0ULL;
    HGLOBAL hGlobal = nullptr;
    if (SUCCEEDED(pStream->CopyTo(pMemStream, all, nullptr, nullptr))) {
        STATSTG stat{};
        HGLOBAL hWhole = nullptr;
        if (SUCCEEDED(pMemStream->Stat(&stat, STATFLAG_NONAME)) && SUCCEEDED(::GetHGlobalFromStream(pMemStream, &hWhole))) {
            // The stream's block may be larger than what was written.
            if (HGLOBAL trimmed = ::GlobalReAlloc(hWhole, stat.cbSize.QuadPart ? stat.cbSize.QuadPart : 1, GMEM_MOVEABLE))
                hGlobal = trimmed;
            else
                hGlobal = hWhole;
        }
    } else if (HGLOBAL hWhole = nullptr; SUCCEEDED(::GetHGlobalFromStream(pMemStream, &hWhole))) {
        ::GlobalFree(hWhole);
    }
    pMemStream->Release();
    return hGlobal;
}

HGLOBAL AfxCopyMetaFilePict(HGLOBAL hSource)
{
    const auto* pSource = static_cast<const METAFILEPICT*>(::GlobalLock(hSource));
    if (!pSource)
        return nullptr;
    METAFILEPICT copy = *pSource;
    ::GlobalUnlock(hSource);
    // The struct copy still names the source's metafile. Duplicating it lets each side delete its
    // own; mm and the extents carry over.
    copy.hMF = ::CopyMetaFileW(copy.hMF, nullptr);
    if (!copy.hMF)
        return nullptr;
    HGLOBAL hCopy = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, sizeof(METAFILEPICT));
    if (auto* pCopy = hCopy ? static_cast<METAFILEPICT*>(::GlobalLock(hCopy)) : nullptr) {
        *pCopy = copy;
        ::GlobalUnlock(hCopy);
        return hCopy;
    }
    // Until the block holds it, nothing else owns the copied metafile, so both are freed here.
    if (hCopy)
        ::GlobalFree(hCopy);
    ::DeleteMetaFile(copy.hMF);
    return nullptr;
}

HRESULT AfxCopyStgMedium(CLIPFORMAT cfFormat, const STGMEDIUM& src, STGMEDIUM* pDest)
{
    // The result is built aside and stored only on success, so a failure leaves *pDest untouched.
    // pUnkForRelease stays null: the receiver releases the medium itself.
    STGMEDIUM dest{};
    dest.tymed = src.tymed;
    switch (src.tymed) {
    case TYMED_HGLOBAL:
        dest.hGlobal = AfxCopyGlobalMemory(src.hGlobal);
        if (!dest.hGlobal)
            return E_OUTOFMEMORY;
        break;
    case TYMED_GDI:
        dest.hBitmap = (HBITMAP)::OleDuplicateData(src.hBitmap, cfFormat, 0);
        if (!dest.hBitmap)
            return E_OUTOFMEMORY;
        break;
    case TYMED_MFPICT:
        dest.hMetaFilePict = AfxCopyMetaFilePict(src.hMetaFilePict);
        if (!dest.hMetaFilePict)
            return E_OUTOFMEMORY;
        break;
    case TYMED_ENHMF:
        dest.hEnhMetaFile = ::CopyEnhMetaFileW(src.hEnhMetaFile, nullptr);
        if (!dest.hEnhMetaFile)
            return E_OUTOFMEMORY;
        break;
    case TYMED_ISTREAM: {
        LARGE_INTEGER zero{};
        // Both media name one stream object with one seek position, so reading through either
        // moves the other.
        src.pstm->Seek(zero, STREAM_SEEK_SET, nullptr);
        dest.pstm = src.pstm;
        dest.pstm->AddRef();
        break;
    }
    case TYMED_ISTORAGE:
        dest.pstg = src.pstg;
        dest.pstg->AddRef();
        break;
    case TYMED_FILE: {
        // The terminator is counted: "a.txt" takes (5 + 1) * 2 = 12 bytes. The task allocator is
        // used because ReleaseStgMedium frees the name with it.
        size_t bytes = (std::wcslen(src.lpszFileName) + 1) * sizeof(WCHAR);
        dest.lpszFileName = static_cast<LPOLESTR>(::CoTaskMemAlloc(bytes));
        if (!dest.lpszFileName)
            return E_OUTOFMEMORY;
        std::memcpy(dest.lpszFileName, src.lpszFileName, bytes);
        break;
    }
    default:
        return DV_E_TYMED;
    }
    *pDest = dest;
    return S_OK;
}

HGLOBAL AfxTakeGlobalFromMedium(STGMEDIUM& medium)
{
    HGLOBAL hGlobal = nullptr;
    if (medium.tymed == TYMED_HGLOBAL) {
        // A set pUnkForRelease means the provider frees the block, so only a copy can be kept.
        if (medium.pUnkForRelease) {
            hGlobal = AfxCopyGlobalMemory(medium.hGlobal);
        } else {
            hGlobal = medium.hGlobal;
            // The block now belongs to the caller. Without emptying the medium, ReleaseStgMedium
            // below would free the handle being returned.
            medium.hGlobal = nullptr;
            medium.tymed = TYMED_NULL;
        }
    } else if (medium.tymed == TYMED_ISTREAM) {
        hGlobal = AfxGlobalFromStream(medium.pstm);
    }
    ::ReleaseStgMedium(&medium);
    return hGlobal;
}
