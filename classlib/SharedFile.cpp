/*
 * Gives CMemFile a global memory block as its buffer by overriding Alloc, Realloc and Free. The
 * handle is kept beside the buffer pointer, and the block stays locked as long as the file uses
 * that pointer. SetHandle brings a block in and Detach hands one out, each moving ownership with
 * it.
 */
#include "classlib/SharedFile.h"
#include "classlib/Exceptions.h"

IMPLEMENT_DYNAMIC(CSharedFile, CMemFile)

CSharedFile::CSharedFile(UINT nAllocFlags, UINT nGrowBytes) : CMemFile(nGrowBytes), m_nAllocFlags(nAllocFlags)
{
}

CSharedFile::~CSharedFile()
{
    // The base destructor would call the base Free; release here, where
    // the global block is still known.
    Close();
}

BYTE* CSharedFile::Alloc(SIZE_T nBytes)
{
    HGLOBAL h = GlobalAlloc(m_nAllocFlags, nBytes);
    if (!h)
        return nullptr;
    m_hGlobalMemory = h;
    return static_cast<BYTE*>(GlobalLock(h));
}

BYTE* CSharedFile::Realloc(BYTE*, SIZE_T nBytes)
{
    if (!m_bAllowGrow)
        return nullptr;
    // The block is unlocked so that it can move while it is resized. A failed resize leaves the
    // old block in place, so it is locked again.
    GlobalUnlock(m_hGlobalMemory);
    HGLOBAL h = GlobalReAlloc(m_hGlobalMemory, nBytes, GMEM_MOVEABLE);
    if (!h) {
        GlobalLock(m_hGlobalMemory);
        return nullptr;
    }
    m_hGlobalMemory = h;
    return static_cast<BYTE*>(GlobalLock(h));
}

void CSharedFile::Free(BYTE*)
{
    if (m_hGlobalMemory) {
        GlobalUnlock(m_hGlobalMemory);
        GlobalFree(m_hGlobalMemory);
        m_hGlobalMemory = nullptr;
    }
}

HGLOBAL CSharedFile::Detach()
{
    HGLOBAL h = m_hGlobalMemory;
    if (h) {
        GlobalUnlock(h);
        // An empty file keeps its block at full size. If trimming fails, the untrimmed block is
        // returned.
        if (m_nFileSize > 0 && m_nFileSize < GlobalSize(h)) {
            if (HGLOBAL trimmed = GlobalReAlloc(h, m_nFileSize, GMEM_MOVEABLE))
                h = trimmed;
        }
    }
    // With the handle cleared, a later Free finds nothing to release, and the caller's block
    // survives this object.
    m_hGlobalMemory = nullptr;
    m_lpBuffer = nullptr;
    m_nBufferSize = 0;
    m_nFileSize = 0;
    m_nPosition = 0;
    m_bAutoDelete = TRUE;
    return h;
}

void CSharedFile::SetHandle(HGLOBAL hGlobalMemory, BOOL bAllowGrow)
{
    Close();
    m_hGlobalMemory = hGlobalMemory;
    m_lpBuffer = static_cast<BYTE*>(GlobalLock(hGlobalMemory));
    if (!m_lpBuffer) {
        // Forgetting the handle leaves the block with the caller when locking fails.
        m_hGlobalMemory = nullptr;
        AfxThrowMemoryException();
    }
    m_nBufferSize = m_nFileSize = GlobalSize(hGlobalMemory);
    m_nPosition = 0;
    m_bAllowGrow = bAllowGrow;
    m_bAutoDelete = TRUE;
}
