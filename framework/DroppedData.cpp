/*
 * Fetches blocks from a dragged data object and decodes them into drag records, file names and
 * text. CDroppedBlock owns the global memory for its scope, and the readers work on its bytes and
 * size. Block contents come from another program, so offsets and lengths are checked against the
 * block's size.
 */
#include "framework/DroppedData.h"

#include "base/win/ClipboardSession.h"

#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <string>

CDroppedBlock::CDroppedBlock(COleDataObject* pDataObject, CLIPFORMAT cfFormat)
    : m_hGlobal(pDataObject && cfFormat ? pDataObject->GetGlobalData(cfFormat) : nullptr)
{
    if (!m_hGlobal)
        return;
    m_pBytes = static_cast<const BYTE*>(::GlobalLock(m_hGlobal));
    m_nSize = m_pBytes ? ::GlobalSize(m_hGlobal) : 0;
}

CDroppedBlock::~CDroppedBlock()
{
    if (!m_hGlobal)
        return;
    // GetGlobalData leaves the handle to the caller, so it is freed even when locking failed and
    // there is nothing to unlock.
    if (m_pBytes)
        ::GlobalUnlock(m_hGlobal);
    ::GlobalFree(m_hGlobal);
}

bool ReadDragInfo(COleDataObject* pDataObject, CQVDragInfo& info)
{
    // Both formats are required: a drag record without the object payload on offer is not taken as
    // application data.
    if (!pDataObject || !pDataObject->IsDataAvailable(GetDragObjectFormat()))
        return false;
    CDroppedBlock block(pDataObject, GetDragInfoFormat());
    return block.IsValid() && info.Read(block.Bytes(), block.Size());
}

void ReadDroppedFileNames(const BYTE* pBytes, SIZE_T nSize, CStringArray& names)
{
    if (!pBytes || nSize < sizeof(DROPFILES))
        return;
    DROPFILES header;
    std::memcpy(&header, pBytes, sizeof header);
    // The list must start behind the header and inside the block.
    if (header.pFiles < sizeof(DROPFILES) || header.pFiles >= nSize)
        return;
    const BYTE* p = pBytes + header.pFiles;
    const BYTE* const end = pBytes + nSize;
    const SIZE_T charSize = header.fWide ? sizeof(WCHAR) : 1;
    while (SIZE_T(end - p) >= charSize) {
        const SIZE_T available = SIZE_T(end - p) / charSize;
        SIZE_T length = 0;
        CString name;
        if (header.fWide) {
            // The list offset may be odd: characters are copied, not cast.
            std::wstring chars;
            WCHAR ch;
            while (length < available && (std::memcpy(&ch, p + length * charSize, sizeof ch), ch != 0)) {
                // Characters beyond the limit are dropped but still counted, so the next name
                // starts at the right place.
                if (length < SIZE_T(kMaxDroppedNameChars))
                    chars += ch;
                ++length;
            }
            name = CString(chars.c_str(), int(chars.size()));
        } else {
            const char* chars = reinterpret_cast<const char*>(p);
            length = SIZE_T(std::find(chars, chars + available, '\0') - chars);
            name = CString(chars, int(std::min<SIZE_T>(length, kMaxDroppedNameChars)), CP_ACP);
        }
        if (length == 0)
            break;  // the list's closing entry
        names.Add(name);
        // Steps over the name and its terminator: wide "a" moves 2 * 2 = 4 bytes. A last name
        // without a terminator moves only to the block's end.
        p += (std::min(length + 1, available)) * charSize;
    }
}

bool ReadDroppedFileNames(COleDataObject* pDataObject, CStringArray& names)
{
    CDroppedBlock block(pDataObject, CF_HDROP);
    // True means that a file block was there, even if no name could be read from it.
    if (!block.IsValid())
        return false;
    ReadDroppedFileNames(block.Bytes(), block.Size(), names);
    return true;
}

UINT DroppedTextCodePage(COleDataObject* pDataObject)
{
    if (pDataObject && pDataObject->IsDataAvailable(CF_LOCALE)) {
        CDroppedBlock locale(pDataObject, CF_LOCALE);
        // A code page of 0 counts as unknown and leads on to the user's locale, then to the
        // system's code page.
        if (const UINT codePage = AnsiCodePageOfLocaleBlock(locale.Bytes(), locale.Size()))
            return codePage;
    }
    const UINT userCodePage = AnsiCodePageOfLocale(::GetUserDefaultLCID());
    return userCodePage ? userCodePage : ::GetACP();
}

CString DroppedText(const BYTE* pBytes, SIZE_T nSize, CLIPFORMAT cfFormat, UINT codePage)
{
    if (cfFormat == CF_UNICODETEXT) {
        const std::wstring text = WideTextInBlock(pBytes, nSize);
        return CString(text.c_str(), int(text.size()));
    }
    if (cfFormat == CF_TEXT) {
        const std::string text = AnsiTextInBlock(pBytes, nSize);
        return CString(text.c_str(), int(text.size()), codePage);
    }
    return CString();
}

// Earlier entries win, and 0 means none is offered. The data object must not be null.
CLIPFORMAT FirstOfferedFormat(COleDataObject* pDataObject, std::initializer_list<CLIPFORMAT> formats)
{
    for (CLIPFORMAT cf : formats) {
        if (pDataObject->IsDataAvailable(cf))
            return cf;
    }
    return 0;
}
