// The menu store: one private temporary file per menu, gone when replaced,
// forgotten, when a save fails, and when the process dies. Each case points
// the temporary folder at a folder of its own.

#include "BarTestSupport.h"

#include "toolkit/commandbars/ZYSPMenuHash.h"
#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/commandbars/ZYSPToolbarButton.h"
#include "toolkit/commandbars/ZYSPVisualManager.h"

#include "classlib/Exceptions.h"
#include "classlib/tests/ForegroundTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UINT kBarId = 0xE812;
constexpr UINT kFirst = 41200;
// Hands the parent case's folder to the child process, which inherits the environment as it stands
// when it is created.
constexpr char kChildFolderVariable[] = "QUILLET_MENU_STORE_CHILD";

// A bar whose stored form cannot be written.
class CFailingToolBar : public CZYSPToolBar {
public:
    BOOL m_fail = FALSE;
    void Serialize(CArchive& ar) override
    {
        // Throws before the base class writes anything, and only on storing, so a load is not
        // affected by m_fail.
        if (m_fail && ar.IsStoring())
            AfxThrowArchiveException(CArchiveException::genericException);
        CZYSPToolBar::Serialize(ar);
    }
};

// A button its class cannot archive (dynamic creation only).
class CUnarchivableButton : public CZYSPToolbarButton {
    DECLARE_DYNCREATE(CUnarchivableButton)
};
// Allows creation through the runtime class but, unlike IMPLEMENT_SERIAL, supplies no schema for
// archives.
IMPLEMENT_DYNCREATE(CUnarchivableButton, CZYSPToolbarButton)

std::vector<std::wstring> StoreFiles(const std::wstring& folder)
{
    std::vector<std::wstring> files;
    WIN32_FIND_DATAW found = {};
    // A search without a match also answers INVALID_HANDLE_VALUE, so a folder with no stored file
    // gives an empty list.
    const HANDLE search = FindFirstFileW((folder + L"\\ZYS*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return files;
    // The first match was already delivered by FindFirstFileW, so it is added before the next one
    // is asked for.
    do
        files.push_back(folder + L"\\" + found.cFileName);
    while (FindNextFileW(search, &found));
    FindClose(search);
    return files;
}

std::vector<UINT> Ids(const CZYSPToolBar& bar)
{
    std::vector<UINT> ids;
    for (int index = 0; index < bar.GetCount(); ++index)
        ids.push_back(bar.GetItemID(index));
    return ids;
}

class MenuStoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        CZYSPVisualManager::SetDefaultManager(nullptr);
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        m_oldTmp = temp;
        // GetTempPathW ends its answer with a backslash, so the name follows directly. The process
        // id and the case name keep runs and cases apart, as in
        // QuilletMenuStore-1234-SavedLayoutLoadsBackIntoTheBar.
        m_folder = std::wstring(temp) + L"QuilletMenuStore-"
                   + std::to_wstring(GetCurrentProcessId()) + L"-"
                   + std::wstring(CString(testing::UnitTest::GetInstance()->current_test_info()->name()));
        CreateDirectoryW(m_folder.c_str(), nullptr);
        // GetTempPathW looks at TMP before TEMP; both are set so that either lookup leads to the
        // case's own folder.
        SetEnvironmentVariableW(L"TMP", m_folder.c_str());
        SetEnvironmentVariableW(L"TEMP", m_folder.c_str());
        ASSERT_TRUE(CreateFrame(m_frame, 600, 200));
        ASSERT_TRUE(m_bar.CreateEx(&m_frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect(1, 1, 1, 1),
                                   kBarId));
        m_menu = CreateMenu();
        m_other = CreateMenu();
    }
    void TearDown() override
    {
        // The store is keyed by menu handle, and Windows can give the value of a destroyed menu to
        // a new one, so the layouts go before the menus do.
        ZYSPMenuStore().RemoveMenu(m_menu);
        ZYSPMenuStore().RemoveMenu(m_other);
        DestroyMenu(m_menu);
        DestroyMenu(m_other);
        if (m_bar.m_hWnd)
            m_bar.DestroyWindow();
        if (m_frame.m_hWnd)
            m_frame.DestroyWindow();
        SetEnvironmentVariableW(L"TMP", m_oldTmp.c_str());
        SetEnvironmentVariableW(L"TEMP", m_oldTmp.c_str());
        // RemoveDirectoryW removes only an empty folder, so files left by a failed case are
        // deleted first.
        for (const std::wstring& file : StoreFiles(m_folder))
            DeleteFileW(file.c_str());
        RemoveDirectoryW(m_folder.c_str());
    }
    // Replaces the whole content of the bar. An ASSERT in here ends Fill alone, not the case that
    // called it; repeated ids are allowed.
    void Fill(std::initializer_list<UINT> ids)
    {
        m_bar.RemoveAllButtons();
        for (UINT id : ids)
            ASSERT_GE(m_bar.InsertButton(new CZYSPToolbarButton(id, -1)), 0);
    }

    std::wstring m_oldTmp;
    std::wstring m_folder;
    CKeptFrame m_frame;
    CFailingToolBar m_bar;
    HMENU m_menu = nullptr;
    HMENU m_other = nullptr;
};

} // namespace

TEST_F(MenuStoreTest, SavedLayoutLoadsBackIntoTheBar)
{
    Fill({kFirst, kFirst + 1, kFirst + 2});
    ASSERT_TRUE(ZYSPMenuStore().SaveMenuBar(m_menu, &m_bar));
    // A second menu gets a different layout, so the loads below also show that the two are kept
    // apart.
    Fill({kFirst + 7});
    ASSERT_TRUE(ZYSPMenuStore().SaveMenuBar(m_other, &m_bar));

    // This content matches neither saved layout, so the ids compared below can only come from a
    // load.
    Fill({kFirst + 9, kFirst + 9});
    ASSERT_TRUE(ZYSPMenuStore().LoadMenuBar(m_menu, &m_bar));
    EXPECT_EQ(Ids(m_bar), (std::vector<UINT>{kFirst, kFirst + 1, kFirst + 2}));
    // A second load reads the file from its start again.
    ASSERT_TRUE(ZYSPMenuStore().LoadMenuBar(m_menu, &m_bar));
    EXPECT_EQ(Ids(m_bar), (std::vector<UINT>{kFirst, kFirst + 1, kFirst + 2}));
    ASSERT_TRUE(ZYSPMenuStore().LoadMenuBar(m_other, &m_bar));
    EXPECT_EQ(Ids(m_bar), (std::vector<UINT>{kFirst + 7}));
}

TEST_F(MenuStoreTest, SecondSaveReplacesTheFirstFile)
{
    Fill({kFirst, kFirst + 1});
    ASSERT_TRUE(ZYSPMenuStore().SaveMenuBar(m_menu, &m_bar));
    const std::vector<std::wstring> first = StoreFiles(m_folder);
    ASSERT_EQ(first.size(), 1u);

    Fill({kFirst + 2});
    ASSERT_TRUE(ZYSPMenuStore().SaveMenuBar(m_menu, &m_bar));
    const std::vector<std::wstring> second = StoreFiles(m_folder);
    ASSERT_EQ(second.size(), 1u);
    // The file count alone would not tell a rewritten file from a new one. The old name must be
    // gone while the new file exists, so the two saves use different names.
    EXPECT_EQ(GetFileAttributesW(first[0].c_str()), INVALID_FILE_ATTRIBUTES) << "the first file is gone";
    ASSERT_TRUE(ZYSPMenuStore().LoadMenuBar(m_menu, &m_bar));
    EXPECT_EQ(Ids(m_bar), (std::vector<UINT>{kFirst + 2}));

    EXPECT_TRUE(ZYSPMenuStore().RemoveMenu(m_menu));
    EXPECT_TRUE(StoreFiles(m_folder).empty());
    // With the layout gone, a second removal and a load both answer FALSE.
    EXPECT_FALSE(ZYSPMenuStore().RemoveMenu(m_menu));
    EXPECT_FALSE(ZYSPMenuStore().LoadMenuBar(m_menu, &m_bar));
}

TEST_F(MenuStoreTest, EmptyBarIsNotStoredAndKeepsTheOlderLayout)
{
    Fill({kFirst, kFirst + 1});
    ASSERT_TRUE(ZYSPMenuStore().SaveMenuBar(m_menu, &m_bar));
    m_bar.RemoveAllButtons();
    // Refused for a menu with an older layout and for one without; the first keeps its layout, the
    // second gets no entry.
    EXPECT_FALSE(ZYSPMenuStore().SaveMenuBar(m_menu, &m_bar));
    EXPECT_FALSE(ZYSPMenuStore().SaveMenuBar(m_other, &m_bar));
    EXPECT_FALSE(ZYSPMenuStore().HasLayout(m_other));
    ASSERT_TRUE(ZYSPMenuStore().LoadMenuBar(m_menu, &m_bar));
    EXPECT_EQ(Ids(m_bar), (std::vector<UINT>{kFirst, kFirst + 1}));
}

TEST_F(MenuStoreTest, FailedSaveLeavesNoLayoutAndNoFile)
{
    Fill({kFirst, kFirst + 1});
    ASSERT_TRUE(ZYSPMenuStore().SaveMenuBar(m_menu, &m_bar));
    m_bar.m_fail = TRUE;
    // Unlike the refused empty bar, a save that fails while writing also costs the menu its older
    // layout and that layout's file.
    EXPECT_FALSE(ZYSPMenuStore().SaveMenuBar(m_menu, &m_bar));
    m_bar.m_fail = FALSE;
    EXPECT_FALSE(ZYSPMenuStore().HasLayout(m_menu));
    Fill({kFirst + 5});
    EXPECT_FALSE(ZYSPMenuStore().LoadMenuBar(m_menu, &m_bar));
    // The load that found nothing left the bar's buttons as they were.
    EXPECT_EQ(Ids(m_bar), (std::vector<UINT>{kFirst + 5}));
    EXPECT_TRUE(StoreFiles(m_folder).empty());
}

TEST_F(MenuStoreTest, ButtonThatCannotBeArchivedFailsTheSaveWithoutAFile)
{
    Fill({kFirst});
    auto* odd = new CUnarchivableButton;
    // The class has only its default constructor, so the id is assigned afterwards.
    odd->m_nID = kFirst + 1;
    ASSERT_GE(m_bar.InsertButton(odd), 0);
    EXPECT_FALSE(ZYSPMenuStore().SaveMenuBar(m_menu, &m_bar));
    EXPECT_FALSE(ZYSPMenuStore().HasLayout(m_menu));
    EXPECT_TRUE(StoreFiles(m_folder).empty());
}

// Run only as the child of the case below: it stores layouts and ends its
// process without any clean-up.
TEST(MenuStoreChild, DISABLED_StoresLayoutsAndKillsItself)
{
    char folder[MAX_PATH] = {};
    // The answer is 0 when the variable is not set, so a run without the parent case stops here
    // before it stores anything.
    ASSERT_GT(GetEnvironmentVariableA(kChildFolderVariable, folder, MAX_PATH), 0u);
    CKeptFrame frame;
    ASSERT_TRUE(CreateFrame(frame, 400, 200));
    CZYSPToolBar bar;
    ASSERT_TRUE(bar.CreateEx(&frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect(1, 1, 1, 1), kBarId));
    ASSERT_GE(bar.InsertButton(new CZYSPToolbarButton(kFirst, -1)), 0);
    HMENU first = CreateMenu();
    HMENU second = CreateMenu();
    ASSERT_TRUE(ZYSPMenuStore().SaveMenuBar(first, &bar));
    ASSERT_TRUE(ZYSPMenuStore().SaveMenuBar(second, &bar));
    const std::wstring wideFolder(CString(folder).GetString());
    // Proves that both files existed before the kill; otherwise the parent could find an empty
    // folder although nothing had been stored.
    ASSERT_EQ(StoreFiles(wideFolder).size(), 2u);
    // No destructor or exit handler runs after this. Code 3 differs from the 0 and 1 a Google Test
    // program normally returns, so the parent can tell the kill from a failed assertion.
    TerminateProcess(GetCurrentProcess(), 3);
}

TEST_F(MenuStoreTest, FilesGoWhenTheProcessIsKilled)
{
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    // The program path is quoted because it may contain spaces; the filter then selects the child
    // case alone.
    std::wstring command = std::wstring(L"\"") + self
                           + L"\" --gtest_also_run_disabled_tests"
                             L" --gtest_filter=MenuStoreChild.DISABLED_StoresLayoutsAndKillsItself";
    SetEnvironmentVariableA(kChildFolderVariable, CStringA(m_folder.c_str()));
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // CreateProcessW may write into the command line it is given, so it gets the string's own
    // writable buffer.
    const BOOL started =
        CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
    // The child has its copy by now. The variable is cleared before the assertion, so a failed
    // start does not leave it set for later cases.
    SetEnvironmentVariableA(kChildFolderVariable, nullptr);
    ASSERT_TRUE(started);
    // Waits up to 120000 ms, two minutes, for the child to end.
    ASSERT_EQ(WaitForSingleObject(process.hProcess, 120000), WAIT_OBJECT_0);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    ASSERT_EQ(exitCode, 3u) << "the child stored its layouts and was killed";
    // The system closes the handles of a killed process a moment later.
    EXPECT_TRUE(PumpUntil([&] { return StoreFiles(m_folder).empty(); }, std::chrono::seconds(60)));
}
