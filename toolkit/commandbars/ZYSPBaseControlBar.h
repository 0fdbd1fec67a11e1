#pragma once
// The root window class of every toolkit bar: its CBRS style with the
// current side, the sides it may dock on, its capability bits, the links to
// the dock bar, row and frame that hold it, the forwarding of bar operations
// to the dock-site frame's dock manager, the routing of commands and
// notifications to its owner, idle update of command user interface and the
// visibility it keeps in the registry.

#include "toolkit/commandbars/ZYSPBarStyles.h"

#include "classlib/Wnd.h"

class CDC;
class CZYSPBaseTabWnd;
class CZYSPDockBar;
class CZYSPDockBarRow;
class CZYSPDockManager;
class CZYSPMiniFrameWnd;

// Whether object is of the named runtime class: the windows that build on the
// bars (mini frames, tab windows, sliders) are known to them by name only,
// and a class that is not linked in is never matched.
BOOL ZYSPIsKindOfClassNamed(const CObject* object, const char* className);

// The registry key of a bar's state: pattern formatted with the base path
// and id, or, when index is not -1, with the index in hex after the id.
CString ZYSPFormatBarKey(LPCTSTR basePath, LPCTSTR name, int id, int index);

class CZYSPBaseControlBar : public CWnd {
    DECLARE_DYNAMIC(CZYSPBaseControlBar)
    friend class CZYSPDockManager;
public:
    CZYSPBaseControlBar();
    ~CZYSPBaseControlBar() override;

    using CWnd::MoveWindow;
    using CWnd::SetWindowPos;

    // ---- Virtual operations, in their order ----
    virtual BOOL IsHorizontal() const;
    virtual BOOL IsDocked() const;
    virtual BOOL IsTabbed() const;
    virtual BOOL IsFloating() const { return !IsDocked(); }
    virtual BOOL IsResizable() const { return TRUE; }
    virtual BOOL IsVisible() const;
    virtual BOOL AllowFloating() const { return CanFloat(); }
    virtual BOOL CanAcceptBar(const CZYSPBaseControlBar*) const { return FALSE; }
    virtual BOOL CanBeDocked(CZYSPDockBar*) const { return FALSE; }
    virtual BOOL IsDockingPane() const { return FALSE; }
    virtual DWORD GetCurrentAlignment() const { return m_dwStyle & CBRS_ALIGN_ANY; }
    virtual DWORD GetEnabledAlignment() const { return m_dwEnabledAlignment; }
    virtual CFrameWnd* GetDockSiteFrame() const;
    virtual CZYSPDockBar* GetParentDockBar() const { return m_pParentDockBar; }
    virtual int GetCaptionHeight() const { return 0; }
    virtual BOOL IsInMultiMiniFrame() const { return FALSE; }
    virtual BOOL GetRecentVisibleState() const { return m_bRecentVisibleState; }
    virtual BOOL IsRestoredFromRegistry() const { return m_bIsRestoredFromRegistry; }
    virtual void SetRestoredFromRegistry(BOOL restored) { m_bIsRestoredFromRegistry = restored; }
    virtual int GetDockingMode() const;
    virtual HICON GetBarIcon(BOOL big);
    virtual DWORD GetBarStyle() const { return m_dwStyle; }
    virtual DWORD GetControlBarStyle() const { return m_dwControlBarStyle; }
    virtual BOOL CanBeClosed() const { return (m_dwControlBarStyle & ZYSP_CBRS_CLOSE) != 0; }
    virtual BOOL CanFloat() const;
    virtual BOOL CanBeResized() const { return (m_dwControlBarStyle & ZYSP_CBRS_RESIZE) != 0; }
    virtual BOOL CanAutoHide() const { return (m_dwControlBarStyle & ZYSP_CBRS_AUTOHIDE) != 0; }
    virtual void SetAlignment(DWORD alignment);
    virtual void SetBarStyle(DWORD style) { m_dwStyle = style; }
    virtual void OnAfterChangeAlignment(DWORD) {}
    virtual void EnableDocking(DWORD alignment) { m_dwEnabledAlignment = alignment; }
    virtual void EnableGripper(BOOL) {}
    // Hooks that no class of the program gives a body.
    virtual void OnBarNotify() {}
    virtual BOOL DockToDockBar(CZYSPDockBar*, LPCRECT, int) { return FALSE; }
    virtual BOOL FloatControlBar(CRect, int, bool) { return FALSE; }
    virtual BOOL DockToFrameWindow(DWORD, LPCRECT = nullptr, DWORD = 0, CZYSPBaseControlBar* = nullptr,
                                   int = -1, BOOL = FALSE) { return FALSE; }
    virtual void OnPaneHook() {}
    virtual CSize StretchBar(int, BOOL) { return CSize(0, 0); }
    virtual void AdjustButtonLayout() {}
    // The frame's layout pass: the bar lays its buttons out again, and a
    // bar whose size and buttons stay where they were is not repainted.
    void AdjustButtonLayoutForFrame()
    {
        m_bFrameLayoutPass = TRUE;
        AdjustButtonLayout();
        m_bFrameLayoutPass = FALSE;
    }
    virtual void AdjustLayout() {}
    virtual CZYSPMiniFrameWnd* CreateDefaultMiniframe(CRect) { return nullptr; }
    virtual void OnRemoveFromMiniFrame(CZYSPMiniFrameWnd*) {}
    virtual void OnBeforeChangeParent(CWnd*, BOOL = FALSE) {}
    virtual void OnAfterChangeParent(CWnd*) {}
    virtual void ShowControlBar(BOOL show, BOOL delay, BOOL activate);
    // The mini frame window up the parent chain, or null. Answered as a
    // window: the mini frame class builds on this one.
    virtual CWnd* GetParentMiniFrame(BOOL noAssert = FALSE) const;
    virtual BOOL LoadState(LPCTSTR profileName = nullptr, int id = -1, int index = -1);
    virtual BOOL SaveState(LPCTSTR profileName = nullptr, int id = -1, int index = -1);
    // Returns the batch to go on with; null when the window moved at once,
    // also when the batch failed (the system has then freed it).
    virtual HDWP MoveWindow(CRect& rect, BOOL repaint, HDWP deferInfo);
    virtual HDWP SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags, HDWP deferInfo);
    virtual void UndockControlBar(BOOL = FALSE) {}
    virtual void OnUpdateCmdUI(CFrameWnd*, BOOL) {}
    virtual BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                          CWnd* parent, UINT id, DWORD controlBarStyle = 0, CCreateContext* context = nullptr);
    virtual CSize CalcFixedLayout(BOOL stretch, BOOL horizontal);
    virtual void DoPaint(CDC* dc);
    virtual void AdjustDockingLayout(HDWP deferInfo = nullptr);

    // ---- Forwarding to the dock-site frame's dock manager ----
    BOOL AddToDockManager(CZYSPBaseControlBar* bar, BOOL tail = TRUE);
    // FALSE when bar was not listed.
    BOOL RemoveFromDockManager(CZYSPBaseControlBar* bar, BOOL destroy = TRUE, BOOL adjustLayout = FALSE,
                               BOOL autoHide = FALSE);
    // TRUE, with no side, when the frame is missing in a dialog.
    BOOL IsPointNearDockSite(CPoint point, DWORD& alignment, BOOL& outer) const;
    // A bar in a multi mini frame is inserted there, else in the manager's list.
    BOOL InsertControlBar(CZYSPBaseControlBar* bar, CZYSPBaseControlBar* target, BOOL after = TRUE);
    // Docks the bar through its recorded dock-site frame (TRUE) or the frame
    // that holds it, with no dock bar and no rectangle given.
    void DockControlBarToFrame(BOOL useRecordedFrame);
    CZYSPBaseControlBar* ControlBarFromPoint(CPoint point, int sensitivity, bool exactBar,
                                             CRuntimeClass* runtimeClass) const;
    // The tab window that holds the bar (through a wrapper for bars that are
    // not panes) and, in index, the bar's tab there (-1 when none); null
    // when the bar is not in a tab window.
    CZYSPBaseTabWnd* GetTabWindow(int* index = nullptr) const;
    // The dock manager of the dock-site frame, or null (a dialog, or a frame
    // that is not a toolkit frame).
    CZYSPDockManager* GetDockSiteDockManager() const;

    // A bar made from a dialog template takes this size.
    void SetDialogTemplate(LPCTSTR templateName) { m_lpszBarTemplateName = templateName; }
    CSize GetDialogTemplateSize() const { return m_sizeDialog; }
    void SetDockingMode(int mode) { m_dockMode = mode; }
    // The ZYSP_CBRS_* capability bits.
    void SetControlBarStyle(DWORD style) { m_dwControlBarStyle = style; }

    void Serialize(CArchive& ar) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The toolkit-wide docking mode for bars whose own mode is 0: outline.
    static int m_dockModeGlobal;

    CZYSPDockBar* m_pParentDockBar = nullptr;   // not owned
    CZYSPDockBarRow* m_pDockBarRow = nullptr;   // not owned
    CRect m_rectSavedDockedRect;                // moved with the bar by drags

protected:
    BOOL m_bFrameLayoutPass = FALSE;   // in AdjustButtonLayoutForFrame
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);

    DWORD m_dwEnabledAlignment = 0;
    DWORD m_dwStyle = 0;              // CBRS_* bits with the current side
    DWORD m_dwControlBarStyle = 0;    // ZYSP_CBRS_* capability bits
    BOOL m_bRecentVisibleState = FALSE;
    BOOL m_bIsRestoredFromRegistry = FALSE;
    CFrameWnd* m_pDockSite = nullptr;   // not owned
    int m_dockMode = 0;                 // 0: the toolkit-wide mode
    BOOL m_bCheckIdOnCreate = TRUE;     // cleared by bars whose ids may repeat
    LPCTSTR m_lpszBarTemplateName = nullptr;   // not owned; a name or a resource id
    CSize m_sizeDialog;

    DECLARE_MESSAGE_MAP()
};
