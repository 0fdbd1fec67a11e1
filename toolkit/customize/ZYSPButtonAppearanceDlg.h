#pragma once
// The modal dialog that changes how a toolbar or menu button looks while the
// toolbars are customised: image only, text only or both, the command's
// default image or a user-defined image (drawn in the image editor), and the
// button's text. OK changes the button; any other end leaves it as it was.

#include "toolkit/customize/ZYSPButtonsList.h"

#include "classlib/Dialog.h"
#include "classlib/List.h"

class CZYSPToolBarImages;
class CZYSPToolbarButton;
class CZYSPUserTool;

class CButtonAppearanceDlg : public CDialog {
public:
    // images: the user-image strip, or null; startImage: the first user
    // image offered; menuMode: the button is on a menu-like bar.
    CButtonAppearanceDlg(CZYSPToolbarButton* button, CZYSPToolBarImages* images, CWnd* parent, int startImage,
                         BOOL menuMode);
    ~CButtonAppearanceDlg() override;

    CButtonsList& GetImageList() { return m_wndButtonList; }
    const CRect& GetPreviewRect() const { return m_rectImage; }
    BOOL IsImageShown() const { return m_bImage; }
    BOOL IsTextShown() const { return m_bText; }
    BOOL IsUserImageChosen() const { return m_bUserButton; }
    int GetSelectedImage() const { return m_iSelImage; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

    afx_msg void OnImageOnly();
    afx_msg void OnTextOnly();
    afx_msg void OnImageAndText();
    afx_msg void OnDefaultImage();
    afx_msg void OnUserImage();
    afx_msg void OnImageListClick();
    afx_msg void OnNewImage();
    afx_msg void OnEditImage();
    afx_msg void OnPaint();

private:
    // The command's image in the toolbars' default strip, -1 for none.
    int DefaultImage() const;
    BOOL IsStripReadOnly() const;
    void RebuildImageList();
    void EnableControls();
    void SetRadio(UINT id, BOOL on);
    // The edited bitmap of the strip's image size, or FALSE.
    BOOL CreateImageBitmap(CBitmap& bitmap, COLORREF fill);

    CZYSPToolbarButton* m_pButton = nullptr;   // not owned: the caller's
    CZYSPToolBarImages* m_pImages = nullptr;   // not owned
    CZYSPUserTool* m_pUserTool = nullptr;      // the command's tool, not owned
    int m_iStartImage = 0;
    BOOL m_bMenuMode = FALSE;
    BOOL m_bImage = FALSE;
    BOOL m_bText = FALSE;
    BOOL m_bUserButton = FALSE;
    int m_iSelImage = -1;
    CString m_strButtonText;
    CString m_strAccel;                        // the shortcut part after the tab
    CRect m_rectImage;
    CObList m_Buttons;                         // owned: one per user image offered
    CButtonsList m_wndButtonList;

    DECLARE_MESSAGE_MAP()
};
