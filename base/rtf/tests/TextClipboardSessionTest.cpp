/*
 * Copies formatted text to the Windows clipboard and reads it back, to check what other programs
 * would find there and what a paste makes of it. CopyAll fills the clipboard in one session and
 * closes it; a test then opens a second session and reads or pastes from that. Two tests place
 * their own data instead, to show that a paste without RTF, or with RTF that cannot be read,
 * leaves the target alone. The clipboard is shared with other programs, and one that holds it open
 * can make a test fail.
 */
#include "base/win/ClipboardSession.h"
#include "ClipboardFixture.h"
#include "base/rtf/TextClipboard.h"
#include "RichTextSamples.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const QVColor kBlack = QVColor::FromRgb(0, 0, 0);
const QVColor kGreen = QVColor::FromRgb(0, 128, 0);

class TextClipboardSessionTest : public ClipboardFixture {
protected:
    // Copies [start, end) in all three forms, as the editor does.
    void CopyAll(NoteText& text, int start, int end)
    {
        ClipboardSession session;
        // A failed ASSERT leaves CopyAll only; the calling test carries on with its own reads.
        ASSERT_TRUE(session.Open(window_));
        // Drops what was there before, so that a later read cannot find a format left over from an
        // earlier copy.
        ASSERT_TRUE(session.Empty());
        EXPECT_TRUE(CopyTextAsRtf(session, text, start, end));
        EXPECT_TRUE(CopyTextAsUnicode(session, text, start, end));
        EXPECT_TRUE(CopyTextAsAnsi(session, text, start, end));
        ASSERT_TRUE(session.Close());
    }
};

}  // namespace

TEST_F(TextClipboardSessionTest, FormatIsRegisteredByName)
{
    wchar_t name[64] = {};
    // Windows gives the same number to all programs that register the same name, so the exact
    // spelling below is what lets them exchange the data. 0 would mean that registering failed.
    ASSERT_NE(0u, GetRtfClipboardFormat());
    ASSERT_GT(GetClipboardFormatNameW(GetRtfClipboardFormat(), name, 64), 0);
    EXPECT_STREQ(L"Rich Text Format", name);
}

TEST_F(TextClipboardSessionTest, CopyThenPasteKeepsTextAndFormat)
{
    NoteText source;
    BuildText(source, L"one\ntwo \u4e2d\u6587 three",
              {{8, L"Arial", 10, kTextBold, kTextNormal, kBlack, 0},
               {2, L"SimSun", 14, 0, kTextNormal, kGreen, 134},
               {6, L"Times New Roman", 12, kTextItalic, kTextSuperscript, kBlack, 0}});
    // Characters 4 to 15, 12 in all: the last 4 of the bold run's 8, then the Chinese and the
    // italic run whole. The line feed at 3 stays out.
    CopyAll(source, 4, 16);

    ClipboardSession session;
    ASSERT_TRUE(session.Open(window_));
    std::wstring unicode;
    ASSERT_TRUE(session.GetUnicodeText(unicode));
    EXPECT_EQ(L"two \u4e2d\u6587 three", unicode);

    NoteText target;
    BuildText(target, L"[]", {{2, L"Courier New", 20, 0, kTextNormal, kBlack, 0}});
    // Goes in between the brackets, so source character n lands at n - 3: the first Chinese one
    // moves from 8 to 5.
    const RtfInsertResult result = PasteRtf(session, target, 1, 1);
    ASSERT_TRUE(result.read);
    EXPECT_EQ(12, result.length);
    EXPECT_EQ(L"[two \u4e2d\u6587 three]", std::wstring(target.GetText().View()));
    int index = 0, end = 0;
    const TextCharFormat& two = target.GetCharFormatAt(1, index, end);
    EXPECT_EQ(kTextBold, two.style);
    // A run's font is an index into its own text's table, so the name has to be looked up in the
    // target's.
    EXPECT_STREQ(L"Arial", two.GetFontName(target.GetFontTable()));
    // Setting index and end back to 0 makes each lookup start from the same state, not from what
    // the last one left.
    const TextCharFormat& chinese = target.GetCharFormatAt(5, index = 0, end = 0);
    EXPECT_EQ(14, chinese.size);
    EXPECT_EQ(RGB(0, 128, 0), chinese.color.ToColorRef());
    EXPECT_STREQ(L"SimSun", chinese.GetFontName(target.GetFontTable()));
    const TextCharFormat& three = target.GetCharFormatAt(12, index = 0, end = 0);
    EXPECT_EQ(kTextSuperscript, three.position);
    EXPECT_EQ(kTextItalic, three.style);
    // The closing bracket, now at 13, keeps its own size: the pasted format must not run on into
    // it.
    EXPECT_EQ(20, target.GetCharFormatAt(12 + 1, index = 0, end = 0).size);
}

TEST_F(TextClipboardSessionTest, PlainTextHasCrLfLineEnds)
{
    NoteText source;
    BuildText(source, L"a\nb\n\nc", {{6, L"Arial", 10, 0, kTextNormal, kBlack, 0}});
    CopyAll(source, 0, 6);
    ClipboardSession session;
    ASSERT_TRUE(session.Open(window_));
    std::wstring unicode;
    ASSERT_TRUE(session.GetUnicodeText(unicode));
    // Each line feed gets its own carriage return, the empty line's too, so 6 characters become 9.
    EXPECT_EQ(L"a\r\nb\r\n\r\nc", unicode);
    std::wstring ansi;
    ASSERT_TRUE(session.GetAnsiText(ansi));
    EXPECT_EQ(L"a\r\nb\r\n\r\nc", ansi);
    RemoveCarriageReturns(unicode);
    EXPECT_EQ(L"a\nb\n\nc", unicode);
}

TEST_F(TextClipboardSessionTest, AnsiTextUsesTheCharsetOfTheRunAtStart)
{
    NoteText source;
    // Charset 204 means code page 1251. In 1252 the three Cyrillic letters would have no byte and
    // be lost.
    BuildText(source, L"\u0416\u0438\u0432 ok", {{6, L"Arial", 10, 0, kTextNormal, kBlack, 204}});
    CopyAll(source, 0, 6);
    ClipboardSession session;
    ASSERT_TRUE(session.Open(window_));
    EXPECT_TRUE(ClipboardHasFormat(CF_LOCALE));
    std::wstring ansi;
    // Not a charset, so the 204 below must have come from the call.
    int charset = -1;
    ASSERT_TRUE(session.GetAnsiText(ansi, &charset));
    EXPECT_EQ(L"\u0416\u0438\u0432 ok", ansi);
    EXPECT_EQ(204, charset);
}

TEST_F(TextClipboardSessionTest, PasteWithoutRtfReadsNothing)
{
    {
        ClipboardSession session;
        ASSERT_TRUE(session.Open(window_));
        ASSERT_TRUE(session.SetUnicodeText(L"plain only"));
        ASSERT_TRUE(session.Close());
    }
    // The session that wrote is closed by now; this one sees the clipboard as a pasting program
    // would.
    ClipboardSession session;
    ASSERT_TRUE(session.Open(window_));
    NoteText target;
    BuildText(target, L"keep", {{4, L"Arial", 10, 0, kTextNormal, kBlack, 0}});
    const RtfInsertResult result = PasteRtf(session, target, 0, 4);
    // A false read tells this apart from a paste of empty RTF, which succeeds with length 0 and
    // removes the range.
    EXPECT_FALSE(result.read);
    EXPECT_EQ(0, result.length);
    EXPECT_EQ(L"keep", std::wstring(target.GetText().View()));
}

TEST_F(TextClipboardSessionTest, DamagedRtfOnTheClipboardChangesNothing)
{
    // 3000 groups opened and never closed. The read must fail before the selected text is removed.
    const std::string damaged = "{\\rtf1 " + std::string(3000, '{') + "x";
    {
        ClipboardSession session;
        ASSERT_TRUE(session.Open(window_));
        ASSERT_TRUE(session.SetData(GetRtfClipboardFormat(), damaged.data(), damaged.size()));
        ASSERT_TRUE(session.Close());
    }
    ClipboardSession session;
    ASSERT_TRUE(session.Open(window_));
    NoteText target;
    BuildText(target, L"keep", {{4, L"Arial", 10, 0, kTextNormal, kBlack, 0}});
    EXPECT_FALSE(PasteRtf(session, target, 0, 4).read);
    EXPECT_EQ(L"keep", std::wstring(target.GetText().View()));
}
