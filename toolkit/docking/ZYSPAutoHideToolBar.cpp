/*
 * Carries the buttons of auto-hidden panes and turns mouse input on them into panes sliding out.
 * The toolbar owns its buttons but not the panes, which are linked back to toolbar and button.
 * Hovering arms a timer whose message slides out the pane then under the cursor, while a click
 * does so at once; both go through ShowAttachedWindow, which then makes this toolbar the active
 * one of its group. Removing the last button undocks the toolbar and destroys its window, and with
 * it the object, so callers must not use it afterwards.
 */
#include "ZYSPAutoHideToolBar.h"

#include "ZYSPAutoHideButton.h"
#include "ZYSPDockBar.h"
#include "ZYSPDockBarRow.h"
#include "ZYSPDockingControlBar.h"

#include "classlib/DC.h"
#include "toolkit/commandbars/ZYSPLookReaders.h"

#include <vector>

IMPLEMENT_DYNCREATE(CZYSPAutoHideToolBar, CZYSPControlBar)

int CZYSPAutoHideToolBar::m_nShowAHWndDelay = 400;
// The class can be replaced; AddAutoHideWindow checks that what it creates is a
// CZYSPAutoHideButton and gives null otherwise.
CRuntimeClass* CZYSPAutoHideToolBar::m_pAutoHideButtonRTC = RUNTIME_CLASS(CZYSPAutoHideButton);

namespace {

const bool toolBarFactsRead = ZYSPAddLookReader<ZYSPBarReader>([](const CZYSPBaseControlBar& bar, ZYSPBarFacts& facts) {
    if (bar.IsKindOf(RUNTIME_CLASS(CZYSPAutoHideToolBar)))
        facts.kinds |= ZYSPBarAutoHideBar;
});

} // namespace

BEGIN_MESSAGE_MAP(CZYSPAutoHideToolBar, CZYSPControlBar)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_NCDESTROY()
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CZYSPAutoHideToolBar::~CZYSPAutoHideToolBar()
{
    while (!m_lstAutoHideButtons.IsEmpty()) {
        // The link is cut only where it still names this toolbar; a pane already given to another
        // one keeps its new parents.
        auto* button = static_cast<CZYSPAutoHideButton*>(m_lstAutoHideButtons.RemoveHead());
        // A pane that outlives its toolbar (the frame going) forgets it.
        if (CZYSPDockingControlBar* pane = button->GetAutoHideWindow(); pane && pane->GetAutoHideToolBar() == this)
            pane->SetAutoHideParents(nullptr, nullptr);
        delete button;
    }
}

int CZYSPAutoHideToolBar::OnCreate(LPCREATESTRUCT lpcs)
{
    return CZYSPControlBar::OnCreate(lpcs) == -1 ? -1 : 0;
}

// ---- Buttons ----

CZYSPAutoHideButton* CZYSPAutoHideToolBar::AddAutoHideWindow(CZYSPDockingControlBar* pane, DWORD alignment)
{
    if (!pane || !pane->IsKindOf(RUNTIME_CLASS(CZYSPDockingControlBar)))
        return nullptr;
    // Held as a CObject so that an object of the wrong class can still be deleted after the
    // downcast has given null.
    CObject* object = m_pAutoHideButtonRTC ? m_pAutoHideButtonRTC->CreateObject() : nullptr;
    auto* button = DYNAMIC_DOWNCAST(CZYSPAutoHideButton, object);
    if (!button || !button->Create(this, pane, alignment)) {
        delete object;
        return nullptr;
    }
    // Only the first button sizes the window, so the list is tested before the button joins it.
    // The button's size is added to the present one: a window of 0 by 0 becomes 96 by 20 for a
    // button of that size.
    if (m_lstAutoHideButtons.IsEmpty() && GetSafeHwnd()) {
        CRect window;
        GetWindowRect(&window);
        const CSize size = button->GetSize();
        CWnd::SetWindowPos(nullptr, 0, 0, window.Width() + size.cx, window.Height() + size.cy,
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    m_lstAutoHideButtons.AddTail(button);
    return button;
}

CZYSPAutoHideButton* CZYSPAutoHideToolBar::FindButton(const CZYSPDockingControlBar* pane) const
{
    for (POSITION at = m_lstAutoHideButtons.GetHeadPosition(); at;) {
        auto* button = static_cast<CZYSPAutoHideButton*>(m_lstAutoHideButtons.GetNext(at));
        if (button->GetAutoHideWindow() == pane)
            return button;
    }
    return nullptr;
}

BOOL CZYSPAutoHideToolBar::RemoveAutoHideWindow(CZYSPDockingControlBar* pane)
{
    // The pending hover may have been meant for this pane, so it is dropped before the button
    // goes.
    KillHoverTimer();
    CZYSPAutoHideButton* button = FindButton(pane);
    if (!button)
        return FALSE;
    m_lstAutoHideButtons.RemoveAt(m_lstAutoHideButtons.Find(button));
    delete button;
    if (!m_lstAutoHideButtons.IsEmpty())
        return TRUE;
    // The strip lets go of the bar and closes the gap while the window still exists. The pointers
    // are cleared so that nothing during the destruction reaches the strip through them.
    if (CZYSPDockBar* strip = m_pParentDockBar) {
        strip->RemoveControlBar(this);
        m_pParentDockBar = nullptr;
        m_pDockBarRow = nullptr;
        CRect client;
        strip->GetClientRect(&client);
        strip->RepositionRows(client);
    }
    // The window's end deletes the object.
    DestroyWindow();
    // The object may no longer exist at this point, so no member is read any more.
    return TRUE;
}

void CZYSPAutoHideToolBar::UnsetAutoHideMode(CZYSPDockingControlBar* tabbedBar)
{
    // Copied: each pane that leaves removes its button.
    std::vector<CZYSPAutoHideButton*> buttons;
    for (POSITION at = m_lstAutoHideButtons.GetHeadPosition(); at;)
        buttons.push_back(static_cast<CZYSPAutoHideButton*>(m_lstAutoHideButtons.GetNext(at)));
    // Only the local copy is walked, since the last pane to leave can end this toolbar.
    for (CZYSPAutoHideButton* button : buttons)
        button->UnsetAutoHideMode(tabbedBar);
}

BOOL CZYSPAutoHideToolBar::ShowAutoHideWindow(CZYSPDockingControlBar* pane, BOOL show, BOOL delay)
{
    CZYSPAutoHideButton* button = FindButton(pane);
    if (!button)
        return FALSE;
    button->ShowButton(show);
    // With delay only the button's flag changes, and the window follows at the next
    // UpdateVisibility.
    if (!delay)
        UpdateVisibility();
    return TRUE;
}

int CZYSPAutoHideToolBar::GetVisibleButtonCount() const
{
    int count = 0;
    for (POSITION at = m_lstAutoHideButtons.GetHeadPosition(); at;) {
        if (static_cast<CZYSPAutoHideButton*>(m_lstAutoHideButtons.GetNext(at))->IsVisible())
            ++count;
    }
    return count;
}

void CZYSPAutoHideToolBar::UpdateVisibility()
{
    CZYSPDockBar* strip = m_pParentDockBar;
    if (!strip || !GetSafeHwnd())
        return;
    // Acts only on a change between none and some: of two visible buttons, hiding one changes
    // nothing and hiding the second hides the bar. WS_VISIBLE is the bar's own bit, so a hidden
    // parent window does not count as the bar being hidden.
    const int visible = GetVisibleButtonCount();
    const BOOL shown = (GetStyle() & WS_VISIBLE) != 0;
    if (visible > 0 && !shown)
        strip->ShowControlBar(this, TRUE, FALSE);
    else if (visible == 0 && shown)
        strip->ShowControlBar(this, FALSE, FALSE);
}

CZYSPAutoHideButton* CZYSPAutoHideToolBar::ButtonFromPoint(CPoint clientPoint) const
{
    for (POSITION at = m_lstAutoHideButtons.GetHeadPosition(); at;) {
        auto* button = static_cast<CZYSPAutoHideButton*>(m_lstAutoHideButtons.GetNext(at));
        // The point must be in client coordinates, as the button rectangles are. PtInRect leaves
        // out the right and bottom edges, so a 96 by 20 button answers for x 0 to 95 and y 0 to
        // 19.
        if (button->IsVisible() && button->GetRect().PtInRect(clientPoint))
            return button;
    }
    return nullptr;
}

CZYSPDockingControlBar* CZYSPAutoHideToolBar::GetFirstPane() const
{
    if (m_lstAutoHideButtons.IsEmpty())
        return nullptr;
    return static_cast<CZYSPAutoHideButton*>(m_lstAutoHideButtons.GetHead())->GetAutoHideWindow();
}

// ---- Layout ----

CSize CZYSPAutoHideToolBar::StretchBar(int, BOOL)
{
    // The head button alone decides the size; with no button the window becomes 0 by 0.
    CSize size(0, 0);
    if (!m_lstAutoHideButtons.IsEmpty())
        size = static_cast<CZYSPAutoHideButton*>(m_lstAutoHideButtons.GetHead())->GetSize();
    if (GetSafeHwnd())
        CWnd::SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return size;
}

CSize CZYSPAutoHideToolBar::CalcFixedLayout(BOOL, BOOL)
{
    // Reports the size the window already has, so AddAutoHideWindow or StretchBar must have set it
    // before the strip asks for the thickness on docking.
    CRect window;
    GetWindowRect(&window);
    return window.Size();
}

void CZYSPAutoHideToolBar::SetActiveInGroup(BOOL active)
{
    CZYSPControlBar::SetActiveInGroup(active);
    if (!active)
        return;
    // The others are called with FALSE and return at the test above, so the calls do not come back
    // here and this method lays the strip out once.
    std::vector<CZYSPControlBar*> group;
    if (m_pDockBarRow && m_pDockBarRow->GetGroup(this, group)) {
        for (CZYSPControlBar* other : group) {
            if (other != this)
                other->SetActiveInGroup(FALSE);
        }
    }
    // A title counts in a button's length only while its toolbar is active, so lengths on the
    // strip have just changed and the bars must be placed again.
    if (m_pParentDockBar) {
        CRect client;
        m_pParentDockBar->GetClientRect(&client);
        m_pParentDockBar->RepositionRows(client);
    }
}

// ---- Messages ----

void CZYSPAutoHideToolBar::OnPaint()
{
    CPaintDC dc(this);
    for (POSITION at = m_lstAutoHideButtons.GetHeadPosition(); at;) {
        auto* button = static_cast<CZYSPAutoHideButton*>(m_lstAutoHideButtons.GetNext(at));
        if (button->IsVisible())
            button->OnDraw(&dc);
    }
}

void CZYSPAutoHideToolBar::KillHoverTimer()
{
    // The id is cleared even without a window, which makes a repeated call do nothing.
    if (m_nDisplayAHWndTimerID && GetSafeHwnd())
        KillTimer(m_nDisplayAHWndTimerID);
    m_nDisplayAHWndTimerID = 0;
}

void CZYSPAutoHideToolBar::OnNcDestroy()
{
    // Comes before the base handler, which finishes with the window that the timer belongs to.
    KillHoverTimer();
    CZYSPControlBar::OnNcDestroy();
}

void CZYSPAutoHideToolBar::OnMouseMove(UINT flags, CPoint point)
{
    CZYSPAutoHideButton* button = ButtonFromPoint(point);
    CZYSPDockingControlBar* pane = button ? button->GetAutoHideWindow() : nullptr;
    // The flag marks a hover in progress, so further moves do not restart the delay. A pane that
    // is already out starts none.
    if (pane && !(pane->GetStyle() & WS_VISIBLE) && !m_bReadyToDisplayAHWnd) {
        m_bReadyToDisplayAHWnd = TRUE;
        KillHoverTimer();
        m_nDisplayAHWndTimerID = SetTimer(kHoverTimer, static_cast<UINT>(m_nShowAHWndDelay));
    }
    CZYSPControlBar::OnMouseMove(flags, point);
}

void CZYSPAutoHideToolBar::OnTimer(UINT_PTR id)
{
    if (id == kHoverTimer) {
        // A Windows timer repeats until it is killed; killing it here gives one shot for each
        // hover.
        KillHoverTimer();
        CPoint cursor;
        ::GetCursorPos(&cursor);
        ScreenToClient(&cursor);
        // The pane that slides out is the one under the cursor now.
        CZYSPAutoHideButton* button = ButtonFromPoint(cursor);
        // The pane may differ from the one that armed the timer. If the cursor has left the
        // buttons within the delay, 400 ms by default, nothing slides out, and the flag is cleared
        // below so that the next move can arm the timer again.
        if (button && m_bReadyToDisplayAHWnd) {
            CZYSPDockingControlBar* pane = button->GetAutoHideWindow();
            if (pane && !(pane->GetStyle() & WS_VISIBLE))
                button->ShowAttachedWindow(TRUE);
        }
        m_bReadyToDisplayAHWnd = FALSE;
    }
    Default();
}

void CZYSPAutoHideToolBar::OnLButtonDown(UINT flags, CPoint point)
{
    // A hover timer still running is not cancelled here: when it fires, OnTimer leaves alone a
    // pane that is visible by then.
    if (CZYSPAutoHideButton* button = ButtonFromPoint(point)) {
        if (CZYSPDockingControlBar* pane = button->GetAutoHideWindow()) {
            // A click slides the pane out at once; the focus keeps it out.
            if (!(pane->GetStyle() & WS_VISIBLE))
                button->ShowAttachedWindow(TRUE);
            pane->SetFocus();
        }
    }
    CZYSPControlBar::OnLButtonDown(flags, point);
}
