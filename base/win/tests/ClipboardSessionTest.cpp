/*
 * Checks ClipboardSession against the real system clipboard: Unicode and ANSI text, raw registered
 * formats, metafiles and sessions left open. Most cases write in one session, close it, and read
 * back in a second one, so the data has to pass through the clipboard itself. The fixture supplies
 * the owner window and an empty clipboard for each case.
 */
#include "base/win/ClipboardSession.h"
#include "ClipboardFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Adds a raw write that bypasses the text functions, for data they would not produce themselves.
// Put opens its own session, so a test must close its session before calling it. A failed ASSERT
// inside Put ends only Put; the test goes on with the failure recorded.
class ClipboardSessionTest : public ClipboardFixture {
protected:
    // Puts raw bytes as the only data of a format.
    void Put(UINT format, const void* bytes, size_t size)
    {
        ClipboardSession session;
        ASSERT_TRUE(session.Open(window_));
        ASSERT_TRUE(session.Empty());
        ASSERT_TRUE(session.SetData(format, bytes, size));
        ASSERT_TRUE(session.Close());
    }
};

TEST_F(ClipboardSessionTest, UnicodeTextRoundTrip)
{
    // Mixes Latin, Cyrillic, a Chinese character and a surrogate pair, so any detour through an
    // 8-bit code page would lose something.
    const std::wstring text = L"Quillet \x0416\x4E2D \xD83D\xDE00 end";
    {
        ClipboardSession session;
        ASSERT_TRUE(session.Open(window_));
        ASSERT_TRUE(session.Empty());
        ASSERT_TRUE(session.SetUnicodeText(text));
        EXPECT_TRUE(session.IsOpen());
        ASSERT_TRUE(session.Close());
        EXPECT_FALSE(session.IsOpen());
    }
    // Asked while no session is open.
    EXPECT_TRUE(ClipboardHasFormat(CF_UNICODETEXT));
    ClipboardSession session;
    ASSERT_TRUE(session.Open(window_));
    std::wstring read;
    ASSERT_TRUE(session.GetUnicodeText(read));
    EXPECT_EQ(text, read);
    // The size counts bytes and includes the terminator: 17 units plus 1, times 2, is 36.
    EXPECT_EQ((text.size() + 1) * sizeof(wchar_t), session.GetDataSize(CF_UNICODETEXT));
}

TEST_F(ClipboardSessionTest, EmptyOrMissingUnicodeTextIsNoText)
{
    ClipboardSession session;
    ASSERT_TRUE(session.Open(window_));
    // A recognisable start value shows that failed reads leave the output alone.
    std::wstring read = L"unchanged";
    EXPECT_FALSE(session.GetUnicodeText(read));
    EXPECT_FALSE(session.GetAnsiText(read));
    EXPECT_EQ(L"unchanged", read);
    ASSERT_TRUE(session.Close());

    const wchar_t empty[] = L"";
    // Only a terminator is stored, so the format is present but its text is empty, which must also
    // read as no text.
    Put(CF_UNICODETEXT, empty, sizeof empty);
    ASSERT_TRUE(session.Open(window_));
    EXPECT_FALSE(session.GetUnicodeText(read));
}

TEST_F(ClipboardSessionTest, AnsiTextCarriesItsLocale)
{
    const std::wstring text = L"\x041F\x0440\x0438\x0432\x0435\x0442 Quillet";  // Cyrillic, then Latin
    {
        ClipboardSession session;
        ASSERT_TRUE(session.Open(window_));
        ASSERT_TRUE(session.Empty());
        ASSERT_TRUE(session.SetAnsiText(text, RUSSIAN_CHARSET));
        ASSERT_TRUE(session.Close());
    }
    ClipboardSession session;
    ASSERT_TRUE(session.Open(window_));
    ASSERT_EQ(sizeof(LCID), session.GetDataSize(CF_LOCALE));
    LCID locale = 0;
    // The locale identifier itself is not fixed by the test; what matters is that its default ANSI
    // code page is the one the text was encoded in.
    ASSERT_TRUE(session.GetData(CF_LOCALE, &locale, sizeof locale));
    wchar_t codePage[8] = {};
    GetLocaleInfoW(locale, LOCALE_IDEFAULTANSICODEPAGE, codePage, 8);
    EXPECT_STREQ(L"1251", codePage);

    // The bytes are code page 1251, terminated.
    std::vector<char> raw(session.GetDataSize(CF_TEXT));
    ASSERT_GE(raw.size(), 15u);
    ASSERT_TRUE(session.GetData(CF_TEXT, raw.data(), raw.size()));
    // Six Cyrillic bytes, a space and seven Latin letters make 14; the 15th byte compared is the
    // terminator, at index 14.
    EXPECT_EQ(0, std::memcmp("\xCF\xF0\xE8\xE2\xE5\xF2 Quillet", raw.data(), 15));
    EXPECT_EQ('\0', raw[14]);

    std::wstring read;
    // Charsets are byte values, so -2 cannot be mistaken for an answer.
    int charset = -2;
    ASSERT_TRUE(session.GetAnsiText(read, &charset));
    EXPECT_EQ(text, read);
    EXPECT_EQ(RUSSIAN_CHARSET, charset);
}

TEST_F(ClipboardSessionTest, AnsiTextWithoutCharsetUsesTheProcessCodePage)
{
    const std::wstring text = L"plain ANSI text";
    {
        ClipboardSession session;
        ASSERT_TRUE(session.Open(window_));
        ASSERT_TRUE(session.Empty());
        ASSERT_TRUE(session.SetAnsiText(text));
        ASSERT_TRUE(session.Close());
    }
    ClipboardSession session;
    ASSERT_TRUE(session.Open(window_));
    std::wstring read;
    int charset = -2;
    ASSERT_TRUE(session.GetAnsiText(read, &charset));
    EXPECT_EQ(text, read);
    CHARSETINFO info = {};
    // With TCI_SRCCODEPAGE the first argument is the code page number itself, passed in place of a
    // pointer. Deriving the expected charset from GetACP keeps the test independent of the
    // machine's language setting.
    ASSERT_TRUE(TranslateCharsetInfo(reinterpret_cast<DWORD*>(uintptr_t(GetACP())), &info, TCI_SRCCODEPAGE));
    EXPECT_EQ(int(info.ciCharset), charset);
}

TEST_F(ClipboardSessionTest, RegisteredFormatRoundTrip)
{
    const UINT format = RegisterClipboardFormatW(L"QVQuillet Test Blob");
    ASSERT_NE(0u, format);
    std::vector<unsigned char> blob(1000);
    // The cast wraps at 256, so index 37 holds 259 - 256 = 3. Zero bytes occur inside the blob, at
    // index 256 for example, so reading it as terminated text would cut it short.
    for (size_t i = 0; i < blob.size(); ++i)
        blob[i] = static_cast<unsigned char>(i * 7);
    Put(format, blob.data(), blob.size());

    EXPECT_TRUE(ClipboardHasFormat(format));
    ClipboardSession session;
    ASSERT_TRUE(session.Open(window_));
    ASSERT_EQ(blob.size(), session.GetDataSize(format));
    std::vector<unsigned char> read(blob.size());
    ASSERT_TRUE(session.GetData(format, read.data(), read.size()));
    EXPECT_EQ(blob, read);
    // A short buffer gets the first bytes only.
    unsigned char head[4] = {};
    ASSERT_TRUE(session.GetData(format, head, sizeof head));
    EXPECT_EQ(0, std::memcmp(blob.data(), head, sizeof head));
    EXPECT_FALSE(session.GetData(format, nullptr, 10));
    // Registering the name gives a valid format number, but nothing was stored under it, so its
    // size is 0.
    EXPECT_EQ(0u, session.GetDataSize(RegisterClipboardFormatW(L"QVQuillet Absent Format")));
}

// This format holds a metafile handle, not a block of global memory, so size and contents have to
// come from the metafile's bits.
TEST_F(ClipboardSessionTest, MetafileSizeIsItsBitsNotItsHandle)
{
    HDC recorder = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, recorder);
    Rectangle(recorder, 0, 0, 100, 50);
    HENHMETAFILE metafile = CloseEnhMetaFile(recorder);
    ASSERT_NE(nullptr, metafile);
    // With no buffer the call returns the size needed. It is taken now because the handle belongs
    // to the clipboard after SetClipboardData.
    const UINT bits = GetEnhMetaFileBits(metafile, 0, nullptr);
    {
        ClipboardSession session;
        ASSERT_TRUE(session.Open(window_));
        ASSERT_TRUE(session.Empty());
        ASSERT_NE(nullptr, SetClipboardData(CF_ENHMETAFILE, metafile));  // the clipboard owns it now
        ASSERT_TRUE(session.Close());
    }
    ClipboardSession session;
    ASSERT_TRUE(session.Open(window_));
    ASSERT_EQ(bits, session.GetDataSize(CF_ENHMETAFILE));
    std::vector<unsigned char> read(bits);
    ASSERT_TRUE(session.GetData(CF_ENHMETAFILE, read.data(), read.size()));
    ENHMETAHEADER header;
    // Copied out because a byte buffer should not be read through a structure pointer. A metafile
    // begins with its header record, whose nBytes gives the size of the whole metafile.
    std::memcpy(&header, read.data(), sizeof header);
    EXPECT_EQ(DWORD(EMR_HEADER), header.iType);
    EXPECT_EQ(bits, header.nBytes);
}

TEST_F(ClipboardSessionTest, SessionLeftOpenIsClosedAtTheEnd)
{
    {
        // This session goes out of scope without a Close, and a new one must then be able to open.
        ClipboardSession session;
        ASSERT_TRUE(session.Open(window_));
    }
    ClipboardSession other;
    EXPECT_TRUE(other.Open(window_));
}

}  // namespace
