/*
 * Holds the parts of the string class that do not depend on the character type: the shared empty
 * buffer, allocation and release of counted buffers, and lookup in string resources. The helpers
 * at the end cut pieces out of separated lists and fill texts into %1 to %9.
 */
#include "classlib/String.h"
#include "classlib/Exceptions.h"

#include <climits>
#include <cstdlib>

namespace {
// The terminator directly follows the header, where a string expects its characters, so one object
// serves narrow and wide strings.
struct NilString {
    CStringData header;
    wchar_t terminator[2];
};
// Its count is never touched: every string compares against this address.
NilString g_nil = {{2, 0, 0}, {0, 0}};
}

CStringData* AfxNilStringData()
{
    return &g_nil.header;
}

CStringData* AfxAllocStringData(int nChars, int charSize)
{
    // Bounds the count so that the header, the characters and the terminator together stay within
    // INT_MAX bytes.
    if (nChars < 0 || nChars > (INT_MAX - static_cast<int>(sizeof(CStringData))) / charSize - 1)
        AfxThrowMemoryException();
    size_t bytes = sizeof(CStringData) + static_cast<size_t>(nChars + 1) * charSize;
    auto* p = static_cast<CStringData*>(std::malloc(bytes));
    if (!p)
        AfxThrowMemoryException();
    p->nRefs = 1;
    p->nDataLength = 0;
    p->nAllocLength = nChars;
    return p;
}

void AfxReleaseStringData(CStringData* pData)
{
    if (pData != &g_nil.header && InterlockedDecrement(&pData->nRefs) == 0)
        std::free(pData);
}

const wchar_t* AfxFindStringResource(HINSTANCE hInstance, UINT nID, int* pnLength)
{
    // Strings are stored in blocks of 16, each a WORD length and its
    // characters; block n + 1 holds ids 16n to 16n + 15.
    HRSRC hRes = FindResourceW(hInstance, MAKEINTRESOURCEW((nID >> 4) + 1), MAKEINTRESOURCEW(6));
    if (!hRes)
        return nullptr;
    HGLOBAL hGlobal = LoadResource(hInstance, hRes);
    const WORD* p = hGlobal ? static_cast<const WORD*>(LockResource(hGlobal)) : nullptr;
    if (!p)
        return nullptr;
    const WORD* end = p + SizeofResource(hInstance, hRes) / sizeof(WORD);
    // Steps over the strings before the wanted one by their lengths. Id 37 lies in block 3 behind
    // five others.
    for (UINT i = 0; i < (nID & 15); ++i) {
        if (p >= end)
            return nullptr;
        p += 1 + *p;
    }
    // The length must fit in what is left of the resource. An unused id in an existing block
    // yields a length of 0, not null.
    if (p >= end || *p > end - p - 1)
        return nullptr;
    *pnLength = *p;
    return reinterpret_cast<const wchar_t*>(p + 1);
}

// For "a\nb", index 1 gives "b" and index 2 gives FALSE. A closing separator is followed by one
// more, empty piece, which still counts as found.
BOOL AfxExtractSubString(CString& rString, LPCWSTR lpszFullString, int iSubString, WCHAR chSep)
{
    rString.Empty();
    if (!lpszFullString || iSubString < 0)
        return FALSE;
    const wchar_t* p = lpszFullString;
    for (; iSubString > 0; --iSubString) {
        p = wcschr(p, chSep);
        if (!p)
            return FALSE;
        ++p;
    }
    const wchar_t* end = wcschr(p, chSep);
    rString = CString(p, end ? static_cast<int>(end - p) : static_cast<int>(wcslen(p)));
    return TRUE;
}

// The format and the texts must not point into rString, which is emptied first.
void AfxFormatStrings(CString& rString, LPCWSTR lpszFormat, LPCWSTR const* rglpsz, int nString)
{
    // %1 .. %9 stand for the texts; anything else is copied as it is.
    rString.Empty();
    for (const wchar_t* p = lpszFormat; *p; ++p) {
        if (p[0] == L'%' && p[1] >= L'1' && p[1] <= L'9') {
            int i = p[1] - L'1';
            // A placeholder without a text, or with a null one, disappears from the result.
            if (i < nString && rglpsz[i])
                rString += rglpsz[i];
            ++p;
        } else {
            rString += *p;
        }
    }
}

void AfxFormatString1(CString& rString, UINT nIDS, LPCWSTR lpsz1)
{
    CString format;
    format.LoadString(nIDS);
    AfxFormatStrings(rString, format.GetString(), &lpsz1, 1);
}

void AfxFormatString2(CString& rString, UINT nIDS, LPCWSTR lpsz1, LPCWSTR lpsz2)
{
    CString format;
    format.LoadString(nIDS);
    LPCWSTR texts[2] = {lpsz1, lpsz2};
    AfxFormatStrings(rString, format.GetString(), texts, 2);
}
