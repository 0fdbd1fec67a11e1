#pragma once
// The floating frame of the toolkit: a small popup with its own caption,
// caption buttons and sizing border that holds one bar while that bar
// floats. It moves itself with the mouse (live, or behind a drag outline),
// docks its bar back into the frame sides, rolls up to its caption when the
// bar asks for it, and keeps its place in the docking layout archive. The
// hosted bar is known by its window handle only: a bar destroyed elsewhere
// simply counts as absent.

#include "ZYSPCaptionButton.h"
#include "ZYSPDragFrameImpl.h"
#include "ZYSPMiniFrameRecord.h"

#include "classlib/Wnd.h"

#include <memory>
#include <vector>

class CDC;
class CZYSPBaseControlBar;
class CZYSPControlBar;
class CZYSPDockBar;
class CZYSPDockManager;

class CZYSPMiniFrameWnd : public CWnd {
    DECLARE_SERIAL(CZYSPMiniFrameWnd)
public:
    CZYSPMiniFrameWnd();
    ~CZYSPMiniFrameWnd() override;

    // ---- Virtual operations, in their order ----
    virtual BOOL CanBeDockedToBar(const CZYSPDockBar* dockBar) const;
    virtual BOOL IsMouseOverFrame() const;
    virtual BOOL IsRollUpDue() const;
    virtual int GetCaptionHeight() const { return m_nCaptionHeight; }
    virtual void AddControlBar(CZYSPBaseControlBar* bar);
    // Answers the bars that remain.
    virtual int RemoveControlBar(CZYSPBaseControlBar* bar, BOOL destroy = FALSE, BOOL hideWhenEmpty = FALSE);
    virtual void ReplaceControlBar(CZYSPBaseControlBar* oldBar, CZYSPBaseControlBar* newBar);
    // The bar that docked when a move ended, or null.
    virtual CZYSPBaseControlBar* DockAtMoveEnd(BOOL& docked);
    virtual void OnBarsChanged() {}
    // Status 0 keep moving, 1 dock at a frame side, 2 become a tab; FALSE
    // when the bar docked.
    virtual BOOL DockFrame(int status, CZYSPBaseControlBar* target, int method);
    virtual void MoveFrameBy(int dx, int dy);
    virtual int GetControlBarCount() const;
    virtual int GetVisibleBarCount() const;
    virtual CZYSPBaseControlBar* GetControlBar() const;
    virtual CZYSPBaseControlBar* GetFirstVisibleBar() const;
    virtual void SizeToContent();
    virtual void GetCaptionText(CString& text) const;
    // The border widths in left, top, right, bottom.
    virtual void CalcBorderSize(CRect& rect) const;
    // A frame of one bar takes no other bars.
    virtual CZYSPBaseControlBar* HitTestDockingTarget(CPoint point, CRect& rect);
    virtual CZYSPBaseControlBar* ControlBarFromPoint(CPoint point, BOOL onlyVisible) const;
    // Window coordinates.
    virtual void GetCaptionRect(CRect& rect) const;
    virtual void AdjustBarLayout();
    virtual void RecalcLayout();
    virtual BOOL SaveState(LPCTSTR profileName, UINT index = static_cast<UINT>(-1));
    virtual BOOL LoadState(LPCTSTR profileName, UINT index = static_cast<UINT>(-1));
    virtual void RestoreAfterLoad(CZYSPDockManager* dockManager);
    virtual void StoreRecentDockInfo(CZYSPBaseControlBar*) {}
    virtual void StoreRecentTabInfo(CZYSPBaseControlBar*, CZYSPBaseControlBar*) {}
    virtual void ShowControlBar(CZYSPBaseControlBar*, BOOL) {}
    virtual LRESULT HitTest(CPoint screenPoint, BOOL detectCaption);
    virtual void ValidateControlBar();
    virtual BOOL Create(LPCTSTR title, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0);
    virtual BOOL CreateEx(DWORD exStyle, LPCTSTR title, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0);
    using CWnd::CreateEx;
    virtual void OnMovingStateChanged(BOOL moving);
    // Nothing when already moving.
    virtual BOOL StartMoving(HWND pendingWindow = nullptr);
    virtual void DrawBorder(CDC* dc);
    virtual void StoreRecentFloatingRect();
    virtual BOOL CanBeClosed() const { return TRUE; }
    // Hides the frame and its bar; nothing is destroyed.
    virtual void CloseMiniFrame();
    virtual int GetDockingMode() const;
    virtual CZYSPBaseControlBar* DockByOutline(BOOL& docked);
    virtual void CalcMinSize(CSize barMinSize, MINMAXINFO* info);
    virtual void CheckRollUp();
    virtual void StartRollUpIfAllowed();
    virtual void StopRollUpIfNotRequired();

    // The border widths (left, top, right, bottom fields) of a frame that
    // hosts bar: 3 pixels around a toolbar, the system's sizing frame else.
    static CRect BorderSizeFor(const CZYSPBaseControlBar* bar);

    // ---- The class's lists ----
    // Redraws every live mini frame: the look changed.
    static void RedrawAll();
    static const std::vector<HWND>& GetMiniFrames();
    // Enters or removes bar under its control id; a bar without an id only
    // through the tabs of a tabbed pane.
    static void AddRemoveBarFromMap(CZYSPBaseControlBar* bar, BOOL add);
    static CZYSPBaseControlBar* FindFloatingBarByID(UINT id);
    // Frames created by Serialize take this as parent and dock site.
    static void SetParentForLoading(CWnd* frame) { s_parentForLoading = frame ? frame->GetSafeHwnd() : nullptr; }

    // ---- Tear-off ----
    // Drags the frame of a bar just torn off popupMenu under the mouse until
    // a release (TRUE: the menu closes) or Esc or the right button (FALSE:
    // the menu shows again; the caller lets the bar go).
    BOOL TrackTornOffBar(CWnd* popupMenu);

    // ---- Caption buttons ----
    // Bit 1 pin, 2 close (only for a bar that can be closed).
    void SetCaptionButtons(int buttons);
    int GetCaptionButtons() const { return m_nCaptionButtons; }
    const std::vector<std::unique_ptr<CZYSPCaptionButton>>& GetCaptionButtonList() const { return m_buttons; }
    // The button at a screen point, or null.
    CZYSPCaptionButton* FindButton(CPoint screenPoint) const;

    // ---- State ----
    CWnd* GetDockSite() const { return m_hDockSite ? CWnd::FromHandle(m_hDockSite) : nullptr; }
    CZYSPDockManager* GetDockManager() const;
    BOOL IsMoving() const { return m_bCaptured; }
    BOOL IsRolledUp() const { return m_bRolledUp; }
    int GetUnrolledHeight() const { return m_nHeightBeforeRollUp; }
    BOOL IsPinned() const { return m_bPinned; }
    void SetPinned(BOOL pinned) { m_bPinned = pinned; }
    BOOL IsCaptionActive() const { return m_bActive; }
    BOOL IsRollUpRunning() const { return m_nRollTimerID != 0; }
    BOOL IsDockingTimerRunning() const { return m_nDockTimerID != 0; }
    // Starts (delay > 0) or stops the docking hold timer.
    void SetDockingTimer(UINT delay);
    // 0 none, 1 about to dock at a side, 2 about to become a tab; the border
    // follows it.
    void SetDockingStatus(int status);
    int GetDockingStatus() const { return m_nDockingStatus; }
    const CRect& GetRecentFloatingRect() const { return m_rectRecentFloatingRect; }
    CZYSPDragFrameImpl& GetDragFrameImpl() { return m_dragFrameImpl; }
    // The outline drawn at once, before the mouse has moved the drag distance.
    void MoveDragFrameNow() { m_dragFrameImpl.MoveDragFrame(TRUE); }
    // The stored record of this frame, as Serialize writes it.
    ZYSPMiniFrameRecord MakeRecord() const;

    void Serialize(CArchive& ar) override;
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    void PostNcDestroy() override;

    BOOL m_bBlockMove = FALSE;   // the next mouse move only clears it

    static const UINT kDockingTimer = 4;
    static const UINT kRollUpTimer = 5;
    static const UINT kRollUpPeriod = 250;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnNcDestroy();
    afx_msg void OnClose();
    afx_msg BOOL OnNcCreate(LPCREATESTRUCT lpcs);
    afx_msg BOOL OnNcActivate(BOOL active);
    afx_msg void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnNcPaint();
    afx_msg void OnNcMouseMove(UINT hitTest, CPoint point);
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnSizing(UINT side, LPRECT rect);
    afx_msg void OnMoving(UINT side, LPRECT rect);
    afx_msg void OnWindowPosChanging(WINDOWPOS* pos);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnCancelMode();
    afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
    afx_msg int OnMouseActivate(CWnd* desktop, UINT hitTest, UINT message);
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
    afx_msg void OnExitSizeMove();
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnFloatStatus(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPrint(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCheckEmptyState(WPARAM wParam, LPARAM lParam);

    // Border, caption, caption buttons and title onto a DC of the window.
    void PaintNonClient(CDC* dc);
    // The hosted bar as a movable bar, or null.
    CZYSPControlBar* GetHostedControlBar() const;
    BOOL HostsToolBar() const;
    void LayoutCaptionButtons();
    void RedrawCaptionButton(const CZYSPCaptionButton* button);
    void UpdateHotButton(CPoint screenPoint);
    void StartRollUp();
    void StopRollUp();
    // Ends a running move: capture, flag and the moving state.
    void EndMoving();
    // Docks the hosted bar back at its recent docked place (double-click
    // method); FALSE when it may not dock or did not.
    BOOL DockBarBack();
    void SetCaptionActive(BOOL active);

    BOOL m_bActive = FALSE;              // caption drawn active
    int m_nCaptionHeight = 0;
    std::vector<std::unique_ptr<CZYSPCaptionButton>> m_buttons;   // owned, leftmost last
    int m_nCaptionButtons = 0;
    CZYSPBaseControlBar* m_pDockingTarget = nullptr;   // not owned
    HWND m_hEmbeddedBar = nullptr;
    BOOL m_bCaptured = FALSE;            // moving with the mouse
    int m_nDockingStatus = 0;
    int m_nMinTrackWidth = 0;
    int m_nMinTrackHeight = 0;
    UINT m_nHitPressed = 0;
    UINT m_nHot = 0;
    CRect m_rectRedraw;                  // clips the non-client painting when not empty
    UINT_PTR m_nDockTimerID = 0;
    UINT_PTR m_nRollTimerID = 0;
    BOOL m_bRolledUp = FALSE;
    int m_nHeightBeforeRollUp = 0;
    BOOL m_bPinned = FALSE;
    CZYSPDragFrameImpl m_dragFrameImpl;
    BOOL m_bHideWhenEmpty = FALSE;
    HWND m_hDockSite = nullptr;
    HWND m_hPendingWnd = nullptr;        // destroyed when the move ends
    HWND m_hWndToRestoreFocus = nullptr;
    int m_nRestoredEmbeddedBarID = 0;
    CRect m_rectRecentFloatingRect{0, 0, 100, 100};

    static HWND s_parentForLoading;

    DECLARE_MESSAGE_MAP()
};
