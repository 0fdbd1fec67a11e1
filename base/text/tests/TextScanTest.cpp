/*
 * Checks the scans for URL prefixes, last characters and word edges, and the two edits that remove
 * or escape a character. Each test runs literal inputs, mostly from tables, against expected
 * results. The word scans answer differently: forward gives the index just past the word, backward
 * the index before it, or -1 when no character precedes the word. The edits change the string
 * passed in and return whether the character occurred.
 */
#include "base/text/TextScan.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

TEST(TextScan, FindUrlPrefixKnowsElevenPrefixesCaseSensitively)
{
    const wchar_t* prefixes[] = {L"http://", L"https://", L"www.", L"mailto:", L"ftp://", L"news:",
                                 L"file://", L"gopher://", L"telnet:", L"wais:", L"afp:"};
    for (const wchar_t* prefix : prefixes) {
        std::wstring text = std::wstring(prefix) + L"example";
        const wchar_t* found = FindUrlPrefix(text.c_str());
        ASSERT_NE(found, nullptr) << prefix;
        // The result is the bare prefix. A pointer into the input would fail here, because example
        // follows it there.
        EXPECT_STREQ(found, prefix);
    }
    // Wrong case, a missing slash, a prefix further inside the text and afp without its colon all
    // count as no match.
    const wchar_t* none[] = {L"HTTP://example.com", L"Www.example.com", L"http:/x", L"see http://x",
                             L"afp", L"", nullptr};
    for (const wchar_t* text : none)
        EXPECT_EQ(FindUrlPrefix(text), nullptr) << (text ? text : L"(null)");
}

TEST(TextScan, FindLastCharWithinCount)
{
    // A count limits the search to that many leading characters, and -1 means the whole text. With
    // 5, the a at index 5 of "banana" is out of reach and 3 is the answer.
    struct Case { wchar_t c; const wchar_t* text; int count; int index; };
    const Case cases[] = {
        {L'a', L"banana", -1, 5},
        {L'a', L"banana", 5, 3},
        {L'a', L"banana", 1, -1},
        {L'a', L"banana", 0, -1},
        {L'x', L"banana", -1, -1},
        {L'a', L"", -1, -1},
        {L'a', nullptr, -1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindLastChar(c.c, c.text, c.count), c.index) << (c.text ? c.text : L"(null)") << L" " << c.count;
}

TEST(TextScan, WordMovesSkipSeparatorsThenTheWord)
{
    const wchar_t* text = L"Hello, world  na\u00efve 42";
    const int length = static_cast<int>(wcslen(text));
    ASSERT_EQ(length, 22);
    // From 5 the forward scan skips the comma and the space and stops at 12, behind world.
    // Backward from 12 it answers 6, the space before world. An index past the end, such as 30,
    // gives the length forward and -1 backward.
    struct Case { int index; int next; int previous; };
    const Case cases[] = {
        {0, 5, -1},
        {2, 5, -1},
        {5, 12, -1},
        {7, 12, -1},
        {12, 19, 6},
        {14, 19, 6},
        {19, 22, 13},
        {21, 22, 19},
        {22, 22, 19},
        {30, 22, -1},
        {-1, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NextWordEnd(text, length, c.index), c.next) << c.index;
        EXPECT_EQ(PrevWordStart(text, length, c.index), c.previous) << c.index;
    }
    // With nothing but separators the scans run out at the length and at -1.
    EXPECT_EQ(NextWordEnd(L"   ", 3, 0), 3);
    EXPECT_EQ(PrevWordStart(L"   ", 3, 3), -1);
    EXPECT_EQ(NextWordEnd(L"", 0, 0), 0);
    EXPECT_EQ(PrevWordStart(L"", 0, 0), -1);
}

TEST(TextScan, RemoveCharRemovesEveryOccurrence)
{
    struct Case { const wchar_t* text; wchar_t c; const wchar_t* result; bool removed; };
    const Case cases[] = {
        {L"a-b-c-", L'-', L"abc", true},
        {L"---", L'-', L"", true},
        {L"abc", L'-', L"abc", false},
        {L"", L'-', L"", false},
    };
    for (const Case& c : cases) {
        std::wstring text = c.text;
        EXPECT_EQ(RemoveChar(text, c.c), c.removed) << c.text;
        EXPECT_EQ(text, c.result);
    }
}

TEST(TextScan, EscapeCharPrefixesEveryOccurrence)
{
    // The escape may be the character itself. An inserted one must not count as another
    // occurrence, so "%%" becomes exactly four signs.
    struct Case { const wchar_t* text; wchar_t c; wchar_t escape; const wchar_t* result; bool found; };
    const Case cases[] = {
        {L"it's", L'\'', L'\\', L"it\\'s", true},
        {L"\\a\\", L'\\', L'\\', L"\\\\a\\\\", true},
        {L"%%", L'%', L'%', L"%%%%", true},
        {L"plain", L'\'', L'\\', L"plain", false},
        {L"", L'\'', L'\\', L"", false},
    };
    for (const Case& c : cases) {
        std::wstring text = c.text;
        EXPECT_EQ(EscapeChar(text, c.c, c.escape), c.found) << c.text;
        EXPECT_EQ(text, c.result);
    }
}
