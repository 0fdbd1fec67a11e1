// The toolkit test application's main frame with two docking panes that may
// float together in one frame, as a program for real input: both start
// docked at the left, the layout is stored when the frame closes and comes
// back when it is made.
//
//   toolkit_floating_group.exe REPORT_FILE
//
// Asked by the registered message "ToolkitFloatingGroupReport" (the probe,
// FloatingGroupProbe.cpp, sends it), the frame writes where its panes are to
// REPORT_FILE before it answers kReportAnswer:
//
//   client L T R B              the frame's area left by the bars
//   window L T R B              the frame's window
//   active 1|0                  whether the frame is the foreground window
//   pane NAME PLACE GROUP COUNT L T R B CAPTION CL CT CR CB FRONT
//   frame NAME L T R B          a floating pane's frame window
//   taken X Y                   where the last mouse message the program
//                               took off its queue puts the pointer
//
// PLACE is left, right, top or bottom (docked to the frame), float or
// hidden; GROUP is the floating frame's handle (0 when docked), COUNT the
// panes in it and CL CT CR CB its caption (zeros when docked); CAPTION is
// the height of the pane's own caption; FRONT is 1 when the floating frame
// lies in front of the main frame. Rectangles are on screen.

#include "FloatingGroupReport.h"
#include "TestApp.h"

#include "toolkit/docking/ZYSPBarContainerManager.h"
#include "toolkit/docking/ZYSPDockingControlBar.h"
#include "toolkit/docking/ZYSPMultiMiniFrameWnd.h"
#include "toolkit/docking/ZYSPSlider.h"
#include "toolkit/menus/ZYSPPopupMenu.h"

#include "classlib/DC.h"

#include <cstdio>

namespace {

// The screen point of the last mouse message the program's thread took,
// whichever loop took it (a drag runs one of its own): a script knows from
// it that a move it made has reached the program.
POINT g_lastMouseTaken{-1, -1};

LRESULT CALLBACK RecordMouseTaken(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION && wParam == PM_REMOVE) {
        const MSG& msg = *reinterpret_cast<const MSG*>(lParam);
        if ((msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) ||
            (msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCXBUTTONDBLCLK))
            g_lastMouseTaken = msg.pt;
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

const wchar_t* SideName(DWORD alignment)
{
    switch (alignment) {
    case CBRS_ALIGN_LEFT:
        return L"left";
    case CBRS_ALIGN_RIGHT:
        return L"right";
    case CBRS_ALIGN_TOP:
        return L"top";
    case CBRS_ALIGN_BOTTOM:
        return L"bottom";
    default:
        return L"other";
    }
}

// A pane whose body is a plain window, painted as a user's content would be.
class CGroupPane : public CZYSPDockingControlBar {
protected:
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        CRect rect;
        GetClientRect(&rect);
        dc.FillSolidRect(&rect, ::GetSysColor(COLOR_WINDOW));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CGroupPane, CZYSPDockingControlBar)
    ON_WM_PAINT()
END_MESSAGE_MAP()

class CGroupFrame : public CTkAppMainFrame {
    DECLARE_DYNCREATE(CGroupFrame)
public:
    static constexpr UINT kPaneAId = 901;
    static constexpr UINT kPaneBId = 902;
    CString m_reportPath;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override
    {
        // The first start's place, with room for floating frames beside it;
        // later starts take the stored placement.
        cs.x = 40;
        cs.y = 30;
        cs.cx = 760;
        cs.cy = 700;
        return CTkAppMainFrame::PreCreateWindow(cs);
    }

    afx_msg int OnCreate(LPCREATESTRUCT lpcs)
    {
        if (CTkAppMainFrame::OnCreate(lpcs) == -1)
            return -1;
        EnableDocking(CBRS_ALIGN_ANY);
        EnableAutoHideBars(CBRS_ALIGN_ANY);
        // Made before the frame loads its layout, which then places them.
        return AddPane(m_paneA, L"Pane A", kPaneAId) && AddPane(m_paneB, L"Pane B", kPaneBId) ? 0 : -1;
    }

    afx_msg LRESULT OnReport(WPARAM, LPARAM)
    {
        FILE* file = _wfopen(m_reportPath, L"w");
        if (!file)
            return 0;
        CRect client = GetDockManager().GetClientAreaBounds();
        ClientToScreen(&client);
        std::fwprintf(file, L"client %ld %ld %ld %ld\n", client.left, client.top, client.right, client.bottom);
        CRect window;
        GetWindowRect(&window);
        std::fwprintf(file, L"window %ld %ld %ld %ld\n", window.left, window.top, window.right, window.bottom);
        std::fwprintf(file, L"active %d\n", ::GetForegroundWindow() == GetSafeHwnd() ? 1 : 0);
        Describe(file, m_paneA, L"A", m_hWnd);
        Describe(file, m_paneB, L"B", m_hWnd);
        std::fwprintf(file, L"taken %ld %ld\n", g_lastMouseTaken.x, g_lastMouseTaken.y);
        std::fclose(file);
        return kFloatingGroupReportAnswer;
    }

    // Every floating frame painted anew, whole, as the screen would show it
    // with nothing left over.
    afx_msg LRESULT OnRepaint(WPARAM, LPARAM)
    {
        for (CZYSPDockingControlBar* pane : {&m_paneA, &m_paneB}) {
            if (CWnd* frame = pane->GetParentMiniFrame())
                frame->RedrawWindow(nullptr, nullptr,
                                    RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        }
        return kFloatingGroupReportAnswer;
    }
    DECLARE_MESSAGE_MAP()

private:
    CGroupPane m_paneA;
    CGroupPane m_paneB;

    bool AddPane(CZYSPDockingControlBar& pane, LPCWSTR title, UINT id)
    {
        if (!pane.Create(title, this, CRect(0, 0, 180, 240), FALSE, id,
                         WS_CHILD | WS_VISIBLE | WS_CAPTION | CBRS_LEFT | CBRS_FLOAT_MULTI))
            return false;
        pane.EnableDocking(CBRS_ALIGN_ANY);
        return pane.DockToFrameWindow(CBRS_ALIGN_LEFT) != FALSE;
    }

    // Whether window comes before main in the windows' order, front first.
    static bool InFrontOf(HWND window, HWND main)
    {
        for (HWND above = ::GetWindow(main, GW_HWNDPREV); above; above = ::GetWindow(above, GW_HWNDPREV)) {
            if (above == window)
                return true;
        }
        return false;
    }

    static void Describe(FILE* file, CZYSPDockingControlBar& pane, const wchar_t* name, HWND main)
    {
        CRect rect;
        pane.GetWindowRect(&rect);
        const wchar_t* place = L"hidden";
        CWnd* group = pane.GetParentMiniFrame();
        int count = 0;
        CRect caption(0, 0, 0, 0);
        if (auto* frame = DYNAMIC_DOWNCAST(CZYSPMiniFrameWnd, group)) {
            place = L"float";
            count = frame->GetControlBarCount();
            CRect window;
            frame->GetWindowRect(&window);
            frame->GetCaptionRect(caption);
            caption.OffsetRect(window.TopLeft());
        } else if (CZYSPSlider* slider = pane.GetDefaultSlider()) {
            place = SideName(slider->GetCurrentAlignment());
        }
        if (!pane.IsWindowVisible())
            place = L"hidden";
        std::fwprintf(file, L"pane %ls %ls %lu %d %ld %ld %ld %ld %d %ld %ld %ld %ld %d\n", name, place,
                      static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(group ? group->GetSafeHwnd() : nullptr)),
                      count, rect.left, rect.top, rect.right, rect.bottom, pane.GetCaptionHeight(), caption.left,
                      caption.top, caption.right, caption.bottom, group && InFrontOf(group->GetSafeHwnd(), main) ? 1 : 0);
        if (group) {
            CRect frame;
            group->GetWindowRect(&frame);
            std::fwprintf(file, L"frame %ls %ld %ld %ld %ld\n", name, frame.left, frame.top, frame.right, frame.bottom);
        }
    }
};

IMPLEMENT_DYNCREATE(CGroupFrame, CTkAppMainFrame)

BEGIN_MESSAGE_MAP(CGroupFrame, CTkAppMainFrame)
    ON_WM_CREATE()
    ON_REGISTERED_MESSAGE(kFloatingGroupReportMessage, OnReport)
    ON_REGISTERED_MESSAGE(kFloatingGroupRepaintMessage, OnRepaint)
END_MESSAGE_MAP()

class CGroupProgram : public CTkTestApp {
public:
    BOOL InitInstance() override
    {
        ZYSPInstallPopupMenus();
        ::SetWindowsHookExW(WH_GETMESSAGE, RecordMouseTaken, nullptr, ::GetCurrentThreadId());
        auto* frame = new CGroupFrame;
        frame->m_reportPath = m_lpCmdLine;
        frame->m_reportPath.Trim(L" \"");
        if (!frame->LoadFrame(IDR_TKAPP_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
            return FALSE;   // the frame deleted itself with its window
        m_pMainWnd = frame;
        // Never maximised (as a first start would be): the floating frames
        // lie beside the window.
        frame->ShowWindow(SW_SHOWNORMAL);
        frame->UpdateWindow();
        return TRUE;
    }
};

CGroupProgram theApp;

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR commandLine, int showCommand)
{
    return AfxWinMain(instance, previous, commandLine, showCommand);
}
