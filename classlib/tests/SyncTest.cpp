// Critical sections, mutexes and the scoped lock.

#include "classlib/Afx.h"

#include <gtest/gtest.h>

#include <thread>

TEST(Sync, CriticalSectionKeepsCountersExact)
{
    CCriticalSection section;
    long counter = 0;
    auto work = [&] {
        for (int i = 0; i < 20000; ++i) {
            // Reading and writing the counter are separate steps, so without the lock the two
            // threads could overwrite each other's increments and end below 40000.
            CSingleLock lock(&section, TRUE);
            counter = counter + 1;
        }
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    EXPECT_EQ(40000, counter);
}

TEST(Sync, MutexHeldElsewhereTimesOutAndLockReleasesOnScopeEnd)
{
    CMutex mutex(FALSE, L"Local\\QuilletClasslibTestMutex");
    // The same name opens the same mutex.
    CMutex sameName(FALSE, L"Local\\QuilletClasslibTestMutex");
    {
        CSingleLock lock(&mutex, TRUE);
        EXPECT_TRUE(lock.IsLocked());
        BOOL otherGot = TRUE;
        // The try needs another thread, because the thread that owns a mutex can take it again
        // without waiting.
        std::thread other([&] {
            CSingleLock tryLock(&sameName);
            otherGot = tryLock.Lock(50);
        });
        other.join();
        EXPECT_FALSE(otherGot);
    }
    BOOL otherGot = FALSE;
    std::thread other([&] {
        CSingleLock tryLock(&sameName);
        otherGot = tryLock.Lock(50);
    });
    other.join();
    EXPECT_TRUE(otherGot);
}
