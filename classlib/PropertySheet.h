#pragma once
// CPropertySheet and CPropertyPage over the system's property sheet. The
// sheet is bound to its object from its first message (the creation hook),
// each page when its window initialises (the page's WM_INITDIALOG carries
// the page object), so the pages' message maps see the sheet's
// notifications: PSN_SETACTIVE -> OnSetActive, PSN_KILLACTIVE ->
// OnKillActive, PSN_APPLY -> OnApply (-> OnOK), PSN_RESET -> OnReset (->
// OnCancel), PSN_QUERYCANCEL -> OnQueryCancel, and the wizard's
// OnWizardBack/Next/Finish.
//
// DoModal creates the sheet modeless and runs CWnd's modal loop (owner
// disabled, WM_KICKIDLE at idle) until the sheet has no active page; the
// result is the id of the button that ended it (IDOK, IDCANCEL,
// ID_WIZFINISH). Create makes a modeless sheet, whose standard buttons are
// removed and which is shrunk to its pages; with WS_CHILD in the style it
// lives as a control inside another window.

#include "classlib/Dialog.h"

#include <prsht.h>

#include <vector>

class CPropertySheet;
class CTabCtrl;

class CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    CPropertyPage();
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
    explicit CPropertyPage(LPCWSTR lpszTemplateName, UINT nIDCaption = 0);
    void Construct(UINT nIDTemplate, UINT nIDCaption = 0);
    void Construct(LPCWSTR lpszTemplateName, UINT nIDCaption = 0);

    PROPSHEETPAGEW m_psp{};

    // Enables (or disables) the sheet's Apply button for this page.
    void SetModified(BOOL bChanged = TRUE);
    void CancelToClose();
    // PSM_QUERYSIBLINGS: each other page's answer until one is non-zero.
    LRESULT QuerySiblings(WPARAM wParam, LPARAM lParam);
    CPropertySheet* GetParentSheet() const;

    virtual BOOL OnSetActive();     // loads the controls again after the first time
    virtual BOOL OnKillActive();    // FALSE (data that fails validation) keeps the page
    virtual BOOL OnApply();         // calls OnOK
    virtual void OnReset();         // calls OnCancel
    void OnOK() override;           // nothing: the page's values are the caller's
    void OnCancel() override;
    virtual BOOL OnQueryCancel();
    // 0 goes on to the next page; -1 stays; a template id goes to that page.
    virtual LRESULT OnWizardBack();
    virtual LRESULT OnWizardNext();
    virtual BOOL OnWizardFinish();

    BOOL PreTranslateMessage(MSG* pMsg) override;
    void EndDialog(int nResult);

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void PreInitDialog() override;

    friend class CPropertySheet;
    friend INT_PTR CALLBACK AfxPropPageDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    CString m_strCaption;
    BOOL m_bFirstSetActive = TRUE;
};

class CPropertySheet : public CWnd {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    CPropertySheet();
    explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    explicit CPropertySheet(LPCWSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    void Construct(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    void Construct(LPCWSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

    PROPSHEETHEADERW m_psh{};
    BOOL m_bModeless = FALSE;

    virtual INT_PTR DoModal();
    // dwStyle -1: a popup with caption (and system menu unless a wizard).
    virtual BOOL Create(CWnd* pParentWnd = nullptr, DWORD dwStyle = (DWORD)-1, DWORD dwExStyle = 0);

    // Pages are not owned. Pages added after creation appear at once.
    void AddPage(CPropertyPage* pPage);
    void RemovePage(CPropertyPage* pPage);
    void RemovePage(int nPage);
    int GetPageCount() const;
    CPropertyPage* GetPage(int nPage) const;
    int GetPageIndex(CPropertyPage* pPage);
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage* pPage);
    void SetTitle(LPCWSTR lpszText, UINT nStyle = 0);
    CTabCtrl* GetTabControl() const;

    void SetWizardMode() { m_psh.dwFlags |= PSH_WIZARD; }
    BOOL IsWizard() const { return (m_psh.dwFlags & (PSH_WIZARD | PSH_WIZARD97)) != 0; }
    // Posted, so a page may call it from OnSetActive.
    void SetWizardButtons(DWORD dwFlags) { PostMessage(PSM_SETWIZBUTTONS, 0, dwFlags); }
    void SetFinishText(LPCWSTR lpszText) { SendMessage(PSM_SETFINISHTEXTW, 0, (LPARAM)lpszText); }
    void PressButton(int nButton);
    void EndDialog(int nEndID);
    void MapDialogRect(LPRECT lpRect) const;

    virtual BOOL OnInitDialog();
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL ContinueModal() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    void CommonConstruct(CWnd* pParentWnd, UINT iSelectPage);
    void BuildPropPageArray();
    BOOL CreateSheetWindow(HWND hWndParent);
    afx_msg LRESULT HandleInitDialog(WPARAM, LPARAM);

    friend int CALLBACK AfxPropSheetCallback(HWND, UINT message, LPARAM lParam);
    std::vector<CPropertyPage*> m_pages;        // not owned
    std::vector<PROPSHEETPAGEW> m_pageHeaders;  // what m_psh.ppsp points at
    CString m_strCaption;
    CWnd* m_pParentWnd = nullptr;               // not owned
    DWORD m_dwSheetStyle = 0;                   // window style Create asked for, 0 for the template's
    DWORD m_dwSheetExStyle = 0;

    DECLARE_MESSAGE_MAP()
};
