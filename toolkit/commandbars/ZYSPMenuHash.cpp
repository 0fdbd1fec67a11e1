/*
 * Stores toolbar layouts by menu handle, each serialised into a temporary file of its own. The map
 * holds the open file handles, and a file lives only as long as its handle. Saving hands a new
 * handle to the map, loading rewinds and reads that same handle, and removing an entry closes it.
 */
#include "ZYSPMenuHash.h"

#include "toolkit/commandbars/ZYSPToolBar.h"

#include "classlib/Archive.h"
#include "classlib/Exceptions.h"
#include "classlib/File.h"

namespace {

constexpr int kArchiveBufferSize = 4096;
constexpr UINT kHashSize = 17;

// An open handle of a new, private, delete-on-close file in the temporary
// folder, or INVALID_HANDLE_VALUE.
HANDLE CreateStoreFile()
{
    wchar_t folder[MAX_PATH + 1] = {};
    const DWORD length = ::GetTempPathW(MAX_PATH, folder);
    // A result above the size passed in is the length needed, and the folder was then not written.
    if (length == 0 || length > MAX_PATH)
        return INVALID_HANDLE_VALUE;
    wchar_t path[MAX_PATH + 1] = {};
    if (::GetTempFileNameW(folder, L"ZYS", 0, path) == 0)
        return INVALID_HANDLE_VALUE;
    // GetTempFileNameW has already created an empty file of this name, so CREATE_ALWAYS is needed;
    // CREATE_NEW would fail.
    const HANDLE file = ::CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        ::DeleteFileW(path);   // the name GetTempFileNameW reserved
    return file;
}

} // namespace

CMenuHash::CMenuHash()
{
    m_StoredMenues.InitHashTable(kHashSize);
}

CMenuHash::~CMenuHash() = default;

BOOL CMenuHash::SaveMenuBar(HMENU hMenu, CZYSPToolBar* pBar)
{
    if (!pBar || pBar->GetCount() == 0)
        return FALSE;
    // SetAt would overwrite an older handle without closing it, so the old entry is removed first.
    RemoveMenu(hMenu);

    const HANDLE handle = CreateStoreFile();
    if (handle == INVALID_HANDLE_VALUE)
        return FALSE;
    bool written = false;
    try {
        CFile file(handle);
        CArchive ar(&file, CArchive::store, kArchiveBufferSize);
        pBar->Serialize(ar);
        // Flushing and closing inside the try lets a late write failure reach the catch before
        // written is set.
        ar.Flush();
        ar.Close();
        written = true;
    } catch (CException* e) {
        // Archive, memory and file failures, and a button class that cannot
        // be archived: none may leave the file behind.
        e->Delete();
    }
    // The handle outlives the CFile made on it: it is closed here on failure and stored in the map
    // on success.
    if (!written) {
        ::CloseHandle(handle);
        return FALSE;
    }
    m_StoredMenues.SetAt(hMenu, handle);
    return TRUE;
}

BOOL CMenuHash::LoadMenuBar(HMENU hMenu, CZYSPToolBar* pBar) const
{
    HANDLE handle = nullptr;
    if (!pBar || !m_StoredMenues.Lookup(hMenu, handle))
        return FALSE;
    // Saving or an earlier load has moved the file position, so each load starts by rewinding.
    if (::SetFilePointer(handle, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
        return FALSE;
    try {
        CFile file(handle);
        CArchive ar(&file, CArchive::load | CArchive::bOwnedObjects, kArchiveBufferSize);
        pBar->Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

BOOL CMenuHash::RemoveMenu(HMENU hMenu)
{
    HANDLE handle = nullptr;
    if (!m_StoredMenues.Lookup(hMenu, handle))
        return FALSE;
    ::CloseHandle(handle);
    m_StoredMenues.RemoveKey(hMenu);
    return TRUE;
}

BOOL CMenuHash::HasLayout(HMENU hMenu) const
{
    HANDLE handle = nullptr;
    return m_StoredMenues.Lookup(hMenu, handle);
}

CMenuHash& ZYSPMenuStore()
{
    static CMenuHash store;
    return store;
}
