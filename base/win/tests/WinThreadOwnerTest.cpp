#include "base/win/WinThreadOwner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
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
    state->finished = true;
    state->owner->RemoveThread(AfxGetThread());
    return 0;
}

CWinThread* StartWorker(CQVWinThreadOwner& owner, WorkerState& state, DWORD flags = 0)
{
    state.owner = &owner;
    CWinThread* thread = AfxBeginThread(WorkerProc, &state, THREAD_PRIORITY_NORMAL, 0, flags);
    EXPECT_NE(nullptr, thread);
    EXPECT_TRUE(owner.AddThread(thread));
    return thread;
}

// A loaded machine may take seconds to schedule a thread; a fault never
// gets there, so the limit is generous.
constexpr ULONGLONG kDeadlineMs = 30000;

bool WaitUntil(const std::function<bool()>& condition)
{
    const ULONGLONG deadline = GetTickCount64() + kDeadlineMs;
    while (!condition()) {
        if (GetTickCount64() > deadline)
            return condition();
        Sleep(1);
    }
    return true;
}

void WaitUntilWorking(const WorkerState& state)
{
    ASSERT_TRUE(WaitUntil([&] { return state.items > 0; })) << "the worker never started";
}

// Runs the destruction on a thread of its own; answers whether it returned
// before the deadline, so a destructor that hangs fails the test instead of
// stopping the run.
bool DestructionReturns(std::unique_ptr<CQVWinThreadOwner> owner)
{
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread([done, doomed = std::move(owner)]() mutable {
        doomed.reset();
        *done = true;
    }).detach();
    return WaitUntil([&] { return done->load(); });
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

TEST(WinThreadOwnerTest, StopAllThreadsStopsEveryWorkerAndTheOwnerStaysUsable)
{
    CQVWinThreadOwner owner;
    WorkerState first, second, later;
    StartWorker(owner, first);
    StartWorker(owner, second);
    WaitUntilWorking(first);
    WaitUntilWorking(second);
    owner.StopAllThreads();
    EXPECT_TRUE(first.finished);
    EXPECT_TRUE(second.finished);
    EXPECT_EQ(0u, owner.GetThreadCount());
    // A second call finds nothing to stop; a new worker is taken as before.
    owner.StopAllThreads();
    StartWorker(owner, later);
    WaitUntilWorking(later);
    EXPECT_EQ(1u, owner.GetThreadCount());
    owner.StopAllThreads();
    EXPECT_TRUE(later.finished);
}

TEST(WinThreadOwnerTest, DestructorWaitsForMoreWorkersThanOneWaitTakes)
{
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

TEST(WinThreadOwnerTest, DestructorWithoutThreadsReturns)
{
    EXPECT_TRUE(DestructionReturns(std::make_unique<CQVWinThreadOwner>()));

    // Nor does a thread that ended and took itself off the list hold it up.
    auto owner = std::make_unique<CQVWinThreadOwner>();
    WorkerState ended;
    CWinThread* thread = StartWorker(*owner, ended);
    WaitUntilWorking(ended);
    owner->StopThread(thread);
    ASSERT_EQ(0u, owner->GetThreadCount());
    EXPECT_TRUE(DestructionReturns(std::move(owner)));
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
    std::atomic<bool> finishedFirst{false};
    std::thread destroyer([&] {
        owner.reset();
        finishedFirst = late.finished.load();
        destroyed = true;
    });
    // A window to look in, not a wait for anything: the worker cannot run,
    // so however late the destroyer gets going it must not have returned.
    Sleep(100);
    EXPECT_FALSE(destroyed);
    thread->ResumeThread();
    EXPECT_TRUE(WaitUntil([&] { return destroyed.load(); })) << "the destructor never returned";
    destroyer.join();
    // The worker ended before the destructor returned, not after.
    EXPECT_TRUE(finishedFirst);
}

TEST(WinThreadOwnerTest, StoppedThreadThatStaysListedIsDropped)
{
    // A thread object the caller keeps: it neither deletes nor removes itself.
    struct Kept {
        static UINT Proc(LPVOID)
        {
            MSG msg;
            while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
            }
            return 0;
        }
    };
    CQVWinThreadOwner owner;
    CWinThread* thread = AfxBeginThread(Kept::Proc, nullptr, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(nullptr, thread);
    std::unique_ptr<CWinThread> keep(thread);
    thread->m_bAutoDelete = FALSE;
    thread->ResumeThread();
    ASSERT_TRUE(owner.AddThread(thread));
    owner.StopThread(thread);
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread->m_hThread, 0));
    EXPECT_EQ(0u, owner.GetThreadCount());
}

}  // namespace
