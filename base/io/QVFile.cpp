/*
 * Puts one interface over binary, text and in-memory files by passing calls on to the stream
 * object in stream_. Open picks the stream type from the flags, and that type decides whether
 * numbers travel as raw bytes or as decimal text. While stream_ is null, reads, writes and seeks
 * do nothing, and AtEnd answers true. The typed reads and writes return the object for chaining,
 * so they report no failure.
 */
#include "base/io/QVFile.h"

#include <cstring>

CQVFile::CQVFile(const wchar_t* path, int flags)
{
    Open(path, flags);
}

CQVFile::~CQVFile()
{
    if (stream_)
        stream_->Flush();
    stream_.reset();
}

bool CQVFile::Open(const wchar_t* path, int flags)
{
    // The old file is closed even if the new one then fails to open. The new stream stays local
    // until its open succeeds, so a failure leaves stream_ null.
    Close();
    std::unique_ptr<CQVFileStream> stream;
    std::string mode;
    if (flags & kQVFileBinary) {
        stream = std::make_unique<CQVFileStream>();
        mode = "b";
        if (flags & kQVFileRead)
            mode += 'r';
        if (flags & kQVFileWrite)
            mode += 'w';
    } else {
        stream = std::make_unique<CQVTextFileStream>();
        if (flags & kQVFileRead)
            mode += 'r';
        if (flags & kQVFileWrite)
            mode += 'w';
        if (mode.empty())
            mode = "b+";
    }
    if (!stream->Open(path, mode.c_str()))
        return false;
    stream_ = std::move(stream);
    return true;
}

void CQVFile::Close()
{
    stream_.reset();
}

long CQVFile::Seek(long position, int origin)
{
    return stream_ ? stream_->Seek(position, origin) : 0;
}

int CQVFile::Read(void* buffer, int n)
{
    return stream_ ? stream_->Read(buffer, n) : 0;
}

int CQVFile::WriteBytes(const void* buffer, int n)
{
    return stream_ ? stream_->WriteBytes(buffer, n) : 0;
}

bool CQVFile::Flush()
{
    return stream_ && stream_->Flush();
}

// A line of more than size - 1 characters is continued by the next call. At the end of the file
// the answer is 1 with an empty buffer, the same as for an empty line, so a reading loop needs
// AtEnd.
int CQVFile::ReadLine(char* buffer, int size)
{
    if (!buffer || size <= 0 || !stream_)
        return 0;
    // The text stream answers 0 at the end, the binary one -1.
    auto next = [this]() {
        int c = stream_->GetChar();
        // A zero byte within the text also arrives as 0 and must not end the line, hence the
        // second test.
        return (c == 0 && stream_->AtEnd()) ? -1 : c;
    };
    int stored = 0;
    int lineEnd = 0;
    while (stored < size - 1) {
        int c = next();
        if (c < 0)
            break;
        if (c == '\r' || c == '\n') {
            lineEnd = c;
            break;
        }
        buffer[stored++] = static_cast<char>(c);
    }
    buffer[stored] = '\0';
    if (lineEnd) {
        // In "ab\r\ncd" the "\n" is swallowed and the answer is 3; in "ab\n\ncd" the second "\n"
        // is given back and makes an empty line.
        int c = next();
        bool pairs = (lineEnd == '\r' && c == '\n') || (lineEnd == '\n' && c == '\r');
        if (c >= 0 && !pairs)
            stream_->UngetChar(c);
    }
    return stored + 1;
}

bool CQVFile::AtEnd()
{
    return !stream_ || stream_->AtEnd();
}

bool CQVFile::IsOpen()
{
    return stream_ && stream_->IsOpen();
}

long CQVFile::GetLength()
{
    return stream_ ? stream_->GetLength() : 0;
}

void CQVFile::SetTypeCreator(uint32_t type, uint32_t creator)
{
    if (stream_)
        stream_->SetTypeCreator(type, creator);
}

CQVFile& CQVFile::WriteText(const std::wstring& text)
{
    if (stream_ && !text.empty())
        stream_->WriteWideString(text.c_str(), static_cast<int>(text.size()));
    return *this;
}

CQVFile& CQVFile::WriteWideString(const wchar_t* text)
{
    if (stream_)
        stream_->WriteWideString(text, 0);
    return *this;
}

CQVFile& CQVFile::WriteDouble(double value)
{
    if (stream_)
        stream_->WriteDouble(value);
    return *this;
}

CQVFile& CQVFile::WriteFloat(float value)
{
    // Widened to double, so a binary file receives eight bytes and the value has to be read back
    // with ReadDouble.
    return WriteDouble(value);
}

CQVFile& CQVFile::WriteString(const char* text)
{
    if (stream_)
        stream_->WriteString(text, 0);
    return *this;
}

CQVFile& CQVFile::WriteChar(char value)
{
    if (stream_)
        stream_->WriteChar(value);
    return *this;
}

CQVFile& CQVFile::WriteInt(int32_t value)
{
    if (stream_)
        stream_->WriteInt(value);
    return *this;
}

CQVFile& CQVFile::ReadText(std::wstring& text)
{
    text.clear();
    return *this;
}

CQVFile& CQVFile::ReadWideString(std::wstring& text)
{
    if (stream_)
        stream_->ReadWideString(text);
    return *this;
}

CQVFile& CQVFile::ReadDouble(double& value)
{
    if (stream_)
        stream_->ReadDouble(value);
    return *this;
}

CQVFile& CQVFile::ReadString(std::string& text)
{
    if (stream_)
        stream_->ReadString(text);
    return *this;
}

CQVFile& CQVFile::ReadInt(int32_t& value)
{
    // A failed read leaves value as it was, so give it a default beforehand.
    if (stream_)
        stream_->ReadInt(value);
    return *this;
}

CQVFile& CQVFile::ReadChar(char& value)
{
    if (stream_)
        stream_->ReadChar(value);
    return *this;
}

// ---- CQVMemFile -----------------------------------------------------------

CQVMemFile::CQVMemFile(void* block, int size)
{
    // This is the binary stream, so numbers enter the block as raw bytes. If the memory cannot be
    // opened, stream_ stays null.
    auto stream = std::make_unique<CQVFileStream>();
    if (stream->OpenMemory(block, size))
        stream_ = std::move(stream);
}

CQVMemFile::~CQVMemFile() = default;

bool CQVMemFile::Open(const wchar_t*, int)
{
    return true;
}

// The stream is kept, so DetachBuffer and GetBuffer still work afterwards; it goes when the object
// is destroyed.
void CQVMemFile::Close()
{
}

void* CQVMemFile::DetachBuffer()
{
    return stream_ && stream_->Stream() ? BufStreamDetachMemory(stream_->Stream()) : nullptr;
}

bool CQVMemFile::GetBuffer(void*& block, long& length)
{
    length = GetLength();
    block = stream_ && stream_->Stream() ? BufStreamGetHandle(stream_->Stream()) : nullptr;
    return block && length > 0;
}
