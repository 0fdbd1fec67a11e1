// The text panel on a real window under the test display, driven by the
// messages a user's clicks and keys send: editing starts with the first
// click, keys and the key table, the frame's accelerators, the clipboard,
// layout on resize, auto-scroll, the hint picture, the caret's blink, the
// context menu and the hooks an owner overrides. Pixels are read from the
// panel's back buffer, not from the screen.

#include "framework/textpanel/TextPanel.h"

#include "TextPanelTestResource.h"

#include "base/rtf/TextClipboard.h"
#include "framework/textpanel/res/TextPanelResource.h"
#include "base/textlayout/TextObject.h"
#include "base/win/ClipboardSession.h"
#include "classlib/FrameWnd.h"
#include "framework/res/FrameworkResource.h"
#include "classlib/tests/ImportCounter.h"
#include "classlib/tests/WindowWaiting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Each fixture test gets a fresh frame with a panel as its child, lends the panel a text through
// Attach and drives it with sent button and character messages or with posted keys that are pumped
// while the modifiers are held. The results are read back as text, selection, recorded hook calls,
// recorded frame commands and back buffer pixels. ClientPointOf and LineRows turn the current
// layout into pixels, so they are called after the text is attached and again after a layout
// change. The two records grow until cleared: Attach empties the panel's calls, and a test empties
// the frame's commands itself.
constexpr int kPanelWidth = 300;
constexpr int kPanelHeight = 200;
const COLORREF kWhite = RGB(255, 255, 255);
// The colours are compared exactly with single pixels, so a test has to pick points that no glyph
// or smoothed edge touches.
const COLORREF kSelection = RGB(182, 232, 252);
const COLORREF kCaret = RGB(32, 32, 32);

// Records which commands reach the frame. An accelerator and a menu item both end in OnCommand, so
// an empty list after a key shows that the panel kept the key for itself.
class CTestFrame : public CFrameWnd {
public:
    // With automatic enabling on, MFC greys items that have no handler, and choosing a grey item
    // sends no command to record.
    CTestFrame() { m_bAutoMenuEnable = FALSE; }  // the menu's commands have no handlers here
    std::vector<UINT> commands;
    // The low word of wParam is the command's id; the high word only tells an accelerator from a
    // menu. The id is stored before the base class looks for a handler, so it is kept even when
    // none is found.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        commands.push_back(LOWORD(wParam));
        return CFrameWnd::OnCommand(wParam, lParam);
    }
    // An MFC frame deletes itself here. This one is a member of the fixture and not on the heap,
    // so the delete must not happen.
    void PostNcDestroy() override {}
};

// A panel whose owner overrides the hooks, as the note window does.
class CRecordingPanel : public CQVTextPanel, public CQVTextPanelListener {
public:
    // The virtual hooks and the listener write to one list, which makes the order between them
    // testable as well as the order within each.
    std::vector<std::string> calls;

    void BeginChange() override { calls.push_back("BeginChange"); }
    // The base class does its work first, so the entry means that the replacement has been
    // handled. EnterEditing and EndEdit do the reverse: their entry comes before whatever the base
    // call sets off.
    void OnTextReplaced(int start, int startLine, const TextCaretPos& oldEnd, int newLength) override
    {
        CQVTextPanel::OnTextReplaced(start, startLine, oldEnd, newLength);
        calls.push_back("TextReplaced");
    }
    void EnterEditing() override
    {
        calls.push_back("EnterEditing");
        CQVTextPanel::EnterEditing();
    }
    void EndEdit() override
    {
        calls.push_back("EndEdit");
        CQVTextPanel::EndEdit();
    }
    // The value is the number registered with SetActivationListener, so SetUp's 7 comes back as
    // "Activated 7".
    void OnTextPanelActivated(int value) override { calls.push_back("Activated " + std::to_string(value)); }
};

// Holds Ctrl and Shift as the thread's key state says, for its lifetime.
class HeldKeys {
public:
    HeldKeys(bool ctrl, bool shift)
    {
        ::GetKeyboardState(saved_);
        // Starts from a copy of the saved state so that keys other than Ctrl and Shift stay as
        // they were.
        BYTE keys[256];
        std::memcpy(keys, saved_, sizeof(keys));
        // The high bit marks a key as down. The general and the left-hand code are set together,
        // so code that asks for either gets the same answer.
        keys[VK_CONTROL] = keys[VK_LCONTROL] = ctrl ? 0x80 : 0;
        keys[VK_SHIFT] = keys[VK_LSHIFT] = shift ? 0x80 : 0;
        ::SetKeyboardState(keys);
    }
    // Puts the whole table back, which also undoes key state changes made by messages pumped in
    // between. The thread's table is all that is altered, not the real keyboard.
    ~HeldKeys() { ::SetKeyboardState(saved_); }

private:
    BYTE saved_[256];
};

class TextPanelTest : public ::testing::Test {
protected:
    // A failed assertion here skips the test body but still runs TearDown, which therefore has to
    // cope with windows that were never created.
    void SetUp() override
    {
        ASSERT_TRUE(frame_.CreateEx(0, TestWndClass(), L"note", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                                    nullptr));
        ASSERT_TRUE(frame_.LoadAccelTable(MAKEINTRESOURCEW(IDR_TEXT_TEST_ACCEL)));
        ASSERT_TRUE(panel_.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 10 + kPanelWidth, 10 + kPanelHeight),
                                  &frame_, 1159));
        panel_.SetContextMenu(IDR_TEXT_TEST_MENU);
        // The panel is its own listener, which puts activations into the same list as the hooks.
        panel_.SetActivationListener(&panel_, 7);
        // Drains the messages left by creating the windows, so that they are not handled in the
        // middle of a test.
        PumpPending();
    }
    void TearDown() override
    {
        // A test that stops between a press and its release leaves the mouse captured; the capture
        // is given back before the window goes.
        if (::GetCapture() == panel_.m_hWnd)
            ::ReleaseCapture();
        panel_.DestroyWindow();
        frame_.DestroyWindow();
    }

    // The text is filled before it is attached and laid out by the redraw, so line positions can
    // be asked for on return. The calls are cleared last, which keeps anything recorded while
    // attaching out of a test's expectations.
    void Attach(const std::wstring& chars)
    {
        text_.SetText(chars.c_str(), int(chars.size()));
        panel_.AttachText(&text_);
        panel_.Redraw(true);
        panel_.calls.clear();
    }
    std::wstring Text() const { return std::wstring(text_.GetText().View()); }
    // The pair is in text order, not anchor first: selecting backwards from 5 to 0 gives (0, 5).
    // Lines are left out, so a test that cares about them reads the line member itself.
    std::pair<int, int> Selection() const
    {
        return {panel_.GetSelectionStart().pos, panel_.GetSelectionEnd().pos};
    }
    double Scale() const { return panel_.GetMapping().scale; }

    // The client point of a position on its line, halfway down the line.
    CPoint ClientPointOf(int pos)
    {
        // The position is found in the text's own units, moved into the frame by ToFrame, which
        // changes x and y in place, and then scaled to pixels. The scroll position is already in
        // pixels, so it is subtracted after rounding: a row that rounds to 90 in a panel scrolled
        // by 60 gives 30.
        const TextLines& lines = text_.GetLines();
        const int line = lines.LineOfPos(pos, false);
        double x = lines.XOfPos(pos, line, text_.GetWidths());
        double y = lines[line].y + lines[line].height / 2;
        text_.ToFrame(x, y);
        return CPoint(TextViewMapping::Round(x * Scale()), TextViewMapping::Round(y * Scale()) - panel_.GetScrollPos());
    }
    // Both messages are handled before this returns. The release matters: without it the panel
    // would go on selecting with the mouse and keep the capture.
    void Click(CPoint point)
    {
        panel_.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
        panel_.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    }
    // A key as the message loop delivers it: through the pre-translation
    // of the panel and its frame.
    void Key(UINT vk, bool ctrl = false, bool shift = false)
    {
        // Must outlive the pumping below, because the posted key is handled there and its
        // modifiers are read at that moment. The key is posted since a sent message goes straight
        // to the window procedure and would miss pre-translation.
        HeldKeys held(ctrl, shift);
        panel_.PostMessage(WM_KEYDOWN, vk, 1);
        PumpPending();
    }
    // Characters are sent straight to the window, so no accelerator or key table sees them. Enter
    // is given as \r and arrives in the text as \n.
    void Type(const std::wstring& chars)
    {
        for (wchar_t c : chars)
            panel_.SendMessage(WM_CHAR, c, 1);
    }
    COLORREF BufferPixel(int x, int y)
    {
        // Selects the back buffer into a temporary memory context to read one pixel. The old
        // bitmap is selected back before the context is deleted. Nothing is painted here, so a
        // test calls UpdateWindow first unless the step before has already painted.
        HDC dc = ::CreateCompatibleDC(nullptr);
        HGDIOBJ old = ::SelectObject(dc, panel_.GetBackBuffer());
        const COLORREF pixel = ::GetPixel(dc, x, y);
        ::SelectObject(dc, old);
        ::DeleteDC(dc);
        return pixel;
    }
    // Whether any pixel of the rows [top, bottom) of the back buffer is not white.
    bool InkInRows(int top, int bottom)
    {
        CRect client;
        panel_.GetClientRect(&client);
        // The rows are clamped to the client area, because GetPixel gives an invalid colour
        // outside the bitmap and that would count as ink. A range wholly outside yields false.
        for (int y = std::max(0, top); y < std::min(bottom, int(client.bottom)); ++y)
            for (int x = 0; x < client.right; ++x)
                if (BufferPixel(x, y) != kWhite)
                    return true;
        return false;
    }
    // Device rows of a line.
    std::pair<int, int> LineRows(int line)
    {
        // The scroll position is not subtracted, so these are rows of the client area only while
        // the panel is at the top. The x is there just because ToFrame converts a pair.
        const TextLineRecord& record = text_.GetLines()[line];
        double x = 0, top = record.y, bottom = record.Bottom();
        text_.ToFrame(x, top);
        text_.ToFrame(x, bottom);
        return {TextViewMapping::Round(top * Scale()), TextViewMapping::Round(bottom * Scale())};
    }

    CTestFrame frame_;
    CRecordingPanel panel_;
    CQVTextObject text_;
};

TEST_F(TextPanelTest, WindowClassCarriesTheTextCursor)
{
    WNDCLASSW wc{};
    ASSERT_TRUE(::GetClassInfoW(AfxGetInstanceHandle(), L"QVTextPanelWindow", &wc));
    wchar_t name[64] = {};
    ::GetClassNameW(panel_.m_hWnd, name, 64);
    EXPECT_STREQ(L"QVTextPanelWindow", name);
    EXPECT_TRUE(wc.style & CS_DBLCLKS);
    EXPECT_EQ(::GetStockObject(WHITE_BRUSH), wc.hbrBackground);
    EXPECT_EQ(nullptr, wc.hIcon);
    ASSERT_NE(nullptr, wc.hCursor);
    ASSERT_NE(nullptr, ::FindResourceW(nullptr, MAKEINTRESOURCEW(IDC_QV_TEXT_PANEL), MAKEINTRESOURCEW(10)))
        << "the program carries the cursor";
    EXPECT_NE(::LoadCursorW(nullptr, IDC_ARROW), wc.hCursor);
    EXPECT_NE(::LoadCursorW(nullptr, IDC_IBEAM), wc.hCursor) << "our own, not the system's";
    // GetIconInfo hands out bitmaps that the caller owns, so the ones received are deleted below.
    // A false fIcon means a cursor, for which the hotspot is meaningful.
    ICONINFO info{};
    ASSERT_TRUE(::GetIconInfo(wc.hCursor, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(15u, info.xHotspot);
    EXPECT_EQ(15u, info.yHotspot);
    if (info.hbmMask)
        ::DeleteObject(info.hbmMask);
    if (info.hbmColor)
        ::DeleteObject(info.hbmColor);
    EXPECT_EQ(0u, panel_.GetCaretTimer()) << "no caret timer before editing";
}

TEST_F(TextPanelTest, KeysDoNothingBeforeTheFirstClick)
{
    Attach(L"hello world");
    // Moving, deleting, selecting all and typing are tried in a row; the unchanged text and the
    // selection still at (0, 0) cover them together.
    Key(VK_RIGHT);
    Key(VK_DELETE);
    Key(VK_END, true);
    Key('A', true);
    Type(L"x\r");
    EXPECT_EQ(L"hello world", Text());
    EXPECT_EQ(std::make_pair(0, 0), Selection());
    EXPECT_FALSE(panel_.IsEditing());
    // Not editing, the frame's accelerator gets Ctrl+Left.
    Key(VK_LEFT, true);
    EXPECT_EQ(std::vector<UINT>{ID_TEXT_TEST_NEXT_SECTION}, frame_.commands);
}

TEST_F(TextPanelTest, TheFirstClickStartsEditingAndPlacesTheCaret)
{
    Attach(L"hello world");
    const CPoint at = ClientPointOf(4);
    Click(at);
    EXPECT_TRUE(panel_.IsEditing());
    EXPECT_EQ(std::make_pair(4, 4), Selection());
    EXPECT_EQ((std::vector<std::string>{"Activated 7", "EnterEditing"}), panel_.calls)
        << "the listener hears of the press first";
    EXPECT_EQ(nullptr, ::GetCapture()) << "the release gave the capture back";
    panel_.UpdateWindow();
    EXPECT_EQ(kCaret, BufferPixel(at.x, at.y));
    // One pixel right of the caret, in the line's top row, the buffer is white: the caret is a
    // single column there and no selection is filled.
    EXPECT_EQ(kWhite, BufferPixel(at.x + 1, LineRows(0).first));

    Type(L"X\r");
    EXPECT_EQ(L"hellX\no world", Text());
    EXPECT_EQ(std::make_pair(6, 6), Selection());
    EXPECT_EQ(1, panel_.GetSelectionStart().line);

    // A second click moves the caret without entering editing again.
    panel_.calls.clear();
    Click(ClientPointOf(1));
    EXPECT_EQ(std::make_pair(1, 1), Selection());
    EXPECT_EQ(std::vector<std::string>{"Activated 7"}, panel_.calls);
}

TEST_F(TextPanelTest, ShiftArrowsSelectAndTheSelectionIsPainted)
{
    Attach(L"hello world");
    Click(ClientPointOf(0));
    // The steps build on each other, each starting from the selection the one before left. With
    // the anchor at 0, Ctrl+Shift+Right takes the end from 2 to the word's end at 5, and
    // Shift+Home brings it back to the anchor, leaving nothing selected. In the last step the
    // anchor is 5 and the caret goes to 0, reported as (0, 5).
    const struct {
        const char* name;
        UINT key;
        bool ctrl, shift;
        int start, end;
    } steps[] = {
        {"shift right", VK_RIGHT, false, true, 0, 1},
        {"shift right again", VK_RIGHT, false, true, 0, 2},
        {"shift right a third time", VK_RIGHT, false, true, 0, 3},
        {"shift left", VK_LEFT, false, true, 0, 2},
        {"ctrl shift right", VK_RIGHT, true, true, 0, 5},
        {"shift end", VK_END, false, true, 0, 11},
        {"shift home", VK_HOME, false, true, 0, 0},
        {"ctrl shift end", VK_END, true, true, 0, 11},
        {"left collapses", VK_LEFT, false, false, 0, 0},
        {"ctrl right", VK_RIGHT, true, false, 5, 5},
        {"ctrl shift left", VK_LEFT, true, true, 0, 5},
    };
    for (const auto& step : steps) {
        Key(step.key, step.ctrl, step.shift);
        EXPECT_EQ(std::make_pair(step.start, step.end), Selection()) << step.name;
    }
    // The fill shows under the selected characters, at the top row of the line.
    panel_.UpdateWindow();
    // One row inside the line keeps clear of rounding at its edge and lies above the letters, so
    // the pixel shows plain background or plain fill. The selection is (0, 5) here: position 2 is
    // within it and 8 is not.
    const int top = LineRows(0).first + 1;
    EXPECT_EQ(kSelection, BufferPixel(ClientPointOf(2).x, top));
    EXPECT_EQ(kWhite, BufferPixel(ClientPointOf(8).x, top));
    Key(VK_RIGHT);
    panel_.UpdateWindow();
    EXPECT_EQ(kWhite, BufferPixel(ClientPointOf(2).x, top)) << "collapsed, the fill is gone";
}

TEST_F(TextPanelTest, CtrlCThenCtrlVDuplicatesFormattedTextThroughTheClipboard)
{
    Attach(L"bold");
    TextCharFormatChange bold;
    bold.mask = kTextBold;
    bold.style = kTextBold;
    text_.ApplyCharFormat(bold);
    // The format was changed on the text itself, behind the panel's back, so the panel has to be
    // told before it is clicked.
    panel_.RefreshText();
    Click(ClientPointOf(0));
    Key('A', true);
    EXPECT_EQ(std::make_pair(0, 4), Selection());
    Key('C', true);

    ASSERT_TRUE(ClipboardHasFormat(GetRtfClipboardFormat()));
    {
        // The session is kept in a block of its own so that the clipboard is closed again before
        // Ctrl+V: only one window can have it open at a time.
        ClipboardSession session;
        ASSERT_TRUE(session.Open(frame_.m_hWnd));
        const size_t size = session.GetDataSize(GetRtfClipboardFormat());
        std::string rtf(size, '\0');
        ASSERT_TRUE(session.GetData(GetRtfClipboardFormat(), rtf.data(), size));
        EXPECT_NE(std::string::npos, rtf.find("\\b")) << rtf;
        EXPECT_NE(std::string::npos, rtf.find("bold")) << rtf;
        std::wstring unicode;
        ASSERT_TRUE(session.GetUnicodeText(unicode));
        EXPECT_EQ(L"bold", unicode);
    }

    // Moves the caret to 4 and drops the selection, so the paste adds to the text instead of
    // replacing it.
    Key(VK_END, true);
    Key('V', true);
    EXPECT_EQ(L"boldbold", Text());
    EXPECT_EQ(std::make_pair(8, 8), Selection());
    int index = 0, end = 0;
    for (int pos = 0; pos < 8; ++pos)
        EXPECT_TRUE(text_.GetCharFormatAt(pos, index = 0, end = 0).style & kTextBold) << pos;
}

TEST_F(TextPanelTest, CtrlLeftMovesByAWordDespiteTheFramesAccelerator)
{
    Attach(L"one two three");
    Click(ClientPointOf(13));
    ASSERT_EQ(std::make_pair(13, 13), Selection());
    // The frame has an accelerator for Ctrl+Left, as the test before the first click shows. The
    // list staying empty proves that an editing panel takes the key before the frame does.
    frame_.commands.clear();
    Key(VK_LEFT, true);
    EXPECT_EQ(std::make_pair(8, 8), Selection());
    Key(VK_RIGHT, true, true);
    EXPECT_EQ(std::make_pair(8, 13), Selection());
    EXPECT_TRUE(frame_.commands.empty());
    // A key outside the key table still reaches the accelerator.
    Key(VK_UP, true);
    EXPECT_EQ(std::vector<UINT>{ID_TEXT_TEST_UP_SECTION}, frame_.commands);
    EXPECT_EQ(std::make_pair(8, 13), Selection());
}

TEST_F(TextPanelTest, ResizingLaysTheTextOutToTheNewWidth)
{
    Attach(L"The quick brown fox jumps over the lazy dog and runs on.");
    const int wideLines = text_.GetLines().GetCount();
    const DoubleRect wide = text_.GetFrameRect();
    // The text's frame leaves one pixel free on each side: at a width of 300 it runs from pixel 1
    // to pixel 299, divided by the scale to get text units.
    EXPECT_NEAR((kPanelWidth - 1) / Scale(), wide.right, 1e-9);
    EXPECT_NEAR(1 / Scale(), wide.left, 1e-9);
    const auto [belowTop, belowBottom] = LineRows(wideLines - 1);
    const int lineHeight = belowBottom - belowTop;
    EXPECT_FALSE(InkInRows(belowBottom, belowBottom + 3 * lineHeight)) << "nothing below the last line";

    // Nothing is pumped before the checks, so the new layout has to be finished when Resize
    // returns. Only the painting is left to UpdateWindow.
    panel_.Resize(120, kPanelHeight);
    const int narrowLines = text_.GetLines().GetCount();
    EXPECT_GT(narrowLines, wideLines);
    EXPECT_NEAR(119 / Scale(), text_.GetFrameRect().right, 1e-9);
    panel_.UpdateWindow();
    const auto [lastTop, lastBottom] = LineRows(narrowLines - 1);
    EXPECT_TRUE(InkInRows(lastTop, lastBottom)) << "the new last line is painted";
    for (int line = 0; line < narrowLines; ++line)
        EXPECT_LE(text_.GetLines()[line].width, text_.GetFrameRect().right - text_.GetFrameRect().left + 1e-6);
}

TEST_F(TextPanelTest, HoldingTheButtonBelowTheWindowScrollsByHalfTheDistancePerTick)
{
    std::wstring lines;
    for (int i = 0; i < 40; ++i)
        lines += L"line " + std::to_wstring(i) + L"\n";
    Attach(lines);
    ASSERT_TRUE(panel_.GetStyle() & WS_VSCROLL) << "the text is taller than the window";
    CRect client;
    panel_.GetClientRect(&client);
    const CPoint press(20, 10);
    panel_.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
    ASSERT_TRUE(panel_.IsMouseSelecting());
    const int startEnd = panel_.GetSelectionEnd().pos;

    // Back to the top, so that the positions collected below start at 0.
    panel_.ScrollTo(0, 0, true);
    // The pointer goes 40 pixels below the client area and a tick scrolls by half of that, 20,
    // which gives 0, 20, 40, 60 over three ticks.
    POINT below{20, client.bottom + 40};
    panel_.ClientToScreen(&below);
    ::SetCursorPos(below.x, below.y);
    ASSERT_TRUE(PumpUntil([&] { return CursorAt(below); })) << "the pointer never got below the window";
    std::vector<int> positions{panel_.GetScrollPos()};
    for (int tick = 0; tick < 3; ++tick) {
        // Ticks are sent by hand so that the count does not depend on the clock. The id is not the
        // caret timer's: while the mouse selects, this tick scrolls too.
        panel_.SendMessage(WM_TIMER, 7);
        positions.push_back(panel_.GetScrollPos());
    }
    EXPECT_EQ((std::vector<int>{0, 20, 40, 60}), positions);
    EXPECT_GT(panel_.GetSelectionEnd().pos, startEnd) << "the selection follows the pointer";
    // The drag goes downwards, so the anchor stays the start of the selection while its end moves.
    EXPECT_EQ(panel_.GetAnchor().pos, panel_.GetSelectionStart().pos);

    // Inside the window nothing scrolls.
    POINT inside{20, 20};
    panel_.ClientToScreen(&inside);
    ::SetCursorPos(inside.x, inside.y);
    ASSERT_TRUE(PumpUntil([&] { return CursorAt(inside); })) << "the pointer never got inside the window";
    // Read only after the pointer has arrived, since the panel's own timer may scroll while
    // messages are pumped and the pointer is still outside.
    const int before = panel_.GetScrollPos();
    panel_.SendMessage(WM_TIMER, 7);
    EXPECT_EQ(before, panel_.GetScrollPos());
    panel_.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
    EXPECT_FALSE(panel_.IsMouseSelecting());
}

TEST_F(TextPanelTest, HintPictureShowsOnAnEmptyTextAndGoesOnTheFirstClick)
{
    // An id without a bitmap is refused and leaves the panel without a hint.
    EXPECT_FALSE(panel_.SetHintBitmap(9999));
    EXPECT_FALSE(panel_.HasHintBitmap());
    ASSERT_TRUE(panel_.SetHintBitmap(IDB_THUMBNAIL_PLACEHOLDER));
    Attach(L"");
    EXPECT_EQ(RGB(0x80, 0x80, 0x80), BufferPixel(0, 0)) << "the picture's grey frame";
    EXPECT_EQ(RGB(0xD0, 0xE0, 0xF0), BufferPixel(3, 3));

    Click(CPoint(100, 100));
    EXPECT_TRUE(panel_.IsEditing());
    panel_.UpdateWindow();
    EXPECT_EQ(kWhite, BufferPixel(0, 0));
    EXPECT_EQ(kWhite, BufferPixel(3, 3));

    // Text hides it too, and detaching an empty text shows it again.
    Type(L"a");
    // The text keeps its typed letter; the hint returns because the panel no longer has a text.
    panel_.DetachText();
    panel_.UpdateWindow();
    EXPECT_EQ(RGB(0x80, 0x80, 0x80), BufferPixel(0, 0));
}

TEST_F(TextPanelTest, CaretBlinksOnEveryTickOfItsHalfSecondTimerUntilEditingEnds)
{
    Attach(L"blink");
    const CPoint at = ClientPointOf(2);
    Click(at);
    EXPECT_EQ(CQVTextPanel::kCaretTimerId, panel_.GetCaretTimer());
    EXPECT_EQ(CQVTextPanel::kBlinkPeriod, panel_.GetCaretTimerPeriod());
    // Three ticks cover both changes, hidden to shown and shown to hidden. The pixel is read
    // without UpdateWindow, so the tick itself has to bring the back buffer up to date.
    for (int tick = 0; tick < 3; ++tick) {
        const bool before = panel_.IsCaretHidden();
        panel_.SendMessage(WM_TIMER, CQVTextPanel::kCaretTimerId);
        EXPECT_NE(before, panel_.IsCaretHidden()) << tick;
        EXPECT_EQ(panel_.IsCaretHidden() ? kWhite : kCaret, BufferPixel(at.x, at.y)) << tick;
    }
    panel_.calls.clear();
    panel_.DetachText();
    EXPECT_EQ(std::vector<std::string>{"EndEdit"}, panel_.calls);
    EXPECT_EQ(0u, panel_.GetCaretTimer());
    EXPECT_FALSE(panel_.IsEditing());
    EXPECT_EQ(nullptr, panel_.GetTextObject());
    // The text object outlives its attachment, so keys sent now must leave it as it was.
    Key(VK_LEFT);
    Type(L"q");
    EXPECT_EQ(L"blink", Text());
}

// A blink changes nothing but the caret: its tick starts no idle update of
// the commands; an auto-scroll tick, another timer or window's does.
TEST_F(TextPanelTest, OnlyATickThatBlinksTheCaretIsNoReasonForIdleWork)
{
    Attach(L"blink");
    const CPoint at = ClientPointOf(2);
    // The message is never sent; IsBlinkTick judges it by its fields and the state of the panel it
    // names. The three variants below each change one field: timer, window, then message.
    const MSG tick{panel_.m_hWnd, WM_TIMER, CQVTextPanel::kCaretTimerId, 0, 0, {}};
    EXPECT_FALSE(CQVTextPanel::IsBlinkTick(tick)) << "not editing";
    Click(at);
    EXPECT_TRUE(CQVTextPanel::IsBlinkTick(tick));
    EXPECT_FALSE(CQVTextPanel::IsBlinkTick(MSG{panel_.m_hWnd, WM_TIMER, 7, 0, 0, {}}));
    EXPECT_FALSE(CQVTextPanel::IsBlinkTick(MSG{frame_.m_hWnd, WM_TIMER, CQVTextPanel::kCaretTimerId, 0, 0, {}}));
    EXPECT_FALSE(CQVTextPanel::IsBlinkTick(MSG{panel_.m_hWnd, WM_PAINT, CQVTextPanel::kCaretTimerId, 0, 0, {}}));
    panel_.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    EXPECT_FALSE(CQVTextPanel::IsBlinkTick(tick)) << "the mouse selects: the tick may scroll";
    panel_.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    EXPECT_TRUE(CQVTextPanel::IsBlinkTick(tick));
    frame_.SetFocus();
    EXPECT_FALSE(CQVTextPanel::IsBlinkTick(tick)) << "no timer without the keys";
}

// The caret timer wakes the program only while it has work: every 500 ms to
// blink the caret of the panel with the keys, every 50 ms while the mouse
// selects (auto-scroll); a panel without the keys has none.
TEST_F(TextPanelTest, TheCaretTimerRunsOnlyWhileThePanelEditsWithTheKeys)
{
    Attach(L"at rest");
    EXPECT_EQ(0u, panel_.GetCaretTimer()) << "not editing";
    const CPoint at = ClientPointOf(2);
    panel_.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(CQVTextPanel::kCaretTimerPeriod, panel_.GetCaretTimerPeriod()) << "the mouse selects";
    panel_.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(CQVTextPanel::kBlinkPeriod, panel_.GetCaretTimerPeriod()) << "the caret blinks";

    frame_.SetFocus();
    EXPECT_EQ(0u, panel_.GetCaretTimer()) << "another window has the keys";
    EXPECT_TRUE(panel_.IsCaretAway());
    const bool hidden = panel_.IsCaretHidden();
    // A tick can already be in the queue when its timer is stopped, so the handler must bear one
    // that comes after the focus has gone.
    panel_.SendMessage(WM_TIMER, CQVTextPanel::kCaretTimerId);
    EXPECT_EQ(hidden, panel_.IsCaretHidden()) << "a late tick blinks nothing";

    panel_.SetFocus();
    EXPECT_EQ(CQVTextPanel::kCaretTimerId, panel_.GetCaretTimer());
    EXPECT_EQ(CQVTextPanel::kBlinkPeriod, panel_.GetCaretTimerPeriod());
    panel_.DetachText();
    EXPECT_EQ(0u, panel_.GetCaretTimer());
    // Without a text, gaining the focus again must not restart the timer that losing it stopped.
    panel_.SetFocus();
    frame_.SetFocus();
    panel_.SetFocus();
    EXPECT_EQ(0u, panel_.GetCaretTimer()) << "the keys without editing";
}

TEST_F(TextPanelTest, RightClickShowsTheFirstSubmenuOfTheContextMenu)
{
    Attach(L"menu");
    // A pointer resting where the menu opens could highlight an item and upset the keys sent to
    // it.
    ASSERT_TRUE(PointerAway());
    ASSERT_TRUE(BringToForeground(frame_.GetSafeHwnd()));
    // The menu runs its own message loop, so the sent click does not return until the menu closes.
    // The keys therefore come from this watcher once a window of the system's menu class appears:
    // Down highlights the first item and Return chooses it.
    CWindowClassWatcher watcher(::GetCurrentThreadId(), L"#32768", [](HWND hMenu) {
        ::PostMessageW(hMenu, WM_KEYDOWN, VK_DOWN, 0);
        ::PostMessageW(hMenu, WM_KEYDOWN, VK_RETURN, 0);
    });
    panel_.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(30, 30));
    panel_.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(30, 30));
    EXPECT_TRUE(watcher.Found());
    // The chosen command may still be in the queue when the menu closes, so messages are pumped
    // until the frame has recorded it.
    EXPECT_TRUE(PumpUntil([&] { return !frame_.commands.empty(); }));
    EXPECT_EQ(std::vector<UINT>{ID_TEXT_TEST_FIRST}, frame_.commands);
    EXPECT_FALSE(panel_.IsEditing()) << "a right click does not start editing";
}

TEST_F(TextPanelTest, OwnerHooksBracketEveryChange)
{
    Attach(L"abc");
    Click(ClientPointOf(3));
    panel_.calls.clear();
    // The d gives "abcd", Backspace takes it off again, Delete at the end finds nothing, and after
    // Left to 2 the last Delete removes the c. Three real changes make three pairs of calls.
    Type(L"d");
    Key(VK_BACK);
    Key(VK_DELETE);  // at the end: no change
    Key(VK_LEFT);
    Key(VK_DELETE);
    EXPECT_EQ(L"ab", Text());
    EXPECT_EQ((std::vector<std::string>{"BeginChange", "TextReplaced", "BeginChange", "TextReplaced", "BeginChange",
                                        "TextReplaced"}),
              panel_.calls);
}

TEST(TextPanelKeyTable, KeysTheTableTakesAndLeaves)
{
    // A key that is taken goes no further, even if it does nothing, while one that is left can
    // still reach the frame's accelerators. Ctrl and Shift together are refused for the editing
    // keys and letters tried here but accepted for Right, where they select by word.
    const struct {
        const char* name;
        UINT key;
        bool ctrl, shift, taken;
    } cases[] = {
        {"backspace", VK_BACK, false, false, true},
        {"shift backspace", VK_BACK, false, true, true},
        {"ctrl backspace does nothing but is taken", VK_BACK, true, false, true},
        {"ctrl shift backspace", VK_BACK, true, true, false},
        {"delete", VK_DELETE, false, false, true},
        {"shift delete cuts", VK_DELETE, false, true, true},
        {"ctrl delete", VK_DELETE, true, false, true},
        {"ctrl shift delete", VK_DELETE, true, true, false},
        {"insert alone", VK_INSERT, false, false, false},
        {"shift insert pastes", VK_INSERT, false, true, true},
        {"ctrl insert copies", VK_INSERT, true, false, true},
        {"ctrl shift insert", VK_INSERT, true, true, false},
        {"left", VK_LEFT, false, false, true},
        {"ctrl shift right", VK_RIGHT, true, true, true},
        {"up", VK_UP, false, true, true},
        {"ctrl up goes on", VK_UP, true, false, false},
        {"ctrl down goes on", VK_DOWN, true, false, false},
        {"ctrl home", VK_HOME, true, false, true},
        {"shift end", VK_END, false, true, true},
        {"ctrl a", 'A', true, false, true},
        {"ctrl shift a", 'A', true, true, false},
        {"a alone is a character", 'A', false, false, false},
        {"ctrl c", 'C', true, false, true},
        {"ctrl v", 'V', true, false, true},
        {"ctrl x", 'X', true, false, true},
        {"page down", VK_NEXT, false, false, false},
        {"escape", VK_ESCAPE, false, false, false},
        {"return comes as a character", VK_RETURN, false, false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.taken, CQVTextPanel::IsTableKey(c.key, c.ctrl, c.shift)) << c.name;
}

TEST_F(TextPanelTest, ALetterTypedReadsTheKeyboardOnceForItsPressAndOnceForItsRelease)
{
    // Under Wine each read of the key state is a trip to the server.
    Attach(L"note");
    Click(ClientPointOf(4));
    // The counters go in after the click, so its reads do not count. They are never reset, so the
    // expected numbers are running totals. The Key helper is avoided because it reads the keyboard
    // state itself.
    ImportCounter<SHORT(WINAPI*)(int)> keyState("user32.dll", "GetKeyState");
    ImportCounter<BOOL(WINAPI*)(BYTE*)> keyboardState("user32.dll", "GetKeyboardState");
    ASSERT_TRUE(keyState.Installed() && keyboardState.Installed());
    auto reads = [&] { return keyState.Calls() + keyboardState.Calls(); };
    panel_.PostMessage(WM_KEYDOWN, 'S', 1);
    PumpPending();
    EXPECT_EQ(1, reads()) << "the press";
    panel_.PostMessage(WM_KEYUP, 'S', 0xC0000001);
    PumpPending();
    EXPECT_EQ(2, reads()) << "and its release";
    // A key of the table reads the modifiers once to find its command.
    const int caret = Selection().first;
    panel_.PostMessage(WM_KEYDOWN, VK_LEFT, 1);
    PumpPending();
    // Two more than before: one read for the press, as for the letter, and one for the modifiers
    // that choose the command.
    EXPECT_EQ(4, reads()) << "a key of the table";
    EXPECT_EQ(std::make_pair(caret - 1, caret - 1), Selection()) << "and moves the caret";
}

TEST_F(TextPanelTest, InsertAndDeleteWithModifiersUseTheClipboard)
{
    Attach(L"cut this");
    Click(ClientPointOf(0));
    Key(VK_RIGHT, true, true);
    ASSERT_EQ(std::make_pair(0, 3), Selection());
    Key(VK_INSERT, true);  // copy
    EXPECT_EQ(L"cut this", Text());
    Key(VK_DELETE, false, true);  // cut
    EXPECT_EQ(L" this", Text());
    Key(VK_END);
    Key(VK_INSERT, false, true);  // paste
    // The caret stands behind the first pasted word, so the second follows it. Pasting leaves the
    // clipboard as it was, which the check at the end confirms.
    Key(VK_INSERT, false, true);
    EXPECT_EQ(L" thiscutcut", Text());
    ClipboardSession session;
    ASSERT_TRUE(session.Open(frame_.m_hWnd));
    std::wstring unicode;
    ASSERT_TRUE(session.GetUnicodeText(unicode));
    EXPECT_EQ(L"cut", unicode);
}

TEST_F(TextPanelTest, ScrollBarShowsOnlyForATextTallerThanTheWindow)
{
    std::wstring tall;
    for (int i = 0; i < 30; ++i)
        tall += L"row\n";
    Attach(tall);
    ASSERT_TRUE(panel_.GetStyle() & WS_VSCROLL);
    SCROLLINFO info{sizeof(info), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(::GetScrollInfo(panel_.m_hWnd, SB_VERT, &info));
    const DoubleRect content = text_.GetContentBounds();
    // The bar works in pixels: its range is the scaled height of the content and its page the 200
    // pixels of the window less 2, so 198.
    EXPECT_EQ(TextViewMapping::Round((content.bottom - content.top) * Scale()), info.nMax);
    EXPECT_EQ(UINT(kPanelHeight - 2), info.nPage) << "the frame: the client less a pixel each side";
    CRect client;
    panel_.GetClientRect(&client);
    EXPECT_NEAR((client.right - 1) / Scale(), text_.GetFrameRect().right, 1e-9) << "laid out beside the bar";

    // Ctrl+End shows the end; the bar scrolled with it.
    Click(ClientPointOf(0));
    Key(VK_END, true);
    EXPECT_GT(panel_.GetScrollPos(), 0);
    const TextLineRecord& last = text_.GetLines().Last();
    // GetScrollY is in text units, so it is subtracted before scaling, unlike GetScrollPos, which
    // is in pixels.
    EXPECT_LE((last.Bottom() - panel_.GetScrollY()) * Scale(), kPanelHeight);

    // Deleting the text takes the bar away again, back at the top.
    Key('A', true);
    Key(VK_DELETE);
    EXPECT_EQ(L"", Text());
    EXPECT_FALSE(panel_.GetStyle() & WS_VSCROLL);
    EXPECT_EQ(0, panel_.GetScrollPos());
    // With the bar gone the text is laid out to the full width again, up to pixel 299.
    EXPECT_NEAR((kPanelWidth - 1) / Scale(), text_.GetFrameRect().right, 1e-9);
}

TEST_F(TextPanelTest, WithoutItsWindowThePanelTouchesNoOtherWindow)
{
    // Both windows are painted first, so that an update region found at the end can only come from
    // the calls on the panel without a window.
    panel_.UpdateWindow();
    frame_.UpdateWindow();
    CQVTextPanel unopened;
    CQVTextObject other;
    other.SetText(L"abc", 3);
    unopened.AttachText(&other);
    unopened.BeginEdit(&other);
    // There is no window to send a character to, so the cast reaches the engine's own OnChar. The
    // caret is at 0, which puts the x before "abc".
    static_cast<CQVEditEngine&>(unopened).OnChar(L'x');
    unopened.SelectAll();
    unopened.RefreshText();
    unopened.DetachText();
    EXPECT_EQ(L"xabc", std::wstring(other.GetText().View()));
    RECT update;
    EXPECT_FALSE(::GetUpdateRect(frame_.m_hWnd, &update, FALSE)) << "a null window handle invalidates every window";
    EXPECT_FALSE(::GetUpdateRect(panel_.m_hWnd, &update, FALSE));
}

TEST_F(TextPanelTest, RefreshAfterAnOutsideChangeKeepsTheSelectionInsideTheText)
{
    Attach(L"a long enough text");
    Click(ClientPointOf(15));
    ASSERT_EQ(std::make_pair(15, 15), Selection());
    // The text shrinks from 18 characters to 5 without the panel knowing, so its caret at 15 lies
    // past the end until RefreshText brings it back to 5. Typing before that would use a stale
    // position.
    text_.SetText(L"short", 5);
    panel_.RefreshText();
    EXPECT_EQ(std::make_pair(5, 5), Selection());
    Type(L"!");
    EXPECT_EQ(L"short!", Text());
}

TEST_F(TextPanelTest, AskedForItsTextLengthThePanelAnswersWithTheTextsLength)
{
    // With no text attached the answer is 0. Afterwards it follows the text as it changes: 18
    // characters, then 20 once two are typed.
    EXPECT_EQ(0, ::SendMessageW(panel_.m_hWnd, WM_GETTEXTLENGTH, 0, 0));
    Attach(L"four words of text");
    EXPECT_EQ(18, ::SendMessageW(panel_.m_hWnd, WM_GETTEXTLENGTH, 0, 0));
    Click(ClientPointOf(4));
    Type(L"ty");
    EXPECT_EQ(20, ::SendMessageW(panel_.m_hWnd, WM_GETTEXTLENGTH, 0, 0));
}

}  // namespace
