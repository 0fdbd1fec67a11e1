// The lock of the multi-threaded thumbnail lists: threads and processes take
// turns on the shared named mutex, a nested lock on the owning thread does
// not wait, and a mutex whose owner died holding it counts as acquired.

#include "framework/controls/ListControlsSync.h"
#include "framework/controls/tests/ListSyncTesting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

const DWORD kDeadline = 30000;

class CEventLog {
public:
    void Add(const char* event)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_events.push_back(event);
    }
    std::vector<std::string> Events()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_events;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_events;
};

}  // namespace

TEST(ListControlsSyncTest, MutexCarriesTheSharedName)
{
    CQVListControlsMutex mine;
    HANDLE opened = ::OpenMutexW(SYNCHRONIZE, FALSE, L"Scaffex_ListControlsSync_Mutex");
    ASSERT_NE(opened, nullptr) << "the list mutex is not reachable by its name";
    ::CloseHandle(opened);
}

TEST(ListControlsSyncTest, TwoThreadsTakeTurns)
{
    CEventLog log;
    HANDLE waiting = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE entered = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread worker;
    {
        CQVListControlsMutex mutex;
        CQVSingleLock lock(&mutex, TRUE);
        ASSERT_TRUE(lock.IsLocked());
        log.Add("first in");
        worker = std::thread([&] {
            CQVListControlsMutex workerMutex;
            CQVSingleLock workerLock(&workerMutex);
            ::SetEvent(waiting);
            if (workerLock.Lock(kDeadline)) {
                log.Add("second in");
                ::SetEvent(entered);
            }
        });
        ASSERT_EQ(::WaitForSingleObject(waiting, kDeadline), WAIT_OBJECT_0);
        EXPECT_EQ(::WaitForSingleObject(entered, 200), WAIT_TIMEOUT) << "the second thread did not wait";
        log.Add("first out");
    }
    worker.join();
    ::CloseHandle(waiting);
    ::CloseHandle(entered);
    EXPECT_EQ(log.Events(), (std::vector<std::string>{"first in", "first out", "second in"}));
}

TEST(ListControlsSyncTest, NestedLockOnTheOwningThreadDoesNotWait)
{
    CQVListControlsMutex outerMutex;
    CQVSingleLock outer(&outerMutex, TRUE);
    ASSERT_TRUE(outer.IsLocked());
    {
        // Another list's mutex object: the same named mutex through its own handle.
        CQVListControlsMutex innerMutex;
        CQVSingleLock inner(&innerMutex);
        EXPECT_TRUE(inner.Lock(0));
    }
    EXPECT_FALSE(OtherThreadGetsTheListMutex(50)) << "leaving the nested lock released the outer one";
    outer.Unlock();
    EXPECT_FALSE(outer.IsLocked());
    EXPECT_TRUE(OtherThreadGetsTheListMutex(kDeadline));
}

TEST(ListControlsSyncTest, AbandonedMutexCountsAsAcquired)
{
    // A mutex of its own, not the lists' shared one.
    CMutex mutex;
    std::thread dying([&] { EXPECT_EQ(::WaitForSingleObject(mutex.m_hObject, 0), WAIT_OBJECT_0); });
    dying.join();

    CQVSingleLock lock(&mutex);
    EXPECT_TRUE(lock.Lock(kDeadline));
    EXPECT_TRUE(lock.IsLocked());
    EXPECT_TRUE(lock.Unlock());
    std::thread next([&] {
        EXPECT_EQ(::WaitForSingleObject(mutex.m_hObject, kDeadline), WAIT_OBJECT_0);
        ::ReleaseMutex(mutex.m_hObject);
    });
    next.join();
}

TEST(ListControlsSyncTest, UnlockWithoutLockAnswersUnlocked)
{
    CQVListControlsMutex mutex;
    CQVSingleLock lock(&mutex);
    EXPECT_FALSE(lock.IsLocked());
    EXPECT_TRUE(lock.Unlock());
}

// Run on its own, a fresh process takes and gives back the list mutex; as
// the second process of the case below it tells the first where it is.
TEST(ListControlsSyncChild, TakesTheListMutex)
{
    auto openEvent = [](const char* variable) -> HANDLE {
        const char* name = std::getenv(variable);
        return name ? ::OpenEventA(EVENT_MODIFY_STATE, FALSE, name) : nullptr;
    };
    HANDLE waiting = openEvent(kChildWaitingVariable);
    HANDLE acquired = openEvent(kChildAcquiredVariable);
    {
        CQVListControlsMutex mutex;
        CQVSingleLock lock(&mutex);
        if (waiting)
            ::SetEvent(waiting);
        ASSERT_TRUE(lock.Lock(120000));
        if (acquired)
            ::SetEvent(acquired);
    }
    for (HANDLE h : {waiting, acquired})
        if (h)
            ::CloseHandle(h);
}

TEST(ListControlsSyncTest, SecondProcessWaitsForTheFirst)
{
    CListSyncChild child;
    {
        CQVListControlsMutex mutex;
        CQVSingleLock lock(&mutex, TRUE);
        ASSERT_TRUE(lock.IsLocked());
        ASSERT_TRUE(child.Start());
        ASSERT_TRUE(child.ReachedItsLock(120000)) << "the second process never reached its lock";
        EXPECT_FALSE(child.HoldsTheMutex(300)) << "the second process did not wait";
    }
    EXPECT_TRUE(child.HoldsTheMutex(120000));
    EXPECT_EQ(child.Finish(), 0u);
}
