#pragma once
// The customise sheet's Toolbars page: the frame's toolbars with a check for
// their visibility, Reset, Reset All and text labels, and, with user-defined
// toolbars enabled, New, Rename and Delete.

#include "toolkit/controls/ZYSPExCheckList.h"
#include "toolkit/customize/ZYSPPropertyPage.h"

class CFrameWnd;
class CZYSPToolBar;

class CZYSPToolbarsPage : public CZYSPPropertyPage {
    DECLARE_DYNAMIC(CZYSPToolbarsPage)
public:
    explicit CZYSPToolbarsPage(CFrameWnd* frame = nullptr);
    ~CZYSPToolbarsPage() override = default;

    // Before the page is first shown.
    void EnableUserDefinedToolbars(BOOL on) { m_bUserDefinedToolbars = on; }
    BOOL IsUserDefinedToolbarsEnabled() const { return m_bUserDefinedToolbars; }
    // The entry of the bar takes the shown state; nothing before the page
    // has its list.
    void ShowToolBar(CZYSPToolBar* bar, BOOL shown);
    // The Reset button's work: the selected bar goes back to its resource
    // after the user says Yes.
    void OnReset() override;

    CZYSPExCheckList& GetToolbarList() { return m_wndToolbarsList; }
    CZYSPToolBar* GetSelectedToolbar() const { return m_pSelectedToolbar; }
    // The list entry of the bar, -1 when it is not listed.
    int FindEntry(const CZYSPToolBar* bar) const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnSelchangeToolbarList();
    afx_msg void OnDblclkToolbarList();
    afx_msg void OnCheckChange();
    afx_msg void OnShowTextLabels();
    afx_msg void OnResetToolbar() { OnReset(); }
    afx_msg void OnResetAllToolbars();
    afx_msg void OnNewToolbar();
    afx_msg void OnRenameToolbar();
    afx_msg void OnDeleteToolbar();

private:
    void UpdateControls();
    // Adds the bar's entry with its check, answers its index.
    int AddEntry(CZYSPToolBar* bar, LPCWSTR text);
    CZYSPToolBar* EntryBar(int index) const;

    CFrameWnd* m_pParentFrame = nullptr;   // not owned
    BOOL m_bUserDefinedToolbars = FALSE;
    CZYSPToolBar* m_pSelectedToolbar = nullptr;   // not owned
    BOOL m_bTextLabels = FALSE;
    CZYSPExCheckList m_wndToolbarsList;

    DECLARE_MESSAGE_MAP()
};
