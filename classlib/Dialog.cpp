// CDialog and the dialog parts of CWnd: windows made from templates, the
// modal run, and the template's initialisation data.

#include "classlib/Dialog.h"

#include "classlib/Controls.h"
#include "classlib/Exceptions.h"
#include "classlib/GdiObject.h"
#include "classlib/Module.h"
#include "classlib/WinThread.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
    ON_MESSAGE(WM_SETFONT, HandleSetFont)
    ON_COMMAND(IDOK, OnOKCommand)
    ON_COMMAND(IDCANCEL, OnCancelCommand)
END_MESSAGE_MAP()

INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM)
{
    // FALSE leaves a message to the system's default dialog handling.
    if (message != WM_INITDIALOG)
        return FALSE;
    // A window made by CWnd::CreateDlg has no OnInitDialog: the system sets
    // the focus.
    CDialog* pDlg = DYNAMIC_DOWNCAST(CDialog, CWnd::FromHandlePermanent(hWnd));
    return pDlg ? pDlg->OnInitDialog() : TRUE;
}

// phInst receives the module even when the lookup fails; callers pass it on so that the window is
// created with the module its template came from.
LPCDLGTEMPLATEW AfxLoadDialogTemplate(LPCWSTR lpszTemplateName, HINSTANCE* phInst)
{
    HINSTANCE hInst = AfxGetResourceHandle();
    if (phInst)
        *phInst = hInst;
    if (!lpszTemplateName)
        return nullptr;
    HRSRC hResource = ::FindResourceW(hInst, lpszTemplateName, (LPCWSTR)RT_DIALOG);
    HGLOBAL hTemplate = hResource ? ::LoadResource(hInst, hResource) : nullptr;
    return hTemplate ? (LPCDLGTEMPLATEW)::LockResource(hTemplate) : nullptr;
}

// ---- CWnd: windows from templates ----

BOOL CWnd::CreateDlg(LPCWSTR lpszTemplateName, CWnd* pParentWnd)
{
    HINSTANCE hInst = nullptr;
    LPCDLGTEMPLATEW lpTemplate = AfxLoadDialogTemplate(lpszTemplateName, &hInst);
    if (!lpTemplate)
        return FALSE;
    return CreateDlgIndirect(lpTemplate, pParentWnd, hInst);
}

BOOL CWnd::CreateDlgIndirect(LPCDLGTEMPLATEW lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst)
{
    if (m_hWnd || !lpDialogTemplate)
        return FALSE;
    if (!hInst)
        hInst = AfxGetResourceHandle();
    AfxInitCommonControls();   // templates may name any common control
    // Set before the window exists, because OnInitDialog runs inside the creation call and may
    // already end the dialog. DoModal looks at WF_CONTINUEMODAL afterwards to see whether a loop
    // is still wanted.
    m_nModalResult = -1;
    m_nFlags |= WF_CONTINUEMODAL;
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateDialogIndirectParamW(hInst, lpDialogTemplate, pParentWnd->GetSafeHwnd(), &AfxDlgProc, 0);
    // Both failure paths take WF_CONTINUEMODAL back, so a later EndDialog does not mistake the
    // object for one with a modal run pending.
    if (!AfxUnhookWindowCreate()) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        PostNcDestroy();
        return FALSE;
    }
    if (!hWnd) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        return FALSE;
    }
    return TRUE;
}

namespace {

// One RT_DLGINIT record: control id, 16-bit message, length, data.
BOOL ApplyDlgInit(HWND hWnd, const BYTE* p, size_t size)
{
    BOOL bSuccess = TRUE;
    for (;;) {
        WORD nIDC = 0, nMsg = 0;
        DWORD dwLen = 0;
        // The list ends with a zero id, for which only two bytes need to be left. Any other record
        // has an 8-byte header (2 + 2 + 4) followed by dwLen bytes: a string of three letters with
        // its zero has length 4 and takes 12 bytes.
        if (size < sizeof nIDC)
            return FALSE;   // no terminating zero
        memcpy(&nIDC, p, sizeof nIDC);
        if (nIDC == 0)
            return bSuccess;
        if (size < 8)
            return FALSE;
        // Copied rather than read through a pointer, since a record of odd length puts the next
        // header on an odd address.
        memcpy(&nMsg, p + 2, sizeof nMsg);
        memcpy(&dwLen, p + 4, sizeof dwLen);
        p += 8;
        size -= 8;
        if (dwLen > size)
            return FALSE;   // a record that runs past the data
        // A message other than these two gives 0; its record is stepped over by its length and
        // does not count as an error.
        UINT message = nMsg == AFX_DLGINIT_LBADDSTRING ? LB_ADDSTRING
                     : nMsg == AFX_DLGINIT_CBADDSTRING ? CB_ADDSTRING : 0;
        if (message) {
            HWND hWndCtrl = ::GetDlgItem(hWnd, nIDC);
            // The text is ANSI and ends at its zero (or at the record's end).
            const char* text = reinterpret_cast<const char*>(p);
            CString wide(text, (int)strnlen(text, dwLen));
            LRESULT result = hWndCtrl ? ::SendMessageW(hWndCtrl, message, 0, (LPARAM)wide.GetString()) : -1;
            // A failed item does not stop the run: the remaining records are still applied and the
            // failure is reported at the end.
            if (result < 0)     // LB_ERR/CB_ERR or out of space
                bSuccess = FALSE;
        }
        p += dwLen;
        size -= dwLen;
    }
}

}  // namespace

BOOL CWnd::ExecuteDlgInit(LPCWSTR lpszResourceName)
{
    if (!lpszResourceName)
        return TRUE;
    HINSTANCE hInst = AfxGetResourceHandle();
    HRSRC hResource = ::FindResourceW(hInst, lpszResourceName, MAKEINTRESOURCEW(RT_DLGINIT_ID));
    if (!hResource)
        return TRUE;    // a template without initialisation data
    HGLOBAL hData = ::LoadResource(hInst, hResource);
    const void* pData = hData ? ::LockResource(hData) : nullptr;
    if (!pData)
        return FALSE;
    return ApplyDlgInit(m_hWnd, static_cast<const BYTE*>(pData), ::SizeofResource(hInst, hResource));
}

BOOL CWnd::ExecuteDlgInit(LPVOID lpResource)
{
    if (!lpResource)
        return TRUE;
    // The size of this data is not known here, so the caller's list must be well formed and end
    // with its zero id.
    return ApplyDlgInit(m_hWnd, static_cast<const BYTE*>(lpResource), SIZE_MAX);
}

// ---- CDialog ----

CDialog::CDialog() = default;

CDialog::CDialog(LPCWSTR lpszTemplateName, CWnd* pParentWnd) : m_pParentWnd(pParentWnd)
{
    // A resource id is a number in pointer form and must not be read as text. A real name is
    // copied, and m_lpszTemplateName then points into m_strTemplateName, which must not change
    // while the pointer is in use. Null counts as an id and leaves the dialog without a template
    // name.
    if (IS_INTRESOURCE(lpszTemplateName)) {
        m_lpszTemplateName = lpszTemplateName;
    } else {
        m_strTemplateName = lpszTemplateName;
        m_lpszTemplateName = m_strTemplateName.GetString();
    }
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCEW(nIDTemplate)), m_nIDHelp(nIDTemplate), m_pParentWnd(pParentWnd)
{
}

BOOL CDialog::Create(LPCWSTR lpszTemplateName, CWnd* pParentWnd)
{
    if (IS_INTRESOURCE(lpszTemplateName)) {
        m_lpszTemplateName = lpszTemplateName;
        m_nIDHelp = (UINT)(UINT_PTR)lpszTemplateName;
    } else {
        m_strTemplateName = lpszTemplateName;
        m_lpszTemplateName = m_strTemplateName.GetString();
    }
    // Without a parent the dialog belongs to the main window.
    if (!pParentWnd)
        pParentWnd = AfxGetMainWnd();
    m_pParentWnd = pParentWnd;
    HINSTANCE hInst = nullptr;
    LPCDLGTEMPLATEW lpTemplate = AfxLoadDialogTemplate(m_lpszTemplateName, &hInst);
    if (!lpTemplate)
        return FALSE;
    return CreateDlgIndirect(lpTemplate, pParentWnd, hInst);
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    return Create(MAKEINTRESOURCEW(nIDTemplate), pParentWnd);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATEW lpDialogTemplate, CWnd* pParentWnd, void* lpDialogInit)
{
    if (!pParentWnd)
        pParentWnd = AfxGetMainWnd();
    m_pParentWnd = pParentWnd;
    m_lpDialogInit = lpDialogInit;
    return CreateDlgIndirect(lpDialogTemplate, pParentWnd, nullptr);
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATEW lpDialogTemplate, CWnd* pParentWnd, void* lpDialogInit)
{
    // Only keeps the pointers for DoModal, so the template and its data must stay valid until that
    // returns.
    m_lpDialogTemplate = lpDialogTemplate;
    m_pParentWnd = pParentWnd;
    m_lpDialogInit = lpDialogInit;
    return lpDialogTemplate != nullptr;
}

INT_PTR CDialog::DoModal()
{
    HINSTANCE hInst = AfxGetResourceHandle();
    LPCDLGTEMPLATEW lpTemplate = m_lpDialogTemplate;
    // A template name wins over a template given to InitModalIndirect.
    if (m_lpszTemplateName)
        lpTemplate = AfxLoadDialogTemplate(m_lpszTemplateName, &hInst);
    if (!lpTemplate)
        return -1;

    CWnd* pOwner = GetSafeOwner(m_pParentWnd, &m_hWndTop);
    HWND hWndParent = pOwner->GetSafeHwnd();
    BOOL bEnableParent = FALSE;
    // Only a parent that is enabled now is disabled, and only then is it enabled again below. A
    // parent that something else had disabled stays that way after the dialog.
    if (hWndParent && hWndParent != ::GetDesktopWindow() && ::IsWindowEnabled(hWndParent)) {
        ::EnableWindow(hWndParent, FALSE);
        bEnableParent = TRUE;
    }
    // Makes a window in the middle of a drag or menu give up the mouse, which would otherwise keep
    // receiving the input meant for the dialog.
    if (HWND hWndCapture = ::GetCapture())
        ::SendMessageW(hWndCapture, WM_CANCELMODE, 0, 0);

    try {
        if (CreateDlgIndirect(lpTemplate, CWnd::FromHandle(hWndParent), hInst)) {
            // OnInitDialog has already run by now; if it ended the dialog, the loop is skipped and
            // the result it gave is returned.
            if (m_nFlags & WF_CONTINUEMODAL) {
                DWORD dwFlags = MLF_SHOWONIDLE;
                if (GetStyle() & DS_NOIDLEMSG)
                    dwFlags |= MLF_NOIDLEMSG;
                RunModalLoop(dwFlags);
            }
            // The dialog is only hidden here and destroyed further down, after the parent is
            // enabled. Destroying it while its owner is still disabled would let Windows activate
            // some other program's window.
            if (m_hWnd)
                ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                               SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
        }
    } catch (CException* e) {
        // The exception ends here, so that the parent is enabled and the window destroyed on this
        // path too; the caller sees -1.
        e->Delete();
        m_nModalResult = -1;
    }

    if (bEnableParent)
        ::EnableWindow(hWndParent, TRUE);
    if (hWndParent && ::GetActiveWindow() == m_hWnd)
        ::SetActiveWindow(hWndParent);
    DestroyWindow();
    m_hWndTop = nullptr;
    return m_nModalResult;
}

void CDialog::EndDialog(int nResult)
{
    // WF_CONTINUEMODAL is set while the window is still being created, so a call from OnInitDialog
    // gets to EndModalLoop before any loop runs.
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL))
        EndModalLoop(nResult);
    ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::OnInitDialog()
{
    // The initialisation data goes first because it fills the list and combo boxes; the exchange
    // that follows can then select items in them.
    BOOL bDlgInit = m_lpDialogInit ? ExecuteDlgInit(m_lpDialogInit) : ExecuteDlgInit(m_lpszTemplateName);
    if (!bDlgInit || !UpdateData(FALSE)) {
        EndDialog(-1);
        return FALSE;
    }
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;     // the user was told; the dialog stays open
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    // The base class gets the message first; only what it leaves is tried as dialog input.
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    return PreTranslateInput(pMsg);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
    // Runs ahead of OnInitDialog, which is reached only through Default below.
    PreInitDialog();
    return Default();   // the system's dialog procedure calls AfxDlgProc
}

LRESULT CDialog::HandleSetFont(WPARAM wParam, LPARAM)
{
    OnSetFont(CFont::FromHandle((HFONT)wParam));
    return Default();
}
