#pragma once
// The bar that a user can move: it keeps its margins, its desired and drag
// rectangles, the drag state, the most recently used floating width and the
// place where it was last docked and floated, and stores that place in the
// registry.

#include "toolkit/commandbars/ZYSPBaseControlBar.h"
#include "toolkit/docking/ZYSPDragFrameImpl.h"
#include "toolkit/docking/ZYSPRecentDockInfo.h"

// Sent to the frame for a bar's context menu: wParam the bar's window,
// lParam the screen point.
extern const UINT ZYSTOOLBAR_POPUPMENU;

// Whether a bar docked in a dock bar stays there: its desired rectangle (on
// screen) overlaps the dock bar by a tenth of its length along the dock
// bar's orientation, or the cursor lies in the dock bar.
BOOL ZYSPDockedBarStays(const CRect& desiredOnScreen, const CRect& dockBarRect, BOOL dockBarHorizontal,
                        CPoint cursor);
// Whether a floating bar docks into the dock bar under the cursor: at once
// inside it; beside it when sensitivity times the bar's share beyond the
// cursor (in percent, times 0.01) reaches the cursor's distance.
BOOL ZYSPFloatingBarDocks(const CRect& barRect, const CRect& dockBarRect, CPoint cursor, int sensitivity);

// The bars' window class "<prefix>:%x:%x:%x:%x" (instance, class style,
// cursor, background), registered on first use; a class that cannot be
// registered is a resource failure.
CString ZYSPBarWindowClass(LPCWSTR prefix);

class CZYSPControlBar : public CZYSPBaseControlBar {
    DECLARE_DYNCREATE(CZYSPControlBar)
public:
    CZYSPControlBar();
    ~CZYSPControlBar() override;

    using CZYSPBaseControlBar::CreateEx;

    // ---- Overrides of the root bar ----
    BOOL IsTabbed() const override;
    BOOL IsResizable() const override { return FALSE; }
    BOOL CanBeDocked(CZYSPDockBar* dockBar) const override;
    BOOL DockToDockBar(CZYSPDockBar* dockBar, LPCRECT rect, int method) override;
    // Refused (FALSE, the bar untouched) while no floating frame can be made.
    BOOL FloatControlBar(CRect rect, int method, bool show) override;
    // A floating frame of the bar's frame class at the screen rectangle the
    // bar takes; null when it cannot be made.
    CZYSPMiniFrameWnd* CreateDefaultMiniframe(CRect rect) override;

    BOOL LoadState(LPCTSTR profileName = nullptr, int id = -1, int index = -1) override;
    BOOL SaveState(LPCTSTR profileName = nullptr, int id = -1, int index = -1) override;
    void AdjustLayout() override;
    // A docked bar leaves its dock bar first.
    void OnBeforeChangeParent(CWnd* newParent, BOOL delay = FALSE) override;
    void OnAfterChangeParent(CWnd* oldParent) override;
    void UndockControlBar(BOOL delay = FALSE) override;
    void DoPaint(CDC* dc) override;

    // ---- Virtual operations, in their order ----
    virtual BOOL IsDragMode() const { return m_bDragMode; }
    virtual CSize GetMinSize() const { return CSize(1, 1); }
    virtual int GetStepValue() const;
    virtual int GetResizeStep() const { return -1; }
    virtual int GetLengthDeficit() const;
    virtual int GetAvailableShrink() const;
    virtual BOOL AllowsRowSiblings() const { return !m_bFullRow; }
    virtual void SetActiveInGroup(BOOL active) { m_bActiveInGroup = active; }
    virtual void SetFullRow(BOOL fullRow) { m_bFullRow = fullRow; }
    virtual BOOL IsFullRow() const { return m_bFullRow; }
    virtual void AttachToDockBar(CZYSPDockBar* dockBar, int method);
    virtual BOOL DockByMouse(CZYSPDockBar* dockBar) { return DockToDockBar(dockBar, nullptr, 1); }
    virtual CSize CalcBarSize(BOOL) { return CSize(0, 0); }
    // Moves the bar to a screen rectangle; sizeChange gets the change.
    virtual void ResizeBar(CSize& sizeChange, CRect newRect, BOOL allowBelowMin);
    // Answers the delta applied.
    virtual int StretchBarBy(int delta);
    virtual CZYSPControlBar* GetBarToFloat(BOOL& handled) { handled = FALSE; return this; }
    // TRUE: the bar should change state (float when docked, dock when
    // floating); dockBar gets the dock bar under the cursor.
    virtual BOOL CheckDockStateChange(int sensitivity, CZYSPDockBar*& dockBar);
    // After a stored layout was loaded: floating, only shown or hidden;
    // docked, docked again at its recent side, row and rectangle, and shown
    // or hidden there.
    virtual void ApplyRestoredDockState(CZYSPDockManager* manager);
    virtual void StopDragging();
    virtual BOOL OnBeforeFloat(CRect&, int) { return TRUE; }
    virtual void OnAfterFloat();
    virtual BOOL Create(LPCTSTR className, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                        DWORD controlBarStyle = 0, CCreateContext* context = nullptr);
    BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id, DWORD controlBarStyle = 0, CCreateContext* context = nullptr) override;
    virtual CSize GetResizeDelta(const CRect& rect) const;
    virtual void AdjustSizeImmediate(BOOL recalcFrame = TRUE);
    virtual void ResumeDragging() { EnterDragMode(FALSE); }
    virtual void OnAfterDockHook() {}
    virtual BOOL OnBeforeDock(CZYSPDockBar*& dockBar, LPCRECT rect, int method);
    virtual void OnAfterDock(CZYSPDockBar*, LPCRECT, int) {}
    virtual void OnBeforeStretch(int&) {}
    virtual void OnAfterStretch(int) {}
    virtual void ChangeParent(CWnd* newParent, int method);
    virtual void SetDragMode(BOOL dragMode) { m_bDragMode = dragMode; }
    // Method 2 (and 4) use the recent dock bar; FALSE when the bar cannot
    // dock there.
    virtual BOOL DoDock(CZYSPDockBar* dockBar, LPCRECT param, int method);
    // FALSE when the bar is not docked or already dragging.
    virtual BOOL EnterDragMode(BOOL changeOffset);
    virtual UINT GetID() const { return m_nID; }
    virtual void StoreRecentDockInfo();

    // ---- Margins, elements and rectangles ----
    void SetBorders(int left = 0, int top = 0, int right = 0, int bottom = 0);
    void SetBordersRect(const CRect& rect) { SetBorders(rect.left, rect.top, rect.right, rect.bottom); }
    // Shrinks rect by the borders, the margins and the gripper.
    void CalcInsideRect(CRect& rect, BOOL horizontal) const;
    // Replaces the elements by count zeroed ones; FALSE when out of memory.
    BOOL AllocElements(int count, int size);
    void UpdateDesiredRect();
    void SetDesiredSize(int cx, int cy);
    void GetDesiredRectOnScreen(CRect& rect) const;
    BOOL IsPointBefore(CPoint point, BOOL inClient = FALSE) const;
    void SetParentWindow(CWnd* wnd);
    void OffsetSavedRect(int dx, int dy) { m_rectSavedDockedRect.OffsetRect(dx, dy); }
    void MoveByAlignment(DWORD alignment, int offset);

    const CRect& GetDesiredRect() const { return m_rectDesired; }
    // Screen: the window at the start of the drag, moved with the cursor.
    const CRect& GetDragRect() const { return m_rectDrag; }
    CPoint GetDragStartPoint() const { return m_dragStartPoint; }
    // Client coordinates: the point of the bar that stays under the cursor.
    void SetDragStartPoint(CPoint point) { m_dragStartPoint = point; }
    // Destroys the floating frame a drag left empty, unless it is keep.
    void ClosePendingMiniFrame(const CWnd* keep);
    CZYSPDragFrameImpl& GetDragFrameImpl() { return m_dragFrame; }
    BOOL IsFirstInGroup() const { return m_bFirstInGroup; }
    BOOL IsLastInGroup() const { return m_bLastInGroup; }
    void SetFirstInGroup(BOOL first) { m_bFirstInGroup = first; }
    void SetLastInGroup(BOOL last) { m_bLastInGroup = last; }
    BOOL IsDragging() const { return m_bDragging; }
    int GetMRUWidth() const { return m_nMRUWidth; }
    void SetMRUWidth(int width) { m_nMRUWidth = width; }
    CZYSPRecentDockInfo& GetRecentDockInfo() { return m_recentDockInfo; }
    const CRect& GetRestoredDockedRect() const { return m_rectRestoredDockedRect; }
    BOOL IsRestoredFloating() const { return m_bRestoredFloating; }
    int GetPinState() const { return m_nPinState; }

    int m_cxLeftBorder = 6;
    int m_cxRightBorder = 6;
    int m_cyTopBorder = 2;
    int m_cyBottomBorder = 2;
    int m_cxGap = 2;

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnCancelMode();
    afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
    afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
    afx_msg void OnDestroy();
    afx_msg void OnNcDestroy();

    // Out of the dock bar and row that hold the bar, if any.
    void LeaveDockBar();
    // Ends a drag without a drop: capture, drag mode and the emptied frame go.
    void CancelDrag();

    BYTE m_bSpare = 0;
    BOOL m_bFirstInGroup = TRUE;
    BOOL m_bLastInGroup = TRUE;
    BOOL m_bActiveInGroup = TRUE;
    int m_nCount = 0;
    BYTE* m_pData = nullptr;   // owned, m_nCount elements
    int m_nMRUWidth = 0x7FFF;
    CRect m_rectDesired;       // parent's client coordinates
    CRect m_rectDrag;
    bool m_bDragging = false;
    UINT m_nID = 0;
    CPoint m_dragStartPoint;   // client coordinates
    CPoint m_lastDragPoint;    // screen
    bool m_bStopDragging = false;
    BOOL m_bDragMode = FALSE;
    CRuntimeClass* m_pMiniFrameRTC = nullptr;   // by name when the mini frame class is linked
    CZYSPDragFrameImpl m_dragFrame;             // the outline of outline dragging
    HWND m_hwndMiniFrameToBeClosed = nullptr;
    BOOL m_bFullRow = FALSE;
    int m_nPinState = 0;
    CZYSPRecentDockInfo m_recentDockInfo{this};
    CRect m_rectRestoredDockedRect;
    BOOL m_bRestoredFloating = FALSE;
    BOOL m_bClickForwarded = FALSE;

    DECLARE_MESSAGE_MAP()
};
