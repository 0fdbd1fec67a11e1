#include "ToolkitAppFixture.h"

#include "classlib/tests/WindowTestSupport.h"

void ToolkitAppTest::SetUp()
{
    m_app = std::make_unique<CTkTestApp>();
    m_app->m_recordPrompts = true;
    ASSERT_TRUE(m_app->CreateMainWindow());
    m_frame = static_cast<CTkAppMainFrame*>(m_app->m_pMainWnd);
    m_frame->SetWindowPos(nullptr, 0, 0, 640, 480, SWP_NOZORDER);
    m_frame->ShowWindow(SW_SHOW);
    m_frame->UpdateWindow();
    PumpPending();
}

void ToolkitAppTest::TearDown()
{
    if (!m_app)
        return;
    for (POSITION pos = m_app->m_template->GetFirstDocPosition(); pos;)
        m_app->m_template->GetNextDoc(pos)->SetModifiedFlag(FALSE);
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
