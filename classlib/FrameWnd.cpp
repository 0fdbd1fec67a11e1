/*
 * Runs a frame window from creation to deletion: it places bars and the view pane, keeps title,
 * menu and prompts current, and passes commands to the active view, then itself, then the
 * application. LoadFrame leads through Create into OnCreate, which makes the view and lays out the
 * client area. Menu and layout changes can be deferred as bits in m_nIdleFlags, which
 * OnIdleUpdateCmdUI carries out later. Activation, enabling and showing are passed on to the
 * popups the frame owns. The object deletes itself once its window is gone, so it has to live on
 * the heap.
 */
#include "classlib/FrameWnd.h"

#include "classlib/DdeCommand.h"
#include "classlib/DocTemplate.h"
#include "classlib/Document.h"
#include "classlib/Menu.h"
#include "classlib/Module.h"
#include "classlib/ThreadState.h"
#include "classlib/View.h"
#include "classlib/WinApp.h"

#include <dde.h>
#include <shellapi.h>

#include <algorithm>
#include <memory>
#include <vector>

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_ACTIVATE()
    ON_WM_NCACTIVATE()
    ON_WM_ENABLE()
    ON_WM_SHOWWINDOW()
    ON_WM_INITMENUPOPUP()
    ON_WM_MENUSELECT()
    ON_WM_ENTERIDLE()
    ON_WM_DROPFILES()
    ON_WM_QUERYENDSESSION()
    ON_WM_ENDSESSION()
    ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
    ON_MESSAGE(WM_POPMESSAGESTRING, OnPopMessageString)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_DDE_INITIATE, OnDDEInitiate)
    ON_MESSAGE(WM_DDE_EXECUTE, OnDDEExecute)
    ON_MESSAGE(WM_DDE_TERMINATE, OnDDETerminate)
    ON_COMMAND_EX(ID_CONTEXT_HELP, OnContextHelpCommand)
    ON_UPDATE_COMMAND_UI(ID_CONTEXT_HELP, OnUpdateContextHelp)
END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

namespace {

bool HasResource(UINT nID, LPCWSTR type)
{
    return ::FindResourceW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nID), type) != nullptr;
}

// Top-level windows of this thread owned, directly or through other
// popups, by hWndOwner.
std::vector<HWND> OwnedPopups(HWND hWndOwner)
{
    // The callback captures nothing, as the system needs a plain function pointer; owner and
    // result list travel through lParam instead.
    struct Search {
        HWND owner;
        std::vector<HWND> found;
    } search{hWndOwner, {}};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lParam);
            // Climbs the whole owner chain, so a popup owned by another popup of the frame is
            // found as well.
            for (HWND h = ::GetWindow(hWnd, GW_OWNER); h; h = ::GetWindow(h, GW_OWNER)) {
                if (h == s->owner) {
                    s->found.push_back(hWnd);
                    break;
                }
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The prompt of a menu item: system commands and MDI windows have prompts
// of their own; separators and popups none.
UINT PromptIdOfMenuItem(UINT nItemID, UINT nFlags)
{
    if (nItemID == 0 || (nFlags & (MF_SEPARATOR | MF_POPUP | MF_MENUBREAK | MF_MENUBARBREAK)))
        return 0;
    // System command ids are 16 apart, and so the shift makes consecutive prompt ids: 0xF060 gives
    // 0x60 >> 4, the string AFX_IDS_SCFIRST + 6.
    if (nItemID >= 0xF000 && nItemID < 0xF1F0)
        return AFX_IDS_SCFIRST + ((nItemID - 0xF000) >> 4);
    if (nItemID >= AFX_IDM_FIRST_MDICHILD)
        return AFX_IDS_MDICHILD;
    return nItemID;
}

}  // namespace

CFrameWnd::CFrameWnd()
{
    // The thread's list holds plain pointers; the destructor takes this one out again.
    AfxGetThreadState()->m_frameList.push_back(this);
}

CFrameWnd::~CFrameWnd()
{
    auto& frames = AfxGetThreadState()->m_frameList;
    frames.erase(std::remove(frames.begin(), frames.end(), this), frames.end());
    // The thread may still name this frame as its main or active window, and neither pointer may
    // outlive the object.
    if (CWinThread* pThread = AfxGetThread()) {
        if (pThread->m_pMainWnd == this)
            pThread->m_pMainWnd = nullptr;
        if (pThread->m_pActiveWnd == this)
            pThread->m_pActiveWnd = nullptr;
    }
    // Destroying a window destroys the menu attached to it. A handle that is no longer a menu was
    // freed that way and must not be destroyed again.
    if (m_hMenuDefault && !::IsMenu(m_hMenuDefault))
        m_hMenuDefault = nullptr;
    if (m_hMenuDefault)
        ::DestroyMenu(m_hMenuDefault);   // a frame that never showed it
}

void CFrameWnd::PostNcDestroy()
{
    // The window took its default menu with it.
    if (m_hMenuDefault && !::IsMenu(m_hMenuDefault))
        m_hMenuDefault = nullptr;
    // Nothing may touch the object after this, including callers further up that destroyed the
    // window.
    delete this;
}

// ---- Creation ----

BOOL CFrameWnd::Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCWSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext)
{
    HMENU hMenu = nullptr;
    // The menu is loaded before the window, so a missing menu resource fails the call with nothing
    // to undo.
    if (lpszMenuName) {
        hMenu = ::LoadMenuW(AfxGetResourceHandle(), lpszMenuName);
        if (!hMenu)
            return FALSE;
    }
    m_strTitle = lpszWindowName ? lpszWindowName : L"";
    int x = rect.left, y = rect.top, cx = rect.right - rect.left, cy = rect.bottom - rect.top;
    // A default left edge makes position and size default together; the rest of the rectangle then
    // has no say.
    if (rect.left == CW_USEDEFAULT)
        x = y = cx = cy = CW_USEDEFAULT;
    HWND hWndParent = pParentWnd->GetSafeHwnd();
    // If creation fails after the window existed, PostNcDestroy has already deleted this object.
    // The failure path therefore uses only the local hMenu and no members.
    if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, cx, cy, hWndParent, hMenu,
                  pContext)) {
        // A window that existed took the menu along; one that never did did not.
        if (hMenu && ::IsMenu(hMenu))
            ::DestroyMenu(hMenu);
        return FALSE;
    }
    m_hMenuDefault = hMenu;
    // Runs the layout that OnCreateHelper put off, unless a WM_SIZE has done it in the meantime.
    LayoutAfterCreate();
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    m_nIDHelp = nIDResource;
    CString full;
    full.LoadString(nIDResource);
    // Only the first line of the resource string is the title: "Editor\nDoc" gives "Editor".
    int nl = full.Find(L'\n');
    CString title = nl >= 0 ? full.Left(nl) : full;

    // The result is ignored on purpose of the call's contract: a frame without an accelerator
    // table is still created.
    LoadAccelTable(MAKEINTRESOURCEW(nIDResource));
    // Null when the resource has no icon; PreCreateWindow then fills in a class with the same
    // cursor and background.
    LPCWSTR lpszClass = GetIconWndClass(dwDefaultStyle, nIDResource);
    LPCWSTR lpszMenu = HasResource(nIDResource, RT_MENU) ? MAKEINTRESOURCEW(nIDResource) : nullptr;
    if (!Create(lpszClass, title.GetString(), dwDefaultStyle, rectDefault, pParentWnd, lpszMenu, 0, pContext))
        return FALSE;
    m_strTitle = title;
    // Views made without a context get their first update now.
    if (!pContext)
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

BOOL CFrameWnd::LoadAccelTable(LPCWSTR lpszResourceName)
{
    // The first table stays for the frame's life; a second call changes nothing and answers FALSE.
    if (m_hAccelTable)
        return FALSE;
    // Resource tables live as long as the module: nobody destroys them.
    m_hAccelTable = ::LoadAcceleratorsW(AfxGetResourceHandle(), lpszResourceName);
    return m_hAccelTable != nullptr;
}

LPCWSTR CFrameWnd::GetIconWndClass(DWORD, UINT nIDResource)
{
    if (!HasResource(nIDResource, RT_GROUP_ICON))
        return nullptr;
    HICON hIcon = ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDResource));
    return AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW), (HBRUSH)(COLOR_WINDOW + 1), hIcon);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCTW& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW),
                                           (HBRUSH)(COLOR_WINDOW + 1));
    return CWnd::PreCreateWindow(cs);
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    // Answering -1 to WM_CREATE makes the system destroy the window and fail its creation.
    return OnCreateHelper(lpcs, static_cast<CCreateContext*>(lpcs->lpCreateParams)) ? 0 : -1;
}

BOOL CFrameWnd::OnCreateHelper(LPCREATESTRUCT lpcs, CCreateContext* pContext)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return FALSE;
    // The client window has to exist before the layout below, which gives it the space the bars
    // leave.
    if (!OnCreateClient(lpcs, pContext))
        return FALSE;
    // A document window made maximised: a layout now, for the size it is
    // made at, would place every bar and pane twice, as the maximised size
    // comes before the window is shown.
    if ((GetStyle() & (WS_CHILD | WS_MAXIMIZE)) == (WS_CHILD | WS_MAXIMIZE))
        m_bLayoutAfterCreate = true;
    else
        RecalcLayout();
    return TRUE;
}

void CFrameWnd::LayoutAfterCreate()
{
    if (!m_bLayoutAfterCreate)
        return;
    // Cleared first, so the postponed layout runs at most once.
    m_bLayoutAfterCreate = false;
    if (m_hWnd)
        RecalcLayout();
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    // A frame without a context or view class is no failure: it simply starts without a view.
    if (pContext && pContext->m_pNewViewClass)
        return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    if (!pContext || !pContext->m_pNewViewClass)
        return nullptr;
    CObject* pObject = pContext->m_pNewViewClass->CreateObject();
    // The class comes from the context at run time, so it may not be a window at all; such an
    // object is deleted here, as no window will do it.
    CWnd* pView = DYNAMIC_DOWNCAST(CWnd, pObject);
    if (!pView) {
        delete pObject;
        return nullptr;
    }
    // A view window deletes its object when it goes, also when its
    // creation fails after the window existed.
    if (!pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, nID, pContext))
        return nullptr;
    // The view draws the sunken edge itself, so the frame gives up its own to avoid a double
    // border. SWP_FRAMECHANGED makes the system recompute the frame's client area.
    if (pView->GetExStyle() & WS_EX_CLIENTEDGE)
        ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
    return pView;
}

// ---- Layout ----

void CFrameWnd::RecalcLayout(BOOL)
{
    // Moving the children can lead back here through size messages; the flag stops such a nested
    // call from starting a second layout.
    if (m_bInRecalcLayout || !m_hWnd)
        return;
    m_bInRecalcLayout = TRUE;
    // The whole id range takes part: the bars are placed first and AFX_IDW_PANE_FIRST gets what
    // remains, less the border kept in m_rectBorder.
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposExtra, &m_rectBorder);
    m_bInRecalcLayout = FALSE;
}

// Lets a caller ask for, test and reserve space along the inner edges of the frame. Only borderSet
// changes anything: it stores the widths in m_rectBorder and lays out again.
BOOL CFrameWnd::NegotiateBorderSpace(UINT nBorderCmd, LPRECT lpRectBorder)
{
    CRect border, request;
    switch (nBorderCmd) {
    case borderGet:
        RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposQuery, lpRectBorder);
        return TRUE;
    case borderRequest: {
        if (!lpRectBorder)
            return TRUE;
        // The request holds four border widths, not coordinates. With 400 by 300 free, left 100
        // and right 50 need 150 across and fit; top 200 and bottom 150 need 350 and are refused.
        CRect free;
        RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposQuery, &free);
        return lpRectBorder->left + lpRectBorder->right <= free.Width() &&
               lpRectBorder->top + lpRectBorder->bottom <= free.Height();
    }
    case borderSet:
        // A null rectangle gives the reserved space back.
        if (lpRectBorder)
            m_rectBorder = *lpRectBorder;
        else
            m_rectBorder.SetRectEmpty();
        RecalcLayout();
        return TRUE;
    default:
        return FALSE;
    }
}

void CFrameWnd::DelayRecalcLayout(BOOL bNotify)
{
    // Requests add up in the flags, so several of them before the next idle update cost one
    // layout, and a single one with bNotify is enough to set idleNotify for it.
    m_nIdleFlags |= idleLayout | (bNotify ? idleNotify : 0);
}

// ---- Activation, titles and menus ----

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    // With -1 the state is kept where it can be: a hidden frame is shown, an iconic one restored,
    // and a visible one leaves this block still at -1 and is only raised.
    if (nCmdShow == -1) {
        if (!IsWindowVisible())
            nCmdShow = SW_SHOWNORMAL;
        else if (IsIconic())
            nCmdShow = SW_RESTORE;
    }
    if (nCmdShow != -1) {
        ShowWindow(nCmdShow);
        // These commands hide, minimise or show without activating, so raising the window would go
        // against what was asked.
        if (nCmdShow != SW_HIDE && nCmdShow != SW_MINIMIZE && nCmdShow != SW_SHOWMINNOACTIVE &&
            nCmdShow != SW_SHOWNA && nCmdShow != SW_SHOWNOACTIVATE)
            BringWindowToTop();
    } else {
        BringWindowToTop();
    }
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    CView* pView = GetActiveView();
    if (!pView) {
        // With no active view yet, the one in the first pane is taken. It is not notified here,
        // because OnActivateView is called below once the frame is visible.
        pView = DYNAMIC_DOWNCAST(CView, GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE));
        if (pView)
            SetActiveView(pView, FALSE);
    }
    if (bMakeVisible) {
        // The views get their first update before the window is shown, so that they do not appear
        // with nothing loaded.
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
        int nCmdShow = -1;
        if (CWinApp* pApp = AfxGetApp(); pApp && pApp->m_pMainWnd == this) {
            nCmdShow = pApp->m_nCmdShow;   // the program's start-up show command, once
            // With -1 left behind, a later call for the main window keeps its current state
            // instead of repeating the start-up command.
            pApp->m_nCmdShow = -1;
        }
        ActivateFrame(nCmdShow);
        if (pView)
            pView->OnActivateView(TRUE, pView, pView);
    }
    if (pDoc)
        pDoc->UpdateFrameCounts();
    // Comes after UpdateFrameCounts because the title contains m_nWindow.
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    // Without FWS_ADDTOTITLE the caption is left to whoever set it.
    if (!(GetStyle() & FWS_ADDTOTITLE))
        return;
    CDocument* pDoc = GetActiveDocument();
    UpdateFrameTitleForDocument(bAddToTitle && pDoc ? pDoc->GetTitle().GetString() : nullptr);
}

// Joins document name and frame title. For document "Report", window number 2 and frame title
// "Editor" the result is "Report:2 - Editor" with FWS_PREFIXTITLE and "Editor - Report:2" without.
// If either part is empty, the other stands alone with no dash.
void CFrameWnd::UpdateFrameTitleForDocument(LPCWSTR lpszDocName)
{
    CString docName;
    if (lpszDocName && *lpszDocName) {
        docName = lpszDocName;
        if (m_nWindow > 0) {
            CString number;
            number.Format(L":%u", m_nWindow);
            docName += number;
        }
    }
    CString title;
    if (docName.IsEmpty())
        title = m_strTitle;
    else if (m_strTitle.IsEmpty())
        title = docName;
    else if (GetStyle() & FWS_PREFIXTITLE)
        title = docName + L" - " + m_strTitle;
    else
        title = m_strTitle + L" - " + docName;
    CString current;
    GetWindowText(current);
    if (current != title)   // no flicker for the same text
        SetWindowText(title.GetString());
}

void CFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt)
{
    // The caller's menu comes first, then the document's, then the frame's default.
    if (!hMenuAlt) {
        if (CDocument* pDoc = GetActiveDocument())
            hMenuAlt = pDoc->GetDefaultMenu();
        if (!hMenuAlt)
            hMenuAlt = m_hMenuDefault;
    }
    // A child window cannot have a menu bar, and setting the same menu again would only redraw it.
    if (!(GetStyle() & WS_CHILD) && ::GetMenu(m_hWnd) != hMenuAlt)
        ::SetMenu(m_hWnd, hMenuAlt);
}

void CFrameWnd::DelayUpdateFrameMenu(HMENU hMenuAlt)
{
    // Only the latest handle is kept, and it has to stay valid until the next idle update uses it.
    m_hMenuAlt = hMenuAlt;
    m_nIdleFlags |= idleMenu;
}

HACCEL CFrameWnd::GetDefaultAccelerator()
{
    if (CDocument* pDoc = GetActiveDocument()) {
        // A document's own table replaces the frame's entirely; the two are not combined.
        if (HACCEL hAccel = pDoc->GetDefaultAccelerator())
            return hAccel;
    }
    return m_hAccelTable;
}

void CFrameWnd::GetMessageString(UINT nID, CString& rMessage) const
{
    // The prompt is the string's first line; its tooltip follows.
    CString full;
    full.LoadString(nID);
    int nl = full.Find(L'\n');
    rMessage = nl >= 0 ? full.Left(nl) : full;
}

CWnd* CFrameWnd::GetMessageBar()
{
    return GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE);
}

void CFrameWnd::SetMessageText(LPCWSTR lpszText)
{
    // Sent, not posted, so the text only has to live until this call returns. The id is 0, which
    // OnSetMessageString records as the last message.
    SendMessage(WM_SETMESSAGESTRING, 0, (LPARAM)lpszText);
}

void CFrameWnd::SetMessageText(UINT nID)
{
    SendMessage(WM_SETMESSAGESTRING, (WPARAM)nID);
}

// Shows a prompt and answers the id of the one before. Text in lParam wins over the id in wParam,
// and with neither the bar is cleared. A child frame without a bar passes the message to its
// parent and then leaves its own two ids unchanged.
LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    UINT nIDLast = m_nIDLastMessage;
    m_nFlags &= ~WF_NOPOPMSG;
    CWnd* pMessageBar = GetMessageBar();
    if (!pMessageBar && (GetStyle() & WS_CHILD)) {
        // A document frame shows its prompts on the main frame's bar.
        if (CFrameWnd* pParent = GetParentFrame())
            return pParent->SendMessage(WM_SETMESSAGESTRING, wParam, lParam);
    }
    if (pMessageBar) {
        CString text;
        if (lParam) {
            text = reinterpret_cast<LPCWSTR>(lParam);
        } else if (wParam) {
            GetMessageString((UINT)wParam, text);
        }
        pMessageBar->SetWindowText(text.GetString());
    }
    m_nIDLastMessage = (UINT)wParam;
    m_nIDTracking = (UINT)wParam;
    return nIDLast;
}

LRESULT CFrameWnd::OnPopMessageString(WPARAM wParam, LPARAM lParam)
{
    // WF_NOPOPMSG keeps the present prompt; the next message that is set clears the flag.
    if (m_nFlags & WF_NOPOPMSG)
        return 0;
    return SendMessage(WM_SETMESSAGESTRING, wParam, lParam);
}

void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu)
{
    // The system reports a closed menu as flags 0xFFFF with a null menu handle.
    if (nFlags == 0xFFFF && !hSysMenu) {
        // The menu closed: back to the idle prompt.
        m_nIDTracking = m_bHelpMode ? AFX_IDS_HELPMODEMESSAGE : AFX_IDS_IDLEMESSAGE;
        SendMessage(WM_SETMESSAGESTRING, m_nIDTracking);
        return;
    }
    m_nIDTracking = PromptIdOfMenuItem(nItemID, nFlags);
    if (m_nIDTracking != m_nIDLastMessage)
        SendMessage(WM_SETMESSAGESTRING, m_nIDTracking);
}

void CFrameWnd::OnEnterIdle(UINT nWhy, CWnd*)
{
    // The default handling runs first; after it the bar catches up if the tracked prompt is not
    // the one last shown.
    Default();
    if (nWhy == MSGF_MENU && m_nIDTracking != m_nIDLastMessage)
        SendMessage(WM_SETMESSAGESTRING, m_nIDTracking);
}

void CFrameWnd::OnInitMenuPopup(CMenu* pMenu, UINT, BOOL bSysMenu)
{
    // The system menu is left out: its items are not commands that handlers of this frame update.
    if (bSysMenu || !pMenu)
        return;
    AfxUpdateMenuItems(this, pMenu, m_bAutoMenuEnable);
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    UINT flags = m_nIdleFlags;
    // Cleared before the work starts, so a request made by one of the calls below is kept for the
    // next pass instead of being lost.
    m_nIdleFlags = 0;
    if (flags & idleMenu)
        OnUpdateFrameMenu(m_hMenuAlt);
    if (flags & idleTitle)
        OnUpdateFrameTitle(TRUE);
    // Layout comes last, since a changed menu bar can change the height of the client area.
    if (flags & idleLayout)
        RecalcLayout(flags & idleNotify);
    return 0;
}

// ---- Views and documents ----

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    CView* pViewOld = m_pViewActive;
    if (pViewNew == pViewOld)
        return;
    // No view is active while the old one is told it loses activation; the new one is stored
    // before its own notification, so it already finds itself active.
    m_pViewActive = nullptr;
    if (bNotify && pViewOld)
        pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
    m_pViewActive = pViewNew;
    if (bNotify && pViewNew)
        pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
}

CDocument* CFrameWnd::GetActiveDocument()
{
    CView* pView = GetActiveView();
    return pView ? pView->GetDocument() : nullptr;
}

// ---- Routing ----

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The first taker ends the search, so a view can override a command that the frame or the
    // application also handles.
    if (CView* pView = GetActiveView(); pView && pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* pApp = AfxGetApp();
    return pApp && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// Control notifications carry a window handle in lParam and accelerators a 1 in the high word;
// menu commands have neither. Zeroing the last id lets OnMenuSelect show the same prompt again.
BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A menu command leaves the prompt it showed behind.
    if (!lParam && HIWORD(wParam) == 0)
        m_nIDLastMessage = 0;
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    // Accelerators are tried only after the base class has declined the message, and only for
    // keyboard messages. TRUE means the key was used and must not be dispatched.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        HACCEL hAccel = GetDefaultAccelerator();
        return hAccel && ::TranslateAcceleratorW(m_hWnd, hAccel, pMsg);
    }
    return FALSE;
}

// ---- Window messages ----

void CFrameWnd::OnDestroy()
{
    // Shared menus belong to their templates: the window may only take
    // its own default menu along.
    if (!(GetStyle() & WS_CHILD) && ::GetMenu(m_hWnd) != m_hMenuDefault)
        ::SetMenu(m_hWnd, m_hMenuDefault);
    // The base handler follows the menu exchange, which needs the window still whole.
    CWnd::OnDestroy();
}

void CFrameWnd::OnClose()
{
    if (m_lpfnCloseProc) {
        m_lpfnCloseProc(this);   // closing leaves print preview only
        return;
    }
    CWinApp* pApp = AfxGetApp();
    if (pApp && pApp->m_pMainWnd == this) {
        // The main window takes every document with it, once the user has
        // had the chance to save.
        if (!pApp->SaveAllModified())
            return;
        pApp->CloseAllDocuments(FALSE);
        if (!m_hWnd)
            return;
        DestroyWindow();
        return;
    }
    CDocument* pDoc = GetActiveDocument();
    // The document can refuse, for instance to keep unsaved changes, and the frame then stays.
    if (pDoc && !pDoc->CanCloseFrame(this))
        return;
    if (pDoc && pDoc->m_bAutoDelete) {
        bool otherFrame = false;
        // Looks for a view in another frame. With one, the document lives on and only this frame
        // goes; without one, closing the document is what closes the frame.
        for (POSITION pos = pDoc->GetFirstViewPosition(); pos;) {
            CView* pView = pDoc->GetNextView(pos);
            if (pView->GetParentFrame() != this)
                otherFrame = true;
        }
        if (!otherFrame) {
            pDoc->OnCloseDocument();   // destroys this frame too
            // This object may be deleted by now, so the method leaves without touching a member.
            return;
        }
        pDoc->PreCloseFrame(this);
    }
    DestroyWindow();
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    if (nType != SIZE_MINIMIZED && !IsSizeBeforeMaximise(nType)) {
        // The layout that follows serves the postponed one too.
        m_bLayoutAfterCreate = false;
        RecalcLayout();
    }
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd)
{
    // The frame hands keyboard focus on to its view, so typing reaches the document after the
    // frame is activated.
    if (CView* pView = GetActiveView(); pView && pView->m_hWnd)
        pView->SetFocus();
    else
        CWnd::OnSetFocus(pOldWnd);
}

// Tells whether a window belongs to a popup that wants its caption in step with the frame's. The
// owner chain must lead to this frame, and the popup itself is then asked through WM_FLOATSTATUS.
BOOL CFrameWnd::IsSyncActivePopup(HWND hWnd) const
{
    if (!hWnd || !m_hWnd)
        return FALSE;
    HWND hWndTop = ::GetAncestor(hWnd, GA_ROOT);
    for (HWND h = ::GetWindow(hWndTop, GW_OWNER); h; h = ::GetWindow(h, GW_OWNER)) {
        if (h == m_hWnd)
            return ::SendMessageW(hWndTop, WM_FLOATSTATUS, FS_SYNCACTIVE, 0) != 0;
    }
    return FALSE;
}

void CFrameWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CWnd::OnActivate(nState, pWndOther, bMinimized);
    // Going to one of our own synchronised popups keeps the frame's
    // caption (and theirs) active.
    const bool toOwnPopup = nState == WA_INACTIVE && pWndOther && IsSyncActivePopup(pWndOther->m_hWnd);
    // Three cases change WF_STAYACTIVE. Activation drops it, as the caption is active anyway.
    // Leaving for an own popup sets it and draws the caption active. Leaving for any other window
    // while it is set drops it and draws the caption inactive.
    if (nState != WA_INACTIVE) {
        m_nFlags &= ~WF_STAYACTIVE;
    } else if (toOwnPopup) {
        m_nFlags |= WF_STAYACTIVE;
        DefWindowProc(WM_NCACTIVATE, TRUE, 0);
    } else if (m_nFlags & WF_STAYACTIVE) {
        m_nFlags &= ~WF_STAYACTIVE;
        DefWindowProc(WM_NCACTIVATE, FALSE, 0);
    }
    // Moving to an own popup counts as staying active, so the popups do not flicker between the
    // two states.
    NotifyFloatingWindows(nState != WA_INACTIVE || toOwnPopup ? FS_ACTIVATE : FS_DEACTIVATE);
    if (nState != WA_INACTIVE && !bMinimized) {
        if (CView* pView = GetActiveView())
            pView->OnActivateFrame(nState, this);
    }
}

BOOL CFrameWnd::OnNcActivate(BOOL bActive)
{
    // The system asks for an inactive caption as soon as a popup takes over; the flag set in
    // OnActivate overrules that.
    if (m_nFlags & WF_STAYACTIVE)
        bActive = TRUE;
    return (BOOL)DefWindowProc(WM_NCACTIVATE, bActive, 0);
}

void CFrameWnd::OnEnable(BOOL bEnable)
{
    CWnd::OnEnable(bEnable);
    NotifyFloatingWindows(bEnable ? FS_ENABLE : FS_DISABLE);
}

void CFrameWnd::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CWnd::OnShowWindow(bShow, nStatus);
    if (nStatus == 0)   // shown or hidden by a call, not with its owner
        NotifyFloatingWindows(bShow ? FS_SHOW : FS_HIDE);
}

void CFrameWnd::BeginModalState()
{
    // Only the change from 0 to 1 disables the frame. Two nested calls take the count to 2, and
    // the frame stays disabled until EndModalState has run twice.
    if (m_cModalStack++ == 0)
        EnableWindow(FALSE);   // OnEnable disables the popups
}

void CFrameWnd::EndModalState()
{
    // A surplus call is ignored, so the count never drops below zero.
    if (m_cModalStack == 0)
        return;
    if (--m_cModalStack == 0)
        EnableWindow(TRUE);
}

void CFrameWnd::NotifyFloatingWindows(DWORD dwFlags)
{
    if (!m_hWnd)
        return;
    // The list is complete before the first message goes out. A popup may destroy another while
    // handling its message, hence the IsWindow test for each handle.
    for (HWND hWnd : OwnedPopups(m_hWnd)) {
        if (::IsWindow(hWnd))
            ::SendMessageW(hWnd, WM_FLOATSTATUS, dwFlags, 0);
    }
}

void CFrameWnd::OnDropFiles(HDROP hDropInfo)
{
    SetActiveWindow();
    // Index 0xFFFFFFFF asks for the number of files instead of a name.
    UINT nFiles = ::DragQueryFileW(hDropInfo, 0xFFFFFFFF, nullptr, 0);
    CWinApp* pApp = AfxGetApp();
    for (UINT i = 0; i < nFiles && pApp; ++i) {
        // The length leaves out the terminating null: "C:\a.txt" reports 8 and needs a buffer of
        // 9.
        UINT len = ::DragQueryFileW(hDropInfo, i, nullptr, 0);
        std::vector<wchar_t> name(len + 1);
        ::DragQueryFileW(hDropInfo, i, name.data(), len + 1);
        pApp->OpenDocumentFile(name.data());
    }
    ::DragFinish(hDropInfo);
}

BOOL CFrameWnd::OnQueryEndSession()
{
    CWinApp* pApp = AfxGetApp();
    // Only saving is offered here. Another program may still stop the shutdown, so closing waits
    // for OnEndSession.
    if (pApp && pApp->m_pMainWnd == this)
        return pApp->SaveAllModified();
    return TRUE;
}

void CFrameWnd::OnEndSession(BOOL bEnding)
{
    CWinApp* pApp = AfxGetApp();
    // With bEnding FALSE the shutdown was called off and the program carries on. Otherwise the
    // process may be ended once this returns, so ExitInstance is run here and not left to the
    // message loop.
    if (bEnding && pApp && pApp->m_pMainWnd == this) {
        pApp->CloseAllDocuments(TRUE);
        pApp->ExitInstance();
    }
}

// ---- The shell's DDE conversation ----

LRESULT CFrameWnd::OnDDEInitiate(WPARAM wParam, LPARAM lParam)
{
    CWinApp* pApp = AfxGetApp();
    // Only the main window answers, so a client that broadcasts its request gets one conversation,
    // not one for each frame.
    if (!pApp || pApp->m_pMainWnd != this || !pApp->m_atomApp)
        return 0;
    ATOM atomApp = LOWORD(lParam), atomTopic = HIWORD(lParam);
    // A zero atom in the request means any application or any topic; one that is given has to
    // match.
    if ((atomApp && atomApp != pApp->m_atomApp) || (atomTopic && atomTopic != pApp->m_atomSystemTopic))
        return 0;
    // The client deletes the atoms of our answer: it gets references of its own.
    wchar_t name[256];
    ::GlobalGetAtomNameW(pApp->m_atomApp, name, (int)std::size(name));
    ATOM replyApp = ::GlobalAddAtomW(name);
    ::GlobalGetAtomNameW(pApp->m_atomSystemTopic, name, (int)std::size(name));
    ATOM replyTopic = ::GlobalAddAtomW(name);
    ::SendMessageW((HWND)wParam, WM_DDE_ACK, (WPARAM)m_hWnd, MAKELPARAM(replyApp, replyTopic));
    return 0;
}

LRESULT CFrameWnd::OnDDEExecute(WPARAM wParam, LPARAM lParam)
{
    HWND hWndClient = (HWND)wParam;
    UINT_PTR unused = 0, data = 0;
    if (!::UnpackDDElParam(WM_DDE_EXECUTE, lParam, &unused, &data))
        return 0;
    HGLOBAL hData = (HGLOBAL)data;
    CString command;
    // Stays FALSE unless the command runs and succeeds. Once the parameter is unpacked the client
    // gets its acknowledgement either way, with 0x8000 or 0 as the status and the data handle
    // returned.
    BOOL bOK = FALSE;
    CWinApp* pApp = AfxGetApp();
    // A disabled frame (a modal dialog is up) runs nothing.
    if (pApp && IsWindowEnabled() && hData &&
        AfxReadDdeExecuteText(hData, ::IsWindowUnicode(hWndClient), command)) {
        // The command handler gets a writable copy; the + 1 takes the terminating null along.
        std::vector<wchar_t> buffer(command.GetString(), command.GetString() + command.GetLength() + 1);
        bOK = pApp->OnDDECommand(buffer.data());
    }
    ::PostMessageW(hWndClient, WM_DDE_ACK, (WPARAM)m_hWnd,
                   ::ReuseDDElParam(lParam, WM_DDE_EXECUTE, WM_DDE_ACK, bOK ? 0x8000 : 0, (UINT_PTR)hData));
    return 0;
}

LRESULT CFrameWnd::OnDDETerminate(WPARAM wParam, LPARAM lParam)
{
    ::PostMessageW((HWND)wParam, WM_DDE_TERMINATE, (WPARAM)m_hWnd, lParam);
    return 0;
}

// ---- Help and print preview ----

void CFrameWnd::WinHelp(DWORD_PTR dwData, UINT nCmd)
{
    CWinApp* pApp = AfxGetApp();
    CWaitCursor wait;
    // A missing application, a missing help path and a failed start all end in the same message.
    if (!pApp || !pApp->m_pszHelpFilePath || !::WinHelpW(m_hWnd, pApp->m_pszHelpFilePath, nCmd, dwData))
        AfxMessageBox(AFX_IDP_FAILED_TO_LAUNCH_HELP);
}

BOOL CFrameWnd::CanEnterHelpMode() const
{
    // Not twice, not while a modal dialog owns the frame, not without help.
    CWinApp* pApp = AfxGetApp();
    return !m_bHelpMode && m_hWnd && ::IsWindowEnabled(m_hWnd) && ::GetCapture() == nullptr && pApp &&
           pApp->m_pszHelpFilePath && *pApp->m_pszHelpFilePath;
}

void CFrameWnd::ExitHelpMode()
{
    if (!m_bHelpMode)
        return;
    // The loop sees this and ends.
    ::PostMessageW(m_hWnd, WM_EXITHELPMODE, 0, 0);
}

BOOL CFrameWnd::OnContextHelpCommand(UINT)
{
    // Help mode belongs to the top-level frame, which holds the capture.
    if (GetStyle() & WS_CHILD)
        return FALSE;
    OnContextHelp();
    return TRUE;
}

void CFrameWnd::OnUpdateContextHelp(CCmdUI* pCmdUI)
{
    if (GetStyle() & WS_CHILD) {
        // A child frame leaves the item's state to the top-level frame, as it does with the
        // command itself.
        pCmdUI->ContinueRouting();
        return;
    }
    // CanEnterHelpMode is false while help mode is on, so the second test keeps the checked item
    // enabled.
    pCmdUI->Enable(CanEnterHelpMode() || m_bHelpMode);
    pCmdUI->SetCheck(m_bHelpMode);
}

// Finds the help topic for a screen point in two walks: down to the innermost window there, then
// up again until a window answers WM_HELPHITTEST with something other than 0. The nearest window
// with a topic therefore wins.
DWORD CFrameWnd::HelpContextAt(POINT ptScreen)
{
    // The deepest visible window of this frame under the point.
    HWND hWnd = m_hWnd;
    for (;;) {
        POINT pt = ptScreen;
        ::ScreenToClient(hWnd, &pt);
        HWND hWndChild = ::ChildWindowFromPointEx(hWnd, pt, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
        if (!hWndChild || hWndChild == hWnd)
            break;
        hWnd = hWndChild;
    }
    // Ends after the frame itself, so no window outside it is asked.
    for (; hWnd; hWnd = (hWnd == m_hWnd) ? nullptr : ::GetParent(hWnd)) {
        POINT pt = ptScreen;
        ::ScreenToClient(hWnd, &pt);
        if (DWORD context = (DWORD)::SendMessageW(hWnd, WM_HELPHITTEST, 0, MAKELPARAM(pt.x, pt.y)))
            return context;
    }
    // A resource id of 128 gives 0x20000 + 128 = 131200; with no id the answer is 0 and no help
    // opens.
    return m_nIDHelp ? 0x20000 + m_nIDHelp : 0;   // the frame's own topic
}

// Runs a message loop of its own until a click picks a topic or something ends the mode. Every way
// out leads through the clean-up after the loop, and help opens only if a topic was found.
void CFrameWnd::OnContextHelp()
{
    if (!CanEnterHelpMode())
        return;
    m_bHelpMode = TRUE;
    SetMessageText(AFX_IDS_HELPMODEMESSAGE);
    ::SetCapture(m_hWnd);
    HCURSOR hHelpCursor = ::LoadCursorW(nullptr, IDC_HELP);
    ::SetCursor(hHelpCursor);

    DWORD context = 0;
    bool done = false;
    while (!done) {
        MSG msg;
        // GetMessageW answers 0 for WM_QUIT and has then removed it from the queue.
        if (!::GetMessageW(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage((int)msg.wParam);   // the program is ending: let its loop see it
            break;
        }
        switch (msg.message) {
        case WM_EXITHELPMODE:
            done = true;
            break;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (msg.wParam == VK_ESCAPE)
                done = true;
            break;
        case WM_LBUTTONDOWN:
        case WM_NCLBUTTONDOWN: {
            // Only clicks meant for this frame count.
            if (msg.hwnd != m_hWnd && !::IsChild(m_hWnd, msg.hwnd))
                break;
            // Client coordinates of the window clicked, or the screen's.
            POINT pt{(short)LOWORD(msg.lParam), (short)HIWORD(msg.lParam)};
            // The casts to short keep coordinates signed, as screens left of or above the main one
            // need: 0xFFF6 becomes -10. Non-client clicks already carry screen coordinates.
            if (msg.message == WM_LBUTTONDOWN)
                ::ClientToScreen(msg.hwnd, &pt);
            context = HelpContextAt(pt);
            done = true;
            break;
        }
        // The other buttons leave the mode with the topic still 0.
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            done = true;
            break;
        case WM_MOUSEMOVE:
        case WM_NCMOUSEMOVE:
            ::SetCursor(hHelpCursor);
            break;
        case WM_CAPTURECHANGED:
        case WM_CANCELMODE:
            ::DispatchMessageW(&msg);
            done = true;
            break;
        default:
            // Painting and timers go on; other input is swallowed.
            if ((msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) &&
                (msg.message < WM_MOUSEFIRST || msg.message > WM_MOUSELAST)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
            break;
        }
        // Messages sent directly to a window are handled inside GetMessageW and never reach the
        // switch, so a lost capture is checked for after every round.
        if (::GetCapture() != m_hWnd)
            done = true;   // something took the mouse away
    }
    // Released only if still held, so that a window which took the capture keeps it.
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    m_bHelpMode = FALSE;
    SetMessageText(AFX_IDS_IDLEMESSAGE);
    // Help opens last, with the mouse free and the mode ended, because a failed start shows a
    // message box.
    if (context)
        WinHelp(context, HELP_CONTEXT);
}

