#pragma once
// CSharedFile: a memory file in a global memory block, for the clipboard and
// data objects. Detach hands the block over as an HGLOBAL.

#include "classlib/MemFile.h"

class CSharedFile : public CMemFile {
    DECLARE_DYNAMIC(CSharedFile)
public:
    explicit CSharedFile(UINT nAllocFlags = GMEM_DDESHARE | GMEM_MOVEABLE, UINT nGrowBytes = 4096);
    ~CSharedFile() override;

    // The caller owns the block (unlocked, trimmed to the file's length);
    // the file is empty afterwards.
    HGLOBAL Detach();
    // Takes over the block: its whole size is the file's contents.
    void SetHandle(HGLOBAL hGlobalMemory, BOOL bAllowGrow = TRUE);

protected:
    BYTE* Alloc(SIZE_T nBytes) override;
    BYTE* Realloc(BYTE* lpMem, SIZE_T nBytes) override;
    void Free(BYTE* lpMem) override;

    UINT m_nAllocFlags;
    HGLOBAL m_hGlobalMemory = nullptr;  // owned; locked while m_lpBuffer points into it
    BOOL m_bAllowGrow = TRUE;
};
