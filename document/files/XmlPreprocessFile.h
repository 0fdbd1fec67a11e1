#pragma once
// CXmlPreprocessFile: the raw first pass over a document or template file.
// It finds the embedded pictures by their tags without parsing the XML,
// decodes their base64 text and stores them in the image manager, so that
// the XML pass can skip them. Attribute values are read up to their closing
// quote, whatever their length.

#include "document/xml/XmlSkippedRange.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CImageManager;
class CKavTemplate;

// An embedded picture: the image id it got in this run and the id the file gave it.
struct KavImagePair {
    uint32_t newId = 0;
    uint32_t fileId = 0;
    // The entry holds base64 text, but it gives no picture the raster
    // library can read (the bytes are kept under newId, when they decode).
    bool damaged = false;
};

// The images of one page-template reference, found by its "ID" key.
struct KavLeafImageRecord {
    int32_t key = -1;
    uint32_t previewId = 0;
    uint32_t backgroundId = 0;
};

class CXmlPreprocessFile {
public:
    static constexpr int kBufferSize = 102400;
    // A start tag longer than this is taken for damage.
    static constexpr size_t kMaxStartTag = 1 << 20;

    // images (not owned) receives the decoded pictures; null: the program's manager.
    explicit CXmlPreprocessFile(CImageManager* images = nullptr);
    ~CXmlPreprocessFile();
    CXmlPreprocessFile(const CXmlPreprocessFile&) = delete;
    CXmlPreprocessFile& operator=(const CXmlPreprocessFile&) = delete;

    bool Open(const std::wstring& path);
    void Close();
    bool IsOpen() const { return file_ != INVALID_HANDLE_VALUE; }

    // From position on; on success position is that of the match.
    bool FindText(int64_t& position, std::string_view text);
    // "SavePicType" and "Count" of "<Images" (count 10 when missing).
    bool ReadImagesHeader(uint8_t& mode, int& count);
    // The next "<Image " entry at or after position; position moves to its end tag.
    bool ReadNextImage(int64_t& position, KavImagePair& pair);
    // The picture of the first openText element at or after position and
    // before limit (-1: the file's end); position moves past its end. The new
    // image id, or 0.
    uint32_t ReadEmbeddedImage(std::string_view openText, std::string_view closeText, int64_t& position,
                               int64_t limit = -1);
    // The first "TitlePreview" and the "TitleBgImage" after it; 0 for none.
    bool ReadTitleTemplateImages(uint32_t& previewId, uint32_t& backgroundId);
    // The next "<LeafTemplate" at or after position, with the images inside
    // that element; position moves past it.
    bool ReadNextLeafTemplateImages(int64_t& position, KavLeafImageRecord& record);
    // The preview and background of a template file into the template
    // ("Title" elements for a title-page template, "Leaf" ones otherwise).
    bool ReadTemplateImages(CKavTemplate* target);
    // Where the base64 content of each picture read by ReadNextImage lies,
    // in file order, when it holds nothing the XML pass could find fault
    // with: that pass need not read it.
    const std::vector<XmlSkippedRange>& GetPictureContents() const { return pictureContents_; }
    // Bytes taken from the file so far.
    int64_t GetBytesRead() const { return bytesRead_; }
    // Told, as the scan goes on, how far the file is known to hold no
    // picture content: up to the first picture entry, or all it scanned.
    void SetScanWatcher(std::function<void(int64_t)> watcher) { watcher_ = std::move(watcher); }

private:
    int ReadAt(int64_t position, char* buffer, int count);
    // Everything from position to the start tag's ">" (outside quotes) inclusive.
    bool ReadStartTag(int64_t position, std::string& tag);
    bool ReadRange(int64_t from, int64_t to, std::string& out);
    // The new id of the picture of an entry's base64 text; with damaged,
    // whether the text gives no picture the raster library can read.
    uint32_t StoreBase64(std::string_view text, const std::string& extension, bool* damaged = nullptr);
    int64_t FileEnd();
    // The content of the element from contentStart up to its first "<",
    // into content (valid until the next read), with up to 16 bytes of the
    // tag after it; end receives the position of that "<". False at the
    // file's end or on a read error.
    bool ReadUpToTag(int64_t contentStart, std::string_view& content, int64_t& end);
    // The file's bytes from position on, at least needed of them unless the
    // file ends first (available: how many), valid until the next call. The
    // entries of a picture table follow one another, so the bytes are read
    // ahead in large blocks and kept: a block read for each of many small
    // entries made their reading grow with their number squared.
    const char* Window(int64_t position, size_t needed, size_t& available);
    // FindText for a text of the pass's own (index into its list), through
    // the one scan from the file's start.
    bool FindWatched(int64_t& position, int watched);
    // Scans one more window from scannedTo_ on; false when nothing was left.
    bool ScanNextWindow();

    // Memory kept from one picture to the next and never cleared: a fresh
    // block for each picture was cleared by the system page by page, and a
    // string's growth by the run time, only for a read or a decode to
    // overwrite it.
    class ReusedBlock {
    public:
        // At least size bytes, the first keep of them as they were.
        char* Reserve(size_t size, size_t keep);
        char* Data() const { return data_.get(); }
        size_t Capacity() const { return capacity_; }

    private:
        std::unique_ptr<char[]> data_;
        size_t capacity_ = 0;
    };

    HANDLE file_ = INVALID_HANDLE_VALUE;   // owned
    std::unique_ptr<char[]> buffer_;
    ReusedBlock window_;                   // the file's bytes from windowStart_ on
    int64_t windowStart_ = 0;
    size_t windowSize_ = 0;
    ReusedBlock decoded_;                  // its bytes
    CImageManager* images_;                // not owned
    // The plain base64 content of the pictures read so far, in file order:
    // no tag lies inside, so later searches step over them.
    std::vector<XmlSkippedRange> pictureContents_;
    // Every search of the pass asks for one of a few tags, most of them from
    // the file's start: one scan notes where each of them stands, in
    // [0, scannedTo_), so that the file is read once, not once a search.
    std::vector<std::vector<int64_t>> watchedAt_;
    int64_t scannedTo_ = 0;
    bool scannedAll_ = false;
    int64_t bytesRead_ = 0;
    std::function<void(int64_t)> watcher_;
};

// The value of attribute name in a start tag ("<Tag a='1' b=\"2\">"), raw
// (not unescaped); false when the tag has no such attribute.
bool FindTagAttribute(std::string_view tag, std::string_view name, std::string& value);

// An extension fit to name a cache file: the value when it is letters and
// digits only, else the part after its last "." when that is, else "dat".
std::wstring SafeImageExtension(const std::string& value);

// What the first pass of a document finds.
struct KavImagePrepass {
    uint8_t mode = 255;                         // "SavePicType"; 255 without "Images"
    std::vector<KavImagePair> pairs;            // mode 0 only, in file order
    uint32_t titlePreviewId = 0;
    uint32_t titleBackgroundId = 0;
    std::vector<KavLeafImageRecord> leafRecords;
    // Where the pictures' base64 lies in the file, for the XML pass to pass over.
    std::vector<XmlSkippedRange> pictureContents;
};
