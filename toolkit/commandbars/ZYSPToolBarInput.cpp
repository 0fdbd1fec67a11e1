// How a toolbar answers the mouse and the keyboard, turns a click into a
// command for its owner, follows the command handlers at idle time, and shows
// prompts and tooltips.

#include "ZYSPToolBar.h"

#include "toolkit/commandbars/ZYSPCmdUsageCount.h"
#include "toolkit/commandbars/ZYSPLookReaders.h"
#include "toolkit/commandbars/ZYSPMenuSound.h"
#include "toolkit/commandbars/ZYSPPopupMenuBar.h"
#include "toolkit/commandbars/ZYSPPopupMenuLink.h"
#include "toolkit/commandbars/ZYSPToolbarButton.h"
#include "toolkit/commandbars/ZYSPToolbarMenuButton.h"
#include "toolkit/customize/ZYSPKeyboardManager.h"
#include "toolkit/docking/ZYSPGlobalData.h"
#include "toolkit/docking/ZYSPMouseLeave.h"

#include "classlib/AfxRes.h"
#include "classlib/FrameWnd.h"
#include "classlib/WinThread.h"

#include <windowsx.h>

#include <cstdlib>
#include <cwchar>

// Two indexes carry most of the state: m_iButtonCapture, the button held down, and m_iHighlighted,
// the one under the mouse or chosen by key, with -1 for none. OnLButtonDown sets the first,
// OnMouseMove makes the pressed look follow the mouse, and OnLButtonUp runs the command if the
// release lands on the same button. SetHot keeps a third index, m_iHot, and through it an open
// menu moves from one button to the next for mouse and arrow keys alike. Before a click counts,
// and again at idle time, COldToolCmdUI lets the command handlers write their answer into the
// button styles.
const UINT ZYSTOOLBAR_CUSTOMIZE = RegisterWindowMessageW(L"ZYSTOOLBAR_CUSTOMIZE");
// The system derives the number from the string, so another module gets the same message by
// registering the same text. A changed spelling yields a different message and cuts off whoever
// still registers the old one.
const UINT ZYSTOOLBAR_CREATE = RegisterWindowMessageW(L"ZYSTOOLBAR_CREATE");
const UINT ZYSTOOLBAR_DELETE = RegisterWindowMessageW(L"ZYSTOOLBAR_DELETE");
const UINT ZYSTOOLBAR_CUSTOMIZEHELP = RegisterWindowMessageW(L"ZYSTOOLBAR_CUSTOMIZEHELP");
const UINT ZYSTOOLBAR_RESETTOOLBAR = RegisterWindowMessageW(L"ZYSTOOLBAR_RESETTOOLBAR");
const UINT ZYSTOOLBAR_RESETMENU = RegisterWindowMessageW(L"ZYSTOOLBAR_RESETMENU");
const UINT ZYSTOOLBAR_RESETCONTEXTMENU = RegisterWindowMessageW(L"ZYSTOOLBAR_RESETCONTEXTMENU");
const UINT ZYSTOOLBAR_RESETKEYBAORD = RegisterWindowMessageW(L"ZYSTOOLBAR_RESETKEYBAORD");
// OnAfterChangeAlignment does not send this as a message of its own; it passes the number as the
// WPARAM of a WM_NOTIFY.
const UINT ZYSM_TOLBARCHANGEALIGN = RegisterWindowMessageW(L"ZYSM_TOLBARCHANGEALIGN");

// While this list is empty IsCommandRarelyUsed reports no command as rare, so filling it is what
// switches that test on.
CList<UINT, UINT> CZYSPToolBar::s_lstBasicCommands;
BOOL CZYSPToolBar::s_bShowAllCommands = FALSE;
// Null until user tools are set up; the readers here test it before they look at the id range.
const ZYSPUserToolCommands* CZYSPToolBar::s_pUserTools = nullptr;
HHOOK CZYSPToolBar::s_hookMouseHelp = nullptr;
// The toolbar the mouse was last over in help mode. It is kept as a handle and looked up again on
// use, so a bar destroyed meanwhile yields no object instead of a stale pointer.
HWND CZYSPToolBar::s_hwndLastHelpTracked = nullptr;

namespace {

constexpr UINT kInvalidCommand = static_cast<UINT>(-1);
constexpr UINT kIdlePrompt = 0xE001;
// Same value as kInvalidCommand, so a button whose id is -1 brings up the idle prompt as well.
constexpr UINT kNoPrompt = kInvalidCommand;

// Separators, system commands and the class library's own ids never go
// through update UI.
bool SkipsUpdate(const CZYSPToolbarButton& button)
{
    // The comparison with 0xFF00 is unsigned here, so an id of -1 (0xFFFFFFFF) is skipped too.
    // IsSystemCommand compares signed and treats -1 the other way.
    const UINT id = button.m_nID;
    return button.IsSeparator() || id == 0 || ZYSPIsFrameSystemCommand(id) || id >= 0xFF00;
}

bool IsMenuButton(const CZYSPToolbarButton* button)
{
    // Null is accepted and gives false, so results of GetButton can be passed straight in.
    return button && (ZYSPReadButton(button).kinds & ZYSPButtonMenuButton);
}

bool IsSystemMenuButton(const CZYSPToolbarButton* button)
{
    return button && (ZYSPReadButton(button).kinds & ZYSPButtonSystemMenu);
}

// A popup opened from the keyboard starts on its first item.
void HomeInOpenPopup(CZYSPToolbarButton* button)
{
    auto* menuButton = DYNAMIC_DOWNCAST(CZYSPToolbarMenuButton, button);
    CZYSPPopupMenu* popup = menuButton ? menuButton->GetPopupMenu() : nullptr;
    CWnd* window = popup ? ZYSPPopupMenus().window(popup) : nullptr;
    // Sent, not posted: the popup has handled the key before the caller goes on.
    if (window && ::IsWindow(window->GetSafeHwnd()))
        window->SendMessage(WM_KEYDOWN, VK_HOME);
}

// Menu animation off while a key or a menu switch opens a popup.
class CMenuAnimationOff {
public:
    // The destructor puts the saved value back on every way out of the scope, and nested uses
    // unwind in order.
    CMenuAnimationOff() : m_saved(CZYSPToolBar::s_menuAnimation) { CZYSPToolBar::s_menuAnimation = 0; }
    ~CMenuAnimationOff() { CZYSPToolBar::s_menuAnimation = m_saved; }
    CMenuAnimationOff(const CMenuAnimationOff&) = delete;
    CMenuAnimationOff& operator=(const CMenuAnimationOff&) = delete;

private:
    int m_saved;
};

// The text the last tooltip request was given; the tooltip control reads it
// after the notification returns.
CString& TooltipText()
{
    // Static because the control is handed a bare pointer into this string. The next tooltip
    // request of any toolbar overwrites it.
    static CString text;
    return text;
}

CStringA& TooltipTextAnsi()
{
    static CStringA text;
    return text;
}

} // namespace

// Update UI of one toolbar button: the other window is the bar, the index the
// button's.
class COldToolCmdUI : public CCmdUI {
public:
    void Enable(BOOL on) override
    {
        // As in MFC, this flag records that a handler has decided the state, so the automatic
        // disabling for commands without a handler leaves it alone.
        m_bEnableChanged = TRUE;
        auto* bar = static_cast<CZYSPToolBar*>(m_pOther);
        const int index = static_cast<int>(m_nIndex);
        UINT style = bar->GetButtonStyle(index) & ~TBBS_DISABLED;
        if (!on)
            style |= TBBS_DISABLED;
        // Going through SetButtonStyle means that an unchanged state repaints nothing and that
        // disabling also drops the pressed look.
        bar->SetButtonStyle(index, style);
    }

    void SetCheck(int state) override
    {
        // 0 is unchecked, 1 checked, 2 indeterminate; anything larger counts as checked.
        if (state > 2)
            state = 1;
        auto* bar = static_cast<CZYSPToolBar*>(m_pOther);
        const int index = static_cast<int>(m_nIndex);
        UINT style = bar->GetButtonStyle(index) & ~(TBBS_CHECKED | TBBS_INDETERMINATE);
        if (state == 1)
            style |= TBBS_CHECKED;
        else if (state == 2)
            style |= TBBS_INDETERMINATE;
        // The checkbox bit is set even for state 0. From then on OnLButtonUp toggles the check
        // mark of this button when it is clicked.
        bar->SetButtonStyle(index, style | TBBS_CHECKBOX);
    }

    void SetRadio(BOOL on) override
    {
        SetCheck(on ? 1 : 0);
        if (CZYSPToolbarButton* button = static_cast<CZYSPToolBar*>(m_pOther)->GetButton(static_cast<int>(m_nIndex)))
            button->SetRadio();
    }

    void SetText(LPCWSTR text) override
    {
        auto* bar = static_cast<CZYSPToolBar*>(m_pOther);
        CZYSPToolbarButton* button = bar->GetButton(static_cast<int>(m_nIndex));
        if (bar->IsIgnoreSetText() || !button)
            return;
        // Menu texts carry their shortcut after a tab, which a button does not show. Both sides
        // are cut before comparing: "Open\tCtrl+O" against a button reading "Open" counts as
        // equal, so no new layout is made.
        auto beforeTab = [](const CString& value) {
            const int tab = value.Find(L'\t');
            return tab >= 0 ? value.Left(tab) : value;
        };
        const CString cut = beforeTab(CString(text ? text : L""));
        if (beforeTab(button->m_strText) == cut)
            return;
        button->m_strText = cut;
        bar->AdjustButtonLayout();
    }
};

// ---- Class-wide commands ----

BOOL CZYSPToolBar::IsUserToolCommand(UINT id)
{
    // Both ends of the range belong to it.
    return s_pUserTools && id >= s_pUserTools->firstId && id <= s_pUserTools->lastId;
}

BOOL CZYSPToolBar::IsSystemCommand(UINT id)
{
    if ((id >= 57616 && id <= 57631) || (id >= 57872 && id <= 57887) || ZYSPIsFrameSystemCommand(id))
        return TRUE;
    // Compared as a signed number, so that -1 (a sub-menu entry) is not one.
    if (static_cast<int>(id) >= 0xFF00)
        return TRUE;
    // A placeholder id of 0 means there is none; without that test, id 0 would pass as a system
    // command.
    return s_pUserTools && s_pUserTools->placeholderId != 0 && id == s_pUserTools->placeholderId;
}

void CZYSPToolBar::AddBasicCommand(UINT id)
{
    // A command already listed is not added twice.
    if (!s_lstBasicCommands.Find(id))
        s_lstBasicCommands.AddTail(id);
}

BOOL CZYSPToolBar::IsBasicCommand(UINT id)
{
    return s_lstBasicCommands.Find(id) != nullptr;
}

void CZYSPToolBar::RecordCommandUsage(UINT id)
{
    ZYSPCommandUsage().AddCommand(id);
}

BOOL CZYSPToolBar::IsCommandRarelyUsed(UINT id)
{
    // Exempt from being rare: everything during customizing, separators and sub-menu entries (ids
    // 0 and -1), system commands and the basic commands. Only what is left is judged by its usage
    // count.
    if (s_bCustomizeMode || id == 0 || id == kInvalidCommand || IsSystemCommand(id) || s_lstBasicCommands.IsEmpty()
        || IsBasicCommand(id))
        return FALSE;
    return !ZYSPCommandUsage().IsFrequentlyUsed(id);
}

// ---- Buttons, styles and targets ----

UINT CZYSPToolBar::GetButtonStyle(int index) const
{
    // An index without a button gives style 0, which spares callers a null check.
    const CZYSPToolbarButton* button = GetButton(index);
    return button ? button->m_nStyle : 0;
}

void CZYSPToolBar::SetButtonStyle(int index, UINT style)
{
    CZYSPToolbarButton* button = GetButton(index);
    if (!button)
        return;
    // A disabled button can never stay pressed.
    if (style & TBBS_DISABLED)
        style &= ~TBBS_PRESSED;
    // Update UI writes styles at every idle pass, mostly unchanged ones; returning here keeps
    // those passes from repainting the bar.
    const UINT old = button->m_nStyle;
    if (old == style)
        return;
    button->SetStyle(style);
    RepaintChangedStyle(index, old, style);
}

void CZYSPToolBar::RepaintChangedStyle(int index, UINT old, UINT style)
{
    // A button that is pressed both before and after is not repainted, so a check state that
    // changes while it is held shows at the next repaint. Going from pressed to released, or the
    // reverse, does repaint.
    if (!((old & TBBS_PRESSED) && (style & TBBS_PRESSED)))
        InvalidateButton(index);
}

CWnd* CZYSPToolBar::GetCommandTarget() const
{
    // The owner is the target unless there is none, or the bar routes through the frame and the
    // owner is not a frame; then the dock site's frame takes its place. The result can still be
    // null, which UpdateButton checks.
    CWnd* owner = GetOwner();
    if (!owner || (m_bRouteCommandsViaFrame && !owner->IsFrameWnd()))
        owner = zyspGlobalData.GetDockSiteFrameWnd(const_cast<CZYSPToolBar*>(this));
    return owner;
}

void CZYSPToolBar::ShowCommandMessageString(UINT id)
{
    if (IsHelpModeHookInstalled())
        return;
    UINT prompt = id;
    // kNoPrompt has to be tested first: as an unsigned number it also lies above 0xFF00 and would
    // end up with prompt 0xEF1F. Frame system commands are 16 apart and their prompts 1 apart, so
    // 0xF020 becomes 0xEF00 + 0x20 / 16 = 0xEF02.
    if (id == kNoPrompt)
        prompt = kIdlePrompt;
    else if (ZYSPIsFrameSystemCommand(id))
        prompt = 0xEF00 + (id - 0xF000) / 16;
    else if (id >= 0xFF00)
        prompt = 0xEF1F;
    if (CWnd* owner = GetOwner())
        owner->SendMessage(WM_SETMESSAGESTRING, prompt);
}

void CZYSPToolBar::UpdateButton(int index)
{
    // Brings one button up to date outside the idle pass, so that a click is judged by the present
    // state of its command.
    CWnd* target = GetCommandTarget();
    CZYSPToolbarButton* button = GetButton(index);
    if (!target || !button || SkipsUpdate(*button))
        return;
    COldToolCmdUI state;
    state.m_pOther = this;
    state.m_nIndex = static_cast<UINT>(index);
    state.m_nIndexMax = static_cast<UINT>(GetCount());
    state.m_nID = button->m_nID;
    // The cast is reached only after IsFrameWnd has confirmed the type. For a target that is not a
    // frame, a missing handler does not disable the button.
    const BOOL autoEnable = target->IsFrameWnd() && static_cast<CFrameWnd*>(target)->m_bAutoMenuEnable;
    state.DoUpdate(target, autoEnable && !IsUserToolCommand(button->m_nID));
}

void CZYSPToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    if (!target)
        return;
    COldToolCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(GetCount());
    // Count and button are fetched anew on each round, so a handler that removes buttons ends the
    // loop early and leaves no stale pointer in use.
    for (int index = 0; index < GetCount(); ++index) {
        CZYSPToolbarButton* button = GetButton(index);
        if (!button)
            break;
        if (SkipsUpdate(*button))
            continue;
        state.m_nIndex = static_cast<UINT>(index);
        state.m_nID = button->m_nID;
        // A user tool has no handler of its own, yet it runs; only it is
        // spared, every other button is judged by its own handlers.
        state.DoUpdate(target, disableIfNoHandler && !IsUserToolCommand(button->m_nID));
    }
    // Embedded controls are disabled for want of a handler only if both the caller and the bar's
    // own flag ask for it.
    UpdateDialogControls(target, disableIfNoHandler && m_bDisableControlsIfNoHandler);
}

// ---- Mouse ----

void CZYSPToolBar::OnLButtonDown(UINT flags, CPoint point)
{
    if (CustomizeLButtonDown(flags, point))
        return;
    const int hit = HitTest(point);
    if (hit < 0) {
        // With no button captured, the matching OnLButtonUp knows that no press of a button is
        // pending.
        m_iButtonCapture = -1;
        if (CanFloat() && zyspGlobalData.sizeAllCursor)
            ::SetCursor(zyspGlobalData.sizeAllCursor);
        CZYSPBaseToolBar::OnLButtonDown(flags, point);
        return;
    }
    m_iButtonCapture = hit;
    // Runs before the button is fetched and its style tested, because a handler may just now
    // enable or disable it.
    UpdateButton(hit);
    CZYSPToolbarButton* button = GetButton(hit);
    // A disabled button ignores the press, except for the drop-down class, which still receives
    // OnClick.
    if (!button || ((button->m_nStyle & TBBS_DISABLED) && !ZYSPIsKindOfClassNamed(button, "CZYSPDropDownToolbarButton"))) {
        m_iButtonCapture = -1;
        return;
    }
    button->SetStyle(button->m_nStyle | TBBS_PRESSED);
    InvalidateButton(hit);
    // Paints the pressed look at once, since OnClick below may not return for some time.
    UpdateWindow();
    ShowCommandMessageString(button->m_nID);

    // A true result means that the button has dealt with the click itself. The capture index is
    // cleared and the mouse not captured, so the later release sends no command.
    if (button->OnClick(this, FALSE)) {
        // OnClick may have changed the button list, so the button is searched for again and its
        // style touched only if it is still there.
        const int index = ButtonToIndex(button);
        if (index >= 0)
            button->SetStyle(button->m_nStyle & ~TBBS_PRESSED);
        m_iButtonCapture = -1;
        m_iHighlighted = -1;
        SetHot(-1);
        InvalidateButton(index);
        UpdateWindow();
        return;
    }
    // With the mouse captured the release arrives here even when it happens outside the bar, and
    // the button cannot stay stuck down.
    m_pWndLastCapture = SetCapture();
}

void CZYSPToolBar::OnLButtonUp(UINT flags, CPoint point)
{
    if (CustomizeLButtonUp(point))
        return;
    if ((s_bCustomizeMode && !m_bLocked) || IsDragging()) {
        CZYSPBaseToolBar::OnLButtonUp(flags, point);
        return;
    }
    // No press is pending: a release over a button is swallowed, one over empty space goes to the
    // base class.
    if (m_iButtonCapture < 0) {
        if (HitTest(point) < 0)
            CZYSPBaseToolBar::OnLButtonUp(flags, point);
        return;
    }
    const int pressed = m_iButtonCapture;
    CZYSPToolbarButton* button = GetButton(pressed);
    // Another window may have taken the capture in the meantime; releasing it blindly would take
    // it away from that window.
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    m_pWndLastCapture = nullptr;
    m_iHighlighted = HitTest(point);
    if (!button) {
        m_iButtonCapture = -1;
        return;
    }

    const bool onPressed = m_iHighlighted == pressed;
    UINT newStyle = button->m_nStyle & ~TBBS_PRESSED;
    UINT id = 0;
    if (onPressed) {
        // The handler may have disabled the command while the button was held, so the style is
        // read again after the update. For a disabled button id stays 0 and nothing is sent.
        UpdateButton(pressed);
        newStyle = button->m_nStyle & ~TBBS_PRESSED;
        if (!(newStyle & TBBS_DISABLED)) {
            id = button->m_nID;
            if (newStyle & TBBS_CHECKBOX) {
                // An indeterminate button loses that mark and then has its checked bit flipped:
                // indeterminate and unchecked becomes checked, checked becomes unchecked.
                if (newStyle & TBBS_INDETERMINATE)
                    newStyle &= ~TBBS_INDETERMINATE;
                newStyle ^= TBBS_CHECKED;
            }
        }
    }
    if (!IsHelpModeHookInstalled())
        ShowCommandMessageString(kNoPrompt);
    // Press, highlight and focus are settled before the command runs. The command thus finds the
    // focus back in the window that had it before the bar, and a message loop of its own sees no
    // button held.
    m_iButtonCapture = -1;
    m_iHighlighted = -1;
    RestoreFocus();

    // The command may destroy the bar: only its handle is trusted after it.
    const HWND self = m_hWnd;
    // The command goes to the first taker: OnSendCommand, then OnClickUp, then the user tool, and
    // last the owner by WM_COMMAND. Usage is counted as soon as OnSendCommand has declined,
    // whoever takes it after that.
    if (onPressed && !OnSendCommand(button) && id != 0 && id != kInvalidCommand) {
        InvalidateButton(pressed);
        UpdateWindow();
        RecordCommandUsage(id);
        if (!button->OnClickUp()) {
            const bool ranTool = IsUserToolCommand(id) && s_pUserTools->invoke && s_pUserTools->invoke(id);
            if (!ranTool) {
                if (CWnd* owner = GetOwner())
                    owner->SendMessage(WM_COMMAND, id, 0);
            }
        }
    }
    // A live handle alone proves little, as Windows can reuse it for a new window. It must also
    // still map to this object before a member is touched.
    if (!::IsWindow(self) || CWnd::FromHandlePermanent(self) != this)
        return;
    // The command may have removed buttons, so the old index is checked against the new count.
    if (pressed < GetCount()) {
        // Applies the toggled check mark first; the update that follows lets the command's handler
        // overrule it.
        SetButtonStyle(pressed, newStyle);
        UpdateButton(pressed);
        InvalidateButton(pressed);
        UpdateWindow();
    }
    // The mouse has not moved, and OnMouseMove ignores a repeated point. Resetting the last one
    // makes it highlight the button under the cursor again.
    m_ptLastMouse = CPoint(-1, -1);
    OnMouseMove(flags, point);
}

void CZYSPToolBar::OnMouseMove(UINT flags, CPoint point)
{
    if (CustomizeMouseMove(point))
        return;
    if ((s_bCustomizeMode && !m_bLocked) || IsDragMode()) {
        CZYSPBaseToolBar::OnMouseMove(flags, point);
        return;
    }
    // Windows also sends mouse moves without movement; those end here. Setting m_ptLastMouse to
    // (-1, -1) forces the next one through.
    if (point == m_ptLastMouse)
        return;
    m_ptLastMouse = point;

    int hit = HitTest(point);
    // While the bar has the focus, a mouse off the buttons does not wipe out the highlight set
    // from the keyboard.
    if (hit < 0 && ::GetFocus() == m_hWnd)
        hit = m_iHighlighted;
    if (const CZYSPToolbarButton* candidate = GetButton(hit)) {
        if (candidate->IsSeparator() || ((candidate->m_nStyle & TBBS_DISABLED) && !AllowHighlightDisabled()))
            hit = -1;
    }
    // Asked for once per visit of the mouse; OnMouseLeave clears the flag so that the next visit
    // asks again.
    if (!m_bTracked) {
        TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, m_hWnd, 0};
        m_bTracked = EmulateTrackMouseEvent(&track);
    }

    if (hit != m_iHighlighted) {
        const int old = m_iHighlighted;
        m_iHighlighted = hit;
        // The held button looks pressed only while the mouse is on it. The capture index stays as
        // it is, so coming back presses it again.
        if (CZYSPToolbarButton* pressed = GetButton(m_iButtonCapture)) {
            const UINT style = m_iHighlighted == m_iButtonCapture ? pressed->m_nStyle | TBBS_PRESSED
                                                                   : pressed->m_nStyle & ~TBBS_PRESSED;
            pressed->SetStyle(style);
        }
        // While a button is held, only that one reacts, unless the bar is in menu mode. With
        // button 2 held and the mouse going from 2 to 3, button 2 is repainted, button 3 is not,
        // and the prompt falls back to idle.
        auto repaints = [this](int index) {
            return index >= 0 && (m_bMenuMode || m_iButtonCapture < 0 || index == m_iButtonCapture);
        };
        bool repainted = false;
        if (repaints(old)) {
            InvalidateButton(old);
            repainted = true;
        }
        const bool newShown = repaints(m_iHighlighted);
        if (newShown) {
            InvalidateButton(m_iHighlighted);
            repainted = true;
        }
        ShowCommandMessageString(newShown ? GetItemID(m_iHighlighted) : kNoPrompt);
        SetHot(m_iHighlighted);
        if (repainted)
            UpdateWindow();
    }
    CZYSPBaseToolBar::OnMouseMove(flags, point);
}

void CZYSPToolBar::ClearHighlight()
{
    // The index is saved because the field is cleared before the repaint, which must no longer
    // find the button highlighted.
    const int old = m_iHighlighted;
    m_iHighlighted = -1;
    SetHot(-1);
    InvalidateButton(old);
    UpdateWindow();
}

LRESULT CZYSPToolBar::OnMouseLeave(WPARAM, LPARAM)
{
    // In help mode, and while a menu-mode bar has a menu open, the highlight outlives the mouse's
    // departure.
    if (IsHelpModeHookInstalled() || (m_bMenuMode && !s_bCustomizeMode && IsAnyMenuDroppedDown()))
        return 0;
    m_bTracked = FALSE;
    m_ptLastMouse = CPoint(-1, -1);
    const HWND focus = ::GetFocus();
    // With the focus on the bar, or on the tab window around it or that window's parent, highlight
    // and prompt belong to the keyboard and stay.
    bool focused = focus == m_hWnd;
    if (!focused) {
        CWnd* parent = GetParent();
        if (parent && ZYSPIsKindOfClassNamed(parent, "CZYSPTabWnd"))
            focused = focus == parent->m_hWnd || (parent->GetParent() && focus == parent->GetParent()->m_hWnd);
    }
    if (focused)
        return 0;
    if (m_iHighlighted >= 0)
        ClearHighlight();
    ShowCommandMessageString(kNoPrompt);
    return 0;
}

void CZYSPToolBar::OnLButtonDblClk(UINT flags, CPoint point)
{
    // During customizing no button is looked up, so the double click goes to the base class.
    const int hit = (s_bCustomizeMode && !m_bLocked) ? -1 : HitTest(point);
    CZYSPToolbarButton* button = GetButton(hit);
    if (!button) {
        CZYSPBaseToolBar::OnLButtonDblClk(flags, point);
        return;
    }
    button->OnDblClk(this);
    // Windows sends a double click in place of the second press. Replaying it as a press keeps
    // fast clicking from losing every other click.
    if (!IsSystemMenuButton(button))
        OnLButtonDown(flags, point);
}

void CZYSPToolBar::OnCancelMode()
{
    // Drops whatever is under way: a width drag, a held button, the highlight and the state of the
    // single buttons. Each capture is released only if this bar holds it.
    CZYSPBaseToolBar::OnCancelMode();
    if (m_bStretchButton) {
        ShowWidthTrack(nullptr);
        m_bStretchButton = FALSE;
        m_rectTrack.SetRectEmpty();
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
    }
    if (CZYSPToolbarButton* pressed = GetButton(m_iButtonCapture)) {
        pressed->SetStyle(pressed->m_nStyle & ~TBBS_PRESSED);
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
    }
    m_iButtonCapture = -1;
    m_iHighlighted = -1;
    SetHot(-1);
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos;)
        static_cast<CZYSPToolbarButton*>(m_Buttons.GetNext(pos))->OnCancelMode();
    Invalidate();
    UpdateWindow();
}

// ---- Focus ----

void CZYSPToolBar::Deactivate()
{
    if (GetButton(m_iHighlighted)) {
        const int old = m_iHighlighted;
        // Set directly, since SetHot(-1) would also cancel an open button during customizing.
        m_iHot = -1;
        m_iHighlighted = -1;
        InvalidateButton(old);
        UpdateWindow();
        if (CWnd* owner = GetOwner())
            owner->SendMessage(WM_SETMESSAGESTRING, kIdlePrompt);
    }
    RestoreFocus();
}

void CZYSPToolBar::RestoreFocus()
{
    const HWND last = m_hwndLastFocus;
    // Cleared before SetFocus, which sends WM_KILLFOCUS to the bar at once; OnKillFocus then comes
    // back here through Deactivate and must find nothing left to restore.
    m_hwndLastFocus = nullptr;
    if (last && ::IsWindow(last))
        ::SetFocus(last);
}

void CZYSPToolBar::OnSetFocus(CWnd* oldWnd)
{
    Default();
    if (!oldWnd || !oldWnd->m_hWnd)
        return;
    auto isToolBar = [](HWND window) {
        return window && DYNAMIC_DOWNCAST(CZYSPToolBar, CWnd::FromHandlePermanent(window)) != nullptr;
    };
    CWnd* parent = GetParent();
    const bool inTabWindow = parent && ZYSPIsKindOfClassNamed(parent, "CZYSPBaseTabWnd");
    // Only a window outside the toolbars is remembered as the place to return to. Focus coming
    // from another bar or a control on one is not recorded, nor is anything when the bar sits in a
    // tab window.
    if (!isToolBar(oldWnd->m_hWnd) && !isToolBar(::GetParent(oldWnd->m_hWnd)) && !inTabWindow)
        m_hwndLastFocus = oldWnd->m_hWnd;
}

void CZYSPToolBar::OnKillFocus(CWnd* newWnd)
{
    Default();
    if (s_bCustomizeMode && !m_bLocked)
        return;
    // Focus that moved into this bar's own open popup keeps the bar active.
    const bool toOwnPopup = newWnd && ZYSPIsKindOfClassNamed(newWnd, "CZYSPPopupMenu") && IsAnyMenuDroppedDown();
    if (!toOwnPopup)
        Deactivate();
}

// ---- Keyboard ----

BOOL CZYSPToolBar::PreTranslateMessage(MSG* msg)
{
    // Escape first ends a width drag; otherwise, with no menu open, it gives the focus back. With
    // a menu open it passes on to the handling below.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        if (m_bStretchButton) {
            OnCancelMode();
            return TRUE;
        }
        if (!IsAnyMenuDroppedDown()) {
            Deactivate();
            RestoreFocus();
            return TRUE;
        }
    }
    const UINT message = msg->message;
    const bool relayed = (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST)
                         || (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK) || message == WM_KEYDOWN
                         || message == WM_SYSKEYDOWN;
    // The tooltip window is made at the first mouse move, not with the bar. Relaying an event does
    // not consume it; the base class still gets the message.
    if (!m_wndToolTip.GetSafeHwnd() && (message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE))
        MakeToolTip();
    if (relayed && m_wndToolTip.GetSafeHwnd())
        m_wndToolTip.RelayEvent(msg);
    return CZYSPBaseToolBar::PreTranslateMessage(msg);
}

BOOL CZYSPToolBar::TranslateChar(UINT character)
{
    // A matching mnemonic counts as handled even when its button has no command to send.
    CZYSPToolbarButton* button = FindMnemonic(character);
    if (!button)
        return FALSE;
    CMenuAnimationOff animationOff;
    if (IsMenuButton(button)) {
        button->OnClick(this, TRUE);
        HomeInOpenPopup(button);
        SetHotButton(button);
        return TRUE;
    }
    const UINT id = button->m_nID;
    if (id != 0 && id != kInvalidCommand) {
        PlayMenuSound(ZYSPMenuSoundCommand);
        RecordCommandUsage(id);
        // Posted, so the command runs after the key message has been dealt with; the mouse path
        // sends it directly.
        if (CWnd* owner = GetOwner())
            owner->PostMessage(WM_COMMAND, id);
    }
    return TRUE;
}

BOOL CZYSPToolBar::IsAnyMenuDroppedDown() const
{
    int index = -1;
    return GetDroppedDownButton(index) != nullptr;
}

CZYSPToolbarButton* CZYSPToolBar::GetDroppedDownButton(int& index) const
{
    // The index counts along with the list position, and the first open menu button wins. With
    // none open the index comes back as -1.
    index = 0;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos; ++index) {
        auto* button = static_cast<CZYSPToolbarButton*>(m_Buttons.GetNext(pos));
        if (IsMenuButton(button) && button->IsDroppedDown())
            return button;
    }
    index = -1;
    return nullptr;
}

BOOL CZYSPToolBar::SetHotButton(CZYSPToolbarButton* button)
{
    if (!button) {
        m_iHot = -1;
        return TRUE;
    }
    const int index = ButtonToIndex(button);
    if (index < 0)
        return FALSE;
    // SetHot treats a repeated index as a request to switch off: with m_iHot at 3, SetHot(3) would
    // leave -1. This test keeps the button hot instead.
    if (index != m_iHot)
        SetHot(index);
    return TRUE;
}

BOOL CZYSPToolBar::DropDownMenu(CZYSPToolbarButton* button)
{
    // Fails if the button is no menu button or its OnClick reports that nothing was done.
    if (!IsMenuButton(button) || !button->OnClick(this, TRUE))
        return FALSE;
    HomeInOpenPopup(button);
    SetHotButton(button);
    return TRUE;
}

BOOL CZYSPToolBar::PrevMenu()
{
    return StepMenu(-1);
}

BOOL CZYSPToolBar::NextMenu()
{
    return StepMenu(1);
}

BOOL CZYSPToolBar::StepMenu(int step)
{
    int open = -1;
    if (!GetDroppedDownButton(open))
        return FALSE;
    const int count = GetCount();
    for (int tried = 1; tried < count; ++tried) {
        // Wraps around at both ends; adding count repairs the negative remainder C++ gives. With 5
        // buttons and button 0 open, a step of -1 gives (-1 + 5) % 5 = 4; from button 4 a step of
        // 1 gives 5 % 5 = 0.
        const int index = ((open + step * tried) % count + count) % count;
        const CZYSPToolbarButton* candidate = GetButton(index);
        if (IsMenuButton(candidate) && !(candidate->m_nStyle & TBBS_DISABLED)) {
            CMenuAnimationOff animationOff;
            // Closes the open menu and opens the one at index, both within SetHot.
            SetHot(index);
            HomeInOpenPopup(GetButton(index));
            return TRUE;
        }
    }
    // No other enabled menu exists, so the present one stays open, yet the step still counts as
    // handled.
    return TRUE;
}

void CZYSPToolBar::SetHot(int index)
{
    // Naming the hot button again turns it off, so callers that only want it to stay hot must
    // compare first, as SetHotButton does.
    if (index == m_iHot && index >= 0)
        index = -1;
    m_iHot = index;
    int openIndex = -1;
    CZYSPToolbarButton* open = GetDroppedDownButton(openIndex);
    // Without an open menu only the index is recorded: moving over menu buttons opens nothing
    // until a first one has been opened. Customizing goes on regardless.
    if (!open && !s_bCustomizeMode)
        return;
    if (m_iHot < 0 || m_iHot >= GetCount()) {
        m_iHot = -1;
        if (open && s_bCustomizeMode)
            open->OnCancelMode();
        return;
    }
    CZYSPToolbarButton* button = GetButton(m_iHot);
    if (button == open) {
        if (s_bCustomizeMode)
            open->OnCancelMode();
    } else {
        // Switching from open button 1 to button 2 cancels 1 first and then clicks 2. Clearing the
        // highlight beforehand makes the check at the end see a difference and repaint.
        if (open) {
            if (!s_bCustomizeMode)
                m_iHighlighted = -1;
            open->OnCancelMode();
        }
        if (IsMenuButton(button) && !(s_bCustomizeMode && IsSystemMenuButton(button)))
            button->OnClick(this, FALSE);
    }
    // m_iHot is tested again, not assumed, because the cancel and click calls above can lead back
    // into this bar.
    if (m_iHot >= 0 && m_iHot < GetCount() && m_iHot != m_iHighlighted) {
        const int old = m_iHighlighted;
        m_iHighlighted = m_iHot;
        InvalidateButton(old);
        InvalidateButton(m_iHighlighted);
        UpdateWindow();
    }
}

// ---- Commands of embedded controls ----

BOOL CZYSPToolBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (s_bCustomizeMode && !m_bLocked)
        return CZYSPBaseToolBar::OnCommand(wParam, lParam);
    auto control = reinterpret_cast<HWND>(lParam);
    int code = 0;
    bool enter = false;
    // A notification from a control carries its window in lParam. Without one, only Cancel and
    // Enter are dealt with; other commands are reported as not handled.
    if (control) {
        code = HIWORD(wParam);
    } else if (wParam == IDCANCEL) {
        RestoreFocus();
        return TRUE;
    } else if (wParam == IDOK) {
        // Enter names no control, so the focused window stands in for it; if none has the focus,
        // no button matches.
        control = ::GetFocus();
        enter = true;
    } else {
        return FALSE;
    }
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos;) {
        auto* button = static_cast<CZYSPToolbarButton*>(m_Buttons.GetNext(pos));
        const HWND own = button->GetHwnd();
        // The control may be the button's own window or one nested inside it.
        if (!own || !control || (own != control && !::IsChild(own, control)))
            continue;
        if (button->NotifyCommand(code) || enter) {
            // The owner hears from the button's command id, not from the control's own id. It is
            // posted, so the control finishes its notification first.
            if (CWnd* owner = GetOwner())
                owner->PostMessage(WM_COMMAND, MAKEWPARAM(button->m_nID, code), reinterpret_cast<LPARAM>(control));
        }
        return TRUE;
    }
    // A control of a button that is not the button's own window (the edit
    // window of a combo) takes its notifications back by reflection.
    return control && CZYSPBaseToolBar::OnCommand(wParam, lParam);
}

// ---- Tooltips ----

BOOL CZYSPToolBar::GetUserTooltip(const CZYSPToolbarButton*, CString&) const
{
    // Supplies no text, which leaves the choice to GetTooltipText.
    return FALSE;
}

BOOL CZYSPToolBar::GetTooltipText(const CZYSPToolbarButton* button, CString& text) const
{
    text.Empty();
    const UINT id = button->m_nID;
    const bool command = id != 0 && id != kInvalidCommand;
    if (!GetUserTooltip(button, text)) {
        // A button's own text is used when it has no command or is marked as a user button,
        // provided it has a text. Otherwise the command's tooltip text is looked up, except for
        // user tools, which keep the button's text.
        if ((command && !button->m_bUserButton) || button->m_strText.IsEmpty()) {
            if (IsUserToolCommand(id))
                text = button->m_strText;
            else
                ZYSPCommandTooltipText(id, text);
        } else {
            text = button->m_strText;
            // Drops the mnemonic marks: "&Open" shows as "Open".
            text.Remove(L'&');
        }
    }
    if (text.IsEmpty())
        return FALSE;
    if (s_bShowShortcutKeys && command) {
        CString key;
        CFrameWnd* frame = GetTopLevelFrame();
        // The top-level frame's keys are tried first, then those of its active child frame if that
        // is a different one. The result reads like "Open (Ctrl+O)".
        BOOL found = CZYSPKeyboardManager::GetShortcutText(id, key, frame, FALSE);
        if (!found && frame) {
            CFrameWnd* active = frame->GetActiveFrame();
            found = active && active != frame && CZYSPKeyboardManager::GetShortcutText(id, key, active, FALSE);
        }
        if (found)
            text += L" (" + key + L")";
    }
    return TRUE;
}

INT_PTR CZYSPToolBar::OnToolHitTest(CPoint point, TOOLINFOW* info) const
{
    if (!s_bShowTooltips)
        return -1;
    const INT_PTR child = CZYSPBaseToolBar::OnToolHitTest(point, info);
    // A hit reported by the base class takes precedence over the buttons.
    if (child != -1)
        return child;
    const CZYSPToolbarButton* button = GetButton(const_cast<CZYSPToolBar*>(this)->HitTest(point));
    CString text;
    if (!button || !GetTooltipText(button, text))
        return -1;
    // An id of -1 is reported as 0, because a return value of -1 would mean that nothing was hit.
    const UINT id = button->m_nID == kInvalidCommand ? 0 : button->m_nID;
    if (info) {
        // The tooltip side frees the copy with the C allocator.
        info->lpszText = _wcsdup(text);
        info->rect = button->Rect();
        info->uId = id;
        info->hwnd = m_hWnd;
    }
    return static_cast<INT_PTR>(id);
}

BOOL CZYSPToolBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header || (header->code != TTN_NEEDTEXTW && header->code != TTN_NEEDTEXTA))
        return CZYSPBaseToolBar::OnNotify(wParam, lParam, result);
    // An open menu takes the mouse: a bar behind it, or a menu under its open
    // sub-menu, would put its tip over the menu. An empty text shows none.
    CZYSPPopupMenu* menu = s_bCustomizeMode ? nullptr : ZYSPPopupMenus().activePopup();
    const bool behindMenu = menu && static_cast<CWnd*>(ZYSPPopupMenus().menuBar(menu)) != this;
    TooltipText().Empty();
    if (!behindMenu) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        ScreenToClient(&cursor);
        // Zeroed so that a miss leaves lpszText null: the text then becomes empty, and free
        // accepts null.
        TOOLINFOW info = {};
        info.cbSize = sizeof(info);
        OnToolHitTest(cursor, &info);
        TooltipText() = info.lpszText ? info.lpszText : L"";
        free(info.lpszText);
    }
    if (header->code == TTN_NEEDTEXTW) {
        auto* display = reinterpret_cast<NMTTDISPINFOW*>(header);
        display->lpszText = const_cast<LPWSTR>(static_cast<LPCWSTR>(TooltipText()));
        display->hinst = nullptr;
    } else {
        // The ANSI form needs a buffer of its own that outlives this call, just as the wide one
        // does.
        TooltipTextAnsi() = CStringA(TooltipText());
        auto* display = reinterpret_cast<NMTTDISPINFOA*>(header);
        display->lpszText = const_cast<LPSTR>(static_cast<LPCSTR>(TooltipTextAnsi()));
        display->hinst = nullptr;
    }
    if (!behindMenu) {
        ::SendMessageW(header->hwndFrom, WM_SETFONT,
                       reinterpret_cast<WPARAM>(zyspGlobalData.regularFont.GetSafeHandle()), FALSE);
        ::SetWindowPos(header->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    if (result)
        *result = 0;
    return TRUE;
}

// ---- Docking notifications ----

void CZYSPToolBar::OnAfterChangeAlignment(DWORD style)
{
    CZYSPBaseToolBar::OnAfterChangeAlignment(style);
    CWnd* mainWindow = AfxGetMainWnd();
    // Without a main window there is nobody to tell.
    if (!mainWindow || !mainWindow->GetSafeHwnd())
        return;
    NMHDR header = {};
    header.hwndFrom = m_hWnd;
    // A receiver recognises this WM_NOTIFY by its WPARAM, which holds the registered number where
    // a control id would usually be, and reads the new alignment from code. The header can live on
    // the stack because SendMessage returns only after it has been read.
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    header.code = style & CBRS_ALIGN_ANY;
    mainWindow->SendMessage(WM_NOTIFY, ZYSM_TOLBARCHANGEALIGN, reinterpret_cast<LPARAM>(&header));
}

void CZYSPToolBar::EnableDocking(DWORD alignment)
{
    // Replaces the whole style, so flags set earlier are gone; it comes before the base call,
    // which thus already sees the floating style.
    m_dwControlBarStyle = ZYSP_CBRS_FLOAT;
    CZYSPBaseToolBar::EnableDocking(alignment);
}

void CZYSPToolBar::OnAfterFloat()
{
    CZYSPBaseToolBar::OnAfterFloat();
    StretchBar(m_nMRUWidth, FALSE);
}

// ---- Context help ----

LRESULT CALLBACK CZYSPToolBar::HelpModeMouseProc(int code, WPARAM wParam, LPARAM lParam)
{
    if (code != HC_ACTION)
        return ::CallNextHookEx(s_hookMouseHelp, code, wParam, lParam);
    if (wParam != WM_MOUSEMOVE)
        return 0;
    const auto* mouse = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
    const HWND under = ::WindowFromPoint(mouse->pt);
    // Only windows that already have a permanent object are found; other windows give null and
    // count as no toolbar.
    auto* bar = DYNAMIC_DOWNCAST(CZYSPToolBar, CWnd::FromHandlePermanent(under));
    if (s_hwndLastHelpTracked && s_hwndLastHelpTracked != under) {
        if (auto* left = DYNAMIC_DOWNCAST(CZYSPToolBar, CWnd::FromHandlePermanent(s_hwndLastHelpTracked))) {
            // OnMouseLeave does nothing in help mode, so the bar the mouse has left is cleared
            // here. Its last point is reset as well, or a return to the same spot would be
            // ignored.
            left->m_ptLastMouse = CPoint(-1, -1);
            left->ClearHighlight();
        }
    }
    s_hwndLastHelpTracked = bar ? under : nullptr;
    if (bar) {
        CPoint point = mouse->pt;
        // The hook reports screen coordinates, while OnMouseMove expects client ones.
        bar->ScreenToClient(&point);
        bar->OnMouseMove(0, point);
    }
    return 0;
}

BOOL CZYSPToolBar::SetHelpModeHook(BOOL install)
{
    if (install) {
        // Installing twice keeps the first hook. It covers only the calling thread, which is why
        // no module handle is needed.
        if (!s_hookMouseHelp)
            s_hookMouseHelp = ::SetWindowsHookExW(WH_MOUSE, HelpModeMouseProc, nullptr, ::GetCurrentThreadId());
        return s_hookMouseHelp != nullptr;
    }
    if (s_hookMouseHelp) {
        ::UnhookWindowsHookEx(s_hookMouseHelp);
        s_hookMouseHelp = nullptr;
    }
    s_hwndLastHelpTracked = nullptr;
    // Takes the highlights that help mode left behind off every toolbar that has a window.
    for (POSITION pos = GetAllToolbars().GetHeadPosition(); pos;) {
        auto* bar = static_cast<CZYSPToolBar*>(GetAllToolbars().GetNext(pos));
        if (bar->GetSafeHwnd())
            bar->SendMessage(WM_CANCELMODE);
    }
    return TRUE;
}

LRESULT CZYSPToolBar::OnHelpHitTest(WPARAM wParam, LPARAM lParam)
{
    OnCancelMode();
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    CZYSPToolbarButton* button = GetButton(HitTest(point));
    if (!button) {
        ::MessageBeep(static_cast<UINT>(-1));
        return -1;
    }
    LRESULT result = 0;
    // The button is asked first; if it handles the request the result stays 0 and the base class
    // is not consulted.
    if (!button->OnContextHelp(this))
        result = CZYSPBaseToolBar::OnHelpHitTest(wParam, lParam);
    // A positive result means a help topic was found, which ends help mode; 0 leaves it on.
    if (result > 0)
        SetHelpModeHook(FALSE);
    return result;
}

HBRUSH CZYSPToolBar::OnCtlColor(CDC* dc, CWnd* wnd, UINT controlType)
{
    if (s_bCustomizeMode && !m_bLocked && wnd) {
        for (POSITION pos = m_Buttons.GetHeadPosition(); pos;) {
            auto* button = static_cast<CZYSPToolbarButton*>(m_Buttons.GetNext(pos));
            // While customizing, the button that owns the control may supply the brush; if it
            // gives none, the default handling does.
            if (button->IsOwnerOf(wnd->m_hWnd)) {
                if (HBRUSH brush = button->OnCtlColor(dc, controlType))
                    return brush;
                break;
            }
        }
    }
    return reinterpret_cast<HBRUSH>(Default());
}

// ---- Common-control compatibility ----

LRESULT CZYSPToolBar::OnButtonCount(WPARAM, LPARAM)
{
    return GetCount();
}

LRESULT CZYSPToolBar::OnGetItemRect(WPARAM wParam, LPARAM lParam)
{
    if (lParam)
        GetItemRect(static_cast<int>(wParam), reinterpret_cast<LPRECT>(lParam));
    return TRUE;
}

LRESULT CZYSPToolBar::OnGetButton(WPARAM wParam, LPARAM lParam)
{
    auto* info = reinterpret_cast<TBBUTTON*>(lParam);
    if (!info)
        return FALSE;
    const CZYSPToolbarButton* button = GetButton(static_cast<int>(wParam));
    const UINT style = button ? button->m_nStyle : 0;
    *info = TBBUTTON{};
    info->iBitmap = 0;
    info->idCommand = button ? static_cast<int>(button->m_nID) : 0;
    // Splits the combined style into its state and style bytes: 0x00010002 gives state 0x01 and
    // style 0x02. An index without a button reports zeros and still returns TRUE.
    info->fsState = static_cast<BYTE>(HIWORD(style));
    info->fsStyle = LOBYTE(LOWORD(style));
    return TRUE;
}

LRESULT CZYSPToolBar::OnGetButtonText(WPARAM wParam, LPARAM lParam)
{
    // wParam is a command id, not an index; an unknown one gives an empty text and length 0.
    const int index = CommandToIndex(static_cast<UINT>(wParam));
    const CString text = index >= 0 ? GetButton(index)->m_strText : CString();
    // Without a buffer only the length is returned. A caller can ask for it first and then provide
    // room for that many characters plus the terminating null.
    if (auto* buffer = reinterpret_cast<LPWSTR>(lParam))
        wcscpy(buffer, text);
    return text.GetLength();
}
