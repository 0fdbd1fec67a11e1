/*
 * Gives a toolkit bar its window, visibility, placement and saved state. Most placement work is
 * passed on to whatever holds the bar: its dock bar, its tab window, its mini frame or the dock
 * manager of its frame. CreateEx records that frame in m_pDockSite; without it the calls that need
 * a manager return FALSE or null. LoadState and Serialize only note the visibility in
 * m_bRecentVisibleState, which IsVisible reports for an untabbed bar while a dock state is being
 * restored. Size changes and ShowControlBar are reported to the row in m_pDockBarRow.
 */
#include "ZYSPBaseControlBar.h"

#include "classlib/DC.h"
#include "classlib/Dialog.h"
#include "classlib/FrameWnd.h"
#include "toolkit/commandbars/ZYSPControlBar.h"
#include "toolkit/commandbars/ZYSPLookReaders.h"
#include "toolkit/commandbars/ZYSPVisualManager.h"
#include "toolkit/controls/ZYSPBaseTabWnd.h"
#include "toolkit/docking/ZYSPBaseTabbedBar.h"
#include "toolkit/docking/ZYSPDockBar.h"
#include "toolkit/docking/ZYSPDockBarRow.h"
#include "toolkit/docking/ZYSPDockManager.h"
#include "toolkit/docking/ZYSPFrameKinds.h"
#include "toolkit/docking/ZYSPGlobalData.h"
#include "toolkit/docking/ZYSPGlobalUtils.h"
#include "toolkit/docking/ZYSPMultiMiniFrameWnd.h"
#include "toolkit/docking/ZYSPNames.h"
#include "toolkit/docking/ZYSPRegistry.h"

#include <windowsx.h>

namespace {

// A failed deferral has freed its batch already: the window then moves at
// once and no batch is handed back, so callers go on moving directly.
// A move that changes nothing is left out, as the class library's own bar
// layout does: each is a round trip to the window server, and a frame
// lays every bar out again on each size change. Compared where the move
// places it: in the parent's client area (the mini frame's or the frame's
// unless a dock bar holds the bar).
bool ChangesNothing(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    // These flags have an effect even when place and size stay the same, so a call with one of
    // them goes through.
    constexpr UINT kMore = SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED;
    if ((flags & kMore) || (!(flags & SWP_NOZORDER) && insertAfter) || !::IsWindow(window))
        return false;
    const RECT now = AfxGetRectInParent(window);
    // A part the flags exclude counts as unchanged. With SWP_NOSIZE, a window at 10,20 that is
    // sent to 10,20 is skipped whatever cx and cy say.
    const bool placed = (flags & SWP_NOMOVE) || (now.left == x && now.top == y);
    const bool sized = (flags & SWP_NOSIZE) || (now.right - now.left == cx && now.bottom - now.top == cy);
    return placed && sized;
}

// Returns the batch to go on with: the same one for a skipped move, the one DeferWindowPos hands
// back for a deferred move, null after a direct move. Callers must use the result in place of the
// handle they passed, since DeferWindowPos may return a different one.
HDWP DeferOrMove(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags, HDWP deferInfo)
{
    if (ChangesNothing(window, insertAfter, x, y, cx, cy, flags))
        return deferInfo;
    if (deferInfo) {
        if (HDWP next = ::DeferWindowPos(deferInfo, window, insertAfter, x, y, cx, cy, flags))
            return next;
    }
    ::SetWindowPos(window, insertAfter, x, y, cx, cy, flags);
    return nullptr;
}

const CString kBaseBarKeyName(L"ZYSPBaseControlBar");

// What the looks read of every bar.
const bool barFactsReader = ZYSPAddLookReader<ZYSPBarReader>([](const CZYSPBaseControlBar& bar, ZYSPBarFacts& facts) {
    facts.barStyle = bar.GetBarStyle();
    facts.floating = bar.IsFloating() != FALSE;
    facts.canFloat = bar.CanFloat() != FALSE;
});
const wchar_t kIsVisibleValue[] = L"IsVisible";

} // namespace

BOOL ZYSPIsKindOfClassNamed(const CObject* object, const char* className)
{
    // The class is looked up by name at run time, so its type need not be declared here. A null
    // object or an unknown name gives FALSE.
    CRuntimeClass* runtimeClass = CRuntimeClass::FromName(className);
    return object && runtimeClass && object->IsKindOf(runtimeClass);
}

// The base path is put in front as it is, so it must bring its own separator. Id 100 gives
// "name-100" for index -1 and "name-100a" for index 10, as the index is written in hexadecimal.
// Loading finds only what was saved with the same id and index.
CString ZYSPFormatBarKey(LPCTSTR basePath, LPCTSTR name, int id, int index)
{
    CString key;
    if (index == -1)
        key.Format(L"%s%s-%d", basePath, name, id);
    else
        key.Format(L"%s%s-%d%x", basePath, name, id, index);
    return key;
}

IMPLEMENT_DYNAMIC(CZYSPBaseControlBar, CWnd)

int CZYSPBaseControlBar::m_dockModeGlobal = 2;

BEGIN_MESSAGE_MAP(CZYSPBaseControlBar, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
END_MESSAGE_MAP()

CZYSPBaseControlBar::CZYSPBaseControlBar() = default;

CZYSPBaseControlBar::~CZYSPBaseControlBar()
{
    // The derived parts of the object are already gone here, so messages sent by DestroyWindow
    // reach only this class's versions of the virtual methods. A derived bar that has to act on
    // them must destroy its window earlier.
    if (m_hWnd)
        DestroyWindow();
}

BOOL CZYSPBaseControlBar::IsHorizontal() const
{
    return (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
}

BOOL CZYSPBaseControlBar::IsDocked() const
{
    // Only a bar alone in its mini frame floats: a pane among others in a
    // floating group is docked in it, and its caption drags it out.
    auto* miniFrame = DYNAMIC_DOWNCAST(CZYSPMiniFrameWnd, GetParentMiniFrame(TRUE));
    return !miniFrame || miniFrame->GetControlBarCount() != 1;
}

BOOL CZYSPBaseControlBar::IsTabbed() const
{
    return ZYSPIsKindOfClassNamed(GetParent(), "CZYSPBaseTabWnd");
}

// Looks for the tab window in the parent and, for a wrapped bar, one level higher. The index can
// be -1 even when a tab window is returned, so callers check both.
CZYSPBaseTabWnd* CZYSPBaseControlBar::GetTabWindow(int* index) const
{
    if (index)
        *index = -1;
    CWnd* parent = GetParent();
    if (!parent)
        return nullptr;
    // A bar of another kind sits in its tab through a wrapper.
    HWND tab = m_hWnd;
    auto* tabs = DYNAMIC_DOWNCAST(CZYSPBaseTabWnd, parent);
    if (!tabs && ZYSPIsKindOfClassNamed(parent, "CZYSPDockingCBWrapper")) {
        tabs = DYNAMIC_DOWNCAST(CZYSPBaseTabWnd, parent->GetParent());
        // The tab window's direct child is the wrapper, so the tab is searched by the wrapper's
        // handle and not by the bar's.
        tab = parent->m_hWnd;
    }
    if (tabs && index)
        *index = tabs->GetTabFromHwnd(tab);
    return tabs;
}

// For a bar directly in a tab window, the tab window must be visible and the bar's tab not hidden;
// the bar's own WS_VISIBLE is not asked. IsTabbed looks only at the direct parent, so a wrapped
// bar is judged by its own window style.
BOOL CZYSPBaseControlBar::IsVisible() const
{
    if (!IsTabbed()) {
        // During a restore the window style may not match the loaded state yet, so the noted state
        // counts.
        if (CZYSPDockManager::m_bRestoringDockState)
            return m_bRecentVisibleState;
        return (GetStyle() & WS_VISIBLE) != 0;
    }
    int index = -1;
    CZYSPBaseTabWnd* tabs = GetTabWindow(&index);
    if (!tabs || !(tabs->GetStyle() & WS_VISIBLE))
        return FALSE;
    return index >= 0 && tabs->IsTabVisible(index);
}

// Has a side effect despite being const: a bar with a window but no recorded site sets the global
// dialog flag when its parent is a dialog. IsPointNearDockSite relies on this.
CFrameWnd* CZYSPBaseControlBar::GetDockSiteFrame() const
{
    if (!m_pDockSite && GetSafeHwnd()) {
        CWnd* parent = GetParent();
        if (parent && parent->IsKindOf(RUNTIME_CLASS(CDialog)))
            zyspGlobalUtils.m_bDialogApp = TRUE;
    }
    return m_pDockSite;
}

int CZYSPBaseControlBar::GetDockingMode() const
{
    // Zero means that the bar has no mode of its own and follows the global one, which starts as
    // 2.
    return m_dockMode != 0 ? m_dockMode : m_dockModeGlobal;
}

HICON CZYSPBaseControlBar::GetBarIcon(BOOL big)
{
    // The flag is passed straight on as the icon kind, where 1 is the big icon and 0 the small
    // one, so callers must pass exactly TRUE or FALSE.
    return reinterpret_cast<HICON>(SendMessage(WM_GETICON, big));
}

// In a tab window the tab's detachable setting decides, and the bar's float capability bit is not
// looked at. That bit counts for an untabbed bar or when the tab is not found.
BOOL CZYSPBaseControlBar::CanFloat() const
{
    if (IsTabbed()) {
        int index = -1;
        CZYSPBaseTabWnd* tabs = GetTabWindow(&index);
        if (tabs && index >= 0)
            return tabs->IsTabDetachable(index);
    }
    return (m_dwControlBarStyle & ZYSP_CBRS_FLOAT) != 0;
}

void CZYSPBaseControlBar::SetAlignment(DWORD alignment)
{
    // Only the alignment bits are replaced; other bits in the argument are dropped and the bar's
    // other style bits stay.
    m_dwStyle = (m_dwStyle & ~CBRS_ALIGN_ANY) | (alignment & CBRS_ALIGN_ANY);
    OnAfterChangeAlignment(m_dwStyle);
}

void CZYSPBaseControlBar::ShowControlBar(BOOL show, BOOL delay, BOOL activate)
{
    // A lambda, so that each early return still leads to the notice to the row at the end. The
    // cases run from the outside in: dock bar, mini frame of a floating bar, plain window, then
    // tab.
    const auto place = [&] {
        // The row that holds the bar shows or hides it, and itself with it.
        if (m_pParentDockBar && m_pParentDockBar->ShowControlBar(this, show, delay))
            return;
        const BOOL tabbed = IsTabbed();
        if (!IsDocked() && !tabbed) {
            ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
            // The bar is alone in this mini frame, so the frame has to appear and vanish with it,
            // or an empty frame would stay on the screen.
            if (CWnd* miniFrame = GetParentMiniFrame())
                miniFrame->ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
            return;
        }
        int index = -1;
        CZYSPBaseTabWnd* tabs = GetTabWindow(&index);
        if (!tabs || index < 0) {
            ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
            // With delay set the layout is left to the caller, who can change several bars and lay
            // out once.
            if (!delay)
                AdjustDockingLayout();
            return;
        }
        auto* tabbedBar = DYNAMIC_DOWNCAST(CZYSPBaseTabbedBar, tabs->GetParent());
        if (!tabbedBar) {
            tabs->ShowTab(index, show, !delay, FALSE);
            return;
        }
        // A hidden tabbed bar of several tabs shows only this one.
        if (show && !(tabbedBar->GetStyle() & WS_VISIBLE) && tabs->GetTabsNum() > 1) {
            tabs->ShowTab(index, TRUE, !delay, TRUE);
            return;
        }
        tabs->ShowTab(index, show, !delay, FALSE);
        // Hiding the last visible tab hides the tabbed bar too, which would otherwise stay as an
        // empty pane.
        if (tabs->GetVisibleTabsNum() == 0)
            tabbedBar->ShowControlBar(show, delay, activate);
    };
    place();
    // Whichever way the bar was shown or hidden, its row hears of it.
    if (m_pDockBarRow)
        m_pDockBarRow->OnControlBarChanged();
}

// Climbs the whole parent chain, so it also finds a mini frame above a tab window or wrapper. The
// BOOL has no influence here.
CWnd* CZYSPBaseControlBar::GetParentMiniFrame(BOOL) const
{
    for (CWnd* parent = GetParent(); parent; parent = parent->GetParent()) {
        if (ZYSPIsKindOfClassNamed(parent, "CZYSPMiniFrameWnd"))
            return parent;
    }
    return nullptr;
}

BOOL CZYSPBaseControlBar::LoadState(LPCTSTR profileName, int id, int index)
{
    const CString basePath = BuildRegistryPath(zyspBaseControlBarsSection, profileName);
    // With -1 the id comes from the window, which must exist by then. SaveState does the same, so
    // both arrive at the same key.
    if (id == -1)
        id = GetDlgCtrlID();
    CZYSPRegistry registry(FALSE, TRUE);
    if (!registry.Open(ZYSPFormatBarKey(basePath, kBaseBarKeyName, id, index)))
        return FALSE;
    DWORD visible = 0;
    // A key without this value still counts as loaded and keeps the earlier state. Nothing is
    // shown or hidden here.
    if (registry.Read(kIsVisibleValue, visible))
        m_bRecentVisibleState = visible != 0;
    m_bIsRestoredFromRegistry = TRUE;
    return TRUE;
}

BOOL CZYSPBaseControlBar::SaveState(LPCTSTR profileName, int id, int index)
{
    const CString basePath = BuildRegistryPath(zyspBaseControlBarsSection, profileName);
    if (id == -1)
        id = GetDlgCtrlID();
    CZYSPRegistry registry(FALSE, FALSE);
    // A key or value that cannot be written is a failed save.
    return registry.CreateKey(ZYSPFormatBarKey(basePath, kBaseBarKeyName, id, index))
           && registry.Write(kIsVisibleValue, static_cast<DWORD>(IsVisible() ? 1 : 0));
}

HDWP CZYSPBaseControlBar::MoveWindow(CRect& rect, BOOL repaint, HDWP deferInfo)
{
    // A bar already there stays put (DeferOrMove).
    UINT flags = SWP_NOACTIVATE | SWP_NOZORDER;
    if (!repaint)
        flags |= SWP_NOREDRAW;
    return DeferOrMove(m_hWnd, nullptr, rect.left, rect.top, rect.Width(), rect.Height(), flags, deferInfo);
}

HDWP CZYSPBaseControlBar::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags,
                                       HDWP deferInfo)
{
    return DeferOrMove(m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, cx, cy, flags, deferInfo);
}

BOOL CZYSPBaseControlBar::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style,
                                   const RECT& rect, CWnd* parent, UINT id, DWORD controlBarStyle,
                                   CCreateContext* context)
{
    if (m_bCheckIdOnCreate) {
        // The search only warns in a debug build: ids stay the caller's duty.
        CZYSPDockManager* manager = zyspGlobalUtils.GetDockManager(parent);
        // The parent may be a frame with a manager of its own; if not, the manager of the frame it
        // belongs to is searched.
        if (!manager)
            manager = zyspGlobalUtils.GetDockManager(zyspGlobalData.GetDockSiteFrameWnd(parent));
        if (manager)
            manager->FindBarByID(id, TRUE);
    }

    // Added to the bits already there, so a style set before creation is kept.
    m_dwStyle |= style;
    m_dwControlBarStyle = controlBarStyle;

    if (m_lpszBarTemplateName) {
        if (!CreateDlg(m_lpszBarTemplateName, parent))
            return FALSE;
        ::SetClassLongPtrW(m_hWnd, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(::GetSysColorBrush(COLOR_BTNFACE)));
        // CreateDlg is given no control id, so it is set here, after the window exists. LoadState
        // and SaveState build their key from it.
        SetDlgCtrlID(static_cast<int>(id));
        if (!ExecuteDlgInit(m_lpszBarTemplateName)) {
            DestroyWindow();
            return FALSE;
        }
        // Records the size the template gave the window before any docking changes it.
        CRect windowRect;
        GetWindowRect(&windowRect);
        m_sizeDialog = windowRect.Size();
    } else {
        // The CBRS bits are the bar's; CBRS_GRIPPER would read as a dialog frame.
        if (!CWnd::CreateEx(exStyle, className, windowName, style & ~CBRS_ALL, rect, parent, id, context))
            return FALSE;
    }

    // Runs after the window has been created, so a WM_CREATE handler does not see the site
    // recorded here yet.
    if (parent && parent->IsFrameWnd())
        m_pDockSite = static_cast<CFrameWnd*>(parent);
    else
        m_pDockSite = zyspGlobalData.GetDockSiteFrameWnd(parent);
    return TRUE;
}

CSize CZYSPBaseControlBar::CalcFixedLayout(BOOL stretch, BOOL horizontal)
{
    if (!stretch)
        return CSize(0, 0);
    // 0x7FFF stands for as much as there is in the stretching direction: a horizontal bar gives
    // 32767 x 0, a vertical one 0 x 32767.
    return horizontal ? CSize(0x7FFF, 0) : CSize(0, 0x7FFF);
}

void CZYSPBaseControlBar::DoPaint(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    CRect clip;
    dc->GetClipBox(&clip);
    CZYSPVisualManager::GetInstance()->OnFillBarBackground(dc, this, client, clip);
}

void CZYSPBaseControlBar::AdjustDockingLayout(HDWP deferInfo)
{
    // A bar in a mini frame affects only that frame's layout; the main frame is left alone and the
    // batch goes unused.
    if (auto* miniFrame = DYNAMIC_DOWNCAST(CZYSPMiniFrameWnd, GetParentMiniFrame())) {
        miniFrame->AdjustBarLayout();
        return;
    }
    if (CFrameWnd* frame = GetDockSiteFrame())
        ZYSPAdjustFrameDockingLayout(frame, deferInfo);
}

CZYSPDockManager* CZYSPBaseControlBar::GetDockSiteDockManager() const
{
    CFrameWnd* frame = GetDockSiteFrame();
    return frame ? ZYSPFindFrameDockManager(frame) : nullptr;
}

BOOL CZYSPBaseControlBar::AddToDockManager(CZYSPBaseControlBar* bar, BOOL tail)
{
    CZYSPDockManager* manager = GetDockSiteDockManager();
    return manager ? manager->AddControlBar(bar, tail) : FALSE;
}

BOOL CZYSPBaseControlBar::RemoveFromDockManager(CZYSPBaseControlBar* bar, BOOL destroy, BOOL adjustLayout,
                                                BOOL autoHide)
{
    CZYSPDockManager* manager = GetDockSiteDockManager();
    if (!manager)
        return FALSE;
    // The flag picks which of the manager's two lists must hold the bar. A bar found only in the
    // other list gives FALSE and nothing is removed.
    const CObList& list = autoHide ? manager->GetAutoHideBars() : manager->GetBars();
    if (!list.Find(bar))
        return FALSE;
    manager->RemoveControlBarFromDockManager(bar, destroy, adjustLayout, autoHide);
    return TRUE;
}

BOOL CZYSPBaseControlBar::IsPointNearDockSite(CPoint point, DWORD& alignment, BOOL& outer) const
{
    // Without a frame the answer is the dialog flag, which this very call may just have set;
    // alignment and outer then keep the caller's values.
    if (!GetDockSiteFrame())
        return zyspGlobalUtils.m_bDialogApp;
    CZYSPDockManager* manager = GetDockSiteDockManager();
    return manager ? manager->IsPointNearDockBar(point, alignment, outer) : FALSE;
}

BOOL CZYSPBaseControlBar::InsertControlBar(CZYSPBaseControlBar* bar, CZYSPBaseControlBar* target, BOOL after)
{
    // A bar already in a multi mini frame is inserted there and the manager is not asked. A null
    // bar goes on to the manager.
    if (auto* multi = DYNAMIC_DOWNCAST(CZYSPMultiMiniFrameWnd, bar ? bar->GetParentMiniFrame(TRUE) : nullptr))
        return multi->InsertControlBar(bar, target, after);
    CZYSPDockManager* manager = GetDockSiteDockManager();
    return manager ? manager->InsertControlBar(bar, target, after) : FALSE;
}

void CZYSPBaseControlBar::DockControlBarToFrame(BOOL useRecordedFrame)
{
    // Either the site noted at creation or the one found from the bar's present parents; the two
    // can differ once the bar has been moved to another parent.
    CFrameWnd* frame = useRecordedFrame ? m_pDockSite : zyspGlobalData.GetDockSiteFrameWnd(this);
    if (!frame)
        return;
    // The toolkit's frames all dock through their dock manager.
    if (CZYSPDockManager* manager = ZYSPFindFrameDockManager(frame))
        manager->DockControlBar(this, 0, nullptr);
}

CZYSPBaseControlBar* CZYSPBaseControlBar::ControlBarFromPoint(CPoint point, int sensitivity, bool exactBar,
                                                              CRuntimeClass* runtimeClass) const
{
    CZYSPDockManager* manager = GetDockSiteDockManager();
    return manager ? manager->ControlBarFromPoint(point, sensitivity, exactBar, runtimeClass) : nullptr;
}

void CZYSPBaseControlBar::Serialize(CArchive& ar)
{
    CWnd::Serialize(ar);
    if (ar.IsStoring()) {
        // Two DWORDs after CWnd's own data, alignment first. The reading branch must keep this
        // order and these sizes, or whatever follows in the archive is misread.
        ar << static_cast<DWORD>(m_dwStyle & CBRS_ALIGN_ANY) << static_cast<DWORD>(IsVisible() ? 1 : 0);
    } else {
        DWORD alignment = 0;
        DWORD visible = 0;
        ar >> alignment >> visible;
        m_dwStyle |= alignment;
        m_bRecentVisibleState = visible != 0;
    }
}

BOOL CZYSPBaseControlBar::PreTranslateMessage(MSG* msg)
{
    if (CWnd::PreTranslateMessage(msg))
        return TRUE;
    // In context-help mode the frame's own loop takes every message.
    if (CFrameWnd* topFrame = GetTopLevelFrame(); topFrame && topFrame->m_bHelpMode)
        return FALSE;
    // The owner and its parent frames get the message before the bar's own input handling, so that
    // their accelerators are tried first. The first one that takes it ends the chain.
    for (CWnd* owner = GetOwner(); owner; owner = owner->GetParentFrame()) {
        if (owner->PreTranslateMessage(msg))
            return TRUE;
    }
    return PreTranslateInput(msg);
}

LRESULT CZYSPBaseControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A row must not keep a bar whose window is gone.
    if (message == WM_DESTROY && m_pDockBarRow) {
        if (auto* bar = DYNAMIC_DOWNCAST(CZYSPControlBar, this))
            m_pDockBarRow->GetDockBar()->RemoveControlBar(bar);
    }
    // The listed messages are notices that controls send to their parent. The bar tries its own
    // handlers first and then passes them to its owner, whose result is returned; everything else
    // takes the normal path.
    switch (message) {
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
    case WM_NOTIFY:
    case WM_COMMAND:
        break;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }

    LRESULT result = 0;
    if (OnWndMsg(message, wParam, lParam, &result))
        return result;
    CWnd* owner = GetOwner();
    result = owner ? owner->SendMessage(message, wParam, lParam) : 0;

    // A tooltip's request that the owner left empty goes to the bar's own
    // tooltip handling.
    if (message == WM_NOTIFY && lParam) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        BOOL empty = FALSE;
        if (header->code == TTN_NEEDTEXTW) {
            const auto* text = reinterpret_cast<const NMTTDISPINFOW*>(lParam);
            // lpszText may hold a resource id instead of a pointer, so it is tested before its
            // first character is read. Such an id counts as text.
            const bool noText = text->szText[0] == 0
                                && (!text->lpszText || (!IS_INTRESOURCE(text->lpszText) && text->lpszText[0] == 0));
            empty = noText && text->hinst == nullptr;
        } else if (header->code == TTN_NEEDTEXTA) {
            const auto* text = reinterpret_cast<const NMTTDISPINFOA*>(lParam);
            empty = text->szText[0] == 0 && (text->lpszText == nullptr || text->lpszText[0] == 0);
        }
        if (empty)
            result = CWnd::WindowProc(message, wParam, lParam);
    }
    return result;
}

void CZYSPBaseControlBar::OnPaint()
{
    // Created even for a hidden bar: it validates the update region, without which Windows would
    // keep sending WM_PAINT.
    CPaintDC dc(this);
    if (GetStyle() & WS_VISIBLE)
        DoPaint(&dc);
}

void CZYSPBaseControlBar::OnSize(UINT, int, int)
{
    Default();
    // The row is told after the default handling of the new size.
    if (m_pDockBarRow)
        m_pDockBarRow->OnControlBarChanged();
}

LRESULT CZYSPBaseControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    // A hidden bar, or one in a hidden dock bar, skips the update of its buttons during idle time.
    if (!(GetStyle() & WS_VISIBLE))
        return 0;
    // A docked bar's parent is its dock bar.
    if (m_pParentDockBar && !(GetParent()->GetStyle() & WS_VISIBLE))
        return 0;
    CWnd* owner = GetOwner();
    // Command updates go to the owner if it is a frame, otherwise to the dock site's frame. wParam
    // says whether commands without a handler are disabled.
    CFrameWnd* target = owner && owner->IsFrameWnd() ? static_cast<CFrameWnd*>(owner)
                                                     : zyspGlobalData.GetDockSiteFrameWnd(this);
    OnUpdateCmdUI(target, static_cast<BOOL>(wParam));
    return 0;
}

LRESULT CZYSPBaseControlBar::OnHelpHitTest(WPARAM, LPARAM lParam)
{
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    const INT_PTR hit = OnToolHitTest(point, nullptr);
    // A hit tool's id is moved up by 0x10000 and the bar's own id by 0x50000, which keeps the two
    // ranges apart: tool 0x8001 gives 0x18001, bar 0xE800 gives 0x5E800. A bar with id 0 and no
    // tool hit gives 0.
    if (hit != -1)
        return static_cast<LRESULT>(hit) + 0x10000;
    const int id = GetDlgCtrlID();
    return id != 0 ? id + 0x50000 : 0;
}
