#pragma once
// The toolkit's status bar: a row of panes along the bottom of a frame, each
// with its id, style, width and text, drawn through the visual manager, kept
// up to date by the frame's command-update cycle, with a size grip at its
// right end while the frame can be sized from that corner. The pane with id
// 0 is the frame's message pane (WM_SETTEXT and WM_GETTEXT reach it); any
// pane's text is read with SB_GETTEXT and SB_GETTEXTLENGTH, as from the
// platform's status bar.

#include "toolkit/commandbars/ZYSPControlBar.h"

#include "classlib/AfxRes.h"
#include "classlib/CmdTarget.h"

#include <commctrl.h>

class CDC;
class CFont;

// Pane styles.
#ifndef SBPS_NORMAL
#define SBPS_NORMAL     0x0000
#define SBPS_NOBORDERS  0x0100
#define SBPS_POPOUT     0x0200
#define SBPS_OWNERDRAW  0x1000
#define SBPS_DISABLED   0x04000000
#define SBPS_STRETCH    0x08000000
#endif

// One pane. Zeroed on allocation; the text colour 0 therefore means black
// text, and -1 (kZYSPDefaultColor) the toolkit's button-text colour.
struct StatusPaneInfo {
    RECT rect;               // client coordinates, set by the layout
    UINT nID;                // 0: the message pane
    UINT nStyle;             // SBPS_*
    int cxText;              // width reserved for the text
    COLORREF clrText;
    int cxIcon;
    int cyIcon;
    LPWSTR lpszText;         // owned, C heap; null when empty
    LPWSTR lpszToolTip;      // owned, C heap; null when none
    HIMAGELIST hImage;       // owned: the icon or the animation frames
    int nFrameCount;         // animation frames; the timer id is the pane id
    int nCurrFrame;
    int nProgressCurr;
    int nProgressTotal;      // above 0: the pane shows a progress bar
    BOOL bProgressText;
    COLORREF clrProgressBar;      // -1: the system highlight colour
    COLORREF clrProgressBarDest;
    COLORREF clrProgressText;
};

class CZYSPStatusBar : public CZYSPControlBar {
    DECLARE_DYNCREATE(CZYSPStatusBar)
public:
    CZYSPStatusBar();
    ~CZYSPStatusBar() override;

    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                        UINT id = AFX_IDW_STATUS_BAR);
    BOOL CreateEx(CWnd* parent, DWORD exStyle = 0, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                          UINT id = AFX_IDW_STATUS_BAR);
    using CZYSPControlBar::Create;
    using CZYSPControlBar::CreateEx;

    // Rebuilds the panes from ids (null: count panes with id 0 and no
    // text). FALSE when the panes cannot be allocated (the old ones stay) or
    // an id has no string resource (the panes after it keep id 0).
    BOOL SetIndicators(const UINT* ids, int count);

    // Index 255 names the first SBPS_STRETCH pane while there are 1 to 254
    // panes; null for a bad index.
    StatusPaneInfo* GetPanePtr(int index) const;
    int GetCount() const { return m_nCount; }
    UINT GetItemID(int index) const;
    void GetItemRect(int index, LPRECT rect) const;
    StatusPaneInfo* PanePtrFromPoint(CPoint point) const;
    int PaneIndexFromPoint(CPoint point) const;

    void SetPaneInfo(int index, UINT id, UINT style, int width);
    void GetPaneInfo(int index, UINT& id, UINT& style, int& width) const;
    UINT GetPaneStyle(int index) const;
    void SetPaneWidth(int index, int width);
    BOOL SetPaneText(int index, LPCWSTR text, BOOL update = TRUE);
    CString GetPaneText(int index) const;
    void InvalidatePaneContent(int index);

    // The grip's state after the last layout.
    BOOL IsGripHidden() const { return m_bGripHidden; }
    const CRect& GetGripRect() const { return m_rectSizeBox; }
    int GetGripSize() const { return m_cxSizeBox; }
    // Off unless set: a double-click on a pane posts its id as a command.
    BOOL m_bPaneDoubleClick = FALSE;

    // ---- Overrides ----
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFOW* info) const override;
    void AdjustLayout() override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    void DoPaint(CDC* dc) override;

    // ---- Its own virtual operation ----
    virtual void DrawPane(CDC* dc, StatusPaneInfo* pane);

protected:
    // The pane's border through the visual manager; inner gets the area
    // inside it. FALSE when the pane is empty or not visible in dc.
    BOOL DrawPaneBorder(CDC* dc, StatusPaneInfo* pane, CRect& inner);
    // The font the panes are drawn and measured with.
    CFont* GetPaneFont() const;
    // Stores a copy of text in the pane (null for an empty one); FALSE when
    // the copy cannot be made.
    static BOOL StorePaneText(StatusPaneInfo* pane, LPCWSTR text);
    static void FreePaneText(StatusPaneInfo* pane);
    void RepaintPaneRect(const StatusPaneInfo* pane);
    int IndexOf(const StatusPaneInfo* pane) const;
    // The first pane with id 0, null when none.
    StatusPaneInfo* MessagePane() const;
    BOOL IsGripShown() const { return !m_bGripHidden && m_cxSizeBox > 0; }

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetPaneText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetPaneTextLength(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSettingChange(UINT flags, LPCWSTR section);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg LRESULT OnSysCommand(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);

    StatusPaneInfo* Panes() const { return reinterpret_cast<StatusPaneInfo*>(m_pData); }

    HFONT m_hFont = nullptr;      // not owned; null: the toolkit's regular font
    int m_cxSizeBox = 0;
    BOOL m_bGripHidden = FALSE;
    CRect m_rectSizeBox;

    DECLARE_MESSAGE_MAP()
};

// The command-update object that the bar runs over its panes.
class CZYSStatusCmdUI : public CCmdUI {
public:
    void Enable(BOOL on = TRUE) override;
    void SetCheck(int check = 1) override;
    void SetText(LPCWSTR text) override;

private:
    void ChangeStyle(UINT clear, UINT set);
};
