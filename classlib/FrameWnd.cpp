#include "classlib/FrameWnd.h"

#include "classlib/ThreadState.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

CFrameWnd::CFrameWnd()
{
    AfxGetThreadState()->m_frameList.push_back(this);
}

CFrameWnd::~CFrameWnd()
{
    auto& frames = AfxGetThreadState()->m_frameList;
    frames.erase(std::remove(frames.begin(), frames.end(), this), frames.end());
}
