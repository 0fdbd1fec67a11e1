#pragma once
// The concrete tab window: lays out the tab strip and the area its windows
// take, paints the strip through the active look, and scrolls the tabs with
// small buttons beside the strip.

#include "toolkit/controls/ZYSPBaseTabWnd.h"
#include "toolkit/controls/ZYSPButton.h"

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

    // ---- Overrides of the base tab window ----
    BOOL IsPtInTabArea(CPoint point) const override { return m_rectTabsArea.PtInRect(point); }
    void GetTabArea(CRect& topRect, CRect& bottomRect) const override;
    BOOL SetImageListHandle(HIMAGELIST images) override;
    int GetTabsHeight() const override;
    void RecalcLayout() override;
    BOOL SetActiveTab(int index) override;
    BOOL EnsureVisible(int index) override;
    BOOL IsFlatTab() const override { return m_bFlat; }
    BOOL IsFlatFrame() const override { return m_bFlatFrame; }

    // ---- Virtual operations, in their order ----
    virtual BOOL IsTabWindow() const { return TRUE; }
    virtual void Draw3DTab(CDC* dc, int tab, BOOL active);
    virtual void DrawFlatTab(CDC* dc, int tab, BOOL active);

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

    // The area left for the tab windows, in client coordinates.
    const CRect& GetWndArea() const { return m_rectWndArea; }
    const CRect& GetTabsAreaRect() const { return m_rectTabsArea; }
    int GetTabsOffset() const { return m_nTabsHorzOffset; }
    // The buttons beside the strip that were made, in order.
    int GetButtonCount() const { return static_cast<int>(m_buttons.size()); }
    CZYSTabButton* GetScrollLeftButton() { return &m_btnScrollLeft; }
    CZYSTabButton* GetScrollRightButton() { return &m_btnScrollRight; }
    CZYSTabButton* GetCloseButton() { return &m_btnClose; }

protected:
    bool IsStripHidden() const;
    void LayoutTabs();
    // Keeps the offset within 0 and the maximum; TRUE when it changed.
    BOOL ClampTabsOffset();
    BOOL CreateButton(CZYSTabButton& button, int glyph);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* oldFocus);

    BOOL m_bFlat = FALSE;
    BOOL m_bSharedScroll = FALSE;
    BOOL m_bScroll = FALSE;
    BOOL m_bCloseBtn = FALSE;
    CRect m_rectTabsArea;
    CRect m_rectWndArea;
    CZYSTabButton m_btnScrollLeft;
    CZYSTabButton m_btnScrollRight;
    CZYSTabButton m_btnClose;
    std::vector<HWND> m_buttons;   // not owned: the buttons made, in order
    int m_nTabsHorzOffset = 0;
    int m_nTabsHorzOffsetMax = 0;
    int m_nTabsTotalWidth = 0;
    BOOL m_bFlatFrame = TRUE;
    BOOL m_bAutoSizeWindow = TRUE;
    BOOL m_bTransparent = FALSE;
    BOOL m_bTopEdge = FALSE;
    BOOL m_b3DFrame = TRUE;
    BOOL m_bHideNoTabs = FALSE;
    BOOL m_bIsActiveTabBold = FALSE;

    DECLARE_MESSAGE_MAP()
};
