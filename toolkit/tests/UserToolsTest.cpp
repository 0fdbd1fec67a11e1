// User tools on the toolkit test application: ids from the range, the
// buttons of a removed tool, icons found on the search path, running a
// tool, the stored list and what the menus make of the tools' placeholder.

#include "StoredBytes.h"
#include "ToolkitAppFixture.h"

#include "toolkit/commandbars/ZYSPToolbarButton.h"
#include "toolkit/customize/ZYSPUserToolsManager.h"
#include "toolkit/docking/ZYSPRegistry.h"
#include "toolkit/menus/ZYSPPopupMenu.h"

#include "classlib/tests/ForegroundTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The placeholder lies one below the range, so it is no tool's id. Both ends of the range count:
// 41210 - 41201 + 1 gives ten tools.
constexpr UINT kPlaceholder = 41200;
constexpr UINT kFirstTool = 41201;
constexpr UINT kLastTool = 41210;

// The cases work on the application's one tools manager and make their tools through it. They hold
// plain pointers into its list and delete none of them.
class UserToolsTest : public ToolkitAppTest {
protected:
    // The assertion returns from this hook alone; SetUp still makes the window, but after a fatal
    // failure the case's body is not run.
    void BeforeMainWindow() override { ASSERT_TRUE(m_app->EnableUserTools(kPlaceholder, kFirstTool, kLastTool)); }

    CZYSPUserToolsManager& Tools() { return *g_pUserToolsManager; }

    // Gives null once the range is used up. A case that uses the result unchecked relies on having
    // free ids left.
    CZYSPUserTool* NewTool(LPCWSTR label, LPCWSTR command = L"")
    {
        CZYSPUserTool* tool = Tools().CreateNewTool();
        if (tool) {
            tool->m_strLabel = label;
            tool->SetCommand(command);
        }
        return tool;
    }

    // Keeps the order of the list, which after removals and moves is not the order of the ids.
    static std::vector<UINT> Ids(const CObList& tools)
    {
        std::vector<UINT> ids;
        for (POSITION pos = tools.GetHeadPosition(); pos;)
            ids.push_back(static_cast<CZYSPUserTool*>(tools.GetNext(pos))->GetCommandId());
        return ids;
    }
};

TEST_F(UserToolsTest, RangeOfTenHoldsTenTools)
{
    EXPECT_EQ(Tools().GetMaxTools(), 10);
    for (int i = 0; i < 10; ++i)
        ASSERT_NE(NewTool(L"tool"), nullptr) << i;
    // The eleventh request finds no id: it yields null and leaves the ten tools as they were.
    EXPECT_EQ(Tools().CreateNewTool(), nullptr);
    EXPECT_EQ(Tools().GetUserTools().GetCount(), 10);
    EXPECT_EQ(Ids(Tools().GetUserTools()).back(), kLastTool);
}

TEST_F(UserToolsTest, LowestFreeIdIsReused)
{
    CZYSPUserTool* first = NewTool(L"one");
    CZYSPUserTool* second = NewTool(L"two");
    NewTool(L"three");
    ASSERT_NE(second, nullptr);
    // The ids are freed as 41202, then 41201. Handing them out again in the order of freeing would
    // give 41202 first, so the next check tells that apart from taking the lowest.
    EXPECT_TRUE(Tools().RemoveTool(second));
    EXPECT_TRUE(Tools().RemoveTool(first));
    EXPECT_EQ(NewTool(L"four")->GetCommandId(), kFirstTool);
    EXPECT_EQ(NewTool(L"five")->GetCommandId(), kFirstTool + 1);
    // New tools go to the end of the list even with a low id: 41203 stayed, then 41201 and 41202
    // were added behind it.
    EXPECT_EQ(Ids(Tools().GetUserTools()), (std::vector<UINT>{kFirstTool + 2, kFirstTool, kFirstTool + 1}));
    EXPECT_FALSE(Tools().RemoveTool(nullptr));
}

TEST_F(UserToolsTest, ToolsMoveUpAndDownInTheirList)
{
    CZYSPUserTool* a = NewTool(L"a");
    CZYSPUserTool* b = NewTool(L"b");
    CZYSPUserTool* c = NewTool(L"c");
    // A tool at the edge of the list cannot move further, and the call says so. From a, b, c the
    // two moves that succeed give a, c, b and then c, a, b.
    EXPECT_FALSE(Tools().MoveToolUp(a));
    EXPECT_FALSE(Tools().MoveToolDown(c));
    EXPECT_TRUE(Tools().MoveToolUp(c));
    EXPECT_TRUE(Tools().MoveToolDown(a));
    EXPECT_EQ(Ids(Tools().GetUserTools()),
              (std::vector<UINT>{c->GetCommandId(), a->GetCommandId(), b->GetCommandId()}));
    // Now the order is c, b, a, with a at the end, so the same call fails the second time.
    EXPECT_TRUE(Tools().MoveToolDown(a));
    EXPECT_FALSE(Tools().MoveToolDown(a));
}

TEST_F(UserToolsTest, RemovingAToolTakesItsButtonsFromEveryToolbar)
{
    CTkAppChildFrame* child = NewDocument();
    ASSERT_NE(child, nullptr);
    CZYSPUserTool* tool = NewTool(L"Editor", L"notepad.exe");
    CZYSPUserTool* kept = NewTool(L"Kept");
    // Read before the removal, because the checks after it need the id when the tool can no longer
    // be asked.
    const UINT id = tool->GetCommandId();
    // Two buttons of the tool, one in front and one further back, on the frame's bar and on the
    // child's: a removal that stopped at the first match or the first bar would leave an id
    // behind. The kept tool's button shows that others are spared.
    for (CZYSPToolBar* bar : {&m_frame->m_wndToolBar, &child->m_wndToolBar}) {
        bar->InsertButton(new CZYSPToolbarButton(id, -1, L"Editor"), 0);
        bar->InsertButton(new CZYSPToolbarButton(id, -1, L"Editor"));
        bar->InsertButton(new CZYSPToolbarButton(kept->GetCommandId(), -1, L"Kept"));
    }
    EXPECT_TRUE(Tools().RemoveTool(tool));
    for (CZYSPToolBar* bar : {&m_frame->m_wndToolBar, &child->m_wndToolBar}) {
        EXPECT_EQ(bar->CommandToIndex(id), -1);
        EXPECT_GE(bar->CommandToIndex(kept->GetCommandId()), 0);
    }
    EXPECT_EQ(Tools().FindTool(id), nullptr);
}

TEST_F(UserToolsTest, FindsOnlyToolsOfItsRange)
{
    CZYSPUserTool* tool = NewTool(L"x");
    EXPECT_EQ(Tools().FindTool(tool->GetCommandId()), tool);
    // This id is inside the range but belongs to no tool; the placeholder below is outside it.
    // Both give null.
    EXPECT_EQ(Tools().FindTool(kFirstTool + 5), nullptr);
    EXPECT_EQ(Tools().FindTool(kPlaceholder), nullptr);
    EXPECT_FALSE(Tools().InvokeTool(kLastTool + 1));
    // The toolbars see the range and the placeholder.
    EXPECT_TRUE(CZYSPToolBar::IsUserToolCommand(kFirstTool));
    EXPECT_FALSE(CZYSPToolBar::IsUserToolCommand(kLastTool + 1));
    EXPECT_TRUE(CZYSPToolBar::IsSystemCommand(kPlaceholder));
}

TEST_F(UserToolsTest, BareProgramNameIsFoundOnTheSearchPath)
{
    CZYSPUserTool* found = NewTool(L"Notepad", L"notepad.exe");
    CZYSPUserTool* unknown = NewTool(L"Nothing", L"no-such-program-here.exe");
    CZYSPUserTool* empty = NewTool(L"Empty");
    // The default icon serves as the yardstick: a program that is found must give another handle,
    // an unknown or empty command this same one.
    const HICON defaultIcon = found->GetDefaultIcon();
    ASSERT_NE(defaultIcon, nullptr);
    EXPECT_NE(found->GetIcon(), nullptr);
    EXPECT_NE(found->GetIcon(), defaultIcon);
    EXPECT_EQ(unknown->GetIcon(), defaultIcon);
    EXPECT_EQ(empty->GetIcon(), defaultIcon);
    // A new command brings its own icon; the shared default one stays.
    unknown->SetCommand(L"notepad.exe");
    // The default icon was already handed out for this tool above, so SetCommand has to drop the
    // earlier result for the new program's icon to appear.
    EXPECT_NE(unknown->GetIcon(), defaultIcon);
    EXPECT_NE(found->GetDefaultIcon(), nullptr);
}

TEST_F(UserToolsTest, EmptyCommandRunsNothing)
{
    CZYSPUserTool* tool = NewTool(L"Empty");
    // Running the tool directly and running it by its id both report the failure.
    EXPECT_FALSE(tool->Invoke());
    EXPECT_FALSE(Tools().InvokeTool(tool->GetCommandId()));
}

TEST_F(UserToolsTest, ToolRunsItsProgramWithArgumentsAndDirectory)
{
    wchar_t folder[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, folder);
    // The process id keeps test programs running side by side from sharing the file. GetTempPathW
    // ends the folder with a backslash, so the format adds none. A leftover file must go first, or
    // the wait below would end at once.
    CString file;
    file.Format(L"%stool-ran-%lu.txt", folder, ::GetCurrentProcessId());
    ::DeleteFileW(file);

    CZYSPUserTool* tool = NewTool(L"Writer", L"cmd.exe");
    // The redirection names the file without a folder, so it turns up in the temporary folder only
    // if the tool's initial directory was passed on.
    tool->m_strArguments.Format(L"/c echo ran> tool-ran-%lu.txt", ::GetCurrentProcessId());
    tool->m_strInitialDirectory = folder;
    // Through the toolbars' path, as a click on the tool's button runs it.
    ASSERT_TRUE(CZYSPToolBar::GetUserTools()->invoke(tool->GetCommandId()));
    // The program runs in a process of its own, so the file appears some time after the call
    // returns.
    EXPECT_TRUE(PumpUntil([&] { return ::GetFileAttributesW(file) != INVALID_FILE_ATTRIBUTES; }));
    ::DeleteFileW(file);
}

TEST_F(UserToolsTest, StoredToolsComeBack)
{
    CZYSPUserTool* a = NewTool(L"Editor", L"notepad.exe");
    a->m_strArguments = L"$(File)";
    a->m_strInitialDirectory = L"C:\\work";
    NewTool(L"Second", L"no-such.exe");
    const CString path = WorkspacePath();
    ASSERT_TRUE(Tools().SaveState(path));

    // The list is changed after saving: Editor goes and Other takes its freed id 41201. Loading
    // has to undo both.
    Tools().RemoveTool(a);
    NewTool(L"Other");
    ASSERT_TRUE(Tools().LoadState(path));
    const CObList& tools = Tools().GetUserTools();
    // Two tools mean that the stored list replaced the present one; appending would have made
    // four.
    ASSERT_EQ(tools.GetCount(), 2);
    auto* loaded = static_cast<CZYSPUserTool*>(tools.GetHead());
    EXPECT_EQ(loaded->m_strLabel, L"Editor");
    EXPECT_EQ(loaded->GetCommand(), L"notepad.exe");
    EXPECT_EQ(loaded->m_strArguments, L"$(File)");
    EXPECT_EQ(loaded->m_strInitialDirectory, L"C:\\work");
    EXPECT_EQ(loaded->GetCommandId(), kFirstTool);
    EXPECT_NE(loaded->GetIcon(), nullptr);
    EXPECT_EQ(static_cast<CZYSPUserTool*>(tools.GetTail())->GetCommandId(), kFirstTool + 1);
}

TEST_F(UserToolsTest, ToolArchiveLayout)
{
    CZYSPUserTool tool;
    tool.m_strLabel = L"A";
    tool.SetCommand(L"b");
    tool.SetCommandId(0x1234);
    // Four strings and then the id as four bytes. A string is the mark FF FE FF, a length byte and
    // two bytes per character, so the whole comes to 6 + 6 + 4 + 4 + 4 = 24 bytes.
    const Bytes bytes = Stored([&](CArchive& ar) { tool.Serialize(ar); });
    const Bytes oneChar = {0xFF, 0xFE, 0xFF, 0x01};
    const Bytes empty = {0xFF, 0xFE, 0xFF, 0x00};
    EXPECT_EQ(bytes, Concat({oneChar, {'A', 0}, oneChar, {'b', 0}, empty, empty, Int32(0x1234)}));
}

TEST_F(UserToolsTest, StoredListOfAnotherClassIsRefused)
{
    NewTool(L"Existing");
    // The value lies in the workspace key itself, as every toolkit key does.
    const CString path = WorkspacePath();
    {
        // The list holds a string list where tools are expected. CObList does not delete its
        // elements, so one on the stack will do.
        CObList foreign;
        CStringList strings;
        strings.AddTail(L"not a tool");
        foreign.AddTail(&strings);
        CZYSPRegistry registry(FALSE, FALSE);
        ASSERT_TRUE(registry.CreateKey(path));
        ASSERT_TRUE(registry.Write(L"Tools", foreign));
    }
    EXPECT_FALSE(Tools().LoadState(path));
    // A refused load leaves the list empty rather than keeping the tool that was there.
    EXPECT_EQ(Tools().GetUserTools().GetCount(), 0);

    // Cut short: refused too.
    NewTool(L"Whole");
    ASSERT_TRUE(Tools().SaveState(path));
    CZYSPRegistry reader(FALSE, TRUE);
    ASSERT_TRUE(reader.Open(path));
    BYTE* data = nullptr;
    UINT size = 0;
    // Read allocates the buffer; the delete[] below releases it.
    ASSERT_TRUE(reader.Read(L"Tools", data, size));
    {
        CZYSPRegistry writer(FALSE, FALSE);
        ASSERT_TRUE(writer.CreateKey(path));
        // A tool ends with its four-byte id, as ToolArchiveLayout shows, so three bytes fewer cut
        // into the last value.
        writer.Write(L"Tools", data, size - 3);
    }
    delete[] data;
    EXPECT_FALSE(Tools().LoadState(path));
    EXPECT_EQ(Tools().GetUserTools().GetCount(), 0);
}

TEST_F(UserToolsTest, MenuPlaceholderBecomesOneItemPerTool)
{
    NewTool(L"First tool");
    NewTool(L"Second tool");
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuW(menu, MF_STRING, ID_FILE_NEW, L"&New");
    ::AppendMenuW(menu, MF_STRING, kPlaceholder, L"Tools");
    ::AppendMenuW(menu, MF_STRING, ID_APP_EXIT, L"E&xit");
    auto* popup = new CZYSPPopupMenu;
    ASSERT_TRUE(popup->Create(m_frame, 50, 50, menu));
    const HWND window = popup->GetSafeHwnd();
    CZYSPPopupMenuBar* bar = popup->GetMenuBar();
    // Separators are noted as 0, so that ids and separators can be compared in one list.
    std::vector<UINT> ids;
    for (int i = 0; i < bar->GetCount(); ++i)
        ids.push_back(bar->GetButton(i)->m_nStyle & TBBS_SEPARATOR ? 0 : bar->GetButton(i)->m_nID);
    // The menu had no separators of its own; the two zeros come in with the tools and set them off
    // from their neighbours.
    EXPECT_EQ(ids, (std::vector<UINT>{ID_FILE_NEW, 0, kFirstTool, kFirstTool + 1, 0, ID_APP_EXIT}));
    EXPECT_EQ(bar->GetButton(2)->m_strText, L"First tool");
    popup->SendMessage(WM_CLOSE);
    // Waits until the window is gone before the case ends. The handle is copied beforehand, so the
    // popup object is not touched after WM_CLOSE.
    PumpUntil([window] { return !::IsWindow(window); });
}

} // namespace
