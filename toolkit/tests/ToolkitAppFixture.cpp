/*
 * Starts the whole test application before a case and closes it afterwards. SetUp builds the
 * application object, calls the hook, then makes and shows the main frame, so a case begins with a
 * live window and an emptied registry section that TearDown empties again.
 */
#include "ToolkitAppFixture.h"

#include "classlib/tests/AppTestSupport.h"
#include "classlib/tests/ForegroundStepsTestSupport.h"

void ToolkitAppTest::SetUp()
{
    m_app = std::make_unique<CTkTestApp>();
    m_app->m_recordPrompts = true;
    // A key per case: no case sees another's leftovers.
    CString section(L"QuilletTests\\ToolkitApp\\");
    section += CString(testing::UnitTest::GetInstance()->current_test_info()->test_suite_name());
    section += L".";
    section += CString(testing::UnitTest::GetInstance()->current_test_info()->name());
    m_app->SetRegistryBase(section);
    m_app->CleanState();
    BeforeMainWindow();
    // A failure here leaves SetUp with m_frame still null; TearDown runs nevertheless.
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
    CloseTestApplication(*m_app);
    m_app->CleanState();
    m_app.reset();
}

void ToolkitAppTest::WhileAppActive(const std::function<void()>& steps)
{
    RunStepsInForeground(m_frame->GetSafeHwnd(), steps);
}
