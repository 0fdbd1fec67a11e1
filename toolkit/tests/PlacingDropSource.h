#pragma once
// A toolbar drop source for tests: it drops where the test placed the cursor
// as soon as OLE asks, or cancels as Esc does.

#include "toolkit/commandbars/ZYSPToolbarDropTarget.h"

#include "classlib/tests/ForegroundTestSupport.h"

#include <chrono>
#include <sstream>
#include <string>

// Whether a drop at the screen point lands on this program's window or the
// bare desktop: a drop on another test program's window would wait on that
// program, which may itself wait for this one's turn at the desktop.
inline bool DropPointIsOurs(CPoint point)
{
    const HWND window = ::WindowFromPoint(point);
    if (!window || window == ::GetDesktopWindow())
        return true;
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    return process == ::GetCurrentProcessId();
}

// Waits a little for other programs' windows to leave the point; false when
// one stays there.
inline bool WaitForDropPoint(CPoint point)
{
    return PumpUntil([point] { return DropPointIsOurs(point); }, std::chrono::seconds(5));
}

// Who owns the window at the screen point, for a failure message.
inline std::string DescribeWindowAt(CPoint point)
{
    const HWND window = ::WindowFromPoint(point);
    wchar_t className[64] = {}, title[64] = {};
    ::GetClassNameW(window, className, 64);
    ::GetWindowTextW(::GetAncestor(window, GA_ROOT), title, 64);
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    std::ostringstream text;
    text << "class " << static_cast<LPSTR>(CW2A(className)) << ", top-level \"" << static_cast<LPSTR>(CW2A(title)) << "\", process " << process
         << (::GetWindowLongW(::GetAncestor(window, GA_ROOT), GWL_EXSTYLE) & WS_EX_TOPMOST ? ", topmost" : "");
    return text.str();
}

class PlacingDropSource : public CZYSPToolbarDropSource {
public:
    BOOL OnBeginDrag(CWnd*) override
    {
        LoadCursors();
        ++m_begins;
        ::SetCursorPos(m_dropAt.x, m_dropAt.y);
        // Never drop on another program: the drag is given up instead.
        m_bRefused = !DropPointIsOurs(m_dropAt);
        m_bEscapePressed = FALSE;
        m_bQueried = FALSE;
        m_bDragStarted = TRUE;
        m_bDragBegan = TRUE;
        m_dwButtonDrop = MK_LBUTTON;
        m_dwButtonCancel = MK_RBUTTON;
        return TRUE;
    }
    SCODE QueryContinueDrag(BOOL escapePressed, DWORD keyState) override
    {
        return CZYSPToolbarDropSource::QueryContinueDrag(escapePressed || m_escape || m_bRefused, keyState & ~MK_LBUTTON);
    }
    CPoint m_dropAt;
    bool m_escape = false;
    bool m_bRefused = false;   // the drop point lay on another program's window
    int m_begins = 0;
};
