#pragma once
// The customise sheet's Menu page: puts the menu of any document template,
// or the default menu, on the frame's menu bar for customising, resets such
// a menu to its resource, opens a registered context menu as a popup to
// customise and resets it, and chooses the menu animation and shadows, which
// take effect when the sheet closes. Closing puts the menu that was on the
// bar back.

#include "toolkit/commandbars/ZYSPCustomizeSheetLink.h"
#include "toolkit/customize/ZYSPPropertyPage.h"

#include "classlib/Controls.h"

class CFrameWnd;
class CZYSPMenuBar;
class CZYSPPopupMenu;

class CZYSPMenuPage : public CZYSPPropertyPage, public CZYSPMenuPageLink {
    DECLARE_DYNCREATE(CZYSPMenuPage)
public:
    CZYSPMenuPage() = default;
    CZYSPMenuPage(CFrameWnd* frame, BOOL autoCategories);
    ~CZYSPMenuPage() override = default;

    BOOL SelectFrameMenu(CMultiDocTemplate* docTemplate, BOOL save) override;
    // A context popup the page opened has gone.
    void OnContextMenuClosed(CZYSPPopupMenu* popup);

    CComboBox& GetFrameMenuList() { return m_wndMenuesList; }
    const CString& GetDescription() const { return m_strMenuDescr; }
    HMENU GetShownMenu() const { return m_hmenuSelected; }
    HMENU GetStartMenu() const { return m_hmenuCurr; }
    CComboBox& GetContextMenuList() { return m_wndContextMenus; }
    // The context popup being customised, or null.
    CZYSPPopupMenu* GetContextPopup() const { return m_pMenuPopup; }
    int GetAnimationIndex() const { return m_iMenuAnimationType; }
    BOOL GetShadows() const { return m_bMenuShadows; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnSelchangeMenu();
    afx_msg void OnResetFrameMenu();
    afx_msg void OnSelchangeContextMenu();
    afx_msg void OnResetContextMenu();
    afx_msg void OnDestroy();

private:
    // The entry of the template (null: the default menu), -1 when absent.
    int FindEntry(const CMultiDocTemplate* docTemplate) const;
    // Where the popup stands and what its items are, kept for next time.
    static void KeepContextPopupState(CZYSPPopupMenu& popup);
    void CloseContextPopup();

    CFrameWnd* m_pParentFrame = nullptr;   // not owned
    BOOL m_bAutoSet = TRUE;
    CString m_strMenuDescr;
    int m_iMenuAnimationType = 0;
    BOOL m_bMenuShadows = FALSE;
    CZYSPMenuBar* m_pMenuBar = nullptr;    // not owned
    HMENU m_hmenuCurr = nullptr;           // on the bar when the page opened, not owned
    HMENU m_hmenuSelected = nullptr;       // shown by the page, not owned
    BOOL m_bIsDefaultMDIFrameMenu = FALSE; // the default menu was on the bar at the start
    CZYSPPopupMenu* m_pMenuPopup = nullptr;   // deletes itself
    UINT m_uiContextMenuId = 0;
    CComboBox m_wndMenuesList;
    CComboBox m_wndContextMenus;
    CStatic m_wndIcon;

    DECLARE_MESSAGE_MAP()
};
