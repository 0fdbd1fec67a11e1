/*
 * Walks from a main window to its active frame and on to that frame's view or document. A missing
 * frame gives null, which DYNAMIC_DOWNCAST passes on, so callers test only the result. The forms
 * without a parameter start from AfxGetMainWnd.
 */
#include "framework/ActiveView.h"

#include "framework/Document.h"
#include "framework/View.h"

#include "classlib/FrameWnd.h"
#include "classlib/WinThread.h"

CView* GetActiveFrameView(CWnd* pMainWindow)
{
    CFrameWnd* pActiveFrame = GetActiveFrameOf(pMainWindow);
    return pActiveFrame ? pActiveFrame->GetActiveView() : nullptr;
}

CQVDocument* GetActiveQVDocument(CWnd* pMainWindow)
{
    // Frames may answer for their document themselves.
    CFrameWnd* pActiveFrame = GetActiveFrameOf(pMainWindow);
    return pActiveFrame ? DYNAMIC_DOWNCAST(CQVDocument, pActiveFrame->GetActiveDocument()) : nullptr;
}

CQVDocument* GetActiveQVDocument()
{
    return GetActiveQVDocument(AfxGetMainWnd());
}

CQVView* GetActiveQVView(CWnd* pMainWindow)
{
    return DYNAMIC_DOWNCAST(CQVView, GetActiveFrameView(pMainWindow));
}

CQVView* GetActiveQVView()
{
    return GetActiveQVView(AfxGetMainWnd());
}
