/*
 * Keeps an owner and a depth under mutex_, which is held just for the bookkeeping: the lock counts
 * as taken while depth_ is above 0. Threads that want it sleep on changed_ until depth_ is 0.
 * Decode waiters share that condition variable, hence notify_all: a single wake could go to a
 * waiter whose own condition is still false.
 */
#include "base/images/ImageTableLock.h"

void ImageTableLock::lock()
{
    std::unique_lock guard(mutex_);
    const std::thread::id me = std::this_thread::get_id();
    if (depth_ > 0 && owner_ == me) {
        ++depth_;
        return;
    }
    changed_.wait(guard, [this] { return depth_ == 0; });
    owner_ = me;
    depth_ = 1;
}

bool ImageTableLock::try_lock()
{
    std::lock_guard guard(mutex_);
    const std::thread::id me = std::this_thread::get_id();
    if (depth_ > 0 && owner_ != me)
        return false;
    owner_ = me;
    ++depth_;
    return true;
}

void ImageTableLock::unlock()
{
    std::lock_guard guard(mutex_);
    if (--depth_ == 0) {
        owner_ = std::thread::id();
        changed_.notify_all();
    }
}

int ImageTableLock::ReleaseAll()
{
    std::lock_guard guard(mutex_);
    const int depth = depth_;
    depth_ = 0;
    owner_ = std::thread::id();
    changed_.notify_all();
    return depth;
}

void ImageTableLock::Reacquire(int depth)
{
    std::unique_lock guard(mutex_);
    changed_.wait(guard, [this] { return depth_ == 0; });
    owner_ = std::this_thread::get_id();
    depth_ = depth;
}

void ImageTableLock::WaitForDecodeAfter(uint64_t seenDecodes)
{
    std::unique_lock guard(mutex_);
    const int depth = depth_;
    depth_ = 0;
    owner_ = std::thread::id();
    changed_.notify_all();
    // DecodeEnded wakes this thread while its caller still holds the lock, so the wait ends only
    // once depth_ is back to 0. A caller that came in at depth 2 leaves at depth 2.
    changed_.wait(guard, [&] { return decodes_ != seenDecodes && depth_ == 0; });
    owner_ = std::this_thread::get_id();
    depth_ = depth;
}

void ImageTableLock::DecodeEnded()
{
    std::lock_guard guard(mutex_);
    ++decodes_;
    changed_.notify_all();
}
