/*
 * Drives a CZYSPMenuSoundPlayer with a fake sound call and a fake thread start, then compares
 * which sounds reached the fake and in what order. Both fakes are plain functions that reach the
 * running case's SoundLog through g_log, which the fixture sets before a case and clears after it.
 * The sounds arrive on a worker thread, so a case first waits with PumpUntil for the log to grow
 * and then compares it. The last case does without the fixture and sends PlayMenuSound into a
 * CMenuSoundRecorder.
 */
#include "MenuSoundRecorder.h"

#include "toolkit/commandbars/ZYSPMenuSound.h"

#include "classlib/tests/ForegroundTestSupport.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace {

// What the fake sound call and thread start saw; plain functions can only
// reach shared state.
struct SoundLog {
    // Guards played alone. The counters and flags are atomics, and gate is set before the player
    // is made.
    std::mutex lock;
    std::vector<int> played;
    std::atomic<int> starts{0};
    std::atomic<int> failStarts{0};   // this many starts fail first
    HANDLE gate = nullptr;            // when set, the first sound waits for it
    std::atomic<bool> gateUsed{false};
    std::atomic<bool> inFirstSound{false};

    // Returns a copy, so that a case can compare it while the worker goes on appending.
    std::vector<int> Played()
    {
        std::lock_guard<std::mutex> hold(lock);
        return played;
    }
};
SoundLog* g_log = nullptr;

void RecordSound(int sound)
{
    // exchange answers the old value: the first sound gets false and waits at the gate, the second
    // gets true and goes straight to the log.
    if (g_log->gate && !g_log->gateUsed.exchange(true)) {
        g_log->inFirstSound = true;
        ::WaitForSingleObject(g_log->gate, INFINITE);
    }
    // Taken only after the wait; held during it, the lock would block Played() on the test thread.
    std::lock_guard<std::mutex> hold(g_log->lock);
    g_log->played.push_back(sound);
}

HANDLE CountedStart(unsigned(__stdcall* proc)(void*), void* arg)
{
    ++g_log->starts;
    // The start is counted before it fails. With failStarts at 1, the first call returns null and
    // leaves 0, and the second starts a real thread.
    if (g_log->failStarts.load() > 0) {
        --g_log->failStarts;
        return nullptr;
    }
    return CZYSPMenuSoundPlayer::StartRuntimeThread(proc, arg);
}

class MenuSound : public ::testing::Test {
protected:
    void SetUp() override { g_log = &m_log; }
    void TearDown() override
    {
        if (m_log.gate) {
            ::SetEvent(m_log.gate);
        }
    }
    ~MenuSound() override
    {
        if (m_log.gate)
            ::CloseHandle(m_log.gate);
        g_log = nullptr;
    }

    bool WaitPlayed(size_t count)
    {
        return PumpUntil([&] { return m_log.Played().size() >= count; });
    }

    SoundLog m_log;
};

} // namespace

TEST_F(MenuSound, FirstRequestStartsTheWorkerAndLaterRequestsReuseIt)
{
    CZYSPMenuSoundPlayer player(&RecordSound, &CountedStart);
    EXPECT_FALSE(player.HasWorker());
    player.Request(ZYSPMenuSoundPopup);
    EXPECT_TRUE(player.HasWorker());
    EXPECT_EQ(m_log.starts.load(), 1);
    ASSERT_TRUE(WaitPlayed(1));
    player.Request(ZYSPMenuSoundCommand);
    ASSERT_TRUE(WaitPlayed(2));
    EXPECT_EQ(m_log.starts.load(), 1);
    EXPECT_EQ(m_log.Played(), (std::vector<int>{ZYSPMenuSoundPopup, ZYSPMenuSoundCommand}));
}

TEST_F(MenuSound, FailedStartDropsTheRequestAndTheNextRequestTriesAgain)
{
    m_log.failStarts = 1;
    CZYSPMenuSoundPlayer player(&RecordSound, &CountedStart);
    player.Request(ZYSPMenuSoundPopup);
    EXPECT_FALSE(player.HasWorker());
    EXPECT_EQ(m_log.starts.load(), 1);
    player.Request(ZYSPMenuSoundCommand);
    EXPECT_TRUE(player.HasWorker());
    EXPECT_EQ(m_log.starts.load(), 2);
    ASSERT_TRUE(WaitPlayed(1));
    // A marker request shows that nothing of the failed start was left over.
    player.Request(ZYSPMenuSoundPopup);
    ASSERT_TRUE(WaitPlayed(2));
    EXPECT_EQ(m_log.Played(), (std::vector<int>{ZYSPMenuSoundCommand, ZYSPMenuSoundPopup}));
}

TEST_F(MenuSound, QuickRepeatsWhileASoundPlaysPlayOnceAndTheLatestWins)
{
    m_log.gate = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(m_log.gate, nullptr);
    CZYSPMenuSoundPlayer player(&RecordSound, &CountedStart);
    player.Request(ZYSPMenuSoundPopup);
    // Once the worker is inside the first sound, the next three requests are sure to meet a busy
    // worker.
    ASSERT_TRUE(PumpUntil([&] { return m_log.inFirstSound.load(); }));
    player.Request(ZYSPMenuSoundPopup);
    player.Request(ZYSPMenuSoundPopup);
    player.Request(ZYSPMenuSoundCommand);
    ::SetEvent(m_log.gate);
    // Three requests made during the first sound add one entry, the command sound, which brings
    // the log to two.
    ASSERT_TRUE(WaitPlayed(2));
    // The marker is played after whatever the repeats left, so the log is
    // complete once it shows.
    player.Request(ZYSPMenuSoundPopup);
    ASSERT_TRUE(PumpUntil([&] {
        const auto played = m_log.Played();
        return played.size() >= 3;
    }));
    EXPECT_EQ(m_log.Played(),
              (std::vector<int>{ZYSPMenuSoundPopup, ZYSPMenuSoundCommand, ZYSPMenuSoundPopup}));
}

TEST_F(MenuSound, UnknownRequestsPlayNothing)
{
    CZYSPMenuSoundPlayer player(&RecordSound, &CountedStart);
    // If 0 or 7 were played, the exact comparison at the end would show the extra entry.
    player.Request(0);
    player.Request(7);
    player.Request(ZYSPMenuSoundCommand);
    ASSERT_TRUE(WaitPlayed(1));
    player.Request(ZYSPMenuSoundPopup);
    ASSERT_TRUE(WaitPlayed(2));
    EXPECT_EQ(m_log.Played(), (std::vector<int>{ZYSPMenuSoundCommand, ZYSPMenuSoundPopup}));
}

TEST(MenuSoundProgram, ProgramRequestsGoThroughTheReplaceableSoundCall)
{
    CMenuSoundRecorder recorder;
    // Each sound is awaited before the next request, because a newer request can replace one still
    // pending.
    PlayMenuSound(ZYSPMenuSoundCommand);
    ASSERT_TRUE(recorder.WaitFor(ZYSPMenuSoundCommand));
    PlayMenuSound(ZYSPMenuSoundPopup);
    ASSERT_TRUE(recorder.WaitFor(ZYSPMenuSoundPopup));
    EXPECT_EQ(recorder.Played(), (std::vector<int>{ZYSPMenuSoundCommand, ZYSPMenuSoundPopup}));
}
