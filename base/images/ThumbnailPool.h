#pragma once
// Loads thumbnails into the image manager's cache on as many threads as the
// processor has cores. Work comes in batches: the image ids of one list, in
// its order. A batch's ids marked in view go before its other ids, and a
// newer batch before an older one, so that what the user looks at now is
// decoded first. Each batch reports its loads in the order the pool took
// them up (TakeLoaded), so that a dispatcher can pass them on in order, and
// sets its event after each load.

#include <windows.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

class CImageManager;

class ThumbnailBatch {
public:
    // Called on a pool thread after each load, with the batch's lock let
    // go, before TakeLoaded can pass the load on.
    using LoadedCallback = std::function<void(uint32_t id, bool wasCached)>;

    explicit ThumbnailBatch(std::vector<uint32_t> ids, LoadedCallback onLoaded = {});
    ~ThumbnailBatch();
    ThumbnailBatch(const ThumbnailBatch&) = delete;
    ThumbnailBatch& operator=(const ThumbnailBatch&) = delete;

    // These ids (those not taken up yet) go first, in list order, before
    // every batch marked earlier; the previous marks of this batch are
    // dropped.
    void Prioritize(const std::vector<uint32_t>& ids);
    // The next load in the order the pool took the ids up, once it has
    // ended; false while it has not (or when every id has been passed on).
    bool TakeLoaded(uint32_t& id, bool& wasCached);
    // Every id has been passed on by TakeLoaded, or the batch was cancelled
    // and every load taken up was passed on.
    bool IsDone();
    // Every id loaded, or the batch cancelled and every load taken up
    // ended, whether passed on or not.
    bool IsSettled();
    // Ids not taken up yet are dropped; loads under way end normally.
    void Cancel();
    bool IsCancelled();
    // Auto-reset; set after each load of the batch.
    HANDLE GetEvent() const { return event_; }
    size_t GetCount() const { return ids_.size(); }

private:
    friend class ThumbnailPool;
    enum class State : uint8_t { Waiting, Taken, Loaded };

    // Under mutex_: the index to take up next and its rank (lower first),
    // or -1 when nothing is left.
    int NextIndex(uint64_t& rank);

    std::mutex mutex_;
    std::vector<uint32_t> ids_;
    std::vector<State> states_;
    std::vector<bool> wasCached_;
    std::unordered_map<uint32_t, std::vector<int>> indicesOfId_;
    std::vector<int> inView_;          // marked indices, in their order
    size_t inViewNext_ = 0;
    uint64_t inViewStamp_ = 0;
    size_t orderNext_ = 0;             // the next index in list order
    uint64_t submitStamp_ = 0;
    std::vector<int> takenOrder_;
    size_t passedOn_ = 0;
    bool cancelled_ = false;
    LoadedCallback onLoaded_;
    HANDLE event_ = nullptr;
};

class ThumbnailPool {
public:
    // threads 0: one a core.
    explicit ThumbnailPool(CImageManager& images, unsigned threads = 0);
    // Lets the loads under way end, then stops the threads.
    ~ThumbnailPool();
    ThumbnailPool(const ThumbnailPool&) = delete;
    ThumbnailPool& operator=(const ThumbnailPool&) = delete;

    // Starts loading the batch (the threads start with the first batch).
    void Submit(const std::shared_ptr<ThumbnailBatch>& batch);
    unsigned GetThreadCount() const { return threadCount_; }

private:
    void Work();
    // Under mutex_: the best batch and index, or false.
    bool TakeNext(std::shared_ptr<ThumbnailBatch>& batch, int& index);

    CImageManager& images_;
    unsigned threadCount_;
    std::mutex mutex_;
    std::condition_variable work_;
    std::vector<std::shared_ptr<ThumbnailBatch>> batches_;   // with ids not taken up
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

// The program's pool over the program's image manager, made on first use.
ThumbnailPool& GetThumbnailPool();
