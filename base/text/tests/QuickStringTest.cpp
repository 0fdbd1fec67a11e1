/*
 * Exercises in-place replacement, shared copies, argument checks and bounded reads of
 * CQVQuickString. A case builds a string from a wide view, calls ReplaceAt or Mid and compares
 * View with the expected text. The tests share no state and can run in any order. A rejected
 * ReplaceAt is expected to throw an exception by pointer and to leave the string as it was.
 */
#include "base/text/QuickString.h"

#include "classlib/Exceptions.h"

#include <gtest/gtest.h>

#include <string>

TEST(QuickString, ReplaceAtTable)
{
    // The call takes count characters out at index and puts sourceLength characters of source in
    // their place. In the shrinking row b, c, d and e leave "abcdef" and one X enters, which gives
    // aXf.
    struct Case {
        const wchar_t* before;
        int index;
        const wchar_t* source;
        int sourceLength;
        int count;
        const wchar_t* after;
    } const cases[] = {
        {L"abcdef", 2, L"XY", 2, 2, L"abXYef"},      // same length
        {L"abcdef", 2, L"XYZW", 4, 1, L"abXYZWdef"},  // grows
        {L"abcdef", 1, L"X", 1, 4, L"aXf"},           // shrinks
        {L"abcdef", 0, L"", 0, 3, L"def"},            // delete at start
        {L"abcdef", 4, nullptr, 0, 10, L"abcd"},      // count cut at the end
        {L"abc", 3, L"de", 2, 0, L"abcde"},           // append
        {L"", 0, L"xyz", 3, 0, L"xyz"},               // into the empty string
        {L"abc", 1, nullptr, 0, 0, L"abc"},           // nothing to do
    };
    for (const Case& c : cases) {
        CQVQuickString text{std::wstring_view(c.before)};
        text.ReplaceAt(c.index, c.source, c.sourceLength, c.count);
        EXPECT_EQ(text.View(), c.after) << "from " << testing::PrintToString(std::wstring(c.before));
        // View carries its own length, so a lost terminator would show only through the raw
        // pointer.
        EXPECT_EQ(text.GetString()[text.GetLength()], L'\0');
    }
}

TEST(QuickString, CopiesShareUntilOneChanges)
{
    CQVQuickString original{std::wstring_view(L"shared")};
    CQVQuickString copy = original;
    // Equal pointers prove that the copy shares the buffer. The write below must then give the
    // copy a buffer of its own.
    EXPECT_EQ(copy.GetString(), original.GetString());
    copy.ReplaceAt(0, L"S", 1, 1);
    EXPECT_EQ(original.View(), L"shared");
    EXPECT_EQ(copy.View(), L"Shared");
}

TEST(QuickString, SourceInsideItsOwnBuffer)
{
    CQVQuickString text{std::wstring_view(L"abcdefgh")};
    // The six characters cdefgh replace the a, so the length goes from 8 to 13 and the source must
    // survive a move of the buffer.
    text.ReplaceAt(0, text.GetString() + 2, 6, 1);  // grows the buffer it reads from
    EXPECT_EQ(text.View(), L"cdefghbcdefgh");
}

TEST(QuickString, BadArgumentsRaiseInvalidArg)
{
    // The second row fails because 4 lies past the length 3. Index 3 itself is valid, as the
    // append row above shows.
    struct Case {
        int index, sourceLength, count;
    } const cases[] = {{-1, 1, 0}, {4, 1, 0}, {0, -1, 0}, {0, 1, -1}};
    for (const Case& c : cases) {
        CQVQuickString text{std::wstring_view(L"abc")};
        bool raised = false;
        try {
            text.ReplaceAt(c.index, L"x", c.sourceLength, c.count);
        } catch (CInvalidArgException* e) {
            // The exception arrives as a pointer, so the handler has to release it.
            e->Delete();
            raised = true;
        }
        EXPECT_TRUE(raised) << c.index << " " << c.sourceLength << " " << c.count;
        EXPECT_EQ(text.View(), L"abc");
    }
}

TEST(QuickString, MidAndAtStayInsideTheString)
{
    CQVQuickString text{std::wstring_view(L"hello")};
    EXPECT_EQ(text.Mid(1, 3).View(), L"ell");
    EXPECT_EQ(text.Mid(3, 10).View(), L"lo");
    // A start before the text counts as 0 and the count stays 2. Shortening the count by the
    // missing two would give an empty string.
    EXPECT_EQ(text.Mid(-2, 2).View(), L"he");
    EXPECT_EQ(text.Mid(9, 1).View(), L"");
    EXPECT_EQ(text.GetAt(4), L'o');
    EXPECT_EQ(text.GetAt(5), L'\0');
    EXPECT_EQ(text.GetAt(-1), L'\0');
}
