#pragma once
// Reading what a drag brings: its blocks come from any program's data
// object, so every reader stays within the block's own size.

#include "framework/DragInfo.h"

#include "classlib/Array.h"
#include "classlib/OleDataObject.h"

// The bytes of an application drag's object format: (byte size, pointer).
struct CQVDragPayload {
    SIZE_T nSize = 0;
    const BYTE* pBytes = nullptr;   // not owned
};

// One format's global memory block taken from a data object, locked for
// reading and freed with this object.
class CDroppedBlock {
public:
    CDroppedBlock(COleDataObject* pDataObject, CLIPFORMAT cfFormat);
    ~CDroppedBlock();
    CDroppedBlock(const CDroppedBlock&) = delete;
    CDroppedBlock& operator=(const CDroppedBlock&) = delete;

    bool IsValid() const { return m_pBytes != nullptr; }
    const BYTE* Bytes() const { return m_pBytes; }
    SIZE_T Size() const { return m_nSize; }
    CQVDragPayload AsPayload() const { return CQVDragPayload{m_nSize, m_pBytes}; }

private:
    HGLOBAL m_hGlobal = nullptr;    // owned
    const BYTE* m_pBytes = nullptr;
    SIZE_T m_nSize = 0;
};

// The drag-information record of an application drag: false when the data
// object has no object format, or no record block of the record's full
// size (the drag is then not application data).
bool ReadDragInfo(COleDataObject* pDataObject, CQVDragInfo& info);

// The longest file name taken from a file drop; longer ones are cut.
inline constexpr int kMaxDroppedNameChars = 4096;

// The names of a CF_HDROP block (a DROPFILES header, then wide or ANSI
// names each with a terminator, then an empty one) in order. The list ends
// at its empty entry or at the block's end; a list offset outside the block
// gives no names.
void ReadDroppedFileNames(const BYTE* pBytes, SIZE_T nSize, CStringArray& names);
// False when the data object offers no CF_HDROP block.
bool ReadDroppedFileNames(COleDataObject* pDataObject, CStringArray& names);

// The ANSI code page for dropped CF_TEXT: that of the data's CF_LOCALE
// block, else that of the user's default locale.
UINT DroppedTextCodePage(COleDataObject* pDataObject);
// CF_UNICODETEXT up to its terminator, CF_TEXT converted from codePage; the
// block's end cuts a text without a terminator. Empty for other formats.
CString DroppedText(const BYTE* pBytes, SIZE_T nSize, CLIPFORMAT cfFormat, UINT codePage);

// The first of the formats that the data object offers, or 0.
CLIPFORMAT FirstOfferedFormat(COleDataObject* pDataObject, std::initializer_list<CLIPFORMAT> formats);
