/*
 * Checks the string class in its wide and narrow forms, and with it string table loading, code
 * page conversion, substring extraction and time values. Each test builds its own values and
 * depends on no other. Sharing is seen by comparing buffer pointers before and after a write. The
 * table tests either compute their results while the table is built or run a small edit function
 * for each row, then compare in a loop.
 */
#include "classlib/Afx.h"
#include "TestResource.h"

#include <gtest/gtest.h>

TEST(CStringSharing, CopiesShareUntilOneIsWritten)
{
    CString a(L"shared text");
    CString b = a;
    EXPECT_EQ(a.GetString(), b.GetString());

    // Writing must first give b a buffer of its own; otherwise a would read "Shared text" as well.
    b.SetAt(0, L'S');
    EXPECT_NE(a.GetString(), b.GetString());
    EXPECT_STREQ(a, L"shared text");
    EXPECT_STREQ(b, L"Shared text");

    // Appending and the change to upper case below are other ways to write, and each must detach
    // from a too.
    CString c = a;
    c += L"!";
    EXPECT_STREQ(a, L"shared text");
    EXPECT_STREQ(c, L"shared text!");

    CString d = a;
    d.MakeUpper();
    EXPECT_STREQ(a, L"shared text");
}

TEST(CStringSharing, GetBufferDetachesAndReleaseBufferSetsLength)
{
    CString a(L"abc");
    CString b = a;
    // The ten characters asked for do not count the terminator; "longer one" has exactly ten.
    // ReleaseBuffer without a length then measures the text up to its terminator.
    wchar_t* p = b.GetBuffer(10);
    wcscpy(p, L"longer one");
    b.ReleaseBuffer();
    EXPECT_STREQ(a, L"abc");
    EXPECT_EQ(b.GetLength(), 10);

    // The zero at index 3 ends the text early, so the measured length drops from ten to three.
    p = b.GetBuffer();
    p[3] = 0;
    b.ReleaseBuffer();
    EXPECT_STREQ(b, L"lon");

    // With a length given, ReleaseBuffer sets it directly and does not look for a terminator.
    b.GetBufferSetLength(2);
    b.ReleaseBuffer(2);
    EXPECT_STREQ(b, L"lo");

    CString empty;
    empty.ReleaseBuffer();
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(CStringSharing, AppendingItselfIsSafe)
{
    CString s(L"ab");
    // The source is the string's own buffer, which may move as it grows. Two characters doubled
    // five times make 64.
    for (int i = 0; i < 5; ++i)
        s += s;
    EXPECT_EQ(s.GetLength(), 64);
    // The pointer leads into the string itself: from index 60 the last four characters, "abab",
    // are added, giving 68. SetString then keeps what starts at index 62, the last six.
    s.Append(s.GetString() + 60);
    EXPECT_EQ(s.Right(6), CString(L"ababab"));
    s.SetString(s.GetString() + 62);
    EXPECT_STREQ(s, L"ababab");
}

TEST(CStringFormat, WideAndNarrowArguments)
{
    CStringA narrow("narrow");
    CString wide(L"wide");
    struct Case { CString result; const wchar_t* expected; };
    CString s1, s2, s3, s4, s5, s6;
    // In a wide format %s and %ls take wide text, %hs and %S narrow text. %05.2f rounds 3.14159 to
    // 3.14 and fills up to five places with a zero: 03.14.
    s1.Format(L"%s|%ls", wide.GetString(), L"x");
    s2.Format(L"%hs|%S", "n1", "n2");
    s3.Format(L"%d-%u-%05.2f-%c", -42, 7u, 3.14159, L'Z');
    s4.Format(L"[%s][%hs]", wide, narrow);  // strings pass as their pointers
    s5.Format(L"%I64d %lld %x", static_cast<__int64>(1) << 40, -5LL, 255);
    s6.Format(L"100%%");
    const Case cases[] = {
        {s1, L"wide|x"},
        {s2, L"n1|n2"},
        {s3, L"-42-7-03.14-Z"},
        {s4, L"[wide][narrow]"},
        {s5, L"1099511627776 -5 ff"},
        {s6, L"100%"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.result, c.expected);

    // In a narrow format %s means narrow text, and %ls still means wide.
    CStringA a;
    a.Format("%s/%ls/%d", "n", L"w", 3);
    EXPECT_STREQ(a, "n/w/3");

    CString appended(L"a");
    appended.AppendFormat(L"%d%s", 1, L"b");
    EXPECT_STREQ(appended, L"a1b");
}

TEST(CStringFormat, LongResultsAreWhole)
{
    // The 5000 characters and two brackets make 5002, so the closing bracket has index 5001.
    CString big(L'x', 5000);
    CString s;
    s.Format(L"<%s>", big);
    EXPECT_EQ(s.GetLength(), 5002);
    EXPECT_EQ(s[5001], L'>');
}

TEST(CStringResource, LoadsFromTheModuleStringTable)
{
    CString s;
    ASSERT_TRUE(s.LoadString(IDS_TEST_GREETING));
    EXPECT_STREQ(s, L"Gr\u00fc\u00dfe aus der Tabelle");
    // String tables are stored in blocks of sixteen. Id 127 is the last of the block 112 to 127,
    // so finding it means stepping over the fifteen entries before it.
    ASSERT_TRUE(s.LoadString(IDS_TEST_BLOCK_END));
    EXPECT_STREQ(s, L"Last of its block");

    // A failed load must leave the old text in place.
    CString kept(L"kept");
    EXPECT_FALSE(kept.LoadString(IDS_TEST_MISSING));
    EXPECT_STREQ(kept, L"kept");

    // The pointer holds only an id, so the constructor has to load the string and not read from
    // that address.
    CString byId(MAKEINTRESOURCEW(IDS_TEST_BLOCK_END));
    EXPECT_STREQ(byId, L"Last of its block");

    CString formatted;
    formatted.Format(IDS_TEST_FORMAT, 3, L"Spring");
    EXPECT_STREQ(formatted, L"3 pictures in Spring");

    CStringA narrow;
    ASSERT_TRUE(narrow.LoadString(IDS_TEST_BLOCK_END));
    EXPECT_STREQ(narrow, "Last of its block");
}

TEST(CStringSearch, FindAndExtract)
{
    // The dots are at 5 and 10, the words start at 0, 6 and 11, and the length is 16. A start
    // index past the end finds nothing.
    CString s(L"alpha.beta.gamma");
    EXPECT_EQ(s.Find(L'.'), 5);
    EXPECT_EQ(s.Find(L'.', 6), 10);
    EXPECT_EQ(s.Find(L"beta"), 6);
    EXPECT_EQ(s.Find(L"beta", 7), -1);
    EXPECT_EQ(s.Find(L"a", 100), -1);
    EXPECT_EQ(s.ReverseFind(L'.'), 10);
    EXPECT_EQ(s.ReverseFind(L'#'), -1);
    EXPECT_EQ(s.FindOneOf(L"#b"), 6);
    EXPECT_EQ(s.FindOneOf(L"#"), -1);

    struct Case { CString got; const wchar_t* expected; };
    // Ranges are cut to the text: Mid(-3, 2) starts at 0 and gives "al", Mid(14, 10) gets the two
    // characters left, and a negative count gives an empty string.
    const Case cases[] = {
        {s.Left(5), L"alpha"},
        {s.Left(-1), L""},
        {s.Left(99), L"alpha.beta.gamma"},
        {s.Mid(11), L"gamma"},
        {s.Mid(6, 4), L"beta"},
        {s.Mid(-3, 2), L"al"},
        {s.Mid(14, 10), L"ma"},
        {s.Mid(40), L""},
        {s.Right(5), L"gamma"},
        {s.Right(100), L"alpha.beta.gamma"},
        {s.SpanIncluding(L"ahlp"), L"alpha"},
        {s.SpanExcluding(L"."), L"alpha"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.got, c.expected);
}

TEST(CStringSearch, TokenizeSkipsEmptyPieces)
{
    // The position carries the state from call to call. When no piece is left, the result is empty
    // and the position becomes -1, which is how a loop knows to stop.
    CString s(L";a;;bc;");
    int pos = 0;
    EXPECT_STREQ(s.Tokenize(L";", pos), L"a");
    EXPECT_STREQ(s.Tokenize(L";", pos), L"bc");
    EXPECT_STREQ(s.Tokenize(L";", pos), L"");
    EXPECT_EQ(pos, -1);

    CString part;
    EXPECT_TRUE(AfxExtractSubString(part, L"prompt\ntip", 1));
    EXPECT_STREQ(part, L"tip");
    EXPECT_TRUE(AfxExtractSubString(part, L"prompt\ntip", 0));
    EXPECT_STREQ(part, L"prompt");
    // Pieces are split at the newline and counted from zero, so 2 is past the end; the earlier
    // "prompt" is cleared from the output.
    EXPECT_FALSE(AfxExtractSubString(part, L"prompt\ntip", 2));
    EXPECT_TRUE(part.IsEmpty());
}

TEST(CStringEdit, ReplaceRemoveInsertDelete)
{
    struct Case { const wchar_t* start; int (*edit)(CString&); int result; const wchar_t* expected; };
    // Replace and Remove return how many they changed, Insert and Delete the new length. Replaced
    // text is not searched again, so "a-b-c" counts two although "--" holds the sought text.
    // Positions and counts past the end are cut to it.
    const Case cases[] = {
        {L"a-b-c", [](CString& s) { return s.Replace(L"-", L"--"); }, 2, L"a--b--c"},
        {L"aaaa", [](CString& s) { return s.Replace(L"aa", L"b"); }, 2, L"bb"},
        {L"abc", [](CString& s) { return s.Replace(L"", L"x"); }, 0, L"abc"},
        {L"abc", [](CString& s) { return s.Replace(L"b", L""); }, 1, L"ac"},
        {L"a.b.c", [](CString& s) { return s.Replace(L'.', L'/'); }, 2, L"a/b/c"},
        {L"banana", [](CString& s) { return s.Remove(L'a'); }, 3, L"bnn"},
        {L"abc", [](CString& s) { return s.Insert(1, L"XY"); }, 5, L"aXYbc"},
        {L"abc", [](CString& s) { return s.Insert(99, L'!'); }, 4, L"abc!"},
        {L"abcdef", [](CString& s) { return s.Delete(1, 2); }, 4, L"adef"},
        {L"abc", [](CString& s) { return s.Delete(2, 50); }, 2, L"ab"},
        {L"abc", [](CString& s) { return s.Delete(5); }, 3, L"abc"},
    };
    for (const Case& c : cases) {
        CString s(c.start);
        // This copy shares the buffer with s, so the last check shows that an edit does not reach
        // other copies.
        CString original = s;
        EXPECT_EQ(c.edit(s), c.result) << c.start;
        EXPECT_STREQ(s, c.expected) << c.start;
        EXPECT_STREQ(original, c.start);
    }
}

TEST(CStringEdit, TrimCaseAndCompare)
{
    CString s(L" \t padded \r\n");
    EXPECT_STREQ(CString(s).Trim(), L"padded");
    EXPECT_STREQ(CString(s).TrimLeft(), L"padded \r\n");
    EXPECT_STREQ(CString(s).TrimRight(), L" \t padded");
    EXPECT_STREQ(CString(L"xxaxx").Trim(L'x'), L"a");
    // The argument is a set of characters, not a text to match, so both kinds of bracket go from
    // both ends.
    EXPECT_STREQ(CString(L"<<a>>").Trim(L"<>"), L"a");
    EXPECT_STREQ(CString(L"   ").Trim(), L"");

    EXPECT_STREQ(CString(L"gr\u00fcne \u00e4").MakeUpper(), L"GR\u00dcNE \u00c4");
    EXPECT_STREQ(CString(L"\u00c4BC").MakeLower(), L"\u00e4bc");
    EXPECT_STREQ(CString(L"abc").MakeReverse(), L"cba");

    EXPECT_EQ(CString(L"abc").Compare(L"abd"), -1);
    EXPECT_EQ(CString(L"ABC").CompareNoCase(L"abc"), 0);
    EXPECT_LT(CString(L"abc"), CString(L"abd"));
    EXPECT_TRUE(CString(L"x") == L"x");
    EXPECT_TRUE(L"x" == CString(L"x"));
    EXPECT_TRUE(CString(L"x") != CString(L"y"));
    // A null pointer compares like an empty string.
    EXPECT_TRUE(CString() == static_cast<LPCWSTR>(nullptr));
    EXPECT_GT(CString(L"a").Compare(nullptr), 0);
    EXPECT_STREQ(L"a" + CString(L"b") + L'c', L"abc");
}

TEST(CStringConversion, NarrowAndWideRoundTrip)
{
    // In UTF-8 the accented letter takes two bytes and the euro sign three, so six wide characters
    // become nine bytes.
    CStringW wide(L"caf\u00e9 \u20ac");
    CStringA utf8(wide.GetString(), wide.GetLength(), CP_UTF8);
    EXPECT_STREQ(utf8, "caf\xc3\xa9 \xe2\x82\xac");
    CStringW back(utf8.GetString(), utf8.GetLength(), CP_UTF8);
    EXPECT_STREQ(back, wide);

    CStringA ansi("plain");
    CStringW fromAnsi = ansi;
    EXPECT_STREQ(fromAnsi, L"plain");
    CStringA toAnsi = fromAnsi;
    EXPECT_STREQ(toAnsi, "plain");
    EXPECT_TRUE(CStringA(static_cast<const wchar_t*>(nullptr)).IsEmpty());
}

TEST(CStringConversion, ConversionHelpersKeepNullAndCodePage)
{
    // The helper is a temporary that owns the converted text, so its pointer is good only within
    // this statement.
    EXPECT_STREQ(CW2A(L"caf\u00e9", CP_UTF8), "caf\xc3\xa9");
    EXPECT_STREQ(CA2W("caf\xc3\xa9", CP_UTF8), L"caf\u00e9");
    EXPECT_STREQ(CT2A(L"plain"), "plain");
    // Null stays null, whereas empty text becomes an empty string.
    EXPECT_EQ(static_cast<LPSTR>(CW2A(nullptr)), nullptr);
    EXPECT_EQ(static_cast<LPWSTR>(CA2W(nullptr)), nullptr);
    EXPECT_STREQ(CA2W(""), L"");
}

TEST(CTimeValues, FileTimesConvertExactlyAndLocalPartsRoundTrip)
{
    // 2001-09-09 01:46:40 UTC is 1000000000 seconds after 1970.
    ULONGLONG ticks = 116444736000000000ULL + 1000000000ULL * 10000000ULL;
    // FILETIME holds the 64-bit count as two halves: the cast keeps the low 32 bits, the shift
    // gives the high ones.
    FILETIME ft = {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    EXPECT_EQ(CTime(ft).GetTime(), 1000000000);

    CTime t(2024, 2, 29, 13, 5, 59);
    EXPECT_EQ(t.GetYear(), 2024);
    EXPECT_EQ(t.GetMonth(), 2);
    EXPECT_EQ(t.GetDay(), 29);
    EXPECT_EQ(t.GetHour(), 13);
    EXPECT_EQ(t.GetMinute(), 5);
    EXPECT_EQ(t.GetSecond(), 59);
    EXPECT_STREQ(t.Format(L"%Y-%m-%d %H:%M"), L"2024-02-29 13:05");
    SYSTEMTIME st;
    ASSERT_TRUE(t.GetAsSystemTime(st));
    EXPECT_EQ(CTime(st), t);
    EXPECT_LT(t, CTime::GetCurrentTime());
}
