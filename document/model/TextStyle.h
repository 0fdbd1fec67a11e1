#pragma once
// The character style of one kind of report text (title-page fields,
// picture descriptions, section titles, contents lines) and of a
// watermark's text. A plain record, copied field by field.

#include <windows.h>

#include <cstdint>

// The keys of the document's style map.
enum KavTextStyleKind : int32_t {
    kStyleTitle = 1,
    kStyleSubject = 2,
    kStyleAuthor = 3,
    kStyleCompany = 4,
    kStyleDescription = 5,
    kStyleDate = 6,
    kStyleImageName = 7,
    kStyleSection = 8,
    kStyleContent = 9,
    kStyleReserved = 10,
};

constexpr int32_t kFirstTextStyleKind = 1;
constexpr int32_t kLastTextStyleKind = 10;

struct KavTextStyle {
    uint8_t style = 0;  // 1 bold, 2 italic, 4 underline, 8 strike-out, 16 outline, 32 shadow
    uint8_t charset = 0;
    uint16_t size = 10;  // points
    int32_t font = 0;    // index into the document's font table
    uint32_t color = 0;  // COLORREF: red in the low byte
    int32_t position = 0;  // 0 normal, 1 superscript, 2 subscript
    int32_t count = 0;     // kept and stored, never interpreted
    float spacing = 0;
    int32_t hyperlink = 0;
    uint8_t alignment = 1;  // 0 left, 1 centre, 2 right

    void CopyFrom(const KavTextStyle& other) { *this = other; }
    friend bool operator==(const KavTextStyle&, const KavTextStyle&) = default;
};

// String-table id of a kind's display name; 0 for a kind without one (10 and unknown kinds).
UINT GetTextStyleNameId(int32_t kind);
