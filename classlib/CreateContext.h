#pragma once
// What a frame needs to build its views: passed through CreateEx's
// lpParam to the frame's WM_CREATE and on to OnCreateClient / CreateView.

#include "classlib/Object.h"

class CDocTemplate;
class CDocument;
class CFrameWnd;
class CView;

struct CCreateContext {
    CRuntimeClass* m_pNewViewClass = nullptr;   // view to create, or null
    CDocument* m_pCurrentDoc = nullptr;         // not owned; the document the views show
    CDocTemplate* m_pNewDocTemplate = nullptr;  // not owned; template of a new frame
    CView* m_pLastView = nullptr;               // not owned; view the new frame copies
    CFrameWnd* m_pCurrentFrame = nullptr;       // not owned; frame the new frame copies
};
