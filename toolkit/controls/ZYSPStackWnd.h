#pragma once
// The tab window of a stack bar: its tabs are full-width page captions
// stacked vertically, those up to the active page at the top, the active
// page's window below them, the later captions at the bottom. A click on a
// caption switches pages; the looks paint the captions.

#include "toolkit/controls/ZYSPBaseTabWnd.h"
#include "toolkit/controls/ZYSPButton.h"

class CZYSPStackWnd : public CZYSPBaseTabWnd {
    DECLARE_DYNCREATE(CZYSPStackWnd)
public:
    CZYSPStackWnd() = default;
    ~CZYSPStackWnd() override = default;

    BOOL Create(const RECT& rect, CWnd* parent, UINT id);

    // ---- Overrides of the base tab window ----
    // point: client coordinates.
    BOOL IsPtInTabArea(CPoint point) const override;
    // The caption runs at the top and at the bottom, on screen.
    void GetTabArea(CRect& topRect, CRect& bottomRect) const override;
    void RecalcLayout() override;
    BOOL SetActiveTab(int index) override;
    void CalcEditRect(CRect& rect) override { rect.DeflateRect(1, 1); }
    // Null on a visible caption, else the parent.
    CWnd* FindTargetWnd(CPoint point) override;
    // -1 stands for the pressed tab.
    int GetTabIndex(int index) const override { return index == -1 ? m_iPressed : index; }
    DROPEFFECT OnDragEnter(COleDataObject* data, DWORD keyState, CPoint point) override;
    DROPEFFECT OnDragOver(COleDataObject* data, DWORD keyState, CPoint point) override;

    // The rectangle the active page takes, client coordinates.
    const CRect& GetPageRect() const { return m_rectPage; }
    // The two hidden scroll buttons: up, then down.
    CZYSPButton& GetScrollUpButton() { return m_btnScrollUp; }
    CZYSPButton& GetScrollDownButton() { return m_btnScrollDown; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg void OnPaint();

    // Whether the captions show: more than one visible tab, or single tabs shown.
    bool CaptionsShown() const;
    void PaintCaption(CDC* dc, int index);

    CZYSPButton m_btnScrollUp;
    CZYSPButton m_btnScrollDown;
    CRect m_rectPage;
    int m_nBorderSize = 0;
    BOOL m_bScrollButtons = FALSE;

    DECLARE_MESSAGE_MAP()
};
