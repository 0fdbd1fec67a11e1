#pragma once
// A toolkit button that drops a popup menu and reports the chosen item to
// its parent (WM_COMMAND with its own id; the parent reads m_nMenuResult).

#include "toolkit/controls/ZYSPButton.h"

class CZYSPMenuButton : public CZYSPButton {
    DECLARE_DYNCREATE(CZYSPMenuButton)
public:
    CZYSPMenuButton() = default;
    ~CZYSPMenuButton() override = default;

    // The base size plus the drop arrow's width.
    CSize SizeToContent(BOOL calcOnly = FALSE) override;
    void OnDraw(CDC* dc, const CRect& rect, UINT state) override;
    // Tracks the menu below the button (right of it with m_bRightArrow).
    virtual void ShowMenu();

    HMENU m_hMenu = nullptr;        // not owned
    BOOL m_bRightArrow = FALSE;     // the menu drops to the right
    BOOL m_bStayPressed = FALSE;    // looks pressed while the menu is open
    BOOL m_bMenuIsActive = FALSE;
    int m_nMenuResult = 0;          // the item last chosen
    // FALSE: a toolkit popup through the context-menu manager, when there is one.
    BOOL m_bOSMenu = TRUE;

protected:
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnKillFocus(CWnd* newFocus);

    // While the menu holds the button pressed: the tracking ends, the look
    // stays.
    bool KeepPressedLook();

    DECLARE_MESSAGE_MAP()
};
