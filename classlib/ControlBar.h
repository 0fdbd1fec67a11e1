#pragma once
// Control bars: child windows of a frame that take a strip of its client
// area through WM_SIZEPARENT, update their items at idle and are listed by
// their frame. CDialogBar is a bar made from a dialog template; CDockBar and
// CMiniDockFrameWnd are only runtime classes here (the toolkit docks its own
// bars), so that code can test windows against them.

#include "classlib/Array.h"
#include "classlib/BarStyles.h"
#include "classlib/FrameWnd.h"
#include "classlib/MiniFrameWnd.h"

// Modes of CalcDynamicLayout.
#define LM_STRETCH   0x01
#define LM_HORZ      0x02
#define LM_MRUWIDTH  0x04
#define LM_HORZDOCK  0x08
#define LM_VERTDOCK  0x10
#define LM_LENGTHY   0x20
#define LM_COMMIT    0x40

class CDockBar;

class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    CControlBar();
    ~CControlBar() override;

    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD dwStyle) { m_dwStyle = dwStyle & CBRS_ALL; }
    BOOL IsVisible() const;
    BOOL IsFloating() const { return (m_dwStyle & CBRS_FLOATING) != 0; }
    BOOL IsDockBar() const { return m_bDockBar; }
    // Sides the bar may dock on (CBRS_ALIGN_*); recorded only.
    void EnableDocking(DWORD dwDockStyle) { m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY; }
    CFrameWnd* GetDockingFrame() const;
    void SetBorders(int cxLeft = 0, int cyTop = 0, int cxRight = 0, int cyBottom = 0);

    // The size the bar wants: bStretch asks for the whole length of its side.
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
    // nLength -1 with LM_* modes; the base answers CalcFixedLayout.
    virtual CSize CalcDynamicLayout(int nLength, DWORD dwMode);
    // Brings the bar's items up to date from pTarget's update handlers.
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) = 0;
    // Shows or hides the bar at the next layout (or idle time).
    virtual void DelayShow(BOOL bShow);
    virtual void CalcInsideRect(CRect& rect, BOOL bHorz) const;

    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    void PostNcDestroy() override;
    // Commands and owner-drawn items of the bar's controls that the bar does
    // not handle go on to its owner (the frame).
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    DWORD m_dwStyle = 0;            // CBRS_* of the bar
    DWORD m_dwDockStyle = 0;
    CFrameWnd* m_pDockSite = nullptr;   // not owned: the frame that lists the bar
    CDockBar* m_pDockBar = nullptr;     // not owned; never set by this layer
    BOOL m_bAutoDelete = FALSE;         // the object goes with its window
    int m_cxLeftBorder = 6, m_cxRightBorder = 6, m_cyTopBorder = 1, m_cyBottomBorder = 1;
    int m_nMRUWidth = 32767;

protected:
    enum StateFlags { delayHide = 1, delayShow = 2 };
    UINT m_nStateFlags = 0;
    BOOL m_bDockBar = FALSE;

    // Applies a pending delayed show or hide; answers the resulting window style.
    DWORD ApplyDelayShow();

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

// A bar whose child controls come from a dialog template and follow their
// update handlers at idle.
class CDialogBar : public CControlBar {
    DECLARE_DYNAMIC(CDialogBar)
public:
    CDialogBar();
    ~CDialogBar() override;

    // nStyle: CBRS_* alignment; the bar is shown at once.
    virtual BOOL Create(CWnd* pParentWnd, LPCWSTR lpszTemplateName, UINT nStyle, UINT nID);
    BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID)
    { return Create(pParentWnd, MAKEINTRESOURCEW(nIDTemplate), nStyle, nID); }

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    CSize m_sizeDefault;   // the template's size in pixels
};

class CDockBar : public CControlBar {
    DECLARE_DYNAMIC(CDockBar)
public:
    explicit CDockBar(BOOL bFloating = FALSE);
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}

    BOOL m_bFloating;
    CPtrArray m_arrBars;   // not owned: the bars docked here
};

class CMiniDockFrameWnd : public CMiniFrameWnd {
    DECLARE_DYNCREATE(CMiniDockFrameWnd)
public:
    CMiniDockFrameWnd();
};
