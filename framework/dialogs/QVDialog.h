#pragma once
// The dialog bases of every dialog of the program: CQVDialog and
// CQVPropertySheet answer the user's help requests (F1, the Help button,
// the registered "show_ContextHelp" message) through the CQVHelpShow
// mix-in; CQVDialog also offers mouse clicks to three hooks first.

#include "classlib/PropertySheet.h"

// What a dialog's help shows: a topic of a compiled help file.
struct QVHelpRequest {
    CString topic;
    CString helpFile;  // empty: the program's own help file
};

// The program's way of opening a help request; none is set until the
// application sets one, and without one help shows nothing.
using QVHelpOpener = void (*)(const QVHelpRequest& request);
void SetHelpOpener(QVHelpOpener opener);
QVHelpOpener GetHelpOpener();

// The registered message "show_ContextHelp".
UINT GetShowContextHelpMessage();

class CQVHelpShow {
public:
    virtual ~CQVHelpShow() = default;
    // Asks GetHelpTopic and opens the topic it gives.
    virtual void ShowHelp();
    // False in the base: a dialog without help shows nothing.
    virtual bool GetHelpTopic(QVHelpRequest& request);
    virtual void OpenHelp(const QVHelpRequest& request);
};

class CQVDialog : public CDialog, public CQVHelpShow {
    DECLARE_DYNAMIC(CQVDialog)
public:
    explicit CQVDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    // Destroys a window that still exists.
    ~CQVDialog() override;

    BOOL OnInitDialog() override;

protected:
    // Offered each click first; TRUE means handled, and the default handling
    // is skipped.
    virtual BOOL OnRButtonDownHook(UINT nFlags, CPoint point);
    virtual BOOL OnLButtonDownHook(UINT nFlags, CPoint point);
    virtual BOOL OnLButtonDblClkHook(UINT nFlags, CPoint point);

    afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    afx_msg void OnHelpCommand();
    afx_msg LRESULT OnShowContextHelp(WPARAM, LPARAM);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

class CQVPropertySheet : public CPropertySheet, public CQVHelpShow {
    DECLARE_DYNAMIC(CQVPropertySheet)
public:
    CQVPropertySheet(LPCWSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

protected:
    afx_msg void OnHelpCommand();
    afx_msg LRESULT OnShowContextHelp(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
};

class CQVPropertyPage : public CPropertyPage {
    DECLARE_DYNAMIC(CQVPropertyPage)
public:
    explicit CQVPropertyPage(UINT nIDTemplate);

    // The page's ready flag: pages clear it while they fill their own
    // controls, so that the change notifications this causes are ignored.
    BYTE m_bReady = TRUE;
};
