// The menu bar in the toolkit test application: its buttons from the
// frame's menus, the maximised child's buttons, keys, personalised menus,
// tooltips while a menu is open, per-menu layouts when documents of two types
// take turns, and its state in the registry (one key per menu, never a
// caption button).

#include "ToolkitAppFixture.h"

#include "toolkit/commandbars/ZYSPCmdUsageCount.h"
#include "toolkit/commandbars/ZYSPCustomizeButton.h"
#include "toolkit/commandbars/ZYSPMenuHash.h"
#include "toolkit/commandbars/ZYSPPopupMenuBar.h"
#include "toolkit/customize/ZYSPToolbarMenuButtonsButton.h"
#include "toolkit/frames/ZYSPMenuBar.h"
#include "toolkit/menus/ZYSPPopupMenu.h"

#include "classlib/tests/AppTestSupport.h"
#include "classlib/tests/ForegroundTestSupport.h"
#include "ControlTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<CString> Texts(const CZYSPToolBar& bar)
{
    std::vector<CString> texts;
    for (int i = 0; i < bar.GetCount(); ++i)
        texts.push_back(bar.GetButton(i)->m_strText);
    return texts;
}

// The system command of each caption button at the bar's end, with -1 for
// a disabled one.
std::vector<int> CaptionButtons(const CZYSPMenuBar& bar)
{
    std::vector<int> commands;
    for (int i = 0; i < bar.GetCount(); ++i) {
        // The cast gives null for titles and the icon, so only caption buttons are listed, in
        // their order on the bar. Comparing the whole vector therefore checks number, order and
        // disabled state at once.
        auto* caption = DYNAMIC_DOWNCAST(CZYSPToolbarMenuButtonsButton, bar.GetButton(i));
        if (caption)
            commands.push_back((caption->m_nStyle & TBBS_DISABLED) ? -1 : static_cast<int>(caption->m_uiSystemCommand));
    }
    return commands;
}

bool HasSystemMenuButton(const CZYSPMenuBar& bar)
{
    // The count is tested first because an empty bar has no button 0.
    return bar.GetCount() > 0 && DYNAMIC_DOWNCAST(CZYSPToolbarSystemMenuButton, bar.GetButton(0)) != nullptr;
}

class MenuBarTest : public ToolkitAppTest {
protected:
    void SetUp() override
    {
        // Saved and set to 0 before the base SetUp starts the application, so menus open at once
        // and not in steps. The setting is static, so TearDown puts it back for the tests that
        // follow.
        m_savedAnimation = CZYSPToolBar::s_menuAnimation;
        CZYSPToolBar::s_menuAnimation = 0;
        ToolkitAppTest::SetUp();
        m_frame->m_bAutoMenuEnable = FALSE;
    }
    void TearDown() override
    {
        // A test that stopped early may leave its menu open. It is closed while the application
        // still exists, and the window is checked because the popup may already have lost it.
        if (CZYSPPopupMenu* popup = CZYSPPopupMenu::GetActiveMenu(); popup && ::IsWindow(popup->GetSafeHwnd()))
            popup->SendMessage(WM_CLOSE);
        ToolkitAppTest::TearDown();
        CZYSPToolBar::s_menuAnimation = m_savedAnimation;
        // The show-all switch, the basic commands and the usage counts are static or global, so
        // what one test sets would otherwise change which menu items the next one sees.
        CZYSPToolBar::SetShowAllCommands(FALSE);
        CZYSPToolBar::GetBasicCommands().RemoveAll();
        ZYSPCommandUsage().Reset();
    }
    CZYSPMenuBar& Bar() { return m_frame->m_wndMenuBar; }
    CMDIChildWnd* Active()
    {
        BOOL maximized = FALSE;
        return m_frame->MDIGetActive(&maximized);
    }
    void Maximize(CWnd* child)
    {
        m_frame->MDIMaximize(child);
        PumpPending();
    }
    // Hands a made-up key message to the bar's PreTranslateMessage, as the message loop would,
    // without using the queue. TRUE means that the bar took the key.
    BOOL SendKey(UINT key)
    {
        MSG msg = {};
        msg.hwnd = Bar().GetSafeHwnd();
        msg.message = WM_KEYDOWN;
        msg.wParam = key;
        return Bar().PreTranslateMessage(&msg);
    }
    // The point is in client coordinates of the bar. Both messages are sent, so whatever the click
    // starts directly has been done on return.
    void Click(CZYSPToolBar& bar, CPoint point, UINT down = WM_LBUTTONDOWN)
    {
        const LPARAM at = MAKELPARAM(point.x, point.y);
        bar.SendMessage(down, MK_LBUTTON, at);
        bar.SendMessage(WM_LBUTTONUP, 0, at);
    }
    CString KeyOf(UINT menuKey) const
    {
        CString key;
        // The bar id is decimal and the menu key follows it directly in hexadecimal: menu key 0
        // adds "0", menu key 26 adds "1a".
        key.Format(L"%sZYSToolBar-%d%x", static_cast<LPCWSTR>(WorkspacePath()), kZYSPMenuBarId, menuKey);
        return key;
    }
    // Asks for the size first and then reads into a buffer of that size. A missing key or value
    // gives false and leaves bytes as they were, so callers check the result before using them.
    bool ReadValue(const CString& key, LPCWSTR name, std::vector<BYTE>& bytes) const
    {
        DWORD size = 0;
        if (RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_ANY, nullptr, nullptr, &size) != ERROR_SUCCESS)
            return false;
        bytes.assign(size, 0);
        return RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_ANY, nullptr, bytes.data(), &size) == ERROR_SUCCESS;
    }
    void SaveWorkspace() { m_app->SaveState(nullptr, &m_frame->GetFrameImpl()); }

    int m_savedAnimation = 0;
};

// The text a bar's tooltip asks for with the pointer on the bar's button.
CString TooltipTextAt(CZYSPToolBar& bar, int index)
{
    CRect rect;
    bar.GetItemRect(index, &rect);
    CPoint screen = rect.CenterPoint();
    bar.ClientToScreen(&screen);
    // The real pointer is moved and waited for. If it does not arrive, the returned text matches
    // no expected tip, so the test fails with the reason in its message.
    if (!::SetCursorPos(screen.x, screen.y) || !PumpUntil([&] { return CursorAt(screen); }))
        return L"(the pointer did not get there)";
    PointerMovesOver(bar, rect.CenterPoint());
    // The request a tooltip control sends when it needs its text, made by hand and sent to the
    // bar. This way the answer can be read without waiting for a tip to appear.
    NMTTDISPINFOW request = {};
    request.hdr.hwndFrom = bar.GetToolTip().GetSafeHwnd();
    request.hdr.code = TTN_NEEDTEXTW;
    bar.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&request));
    // A null text becomes an empty string, which is how the tests recognise that no tip is shown.
    return request.lpszText ? CString(request.lpszText) : CString();
}

bool Contains(const std::vector<BYTE>& bytes, const char* text)
{
    // Built from both ends of the data, so zero bytes inside the binary state do not cut the
    // search short. The text is looked for as single-byte characters.
    const std::string haystack(bytes.begin(), bytes.end());
    return haystack.find(text) != std::string::npos;
}

} // namespace

// ---- Contents ----

TEST_F(MenuBarTest, TakesTheFramesMenuWithOneButtonPerTopLevelItem)
{
    // The frame window itself has no Windows menu: the bar shows it instead, so the menu must not
    // appear twice.
    EXPECT_EQ(::GetMenu(m_frame->GetSafeHwnd()), nullptr);
    CString title;
    Bar().GetWindowText(title);
    EXPECT_EQ(title, L"Menu Bar");
    EXPECT_EQ(Texts(Bar()), (std::vector<CString>{L"&File", L"&View"}));
    for (int i = 0; i < Bar().GetCount(); ++i) {
        auto* button = DYNAMIC_DOWNCAST(CZYSPToolbarMenuButton, Bar().GetButton(i));
        ASSERT_NE(button, nullptr) << i;
        // A title only opens its popup. It has no command of its own, and its items are in the
        // button's command list.
        EXPECT_EQ(button->m_nID, 0u);
        EXPECT_TRUE(button->m_bText);
        EXPECT_FALSE(button->m_bImage);
        EXPECT_FALSE(button->GetCommands().IsEmpty());
    }
    EXPECT_FALSE(Bar().CanBeClosed());
    EXPECT_TRUE(Bar().IsFullRow());
    EXPECT_EQ(Bar().GetDefaultMenuResId(), static_cast<UINT>(IDR_TKAPP_MAINFRAME));

    // A document brings its template's menu; closing it the default again.
    CTkAppChildFrame* child = NewDocument();
    ASSERT_NE(child, nullptr);
    PumpPending();
    EXPECT_EQ(::GetMenu(m_frame->GetSafeHwnd()), nullptr);
    // Three titles instead of two: the active document's menu has replaced the frame's on the bar.
    EXPECT_EQ(Texts(Bar()), (std::vector<CString>{L"&File", L"&View", L"&Window"}));
    child->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
    PumpPending();
    EXPECT_EQ(Texts(Bar()), (std::vector<CString>{L"&File", L"&View"}));
}

TEST_F(MenuBarTest, FullRowBarTakesTheRowsWholeLength)
{
    CRect bar;
    Bar().GetWindowRect(&bar);
    CRect client;
    m_frame->GetClientRect(&client);
    // One rectangle is in screen and the other in client coordinates, so only their widths can be
    // compared.
    EXPECT_EQ(bar.Width(), client.Width());
    EXPECT_EQ(Bar().GetLengthDeficit(), 65535);
    CRect toolbar;
    m_frame->m_wndToolBar.GetWindowRect(&toolbar);
    EXPECT_GE(toolbar.top, bar.bottom) << "the toolbar has a row of its own";
}

// ---- A maximised document ----

TEST_F(MenuBarTest, MaximisedChildAddsItsIconAndCaptionButtons)
{
    CTkAppChildFrame* child = NewDocument();
    ASSERT_NE(child, nullptr);
    // The count with the document open but not maximised. Everything below is measured against it.
    const int regular = Bar().GetCount();
    Maximize(child);
    ASSERT_TRUE(Bar().IsMaximizeMode());
    EXPECT_TRUE(HasSystemMenuButton(Bar()));
    EXPECT_EQ(CaptionButtons(Bar()), (std::vector<int>{SC_MINIMIZE, SC_RESTORE, SC_CLOSE}));
    // One icon in front and three caption buttons at the end: with three titles that makes 7
    // buttons.
    EXPECT_EQ(Bar().GetCount(), regular + 4);
    // The icon counts as a regular button and the caption buttons do not. Code that walks the
    // regular buttons therefore stops before the caption buttons.
    EXPECT_EQ(Bar().GetRegularButtonsCount(), regular + 1);

    // The caption buttons lie at the far end, right to left.
    CRect client;
    Bar().GetClientRect(&client);
    const CSize size = Bar().GetSystemButtonSize();
    const CRect close = Bar().GetButton(Bar().GetCount() - 1)->Rect();
    // Close sits exactly in the bar's lower right corner. The button before it in the list ends
    // one pixel to its left, and so on leftwards.
    EXPECT_EQ(close, CRect(client.right - size.cx, client.bottom - size.cy, client.right, client.bottom));
    EXPECT_EQ(Bar().GetButton(Bar().GetCount() - 2)->Rect().right, close.left - 1);

    child->MDIRestore();
    PumpPending();
    EXPECT_FALSE(Bar().IsMaximizeMode());
    EXPECT_FALSE(HasSystemMenuButton(Bar()));
    EXPECT_TRUE(CaptionButtons(Bar()).empty());
    // Restoring takes away exactly what maximising added, so the count is back where it was.
    EXPECT_EQ(Bar().GetCount(), regular);
}

TEST_F(MenuBarTest, CaptionButtonsFollowTheChildsBoxesAndSystemMenu)
{
    CTkAppChildFrame* child = NewDocument();
    ASSERT_NE(child, nullptr);
    const HWND window = child->GetSafeHwnd();
    struct Case {
        const char* what;
        DWORD removedStyle;
        bool grayClose;
        bool dropSystemMenu;
        bool icon;
        std::vector<int> captions;
    };
    // Without a minimise box only that button goes. Without both boxes only close is left, and it
    // is disabled, shown as -1, when the system menu has it greyed. Without a system menu there is
    // neither an icon nor any caption button.
    const Case cases[] = {
        {"both boxes", 0, false, false, true, {SC_MINIMIZE, SC_RESTORE, SC_CLOSE}},
        {"no minimise box", WS_MINIMIZEBOX, false, false, true, {SC_RESTORE, SC_CLOSE}},
        {"no boxes", WS_MINIMIZEBOX | WS_MAXIMIZEBOX, false, false, true, {SC_CLOSE}},
        {"no boxes, close greyed", WS_MINIMIZEBOX | WS_MAXIMIZEBOX, true, false, true, {-1}},
        {"no system menu", WS_SYSMENU, false, true, false, {}},
    };
    // The full style, from which each case removes its own bits. Starting from it every time keeps
    // one case from affecting the next.
    const DWORD style = child->GetStyle();
    for (const Case& c : cases) {
        // Maximise mode is left before the styles change and entered again afterwards, so the
        // buttons are made anew from the child's present style and system menu.
        Bar().SetMaximizeMode(FALSE, nullptr, TRUE);
        ::SetWindowLongW(window, GWL_STYLE, static_cast<LONG>(style & ~c.removedStyle));
        ::GetSystemMenu(window, TRUE);   // back to a fresh system menu, or none
        // Done after the system menu was reset, as the reset would undo the greying.
        if (c.grayClose)
            ::EnableMenuItem(::GetSystemMenu(window, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
        // Called directly with the child, which is not really maximised. Only the choice of
        // buttons is tested here, not the window's state.
        Bar().SetMaximizeMode(TRUE, child, TRUE);
        EXPECT_EQ(HasSystemMenuButton(Bar()), c.icon) << c.what;
        EXPECT_EQ(CaptionButtons(Bar()), c.captions) << c.what;
        EXPECT_EQ(Bar().GetSystemButtonsCount(), static_cast<int>(c.captions.size())) << c.what;
    }
    Bar().SetMaximizeMode(FALSE, nullptr, TRUE);
    ::SetWindowLongW(window, GWL_STYLE, static_cast<LONG>(style));
    ::GetSystemMenu(window, TRUE);
}

TEST_F(MenuBarTest, CloseButtonSendsTheChildSystemClose)
{
    CTkAppChildFrame* child = NewDocument();
    ASSERT_NE(child, nullptr);
    // Kept as a handle so that the end of the window can be watched after the child object is
    // gone.
    const HWND window = child->GetSafeHwnd();
    Maximize(child);
    // The click below goes to the last button, so that has to be the enabled close button first.
    ASSERT_EQ(CaptionButtons(Bar()).back(), SC_CLOSE);
    const CRect close = Bar().GetButton(Bar().GetCount() - 1)->Rect();
    Click(Bar(), close.CenterPoint());
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(window); }));
    EXPECT_FALSE(Bar().IsMaximizeMode());
    EXPECT_EQ(Texts(Bar()), (std::vector<CString>{L"&File", L"&View"}));
}

TEST_F(MenuBarTest, CustomisedDropNeverLandsOnTheIconOrAmongTheCaptionButtons)
{
    CTkAppChildFrame* child = NewDocument();
    ASSERT_NE(child, nullptr);
    Maximize(child);
    const int count = Bar().GetCount();   // icon, three titles, three captions
    // Positions are icon 0, titles 1 to 3 and captions 4 to 6, so count is 7. Nothing may be
    // dropped before the icon, which gives -1, while 2 lies among the titles and is kept.
    EXPECT_EQ(Bar().FindDropIndex(0), -1);
    EXPECT_EQ(Bar().FindDropIndex(2), 2);
    // 6 and 7 are among or behind the captions. Both become 7 - 3 = 4, the place right after the
    // last title.
    EXPECT_EQ(Bar().FindDropIndex(count - 1), count - 3);
    EXPECT_EQ(Bar().FindDropIndex(count), count - 3);
}

TEST_F(MenuBarTest, WindowTitleListsTheOpenDocuments)
{
    ASSERT_NE(NewDocument(), nullptr);
    ASSERT_NE(NewDocument(), nullptr);
    PumpPending();
    ASSERT_TRUE(InForeground(m_frame->GetSafeHwnd(), [&] {
        // Window is the third title. The documents are not maximised, so no icon shifts the
        // indexes.
        auto* window = DYNAMIC_DOWNCAST(CZYSPToolbarMenuButton, Bar().GetButton(2));
        if (!window || !Bar().DropDownMenu(window))
            return false;
        CZYSPPopupMenu* popup = window->GetPopupMenu();
        if (!popup)
            return false;
        std::vector<UINT> documents;
        for (int i = 0; i < popup->GetMenuItemCount(); ++i) {
            const UINT id = popup->GetMenuBar()->GetItemID(i);
            // -1 as an unsigned id is the largest value there is. It would pass the lower bound,
            // so it is excluded separately.
            if (id >= AFX_IDM_FIRST_MDICHILD && id != static_cast<UINT>(-1))
                documents.push_back(id);
        }
        // The list gives the documents consecutive ids from AFX_IDM_FIRST_MDICHILD, one for each
        // of the two windows.
        EXPECT_EQ(documents, (std::vector<UINT>{AFX_IDM_FIRST_MDICHILD, AFX_IDM_FIRST_MDICHILD + 1}));
        popup->SendMessage(WM_CLOSE);
        PumpPending();
        return true;
    }));
}

// ---- Keys ----

TEST_F(MenuBarTest, LeftAndRightWrapWithinTheRegularButtons)
{
    CTkAppChildFrame* child = NewDocument();
    ASSERT_NE(child, nullptr);
    Maximize(child);
    const int regular = Bar().GetRegularButtonsCount();   // icon and three titles
    ASSERT_EQ(regular, 4);
    ASSERT_TRUE(InForeground(m_frame->GetSafeHwnd(), [&] {
        m_frame->SetFocus();   // the bar loses its hot button with the focus
        Bar().SetFocus();
        if (::GetFocus() != Bar().GetSafeHwnd())
            return false;
        // The focus makes the first title hot, not the icon.
        if (Bar().GetHighlightedIndex() != 1)
            return false;
        // The hot button goes 1, 2, 3 and then wraps to 0, which is the icon. Left from there
        // wraps back to 3, the last title.
        EXPECT_TRUE(SendKey(VK_RIGHT));
        EXPECT_EQ(Bar().GetHighlightedIndex(), 2);
        EXPECT_TRUE(SendKey(VK_RIGHT));
        EXPECT_TRUE(SendKey(VK_RIGHT));
        EXPECT_EQ(Bar().GetHighlightedIndex(), 0) << "past the last title, back to the first button";
        EXPECT_TRUE(SendKey(VK_LEFT));
        EXPECT_EQ(Bar().GetHighlightedIndex(), regular - 1) << "never onto a caption button";
        m_frame->SetFocus();
        return true;
    }));
}

TEST_F(MenuBarTest, DownOpensTheHotTitlesPopupOnItsFirstItem)
{
    ASSERT_TRUE(InForeground(m_frame->GetSafeHwnd(), [&] {
        // As in the test above, the focus leaves the bar first so that setting it is a real
        // change. No document is maximised, so there is no icon and the first title has index 0.
        m_frame->SetFocus();
        Bar().SetFocus();
        if (::GetFocus() != Bar().GetSafeHwnd() || Bar().GetHighlightedIndex() != 0)
            return false;
        EXPECT_TRUE(SendKey(VK_DOWN));
        auto* file = DYNAMIC_DOWNCAST(CZYSPToolbarMenuButton, Bar().GetButton(0));
        CZYSPPopupMenu* popup = file ? file->GetPopupMenu() : nullptr;
        if (!popup)
            return false;
        // Opened by a key, the popup must already have its first item highlighted, so that Enter
        // or an arrow key has a place to start from.
        EXPECT_EQ(popup->GetMenuBar()->GetHighlightedIndex(), 0);
        EXPECT_EQ(popup->GetMenuBar()->GetItemID(0), static_cast<UINT>(ID_FILE_NEW));
        popup->SendMessage(WM_CLOSE);
        PumpPending();
        m_frame->SetFocus();
        return true;
    }));
}

// An open menu has the mouse: a toolbar behind it gives its tooltip no text,
// so none shows over the menu, while the menu's own items keep theirs; once
// the menu closes the toolbar's tips come back.
TEST_F(MenuBarTest, OnlyTheOpenMenuGivesTooltipTextWhileItIsOpen)
{
    // A button of its own with a text, which is its tip.
    CZYSPToolBar& tools = m_frame->m_wndToolBar;
    ASSERT_GE(tools.InsertButton(new CZYSPToolbarButton(ID_APP_ABOUT, -1, L"&About", TRUE, TRUE)), 0);
    // The new button needs a place before its rectangle can be asked for, and TooltipTextAt points
    // at the centre of that rectangle.
    tools.AdjustButtonLayout();
    const int last = tools.GetCount() - 1;
    // Checked before a menu opens, so that an empty text later is known to come from the menu. The
    // ampersand of the button's text is not part of the tip.
    ASSERT_STREQ(TooltipTextAt(tools, last), L"About");
    auto* file = DYNAMIC_DOWNCAST(CZYSPToolbarMenuButton, Bar().GetButton(0));
    ASSERT_TRUE(file);
    WhileAppActive([&] {
        // A failed assertion in here leaves only the lambda, and the check after it still runs.
        ASSERT_TRUE(Bar().DropDownMenu(file));
        CZYSPPopupMenu* popup = file->GetPopupMenu();
        ASSERT_TRUE(popup);
        // The pointer really is over the toolbar button at this moment, so the empty text is the
        // toolbar's answer and not the result of a wrong position.
        EXPECT_STREQ(TooltipTextAt(tools, last), L"") << "a toolbar behind the menu";
        // The menu's items are the test application's, without tips: one
        // with a text, as the toolbar's.
        CZYSPPopupMenuBar& items = *popup->GetMenuBar();
        ASSERT_GE(items.InsertButton(new CZYSPToolbarButton(ID_APP_ABOUT, -1, L"&About", TRUE, TRUE)), 0);
        items.AdjustButtonLayout();
        EXPECT_STREQ(TooltipTextAt(items, items.GetCount() - 1), L"About") << "the open menu's item";
        popup->SendMessage(WM_CLOSE);
        PumpPending();
    });
    // The same button gives its tip again, so the open menu silenced the toolbar only for as long
    // as it was there.
    EXPECT_STREQ(TooltipTextAt(tools, last), L"About") << "the menu closed";
}

// Every way the keys open a title's popup starts it on its first item: the
// title dropped down, the next title while a popup is open, and a title's
// mnemonic.
TEST_F(MenuBarTest, PopupsOpenedFromTheKeyboardStartOnTheirFirstItem)
{
    auto* file = DYNAMIC_DOWNCAST(CZYSPToolbarMenuButton, Bar().GetButton(0));
    auto* view = DYNAMIC_DOWNCAST(CZYSPToolbarMenuButton, Bar().GetButton(1));
    ASSERT_TRUE(file && view);
    const auto firstItem = [](CZYSPToolbarMenuButton* title) {
        CZYSPPopupMenu* popup = title->GetPopupMenu();
        // -2 stands for no popup at all. It differs from every item index and from -1, so a
        // failure tells whether the popup or the highlight was missing.
        return popup ? popup->GetMenuBar()->GetHighlightedIndex() : -2;
    };
    const auto close = [](CZYSPToolbarMenuButton* title) {
        if (CZYSPPopupMenu* popup = title->GetPopupMenu())
            popup->SendMessage(WM_CLOSE);
        PumpPending();
    };
    ASSERT_TRUE(InForeground(m_frame->GetSafeHwnd(), [&] {
        if (!Bar().DropDownMenu(file))
            return false;
        EXPECT_EQ(firstItem(file), 0) << "dropped down";
        // Called while the File popup is open, as the right arrow key would move on. The View
        // popup must then be open with its first item highlighted.
        EXPECT_TRUE(Bar().NextMenu());
        EXPECT_EQ(firstItem(view), 0) << "the next title";
        // Either popup may already be gone after the move. The helper does nothing for a title
        // without one, so both titles can be closed without asking.
        close(file);
        close(view);
        // v is the mnemonic of &View. Both popups are closed by now, so this one opens from the
        // key alone.
        EXPECT_TRUE(Bar().TranslateChar('v'));
        EXPECT_EQ(firstItem(view), 0) << "by its mnemonic";
        close(view);
        return true;
    }));
}

// A popup row that shows no image of its own leaves its image column to the
// frame: the frame is asked for each such row, with the row's image area,
// and never for a row that has an image.
TEST_F(MenuBarTest, RowsWithoutAnImageOfTheirOwnAskTheFrameForOne)
{
    auto* file = DYNAMIC_DOWNCAST(CZYSPToolbarMenuButton, Bar().GetButton(0));
    ASSERT_NE(file, nullptr);
    std::vector<std::pair<const CObject*, CRect>> asked;
    // Records each request and paints the image area. TRUE tells the caller that the image was
    // drawn. The lambda refers to locals of this test, so the hook is cleared before the test
    // ends.
    m_frame->m_drawMenuImage = [&](CDC* dc, const CObject* row, const CRect& imageRect) {
        asked.emplace_back(row, imageRect);
        dc->FillSolidRect(imageRect, RGB(255, 0, 255));
        return TRUE;
    };
    const auto callsFor = [&](const CZYSPToolbarButton* row) {
        return std::find_if(asked.begin(), asked.end(), [&](const auto& call) { return call.first == row; });
    };
    int without = 0;
    ASSERT_TRUE(InForeground(m_frame->GetSafeHwnd(), [&] {
        // Starts from nothing, so that only requests from the popup opened here are counted.
        asked.clear();
        if (!Bar().DropDownMenu(file) || !file->GetPopupMenu())
            return false;
        CZYSPPopupMenu* popup = file->GetPopupMenu();
        // Draws every row of the popup and its child bar before returning, so the list of requests
        // is complete when the rows are compared with it.
        popup->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        CZYSPPopupMenuBar* rows = popup->GetMenuBar();
        for (int i = 0; i < rows->GetCount(); ++i) {
            const CZYSPToolbarButton* row = rows->GetButton(i);
            // Separators and the expand button are not command rows and have no image to ask for.
            if (row->IsSeparator() || row->IsKindOf(RUNTIME_CLASS(CZYSPShowAllButton)))
                continue;
            const auto call = callsFor(row);
            if (row->HasImage()) {
                EXPECT_EQ(call, asked.end()) << "the frame was asked for row " << row->m_nID << ", which has an image";
                continue;
            }
            // Counts the rows that could prove something. If the menu had none, the loop would
            // pass without a check, so the total is tested at the end.
            ++without;
            if (call == asked.end()) {
                ADD_FAILURE() << "row " << row->m_nID << " was drawn without asking the frame";
                continue;
            }
            // The area handed over must belong to this row. Together with the next check, which
            // wants less than half the row's width, it rules out another row's area and the whole
            // row.
            EXPECT_TRUE(row->Rect().PtInRect(call->second.CenterPoint())) << row->m_nID;
            EXPECT_LT(call->second.Width(), row->Rect().Width() / 2) << "not the image column of " << row->m_nID;
        }
        popup->SendMessage(WM_CLOSE);
        PumpPending();
        return true;
    }));
    m_frame->m_drawMenuImage = nullptr;
    EXPECT_GT(without, 0) << "the File menu has no row without an image";
}

// ---- Personalised menus ----

TEST_F(MenuBarTest, ShortPopupEndsWithTheExpandButtonAndADoubleClickExpandsIt)
{
    CZYSPToolBar::s_bRecentlyUsedMenus = TRUE;
    // Short menus need the application's basic commands.
    CZYSPToolBar::AddBasicCommand(ID_VIEW_TOOLBAR);
    ZYSPCommandUsage().Reset();
    // Thirty uses of one command give the usage counter enough data to tell frequent commands from
    // rare ones, which short menus depend on. All of them go to New, so Exit stays unused.
    for (int i = 0; i < 30; ++i)
        ZYSPCommandUsage().AddCommand(ID_FILE_NEW);
    ASSERT_TRUE(ZYSPCommandUsage().HasEnoughData());
    ASSERT_TRUE(InForeground(m_frame->GetSafeHwnd(), [&] {
        auto* file = DYNAMIC_DOWNCAST(CZYSPToolbarMenuButton, Bar().GetButton(0));
        if (!file)
            return false;
        const CPoint title = file->Rect().CenterPoint();
        // The popup opens on the button down already. The button is released only after the short
        // menu has been looked at.
        Bar().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(title.x, title.y));
        CZYSPPopupMenu* popup = file->GetPopupMenu();
        if (!popup)
            return false;
        CZYSPPopupMenuBar* items = popup->GetMenuBar();
        EXPECT_FALSE(items->AreAllCommandsShown()) << "Exit is rarely used";
        // The expand button must be the last item, so that the short menu can be opened up from
        // its end.
        EXPECT_NE(DYNAMIC_DOWNCAST(CZYSPShowAllButton, items->GetButton(items->GetCount() - 1)), nullptr);
        Bar().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(title.x, title.y));

        Bar().SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(title.x, title.y));
        EXPECT_TRUE(CZYSPToolBar::IsShowAllCommands());
        // The popup is asked for again, because the double click may have replaced the short one
        // and the earlier pointer must not be reused.
        CZYSPPopupMenu* expanded = file->GetPopupMenu();
        if (!expanded)
            return false;
        EXPECT_TRUE(expanded->GetMenuBar()->AreAllCommandsShown());
        // The command that was left out before is now present, not just reported as shown.
        EXPECT_EQ(expanded->GetMenuBar()->CommandToIndex(ID_APP_EXIT) >= 0, true);
        expanded->SendMessage(WM_CLOSE);
        PumpPending();
        return true;
    }));
}

// ---- Layouts per menu ----

TEST_F(MenuBarTest, SwitchingDocumentsRestoresEachCustomisedLayoutInThePresentAlignment)
{
    CTkAppChildFrame* sheet = NewDocument();
    ASSERT_NE(sheet, nullptr);
    PumpPending();
    ASSERT_EQ(Texts(Bar()), (std::vector<CString>{L"&File", L"&View", L"&Window"}));
    ASSERT_TRUE(Bar().RemoveButton(1));   // the user drags View away

    // The second document type, whose menu has Edit in place of View. The bar now shows this menu,
    // untouched by the change made to the other one.
    CTkAppChildFrame* note = NewDocument(true);
    ASSERT_NE(note, nullptr);
    PumpPending();
    ASSERT_EQ(Texts(Bar()), (std::vector<CString>{L"&File", L"&Edit", L"&Window"}));
    ASSERT_TRUE(Bar().RemoveButton(2));   // and Window from the note's menu

    // The bar moves to the left side meanwhile.
    Bar().SetBarStyle((Bar().GetBarStyle() & ~CBRS_ALIGN_ANY) | CBRS_ALIGN_LEFT);
    // Going back to the first document must bring its own layout, without View, although the bar
    // has been moved since that layout was stored.
    m_frame->MDIActivate(sheet);
    PumpPending();
    EXPECT_EQ(Texts(Bar()), (std::vector<CString>{L"&File", L"&Window"}));
    // The buttons come from the stored layout but the side does not: the bar stays on the left,
    // where it is now, and is not sent back to the top.
    EXPECT_EQ(Bar().GetCurrentAlignment(), static_cast<DWORD>(CBRS_ALIGN_LEFT));

    Bar().SetBarStyle((Bar().GetBarStyle() & ~CBRS_ALIGN_ANY) | CBRS_ALIGN_TOP);
    m_frame->MDIActivate(note);
    // The other way round for the second type, which was last shown before the move. Its layout
    // returns without Window, and the bar keeps its present side, the top.
    PumpPending();
    EXPECT_EQ(Texts(Bar()), (std::vector<CString>{L"&File", L"&Edit"}));
    EXPECT_EQ(Bar().GetCurrentAlignment(), static_cast<DWORD>(CBRS_ALIGN_TOP));
}

// ---- Registry ----

TEST_F(MenuBarTest, StateLiesUnderOneKeyPerMenuWithoutCaptionButtons)
{
    CTkAppChildFrame* child = NewDocument();
    ASSERT_NE(child, nullptr);
    // Maximised before saving, because only then does the bar hold an icon and caption buttons
    // that could end up in the stored state.
    Maximize(child);
    ASSERT_TRUE(Bar().IsMaximizeMode());
    SaveWorkspace();

    // Key 0 is the default menu, the template's key its menu resource id.
    std::vector<BYTE> bytes;
    ASSERT_TRUE(ReadValue(KeyOf(0), L"Buttons", bytes));
    EXPECT_TRUE(Contains(bytes, "CZYSPToolbarMenuButton"));
    // This name begins with the one checked above, so a find there could also be this class. Only
    // together do the two checks show that titles were saved and caption buttons were not.
    EXPECT_FALSE(Contains(bytes, "CZYSPToolbarMenuButtonsButton"));
    EXPECT_FALSE(Contains(bytes, "CZYSPToolbarSystemMenuButton"));
    ASSERT_TRUE(ReadValue(KeyOf(IDR_TKAPP_DOCTYPE), L"Buttons", bytes));
    EXPECT_FALSE(Contains(bytes, "CZYSPToolbarMenuButtonsButton"));
    EXPECT_FALSE(Contains(bytes, "CZYSPToolbarSystemMenuButton"));
    EXPECT_TRUE(ReadValue(KeyOf(IDR_TKAPP_DOCTYPE), L"OriginalItems", bytes));
    // No document of this type was opened in the test, yet its menu has a key too: the state
    // covers every template's menu, not just those that were shown.
    EXPECT_TRUE(ReadValue(KeyOf(IDR_TKAPP_NOTETYPE), L"Buttons", bytes));
    CString unkeyed;
    unkeyed.Format(L"%sZYSToolBar-%d", static_cast<LPCWSTR>(WorkspacePath()), kZYSPMenuBarId);
    // The same name without a menu key. No state may be written there, since it would belong to no
    // particular menu.
    EXPECT_FALSE(ReadValue(unkeyed, L"Buttons", bytes));

    // The child's buttons are back after saving.
    EXPECT_TRUE(Bar().IsMaximizeMode());
    // Saving leaves the caption buttons out of the stored state, but the bar on screen must have
    // the same ones afterwards.
    EXPECT_EQ(CaptionButtons(Bar()), (std::vector<int>{SC_MINIMIZE, SC_RESTORE, SC_CLOSE}));
    EXPECT_TRUE(HasSystemMenuButton(Bar()));
}

TEST_F(MenuBarTest, ResourceThatGainedAnItemIsRebuiltAndTheOwnerTold)
{
    CTkAppChildFrame* child = NewDocument();
    ASSERT_NE(child, nullptr);
    PumpPending();
    // A customised layout, so that the rebuild below has something visible to replace.
    ASSERT_TRUE(Bar().RemoveButton(1));
    SaveWorkspace();
    // The template's state as if saved when its menu had File and View only,
    // the items the default menu has.
    std::vector<BYTE> older;
    ASSERT_TRUE(ReadValue(KeyOf(0), L"OriginalItems", older));
    // The template's record of its menu's items is overwritten with the default menu's. On
    // loading, the real menu then has one item more than the record, just as after an update of
    // the resource.
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, KeyOf(IDR_TKAPP_DOCTYPE), L"OriginalItems", REG_BINARY, older.data(),
                              static_cast<DWORD>(older.size())),
              ERROR_SUCCESS);

    m_frame->m_menuResets.clear();
    ASSERT_TRUE(m_app->LoadState(nullptr, &m_frame->GetFrameImpl()));
    // Exactly one message, naming the template's menu. The default menu's record still matches its
    // resource and must cause none.
    EXPECT_EQ(m_frame->m_menuResets, (std::vector<WPARAM>{IDR_TKAPP_DOCTYPE}));
    // View is back, so the customised layout was dropped for one built from the resource, which
    // also has Window.
    EXPECT_EQ(Texts(Bar()), (std::vector<CString>{L"&File", L"&View", L"&Window"}));

    // An unchanged resource keeps its customised layout.
    m_frame->m_menuResets.clear();
    // Removes Window, and this time the saved record stays as it is. With record and resource in
    // agreement the load must keep the layout and report nothing.
    ASSERT_TRUE(Bar().RemoveButton(2));
    SaveWorkspace();
    ASSERT_TRUE(m_app->LoadState(nullptr, &m_frame->GetFrameImpl()));
    EXPECT_TRUE(m_frame->m_menuResets.empty());
    EXPECT_EQ(Texts(Bar()), (std::vector<CString>{L"&File", L"&View"}));
}

TEST_F(MenuBarTest, CustomisedLayoutsSurviveARestart)
{
    // Changes the default menu's layout. The document opened next has a menu of its own, which
    // loses a different button, so the two cannot be mistaken for each other after the restart.
    ASSERT_TRUE(Bar().RemoveButton(1));
    CTkAppChildFrame* child = NewDocument();
    ASSERT_NE(child, nullptr);
    PumpPending();
    ASSERT_TRUE(Bar().RemoveButton(0));
    ASSERT_EQ(Texts(Bar()), (std::vector<CString>{L"&View", L"&Window"}));
    // Closing the main window saves the workspace.
    m_frame->SendMessage(WM_CLOSE);
    PumpPending();
    // Read from the old application while it still exists. The second one must use the same place
    // in the registry to find the saved layouts.
    const CString section = m_app->GetRegistryBase();
    CloseTestApplication(*m_app);

    m_app = std::make_unique<CTkTestApp>();
    m_app->m_recordPrompts = true;
    // Set before the main window is created, because the bar already shows its restored layout
    // once CreateMainWindow has returned.
    m_app->SetRegistryBase(section);
    ASSERT_TRUE(m_app->CreateMainWindow());
    // The fixture's pointer still refers to the first application's frame. Bar() and TearDown go
    // through it, so it has to be replaced before either is used.
    m_frame = static_cast<CTkAppMainFrame*>(m_app->m_pMainWnd);
    // The default menu without View, as it was left. The document's layout follows only when a
    // document of that type is open again.
    EXPECT_EQ(Texts(Bar()), (std::vector<CString>{L"&File"}));
    ASSERT_NE(NewDocument(), nullptr);
    PumpPending();
    EXPECT_EQ(Texts(Bar()), (std::vector<CString>{L"&View", L"&Window"}));
}
