#pragma once
// Helpers of the list lock's tests: another thread's try at the mutex, and
// a second process of this test program that takes the mutex (its case
// ListControlsSyncChild.TakesTheListMutex) and tells the first, through two
// named events, when it reaches its lock and when it holds it.

#include "framework/controls/ListControlsSync.h"

#include <windows.h>

#include <string>
#include <thread>

// Whether another thread could take the list controls' mutex within timeout
// ms; it gives the mutex back at once when it could.
inline bool OtherThreadGetsTheListMutex(DWORD timeout)
{
    bool acquired = false;
    std::thread other([&] {
        CQVListControlsMutex mutex;
        CQVSingleLock lock(&mutex);
        acquired = lock.Lock(timeout) != FALSE;
    });
    other.join();
    return acquired;
}

// The child's case reads the events' names from these.
inline const char kChildWaitingVariable[] = "QUILLET_LIST_SYNC_CHILD_WAITING";
inline const char kChildAcquiredVariable[] = "QUILLET_LIST_SYNC_CHILD_ACQUIRED";

class CListSyncChild {
public:
    CListSyncChild()
    {
        const std::string prefix = "QuilletListSync" + std::to_string(::GetCurrentProcessId());
        m_waitingName = prefix + "Waiting";
        m_acquiredName = prefix + "Acquired";
        m_waiting = ::CreateEventA(nullptr, TRUE, FALSE, m_waitingName.c_str());
        m_acquired = ::CreateEventA(nullptr, TRUE, FALSE, m_acquiredName.c_str());
    }
    ~CListSyncChild()
    {
        if (m_process.hProcess) {
            ::WaitForSingleObject(m_process.hProcess, 120000);
            ::CloseHandle(m_process.hThread);
            ::CloseHandle(m_process.hProcess);
        }
        ::CloseHandle(m_waiting);
        ::CloseHandle(m_acquired);
    }
    CListSyncChild(const CListSyncChild&) = delete;
    CListSyncChild& operator=(const CListSyncChild&) = delete;

    bool Start()
    {
        if (!m_waiting || !m_acquired)
            return false;
        ::SetEnvironmentVariableA(kChildWaitingVariable, m_waitingName.c_str());
        ::SetEnvironmentVariableA(kChildAcquiredVariable, m_acquiredName.c_str());
        wchar_t self[MAX_PATH];
        ::GetModuleFileNameW(nullptr, self, MAX_PATH);
        std::wstring command = std::wstring(L"\"") + self + L"\" --gtest_filter=ListControlsSyncChild.TakesTheListMutex";
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        const BOOL started = ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                              &startup, &m_process);
        ::SetEnvironmentVariableA(kChildWaitingVariable, nullptr);
        ::SetEnvironmentVariableA(kChildAcquiredVariable, nullptr);
        return started != FALSE;
    }
    bool ReachedItsLock(DWORD timeout) { return ::WaitForSingleObject(m_waiting, timeout) == WAIT_OBJECT_0; }
    bool HoldsTheMutex(DWORD timeout) { return ::WaitForSingleObject(m_acquired, timeout) == WAIT_OBJECT_0; }
    // The child's exit code once it ended; 1 when it did not.
    DWORD Finish()
    {
        DWORD exitCode = 1;
        if (m_process.hProcess && ::WaitForSingleObject(m_process.hProcess, 120000) == WAIT_OBJECT_0)
            ::GetExitCodeProcess(m_process.hProcess, &exitCode);
        return exitCode;
    }

private:
    std::string m_waitingName;
    std::string m_acquiredName;
    HANDLE m_waiting = nullptr;
    HANDLE m_acquired = nullptr;
    PROCESS_INFORMATION m_process = {};
};
