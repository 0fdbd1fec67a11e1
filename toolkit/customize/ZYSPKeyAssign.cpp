/*
 * Turns the key messages of an edit into an ACCEL and its display text. Messages are caught before
 * dispatch: modifiers set or clear flags until a main key is pressed, which completes the
 * combination, and the next fresh press starts over. Each change rewrites the window text, so the
 * edit's change notification is how the Keyboard page learns of it.
 */
#include "toolkit/customize/ZYSPKeyAssign.h"

BEGIN_MESSAGE_MAP(CKeyAssign, CEdit)
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CKeyAssign::CKeyAssign() : m_helper(&m_accel) {}

void CKeyAssign::ResetKey()
{
    // Cleared before the text is set: the page's change handler runs from within SetWindowText and
    // asks IsKeyDefined().
    m_accel = {};
    m_bKeyDefined = FALSE;
    if (GetSafeHwnd())
        SetWindowText(L"");
}

void CKeyAssign::OnKillFocus(CWnd* newFocus)
{
    m_bIsFocused = FALSE;
    CEdit::OnKillFocus(newFocus);
}

void CKeyAssign::SetModifier(BYTE flag, bool down)
{
    if (down)
        m_accel.fVirt |= flag;
    else
        m_accel.fVirt &= static_cast<BYTE>(~flag);
}

void CKeyAssign::ShowCombination()
{
    CString text;
    m_helper.Format(text);
    SetWindowText(text);
}

BOOL CKeyAssign::PreTranslateMessage(MSG* msg)
{
    switch (msg->message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        m_bIsFocused = TRUE;
        SetFocus();
        return TRUE;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
        break;
    default:
        return CEdit::PreTranslateMessage(msg);
    }

    const bool down = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
    const UINT key = static_cast<UINT>(msg->wParam);
    // Bit 30 of lParam marks auto-repeat, so holding F5 down keeps the finished combination.
    const bool repeat = (msg->lParam & 0x40000000) != 0;
    if (down && m_bKeyDefined && !repeat)
        ResetKey();

    if ((key == VK_TAB || key == VK_ESCAPE) && (m_accel.fVirt & (FSHIFT | FCONTROL | FALT)) == 0) {
        ResetKey();
        // Tab moves the focus on; Escape must not close the dialog.
        return key == VK_ESCAPE;
    }

    // Once a main key is in, releasing Ctrl or Shift no longer clears its flag: Ctrl+F5 stays
    // after the keys go up.
    if (!m_bKeyDefined) {
        switch (key) {
        case VK_SHIFT:
            SetModifier(FSHIFT, down);
            break;
        case VK_CONTROL:
            SetModifier(FCONTROL, down);
            break;
        case VK_MENU:
            SetModifier(FALT, down);
            break;
        default:
            if (!m_bIsFocused) {
                m_bIsFocused = TRUE;
                return TRUE;
            }
            m_accel.key = static_cast<WORD>(key);
            if (down) {
                m_accel.fVirt |= FVIRTKEY;
                m_bKeyDefined = TRUE;
            }
            break;
        }
    }
    ShowCombination();
    return TRUE;
}
