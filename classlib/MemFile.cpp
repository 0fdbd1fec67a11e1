/*
 * Keeps a file's contents in one memory block and tracks position, file size and block size
 * separately. The file size stays within the block size, while Seek may put the position past
 * both. Write and SetLength call GrowFile when the block is too small. The destructor, Close and
 * Abort all end in Release, which frees the block only when m_bAutoDelete marks it as the file's
 * own.
 */
#include "classlib/MemFile.h"
#include "classlib/Exceptions.h"

#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNAMIC(CMemFile, CFile)

CMemFile::CMemFile(UINT nGrowBytes) : m_nGrowBytes(nGrowBytes)
{
}

CMemFile::CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) : m_nGrowBytes(nGrowBytes)
{
    Attach(lpBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile()
{
    Release();
}

void CMemFile::Release()
{
    if (m_lpBuffer && m_bAutoDelete)
        Free(m_lpBuffer);
    m_lpBuffer = nullptr;
    m_nBufferSize = 0;
    m_nFileSize = 0;
    m_nPosition = 0;
    m_bAutoDelete = TRUE;
}

void CMemFile::Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes)
{
    Release();
    m_lpBuffer = lpBuffer;
    m_nBufferSize = lpBuffer ? nBufferSize : 0;
    m_nGrowBytes = nGrowBytes;
    m_nFileSize = nGrowBytes == 0 ? m_nBufferSize : 0;
    m_bAutoDelete = FALSE;
}

BYTE* CMemFile::Detach()
{
    BYTE* lpBuffer = m_lpBuffer;
    // With the pointer cleared, Release resets the sizes and position without freeing the block.
    m_lpBuffer = nullptr;
    Release();
    return lpBuffer;
}

BYTE* CMemFile::Alloc(SIZE_T nBytes)
{
    return static_cast<BYTE*>(std::malloc(nBytes));
}

BYTE* CMemFile::Realloc(BYTE* lpMem, SIZE_T nBytes)
{
    return static_cast<BYTE*>(std::realloc(lpMem, nBytes));
}

BYTE* CMemFile::Memcpy(BYTE* lpMemTarget, const BYTE* lpMemSource, SIZE_T nBytes)
{
    return static_cast<BYTE*>(std::memcpy(lpMemTarget, lpMemSource, nBytes));
}

void CMemFile::Free(BYTE* lpMem)
{
    std::free(lpMem);
}

void CMemFile::GrowFile(SIZE_T dwNewLen)
{
    if (dwNewLen <= m_nBufferSize)
        return;
    if (m_nGrowBytes == 0)
        AfxThrowMemoryException();
    // Rounds up to whole steps: from an empty block with a step of 1024, a need of 1500 gives
    // (1500 + 1023) / 1024 = 2 steps, 2048 bytes.
    SIZE_T steps = (dwNewLen - m_nBufferSize + m_nGrowBytes - 1) / m_nGrowBytes;
    SIZE_T dwNewBufferSize = m_nBufferSize + steps * m_nGrowBytes;
    BYTE* lpNew;
    if (m_lpBuffer && m_bAutoDelete) {
        lpNew = Realloc(m_lpBuffer, dwNewBufferSize);
    } else {
        lpNew = Alloc(dwNewBufferSize);
        if (lpNew && m_lpBuffer)
            Memcpy(lpNew, m_lpBuffer, m_nFileSize);
    }
    // A failed realloc keeps the old block, so m_lpBuffer is replaced only after this check.
    if (!lpNew)
        AfxThrowMemoryException();
    m_lpBuffer = lpNew;
    m_nBufferSize = dwNewBufferSize;
    m_bAutoDelete = TRUE;
}

ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom)
{
    LONGLONG base = nFrom == begin ? 0 : nFrom == current ? static_cast<LONGLONG>(m_nPosition)
                                                          : static_cast<LONGLONG>(m_nFileSize);
    LONGLONG pos = base + lOff;
    if (pos < 0 || (lOff > 0 && pos < base))
        AfxThrowFileException(CFileException::badSeek, -1, m_strFileName);
    m_nPosition = static_cast<SIZE_T>(pos);
    return m_nPosition;
}

void CMemFile::SetLength(ULONGLONG dwNewLen)
{
    SIZE_T newLen = static_cast<SIZE_T>(dwNewLen);
    if (newLen > m_nBufferSize)
        GrowFile(newLen);
    // Bytes past the file size may be left from a longer file: after cutting 10 bytes to 4 and
    // growing to 10 again, bytes 4 to 9 read as zero.
    if (newLen > m_nFileSize)
        std::memset(m_lpBuffer + m_nFileSize, 0, newLen - m_nFileSize);
    if (newLen < m_nPosition)
        m_nPosition = newLen;
    m_nFileSize = newLen;
}

UINT CMemFile::Read(void* lpBuf, UINT nCount)
{
    // A position past the end returns here, before the unsigned subtraction below could wrap.
    if (nCount == 0 || m_nPosition >= m_nFileSize)
        return 0;
    SIZE_T n = std::min<SIZE_T>(nCount, m_nFileSize - m_nPosition);
    Memcpy(static_cast<BYTE*>(lpBuf), m_lpBuffer + m_nPosition, n);
    m_nPosition += n;
    return static_cast<UINT>(n);
}

void CMemFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    SIZE_T end = m_nPosition + nCount;
    if (end < m_nPosition)
        AfxThrowMemoryException();
    // Growing comes before any other change, so position and size keep their values when it
    // throws. With size 10 and position 15, writing 5 bytes gives end 20 and zeros in bytes 10 to
    // 14.
    if (end > m_nBufferSize)
        GrowFile(end);
    // A write after a seek past the end leaves zeros in the gap.
    if (m_nPosition > m_nFileSize)
        std::memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
    Memcpy(m_lpBuffer + m_nPosition, static_cast<const BYTE*>(lpBuf), nCount);
    m_nPosition = end;
    if (m_nPosition > m_nFileSize)
        m_nFileSize = m_nPosition;
}

void CMemFile::LockRange(ULONGLONG, ULONGLONG)
{
    AfxThrowNotSupportedException();
}

void CMemFile::UnlockRange(ULONGLONG, ULONGLONG)
{
    AfxThrowNotSupportedException();
}

// Discards the contents, so Detach must come first when they are still needed.
void CMemFile::Close()
{
    Release();
}

void CMemFile::Abort()
{
    Release();
}

CFile* CMemFile::Duplicate() const
{
    AfxThrowNotSupportedException();
}
