#pragma once
// The toolkit's constant names and its registered window messages, built at
// start-up before the global data (see ZYSPStaticObjects.cpp).

#include "classlib/String.h"

#include <windows.h>

// Registry sections, keys and values.
extern const CString zyspControlBarsSection;        // movable bars
extern const CString zyspBaseControlBarsSection;
extern const CString zyspDockStateSuffix;           // after the base section
extern const CString zyspWindowPlacementKey;
extern const CString zyspMainWindowRectValue;
extern const CString zyspFlagsValue;
extern const CString zyspShowCmdValue;
extern const CString zyspVersionKey;
extern const CString zyspMajorValue;
extern const CString zyspMinorValue;
extern CString zyspButtonClipboardFormat;            // made on first use
extern const CString zyspButtonClipboardSeparator;  // U+0001 U+0001
extern const CString zyspToolBarsSection;
extern const CString zyspCommandManagerSection;     // the same text, a second object
extern const CString zyspDropDownEmptyText;
extern const CString zyspUserToolsManagerKey;
extern const CString zyspToolsValue;
extern const CString zyspMenuBarSection;
extern const CString zyspDockManagersSection;
extern const CString zyspStackBarsSection;
extern const CString zyspStackCustomPagesSection;
extern const CString zyspDockingWrappersSection;    // "ZYSControlBars" again
extern const CString zyspTearOffPrefix;
extern const CString zyspContextMenuManagerKey;
extern const CString zyspMouseValue;
extern const CString zyspMouseManagerKey;
extern const CString zyspKeyboardManagerKey;
extern const CString zyspRebarKeyPattern;
extern const CString zyspRebarInfoValue;
extern const CString zyspRebarIdsValue;

// Fonts of the global data.
inline constexpr const wchar_t* kFontTahoma = L"Tahoma";
inline constexpr const wchar_t* kFontMSSansSerif = L"MS Sans Serif";
inline constexpr const wchar_t* kFontArial = L"Arial";
inline constexpr const wchar_t* kFontMarlett = L"Marlett";

// Registered window messages.
extern const UINT ZYSTOOLBAR_GETDOCUMENTCOLORS;
extern const UINT ZYSPMSG_CHECKEMPTYMINIFRAME;
extern const UINT ZYSM_ON_HSCROLL;
extern const UINT ZYSM_ON_RENAME_TAB;
extern const UINT ZYSM_ONCHANGE_ACTIVE_TAB;
extern const UINT ZYSM_ON_MOVE_TAB;
extern const UINT ZYSM_ON_CHANGING_ACTIVE_TAB;

struct ZYSPRegisteredMessage {
    const wchar_t* name;
    const UINT* number;
};
// Every registered message of the toolkit with its name.
extern const ZYSPRegisteredMessage zyspRegisteredMessages[7];
