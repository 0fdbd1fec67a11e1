/*
 * Keeps the name edit and the OK button in step: a change of the text is read into the member, and
 * whether that is empty decides OK.
 */
#include "ZYSPToolbarNameDlg.h"

#include "toolkit/res/ToolkitResource.h"
#include "toolkit/res/ZYSPCustomizeResource.h"

#include "classlib/DataExchange.h"

BEGIN_MESSAGE_MAP(CToolbarNameDlg, CZYSPDialog)
    ON_EN_CHANGE(IDC_ZYSP_TOOLBAR_NAME, OnUpdateName)
END_MESSAGE_MAP()

CToolbarNameDlg::CToolbarNameDlg(CWnd* parent) : CZYSPDialog(IDD_ZYSP_TOOLBAR_NAME, parent) {}

void CToolbarNameDlg::DoDataExchange(CDataExchange* dx)
{
    CZYSPDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_ZYSP_TOOLBAR_NAME, m_strToolbarName);
}

BOOL CToolbarNameDlg::OnInitDialog()
{
    CZYSPDialog::OnInitDialog();
    // Sets OK's first state, so an empty starting name disables it before any typing.
    OnUpdateName();
    return TRUE;
}

void CToolbarNameDlg::OnUpdateName()
{
    UpdateData();
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(!m_strToolbarName.IsEmpty());
}
