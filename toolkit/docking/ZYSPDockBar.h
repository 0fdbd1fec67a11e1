#pragma once
// The dock bar on one side of a toolkit frame: a thin child window that holds
// movable bars in rows. Its thickness is the sum of its visible rows'
// heights; every change of it asks the frame for a new layout.

#include "toolkit/commandbars/ZYSPBaseControlBar.h"

#include <memory>
#include <vector>

class CZYSPControlBar;
class CZYSPDockBarRow;

class CZYSPDockBar : public CZYSPBaseControlBar {
    DECLARE_DYNCREATE(CZYSPDockBar)
public:
    CZYSPDockBar();
    ~CZYSPDockBar() override;

    // ---- Overrides of the root bar ----
    // A dock bar stays with its frame side.
    BOOL AllowFloating() const override { return FALSE; }
    // A dock bar is never resizable, so it takes any bar.
    BOOL CanAcceptBar(const CZYSPBaseControlBar*) const override { return TRUE; }
    BOOL IsResizable() const override { return FALSE; }
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    void AdjustButtonLayout() override;

    // ---- Virtual operations, in their order ----
    virtual BOOL IsDragMode() const;
    virtual CZYSPDockBarRow* CreateRow(CZYSPDockBar* dockBar, int offset, int height);
    virtual void DockControlBar(CZYSPControlBar* bar, int dockMethod, LPCRECT rect = nullptr);
    virtual BOOL DockControlBarLeftOf(CZYSPControlBar* bar, CZYSPControlBar* leftOf);
    virtual void RemoveControlBar(CZYSPControlBar* bar, int dockMethod = 0);
    // TRUE when the bar left the dock bar and floats.
    virtual BOOL MoveControlBar(CZYSPControlBar* bar, CPoint point, int dx, int dy);
    virtual void OnInsertRow(CZYSPDockBarRow* row);
    virtual void OnRemoveRow(CZYSPDockBarRow* row, BOOL byShow);
    virtual int OnResizeRow(CZYSPDockBarRow* row, int delta);
    virtual void OnShowRow(CZYSPDockBarRow* row, BOOL show);
    virtual void OnRowChanged() {}
    // rect: the dock bar's new client rectangle.
    virtual void RepositionRows(const CRect& rect);
    virtual void StoreDesiredRects();
    virtual BOOL ShowControlBar(CZYSPBaseControlBar* bar, BOOL show, BOOL delay);
    virtual CZYSPControlBar* ControlBarFromPoint(CPoint screenPoint) const;
    virtual UINT GetDockBarID() const { return m_nDockBarID; }
    virtual HDWP SetDockBarPos(const CWnd* insertAfter, const CRect& rect, UINT flags, HDWP deferInfo = nullptr);
    virtual BOOL Create(DWORD alignment, CRect rect, CWnd* parent, DWORD controlBarStyle = 0,
                        CCreateContext* context = nullptr);
    virtual BOOL CreateEx(DWORD exStyle, DWORD alignment, CRect rect, CWnd* parent, DWORD controlBarStyle = 0,
                          CCreateContext* context = nullptr);
    using CZYSPBaseControlBar::CreateEx;
    using CZYSPBaseControlBar::ShowControlBar;

    // ---- Rows ----
    CZYSPDockBarRow* FindRowByControlBar(const CZYSPBaseControlBar* bar) const;
    CZYSPBaseControlBar* FindBarByID(UINT id) const;
    int GetRowIndex(const CZYSPDockBarRow* row) const;
    void SwapRows(CZYSPDockBarRow* first, CZYSPDockBarRow* second);
    // outer: the point lies before the dock bar (above or left of it).
    CZYSPDockBarRow* RowFromPoint(CPoint screenPoint, BOOL& outer) const;
    CZYSPDockBarRow* RowFromClientPoint(CPoint clientPoint, BOOL& outer) const;
    void ResizeDockBar(int delta, BOOL adjustLayout);
    // before: the row to insert before; null appends.
    CZYSPDockBarRow* AddRow(CZYSPDockBarRow* before, int height);
    void RemoveRow(CZYSPDockBarRow* row);
    // Answers the height change; 0 when the row may not shrink so far.
    int ResizeRow(CZYSPDockBarRow* row, int newHeight, BOOL adjustLayout = TRUE);
    void ShowRow(CZYSPDockBarRow* row, BOOL show, BOOL adjustLayout);

    const std::vector<CZYSPControlBar*>& GetControlBars() const { return m_bars; }
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    CZYSPDockBarRow* GetRow(int index) const;
    // The dock manager's dock bars delete themselves when their window goes.
    void SetAutoDelete(BOOL autoDelete) { m_bAutoDelete = autoDelete; }

protected:
    afx_msg void OnNcDestroy();
    afx_msg void OnDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnPaint();
    afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
    void PostNcDestroy() override;

    // Rows after row move across by delta.
    void MoveRowsAfter(const CZYSPDockBarRow* row, int delta);
    int RowPosition(const CZYSPDockBarRow* row) const;
    CZYSPDockBarRow* NextVisibleRow(const CZYSPDockBarRow* row, BOOL forward) const;

    std::vector<CZYSPControlBar*> m_bars;                 // not owned, in docking order
    std::vector<std::unique_ptr<CZYSPDockBarRow>> m_rows;   // owned, by offset
    UINT m_nDockBarID = 0;
    BOOL m_bAutoDelete = FALSE;   // made by the dock manager: dies with its window
    BOOL m_bDestroying = FALSE;   // the bars go with the window: no more layout

    DECLARE_MESSAGE_MAP()
};
