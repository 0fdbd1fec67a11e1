#pragma once
// The stack bar: a tabbed pane whose tabs are a stack of full-width page
// captions with one page showing at a time. Besides docking panes it holds
// custom pages, large-button toolbars it owns and restores from the
// registry. Windows that are no panes join it inside a stack docking pane.

#include "toolkit/docking/ZYSPBaseTabbedBar.h"
#include "toolkit/docking/ZYSPDockingCBWrapper.h"

#include <memory>
#include <vector>

class CZYSPStackBarPane;

class CZYSPStackBar : public CZYSPBaseTabbedBar {
    DECLARE_SERIAL(CZYSPStackBar)
public:
    CZYSPStackBar();
    ~CZYSPStackBar() override;

    using CZYSPDockingControlBar::Create;
    // A pane without a gripper whose tabs become stack pages; a resizable
    // bar docks to its frame, any other joins the frame's dock manager.
    virtual BOOL Create(LPCTSTR title, CWnd* parent, const RECT& rect, UINT id, DWORD style, DWORD controlBarStyle,
                        CCreateContext* context);

    // ---- Overrides ----
    // A bar that can float: its caption runs; a fixed one: its whole client
    // area, so that any pane dragged over it is offered as a new page.
    void GetTabArea(CRect& top, CRect& bottom) const override;
    int GetDockingStatusAt(CPoint point, int sensitivity) override;
    // A fixed bar takes only stack docking panes, stack pages and stack bars.
    BOOL CanAcceptBar(const CZYSPBaseControlBar* bar) const override;
    // An emptied bar that can float goes; a fixed one only hides.
    BOOL DestroyWhenEmpty() const override { return CanFloat(); }
    // The custom pages' captions and ids under the bar's own key, after the
    // tabbed pane's values; always TRUE.
    BOOL SaveState(LPCTSTR profileName = nullptr, int id = -1, int index = -1) override;
    // FALSE without the stored pages; otherwise they come back as pages, in
    // the place of the custom pages an earlier load made.
    BOOL LoadState(LPCTSTR profileName = nullptr, int id = -1, int index = -1) override;

    // ---- Virtual operations, in their order ----
    // The tab window's scroll buttons land here; the bar does not scroll.
    virtual void OnScroll(BOOL) {}

    int GetCustomPageCount() const { return static_cast<int>(m_customPages.size()); }
    CZYSPStackBarPane* GetCustomPage(int index) const { return m_customPages[static_cast<size_t>(index)].get(); }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnPaint();

    // Takes the custom pages out of the tab window and destroys them with
    // their docking wrappers.
    void RemoveCustomPages();

    std::vector<std::unique_ptr<CZYSPStackBarPane>> m_customPages;   // the pages the bar made

    DECLARE_MESSAGE_MAP()
};

// The docking wrapper a stack bar's tab window puts around a window that is
// no pane; it goes with its window.
class CZYSPStackBarDockingPane : public CZYSPDockingCBWrapper {
    DECLARE_SERIAL(CZYSPStackBarDockingPane)
public:
    CZYSPStackBarDockingPane();

    // A wrapped bar that refuses to float keeps the wrapper in place too.
    BOOL OnBeforeFloat(CRect& rect, int method) override;
    // A stack page's wrapper may dock wherever a pane may, so that a
    // floating page goes back to its bar with a double click.
    BOOL SetWrappedWnd(CWnd* window) override;
};
