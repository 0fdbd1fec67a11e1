#pragma once
// The toolkit's tab control: a child window holding a list of tabs, each
// bound to a window that shows while its tab is active. It keeps labels,
// images, colours, visibility and the active tab; it tracks the hot tab,
// reorders tabs dragged along the strip, detaches panes dragged out of it,
// renames tabs in place and stores its tab list. Geometry and painting
// belong to CZYSPTabWnd, the concrete tab window.

#include "classlib/Controls.h"
#include "classlib/CommonControls.h"
#include "classlib/GdiObject.h"
#include "classlib/ImageList.h"
#include "classlib/OleDropTarget.h"
#include "classlib/Wnd.h"

#include <memory>
#include <vector>

class CArchive;
class CZYSPBaseTabWnd;
class CZYSPBaseTabbedBar;
class CZYSPDockingControlBar;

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

// One tab as a stored tab list gave it, kept until the owner applies it.
struct CZYSPRestoredTabInfo {
    CString m_strText;
    int m_bVisible = TRUE;
    int m_nControlBarID = -1;
    int m_bDetachable = TRUE;
    int m_clrText = -1;
    int m_clrBack = -1;
};

// Lets toolbar buttons dragged in customise mode reach the tab window; every
// other drag gets no drop effect.
class CZYSPTabDropTarget : public COleDropTarget {
public:
    BOOL Register(CZYSPBaseTabWnd* owner);

    DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override;
    void OnDragLeave(CWnd* window) override;
    BOOL OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT effect, CPoint point) override;

private:
    CZYSPBaseTabWnd* m_pOwner = nullptr;   // not owned: the tab window this target serves
};

class CZYSPBaseTabWnd : public CWnd {
    DECLARE_DYNCREATE(CZYSPBaseTabWnd)
public:
    enum Location { LOCATION_BOTTOM = 0, LOCATION_TOP = 1 };
    // How a tab leaves the strip.
    enum DetachMethod { DETACH_MOUSE = 1, DETACH_DBLCLK = 2 };

    CZYSPBaseTabWnd();
    ~CZYSPBaseTabWnd() override;

    // ---- Virtual operations, in their order ----
    virtual BOOL IsPtInTabArea(CPoint) const { return FALSE; }
    virtual void GetTabArea(CRect& topRect, CRect& bottomRect) const;
    // An image list the caller keeps; FALSE for null.
    virtual BOOL SetImageListHandle(HIMAGELIST images);
    // Builds the own image list from a bitmap resource; maskColour -1: no mask.
    virtual BOOL SetImageList(UINT bitmapId, int imageWidth = 15, COLORREF maskColour = RGB(255, 0, 255));
    virtual void RecalcTabsHeight();
    virtual int GetTabsHeight() const { return m_nTabsHeight; }
    virtual void RecalcLayout() {}
    virtual void AddTabFromResource(CWnd* window, UINT stringId, int image = -1,
                                    BOOL detachable = TRUE);
    // -1 for a window whose control id is -1.
    virtual int AddTab(CWnd* window, LPCTSTR label, int image = -1, BOOL detachable = TRUE);
    virtual void InsertTabFromResource(CWnd* window, UINT stringId, int index, int image = -1,
                                       BOOL detachable = TRUE);
    virtual void InsertTab(CWnd* window, LPCTSTR label, int index, int image = -1,
                           BOOL detachable = TRUE);
    virtual BOOL RemoveTab(int index, BOOL recalc = TRUE);
    virtual void RemoveAllTabs();
    virtual BOOL DetachTab(int method, int index = -1, BOOL hide = FALSE);
    virtual int GetVisibleTabsNum() const;
    virtual BOOL ShowTab(int index, BOOL show = TRUE, BOOL recalc = TRUE, BOOL activate = FALSE);
    virtual int GetTabsNum() const { return static_cast<int>(m_arTabs.size()); }
    virtual CWnd* GetTabWnd(int index) const;
    // The wrapped window for a tab held by a docking wrapper.
    virtual CWnd* GetTabWndNoWrapper(int index) const;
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
    virtual BOOL IsTabDetachable(int index) const;
    virtual BOOL EnableTabDetach(int index, BOOL enable);
    virtual BOOL StartRenameTab(int index);
    virtual BOOL RenameTab();
    // A derived class may refuse a new label.
    virtual BOOL OnRenameTab(int, CString&) { return TRUE; }
    virtual void EnableInPlaceEdit(BOOL) {}
    virtual void CalcEditRect(CRect&) {}
    virtual int GetActiveTab() const { return m_iActiveTab; }
    virtual CWnd* GetActiveWnd() const;
    virtual BOOL SetActiveTab(int) { return FALSE; }
    virtual int GetTabFromPoint(CPoint point) const;
    virtual int GetTabFromHwnd(HWND window) const;
    virtual BOOL EnsureVisible(int) { return FALSE; }
    virtual void SetActiveTabColor(COLORREF colour);
    virtual void SetActiveTabTextColor(COLORREF colour);
    // The stored colours, or the window colours for -1.
    virtual COLORREF GetActiveTabColor() const;
    virtual COLORREF GetActiveTabTextColor() const;
    virtual CSize GetImageSize() const { return m_sizeImage; }
    virtual CImageList* GetImageList() const;
    virtual void SetTabBorderSize(int size, BOOL redraw = TRUE);
    virtual int GetTabBorderSize() const;
    virtual CWnd* FindTargetWnd(CPoint) { return nullptr; }
    // Applies the tab list a load kept; reorder puts the tabs in its order.
    virtual void ApplyRestoredTabs(BOOL reorder = TRUE);
    virtual CWnd* GetFirstVisibleTab(int& index);
    virtual CWnd* GetLastVisibleTab(int& index);
    virtual CSize GetMaxWindowSize() const;
    virtual BOOL IsTabVisible(int index) const;
    virtual BOOL IsFlatTab() const { return FALSE; }
    virtual BOOL IsFlatFrame() const { return FALSE; }
    virtual BOOL IsInPlaceEdit() const { return m_bIsInPlaceEdit; }
    virtual BOOL IsHideSingleTab() const { return m_bHideSingleTab; }
    virtual void HideSingleTab(BOOL hide = TRUE);
    virtual BOOL OnDrop(COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }
    virtual DROPEFFECT OnDragEnter(COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
    virtual void OnDragLeave() {}
    virtual DROPEFFECT OnDragOver(COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
    // Removes every tab without layout.
    virtual void CleanUp();
    // The active tab for -1.
    virtual int GetTabIndex(int index) const { return index == -1 ? m_iActiveTab : index; }
    // The window the tab shows: a docking wrapper around window when the
    // tab is detachable, window is no docking pane and wrapping is on.
    virtual CWnd* CreateWrapper(CWnd* window, LPCTSTR label, BOOL detachable);
    // A refused rename: a beep.
    virtual void OnRenameRefused() { ::MessageBeep(static_cast<UINT>(-1)); }

    // The tab list for the docking layout record; loading keeps it for
    // ApplyRestoredTabs.
    void Serialize(CArchive& ar) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // Labels are drawn without mnemonic prefixes.
    void SetLabelsWithoutPrefix(BOOL set, BOOL redraw = TRUE);
    BOOL IsLabelsWithoutPrefix() const { return m_bLabelsWithoutPrefix; }
    void SetActivateLastVisible(BOOL last) { m_bActivateLastVisibleTab = last; }
    BOOL IsAutoDestroyWindows() const { return m_bAutoDestroyWindow; }
    void SetAutoDestroyWindows(BOOL destroy) { m_bAutoDestroyWindow = destroy; }
    BOOL IsHideInactiveWindows() const { return m_bHideInactiveWindow; }
    void SetHideInactiveWindows(BOOL hide) { m_bHideInactiveWindow = hide; }
    void EnableHighlightTabs(BOOL highlight) { m_bHighLightTabs = highlight; }
    void EnableActivateOnButtonUp(BOOL onUp) { m_bActivateOnBtnUp = onUp; }
    void EnableTabSwap(BOOL swap) { m_bEnableTabSwap = swap; }
    void EnableWrapping(BOOL wrap) { m_bEnableWrapping = wrap; }
    BOOL IsWrapping() const { return m_bEnableWrapping; }
    void SetWrapperClass(CRuntimeClass* wrapperClass) { m_pDockingBarWrapperRTC = wrapperClass; }
    int GetLocation() const { return m_location; }
    // The tab being painted; -1 outside painting.
    int GetCurrentDrawingTab() const { return m_iCurTab; }
    int GetHotTab() const { return m_iHighlighted; }
    int GetPressedTab() const { return m_iPressed; }
    BOOL IsTabDragging() const { return m_bTabDragging; }
    // The tab being renamed, -1 when none, and its edit.
    int GetRenamedTab() const { return m_iEditedTab; }
    CEdit* GetInPlaceEdit() { return m_pInPlaceEdit.get(); }
    // What the last load kept.
    const std::vector<CZYSPRestoredTabInfo>& GetRestoredTabs() const { return m_arRestoredTabs; }
    int GetRestoredActiveTab() const { return m_nRestoredActiveTabID; }
    int GetRestoredLocation() const { return m_nRestoredTabLocation; }

protected:
    CZYSPTabInfo* TabAt(int index) const;
    // The tab whose window has that control id, -1 when none.
    int FindTabById(int controlId) const;
    // The tab to activate after the active one at or after index went:
    // -1 when no tab is visible.
    int ChooseTabAfter(int index, bool removedWasLast) const;
    // Tells the parent which tab is active now.
    void NotifyActiveTabChanged(WPARAM index, LPARAM tabWnd);
    // The parent when it is a tabbed pane, else null.
    CZYSPBaseTabbedBar* GetParentTabbedPane() const;
    // The one pane left takes the tabbed pane's place and caption.
    void ReplaceTabbedPaneByLastPane(CZYSPBaseTabbedBar* tabbedPane);
    // A stored tab's pane leaves its tabbed pane, strip or frame to join
    // this window's tabbed pane, not activated.
    void AttachRestoredPane(CZYSPBaseTabbedBar* tabbedPane, CZYSPDockingControlBar* pane);
    // A tabbed-pane parent that titles itself after the active tab takes
    // that tab's label and redraws its frame.
    void UpdateTabbedPaneTitle();
    void ActivateHotTab(CPoint point);
    void RepaintTab(int index);
    void EndTabDrag();
    void EndRename();
    void SetHot(int hot);

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnCancelMode();

    BOOL m_bEnableWrapping = TRUE;
    BOOL m_bActivateLastVisibleTab = FALSE;
    BOOL m_bHighLightTabs = FALSE;
    int m_location = LOCATION_BOTTOM;
    std::vector<std::unique_ptr<CZYSPTabInfo>> m_arTabs;
    int m_iActiveTab = -1;
    int m_iTabBeforeDrag = -1;
    CImageList m_Images;
    HIMAGELIST m_hImageList = nullptr;   // not owned
    CSize m_sizeImage;
    CToolTipCtrl m_ToolTip;
    int m_iCurTab = -1;
    int m_nNextTabID = 1;
    int m_nTabBorderSize = 2;
    int m_nTabsHeight = 0;
    BOOL m_bAutoDestroyWindow = FALSE;
    BOOL m_bHideInactiveWindow = TRUE;
    int m_iHighlighted = -1;
    int m_iPressed = -1;
    BOOL m_bActivateOnBtnUp = FALSE;
    BOOL m_bEnableTabSwap = TRUE;
    BOOL m_bHideSingleTab = FALSE;
    COLORREF m_clrActiveTabBk = static_cast<COLORREF>(-1);
    COLORREF m_clrActiveTabFg = static_cast<COLORREF>(-1);
    CBrush m_brActiveTab;
    CFont m_fntTabs;
    CFont m_fntTabsBold;
    BOOL m_bLabelsWithoutPrefix = FALSE;
    int m_iEditedTab = -1;
    std::unique_ptr<CEdit> m_pInPlaceEdit;   // owned while renaming
    BOOL m_bIsInPlaceEdit = FALSE;
    BOOL m_bTabDragging = FALSE;
    CPoint m_ptDragStart;      // screen
    CPoint m_ptDragCurrent;    // screen: where the drag's last mouse message was
    int m_nOffsetFromTabLeft = 0;
    std::vector<CZYSPRestoredTabInfo> m_arRestoredTabs;
    int m_nRestoredActiveTabID = -1;
    int m_nRestoredTabLocation = LOCATION_BOTTOM;
    CRuntimeClass* m_pDockingBarWrapperRTC = nullptr;   // null: the toolkit's wrapper
    CZYSPTabDropTarget m_DropTarget;

    DECLARE_MESSAGE_MAP()
};
