/*
 * Registers CTestDockFrame with the toolkit as a frame kind and gives it a switchable layout: with
 * m_managerLayout set, RecalcLayout and WM_SIZE go through its dock manager, otherwise straight to
 * CFrameWnd. Docking layout requests arrive through the registered callback, which counts each one
 * even while the switch is off.
 */
#include "BarTestSupport.h"

#include "toolkit/docking/ZYSPFrameKinds.h"

IMPLEMENT_DYNCREATE(CTestDockFrame, CFrameWnd)
IMPLEMENT_DYNCREATE(CRecordingBar, CZYSPControlBar)

namespace {

CZYSPDockManager* TestFrameDockManager(CWnd* frame)
{
    return &static_cast<CTestDockFrame*>(frame)->m_dockManager;
}

void TestFrameAdjustDockingLayout(CWnd* window, HDWP deferInfo)
{
    auto* frame = static_cast<CTestDockFrame*>(window);
    ++frame->m_layoutCount;
    if (frame->m_managerLayout)
        frame->m_dockManager.AdjustDockingLayout(deferInfo);
}

const CZYSPFrameKindRegistration testFrameKind(RUNTIME_CLASS(CTestDockFrame), ZYSPFrameRank::frame,
                                               TestFrameDockManager, TestFrameAdjustDockingLayout);

} // namespace

void CTestDockFrame::RecalcLayout(BOOL notify)
{
    if (m_managerLayout)
        m_dockManager.RecalcLayout(notify);
    else
        CFrameWnd::RecalcLayout(notify);
}

LRESULT CTestDockFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A minimised frame has no client area to lay bars out in, so its WM_SIZE takes the plain
    // path.
    if (message != WM_SIZE || !m_managerLayout || wParam == SIZE_MINIMIZED)
        return CFrameWnd::WindowProc(message, wParam, lParam);
    // As a toolkit frame: the docking follows the size, the class library's
    // own layout is held off meanwhile.
    m_dockManager.SuspendLayout(1);
    ZYSPAdjustFrameDockingLayout(this, nullptr);
    const LRESULT result = CFrameWnd::WindowProc(message, wParam, lParam);
    m_dockManager.SuspendLayout(0);
    return result;
}
