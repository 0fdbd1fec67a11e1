/*
 * Pins down the conversions between wide text, UTF-8 and ANSI code pages, and the lookups between
 * charsets and code pages. One table of text pairs runs in both directions, first through caller
 * buffers and then through the allocating variants. The caller-buffer variants return the buffer
 * and a length without the terminator, or null when the input is empty or does not fit. The
 * allocating variants count the terminator and accept empty input. Further tests cover malformed
 * input and explicit lengths.
 */
#include "base/text/TextEncoding.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// One text in both encodings. Wide lengths count UTF-16 units, so the emoji has length 2 on the
// wide side and 4 in UTF-8.
struct Utf8Case {
    std::wstring wide;
    std::string utf8;
};

// Text outside the ANSI code page: Greek, CJK, an emoji as a surrogate pair.
const Utf8Case kUtf8Cases[] = {
    {L"abc", "abc"},
    {L"\u00e9t\u00e9", "\xc3\xa9t\xc3\xa9"},
    {L"\u20ac 5", "\xe2\x82\xac 5"},
    {L"\u03a9\u4e2d", "\xce\xa9\xe4\xb8\xad"},
    {L"\xd83d\xde00", "\xf0\x9f\x98\x80"},
};

// The allocating conversions return memory that has to go back through free, so the default
// deleter of unique_ptr would be the wrong match.
struct FreeDeleter {
    void operator()(void* p) const { free(p); }
};

} // namespace

TEST(TextEncoding, WideToUtf8AndBackIntoCallerBuffer)
{
    for (const Utf8Case& c : kUtf8Cases) {
        char narrow[64];
        // Starting at -1, which is no valid length, makes a size that was not written show up
        // below.
        int size = -1;
        // The given length leaves the terminator out, yet the output must have one, because the
        // next line reads it as a C string.
        ASSERT_EQ(WideToUtf8(narrow, sizeof narrow, c.wide.c_str(), static_cast<int>(c.wide.size()), &size), narrow);
        EXPECT_EQ(std::string(narrow), c.utf8);
        EXPECT_EQ(size, static_cast<int>(c.utf8.size()));

        wchar_t wide[64];
        int count = -1;
        // Here -1 means reading up to the terminator, which the reported count must still leave
        // out.
        ASSERT_EQ(Utf8ToWide(wide, 64, c.utf8.c_str(), -1, &count), wide);
        EXPECT_EQ(std::wstring(wide), c.wide);
        EXPECT_EQ(count, static_cast<int>(c.wide.size()));
    }
}

TEST(TextEncoding, ConversionHonoursCountAndTerminator)
{
    char narrow[16];
    int size = 0;
    // Two of the six characters are converted, and the terminator goes after them, not after the
    // whole input.
    ASSERT_TRUE(WideToUtf8(narrow, sizeof narrow, L"abcdef", 2, &size));
    EXPECT_STREQ(narrow, "ab");
    EXPECT_EQ(size, 2);
    // With -1 the input ends at its first null, so def is not reached.
    ASSERT_TRUE(WideToUtf8(narrow, sizeof narrow, L"abc\0def", -1, &size));
    EXPECT_STREQ(narrow, "abc");
}

TEST(TextEncoding, BufferTooSmallWritesNothing)
{
    char narrow[4] = "zzz";
    int size = 7;
    // "abc" needs three bytes and a terminator, so a capacity of 3 is one short. The call then
    // empties the buffer and sets size to 0 instead of handing back ab. With 4 the same text fits
    // exactly.
    EXPECT_EQ(WideToUtf8(narrow, 3, L"abc", -1, &size), nullptr);
    EXPECT_STREQ(narrow, "");
    EXPECT_EQ(size, 0);
    EXPECT_EQ(WideToUtf8(narrow, 4, L"abc", -1, &size), narrow);

    // A two-byte character must not be cut in half.
    EXPECT_EQ(WideToUtf8(narrow, 3, L"a\u00e9", -1, &size), nullptr);
    // The text needs 1 + 2 + 1 = 4 bytes. Even the a, which would fit alone, must not be left
    // behind.
    EXPECT_STREQ(narrow, "");

    wchar_t wide[2] = {L'z', L'z'};
    EXPECT_EQ(Utf8ToWide(wide, 2, "ab", -1, nullptr), nullptr);
    EXPECT_EQ(wide[0], 0);
    // A capacity of 0 has no room even for the terminator, and a null destination fails whatever
    // capacity is claimed.
    EXPECT_EQ(Utf8ToWide(wide, 0, "ab", -1, nullptr), nullptr);
    EXPECT_EQ(Utf8ToWide(nullptr, 10, "ab", -1, nullptr), nullptr);
}

TEST(TextEncoding, EmptyInputWritesOnlyTheTerminator)
{
    char narrow[4] = "zzz";
    int size = 5;
    // Empty input returns null just as a short buffer does, and size is 0 in both cases. A caller
    // cannot tell the two apart by these results.
    EXPECT_EQ(WideToUtf8(narrow, sizeof narrow, L"", -1, &size), nullptr);
    EXPECT_STREQ(narrow, "");
    EXPECT_EQ(size, 0);
    // A null source counts as empty even when a positive length comes with it.
    EXPECT_EQ(WideToUtf8(narrow, sizeof narrow, nullptr, 3, &size), nullptr);
    wchar_t wide[4] = L"zzz";
    // An explicit length of 0 means empty, although the source holds characters.
    EXPECT_EQ(Utf8ToWide(wide, 4, "abc", 0, nullptr), nullptr);
    EXPECT_EQ(wide[0], 0);
}

TEST(TextEncoding, InvalidUtf8BecomesReplacementCharacters)
{
    struct Case { const char* bytes; const wchar_t* wide; };
    // Literals such as "a\xff" "b" are split because a hex escape takes in all hex digits that
    // follow, and b is one.
    const Case cases[] = {
        {"a\xff" "b", L"a\xfffd" L"b"},
        {"\xc3", L"\xfffd"},                 // sequence cut off at the end
        {"\xe2\x82 x", L"\xfffd x"},         // sequence cut off in the middle
        {"\x80", L"\xfffd"},                 // lone continuation byte
    };
    for (const Case& c : cases) {
        wchar_t wide[32];
        ASSERT_TRUE(Utf8ToWide(wide, 32, c.bytes, -1, nullptr)) << c.bytes;
        EXPECT_EQ(std::wstring(wide), c.wide) << c.bytes;
    }
    // Overlong forms never decode to the character they spell.
    wchar_t wide[32];
    // C0 AF is the two-byte overlong spelling of 2F, the slash. The check fixes only that no slash
    // comes out, not how many replacement characters do.
    ASSERT_TRUE(Utf8ToWide(wide, 32, "\xc0\xaf", -1, nullptr));
    EXPECT_EQ(std::wstring(wide).find(L'/'), std::wstring::npos);
}

TEST(TextEncoding, UnpairedSurrogateBecomesReplacementCharacter)
{
    char narrow[16];
    // D800 is a high surrogate with no low one behind it. EF BF BD is the replacement character
    // U+FFFD in UTF-8.
    ASSERT_TRUE(WideToUtf8(narrow, sizeof narrow, L"a\xd800" L"b", -1, nullptr));
    EXPECT_STREQ(narrow, "a\xef\xbf\xbd" "b");
}

TEST(TextEncoding, AllocatingConversionsReportLengthPlusOne)
{
    for (const Utf8Case& c : kUtf8Cases) {
        int size = 0;
        std::unique_ptr<char, FreeDeleter> narrow(WideToUtf8Alloc(c.wide.c_str(), -1, &size));
        ASSERT_TRUE(narrow);
        EXPECT_EQ(std::string(narrow.get()), c.utf8);
        // The terminator is counted here: "abc" reports 4, where the caller-buffer variant reports
        // 3.
        EXPECT_EQ(size, static_cast<int>(c.utf8.size()) + 1);

        int count = 0;
        std::unique_ptr<wchar_t, FreeDeleter> wide(Utf8ToWideAlloc(c.utf8.data(), static_cast<int>(c.utf8.size()), &count));
        ASSERT_TRUE(wide);
        EXPECT_EQ(std::wstring(wide.get()), c.wide);
        EXPECT_EQ(count, static_cast<int>(c.wide.size()) + 1);
    }

    int size = 0;
    // Unlike the caller-buffer variant, this one succeeds on empty input, with a block that holds
    // just the terminator. Null is left to mean a null source in the checks below.
    std::unique_ptr<char, FreeDeleter> empty(WideToUtf8Alloc(L"", -1, &size));
    ASSERT_TRUE(empty);
    EXPECT_STREQ(empty.get(), "");
    EXPECT_EQ(size, 1);
    EXPECT_EQ(WideToUtf8Alloc(nullptr, -1, &size), nullptr);
    EXPECT_EQ(Utf8ToWideAlloc(nullptr, 4, &size), nullptr);

    // Neither FF nor FE can begin a UTF-8 sequence, so each byte gets a replacement character of
    // its own.
    std::unique_ptr<wchar_t, FreeDeleter> invalid(Utf8ToWideAlloc("\xff\xfe", 2, &size));
    ASSERT_TRUE(invalid);
    EXPECT_EQ(std::wstring(invalid.get()), L"\xfffd\xfffd");
}

TEST(TextEncoding, AnsiToWideUsesTheGivenCodePage)
{
    struct Case { const char* bytes; int length; unsigned codePage; const wchar_t* wide; };
    const Case cases[] = {
        {"\x80 caf\xe9", -1, 1252, L"\u20ac caf\u00e9"},
        {"\xc0\xc1", -1, 1251, L"\u0410\u0411"},
        {"\xd6\xd0", -1, 936, L"\u4e2d"},
        {"abcdef", 3, 1252, L"abc"},
        {"", -1, 1252, L""},
        {"abc", 0, 1252, L""},
        {nullptr, 5, 1252, L""},
    };
    for (const Case& c : cases) {
        // The old content shows that the output is replaced even when the input is empty or null.
        std::wstring out = L"stale";
        AnsiToWide(out, c.bytes, c.length, c.codePage);
        EXPECT_EQ(out, c.wide) << (c.bytes ? c.bytes : "(null)");
    }
}

TEST(TextEncoding, WideToAnsiUsesDefaultCharacterForMissingOnes)
{
    std::string out;
    // Code page 1252 has the euro sign as byte 80 but lacks the Chinese character, which turns
    // into a question mark.
    WideToAnsi(out, L"\u20ac\u4e2d", -1, 1252);
    EXPECT_EQ(out, "\x80?");
    WideToAnsi(out, L"\u4e2d", -1, 936);
    EXPECT_EQ(out, "\xd6\xd0");
}

TEST(TextEncoding, AnsiToUtf8GoesThroughTheThreadCodePage)
{
    char narrow[32];
    int size = 0;
    ASSERT_TRUE(AnsiToUtf8(narrow, sizeof narrow, "plain", -1, &size));
    EXPECT_STREQ(narrow, "plain");
    EXPECT_EQ(size, 5);

    // Whatever the code page, the bytes decode back to the same wide text.
    const char ansi[] = "caf\xe9";
    std::wstring expected;
    // The expected text is decoded with the system's own code page, so the comparison does not
    // depend on the machine's locale.
    AnsiToWide(expected, ansi, -1, CP_ACP);
    ASSERT_TRUE(AnsiToUtf8(narrow, sizeof narrow, ansi, -1, &size));
    wchar_t back[32];
    ASSERT_TRUE(Utf8ToWide(back, 32, narrow, size, nullptr));
    EXPECT_EQ(std::wstring(back), expected);
    // The exact bytes are known only for 1252, where E9 is é and becomes C3 A9.
    if (GetACP() == 1252) {
        EXPECT_STREQ(narrow, "caf\xc3\xa9");
    }

    EXPECT_EQ(AnsiToUtf8(narrow, sizeof narrow, "", -1, &size), nullptr);
}

TEST(TextEncoding, SingleCharacterConversions)
{
    struct Case { wchar_t c; unsigned codePage; const char* bytes; };
    const Case cases[] = {
        {L'A', 1252, "A"},
        {L'\u20ac', 1252, "\x80"},
        {L'\u0410', 1251, "\xc0"},
        {L'\u4e2d', 936, "\xd6\xd0"},
        {L'\u4e2d', 1252, "?"},
    };
    for (const Case& c : cases) {
        char out[8];
        EXPECT_EQ(CharToCodePage(c.c, out, sizeof out, c.codePage), static_cast<int>(strlen(c.bytes)));
        EXPECT_STREQ(out, c.bytes);
    }
    char small[2];
    // The character takes two bytes in 936 and needs a third for the terminator, so a buffer of
    // two gives 0 and an empty string.
    EXPECT_EQ(CharToCodePage(L'\u4e2d', small, sizeof small, 936), 0);
    EXPECT_STREQ(small, "");
    EXPECT_EQ(CharToCodePage(L'A', nullptr, 4, 1252), 0);

    // The same byte means different characters in different pages: E9 is a Greek iota in 1253 but
    // é in 1252.
    struct Back { unsigned char byte; unsigned codePage; wchar_t c; };
    const Back backs[] = {
        {0x41, 1252, L'A'},
        {0x80, 1252, L'\u20ac'},
        {0xc0, 1251, L'\u0410'},
        {0xe9, 1253, L'\u03b9'},
    };
    for (const Back& b : backs) {
        // Filling both slots shows that the terminator in the second one is really written.
        wchar_t out[2] = {L'z', L'z'};
        EXPECT_EQ(CodePageToChar(b.byte, out, b.codePage), 1);
        EXPECT_EQ(out[0], b.c);
        EXPECT_EQ(out[1], 0);
    }
}

TEST(TextEncoding, CharsetAndCodePageTranslation)
{
    struct Case { int charset; int codePage; };
    const Case cases[] = {
        {ANSI_CHARSET, 1252},
        {RUSSIAN_CHARSET, 1251},
        {GREEK_CHARSET, 1253},
        {SHIFTJIS_CHARSET, 932},
        {GB2312_CHARSET, 936},
        {EASTEUROPE_CHARSET, 1250},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CharsetToCodePage(c.charset), c.codePage) << c.charset;
        EXPECT_EQ(CodePageToCharset(c.codePage), c.charset) << c.codePage;
    }
    // Unknown values give -1. Callers must test for that and not for zero, since ANSI_CHARSET is 0
    // and a valid answer.
    EXPECT_EQ(CharsetToCodePage(99), -1);
    EXPECT_EQ(CharsetToCodePage(-5), -1);
    EXPECT_EQ(CharsetToCodePage(1000), -1);
    EXPECT_EQ(CodePageToCharset(12345), -1);
    EXPECT_EQ(CodePageToCharset(-1), -1);
}

TEST(TextEncoding, ExplicitLengthsReadNoFurtherThanGiven)
{
    // Buffers without a terminator: only the given count may be read.
    const char bytes[3] = {'a', '\xc3', '\xa9'};
    wchar_t wide[8];
    int count = 0;
    ASSERT_TRUE(Utf8ToWide(wide, 8, bytes, 3, &count));
    EXPECT_EQ(std::wstring(wide), L"a\u00e9");
    EXPECT_EQ(count, 2);

    // A length that cuts a sequence in half leaves a replacement character.
    ASSERT_TRUE(Utf8ToWide(wide, 8, bytes, 2, &count));
    EXPECT_EQ(std::wstring(wide), L"a\xfffd");

    const wchar_t chars[2] = {L'x', L'\u4e2d'};
    char narrow[8];
    int size = 0;
    // The x takes one byte and the Chinese character three, which makes the size 4.
    ASSERT_TRUE(WideToUtf8(narrow, sizeof narrow, chars, 2, &size));
    EXPECT_STREQ(narrow, "x\xe4\xb8\xad");
    EXPECT_EQ(size, 4);

    const char ansi[2] = {'\x80', 'z'};
    std::wstring out;
    // The array has no terminator, so passing -1 here would read past its end.
    AnsiToWide(out, ansi, 2, 1252);
    EXPECT_EQ(out, L"\u20acz");

    std::unique_ptr<wchar_t, FreeDeleter> copy(Utf8ToWideAlloc(bytes, 3, &count));
    ASSERT_TRUE(copy);
    EXPECT_EQ(std::wstring(copy.get()), L"a\u00e9");
    // Two characters and the terminator. The caller-buffer variant above reported 2 for the same
    // bytes.
    EXPECT_EQ(count, 3);
}

TEST(TextEncoding, EmbeddedNulsAreKeptWithinExplicitLengths)
{
    const char bytes[3] = {'a', '\0', 'b'};
    std::unique_ptr<wchar_t, FreeDeleter> wide(Utf8ToWideAlloc(bytes, 3, nullptr));
    ASSERT_TRUE(wide);
    // Both sides are built with the length 3, because building from the pointer alone would stop
    // at the null and hide the b.
    EXPECT_EQ(std::wstring(wide.get(), 3), std::wstring(L"a\0b", 3));
}
