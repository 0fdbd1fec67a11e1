// The toolkit's start-up objects: names, registered messages (the same in
// every process), classes creatable by stored name and the string resources.

#include "toolkit/commandbars/ZYSPCustomizeButton.h"
#include "toolkit/commandbars/ZYSPDropDownToolbarButton.h"
#include "toolkit/commandbars/ZYSPToolbarButton.h"
#include "toolkit/commandbars/ZYSPToolbarEditBoxButton.h"
#include "toolkit/docking/ZYSPAutoHideButton.h"
#include "toolkit/docking/ZYSPAutoHideDockBar.h"
#include "toolkit/docking/ZYSPAutoHideToolBar.h"

#include "toolkit/commandbars/ZYSPWinXPVisualManager.h"
#include "toolkit/controls/ZYSPStackBarPane.h"
#include "toolkit/controls/ZYSPStackWnd.h"
#include "toolkit/docking/ZYSPStackBar.h"
#include "toolkit/controls/ZYSPTabWnd.h"
#include "toolkit/docking/ZYSPBaseTabbedBar.h"
#include "toolkit/docking/ZYSPDockingCBWrapper.h"
#include "toolkit/docking/ZYSPDockingControlBar.h"
#include "toolkit/docking/ZYSPDummyDockingControlBar.h"
#include "toolkit/docking/ZYSPMultiMiniFrameWnd.h"
#include "toolkit/docking/ZYSPNames.h"
#include "toolkit/docking/ZYSPRegistry.h"
#include "toolkit/docking/ZYSPSlider.h"
#include "toolkit/docking/ZYSPTabbedToolbar.h"
#include "toolkit/frames/ZYSPFrameWnd.h"
#include "toolkit/frames/ZYSPMenuBar.h"
#include "toolkit/frames/ZYSPOleIPFrameWnd.h"
#include "toolkit/res/ToolkitResource.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

// Links the two message tests: the parent sets this variable to a file path, and the child finds
// it in its environment and writes its numbers there.
const char kMessagesOutVariable[] = "QUILLET_TOOLKIT_MESSAGES_OUT";

// Passing 0 as the unique number makes GetTempFileNameW pick a free name and create an empty file
// under it, so the caller has to delete the file when done.
std::wstring TempFilePath()
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    wchar_t path[MAX_PATH];
    GetTempFileNameW(folder, L"zym", 0, path);
    return path;
}

} // namespace

TEST(StaticObjects, NamesHoldTheirTexts)
{
    // The reference binds to the toolkit's own object, so the text compared is what start-up left
    // in it, not a copy made for the test.
    struct Case { const CString& name; const wchar_t* text; };
    const Case cases[] = {
        {zyspControlBarsSection, L"ZYSControlBars"},
        {zyspBaseControlBarsSection, L"ZYSPBaseControlBars"},
        {zyspDockStateSuffix, L"\\ControlBars"},
        {zyspWindowPlacementKey, L"WindowPlacement"},
        {zyspMainWindowRectValue, L"MainWindowRect"},
        {zyspFlagsValue, L"Flags"},
        {zyspShowCmdValue, L"ShowCmd"},
        {zyspVersionKey, L"ZYSControlBarVersion"},
        {zyspMajorValue, L"Major"},
        {zyspMinorValue, L"Minor"},
        {zyspButtonClipboardSeparator, L"\x0001\x0001"},
        {zyspToolBarsSection, L"ZYSToolBars"},
        {zyspCommandManagerSection, L"ZYSToolBars"},
        {zyspDropDownEmptyText, L""},
        {zyspUserToolsManagerKey, L"ZYSUserToolsManager"},
        {zyspToolsValue, L"Tools"},
        {zyspMenuBarSection, L"ZYSMenuBar"},
        {zyspDockManagersSection, L"ZYSPDockManagers"},
        {zyspStackBarsSection, L"ZYSPStackBars"},
        {zyspStackCustomPagesSection, L"ZYSPStackCustomPages"},
        {zyspDockingWrappersSection, L"ZYSControlBars"},
        {zyspTearOffPrefix, L"ControlBars-TearOff"},
        {zyspContextMenuManagerKey, L"ZYSContextMenuManager"},
        {zyspMouseValue, L"Mouse"},
        {zyspMouseManagerKey, L"ZYSMouseManager"},
        {zyspKeyboardManagerKey, L"ZYSPKeyboardManager"},
        {zyspRebarKeyPattern, L"ZYSRebar-%ld"},
        {zyspRebarInfoValue, L"RBI"},
        {zyspRebarIdsValue, L"IDs"},
    };
    // Some texts occur twice on purpose of the table: the toolbar and command manager sections are
    // both ZYSToolBars, and the control bar and docking wrapper sections are both ZYSControlBars.
    // A change to one of a pair has to be made knowingly for that name alone.
    for (const Case& c : cases)
        EXPECT_STREQ(c.name, c.text);
    EXPECT_TRUE(zyspButtonClipboardFormat.IsEmpty());
}

// Run again as a child process with the variable set, it writes its numbers.
TEST(StaticObjects, RegisteredMessagesAreDistinctAndMatchTheirNames)
{
    // A set drops duplicates, so two table entries that share a number leave it smaller than the
    // table and the size comparison below fails.
    std::set<UINT> numbers;
    for (const ZYSPRegisteredMessage& message : zyspRegisteredMessages) {
        // RegisterWindowMessageW answers numbers from 0xC000 to 0xFFFF and 0 on failure, so this
        // bound also catches a message whose registration failed at start-up.
        EXPECT_GE(*message.number, 0xC000u) << message.name;
        // Registering a name a second time gives back the number it already has, which ties the
        // stored number to the name beside it.
        EXPECT_EQ(*message.number, RegisterWindowMessageW(message.name)) << message.name;
        numbers.insert(*message.number);
    }
    EXPECT_EQ(numbers.size(), std::size(zyspRegisteredMessages));
    EXPECT_EQ(numbers.count(RegisterWindowMessageW(L"ZYSM_SOME_OTHER_NAME")), 0u);

    // The C runtime copies the environment when a process starts. SetEnvironmentVariableA in the
    // parent therefore does not show up in the parent's getenv, while the child, started
    // afterwards, sees the path.
    if (const char* out = getenv(kMessagesOutVariable)) {
        // Numbers are written one to a line in table order, without names; the parent reads them
        // back by walking the same table.
        std::ofstream file(out);
        for (const ZYSPRegisteredMessage& message : zyspRegisteredMessages)
            file << *message.number << '\n';
    }
}

TEST(StaticObjects, AnotherProcessGetsTheSameMessageNumbers)
{
    const std::wstring outPath = TempFilePath();
    // A wide character can take several bytes in the ANSI code page, hence the buffer of three
    // bytes for each one. The length of -1 in the conversion includes the terminator.
    char outPathNarrow[MAX_PATH * 3];
    WideCharToMultiByte(CP_ACP, 0, outPath.c_str(), -1, outPathNarrow, sizeof outPathNarrow, nullptr, nullptr);
    // The variable goes into this process's own environment because CreateProcessW is given no
    // environment block below, and the child then inherits the parent's.
    ASSERT_TRUE(SetEnvironmentVariableA(kMessagesOutVariable, outPathNarrow));
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    // The quotes keep a path with spaces in one argument. The filter has to spell the test above
    // exactly: a name that matches nothing would run no test, and the file would stay empty.
    std::wstring command = std::wstring(L"\"") + self
                           + L"\" --gtest_filter=StaticObjects.RegisteredMessagesAreDistinctAndMatchTheirNames";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // CreateProcessW may write into its command line, so it gets the string's own modifiable
    // buffer and not a constant.
    const BOOL started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                        &startup, &process);
    // Removed before the result is checked, so that a failed start does not leave the variable
    // behind for processes started later.
    SetEnvironmentVariableA(kMessagesOutVariable, nullptr);
    ASSERT_TRUE(started);
    // The file is complete once the child has ended, so reading waits for that, for up to two
    // minutes.
    ASSERT_EQ(WaitForSingleObject(process.hProcess, 120000), WAIT_OBJECT_0);
    // Starts as a failure, so an exit code that could not be read does not count as success.
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    EXPECT_EQ(exitCode, 0u);

    std::ifstream file(outPathNarrow);
    for (const ZYSPRegisteredMessage& message : zyspRegisteredMessages) {
        UINT childNumber = 0;
        // A missing or unreadable line fails the extraction and ends the test with the name of the
        // message it belonged to.
        ASSERT_TRUE(file >> childNumber) << message.name;
        EXPECT_EQ(childNumber, *message.number) << message.name;
    }
    // Windows does not delete a file that this stream still holds open, so it is closed first.
    file.close();
    DeleteFileW(outPath.c_str());
}

// Archives create these classes from the names they store.
TEST(StaticObjects, ToolkitClassesAreCreatableByStoredName)
{
    struct Case { const char* name; CRuntimeClass* runtimeClass; };
    const Case cases[] = {
        {"CZYSPRegistry", RUNTIME_CLASS(CZYSPRegistry)},
        {"CZYSPToolbarButton", RUNTIME_CLASS(CZYSPToolbarButton)},
        {"CZYSPToolbarEditBoxButton", RUNTIME_CLASS(CZYSPToolbarEditBoxButton)},
        {"CZYSPDropDownToolbarButton", RUNTIME_CLASS(CZYSPDropDownToolbarButton)},
        {"CZYSPDropDownToolBar", RUNTIME_CLASS(CZYSPDropDownToolBar)},
        {"CZYSPDropDownFrame", RUNTIME_CLASS(CZYSPDropDownFrame)},
        {"CZYSPSlider", RUNTIME_CLASS(CZYSPSlider)},
        {"CZYSPMenuBar", RUNTIME_CLASS(CZYSPMenuBar)},
        {"CZYSPToolbarSystemMenuButton", RUNTIME_CLASS(CZYSPToolbarSystemMenuButton)},
        {"CCustomizeButton", RUNTIME_CLASS(CCustomizeButton)},
        {"CZYSPShowAllButton", RUNTIME_CLASS(CZYSPShowAllButton)},
        {"CZYSPDockingControlBar", RUNTIME_CLASS(CZYSPDockingControlBar)},
        {"CZYSPAutoHideButton", RUNTIME_CLASS(CZYSPAutoHideButton)},
        {"CZYSPAutoHideToolBar", RUNTIME_CLASS(CZYSPAutoHideToolBar)},
        {"CZYSPAutoHideDockBar", RUNTIME_CLASS(CZYSPAutoHideDockBar)},
        {"CZYSPMultiMiniFrameWnd", RUNTIME_CLASS(CZYSPMultiMiniFrameWnd)},
        {"CZYSPTabbedControlBar", RUNTIME_CLASS(CZYSPTabbedControlBar)},
        {"CZYSPDockingCBWrapper", RUNTIME_CLASS(CZYSPDockingCBWrapper)},
        {"CZYSPTabbedToolbar", RUNTIME_CLASS(CZYSPTabbedToolbar)},
        {"CZYSPDummyDockingControlBar", RUNTIME_CLASS(CZYSPDummyDockingControlBar)},

        {"CZYSPWinXPVisualManager", RUNTIME_CLASS(CZYSPWinXPVisualManager)},
        {"CZYSPFrameWnd", RUNTIME_CLASS(CZYSPFrameWnd)},
        {"CZYSPOleIPFrameWnd", RUNTIME_CLASS(CZYSPOleIPFrameWnd)},
        {"CZYSPOleDocIPFrameWnd", RUNTIME_CLASS(CZYSPOleDocIPFrameWnd)},
        {"CZYSPStackBarPane", RUNTIME_CLASS(CZYSPStackBarPane)},
        {"CZYSPStackButton", RUNTIME_CLASS(CZYSPStackButton)},
        {"CZYSPStackBar", RUNTIME_CLASS(CZYSPStackBar)},
        {"CZYSPStackBarDockingPane", RUNTIME_CLASS(CZYSPStackBarDockingPane)},
        {"CZYSPStackWnd", RUNTIME_CLASS(CZYSPStackWnd)},
        {"CZYSPBaseTabWnd", RUNTIME_CLASS(CZYSPBaseTabWnd)},
        {"CZYSPTabWnd", RUNTIME_CLASS(CZYSPTabWnd)},
        {"CZYSTabButton", RUNTIME_CLASS(CZYSTabButton)},
    };
    for (const Case& c : cases) {
        CRuntimeClass* found = CRuntimeClass::FromName(c.name);
        // Comparing the pointers shows that the stored name leads to this very class and not to
        // another one registered under the same name. A failed lookup stops the test before
        // anything is created.
        ASSERT_EQ(found, c.runtimeClass) << c.name;
        // Creation starts from the name again, as an archive does. It gives null for a class that
        // is registered for type checks but not for dynamic creation.
        CObject* object = CRuntimeClass::CreateObject(c.name);
        ASSERT_NE(object, nullptr) << c.name;
        EXPECT_TRUE(object->IsKindOf(c.runtimeClass)) << c.name;
        // The caller owns the object. It is deleted through CObject's virtual destructor, with no
        // window ever created for it.
        delete object;
    }
}

TEST(StaticObjects, ToolkitStringsAreLinkedIn)
{
    struct Case { UINT id; const wchar_t* text; };
    const Case cases[] = {
        {IDS_ZYSP_SELECT_IMAGE, L"You should select an image!"},
        {IDS_ZYSP_ENTER_TEXT, L"You should enter a text!"},
        {IDS_ZYSP_CANT_CREATE_IMAGE, L"Can't create a new image!"},
        {IDS_ZYSP_CANT_PASTE_IMAGE, L"Can't paste bitmap image from the clipboard!"},
        {IDS_ZYSP_MENU_BAR, L"Menu Bar"},
        {IDS_ZYSP_CANT_CUSTOMIZE_MENU, L"Can't customize menues!"},
        {IDS_ZYSP_INTERNAL_ERROR, L"VOD Ovizavi internal error. Please contact your application vendor."},
        {IDS_ZYSP_UNASSIGNED, L"[Unassigned]"},
        {IDS_ZYSP_CANT_COPY_IMAGE, L"Can't copy bitmap image into the clipboard!"},
        {IDS_ZYSP_NEW_MENU, L"New Menu"},
        {IDS_ZYSP_NEW, L"New"},
        {IDS_ZYSP_DELETE, L"Delete"},
        {IDS_ZYSP_MOVE_ITEM_UP, L"Move Item Up"},
        {IDS_ZYSP_MOVE_ITEM_DOWN, L"Move Item Down"},
        {IDS_ZYSP_TOOL_FILE_FILTER,
         L"Executable (*.exe)|*.exe|Command (*.com)|*.com|Information (*.pdf)|*.pdf|Batch (*.bat)|*.bat|All Files "
         L"(*.*)|*.*||"},
        {IDS_ZYSP_TOO_MANY_TOOLS, L"You may define up to %d tools."},
        {IDS_ZYSP_EXPAND, L"Expand (%s)"},
        {IDS_ZYSP_MORE_BUTTONS, L"More Buttons"},
        {IDS_ZYSP_DRAG_TO_FLOAT, L"Drag to make this menu float"},
        {IDS_ZYSP_CLOSE, L"Close"},
        {IDS_ZYSP_AUTO_HIDE, L"Auto Hide"},
        {IDS_ZYSP_SCROLL_LEFT, L"Scroll Left"},
        {IDS_ZYSP_SCROLL_RIGHT, L"Scroll Right"},
        {IDS_ZYSP_TOO_MANY_TOOLBARS, L"You can't create more than %d user-defined toolbars!"},
    };
    for (const Case& c : cases) {
        wchar_t text[256] = {};
        // A null module name means the running executable, so the strings must be in its own
        // resources. LoadStringW answers the number of characters copied, 0 for a missing string.
        // Format marks such as %d are compared as they stand, unfilled.
        ASSERT_GT(LoadStringW(GetModuleHandleW(nullptr), c.id, text, 256), 0) << c.id;
        EXPECT_STREQ(text, c.text) << c.id;
    }
}
