#pragma once
// The view the user works in: the active view of the active frame of the
// program's main window, and its framework document. The forms without a
// window ask the current thread's main window (GetActiveChildFrame).

#include "base/win/FrameworkServices.h"

class CQVDocument;
class CQVView;
class CView;
class CWnd;

// Null when pMainWindow is no frame, or its active frame has no active view.
CView* GetActiveFrameView(CWnd* pMainWindow);
// The active frame's document when it is a framework document, else null.
CQVDocument* GetActiveQVDocument(CWnd* pMainWindow);
CQVDocument* GetActiveQVDocument();
// That view when it is a framework view, else null.
CQVView* GetActiveQVView(CWnd* pMainWindow);
CQVView* GetActiveQVView();
