#include "AppTestSupport.h"

#include "framework/SplashScreen.h"

#include "classlib/AfxRes.h"
#include "classlib/Print.h"

IMPLEMENT_DYNCREATE(CFwTestMainFrame, CQVMainFrame)
IMPLEMENT_DYNCREATE(CFwPreviewDoc, CDocument)
IMPLEMENT_DYNCREATE(CFwPreviewView, CView)

BEGIN_MESSAGE_MAP(CFwPreviewView, CView)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
END_MESSAGE_MAP()

BOOL CFwPreviewView::OnPreparePrinting(CPrintInfo* info)
{
    info->SetMaxPage(1);
    return DoPreparePrinting(info);
}

CFwTestApp::CFwTestApp() : CQVBaseApplication(L"FrameworkAppTest")
{
    m_pszExeName = _wcsdup(L"FrameworkAppTest");
    SetRegistryBase(L"FwSettings");
}

void CFwTestApp::AddDocTemplates()
{
    m_template = new CMultiDocTemplate(IDR_TEST_APP_DOCTYPE, RUNTIME_CLASS(CFwPreviewDoc),
                                       RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CFwPreviewView));
    AddDocTemplate(m_template);
}

CFrameWnd* CFwTestApp::CreateMainFrame()
{
    if (CQVSplashScreen* splash = CQVSplashScreen::GetSplashScreen())
        m_splashAtMainFrame = splash->GetBitmapId();
    auto* frame = new CFwTestMainFrame;   // deletes itself with its window
    if (!frame->LoadFrame(IDR_TEST_APP_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
        return nullptr;
    return frame;
}

BOOL CFwTestApp::GetDocumentTypeInfo(int index, DocumentTypeInfo& info)
{
    if (index < 0 || static_cast<size_t>(index) >= m_types.size())
        return FALSE;
    info = m_types[static_cast<size_t>(index)];
    return TRUE;
}

BOOL CFwTestApp::GetStatusPaneInfo(int index, UINT& id, UINT& style, int& width)
{
    if (index < 0 || static_cast<size_t>(index) >= m_panes.size())
        return FALSE;
    id = m_panes[static_cast<size_t>(index)].first;
    style = index == 1 ? 0x08000000 : 0;   // SBPS_STRETCH
    width = static_cast<int>(m_panes[static_cast<size_t>(index)].second);
    return TRUE;
}

BOOL CFwTestApp::OnDDECommand(LPWSTR command)
{
    m_ddeCommands.push_back(command);
    return wcsncmp(command, L"[open(", 6) == 0;
}

void DeleteTestAppKey()
{
    ::RegDeleteTreeW(HKEY_CURRENT_USER, CFwTestApp::kRegistryKey);
}
