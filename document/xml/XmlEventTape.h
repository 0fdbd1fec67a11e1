#pragma once
// What the parser says during one parse, recorded in order on the thread
// that parses and read back on the thread that builds the document, so the
// two run side by side. Text is recorded as the document keeps it (wide,
// stored control characters restored), so the conversion runs on the
// parser's thread too. Records refer to the parser's dictionary names by
// address: those stay valid until the parser context is freed, which
// happens only after the reader is done.

#include "document/xml/XmlSkippedRange.h"

#include <libxml/parser.h>

#include <windows.h>

#include <array>
#include <atomic>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

enum class XmlEventKind : uint8_t {
    kStartElement,
    kEndElement,
    kCharacters,
    kWarning,
    kError,
    // A chunk went to the parser: its result and how far the file was read.
    kChunkEnd,
    kEndDocument,
};

// Where the parser stood when it spoke; -1 before it began a document.
struct XmlEventPosition {
    int32_t line = -1;
    int32_t column = -1;
};

// An attribute of a start: its name as the document reads it ("prefix:name"
// for one with a prefix) and its value.
struct XmlEventAttribute {
    const std::wstring* name;
    const wchar_t* value;
    size_t length;
};

// One record as the reader sees it; only the fields of its kind are set.
// Pointers point into the tape's block (or the parser's dictionary, or the
// tape's names) and hold until the next record is read.
struct XmlEvent {
    XmlEventKind kind;
    XmlEventPosition position;
    // Elements: the name as the parser gives it.
    const xmlChar* localName = nullptr;
    const xmlChar* prefix = nullptr;
    // Start of an element: namespace declarations as the parser gives them
    // (prefix and URI pairs), and the attributes of the file.
    int namespaceCount = 0;
    const xmlChar* const* namespaces = nullptr;
    int attributeCount = 0;
    const XmlEventAttribute* attributes = nullptr;
    // Characters: wide text.
    const wchar_t* text = nullptr;
    size_t length = 0;
    // Messages: UTF-8, without their line feed; whether it speaks of
    // namespaces, and the parser's error code.
    const char* bytes = nullptr;
    int count = 0;
    bool namespaceReport = false;
    int code = 0;
    // Chunk ends: the file's bytes taken so far, and whether it was the last.
    int64_t rawBytes = 0;
    bool final = false;
};

// A queue of filled blocks from one writer to one reader. The writer hands
// over what it wrote at each chunk end; it waits while the reader is a set
// number of blocks behind, so a large file does not end up in memory twice.
class CXmlEventTape {
public:
    explicit CXmlEventTape(size_t blockSize = 256 * 1024, size_t maxPending = 16);

    // Writer.
    void StartElement(XmlEventPosition at, const xmlChar* localName, const xmlChar* prefix, int namespaceCount,
                      const xmlChar** namespaces, int attributeCount, const xmlChar** attributes);
    void EndElement(XmlEventPosition at, const xmlChar* localName, const xmlChar* prefix);
    void Characters(XmlEventPosition at, const xmlChar* bytes, int count);
    void Message(XmlEventPosition at, bool error, const std::string& text, bool namespaceReport, int code);
    void EndDocument(XmlEventPosition at);
    // Also hands everything written so far to the reader.
    void ChunkEnd(XmlEventPosition at, int result, int64_t rawBytes, bool final);
    // The writer writes no more (after its last chunk end, or early).
    void Close();
    // The reader stopped reading: writing further is of no use.
    bool IsCancelled() const;

    // Reader. False once the writer is done and everything was read, or
    // after Cancel.
    bool Next(XmlEvent& event);
    enum class Wait { kEvent, kEnd, kTimedOut };
    // The same, waiting at most milliseconds for the writer.
    Wait Next(XmlEvent& event, DWORD milliseconds);
    // Stops the writer's waits; what was not read is dropped.
    void Cancel();

    CXmlEventTape(const CXmlEventTape&) = delete;
    CXmlEventTape& operator=(const CXmlEventTape&) = delete;

private:
    struct Block {
        std::unique_ptr<char[]> data;
        size_t capacity = 0;
        size_t used = 0;
    };

    // Room for bytes more in the writer's block, handing a full one over.
    char* Reserve(size_t bytes);
    void Hand();
    void Put(const void* from, size_t bytes);
    // The wide form of a dictionary name, made once a parse.
    const std::wstring* WideName(const xmlChar* name);
    // "prefix:name", made once a parse.
    const std::wstring* PrefixedName(const xmlChar* prefix, const xmlChar* localName);

    const size_t blockSize_;
    const size_t maxPending_;
    // The system's own lock and condition: waits on them cost no trip to
    // the Wine server, where the run time's condition variable cost two a
    // chunk, as much as reading the chunk's records.
    alignas(64) mutable SRWLOCK lock_ = SRWLOCK_INIT;
    CONDITION_VARIABLE filled_ = CONDITION_VARIABLE_INIT;   // the reader waits on it
    CONDITION_VARIABLE drained_ = CONDITION_VARIABLE_INIT;  // the writer waits on it
    std::deque<Block> pending_;        // handed over, not yet read
    // pending_'s size and whether the writer is done or the reader
    // cancelled, read without the lock: a side about to wait spins on them
    // a little first, since the other is seldom far, and a sleep and a
    // wake-up a chunk cost both threads more than the chunk's records.
    std::atomic<size_t> pendingCount_{0};
    std::atomic<bool> over_{false};
    std::vector<Block> spare_;         // read, kept for the writer
    bool done_ = false;                // the writer wrote its last chunk end
    bool cancelled_ = false;
    // Each side's own state on cache lines of its own: the two threads
    // writing into one line slowed both by half.
    alignas(64) Block writing_;
    char* cursor_ = nullptr;
    std::array<std::pair<const xmlChar*, const std::wstring*>, 64> recentNames_{};
    std::deque<std::wstring> names_;  // never moved: records point at them
    std::unordered_map<const xmlChar*, const std::wstring*> nameIndex_;
    std::map<std::pair<const xmlChar*, const xmlChar*>, const std::wstring*> prefixedNames_;
    alignas(64) Block reading_;
    size_t readAt_ = 0;
    std::vector<XmlEventAttribute> attributes_;
    alignas(64) char end_ = 0;
};

// How far into the file the parser may read while a first pass over it is
// still finding the ranges the parser must pass over. The pass allows what
// it has found free of them; once it knows them all the gate opens.
class CXmlReadGate {
public:
    static constexpr int64_t kOpen = INT64_MAX;

    // open: bytes allowed from the start; kOpen, everything.
    explicit CXmlReadGate(int64_t open) : allowed_(open) {}

    // Never narrows what was allowed.
    void Allow(int64_t upTo);
    // Everything, with the raw byte ranges (in file order) to pass over.
    void Open(std::vector<XmlSkippedRange> ranges = {});
    // The ranges, once WaitBeyond answered kOpen.
    const std::vector<XmlSkippedRange>& Ranges() const { return ranges_; }
    // The reader reads nothing more.
    void Cancel();
    // The end of what may be read, past from (kOpen: all of it), once the
    // pass allows anything past from; from itself after Cancel.
    int64_t WaitBeyond(int64_t from);

    CXmlReadGate(const CXmlReadGate&) = delete;
    CXmlReadGate& operator=(const CXmlReadGate&) = delete;

private:
    SRWLOCK lock_ = SRWLOCK_INIT;
    CONDITION_VARIABLE moved_ = CONDITION_VARIABLE_INIT;
    int64_t allowed_;
    bool cancelled_ = false;
    std::vector<XmlSkippedRange> ranges_;
};

// The parser's handler record for one parse: every event it gives goes to
// the tape, with the position the parser stands at. One parse at a time in
// the process.
class CXmlEventRecorder {
public:
    explicit CXmlEventRecorder(CXmlEventTape* tape);
    ~CXmlEventRecorder();

    xmlSAXHandler* GetHandler() { return &handler_; }
    CXmlEventTape* GetTape() const { return tape_; }
    // Where the parser stands now; -1 before it began a document.
    XmlEventPosition Position() const;

    // Called by the parser, through the handler record.
    void SetDocumentLocator(xmlSAXLocatorPtr locator) { locator_ = locator; }
    void StartDocument(void* context) { context_ = context; }
    // What the parser gave at the start of its document: on the parser's
    // thread, or once it is done.
    xmlSAXLocatorPtr GetLocator() const { return locator_; }
    void* GetContext() const { return context_; }
    void Message(void* context, bool error, const char* format, va_list arguments);
    // An element began at at, and the innermost one open ended.
    void ElementBegun(const xmlChar* localName, const xmlChar* prefix, XmlEventPosition at)
    {
        open_.push_back({localName, prefix, at.line});
    }
    void ElementEnded()
    {
        if (!open_.empty())
            open_.pop_back();
    }

    CXmlEventRecorder(const CXmlEventRecorder&) = delete;
    CXmlEventRecorder& operator=(const CXmlEventRecorder&) = delete;

private:
    CXmlEventTape* tape_;  // not owned
    xmlSAXHandler handler_ = {};
    xmlSAXLocatorPtr locator_ = nullptr;  // the parser's
    void* context_ = nullptr;             // the parser context of the document
    // The elements open, innermost last, with the line each began on.
    struct OpenTag {
        const xmlChar* localName;
        const xmlChar* prefix;
        int32_t line;
    };
    std::vector<OpenTag> open_;
};
