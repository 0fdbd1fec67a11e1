// The application's text-colour button on the test application's
// text-format toolbar: what a palette pick, the other-colour dialog and the
// automatic entry leave in the per-command colour map, and what the caller
// keeps before any choice.

#include "ColorCells.h"
#include "ToolkitAppFixture.h"

#include "toolkit/appbuttons/QVColorMenuButton.h"
#include "toolkit/appbuttons/QVFontLists.h"

#include "classlib/tests/DialogTestSupport.h"
#include "classlib/tests/ForegroundTestSupport.h"
#include "classlib/tests/WindowTestSupport.h"

#include <colordlg.h>
#include <gtest/gtest.h>

#include <optional>

namespace {

// Clicks a toolbar colour button and the cells of its popup, then compares two results: the colour
// kept for the command in CommandColorMap and the colour the button itself reports. The fixture's
// own window takes the command and is set as the button's message window before any click. Open
// shows the popup, Pick clicks one cell and waits for the popup window to go, and Stored reads the
// map. The map, the app colours and the menu animation are shared between tests, so SetUp resets
// them before the format bar is created and TearDown resets or restores them.
constexpr COLORREF kPaletteRed = RGB(255, 0, 0);

// Stands for the document: it handles the colour command.
class CColorDocument : public CWnd {
public:
    int m_commands = 0;

    // MFC sends more than executions along this route. A non-null handlerInfo only asks whether a
    // handler exists, so that call answers TRUE without being counted. Codes other than the update
    // and CN_COMMAND return FALSE, meaning unhandled.
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override
    {
        if (id != kQVTextColorCommand)
            return CWnd::OnCmdMsg(id, code, extra, handlerInfo);
        // extra points to a CCmdUI only for this code, so the cast has to stay behind the check.
        if (code == static_cast<int>(CN_UPDATE_COMMAND_UI)) {
            static_cast<CCmdUI*>(extra)->Enable(TRUE);
            return TRUE;
        }
        if (code == CN_COMMAND && !handlerInfo)
            ++m_commands;
        return code == CN_COMMAND;
    }
};

class ColorButtonTest : public ToolkitAppTest {
protected:
    void SetUp() override
    {
        m_savedAnimation = CZYSPToolBar::s_menuAnimation;
        CZYSPToolBar::s_menuAnimation = ZYSPMenuAnimationNone;
        CommandColorMap.RemoveAll();
        CColorMenuButton::ResetAppColors();
        ToolkitAppTest::SetUp();
        // With this MFC flag on, commands without a handler in the frame's route are greyed. The
        // colour command's handler sits in m_document, a separate window.
        m_frame->m_bAutoMenuEnable = FALSE;
        ASSERT_TRUE(CreateTopLevel(m_document, WS_OVERLAPPEDWINDOW, 100, 100));
        ASSERT_TRUE(m_frame->CreateFormatBar());
        CZYSPToolBar& bar = m_frame->m_wndFormatBar;
        // The cast gives null for a button of another class. The assertion below then skips the
        // test body, but TearDown still runs, which is why it checks its windows first.
        m_button = dynamic_cast<CColorMenuButton*>(bar.GetButton(bar.CommandToIndex(kQVTextColorCommand)));
        ASSERT_NE(m_button, nullptr);
        m_button->SetMessageWnd(&m_document);
        PumpPending();
    }
    void TearDown() override
    {
        // A test that stopped early can leave its popup open; it is closed while the frame still
        // exists. The document window goes last because the button was given its address.
        if (CZYSPPopupMenu* popup = CZYSPPopupMenu::GetActiveMenu(); popup && ::IsWindow(popup->GetSafeHwnd()))
            popup->SendMessage(WM_CLOSE);
        ToolkitAppTest::TearDown();
        CZYSPToolBar::s_menuAnimation = m_savedAnimation;
        CommandColorMap.RemoveAll();
        CColorMenuButton::ResetAppColors();
        ClearFontData();
        if (m_document.GetSafeHwnd())
            m_document.DestroyWindow();
    }

    // The pointer goes where the hand clicks: the bars also follow the real cursor.
    static void Click(CWnd& window, CPoint at)
    {
        // Mouse messages carry client coordinates and SetCursorPos takes screen ones, so a copy is
        // converted and at stays as it was.
        CPoint screen = at;
        window.ClientToScreen(&screen);
        ::SetCursorPos(screen.x, screen.y);
        window.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        window.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    }

    // The colour popup after a click on the button, painted once.
    CColorPopup* Open()
    {
        Click(m_frame->m_wndFormatBar, m_button->Rect().CenterPoint());
        auto* popup = DYNAMIC_DOWNCAST(CColorPopup, m_button->GetPopupMenu());
        // The result of the wait is dropped: a popup that does not paint in time is still
        // returned.
        if (popup)
            PumpUntil([popup] { return popup->IsPainted(); });
        return popup;
    }


    // Picks cell in a newly opened popup; the popup has closed afterwards.
    bool Pick(CColorButton* (*find)(CZYSPColorBar&))
    {
        CColorPopup* popup = Open();
        if (!popup)
            return false;
        // The handle is copied before the click, so the wait below never touches the popup object,
        // which may be gone by then.
        const HWND window = popup->GetSafeHwnd();
        CColorButton* cell = find(popup->GetColorBar());
        if (!cell)
            return false;
        Click(popup->GetColorBar(), cell->Rect().CenterPoint());
        return PumpUntil([window] { return !::IsWindow(window); });
    }

    // Seeds the colour with RGB(7, 7, 7) and flag 9, so a look-up that finds nothing can be told
    // from a stored value: an untouched result keeps flag 9, a palette pick gives flag 0.
    static QVColor Stored()
    {
        QVColor color = QVColor::FromRgb(7, 7, 7);
        color.flag = 9;
        LookupCommandColor(kQVTextColorCommand, color);
        return color;
    }

    int m_savedAnimation = 0;
    CColorDocument m_document;
    CColorMenuButton* m_button = nullptr;
};

} // namespace

TEST_F(ColorButtonTest, BeforeAnyChoiceTheCallersValueStays)
{
    const QVColor untouched = Stored();
    EXPECT_EQ(untouched.flag, 9);
    // Builds the same seed as Stored; the two have to change together.
    EXPECT_EQ(untouched, [] {
        QVColor c = QVColor::FromRgb(7, 7, 7);
        c.flag = 9;
        return c;
    }());
    EXPECT_TRUE(m_button->IsMenuOnly());
    EXPECT_TRUE(m_button->IsOtherButtonOn());
    EXPECT_STREQ(m_button->GetOtherLabel(), L"More Color...");
    EXPECT_EQ(m_button->GetAppColor().flag, kQVAutomaticColorMark) << "no colour yet: automatic";
}

TEST_F(ColorButtonTest, APalettePickStoresAnRgbColourForTheCommand)
{
    WhileAppActive([&] {
        // A failed ASSERT inside the lambda leaves only the lambda, so whatever must depend on the
        // pick belongs in here too.
        ASSERT_TRUE(Pick([](CZYSPColorBar& grid) { return PaletteCell(grid, kPaletteRed); }));
        const QVColor stored = Stored();
        EXPECT_EQ(stored.kind, kColorRgb);
        EXPECT_EQ(stored.flag, 0);
        EXPECT_EQ(stored, QVColor::FromRgb(255, 0, 0));
        EXPECT_EQ(m_button->GetColor(), kPaletteRed);
        // The count is polled because the command may arrive after the popup has closed.
        EXPECT_TRUE(PumpUntil([this] { return m_document.m_commands == 1; }));
    });
}

TEST_F(ColorButtonTest, TheOtherColourDialogStoresItsColourAndCancelChangesNothing)
{
    WhileAppActive([&] {
        ASSERT_TRUE(Pick([](CZYSPColorBar& grid) { return PaletteCell(grid, kPaletteRed); }));
        struct Step {
            const char* name;
            int button;
            QVColor stored;
            COLORREF face;
        };
        // Cancel expects the colour left by the OK step, so the order of the rows matters. The
        // watcher types 90 in all three fields before cancelling; a stored RGB(90, 90, 90) would
        // show that Cancel had been ignored.
        const Step steps[] = {
            {"OK", IDOK, QVColor::FromRgb(17, 34, 51), RGB(17, 34, 51)},
            {"Cancel", IDCANCEL, QVColor::FromRgb(17, 34, 51), RGB(17, 34, 51)},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            // The watcher has to exist before Pick, since the click opens the dialog and only this
            // callback fills and ends it. The button command is posted, so the callback returns
            // before the dialog handles it.
            CDialogWatcher watcher(::GetCurrentThreadId(), nullptr, [&](HWND dialog) {
                ::SetDlgItemInt(dialog, COLOR_RED, step.button == IDOK ? 17 : 90, FALSE);
                ::SetDlgItemInt(dialog, COLOR_GREEN, step.button == IDOK ? 34 : 90, FALSE);
                ::SetDlgItemInt(dialog, COLOR_BLUE, step.button == IDOK ? 51 : 90, FALSE);
                ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(step.button, BN_CLICKED),
                               reinterpret_cast<LPARAM>(::GetDlgItem(dialog, step.button)));
            });
            // The result is ignored here, and a popup still open after the dialog is closed at the
            // end of the step, so the next step starts from a closed one.
            Pick([](CZYSPColorBar& grid) { return grid.GetOtherCell(); });
            EXPECT_TRUE(WaitUntil([&] { return watcher.Found(); }, std::chrono::seconds(1)));
            EXPECT_EQ(Stored(), step.stored);
            EXPECT_EQ(m_button->GetColor(), step.face);
            if (CZYSPPopupMenu* popup = CZYSPPopupMenu::GetActiveMenu(); popup && ::IsWindow(popup->GetSafeHwnd()))
                popup->SendMessage(WM_CLOSE);
        }
    });
}

TEST_F(ColorButtonTest, TheAutomaticEntryStoresTheMarkAndTheFaceKeepsItsColour)
{
    WhileAppActive([&] {
        m_button->EnableAutomaticButton(L"Automatic", RGB(0, 0, 0));
        ASSERT_TRUE(Pick([](CZYSPColorBar& grid) { return PaletteCell(grid, kPaletteRed); }));
        // Picking red first gives the face a known colour. The automatic pick then changes the
        // stored flag, while GetColor still returns RGB(255, 0, 0).
        ASSERT_TRUE(Pick([](CZYSPColorBar& grid) { return grid.GetAutomaticCell(); }));
        const QVColor stored = Stored();
        EXPECT_EQ(stored.flag, kQVAutomaticColorMark);
        // The kind is RGB for automatic as well, so only the flag tells the two apart.
        EXPECT_EQ(stored.kind, kColorRgb);
        EXPECT_EQ(m_button->GetColor(), kPaletteRed) << "the face keeps the previous colour";

        // The document shows its selection's colour on the button.
        m_button->SetAppColor(QVColor::FromRgb(1, 2, 3));
        EXPECT_EQ(m_button->GetColor(), RGB(1, 2, 3));
        EXPECT_EQ(m_button->GetAppColor(), QVColor::FromRgb(1, 2, 3));
    });
}
