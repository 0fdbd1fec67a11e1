#pragma once
// CKavStartupDlg: the dialog that offers the ways to begin when the
// preferences ask for it at start-up. Four picture buttons (new document,
// wizard, new from template, open); the picture beside them shows what the
// button under the mouse does, and Enter takes that choice. The check box
// means "don't show this dialog at startup".

#include "framework/dialogs/QVDialog.h"
#include "framework/controls/ButtonControls.h"
#include "framework/controls/PictureControls.h"

class CKavStartupDlg : public CQVDialog {
public:
    explicit CKavStartupDlg(CWnd* parent = nullptr);
    ~CKavStartupDlg() override;

    // 1 new document, 2 wizard, 3 new from template, 4 open; 1 until the
    // mouse goes over another button.
    int GetChoice() const { return m_choice; }
    // Whether the check box was ticked when the dialog closed with a choice.
    bool IsChecked() const { return m_checked; }
    // The picture resource the picture control shows.
    UINT GetShownPicture() const { return m_shownPicture; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    afx_msg void OnChoice(UINT id);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void ShowPicture(UINT pictureId);

    CQVFocusedButtonControl m_buttons[4];
    CQVImageControl m_picture;
    CQVButtonControl m_checkBox;
    int m_choice = 0;
    bool m_checked = false;
    UINT m_hovered = 0;   // the button under the mouse; 0 for none
    UINT m_shownPicture = 0;
};
