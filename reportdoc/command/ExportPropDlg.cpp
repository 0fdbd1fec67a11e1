#include "reportdoc/command/ExportPropDlg.h"

#include "document/model/DocProperties.h"
#include "document/prefs/KavPrefs.h"
#include "reportdoc/res/ReportDialogs.h"

CExportPropDlg::CExportPropDlg(CKavDocProperties& properties, CKavPrefs& prefs, CWnd* pParentWnd)
    : CQVDialog(IDD_REPORT_PROPERTIES, pParentWnd), properties_(properties), prefs_(prefs)
{
}

std::array<CExportPropDlg::OptionBox, CExportPropDlg::kOptionCount> CExportPropDlg::OptionBoxes()
{
    using P = CKavDocProperties;
    return {{
        {&titlePage_, IDC_REPORT_TITLE_PAGE, &P::GetInsertTitlePage, &P::SetInsertTitlePage},
        {&contents_, IDC_REPORT_CONTENTS, &P::GetInsertContents, &P::SetInsertContents},
        {&numbering_, IDC_REPORT_NUMBERING, &P::GetNumberSections, &P::SetNumberSections},
        {&grayscale_, IDC_REPORT_GRAYSCALE, &P::GetGrayscale, &P::SetGrayscale},
        {&watermarks_, IDC_REPORT_WATERMARKS, &P::GetInsertWatermark, &P::SetInsertWatermark},
        {&descriptions_, IDC_REPORT_DESCRIPTIONS, &P::GetUseDescriptions, &P::SetUseDescriptions},
    }};
}

BOOL CExportPropDlg::OnInitDialog()
{
    CQVDialog::OnInitDialog();
    for (const OptionBox& option : OptionBoxes()) {
        option.box->Attach(::GetDlgItem(m_hWnd, option.id));
        option.box->SetCheck((properties_.*option.get)() ? BST_CHECKED : BST_UNCHECKED);
    }
    showAgain_.Attach(::GetDlgItem(m_hWnd, IDC_REPORT_SHOW_AGAIN));
    showAgain_.SetCheck(prefs_.showReportProperties ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

void CExportPropDlg::OnOK()
{
    // The boxes are read before the window goes.
    bool checked[kOptionCount];
    const auto options = OptionBoxes();
    for (size_t i = 0; i < options.size(); ++i)
        checked[i] = options[i].box->GetCheck() == BST_CHECKED;
    const bool showAgain = showAgain_.GetCheck() == BST_CHECKED;
    CQVDialog::OnOK();

    changed_ = grayscaleChanged_ = false;
    for (size_t i = 0; i < options.size(); ++i) {
        if ((properties_.*options[i].get)() == checked[i])
            continue;
        (properties_.*options[i].set)(checked[i]);
        changed_ = true;
        if (options[i].box == &grayscale_)
            grayscaleChanged_ = true;
    }
    prefs_.showReportProperties = showAgain;
}

bool RunExportPropDlg(CKavDocProperties& properties, CKavPrefs& prefs, CWnd* parent, bool& changed,
                      bool& grayscaleChanged)
{
    CExportPropDlg dialog(properties, prefs, parent);
    if (dialog.DoModal() != IDOK)
        return false;
    changed = dialog.IsChanged();
    grayscaleChanged = dialog.IsGrayscaleChanged();
    return true;
}
