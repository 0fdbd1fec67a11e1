// The modal message loop of dialogs and modal frames.

#include "classlib/Wnd.h"

#include "classlib/ThreadState.h"
#include "classlib/WinThread.h"

// Runs a nested message loop until the modal flag is cleared, the window is destroyed or a quit
// arrives. RunModalLoop sets the flags and alternates idle work with pumping; EndModalLoop, called
// from a handler inside that pumping, stores the result and clears the flag that ContinueModal
// reads.
BOOL CWnd::ContinueModal()
{
    return (m_nFlags & WF_CONTINUEMODAL) != 0;
}

void CWnd::EndModalLoop(int nResult)
{
    m_nModalResult = nResult;
    if (m_nFlags & WF_CONTINUEMODAL) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        // Gives a loop that is waiting for input a message, so that it wakes and tests the flag.
        PostMessage(WM_NULL);
    }
}

int CWnd::RunModalLoop(DWORD dwFlags)
{
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    BOOL bShowIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
    HWND hWndParent = ::GetParent(m_hWnd);
    // Detach clears m_hWnd when the window goes, so the IsWindow tests below need this copy.
    HWND hWnd = m_hWnd;
    m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
    MSG msg{};
    for (;;) {
        while (bIdle && !::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (bShowIdle) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = FALSE;
            }
            if (!(dwFlags & MLF_NOIDLEMSG) && hWndParent && lIdleCount == 0)
                ::SendMessageW(hWndParent, WM_ENTERIDLE, MSGF_DIALOGBOX, (LPARAM)hWnd);
            // Idle work repeats with a rising count until the window answers 0 or a message
            // arrives.
            if ((dwFlags & MLF_NOKICKIDLE) || !::SendMessageW(hWnd, WM_KICKIDLE, MSGF_DIALOGBOX, lIdleCount++))
                bIdle = FALSE;
        }
        do {
            if (!AfxPumpMessage()) {
                // Leave the quit, with its code, for the outer loop.
                ::PostQuitMessage((int)AfxGetThreadState()->m_msgCur.wParam);
                if (::IsWindow(hWnd))
                    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
                return -1;
            }
            const MSG* pCur = &AfxGetThreadState()->m_msgCur;
            // These messages show a still hidden window without waiting for the queue to empty.
            if (bShowIdle && (pCur->message == 0x118 || pCur->message == WM_SYSKEYDOWN)) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = FALSE;
            }
            if (!::IsWindow(hWnd) || !ContinueModal()) {
                if (::IsWindow(hWnd))
                    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
                return m_nModalResult;
            }
            // Restarting the count at 0 also lets the parent get WM_ENTERIDLE again.
            if (AfxIsIdleMessage(const_cast<MSG*>(pCur))) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    }
}
