/*
 * Converts the drag record to and from its fixed block of bytes and provides the clipboard formats
 * of such drags. Read and Write use paired helpers at the same offsets, so a field moved in one
 * must move in the other. Numbers are built byte by byte, low byte first, which keeps the layout
 * independent of struct padding and alignment.
 */
#include "framework/DragInfo.h"

#include "base/win/PayloadFormats.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kTextOffset = 40;
// The name field starts at 40 + 254 * 2 = 548 and ends at 548 + 1026 * 2 = 2600; the asserts catch
// a field width changed without the record size.
constexpr size_t kNameOffset = kTextOffset + CQVDragInfo::kTextChars * sizeof(WCHAR);
static_assert(kNameOffset == 548);
static_assert(kNameOffset + CQVDragInfo::kNameChars * sizeof(WCHAR) == CQVDragInfo::kSize);

DWORD ReadDword(const BYTE* p)
{
    // Example: bytes 01 02 00 00 give 1 | 2 << 8 = 513. Widening before the shift keeps a high top
    // byte out of an int's sign bit.
    return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
}

void WriteDword(BYTE* p, DWORD value)
{
    p[0] = BYTE(value);
    p[1] = BYTE(value >> 8);
    p[2] = BYTE(value >> 16);
    p[3] = BYTE(value >> 24);
}

double ReadDouble(const BYTE* p)
{
    const uint64_t bits = uint64_t(ReadDword(p)) | uint64_t(ReadDword(p + 4)) << 32;
    double value;
    // Copying the bits avoids reading an integer through a double pointer, which the aliasing
    // rules forbid.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void WriteDouble(BYTE* p, double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    WriteDword(p, DWORD(bits));
    WriteDword(p + 4, DWORD(bits >> 32));
}

// Up to the terminator, or the whole field less its last character when
// the field has none.
CString ReadText(const BYTE* p, int nChars)
{
    CString text;
    for (int i = 0; i < nChars - 1; ++i) {
        const WCHAR ch = WCHAR(p[2 * i] | p[2 * i + 1] << 8);
        if (ch == 0)
            break;
        text += ch;
    }
    return text;
}

void WriteText(BYTE* p, int nChars, const CString& text)
{
    std::memset(p, 0, size_t(nChars) * sizeof(WCHAR));
    // One character is held back, so the zero fill supplies the terminator: 300 characters in the
    // 254-character field are cut to 253.
    const int nLength = std::min(text.GetLength(), nChars - 1);
    for (int i = 0; i < nLength; ++i) {
        const WCHAR ch = text[i];
        if (ch == 0)
            break;
        p[2 * i] = BYTE(ch);
        p[2 * i + 1] = BYTE(ch >> 8);
    }
}

}  // namespace

CLIPFORMAT GetDragInfoFormat()
{
    // Kept for the whole run, a failed 0 included; CDroppedBlock fetches nothing for format 0.
    static const CLIPFORMAT format = CLIPFORMAT(::RegisterClipboardFormatW(kDragInfoFormatName));
    return format;
}

CLIPFORMAT GetDragObjectFormat()
{
    return CLIPFORMAT(GetDragObjectClipboardFormat());
}

CLIPFORMAT GetDragIconFormat()
{
    static const CLIPFORMAT format = CLIPFORMAT(::RegisterClipboardFormatW(kDragIconFormatName));
    return format;
}

void CQVDragInfo::CopyFrom(const CQVDragInfo& other)
{
    m_dwInstanceStamp = other.m_dwInstanceStamp;
    m_nKind = other.m_nKind;
    m_nSerialNumber = other.m_nSerialNumber;
    m_dReserved1 = other.m_dReserved1;
    m_dReserved2 = other.m_dReserved2;
    m_dwImageId = other.m_dwImageId;
    m_dwFlags = other.m_dwFlags;
    m_strText = other.m_strText;
    m_strName = other.m_strName;
}

bool CQVDragInfo::Read(const void* bytes, size_t size)
{
    // Larger blocks pass, because GlobalSize may report more bytes than the sender asked for.
    if (!bytes || size < kSize)
        return false;
    const BYTE* p = static_cast<const BYTE*>(bytes);
    m_dwInstanceStamp = ReadDword(p);
    m_nKind = int32_t(ReadDword(p + 4));
    m_nSerialNumber = int32_t(ReadDword(p + 8));
    m_dwUnused = ReadDword(p + 12);
    m_dReserved1 = ReadDouble(p + 16);
    m_dReserved2 = ReadDouble(p + 24);
    m_dwImageId = ReadDword(p + 32);
    m_dwFlags = ReadDword(p + 36);
    m_strText = ReadText(p + kTextOffset, kTextChars);
    m_strName = ReadText(p + kNameOffset, kNameChars);
    return true;
}

void CQVDragInfo::Write(BYTE* out) const
{
    WriteDword(out, m_dwInstanceStamp);
    WriteDword(out + 4, DWORD(m_nKind));
    WriteDword(out + 8, DWORD(m_nSerialNumber));
    WriteDword(out + 12, m_dwUnused);
    WriteDouble(out + 16, m_dReserved1);
    WriteDouble(out + 24, m_dReserved2);
    WriteDword(out + 32, m_dwImageId);
    WriteDword(out + 36, m_dwFlags);
    WriteText(out + kTextOffset, kTextChars, m_strText);
    WriteText(out + kNameOffset, kNameChars, m_strName);
}
