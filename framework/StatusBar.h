#pragma once
// CQVStatusBar: the main frame's status bar, the toolkit status bar with
// owner-drawn key indicators (grey while their lock key is off), the
// application's status texts, a visibility toggle, and double-clicks on the
// Insert, Num Lock and Caps Lock panes that press those keys. One at a time:
// GetQVStatusBar names it.

#include "toolkit/controls/ZYSPStatusBar.h"

#include "classlib/GdiObject.h"

class CFrameWnd;

class CQVStatusBar : public CZYSPStatusBar {
    DECLARE_DYNAMIC(CQVStatusBar)
public:
    // The panes whose double-click toggles a key.
    static constexpr int kInsertPane = 4;
    static constexpr int kNumLockPane = 5;
    static constexpr int kCapsLockPane = 6;

    CQVStatusBar();
    ~CQVStatusBar() override;

    void DrawPane(CDC* dc, StatusPaneInfo* pane) override;
    // Besides the panes' update, an indicator drawn for a lock state that
    // has changed since is drawn again.
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

    // ---- Virtual operations, in their order ----
    // A child of frame at the bottom with the class library's status-bar id.
    virtual BOOL Create(CFrameWnd* frame, DWORD unused = 0);
    // Pane 0 gets first unless it is null; panes 1, 2, ... get the texts of
    // more (null-ended, may itself be null) until it ends or the panes run
    // out.
    virtual void SetPaneTexts(LPCWSTR first, const LPCWSTR* more);
    // Shows a hidden bar and hides a shown one through the framework main
    // frame; nothing when the main window is no CQVMainFrame.
    virtual void ToggleVisible();
    virtual void RestoreBarState() {}
    virtual void SaveBarState() {}
    // Draws one pane's text: itemID is the pane index, rcItem the area
    // inside its border.
    virtual void DrawIndicatorPane(LPDRAWITEMSTRUCT item);

protected:
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);

    CFont m_indicatorFont;   // made on first use
    // The lock states the Caps and Num indicators were last drawn with; -1
    // before the first drawing.
    int m_drawnCapsLock = -1;
    int m_drawnNumLock = -1;

    DECLARE_MESSAGE_MAP()
};

// The status bar of the run, null when there is none.
CQVStatusBar* GetQVStatusBar();
// Makes the bar in frame and records it; bar gets it, or null when its
// window cannot be made (nothing is kept then). A bar made before goes
// first.
BOOL CreateQVStatusBar(CFrameWnd* frame, CQVStatusBar*& bar);
// Deletes the bar of the run, if any.
void DeleteQVStatusBar();
