#pragma once
// CMiniFrameWnd: a small-captioned popup frame (tool window) for floating
// bars and palettes. With MFS_SYNCACTIVE its caption follows its owner
// frame's activation (WM_FLOATSTATUS) instead of its own; WF_KEEPMINIACTIVE
// in m_nFlags keeps it drawn active.

#include "classlib/FrameWnd.h"

#define MFS_SYNCACTIVE    0x00000100L  // caption follows the owner frame
#define MFS_4THICKFRAME   0x00000200L  // no corner sizing
#define MFS_THICKFRAME    0x00000400L  // sizeable
#define MFS_MOVEFRAME     0x00000800L  // moved by dragging any edge
#define MFS_BLOCKSYSMENU  0x00001000L  // the system menu does not open

class CMiniFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMiniFrameWnd)
public:
    CMiniFrameWnd();

    virtual BOOL Create(LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd = nullptr, UINT nID = 0);
    virtual BOOL CreateEx(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle,
                          const RECT& rect, CWnd* pParentWnd = nullptr, UINT nID = 0);
    using CFrameWnd::CreateEx;
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;

    // Drawn active now (its own activation or its owner's).
    BOOL m_bActive = FALSE;

protected:
    afx_msg BOOL OnNcActivate(BOOL bActive);
    afx_msg LRESULT OnFloatStatus(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg LRESULT OnNcHitTest(CPoint point);

    DECLARE_MESSAGE_MAP()
};
