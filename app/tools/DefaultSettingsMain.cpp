// Writes the bars' default layout for this screen as a registry script: the
// program starts on an empty workspace, lays its bars out in a maximised
// window, stores them as it closes, and the workspace key is written out as
// REGEDIT4 text. resources/settings/make_default_settings.sh runs it at the
// two screen widths the program chooses between.
// Usage: quillet_default_settings.exe OUTPUT.reg
#include "app/KavApplication.h"
#include "app/KavMainFrame.h"
#include "framework/QVToolBarManager.h"
#include "framework/SettingsScript.h"
#include "resources/QuilletResource.h"
#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/frames/ZYSPMenuBar.h"

#include "classlib/WinApp.h"

#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The running program writes the current version when it exits; the script's
// 0 makes the first start after an import take the stored bars as they are.
constexpr wchar_t kVersionValue[] = L"ToolBars Settings Version";

class CDefaultSettingsApp : public CKavApplication {
public:
    BOOL InitInstance() override;
    int result = 1;

protected:
    // The layout the code makes, never an older script's.
    WORD GetDefaultSettingsResource() override { return 0; }
    void SetSettingsPath() override
    {
        CKavApplication::SetSettingsPath();
        ::RegDeleteTreeW(HKEY_CURRENT_USER, GetRegSectionPath(L"").GetString());
    }
    int RunStartupDialog(bool& dontShowAgain) override
    {
        dontShowAgain = false;
        return kChoiceNone;
    }
    CString GetStartupCommandLine() override { return L"Quillet.exe"; }
};

// The bars as a Windows user expects them: the menu bar alone on the top
// row, then the toolbars in their order, side by side while the screen's
// width holds them. (The frame docks its menu bar after the toolbars.)
void ArrangeBars(CKavMainFrame& frame, CQVToolBarManager& toolbars)
{
    std::vector<CZYSPBaseControlBar*> bars;
    if (CZYSPMenuBar* menu = frame.GetMenuBar())
        bars.push_back(menu);
    for (UINT id : {UINT(IDW_MAIN_TOOLBAR), UINT(IDW_EDIT_TREE_TOOLBAR), UINT(IDW_FORMAT_TEXT_TOOLBAR)})
        if (CZYSPToolBar* bar = toolbars.FindBar(id))
            bars.push_back(bar);
    // Each in a row of its own first, in order from the top.
    for (CZYSPBaseControlBar* bar : bars) {
        frame.DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
        frame.RecalcLayout();
    }
    CRect client;
    frame.GetClientRect(&client);
    frame.ClientToScreen(&client);
    for (size_t i = 2; i < bars.size(); ++i) {
        CRect previous, own;
        bars[i - 1]->GetWindowRect(&previous);
        bars[i]->GetWindowRect(&own);
        if (previous.right + own.Width() > client.right)
            continue;
        CRect place(previous.right, previous.top, previous.right + own.Width(), previous.top + own.Height());
        frame.DockControlBar(bars[i], AFX_IDW_DOCKBAR_TOP, &place);
        frame.RecalcLayout();
    }
}

bool Fail(const std::wstring& message)
{
    std::fwprintf(stderr, L"quillet_default_settings: %ls\n", message.c_str());
    return false;
}

bool WriteWhole(const std::wstring& path, const std::string& text)
{
    // Written beside the target first: a failed run leaves the old script whole.
    const std::wstring temporary = path + L".part";
    HANDLE file = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return Fail(L"cannot write " + temporary);
    DWORD written = 0;
    const bool ok = ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr)
                    && written == text.size();
    ::CloseHandle(file);
    if (!ok || !::MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        ::DeleteFileW(temporary.c_str());
        return Fail(L"cannot write " + path);
    }
    return true;
}

BOOL CDefaultSettingsApp::InitInstance()
{
    int count = 0;
    LPWSTR* arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    const std::wstring output = arguments && count == 2 ? arguments[1] : L"";
    ::LocalFree(arguments);
    if (output.empty()) {
        Fail(L"usage: quillet_default_settings.exe OUTPUT.reg");
        return FALSE;
    }
    m_nCmdShow = SW_SHOWMAXIMIZED;
    if (!CKavApplication::InitInstance() || !m_pMainWnd) {
        Fail(L"the program did not start");
        return FALSE;
    }
    if (auto* frame = DYNAMIC_DOWNCAST(CKavMainFrame, m_pMainWnd))
        ArrangeBars(*frame, *GetToolBarManager());
    const std::wstring section = GetRegSectionPath(L"").GetString();
    m_pMainWnd->SendMessage(WM_CLOSE);

    SettingsScript script;
    if (!ReadSettingsScript(HKEY_CURRENT_USER, section, script)) {
        Fail(L"the program stored no workspace under " + section);
        return FALSE;
    }
    for (SettingsScriptKey& key : script.keys)
        for (SettingsScriptValue& value : key.values)
            if (value.name == kVersionValue && value.type == REG_DWORD)
                value.data.assign(sizeof(DWORD), 0);
    std::string text;
    std::wstring error;
    if (!FormatSettingsScript(script, text, &error)) {
        Fail(error);
        return FALSE;
    }
    if (WriteWhole(output, text))
        result = 0;
    return FALSE;
}

CDefaultSettingsApp theApp;

} // namespace

int wmain()
{
    AfxWinMain(::GetModuleHandleW(nullptr), nullptr, ::GetCommandLineW(), SW_SHOWMAXIMIZED);
    return theApp.result;
}
