#pragma once
// The customise sheet's Mouse page: the application's registered views, and
// for the selected one the command a double-click in it runs (or none).
// Changes go to the mouse manager at once.

#include "toolkit/customize/ZYSPPropertyPage.h"

#include "classlib/CommonControls.h"
#include "classlib/Controls.h"
#include "classlib/ImageList.h"

class CFrameWnd;

class CZYSPMousePage : public CZYSPPropertyPage {
    DECLARE_DYNAMIC(CZYSPMousePage)
public:
    explicit CZYSPMousePage(CFrameWnd* frame = nullptr);
    ~CZYSPMousePage() override = default;

    CListCtrl& GetViewList() { return m_wndListOfViews; }
    CListBox& GetCommandList() { return m_wndListOfCommands; }
    const CString& GetDescription() const { return m_strCommandDescription; }
    // -1 while no view is selected.
    int GetSelectedView() const { return m_iCurrViewId; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnItemchangedViews(NMHDR* header, LRESULT* result);
    afx_msg void OnSelchangeCommands();
    afx_msg void OnNoDoubleClick();
    afx_msg void OnUseDoubleClick();

private:
    CFrameWnd* Frame() const;
    void ShowDescription(UINT command);
    void EnableCommandList(BOOL on);

    CFrameWnd* m_pParentFrame = nullptr;   // not owned
    int m_iCurrViewId = -1;
    CString m_strCommandDescription;
    CImageList m_ViewsImages;
    CListCtrl m_wndListOfViews;
    CListBox m_wndListOfCommands;

    DECLARE_MESSAGE_MAP()
};
