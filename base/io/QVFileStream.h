#pragma once
// Typed value encoders over a BufStream: CQVFileStream writes binary
// little-endian values, CQVTextFileStream writes numbers as decimal text.
// CQVFile owns one of them and delegates every typed operation to it.

#include "base/io/BufStream.h"

#include <cstdint>
#include <string>

class CQVFileStream {
public:
    CQVFileStream() = default;
    virtual ~CQVFileStream();
    CQVFileStream(const CQVFileStream&) = delete;
    CQVFileStream& operator=(const CQVFileStream&) = delete;

    virtual bool Open(const wchar_t* path, const char* mode);
    virtual bool OpenMemory(void* block, int size);
    virtual bool Close();
    virtual long GetLength();
    virtual int Read(void* buffer, int n);
    // The next byte, or -1 at the end, on an error or at the limit.
    virtual int GetChar();
    // Each answers true only when the whole value arrived; the target is
    // left alone otherwise.
    virtual bool ReadInt(int32_t& value);
    virtual bool ReadChar(char& value);
    virtual bool ReadDouble(double& value);
    // Strings are not read back from files.
    virtual int ReadString(std::string& value);
    virtual int ReadWideString(std::wstring& value);
    virtual bool WriteInt(int32_t value);
    virtual bool WriteChar(char value);
    virtual bool WriteDouble(double value);
    // length 0: up to the terminator; null or empty writes nothing.
    virtual bool WriteString(const char* text, int length);
    virtual bool WriteWideString(const wchar_t* text, int length);
    // Steps back over the byte just taken so that it is read again.
    virtual void UngetChar(int c);

    // The buffered stream; null while closed. Not owned by the caller.
    BufStream* Stream() const { return stream_; }
    bool IsOpen() const { return stream_ != nullptr; }
    virtual bool AtEnd() const;
    virtual long Seek(long position, int origin);
    int WriteBytes(const void* buffer, int n);
    bool Flush();

    void SetTypeCreator(uint32_t type, uint32_t creator) { type_ = type; creator_ = creator; }
    uint32_t Type() const { return type_; }
    uint32_t Creator() const { return creator_; }
    const std::wstring& FileName() const { return fileName_; }

protected:
    BufStream* stream_ = nullptr;  // owned

private:
    uint32_t type_ = 0;
    uint32_t creator_ = 0;
    std::wstring fileName_;
};

class CQVTextFileStream : public CQVFileStream {
public:
    int Read(void* buffer, int n) override;
    // The pushed-back character first; 0 instead of -1 at the end.
    int GetChar() override;
    bool ReadInt(int32_t& value) override;
    bool ReadDouble(double& value) override;
    bool WriteInt(int32_t value) override;
    bool WriteDouble(double value) override;
    void UngetChar(int c) override;
    bool AtEnd() const override;
    long Seek(long position, int origin) override;
    bool Close() override;

    // The pushed-back character first, then bytes up to n in all.
    virtual int ReadBlock(void* buffer, int n);

private:
    // The next character, or -1 at the end.
    int NextChar();
    bool ReadNumberToken(std::string& token, int maxLength, bool allowFraction);

    // Characters given back to the stream, the next one last. A failed number parse
    // gives back all it took: the text translation of line ends makes stream
    // positions unfit to return to.
    std::string pushedBack_;
};

// "%f" with the trailing zero digits and a bare decimal point removed.
std::string FormatTextDouble(double value);
