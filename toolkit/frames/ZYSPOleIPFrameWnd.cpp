/*
 * Keeps a server's docking bars, menus and popups working while it is active in place inside an
 * OLE container's window. Both in-place frame classes pass their shared work to
 * CZYSPInPlaceFrameCore, which uses the frame's own m_Impl and dock manager. When
 * OnCreateControlBars brings a plain container frame, the core puts a CZYSPOleCntrFrameWnd on the
 * same window; that wrapper lays out the bars docked there and is found again through m_pMainFrame
 * for idle updates and teardown. Activation borrows the designated menu role and deactivation or
 * destruction gives it back. The frame's destructor calls DestroyServerBars before its base class
 * is destroyed.
 */
#include "ZYSPOleIPFrameWnd.h"

#include "toolkit/commandbars/ZYSPBaseControlBar.h"
#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/docking/ZYSPFrameKinds.h"

#include "classlib/AfxRes.h"
#include "classlib/Print.h"
#include "classlib/View.h"

#include <vector>

// The wrapper gets run-time type checks without creation by class, as it is built around an
// in-place frame. The two in-place frames can also be created from their runtime class, which is
// how a document template makes them.
IMPLEMENT_DYNAMIC(CZYSPOleCntrFrameWnd, COleCntrFrameWnd)
IMPLEMENT_DYNCREATE(CZYSPOleIPFrameWnd, COleIPFrameWnd)
IMPLEMENT_DYNCREATE(CZYSPOleDocIPFrameWnd, COleDocIPFrameWnd)

namespace {

// Each of these objects ties a runtime class to its rank when it is constructed, during static
// initialisation, before any frame exists.
const CZYSPFrameKind<CZYSPOleIPFrameWnd> inPlaceFrameKind(RUNTIME_CLASS(CZYSPOleIPFrameWnd),
                                                          ZYSPFrameRank::oleInPlaceFrame);
const CZYSPFrameKind<CZYSPOleDocIPFrameWnd> docInPlaceFrameKind(RUNTIME_CLASS(CZYSPOleDocIPFrameWnd),
                                                                ZYSPFrameRank::oleDocInPlaceFrame);
const CZYSPFrameKind<CZYSPOleCntrFrameWnd> containerFrameKind(RUNTIME_CLASS(CZYSPOleCntrFrameWnd),
                                                              ZYSPFrameRank::oleContainerFrame);

// A print preview view in preview mode takes the client area the bars leave.
void PlacePreviewView(CFrameWnd* frame, CZYSPDockManager& manager)
{
    CView* view = frame->GetActiveView();
    // The view class is matched by name, so this file needs no header for it.
    if (!manager.IsPrintPreviewValid() || !ZYSPIsKindOfClassNamed(view, "CZYSPPrintPreviewView"))
        return;
    const CRect bounds = manager.GetClientAreaBounds();
    // SetWindowPos wants a size, not a right and bottom edge: bounds of (0, 26, 800, 600) place
    // the view at 0, 26 with size 800 by 574. SWP_NOZORDER makes the null insert-after window
    // irrelevant.
    view->SetWindowPos(nullptr, bounds.left, bounds.top, bounds.Width(), bounds.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

// ---- The container wrapper ----

BEGIN_MESSAGE_MAP(CZYSPOleCntrFrameWnd, COleCntrFrameWnd)
    ON_WM_SIZE()
    ON_WM_SIZING()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CZYSPOleCntrFrameWnd::CZYSPOleCntrFrameWnd(COleIPFrameWnd* inPlaceFrame) : COleCntrFrameWnd(inPlaceFrame) {}

CZYSPOleCntrFrameWnd::~CZYSPOleCntrFrameWnd()
{
    // The destructor's body still has m_dockManager to work with, as members are destroyed after
    // it.
    DestroyServerBars();
}

// Works in three passes: collect the mini frames and bars, detach each from the manager while
// noting its window handle, then destroy the windows. The passes must stay apart, because
// detaching changes the lists and destroying can delete the objects. The in-place frame's
// destructor calls this too, so it may run before the wrapper's own destructor does.
void CZYSPOleCntrFrameWnd::DestroyServerBars()
{
    // Only what the dock manager holds: the container's own windows are not
    // the server's to destroy. The manager lets go of each first, as the
    // dock bars delete themselves with their windows.
    std::vector<CWnd*> miniFrames;
    // The pointers are copied out first because the removals below change the manager's lists,
    // which must not happen while a POSITION is walking them.
    std::vector<CZYSPBaseControlBar*> bars;
    for (POSITION at = m_dockManager.GetMiniFrames().GetHeadPosition(); at;) {
        // GetNext advances the position whether or not the cast succeeds, so an entry of another
        // type is skipped and the loop still ends.
        if (auto* frame = DYNAMIC_DOWNCAST(CWnd, m_dockManager.GetMiniFrames().GetNext(at)))
            miniFrames.push_back(frame);
    }
    for (POSITION at = m_dockManager.GetBars().GetHeadPosition(); at;) {
        if (auto* bar = DYNAMIC_DOWNCAST(CZYSPBaseControlBar, m_dockManager.GetBars().GetNext(at)))
            bars.push_back(bar);
    }
    // Handles are kept instead of object pointers: a bar may delete itself with its window, and
    // its pointer would then dangle, while a handle can still be tested.
    std::vector<HWND> windows;
    for (CWnd* frame : miniFrames) {
        // The handle is read before the removal, the last point at which this loop relies on the
        // object. A frame without a window yields a null handle, which the IsWindow test below
        // passes over.
        windows.push_back(frame->GetSafeHwnd());
        m_dockManager.RemoveMiniFrame(frame);
    }
    for (CZYSPBaseControlBar* bar : bars) {
        windows.push_back(bar->GetSafeHwnd());
        m_dockManager.RemoveControlBarFromDockManager(bar, FALSE, FALSE, FALSE);
    }
    // Layout is switched off once the manager has let go of the bars and before their windows go.
    // This method does not switch it on again.
    m_dockManager.EnableLayout(FALSE);
    for (HWND window : windows) {
        // Destroying a window also destroys its children, so a later handle may already be dead.
        // If mini frame M is the parent of bar B, the list is M, B; destroying M takes B with it,
        // and the test then skips B.
        if (::IsWindow(window))
            ::DestroyWindow(window);
    }
}

// Places the bars first and then gives the container's main pane what is left, so the order
// matters: the client area bounds are read after the manager has done its layout.
void CZYSPOleCntrFrameWnd::AdjustDockingLayout(HDWP hdwp)
{
    // Moving windows sends size messages, and OnSize calls this method again. A call that arrives
    // while the manager is adjusting returns at once, leaving the outer call to finish.
    if (m_dockManager.IsInAdjustLayout())
        return;
    m_dockManager.AdjustDockingLayout(hdwp);
    // Without a child of this id the bars are still laid out and no view is moved.
    if (CWnd* view = GetDlgItem(AFX_IDW_PANE_FIRST))
        ZYSPPlaceFrameView(view, m_dockManager.GetClientAreaBounds());
}

BOOL CZYSPOleCntrFrameWnd::OnMoveMiniFrame(CWnd* miniFrame)
{
    return m_dockManager.OnMoveMiniFrame(miniFrame);
}

void CZYSPOleCntrFrameWnd::RecalcLayout(BOOL bNotify)
{
    // The class library's layout runs on each call, even a nested one, because the flag below
    // covers just the dock manager's part.
    COleCntrFrameWnd::RecalcLayout(bNotify);
    // The wrapper object can exist without a window: it is constructed first and attached to the
    // container's handle afterwards.
    if (m_bInRecalc || !m_hWnd)
        return;
    m_bInRecalc = TRUE;
    m_dockManager.RecalcLayout(bNotify);
    // Comes after the manager's layout, since the preview view is sized from the area the bars
    // leave. The flag is still set here, so a layout request caused by moving the view does not
    // start the manager's pass again.
    PlacePreviewView(this, m_dockManager);
    m_bInRecalc = FALSE;
}

void CZYSPOleCntrFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    COleCntrFrameWnd::OnSize(nType, cx, cy);
    // A minimised window has no useful client area, and laying out against it would squeeze the
    // bars. The size message sent on restore brings the layout back.
    if (nType != SIZE_MINIMIZED)
        AdjustDockingLayout();
}

void CZYSPOleCntrFrameWnd::OnSizing(UINT, LPRECT rect)
{
    // Default passes the message on with its original parameters, so the rectangle is tested after
    // the default handling has had its chance to change it.
    Default();
    if (CZYSPFrameImpl::SizingChangesSize(this, rect))
        AdjustDockingLayout();
}

LRESULT CZYSPOleCntrFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam)
{
    // The class library updates its own bars first, then the server's bars held by the dock
    // manager follow.
    COleCntrFrameWnd::OnIdleUpdateCmdUI(wParam, lParam);
    return UpdateServerBars();
}

// Kept apart from the message handler so that the in-place frame can call it from its own idle
// update, through CZYSPInPlaceFrameCore::OnIdleUpdate, without a message to the container's
// window.
LRESULT CZYSPOleCntrFrameWnd::UpdateServerBars()
{
    m_dockManager.SendMessageToMiniFrames(WM_IDLEUPDATECMDUI, 0, 0);
    for (POSITION at = m_dockManager.GetBars().GetHeadPosition(); at;) {
        auto* bar = DYNAMIC_DOWNCAST(CWnd, m_dockManager.GetBars().GetNext(at));
        // SendMessageToDescendants reaches the windows inside the bar at every depth, but not the
        // bar itself. The first TRUE is the message's request to disable commands that have no
        // handler; the last limits the walk to windows with a permanent CWnd object.
        if (bar && ::IsWindow(bar->GetSafeHwnd()))
            bar->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    }
    return 0;
}

// ---- What the in-place frames share ----

void CZYSPInPlaceFrameCore::GiveBackMenuFrame()
{
    // Another frame may have taken the role since this one was activated. Its claim must stand, so
    // the role is handed back only while this frame still holds it.
    if (CZYSPFrameImpl::GetDesignatedMenuFrame() != m_frame)
        return;
    // The predecessor is remembered by handle because it may have been destroyed in the meantime.
    // The permanent map finds an object just for a handle it still knows, so a null or forgotten
    // handle gives null and the role is left with no frame.
    auto* previous = DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(m_hwndPrevMenuFrame));
    CZYSPFrameImpl::SetDesignatedMenuFrame(previous && ::IsWindow(m_hwndPrevMenuFrame) ? previous : nullptr);
}

// Claims the menu role on activation and returns it on deactivation. The frame classes call this
// before their base handler when activating and after it when deactivating.
void CZYSPInPlaceFrameCore::OnActivate(UINT state)
{
    if (state == WA_INACTIVE) {
        m_impl.DeactivateMenu();
        // SendMessage returns after the popup has handled the close, so this happens while the
        // frame still holds the menu role.
        if (CWnd* popup = CZYSPFrameImpl::GetActivePopup())
            popup->SendMessage(WM_CLOSE);
        GiveBackMenuFrame();
        return;
    }
    // The predecessor is stored just when the role really changes hands. If container frame A has
    // it and this frame is activated twice, the first call stores A and the second changes
    // nothing, so deactivation returns the role to A. Without the test the second call would store
    // this frame as its own predecessor.
    if (CZYSPFrameImpl::GetDesignatedMenuFrame() != m_frame) {
        CFrameWnd* current = CZYSPFrameImpl::GetDesignatedMenuFrame();
        m_hwndPrevMenuFrame = current ? current->GetSafeHwnd() : nullptr;
        CZYSPFrameImpl::SetDesignatedMenuFrame(m_frame);
    }
    // On activation by a mouse click, pending painting is done at once instead of waiting for the
    // queue to empty.
    if (state == WA_CLICKACTIVE)
        m_frame->UpdateWindow();
}

// Runs before the base class handles the destruction. The designated menu frame is a plain
// pointer, so a frame that went without giving the role back would leave it dangling.
void CZYSPInPlaceFrameCore::OnDestroying()
{
    if (CWnd* popup = CZYSPFrameImpl::GetActivePopup())
        popup->SendMessage(WM_CLOSE);
    GiveBackMenuFrame();
    m_impl.DeactivateMenu();
}

void CZYSPInPlaceFrameCore::RecalcLayout(BOOL notify)
{
    // Frames can be asked for a layout before their window exists or after it has gone, and a
    // nested request is ignored while the manager is moving windows. The frame's own RecalcLayout
    // has already run its base version by this point.
    if (m_bInRecalc || !m_frame->GetSafeHwnd())
        return;
    m_bInRecalc = TRUE;
    m_dockManager.RecalcLayout(notify);
    PlacePreviewView(m_frame, m_dockManager);
    m_bInRecalc = FALSE;
}

void CZYSPInPlaceFrameCore::OnIdleUpdate()
{
    m_dockManager.SendMessageToMiniFrames(WM_IDLEUPDATECMDUI, 0, 0);
    // The cast fails for a null or plain container frame, and then just this frame's mini frames
    // are updated.
    if (auto* wrapper = DYNAMIC_DOWNCAST(CZYSPOleCntrFrameWnd, m_frame->m_pMainFrame))
        wrapper->UpdateServerBars();
}

// Swaps the container frame object for a wrapper that can dock bars, while the window itself stays
// the same. A null frame, one of another type, or one that is already a wrapper is left alone, so
// a repeated call does not wrap twice. The result is TRUE in each case.
BOOL CZYSPInPlaceFrameCore::OnCreateControlBars(CFrameWnd* containerFrame)
{
    auto* given = DYNAMIC_DOWNCAST(COleCntrFrameWnd, containerFrame);
    if (!given || given->IsKindOf(RUNTIME_CLASS(CZYSPOleCntrFrameWnd)))
        return TRUE;
    auto* wrapper = new CZYSPOleCntrFrameWnd(m_frame);   // owned by the in-place frame from here
    // The handle is taken out before the old object is deleted, as the destructor of a CWnd still
    // attached would destroy the container's window.
    HWND window = given->Detach();
    // The in-place frame may refer to the given object as its document frame or its main frame.
    // Both pointers are compared and redirected before the delete, or one would be left pointing
    // at freed memory.
    if (m_frame->m_pDocFrame == given)
        m_frame->m_pDocFrame = wrapper;
    if (m_frame->m_pMainFrame == given)
        m_frame->m_pMainFrame = wrapper;
    delete given;
    // Attaching waits until the old object has let go, since a window handle maps to one permanent
    // CWnd at a time. The dock manager is bound last, when the wrapper has its window.
    wrapper->Attach(window);
    wrapper->BindDockManager();
    return TRUE;
}

BOOL CZYSPInPlaceFrameCore::OnShowPopupMenu(CWnd* popup)
{
    m_impl.OnShowPopupMenu(popup);
    return TRUE;
}

void CZYSPInPlaceFrameCore::OnClosePopupMenu(CWnd* popup)
{
    // Closing a popup clears the active one only if they are the same. When popup B has replaced
    // A, a late close of A leaves B registered.
    if (popup && CZYSPFrameImpl::GetActivePopup() == popup)
        m_impl.OnShowPopupMenu(nullptr);
}

// ---- The in-place frames ----

#define ZYSP_IN_PLACE_FRAME_MESSAGES(Frame)                                                                           \
    ON_WM_ACTIVATE()                                                                                                  \
    ON_WM_CLOSE()                                                                                                     \
    ON_WM_DESTROY()                                                                                                   \
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)                                                                 \
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateBarMenu)                                                            \
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateBarMenu)                                                         \
    ON_UPDATE_COMMAND_UI(ID_VIEW_REBAR, OnUpdateBarMenu)                                                              \
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnBarCheck)                                                                        \
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnBarCheck)                                                                     \
    ON_COMMAND_EX(ID_VIEW_REBAR, OnBarCheck)

// ON_COMMAND_EX passes the command id to its handler, so one OnBarCheck serves the toolbar, status
// bar and rebar commands, and OnUpdateBarMenu reads the id from its CCmdUI in the same way. Both
// frame classes use the same entries; each map names its own base, to which messages without an
// entry go on.
BEGIN_MESSAGE_MAP(CZYSPOleIPFrameWnd, COleIPFrameWnd)
    ZYSP_IN_PLACE_FRAME_MESSAGES(CZYSPOleIPFrameWnd)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CZYSPOleDocIPFrameWnd, COleDocIPFrameWnd)
    ZYSP_IN_PLACE_FRAME_MESSAGES(CZYSPOleDocIPFrameWnd)
END_MESSAGE_MAP()

// The two frame classes differ only in their class-library base: one
// definition serves both.
#define ZYSP_DEFINE_IN_PLACE_FRAME(Frame, Base)                                                                       \
    Frame::Frame() : m_Impl(this), m_core(this, m_Impl, m_dockManager) { m_dockManager.Create(this); }               \
                                                                                                                      \
    Frame::~Frame()                                                                                                   \
    {                                                                                                                 \
        /* The server's bars leave the container before the wrappers go. */                                         \
        if (auto* wrapper = DYNAMIC_DOWNCAST(CZYSPOleCntrFrameWnd, m_pMainFrame))                                     \
            wrapper->DestroyServerBars();                                                                             \
    }                                                                                                                 \
                                                                                                                      \
    BOOL Frame::PreCreateWindow(CREATESTRUCTW& cs)                                                                    \
    {                                                                                                                 \
        m_Impl.SetDockManager(&m_dockManager);                                                                        \
        return Base::PreCreateWindow(cs);                                                                             \
    }                                                                                                                 \
                                                                                                                      \
    BOOL Frame::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)         \
    {                                                                                                                 \
        m_Impl.SetResourceId(nIDResource);                                                                            \
        return Base::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext);                                    \
    }                                                                                                                 \
                                                                                                                      \
    void Frame::RecalcLayout(BOOL bNotify)                                                                            \
    {                                                                                                                 \
        Base::RecalcLayout(bNotify);                                                                                  \
        m_core.RecalcLayout(bNotify);                                                                                 \
    }                                                                                                                 \
                                                                                                                      \
    void Frame::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState)                                           \
    {                                                                                                                 \
        m_dockManager.SetPrintPreviewMode(bPreview, pState);                                                          \
        const DWORD barStates = pState ? pState->dwStates : 0;                                                        \
        Base::OnSetPreviewMode(bPreview, pState);                                                                     \
        if (pState)                                                                                                   \
            pState->dwStates = barStates;                                                                             \
        RecalcLayout(TRUE);                                                                                           \
    }                                                                                                                 \
                                                                                                                      \
    BOOL Frame::PreTranslateMessage(MSG* pMsg)                                                                        \
    {                                                                                                                 \
        if (ZYSPFilterFrameMessage(m_Impl, this, pMsg, false) == ZYSPFilterConsumed)                                  \
            return TRUE;                                                                                              \
        return Base::PreTranslateMessage(pMsg);                                                                       \
    }                                                                                                                 \
                                                                                                                      \
    BOOL Frame::OnCreateControlBars(CFrameWnd* pWndFrame, CFrameWnd*)                                                 \
    {                                                                                                                 \
        return m_core.OnCreateControlBars(pWndFrame);                                                                 \
    }                                                                                                                 \
                                                                                                                      \
    void Frame::OnActivate(UINT state, CWnd* other, BOOL minimized)                                                   \
    {                                                                                                                 \
        /* The frame claims the menu role before the class library moves the focus, which deactivates */             \
        /* the frame that had it. */                                                                                  \
        if (state != WA_INACTIVE)                                                                                     \
            m_core.OnActivate(state);                                                                                 \
        Base::OnActivate(state, other, minimized);                                                                    \
        if (state == WA_INACTIVE)                                                                                     \
            m_core.OnActivate(state);                                                                                 \
    }                                                                                                                 \
                                                                                                                      \
    void Frame::OnClose()                                                                                             \
    {                                                                                                                 \
        m_Impl.OnCloseFrame();                                                                                        \
        Base::OnClose();                                                                                              \
    }                                                                                                                 \
                                                                                                                      \
    void Frame::OnDestroy()                                                                                           \
    {                                                                                                                 \
        m_core.OnDestroying();                                                                                        \
        ZYSPBeginFrameDestroy(this, m_hAccelTable, m_dockManager, m_Impl);                                            \
        Base::OnDestroy();                                                                                            \
    }                                                                                                                 \
                                                                                                                      \
    LRESULT Frame::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam)                                                    \
    {                                                                                                                 \
        Base::OnIdleUpdateCmdUI(wParam, lParam);                                                                      \
        m_core.OnIdleUpdate();                                                                                        \
        return 0;                                                                                                     \
    }

ZYSP_DEFINE_IN_PLACE_FRAME(CZYSPOleIPFrameWnd, COleIPFrameWnd)
ZYSP_DEFINE_IN_PLACE_FRAME(CZYSPOleDocIPFrameWnd, COleDocIPFrameWnd)
