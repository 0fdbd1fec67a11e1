#pragma once
// Typed file objects: CQVFile over a path (flags 1 read, 2 write, 4 binary;
// without 4 numbers are written as decimal text and line ends go through the
// C runtime's translation), CQVMemFile over a block of memory.

#include "base/io/QVFileStream.h"

#include <cstdint>
#include <memory>
#include <string>

enum QVFileFlags : int {
    kQVFileRead = 1,
    kQVFileWrite = 2,
    kQVFileBinary = 4,
};

class CQVFile {
public:
    CQVFile() = default;
    CQVFile(const wchar_t* path, int flags);
    virtual ~CQVFile();
    CQVFile(const CQVFile&) = delete;
    CQVFile& operator=(const CQVFile&) = delete;

    virtual bool Open(const wchar_t* path, int flags);
    virtual void Close();
    // origin 1 from the current position, 2 from the end, anything else from the start.
    virtual long Seek(long position, int origin);
    virtual int Read(void* buffer, int n);
    virtual int WriteBytes(const void* buffer, int n);
    virtual bool Flush();
    // Reads one line without its line end into buffer (size counts the
    // terminator); a CR-LF or LF-CR pair ends one line. Answers the number
    // of characters stored plus one.
    virtual int ReadLine(char* buffer, int size);
    virtual bool AtEnd();
    virtual bool IsOpen();
    virtual long GetLength();
    virtual void SetTypeCreator(uint32_t type, uint32_t creator);

    virtual CQVFile& WriteText(const std::wstring& text);
    virtual CQVFile& WriteWideString(const wchar_t* text);
    virtual CQVFile& WriteDouble(double value);
    virtual CQVFile& WriteFloat(float value);
    virtual CQVFile& WriteString(const char* text);
    virtual CQVFile& WriteChar(char value);
    virtual CQVFile& WriteInt(int32_t value);
    // Strings are not read back: ReadText empties its string, the other two read nothing.
    virtual CQVFile& ReadText(std::wstring& text);
    virtual CQVFile& ReadWideString(std::wstring& text);
    virtual CQVFile& ReadDouble(double& value);
    virtual CQVFile& ReadString(std::string& text);
    virtual CQVFile& ReadInt(int32_t& value);
    virtual CQVFile& ReadChar(char& value);

    // The stream object, null while closed.
    CQVFileStream* FileStream() const { return stream_.get(); }

protected:
    std::unique_ptr<CQVFileStream> stream_;  // owned; null while closed
};

// The file interface over a block of memory. (nullptr, 0) makes a growable
// block for writing; (block, size) reads the caller's block, which it never frees.
class CQVMemFile : public CQVFile {
public:
    CQVMemFile(void* block = nullptr, int size = 0);
    ~CQVMemFile() override;

    bool Open(const wchar_t* path, int flags) override;
    void Close() override;
    // Hands the block to the caller, who frees it with free(); null when not open.
    virtual void* DetachBuffer();
    // The block and its data length; true only when both are non-zero. Ownership is unchanged.
    bool GetBuffer(void*& block, long& length);
};
