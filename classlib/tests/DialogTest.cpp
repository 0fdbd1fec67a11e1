// Dialogs from templates: the modal run with idle updates, data exchange both
// ways with the class library's messages for bad input, and the templates'
// initialisation data.

#include "DialogTestSupport.h"
#include "TestDialogResource.h"
#include "WindowTestSupport.h"

#include "classlib/Controls.h"
#include "classlib/Dialog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Messages from WM_APP up are left to the application, so this number cannot clash with the
// system's messages or with the WM_USER range that the dialog manager itself uses.
const UINT WM_APP_CHECK = WM_APP + 1;

// Runs modally: the first idle pass updates its controls, then a posted
// message looks at them and ends the dialog.
class CIdleDialog : public CDialog {
public:
    explicit CIdleDialog(CWnd* pParent) : CDialog(IDD_TEST_UPDATE, pParent) {}
    int kickIdleCount = 0;
    BOOL applyEnabled = TRUE;
    BOOL okEnabled = FALSE;
    BOOL ownerEnabled = TRUE;
    BOOL visible = FALSE;
    BOOL checkPosted = FALSE;

protected:
    afx_msg LRESULT OnKickIdle(WPARAM, LPARAM)
    {
        ++kickIdleCount;
        // FALSE leaves controls without an update handler as they are. With TRUE they would be
        // disabled, and the later look at the OK button would fail.
        UpdateDialogControls(this, FALSE);
        // Idle passes can repeat, and the flag lets just the first one post. The message is
        // posted, not sent, so the check runs from the modal loop after this update has finished.
        if (!checkPosted) {
            checkPosted = TRUE;
            PostMessage(WM_APP_CHECK);
        }
        return FALSE;
    }
    afx_msg void OnUpdateApply(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    afx_msg LRESULT OnCheck(WPARAM, LPARAM)
    {
        applyEnabled = ::IsWindowEnabled(::GetDlgItem(m_hWnd, IDC_APPLY_CMD));
        okEnabled = ::IsWindowEnabled(::GetDlgItem(m_hWnd, IDOK));
        ownerEnabled = ::IsWindowEnabled(::GetWindow(m_hWnd, GW_OWNER));
        visible = IsWindowVisible();
        // The states above must be read before this, while the owner is still disabled. 42 becomes
        // DoModal's result and cannot be mistaken for IDOK, IDCANCEL or the failure value -1.
        EndDialog(42);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CIdleDialog, CDialog)
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
    ON_MESSAGE(WM_APP_CHECK, OnCheck)
    ON_UPDATE_COMMAND_UI(IDC_APPLY_CMD, OnUpdateApply)
END_MESSAGE_MAP()

}  // namespace

TEST(DialogModal, RunsFromTemplateWithOwnerDisabledAndUpdatesControlsAtIdle)
{
    CWnd owner;
    ASSERT_TRUE(CreateTopLevel(owner));
    owner.ShowWindow(SW_SHOW);
    CIdleDialog dlg(&owner);
    EXPECT_EQ(42, dlg.DoModal());
    EXPECT_GE(dlg.kickIdleCount, 1);
    EXPECT_FALSE(dlg.applyEnabled);     // its update handler disabled it
    EXPECT_TRUE(dlg.okEnabled);         // no handler, not disabled
    EXPECT_FALSE(dlg.ownerEnabled);
    EXPECT_TRUE(dlg.visible);           // shown at the first idle
    // The owner was disabled during the run, as the line on ownerEnabled shows, and must be usable
    // again once DoModal returns.
    EXPECT_TRUE(owner.IsWindowEnabled());
    EXPECT_EQ(nullptr, dlg.m_hWnd);
    owner.DestroyWindow();
}

// Both failures give -1, a result apart from the 42 of a dialog that ran. Neither call may enter
// the modal loop, since nothing here would end it.
TEST(DialogModal, MissingTemplateAndFailedInitDataAnswerMinusOne)
{
    CDialog missing(9999u);
    EXPECT_EQ(-1, missing.DoModal());
    // The template's init data names a control that does not exist.
    CDialog badInit(IDD_TEST_BADINIT);
    EXPECT_EQ(-1, badInit.DoModal());
    EXPECT_EQ(nullptr, badInit.m_hWnd);
}

namespace {

// The round trip test fills this with a braced list, so the order of the members must match that
// list. An index of -1 stands for no selection in the radio group or the list.
struct DdxValues {
    int nInt = 0;
    UINT nUInt = 0;
    BYTE nByte = 0;
    double dValue = 0;
    CString text;
    int nCheck = 0;
    int nRadio = -1;
    int nListIndex = -1;
    CString comboString;
};

class CDdxDialog : public CDialog {
public:
    CDdxDialog() : CDialog(IDD_TEST_DDX) {}
    DdxValues v;

protected:
    // One routine serves both directions: UpdateData(FALSE) copies v into the controls,
    // UpdateData(TRUE) reads them back and validates. A refused field ends the exchange, so the
    // members after it keep their old values.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_E_INT, v.nInt);
        // A range check must directly follow the transfer of its own field, because a refusal puts
        // the focus on the control exchanged last.
        DDV_MinMaxInt(pDX, v.nInt, -100, 100);
        DDX_Text(pDX, IDC_E_UINT, v.nUInt);
        DDX_Text(pDX, IDC_E_BYTE, v.nByte);
        // Two limits apply to this field. 256 does not fit a BYTE and is refused by DDX_Text with
        // the range 0 to 255, while 201 is read and then refused here with the range 0 to 200.
        DDV_MinMaxByte(pDX, v.nByte, 0, 200);
        DDX_Text(pDX, IDC_E_DOUBLE, v.dValue);
        DDV_MinMaxDouble(pDX, v.dValue, -1.5, 1000.0);
        DDX_Text(pDX, IDC_E_TEXT, v.text);
        // When loading, this also sets the edit's text limit to 8, which the round trip test reads
        // back with EM_GETLIMITTEXT.
        DDV_MaxChars(pDX, v.text, 8);
        DDX_Check(pDX, IDC_CHECK, v.nCheck);
        // The value is the zero-based position in the group that starts at this button: 0 checks
        // IDC_RADIO1, 2 the third button, -1 none.
        DDX_Radio(pDX, IDC_RADIO1, v.nRadio);
        DDX_LBIndex(pDX, IDC_LIST, v.nListIndex);
        DDX_CBString(pDX, IDC_COMBO_INIT, v.comboString);
    }
};

CString ItemText(CWnd& dlg, int nID)
{
    CString text;
    dlg.GetDlgItemText(nID, text);
    return text;
}

// The dialog, modeless and shown, with its controls loaded from valid values.
struct DdxFixture {
    CDdxDialog dlg;
    // The checks use EXPECT because the ASSERT macros return from the function, which a
    // constructor does not allow. The values must all pass validation, so that a test which spoils
    // one field gets the message for that field alone.
    DdxFixture()
    {
        EXPECT_TRUE(dlg.Create(IDD_TEST_DDX));
        dlg.ShowWindow(SW_SHOW);
        dlg.v.nInt = 5;
        dlg.v.nUInt = 6;
        dlg.v.nByte = 7;
        dlg.v.dValue = 8.5;
        dlg.v.text = L"nine";
        EXPECT_TRUE(dlg.UpdateData(FALSE));
    }
};

}  // namespace

TEST(DataExchange, ValuesGoToControlsAndBackUnchanged)
{
    struct Row {
        int nInt;
        UINT nUInt;
        BYTE nByte;
        double dValue;
        const wchar_t* text;
        int nCheck;
        int nRadio;
        int nList;
        const wchar_t* combo;
        // What the controls show.
        const wchar_t* intText;
        const wchar_t* uintText;
        const wchar_t* byteText;
        const wchar_t* doubleText;
    };
    // The rows sit on the accepted limits: -100 and 100, byte 200, -1.5 and a text of 8
    // characters. 4000000000 is above the largest int, 2147483647, so it would expose a signed
    // conversion of the UINT field.
    const Row rows[] = {
        {-100, 0, 0, -1.5, L"", 0, -1, -1, L"", L"-100", L"0", L"0", L"-1.5"},
        {0, 4000000000u, 200, 3.25, L"abc", 1, 0, 0, L"Alpha", L"0", L"4000000000", L"200", L"3.25"},
        {100, 17, 1, 0.001, L"12345678", 2, 2, 2, L"Delta", L"100", L"17", L"1", L"0.001"},
        {-7, 1, 99, 999.875, L"x y", 0, 1, 1, L"Gamma", L"-7", L"1", L"99", L"999.875"},
    };
    CDdxDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_TEST_DDX));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.intText);
        dlg.v = DdxValues{r.nInt, r.nUInt, r.nByte, r.dValue, r.text, r.nCheck, r.nRadio, r.nList, r.combo};
        ASSERT_TRUE(dlg.UpdateData(FALSE));
        EXPECT_EQ(CString(r.intText), ItemText(dlg, IDC_E_INT));
        EXPECT_EQ(CString(r.uintText), ItemText(dlg, IDC_E_UINT));
        EXPECT_EQ(CString(r.byteText), ItemText(dlg, IDC_E_BYTE));
        EXPECT_EQ(CString(r.doubleText), ItemText(dlg, IDC_E_DOUBLE));
        EXPECT_EQ(CString(r.text), ItemText(dlg, IDC_E_TEXT));
        // The row with 2 is the third state, BST_INDETERMINATE, so the check box has to be a
        // three-state one.
        EXPECT_EQ((UINT)r.nCheck, dlg.IsDlgButtonChecked(IDC_CHECK));
        // The loop relies on the three radio buttons having consecutive ids. With nRadio at -1 no
        // i matches, so all three must be unchecked.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(i == r.nRadio ? 1u : 0u, dlg.IsDlgButtonChecked(IDC_RADIO1 + i)) << i;

        // Clearing the members first keeps values left over from loading from passing as values
        // read back.
        dlg.v = DdxValues{};
        ASSERT_TRUE(dlg.UpdateData(TRUE));
        EXPECT_EQ(r.nInt, dlg.v.nInt);
        EXPECT_EQ(r.nUInt, dlg.v.nUInt);
        EXPECT_EQ(r.nByte, dlg.v.nByte);
        // Exact comparison works even for 0.001, which has no exact binary form: the text shown is
        // parsed back to the same nearest double as the literal.
        EXPECT_EQ(r.dValue, dlg.v.dValue);
        EXPECT_EQ(CString(r.text), dlg.v.text);
        EXPECT_EQ(r.nCheck, dlg.v.nCheck);
        EXPECT_EQ(r.nRadio, dlg.v.nRadio);
        EXPECT_EQ(r.nList, dlg.v.nListIndex);
        EXPECT_EQ(CString(r.combo), dlg.v.comboString);
    }
    // Loading limited the text edit to the validated length.
    EXPECT_EQ(8, (int)dlg.SendDlgItemMessage(IDC_E_TEXT, EM_GETLIMITTEXT));
}

TEST(DataExchange, TypedTextReadsAsNumbers)
{
    struct Row {
        int nID;
        const wchar_t* typed;
        double expected;
    };
    const Row rows[] = {
        {IDC_E_INT, L" 42 ", 42},  {IDC_E_INT, L"+7", 7},      {IDC_E_INT, L"-0", 0},
        {IDC_E_UINT, L"123", 123}, {IDC_E_BYTE, L"200", 200},  {IDC_E_DOUBLE, L"1e2", 100},
        {IDC_E_DOUBLE, L" .5", 0.5}, {IDC_E_DOUBLE, L"-1.5", -1.5},
    };
    DdxFixture f;
    for (const Row& r : rows) {
        SCOPED_TRACE(std::wstring(r.typed));
        ASSERT_TRUE(f.dlg.UpdateData(FALSE));
        f.dlg.SetDlgItemText(r.nID, r.typed);
        ASSERT_TRUE(f.dlg.UpdateData(TRUE));
        // The last branch is a double, so the whole expression has type double and each integer is
        // converted straight to it. An int is never turned into an unsigned value on the way.
        double got = r.nID == IDC_E_INT ? f.dlg.v.nInt
                   : r.nID == IDC_E_UINT ? f.dlg.v.nUInt
                   : r.nID == IDC_E_BYTE ? f.dlg.v.nByte : f.dlg.v.dValue;
        EXPECT_EQ(r.expected, got);
    }
}

TEST(DataExchange, BadInputIsRefusedWithTheMessageAndTheFocusOnItsControl)
{
    struct Row {
        int nID;
        const wchar_t* typed;
        const wchar_t* message;
    };
    // The message depends on the stage that fails. 101 is read and then misses the range, while
    // 12x and 99999999999, too large for an int, are not accepted as integers at all. The text inf
    // is refused although the C parsing functions take it as a number.
    const Row rows[] = {
        {IDC_E_INT, L"101", L"Please enter an integer between -100 and 100."},
        {IDC_E_INT, L"-101", L"Please enter an integer between -100 and 100."},
        {IDC_E_INT, L"abc", L"Please enter an integer."},
        {IDC_E_INT, L"12x", L"Please enter an integer."},
        {IDC_E_INT, L"", L"Please enter an integer."},
        {IDC_E_INT, L"99999999999", L"Please enter an integer."},
        {IDC_E_UINT, L"-1", L"Please enter a positive integer."},
        {IDC_E_BYTE, L"256", L"Please enter an integer between 0 and 255."},
        {IDC_E_BYTE, L"201", L"Please enter an integer between 0 and 200."},
        {IDC_E_DOUBLE, L"1e5", L"Please enter a number between -1.5 and 1000."},
        {IDC_E_DOUBLE, L"one", L"Please enter a number."},
        {IDC_E_DOUBLE, L"inf", L"Please enter a number."},
        {IDC_E_TEXT, L"123456789", L"Please enter no more than 8 characters."},
    };
    DdxFixture f;
    // A text longer than the edit's limit can only come from the program.
    f.dlg.SendDlgItemMessage(IDC_E_TEXT, EM_LIMITTEXT, 0);
    for (const Row& r : rows) {
        SCOPED_TRACE(std::wstring(r.typed));
        ASSERT_TRUE(f.dlg.UpdateData(FALSE));
        // A refused exchange can still have changed v: 101 is stored in v.nInt before the range
        // check rejects it. Without this copy the next row would load the bad value.
        const DdxValues before = f.dlg.v;
        f.dlg.SetDlgItemText(r.nID, r.typed);
        {
            // The message box blocks this thread inside SendMessage, so the closer must already be
            // watching from its own thread. The dialog is excluded because it is a visible window
            // of the same class as the box.
            CMessageBoxCloser closer(f.dlg.m_hWnd);
            // The user presses OK: CDialog::OnOK exchanges and must refuse.
            f.dlg.SendMessage(WM_COMMAND, IDOK, (LPARAM)::GetDlgItem(f.dlg.m_hWnd, IDOK));
            EXPECT_TRUE(closer.Found());
            // Reading the text here is in order: the closer stores it before it posts the IDOK
            // that lets the box, and so SendMessage, return.
            EXPECT_EQ(std::wstring(r.message), closer.Text());
        }
        EXPECT_TRUE(f.dlg.IsWindowVisible());      // still open
        EXPECT_EQ(::GetDlgItem(f.dlg.m_hWnd, r.nID), ::GetFocus());
        // Put the good value back for the next row.
        f.dlg.v = before;
    }
    // Good input ends the dialog.
    ASSERT_TRUE(f.dlg.UpdateData(FALSE));
    f.dlg.SendMessage(WM_COMMAND, IDOK, (LPARAM)::GetDlgItem(f.dlg.m_hWnd, IDOK));
    // Created modeless, the dialog has no DoModal result to look at, so being hidden is the sign
    // that OK was accepted.
    EXPECT_FALSE(f.dlg.IsWindowVisible());
}

namespace {

class CCountingDialog : public CDdxDialog {
public:
    int changes = 0;

protected:
    afx_msg void OnIntChange() { ++changes; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCountingDialog, CDdxDialog)
    ON_EN_CHANGE(IDC_E_INT, OnIntChange)
END_MESSAGE_MAP()

}  // namespace

TEST(DataExchange, ControlNotificationsAreHeldBackWhileLoading)
{
    CCountingDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_TEST_DDX));
    // Creating the dialog may already raise change notifications, so the counts below are compared
    // with this starting point, not with zero.
    int afterInit = dlg.changes;
    dlg.v.nInt = 55;
    ASSERT_TRUE(dlg.UpdateData(FALSE));
    EXPECT_EQ(CString(L"55"), ItemText(dlg, IDC_E_INT));
    EXPECT_EQ(afterInit, dlg.changes);
    dlg.SetDlgItemText(IDC_E_INT, L"56");   // as the user's typing does
    // Exactly one more shows that the handler is connected and that notifications are held back
    // only for the length of UpdateData.
    EXPECT_EQ(afterInit + 1, dlg.changes);
}

TEST(DialogInitData, FillsListsAndCombosOfTheTemplate)
{
    CDdxDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_TEST_DDX));
    CComboBox* pCombo = reinterpret_cast<CComboBox*>(dlg.GetDlgItem(IDC_COMBO_INIT));
    ASSERT_EQ(3, pCombo->GetCount());
    // Gamma before Delta is not alphabetical, so comparing by index also catches a combo that
    // sorts its strings.
    const wchar_t* expected[] = {L"Alpha", L"Gamma", L"Delta"};
    for (int i = 0; i < 3; ++i) {
        CString text;
        pCombo->GetLBText(i, text);
        EXPECT_EQ(CString(expected[i]), text);
    }
    EXPECT_EQ(3, (int)dlg.SendDlgItemMessage(IDC_LIST, LB_GETCOUNT));
}

TEST(DialogInitData, WindowFromTemplateTakesItsInitDataOnRequest)
{
    CWnd parent;
    ASSERT_TRUE(CreateTopLevel(parent));
    CWnd pane;
    ASSERT_TRUE(pane.CreateDlg(MAKEINTRESOURCEW(IDD_TEST_PANE), &parent));
    EXPECT_EQ(&pane, CWnd::FromHandlePermanent(pane.m_hWnd));
    EXPECT_EQ(parent.m_hWnd, ::GetParent(pane.m_hWnd));
    EXPECT_TRUE(pane.GetStyle() & WS_CHILD);
    // CreateDlg builds the controls but does not fill them: the combo holds 0 strings until
    // ExecuteDlgInit is called, then 2.
    EXPECT_EQ(0, (int)pane.SendDlgItemMessage(IDC_PANE_COMBO, CB_GETCOUNT));
    ASSERT_TRUE(pane.ExecuteDlgInit(MAKEINTRESOURCEW(IDD_TEST_PANE)));
    EXPECT_EQ(2, (int)pane.SendDlgItemMessage(IDC_PANE_COMBO, CB_GETCOUNT));
    // A template without init data has nothing to apply.
    EXPECT_TRUE(pane.ExecuteDlgInit(MAKEINTRESOURCEW(IDD_TEST_UPDATE)));

    CWnd missing;
    EXPECT_FALSE(missing.CreateDlg(MAKEINTRESOURCEW(9999), &parent));
    EXPECT_EQ(nullptr, missing.m_hWnd);
    // Destroying the parent also destroys the pane, its child window, while both CWnd objects
    // still exist.
    parent.DestroyWindow();
}

TEST(DialogInitData, DamagedDataIsRefused)
{
    CWnd parent;
    ASSERT_TRUE(CreateTopLevel(parent));
    CWnd pane;
    // The pane is made from a good template, so a FALSE below comes from the damaged data and not
    // from a missing window.
    ASSERT_TRUE(pane.CreateDlg(MAKEINTRESOURCEW(IDD_TEST_PANE), &parent));
    // A record that runs past the data, and data without its closing zero.
    EXPECT_FALSE(pane.ExecuteDlgInit(MAKEINTRESOURCEW(IDR_TEST_DLGINIT_OVERRUN)));
    EXPECT_FALSE(pane.ExecuteDlgInit(MAKEINTRESOURCEW(IDR_TEST_DLGINIT_UNTERMINATED)));
    parent.DestroyWindow();
}
