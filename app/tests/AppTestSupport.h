#pragma once
// The application under test: its seams record what start-up asked of them
// instead of running dialogs, and its registry keys are removed around
// every test.

#include "app/KavApplication.h"
#include "app/KavMainFrame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The registry keys the application writes: the preferences and, below the
// class library's key, the toolkit's workspace. The company's key also holds
// the keys of other test programs running meanwhile.
inline constexpr wchar_t kPrefsKey[] = L"Software\\Quorvan\\Tessaform Quillet";
inline constexpr wchar_t kCompanyKey[] = L"Software\\Quorvan";

class CTestKavApp : public CKavApplication {
public:
    std::vector<UINT> commands;
    std::vector<CString> prompts;
    int startupChoice = kChoiceNone;
    bool startupDontShowAgain = false;
    int startupDialogs = 0;
    bool realStartupDialog = false;   // the real dialog instead of startupChoice
    int wizards = 0;
    int wizardSetsMode = -1;   // the wizard's first page switches its start-up showing to this mode
    bool realWizard = false;   // the real wizard instead of a cancelled one
    std::wstring dataFolder;
    CString commandLine = L"app_tests.exe";
    WORD settingsResource = 0;   // the default-settings script to import; 0: the screen's
    bool splash = true;          // the start-up shows the splash window

    using CKavApplication::RunCommand;

    void RunCommand(UINT commandId) override { commands.push_back(commandId); }
    int DoMessageBox(LPCWSTR prompt, UINT, UINT) override
    {
        prompts.push_back(prompt);
        return IDOK;
    }
    WORD GetDefaultSettingsResource() override
    {
        return settingsResource ? settingsResource : CKavApplication::GetDefaultSettingsResource();
    }
    CKavMainFrame* Frame() const { return DYNAMIC_DOWNCAST(CKavMainFrame, m_pMainWnd); }

protected:
    void GetSplashBitmap(UINT& firstId, UINT& bitmapId) override
    {
        firstId = bitmapId = 0;
        if (splash)
            CKavApplication::GetSplashBitmap(firstId, bitmapId);
    }
    int RunStartupDialog(bool& dontShowAgain) override
    {
        ++startupDialogs;
        if (realStartupDialog)
            return CKavApplication::RunStartupDialog(dontShowAgain);
        dontShowAgain = startupDontShowAgain;
        return startupChoice;
    }
    INT_PTR RunReportWizard(std::unique_ptr<CKavWizardDocument>& result, std::wstring& path) override
    {
        ++wizards;
        if (wizardSetsMode >= 0)
            GetPrefs().startUpMode = wizardSetsMode;
        if (!realWizard)
            return IDCANCEL;
        return CKavApplication::RunReportWizard(result, path);
    }
    std::wstring GetDataFolder() override { return dataFolder; }
    CString GetStartupCommandLine() override { return commandLine; }
};

// Deletes the application's keys, and the company's key when nothing else is
// left in it.
void DeleteAppKeys();

class KavAppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Start-up with the main window shown without taking the activation.
    bool Start();
    CKavMainFrame* Frame() const { return m_app->Frame(); }

    std::unique_ptr<CTestKavApp> m_app;
    bool m_started = false;
};
