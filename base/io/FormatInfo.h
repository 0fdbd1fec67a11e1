#pragma once
// The program's list of file formats, from which every open and save dialog
// builds its filter: a chain of CZYFormatInfo records, each with a chain of
// CZYExtensionInfo records. The fields are those of the raster library's
// format records (imagelib/RasterImageApi.h), in the same order, so the
// library's list is copied into the program's by one routine.

#include "imagelib/RasterImageApi.h"

#include <cstdint>
#include <string>
#include <vector>

class CZYExtensionInfo {
public:
    CZYExtensionInfo(int32_t formatId, const char* extension, uint32_t typeCode, uint8_t canRead, uint8_t canWrite,
                     CZYExtensionInfo* next = nullptr);
    // Copies the record and every record after it.
    CZYExtensionInfo(const CZYExtensionInfo& other);
    explicit CZYExtensionInfo(const RasterExtensionRecord& other);
    CZYExtensionInfo& operator=(const CZYExtensionInfo&) = delete;
    // Unlinks the record and deletes the records after it.
    virtual ~CZYExtensionInfo();

    char* extension = nullptr;      // owned; lower case, without the dot; may be null
    uint32_t typeCode = 0;          // four-character code, most significant byte first
    uint8_t canRead = 0;            // offered when opening
    uint8_t canWrite = 0;           // offered when saving
    int32_t formatId = 0;
    CZYExtensionInfo* previous = nullptr;  // not owned
    CZYExtensionInfo* next = nullptr;      // owned
};

class CZYFormatInfo {
public:
    // Kind bits, one a record.
    enum : int32_t {
        kAllSupported = 1,
        kAllFiles = 2,
        kHtml = 32,
        kPowerPoint = 64,
        kPdf = 128,
        kPicture = RASTER_FORMAT_KIND_PICTURE,
        kReportDocument = 2048,
        kPageTemplate = 4096,
        kTitleTemplate = 8192,
        kReportTemplate = 0x4000,
    };

    // Takes extensions and next; next's back link becomes this record.
    CZYFormatInfo(int32_t kind, uint8_t flagA, uint8_t flagB, const wchar_t* name, CZYExtensionInfo* extensions,
                  CZYFormatInfo* next = nullptr);
    // Copies the record, its extensions and every record after it.
    CZYFormatInfo(const CZYFormatInfo& other);
    explicit CZYFormatInfo(const RasterFormatRecord& other);
    CZYFormatInfo& operator=(const CZYFormatInfo&) = delete;
    // Unlinks the record and deletes its extensions and the records after it.
    virtual ~CZYFormatInfo();

    // Copies a chain from elsewhere (this list's own chain included) after
    // the last record; a null chain adds nothing.
    void Append(const CZYFormatInfo* chain);
    void Append(const RasterFormatRecord* chain);

    CZYFormatInfo* Last();

    wchar_t* name = nullptr;                // owned; may be null
    int32_t kind = 0;
    CZYExtensionInfo* extensions = nullptr; // owned
    uint8_t flagA = 0;
    uint8_t flagB = 0;
    CZYFormatInfo* previous = nullptr;      // not owned
    CZYFormatInfo* next = nullptr;          // owned

private:
    // Links a chain of copies after the last record.
    void LinkAfterLast(CZYFormatInfo* chain);
};

// True when the 8-bit text, converted from the ANSI code page, equals wide.
bool EqualsAnsiString(const wchar_t* wide, const char* ansi);

// Gives name the record's first extension. A name without "." gets "." and
// the extension (its end cut so that the whole fits in MAX_PATH - 1
// characters). A name whose extension is already one of the record's (any
// case) stays as it is and the answer is false. Otherwise, with replace, the
// old extension goes first. False without a record or extension.
bool ApplyFormatExtension(const CZYFormatInfo* format, std::wstring& name, bool replace);

// A filter as the file dialogs hand it to the system: entries of
// "name (*.a, *.b)|*.a; *.b|", every "|" later made a zero.
struct FileFilter {
    std::wstring text;                      // with "|" separators
    int defaultIndex = 0;                   // 1-based entry; 0 when none
    std::vector<const CZYFormatInfo*> entries;  // the record of each entry; null for the combined one
    // The text with zeros in place of "|" (the system's form).
    std::wstring ForSystem() const;
};

// The open dialog's filter: records whose kind meets mask and that offer an
// extension for reading; with mask bit 1 a combined entry comes first, named
// after the kind-1 record or "All Supported Files".
FileFilter BuildOpenFilter(const CZYFormatInfo* formats, int32_t mask, int32_t defaultKind, const char* defaultExtension);

// The save dialog's filter: records whose kind meets mask and that offer an
// extension for writing; no combined entry; one more "|" at the end. The
// default entry is the selected record's (see the dialog).
FileFilter BuildSaveFilter(const CZYFormatInfo* formats, int32_t mask, int32_t defaultKinds, const char* defaultExtension);
