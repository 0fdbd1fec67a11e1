/*
 * Implements the bar that a user drags to resize docked panes, together with its link to the
 * container tree that holds them. A default slider creates the tree in CreateEx and deletes it in
 * OnNcDestroy, and the pane methods pass their work to that tree and then bring the slider's
 * visibility in line. A drag runs from OnLButtonDown through OnMouseMove to StopTracking: only an
 * outline moves until the button is released, when MoveSlider resizes the tree and places the
 * window. Serialize stores the slider with its tree and creates the window anew when loading.
 */
#include "ZYSPSlider.h"

#include "ZYSPBarContainer.h"
#include "ZYSPBarContainerManager.h"
#include "ZYSPDockingControlBar.h"
#include "ZYSPGlobalData.h"
#include "ZYSPGlobalUtils.h"

#include "classlib/Archive.h"
#include "classlib/DC.h"
#include "classlib/Exceptions.h"
#include "classlib/FrameWnd.h"

IMPLEMENT_DYNCREATE(CZYSPSlider, CZYSPBaseControlBar)

BEGIN_MESSAGE_MAP(CZYSPSlider, CZYSPBaseControlBar)
    ON_WM_CREATE()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_CANCELMODE()
    ON_WM_PAINT()
    ON_WM_NCDESTROY()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CZYSPSlider::CZYSPSlider(BOOL defaultSlider, CWnd* parent)
    : m_bDefaultSlider(defaultSlider), m_pParentWndForSerialize(parent)
{
}

CZYSPSlider::~CZYSPSlider() = default;

// ---- Creation ----

BOOL CZYSPSlider::Create(DWORD sliderStyle, const RECT& rect, CWnd* parent, int id, CCreateContext* context)
{
    return CreateEx(0, sliderStyle, rect, parent, id, context);
}

// Sets the slider's fields before the window exists, since creating it already runs OnCreate.
// Thickness is taken across the bar: a vertical slider of 4 by 300 gets an m_nWidth of 4, and a
// style without ZYSP_SS_VERT uses the height.
BOOL CZYSPSlider::CreateEx(DWORD exStyle, DWORD sliderStyle, const RECT& rect, CWnd* parent, int id,
                           CCreateContext* context)
{
    const CString className = ZYSPBarWindowClass(L"ZYSSlider");
    m_nID = id;
    m_dwSliderStyle = sliderStyle;
    const CRect bounds(rect);
    m_nWidth = (sliderStyle & ZYSP_SS_VERT) ? bounds.Width() : bounds.Height();

    CFrameWnd* frame = parent && parent->IsFrameWnd() ? static_cast<CFrameWnd*>(parent)
                                                      : zyspGlobalData.GetDockSiteFrameWnd(parent);
    // The tree is given the caller's parent, so this must come before parent is replaced by the
    // frame below. A tree that is already attached is kept.
    if (m_bDefaultSlider && !m_pContainerManager) {
        m_pContainerManager = new CZYSPBarContainerManager;
        m_pContainerManager->Create(parent, this);
    }
    // A tree inside a floating frame keeps its sliders there, beside its
    // panes: only the frame's own sides take theirs from the frame.
    if (frame && !ZYSPIsKindOfClassNamed(parent, "CZYSPMiniFrameWnd"))
        parent = frame;
    m_pDockSite = frame;
    return CWnd::CreateEx(exStyle, className, L"", sliderStyle | WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                          rect, parent, static_cast<UINT>(id), context);
}

int CZYSPSlider::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CZYSPBaseControlBar::OnCreate(lpcs) == -1)
        return -1;
    // OnSetCursor takes its cursors from the global data, so they are loaded before the mouse can
    // reach the window.
    zyspGlobalData.LoadSplitCursors();
    return 0;
}

void CZYSPSlider::OnNcDestroy()
{
    // The object goes with its window: no list of the frame may keep it.
    RemoveFromDockManager(this, FALSE, FALSE, FALSE);
    // Other calls pass m_bAutoHideMode as the last argument. Using both values here takes the
    // slider out whichever mode it was listed under.
    RemoveFromDockManager(this, FALSE, FALSE, TRUE);
    // The tree must forget this slider before either goes away. Only a default slider owns its
    // tree; another one just drops the pointer.
    if (CZYSPBarContainerManager* manager = m_pContainerManager) {
        manager->RemoveSlider(this);
        if (m_bDefaultSlider)
            delete manager;
        m_pContainerManager = nullptr;
    }
    // Comes last, so that no member is touched after the base class has finished with the window.
    CZYSPBaseControlBar::OnNcDestroy();
}

// ---- Overrides of the root bar ----

BOOL CZYSPSlider::AllowFloating() const
{
    return m_pContainerManager ? m_pContainerManager->CanAnyBarAllowInsertBefore() : TRUE;
}

CSize CZYSPSlider::CalcFixedLayout(BOOL, BOOL)
{
    CRect window;
    GetWindowRect(&window);
    CSize size = window.Size();
    if (m_pContainerManager) {
        CRect tree;
        m_pContainerManager->GetWindowRect(tree);
        size += tree.Size();
    }
    return size;
}

// ---- Panes ----

void CZYSPSlider::AddControlBar(CZYSPDockingControlBar* bar)
{
    if (!m_pContainerManager)
        return;
    m_pContainerManager->AddControlBar(bar);
    CheckVisibility();
}

// Puts a pane back where it was last docked. The node that held the pane itself is preferred, then
// the node that held its tabbed bar; with neither remembered the result is null and the tree is
// unchanged.
CZYSPBaseControlBar* CZYSPSlider::AddRecentControlBar(CZYSPDockingControlBar* bar)
{
    if (!m_pContainerManager || !bar)
        return nullptr;
    CZYSPRecentDockInfo& info = bar->GetRecentDockInfo();
    CZYSPBarContainer* node = info.GetRecentContainer(TRUE);
    if (!node)
        node = info.GetRecentTabContainer(TRUE);
    if (!node)
        return nullptr;
    CZYSPBaseControlBar* result = m_pContainerManager->AddControlBarToRecentPlace(bar, node);
    CheckVisibility();
    return result;
}

// The result is bar itself when the tree accepted it, otherwise null. The last argument is
// ignored.
CZYSPDockingControlBar* CZYSPSlider::InsertControlBar(CZYSPDockingControlBar* bar, CZYSPDockingControlBar* target,
                                                      DWORD alignment, BOOL)
{
    if (!m_pContainerManager)
        return nullptr;
    const BOOL inserted = m_pContainerManager->InsertControlBar(bar, target, alignment);
    CheckVisibility();
    return inserted ? bar : nullptr;
}

BOOL CZYSPSlider::ReplaceControlBar(CZYSPDockingControlBar* oldBar, CZYSPDockingControlBar* newBar)
{
    if (!m_pContainerManager || !newBar)
        return FALSE;
    // The pane learns which slider it now belongs to; RemoveControlBar later compares this window
    // to decide whether the slider may go.
    newBar->SetDefaultSlider(m_hWnd);
    const BOOL replaced = m_pContainerManager->ReplaceControlBar(oldBar, newBar);
    CheckVisibility();
    return replaced;
}

// The object may no longer exist when this returns, because removing the last pane can destroy the
// slider. Callers must test the window before they use the slider again.
void CZYSPSlider::RemoveControlBar(CZYSPDockingControlBar* bar)
{
    if (!m_pContainerManager || !bar)
        return;
    m_pContainerManager->RemoveControlBar(bar);
    RemoveFromDockManager(bar, FALSE, FALSE, m_bAutoHideMode);
    // The slider stays while a node is kept for a pane coming back, or while
    // the pane remembers it as its place.
    const HWND own = m_hWnd;
    if (bar->GetRecentDockInfo().GetRecentDefaultSlider() != this) {
        // CheckEmpty can destroy the window and this object with it, so only the local copy of the
        // handle may be used until the window is known to be alive.
        CheckEmpty();
        if (!::IsWindow(own))
            return;
    }
    // CheckVisibility also answers FALSE for auto-hide sliders and for those that are not default,
    // so these are hidden here as well.
    if (!CheckVisibility())
        ShowWindow(SW_HIDE);
}

// Destroys the slider once its tree has no panes and no node is still referenced. A remembered
// place keeps a reference on its node, and the slider must outlast it so that the pane can return.
void CZYSPSlider::CheckEmpty()
{
    if (!m_pContainerManager || !m_pContainerManager->IsEmpty() || m_pContainerManager->GetTotalRefCount() > 0)
        return;
    // Kept in a local because the removal below may already destroy the window, after which
    // members cannot be read.
    const HWND own = m_hWnd;
    RemoveFromDockManager(this, TRUE, FALSE, m_bAutoHideMode);
    // Not listed in a dock manager: it goes all the same.
    if (::IsWindow(own))
        ::DestroyWindow(own);
}

BOOL CZYSPSlider::AddContainerManagerBeside(CZYSPBarContainerManager& manager, CZYSPDockingControlBar* target,
                                            DWORD alignment)
{
    if (!m_pContainerManager)
        return FALSE;
    const BOOL added = m_pContainerManager->AddContainerManagerBeside(target, alignment, manager, TRUE);
    CheckVisibility();
    return added;
}

BOOL CZYSPSlider::AddContainerManager(CZYSPBarContainerManager& manager, BOOL outerEdge)
{
    if (!m_pContainerManager)
        return FALSE;
    const BOOL added = m_pContainerManager->AddContainerManager(manager, outerEdge);
    CheckVisibility();
    return added;
}

// Shows or hides a default slider to match the root of its tree. FALSE can also mean that the
// question does not apply (auto-hide, not default, no tree), in which case the window is left
// alone.
BOOL CZYSPSlider::CheckVisibility()
{
    if (!m_bDefaultSlider || m_bAutoHideMode || !m_pContainerManager)
        return FALSE;
    const BOOL visible = m_pContainerManager->IsRootVisible();
    ShowSlider(visible);
    return visible;
}

void CZYSPSlider::ShowSlider(BOOL show)
{
    // Shown without activation, so a pane that appears does not take the focus from the window in
    // use.
    if (GetSafeHwnd())
        ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
}

void CZYSPSlider::ShowControlBar(CZYSPDockingControlBar* bar, BOOL show)
{
    if (!m_pContainerManager || m_bAutoHideMode)
        return;
    // Runs for both cases because it also refreshes the tree's own state. Its answer matters only
    // for hiding: the slider stays visible while other panes in the tree still are.
    const BOOL visible = m_pContainerManager->CheckAndUpdateVisibility();
    if (show) {
        ShowSlider(TRUE);
        return;
    }
    ShowSlider(visible);
    // FindContainer needs this to report the side; the value is not used here.
    BOOL firstPart = TRUE;
    if (CZYSPBarContainer* node = m_pContainerManager->FindContainer(bar, firstPart))
        node->OnShowBar(bar, show);
}

BOOL CZYSPSlider::CanAnyBarFloat() const
{
    return m_pContainerManager ? m_pContainerManager->CanAnyBarFloat() : FALSE;
}

// Without a tree the output arguments keep the values the caller gave them.
void CZYSPSlider::CalcExpectedDockedRect(CWnd* movingWindow, CPoint point, CRect& rect, BOOL& drawTab,
                                         CZYSPDockingControlBar*& target)
{
    if (!m_pContainerManager)
        return;
    zyspGlobalUtils.CalcExpectedDockedRect(*m_pContainerManager, movingWindow, point, rect, drawTab, target);
}

CZYSPDockingControlBar* CZYSPSlider::GetFirstControlBar() const
{
    return m_pContainerManager ? m_pContainerManager->GetFirstBar() : nullptr;
}

CZYSPDockingControlBar* CZYSPSlider::FindTabbedBarByTabID(UINT tabID) const
{
    CZYSPBarContainer* root = m_pContainerManager ? m_pContainerManager->GetRoot() : nullptr;
    return root ? root->FindTabbedBarByTabID(tabID) : nullptr;
}

// Returns the pane itself, not the node, as a sign that the tree holds it; leftSide receives its
// side in that node.
CZYSPDockingControlBar* CZYSPSlider::FindContainerOfBar(CZYSPDockingControlBar* bar, BOOL& leftSide) const
{
    if (!m_pContainerManager)
        return nullptr;
    CZYSPBarContainer* node = m_pContainerManager->FindContainer(bar, leftSide);
    return node ? bar : nullptr;
}

// Remembers the docked place of pane. A plain pane is passed as both arguments. For pane P shown
// as a tab of T, bar is T: the node and percentage are those of T, and T is handed on as the
// tabbed bar. If the tree does not hold bar, the earlier place is kept.
void CZYSPSlider::StoreRecentDockInfo(CZYSPDockingControlBar* pane, CZYSPDockingControlBar* bar)
{
    if (!m_pContainerManager || !pane || !bar)
        return;
    BOOL firstPart = TRUE;
    CZYSPBarContainer* node = m_pContainerManager->FindContainer(bar, firstPart);
    if (!node)
        return;
    pane->GetRecentDockInfo().Part(TRUE).StoreDockInfo(node, pane, pane == bar ? nullptr : bar,
                                                       bar->GetLastPercentInContainer());
}

// ---- Layout ----

void CZYSPSlider::MoveSlider(CSize offset, BOOL)
{
    // Without an orientation there is no axis to move along.
    if ((m_dwSliderStyle & (ZYSP_SS_HORZ | ZYSP_SS_VERT)) == 0)
        return;
    CRect rect;
    GetWindowRect(&rect);
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(&rect);
    // Only the offset across the bar counts: with (15, -8) a horizontal slider moves up by 8 and a
    // vertical one moves right by 15.
    if (IsHorizontal())
        rect.OffsetRect(0, offset.cy);
    else
        rect.OffsetRect(offset.cx, 0);
    if (m_pContainerManager) {
        // The moves that the tree makes are collected and applied together. 50 is only a first
        // estimate, as the system enlarges the list when needed. The handle can come back null
        // after a failure, hence the test before it is used.
        HDWP hdwp = ::BeginDeferWindowPos(50);
        m_pContainerManager->OnMoveSlider(this, offset, hdwp);
        if (hdwp)
            ::EndDeferWindowPos(hdwp);
    }
    AdjustDockingLayout();
    // Uses the rectangle worked out before the tree and the layout were adjusted, so the slider
    // ends at its old place plus the offset.
    CZYSPBaseControlBar::SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                                      SWP_NOZORDER | SWP_NOACTIVATE, nullptr);
}

// Splits rect, given in screen coordinates, between the slider and its tree, with the slider on
// the side facing the middle of the frame. With a thickness of 4, left alignment divides 0 to 200
// into tree 0 to 196 and slider 196 to 200; right alignment divides 600 to 800 into slider 600 to
// 604 and tree 604 to 800.
void CZYSPSlider::RepositionBars(CRect& rect, HDWP& hdwp)
{
    CRect slider = rect;
    CRect tree = rect;
    switch (GetCurrentAlignment()) {
    case CBRS_ALIGN_LEFT:
        slider.left = rect.right - m_nWidth;
        tree.right = slider.left;
        break;
    case CBRS_ALIGN_TOP:
        slider.top = rect.bottom - m_nWidth;
        tree.bottom = slider.top;
        break;
    case CBRS_ALIGN_RIGHT:
        slider.right = rect.left + m_nWidth;
        tree.left = slider.right;
        break;
    case CBRS_ALIGN_BOTTOM:
        slider.bottom = rect.top + m_nWidth;
        tree.top = slider.bottom;
        break;
    default:
        break;
    }
    if (CWnd* parent = GetParent()) {
        parent->ScreenToClient(&slider);
        parent->ScreenToClient(&tree);
    }
    // Deferring a move can return a different handle, so the new one must replace hdwp before the
    // tree adds its own moves.
    hdwp = MoveWindow(slider, TRUE, hdwp);
    if (m_pContainerManager)
        m_pContainerManager->ResizeContainers(tree, hdwp);
}

// ---- Dragging ----

void CZYSPSlider::DrawTracker(const CRect& rect, const CRect& last)
{
    CWnd* desktop = CWnd::GetDesktopWindow();
    CWindowDC dc(desktop);
    // Each side of the outline is half the slider thick, so for a width of 4 the two sides of 2
    // meet and the outline looks like a solid bar. An empty last means that no earlier outline
    // needs erasing.
    const CSize border(m_nWidth / 2, m_nWidth / 2);
    dc.DrawDragRect(&rect, border, last.IsRectEmpty() ? nullptr : &last, border);
}

void CZYSPSlider::OnLButtonDown(UINT flags, CPoint point)
{
    // A press during a drag must not start over: it would lose the outline that is still on the
    // screen.
    if (!m_bCaptured) {
        m_bCaptured = TRUE;
        SetCapture();
        GetWindowRect(&m_rectDragBounds);
        DrawTracker(m_rectDragBounds, CRect());
        m_rectTrackBounds = m_rectDragBounds;
        if (m_pContainerManager) {
            m_pContainerManager->GetMinMaxOffsets(this, m_nMinOffset, m_nMaxOffset, m_nStep);
            m_pContainerManager->SetResizingBySlider(TRUE);
        }
        // The limits surround the whole bar, not just its leading edge. A vertical slider at 200
        // to 204 with offsets -150 and 100 may move within 50 to 304, so its left edge stays
        // between 50 and 300.
        if (IsHorizontal()) {
            m_rectTrackBounds.top += m_nMinOffset;
            m_rectTrackBounds.bottom += m_nMaxOffset;
        } else {
            m_rectTrackBounds.left += m_nMinOffset;
            m_rectTrackBounds.right += m_nMaxOffset;
        }
    }
    CZYSPBaseControlBar::OnLButtonDown(flags, point);
}

void CZYSPSlider::OnMouseMove(UINT flags, CPoint point)
{
    if (m_bCaptured) {
        // The drag and track rectangles are in screen coordinates, so the pointer has to be
        // converted before they are compared.
        ClientToScreen(&point);
        CRect outline = m_rectDragBounds;
        if (IsHorizontal()) {
            outline.top = point.y - m_nWidth / 2;
            outline.bottom = outline.top + m_nWidth;
            if (outline.top < m_rectTrackBounds.top)
                outline.OffsetRect(0, m_rectTrackBounds.top - outline.top);
            if (outline.bottom > m_rectTrackBounds.bottom)
                outline.OffsetRect(0, m_rectTrackBounds.bottom - outline.bottom);
        } else {
            // Centres the bar on the pointer, then pushes it back inside the limits. With a width
            // of 4 and limits 50 to 304, a pointer at 20 gives 18 to 22, which is shifted by 32 to
            // 50 to 54.
            outline.left = point.x - m_nWidth / 2;
            outline.right = outline.left + m_nWidth;
            if (outline.left < m_rectTrackBounds.left)
                outline.OffsetRect(m_rectTrackBounds.left - outline.left, 0);
            if (outline.right > m_rectTrackBounds.right)
                outline.OffsetRect(m_rectTrackBounds.right - outline.right, 0);
        }
        // Erases the outline at the old place while drawing the new one, so m_rectDragBounds must
        // change only afterwards.
        DrawTracker(outline, m_rectDragBounds);
        m_rectDragBounds = outline;
    }
    CZYSPBaseControlBar::OnMouseMove(flags, point);
}

void CZYSPSlider::OnLButtonUp(UINT flags, CPoint point)
{
    StopTracking(TRUE);
    CZYSPBaseControlBar::OnLButtonUp(flags, point);
}

void CZYSPSlider::OnCancelMode()
{
    StopTracking(FALSE);
    CZYSPBaseControlBar::OnCancelMode();
}

// Ends a drag, and does nothing if none is running. The button release applies the new position; a
// cancelled mode only removes the outline.
void CZYSPSlider::StopTracking(BOOL apply)
{
    if (!m_bCaptured)
        return;
    // The empty new rectangle erases the last outline. This has to happen before the windows move
    // and repaint underneath it.
    DrawTracker(CRect(), m_rectDragBounds);
    if (apply) {
        CRect window;
        GetWindowRect(&window);
        MoveSlider(m_rectDragBounds.TopLeft() - window.TopLeft());
    }
    m_rectDragBounds.SetRectEmpty();
    ReleaseCapture();
    m_bCaptured = FALSE;
    // Reset only after MoveSlider, so the tree counts as being resized by the slider while its
    // panes move.
    if (m_pContainerManager)
        m_pContainerManager->SetResizingBySlider(FALSE);
}

BOOL CZYSPSlider::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    if (hitTest == HTCLIENT) {
        // The cursor names give the direction of movement: a horizontal bar is dragged vertically.
        HCURSOR cursor = IsHorizontal() ? zyspGlobalData.vertSplitCursor : zyspGlobalData.horzSplitCursor;
        if (cursor)
            ::SetCursor(cursor);
        return TRUE;
    }
    return CZYSPBaseControlBar::OnSetCursor(wnd, hitTest, message);
}

// ---- Painting ----

void CZYSPSlider::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillRect(&client, &zyspGlobalData.faceBrush);
    if (!m_bAutoHideMode)
        return;
    // The edge that faces away from the pane.
    CRect edge = client;
    // Right and bottom edges get the dark colour, left and top edges the light one, which makes
    // the bar look raised. For a client width of 4 and left alignment the line covers 3 to 4.
    COLORREF color = 0;
    switch (GetCurrentAlignment()) {
    case CBRS_ALIGN_LEFT:
        edge.left = edge.right - 1;
        color = zyspGlobalData.darkShadow3dColor;
        break;
    case CBRS_ALIGN_TOP:
        edge.top = edge.bottom - 1;
        color = zyspGlobalData.darkShadow3dColor;
        break;
    case CBRS_ALIGN_RIGHT:
        edge.right = edge.left + 1;
        color = zyspGlobalData.highlight3dColor;
        break;
    case CBRS_ALIGN_BOTTOM:
        edge.bottom = edge.top + 1;
        color = zyspGlobalData.highlight3dColor;
        break;
    default:
        return;
    }
    dc.Draw3dRect(&edge, color, color);
}

// ---- Stored form ----

void CZYSPSlider::Serialize(CArchive& ar)
{
    // The stored form is the base data, twelve LONG values and, for a default slider with a tree,
    // the tree. Both branches must keep the same order, since nothing in the data marks the
    // fields.
    CZYSPBaseControlBar::Serialize(ar);
    if (ar.IsStoring()) {
        CRect rect;
        GetWindowRect(&rect);
        // Stored relative to the parent because loading passes the rectangle to CreateEx, which
        // expects a child window's coordinates.
        if (CWnd* parent = GetParent())
            parent->ScreenToClient(&rect);
        ar << static_cast<LONG>(m_nID) << static_cast<LONG>(m_nStep);
        ar << static_cast<LONG>(rect.left) << static_cast<LONG>(rect.top) << static_cast<LONG>(rect.right)
           << static_cast<LONG>(rect.bottom);
        // Visibility is stored apart from the style, which still has the value given at creation.
        // The default flag is 1 only if a tree exists, so it also tells the loader whether tree
        // data follows.
        ar << static_cast<LONG>(IsWindowVisible() ? 1 : 0) << static_cast<LONG>(m_dwSliderStyle)
           << static_cast<LONG>(m_nWidth) << static_cast<LONG>(m_bDefaultSlider && m_pContainerManager ? 1 : 0)
           << static_cast<LONG>(m_nMinOffset) << static_cast<LONG>(m_nMaxOffset);
        if (m_bDefaultSlider && m_pContainerManager)
            m_pContainerManager->Serialize(ar);
        return;
    }

    LONG id = 0;
    LONG step = 0;
    LONG left = 0, top = 0, right = 0, bottom = 0;
    LONG visible = 0;
    LONG style = 0;
    LONG width = 0;
    LONG defaultSlider = 0;
    LONG minOffset = 0;
    LONG maxOffset = 0;
    ar >> id >> step >> left >> top >> right >> bottom >> visible >> style >> width >> defaultSlider >> minOffset >>
        maxOffset;
    DWORD sliderStyle = static_cast<DWORD>(style);
    if (visible)
        sliderStyle |= WS_VISIBLE;
    else
        sliderStyle &= ~WS_VISIBLE;
    // Must be set before CreateEx, which creates a tree only for a default slider. Without one the
    // tree data that follows would stay unread, and later reads would start in the wrong place.
    m_bDefaultSlider = defaultSlider != 0;
    // Loading cannot go on without a window, so a missing parent or a failed creation ends the
    // whole load with an archive exception.
    if (!m_pParentWndForSerialize || !CreateEx(0, sliderStyle, CRect(left, top, right, bottom),
                                               m_pParentWndForSerialize, id, nullptr))
        AfxThrowArchiveException(CArchiveException::genericException);
    m_nStep = step;
    m_nMinOffset = minOffset;
    m_nMaxOffset = maxOffset;
    // CreateEx took the thickness from the rectangle; a positive stored width has precedence, and
    // zero or less is ignored.
    if (m_nWidth != width && width > 0)
        m_nWidth = width;
    if (m_bDefaultSlider && m_pContainerManager)
        m_pContainerManager->Serialize(ar);
}
