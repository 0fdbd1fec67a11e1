#pragma once
// A toolbar button that stands for a whole other toolbar, the drop-down
// toolbar: it shows the image of the command chosen last from it with a
// small triangle. A short click runs that command; holding the mouse button
// for 500 ms opens a small popup frame with the drop-down toolbar's buttons,
// and releasing over one runs it and makes it the button's command. In a
// popup menu the button becomes an item with a sub-menu of those commands.
// The drop-down toolbar is an ordinary locked toolbar that the application
// creates and keeps hidden.

#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/commandbars/ZYSPToolbarButton.h"

#include "classlib/MiniFrameWnd.h"

class CZYSPDropDownFrame;

// A locked toolbar: it keeps its own image strips whatever its loading
// operations are asked. Shown in a drop-down frame, its buttons are pressed
// like menu items as the mouse passes over them.
class CZYSPDropDownToolBar : public CZYSPToolBar {
    DECLARE_SERIAL(CZYSPDropDownToolBar)
public:
    BOOL LoadBitmap(UINT normal, UINT cold = 0, UINT menu = 0, BOOL locked = FALSE, UINT disabled = 0,
                    UINT menuDisabled = 0) override;
    BOOL LoadToolBar(UINT resourceId, UINT cold = 0, UINT menu = 0, BOOL locked = FALSE, UINT disabled = 0,
                     UINT menuDisabled = 0, UINT normal = 0) override;
    // Against the bar's command target, not the frame that asks.
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    // Makes the frame's button take the command, posts it and closes the frame.
    BOOL OnSendCommand(const CZYSPToolbarButton* button) override;

protected:
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    // The frame this bar is shown in, or null for the hidden source bar.
    CZYSPDropDownFrame* HostFrame() const;
    // Shows the source bar's button objects themselves, not copies.
    void ShareButtons(const CObList& buttons);
    // Lets go of the shared buttons without deleting them.
    void ReleaseButtons();

    friend class CZYSPDropDownFrame;
};

class CZYSPDropDownToolbarButton : public CZYSPToolbarButton {
    DECLARE_SERIAL(CZYSPDropDownToolbarButton)
public:
    static constexpr UINT kHoldTimerId = 1;
    static constexpr UINT kHoldDelayMs = 500;

    CZYSPDropDownToolbarButton();
    // toolbar: not owned; null for none.
    CZYSPDropDownToolbarButton(LPCWSTR name, CZYSPToolBar* toolbar);
    ~CZYSPDropDownToolbarButton() override;

    // The button's record, then the drop-down toolbar's resource id (0 for
    // none), the name and the current image. Loading finds the toolbar among
    // the live drop-down toolbars by that id.
    void Serialize(CArchive& ar) override;

    // The button's command becomes id, and the current image that of the
    // drop-down toolbar's first button of the command (0 for none).
    void SetDefaultCommand(UINT id);
    // Opens the frame next to the button; FALSE without a drop-down toolbar,
    // with a frame already open, or when the frame cannot be made.
    BOOL DropDownToolbar(CWnd* parent);

    // ---- Overrides of the toolbar button ----
    // The toolbar, the name and the current image; the command comes back
    // from the toolbar at the next layout.
    void CopyFrom(const CZYSPToolbarButton& source) override;
    void OnDraw(CDC* dc, const CRect& rect, CZYSPToolBarImages* images, BOOL horizontal = TRUE,
                BOOL customizeMode = FALSE, BOOL highlighted = FALSE, BOOL drawBorder = TRUE,
                BOOL grayDisabled = TRUE) override;
    CSize OnCalculateSize(CDC* dc, const CSize& defaultSize, BOOL horizontal) override;
    // The first press starts the hold timer; the timer opens the frame.
    BOOL OnClick(CWnd* bar, BOOL delay = TRUE) override;
    // FALSE (the bar sends the command) only for a release within 500 ms.
    BOOL OnClickUp() override;
    void OnChangeParentWnd(CWnd* parent) override;
    // An item with a sub-menu of the drop-down toolbar's commands.
    BOOL ExportToMenuButton(CZYSPToolbarButton& menuButton) const override;
    void OnCancelMode() override;
    BOOL OnContextHelp(CWnd* bar) override;
    BOOL OnCustomizeMenu(CMenu* menu) override;
    int OnDrawOnCustomizeList(CDC* dc, const CRect& rect, BOOL selected) override;
    BOOL IsExtraSize() const override;

    CZYSPToolBar* GetDropDownToolBar() const { return m_pToolBar; }
    const CString& GetName() const { return m_strName; }
    void SetName(LPCWSTR name) { m_strName = name ? name : L""; }
    int GetCurrentImage() const { return m_iSelectedImage; }
    BOOL IsCurrentUserImage() const { return m_bLocalUserButton; }
    CZYSPDropDownFrame* GetDropDownFrame() const { return m_pPopupMenu; }
    BOOL IsHoldTimerRunning() const { return m_uiTimer != 0; }

private:
    BOOL IsOnBar(const char* className) const;
    void KillHoldTimer();
    // Closes the open frame without telling this button.
    void CloseFrame();
    static void CALLBACK HoldTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);

    CZYSPToolBar* m_pToolBar = nullptr;        // not owned
    CString m_strName;
    CZYSPDropDownFrame* m_pPopupMenu = nullptr;   // not owned: deletes itself
    CWnd* m_pWndParent = nullptr;              // not owned
    UINT_PTR m_uiTimer = 0;
    int m_iSelectedImage = 0;
    BOOL m_bInternalDraw = FALSE;              // drawing through the ordinary button
    BOOL m_bLocalUserButton = FALSE;           // the current command uses the user strip

    // The button whose hold timer runs.
    static CZYSPDropDownToolbarButton* s_pPendingButton;

    friend class CZYSPDropDownFrame;
};

// The small popup frame that shows a drop-down toolbar's buttons next to
// its button, and deletes itself when its window goes.
class CZYSPDropDownFrame : public CMiniFrameWnd {
    DECLARE_DYNCREATE(CZYSPDropDownFrame)
public:
    static constexpr UINT kBarId = 59431;

    CZYSPDropDownFrame() = default;
    explicit CZYSPDropDownFrame(CZYSPDropDownToolbarButton* owner) : m_pParentBtn(owner) {}
    ~CZYSPDropDownFrame() override;

    // x and y -1 place it at the parent's client origin plus 5 pixels.
    // FALSE when the window or its bar cannot be made (the object is gone).
    virtual BOOL Create(CWnd* parent, int x, int y, CZYSPToolBar* source);
    void RecalcLayout(BOOL notify = TRUE) override;

    CZYSPDropDownToolBar& GetBar() { return m_wndToolBar; }
    CZYSPDropDownToolbarButton* GetOwnerButton() const { return m_pParentBtn; }

protected:
    void PostNcDestroy() override;

    afx_msg int OnCreate(LPCREATESTRUCT createStruct);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnActivateApp(BOOL active, DWORD threadId);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg int OnMouseActivate(CWnd* desktop, UINT hitTest, UINT message);
    DECLARE_MESSAGE_MAP()

private:
    // The owning button's bar lies horizontally.
    BOOL OwnerBarIsHorizontal() const;

    CZYSPDropDownToolbarButton* m_pParentBtn = nullptr;   // not owned
    CZYSPDropDownToolBar m_wndToolBar;
    CZYSPToolBar* m_pWndOriginToolbar = nullptr;          // not owned
    int m_iLeft = 0;
    int m_iTop = 0;
    BOOL m_bAutoDestroyParent = TRUE;                     // the destructor destroys the bar's window
    CString m_strCaption;

    friend class CZYSPDropDownToolbarButton;
    friend class CZYSPDropDownToolBar;
};
