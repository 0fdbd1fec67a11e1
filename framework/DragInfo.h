#pragma once
// The drag-information record that travels with every drag between the
// program's panes, and the three clipboard formats of such drags. The record
// comes from other programs' data objects too: it is read only from a block
// of its full size, and its texts only within their fields.

#include "classlib/String.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>

// "QVQuillet Application Drag Info": the record, one block of exactly its size.
inline constexpr wchar_t kDragInfoFormatName[] = L"QVQuillet Application Drag Info";
// "QVQuillet Application Object Icon": icon values and pixels of the dragged objects.
inline constexpr wchar_t kDragIconFormatName[] = L"QVQuillet Application Object Icon";

// Each is registered once, on first use; 0 when registration failed.
CLIPFORMAT GetDragInfoFormat();
// "QVQuillet Application Object": the dragged objects' payload blob.
CLIPFORMAT GetDragObjectFormat();
CLIPFORMAT GetDragIconFormat();

// Drop effects of the program's drags: a pane that accepts application data
// answers a move with this bit added, which travels back to the source; drags
// allow copy, move and the bit.
inline constexpr DWORD kDropEffectAccepted = 8;
inline constexpr DWORD kDropEffectAcceptedMove = 2 | kDropEffectAccepted;
inline constexpr DWORD kDragAllowedEffects = 1 | 2 | kDropEffectAccepted;

class CQVDragInfo {
public:
    static constexpr size_t kSize = 2600;
    // Characters of each text's field, the terminator included.
    static constexpr int kTextChars = 254;
    static constexpr int kNameChars = 1026;
    // A receiving pane sets it when the drop must copy, never move.
    static constexpr DWORD kFlagCopy = 2;

    // The record's copy: every field but the unused one at offset 12.
    void CopyFrom(const CQVDragInfo& other);

    // False, leaving the record as it was, for a block shorter than the
    // record. A text without a terminator in its field is cut at the
    // field's end.
    bool Read(const void* bytes, size_t size);
    // Exactly kSize bytes; each text zero-filled behind its terminator and
    // cut to its field.
    void Write(BYTE* out) const;

    bool IsCopy() const { return (m_dwFlags & kFlagCopy) != 0; }

    DWORD m_dwInstanceStamp = 0;    // the sending run of the application
    int32_t m_nKind = 0;            // what is dragged; the application's kinds
    int32_t m_nSerialNumber = 0;    // the sending document's serial number
    DWORD m_dwUnused = 0;
    double m_dReserved1 = 0.0;
    double m_dReserved2 = 0.0;
    DWORD m_dwImageId = 0;          // first dragged picture of a picture drag
    DWORD m_dwFlags = 0;
    CString m_strText;
    CString m_strName;
};
