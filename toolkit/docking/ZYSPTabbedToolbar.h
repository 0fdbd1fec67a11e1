#pragma once
// A toolbar whose only content is a tab window: bars hosted as its tabs.
// It docks only at the top or bottom and sizes itself to its largest tab.

#include "toolkit/commandbars/ZYSPToolBar.h"

class CZYSPTabWnd;

class CZYSPTabbedToolbar : public CZYSPToolBar {
    DECLARE_SERIAL(CZYSPTabbedToolbar)
public:
    CZYSPTabbedToolbar();
    ~CZYSPTabbedToolbar() override;

    // ---- Overrides ----
    void AdjustLayout() override;
    // The tab window's size plus the toolbar's inside margins.
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;

    // ---- Virtual operations, in their order ----
    using CZYSPToolBar::Create;
    virtual BOOL Create(CWnd* parent, DWORD style, UINT id, BOOL hasGripper);
    virtual BOOL AddTab(CZYSPControlBar* bar, BOOL visible = TRUE, BOOL setActive = TRUE, BOOL detachable = TRUE);
    virtual CZYSPTabWnd* GetUnderlinedWindow() const { return m_pTabWnd; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnNcDestroy();

    CZYSPTabWnd* m_pTabWnd = nullptr;   // owned

    DECLARE_MESSAGE_MAP()
};
