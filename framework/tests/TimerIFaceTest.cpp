// The multimedia timer mix-in: the timer it asks for, stopping, and stopping
// while a tick waits in SendMessage to the stopping thread.

#include "framework/TimerIFace.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Waits for a condition without handling this thread's messages, so that a
// tick's SendMessage to this thread stays blocked meanwhile.
template <typename Pred>
bool WaitWithoutPumping(Pred pred, std::chrono::milliseconds deadline)
{
    auto end = Clock::now() + deadline;
    while (!pred()) {
        if (Clock::now() > end)
            return false;
        ::SwitchToThread();
    }
    return true;
}

// Counts ticks and their times.
class CCountingTimer : public CQVTimerIFace {
public:
    std::atomic<int> ticks{0};
    std::atomic<UINT> lastId{0};
    void OnTimer(UINT nTimerID) override
    {
        lastId = nTimerID;
        ++ticks;
    }
};

// Counts ticks and records what it asks of the timer service, which it
// still uses.
class CWatchedTimer : public CCountingTimer {
public:
    UINT delay = 0;
    UINT resolution = 0;
    UINT flags = ~0u;

protected:
    UINT SetTimerEvent(UINT nDelay, UINT nResolution, LPTIMECALLBACK pCallback, DWORD_PTR dwUser,
                       UINT nFlags) override
    {
        delay = nDelay;
        resolution = nResolution;
        flags = nFlags;
        return CCountingTimer::SetTimerEvent(nDelay, nResolution, pCallback, dwUser, nFlags);
    }
};

TEST(TimerIFaceTest, HundredMillisecondsAsksForATenthOfASecondPeriodicTimerThatTicksWhileTheThreadIsBusy)
{
    CWatchedTimer timer;
    UINT id = timer.StartTimer(100);
    ASSERT_NE(id, 0u);
    // Ten ticks a second is the service's part; the rate asked of it is ours.
    EXPECT_EQ(100u, timer.delay);
    EXPECT_EQ(100u, timer.resolution);
    EXPECT_EQ(UINT(TIME_PERIODIC | TIME_CALLBACK_FUNCTION), timer.flags);
    // The interface thread handles no message meanwhile: the ticks come all
    // the same, one after another.
    EXPECT_TRUE(WaitWithoutPumping([&] { return timer.ticks >= 3; }, std::chrono::seconds(60)));
    timer.StopTimer(id);
    EXPECT_EQ(timer.lastId.load(), id);
}

TEST(TimerIFaceTest, StoppingEndsTheTicksAndZeroIsIgnored)
{
    CCountingTimer timer;
    timer.StopTimer(0);   // nothing started: no effect, no failure
    UINT id = timer.StartTimer(5);
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(WaitWithoutPumping([&] { return timer.ticks >= 3; }, std::chrono::seconds(60)));
    timer.StopTimer(0);
    int before = timer.ticks;
    ASSERT_TRUE(WaitWithoutPumping([&] { return timer.ticks > before; }, std::chrono::seconds(60)))
        << "StopTimer(0) stopped the running timer";
    timer.StopTimer(id);
    int stopped = timer.ticks;
    EXPECT_FALSE(WaitWithoutPumping([&] { return timer.ticks != stopped; }, std::chrono::milliseconds(100)));
}

// What a given callback saw of its last tick.
std::atomic<CQVTimerIFace*> g_callbackOwner{nullptr};
std::atomic<UINT> g_callbackId{0};

void CALLBACK RecordingCallback(UINT uTimerID, UINT, DWORD_PTR dwUser, DWORD_PTR, DWORD_PTR)
{
    g_callbackOwner = reinterpret_cast<CQVTimerIFace*>(dwUser);
    g_callbackId = uTimerID;
}

TEST(TimerIFaceTest, AGivenCallbackReceivesTheOwner)
{
    CCountingTimer timer;
    UINT id = timer.StartTimer(5, &RecordingCallback);
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(WaitWithoutPumping([&] { return g_callbackId == id; }, std::chrono::seconds(60)));
    timer.StopTimer(id);
    EXPECT_EQ(g_callbackOwner.load(), &timer);
    EXPECT_EQ(timer.ticks.load(), 0) << "a given callback replaces OnTimer";
}

// Stops its own timer from inside its third tick.
class CSelfStoppingTimer : public CQVTimerIFace {
public:
    UINT id = 0;
    std::atomic<int> ticks{0};
    std::atomic<bool> stopped{false};
    void OnTimer(UINT nTimerID) override
    {
        if (++ticks == 3) {
            StopTimer(nTimerID);
            stopped = true;
        }
    }
};

TEST(TimerIFaceTest, StoppingFromInsideATickDoesNotWaitForItself)
{
    CSelfStoppingTimer timer;
    timer.id = timer.StartTimer(5);
    ASSERT_NE(timer.id, 0u);
    ASSERT_TRUE(WaitWithoutPumping([&] { return timer.stopped.load(); }, std::chrono::seconds(60)));
    EXPECT_FALSE(WaitWithoutPumping([&] { return timer.ticks != 3; }, std::chrono::milliseconds(100)));
    timer.StopTimer(timer.id);   // a second stop of a stopped timer is harmless
}

// What a tick owner leaves behind for the test, outliving the owner.
struct TickRecord {
    std::atomic<int> entered{0};
    std::atomic<int> finished{0};
    std::atomic<int> afterStop{0};   // ticks that ran on once StopTimer had returned
    std::atomic<bool> stopReturned{false};
};

constexpr UINT kTickMessage = WM_APP + 1;

// Each tick acts on a window of the interface thread through SendMessage,
// then reads its own state, as a view's auto-scroll tick does.
class CSendingTimer : public CQVTimerIFace {
public:
    CSendingTimer(HWND hWnd, TickRecord* record) : m_hWnd(hWnd), m_record(record), m_state(new int(7)) {}
    ~CSendingTimer() override
    {
        delete m_state;
        m_state = nullptr;
    }
    void OnTimer(UINT) override
    {
        ++m_record->entered;
        ::SendMessageW(m_hWnd, kTickMessage, 0, 0);
        if (m_record->stopReturned || !m_state || *m_state != 7)
            ++m_record->afterStop;
        ++m_record->finished;
    }

private:
    HWND m_hWnd;
    TickRecord* m_record;   // not owned
    int* m_state;           // owned: gone with the owner
};

LRESULT CALLBACK CountingWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == kTickMessage) {
        auto* handled = reinterpret_cast<std::atomic<int>*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
        ++*handled;
        return 0;
    }
    return ::DefWindowProcW(hWnd, msg, wParam, lParam);
}

TEST(TimerIFaceTest, StoppingWhileATickSendsToTheStoppingThreadNeitherDeadlocksNorLetsATickRunLater)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = CountingWndProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"QVTimerTestTarget";
    ::RegisterClassW(&wc);
    HWND hWnd = ::CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance,
                                  nullptr);
    ASSERT_TRUE(hWnd);
    std::atomic<int> handled{0};
    ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&handled));

    std::vector<std::unique_ptr<TickRecord>> records;
    for (int run = 0; run < 60; ++run) {
        records.push_back(std::make_unique<TickRecord>());
        TickRecord* record = records.back().get();
        auto owner = std::make_unique<CSendingTimer>(hWnd, record);
        UINT id = owner->StartTimer(1 + run % 3);
        ASSERT_NE(id, 0u);
        // The tick is now in (or about to enter) SendMessage, which this
        // thread only serves once it stops the timer.
        ASSERT_TRUE(WaitWithoutPumping([&] { return record->entered > 0; }, std::chrono::seconds(60)));
        int handledBefore = handled;
        owner->StopTimer(id);
        record->stopReturned = true;
        EXPECT_EQ(record->entered.load(), record->finished.load()) << "run " << run << ": StopTimer left a tick running";
        EXPECT_GT(handled.load(), handledBefore) << "run " << run;
        owner.reset();
    }
    // Anything the service still delivers must not reach the owners.
    EXPECT_FALSE(WaitWithoutPumping(
        [&] {
            for (auto& record : records)
                if (record->afterStop || record->entered != record->finished)
                    return true;
            return false;
        },
        std::chrono::milliseconds(200)));
    ::DestroyWindow(hWnd);
    for (size_t run = 0; run < records.size(); ++run)
        EXPECT_EQ(records[run]->afterStop.load(), 0) << "run " << run;
}

}  // namespace
