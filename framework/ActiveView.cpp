#include "framework/ActiveView.h"

#include "framework/Document.h"
#include "framework/View.h"

#include "classlib/FrameWnd.h"

namespace {

CFrameWnd* ActiveFrameOf(CWnd* pMainWindow)
{
    auto* pMainFrame = DYNAMIC_DOWNCAST(CFrameWnd, pMainWindow);
    return pMainFrame ? pMainFrame->GetActiveFrame() : nullptr;
}

}  // namespace

CView* GetActiveFrameView(CWnd* pMainWindow)
{
    CFrameWnd* pActiveFrame = ActiveFrameOf(pMainWindow);
    return pActiveFrame ? pActiveFrame->GetActiveView() : nullptr;
}

CQVDocument* GetActiveQVDocument(CWnd* pMainWindow)
{
    // Frames may answer for their document themselves.
    CFrameWnd* pActiveFrame = ActiveFrameOf(pMainWindow);
    return pActiveFrame ? DYNAMIC_DOWNCAST(CQVDocument, pActiveFrame->GetActiveDocument()) : nullptr;
}

CQVView* GetActiveQVView(CWnd* pMainWindow)
{
    return DYNAMIC_DOWNCAST(CQVView, GetActiveFrameView(pMainWindow));
}
