// The mouse manager: its stored assignments byte for byte, a round trip,
// damaged values, the registered views, and the workspace running the
// command of a view's double-click.

#include "StoredBytes.h"
#include "ToolkitAppFixture.h"

#include "toolkit/customize/ZYSPMouseManager.h"

#include "classlib/tests/ForegroundTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Checks the manager from two sides: against the registry, and inside a running application. The
// storage tests save and load through one scratch key under HKEY_CURRENT_USER, and two helpers
// read or write its Mouse value directly, so the byte layout is compared without relying on
// LoadState. Other tests follow g_pMouseManager, the global that the constructor and destructor
// change. The workspace test uses a separate fixture, where the application creates the manager.
const wchar_t kPath[] = L"Software\\QuilletTests\\ToolkitManagers\\Mouse\\";

Bytes StoredMouse()
{
    DWORD size = 0;
    const CString key = CString(kPath) + L"ZYSMouseManager";
    // The first call has no buffer and only fetches the size. A missing value gives empty bytes,
    // which differ from a stored count of zero.
    if (::RegGetValueW(HKEY_CURRENT_USER, kPath, L"Mouse", RRF_RT_REG_BINARY, nullptr, nullptr, &size) != ERROR_SUCCESS)
        return {};
    Bytes bytes(size);
    ::RegGetValueW(HKEY_CURRENT_USER, kPath, L"Mouse", RRF_RT_REG_BINARY, nullptr, bytes.data(), &size);
    return bytes;
}

// Creates the key if needed and replaces an earlier value. A failed ASSERT leaves only this
// helper, not the calling test.
void StoreMouse(const Bytes& bytes)
{
    HKEY key = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, kPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ::RegSetValueExW(key, L"Mouse", 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()));
    ::RegCloseKey(key);
}

// The key is deleted before each test as well as after, so values left by an aborted run cannot
// reach the next one.
class MouseManagerTest : public testing::Test {
protected:
    void SetUp() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, kPath); }
    void TearDown() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, kPath); }
    CZYSPMouseManager m_manager;
};

TEST_F(MouseManagerTest, RegistersItselfWhileItLives)
{
    EXPECT_EQ(g_pMouseManager, &m_manager);
    {
        auto* made = static_cast<CZYSPMouseManager*>(RUNTIME_CLASS(CZYSPMouseManager)->CreateObject());
        EXPECT_EQ(g_pMouseManager, made);
        // Deleting the newer manager leaves the global null: it does not go back to m_manager,
        // though that one is still alive.
        delete made;
    }
    EXPECT_EQ(g_pMouseManager, nullptr);
}

TEST_F(MouseManagerTest, NoAssignmentsStoreAsCountZero)
{
    ASSERT_TRUE(m_manager.SaveState(kPath));
    EXPECT_EQ(StoredMouse(), Int32(0));
    // Assigned after the save, so the load must remove it: loading replaces the assignments in
    // memory and does not merge into them.
    m_manager.SetViewDblClickCommand(3, 0x8001);
    ASSERT_TRUE(m_manager.LoadState(kPath));
    EXPECT_EQ(m_manager.GetViewDblClickCommand(3), 0u);
}

TEST_F(MouseManagerTest, AssignmentsRoundTrip)
{
    m_manager.SetViewDblClickCommand(7, 0xE100);
    ASSERT_TRUE(m_manager.SaveState(kPath));
    EXPECT_EQ(StoredMouse(), Concat({Int32(1), Int32(7), Int32(0xE100)}));

    // With two pairs the bytes are not compared, so this test does not fix their order. Before
    // loading, view 7 is cleared and view 9 added; the load must undo both.
    m_manager.SetViewDblClickCommand(2, 41101);
    ASSERT_TRUE(m_manager.SaveState(kPath));
    m_manager.SetViewDblClickCommand(7, 0);
    m_manager.SetViewDblClickCommand(9, 5);
    ASSERT_TRUE(m_manager.LoadState(kPath));
    EXPECT_EQ(m_manager.GetViewDblClickCommand(7), 0xE100u);
    EXPECT_EQ(m_manager.GetViewDblClickCommand(2), 41101u);
    EXPECT_EQ(m_manager.GetViewDblClickCommand(9), 0u);
}

TEST_F(MouseManagerTest, DamagedOrMissingValuesAreRefused)
{
    // Has to come before the loop, since StoreMouse creates the key.
    EXPECT_FALSE(m_manager.LoadState(kPath));   // no key
    const Bytes cases[] = {
        Concat({Int32(2), Int32(1), Int32(10)}),   // the second pair is missing
        Int32(-1),                                 // a negative count
        {0x01, 0x00},                              // not even a count
    };
    for (const Bytes& bytes : cases) {
        StoreMouse(bytes);
        EXPECT_FALSE(m_manager.LoadState(kPath)) << bytes.size() << " bytes";
    }
}

TEST_F(MouseManagerTest, ViewsAreKnownByNameIdAndIcon)
{
    EXPECT_TRUE(m_manager.AddView(30, L"Report", 128));
    EXPECT_TRUE(m_manager.AddView(10, L"Gallery"));
    EXPECT_TRUE(m_manager.AddView(20, L"Notes", 129));
    EXPECT_FALSE(m_manager.AddView(40, L"Notes"));    // the name is taken
    EXPECT_FALSE(m_manager.AddView(10, L"Other"));    // so is the id
    EXPECT_FALSE(m_manager.AddView(50, L""));

    EXPECT_EQ(m_manager.GetViewIdByName(L"Notes"), 20);
    EXPECT_EQ(m_manager.GetViewIdByName(L"Missing"), -1);
    EXPECT_EQ(m_manager.GetViewIconID(30), 128u);
    EXPECT_EQ(m_manager.GetViewIconID(10), 0u);
    CStringList names;
    // GetViewNames must empty the list it is given, or this entry would show up in the comparison.
    // The set makes the order of names irrelevant.
    names.AddTail(L"left over");
    m_manager.GetViewNames(names);
    std::set<std::wstring> listed;
    for (POSITION pos = names.GetHeadPosition(); pos;)
        listed.insert(names.GetNext(pos).GetString());
    EXPECT_EQ(listed, (std::set<std::wstring>{L"Gallery", L"Notes", L"Report"}));
}

class MouseWorkspaceTest : public ToolkitAppTest {
protected:
    void BeforeMainWindow() override { ASSERT_TRUE(m_app->InitMouseManager()); }
};

TEST_F(MouseWorkspaceTest, DoubleClickRunsTheViewsCommand)
{
    ASSERT_NE(g_pMouseManager, nullptr);
    EXPECT_FALSE(m_app->InitMouseManager());   // one manager only
    g_pMouseManager->AddView(4, L"Sheet");
    g_pMouseManager->SetViewDblClickCommand(4, ID_TKAPP_COUNT);
    const int before = m_frame->m_countCommands;
    EXPECT_TRUE(m_app->OnViewDoubleClick(m_frame, 4));
    // The counter is read with no message pumping in between, so the command must have run before
    // OnViewDoubleClick returns.
    EXPECT_EQ(m_frame->m_countCommands, before + 1);
    // A view without a command beeps and runs nothing.
    EXPECT_FALSE(m_app->OnViewDoubleClick(m_frame, 5));
    EXPECT_EQ(m_frame->m_countCommands, before + 1);
}

} // namespace
