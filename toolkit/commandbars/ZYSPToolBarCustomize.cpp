// The toolbar in customisation mode: clicks select buttons, buttons move and
// are copied between bars by OLE drag and drop, resizable buttons take a new
// width from a drag of their right edge, a small sideways drag starts or
// ends a group, and a context menu changes the selected button.

#include "ZYSPToolBar.h"

#include "toolkit/commandbars/ZYSPCommandManager.h"
#include "toolkit/commandbars/ZYSPToolbarButton.h"
#include "toolkit/commandbars/ZYSPToolbarDropTarget.h"
#include "toolkit/commandbars/ZYSPToolbarMenuButton.h"
#include "toolkit/customize/ZYSPButtonAppearanceDlg.h"
#include "toolkit/docking/ZYSPGlobalData.h"
#include "toolkit/docking/ZYSPLocalResource.h"
#include "toolkit/res/ToolkitResource.h"

#include "classlib/AfxRes.h"
#include "classlib/CmdTarget.h"
#include "classlib/DC.h"
#include "classlib/FrameWnd.h"
#include "classlib/Menu.h"
#include "classlib/OleDataSource.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

// Lets an Alt press start a button drag while the mode is off. CustomizeLButtonDown reads it
// together with the state of the Alt key.
BOOL CZYSPToolBar::s_bAltCustomization = FALSE;
// Null selects the shared source, see GetDropSource. The pointer is not owned here: replacing it
// deletes nothing.
CZYSPToolbarDropSource* CZYSPToolBar::s_pDropSource = nullptr;
// Optional callback. While it is null, IsUserDefined answers FALSE for every bar.
BOOL (*CZYSPToolBar::s_pUserDefinedQuery)(const CZYSPToolBar*) = nullptr;

namespace {

// Also the least change that EndWidthDrag applies. With a right edge at 100, a press from x = 94
// on starts the drag, and a release from 94 to 106 leaves the width as it was.
constexpr int kStretchEdge = 6;      // a press this near the right edge drags the width
// For a left edge at 20, x = 25 is accepted and x = 24 is ignored.
constexpr int kMinWidthOffset = 4;   // the new right edge stays this far right of the left one
constexpr int kGroupDragMin = 6;     // a shorter sideways drag changes no group
constexpr int kMarkerHalf = 3;

CZYSPToolbarDropSource& SharedDropSource()
{
    static CZYSPToolbarDropSource source;
    return source;
}

// The list is searched by pointer value before the bar is dereferenced, because the pointer may
// belong to a bar that has been deleted since it was stored. Keep the two tests in this order.
bool IsLive(CZYSPToolBar* bar)
{
    return CZYSPToolBar::GetAllToolbars().Find(bar) != nullptr && bar->GetSafeHwnd();
}

// The live bars now; a bar that goes while they are walked is skipped.
std::vector<CZYSPToolBar*> LiveBars()
{
    // A copy is taken because the calls made on each bar may create or destroy bars, which would
    // upset a walk over the list itself. Callers must test each entry with IsLive just before
    // using it.
    std::vector<CZYSPToolBar*> bars;
    const CObList& all = CZYSPToolBar::GetAllToolbars();
    for (POSITION pos = all.GetHeadPosition(); pos;)
        bars.push_back(static_cast<CZYSPToolBar*>(all.GetNext(pos)));
    return bars;
}

// The width-drag frame of rect, the button's own window included.
CRect WidthFrame(CZYSPToolbarButton* button)
{
    // A button with its own window gets a frame 2 pixels larger on each side, so that the 2-pixel
    // frame runs around the control and not across it.
    CRect rect = button->Rect();
    if (button->GetHwnd())
        rect.InflateRect(2, 2);
    return rect;
}

} // namespace

// ---- The mode ----

CZYSPToolbarDropSource& CZYSPToolBar::GetDropSource()
{
    return s_pDropSource ? *s_pDropSource : SharedDropSource();
}

// Hands back the former pointer so that the caller can restore it later; null goes back to the
// shared source. DragButton holds a reference for the whole drag, so a source in use must outlive
// it.
CZYSPToolbarDropSource* CZYSPToolBar::ReplaceDropSource(CZYSPToolbarDropSource* source)
{
    CZYSPToolbarDropSource* previous = s_pDropSource;
    s_pDropSource = source;
    return previous;
}

// Switches all live bars in three passes: state, layout, painting. Returns FALSE when the mode is
// already as asked, and nothing is then touched.
BOOL CZYSPToolBar::SetCustomizeMode(BOOL on)
{
    // Reduced to TRUE or FALSE first, since the next test compares values: a caller's 2 would
    // otherwise differ from a stored TRUE.
    on = on ? TRUE : FALSE;
    if (on == s_bCustomizeMode)
        return FALSE;
    for (CZYSPToolBar* bar : LiveBars()) {
        if (IsLive(bar))
            bar->OnChangeCustomizeMode(on);
    }
    // Changed between the passes: OnChangeCustomizeMode runs while the flag still has its old
    // value and learns the new one from its argument, while the layout below already sees the new
    // mode.
    s_bCustomizeMode = on;
    // The first live bar that reports a dock site supplies the frame, which is laid out once after
    // all bars have been adjusted, not once per bar.
    CFrameWnd* site = nullptr;
    for (CZYSPToolBar* bar : LiveBars()) {
        if (!IsLive(bar))
            continue;
        bar->AdjustButtonLayout();
        if (!site)
            site = bar->GetDockSiteFrame();
    }
    if (site && site->GetSafeHwnd())
        site->RecalcLayout();
    for (CZYSPToolBar* bar : LiveBars()) {
        if (IsLive(bar))
            bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    if (!on)
        s_pSelToolbar = nullptr;
    return TRUE;
}

// Drops capture, highlight and selection, since their indices mean nothing across the change.
// Controls inside buttons are disabled on entering, so that clicks can select and drag, and
// enabled again on leaving.
void CZYSPToolBar::OnChangeCustomizeMode(BOOL entering)
{
    m_iButtonCapture = -1;
    m_iHighlighted = -1;
    m_iSelected = -1;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos;) {
        auto* button = static_cast<CZYSPToolbarButton*>(m_Buttons.GetNext(pos));
        button->OnCancelMode();
        // A disabled button is passed over in both directions; otherwise leaving the mode would
        // enable the control of a button that is still disabled.
        if (!(button->m_nStyle & TBBS_DISABLED))
            button->EnableControl(!entering);
    }
}

BOOL CZYSPToolBar::IsUserDefined() const
{
    return s_pUserDefinedQuery && s_pUserDefinedQuery(this);
}

// ---- Selecting and dragging ----

void CZYSPToolBar::SelectButton(int index)
{
    // There is one selection for all bars. The bar that held it gives it up first, and IsLive
    // guards against a bar destroyed since it was selected.
    if (s_pSelToolbar != this) {
        CZYSPToolBar* previous = s_pSelToolbar;
        s_pSelToolbar = this;
        if (previous && IsLive(previous)) {
            const int old = previous->m_iSelected;
            // Cleared before the repaint, so that UpdateWindow paints the old button as
            // unselected.
            previous->m_iSelected = -1;
            previous->InvalidateButton(old);
            previous->UpdateWindow();
        }
    }
    if (index == m_iSelected)
        return;
    const int old = m_iSelected;
    m_iSelected = index;
    InvalidateButton(old);
    InvalidateButton(index);
    UpdateWindow();
}

// Returns TRUE once the press belongs to customising, even if it hit no button, and FALSE if the
// bar is locked or neither the mode nor an Alt drag applies. The hit button is selected first,
// then one action is chosen: the width drag wins over the move near the right edge, and a button
// that is not editable loses the selection again.
BOOL CZYSPToolBar::CustomizeLButtonDown(UINT flags, CPoint point)
{
    if (m_bLocked)
        return FALSE;
    // A negative GetKeyState result means that the key is down.
    const BOOL altDrag = !s_bCustomizeMode && s_bAltCustomization && ::GetKeyState(VK_MENU) < 0;
    if (!s_bCustomizeMode && !altDrag)
        return FALSE;
    if (altDrag)
        s_bAltCustomizeMode = TRUE;
    // The drag below runs a message loop in which this bar may be destroyed. The handle is kept in
    // a local so that the test at the end needs no member of a deleted object.
    const HWND self = m_hWnd;

    const int hit = HitTest(point);
    CZYSPToolbarButton* button = GetButton(hit);
    if (!button) {
        SelectButton(-1);
        SetHot(-1);
        CZYSPBaseToolBar::OnLButtonDown(flags, point);
    } else {
        SelectButton(hit);
        m_bIsDragCopy = (flags & MK_CONTROL) != 0;
        if (!button->IsEditable()) {
            SelectButton(-1);
        } else if (button->CanBeStretched() && !s_bAltCustomizeMode && point.x >= button->Rect().right - kStretchEdge) {
            StartWidthDrag(hit);
        } else if (button->CanBeStored() && button->OnBeforeDrag()) {
            DragButton(hit, point);
        }
    }

    // Ends the temporary mode. DragButton raises s_bCustomizeMode directly, without the entering
    // pass, and SetCustomizeMode(FALSE) then gives the bars the full leaving pass. If no drag was
    // run, the flag is still FALSE and that call returns at once.
    if (altDrag) {
        s_bAltCustomizeMode = FALSE;
        SetCustomizeMode(FALSE);
        if (::IsWindow(self) && CWnd::FromHandlePermanent(self) == this) {
            Invalidate();
            UpdateWindow();
        }
    }
    return TRUE;
}

// Runs the whole drag: DoDragDrop returns only after the drop, so DropButton of the target bar has
// already done its work by then. The target builds its own button from the data object; the
// original stays here until the end of this method decides whether to remove it.
void CZYSPToolBar::DragButton(int index, CPoint point)
{
    CZYSPToolbarButton* button = GetButton(index);
    COleDataSource dataSource;
    if (!button || !button->PutOnDataSource(&dataSource))
        return;
    ShowCommandMessageString(button->m_nID);
    CZYSPToolbarDropSource& source = GetDropSource();
    // The source object is reused from drag to drag, so the flags of the last one must be cleared;
    // an old Escape flag, for instance, would keep the button from being removed.
    source.m_bDragBegan = FALSE;
    source.m_bQueried = FALSE;
    source.m_bEscapePressed = FALSE;
    source.m_bOutsideToolbars = FALSE;
    // ChangeGroup measures the drag from this point, so it stays in client coordinates like the
    // drop point.
    m_ptStartDrag = point;
    m_pDragButton = button;
    m_bDroppedOnSelf = FALSE;
    CRect start = button->Rect();
    ClientToScreen(&start);
    // Puts the bars in customisation mode for the length of an Alt drag; CustomizeLButtonDown
    // takes it back.
    if (s_bAltCustomizeMode)
        s_bCustomizeMode = TRUE;

    const HWND self = m_hWnd;
    const DROPEFFECT effect = dataSource.DoDragDrop(DROPEFFECT_MOVE | DROPEFFECT_COPY, &start, &source);

    // The bar is gone, or its handle now belongs to another object. From here on only static
    // members may be touched, so the two mode flags are reset and nothing else is done.
    if (!::IsWindow(self) || CWnd::FromHandlePermanent(self) != this) {
        if (s_bAltCustomizeMode) {
            s_bAltCustomizeMode = FALSE;
            s_bCustomizeMode = FALSE;
        }
        return;
    }
    // Read back from the member, because DropButton sets it to null after moving the button within
    // this bar. The index is looked up anew since positions may have shifted, and the pointer is
    // dereferenced only when that lookup found it.
    CZYSPToolbarButton* dragged = m_pDragButton;
    const BOOL droppedHere = m_bDroppedOnSelf;
    m_pDragButton = nullptr;
    m_bDroppedOnSelf = FALSE;
    const int draggedIndex = dragged ? ButtonToIndex(dragged) : -1;

    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    // A drag that OLE never ran (no OLE in the process) deleted nothing.
    const BOOL began = source.m_bDragBegan && source.m_bQueried;
    // A drag that did not start, or that ended over the button's own place, counts as a click: the
    // button becomes hot and stays on the bar.
    if (!began || (draggedIndex >= 0 && dragged->Rect().PtInRect(cursor))) {
        SetHot(draggedIndex);
        return;
    }
    // A drop on this same bar already placed the button; the bar removes
    // only the very button it lent, and only when it is still here.
    if (effect == DROPEFFECT_COPY || source.m_bEscapePressed || droppedHere || draggedIndex < 0)
        return;
    // Reached by a move to another bar and also by a drop that no target accepted: DROPEFFECT_NONE
    // without Escape takes the button off the bar, which is how a button is dragged away.
    RemoveButton(draggedIndex);
    m_iSelected = -1;
    AfterDropLayout();
}

void CZYSPToolBar::AfterDropLayout()
{
    AdjustLocations();
    Invalidate();
    UpdateWindow();
    AdjustSizeImmediate(TRUE);
}

// ---- The width drag ----

void CZYSPToolBar::StartWidthDrag(int index)
{
    // The index must be the selected one, because EndWidthDrag finds the button through
    // m_iSelected. Until then m_bStretchButton routes mouse moves and the release to the width
    // drag.
    CZYSPToolbarButton* button = GetButton(index);
    if (!button)
        return;
    m_bStretchButton = TRUE;
    // The starting frame is kept unchanged during the drag; moves work on a copy, so the end can
    // compare with the old right edge.
    m_rectTrack = WidthFrame(button);
    m_rectWidthShown.SetRectEmpty();
    // With the capture, moves and the release still arrive when the cursor leaves the bar.
    SetCapture();
    if (zyspGlobalData.horzSplitCursor)
        ::SetCursor(zyspGlobalData.horzSplitCursor);
}

// Moves the frame to rect, or erases it when rect is null. DrawDragRect inverts pixels, so drawing
// the last frame a second time removes it; m_rectWidthShown must therefore match exactly what is
// on the screen.
void CZYSPToolBar::ShowWidthTrack(const CRect* rect)
{
    if (!m_hWnd)
        return;
    CClientDC dc(this);
    const CSize frame(2, 2);
    const CRect* last = m_rectWidthShown.IsRectEmpty() ? nullptr : &m_rectWidthShown;
    if (rect)
        dc.DrawDragRect(rect, frame, last, frame);
    else if (last)
        dc.DrawDragRect(last, frame, nullptr, frame);
    if (rect)
        m_rectWidthShown = *rect;
    else
        m_rectWidthShown.SetRectEmpty();
}

BOOL CZYSPToolBar::CustomizeMouseMove(CPoint point)
{
    if (!m_bStretchButton)
        return FALSE;
    // Left of the minimum, the last frame stays where it is and does not follow the cursor.
    if (point.x > m_rectTrack.left + kMinWidthOffset) {
        CRect track = m_rectTrack;
        track.right = point.x;
        ShowWidthTrack(&track);
    }
    if (zyspGlobalData.horzSplitCursor)
        ::SetCursor(zyspGlobalData.horzSplitCursor);
    return TRUE;
}

// Finishes the drag; with apply FALSE it cleans up and leaves the width alone.
void CZYSPToolBar::EndWidthDrag(CPoint point, BOOL apply)
{
    // The frame must go before anything repaints the bar: inverting over fresh pixels would draw a
    // frame where it should erase one.
    ShowWidthTrack(nullptr);
    CZYSPToolbarButton* button = GetButton(m_iSelected);
    const CRect track = m_rectTrack;
    // Cleared before the capture is released, so that code run by the release finds the drag
    // already over.
    m_bStretchButton = FALSE;
    m_rectTrack.SetRectEmpty();
    // With a frame from 20 to 100, a release at 103 changes nothing, one at 130 gives a width of
    // 110, and one at 24 or less is ignored.
    if (apply && button && point.x > track.left + kMinWidthOffset && std::abs(point.x - track.right) > kStretchEdge) {
        // Measured from the button itself, because the frame of a button with a window starts 2
        // pixels further left.
        button->OnSize(point.x - button->Rect().left);
        AdjustButtonLayout();
    }
    Invalidate();
    UpdateWindow();
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    AdjustSizeImmediate(TRUE);
}

BOOL CZYSPToolBar::CustomizeLButtonUp(CPoint point)
{
    if (!m_bStretchButton)
        return FALSE;
    EndWidthDrag(point, TRUE);
    return TRUE;
}

BOOL CZYSPToolBar::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    if (m_bStretchButton && zyspGlobalData.horzSplitCursor) {
        ::SetCursor(zyspGlobalData.horzSplitCursor);
        return TRUE;
    }
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    // The splitter cursor is shown over the same edge zone that starts a width drag, but just for
    // the selected button of the bar that holds the selection.
    if (s_bCustomizeMode && !m_bLocked && s_pSelToolbar == this && zyspGlobalData.horzSplitCursor) {
        const CZYSPToolbarButton* selected = GetButton(m_iSelected);
        if (selected && selected->CanBeStretched()) {
            const CRect rect = selected->Rect();
            if (rect.PtInRect(cursor) && cursor.x >= rect.right - kStretchEdge) {
                ::SetCursor(zyspGlobalData.horzSplitCursor);
                return TRUE;
            }
        }
    }
    if (m_rectGripper.PtInRect(cursor) && zyspGlobalData.sizeAllCursor) {
        ::SetCursor(zyspGlobalData.sizeAllCursor);
        return TRUE;
    }
    return CZYSPBaseToolBar::OnSetCursor(wnd, hitTest, message);
}

// ---- Dropping ----

DROPEFFECT CZYSPToolBar::OnDragEnter(COleDataObject* dataObject, DWORD keyState, CPoint point)
{
    m_iDragIndex = -1;
    GetDropSource().m_bOutsideToolbars = FALSE;
    return OnDragOver(dataObject, keyState, point);
}

// Answers whether a drop is possible here and keeps m_iDragIndex and the marker up to date for
// DropButton. The button is rebuilt from the data at each call, serves to ask CanBeDropped, and is
// freed on return.
DROPEFFECT CZYSPToolBar::OnDragOver(COleDataObject* dataObject, DWORD keyState, CPoint point)
{
    if (m_bLocked)
        return DROPEFFECT_NONE;
    std::unique_ptr<CZYSPToolbarButton> carried(CZYSPToolbarButton::CreateFromDataObject(dataObject));
    if (!carried || !carried->CanBeDropped(this))
        return DROPEFFECT_NONE;
    m_bIsDragCopy = (keyState & MK_CONTROL) != 0;
    // m_pDragButton is set on the bar that started the drag, so this is a button from elsewhere,
    // and the bar's own selection is dropped.
    if (!m_pDragButton && m_iSelected >= 0) {
        const int old = m_iSelected;
        m_iSelected = -1;
        InvalidateButton(old);
    }
    CRect marker;
    const int index = FindDropIndex(point, marker);
    m_iDragIndex = index;
    // Repaints only when the marker has moved, since this runs again and again during a drag. The
    // new place is stored before UpdateWindow, so that painting already finds it; old and new
    // areas are both invalidated.
    if (marker != m_rectDrag) {
        CRect old = m_rectDrag;
        m_rectDrag = marker;
        old.InflateRect(2, 2);
        marker.InflateRect(2, 2);
        if (!old.IsRectEmpty())
            InvalidateRect(&old);
        if (!marker.IsRectEmpty())
            InvalidateRect(&marker);
        UpdateWindow();
    }
    const int hit = HitTest(point);
    if (hit != m_iHot)
        SetHot(hit);
    if (index < 0)
        return DROPEFFECT_NONE;
    return m_bIsDragCopy ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

// Removes the marker and forgets the insertion place. DropButton calls it too, as the end of the
// hover.
void CZYSPToolBar::OnDragLeave()
{
    CRect old = m_rectDrag;
    old.InflateRect(2, 2);
    if (m_hWnd && !m_rectDrag.IsRectEmpty()) {
        InvalidateRect(&old);
        UpdateWindow();
    }
    m_rectDrag.SetRectEmpty();
    m_iDragIndex = -1;
    GetDropSource().m_bOutsideToolbars = TRUE;
}

// Places the dropped button and returns whether the drop was taken. A move within the bar is done
// entirely here, removal included, while a move from another bar leaves the removal to that bar's
// DragButton.
BOOL CZYSPToolBar::DropButton(COleDataObject* dataObject, DROPEFFECT effect, CPoint point)
{
    // Saved first, because OnDragLeave resets it to -1.
    int index = m_iDragIndex;
    OnDragLeave();
    if (index < 0)
        return FALSE;
    std::unique_ptr<CZYSPToolbarButton> button(CreateDroppedButton(dataObject));
    if (!button)
        return FALSE;
    button->m_bDragFromCollection = FALSE;

    const int own = m_pDragButton ? ButtonToIndex(m_pDragButton) : -1;
    if (own >= 0 && effect != DROPEFFECT_COPY) {
        // The drag ends on the bar it started from: the source must not
        // remove anything once it returns.
        m_bDroppedOnSelf = TRUE;
        // Both sides of the button itself mean that it stays in place: button 3 has the insertion
        // places 3 and 4. Such a short drag can only change the group.
        if (index == own || index == own + 1) {
            ChangeGroup(own, point);
            return TRUE;
        }
        // Where the button goes is kept by its neighbour: removing the old
        // one may take a doubled separator with it.
        CZYSPToolbarButton* before = GetButton(index);
        RemoveButton(own);
        // The old button has left the bar. With null here, DragButton finds nothing more to
        // remove.
        m_pDragButton = nullptr;
        // If button 1 goes to place 4, the neighbour moves from 4 to 3, and so does the insertion
        // place. Without a neighbour, or if it vanished too, the place is lowered by one when it
        // lay behind the old button and is kept in front of the customise button.
        const int found = before ? ButtonToIndex(before) : -1;
        if (found >= 0)
            index = found;
        else
            index = std::min(index > own ? index - 1 : index, GetCount() - (m_pCustomizeBtn ? 1 : 0));
    }
    // The unique_ptr stays the owner until the insertion has succeeded, so a refused button is
    // freed; after that the bar has it.
    if (InsertButton(button.get(), index) < 0)
        return FALSE;
    CZYSPToolbarButton* inserted = button.release();
    AdjustButtonLayout();
    if (s_bAltCustomizeMode)
        inserted->OnAltDropped();
    m_iSelected = -1;
    Invalidate();
    UpdateWindow();
    return TRUE;
}

// Dragging back removes the separator in front of the button, dragging forward inserts one. With a
// press at x = 50, a drop at 42 gives -8 and joins the group before it, while a drop at 60 gives
// +10 and starts a new group. The first button has nothing in front and is left alone.
void CZYSPToolBar::ChangeGroup(int index, CPoint point)
{
    if (index <= 0)
        return;
    const int offset = IsHorizontal() ? point.x - m_ptStartDrag.x : point.y - m_ptStartDrag.y;
    if (std::abs(offset) < kGroupDragMin)
        return;
    const CZYSPToolbarButton* previous = GetButton(index - 1);
    const bool separated = previous && previous->IsSeparator();
    if (offset < 0 && separated)
        RemoveButton(index - 1);
    else if (offset > 0 && !separated)
        InsertSeparator(index);
    AdjustButtonLayout();
    m_iSelected = -1;
    Invalidate();
    UpdateWindow();
}

// Builds the button that will really be inserted and makes sure it has something to show. The
// caller owns the result; null means unreadable data or a cancelled dialog, and the drop then
// fails.
CZYSPToolbarButton* CZYSPToolBar::CreateDroppedButton(COleDataObject* dataObject)
{
    std::unique_ptr<CZYSPToolbarButton> button(CZYSPToolbarButton::CreateFromDataObject(dataObject));
    if (!button)
        return nullptr;
    // Text after a tab is cut off, so "Open\tCtrl+O" becomes "Open".
    const int tab = button->m_strText.Find(L'\t');
    if (tab >= 0)
        button->m_strText = button->m_strText.Left(tab);
    if (button->m_bDragFromCollection) {
        button->m_bText = FALSE;
        button->m_bImage = TRUE;
    }
    // With neither image nor text the user has to supply one in the dialog.
    const bool noImage = button->m_iImage < 0 && button->m_iUserImage < 0;
    if (noImage && button->m_strText.IsEmpty()) {
        if (!RunAppearanceDialog(button.get()))
            return nullptr;
    }
    if (!button->HasImage()) {
        button->m_bText = TRUE;
        button->m_bImage = FALSE;
    }
    return button.release();
}

// Returns the index to insert at and the marker to draw, in client coordinates. Visible buttons
// are first grouped into rows, then the row under the point is chosen, then the nearest edge in
// that row. On a vertical bar the rows are columns.
int CZYSPToolBar::FindDropIndex(CPoint point, CRect& markerRect) const
{
    CRect client;
    GetClientRect(&client);
    markerRect.SetRectEmpty();
    if (point.y < 0)
        point.y = 0;
    // The customise button is left out of the count, so that nothing can be dropped behind it.
    const int count = GetCount() - (m_pCustomizeBtn ? 1 : 0);
    if (count <= 0) {
        markerRect = client;
        return 0;
    }
    const BOOL horizontal = IsHorizontal();
    // Along the bar and across it, so that one walk serves both directions.
    using Span = std::pair<int, int>;
    auto along = [horizontal](const CRect& r) { return horizontal ? Span(r.left, r.right) : Span(r.top, r.bottom); };
    auto across = [horizontal](const CRect& r) { return horizontal ? Span(r.top, r.bottom) : Span(r.left, r.right); };
    const int pointAlong = horizontal ? point.x : point.y;
    const int pointAcross = horizontal ? point.y : point.x;

    struct Row { std::vector<int> indices; int start = 0; int end = 0; };
    std::vector<Row> rows;
    int previousStart = 0;
    for (int index = 0; index < count; ++index) {
        const CZYSPToolbarButton* button = GetButton(index);
        // Skipped buttons still keep their index, so the result is a position in the full button
        // list.
        if (!button || button->m_bHidden || button->Rect().IsRectEmpty())
            continue;
        const auto span = across(button->Rect());
        // A new row must start at or beyond the end of the current one. After a button spanning 0
        // to 22, a smaller one from 4 to 18 stays in the row, and one starting at 24 opens the
        // next.
        const bool newRow = rows.empty() || (span.first != previousStart && span.first >= rows.back().end);
        if (newRow)
            rows.push_back(Row{{}, span.first, span.second});
        Row& row = rows.back();
        row.indices.push_back(index);
        row.start = std::min(row.start, span.first);
        row.end = std::max(row.end, span.second);
        previousStart = span.first;
    }
    if (rows.empty()) {
        markerRect = client;
        return 0;
    }
    // A point between two rows belongs to the upper one: with rows 0 to 22 and 26 to 48 the gap is
    // 4, so 24 falls in the first row. The first gap is used for all rows.
    const int gap = rows.size() > 1 ? std::max(0, rows[1].start - rows[0].end) : 0;
    size_t rowIndex = rows.size() - 1;
    bool belowLast = true;
    for (size_t r = 0; r < rows.size(); ++r) {
        if (pointAcross < rows[r].end + gap) {
            rowIndex = r;
            belowLast = false;
            break;
        }
    }
    const Row& row = rows[rowIndex];
    int result = -1;
    int edge = 0;
    if (!belowLast) {
        for (int index : row.indices) {
            const auto span = along(GetButton(index)->Rect());
            // The point lies in the space before this button, so the drop goes in front of it.
            if (pointAlong < span.first) {
                result = index;
                edge = span.first;
                break;
            }
            if (pointAlong < span.second) {
                // The nearer edge wins, and the exact middle counts as the near side: for a button
                // from 10 to 30, 20 inserts before it and 21 after it.
                if (span.second - pointAlong < pointAlong - span.first) {
                    result = index + 1;
                    edge = span.second;
                } else {
                    result = index;
                    edge = span.first;
                }
                break;
            }
        }
    }
    // Beyond the last button of the row, or below all rows, the drop goes after that row's last
    // visible button.
    if (result < 0) {
        result = row.indices.back() + 1;
        edge = along(GetButton(row.indices.back())->Rect()).second;
    }
    if (result > count)
        return -1;
    if (horizontal)
        markerRect = CRect(edge - kMarkerHalf, row.start, edge + kMarkerHalf, row.end);
    else
        markerRect = CRect(row.start, edge - kMarkerHalf, row.end, edge + kMarkerHalf);
    // At the very edge of the bar half of the marker would lie outside: an edge at 0 gives -3 to
    // 3, cut to 0 to 3.
    markerRect.IntersectRect(&markerRect, &client);
    return result;
}

void CZYSPToolBar::DrawDragMarker(CDC* dc, const CRect& markerRect)
{
    if (markerRect.IsRectEmpty())
        return;
    CPen* oldPen = dc->SelectObject(&m_penDrag);
    const BOOL horizontal = IsHorizontal();
    // An I-beam: a 2-pixel stem and serifs that narrow by a pixel inwards.
    auto line = [dc, horizontal](int fromAlong, int toAlong, int at) {
        if (horizontal) {
            dc->MoveTo(at, fromAlong);
            dc->LineTo(at, toAlong);
        } else {
            dc->MoveTo(fromAlong, at);
            dc->LineTo(toAlong, at);
        }
    };
    auto serif = [dc, horizontal](int from, int to, int at) {
        if (horizontal) {
            dc->MoveTo(from, at);
            dc->LineTo(to, at);
        } else {
            dc->MoveTo(at, from);
            dc->LineTo(at, to);
        }
    };
    // The ends are exclusive, which suits LineTo, as it leaves out the last pixel. For a marker
    // from 47 to 53 and 0 to 22 the stem takes columns 49 and 50, and the serifs cover 47 to 52 in
    // rows 0 and 21, then 48 to 51 in rows 1 and 20.
    const int middle = horizontal ? markerRect.CenterPoint().x : markerRect.CenterPoint().y;
    const int first = horizontal ? markerRect.top : markerRect.left;
    const int last = horizontal ? markerRect.bottom : markerRect.right;
    const int low = horizontal ? markerRect.left : markerRect.top;
    const int high = horizontal ? markerRect.right : markerRect.bottom;
    line(first, last, middle - 1);
    line(first, last, middle);
    for (int step = 0; step < 2; ++step) {
        serif(low + step, high - step, first + step);
        serif(low + step, high - step, last - 1 - step);
    }
    // The pen is a member that outlives this call, so it must not stay selected in the caller's
    // DC.
    dc->SelectObject(oldPen);
}

// ---- The context menu ----

void CZYSPToolBar::OnContextMenu(CWnd* wnd, CPoint point)
{
    if (m_bLocked && s_bCustomizeMode) {
        ::MessageBeep(static_cast<UINT>(-1));
        return;
    }
    if (IsDragMode())
        return;
    SetHot(-1);
    if (!s_bCustomizeMode) {
        CZYSPBaseToolBar::OnContextMenu(wnd, point);
        return;
    }
    SetFocus();
    // Windows sends (-1, -1) when the menu is opened from the keyboard. The selected button is
    // then used, and the menu opens near the bar's corner.
    const bool fromKeyboard = point.x == -1 && point.y == -1;
    CPoint client = point;
    if (!fromKeyboard)
        ScreenToClient(&client);
    const int hit = fromKeyboard ? m_iSelected : HitTest(client);
    // The selection must be set before the menu is shown, because OnCustomizeCommand acts on
    // m_iSelected and is not given the button.
    SelectButton(hit);
    CZYSPToolbarButton* button = GetButton(hit);
    if (!button)
        return;
    if (!button->IsEditable()) {
        SelectButton(-1);
        return;
    }
    if (!button->CanBeStored())
        return;
    if (fromKeyboard) {
        point = CPoint(5, 5);
        ClientToScreen(&point);
    }
    CMenu menu;
    {
        // Lives in its own block, so that it is gone again before the menu is tracked.
        CZYSPLocalResource local;
        if (!menu.LoadMenu(IDR_ZYSP_BUTTON_MENU))
            return;
    }
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    if (button->m_bLocked)
        popup->EnableMenuItem(ID_ZYSP_BUTTON_RESET, MF_BYCOMMAND | MF_GRAYED);
    PrepareButtonContextMenu(button, popup);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

// Adjusts the menu to the button. A button whose OnCustomizeMenu returns nonzero has taken care of
// the menu, and none of the defaults below are applied.
void CZYSPToolBar::PrepareButtonContextMenu(CZYSPToolbarButton* button, CMenu* menu)
{
    if (!button || !menu || button->OnCustomizeMenu(menu))
        return;
    const int index = ButtonToIndex(button);
    if (!button->m_bImage || button->GetImage() < 0)
        menu->EnableMenuItem(ID_ZYSP_BUTTON_COPY_IMAGE, MF_BYCOMMAND | MF_GRAYED);
    if (button->m_nID == 0 || button->m_nID == static_cast<UINT>(-1))
        menu->EnableMenuItem(ID_ZYSP_BUTTON_RESET, MF_BYCOMMAND | MF_GRAYED);
    // Labels switched on for the whole bar count as text: a button with an image but no text of
    // its own is then checked as image and text, and the choice of image alone is greyed below.
    const BOOL labelled = button->m_bText || (m_bTextLabels && IsHorizontal());
    UINT checked = ID_ZYSP_BUTTON_IMAGE;
    if (labelled && button->m_bImage)
        checked = ID_ZYSP_BUTTON_IMAGE_TEXT;
    else if (button->m_bText && !button->m_bImage)
        checked = ID_ZYSP_BUTTON_TEXT;
    menu->CheckMenuItem(checked, MF_BYCOMMAND | MF_CHECKED);
    if (m_bTextLabels && IsHorizontal())
        menu->EnableMenuItem(ID_ZYSP_BUTTON_IMAGE, MF_BYCOMMAND | MF_GRAYED);
    if (IsMenuMode()) {
        for (UINT id : {ID_ZYSP_BUTTON_IMAGE, ID_ZYSP_BUTTON_TEXT, ID_ZYSP_BUTTON_IMAGE_TEXT})
            menu->EnableMenuItem(id, MF_BYCOMMAND | MF_GRAYED);
        // Not just a menu change: in menu mode the button itself is switched to showing its text.
        button->m_bText = TRUE;
    }
    if (index == 0)
        menu->EnableMenuItem(ID_ZYSP_BUTTON_START_GROUP, MF_BYCOMMAND | MF_GRAYED);
    const CZYSPToolbarButton* previous = GetButton(index - 1);
    if (previous && previous->IsSeparator())
        menu->CheckMenuItem(ID_ZYSP_BUTTON_START_GROUP, MF_BYCOMMAND | MF_CHECKED);
}

// TRUE means that the user confirmed; on FALSE the callers drop the new button or undo their
// changes.
BOOL CZYSPToolBar::RunAppearanceDialog(CZYSPToolbarButton* button)
{
    CButtonAppearanceDlg dialog(button, s_pUserImages, this, 0, IsMenuMode());
    return dialog.DoModal() == IDOK;
}

void CZYSPToolBar::ResetButton(CZYSPToolbarButton* button)
{
    const UINT id = button->m_nID;
    // A user tool's button keeps its present image, as the default image is looked up for other
    // commands only.
    if (!IsUserToolCommand(id)) {
        const int image = GetDefaultImage(id);
        if (image >= 0) {
            button->m_bUserButton = FALSE;
            button->SetImage(image);
            button->m_bImage = TRUE;
        } else {
            button->m_bImage = FALSE;
        }
    }
    // Text is shown in menu mode and wherever no usable image is left, so a reset button does not
    // end up blank.
    button->m_bText = m_bMenuMode || !button->m_bImage || button->GetImage() < 0;
    SetDefaultButtonText(button);
    AdjustButtonLayout();
    GetCommandManager()->ClearUserCommandImage(id);
    GetCommandManager()->EnableMenuImage(id, TRUE);
    Invalidate();
    UpdateWindow();
}

void CZYSPToolBar::CopyButtonImage(const CZYSPToolbarButton* button)
{
    CWaitCursor wait;
    // A tool's button shows the tool's own icon.
    if (!button->m_bUserButton && IsUserToolCommand(button->m_nID) && s_pUserTools->copyIcon &&
        s_pUserTools->copyIcon(button->m_nID))
        return;
    // m_bUserButton decides which strip the image number refers to; the same number in the other
    // strip would be a different picture.
    CZYSPToolBarImages* strip = button->m_bUserButton ? s_pUserImages : &GetSharedImages(ZYSPStripNormal);
    if (strip && !strip->CopyImageToClipboard(button->GetImage()))
        ::MessageBeep(static_cast<UINT>(-1));
}

// Image with text passes through both blocks: the first secures an image, the second a text.
// Cancelling the dialog in the first restores both flags and ends the call before any layout.
void CZYSPToolBar::SetButtonLook(CZYSPToolbarButton* button, UINT id)
{
    const BOOL oldText = button->m_bText;
    const BOOL oldImage = button->m_bImage;
    auto giveText = [this, button]() {
        if (button->m_strText.IsEmpty())
            SetDefaultButtonText(button);
        return !button->m_strText.IsEmpty();
    };
    if (id == ID_ZYSP_BUTTON_IMAGE || id == ID_ZYSP_BUTTON_IMAGE_TEXT) {
        button->m_bImage = TRUE;
        button->m_bText = id == ID_ZYSP_BUTTON_IMAGE_TEXT;
        if (!button->HasImage() && !RunAppearanceDialog(button)) {
            button->m_bText = oldText;
            button->m_bImage = oldImage;
            return;
        }
    }
    if (id == ID_ZYSP_BUTTON_TEXT || id == ID_ZYSP_BUTTON_IMAGE_TEXT) {
        button->m_bText = TRUE;
        button->m_bImage = id == ID_ZYSP_BUTTON_IMAGE_TEXT;
        // If even the default gives no text, the button falls back to its image.
        if (!giveText()) {
            ::MessageBeep(static_cast<UINT>(-1));
            button->m_bText = FALSE;
            button->m_bImage = TRUE;
        }
    }
    AdjustButtonLayout();
    Invalidate();
    UpdateWindow();
}

// The new button is owned here until InsertButton accepts it, so a cancelled dialog or a refused
// insertion frees it. It goes in front of the selected button.
void CZYSPToolBar::AddMenuButton()
{
    auto button = std::make_unique<CZYSPToolbarMenuButton>();
    button->m_bText = TRUE;
    button->m_bImage = FALSE;
    if (!RunAppearanceDialog(button.get()))
        return;
    const int index = InsertButton(button.get(), m_iSelected < 0 ? -1 : m_iSelected);
    if (index < 0)
        return;
    CZYSPToolbarMenuButton* inserted = button.release();
    m_iSelected = index;
    AdjustButtonLayout();
    Invalidate();
    UpdateWindow();
    // Done last, when the button has its final place on the bar.
    inserted->OnClick(this, FALSE);
}

void CZYSPToolBar::OnCustomizeCommand(UINT id)
{
    CZYSPToolbarButton* button = GetButton(m_iSelected);
    // Handled before the null test, because a new menu can be added with no button selected.
    if (id == ID_ZYSP_BUTTON_NEW_MENU) {
        AddMenuButton();
        return;
    }
    if (!button)
        return;
    switch (id) {
    case ID_ZYSP_BUTTON_RESET:
        ResetButton(button);
        break;
    case ID_ZYSP_BUTTON_COPY_IMAGE:
        CopyButtonImage(button);
        break;
    case ID_ZYSP_BUTTON_DELETE:
        RemoveButton(m_iSelected);
        // The removed button must not be used after this, and the old index would now select its
        // neighbour.
        m_iSelected = -1;
        AdjustButtonLayout();
        Invalidate();
        UpdateWindow();
        break;
    case ID_ZYSP_BUTTON_APPEARANCE:
        // Filled in before the dialog opens, and kept even if the dialog is cancelled.
        if (button->m_strText.IsEmpty())
            SetDefaultButtonText(button);
        if (RunAppearanceDialog(button)) {
            AdjustButtonLayout();
            Invalidate();
            UpdateWindow();
        }
        break;
    case ID_ZYSP_BUTTON_IMAGE:
    case ID_ZYSP_BUTTON_TEXT:
    case ID_ZYSP_BUTTON_IMAGE_TEXT:
        SetButtonLook(button, id);
        break;
    case ID_ZYSP_BUTTON_START_GROUP: {
        const int index = m_iSelected;
        if (index <= 0)
            break;
        const CZYSPToolbarButton* previous = GetButton(index - 1);
        // The command toggles the separator in front and keeps the same button selected. Removing
        // one moves the button back, so it is looked up again; inserting one at 4 moves the button
        // from 4 to 5.
        if (previous && previous->IsSeparator()) {
            RemoveButton(index - 1);
            m_iSelected = ButtonToIndex(button);
        } else if (InsertSeparator(index) >= 0) {
            m_iSelected = index + 1;
        }
        AdjustButtonLayout();
        Invalidate();
        UpdateWindow();
        break;
    }
    default:
        break;
    }
}
