#pragma once
// A framework application under test: the hooks filled as an application
// fills them, with what it was asked recorded, and a main frame whose
// toolbar menu the test chooses.

#include "TestResource.h"

#include "framework/BaseApplication.h"
#include "framework/Document.h"
#include "framework/MainFrame.h"
#include "framework/PrintIFace.h"
#include "framework/View.h"

#include "classlib/DocTemplate.h"
#include "classlib/Document.h"
#include "classlib/MDIFrameWnd.h"
#include "classlib/Print.h"
#include "classlib/View.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

class CFwTestMainFrame : public CQVMainFrame {
    DECLARE_DYNCREATE(CFwTestMainFrame)
public:
    UINT m_toolbarMenuId = 0;
    UINT GetToolbarContextMenuId() override { return m_toolbarMenuId; }
};

// Records, in order, what the view's printing asks of the document and what
// the view draws: "BeginPrinting", "PrepareDevice", "PrepareDC 2",
// "UpdateScale 2", "PreparePrintPage 2", "PrintPage 2", "EndPrintPage",
// "EndPrinting".
class CFwRecordingPrintIFace : public CQVPrintIFace {
public:
    std::vector<std::string> m_calls;
    UINT m_nPages = 3;
    int m_nStartPage = 1;
    std::set<UINT> m_declined;        // pages UpdateScale answers false for
    bool m_bDCAtBegin = false;        // BeginPrinting already had a printer
    CSize m_devicePage;               // the printable area PrepareDevice read

    int GetStartPage() override { return m_nStartPage; }
    void BeginPrinting(CPrintInfo* pInfo) override;
    void PrepareDevice(CDC* pDC, CPrintInfo* pInfo) override;
    void PrepareDC(CDC* pDC, CPrintInfo* pInfo) override;
    bool UpdateScale(CDC* pDC, CPrintInfo* pInfo) override;
    void EndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    // The pages PrintPage drew, in order.
    std::vector<UINT> PrintedPages() const;
    void Record(const std::string& call, int nPage = -1);
};

// A framework document with the recording print interface, or with none
// while s_bWithPrintIFace is false.
class CFwPreviewDoc : public CQVDocument {
    DECLARE_DYNCREATE(CFwPreviewDoc)
public:
    static inline bool s_bWithPrintIFace = true;
    void CreatePrintIFace() override;
    CFwRecordingPrintIFace* Recorder() { return dynamic_cast<CFwRecordingPrintIFace*>(GetPrintIFace()); }
};

// A framework view whose page N is a black block over (1/4, 1/4)-(3/4, 1/2)
// of the printable area; it reports its drawing to the recorder.
class CFwPreviewView : public CQVView {
    DECLARE_DYNCREATE(CFwPreviewView)
public:
    int m_nLastDpi = 0;
    bool m_bLastPreview = false;
    // The pages drawn without a recorder.
    std::vector<UINT> m_unrecorded;
    // What the print dialog would have chosen, after the preparation.
    std::function<void(CPrintInfo*)> m_afterPrepare;
    bool m_bRefusePrinting = false;   // as a cancelled print dialog

    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void PreparePrintPage(IQVGraphics& graphics, int nPage) override;
    void PrintPage(IQVGraphics& graphics, int nPage) override;
    void EndPrintPage() override;

private:
    CFwRecordingPrintIFace* Recorder();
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
    std::vector<BOOL> m_appBarsShown;   // each ShowApplicationBars
    int m_previewEnds = 0;
    int m_loads = 0;
    int m_saves = 0;
    CMultiDocTemplate* m_template = nullptr;   // owned by the document manager

    void SaveSettings() override { ++m_saves; }
    void LoadSettings() override { ++m_loads; }
    void OnToolbarReset(UINT resourceId) override { m_toolbarResets.push_back(resourceId); }
    void ShowApplicationBars(CFrameWnd*, BOOL show) override { m_appBarsShown.push_back(show); }
    void OnEndPrintPreview() override { ++m_previewEnds; }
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
