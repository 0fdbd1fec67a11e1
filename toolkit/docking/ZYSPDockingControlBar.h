#pragma once
// The resizable docking pane: a movable bar with a caption strip carrying its
// title and two caption buttons (close and the auto-hide pin) with their
// tooltips. It docks at a frame side with a default slider of its own or
// beside another pane in that slider's container tree, hides and shows in
// its place there, and keeps its recent places to come back to.

#include "toolkit/commandbars/ZYSPControlBar.h"
#include "toolkit/docking/ZYSPCaptionButton.h"

#include "classlib/CommonControls.h"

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
    int GetCaptionHeight() const override { return IsFloating() ? 0 : m_nCaptionHeight; }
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
    // FALSE, the pane shown where it was, when target has no default slider.
    virtual BOOL DockToWindow(CZYSPDockingControlBar* target, DWORD alignment, LPCRECT rect = nullptr);
    // Every pane of manager goes beside this pane into its slider's tree;
    // FALSE without a slider.
    virtual BOOL DockContainer(CZYSPBarContainerManager& manager, DWORD alignment, int method);
    virtual BOOL IsHideInAutoHideMode() const { return m_bHideInAutoHideMode; }
    virtual BOOL CanSlideOut() const { return TRUE; }
    virtual int GetAnimationMode() const { return m_nAnimationMode; }
    // Hides the pane and lays the frame out.
    virtual void OnPressCloseButton();
    // rect: window coordinates of the caption.
    virtual void DrawCaption(CDC* dc, CRect rect);

    // ---- Non-virtual ----
    static CSize GetCaptionButtonSize() { return CZYSPCaptionButton::GetSize(); }
    // A default slider for alignment's side of parent; slider: an object to
    // create, or null for a new one (deleted again when its window fails).
    static CZYSPSlider* CreateDefaultSlider(DWORD alignment, CWnd* parent, CZYSPSlider* slider = nullptr);
    // Beside target (a pane: on the side under the cursor for the mouse
    // methods 1 and 5, else at rect), back at the recent place (2, 3), or at
    // a frame edge near the cursor without a target.
    BOOL DoDock(CZYSPBaseControlBar* target, LPCRECT rect, int method);
    // bar takes the pane's place in its slider's tree; FALSE without one.
    BOOL ReplaceWith(CZYSPDockingControlBar* bar, BOOL addToManager);
    // The slider whose container tree holds the pane, or null.
    CZYSPSlider* GetDefaultSlider() const;
    // When the handle differs, the old slider's tree lets the pane go first.
    void SetDefaultSlider(HWND slider);

    // ---- What the container tree keeps per pane ----
    int GetLastPercentInContainer() const { return m_nLastPercent; }
    void SetLastPercentInContainer(int percent) { m_nLastPercent = percent; }
    BOOL IsResizingBySlider() const { return m_bIsResizing; }
    void SetResizingBySlider(BOOL resizing) { m_bIsResizing = resizing; }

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
    // The caption of the font's line height and the margins.
    static int CalcCaptionHeight();
    // A frame-changing reposition that keeps place and size.
    void RepaintFrame();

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
    CObject* m_pAutoHideButton = nullptr;   // not owned
    CObject* m_pAutoHideBar = nullptr;      // not owned
    CZYSPCaptionButton m_arrButtons[2];
    CRuntimeClass* m_pTabbedControlBarRTC = nullptr;
    HWND m_hDefaultSlider = nullptr;
    UINT m_nHot = 0;
    UINT m_nHit = 0;
    CToolTipCtrl m_wndToolTip;

    DECLARE_MESSAGE_MAP()
};
