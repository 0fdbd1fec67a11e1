// The drop-down frame next to a drop-down toolbar button, and the locked
// toolbar it shows: placement at the screen's edges, the mouse held by the
// bar while it is open, and the chosen command.

#include "ZYSPDropDownToolbarButton.h"

#include "ZYSPMenuSound.h"
#include "ZYSPVisualManager.h"

#include "toolkit/docking/ZYSPGlobalData.h"
#include "toolkit/docking/ZYSPMouseLeave.h"

#include "classlib/AfxRes.h"
#include "classlib/DC.h"

#include <algorithm>

// ---- The drop-down toolbar ----

IMPLEMENT_SERIAL(CZYSPDropDownToolBar, CZYSPToolBar, VERSIONABLE_SCHEMA | 1)

BEGIN_MESSAGE_MAP(CZYSPDropDownToolBar, CZYSPToolBar)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

BOOL CZYSPDropDownToolBar::LoadBitmap(UINT normal, UINT cold, UINT menu, BOOL, UINT disabled, UINT menuDisabled)
{
    return CZYSPToolBar::LoadBitmap(normal, cold, menu, TRUE, disabled, menuDisabled);
}

BOOL CZYSPDropDownToolBar::LoadToolBar(UINT resourceId, UINT cold, UINT menu, BOOL, UINT disabled,
                                       UINT menuDisabled, UINT normal)
{
    return CZYSPToolBar::LoadToolBar(resourceId, cold, menu, TRUE, disabled, menuDisabled, normal);
}

void CZYSPDropDownToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    // The bar's own command target is asked first. When it is null or not a frame window, the cast
    // gives null and the frame passed in serves instead.
    auto* commandTarget = DYNAMIC_DOWNCAST(CFrameWnd, GetCommandTarget());
    CZYSPToolBar::OnUpdateCmdUI(commandTarget ? commandTarget : target, disableIfNoHandler);
}

CZYSPDropDownFrame* CZYSPDropDownToolBar::HostFrame() const
{
    // Null when the parent is of another class. The mouse handlers below take that as the sign to
    // act as an ordinary toolbar.
    return DYNAMIC_DOWNCAST(CZYSPDropDownFrame, GetParent());
}

void CZYSPDropDownToolBar::ShareButtons(const CObList& buttons)
{
    // Afterwards both bars' lists point at the same objects, so a style bit changed here also
    // changes the source bar's button. ReleaseButtons has to empty this list before the bar goes.
    ReleaseButtons();
    for (POSITION pos = buttons.GetHeadPosition(); pos;)
        m_Buttons.AddTail(buttons.GetNext(pos));
}

void CZYSPDropDownToolBar::ReleaseButtons()
{
    // Emptying the list frees its nodes and leaves the button objects alone. Both indices refer to
    // positions in that list, so they are reset with it.
    m_Buttons.RemoveAll();
    m_iHighlighted = -1;
    m_iButtonCapture = -1;
}

void CZYSPDropDownToolBar::OnMouseMove(UINT flags, CPoint point)
{
    if (!HostFrame() || IsCustomizeMode()) {
        CZYSPToolBar::OnMouseMove(flags, point);
        return;
    }
    // Windows can send WM_MOUSEMOVE although the mouse has not moved, for instance when a window
    // appears under the cursor. Such repeats change nothing here.
    if (point == m_ptLastMouse)
        return;
    m_ptLastMouse = point;

    int hit = HitTest(point);
    // A separator or a disabled button counts as no hit. Sliding from a command onto one therefore
    // takes the pressed look off the command and leaves nothing highlighted.
    if (const CZYSPToolbarButton* candidate = GetButton(hit)) {
        if (candidate->IsSeparator() || ((candidate->m_nStyle & TBBS_DISABLED) && !AllowHighlightDisabled()))
            hit = -1;
    }
    if (hit != m_iHighlighted) {
        const int old = m_iHighlighted;
        m_iHighlighted = hit;
        if (CZYSPToolbarButton* previous = GetButton(old))
            previous->SetStyle(previous->m_nStyle & ~TBBS_PRESSED);
        if (CZYSPToolbarButton* hot = GetButton(hit))
            hot->SetStyle(hot->m_nStyle | TBBS_PRESSED);
        InvalidateButton(old);
        InvalidateButton(hit);
        UpdateWindow();
    }
    // One leave request at a time: another is made once m_bTracked has been reset.
    if (!m_bTracked) {
        TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, m_hWnd, 0};
        m_bTracked = EmulateTrackMouseEvent(&track);
    }
    if (const CZYSPToolbarButton* hot = GetButton(m_iHighlighted))
        ShowCommandMessageString(hot->m_nID);
    else if (!IsMenuMode())
        if (CWnd* owner = GetOwner())
            owner->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
}

void CZYSPDropDownToolBar::OnLButtonUp(UINT flags, CPoint point)
{
    CZYSPDropDownFrame* frame = HostFrame();
    if (!frame || IsCustomizeMode()) {
        CZYSPToolBar::OnLButtonUp(flags, point);
        return;
    }
    CRect client;
    GetClientRect(&client);
    // With the mouse captured, a release outside the bar arrives here too, with a point outside
    // the client area. It closes the frame without a command, and the bar's window goes with it,
    // hence the immediate return.
    if (!client.PtInRect(point)) {
        frame->DestroyWindow();
        return;
    }
    // The press took place on another bar, so the highlighted button is entered as the captured
    // one before the base class handles the release. The pressed bit set by OnMouseMove sits on
    // the shared button object and is taken off first.
    m_iButtonCapture = m_iHighlighted;
    if (CZYSPToolbarButton* hot = GetButton(m_iButtonCapture))
        hot->SetStyle(hot->m_nStyle & ~TBBS_PRESSED);
    CZYSPToolBar::OnLButtonUp(flags, point);
}

BOOL CZYSPDropDownToolBar::OnSendCommand(const CZYSPToolbarButton* button)
{
    // A null or disabled button, or one with id 0 or -1, sends nothing and leaves the frame open.
    if (!button || (button->m_nStyle & TBBS_DISABLED) || button->m_nID == 0 || button->m_nID == static_cast<UINT>(-1))
        return FALSE;
    const UINT id = button->m_nID;
    CZYSPDropDownFrame* frame = HostFrame();
    if (frame && frame->m_pParentBtn)
        frame->m_pParentBtn->SetDefaultCommand(id);
    // The frame's OnCreate gave this bar the source bar's owner, so the command goes where the
    // source bar's would.
    CWnd* target = GetOwner();
    if (!target)
        target = GetParent();
    // Posted, not sent: the handler runs from the message loop, after the frame below has been
    // destroyed.
    if (target && target->GetSafeHwnd())
        target->PostMessage(WM_COMMAND, id);
    // The frame takes this bar with it: nothing of this object is used after.
    if (frame)
        frame->DestroyWindow();
    return TRUE;
}

// ---- The frame ----

IMPLEMENT_DYNCREATE(CZYSPDropDownFrame, CMiniFrameWnd)

BEGIN_MESSAGE_MAP(CZYSPDropDownFrame, CMiniFrameWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ACTIVATEAPP()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

CZYSPDropDownFrame::~CZYSPDropDownFrame()
{
    // The buttons are the source bar's.
    m_wndToolBar.ReleaseButtons();
    if (m_bAutoDestroyParent && m_wndToolBar.GetSafeHwnd())
        m_wndToolBar.DestroyWindow();
    // The button may have let go of this frame already, so its pointer is cleared just when it
    // still names this one.
    if (m_pParentBtn && m_pParentBtn->m_pPopupMenu == this)
        m_pParentBtn->m_pPopupMenu = nullptr;
}

BOOL CZYSPDropDownFrame::Create(CWnd* parent, int x, int y, CZYSPToolBar* source)
{
    PlayMenuSound(ZYSPMenuSoundPopup);
    // The registration answers in a buffer that the next one overwrites.
    static const CString className(
        AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursorW(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)));
    // Must be set before CreateEx: WM_CREATE arrives inside that call, and OnCreate fails without
    // a source bar.
    m_pWndOriginToolbar = source;
    if (x == -1 && y == -1) {
        CPoint corner(0, 0);
        if (parent && parent->GetSafeHwnd()) {
            parent->ClientToScreen(&corner);
            corner.Offset(5, 5);
        }
        x = corner.x;
        y = corner.y;
    }
    // RecalcLayout starts from these values and not from the window's present place, so repeated
    // layouts do not make the frame drift.
    m_iLeft = x;
    m_iTop = y;

    CWnd* owner = nullptr;
    if (parent && parent->GetSafeHwnd()) {
        // The owner is the parent's own owner, else its parent window, else the parent itself.
        // Windows keeps an owned popup above its owner and destroys it along with the owner.
        HWND ownerWindow = ::GetWindow(parent->GetSafeHwnd(), GW_OWNER);
        if (!ownerWindow)
            ownerWindow = ::GetParent(parent->GetSafeHwnd());
        owner = ownerWindow ? CWnd::FromHandle(ownerWindow) : parent;
    }
    // A failed window takes this object with it.
    if (!CMiniFrameWnd::CreateEx(0, className.GetString(), m_strCaption.GetString(), WS_POPUP, CRect(x, y, x, y),
                                 owner, 0))
        return FALSE;
    // Shown without activation, so the active window keeps the focus; OnMouseActivate keeps to the
    // same rule for clicks.
    ShowWindow(SW_SHOWNOACTIVATE);
    return TRUE;
}

BOOL CZYSPDropDownFrame::OwnerBarIsHorizontal() const
{
    const auto* bar = m_pParentBtn ? DYNAMIC_DOWNCAST(CZYSPBaseControlBar, m_pParentBtn->m_pWndParent) : nullptr;
    return !bar || bar->IsHorizontal();
}

int CZYSPDropDownFrame::OnCreate(LPCREATESTRUCT createStruct)
{
    // Returning -1 makes the window creation fail, and Create then returns FALSE.
    if (CMiniFrameWnd::OnCreate(createStruct) == -1 || !m_pWndOriginToolbar)
        return -1;
    // The bar lies across its button's bar.
    const DWORD style = OwnerBarIsHorizontal() ? 0x50005000 : 0x5000A000;
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, style, CRect(1, 1, 1, 1), kBarId))
        return -1;

    CZYSPToolBar& source = *m_pWndOriginToolbar;
    // Locked, so that the bar uses its own strips and sizes, which are filled from the source just
    // below.
    m_wndToolBar.SetLocked(TRUE);
    if (auto* dropDown = DYNAMIC_DOWNCAST(CZYSPDropDownToolBar, &source))
        m_wndToolBar.SetLockedSizes(dropDown->m_sizeButtonLocked, dropDown->m_sizeImageLocked);
    else
        m_wndToolBar.SetLockedSizes(source.GetButtonSize(), source.GetImageSize());
    for (ZYSPToolBarStrip strip : {ZYSPStripNormal, ZYSPStripCold, ZYSPStripDisabled}) {
        CZYSPToolBarImages& from =
            source.IsLocked() ? source.GetOwnImages(strip) : CZYSPToolBar::GetSharedImages(strip);
        from.ShareInto(m_wndToolBar.GetOwnImages(strip));
    }
    m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() & ~CBRS_GRIPPER);
    m_wndToolBar.SetOwner(source.GetOwner());
    m_wndToolBar.ShareButtons(source.GetAllButtons());
    if (m_pParentBtn)
        m_pParentBtn->m_pPopupMenu = this;

    RecalcLayout();
    // The mouse button is normally still down from the hold that opened the frame. The capture
    // brings the following moves and the release to this bar, even from outside it. The layout
    // comes first so that the bar has its size by then.
    m_wndToolBar.SetCapture();
    return 0;
}

void CZYSPDropDownFrame::RecalcLayout(BOOL)
{
    if (!m_wndToolBar.GetSafeHwnd())
        return;
    const BOOL ownerHorizontal = OwnerBarIsHorizontal();
    // The second argument asks for the opposite direction: a horizontal owner bar gets a vertical
    // strip. The 6 pixels added to each dimension leave room for the margin that OnSize keeps and
    // OnPaint fills with two one-pixel edges.
    const CSize barSize = m_wndToolBar.CalcFixedLayout(FALSE, !ownerHorizontal);
    const int width = barSize.cx + 6;
    const int height = barSize.cy + 6;

    const int screenWidth = ::GetSystemMetrics(SM_CXFULLSCREEN);
    const int screenHeight = ::GetSystemMetrics(SM_CYFULLSCREEN);
    int x = m_iLeft;
    int y = m_iTop;
    // Past the right edge, a vertical owner bar gets the frame on its left side: bar left 1890 and
    // width 29 give x = 1861. Otherwise the frame is pushed back inside: screen width 1920 gives
    // 1920 - 29 - 1 = 1890.
    if (x + width > screenWidth) {
        CWnd* ownerBar = m_pParentBtn ? m_pParentBtn->m_pWndParent : nullptr;
        if (!ownerHorizontal && ownerBar && ownerBar->GetSafeHwnd()) {
            CRect barRect;
            ownerBar->GetWindowRect(&barRect);
            x = barRect.left - width;
        } else {
            x = screenWidth - width - 1;
        }
    }
    if (y + height > screenHeight) {
        if (m_pParentBtn) {
            // Above the button.
            const CRect& button = m_pParentBtn->Rect();
            // For a horizontal bar, y is the screen position of the button's bottom, so y + top -
            // bottom is that of its top. With a button from 2 to 24, y = 1024 and height 72 the
            // result is 926: the frame ends at 998, 4 pixels above the button's top at 1002.
            y = button.top + y - button.bottom - height - 4;
        } else {
            y = std::max(0, y - height);
        }
    }
    SetWindowPos(nullptr, x, y, width, height, SWP_NOACTIVATE | SWP_NOZORDER);
}

void CZYSPDropDownFrame::OnSize(UINT, int cx, int cy)
{
    // Sizes can arrive while the frame is still being created, before the bar has a window.
    if (m_wndToolBar.GetSafeHwnd())
        m_wndToolBar.SetWindowPos(nullptr, 2, 2, cx - 4, cy - 4, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CZYSPDropDownFrame::OnPaint()
{
    CPaintDC dc(this);
    CRect rect;
    GetClientRect(&rect);
    dc.Draw3dRect(&rect, zyspGlobalData.light3dColor, zyspGlobalData.darkShadow3dColor);
    rect.DeflateRect(1, 1);
    dc.Draw3dRect(&rect, zyspGlobalData.highlight3dColor, zyspGlobalData.buttonShadowColor);
}

void CZYSPDropDownFrame::OnActivateApp(BOOL active, DWORD)
{
    // Posted, so that the frame is not destroyed in the middle of the activation message. In
    // customise mode it stays open.
    if (!active && !CZYSPToolBar::IsCustomizeMode())
        PostMessage(WM_CLOSE);
}

void CZYSPDropDownFrame::OnClose()
{
    // A popup of a bar: nothing to ask before it goes.
    DestroyWindow();
}

int CZYSPDropDownFrame::OnMouseActivate(CWnd*, UINT, UINT)
{
    return MA_NOACTIVATE;
}

void CZYSPDropDownFrame::OnDestroy()
{
    // The capture is given up just when the bar holds it; another window may have taken it since.
    if (::GetCapture() == m_wndToolBar.GetSafeHwnd())
        ::ReleaseCapture();
    m_wndToolBar.ReleaseButtons();
    CMiniFrameWnd::OnDestroy();
    // Null after CloseFrame, which cuts the link first; the button and its bar are then told
    // nothing.
    CZYSPDropDownToolbarButton* owner = m_pParentBtn;
    if (!owner)
        return;
    if (owner->m_pPopupMenu == this)
        owner->m_pPopupMenu = nullptr;
    owner->SetStyle(owner->m_nStyle & ~TBBS_PRESSED);
    // Ends the press of the bar that opened this frame.
    if (auto* bar = DYNAMIC_DOWNCAST(CZYSPToolBar, owner->m_pWndParent); bar && bar->GetSafeHwnd()) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        // The bar that got the press lost the release to the capture, so one is sent in its client
        // coordinates. The hold timer is off and m_pPopupMenu is cleared by now, so the button's
        // OnClickUp answers TRUE and no second command goes out.
        bar->ScreenToClient(&cursor);
        bar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(cursor.x, cursor.y));
    }
}

void CZYSPDropDownFrame::PostNcDestroy()
{
    // The repaint comes first because the base class deletes this object. The button no longer
    // points at the frame and is drawn without the open look.
    if (m_pParentBtn)
        m_pParentBtn->OnCancelMode();
    CMiniFrameWnd::PostNcDestroy();
}
