#pragma once
// The splitter bar of the docking system: a thin child window between docked
// panes, or between a frame side's group of panes and the client area, that
// the user drags to resize what lies on either side. A default slider owns
// the container tree of its side and lays its panes out; the others live in
// a tree between two nodes and belong to that tree's manager.

#include "toolkit/commandbars/ZYSPBaseControlBar.h"

class CZYSPBarContainerManager;
class CZYSPDockingControlBar;

// The orientation bits of a slider's style.
constexpr DWORD ZYSP_SS_HORZ = 1;   // a horizontal bar, dragged up and down
constexpr DWORD ZYSP_SS_VERT = 2;   // a vertical bar, dragged left and right

class CZYSPSlider : public CZYSPBaseControlBar {
    DECLARE_DYNCREATE(CZYSPSlider)
public:
    // parent: the frame, used as the parent when the slider is read from a
    // stored layout.
    explicit CZYSPSlider(BOOL defaultSlider = FALSE, CWnd* parent = nullptr);
    ~CZYSPSlider() override;

    using CZYSPBaseControlBar::CreateEx;
    using CZYSPBaseControlBar::ShowControlBar;

    // ---- Overrides of the root bar ----
    BOOL IsHorizontal() const override { return (m_dwSliderStyle & ZYSP_SS_HORZ) != 0; }
    BOOL AllowFloating() const override;
    // The window's size plus the container tree's.
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    void AdjustButtonLayout() override {}
    void Serialize(CArchive& ar) override;

    // ---- Virtual operations, in their order ----
    virtual void MoveSlider(CSize offset, BOOL adjust = TRUE);
    virtual void AddControlBar(CZYSPDockingControlBar* bar);
    // Back into the node its recent dock information names; null without one.
    virtual CZYSPBaseControlBar* AddRecentControlBar(CZYSPDockingControlBar* bar);
    // bar beside target on the side given by alignment; null when refused.
    virtual CZYSPDockingControlBar* InsertControlBar(CZYSPDockingControlBar* bar, CZYSPDockingControlBar* target,
                                                     DWORD alignment, BOOL after = TRUE);
    virtual BOOL ReplaceControlBar(CZYSPDockingControlBar* oldBar, CZYSPDockingControlBar* newBar);
    virtual void RemoveControlBar(CZYSPDockingControlBar* bar);
    // rect: the side group's rectangle on screen. The slider takes its
    // thickness on the group's inner edge, the tree the rest.
    virtual void RepositionBars(CRect& rect, HDWP& hdwp);
    virtual BOOL AddContainerManagerBeside(CZYSPBarContainerManager& manager, CZYSPDockingControlBar* target,
                                           DWORD alignment);
    virtual BOOL AddContainerManager(CZYSPBarContainerManager& manager, BOOL outerEdge);
    // A default slider that is no auto-hide slider shows exactly while its
    // tree holds a visible pane; answers whether it does.
    virtual BOOL CheckVisibility();
    virtual void ShowControlBar(CZYSPDockingControlBar* bar, BOOL show);
    virtual BOOL CanAnyBarFloat() const;
    virtual void CalcExpectedDockedRect(CWnd* movingWindow, CPoint point, CRect& rect, BOOL& drawTab,
                                        CZYSPDockingControlBar*& target);
    virtual void CheckEmpty();
    virtual BOOL Create(DWORD sliderStyle, const RECT& rect, CWnd* parent, int id = -1,
                        CCreateContext* context = nullptr);
    virtual BOOL CreateEx(DWORD exStyle, DWORD sliderStyle, const RECT& rect, CWnd* parent, int id = -1,
                          CCreateContext* context = nullptr);
    virtual void StopTracking(BOOL apply);

    // ---- Non-virtual ----
    CZYSPDockingControlBar* GetFirstControlBar() const;
    // The tabbed pane of the slider's tree that holds a tab with tabID;
    // null without a tree.
    CZYSPDockingControlBar* FindTabbedBarByTabID(UINT tabID) const;
    CZYSPDockingControlBar* FindContainerOfBar(CZYSPDockingControlBar* bar, BOOL& leftSide) const;
    // The node that holds bar goes into pane's recent dock information.
    void StoreRecentDockInfo(CZYSPDockingControlBar* pane, CZYSPDockingControlBar* bar);

    CZYSPBarContainerManager* GetContainerManager() const { return m_pContainerManager; }
    void SetContainerManager(CZYSPBarContainerManager* manager) { m_pContainerManager = manager; }
    BOOL IsDefault() const { return m_bDefaultSlider; }
    void SetDefault(BOOL defaultSlider) { m_bDefaultSlider = defaultSlider; }
    BOOL IsAutoHideMode() const { return m_bAutoHideMode; }
    void SetAutoHideMode(BOOL autoHide) { m_bAutoHideMode = autoHide; }
    DWORD GetSliderStyle() const { return m_dwSliderStyle; }
    int GetSliderID() const { return m_nID; }
    int GetThickness() const { return m_nWidth; }
    BOOL IsTracking() const { return m_bCaptured != 0; }
    // During a drag: the outline and the area it may cover (screen).
    const CRect& GetDragRect() const { return m_rectDragBounds; }
    const CRect& GetDragLimits() const { return m_rectTrackBounds; }
    int GetMinOffset() const { return m_nMinOffset; }
    int GetMaxOffset() const { return m_nMaxOffset; }

    // The default thickness of a slider.
    static const int m_nDefaultWidth = 4;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnCancelMode();
    afx_msg void OnPaint();
    afx_msg void OnNcDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void PostNcDestroy() override { delete this; }

    // Draws the outline at rect (screen) over the last one, on the desktop.
    void DrawTracker(const CRect& rect, const CRect& last);
    // Hides or shows the window without asking the tree.
    void ShowSlider(BOOL show);

    int m_nID = -1;
    DWORD m_dwSliderStyle = 0;
    int m_nWidth = 0;
    BYTE m_bCaptured = 0;
    BOOL m_bDefaultSlider = FALSE;
    BOOL m_bAutoHideMode = FALSE;
    int m_nMinOffset = 0;
    int m_nMaxOffset = 0;
    int m_nStep = -1;
    CRect m_rectDragBounds;
    CRect m_rectTrackBounds;
    CZYSPBarContainerManager* m_pContainerManager = nullptr;   // owned by a default slider only
    CWnd* m_pParentWndForSerialize = nullptr;                  // not owned

    DECLARE_MESSAGE_MAP()
};
