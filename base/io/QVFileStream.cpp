/*
 * Reads and writes typed values on a buffered stream, in two forms. CQVFileStream moves numbers as
 * raw bytes in the machine's own order, while CQVTextFileStream turns them into decimal text and
 * parses them back. The text form keeps characters given back in pushedBack_, a stack whose last
 * character is read first. ReadBlock empties that stack before it touches the stream, and AtEnd,
 * Seek and Close take it into account, so new text-reading code has to go through ReadBlock as
 * well.
 */
#include "base/io/QVFileStream.h"
#include "base/text/TextEncoding.h"

#include <windows.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool WriteAll(BufStream* stream, const void* data, int n)
{
    return stream && BufStreamWrite(stream, data, n) == n;
}

} // namespace

std::string FormatTextDouble(double value)
{
    char text[512];
    int n = snprintf(text, sizeof text, "%f", value);
    if (n < 0)
        return {};
    if (n >= static_cast<int>(sizeof text))
        n = static_cast<int>(sizeof text) - 1;
    std::string result(text, static_cast<size_t>(n));
    // Zeros may be trimmed only behind a point: "2.500000" becomes "2.5", and "100.000000" becomes
    // "100" because the point stops the loop. Text without one, such as "inf", is returned as it
    // is.
    if (result.find('.') == std::string::npos)
        return result;
    while (!result.empty() && result.back() == '0')
        result.pop_back();
    if (!result.empty() && result.back() == '.')
        result.pop_back();
    return result;
}

// ---- CQVFileStream --------------------------------------------------------

CQVFileStream::~CQVFileStream()
{
    CQVFileStream::Close();
}

bool CQVFileStream::Open(const wchar_t* path, const char* mode)
{
    Close();
    if (!path)
        return false;
    // The wide path opens names outside the ANSI code page too.
    stream_ = BufStreamOpenFileW(path, mode);
    fileName_ = path;
    return stream_ != nullptr;
}

bool CQVFileStream::OpenMemory(void* block, int size)
{
    Close();
    stream_ = BufStreamOpenMemory(block, size);
    fileName_.clear();
    return stream_ != nullptr;
}

bool CQVFileStream::Close()
{
    if (!stream_)
        return true;
    // stream_ is cleared first, so whatever the close answers, the object no longer refers to the
    // closed stream and a second Close answers true.
    BufStream* stream = stream_;
    stream_ = nullptr;
    return BufStreamClose(stream) == 0;
}

long CQVFileStream::GetLength()
{
    return stream_ ? BufStreamGetLength(stream_) : 0;
}

int CQVFileStream::Read(void* buffer, int n)
{
    if (!stream_ || !buffer || n <= 0)
        return 0;
    return BufStreamRead(stream_, buffer, n);
}

int CQVFileStream::GetChar()
{
    // Unsigned, so byte 0xFF comes back as 255 and not as the -1 that marks the end.
    unsigned char c;
    return Read(&c, 1) == 1 ? c : -1;
}

bool CQVFileStream::ReadInt(int32_t& value)
{
    // Reading into a local keeps value unchanged after a short read; the bytes taken are not given
    // back.
    int32_t read;
    if (Read(&read, sizeof read) != sizeof read)
        return false;
    value = read;
    return true;
}

bool CQVFileStream::ReadChar(char& value)
{
    char read;
    if (Read(&read, 1) != 1)
        return false;
    value = read;
    return true;
}

bool CQVFileStream::ReadDouble(double& value)
{
    double read;
    if (Read(&read, sizeof read) != sizeof read)
        return false;
    value = read;
    return true;
}

int CQVFileStream::ReadString(std::string&)
{
    return 0;
}

int CQVFileStream::ReadWideString(std::wstring&)
{
    return 0;
}

bool CQVFileStream::WriteInt(int32_t value)
{
    return WriteAll(stream_, &value, sizeof value);
}

bool CQVFileStream::WriteChar(char value)
{
    return WriteAll(stream_, &value, 1);
}

bool CQVFileStream::WriteDouble(double value)
{
    return WriteAll(stream_, &value, sizeof value);
}

bool CQVFileStream::WriteString(const char* text, int length)
{
    if (!stream_ || !text)
        return false;
    // A length of 0 or less means up to the terminator; empty text then succeeds without a write.
    if (length <= 0)
        length = static_cast<int>(strlen(text));
    return length == 0 || WriteAll(stream_, text, length);
}

bool CQVFileStream::WriteWideString(const wchar_t* text, int length)
{
    if (!stream_ || !text)
        return false;
    std::string utf8 = WideToUtf8(text, length > 0 ? length : -1);
    return utf8.empty() || WriteAll(stream_, utf8.data(), static_cast<int>(utf8.size()));
}

// Only the position moves and c itself is not stored, so it must be the byte read last.
void CQVFileStream::UngetChar(int c)
{
    // No room to hold the byte, so step the stream back over it instead of losing it.
    if (stream_ && c >= 0)
        BufStreamSeek(stream_, -1, 1);
}

bool CQVFileStream::AtEnd() const
{
    // An error or a reached limit counts as the end too, so loops on AtEnd also stop on a failed
    // stream.
    return !stream_ || (stream_->status & (kStatusEnd | kStatusError | kStatusLimit)) != 0;
}

long CQVFileStream::Seek(long position, int origin)
{
    if (!stream_)
        return 0;
    if (origin != 1 && origin != 2)
        origin = 0;
    return BufStreamSeek(stream_, position, origin);
}

int CQVFileStream::WriteBytes(const void* buffer, int n)
{
    if (!stream_ || !buffer || n <= 0)
        return 0;
    return BufStreamWrite(stream_, buffer, n);
}

bool CQVFileStream::Flush()
{
    return stream_ && BufStreamFlush(stream_) == 0;
}

// ---- CQVTextFileStream ----------------------------------------------------

int CQVTextFileStream::Read(void* buffer, int n)
{
    return ReadBlock(buffer, n);
}

int CQVTextFileStream::ReadBlock(void* buffer, int n)
{
    if (!stream_ || !buffer || n <= 0)
        return 0;
    auto* out = static_cast<char*>(buffer);
    int done = 0;
    while (done < n && !pushedBack_.empty()) {
        out[done++] = pushedBack_.back();
        pushedBack_.pop_back();
    }
    if (done < n)
        done += BufStreamRead(stream_, out + done, n - done);
    return done;
}

int CQVTextFileStream::NextChar()
{
    unsigned char c;
    return ReadBlock(&c, 1) == 1 ? c : -1;
}

int CQVTextFileStream::GetChar()
{
    int c = NextChar();
    // 0 stands for the end here, unlike the binary stream's -1; AtEnd tells it from a zero byte.
    return c < 0 ? 0 : c;
}

void CQVTextFileStream::UngetChar(int c)
{
    if (c >= 0)
        pushedBack_.push_back(static_cast<char>(c));
}

bool CQVTextFileStream::AtEnd() const
{
    return pushedBack_.empty() && CQVFileStream::AtEnd();
}

long CQVTextFileStream::Seek(long position, int origin)
{
    // A seek from the current position counts from the characters given back.
    if (origin == 1)
        position -= static_cast<long>(pushedBack_.size());
    // Emptied only after its size was used: with three characters given back, Seek(0, 1) moves the
    // stream by -3.
    pushedBack_.clear();
    return CQVFileStream::Seek(position, origin);
}

bool CQVTextFileStream::Close()
{
    pushedBack_.clear();
    return CQVFileStream::Close();
}

// Expects token to be empty. Leading white space is skipped, and on success the character that
// ended the number is given back. With allowFraction "  -12.5e3," yields "-12.5e3" and leaves ",";
// without it "12.5" yields "12" and leaves ".5".
bool CQVTextFileStream::ReadNumberToken(std::string& token, int maxLength, bool allowFraction)
{
    if (!stream_)
        return false;
    std::string taken;
    int c = NextChar();
    while (c >= 0 && isspace(c)) {
        taken.push_back(static_cast<char>(c));
        c = NextChar();
    }

    bool digits = false, seenPoint = false, seenExponent = false;
    char previous = 0;
    while (c >= 0 && static_cast<int>(token.size()) < maxLength) {
        // A sign is taken only at the start or right after the exponent letter, so "1-2" ends at
        // the "-".
        bool sign = (c == '+' || c == '-') && (token.empty() || previous == 'e' || previous == 'E');
        bool point = allowFraction && c == '.' && !seenPoint && !seenExponent;
        bool exponent = allowFraction && (c == 'e' || c == 'E') && digits && !seenExponent;
        if (!isdigit(c) && !sign && !point && !exponent)
            break;
        digits = digits || isdigit(c);
        seenPoint = seenPoint || point;
        seenExponent = seenExponent || exponent;
        previous = static_cast<char>(c);
        token.push_back(previous);
        // At the length limit no further character is read, and UngetChar below ignores the -1.
        c = static_cast<int>(token.size()) < maxLength ? NextChar() : -1;
    }
    if (!digits) {
        // Give back everything taken, in reading order, so the stream stands where it stood.
        taken += token;
        token.clear();
        if (c >= 0)
            taken.push_back(static_cast<char>(c));
        // Appended in reverse because the stack is read from its back: after " -x" the space comes
        // out first, then "-", then "x".
        pushedBack_.append(taken.rbegin(), taken.rend());
        return false;
    }
    UngetChar(c);
    return true;
}

bool CQVTextFileStream::ReadInt(int32_t& value)
{
    std::string token;
    if (!ReadNumberToken(token, 19, false))
        return false;
    // Where long has 32 bits, as on Windows, strtol clamps: "3000000000" gives 2147483647.
    value = static_cast<int32_t>(strtol(token.c_str(), nullptr, 10));
    return true;
}

bool CQVTextFileStream::ReadDouble(double& value)
{
    std::string token;
    if (!ReadNumberToken(token, 39, true))
        return false;
    value = strtod(token.c_str(), nullptr);
    return true;
}

// No separator is written: 1 and 2 in a row would read back as 12, so the caller must put one
// between numbers.
bool CQVTextFileStream::WriteInt(int32_t value)
{
    char text[16];
    int n = snprintf(text, sizeof text, "%d", static_cast<int>(value));
    return n > 0 && WriteString(text, n);
}

bool CQVTextFileStream::WriteDouble(double value)
{
    std::string text = FormatTextDouble(value);
    return !text.empty() && WriteString(text.c_str(), static_cast<int>(text.size()));
}
