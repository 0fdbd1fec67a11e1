#pragma once
// One row of a dock bar: a strip across the dock bar at an offset, holding
// bars side by side along the dock bar. It places bars as they arrive, keeps
// them from overlapping, shrinks them when the row gets short and gives the
// length back when it grows, moves, swaps and pushes them when one is dragged
// along, and keeps its height at what its bars need.

#include "classlib/BarStyles.h"
#include "classlib/Geometry.h"
#include "classlib/Object.h"

#include <windows.h>

#include <vector>

class CZYSPControlBar;
class CZYSPDockBar;

class CZYSPDockBarRow : public CObject {
    DECLARE_DYNAMIC(CZYSPDockBarRow)
public:
    CZYSPDockBarRow(CZYSPDockBar* dockBar, int offset, int height);
    ~CZYSPDockBarRow() override = default;

    // ---- Virtual operations, in their order ----
    virtual BOOL IsValid() const { return TRUE; }
    virtual void GetFreeRect(CRect& rect) const;
    virtual int GetVisibleBarCount() const;
    virtual void CalcFixedLayout(CSize& size, BOOL stretch, BOOL horizontal);
    virtual void AddControlBar(CZYSPControlBar* bar, int dockMethod, LPCRECT rect = nullptr, BOOL afterLast = TRUE);
    virtual void AddControlBarAt(CZYSPControlBar* bar, BOOL atCursor);
    virtual BOOL RemoveControlBar(CZYSPControlBar* bar);
    virtual void ArrangeAutoHideBars(int start, int gap);
    virtual BOOL IsExclusiveRow() const { return FALSE; }
    virtual void Resize(int delta);
    virtual void Move(int delta);
    virtual void FixupBarRects(CZYSPControlBar* bar);
    virtual void RepositionBars(const CRect& rect, int type = -1, BOOL expand = FALSE, int delta = 0);
    virtual BOOL IsEmpty() const { return m_bars.empty(); }
    // noAdjust: the dock bar shows or hides the row without a new layout.
    virtual void UpdateVisibleState(BOOL noAdjust);
    virtual void ShowRow(BOOL show, BOOL noAdjust);
    virtual BOOL ReplaceControlBar(CZYSPControlBar* oldBar, CZYSPControlBar* newBar);
    virtual BOOL ShowControlBar(CZYSPControlBar* bar, BOOL show, BOOL delay);
    // A bar of the row changed size or was released; the base row has
    // nothing to redo for it.
    virtual void OnControlBarChanged() {}
    virtual BOOL IsVisible() const { return m_bVisible; }
    virtual int GetAvailableLength(BOOL useDesired) const;
    virtual BOOL HasFullRowBar() const;
    virtual void OnInsertControlBar(CZYSPControlBar* bar);

    // ---- Geometry ----
    // The dock bar's window cut to the row across it.
    void GetRectOnScreen(CRect& rect) const;
    // The same in row coordinates: the dock bar's length along, 0 to height
    // across.
    void GetClientRect(CRect& rect) const;
    int GetRowHeight() const { return m_nRowHeight; }
    int GetRowOffset() const { return m_nRowOffset; }
    BOOL IsHorizontal() const { return (m_dwRowAlignment & CBRS_ORIENT_HORZ) != 0; }
    const std::vector<CZYSPControlBar*>& GetControlBars() const { return m_bars; }
    CZYSPDockBar* GetDockBar() const { return m_pParentDockBar; }
    void SetExtraSpace(int space, BOOL crossOffset)
    {
        m_nExtraSpace = space;
        m_nExtraAlignment = crossOffset ? 1 : 0;
    }
    void SetIgnoreBarVisibility(BOOL ignore) { m_bIgnoreBarVisibility = ignore; }
    // The largest thickness across of the bars, with the extra space.
    int CalcMaxThickness(BOOL onlyVisible) const;
    // From the bar (first or last when null) to the row's start or end.
    int GetDistanceToEdge(CZYSPControlBar* bar, BOOL fromStart) const;
    // The end along of the last bar, in the dock bar's client coordinates.
    int GetLastBarEnd() const;

    // ---- Pushing, shifting and dragging along ----
    void ExpandStretchedBars();
    void ShiftControlBars(CZYSPControlBar* bar, int delta, BOOL forward);
    void MoveControlBarTo(CZYSPControlBar* bar, const CRect& rectOnScreen);
    void OffsetControlBar(CZYSPControlBar* bar, int distance, BOOL forward);
    void ResolveOverlaps(CZYSPControlBar* bar, BOOL forward);
    // room: towards the row's edge, less the bars on that side.
    BOOL CanMoveBar(CZYSPControlBar* bar, BOOL forward, int& room) const;
    void ApplyDesiredRects(BOOL apply, CZYSPControlBar* barToSkip);
    void MoveControlBar(CZYSPControlBar* bar, int dx, int dy, BOOL swapAllowed, HDWP batch);
    void SwapOrPush(const CRect& moved, CZYSPControlBar* bar, BOOL forward, int dx, int dy, BOOL swapAllowed,
                    HDWP batch);
    void KeepBarInRow(CZYSPControlBar* bar, const CRect& rectOnScreen);
    // Rebuilds the layout from the desired rectangles through the saved ones.
    void ArrangeBars();
    // Answers the applied amount.
    int StretchSavedRect(CZYSPControlBar* bar, int amount);
    // The toolbars of bar's group; the last one's last-in-group flag.
    BOOL GetGroup(CZYSPControlBar* bar, std::vector<CZYSPControlBar*>& group) const;

    // Only for the dock bar's row bookkeeping.
    void SetRowVisibleField(BOOL visible) { m_bVisible = visible; }
    void SetRowOffset(int offset) { m_nRowOffset = offset; }

private:
    // The rectangles the fix-up walks work on: the windows, or the saved
    // rectangles while the row is arranged again.
    struct RectOps;
    struct WindowOps;
    struct SavedOps;
    void FixupRects(const RectOps& ops, CZYSPControlBar* bar);
    void ResolveOverlaps(const RectOps& ops, CZYSPControlBar* bar, BOOL forward);
    void ShiftControlBars(const RectOps& ops, CZYSPControlBar* bar, int delta, BOOL forward);
    int AvailableLength(const RectOps& ops) const;

    BOOL TakesPart(const CZYSPControlBar* bar) const;
    int IndexOf(const CZYSPControlBar* bar) const;
    int Along(const CRect& rect) const { return IsHorizontal() ? rect.left : rect.top; }
    int AlongEnd(const CRect& rect) const { return IsHorizontal() ? rect.right : rect.bottom; }
    int Length(const CRect& rect) const { return IsHorizontal() ? rect.Width() : rect.Height(); }
    CRect WindowRect(const CZYSPControlBar* bar) const;   // screen
    CRect DesiredRect(const CZYSPControlBar* bar) const;  // screen
    // Moves bar by delta along the row at once.
    void OffsetAlong(CZYSPControlBar* bar, int delta);

    BOOL m_bIgnoreBarVisibility = FALSE;
    BOOL m_bVisible = TRUE;
    int m_nRowHeight = 0;
    int m_nSpare1 = 0;
    int m_nSpare2 = 0;
    int m_nRowOffset = 0;
    std::vector<CZYSPControlBar*> m_bars;   // not owned, in order along the row
    DWORD m_dwRowAlignment = 0;
    CZYSPDockBar* m_pParentDockBar = nullptr;   // not owned
    int m_nExtraSpace = 0;
    int m_nExtraAlignment = 0;   // 1: bars sit the extra space further across
};
