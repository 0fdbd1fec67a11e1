/*
 * Lets the user choose how one toolbar button or menu item looks: image, text or both, and which
 * image. The constructor copies the button's state into members, OnInitDialog sets the controls
 * from them, and the choice handlers change only those members, then call EnableControls to update
 * what is enabled and repaint the preview. OnOK checks the choices and writes them to the button,
 * so cancelling keeps its old settings. Added or edited images differ: they go into the strip
 * m_pImages as soon as the image editor is confirmed, and cancelling this dialog does not take
 * them back.
 */
#include "toolkit/customize/ZYSPButtonAppearanceDlg.h"

#include "toolkit/commandbars/ZYSPCommandManager.h"
#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/commandbars/ZYSPToolBarImages.h"
#include "toolkit/commandbars/ZYSPToolbarButton.h"
#include "toolkit/customize/ZYSPUserToolsManager.h"
#include "toolkit/customize/ZYSPImageEditDlg.h"
#include "toolkit/res/ToolkitResource.h"

#include "classlib/FrameWnd.h"
#include "classlib/WinApp.h"

namespace {

// Serves in OnEditImage as both the fill and the strip's temporary transparent colour, so skipped
// pixels come out in this grey.
constexpr COLORREF kLightGrey = RGB(192, 192, 192);

} // namespace

BEGIN_MESSAGE_MAP(CButtonAppearanceDlg, CDialog)
    ON_BN_CLICKED(IDC_ZYSP_IMAGE_ONLY, OnImageOnly)
    ON_BN_CLICKED(IDC_ZYSP_TEXT_ONLY, OnTextOnly)
    ON_BN_CLICKED(IDC_ZYSP_IMAGE_AND_TEXT, OnImageAndText)
    ON_BN_CLICKED(IDC_ZYSP_DEFAULT_IMAGE, OnDefaultImage)
    ON_BN_CLICKED(IDC_ZYSP_USER_IMAGE, OnUserImage)
    ON_BN_CLICKED(IDC_ZYSP_USER_IMAGES, OnImageListClick)
    ON_BN_CLICKED(IDC_ZYSP_NEW_IMAGE, OnNewImage)
    ON_BN_CLICKED(IDC_ZYSP_EDIT_IMAGE, OnEditImage)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CButtonAppearanceDlg::CButtonAppearanceDlg(CZYSPToolbarButton* button, CZYSPToolBarImages* images, CWnd* parent,
                                           int startImage, BOOL menuMode)
    : CDialog(IDD_ZYSP_BUTTON_APPEARANCE, parent), m_pButton(button), m_pImages(images),
      m_iStartImage(startImage), m_bMenuMode(menuMode)
{
    m_pUserTool = g_pUserToolsManager ? g_pUserToolsManager->FindTool(button->m_nID) : nullptr;
    // Without a user tool or a default image, only the user's strip can supply an image, so the
    // button counts as a user button even if its own flag is off.
    m_bUserButton = button->m_bUserButton || (!m_pUserTool && DefaultImage() < 0);
    m_iSelImage = button->GetImage();
    if (menuMode) {
        // A menu item's image can also be switched off per command in the command manager, so both
        // must agree; its text is always on.
        m_bImage = button->m_bImage && !GetCommandManager()->IsShownWithoutImage(button->m_nID);
        m_bText = TRUE;
    } else {
        m_bImage = button->m_bImage;
        // A label under the image is always shown.
        m_bText = button->m_bTextBelow ? TRUE : button->m_bText;
    }
}

CButtonAppearanceDlg::~CButtonAppearanceDlg()
{
    // m_Buttons owns the buttons made in RebuildImageList; the list control only gets the same
    // pointers.
    while (!m_Buttons.IsEmpty())
        delete static_cast<CZYSPToolbarButton*>(m_Buttons.RemoveHead());
}

int CButtonAppearanceDlg::DefaultImage() const
{
    return CZYSPToolBar::GetDefaultImage(m_pButton->m_nID);
}

BOOL CButtonAppearanceDlg::IsStripReadOnly() const
{
    return !m_pImages || m_pImages->IsReadOnly() || m_pImages->IsShared();
}

void CButtonAppearanceDlg::SetRadio(UINT id, BOOL on)
{
    // Sets this one button and clears no other, so callers that switch a pair must set both.
    CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED);
}

void CButtonAppearanceDlg::RebuildImageList()
{
    m_wndButtonList.SetImages(m_pImages);
    while (!m_Buttons.IsEmpty())
        delete static_cast<CZYSPToolbarButton*>(m_Buttons.RemoveHead());
    if (!m_pImages)
        return;
    // Images before m_iStartImage are not offered. With a start of 2 and a count of 5, the list
    // gets three buttons, for images 2, 3 and 4, which is why OnImageListClick asks the button for
    // its image.
    for (int image = m_iStartImage; image < m_pImages->GetCount(); ++image) {
        auto* button = new CZYSPToolbarButton(0, image, nullptr, TRUE);
        m_Buttons.AddTail(button);
        m_wndButtonList.AddButton(button);
    }
}

BOOL CButtonAppearanceDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_wndButtonList.SubclassDlgItem(IDC_ZYSP_USER_IMAGES, this);

    if (m_pImages) {
        RebuildImageList();
        if (m_bUserButton)
            m_wndButtonList.SelectButton(m_iSelImage);
    } else {
        m_wndButtonList.EnableWindow(FALSE);
        GetDlgItem(IDC_ZYSP_USER_IMAGE)->EnableWindow(FALSE);
        // With no strip and no current image, only text is left. EnableControls never touches
        // these two radio buttons, so they stay disabled.
        if (m_iSelImage < 0) {
            GetDlgItem(IDC_ZYSP_IMAGE_ONLY)->EnableWindow(FALSE);
            GetDlgItem(IDC_ZYSP_IMAGE_AND_TEXT)->EnableWindow(FALSE);
        }
    }

    // A locked button shows the default choice, but m_bUserButton keeps its value and OnOK still
    // writes it back.
    const BOOL userRadio = m_bUserButton && !m_pButton->m_bLocked;
    SetRadio(IDC_ZYSP_USER_IMAGE, userRadio);
    SetRadio(IDC_ZYSP_DEFAULT_IMAGE, !userRadio);

    if (m_bImage) {
        SetRadio(m_bText ? IDC_ZYSP_IMAGE_AND_TEXT : IDC_ZYSP_IMAGE_ONLY, TRUE);
    } else {
        // A button with neither image nor text also ends up here, and text is then switched on so
        // that something is shown.
        SetRadio(IDC_ZYSP_TEXT_ONLY, TRUE);
        m_bText = TRUE;
        m_wndButtonList.EnableWindow(FALSE);
    }

    m_strButtonText = m_pButton->m_strText;
    // For "Copy\tCtrl+C" the user edits only "Copy"; "Ctrl+C" is kept aside and OnOK joins it on
    // again.
    const int tab = m_strButtonText.Find(L'\t');
    if (tab >= 0) {
        m_strAccel = m_strButtonText.Mid(tab + 1);
        m_strButtonText = m_strButtonText.Left(tab);
    }
    SetDlgItemText(IDC_ZYSP_BUTTON_TEXT, m_strButtonText);

    CString description;
    CWnd* parent = m_pParentWnd ? m_pParentWnd : GetParent();
    // The description comes from the parent if that is a frame, otherwise from its top-level
    // frame; with neither it stays empty.
    if (CFrameWnd* frame = parent ? (parent->IsFrameWnd() ? static_cast<CFrameWnd*>(parent)
                                                          : parent->GetTopLevelFrame())
                                  : nullptr)
        frame->GetMessageString(m_pButton->m_nID, description);
    SetDlgItemText(IDC_ZYSP_DESCRIPTION, description);

    // Menu text cannot be switched off, so image only is never offered; without an image the other
    // two leave nothing to choose either.
    if (m_bMenuMode) {
        GetDlgItem(IDC_ZYSP_IMAGE_ONLY)->EnableWindow(FALSE);
        if (m_iSelImage < 0) {
            GetDlgItem(IDC_ZYSP_TEXT_ONLY)->EnableWindow(FALSE);
            GetDlgItem(IDC_ZYSP_IMAGE_AND_TEXT)->EnableWindow(FALSE);
        }
    }
    if (m_pButton->m_bTextBelow)
        GetDlgItem(IDC_ZYSP_IMAGE_ONLY)->EnableWindow(FALSE);

    CRect place;
    GetDlgItem(IDC_ZYSP_APPEARANCE_PREVIEW)->GetWindowRect(&place);
    ScreenToClient(&place);
    // The placeholder control gives only the position; the size is that of a shared normal image.
    // This must be set before EnableControls, which invalidates it.
    m_rectImage = CRect(place.TopLeft(), CZYSPToolBar::GetSharedImages(ZYSPStripNormal).GetImageSize());
    EnableControls();
    return TRUE;
}

void CButtonAppearanceDlg::EnableControls()
{
    const BOOL locked = m_pButton->m_bLocked;
    const BOOL strip = m_pImages != nullptr;
    const BOOL writable = strip && !IsStripReadOnly();
    GetDlgItem(IDC_ZYSP_BUTTON_TEXT)->EnableWindow(m_bText && !(m_bMenuMode && m_pUserTool));
    m_wndButtonList.EnableWindow(m_bImage && strip && m_bUserButton && !m_bMenuMode && !locked);
    GetDlgItem(IDC_ZYSP_NEW_IMAGE)->EnableWindow(m_bImage && writable && m_bUserButton && !m_bMenuMode && !locked);
    // Editing needs a selected image but, unlike adding one, stays possible in menu mode.
    GetDlgItem(IDC_ZYSP_EDIT_IMAGE)->EnableWindow(m_bImage && writable && m_iSelImage >= 0 && m_bUserButton && !locked);
    GetDlgItem(IDC_ZYSP_USER_IMAGE)->EnableWindow(m_bImage && strip && !m_bMenuMode && !locked);
    GetDlgItem(IDC_ZYSP_DEFAULT_IMAGE)
        ->EnableWindow(m_pUserTool || (m_bImage && DefaultImage() >= 0 && !m_bMenuMode && !locked));
    InvalidateRect(&m_rectImage);
}

// ---- Choices ----

void CButtonAppearanceDlg::OnImageOnly()
{
    m_bImage = TRUE;
    m_bText = FALSE;
    EnableControls();
}

void CButtonAppearanceDlg::OnTextOnly()
{
    // m_iSelImage is left alone, so switching back to an image restores the earlier selection.
    m_bImage = FALSE;
    m_bText = TRUE;
    EnableControls();
}

void CButtonAppearanceDlg::OnImageAndText()
{
    m_bImage = TRUE;
    m_bText = TRUE;
    EnableControls();
}

void CButtonAppearanceDlg::OnDefaultImage()
{
    // OnOK ignores this index while m_bUserButton is off and works out the default image itself.
    m_iSelImage = m_pButton->m_iImage;
    m_bUserButton = FALSE;
    SetRadio(IDC_ZYSP_DEFAULT_IMAGE, TRUE);
    SetRadio(IDC_ZYSP_USER_IMAGE, FALSE);
    EnableControls();
}

void CButtonAppearanceDlg::OnUserImage()
{
    // No image is selected at first, so while an image is wanted OnOK refuses until m_iSelImage is
    // set.
    m_iSelImage = -1;
    m_bUserButton = TRUE;
    SetRadio(IDC_ZYSP_USER_IMAGE, TRUE);
    SetRadio(IDC_ZYSP_DEFAULT_IMAGE, FALSE);
    m_wndButtonList.SelectButton(-1);
    EnableControls();
}

void CButtonAppearanceDlg::OnImageListClick()
{
    CZYSPToolbarButton* selected = m_wndButtonList.GetSelected();
    m_iSelImage = selected ? selected->GetImage() : -1;
    EnableControls();
}

// ---- New and edited images ----

BOOL CButtonAppearanceDlg::CreateImageBitmap(CBitmap& bitmap, COLORREF fill)
{
    const CSize size = m_pImages->GetImageSize();
    // The bitmap takes its colour format from a window DC, because a new memory DC holds a
    // monochrome bitmap and would yield another. Callers must have checked m_pImages.
    CClientDC listDc(&m_wndButtonList);
    if (!bitmap.Attach(::CreateCompatibleBitmap(listDc.GetSafeHdc(), size.cx, size.cy)))
        return FALSE;
    HDC memory = ::CreateCompatibleDC(listDc.GetSafeHdc());
    if (!memory)
        return FALSE;
    // The old bitmap is selected back before returning, since a bitmap can be in only one DC at a
    // time and OnEditImage selects this one next.
    HGDIOBJ old = ::SelectObject(memory, bitmap.GetSafeHandle());
    const CRect all(CPoint(0, 0), size);
    HBRUSH brush = ::CreateSolidBrush(fill);
    ::FillRect(memory, &all, brush);
    ::DeleteObject(brush);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    return TRUE;
}

void CButtonAppearanceDlg::OnNewImage()
{
    if (!m_pImages || IsStripReadOnly())
        return;
    try {
        CBitmap bitmap;
        if (!CreateImageBitmap(bitmap, ::GetSysColor(COLOR_BTNFACE))) {
            AfxMessageBox(IDS_ZYSP_CANT_CREATE_IMAGE);
            return;
        }
        CZYSPImageEditDlg editor(&bitmap, this, m_pImages->GetBitsPerPixel());
        if (editor.DoModal() != IDOK)
            return;
        const int image = m_pImages->AddImage(static_cast<HBITMAP>(bitmap.GetSafeHandle()));
        if (image < 0) {
            AfxMessageBox(IDS_ZYSP_CANT_CREATE_IMAGE);
            return;
        }
        // The list holds one button per image, so the larger strip needs a new set.
        RebuildImageList();
        m_wndButtonList.SelectButton(image);
    } catch (...) {
        AfxMessageBox(IDS_ZYSP_INTERNAL_ERROR);
    }
}

void CButtonAppearanceDlg::OnEditImage()
{
    if (!m_pImages || IsStripReadOnly() || m_iSelImage < 0)
        return;
    try {
        CBitmap bitmap;
        if (!CreateImageBitmap(bitmap, kLightGrey)) {
            AfxMessageBox(IDS_ZYSP_CANT_CREATE_IMAGE);
            return;
        }
        {
            // The image over light grey: its transparent pixels stay grey.
            HDC memory = ::CreateCompatibleDC(nullptr);
            HGDIOBJ old = ::SelectObject(memory, bitmap.GetSafeHandle());
            // The strip's own transparent colour is put back before the editor opens, as the
            // change is meant for this one draw. If PrepareDraw fails, the editor starts with
            // plain grey.
            const COLORREF oldTransparent = m_pImages->SetTransparentColor(kLightGrey);
            CZYSPDrawState state;
            if (m_pImages->PrepareDraw(state)) {
                m_pImages->Draw(CDC::FromHandle(memory), 0, 0, m_iSelImage);
                m_pImages->EndDraw(state);
            }
            m_pImages->SetTransparentColor(oldTransparent);
            ::SelectObject(memory, old);
            ::DeleteDC(memory);
        }
        CZYSPImageEditDlg editor(&bitmap, this, m_pImages->GetBitsPerPixel());
        if (editor.DoModal() != IDOK)
            return;
        // The image keeps its index, so the existing list buttons remain valid and a repaint is
        // enough.
        m_pImages->UpdateImage(m_iSelImage, static_cast<HBITMAP>(bitmap.GetSafeHandle()));
        m_wndButtonList.Invalidate();
    } catch (...) {
        AfxMessageBox(IDS_ZYSP_INTERNAL_ERROR);
    }
}

// ---- Preview and OK ----

void CButtonAppearanceDlg::OnPaint()
{
    // Constructed before any early return, because WM_PAINT keeps coming until the window's update
    // region is validated.
    CPaintDC dc(this);
    if (m_pUserTool) {
        m_pUserTool->DrawToolIcon(&dc, m_rectImage);
        return;
    }
    if (m_pButton->m_bLocked) {
        const CRect place = m_pButton->Rect();
        const BOOL image = m_pButton->m_bImage;
        const BOOL text = m_pButton->m_bText;
        // A locked button draws its own preview, so its flags and rectangle are borrowed for an
        // image-only draw and then restored; they belong to the real button.
        m_pButton->m_bImage = TRUE;
        m_pButton->m_bText = FALSE;
        m_pButton->SetRect(m_rectImage);
        m_pButton->OnDraw(&dc, m_rectImage, nullptr, TRUE, FALSE, FALSE, FALSE);
        m_pButton->SetRect(place);
        m_pButton->m_bImage = image;
        m_pButton->m_bText = text;
        return;
    }
    // The last case previews the command's default image, even while a user image is selected.
    const int image = DefaultImage();
    if (!m_bImage || image < 0)
        return;
    CZYSPToolBarImages& strip = CZYSPToolBar::GetSharedImages(ZYSPStripNormal);
    CZYSPDrawState state;
    if (strip.PrepareDraw(state)) {
        strip.Draw(&dc, m_rectImage.left, m_rectImage.top, image);
        strip.EndDraw(state);
    }
}

void CButtonAppearanceDlg::OnOK()
{
    GetDlgItemText(IDC_ZYSP_BUTTON_TEXT, m_strButtonText);
    // A user button takes the selected image, a user tool takes 0, and others take the default. A
    // negative result is refused only when an image is wanted, so a text-only button may store -1.
    const int image = m_bUserButton ? m_iSelImage : m_pUserTool ? 0 : DefaultImage();
    if (m_bImage && image < 0) {
        AfxMessageBox(IDS_ZYSP_SELECT_IMAGE);
        m_wndButtonList.SetFocus();
        return;
    }
    // Both checks come before the first write, so a refused OK leaves the button unchanged and the
    // dialog open.
    if (m_bText && m_strButtonText.IsEmpty()) {
        AfxMessageBox(IDS_ZYSP_ENTER_TEXT);
        GetDlgItem(IDC_ZYSP_BUTTON_TEXT)->SetFocus();
        return;
    }
    // A label below the image is always shown, so the button's own text flag is not overwritten.
    if (!m_pButton->m_bTextBelow)
        m_pButton->m_bText = m_bText;
    // In menu mode the image choice is stored per command in the command manager, and the button's
    // m_bImage keeps its value.
    if (m_bMenuMode)
        GetCommandManager()->EnableMenuImage(m_pButton->m_nID, m_bImage);
    else
        m_pButton->m_bImage = m_bImage;
    m_pButton->m_bUserButton = m_bUserButton;
    m_pButton->SetImage(image);
    m_pButton->m_strText = m_strButtonText;
    if (!m_strAccel.IsEmpty()) {
        m_pButton->m_strText += L'\t';
        m_pButton->m_strText += m_strAccel;
    }
    CDialog::OnOK();
}
