#pragma once
// CKavPrefDlg: the Preferences dialog. It edits the start-up mode, the
// default template, whether the report properties come before a report,
// the font lists' own-face drawing and the image cache size of the
// preferences record; OK writes them to the record (saved at exit) and
// hands a changed cache size to the image manager at once.

#include "framework/dialogs/QVDialog.h"
#include "framework/controls/ButtonControls.h"
#include "framework/controls/EditControls.h"

#include <cstdint>

class CKavPrefs;

// The leading decimal digits of text as a number (0 without any), saturated
// far above any cache size.
uint64_t ParseLeadingNumber(const CString& text);
// Whether a cache of megabytes fits: above 0, its kilobytes below the
// physical memory's and within the record's 32-bit field.
bool IsValidCacheSize(uint64_t megabytes, uint64_t physicalKb);

class CKavPrefDlg : public CQVDialog {
public:
    // prefs: not owned; the record the dialog reads and writes.
    explicit CKavPrefDlg(CKavPrefs& prefs, CWnd* parent = nullptr);
    ~CKavPrefDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    // The installed physical memory in kilobytes.
    virtual uint64_t GetPhysicalMemoryKb();
    afx_msg void OnBrowse();
    DECLARE_MESSAGE_MAP()

private:
    CKavPrefs& m_prefs;
    CQVButtonControl m_startDialog;
    CQVButtonControl m_startWizard;
    CQVButtonControl m_startBrowse;
    CQVButtonControl m_startLast;
    CQVButtonControl m_startDefault;
    CQVButtonControl m_showReportDialog;
    CQVButtonControl m_wysiwygFonts;
    CQVButtonControl m_browse;
    CQVEditControl m_defaultFile;
    CQVEditControl m_imageCache;
};
