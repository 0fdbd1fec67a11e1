/*
 * Turns error causes into readable text, Win32 codes into causes and exceptions into OLE status
 * codes, and throws the library's exception objects. The GetErrorMessage overrides choose or build
 * a sentence and hand it to CopyMessage, so they treat small or absent buffers alike. ReportError
 * reaches them virtually and shows the result. A Win32 code enters through ThrowOsError, which
 * maps it and throws a heap CFileException carrying both the cause and the raw code.
 */
#include "classlib/Exceptions.h"

#include <cwchar>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)
IMPLEMENT_DYNAMIC(CResourceException, CException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CException)
IMPLEMENT_DYNAMIC(CUserException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(COleException, CException)

namespace {

// Copies what fits and still answers TRUE when the text is cut. With nMaxError 4, "Out of memory."
// gives n = min(3, 14) = 3, so the caller gets "Out" and a terminator. The zero check has to come
// first, because the unsigned nMaxError - 1 would wrap.
BOOL CopyMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext, const CString& text)
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    if (!lpszError || nMaxError == 0)
        return FALSE;
    UINT n = std::min<UINT>(nMaxError - 1, static_cast<UINT>(text.GetLength()));
    wmemcpy(lpszError, text.GetString(), n);
    lpszError[n] = 0;
    return TRUE;
}

// The format must hold exactly one %s. The name is passed as an argument, so a percent sign in it
// is not read as a format.
CString WithFileName(LPCWSTR format, const CString& fileName)
{
    CString text;
    text.Format(format, fileName.IsEmpty() ? L"an unnamed file" : fileName.GetString());
    return text;
}

} // namespace

void CException::Delete()
{
    // Inside a CATCH block this does nothing; AfxExceptionGuard clears the flag at the end of the
    // block and calls Delete again, which then frees the object.
    if (m_bAutoDelete && !m_bInCatchBlock)
        delete this;
}

BOOL CException::GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    if (lpszError && nMaxError > 0)
        lpszError[0] = 0;
    if (pnHelpContext)
        *pnHelpContext = 0;
    // FALSE means there is no text of its own, which sends ReportError to its fallbacks.
    // CUserException has no override and ends up here.
    return FALSE;
}

int CException::ReportError(UINT nType, UINT nMessageID) const
{
    wchar_t text[512];
    CString message;
    // The exception's own text wins, then the string resource nMessageID, then the stock sentence.
    // The buffer limits the exception's text to 511 characters, which a long file name can reach.
    if (GetErrorMessage(text, 512))
        message = text;
    else if (nMessageID == 0 || !message.LoadString(nMessageID))
        message = L"An unsupported operation was attempted.";
    return MessageBoxW(GetActiveWindow(), message, nullptr, nType);
}

BOOL CMemoryException::GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    return CopyMessage(lpszError, nMaxError, pnHelpContext, L"Out of memory.");
}

BOOL CNotSupportedException::GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    return CopyMessage(lpszError, nMaxError, pnHelpContext, L"An unsupported operation was attempted.");
}

BOOL CResourceException::GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    return CopyMessage(lpszError, nMaxError, pnHelpContext, L"A required resource was unavailable.");
}

BOOL CInvalidArgException::GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    return CopyMessage(lpszError, nMaxError, pnHelpContext, L"An invalid argument was encountered.");
}

BOOL CArchiveException::GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    // Indexed by m_cause, so the order must match the enum in the class; a new cause needs its
    // sentence at the same position.
    static const wchar_t* const formats[] = {
        L"No error occurred while accessing %s.",
        L"An unknown error occurred while accessing %s.",
        L"An attempt was made to write to %s while it was being read.",
        L"An unexpected end of file was found while reading %s.",
        L"An attempt was made to read from %s while it was being written.",
        L"%s has an incorrect format.",
        L"%s contains an unexpected object.",
        L"%s contains an incorrect schema.",
    };
    // m_cause is a plain public int, so a value such as -1 or 9 is turned into genericException
    // before it indexes the table.
    int cause = (m_cause >= 0 && m_cause <= badSchema) ? m_cause : genericException;
    return CopyMessage(lpszError, nMaxError, pnHelpContext, WithFileName(formats[cause], m_strFileName));
}

BOOL CFileException::GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    // One sentence for each enum value, from none (0) to endOfFile (14), in the same order.
    static const wchar_t* const formats[] = {
        L"No error occurred while accessing %s.",
        L"An unknown error occurred while accessing %s.",
        L"%s was not found.",
        L"%s contains an invalid path.",
        L"%s could not be opened because there are too many open files.",
        L"Access to %s was denied.",
        L"An invalid file handle was associated with %s.",
        L"%s could not be removed because it is the current directory.",
        L"%s could not be created because the directory is full.",
        L"Seek failed on %s.",
        L"A hardware I/O error was reported while accessing %s.",
        L"A sharing violation occurred while accessing %s.",
        L"A locking violation occurred while accessing %s.",
        L"The disk is full while accessing %s.",
        L"An attempt was made to access %s past its end.",
    };
    int cause = (m_cause >= 0 && m_cause <= endOfFile) ? m_cause : genericException;
    return CopyMessage(lpszError, nMaxError, pnHelpContext, WithFileName(formats[cause], m_strFileName));
}

// Several codes share one cause, so the mapping can't be reversed; ERROR_ALREADY_EXISTS, for
// example, becomes accessDenied. Codes not listed become genericException.
int CFileException::OsErrorToException(LONG lOsError)
{
    switch (lOsError) {
    case NO_ERROR: return none;
    case ERROR_FILE_NOT_FOUND: return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_DIRECTORY:
        return badPath;
    case ERROR_TOO_MANY_OPEN_FILES: return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return accessDenied;
    case ERROR_INVALID_HANDLE: return invalidFile;
    case ERROR_CURRENT_DIRECTORY: return removeCurrentDir;
    case ERROR_CANNOT_MAKE: return directoryFull;
    case ERROR_SEEK:
    case ERROR_NEGATIVE_SEEK:
        return badSeek;
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
        return hardIO;
    case ERROR_SHARING_VIOLATION: return sharingViolation;
    case ERROR_LOCK_VIOLATION: return lockViolation;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return diskFull;
    case ERROR_HANDLE_EOF: return endOfFile;
    default: return genericException;
    }
}

void CFileException::ThrowOsError(LONG lOsError, LPCWSTR lpszFileName)
{
    AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

BOOL COleException::GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the system stores a pointer to its own buffer in text, hence the cast
    // of its address. IGNORE_INSERTS is needed because no insert arguments are passed.
    DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, static_cast<DWORD>(m_sc), 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    CString message;
    if (n > 0 && text)
        message = CString(text).TrimRight();
    else
        message.Format(L"OLE error 0x%08lX.", static_cast<unsigned long>(m_sc));
    // The buffer came from LocalAlloc and is released only after message has been built from it;
    // LocalFree accepts null when the lookup failed.
    LocalFree(text);
    return CopyMessage(lpszError, nMaxError, pnHelpContext, message);
}

// IsKindOf also matches derived classes. File, archive, resource and user exceptions have no code
// of their own here and give E_UNEXPECTED, as does null.
SCODE COleException::Process(const CException* pAnyException)
{
    if (!pAnyException)
        return E_UNEXPECTED;
    if (pAnyException->IsKindOf(RUNTIME_CLASS(COleException)))
        return static_cast<const COleException*>(pAnyException)->m_sc;
    if (pAnyException->IsKindOf(RUNTIME_CLASS(CMemoryException)))
        return E_OUTOFMEMORY;
    if (pAnyException->IsKindOf(RUNTIME_CLASS(CNotSupportedException)))
        return E_NOTIMPL;
    if (pAnyException->IsKindOf(RUNTIME_CLASS(CInvalidArgException)))
        return E_INVALIDARG;
    return E_UNEXPECTED;
}

void AfxThrowMemoryException()
{
    // Out of memory, a new exception may not be possible: one static object.
    static CMemoryException outOfMemory(FALSE);
    throw &outOfMemory;
}

void AfxThrowNotSupportedException() { throw new CNotSupportedException; }
void AfxThrowResourceException() { throw new CResourceException; }
void AfxThrowInvalidArgException() { throw new CInvalidArgException; }
void AfxThrowUserException() { throw new CUserException; }

void AfxThrowArchiveException(int cause, LPCWSTR lpszArchiveName)
{
    throw new CArchiveException(cause, lpszArchiveName);
}

void AfxThrowFileException(int cause, LONG lOsError, LPCWSTR lpszFileName)
{
    throw new CFileException(cause, lOsError, lpszFileName);
}

void AfxThrowOleException(SCODE sc)
{
    throw new COleException(sc);
}
