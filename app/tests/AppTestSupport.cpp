#include "AppTestSupport.h"

#include "toolkit/commandbars/ZYSPCmdUsageCount.h"

#include "classlib/OleInit.h"
#include "classlib/tests/AppTestSupport.h"

void DeleteAppKeys()
{
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kPrefsKey);
    // Fails while keys of the other test programs of the prefix are in it.
    ::RegDeleteKeyW(HKEY_CURRENT_USER, kCompanyKey);
}

void KavAppTest::SetUp()
{
    DeleteAppKeys();
    // Each case starts the program afresh: the commands an earlier case's
    // program ran count for nothing in this one's stored state.
    ZYSPCommandUsage().Reset();
    m_app = std::make_unique<CTestKavApp>();
}

void KavAppTest::TearDown()
{
    if (m_app) {
        CloseTestApplication(*m_app);
        m_app.reset();
    }
    DeleteAppKeys();
    if (m_started)
        AfxOleTerm();
}

bool KavAppTest::Start()
{
    m_app->m_nCmdShow = SW_SHOWNOACTIVATE;
    m_started = true;
    if (!m_app->InitInstance())
        return false;
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof(placement);
    placement.showCmd = SW_SHOWNOACTIVATE;
    placement.rcNormalPosition = CRect(20, 20, 900, 660);
    ::SetWindowPlacement(m_app->m_pMainWnd->m_hWnd, &placement);
    PumpPending();
    return true;
}
