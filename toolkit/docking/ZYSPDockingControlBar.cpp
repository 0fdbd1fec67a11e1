/*
 * Runs the window of a docking pane: it reserves and paints a caption strip in the non-client area
 * and turns mouse input there into closing, pinning, floating or docking back. OnNcCalcSize places
 * the caption buttons, and hit testing, painting and tooltips all read those rectangles. The mouse
 * handlers share the hot kind m_nHot, the pressed kind m_nHit and the mouse capture:
 * OnTrackCaptionButtons makes a button hot, OnLButtonDown presses it, and OnLButtonUp acts on it.
 * Serialize carries the recent floating and docked places between sessions.
 */
#include "ZYSPDockingControlBar.h"

#include "ZYSPBaseTabbedBar.h"
#include "ZYSPGlobalUtils.h"

#include "ZYSPAutoHideButton.h"
#include "ZYSPAutoHideToolBar.h"
#include "ZYSPBarContainerManager.h"
#include "ZYSPDockManager.h"
#include "ZYSPDockingPaneRecord.h"
#include "ZYSPGlobalData.h"
#include "ZYSPMultiMiniFrameWnd.h"
#include "ZYSPNames.h"
#include "ZYSPSlider.h"

#include "classlib/Archive.h"
#include "classlib/DC.h"
#include "classlib/FrameWnd.h"
#include "toolkit/commandbars/ZYSPLookReaders.h"
#include "toolkit/commandbars/ZYSPVisualManager.h"
#include "toolkit/res/ToolkitResource.h"

IMPLEMENT_SERIAL(CZYSPDockingControlBar, CZYSPControlBar, VERSIONABLE_SCHEMA | 2)

int CZYSPDockingControlBar::m_nCaptionMargin = 2;
int CZYSPDockingControlBar::m_nCaptionTextInset = 2;
BOOL CZYSPDockingControlBar::m_bHideDisabledButtons = TRUE;
// The constructor copies this into m_nAnimationMode, so a change reaches only panes constructed
// afterwards.
int CZYSPDockingControlBar::m_nDefaultAnimationMode = 1;
BOOL CZYSPDockingControlBar::m_bHideInAutoHideMode = FALSE;

namespace {

constexpr UINT_PTR kCloseTool = 1;
constexpr UINT_PTR kPinTool = 2;
// Indexes into m_arrButtons, which the constructor fills in this order. OnNcCalcSize walks the
// array from the right edge leftwards, so the close button stands outermost.
constexpr int kCloseButton = 0;
constexpr int kPinButton = 1;

// What the looks read of a pane.
const bool paneFactsRead = ZYSPAddLookReader<ZYSPBarReader>([](const CZYSPBaseControlBar& bar, ZYSPBarFacts& facts) {
    // IsKindOf accepts derived classes too, so a wrapper pane also gets the docking-pane bit. The
    // title is read only when there is a window to ask.
    if (!bar.IsKindOf(RUNTIME_CLASS(CZYSPDockingControlBar)))
        return;
    facts.kinds |= ZYSPBarDockingPane;
    if (bar.GetSafeHwnd())
        bar.GetWindowText(facts.windowText);
});

} // namespace

BEGIN_MESSAGE_MAP(CZYSPDockingControlBar, CZYSPControlBar)
    ON_WM_CREATE()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_NCHITTEST()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_CLOSE()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_DESTROY()
    ON_WM_NCMOUSEMOVE()
    ON_WM_CANCELMODE()
    ON_WM_RBUTTONDOWN()
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CZYSPDockingControlBar::CZYSPDockingControlBar()
    : m_nAnimationMode(m_nDefaultAnimationMode),
      m_arrButtons{CZYSPCaptionButton(ZYSP_HTCLOSE), CZYSPCaptionButton(ZYSP_HTPIN)},
      m_pTabbedControlBarRTC(RUNTIME_CLASS(CZYSPTabbedControlBar))
{
}

CZYSPDockingControlBar::~CZYSPDockingControlBar() = default;

// ---- Creation ----

BOOL CZYSPDockingControlBar::Create(LPCTSTR title, CWnd* parent, CSize size, BOOL hasGripper, UINT id, DWORD style,
                                    DWORD tabbedStyle, DWORD controlBarStyle)
{
    return CreateEx(0, title, parent, CRect(0, 0, size.cx, size.cy), hasGripper, id, style, tabbedStyle,
                    controlBarStyle, nullptr);
}

BOOL CZYSPDockingControlBar::Create(LPCTSTR title, CWnd* parent, const RECT& rect, BOOL hasGripper, UINT id,
                                    DWORD style, DWORD tabbedStyle, DWORD controlBarStyle, CCreateContext* context)
{
    return CreateEx(0, title, parent, rect, hasGripper, id, style, tabbedStyle, controlBarStyle, context);
}

BOOL CZYSPDockingControlBar::CreateEx(DWORD exStyle, LPCTSTR title, CWnd* parent, const RECT& rect, BOOL hasGripper,
                                      UINT id, DWORD style, DWORD tabbedStyle, DWORD controlBarStyle,
                                      CCreateContext* context)
{
    // The class is looked up by name at run time. When the name is not registered, the pointer
    // keeps its earlier value and creation goes on.
    if (style & CBRS_FLOAT_MULTI) {
        if (CRuntimeClass* multi = CRuntimeClass::FromName("CZYSPMultiMiniFrameWnd"))
            m_pMiniFrameRTC = multi;
    }
    // Bit 0x40 is tested first, so a style of 0x60 also asks for the stack class.
    if (tabbedStyle & 0x40) {
        if (CRuntimeClass* stack = CRuntimeClass::FromName("CZYSPStackBar"))
            m_pTabbedControlBarRTC = stack;
    } else if (tabbedStyle & 0x20) {
        m_pTabbedControlBarRTC = RUNTIME_CLASS(CZYSPTabbedControlBar);
    }
    // The caption is the pane's own, never the system's.
    if ((style & WS_CAPTION) || hasGripper) {
        // Must be set before EnableGripper below, which yields a caption height of 0 while this
        // flag is FALSE. Either WS_CAPTION or hasGripper is enough to get a caption.
        m_bHasCaption = TRUE;
        style &= ~WS_CAPTION;
        hasGripper = TRUE;
    }
    if (!CZYSPControlBar::CreateEx(exStyle, nullptr, nullptr, style, rect, parent, id, controlBarStyle, context))
        return FALSE;

    m_rectRestored = rect;
    // A pane made from a dialog template takes its full size from the dialog, not from rect: with
    // rect starting at (10, 10) and a 200 by 150 dialog, the restored rectangle is (10, 10, 210,
    // 160).
    if (m_lpszBarTemplateName) {
        m_rectRestored.right = m_rectRestored.left + m_sizeDialog.cx;
        m_rectRestored.bottom = m_rectRestored.top + m_sizeDialog.cy;
    }
    SetAlignment(style & CBRS_ALIGN_ANY);
    EnableGripper(hasGripper);
    // The base creation got no title. Set here, its WM_SETTEXT reaches OnSetText once the caption
    // height is known, so the repaint can show it.
    if (title)
        SetWindowText(title);
    return TRUE;
}

int CZYSPDockingControlBar::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CZYSPControlBar::OnCreate(lpcs) == -1)
        return -1;
    // Tooltips are optional: if the control cannot be created, the pane still is, and other
    // methods test its handle first. The tools start with empty rectangles because the button
    // places come later, from OnNcCalcSize and AdjustLayout.
    if (m_wndToolTip.Create(this, TTS_ALWAYSTIP)) {
        m_wndToolTip.Activate(TRUE);
        m_wndToolTip.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        const CRect none(0, 0, 0, 0);
        CString closeTip;
        closeTip.LoadString(IDS_ZYSP_CLOSE);
        m_wndToolTip.AddTool(this, closeTip.GetString(), &none, kCloseTool);
        CString pinTip;
        pinTip.LoadString(IDS_ZYSP_AUTO_HIDE);
        m_wndToolTip.AddTool(this, pinTip.GetString(), &none, kPinTool);
    }
    return 0;
}

void CZYSPDockingControlBar::OnDestroy()
{
    if (m_wndToolTip.GetSafeHwnd())
        m_wndToolTip.DestroyWindow();
    if (m_bPinState) {
        // Its button and auto-hide slider must not outlive the pane.
        m_bPinState = FALSE;
        KillSlideTimer();
        KillMouseLeaveTimer();
        if (CZYSPAutoHideToolBar* toolBar = m_pAutoHideBar) {
            // Cleared before the removal, which works from the local pointer, so code that reaches
            // the pane meanwhile no longer finds the toolbar or the button.
            m_pAutoHideBar = nullptr;
            m_pAutoHideButton = nullptr;
            if (toolBar->GetSafeHwnd())
                toolBar->RemoveAutoHideWindow(this);
        }
    }
    // A pane in a mini frame is handed to its dock-site frame; any other pane is undocked. Both
    // happen before the base handler, while the window still exists.
    if (GetParentMiniFrame()) {
        if (CFrameWnd* frame = GetDockSiteFrame())
            SetParent(frame);
    } else {
        UndockControlBar(TRUE);
    }
    CZYSPControlBar::OnDestroy();
}

void CZYSPDockingControlBar::OnClose()
{
    DestroyWindow();
}

// ---- Caption ----

int CZYSPDockingControlBar::CalcCaptionHeight()
{
    // With a text height of 16 and a margin of 2 the caption is 16 + 2 * 2 = 20 pixels high.
    return zyspGlobalData.textHeightHorizontal + 2 * m_nCaptionMargin;
}

void CZYSPDockingControlBar::EnableGripper(BOOL enable)
{
    // The old height decides the kind of refresh: an unchanged one needs just a frame repaint, a
    // changed one also moves the client area. Before the window exists only the number is stored,
    // ready for the first WM_NCCALCSIZE.
    const int before = m_nCaptionHeight;
    m_nCaptionHeight = enable && m_bHasCaption ? CalcCaptionHeight() : 0;
    if (!GetSafeHwnd())
        return;
    if (m_nCaptionHeight == before) {
        RepaintFrame();
        return;
    }
    // The client area moves within the window: its bits copied along would
    // carry parts not painted yet (where the pane just grew) to a place
    // counted as painted, while what is still to paint stays behind.
    CWnd::SetWindowPos(nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_NOCOPYBITS);
}

void CZYSPDockingControlBar::RepaintFrame()
{
    CWnd::SetWindowPos(nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

BOOL CZYSPDockingControlBar::IsPinAvailable() const
{
    CZYSPSlider* slider = GetDefaultSlider();
    CZYSPDockManager* manager = GetDockSiteDockManager();
    // The sides form a bit mask, so the pin is offered only when the slider's own side is among
    // them.
    return slider && manager && (manager->GetAutoHideSides() & slider->GetCurrentAlignment()) && CanAutoHide();
}

void CZYSPDockingControlBar::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* params)
{
    // Copied before Default, which overwrites rgrc[0] with the client rectangle. The button places
    // and the tooltip offset below are measured from the full window.
    const CRect window(params->rgrc[0]);
    Default();
    if (!HasOwnCaption())
        return;
    RECT& client = params->rgrc[0];
    client.top += m_nCaptionHeight;

    if (m_nCaptionHeight > 0) {
        const CSize size = GetCaptionButtonSize();
        // Window coordinates, starting at the right edge. In a window 200 wide with a caption of
        // 20 and buttons 15 wide and 14 high, y is (20 - 14) / 2 - 1 = 2, close stands at x = 185
        // and the pin at 185 - 17 = 168. If close is hidden, the step is skipped and the pin moves
        // to 185.
        CPoint at(window.Width() - size.cx, (m_nCaptionHeight - size.cy) / 2 - 1);
        const BOOL pinAvailable = IsPinAvailable();
        const CZYSPCaptionButton* previous = nullptr;
        for (CZYSPCaptionButton& button : m_arrButtons) {
            button.m_bPushed = button.m_bFocused = FALSE;
            const BOOL unavailable = button.m_nHit == ZYSP_HTPIN ? !pinAvailable : !CanBeClosed();
            // With m_bHideDisabledButtons FALSE an unavailable button stays visible and keeps its
            // slot.
            button.m_bHidden = m_bHideDisabledButtons && unavailable;
            if (previous && !previous->m_bHidden)
                at.x -= size.cx + 2;
            button.Move(at);
            previous = &button;
        }
    } else {
        // Without a caption there is nothing to hit.
        for (CZYSPCaptionButton& button : m_arrButtons) {
            button.m_bPushed = button.m_bFocused = FALSE;
            button.m_bHidden = TRUE;
        }
    }
    // A window lower than its caption would get an inverted client rectangle. From top 100 to
    // bottom 110 with a caption of 20 the client top becomes 120, so the bottom is raised to 120
    // and the client height is 0.
    if (client.bottom < client.top)
        client.bottom = client.top;
    if (client.right < client.left)
        client.right = client.left;
    // The tools follow the buttons even before the next layout.
    if (m_wndToolTip.GetSafeHwnd()) {
        // Tool rectangles are in client coordinates, and the caption lies above the client origin,
        // so y turns negative: a button at window y 2 under a 20 pixel caption gets -18.
        const CPoint clientOrigin(client.left - window.left, client.top - window.top);
        for (int index : {kCloseButton, kPinButton}) {
            CRect rect = m_arrButtons[index].GetRect();
            rect.OffsetRect(-clientOrigin.x, -clientOrigin.y);
            m_wndToolTip.SetToolRect(this, index == kCloseButton ? kCloseTool : kPinTool, &rect);
        }
    }
}

void CZYSPDockingControlBar::AdjustLayout()
{
    CZYSPControlBar::AdjustLayout();
    if (!m_wndToolTip.GetSafeHwnd())
        return;
    CRect window;
    GetWindowRect(&window);
    // The client origin is read from the live window here, whereas OnNcCalcSize has to derive it
    // from the rectangles it is still computing.
    CPoint clientOrigin(0, 0);
    ClientToScreen(&clientOrigin);
    clientOrigin -= window.TopLeft();
    for (int index : {kCloseButton, kPinButton}) {
        CRect rect = m_arrButtons[index].GetRect();
        rect.OffsetRect(-clientOrigin.x, -clientOrigin.y);
        m_wndToolTip.SetToolRect(this, index == kCloseButton ? kCloseTool : kPinTool, &rect);
    }
}

void CZYSPDockingControlBar::OnNcPaint()
{
    CWindowDC dc(this);
    CRect update;
    GetUpdateRect(&update);
    if (update.top > 0)
        return;

    CRect window, client;
    ZYSPNonClientRects(this, window, client);

    // The client area is cut out of the clip so that the background fill cannot cover the pane's
    // content. When RedrawButton has set m_rectRedraw, the clip shrinks further to that one
    // button.
    dc.ExcludeClipRect(&client);
    if (!m_rectRedraw.IsRectEmpty())
        dc.IntersectClipRect(&m_rectRedraw);
    dc.IntersectClipRect(&window);

    CZYSPVisualManager* look = CZYSPVisualManager::GetInstance();
    look->OnFillBarBackground(&dc, this, window, window, TRUE);
    if (m_nCaptionHeight > 0 && HasOwnCaption()) {
        // The caption ends two pixels above the client area: with a height of 20 it covers rows 0
        // to 17, and the bar background shows in the rest.
        DrawCaption(&dc, CRect(client.left, 0, window.Width(), m_nCaptionHeight - 2));
        for (CZYSPCaptionButton& button : m_arrButtons) {
            if (button.m_bHidden)
                continue;
            const BOOL stateFlag = button.m_nHit == ZYSP_HTPIN ? m_bPinState : FALSE;
            look->OnDrawCaptionButton(&dc, &button, m_bActive, IsHorizontal(), stateFlag, FALSE);
        }
    }
    ::SelectClipRgn(dc.GetSafeHdc(), nullptr);
}

void CZYSPDockingControlBar::DrawCaption(CDC* dc, CRect rect)
{
    // The title has to stop at the pin, the leftmost slot, which OnNcCalcSize places even while
    // the pin is hidden. With the caption starting at 0, the pin at 168 and an inset of 2, the
    // text runs from 4 to 164, and a longer title is clipped there.
    const CRect pin = m_arrButtons[kPinButton].GetRect();
    const COLORREF textColor =
        CZYSPVisualManager::GetInstance()->OnFillBarCaption(dc, this, m_bActive, rect, pin);
    CRect text = rect;
    text.right = pin.left;
    text.DeflateRect(2 * m_nCaptionTextInset, 0);
    CString title;
    GetWindowText(title);
    CFont* oldFont = dc->SelectObject(&zyspGlobalData.regularFont);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc->SetTextColor(textColor);
    dc->DrawText(title, &text, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
    // The old settings go back because OnNcPaint draws the buttons with the same device context
    // afterwards.
    dc->SetTextColor(oldColor);
    dc->SetBkMode(oldMode);
    dc->SelectObject(oldFont);
}

void CZYSPDockingControlBar::OnPaint()
{
    // The client area is the derived pane's or its children's.
    CPaintDC dc(this);
}

LRESULT CZYSPDockingControlBar::OnSetText(WPARAM, LPARAM)
{
    // Default stores the new title first, so the repaints below read it through GetWindowText.
    // Which window is refreshed depends on what shows the title: the mini frame, the auto-hide
    // toolbar or the pane's own caption.
    const LRESULT result = Default();
    if (IsTabbed())
        return result;
    if (CWnd* miniFrame = GetParentMiniFrame()) {
        miniFrame->SetWindowPos(nullptr, 0, 0, 0, 0,
                                SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    } else if (m_bPinState) {
        // The button carries the title.
        if (m_pAutoHideBar && m_pAutoHideBar->GetSafeHwnd())
            m_pAutoHideBar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        AdjustDockingLayout();
    } else {
        RepaintFrame();
    }
    return result;
}

// ---- Hit testing ----

int CZYSPDockingControlBar::HitTest(CPoint point, BOOL detectCaption)
{
    CRect window;
    GetWindowRect(&window);
    if (!window.PtInRect(point))
        return HTNOWHERE;
    CZYSPDockManager* manager = GetDockSiteDockManager();
    // Buttons are tried first because they lie inside the caption band. While the dock manager's
    // updates are locked they are passed over, and the point falls through to the caption test.
    if (!manager || !manager->IsUpdateLocked()) {
        if (CZYSPCaptionButton* button = FindButton(point))
            return static_cast<int>(button->m_nHit);
    }
    CRect client;
    GetClientRect(&client);
    ClientToScreen(&client);
    if (client.PtInRect(point))
        return HTCLIENT;
    if (!IsDocked())
        return -2;
    CRect caption = window;
    caption.top += 1;
    caption.bottom = caption.top + m_nCaptionHeight;
    // OnNcHitTest passes FALSE, so Windows takes the caption for client area and a press there
    // arrives as WM_LBUTTONDOWN, where OnLButtonDown can prepare a drag.
    if (caption.PtInRect(point))
        return detectCaption ? HTCAPTION : HTCLIENT;
    return -2;
}

LRESULT CZYSPDockingControlBar::OnNcHitTest(CPoint point)
{
    const int hit = HitTest(point, FALSE);
    // The -2 is private to HitTest and must be replaced by a real hit-test code before Windows
    // sees it.
    return hit == -2 ? Default() : hit;
}

void CZYSPDockingControlBar::GetTabArea(CRect& top, CRect& bottom) const
{
    top.SetRectEmpty();
    bottom.SetRectEmpty();
}

int CZYSPDockingControlBar::GetDockingStatusAt(CPoint point, int sensitivity)
{
    CRect window;
    GetWindowRect(&window);
    if (!window.PtInRect(point))
        return 0;
    CRect caption = window;
    caption.bottom = caption.top + GetCaptionHeight();
    CRect top;
    CRect bottom;
    GetTabArea(top, bottom);
    if (caption.PtInRect(point) || top.PtInRect(point) || bottom.PtInRect(point))
        return 3;
    // For a 200 by 100 window at the origin with a caption of 20, no tabs and a sensitivity of 10,
    // inner is (10, 30, 190, 90). The point (5, 50) then gives 2, (100, 60) gives 0, and (100, 10)
    // has already given 3.
    CRect inner = window;
    inner.top += GetCaptionHeight() + top.Height();
    inner.bottom -= bottom.Height();
    inner.DeflateRect(sensitivity, sensitivity);
    return inner.PtInRect(point) ? 0 : 2;
}

// ---- Caption buttons ----

CZYSPCaptionButton* CZYSPDockingControlBar::FindButton(CPoint point)
{
    CRect window;
    GetWindowRect(&window);
    for (CZYSPCaptionButton& button : m_arrButtons) {
        CRect rect = button.GetRect();
        // Button rectangles are kept in window coordinates, so they are shifted to the screen
        // before the comparison.
        rect.OffsetRect(window.TopLeft());
        if (rect.PtInRect(point))
            return &button;
    }
    return nullptr;
}

CZYSPCaptionButton* CZYSPDockingControlBar::FindButtonByKind(UINT kind)
{
    for (CZYSPCaptionButton& button : m_arrButtons) {
        // Kind 0 stands for no button. Callers pass it when nothing is hot or pressed, and the
        // answer is then null.
        if (kind != 0 && button.m_nHit == kind)
            return &button;
    }
    return nullptr;
}

void CZYSPDockingControlBar::RedrawButton(const CZYSPCaptionButton* button)
{
    if (!button || !GetSafeHwnd())
        return;
    // OnNcPaint reads this rectangle as its clip. SendMessage returns only after the paint, so the
    // rectangle can be emptied right away; left set, it would confine later full paints to one
    // button.
    m_rectRedraw = button->GetRect();
    SendMessage(WM_NCPAINT, 1);
    m_rectRedraw.SetRectEmpty();
    UpdateWindow();
}

void CZYSPDockingControlBar::OnTrackCaptionButtons(CPoint point)
{
    const UINT oldHot = m_nHot;
    CZYSPCaptionButton* button = FindButton(point);
    m_nHot = button ? button->m_nHit : 0;
    // While a button is pressed, only that same button may light up again; moving over the other
    // one changes m_nHot but gives it no highlight.
    if (button && (m_nHit == 0 || m_nHit == button->m_nHit))
        button->m_bFocused = TRUE;
    // Painting is tied to a change of kind, so moving about within one button causes no redraw.
    if (m_nHot != oldHot) {
        RedrawButton(button);
        if (CZYSPCaptionButton* old = FindButtonByKind(oldHot)) {
            old->m_bFocused = FALSE;
            RedrawButton(old);
        }
    }
    // The capture keeps mouse moves coming after the cursor leaves the button, so the highlight
    // can be taken off, and it makes the press arrive as WM_LBUTTONDOWN although the button is
    // non-client. While a button is pressed this block is skipped, and the capture stays until
    // ReleaseButtons.
    if (m_nHit == 0) {
        if (m_nHot != 0 && ::GetCapture() != m_hWnd)
            SetCapture();
        else if (m_nHot == 0 && ::GetCapture() == m_hWnd)
            ::ReleaseCapture();
    }
}

UINT CZYSPDockingControlBar::ReleaseButtons()
{
    // Both kinds are saved and zeroed before the capture goes, so a handler that runs during
    // ReleaseCapture finds no button held. When both are the same kind, the second pass merely
    // redraws it.
    const UINT pressed = m_nHit;
    const UINT hot = m_nHot;
    m_nHit = 0;
    m_nHot = 0;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    for (UINT kind : {pressed, hot}) {
        if (CZYSPCaptionButton* button = FindButtonByKind(kind)) {
            button->m_bPushed = button->m_bFocused = FALSE;
            RedrawButton(button);
        }
    }
    return pressed;
}

void CZYSPDockingControlBar::OnNcMouseMove(UINT hitTest, CPoint point)
{
    // While a drag is being prepared, the buttons must not become hot or take part in the capture.
    if (!m_bPrepareToFloat)
        OnTrackCaptionButtons(point);
    CZYSPControlBar::OnNcMouseMove(hitTest, point);
}

void CZYSPDockingControlBar::OnLButtonDown(UINT flags, CPoint point)
{
    // The hot button comes from earlier mouse moves; the press itself does no hit test. Returning
    // here keeps a press on a button from preparing a drag.
    if (CZYSPCaptionButton* hot = FindButtonByKind(m_nHot)) {
        m_nHit = m_nHot;
        hot->m_bPushed = TRUE;
        RedrawButton(hot);
        return;
    }
    // An auto-hidden or tabbed pane takes the focus but prepares no drag of its own.
    if (!IsAutoHideMode() && !IsTabbed()) {
        if (CanFloat())
            m_bPrepareToFloat = TRUE;
        CZYSPControlBar::OnLButtonDown(flags, point);
    }
    SetFocus();
}

void CZYSPDockingControlBar::OnMouseMove(UINT flags, CPoint point)
{
    CPoint cursor = point;
    ClientToScreen(&cursor);
    if (m_bPrepareToFloat) {
        // In mode 1 the pane stays put until the cursor has been inside the window during this
        // press and then leaves it by the system drag distance. With the right edge at 300 and
        // SM_CXDRAG at 4, x = 303 still counts as inside, while 304 floats the pane at its recent
        // floating rectangle. Other modes leave the drag to the base class.
        if (GetDockingMode() == 1) {
            CRect window;
            GetWindowRect(&window);
            if (window.PtInRect(cursor))
                m_bReadyToFloat = TRUE;
            m_rectDrag.OffsetRect(cursor - m_lastDragPoint);
            m_lastDragPoint = cursor;
            CRect reference = window;
            if (IsTabbed())
                GetParent()->GetParent()->GetWindowRect(&reference);
            reference.InflateRect(::GetSystemMetrics(SM_CXDRAG), ::GetSystemMetrics(SM_CYDRAG));
            if (m_bReadyToFloat && !reference.PtInRect(cursor)) {
                // Cleared before floating, so that moves arriving while the pane changes its
                // parent do not start it again.
                m_bPrepareToFloat = FALSE;
                m_bReadyToFloat = FALSE;
                if (!IsTabbed())
                    FloatControlBar(m_recentDockInfo.m_rectRecentFloatingRect, 1, true);
            }
            return;
        }
        CZYSPControlBar::OnMouseMove(flags, point);
        return;
    }
    CZYSPControlBar::OnMouseMove(flags, point);
    OnTrackCaptionButtons(cursor);
}

void CZYSPDockingControlBar::OnLButtonUp(UINT flags, CPoint point)
{
    m_bPrepareToFloat = FALSE;
    m_bReadyToFloat = FALSE;
    if (m_nHit == 0) {
        CZYSPControlBar::OnLButtonUp(flags, point);
        return;
    }
    CPoint cursor = point;
    ClientToScreen(&cursor);
    // Looked up before ReleaseButtons, which forgets the press. Only a release over the pressed
    // kind acts: pressing close and letting go over the pin clears the marks and runs neither
    // action.
    const CZYSPCaptionButton* under = FindButton(cursor);
    const UINT released = under ? under->m_nHit : 0;
    const UINT pressed = ReleaseButtons();
    if (released == pressed && pressed == ZYSP_HTCLOSE) {
        OnPressCloseButton();
    } else if (released == pressed && pressed == ZYSP_HTPIN) {
        CZYSPSlider* slider = GetDefaultSlider();
        CZYSPDockManager* manager = GetDockSiteDockManager();
        if (slider && manager && (manager->GetAutoHideSides() & slider->GetCurrentAlignment()))
            SetAutoHideMode(!m_bPinState, slider->GetCurrentAlignment(), nullptr, TRUE);
    }
    Default();
}

void CZYSPDockingControlBar::OnCancelMode()
{
    ReleaseButtons();
    m_bPrepareToFloat = FALSE;
    m_bReadyToFloat = FALSE;
    CZYSPControlBar::OnCancelMode();
}

void CZYSPDockingControlBar::OnNcLButtonDown(UINT hitTest, CPoint point)
{
    // A docked pane's caption is handled through the capture.
    if (IsDocked())
        return;
    CZYSPControlBar::OnNcLButtonDown(hitTest, point);
}

void CZYSPDockingControlBar::OnRButtonDown(UINT flags, CPoint point)
{
    SetFocus();
    CZYSPControlBar::OnRButtonDown(flags, point);
}

void CZYSPDockingControlBar::OnLButtonDblClk(UINT flags, CPoint point)
{
    if (IsAutoHideMode()) {
        Default();
        return;
    }
    if (auto* multi = DYNAMIC_DOWNCAST(CZYSPMultiMiniFrameWnd, GetParentMiniFrame())) {
        StoreRecentDockInfo();
        multi->DockBarBack(this);
        // Posted rather than sent, so the frame checks itself for emptiness after this handler has
        // returned.
        multi->PostMessage(ZYSPMSG_CHECKEMPTYMINIFRAME);
        return;
    }
    if (!GetDefaultSlider() && !GetParentMiniFrame()) {
        StoreRecentDockInfo();
        return;
    }
    // Back into the multi mini frame it floated in, at its node there.
    const HWND recentFrame = m_recentDockInfo.m_hRecentMiniFrame;
    // The stored handle may be out of date. IsWindow rejects a destroyed window,
    // FromHandlePermanent answers only an object already attached to the handle, and the cast
    // drops a window of another class.
    auto* multi = recentFrame && ::IsWindow(recentFrame)
                      ? DYNAMIC_DOWNCAST(CZYSPMultiMiniFrameWnd, CWnd::FromHandlePermanent(recentFrame))
                      : nullptr;
    if (multi && !GetParentMiniFrame() && m_recentDockInfo.GetRecentContainer(FALSE)) {
        // The present place is recorded while the pane still holds it; only then does the pane
        // leave its tree for the frame.
        StoreRecentDockInfo();
        UndockControlBar(FALSE);
        multi->DockRecentControlBar(this);
        return;
    }
    CZYSPControlBar::OnLButtonDblClk(flags, point);
}

void CZYSPDockingControlBar::OnPressCloseButton()
{
    if (m_bPinState)
        SetAutoHideMode(FALSE, CBRS_ALIGN_ANY, nullptr, TRUE);
    ShowControlBar(FALSE, FALSE, FALSE);
    AdjustDockingLayout();
}

// ---- State ----

BOOL CZYSPDockingControlBar::IsVisible() const
{
    // Outside auto-hide mode the base class decides. In auto-hide mode the pane's own window is
    // not asked: the answer is FALSE unless the hide option is on, and then it follows the visible
    // style of the toolbar.
    if (!m_bPinState)
        return CZYSPControlBar::IsVisible();
    if (!IsHideInAutoHideMode())
        return FALSE;
    return m_pAutoHideBar && m_pAutoHideBar->GetSafeHwnd() && (m_pAutoHideBar->GetStyle() & WS_VISIBLE);
}

BOOL CZYSPDockingControlBar::IsInMultiMiniFrame() const
{
    return ZYSPIsKindOfClassNamed(GetParentMiniFrame(), "CZYSPMultiMiniFrameWnd");
}

BOOL CZYSPDockingControlBar::CanAcceptBar(const CZYSPBaseControlBar* bar) const
{
    if (!bar)
        return FALSE;
    if (bar->IsDockingPane())
        return TRUE;
    // A bar without a window has no parent to ask, and the null parent ends in FALSE.
    CWnd* parent = bar->GetSafeHwnd() ? bar->GetParent() : nullptr;
    auto* parentBar = DYNAMIC_DOWNCAST(CZYSPBaseControlBar, parent);
    return parentBar && parentBar->IsDockingPane();
}

CSize CZYSPDockingControlBar::CalcFixedLayout(BOOL, BOOL)
{
    CRect rect;
    GetWindowRect(&rect);
    return rect.Size();
}

void CZYSPDockingControlBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    UpdateDialogControls(target, disableIfNoHandler);
    const HWND focus = ::GetFocus();
    // Focus in any descendant counts, so the caption stays active while a child control is used.
    // The comparison below matters because command updates come again and again; without it each
    // one would repaint the caption.
    const BOOL active = focus && (focus == m_hWnd || ::IsChild(m_hWnd, focus));
    if (active != m_bActive) {
        m_bActive = active;
        SendMessage(WM_NCPAINT, 1);
    }
}

BOOL CZYSPDockingControlBar::PreTranslateMessage(MSG* msg)
{
    switch (msg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONUP:
    case WM_NCMOUSEMOVE:
        // The tooltip learns of the mouse only through relayed messages. The non-client ones are
        // in the list because the caption buttons lie outside the client area.
        if (m_wndToolTip.GetSafeHwnd())
            m_wndToolTip.RelayEvent(msg);
        break;
    default:
        break;
    }
    return CZYSPControlBar::PreTranslateMessage(msg);
}

// ---- Stored form ----

void CZYSPDockingControlBar::Serialize(CArchive& ar)
{
    // The base part comes first in both directions and the pane's record follows; the two orders
    // must stay the same or the archive is read out of step.
    CZYSPControlBar::Serialize(ar);
    ZYSPDockingPaneRecord record;
    if (ar.IsStoring()) {
        // A pane in a floating group is docked in it, but its record is
        // that of the frame it floats in: its docked place stays the one
        // it goes back to.
        CWnd* miniFrame = GetParentMiniFrame();
        if (miniFrame)
            miniFrame->GetWindowRect(&m_recentDockInfo.m_rectRecentFloatingRect);
        else
            CZYSPControlBar::StoreRecentDockInfo();
        record.recentFloatingRect = m_recentDockInfo.m_rectRecentFloatingRect;
        record.recentDockedRect = m_recentDockInfo.GetRecentDockedRect();
        record.floating = miniFrame != nullptr;
        record.Write(ar);
        return;
    }
    record.Read(ar);
    // Loading only fills in fields and moves nothing. The docked rectangle is kept twice, as the
    // restored one and as the recent docked place.
    m_recentDockInfo.m_rectRecentFloatingRect = record.recentFloatingRect;
    m_rectRestoredDockedRect = record.recentDockedRect;
    m_recentDockInfo.GetRecentDockedRect() = m_rectRestoredDockedRect;
    m_bRestoredFloating = record.floating;
}
