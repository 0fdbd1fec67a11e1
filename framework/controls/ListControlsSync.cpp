#include "framework/controls/ListControlsSync.h"

const wchar_t kListControlsSyncMutexName[] = L"Scaffex_ListControlsSync_Mutex";

CQVSingleLock::~CQVSingleLock()
{
    Unlock();
}

BOOL CQVSingleLock::Unlock()
{
    if (IsLocked())
        ::GdiFlush();
    return CSingleLock::Unlock();
}
