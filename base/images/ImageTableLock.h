#pragma once
// The image manager's lock: re-entrant for its owning thread, and able to
// let go of every level its owner holds while that thread waits for another
// thread's decode, so that a picture being decoded never keeps the tables
// locked, whoever called in under the lock.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class ImageTableLock {
public:
    void lock();
    bool try_lock();
    void unlock();

    // Called by the owner, at any depth: lets go of the lock entirely and
    // answers the depth to give back to Reacquire.
    int ReleaseAll();
    void Reacquire(int depth);
    // Called by the owner: lets go entirely until a decode has ended after
    // the one counted in seenDecodes (DecodeCount, read under the lock), then
    // takes the lock back at the same depth.
    void WaitForDecodeAfter(uint64_t seenDecodes);
    // Called by the owner when a decode has ended and its picture is in the
    // tables; wakes every waiter.
    void DecodeEnded();
    uint64_t DecodeCount() const { return decodes_; }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread::id owner_;
    int depth_ = 0;
    uint64_t decodes_ = 0;   // changed under mutex_ by the owner only
};
