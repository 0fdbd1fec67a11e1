/*
 * Reads embedded pictures out of a document or template file as raw bytes, without an XML parser,
 * and registers them with the image manager. For a picture table, the caller opens the file and
 * asks for one entry after another, handing back the position that the last call left. Tags are
 * located by one forward scan whose hits are kept in watchedAt_, while start tags and the usual
 * picture text go through a sliding window. Plain base64 ranges met on the way are recorded in
 * pictureContents_, and later searches step over them.
 */
#include "document/files/XmlPreprocessFile.h"

#include "base/images/ImageManager.h"
#include "document/xml/Base64.h"
#include "document/model/Template.h"

#include <emmintrin.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <iterator>

namespace {

// The space at the end keeps this text from matching "<Images".
constexpr std::string_view kImageOpen = "<Image ";
constexpr std::string_view kImageClose = "</Image>";
constexpr std::string_view kLeafTemplateOpen = "<LeafTemplate";
constexpr std::string_view kLeafTemplateClose = "</LeafTemplate";

// What the pass searches for; FindText answers these from one scan.
constexpr std::string_view kWatched[] = {
    "<Images",        kImageOpen,       kImageClose,      kLeafTemplateOpen, kLeafTemplateClose,
    "<LeafPreview",   "</LeafPreview",  "<LeafBgImage",   "</LeafBgImage",   "<TitlePreview",
    "</TitlePreview", "<TitleBgImage",  "</TitleBgImage",
};
// Taken from the table, so that a longer text added there also widens the overlap between two scan
// windows. At present it is 14.
constexpr size_t kLongestWatched = [] {
    size_t longest = 0;
    for (std::string_view text : kWatched)
        longest = std::max(longest, text.size());
    return longest;
}();

// Compares the characters, not the address, so a literal written at a call is recognised too. -1
// sends FindText to its own search.
int WatchedIndex(std::string_view text)
{
    for (size_t i = 0; i < std::size(kWatched); ++i) {
        if (kWatched[i] == text)
            return static_cast<int>(i);
    }
    return -1;
}

// The first "<" in [p, end), else end; sixteen bytes at a time (the run
// time's memchr goes byte by byte).
const char* FindTagStart(const char* p, const char* end)
{
    const __m128i open = _mm_set1_epi8('<');
    for (; end - p >= 16; p += 16) {
        // Bit n of the mask stands for byte n, so the lowest set bit is the first "<": a mask of
        // 0x24 gives p + 2.
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), open));
        if (mask)
            return p + __builtin_ctz(static_cast<unsigned>(mask));
    }
    // Fewer than sixteen bytes are left here; a full load would read past end.
    while (p < end && *p != '<')
        ++p;
    return p;
}

bool IsNameChar(char c)
{
    // The cast matters: std::isalnum is undefined for the negative values that bytes above 127
    // have in a signed char.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ':' || c == '.';
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Digits only, optionally signed; false on overflow or anything else.
bool ParseInteger(const std::string& text, int64_t minimum, int64_t maximum, int64_t& value)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    // Empty text or a sign alone is not a number.
    if (i == text.size())
        return false;
    int64_t result = 0;
    for (; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
        result = result * 10 + (text[i] - '0');
        // Tested after every digit, so result cannot grow far enough to overflow the next
        // multiplication. With the 32-bit signed bounds the loop stops above 4294967296; the exact
        // range is checked once the sign is applied.
        if (result > maximum - minimum + 1)
            return false;
    }
    result = negative ? -result : result;
    if (result < minimum || result > maximum)
        return false;
    value = result;
    return true;
}

// At most sixteen letters or digits, so no dot, colon or path separator gets into an extension
// made from it.
bool IsPlainName(const std::string& text)
{
    return !text.empty() && text.size() <= 16 &&
           std::all_of(text.begin(), text.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

} // namespace

// Walks the attributes in order and compares whole names, so "ID" matches neither the end of a
// longer name nor text inside a quoted value. The value is the raw text between the quotes, with
// entities left as they are, and stays untouched when the answer is false.
bool FindTagAttribute(std::string_view tag, std::string_view name, std::string& value)
{
    size_t i = 0;
    if (i < tag.size() && tag[i] == '<')
        ++i;
    while (i < tag.size() && IsNameChar(tag[i]))
        ++i;
    for (;;) {
        while (i < tag.size() && IsSpace(tag[i]))
            ++i;
        const size_t nameStart = i;
        while (i < tag.size() && IsNameChar(tag[i]))
            ++i;
        if (i == nameStart)
            return false;   // ">", "/>", the end, or damage
        const std::string_view found = tag.substr(nameStart, i - nameStart);
        while (i < tag.size() && IsSpace(tag[i]))
            ++i;
        if (i >= tag.size() || tag[i] != '=')
            return false;
        ++i;
        while (i < tag.size() && IsSpace(tag[i]))
            ++i;
        if (i >= tag.size() || (tag[i] != '\'' && tag[i] != '"'))
            return false;
        const char quote = tag[i++];
        const size_t end = tag.find(quote, i);
        if (end == std::string_view::npos)
            return false;
        if (found == name) {
            value.assign(tag.substr(i, end - i));
            return true;
        }
        // Goes on behind the closing quote, so that a value which is not wanted is never taken for
        // an attribute name.
        i = end + 1;
    }
}

// "png" stays as it is, "a.b.jpg" gives "jpg", and "x/y" or an empty value gives "dat".
std::wstring SafeImageExtension(const std::string& value)
{
    std::string candidate = value;
    if (!IsPlainName(candidate)) {
        const size_t dot = value.rfind('.');
        candidate = dot == std::string::npos ? std::string() : value.substr(dot + 1);
    }
    if (!IsPlainName(candidate))
        return L"dat";
    return std::wstring(candidate.begin(), candidate.end());
}

CXmlPreprocessFile::CXmlPreprocessFile(CImageManager* images)
    : buffer_(std::make_unique<char[]>(kBufferSize)), images_(images ? images : &GetImageManager())
{
}

CXmlPreprocessFile::~CXmlPreprocessFile()
{
    Close();
}

bool CXmlPreprocessFile::Open(const std::wstring& path)
{
    Close();
    // Others may read the file meanwhile but not open it for writing, so positions found in it
    // stay valid until Close.
    file_ = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    return IsOpen();
}

void CXmlPreprocessFile::Close()
{
    if (IsOpen())
        CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
}

int64_t CXmlPreprocessFile::FileEnd()
{
    LARGE_INTEGER size{};
    return IsOpen() && GetFileSizeEx(file_, &size) ? size.QuadPart : 0;
}

// Sets the position on every call, so that the scan, the window and the other searches can take
// turns on one handle. Fewer bytes than asked for mean the file's end, and 0 can also mean a
// failed read.
int CXmlPreprocessFile::ReadAt(int64_t position, char* buffer, int count)
{
    if (!IsOpen() || position < 0 || count <= 0)
        return 0;
    LARGE_INTEGER where;
    where.QuadPart = position;
    if (!SetFilePointerEx(file_, where, nullptr, FILE_BEGIN))
        return 0;
    DWORD read = 0;
    if (!ReadFile(file_, buffer, static_cast<DWORD>(count), &read, nullptr))
        return 0;
    bytesRead_ += read;
    return static_cast<int>(read);
}

bool CXmlPreprocessFile::FindText(int64_t& position, std::string_view text)
{
    // The text must be shorter than one window: the step back at the end of the loop then still
    // moves on by at least two bytes.
    if (!IsOpen() || text.empty() || text.size() >= kBufferSize - 1 || position < 0)
        return false;
    // Searches of the pass's own go through its scan, wherever they start:
    // one that started past the scan read a window of its own, and the
    // entries of a large picture table each read one to the file's end.
    const int watched = WatchedIndex(text);
    if (watched >= 0)
        return FindWatched(position, watched);
    const int window = kBufferSize - 1;
    int64_t from = position;
    // The pictures' base64 content holds no "<", so no text searched for
    // (each starts with one) can lie in it: it is stepped over, not read.
    auto next = std::upper_bound(pictureContents_.begin(), pictureContents_.end(), from,
                                 [](int64_t at, const XmlSkippedRange& range) { return at < range.end; });
    for (;;) {
        // The search starts or has arrived inside a recorded range, so it continues at the range's
        // end.
        if (next != pictureContents_.end() && next->start <= from) {
            from = std::max(from, next->end);
            ++next;
            continue;
        }
        int want = window;
        const bool clipped = next != pictureContents_.end() && next->start - from < window;
        if (clipped)
            want = static_cast<int>(next->start - from);
        const int read = ReadAt(from, buffer_.get(), want);
        const std::string_view seen(buffer_.get(), static_cast<size_t>(read));
        const size_t match = seen.find(text);
        if (match != std::string_view::npos) {
            position = from + static_cast<int64_t>(match);
            return true;
        }
        if (clipped && read == want) {
            from = next->end;
            ++next;
            continue;
        }
        // A short read is the end of the file. After a full one, a text of 7 bytes has the last 6
        // bytes read again.
        if (read < want)
            return false;
        // Step back so that a match across two windows is found by the next read.
        from += read - static_cast<int64_t>(text.size()) + 1;
    }
}

// The scan only moves forward, so each list of positions is in ascending order and a binary search
// finds the first hit at or after position. The scan is extended just until such a hit turns up,
// and later calls use what it has collected.
bool CXmlPreprocessFile::FindWatched(int64_t& position, int watched)
{
    if (watchedAt_.empty())
        watchedAt_.resize(std::size(kWatched));
    for (;;) {
        const std::vector<int64_t>& found = watchedAt_[static_cast<size_t>(watched)];
        const auto at = std::lower_bound(found.begin(), found.end(), position);
        if (at != found.end()) {
            position = *at;
            return true;
        }
        if (scannedAll_ || !ScanNextWindow())
            return false;
    }
}

// Moves the scan on by one window or over one recorded range. False means that nothing more could
// be read.
bool CXmlPreprocessFile::ScanNextWindow()
{
    // The pictures' content holds no "<": stepped over, not read.
    auto next = std::upper_bound(pictureContents_.begin(), pictureContents_.end(), scannedTo_,
                                 [](int64_t at, const XmlSkippedRange& range) { return at < range.end; });
    if (next != pictureContents_.end() && next->start <= scannedTo_) {
        scannedTo_ = next->end;
        return true;
    }
    int want = kBufferSize - 1;
    const bool clipped = next != pictureContents_.end() && next->start - scannedTo_ < want;
    if (clipped)
        want = static_cast<int>(next->start - scannedTo_);
    const int read = ReadAt(scannedTo_, buffer_.get(), want);
    if (read < want)
        scannedAll_ = true;
    // A text that begins near the end of a window is looked at with the next
    // one, which starts there; before a picture or at the file's end no text
    // goes on.
    int usable = read;
    // With a longest text of 14 bytes, the last 13 bytes of a full window are left to the next
    // one, so a tag is neither cut nor recorded twice.
    if (!clipped && !scannedAll_)
        usable = read - static_cast<int>(kLongestWatched) + 1;
    const char* begin = buffer_.get();
    const char* end = begin + read;
    for (const char* p = FindTagStart(begin, begin + usable); p < begin + usable; p = FindTagStart(p + 1, begin + usable)) {
        // Most tags of a document are none of these: their second byte tells.
        if (end - p < 2)
            continue;
        for (size_t i = 0; i < std::size(kWatched); ++i) {
            const std::string_view text = kWatched[i];
            if (p[1] != text[1] || static_cast<size_t>(end - p) < text.size())
                continue;
            // Byte by byte here: the run time's memcmp is a call for a few bytes.
            size_t same = 2;
            // The first byte is known to be "<" and the second was just compared, so this starts
            // at the third.
            while (same < text.size() && p[same] == text[same])
                ++same;
            if (same == text.size())
                watchedAt_[i].push_back(scannedTo_ + (p - begin));
        }
    }
    // Advanced only after the loop, because the positions recorded there are counted from the old
    // value.
    scannedTo_ += std::max(usable, 0);
    if (watcher_) {
        // A picture's content lies inside its entry, after the entry's tag.
        const std::vector<int64_t>& entries = watchedAt_[WatchedIndex(kImageOpen)];
        // The front element is the first picture entry of the file, so the reported position stops
        // there however far the scan goes on.
        watcher_(entries.empty() ? scannedTo_ : std::min(scannedTo_, entries.front()));
    }
    return read > 0;
}

// Grows to at least double, so a text that arrives in pieces is not copied each time: with a
// capacity of 100, asking for 120 gives 200. Only the first keep bytes survive a growth, and
// pointers obtained earlier become invalid.
char* CXmlPreprocessFile::ReusedBlock::Reserve(size_t size, size_t keep)
{
    if (size > capacity_) {
        const size_t capacity = std::max(size, capacity_ * 2);
        auto larger = std::make_unique_for_overwrite<char[]>(capacity);
        if (keep)
            std::memcpy(larger.get(), data_.get(), std::min(keep, capacity_));
        data_ = std::move(larger);
        capacity_ = capacity;
    }
    return data_.get();
}

// Answers a pointer to the file's bytes from position on, with available below needed only when
// the file ends or a read fails. The pointer holds until the next call, which may shift or replace
// the block, so callers take it anew each time.
const char* CXmlPreprocessFile::Window(int64_t position, size_t needed, size_t& available)
{
    // A picture's text is read in blocks of at least this, growing with it.
    constexpr size_t kReadAhead = size_t(1) << 20;
    // A position exactly at the window's end still continues it; anything outside starts an empty
    // window there.
    if (position < windowStart_ || position > windowStart_ + static_cast<int64_t>(windowSize_)) {
        windowStart_ = position;
        windowSize_ = 0;
    }
    size_t offset = static_cast<size_t>(position - windowStart_);
    while (windowSize_ - offset < needed) {
        // What lies before position is not asked for again.
        if (offset > 0) {
            // The remaining bytes move to the front of the same block, and the two areas may
            // overlap, hence memmove.
            std::memmove(window_.Data(), window_.Data() + offset, windowSize_ - offset);
            windowSize_ -= offset;
            windowStart_ = position;
            offset = 0;
        }
        // The offset is 0 by now, so the loop's condition makes this difference positive.
        size_t want = std::max(kReadAhead, needed - windowSize_);
        // Filling the block it has keeps the memory of one picture's text.
        if (windowSize_ + want > window_.Capacity() && needed <= window_.Capacity())
            want = window_.Capacity() - windowSize_;
        if (want > static_cast<size_t>(INT_MAX))
            break;
        char* data = window_.Reserve(windowSize_ + want, windowSize_);
        const int read = ReadAt(windowStart_ + static_cast<int64_t>(windowSize_), data + windowSize_,
                                static_cast<int>(want));
        if (read <= 0)
            break;
        windowSize_ += static_cast<size_t>(read);
    }
    available = windowSize_ - offset;
    return window_.Data() ? window_.Data() + offset : nullptr;
}

// Finds the first "<" from contentStart on. On success end is its position, and content holds the
// text before it plus up to 16 bytes from the "<" itself, enough to tell "</Image>" from "<Image
// ". The view points into the window and ends with the next use of it.
bool CXmlPreprocessFile::ReadUpToTag(int64_t contentStart, std::string_view& content, int64_t& end)
{
    // The tag's first bytes stay in content for the caller to look at.
    constexpr size_t kTagBytes = 16;
    size_t searched = 0;
    for (;;) {
        size_t available = 0;
        const char* data = Window(contentStart, searched + 1, available);
        // No byte beyond those already searched: the file ended without a tag.
        if (available <= searched)
            return false;
        const char* tag = FindTagStart(data + searched, data + available);
        if (tag == data + available) {
            // The next round looks only at bytes that are new, so a long picture text is searched
            // once.
            searched = available;
            continue;
        }
        const size_t at = static_cast<size_t>(tag - data);
        end = contentStart + static_cast<int64_t>(at);
        // Asked for again, because the tag's own bytes may not have been read yet; that can move
        // the block, so the pointer is renewed.
        data = Window(contentStart, at + kTagBytes, available);
        content = std::string_view(data, std::min(available, at + kTagBytes));
        return true;
    }
}

// A ">" inside a quoted value does not end the tag: in <Image ID="a>b"> the second one does. The
// quote state outlives a round, since each round sees only the bytes added by the last read. The
// size limit keeps a quote that is never closed from drawing in the whole file.
bool CXmlPreprocessFile::ReadStartTag(int64_t position, std::string& tag)
{
    tag.clear();
    char quote = 0;
    size_t scanned = 0;
    while (scanned < kMaxStartTag) {
        size_t available = 0;
        const char* data = Window(position, scanned + 1, available);
        if (available <= scanned)
            return false;
        for (size_t i = scanned; i < available; ++i) {
            const char c = data[i];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '\'' || c == '"') {
                quote = c;
            } else if (c == '>') {
                tag.assign(data, i + 1);
                return true;
            }
        }
        scanned = available;
    }
    return false;
}

bool CXmlPreprocessFile::ReadRange(int64_t from, int64_t to, std::string& out)
{
    out.clear();
    if (to < from)
        return false;
    out.resize(static_cast<size_t>(to - from));
    size_t done = 0;
    while (done < out.size()) {
        // Pieces of at most 16 MiB keep the count within an int, however long the range is.
        const int want = static_cast<int>(std::min<size_t>(out.size() - done, 1u << 24));
        const int read = ReadAt(from + static_cast<int64_t>(done), out.data() + done, want);
        if (read <= 0)
            return false;
        done += static_cast<size_t>(read);
    }
    return true;
}

uint32_t CXmlPreprocessFile::StoreBase64(std::string_view text, const std::string& extension, bool* damaged)
{
    if (damaged)
        *damaged = false;
    if (text.empty())
        return 0;
    // Three bytes for every four characters, at most.
    auto* bytes = reinterpret_cast<unsigned char*>(decoded_.Reserve(text.size() / 4 * 3 + 3, 0));
    const int count = CBase64::Decode(text.data(), bytes, static_cast<int>(text.size()));
    // Decoding that yields no bytes registers nothing and leaves the id 0.
    const uint32_t id = count > 0 ? images_->AddImageData(bytes, count, SafeImageExtension(extension)) : 0;
    if (damaged) {
        // Text of nothing but white space and padding is no picture, not a
        // damaged one. Without the raster library no picture can be judged.
        const bool hasText =
            count > 0 || std::any_of(text.begin(), text.end(), [](char c) { return !IsSpace(c) && c != '='; });
        // Damaged covers two cases: text that gave no image at all, and bytes that were registered
        // but have no usable size. In the second case the id is still returned, so the bytes are
        // kept.
        int width = 0;
        int height = 0;
        *damaged = hasText && images_->IsLibraryLoaded() &&
                   (id == 0 || !images_->GetImageSize(id, width, height) || width <= 0 || height <= 0);
    }
    return id;
}

bool CXmlPreprocessFile::ReadImagesHeader(uint8_t& mode, int& count)
{
    int64_t position = 0;
    std::string tag, value;
    if (!FindText(position, "<Images") || !ReadStartTag(position, tag) || !FindTagAttribute(tag, "SavePicType", value))
        return false;
    int64_t number = 0;
    if (!ParseInteger(value, INT32_MIN, INT32_MAX, number))
        return false;
    // Only the low byte is kept, so a stored -1 arrives as 255.
    mode = static_cast<uint8_t>(number);
    // Stays 10 when "Count" is missing, negative or not a number.
    count = 10;
    if (FindTagAttribute(tag, "Count", value) && ParseInteger(value, 0, INT32_MAX, number))
        count = static_cast<int>(number);
    return true;
}

// Reads the first entry at or after position and moves position on, so repeated calls walk through
// the table. False leaves position unchanged. True with newId 0 stands for an entry that gave no
// picture.
bool CXmlPreprocessFile::ReadNextImage(int64_t& position, KavImagePair& pair)
{
    int64_t start = position;
    std::string tag, idText, format;
    if (!IsOpen() || !FindText(start, kImageOpen) || !ReadStartTag(start, tag) ||
        !FindTagAttribute(tag, "ID", idText) || !FindTagAttribute(tag, "FileFormat", format))
        return false;
    int64_t fileId = 0;
    if (!ParseInteger(idText, 0, UINT32_MAX, fileId))
        return false;
    // The tag runs from its "<" to its ">", so its length leads from start to the first byte of
    // content.
    const int64_t contentStart = start + static_cast<int64_t>(tag.size());
    pair.fileId = static_cast<uint32_t>(fileId);
    pair.newId = 0;
    pair.damaged = false;
    // The usual entry, base64 up to its own end tag, is read once.
    std::string_view read;
    int64_t firstTag = 0;
    if (ReadUpToTag(contentStart, read, firstTag)) {
        const std::string_view after = read.substr(static_cast<size_t>(firstTag - contentStart));
        if (after.substr(0, kImageClose.size()) == kImageClose) {
            const std::string_view text = read.substr(0, static_cast<size_t>(firstTag - contentStart));
            pair.newId = StoreBase64(text, format, &pair.damaged);
            // The XML pass reads text with anything else in it (an entity
            // reference, a control character): it is its to judge, and to
            // tell on the right line.
            int64_t lineFeeds = 0;
            // The searches look these ranges up by bisection and so rely on file order, which
            // holds as long as the entries are read from front to back.
            if (!text.empty() && CBase64::IsPlainText(text.data(), text.size(), lineFeeds))
                pictureContents_.push_back({contentStart, firstTag, lineFeeds});
            // Left at the end tag, not behind it: "</Image>" cannot match the search for the next
            // entry.
            position = firstTag;
            return true;
        }
        if (after.substr(0, kImageOpen.size()) == kImageOpen) {
            // An entry without content or end tag: the next entry starts inside it.
            position = firstTag;
            return true;
        }
    }
    // Anything else inside the entry: up to the next end tag, as it comes.
    std::string content;
    int64_t end = start + 1;
    if (!FindText(end, kImageClose) || end < contentStart)
        return false;
    if (!ReadRange(contentStart, end, content))
        return false;
    // Another entry opens before the end tag found, so that tag is not this entry's. This one
    // stays without a picture, and the next call starts at the inner one.
    const size_t inner = content.find(kImageOpen);
    if (inner != std::string::npos) {
        position = contentStart + static_cast<int64_t>(inner);
        return true;
    }
    pair.newId = StoreBase64(content, format, &pair.damaged);
    position = end;
    return true;
}

// Position moves behind the end tag once the whole element has been read, even if its text then
// yields no image, and stays put otherwise. A negative limit sets no bound; with one, the start
// tag has to lie before it.
uint32_t CXmlPreprocessFile::ReadEmbeddedImage(std::string_view openText, std::string_view closeText,
                                               int64_t& position, int64_t limit)
{
    int64_t start = position;
    std::string tag, format, content;
    if (!FindText(start, openText) || (limit >= 0 && start >= limit) || !ReadStartTag(start, tag) ||
        !FindTagAttribute(tag, "FileFormat", format))
        return 0;
    const int64_t contentStart = start + static_cast<int64_t>(tag.size());
    int64_t end = start + 1;
    if (!FindText(end, closeText) || end < contentStart || !ReadRange(contentStart, end, content))
        return 0;
    position = end + static_cast<int64_t>(closeText.size());
    return StoreBase64(content, format);
}

// True says only that a file was open; either id may be 0.
bool CXmlPreprocessFile::ReadTitleTemplateImages(uint32_t& previewId, uint32_t& backgroundId)
{
    if (!IsOpen())
        return false;
    int64_t position = 0;
    previewId = ReadEmbeddedImage("<TitlePreview", "</TitlePreview", position);
    // Without a preview the background is searched from the beginning, since a preview that gave
    // no image may have moved the position.
    if (!previewId)
        position = 0;
    backgroundId = ReadEmbeddedImage("<TitleBgImage", "</TitleBgImage", position);
    return true;
}

bool CXmlPreprocessFile::ReadNextLeafTemplateImages(int64_t& position, KavLeafImageRecord& record)
{
    int64_t start = position;
    std::string tag, key;
    if (!IsOpen() || !FindText(start, kLeafTemplateOpen) || !ReadStartTag(start, tag) ||
        !FindTagAttribute(tag, "ID", key))
        return false;
    int64_t number = 0;
    record = KavLeafImageRecord{};
    // A reference whose "ID" is not a 32-bit integer ends the walk, with position unchanged.
    if (ParseInteger(key, INT32_MIN, INT32_MAX, number))
        record.key = static_cast<int32_t>(number);
    else
        return false;
    // The images belong to this reference only when they lie inside it.
    const int64_t bodyStart = start + static_cast<int64_t>(tag.size());
    // The bound is this reference's end tag, else the next reference's start, else the file's end.
    // Without it, a first template lacking a preview would take the one of the second.
    int64_t limit = bodyStart;
    if (!FindText(limit, kLeafTemplateClose)) {
        limit = bodyStart;
        if (!FindText(limit, kLeafTemplateOpen))
            limit = FileEnd();
    }
    int64_t at = bodyStart;
    record.previewId = ReadEmbeddedImage("<LeafPreview", "</LeafPreview", at, limit);
    if (!record.previewId)
        at = bodyStart;
    record.backgroundId = ReadEmbeddedImage("<LeafBgImage", "</LeafBgImage", at, limit);
    // FileEnd answers 0 when the size cannot be read. The maximum keeps position behind the start
    // tag, so that a caller's loop does not meet the same reference again.
    position = std::max(limit, bodyStart);
    return true;
}

bool CXmlPreprocessFile::ReadTemplateImages(CKavTemplate* target)
{
    if (!IsOpen() || !target)
        return false;
    // The object's actual type picks the element names; a template that is not a title page is
    // read as a leaf template.
    const bool titlePage = dynamic_cast<CKavTitlePageTemplate*>(target) != nullptr;
    int64_t position = 0;
    const uint32_t preview = titlePage ? ReadEmbeddedImage("<TitlePreview", "</TitlePreview", position)
                                       : ReadEmbeddedImage("<LeafPreview", "</LeafPreview", position);
    if (!preview)
        position = 0;
    const uint32_t background = titlePage ? ReadEmbeddedImage("<TitleBgImage", "</TitleBgImage", position)
                                          : ReadEmbeddedImage("<LeafBgImage", "</LeafBgImage", position);
    // Set even when 0, so an image that the file lacks replaces whatever id the target had before.
    target->SetPreviewImageId(static_cast<int32_t>(preview));
    target->SetBackgroundImageId(static_cast<int32_t>(background));
    return true;
}
