#pragma once
// The toolkit's property page and dialog bases: each embeds the dialog
// implementation that lets the toolkit's popup menus, menu bars and toolbars
// work inside it (keys to the open popup, a click elsewhere closes it).

#include "toolkit/frames/ZYSPDlgImpl.h"

#include "classlib/Dialog.h"
#include "classlib/PropertySheet.h"

class CZYSPPopupMenu;

class CZYSPPropertyPage : public CPropertyPage {
    DECLARE_DYNCREATE(CZYSPPropertyPage)
public:
    CZYSPPropertyPage();
    explicit CZYSPPropertyPage(UINT templateId, UINT captionId = 0);
    ~CZYSPPropertyPage() override = default;

    // The popup opened from this page becomes the toolkit's active popup and
    // a thread mouse hook watches for clicks outside; null removes both.
    void SetActiveMenu(CZYSPPopupMenu* popup);
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    // A control of the page that does not apply: hidden and disabled.
    void HideControl(UINT id);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
    afx_msg BOOL OnNcActivate(BOOL active);

    CZYSPDlgImpl m_Impl{this};

    DECLARE_MESSAGE_MAP()
};

class CZYSPDialog : public CDialog {
    DECLARE_DYNAMIC(CZYSPDialog)
public:
    CZYSPDialog() = default;
    explicit CZYSPDialog(UINT templateId, CWnd* parent = nullptr) : CDialog(templateId, parent) {}
    ~CZYSPDialog() override = default;

    void SetActiveMenu(CZYSPPopupMenu* popup);
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
    afx_msg BOOL OnNcActivate(BOOL active);

    CZYSPDlgImpl m_Impl{this};

    DECLARE_MESSAGE_MAP()
};
