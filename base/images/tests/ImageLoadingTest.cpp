// Decoding outside the image manager's lock, the wait for a picture another
// thread decodes, and the thumbnail pool's order, over the fake library.
// Decodes are held at a gate in the decode observer, so that every step is
// taken in a known state: nothing here depends on how fast a thread runs.
#include "ImageManagerFixture.h"

#include "base/images/ThumbnailPool.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Holds the decodes of chosen ids at the observer until they are let
// through, and counts every decode.
class DecodeGate {
public:
    // The observer captures this object, so the gate must outlive every decode that may still call
    // it. Decodes made before it is built, such as one that fills the cache for a test, are not
    // counted.
    explicit DecodeGate(CImageManager& manager) : manager_(manager)
    {
        manager_.SetDecodeObserver([this](uint32_t id) { Arrive(id); });
    }
    ~DecodeGate()
    {
        // Held threads are let go first: one parked in Arrive still uses this object's mutex and
        // condition variable, and its decode cannot end until it wakes.
        OpenAll();
        manager_.SetDecodeObserver({});
    }

    void Hold(uint32_t id)
    {
        std::lock_guard guard(mutex_);
        held_[id] = true;
    }
    void Open(uint32_t id)
    {
        std::lock_guard guard(mutex_);
        held_[id] = false;
        changed_.notify_all();
    }
    void OpenAll()
    {
        std::lock_guard guard(mutex_);
        for (auto& entry : held_)
            entry.second = false;
        holdAll_ = false;
        changed_.notify_all();
    }
    void HoldAll()
    {
        // No notification is needed, since this can only keep waiting decodes waiting. A decode
        // that has already left Arrive is not called back.
        std::lock_guard guard(mutex_);
        holdAll_ = true;
    }
    // Waits (with a deadline) until this many decodes of the id have begun.
    bool WaitForArrivals(uint32_t id, int count)
    {
        std::unique_lock guard(mutex_);
        // Arrivals are counted from the gate's construction and are not reset, so this is a
        // running total and not the number held now. False means that thirty seconds went by.
        return changed_.wait_for(guard, std::chrono::seconds(30), [&] { return arrivals_[id] >= count; });
    }
    bool WaitForTotal(size_t count)
    {
        std::unique_lock guard(mutex_);
        return changed_.wait_for(guard, std::chrono::seconds(30), [&] { return order_.size() >= count; });
    }
    int Arrivals(uint32_t id)
    {
        std::lock_guard guard(mutex_);
        return arrivals_[id];
    }
    std::vector<uint32_t> Order()
    {
        std::lock_guard guard(mutex_);
        return order_;
    }

private:
    // Runs on the decoding thread, inside the manager's call to the observer. The arrival is
    // recorded and announced before the thread blocks, so a test that has waited for it knows that
    // the decode has begun and is still held.
    void Arrive(uint32_t id)
    {
        std::unique_lock guard(mutex_);
        ++arrivals_[id];
        order_.push_back(id);
        changed_.notify_all();
        // The wait gives up mutex_, so other ids can arrive and the test can query or open the
        // gate meanwhile. An id that nobody held gets a false entry from the map and passes at
        // once, unless holdAll_ is set.
        changed_.wait(guard, [&] { return !held_[id] && !holdAll_; });
    }

    CImageManager& manager_;
    std::mutex mutex_;
    // Serves both the tests that wait for arrivals and the decodes that wait to go on. Hence
    // notify_all throughout: a single wake-up could go to a thread whose own condition has not
    // changed.
    std::condition_variable changed_;
    std::map<uint32_t, bool> held_;
    std::map<uint32_t, int> arrivals_;
    std::vector<uint32_t> order_;
    // Acts on top of held_: while it is set, opening a single id lets nothing through, and only
    // OpenAll clears it.
    bool holdAll_ = false;
};

// Polls for a state that offers no condition variable to wait on, such as the manager's count of
// waiting threads. The deadline turns a hang into a failed assertion.
bool WaitUntil(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

using DecodeOutsideTheLock = ImageManagerFixture;

TEST_F(DecodeOutsideTheLock, OtherPicturesAreLookedUpAndDecodedWhileOneIsBeingDecoded)
{
    const uint32_t slow = manager_->AddImageFile(WritePicture(L"slow.pic", 300, 200));
    const uint32_t other = manager_->AddImageFile(WritePicture(L"other.pic", 200, 100));
    const uint32_t cached = manager_->AddImageFile(WritePicture(L"cached.pic", 100, 100));
    // Decoded before the gate exists, so that the lookup below is a plain cache hit.
    ASSERT_TRUE(manager_->GetThumbnail(cached));
    DecodeGate gate(*manager_);
    gate.Hold(slow);

    // The decoding thread even holds the lock through Lock() as it asks.
    RasterImageRef slowImage;
    std::thread decoder([&] {
        auto lock = manager_->Lock();
        slowImage = manager_->GetThumbnailRef(slow);
    });
    ASSERT_TRUE(gate.WaitForArrivals(slow, 1));

    // Meanwhile this thread finds the lock free for the tables.
    EXPECT_TRUE(manager_->FindThumbnail(cached));
    EXPECT_FALSE(manager_->FindThumbnail(slow)) << "being decoded is not cached yet";
    EXPECT_FALSE(manager_->IsThumbnailCached(slow));
    // 200 x 100 fitted into 128 x 128 gives 128 x 64. This decode runs from start to end while the
    // slow one is still parked in the observer.
    const RasterImageRef otherImage = manager_->GetThumbnailRef(other);
    ASSERT_TRUE(otherImage);
    EXPECT_EQ(128, otherImage->width);
    EXPECT_EQ(1, gate.Arrivals(slow)) << "still held";

    gate.Open(slow);
    // The join must come before slowImage is read, because the other thread writes it.
    decoder.join();
    ASSERT_TRUE(slowImage);
    EXPECT_EQ(128, slowImage->width);
    EXPECT_EQ(slowImage, manager_->FindThumbnail(slow));
}

TEST_F(DecodeOutsideTheLock, ASecondRequestWaitsForThatPictureAloneAndGetsTheSameDecode)
{
    const uint32_t slow = manager_->AddImageFile(WritePicture(L"slow.pic", 300, 200));
    const uint32_t other = manager_->AddImageFile(WritePicture(L"other.pic", 200, 100));
    DecodeGate gate(*manager_);
    gate.Hold(slow);

    RasterImageRef first, second;
    std::thread decoder([&] { first = manager_->GetThumbnailRef(slow); });
    ASSERT_TRUE(gate.WaitForArrivals(slow, 1));
    std::thread waiter([&] { second = manager_->GetThumbnailRef(slow); });
    // The count shows that the second thread has really reached the wait; without this check the
    // gate could open first and the request would be an ordinary cache hit.
    ASSERT_TRUE(WaitUntil([&] { return manager_->GetDecodeWaiterCount() == 1; }));

    // Another picture's decode ends while the waiter waits: it looks again
    // and goes on waiting for its own.
    ASSERT_TRUE(manager_->GetThumbnailRef(other));
    ASSERT_TRUE(WaitUntil([&] { return manager_->GetDecodeWaiterCount() == 1; }));
    EXPECT_FALSE(second);

    gate.Open(slow);
    decoder.join();
    waiter.join();
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second) << "one decode, shared";
    EXPECT_EQ(1, gate.Arrivals(slow));
    EXPECT_EQ(0, manager_->GetDecodeWaiterCount());
}

TEST_F(DecodeOutsideTheLock, AnImageTakenAsAReferenceOutlivesItsEviction)
{
    manager_->SetCacheLimits(100);   // 2 thumbnails
    std::vector<uint32_t> ids;
    for (int i = 0; i < 3; ++i)
        ids.push_back(manager_->AddImageFile(WritePicture(L"e" + std::to_wstring(i) + L".pic", 200 + i, 100)));
    // The reference shares ownership of the picture, so the cache can drop its entry while the
    // pixels stay valid. With two places, the third decode pushes out ids[0].
    const RasterImageRef kept = manager_->GetThumbnailRef(ids[0]);
    manager_->GetThumbnailRef(ids[1]);
    manager_->GetThumbnailRef(ids[2]);
    EXPECT_FALSE(manager_->IsThumbnailCached(ids[0]));
    ASSERT_TRUE(kept);
    EXPECT_EQ(128, kept->width);
    EXPECT_EQ(64, kept->height);
}

// ---- The pool ----

class PoolTest : public ImageManagerFixture {
protected:
    // Two sets in one test need different prefixes: the same path would give back the same id, and
    // the second set would overwrite the first one's files.
    std::vector<uint32_t> AddPictures(int count, const wchar_t* prefix = L"p")
    {
        std::vector<uint32_t> ids;
        for (int i = 0; i < count; ++i)
            ids.push_back(manager_->AddImageFile(
                WritePicture(std::wstring(prefix) + std::to_wstring(i) + L".pic", 100 + i, 50)));
        return ids;
    }

    // Every load of the batch in the order it passes them on.
    static std::vector<uint32_t> PassedOn(ThumbnailBatch& batch)
    {
        std::vector<uint32_t> ids;
        while (!batch.IsDone()) {
            uint32_t id = 0;
            bool cached = false;
            if (batch.TakeLoaded(id, cached))
                ids.push_back(id);
            else if (::WaitForSingleObject(batch.GetEvent(), 30000) != WAIT_OBJECT_0)
                break;
        }
        return ids;
    }
};

TEST_F(PoolTest, IdsInViewAreLoadedAndPassedOnFirstThenTheRestInListOrder)
{
    const std::vector<uint32_t> ids = AddPictures(8);
    ThumbnailPool pool(*manager_, 1);
    auto batch = std::make_shared<ThumbnailBatch>(ids);
    // Marked before the batch is submitted, as the thread could otherwise take up ids[0] first.
    // The marks are given as 6, 2 and come out as 2, 6; the unknown id 9999 is ignored.
    batch->Prioritize({ids[6], ids[2], 9999});
    pool.Submit(batch);
    const std::vector<uint32_t> order = PassedOn(*batch);
    const std::vector<uint32_t> expected = {ids[2], ids[6], ids[0], ids[1], ids[3], ids[4], ids[5], ids[7]};
    EXPECT_EQ(expected, order) << "marked ids in list order, then the others";
    for (const uint32_t id : ids)
        EXPECT_TRUE(manager_->IsThumbnailCached(id));
}

TEST_F(PoolTest, ScrollingMarksWhatCameIntoViewAheadOfEverythingNotTakenUp)
{
    const std::vector<uint32_t> ids = AddPictures(10);
    DecodeGate gate(*manager_);
    gate.Hold(ids[0]);
    // One thread makes the order of taking up exact: it is stuck in ids[0] until the gate opens,
    // so the new marks are in place before it chooses again.
    ThumbnailPool pool(*manager_, 1);
    auto batch = std::make_shared<ThumbnailBatch>(ids);
    pool.Submit(batch);
    ASSERT_TRUE(gate.WaitForArrivals(ids[0], 1));
    // While the first is decoded the user scrolls to the end.
    batch->Prioritize({ids[8], ids[9]});
    gate.Open(ids[0]);
    const std::vector<uint32_t> order = PassedOn(*batch);
    const std::vector<uint32_t> expected = {ids[0], ids[8], ids[9], ids[1], ids[2], ids[3],
                                            ids[4], ids[5], ids[6], ids[7]};
    EXPECT_EQ(expected, order);
}

TEST_F(PoolTest, ANewerBatchGoesBeforeAnOlderOneAndReportsWithTheCachedFlag)
{
    const std::vector<uint32_t> older = AddPictures(4, L"old");
    const std::vector<uint32_t> newer = AddPictures(3, L"new");
    // Cached ahead of the gate, so this decode is missing from gate.Order() and the batch must
    // report the id with the flag true.
    ASSERT_TRUE(manager_->GetThumbnail(newer[1]));
    DecodeGate gate(*manager_);
    gate.Hold(older[0]);
    ThumbnailPool pool(*manager_, 1);
    auto first = std::make_shared<ThumbnailBatch>(older);
    pool.Submit(first);
    ASSERT_TRUE(gate.WaitForArrivals(older[0], 1));
    std::vector<std::pair<uint32_t, bool>> calls;
    std::mutex callsMutex;
    auto second = std::make_shared<ThumbnailBatch>(newer, [&](uint32_t id, bool wasCached) {
        std::lock_guard guard(callsMutex);
        calls.emplace_back(id, wasCached);
    });
    pool.Submit(second);
    gate.Open(older[0]);
    // The single thread finishes older[0], then serves the whole newer batch before it returns to
    // older[1].
    EXPECT_EQ(newer, PassedOn(*second));
    EXPECT_EQ(older, PassedOn(*first));
    const std::vector<uint32_t> decodes = gate.Order();
    const std::vector<uint32_t> expected = {older[0], newer[0], newer[2], older[1], older[2], older[3]};
    EXPECT_EQ(expected, decodes) << "the cached one is not decoded";
    std::lock_guard guard(callsMutex);
    const std::vector<std::pair<uint32_t, bool>> expectedCalls = {
        {newer[0], false}, {newer[1], true}, {newer[2], false}};
    EXPECT_EQ(expectedCalls, calls);
}

TEST_F(PoolTest, LoadsAreSpreadOverTheThreadsAndPassedOnInTheOrderTakenUp)
{
    const std::vector<uint32_t> ids = AddPictures(6);
    DecodeGate gate(*manager_);
    gate.HoldAll();
    ThumbnailPool pool(*manager_, 3);
    auto batch = std::make_shared<ThumbnailBatch>(ids);
    pool.Submit(batch);
    // Three decodes under way at once, one a thread.
    ASSERT_TRUE(gate.WaitForTotal(3));
    std::vector<uint32_t> underWay = gate.Order();
    // Which of the three threads reaches the gate first is left open, so the arrivals are sorted.
    // The ids were handed out in rising order, so the first three of the list are already sorted.
    std::sort(underWay.begin(), underWay.end());
    EXPECT_EQ(std::vector<uint32_t>(ids.begin(), ids.begin() + 3), underWay);
    uint32_t id = 0;
    bool cached = false;
    EXPECT_FALSE(batch->TakeLoaded(id, cached));
    gate.OpenAll();
    // The three held decodes may finish in any order, yet the batch hands them on in list order.
    EXPECT_EQ(ids, PassedOn(*batch));
}

TEST_F(PoolTest, ACancelledBatchDropsWhatWasNotTakenUp)
{
    const std::vector<uint32_t> ids = AddPictures(5);
    DecodeGate gate(*manager_);
    gate.Hold(ids[0]);
    ThumbnailPool pool(*manager_, 1);
    auto batch = std::make_shared<ThumbnailBatch>(ids);
    pool.Submit(batch);
    ASSERT_TRUE(gate.WaitForArrivals(ids[0], 1));
    batch->Cancel();
    gate.Open(ids[0]);
    // The load under way when the batch was cancelled is still passed on, and then the batch
    // counts as done with four ids never loaded.
    EXPECT_EQ(std::vector<uint32_t>{ids[0]}, PassedOn(*batch));
    // A later batch is loaded by the same thread: the cancelled one has left.
    auto after = std::make_shared<ThumbnailBatch>(std::vector<uint32_t>{ids[4]});
    pool.Submit(after);
    EXPECT_EQ(std::vector<uint32_t>{ids[4]}, PassedOn(*after));
    // Stops before ids[4], which the later batch has loaded.
    for (int i = 1; i < 4; ++i)
        EXPECT_FALSE(manager_->IsThumbnailCached(ids[size_t(i)])) << i;
}

}  // namespace
