#pragma once
// The PDF report file: its object numbering, planned ahead from the counts
// of pages, fonts and images; the objects of the file's structure; stream
// objects with indirect lengths; the cross-reference table and trailer.
// Every line of the file's own syntax ends with CR LF.
//
// A write that fails (a full disk) is remembered; Close() then answers false
// and removes the half-written file, as does destroying a writer that was
// never closed.

#include "PdfFontTable.h"
#include "PdfPageRecord.h"

#include <cstdint>
#include <string>
#include <vector>

struct BufStream;
class CImageManager;
class CQVProgressInterface;

enum PdfFilter : int {
    kPdfFilterNone = 0,
    kPdfFilterFlate = 1,
    kPdfFilterAsciiHex = 2,
    kPdfFilterAscii85 = 3,
    kPdfFilterDct = 4,
};

constexpr uint32_t kPdfObjectsPerFont = 8;

class PdfFileWriter {
public:
    explicit PdfFileWriter(const std::wstring& path);
    ~PdfFileWriter();
    PdfFileWriter(const PdfFileWriter&) = delete;
    PdfFileWriter& operator=(const PdfFileWriter&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    // Caps the file at this many bytes; writes past it fail as on a full disk.
    void SetByteLimit(long bytes);
    bool HasFailed() const { return failed_; }
    // The system's reason (a Win32 error code) once the file did not open
    // or Close failed; 0 before.
    uint32_t ErrorCode() const { return errorCode_; }
    // Flushes and closes the file: true when every byte reached it; otherwise
    // the file is removed.
    bool Close();

    // With 0 pages nothing is planned.
    bool PlanObjectNumbers(uint32_t pages, uint32_t images, uint32_t fonts);
    uint32_t InfoNumber() const { return 1; }
    uint32_t CatalogNumber() const { return 2; }
    uint32_t OutlineRootNumber() const { return 3; }
    uint32_t OutlineItemNumber(uint32_t page) const { return 4 + page; }
    uint32_t PageTreeNumber() const { return pages_ + 4; }
    uint32_t PageNumber(uint32_t page) const { return pages_ + 5 + page; }
    uint32_t ContentNumber(uint32_t page) const { return 2 * pages_ + 5 + 2 * page; }
    uint32_t FontNumber(uint32_t font) const { return 4 * pages_ + 5 + kPdfObjectsPerFont * font; }
    uint32_t ImageNumber(uint32_t image) const { return 4 * pages_ + kPdfObjectsPerFont * fonts_ + 5 + 2 * image; }
    uint32_t ObjectCount() const { return 4 * pages_ + kPdfObjectsPerFont * fonts_ + 2 * images_ + 5; }

    void WriteHeader();
    void WriteInfo(const std::wstring& title, const std::wstring& subject, const std::wstring& author,
                   const std::wstring& creator, const std::wstring& keywords);
    void WriteCatalog();
    void WriteOutlines(const std::vector<PdfPageRecord>& pages);
    void WritePages(const std::vector<PdfPageRecord>& pages, const std::vector<PdfImageRecord>& images,
                    const PdfFontTable& fonts);
    // Loads, subsets and writes every font with used characters; one progress step per font.
    void WriteFonts(PdfFontTable& fonts, CQVProgressInterface* progress);
    // One image XObject per record: a JPEG file of 1 or 3 components passed
    // through, a small BMP as raw RGB, anything else encoded by the manager
    // as JPEG with the record's rotation and grayscale, or raw RGB when that
    // fails. One progress step per image.
    void WriteImages(const std::vector<PdfImageRecord>& images, CImageManager& manager,
                     CQVProgressInterface* progress);
    void WriteXref();
    void WriteTrailer();

    // A stream object: the head of its dictionary (filter, an indirect length
    // in the next object, then extraEntries, each a line), "stream", and the
    // output diverted to memory until EndStream writes the data through the
    // filter, "endstream", "endobj" and the length object.
    void BeginStream(uint32_t number, PdfFilter filter, const std::vector<std::string>& extraEntries = {},
                     const char* lengthKey = "/Length ");
    // With eolAfterData a line end follows the data outside the counted
    // length, so the stream's bytes are exactly what was collected.
    void EndStream(bool eolAfterData = false);

    // Raw output to the file or the open stream.
    void WriteBytes(const void* data, size_t size);
    void Write(const std::string& text) { WriteBytes(text.data(), text.size()); }
    void WriteLine(const std::string& text);
    void WriteFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Each UTF-16 code unit as four upper-case hexadecimal digits.
    void WriteHexUnits(const uint16_t* units, size_t count);
    void WriteHexUnits(const std::wstring& text);
    void BeginObject(uint32_t number);
    void EndObject();
    static std::string Reference(uint32_t number);

private:
    void WriteInfoEntry(const char* key, const std::wstring& text);

    std::wstring path_;
    BufStream* file_ = nullptr;   // owned; closed by Close()
    BufStream* stream_ = nullptr; // owned while a stream object's data is collected
    uint16_t version_ = 0x0103;
    uint32_t pages_ = 0;
    uint32_t fonts_ = 0;
    uint32_t images_ = 0;
    uint64_t fileOffset_ = 0;   // bytes written to the file so far
    uint64_t streamLength_ = 0; // bytes collected in stream_
    uint32_t streamNumber_ = 0;
    PdfFilter streamFilter_ = kPdfFilterNone;
    uint64_t startXref_ = 0;
    struct XrefEntry {
        uint64_t offset = 0;
        uint16_t generation = 0;
        bool inUse = false;
    };
    std::vector<XrefEntry> xref_; // indexed by object number
    bool failed_ = false;
    uint32_t errorCode_ = 0;
};
