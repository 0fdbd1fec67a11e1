#pragma once
// What a toolkit dialog or property page embeds so that the toolkit's popup
// menus behave in it as they do in a toolkit frame: keys go to the open
// popup, a click elsewhere in the dialog or in another window of the thread
// closes it, Alt closes it, and an accelerator only closes it. The dialog
// forwards the handlers of the same names.

#include "classlib/Geometry.h"

#include <windows.h>

class CWnd;

class CZYSPDlgImpl {
public:
    explicit CZYSPDlgImpl(CWnd* dialog);
    virtual ~CZYSPDlgImpl();
    CZYSPDlgImpl(const CZYSPDlgImpl&) = delete;
    CZYSPDlgImpl& operator=(const CZYSPDlgImpl&) = delete;

    // The dialog implementation of a dialog window, null for any other.
    static CZYSPDlgImpl* FromDialog(const CWnd* dialog);
    // The one whose dialog opened the active popup, null when none.
    static CZYSPDlgImpl* GetActive();

    // The popup becomes the toolkit's active popup; while there is one a
    // thread mouse hook reports clicks outside the dialog.
    void SetActiveMenu(CWnd* popup);
    // The popup this dialog opened, while it is the active one.
    CWnd* GetActiveMenu() const { return m_pActiveMenu; }
    BOOL PreTranslateMessage(MSG* msg);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    void OnActivate(UINT state, CWnd* other);
    // For WM_NCACTIVATE; FALSE when the dialog is disabled.
    BOOL FixNcActivateState(BOOL& active);
    BOOL ProcessMouseClick(CPoint screenPoint);

    CWnd* GetDialog() const { return m_pDialog; }

private:
    static LRESULT CALLBACK MouseHook(int code, WPARAM wParam, LPARAM lParam);

    CWnd* m_pDialog;                 // the owner, not owned
    CWnd* m_pActiveMenu = nullptr;   // not owned
};
