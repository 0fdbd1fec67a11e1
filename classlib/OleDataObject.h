#pragma once
// COleDataObject: the receiving side of the clipboard and of drops, over any
// IDataObject (a drop's, the clipboard's, or a COleDataSource of ours).

#include "classlib/Object.h"

#include <ole2.h>

class CFile;

class COleDataObject {
public:
    COleDataObject() = default;
    ~COleDataObject();
    COleDataObject(const COleDataObject&) = delete;
    COleDataObject& operator=(const COleDataObject&) = delete;

    // With bAutoRelease the object takes over the caller's reference.
    void Attach(LPDATAOBJECT lpDataObject, BOOL bAutoRelease = TRUE);
    // Hands the interface back without releasing it.
    LPDATAOBJECT Detach();
    void Release();
    // The data object now on the clipboard; FALSE when there is none.
    BOOL AttachClipboard();
    BOOL IsClipboardAttached() const { return m_bClipboard; }
    // Add-ref'd for the caller when bAddRef.
    LPDATAOBJECT GetIDataObject(BOOL bAddRef);

    // Format enumeration: BeginEnumFormats, then GetNextFormat until FALSE.
    void BeginEnumFormats();
    BOOL GetNextFormat(LPFORMATETC lpFormatEtc);

    // lpFormatEtc null: the content aspect in any medium.
    BOOL IsDataAvailable(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = nullptr);
    // The caller releases the medium (ReleaseStgMedium).
    BOOL GetData(CLIPFORMAT cfFormat, LPSTGMEDIUM lpStgMedium, LPFORMATETC lpFormatEtc = nullptr);
    // A block the caller owns (GlobalFree), or null.
    HGLOBAL GetGlobalData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = nullptr);
    // A file over the data that the caller deletes, or null: a global block
    // read as a memory file of exactly its size, a stream's bytes, or the
    // named file opened for reading.
    CFile* GetFileData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = nullptr);

protected:
    LPDATAOBJECT m_lpDataObject = nullptr;
    LPENUMFORMATETC m_lpEnumerator = nullptr;   // owned while enumerating
    BOOL m_bAutoRelease = TRUE;
    BOOL m_bClipboard = FALSE;
};
