#pragma once
// A document window for the frame and view tests: an MDI application whose
// template makes a split frame around a split view. The view's content size
// is the test's; the view records what it draws and what is dropped on it,
// the frame the scroll messages it hears, and a split node counts layouts.

#include "TestResource.h"
#include "classlib/tests/WindowWaiting.h"

#include "framework/Document.h"
#include "framework/DroppedData.h"
#include "framework/SplitFrame.h"
#include "framework/SplitView.h"
#include "framework/WinSrvrItem.h"

#include "base/graphics/Graphics.h"
#include "classlib/DocTemplate.h"
#include "classlib/MDIFrameWnd.h"
#include "classlib/WinApp.h"
#include "classlib/tests/AppTestSupport.h"
#include "classlib/tests/OleTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class CFrameTestDoc : public CQVDocument {
    DECLARE_DYNCREATE(CFrameTestDoc)
};

// A split node that only counts its layouts.
class CCountingSplitNode : public CQVSplitItem {
public:
    struct Call {
        int width, height, dx, dy;
    };
    std::vector<Call> layouts;
    void Layout(int width, int height, int dx, int dy) override { layouts.push_back({width, height, dx, dy}); }
};

class CTestSplitFrame : public CQVSplitFrame {
    DECLARE_DYNCREATE(CTestSplitFrame)
public:
    struct Scroll {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Scroll> scrolls;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_HSCROLL || message == WM_VSCROLL)
            scrolls.push_back({message, wParam, lParam});
        return CQVSplitFrame::WindowProc(message, wParam, lParam);
    }
};

// A drag task that ends its drag at once with the effect the test gives.
class CInstantDragTask : public CQVWinSrvrItem {
public:
    CInstantDragTask(DROPEFFECT effect, int* pDeleted) : CQVWinSrvrItem(nullptr), m_effect(effect), m_pDeleted(pDeleted)
    {
    }
    ~CInstantDragTask() override { ++*m_pDeleted; }
    DROPEFFECT DoDragDrop(CWnd*, LPCRECT, int, int, DWORD) override
    {
        m_kindDragged = GetDragInfo().m_nKind;
        return m_effect;
    }
    static inline int m_kindDragged = -1;

private:
    DROPEFFECT m_effect;
    int* m_pDeleted;   // not owned: the test's count
};

class CTestSplitView : public CQVSplitView {
    DECLARE_DYNCREATE(CTestSplitView)
public:
    CSize content{100, 100};
    QVColor colour = QVColor::FromRgb(255, 0, 0);
    std::vector<CRect> drawn;   // the bounds each DrawContent got
    bool acceptObject = false;
    bool acceptFiles = true;
    std::vector<std::string> calls;
    std::vector<std::wstring> fileNames;
    // Dragging from the view: whether a record is given, the effect the
    // task's drag ends with (-1: no task), what came of it.
    bool canStartDrag = true;
    bool giveDragInfo = false;
    long taskEffect = -1;
    int tasksDeleted = 0;
    int draggedAway = 0;

    bool CanStartDrag() override { return canStartDrag; }
    bool GetDragInfo(CPoint, CQVDragInfo& info) override
    {
        info.m_nKind = 5;
        return giveDragInfo;
    }
    CQVWinSrvrItem* MakeDragTask() override
    {
        return taskEffect < 0 ? nullptr : new CInstantDragTask(static_cast<DROPEFFECT>(taskEffect), &tasksDeleted);
    }
    void OnDraggedAway() override { ++draggedAway; }

    void GetContentSize(CSize& size) override { size = content; }
    void DrawContent(IQVGraphics& graphics, const CRect& rect) override
    {
        drawn.push_back(rect);
        // The bounds in the content's coordinates (the graphics are moved by the origin).
        const CPoint origin = GetOrigin();
        CQVBrush brush;
        brush.foreground = colour;
        graphics.BeginPath();
        graphics.AddRectangle(rect.left - origin.x, rect.top - origin.y, rect.Width(), rect.Height());
        graphics.FillPath(brush);
    }
    bool DragEnterObject(CPoint, const CQVDragInfo& info, const CQVDragPayload& payload) override
    {
        calls.push_back("DragEnterObject kind " + std::to_string(info.m_nKind) + " payload " +
                        std::to_string(payload.nSize));
        return acceptObject;
    }
    bool AcceptFileName(const CString& path) override
    {
        fileNames.emplace_back(path.GetString());
        return acceptFiles;
    }
    void DragOverObject(const CQVDragInfo* pInfo, CPoint) override
    {
        calls.push_back(pInfo ? "DragOverObject kind " + std::to_string(pInfo->m_nKind) : "DragOverObject none");
    }
    void DragLeaveView() override { calls.push_back("DragLeaveView"); }
    void DropObject(const CQVDragInfo* pInfo, const CQVDragPayload* pPayload, CPoint, bool bAccepted) override
    {
        calls.push_back(std::string("DropObject ") + (pInfo ? "info " : "none ") + (pPayload ? "payload " : "none ") +
                        (bAccepted ? "accepted" : "refused"));
    }
    void OnDropOther(COleDataObject*) override { calls.push_back("OnDropOther"); }
    bool DragEnterBitmap(COleDataObject* pData, CLIPFORMAT cf) override
    {
        calls.push_back("DragEnterBitmap " + std::to_string(cf));
        return CQVSplitView::DragEnterBitmap(pData, cf);
    }
    bool DragEnterText(COleDataObject* pData, CLIPFORMAT cf) override
    {
        calls.push_back("DragEnterText " + std::to_string(cf));
        return CQVSplitView::DragEnterText(pData, cf);
    }
    bool DragEnterOther(COleDataObject* pData) override
    {
        calls.push_back("DragEnterOther");
        return CQVSplitView::DragEnterOther(pData);
    }
    IDropTarget* DropTarget()
    {
        return static_cast<IDropTarget*>(GetDropTarget().GetInterface(&IID_IDropTarget));
    }
};

class CFrameTestApp : public CWinApp {
public:
    CFrameTestApp() : CWinApp(L"FrameworkFrameTest") { m_pszExeName = _wcsdup(L"FrameworkFrameTest"); }
};

// The application with a visible 640 x 480 main frame and the report template.
class DocFrameTest : public OleTest {
protected:
    void SetUp() override
    {
        OleTest::SetUp();
        m_app = std::make_unique<CFrameTestApp>();
        m_pTemplate = new CMultiDocTemplate(IDR_TEST_REPORTTYPE, RUNTIME_CLASS(CFrameTestDoc),
                                            RUNTIME_CLASS(CTestSplitFrame), RUNTIME_CLASS(CTestSplitView));
        m_app->AddDocTemplate(m_pTemplate);
        m_pMainFrame = new CMDIFrameWnd;
        ASSERT_TRUE(m_pMainFrame->LoadFrame(IDR_TEST_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
        m_app->m_pMainWnd = m_pMainFrame;
        m_pMainFrame->SetWindowPos(nullptr, 20, 20, 640, 480, SWP_NOZORDER);
        m_pMainFrame->ShowWindow(SW_SHOW);
        m_pMainFrame->UpdateWindow();
        PumpPending();
    }
    void TearDown() override
    {
        if (m_app) {
            CloseTestApplication(*m_app);
            m_app.reset();
        }
        OleTest::TearDown();
    }

    // A new document's frame and view; null members when it failed.
    struct Window {
        CFrameTestDoc* doc = nullptr;
        CTestSplitFrame* frame = nullptr;
        CTestSplitView* view = nullptr;
    };
    Window NewWindow()
    {
        Window w;
        w.doc = DYNAMIC_DOWNCAST(CFrameTestDoc, m_pTemplate->OpenDocumentFile(nullptr));
        if (!w.doc)
            return w;
        POSITION pos = w.doc->GetFirstViewPosition();
        w.view = pos ? DYNAMIC_DOWNCAST(CTestSplitView, w.doc->GetNextView(pos)) : nullptr;
        w.frame = w.view ? DYNAMIC_DOWNCAST(CTestSplitFrame, w.view->GetParentFrame()) : nullptr;
        PumpPending();
        return w;
    }
    // A view with the given content, set up again as the document does it.
    Window NewWindowWithContent(CSize content)
    {
        Window w = NewWindow();
        if (w.view) {
            w.view->content = content;
            w.view->InitView(w.doc);
        }
        return w;
    }

    std::unique_ptr<CFrameTestApp> m_app;
    CMultiDocTemplate* m_pTemplate = nullptr;   // owned by the application
    CMDIFrameWnd* m_pMainFrame = nullptr;       // deletes itself
};
