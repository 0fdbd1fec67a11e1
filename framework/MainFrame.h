#pragma once
// The framework's main window in three layers: CQVAbstractMainFrame (the
// interface), CQVWinMainFrame (the toolkit MDI frame with its style, menu
// bar, toolbar context menu and closing during print preview) and
// CQVMainFrame (the queue of shell DDE commands that arrive while start-up
// still keeps the window disabled). The application's frame derives from
// CQVMainFrame.

#include "toolkit/frames/ZYSPMDIFrameWnd.h"

#include "classlib/String.h"

#include <vector>

class CPreviewView;
class CZYSPMenuBar;

class CQVAbstractMainFrame {
public:
    virtual ~CQVAbstractMainFrame() = default;
};

// A DDE command is carried out with at most this many characters.
inline constexpr int kDdeCommandLimit = 519;

class CQVWinMainFrame : public CZYSPMDIFrameWnd, public CQVAbstractMainFrame {
    DECLARE_DYNAMIC(CQVWinMainFrame)
public:
    // The style is exactly WS_MAXIMIZE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE.
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;

    // ---- Virtual operations, in their order ----
    // The menu resource of the toolbars' context menu; 0 for none.
    virtual UINT GetToolbarContextMenuId() { return 0; }

    // Not owned: the toolbar manager keeps it with the toolbars (the frame
    // owns it only when there is no application to hand it to).
    CZYSPMenuBar* GetMenuBar() const { return m_pMenuBar; }
    // The print preview shown in this frame, or null.
    CPreviewView* GetActivePreview();

protected:
    ~CQVWinMainFrame() override;

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg BOOL OnHelpInfo(HELPINFO*) { return TRUE; }
    afx_msg void OnClose();
    afx_msg LRESULT OnToolbarReset(WPARAM resourceId, LPARAM);
    afx_msg LRESULT OnToolbarContextMenu(WPARAM, LPARAM point);
    DECLARE_MESSAGE_MAP()

    CZYSPMenuBar* m_pMenuBar = nullptr;
    bool m_ownsMenuBar = false;
};

class CQVMainFrame : public CQVWinMainFrame {
    DECLARE_DYNAMIC(CQVMainFrame)
public:
    CQVMainFrame() = default;

    // Runs the queued commands once the main window is enabled; answers how
    // many open commands ran, or -1 while it is still disabled (the queue
    // stays). Afterwards nothing is queued any more.
    int ExecuteQueuedDdeCommands();

    bool IsQueueingDde() const { return m_bQueueDde; }
    void SetQueueingDde(bool queue) { m_bQueueDde = queue; }
    const std::vector<CString>& GetQueuedDdeCommands() const { return m_ddeQueue; }

protected:
    afx_msg LRESULT OnDdeExecute(WPARAM client, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    std::vector<CString> m_ddeQueue;   // in arrival order
    bool m_bQueueDde = true;
};
