// The application toolbar manager: the bars it makes in a toolkit main
// frame, its settings version in the workspace's key (read through a key
// stack rooted at the test's own key), and hiding and showing all bars.

#include "TestResource.h"

#include "framework/QVToolBarManager.h"

#include "base/win/RegistryKeyStack.h"
#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/frames/ZYSPMDIFrameWnd.h"
#include "toolkit/frames/ZYSPWorkspace.h"

#include "classlib/BarStyles.h"
#include "classlib/WinApp.h"
#include "classlib/tests/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The manager looks bars up by id, so these must differ from each other. The tests use 12345 as an
// id that matches none of them, and a bar added later takes kEditId + 10 = 59963 to stay clear of
// them.
constexpr UINT kMainId = 59952;
constexpr UINT kEditId = 59953;
constexpr UINT kFormatId = 59954;

// The accessor lambda installed in SetUp captures nothing, so it reaches the running test's stack
// through this pointer. It is null between tests.
RegistryKeyStack* testStack = nullptr;

// Each test gets its own registry key, named after the test, and a key stack rooted there, so the
// settings it stores land below that key. SetUp only describes the three bars; their windows exist
// once CreateFrame has run, and the version tests do without it.
class ToolBarManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_rootPath = L"Software\\QuilletTests\\ToolBarManager\\";
        m_rootPath += CString(testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted earlier run may have left. On a first run there is nothing to
        // delete, so the result is ignored.
        RegDeleteTreeW(HKEY_CURRENT_USER, m_rootPath);
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, m_rootPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &m_root,
                                  nullptr),
                  ERROR_SUCCESS);
        m_stack.SetRoot(m_root);
        // The pointer is set before the accessor is installed, so the accessor does not hand out
        // null while a test runs.
        testStack = &m_stack;
        QVSetAppKeyStackAccessor([] { return testStack; });

        m_app = std::make_unique<CWinApp>(L"ToolBarManagerTest");
        m_workspace = std::make_unique<CZYSPWorkspace>();
        m_workspace->SetRegistryBase(L"Quorvan\\Quillet\\Settings");
        // The order of these calls is the order GetBar counts in. The edit bar alone is described
        // as not visible, which the first test uses to show that creation ignores that flag.
        m_manager.AddToolbar(IDR_TEST_BAR_MAIN, kMainId, IDS_TEST_BAR_MAIN, TRUE, FALSE);
        m_manager.AddToolbar(IDR_TEST_BAR_EDIT, kEditId, IDS_TEST_BAR_EDIT, FALSE, FALSE);
        m_manager.AddToolbar(IDR_TEST_BAR_FORMAT, kFormatId, IDS_TEST_BAR_FORMAT, TRUE, FALSE);
    }
    void TearDown() override
    {
        // The bars are destroyed while the frame that hosts them still exists.
        m_manager.DestroyAllBars();
        if (m_frame && ::IsWindow(m_frame->GetSafeHwnd()))
            m_frame->DestroyWindow();   // deletes itself
        m_app.reset();
        m_workspace.reset();
        // Taking the accessor away first means nothing can ask for the stack while it is emptied
        // and its root handle closed.
        QVSetAppKeyStackAccessor(nullptr);
        testStack = nullptr;
        m_stack.Clear();
        // The handle is closed before the tree is deleted, because Windows keeps a deleted key
        // around until its last handle closes.
        RegCloseKey(m_root);
        RegDeleteTreeW(HKEY_CURRENT_USER, m_rootPath);
    }
    void CreateFrame()
    {
        m_frame = new CZYSPMDIFrameWnd;
        ASSERT_TRUE(m_frame->LoadFrame(IDR_TEST_MAINFRAME, WS_OVERLAPPEDWINDOW));
        m_app->m_pMainWnd = m_frame;
        ASSERT_TRUE(m_manager.CreateToolbars(m_frame));
    }
    // The settings key below the test's root.
    CString SettingsKey() const
    {
        // The section path may end in a backslash. Trimming it here and adding one when joining
        // gives the same key either way.
        CString path = m_workspace->GetRegSectionPath();
        path.TrimRight(L'\\');
        return m_rootPath + L"\\" + path;
    }
    void StoreVersion(DWORD version)
    {
        // RegSetKeyValueW creates the subkey when it is missing, which the tests rely on after
        // emptying the root.
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, SettingsKey(), L"ToolBars Settings Version", REG_DWORD, &version,
                                  sizeof(version)),
                  ERROR_SUCCESS);
    }
    std::vector<bool> Visible() const
    {
        std::vector<bool> visible;
        // GetBar answers null one past the last bar, and that ends the loop. The result has one
        // entry per bar, in creation order.
        for (int i = 0; m_manager.GetBar(i); ++i)
            visible.push_back(m_manager.GetBar(i)->IsVisible() != FALSE);
        return visible;
    }

    CString m_rootPath;
    HKEY m_root = nullptr;
    RegistryKeyStack m_stack;
    std::unique_ptr<CWinApp> m_app;
    std::unique_ptr<CZYSPWorkspace> m_workspace;
    CQVToolBarManager m_manager;
    CZYSPMDIFrameWnd* m_frame = nullptr;   // deletes itself with its window
};

} // namespace

TEST_F(ToolBarManagerTest, CreatesTheThreeBarsDockedWithTheirStyleAndNames)
{
    CreateFrame();
    struct Case {
        UINT id;
        const wchar_t* name;
        int buttons;
    };
    const Case cases[] = {
        {kMainId, L"Main Toolbar", 4},
        {kEditId, L"Edit Tree Toolbar", 2},
        {kFormatId, L"Format Text Toolbar", 3},
    };
    int index = 0;
    for (const Case& c : cases) {
        CZYSPToolBar* bar = m_manager.GetBar(index++);
        ASSERT_NE(bar, nullptr) << c.name;
        EXPECT_EQ(m_manager.FindBar(c.id), bar) << c.name;
        EXPECT_EQ(bar->GetID(), c.id);
        CString name;
        bar->GetWindowText(name);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(bar->GetCount(), c.buttons) << c.name;
        // 0x50402834: the window bits on the window, the bar bits on the bar
        // (whose borders then follow the side it docks at).
        EXPECT_EQ(kQVToolBarStyle, 0x50402834u);
        // WS_CHILD | WS_VISIBLE is the 0x50000000 part of the style, read from the window; the
        // bits below it are read from the bar through GetBarStyle.
        EXPECT_EQ(bar->GetStyle() & (WS_CHILD | WS_VISIBLE), static_cast<DWORD>(WS_CHILD | WS_VISIBLE)) << c.name;
        const DWORD barBits = CBRS_GRIPPER | CBRS_FLYBY | CBRS_TOOLTIPS | CBRS_SIZE_DYNAMIC;
        EXPECT_EQ(bar->GetBarStyle() & barBits, barBits) << c.name;
        EXPECT_TRUE(bar->GetBarStyle() & CBRS_BORDER_BOTTOM) << c.name;
        EXPECT_EQ(bar->GetCurrentAlignment(), static_cast<DWORD>(CBRS_ALIGN_TOP)) << c.name;
        EXPECT_EQ(bar->GetEnabledAlignment(), static_cast<DWORD>(CBRS_ALIGN_ANY)) << c.name;
        EXPECT_NE(bar->GetParentDockBar(), nullptr) << c.name;
        // Created visible whatever the description says.
        EXPECT_TRUE(bar->IsVisible()) << c.name;
    }
    EXPECT_EQ(m_manager.GetBar(3), nullptr);
    EXPECT_EQ(m_manager.GetBar(-1), nullptr);
    EXPECT_EQ(m_manager.FindBar(12345), nullptr);
    ASSERT_EQ(m_manager.GetDescriptions().size(), 3u);
    // Index 1 is the edit bar: its description still says hidden although its window was created
    // visible.
    EXPECT_EQ(m_manager.GetDescriptions()[1].visible, 0);
}

TEST_F(ToolBarManagerTest, VersionAnswersCompareMajorAndMinorApart)
{
    struct Case {
        const char* what;
        bool stored;
        DWORD value;
        BOOL major;
        BOOL minor;
    };
    // The high word is the major version and the low word the minor, each compared with 0. So
    // 0x00010000 fails on major alone and 0x00000001 on minor alone, while a missing value fails
    // both.
    const Case cases[] = {
        {"missing", false, 0, FALSE, FALSE},
        {"current", true, 0x00000000, TRUE, TRUE},
        {"later major", true, 0x00010000, FALSE, TRUE},
        {"later minor", true, 0x00000001, TRUE, FALSE},
    };
    for (const Case& c : cases) {
        // A null subkey empties m_root but keeps the key itself, so the handle stays usable for
        // the next row.
        RegDeleteTreeW(m_root, nullptr);
        if (c.stored)
            StoreVersion(c.value);
        // 2 is neither TRUE nor FALSE, so the checks pass only if LoadSettings wrote both answers.
        BOOL major = 2;
        BOOL minor = 2;
        m_manager.LoadSettings(major, &minor);
        EXPECT_EQ(major, c.major) << c.what;
        EXPECT_EQ(minor, c.minor) << c.what;
        // The minor answer is optional; passing null must not change the major one.
        m_manager.LoadSettings(major, nullptr);
        EXPECT_EQ(major, c.major) << c.what;
    }
    // A normal exit leaves version 0.
    RegDeleteTreeW(m_root, nullptr);
    m_manager.SaveSettings();
    // The 7 differs from the expected 0, so the value must really have been read.
    DWORD value = 7;
    DWORD size = sizeof(value);
    DWORD type = 0;
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, SettingsKey(), L"ToolBars Settings Version", RRF_RT_ANY, &type, &value,
                           &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(value, 0u);
}

TEST_F(ToolBarManagerTest, WithoutTheApplicationsKeyStackNothingIsReadOrWritten)
{
    // The stored version is the current one and both answers start as TRUE, so FALSE can come only
    // from the missing key stack.
    StoreVersion(0);
    QVSetAppKeyStackAccessor(nullptr);
    BOOL major = TRUE;
    BOOL minor = TRUE;
    m_manager.LoadSettings(major, &minor);
    EXPECT_FALSE(major);
    EXPECT_FALSE(minor);
    // The key written by StoreVersion goes first; if it can be opened afterwards, SaveSettings
    // made it.
    RegDeleteTreeW(m_root, nullptr);
    m_manager.SaveSettings();
    HKEY opened = nullptr;
    EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, SettingsKey(), 0, KEY_READ, &opened), ERROR_SUCCESS);
}

TEST_F(ToolBarManagerTest, HideThenShowRestoresExactlyTheVisibleBars)
{
    CreateFrame();
    m_manager.ShowBar(m_manager.GetBar(1), m_frame, FALSE);
    ASSERT_EQ(Visible(), (std::vector<bool>{true, false, true}));

    m_manager.HideToolbarsKeepingState();
    EXPECT_EQ(Visible(), (std::vector<bool>{false, false, false}));
    // Hiding remembers one state per bar, three here, including the bar that was already hidden.
    EXPECT_EQ(m_manager.GetVisibilityMemorySize(), 3u);
    m_manager.ApplyVisibility();
    EXPECT_EQ(Visible(), (std::vector<bool>{true, false, true}));
    m_manager.HideToolbarsKeepingState();
    // ShowToolbars restores the same states as ApplyVisibility and also empties the memory, from 3
    // entries to 0.
    m_manager.ShowToolbars();
    EXPECT_EQ(Visible(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(m_manager.GetVisibilityMemorySize(), 0u);

    // Toggling an id no managed bar has changes nothing.
    EXPECT_FALSE(m_manager.ToggleBar(12345));
    EXPECT_EQ(Visible(), (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(m_manager.ToggleBar(kEditId));
    EXPECT_EQ(Visible(), (std::vector<bool>{true, true, true}));
}

TEST_F(ToolBarManagerTest, ApplyVisibilityAfterABarWasAddedDoesNothing)
{
    CreateFrame();
    m_manager.HideToolbarsKeepingState();
    // The memory holds three states, but the manager now has four bars. Since the two no longer
    // match, ApplyVisibility must leave the bars alone instead of applying states to the wrong
    // ones.
    m_manager.AddToolbar(IDR_TEST_BAR_EDIT, kEditId + 10, IDS_TEST_BAR_EDIT, TRUE, FALSE);
    ASSERT_TRUE(m_manager.CreateToolbars(m_frame));
    ASSERT_NE(m_manager.GetBar(3), nullptr);
    const std::vector<bool> before = Visible();
    m_manager.ApplyVisibility();
    EXPECT_EQ(Visible(), before);
}
