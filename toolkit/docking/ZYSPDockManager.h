#pragma once
// The docking manager that every toolkit frame embeds. It owns nothing but
// lists: the dock bars on the frame's sides, the bars docked to the frame,
// the auto-hide sliders and the floating frames. It lays them out inside the
// frame's client area in one deferred batch, decides where a dragged bar
// would dock, and hides and shows bars for print preview and in-place
// activation.

#include "classlib/Geometry.h"
#include "classlib/List.h"
#include "classlib/Object.h"

#include <windows.h>

#include <functional>
#include <utility>
#include <vector>

class CArchive;
class CFrameWnd;
class CWnd;
class CZYSPAutoHideToolBar;
class CZYSPBaseControlBar;
class CZYSPControlBar;
class CZYSPDockBar;
class CZYSPDockingControlBar;
class CZYSPSlider;

// One auto-hidden pane of a stored layout: what brings it back to its
// strip. Copyable; the pane is remembered, not stored.
struct ZYSP_AUTOHIDEBAR_SAVE_INFO {
    int m_nBarID = -1;
    DWORD m_dwBarAlignment = 0;   // the side of its strip
    BOOL m_bIsVisible = FALSE;
    CRect m_rectBar;              // screen
    std::vector<int> m_lstSiblingBars;
    BOOL m_bFirstInGroup = TRUE;
    BOOL m_bLastInGroup = TRUE;
    BOOL m_bActiveInGroup = TRUE;
    CZYSPDockingControlBar* m_pSavedBar = nullptr;   // not owned, not stored

    // The values of pane, auto-hidden now.
    static ZYSP_AUTOHIDEBAR_SAVE_INFO Of(CZYSPDockingControlBar* pane);
    // Archive errors are the archive's exceptions.
    void Serialize(CArchive& ar);
};

class CZYSPDockManager : public CObject {
    DECLARE_DYNAMIC(CZYSPDockManager)
public:
    CZYSPDockManager() = default;
    ~CZYSPDockManager() override;

    // ---- Virtual operations, in their order ----
    // The docking layout: storing writes it, loading only fills the loaded
    // lists that SetDockState applies. Archive errors are the archive's
    // exceptions.
    void Serialize(CArchive& ar) override;
    // alignment: the side whose edge band holds the point.
    virtual CZYSPBaseControlBar* ControlBarFromPointWithEdge(CPoint point, int sensitivity, DWORD& alignment,
                                                             CRuntimeClass* runtimeClass,
                                                             const CZYSPBaseControlBar* barToIgnore);
    // The first listed bar of runtimeClass (when given) whose window
    // rectangle, grown by sensitivity unless exactBar, holds the screen point.
    virtual CZYSPBaseControlBar* ControlBarFromPoint(CPoint point, int sensitivity, BOOL exactBar,
                                                     CRuntimeClass* runtimeClass, BOOL checkVisibility = FALSE,
                                                     const CZYSPBaseControlBar* barToIgnore = nullptr);
    virtual CWnd* MiniFrameFromPoint(CPoint point, CWnd* frameToIgnore, BOOL multiOnly);
    // Status 0 none, 2 dock after the delay, 3 attach as a tab; bar gets
    // the target: a docked pane under the point answers for itself.
    virtual int DetermineBarAndStatus(CPoint point, int sensitivity, DWORD enabledSides, CZYSPBaseControlBar*& bar,
                                      const CZYSPBaseControlBar* barToIgnore,
                                      const CZYSPBaseControlBar* movingBar);
    virtual BOOL AddMiniFrame(CWnd* frame);
    virtual BOOL RemoveMiniFrame(CWnd* frame);
    // A bar listed with id in the auto-hide list, then in the bar list and
    // the dock bars.
    virtual CZYSPBaseControlBar* FindBarByID(UINT id, BOOL searchMiniFrames);
    virtual CZYSPDockBar* FindDockBar(DWORD alignment, BOOL fromHead);
    virtual CZYSPDockBar* FindDockBarByControlBar(const CZYSPBaseControlBar* bar);
    virtual void SyncDesiredRects();
    virtual BOOL RecalcLayout(BOOL notify = TRUE);
    // One pass over the bar list in one deferred batch: hdwp is the
    // caller's batch, or null for one of its own.
    virtual void AdjustDockingLayout(HDWP hdwp = nullptr);
    // The layout in the value "DockingCBAndSliders" of the key
    // "<path>ZYSPDockManager-<frameId>", after each bar's own values.
    // TRUE when the value was written.
    virtual BOOL SaveState(LPCTSTR profilePath, UINT frameId);
    // TRUE when the value was found and read whole; a damaged value leaves
    // nothing behind and SetDockState does nothing.
    virtual BOOL LoadState(LPCTSTR profilePath, UINT frameId);
    // Applies what LoadState read.
    virtual void SetDockState();
    virtual BOOL ShowControlBars(BOOL show);
    virtual void OnActivateFrame(BOOL activate);
    // One step of a floating frame's move: TRUE lets the move go on, FALSE
    // when its bar docked. A toolbar docks onto the dock bar under the
    // cursor once the cursor rested there for the docking delay; Ctrl
    // never docks.
    virtual BOOL OnMoveMiniFrame(CWnd* miniFrame);
    // Cuts a rectangle docked on alignment to the global share of the
    // client area; TRUE when it was cut.
    virtual BOOL AdjustRectToClientArea(CRect& rect, DWORD alignment);

    // ---- Setting up ----
    // Stores the embedding frame; called from the frame's WM_CREATE.
    BOOL Create(CFrameWnd* frame);
    CFrameWnd* GetDockSiteFrameWnd() const { return m_frame; }
    // Dock bars for the requested sides, top, bottom, left, right; FALSE at
    // the first that cannot be made, the earlier ones staying.
    BOOL EnableDocking(DWORD sides);
    BOOL EnableAutoHideBars(DWORD sides);

    // ---- The lists ----
    // FALSE when bar is already in the list it goes to.
    BOOL AddControlBar(CZYSPBaseControlBar* bar, BOOL tail = TRUE, BOOL autoHide = FALSE,
                       BOOL insertBeforeFloating = FALSE);
    // FALSE when bar is listed already or target is not; the bar's dock site
    // stays as it is.
    BOOL InsertControlBar(CZYSPBaseControlBar* bar, CZYSPBaseControlBar* target, BOOL after = TRUE);
    // Takes bar out of the bar list (the auto-hide list when autoHide);
    // nothing when it is not listed.
    void RemoveControlBarFromDockManager(CZYSPBaseControlBar* bar, BOOL destroy = TRUE, BOOL adjustLayout = FALSE,
                                         BOOL autoHide = FALSE);
    // dockBarId 0: the first dock bar that takes the bar.
    void DockControlBar(CZYSPBaseControlBar* bar, UINT dockBarId = 0, LPCRECT rect = nullptr);

    // ---- Layout ----
    // Places rect against the side of bounds, full length along it.
    void AlignByRect(const CRect& bounds, CRect& rect, DWORD alignment, BOOL horizontal, BOOL resizable) const;
    // Within the sensitivity outside the outer-edge bounds (outer TRUE), else
    // across the edges of the client-area bounds, on a side with a dock bar.
    BOOL IsPointNearDockBar(CPoint point, DWORD& alignment, BOOL& outer) const;
    // The outline of a pending dock at point (screen); empty when none.
    void CalcExpectedDockedRect(CWnd* movingWindow, CPoint point, CRect& rect, BOOL& drawTab,
                                CZYSPBaseControlBar*& target);
    void BringBarsToTop(DWORD alignment = 0, BOOL excludeDocked = TRUE);

    // ---- Auto-hide ----
    // A button for pane on toolBar (a new toolbar docked into the strip of
    // the pane's side when null); pane's slider joins the auto-hide list and
    // the pane is placed out over the frame. The toolbar, or null without a
    // strip on that side.
    CZYSPAutoHideToolBar* AutoHideBar(CZYSPDockingControlBar* pane, CZYSPAutoHideToolBar* toolBar);
    // visible: slider and pane take their place out over the frame against
    // the outer edge; else they lie just beyond it, behind the strip.
    BOOL AlignAutoHideBar(CZYSPSlider* slider, BOOL visible);
    // Every slid-out auto-hidden pane but paneToKeep slides in.
    void HideAutoHideBars(CZYSPDockingControlBar* paneToKeep = nullptr, BOOL immediately = FALSE);
    void BringAutoHideStripsToTop();
    // The corner offsets of the strips, so that adjacent sides do not
    // overlap.
    void CalcAutoHideCorners();

    // ---- Docking a dragged floating frame ----
    // How long the cursor must rest before the dock: over a dock bar 200 ms;
    // over a docking pane, or without a target at a frame edge (status 2),
    // 220 ms; 0 docks at once.
    int GetDockingDelay(const CZYSPBaseControlBar* target, int status) const;
    // TRUE while less than delay has passed since target and status were
    // first seen together; another target or status starts the wait again.
    // When the time has come the pending state is cleared and FALSE answered.
    BOOL WaitBeforeDocking(CZYSPBaseControlBar* target, int status, int delay, long now);
    CZYSPBaseControlBar* GetPendingTarget() const { return m_pLastTargetBar; }
    // The milliseconds the waits are measured in; an empty clock is the
    // system's tick count. A test drives the waits with a clock of its own.
    void SetDockingClock(std::function<DWORD()> clock) { m_dockingClock = std::move(clock); }

    // ---- Hiding and showing ----
    void SetPrintPreviewMode(BOOL preview, void* state);
    BOOL IsPrintPreviewValid() const { return m_bIsPrintPreviewMode; }
    BOOL AreBarsHidden() const { return m_bHiddenForOLE; }
    const std::vector<CWnd*>& GetHiddenBars() const { return m_hiddenBars; }
    void LockUpdate(BOOL lock);
    BOOL IsUpdateLocked() const { return m_bLockUpdate; }
    BOOL SendMessageToMiniFrames(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // A floating frame stays above the window that owns it. Wine's window
    // driver, without a window manager, raises a window above the windows it
    // owns whenever the keyboard focus enters it (so when it is shown or
    // activated too), on the screen at once and in the z-order when the
    // queue is next read. The frame calls NoteOwnerMoved from its
    // WM_WINDOWPOSCHANGED and KeepMiniFramesAbove at idle: floating frames
    // found below their owner are stacked right above it again, in order.
    void NoteOwnerMoved(const WINDOWPOS* pos);
    void KeepMiniFramesAbove();

    // ---- What the last load read ----
    const CObList& GetLoadedBars() const { return m_loadedBars; }
    const CObList& GetLoadedMiniFrames() const { return m_loadedMiniFrames; }
    const CObList& GetLoadedTabbedBars() const { return m_loadedTabbedBars; }
    const std::vector<ZYSP_AUTOHIDEBAR_SAVE_INFO>& GetLoadedAutoHideRecords() const { return m_loadedAutoHideBars; }
    BOOL IsLoadFailed() const { return m_bLoadFailed; }

    // ---- State ----
    const CObList& GetBars() const { return m_bars; }
    const CObList& GetAutoHideBars() const { return m_autoHideBars; }
    const CObList& GetMiniFrames() const { return m_miniFrames; }
    // What the layout leaves of the frame's client area (frame client
    // coordinates): after the dock bars only, and after every bar.
    void SetLayoutBounds(const CRect& outerEdge, const CRect& clientArea)
    {
        m_rectOuterEdgeBounds = outerEdge;
        m_rectClientAreaBounds = clientArea;
    }
    const CRect& GetOuterEdgeBounds() const { return m_rectOuterEdgeBounds; }
    const CRect& GetClientAreaBounds() const { return m_rectClientAreaBounds; }
    DWORD GetDockingSides() const { return m_dwEnabledDockBars; }
    void SetDockingSides(DWORD sides) { m_dwEnabledDockBars = sides; }
    DWORD GetAutoHideSides() const { return m_dwEnabledSlideBars; }
    void SetAutoHideSides(DWORD sides) { m_dwEnabledSlideBars = sides; }
    void EnableLayout(BOOL enable) { m_bEnableAdjustLayout = enable; }
    BOOL IsLayoutEnabled() const { return m_bEnableAdjustLayout; }
    // The MDI frame suspends layout around the class library's WM_SIZE.
    void SuspendLayout(int value) { m_nLayoutSuspended = value; }
    BOOL IsInAdjustLayout() const { return m_bAdjustingBarLayout; }

    // Set while a saved layout is applied: bars then report their recent
    // visible state rather than their window style.
    static BOOL m_bRestoringDockState;
    // The band around frame edges, dock bars and panes that offers docking.
    static const int m_nDockSensitivity = 15;
    // How long the cursor rests on a target before a dragged bar docks.
    static const int m_nTimeOutBeforeToolBarDock = 200;
    static const int m_nTimeOutBeforeDockingBarDock = 220;

private:
    void RedrawMovedBars(const std::vector<std::pair<HWND, CRect>>& before);
    long DockingNow() const { return static_cast<long>(m_dockingClock ? m_dockingClock() : ::GetTickCount()); }
    void HideBarsIn(const CObList& list);
    void StoreLayout(CArchive& ar);
    void LoadLayout(CArchive& ar);
    // Sliders read by a failed load go, and so does every slider or tabbed
    // pane it made on the frame (those not among before, the frame's before
    // the load); bars read lose their restored mark.
    void UndoFailedLoad(const std::vector<HWND>& before);
    void ClearLoaded();
    // The default slider a loaded pane takes in SetDockState, or null.
    HWND LoadedSliderOf(const CZYSPDockingControlBar* pane) const;
    void ShowHiddenBars(int showCommand);

    BOOL m_bEnableAdjustLayout = TRUE;
    BOOL m_bLockUpdate = FALSE;
    int m_nLayoutSuspended = 0;
    CObList m_bars;           // not owned, in layout order
    CObList m_autoHideBars;   // not owned
    CObList m_miniFrames;     // not owned
    CFrameWnd* m_frame = nullptr;   // not owned
    CRect m_rectClientAreaBounds;
    CRect m_rectOuterEdgeBounds;
    DWORD m_dwEnabledDockBars = 0;    // sides that have a dock bar
    DWORD m_dwEnabledSlideBars = 0;   // sides that have an auto-hide dock bar
    CZYSPBaseControlBar* m_pLastTargetBar = nullptr;   // not owned
    CWnd* m_pPendingMultiFrame = nullptr;              // not owned, only compared
    long m_clkPendingMultiFrame = 0;
    long m_clkLastTime = 0;
    int m_statusLast = 0;
    std::function<DWORD()> m_dockingClock;
    BOOL m_bIsPrintPreviewMode = FALSE;
    std::vector<CWnd*> m_hiddenBars;   // not owned, shown again in this order
    BOOL m_bHiddenForOLE = FALSE;      // ShowControlBars (FALSE) hid them
    BOOL m_bAdjustingBarLayout = FALSE;
    BOOL m_bRecalcLayout = FALSE;
    std::vector<HWND> m_hiddenMiniFrames;

    CObList m_loadedBars;         // panes and new sliders, in bar-list order
    CObList m_loadedTabbedBars;   // tabbed panes whose tab windows read their tabs
    CObList m_loadedMiniFrames;   // frames the load created
    std::vector<ZYSP_AUTOHIDEBAR_SAVE_INFO> m_loadedAutoHideBars;
    // Each loaded pane with the slider read just before it.
    std::vector<std::pair<CZYSPDockingControlBar*, HWND>> m_loadedDefaultSliders;
    BOOL m_bLoadFailed = FALSE;
};
