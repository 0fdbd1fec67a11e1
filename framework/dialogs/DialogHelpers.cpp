/*
 * Fetches dialog item handles and shows the system's message box and colour dialog. Missing
 * arguments are replaced before the system is called: the box gets a title and an owner from the
 * running program.
 */
#include "framework/dialogs/DialogHelpers.h"

#include "classlib/WinApp.h"
#include "classlib/WinThread.h"

HWND GetDlgItemHandle(HWND hDlg, int id)
{
    return hDlg ? ::GetDlgItem(hDlg, id) : nullptr;
}

HWND GetDlgItemHandle(const CWnd* pDlg, int id)
{
    return GetDlgItemHandle(pDlg ? pDlg->GetSafeHwnd() : nullptr, id);
}

namespace {

// A window of another program (or thread) never owns our box: the box
// would tie the two input queues together.
HWND DefaultOwner()
{
    HWND hWnd = ::GetForegroundWindow();
    if (hWnd && ::GetWindowThreadProcessId(hWnd, nullptr) == ::GetCurrentThreadId())
        return hWnd;
    if ((hWnd = ::GetActiveWindow()) != nullptr)
        return hWnd;
    CWnd* pMain = AfxGetMainWnd();
    return pMain ? pMain->GetSafeHwnd() : nullptr;
}

}  // namespace

int ShowMessageBox(LPCWSTR text, UINT type, UINT, LPCWSTR caption, HWND owner)
{
    // Declared outside the block below because caption may point into it until the box closes.
    CString title;
    if (!caption) {
        title.LoadString(AFX_IDS_APP_TITLE);
        // An absent title string leaves title empty, and the application's name takes its place.
        if (title.IsEmpty() && AfxGetApp() && AfxGetApp()->m_pszAppName)
            title = AfxGetApp()->m_pszAppName;
        caption = title.GetString();
    }
    if (!owner)
        owner = DefaultOwner();
    return ::MessageBoxW(owner, text ? text : L"", caption, type);
}

bool ColorChooser::Run(CWnd* pParentWnd)
{
    CColorDialog dialog(m_initial, CC_ANYCOLOR | CC_RGBINIT, pParentWnd);
    // CC_RGBINIT makes the dialog open on the colour in rgbResult.
    dialog.m_cc.rgbResult = m_initial;
    if (dialog.DoModal() != IDOK)
        return false;
    m_chosen = dialog.GetColor();
    return true;
}
