// The customise sheet with every customisation manager on the toolkit test
// application: its Tools, Keyboard and Mouse pages worked as a user works
// them (keys assigned and removed, a view's double-click command, tools made,
// moved and deleted), the tools' category, tear-off ids in the categories,
// and the check of the tools before the sheet closes.

#include "ModalSteps.h"
#include "PageControls.h"
#include "StoredBytes.h"
#include "ToolkitTestStrings.h"
#include "ToolkitAppFixture.h"

#include "TestAppAnswers.h"

#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/commandbars/ZYSPToolbarButton.h"
#include "toolkit/commandbars/ZYSPToolbarMenuButton.h"
#include "toolkit/customize/ZYSPContextMenuManager.h"
#include "toolkit/customize/ZYSPKeyboardManager.h"
#include "toolkit/customize/ZYSPKeyboardPage.h"
#include "toolkit/customize/ZYSPMenuPage.h"
#include "toolkit/customize/ZYSPMouseManager.h"
#include "toolkit/customize/ZYSPMousePage.h"
#include "toolkit/customize/ZYSPTearOffManager.h"
#include "toolkit/customize/ZYSPToolbarCustomize.h"
#include "toolkit/customize/ZYSPToolsPage.h"
#include "toolkit/customize/ZYSPUserToolsManager.h"
#include "toolkit/docking/ZYSPRegistry.h"
#include "toolkit/menus/ZYSPPopupMenu.h"
#include "toolkit/res/ZYSPCustomizeResource.h"

#include "classlib/AfxRes.h"
#include "classlib/CommonControls.h"
#include "classlib/OleInit.h"
#include "classlib/tests/ForegroundTestSupport.h"
#include "classlib/tests/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <dlgs.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The placeholder lies just below the tools' range, so it can stand in a menu without ever being a
// tool's own id. A menu item with this id marks where the tools are to be listed.
constexpr UINT kToolsPlaceholder = 41400;
// Ids are taken from the low end: the first tool made gets 41401, the second 41402. The last is
// 41410, so 41410 - 41401 + 1 = 10 tools fit, the number the test of the eleventh tool counts on.
constexpr UINT kFirstTool = 41401;
constexpr UINT kLastTool = 41410;   // a range of ten
constexpr int kListView = 11;
constexpr int kEditView = 12;
constexpr int kPreviewView = 13;

// Copies the entries in the table's own order, which the tests need when they compare two tables
// index by index or as stored bytes. A null table gives an empty vector, so a test sees a missing
// table as one without keys.
std::vector<ACCEL> Entries(HACCEL table)
{
    std::vector<ACCEL> entries;
    // With a null buffer the call copies nothing and returns the number of entries, which sizes
    // the vector for the second call.
    const int count = table ? ::CopyAcceleratorTableW(table, nullptr, 0) : 0;
    if (count > 0) {
        entries.resize(static_cast<size_t>(count));
        ::CopyAcceleratorTableW(table, entries.data(), count);
    }
    return entries;
}

// The flags must match exactly, apart from FNOINVERT, which plays no part in which keys are meant.
// An entry with FVIRTKEY, FNOINVERT and FCONTROL (0x01 + 0x02 + 0x08 = 0x0B) is compared as 0x09,
// so it matches FVIRTKEY | FCONTROL but not FVIRTKEY alone.
bool HasEntry(HACCEL table, BYTE flags, WORD key, WORD command)
{
    for (const ACCEL& entry : Entries(table)) {
        if ((entry.fVirt & ~FNOINVERT) == flags && entry.key == key && entry.cmd == command)
            return true;
    }
    return false;
}


// The ids come in the order of the manager's list, not sorted. A tool that got a freed low id
// therefore appears at its place in the list, as in {41402, 41401}.
std::vector<UINT> ToolIds()
{
    std::vector<UINT> ids;
    const CObList& tools = g_pUserToolsManager->GetUserTools();
    for (POSITION pos = tools.GetHeadPosition(); pos;)
        ids.push_back(static_cast<CZYSPUserTool*>(tools.GetNext(pos))->GetCommandId());
    return ids;
}

// Reads the manager's tools and not the page's list control, so a test that compares these labels
// proves that an action on the page reached the tools themselves.
std::vector<std::wstring> ToolLabels()
{
    std::vector<std::wstring> labels;
    const CObList& tools = g_pUserToolsManager->GetUserTools();
    for (POSITION pos = tools.GetHeadPosition(); pos;)
        labels.emplace_back(static_cast<CZYSPUserTool*>(tools.GetNext(pos))->m_strLabel.GetString());
    return labels;
}

// Picks an entry of a list box as a click on it does.
void ChooseText(CWnd& page, CListBox& list, LPCWSTR text)
{
    // The search starts before the first entry because of -1 and takes whole texts, without regard
    // to case. Part of a name is not enough.
    const int at = list.FindStringExact(-1, text);
    // A fatal assertion in a helper ends the helper alone. The calling test is marked as failed
    // but goes on with its next line, with the old selection still in place.
    ASSERT_GE(at, 0) << "no entry " << std::wstring(text);
    // SetCurSel changes the selection without telling the parent. The notification has to follow,
    // or the page would go on showing the state of the previous entry.
    list.SetCurSel(at);
    Notify(page, list.GetDlgCtrlID(), LBN_SELCHANGE);
}

// A combo box has its own messages and its own notification code, hence a second overload with the
// same steps. The list is never dropped down.
void ChooseText(CWnd& page, CComboBox& combo, LPCWSTR text)
{
    const int at = combo.FindStringExact(-1, text);
    ASSERT_GE(at, 0) << "no entry " << std::wstring(text);
    combo.SetCurSel(at);
    Notify(page, combo.GetDlgCtrlID(), CBN_SELCHANGE);
}

// A click on one of the Mouse page's two radio buttons.
void ChooseRadio(CWnd& page, UINT id)
{
    // The call checks one button and clears the rest of the id range from the first to the second
    // argument. It sends the page no click, so the click is made separately, after the new state
    // is in place.
    page.CheckRadioButton(IDC_ZYSP_MOUSE_NO_COMMAND, IDC_ZYSP_MOUSE_USE_COMMAND, id);
    Click(page, id);
}

// A sheet whose check of the tools the test decides.
class CheckingSheet : public CZYSPToolbarCustomize {
public:
    using CZYSPToolbarCustomize::CZYSPToolbarCustomize;
    // Each call is counted and the size of the list it got is kept, so a test can tell that the
    // sheet asked, and about how many tools. The answer is m_valid, which starts as FALSE: the
    // sheet is refused until the test says otherwise.
    BOOL CheckToolsValidity(const CObList& tools) override
    {
        ++m_checks;
        m_checkedCount = static_cast<int>(tools.GetCount());
        return m_valid;
    }
    BOOL m_valid = FALSE;
    int m_checks = 0;
    // No list has -1 entries, so this value means that no check has run yet, unlike 0 for a check
    // of an empty list.
    int m_checkedCount = -1;
};

// Each test gets the managers first, then the frame, then the menu of test commands, and opens the
// sheet itself with Open. A sheet may be left open at the end of a test, since TearDown destroys
// it.
class CustomizePagesTest : public ToolkitAppTest {
protected:
    // The managers have to be set up before anything is registered with them, so the views come
    // last. A failed assertion ends this step at once, and the later calls do not run on a manager
    // that is not there. AfxOleInit has its counterpart in TearDown.
    void BeforeMainWindow() override
    {
        ASSERT_TRUE(AfxOleInit());
        ASSERT_TRUE(m_app->InitKeyboardManager());
        ASSERT_TRUE(m_app->InitMouseManager());
        ASSERT_TRUE(m_app->InitContextMenuManager());
        // ArgumentsMenu is virtual so that a derived fixture can supply a menu here. With 0, as in
        // this class, the tools are enabled without one.
        ASSERT_TRUE(m_app->EnableUserTools(kToolsPlaceholder, kFirstTool, kLastTool, nullptr, ArgumentsMenu()));
        // Tear-off ids run from 41500 to 41502. The test of the category names uses 41501, which
        // lies inside this range.
        ASSERT_TRUE(m_app->EnableTearOffMenus(41500, 41502));
        // Registered out of name order.
        ASSERT_TRUE(g_pMouseManager->AddView(kPreviewView, L"Preview"));
        ASSERT_TRUE(g_pMouseManager->AddView(kListView, L"List"));
        ASSERT_TRUE(g_pMouseManager->AddView(kEditView, L"Editor"));
    }
    // The Tools page's menu of argument insertions, 0 for none.
    virtual UINT ArgumentsMenu() const { return 0; }
    void SetUp() override
    {
        ToolkitAppTest::SetUp();
        ASSERT_NE(m_frame, nullptr);
        m_frame->SetWindowPos(nullptr, 640, 330, 640, 480, SWP_NOZORDER);
        // The answers to prompts are shared by the tests of the process. They are cleared before
        // and after each test, so that an answer nobody asked for cannot reach the next test's
        // prompt.
        TkTestAppAnswers().clear();
        // The test's own commands: a category "Test" with the counted command.
        HMENU test = ::CreatePopupMenu();
        ::AppendMenuW(test, MF_STRING, ID_TKAPP_COUNT, L"&Count");
        ::AppendMenuW(m_menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(test), L"&Test");
        // Appending the popup made it part of m_menu, so destroying m_menu later takes the popup
        // with it. The menu is attached to no window here and must be destroyed by the fixture.
        PumpPending();
    }
    void TearDown() override
    {
        // A test may leave its sheet open on purpose or because an assertion ended it early. The
        // sheet goes before the frame that is its parent. Its window is destroyed directly,
        // because closing it in the usual way can be refused, as CheckingSheet does.
        if (CZYSPToolbarCustomize* sheet = CZYSPToolbarCustomize::GetOpenSheet()) {
            sheet->DestroyWindow();
            PumpPending();
        }
        TkTestAppAnswers().clear();
        ToolkitAppTest::TearDown();
        AfxOleTerm();
        if (m_menu)
            ::DestroyMenu(m_menu);
    }

    // The sheet as the application opens it, with the test's commands.
    template <class Sheet = CZYSPToolbarCustomize>
    Sheet* Open(HMENU extra = nullptr)
    {
        // The pointer owns the sheet until Create has succeeded, so a failed Create deletes it on
        // return. After that the caller gets a plain pointer and ends the sheet through its
        // window, with Close or in TearDown, and not with delete.
        auto sheet = std::make_unique<Sheet>(m_frame, TRUE, 31);
        sheet->AddMenuCommands(m_menu, FALSE);
        if (extra)
            sheet->AddMenuCommands(extra, FALSE);
        if (!sheet->Create())
            return nullptr;
        sheet->SetWindowPos(nullptr, 660, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        PumpPending();
        return sheet.release();
    }
    template <class Page>
    static Page* ShowPage(CZYSPToolbarCustomize* sheet, Page* page)
    {
        // A null page is passed through, so a test can hand over the result of a getter directly
        // and check one pointer afterwards.
        if (!page)
            return nullptr;
        sheet->SetActivePage(page);
        PumpPending();
        // The page counts as shown only if it has a window and the sheet really made it the active
        // one, for a sheet can refuse to change pages. In all other cases the caller gets null and
        // stops before it touches a control.
        return page->GetSafeHwnd() && sheet->GetActivePage() == page ? page : nullptr;
    }
    static void Close(CZYSPToolbarCustomize* sheet)
    {
        // Sends what a click on the Close button would send, so the sheet's own checks run and may
        // keep it open. Tests that care about the outcome ask GetOpenSheet afterwards instead of
        // using the pointer they passed.
        CWnd* close = sheet->GetDlgItem(IDCANCEL);
        sheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(close->GetSafeHwnd()));
        PumpPending();
    }

    // Key messages as the keyboard sends them to the key edit, after a click
    // into it so that the first key counts; false when they defined no key.
    static bool PressKeys(CKeyAssign& edit, std::initializer_list<UINT> keys)
    {
        // The old key is dropped first, so the result speaks for these keys alone. The messages
        // are posted, not sent, so they pass through the message loop in the given order. A
        // modifier has to come before its key, as in {VK_CONTROL, 'N'}.
        edit.ResetKey();
        edit.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
        for (UINT key : keys)
            edit.PostMessage(WM_KEYDOWN, key, 0x00000001);
        PumpPending();
        return edit.IsKeyDefined() != FALSE;
    }
    static void ReleaseKeys(CKeyAssign& edit, std::initializer_list<UINT> keys)
    {
        // The two high bits mark a key that was down and is now released, and the low word is the
        // repeat count of 1. Keys are released in the order given, so a test names the modifier
        // last.
        for (UINT key : keys)
            edit.PostMessage(WM_KEYUP, key, 0xC0000001);
        PumpPending();
    }

    // Despite the name, this is the registry key that holds the value; the tests pass the value's
    // name, "Accelerators", beside it. The name is joined to the workspace path without a
    // separator.
    CString KeyboardValue() const
    {
        CString key;
        key.Format(L"%sZYSKeyboard-0", WorkspacePath().GetString());
        return key;
    }

    HMENU m_menu = ::CreateMenu();
};

// The names come in the order of the tabs, so a comparison checks the order of the pages as well
// as their presence. A sheet without a tab control gives an empty list.
std::vector<std::wstring> TabNames(CZYSPToolbarCustomize* sheet)
{
    std::vector<std::wstring> names;
    CTabCtrl* tabs = sheet->GetTabControl();
    for (int i = 0; tabs && i < tabs->GetItemCount(); ++i) {
        wchar_t text[64] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        // One character less than the buffer, which starts zeroed, so the text is terminated even
        // when a name fills the whole length.
        item.cchTextMax = 63;
        tabs->GetItem(i, &item);
        names.emplace_back(text);
    }
    return names;
}

// ---- The sheet ----

TEST_F(CustomizePagesTest, EveryManagerBringsItsPage)
{
    CZYSPToolbarCustomize* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(TabNames(sheet), (std::vector<std::wstring>{L"Commands", L"Toolbars", L"Tools", L"Keyboard", L"Menu",
                                                           L"Mouse", L"Options"}));
    Close(sheet);

    // Without a Tools page when the application asks for none.
    CZYSPToolbarCustomize* second = nullptr;
    {
        // The extra flag is combined with the same value the other sheets use, so the Tools page
        // is the single difference. The second sheet stays open and is destroyed in TearDown.
        auto noTools = std::make_unique<CZYSPToolbarCustomize>(m_frame, TRUE, 31 | ZYSP_CUSTOMIZE_NO_TOOLS);
        ASSERT_TRUE(noTools->Create());
        second = noTools.release();
        PumpPending();
    }
    EXPECT_EQ(TabNames(second), (std::vector<std::wstring>{L"Commands", L"Toolbars", L"Keyboard", L"Menu", L"Mouse",
                                                            L"Options"}));
    // The page is missing altogether, not merely left out of the tabs, so code that asks for it
    // has to expect null.
    EXPECT_EQ(second->GetToolsPage(), nullptr);
}

// The menu holds the placeholder and one id of the range that has no tool. The placeholder is
// replaced by the two tools made here, 41401 and 41402, and the unused 41410 disappears, so the
// category has two entries from a menu that also had two.
TEST_F(CustomizePagesTest, ToolsAreListedInTheCategoryOfTheirPlaceholder)
{
    CZYSPUserTool* editor = g_pUserToolsManager->CreateNewTool();
    CZYSPUserTool* viewer = g_pUserToolsManager->CreateNewTool();
    ASSERT_TRUE(editor && viewer);
    editor->m_strLabel = L"&Editor";
    viewer->m_strLabel = L"Viewer";
    HMENU menu = ::CreateMenu();
    HMENU tools = ::CreatePopupMenu();
    ::AppendMenuW(tools, MF_STRING, kToolsPlaceholder, L"Tools placeholder");
    ::AppendMenuW(tools, MF_STRING, kLastTool, L"No such tool");
    ::AppendMenuW(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(tools), L"&Tools");

    // This sheet lives on the stack and never gets a window. Categories are filled by
    // AddMenuCommands and can be read without Create.
    CZYSPToolbarCustomize sheet(m_frame, TRUE, 31);
    sheet.AddMenuCommands(menu, FALSE);
    ::DestroyMenu(menu);

    // The category is found under the menu's name without its ampersand. The menu has been
    // destroyed by now, so the category and its texts must not depend on it.
    const CObList* category = sheet.GetCategory(L"Tools");
    ASSERT_NE(category, nullptr);
    std::vector<UINT> ids;
    std::vector<std::wstring> texts;
    for (POSITION pos = category->GetHeadPosition(); pos;) {
        const auto* button = static_cast<const CZYSPToolbarButton*>(category->GetNext(pos));
        ids.push_back(button->m_nID);
        texts.emplace_back(button->m_strText.GetString());
        EXPECT_EQ(button->GetImage(), 0);
    }
    // The tools by their labels; an id of the range without a tool is none.
    EXPECT_EQ(ids, (std::vector<UINT>{kFirstTool, kFirstTool + 1}));
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"Editor", L"Viewer"}));
    EXPECT_STREQ(sheet.GetCommandText(kFirstTool + 1), L"Viewer");
    // An id that belongs to no command gives null and not an empty text, so callers have to check
    // before they use the result.
    EXPECT_EQ(sheet.GetCommandText(kLastTool), nullptr);
}

TEST_F(CustomizePagesTest, TearOffIdsLeaveTheCategoryNames)
{
    struct Case {
        LPCWSTR text;
        LPCWSTR category;
        UINT id;
    };
    // The form is mark, id, mark, name: the first case yields 41501 and "Colors", an empty id
    // between the marks yields 0, and a plain name stays as it is. The literals are split because
    // a hex escape takes every hex digit that follows, and both "41501" and the "C" of "Colors"
    // would be swallowed by it.
    const Case cases[] = {
        {L"\x01" L"41501\x01" L"Colors", L"Colors", 41501},
        {L"Shapes", L"Shapes", 0},
        {L"\x01\x01" L"Lines", L"Lines", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::wstring(c.category));
        HMENU menu = ::CreateMenu();
        HMENU top = ::CreatePopupMenu();
        HMENU sub = ::CreatePopupMenu();
        ::AppendMenuW(sub, MF_STRING, ID_TKAPP_COUNT, L"Count");
        ::AppendMenuW(top, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub), c.text);
        ::AppendMenuW(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(top), L"Top");

        CZYSPToolbarCustomize sheet(m_frame, TRUE, 31);
        sheet.AddMenuCommands(menu, TRUE);
        ::DestroyMenu(menu);
        const CObList* category = sheet.GetCategory(L"Top");
        ASSERT_NE(category, nullptr);
        // The category's menu buttons: "Top" itself, then its sub-menu.
        const CZYSPToolbarMenuButton* subMenu = nullptr;
        for (POSITION pos = category->GetHeadPosition(); pos;) {
            // Plain command buttons fail the cast and are skipped. Each menu button replaces the
            // one before, so the last one stays, which is the sub-menu because "Top" comes first.
            // If the sub-menu were missing, "Top" would remain and the text comparison would fail.
            if (auto* button = DYNAMIC_DOWNCAST(CZYSPToolbarMenuButton, category->GetNext(pos)))
                subMenu = button;
        }
        ASSERT_NE(subMenu, nullptr);
        EXPECT_STREQ(subMenu->m_strText.GetString(), c.category);
        EXPECT_EQ(subMenu->GetTearOffId(), c.id);
    }
}

// ---- Menu page ----

TEST_F(CustomizePagesTest, MenuPageOpensAContextMenuThatKeepsItsItemsUntilReset)
{
    // Added as "Note" then "Document", while the page is expected to list them by name.
    ASSERT_TRUE(g_pContextMenuManager->AddMenu(L"Note", 7001, IDR_TKAPP_NOTETYPE));
    ASSERT_TRUE(g_pContextMenuManager->AddMenu(L"Document", 7002, IDR_TKAPP_DOCTYPE));
    CZYSPToolbarCustomize* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    CZYSPMenuPage* page = ShowPage(sheet, sheet->GetMenuPage());
    ASSERT_NE(page, nullptr);
    CComboBox& menus = page->GetContextMenuList();
    std::vector<std::wstring> names;
    for (int i = 0; i < menus.GetCount(); ++i) {
        CString name;
        menus.GetLBText(i, name);
        names.emplace_back(name.GetString());
    }
    // The row of dashes stands for no menu and has index 0. The page returns to it when the popup
    // closes by itself, which is checked through that index further down.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"--------------------------------", L"Document", L"Note"}));
    EXPECT_TRUE(IsShown(*page, IDC_ZYSP_CONTEXT_MENUS));
    EXPECT_TRUE(menus.IsWindowEnabled());
    EXPECT_FALSE(IsEnabled(*page, IDC_ZYSP_RESET_CONTEXT_MENU));

    // The first sub-menu ("File": New, Close) opens under the menu's name.
    ChooseText(*page, menus, L"Note");
    CZYSPPopupMenu* popup = page->GetContextPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(::IsWindow(popup->GetSafeHwnd()));
    CString caption;
    popup->GetWindowText(caption);
    EXPECT_STREQ(caption.GetString(), L"Note");
    EXPECT_EQ(popup->GetMenuBar()->GetCount(), 2);
    EXPECT_TRUE(IsEnabled(*page, IDC_ZYSP_RESET_CONTEXT_MENU));

    // An item taken out stays out when the menu opens again.
    ASSERT_TRUE(popup->GetMenuBar()->RemoveButton(0));
    // The handle is kept, not the object, because the next choice closes the popup. IsWindow can
    // be asked about a handle whose window is gone, while a pointer to the popup could no longer
    // be used.
    const HWND first = popup->GetSafeHwnd();
    ChooseText(*page, menus, L"--------------------------------");
    EXPECT_FALSE(::IsWindow(first));
    EXPECT_EQ(page->GetContextPopup(), nullptr);
    EXPECT_FALSE(IsEnabled(*page, IDC_ZYSP_RESET_CONTEXT_MENU));
    ChooseText(*page, menus, L"Note");
    ASSERT_NE(page->GetContextPopup(), nullptr);
    // One item is left of the two, so the popup was built from the changed menu and not again from
    // the resource.
    EXPECT_EQ(page->GetContextPopup()->GetMenuBar()->GetCount(), 1);

    // Reset, once confirmed, brings the resource's items back.
    TkTestAppAnswers() = {IDYES};
    // The answer has to be in place before the click, because the prompt is asked and answered
    // while the click is being handled.
    Click(*page, IDC_ZYSP_RESET_CONTEXT_MENU);
    ASSERT_FALSE(m_app->m_prompts.empty());
    EXPECT_STREQ(m_app->m_prompts.back().GetString(),
                 L"All your changes will be lost! Do you really want to reset the menu 'Note'?");
    ASSERT_NE(page->GetContextPopup(), nullptr);
    EXPECT_EQ(page->GetContextPopup()->GetMenuBar()->GetCount(), 2);

    // Closed by itself, the popup leaves the page on the dashes.
    const HWND reopened = page->GetContextPopup()->GetSafeHwnd();
    ::SendMessageW(reopened, WM_CLOSE, 0, 0);
    // The window may go only after further messages have run, so the test waits for that before it
    // looks at the page. The page learns of it without any choice in its list.
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(reopened); }));
    EXPECT_EQ(page->GetContextPopup(), nullptr);
    EXPECT_EQ(menus.GetCurSel(), 0);
    EXPECT_FALSE(IsEnabled(*page, IDC_ZYSP_RESET_CONTEXT_MENU));
}

// ---- Keyboard page ----

TEST_F(CustomizePagesTest, AssignedKeyWorksAtOnceIsStoredAndGoesWithRemove)
{
    CZYSPToolbarCustomize* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    CZYSPKeyboardPage* page = ShowPage(sheet, sheet->GetKeyboardPage());
    ASSERT_NE(page, nullptr);
    // The frame's own table is the target at first.
    CString target;
    page->GetTargetList().GetLBText(page->GetTargetList().GetCurSel(), target);
    EXPECT_STREQ(target.GetString(), L"Default");
    // Null means the frame's default table and is not a sign of failure here.
    EXPECT_EQ(page->GetTarget(), nullptr);

    ChooseText(*page, page->GetCategoryList(), L"Test");
    ChooseText(*page, page->GetCommandList(), L"Count");
    EXPECT_EQ(ListTexts(page->GetCurrentKeysList()).size(), 1u);   // Ctrl+K from the resource
    EXPECT_TRUE(page->GetKeyEdit().IsWindowEnabled());
    // Choosing a command opens the key edit, but Assign stays disabled until a combination is
    // defined that no command uses.
    EXPECT_FALSE(IsEnabled(*page, IDC_ZYSP_KEY_ASSIGN));

    ASSERT_TRUE(PressKeys(page->GetKeyEdit(), {VK_F9}));
    ReleaseKeys(page->GetKeyEdit(), {VK_F9});
    EXPECT_STREQ(ItemText(*page, IDC_ZYSP_KEY_ASSIGNED_TO).GetString(), L"[Unassigned]");
    EXPECT_TRUE(IsShown(*page, IDC_ZYSP_KEY_ASSIGNED_LABEL));
    ASSERT_TRUE(IsEnabled(*page, IDC_ZYSP_KEY_ASSIGN));
    Click(*page, IDC_ZYSP_KEY_ASSIGN);

    // The key is in the frame's table right after the click, before the state is saved or the
    // sheet closed.
    EXPECT_TRUE(HasEntry(m_frame->m_hAccelTable, FVIRTKEY, VK_F9, ID_TKAPP_COUNT));
    EXPECT_EQ(ListTexts(page->GetCurrentKeysList()).size(), 2u);
    // The new key is listed under its name, while the size of 2 comes from the resource's Ctrl+K
    // and this one.
    EXPECT_NE(page->GetCurrentKeysList().FindStringExact(-1, L"F9"), LB_ERR);
    EXPECT_TRUE(page->GetKeyEdit().GetWindowTextLength() == 0);
    EXPECT_FALSE(IsEnabled(*page, IDC_ZYSP_KEY_ASSIGN));

    // Stored: the resource's records, then the new one as 6 bytes.
    const std::vector<ACCEL> resource = Entries(::LoadAcceleratorsW(AfxGetResourceHandle(),
                                                                    MAKEINTRESOURCEW(IDR_TKAPP_MAINFRAME)));
    ASSERT_TRUE(g_pKeyboardManager->SaveState(WorkspacePath(), m_frame));
    const Bytes stored = RegistryBytes(KeyboardValue(), L"Accelerators");
    // A record is three words, low byte first: the flags, the key and the command. The command is
    // split into its low and high byte to match.
    const Bytes added = {FVIRTKEY, 0, VK_F9, 0, static_cast<BYTE>(ID_TKAPP_COUNT & 0xFF),
                         static_cast<BYTE>(ID_TKAPP_COUNT >> 8)};
    // The resource holds two keys, so 6 * (2 + 1) = 18 bytes are stored: the first 12 are the
    // resource's records unchanged and the last 6 are F9. A new key is added at the end.
    ASSERT_EQ(stored.size(), 6 * (resource.size() + 1));
    EXPECT_EQ(Bytes(stored.end() - 6, stored.end()), added);
    EXPECT_EQ(Bytes(stored.begin(), stored.end() - 6), ZYSPWriteAccelRecords(resource));

    // Remove: chosen in Current Keys, then gone from the frame and the store.
    EXPECT_FALSE(IsEnabled(*page, IDC_ZYSP_KEY_REMOVE));
    ChooseText(*page, page->GetCurrentKeysList(), L"F9");
    ASSERT_TRUE(IsEnabled(*page, IDC_ZYSP_KEY_REMOVE));
    Click(*page, IDC_ZYSP_KEY_REMOVE);
    EXPECT_FALSE(HasEntry(m_frame->m_hAccelTable, FVIRTKEY, VK_F9, ID_TKAPP_COUNT));
    EXPECT_EQ(ListTexts(page->GetCurrentKeysList()).size(), 1u);
    ASSERT_TRUE(g_pKeyboardManager->SaveState(WorkspacePath(), m_frame));
    // After the removal the stored bytes equal those of the resource alone, 12 in all, so no empty
    // or disabled record is left behind for F9.
    EXPECT_EQ(RegistryBytes(KeyboardValue(), L"Accelerators"), ZYSPWriteAccelRecords(resource));

    // Assigned again, the key runs the command in the frame once the sheet
    // has closed (customise mode runs no commands).
    ChooseText(*page, page->GetCommandList(), L"Count");
    ASSERT_TRUE(PressKeys(page->GetKeyEdit(), {VK_F9}));
    Click(*page, IDC_ZYSP_KEY_ASSIGN);
    Close(sheet);
    ASSERT_EQ(CZYSPToolbarCustomize::GetOpenSheet(), nullptr);
    // The count is taken after the sheet has closed, so the later comparison proves exactly one
    // run of the command from this one key press.
    const int before = m_frame->m_countCommands;
    m_frame->PostMessage(WM_KEYDOWN, VK_F9, 0x00430001);
    // The key was posted and reaches the accelerator table through the message loop, so the
    // command runs only while messages are pumped.
    EXPECT_TRUE(PumpUntil([&] { return m_frame->m_countCommands == before + 1; }));
}

TEST_F(CustomizePagesTest, TheLastKeyOfATableStaysAndIsStillListed)
{
    CZYSPToolbarCustomize* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    CZYSPKeyboardPage* page = ShowPage(sheet, sheet->GetKeyboardPage());
    ASSERT_NE(page, nullptr);
    // Works on a command that has exactly one key. The assertion on the count ends the lambda
    // alone, so without that key nothing is removed and the checks after the call fail.
    auto removeOnlyKey = [&](LPCWSTR category, LPCWSTR command) {
        ChooseText(*page, page->GetCategoryList(), category);
        ChooseText(*page, page->GetCommandList(), command);
        ASSERT_EQ(page->GetCurrentKeysList().GetCount(), 1);
        page->GetCurrentKeysList().SetCurSel(0);
        Notify(*page, IDC_ZYSP_KEY_CURRENT, LBN_SELCHANGE);
        Click(*page, IDC_ZYSP_KEY_REMOVE);
    };
    // The frame's table holds Ctrl+N for New and Ctrl+K for Count.
    removeOnlyKey(L"Test", L"Count");
    // The table had two entries and one is left. This sets up the second call, which tries to take
    // the last one.
    EXPECT_EQ(Entries(m_frame->m_hAccelTable).size(), 1u);
    EXPECT_EQ(page->GetCurrentKeysList().GetCount(), 0);
    // No table holds no key: the last one stays, and the page says so.
    removeOnlyKey(L"File", L"New");
    EXPECT_TRUE(HasEntry(m_frame->m_hAccelTable, FVIRTKEY | FCONTROL, 'N', ID_FILE_NEW));
    // The page keeps entries of its own beside the frame's table. Both must still hold the key, or
    // the page would show a removal that did not take place.
    EXPECT_EQ(page->GetEntries().size(), 1u);
    EXPECT_EQ(page->GetCurrentKeysList().GetCount(), 1);
}

TEST_F(CustomizePagesTest, UsedCombinationNamesItsCommandAndEscapeKeepsTheSheet)
{
    CZYSPToolbarCustomize* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    CZYSPKeyboardPage* page = ShowPage(sheet, sheet->GetKeyboardPage());
    ASSERT_NE(page, nullptr);
    ChooseText(*page, page->GetCategoryList(), L"Test");
    ChooseText(*page, page->GetCommandList(), L"Count");

    // Ctrl+N belongs to File New.
    ASSERT_TRUE(PressKeys(page->GetKeyEdit(), {VK_CONTROL, 'N'}));
    ReleaseKeys(page->GetKeyEdit(), {'N', VK_CONTROL});
    // Releasing the keys must not undo the combination. It remains defined until it is reset,
    // cleared or assigned.
    EXPECT_TRUE(page->GetKeyEdit().IsKeyDefined());
    EXPECT_STREQ(ItemText(*page, IDC_ZYSP_KEY_ASSIGNED_TO).GetString(), L"New");
    EXPECT_TRUE(IsShown(*page, IDC_ZYSP_KEY_ASSIGNED_LABEL));
    // A combination in use is shown with the command that owns it and cannot be taken over
    // directly, so File New keeps Ctrl+N.
    EXPECT_FALSE(IsEnabled(*page, IDC_ZYSP_KEY_ASSIGN));

    // Escape clears the edit; the sheet stays open.
    page->GetKeyEdit().PostMessage(WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    PumpPending();
    EXPECT_EQ(page->GetKeyEdit().GetWindowTextLength(), 0);
    EXPECT_FALSE(page->GetKeyEdit().IsKeyDefined());
    EXPECT_FALSE(IsShown(*page, IDC_ZYSP_KEY_ASSIGNED_LABEL));
    // In a dialog, Escape normally acts as Cancel. The key edit has to take the key before the
    // dialog does, or clearing the edit would also close the sheet.
    EXPECT_EQ(CZYSPToolbarCustomize::GetOpenSheet(), sheet);
    EXPECT_TRUE(sheet->IsWindowVisible());
}

TEST_F(CustomizePagesTest, TabInTheEmptyKeyEditMovesTheFocusOn)
{
    CZYSPToolbarCustomize* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    CZYSPKeyboardPage* page = ShowPage(sheet, sheet->GetKeyboardPage());
    ASSERT_NE(page, nullptr);
    ChooseText(*page, page->GetCategoryList(), L"Test");
    ChooseText(*page, page->GetCommandList(), L"Count");
    CKeyAssign& edit = page->GetKeyEdit();
    // Focus can be judged only while the sheet is in the foreground. The step reports false if the
    // edit did not get the focus or another window came to the front meanwhile, so a focus lost
    // for that reason is not taken for the work of the Tab key.
    ASSERT_TRUE(InForeground(sheet->GetSafeHwnd(), [&] {
        edit.SetFocus();
        if (::GetFocus() != edit.GetSafeHwnd())
            return false;
        edit.PostMessage(WM_KEYDOWN, VK_TAB, 0x000F0001);
        PumpPending();
        return ::GetForegroundWindow() == sheet->GetSafeHwnd();
    }));
    EXPECT_NE(::GetFocus(), edit.GetSafeHwnd());
    EXPECT_EQ(edit.GetWindowTextLength(), 0);
    // The Tab key moved the focus and was not recorded as a combination of its own.
    EXPECT_FALSE(edit.IsKeyDefined());
}

TEST_F(CustomizePagesTest, ResetAllAsksThenRestoresTheResourceTables)
{
    CZYSPToolbarCustomize* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    CZYSPKeyboardPage* page = ShowPage(sheet, sheet->GetKeyboardPage());
    ASSERT_NE(page, nullptr);
    ChooseText(*page, page->GetCategoryList(), L"Test");
    ChooseText(*page, page->GetCommandList(), L"Count");
    ASSERT_TRUE(PressKeys(page->GetKeyEdit(), {VK_F8}));
    Click(*page, IDC_ZYSP_KEY_ASSIGN);
    ASSERT_TRUE(HasEntry(m_frame->m_hAccelTable, FVIRTKEY, VK_F8, ID_TKAPP_COUNT));

    // No keeps the keys; Yes restores the resource's.
    TkTestAppAnswers() = {IDNO, IDYES};
    // The two answers are used in order, one for each click: the first click gets No and must
    // leave F8 alone, the second gets Yes.
    Click(*page, IDC_ZYSP_KEY_RESET_ALL);
    EXPECT_TRUE(HasEntry(m_frame->m_hAccelTable, FVIRTKEY, VK_F8, ID_TKAPP_COUNT));
    Click(*page, IDC_ZYSP_KEY_RESET_ALL);
    ASSERT_EQ(m_app->m_prompts.size(), 2u);
    EXPECT_STREQ(m_app->m_prompts.back().GetString(),
                 L"All your changes will be lost! Do you really want to reset the keyboard assignments?");
    EXPECT_EQ(m_app->m_promptTypes.back(), static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    const std::vector<ACCEL> resource = Entries(::LoadAcceleratorsW(AfxGetResourceHandle(),
                                                                    MAKEINTRESOURCEW(IDR_TKAPP_MAINFRAME)));
    const std::vector<ACCEL> now = Entries(m_frame->m_hAccelTable);
    // The sizes are compared with a fatal assertion first, because the loop below reads both
    // vectors at the same index.
    ASSERT_EQ(now.size(), resource.size());
    for (size_t i = 0; i < now.size(); ++i) {
        EXPECT_EQ(now[i].fVirt, resource[i].fVirt) << i;
        EXPECT_EQ(now[i].key, resource[i].key) << i;
        EXPECT_EQ(now[i].cmd, resource[i].cmd) << i;
    }
    // The page shows the restored table.
    EXPECT_EQ(page->GetEntries().size(), resource.size());
    EXPECT_EQ(ListTexts(page->GetCurrentKeysList()).size(), 1u);
}

// ---- Mouse page ----

TEST_F(CustomizePagesTest, MousePageSetsAndClearsAViewsDoubleClickCommand)
{
    CZYSPToolbarCustomize* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    CZYSPMousePage* page = ShowPage(sheet, sheet->GetMousePage());
    ASSERT_NE(page, nullptr);
    CListCtrl& views = page->GetViewList();
    std::vector<std::wstring> names;
    for (int i = 0; i < views.GetItemCount(); ++i)
        names.emplace_back(views.GetItemText(i, 0).GetString());
    // Sorted by name, so index 0 is Editor, 1 is List and 2 is Preview. They were registered in
    // the opposite order. The selections below use these indexes.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Editor", L"List", L"Preview"}));
    // The first view is selected, without a command.
    EXPECT_EQ(page->GetSelectedView(), kEditView);
    EXPECT_EQ(page->IsDlgButtonChecked(IDC_ZYSP_MOUSE_NO_COMMAND), static_cast<UINT>(BST_CHECKED));
    EXPECT_FALSE(page->GetCommandList().IsWindowEnabled());

    // The second argument gives the new state and the third says which bits to change. Setting the
    // selected bit makes the list notify the page, as a click on the row would.
    auto selectView = [&](int index) {
        views.SetItemState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        PumpPending();
    };
    selectView(1);
    ASSERT_EQ(page->GetSelectedView(), kListView);

    // The second choice alone gives the view no command.
    ChooseRadio(*page, IDC_ZYSP_MOUSE_USE_COMMAND);
    EXPECT_TRUE(page->GetCommandList().IsWindowEnabled());
    // A command of 0 means none. Choosing to use a command only opens the command list; the view
    // has a command once an entry is picked there.
    EXPECT_EQ(g_pMouseManager->GetViewDblClickCommand(kListView), 0u);

    // "All Commands" names each command by its menu path.
    ChooseText(*page, page->GetCommandList(), L"TestCount");
    EXPECT_EQ(g_pMouseManager->GetViewDblClickCommand(kListView), static_cast<UINT>(ID_TKAPP_COUNT));
    // Another view is checked too, since the choice must go to the selected view alone.
    EXPECT_EQ(g_pMouseManager->GetViewDblClickCommand(kEditView), 0u);

    // Back on the view: its command shows.
    selectView(2);
    EXPECT_EQ(page->IsDlgButtonChecked(IDC_ZYSP_MOUSE_NO_COMMAND), static_cast<UINT>(BST_CHECKED));
    // The view at index 2 has no command, so the page must clear what it showed for List. Visiting
    // it first also proves that the texts seen on return are loaded again and not just left over.
    EXPECT_EQ(page->GetCommandList().GetCurSel(), LB_ERR);
    selectView(1);
    EXPECT_EQ(page->IsDlgButtonChecked(IDC_ZYSP_MOUSE_USE_COMMAND), static_cast<UINT>(BST_CHECKED));
    CString chosen;
    // Without a selection the index is negative and GetText could not be used with it, hence the
    // fatal assertion.
    ASSERT_GE(page->GetCommandList().GetCurSel(), 0);
    page->GetCommandList().GetText(page->GetCommandList().GetCurSel(), chosen);
    EXPECT_STREQ(chosen.GetString(), L"TestCount");

    // Stored as the count 1 and the pair.
    ASSERT_TRUE(g_pMouseManager->SaveState(WorkspacePath()));
    const CString key = WorkspacePath();   // a given path is the key itself
    // Three integers: the count 1, the view 11 and the command's id. Views without a command are
    // not written, although three views are registered.
    EXPECT_EQ(RegistryBytes(key, L"Mouse"), Concat({Int32(1), Int32(kListView), Int32(ID_TKAPP_COUNT)}));

    ChooseRadio(*page, IDC_ZYSP_MOUSE_NO_COMMAND);
    EXPECT_EQ(g_pMouseManager->GetViewDblClickCommand(kListView), 0u);
    EXPECT_FALSE(page->GetCommandList().IsWindowEnabled());
    EXPECT_EQ(page->GetCommandList().GetCurSel(), LB_ERR);
    ASSERT_TRUE(g_pMouseManager->SaveState(WorkspacePath()));
    // A cleared view leaves no pair with a command of 0 behind. Just the count of 0 remains.
    EXPECT_EQ(RegistryBytes(key, L"Mouse"), Int32(0));

    // Chosen again, the workspace runs it on a double-click in the view once
    // the sheet has closed.
    ChooseRadio(*page, IDC_ZYSP_MOUSE_USE_COMMAND);
    ChooseText(*page, page->GetCommandList(), L"TestCount");
    Close(sheet);
    const int before = m_frame->m_countCommands;
    // The call is direct, so no messages have to be pumped before the counter is read. Its result
    // tells whether the double-click was used for a command.
    EXPECT_TRUE(m_app->OnViewDoubleClick(nullptr, kListView));
    EXPECT_EQ(m_frame->m_countCommands, before + 1);
}

// ---- Tools page ----

class CustomizeToolsPageTest : public CustomizePagesTest {
protected:
    // A menu id other than 0 gives the Tools page its button for argument insertions. The menu for
    // the initial directory stays without one.
    UINT ArgumentsMenu() const override { return IDR_TKAPP_NOTETYPE; }

    // Types a name into the list's open label edit and ends it with Enter.
    static bool FinishEdit(CToolsList& list, LPCWSTR text)
    {
        // The list view has an edit control only while a label is being edited, and it ends the
        // edit when the focus goes elsewhere. Null therefore means that there is nothing to type
        // into, and the caller learns it from false.
        HWND edit = reinterpret_cast<HWND>(list.GetList().SendMessage(LVM_GETEDITCONTROL));
        if (!edit)
            return false;
        ::SetWindowTextW(edit, text);
        ::SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 1);
        PumpPending();
        return true;
    }
    // The buttons go by index: 0 is New, 1 is Delete, 2 is Move Up and 3 is Move Down. Press and
    // release are sent at the same point inside the button, so together they make a click.
    static void ClickListButton(CToolsList& list, int button)
    {
        CZYSPButton* pressed = list.GetButton(button);
        pressed->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
        pressed->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
        PumpPending();
    }
    // New in the list with a name typed in, while the sheet has the focus.
    static bool AddTool(CZYSPToolbarCustomize* sheet, CToolsList& list, LPCWSTR name)
    {
        // Runs with the sheet in the foreground, because the label edit that New opens would close
        // if the focus were lost. True means that a name was typed in, not that a tool came of it:
        // at the limit of ten it is true as well.
        return InForeground(sheet->GetSafeHwnd(), [&] {
            const int before = list.GetCount();
            ClickListButton(list, 0);
            // A name typed in made the tool, whoever has the foreground now.
            const bool typed = FinishEdit(list, name);
            // If no edit was open, an item that New had already added is taken out again, so an
            // attempt that failed leaves the list as it was. The comparison with the earlier count
            // protects existing tools when New added nothing.
            if (!typed && list.GetCount() > before)
                list.RemoveItem(list.GetCount() - 1);
            return typed;
        });
    }
};

TEST_F(CustomizeToolsPageTest, NewMoveAndDeleteChangeTheToolsAndTheirButtons)
{
    CZYSPToolbarCustomize* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    CZYSPToolsPage* page = ShowPage(sheet, sheet->GetToolsPage());
    ASSERT_NE(page, nullptr);
    CToolsList& list = page->GetToolsList();
    CString title;
    list.GetWindowText(title);
    EXPECT_STREQ(title.GetString(), L"Menu contents:");
    // With no tools there is no selection, and the edits have nothing to write to.
    EXPECT_FALSE(IsEnabled(*page, IDC_ZYSP_TOOL_COMMAND));

    ASSERT_TRUE(AddTool(sheet, list, L"Editor"));
    ASSERT_TRUE(AddTool(sheet, list, L"Viewer"));
    EXPECT_EQ(ToolLabels(), (std::vector<std::wstring>{L"Editor", L"Viewer"}));
    EXPECT_EQ(ToolIds(), (std::vector<UINT>{kFirstTool, kFirstTool + 1}));
    // The tool made last is the selected one, so the values typed next go to Viewer and not to
    // Editor.
    ASSERT_EQ(page->GetSelectedTool(), g_pUserToolsManager->FindTool(kFirstTool + 1));
    EXPECT_TRUE(IsEnabled(*page, IDC_ZYSP_TOOL_COMMAND));

    // What is typed into the edits is the selected tool's at once.
    page->SetDlgItemText(IDC_ZYSP_TOOL_COMMAND, L"notepad.exe");
    page->SetDlgItemText(IDC_ZYSP_TOOL_ARGUMENTS, L"readme.txt");
    CZYSPUserTool* viewer = g_pUserToolsManager->FindTool(kFirstTool + 1);
    EXPECT_STREQ(viewer->GetCommand().GetString(), L"notepad.exe");
    EXPECT_STREQ(viewer->m_strArguments.GetString(), L"readme.txt");
    // Another selection shows that tool's values, and changes nothing.
    list.SelectItem(0);
    PumpPending();
    EXPECT_EQ(page->GetSelectedTool(), g_pUserToolsManager->FindTool(kFirstTool));
    EXPECT_STREQ(ItemText(*page, IDC_ZYSP_TOOL_COMMAND).GetString(), L"");
    EXPECT_STREQ(viewer->m_strArguments.GetString(), L"readme.txt");
    // Showing a tool also changes the edits' text. Editor's empty arguments prove that the values
    // of Viewer were not written to it during the change of selection.
    EXPECT_STREQ(g_pUserToolsManager->FindTool(kFirstTool)->m_strArguments.GetString(), L"");

    // Move Item Down, then Up.
    ClickListButton(list, 3);
    EXPECT_EQ(ToolLabels(), (std::vector<std::wstring>{L"Viewer", L"Editor"}));
    ClickListButton(list, 2);
    EXPECT_EQ(ToolLabels(), (std::vector<std::wstring>{L"Editor", L"Viewer"}));

    // Delete takes the tool and its buttons on the toolbars.
    CZYSPToolBar& bar = m_frame->m_wndToolBar;
    ASSERT_GE(bar.InsertButtonCopy(CZYSPToolbarButton(kFirstTool, -1, L"Editor")), 0);
    // Makes sure that the button is on the bar before the tool is deleted. Otherwise its absence
    // afterwards would prove nothing.
    ASSERT_GE(bar.CommandToIndex(kFirstTool), 0);
    list.SelectItem(0);
    PumpPending();
    ClickListButton(list, 1);
    EXPECT_EQ(ToolLabels(), (std::vector<std::wstring>{L"Viewer"}));
    EXPECT_LT(bar.CommandToIndex(kFirstTool), 0);
    EXPECT_EQ(list.GetCount(), 1);
    // After the deletion the selection passes to the tool that is left. The same object is
    // expected, so neither the moves nor the deletion replaced it.
    EXPECT_EQ(page->GetSelectedTool(), viewer);

    // The freed id comes back first.
    ASSERT_TRUE(AddTool(sheet, list, L"Third"));
    // Deleting Editor freed 41401, and the new tool gets it instead of 41403. It is still added at
    // the end of the list, so the ids are no longer in rising order.
    EXPECT_EQ(ToolIds(), (std::vector<UINT>{kFirstTool + 1, kFirstTool}));
}

TEST_F(CustomizeToolsPageTest, ArgumentInsertionIsTypedAtTheCaret)
{
    // The tool is made before the sheet is opened, so it is already in the page's list when the
    // page is shown.
    CZYSPUserTool* tool = g_pUserToolsManager->CreateNewTool();
    ASSERT_NE(tool, nullptr);
    tool->m_strLabel = L"Editor";
    tool->m_strArguments = L"-a  -b";
    CZYSPToolbarCustomize* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    CZYSPToolsPage* page = ShowPage(sheet, sheet->GetToolsPage());
    ASSERT_NE(page, nullptr);
    // Only the menu the application gave has its button.
    EXPECT_TRUE(IsShown(*page, IDC_ZYSP_TOOL_ARGUMENTS_MENU));
    EXPECT_FALSE(IsShown(*page, IDC_ZYSP_TOOL_INITIAL_DIR_MENU));
    EXPECT_NE(page->GetArgumentsMenuButton().m_hMenu, nullptr);
    // Usable only while a tool is selected.
    page->GetToolsList().GetList().SetItemState(-1, 0, LVIS_SELECTED);
    PumpPending();
    EXPECT_EQ(page->GetSelectedTool(), nullptr);
    EXPECT_FALSE(IsEnabled(*page, IDC_ZYSP_TOOL_ARGUMENTS_MENU));

    page->GetToolsList().SelectItem(0);
    PumpPending();
    ASSERT_EQ(page->GetSelectedTool(), tool);
    EXPECT_TRUE(IsEnabled(*page, IDC_ZYSP_TOOL_ARGUMENTS_MENU));
    EXPECT_STREQ(ItemText(*page, IDC_ZYSP_TOOL_ARGUMENTS).GetString(), L"-a  -b");

    // The item chosen from the button's menu is reported as its click.
    page->GetDlgItem(IDC_ZYSP_TOOL_ARGUMENTS)->SendMessage(EM_SETSEL, 3, 3);
    // The result is set by hand as if the item had been picked. The click then reports it to the
    // page without a menu being opened, which would wait for the user.
    page->GetArgumentsMenuButton().m_nMenuResult = IDS_TEST_TOOL_ARGUMENT;
    Click(*page, IDC_ZYSP_TOOL_ARGUMENTS_MENU);
    EXPECT_STREQ(ItemText(*page, IDC_ZYSP_TOOL_ARGUMENTS).GetString(), L"-a $(File) -b");
    EXPECT_STREQ(tool->m_strArguments.GetString(), L"-a $(File) -b");
}

TEST_F(CustomizeToolsPageTest, BrowsePutsTheChosenProgramIntoTheCommand)
{
    CZYSPUserTool* tool = g_pUserToolsManager->CreateNewTool();
    ASSERT_NE(tool, nullptr);
    tool->m_strLabel = L"Editor";
    CZYSPToolbarCustomize* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    CZYSPToolsPage* page = ShowPage(sheet, sheet->GetToolsPage());
    ASSERT_NE(page, nullptr);
    page->GetToolsList().SelectItem(0);
    PumpPending();
    ASSERT_EQ(page->GetSelectedTool(), tool);
    ASSERT_TRUE(IsEnabled(*page, IDC_ZYSP_TOOL_BROWSE));

    wchar_t windows[MAX_PATH] = {};
    ASSERT_GT(::GetWindowsDirectoryW(windows, MAX_PATH), 0u);
    // The dialog needs a file that exists, and the Windows directory is asked for because its
    // place differs between systems.
    const std::wstring program = std::wstring(windows) + L"\\notepad.exe";
    ModalSteps steps;
    // The step is set up and started before the click, because the click does not return until the
    // modal dialog has closed. It refers to the path by reference, so the string has to live until
    // the steps are stopped.
    steps.Then(L"Open", [&](HWND dialog) {
        // The file name box has one of two ids, depending on the form of the dialog. The text goes
        // to whichever exists, and the other is skipped.
        for (int id : {cmb13, edt1}) {
            if (HWND box = ::GetDlgItem(dialog, id))
                ::SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(program.c_str()));
        }
        ModalSteps::Press(dialog, IDOK);
    });
    steps.Start();
    Click(*page, IDC_ZYSP_TOOL_BROWSE);
    steps.Stop();
    // Confirms that the dialog really appeared and was answered. Without this, a failure of the
    // comparisons below could not be told from a dialog that never opened.
    EXPECT_TRUE(steps.AllRan());
    // File names do not depend on case, and the dialog may return the path written differently, so
    // the comparison ignores it.
    EXPECT_EQ(_wcsicmp(ItemText(*page, IDC_ZYSP_TOOL_COMMAND).GetString(), program.c_str()), 0)
        << std::wstring(ItemText(*page, IDC_ZYSP_TOOL_COMMAND).GetString());
    EXPECT_EQ(_wcsicmp(tool->GetCommand().GetString(), program.c_str()), 0);
    // The program's own icon, not the default one.
    EXPECT_NE(tool->GetIcon(), tool->GetDefaultIcon());
}

TEST_F(CustomizeToolsPageTest, EleventhNewSaysHowManyAndTheListKeepsTen)
{
    // Uses up all ten ids, 41401 to 41410, before the sheet is opened. The labels count from 0, so
    // the last one, at index 9, is "Tool 9".
    for (int i = 0; i < 10; ++i) {
        CZYSPUserTool* tool = g_pUserToolsManager->CreateNewTool();
        ASSERT_NE(tool, nullptr);
        tool->m_strLabel.Format(L"Tool %d", i);
    }
    CZYSPToolbarCustomize* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    CZYSPToolsPage* page = ShowPage(sheet, sheet->GetToolsPage());
    ASSERT_NE(page, nullptr);
    CToolsList& list = page->GetToolsList();
    ASSERT_EQ(list.GetCount(), 10);
    EXPECT_STREQ(list.GetItemText(9).GetString(), L"Tool 9");

    // This succeeds although no tool is made, because it reports the typed name. The refusal shows
    // in the prompt and in the two counts below.
    ASSERT_TRUE(AddTool(sheet, list, L"Eleventh"));
    ASSERT_EQ(m_app->m_prompts.size(), 1u);
    EXPECT_STREQ(m_app->m_prompts.back().GetString(), L"You may define up to 10 tools.");
    // The mask keeps the bits for the buttons and drops the others, so the icon of the message is
    // left open.
    EXPECT_EQ(m_app->m_promptTypes.back() & MB_TYPEMASK, static_cast<UINT>(MB_OK));
    EXPECT_EQ(list.GetCount(), 10);
    // The manager is checked beside the list, since an item taken out of the page could still have
    // left a tool behind.
    EXPECT_EQ(g_pUserToolsManager->GetUserTools().GetCount(), 10);
}

TEST_F(CustomizeToolsPageTest, CloseWaitsForValidToolsOnTheToolsPage)
{
    CheckingSheet* sheet = Open<CheckingSheet>();
    ASSERT_NE(sheet, nullptr);
    // One tool is made so that the check has something to be given, and the recorded count must
    // become 1. CheckingSheet does not look at the tool itself.
    ASSERT_NE(g_pUserToolsManager->CreateNewTool(), nullptr);
    // Starting on another page makes the refusal visible: the sheet has to stay open and also
    // bring the Tools page to the front.
    ASSERT_NE(ShowPage(sheet, sheet->GetKeyboardPage()), nullptr);

    Close(sheet);
    EXPECT_EQ(CZYSPToolbarCustomize::GetOpenSheet(), sheet);
    // At least one check is required, not exactly one, because the sheet may ask more than once
    // during a single attempt to close.
    EXPECT_GE(sheet->m_checks, 1);
    EXPECT_EQ(sheet->m_checkedCount, 1);
    EXPECT_EQ(sheet->GetActivePage(), sheet->GetToolsPage());

    // Leaving the Tools page asks too.
    const int checks = sheet->m_checks;
    sheet->SetActivePage(sheet->GetMousePage());
    PumpPending();
    EXPECT_GT(sheet->m_checks, checks);
    // The change of pages was refused, so the page the test asked for did not become active.
    EXPECT_EQ(sheet->GetActivePage(), sheet->GetToolsPage());

    // Nothing but the answer changes, so the sheet that closes now shows that the check alone kept
    // it open before.
    sheet->m_valid = TRUE;
    Close(sheet);
    EXPECT_EQ(CZYSPToolbarCustomize::GetOpenSheet(), nullptr);
}

} // namespace
