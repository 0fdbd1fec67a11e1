// The report properties dialog on its own: its resource as the user sees it,
// and Cancel storing nothing.

#include "ReportCommandFixture.h"

#include "document/model/DocProperties.h"
#include "document/prefs/KavPrefs.h"
#include "reportdoc/command/ExportPropDlg.h"
#include "reportdoc/res/ReportDialogs.h"

namespace {

// The dialog is modal and holds this thread inside RunExportPropDlg, so a second thread finds it,
// records its controls and presses Cancel. The checks below run once that thread is done.
TEST(ExportPropDlg, ShowsItsBoxesAndCancelStoresNothing)
{
    // Three options are on and three off, so a box stuck in one state fails for some option.
    CKavDocProperties properties;
    properties.SetInsertTitlePage(true);
    properties.SetInsertContents(false);
    properties.SetNumberSections(true);
    properties.SetGrayscale(false);
    properties.SetInsertWatermark(true);
    properties.SetUseDescriptions(false);
    TempFolder folder;
    CKavPrefs prefs(folder.Path() + L"\\");
    // The preference is off, yet the dialog must still come up, because the test runs it directly;
    // "Show this dialog again" then starts cleared.
    prefs.showReportProperties = false;

    const struct {
        int id;
        const wchar_t* text;
        bool checked;
    } expected[] = {
        {IDC_REPORT_TITLE_PAGE, L"Insert title page", true},
        {IDC_REPORT_CONTENTS, L"Insert table of contents", false},
        {IDC_REPORT_NUMBERING, L"Using autonumerating of sections", true},
        {IDC_REPORT_GRAYSCALE, L"Images in grayscale by default", false},
        {IDC_REPORT_DESCRIPTIONS, L"Insert image descriptions by default", false},
        {IDC_REPORT_WATERMARKS, L"Insert watermarks", true},
        {IDC_REPORT_SHOW_AGAIN, L"Show this dialog again", false},
        {IDOK, L"OK", false},
        {IDCANCEL, L"Cancel", false},
    };
    struct Seen {
        std::wstring text;
        bool checkBox = false;
        bool checked = false;
    };
    std::map<int, Seen> seen;
    std::wstring groupBox;
    CDialogScript script([&](DWORD thread) {
        HWND dialog = WaitForThreadWindow(thread, DialogTitled(L"Report Properties"));
        ASSERT_NE(nullptr, dialog);
        for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            // Only the type bits tell a group box from a check box; the whole style also holds
            // flags such as WS_VISIBLE, and comparing it would fail.
            const LONG style = ::GetWindowLongW(child, GWL_STYLE) & BS_TYPEMASK;
            if (style == BS_GROUPBOX)
                groupBox = WindowText(child);
            Seen& s = seen[::GetDlgCtrlID(child)];
            s.text = WindowText(child);
            s.checkBox = style == BS_AUTOCHECKBOX;
            // Push buttons answer BM_GETCHECK with zero, which is why OK and Cancel are expected
            // unchecked.
            s.checked = ::SendMessageW(child, BM_GETCHECK, 0, 0) == BST_CHECKED;
        }
        // Every box turned over, then Cancel.
        for (int id : ReportPropertyBoxes()) {
            HWND box = ::GetDlgItem(dialog, id);
            // BM_SETCHECK does not notify the parent, so BN_CLICKED is sent by hand after it, as a
            // real click would do.
            const bool checked = ::SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
            ::SendMessageW(box, BM_SETCHECK, checked ? BST_UNCHECKED : BST_CHECKED, 0);
            ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(box));
        }
        PressButton(dialog, IDCANCEL);
    });
    bool changed = true, grayscaleChanged = true;
    EXPECT_FALSE(RunExportPropDlg(properties, prefs, nullptr, changed, grayscaleChanged));
    // Must come before the first read of seen and groupBox, which the script thread fills.
    script.Finish();

    EXPECT_EQ(L"Report properties", groupBox);
    for (const auto& e : expected) {
        SCOPED_TRACE(e.id);
        // Checked first because seen[e.id] would insert an empty entry for a missing control.
        ASSERT_TRUE(seen.count(e.id));
        EXPECT_EQ(e.text, seen[e.id].text);
        EXPECT_EQ(e.id != IDOK && e.id != IDCANCEL, seen[e.id].checkBox);
        EXPECT_EQ(e.checked, seen[e.id].checked);
    }
    // These are the starting values; each box stood at the opposite when Cancel was pressed, so a
    // click that got stored shows up here.
    EXPECT_TRUE(properties.GetInsertTitlePage());
    EXPECT_FALSE(properties.GetInsertContents());
    EXPECT_TRUE(properties.GetNumberSections());
    EXPECT_FALSE(properties.GetGrayscale());
    EXPECT_TRUE(properties.GetInsertWatermark());
    EXPECT_FALSE(properties.GetUseDescriptions());
    EXPECT_FALSE(prefs.showReportProperties);
}

}  // namespace
