/*
 * Presents problems either as a modal list or as one message box. ShowErrorList stores its texts
 * before DoModal, because the controls can be filled only once the window exists, which
 * OnInitDialog does.
 */
#include "document/files/XmlErrorDlg.h"

#include "framework/dialogs/DialogHelpers.h"
#include "framework/res/BaseDialogs.h"

IMPLEMENT_DYNAMIC(CXmlErrorDlg, CQVDialog)

CXmlErrorDlg::CXmlErrorDlg(CWnd* pParentWnd) : CQVDialog(IDD_XML_ERRORS, pParentWnd) {}

BOOL CXmlErrorDlg::OnInitDialog()
{
    BOOL result = CQVDialog::OnInitDialog();
    m_label.Attach(::GetDlgItem(m_hWnd, IDC_XML_ERRORS_LABEL));
    m_list.Attach(::GetDlgItem(m_hWnd, IDC_XML_ERRORS_LIST));
    if (!m_header.empty())
        m_label.SetText(m_header.c_str());
    for (const std::wstring& line : m_lines)
        m_list.AddString(line.c_str());
    return result;
}

void CXmlErrorDlg::ShowErrorList(const std::wstring& header, const std::vector<std::wstring>& lines)
{
    m_header = header;
    // Replaces the earlier lines, so a dialog object shown again does not repeat them.
    m_lines = lines;
    DoModal();
}

void CXmlErrorDlg::ShowMessage(const std::wstring& text)
{
    ShowMessageBox(text.c_str(), MB_OK | MB_ICONWARNING, 0, nullptr, m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr);
}
