// A framework application under Xvfb: start-up with the settings reset, the
// main frame with its menu bar, toolbars and status bar, shell DDE queued
// until the replay, shell registration, the main frame's messages, the
// splash window, the drag bar, and the version and link utilities.

#include "AppTestSupport.h"
#include "DragDropTestSupport.h"
#include "classlib/tests/WindowWaiting.h"

#include "framework/DragBar.h"
#include "framework/PrintPreviewView.h"
#include "framework/SplashScreen.h"
#include "framework/StatusBar.h"
#include "framework/controls/HLinkStatic.h"

#include "framework/dialogs/tests/DialogDriver.h"
#include "base/win/ModuleInfo.h"

#include "toolkit/commandbars/ZYSPControlBar.h"
#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/frames/ZYSPMenuBar.h"
#include "toolkit/menus/ZYSPPopupMenu.h"

#include "classlib/AfxRes.h"
#include "classlib/DC.h"
#include "classlib/OleInit.h"
#include "classlib/Preview.h"
#include "classlib/tests/AppTestSupport.h"

#include <dde.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The path has no root in it. The helpers below take the root separately, and here it is read and
// written under HKEY_CURRENT_USER.
const std::wstring kSection = std::wstring(CFwTestApp::kRegistryKey) + L"\\FwSettings";
constexpr UINT kMainToolbarId = 59952;

// The result is in screen coordinates, so rectangles of windows with different parents can be
// compared directly.
CRect WindowRect(const CWnd* window)
{
    CRect rect;
    ::GetWindowRect(window->GetSafeHwnd(), &rect);
    return rect;
}

// ---- Registry reading ----

bool ReadValue(HKEY root, const std::wstring& key, LPCWSTR name, DWORD& type, std::vector<BYTE>& data)
{
    // Returns true only when the value was read in full. The type and data go out through
    // references, and callers must look at them only after a true result.
    HKEY handle = nullptr;
    if (::RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return false;
    DWORD size = 0;
    // The first query has no buffer and only reports the type and the size in bytes. The second
    // one fills a buffer of that size.
    LONG result = ::RegQueryValueExW(handle, name, nullptr, &type, nullptr, &size);
    data.assign(size, 0);
    // A value of zero length is a success with empty data, so the second query is skipped for it.
    if (result == ERROR_SUCCESS && size)
        result = ::RegQueryValueExW(handle, name, nullptr, &type, data.data(), &size);
    ::RegCloseKey(handle);
    return result == ERROR_SUCCESS;
}

// An absent value, a failed read and a value of another type all answer "<missing>". A stored
// empty string answers L"", so a test can tell the two apart.
std::wstring ReadText(HKEY root, const std::wstring& key, LPCWSTR name, DWORD expectedType = REG_SZ)
{
    DWORD type = 0;
    std::vector<BYTE> data;
    if (!ReadValue(root, key, name, type, data) || type != expectedType)
        return L"<missing>";
    // The stored size normally counts the terminator. "Type A" takes 14 bytes, which makes 7
    // characters, and passing through c_str() cuts the text at the first null and leaves 6.
    // Without that cut, comparisons with plain literals would fail.
    return std::wstring(reinterpret_cast<const wchar_t*>(data.data()), data.size() / sizeof(wchar_t)).c_str();
}

// 0xDEADBEEF stands for absent, of another type or of a wrong size. A check for 0 therefore proves
// that a zero was really stored.
DWORD ReadDword(HKEY root, const std::wstring& key, LPCWSTR name)
{
    DWORD type = 0;
    std::vector<BYTE> data;
    if (!ReadValue(root, key, name, type, data) || type != REG_DWORD || data.size() != sizeof(DWORD))
        return 0xDEADBEEF;
    return *reinterpret_cast<const DWORD*>(data.data());
}

// Only the key itself is tested, not its values. Any failure to open it, not just absence, answers
// false.
bool KeyExists(HKEY root, const std::wstring& key)
{
    HKEY handle = nullptr;
    if (::RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return false;
    ::RegCloseKey(handle);
    return true;
}

// The call creates missing parent keys too, so tests can write below a section that was just
// deleted. A failed ASSERT here leaves only this helper; the calling test goes on.
void WriteDword(const std::wstring& key, LPCWSTR name, DWORD value)
{
    HKEY handle = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                                               &handle, nullptr));
    ::RegSetValueExW(handle, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    ::RegCloseKey(handle);
}

// The values of the test's default-settings script, one by one.
void ExpectImportedDefaults()
{
    EXPECT_EQ(0u, ReadDword(HKEY_CURRENT_USER, kSection, L"ToolBars Settings Version"));
    EXPECT_EQ(6u, ReadDword(HKEY_CURRENT_USER, kSection + L"\\ZYSControlBarVersion", L"Major"));
    EXPECT_EQ(3u, ReadDword(HKEY_CURRENT_USER, kSection + L"\\ZYSControlBarVersion", L"Minor"));
    const std::wstring defaults = kSection + L"\\Defaults";
    // A null value name addresses the key's unnamed default value.
    EXPECT_EQ(L"default text", ReadText(HKEY_CURRENT_USER, defaults, nullptr));
    EXPECT_EQ(L"say \"hi\" in C:\\dir", ReadText(HKEY_CURRENT_USER, defaults, L"Quoted"));
    // The text is compared unexpanded: a registry query returns a REG_EXPAND_SZ value as it is
    // stored, with %TEMP% still in it.
    EXPECT_EQ(L"%TEMP%", ReadText(HKEY_CURRENT_USER, defaults, L"Expand", REG_EXPAND_SZ));
    EXPECT_EQ(0xa01fu, ReadDword(HKEY_CURRENT_USER, defaults, L"Count"));
    DWORD type = 0;
    std::vector<BYTE> bytes;
    EXPECT_TRUE(ReadValue(HKEY_CURRENT_USER, defaults, L"Bytes", type, bytes));
    EXPECT_EQ(DWORD(REG_BINARY), type);
    EXPECT_EQ((std::vector<BYTE>{0x01, 0x02, 0xff, 0x10}), bytes);
}

// Holds Ctrl in this thread's key state (what GetKeyState answers here).
class ScopedCtrlHeld {
public:
    // The whole key table is saved first, since SetKeyboardState replaces all 256 entries at once.
    // The destructor puts that copy back.
    explicit ScopedCtrlHeld(bool held)
    {
        ::GetKeyboardState(m_saved);
        BYTE state[256];
        ::GetKeyboardState(state);
        // The high bit 0x80 marks a key as down. Passing false clears it, so a Ctrl key already
        // down in the table cannot affect a test row.
        state[VK_CONTROL] = held ? 0x80 : 0;
        ::SetKeyboardState(state);
    }
    ~ScopedCtrlHeld() { ::SetKeyboardState(m_saved); }
    // A copy would write the saved table back a second time, possibly over a later state, so
    // copying is ruled out.
    ScopedCtrlHeld(const ScopedCtrlHeld&) = delete;
    ScopedCtrlHeld& operator=(const ScopedCtrlHeld&) = delete;

private:
    BYTE m_saved[256] = {};
};

// ---- The application ----

class FrameworkAppTest : public ::testing::Test {
protected:
    // The key is deleted both here and in TearDown, so each test starts as a first run even if an
    // earlier run ended before its clean-up.
    void SetUp() override
    {
        DeleteTestAppKey();
        m_app = std::make_unique<CFwTestApp>();
        // Each entry is a pane's id and width; the start-up test reads 0 and 220 back from the
        // first pane.
        m_app->m_panes = {{0, 220}, {0, 300}};
    }
    void TearDown() override
    {
        m_dragBar.reset();   // its window went with the frame
        // A test may have given up the fixture's application itself, as the one without a main
        // frame does, so a null pointer is normal here.
        if (m_app) {
            CloseTestApplication(*m_app);
            m_app.reset();
        }
        m_dragBar.reset();
        // The pane outlives the closing of the application, because its window is a child of the
        // drag bar, which is in turn a child of the frame.
        m_pane.reset();
        DeleteTestAppKey();
        if (m_started)
            AfxOleTerm();
    }

    // The application's start-up, the frame then put to a small place
    // without taking the activation.
    bool Start()
    {
        // This must be set before InitInstance, which shows the frame during start-up.
        m_app->m_nCmdShow = SW_SHOWNOACTIVATE;
        // The flag is raised before InitInstance, so that TearDown also calls AfxOleTerm when the
        // start-up fails halfway.
        m_started = true;
        if (!m_app->InitInstance())
            return false;
        // The normal position gives a frame of 800 by 600, from (30, 30) to (830, 630). Tests that
        // dock bars or derive points from the frame thus work with a known size.
        WINDOWPLACEMENT placement = {sizeof(placement)};
        placement.showCmd = SW_SHOWNOACTIVATE;
        placement.rcNormalPosition = CRect(30, 30, 830, 630);
        ::SetWindowPlacement(m_app->m_pMainWnd->m_hWnd, &placement);
        // The pending messages are handled before a test looks at the layout, since showing and
        // resizing windows leaves messages in the queue.
        PumpPending();
        return true;
    }

    CFwTestMainFrame* Frame() const { return m_app->MainFrame(); }

    // These members are owned by the fixture rather than by the test bodies. An ASSERT that leaves
    // a test early therefore still gets the orderly release in TearDown.
    std::unique_ptr<CFwTestApp> m_app;
    std::unique_ptr<CQVDragBar> m_dragBar;
    std::unique_ptr<CRecordingPane> m_pane;
    bool m_started = false;
};

TEST_F(FrameworkAppTest, StartUpImportsTheDefaultsAndShowsTheFrameWithItsBars)
{
    // The toolbar is registered before start-up, so that it exists when the frame's bars are made.
    // It also takes index 0 in the manager's list, ahead of the menu bar at index 1.
    m_app->GetToolBarManager()->AddToolbar(IDR_TEST_BAR_MAIN, kMainToolbarId, IDS_TEST_BAR_MAIN, TRUE, FALSE);
    ASSERT_TRUE(Start());

    EXPECT_STREQ(L"Quorvan Test", m_app->m_pszRegistryKey);
    EXPECT_STREQ(L"FrameworkAppTest", m_app->m_pszProfileName);
    // First run: the script was imported before the toolkit read its state.
    ExpectImportedDefaults();

    CFwTestMainFrame* frame = Frame();
    ASSERT_NE(nullptr, frame);
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_EQ(1, m_app->m_loads);
    EXPECT_NE(nullptr, m_app->GetDocManager());
    EXPECT_NE(nullptr, m_app->GetFirstDocTemplatePosition());
    EXPECT_NE(0, m_app->m_atomApp) << "the shell's DDE conversation is open";

    // The toolbar, then the menu bar, in the toolbar manager's list.
    CQVToolBarManager* bars = m_app->GetToolBarManager();
    CZYSPToolBar* toolbar = bars->GetBar(0);
    ASSERT_NE(nullptr, toolbar);
    EXPECT_EQ(kMainToolbarId, toolbar->GetDlgCtrlID());
    EXPECT_TRUE(toolbar->IsWindowVisible());
    CZYSPMenuBar* menuBar = frame->GetMenuBar();
    ASSERT_NE(nullptr, menuBar);
    // The cast brings the menu bar to the list's element type, so that both sides are compared as
    // pointers to the same base class.
    EXPECT_EQ(static_cast<CZYSPToolBar*>(menuBar), bars->GetBar(1));
    EXPECT_EQ(0xE806, menuBar->GetDlgCtrlID());
    EXPECT_TRUE(menuBar->IsWindowVisible());
    // The mask limits the comparison to the three styles named. Other style bits may be set
    // without failing the test.
    EXPECT_EQ(DWORD(CBRS_GRIPPER | CBRS_HIDE_INPLACE | CBRS_SIZE_DYNAMIC),
              menuBar->GetBarStyle() & (CBRS_GRIPPER | CBRS_HIDE_INPLACE | CBRS_SIZE_DYNAMIC));
    EXPECT_FALSE(menuBar->IsFloating());
    // Both are docked in the top rows, above the document windows.
    CRect mdiClient;
    ::GetWindowRect(frame->m_hWndMDIClient, &mdiClient);
    // The positions are compared in screen coordinates: a bar lies above the document area when
    // its bottom edge is not below the area's top edge.
    EXPECT_LE(WindowRect(menuBar).bottom, mdiClient.top);
    EXPECT_LE(WindowRect(toolbar).bottom, mdiClient.top);

    // The status bar with the application's panes.
    CQVStatusBar* status = m_app->GetStatusBar();
    ASSERT_NE(nullptr, status);
    EXPECT_EQ(status, GetQVStatusBar());
    // This is an ASSERT because the pane indexes 0 and 1 used below are valid only with two panes.
    ASSERT_EQ(2, status->GetCount());
    // The id starts at 1 so that reading 0 afterwards proves GetPaneInfo wrote it.
    UINT id = 1;
    UINT style = 0;
    int width = 0;
    status->GetPaneInfo(0, id, style, width);
    EXPECT_EQ(0u, id);
    EXPECT_EQ(220, width);
    status->GetPaneInfo(1, id, style, width);
    EXPECT_TRUE(style & 0x08000000) << "the stretching pane";
    EXPECT_TRUE(m_app->IsStatusBarVisible());
    // Two toggles are needed: the first hides the bar, and the second shows that it comes back and
    // leaves it visible for the checks that follow.
    m_app->ToggleStatusBar();
    EXPECT_FALSE(m_app->IsStatusBarVisible());
    m_app->ToggleStatusBar();
    EXPECT_TRUE(m_app->IsStatusBarVisible());

    m_app->SetStatusTexts(L"first", L"second", static_cast<LPCWSTR>(nullptr));
    EXPECT_EQ(CString(L"first"), status->GetPaneText(0));
    EXPECT_EQ(CString(L"second"), status->GetPaneText(1));

    // New reaches the document manager through the application's commands.
    EXPECT_EQ(0, m_app->GetOpenDocumentCount());
    // SendMessage returns only after the command has been handled, so the count can be read on the
    // next line without pumping messages.
    frame->SendMessage(WM_COMMAND, ID_FILE_NEW);
    EXPECT_EQ(1, m_app->GetOpenDocumentCount());
    CQVDocument* first = m_app->GetFirstDocument();
    EXPECT_TRUE(first && first->IsKindOf(RUNTIME_CLASS(CFwPreviewDoc))) << "the test template's framework document";
}

TEST_F(FrameworkAppTest, WithoutAMainFrameStartUpEndsAndNothingIsShown)
{
    // The only difference from the normal test application is that no main frame comes back, so
    // whatever start-up does differently follows from that.
    struct CNoFrameApp : CFwTestApp {
        CFrameWnd* CreateMainFrame() override { return nullptr; }
    };
    // The fixture's application is destroyed first, so that two application objects never exist at
    // the same time.
    m_app.reset();
    auto app = std::make_unique<CNoFrameApp>();
    app->m_nCmdShow = SW_SHOWNOACTIVATE;
    // This test does not go through Start(), so it raises the flag itself for TearDown to call
    // AfxOleTerm.
    m_started = true;
    EXPECT_FALSE(app->InitInstance());
    EXPECT_EQ(nullptr, app->m_pMainWnd);
    EXPECT_EQ(0, app->m_loads) << "InitializeApp did not run";
}

TEST_F(FrameworkAppTest, SettingsResetByCtrlVersionAndFirstRun)
{
    // The state of the registry before the reset: no section at all, one with the stored version
    // that counts as current, or one whose version differs.
    enum class Stored { None, Current, OtherMajor };
    // Each row gives the starting state and the inputs, then two outcomes. "imported" means the
    // script's keys exist afterwards, "markerKept" that the old section was not deleted. Both are
    // false when the section is deleted and nothing is written in its place.
    const struct {
        const char* name;
        Stored stored;
        bool ctrl;
        WORD resource;
        BOOL clearOnly;
        bool imported;
        bool markerKept;
    } rows[] = {
        {"first run imports", Stored::None, false, IDR_TEST_SETTINGS_SCRIPT, FALSE, true, false},
        {"a current state stays", Stored::Current, false, IDR_TEST_SETTINGS_SCRIPT, FALSE, false, true},
        {"Ctrl held resets a current state", Stored::Current, true, IDR_TEST_SETTINGS_SCRIPT, FALSE, true, false},
        {"another major version resets", Stored::OtherMajor, false, IDR_TEST_SETTINGS_SCRIPT, FALSE, true, false},
        {"resource 0 only deletes", Stored::Current, true, 0, FALSE, false, false},
        {"clear only deletes without importing", Stored::Current, false, IDR_TEST_SETTINGS_SCRIPT, TRUE, false, false},
        {"a malformed script writes nothing", Stored::None, false, IDR_TEST_SETTINGS_MALFORMED, FALSE, false, false},
        {"a missing script writes nothing", Stored::OtherMajor, false, 999, FALSE, false, false},
    };
    // ResetSettings is called here without InitInstance, so the registry key, the profile name and
    // the registry root must be set by hand first.
    m_app->SetRegistryKey(L"Quorvan Test");
    // The application holds the profile name as a heap string. The old one is released with free
    // and the new one made with _wcsdup, so that both come from the same allocator.
    free(const_cast<LPWSTR>(m_app->m_pszProfileName));
    m_app->m_pszProfileName = _wcsdup(L"FrameworkAppTest");
    m_app->GetRegistry().SetRoot(HKEY_CURRENT_USER);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one application object and one registry section. Without this deletion,
        // the marker or the defaults of one row would show up in the next.
        DeleteTestAppKey();
        if (row.stored != Stored::None) {
            WriteDword(kSection + L"\\ZYSControlBarVersion", L"Major", 6);
            // A stored 0 is the current version. 0x00010000 has 1 in its high word and 0 in its
            // low word, so it differs in the major part alone.
            WriteDword(kSection, L"ToolBars Settings Version", row.stored == Stored::Current ? 0 : 0x00010000);
            // The marker is not part of the script. If it is still there after the reset, the
            // section was never deleted.
            WriteDword(kSection + L"\\Marker", L"Kept", 1);
        }
        m_app->m_settingsResource = row.resource;
        m_app->m_clearOnly = row.clearOnly;
        {
            // The inner block restores the key state right after the reset, before the checks run.
            ScopedCtrlHeld ctrl(row.ctrl);
            m_app->ResetSettings();
        }
        EXPECT_EQ(row.markerKept, KeyExists(HKEY_CURRENT_USER, kSection + L"\\Marker"));
        EXPECT_EQ(row.imported, KeyExists(HKEY_CURRENT_USER, kSection + L"\\Defaults"));
        // With an import, the contents are compared value by value. Without one, the section must
        // be gone altogether, unless the row expects the old state to stay.
        if (row.imported)
            ExpectImportedDefaults();
        else if (!row.markerKept)
            EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kSection)) << "nothing of the section is left";
    }
}

// ---- Shell DDE ----

// A DDE client window: the acknowledgements it got.
class CDdeClient {
public:
    CDdeClient()
    {
        // The window must belong to this thread, since the acknowledgement is dispatched to Proc
        // while Execute pumps messages. The object's pointer is stored only after creation, so
        // messages sent during CreateWindowExW find none.
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = Proc;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"FrameworkAppTestDdeClient";
        ::RegisterClassW(&windowClass);
        m_hWnd = ::CreateWindowExW(0, windowClass.lpszClassName, L"client", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                   windowClass.hInstance, nullptr);
        ::SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~CDdeClient() { ::DestroyWindow(m_hWnd); }

    // Sends the command (UTF-16 bytes as given) and answers the ack and busy
    // bits of its acknowledgement, or -1 when none came.
    int Execute(CWnd* server, const std::wstring& bytes)
    {
        // The block holds exactly the characters given and no added terminator. That lets a test
        // send a command which is not terminated.
        HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, bytes.size() * sizeof(wchar_t));
        memcpy(::GlobalLock(block), bytes.data(), bytes.size() * sizeof(wchar_t));
        ::GlobalUnlock(block);
        // Acknowledgements pile up over the client's life, so the wait looks for one more than
        // before this command.
        const size_t before = m_acks.size();
        // Posted, as the shell does: the platform pairs the answer with it.
        ::PostMessageW(server->m_hWnd, WM_DDE_EXECUTE, reinterpret_cast<WPARAM>(m_hWnd),
                       ::PackDDElParam(WM_DDE_EXECUTE, 0, reinterpret_cast<UINT_PTR>(block)));
        // Client and server windows share this thread. Neither the posted command nor its answer
        // would be handled without pumping here.
        const bool acked = PumpUntil([&] { return m_acks.size() > before; });
        ::GlobalFree(block);
        // The mask 0xC000 keeps only the bits 0x8000 and 0x4000. A masked status cannot be
        // negative, so -1 is free to mean that no answer came.
        return acked ? static_cast<int>(m_acks.back() & 0xC000) : -1;
    }
    // The explicit null becomes part of the string's size, so this overload sends a terminated
    // command. The other overload sends the bytes as they are.
    int Execute(CWnd* server, const wchar_t* command) { return Execute(server, std::wstring(command) + L'\0'); }

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_DDE_ACK) {
            auto* self = reinterpret_cast<CDdeClient*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
            UINT_PTR status = 0;
            // For an execute command this second part is the command block's handle. It is ignored
            // here because Execute still holds the block and frees it.
            UINT_PTR data = 0;
            ::UnpackDDElParam(WM_DDE_ACK, lParam, &status, &data);
            ::FreeDDElParam(WM_DDE_ACK, lParam);
            // The packed parameter has already been freed at this point, so an acknowledgement
            // without an object behind it leaks nothing.
            if (self)
                self->m_acks.push_back(static_cast<WORD>(status));
            return 0;
        }
        return ::DefWindowProcW(window, message, wParam, lParam);
    }

    HWND m_hWnd = nullptr;
    std::vector<WORD> m_acks;
};

// These are the top two bits of the DDE status word. An answer of 0, with neither set, means the
// command was refused.
constexpr int kAck = 0x8000;
constexpr int kBusy = 0x4000;

TEST_F(FrameworkAppTest, DdeCommandsWaitForTheReplayAndAreBusyBehindADialogAfterIt)
{
    ASSERT_TRUE(Start());
    CFwTestMainFrame* frame = Frame();
    ASSERT_NE(nullptr, frame);
    CDdeClient client;
    const std::wstring open = L"[open(\"C:\\My Reports\\a.kvd\")]";
    const std::wstring print = L"[print(\"C:\\b.kvd\")]";

    // Start-up still keeps the window disabled: accepted and queued.
    frame->EnableWindow(FALSE);
    // A disabled window still receives posted messages; disabling blocks only mouse and keyboard
    // input. The command therefore arrives and is acknowledged as accepted although it has not
    // run.
    EXPECT_EQ(kAck, client.Execute(frame, open.c_str()));
    EXPECT_EQ(kAck, client.Execute(frame, print.c_str()));
    EXPECT_TRUE(m_app->m_ddeCommands.empty()) << "nothing runs before the replay";
    // The answer -1 means the replay did not take place, as distinct from 0, which means there was
    // no open command to run. The queue keeps both commands for the next attempt.
    EXPECT_EQ(-1, frame->ExecuteQueuedDdeCommands()) << "still disabled";
    EXPECT_EQ(2u, frame->GetQueuedDdeCommands().size());

    frame->EnableWindow(TRUE);
    // Both commands run, in the order they arrived, but the result counts only those that open a
    // document: 1 of 2.
    EXPECT_EQ(1, frame->ExecuteQueuedDdeCommands()) << "the open command counts, the print one not";
    EXPECT_EQ((std::vector<std::wstring>{open, print}), m_app->m_ddeCommands);
    // The first successful replay ends the queueing for good. From here on a disabled frame
    // answers busy instead of storing commands.
    EXPECT_FALSE(frame->IsQueueingDde());
    EXPECT_EQ(0, frame->ExecuteQueuedDdeCommands()) << "each runs once";
    EXPECT_EQ(2u, m_app->m_ddeCommands.size());

    // Behind a modal dialog after the replay: busy, neither run nor queued.
    frame->EnableWindow(FALSE);
    EXPECT_EQ(kBusy, client.Execute(frame, open.c_str()));
    EXPECT_EQ(2u, m_app->m_ddeCommands.size());
    EXPECT_TRUE(frame->GetQueuedDdeCommands().empty());
    frame->EnableWindow(TRUE);

    // Enabled: run at once, cut to 519 characters.
    const std::wstring longCommand = L"[open(\"" + std::wstring(600, L'x') + L"\")]";
    // The command has 7 + 600 + 3 = 610 characters. Cut to 519, it keeps the 7 leading ones and
    // 512 of the x's and loses its closing part, yet the application accepts it.
    EXPECT_EQ(kAck, client.Execute(frame, longCommand.c_str()));
    ASSERT_EQ(3u, m_app->m_ddeCommands.size());
    EXPECT_EQ(longCommand.substr(0, 519), m_app->m_ddeCommands.back());
    // A command the application does not handle is not acknowledged as done.
    EXPECT_EQ(0, client.Execute(frame, L"[unknown()]"));
    // A block without its terminator is read within its size: refused.
    EXPECT_EQ(0, client.Execute(frame, std::wstring(L"[open(\"x\")]")));
    // The unknown command did reach the application and was recorded, which makes 3 + 1 = 4. The
    // unterminated one was refused earlier and adds nothing.
    EXPECT_EQ(4u, m_app->m_ddeCommands.size());
}

// ---- Shell registration ----

TEST(ShellRegistrationTest, GoldenEntriesWithTheProgramQuoted)
{
    // The path contains a space, so the quotes in the command lines matter. The icon entry carries
    // the same path unquoted, followed by the icon index.
    const std::wstring program = L"C:\\Program Files\\Quillet Test\\Quillet.exe";
    // The flags 15 set all four bits, 1, 2, 4 and 8, so that each optional group of entries is
    // produced.
    DocumentTypeInfo type{L".kvd", L"Quillet.Document", L"Quillet Report", 15};
    // The order is part of the expectation, because the loop below compares entry by entry.
    const std::vector<std::pair<std::wstring, std::wstring>> golden = {
        {L".kvd", L"Quillet.Document"},
        {L"Quillet.Document", L"Quillet Report"},
        {L"Quillet.Document\\DefaultIcon", L"C:\\Program Files\\Quillet Test\\Quillet.exe,1"},
        {L"Quillet.Document\\shell\\open\\ddeexec", L"[open(\"%1\")]"},
        {L"Quillet.Document\\shell\\open\\ddeexec\\Application", L"Quillet"},
        {L"Quillet.Document\\shell\\open\\ddeexec\\topic", L"system"},
        {L"Quillet.Document\\shell\\open\\command", L"\"C:\\Program Files\\Quillet Test\\Quillet.exe\" /dde"},
        {L"Quillet.Document\\shell\\print\\ddeexec", L"[print(\"%1\")]"},
        {L"Quillet.Document\\shell\\print\\command", L"\"C:\\Program Files\\Quillet Test\\Quillet.exe\" /p \"%1\""},
        {L"Quillet.Document\\shell\\printto\\ddeexec", L"[printto(\"%1\",\"%2\",\"%3\",\"%4\")]"},
        {L"Quillet.Document\\shell\\printto\\command",
         L"\"C:\\Program Files\\Quillet Test\\Quillet.exe\" /pt \"%1\" \"%2\" \"%3\" \"%4\""},
        {L".kvd\\ShellNew", L""},
    };
    const std::vector<ShellRegistryEntry> entries = BuildShellRegistration(type, program, L"Quillet");
    // The sizes are asserted first, since the loop indexes both lists with the golden list's
    // length.
    ASSERT_EQ(golden.size(), entries.size());
    for (size_t i = 0; i < golden.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(golden[i].first, entries[i].key);
        EXPECT_EQ(golden[i].second, entries[i].value);
        // Only the last entry, the one for new documents, has a named value. The others write the
        // unnamed default value of their key.
        EXPECT_EQ(i + 1 == golden.size() ? L"NullFile" : L"", entries[i].valueName);
    }

    // Two entries come with every type. Bit 1 adds 1, bit 2 adds 4, bit 4 adds 2, and bit 8 adds
    // 3: the two printto entries and the ShellNew one. Together that is 2 + 1 + 4 + 2 + 3 = 12,
    // the length of the golden list.
    const struct {
        const char* name;
        DWORD flags;
        size_t count;
    } rows[] = {{"no verbs", 0, 2}, {"icon", 1, 3}, {"open", 2, 6}, {"print", 4, 4}, {"print to", 8, 5}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        type.flags = row.flags;
        EXPECT_EQ(row.count, BuildShellRegistration(type, program, L"Quillet").size());
    }
    type.extension.clear();
    EXPECT_TRUE(BuildShellRegistration(type, program, L"Quillet").empty()) << "no extension, nothing";
}

TEST_F(FrameworkAppTest, DocumentTypesWithoutAnExtensionAreSkippedAndTheNextOnesWritten)
{
    // The type without an extension stands in the middle, so the third one proves that the loop
    // skips it and does not stop there.
    m_app->m_types = {
        {L".qvfwa", L"Quillet.FwTest.A", L"Type A", 15},
        {L"", L"Quillet.FwTest.Skipped", L"Skipped", 15},
        {L".qvfwb", L"Quillet.FwTest.B", L"Type B", 2},
    };
    // The classes are written below the test's own key instead of HKEY_CLASSES_ROOT, so the
    // session's real file types stay untouched.
    const std::wstring classes = std::wstring(CFwTestApp::kRegistryKey) + L"\\Classes";
    HKEY root = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(HKEY_CURRENT_USER, classes.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                               nullptr, &root, nullptr));
    m_app->WriteDocumentTypes(root);
    // The expected command lines are built from the running program's own path, which differs from
    // one build directory to another.
    wchar_t module[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, module, MAX_PATH);
    const std::wstring quoted = L"\"" + std::wstring(module) + L"\"";

    EXPECT_EQ(L"Quillet.FwTest.A", ReadText(root, L".qvfwa", nullptr));
    EXPECT_EQ(L"Type A", ReadText(root, L"Quillet.FwTest.A", nullptr));
    EXPECT_EQ(quoted + L" /dde", ReadText(root, L"Quillet.FwTest.A\\shell\\open\\command", nullptr));
    // The DDE application name is the program's file name without its folder and extension.
    EXPECT_EQ(L"framework_tests", ReadText(root, L"Quillet.FwTest.A\\shell\\open\\ddeexec\\Application", nullptr));
    EXPECT_EQ(quoted + L" /p \"%1\"", ReadText(root, L"Quillet.FwTest.A\\shell\\print\\command", nullptr));
    // An empty text here means the value exists with no content; an absent one would read as
    // "<missing>".
    EXPECT_EQ(L"", ReadText(root, L".qvfwa\\ShellNew", L"NullFile"));
    EXPECT_FALSE(KeyExists(root, L"Quillet.FwTest.Skipped"));
    EXPECT_EQ(L"Quillet.FwTest.B", ReadText(root, L".qvfwb", nullptr));
    EXPECT_EQ(quoted + L" /dde", ReadText(root, L"Quillet.FwTest.B\\shell\\open\\command", nullptr));
    // The flags 2 ask for the open verb alone, so neither the print entries nor the one for new
    // documents may appear.
    EXPECT_FALSE(KeyExists(root, L"Quillet.FwTest.B\\shell\\print"));
    EXPECT_FALSE(KeyExists(root, L".qvfwb\\ShellNew"));
    ::RegCloseKey(root);
}

TEST_F(FrameworkAppTest, ExitRegistersTheTypesAndSavesTheSettings)
{
    ASSERT_TRUE(Start());
    // The types are set after the start-up, so what is found below must have been written by
    // ExitInstance.
    m_app->m_types = {{L".qvfwexit", L"Quillet.FwTest.Exit", L"Exit Type", 2}};
    m_app->ExitInstance();
    EXPECT_EQ(1, m_app->m_saves);
    // These entries go to the real class registry, which TearDown's deletion of the application
    // key does not reach. The test has to delete both trees itself.
    EXPECT_EQ(L"Quillet.FwTest.Exit", ReadText(HKEY_CLASSES_ROOT, L".qvfwexit", nullptr));
    EXPECT_EQ(L"Exit Type", ReadText(HKEY_CLASSES_ROOT, L"Quillet.FwTest.Exit", nullptr));
    ::RegDeleteTreeW(HKEY_CLASSES_ROOT, L".qvfwexit");
    ::RegDeleteTreeW(HKEY_CLASSES_ROOT, L"Quillet.FwTest.Exit");
}

// ---- The main frame ----

TEST_F(FrameworkAppTest, MainFrameStyleHelpAndToolbarReset)
{
    ASSERT_TRUE(Start());
    CFwTestMainFrame* frame = Frame();
    CREATESTRUCTW cs = {};
    // The frame is expected to replace the style it is given: neither WS_CHILD nor WS_VISIBLE,
    // together 0x50000000, is left in the result.
    cs.style = WS_CHILD | WS_VISIBLE;
    ASSERT_TRUE(frame->PreCreateWindow(cs));
    EXPECT_EQ(0x01CF8000u, static_cast<unsigned>(cs.style));

    HELPINFO help = {sizeof(help)};
    // WM_HELP answers TRUE once it has been handled.
    EXPECT_EQ(TRUE, frame->SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&help)));

    // The toolbar's id travels in wParam, and the application must receive that same id.
    EXPECT_EQ(0, frame->SendMessage(ZYSTOOLBAR_RESETTOOLBAR, 130));
    EXPECT_EQ(std::vector<UINT>{130}, m_app->m_toolbarResets);
}

TEST_F(FrameworkAppTest, ToolbarMenuOnlyWithAMenuIdAndNeverInPreview)
{
    ASSERT_TRUE(Start());
    CFwTestMainFrame* frame = Frame();
    const CRect frameRect = WindowRect(frame);
    // The message carries a screen point packed into lParam, here 100 pixels right of and 120
    // below the frame's top left corner.
    const LPARAM point = MAKELPARAM(frameRect.left + 100, frameRect.top + 120);

    frame->m_toolbarMenuId = 0;
    EXPECT_EQ(0, frame->SendMessage(ZYSTOOLBAR_POPUPMENU, 0, point));
    // The message answers 0 whether or not a menu opens, so the test has to look for the menu.
    // Pumping first gives a menu opened by a posted message the chance to appear.
    PumpPending();
    EXPECT_EQ(nullptr, CZYSPPopupMenu::GetActiveMenu()) << "no menu id, no menu";

    frame->m_toolbarMenuId = IDR_TEST_TOOLBAR_MENU;
    EXPECT_EQ(0, frame->SendMessage(ZYSTOOLBAR_POPUPMENU, 0, point));
    ASSERT_TRUE(PumpUntil([] { return CZYSPPopupMenu::GetActiveMenu() != nullptr; }));
    CZYSPPopupMenu* popup = CZYSPPopupMenu::GetActiveMenu();
    HMENU shown = popup->GetHMenu();
    EXPECT_EQ(1, ::GetMenuItemCount(shown));
    EXPECT_EQ(UINT(ID_TEST_TOOLBAR_MENU_ITEM), ::GetMenuItemID(shown, 0));
    // The menu must be completely gone before the preview part, or the last check for no active
    // menu would find this one.
    popup->SendMessage(WM_CLOSE);
    ASSERT_TRUE(PumpUntil([] { return CZYSPPopupMenu::GetActiveMenu() == nullptr; }));

    // In print preview no toolbar menu shows.
    CDocument* doc = m_app->m_template->OpenDocumentFile(nullptr);
    ASSERT_NE(nullptr, doc);
    POSITION pos = doc->GetFirstViewPosition();
    CView* view = doc->GetNextView(pos);
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    ASSERT_TRUE(PumpUntil([&] { return frame->GetActivePreview() != nullptr; }));
    // The menu id is still set from the step above, so the active preview alone accounts for the
    // missing menu.
    EXPECT_EQ(0, frame->SendMessage(ZYSTOOLBAR_POPUPMENU, 0, point));
    PumpPending();
    EXPECT_EQ(nullptr, CZYSPPopupMenu::GetActiveMenu());
    // The preview is left through its own close command, so that TearDown closes a frame in its
    // normal state.
    frame->GetActivePreview()->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
}

TEST_F(FrameworkAppTest, CloseDuringPrintPreviewClosesOnlyThePreview)
{
    ASSERT_TRUE(Start());
    CFwTestMainFrame* frame = Frame();
    CDocument* doc = m_app->m_template->OpenDocumentFile(nullptr);
    ASSERT_NE(nullptr, doc);
    POSITION pos = doc->GetFirstViewPosition();
    CView* view = doc->GetNextView(pos);
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    // A prompt at this point would mean that the preview reported a problem instead of opening.
    ASSERT_TRUE(m_app->m_prompts.empty());
    ASSERT_TRUE(PumpUntil([&] { return frame->GetActivePreview() != nullptr; }));
    EXPECT_TRUE(frame->GetActivePreview()->IsKindOf(RUNTIME_CLASS(CQVPrintPreviewView)));
    // The handle is kept because the view object is gone after the close. IsWindow can still be
    // asked about a handle.
    HWND preview = frame->GetActivePreview()->m_hWnd;

    frame->SendMessage(WM_CLOSE);
    PumpPending();
    // An ASSERT is needed, since the lines after it use the frame, which would no longer exist had
    // the close gone through to it.
    ASSERT_TRUE(::IsWindow(frame->m_hWnd)) << "the frame stays";
    EXPECT_FALSE(::IsWindow(preview));
    EXPECT_EQ(nullptr, frame->GetActivePreview());
    EXPECT_TRUE(::IsWindow(view->m_hWnd));
}

// ---- Splash window ----

int ThreadWindowCount()
{
    // EnumThreadWindows lists only windows that are not children, hidden ones included. A splash
    // window left behind unseen would therefore be counted.
    int count = 0;
    ::EnumThreadWindows(::GetCurrentThreadId(), [](HWND, LPARAM counter) -> BOOL {
        ++*reinterpret_cast<int*>(counter);
        return TRUE;
    }, reinterpret_cast<LPARAM>(&count));
    return count;
}

TEST(SplashScreenTest, ShowsTheBitmapCentredAndGoesOnItsTimersTickAfter750Milliseconds)
{
    CQVSplashScreen* splash = CQVSplashScreen::ShowSplashScreen(7, IDB_TEST_PICTURE_WIDE);
    ASSERT_NE(nullptr, splash);
    EXPECT_EQ(splash, CQVSplashScreen::GetSplashScreen());
    // The handle is copied because the splash object must not be touched after the tick that ends
    // it.
    HWND window = splash->m_hWnd;
    EXPECT_TRUE(::IsWindowVisible(window));
    EXPECT_EQ(DWORD(WS_POPUP), ::GetWindowLongW(window, GWL_STYLE) & (WS_POPUP | WS_CHILD | WS_CAPTION));
    const CRect rect = WindowRect(splash);
    // The window takes the size of its bitmap, 160 by 40, with no border or caption added.
    EXPECT_EQ(CSize(160, 40), rect.Size());

    // The test delivers the display timer's tick itself: the window stays
    // until that tick, however slow the machine, and goes with it.
    EXPECT_EQ(750u, CQVSplashScreen::kDisplayMilliseconds);
    // KillTimer succeeds only if the timer exists, so this proves that the splash set it. It also
    // stops the real tick from ending the window in the middle of the test.
    EXPECT_TRUE(::KillTimer(window, CQVSplashScreen::kTimerId)) << "the splash set no display timer";
    ::SendMessageW(window, WM_TIMER, CQVSplashScreen::kTimerId + 1, 0);
    EXPECT_TRUE(::IsWindowVisible(window)) << "another timer's tick";
    EXPECT_EQ(splash, CQVSplashScreen::GetSplashScreen());
    ::SendMessageW(window, WM_TIMER, CQVSplashScreen::kTimerId, 0);
    EXPECT_EQ(nullptr, CQVSplashScreen::GetSplashScreen());
    EXPECT_FALSE(::IsWindow(window));
}

// A box the start-up shows while the splash is the active window is the
// splash's own: the splash's time running out while the box is up leaves
// both, and the first tick after the box takes the splash away.
TEST(SplashScreenTest, AMessageBoxOverTheSplashOutlivesTheSplashsTime)
{
    CQVSplashScreen* splash = CQVSplashScreen::ShowSplashScreen(7, IDB_TEST_PICTURE_WIDE);
    ASSERT_NE(nullptr, splash);
    const HWND window = splash->m_hWnd;
    bool boxStayed = false;
    // MessageBoxW below blocks this thread, so the script has to be running beside it. The tick it
    // sends to the splash is dispatched by the box's own message loop.
    CDialogScript script([&](DWORD thread) {
        HWND box = WaitForThreadWindow(thread, MessageBoxShowing(L"The file is missing."));
        ASSERT_NE(nullptr, box);
        ::SendMessageW(window, WM_TIMER, CQVSplashScreen::kTimerId, 0);
        boxStayed = ::IsWindow(box) && ::IsWindowVisible(box);
        // Either way the box's loop has to end, or the MessageBoxW call below would never return.
        // The button closes a box that is still there; otherwise a posted empty message wakes the
        // loop.
        if (boxStayed)
            PressButton(box, IDOK);
        else
            ::PostThreadMessageW(thread, WM_NULL, 0, 0);   // the box's loop finds its window gone
    });
    EXPECT_EQ(IDOK, ::MessageBoxW(window, L"The file is missing.", L"Quillet", MB_OK | MB_ICONWARNING));
    // The script writes boxStayed, so it must be finished before that variable is read.
    script.Finish();
    EXPECT_TRUE(boxStayed) << "the box went with the splash";
    ASSERT_TRUE(::IsWindow(window)) << "the splash stays while its box is up";
    ::SendMessageW(window, WM_TIMER, CQVSplashScreen::kTimerId, 0);
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(nullptr, CQVSplashScreen::GetSplashScreen());
}

TEST(SplashScreenTest, NoWindowWithoutItsBitmap)
{
    // The count before and after shows that a failed attempt leaves no window behind, not even a
    // hidden one that GetSplashScreen would not report.
    const int before = ThreadWindowCount();
    EXPECT_EQ(nullptr, CQVSplashScreen::ShowSplashScreen(7, 9999));
    EXPECT_EQ(nullptr, CQVSplashScreen::GetSplashScreen());
    EXPECT_EQ(nullptr, CQVSplashScreen::ShowSplashScreen(0, 0));
    EXPECT_EQ(before, ThreadWindowCount());
}

TEST_F(FrameworkAppTest, StartUpShowsTheApplicationsSplash)
{
    m_app->m_splashBitmap = IDB_TEST_PICTURE_SMALL;
    ASSERT_TRUE(Start());
    EXPECT_EQ(UINT(IDB_TEST_PICTURE_SMALL), m_app->m_splashAtMainFrame) << "shown before the main frame is made";
    // Here the splash's own timer runs, unlike in the tests above, and the pumping lets its tick
    // arrive.
    EXPECT_TRUE(PumpUntil([] { return CQVSplashScreen::GetSplashScreen() == nullptr; }));
}

// ---- Drag bar ----

// A drag bar whose pane fills it.
class CTestDragBar : public CQVDragBar {
public:
    CWnd* m_paneWindow = nullptr;   // not owned
    int m_layouts = 0;
    // The base class calls this when the bar's layout changes. That can happen before the test has
    // assigned a pane, so an unset pane or one without a window is only counted and not moved.
    void RecalcPaneLayout() override
    {
        ++m_layouts;
        if (m_paneWindow && m_paneWindow->GetSafeHwnd()) {
            CRect client;
            GetClientRect(&client);
            m_paneWindow->MoveWindow(&client);
        }
    }
    BOOL HoldsPanes() const override { return TRUE; }
};

TEST_F(FrameworkAppTest, DragBarLaysOutItsPaneAndTakesADropWhileDocked)
{
    ASSERT_TRUE(Start());
    CFwTestMainFrame* frame = Frame();
    auto bar = std::make_unique<CTestDragBar>();
    ASSERT_TRUE(bar->Create(L"Gallery", frame, CRect(0, 0, 160, 220), FALSE, 5971,
                            WS_CHILD | WS_VISIBLE | WS_CAPTION | CBRS_LEFT));
    m_pane = std::make_unique<CRecordingPane>();
    // The pane starts at 10 by 10 pixels, so it can match the bar's client area only after a
    // layout has moved it.
    ASSERT_TRUE(m_pane->CreateEx(0, TestWndClass(), L"pane", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), bar.get(), 1));
    bar->m_paneWindow = m_pane.get();
    ASSERT_TRUE(m_pane->RegisterDropTarget(m_pane.get()));
    bar->EnableDocking(CBRS_ALIGN_ANY);
    ASSERT_TRUE(bar->DockToFrameWindow(CBRS_ALIGN_LEFT));
    // The fixture's member is typed as the base class. This pointer keeps access to m_layouts and
    // does not own the bar.
    CTestDragBar* docked = bar.get();
    m_dragBar = std::move(bar);
    PumpPending();

    // Every size change lays the pane out over the bar's client area.
    const int layouts = docked->m_layouts;
    const CRect before = WindowRect(docked);
    docked->SetWindowPos(nullptr, 0, 0, before.Width() + 20, before.Height(), SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_GT(docked->m_layouts, layouts);
    CRect client;
    docked->GetClientRect(&client);
    docked->ClientToScreen(&client);
    // The client area was converted to screen coordinates above, to match what WindowRect returns
    // for the pane.
    EXPECT_EQ(client, WindowRect(m_pane.get()));
    EXPECT_EQ(CSize(1, 1), docked->GetMinSize());

    EXPECT_TRUE(docked->IsShown());
    EXPECT_FALSE(docked->IsFloating());
    // The unusual numbers show that a docked bar answers FALSE and leaves the caller's rectangle
    // as it was.
    CRect floatRect(1, 2, 3, 4);
    EXPECT_FALSE(docked->GetFloatRect(floatRect));
    EXPECT_EQ(CRect(1, 2, 3, 4), floatRect);
    docked->HideBar();
    EXPECT_FALSE(docked->IsShown());
    EXPECT_FALSE(docked->IsWindowVisible());
    docked->ShowBar();
    EXPECT_TRUE(docked->IsShown());
    EXPECT_TRUE(docked->IsWindowVisible());
    PumpPending();

    // Files dropped on the docked bar reach its pane at the drop point.
    const CRect paneRect = WindowRect(m_pane.get());
    ASSERT_FALSE(paneRect.IsRectEmpty());
    const CPoint at = paneRect.CenterPoint();
    COleDataSource source;
    // The second name contains a space, which checks that the list is split at its null separators
    // and not at blanks.
    source.CacheGlobalData(CF_HDROP, GlobalFromBytes(DropFilesBlock(WideFileList({L"C:\\a.jpg", L"C:\\b c.jpg"}))));
    IDataObject* data = static_cast<IDataObject*>(source.GetInterface(&IID_IDataObject));
    DWORD effect = kDragAllowedEffects;
    EXPECT_EQ(S_OK, m_pane->DropTarget()->DragEnter(data, MK_LBUTTON, POINTL{at.x, at.y}, &effect));
    // The effect is both input and output: DragEnter has overwritten it, so the allowed effects
    // must be set again before the drop.
    effect = kDragAllowedEffects;
    EXPECT_EQ(S_OK, m_pane->DropTarget()->Drop(data, MK_LBUTTON, POINTL{at.x, at.y}, &effect));
    ASSERT_FALSE(m_pane->m_calls.empty());
    EXPECT_EQ("FilesDropped [C:\\a.jpg] [C:\\b c.jpg]", m_pane->m_calls.back());
    // The registration is taken back while the pane's window still exists, since OLE ties a drop
    // target to its window handle.
    m_pane->RevokeDropTarget();
}

// ---- Utilities ----

TEST(AppUtilitiesTest, VersionNumbers)
{
    const struct {
        const wchar_t* text;
        int number;
    } rows[] = {
        {L"", 100000},        {L"2", 200000},          {L"3", 300000},          {L"2.1", 201000},
        {L"1.2.3", 123000},   {L"1.2.3.4", 123004},    {L"1.0.0.5", 100005},    {L"1.2.3.", 123000},
        {L".5", 105000},      {L"4.", 400000},         {L"1.2.3.4.5", 123004},  {L"x", 0},
        // Each part counts its first nine characters.
        {L"1.0000000012", 101000}, {L"1.2.3.1234567890123", 123000 + 123456789},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "\"" << CStringA(row.text).GetString() << "\"");
        EXPECT_EQ(row.number, ParseVersionNumber(row.text));
    }
    EXPECT_EQ(100000, ParseVersionNumber(nullptr));
    // The first nine characters give 999999999, and times 100000 this exceeds an int. The result
    // stops at 2147483647 instead of wrapping round.
    EXPECT_EQ(2147483647, ParseVersionNumber(L"999999999999")) << "a number too large is the largest";
}

struct OpenedCall {
    std::wstring file;
    std::wstring parameters;
    int show = 0;
};
std::vector<OpenedCall> g_opened;
// As with ShellExecute, answers above 32 mean success. The tests change this value to play a
// failure.
INT_PTR g_shellAnswer = 42;

INT_PTR RecordShellOpen(LPCWSTR file, LPCWSTR parameters, int show)
{
    // Null parameters are recorded as "<null>", so that a test can tell them from an empty string.
    // A null file is recorded as empty.
    g_opened.push_back({file ? file : L"", parameters ? parameters : L"<null>", show});
    return g_shellAnswer;
}

class ShellOpenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_opened.clear();
        g_shellAnswer = 42;
        SetShellOpenHandler(RecordShellOpen);
    }
    // The handler is global, so it is taken out again; otherwise tests outside this fixture would
    // open into the recorder.
    void TearDown() override { SetShellOpenHandler(nullptr); }
};

TEST_F(ShellOpenTest, LinksGetHttpUnlessTheyHaveAKnownPrefix)
{
    const struct {
        const wchar_t* text;
        const wchar_t* opened;
    } rows[] = {
        {L"www.quorvan.test", L"www.quorvan.test"},
        {L"quorvan.test/help", L"http://quorvan.test/help"},
        {L"mailto:help@quorvan.test", L"mailto:help@quorvan.test"},
        {L"https://quorvan.test", L"https://quorvan.test"},
        {L"file://C:/a.html", L"file://C:/a.html"},
        {L"HTTP://upper.test", L"http://HTTP://upper.test"},
        {L"", L"http://"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(CStringA(row.text).GetString());
        g_opened.clear();
        EXPECT_TRUE(OpenLink(row.text));
        ASSERT_EQ(1u, g_opened.size());
        EXPECT_EQ(row.opened, g_opened[0].file);
        EXPECT_EQ(L"<null>", g_opened[0].parameters);
        EXPECT_EQ(SW_SHOWMAXIMIZED, g_opened[0].show);
    }
    g_shellAnswer = 32;
    EXPECT_FALSE(OpenLink(L"www.quorvan.test")) << "32 is a failure";
}

TEST_F(ShellOpenTest, ProgramsAndLinksAnswerTheirCodes)
{
    // With a program, a failure returns the shell's own answer, here 2. Without one, any failure
    // returns 1, as the answer 31 shows. A null program is treated like an empty one, and a
    // program gets the link as its parameter without an added prefix.
    const struct {
        const char* name;
        const wchar_t* program;
        INT_PTR answer;
        int code;
        const wchar_t* file;
        const wchar_t* parameters;
    } rows[] = {
        {"program opened", L"C:\\Tools\\browser.exe", 33, 0, L"C:\\Tools\\browser.exe", L"www.a.test"},
        {"program failed", L"C:\\Tools\\browser.exe", 2, 2, L"C:\\Tools\\browser.exe", L"www.a.test"},
        {"link opened", L"", 33, 0, L"www.a.test", L"<null>"},
        {"link failed", L"", 31, 1, L"www.a.test", L"<null>"},
        {"null program", nullptr, 42, 0, L"www.a.test", L"<null>"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        g_opened.clear();
        g_shellAnswer = row.answer;
        EXPECT_EQ(row.code, RunProgram(row.program, L"www.a.test"));
        ASSERT_EQ(1u, g_opened.size());
        EXPECT_EQ(row.file, g_opened[0].file);
        EXPECT_EQ(row.parameters, g_opened[0].parameters);
    }
}

// A link's portable part, without a window.
class CTestLink : public CQVHLinkStaticImp {
public:
    // Both overrides are empty because there is no window to detach from or redraw; the link's
    // text and click logic runs without one.
    void Detach() override {}
    void Redraw() override {}
};

TEST_F(ShellOpenTest, ALinksClickOpensItThroughTheApplication)
{
    CTestLink link;
    link.SetText(L"Quorvan", L"quorvan.test");
    link.OnClick(POINT{});
    EXPECT_TRUE(g_opened.empty()) << "without an application nothing opens";

    {
        // Constructing the object is enough to make it the running application, which the same
        // click now finds.
        CFwTestApp app;
        link.OnClick(POINT{});
        ASSERT_EQ(1u, g_opened.size());
        EXPECT_EQ(L"http://quorvan.test", g_opened[0].file);

        app.m_browser = L"C:\\Browser\\browse.exe";
        g_opened.clear();
        // The first record comes from this direct call and the second from the click. Index 1
        // below therefore checks the click's path.
        EXPECT_TRUE(app.OpenUrl(L"quorvan.test"));
        link.OnClick(POINT{});
        ASSERT_EQ(2u, g_opened.size());
        EXPECT_EQ(L"C:\\Browser\\browse.exe", g_opened[1].file);
        EXPECT_EQ(L"quorvan.test", g_opened[1].parameters);

        link.SetText(L"Nothing", L"");
        g_opened.clear();
        link.OnClick(POINT{});
        EXPECT_TRUE(g_opened.empty()) << "an empty target opens nothing";
    }
}

// ---- Accessors and stamps ----

TEST(AppAccessorsTest, TheRunningApplicationItsStampFoldersAndPrinterHandles)
{
    EXPECT_EQ(nullptr, GetQVApplication());
    // The folder used without an application is remembered, to check at the end that the
    // application's destruction brings it back.
    const std::wstring withoutApplication = GetSettingsFolder();
    {
        CFwTestApp app;
        EXPECT_EQ(&app, GetQVApplication());
        // Another running instance has another process id, even when started
        // in the same tick.
        EXPECT_EQ(::GetCurrentProcessId(), app.GetInstanceStamp());

        const CString data = app.GetAppDataFolder();
        // The next line reads the last character, which needs a text that is not empty.
        ASSERT_FALSE(data.IsEmpty());
        EXPECT_EQ(L'\\', data[data.GetLength() - 1]);
        CString folder;
        // TRUE asks for the folder to be created, and the file attributes below confirm that it
        // exists.
        app.GetSettingsFolder(folder, TRUE);
        EXPECT_EQ(data + L"Quorvan Test\\Framework App Test\\", folder);
        EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(folder));
        // The base library's settings folder is the application's.
        EXPECT_EQ(std::wstring(folder.GetString()), GetSettingsFolder());

        // The accessors hand out the addresses of the members themselves, so a caller can replace
        // the handles in place.
        EXPECT_EQ(&app.m_hDevMode, app.GetDevModeHandle());
        EXPECT_EQ(&app.m_hDevNames, app.GetDevNamesHandle());
        // The version is the program's, read once.
        EXPECT_EQ(CString(GetModuleVersionString().c_str()), app.GetVersionString());
        EXPECT_EQ(ParseVersionNumber(app.GetVersionString()), app.GetVersionNumber());
    }
    // Leaving the block destroyed the application, which must withdraw both itself and its
    // settings folder.
    EXPECT_EQ(nullptr, GetQVApplication());
    EXPECT_EQ(withoutApplication, GetSettingsFolder());
}

TEST(AppAccessorsTest, PrinterDefaultsAreTheDefaultPrintersPage)
{
    CFwTestApp app;   // its construction reads the printer
    ASSERT_NE(nullptr, *app.GetDevModeHandle()) << "the test session has a printer";
    ASSERT_NE(nullptr, *app.GetDevNamesHandle());
    CDC printer;
    ASSERT_TRUE(app.CreatePrinterDC(printer));
    const int dpiX = printer.GetDeviceCaps(LOGPIXELSX);
    const int dpiY = printer.GetDeviceCaps(LOGPIXELSY);
    // Both resolutions are divisors below, so zero must be ruled out first.
    ASSERT_GT(dpiX, 0);
    ASSERT_GT(dpiY, 0);
    const PrinterPageMetrics& page = app.GetPageMetrics();
    // There are 254 tenths of a millimetre to an inch, so pixels * 254 / dpi gives tenths of a
    // millimetre. The paper size is cut to a whole number, while the margins keep their fractions.
    EXPECT_EQ(static_cast<int>(printer.GetDeviceCaps(PHYSICALWIDTH) * 254.0 / dpiX), page.paperWidth);
    EXPECT_EQ(static_cast<int>(printer.GetDeviceCaps(PHYSICALHEIGHT) * 254.0 / dpiY), page.paperHeight);
    EXPECT_DOUBLE_EQ(printer.GetDeviceCaps(PHYSICALOFFSETX) * 254.0 / dpiX, page.leftMargin);
    // The width is compared with a tolerance because it comes from subtracting the margins, which
    // can round differently from this direct conversion.
    EXPECT_NEAR(printer.GetDeviceCaps(HORZRES) * 254.0 / dpiX, page.printableWidth, 1e-6);
    const auto* mode = static_cast<const DEVMODEW*>(::GlobalLock(*app.GetDevModeHandle()));
    ASSERT_NE(nullptr, mode);
    EXPECT_EQ(mode->dmScale, app.GetPrinterScale());
    EXPECT_EQ(mode->dmOrientation, app.GetPrinterOrientation());
    ::GlobalUnlock(*app.GetDevModeHandle());

    // A reset reads the system's default again into new handles.
    app.InitPrinterDefaults(TRUE);
    EXPECT_NE(nullptr, *app.GetDevModeHandle());
    EXPECT_EQ(page.paperWidth, app.GetPageMetrics().paperWidth);
}

TEST(AppAccessorsTest, PrinterMetricsFromTheDevicesUnits)
{
    PrinterDeviceUnits units;
    // The two resolutions differ, so a calculation that used one axis's value for the other would
    // show.
    units.dpiX = 600;
    units.dpiY = 300;
    units.offset = POINT{60, 30};
    units.pageSize = POINT{5100, 3300};
    units.horzRes = 4920;
    units.vertRes = 3210;
    const PrinterPageMetrics m = ComputePrinterPageMetrics(units);
    // 60 pixels at 600 dpi and 30 at 300 dpi are both a tenth of an inch, that is 25.4 tenths of a
    // millimetre.
    EXPECT_DOUBLE_EQ(25.4, m.leftMargin);
    EXPECT_DOUBLE_EQ(25.4, m.topMargin);
    // The right margin is what is left of the page: 5100 - 60 - 4920 = 120 pixels, or 50.8. At the
    // bottom, 3300 - 30 - 3210 = 60 pixels at half the resolution also give 50.8.
    EXPECT_DOUBLE_EQ(120 * 254.0 / 600, m.rightMargin);
    EXPECT_DOUBLE_EQ(60 * 254.0 / 300, m.bottomMargin);
    // The page without its left margin is 5100 - 60 = 5040 pixels. Taking off the right margin
    // leaves the 4920 printable ones.
    EXPECT_DOUBLE_EQ(5040 * 254.0 / 600 - m.rightMargin, m.printableWidth);
    EXPECT_DOUBLE_EQ(3270 * 254.0 / 300 - m.bottomMargin, m.printableHeight);
    EXPECT_EQ(2159, m.paperWidth);
    EXPECT_EQ(2794, m.paperHeight);
    // The largest margin is 50.8, cut to a whole number and not rounded up to 51.
    EXPECT_EQ(50, m.largestMargin);

    // A printer without a resolution is no printer.
    units.dpiX = 0;
    const PrinterPageMetrics none = ComputePrinterPageMetrics(units);
    EXPECT_EQ(0, none.paperWidth);
    EXPECT_EQ(0.0, none.leftMargin);
    // The horizontal resolution is made valid again, so that only the negative vertical one can
    // cause the zero result.
    units.dpiX = 600;
    units.dpiY = -1;
    EXPECT_EQ(0, ComputePrinterPageMetrics(units).largestMargin);
}

} // namespace
