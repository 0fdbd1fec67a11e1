// The customise sheet on the toolkit test application's frame (menu bar, the
// test toolbar and the format toolbar, two document templates with menus of
// their own): its pages and Close strip, customise mode while it is open,
// the command categories built from menus, and what the Commands, Toolbars,
// Menu and Options pages do when the user works them.

#include "PlacingDropSource.h"
#include "PageControls.h"
#include "ToolkitAppFixture.h"

#include "TestAppAnswers.h"

#include "toolkit/commandbars/ZYSPCmdUsageCount.h"
#include "toolkit/commandbars/ZYSPCommandManager.h"
#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/commandbars/ZYSPToolbarButton.h"
#include "toolkit/commandbars/ZYSPToolbarDropTarget.h"
#include "toolkit/customize/ZYSPCustomizePage.h"
#include "toolkit/customize/ZYSPMenuPage.h"
#include "toolkit/customize/ZYSPOptionsPage.h"
#include "toolkit/customize/ZYSPToolbarCustomize.h"
#include "toolkit/customize/ZYSPToolbarsPage.h"
#include "toolkit/docking/ZYSPStackBar.h"
#include "toolkit/frames/ZYSPMenuBar.h"
#include "toolkit/res/ToolkitResource.h"
#include "toolkit/res/ZYSPCustomizeResource.h"

#include "ToolkitTestStrings.h"
#include "ToolkitTestToolbars.h"

#include "classlib/AfxRes.h"
#include "classlib/CommonControls.h"
#include "classlib/OleInit.h"
#include "classlib/tests/ForegroundTestSupport.h"
#include "classlib/tests/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr UINT kNoStringCommand = 41997;   // no string resource
// Command ids used just in menus the tests build below. Two of them share the text "From File" in
// the Commands page test, so that entries of one category collide on their text.
constexpr UINT kPictureFromFile = 41990;
constexpr UINT kClipArtFromFile = 41991;
constexpr UINT kPageSetup = 41992;

// A menu built item by item; destroyed with the object unless taken.
class BuiltMenu {
public:
    BuiltMenu() : m_menu(::CreateMenu()) {}
    // DestroyMenu also destroys the popups attached to the menu, so the handles returned by Popup
    // need no cleanup of their own.
    ~BuiltMenu()
    {
        if (m_menu)
            ::DestroyMenu(m_menu);
    }
    // A copy would hold the same handle and destroy it a second time.
    BuiltMenu(const BuiltMenu&) = delete;
    BuiltMenu& operator=(const BuiltMenu&) = delete;
    // A popup of the given items (id 0: separator) under text.
    HMENU Popup(LPCWSTR text, const std::vector<std::pair<UINT, LPCWSTR>>& items, HMENU parent = nullptr)
    {
        HMENU popup = ::CreatePopupMenu();
        for (const auto& [id, itemText] : items) {
            // Id 0 stands for a separator here, so a real command in these menus needs a nonzero
            // id.
            if (id == 0)
                ::AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
            else
                ::AppendMenuW(popup, MF_STRING, id, itemText);
        }
        ::AppendMenuW(parent ? parent : m_menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup), text);
        // The popup belongs to the menu it was appended to. The handle is returned so that a
        // caller can append further items or pass it as parent for a nested popup.
        return popup;
    }
    // The handle is lent: it is good only while this object lives.
    HMENU Get() const { return m_menu; }

private:
    HMENU m_menu;
};

// The command ids of a button list, in list order. A null list gives an empty vector, so a missing
// category shows up as a failed comparison instead of a crash.
std::vector<UINT> Ids(const CObList* buttons)
{
    std::vector<UINT> ids;
    for (POSITION pos = buttons ? buttons->GetHeadPosition() : nullptr; pos;)
        ids.push_back(static_cast<const CZYSPToolbarButton*>(buttons->GetNext(pos))->m_nID);
    return ids;
}

// The first button with the id, or null when the list is null or has no such button. The button
// stays the list's.
const CZYSPToolbarButton* FindButton(const CObList* buttons, UINT id)
{
    for (POSITION pos = buttons ? buttons->GetHeadPosition() : nullptr; pos;) {
        const auto* button = static_cast<const CZYSPToolbarButton*>(buttons->GetNext(pos));
        if (button->m_nID == id)
            return button;
    }
    return nullptr;
}

// Matches the whole text without regard to case, starting at the top of the list. The result is
// LB_ERR, which is -1, when no entry matches, so a caller checks for >= 0 before using it as an
// index.
int FindText(const CListBox& list, LPCWSTR text)
{
    return list.FindStringExact(-1, text);
}

// Puts a check box into a wanted state and lets the page react. BM_SETCHECK changes the box
// without notifying the parent, so the page learns of it through the Click that follows.
void SetCheckAndClick(CWnd& page, UINT id, BOOL on)
{
    CWnd* control = page.GetDlgItem(id);
    // A failed ASSERT leaves just this helper; the calling test goes on with its next line.
    ASSERT_NE(control, nullptr);
    control->SendMessage(BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED);
    Click(page, id);
}

// Base of the sheet tests. SetUp gives the frame two named bars that may be hidden and a window in
// the status bar's place, and notes the class-wide toolbar settings. TearDown puts those settings
// back, since they are statics that outlive the frame and would reach the next test.
class CustomizeSheetTest : public ToolkitAppTest {
protected:
    // OLE is started here for the drag and drop of the bars and is ended by the last line of
    // TearDown.
    void BeforeMainWindow() override { ASSERT_TRUE(AfxOleInit()); }
    void SetUp() override
    {
        ToolkitAppTest::SetUp();
        ASSERT_NE(m_frame, nullptr);
        // Low on the screen: the sheet goes above it.
        m_frame->SetWindowPos(nullptr, 640, 330, 640, 480, SWP_NOZORDER);
        // The format bar must exist before the loop below, which reaches it through Format().
        ASSERT_TRUE(m_frame->CreateFormatBar());
        // The user may hide these two; their names are their list entries.
        for (CZYSPToolBar* bar : {&Standard(), &Format()}) {
            // The style is added to what the bar already has. The menu bar does not get it here,
            // and the Toolbars page test expects a check box that works for Format and a disabled
            // one for the menu bar.
            bar->SetControlBarStyle(bar->GetControlBarStyle() | ZYSP_CBRS_CLOSE);
        }
        Standard().SetWindowText(L"Standard");
        Format().SetWindowText(L"Format");
        // A window of no toolkit class, where the status bar would be.
        ASSERT_TRUE(m_status.CreateEx(0, L"STATIC", L"Ready", WS_CHILD | WS_VISIBLE, CRect(0, 400, 200, 420), m_frame,
                                      AFX_IDW_STATUS_BAR));
        // The queue of prepared message box answers is global, so an answer left unused by an
        // earlier test would be given to the first prompt of this one.
        TkTestAppAnswers().clear();
        m_animation = CZYSPToolBar::s_menuAnimation;
        m_shadows = CZYSPToolBar::s_bMenuShadows;
        m_tooltips = CZYSPToolBar::s_bShowTooltips;
        m_recentlyUsed = CZYSPToolBar::s_bRecentlyUsedMenus;
        PumpPending();
    }
    void TearDown() override
    {
        // A sheet is still open here when an ASSERT ended the test early. It goes first, while the
        // frame it was opened on still exists, and the pump lets its closing finish before the
        // settings are written back, because closing can itself change the menu animation and
        // shadows.
        if (CZYSPToolbarCustomize* sheet = CZYSPToolbarCustomize::GetOpenSheet()) {
            sheet->DestroyWindow();
            PumpPending();
        }
        CZYSPToolBar::s_menuAnimation = m_animation;
        CZYSPToolBar::s_bMenuShadows = m_shadows;
        CZYSPToolBar::s_bShowTooltips = m_tooltips;
        CZYSPToolBar::s_bRecentlyUsedMenus = m_recentlyUsed;
        // Large icons and the basic commands are not noted in SetUp; they are simply returned to
        // off and empty, whatever the test did.
        CZYSPToolBar::SetLargeIcons(FALSE);
        CZYSPToolBar::GetBasicCommands().RemoveAll();
        TkTestAppAnswers().clear();
        ToolkitAppTest::TearDown();
        // Comes after the base fixture's TearDown, so that OLE is ended last, in the reverse order
        // of the start.
        AfxOleTerm();
    }

    // These three return members of the frame, so the references are good only while m_frame
    // lives.
    CZYSPToolBar& Standard() { return m_frame->m_wndToolBar; }
    CZYSPToolBar& Format() { return m_frame->m_wndFormatBar; }
    CZYSPMenuBar& MenuBar() { return m_frame->m_wndMenuBar; }

    // The sheet the application opens, with extra commands from menu when
    // given; it deletes itself when it closes.
    CZYSPToolbarCustomize* Open(HMENU menu = nullptr)
    {
        // The smart pointer owns the sheet until its window exists. If Create fails, the return of
        // null deletes the sheet here. Menu commands are added before Create, so the categories
        // are complete when the pages come up.
        auto sheet = std::make_unique<CZYSPToolbarCustomize>(m_frame, TRUE, 31);
        if (menu)
            sheet->AddMenuCommands(menu, FALSE);
        if (!sheet->Create())
            return nullptr;
        // Above the frame, out of the way of the bars a drop aims at.
        sheet->SetWindowPos(nullptr, 660, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        PumpPending();
        // From here the sheet owns itself. Keeping the smart pointer would delete it a second
        // time.
        return sheet.release();
    }
    // Activates a page and returns it with its own type, or null when it has no window. A property
    // page gets its window when it is first activated, so its controls cannot be reached before
    // this call.
    template <class Page>
    Page* ShowPage(CZYSPToolbarCustomize* sheet, Page* page)
    {
        sheet->SetActivePage(page);
        PumpPending();
        return page->GetSafeHwnd() ? page : nullptr;
    }
    // Closes the sheet as a press of its Close button would, by the button's command. The sheet
    // deletes itself on the way, so the caller's pointer and the pointers to its pages must not be
    // used afterwards.
    static void Close(CZYSPToolbarCustomize* sheet)
    {
        // The activation goes back to the frame.
        CWnd* close = sheet->GetDlgItem(IDCANCEL);
        sheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(close->GetSafeHwnd()));
        PumpPending();
    }
    // The ids of a bar's items in bar order. The tests take one such list before a change and
    // compare it with a later one to see whether buttons were removed, kept or restored.
    static std::vector<UINT> BarIds(const CZYSPToolBar& bar)
    {
        std::vector<UINT> ids;
        for (int i = 0; i < bar.GetCount(); ++i)
            ids.push_back(bar.GetItemID(i));
        return ids;
    }

    // The tests expect this window to be disabled while the sheet is open, in contrast to the
    // toolbars, the menu bar and the stack bar.
    CWnd m_status;
    // The four class-wide settings as they were before the test, for TearDown.
    int m_animation = 0;
    BOOL m_shadows = FALSE;
    BOOL m_tooltips = FALSE;
    BOOL m_recentlyUsed = FALSE;
};

// ---- The sheet ----

TEST_F(CustomizeSheetTest, ShowsItsFourPagesInOrderWithCloseAtTheBottomRightAndNoHelp)
{
    CZYSPToolbarCustomize* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(CZYSPToolbarCustomize::GetOpenSheet(), sheet);
    CString caption;
    sheet->GetWindowText(caption);
    EXPECT_STREQ(caption.GetString(), L"Customize");

    CTabCtrl* tabs = sheet->GetTabControl();
    ASSERT_NE(tabs, nullptr);
    std::vector<std::wstring> names;
    for (int i = 0; i < tabs->GetItemCount(); ++i) {
        wchar_t text[64] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        // One less than the zeroed buffer, so a terminator remains whatever the length of the
        // text.
        item.cchTextMax = 63;
        tabs->GetItem(i, &item);
        names.emplace_back(text);
    }
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Commands", L"Toolbars", L"Menu", L"Options"}));

    CWnd* help = sheet->GetDlgItem(IDHELP);
    // Either there is no help button or it is hidden. The style bit is read because
    // IsWindowVisible would also depend on the parent windows.
    EXPECT_TRUE(!help || !(help->GetStyle() & WS_VISIBLE));
    CWnd* close = sheet->GetDlgItem(IDCANCEL);
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->GetStyle() & WS_VISIBLE);
    EXPECT_TRUE(close->IsWindowEnabled());
    // The button kind is a number in the low style bits, so it is masked out and compared as a
    // whole. A default push button is the one Enter presses.
    EXPECT_EQ(close->GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_DEFPUSHBUTTON));
    CString closeText;
    close->GetWindowText(closeText);
    EXPECT_STREQ(closeText.GetString(), L"Close");
    CRect client;
    sheet->GetClientRect(&client);
    CRect button;
    close->GetWindowRect(&button);
    sheet->ScreenToClient(&button);
    EXPECT_EQ(button.right, client.right - 8);
    CRect tabRect;
    tabs->GetWindowRect(&tabRect);
    sheet->ScreenToClient(&tabRect);
    // The strip lies below the tab control, and the button's lower edge is at most 16 pixels above
    // the client area's. With a client height of 400, bottoms from 384 to 400 pass.
    EXPECT_GT(button.top, tabRect.bottom);
    EXPECT_LE(button.bottom, client.bottom);
    EXPECT_GE(button.bottom, client.bottom - 16);
}

TEST_F(CustomizeSheetTest, WhileOpenTheFrameWindowsAreDisabledAndTheBarsCustomised)
{
    // A document is opened first so that there is a view, to which the focus must return when the
    // sheet closes.
    CTkAppChildFrame* child = NewDocument();
    ASSERT_NE(child, nullptr);
    PumpPending();
    ASSERT_TRUE(InForeground(m_frame->GetSafeHwnd(), [&] {
        CZYSPToolbarCustomize* sheet = Open();
        // The body runs in a lambda that returns bool, where an ASSERT cannot be used. Returning
        // false makes the ASSERT_TRUE around InForeground fail instead.
        if (!sheet)
            return false;
        EXPECT_FALSE(::IsWindowEnabled(m_frame->m_hWndMDIClient));
        EXPECT_FALSE(m_status.IsWindowEnabled());
        EXPECT_TRUE(Standard().IsWindowEnabled());
        EXPECT_TRUE(MenuBar().IsWindowEnabled());
        EXPECT_TRUE(CZYSPToolBar::IsCustomizeMode());

        Close(sheet);
        EXPECT_EQ(CZYSPToolbarCustomize::GetOpenSheet(), nullptr);
        EXPECT_TRUE(::IsWindowEnabled(m_frame->m_hWndMDIClient));
        EXPECT_TRUE(m_status.IsWindowEnabled());
        EXPECT_FALSE(CZYSPToolBar::IsCustomizeMode());
        CView* view = child->GetActiveView();
        // The focus may arrive through messages handled after the close, so the test pumps until
        // the view has it, for at most 60 seconds.
        return view && PumpUntil([&] { return ::GetFocus() == view->GetSafeHwnd(); }, std::chrono::seconds(60));
    }));
}

TEST_F(CustomizeSheetTest, WhileOpenAStackBarStaysUsable)
{
    ASSERT_TRUE(m_frame->CreateStackBar());
    CZYSPStackBar& stack = m_frame->m_wndStackBar;
    // The check on the enabled state means something only if the bar is a direct child of the
    // frame, as m_status is, which does get disabled.
    ASSERT_EQ(stack.GetParent(), m_frame) << "not a window of the frame itself";
    CZYSPToolbarCustomize* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(stack.IsWindowEnabled());
    EXPECT_FALSE(m_status.IsWindowEnabled());
    Close(sheet);
    EXPECT_TRUE(stack.IsWindowEnabled());
    EXPECT_TRUE(m_status.IsWindowEnabled());
}

// A sheet whose window refuses to be made.
class RefusingSheet : public CZYSPToolbarCustomize {
public:
    using CZYSPToolbarCustomize::CZYSPToolbarCustomize;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // An answer of -1 to WM_CREATE makes Windows destroy the new window and return a null
        // handle. The base class never sees the message, so none of its work on WM_CREATE is done.
        if (message == WM_CREATE)
            return -1;
        return CZYSPToolbarCustomize::WindowProc(message, wParam, lParam);
    }
};

TEST_F(CustomizeSheetTest, SheetWhoseWindowCannotBeMadeAnswersFalseAndStaysTheCreatorsToDelete)
{
    auto sheet = std::make_unique<RefusingSheet>(m_frame, TRUE, 31);
    EXPECT_FALSE(sheet->Create());
    EXPECT_FALSE(sheet->GetSafeHwnd());
    // A failed Create must leave nothing behind: no customise mode, no open sheet on record and an
    // enabled client window. Otherwise the application would stay locked with no sheet to close.
    EXPECT_FALSE(CZYSPToolBar::IsCustomizeMode());
    EXPECT_EQ(CZYSPToolbarCustomize::GetOpenSheet(), nullptr);
    EXPECT_TRUE(::IsWindowEnabled(m_frame->m_hWndMDIClient));
    // Deleting it here is the only delete: the sheet did not delete itself.
    sheet.reset();
}

// ---- Categories ----

TEST_F(CustomizeSheetTest, CategoriesFollowTheMenus)
{
    BuiltMenu menu;
    // The items cover the cases of the category builder: a repeated id, a separator, and empty
    // texts for one id that has a string resource and one that has none.
    HMENU pictures = menu.Popup(L"&Pictures", {{IDS_TEST_COMMAND_WITH_TIP, L"&Open\tCtrl+O"},
                                               {0, nullptr},
                                               {IDS_TEST_COMMAND_WITH_TIP, L"Open &again"},
                                               {ID_TEST_SAVE, L""},
                                               {kNoStringCommand, L""},
                                               {kPageSetup, L"Page &setup...\tCtrl+P"}});
    // The nested popup makes no category of its own in the expected result; its command is listed
    // in "Pictures", after the direct items.
    HMENU sendTo = ::CreatePopupMenu();
    ::AppendMenuW(sendTo, MF_STRING, kPictureFromFile, L"Mail recipient");
    ::AppendMenuW(pictures, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sendTo), L"Send to");
    // The same popup name again in a second menu.
    BuiltMenu second;
    second.Popup(L"Pictures", {{IDS_TEST_COMMAND_WITH_TIP, L"Open"}, {kClipArtFromFile, L"Clip art"}});

    // The sheet lives on the stack and is never given a window. Categories are built in the
    // constructor and in AddMenuCommands, so they can be read without one.
    CZYSPToolbarCustomize sheet(m_frame, TRUE, 31);
    sheet.AddMenuCommands(menu.Get(), FALSE);
    sheet.AddMenuCommands(second.Get(), FALSE);

    const CObList* category = sheet.GetCategory(L"Pictures");
    ASSERT_NE(category, nullptr);
    // The first command is listed once although three items carry it. kNoStringCommand is absent,
    // as neither its item nor a resource gives it a text. kClipArtFromFile comes last because the
    // second "Pictures" popup adds to the existing category instead of starting another.
    EXPECT_EQ(Ids(category),
              (std::vector<UINT>{IDS_TEST_COMMAND_WITH_TIP, ID_TEST_SAVE, kPageSetup, kPictureFromFile, kClipArtFromFile}));
    const CObList* all = sheet.GetCategory(L"All Commands");
    const std::vector<UINT> allIds = Ids(all);
    EXPECT_EQ(std::count(allIds.begin(), allIds.end(), IDS_TEST_COMMAND_WITH_TIP), 1);
    EXPECT_EQ(std::count(allIds.begin(), allIds.end(), kNoStringCommand), 0);

    struct Row {
        UINT id;
        LPCWSTR text;
        LPCWSTR label;
    };
    // Texts lose the ampersand and the shortcut after the tab: "Page &setup...\tCtrl+P" becomes
    // "Page setup...". A label joins the category, any sub-menu and the text, with each word
    // capitalised and the spaces dropped, so "Pictures", "Send to" and "Mail recipient" give
    // "PicturesSendToMailRecipient".
    const Row rows[] = {
        {IDS_TEST_COMMAND_WITH_TIP, L"Open", L"PicturesOpen"},
        {ID_TEST_SAVE, L"Save", L""},   // the empty text took the tooltip, and no label
        {kPageSetup, L"Page setup...", L"PicturesPageSetup..."},
        {kPictureFromFile, L"Mail recipient", L"PicturesSendToMailRecipient"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        const CZYSPToolbarButton* button = FindButton(category, row.id);
        ASSERT_NE(button, nullptr);
        EXPECT_STREQ(button->m_strText.GetString(), row.text);
        EXPECT_STREQ(button->m_strTextCustom.GetString(), row.label);
        EXPECT_NE(FindButton(all, row.id), nullptr);
    }

    // "New Menu" is a category of its one entry, listed in "All Commands" too.
    const CObList* newMenu = sheet.GetCategory(L"New Menu");
    ASSERT_NE(newMenu, nullptr);
    ASSERT_EQ(newMenu->GetCount(), 1);
    const auto* entry = static_cast<const CZYSPToolbarButton*>(newMenu->GetHead());
    // The entry has no command, so its id is 0, and that is the id by which it is looked up in
    // "All Commands" below.
    EXPECT_EQ(entry->m_nID, 0u);
    EXPECT_STREQ(entry->m_strText.GetString(), L"New Menu");
    EXPECT_TRUE(entry->IsKindOf(RUNTIME_CLASS(CZYSPToolbarMenuButton)));
    EXPECT_NE(FindButton(all, 0), nullptr);
    // The order of creation: the application's menus, "New Menu", then the
    // menus added since; "All Commands" is not among them.
    const std::vector<CString>& order = sheet.GetCategoryOrder();
    const auto newMenuAt = std::find(order.begin(), order.end(), CString(L"New Menu"));
    ASSERT_NE(newMenuAt, order.end());
    EXPECT_LT(newMenuAt, std::find(order.begin(), order.end(), CString(L"Pictures")));
    EXPECT_STREQ(order.front().GetString(), L"File");
    EXPECT_EQ(std::count(order.begin(), order.end(), CString(L"All Commands")), 0);
}

TEST_F(CustomizeSheetTest, BarredAndSystemCommandsAreLeftOut)
{
    // The list of barred commands is shared by the whole toolkit. It has to be filled before
    // AddMenuCommands reads it, and it is emptied again straight after, before any check could
    // fail.
    CZYSPToolBar::GetRemovedCommands().AddTail(ID_TEST_OPEN);
    BuiltMenu menu;
    menu.Popup(L"Files", {{ID_TEST_OPEN, L"Open"}, {ID_FILE_MRU_FILE1, L"Recent"}, {ID_TEST_SAVE, L"Save"}});
    CZYSPToolbarCustomize sheet(m_frame, TRUE, 31);
    sheet.AddMenuCommands(menu.Get(), FALSE);
    CZYSPToolBar::GetRemovedCommands().RemoveAll();
    // Of the three items one is left: ID_TEST_OPEN is barred, and ID_FILE_MRU_FILE1 is the class
    // library's id for a recent file, which is no fixed command.
    EXPECT_EQ(Ids(sheet.GetCategory(L"Files")), std::vector<UINT>{ID_TEST_SAVE});
    EXPECT_STREQ(sheet.GetCommandText(ID_TEST_SAVE), L"Save");
    // A command that was left out has no text at all: the answer is null, not an empty string. The
    // barred list is already empty here, so this comes from how the categories were built.
    EXPECT_EQ(sheet.GetCommandText(ID_TEST_OPEN), nullptr);
}

// With sub-menu buttons, a menu holding the class library's window commands
// brings the frame's windows-dialog command into its category.
TEST_F(CustomizeSheetTest, WindowCommandsBringTheWindowsDialogCommandWithSubMenuButtons)
{
    constexpr UINT kWindowsDialog = 41995;
    m_frame->EnableWindowsDialog(kWindowsDialog, L"&Windows...");
    BuiltMenu menu;
    // Names of no menu of the application, whose categories exist already.
    menu.Popup(L"&Panes", {{ID_WINDOW_NEW, L"&New Window"}, {ID_WINDOW_CASCADE, L"&Cascade"}});
    menu.Popup(L"&Storing", {{ID_TEST_SAVE, L"Save"}});
    // The same menu gives two results. Without sub-menu buttons the category has the two window
    // commands alone. With them an entry of id -1 comes first and the windows-dialog command comes
    // last.
    const struct {
        BOOL subMenuButtons;
        std::vector<UINT> panes;
    } rows[] = {
        {FALSE, {ID_WINDOW_NEW, ID_WINDOW_CASCADE}},
        {TRUE, {static_cast<UINT>(-1), ID_WINDOW_NEW, ID_WINDOW_CASCADE, kWindowsDialog}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.subMenuButtons);
        // A new sheet for each row, since commands added to an existing category would mix the
        // results of both rows.
        CZYSPToolbarCustomize sheet(m_frame, TRUE, 31);
        sheet.AddMenuCommands(menu.Get(), row.subMenuButtons);
        EXPECT_EQ(Ids(sheet.GetCategory(L"Panes")), row.panes);
        // Only the menu of window commands brings it.
        const std::vector<UINT> tools = Ids(sheet.GetCategory(L"Storing"));
        EXPECT_EQ(std::count(tools.begin(), tools.end(), kWindowsDialog), 0);
        const CZYSPToolbarButton* entry = FindButton(sheet.GetCategory(L"All Commands"), kWindowsDialog);
        // The BOOL is turned into a real truth value first, so that any nonzero value would
        // compare equal to a found entry.
        EXPECT_EQ(entry != nullptr, row.subMenuButtons != FALSE);
        if (entry)
            EXPECT_STREQ(entry->m_strText.GetString(), L"Windows...");
    }
    m_frame->EnableWindowsDialog(0, nullptr);
}

// The visible top-level window of this thread with that class, or with
// that caption when className is null; null when there is none.
HWND ThreadWindow(LPCWSTR className, LPCWSTR caption)
{
    // The enumeration callback captures nothing, so what it looks for and what it finds travel in
    // this struct through the LPARAM.
    struct Search {
        LPCWSTR className;
        LPCWSTR caption;
        HWND found;
    } search{className, caption, nullptr};
    ::EnumThreadWindows(::GetCurrentThreadId(), [](HWND window, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        // Longer texts are cut to 63 characters and then do not match. Both names the test below
        // looks for fit.
        wchar_t text[64] = L"";
        if (s->className)
            ::GetClassNameW(window, text, 64);
        else
            ::GetWindowTextW(window, text, 64);
        if (::IsWindowVisible(window) && wcscmp(text, s->className ? s->className : s->caption) == 0) {
            s->found = window;
            // FALSE ends the enumeration, so the first match is the one returned.
            return FALSE;
        }
        return TRUE;
    }, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Steps that run from a thread timer inside whatever modal loop is running.
struct TimerSteps {
    // A timer procedure is a plain function and cannot carry captures, so the work to do is kept
    // here. An empty step also tells a waiting test that the work is over.
    static inline std::function<bool()> step;   // true: done
    static void CALLBACK Tick(HWND, UINT, UINT_PTR timer, DWORD)
    {
        // The step says it is done by returning true, and is cleared only after it has returned.
        // It must not clear itself, because that would destroy the function object while it is
        // running.
        if (!step || step()) {
            ::KillTimer(nullptr, timer);
            step = nullptr;
        }
    }
};

// While customising, a toolbar button's context menu offers "&Button
// Appearance...", which opens the appearance dialog on that button.
TEST_F(CustomizeSheetTest, ButtonAppearanceInAButtonsContextMenuOpensTheDialogOnTheButton)
{
    CZYSPToolbarCustomize* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    CZYSPToolBar& bar = Standard();
    // The menu and the dialog are wanted on a real button, so leading separators are passed over.
    int index = 0;
    while (index < bar.GetCount() && bar.GetButton(index)->IsSeparator())
        ++index;
    ASSERT_LT(index, bar.GetCount());
    // A text of the test's own, so that finding it in the dialog shows which button the dialog was
    // opened on.
    bar.GetButton(index)->m_strText = L"Open &Picture";
    CRect rect;
    bar.GetItemRect(index, &rect);
    CPoint at = rect.CenterPoint();
    // WM_CONTEXTMENU carries a screen position, while GetItemRect answers in the bar's client
    // coordinates.
    bar.ClientToScreen(&at);

    bool menuShown = false;
    bool dialogShown = false;
    CString shownText;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Each tick does at most one stage: wait for the menu and type its letter, then wait for the
    // dialog, read it and cancel it. Input is posted, not sent, so that a tick returns at once and
    // the modal loop handles the input itself.
    TimerSteps::step = [&] {
        // After 60 seconds the step gives up. A menu that is still open gets Escape, since its
        // modal loop would otherwise keep the test from going on. The flags then show which stage
        // was not reached.
        if (std::chrono::steady_clock::now() > deadline) {
            if (HWND menu = ThreadWindow(L"#32768", nullptr))
                ::PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
            return true;
        }
        if (!menuShown) {
            // "#32768" is the window class Windows uses for popup menus.
            HWND menu = ThreadWindow(L"#32768", nullptr);
            if (!menu)
                return false;
            menuShown = true;
            ::PostMessageW(menu, WM_CHAR, L'b', 0);   // &Button Appearance...
            return false;
        }
        HWND dialog = ThreadWindow(nullptr, L"Button Appearance");
        if (!dialog)
            return false;
        dialogShown = true;
        // The text is read before the cancel is posted, because the edit control goes away with
        // the dialog.
        wchar_t edit[128] = L"";
        ::GetDlgItemTextW(dialog, IDC_ZYSP_BUTTON_TEXT, edit, 128);
        shownText = edit;
        ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return true;
    };
    // With no window the timer belongs to the thread, and Windows chooses its id, which is why the
    // returned value is kept. Any message loop of this thread dispatches it, including the loops
    // of a menu or a dialog.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 30, &TimerSteps::Tick);
    ASSERT_TRUE(InForeground(m_frame->GetSafeHwnd(), [&] {
        bar.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(bar.GetSafeHwnd()), MAKELPARAM(at.x, at.y));
        // The wait of 90 seconds is longer than the step's own 60, so the step has time to give up
        // in an orderly way before this does.
        return PumpUntil([&] { return !TimerSteps::step; }, std::chrono::seconds(90));
    }));
    ::KillTimer(nullptr, timer);
    TimerSteps::step = nullptr;
    EXPECT_TRUE(menuShown) << "no context menu";
    EXPECT_TRUE(dialogShown) << "the command did not open the dialog";
    EXPECT_STREQ(shownText.GetString(), L"Open &Picture") << "the dialog is not on the button";
    Close(sheet);
}

// ---- Commands page ----

TEST_F(CustomizeSheetTest, CommandsPageListsCategoriesSortsAllCommandsAndDescribesTheSelection)
{
    BuiltMenu menu;
    // "Insert" has no commands of its own; it just holds the two popups that follow, each with one
    // "From File".
    HMENU insert = menu.Popup(L"Insert", {});
    menu.Popup(L"Picture", {{kPictureFromFile, L"From File"}}, insert);
    menu.Popup(L"Clip Art", {{kClipArtFromFile, L"From File"}}, insert);
    menu.Popup(L"Tips", {{IDS_TEST_COMMAND_WITH_TIP, L"Open"}});
    CZYSPToolbarCustomize* sheet = Open(menu.Get());
    ASSERT_NE(sheet, nullptr);
    CZYSPCustomizePage* page = sheet->GetCommandsPage();
    ASSERT_TRUE(page->GetSafeHwnd());
    CListBox& categories = page->GetCategoryList();
    const std::vector<std::wstring> names = ListTexts(categories);
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names.back(), L"All Commands");
    EXPECT_NE(std::find(names.begin(), names.end(), L"New Menu"), names.end());
    EXPECT_EQ(categories.GetCurSel(), 0);

    // Two "From File" entries in one category show their labels.
    const int insertAt = FindText(categories, L"Insert");
    ASSERT_GE(insertAt, 0);
    categories.SetCurSel(insertAt);
    // SetCurSel does not notify the parent, so the test sends the LBN_SELCHANGE that a click of
    // the user would cause. The same is done after the other selections made by code.
    page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ZYSP_CATEGORIES, LBN_SELCHANGE), reinterpret_cast<LPARAM>(categories.m_hWnd));
    // The popup names tell the two apart: "Insert", "Picture" and "From File" make
    // "InsertPictureFromFile".
    EXPECT_EQ(ListTexts(page->GetCommandList()),
              (std::vector<std::wstring>{L"InsertPictureFromFile", L"InsertClipArtFromFile"}));

    // "All Commands" is sorted by what it shows.
    categories.SetCurSel(categories.GetCount() - 1);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ZYSP_CATEGORIES, LBN_SELCHANGE), reinterpret_cast<LPARAM>(categories.m_hWnd));
    CButtonsTextList& commands = page->GetCommandList();
    const std::vector<std::wstring> all = ListTexts(commands);
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));

    EXPECT_NE(std::find(all.begin(), all.end(), L"New Menu"), all.end());
    // In "All Commands" the entry shows its label, category included, although its text is just
    // "Open".
    EXPECT_NE(std::find(all.begin(), all.end(), L"TipsOpen"), all.end());

    // A command is described by its prompt, "New Menu" by its text.
    const struct {
        LPCWSTR entry;
        LPCWSTR description;
    } rows[] = {{L"TipsOpen", L"Opens an existing document"}, {L"New Menu", L"New Menu"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.entry);
        const int at = FindText(commands, row.entry);
        ASSERT_GE(at, 0);
        commands.SetCurSel(at);
        page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ZYSP_COMMANDS, LBN_SELCHANGE), reinterpret_cast<LPARAM>(commands.m_hWnd));
        EXPECT_STREQ(page->GetDescription().GetString(), row.description);
        CString shown;
        page->GetDlgItem(IDC_ZYSP_COMMAND_DESCRIPTION)->GetWindowText(shown);
        EXPECT_STREQ(shown.GetString(), row.description);
        // The page's selected button must be the very object behind the list entry, not another
        // button with the same command.
        EXPECT_EQ(page->GetSelectedButton(), commands.GetButton(at));
    }
}

TEST_F(CustomizeSheetTest, CommandDraggedFromTheListBecomesAButtonOfTheToolbar)
{
    BuiltMenu menu;
    menu.Popup(L"Tips", {{IDS_TEST_COMMAND_WITH_TIP, L"Open"}});
    CZYSPToolbarCustomize* sheet = Open(menu.Get());
    ASSERT_NE(sheet, nullptr);
    CZYSPCustomizePage* page = sheet->GetCommandsPage();
    CListBox& categories = page->GetCategoryList();
    categories.SetCurSel(FindText(categories, L"Tips"));
    page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ZYSP_CATEGORIES, LBN_SELCHANGE), reinterpret_cast<LPARAM>(categories.m_hWnd));
    CButtonsTextList& commands = page->GetCommandList();
    ASSERT_EQ(commands.GetCount(), 1);

    // This source replaces the real drag and drop for the test: the drop point is set by hand in
    // m_dropAt, so the mouse need not be moved.
    PlacingDropSource source;
    CZYSPToolbarDropSource* previous = CZYSPToolBar::ReplaceDropSource(&source);
    const std::vector<UINT> before = BarIds(Format());
    bool dropped = false;
    ASSERT_TRUE(InForeground(m_frame->GetSafeHwnd(), [&] {
        CRect first;
        Format().GetItemRect(0, &first);
        // Two pixels inside the left edge of the first button, so the drop falls in front of it.
        // That is why index 0 is expected below.
        CPoint dropAt(first.left + 2, first.CenterPoint().y);
        Format().ClientToScreen(&dropAt);
        source.m_dropAt = dropAt;
        CRect entry;
        commands.GetItemRect(0, &entry);
        // The press selects the entry and starts the drag.
        commands.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(entry.CenterPoint().x, entry.CenterPoint().y));
        PumpPending();
        // CommandToIndex gives a negative value while the command is not on the bar.
        dropped = Format().CommandToIndex(IDS_TEST_COMMAND_WITH_TIP) >= 0;
        return dropped;
    }));
    // The earlier source goes back before the local one ends with this test, so the toolbar class
    // is not left with a pointer to it.
    CZYSPToolBar::ReplaceDropSource(previous);
    EXPECT_TRUE(dropped);
    EXPECT_EQ(Format().CommandToIndex(IDS_TEST_COMMAND_WITH_TIP), 0);
    // One more button than before: the drop inserts and does not replace the button it lands on.
    EXPECT_EQ(Format().GetCount(), static_cast<int>(before.size()) + 1);
    // The list keeps its own button, which never carries the drag flag.
    EXPECT_FALSE(commands.GetButton(0)->m_bDragFromCollection);
    EXPECT_FALSE(Format().GetButton(0)->m_bDragFromCollection);
}

// ---- Toolbars page ----

TEST_F(CustomizeSheetTest, ToolbarsPageListsTheBarsAndShowsOrHidesThemAtOnce)
{
    CZYSPToolbarCustomize* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    CZYSPToolbarsPage* page = ShowPage(sheet, sheet->GetToolbarsPage());
    ASSERT_NE(page, nullptr);
    CZYSPExCheckList& list = page->GetToolbarList();
    // The entries are the window texts set in SetUp and the menu bar's own, in alphabetical order.
    EXPECT_EQ(ListTexts(list), (std::vector<std::wstring>{L"Format", L"Menu Bar", L"Standard"}));
    for (UINT id : {IDC_ZYSP_NEW_TOOLBAR, IDC_ZYSP_RENAME_TOOLBAR, IDC_ZYSP_DELETE_TOOLBAR})
        EXPECT_FALSE(IsShown(*page, id)) << id;
    EXPECT_TRUE(IsShown(*page, IDC_ZYSP_TEXT_LABELS));

    const int format = FindText(list, L"Format");
    const int menu = FindText(list, L"Menu Bar");
    EXPECT_EQ(list.GetCheck(format), 1);
    EXPECT_TRUE(list.IsCheckEnabled(format));
    EXPECT_FALSE(list.IsCheckEnabled(menu));

    // Selection sets the buttons: the menu bar resets, has no text labels.
    list.SetCurSel(menu);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ZYSP_TOOLBAR_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list.m_hWnd));
    EXPECT_TRUE(IsEnabled(*page, IDC_ZYSP_RESET_TOOLBAR));
    EXPECT_FALSE(IsEnabled(*page, IDC_ZYSP_TEXT_LABELS));
    list.SetCurSel(format);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ZYSP_TOOLBAR_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list.m_hWnd));
    EXPECT_TRUE(IsEnabled(*page, IDC_ZYSP_TEXT_LABELS));

    // Unchecking hides the bar at once, checking shows it.
    const auto check = [&](int index, int state) {
        // SetCheck does not notify the page, so the lambda sends the CLBN_CHKCHANGE that a click
        // on the box would cause. The entry is selected first, as it would be by such a click.
        list.SetCurSel(index);
        list.SetCheck(index, state);
        page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ZYSP_TOOLBAR_LIST, CLBN_CHKCHANGE), reinterpret_cast<LPARAM>(list.m_hWnd));
        PumpPending();
    };
    check(format, 0);
    EXPECT_FALSE(Format().IsWindowVisible());
    check(format, 1);
    EXPECT_TRUE(Format().IsWindowVisible());
    // The menu bar cannot be hidden: its check comes back.
    check(menu, 0);
    EXPECT_TRUE(MenuBar().IsWindowVisible());
    EXPECT_EQ(list.GetCheck(menu), 1);

    // A bar hidden elsewhere loses its check.
    m_frame->ShowControlBar(&Standard(), FALSE, FALSE, FALSE);
    PumpPending();
    EXPECT_EQ(list.GetCheck(FindText(list, L"Standard")), 0);
    m_frame->ShowControlBar(&Standard(), TRUE, FALSE, FALSE);
    PumpPending();
    EXPECT_EQ(list.GetCheck(FindText(list, L"Standard")), 1);
}

TEST_F(CustomizeSheetTest, ResetAllAsksAndOnYesRestoresTheResourceButtonsAndImages)
{
    const std::vector<UINT> original = BarIds(Standard());
    // Noted before the change, both to build a different number from it and to recognise the
    // default again after the reset.
    const int openImage = GetCommandManager()->GetCommandImage(ID_FILE_OPEN);
    ASSERT_GE(openImage, 0);
    CZYSPToolbarCustomize* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    CZYSPToolbarsPage* page = ShowPage(sheet, sheet->GetToolbarsPage());
    ASSERT_NE(page, nullptr);

    // Two kinds of change, as the reset has to undo both: the bar's own buttons, and the image
    // number kept for a command by the command manager.
    const auto change = [&] {
        Standard().RemoveButton(0);
        GetCommandManager()->SetCommandImage(ID_FILE_OPEN, openImage + 1);
    };
    change();
    const std::vector<UINT> changed = BarIds(Standard());

    // No keeps everything.
    TkTestAppAnswers().push_back(IDNO);
    Click(*page, IDC_ZYSP_RESET_ALL);
    ASSERT_EQ(m_app->m_prompts.size(), 1u);
    EXPECT_STREQ(m_app->m_prompts.back().GetString(),
                 L"All your changes will be lost! Do you really want to reset all toolbars and menus?");
    EXPECT_EQ(m_app->m_promptTypes.back(), static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(BarIds(Standard()), changed);
    EXPECT_EQ(GetCommandManager()->GetCommandImage(ID_FILE_OPEN), openImage + 1);

    // Yes puts back the resource's buttons and the default images.
    TkTestAppAnswers().push_back(IDYES);
    Click(*page, IDC_ZYSP_RESET_ALL);
    EXPECT_EQ(BarIds(Standard()), original);
    EXPECT_EQ(GetCommandManager()->GetCommandImage(ID_FILE_OPEN), openImage);
}

TEST_F(CustomizeSheetTest, ResetOfOneToolbarNamesItAndActsOnlyOnYes)
{
    const std::vector<UINT> original = BarIds(Standard());
    CZYSPToolbarCustomize* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    CZYSPToolbarsPage* page = ShowPage(sheet, sheet->GetToolbarsPage());
    ASSERT_NE(page, nullptr);
    CZYSPExCheckList& list = page->GetToolbarList();
    // The reset button acts on the selected entry, and the prompt quotes that entry's name, the
    // one SetUp gave the bar.
    list.SetCurSel(FindText(list, L"Standard"));
    page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ZYSP_TOOLBAR_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list.m_hWnd));
    Standard().RemoveButton(0);
    const std::vector<UINT> changed = BarIds(Standard());

    TkTestAppAnswers().push_back(IDNO);
    Click(*page, IDC_ZYSP_RESET_TOOLBAR);
    ASSERT_EQ(m_app->m_prompts.size(), 1u);
    EXPECT_STREQ(m_app->m_prompts.back().GetString(),
                 L"All your changes will be lost! Do you really want to reset the toolbar 'Standard'?");
    EXPECT_EQ(BarIds(Standard()), changed);
    TkTestAppAnswers().push_back(IDYES);
    Click(*page, IDC_ZYSP_RESET_TOOLBAR);
    EXPECT_EQ(BarIds(Standard()), original);
}

// ---- Menu page ----

TEST_F(CustomizeSheetTest, MenuPageShowsTheChosenMenuAndClosingPutsThePreviousBack)
{
    const HMENU before = MenuBar().GetHMenu();
    ASSERT_NE(before, nullptr);
    CZYSPToolbarCustomize* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    CZYSPMenuPage* page = ShowPage(sheet, sheet->GetMenuPage());
    ASSERT_NE(page, nullptr);
    CComboBox& menus = page->GetFrameMenuList();
    std::vector<std::wstring> entries;
    for (int i = 0; i < menus.GetCount(); ++i) {
        CString text;
        menus.GetLBText(i, text);
        entries.emplace_back(text.GetString());
    }
    // The two document templates' menus come first and the default menu last, so index 2 is the
    // default one. With no document open it is the one selected.
    EXPECT_EQ(entries, (std::vector<std::wstring>{L"Sheet", L"Note", L"Default Menu"}));
    EXPECT_EQ(menus.GetCurSel(), 2);
    EXPECT_STREQ(page->GetDescription().GetString(), L"Default application menu. Appears when no documents are open.");
    // No context-menu manager: its group is hidden.
    for (UINT id : {IDC_ZYSP_CONTEXT_MENUS, IDC_ZYSP_CONTEXT_GROUP, IDC_ZYSP_CONTEXT_HINT, IDC_ZYSP_RESET_CONTEXT_MENU})
        EXPECT_FALSE(IsShown(*page, id)) << id;

    menus.SetCurSel(0);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ZYSP_FRAME_MENUS, CBN_SELCHANGE), reinterpret_cast<LPARAM>(menus.m_hWnd));
    // The bar shows the template's own shared menu, not a copy, so the handles can be compared.
    EXPECT_EQ(MenuBar().GetHMenu(), m_app->m_template->m_hMenuShared);
    EXPECT_STREQ(page->GetDescription().GetString(), L"Sheet");
    // The sheet menu's third popup is its Window menu.
    EXPECT_EQ(MenuBar().GetRegularButtonsCount(), 3);

    Close(sheet);
    EXPECT_EQ(MenuBar().GetHMenu(), before);
    // The default menu has two popups and the sheet menu three, so the count shows that the bar's
    // buttons were rebuilt along with the handle.
    EXPECT_EQ(MenuBar().GetRegularButtonsCount(), 2);
}

TEST_F(CustomizeSheetTest, MenuResetReachesTheTemplatesOpenChildFrames)
{
    CTkAppChildFrame* child = NewDocument();
    ASSERT_NE(child, nullptr);
    PumpPending();
    const HMENU old = m_app->m_template->m_hMenuShared;
    CZYSPToolbarCustomize* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    CZYSPMenuPage* page = ShowPage(sheet, sheet->GetMenuPage());
    ASSERT_NE(page, nullptr);
    CComboBox& menus = page->GetFrameMenuList();
    ASSERT_EQ(menus.GetCurSel(), 0) << "the active document's menu is on the bar";

    TkTestAppAnswers().push_back(IDNO);
    Click(*page, IDC_ZYSP_RESET_FRAME_MENU);
    ASSERT_EQ(m_app->m_prompts.size(), 1u);
    EXPECT_STREQ(m_app->m_prompts.back().GetString(),
                 L"All your changes will be lost! Do you really want to reset the menu 'Sheet'?");
    // After No the template still has the very same handle, so nothing was reloaded.
    EXPECT_EQ(m_app->m_template->m_hMenuShared, old);

    // Entries already recorded by the frame are passed over, so that only the resets caused by the
    // click below are compared.
    const size_t resetsBefore = m_frame->m_menuResets.size();
    TkTestAppAnswers().push_back(IDYES);
    Click(*page, IDC_ZYSP_RESET_FRAME_MENU);
    const HMENU fresh = m_app->m_template->m_hMenuShared;
    EXPECT_NE(fresh, old);
    EXPECT_TRUE(::IsMenu(fresh));
    // The old menu is destroyed by the reset. A child frame or a menu bar that still held its
    // handle would be using a dead menu, which is why both are checked against the new one.
    EXPECT_FALSE(::IsMenu(old));
    EXPECT_EQ(child->m_hMenuShared, fresh);
    EXPECT_EQ(MenuBar().GetHMenu(), fresh);
    // Exactly one notice reached the frame, and it carried the resource id of the reset menu.
    EXPECT_EQ(std::vector<WPARAM>(m_frame->m_menuResets.begin() + resetsBefore, m_frame->m_menuResets.end()),
              std::vector<WPARAM>{IDR_TKAPP_DOCTYPE});

    Close(sheet);
    EXPECT_EQ(MenuBar().GetHMenu(), fresh) << "the reset menu took the start menu's place";
}

TEST_F(CustomizeSheetTest, MenuPageFollowsAResetOfTheMenuBarFromTheToolbarsPage)
{
    CZYSPToolbarCustomize* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    CZYSPMenuPage* menuPage = ShowPage(sheet, sheet->GetMenuPage());
    ASSERT_NE(menuPage, nullptr);
    CComboBox& menus = menuPage->GetFrameMenuList();
    // Index 1 is "Note". A menu other than the default is chosen so that the later return to the
    // default can be seen.
    menus.SetCurSel(1);
    menuPage->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ZYSP_FRAME_MENUS, CBN_SELCHANGE), reinterpret_cast<LPARAM>(menus.m_hWnd));
    ASSERT_EQ(MenuBar().GetHMenu(), m_app->m_noteTemplate->m_hMenuShared);

    CZYSPToolbarsPage* toolbarsPage = ShowPage(sheet, sheet->GetToolbarsPage());
    ASSERT_NE(toolbarsPage, nullptr);
    CZYSPExCheckList& list = toolbarsPage->GetToolbarList();
    list.SetCurSel(FindText(list, L"Menu Bar"));
    toolbarsPage->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ZYSP_TOOLBAR_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list.m_hWnd));
    TkTestAppAnswers().push_back(IDYES);
    Click(*toolbarsPage, IDC_ZYSP_RESET_TOOLBAR);

    // The menus were loaded anew; with no document open the page shows the
    // default menu, and that is the one on the bar.
    EXPECT_EQ(menus.GetCurSel(), 2);
    EXPECT_EQ(menuPage->GetShownMenu(), MenuBar().GetHMenu());
    EXPECT_EQ(MenuBar().GetHMenu(), MenuBar().GetDefaultMenu());
    EXPECT_TRUE(::IsMenu(MenuBar().GetHMenu()));
    // Closing puts the start menu back on the bar. That must be the reloaded default menu, so both
    // the handle's validity and its identity are checked again after the close.
    Close(sheet);
    EXPECT_TRUE(::IsMenu(MenuBar().GetHMenu()));
    EXPECT_EQ(MenuBar().GetHMenu(), MenuBar().GetDefaultMenu());
}

TEST_F(CustomizeSheetTest, AnimationAndShadowsChangeOnlyWhenTheSheetCloses)
{
    // Known starting values that differ from what is chosen below, so that a change made too early
    // would show.
    CZYSPToolBar::s_menuAnimation = 0;
    CZYSPToolBar::s_bMenuShadows = FALSE;
    CZYSPToolbarCustomize* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    CZYSPMenuPage* page = ShowPage(sheet, sheet->GetMenuPage());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(IsShown(*page, IDC_ZYSP_MENU_ANIMATION));
    EXPECT_TRUE(IsShown(*page, IDC_ZYSP_MENU_SHADOWS));
    CWnd* animation = page->GetDlgItem(IDC_ZYSP_MENU_ANIMATION);
    // Four choices; the chosen position is itself the stored value, so index 2 becomes an
    // s_menuAnimation of 2 once the sheet is closed.
    ASSERT_EQ(animation->SendMessage(CB_GETCOUNT), 4);
    animation->SendMessage(CB_SETCURSEL, 2);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ZYSP_MENU_ANIMATION, CBN_SELCHANGE), reinterpret_cast<LPARAM>(animation->m_hWnd));
    SetCheckAndClick(*page, IDC_ZYSP_MENU_SHADOWS, TRUE);
    EXPECT_EQ(CZYSPToolBar::s_menuAnimation, 0);
    EXPECT_FALSE(CZYSPToolBar::s_bMenuShadows);

    Close(sheet);
    EXPECT_EQ(CZYSPToolBar::s_menuAnimation, 2);
    EXPECT_TRUE(CZYSPToolBar::s_bMenuShadows);
}

// ---- Options page ----

TEST_F(CustomizeSheetTest, OptionsActAtOnceWithTheirEnablingRules)
{
    CZYSPToolBar::s_bShowTooltips = TRUE;
    CZYSPToolBar::s_bRecentlyUsedMenus = TRUE;
    // With one basic command the personalised menu boxes are shown; the next test has none and
    // expects them hidden. The commands must be set before the page is made.
    CZYSPToolBar::AddBasicCommand(ID_FILE_NEW);
    // One use is recorded so that the total is above zero. Otherwise the reset at the end would
    // have nothing to clear and could not be told from doing nothing.
    ZYSPCommandUsage().AddCommand(ID_TEST_SAVE);
    ASSERT_GT(ZYSPCommandUsage().GetTotal(), 0u);
    CZYSPToolbarCustomize* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    CZYSPOptionsPage* page = ShowPage(sheet, sheet->GetOptionsPage());
    ASSERT_NE(page, nullptr);
    // The Visualizations button is never there.
    EXPECT_FALSE(IsShown(*page, IDC_ZYSP_VISUALIZATIONS));
    EXPECT_TRUE(IsShown(*page, IDC_ZYSP_RECENTLY_USED_MENUS));
    EXPECT_TRUE(IsEnabled(*page, IDC_ZYSP_SHOW_SHORTCUTS));
    EXPECT_TRUE(IsEnabled(*page, IDC_ZYSP_SHOW_ALL_AFTER_DELAY));

    SetCheckAndClick(*page, IDC_ZYSP_SHOW_TOOLTIPS, FALSE);
    EXPECT_FALSE(CZYSPToolBar::s_bShowTooltips);
    // The box for shortcuts depends on the one for tooltips and is disabled with it. The box for
    // showing all after a delay depends on recently used menus in the same way.
    EXPECT_FALSE(IsEnabled(*page, IDC_ZYSP_SHOW_SHORTCUTS));
    SetCheckAndClick(*page, IDC_ZYSP_SHOW_TOOLTIPS, TRUE);
    EXPECT_TRUE(CZYSPToolBar::s_bShowTooltips);
    EXPECT_TRUE(IsEnabled(*page, IDC_ZYSP_SHOW_SHORTCUTS));

    SetCheckAndClick(*page, IDC_ZYSP_RECENTLY_USED_MENUS, FALSE);
    EXPECT_FALSE(CZYSPToolBar::s_bRecentlyUsedMenus);
    EXPECT_FALSE(IsEnabled(*page, IDC_ZYSP_SHOW_ALL_AFTER_DELAY));

    SetCheckAndClick(*page, IDC_ZYSP_LARGE_ICONS, TRUE);
    EXPECT_TRUE(CZYSPToolBar::IsLargeIcons());

    TkTestAppAnswers().push_back(IDNO);
    Click(*page, IDC_ZYSP_RESET_USAGE_DATA);
    // The record survives a No and is emptied by a Yes, so the two clicks make two prompts.
    EXPECT_GT(ZYSPCommandUsage().GetTotal(), 0u);
    TkTestAppAnswers().push_back(IDYES);
    Click(*page, IDC_ZYSP_RESET_USAGE_DATA);
    EXPECT_EQ(ZYSPCommandUsage().GetTotal(), 0u);
    ASSERT_EQ(m_app->m_prompts.size(), 2u);
    // Find answers 0 when the prompt begins with this text; the rest of the wording is left open.
    EXPECT_EQ(m_app->m_prompts[0].Find(L"This will delete the record of commands you've used"), 0);
}

TEST_F(CustomizeSheetTest, PersonalisedMenuBoxesAreHiddenWithoutBasicCommands)
{
    CZYSPToolBar::GetBasicCommands().RemoveAll();
    CZYSPToolbarCustomize* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    CZYSPOptionsPage* page = ShowPage(sheet, sheet->GetOptionsPage());
    ASSERT_NE(page, nullptr);
    for (UINT id : {IDC_ZYSP_RECENTLY_USED_MENUS, IDC_ZYSP_SHOW_ALL_AFTER_DELAY, IDC_ZYSP_RESET_USAGE_DATA,
                    IDC_ZYSP_PERSONAL_LABEL, IDC_ZYSP_PERSONAL_LINE}) {
        EXPECT_FALSE(IsShown(*page, id)) << id;
        // Hidden alone is not enough: a hidden control that is still enabled could be reached by
        // its keyboard shortcut.
        EXPECT_FALSE(IsEnabled(*page, id)) << id;
    }
}

} // namespace

namespace {

// Needs no fixture, as the table is static and is read without a sheet or a frame.
TEST(CustomizeSheetHelpIds, PairEveryPageControlWithItsTopicAndEndWithZeros)
{
    const DWORD* ids = CZYSPToolbarCustomize::GetHelpIds();
    std::vector<DWORD> controls;
    int at = 0;
    // The table is a flat run of pairs, control id then topic id, so the index moves by two and
    // ends on the first control id of 0.
    for (; ids[at] != 0; at += 2) {
        // The topic is the control id plus a fixed offset: 16601 is 0x40D9, and its topic is
        // 0x450D9.
        EXPECT_EQ(ids[at + 1], ids[at] + 0x41000) << ids[at];
        controls.push_back(ids[at]);
    }
    // The end is a pair of zeros, and the loop has looked only at the first of them.
    EXPECT_EQ(ids[at + 1], 0u);
    std::vector<DWORD> expected;
    // Both ends of each range are included, so 16601 to 16603 gives three ids. The six ranges make
    // 34 ids, and the comparison also fixes their order in the table.
    for (const auto& [first, last] : {std::pair<DWORD, DWORD>{16601, 16603}, {16611, 16617}, {16621, 16626},
                                      {16631, 16634}, {16641, 16647}, {16651, 16657}}) {
        for (DWORD id = first; id <= last; ++id)
            expected.push_back(id);
    }
    EXPECT_EQ(controls, expected);
}

} // namespace
