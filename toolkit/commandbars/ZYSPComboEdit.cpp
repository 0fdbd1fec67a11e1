// The edit window of an editable combo-box button.

#include "ZYSPToolbarComboBoxButton.h"


IMPLEMENT_DYNAMIC(CZYSPComboEdit, CZYSPBarEdit)

BEGIN_MESSAGE_MAP(CZYSPComboEdit, CZYSPBarEdit)
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_CONTROL_REFLECT(EN_CHANGE, OnChange)
END_MESSAGE_MAP()

void CZYSPComboEdit::SetButtonHot(BOOL hot)
{
    m_combo.SetHot(hot);
}

void CZYSPComboEdit::OnSetFocus(CWnd*)
{
    // The edit control handles the focus change first, so the owner is notified after it.
    Default();
    m_combo.SetHot(TRUE);
    m_combo.NotifyCommand(CBN_SETFOCUS);
}

void CZYSPComboEdit::OnKillFocus(CWnd*)
{
    Default();
    m_combo.SetHot(FALSE);
    m_combo.NotifyCommand(CBN_KILLFOCUS);
}

void CZYSPComboEdit::OnChange()
{
    // Text changed while m_bSettingText is set is not reported as an edit.
    if (!m_bSettingText)
        m_combo.NotifyCommand(CBN_EDITCHANGE);
}

BOOL CZYSPComboEdit::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && HandleKey(static_cast<UINT>(msg->wParam)))
        return TRUE;
    return CEdit::PreTranslateMessage(msg);
}

// Returns TRUE for a key that is used up here, which keeps it from the edit control. Without a
// live combo box each key is left to the edit.
BOOL CZYSPComboEdit::HandleKey(UINT key)
{
    CComboBox* combo = m_combo.GetComboBox();
    if (!combo || !combo->GetSafeHwnd())
        return FALSE;
    // A negative GetKeyState means the key is down.
    const bool modified = ::GetKeyState(VK_MENU) < 0 || ::GetKeyState(VK_CONTROL) < 0;
    const BOOL dropped = combo->GetDroppedState();
    const bool arrow = key == VK_UP || key == VK_DOWN;
    if (!modified) {
        const bool listKey = arrow || key == VK_PRIOR || key == VK_NEXT || key == VK_END || key == VK_HOME;
        if (key == VK_RETURN || (listKey && dropped)) {
            SetFocus();
            if (dropped) {
                // With the list open, Enter and the movement keys go to the combo box.
                combo->SendMessage(WM_KEYDOWN, key, 0);
            } else {
                // Enter with the list closed: the typed text is the choice.
                GetWindowText(m_combo.m_strEdit);
                // Posted rather than sent, so the owner acts after this key has been handled;
                // m_strEdit already holds the text by then.
                if (CWnd* owner = combo->GetOwner())
                    owner->PostMessage(WM_COMMAND, MAKEWPARAM(m_combo.m_nID, 0),
                                       reinterpret_cast<LPARAM>(combo->m_hWnd));
            }
            return TRUE;
        }
    }
    // Closes the list, then Escape still goes on to HandleTabOrEscape.
    if (key == VK_ESCAPE)
        combo->ShowDropDown(FALSE);
    if (HandleTabOrEscape(key))
        return TRUE;
    switch (key) {
    case VK_UP:
    case VK_DOWN:
        // Plain arrows with an open list were taken above, so what remains is Alt or Ctrl with an
        // open list, left to the edit, or a closed list, which opens.
        if (modified && dropped)
            return FALSE;
        combo->ShowDropDown(TRUE);
        m_combo.InvalidateCombo(FALSE);
        return TRUE;
    default:
        return FALSE;
    }
}
