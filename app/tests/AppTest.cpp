// The application under Xvfb: its registrations before start-up, the main
// window with menus, toolbars and status panes, the start-up actions and the
// command line, the stored image-cache size, the Format Text toolbar's font
// controls on either side, the wheel over a panel, the editing keys, and
// what closing and exit store.

#include "AppTestSupport.h"

#include "resources/QuilletResource.h"

#include "framework/SettingsScript.h"
#include "framework/StatusBar.h"
#include "framework/controls/Panel.h"
#include "framework/textpanel/TextPanel.h"
#include "base/textlayout/TextObject.h"

#include "base/win/PayloadFormats.h"

#include "toolkit/appbuttons/QVComboBoxButtons.h"
#include "toolkit/appbuttons/QVColorMenuButton.h"
#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/docking/ZYSPDockingControlBar.h"
#include "toolkit/commandbars/ZYSPVisualManagerXP.h"
#include "toolkit/frames/ZYSPFrameImpl.h"
#include "toolkit/controls/ZYSPFontMenuButtons.h"
#include "toolkit/customize/ZYSPToolbarCustomize.h"
#include "toolkit/customize/ZYSPToolbarsPage.h"
#include "toolkit/res/ZYSPCustomizeResource.h"
#include "toolkit/frames/ZYSPMenuBar.h"

#include "framework/dialogs/tests/DialogDriver.h"
#include "base/images/ImageManager.h"

#include "classlib/AfxRes.h"
#include "classlib/CommandLineInfo.h"
#include "classlib/tests/AppTestSupport.h"
#include "classlib/tests/ForegroundTestSupport.h"
#include "classlib/tests/SentMessageCounter.h"
#include "toolkit/tests/BarTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Reads by position, so items without a command id, such as popups, are found too. An item without
// text gives an empty string, and text beyond 127 characters is cut.
std::wstring MenuText(HMENU menu, int index)
{
    wchar_t text[128] = L"";
    ::GetMenuStringW(menu, static_cast<UINT>(index), text, 128, MF_BYPOSITION);
    return text;
}

// The texts keep their "&" marks. An invalid menu counts as -1 items, so the loop doesn't run and
// the list is empty.
std::vector<std::wstring> TopLevelItems(HMENU menu)
{
    std::vector<std::wstring> items;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i)
        items.push_back(MenuText(menu, i));
    return items;
}

// The commands of a RT_TOOLBAR block of this program, separators as 0.
std::vector<UINT> ToolbarResourceCommands(UINT resourceId)
{
    std::vector<UINT> commands;
    // 241 is RT_TOOLBAR, and the null module means the running program.
    HRSRC found = ::FindResourceW(nullptr, MAKEINTRESOURCEW(resourceId), MAKEINTRESOURCEW(241));
    if (!found)
        return commands;
    const auto* words = static_cast<const WORD*>(::LockResource(::LoadResource(nullptr, found)));
    const DWORD size = ::SizeofResource(nullptr, found);
    // The block starts with four WORDs: version, button width, button height and item count, with
    // the commands after them. Three items need 8 + 2 * 3 = 14 bytes. The size is tested before
    // any word is read, and a block that doesn't fit gives an empty list, which the caller asserts
    // against.
    if (!words || size < 8 || words[0] != 1 || words[1] != 16 || words[2] != 16 || size < 8u + 2u * words[3])
        return commands;
    for (WORD i = 0; i < words[3]; ++i)
        commands.push_back(words[4 + i]);
    return commands;
}

// Gives the ids in bar order in the same form as ToolbarResourceCommands, so the two lists can be
// compared whole, separators included.
std::vector<UINT> BarCommands(CZYSPToolBar* bar)
{
    std::vector<UINT> commands;
    for (int i = 0; i < bar->GetCount(); ++i)
        commands.push_back(bar->GetButton(i)->m_nID);
    return commands;
}

// 0xDEADBEEF stands for a value that is missing or not a DWORD. A test can then expect absence
// with a plain comparison, as long as it doesn't store that number itself.
DWORD ReadDword(const std::wstring& key, LPCWSTR name)
{
    DWORD value = 0;
    DWORD size = sizeof(value);
    if (::RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_REG_DWORD, nullptr, &value, &size) != ERROR_SUCCESS)
        return 0xDEADBEEF;
    return value;
}

// Opens the key without creating it, so asking doesn't change the answer. Any failure to open
// counts as absent.
bool KeyExists(const std::wstring& key)
{
    HKEY handle = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return false;
    ::RegCloseKey(handle);
    return true;
}

} // namespace

// ---- Before start-up ----

TEST(AppRegistrationsTest, FormatsAndMessagesAreRegisteredBeforeStartUp)
{
    // No application object exists yet: the program's initialisers made them.
    const KavRegisteredIds& ids = GetKavRegisteredIds();
    const std::pair<UINT, const wchar_t*> formats[] = {
        {GetSectionsClipboardFormat(), L"Quillet Objects"},
        {GetPicturesClipboardFormat(), L"Quillet Pictures"},
        {GetPictureFilesClipboardFormat(), L"Quillet Picture Files"},
        {GetDragObjectClipboardFormat(), L"QVQuillet Application Object"},
    };
    for (const auto& [format, name] : formats) {
        wchar_t text[64] = L"";
        // Registering a format gives 0 on failure, and there would be no name to read for it.
        ASSERT_NE(0u, format) << name;
        ::GetClipboardFormatNameW(format, text, 64);
        EXPECT_STREQ(name, text);
    }
    // Registering the same text again returns the id it already has, so equal ids show that the
    // program registered exactly this name.
    EXPECT_EQ(::RegisterWindowMessageW(L"IMAGE_ITEM_LOADED__REPL_IMG"), ids.imageLoaded);
    EXPECT_EQ(::RegisterWindowMessageW(L"show_ContextHelp"), ids.contextHelp);
    // Registered messages lie from 0xC000 to 0xFFFF; a lower id could clash with a window's
    // private messages.
    EXPECT_GE(ids.imageLoaded, 0xC000u) << "a registered message";
}

// ---- The main window ----

TEST_F(KavAppTest, MainWindowHasItsMenusToolbarsAndStatusPanes)
{
    ASSERT_TRUE(Start());
    CKavMainFrame* frame = Frame();
    ASSERT_NE(nullptr, frame);
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_TRUE(CZYSPVisualManager::GetInstance()->IsKindOf(RUNTIME_CLASS(CZYSPVisualManagerXP))) << "the XP look";
    EXPECT_EQ(UINT(IDR_TOOLBAR_MENU), frame->GetToolbarContextMenuId());
    EXPECT_TRUE(CZYSPToolBar::IsAltCustomizationAllowed()) << "buttons move by Alt-drag";
    EXPECT_TRUE(CZYSPDockingControlBar::m_bHideInAutoHideMode);
    EXPECT_FALSE(CZYSPFrameImpl::PopupBarTakesFocus()) << "an opened menu leaves the focus where it was";

    CZYSPMenuBar* menuBar = frame->GetMenuBar();
    ASSERT_NE(nullptr, menuBar);
    const std::vector<std::wstring> noDocument = {L"&File", L"&View", L"&Tools", L"&Help"};
    EXPECT_EQ(noDocument, TopLevelItems(menuBar->GetDefaultMenu()));
    EXPECT_LT(0, menuBar->GetCount()) << "the bar shows the menu's items";

    // Each toolbar carries its resource's commands; the Format Text bar's
    // font controls are combo boxes while it is docked at the top.
    const std::pair<UINT, UINT> bars[] = {{IDW_MAIN_TOOLBAR, IDR_MAIN_TOOLBAR},
                                          {IDW_EDIT_TREE_TOOLBAR, IDR_EDIT_TREE_TOOLBAR},
                                          {IDW_FORMAT_TEXT_TOOLBAR, IDR_FORMAT_TEXT_TOOLBAR}};
    for (const auto& [controlId, resourceId] : bars) {
        CZYSPToolBar* bar = m_app->GetToolBarManager()->FindBar(controlId);
        ASSERT_NE(nullptr, bar) << controlId;
        EXPECT_TRUE(bar->IsWindowVisible()) << controlId;
        // The expected list comes from the program's own resource, so a button added there needs
        // no change here. An empty list means the resource was not read, and stops the test before
        // two empty lists could compare equal.
        const std::vector<UINT> expected = ToolbarResourceCommands(resourceId);
        ASSERT_FALSE(expected.empty()) << resourceId;
        EXPECT_EQ(expected, BarCommands(bar)) << controlId;
    }
    CZYSPToolBar* format = m_app->GetToolBarManager()->FindBar(IDW_FORMAT_TEXT_TOOLBAR);
    EXPECT_NE(nullptr, dynamic_cast<CQVFontNameComboBoxButton*>(m_app->FindToolbarButton(ID_FONT_NAME)));
    EXPECT_NE(nullptr, dynamic_cast<CQVFontSizeComboBoxButton*>(m_app->FindToolbarButton(ID_FONT_SIZE)));
    auto* color = dynamic_cast<CColorMenuButton*>(m_app->FindToolbarButton(ID_TEXT_COLOR));
    ASSERT_NE(nullptr, color);
    EXPECT_TRUE(color->IsMenuOnly());
    // The font name is the first button of the Format Text bar, which also shows that
    // FindToolbarButton returns the bar's own button and not a copy.
    EXPECT_EQ(format->GetButton(0), m_app->FindToolbarButton(ID_FONT_NAME));

    CQVStatusBar* status = m_app->GetStatusBar();
    ASSERT_NE(nullptr, status);
    ASSERT_EQ(2, status->GetCount());
    // Starts at 1, so the 0 expected below must have been written by GetPaneInfo.
    UINT id = 1;
    UINT style = 0;
    int width = 0;
    status->GetPaneInfo(0, id, style, width);
    EXPECT_EQ(0u, id);
    EXPECT_EQ(220, width);
    status->GetPaneInfo(1, id, style, width);
    EXPECT_TRUE(style & SBPS_STRETCH);
    // The View menu's item (0xE801) and the application's command (32791)
    // both toggle it.
    frame->SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR);
    EXPECT_FALSE(m_app->IsStatusBarVisible());
    // Sent through the other id on purpose: it brings back what the first one hid, so both act on
    // the same state.
    frame->SendMessage(WM_COMMAND, ID_TOGGLE_STATUS_BAR);
    EXPECT_TRUE(m_app->IsStatusBarVisible());

    // The View menu's toolbar items hide and show their bars.
    frame->SendMessage(WM_COMMAND, ID_VIEW_EDIT_TREE);
    EXPECT_FALSE(m_app->GetToolBarManager()->FindBar(IDW_EDIT_TREE_TOOLBAR)->IsWindowVisible());
    frame->SendMessage(WM_COMMAND, ID_VIEW_EDIT_TREE);
    EXPECT_TRUE(m_app->GetToolBarManager()->FindBar(IDW_EDIT_TREE_TOOLBAR)->IsWindowVisible());
}

TEST_F(KavAppTest, FormatTextToolbarHasMenuButtonsDockedLeftAndCombosDockedTop)
{
    ASSERT_TRUE(Start());
    CKavMainFrame* frame = Frame();
    CZYSPToolBar* bar = m_app->GetToolBarManager()->FindBar(IDW_FORMAT_TEXT_TOOLBAR);
    ASSERT_NE(nullptr, bar);
    // The places are looked up while the combo boxes are still there. Docked at the side, the
    // buttons carry ID_FONT_NAME_MENU and ID_FONT_SIZE_MENU, and a search for the old commands
    // would no longer find them.
    const int nameIndex = bar->CommandToIndex(ID_FONT_NAME);
    const int sizeIndex = bar->CommandToIndex(ID_FONT_SIZE);
    ASSERT_GE(nameIndex, 0);
    ASSERT_GE(sizeIndex, 0);
    const int count = bar->GetCount();

    frame->DockControlBar(bar, AFX_IDW_DOCKBAR_LEFT);
    PumpPending();
    EXPECT_EQ(DWORD(CBRS_ALIGN_LEFT), bar->GetCurrentAlignment());
    EXPECT_NE(nullptr, dynamic_cast<CZYSPToolbarFontNameMenuButton*>(bar->GetButton(nameIndex)));
    EXPECT_EQ(UINT(ID_FONT_NAME_MENU), bar->GetButton(nameIndex)->m_nID);
    auto* sizeMenu = dynamic_cast<CZYSPToolbarFontSizeMenuButton*>(bar->GetButton(sizeIndex));
    ASSERT_NE(nullptr, sizeMenu);
    EXPECT_EQ(UINT(ID_FONT_SIZE_MENU), sizeMenu->m_nID);
    // Each button is replaced in its place, neither added nor removed, so the indexes above stay
    // good for the way back.
    EXPECT_EQ(count, bar->GetCount()) << "the same places";

    frame->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
    PumpPending();
    EXPECT_EQ(DWORD(CBRS_ALIGN_TOP), bar->GetCurrentAlignment());
    EXPECT_NE(nullptr, dynamic_cast<CQVFontNameComboBoxButton*>(bar->GetButton(nameIndex)));
    EXPECT_NE(nullptr, dynamic_cast<CQVFontSizeComboBoxButton*>(bar->GetButton(sizeIndex)));
    EXPECT_EQ(count, bar->GetCount());

    // A side change of a bar the application does not know changes nothing.
    m_app->SwapFontControls(12345, CBRS_ALIGN_LEFT);
    EXPECT_NE(nullptr, dynamic_cast<CQVFontNameComboBoxButton*>(bar->GetButton(nameIndex)));
}

TEST_F(KavAppTest, StoredImageCacheAppliesAtStartUp)
{
    HKEY key = nullptr;
    // Written before Start, because the preferences are read at start-up; later the value would
    // have no effect on this run.
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(HKEY_CURRENT_USER, kPrefsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                                              &key, nullptr));
    const DWORD kilobytes = 4096;
    ::RegSetValueExW(key, L"ImageCache", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&kilobytes), sizeof(kilobytes));
    ::RegCloseKey(key);

    ASSERT_TRUE(Start());
    EXPECT_EQ(4096, m_app->GetPrefs().imageCacheKb);
    // The capacity follows from the size in kilobytes: 4096 * 819 = 3354624, shifted right by 16
    // gives 51, plus one is 52 thumbnails.
    EXPECT_EQ((4096u * 819u >> 16) + 1, GetImageManager().GetThumbnailCapacity());
    // 4096 * 205 = 839680 is less than 2 to the power of 22, so the shift gives 0 and the added
    // one keeps room for a single preview.
    EXPECT_EQ((4096u * 205u >> 22) + 1, GetImageManager().GetPreviewCapacity());
}

TEST_F(KavAppTest, CloseStoresTheToolkitStateAndExitThePreferences)
{
    ASSERT_TRUE(Start());
    // Start-up may have written here already. With the key removed, finding it again after the
    // close shows that the close stored it.
    const std::wstring workspace = m_app->GetRegSectionPath().GetString();
    ::RegDeleteTreeW(HKEY_CURRENT_USER, workspace.c_str());
    ASSERT_FALSE(KeyExists(workspace));
    // Changed in memory only. The registry must not show it until ExitInstance, which the two
    // reads of StartUpMode below tell apart.
    m_app->GetPrefs().startUpMode = CKavPrefs::kStartLastDocument;

    Frame()->SendMessage(WM_CLOSE);
    PumpPending();
    // Either a null main window or a window object that has lost its handle counts as gone.
    EXPECT_EQ(nullptr, m_app->m_pMainWnd ? m_app->m_pMainWnd->GetSafeHwnd() : nullptr) << "the window went";
    EXPECT_TRUE(KeyExists(workspace)) << "the toolkit stored its state";
    EXPECT_EQ(0xDEADBEEF, ReadDword(kPrefsKey, L"StartUpMode")) << "not before exit";

    m_app->ExitInstance();
    EXPECT_EQ(DWORD(CKavPrefs::kStartLastDocument), ReadDword(kPrefsKey, L"StartUpMode"));
}

// Other test programs keep their settings under the company's key while the
// application's cases run: cleaning up takes the application's keys only.
TEST_F(KavAppTest, CleaningUpLeavesOtherKeysOfTheCompany)
{
    // The process id keeps two test runs at the same time from sharing this key. It lies under the
    // company's key, so deleting too far up would take it along.
    const std::wstring neighbour =
        std::wstring(kCompanyKey) + L"\\QuilletTests\\AppNeighbour-" + std::to_wstring(::GetCurrentProcessId());
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(HKEY_CURRENT_USER, neighbour.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                                               nullptr, &key, nullptr));
    const DWORD stored = 7;
    ::RegSetValueExW(key, L"Layout", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&stored), sizeof(stored));
    ::RegCloseKey(key);

    ASSERT_TRUE(Start());
    const std::wstring workspace = m_app->GetRegSectionPath().GetString();
    Frame()->SendMessage(WM_CLOSE);
    PumpPending();
    // Both stores are needed: the close writes the toolkit's state and the exit writes the
    // preferences. The assertions below make sure there are keys to delete, or the checks after
    // DeleteAppKeys would hold with nothing done.
    m_app->ExitInstance();
    ASSERT_TRUE(KeyExists(workspace));
    ASSERT_TRUE(KeyExists(kPrefsKey));

    DeleteAppKeys();
    EXPECT_FALSE(KeyExists(workspace));
    EXPECT_FALSE(KeyExists(kPrefsKey));
    // The value is read, not just the key looked for, so a key deleted and made again empty would
    // be noticed.
    EXPECT_EQ(stored, ReadDword(neighbour, L"Layout"));

    ::RegDeleteTreeW(HKEY_CURRENT_USER, neighbour.c_str());
}

TEST_F(KavAppTest, DefaultLayoutScriptFollowsTheScreenWidth)
{
    // The rows stand on both sides of the limit: 800 still takes 1001 and 801 takes 1002. A width
    // of 0 falls to the smaller layout.
    const struct {
        DWORD width;
        WORD resource;
    } rows[] = {{640, 1001}, {800, 1001}, {801, 1002}, {1024, 1002}, {0, 1001}};
    for (const auto& row : rows)
        EXPECT_EQ(row.resource, CKavApplication::DefaultSettingsForWidth(row.width)) << row.width;
    EXPECT_EQ(::GetSystemMetrics(SM_CXSCREEN) > 800 ? 1002 : 1001, m_app->GetDefaultSettingsResource());
}

// A first start shows the main window maximised, as the imported default
// settings store it, and the screen shows all of it: a marker in the far
// corner of its client area is on the screen's pixels, also on a display
// whose missing window manager never resizes a maximised window.
TEST_F(KavAppTest, AFirstStartShowsTheMainWindowMaximisedOverTheWholeScreen)
{
    // Asks for an ordinary window, so if the frame comes up maximised, that is the stored
    // placement's doing and not the caller's.
    m_app->m_nCmdShow = SW_SHOWNORMAL;
    // Set by hand because this test calls InitInstance directly.
    m_started = true;
    // Made maximised, the frame is laid out at no other size on its way to
    // the screen (each size lays out every bar and window in it).
    std::vector<CSize> sizes;
    // Watches from before the window exists. Only sizes of the main frame are kept; a handle that
    // has no permanent window object yet gives null and is passed over.
    SentMessageCounter sized([&](const CWPSTRUCT& sent) {
        if (sent.message == WM_SIZE && DYNAMIC_DOWNCAST(CKavMainFrame, CWnd::FromHandlePermanent(sent.hwnd)))
            sizes.emplace_back(LOWORD(sent.lParam), HIWORD(sent.lParam));
        return false;
    });
    ASSERT_TRUE(m_app->InitInstance());
    sized.Stop();
    CKavMainFrame* main = Frame();
    ASSERT_TRUE(main);
    PumpPending();
    EXPECT_TRUE(main->IsZoomed());
    CRect finalClient;
    main->GetClientRect(&finalClient);
    // Sizes before the final one are accepted, but from its first appearance on nothing else may
    // follow. With F as the final size, the sequence A, F, F passes and F, A, F fails, as the
    // second lays everything out once more.
    const auto reached = std::find(sizes.begin(), sizes.end(), finalClient.Size());
    ASSERT_NE(sizes.end(), reached);
    EXPECT_TRUE(std::all_of(reached, sizes.end(), [&](CSize s) { return s == finalClient.Size(); }))
        << "laid out at another size after its maximised one";
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    ASSERT_TRUE(::GetMonitorInfoW(::MonitorFromWindow(main->m_hWnd, MONITOR_DEFAULTTOPRIMARY), &monitor));
    // Its normal place stays one of its own, for the restore button, not
    // the whole screen it was shown over.
    WINDOWPLACEMENT placement{};
    // GetWindowPlacement needs the length filled in before the call.
    placement.length = sizeof(placement);
    ASSERT_TRUE(main->GetWindowPlacement(&placement));
    const CRect normal(placement.rcNormalPosition);
    EXPECT_LT(normal.Width(), CRect(monitor.rcWork).Width());
    EXPECT_LT(normal.Height(), CRect(monitor.rcWork).Height());
    CRect client;
    main->GetClientRect(&client);
    main->ClientToScreen(&client);
    CRect visible;
    // Compared with the work area after clipping, so a window that hangs over the edge is not
    // counted larger than what can be seen. The margins allow for frame borders: on a work area
    // 1280 wide, the visible part must reach at least 1272.
    ASSERT_TRUE(visible.IntersectRect(&client, &monitor.rcWork));
    EXPECT_GE(visible.right, monitor.rcWork.right - 8);
    EXPECT_GE(visible.bottom, monitor.rcWork.bottom - 40);

    const COLORREF magenta = RGB(255, 0, 255);
    // Becomes the background of the marker's window class, so the marker paints itself in one
    // colour without a paint handler.
    HBRUSH brush = ::CreateSolidBrush(magenta);
    CWnd marker;
    CRect inside;
    main->GetClientRect(&inside);
    // A square of 20 by 20 pixels, set 10 pixels in from the lower right corner of the client
    // area.
    inside = CRect(inside.right - 30, inside.bottom - 30, inside.right - 10, inside.bottom - 10);
    ASSERT_TRUE(marker.CreateEx(0, AfxRegisterWndClass(0, nullptr, brush), L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                                inside, main, 0x7F00));
    // The status bar and other children can cover this corner; on top of them, the marker must
    // show if the corner does.
    marker.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    marker.UpdateWindow();
    // A small patch in the middle of the marker, clear of its edges, turned into screen
    // coordinates for ScreenPixels.
    CRect spot(inside.CenterPoint(), CSize(4, 4));
    main->ClientToScreen(&spot);
    // Drawing can reach the screen a little after UpdateWindow returns, so the pixels are read
    // repeatedly while messages are pumped. The result is kept and checked after the marker is
    // gone.
    const bool shown = PumpUntil([&] {
        const std::vector<COLORREF> pixels = ScreenPixels(spot);
        return std::all_of(pixels.begin(), pixels.end(), [&](COLORREF c) { return c == magenta; });
    });
    marker.DestroyWindow();
    ::DeleteObject(brush);
    EXPECT_TRUE(shown) << "the far corner of the maximised window is not on the screen";
}

// Each script, imported at a first start, gives the bars it records: closed
// again at once, the program stores them just as the script had them.
TEST_F(KavAppTest, EachDefaultLayoutScriptImportsIntoAnEmptyRegistryAndRestoresItsBars)
{
    for (const WORD resource : {WORD(IDR_DEFAULT_SETTINGS_800), WORD(IDR_DEFAULT_SETTINGS_1024)}) {
        SCOPED_TRACE(resource);
        // The fixture's application, or the one from the round before, must be closed and
        // destroyed before its keys are deleted. Otherwise its closing would store the old bars
        // again and the next start would not find an empty registry.
        if (m_app) {
            CloseTestApplication(*m_app);
            m_app.reset();
            AfxOleTerm();
        }
        DeleteAppKeys();
        m_app = std::make_unique<CTestKavApp>();
        // Names the script directly, so both are tried whatever the width of the screen.
        m_app->settingsResource = resource;

        HRSRC found = ::FindResourceW(nullptr, MAKEINTRESOURCEW(resource), L"FLDT");
        ASSERT_NE(nullptr, found);
        const char* bytes = static_cast<const char*>(::LockResource(::LoadResource(nullptr, found)));
        SettingsScript script;
        SettingsScriptError error;
        // The script is parsed here a second time, apart from the program's import, to give the
        // keys and values the registry is compared with.
        const std::wstring section = L"Software\\Quorvan\\Tessaform Quillet";
        ASSERT_TRUE(ParseSettingsScript(bytes, ::SizeofResource(nullptr, found), section, script, &error))
            << "line " << error.line << ": " << std::string(error.message.begin(), error.message.end());

        ASSERT_TRUE(Start());
        for (UINT id : {UINT(IDW_MAIN_TOOLBAR), UINT(IDW_EDIT_TREE_TOOLBAR), UINT(IDW_FORMAT_TEXT_TOOLBAR)}) {
            auto* bar = Frame()->GetControlBar(id);
            ASSERT_NE(nullptr, bar) << id;
            EXPECT_TRUE(bar->IsVisible()) << id;
            EXPECT_FALSE(bar->IsFloating()) << id;
        }
        Frame()->SendMessage(WM_CLOSE);
        PumpPending();

        // The registry is read back into the same structure as the parsed script, so paths, types
        // and data can be compared directly.
        SettingsScript stored;
        ASSERT_TRUE(ReadSettingsScript(HKEY_CURRENT_USER, m_app->GetRegSectionPath(L"").GetString(), stored));
        // Counts the values really compared. Without the check at the end, a script that parsed to
        // nothing, or one whose keys were all left out, would pass.
        size_t compared = 0;
        // Goes from the script to the registry only: whatever the program stores beyond the script
        // is not looked at.
        for (const SettingsScriptKey& key : script.keys) {
            // Registry key names ignore case, so the paths are compared that way; value names must
            // match exactly.
            const auto storedKey = std::find_if(stored.keys.begin(), stored.keys.end(), [&](const SettingsScriptKey& k) {
                return _wcsicmp(k.path.c_str(), key.path.c_str()) == 0;
            });
            ASSERT_NE(storedKey, stored.keys.end()) << std::string(key.path.begin(), key.path.end());
            for (const SettingsScriptValue& value : key.values) {
                // The window's size here is the test's, not the script's screen: the
                // placement and the screen size are left out, and so are the
                // docked places of the status bar and of the menu bar, which
                // span the window's width. The toolbars' docked places lie in
                // their rows and come back as they were.
                const bool windowWide = key.path.find(L"ControlBar-59393") != std::wstring::npos ||
                                        key.path.find(L"ControlBar-593980") != std::wstring::npos;
                // The placement and the summary are left out with all their values. For the two
                // window-wide bars only RectRecentDocked is dropped, and their other values are
                // still compared.
                if (key.path.find(L"\\WindowPlacement") != std::wstring::npos ||
                    key.path.find(L"\\ControlBars-Summary") != std::wstring::npos ||
                    (value.name == L"RectRecentDocked" && windowWide))
                    continue;
                const auto storedValue = std::find_if(storedKey->values.begin(), storedKey->values.end(),
                                                      [&](const SettingsScriptValue& v) { return v.name == value.name; });
                ASSERT_NE(storedValue, storedKey->values.end()) << std::string(value.name.begin(), value.name.end());
                EXPECT_EQ(value.type, storedValue->type);
                EXPECT_EQ(value.data, storedValue->data)
                    << std::string(key.path.begin(), key.path.end()) << " " << std::string(value.name.begin(), value.name.end());
                ++compared;
            }
        }
        EXPECT_GT(compared, 10u) << "the script holds the bars' state";
    }
}

// A Windows user finds the menu bar on the top row, above every toolbar: at a
// first start from either default layout (the frame docks it after the
// toolbars; the stored rows put it first), and again after the program
// stored its bars and started anew.
TEST_F(KavAppTest, TheMenuBarIsTheTopRowAtAFirstStartAndAfterARestart)
{
    // Returns an AssertionResult so that a failure tells which bar was out of place and where. All
    // positions are in screen coordinates, hence the client rectangle is converted before its top
    // is compared.
    const auto menuBarOnTop = [this]() -> testing::AssertionResult {
        CZYSPMenuBar* menu = Frame()->GetMenuBar();
        if (!menu || !menu->IsVisible() || menu->IsFloating())
            return testing::AssertionFailure() << "no docked menu bar";
        CRect menuRect;
        menu->GetWindowRect(&menuRect);
        CRect client;
        Frame()->GetClientRect(&client);
        Frame()->ClientToScreen(&client);
        if (menuRect.top != client.top)
            return testing::AssertionFailure() << "the menu bar's top " << menuRect.top << ", the client's " << client.top;
        for (UINT id : {UINT(IDW_MAIN_TOOLBAR), UINT(IDW_EDIT_TREE_TOOLBAR), UINT(IDW_FORMAT_TEXT_TOOLBAR)}) {
            CZYSPBaseControlBar* bar = Frame()->GetControlBar(id);
            if (!bar || !bar->IsVisible())
                return testing::AssertionFailure() << "toolbar " << id << " is not shown";
            CRect rect;
            bar->GetWindowRect(&rect);
            // Touching is allowed: with the menu bar's bottom at 60, a toolbar whose top is 60
            // passes and one at 59 fails.
            if (rect.top < menuRect.bottom)
                return testing::AssertionFailure() << "toolbar " << id << " at " << rect.top << " above the menu bar's bottom "
                                                   << menuRect.bottom;
        }
        return testing::AssertionSuccess();
    };
    // Leaves the registry alone. The caller decides whether this is a first start, by deleting the
    // keys before, or a restart that finds the stored bars.
    const auto startAnew = [this](WORD resource) {
        m_app = std::make_unique<CTestKavApp>();
        m_app->settingsResource = resource;
        return Start();
    };
    for (const WORD resource : {WORD(IDR_DEFAULT_SETTINGS_800), WORD(IDR_DEFAULT_SETTINGS_1024)}) {
        SCOPED_TRACE(resource);
        if (m_app) {
            CloseTestApplication(*m_app);
            m_app.reset();
            AfxOleTerm();
        }
        DeleteAppKeys();
        ASSERT_TRUE(startAnew(resource));
        EXPECT_TRUE(menuBarOnTop()) << "first start";
        // Closed as a user closes it: the bars are stored.
        Frame()->SendMessage(WM_CLOSE);
        PumpPending();
        m_app->ExitInstance();
        // Destroyed here because startAnew would otherwise construct the next application before
        // the assignment released this one.
        m_app.reset();
        ASSERT_TRUE(startAnew(resource));
        EXPECT_TRUE(menuBarOnTop()) << "after a restart";
    }
}

// The user hides and shows each of the program's toolbars with its check box
// on the customise sheet's Toolbars page; the menu bar stays.
TEST_F(KavAppTest, TheToolbarsPageShowsAndHidesEachToolbar)
{
    ASSERT_TRUE(Start());
    Frame()->SendMessage(WM_COMMAND, ID_CUSTOMIZE_TOOLBARS);
    PumpPending();
    // The sheet is not modal: the command has returned and the sheet is still open, so it is
    // looked up and then driven from the test itself.
    CZYSPToolbarCustomize* sheet = CZYSPToolbarCustomize::GetOpenSheet();
    ASSERT_NE(nullptr, sheet);
    CZYSPToolbarsPage* page = sheet->GetToolbarsPage();
    // A property page gets its window when it is first shown, so the list can't be used before the
    // page is made active.
    sheet->SetActivePage(page);
    PumpPending();
    ASSERT_TRUE(page->GetSafeHwnd());
    CZYSPExCheckList& list = page->GetToolbarList();
    for (UINT id : {UINT(IDW_MAIN_TOOLBAR), UINT(IDW_EDIT_TREE_TOOLBAR), UINT(IDW_FORMAT_TEXT_TOOLBAR)}) {
        CZYSPBaseControlBar* bar = Frame()->GetControlBar(id);
        ASSERT_NE(nullptr, bar) << id;
        CString name;
        bar->GetWindowText(name);
        // The list is searched by the bar's caption, so the caption and the listed name must agree
        // exactly; a name not found gives -1.
        const int index = list.FindStringExact(-1, name);
        ASSERT_GE(index, 0) << id;
        EXPECT_TRUE(list.IsCheckEnabled(index)) << id;
        // Hidden first and then shown, so each toolbar is visible again when the next one's turn
        // comes.
        for (const int state : {0, 1}) {
            list.SetCurSel(index);
            list.SetCheck(index, state);
            // Setting the check from code sends the page no notification as a click does, so it is
            // sent by hand; without it the bar would not change.
            page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ZYSP_TOOLBAR_LIST, CLBN_CHKCHANGE),
                              reinterpret_cast<LPARAM>(list.m_hWnd));
            PumpPending();
            EXPECT_EQ(state != 0, bar->IsWindowVisible() != FALSE) << id << " " << state;
        }
    }
    CString menuName;
    Frame()->GetMenuBar()->GetWindowText(menuName);
    const int menu = list.FindStringExact(-1, menuName);
    ASSERT_GE(menu, 0);
    // The box of the menu bar is disabled, so the user can't hide the menus with it.
    EXPECT_FALSE(list.IsCheckEnabled(menu));
    sheet->SendMessage(WM_COMMAND, IDCANCEL);
    PumpPending();
}

TEST_F(KavAppTest, CustomizeToolbarsOpensTheCustomiseSheetOverTheMainFrame)
{
    ASSERT_TRUE(Start());
    Frame()->SendMessage(WM_COMMAND, ID_CUSTOMIZE_TOOLBARS);
    PumpPending();
    CZYSPToolbarCustomize* sheet = CZYSPToolbarCustomize::GetOpenSheet();
    ASSERT_NE(nullptr, sheet);
    EXPECT_EQ(Frame(), sheet->GetTargetFrame());
    EXPECT_EQ(4, sheet->GetPageCount()) << "Commands, Toolbars, Menu and Options";
    // 31 is 0x1F; without the bit 0x04 that leaves 0x1B, or 27.
    EXPECT_EQ(0x1Bu, sheet->GetFlags()) << "31 without Look 2000, which the XP look does not offer";
    EXPECT_FALSE(sheet->IsUserDefinedToolbarsEnabled());
    EXPECT_TRUE(CZYSPToolBar::IsCustomizeMode());
    sheet->SendMessage(WM_COMMAND, IDCANCEL);
    PumpPending();
    EXPECT_EQ(nullptr, CZYSPToolbarCustomize::GetOpenSheet());
    // Customise mode belongs to the toolbar class, not to one bar. Left on after the sheet closed,
    // it would hold for every toolbar in the program.
    EXPECT_FALSE(CZYSPToolBar::IsCustomizeMode());
}

// ---- Start-up actions and the command line ----

TEST_F(KavAppTest, StartUpActionsByMode)
{
    struct Case {
        const char* name;
        int mode;
        int choice;
        bool dontShowAgain;
        int wizardSetsMode;
        std::vector<UINT> commands;
        int modeAfter;
        bool openLast;
    };
    // The mode is looked at again after the wizard: cancelled with mode 0 kept, it starts nothing,
    // but switched to 3 meanwhile it goes on with a new report. "Not again" in the dialog still
    // carries out the choice, here 4 for open, and stores mode 3 for the next start. An unknown
    // mode such as 9 acts like a new report and is not corrected.
    const Case cases[] = {
        {"wizard cancelled", 0, 0, false, -1, {}, 0, false},
        {"wizard cancelled after switching itself off", 0, 0, false, 3, {ID_FILE_NEW}, 3, false},
        {"browse a template", 1, 0, false, -1, {ID_NEW_FROM_TEMPLATE}, 1, false},
        {"last document", 2, 0, false, -1, {ID_FILE_OPEN}, 2, true},
        {"default template", 3, 0, false, -1, {ID_FILE_NEW}, 3, false},
        {"dialog: new", 4, 1, false, -1, {ID_FILE_NEW}, 4, false},
        {"dialog: template", 4, 3, false, -1, {ID_NEW_FROM_TEMPLATE}, 4, false},
        {"dialog: open, not again", 4, 4, true, -1, {ID_FILE_OPEN}, 3, false},
        {"dialog closed", 4, 0, false, -1, {}, 4, false},
        {"unknown mode", 9, 0, false, -1, {ID_FILE_NEW}, 9, false},
    };
    for (const Case& c : cases) {
        // A fresh application for each case, without InitInstance: RunStartupAction needs no main
        // window here, and the recorded commands, the mode and the dialog count start anew.
        CTestKavApp app;
        app.GetPrefs().startUpMode = c.mode;
        app.startupChoice = c.choice;
        app.startupDontShowAgain = c.dontShowAgain;
        app.wizardSetsMode = c.wizardSetsMode;
        app.RunStartupAction();
        EXPECT_EQ(c.commands, app.commands) << c.name;
        EXPECT_EQ(c.modeAfter, app.GetPrefs().startUpMode) << c.name;
        EXPECT_EQ(c.openLast, app.IsOpenLastDocument()) << c.name;
        // Only mode 4 asks with the dialog; the other modes must go straight to their action.
        EXPECT_EQ(c.mode == 4 ? 1 : 0, app.startupDialogs) << c.name;
    }
}

TEST_F(KavAppTest, CommandLineFilesOfOtherKindsOpenNothing)
{
    ASSERT_TRUE(Start());
    // The last path has the report extension in its folder's name, not the file's, so the
    // extension must be taken from the part after the last backslash.
    for (const wchar_t* path : {L"C:\\reports\\notes.txt", L"C:\\reports\\picture.jpg", L"C:\\reports\\noextension",
                                L"C:\\reports.kvd\\file"}) {
        EXPECT_FALSE(m_app->OpenFile(path)) << path;
        CCommandLineInfo info;
        info.m_nShellCommand = CCommandLineInfo::FileOpen;
        info.m_strFileName = path;
        // True although nothing was opened: false would end the program, as it does after
        // printing.
        EXPECT_TRUE(m_app->ProcessShellCommand(info)) << "the run goes on";
    }
    EXPECT_EQ(0, m_app->GetOpenDocumentCount());
    EXPECT_TRUE(Frame()->IsWindowVisible()) << "the main window stays, empty";
    EXPECT_TRUE(m_app->commands.empty());
}

TEST_F(KavAppTest, PrintingFromTheCommandLineNeverShowsTheMainWindow)
{
    for (const wchar_t* line : {L"Quillet.exe /p C:\\reports\\missing.kvd",
                                L"Quillet.exe /pt C:\\reports\\missing.kvd Printer Driver Port"}) {
        auto app = std::make_unique<CTestKavApp>();
        app->commandLine = line;
        // Asks for a visible window, so that a hidden one can only come from the print command
        // line.
        app->m_nCmdShow = SW_SHOWNOACTIVATE;
        // A warning at start-up is owned by the foreground window, which the
        // splash is until its 750 ms are up, and goes with it: on a busy
        // machine before the script could answer it. Without the splash the
        // box stays until it is answered.
        app->splash = false;
        m_started = true;
        // The file is missing: the warning is answered, nothing is printed.
        CDialogScript script([](DWORD thread) {
            HWND box = WaitForThreadWindow(thread, MessageBoxShowing(L"Can't open file C:\\reports\\missing.kvd!"));
            ASSERT_NE(nullptr, box);
            PressButton(box, IDOK);
        });
        // False is the normal end of a print run and not an error: it keeps the message loop from
        // starting. The script has to be running by now, since the warning box blocks inside this
        // call.
        EXPECT_FALSE(app->InitInstance()) << "the run ends after printing";
        script.Finish();
        EXPECT_TRUE(script.ScriptEnded());
        ASSERT_NE(nullptr, app->Frame());
        EXPECT_FALSE(app->Frame()->IsWindowVisible());
        // The window's own style is checked too, since IsWindowVisible is also false when just a
        // parent is hidden.
        EXPECT_FALSE(app->Frame()->GetStyle() & WS_VISIBLE);
        // The frame was created although InitInstance returned false, so it is closed before the
        // application object goes at the end of the round.
        CloseTestApplication(*app);
    }
}

TEST_F(KavAppTest, PrintingFromTheCommandLineEndsTheRunHidden)
{
    CCommandLineInfo info;
    info.m_nShellCommand = CCommandLineInfo::FilePrint;
    info.m_strFileName = L"C:\\reports\\notes.txt";
    EXPECT_FALSE(m_app->ProcessShellCommand(info));
    EXPECT_EQ(SW_HIDE, m_app->m_nCmdShow);
    // info is a local variable; a pointer to it kept in the application would dangle once the test
    // returned.
    EXPECT_EQ(nullptr, m_app->m_pCmdInfo);
}

// ---- Wheel ----

namespace {

// A panel that records the scroll codes it gets.
class CScrollRecordingPanel : public CQVPanel {
public:
    std::vector<int> codes;

    BOOL Open(CWnd& parent, const CRect& rect)
    {
        return CreatePanel(L"QuilletAppTestPanel", WS_CHILD | WS_VISIBLE | WS_VSCROLL, rect, &parent, 4711);
    }
    bool OnVScroll(int code, int) override
    {
        // Records the code and scrolls nothing, so the list holds exactly what the wheel was
        // turned into, in order.
        codes.push_back(code);
        return true;
    }
    void RecalcLayout() override {}
    UINT GetContextMenuId() override { return 0; }
    void ReservedPanelOp(int, int, int) override {}
    void UpdateScrollBars() override {}
    void OnDraw(IQVGraphics&, const CRect&, HRGN) override {}
};

} // namespace

TEST_F(KavAppTest, WheelPagesAPanelTheWayItTurned)
{
    ASSERT_TRUE(Start());
    CKavMainFrame* frame = Frame();
    struct Case {
        const char* name;
        std::vector<short> deltas;
        std::vector<int> codes;
    };
    // A full notch is 120. Two turns of 60 add up to one page, -30 stays below a notch and sends
    // nothing, and 240 gives two pages. The closing SB_ENDSCROLL comes once for the turn, not once
    // for each page.
    const Case cases[] = {
        {"one notch away", {120}, {SB_PAGEUP, SB_ENDSCROLL}},
        {"one notch back", {-120}, {SB_PAGEDOWN, SB_ENDSCROLL}},
        {"two half notches away", {60, 60}, {SB_PAGEUP, SB_ENDSCROLL}},
        {"a fraction back", {-30}, {}},
        {"two notches at once", {240}, {SB_PAGEUP, SB_PAGEUP, SB_ENDSCROLL}},
    };
    // The panels lie over the document area; what lies under the point
    // depends on the window on top, so the steps run in the foreground.
    CRect client;
    ::GetWindowRect(frame->m_hWndMDIClient, &client);
    frame->ScreenToClient(&client);
    std::vector<std::vector<int>> got;
    std::vector<int> leftCodes;
    std::vector<int> rightCodes;
    BOOL overFrame = TRUE;
    const bool ran = InForeground(frame->m_hWnd, [&] {
        // Emptied on entry, so if the steps are run more than once only the results of the last
        // run remain.
        got.clear();
        for (const Case& c : cases) {
            // A new panel for each case keeps fractions apart: the -30 of the fourth case, carried
            // into the 240 of the fifth, would leave 210 and one page instead of two.
            CScrollRecordingPanel panel;
            if (!panel.Open(*frame, CRect(client.TopLeft(), CSize(200, 150))))
                return false;
            // The wheel goes to the window under the point, so the panel must lie above the
            // document area and the bars.
            panel.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            CRect rect;
            panel.GetWindowRect(&rect);
            bool handled = true;
            // The call stands before "&& handled", so each turn is sent even if an earlier one was
            // refused.
            for (short delta : c.deltas)
                handled = frame->ForwardWheelToPane(0, delta, rect.CenterPoint()) && handled;
            got.push_back(panel.codes);
            panel.DestroyWindow();
            if (!handled)
                return false;
        }
        // Halves over two panels stay apart.
        CScrollRecordingPanel left;
        CScrollRecordingPanel right;
        left.Open(*frame, CRect(client.TopLeft(), CSize(100, 150)));
        right.Open(*frame, CRect(client.TopLeft() + CSize(100, 0), CSize(100, 150)));
        left.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        right.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        CRect leftRect;
        CRect rightRect;
        left.GetWindowRect(&leftRect);
        right.GetWindowRect(&rightRect);
        // The left panel gets 60 and 60, which make one notch, with the right one's 60 in between.
        // If all panels shared one sum, the second turn would already page the right panel.
        bool handled = frame->ForwardWheelToPane(0, 60, leftRect.CenterPoint());
        handled = frame->ForwardWheelToPane(0, 60, rightRect.CenterPoint()) && handled;
        handled = frame->ForwardWheelToPane(0, 60, leftRect.CenterPoint()) && handled;
        leftCodes = left.codes;
        rightCodes = right.codes;
        left.DestroyWindow();
        right.DestroyWindow();
        // Over anything that is not a panel the wheel is left to the window.
        CRect frameRect;
        frame->GetWindowRect(&frameRect);
        // Five pixels inside the corner lies on the frame's own border or caption. False means the
        // wheel was not used and the window may handle it; overFrame starts as TRUE so that steps
        // not run would fail the check.
        overFrame = frame->ForwardWheelToPane(0, 120, CPoint(frameRect.left + 5, frameRect.top + 5));
        return handled;
    });
    ASSERT_TRUE(ran);
    // The results are read by index below, so the number of them has to be right first.
    ASSERT_EQ(std::size(cases), got.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(cases[i].codes, got[i]) << cases[i].name;
    EXPECT_EQ((std::vector<int>{SB_PAGEUP, SB_ENDSCROLL}), leftCodes);
    EXPECT_TRUE(rightCodes.empty());
    EXPECT_FALSE(overFrame);
}

// A note's caret blink changes nothing a command's state depends on: its
// tick starts no idle update of every bar's commands. A tick while the mouse
// selects (it may scroll and select) and any other timer's still do.
TEST_F(KavAppTest, ANotesCaretBlinkStartsNoIdleUpdate)
{
    ASSERT_TRUE(Start());
    CKavMainFrame* frame = Frame();
    CQVTextObject text;
    text.SetText(L"blink", 5);
    CQVTextPanel panel;
    ASSERT_TRUE(panel.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), frame, 0x7F00));
    panel.AttachText(&text);
    // Both messages are only shown to IsIdleMessage and not dispatched. They carry the same timer
    // id and differ in the window, so the id alone must not decide.
    MSG tick{panel.m_hWnd, WM_TIMER, CQVTextPanel::kCaretTimerId, 0, 0, {}};
    MSG other{frame->m_hWnd, WM_TIMER, CQVTextPanel::kCaretTimerId, 0, 0, {}};
    // Each starts as the opposite of what is expected below, so a step that was not reached can't
    // pass.
    BOOL beforeEditing = FALSE, selecting = FALSE, blinking = TRUE, otherTimer = FALSE;
    const bool ran = InForeground(frame->m_hWnd, [&] {
        beforeEditing = m_app->IsIdleMessage(&tick);
        // Pressing the button gives the panel its caret and starts a selection; letting go ends
        // the selection and leaves the caret blinking. The same tick is judged in each of these
        // states.
        panel.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        selecting = m_app->IsIdleMessage(&tick);
        panel.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        blinking = m_app->IsIdleMessage(&tick);
        otherTimer = m_app->IsIdleMessage(&other);
        // The steps count only if the caret timer really runs at the blink period, for example
        // because the panel kept the focus.
        return panel.GetCaretTimerPeriod() == CQVTextPanel::kBlinkPeriod;
    });
    // Closed before the assertions, which may leave the test early, and while the attached text
    // still exists.
    panel.DestroyWindow();
    ASSERT_TRUE(ran) << "the panel's caret does not blink";
    EXPECT_TRUE(beforeEditing);
    EXPECT_TRUE(selecting);
    EXPECT_FALSE(blinking);
    EXPECT_TRUE(otherTimer);
}

// A key typed starts one idle update of the commands, with its press and
// its character; its release starts none.
TEST_F(KavAppTest, AKeysReleaseStartsNoIdleUpdate)
{
    ASSERT_TRUE(Start());
    HWND frame = Frame()->m_hWnd;
    // The low word is the repeat count 1 and 0x1E is the scan code of the key. The release sets
    // the two top bits as well, for a key that was down and is going up.
    MSG down{frame, WM_KEYDOWN, 'A', 0x001E0001, 0, {}};
    MSG character{frame, WM_CHAR, 'a', 0x001E0001, 0, {}};
    MSG up{frame, WM_KEYUP, 'A', 0xC01E0001, 0, {}};
    EXPECT_TRUE(m_app->IsIdleMessage(&down));
    EXPECT_TRUE(m_app->IsIdleMessage(&character));
    EXPECT_FALSE(m_app->IsIdleMessage(&up));
}

// ---- Editing keys ----

TEST(EditingKeysTest, EditBoxesKeepTheirEditingKeys)
{
    struct Case {
        UINT message;
        WPARAM key;
        bool ctrl;
        bool alt;
        bool editing;
    };
    // The modifiers decide as much as the key: Return edits, Alt+Return doesn't; Ctrl+A, V and Z
    // belong to the editor, while Ctrl+N and Ctrl+B are left to the program's commands.
    const Case cases[] = {
        {WM_KEYDOWN, VK_RETURN, false, false, true},  {WM_KEYDOWN, VK_DELETE, false, false, true},
        {WM_KEYDOWN, VK_LEFT, true, false, true},     {WM_KEYDOWN, VK_UP, true, false, true},
        {WM_KEYDOWN, 'A', true, false, true},         {WM_KEYDOWN, 'V', true, false, true},
        {WM_KEYDOWN, 'Z', true, false, true},         {WM_CHAR, 'a', false, false, true},
        {WM_KEYDOWN, VK_F2, false, false, false},     {WM_KEYDOWN, VK_F4, false, false, false},
        {WM_KEYDOWN, 'N', true, false, false},        {WM_KEYDOWN, 'B', true, false, false},
        {WM_KEYDOWN, VK_RETURN, false, true, false},  {WM_SYSKEYDOWN, VK_F4, false, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.editing, IsEditingKey(c.message, c.key, c.ctrl, c.alt)) << c.message << " " << c.key;

    CWnd edit;
    CWnd button;
    // Popups without a parent are enough, since only the kind of window is asked about; they are
    // not shown. No window at all, as when nothing has the focus, must count as no editor.
    ASSERT_TRUE(edit.CreateEx(0, L"EDIT", L"", WS_POPUP, CRect(0, 0, 50, 20), nullptr, 0));
    ASSERT_TRUE(button.CreateEx(0, L"BUTTON", L"", WS_POPUP, CRect(0, 0, 50, 20), nullptr, 0));
    EXPECT_TRUE(IsTextEditorWindow(edit.m_hWnd));
    EXPECT_FALSE(IsTextEditorWindow(button.m_hWnd));
    EXPECT_FALSE(IsTextEditorWindow(nullptr));
    edit.DestroyWindow();
    button.DestroyWindow();
}

// Of an edit box's keys, those whose report commands serve a section's
// label editor: undo, redo, the clipboard keys and Delete, without Shift or
// Alt (Ctrl+Shift+V pastes a subsection, Shift+Delete cuts in the editor).
TEST(EditingKeysTest, LabelCommandKeysAreTheUndoClipboardAndDeleteKeys)
{
    struct Case {
        UINT message;
        WPARAM key;
        bool ctrl;
        bool shift;
        bool alt;
        bool command;
    };
    // The letters need Ctrl and Delete must come without it, so Ctrl+Delete and a plain Y are both
    // refused. Only WM_KEYDOWN counts: the release of Ctrl+Y or the character "y" must not run the
    // command a second time.
    const Case cases[] = {
        {WM_KEYDOWN, 'Z', true, false, false, true},      {WM_KEYDOWN, 'Y', true, false, false, true},
        {WM_KEYDOWN, 'X', true, false, false, true},      {WM_KEYDOWN, 'C', true, false, false, true},
        {WM_KEYDOWN, 'V', true, false, false, true},      {WM_KEYDOWN, VK_DELETE, false, false, false, true},
        {WM_KEYDOWN, 'A', true, false, false, false},     {WM_KEYDOWN, 'Y', false, false, false, false},
        {WM_KEYDOWN, 'V', true, true, false, false},      {WM_KEYDOWN, VK_DELETE, false, true, false, false},
        {WM_KEYDOWN, VK_DELETE, true, false, false, false}, {WM_KEYDOWN, VK_RETURN, false, false, false, false},
        {WM_KEYDOWN, VK_LEFT, true, false, false, false}, {WM_CHAR, 'y', false, false, false, false},
        {WM_KEYUP, 'Y', true, false, false, false},       {WM_SYSKEYDOWN, 'Z', true, false, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.command, IsLabelCommandKey(c.message, c.key, c.ctrl, c.shift, c.alt))
            << c.message << " " << c.key << " ctrl " << c.ctrl << " shift " << c.shift;
}

TEST_F(KavAppTest, AcceleratorsLeaveALabelEditorsKeysAlone)
{
    ASSERT_TRUE(Start());
    CKavMainFrame* frame = Frame();
    CWnd edit;
    // A child of the main frame, so the frame is the one to translate its keys, as for a label
    // edited in a report.
    ASSERT_TRUE(edit.CreateEx(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 20), frame, 77));
    // Menu 128's F4 is an accelerator; F4 in an editor still reaches it,
    // Delete (an editing key) never does.
    MSG del = {edit.m_hWnd, WM_KEYDOWN, VK_DELETE, 0, 0, {}};
    // False means the key was not taken and goes on to the edit box, which then deletes a
    // character; taken as an accelerator, it would act on the report instead.
    EXPECT_FALSE(frame->PreTranslateMessage(&del));
    MSG f4 = {edit.m_hWnd, WM_KEYDOWN, VK_F4, 0, 0, {}};
    EXPECT_TRUE(frame->PreTranslateMessage(&f4)) << "the accelerator table took it";
    edit.DestroyWindow();
}
