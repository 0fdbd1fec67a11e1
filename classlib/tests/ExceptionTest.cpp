/*
 * Checks the exception classes from raising to release: the throw functions, the catch macros, the
 * message texts and the translation of error codes. Exceptions are thrown as pointers to heap
 * objects, so whoever catches one last has to free it, by Delete or through the macros. A class
 * that counts its destructor calls in a global makes that ownership visible, and the tests that
 * read the count set it to zero first. Exceptions used only for their messages or codes are plain
 * locals and are never deleted.
 */
#include "classlib/Afx.h"

#include <gtest/gtest.h>

namespace {

int g_deleted = 0;

class CCountedException : public CException {
public:
    ~CCountedException() override { ++g_deleted; }
};

} // namespace

TEST(Exceptions, ThrowFunctionsRaiseTheirClasses)
{
    struct Case { void (*raise)(); CRuntimeClass* cls; };
    const Case cases[] = {
        {[] { AfxThrowMemoryException(); }, RUNTIME_CLASS(CMemoryException)},
        {[] { AfxThrowNotSupportedException(); }, RUNTIME_CLASS(CNotSupportedException)},
        {[] { AfxThrowResourceException(); }, RUNTIME_CLASS(CResourceException)},
        {[] { AfxThrowInvalidArgException(); }, RUNTIME_CLASS(CInvalidArgException)},
        {[] { AfxThrowUserException(); }, RUNTIME_CLASS(CUserException)},
        {[] { AfxThrowArchiveException(CArchiveException::badSchema, L"a.dat"); }, RUNTIME_CLASS(CArchiveException)},
        {[] { AfxThrowFileException(CFileException::fileNotFound, ERROR_FILE_NOT_FOUND); }, RUNTIME_CLASS(CFileException)},
        {[] { AfxThrowOleException(E_FAIL); }, RUNTIME_CLASS(COleException)},
    };
    // A comparison of class pointers accepts only the exact class, so throwing a base or derived
    // class fails. A function that throws nothing leaves caught null and fails too.
    for (const Case& c : cases) {
        CRuntimeClass* caught = nullptr;
        try {
            c.raise();
        } catch (CException* e) {
            // The class must be read before Delete, which frees the object e points to.
            caught = e->GetRuntimeClass();
            e->Delete();
        }
        EXPECT_EQ(caught, c.cls) << c.cls->m_lpszClassName;
    }
}

TEST(Exceptions, CatchMacrosPickTheMatchingHandlerAndFreeTheException)
{
    g_deleted = 0;
    int handler = 0;
    TRY {
        throw new CCountedException;
    }
    // Handlers are tried in order and the first matching class wins. The thrown class derives
    // straight from CException, so this one is passed over and handler ends as 2.
    CATCH(CFileException, e) {
        handler = 1;
    }
    AND_CATCH(CException, e) {
        handler = 2;
        e->Delete();  // left to the block's end: freed once
    }
    END_CATCH
    EXPECT_EQ(handler, 2);
    // 0 would mean a leak, and 2 that both the explicit Delete and the end of the block freed the
    // object.
    EXPECT_EQ(g_deleted, 1);
}

TEST(Exceptions, ThrowLastKeepsTheExceptionForTheOuterHandler)
{
    g_deleted = 0;
    CException* outer = nullptr;
    try {
        TRY {
            throw new CCountedException;
        }
        CATCH_ALL(e) {
            // Rethrows the same object, so the macro block must not free it on the way out.
            // Ownership passes to the outer catch, where the count is still 0.
            THROW_LAST();
        }
        END_CATCH_ALL
    } catch (CException* e) {
        outer = e;
    }
    // Stops the test here if nothing arrived, since the Delete below would go through a null
    // pointer.
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(g_deleted, 0);
    outer->Delete();
    EXPECT_EQ(g_deleted, 1);
}

TEST(Exceptions, MessagesNameTheFileAndCause)
{
    wchar_t text[256];
    CArchiveException archive(CArchiveException::badClass, L"state.bin");
    ASSERT_TRUE(archive.GetErrorMessage(text, 256));
    EXPECT_STREQ(text, L"state.bin contains an unexpected object.");

    CFileException file(CFileException::fileNotFound, ERROR_FILE_NOT_FOUND, L"C:\\x\\missing.kvd");
    ASSERT_TRUE(file.GetErrorMessage(text, 256));
    EXPECT_STREQ(text, L"C:\\x\\missing.kvd was not found.");

    // A short buffer gets a terminated prefix.
    ASSERT_TRUE(file.GetErrorMessage(text, 5));
    // The size of 5 includes the terminating zero, which leaves room for four characters: C,
    // colon, backslash and x. A shortened message still counts as success.
    EXPECT_STREQ(text, L"C:\\x");
}

TEST(Exceptions, OsErrorsMapToFileCauses)
{
    struct Case { LONG os; int cause; };
    // The last row is the fallback: an error without a file cause of its own becomes
    // genericException.
    const Case cases[] = {
        {ERROR_FILE_NOT_FOUND, CFileException::fileNotFound},
        {ERROR_PATH_NOT_FOUND, CFileException::badPath},
        {ERROR_ACCESS_DENIED, CFileException::accessDenied},
        {ERROR_SHARING_VIOLATION, CFileException::sharingViolation},
        {ERROR_DISK_FULL, CFileException::diskFull},
        {ERROR_HANDLE_EOF, CFileException::endOfFile},
        {ERROR_NOT_ENOUGH_MEMORY, CFileException::genericException},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFileException::OsErrorToException(c.os), c.cause) << c.os;
}

TEST(Exceptions, OleProcessTranslatesOtherExceptions)
{
    COleException ole(STG_E_FILENOTFOUND);
    CMemoryException memory;
    CArchiveException archive;
    // Only a COleException carries its own code through. A memory exception becomes E_OUTOFMEMORY,
    // and the archive exception, which has no matching code, becomes E_UNEXPECTED.
    EXPECT_EQ(COleException::Process(&ole), STG_E_FILENOTFOUND);
    EXPECT_EQ(COleException::Process(&memory), E_OUTOFMEMORY);
    EXPECT_EQ(COleException::Process(&archive), E_UNEXPECTED);
}
