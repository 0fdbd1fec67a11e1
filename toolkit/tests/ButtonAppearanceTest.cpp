// The button appearance dialog on a real dialog, opened for a button of the
// test application's toolbar as the toolbar's customise mode opens it: the
// look choices and their enabling, the text with its shortcut, OK's checks,
// and the user images with the image grid, New and Edit through the editor.

#include "ImageEditorSupport.h"
#include "ModalSteps.h"
#include "ToolkitAppFixture.h"

#include "toolkit/commandbars/ZYSPCommandManager.h"
#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/commandbars/ZYSPToolBarImages.h"
#include "toolkit/commandbars/ZYSPToolbarButton.h"
#include "toolkit/customize/ZYSPButtonAppearanceDlg.h"
#include "toolkit/res/ToolkitResource.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kAppearanceCaption[] = L"Button Appearance";
constexpr wchar_t kEditorCaption[] = L"Edit Button Image";

// Image i of a user strip: a solid colour of its own.
COLORREF UserImageColor(int image)
{
    // The blue part alone tells the images apart, and the remainders keep red within 40 to 220 and
    // green within 40 to 200. Image 0 gives RGB(40, 200, 90) and image 1 gives RGB(70, 180, 91).
    return RGB(40 + 30 * (image % 7), 200 - 20 * (image % 9), 90 + image);
}

CString LoadString(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

bool Enabled(HWND dialog, UINT id)
{
    // An id with no control behind it also gives false, because GetDlgItem returns null and
    // IsWindowEnabled then returns zero.
    return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE;
}

bool Checked(HWND dialog, UINT id)
{
    return ::IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

// A click on a radio button or a push button: the button's notification.
void Click(HWND dialog, UINT id)
{
    HWND button = ::GetDlgItem(dialog, id);
    const LONG style = ::GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK;
    // The WM_COMMAND sent below does not change a button's state. For an automatic radio button
    // the mark is moved first, as a real click has it before the notification, so a handler that
    // reads the checks finds the new choice.
    if (style == BS_AUTORADIOBUTTON)
        ::CheckRadioButton(dialog, IDC_ZYSP_IMAGE_ONLY, IDC_ZYSP_IMAGE_AND_TEXT, id);
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

CString ItemText(HWND dialog, UINT id)
{
    // Starts empty, so a control that is not found gives an empty string. Longer texts are cut at
    // 255 characters.
    wchar_t text[256] = L"";
    ::GetDlgItemTextW(dialog, id, text, 256);
    return text;
}

} // namespace

// A test builds a button, makes a strip of user images with MakeUserStrip if it needs one, and
// runs the dialog through RunAppearance. The checks on the open dialog run as steps inside its
// modal loop; the checks on the button and the strip follow once it has closed.
class ButtonAppearanceTest : public ToolkitAppTest {
protected:
    void TearDown() override
    {
        // The toolbar class holds a plain pointer to the strip, so it is cleared before the strip
        // is destroyed.
        CZYSPToolBar::SetUserImages(nullptr);
        m_strip.reset();
        // DeleteFile refuses a read-only file, so the attribute is taken off first. A path listed
        // twice does no harm: the second deletion just fails.
        for (const std::wstring& path : m_files) {
            ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            ::DeleteFileW(path.c_str());
        }
        ToolkitAppTest::TearDown();
    }

    // The first command of the application's toolbar, which has a default image.
    UINT ToolbarCommand() const
    {
        return m_frame->m_wndToolBar.GetItemID(0);
    }

    // A user strip of count images from a file, read-only when asked.
    CZYSPToolBarImages* MakeUserStrip(int count, bool readOnly = false)
    {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        wchar_t folder[MAX_PATH] = {};
        ::GetTempPathW(MAX_PATH, folder);
        // The process id and the test's name keep test runs side by side from sharing a file. A
        // second call in the same test gets the same path and writes over the first file.
        const std::wstring path = std::wstring(folder) + L"zysp_appearance_" + std::to_wstring(::GetCurrentProcessId())
                                  + L"_" + std::wstring(CString(info->name()).GetString()) + L".bmp";
        // Listed before anything can fail, so TearDown removes the file whichever return is taken.
        // Resetting the attribute next lets a read-only file left at this path be overwritten.
        m_files.push_back(path);
        ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        CBitmap bitmap;
        // Images stand side by side in cells of 16 by 15, so pixel column 37 belongs to image 37 /
        // 16 = 2. A count of 0 still makes one cell, as a bitmap needs some width.
        if (!MakeBitmap(bitmap, 16 * std::max(count, 1), 15, [](int x, int) { return UserImageColor(x / 16); }))
            return nullptr;
        // The DIB is a global memory block that this function has to free, whether or not writing
        // it succeeds.
        HANDLE dib = CZYSPToolBarImages::DDBToDIB(static_cast<HBITMAP>(bitmap.GetSafeHandle()), BI_RGB);
        const BOOL written = dib && CZYSPToolBarImages::WriteDIB(path.c_str(), dib);
        if (dib)
            ::GlobalFree(dib);
        if (!written)
            return nullptr;
        // Set after the writing, which it would block, and before the loading, so it is in place
        // when the strip opens the file.
        if (readOnly)
            ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
        m_strip = std::make_unique<CZYSPToolBarImages>();
        // The cell size has to match the cells drawn above, or the strip would divide the bitmap
        // into a different number of images.
        m_strip->SetImageSize(CSize(16, 15));
        if (!m_strip->LoadFromFile(path.c_str()))
            return nullptr;
        if (count == 0) {
            // No image: a strip of one image, offered from past its end.
            m_emptyStart = 1;
        }
        // The fixture keeps ownership. The toolbar class and the caller borrow the pointer, which
        // holds until the next call or TearDown; a failure on the way here returns null instead.
        CZYSPToolBar::SetUserImages(m_strip.get());
        return m_strip.get();
    }

    // Opens the dialog for button as the toolbar's customise mode does;
    // steps act on it, and more steps may follow in the dialogs it opens.
    INT_PTR RunAppearance(CZYSPToolbarButton& button, CZYSPToolBarImages* images, BOOL menuMode,
                          const std::function<void(CButtonAppearanceDlg&, HWND)>& steps,
                          const std::function<void(ModalSteps&)>& more = {})
    {
        // The start index counts only with a strip: without images it is 0, whatever an earlier
        // MakeUserStrip left in m_emptyStart.
        CButtonAppearanceDlg dialog(&button, images, &m_frame->m_wndToolBar, images ? m_emptyStart : 0, menuMode);
        ModalSteps modal;
        modal.Then(kAppearanceCaption, [&](HWND window) { steps(dialog, window); });
        if (more)
            more(modal);
        // DoModal blocks until the dialog ends, so all steps are queued and started before it.
        // They are matched to windows by caption, and the last one ends the dialog with OK or
        // Cancel.
        modal.Start();
        const INT_PTR result = dialog.DoModal();
        modal.Stop();
        // A step that never ran would leave its checks unmade and the test would pass without
        // them; this turns that into a failure.
        EXPECT_TRUE(modal.AllRan());
        return result;
    }

    std::unique_ptr<CZYSPToolBarImages> m_strip;
    std::vector<std::wstring> m_files;
    // The first strip image the dialog offers; 1 makes a strip of one image look empty.
    // MakeUserStrip sets it but does not reset it, so a test that wants images afterwards must put
    // it back to 0.
    int m_emptyStart = 0;
};

// Walks through the enabling rules in one session: the text edit follows whether text is shown,
// the grid and New follow the user image choice, and Edit also needs a selected image. OK then has
// to carry the final state to the button.
TEST_F(ButtonAppearanceTest, ToolbarButtonOpensWithItsLookAndTheCommandsDescription)
{
    const UINT command = ToolbarCommand();
    // The checks below need a command with a default image, so the test stops here if the index is
    // negative.
    ASSERT_GE(CZYSPToolBar::GetDefaultImage(command), 0);
    CZYSPToolbarButton button(command, CZYSPToolBar::GetDefaultImage(command), L"&New");
    button.m_bImage = TRUE;
    button.m_bText = FALSE;
    CString description;
    // Asked of the frame instead of written out here, so the test holds whatever the command's
    // message text is.
    m_frame->GetMessageString(command, description);
    const INT_PTR result = RunAppearance(button, MakeUserStrip(2), FALSE, [&](CButtonAppearanceDlg& dialog, HWND window) {
        EXPECT_TRUE(Checked(window, IDC_ZYSP_IMAGE_ONLY));
        EXPECT_FALSE(Checked(window, IDC_ZYSP_TEXT_ONLY));
        EXPECT_TRUE(Checked(window, IDC_ZYSP_DEFAULT_IMAGE));
        EXPECT_FALSE(Checked(window, IDC_ZYSP_USER_IMAGE));
        EXPECT_EQ(ItemText(window, IDC_ZYSP_BUTTON_TEXT), CString(L"&New"));
        EXPECT_EQ(ItemText(window, IDC_ZYSP_DESCRIPTION), description);
        EXPECT_FALSE(Enabled(window, IDC_ZYSP_BUTTON_TEXT));   // no text shown
        EXPECT_FALSE(Enabled(window, IDC_ZYSP_USER_IMAGES));
        EXPECT_FALSE(Enabled(window, IDC_ZYSP_NEW_IMAGE));
        EXPECT_FALSE(Enabled(window, IDC_ZYSP_EDIT_IMAGE));
        EXPECT_TRUE(Enabled(window, IDC_ZYSP_USER_IMAGE));
        EXPECT_TRUE(Enabled(window, IDC_ZYSP_DEFAULT_IMAGE));
        EXPECT_EQ(dialog.GetImageList().GetCount(), 2);
        // Image and text: the text edit opens.
        Click(window, IDC_ZYSP_IMAGE_AND_TEXT);
        EXPECT_TRUE(Enabled(window, IDC_ZYSP_BUTTON_TEXT));
        // A user image: the grid and New open, Edit waits for a selection.
        Click(window, IDC_ZYSP_USER_IMAGE);
        EXPECT_TRUE(Checked(window, IDC_ZYSP_USER_IMAGE));
        EXPECT_FALSE(Checked(window, IDC_ZYSP_DEFAULT_IMAGE));
        EXPECT_TRUE(Enabled(window, IDC_ZYSP_USER_IMAGES));
        EXPECT_TRUE(Enabled(window, IDC_ZYSP_NEW_IMAGE));
        EXPECT_FALSE(Enabled(window, IDC_ZYSP_EDIT_IMAGE));
        CButtonsList& list = dialog.GetImageList();
        const CRect second = list.GetButton(1)->Rect();
        // The mouse message takes client coordinates, and the button's rectangle is used as such,
        // so its centre stands for a click on the second image.
        list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(second.CenterPoint().x, second.CenterPoint().y));
        EXPECT_EQ(dialog.GetSelectedImage(), 1);
        EXPECT_TRUE(Enabled(window, IDC_ZYSP_EDIT_IMAGE));
        // Text only: the image choices close.
        Click(window, IDC_ZYSP_TEXT_ONLY);
        EXPECT_FALSE(Enabled(window, IDC_ZYSP_USER_IMAGES));
        EXPECT_FALSE(Enabled(window, IDC_ZYSP_NEW_IMAGE));
        EXPECT_FALSE(Enabled(window, IDC_ZYSP_USER_IMAGE));
        EXPECT_FALSE(Enabled(window, IDC_ZYSP_DEFAULT_IMAGE));
        // Back to showing both, so that OK stores both flags as on. Image 1, picked before the
        // change to text only, must still be the selection, as the checks after the dialog show.
        Click(window, IDC_ZYSP_IMAGE_AND_TEXT);
        ModalSteps::Press(window, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(button.m_bImage);
    EXPECT_TRUE(button.m_bText);
    EXPECT_TRUE(button.m_bUserButton);
    EXPECT_EQ(button.m_iUserImage, 1);
    EXPECT_EQ(button.GetImage(), 1);
    // Drops the user image kept for this command in the command manager, so it cannot carry over
    // to another test that uses the same toolbar command.
    GetCommandManager()->ClearUserCommandImage(command);
}

// Two sessions in menu mode, joined only by the command manager: the first marks the command as
// shown without its image, the second must open from that mark and take it off again. That also
// leaves the command as the test found it.
TEST_F(ButtonAppearanceTest, MenuModeDisablesImageOnlyAndSwitchingTheImageOffHidesItInEveryMenu)
{
    const UINT command = ToolbarCommand();
    CZYSPToolbarButton button(command, CZYSPToolBar::GetDefaultImage(command), L"&New");
    button.m_bImage = TRUE;
    button.m_bText = TRUE;
    // The mark has to be off beforehand, or finding it on after the first session would prove
    // nothing.
    ASSERT_FALSE(GetCommandManager()->IsShownWithoutImage(command));
    EXPECT_EQ(RunAppearance(button, nullptr, TRUE,
                            [](CButtonAppearanceDlg& dialog, HWND window) {
                                EXPECT_FALSE(Enabled(window, IDC_ZYSP_IMAGE_ONLY));
                                EXPECT_TRUE(Enabled(window, IDC_ZYSP_TEXT_ONLY));
                                EXPECT_TRUE(Checked(window, IDC_ZYSP_IMAGE_AND_TEXT));
                                EXPECT_TRUE(dialog.IsTextShown());
                                // No images of a menu's own: both image choices stay shut.
                                EXPECT_FALSE(Enabled(window, IDC_ZYSP_USER_IMAGE));
                                EXPECT_FALSE(Enabled(window, IDC_ZYSP_DEFAULT_IMAGE));
                                Click(window, IDC_ZYSP_TEXT_ONLY);
                                ModalSteps::Press(window, IDOK);
                            }),
              IDOK);
    EXPECT_TRUE(GetCommandManager()->IsShownWithoutImage(command));
    // The button keeps its own flag: menus ask the command manager.
    EXPECT_TRUE(button.m_bImage);

    // Opened again, the image is off; switching it on shows it in menus again.
    EXPECT_EQ(RunAppearance(button, nullptr, TRUE,
                            [](CButtonAppearanceDlg& dialog, HWND window) {
                                // The button's own m_bImage is still TRUE at this point, so the
                                // image can be off here only because of the command manager's
                                // mark.
                                EXPECT_FALSE(dialog.IsImageShown());
                                EXPECT_TRUE(Checked(window, IDC_ZYSP_TEXT_ONLY));
                                Click(window, IDC_ZYSP_IMAGE_AND_TEXT);
                                ModalSteps::Press(window, IDOK);
                            }),
              IDOK);
    EXPECT_FALSE(GetCommandManager()->IsShownWithoutImage(command));
}

// Text only with no text would leave a button with nothing to show, so OK has to refuse it with a
// prompt.
TEST_F(ButtonAppearanceTest, OkWithTextOnlyAndAnEmptyTextSaysSoAndStaysOpen)
{
    const UINT command = ToolbarCommand();
    CZYSPToolbarButton button(command, CZYSPToolBar::GetDefaultImage(command), L"&New");
    button.m_bImage = TRUE;
    bool stayedOpen = false;
    bool editHasFocus = false;
    const INT_PTR result = RunAppearance(button, nullptr, FALSE, [&](CButtonAppearanceDlg&, HWND window) {
        Click(window, IDC_ZYSP_TEXT_ONLY);
        ::SetDlgItemTextW(window, IDC_ZYSP_BUTTON_TEXT, L"");
        ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        // The send returns only when the OK handler is done, prompt included, so the visibility
        // read here tells whether OK closed the dialog.
        stayedOpen = ::IsWindowVisible(window) != FALSE;
        // Null is accepted too: GetFocus returns it when no window of this thread has the focus,
        // for instance while another application is active.
        editHasFocus = ::GetFocus() == ::GetDlgItem(window, IDC_ZYSP_BUTTON_TEXT) || ::GetFocus() == nullptr;
        ModalSteps::Press(window, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(editHasFocus);
    // Exactly one prompt: the Cancel that follows must not add another. The text is compared with
    // the string resource, so rewording the resource does not break the test.
    ASSERT_EQ(m_app->m_prompts.size(), 1u);
    EXPECT_EQ(m_app->m_prompts[0], LoadString(IDS_ZYSP_ENTER_TEXT));
    // Cancel left the button as it was.
    EXPECT_EQ(button.m_strText, CString(L"&New"));
    EXPECT_TRUE(button.m_bImage);
    // Text only was chosen in the dialog, so false here shows that the choice stayed in the dialog
    // until an OK that was accepted.
    EXPECT_FALSE(button.m_bText);
}

TEST_F(ButtonAppearanceTest, OkWithAUserImageChosenAndNoneSelectedSaysSoAndStaysOpen)
{
    const UINT command = ToolbarCommand();
    CZYSPToolbarButton button(command, CZYSPToolBar::GetDefaultImage(command), L"&New");
    const INT_PTR result = RunAppearance(button, MakeUserStrip(2), FALSE, [&](CButtonAppearanceDlg&, HWND window) {
        // Choosing the user image does not select one in the grid, so the OK below has no image to
        // store.
        Click(window, IDC_ZYSP_USER_IMAGE);
        ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        EXPECT_TRUE(::IsWindowVisible(window));
        ModalSteps::Press(window, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    ASSERT_EQ(m_app->m_prompts.size(), 1u);
    EXPECT_EQ(m_app->m_prompts[0], LoadString(IDS_ZYSP_SELECT_IMAGE));
    EXPECT_FALSE(button.m_bUserButton);
}

TEST_F(ButtonAppearanceTest, TextWithATabShowsThePartBeforeItAndKeepsTheShortcut)
{
    const UINT command = ToolbarCommand();
    // The tab separates the text from the shortcut. The dialog shows and edits only "&Print"; on
    // OK the new text is put before the kept "\tCtrl+P".
    CZYSPToolbarButton button(command, CZYSPToolBar::GetDefaultImage(command), L"&Print\tCtrl+P");
    const INT_PTR result = RunAppearance(button, nullptr, TRUE, [](CButtonAppearanceDlg&, HWND window) {
        EXPECT_EQ(ItemText(window, IDC_ZYSP_BUTTON_TEXT), CString(L"&Print"));
        ::SetDlgItemTextW(window, IDC_ZYSP_BUTTON_TEXT, L"P&rint Now");
        ModalSteps::Press(window, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(button.m_strText, CString(L"P&rint Now\tCtrl+P"));
}

TEST_F(ButtonAppearanceTest, EndInAnEmptyGridDoesNothingAndInAFilledOneSelectsTheLastImage)
{
    const UINT command = ToolbarCommand();
    {
        CZYSPToolbarButton button(command, CZYSPToolBar::GetDefaultImage(command), L"&New");
        // MakeUserStrip(0) gives a strip of one image and sets m_emptyStart to 1, so the grid has
        // 1 - 1 = 0 images. The argument is evaluated before RunAppearance reads the start index,
        // so the new value already applies.
        RunAppearance(button, MakeUserStrip(0), FALSE, [](CButtonAppearanceDlg& dialog, HWND window) {
            CButtonsList& list = dialog.GetImageList();
            ASSERT_EQ(list.GetCount(), 0);
            Click(window, IDC_ZYSP_USER_IMAGE);
            list.SendMessage(WM_KEYDOWN, VK_END, 0);
            list.SendMessage(WM_KEYDOWN, VK_HOME, 0);
            EXPECT_EQ(list.GetSelected(), nullptr);
            EXPECT_EQ(dialog.GetSelectedImage(), -1);
            ModalSteps::Press(window, IDCANCEL);
        });
    }
    // The empty strip left the start at 1, which would keep the first of the three images out of
    // the grid.
    m_emptyStart = 0;
    CZYSPToolbarButton button(command, CZYSPToolBar::GetDefaultImage(command), L"&New");
    RunAppearance(button, MakeUserStrip(3), FALSE, [](CButtonAppearanceDlg& dialog, HWND window) {
        CButtonsList& list = dialog.GetImageList();
        ASSERT_EQ(list.GetCount(), 3);
        Click(window, IDC_ZYSP_USER_IMAGE);
        list.SendMessage(WM_KEYDOWN, VK_END, 0);
        ASSERT_NE(list.GetSelected(), nullptr);
        EXPECT_EQ(list.GetSelected()->GetImage(), 2);
        EXPECT_EQ(dialog.GetSelectedImage(), 2);   // the grid told the dialog
        list.SendMessage(WM_KEYDOWN, VK_LEFT, 0);
        EXPECT_EQ(dialog.GetSelectedImage(), 1);
        list.SendMessage(WM_KEYDOWN, VK_HOME, 0);
        EXPECT_EQ(dialog.GetSelectedImage(), 0);
        list.SendMessage(WM_KEYDOWN, VK_UP, 0);   // nothing before the first
        EXPECT_EQ(dialog.GetSelectedImage(), 0);
        // Down goes to the next image in reading order, from 0 to 1, and not to a row below.
        list.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
        EXPECT_EQ(dialog.GetSelectedImage(), 1);
        // Without this flag the dialog's own keyboard handling would take the arrow keys to move
        // between controls. The mask leaves any other flags in the answer out of the comparison.
        EXPECT_EQ(list.SendMessage(WM_GETDLGCODE) & DLGC_WANTARROWS, static_cast<LRESULT>(DLGC_WANTARROWS));
        ModalSteps::Press(window, IDCANCEL);
    });
}

TEST_F(ButtonAppearanceTest, ImageGridLaysOutRowsAndScrollsToTheSelection)
{
    const UINT command = ToolbarCommand();
    CZYSPToolbarButton button(command, -1, L"&New");
    // With user image 0 already set, the dialog opens with the first image selected, so the grid
    // starts at the top and needs no click before the keys are tried.
    button.m_bUserButton = TRUE;
    button.m_iUserImage = 0;
    RunAppearance(button, MakeUserStrip(40), FALSE, [](CButtonAppearanceDlg&, HWND window) {
        // FromHandlePermanent returns the dialog object attached to the window, never a temporary
        // wrapper, so the cast reaches the real CButtonAppearanceDlg.
        auto& list = static_cast<CButtonAppearanceDlg*>(CWnd::FromHandlePermanent(window))->GetImageList();
        ASSERT_EQ(list.GetCount(), 40);
        const CRect area = list.GetButtonsArea();
        const CSize size = list.GetButtonSize();
        EXPECT_EQ(size, CSize(22, 22));
        // Reading order, 4 pixels between buttons, rows 5 apart.
        const CRect first = list.GetButton(0)->Rect();
        EXPECT_EQ(first.TopLeft(), area.TopLeft());
        EXPECT_EQ(list.GetButton(1)->Rect().left, first.right + 4);
        // The number in a row depends on the width of the grid, so it is counted from the layout:
        // the loop stops at the first button whose top differs from the first one's.
        int perRow = 0;
        while (perRow < list.GetCount() && list.GetButton(perRow)->Rect().top == first.top)
            ++perRow;
        ASSERT_GT(perRow, 1);
        EXPECT_LE(list.GetButton(perRow - 1)->Rect().right, area.right);
        EXPECT_EQ(list.GetButton(perRow)->Rect().top, first.bottom + 5);
        EXPECT_EQ(list.GetButton(perRow)->Rect().left, area.left);
        // More rows than fit: the scroll bar comes, over the hidden rows.
        ASSERT_NE(list.GetScrollBar(), nullptr);
        // Rounded up, so a part-filled last row counts. With 7 in a row, 40 images would take (40
        // + 6) / 7 = 6 rows, the last holding 5.
        const int rows = (40 + perRow - 1) / perRow;
        // The range is the hidden rows times the row step of 22 + 5 = 27 pixels: 6 rows with 4
        // visible would give a limit of 54.
        EXPECT_EQ(list.GetScrollLimit(), (rows - list.GetVisibleRows()) * (size.cy + 5));
        EXPECT_EQ(list.GetScrollOffset(), 0);
        // End: the last image's bottom meets the bottom of the area.
        list.SendMessage(WM_KEYDOWN, VK_END, 0);
        const CRect last = list.GetButton(39)->Rect();
        // Rectangles keep their unscrolled places, so the last bottom minus the bottom of the area
        // is the scrolling needed to bring that row into view. The limit caps it.
        EXPECT_EQ(list.GetScrollOffset(), std::min(list.GetScrollLimit(), static_cast<int>(last.bottom - area.bottom)));
        EXPECT_EQ(list.GetScrollBar()->GetScrollPos(), list.GetScrollOffset());
        // Home goes back to the top.
        list.SendMessage(WM_KEYDOWN, VK_HOME, 0);
        EXPECT_EQ(list.GetScrollOffset(), 0);
        // The scroll bar moves by rows and stays within its range.
        list.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), reinterpret_cast<LPARAM>(list.GetScrollBar()->GetSafeHwnd()));
        // One line of the scroll bar is one whole row, 27 pixels.
        EXPECT_EQ(list.GetScrollOffset(), size.cy + 5);
        list.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), reinterpret_cast<LPARAM>(list.GetScrollBar()->GetSafeHwnd()));
        EXPECT_EQ(list.GetScrollOffset(), list.GetScrollLimit());
        // The grid is already at its end, so a further line down must leave the offset at the
        // limit.
        list.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), reinterpret_cast<LPARAM>(list.GetScrollBar()->GetSafeHwnd()));
        EXPECT_EQ(list.GetScrollOffset(), list.GetScrollLimit());
        list.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), reinterpret_cast<LPARAM>(list.GetScrollBar()->GetSafeHwnd()));
        EXPECT_EQ(list.GetScrollOffset(), 0);
        ModalSteps::Press(window, IDCANCEL);
    });
}

TEST_F(ButtonAppearanceTest, NewAddsAnImageDrawnInTheEditorToAWritableStripAndSelectsIt)
{
    const UINT command = ToolbarCommand();
    CZYSPToolbarButton button(command, CZYSPToolBar::GetDefaultImage(command), L"&New");
    CZYSPToolBarImages* strip = MakeUserStrip(2);
    ASSERT_NE(strip, nullptr);
    // The steps follow the captions: the appearance dialog, the editor, then the appearance dialog
    // again. The click on New does not return until the editor has closed, so the editor's step
    // runs while the first step is still inside that click.
    const INT_PTR result = RunAppearance(
        button, strip, FALSE,
        [](CButtonAppearanceDlg&, HWND window) {
            Click(window, IDC_ZYSP_USER_IMAGE);
            ASSERT_TRUE(Enabled(window, IDC_ZYSP_NEW_IMAGE));
            // Opens the editor; the next step runs inside it.
            Click(window, IDC_ZYSP_NEW_IMAGE);
        },
        [](ModalSteps& modal) {
            modal.Then(kEditorCaption, [](HWND window) {
                auto* editor = static_cast<CZYSPImageEditDlg*>(CWnd::FromHandlePermanent(window));
                ASSERT_NE(editor, nullptr);
                // Draws a single pixel, whose place in the strip is checked once both dialogs have
                // closed.
                ClickOnArea(editor->GetPaintArea(), CPoint(3, 4));
                ModalSteps::Press(window, IDOK);
            });
            modal.Then(kAppearanceCaption, [](HWND window) {
                auto* dialog = static_cast<CButtonAppearanceDlg*>(CWnd::FromHandlePermanent(window));
                // The strip of two has grown to three; the new image comes last, at index 2, and
                // is selected without a click.
                EXPECT_EQ(dialog->GetImageList().GetCount(), 3);
                EXPECT_EQ(dialog->GetSelectedImage(), 2);
                ASSERT_NE(dialog->GetImageList().GetSelected(), nullptr);
                EXPECT_EQ(dialog->GetImageList().GetSelected()->GetImage(), 2);
                ModalSteps::Press(window, IDOK);
            });
        });
    EXPECT_EQ(result, IDOK);
    ASSERT_EQ(strip->GetCount(), 3);
    const HBITMAP well = strip->GetImageWell();
    // Images lie 16 pixels apart in the well, so pixel (3, 4) of image 2 is at x = 35 and must be
    // black. Its neighbour at x = 36 keeps the button face colour, and x = 19, inside image 1,
    // shows that the older images were not disturbed.
    EXPECT_EQ(PixelOf(well, 2 * 16 + 3, 4), RGB(0, 0, 0));
    EXPECT_EQ(PixelOf(well, 2 * 16 + 4, 4), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(PixelOf(well, 16 + 3, 4), UserImageColor(1));
    EXPECT_TRUE(button.m_bUserButton);
    EXPECT_EQ(button.m_iUserImage, 2);
    GetCommandManager()->ClearUserCommandImage(command);
}

TEST_F(ButtonAppearanceTest, EditOpensTheEditorOnTheSelectedImageAndStoresTheChange)
{
    const UINT command = ToolbarCommand();
    CZYSPToolbarButton button(command, -1, L"&New");
    // Opening on user image 1 gives Edit a selection from the start, so the step can click it at
    // once.
    button.m_bUserButton = TRUE;
    button.m_iUserImage = 1;
    CZYSPToolBarImages* strip = MakeUserStrip(3);
    ASSERT_NE(strip, nullptr);
    // No strip image has this value, so the comparison below fails if the editor's step did not
    // get as far as picking a colour.
    COLORREF shownInEditor = CLR_INVALID;
    RunAppearance(
        button, strip, FALSE,
        [](CButtonAppearanceDlg& dialog, HWND window) {
            EXPECT_TRUE(Checked(window, IDC_ZYSP_USER_IMAGE));
            EXPECT_EQ(dialog.GetSelectedImage(), 1);
            ASSERT_TRUE(Enabled(window, IDC_ZYSP_EDIT_IMAGE));
            Click(window, IDC_ZYSP_EDIT_IMAGE);
        },
        [&](ModalSteps& modal) {
            modal.Then(kEditorCaption, [&](HWND window) {
                auto* editor = static_cast<CZYSPImageEditDlg*>(CWnd::FromHandlePermanent(window));
                ASSERT_NE(editor, nullptr);
                // The editor shows the image: pick its colour from a pixel.
                EditorCommand(*editor, ID_ZYSP_IMAGE_PICK_COLOR);
                ClickOnArea(editor->GetPaintArea(), CPoint(8, 8));
                shownInEditor = editor->GetPaintArea().GetColor();
                // Clears the image to the button face colour; the editor's OK is what puts the
                // result into the strip.
                EditorCommand(*editor, ID_ZYSP_IMAGE_CLEAR);
                ModalSteps::Press(window, IDOK);
            });
            // The appearance dialog is cancelled on purpose: the cleared image is still expected
            // in the strip, because the editor's OK has already stored it.
            modal.Then(kAppearanceCaption, [](HWND window) { ModalSteps::Press(window, IDCANCEL); });
        });
    EXPECT_EQ(shownInEditor, UserImageColor(1));
    const HBITMAP well = strip->GetImageWell();
    // At x = 21 the edited image 1 is cleared, while x = 5 in image 0 and x = 37 in image 2 keep
    // their colours, so only the selected cell was rewritten.
    EXPECT_EQ(PixelOf(well, 16 + 5, 5), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(PixelOf(well, 5, 5), UserImageColor(0));
    EXPECT_EQ(PixelOf(well, 32 + 5, 5), UserImageColor(2));
}

TEST_F(ButtonAppearanceTest, ReadOnlyStripDisablesNewAndEdit)
{
    const UINT command = ToolbarCommand();
    CZYSPToolbarButton button(command, -1, L"&New");
    button.m_bUserButton = TRUE;
    button.m_iUserImage = 0;
    CZYSPToolBarImages* strip = MakeUserStrip(2, true);
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(strip->IsReadOnly());
    // A user image is chosen and selected, which on a writable strip enables both New and Edit, so
    // here their being off comes from the read-only file. The grid stays open, as picking an image
    // does not write to the strip.
    RunAppearance(button, strip, FALSE, [](CButtonAppearanceDlg& dialog, HWND window) {
        EXPECT_EQ(dialog.GetSelectedImage(), 0);
        EXPECT_TRUE(Enabled(window, IDC_ZYSP_USER_IMAGES));
        EXPECT_FALSE(Enabled(window, IDC_ZYSP_NEW_IMAGE));
        EXPECT_FALSE(Enabled(window, IDC_ZYSP_EDIT_IMAGE));
        ModalSteps::Press(window, IDCANCEL);
    });
}
