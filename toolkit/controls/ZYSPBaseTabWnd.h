#pragma once
// The toolkit's tab control: a child window holding a list of tabs, each
// bound to a window that shows while its tab is active. It keeps labels,
// images, colours, visibility and the active tab; geometry and painting
// belong to CZYSPTabWnd, the concrete tab window.

#include "classlib/GdiObject.h"
#include "classlib/ImageList.h"
#include "classlib/Wnd.h"

#include <memory>
#include <vector>

// One tab, owned by its tab window.
class CZYSPTabInfo : public CObject {
public:
    CZYSPTabInfo(const CString& label, int image, CWnd* window, int toolId, bool detachable);
    ~CZYSPTabInfo() override;
    CZYSPTabInfo(const CZYSPTabInfo&) = delete;
    CZYSPTabInfo& operator=(const CZYSPTabInfo&) = delete;

    // The icon becomes a copy of icon (null clears it); the image index goes.
    void SetIcon(HICON icon);

    CString m_strText;
    int m_iImage = -1;
    HICON m_hIcon = nullptr;   // owned copy
    CRect m_rect;              // client coordinates of the tab window, set by the layout
    bool m_bVisible = true;
    CWnd* m_pWnd = nullptr;    // not owned unless the tab window auto-destroys windows
    bool m_bIsListView = false;
    int m_nFullWidth = 0;
    int m_iTabID = 0;          // tooltip tool id
    COLORREF m_clrText = static_cast<COLORREF>(-1);
    COLORREF m_clrBack = static_cast<COLORREF>(-1);
    bool m_bIsDetachable = false;
};

// One tab as a stored layout gave it, applied by ApplyRestoredTabs.
struct CZYSPRestoredTabInfo {
    CString m_strText;
    int m_bVisible = TRUE;
    int m_nControlBarID = 0;
    int m_bDetachable = TRUE;
    int m_clrText = -1;
    int m_clrBack = -1;
};

class CZYSPBaseTabWnd : public CWnd {
    DECLARE_DYNCREATE(CZYSPBaseTabWnd)
public:
    enum Location { LOCATION_BOTTOM = 0, LOCATION_TOP = 1 };

    CZYSPBaseTabWnd();
    ~CZYSPBaseTabWnd() override;

    // ---- Virtual operations, in their order ----
    virtual BOOL IsPtInTabArea(CPoint) const { return FALSE; }
    virtual void GetTabArea(CRect& topRect, CRect& bottomRect) const;
    // An image list the caller keeps; FALSE for null.
    virtual BOOL SetImageListHandle(HIMAGELIST images);
    virtual void RecalcTabsHeight();
    virtual int GetTabsHeight() const { return m_nTabsHeight; }
    virtual void RecalcLayout() {}
    // -1 for a window whose control id is -1.
    virtual int AddTab(CWnd* window, LPCTSTR label, int image = -1, BOOL detachable = TRUE);
    virtual void InsertTab(CWnd* window, LPCTSTR label, int index, int image = -1, BOOL detachable = TRUE);
    virtual BOOL RemoveTab(int index, BOOL recalc = TRUE);
    virtual void RemoveAllTabs();
    virtual int GetVisibleTabsNum() const;
    virtual BOOL ShowTab(int index, BOOL show = TRUE, BOOL recalc = TRUE, BOOL activate = FALSE);
    virtual int GetTabsNum() const { return static_cast<int>(m_arTabs.size()); }
    virtual CWnd* GetTabWnd(int index) const;
    // FALSE and an empty rectangle for a hidden tab.
    virtual BOOL GetTabRect(int index, CRect& rect) const;
    virtual BOOL GetTabLabel(int index, CString& label) const;
    // FALSE for an invalid index or an empty label.
    virtual BOOL SetTabLabel(int index, const CString& label);
    virtual int GetTabIcon(int index) const;
    virtual BOOL SetTabIcon(int index, int image);
    virtual BOOL SetTabHicon(int index, HICON icon);
    virtual HICON GetTabHicon(int index) const;
    virtual COLORREF GetTabBkColor(int index) const;
    virtual BOOL SetTabBkColor(int index, COLORREF colour = static_cast<COLORREF>(-1));
    virtual COLORREF GetTabTextColor(int index) const;
    virtual BOOL SetTabTextColor(int index, COLORREF colour = static_cast<COLORREF>(-1));
    virtual int GetActiveTab() const { return m_iActiveTab; }
    virtual CWnd* GetActiveWnd() const;
    virtual BOOL SetActiveTab(int) { return FALSE; }
    virtual int GetTabFromPoint(CPoint point) const;
    virtual int GetTabFromHwnd(HWND window) const;
    virtual BOOL EnsureVisible(int) { return FALSE; }
    virtual CSize GetImageSize() const { return m_sizeImage; }
    virtual CImageList* GetImageList() const;
    virtual void SetTabBorderSize(int size, BOOL redraw = TRUE);
    virtual int GetTabBorderSize() const;
    virtual BOOL IsTabVisible(int index) const;
    virtual BOOL IsFlatTab() const { return FALSE; }
    virtual BOOL IsFlatFrame() const { return FALSE; }
    virtual BOOL IsHideSingleTab() const { return m_bHideSingleTab; }
    virtual void HideSingleTab(BOOL hide = TRUE);
    // Removes every tab without layout.
    virtual void CleanUp();
    // The active tab for -1.
    virtual int GetTabIndex(int index) const { return index == -1 ? m_iActiveTab : index; }

    // Labels are drawn without mnemonic prefixes.
    void SetLabelsWithoutPrefix(BOOL set, BOOL redraw = TRUE);
    BOOL IsLabelsWithoutPrefix() const { return m_bLabelsWithoutPrefix; }
    void SetActivateLastVisible(BOOL last) { m_bActivateLastVisibleTab = last; }
    BOOL IsAutoDestroyWindows() const { return m_bAutoDestroyWindow; }
    void SetAutoDestroyWindows(BOOL destroy) { m_bAutoDestroyWindow = destroy; }
    BOOL IsHideInactiveWindows() const { return m_bHideInactiveWindow; }
    void SetHideInactiveWindows(BOOL hide) { m_bHideInactiveWindow = hide; }
    int GetLocation() const { return m_location; }
    // The tab being painted; -1 outside painting.
    int GetCurrentDrawingTab() const { return m_iCurTab; }
    int GetHotTab() const { return m_iHighlighted; }

protected:
    CZYSPTabInfo* TabAt(int index) const;
    // The tab to activate after the active one at or after index went:
    // -1 when no tab is visible.
    int ChooseTabAfter(int index, bool removedWasLast) const;
    // Tells the parent which tab is active now.
    void NotifyActiveTabChanged(WPARAM index, LPARAM tabWnd);

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnCancelMode();

    BOOL m_bActivateLastVisibleTab = FALSE;
    BOOL m_bHighLightTabs = FALSE;
    int m_location = LOCATION_BOTTOM;
    std::vector<std::unique_ptr<CZYSPTabInfo>> m_arTabs;
    int m_iActiveTab = -1;
    CImageList m_Images;
    HIMAGELIST m_hImageList = nullptr;   // not owned
    CSize m_sizeImage;
    int m_iCurTab = -1;
    int m_nNextTabID = 1;
    int m_nTabBorderSize = 2;
    int m_nTabsHeight = 0;
    BOOL m_bAutoDestroyWindow = FALSE;
    BOOL m_bHideInactiveWindow = TRUE;
    int m_iHighlighted = -1;
    int m_iPressed = -1;
    BOOL m_bHideSingleTab = FALSE;
    COLORREF m_clrActiveTabBk = static_cast<COLORREF>(-1);
    COLORREF m_clrActiveTabFg = static_cast<COLORREF>(-1);
    BOOL m_bLabelsWithoutPrefix = FALSE;

    DECLARE_MESSAGE_MAP()

    // ==== Tabbed-pane services (used by the tabbed docking panes) ====
public:
    // method 1 mouse, 2 double-click; index -1 the active tab. FALSE when
    // the tab may not float (yet).
    virtual BOOL DetachTab(int method, int index = -1, BOOL hide = FALSE);
    virtual BOOL IsTabDetachable(int index) const;
    virtual BOOL EnableTabDetach(int index, BOOL enable);
    // The wrapped window of a docking wrapper, else the tab's window.
    virtual CWnd* GetTabWndNoWrapper(int index) const;
    // Applies the tabs read by Serialize; reorder puts them in the stored order.
    virtual void ApplyRestoredTabs(BOOL reorder = TRUE);
    // The window of the first or last visible tab and its index, or null and -1.
    virtual CWnd* GetFirstVisibleTab(int& index);
    virtual CWnd* GetLastVisibleTab(int& index);
    // The largest width and height over the tab windows.
    virtual CSize GetMaxWindowSize() const;
    // A detachable window that is not a docking pane goes into a docking
    // wrapper while wrapping is on; otherwise the window itself.
    virtual CWnd* CreateWrapper(CWnd* window, LPCTSTR label, BOOL detachable);
    // Tab count, per tab label, visible, control id, detachable, text and
    // background colour; then the active tab and the location. Loading fills
    // the restored tabs.
    void Serialize(CArchive& ar) override;

    void SetWrapInDockingWrapper(BOOL wrap) { m_bEnableWrapping = wrap; }
    BOOL IsWrapInDockingWrapper() const { return m_bEnableWrapping; }
    void SetTabsMovable(BOOL movable) { m_bEnableTabSwap = movable; }
    BOOL IsTabsMovable() const { return m_bEnableTabSwap; }
    const std::vector<CZYSPRestoredTabInfo>& GetRestoredTabs() const { return m_arRestoredTabs; }
    int GetRestoredActiveTab() const { return m_nRestoredActiveTabID; }

protected:
    BOOL m_bEnableWrapping = FALSE;
    BOOL m_bEnableTabSwap = TRUE;
    CPoint m_ptStartDrag;   // screen, where the tab drag began
    std::vector<CZYSPRestoredTabInfo> m_arRestoredTabs;
    int m_nRestoredActiveTabID = 0;
    int m_nRestoredLocation = LOCATION_BOTTOM;
    CRuntimeClass* m_pDockingBarWrapperRTC = nullptr;   // null: CZYSPDockingCBWrapper
};
