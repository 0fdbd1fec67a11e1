// The editing engine over a recording window side: typing, the typing
// format, caret moves, deletes, hit tests, the change hooks, selection
// rectangles, scrolling into view and the clipboard. The text is measured
// with fixed widths (10 per character at size 10, 'i' and 'l' 5) and lines
// 40 high, at one device pixel per text unit.

#include "base/textedit/EditEngine.h"

#include "ClipboardFixture.h"
#include "TextLayoutFixtures.h"

#include "base/richtext/IndexDecoder.h"
#include "base/rtf/TextClipboard.h"
#include "base/textlayout/TextObject.h"
#include "base/win/ClipboardSession.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The window side, recorded.
class RecordingEngine : public CQVEditEngine {
public:
    // Replaces the screen's scale, so that text units equal device pixels and the expected
    // rectangles hold on every machine.
    RecordingEngine() { mapping_.scale = 1; }

    std::vector<std::string> hooks;  // BeginChange and TextReplaced, in order
    // Filled by InvalidateDeviceRect alone. The other invalidating operations do nothing here, so
    // the blink test can count the caret's rectangle by itself.
    std::vector<RECT> invalidated;
    // The y of each call to ScrollTo, kept even where it equals the present position; empty means
    // that the engine asked for no scrolling.
    std::vector<double> scrolledTo;
    double frameWidth = 200;
    double frameHeight = 1000;
    // Stands in for the scroll bar's position. Tests may set it directly to place the view without
    // going through the engine.
    double scrollY = 0;
    // Off by default, so tests that do not concern scrolling keep the view at 0.
    bool verticalBar = false;
    // With no owner Copy fails before it opens the clipboard; the clipboard tests set the
    // fixture's window here.
    HWND owner = nullptr;
    SIZE frameSize{};
    SIZE contentSize{};
    // Goes up on capture and down on release, so 0 after a mouse selection shows that the two were
    // paired.
    int captures = 0;

    void PaintBackground(IQVGraphics&, const RECT&) override {}
    void OnMouseMoveHook(double, double) override {}
    IQVGraphics* CreateGraphics() override { return nullptr; }
    void ReleaseGraphics(IQVGraphics*) override {}
    void InvalidateAndUpdate(const DoubleRect*) override {}
    // The frame takes the size set in the members, which stand for the window's area. They must be
    // set before the text is attached for the layout to use them.
    void FitFrameToWindow(int, bool relayout) override
    {
        GetTextObject()->SetFrameRect(0, 0, frameWidth, frameHeight);
        if (relayout)
            GetTextObject()->EnsureLayout();
    }
    void InvalidateLines(int, int) override {}
    void InvalidateAll() override {}
    void InvalidateTextRect(const DoubleRect&) override {}
    void InvalidateDeviceRect(const RECT& rect) override { invalidated.push_back(rect); }
    void UpdateWindow() override {}
    // Recorded before the base class acts, since that moves scrollY through SetScrollY.
    void ScrollTo(double x, double y, bool update) override
    {
        scrolledTo.push_back(y);
        CQVEditEngine::ScrollTo(x, y, update);
    }
    double GetScrollY() override { return scrollY; }
    double GetScrollX() override { return 0; }
    void SetScrollY(double y) override { scrollY = y; }
    void SetScrollX(double) override {}
    void SetScrollRanges(SIZE frame, SIZE content) override
    {
        frameSize = frame;
        contentSize = content;
    }
    void GetScrollBars(bool& horizontal, bool& vertical) override
    {
        horizontal = false;
        vertical = verticalBar;
    }
    void CaptureMouse() override { ++captures; }
    void ReleaseMouse() override { --captures; }
    HWND GetOwnerWindow() override { return owner; }
    // The base version is empty, so nothing is lost by not calling it.
    void BeginChange() override { hooks.push_back("BeginChange"); }
    // The record holds start, old end and new length: "TextReplaced 1 4 1" is one character typed
    // over [1, 4). The base class must still run, because it lays the text out again and places
    // the caret on which the next operation works.
    void OnTextReplaced(int start, int startLine, const TextCaretPos& oldEnd, int newLength) override
    {
        hooks.push_back("TextReplaced " + std::to_string(start) + " " + std::to_string(oldEnd.pos) + " " +
                        std::to_string(newLength));
        CQVEditEngine::OnTextReplaced(start, startLine, oldEnd, newLength);
    }
};

// A text with a font table, as a note has.
class NoteObject : public CQVTextObject {
public:
    CQVIndexDecoder fonts;
    CQVIndexDecoder* GetFontTable() override { return &fonts; }
};

// Each test works on one engine and one text, and those with a table of cases call Load again for
// each row. State that Load does not reset, such as read-only or a suspended caret, has to be put
// back by the test itself.
class EditEngineTest : public ::testing::Test {
protected:
    // The text, attached and being edited, with [start, end) selected.
    void Load(const std::wstring& chars, int start = 0, int end = -2, double width = 200)
    {
        // Set before AttachText, so that the text is laid out in a frame of this width. Lines
        // break by it: 200 holds 20 characters of width 10, and 60 holds six.
        engine_.frameWidth = width;
        text_.SetMeasurer(&measurer_);
        text_.SetText(chars.c_str(), int(chars.size()));
        engine_.AttachText(&text_);
        engine_.BeginEdit(&text_);
        // The default of -2 stands for "same as start", a caret, because -1 already means the
        // text's end to SetSelection.
        engine_.SetSelection(start, end == -2 ? start : end);
        // Whatever the setup caused is forgotten, so the hooks seen later belong to the tested
        // operation.
        engine_.hooks.clear();
    }
    std::wstring Text() const { return std::wstring(text_.GetText().View()); }
    std::pair<int, int> Selection() const
    {
        return {engine_.GetSelectionStart().pos, engine_.GetSelectionEnd().pos};
    }
    // True if the bold bit is set in the format at pos, whatever other style bits stand beside it.
    // index and end are written by the lookup and not needed here.
    bool BoldAt(int pos) const
    {
        int index = 0, end = 0;
        return (text_.GetCharFormatAt(pos, index, end).style & kTextBold) != 0;
    }
    // The mask says which style bit the change is about and style gives its new value, so this
    // switches bold on and leaves other styles alone.
    static TextCharFormatChange Bold()
    {
        TextCharFormatChange change;
        change.mask = kTextBold;
        change.style = kTextBold;
        return change;
    }

    // The order matters: the text holds a pointer to the measurer and the engine one to the text,
    // and members are destroyed in reverse, so the engine goes first and the measurer last.
    FixedMeasurer measurer_;
    NoteObject text_;
    RecordingEngine engine_;
};

// Typing goes through OnChar one character at a time. Over [1, 4) of "abcdef" the X replaces
// "bcd", which gives "aXef" with the caret at 1 + 1 = 2.
TEST_F(EditEngineTest, TypingReplacesTheSelectionAndLeavesTheCaretAfterIt)
{
    const struct {
        const char* name;
        const wchar_t* text;
        int start, end;
        std::wstring typed;
        const wchar_t* expected;
        int caret;
    } cases[] = {
        {"at the caret", L"abc", 1, 1, L"X", L"aXbc", 2},
        {"over a selection", L"abcdef", 1, 4, L"X", L"aXef", 2},
        {"several characters", L"", 0, 0, L"hey", L"hey", 3},
        {"Return stores a line feed", L"ab", 1, 1, L"\r", L"a\nb", 2},
        {"tab is text", L"ab", 2, 2, L"\t", L"ab\t", 3},
        {"other control characters are not", L"ab", 1, 1, std::wstring{L'\x01', L'\b', L'\x1b', L'\n'}, L"ab", 1},
        {"Ctrl+Backspace's DEL is not text", L"ab", 1, 1, std::wstring{L'\x7f'}, L"ab", 1},
        {"over everything", L"one two", 0, 7, L"Z", L"Z", 1},
    };
    for (const auto& c : cases) {
        Load(c.text, c.start, c.end);
        // The first character replaces the selection, and each later one goes in at the caret that
        // the one before it left.
        for (wchar_t ch : c.typed)
            engine_.OnChar(ch);
        EXPECT_EQ(c.expected, Text()) << c.name;
        EXPECT_EQ(std::make_pair(c.caret, c.caret), Selection()) << c.name;
        // The anchor has to follow the caret, or the next extending move would select from the old
        // place.
        EXPECT_EQ(c.caret, engine_.GetAnchor().pos) << c.name;
    }
}

// A format set on a caret belongs to that place: it marks the next typed character, and moving
// away first drops it. The typed "xy" tells which happened.
TEST_F(EditEngineTest, PendingBoldGoesToTheNextTypedCharacterUnlessTheCaretMoves)
{
    const struct {
        const char* name;
        std::function<void(CQVEditEngine&)> between;  // after Bold, before typing "xy"
        bool bold;
    } cases[] = {
        {"typed at once", [](CQVEditEngine&) {}, true},
        {"after a move left", [](CQVEditEngine& e) { e.MoveLeft(false); }, false},
        {"after a move to the end", [](CQVEditEngine& e) { e.MoveTextEnd(false); }, false},
        {"after a click elsewhere", [](CQVEditEngine& e) { e.SetSelection(0, 0); }, false},
    };
    for (const auto& c : cases) {
        // The caret stands before the "c". The text is plain throughout, so bold found later can
        // come from nothing but the pending format.
        Load(L"ab cd", 3);
        ASSERT_TRUE(engine_.ApplyCharFormat(Bold())) << c.name;
        EXPECT_TRUE(engine_.HasTypingFormat()) << c.name;
        EXPECT_EQ(L"ab cd", Text()) << c.name << ": nothing changes yet";
        for (int pos = 0; pos < 5; ++pos)
            EXPECT_FALSE(BoldAt(pos)) << c.name;
        // The engine reports the pending format as that of the selection, although no character of
        // the text is bold yet.
        uint32_t mask = 0;
        EXPECT_EQ(kTextBold, engine_.GetSelectionCharFormat(mask).style & kTextBold) << c.name;

        c.between(engine_);
        // The move itself drops the format, before anything is typed.
        EXPECT_EQ(c.bold, engine_.HasTypingFormat()) << c.name;
        // Read after the move, because each case leaves the caret elsewhere: at 3, 2, 5 and 0.
        const int at = engine_.GetSelectionStart().pos;
        engine_.OnChar(L'x');
        engine_.OnChar(L'y');
        EXPECT_EQ(c.bold, BoldAt(at)) << c.name;
        // The pending format covers the first character and is then used up, even in the bold
        // case. The "y" is bold because it continues the run of the "x".
        EXPECT_EQ(c.bold, BoldAt(at + 1)) << c.name << ": typing goes on in the new run";
        EXPECT_FALSE(engine_.HasTypingFormat()) << c.name;
    }
}

// With characters selected the format is applied at once instead of waiting. RefreshAfterFormat
// then refits the selection, which must still cover "two", [4, 7).
TEST_F(EditEngineTest, BoldOnASelectionFormatsItAndKeepsIt)
{
    Load(L"one two three", 4, 7);
    ASSERT_TRUE(engine_.ApplyCharFormat(Bold()));
    EXPECT_EQ(std::make_pair(4, 7), Selection());
    // All 13 characters are looked at, so bold that spills over either edge of the selection is
    // caught as well.
    for (int pos = 0; pos < 13; ++pos)
        EXPECT_EQ(pos >= 4 && pos < 7, BoldAt(pos)) << pos;
    uint32_t mask = 0;
    const TextCharFormat format = engine_.GetSelectionCharFormat(mask);
    EXPECT_TRUE(format.style & kTextBold);
    EXPECT_TRUE(mask & kTextBold) << "uniform over the selection";
    EXPECT_TRUE(engine_.hooks.empty()) << "a format is not a change of the characters";
}

// One move: a caret operation and its extend flag.
struct Move {
    void (CQVEditEngine::*op)(bool);
    bool extend;
};

TEST_F(EditEngineTest, CaretMoves)
{
    using E = CQVEditEngine;
    // Pointers to the public operations, so a case can list its keys in order. The shift variants
    // differ just in the extend flag, which keeps the anchor in place.
    const Move left{&E::MoveLeft, false}, right{&E::MoveRight, false}, up{&E::MoveUp, false},
        down{&E::MoveDown, false}, home{&E::MoveLineStart, false}, end{&E::MoveLineEnd, false},
        textStart{&E::MoveTextStart, false}, textEnd{&E::MoveTextEnd, false}, wordLeft{&E::MoveWordLeft, false},
        wordRight{&E::MoveWordRight, false}, shiftLeft{&E::MoveLeft, true}, shiftRight{&E::MoveRight, true},
        shiftUp{&E::MoveUp, true}, shiftDown{&E::MoveDown, true}, shiftEnd{&E::MoveLineEnd, true},
        shiftHome{&E::MoveLineStart, true}, shiftWordRight{&E::MoveWordRight, true},
        shiftWordLeft{&E::MoveWordLeft, true};
    // "abcde fghij" in a frame 60 wide breaks after "abcde " (line 0 is [0, 6)).
    const struct {
        const char* name;
        const wchar_t* text;
        double width;
        int start, end;
        // Carried out one after another on the same selection, so later moves depend on the anchor
        // the earlier ones kept. From 3, shift left, right, right runs through 2 and 3 to 4 and
        // selects [3, 4).
        std::vector<Move> moves;
        int expectedStart, expectedEnd;
    } cases[] = {
        {"left moves one", L"abcdef", 200, 3, 3, {left}, 2, 2},
        {"left collapses a selection to its start", L"abcdef", 200, 1, 4, {left}, 1, 1},
        {"right collapses a selection to its end", L"abcdef", 200, 1, 4, {right}, 4, 4},
        {"left at 0 stays", L"abc", 200, 0, 0, {left}, 0, 0},
        {"right at the end stays", L"abc", 200, 3, 3, {right}, 3, 3},
        {"up on the first line goes to 0", L"abcdef", 200, 4, 4, {up}, 0, 0},
        {"down on the last line goes to the end", L"abcdef", 200, 2, 2, {down}, 6, 6},
        {"up keeps the x", L"abc\ndefgh\nij", 200, 6, 6, {up}, 2, 2},
        {"down keeps the x", L"abc\ndefgh\nij", 200, 1, 1, {down}, 5, 5},
        {"down from a selection starts at its end", L"abc\ndefgh\nij", 200, 0, 6, {down}, 12, 12},
        {"end stops before a closing line feed", L"abc\ndef", 200, 1, 1, {end}, 3, 3},
        {"shift end selects through it", L"abc\ndef", 200, 1, 1, {shiftEnd}, 1, 4},
        {"end of a wrapped line", L"abcde fghij", 60, 1, 1, {end}, 6, 6},
        {"home of a wrapped line", L"abcde fghij", 60, 8, 8, {home}, 6, 6},
        {"down across the wrap", L"abcde fghij", 60, 2, 2, {down}, 8, 8},
        {"text start and end", L"ab\ncd\nef", 200, 4, 4, {textEnd, textStart}, 0, 0},
        {"word right over punctuation", L"one, two... three", 200, 0, 0, {wordRight, wordRight}, 8, 8},
        {"word right to the end", L"one, two... three", 200, 8, 8, {wordRight, wordRight}, 17, 17},
        {"word left over punctuation", L"one, two... three", 200, 17, 17, {wordLeft, wordLeft}, 5, 5},
        {"word left to the start", L"one, two... three", 200, 5, 5, {wordLeft, wordLeft}, 0, 0},
        {"word left collapses a selection", L"one two", 200, 1, 6, {wordLeft}, 1, 1},
        {"shift left selects backwards", L"abcdef", 200, 3, 3, {shiftLeft, shiftLeft}, 1, 3},
        {"shift right then shift left shrinks", L"abcdef", 200, 2, 2, {shiftRight, shiftRight, shiftLeft}, 2, 3},
        {"shift right past the anchor turns round", L"abcdef", 200, 3, 3, {shiftLeft, shiftRight, shiftRight}, 3,
         4},
        {"shift down then up returns", L"abc\ndef", 200, 1, 1, {shiftDown, shiftUp}, 1, 1},
        {"shift home from the middle", L"abc\ndef", 200, 6, 6, {shiftHome}, 4, 6},
        {"shift word right twice", L"one, two... three", 200, 0, 0, {shiftWordRight, shiftWordRight}, 0, 8},
        {"shift word left from a selection's end", L"one two", 200, 4, 4,
         {shiftWordRight, shiftWordLeft, shiftWordLeft}, 0, 4},
    };
    for (const auto& c : cases) {
        Load(c.text, c.start, c.end, c.width);
        for (const Move& move : c.moves)
            (engine_.*move.op)(move.extend);
        // Compares the ordered range, so a backward selection looks the same as a forward one;
        // which end moves shows in the cases that turn round at the anchor.
        EXPECT_EQ(std::make_pair(c.expectedStart, c.expectedEnd), Selection()) << c.name;
    }
}

TEST_F(EditEngineTest, EndOfAWrappedLineStaysOnThatLine)
{
    Load(L"abcde fghij", 1, 1, 60);
    // Makes sure that the text wraps; on a single line the rest of the test would prove nothing.
    ASSERT_EQ(2, text_.GetLines().GetCount());
    engine_.MoveLineEnd(false);
    EXPECT_EQ(6, engine_.GetSelectionStart().pos);
    EXPECT_EQ(0, engine_.GetSelectionStart().line) << "the end of line 0, not the start of line 1";
    engine_.MoveRight(false);
    EXPECT_EQ((TextCaretPos{7, 1}), engine_.GetSelectionStart());
}

// At 0 there is nothing before the caret and at 6 nothing after it, so these deletes must return
// before the change begins. Over a selection both keys do the same: [1, 5) of "abc\nde" leaves
// "ae" with the caret at 1.
TEST_F(EditEngineTest, DeletesAtTheEdgesChangeNothing)
{
    const struct {
        const char* name;
        int start, end;
        void (CQVEditEngine::*op)();
        const wchar_t* expected;
        int caret;
    } cases[] = {
        {"backspace at 0", 0, 0, &CQVEditEngine::DeleteBackward, L"abc\nde", 0},
        {"delete at the end", 6, 6, &CQVEditEngine::DeleteForward, L"abc\nde", 6},
        {"backspace", 2, 2, &CQVEditEngine::DeleteBackward, L"ac\nde", 1},
        {"backspace joins lines", 4, 4, &CQVEditEngine::DeleteBackward, L"abcde", 3},
        {"delete", 1, 1, &CQVEditEngine::DeleteForward, L"ac\nde", 1},
        {"backspace over a selection", 1, 5, &CQVEditEngine::DeleteBackward, L"ae", 1},
        {"delete over a selection", 1, 5, &CQVEditEngine::DeleteForward, L"ae", 1},
    };
    for (const auto& c : cases) {
        Load(L"abc\nde", c.start, c.end);
        (engine_.*c.op)();
        EXPECT_EQ(c.expected, Text()) << c.name;
        EXPECT_EQ(std::make_pair(c.caret, c.caret), Selection()) << c.name;
        // An unchanged text must have caused no hook at all, a changed one exactly the pair before
        // and after.
        EXPECT_EQ(Text() == L"abc\nde" ? 0u : 2u, engine_.hooks.size()) << c.name;
    }
}

TEST_F(EditEngineTest, PositionFromPoint)
{
    // Line 0 is "abc" and its line feed (30 wide, mark to 46), 0 to 40 high; line 1 "de".
    Load(L"abc\nde");
    ASSERT_EQ(2, text_.GetLines().GetCount());
    const struct {
        const char* name;
        // A point up to the middle of a character belongs to the position before it. The "b" spans
        // 10 to 20, so 14 and 15 give 1 and 16 gives 2.
        double x, y;
        bool afterMark;
        int pos, line;
    } cases[] = {
        {"left of the line", -5, 10, false, 0, 0},
        {"on the left edge", 0, 10, false, 0, 0},
        {"before a middle", 14, 10, false, 1, 0},
        {"at a middle", 15, 10, false, 1, 0},
        {"past a middle", 16, 10, false, 2, 0},
        {"behind the text, before the mark's edge", 35, 10, false, 3, 0},
        {"behind the text with the flag", 35, 10, true, 4, 0},
        {"beyond the line feed", 300, 10, false, 3, 0},
        {"beyond the line feed with the flag", 300, 10, true, 4, 0},
        {"beyond a line without a line feed", 300, 50, false, 6, 1},
        {"beyond it with the flag", 300, 50, true, 6, 1},
        {"below the last line", 5, 500, false, 4, 1},
        {"above the first line", 25, -20, false, 2, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::make_pair(c.pos, c.line), engine_.PositionFromPoint(c.x, c.y, c.afterMark)) << c.name;

    Load(L"abc");
    EXPECT_EQ(std::make_pair(2, 0), engine_.PositionFromPoint(18, 500, false)) << "one line takes every y";
}

// Code that overrides the hooks relies on them coming in pairs with the exact range. Where nothing
// can change, neither may be called, or a change would be opened for nothing.
TEST_F(EditEngineTest, EveryChangeIsBracketedByOneBeforeAndOneAfterHook)
{
    const struct {
        const char* name;
        int start, end;
        bool readOnly;
        std::function<void(CQVEditEngine&)> op;
        // What the engine must record, in order. An empty list also means that the text must be
        // unchanged, which is checked below.
        std::vector<std::string> hooks;
    } cases[] = {
        {"a character", 2, 2, false, [](CQVEditEngine& e) { e.OnChar(L'x'); }, {"BeginChange", "TextReplaced 2 2 1"}},
        {"a character over a selection", 1, 4, false, [](CQVEditEngine& e) { e.OnChar(L'x'); },
         {"BeginChange", "TextReplaced 1 4 1"}},
        {"Return", 0, 0, false, [](CQVEditEngine& e) { e.OnChar(L'\r'); }, {"BeginChange", "TextReplaced 0 0 1"}},
        {"backspace", 2, 2, false, [](CQVEditEngine& e) { e.DeleteBackward(); },
         {"BeginChange", "TextReplaced 1 2 0"}},
        {"delete", 2, 2, false, [](CQVEditEngine& e) { e.DeleteForward(); }, {"BeginChange", "TextReplaced 2 3 0"}},
        {"delete a selection", 1, 5, false, [](CQVEditEngine& e) { EXPECT_TRUE(e.DeleteSelection()); },
         {"BeginChange", "TextReplaced 1 5 0"}},
        {"insert text", 3, 3, false, [](CQVEditEngine& e) { e.InsertText(L"xyz", 3); },
         {"BeginChange", "TextReplaced 3 3 3"}},
        {"backspace at 0", 0, 0, false, [](CQVEditEngine& e) { e.DeleteBackward(); }, {}},
        {"delete at the end", 8, 8, false, [](CQVEditEngine& e) { e.DeleteForward(); }, {}},
        {"delete an empty selection", 3, 3, false, [](CQVEditEngine& e) { EXPECT_FALSE(e.DeleteSelection()); }, {}},
        {"insert nothing", 3, 3, false, [](CQVEditEngine& e) { e.InsertText(L"", 0); }, {}},
        {"a control character", 3, 3, false, [](CQVEditEngine& e) { e.OnChar(L'\x02'); }, {}},
        {"typing into a read-only text", 3, 3, true, [](CQVEditEngine& e) { e.OnChar(L'x'); }, {}},
        {"deleting from a read-only text", 1, 5, true,
         [](CQVEditEngine& e) {
             // The selection is not empty, so read-only is what stops each of these calls.
             e.DeleteForward();
             e.DeleteBackward();
             EXPECT_FALSE(e.DeleteSelection());
             e.InsertText(L"q", 1);
         },
         {}},
        {"formatting a read-only text", 1, 5, true,
         [](CQVEditEngine& e) { EXPECT_FALSE(e.ApplyCharFormat(EditEngineTest::Bold())); }, {}},
    };
    for (const auto& c : cases) {
        Load(L"ab cd\nef", c.start, c.end);
        // Set after Load, and cleared at the end of the round because the same text object serves
        // the next case.
        text_.SetReadOnly(c.readOnly);
        const std::wstring before = Text();
        c.op(engine_);
        EXPECT_EQ(c.hooks, engine_.hooks) << c.name;
        if (c.hooks.empty()) {
            EXPECT_EQ(before, Text()) << c.name;
        }
        text_.SetReadOnly(false);
    }
}

TEST_F(EditEngineTest, ReadOnlyTextCannotBeCutOrPastedInto)
{
    Load(L"abc", 0, 2);
    // Shows that the selection could be cut, so the refusals below come from read-only alone.
    EXPECT_TRUE(engine_.CanCut());
    text_.SetReadOnly(true);
    EXPECT_FALSE(engine_.CanCut());
    EXPECT_FALSE(engine_.CanPaste());
    EXPECT_FALSE(engine_.Paste());
    // The text must be refused before Copy is tried, and so must the paste before the clipboard is
    // asked.
    EXPECT_FALSE(engine_.Cut());
    EXPECT_EQ(L"abc", Text());
}

TEST_F(EditEngineTest, SelectionRectanglesFollowTheLines)
{
    // Lines of 40: "abc\n" (mark edge 46), "defgh\n", "ij" ('i' is 5 wide).
    Load(L"abc\ndefgh\nij");
    const struct {
        const char* name;
        int start, end;
        std::vector<RECT> rects;
    } cases[] = {
        {"caret", 5, 5, {{10, 40, 11, 80}}},
        {"within a line", 1, 3, {{10, 0, 30, 40}}},
        {"up to the line feed", 1, 4, {{10, 0, 46, 40}}},
        {"across lines", 2, 7, {{20, 0, 46, 40}, {0, 40, 30, 80}}},
        {"over three lines", 0, 12, {{0, 0, 46, 40}, {0, 40, 66, 80}, {0, 80, 15, 120}}},
    };
    for (const auto& c : cases) {
        engine_.SetSelection(c.start, c.end);
        std::vector<RECT> rects;
        engine_.GetSelectionRects(rects);
        // Stops here on a wrong count, because the loop below indexes the expected list by the
        // actual size.
        ASSERT_EQ(c.rects.size(), rects.size()) << c.name;
        for (size_t i = 0; i < rects.size(); ++i) {
            EXPECT_EQ(c.rects[i].left, rects[i].left) << c.name << " " << i;
            EXPECT_EQ(c.rects[i].top, rects[i].top) << c.name << " " << i;
            EXPECT_EQ(c.rects[i].right, rects[i].right) << c.name << " " << i;
            EXPECT_EQ(c.rects[i].bottom, rects[i].bottom) << c.name << " " << i;
        }
    }
    // The scroll position is taken off.
    engine_.scrollY = 30;
    engine_.SetSelection(5, 5, false);
    std::vector<RECT> rects;
    engine_.GetSelectionRects(rects);
    ASSERT_EQ(1u, rects.size());
    EXPECT_EQ(10, rects[0].top);
    EXPECT_EQ(50, rects[0].bottom);
}

// The view moves by the least amount that shows the caret's whole line, and stays where it is when
// the line is already visible.
TEST_F(EditEngineTest, CaretIsScrolledIntoViewOnlyWithAScrollBar)
{
    engine_.frameHeight = 100;  // two and a half lines of 40
    Load(L"a\nb\nc\nd\ne\nf");
    EXPECT_EQ(100, engine_.frameSize.cy);
    // Six lines of 40. The content is taller than the frame, so there is something to scroll to.
    EXPECT_EQ(240, engine_.contentSize.cy);
    engine_.SetSelection(8, 8);  // line 4: 160 to 200
    EXPECT_TRUE(engine_.scrolledTo.empty()) << "no scroll bar";
    engine_.verticalBar = true;
    // The same selection again: setting it must scroll even though nothing about it has changed.
    // The view goes to 200 - 100 = 100.
    engine_.SetSelection(8, 8);
    ASSERT_FALSE(engine_.scrolledTo.empty());
    EXPECT_DOUBLE_EQ(100, engine_.scrollY) << "the line's bottom at the frame's bottom";
    engine_.MoveUp(false);  // line 3: 120 to 160, visible
    EXPECT_DOUBLE_EQ(100, engine_.scrollY);
    engine_.MoveUp(false);  // line 2: 80 to 120, partly above
    EXPECT_DOUBLE_EQ(80, engine_.scrollY) << "the line's top at the frame's top";
    engine_.MoveDown(false);
    EXPECT_DOUBLE_EQ(80, engine_.scrollY);
}

TEST_F(EditEngineTest, ACaretLineLessThanAPixelPastTheBottomIsNotScrolledTo)
{
    // The bar keeps whole pixels: with the view at 100, the bottom of line
    // 4 (200) lies 0.4 below a frame 99.6 high, which no position can mend.
    engine_.frameHeight = 99.6;
    Load(L"a\nb\nc\nd\ne\nf");
    // Switched on after Load, so that the setup scrolls nothing.
    engine_.verticalBar = true;
    engine_.scrollY = 100;
    engine_.scrolledTo.clear();
    engine_.SetSelection(8, 8);
    EXPECT_TRUE(engine_.scrolledTo.empty());
    // A whole pixel short is scrolled.
    engine_.scrollY = 99;
    engine_.SetSelection(8, 8);
    ASSERT_EQ(1u, engine_.scrolledTo.size());
    // This is the position asked for, 100.4, before a real bar would round it to whole pixels.
    EXPECT_DOUBLE_EQ(200 - 99.6, engine_.scrolledTo[0]);
}

// The press sets the anchor and the moves extend from it in either direction, across lines as
// well. The capture lasts from press to release.
TEST_F(EditEngineTest, MouseSelectsFromThePressAndADoubleClickTakesWords)
{
    Load(L"one two three\nfour");
    engine_.OnMouseDown(42, 10);  // between "o" and "n"? 40 is the start of "two"
    EXPECT_EQ(std::make_pair(4, 4), Selection());
    EXPECT_TRUE(engine_.IsMouseSelecting());
    EXPECT_EQ(1, engine_.captures);
    engine_.OnMouseMove(94, 50);  // line 1 "four": past the middle of "r"? 94 > 35 -> end of line
    EXPECT_EQ(std::make_pair(4, 18), Selection());
    // x 16 is past the middle of the "n", which gives position 2. The selection turns round to [2,
    // 4).
    engine_.OnMouseMove(16, 10);
    EXPECT_EQ(std::make_pair(2, 4), Selection()) << "back before the press: the press stays the anchor";
    engine_.OnMouseUp();
    EXPECT_FALSE(engine_.IsMouseSelecting());
    EXPECT_EQ(0, engine_.captures);

    // A double click on the space between two words takes both.
    engine_.OnMouseDown(36, 10);
    engine_.OnMouseUp();
    ASSERT_EQ(std::make_pair(4, 4), Selection());
    // At 4 the caret touches the space on its left and "two" on its right, and the selection takes
    // "one two" whole. At 9, inside "three", just that word is taken, [8, 13).
    engine_.SelectWordAtCaret();
    EXPECT_EQ(std::make_pair(0, 7), Selection());
    engine_.SetSelection(9, 9);
    engine_.SelectWordAtCaret();
    EXPECT_EQ(std::make_pair(8, 13), Selection());
}

// A paragraph format needs no selected characters: it goes to the paragraph that holds the caret,
// here the middle one. The bold set before it must still be waiting afterwards, although the
// refresh queries the formats anew.
TEST_F(EditEngineTest, ParagraphFormatGoesToTheCaretsParagraphAndKeepsAPendingFormat)
{
    Load(L"one\ntwo\nthree", 5);
    ASSERT_TRUE(engine_.ApplyCharFormat(Bold()));
    TextParaFormatChange centre;
    centre.mask = kParaMaskAlign;
    centre.alignment = kAlignCentre;
    ASSERT_TRUE(engine_.ApplyParaFormat(centre));
    int index = 0, end = 0;
    // Positions 0, 5 and 9 lie in the first, second and third paragraph, so the neighbours on both
    // sides are seen to stay left-aligned. index and end go back to 0 for each new lookup.
    EXPECT_EQ(kAlignLeft, text_.GetParaFormatAt(0, index, end).alignment);
    EXPECT_EQ(kAlignCentre, text_.GetParaFormatAt(5, index = 0, end = 0).alignment);
    EXPECT_EQ(kAlignLeft, text_.GetParaFormatAt(9, index = 0, end = 0).alignment);
    EXPECT_GT(text_.GetLines()[1].x, 0) << "laid out again, centred";
    uint32_t mask = 0;
    EXPECT_EQ(kAlignCentre, engine_.GetSelectionParaFormat(mask).alignment);
    EXPECT_TRUE(mask & kParaMaskAlign);
    EXPECT_TRUE(engine_.HasTypingFormat()) << "the pending bold survives a paragraph format";
    // Typing shows that the pending format survived with its mask and not just its state, since
    // with an empty mask ApplyTypingFormat would change nothing.
    engine_.OnChar(L'x');
    EXPECT_TRUE(BoldAt(5));
}

// Each row after the first takes away one of the conditions for blinking. The tick must then
// neither flip the caret nor invalidate anything.
TEST_F(EditEngineTest, CaretBlinksOnlyOverAnEmptySelectionWhileEditing)
{
    const struct {
        const char* name;
        int start, end;
        bool selecting, suspended, editing;
        bool toggles;
    } cases[] = {
        {"a caret", 2, 2, false, false, true, true},
        {"a selection", 1, 3, false, false, true, false},
        {"while the mouse selects", 2, 2, true, false, true, false},
        {"while a change runs", 2, 2, false, true, true, false},
        {"not editing", 2, 2, false, false, false, false},
    };
    for (const auto& c : cases) {
        Load(L"abcd", c.start, c.end);
        // x 20 is position 2, where the caret already stands. The selection stays empty, so the
        // held button is the single reason not to blink.
        if (c.selecting)
            engine_.OnMouseDown(20, 10);
        if (c.suspended)
            engine_.SuspendCaret();
        // EndEdit drops the text as well, so the tick has to cope with having none.
        if (!c.editing)
            engine_.EndEdit();
        const bool before = engine_.IsCaretHidden();
        // Drops what the setup invalidated, so the count below is the tick's own.
        engine_.invalidated.clear();
        engine_.OnBlinkTick();
        EXPECT_EQ(c.toggles, before != engine_.IsCaretHidden()) << c.name;
        EXPECT_EQ(c.toggles ? 1u : 0u, engine_.invalidated.size()) << c.name << ": the caret's rectangle";
        // Undoes the state for the next case on the same engine. Both calls are made in every
        // round, so they must do no harm where nothing was suspended or captured.
        engine_.ResumeCaret();
        engine_.OnMouseUp();
    }
}

// Ending an edit leaves the engine without a text, and the operations must then do nothing instead
// of reaching for one. The text itself belongs to the test and keeps its characters.
TEST_F(EditEngineTest, AttachingResetsAndEndingDropsTheText)
{
    Load(L"abc def", 2, 5);
    engine_.EndEdit();
    EXPECT_FALSE(engine_.IsEditing());
    EXPECT_EQ(nullptr, engine_.GetTextObject());
    // ReplaceBracketed uses the text without a check, so OnChar has to be stopped by IsReadOnly
    // when there is none.
    engine_.OnChar(L'x');
    engine_.MoveRight(false);
    EXPECT_EQ(L"abc def", Text()) << "no text, no change";

    // Attaching alone gives a text that can be selected but is not being edited. The old selection
    // [2, 5) must not come back.
    engine_.AttachText(&text_);
    EXPECT_EQ(std::make_pair(0, 0), Selection());
    EXPECT_FALSE(engine_.IsEditing());
    // The text has 7 characters: -4 is raised to 0 and 99 lowered to 7.
    engine_.SetSelection(-4, 99);
    EXPECT_EQ(std::make_pair(0, 7), Selection()) << "clamped";
    engine_.SetSelection(3, -1);
    EXPECT_EQ(std::make_pair(3, 7), Selection()) << "-1 is the end";
}

// These tests go through the real clipboard and need the fixture's window as its owner. The engine
// and text are set up as in EditEngineTest, but the frame keeps its default width of 200.
class EditEngineClipboardTest : public ClipboardFixture {
protected:
    void SetUp() override
    {
        // The fixture is set up first, so that window_ is ready when it is handed to the engine.
        ClipboardFixture::SetUp();
        engine_.owner = window_;
    }
    void Load(const std::wstring& chars, int start, int end)
    {
        text_.SetMeasurer(&measurer_);
        text_.SetText(chars.c_str(), int(chars.size()));
        engine_.AttachText(&text_);
        engine_.BeginEdit(&text_);
        engine_.SetSelection(start, end);
        engine_.hooks.clear();
    }
    std::wstring Text() const { return std::wstring(text_.GetText().View()); }

    FixedMeasurer measurer_;
    NoteObject text_;
    RecordingEngine engine_;
};

// Copy has to refuse before it empties the clipboard, or pressing the key with nothing selected
// would lose what was there. Cut must refuse with it and leave the text alone.
TEST_F(EditEngineClipboardTest, CopyWithAnEmptySelectionLeavesTheClipboardAlone)
{
    {
        // The session has a scope of its own, so that the clipboard is free again when the engine
        // is called.
        ClipboardSession session;
        ASSERT_TRUE(session.Open(window_));
        ASSERT_TRUE(session.SetUnicodeText(L"kept"));
        ASSERT_TRUE(session.Close());
    }
    Load(L"abc", 1, 1);
    EXPECT_FALSE(engine_.Copy());
    EXPECT_FALSE(engine_.Cut());
    EXPECT_EQ(L"abc", Text());
    ClipboardSession session;
    ASSERT_TRUE(session.Open(window_));
    std::wstring text;
    ASSERT_TRUE(session.GetUnicodeText(text));
    // Had Copy got as far as emptying the clipboard, this text would be gone.
    EXPECT_EQ(L"kept", text);
}

TEST_F(EditEngineClipboardTest, CopyWithoutAnOwnerWindowFails)
{
    Load(L"abc", 0, 2);
    // The selection is good, so the missing owner is the one thing that can make the copy fail.
    engine_.owner = nullptr;
    EXPECT_FALSE(engine_.Copy());
    EXPECT_FALSE(engine_.Cut());
    EXPECT_EQ(L"abc", Text()) << "a cut that could not copy deletes nothing";
}

// Bold text goes out by Cut and comes back by Paste at another place with its format. Of the two,
// the cut is recorded as a deletion of [4, 7) and the paste as an insertion of 3 characters.
TEST_F(EditEngineClipboardTest, CutAndPasteMoveFormattedTextInThreeForms)
{
    Load(L"one two three", 4, 7);
    TextCharFormatChange bold;
    bold.mask = kTextBold;
    bold.style = kTextBold;
    ASSERT_TRUE(engine_.ApplyCharFormat(bold));
    ASSERT_TRUE(engine_.Cut());
    EXPECT_EQ(L"one  three", Text());
    // Neither formatting nor copying calls the hooks; the one pair comes from the deletion at the
    // end of the cut.
    EXPECT_EQ((std::vector<std::string>{"BeginChange", "TextReplaced 4 7 0"}), engine_.hooks);
    EXPECT_TRUE(ClipboardHasFormat(GetRtfClipboardFormat()));
    EXPECT_TRUE(ClipboardHasFormat(CF_UNICODETEXT));
    EXPECT_TRUE(ClipboardHasFormat(CF_TEXT));
    EXPECT_TRUE(ClipboardHasFormat(CF_LOCALE));
    EXPECT_TRUE(engine_.CanPaste());

    engine_.hooks.clear();
    // "one  three", with two spaces left by the cut, has 10 characters, so this is its end.
    engine_.SetSelection(10, 10);
    ASSERT_TRUE(engine_.Paste());
    EXPECT_EQ(L"one  threetwo", Text());
    EXPECT_EQ((std::vector<std::string>{"BeginChange", "TextReplaced 10 10 3"}), engine_.hooks);
    EXPECT_EQ(std::make_pair(13, 13), std::make_pair(engine_.GetSelectionStart().pos, engine_.GetSelectionEnd().pos));
    int index = 0, end = 0;
    // The pasted "two" is [10, 13), so 11 lies inside it. Position 9 is the last character before
    // it and must have stayed plain.
    EXPECT_TRUE(text_.GetCharFormatAt(11, index, end).style & kTextBold) << "the RTF brought the bold along";
    EXPECT_FALSE(text_.GetCharFormatAt(9, index = 0, end = 0).style & kTextBold);
}

// Each form carries a different word, so the result tells which one was taken. The caret stands
// between two brackets, which also shows that the text went in at the right place.
TEST_F(EditEngineClipboardTest, PastePrefersRtfThenUnicodeThenAnsi)
{
    const std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 rich}";
    const struct {
        const char* name;
        bool withRtf, withUnicode, withAnsi;
        const wchar_t* expected;
    } cases[] = {
        {"all three", true, true, true, L"[rich]"},
        {"Unicode and ANSI", false, true, true, L"[wide]"},
        {"ANSI alone", false, false, true, L"[narrow]"},
        {"nothing", false, false, false, L"[]"},
    };
    for (const auto& c : cases) {
        {
            ClipboardSession session;
            ASSERT_TRUE(session.Open(window_));
            // Removes the forms left by the case before; otherwise its RTF would still be
            // preferred.
            ASSERT_TRUE(session.Empty());
            if (c.withRtf) {
                // The size includes the terminating zero of the string.
                ASSERT_TRUE(session.SetData(GetRtfClipboardFormat(), rtf.c_str(), rtf.size() + 1));
            }
            if (c.withUnicode) {
                ASSERT_TRUE(session.SetUnicodeText(L"wi\r\nde"));
            }
            if (c.withAnsi) {
                ASSERT_TRUE(session.SetAnsiText(L"narrow"));
            }
            ASSERT_TRUE(session.Close());
        }
        Load(L"[]", 1, 1);
        const bool pasted = engine_.Paste();
        std::wstring expected = c.expected;
        // The Unicode form is set as two lines with a carriage return and line feed, so the
        // expected text differs from the table's plain word.
        if (c.withUnicode && !c.withRtf)
            expected = L"[wi\nde]";  // carriage returns go
        EXPECT_EQ(expected, Text()) << c.name;
        EXPECT_EQ(c.withRtf || c.withUnicode || c.withAnsi, pasted) << c.name;
        // A single pair of hooks, however many forms were passed over, and none when there was
        // nothing to paste.
        EXPECT_EQ(pasted ? 2u : 0u, engine_.hooks.size()) << c.name;
    }
}

// PasteRtf reads the data once on trial before it begins the change. Data that fails there must
// leave no trace, so that Paste can go on with the next form as if the RTF had not been offered.
TEST_F(EditEngineClipboardTest, UnreadableRtfOpensNoChangeAndTheTextIsPastedInstead)
{
    // Thousands of groups are opened and none is closed, which the reader has to refuse.
    const std::string broken = "{\\rtf1 " + std::string(5000, '{') + "abc";
    {
        ClipboardSession session;
        ASSERT_TRUE(session.Open(window_));
        ASSERT_TRUE(session.SetData(GetRtfClipboardFormat(), broken.c_str(), broken.size()));
        ASSERT_TRUE(session.SetUnicodeText(L"plain"));
        ASSERT_TRUE(session.Close());
    }
    Load(L"ab", 1, 1);
    // Called directly first, to see that the failure itself calls no hook; through Paste the
    // Unicode form would hide it.
    EXPECT_FALSE(engine_.PasteRtf());
    EXPECT_TRUE(engine_.hooks.empty());
    EXPECT_EQ(L"ab", Text());
    ASSERT_TRUE(engine_.Paste());
    EXPECT_EQ(L"aplainb", Text());
    // The pair belongs to the Unicode paste alone: 5 characters inserted at 1.
    EXPECT_EQ((std::vector<std::string>{"BeginChange", "TextReplaced 1 1 5"}), engine_.hooks);
}

}  // namespace
