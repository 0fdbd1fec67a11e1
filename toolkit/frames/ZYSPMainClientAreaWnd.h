#pragma once
// The MDI client of a toolkit MDI frame, subclassed when the frame creates it:
// it goes where the docked bars leave room, keeps minimized document windows
// at its bottom edge when it changes height, and lets the frame's hooks erase
// its background and take the MDI menus for the menu bar.

#include "classlib/Wnd.h"

class CZYSPMDIFrameWnd;

class CZYSPMainClientAreaWnd : public CWnd {
    DECLARE_DYNAMIC(CZYSPMainClientAreaWnd)
public:
    CZYSPMainClientAreaWnd() = default;

    // rect: the room the docked bars leave, in the frame's client coordinates.
    void CalcWindowRect(LPRECT rect, UINT adjustType = adjustBorder) override;

protected:
    // The toolkit MDI frame that holds the client; null for any other.
    CZYSPMDIFrameWnd* GetToolkitFrame() const;

    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg LRESULT OnMDISetMenu(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMDIRefreshMenu(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
