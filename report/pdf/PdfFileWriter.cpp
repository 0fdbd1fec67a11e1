/*
 * Produces the bytes of a PDF in order, while a cross-reference table in memory notes where each
 * object begun through BeginObject starts. Control runs from PlanObjectNumbers, which must come
 * before any object or reference, through the structure and stream objects to WriteXref,
 * WriteTrailer and Close. Because numbers are computed from the planned counts, a dictionary can
 * refer to objects that are written later. Output funnels through WriteBytes, which sends it to
 * the open stream's memory or to the file and moves the matching counter. One sticky failure flag
 * lets callers write on without checking and learn the outcome from Close.
 */
#include "PdfFileWriter.h"

#include "base/io/BufStream.h"
#include "base/io/FileHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <windows.h>
#include <zlib.h>

namespace {

// Indexed by PdfFilter, so the order must follow the enum. BeginStream skips the empty first entry
// and writes no filter line for it.
const char* const kFilterNames[] = {"", "/FlateDecode", "/ASCIIHexDecode", "/ASCII85Decode", "/DCTDecode"};
const wchar_t kProducer[] = L"Meridel (for Win32), PDF export library";

} // namespace

PdfFileWriter::PdfFileWriter(const std::wstring& path) : path_(path)
{
    file_ = BufStreamOpenFileW(path.c_str(), "wb");
    if (!file_)
        errorCode_ = LastFileErrorCode();
}

PdfFileWriter::~PdfFileWriter()
{
    // A stream still collecting has its own buffer, separate from the file, so both are closed
    // here. After Close both pointers are null and the destructor does nothing.
    if (stream_)
        BufStreamClose(stream_);
    if (file_) {
        // An export that never finished leaves no half-written file behind.
        BufStreamClose(file_);
        DeleteFileW(path_.c_str());
    }
}

void PdfFileWriter::SetByteLimit(long bytes)
{
    if (file_)
        file_->limit = int32_t(bytes);
}

bool PdfFileWriter::Close()
{
    if (!file_)
        return false;
    // A stream still open here never got its data, its end or its length object into the file, so
    // the document counts as failed even if the disk took everything.
    if (stream_) {
        BufStreamClose(stream_);
        stream_ = nullptr;
        failed_ = true;
    }
    // The flush comes before the status check, since a write that was only buffered may fail just
    // now.
    if (BufStreamFlush(file_) != 0 || file_->status != 0)
        failed_ = true;
    // The byte limit stands for a full disk; a failure of the writer's own
    // (an object outside the plan) has no reason of the system's.
    if (failed_ && errorCode_ == 0)
        errorCode_ = (file_->status & kStatusLimit)   ? ERROR_DISK_FULL
                     : (file_->status & kStatusError) ? LastFileErrorCode()
                                                      : ERROR_WRITE_FAULT;
    // The file must be closed before it is deleted, and clearing the pointer makes a second Close
    // answer false and keeps the destructor from deleting a finished file.
    BufStreamClose(file_);
    file_ = nullptr;
    if (failed_)
        DeleteFileW(path_.c_str());
    return !failed_;
}

// Fixes the layout all the number functions compute from. With 2 pages, 1 font and 1 image the
// outline items are 4 and 5, the page tree 6, the pages 7 and 8, the contents 9 and 11 with their
// lengths at 10 and 12, the font 13 to 20, and the image 21 with its length at 22. That makes 23
// table entries, counting entry 0. With no pages the table stays empty, so a later BeginObject
// fails.
bool PdfFileWriter::PlanObjectNumbers(uint32_t pages, uint32_t images, uint32_t fonts)
{
    if (pages == 0)
        return true;
    pages_ = pages;
    images_ = images;
    fonts_ = fonts;
    xref_.assign(ObjectCount(), XrefEntry());
    return true;
}

// ---- raw output ----------------------------------------------------------

void PdfFileWriter::WriteBytes(const void* data, size_t size)
{
    if (size == 0)
        return;
    // While a stream is open the bytes go to its memory and fileOffset_ stands still, so offsets
    // noted for objects remain true file positions.
    BufStream* out = stream_ ? stream_ : file_;
    // After a failure nothing more is written, yet the callers' sequence of calls can run on to
    // Close.
    if (!out || failed_) {
        failed_ = true;
        return;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (size > 0) {
        // The stream call takes an int count, so larger blocks are cut into pieces of 1 GiB.
        int chunk = size > 0x40000000 ? 0x40000000 : int(size);
        int written = BufStreamWrite(out, bytes, chunk);
        (stream_ ? streamLength_ : fileOffset_) += uint64_t(written > 0 ? written : 0);
        if (written != chunk) {
            failed_ = true;
            return;
        }
        bytes += chunk;
        size -= size_t(chunk);
    }
}

void PdfFileWriter::WriteLine(const std::string& text)
{
    Write(text);
    WriteBytes("\r\n", 2);
}

void PdfFileWriter::WriteFormat(const char* format, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, format);
    int length = vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (length < 0) {
        failed_ = true;
        return;
    }
    // vsnprintf returns the length without the terminator, so up to 511 characters fit in the
    // buffer. A longer text is formatted again into a string of the exact size.
    if (size_t(length) < sizeof buffer) {
        WriteBytes(buffer, size_t(length));
        return;
    }
    std::string text(size_t(length) + 1, '\0');
    // The first vsnprintf used up the argument list, so it has to be started afresh.
    va_start(args, format);
    vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    WriteBytes(text.data(), size_t(length));
}

void PdfFileWriter::WriteHexUnits(const uint16_t* units, size_t count)
{
    std::string hex;
    hex.reserve(count * 4);
    char digits[5];
    for (size_t i = 0; i < count; ++i) {
        // Printing the number puts the high byte first whatever the machine's byte order: the
        // letter A becomes 0041.
        snprintf(digits, sizeof digits, "%04X", units[i]);
        hex += digits;
    }
    Write(hex);
}

void PdfFileWriter::WriteHexUnits(const std::wstring& text)
{
    static_assert(sizeof(wchar_t) == sizeof(uint16_t));
    WriteHexUnits(reinterpret_cast<const uint16_t*>(text.data()), text.size());
}

std::string PdfFileWriter::Reference(uint32_t number)
{
    return std::to_string(number) + " 0 R";
}

void PdfFileWriter::BeginObject(uint32_t number)
{
    // The offset is taken before the object's first byte goes out, as the cross-reference table
    // must point at the object number itself.
    if (number < xref_.size())
        xref_[number] = {fileOffset_, 0, true};
    else
        failed_ = true; // outside the plan: the cross-reference table could not name it
    WriteFormat("%u 0 obj\r\n", number);
}

void PdfFileWriter::EndObject()
{
    WriteLine("endobj");
}

// ---- stream objects ------------------------------------------------------

void PdfFileWriter::BeginStream(uint32_t number, PdfFilter filter, const std::vector<std::string>& extraEntries,
                                const char* lengthKey)
{
    if (stream_) {
        failed_ = true; // streams do not nest
        return;
    }
    BeginObject(number);
    WriteLine("<<");
    if (filter != kPdfFilterNone)
        WriteLine(std::string("/Filter ") + kFilterNames[filter]);
    // The compressed size isn't known yet, so the length is a reference to the next number, which
    // EndStream fills. A stream object therefore takes two numbers, as the plan allows for
    // contents and images.
    WriteLine(lengthKey + Reference(number + 1));
    for (const std::string& entry : extraEntries)
        WriteLine(entry);
    WriteLine(">>");
    WriteLine("stream");
    streamNumber_ = number;
    streamFilter_ = filter;
    streamLength_ = 0;
    // Diversion starts only after the dictionary and the stream keyword have gone to the file. If
    // no memory stream can be opened, the failure flag keeps the data that follows out of the
    // file.
    stream_ = BufStreamOpenMemory(nullptr, 0);
    if (!stream_)
        failed_ = true;
}

void PdfFileWriter::EndStream(bool eolAfterData)
{
    if (!stream_)
        return;
    BufStream* collected = stream_;
    // Clearing the member first sends the writes below to the file again, and lets BeginObject
    // note a correct offset for the length object.
    stream_ = nullptr;
    size_t length = size_t(streamLength_);
    // Detaching hands the buffer over to this method, which releases it with free after the stream
    // itself is closed.
    auto* data = static_cast<uint8_t*>(BufStreamDetachMemory(collected));
    BufStreamClose(collected);
    uint64_t written = 0;
    if (!data && length > 0) {
        failed_ = true;
    } else if (streamFilter_ == kPdfFilterFlate) {
        // compressBound gives the worst case for the buffer; compress2 then replaces packedSize
        // with the real size, and that is the length to record.
        uLongf packedSize = compressBound(uLong(length));
        auto* packed = static_cast<Bytef*>(malloc(packedSize ? packedSize : 1));
        if (packed && compress2(packed, &packedSize, data, uLong(length), 9) == Z_OK) {
            WriteBytes(packed, packedSize);
            written = packedSize;
        } else {
            failed_ = true;
        }
        free(packed);
    } else {
        // Only Flate is applied here. Under any other filter name the collected bytes go out
        // unchanged, so the caller must have encoded them already.
        WriteBytes(data, length);
        written = length;
    }
    free(data);
    if (eolAfterData)
        Write("\r\n");
    WriteLine("endstream");
    EndObject();
    BeginObject(streamNumber_ + 1);
    // Counts the bytes after compression, without the line end that eolAfterData adds.
    WriteFormat("%lu\r\n", static_cast<unsigned long>(written));
    EndObject();
}

// ---- the file's structure ------------------------------------------------

void PdfFileWriter::WriteHeader()
{
    // The high byte is the major version and the low byte the minor: 0x0103 gives 1.3.
    WriteFormat("%%PDF-%d.%d\r\n", version_ >> 8, version_ & 0xFF);
}

void PdfFileWriter::WriteInfoEntry(const char* key, const std::wstring& text)
{
    Write(key);
    // FEFF is the byte order mark that tells a reader the string is UTF-16, high byte first. The
    // title A is written as <FEFF0041>.
    Write("<FEFF");
    WriteHexUnits(text);
    WriteLine(">");
}

void PdfFileWriter::WriteInfo(const std::wstring& title, const std::wstring& subject, const std::wstring& author,
                              const std::wstring& creator, const std::wstring& keywords)
{
    BeginObject(InfoNumber());
    WriteLine("<<");
    WriteInfoEntry("/Title ", title);
    WriteInfoEntry("/Subject ", subject);
    WriteInfoEntry("/Author ", author);
    WriteInfoEntry("/Creator ", creator);
    WriteInfoEntry("/Producer ", kProducer);
    WriteInfoEntry("/Keywords ", keywords);
    WriteLine("/CreationDate (D:20030404185459)");
    WriteLine(">>");
    EndObject();
}

void PdfFileWriter::WriteCatalog()
{
    BeginObject(CatalogNumber());
    WriteLine("<<");
    WriteLine("/Type /Catalog");
    WriteLine("/Outlines " + Reference(OutlineRootNumber()));
    WriteLine("/Pages " + Reference(PageTreeNumber()));
    WriteLine(">>");
    EndObject();
}

void PdfFileWriter::WriteOutlines(const std::vector<PdfPageRecord>& pages)
{
    uint32_t count = uint32_t(pages.size());
    BeginObject(OutlineRootNumber());
    WriteLine("<<");
    WriteLine("/Type /Outlines");
    WriteFormat("/Count %u\r\n", count);
    WriteLine("/First " + Reference(OutlineItemNumber(0)));
    WriteLine("/Last " + Reference(OutlineItemNumber(count - 1)));
    WriteLine(">>");
    EndObject();
    for (uint32_t k = 0; k < count; ++k) {
        BeginObject(OutlineItemNumber(k));
        WriteLine("<<");
        Write("/Title <FEFF");
        WriteHexUnits(pages[k].name);
        WriteLine(">");
        WriteLine("/Parent " + Reference(OutlineRootNumber()));
        // The three nulls keep the reader's current left, top and zoom when it jumps to the page.
        WriteLine("/Dest [" + Reference(PageNumber(k)) + " /XYZ null null null]");
        // The items form a doubly linked list, so the first has no Prev and the last no Next.
        if (k > 0)
            WriteLine("/Prev " + Reference(OutlineItemNumber(k - 1)));
        if (k + 1 < count)
            WriteLine("/Next " + Reference(OutlineItemNumber(k + 1)));
        WriteLine(">>");
        EndObject();
    }
}

void PdfFileWriter::WritePages(const std::vector<PdfPageRecord>& pages, const std::vector<PdfImageRecord>& images,
                               const PdfFontTable& fonts)
{
    uint32_t count = uint32_t(pages.size());
    BeginObject(PageTreeNumber());
    WriteLine("<<");
    WriteLine("/Type /Pages");
    WriteFormat("/Count %u\r\n", count);
    std::string kids = "/Kids [";
    for (uint32_t k = 0; k < count; ++k)
        kids += (k ? " " : "") + Reference(PageNumber(k));
    WriteLine(kids + "]");
    WriteLine(">>");
    EndObject();

    for (uint32_t k = 0; k < count; ++k) {
        const PdfPageRecord& page = pages[k];
        BeginObject(PageNumber(k));
        WriteLine("<<");
        WriteLine("/Type /Page");
        WriteLine("/Parent " + Reference(PageTreeNumber()));
        // Page sizes are rounded to whole points: a width of 595.28 is written as 595.
        WriteFormat("/MediaBox [0 0 %ld %ld]\r\n", std::lround(page.width), std::lround(page.height));
        WriteLine("/Resources");
        WriteLine("<<");
        WriteLine("/ProcSet [/PDF /Text /ImageC]");
        if (!page.imageIndexes.empty()) {
            WriteLine("/XObject");
            WriteLine("<<");
            // A picture used twice on the page is one resource: a dictionary holds each key once.
            std::vector<uint32_t> written;
            for (uint32_t index : page.imageIndexes) {
                if (index >= images.size() || std::find(written.begin(), written.end(), index) != written.end())
                    continue;
                written.push_back(index);
                // The resource name comes from the picture's key, but the object number from its
                // place in the image table, so that table must keep its order until the images are
                // written.
                WriteFormat("/I%lu %s\r\n", static_cast<unsigned long>(images[index].key),
                            Reference(ImageNumber(index)).c_str());
            }
            WriteLine(">>");
        }
        WriteLine("/ColorSpace");
        WriteLine("<<");
        WriteLine("/RCS [/DeviceRGB]");
        WriteLine(">>");
        if (!page.fontIndexes.empty()) {
            WriteLine("/Font ");
            WriteLine("<<");
            for (uint32_t index : page.fontIndexes) {
                // A font without used characters gets no object, so naming it here would leave a
                // reference to nothing.
                if (index < fonts.Size() && !fonts[index].usedCharacters.empty())
                    WriteLine("/" + PdfFontTable::ResourceName(index) + " " + Reference(FontNumber(index)));
            }
            WriteLine(">>");
        }
        WriteLine(">>");
        WriteLine("/Contents " + Reference(ContentNumber(k)));
        WriteLine(">>");
        EndObject();
    }
}

void PdfFileWriter::WriteXref()
{
    // Taken before the keyword is written, because startxref must give the position of the word
    // xref.
    startXref_ = fileOffset_;
    WriteLine("xref");
    WriteFormat("0 %u\r\n", uint32_t(xref_.size()));
    // Entry 0 is the head of the free list, with generation 65535 as the format requires.
    WriteFormat("%010d %05d %c\r\n", 0, 65535, 'f');
    for (size_t number = 1; number < xref_.size(); ++number) {
        const XrefEntry& entry = xref_[number];
        // Each entry must be exactly 20 bytes, CR LF included, since readers find entries by
        // multiplication. Offset 17 becomes 0000000017 00000 n. Planned numbers that were never
        // begun, such as those of a skipped font, are listed as free.
        WriteFormat("%010llu %05u %c\r\n", static_cast<unsigned long long>(entry.inUse ? entry.offset : 0),
                    unsigned(entry.generation), entry.inUse ? 'n' : 'f');
    }
}

void PdfFileWriter::WriteTrailer()
{
    WriteLine("trailer");
    WriteLine("<<");
    WriteFormat("/Size %u\r\n", uint32_t(xref_.size()));
    WriteLine("/Root " + Reference(CatalogNumber()));
    WriteLine("/Info " + Reference(InfoNumber()));
    WriteLine(">>");
    WriteLine("startxref");
    WriteFormat("%llu\r\n", static_cast<unsigned long long>(startXref_));
    // This is plain text, not a format string, so both percent signs reach the file.
    WriteLine("%%EOF");
}
