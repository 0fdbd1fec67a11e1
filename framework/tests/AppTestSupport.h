#pragma once
// A framework application under test: the hooks filled as an application
// fills them, with what it was asked recorded, and a main frame whose
// toolbar menu the test chooses.

#include "TestResource.h"

#include "framework/BaseApplication.h"
#include "framework/MainFrame.h"

#include "classlib/DocTemplate.h"
#include "classlib/Document.h"
#include "classlib/MDIFrameWnd.h"
#include "classlib/View.h"

#include <string>
#include <vector>

class CFwTestMainFrame : public CQVMainFrame {
    DECLARE_DYNCREATE(CFwTestMainFrame)
public:
    UINT m_toolbarMenuId = 0;
    UINT GetToolbarContextMenuId() override { return m_toolbarMenuId; }
};

class CFwPreviewDoc : public CDocument {
    DECLARE_DYNCREATE(CFwPreviewDoc)
};

// A view that previews one page.
class CFwPreviewView : public CView {
    DECLARE_DYNCREATE(CFwPreviewView)
public:
    void OnDraw(CDC*) override {}
    BOOL OnPreparePrinting(CPrintInfo* info) override;

protected:
    DECLARE_MESSAGE_MAP()
};

class CFwTestApp : public CQVBaseApplication {
public:
    static constexpr LPCWSTR kRegistryKey = L"Software\\Quorvan Test\\FrameworkAppTest";

    CFwTestApp();

    WORD m_settingsResource = IDR_TEST_SETTINGS_SCRIPT;
    BOOL m_clearOnly = FALSE;
    UINT m_splashBitmap = 0;
    UINT m_splashAtMainFrame = 0;   // the splash's bitmap when CreateMainFrame ran
    CString m_browser;
    std::vector<DocumentTypeInfo> m_types;
    std::vector<std::pair<UINT, UINT>> m_panes;   // id, width
    std::vector<std::wstring> m_ddeCommands;
    std::vector<UINT> m_toolbarResets;
    std::vector<CString> m_prompts;
    int m_loads = 0;
    int m_saves = 0;
    CMultiDocTemplate* m_template = nullptr;   // owned by the document manager

    void SaveSettings() override { ++m_saves; }
    void LoadSettings() override { ++m_loads; }
    void OnToolbarReset(UINT resourceId) override { m_toolbarResets.push_back(resourceId); }
    WORD GetDefaultSettingsResource() override { return m_settingsResource; }
    void GetSettingsResetRequest(BOOL& ctrlHeld, WORD& resourceId, BOOL& clearOnly) override
    {
        CQVBaseApplication::GetSettingsResetRequest(ctrlHeld, resourceId, clearOnly);
        clearOnly = m_clearOnly;
    }
    void AddDocTemplates() override;
    CFrameWnd* CreateMainFrame() override;
    BOOL GetDocumentTypeInfo(int index, DocumentTypeInfo& info) override;
    void GetSplashBitmap(UINT& firstId, UINT& bitmapId) override { firstId = bitmapId = m_splashBitmap; }
    void GetHelpPath(CString&) override {}
    UINT GetAboutBitmap() override { return 0; }
    CString GetBrowserPath() override { return m_browser; }
    BOOL GetStatusPaneInfo(int index, UINT& id, UINT& style, int& width) override;
    BOOL OnDDECommand(LPWSTR command) override;
    int DoMessageBox(LPCWSTR prompt, UINT, UINT) override
    {
        m_prompts.push_back(prompt);
        return IDOK;
    }

    CFwTestMainFrame* MainFrame() const { return DYNAMIC_DOWNCAST(CFwTestMainFrame, m_pMainWnd); }
};

// Removes the test application's registry key with everything below it.
void DeleteTestAppKey();
