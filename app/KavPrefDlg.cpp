/*
 * Moves the preferences record into the dialog's controls when it opens and back when OK is
 * pressed. OnInitDialog attaches the control wrappers before it sets any of them, and OnOK reads
 * the same wrappers. The cache size passes through ParseLeadingNumber and IsValidCacheSize; a size
 * that fails keeps the dialog open. A file picked with Browse reaches just the edit box, and the
 * record gets it on OK.
 */
#include "app/KavPrefDlg.h"

#include "app/KavApplication.h"
#include "resources/QuilletResource.h"
#include "resources/ShellDialogs.h"

#include "framework/dialogs/DialogHelpers.h"
#include "framework/dialogs/FileDialogs.h"
#include "base/images/ImageManager.h"
#include "document/prefs/KavPrefs.h"

#include <climits>

namespace {

constexpr int32_t kReportTemplateKind = 0x4000;
// Low enough that neither one more digit in ParseLeadingNumber nor the later conversion from
// megabytes to kilobytes overflows 64 bits: 2^50 * 1024 is 2^60.
constexpr uint64_t kNumberCeiling = uint64_t(1) << 50;

}  // namespace

// Stops at the first character that is not 0 to 9: "64 MB" gives 64, while "", " 64" and "-5" give
// 0, which IsValidCacheSize then refuses.
uint64_t ParseLeadingNumber(const CString& text)
{
    uint64_t number = 0;
    for (int i = 0; i < text.GetLength() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        number = number * 10 + static_cast<uint64_t>(text[i] - L'0');
        if (number > kNumberCeiling)
            return kNumberCeiling;
    }
    return number;
}

bool IsValidCacheSize(uint64_t megabytes, uint64_t physicalKb)
{
    // OnOK narrows the kilobytes to int32_t, and the last test keeps that cast in range: 2097151
    // MB is 2147482624 KB and passes it, 2097152 MB is 2147483648 KB and fails whatever the
    // memory.
    const uint64_t kilobytes = megabytes * 1024;
    return megabytes > 0 && kilobytes < physicalKb && kilobytes <= uint64_t(INT32_MAX);
}

BEGIN_MESSAGE_MAP(CKavPrefDlg, CQVDialog)
    ON_BN_CLICKED(IDC_PREF_BROWSE, OnBrowse)
END_MESSAGE_MAP()

CKavPrefDlg::CKavPrefDlg(CKavPrefs& prefs, CWnd* parent) : CQVDialog(IDD_PREFERENCES, parent), m_prefs(prefs)
{
}

CKavPrefDlg::~CKavPrefDlg() = default;

BOOL CKavPrefDlg::OnInitDialog()
{
    CQVDialog::OnInitDialog();
    const std::pair<CQVControl*, int> wrappers[] = {
        {&m_startDialog, IDC_PREF_START_DIALOG},   {&m_startWizard, IDC_PREF_START_WIZARD},
        {&m_startBrowse, IDC_PREF_START_BROWSE},   {&m_startLast, IDC_PREF_START_LAST},
        {&m_startDefault, IDC_PREF_START_DEFAULT}, {&m_showReportDialog, IDC_PREF_SHOW_REPORT_DIALOG},
        {&m_wysiwygFonts, IDC_PREF_WYSIWYG_FONTS}, {&m_browse, IDC_PREF_BROWSE},
        {&m_defaultFile, IDC_PREF_DEFAULT_FILE},   {&m_imageCache, IDC_PREF_IMAGE_CACHE},
    };
    for (const auto& [wrapper, id] : wrappers)
        wrapper->Attach(GetDlgItemHandle(this, id));

    const std::pair<CQVButtonControl*, int> radios[] = {
        {&m_startWizard, CKavPrefs::kStartWizard},         {&m_startBrowse, CKavPrefs::kStartBrowseTemplate},
        {&m_startLast, CKavPrefs::kStartLastDocument},     {&m_startDefault, CKavPrefs::kStartDefaultTemplate},
        {&m_startDialog, CKavPrefs::kStartDialog},
    };
    // A mode that matches no button leaves them unchecked, and OnOK then leaves the stored mode as
    // it is.
    for (const auto& [radio, mode] : radios)
        radio->SetCheck(m_prefs.startUpMode == mode ? BST_CHECKED : BST_UNCHECKED);
    m_showReportDialog.SetCheck(m_prefs.showReportProperties ? BST_CHECKED : BST_UNCHECKED);
    m_wysiwygFonts.SetCheck(m_prefs.wysiwygFontList ? BST_CHECKED : BST_UNCHECKED);
    m_defaultFile.SetText(m_prefs.GetDefaultTemplate().c_str());
    CString megabytes;
    // Whole megabytes, rounded down: 2560 KB is shown as 2.
    megabytes.Format(L"%d", m_prefs.imageCacheKb / 1024);
    m_imageCache.SetText(megabytes);
    return TRUE;
}

uint64_t CKavPrefDlg::GetPhysicalMemoryKb()
{
    // The extended status: the plain one stops at 4 GB on a 32-bit build.
    MEMORYSTATUSEX status = {};
    // The call fails unless the structure's size is filled in first. The 0 returned on failure
    // makes IsValidCacheSize refuse any size.
    status.dwLength = sizeof(status);
    if (!::GlobalMemoryStatusEx(&status))
        return 0;
    return status.ullTotalPhys / 1024;
}

void CKavPrefDlg::OnOK()
{
    const std::pair<CQVButtonControl*, int> radios[] = {
        {&m_startWizard, CKavPrefs::kStartWizard},         {&m_startBrowse, CKavPrefs::kStartBrowseTemplate},
        {&m_startLast, CKavPrefs::kStartLastDocument},     {&m_startDefault, CKavPrefs::kStartDefaultTemplate},
        {&m_startDialog, CKavPrefs::kStartDialog},
    };
    for (const auto& [radio, mode] : radios) {
        if (radio->GetCheck() == BST_CHECKED) {
            m_prefs.startUpMode = mode;
            break;
        }
    }
    m_prefs.showReportProperties = m_showReportDialog.GetCheck() == BST_CHECKED;
    m_prefs.wysiwygFontList = m_wysiwygFonts.GetCheck() == BST_CHECKED;

    CString text;
    m_imageCache.GetText(text);
    const uint64_t megabytes = ParseLeadingNumber(text);
    if (!IsValidCacheSize(megabytes, GetPhysicalMemoryKb())) {
        CString message;
        message.LoadString(IDS_VALID_NUMBER);
        ShowMessageBox(message, MB_OK);
        m_imageCache.SetFocus();
        return;
    }
    const auto kilobytes = static_cast<int32_t>(megabytes * 1024);
    if (kilobytes != m_prefs.imageCacheKb) {
        // The image manager is told just when the application object exists, and an unchanged size
        // is not sent to it.
        if (GetApplication())
            GetImageManager().SetCacheLimits(static_cast<uint32_t>(kilobytes));
        m_prefs.imageCacheKb = kilobytes;
    }
    m_defaultFile.GetText(text);
    m_prefs.SetDefaultTemplate(text.GetString());
    CQVDialog::OnOK();
}

void CKavPrefDlg::OnBrowse()
{
    CKavApplication* app = GetApplication();
    CQVImportFileDialog dialog(app ? app->GetFileFormats() : nullptr, kReportTemplateKind, 0, nullptr, false, nullptr,
                               false, this);
    if (dialog.DoModal() != IDOK)
        return;
    CStringList paths;
    if (dialog.GetSelectedPaths(paths) > 0)
        m_defaultFile.SetText(paths.GetHead());
}
