/*
 * Shows the start-up choices as picture buttons and keeps the chosen number for the caller to read
 * after the dialog closes. One table ties each button to its choice, bitmaps and explanatory
 * picture. Mouse moves are caught before dispatch and update both the choice and the picture; a
 * click or Enter then ends in OnOK, which also stores the check box state.
 */
#include "app/KavStartupDlg.h"

#include "resources/ShellDialogs.h"

#include "framework/dialogs/DialogHelpers.h"

namespace {

struct StartupButton {
    UINT id;
    int choice;
    UINT normal, focused, pressed;
    UINT picture;
    RECT place;   // in dialog pixels; the normal picture sets the size
};

// OnInitDialog pairs row i with m_buttons[i]. The rectangles are 50 high but start 30 apart, so
// they overlap until the bitmaps set the real sizes.
constexpr StartupButton kButtons[4] = {
    {IDC_STARTUP_NEW, 1, IDB_STARTUP_NEW, IDB_STARTUP_NEW_FOCUSED, IDB_STARTUP_NEW_PRESSED, IDB_STARTUP_ABOUT_NEW,
     {38, 170, 88, 220}},
    {IDC_STARTUP_WIZARD, 2, IDB_STARTUP_WIZARD, IDB_STARTUP_WIZARD_FOCUSED, IDB_STARTUP_WIZARD_PRESSED,
     IDB_STARTUP_ABOUT_WIZARD, {38, 200, 88, 250}},
    {IDC_STARTUP_TEMPLATE, 3, IDB_STARTUP_TEMPLATE, IDB_STARTUP_TEMPLATE_FOCUSED, IDB_STARTUP_TEMPLATE_PRESSED,
     IDB_STARTUP_ABOUT_TEMPLATE, {38, 230, 88, 280}},
    {IDC_STARTUP_OPEN, 4, IDB_STARTUP_OPEN, IDB_STARTUP_OPEN_FOCUSED, IDB_STARTUP_OPEN_PRESSED, IDB_STARTUP_ABOUT_OPEN,
     {38, 260, 88, 310}},
};
constexpr POINT kPictureOrigin = {236, 35};
// Left of its label, on the label's line, which the background picture
// draws in pixels: dialog units would move it with the dialog's font.
constexpr RECT kCheckBoxPlace = {236, 273, 249, 286};

// Gives null for an id outside the table, which callers take as "not one of the buttons".
const StartupButton* FindButton(UINT id)
{
    for (const StartupButton& button : kButtons) {
        if (button.id == id)
            return &button;
    }
    return nullptr;
}

}  // namespace

// The range needs the four button ids to lie between these two; OnChoice still looks the id up, so
// another id in the range does nothing.
BEGIN_MESSAGE_MAP(CKavStartupDlg, CQVDialog)
    ON_COMMAND_RANGE(IDC_STARTUP_NEW, IDC_STARTUP_OPEN, OnChoice)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CKavStartupDlg::CKavStartupDlg(CWnd* parent) : CQVDialog(IDD_STARTUP, parent)
{
}

CKavStartupDlg::~CKavStartupDlg() = default;

BOOL CKavStartupDlg::OnInitDialog()
{
    for (int i = 0; i < 4; ++i)
        m_buttons[i].Attach(GetDlgItemHandle(this, static_cast<int>(kButtons[i].id)));
    m_picture.SubclassDlgItem(IDC_STARTUP_PICTURE, this);
    m_checkBox.Attach(GetDlgItemHandle(this, IDC_STARTUP_DONT_SHOW));
    m_checkBox.SetCheck(m_checked ? BST_CHECKED : BST_UNCHECKED);

    // Choice and picture start out in agreement, so Enter pressed before the mouse has moved takes
    // the new document.
    m_choice = 1;
    ShowPicture(IDB_STARTUP_ABOUT_NEW);
    for (int i = 0; i < 4; ++i)
        m_buttons[i].SetWindowRect(kButtons[i].place);
    m_checkBox.SetWindowRect(kCheckBoxPlace);
    // The size comes from the picture loaded by ShowPicture above, so that call has to come first.
    // A 200 by 150 picture gets the rectangle 236, 35, 436, 185.
    SIZE size = {};
    m_picture.GetImageSize(&size);
    m_picture.SetWindowRect(RECT{kPictureOrigin.x, kPictureOrigin.y, kPictureOrigin.x + size.cx, kPictureOrigin.y + size.cy});
    for (int i = 0; i < 4; ++i)
        m_buttons[i].SetBitmaps(kButtons[i].normal, kButtons[i].focused, kButtons[i].pressed);
    return CQVDialog::OnInitDialog();
}

void CKavStartupDlg::ShowPicture(UINT pictureId)
{
    m_picture.LoadImage(pictureId);
    m_picture.UpdateImageSize();
    m_shownPicture = pictureId;
}

BOOL CKavStartupDlg::PreTranslateMessage(MSG* msg)
{
    // Mouse moves go to the child window under the pointer, so they are picked up here, before
    // they are dispatched to it.
    if (msg->message == WM_MOUSEMOVE) {
        const StartupButton* button = FindButton(static_cast<UINT>(::GetDlgCtrlID(msg->hwnd)));
        // The parent test rules out a window elsewhere that happens to have the same control id.
        const UINT id = button && ::GetParent(msg->hwnd) == m_hWnd ? button->id : 0;
        // Acts on a change of button alone, so moving within one button does not reload its
        // picture. Leaving the buttons repaints the dialog but keeps the last choice and picture.
        if (id != m_hovered) {
            if (button && id) {
                m_choice = button->choice;
                ShowPicture(button->picture);
                m_picture.Invalidate();
                if (m_picture.GetImp())
                    m_picture.GetImp()->UpdateWindow();
            } else {
                InvalidateRect(nullptr, FALSE);
            }
            m_hovered = id;
        }
    }
    return CQVDialog::PreTranslateMessage(msg);
}

void CKavStartupDlg::OnChoice(UINT id)
{
    if (const StartupButton* button = FindButton(id)) {
        // Set again from the button itself, since a click made with the keyboard need not follow
        // the mouse.
        m_choice = button->choice;
        OnOK();
    }
}

void CKavStartupDlg::OnOK()
{
    // Read before the base class closes the dialog, while the control is still attached.
    m_checked = m_checkBox.GetCheck() == BST_CHECKED;
    CQVDialog::OnOK();
}

void CKavStartupDlg::OnDestroy()
{
    // These wrappers were attached to controls that the dialog created, so they let go of the
    // handles before the windows are gone.
    for (auto& button : m_buttons)
        button.Detach();
    m_checkBox.Detach();
    CQVDialog::OnDestroy();
}
