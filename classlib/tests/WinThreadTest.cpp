// CWinThread: the message loop's idle pass, user-interface threads started
// suspended and ended with WM_QUIT, worker threads.

#include "ImportCounter.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace {

// A loaded machine may take seconds to run a thread; a fault never ends, so
// waits for a thread are generous.
constexpr DWORD kThreadDeadlineMs = 30000;

// CIdleMain has an update handler for the first id and none for the second.
enum : UINT { IDC_IDLE_HANDLED = 400, IDC_IDLE_UNHANDLED = 401 };

// A bar-like child that updates its controls from its owner when idle.
class CIdleBar : public CWnd {
public:
    int idleUpdates = 0;
    WPARAM lastDisable = 0;
    // wParam says whether controls without a handler are to be disabled. It is kept for the test
    // and passed on, and the owner, not the bar, is asked about each control.
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
    {
        ++idleUpdates;
        lastDisable = wParam;
        UpdateDialogControls(GetOwner(), (BOOL)wParam);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CIdleBar, CWnd)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

class CIdleMain : public CWnd {
public:
    afx_msg void OnUpdateHandled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CIdleMain, CWnd)
    ON_UPDATE_COMMAND_UI(IDC_IDLE_HANDLED, OnUpdateHandled)
END_MESSAGE_MAP()

// Runs one idle pass, then quits with exit code 3.
class COneIdleThread : public CWinThread {
public:
    int idleCalls = 0;
    BOOL OnIdle(LONG lCount) override
    {
        ++idleCalls;
        // The base class does the real idle work. The quit is posted only once it wants no further
        // call, so the pass is always completed before Run ends.
        BOOL more = CWinThread::OnIdle(lCount);
        if (!more)
            ::PostQuitMessage(3);
        return more;
    }
};

}  // namespace

TEST(WinThreadLoop, IdleUpdateReachesAChildOfTheMainWindow)
{
    CIdleMain main;
    ASSERT_TRUE(CreateTopLevel(main, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    CWnd holder;    // the bar sits one level down
    ASSERT_TRUE(CreateChild(holder, main, 1, nullptr, 0, {0, 0, 200, 100}));
    CIdleBar bar;
    ASSERT_TRUE(CreateChild(bar, holder, 2, nullptr, 0, {0, 0, 200, 50}));
    // Without an owner set, GetOwner would give the parent, here the holder, which has no
    // handlers.
    bar.SetOwner(&main);
    CWnd handled, unhandled;
    ASSERT_TRUE(CreateChild(handled, bar, IDC_IDLE_HANDLED, L"BUTTON", BS_PUSHBUTTON));
    ASSERT_TRUE(CreateChild(unhandled, bar, IDC_IDLE_UNHANDLED, L"BUTTON", BS_PUSHBUTTON));

    COneIdleThread thread;
    thread.m_pMainWnd = &main;
    // Run returns the code given to PostQuitMessage. Two idle calls at least are expected, as the
    // first must ask for another before one returns FALSE and posts the quit.
    EXPECT_EQ(3, thread.Run());
    EXPECT_GE(thread.idleCalls, 2);
    EXPECT_GE(bar.idleUpdates, 1);
    EXPECT_EQ((WPARAM)TRUE, bar.lastDisable);
    // The two buttons are disabled for different reasons: the first by its handler, the second
    // because no handler was found while the flag was TRUE.
    EXPECT_FALSE(handled.IsWindowEnabled());
    EXPECT_FALSE(unhandled.IsWindowEnabled());
    main.DestroyWindow();
}

TEST(WinThreadLoop, HiddenMainWindowGetsNoIdleUpdate)
{
    CIdleMain main;
    ASSERT_TRUE(CreateTopLevel(main));
    CIdleBar bar;
    ASSERT_TRUE(CreateChild(bar, main, 2));
    // No thread is started; the object only lends its OnIdle, called directly with the count of a
    // first pass.
    CWinThread thread;
    thread.m_pMainWnd = &main;
    thread.OnIdle(0);
    EXPECT_EQ(0, bar.idleUpdates);
    main.DestroyWindow();
}

TEST(WinThreadLoop, IdleUpdateReachesFloatingFramesOnce)
{
    CIdleMain main;
    ASSERT_TRUE(CreateTopLevel(main, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    // This frame is both a child of the main window and a frame window, so it could be reached in
    // two ways; its bar must still be updated exactly once.
    CFrameWnd childFrame;     // inside the main window
    ASSERT_TRUE(CreateChild(childFrame, main, 1, nullptr, 0, {0, 0, 100, 100}));
    CIdleBar childBar;
    ASSERT_TRUE(CreateChild(childBar, childFrame, 2));
    CFrameWnd floating;       // a popup owned by the main window
    ASSERT_TRUE(floating.CreateEx(0, TestWndClass(), L"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 50, main.m_hWnd, nullptr));
    CIdleBar floatingBar;
    ASSERT_TRUE(CreateChild(floatingBar, floating, 3));
    CFrameWnd hidden;
    ASSERT_TRUE(hidden.CreateEx(0, TestWndClass(), L"", WS_POPUP, 0, 0, 100, 50, main.m_hWnd, nullptr));
    CIdleBar hiddenBar;
    ASSERT_TRUE(CreateChild(hiddenBar, hidden, 4));

    CWinThread thread;
    thread.m_pMainWnd = &main;
    thread.OnIdle(0);
    EXPECT_EQ(1, childBar.idleUpdates);
    EXPECT_EQ(1, floatingBar.idleUpdates);
    EXPECT_EQ(0, hiddenBar.idleUpdates);
    // Windows destroys the owned popups together with their owner, so they need no call of their
    // own.
    main.DestroyWindow();
}

namespace {

// Notes the order in which windows get their idle update.
class CIdleRecorder : public CWnd {
public:
    // All recorders write to the one list of the test, which therefore has to outlive them.
    explicit CIdleRecorder(std::vector<HWND>& order) : order_(order) {}
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM)
    {
        order_.push_back(m_hWnd);
        return 0;
    }
    DECLARE_MESSAGE_MAP()

private:
    std::vector<HWND>& order_;
};

BEGIN_MESSAGE_MAP(CIdleRecorder, CWnd)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

}  // namespace

TEST(WinThreadLoop, IdleUpdateReachesEveryDescendantParentsFirstWithoutListingWindows)
{
    CIdleMain main;
    ASSERT_TRUE(CreateTopLevel(main, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    std::vector<HWND> order;
    CIdleRecorder first(order), second(order), inner(order), innermost(order);
    ASSERT_TRUE(CreateChild(first, main, 1, nullptr, 0, {0, 0, 200, 100}));
    ASSERT_TRUE(CreateChild(second, main, 2, nullptr, 0, {0, 100, 200, 200}));
    ASSERT_TRUE(CreateChild(inner, first, 3, nullptr, 0, {0, 0, 100, 50}));
    ASSERT_TRUE(CreateChild(innermost, inner, 4, nullptr, 0, {0, 0, 50, 20}));
    HWND plain = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, second.m_hWnd, nullptr,
                                   nullptr, nullptr);   // no class object: nothing to update
    ASSERT_NE(nullptr, plain);
    // It notes itself in the same list, so an update that strayed outside the main window would
    // make the count five.
    CIdleRecorder outside(order);   // another top-level window
    ASSERT_TRUE(CreateTopLevel(outside, WS_POPUP));

    // Under Wine each of these is a trip to the server, one for every window
    // below the main window.
    ImportCounter<BOOL(WINAPI*)(HWND, WNDENUMPROC, LPARAM)> enumChildren("user32.dll", "EnumChildWindows");
    // The counters are set up after the windows exist, so calls made while creating those are not
    // counted.
    ImportCounter<HWND(WINAPI*)(HWND, UINT)> getWindow("user32.dll", "GetWindow");
    ImportCounter<HWND(WINAPI*)(HWND)> getTopWindow("user32.dll", "GetTopWindow");
    CWinThread thread;
    thread.m_pMainWnd = &main;
    thread.OnIdle(0);

    EXPECT_EQ(0, enumChildren.Calls() + getWindow.Calls() + getTopWindow.Calls());
    ASSERT_EQ(4u, order.size());
    // Gives a window's place in the list, or 4, the list's size, if it is not there. The order of
    // siblings is left open: second only has to be present.
    auto at = [&](const CWnd& wnd) { return std::find(order.begin(), order.end(), wnd.m_hWnd) - order.begin(); };
    EXPECT_LT(at(first), at(inner));
    EXPECT_LT(at(inner), at(innermost));
    EXPECT_LT(at(second), 4);
    outside.DestroyWindow();
    main.DestroyWindow();
}

namespace {

// Atomic, because the started thread writes these while the test's thread reads them.
std::atomic<int> g_pings{0};
std::atomic<bool> g_threadDeleted{false};
// Borrowed from the test, which owns the event and must set this before the thread runs.
HANDLE g_started = nullptr;

class CQuitThread : public CWinThread {
    DECLARE_DYNCREATE(CQuitThread)
public:
    ~CQuitThread() override { g_threadDeleted = true; }
    BOOL InitInstance() override
    {
        ::SetEvent(g_started);
        // TRUE lets the thread go on into its message loop, where it stays until WM_QUIT.
        return TRUE;
    }
    // The base class returns the code of WM_QUIT. Adding 100 shows in the exit code that this
    // override ran: 7 becomes 107.
    int ExitInstance() override { return CWinThread::ExitInstance() + 100; }
    afx_msg void OnPing(WPARAM wParam, LPARAM) { g_pings += (int)wParam; }
    DECLARE_MESSAGE_MAP()
};

// AfxBeginThread is given only the runtime class, so it needs this to create the object.
IMPLEMENT_DYNCREATE(CQuitThread, CWinThread)

BEGIN_MESSAGE_MAP(CQuitThread, CWinThread)
    ON_THREAD_MESSAGE(WM_APP + 1, OnPing)
END_MESSAGE_MAP()

struct HandleCloser {
    // unique_ptr skips null, which is also what CreateEvent returns on failure.
    void operator()(HANDLE h) const { ::CloseHandle(h); }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

}  // namespace

TEST(WinThreadStart, SuspendedThreadResumedStoppedWithQuitAndDeleted)
{
    // A manual-reset event stays signalled once set, however late the test comes to wait for it.
    UniqueHandle started(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    g_started = started.get();
    g_pings = 0;
    g_threadDeleted = false;

    // Started suspended, so that the handle and the id can be copied before the thread runs and
    // may delete its object.
    CWinThread* pThread = AfxBeginThread(RUNTIME_CLASS(CQuitThread), THREAD_PRIORITY_BELOW_NORMAL, 0,
                                         CREATE_SUSPENDED);
    ASSERT_NE(nullptr, pThread);
    EXPECT_TRUE(pThread->IsKindOf(RUNTIME_CLASS(CQuitThread)));
    // The thread deletes its object: keep a handle of our own to wait on.
    HANDLE h = nullptr;
    ASSERT_TRUE(::DuplicateHandle(::GetCurrentProcess(), pThread->m_hThread, ::GetCurrentProcess(), &h, 0, FALSE,
                                  DUPLICATE_SAME_ACCESS));
    UniqueHandle thread(h);
    // Copied now, because pThread may point to a deleted object once the thread has handled the
    // quit.
    const DWORD id = pThread->m_nThreadID;
    EXPECT_EQ(THREAD_PRIORITY_BELOW_NORMAL, ::GetThreadPriority(h));

    EXPECT_EQ((DWORD)WAIT_TIMEOUT, ::WaitForSingleObject(started.get(), 200));    // still suspended
    // The result is the suspend count before the call, so 1 means that the thread now runs.
    EXPECT_EQ(1u, pThread->ResumeThread());
    ASSERT_EQ((DWORD)WAIT_OBJECT_0, ::WaitForSingleObject(started.get(), kThreadDeadlineMs));

    // WM_QUIT is posted after the ping, so the ping is handled first and its 5 is counted.
    EXPECT_TRUE(::PostThreadMessageW(id, WM_APP + 1, 5, 0));
    EXPECT_TRUE(::PostThreadMessageW(id, WM_QUIT, 7, 0));
    ASSERT_EQ((DWORD)WAIT_OBJECT_0, ::WaitForSingleObject(h, kThreadDeadlineMs));
    DWORD exitCode = 0;
    ::GetExitCodeThread(h, &exitCode);
    EXPECT_EQ(107u, exitCode);     // ExitInstance saw WM_QUIT's code
    EXPECT_EQ(5, g_pings.load());
    // The wait above ended with the thread itself, so the destructor has had its chance to run by
    // now.
    EXPECT_TRUE(g_threadDeleted.load());
}

namespace {
// The return value of a worker function becomes the exit code of its thread, here 41 + 1.
UINT AddOne(LPVOID pParam)
{
    return *static_cast<UINT*>(pParam) + 1;
}
}  // namespace

TEST(WinThreadStart, WorkerThreadKeptByItsCaller)
{
    // The thread reads this local through a pointer, so the test has to wait for the thread before
    // it returns.
    UINT input = 41;
    // Suspended, so that automatic deletion can be switched off before the thread could finish.
    // Otherwise the thread and the unique_ptr would both delete the object.
    std::unique_ptr<CWinThread> thread(AfxBeginThread(&AddOne, &input, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED));
    ASSERT_NE(nullptr, thread);
    thread->m_bAutoDelete = FALSE;  // we wait on it and delete it ourselves
    thread->ResumeThread();
    ASSERT_EQ((DWORD)WAIT_OBJECT_0, ::WaitForSingleObject(thread->m_hThread, kThreadDeadlineMs));
    DWORD exitCode = 0;
    ::GetExitCodeThread(thread->m_hThread, &exitCode);
    EXPECT_EQ(42u, exitCode);
}

TEST(WinThreadStart, RefusesAClassThatIsNoThread)
{
    // CWnd does not derive from CWinThread, so the call gives null and starts nothing.
    EXPECT_EQ(nullptr, AfxBeginThread(RUNTIME_CLASS(CWnd)));
}

namespace {

std::atomic<bool> g_throwingDeleted{false};

class CThrowingThread : public CWinThread {
    DECLARE_DYNCREATE(CThrowingThread)
public:
    ~CThrowingThread() override { g_throwingDeleted = true; }
    // The exception leaves InitInstance uncaught, so this thread never comes to its message loop.
    BOOL InitInstance() override { AfxThrowUserException(); }
};

IMPLEMENT_DYNCREATE(CThrowingThread, CWinThread)

}  // namespace

TEST(WinThreadStart, ExceptionEndsOnlyItsThread)
{
    g_throwingDeleted = false;
    // Suspended for the same reason as above: the handle must be copied while the object is sure
    // to exist.
    CWinThread* pThread = AfxBeginThread(RUNTIME_CLASS(CThrowingThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(nullptr, pThread);
    HANDLE h = nullptr;
    ASSERT_TRUE(::DuplicateHandle(::GetCurrentProcess(), pThread->m_hThread, ::GetCurrentProcess(), &h, 0, FALSE,
                                  DUPLICATE_SAME_ACCESS));
    UniqueHandle thread(h);
    pThread->ResumeThread();
    ASSERT_EQ((DWORD)WAIT_OBJECT_0, ::WaitForSingleObject(h, kThreadDeadlineMs));
    DWORD exitCode = 0;
    ::GetExitCodeThread(h, &exitCode);
    // The exception is turned into the exit code -1, the object is still deleted, and the test
    // program goes on running.
    EXPECT_EQ((DWORD)-1, exitCode);
    EXPECT_TRUE(g_throwingDeleted.load());
}

// ---- A run that ends in InitInstance ----

namespace {

// Pumps the message it is given, as printing from the command line does
// between pages, and ends the run from InitInstance.
class CInitOnlyApp : public CWinApp {
public:
    CInitOnlyApp(UINT message, WPARAM wParam) : CWinApp(L"InitOnly"), m_message(message), m_wParam(wParam) {}
    bool pumped = false;

    BOOL InitInstance() override
    {
        // A quit is requested with PostQuitMessage, which carries the exit code; other messages
        // are posted to this same thread, so the pump below has something to fetch.
        if (m_message == WM_QUIT)
            ::PostQuitMessage(static_cast<int>(m_wParam));
        else
            ::PostThreadMessageW(::GetCurrentThreadId(), m_message, m_wParam, 0);
        // AfxPumpMessage returns FALSE for WM_QUIT and TRUE otherwise. The comparison thus gives
        // true in both cases if the expected kind of message was pumped.
        pumped = AfxPumpMessage() == (m_message != WM_QUIT);
        return FALSE;
    }

private:
    UINT m_message;
    WPARAM m_wParam;
};

}  // namespace

TEST(WinAppRun, EndedInInitInstanceItExitsWithZeroOrTheQuitCodeItPumped)
{
    // The first two rows carry 1 and 7 in wParam, so an exit code taken from the last message
    // would show. Only the 5 of the quit may come through.
    const struct {
        const char* what;
        UINT message;
        WPARAM wParam;
        int exitCode;
    } rows[] = {
        {"a timer's tick pumped last", WM_TIMER, 1, 0},
        {"a posted message pumped last", WM_APP, 7, 0},
        {"a quit pumped", WM_QUIT, 5, 5},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Made anew for each row and gone at its end, so that the next one can register as the
        // application object.
        CInitOnlyApp app(row.message, row.wParam);
        EXPECT_EQ(row.exitCode, AfxWinMain(::GetModuleHandleW(nullptr), nullptr, const_cast<LPWSTR>(L""), SW_HIDE));
        EXPECT_TRUE(app.pumped);
    }
}
