/*
 * Wraps an IDataObject, from the clipboard or handed in, and fetches its data as a storage medium,
 * a global block or a file. Attach drops the previous object first, and m_bAutoRelease decides
 * whether dropping it also releases the reference. Format listing needs BeginEnumFormats before
 * GetNextFormat, and a detach ends it. GetGlobalData and GetFileData both narrow the accepted
 * media and then go through GetData.
 */
#include "classlib/OleDataObject.h"

#include "classlib/File.h"
#include "classlib/OleMedium.h"
#include "classlib/SharedFile.h"

#include <memory>

namespace {
constexpr DWORD kAnyMedium = TYMED_HGLOBAL | TYMED_FILE | TYMED_ISTREAM | TYMED_ISTORAGE | TYMED_GDI | TYMED_MFPICT |
                             TYMED_ENHMF;
}

COleDataObject::~COleDataObject()
{
    Release();
}

void COleDataObject::Attach(LPDATAOBJECT lpDataObject, BOOL bAutoRelease)
{
    Release();
    m_lpDataObject = lpDataObject;
    m_bAutoRelease = bAutoRelease;
}

LPDATAOBJECT COleDataObject::Detach()
{
    // The enumerator lists the formats of the object being given up, so it goes too, even though
    // the caller keeps the object.
    if (m_lpEnumerator) {
        m_lpEnumerator->Release();
        m_lpEnumerator = nullptr;
    }
    LPDATAOBJECT p = m_lpDataObject;
    m_lpDataObject = nullptr;
    m_bClipboard = FALSE;
    return p;
}

void COleDataObject::Release()
{
    // Detach leaves m_bAutoRelease alone, so it can still be tested here; the members are already
    // cleared when the object's own Release runs.
    LPDATAOBJECT p = Detach();
    if (p && m_bAutoRelease)
        p->Release();
}

BOOL COleDataObject::AttachClipboard()
{
    LPDATAOBJECT p = nullptr;
    if (FAILED(::OleGetClipboard(&p)) || !p)
        return FALSE;
    // OleGetClipboard returns a counted reference, so the wrapper must release it later.
    Attach(p, TRUE);
    // Set after Attach, which clears this flag on its way through Release and Detach.
    m_bClipboard = TRUE;
    return TRUE;
}

LPDATAOBJECT COleDataObject::GetIDataObject(BOOL bAddRef)
{
    if (m_lpDataObject && bAddRef)
        m_lpDataObject->AddRef();
    return m_lpDataObject;
}

void COleDataObject::BeginEnumFormats()
{
    // Dropping the old enumerator makes a repeated call start again from the first format.
    if (m_lpEnumerator) {
        m_lpEnumerator->Release();
        m_lpEnumerator = nullptr;
    }
    if (m_lpDataObject && FAILED(m_lpDataObject->EnumFormatEtc(DATADIR_GET, &m_lpEnumerator)))
        m_lpEnumerator = nullptr;
}

BOOL COleDataObject::GetNextFormat(LPFORMATETC lpFormatEtc)
{
    if (!m_lpEnumerator)
        return FALSE;
    FORMATETC fe{};
    ULONG fetched = 0;
    if (m_lpEnumerator->Next(1, &fe, &fetched) != S_OK || fetched != 1)
        return FALSE;
    // The caller gets no target device to free.
    if (fe.ptd)
        ::CoTaskMemFree(fe.ptd);
    fe.ptd = nullptr;
    *lpFormatEtc = fe;
    return TRUE;
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc)
{
    if (!m_lpDataObject)
        return FALSE;
    FORMATETC fe = AfxFillFormatEtc(lpFormatEtc, cfFormat, kAnyMedium);
    return m_lpDataObject->QueryGetData(&fe) == S_OK;
}

BOOL COleDataObject::GetData(CLIPFORMAT cfFormat, LPSTGMEDIUM lpStgMedium, LPFORMATETC lpFormatEtc)
{
    *lpStgMedium = STGMEDIUM{};
    if (!m_lpDataObject)
        return FALSE;
    FORMATETC fe = AfxFillFormatEtc(lpFormatEtc, cfFormat, kAnyMedium);
    // The medium is blanked again on failure, so the caller never sees fields the source left half
    // filled.
    if (FAILED(m_lpDataObject->GetData(&fe, lpStgMedium))) {
        *lpStgMedium = STGMEDIUM{};
        return FALSE;
    }
    return TRUE;
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc)
{
    FORMATETC fe = AfxFillFormatEtc(lpFormatEtc, cfFormat, TYMED_HGLOBAL | TYMED_ISTREAM);
    // Limits the request to media that can become a global block. If only TYMED_GDI (16) was asked
    // for, 16 & 5 leaves 0 and the source is not called at all.
    fe.tymed &= TYMED_HGLOBAL | TYMED_ISTREAM;
    STGMEDIUM medium;
    if (!fe.tymed || !GetData(cfFormat, &medium, &fe))
        return nullptr;
    return AfxTakeGlobalFromMedium(medium);
}

CFile* COleDataObject::GetFileData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc)
{
    FORMATETC fe = AfxFillFormatEtc(lpFormatEtc, cfFormat, TYMED_HGLOBAL | TYMED_ISTREAM | TYMED_FILE);
    fe.tymed &= TYMED_HGLOBAL | TYMED_ISTREAM | TYMED_FILE;
    STGMEDIUM medium;
    if (!fe.tymed || !GetData(cfFormat, &medium, &fe))
        return nullptr;
    // A file medium is opened in place instead of being copied to memory. If Open fails,
    // unique_ptr deletes the CFile, and the name and the source's reference are still released.
    if (medium.tymed == TYMED_FILE) {
        auto file = std::make_unique<CFile>();
        BOOL opened = file->Open(medium.lpszFileName, CFile::modeRead | CFile::shareDenyWrite);
        // Releasing a file medium would delete the file being read: free
        // the name only.
        ::CoTaskMemFree(medium.lpszFileName);
        if (medium.pUnkForRelease)
            medium.pUnkForRelease->Release();
        return opened ? file.release() : nullptr;
    }
    HGLOBAL hGlobal = AfxTakeGlobalFromMedium(medium);
    if (!hGlobal)
        return nullptr;
    // The other media end up as one global block, which CSharedFile presents as a file. The caller
    // owns the returned object, as in the file case.
    auto file = std::make_unique<CSharedFile>();
    file->SetHandle(hGlobal, FALSE);    // the file owns the block from here
    return file.release();
}
