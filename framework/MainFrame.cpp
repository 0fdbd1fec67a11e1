/*
 * Runs the main window: its menu bar, its behaviour during print preview, and the commands the
 * shell sends by DDE. The menu bar goes to the toolbar manager when the application has one;
 * otherwise the frame deletes it. A DDE command runs at once if the main window is enabled; if
 * not, it is queued while queueing is on, else answered as busy. ExecuteQueuedDdeCommands later
 * replays the queue and switches queueing off. Both paths carry out a command through
 * RunDdeCommand.
 */
#include "framework/MainFrame.h"

#include "framework/BaseApplication.h"

#include "toolkit/commandbars/ZYSPControlBar.h"
#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/frames/ZYSPMenuBar.h"
#include "toolkit/menus/ZYSPPopupMenu.h"

#include "classlib/AfxRes.h"
#include "classlib/DdeCommand.h"
#include "classlib/Preview.h"

#include <dde.h>

#include <memory>

namespace {

constexpr DWORD kMainFrameStyle = WS_MAXIMIZE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE;
constexpr DWORD kMenuBarStyle = WS_CHILD | WS_VISIBLE | CBRS_GRIPPER | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM
                                | CBRS_HIDE_INPLACE;
constexpr WORD kDdeAck = 0x8000;    // fAck
constexpr WORD kDdeBusy = 0x4000;   // fBusy: not carried out, try again later
constexpr wchar_t kOpenCommandStart[] = L"[open(\"";

// Null when there is no application object or it is of another kind, so callers must test it.
CQVAbstractApp* AbstractApp()
{
    return dynamic_cast<CQVAbstractApp*>(AfxGetApp());
}

// The main window as the shell's commands see it: the application's, else this frame.
bool IsMainWindowEnabled(CWnd* fallback)
{
    CWnd* main = AfxGetMainWnd();
    if (!main || !main->GetSafeHwnd())
        main = fallback;
    return main && main->IsWindowEnabled();
}

// The command as it is carried out: at most kDdeCommandLimit characters.
BOOL RunDdeCommand(const CString& command)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return FALSE;
    // A command of 600 characters is cut to 519, and the terminator then takes the buffer's last
    // element, index 519.
    const int length = command.GetLength() < kDdeCommandLimit ? command.GetLength() : kDdeCommandLimit;
    wchar_t buffer[kDdeCommandLimit + 1];
    wmemcpy(buffer, command.GetString(), static_cast<size_t>(length));
    buffer[length] = L'\0';
    return app->OnDDECommand(buffer);
}

}  // namespace

// ---- CQVWinMainFrame ----

IMPLEMENT_DYNAMIC(CQVWinMainFrame, CZYSPMDIFrameWnd)

BEGIN_MESSAGE_MAP(CQVWinMainFrame, CZYSPMDIFrameWnd)
    ON_WM_CREATE()
    ON_WM_HELPINFO()
    ON_WM_CLOSE()
    ON_REGISTERED_MESSAGE(ZYSTOOLBAR_RESETTOOLBAR, OnToolbarReset)
    ON_REGISTERED_MESSAGE(ZYSTOOLBAR_POPUPMENU, OnToolbarContextMenu)
END_MESSAGE_MAP()

CQVWinMainFrame::~CQVWinMainFrame()
{
    if (m_ownsMenuBar)
        delete m_pMenuBar;
}

BOOL CQVWinMainFrame::PreCreateWindow(CREATESTRUCTW& cs)
{
    if (!CZYSPMDIFrameWnd::PreCreateWindow(cs))
        return FALSE;
    cs.style = kMainFrameStyle;
    return TRUE;
}

int CQVWinMainFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CZYSPMDIFrameWnd::OnCreate(lpcs) == -1)
        return -1;
    CQVAbstractApp* app = AbstractApp();
    if (app) {
        app->OnMainFrameCreate(this);
        app->CreateStatusBar(this);
    }
    if (!m_pMenuBar) {
        auto bar = std::make_unique<CZYSPMenuBar>();
        // If creation fails, the unique_ptr deletes the bar and m_pMenuBar stays null.
        if (bar->Create(this, kMenuBarStyle, kZYSPMenuBarId)) {
            bar->SetBarStyle(bar->GetBarStyle() | CBRS_SIZE_DYNAMIC);
            bar->EnableDocking(CBRS_ALIGN_ANY);
            // Dragged live, as the toolbars are.
            bar->SetDockingMode(1);
            EnableDocking(CBRS_ALIGN_ANY);
            DockControlBar(bar.get());
            m_pMenuBar = bar.release();
            CQVToolBarManager* manager = app ? app->GetToolBarManager() : nullptr;
            if (manager)
                manager->AppendBar(m_pMenuBar);
            // Exactly one owner deletes the bar: setting this with a manager present would delete
            // it twice.
            m_ownsMenuBar = manager == nullptr;
        }
    }
    EnableDocking(CBRS_ALIGN_ANY);
    return 0;
}

CPreviewView* CQVWinMainFrame::GetActivePreview()
{
    // The preview takes the place of the frame's client: it is the frame's
    // own active view, or, in a document window, that window's.
    if (auto* preview = DYNAMIC_DOWNCAST(CPreviewView, GetActiveView()))
        return preview;
    CFrameWnd* active = GetActiveFrameOf(this);
    return active ? DYNAMIC_DOWNCAST(CPreviewView, active->GetActiveView()) : nullptr;
}

void CQVWinMainFrame::OnClose()
{
    // The request is used up by ending the preview; the frame stays open until the next one.
    if (CPreviewView* preview = GetActivePreview()) {
        preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
        return;
    }
    CZYSPMDIFrameWnd::OnClose();
}

LRESULT CQVWinMainFrame::OnToolbarReset(WPARAM resourceId, LPARAM)
{
    if (CQVAbstractApp* app = AbstractApp())
        app->OnToolbarReset(static_cast<UINT>(resourceId));
    return 0;
}

LRESULT CQVWinMainFrame::OnToolbarContextMenu(WPARAM, LPARAM point)
{
    if (GetActivePreview())
        return 0;
    const UINT menuId = GetToolbarContextMenuId();
    if (menuId == 0)
        return 0;
    HMENU menu = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(menuId));
    if (!menu)
        return 0;
    HMENU popup = ::GetSubMenu(menu, 0);
    // DestroyMenu also destroys attached submenus, so the popup has to be detached before the
    // loaded menu goes.
    if (popup)
        ::RemoveMenu(menu, 0, MF_BYPOSITION);   // the popup menu owns it from now on
    ::DestroyMenu(menu);
    if (!popup)
        return 0;
    auto* popupMenu = new CZYSPPopupMenu;   // deletes itself with its window
    // The casts to short keep the sign: on a monitor left of the primary one x can be -10, which
    // arrives as 0xFFF6 and would otherwise read as 65526.
    popupMenu->Create(this, static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point)), popup);
    return 0;
}

// ---- CQVMainFrame ----

IMPLEMENT_DYNAMIC(CQVMainFrame, CQVWinMainFrame)

BEGIN_MESSAGE_MAP(CQVMainFrame, CQVWinMainFrame)
    ON_MESSAGE(WM_DDE_EXECUTE, OnDdeExecute)
END_MESSAGE_MAP()

LRESULT CQVMainFrame::OnDdeExecute(WPARAM client, LPARAM lParam)
{
    HWND clientWindow = reinterpret_cast<HWND>(client);
    UINT_PTR unused = 0;
    UINT_PTR data = 0;
    if (!::UnpackDDElParam(WM_DDE_EXECUTE, lParam, &unused, &data))
        return 0;
    // The block belongs to the client and travels back with the acknowledgement, so it is not
    // freed here.
    HGLOBAL block = reinterpret_cast<HGLOBAL>(data);
    CString command;
    const bool readable = block && AfxReadDdeExecuteText(block, ::IsWindowUnicode(clientWindow), command);
    // Zero is the negative answer: it goes back when the text cannot be read or the command fails.
    WORD status = 0;
    if (readable) {
        if (IsMainWindowEnabled(this)) {
            status = RunDdeCommand(command) ? kDdeAck : 0;
        } else if (m_bQueueDde) {
            m_ddeQueue.push_back(command);
            status = kDdeAck;   // accepted: it runs at the replay
        } else {
            status = kDdeBusy;  // nothing runs behind a modal dialog
        }
    }
    ::PostMessageW(clientWindow, WM_DDE_ACK, reinterpret_cast<WPARAM>(m_hWnd),
                   ::ReuseDDElParam(lParam, WM_DDE_EXECUTE, WM_DDE_ACK, status, data));
    return 0;
}

int CQVMainFrame::ExecuteQueuedDdeCommands()
{
    if (!IsMainWindowEnabled(this))
        return -1;
    std::vector<CString> queue;
    // Moving the commands into a local list keeps the loop's iterators valid even if a command
    // lets messages through that reach OnDdeExecute.
    queue.swap(m_ddeQueue);
    m_bQueueDde = false;
    int opened = 0;
    for (const CString& command : queue) {
        // Counts successful open commands only: of [open("a")] and [print("b")], both carried out,
        // the answer is 1. The compared start is exactly seven characters long, so a change to it
        // must change the 7 as well.
        if (RunDdeCommand(command) && command.Left(7) == kOpenCommandStart)
            ++opened;
    }
    return opened;
}
