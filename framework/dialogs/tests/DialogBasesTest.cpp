// The dialog bases: help requests from every route reach the program's help
// opener, clicks reach the mouse hooks, the owning item list, the message
// box and the colour chooser.

#include "DialogDriver.h"
#include "DialogTestResource.h"

#include "framework/dialogs/DialogHelpers.h"
#include "framework/dialogs/QVDialog.h"

#include <gtest/gtest.h>

#include <colordlg.h>

#include <vector>

namespace {

// Help requests in the order they were opened; SetUp empties it before each HelpRoutes test.
std::vector<QVHelpRequest> g_opened;

void RecordHelp(const QVHelpRequest& request)
{
    g_opened.push_back(request);
}

class CHelpDialog : public CQVDialog {
public:
    explicit CHelpDialog(bool hasTopic) : CQVDialog(IDD_TEST_HELP_DIALOG), m_bHasTopic(hasTopic) {}
    // Fills in the topic even when it answers false, so a silent dialog shows that the answer, not
    // the text, decides whether help opens.
    bool GetHelpTopic(QVHelpRequest& request) override
    {
        request.topic = L"Intro.htm";
        return m_bHasTopic;
    }
    struct Click {
        UINT message;
        CPoint point;
    };
    std::vector<Click> clicks;
    // What the hooks answer: FALSE lets the click go on to the default handling, TRUE stops it.
    BOOL handleClicks = FALSE;

protected:
    BOOL OnRButtonDownHook(UINT, CPoint point) override { return Record(WM_RBUTTONDOWN, point); }
    BOOL OnLButtonDownHook(UINT, CPoint point) override { return Record(WM_LBUTTONDOWN, point); }
    BOOL OnLButtonDblClkHook(UINT, CPoint point) override { return Record(WM_LBUTTONDBLCLK, point); }

private:
    // Notes the click before answering, so clicks holds it whichever answer is set.
    BOOL Record(UINT message, CPoint point)
    {
        clicks.push_back({message, point});
        return handleClicks;
    }
    bool m_bHasTopic;
};

class CHelpSheet : public CQVPropertySheet {
public:
    CHelpSheet() : CQVPropertySheet(L"Help sheet") {}
    bool GetHelpTopic(QVHelpRequest& request) override
    {
        request.topic = L"Sheet.htm";
        // Gives a help file too, so the test can see both fields reach the opener unchanged.
        request.helpFile = L"Other";
        return true;
    }
};

// Sets the process-wide opener for each test and takes it away afterwards, so that later tests do
// not record help through it.
class HelpRoutes : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_opened.clear();
        SetHelpOpener(&RecordHelp);
    }
    void TearDown() override { SetHelpOpener(nullptr); }
};

// The three ways a user asks for help: F1 (WM_HELP), the Help button and the
// toolkit's context-help message.
void AskForHelpEveryWay(HWND hWnd, bool withHelpInfo)
{
    // F1 is left out for the property sheet, whose message map has no entry for it.
    if (withHelpInfo) {
        HELPINFO info{};
        info.cbSize = sizeof info;
        info.iContextType = HELPINFO_WINDOW;
        info.hItemHandle = hWnd;
        ::SendMessageW(hWnd, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    }
    ::SendMessageW(hWnd, WM_COMMAND, MAKEWPARAM(ID_HELP, BN_CLICKED), 0);
    ::SendMessageW(hWnd, GetShowContextHelpMessage(), 0, 0);
}

}  // namespace

TEST_F(HelpRoutes, EveryHelpRouteOfADialogOpensItsTopic)
{
    CHelpDialog dialog(true);
    ASSERT_TRUE(dialog.Create(IDD_TEST_HELP_DIALOG));
    AskForHelpEveryWay(dialog.m_hWnd, true);
    // One request each for WM_HELP, ID_HELP and the registered message.
    ASSERT_EQ(3u, g_opened.size());
    for (const QVHelpRequest& request : g_opened) {
        EXPECT_EQ(CString(L"Intro.htm"), request.topic);
        EXPECT_TRUE(request.helpFile.IsEmpty());
    }
}

TEST_F(HelpRoutes, ADialogWithoutATopicOrWithoutAnOpenerShowsNothing)
{
    CHelpDialog silent(false);
    ASSERT_TRUE(silent.Create(IDD_TEST_HELP_DIALOG));
    AskForHelpEveryWay(silent.m_hWnd, true);
    EXPECT_TRUE(g_opened.empty());

    // The second half turns the case round: the dialog has a topic but nothing is set to open it.
    SetHelpOpener(nullptr);
    CHelpDialog noOpener(true);
    ASSERT_TRUE(noOpener.Create(IDD_TEST_HELP_DIALOG));
    AskForHelpEveryWay(noOpener.m_hWnd, true);
    EXPECT_TRUE(g_opened.empty());
}

TEST_F(HelpRoutes, ThePropertySheetRoutesItsHelpCommandAndTheRegisteredMessage)
{
    CHelpSheet sheet;
    CQVPropertyPage page(IDD_TEST_PAGE);
    EXPECT_EQ(TRUE, page.m_bReady);
    sheet.AddPage(&page);
    ASSERT_TRUE(sheet.Create());
    AskForHelpEveryWay(sheet.m_hWnd, false);
    // Without F1 two routes are left, so g_opened[1] is the request from the registered message.
    ASSERT_EQ(2u, g_opened.size());
    EXPECT_EQ(CString(L"Sheet.htm"), g_opened[1].topic);
    EXPECT_EQ(CString(L"Other"), g_opened[1].helpFile);
    // Locals go in reverse order, page before sheet, so the window is taken down while both still
    // exist.
    sheet.DestroyWindow();
}

TEST(DialogBases, ClicksReachTheMouseHooksFirst)
{
    CHelpDialog dialog(false);
    ASSERT_TRUE(dialog.Create(IDD_TEST_HELP_DIALOG));
    struct Case {
        UINT message;
        WPARAM keys;
        CPoint point;
    };
    const Case cases[] = {
        {WM_LBUTTONDOWN, MK_LBUTTON, CPoint(10, 12)},
        {WM_RBUTTONDOWN, MK_RBUTTON, CPoint(20, 7)},
        {WM_LBUTTONDBLCLK, MK_LBUTTON, CPoint(3, 4)},
    };
    // Both answers must give the same three records, since the hook is asked before the default
    // handling is chosen.
    for (BOOL handle : {FALSE, TRUE}) {
        dialog.handleClicks = handle;
        dialog.clicks.clear();
        for (const Case& c : cases)
            ::SendMessageW(dialog.m_hWnd, c.message, c.keys, MAKELPARAM(c.point.x, c.point.y));
        ASSERT_EQ(3u, dialog.clicks.size());
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(cases[i].message, dialog.clicks[i].message);
            EXPECT_EQ(cases[i].point, dialog.clicks[i].point);
        }
    }
    // An existing control gives its handle; an unknown id and a null window both give null.
    EXPECT_EQ(::GetDlgItem(dialog.m_hWnd, IDC_TEST_BUTTON), GetDlgItemHandle(&dialog, IDC_TEST_BUTTON));
    EXPECT_EQ(nullptr, GetDlgItemHandle(&dialog, 4242));
    EXPECT_EQ(nullptr, GetDlgItemHandle(static_cast<CWnd*>(nullptr), IDC_TEST_BUTTON));
}

TEST(DialogBases, TheDestructorDestroysAWindowThatStillExists)
{
    // Kept outside the inner scope, as the handle is checked after the dialog object is gone.
    HWND hWnd = nullptr;
    {
        CHelpDialog dialog(false);
        ASSERT_TRUE(dialog.Create(IDD_TEST_HELP_DIALOG));
        hWnd = dialog.m_hWnd;
        EXPECT_TRUE(::IsWindow(hWnd));
    }
    EXPECT_FALSE(::IsWindow(hWnd));
}

namespace {

// Counts deletions in the test's own variable, which must outlive the items that refer to it.
class CCountedItem : public CQVPlItem {
public:
    explicit CCountedItem(int& deleted) : m_deleted(deleted) {}
    ~CCountedItem() override { ++m_deleted; }

private:
    int& m_deleted;
};

}  // namespace

TEST(DialogBases, TheItemListOwnsItsItems)
{
    int deleted = 0;
    {
        CQVPlItems items;
        items.Add(new CCountedItem(deleted));
        items.Add(new CCountedItem(deleted));
        items.Add(new CImItem(L"C:\\pictures\\\u0436\u0443\u043a.jpg", 130));
        EXPECT_EQ(3u, items.GetSize());
        items.Clear();
        // Three items were deleted but the picture does not count, so the total is 2.
        EXPECT_EQ(2, deleted);
        EXPECT_EQ(0u, items.GetSize());
        // Left in the list on purpose: the list's destructor must delete it, taking the count from
        // 2 to 3.
        items.Add(new CCountedItem(deleted));
    }
    EXPECT_EQ(3, deleted);

    CImItem original(L"C:\\pictures\\a.jpg", 128);
    CImItem copy(original);
    // Changing the original after copying shows that the copy has its own path.
    original.m_strPath = L"changed";
    EXPECT_EQ(128, copy.m_nImageId);
    EXPECT_EQ(CString(L"C:\\pictures\\a.jpg"), copy.m_strPath);
}

TEST(DialogBases, TheMessageBoxTakesTheProgramTitleAndAnswersTheButtonPressed)
{
    struct Case {
        LPCWSTR caption;
        UINT type;
        int button;
        std::wstring shownCaption;
    };
    const Case cases[] = {
        {nullptr, MB_OK, IDOK, L"Quillet Dialog Tests"},
        {L"Question", MB_YESNO, IDYES, L"Question"},
        {nullptr, MB_YESNO | MB_ICONWARNING, IDNO, L"Quillet Dialog Tests"},
    };
    for (const Case& c : cases) {
        std::wstring caption;
        // Started before the box opens, since ShowMessageBox does not return until a button is
        // pressed.
        CDialogScript script([&](DWORD thread) {
            HWND box = WaitForThreadWindow(thread, MessageBoxShowing(L"All your changes will be lost!"));
            // A failed assertion leaves only the lambda; the script thread then goes on to post
            // cancels to dialogs still open.
            ASSERT_NE(nullptr, box);
            caption = WindowText(box);
            PressButton(box, c.button);
        });
        int answer = ShowMessageBox(L"All your changes will be lost!", c.type, 0, c.caption);
        // Joins the script thread, so caption is fully written before it is read.
        script.Finish();
        EXPECT_EQ(c.button, answer);
        EXPECT_EQ(c.shownCaption, caption);
    }
}

TEST(DialogBases, TheColourChooserKeepsAColourOnlyOnOk)
{
    for (int button : {IDOK, IDCANCEL}) {
        // A new chooser each round, so the colour from the OK round cannot show up in the
        // cancelled one.
        ColorChooser chooser;
        chooser.SetInitialColor(RGB(1, 2, 3));
        DWORD shownColour = 0;
        CDialogScript script([&](DWORD thread) {
            HWND dialog = WaitForThreadWindow(thread, IsDialogClass);
            ASSERT_NE(nullptr, dialog);
            // The dialog starts on the initial colour.
            shownColour = RGB(::GetDlgItemInt(dialog, COLOR_RED, nullptr, FALSE),
                              ::GetDlgItemInt(dialog, COLOR_GREEN, nullptr, FALSE),
                              ::GetDlgItemInt(dialog, COLOR_BLUE, nullptr, FALSE));
            ::SetDlgItemInt(dialog, COLOR_RED, 10, FALSE);
            ::SetDlgItemInt(dialog, COLOR_GREEN, 20, FALSE);
            ::SetDlgItemInt(dialog, COLOR_BLUE, 30, FALSE);
            // The fields hold 10, 20 and 30 in both rounds; only the button differs.
            PressButton(dialog, button);
        });
        bool chosen = chooser.Run();
        script.Finish();
        EXPECT_EQ(RGB(1, 2, 3), shownColour);
        EXPECT_EQ(button == IDOK, chosen);
        // After a cancel the answer is black, RGB(0, 0, 0), neither the initial colour nor the
        // typed one.
        EXPECT_EQ(button == IDOK ? RGB(10, 20, 30) : RGB(0, 0, 0), chooser.GetColor());
    }
}
