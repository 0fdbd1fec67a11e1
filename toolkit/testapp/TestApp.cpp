#include "TestApp.h"

#include "toolkit/menus/ZYSPPopupMenu.h"

#include "classlib/DC.h"

IMPLEMENT_DYNCREATE(CTkAppDoc, CDocument)
IMPLEMENT_DYNCREATE(CTkAppView, CView)
IMPLEMENT_DYNCREATE(CTkAppChildFrame, CZYSPMDIChildWnd)
IMPLEMENT_DYNCREATE(CTkAppMainFrame, CZYSPMDIFrameWnd)

BEGIN_MESSAGE_MAP(CTkAppChildFrame, CZYSPMDIChildWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CTkAppMainFrame, CZYSPMDIFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND(ID_TKAPP_COUNT, OnCount)
END_MESSAGE_MAP()

void CTkAppView::OnDraw(CDC* dc)
{
    CRect rect;
    GetClientRect(&rect);
    dc->FillSolidRect(&rect, RGB(255, 255, 255));
}

int CTkAppChildFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CZYSPMDIChildWnd::OnCreate(lpcs) == -1)
        return -1;
    if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, kToolBarId) ||
        !m_wndToolBar.LoadToolBar(IDR_TKAPP_TOOLBAR))
        return -1;
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);
    return 0;
}

int CTkAppMainFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CZYSPMDIFrameWnd::OnCreate(lpcs) == -1)
        return -1;
    if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadToolBar(IDR_TKAPP_TOOLBAR))
        return -1;
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);
    return 0;
}

int CTkTestApp::DoMessageBox(LPCWSTR prompt, UINT type, UINT helpId)
{
    if (!m_recordPrompts)
        return CWinApp::DoMessageBox(prompt, type, helpId);
    m_prompts.push_back(prompt);
    m_promptTypes.push_back(type);
    return IDOK;
}

BOOL CTkTestApp::CreateMainWindow()
{
    ZYSPInstallPopupMenus();
    m_template = new CMultiDocTemplate(IDR_TKAPP_DOCTYPE, RUNTIME_CLASS(CTkAppDoc), RUNTIME_CLASS(CTkAppChildFrame),
                                       RUNTIME_CLASS(CTkAppView));
    AddDocTemplate(m_template);
    auto* frame = new CTkAppMainFrame;
    if (!frame->LoadFrame(IDR_TKAPP_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
        return FALSE;   // the frame deleted itself with its window
    m_pMainWnd = frame;
    return TRUE;
}

CTkAppChildFrame* CTkTestApp::NewDocument()
{
    CDocument* document = m_template ? m_template->OpenDocumentFile(nullptr) : nullptr;
    if (!document)
        return nullptr;
    POSITION pos = document->GetFirstViewPosition();
    CView* view = pos ? document->GetNextView(pos) : nullptr;
    return view ? DYNAMIC_DOWNCAST(CTkAppChildFrame, view->GetParentFrame()) : nullptr;
}
