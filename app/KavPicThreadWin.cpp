#include "app/KavPicThreadWin.h"

#include "app/KavApplication.h"

#include "base/images/ImageManager.h"
#include "base/win/WinThreadOwner.h"
#include "document/model/Picture.h"

IMPLEMENT_DYNCREATE(CKavPicThreadWin, CWinThread)

namespace {

// Lets the interface thread and other workers run between two loads.
constexpr DWORD kPauseAfterPost = 1;

}  // namespace

CKavPicThreadWin::~CKavPicThreadWin()
{
    m_stop = true;
    LeaveOwner();
    m_ids.clear();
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

int CKavPicThreadWin::Run()
{
    CImageManager& images = GetImageManager();
    const UINT loaded = GetKavRegisteredIds().imageLoaded;
    for (const uint32_t id : m_ids) {
        if (m_stop)
            break;
        if (QuitRequested()) {
            m_ids.clear();
            return ExitInstance();
        }
        const bool wasCached = images.IsThumbnailCached(id);
        images.GetThumbnail(id);
        if (m_target) {
            ::PostMessageW(m_target, loaded, WPARAM(id), wasCached ? 1 : 0);
            ::Sleep(kPauseAfterPost);
        }
    }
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
