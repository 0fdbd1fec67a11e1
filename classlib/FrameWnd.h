#pragma once
// CFrameWnd: a top-level (or MDI child) window that holds views and bars.
// It loads its menu, accelerators, icon and title from one resource id,
// routes commands view -> document -> frame -> application, translates the
// accelerators of its active document (else its own), shows command prompts
// on its status bar, keeps its floating popups in step with its activation
// (WM_FLOATSTATUS) and answers the shell's DDE conversation.

#include "classlib/AfxRes.h"
#include "classlib/CreateContext.h"
#include "classlib/List.h"
#include "classlib/Wnd.h"

class CControlBar;
class CDockState;
class CDocument;
class CView;
struct CPrintPreviewState;

// Frame styles (in the low word, where window classes keep their own bits).
#define FWS_ADDTOTITLE  0x00008000L  // the title shows the active document
#define FWS_PREFIXTITLE 0x00004000L  // the document comes first: "Doc - App"
#define FWS_SNAPTOBARS  0x00002000L

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;

    static const CRect rectDefault;   // CW_USEDEFAULT placement

    BOOL IsFrameWnd() const override { return TRUE; }

    // ---- Creation ----
    // lpszMenuName names a menu resource (becomes m_hMenuDefault).
    virtual BOOL Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                        const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCWSTR lpszMenuName = nullptr,
                        DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);
    // Menu, accelerators, icon and title (first field of the string) from
    // nIDResource; FALSE when the window could not be created.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    BOOL LoadAccelTable(LPCWSTR lpszResourceName);
    // Creates the view of pContext (if any).
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    // A view of pContext->m_pNewViewClass for pContext->m_pCurrentDoc with
    // the control id nID; null on failure.
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    // A window class with the icon of nIDResource when one exists.
    virtual LPCWSTR GetIconWndClass(DWORD dwDefaultStyle, UINT nIDResource);

    // ---- Layout ----
    // Bars take their space (RepositionBars), the pane AFX_IDW_PANE_FIRST the rest.
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    enum BorderCmd { borderGet = 1, borderRequest = 2, borderSet = 3 };
    virtual BOOL NegotiateBorderSpace(UINT nBorderCmd, LPRECT lpRectBorder);
    void GetBorderSpace(LPRECT lpRect) const { *lpRect = m_rectBorder; }

    // ---- Activation, titles, menus ----
    // Shows (nCmdShow, or the default) and brings the frame to the top.
    virtual void ActivateFrame(int nCmdShow = -1);
    virtual void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    void UpdateFrameTitleForDocument(LPCWSTR lpszDocName);
    void SetTitle(LPCWSTR lpszTitle) { m_strTitle = lpszTitle; }
    CString GetTitle() const { return m_strTitle; }
    virtual void OnUpdateFrameMenu(HMENU hMenuAlt);
    // The menu is brought up to date at the next idle time.
    void DelayUpdateFrameMenu(HMENU hMenuAlt);
    void DelayRecalcLayout(BOOL bNotify = TRUE);
    // The active document's accelerators, else the frame's own.
    virtual HACCEL GetDefaultAccelerator();
    virtual void GetMessageString(UINT nID, CString& rMessage) const;
    // The status bar (AFX_IDW_STATUS_BAR) that shows command prompts.
    virtual CWnd* GetMessageBar();
    void SetMessageText(LPCWSTR lpszText);
    void SetMessageText(UINT nID);

    // ---- Views and documents ----
    virtual CFrameWnd* GetActiveFrame() { return this; }
    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    virtual CDocument* GetActiveDocument();

    // ---- Modal state and floating popups ----
    // Disables the frame and its popups (FS_DISABLE) until EndModalState.
    virtual void BeginModalState();
    virtual void EndModalState();
    BOOL InModalState() const { return m_cModalStack != 0; }
    // Sends WM_FLOATSTATUS (FS_*) to every popup this frame owns.
    void NotifyFloatingWindows(DWORD dwFlags);

    // ---- Print preview (the printing layer takes over here) ----
    virtual void OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState);
    BOOL IsInPreviewMode() const { return m_lpfnCloseProc != nullptr; }

    // ---- Control bars (ControlBar.cpp lists them here) ----
    CControlBar* GetControlBar(UINT nID);
    // Shows or hides pBar; bDelay leaves it to the next layout.
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
    void AddControlBar(CControlBar* pBar);
    void RemoveControlBar(CControlBar* pBar);
    // Sides bars may dock on; recorded only (the toolkit docks its bars).
    void EnableDocking(DWORD dwDockStyle) { m_dwDockStyle = dwDockStyle; }
    void GetDockState(CDockState& state) const;
    // Applies the stored visibility to the listed bars with those ids.
    void SetDockState(const CDockState& state);
    CPtrList m_listControlBars;   // not owned: the bars of this frame, in creation order
    DWORD m_dwDockStyle = 0;

    // ---- Help ----
    virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT);
    // Context help (ID_CONTEXT_HELP): the mouse is captured until a click,
    // whose window (or the nearest parent) names its help context through
    // WM_HELPHITTEST; Esc or ExitHelpMode ends the mode without help.
    BOOL CanEnterHelpMode() const;
    virtual void ExitHelpMode();
    BOOL m_bHelpMode = FALSE;

    // ---- Routing ----
    // Active view (and its document and template), the frame, then the application.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Translates the keys of GetDefaultAccelerator.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void PostNcDestroy() override;   // frames delete themselves

    // Commands without a handler are disabled in menus and bars.
    BOOL m_bAutoMenuEnable = TRUE;
    HMENU m_hMenuDefault = nullptr;   // owned: the frame's menu without documents
    HACCEL m_hAccelTable = nullptr;   // owned by the frame, or the template's (MDI children)
    UINT m_nIDHelp = 0;               // the resource id the frame was loaded from
    UINT m_nWindow = 0;               // document window number, 0 when the only one
    CString m_strTitle;               // the application's part of the title
    CRect m_rectBorder;               // border space that in-place servers take
    BOOL m_bInRecalcLayout = FALSE;
    UINT m_nIDTracking = 0;           // prompt shown on the status bar
    UINT m_nIDLastMessage = 0;
    // Set while in print preview: how the preview closes.
    void (*m_lpfnCloseProc)(CFrameWnd* pFrameWnd) = nullptr;

    enum IdleFlags { idleMenu = 1, idleTitle = 2, idleNotify = 4, idleLayout = 8 };
    UINT m_nIdleFlags = 0;
    HMENU m_hMenuAlt = nullptr;       // not owned: the menu DelayUpdateFrameMenu asked for

protected:
    BOOL OnCreateHelper(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    // A child frame made maximised is laid out when the system maximises it
    // at the end of its making; its creator lays it out if that never came.
    void LayoutAfterCreate();
    // Such a frame is told the size it was made at first, the maximised one
    // at once after: true for that first size, which no layout needs.
    bool IsSizeBeforeMaximise(UINT nType) const
    {
        return m_bLayoutAfterCreate && nType == SIZE_RESTORED && (GetStyle() & WS_MAXIMIZE);
    }

    bool m_bLayoutAfterCreate = false;
    // The owned popup that pWnd is (or lies in) answers FS_SYNCACTIVE.
    BOOL IsSyncActivePopup(HWND hWnd) const;

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnClose();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg BOOL OnNcActivate(BOOL bActive);
    afx_msg void OnEnable(BOOL bEnable);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnInitMenuPopup(CMenu* pMenu, UINT nIndex, BOOL bSysMenu);
    afx_msg void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
    afx_msg void OnEnterIdle(UINT nWhy, CWnd* pWho);
    afx_msg void OnDropFiles(HDROP hDropInfo);
    afx_msg BOOL OnQueryEndSession();
    afx_msg void OnEndSession(BOOL bEnding);
    afx_msg LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPopMessageString(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDDEInitiate(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDDEExecute(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDDETerminate(WPARAM wParam, LPARAM lParam);
    afx_msg void OnContextHelp();
    afx_msg BOOL OnContextHelpCommand(UINT nID);
    afx_msg void OnUpdateContextHelp(CCmdUI* pCmdUI);
    // The help context of the window under a screen point; 0 for none.
    DWORD HelpContextAt(POINT ptScreen);

    CView* m_pViewActive = nullptr;   // not owned
    int m_cModalStack = 0;
    int m_nShowDelay = -1;            // show command held back by the frame

    DECLARE_MESSAGE_MAP()
};
