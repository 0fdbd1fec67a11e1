#include "document/xml/NewXmlArch.h"

#include "base/win/ProgressInterface.h"
#include "base/io/QVFile.h"
#include "document/xml/SaxInterface.h"
#include "document/xml/TagTable.h"
#include "base/text/TextEncoding.h"
#include "document/xml/XmlEventTape.h"
#include "document/xml/XmlParserInterface.h"

#include <windows.h>

#include <emmintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <functional>
#include <new>
#include <thread>
#include <vector>

namespace {

// Archives alive in the process; the parser gateway goes with the last one.
int g_liveArchives = 0;

const wchar_t* const kMessages[] = {
    L"The parser is terminated.",
    L"Can't create object.",
    L"Can't allocate memory block.",
    L"Can't load parser's library.",
    L"Initialization error.",
    L"Can't open file.",
    L"Can't process command.",
    L"Parsing error occures.",
    L"Type mismatch.",
    L"This file contains a duplicate of an element that can exist only once. Tessaform has ignored the duplicate "
    L"element.",
    L"This file contains an element that exists not on it's place. Tessaform has ignored the missplaced element.",
    L"Required attribute is missing",
    L"An unknown error occures.",
};

// Progress moves at most this many times per file.
constexpr int kProgressSteps = 100;

std::wstring LogNameFor(const std::wstring& path)
{
    std::wstring name = path;
    if (name.empty()) {
        time_t now = time(nullptr);
        tm local = *localtime(&now);
        wchar_t buffer[64];
        swprintf(buffer, 64, L"%2d_%d_%d_h%d_m%d_s%d", local.tm_year % 100, local.tm_mon + 1, local.tm_mday,
                 local.tm_hour, local.tm_min, local.tm_sec);
        name = buffer;
    }
    // Only a dot of the file name itself starts an extension.
    size_t nameStart = name.find_last_of(L"\\/:");
    nameStart = nameStart == std::wstring::npos ? 0 : nameStart + 1;
    size_t dot = name.rfind(L'.');
    if (dot != std::wstring::npos && dot > nameStart)
        name.resize(dot);
    return name + L".xlog";
}

// The first carriage return or Ctrl-Z from p on, else end. Sixteen bytes
// at a time: most of a file holds neither.
char* FindReturnOrEndMark(char* p, char* end)
{
    const __m128i returns = _mm_set1_epi8('\r');
    const __m128i marks = _mm_set1_epi8(0x1a);
    for (; end - p >= 16; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int found = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, returns), _mm_cmpeq_epi8(bytes, marks)));
        if (found)
            return p + __builtin_ctz(static_cast<unsigned>(found));
    }
    while (p < end && *p != '\r' && *p != '\x1a')
        ++p;
    return p;
}

// Moves count bytes from from down to to (to before from), eight at a time:
// a line is a few dozen bytes, and a run-time memmove for each line of a
// large file cost more than finding the lines. Each word is read before
// anything at or after it is written.
void MoveDown(char* to, const char* from, size_t count)
{
    for (; count >= 8; count -= 8, to += 8, from += 8) {
        uint64_t word;
        memcpy(&word, from, 8);
        memcpy(to, &word, 8);
    }
    while (count-- > 0)
        *to++ = *from++;
}

// Reads the file as the run time's text mode gives it, without its cost (a
// byte-by-byte pass of its own): a carriage return before a line feed is
// dropped and a Ctrl-Z ends the file.
class TextModeReader {
public:
    // gate: how far the file may be read before the ranges to pass over
    // are known, and then the ranges: raw bytes, in file order, passed
    // over as if they held nothing but their line feeds.
    TextModeReader(CQVFile* file, CXmlReadGate* gate) : file_(file), gate_(gate) {}

    // Up to capacity bytes (at least 2); 0 at the end of the file.
    int Read(char* out, int capacity)
    {
        int kept = 0;
        while (kept == 0 && !ended_) {
            int start = 0;
            if (pendingReturn_) {
                out[start++] = '\r';
                pendingReturn_ = false;
            }
            int got = ReadRaw(out + start, capacity - start);
            if (got <= 0) {
                ended_ = true;
                return start;
            }
            char* read = out;
            char* write = out;
            char* end = out + start + got;
            for (;;) {
                char* special = FindReturnOrEndMark(read, end);
                if (write != read)
                    MoveDown(write, read, static_cast<size_t>(special - read));
                write += special - read;
                read = special;
                if (read == end)
                    break;
                if (*read == '\x1a') {
                    ended_ = true;
                    break;
                }
                // Whether a return ends a line shows with the next byte.
                if (read + 1 == end) {
                    pendingReturn_ = true;
                    break;
                }
                if (read[1] != '\n')
                    *write++ = '\r';
                ++read;
            }
            kept = static_cast<int>(write - out);
        }
        return kept;
    }

    // Bytes taken from the file so far, those passed over included.
    int64_t GetRawBytes() const { return rawBytes_; }

private:
    int ReadRaw(char* out, int capacity)
    {
        // The line feeds of a range passed over reach the parser, which
        // counts the file's lines; the rest of its bytes would only be
        // skipped by the handlers.
        if (lineFeeds_ > 0) {
            const int count = static_cast<int>(std::min<int64_t>(capacity, lineFeeds_));
            memset(out, '\n', static_cast<size_t>(count));
            lineFeeds_ -= count;
            return count;
        }
        if (gate_) {
            const int64_t allowed = gate_->WaitBeyond(rawBytes_);
            if (allowed <= rawBytes_)
                return 0;
            if (allowed == CXmlReadGate::kOpen) {
                skipped_ = &gate_->Ranges();
                gate_ = nullptr;
            } else
                capacity = static_cast<int>(std::min<int64_t>(capacity, allowed - rawBytes_));
        }
        while (!gate_ && skipped_ && next_ < skipped_->size()) {
            const XmlSkippedRange& range = (*skipped_)[next_];
            if (range.end <= rawBytes_) {
                ++next_;
                continue;
            }
            if (range.start <= rawBytes_) {
                // Passed over by a relative seek, which fits a long whatever the file's size.
                const int64_t gap = range.end - rawBytes_;
                file_->Seek(static_cast<long>(gap), 1);
                rawBytes_ = range.end;
                ++next_;
                if (range.lineFeeds > 0) {
                    lineFeeds_ = range.lineFeeds;
                    return ReadRaw(out, capacity);
                }
                continue;
            }
            capacity = static_cast<int>(std::min<int64_t>(capacity, range.start - rawBytes_));
            break;
        }
        const int got = file_->Read(out, capacity);
        if (got > 0)
            rawBytes_ += got;
        return got;
    }

    CQVFile* file_;  // not owned
    CXmlReadGate* gate_;  // not owned; null once open
    const std::vector<XmlSkippedRange>* skipped_ = nullptr;  // the gate's, once open
    size_t next_ = 0;
    int64_t lineFeeds_ = 0;  // of the range just passed over, not yet given
    bool pendingReturn_ = false;
    bool ended_ = false;
    int64_t rawBytes_ = 0;
};

} // namespace

// Three-byte chunks made a 50 MB load six times slower than libxml2 parsing
// the bytes in one call (see document/bench); 64 KB chunks cost nothing
// measurable. Handlers that stop the parse stop it at once, whatever the
// chunk size.
const int CNewXmlArch::kChunkSize = 65536;

const wchar_t* CNewXmlArch::MessageOf(int code)
{
    return code >= 1 && code <= 13 ? kMessages[code - 1] : nullptr;
}

CNewXmlArch::CNewXmlArch(const wchar_t* path, int mode, bool log)
{
    ++g_liveArchives;
    Reset();
    Open(path, mode, log);
}

CNewXmlArch::~CNewXmlArch()
{
    Close();
    if (--g_liveArchives == 0)
        CXmlParserInterface::Release();
}

void CNewXmlArch::Reset()
{
    // Closing first frees a running parse and removes an empty log.
    Close();
    depth_ = 0;
    result_ = kXmlNoError;
    mode_ = kXmlModeNone;
    errorText_.clear();
    warningText_.clear();
    lineStart_ = true;
}

bool CNewXmlArch::Open(const wchar_t* path, int mode, bool log)
{
    // The file of a running parse stays where it is.
    if (IsParsing())
        return false;
    if (file_)
        file_->Close();
    file_.reset();
    CloseLog();
    fileName_ = path ? path : L"";
    mode_ = mode;
    logFlag_ = log;
    if (mode != kXmlModeRead && mode != kXmlModeWrite)
        return false;
    file_.reset(new (std::nothrow) CQVFile());
    if (!file_) {
        result_ = kXmlCannotOpen;
        return false;
    }
    // Read in binary: Parse applies the text mode's line ends and end mark itself.
    if (!file_->Open(fileName_.c_str(), mode == kXmlModeRead ? kQVFileRead | kQVFileBinary : kQVFileWrite)) {
        // A writer learns that its file did not open from the code as well.
        result_ = kXmlCannotOpen;
        return false;
    }
    if (logFlag_)
        OpenLog(nullptr);
    return true;
}

bool CNewXmlArch::IsOpen() const
{
    return file_ && file_->IsOpen();
}

void CNewXmlArch::Terminate()
{
    result_ = kXmlTerminated;
    AddWarningCode(kXmlTerminated);
    // Handlers must not run on after a stop, however large the chunk.
    StopParser();
}

void CNewXmlArch::Close()
{
    // The library's global clean-up waits for the end of the process.
    if (sax_)
        CXmlParserInterface::Get()->FreeParser();
    sax_.reset();
    if (table_ && table_->GetArchive() == this)
        table_->SetArchive(nullptr);
    table_ = nullptr;
    if (file_)
        file_->Close();
    file_.reset();
    depth_ = 0;
    CloseLog();
}

bool CNewXmlArch::OpenLog(const wchar_t* name)
{
    CloseLog();
    logName_ = LogNameFor(name && *name ? std::wstring(name) : IsOpen() ? fileName_ : std::wstring());
    auto log = std::make_unique<CQVFile>();
    if (!log->Open(logName_.c_str(), kQVFileWrite))
        return false;
    log_ = std::move(log);
    logWritten_ = false;
    return true;
}

void CNewXmlArch::CloseLog()
{
    if (!log_)
        return;
    log_->Close();
    log_.reset();
    if (!logWritten_)
        DeleteFileW(logName_.c_str());
}

void CNewXmlArch::SetTagTable(CTagTable* table)
{
    if (!IsReading())
        return;
    table_ = table;
    if (table_)
        table_->SetArchive(this);
}

bool CNewXmlArch::IsParsing() const
{
    return sax_ && CXmlParserInterface::HasActiveParse();
}

bool CNewXmlArch::AskTagTable()
{
    return table_ ? table_->Ask() : false;
}

int CNewXmlArch::Parse(CQVProgressInterface* progress)
{
    return Parse(progress, nullptr, nullptr);
}

int CNewXmlArch::Parse(CQVProgressInterface* progress, CXmlReadGate* gate, const Companion& companion)
{
    result_ = kXmlNoError;
    // One parse at a time in the process: the parser state is global.
    if (!IsReading() || sax_ || CXmlParserInterface::HasActiveParse()) {
        SetError(kXmlCannotProcess);
        return result_;
    }
    if (!IsOpen() && !Open(fileName_.c_str(), mode_, logFlag_)) {
        SetError(kXmlCannotOpen);
        return result_;
    }
    if (!table_ || !table_->GetOwner() || table_->GetArchive() != this) {
        SetError(kXmlInitError);
        return result_;
    }
    sax_.reset(new (std::nothrow) CNewSaxInterface(this));
    if (!sax_) {
        SetError(kXmlNoMemory);
        return result_;
    }
    sax_->SetTagTable(table_);

    long length = file_->GetLength();
    // Without a gate of the caller's the ranges are known: the file is open.
    CXmlReadGate open(CXmlReadGate::kOpen);
    if (!gate) {
        open.Open(skipped_);
        gate = &open;
    }
    TextModeReader reader(file_.get(), gate);
    char first[kFirstChunkSize];
    int count = reader.Read(first, kFirstChunkSize);
    CXmlParserInterface* parser = CXmlParserInterface::Get();
    CXmlEventTape tape;
    CXmlEventRecorder recorder(&tape);
    sax_->Init(&recorder);
    const std::string systemId = WideToAnsi(fileName_.c_str());
    ProgressStage stage{progress, companion};
    if (count <= 0) {
        // An empty file holds no document.
        SetError(kXmlParseError);
    } else if (!parser->CreatePushParser(sax_->GetHandler(), nullptr, first, count, systemId.c_str())) {
        SetError(kXmlCannotCreate);
    } else {
        sax_->SetSystemId(AnsiToWide(systemId.c_str()));
        // The parser runs on a thread of its own and records what it says;
        // this thread reads the record in order and runs the handlers, so
        // the document is built while the file is parsed. Everything the
        // handlers see (positions, messages, the results of the chunks)
        // is as the parser gave it; a stop here ends the reading at once
        // and the parser after its chunk.
        stopped_ = false;
        std::thread parsing([&] {
            try {
                std::vector<char> chunk(kChunkSize);
                int read;
                while ((read = reader.Read(chunk.data(), kChunkSize)) > 0 && !tape.IsCancelled())
                    tape.ChunkEnd(recorder.Position(), parser->ParseChunk(chunk.data(), read, false),
                                  reader.GetRawBytes(), false);
                // The end of the data can still reveal an error (an unclosed
                // element, a truncated file).
                if (!tape.IsCancelled())
                    tape.ChunkEnd(recorder.Position(), parser->ParseChunk(nullptr, 0, true), reader.GetRawBytes(),
                                  true);
            } catch (const std::bad_alloc&) {
                // The record ends without its last chunk: the reader says so.
            }
            tape.Close();
        });
        auto stopParsing = [&] {
            tape.Cancel();
            gate->Cancel();
            parsing.join();
        };
        bool ended = false;
        try {
            ended = ReadEvents(tape, stage, length);
        } catch (...) {
            stopParsing();
            throw;
        }
        stopParsing();
        if (!ended && !stopped_)
            SetError(kXmlNoMemory);
    }
    stage.Begin();
    if (progress)
        progress->EndStage();
    Close();
    return result_;
}

void CNewXmlArch::ProgressStage::Begin()
{
    if (begun)
        return;
    // The work beside the parse reports first; it ends before the stage begins.
    if (companion)
        companion(true);
    if (progress)
        progress->BeginStage(kProgressSteps);
    begun = true;
}

bool CNewXmlArch::ProgressStage::Ready()
{
    if (!begun && (!companion || companion(false)))
        Begin();
    return begun;
}

bool CNewXmlArch::ReadEvents(CXmlEventTape& tape, ProgressStage& stage, long length)
{
    if (!stage.companion)
        stage.Begin();
    int stepsDone = 0;
    XmlEvent event;
    while (!stopped_) {
        // While waiting for the parser, the work beside it reports on this thread.
        const CXmlEventTape::Wait got = tape.Next(event, stage.companion ? 50 : INFINITE);
        if (got == CXmlEventTape::Wait::kTimedOut) {
            stage.Ready();
            continue;
        }
        if (got == CXmlEventTape::Wait::kEnd)
            break;
        sax_->SetPosition(event.position);
        switch (event.kind) {
        case XmlEventKind::kStartElement:
            sax_->StartElementNs(event.localName, event.prefix, event.namespaceCount, event.namespaces,
                                 event.attributeCount, event.attributes);
            break;
        case XmlEventKind::kEndElement:
            sax_->EndElementNs(event.localName, event.prefix);
            break;
        case XmlEventKind::kCharacters:
            sax_->Characters(event.text, event.length);
            break;
        case XmlEventKind::kWarning:
        case XmlEventKind::kError: {
            const std::wstring message = Utf8ToWide(event.bytes, event.count);
            if (event.kind == XmlEventKind::kWarning)
                sax_->Warning(message, event.namespaceReport);
            else
                sax_->Error(message, event.namespaceReport, event.code);
            break;
        }
        case XmlEventKind::kEndDocument:
            sax_->EndDocument();
            break;
        case XmlEventKind::kChunkEnd:
            if (event.final) {
                // An error the end of the data revealed must not pass as success.
                if (event.code != 0 && result_ == kXmlNoError)
                    SetError(kXmlParseError);
                return true;
            }
            // A code a handler set (terminated, a missing attribute ...) stays.
            if (event.code != 0 && (result_ == kXmlNoError || result_ == kXmlUnknownError))
                SetError(kXmlParseError);
            if (result_ != kXmlNoError) {
                StopParser();
                break;
            }
            if (stage.Ready() && stage.progress && length > 0) {
                // The steps a chunk covers go to the bar at once: a small
                // file's one chunk redrew the bar a hundred times.
                const int target = std::min(kProgressSteps, static_cast<int>(event.rawBytes * kProgressSteps / length));
                if (target > stepsDone) {
                    stage.progress->Step(target - stepsDone);
                    stepsDone = target;
                }
            }
            break;
        }
    }
    return false;
}

void CNewXmlArch::StopParser()
{
    // The parser's thread learns it from the record, which is read no further.
    if (sax_)
        stopped_ = true;
}

void CNewXmlArch::ReportLine(bool error, const wchar_t* text)
{
    int line = GetLineNumber();
    std::wstring body;
    if (line > 0)
        body = std::wstring(error ? L"Error [Line " : L"Warning [line ") + std::to_wstring(line) + L"]: " + text;
    else
        body = std::wstring(error ? L"Error: " : L"Warning: ") + text;
    (error ? errorText_ : warningText_) += body + L"\r\n";
    if (log_) {
        log_->WriteWideString((body + L"\n").c_str());
        logWritten_ = true;
    }
}

void CNewXmlArch::AddErrorLine(const wchar_t* text)
{
    if (!text)
        return;
    ReportLine(true, text);
    // Any error ends a running parse after the current chunk.
    result_ = kXmlUnknownError;
}

void CNewXmlArch::SetError(int code)
{
    if (code == kXmlNoError) {
        result_ = kXmlNoError;
        return;
    }
    if (code < 1 || code > 13)
        code = kXmlUnknownError;
    AddErrorLine(MessageOf(code));
    result_ = code;
    StopParser();
}

void CNewXmlArch::AddWarningLine(const wchar_t* text)
{
    if (text)
        ReportLine(false, text);
}

void CNewXmlArch::AddWarningCode(int code)
{
    if (const wchar_t* message = MessageOf(code))
        AddWarningLine(message);
}

std::wstring CNewXmlArch::GetPublicId() const
{
    return IsReading() && sax_ ? sax_->GetPublicId() : std::wstring();
}

std::wstring CNewXmlArch::GetSystemId() const
{
    return IsReading() && sax_ ? sax_->GetSystemId() : std::wstring();
}

int CNewXmlArch::GetLineNumber() const
{
    return IsReading() && sax_ ? sax_->GetLineNumber() : -1;
}

int CNewXmlArch::GetColumnNumber() const
{
    return IsReading() && sax_ ? sax_->GetColumnNumber() : -1;
}

int CNewXmlArch::GetDepth() const
{
    if (IsReading())
        return sax_ ? sax_->GetDepth() : 0;
    return depth_;
}

CNewParamCell* CNewXmlArch::GetTagParams(const wchar_t* name)
{
    if (!IsParsing() || !table_)
        return nullptr;
    // A handler asking for its own element by the name it was given.
    if (CTagItem* item = sax_->GetDispatchedItem(name))
        return item->GetCurrentCell();
    return table_->GetTagParams(name);
}

bool CNewXmlArch::SkipElement(const wchar_t* name)
{
    if (!IsParsing() || !table_)
        return false;
    if (CTagItem* item = table_->FindTag(name))
        item->DropCell();
    return sax_->StartSkipping(name);
}
