#pragma once
// The error list of loading and saving (dialog 249, "Errors"): a header
// and one list line per problem. It is the program's IKavErrorReport, so
// the problems the serializer finds reach the user.

#include "framework/dialogs/QVDialog.h"
#include "document/files/LoadErrorReport.h"
#include "framework/controls/ListBoxControl.h"

#include <string>
#include <vector>

class CXmlErrorDlg : public CQVDialog, public IKavErrorReport {
    DECLARE_DYNAMIC(CXmlErrorDlg)
public:
    explicit CXmlErrorDlg(CWnd* pParentWnd = nullptr);

    // Set before the dialog is shown; an empty header keeps the template's.
    std::wstring m_header;
    std::vector<std::wstring> m_lines;

    BOOL OnInitDialog() override;

    // Shows the list modally.
    void ShowErrorList(const std::wstring& header, const std::vector<std::wstring>& lines) override;
    // A single problem goes into a message box.
    void ShowMessage(const std::wstring& text) override;

private:
    CQVControl m_label;
    CQVListBoxControl m_list;
};
