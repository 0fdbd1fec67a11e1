#pragma once
// The floating frame of panes made to float together: it holds a layout of
// panes and sliders in a container tree of its own, as a frame side does,
// takes more panes beside the ones it holds, merges with another such frame,
// and docks back as one group. A frame with one visible pane shows that
// pane's title in its own caption.

#include "ZYSPBarContainerManager.h"
#include "ZYSPMiniFrameWnd.h"

class CZYSPDockingControlBar;

class CZYSPMultiMiniFrameWnd : public CZYSPMiniFrameWnd {
    DECLARE_SERIAL(CZYSPMultiMiniFrameWnd)
public:
    CZYSPMultiMiniFrameWnd() = default;
    ~CZYSPMultiMiniFrameWnd() override = default;

    // ---- Overrides ----
    BOOL CanBeDockedToBar(const CZYSPDockBar* dockBar) const override;
    // Only the first pane arrives this way; later ones dock in.
    void AddControlBar(CZYSPBaseControlBar* bar) override;
    int RemoveControlBar(CZYSPBaseControlBar* bar, BOOL destroy = FALSE, BOOL hideWhenEmpty = FALSE) override;
    void ReplaceControlBar(CZYSPBaseControlBar* oldBar, CZYSPBaseControlBar* newBar) override;
    // One visible pane: its own caption goes, the frame's shows its title.
    void OnBarsChanged() override;
    BOOL DockFrame(int status, CZYSPBaseControlBar* target, int method) override;
    int GetControlBarCount() const override;
    int GetVisibleBarCount() const override;
    CZYSPBaseControlBar* GetControlBar() const override;
    CZYSPBaseControlBar* GetFirstVisibleBar() const override;
    void GetCaptionText(CString& text) const override;
    CZYSPBaseControlBar* HitTestDockingTarget(CPoint point, CRect& rect) override;
    CZYSPBaseControlBar* ControlBarFromPoint(CPoint point, BOOL onlyVisible) const override;
    void AdjustBarLayout() override;
    void RecalcLayout() override;
    BOOL SaveState(LPCTSTR profileName, UINT index = static_cast<UINT>(-1)) override;
    BOOL LoadState(LPCTSTR profileName, UINT index = static_cast<UINT>(-1)) override;
    void RestoreAfterLoad(CZYSPDockManager* dockManager) override;
    void StoreRecentDockInfo(CZYSPBaseControlBar* bar) override;
    void ShowControlBar(CZYSPBaseControlBar* bar, BOOL show) override;
    void ValidateControlBar() override;
    void StoreRecentFloatingRect() override;
    void CloseMiniFrame() override;
    CZYSPBaseControlBar* DockByOutline(BOOL& docked) override;
    void StartRollUpIfAllowed() override;
    void StopRollUpIfNotRequired() override;
    void Serialize(CArchive& ar) override;

    // ---- Operations, in their order ----
    // Merges otherFrame's panes in at the cursor; TRUE when nothing docked.
    virtual BOOL DockMiniFrame(CZYSPMiniFrameWnd* otherFrame, int method);
    // Docks bar beside the pane under the cursor; TRUE when nothing docked.
    virtual BOOL DockControlBarAtCursor(CZYSPDockingControlBar* bar);
    // Back into the node of this frame its recent floating place names.
    virtual BOOL DockRecentControlBar(CZYSPDockingControlBar* bar);
    // Docks bar back at its recent docked place.
    virtual void DockBarBack(CZYSPDockingControlBar* bar);
    virtual BOOL RegisterBar(CZYSPBaseControlBar* bar);
    // A bar that lives in this frame, inserted next to target: nothing to
    // do, the frame's tree places it; FALSE when target is not one of this
    // frame's.
    virtual BOOL InsertControlBar(CZYSPBaseControlBar* bar, CZYSPBaseControlBar* target, BOOL after);

    CZYSPBarContainerManager& GetContainerManager() { return m_barContainerManager; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnSizing(UINT side, LPRECT rect);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg LRESULT OnCheckEmptyState(WPARAM wParam, LPARAM lParam);

    // The panes in layout order.
    std::vector<CZYSPDockingControlBar*> Panes() const;
    // Ends the docking: the emptied frame goes, the rest follows the drag.
    void FinishDocking(CZYSPDockingControlBar* target, CZYSPBaseControlBar* firstVisible, int method);
    // The panes leave this frame for the frame side under the cursor.
    BOOL DockAtFrameSide(DWORD side, BOOL outer);

    CZYSPBarContainerManager m_barContainerManager;

    DECLARE_MESSAGE_MAP()
};
