#pragma once
// Tabbed panes: a docking pane whose client area is a tab window holding
// other panes as tabs. Panes dropped on a pane's caption or tab strip meet
// here; they leave by floating, detaching, docking back or auto-hiding.

#include "toolkit/docking/ZYSPDockingControlBar.h"

class CZYSPBaseTabWnd;

class CZYSPBaseTabbedBar : public CZYSPDockingControlBar {
    DECLARE_DYNAMIC(CZYSPBaseTabbedBar)
public:
    // autoDestroy: the bar deletes itself once its window is gone.
    explicit CZYSPBaseTabbedBar(BOOL autoDestroy = FALSE);
    ~CZYSPBaseTabbedBar() override;

    // ---- Overrides of the docking pane ----
    // The pane record, then int32 auto-delete flag.
    void Serialize(CArchive& ar) override;
    HICON GetBarIcon(BOOL big) override;
    BOOL FloatControlBar(CRect rect, int method, bool show) override;
    void AdjustLayout() override;
    BOOL LoadState(LPCTSTR profileName = nullptr, int id = -1, int index = -1) override;
    BOOL SaveState(LPCTSTR profileName = nullptr, int id = -1, int index = -1) override;
    // Back by double click (method 2): the whole bar to its recent place, or
    // every tab to its own when the bar has none.
    BOOL DoDock(CZYSPDockBar* dockBar, LPCRECT rect, int method) override;
    void StoreRecentDockInfo() override;
    // Each tab that can go gets its own button on the strip.
    CZYSPAutoHideToolBar* SetAutoHideMode(BOOL mode, DWORD alignment, CZYSPAutoHideToolBar* toolBar = nullptr,
                                          BOOL useTimer = TRUE) override;
    void GetTabArea(CRect& top, CRect& bottom) const override = 0;

    // ---- Virtual operations, in their order ----
    virtual CZYSPBaseTabWnd* GetUnderlinedWindow() const { return m_pTabWnd; }
    virtual int GetTabsNum() const;
    virtual int GetVisibleTabsNum() const;
    virtual BOOL IsHideSingleTab() const;
    virtual BOOL DestroyWhenEmpty() const { return TRUE; }
    // FALSE (0) when bar was a tabbed bar whose tabs were merged here.
    virtual BOOL AddTab(CWnd* bar, BOOL visible = TRUE, BOOL setActive = TRUE, BOOL detachable = TRUE);
    virtual BOOL FloatTab(CWnd* bar, int index, int method, BOOL hide = FALSE);
    virtual BOOL DetachBar(CWnd* bar, BOOL hide = FALSE);
    // FALSE when bar is no tab here, or when the bar went with its last tab.
    virtual BOOL RemoveBar(CWnd* bar);
    virtual BOOL ShowTab(CWnd* bar, BOOL show, BOOL delay, BOOL activate);
    virtual CWnd* FindBarByID(UINT id);
    virtual CWnd* FindBarByTabNumber(int index, BOOL unwrap = FALSE);
    virtual CWnd* GetFirstVisibleTab(int& index);
    virtual void ApplyRestoredTabInfo();
    virtual void SerializeTabWindow(CArchive& ar);
    // int32 count, then each tab window's control id; only when storing
    // and at least one tab exists.
    virtual void SaveSiblingBarIDs(CArchive& ar);
    virtual void SetAutoCaption(BOOL autoCaption) { m_bSetCaptionTextToTabName = autoCaption; }
    virtual BOOL IsAutoCaption() const { return m_bSetCaptionTextToTabName; }
    virtual void OnActivateTab(int) {}

    BOOL IsAutoDestroy() const { return m_bAutoDestroy; }
    void SetAutoDestroy(BOOL autoDestroy) { m_bAutoDestroy = autoDestroy; }

protected:
    // Takes a pane out of its tab to stand on its own in the frame.
    void TakeOutTab(int index, CWnd* frame);
    // The tabs that stayed: shown and laid out when some are visible.
    BOOL ShowRemainingTabs();

    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnNcDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnSetFocus(CWnd* oldFocus);
    afx_msg LRESULT OnChangeActiveTab(WPARAM index, LPARAM);

    void PostNcDestroy() override;

    int m_bAutoDestroy = FALSE;
    CZYSPBaseTabWnd* m_pTabWnd = nullptr;   // owned
    BOOL m_bSetCaptionTextToTabName = TRUE;

    DECLARE_MESSAGE_MAP()
};

// The tabbed pane whose tab window holds window, or null.
CZYSPBaseTabbedBar* ZYSPGetTabbedBarOf(const CWnd* window);

class CZYSPTabbedControlBar : public CZYSPBaseTabbedBar {
    DECLARE_SERIAL(CZYSPTabbedControlBar)
public:
    explicit CZYSPTabbedControlBar(BOOL autoDestroy = FALSE);

    // ---- Overrides ----
    // The strip on screen: the bottom area for tabs at the bottom.
    void GetTabArea(CRect& top, CRect& bottom) const override;
    BOOL IsTabLocationBottom() const override;
    // The close button closes the active tab only.
    void OnPressCloseButton() override;
    // Only while at least two tabs exist.
    BOOL FloatTab(CWnd* bar, int index, int method, BOOL hide = FALSE) override;
    BOOL DetachBar(CWnd* bar, BOOL hide = FALSE) override;

    // ---- Virtual operations, in their order ----
    // Kept for its slot; nothing asks it.
    virtual BOOL IsTabbedControlBar() const { return TRUE; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);

    DECLARE_MESSAGE_MAP()
};
