#pragma once
// The customise sheet's Keyboard page: the commands of a category, the keys
// each has in the accelerator table of a document template or of the frame,
// and a key edit to assign a new combination or remove one. Every change is
// installed at once, so the keys work while the sheet is still open.

#include "toolkit/customize/ZYSPKeyAssign.h"
#include "toolkit/customize/ZYSPPropertyPage.h"

#include "classlib/Controls.h"

#include <vector>

class CFrameWnd;
class CMultiDocTemplate;
class CZYSPToolbarButton;

class CZYSPKeyboardPage : public CZYSPPropertyPage {
    DECLARE_DYNAMIC(CZYSPKeyboardPage)
public:
    explicit CZYSPKeyboardPage(CFrameWnd* frame = nullptr, BOOL autoCategories = TRUE);
    ~CZYSPKeyboardPage() override = default;

    void SetAllCommandsName(LPCWSTR name) { m_strAllCommands = name; }

    CComboBox& GetCategoryList() { return m_wndCategoryList; }
    CListBox& GetCommandList() { return m_wndCommandsList; }
    CComboBox& GetTargetList() { return m_wndViewTypeList; }
    CListBox& GetCurrentKeysList() { return m_wndCurrentKeysList; }
    CKeyAssign& GetKeyEdit() { return m_wndNewKey; }
    const CString& GetDescription() const { return m_strDescription; }
    const CString& GetAssignedTo() const { return m_strAssignedTo; }
    // The selected template, null for the frame.
    CMultiDocTemplate* GetTarget() const { return m_pSelTemplate; }
    // The target's entries as the page holds them.
    const std::vector<ACCEL>& GetEntries() const { return m_entries; }
    CZYSPToolbarButton* GetSelectedCommand() const { return m_pSelButton; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnSelchangeCategory();
    afx_msg void OnSelchangeCommands();
    afx_msg void OnSelchangeTarget();
    afx_msg void OnSelchangeCurrentKeys();
    afx_msg void OnUpdateNewShortcutKey();
    afx_msg void OnAssign();
    afx_msg void OnRemove();
    afx_msg void OnResetAll();

private:
    CFrameWnd* Frame() const;
    // Builds the target's table from the entries and installs it; FALSE
    // (the entries then those of the target's table) when it cannot.
    BOOL InstallEntries();
    void ShowIcon(HICON icon);

    CFrameWnd* m_pParentFrame = nullptr;         // not owned
    BOOL m_bAutoSet = TRUE;
    CString m_strAllCommands;
    CString m_strDescription;
    CString m_strAssignedTo;
    CMultiDocTemplate* m_pSelTemplate = nullptr; // not owned
    HACCEL m_hAccelTable = nullptr;              // the target's, not owned
    std::vector<ACCEL> m_entries;                // working copy of the target's table
    CZYSPToolbarButton* m_pSelButton = nullptr;  // the sheet's, not owned
    int m_selectedEntry = -1;                    // index into m_entries

    CComboBox m_wndCategoryList;
    CListBox m_wndCommandsList;
    CComboBox m_wndViewTypeList;
    CListBox m_wndCurrentKeysList;
    CKeyAssign m_wndNewKey;
    CStatic m_wndViewIcon;

    DECLARE_MESSAGE_MAP()
};
