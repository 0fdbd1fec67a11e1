#include "BarTestSupport.h"

#include "toolkit/docking/ZYSPFrameKinds.h"

IMPLEMENT_DYNCREATE(CTestDockFrame, CFrameWnd)
IMPLEMENT_DYNCREATE(CRecordingBar, CZYSPControlBar)

namespace {

CZYSPDockManager* TestFrameDockManager(CWnd* frame)
{
    return &static_cast<CTestDockFrame*>(frame)->m_dockManager;
}

void TestFrameAdjustDockingLayout(CWnd* frame, HDWP)
{
    ++static_cast<CTestDockFrame*>(frame)->m_layoutCount;
}

const CZYSPFrameKindRegistration testFrameKind(RUNTIME_CLASS(CTestDockFrame), ZYSPFrameRank::frame,
                                               TestFrameDockManager, TestFrameAdjustDockingLayout);

} // namespace
