/*
 * Loads thumbnails on worker threads, batch by batch, and hands the finished ones back in the
 * order they were taken up. A worker takes the best ranked waiting index under the pool's lock,
 * loads it with no lock held, runs the callback, marks the index Loaded and signals the batch's
 * event. The batch's owner then collects results with TakeLoaded. Where both locks are needed, the
 * pool's mutex_ is taken before the batch's, and that order must be kept to avoid a deadlock.
 */
#include "base/images/ThumbnailPool.h"

#include "base/images/ImageManager.h"

#include <algorithm>
#include <atomic>

namespace {

// Later marks and later batches go first: each takes the next stamp.
std::atomic<uint64_t> g_stamps{0};

// Splits the ranks into two ranges that cannot overlap: in view below 2^62, the rest from 2^62 up
// to 2^63 - 1. In view, stamp 5 ranks 2^62 - 6 and stamp 9 ranks 2^62 - 10, so the later one wins;
// outside the view, stamp 9 ranks 2^63 - 10.
constexpr uint64_t kTier = uint64_t(1) << 62;

// Lower ranks are taken up first: ids in view before the rest, and within
// each tier the latest stamp first.
uint64_t Rank(bool inView, uint64_t stamp)
{
    return (inView ? 0 : kTier) + (kTier - 1 - std::min(stamp, kTier - 1));
}

unsigned CoreCount()
{
    SYSTEM_INFO info{};
    ::GetSystemInfo(&info);
    return std::max<unsigned>(1, unsigned(info.dwNumberOfProcessors));
}

}  // namespace

// ---- Batch ----

ThumbnailBatch::ThumbnailBatch(std::vector<uint32_t> ids, LoadedCallback onLoaded)
    : ids_(std::move(ids)), states_(ids_.size(), State::Waiting), wasCached_(ids_.size(), false),
      onLoaded_(std::move(onLoaded)), event_(::CreateEventW(nullptr, FALSE, FALSE, nullptr))
{
    // An id may occur more than once; each of its positions is kept and loaded as an item of its
    // own.
    for (int i = 0; i < int(ids_.size()); ++i)
        indicesOfId_[ids_[size_t(i)]].push_back(i);
    submitStamp_ = ++g_stamps;
}

ThumbnailBatch::~ThumbnailBatch()
{
    if (event_)
        ::CloseHandle(event_);
}

void ThumbnailBatch::Prioritize(const std::vector<uint32_t>& ids)
{
    std::lock_guard guard(mutex_);
    // The new view replaces the old one; ids that left it are still reached through the submit
    // order. No worker needs waking, because workers sleep only when no batch in the pool has a
    // waiting index.
    inView_.clear();
    inViewNext_ = 0;
    for (const uint32_t id : ids) {
        auto found = indicesOfId_.find(id);
        if (found == indicesOfId_.end())
            continue;
        for (const int index : found->second)
            if (states_[size_t(index)] == State::Waiting)
                inView_.push_back(index);
    }
    // Top to bottom, as the list shows them.
    std::sort(inView_.begin(), inView_.end());
    // An id given twice adds its indices twice: 0, 3, 0, 3 sorts to 0, 0, 3, 3 and shrinks to 0,
    // 3.
    inView_.erase(std::unique(inView_.begin(), inView_.end()), inView_.end());
    inViewStamp_ = ++g_stamps;
}

// The caller holds mutex_. This only proposes an index and TakeNext marks it, so a batch that
// loses on rank proposes the same one again. Both cursors can move forward only because no state
// goes back to Waiting. With six ids and 3 and 4 in view, the order is 3, 4, 0, 1, 2, 5.
int ThumbnailBatch::NextIndex(uint64_t& rank)
{
    if (cancelled_)
        return -1;
    while (inViewNext_ < inView_.size() && states_[size_t(inView_[inViewNext_])] != State::Waiting)
        ++inViewNext_;
    if (inViewNext_ < inView_.size()) {
        rank = Rank(true, inViewStamp_);
        return inView_[inViewNext_];
    }
    while (orderNext_ < ids_.size() && states_[orderNext_] != State::Waiting)
        ++orderNext_;
    if (orderNext_ < ids_.size()) {
        rank = Rank(false, submitStamp_);
        return int(orderNext_);
    }
    return -1;
}

// The event resets itself after one wake, and several loads may fall into one signal, so call this
// until it answers false.
bool ThumbnailBatch::TakeLoaded(uint32_t& id, bool& wasCached)
{
    std::lock_guard guard(mutex_);
    if (passedOn_ >= takenOrder_.size())
        return false;
    const int index = takenOrder_[passedOn_];
    // A load that finished early waits for those taken before it: if 4 was taken before 0, then 0
    // is held back until 4 is Loaded.
    if (states_[size_t(index)] != State::Loaded)
        return false;
    ++passedOn_;
    id = ids_[size_t(index)];
    wasCached = wasCached_[size_t(index)];
    return true;
}

bool ThumbnailBatch::IsDone()
{
    std::lock_guard guard(mutex_);
    if (passedOn_ < takenOrder_.size())
        return false;
    // A cancelled batch still has to pass on what was already taken.
    return cancelled_ || takenOrder_.size() == ids_.size();
}

bool ThumbnailBatch::IsSettled()
{
    std::lock_guard guard(mutex_);
    if (!cancelled_ && takenOrder_.size() < ids_.size())
        return false;
    // Unlike IsDone, this asks whether the taken loads have finished, not whether they were
    // collected.
    for (const int index : takenOrder_)
        if (states_[size_t(index)] != State::Loaded)
            return false;
    return true;
}

void ThumbnailBatch::Cancel()
{
    std::lock_guard guard(mutex_);
    cancelled_ = true;
}

bool ThumbnailBatch::IsCancelled()
{
    std::lock_guard guard(mutex_);
    return cancelled_;
}

// ---- Pool ----

ThumbnailPool::ThumbnailPool(CImageManager& images, unsigned threads)
    : images_(images), threadCount_(threads ? threads : CoreCount())
{
}

ThumbnailPool::~ThumbnailPool()
{
    {
        std::lock_guard guard(mutex_);
        stopping_ = true;
    }
    work_.notify_all();
    // Joined without mutex_, which the workers need in order to wake and see stopping_. A load in
    // progress is finished first; waiting ones are dropped.
    for (std::thread& thread : threads_)
        thread.join();
}

void ThumbnailPool::Submit(const std::shared_ptr<ThumbnailBatch>& batch)
{
    if (!batch)
        return;
    {
        std::lock_guard guard(mutex_);
        batches_.push_back(batch);
        // Threads start with the first batch and are kept for later ones.
        while (threads_.size() < threadCount_)
            threads_.emplace_back([this] { Work(); });
    }
    work_.notify_all();
}

// Runs under the pool's mutex_, which keeps another worker from taking the chosen index between
// the search and the marking below.
bool ThumbnailPool::TakeNext(std::shared_ptr<ThumbnailBatch>& batch, int& index)
{
    uint64_t bestRank = ~uint64_t(0);
    batch.reset();
    index = -1;
    for (size_t i = 0; i < batches_.size();) {
        ThumbnailBatch& candidate = *batches_[i];
        std::lock_guard guard(candidate.mutex_);
        uint64_t rank = 0;
        const int next = candidate.NextIndex(rank);
        if (next < 0) {
            // Everything taken up (or cancelled): the batch leaves the pool.
            batches_.erase(batches_.begin() + std::ptrdiff_t(i));
            continue;
        }
        if (rank < bestRank) {
            bestRank = rank;
            batch = batches_[i];
            index = next;
        }
        ++i;
    }
    if (!batch)
        return false;
    std::lock_guard guard(batch->mutex_);
    batch->states_[size_t(index)] = ThumbnailBatch::State::Taken;
    batch->takenOrder_.push_back(index);
    return true;
}

void ThumbnailPool::Work()
{
    for (;;) {
        std::shared_ptr<ThumbnailBatch> batch;
        int index = -1;
        {
            std::unique_lock guard(mutex_);
            // The condition itself takes the work, so it must not be evaluated again after it
            // succeeds. When stopping_ is set, TakeNext is skipped and batch stays null, which
            // ends the thread.
            work_.wait(guard, [&] { return stopping_ || TakeNext(batch, index); });
            if (!batch)
                return;
        }
        const uint32_t id = batch->ids_[size_t(index)];
        // Asked before the load, since afterwards the answer could reflect this very load.
        const bool wasCached = images_.IsThumbnailCached(id);
        images_.GetThumbnailRef(id);
        // Before the load is passed on, so that what the callback prepares
        // is there when the load's message is handled.
        if (batch->onLoaded_)
            batch->onLoaded_(id, wasCached);
        {
            std::lock_guard guard(batch->mutex_);
            // Set before the event is signalled, so that a woken owner finds the result.
            batch->states_[size_t(index)] = ThumbnailBatch::State::Loaded;
            batch->wasCached_[size_t(index)] = wasCached;
        }
        ::SetEvent(batch->event_);
    }
}

// The first call builds the pool, but no thread runs until a batch is submitted.
ThumbnailPool& GetThumbnailPool()
{
    // Made after the image manager, so destroyed (its threads stopped) first.
    static ThumbnailPool pool(GetImageManager());
    return pool;
}
