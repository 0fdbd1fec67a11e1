/*
 * Runs real MFC threads against the thread owner and checks that stopping one worker, or
 * destroying the owner, ends the thread and waits for it. Workers poll their message queue and
 * leave on WM_QUIT, setting a flag that the tests read afterwards. A worker uses its state, and
 * the owner through it, until it returns, so both must outlive that use.
 */
#include "base/WinThreadOwner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// A worker of the picture-loading kind: works in small items, checks for
// WM_QUIT between them, and takes itself off its owner's list as it ends.
struct WorkerState {
    CQVWinThreadOwner* owner = nullptr;  // not owned
    std::atomic<int> items{0};
    std::atomic<bool> finished{false};
    DWORD firstDelay = 0;  // before the first look at the queue
};

UINT WorkerProc(LPVOID param)
{
    auto* state = static_cast<WorkerState*>(param);
    Sleep(state->firstDelay);
    for (;;) {
        MSG msg;
        if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message == WM_QUIT)
            break;
        ++state->items;
        Sleep(2);
    }
    // Set before the worker leaves the list, so whoever finds it gone from the list also finds the
    // flag set.
    state->finished = true;
    state->owner->RemoveThread(AfxGetThread());
    return 0;
}

CWinThread* StartWorker(CQVWinThreadOwner& owner, WorkerState& state, DWORD flags = 0)
{
    state.owner = &owner;
    // Unless created suspended, the worker may run before it is listed below. It cannot end before
    // then, because only WM_QUIT breaks its loop.
    CWinThread* thread = AfxBeginThread(WorkerProc, &state, THREAD_PRIORITY_NORMAL, 0, flags);
    EXPECT_NE(nullptr, thread);
    EXPECT_TRUE(owner.AddThread(thread));
    return thread;
}

// A count above zero proves that the worker has already looked at its queue. Windows creates a
// thread's queue on such a call, and a message posted earlier fails.
void WaitUntilWorking(const WorkerState& state)
{
    for (int i = 0; i < 500 && state.items == 0; ++i)
        Sleep(2);
    ASSERT_GT(state.items, 0);
}

TEST(WinThreadOwnerTest, DestructorStopsEveryWorker)
{
    auto owner = std::make_unique<CQVWinThreadOwner>();
    WorkerState first, second;
    StartWorker(*owner, first);
    StartWorker(*owner, second);
    EXPECT_EQ(2u, owner->GetThreadCount());
    WaitUntilWorking(first);
    WaitUntilWorking(second);
    owner.reset();
    EXPECT_TRUE(first.finished);
    EXPECT_TRUE(second.finished);
}

TEST(WinThreadOwnerTest, DestructorWaitsForMoreWorkersThanOneWaitTakes)
{
    // MAXIMUM_WAIT_OBJECTS is 64, so these 70 threads cannot be covered by a single
    // WaitForMultipleObjects call.
    constexpr int kWorkers = MAXIMUM_WAIT_OBJECTS + 6;
    auto owner = std::make_unique<CQVWinThreadOwner>();
    auto states = std::make_unique<WorkerState[]>(kWorkers);
    for (int i = 0; i < kWorkers; ++i)
        StartWorker(*owner, states[i]);
    WaitUntilWorking(states[kWorkers - 1]);
    owner.reset();
    for (int i = 0; i < kWorkers; ++i)
        EXPECT_TRUE(states[i].finished) << i;
}

TEST(WinThreadOwnerTest, DestructorWithoutThreadsReturnsAtOnce)
{
    const DWORD start = GetTickCount();
    { CQVWinThreadOwner owner; }
    // The unsigned difference stays right even when the tick count wraps around between the two
    // reads.
    EXPECT_LT(GetTickCount() - start, 100u);
}

TEST(WinThreadOwnerTest, StopThreadStopsOnlyThatWorker)
{
    CQVWinThreadOwner owner;
    WorkerState stopped, running;
    CWinThread* thread = StartWorker(owner, stopped);
    StartWorker(owner, running);
    WaitUntilWorking(stopped);
    owner.StopThread(thread);  // the worker removes itself while the owner waits
    EXPECT_TRUE(stopped.finished);
    EXPECT_FALSE(running.finished);
    EXPECT_EQ(1u, owner.GetThreadCount());
    // Stopping it again, or a thread never listed, does nothing.
    owner.StopThread(thread);
    owner.StopThread(nullptr);
    EXPECT_EQ(1u, owner.GetThreadCount());
}

TEST(WinThreadOwnerTest, AddThreadRefusesNull)
{
    CQVWinThreadOwner owner;
    EXPECT_FALSE(owner.AddThread(nullptr));
    EXPECT_EQ(0u, owner.GetThreadCount());
}

TEST(WinThreadOwnerTest, WorkerNotYetRunningStillGetsItsQuit)
{
    auto owner = std::make_unique<CQVWinThreadOwner>();
    WorkerState late;
    CWinThread* thread = StartWorker(*owner, late, CREATE_SUSPENDED);
    std::atomic<bool> destroyed{false};
    // The destructor blocks until the worker ends, so it runs on a second thread while this one
    // stays free to resume the worker.
    std::thread destroyer([&] {
        owner.reset();
        destroyed = true;
    });
    Sleep(100);
    EXPECT_FALSE(destroyed);
    thread->ResumeThread();
    destroyer.join();
    EXPECT_TRUE(late.finished);
}

TEST(WinThreadOwnerTest, StoppedThreadThatStaysListedIsDropped)
{
    // A thread object the caller keeps: it neither deletes nor removes itself.
    struct Kept {
        static UINT Proc(LPVOID)
        {
            MSG msg;
            // GetMessageW answers 0 for WM_QUIT and -1 for an error, and either one ends the loop.
            while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
            }
            return 0;
        }
    };
    CQVWinThreadOwner owner;
    CWinThread* thread = AfxBeginThread(Kept::Proc, nullptr, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(nullptr, thread);
    std::unique_ptr<CWinThread> keep(thread);
    // Cleared while the thread is still suspended. Otherwise the object would delete itself as the
    // thread ends, keep would delete it again, and the handle read below would be gone.
    thread->m_bAutoDelete = FALSE;
    thread->ResumeThread();
    ASSERT_TRUE(owner.AddThread(thread));
    owner.StopThread(thread);
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread->m_hThread, 0));
    EXPECT_EQ(0u, owner.GetThreadCount());
}

}  // namespace
