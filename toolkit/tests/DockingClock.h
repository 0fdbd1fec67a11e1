#pragma once
// A clock for the dock manager's docking waits that only the test moves, so
// that a wait ends where the test says and not where the machine's pace
// puts it. Installed for its lifetime.

#include "toolkit/docking/ZYSPDockManager.h"

#include <memory>

class DockingClock {
public:
    explicit DockingClock(CZYSPDockManager& manager) : m_manager(manager)
    {
        auto now = m_now;
        m_manager.SetDockingClock([now] { return *now; });
    }
    ~DockingClock() { m_manager.SetDockingClock(nullptr); }
    DockingClock(const DockingClock&) = delete;
    DockingClock& operator=(const DockingClock&) = delete;

    void Advance(DWORD milliseconds) { *m_now += milliseconds; }

private:
    CZYSPDockManager& m_manager;   // not owned
    std::shared_ptr<DWORD> m_now = std::make_shared<DWORD>(50000);
};
