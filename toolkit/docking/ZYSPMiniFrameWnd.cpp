/*
 * Implements a captioned popup window that floats one docking bar and does its own hit testing,
 * caption buttons, non-client painting and activation. The hosted bar is held as a window handle
 * and looked up on each use, so a destroyed bar leaves no dangling pointer. AddControlBar takes
 * over the bar's title and icons and enters it in a map by id; RemoveControlBar undoes the entry
 * and has an emptied frame hide or destroy itself. Loading takes two steps: Serialize creates the
 * window and remembers the bar's id, then RestoreAfterLoad finds that bar, takes it from its
 * present place and puts it here.
 */
#include "ZYSPMiniFrameWnd.h"

#include "ZYSPDockBar.h"
#include "ZYSPDockManager.h"
#include "ZYSPDockingControlBar.h"
#include "ZYSPFrameKinds.h"
#include "ZYSPGlobalData.h"
#include "ZYSPNames.h"
#include "ZYSPSavedTabs.h"

#include "classlib/Archive.h"
#include "classlib/DC.h"
#include "classlib/Exceptions.h"
#include "classlib/FrameWnd.h"
#include "classlib/MiniFrameWnd.h"
#include "toolkit/commandbars/ZYSPControlBar.h"
#include "toolkit/commandbars/ZYSPLookReaders.h"
#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/commandbars/ZYSPVisualManager.h"

#include <algorithm>
#include <map>

IMPLEMENT_SERIAL(CZYSPMiniFrameWnd, CWnd, VERSIONABLE_SCHEMA | 2)

BEGIN_MESSAGE_MAP(CZYSPMiniFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_NCDESTROY()
    ON_WM_CLOSE()
    ON_WM_NCCREATE()
    ON_WM_NCACTIVATE()
    ON_WM_NCCALCSIZE()
    ON_WM_NCHITTEST()
    ON_WM_NCPAINT()
    ON_WM_NCMOUSEMOVE()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_SIZING()
    ON_WM_MOVING()
    ON_WM_WINDOWPOSCHANGING()
    ON_WM_GETMINMAXINFO()
    ON_WM_SETCURSOR()
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_CANCELMODE()
    ON_WM_CONTEXTMENU()
    ON_WM_MOUSEACTIVATE()
    ON_WM_SETFOCUS()
    ON_WM_CHAR()
    ON_WM_EXITSIZEMOVE()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_FLOATSTATUS, OnFloatStatus)
    ON_MESSAGE(WM_PRINT, OnPrint)
    ON_REGISTERED_MESSAGE(ZYSPMSG_CHECKEMPTYMINIFRAME, OnCheckEmptyState)
END_MESSAGE_MAP()

HWND CZYSPMiniFrameWnd::s_parentForLoading = nullptr;

namespace {

// Frames are entered in OnCreate and leave in OnDestroy, or in the destructor if the window
// outlives the object. A function-local static is built at first use, so callers need not care
// about the order in which globals are set up.
std::vector<HWND>& LiveFrames()
{
    static std::vector<HWND> frames;
    return frames;
}

// Holds floating bars by control id. An id has one entry, so a second bar with the same id
// replaces the first.
std::map<UINT, HWND>& FloatingBars()
{
    static std::map<UINT, HWND> bars;
    return bars;
}

const bool miniFrameRead = ZYSPAddLookReader<ZYSPMiniFrameReader>(
    [](const CZYSPMiniFrameWnd& frame, ZYSPMiniFrameFacts& facts) {
        facts.hostsToolbar = DYNAMIC_DOWNCAST(CZYSPToolBar, frame.GetControlBar()) != nullptr;
    });

// The lister reads LiveFrames when it is called, not when it is registered, so frames created
// later are included.
const bool miniFramesListed = ZYSPAddLookReader<ZYSPRedrawLister>([](std::vector<HWND>&, std::vector<HWND>& miniFrames) {
    for (HWND frame : LiveFrames())
        miniFrames.push_back(frame);
});

} // namespace

// Both minimum sizes read m_nCaptionHeight, and members are initialised in order of declaration,
// so it must stay declared ahead of them. A caption height of 20 gives a minimum of 35 each way.
CZYSPMiniFrameWnd::CZYSPMiniFrameWnd()
    : m_nCaptionHeight(::GetSystemMetrics(SM_CYSMCAPTION)),
      m_nMinTrackWidth(m_nCaptionHeight + 15),
      m_nMinTrackHeight(m_nCaptionHeight + 15)
{
}

CZYSPMiniFrameWnd::~CZYSPMiniFrameWnd()
{
    // A frame read from a damaged layout is freed by the archive while its
    // window lives; the window then goes without this class's handlers, so
    // the dock manager and the live list must let go of it here.
    if (m_hWnd) {
        if (CZYSPDockManager* manager = GetDockManager())
            manager->RemoveMiniFrame(this);
        std::erase(LiveFrames(), m_hWnd);
    }
}

// ---- Creation and destruction ----

BOOL CZYSPMiniFrameWnd::Create(LPCTSTR title, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateEx(0, title, style, rect, parent, id);
}

BOOL CZYSPMiniFrameWnd::CreateEx(DWORD exStyle, LPCTSTR title, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    const CString className = ZYSPBarWindowClass(L"ZYSMiniWrame");
    // Set before the window exists, because messages handled during creation can already lead to
    // GetDockManager, which starts from this handle.
    m_hDockSite = parent ? parent->GetSafeHwnd() : nullptr;
    if (!CWnd::CreateEx(exStyle, className, title ? title : L"", style | WS_POPUP, rect, parent, id))
        return FALSE;
    CZYSPDockManager* manager = parent ? ZYSPFindFrameDockManager(parent) : nullptr;
    if (parent && !manager)
        return FALSE;
    if (manager)
        manager->AddMiniFrame(this);
    m_dragFrameImpl.Init(this);
    return TRUE;
}

BOOL CZYSPMiniFrameWnd::PreCreateWindow(CREATESTRUCTW& cs)
{
    // The caption follows the activation of the frame that owns it.
    cs.style |= MFS_SYNCACTIVE;
    return CWnd::PreCreateWindow(cs);
}

int CZYSPMiniFrameWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    // The frame is listed only once the base class has accepted the creation.
    LiveFrames().push_back(m_hWnd);
    return 0;
}

// Runs while the handle is still valid, which KillTimer and the removal from the live list need. A
// move in progress ends first, while the dock manager still knows the frame.
void CZYSPMiniFrameWnd::OnDestroy()
{
    if (m_bCaptured)
        EndMoving();
    SetDockingTimer(0);
    if (m_nRollTimerID) {
        KillTimer(m_nRollTimerID);
        m_nRollTimerID = 0;
    }
    if (CZYSPDockManager* manager = GetDockManager())
        manager->RemoveMiniFrame(this);
    std::erase(LiveFrames(), m_hWnd);
    CWnd::OnDestroy();
}

// The base call comes last because it leads to PostNcDestroy, which deletes this object; nothing
// may touch a member after it.
void CZYSPMiniFrameWnd::OnNcDestroy()
{
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    CWnd::OnNcDestroy();
}

void CZYSPMiniFrameWnd::PostNcDestroy()
{
    // Floating frames are always made with new and go with their window.
    delete this;
}

void CZYSPMiniFrameWnd::OnClose()
{
    if (CanBeClosed())
        CloseMiniFrame();
}

// Closing only hides. The frame and its bar both stay alive and attached, so they can be shown
// again without being rebuilt.
void CZYSPMiniFrameWnd::CloseMiniFrame()
{
    ShowWindow(SW_HIDE);
    if (CZYSPBaseControlBar* bar = GetControlBar())
        bar->ShowWindow(SW_HIDE);
}

// Answers the message RemoveControlBar posts. The bars are counted again here because one may have
// been added while the message was waiting. After DestroyWindow the object is gone, so only a
// constant is returned.
LRESULT CZYSPMiniFrameWnd::OnCheckEmptyState(WPARAM, LPARAM)
{
    if (GetControlBarCount() > 0)
        return 0;
    if (m_bHideWhenEmpty)
        ShowWindow(SW_HIDE);
    else
        DestroyWindow();
    return 0;
}

// ---- The class's lists ----

const std::vector<HWND>& CZYSPMiniFrameWnd::GetMiniFrames()
{
    return LiveFrames();
}

void CZYSPMiniFrameWnd::RedrawAll()
{
    // Works on a copy, since RDW_UPDATENOW paints at once and handlers run by that may create or
    // destroy frames and so change the live list. The IsWindow test then skips the handles that
    // died on the way.
    const std::vector<HWND> frames = LiveFrames();
    for (HWND frame : frames) {
        if (::IsWindow(frame))
            ::RedrawWindow(frame, nullptr, nullptr,
                           RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
}

void CZYSPMiniFrameWnd::AddRemoveBarFromMap(CZYSPBaseControlBar* bar, BOOL add)
{
    if (!bar || !bar->GetSafeHwnd())
        return;
    const UINT id = static_cast<UINT>(bar->GetDlgCtrlID());
    // A bar without an id enters only through the tabs of a tabbed pane,
    // which come with the tabbed panes.
    if (id == static_cast<UINT>(-1))
        return;
    if (add) {
        FloatingBars()[id] = bar->m_hWnd;
    } else {
        // The entry goes only if it still belongs to this bar; another bar that has since taken
        // the same id keeps its entry.
        auto at = FloatingBars().find(id);
        if (at != FloatingBars().end() && at->second == bar->m_hWnd)
            FloatingBars().erase(at);
    }
}

CZYSPBaseControlBar* CZYSPMiniFrameWnd::FindFloatingBarByID(UINT id)
{
    auto at = FloatingBars().find(id);
    if (at == FloatingBars().end())
        return nullptr;
    // A handle without a permanent window object, or one of another class, comes out as null here,
    // so a stale entry does no harm to the caller.
    return DYNAMIC_DOWNCAST(CZYSPBaseControlBar, CWnd::FromHandlePermanent(at->second));
}

// ---- The hosted bar ----

CZYSPDockManager* CZYSPMiniFrameWnd::GetDockManager() const
{
    return m_hDockSite ? ZYSPFindFrameDockManager(CWnd::FromHandlePermanent(m_hDockSite)) : nullptr;
}

// Gives null when there is no bar, when its window is gone or when the window is not a docking
// bar. The other methods rely on this single check and treat null as an empty frame.
CZYSPBaseControlBar* CZYSPMiniFrameWnd::GetControlBar() const
{
    if (!m_hEmbeddedBar || !::IsWindow(m_hEmbeddedBar))
        return nullptr;
    return DYNAMIC_DOWNCAST(CZYSPBaseControlBar, CWnd::FromHandlePermanent(m_hEmbeddedBar));
}

CZYSPControlBar* CZYSPMiniFrameWnd::GetHostedControlBar() const
{
    return DYNAMIC_DOWNCAST(CZYSPControlBar, GetControlBar());
}

BOOL CZYSPMiniFrameWnd::HostsToolBar() const
{
    return DYNAMIC_DOWNCAST(CZYSPToolBar, GetControlBar()) != nullptr;
}

int CZYSPMiniFrameWnd::GetControlBarCount() const
{
    return GetControlBar() ? 1 : 0;
}

int CZYSPMiniFrameWnd::GetVisibleBarCount() const
{
    CZYSPBaseControlBar* bar = GetControlBar();
    // Tests the bar's own style bit, not IsWindowVisible, so a shown bar inside a hidden frame
    // still counts as 1.
    return bar && (bar->GetStyle() & WS_VISIBLE) ? 1 : 0;
}

CZYSPBaseControlBar* CZYSPMiniFrameWnd::GetFirstVisibleBar() const
{
    return GetVisibleBarCount() ? GetControlBar() : nullptr;
}

BOOL CZYSPMiniFrameWnd::CanBeDockedToBar(const CZYSPDockBar* dockBar) const
{
    CZYSPBaseControlBar* bar = GetControlBar();
    return bar && dockBar && dockBar->CanAcceptBar(bar);
}

void CZYSPMiniFrameWnd::AddControlBar(CZYSPBaseControlBar* bar)
{
    // Adding the hosted bar again changes nothing.
    if (!bar || bar->m_hWnd == m_hEmbeddedBar)
        return;
    // Must be set before SetCaptionButtons below, which asks the hosted bar whether it can be
    // closed before it adds a close button.
    m_hEmbeddedBar = bar->m_hWnd;
    CString title;
    bar->GetWindowText(title);
    SetWindowText(title);
    for (WPARAM kind : {ICON_SMALL, ICON_BIG}) {
        const LRESULT icon = bar->SendMessage(WM_GETICON, kind, 0);
        SendMessage(WM_SETICON, kind, icon);
    }
    AddRemoveBarFromMap(bar, TRUE);
    if (bar->CanBeClosed())
        SetCaptionButtons(2);
    StartRollUpIfAllowed();
}

// Returns the number of bars left, 1 or 0. If destroy is set and the result is 0, the frame has
// been deleted and the caller must not use it again.
int CZYSPMiniFrameWnd::RemoveControlBar(CZYSPBaseControlBar* bar, BOOL destroy, BOOL hideWhenEmpty)
{
    m_bHideWhenEmpty = hideWhenEmpty;
    if (bar) {
        AddRemoveBarFromMap(bar, FALSE);
        bar->OnRemoveFromMiniFrame(this);
        if (bar->m_hWnd == m_hEmbeddedBar)
            m_hEmbeddedBar = nullptr;
    }
    StopRollUpIfNotRequired();
    // Kept in a local because DestroyWindow deletes this object before the return.
    const int remaining = GetControlBarCount();
    if (remaining == 0) {
        if (destroy)
            DestroyWindow();
        else
            PostMessage(ZYSPMSG_CHECKEMPTYMINIFRAME);
    }
    return remaining;
}

// Swaps only the map entries and the hosted handle. Title, icons and caption buttons stay as the
// old bar left them, and a null newBar leaves the frame empty.
void CZYSPMiniFrameWnd::ReplaceControlBar(CZYSPBaseControlBar* oldBar, CZYSPBaseControlBar* newBar)
{
    AddRemoveBarFromMap(oldBar, FALSE);
    AddRemoveBarFromMap(newBar, TRUE);
    if (oldBar && oldBar->m_hWnd == m_hEmbeddedBar)
        m_hEmbeddedBar = newBar ? newBar->m_hWnd : nullptr;
}

// Forgets the hosted bar if its window is gone or it has no control id, for which GetDlgCtrlID
// gives -1.
void CZYSPMiniFrameWnd::ValidateControlBar()
{
    CZYSPBaseControlBar* bar = GetControlBar();
    if (!bar || bar->GetDlgCtrlID() == -1)
        m_hEmbeddedBar = nullptr;
}

// Takes a screen point. With onlyVisible set, a hidden bar under the point counts as no hit.
CZYSPBaseControlBar* CZYSPMiniFrameWnd::ControlBarFromPoint(CPoint point, BOOL onlyVisible) const
{
    CZYSPBaseControlBar* bar = GetControlBar();
    if (!bar)
        return nullptr;
    CRect rect;
    bar->GetWindowRect(&rect);
    if (!rect.PtInRect(point))
        return nullptr;
    return !onlyVisible || (bar->GetStyle() & WS_VISIBLE) ? bar : nullptr;
}

CZYSPBaseControlBar* CZYSPMiniFrameWnd::HitTestDockingTarget(CPoint, CRect& rect)
{
    rect.SetRectEmpty();
    return nullptr;
}

void CZYSPMiniFrameWnd::GetCaptionText(CString& text) const
{
    text.Empty();
    if (CZYSPBaseControlBar* bar = GetControlBar())
        bar->GetWindowText(text);
}

int CZYSPMiniFrameWnd::GetDockingMode() const
{
    CZYSPBaseControlBar* bar = GetControlBar();
    return bar ? bar->GetDockingMode() : 2;
}

// ---- Geometry ----

CRect CZYSPMiniFrameWnd::BorderSizeFor(const CZYSPBaseControlBar* bar)
{
    // The result is four edge widths stored in a CRect, not an area: left holds the width of the
    // left border, and so on.
    if (bar && bar->IsKindOf(RUNTIME_CLASS(CZYSPToolBar)))
        return CRect(3, 3, 3, 3);
    const int cx = ::GetSystemMetrics(SM_CXFRAME);
    const int cy = ::GetSystemMetrics(SM_CYFRAME);
    return CRect(cx, cy, cx, cy);
}

void CZYSPMiniFrameWnd::CalcBorderSize(CRect& rect) const
{
    rect = BorderSizeFor(GetControlBar());
}

// Gives the caption relative to the window's own corner, as non-client painting needs it; callers
// with screen points must shift it. A window 200 wide with borders of 4 and a caption of 20 gives
// (4, 4, 196, 24).
void CZYSPMiniFrameWnd::GetCaptionRect(CRect& rect) const
{
    CRect border;
    CalcBorderSize(border);
    CRect window;
    GetWindowRect(&window);
    rect.SetRect(border.left, border.top, window.Width() - border.right, border.top + m_nCaptionHeight);
}

// On entry the rectangle is the proposed window, on return the client area. A window too small for
// its borders and caption gets an empty client area instead of an inverted one.
void CZYSPMiniFrameWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* params)
{
    CRect border;
    CalcBorderSize(border);
    RECT& client = params->rgrc[0];
    client.left += border.left;
    client.top += border.top + m_nCaptionHeight;
    client.right -= border.right;
    client.bottom -= border.bottom;
    if (client.bottom < client.top)
        client.bottom = client.top;
    if (client.right < client.left)
        client.right = client.left;
}

LRESULT CZYSPMiniFrameWnd::OnNcHitTest(CPoint point)
{
    // The caption counts as client area: the frame moves itself.
    return HitTest(point, FALSE);
}

LRESULT CZYSPMiniFrameWnd::HitTest(CPoint point, BOOL detectCaption)
{
    // While toolbars are being customised, only frames that host a toolbar respond to the mouse.
    if (CZYSPToolBar::IsCustomizeMode() && !HostsToolBar())
        return HTNOWHERE;
    CRect window;
    GetWindowRect(&window);
    if (!window.PtInRect(point))
        return HTNOWHERE;
    CRect client;
    GetClientRect(&client);
    ClientToScreen(&client);
    // Client and caption are ruled out first, so the border bands below may overlap them without
    // taking their hits.
    if (client.PtInRect(point))
        return HTCLIENT;

    CRect border;
    CalcBorderSize(border);
    CRect caption(window.left + border.left, window.top + border.top, window.right - border.right,
                  window.top + border.top + m_nCaptionHeight);
    if (caption.PtInRect(point)) {
        // With detectCaption the whole caption answers HTCAPTION, buttons included. Without it a
        // button answers its own code, and the rest of the caption passes for client area.
        if (detectCaption)
            return HTCAPTION;
        if (const CZYSPCaptionButton* button = FindButton(point))
            return button->GetHit();
        return HTCLIENT;
    }

    struct Band {
        CRect rect;
        LRESULT hit;
    };
    // A toolbar frame resizes along one axis at a time, so it has no corner codes. The first match
    // wins: the upper corners count as top, the lower left as left and the lower right as bottom.
    if (HostsToolBar()) {
        const Band bands[] = {
            {CRect(window.left, window.top, window.right, window.top + border.top), HTTOP},
            {CRect(window.left, window.top, window.left + border.left, window.bottom), HTLEFT},
            {CRect(window.left, window.bottom - border.bottom, window.right, window.bottom), HTBOTTOM},
            {CRect(window.right - border.right, window.top, window.right, window.bottom), HTRIGHT},
        };
        for (const Band& band : bands) {
            if (band.rect.PtInRect(point))
                return band.hit;
        }
    } else {
        // Corners reach half a cursor along each edge, which makes them easier to grab than the
        // thin border. A 32-pixel cursor gives corner squares of 16 by 16.
        const int a = ::GetSystemMetrics(SM_CXCURSOR) / 2;
        const int b = ::GetSystemMetrics(SM_CYCURSOR) / 2;
        const Band bands[] = {
            {CRect(window.left, window.top, window.left + a, window.top + b), HTTOPLEFT},
            {CRect(window.left + a, window.top, window.right - a, window.top + border.top), HTTOP},
            {CRect(window.right - a, window.top, window.right, window.top + b), HTTOPRIGHT},
            {CRect(window.right - border.right, window.top + b, window.right, window.bottom - b), HTRIGHT},
            {CRect(window.right - a, window.bottom - b, window.right, window.bottom), HTBOTTOMRIGHT},
            {CRect(window.left + a, window.bottom - border.bottom, window.right - a, window.bottom), HTBOTTOM},
            {CRect(window.left, window.bottom - b, window.left + a, window.bottom), HTBOTTOMLEFT},
            {CRect(window.left, window.top + b, window.left + border.left, window.bottom - b), HTLEFT},
        };
        for (const Band& band : bands) {
            if (band.rect.PtInRect(point))
                return band.hit;
        }
    }
    return DefWindowProc(WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
}

// Picks the sizing cursor from the code HitTest returned; all other codes are left to the base
// class.
BOOL CZYSPMiniFrameWnd::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    LPCWSTR cursor = nullptr;
    switch (hitTest) {
    case HTLEFT:
    case HTRIGHT:
        cursor = IDC_SIZEWE;
        break;
    case HTTOP:
    case HTBOTTOM:
        cursor = IDC_SIZENS;
        break;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
        cursor = IDC_SIZENWSE;
        break;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
        cursor = IDC_SIZENESW;
        break;
    default:
        return CWnd::OnSetCursor(wnd, hitTest, message);
    }
    ::SetCursor(::LoadCursorW(nullptr, cursor));
    // TRUE stops further processing, which would otherwise replace the cursor just set.
    return TRUE;
}

void CZYSPMiniFrameWnd::MoveFrameBy(int dx, int dy)
{
    CRect window;
    GetWindowRect(&window);
    window.OffsetRect(dx, dy);
    CWnd::SetWindowPos(nullptr, window.left, window.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Adds the present non-client size to the size the bar asks for. A bar of 200 by 100 in a window 8
// wider and 28 higher than its client area gives a window of 208 by 128.
void CZYSPMiniFrameWnd::SizeToContent()
{
    CZYSPBaseControlBar* bar = GetControlBar();
    if (!bar)
        return;
    const CSize size = bar->CalcFixedLayout(FALSE, TRUE);
    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    CWnd::SetWindowPos(nullptr, 0, 0, size.cx + window.Width() - client.Width(),
                       size.cy + window.Height() - client.Height(),
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CZYSPMiniFrameWnd::AdjustBarLayout()
{
    CZYSPBaseControlBar* bar = GetControlBar();
    if (!bar)
        return;
    CRect client;
    GetClientRect(&client);
    // The CWnd:: qualifier calls the base version directly, past any override in the bar's class.
    // Client coordinates start at 0,0, so they fit the bar as a child window.
    bar->CWnd::SetWindowPos(nullptr, client.left, client.top, client.Width(), client.Height(),
                            SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOACTIVATE);
    bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CZYSPMiniFrameWnd::RecalcLayout()
{
    // The bar is laid out first, because SizeToContent then takes the frame's size from the bar's
    // layout.
    if (CZYSPBaseControlBar* bar = GetControlBar())
        bar->AdjustLayout();
    SizeToContent();
}

// Takes the larger of the frame's own minimum and the room for bar, borders, caption and shown
// buttons. With a minimum height of 35, a bar of 100, a caption of 20 and borders of 4 give 128,
// while the 28 of an empty frame rises to 35.
void CZYSPMiniFrameWnd::CalcMinSize(CSize barMinSize, MINMAXINFO* info)
{
    CRect border;
    CalcBorderSize(border);
    int buttonsWidth = 0;
    for (const auto& button : m_buttons) {
        if (!button->m_bHidden)
            buttonsWidth += CZYSPCaptionButton::GetSize().cx;
    }
    info->ptMinTrackSize.x = std::max<LONG>(m_nMinTrackWidth, barMinSize.cx + buttonsWidth + border.left + border.right);
    info->ptMinTrackSize.y =
        std::max<LONG>(m_nMinTrackHeight, barMinSize.cy + m_nCaptionHeight + border.top + border.bottom);
}

void CZYSPMiniFrameWnd::OnGetMinMaxInfo(MINMAXINFO* info)
{
    CWnd::OnGetMinMaxInfo(info);
    CZYSPControlBar* bar = GetHostedControlBar();
    CalcMinSize(bar ? bar->GetMinSize() : CSize(0, 0), info);
}

void CZYSPMiniFrameWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    if (CZYSPBaseControlBar* bar = GetControlBar())
        bar->AdjustLayout();
    // Button places are counted from the caption's right edge, so a new width moves them; they
    // must be placed before the caption is painted.
    LayoutCaptionButtons();
    SendMessage(WM_NCPAINT);
}

void CZYSPMiniFrameWnd::OnWindowPosChanging(WINDOWPOS* pos)
{
    // Placing the frame never activates it.
    pos->flags |= SWP_NOACTIVATE;
    CWnd::OnWindowPosChanging(pos);
}

// ---- Caption buttons ----

void CZYSPMiniFrameWnd::SetCaptionButtons(int buttons)
{
    // Rebuilds the list, so pointers from FindButton do not survive this call. The hot button is
    // remembered by hit code for that reason, not by pointer.
    m_buttons.clear();
    auto addAtHead = [this](UINT hit) {
        for (const auto& button : m_buttons) {
            if (button->GetHit() == hit)
                return;
        }
        m_buttons.insert(m_buttons.begin(), std::make_unique<CZYSPCaptionButton>(hit));
    };
    CZYSPBaseControlBar* bar = GetControlBar();
    // A close button needs both the request and a bar that agrees to be closed, so an empty frame
    // never gets one.
    if ((buttons & 2) && bar && bar->CanBeClosed())
        addAtHead(HTCLOSE);
    if (buttons & 1)
        addAtHead(HTMAXBUTTON);
    // Keeps the set as requested, even if the close button was refused above; MakeRecord stores
    // this value.
    m_nCaptionButtons = buttons;
    LayoutCaptionButtons();
    if (m_hWnd)
        RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
}

void CZYSPMiniFrameWnd::LayoutCaptionButtons()
{
    if (!m_hWnd)
        return;
    CRect caption;
    GetCaptionRect(caption);
    const CSize size = CZYSPCaptionButton::GetSize();
    // Places buttons from the right edge inwards, 4 pixels apart and centred in height; hidden
    // ones take no room. With a right edge of 196 and buttons 16 wide, the first in the list
    // starts at 180 and the next at 160.
    int x = caption.right;
    for (const auto& button : m_buttons) {
        if (button->m_bHidden)
            continue;
        x -= size.cx;
        button->Move(CPoint(x, caption.top + (caption.Height() - size.cy) / 2));
        x -= 4;
    }
}

// Button rectangles are relative to the window's corner, so the screen point is shifted before the
// test. The pointer stays owned by the list.
CZYSPCaptionButton* CZYSPMiniFrameWnd::FindButton(CPoint screenPoint) const
{
    CRect window;
    GetWindowRect(&window);
    const CPoint inWindow = screenPoint - window.TopLeft();
    for (const auto& button : m_buttons) {
        if (!button->m_bHidden && button->GetRect().PtInRect(inWindow))
            return button.get();
    }
    return nullptr;
}

void CZYSPMiniFrameWnd::RedrawCaptionButton(const CZYSPCaptionButton* button)
{
    if (!button)
        return;
    // Narrows the next paint to this button: PaintNonClient clips to the rectangle while it is not
    // empty. The paint message must be sent, not posted, because the rectangle is cleared right
    // after, and leaving it set would clip later paints.
    m_rectRedraw = button->GetRect();
    SendMessage(WM_NCPAINT);
    m_rectRedraw.SetRectEmpty();
    UpdateWindow();
}

// Moves the highlight to the button under the point, or to none when the code is 0. Nothing is
// redrawn while the mouse stays on the same button.
void CZYSPMiniFrameWnd::UpdateHotButton(CPoint screenPoint)
{
    CZYSPCaptionButton* button = FindButton(screenPoint);
    const UINT hot = button ? button->GetHit() : 0;
    if (hot == m_nHot)
        return;
    // The old button's flag is cleared before its redraw, and m_nHot changes only after this
    // search, which still needs the old code.
    for (const auto& other : m_buttons) {
        if (other->GetHit() == m_nHot) {
            other->m_bFocused = FALSE;
            RedrawCaptionButton(other.get());
        }
    }
    m_nHot = hot;
    if (button) {
        button->m_bFocused = TRUE;
        RedrawCaptionButton(button);
    }
    // The buttons track the mouse by capture while none is pressed.
    if (m_nHitPressed == 0) {
        if (hot && ::GetCapture() != m_hWnd)
            SetCapture();
        else if (!hot && ::GetCapture() == m_hWnd)
            ::ReleaseCapture();
    }
}

void CZYSPMiniFrameWnd::OnNcMouseMove(UINT hitTest, CPoint point)
{
    if (!m_bBlockMove && !m_bCaptured)
        UpdateHotButton(point);
    CWnd::OnNcMouseMove(hitTest, point);
}

// ---- Painting ----

void CZYSPMiniFrameWnd::OnNcPaint()
{
    CWindowDC dc(this);
    PaintNonClient(&dc);
}

LRESULT CZYSPMiniFrameWnd::OnPrint(WPARAM wParam, LPARAM lParam)
{
    if (lParam & PRF_NONCLIENT) {
        CDC dc;
        // The device context belongs to the sender. Save and restore keep the clipping done by
        // PaintNonClient from reaching it, and Detach keeps the CDC destructor from deleting it.
        dc.Attach(reinterpret_cast<HDC>(wParam));
        const int saved = ::SaveDC(dc.GetSafeHdc());
        PaintNonClient(&dc);
        ::RestoreDC(dc.GetSafeHdc(), saved);
        dc.Detach();
    }
    return 0;
}

// Draws border and caption into a context whose origin is the window's corner. Both OnNcPaint and
// OnPrint come through here.
void CZYSPMiniFrameWnd::PaintNonClient(CDC* target)
{
    CDC& dc = *target;
    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    ClientToScreen(&client);
    // The client area is moved to window coordinates and cut out of the clip region, so that
    // filling the frame cannot paint over the bar.
    client.OffsetRect(-window.left, -window.top);
    ::ExcludeClipRect(dc.GetSafeHdc(), client.left, client.top, client.right, client.bottom);
    if (!m_rectRedraw.IsRectEmpty())
        ::IntersectClipRect(dc.GetSafeHdc(), m_rectRedraw.left, m_rectRedraw.top, m_rectRedraw.right,
                            m_rectRedraw.bottom);

    DrawBorder(&dc);

    CRect caption;
    GetCaptionRect(caption);
    CZYSPDockManager* manager = GetDockManager();
    // While updates are locked the caption is emptied. The visual manager is still called, but
    // buttons and text are skipped.
    if (manager && manager->IsUpdateLocked())
        caption.SetRectEmpty();
    CZYSPVisualManager* look = CZYSPVisualManager::GetInstance();
    const COLORREF textColor = look->OnFillMiniFrameCaption(&dc, caption, this, m_bActive);
    if (!caption.IsRectEmpty()) {
        // Tracks the left edge of the leftmost shown button, where the title must stop. With a
        // caption from 4 to 196 and buttons at 180 and 160, the text runs from 6 to 158.
        int leftmost = caption.right;
        for (const auto& button : m_buttons) {
            if (button->m_bHidden)
                continue;
            // The pin lies while the frame is free to roll up.
            const BOOL stateFlag = button->GetHit() == HTMAXBUTTON ? !m_bPinned : FALSE;
            look->OnDrawCaptionButton(&dc, button.get(), TRUE, TRUE, stateFlag, FALSE);
            leftmost = std::min<int>(leftmost, button->GetRect().left);
        }
        CString text;
        GetCaptionText(text);
        if (!text.IsEmpty()) {
            CRect textRect = caption;
            textRect.right = leftmost;
            textRect.DeflateRect(2, 0);
            HDC hdc = dc.GetSafeHdc();
            HGDIOBJ oldFont = ::SelectObject(hdc, zyspGlobalData.boldFont.GetSafeHandle());
            const int oldMode = ::SetBkMode(hdc, TRANSPARENT);
            const COLORREF oldColor = ::SetTextColor(hdc, textColor);
            ::DrawTextW(hdc, text.GetString(), text.GetLength(), &textRect,
                        DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
            ::SetTextColor(hdc, oldColor);
            ::SetBkMode(hdc, oldMode);
            ::SelectObject(hdc, oldFont);
        }
    }
    ::SelectClipRgn(dc.GetSafeHdc(), nullptr);
}

// Draws nothing without a dock manager or while its updates are locked. A toolbar frame leaves the
// border to the visual manager; other frames get four nested one-pixel rings.
void CZYSPMiniFrameWnd::DrawBorder(CDC* dc)
{
    CZYSPDockManager* manager = GetDockManager();
    if (!manager || manager->IsUpdateLocked())
        return;
    CRect window;
    GetWindowRect(&window);
    CRect rect(0, 0, window.Width(), window.Height());
    CRect border;
    CalcBorderSize(border);
    if (HostsToolBar()) {
        ::FillRect(dc->GetSafeHdc(), &rect, ::GetSysColorBrush(COLOR_BTNFACE));
        CZYSPVisualManager::GetInstance()->OnDrawMiniFrameBorder(dc, this, rect, border);
        return;
    }
    // A frame about to dock shows red, one about to become a tab blue.
    const COLORREF status = m_nDockingStatus == 1 ? RGB(127, 0, 0)
                            : m_nDockingStatus == 2 ? RGB(0, 0, 127)
                                                    : ::GetSysColor(COLOR_BTNFACE);
    const COLORREF inner = m_nDockingStatus == 1 || m_nDockingStatus == 2 ? status : ::GetSysColor(COLOR_BTNSHADOW);
    dc->Draw3dRect(&rect, status, ::GetSysColor(COLOR_3DDKSHADOW));
    rect.DeflateRect(1, 1);
    dc->Draw3dRect(&rect, ::GetSysColor(COLOR_BTNHIGHLIGHT), inner);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    // The third and fourth rings take the plain face colour, so the docking colour shows only in
    // the outer two.
    for (int ring = 0; ring < 2; ++ring) {
        rect.DeflateRect(1, 1);
        dc->Draw3dRect(&rect, face, face);
    }
}

// ---- Activation and focus ----

void CZYSPMiniFrameWnd::SetCaptionActive(BOOL active)
{
    // OnIdleUpdateCmdUI calls this again and again, so an unchanged state must not cause a
    // repaint.
    if (m_bActive == active)
        return;
    m_bActive = active;
    SendMessage(WM_NCPAINT);
}

BOOL CZYSPMiniFrameWnd::OnNcCreate(LPCREATESTRUCT lpcs)
{
    if (!CWnd::OnNcCreate(lpcs))
        return FALSE;
    // A new frame missed the activation of its owner, so the state is worked out here. It counts
    // as active if its top-level parent is in the foreground, or if the foreground window is that
    // parent's last active popup and reports that it follows activation too.
    if (GetStyle() & MFS_SYNCACTIVE) {
        CWnd* topLevel = GetTopLevelParent();
        HWND foreground = ::GetForegroundWindow();
        BOOL active = FALSE;
        if (topLevel && topLevel->m_hWnd != m_hWnd) {
            if (topLevel->m_hWnd == foreground) {
                active = TRUE;
            } else {
                HWND lastPopup = ::GetLastActivePopup(topLevel->m_hWnd);
                active = lastPopup == foreground && lastPopup &&
                         ::SendMessageW(lastPopup, WM_FLOATSTATUS, FS_SYNCACTIVE, 0) != 0;
            }
        }
        SendMessage(WM_FLOATSTATUS, active ? FS_ACTIVATE : FS_DEACTIVATE);
    }
    return TRUE;
}

LRESULT CZYSPMiniFrameWnd::OnFloatStatus(WPARAM wParam, LPARAM)
{
    if (wParam & (FS_SHOW | FS_HIDE))
        CWnd::SetWindowPos(nullptr, 0, 0, 0, 0,
                           ((wParam & FS_SHOW) ? SWP_SHOWWINDOW : SWP_HIDEWINDOW) | SWP_NOZORDER | SWP_NOMOVE |
                               SWP_NOSIZE | SWP_NOACTIVATE);
    if (wParam & (FS_ENABLE | FS_DISABLE))
        EnableWindow((wParam & FS_ENABLE) != 0);
    // Read before the style bit is switched off below, so the return value reflects the frame's
    // lasting style.
    const DWORD style = GetStyle();
    if ((wParam & (FS_ACTIVATE | FS_DEACTIVATE)) && (style & MFS_SYNCACTIVE)) {
        // With this bit set OnNcActivate returns at once. Taking it off for the length of the call
        // lets the message reach SetCaptionActive, and the bit must then be put back.
        ModifyStyle(MFS_SYNCACTIVE, 0);
        SendMessage(WM_NCACTIVATE, (wParam & FS_ACTIVATE) != 0);
        ModifyStyle(0, MFS_SYNCACTIVE);
    }
    // Answers the FS_SYNCACTIVE query that OnNcCreate sends to another popup: 1 means this window
    // follows its owner's activation.
    return (style & MFS_SYNCACTIVE) && (wParam & FS_SYNCACTIVE) ? 1 : 0;
}

// The base class is not called, because default handling would draw the system's own title bar
// over this one.
BOOL CZYSPMiniFrameWnd::OnNcActivate(BOOL)
{
    if (GetStyle() & MFS_SYNCACTIVE)
        return (m_nFlags & WF_KEEPMINIACTIVE) ? FALSE : TRUE;
    SetCaptionActive(::GetFocus() == m_hWnd);
    return TRUE;
}

LRESULT CZYSPMiniFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    const HWND focus = ::GetFocus();
    // The caption counts as active while the focus is in the frame or in any window inside it.
    SetCaptionActive(focus && (focus == m_hWnd || ::IsChild(m_hWnd, focus)));
    SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    return 0;
}

int CZYSPMiniFrameWnd::OnMouseActivate(CWnd* desktop, UINT hitTest, UINT message)
{
    if (HostsToolBar()) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        // Asks with detectCaption on, since otherwise the caption would answer HTCLIENT too. A
        // click on a toolbar frame's caption or border raises the frame without activating it.
        if (HitTest(cursor, TRUE) != HTCLIENT) {
            CWnd::SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            return MA_NOACTIVATE;
        }
    }
    return CWnd::OnMouseActivate(desktop, hitTest, message);
}

// A toolbar frame notes who had the focus before it; OnExitSizeMove gives the focus back once
// moving or sizing ends.
void CZYSPMiniFrameWnd::OnSetFocus(CWnd* oldWnd)
{
    CWnd::OnSetFocus(oldWnd);
    if (HostsToolBar())
        m_hWndToRestoreFocus = oldWnd ? oldWnd->GetSafeHwnd() : nullptr;
}

void CZYSPMiniFrameWnd::OnExitSizeMove()
{
    CWnd::OnExitSizeMove();
    // The remembered window may have been destroyed during the move, so it is tested first. It is
    // forgotten either way, so it is used at most once.
    if (m_hWndToRestoreFocus && ::IsWindow(m_hWndToRestoreFocus))
        ::SetFocus(m_hWndToRestoreFocus);
    m_hWndToRestoreFocus = nullptr;
}

void CZYSPMiniFrameWnd::OnContextMenu(CWnd*, CPoint point)
{
    if (CZYSPToolBar::IsCustomizeMode() || m_bCaptured)
        return;
    CRect caption;
    GetCaptionRect(caption);
    CRect window;
    GetWindowRect(&window);
    caption.OffsetRect(window.TopLeft());
    CWnd* dockSite = GetDockSite();
    // The point travels as two 16-bit halves, so the receiver must read them as signed: on a
    // monitor left of the main one, -5 arrives as 65531.
    if (dockSite && caption.PtInRect(point))
        dockSite->SendMessage(ZYSTOOLBAR_POPUPMENU, reinterpret_cast<WPARAM>(m_hWnd),
                              MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
}

// ---- The stored record ----

ZYSPMiniFrameRecord CZYSPMiniFrameWnd::MakeRecord() const
{
    ZYSPMiniFrameRecord record;
    record.style = GetStyle();
    GetWindowRect(&record.rect);
    // Stores the full height, so that a frame saved while rolled up comes back unrolled. With a
    // top of 100 and a former height of 300, the bottom becomes 400.
    if (m_bRolledUp)
        record.rect.bottom = record.rect.top + m_nHeightBeforeRollUp;
    record.visible = IsWindowVisible();
    CZYSPBaseControlBar* bar = GetControlBar();
    record.barId = bar ? bar->GetDlgCtrlID() : 0;
    record.captionButtons = m_nCaptionButtons;
    record.pinned = m_bPinned;
    return record;
}

// Loading only creates the window and keeps the stored values; the bar is attached later by
// RestoreAfterLoad. A window that exists already keeps its place and style.
void CZYSPMiniFrameWnd::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        MakeRecord().Write(ar);
        return;
    }
    ZYSPMiniFrameRecord record;
    record.Read(ar);
    // Stands in for a parent argument, which Serialize cannot take, so it has to be set before the
    // frames are read.
    CWnd* parent = s_parentForLoading ? CWnd::FromHandle(s_parentForLoading) : nullptr;
    if (!m_hWnd && !CreateEx(0, L"", record.style, record.rect, parent, 0))
        AfxThrowArchiveException(CArchiveException::genericException);
    m_nRestoredEmbeddedBarID = record.barId;
    m_nCaptionButtons = record.captionButtons;
    m_bPinned = record.pinned;
}

BOOL CZYSPMiniFrameWnd::SaveState(LPCTSTR profileName, UINT index)
{
    // The state belongs to the bar, filed under this frame's index. An empty frame has nothing to
    // save and reports success.
    CZYSPBaseControlBar* bar = GetControlBar();
    return bar ? bar->SaveState(profileName, -1, static_cast<int>(index)) : TRUE;
}

BOOL CZYSPMiniFrameWnd::LoadState(LPCTSTR profileName, UINT index)
{
    CZYSPBaseControlBar* bar = GetControlBar();
    return bar ? bar->LoadState(profileName, -1, static_cast<int>(index)) : TRUE;
}

void CZYSPMiniFrameWnd::RestoreAfterLoad(CZYSPDockManager* dockManager)
{
    CZYSPBaseControlBar* bar = m_nRestoredEmbeddedBarID && dockManager
                                   ? dockManager->FindBarByID(static_cast<UINT>(m_nRestoredEmbeddedBarID), TRUE)
                                   : nullptr;
    // Without a bar that may float the frame has no purpose. DestroyWindow deletes the object, so
    // callers must not use the frame after this method unless they know it survived.
    if (!bar || !bar->CanFloat() || !bar->GetSafeHwnd()) {
        DestroyWindow();
        return;
    }
    // A bar standing as a tab now leaves its tabbed pane first; an
    // auto-hidden pane leaves its strip to float here.
    ZYSPTakeOutOfTab(bar, GetDockSite());
    if (auto* pane = DYNAMIC_DOWNCAST(CZYSPDockingControlBar, bar); pane && pane->IsAutoHideMode())
        pane->SetAutoHideMode(FALSE, CBRS_ALIGN_ANY, nullptr, FALSE);
    // The bar has to leave its present home before it gets a new parent: another floating frame
    // releases it, while a bar outside any frame is undocked. If it is here already, nothing is
    // released.
    CWnd* otherFrame = bar->GetParentMiniFrame(TRUE);
    if (otherFrame == this) {
        otherFrame = nullptr;
    } else if (!otherFrame) {
        bar->UndockControlBar(TRUE);
    } else if (auto* other = DYNAMIC_DOWNCAST(CZYSPMiniFrameWnd, otherFrame)) {
        other->RemoveControlBar(bar, FALSE, FALSE);
    }
    ::SetParent(bar->m_hWnd, m_hWnd);
    if (auto* movable = DYNAMIC_DOWNCAST(CZYSPControlBar, bar)) {
        movable->OnAfterChangeParent(otherFrame);
        movable->SetBarStyle(movable->GetBarStyle() | CBRS_FLOATING);
    }
    AddControlBar(bar);
    bar->CWnd::SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    bar->AdjustLayout();
    SizeToContent();
    // Border widths depend on the kind of bar, 3 pixels for a toolbar and system sizes otherwise,
    // so the non-client area is worked out again now that the bar is known.
    CWnd::SetWindowPos(nullptr, 0, 0, 0, 0,
                       SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A bar that has loaded its own state uses the visibility saved there; otherwise its present
    // style decides. The frame follows the bar, so the two show or hide together.
    const BOOL visible = bar->IsRestoredFromRegistry() ? bar->GetRecentVisibleState()
                                                       : (bar->GetStyle() & WS_VISIBLE) != 0;
    bar->ShowWindow(visible ? SW_SHOWNOACTIVATE : SW_HIDE);
    ShowWindow(visible ? SW_SHOWNOACTIVATE : SW_HIDE);
    SetCaptionButtons(m_nCaptionButtons);
    // Comes last, so that the bar fills the client area left after the sizing and frame changes
    // above.
    AdjustBarLayout();
}
