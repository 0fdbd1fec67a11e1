#pragma once
// The system's XML archive: one object opens one XML file for reading or
// for writing. Reading feeds the file to the push parser, dispatches the
// SAX events through a tag table and collects errors and warnings as text
// (and, with the log flag, in a ".xlog" file beside the file). Writing
// offers typed element and attribute writers with tab indentation.
// Failures are reported through the result code and the texts; nothing
// is thrown.

#include "document/xml/XmlSkippedRange.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CNewParamCell;
class CNewSaxInterface;
class CQVFile;
class CQVProgressInterface;
class CTagTable;
class CXmlEventTape;
class CXmlReadGate;

enum XmlArchResult : int {
    kXmlNoError = 0,
    kXmlTerminated = 1,
    kXmlCannotCreate = 2,
    kXmlNoMemory = 3,
    kXmlNoLibrary = 4,
    kXmlInitError = 5,
    kXmlCannotOpen = 6,
    kXmlCannotProcess = 7,
    kXmlParseError = 8,
    kXmlTypeMismatch = 9,
    kXmlDuplicate = 10,
    kXmlMisplaced = 11,
    kXmlMissingAttribute = 12,
    kXmlUnknownError = 13,
};

enum XmlArchMode : int {
    kXmlModeNone = -1,
    kXmlModeWrite = 0,
    kXmlModeRead = 1,
};

class CNewXmlArch {
public:
    // The message of a result code 1 to 13, else null.
    static const wchar_t* MessageOf(int code);
    // How many bytes go to the parser in each call after the first 8.
    static constexpr int kFirstChunkSize = 8;
    static const int kChunkSize;

    CNewXmlArch(const wchar_t* path, int mode, bool log);

    // At the start of a line, count tabs (at most 256); elsewhere nothing.
    virtual std::string GetIndentFor(int count);
    virtual std::string GetIndent();
    virtual void Reset();
    virtual ~CNewXmlArch();
    virtual bool Open(const wchar_t* path, int mode, bool log);
    virtual void Terminate();
    virtual void Close();
    // An empty name takes the file's path with ".xlog" for its extension.
    virtual bool OpenLog(const wchar_t* name);
    // Deletes the log file when nothing was written to it.
    virtual void CloseLog();
    // Reading only; table is not owned and is bound to this archive.
    virtual void SetTagTable(CTagTable* table);
    virtual int Parse(CQVProgressInterface* progress);
    // Work that runs beside a parse and reports on this thread: called
    // while the parse reads, with false (answers whether the work is done)
    // and, when the parse ends before, with true (waits for it). The
    // parse's own progress begins once it is done.
    using Companion = std::function<bool(bool finish)>;
    // Parse while a first pass over the file runs beside it: the parser
    // reads what gate allows, then passes over the ranges it opens with.
    int Parse(CQVProgressInterface* progress, CXmlReadGate* gate, const Companion& companion);
    // Raw byte ranges of the file, in file order, that Parse passes over:
    // text that a first pass has already taken (the pictures' base64).
    void SetSkippedRanges(std::vector<XmlSkippedRange> ranges) { skipped_ = std::move(ranges); }
    virtual void StopParser();
    virtual bool IsOpen() const;
    virtual bool IsReading() const { return mode_ == kXmlModeRead; }
    virtual bool IsWriting() const { return mode_ == kXmlModeWrite; }
    virtual bool IsParsing() const;
    virtual bool AskTagTable();
    virtual std::wstring GetFileName() const { return fileName_; }
    virtual int GetResultCode() const { return result_; }
    virtual const std::wstring& GetErrorText() const { return errorText_; }
    virtual const std::wstring& GetWarningText() const { return warningText_; }
    virtual void AddErrorLine(const wchar_t* text);
    virtual void SetError(int code);
    virtual void AddWarningLine(const wchar_t* text);
    virtual void AddWarningCode(int code);
    virtual std::wstring GetPublicId() const;
    virtual std::wstring GetSystemId() const;
    virtual int GetLineNumber() const;
    virtual int GetColumnNumber() const;
    virtual int GetDepth() const;
    // While parsing: the attributes and text of the named element.
    virtual CNewParamCell* GetTagParams(const wchar_t* name);
    // While parsing: drops the element's cell and skips it with its content.
    virtual bool SkipElement(const wchar_t* name);

    // Writing. Names are written as UTF-8; text values are escaped.
    virtual void StartElement(const wchar_t* name);
    virtual void WriteAttribute(const wchar_t* name, const std::wstring& value);
    virtual void WriteAttribute(const wchar_t* name, const wchar_t* value);
    virtual void WriteAttribute(const wchar_t* name, const char* value);
    virtual void WriteAttribute(const wchar_t* name, double value);
    virtual void WriteAttribute(const wchar_t* name, float value);
    virtual void WriteAttribute(const wchar_t* name, int value);
    virtual void WriteAttribute(const wchar_t* name, short value);
    virtual void WriteAttribute(const wchar_t* name, long value);
    virtual void WriteAttribute(const wchar_t* name, char value);
    virtual void WriteAttribute(const wchar_t* name, bool value);
    virtual void WriteAttribute(const wchar_t* name, const void* data, int count);
    virtual void CloseStartTag();
    virtual void WriteValue(const std::wstring& value);
    virtual void WriteValue(const wchar_t* value);
    virtual void WriteValue(const char* value);
    virtual void WriteValue(double value);
    virtual void WriteValue(float value);
    virtual void WriteValue(int value);
    virtual void WriteValue(short value);
    virtual void WriteValue(long value);
    virtual void WriteValue(char value);
    virtual void WriteValue(bool value);
    virtual void WriteValue(const void* data, int count);
    virtual void EndEmptyElement();
    virtual void EndElement(const wchar_t* name);
    virtual void WriteElement(const wchar_t* name, const std::wstring& value);
    virtual void WriteElement(const wchar_t* name, const wchar_t* value);
    virtual void WriteElement(const wchar_t* name, const char* value);
    virtual void WriteElement(const wchar_t* name, double value);
    virtual void WriteElement(const wchar_t* name, float value);
    virtual void WriteElement(const wchar_t* name, int value);
    virtual void WriteElement(const wchar_t* name, short value);
    virtual void WriteElement(const wchar_t* name, long value);
    virtual void WriteElement(const wchar_t* name, char value);
    virtual void WriteElement(const wchar_t* name, bool value);
    virtual void WriteElement(const wchar_t* name, const void* data, int count);
    virtual void NewLine();

    CNewXmlArch(const CNewXmlArch&) = delete;
    CNewXmlArch& operator=(const CNewXmlArch&) = delete;

private:
    // The parse's stage of the progress, begun once the work beside it is done.
    struct ProgressStage {
        CQVProgressInterface* progress;
        const Companion& companion;
        bool begun = false;

        void Begin();
        // Begins when it can; whether it has.
        bool Ready();
    };
    // Runs the recorded events through the interface until the record
    // ends or the parse stops; whether the record's last chunk was read.
    bool ReadEvents(CXmlEventTape& tape, ProgressStage& stage, long length);
    void ReportLine(bool error, const wchar_t* text);
    void WriteRaw(const std::string& bytes);
    void WriteEscaped(const std::wstring& text);
    void WriteBlob(const void* data, int count);
    void BeginAttribute(const wchar_t* name);
    template <class T> void WriteElementOf(const wchar_t* name, T value);

    bool lineStart_ = true;
    int result_ = kXmlNoError;
    std::wstring errorText_;
    std::wstring warningText_;
    int mode_ = kXmlModeNone;
    std::unique_ptr<CNewSaxInterface> sax_;  // present only while a parse runs
    bool stopped_ = false;                   // the running parse was stopped
    CTagTable* table_ = nullptr;             // not owned
    std::wstring fileName_;
    std::unique_ptr<CQVFile> file_;
    std::vector<XmlSkippedRange> skipped_;
    std::unique_ptr<CQVFile> log_;
    std::wstring logName_;
    bool logWritten_ = false;
    bool logFlag_ = false;
    int depth_ = 0;
};
