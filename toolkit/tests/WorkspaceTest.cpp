// The workspace in the toolkit test application: what the first start and
// a normal exit write, the data versions around a load, a toolbar that
// floats when the state is loaded, a clean state and disabled saving.

#include "ToolkitAppFixture.h"

#include "toolkit/commandbars/ZYSPStoredVersion.h"
#include "toolkit/frames/ZYSPWorkspace.h"

#include "classlib/tests/AppTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Gives the tests direct registry access under HKEY_CURRENT_USER, so that what the workspace wrote
// is checked without going through its own load code. ReadDword takes a subkey relative to
// WorkspacePath(), while KeyExists wants the full path.
class WorkspaceTest : public ToolkitAppTest {
protected:
    bool ReadDword(LPCWSTR subKey, LPCWSTR name, DWORD& value) const
    {
        // RegGetValueW reads this as the buffer size and writes back the bytes used. The type
        // filter makes a value that isn't a REG_DWORD count as a failed read.
        DWORD size = sizeof(value);
        return RegGetValueW(HKEY_CURRENT_USER, WorkspacePath() + subKey, name, RRF_RT_REG_DWORD, nullptr, &value,
                            &size) == ERROR_SUCCESS;
    }
    bool KeyExists(const CString& key) const
    {
        HKEY opened = nullptr;
        // A key that can't be opened for reading counts as absent, whatever the error was.
        if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_READ, &opened) != ERROR_SUCCESS)
            return false;
        RegCloseKey(opened);
        return true;
    }
    void WriteVersion(DWORD major, DWORD minor)
    {
        const CString key = WorkspacePath() + L"ZYSControlBarVersion";
        // RegSetKeyValueW creates the key if it is missing, so this also works on an empty
        // workspace. A failing ASSERT leaves just this helper; the calling test carries on.
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, key, L"Major", REG_DWORD, &major, sizeof(major)), ERROR_SUCCESS);
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, key, L"Minor", REG_DWORD, &minor, sizeof(minor)), ERROR_SUCCESS);
    }
    CZYSPFrameImpl* FrameImpl() { return &m_frame->GetFrameImpl(); }
};

// Records the version the bars see while it loads, and the hooks' order.
class CRecordingWorkspace : public CZYSPWorkspace {
public:
    std::vector<int> seen;
    std::vector<const char*> hooks;
    void OnBeforeLoadState() override { hooks.push_back("before load"); }
    void OnAfterLoadState() override
    {
        hooks.push_back("after load");
        // Copied inside the hook because the data version is back at 6.3 once LoadState has
        // returned. The order is stored major, stored minor, data major, data minor.
        seen = {ZYSPGetStoredVersionMajor(), ZYSPGetStoredVersionMinor(), GetDataVersionMajor(),
                GetDataVersionMinor()};
    }
    void OnBeforeSaveState() override { hooks.push_back("before save"); }
    void OnAfterSaveState() override { hooks.push_back("after save"); }
};

} // namespace

TEST_F(WorkspaceTest, PathEndsWithTheBaseSectionAndABackslash)
{
    const CString path = m_app->GetRegSectionPath();
    EXPECT_EQ(path.Left(9), L"SOFTWARE\\");
    EXPECT_EQ(path.Right(1), L"\\");
    EXPECT_NE(path.Find(m_app->GetRegistryBase()), -1);
    EXPECT_EQ(m_app->GetRegSectionPath(L"WindowPlacement"), path + L"WindowPlacement\\");
    // An empty section name adds nothing, not even a second backslash.
    EXPECT_EQ(m_app->GetRegSectionPath(L""), path);
    // The cast yields the address of the CZYSPWorkspace part of the application object, which can
    // differ from the address of the whole object.
    EXPECT_EQ(CZYSPWorkspace::GetWorkspace(), static_cast<CZYSPWorkspace*>(m_app.get()));
}

TEST_F(WorkspaceTest, FirstStartLoadsNothingOpensMaximisedAndExitWritesVersionAndPlacement)
{
    // The fixture's start found an empty key.
    EXPECT_EQ(m_app->m_nCmdShow, SW_SHOWMAXIMIZED);
    // With nothing stored, the data version is still the current 6.3 and not zero.
    EXPECT_EQ(m_app->GetDataVersionMajor(), 6);
    EXPECT_EQ(m_app->GetDataVersionMinor(), 3);
    DWORD value = 0;
    EXPECT_FALSE(ReadDword(L"ZYSControlBarVersion", L"Major", value));

    // The close is handled before SendMessage returns, and PumpPending then deals with the
    // messages it left queued. From here on the test uses m_app and the registry, no longer
    // m_frame.
    m_frame->SendMessage(WM_CLOSE);
    PumpPending();
    ASSERT_TRUE(ReadDword(L"ZYSControlBarVersion", L"Major", value));
    EXPECT_EQ(value, 6u);
    ASSERT_TRUE(ReadDword(L"ZYSControlBarVersion", L"Minor", value));
    EXPECT_EQ(value, 3u);
    ASSERT_TRUE(ReadDword(L"WindowPlacement", L"ShowCmd", value));
    EXPECT_TRUE(value == SW_SHOWNORMAL || value == SW_SHOWMAXIMIZED);
    CRect rect;
    int flags = 0;
    int show = 0;
    EXPECT_TRUE(m_app->LoadWindowPlacement(rect, flags, show));
    EXPECT_FALSE(rect.IsRectEmpty());
    EXPECT_TRUE(KeyExists(WorkspacePath() + L"ZYSToolbarParameters"));
}

TEST_F(WorkspaceTest, PlacementRoundTripsAndNeedsAllThreeValues)
{
    ASSERT_TRUE(m_app->SaveWindowPlacement(CRect(10, 20, 610, 420), 2, SW_SHOWMAXIMIZED));
    CRect rect;
    int flags = 0;
    int show = 0;
    ASSERT_TRUE(m_app->LoadWindowPlacement(rect, flags, show));
    EXPECT_EQ(rect, CRect(10, 20, 610, 420));
    EXPECT_EQ(flags, 2);
    EXPECT_EQ(show, SW_SHOWMAXIMIZED);
    std::vector<BYTE> bytes(16);
    DWORD size = 16;
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, WorkspacePath() + L"WindowPlacement", L"MainWindowRect", RRF_RT_ANY,
                           nullptr, bytes.data(), &size),
              ERROR_SUCCESS);
    // The rectangle is stored as four little-endian 32-bit numbers: left, top, right, bottom. 610
    // is 0x0262 and gives the bytes 0x62, 2; 420 is 0x01A4 and gives 0xA4, 1.
    EXPECT_EQ(bytes, (std::vector<BYTE>{10, 0, 0, 0, 20, 0, 0, 0, 0x62, 2, 0, 0, 0xA4, 1, 0, 0}));

    // The rectangle and the flags remain, yet one missing value is enough to make the whole load
    // fail.
    ASSERT_EQ(RegDeleteKeyValueW(HKEY_CURRENT_USER, WorkspacePath() + L"WindowPlacement", L"ShowCmd"), ERROR_SUCCESS);
    EXPECT_FALSE(m_app->LoadWindowPlacement(rect, flags, show));
}

TEST_F(WorkspaceTest, BarsSeeTheStoredVersionWhileLoadingAndTheCurrentOneAfterwards)
{
    struct Case {
        DWORD major, minor;
    };
    // An older, a newer and the current version. WriteVersion runs in each round because the
    // SaveState of the round before wrote to the same registry base.
    for (const Case c : {Case{5, 1}, Case{7, 0}, Case{6, 3}}) {
        WriteVersion(c.major, c.minor);
        {
            // A second workspace object answers for the application meanwhile.
            CRecordingWorkspace workspace;
            workspace.SetRegistryBase(m_app->GetRegistryBase());
            ASSERT_TRUE(workspace.LoadState(nullptr, FrameImpl()));
            EXPECT_EQ(workspace.seen, (std::vector<int>{static_cast<int>(c.major), static_cast<int>(c.minor),
                                                        static_cast<int>(c.major), static_cast<int>(c.minor)}));
            EXPECT_EQ(workspace.GetDataVersionMajor(), 6);
            EXPECT_EQ(workspace.GetDataVersionMinor(), 3);
            EXPECT_EQ(workspace.hooks, (std::vector<const char*>{"before load", "after load"}));
            EXPECT_TRUE(workspace.SaveState(nullptr, FrameImpl()));
            // Two hooks from the load and two from the save.
            EXPECT_EQ(workspace.hooks.size(), 4u);
        }
    }
    // There is one workspace: the last one to go leaves none.
    EXPECT_EQ(CZYSPWorkspace::GetWorkspace(), nullptr);
}

TEST_F(WorkspaceTest, ToolbarFloatingWhenLoadedKeepsItsStateAndIsStillSaved)
{
    CZYSPToolBar& bar = m_frame->m_wndToolBar;
    const int buttons = bar.GetCount();
    // The saved state has one button fewer than the original. Restoring the bar afterwards makes
    // it differ from the registry, so the count shows whether LoadState applied anything.
    ASSERT_TRUE(bar.RemoveButton(0));
    ASSERT_TRUE(m_app->SaveState(nullptr, FrameImpl()));
    ASSERT_TRUE(bar.RestoreOriginalState());
    ASSERT_EQ(bar.GetCount(), buttons);

    // A docked bar takes its stored state back ...
    ASSERT_TRUE(m_app->LoadState(nullptr, FrameImpl()));
    EXPECT_EQ(bar.GetCount(), buttons - 1);
    // ... a floating one keeps what it has, and is saved all the same.
    class CFloatingToolBar : public CZYSPToolBar {
    public:
        // Forces the floating answer without the bar having to be undocked.
        BOOL IsFloating() const override { return TRUE; }
    } floating;
    ASSERT_TRUE(floating.CreateEx(m_frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect(1, 1, 1, 1),
                                  0xE830));
    ASSERT_GE(floating.InsertButton(new CZYSPToolbarButton(ID_FILE_NEW, -1)), 0);
    ASSERT_TRUE(m_app->SaveState(nullptr, FrameImpl()));
    // One button was saved and the bar now holds two. Applying the stored state would bring the
    // count back to one.
    ASSERT_GE(floating.InsertButton(new CZYSPToolbarButton(ID_FILE_OPEN, -1)), 0);
    ASSERT_TRUE(m_app->LoadState(nullptr, FrameImpl()));
    EXPECT_EQ(floating.GetCount(), 2);
    CString key;
    // The control ID appears in decimal in the key name: 0xE830 gives ZYSToolBar-59440.
    key.Format(L"%sZYSToolBar-%d", static_cast<LPCWSTR>(WorkspacePath()), 0xE830);
    EXPECT_TRUE(KeyExists(key));
    // Destroyed while the object is still a complete CFloatingToolBar; in a base class destructor,
    // virtual calls no longer reach the IsFloating override.
    floating.DestroyWindow();
}

TEST_F(WorkspaceTest, CleanStateRemovesEverythingAndTheNextLoadRestoresNothing)
{
    CZYSPToolBar& bar = m_frame->m_wndToolBar;
    const int buttons = bar.GetCount();
    ASSERT_TRUE(bar.RemoveButton(0));
    ASSERT_TRUE(m_app->SaveState(nullptr, FrameImpl()));
    // Makes sure there is something to remove, otherwise the check after CleanState would prove
    // nothing.
    ASSERT_TRUE(KeyExists(WorkspacePath() + L"ZYSControlBarVersion"));
    EXPECT_TRUE(m_app->CleanState());
    EXPECT_FALSE(KeyExists(WorkspacePath()));
    ASSERT_TRUE(bar.RestoreOriginalState());
    // Loading succeeds without any stored key. Had the removed state survived, the bar would drop
    // to buttons - 1 here.
    ASSERT_TRUE(m_app->LoadState(nullptr, FrameImpl()));
    EXPECT_EQ(bar.GetCount(), buttons);
}

TEST_F(WorkspaceTest, DisabledSavingStillWritesThePlacement)
{
    m_app->EnableSaving(FALSE);
    EXPECT_FALSE(m_app->SaveState(nullptr, FrameImpl()));
    // Closing the frame is the normal exit, which with saving enabled also writes the version and
    // the toolbar parameters.
    m_frame->SendMessage(WM_CLOSE);
    PumpPending();
    DWORD value = 0;
    EXPECT_FALSE(ReadDword(L"ZYSControlBarVersion", L"Major", value));
    EXPECT_FALSE(KeyExists(WorkspacePath() + L"ZYSToolbarParameters"));
    // The placement doesn't depend on SaveState succeeding.
    EXPECT_TRUE(ReadDword(L"WindowPlacement", L"ShowCmd", value));
}

TEST_F(WorkspaceTest, PreLoadHookRunsBeforeAnythingIsRead)
{
    // An application that imports its defaults in the hook sees them loaded.
    class CImportingWorkspace : public CZYSPWorkspace {
    public:
        // Must be set before LoadState, since the hook writes to this key.
        CString versionKey;
        int seenMajor = 0;
        void OnBeforeLoadState() override
        {
            const DWORD major = 4;
            RegSetKeyValueW(HKEY_CURRENT_USER, versionKey, L"Major", REG_DWORD, &major, sizeof(major));
        }
        void OnAfterLoadState() override { seenMajor = ZYSPGetStoredVersionMajor(); }
    } workspace;
    workspace.SetRegistryBase(m_app->GetRegistryBase());
    workspace.versionKey = workspace.GetRegSectionPath() + L"ZYSControlBarVersion";
    // A null frame is accepted here and both hooks still run. The fixture starts with an empty
    // key, so the 4 can come only from the hook's write, which must precede the version read.
    ASSERT_TRUE(workspace.LoadState(nullptr, nullptr));
    EXPECT_EQ(workspace.seenMajor, 4);
}
