// Edit-box buttons on toolbars of a frame that records what the bars send:
// contents shared by the buttons of one command, the owner's EN_UPDATE, the
// stored record, the Ctrl editing keys before the frame's accelerators, the
// image button on a vertical bar and the sunken border.

#include "BarTestSupport.h"
#include "CommandFrame.h"
#include "StoredBytes.h"
#include "ToolkitTestToolbars.h"

#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/commandbars/ZYSPToolbarEditBoxButton.h"
#include "toolkit/commandbars/ZYSPVisualManager.h"
#include "toolkit/tests/MemoryCanvas.h"

#include "classlib/Exceptions.h"
#include "classlib/tests/ForegroundTestSupport.h"
#include "classlib/tests/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr UINT kEdit = 41050;   // in the frame's handled range
// The bar's index is added to this, giving 0xE801 and 0xE802.
constexpr UINT kFirstBarId = 0xE801;

// Both bars can carry an edit box of the same command, which is how sharing is tested. A button's
// stored contents and the text of its window are separate things here, and the tests check them
// separately: GetContents for the one, WindowText for the other.
class EditBoxButtonTest : public testing::Test {
protected:
    void SetUp() override
    {
        CZYSPVisualManager::SetDefaultManager(nullptr);
        ASSERT_TRUE(CreateFrame(m_frame, 800, 300));
        m_frame.ShowWindow(SW_SHOWNOACTIVATE);
    }
    void TearDown() override
    {
        // The bars go before their parent frame, and the handle check skips those a test did not
        // create.
        for (CZYSPToolBar& bar : m_bars)
            if (bar.m_hWnd)
                bar.DestroyWindow();
        if (m_frame.m_hWnd)
            m_frame.DestroyWindow();
        // Freed last, because the frame was given this table and may use it while its window
        // exists.
        if (m_accelerators)
            DestroyAcceleratorTable(m_accelerators);
    }

    // A bar at row y with one edit-box button of kEdit after a plain button.
    CZYSPToolbarEditBoxButton* AddEditBar(int index, DWORD align = CBRS_ALIGN_TOP, int y = 0)
    {
        // The index must be 0 or 1, and a different one for each call within a test, since a bar's
        // window is created here.
        CZYSPToolBar& bar = m_bars[index];
        if (!bar.CreateEx(&m_frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | align, CRect(1, 1, 1, 1),
                          kFirstBarId + index))
            return nullptr;
        bar.InsertButton(new CZYSPToolbarButton(ID_TEST_NEW, 0, nullptr, FALSE, TRUE));
        auto* edit = new CZYSPToolbarEditBoxButton(kEdit, 1, ES_AUTOHSCROLL, 120);
        // On refusal the button is still ours to delete; otherwise the bar holds it and the caller
        // just borrows the pointer.
        if (bar.InsertButton(edit) < 0) {
            delete edit;
            return nullptr;
        }
        bar.AdjustButtonLayout();
        // The bar is measured after a first layout, sized to the result, then laid out again so
        // that the edit window ends up at its final place.
        const CSize size = bar.CalcFixedLayout(FALSE, align == CBRS_ALIGN_TOP);
        bar.SetWindowPos(nullptr, 0, y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        bar.AdjustButtonLayout();
        PumpPending();
        return edit;
    }

    static CString WindowText(CZYSPToolbarEditBoxButton& button)
    {
        CString text;
        ::GetWindowTextW(button.GetHwnd(), text.GetBuffer(256), 256);
        // The text was written behind the string's back, so its length has to be set again from
        // the terminating null. At most 255 characters fit.
        text.ReleaseBuffer();
        return text;
    }

    static void Type(HWND window, const wchar_t* text)
    {
        // WM_CHAR is sent to the window itself, so the box needs no focus and has the text when
        // this returns.
        for (const wchar_t* ch = text; *ch; ++ch)
            ::SendMessageW(window, WM_CHAR, *ch, 1);
    }

    std::vector<CCommandFrame::Message> EditUpdates() const
    {
        std::vector<CCommandFrame::Message> updates;
        // In WM_COMMAND the high word of wParam is the notification code, the low word the
        // control's id, and lParam the control's window.
        for (const auto& message : m_frame.Recorded(WM_COMMAND))
            if (HIWORD(message.wParam) == EN_UPDATE)
                updates.push_back(message);
        return updates;
    }

    CCommandFrame m_frame;
    CZYSPToolBar m_bars[2];
    HACCEL m_accelerators = nullptr;
};

// The record as written: the button's fields, then width, style, contents.
Bytes EditRecord(const CZYSPToolbarEditBoxButton& button, const Bytes& contents)
{
    // The contents come in already encoded, because what is stored depends on whether the button
    // has a window, which the caller knows.
    return Concat({
        Int32(kEdit), Int32(static_cast<LONG>(button.m_nStyle)), Int32(button.GetImage()), {0xFF, 0xFE, 0xFF, 0x00},
        Int32(button.m_bUserButton), Int32(0), Int32(button.m_bText), Int32(button.m_bImage),
        Int32(button.GetWidth()), Int32(static_cast<LONG>(button.GetEditStyle())), contents,
    });
}

} // namespace

TEST_F(EditBoxButtonTest, TypingInOneBoxFillsItsTwinAndOnlyTheTypedOneReportsTheUpdate)
{
    CZYSPToolbarEditBoxButton* typed = AddEditBar(0);
    CZYSPToolbarEditBoxButton* twin = AddEditBar(1, CBRS_ALIGN_TOP, 60);
    ASSERT_TRUE(typed && twin);
    ASSERT_TRUE(typed->GetHwnd() && twin->GetHwnd());
    EXPECT_TRUE(::IsWindowVisible(typed->GetHwnd()));
    EXPECT_EQ(typed->Rect().Width(), 120);
    m_frame.Clear();

    Type(typed->GetHwnd(), L"abc");
    // Read before any pump, so the text has to be copied to the twin while the character is being
    // handled.
    EXPECT_STREQ(WindowText(*twin), L"abc") << "the twin's window follows at once";
    EXPECT_STREQ(twin->GetContents(), L"abc");
    EXPECT_STREQ(typed->GetContents(), L"abc");
    ASSERT_TRUE(PumpUntil([&] { return EditUpdates().size() >= 3; }));
    // Pumping once more after the third update lets a surplus one arrive, which makes the exact
    // count below meaningful.
    PumpPending();
    for (const auto& update : EditUpdates()) {
        EXPECT_EQ(LOWORD(update.wParam), kEdit);
        // Both boxes have the same command id, so the window handle is the one thing that tells
        // which of them reported.
        EXPECT_EQ(reinterpret_cast<HWND>(update.lParam), typed->GetHwnd()) << "the twin's own change is not reported";
    }
    EXPECT_EQ(EditUpdates().size(), 3u) << "one per typed character";

    // A button put on a bar later shows the shared contents.
    auto* late = new CZYSPToolbarEditBoxButton(kEdit, 1);
    // The shared text is fetched here before the button is on any bar or has a window.
    late->OnAddToCustomizePage();
    EXPECT_STREQ(late->GetContents(), L"abc");
    ASSERT_GE(m_bars[1].InsertButton(late), 0);
    EXPECT_STREQ(WindowText(*late), L"abc");
}

TEST_F(EditBoxButtonTest, TheRecordHoldsTheWindowTextAndNothingWithoutAWindow)
{
    CZYSPToolbarEditBoxButton loose(kEdit, -1, ES_AUTOHSCROLL, 90);
    loose.SetContents(L"kept");
    // The constructor was given just ES_AUTOHSCROLL, 0x80. The button adds WS_CHILD, 0x40000000,
    // and WS_VISIBLE, 0x10000000.
    EXPECT_EQ(loose.GetEditStyle(), 0x50000080u);
    const Bytes empty = EditRecord(loose, {0xFF, 0xFE, 0xFF, 0x00});
    // Storing takes the text from the edit window. This button has none, so the text set above is
    // not written.
    EXPECT_EQ(Stored([&](CArchive& ar) { loose.Serialize(ar); }), empty);
    // Storing also changes the button: the text set before is gone from it afterwards.
    EXPECT_STREQ(loose.GetContents(), L"") << "a button without a window keeps empty contents";

    CZYSPToolbarEditBoxButton* onBar = AddEditBar(0);
    ASSERT_TRUE(onBar);
    Type(onBar->GetHwnd(), L"Hi");
    const Bytes typed = EditRecord(*onBar, {0xFF, 0xFE, 0xFF, 0x02, 'H', 0, 'i', 0});
    EXPECT_EQ(Stored([&](CArchive& ar) { onBar->Serialize(ar); }), typed);

    CZYSPToolbarEditBoxButton loaded;
    Load(typed, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.m_nID, kEdit);
    EXPECT_EQ(loaded.GetWidth(), 120);
    EXPECT_EQ(loaded.GetEditStyle(), 0x50000080u);
    // The loaded button has no window yet, so this text comes from the record.
    EXPECT_STREQ(loaded.GetContents(), L"Hi");
    EXPECT_EQ(loaded.Rect().Width(), 120);

    // The contents cut short: the width and the contents stay.
    Bytes cut = typed;
    // The contents end in 48 00 69 00 after a length of 2. Dropping three bytes leaves a lone 48,
    // so reading fails inside the string, after the width and style have been read.
    cut.resize(cut.size() - 3);
    CZYSPToolbarEditBoxButton target(kEdit, -1, ES_AUTOHSCROLL, 70);
    target.SetContents(L"old");
    bool raised = false;
    try {
        Load(cut, [&](CArchive& ar) { target.Serialize(ar); });
    } catch (CArchiveException* e) {
        raised = true;
        // The exception is caught by pointer, so the handler has to free it.
        e->Delete();
    }
    EXPECT_TRUE(raised);
    // The width precedes the contents in the record, yet it is still 70: loaded values must not be
    // taken over until the whole record has been read.
    EXPECT_EQ(target.GetWidth(), 70);
    EXPECT_STREQ(target.GetContents(), L"old");
}

TEST_F(EditBoxButtonTest, CtrlCCopiesToTheClipboardFromTheFocusedBoxNotThroughTheFrameAccelerator)
{
    CZYSPToolbarEditBoxButton* edit = AddEditBar(0);
    ASSERT_TRUE(edit);
    const HWND box = edit->GetHwnd();
    Type(box, L"copied");
    // FVIRTKEY makes the letter a virtual key code, and FCONTROL asks for Ctrl, the same
    // combination the edit box uses for copying.
    ACCEL copy = {FCONTROL | FVIRTKEY, 'C', static_cast<WORD>(ID_TEST_COPY)};
    m_accelerators = CreateAcceleratorTableW(&copy, 1);
    m_frame.SetAccelerators(m_accelerators);

    auto pressCtrlC = [](HWND window) {
        BYTE saved[256];
        ::GetKeyboardState(saved);
        BYTE state[256];
        ::GetKeyboardState(state);
        // The high bit marks a key as down. SetKeyboardState changes the table of the calling
        // thread, which is what the key handling looks at.
        state[VK_CONTROL] |= 0x80;
        ::SetKeyboardState(state);
        ::PostMessageW(window, WM_KEYDOWN, 'C', 1);
        // The key is posted because accelerators are translated in the message loop, which a sent
        // message would bypass. It must be pumped before the saved state is put back, or Ctrl
        // would seem to be up.
        PumpPending();
        ::SetKeyboardState(saved);
    };
    auto clipboardText = [] {
        std::wstring text;
        // The clipboard can be open in another program. The result is then an empty string, which
        // fails the comparison.
        if (!::OpenClipboard(nullptr))
            return text;
        if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
            if (const auto* chars = static_cast<const wchar_t*>(::GlobalLock(data))) {
                text = chars;
                ::GlobalUnlock(data);
            }
        }
        ::CloseClipboard();
        return text;
    };

    // The body returns false when the focus or the clipboard could not be had, and true once both
    // key presses have been checked.
    const bool done = InForeground(m_frame.m_hWnd, [&] {
        ::SetFocus(box);
        if (::GetFocus() != box)
            return false;
        ::SendMessageW(box, EM_SETSEL, 0, -1);
        // Emptied first, so that text left from earlier cannot pass for the copy.
        if (!::OpenClipboard(nullptr))
            return false;
        ::EmptyClipboard();
        ::CloseClipboard();
        m_frame.Clear();

        pressCtrlC(box);
        // If the focus moved away during the key press, the outcome says nothing about the box.
        if (::GetFocus() != box)
            return false;
        EXPECT_EQ(clipboardText(), L"copied");
        EXPECT_EQ(m_frame.CommandCount(ID_TEST_COPY), 0) << "the box took the key first";

        // The same key elsewhere in the frame is the accelerator.
        pressCtrlC(m_frame.m_hWnd);
        EXPECT_EQ(m_frame.CommandCount(ID_TEST_COPY), 1);
        return true;
    });
    EXPECT_TRUE(done);
}

TEST_F(EditBoxButtonTest, OnAVerticalBarItIsAnImageButtonWithItsWindowHidden)
{
    CZYSPToolbarEditBoxButton* edit = AddEditBar(0, CBRS_ALIGN_LEFT);
    ASSERT_TRUE(edit);
    ASSERT_TRUE(edit->GetHwnd());
    EXPECT_FALSE(::IsWindowVisible(edit->GetHwnd()));
    // The width of 120 is ignored on a vertical bar, and the button takes the bar's ordinary
    // button size.
    EXPECT_EQ(edit->Rect().Size(), m_bars[0].GetButtonSize());
    EXPECT_TRUE(edit->HaveHotBorder());
    EXPECT_FALSE(edit->OnClick(&m_bars[0], FALSE)) << "the bar runs the command";

    CZYSPToolbarEditBoxButton* wide = AddEditBar(1, CBRS_ALIGN_TOP, 80);
    ASSERT_TRUE(wide);
    EXPECT_TRUE(::IsWindowVisible(wide->GetHwnd()));
    EXPECT_FALSE(wide->HaveHotBorder());
    EXPECT_TRUE(wide->OnClick(&m_bars[1], FALSE)) << "the box takes the click";
    wide->OnSize(200);
    CRect box;
    ::GetWindowRect(wide->GetHwnd(), &box);
    // The edit window is 6 pixels narrower than its button: 200 gives 194.
    EXPECT_EQ(box.Width(), 200 - 6);
}

TEST_F(EditBoxButtonTest, TheBoxIsFramedSunkenAndDisablingDisablesTheWindow)
{
    CZYSPToolbarEditBoxButton* edit = AddEditBar(0);
    ASSERT_TRUE(edit);
    CRect box;
    ::GetWindowRect(edit->GetHwnd(), &box);
    // Drawing uses the bar's client coordinates, so the window's screen rectangle is converted to
    // match.
    m_bars[0].ScreenToClient(&box);
    CRect client;
    m_bars[0].GetClientRect(&client);

    // A fill colour unlikely to be a system colour shows which pixels the drawing left alone.
    MemoryCanvas canvas(client.Width(), client.Height(), RGB(1, 2, 3));
    edit->OnDraw(&canvas.Dc(), edit->Rect(), nullptr, TRUE, FALSE, FALSE);
    // DrawEdge's sunken edge: shadow outside at the top left, highlight
    // outside at the bottom right.
    EXPECT_EQ(canvas.Get(box.left - 1, box.top + 2), ::GetSysColor(COLOR_BTNSHADOW));
    // A rectangle's right edge is exclusive, so this column is the first one outside the window.
    EXPECT_EQ(canvas.Get(box.right, box.bottom - 2), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    // The edge is two pixels wide, so the third pixel out must still have the fill colour.
    EXPECT_EQ(canvas.Get(box.left - 3, box.top + 2), RGB(1, 2, 3)) << "nothing outside the frame";

    // Changing the button's style has to reach the real window, or a greyed box would still accept
    // typing.
    edit->SetStyle(edit->m_nStyle | TBBS_DISABLED);
    EXPECT_FALSE(::IsWindowEnabled(edit->GetHwnd()));
    edit->SetStyle(edit->m_nStyle & ~TBBS_DISABLED);
    EXPECT_TRUE(::IsWindowEnabled(edit->GetHwnd()));
}
