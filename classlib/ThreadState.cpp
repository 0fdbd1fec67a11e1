/*
 * Creates each thread's state on first use and tears it down on request, with the temporary
 * wrappers going first and the state itself last.
 */
#include "classlib/ThreadState.h"

#include "classlib/OleInit.h"

namespace {
thread_local AFX_THREAD_STATE* t_state = nullptr;   // owned by this thread
}

AFX_THREAD_STATE* AfxGetThreadState()
{
    if (!t_state)
        t_state = new AFX_THREAD_STATE;
    return t_state;
}

void AfxTermThreadState()
{
    AFX_THREAD_STATE* state = t_state;
    if (!state)
        return;
    // Must run while t_state is still set: it calls AfxGetThreadState, which would otherwise
    // allocate a new state.
    AfxDeleteTempMaps();
    AfxOleTerm();
    if (state->m_hHookCbt)
        UnhookWindowsHookEx(state->m_hHookCbt);
    if (state->m_hWndToolTip && IsWindow(state->m_hWndToolTip))
        DestroyWindow(state->m_hWndToolTip);
    t_state = nullptr;
    delete state;
}

void AfxDeleteTempMaps()
{
    AFX_THREAD_STATE* state = AfxGetThreadState();
    state->m_wndMap.DeleteTemp();
    state->m_dcMap.DeleteTemp();
    state->m_gdiMap.DeleteTemp();
    state->m_menuMap.DeleteTemp();
    state->m_imageListMap.DeleteTemp();
}
