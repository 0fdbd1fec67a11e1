#pragma once
// The resizable docking pane: a movable bar with a caption strip carrying its
// title and two caption buttons (close and the auto-hide pin) with their
// tooltips. It docks at a frame side with a default slider of its own or
// beside another pane in that slider's container tree, hides and shows in
// its place there, and keeps its recent places to come back to.

#include "toolkit/commandbars/ZYSPControlBar.h"
#include "toolkit/docking/ZYSPCaptionButton.h"

#include "classlib/CommonControls.h"

class CZYSPAutoHideButton;
class CZYSPAutoHideToolBar;
class CZYSPBarContainerManager;
class CZYSPSlider;

// Kinds of a pane's caption buttons (the hit-test codes it answers over them).
constexpr UINT ZYSP_HTCLOSE = HTOBJECT;   // 19, close
constexpr UINT ZYSP_HTPIN = HTMAXBUTTON;  // 9, auto-hide pin

// What a pane may do unless told otherwise: float, auto-hide, resize, close.
constexpr DWORD ZYSP_PANE_STYLE = ZYSP_CBRS_FLOAT | ZYSP_CBRS_AUTOHIDE | ZYSP_CBRS_RESIZE | ZYSP_CBRS_CLOSE;

class CZYSPDockingControlBar : public CZYSPControlBar {
    DECLARE_SERIAL(CZYSPDockingControlBar)
public:
    CZYSPDockingControlBar();
    ~CZYSPDockingControlBar() override;

    // The movable bar's creation stays for bars made by window class.
    using CZYSPControlBar::Create;
    using CZYSPControlBar::CreateEx;

    // ---- Overrides of the root and movable bars ----
    void Serialize(CArchive& ar) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL IsResizable() const override { return TRUE; }
    BOOL IsVisible() const override;
    // Another pane, or a window whose parent is one.
    BOOL CanAcceptBar(const CZYSPBaseControlBar* bar) const override;
    BOOL IsDockingPane() const override { return TRUE; }
    // A pane floating alone has the frame's caption; in a multi mini frame
    // it keeps its own while it shares the frame.
    int GetCaptionHeight() const override { return HasOwnCaption() ? m_nCaptionHeight : 0; }
    BOOL IsInMultiMiniFrame() const override;
    // The caption height follows the flag when the pane has a caption.
    void EnableGripper(BOOL enable) override;
    BOOL DockToFrameWindow(DWORD alignment, LPCRECT rect = nullptr, DWORD dockingFlags = 1,
                           CZYSPBaseControlBar* bar = nullptr, int row = -1, BOOL outerEdge = FALSE) override;
    // The tooltips follow the caption buttons.
    void AdjustLayout() override;
    // Into a mini frame or a tab window the pane leaves its slider first.
    void OnBeforeChangeParent(CWnd* newParent, BOOL delay = FALSE) override;
    void OnAfterChangeParent(CWnd* oldParent) override;
    void ShowControlBar(BOOL show, BOOL delay, BOOL activate) override;
    // Out of its slider's tree and the dock manager's list.
    void UndockControlBar(BOOL delay = FALSE) override;
    // Recomputes the active flag; the caption repaints when it changed.
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    // The window's current size.
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    BOOL OnBeforeFloat(CRect& rect, int method) override;
    // A pane never goes on dragging after it docked.
    void ResumeDragging() override {}
    void OnAfterDock(CZYSPDockBar* dockBar, LPCRECT rect, int method) override;
    // A dock through the movable bar's entry point: the dock bar as target.
    BOOL DoDock(CZYSPDockBar* dockBar, LPCRECT rect, int method) override;
    BOOL EnterDragMode(BOOL changeOffset) override;
    void StoreRecentDockInfo() override;
    // Dropped beside a docked pane or at a frame edge the pane docks there
    // (null, handled set); into a multi mini frame that frame takes it;
    // elsewhere the pane itself floats. Null with Ctrl held or over itself.
    CZYSPControlBar* GetBarToFloat(BOOL& handled) override;
    // Whether the dock manager offers a place at the cursor; a pane has no
    // dock bar to name.
    BOOL CheckDockStateChange(int sensitivity, CZYSPDockBar*& dockBar) override;

    // ---- Virtual operations, in their order ----
    virtual BOOL Create(LPCTSTR title, CWnd* parent, CSize size, BOOL hasGripper, UINT id,
                        DWORD style = WS_CHILD | WS_VISIBLE | CBRS_LEFT, DWORD tabbedStyle = 0x20,
                        DWORD controlBarStyle = ZYSP_PANE_STYLE);
    virtual BOOL Create(LPCTSTR title, CWnd* parent, const RECT& rect, BOOL hasGripper, UINT id, DWORD style,
                        DWORD tabbedStyle = 0x20, DWORD controlBarStyle = ZYSP_PANE_STYLE,
                        CCreateContext* context = nullptr);
    virtual BOOL CreateEx(DWORD exStyle, LPCTSTR title, CWnd* parent, const RECT& rect, BOOL hasGripper, UINT id,
                          DWORD style, DWORD tabbedStyle = 0x20, DWORD controlBarStyle = ZYSP_PANE_STYLE,
                          CCreateContext* context = nullptr);
    // Screen rectangles of the tab strips; a plain pane has none.
    virtual void GetTabArea(CRect& top, CRect& bottom) const;
    virtual BOOL IsTabLocationBottom() const { return TRUE; }
    // point on screen. The hit-test code, a caption button's kind, or -2 for
    // the default answer.
    virtual int HitTest(CPoint point, BOOL detectCaption = FALSE);
    virtual int ReservedPassTo(CObject*) { return 0; }
    virtual BOOL IsAutoHideMode() const { return m_bPinState; }
    virtual BOOL ReservedIsPlainPane() const { return TRUE; }
    // 3 on the caption or a tab strip, 2 in the band of width sensitivity
    // inside the rest of the window, 0 elsewhere.
    virtual int GetDockingStatusAt(CPoint point, int sensitivity);
    // The pane becomes a tab of target (or of the tabbed pane holding it); a
    // tabbed pane is made in target's place when there is none. Answers the
    // pane, or the tabbed pane when this pane was a tabbed pane whose tabs
    // were merged; null when either is no docking pane or it failed.
    virtual CZYSPDockingControlBar* AttachToTabbedBar(CZYSPDockingControlBar* target, int method,
                                                      BOOL setActive = TRUE,
                                                      CZYSPDockingControlBar** tabbedBar = nullptr);
    // A new auto-deleting tabbed pane in the pane's place, or null.
    virtual CZYSPDockingControlBar* CreateTabbedControlBar();
    // FALSE, the pane shown where it was, when target has no default slider.
    virtual BOOL DockToWindow(CZYSPDockingControlBar* target, DWORD alignment, LPCRECT rect = nullptr);
    // Every pane of manager goes beside this pane into its slider's tree;
    // FALSE without a slider.
    virtual BOOL DockContainer(CZYSPBarContainerManager& manager, DWORD alignment, int method);
    // mode TRUE: the pane leaves its place for a button on the strip of
    // alignment (on toolBar, or a new toolbar), stays out until the mouse
    // leaves (useTimer) or slides in at once; answers the toolbar, null when
    // it could not. mode FALSE: the pane's strip brings its group back.
    virtual CZYSPAutoHideToolBar* SetAutoHideMode(BOOL mode, DWORD alignment, CZYSPAutoHideToolBar* toolBar = nullptr,
                                                  BOOL useTimer = TRUE);
    virtual BOOL IsHideInAutoHideMode() const { return m_bHideInAutoHideMode; }
    // FALSE while the pane slides in.
    virtual BOOL CanSlideOut() const { return !(m_bIsSliding && m_bIsHiding); }
    virtual int GetAnimationMode() const { return m_nAnimationMode; }
    // A tab records which tabbed pane held it.
    virtual void StoreRecentTabInfo();
    // Leaves auto-hide mode first, then hides the pane and lays the frame out.
    virtual void OnPressCloseButton();
    // rect: window coordinates of the caption.
    virtual void DrawCaption(CDC* dc, CRect rect);
    // A slid-out pane that is neither focused nor under the cursor slides
    // in; TRUE when it started to.
    virtual BOOL CheckStopSlideCondition();
    virtual BOOL IsSlideFinished(BOOL slideOut);
    // One animation step.
    virtual BOOL OnSlide(BOOL slideOut);

    // ---- Non-virtual ----
    static CSize GetCaptionButtonSize() { return CZYSPCaptionButton::GetSize(); }
    // A default slider for alignment's side of parent; slider: an object to
    // create, or null for a new one (deleted again when its window fails).
    static CZYSPSlider* CreateDefaultSlider(DWORD alignment, CWnd* parent, CZYSPSlider* slider = nullptr);
    // Beside target (a pane: on the side under the cursor for the mouse
    // methods 1 and 5, else at rect), back at the recent place (2, 3), or at
    // a frame edge near the cursor without a target.
    BOOL DoDock(CZYSPBaseControlBar* target, LPCRECT rect, int method);
    // The dock manager's docking status at the cursor for this pane (0, 2
    // beside target or at a frame edge without one, 3 into target's tabs);
    // asked of the frame the pane belongs to, floating or not.
    int GetDockingStatus(int sensitivity, CZYSPBaseControlBar*& target);
    // DoDock between the before- and after-dock steps, as a dock bar's
    // DockToDockBar does for bars.
    BOOL DockToTarget(CZYSPBaseControlBar* target, int method);
    // bar takes the pane's place in its slider's tree; FALSE without one.
    BOOL ReplaceWith(CZYSPDockingControlBar* bar, BOOL addToManager);
    // Out (slideOut) or in, in steps on the slide timer or at once; nothing
    // outside auto-hide mode.
    void Slide(BOOL slideOut, BOOL useTimer);
    // Out of auto-hide mode: the button goes, the pane becomes a tab of
    // tabbedBar or comes back at its recent place.
    void UnsetAutoHideMode(CZYSPDockingControlBar* tabbedBar);
    // The slider whose container tree holds the pane, or null.
    CZYSPSlider* GetDefaultSlider() const;
    // When the handle differs, the old slider's tree lets the pane go first.
    void SetDefaultSlider(HWND slider);

    // ---- What the container tree keeps per pane ----
    int GetLastPercentInContainer() const { return m_nLastPercent; }
    void SetLastPercentInContainer(int percent) { m_nLastPercent = percent; }
    BOOL IsResizingBySlider() const { return m_bIsResizing; }
    void SetResizingBySlider(BOOL resizing) { m_bIsResizing = resizing; }

    // ---- Auto-hide ----
    // Set by the pane's button when it is made.
    void SetAutoHideParents(CZYSPAutoHideToolBar* toolBar, CZYSPAutoHideButton* button)
    {
        m_pAutoHideBar = toolBar;
        m_pAutoHideButton = button;
    }
    CZYSPAutoHideToolBar* GetAutoHideToolBar() const { return m_pAutoHideBar; }
    // The size the pane slides out to (dock-site coordinates).
    const CRect& GetFullRect() const { return m_rectRestored; }
    CZYSPAutoHideButton* GetAutoHideButton() const { return m_pAutoHideButton; }
    BOOL IsSliding() const { return m_bIsSliding; }
    int GetSlideStepCount() const { return m_nSlideStep; }
    int GetSlideDelta() const { return m_nSlideDelta; }
    BOOL IsMouseLeaveCheckRunning() const { return m_nAutoHideConditionTimerID != 0; }
    // The strip the pane's button stands on, or null.
    CZYSPDockBar* GetAutoHideStrip() const;

    // ---- State the tests and the looks read ----
    BOOL IsActive() const { return m_bActive; }
    BOOL HasCaption() const { return m_bHasCaption; }
    const CZYSPCaptionButton& GetCaptionButton(int index) const { return m_arrButtons[index]; }
    UINT GetHotButton() const { return m_nHot; }
    UINT GetPressedButton() const { return m_nHit; }
    CToolTipCtrl& GetToolTip() { return m_wndToolTip; }
    BOOL IsEnteringDrag() const { return m_bPrepareToFloat; }
    // Whether the pin may be used: a default slider on a side that allows
    // auto-hide, and a pane that can auto-hide.
    BOOL IsPinAvailable() const;

    // ---- Class-wide values ----
    static int m_nCaptionMargin;
    static int m_nCaptionTextInset;
    static BOOL m_bHideDisabledButtons;
    static int m_nDefaultAnimationMode;
    // The hide-auto-hidden-panes switch (the docking panes' layout option).
    static BOOL m_bHideInAutoHideMode;
    // The period of the check that slides a pane in once the mouse left it.
    static int m_nTimeOutBeforeAutoHide;
    static int m_nSlideDefaultTimeOut;
    static int m_nSlideSteps;
    static BOOL m_bDisableAnimation;
    // Window timers of the slide machine.
    static const UINT kSlideInTimer = 1;
    static const UINT kSlideOutTimer = 2;
    static const UINT kMouseLeaveTimer = 3;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    afx_msg void OnNcPaint();
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnNcLButtonDown(UINT hitTest, CPoint point);
    afx_msg void OnClose();
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnDestroy();
    afx_msg void OnNcMouseMove(UINT hitTest, CPoint point);
    afx_msg void OnCancelMode();
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR id);

    // The caption button under a screen point, or null.
    CZYSPCaptionButton* FindButton(CPoint point);
    CZYSPCaptionButton* FindButtonByKind(UINT kind);
    // Hot and highlight follow the cursor (screen); the mouse is held while
    // a button is hot and none pressed.
    void OnTrackCaptionButtons(CPoint point);
    // Repaints one button through a clipped non-client paint.
    void RedrawButton(const CZYSPCaptionButton* button);
    // The pressed and hot buttons lose their marks; answers the pressed kind.
    UINT ReleaseButtons();
    BOOL HasOwnCaption() const { return !IsFloating() || IsInMultiMiniFrame(); }
    // The caption of the font's line height and the margins.
    static int CalcCaptionHeight();
    // A frame-changing reposition that keeps place and size.
    void RepaintFrame();
    void KillSlideTimer();
    void KillMouseLeaveTimer();
    // The pane's extent across its side: its height on a top or bottom side.
    int ExtentAcross(const CRect& rect) const;

    BYTE m_bPrepareToFloat = FALSE;   // entering-drag flag
    BYTE m_bReadyToFloat = FALSE;     // the cursor was inside during this press
    int m_nCaptionHeight = 0;
    BOOL m_bHasCaption = FALSE;
    BOOL m_bActive = FALSE;
    CRect m_rectRedraw;               // a single button's repaint, window coordinates
    int m_nLastPercent = 100;
    BOOL m_bPinState = FALSE;         // auto-hide mode
    UINT_PTR m_nAutoHideConditionTimerID = 0;
    UINT_PTR m_nSlideTimer = 0;
    int m_nSlideStep = 0;
    int m_nSlideDelta = 0;
    CRect m_rectRestored;             // full rectangle
    BOOL m_bIsSliding = FALSE;
    BOOL m_bIsResizing = FALSE;
    BOOL m_bIsHiding = FALSE;
    int m_nAnimationMode = 1;
    CZYSPAutoHideButton* m_pAutoHideButton = nullptr;   // not owned
    CZYSPAutoHideToolBar* m_pAutoHideBar = nullptr;     // not owned
    CZYSPCaptionButton m_arrButtons[2];
    CRuntimeClass* m_pTabbedControlBarRTC = nullptr;
    HWND m_hDefaultSlider = nullptr;
    UINT m_nHot = 0;
    UINT m_nHit = 0;
    CToolTipCtrl m_wndToolTip;

    DECLARE_MESSAGE_MAP()
};
