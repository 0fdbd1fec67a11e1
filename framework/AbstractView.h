#pragma once
// CQVAbstractView: the framework's interface of views. Window messages
// arrive as these operations (CQVWinView), and the portable logic of
// scrolling and drawing answers them (CQVView). Operations marked "hook" do
// nothing here.

#include "framework/TimerIFace.h"

#include "classlib/Geometry.h"
#include "classlib/String.h"

#include <vector>

class CQVDocument;
class CQVDragInfo;
class CQVPrintIFace;
class CQVWinBasePageFrame;
class CQVWinSrvrItem;
class CScrollBar;
class IQVGraphics;
struct CQVDragPayload;
struct DoubleRect;

// A key as the view hears of it.
struct QVKeyInfo {
    UINT nKey = 0;
    bool bShift = false;
    bool bAlt = false;
    bool bCtrl = false;
};

// Flags of GetModifierFlags.
enum QVModifierFlags : UINT {
    kModifierLeftShift = 1,
    kModifierOtherShift = 2,
    kModifierCtrl = 4,
    kModifierAlt = 8,
};

// Wheel deltas add up to whole notches (WHEEL_DELTA each) in either
// direction alike; a turn the other way drops what was left over.
class CQVWheelNotches {
public:
    // The whole notches made with this delta: positive forward.
    int Add(int delta);

private:
    int m_rest = 0;
};

class CQVAbstractView : public CQVTimerIFace {
public:
    // Scrolling constants: line and page steps in percent of the client
    // extent, the margin kept around the content, and the autoscroll
    // amount below which nothing moves.
    static constexpr int kLineStepPercent = 5;
    static constexpr int kPageStepPercent = 90;
    static constexpr int kScrollMargin = 20;
    static constexpr int kAutoScrollThreshold = 4;

    CQVAbstractView() = default;
    ~CQVAbstractView() override = default;

    virtual CQVPrintIFace* GetPrintIFace();
    virtual void OnRButtonDown(CPoint /*point*/) {}
    virtual void OnLButtonDown(CPoint /*point*/) {}
    virtual void OnLButtonDblClk(CPoint /*point*/) {}
    virtual void OnMouseMove(CPoint /*point*/) {}
    virtual void OnLButtonUp(CPoint /*point*/) {}
    // Whether the key was handled.
    virtual bool OnKeyDown(const QVKeyInfo& /*key*/) { return false; }
    virtual void OnKeyUp(const QVKeyInfo& /*key*/) {}
    // Clears the left-Shift flag.
    virtual UINT GetModifierFlags();
    // Whether a tracking operation (a press and drag) was running and ended.
    virtual bool EndTracking() { return false; }

    virtual CQVDocument* GetQVDocument() { return nullptr; }
    // Content beyond GetContentRect that scrolling must reach; false when none.
    virtual bool GetExtraContentRect(CRect& /*rect*/) { return false; }
    virtual void GetContentRect(CRect& rect);
    virtual void GetContentSize(CSize& size) { size = CSize(0, 0); }
    virtual CPoint GetOrigin() { return CPoint(0, 0); }
    virtual void UpdateScrollBars() {}
    virtual void InitScrollBars() {}
    virtual void ResetScrolling();
    virtual void ResetView() {}
    // Moves what the window shows by (dx, dy); a view with a window
    // scrolls its contents when either amount is non-zero.
    virtual void ScrollContent(int /*dx*/, int /*dy*/) {}
    virtual void ScrollLines(bool /*bHorizontal*/, int /*nCount*/) {}
    // Kept for derived views; the wheel counts whole notches instead.
    virtual int GetWheelShift() { return 6; }
    // nCodes: the horizontal SB_ code in the low byte, the vertical one in
    // the high byte (0xFF: none).
    virtual void OnScroll(UINT /*nCodes*/, int /*nPosition*/) {}
    virtual bool ScrollBy(int dx, int dy);
    virtual bool ScrollX(int /*dx*/) { return false; }
    virtual bool ScrollY(int /*dy*/) { return false; }
    virtual void AutoScroll(int /*dx*/, int /*dy*/) {}
    virtual CScrollBar* GetVScrollBar();
    virtual CScrollBar* GetHScrollBar();
    // A drag started in this view ended as a move a framework target accepted.
    virtual void OnDraggedAway() {}
    virtual bool CanStartDrag() { return true; }
    // Fills the record of a drag starting at point; false: no drag.
    virtual bool GetDragInfo(CPoint /*point*/, CQVDragInfo& /*info*/) { return false; }
    virtual bool CanDraw() { return false; }
    virtual void OnSize(UINT /*nType*/, int cx, int cy) { OnResize(cx, cy); }
    virtual void ScrollWindowArea(const CRect& /*rect*/, int /*dx*/, int /*dy*/) {}
    virtual void OnResize(int /*cx*/, int /*cy*/) {}
    virtual void Draw(IQVGraphics& /*graphics*/, const CRect& /*rect*/) {}
    // rect: the paint region's bounds in client coordinates; the graphics
    // are translated by the origin.
    virtual void DrawContent(IQVGraphics& /*graphics*/, const CRect& /*rect*/) {}
    virtual void PreparePrintPage(IQVGraphics& /*graphics*/, int /*nPage*/) {}
    virtual void PrintPage(IQVGraphics& /*graphics*/, int /*nPage*/) {}
    virtual void EndPrintPage() {}
    // The drag task (the caller's), or null: no drag.
    virtual CQVWinSrvrItem* CreateDragTask(const CQVDragInfo& info, CPoint point, const CRect& rect);
    virtual CQVWinSrvrItem* MakeDragTask() { return nullptr; }
    virtual bool DragEnterObject(CPoint /*point*/, const CQVDragInfo& /*info*/, const CQVDragPayload& /*payload*/)
    {
        return false;
    }
    virtual bool AcceptFileName(const CString& /*path*/) { return false; }
    // pInfo null: not application data, or a record that could not be read.
    virtual void DragOverObject(const CQVDragInfo* /*pInfo*/, CPoint /*point*/) {}
    virtual void DragLeaveView() {}
    // pInfo and pPayload null for data of other kinds.
    virtual void DropObject(const CQVDragInfo* /*pInfo*/, const CQVDragPayload* /*pPayload*/, CPoint /*point*/,
                            bool /*bAccepted*/)
    {
    }
    // The rectangles of the last paint region and their bounds; false when
    // the region has none.
    virtual bool GetRegionRects(std::vector<DoubleRect>& /*rects*/, DoubleRect& /*bounds*/) { return false; }
    // The region of the last paint (the view's).
    virtual HRGN GetUpdateRegion() { return nullptr; }

    CQVWinBasePageFrame* GetPageFrame() const { return m_pPageFrame; }
    int GetLineStepX() const { return m_nLineStepX; }
    int GetLineStepY() const { return m_nLineStepY; }
    int GetPageStepX() const { return m_nPageStepX; }
    int GetPageStepY() const { return m_nPageStepY; }
    bool IsLeftShiftDown() const { return m_bLeftShift; }

protected:
    CQVWinBasePageFrame* m_pPageFrame = nullptr;   // not owned: the frame that supplies the scroll bars
    int m_nLineStepX = 0;
    int m_nLineStepY = 0;
    int m_nPageStepX = 0;
    int m_nPageStepY = 0;
    bool m_bLeftShift = false;
};
