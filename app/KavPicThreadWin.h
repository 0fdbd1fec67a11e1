#pragma once
// CKavPicThreadWin: the dispatcher that has the image manager's thumbnail
// cache filled for the pictures of a section, on the thumbnail pool's
// threads (one a core), and tells the pictures pane by a posted message,
// one image id after another, that each thumbnail can be taken. The ids
// the pane marks as in view are loaded, and reported, before the others.
// It draws nothing and touches no window but by posting.

#include "document/model/RefCounter.h"

#include "classlib/WinThread.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CKavPicture;
class CQVWinThreadOwner;
class ThumbnailBatch;
class ThumbnailPool;

class CKavPicThreadWin : public CWinThread {
    DECLARE_DYNCREATE(CKavPicThreadWin)
public:
    CKavPicThreadWin() = default;
    // Sets the stop flag and leaves an owner it still has.
    ~CKavPicThreadWin() override;

    // Made suspended at normal priority; the caller sets it up, then resumes
    // it. Null when the thread cannot be made.
    static CKavPicThreadWin* CreateSuspended();

    // The window that receives "IMAGE_ITEM_LOADED__REPL_IMG"; null: no messages.
    void SetTargetWindow(HWND window) { m_target = window; }
    // Keeps the owner and registers with it, so that it can stop this thread.
    void SetOwner(CQVWinThreadOwner* owner);
    // Appends the image id of every picture, skipping empty entries.
    void SetPictures(const std::vector<CQVRefPtr<CKavPicture>>& pictures);
    void AppendImageId(uint32_t id) { m_ids.push_back(id); }
    // Called on a pool thread after each load, before the load is passed on.
    void SetOnLoaded(std::function<void(uint32_t id, bool wasCached)> onLoaded) { m_onLoaded = std::move(onLoaded); }
    // Counts each message posted, so that the target knows how many wait
    // for it without asking the queue.
    void SetPostedCounter(std::shared_ptr<std::atomic<int>> counter) { m_posted = std::move(counter); }
    // The pool that loads (the program's when none is set).
    void SetPool(ThumbnailPool* pool) { m_pool = pool; }
    // Made from the queue: the pane marks the ids in view on it. Call after
    // the last SetPictures and before Resume.
    std::shared_ptr<ThumbnailBatch> MakeBatch();
    DWORD Resume() { return ResumeThread(); }

    BOOL InitInstance() override { return TRUE; }
    // Walks the queue, then ends the thread through ExitInstance.
    int Run() override;
    // The class library's exit, then leaves the owner.
    int ExitInstance() override;

    // Threads of this class that have not ended yet, for checks that none
    // outlives its pane.
    static int GetLiveCount() { return s_live.load(); }

    // The least time between two groups of messages.
    static constexpr DWORD kGroupMilliseconds = 30;

private:
    // Removes every waiting message; true when one of them was WM_QUIT.
    static bool QuitRequested();
    void LeaveOwner();

    std::vector<uint32_t> m_ids;
    std::shared_ptr<ThumbnailBatch> m_batch;
    std::function<void(uint32_t, bool)> m_onLoaded;
    std::shared_ptr<std::atomic<int>> m_posted;
    ThumbnailPool* m_pool = nullptr;         // not owned
    std::atomic<bool> m_stop{false};
    HWND m_target = nullptr;                 // not owned: the pane's window
    CQVWinThreadOwner* m_owner = nullptr;    // not owned: the pane
    static inline std::atomic<int> s_live{0};
};
