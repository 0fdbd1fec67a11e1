#pragma once
// CDialog: a window made from a dialog template. Modal dialogs disable their
// owner and run CWnd's modal loop, which sends WM_KICKIDLE while the queue is
// empty (a dialog that handles it can call UpdateDialogControls there);
// modeless and child dialogs live in their parent's loop, which offers them
// their dialog keys through PreTranslateMessage.

#include "classlib/AfxRes.h"
#include "classlib/DataExchange.h"
#include "classlib/Wnd.h"

// The dialog procedure of every dialog made here: WM_INITDIALOG calls
// CDialog::OnInitDialog; everything else goes through the window's map.
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// A dialog template resource of the resource module, or null.
LPCDLGTEMPLATEW AfxLoadDialogTemplate(LPCWSTR lpszTemplateName, HINSTANCE* phInst = nullptr);

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(LPCWSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    // Modeless (or child, when the template says WS_CHILD) dialogs.
    virtual BOOL Create(LPCWSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    // lpDialogInit: RT_DLGINIT data to apply instead of the template name's.
    virtual BOOL CreateIndirect(LPCDLGTEMPLATEW lpDialogTemplate, CWnd* pParentWnd = nullptr,
                                void* lpDialogInit = nullptr);

    // Modal: IDOK, IDCANCEL or what EndDialog was given; -1 when the
    // template cannot be loaded or the window not created.
    BOOL InitModalIndirect(LPCDLGTEMPLATEW lpDialogTemplate, CWnd* pParentWnd = nullptr,
                           void* lpDialogInit = nullptr);
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);

    virtual BOOL OnInitDialog();
    virtual void OnSetFont(CFont*) {}

    void NextDlgCtrl() const { ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
    void PrevDlgCtrl() const { ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
    void GotoDlgCtrl(CWnd* pWndCtrl) { ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, (WPARAM)pWndCtrl->GetSafeHwnd(), 1); }
    void SetDefID(UINT nID) { ::SendMessageW(m_hWnd, DM_SETDEFID, nID, 0); }
    DWORD GetDefID() const { return (DWORD)::SendMessageW(m_hWnd, DM_GETDEFID, 0, 0); }
    void MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }
    void SetHelpID(UINT nIDR) { m_nIDHelp = nIDR; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

    LPCWSTR m_lpszTemplateName = nullptr;   // a resource id (MAKEINTRESOURCE) or a name we own a copy of
    UINT m_nIDHelp = 0;
    LPCDLGTEMPLATEW m_lpDialogTemplate = nullptr;  // not owned
    void* m_lpDialogInit = nullptr;                // not owned
    CWnd* m_pParentWnd = nullptr;                  // not owned

protected:
    virtual void OnOK();
    virtual void OnCancel();
    virtual void PreInitDialog() {}

    afx_msg LRESULT HandleInitDialog(WPARAM, LPARAM);
    afx_msg LRESULT HandleSetFont(WPARAM, LPARAM);
    afx_msg void OnOKCommand() { OnOK(); }
    afx_msg void OnCancelCommand() { OnCancel(); }

    CString m_strTemplateName;  // keeps a string template name alive
    HWND m_hWndTop = nullptr;   // owner's top-level window during DoModal

    DECLARE_MESSAGE_MAP()
};
