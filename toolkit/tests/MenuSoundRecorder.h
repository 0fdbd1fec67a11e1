#pragma once
// Records the menu sounds the program requests instead of playing them, for
// as long as it lives; one at a time.

#include "toolkit/commandbars/ZYSPMenuSound.h"

#include "classlib/tests/ForegroundTestSupport.h"

#include <algorithm>
#include <mutex>
#include <vector>

class CMenuSoundRecorder {
public:
    CMenuSoundRecorder()
    {
        Current() = this;
        m_previous = ZYSPSetMenuSoundCall(&Record);
    }
    ~CMenuSoundRecorder()
    {
        ZYSPSetMenuSoundCall(m_previous);
        std::lock_guard<std::mutex> hold(m_lock);
        Current() = nullptr;
    }
    CMenuSoundRecorder(const CMenuSoundRecorder&) = delete;
    CMenuSoundRecorder& operator=(const CMenuSoundRecorder&) = delete;

    std::vector<int> Played()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_played;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_played.clear();
    }
    // The sounds are played on the worker: waits until one of this kind came.
    bool WaitFor(int sound)
    {
        return PumpUntil([&] {
            const auto played = Played();
            return std::find(played.begin(), played.end(), sound) != played.end();
        });
    }

private:
    static CMenuSoundRecorder*& Current()
    {
        static CMenuSoundRecorder* current = nullptr;
        return current;
    }
    static void Record(int sound)
    {
        if (CMenuSoundRecorder* recorder = Current()) {
            std::lock_guard<std::mutex> hold(recorder->m_lock);
            recorder->m_played.push_back(sound);
        }
    }

    std::mutex m_lock;
    std::vector<int> m_played;
    ZYSPMenuSoundCall m_previous = nullptr;
};
