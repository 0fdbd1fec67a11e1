#pragma once
// The customise sheet's Tools page: the list of user tools (New, Delete,
// Move Item Up and Down, names edited in place) and the selected tool's
// command, arguments and initial directory. Every change goes to the
// user-tools manager at once.

#include "toolkit/controls/ZYSPEditListBox.h"
#include "toolkit/controls/ZYSPMenuButton.h"
#include "toolkit/customize/ZYSPPropertyPage.h"

#include "classlib/Controls.h"

class CZYSPToolsPage;
class CZYSPUserTool;

// The Tools page's list: each item is a tool (its item data), and every
// change of the list is made to the user-tools manager's list too.
class CToolsList : public CZYSPEditListBox {
public:
    explicit CToolsList(CZYSPToolsPage& page) : m_page(page) {}
    ~CToolsList() override = default;

    CZYSPUserTool* GetTool(int index) const;

protected:
    void OnSelectionChanged() override;
    BOOL OnBeforeRemoveItem(int index) override;
    void OnAfterAddItem(int index) override;
    void OnAfterRenameItem(int index) override;
    void OnAfterMoveItemUp(int index) override;
    void OnAfterMoveItemDown(int index) override;

private:
    CZYSPToolsPage& m_page;
};

class CZYSPToolsPage : public CZYSPPropertyPage {
    DECLARE_DYNAMIC(CZYSPToolsPage)
public:
    CZYSPToolsPage();
    ~CZYSPToolsPage() override;

    // A new tool from the manager; when the range is full, the message
    // that says how many tools there may be, and null.
    CZYSPUserTool* CreateNewTool();

    CToolsList& GetToolsList() { return m_wndToolsList; }
    CZYSPMenuButton& GetArgumentsMenuButton() { return m_wndArgumentsMenuBtn; }
    CZYSPMenuButton& GetInitialDirMenuButton() { return m_wndInitialDirMenuBtn; }
    CZYSPUserTool* GetSelectedTool() const { return m_pSelTool; }

protected:
    friend class CToolsList;

    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnUpdateTool();
    afx_msg void OnBrowseCommand();
    afx_msg void OnArgumentsMenu();
    afx_msg void OnInitialDirMenu();
    afx_msg void OnDestroy();

    // The list's selection became tool (null: none).
    void OnSelectTool(CZYSPUserTool* tool);
    void ForgetSelectedTool() { m_pSelTool = nullptr; }
    void EnableControls();

private:
    // Types the text of the chosen item's string into the edit, as keys do.
    void InsertMenuText(const CZYSPMenuButton& button, UINT editId);
    void WriteControls();

    CString m_strCommand;
    CString m_strArguments;
    CString m_strInitialDirectory;
    CZYSPUserTool* m_pSelTool = nullptr;   // the manager's, not owned
    HMENU m_menuArguments = nullptr;       // owned
    HMENU m_menuInitialDir = nullptr;      // owned
    BOOL m_bInitialized = FALSE;
    BOOL m_bWriting = FALSE;               // the edits are being filled: their changes are ours
    CToolsList m_wndToolsList{*this};
    CZYSPMenuButton m_wndArgumentsMenuBtn;
    CZYSPMenuButton m_wndInitialDirMenuBtn;

    DECLARE_MESSAGE_MAP()
};
