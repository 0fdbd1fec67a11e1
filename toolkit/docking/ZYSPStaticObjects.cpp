// The toolkit's process-wide objects, in the order they must be built: the
// names, the registered messages, then the global data, which reads the
// font names, and the command manager. Destroyed in reverse order at exit.

#include "toolkit/commandbars/ZYSPCommandManager.h"
#include "toolkit/docking/ZYSPGlobalData.h"
#include "toolkit/docking/ZYSPNames.h"

// These need an earlier extern declaration in an included header, as a const object at namespace
// scope is otherwise private to its file.
const CString zyspControlBarsSection(L"ZYSControlBars");
const CString zyspBaseControlBarsSection(L"ZYSPBaseControlBars");
const CString zyspDockStateSuffix(L"\\ControlBars");
const CString zyspWindowPlacementKey(L"WindowPlacement");
const CString zyspMainWindowRectValue(L"MainWindowRect");
const CString zyspFlagsValue(L"Flags");
const CString zyspShowCmdValue(L"ShowCmd");
const CString zyspVersionKey(L"ZYSControlBarVersion");
const CString zyspMajorValue(L"Major");
const CString zyspMinorValue(L"Minor");
CString zyspButtonClipboardFormat;
// Two U+0001 characters. A hex escape takes in every hex digit after it, so text added behind
// could alter the second.
const CString zyspButtonClipboardSeparator(L"\x0001\x0001");
const CString zyspToolBarsSection(L"ZYSToolBars");
// Same text as zyspToolBarsSection, so an entry stored under either name lands in the same
// section.
const CString zyspCommandManagerSection(L"ZYSToolBars");
const CString zyspDropDownEmptyText;
const CString zyspUserToolsManagerKey(L"ZYSUserToolsManager");
const CString zyspToolsValue(L"Tools");
const CString zyspMenuBarSection(L"ZYSMenuBar");
const CString zyspDockManagersSection(L"ZYSPDockManagers");
const CString zyspStackBarsSection(L"ZYSPStackBars");
const CString zyspStackCustomPagesSection(L"ZYSPStackCustomPages");
const CString zyspDockingWrappersSection(L"ZYSControlBars");
const CString zyspTearOffPrefix(L"ControlBars-TearOff");
const CString zyspContextMenuManagerKey(L"ZYSContextMenuManager");
const CString zyspMouseValue(L"Mouse");
const CString zyspMouseManagerKey(L"ZYSMouseManager");
const CString zyspKeyboardManagerKey(L"ZYSPKeyboardManager");
const CString zyspRebarKeyPattern(L"ZYSRebar-%ld");
const CString zyspRebarInfoValue(L"RBI");
const CString zyspRebarIdsValue(L"IDs");

// The text, with its two underscores, fixes the number: any program registering the same text in
// this session gets the same one. It is known only at run time, so it cannot be a case label.
const UINT ZYSTOOLBAR_GETDOCUMENTCOLORS = RegisterWindowMessageW(L"ZYSTOOLBAR__GETDOCUMENTCOLORS");
const UINT ZYSPMSG_CHECKEMPTYMINIFRAME = RegisterWindowMessageW(L"ZYSPMSG_CHECKEMPTYMINIFRAME");
const UINT ZYSM_ON_HSCROLL = RegisterWindowMessageW(L"ZYSM_ON_HSCROLL");
const UINT ZYSM_ON_RENAME_TAB = RegisterWindowMessageW(L"ZYSM_ON_RENAME_TAB");
const UINT ZYSM_ONCHANGE_ACTIVE_TAB = RegisterWindowMessageW(L"ZYSM_ONCHANGE_ACTIVE_TAB");
const UINT ZYSM_ON_MOVE_TAB = RegisterWindowMessageW(L"ZYSM_ON_MOVE_TAB");
const UINT ZYSM_ON_CHANGING_ACTIVE_TAB = RegisterWindowMessageW(L"ZYSM_ON_CHANGING_ACTIVE_TAB");

// Entries hold the addresses of the numbers, and each text has to match the one registered above.
const ZYSPRegisteredMessage zyspRegisteredMessages[7] = {
    {L"ZYSTOOLBAR__GETDOCUMENTCOLORS", &ZYSTOOLBAR_GETDOCUMENTCOLORS},
    {L"ZYSPMSG_CHECKEMPTYMINIFRAME", &ZYSPMSG_CHECKEMPTYMINIFRAME},
    {L"ZYSM_ON_HSCROLL", &ZYSM_ON_HSCROLL},
    {L"ZYSM_ON_RENAME_TAB", &ZYSM_ON_RENAME_TAB},
    {L"ZYSM_ONCHANGE_ACTIVE_TAB", &ZYSM_ONCHANGE_ACTIVE_TAB},
    {L"ZYSM_ON_MOVE_TAB", &ZYSM_ON_MOVE_TAB},
    {L"ZYSM_ON_CHANGING_ACTIVE_TAB", &ZYSM_ON_CHANGING_ACTIVE_TAB},
};

CZYSPGlobalData zyspGlobalData;
CZYSPCommandManager zyspCommandManager;

// Never null, and the object is not the caller's to delete. The order of construction between
// files is not fixed, so a static initializer elsewhere can get the address before the constructor
// has run.
CZYSPCommandManager* GetCommandManager()
{
    return &zyspCommandManager;
}
