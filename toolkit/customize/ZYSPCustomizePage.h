#pragma once
// The customise sheet's Commands page: the command categories and the
// commands of the selected one, from which the user drags commands onto
// toolbars and into menus; the selected command's description below.

#include "toolkit/customize/ZYSPButtonsTextList.h"
#include "toolkit/customize/ZYSPPropertyPage.h"

class CFrameWnd;
class CZYSPToolbarButton;

class CZYSPCustomizePage : public CZYSPPropertyPage {
    DECLARE_DYNAMIC(CZYSPCustomizePage)
public:
    explicit CZYSPCustomizePage(CFrameWnd* frame = nullptr);
    ~CZYSPCustomizePage() override = default;

    void SetAllCommandsName(LPCWSTR name) { m_strAllCommands = name; }

    CListBox& GetCategoryList() { return m_wndCategory; }
    CButtonsTextList& GetCommandList() { return m_wndTools; }
    const CString& GetDescription() const { return m_strButtonDescription; }
    CZYSPToolbarButton* GetSelectedButton() const { return m_pSelButton; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnSelchangeCategory();
    afx_msg void OnSelchangeCommands();

    CFrameWnd* m_pParentFrame = nullptr;         // not owned
    CListBox m_wndCategory;
    CButtonsTextList m_wndTools;
    CString m_strButtonDescription;
    CZYSPToolbarButton* m_pSelButton = nullptr;  // the category's, not owned
    CString m_strAllCommands;

    DECLARE_MESSAGE_MAP()
};
