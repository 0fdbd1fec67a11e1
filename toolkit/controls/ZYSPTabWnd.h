#pragma once
// The concrete tab window: lays out the tab strip and the area its windows
// take, paints the strip through the active look, scrolls the tabs with
// small buttons beside the strip, and in its sheet-tab style shares the strip
// with a horizontal scroll bar that stands in for the active view's own.

#include "toolkit/controls/ZYSPBaseTabWnd.h"
#include "toolkit/controls/ZYSPButton.h"

#include "classlib/Controls.h"

// The scroll and close buttons beside the strip, painted by the look.
class CZYSTabButton : public CZYSPButton {
    DECLARE_DYNCREATE(CZYSTabButton)
public:
    void OnFillBackground(CDC* dc, const CRect& client) override;
    void OnDrawBorder(CDC* dc, CRect& client, UINT state) override;
};

class CZYSPTabWnd : public CZYSPBaseTabWnd {
    DECLARE_DYNCREATE(CZYSPTabWnd)
public:
    enum Style {
        STYLE_3D = 0,
        STYLE_FLAT = 1,
        STYLE_FLAT_SHARED_HORZ_SCROLL = 2,
        STYLE_3D_SCROLLED = 3,
    };

    CZYSPTabWnd();
    ~CZYSPTabWnd() override;

    // location: LOCATION_BOTTOM or LOCATION_TOP.
    BOOL Create(Style style, const RECT& rect, CWnd* parent, UINT id, Location location = LOCATION_BOTTOM,
                BOOL closeButton = FALSE);

    // ---- Overrides of the base tab window, in its order ----
    BOOL IsPtInTabArea(CPoint point) const override { return m_rectTabsArea.PtInRect(point); }
    void GetTabArea(CRect& topRect, CRect& bottomRect) const override;
    // Refused (FALSE) by the flat styles.
    BOOL SetImageListHandle(HIMAGELIST images) override;
    BOOL SetImageList(UINT bitmapId, int imageWidth = 15, COLORREF maskColour = RGB(255, 0, 255)) override;
    void RecalcTabsHeight() override;
    int GetTabsHeight() const override;
    void RecalcLayout() override;
    // Only the flat styles rename in place.
    void EnableInPlaceEdit(BOOL enable) override;
    void CalcEditRect(CRect& rect) override;
    BOOL SetActiveTab(int index) override;
    BOOL EnsureVisible(int index) override;
    // The parent, for a click beside the tabs; null on a tab or above the strip.
    CWnd* FindTargetWnd(CPoint point) override;
    BOOL IsFlatTab() const override { return m_bFlat; }
    BOOL IsFlatFrame() const override { return m_bFlatFrame; }
    void HideSingleTab(BOOL hide = TRUE) override;
    DROPEFFECT OnDragEnter(COleDataObject* data, DWORD keyState, CPoint point) override;
    DROPEFFECT OnDragOver(COleDataObject* data, DWORD keyState, CPoint point) override;

    // ---- Virtual operations, in their order ----
    virtual BOOL IsTabWindow() const { return TRUE; }
    virtual void Draw3DTab(CDC* dc, int tab, BOOL active);
    virtual void DrawFlatTab(CDC* dc, int tab, BOOL active);

    // Also makes the tooltip on the pointer's first move over the tabs.
    BOOL PreTranslateMessage(MSG* msg) override;

    // ---- Settings ----
    void SetHideWhenNoTabs(BOOL hide);
    void SetBoldActiveTab(BOOL bold);
    // Redraws at once when this changes the setting.
    void SetFlatFrame(BOOL flat);
    BOOL IsHideWhenNoTabs() const { return m_bHideNoTabs; }
    BOOL IsBoldActiveTab() const { return m_bIsActiveTabBold; }
    void SetAutoSizeWindows(BOOL autoSize) { m_bAutoSizeWindow = autoSize; }
    void SetTransparent(BOOL transparent) { m_bTransparent = transparent; }
    void SetDrawFrameOutline(BOOL outline) { m_bTopEdge = outline; }
    void Set3DFrame(BOOL frame) { m_b3DFrame = frame; }

    // The area left for the tab windows, in client coordinates.
    const CRect& GetWndArea() const { return m_rectWndArea; }
    const CRect& GetTabsAreaRect() const { return m_rectTabsArea; }
    int GetTabsOffset() const { return m_nTabsHorzOffset; }
    int GetTabsOffsetMax() const { return m_nTabsHorzOffsetMax; }
    // The buttons beside the strip that were made, in order.
    int GetButtonCount() const { return static_cast<int>(m_buttons.size()); }
    HWND GetButton(int index) const { return m_buttons[static_cast<size_t>(index)]; }
    CZYSTabButton* GetScrollLeftButton() { return &m_btnScrollLeft; }
    CZYSTabButton* GetScrollRightButton() { return &m_btnScrollRight; }
    CZYSTabButton* GetScrollFirstButton() { return &m_btnScrollFirst; }
    CZYSTabButton* GetScrollLastButton() { return &m_btnScrollLast; }
    CZYSTabButton* GetCloseButton() { return &m_btnClose; }
    // Style 2's scroll bar and the grip beside it.
    CScrollBar* GetSharedScrollBar() { return &m_wndScrollWnd; }
    const CRect& GetSplitterRect() const { return m_rectTabSplitter; }
    int GetSharedScrollBarWidth() const { return m_nHorzScrollWidth; }
    CToolTipCtrl* GetToolTip() { return m_ToolTip.GetSafeHwnd() ? &m_ToolTip : nullptr; }
    // Style 2: the active view's horizontal scroll state, again.
    void SynchronizeScrollBar();

protected:
    bool IsStripHidden() const;
    void LayoutTabs();
    // Keeps the offset within 0 and the maximum; TRUE when it changed.
    BOOL ClampTabsOffset();
    BOOL CreateButton(CZYSTabButton& button, int glyph);
    void PlaceButtons(int buttonSize, int x, bool hidden);
    void PlaceScrollBar();
    void SetTabsOffset(int offset);
    void CreateTabFonts();
    void RebuildActiveTabBrush();
    // Ctrl+Page Up / Page Down: the previous or next visible tab, wrapping.
    void ActivateNeighbourTab(bool next);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    void MakeToolTip();
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnCancelMode();
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg void OnSetFocus(CWnd* oldFocus);
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* scrollBar);
    afx_msg void OnSysColorChange();
    afx_msg void OnSettingChange(UINT flags, LPCTSTR section);

    BOOL m_bFlat = FALSE;
    BOOL m_bSharedScroll = FALSE;
    BOOL m_bScroll = FALSE;
    BOOL m_bCloseBtn = FALSE;
    int m_nScrollBarRight = 0;
    CRect m_rectTabsArea;
    CRect m_rectWndArea;
    CScrollBar m_wndScrollWnd;
    CZYSTabButton m_btnScrollLeft;
    CZYSTabButton m_btnScrollRight;
    CZYSTabButton m_btnScrollFirst;
    CZYSTabButton m_btnScrollLast;
    CZYSTabButton m_btnClose;
    std::vector<HWND> m_buttons;   // not owned: the buttons made, in order
    int m_nTabsHorzOffset = 0;
    int m_nTabsHorzOffsetMax = 0;
    int m_nTabsTotalWidth = 0;
    int m_nHorzScrollWidth = 0;
    CRect m_rectTabSplitter;
    BOOL m_bTrackSplitter = FALSE;
    BOOL m_bForwardingScroll = FALSE;
    BOOL m_bFlatFrame = TRUE;
    BOOL m_bAutoSizeWindow = TRUE;
    BOOL m_bTransparent = FALSE;
    BOOL m_bTopEdge = FALSE;
    BOOL m_b3DFrame = TRUE;
    BOOL m_bHideNoTabs = FALSE;
    BOOL m_bIsActiveTabBold = FALSE;

    DECLARE_MESSAGE_MAP()
};
