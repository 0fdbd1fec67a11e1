#pragma once
// What the class library keeps per thread: the current CWinThread, the
// window-creation hook, the message being handled, and the handle maps.

#include "classlib/HandleMap.h"

#include <windows.h>
#include <commctrl.h>

#include <vector>

class CFrameWnd;
class COleDataSource;
class CWinThread;
class CWnd;

struct AFX_THREAD_STATE {
    CWinThread* m_pCurrentWinThread = nullptr;     // not owned

    // Creation hook: the object that the next window created on this thread
    // is attached to (not owned), and the hook while it is installed.
    CWnd* m_pWndInit = nullptr;
    HHOOK m_hHookCbt = nullptr;
    int m_nHookDepth = 0;

    // The message being handled by AfxCallWndProc, for Default().
    MSG m_lastSentMsg{};
    // The message last pumped on this thread (AfxPumpMessage).
    MSG m_msgCur{};

    // Every frame window object of this thread (not owned), so that idle
    // processing reaches frames outside the main window (floating bars).
    std::vector<CFrameWnd*> m_frameList;

    CHandleMap m_wndMap;
    CHandleMap m_dcMap;
    CHandleMap m_gdiMap;
    CHandleMap m_menuMap;
    CHandleMap m_imageListMap;

    // Control notifications to this window are dropped while its
    // UpdateData writes the controls.
    HWND m_hLockoutNotifyWindow = nullptr;

    // Wait cursor nesting.
    int m_nWaitCursorCount = 0;
    HCURSOR m_hcurWaitCursorRestore = nullptr;

    // Tooltips of windows that asked for them (EnableToolTips).
    HWND m_hWndToolTip = nullptr;
    HWND m_hWndLastHit = nullptr;
    INT_PTR m_nLastHit = -1;
    TOOLINFOW m_lastInfo{};     // the tool shown now (text not kept)

    // AfxOleInit initialised OLE on this thread: its end uninitialises it.
    BOOL m_bOleInitialized = FALSE;
    // The data source this thread last put on the clipboard (the clipboard
    // holds its reference), while it is there.
    COleDataSource* m_pClipboardSource = nullptr;

    // AfxRegisterWndClass returns its class name in this buffer.
    wchar_t m_szClassName[128]{};
};

AFX_THREAD_STATE* AfxGetThreadState();
// Frees this thread's state and its temporary objects; called when one of
// our threads ends.
void AfxTermThreadState();
// Deletes every temporary wrapper of this thread (windows, DCs, GDI objects,
// menus, image lists).
void AfxDeleteTempMaps();
