#include "app/KavPicThreadWin.h"

#include "app/KavApplication.h"

#include "base/images/ImageManager.h"
#include "base/images/ThumbnailPool.h"
#include "base/win/WinThreadOwner.h"
#include "document/model/Picture.h"

IMPLEMENT_DYNCREATE(CKavPicThreadWin, CWinThread)

CKavPicThreadWin::~CKavPicThreadWin()
{
    m_stop = true;
    LeaveOwner();
    m_ids.clear();
    if (m_batch)
        m_batch->Cancel();
    --s_live;
}

CKavPicThreadWin* CKavPicThreadWin::CreateSuspended()
{
    CWinThread* thread = AfxBeginThread(RUNTIME_CLASS(CKavPicThreadWin), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    auto* picThread = dynamic_cast<CKavPicThreadWin*>(thread);
    if (picThread)
        ++s_live;
    return picThread;
}

void CKavPicThreadWin::SetOwner(CQVWinThreadOwner* owner)
{
    m_owner = owner;
    if (owner)
        owner->AddThread(this);
}

void CKavPicThreadWin::SetPictures(const std::vector<CQVRefPtr<CKavPicture>>& pictures)
{
    for (const CQVRefPtr<CKavPicture>& picture : pictures)
        if (picture)
            m_ids.push_back(picture->GetImageId());
}

bool CKavPicThreadWin::QuitRequested()
{
    bool quit = false;
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        quit = quit || msg.message == WM_QUIT;
    return quit;
}

std::shared_ptr<ThumbnailBatch> CKavPicThreadWin::MakeBatch()
{
    if (!m_batch)
        m_batch = std::make_shared<ThumbnailBatch>(m_ids, m_onLoaded);
    return m_batch;
}

int CKavPicThreadWin::Run()
{
    const UINT loaded = GetKavRegisteredIds().imageLoaded;
    std::shared_ptr<ThumbnailBatch> batch = MakeBatch();
    (m_pool ? *m_pool : GetThumbnailPool()).Submit(batch);
    // The pool's threads load; this one passes each load on, in the order
    // they were taken up, and stops at a quit message or the stop flag.
    for (;;) {
        if (m_stop)
            break;
        if (QuitRequested()) {
            batch->Cancel();
            m_ids.clear();
            return ExitInstance();
        }
        uint32_t id = 0;
        bool wasCached = false;
        bool posted = false;
        while (!m_stop && batch->TakeLoaded(id, wasCached)) {
            if (m_target && ::PostMessageW(m_target, loaded, WPARAM(id), wasCached ? 1 : 0)) {
                posted = true;
                if (m_posted)
                    ++*m_posted;
            }
        }
        if (batch->IsDone())
            break;
        // Loads end a few milliseconds apart on all the cores: passed on in
        // groups, the pane takes several in one go and draws them at once.
        // A quit message ends the wait.
        if (posted)
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, kGroupMilliseconds, QS_ALLINPUT);
        HANDLE loadEnded = batch->GetEvent();
        ::MsgWaitForMultipleObjects(1, &loadEnded, FALSE, INFINITE, QS_ALLINPUT);
    }
    batch->Cancel();
    m_ids.clear();
    return ExitInstance();
}

int CKavPicThreadWin::ExitInstance()
{
    const int result = CWinThread::ExitInstance();
    LeaveOwner();
    return result;
}

void CKavPicThreadWin::LeaveOwner()
{
    CQVWinThreadOwner* owner = m_owner;
    m_owner = nullptr;
    if (owner)
        owner->RemoveThread(this);
}
