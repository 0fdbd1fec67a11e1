#pragma once
// The small modal dialog that asks for a toolbar's name; OK is enabled only
// while the name is not empty.

#include "toolkit/customize/ZYSPPropertyPage.h"

class CToolbarNameDlg : public CZYSPDialog {
public:
    explicit CToolbarNameDlg(CWnd* parent = nullptr);

    CString m_strToolbarName;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnUpdateName();

    DECLARE_MESSAGE_MAP()
};
