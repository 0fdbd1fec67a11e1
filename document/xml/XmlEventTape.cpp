/*
 * Carries a parse from the parser's thread to a reading thread. The libxml2 callbacks reach the
 * current recorder, which adds the position and has the tape pack each event into a record of the
 * block being written. Full blocks, and the block at each chunk's end, go through a bounded queue
 * under a lock, and Next unpacks them one record at a time on the other side. Names travel as
 * pointers, while text and attribute values are converted to wide characters in the block itself.
 * A separate gate holds back a caller until it may go beyond a given offset.
 */
#include "document/xml/XmlEventTape.h"

#include "document/xml/XmlParserInterface.h"
#include "base/text/TextEncoding.h"

#include <libxml/SAX2.h>
#include <libxml/xmlerror.h>

#include <emmintrin.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// A record: its header, then what its kind carries.
struct RecordHeader {
    XmlEventKind kind;
    int32_t line;
    int32_t column;
    // Next steps by this size to the following record, so it must include the padding.
    uint32_t size;  // the whole record's
};

// An attribute as recorded; the values follow the last one, in its order.
struct RecordedAttribute {
    const std::wstring* name;
    uint64_t length;  // in wide units
};

// UTF-8 text into out (room for count units: UTF-8 never takes fewer bytes
// than UTF-16 takes units), as the document keeps text; answers the units
// written. Control characters come stored in the private-use range U+E000
// to U+E01F, character 14 stands for a line feed, and a zero ends the text.
size_t WidenText(const xmlChar* bytes, int count, wchar_t* out)
{
    // ASCII, most of any document, needs no call; it holds no stored character.
    unsigned seen = 0;
    // The OR of the bytes shows at the end whether one had its high bit set; if so, the units
    // written here are overwritten by the full conversion.
    int n = 0;
    for (; n < count; ++n) {
        const unsigned unit = bytes[n];
        if (unit == 0)
            break;
        seen |= unit;
        out[n] = unit == 14 ? L'\n' : static_cast<wchar_t>(unit);
    }
    if (seen < 0x80)
        return static_cast<size_t>(n);
    const int units = MultiByteToWideChar(CP_UTF8, 0, reinterpret_cast<const char*>(bytes), count, out, count);
    size_t kept = 0;
    for (int i = 0; i < units && out[i] != L'\0'; ++i) {
        wchar_t c = out[i];
        // Adding 0x2000 wraps the private range round to the control characters: U+E00A becomes
        // 0x1000A and, masked, 0x0A; U+E000 becomes zero and is dropped below. U+E00E becomes 14
        // and so a line feed, which is why that test comes second.
        if (c >= 0xE000 && c <= 0xE01F)
            c = static_cast<wchar_t>((c + 0x2000) & 0xFFFF);
        if (c == 14)
            c = L'\n';
        // A stored zero has no place in text and would cut it short.
        if (c != L'\0')
            out[kept++] = c;
    }
    return kept;
}

// Attribute values keep every character as the file has it.
size_t WidenValue(const xmlChar* bytes, int count, wchar_t* out)
{
    unsigned seen = 0;
    for (int n = 0; n < count; ++n) {
        seen |= bytes[n];
        out[n] = static_cast<wchar_t>(bytes[n]);
    }
    // Also covers an empty value, for which MultiByteToWideChar would fail on the zero length.
    if (seen < 0x80)
        return static_cast<size_t>(count);
    const int units = MultiByteToWideChar(CP_UTF8, 0, reinterpret_cast<const char*>(bytes), count, out, count);
    return units > 0 ? static_cast<size_t>(units) : 0;
}

size_t Aligned(size_t bytes)
{
    // Rounds up to a multiple of 8, so 13 becomes 16 and 16 stays; this keeps the pointers and
    // 64-bit fields of the following record aligned.
    return (bytes + 7) & ~size_t(7);
}

template <typename T>
T Take(const char*& at)
{
    T value;
    // Copied out bytewise, so the field needs no particular alignment; the caller's cursor moves
    // on to the next field.
    memcpy(&value, at, sizeof(T));
    at += sizeof(T);
    return value;
}

// The recorder of the running parse: the parser calls plain functions.
CXmlEventRecorder* g_recorder = nullptr;  // not owned

void OnSetDocumentLocator(void*, xmlSAXLocatorPtr locator)
{
    if (g_recorder)
        g_recorder->SetDocumentLocator(locator);
}

void OnStartDocument(void* context)
{
    if (g_recorder)
        g_recorder->StartDocument(context);
}

void OnEndDocument(void*)
{
    if (g_recorder)
        g_recorder->GetTape()->EndDocument(g_recorder->Position());
}

void OnStartElementNs(void*, const xmlChar* localName, const xmlChar* prefix, const xmlChar*, int namespaceCount,
                      const xmlChar** namespaces, int attributeCount, int defaultedCount, const xmlChar** attributes)
{
    // The last attributes given are defaults of a document type
    // declaration, not of the file.
    if (!g_recorder)
        return;
    const XmlEventPosition at = g_recorder->Position();
    // The open element and its record share one position, so a later message about an unclosed tag
    // names the line the reader was given.
    g_recorder->ElementBegun(localName, prefix, at);
    g_recorder->GetTape()->StartElement(at, localName, prefix, namespaceCount, namespaces,
                                        attributeCount - defaultedCount, attributes);
}

void OnEndElementNs(void*, const xmlChar* localName, const xmlChar* prefix, const xmlChar*)
{
    if (!g_recorder)
        return;
    // Takes the element off the recorder's open ones, which Message consults when the document
    // ends too early.
    g_recorder->ElementEnded();
    g_recorder->GetTape()->EndElement(g_recorder->Position(), localName, prefix);
}

void OnCharacters(void*, const xmlChar* bytes, int count)
{
    if (g_recorder)
        g_recorder->GetTape()->Characters(g_recorder->Position(), bytes, count);
}

void OnWarning(void* context, const char* format, ...)
{
    if (!g_recorder)
        return;
    va_list arguments;
    va_start(arguments, format);
    g_recorder->Message(context, false, format, arguments);
    va_end(arguments);
}

void OnError(void* context, const char* format, ...)
{
    if (!g_recorder)
        return;
    va_list arguments;
    va_start(arguments, format);
    g_recorder->Message(context, true, format, arguments);
    va_end(arguments);
}

// The parser's message, formatted. libxml2 formats its messages in UTF-8
// and ends them with a line feed, which the archive's line format supplies.
std::string FormatParserMessage(const char* format, va_list arguments)
{
    if (!format)
        return {};
    std::string buffer(150, '\0');
    for (int attempt = 0; attempt < 64; ++attempt) {
        va_list copy;
        // Each attempt uses up its argument list, so it works on a copy and the original stays
        // good for the next one.
        va_copy(copy, arguments);
        int n = vsnprintf(buffer.data(), buffer.size(), format, copy);
        va_end(copy);
        if (n < 0) {
            buffer.resize(buffer.size() + 100);
            continue;
        }
        // vsnprintf answers the length without the closing zero. A result equal to the buffer's
        // size is therefore already cut short: 150 characters need 151.
        if (static_cast<size_t>(n) >= buffer.size()) {
            buffer.resize(n + 1);
            continue;
        }
        buffer.resize(n);
        while (!buffer.empty() && (buffer.back() == '\n' || buffer.back() == '\r'))
            buffer.pop_back();
        return buffer;
    }
    return {};
}

// Holds the tape's lock for a scope.
class Locked {
public:
    explicit Locked(SRWLOCK& lock) : lock_(lock) { AcquireSRWLockExclusive(&lock_); }
    ~Locked() { ReleaseSRWLockExclusive(&lock_); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    SRWLOCK& lock_;
};

// Waits a little for ready() while the other thread is likely to make it
// true: some tens of microseconds.
template <typename Ready>
void SpinFor(Ready ready)
{
    // The condition is read without the lock and is only a hint; callers test again under the lock
    // before they act. Spinning first spares a sleep and wake-up when the other thread is close
    // behind.
    for (int i = 0; i < 4000 && !ready(); ++i)
        _mm_pause();
}

} // namespace

CXmlEventTape::CXmlEventTape(size_t blockSize, size_t maxPending)
    : blockSize_(std::max<size_t>(blockSize, 64)), maxPending_(std::max<size_t>(maxPending, 1))
{
}

// Answers room for the given bytes at the end of the block being written. The room is not yet
// counted: the caller fills it and adds the size really used, which may be less. The address holds
// until the next call that may hand the block over.
char* CXmlEventTape::Reserve(size_t bytes)
{
    if (writing_.data && writing_.capacity - writing_.used >= bytes)
        return writing_.data.get() + writing_.used;
    Hand();
    // Left with its block only when the reader cancelled; too small a one goes.
    if (writing_.data && writing_.capacity < bytes)
        writing_ = Block();
    // Spare blocks all have the standard capacity, as Next keeps no others, so a larger record
    // must not take one.
    if (!writing_.data && bytes <= blockSize_) {
        Locked locked(lock_);
        if (!spare_.empty()) {
            writing_ = std::move(spare_.back());
            spare_.pop_back();
        }
    }
    if (!writing_.data) {
        // A record larger than a block (a long text, say) has a block of its own.
        writing_.capacity = std::max(bytes, blockSize_);
        writing_.data.reset(new char[writing_.capacity]);
    }
    // A recycled block still carries the count of its former contents.
    writing_.used = 0;
    return writing_.data.get();
}

// Queues the block being written and leaves none in its place, waiting while the queue is full.
// This bounds the memory when the parser outruns the reader. After a cancel the contents are
// discarded and the block stays, so the parser can go on recording without blocking.
void CXmlEventTape::Hand()
{
    if (!writing_.data)
        return;
    if (writing_.used == 0)
        return;
    SpinFor([this] { return pendingCount_.load(std::memory_order_acquire) < maxPending_ || over_.load(); });
    Locked locked(lock_);
    while (!cancelled_ && pending_.size() >= maxPending_)
        SleepConditionVariableSRW(&drained_, &lock_, INFINITE, 0);
    if (cancelled_)
        writing_.used = 0;
    else {
        pending_.push_back(std::move(writing_));
        // Mirrors the queue's length so that SpinFor can watch it without the lock; it is changed
        // with the lock held.
        pendingCount_.store(pending_.size(), std::memory_order_release);
        writing_ = Block();
        WakeConditionVariable(&filled_);
    }
}

void CXmlEventTape::Put(const void* from, size_t bytes)
{
    memcpy(cursor_, from, bytes);
    cursor_ += bytes;
}

// Converts a parser's name once and finds it again by address, which identifies the text because
// the parser keeps its names in place. A small table of recent names, indexed by the address
// without its low three bits, is tried before the map. The reader uses these strings through
// pointers, so names_ must not move its elements as it grows.
const std::wstring* CXmlEventTape::WideName(const xmlChar* name)
{
    auto& recent = recentNames_[(reinterpret_cast<uintptr_t>(name) >> 3) % recentNames_.size()];
    if (recent.first == name)
        return recent.second;
    const std::wstring*& found = nameIndex_[name];
    if (!found) {
        std::wstring wide;
        AnsiToWide(wide, reinterpret_cast<const char*>(name), -1, CP_UTF8);
        names_.push_back(std::move(wide));
        found = &names_.back();
    }
    recent = {name, found};
    return found;
}

const std::wstring* CXmlEventTape::PrefixedName(const xmlChar* prefix, const xmlChar* localName)
{
    // The pair of addresses is the key, so a repeated name is found without joining the two parts
    // again.
    const std::wstring*& found = prefixedNames_[{prefix, localName}];
    if (!found) {
        std::string name = reinterpret_cast<const char*>(prefix);
        name += ':';
        name += reinterpret_cast<const char*>(localName);
        std::wstring wide;
        AnsiToWide(wide, name.c_str(), -1, CP_UTF8);
        names_.push_back(std::move(wide));
        found = &names_.back();
    }
    return found;
}

// Packs one start tag: header, name pointers, counts, namespace pointers, attribute entries, then
// all the values together. The pointers are recorded without their text, so what they point at
// must outlive the reading of the record.
void CXmlEventTape::StartElement(XmlEventPosition at, const xmlChar* localName, const xmlChar* prefix,
                                 int namespaceCount, const xmlChar** namespaces, int attributeCount,
                                 const xmlChar** attributes)
{
    namespaceCount = std::max(namespaceCount, 0);
    attributeCount = std::max(attributeCount, 0);
    size_t bytes = 0;
    for (int i = 0; i < attributeCount; ++i)
        bytes += static_cast<size_t>(attributes[5 * i + 4] - attributes[5 * i + 3]);
    const size_t fixed = sizeof(RecordHeader) + 2 * sizeof(xmlChar*) + 2 * sizeof(int32_t) +
                         2 * namespaceCount * sizeof(xmlChar*) + attributeCount * sizeof(RecordedAttribute);
    char* record = Reserve(fixed + Aligned(bytes * sizeof(wchar_t)));
    // The header is left out for now, since the size is known only after the values are converted.
    cursor_ = record + sizeof(RecordHeader);
    Put(&localName, sizeof localName);
    Put(&prefix, sizeof prefix);
    const int32_t counts[2] = {namespaceCount, attributeCount};
    Put(counts, sizeof counts);
    if (namespaceCount > 0)
        Put(namespaces, 2 * namespaceCount * sizeof(xmlChar*));
    // Two places are filled side by side: the entries through cursor_, the values from here on.
    wchar_t* value = reinterpret_cast<wchar_t*>(record + fixed);
    size_t units = 0;
    for (int i = 0; i < attributeCount; ++i) {
        const xmlChar* const* attribute = attributes + 5 * i;
        const size_t length =
            WidenValue(attribute[3], static_cast<int>(attribute[4] - attribute[3]), value + units);
        units += length;
        const RecordedAttribute recorded{attribute[1] ? PrefixedName(attribute[1], attribute[0]) : WideName(attribute[0]),
                                         length};
        Put(&recorded, sizeof recorded);
    }
    // Only what was used counts. Values of 3 and 6 bytes reserve 18 bytes, rounded to 24; if the
    // second turns into 3 units, 12 bytes rounded to 16 are kept and the next record starts there.
    const size_t size = fixed + Aligned(units * sizeof(wchar_t));
    const RecordHeader header{XmlEventKind::kStartElement, at.line, at.column, static_cast<uint32_t>(size)};
    memcpy(record, &header, sizeof header);
    writing_.used += size;
}

void CXmlEventTape::EndElement(XmlEventPosition at, const xmlChar* localName, const xmlChar* prefix)
{
    const size_t size = sizeof(RecordHeader) + 2 * sizeof(xmlChar*);
    cursor_ = Reserve(size);
    const RecordHeader header{XmlEventKind::kEndElement, at.line, at.column, static_cast<uint32_t>(size)};
    Put(&header, sizeof header);
    Put(&localName, sizeof localName);
    Put(&prefix, sizeof prefix);
    writing_.used += size;
}

void CXmlEventTape::Characters(XmlEventPosition at, const xmlChar* bytes, int count)
{
    // Null bytes or a negative count give a record with empty text.
    count = bytes ? std::max(count, 0) : 0;
    const size_t fixed = sizeof(RecordHeader) + sizeof(uint64_t);
    char* record = Reserve(fixed + Aligned(static_cast<size_t>(count) * sizeof(wchar_t)));
    // The text has no closing zero; the unit count stored after the header is its length.
    const uint64_t units = count > 0 ? WidenText(bytes, count, reinterpret_cast<wchar_t*>(record + fixed)) : 0;
    const size_t size = fixed + Aligned(units * sizeof(wchar_t));
    const RecordHeader header{XmlEventKind::kCharacters, at.line, at.column, static_cast<uint32_t>(size)};
    memcpy(record, &header, sizeof header);
    memcpy(record + sizeof header, &units, sizeof units);
    writing_.used += size;
}

void CXmlEventTape::Message(XmlEventPosition at, bool error, const std::string& text, bool namespaceReport, int code)
{
    const size_t size = Aligned(sizeof(RecordHeader) + 3 * sizeof(int32_t) + text.size());
    cursor_ = Reserve(size);
    const RecordHeader header{error ? XmlEventKind::kError : XmlEventKind::kWarning, at.line, at.column,
                              static_cast<uint32_t>(size)};
    Put(&header, sizeof header);
    const int32_t fields[3] = {namespaceReport ? 1 : 0, code, static_cast<int32_t>(text.size())};
    Put(fields, sizeof fields);
    Put(text.data(), text.size());
    writing_.used += size;
}

void CXmlEventTape::EndDocument(XmlEventPosition at)
{
    cursor_ = Reserve(sizeof(RecordHeader));
    const RecordHeader header{XmlEventKind::kEndDocument, at.line, at.column, sizeof(RecordHeader)};
    Put(&header, sizeof header);
    writing_.used += sizeof header;
}

void CXmlEventTape::ChunkEnd(XmlEventPosition at, int result, int64_t rawBytes, bool final)
{
    const size_t size = sizeof(RecordHeader) + 2 * sizeof(int32_t) + sizeof(int64_t);
    cursor_ = Reserve(size);
    const RecordHeader header{XmlEventKind::kChunkEnd, at.line, at.column, static_cast<uint32_t>(size)};
    Put(&header, sizeof header);
    const int32_t fields[2] = {result, final ? 1 : 0};
    Put(fields, sizeof fields);
    Put(&rawBytes, sizeof rawBytes);
    writing_.used += size;
    // Handed over at once, even if nearly empty, so the reader gets the chunk's events without
    // waiting for the block to fill.
    Hand();
    if (final)
        Close();
}

void CXmlEventTape::Close()
{
    // Must come before done_ is set: Next takes an empty queue with done_ set for the end, and
    // would miss a block queued later.
    Hand();
    Locked locked(lock_);
    done_ = true;
    over_.store(true);
    WakeConditionVariable(&filled_);
}

bool CXmlEventTape::IsCancelled() const
{
    Locked locked(lock_);
    return cancelled_;
}

// Ends the exchange for both threads: blocks still queued are dropped, and a writer waiting for
// room or a reader waiting for data wakes up. The block the reader already holds is untouched, and
// Next still delivers its remaining records.
void CXmlEventTape::Cancel()
{
    Locked locked(lock_);
    cancelled_ = true;
    over_.store(true);
    pending_.clear();
    pendingCount_.store(0);
    WakeAllConditionVariable(&drained_);
    WakeAllConditionVariable(&filled_);
}

bool CXmlEventTape::Next(XmlEvent& event)
{
    return Next(event, INFINITE) == Wait::kEvent;
}

// Reads the next record, taking the lock only when the current block is used up. The event's text,
// values and attribute list point into that block and into attributes_, so they hold only until
// the next call.
CXmlEventTape::Wait CXmlEventTape::Next(XmlEvent& event, DWORD milliseconds)
{
    if (!reading_.data || readAt_ >= reading_.used) {
        SpinFor([this] { return pendingCount_.load(std::memory_order_acquire) > 0 || over_.load(); });
        Locked locked(lock_);
        // Blocks of the standard size go back to the writer; an oversized one is freed by the
        // assignment below.
        if (reading_.data && reading_.capacity == blockSize_)
            spare_.push_back(std::move(reading_));
        reading_ = Block();
        readAt_ = 0;
        while (!cancelled_ && !done_ && pending_.empty()) {
            // The state is tested again after a timeout, because a block or the end may have come
            // just as the wait ran out. The time applies to each sleep, so an early wake-up starts
            // it afresh. After a timeout the call can simply be repeated.
            if (!SleepConditionVariableSRW(&filled_, &lock_, milliseconds, 0) && GetLastError() == ERROR_TIMEOUT &&
                !cancelled_ && !done_ && pending_.empty())
                return Wait::kTimedOut;
        }
        // Blocks queued before Close are still delivered; the end is reported once none is left.
        if (cancelled_ || pending_.empty())
            return Wait::kEnd;
        reading_ = std::move(pending_.front());
        pending_.pop_front();
        pendingCount_.store(pending_.size(), std::memory_order_release);
        WakeConditionVariable(&drained_);
    }
    const char* at = reading_.data.get() + readAt_;
    const RecordHeader header = Take<RecordHeader>(at);
    // Advanced by the recorded size, so the cases below need not read up to the padding.
    readAt_ += header.size;
    // Only the fields of the record's kind are set: clearing the whole
    // event for each record cost as much as reading it.
    event.kind = header.kind;
    event.position = {header.line, header.column};
    switch (header.kind) {
    case XmlEventKind::kStartElement: {
        event.localName = Take<const xmlChar*>(at);
        event.prefix = Take<const xmlChar*>(at);
        event.namespaceCount = Take<int32_t>(at);
        event.attributeCount = Take<int32_t>(at);
        event.namespaces = reinterpret_cast<const xmlChar* const*>(at);
        at += 2 * event.namespaceCount * sizeof(xmlChar*);
        // The values begin after the last attribute entry and follow each other without
        // separators: with lengths 3 and 5, the first starts at unit 0 and the second at unit 3.
        const wchar_t* value = reinterpret_cast<const wchar_t*>(at + event.attributeCount * sizeof(RecordedAttribute));
        attributes_.resize(static_cast<size_t>(event.attributeCount));
        for (XmlEventAttribute& attribute : attributes_) {
            const RecordedAttribute recorded = Take<RecordedAttribute>(at);
            attribute = {recorded.name, value, static_cast<size_t>(recorded.length)};
            value += recorded.length;
        }
        event.attributes = attributes_.data();
        break;
    }
    case XmlEventKind::kEndElement:
        event.localName = Take<const xmlChar*>(at);
        event.prefix = Take<const xmlChar*>(at);
        break;
    case XmlEventKind::kCharacters:
        event.length = static_cast<size_t>(Take<uint64_t>(at));
        event.text = reinterpret_cast<const wchar_t*>(at);
        break;
    case XmlEventKind::kWarning:
    case XmlEventKind::kError:
        event.namespaceReport = Take<int32_t>(at) != 0;
        event.code = Take<int32_t>(at);
        event.count = Take<int32_t>(at);
        // Not zero-terminated; count gives the length in bytes.
        event.bytes = at;
        break;
    case XmlEventKind::kChunkEnd:
        event.code = Take<int32_t>(at);
        event.final = Take<int32_t>(at) != 0;
        event.rawBytes = Take<int64_t>(at);
        break;
    case XmlEventKind::kEndDocument:
        break;
    }
    return Wait::kEvent;
}

CXmlEventRecorder::CXmlEventRecorder(CXmlEventTape* tape) : tape_(tape)
{
    handler_.setDocumentLocator = OnSetDocumentLocator;
    handler_.startDocument = OnStartDocument;
    handler_.endDocument = OnEndDocument;
    // The second version: attribute values reach the callbacks in place,
    // where the first copied each one to the heap.
    handler_.startElementNs = OnStartElementNs;
    handler_.endElementNs = OnEndElementNs;
    handler_.characters = OnCharacters;
    handler_.warning = OnWarning;
    handler_.error = OnError;
    handler_.fatalError = OnError;
    // Without this mark libxml2 would not use the two namespace-aware element callbacks.
    handler_.initialized = XML_SAX2_MAGIC;
    // The callbacks find their recorder here, so the one created last receives the events; one
    // parse at a time is recorded.
    g_recorder = this;
}

CXmlEventRecorder::~CXmlEventRecorder()
{
    // A newer recorder may have taken the place already and must keep it.
    if (g_recorder == this)
        g_recorder = nullptr;
}

XmlEventPosition CXmlEventRecorder::Position() const
{
    XmlEventPosition at;
    // Until the parser has given both its locator and its context, the position keeps its initial
    // values.
    if (!locator_ || !context_)
        return at;
    // What the parser's locator answers, read in place: two calls an event
    // were a tenth of the parser's thread.
    const xmlParserInputPtr input = static_cast<xmlParserCtxtPtr>(context_)->input;
    if (input) {
        at.line = input->line;
        at.column = input->col;
    } else {
        at.line = at.column = 0;
    }
    return at;
}

void CXmlEventRecorder::Message(void* context, bool error, const char* format, va_list arguments)
{
    // Whether the report is of the document's own parse and what it says;
    // the reader decides what becomes of it.
    CXmlParserInterface* parser = CXmlParserInterface::Get();
    const xmlParserCtxtPtr running = parser ? parser->GetContext() : nullptr;
    // The error details are used only when the message comes from the context of the current
    // parser; otherwise the record carries code 0 and no namespace mark.
    const xmlError* last = running && context == running ? xmlCtxtGetLastError(running) : nullptr;
    std::string text = FormatParserMessage(format, arguments);
    // Fed in chunks, the parser takes a file cut off inside an element for
    // one with something after its end; the message must be true of it.
    if (last && last->code == XML_ERR_DOCUMENT_END && !open_.empty()) {
        const OpenTag& inner = open_.back();
        text = "Premature end of data in tag ";
        if (inner.prefix)
            text += reinterpret_cast<const char*>(inner.prefix) + std::string(":");
        text += reinterpret_cast<const char*>(inner.localName);
        text += " line " + std::to_string(inner.line);
    }
    tape_->Message(Position(), error, text, last && last->domain == XML_FROM_NAMESPACE, last ? last->code : 0);
}

void CXmlReadGate::Allow(int64_t upTo)
{
    Locked locked(lock_);
    // The limit never goes down here, so a late or repeated call with a smaller offset changes
    // nothing.
    if (upTo <= allowed_)
        return;
    allowed_ = upTo;
    WakeAllConditionVariable(&moved_);
}

void CXmlReadGate::Open(std::vector<XmlSkippedRange> ranges)
{
    Locked locked(lock_);
    // Stored under the same lock and before the limit is raised, so a thread released by the open
    // gate finds the ranges in place.
    ranges_ = std::move(ranges);
    allowed_ = kOpen;
    WakeAllConditionVariable(&moved_);
}

void CXmlReadGate::Cancel()
{
    Locked locked(lock_);
    cancelled_ = true;
    WakeAllConditionVariable(&moved_);
}

// Waits until the limit lies beyond from and answers it. With a limit of 4096, a call with 4096
// sleeps until, say, Allow(8192), then answers 8192.
int64_t CXmlReadGate::WaitBeyond(int64_t from)
{
    Locked locked(lock_);
    while (!cancelled_ && allowed_ <= from)
        SleepConditionVariableSRW(&moved_, &lock_, INFINITE, 0);
    // Answering from itself means cancelled, even if the limit had moved on; otherwise the answer
    // is always greater.
    return cancelled_ ? from : allowed_;
}
