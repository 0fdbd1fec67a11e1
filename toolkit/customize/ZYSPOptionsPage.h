#pragma once
// The customise sheet's Options page: the toolkit's ScreenTips, shortcut
// keys in ScreenTips, large icons, the Look 2000 variant and the
// personalised menus, each applied as soon as its box changes, and the reset
// of the command usage counts.

#include "toolkit/customize/ZYSPPropertyPage.h"

class CZYSPOptionsPage : public CZYSPPropertyPage {
    DECLARE_DYNCREATE(CZYSPOptionsPage)
public:
    explicit CZYSPOptionsPage(BOOL hasMenuBar = FALSE);
    ~CZYSPOptionsPage() override = default;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnShowTooltips();
    afx_msg void OnShowShortcutKeys();
    afx_msg void OnLargeIcons();
    afx_msg void OnLook2000();
    afx_msg void OnRecentlyUsedMenus();
    afx_msg void OnShowAllAfterDelay();
    afx_msg void OnResetUsageData();
    afx_msg void OnVisualizations() {}

private:
    void EnableDependentBoxes();

    BOOL m_bHasMenuBar = FALSE;
    BOOL m_bPersonalMenus = FALSE;   // the personalised-menus group is shown
    BOOL m_bShowTooltips = FALSE;
    BOOL m_bShowShortcutKeys = FALSE;
    BOOL m_bRecentlyUsedMenus = FALSE;
    BOOL m_bShowAllMenusDelay = FALSE;
    BOOL m_bLargeIcons = FALSE;
    BOOL m_bLook2000 = FALSE;

    DECLARE_MESSAGE_MAP()
};
