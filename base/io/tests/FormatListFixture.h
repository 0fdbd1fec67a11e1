/*
 * Builds format lists on the heap as CZYFormatInfo records joined by next and previous links, and
 * hands each to the test as a unique_ptr to its head. MakeProgramFormats turns a table of rows
 * into records and then appends the list from MakePictureFormats; FindFormat walks the result.
 * Each call builds new records, so tests don't share them.
 */
#pragma once
// Format lists for the file-dialog tests: the program's own nine records
// followed by two picture formats, and the two picture formats alone.

#include "base/io/FormatInfo.h"

#include <memory>

// Returns a bare pointer that the caller hands on to a format record or to another extension as
// its next.
inline CZYExtensionInfo* Extension(const char* text, uint8_t canRead, uint8_t canWrite, CZYExtensionInfo* next = nullptr)
{
    return new CZYExtensionInfo(0, text, 0, canRead, canWrite, next);
}

// JPEG (jpg, jpeg) then PNG (png), both readable and writable.
inline std::unique_ptr<CZYFormatInfo> MakePictureFormats()
{
    // Made first because the JPEG record takes it as its last argument.
    auto* png = new CZYFormatInfo(CZYFormatInfo::kPicture, 0, 0, L"PNG", Extension("png", 1, 1));
    return std::make_unique<CZYFormatInfo>(CZYFormatInfo::kPicture, 0, 0, L"JPEG",
                                           Extension("jpg", 1, 1, Extension("jpeg", 1, 1)), png);
}

inline std::unique_ptr<CZYFormatInfo> MakeProgramFormats()
{
    struct Row {
        int32_t kind;
        const wchar_t* name;
        const char* extension;
        uint8_t canRead, canWrite;
    };
    static const Row rows[] = {
        {CZYFormatInfo::kReportDocument, L"Tessaform Quillet Document", "kvd", 1, 1},
        {CZYFormatInfo::kReportTemplate, L"Tessaform Quillet Template", "kvn", 1, 1},
        {CZYFormatInfo::kPageTemplate, L"Tessaform Quillet Page Template", "kvl", 1, 1},
        {CZYFormatInfo::kTitleTemplate, L"Tessaform Quillet Page-Title Template", "kvt", 1, 1},
        {CZYFormatInfo::kHtml, L"Html files", "html", 1, 1},
        {CZYFormatInfo::kPowerPoint, L"Document PowerPoint", "ppt", 1, 1},
        {CZYFormatInfo::kPdf, L"Portable Document Format (PDF Documents)", "pdf", 0, 1},
        {CZYFormatInfo::kAllSupported, L"All supported files", nullptr, 0, 0},
        {CZYFormatInfo::kAllFiles, L"All files", "*", 1, 1},
    };
    std::unique_ptr<CZYFormatInfo> head;
    for (const Row& row : rows) {
        // A row with a null extension gets no extension record at all; "All supported files" is
        // that case.
        auto* record = new CZYFormatInfo(row.kind, 0, 0, row.name,
                                         row.extension ? Extension(row.extension, row.canRead, row.canWrite) : nullptr);
        // The first record becomes the head. Each later one goes after Last() with both links set
        // here, so list order is row order.
        if (!head)
            head.reset(record);
        else {
            CZYFormatInfo* last = head->Last();
            last->next = record;
            record->previous = last;
        }
    }
    auto pictures = MakePictureFormats();
    head->Append(pictures.get());
    return head;
}

inline const CZYFormatInfo* FindFormat(const CZYFormatInfo* list, int32_t kind, const wchar_t* name = nullptr)
{
    // Gives the first match, or null for an empty list. Both picture records share kPicture, so
    // PNG is found by kind and name; kind alone stops at JPEG.
    for (; list; list = list->next)
        if (list->kind == kind && (!name || wcscmp(list->name, name) == 0))
            return list;
    return nullptr;
}
