#pragma once
// The report document opened from a sample file, with an application that
// runs the real report properties dialog, and the helpers with which a
// script thread answers the save dialog and the report properties as a user
// would. Reports are "opened" by a recorder registered with the shell.

#include "FileDialogDriver.h"
#include "DocFileFixtures.h"
#include "TempFolder.h"

#include "classlib/WinApp.h"
#include "reportdoc/KavDocument.h"
#include "report/PageBuilder.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class CKavDocProperties;
class CZYFormatInfo;

// The application as the document sees it; its report properties are the
// real dialog.
class ReportHost : public IKavDocumentHost {
public:
    explicit ReportHost(const std::wstring& programFolder);
    ~ReportHost() override;

    CKavPrefs& GetPrefs() override { return *prefs; }
    std::unique_ptr<CKavWizardDocument> TakeWizardResult() override { return nullptr; }
    std::wstring GetWizardPath() override { return {}; }
    std::wstring GetDefaultAuthor() override { return L"Author"; }
    std::wstring GetDefaultCompany() override { return L"Company"; }
    const CZYFormatInfo* GetFileFormats() override { return formats.get(); }
    PrinterPageSize& GetPrinterPageSize() override { return printer; }
    CWnd* GetMainWindow() override { return nullptr; }
    bool RunPreferencesDialog() override { return false; }
    bool RunReportPropertiesDialog(CKavDocProperties& properties, bool& changed, bool& grayscaleChanged) override;
    COleServerItem* CreateEmbeddedItem(CKavDocument&) override { return nullptr; }

    std::unique_ptr<CKavPrefs> prefs;
    std::unique_ptr<CZYFormatInfo> formats;
    PrinterPageSize printer;
    int reportPropertiesShown = 0;
};

// Counts the default-grayscale notification.
class CCountingReportDocument : public CKavDocument {
public:
    void OnDefaultGrayscaleChanged() override
    {
        ++grayscaleNotes;
        CKavDocument::OnDefaultGrayscaleChanged();
    }
    int grayscaleNotes = 0;
};

// Makes the recorder beside the test program the shell's viewer of PDF,
// PowerPoint and HTML files in the prefix. Idempotent, so every test program
// of the prefix may call it.
void RegisterShellRecorder();
// The path the recorder was asked to open for the file, once it has noted
// it (empty when it never was, within the deadline).
std::wstring WaitForShellOpen(const std::wstring& path, std::chrono::milliseconds deadline = std::chrono::seconds(60));
bool WasShellOpened(const std::wstring& path);

// What the script saw and did in the save dialog.
struct SaveDialogAnswer {
    std::wstring path;            // typed into the name box; empty: Cancel
    std::wstring type;            // picked in the type box; empty: left as it is
    std::wstring proposed;        // out: the name box's text on arrival
    std::vector<std::wstring> types;  // out: the type box's entries
    bool seen = false;            // out
};
void AnswerSaveDialog(DWORD thread, SaveDialogAnswer& answer);

// What the script saw and did in the report properties dialog.
struct ReportPropertiesAnswer {
    std::vector<int> clicks;       // boxes clicked once each, in order
    int button = IDOK;             // IDOK or IDCANCEL
    std::map<int, bool> shown;     // out: each box's state on arrival
    bool seen = false;             // out
};
void AnswerReportProperties(DWORD thread, ReportPropertiesAnswer& answer);
// The seven boxes of the dialog.
const std::vector<int>& ReportPropertyBoxes();

// The sample document saved and opened as a report document.
class ReportDocumentFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The folder that QUILLET_REPORT_COMMAND_SAMPLE names (made when
    // missing) with the subfolder, else one in the test's own folder.
    std::wstring SampleFolder(const wchar_t* subfolder);
    // Sends the command as the menu does; false when nothing handled it.
    bool SendCommand(UINT id);

    CWinApp app_;
    TemplateManagerScope templates_;
    TempFolder folder_;
    TempFolder pictures_;
    ReportHost host_{folder_.Path() + L"\\"};
    CKavBaseDocument source_;
    std::wstring fixture_;
    std::unique_ptr<CCountingReportDocument> doc_;
};
