#pragma once
// The in-place label editor of a tree or list view (the edit box the view
// makes while a label is edited) and the edit commands over it. Every
// command answers false when no label is being edited.

#include <windows.h>

class CQVLabelEdit {
public:
    // hEdit: the view's edit box, or null when no label is being edited.
    explicit CQVLabelEdit(HWND hEdit) : m_hEdit(hEdit) {}

    bool IsEditing() const { return m_hEdit != nullptr; }
    // The edit box's text was changed.
    bool IsModified() const;
    // Sends the edit box Escape (cancel) or Return, as the user's keys end an edit.
    void End(bool cancel);

    // Cut and copy need a non-empty selection.
    bool Cut();
    bool Copy();
    // Deletes the selection; with none, the character after the caret.
    bool Clear();
    // Needs text on the clipboard.
    bool Paste();
    bool CanCut() const { return HasSelection(); }
    bool CanCopy() const { return HasSelection(); }
    bool CanClear() const { return IsEditing(); }
    bool CanPaste() const;

private:
    bool HasSelection() const;

    HWND m_hEdit;  // not owned: the view's
};
