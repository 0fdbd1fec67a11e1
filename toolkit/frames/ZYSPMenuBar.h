#pragma once
// The owner-drawn menu bar that replaces a toolkit frame's Win32 menu: a
// dockable toolbar whose buttons are the top-level items of the frame's
// current menu. It keeps one customised layout per menu in the menu store
// and switches between them as the frame changes menus; while an MDI child
// is maximised it also carries the child's system-menu icon and its
// minimise, restore and close buttons.

#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/commandbars/ZYSPToolbarMenuButton.h"

class CFrameWnd;
class CMultiDocTemplate;

// The menu bar's control id unless the frame gives another.
inline constexpr UINT kZYSPMenuBarId = 0xE806;

// The maximised child's system-menu icon at the start of the menu bar.
class CZYSPToolbarSystemMenuButton : public CZYSPToolbarMenuButton {
    DECLARE_DYNCREATE(CZYSPToolbarSystemMenuButton)
public:
    CZYSPToolbarSystemMenuButton() = default;
    CZYSPToolbarSystemMenuButton(HMENU systemMenu, HICON icon);
    ~CZYSPToolbarSystemMenuButton() override = default;

    // Never stored.
    void Serialize(CArchive&) override {}
    BOOL CanBeStored() const override { return FALSE; }
    void CopyFrom(const CZYSPToolbarButton& source) override;
    CSize OnCalculateSize(CDC* dc, const CSize& defaultSize, BOOL horizontal) override;
    void OnDraw(CDC* dc, const CRect& rect, CZYSPToolBarImages* images, BOOL horizontal = TRUE,
                BOOL customizeMode = FALSE, BOOL highlighted = FALSE, BOOL drawBorder = TRUE,
                BOOL grayDisabled = TRUE) override;
    void OnDblClk(CWnd* bar) override;
    // The sub-items with the live system menu's checked and disabled states.
    HMENU CreateMenu() const override;

    HICON m_hSysMenuIcon = nullptr;   // not owned
    HMENU m_hSystemMenu = nullptr;    // the child's, not owned
};

class CZYSPMenuBar : public CZYSPToolBar {
    DECLARE_SERIAL(CZYSPMenuBar)
public:
    CZYSPMenuBar();
    ~CZYSPMenuBar() override;

    // ---- Overrides ----
    INT_PTR OnToolHitTest(CPoint point, TOOLINFOW* info) const override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // Alt+letter opens the title's menu with its first item selected, as
    // Enter and Down do.
    BOOL TranslateChar(UINT character) override;
    BOOL CanBeClosed() const override { return FALSE; }
    BOOL LoadState(LPCTSTR profileName = nullptr, int id = -1, int index = -1) override;
    BOOL SaveState(LPCTSTR profileName = nullptr, int id = -1, int index = -1) override;
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    int GetLengthDeficit() const override;
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = kZYSPMenuBarId) override;
    BOOL CreateEx(CWnd* parent, DWORD controlStyle = TBSTYLE_FLAT, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP,
                  CRect margins = CRect(1, 1, 1, 1), UINT id = kZYSPMenuBarId) override;
    void ResetAllImages() override;
    int GetRowHeight() const override;
    int GetColumnWidth() const override;
    BOOL AllowButtonExtraSize() const override { return FALSE; }
    BOOL AllowChangeTextLabels() const override { return FALSE; }
    BOOL CanBeReset() const override { return TRUE; }
    BOOL RestoreOriginalState() override;
    BOOL SetDefaultButtonText(CZYSPToolbarButton* button) override;
    void SetHot(int index) override;
    CSize CalcSize(DWORD mode, int length) override;
    void AdjustLocations() override;
    BOOL OnSendCommand(const CZYSPToolbarButton* button) override;
    int CalcMaxTextHeight() override;

    // ---- Virtual operations of the menu bar ----
    // Shows menu's items, from its stored layout when there is one.
    virtual void CreateFromMenu(HMENU hMenu, BOOL bDefaultMenu = FALSE, BOOL bForceUpdate = FALSE);
    virtual void OnDefaultMenuLoaded(HMENU) {}

    // ---- Plain operations ----
    void SetMaximizeMode(BOOL bMax, CWnd* pChild = nullptr, BOOL bRecalcLayout = TRUE);
    void RestoreMaximizeMode(BOOL bRecalcLayout);
    void SetDefaultMenuResId(UINT id) { m_uiDefMenuResId = id; }
    UINT GetDefaultMenuResId() const { return m_uiDefMenuResId; }
    void CalcSysButtonSize();
    BOOL BuildOriginalItems(UINT uiMenuResId);
    // Drop position of a customisation drag: never the system-menu button's
    // place nor among the caption buttons; -1 when refused.
    int FindDropIndex(int index) const;
    // In maximise mode never before the system-menu button nor among the
    // child buttons.
    int FindDropIndex(CPoint point, CRect& markerRect) const override;

    HMENU GetHMenu() const { return m_hMenu; }
    HMENU GetDefaultMenu() const { return m_hDefaultMenu; }
    BOOL IsMaximizeMode() const { return m_bMaximizeMode; }
    int GetSystemButtonsCount() const { return m_nSystemButtonsNum; }
    CSize GetSystemButtonSize() const { return m_szSystemButton; }
    BOOL HasImages() const { return m_bHaveButtons; }
    CFrameWnd* GetOwnerFrame() const { return m_pParentWnd; }
    void SetPerTemplateLayouts(BOOL perTemplate) { m_bPerTemplate = perTemplate; }
    void SetMenuPage(void* page) { m_pMenuPage = page; }
    // Buttons that are neither the system-menu button nor caption buttons.
    int GetRegularButtonsCount() const;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT createStruct);
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnSettingChange(UINT flags, LPCWSTR section);

private:
    // The frame whose active MDI child the caption buttons act on, or null.
    CMDIFrameWnd* GetOwnerMDIFrame() const;
    BOOL IsSystemMenuButtonAt(int index) const;
    // Inserts the system-menu and caption buttons for child.
    void AddChildButtons(CWnd* child, HMENU systemMenu, HICON icon);
    void RemoveChildButtons();
    // The owner and the frame are laid out again and the bar repaints.
    void RecalcParentLayout();
    // Every template menu with its resource id, then the default menu (key 0).
    template <class Visit>
    void ForEachStoredMenu(Visit visit);
    void FillFromMenu(HMENU hMenu);
    void DropDownByKeyboard(CZYSPToolbarButton* button);
    void SelectFirstItem(CZYSPToolbarButton* button);
    // Whether the stored resource layout differs from the one just built.
    BOOL ResourceChangedSinceSaved(LPCTSTR path, int id, int menuKey);

    BOOL m_bPerTemplate = TRUE;
    CFrameWnd* m_pParentWnd = nullptr;   // owner frame, not owned
    BOOL m_bMaximizeMode = FALSE;
    HMENU m_hMenu = nullptr;             // current menu, destroyed with the bar
    HMENU m_hDefaultMenu = nullptr;      // not owned
    HMENU m_hSysMenu = nullptr;          // the maximised child's, not owned
    HICON m_hSysIcon = nullptr;          // not owned
    UINT m_uiDefMenuResId = 0;
    int m_nSystemButtonsNum = 0;
    int m_nSystemButtonsNumSaved = 0;
    BOOL m_bHaveButtons = FALSE;         // a regular button shows an image
    CSize m_szSystemButton{16, 14};
    void* m_pMenuPage = nullptr;         // the customise sheet's menu page, not owned

    DECLARE_MESSAGE_MAP()
};

// The text of the item with nCmd anywhere in hMenu, searched depth first.
BOOL FindMenuItemText(HMENU hMenu, UINT nCmd, CString& strText);
// Every MDI child of the template's documents takes its shared menu and
// accelerators.
void UpdateTemplateChildMenus(CMultiDocTemplate* pTemplate);
// The global menu font: the regular one for horizontal text.
CFont& GetMenuFont(BOOL bHorz);
