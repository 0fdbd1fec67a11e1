#pragma once
// Small helpers of the dialogs: a dialog item's window handle, the
// program's message box and the colour dialog.

#include "framework/dialogs/PlItems.h"
#include "classlib/CommonDialogs.h"

#include <vector>

// The window handle of dialog item id; null when the dialog or item is absent.
HWND GetDlgItemHandle(HWND hDlg, int id);
HWND GetDlgItemHandle(const CWnd* pDlg, int id);

// The system's message box. The caption defaults to the program's title
// (string 57344); the owner to this thread's foreground or active window,
// else the main window, else none. Answers the button pressed.
int ShowMessageBox(LPCWSTR text, UINT type = MB_OK, UINT helpId = 0, LPCWSTR caption = nullptr, HWND owner = nullptr);

// The standard colour dialog with any colour allowed, starting on the
// initial colour; the chosen colour changes only on OK.
class ColorChooser {
public:
    void SetInitialColor(COLORREF color) { m_initial = color; }
    COLORREF GetInitialColor() const { return m_initial; }
    COLORREF GetColor() const { return m_chosen; }
    bool Run(CWnd* pParentWnd = nullptr);

private:
    COLORREF m_initial = 0;
    COLORREF m_chosen = 0;
};

