#pragma once
// The toolkit's popup menu: a borderless top-most mini frame that never
// takes activation and hosts one popup menu bar with a row per item. It
// places itself in the work area of its monitor, opens with an optional
// animation painted from off-screen bitmaps, casts a soft shadow, scrolls
// when the menu is taller than the space it gets, can carry a side band the
// frame draws, and offers a tear-off strip from which the menu becomes a
// floating toolbar. A popup opened from an item of another popup is that
// popup's child; closing a child closes its parents unless told otherwise.
// One popup at a time is the active popup, the one keys go to.

#include "toolkit/commandbars/ZYSPPopupMenuBar.h"
#include "toolkit/menus/ZYSPPopupAnimation.h"

#include "classlib/CommonControls.h"
#include "classlib/GdiObject.h"
#include "classlib/MiniFrameWnd.h"

class CZYSPToolbarMenuButton;
class CZYSPToolBar;

// Menu buttons and frames open and find popups of this class from now on; a
// program that shows toolkit menus calls it once at start-up.
void ZYSPInstallPopupMenus();

class CZYSPPopupMenu : public CMiniFrameWnd {
    DECLARE_DYNCREATE(CZYSPPopupMenu)
public:
    CZYSPPopupMenu();
    ~CZYSPPopupMenu() override;

    // ---- Virtual operations, in their order ----
    virtual CZYSPPopupMenuBar* GetMenuBar() { return &m_wndMenuBar; }
    // The bar runs a command: a parent must not close the popup now.
    virtual BOOL IsInCommand() { return m_wndMenuBar.IsInCommand(); }
    // point in client coordinates; TRUE when a torn-off bar was kept.
    virtual BOOL TearOffMenu(CPoint point);
    virtual CZYSPToolBar* CreateTearOffBar(CFrameWnd* pWndMain, UINT uiID, LPCTSTR lpszName);
    // Creates and shows the popup at (x, y), or at the parent's client corner
    // plus 5 when both are -1. The popup owns hMenu unless told otherwise.
    // FALSE when the window or its bar cannot be made, the menu cannot be
    // read or the frame refuses the popup: the window is then gone.
    virtual BOOL Create(CWnd* pWndParent, int x, int y, HMENU hMenu, BOOL bLocked = FALSE, BOOL bOwnMessage = FALSE);

    // ---- Overrides ----
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void PostNcDestroy() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void RecalcLayout(BOOL bNotify = TRUE) override;

    // ---- The chain and the items ----
    CZYSPPopupMenu* GetParentPopup() const;
    CZYSPToolBar* GetParentToolBar() const;
    CZYSPToolbarMenuButton* GetSelItem();
    int GetMenuItemCount() const { return m_wndMenuBar.GetCount(); }
    CZYSPToolbarMenuButton* GetMenuItem(int index) const;
    // A copy of button goes in at index (-1: at the end).
    BOOL InsertItem(const CZYSPToolbarMenuButton& button, int index = -1);
    BOOL InsertSeparator(int index = -1);
    BOOL HasParentButton() const { return m_pParentBtn != nullptr; }
    CZYSPToolbarMenuButton* GetParentButton() const { return m_pParentBtn; }
    void SetParentButton(CZYSPToolbarMenuButton* button) { m_pParentBtn = button; }
    HMENU GetHMenu() const { return m_hMenu; }

    // ---- Operations ----
    void CloseMenu(BOOL bSetFocusToBar = FALSE);
    void ShowAllCommands();
    BOOL InitMenuBar();
    // The item that stands for the user tools becomes one item per tool.
    void ExpandUserTools(const ZYSPUserToolCommands& tools);
    // A ZYSPPopupHit for a screen point.
    int HitTest(CPoint ptScreen) const;
    void SaveCustomizedItems();
    void CancelSubItems();
    // TRUE when a scroll button came or went.
    BOOL RecalcScrollButtons(BOOL bForce = TRUE);
    BOOL IsScrollDownAvailable();
    void DrawMenu(CDC* pDC);
    void DrawScrollButton(CDC* pDC, CRect rect, int image, BOOL highlighted);
    void CheckShadow(BOOL bNoResize);
    // rect in screen coordinates; null refreshes both strips.
    void UpdateShadow(LPCRECT rect = nullptr);

    static BOOL PrepareForShow(CFrameWnd* pFrame, CZYSPPopupMenu* pPopup);
    static void UpdateAllShadows(LPCRECT rect = nullptr);
    static CZYSPPopupMenu* GetActiveMenu() { return s_pActivePopupMenu; }
    static void SetActiveMenu(CZYSPPopupMenu* popup) { s_pActivePopupMenu = popup; }
    // The frame the popups ask: the designated menu frame when one is set,
    // else the popup's top-level frame.
    static void SetMenuFrame(CFrameWnd* frame) { s_pMenuFrame = frame; }
    static CFrameWnd* GetDesignatedMenuFrame() { return s_pMenuFrame; }
    CFrameWnd* GetMenuFrame() const;

    // ---- State, for the frames, the looks and the tests ----
    int GetDropDirection() const { return m_iDropDirection; }
    void SetDropDirection(int direction) { m_iDropDirection = direction; }
    CWnd* GetMessageWnd() const { return m_pMessageWnd; }
    void SetMessageWnd(CWnd* target) { m_pMessageWnd = target; }
    BOOL IsTrackMode() const { return m_bTrackMode; }
    void SetTrackMode(BOOL trackMode) { m_bTrackMode = trackMode; }
    void SetAutoCloseParent(BOOL autoClose) { m_bAutoCloseParent = autoClose; }
    void SetDestroyMenu(BOOL destroy) { m_bAutoDestroyMenu = destroy; }
    void SetMaxWidth(int width) { m_iMaxWidth = width; }
    void SetSideBand(int width, int position)
    {
        m_iLogoWidth = width;
        m_nLogoLocation = position;
    }
    BOOL IsPainted() const { return m_bShown; }
    BOOL IsClosing() const { return m_bClosing; }
    BOOL IsScrollable() const { return m_bScrollable; }
    BOOL IsAnimationFinished() const { return m_animation.IsFinished(); }
    int GetShadowDepth() const { return m_iShadowSize; }
    CSize GetMenuSize() const { return CSize(m_nMenuWidth, m_nMenuHeight); }
    int GetVisibleBarHeight() const { return m_iMenuBarHeight; }
    const CRect& GetScrollUpRect() const { return m_rectScrollUp; }
    const CRect& GetScrollDownRect() const { return m_rectScrollDn; }
    const CRect& GetTearOffRect() const { return m_rectTearOffCaption; }
    int GetScrollDirection() const { return m_iScrollMode; }

    static constexpr UINT kAnimationTimer = 1;
    static constexpr UINT kScrollTimer = 2;
    static constexpr UINT kScrollPeriod = 80;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg void OnDestroy();
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnActivateApp(BOOL bActive, DWORD dwThreadID);

    // The placement of RecalcLayout.
    void PlaceWindow();
    // The item at index has scrolled into the bar's view.
    void ScrollIntoView(int index);
    void OnScrollTimer();
    void OnAnimationTimer();
    // The menu image of an animation frame: the menu and its bar.
    void DrawFinishedMenu(CDC& dc);
    // Keeps the screen under the window while the popup is not over it: the
    // shadow and the animation are made from it.
    void CaptureScreenUnder();
    static int ScreenBitsPerPixel();

    BOOL m_bAutoCloseParent = TRUE;
    CWnd* m_pMessageWnd = nullptr;                 // not owned
    CZYSPToolbarMenuButton* m_pParentBtn = nullptr;   // not owned; it forgets this popup when it goes
    int m_iDropDirection = 0;
    // A popup class with a bar of its own passes it here before the bar is
    // built: only its address is kept until the window is made.
    explicit CZYSPPopupMenu(CZYSPPopupMenuBar& ownBar);

    CZYSPPopupMenuBar m_wndPlainMenuBar;           // the bar unless a derived popup brings one
    CZYSPPopupMenuBar& m_wndMenuBar;               // the bar this popup hosts
    HMENU m_hMenu = nullptr;                       // owned while m_bAutoDestroyMenu
    int m_iLeft = 0, m_iTop = 0;                   // screen position
    int m_iLeftRequested = 0, m_iTopRequested = 0;
    int m_nMenuWidth = 0, m_nMenuHeight = 0;       // without shadow
    int m_iMenuBarHeight = 0;
    BOOL m_bAutoDestroyMenu = TRUE;
    BOOL m_bTrackMode = FALSE;
    BOOL m_bShown = FALSE;                         // painted in full once
    BOOL m_bClosing = FALSE;
    BOOL m_bDestroying = FALSE;   // in WM_DESTROY: a nested one is ignored
    BOOL m_bCreating = FALSE;                      // inside the window's creation
    int m_iMaxWidth = -1;
    int m_iLogoWidth = 0;
    int m_nLogoLocation = 0;                       // ZYSPSideBand
    BOOL m_bScrollable = FALSE;
    CRect m_rectScrollUp;
    CRect m_rectScrollDn;
    int m_iScrollMode = 0;                         // -1 up, 1 down, 0 none
    int m_iScrollBtnHeight = 0;
    CZYSPPopupAnimation m_animation;
    int m_iShadowSize = 0;
    CBitmap m_bmpShadowRight;                      // the screen strips under the shadow
    CBitmap m_bmpShadowBottom;
    CBitmap m_bmpScreenUnder;                      // the screen under the window before it showed
    BOOL m_bTearOffTracking = FALSE;
    BOOL m_bIsTearOffCaptionActive = FALSE;
    CRect m_rectTearOffCaption;
    CToolTipCtrl m_wndToolTip;

    static CZYSPPopupMenu* s_pActivePopupMenu;     // not owned
    static CFrameWnd* s_pMenuFrame;                // not owned

    DECLARE_MESSAGE_MAP()
};
