/*
 * Checks the file, memory-file and text-stream classes by writing data and comparing raw bytes, or
 * by preparing raw bytes and reading them back. The helpers go through standard streams in binary
 * mode, so the expected bytes don't depend on the classes under test. Tests that write to disk and
 * read the result back first close the CQVFile, by ending its block, calling Close or reopening
 * it. Other tests pin down what short, failed and closed-file calls leave behind.
 */
#include "base/io/QVFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Binary mode keeps carriage returns visible, which the line-end test relies on.
std::string ReadWholeFile(const std::wstring& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces what the file held before; the stream closes on return, so the data is on disk for the
// next open.
void WriteWholeFile(const std::wstring& path, const std::string& data)
{
    std::ofstream out(path.c_str(), std::ios::binary);
    out << data;
}

// Every line that ReadLine gives until the end of the data.
std::vector<std::string> ReadAllLines(CQVFile& file, int size = 64)
{
    std::vector<std::string> lines;
    std::vector<char> buffer(static_cast<size_t>(size));
    // The cap of 20 lines ends the loop even if a broken reader never reports the end of the data.
    while (!file.AtEnd() && lines.size() < 20) {
        int result = file.ReadLine(buffer.data(), size);
        // ReadLine's result counts the terminator, so an empty line gives 1.
        EXPECT_EQ(result, static_cast<int>(strlen(buffer.data())) + 1);
        // After a final line end, one more read gives an empty text at the end of the data. That
        // is not a line, so "a\r\nb\r\n" counts as two.
        if (file.AtEnd() && buffer[0] == '\0')
            break;
        lines.emplace_back(buffer.data());
    }
    return lines;
}

} // namespace

TEST(QVFileFormat, TextWritesNumbersAsDecimalText)
{
    TempFolder dir;
    const std::wstring path = dir.File(L"numbers.txt");
    {
        CQVFile file(path.c_str(), kQVFileWrite);
        ASSERT_TRUE(file.IsOpen());
        // Text mode puts nothing between values: 42, 1.25 and abc run together as "421.25abc".
        file.WriteInt(42).WriteDouble(1.25).WriteWideString(L"abc");
    }
    EXPECT_EQ(ReadWholeFile(path), "421.25abc");
}

TEST(QVFileFormat, BinaryWritesLittleEndianValues)
{
    TempFolder dir;
    const std::wstring path = dir.File(L"numbers.bin");
    {
        CQVFile file(path.c_str(), kQVFileWrite | kQVFileBinary);
        ASSERT_TRUE(file.IsOpen());
        file.WriteInt(42).WriteDouble(1.25).WriteWideString(L"abc");
        // The float is expected as eight bytes, the same form as a double.
        file.WriteFloat(0.5f).WriteChar('Z').WriteString("xy");
    }
    // The length is given because the bytes contain zeros: 4 + 8 + 3 + 8 + 1 + 2 = 26. The literal
    // is split before "abc" because a hex escape would otherwise take those letters as further
    // digits.
    const std::string expected("\x2A\0\0\0" "\0\0\0\0\0\0\xF4\x3F" "abc"
                               "\0\0\0\0\0\0\xE0\x3F" "Z" "xy", 4 + 8 + 3 + 8 + 1 + 2);
    EXPECT_EQ(ReadWholeFile(path), expected);
}

TEST(QVFileFormat, DoubleAsTextDropsTrailingZerosAndPoint)
{
    struct Case { double value; const char* text; };
    // At most six decimals are kept: 0.0000001 becomes "0" with no point, and 1.0000005 rounds up
    // to "1.000001". Zeros before the point stay, as in "100", and 1e20 is written out without an
    // exponent.
    const Case cases[] = {
        {100.0, "100"}, {0.5, "0.5"}, {2.5, "2.5"}, {3.0, "3"}, {0.0, "0"},
        {-0.25, "-0.25"}, {1234567.125, "1234567.125"}, {0.0000001, "0"},
        {1.0000005, "1.000001"}, {-40.0, "-40"}, {1e20, "100000000000000000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatTextDouble(c.value), c.text) << c.value;
        CQVTextFileStream text;
        ASSERT_TRUE(text.OpenMemory(nullptr, 0));
        text.WriteDouble(c.value);
        // The comparison goes by stream length, as the memory block need not end in a zero byte.
        long length = BufStreamGetLength(text.Stream());
        ASSERT_EQ(length, static_cast<long>(strlen(c.text)));
        EXPECT_EQ(memcmp(BufStreamGetHandle(text.Stream()), c.text, static_cast<size_t>(length)), 0) << c.text;
    }
}

TEST(QVFileFormat, WideStringsAreWrittenAsUtf8)
{
    TempFolder dir;
    const std::wstring path = dir.File(L"utf8.txt");
    {
        CQVFile file(path.c_str(), kQVFileWrite);
        // The three characters need two, three and four UTF-8 bytes. On Windows the last is a
        // surrogate pair in wchar_t and has to come out as one four-byte sequence. The empty
        // strings add nothing.
        file.WriteWideString(L"\u00E9\u20AC\U0001F600").WriteText(L"\u00FC").WriteWideString(L"").WriteText(L"");
    }
    EXPECT_EQ(ReadWholeFile(path), "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xC3\xBC");
}

TEST(QVFileFormat, TextFilesTranslateLineEnds)
{
    TempFolder dir;
    const std::wstring path = dir.File(L"lines.txt");
    {
        CQVFile file(path.c_str(), kQVFileWrite);
        file.WriteString("one\ntwo\n");
    }
    // The raw read shows ten bytes on disk, while the text-mode read below gives eight because
    // each pair shrinks to one line feed.
    EXPECT_EQ(ReadWholeFile(path), "one\r\ntwo\r\n");
    CQVFile file(path.c_str(), kQVFileRead);
    char buffer[16] = {};
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 8);
    EXPECT_STREQ(buffer, "one\ntwo\n");
}

TEST(QVFileLines, ReadLinePairsCarriageReturnAndLineFeed)
{
    struct Case { const char* data; std::vector<std::string> lines; };
    // A carriage return and a line feed in either order form one line end, so "a\n\rb" is two
    // lines. Two of the same kind are two line ends, so "a\r\rb" has an empty line in the middle.
    const Case cases[] = {
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\n\rb", {"a", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"\nx", {"", "x"}},
        {"last", {"last"}},
    };
    TempFolder dir;
    const std::wstring path = dir.File(L"lines.bin");
    for (const Case& c : cases) {
        WriteWholeFile(path, c.data);
        // Text mode may already have turned pairs into line feeds before ReadLine sees them; the
        // lines must come out the same in both modes and from memory.
        for (int flags : {int(kQVFileRead), kQVFileRead | kQVFileBinary}) {
            CQVFile file(path.c_str(), flags);
            ASSERT_TRUE(file.IsOpen());
            EXPECT_EQ(ReadAllLines(file), c.lines) << "flags " << flags << " data " << c.data;
        }
        std::string copy = c.data;
        CQVMemFile memory(copy.data(), static_cast<int>(copy.size()));
        EXPECT_EQ(ReadAllLines(memory), c.lines) << "memory " << c.data;
    }
}

TEST(QVFileLines, ShortBufferSplitsLineAndContinues)
{
    std::string data = "abcdef";
    CQVMemFile file(data.data(), static_cast<int>(data.size()));
    // Room for three characters and the terminator, so "abcdef" comes out as "abc" and "def".
    char buffer[4];
    EXPECT_EQ(file.ReadLine(buffer, 4), 4);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(file.ReadLine(buffer, 4), 4);
    EXPECT_STREQ(buffer, "def");
    // The second read stopped on the full buffer, not on the end of the data. It takes a third,
    // empty read to find the end.
    EXPECT_EQ(file.ReadLine(buffer, 4), 1);
    EXPECT_STREQ(buffer, "");
    EXPECT_TRUE(file.AtEnd());
    // With no buffer or no room even for the terminator, the result is 0, unlike the 1 of an empty
    // line.
    EXPECT_EQ(file.ReadLine(nullptr, 4), 0);
    EXPECT_EQ(file.ReadLine(buffer, 0), 0);
}

TEST(QVFileRead, BinaryValuesRoundTrip)
{
    TempFolder dir;
    const std::wstring path = dir.File(L"values.bin");
    {
        CQVFile file(path.c_str(), kQVFileWrite | kQVFileBinary);
        file.WriteInt(-123456).WriteDouble(-2.75).WriteChar('q');
    }
    CQVFile file(path.c_str(), kQVFileRead | kQVFileBinary);
    // 4 + 8 + 1 bytes.
    EXPECT_EQ(file.GetLength(), 13);
    int32_t i = 0;
    double d = 0;
    char c = 0;
    file.ReadInt(i).ReadDouble(d).ReadChar(c);
    EXPECT_EQ(i, -123456);
    EXPECT_EQ(d, -2.75);
    EXPECT_EQ(c, 'q');
    // Taking the last byte does not set the end; a read that finds nothing does.
    EXPECT_FALSE(file.AtEnd());
    file.ReadChar(c);
    EXPECT_TRUE(file.AtEnd());
}

TEST(QVFileRead, ShortBinaryReadLeavesValueAndSetsEnd)
{
    TempFolder dir;
    const std::wstring path = dir.File(L"short.bin");
    // One byte fewer than an int32_t needs.
    WriteWholeFile(path, std::string("\x01\x02\x03", 3));
    CQVFile file(path.c_str(), kQVFileRead | kQVFileBinary);
    int32_t i = 77;
    double d = 1.5;
    file.ReadInt(i);
    EXPECT_EQ(i, 77);
    EXPECT_TRUE(file.AtEnd());
    // Goes back so that the double also meets three bytes, too few for its eight.
    file.Seek(0, 0);
    file.ReadDouble(d);
    EXPECT_EQ(d, 1.5);
}

TEST(QVFileRead, TextParsesNumbersAndReturnsOnFailure)
{
    TempFolder dir;
    const std::wstring path = dir.File(L"numbers.txt");
    WriteWholeFile(path, "  42\t-7 2.5e1 x9");
    CQVFile file(path.c_str(), kQVFileRead);
    int32_t a = 0, b = 0, bad = 5;
    double d = 0;
    // Leading blanks and the tab are skipped. The last read meets "x9", leaves bad at 5 and gives
    // back the blank it skipped, so the line read below starts with it.
    file.ReadInt(a).ReadInt(b).ReadDouble(d).ReadInt(bad);
    EXPECT_EQ(a, 42);
    EXPECT_EQ(b, -7);
    EXPECT_EQ(d, 25.0);
    EXPECT_EQ(bad, 5);
    char line[16];
    file.ReadLine(line, sizeof line);
    EXPECT_STREQ(line, " x9");
}

TEST(QVFileRead, StringsAreNotReadBack)
{
    std::string data = "hello";
    CQVMemFile file(data.data(), static_cast<int>(data.size()));
    std::wstring text = L"old";
    std::wstring wide = L"keep";
    std::string narrow = "keep";
    // ReadText empties its string while the other two leave theirs alone. None of them consumes
    // data, so the next character is still 'h'.
    file.ReadText(text).ReadWideString(wide).ReadString(narrow);
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(wide, L"keep");
    EXPECT_EQ(narrow, "keep");
    char c = 0;
    file.ReadChar(c);
    EXPECT_EQ(c, 'h');
}

TEST(QVFileState, ClosedFileDoesNothing)
{
    TempFolder dir;
    CQVFile file;
    EXPECT_FALSE(file.Open(dir.File(L"missing.txt").c_str(), kQVFileRead));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_TRUE(file.AtEnd());
    EXPECT_EQ(file.GetLength(), 0);
    EXPECT_EQ(file.Seek(3, 0), 0);
    char buffer[4] = {'x', 0, 0, 0};
    EXPECT_EQ(file.Read(buffer, 4), 0);
    EXPECT_EQ(file.WriteBytes("abc", 3), 0);
    EXPECT_FALSE(file.Flush());
    int32_t value = 9;
    // Chained calls still work on a closed file, and the read leaves its target unchanged.
    file.WriteInt(1).ReadInt(value);
    EXPECT_EQ(value, 9);
}

TEST(QVFileState, SeekLengthAndReopen)
{
    TempFolder dir;
    const std::wstring path = dir.File(L"\u03A9-seek.bin");  // outside the ANSI code page
    CQVFile file(path.c_str(), kQVFileWrite | kQVFileBinary);
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(file.WriteBytes("0123456789", 10), 10);
    EXPECT_EQ(file.GetLength(), 10);
    // Reopens the same object without a Close; the ten bytes written must be readable afterwards.
    ASSERT_TRUE(file.Open(path.c_str(), kQVFileRead | kQVFileBinary));
    char c = 0;
    // Origin 2 counts from the end: 10 - 3 = 7. Reading one character moves to 8, so one step from
    // the current position gives 9. The unknown origin 99 counts from the start.
    EXPECT_EQ(file.Seek(-3, 2), 7);
    file.ReadChar(c);
    EXPECT_EQ(c, '7');
    EXPECT_EQ(file.Seek(1, 1), 9);
    EXPECT_EQ(file.Seek(4, 99), 4);
    file.ReadChar(c);
    EXPECT_EQ(c, '4');
    file.Close();
    EXPECT_FALSE(file.IsOpen());
}

TEST(QVFileState, TypeAndCreatorStayInTheStream)
{
    TempFolder dir;
    const std::wstring path = dir.File(L"page.html");
    CQVFile file(path.c_str(), kQVFileWrite | kQVFileBinary);
    // Packs the letters with 'H' in the lowest byte.
    const uint32_t html = 'H' | 'T' << 8 | 'M' << 16 | 'L' << 24;
    file.SetTypeCreator(html, html);
    ASSERT_NE(file.FileStream(), nullptr);
    EXPECT_EQ(file.FileStream()->Type(), html);
    EXPECT_EQ(file.FileStream()->Creator(), html);
    EXPECT_EQ(file.FileStream()->FileName(), path);
    file.Close();
    // The type and creator add no bytes to the file.
    EXPECT_EQ(ReadWholeFile(path), "");
}

TEST(QVMemFile, GetBufferAndDetach)
{
    CQVMemFile file;
    EXPECT_TRUE(file.IsOpen());
    EXPECT_TRUE(file.Open(L"ignored", kQVFileRead));
    void* block = nullptr;
    long length = -1;
    // Nothing has been written yet, so there is no block to give.
    EXPECT_FALSE(file.GetBuffer(block, length));
    const std::string rtf(3000, 'r');
    file.WriteString(rtf.c_str()).WriteInt(12);
    ASSERT_TRUE(file.GetBuffer(block, length));
    // 3000 characters plus four bytes, as a memory file stores the integer in binary.
    EXPECT_EQ(length, 3004);
    EXPECT_EQ(memcmp(block, rtf.data(), rtf.size()), 0);
    // Detaching hands over the block GetBuffer showed, and the test then has to free it.
    void* detached = file.DetachBuffer();
    EXPECT_EQ(detached, block);
    free(detached);
}

TEST(QVMemFile, ReadsCallerBlockWithoutFreeingIt)
{
    // The integer 5 in little-endian order, then one character.
    unsigned char data[] = {5, 0, 0, 0, 'k'};
    {
        // The block is a local array, so the file must not free it when this scope ends.
        CQVMemFile file(data, sizeof data);
        int32_t value = 0;
        char c = 0;
        file.ReadInt(value).ReadChar(c);
        EXPECT_EQ(value, 5);
        EXPECT_EQ(c, 'k');
        EXPECT_EQ(file.GetLength(), 5);
    }
    EXPECT_EQ(data[4], 'k');
}

TEST(QVFileRead, TextNumberFailureAfterLineEnds)
{
    TempFolder dir;
    const std::wstring path = dir.File(L"lines-numbers.txt");
    WriteWholeFile(path, "1\r\n2\r\n3 x\r\nlast\r\n");
    CQVFile file(path.c_str(), kQVFileRead);
    int32_t a = 0, b = 0, c = 0, bad = 5;
    // The failed fourth read has to return to the blank before "x". Two line ends were translated
    // before that point, so characters read and bytes on disk no longer agree, and a position
    // worked out from the character count would miss.
    file.ReadInt(a).ReadInt(b).ReadInt(c).ReadInt(bad);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 3);
    EXPECT_EQ(bad, 5);
    char line[16];
    file.ReadLine(line, sizeof line);
    EXPECT_STREQ(line, " x");
    file.ReadLine(line, sizeof line);
    EXPECT_STREQ(line, "last");
}
