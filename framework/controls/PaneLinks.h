#pragma once
// What the tree, list and static windows keep for the pane they sit in: the
// context menu they show on a right click and the focus manager they tell
// when they take the focus.

#include <windows.h>

class CQVFocusManager;

class CQVPaneLinks {
public:
    void SetContextMenu(UINT menuId) { m_menuId = (WORD)menuId; }
    UINT GetContextMenu() const { return m_menuId; }
    void SetFocusManager(CQVFocusManager* manager, int focusIndex)
    {
        m_focusManager = manager;
        m_focusIndex = focusIndex;
    }
    CQVFocusManager* GetFocusManager() const { return m_focusManager; }
    int GetFocusIndex() const { return m_focusIndex; }

    // Tells the focus manager, when there is one, this control's index.
    void ReportFocus() const;
    // Shows the context menu, when one is set, at a point of hWnd's client area.
    void ShowContextMenu(HWND hWnd, POINT clientPoint) const;

private:
    WORD m_menuId = 0;                          // menu resource id; 0 for none
    CQVFocusManager* m_focusManager = nullptr;  // not owned
    int m_focusIndex = 0;
};
