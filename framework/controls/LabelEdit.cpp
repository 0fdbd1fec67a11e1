/*
 * Carries out editing commands on a label's edit control by sending messages to its handle.
 * Without a handle nothing is sent and the queries and commands that return a result answer false;
 * Cut and Copy also need a selection.
 */
#include "framework/controls/LabelEdit.h"

bool CQVLabelEdit::IsModified() const
{
    return m_hEdit && ::SendMessageW(m_hEdit, EM_GETMODIFY, 0, 0) != 0;
}

void CQVLabelEdit::End(bool cancel)
{
    // Sent as a key press, so the edit ends through the same handling as when the user presses
    // Escape or Enter.
    if (m_hEdit)
        ::SendMessageW(m_hEdit, WM_KEYDOWN, cancel ? VK_ESCAPE : VK_RETURN, 0);
}

bool CQVLabelEdit::HasSelection() const
{
    if (!m_hEdit)
        return false;
    // The bounds are read through pointers because the message's return value has only 16 bits for
    // each.
    DWORD start = 0, end = 0;
    ::SendMessageW(m_hEdit, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    return start != end;
}

bool CQVLabelEdit::Cut()
{
    if (!HasSelection())
        return false;
    ::SendMessageW(m_hEdit, WM_CUT, 0, 0);
    return true;
}

bool CQVLabelEdit::Copy()
{
    if (!HasSelection())
        return false;
    ::SendMessageW(m_hEdit, WM_COPY, 0, 0);
    return true;
}

bool CQVLabelEdit::Clear()
{
    if (!m_hEdit)
        return false;
    if (!HasSelection()) {
        // Like the Delete key: the character after the caret goes.
        DWORD caret = 0;
        ::SendMessageW(m_hEdit, EM_GETSEL, (WPARAM)&caret, 0);
        ::SendMessageW(m_hEdit, EM_SETSEL, caret, caret + 1);
        ::SendMessageW(m_hEdit, EM_SCROLLCARET, 0, 0);
    }
    ::SendMessageW(m_hEdit, WM_CLEAR, 0, 0);
    // True even with the caret at the end of the text, where there is no character to delete.
    return true;
}

bool CQVLabelEdit::CanPaste() const
{
    return m_hEdit && (::IsClipboardFormatAvailable(CF_UNICODETEXT) || ::IsClipboardFormatAvailable(CF_TEXT));
}

bool CQVLabelEdit::Paste()
{
    if (!CanPaste())
        return false;
    ::SendMessageW(m_hEdit, WM_PASTE, 0, 0);
    return true;
}
