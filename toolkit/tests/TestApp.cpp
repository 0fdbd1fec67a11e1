/*
 * Builds a small MDI application around the toolkit's frames and toolbars, and starts and ends it
 * for each test that uses the fixture. SetUp creates the application object, registers one
 * document template with it and shows the main frame; both frame classes add and dock a toolbar
 * while they are being created. NewDocument opens further child frames through that template.
 * TearDown goes the other way: documents first, then the main window, then its leftover messages,
 * and the application object last.
 */
#include <gtest/gtest.h>

#include "TestApp.h"

#include "classlib/DC.h"
#include "classlib/tests/WindowTestSupport.h"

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
    // Answering -1 from OnCreate makes window creation fail, so a missing toolbar resource shows
    // up as a frame that cannot be opened.
    if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, kToolBarId) ||
        !m_wndToolBar.LoadToolBar(IDR_TEST_TOOLBAR))
        return -1;
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    // The bar and the frame must both allow docking, with a side in common, before DockControlBar
    // is called.
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);
    return 0;
}

int CTkAppMainFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CZYSPMDIFrameWnd::OnCreate(lpcs) == -1)
        return -1;
    if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadToolBar(IDR_TEST_TOOLBAR))
        return -1;
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);
    return 0;
}

void ToolkitAppTest::SetUp()
{
    m_app = std::make_unique<CTkTestApp>();
    m_template = new CMultiDocTemplate(IDR_TKAPP_DOCTYPE, RUNTIME_CLASS(CTkAppDoc), RUNTIME_CLASS(CTkAppChildFrame),
                                       RUNTIME_CLASS(CTkAppView));
    m_app->AddDocTemplate(m_template);
    m_frame = new CTkAppMainFrame;
    ASSERT_TRUE(m_frame->LoadFrame(IDR_TKAPP_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
    m_app->m_pMainWnd = m_frame;
    m_frame->SetWindowPos(nullptr, 0, 0, 640, 480, SWP_NOZORDER);
    m_frame->ShowWindow(SW_SHOW);
    m_frame->UpdateWindow();
    PumpPending();
}

void ToolkitAppTest::TearDown()
{
    // SetUp may have stopped before the application existed.
    if (!m_app)
        return;
    // A document still marked as modified could ask whether to save, and that prompt would block
    // an unattended run.
    for (POSITION pos = m_template->GetFirstDocPosition(); pos;)
        m_template->GetNextDoc(pos)->SetModifiedFlag(FALSE);
    m_app->CloseAllDocuments(FALSE);
    if (m_app->m_pMainWnd && m_app->m_pMainWnd->m_hWnd)
        m_app->m_pMainWnd->DestroyWindow();
    PumpPending();
    // The main window's end posted the quit message: it must not end a later test.
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    m_app.reset();
}

CTkAppChildFrame* ToolkitAppTest::NewDocument()
{
    CDocument* document = m_template->OpenDocumentFile(nullptr);
    if (!document)
        return nullptr;
    POSITION pos = document->GetFirstViewPosition();
    CView* view = pos ? document->GetNextView(pos) : nullptr;
    // Null stands for each way this can fail: no document, no view, or a parent frame of another
    // class.
    return view ? DYNAMIC_DOWNCAST(CTkAppChildFrame, view->GetParentFrame()) : nullptr;
}
