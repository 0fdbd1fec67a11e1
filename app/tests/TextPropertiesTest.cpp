// The text properties sheet, driven from a script thread as a user would:
// what OK answers in the records' changed flags, the colour dialog, the
// indents in units, and the document's Text Properties command.

#include "SheetSteps.h"

#include "app/KavTextWnd.h"
#include "app/TextProperties.h"
#include "resources/Wizard.h"

#include "framework/dialogs/tests/DialogDriver.h"
#include "classlib/AfxRes.h"

#include <commctrl.h>

#include <string>

namespace {

// Used to title the sheets built here and also to find the one the command opens, so it must equal
// the title that command gives.
constexpr wchar_t kCaption[] = L"Text Properties...";

// The page index shown, after the tab's change has been handled.
HWND ShowPage(HWND sheet, int index)
{
    ::SendMessageW(sheet, PSM_SETCURSEL, index, 0);
    // PSM_SETCURSEL is sent, not posted, so the switch is over before the current page is read. A
    // property sheet normally creates a page when it is first shown, so its controls can be
    // reached only after this. Index 0 is the font page and 1 the paragraph page.
    return CurrentPage(sheet);
}

// Gives the zero-based row, or CB_ERR (-1) when nothing is selected.
int Selected(HWND page, int id)
{
    return int(::SendMessageW(::GetDlgItem(page, id), CB_GETCURSEL, 0, 0));
}

// The sheet is built on these two records, and the tests read its results from them after it
// closes.
struct Records {
    TextCharProps character;
    TextParaProps paragraph;
};

// Bold and underline start on and italic off, so both states of a check box occur. Indents count
// tenths of a millimetre: 50 is 5 mm.
Records Sample()
{
    Records records;
    records.character.color = RGB(10, 20, 30);
    records.character.font = L"Liberation Sans";
    records.character.size = 13;  // not one of the list's sizes
    records.character.bold = 1;
    records.character.italic = 0;
    records.character.underline = 1;
    records.paragraph.alignment = 1;
    records.paragraph.firstLineIndent = 50;
    records.paragraph.leftIndent = 0;
    records.paragraph.rightIndent = 25;
    return records;
}

// Six character flags come first, then four paragraph flags, ten in all.
std::vector<BYTE> Flags(const Records& records)
{
    const TextCharProps& c = records.character;
    const TextParaProps& p = records.paragraph;
    return {c.colorChanged, c.fontChanged,      c.sizeChanged, c.boldChanged, c.italicChanged,
            c.underlineChanged, p.alignmentChanged, p.firstLineChanged, p.leftChanged, p.rightChanged};
}

}  // namespace

class TextPropertiesTest : public KavAppTest {
protected:
    void SetUp() override
    {
        KavAppTest::SetUp();
        ASSERT_TRUE(Start());
    }

    // DoModal holds the calling thread while the script works the sheet from another. The result
    // is what DoModal returned, IDOK when OK closed the sheet.
    INT_PTR RunSheet(Records& records, const std::function<void(DWORD, HWND)>& script)
    {
        CTextProperties sheet(records.character, records.paragraph, kCaption);
        // Leaves out the Apply button. The flag has to be set before DoModal, which creates the
        // sheet from this header.
        sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
        return RunScripted(kCaption, [&] { return sheet.DoModal(); }, script);
    }
};

TEST_F(TextPropertiesTest, OkWithoutChangesReturnsEveryChangedFlagClear)
{
    Records records = Sample();
    // The starting values differ from the expected ones, so a script that never ran cannot pass: 0
    // is not the expected -1, and -2 fails the check for 0 or more.
    int sizeShown = 0, fontShown = -2;
    bool boldShown = false, underlineShown = false;
    std::wstring firstLineShown;
    const INT_PTR result = RunSheet(records, [&](DWORD, HWND sheet) {
        // Everything shown is copied out while the sheet is open, since its windows are gone once
        // DoModal returns.
        HWND font = CurrentPage(sheet);
        sizeShown = Selected(font, IDC_TEXT_FONT_SIZE);
        fontShown = Selected(font, IDC_TEXT_FONT_NAME);
        boldShown = ::SendMessageW(::GetDlgItem(font, IDC_TEXT_BOLD), BM_GETCHECK, 0, 0) == BST_CHECKED;
        underlineShown = ::SendMessageW(::GetDlgItem(font, IDC_TEXT_UNDERLINE), BM_GETCHECK, 0, 0) == BST_CHECKED;
        HWND paragraph = ShowPage(sheet, 1);
        firstLineShown = WindowText(::GetDlgItem(paragraph, IDC_TEXT_FIRST_LINE));
        PressButton(sheet, IDOK);
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(std::vector<BYTE>(10, 0), Flags(records));
    // A size outside the list leaves the box without a selection, and OK then keeps the caller's
    // 13 instead of overwriting it.
    EXPECT_EQ(-1, sizeShown) << "13 is not listed";
    EXPECT_GE(fontShown, 0) << "the installed face is selected";
    EXPECT_TRUE(boldShown);
    EXPECT_TRUE(underlineShown);
    EXPECT_EQ(FormatIndent(50), firstLineShown);
    EXPECT_EQ(13, records.character.size) << "no size picked: the caller's stays";
    EXPECT_EQ(L"Liberation Sans", records.character.font);
    EXPECT_EQ(1, records.paragraph.alignment);
    EXPECT_DOUBLE_EQ(50, records.paragraph.firstLineIndent);
}

TEST_F(TextPropertiesTest, CancellingTheColourDialogStillSetsTheColourFlagAndBoldOnAndOffClearsBold)
{
    Records records = Sample();
    bool colourDialog = false;
    const INT_PTR result = RunSheet(records, [&](DWORD thread, HWND sheet) {
        HWND font = CurrentPage(sheet);
        ::PostMessageW(::GetDlgItem(font, IDC_TEXT_COLOR), BM_CLICK, 0, 0);
        // The button click before this is posted because the colour dialog is modal: a sent click
        // would not return until it closed. The sheet is itself a dialog window, so it has to be
        // excluded from the search.
        HWND colours = WaitForThreadWindow(thread, [&](HWND window) { return IsDialogClass(window) && window != sheet &&
                                                                             ::GetDlgItem(window, 0x2c6); });
        colourDialog = colours != nullptr;
        if (colours) {
            PressButton(colours, IDCANCEL);
            // The sheet takes clicks again only after the modal dialog has gone, so the script
            // waits before touching Bold.
            WaitFor([&] { return !::IsWindowVisible(colours); }, std::chrono::seconds(60));
        }
        // Bold was on: off, on and off again.
        ClickNow(font, IDC_TEXT_BOLD);
        ClickNow(font, IDC_TEXT_BOLD);
        // Three clicks take bold from 1 to 0, 1 and 0. An odd number is needed to end on the
        // opposite of the start.
        ClickNow(font, IDC_TEXT_BOLD);
        PressButton(sheet, IDOK);
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_TRUE(colourDialog);
    EXPECT_EQ(1, records.character.colorChanged);
    // The flag is 1 although the colour is the same, so a set flag does not prove that the value
    // differs.
    EXPECT_EQ(RGB(10, 20, 30), records.character.color) << "the colour shown when the sheet opened";
    EXPECT_EQ(1, records.character.boldChanged);
    EXPECT_EQ(0, records.character.bold);
    EXPECT_EQ(0, records.character.italicChanged);
    EXPECT_EQ(1, records.character.underline);
}

TEST_F(TextPropertiesTest, IndentsTakeAUnitAndABareNumberIsRefusedWithTheOldValueShown)
{
    Records records = Sample();
    std::wstring warning, rightAfterRefusal;
    int pageAfterRefusal = -1;
    const INT_PTR result = RunSheet(records, [&](DWORD thread, HWND sheet) {
        HWND paragraph = ShowPage(sheet, 1);
        // 12 mm becomes 120 and 1 in becomes 254, as 25.4 mm is 254 tenths. The third field has no
        // unit and makes the first OK fail.
        Type(paragraph, IDC_TEXT_FROM_LEFT, L"12 mm");
        Type(paragraph, IDC_TEXT_FIRST_LINE, L"1 in");
        Type(paragraph, IDC_TEXT_FROM_RIGHT, L"12");
        PressButton(sheet, IDOK);
        // The message is loaded from the resources, so the box is recognised by the program's own
        // text.
        const std::wstring text = LoadText(IDS_VALID_NUMBER).GetString();
        if (HWND box = WaitForThreadWindow(thread, MessageBoxShowing(text), std::chrono::seconds(60))) {
            warning = text;
            PressButton(box, IDOK);
            // The field is read only once the box is gone, when the refusal has been dealt with.
            WaitFor([&] { return !::IsWindow(box); }, std::chrono::seconds(60));
        }
        rightAfterRefusal = WindowText(::GetDlgItem(paragraph, IDC_TEXT_FROM_RIGHT));
        pageAfterRefusal = int(::SendMessageW(PropSheet_GetTabControl(sheet), TCM_GETCURSEL, 0, 0));
        // Only the refused field is typed again. The other two keep their entries through the
        // refusal and are stored by the second OK.
        Type(paragraph, IDC_TEXT_FROM_RIGHT, L"3 mm");
        PressButton(sheet, IDOK);
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_FALSE(warning.empty()) << "string 122";
    // The field shows the record's 25 again, not the typed 12.
    EXPECT_EQ(FormatIndent(25), rightAfterRefusal);
    EXPECT_EQ(1, pageAfterRefusal) << "the sheet stays on the page";
    EXPECT_DOUBLE_EQ(120, records.paragraph.leftIndent);
    EXPECT_DOUBLE_EQ(254, records.paragraph.firstLineIndent);
    EXPECT_DOUBLE_EQ(30, records.paragraph.rightIndent);
    EXPECT_EQ(1, records.paragraph.leftChanged);
    EXPECT_EQ(1, records.paragraph.firstLineChanged);
    EXPECT_EQ(1, records.paragraph.rightChanged);
    EXPECT_EQ(0, records.paragraph.alignmentChanged);
}

TEST_F(TextPropertiesTest, PickedSizeFontAndAlignmentReachTheRecords)
{
    Records records = Sample();
    const INT_PTR result = RunSheet(records, [&](DWORD, HWND sheet) {
        HWND font = CurrentPage(sheet);
        // CB_SETCURSEL changes the selection without notifying the parent, so CBN_SELCHANGE is
        // sent by hand, as a user's pick would cause it.
        HWND sizes = ::GetDlgItem(font, IDC_TEXT_FONT_SIZE);
        // Starting at -1 searches the whole list, and the exact form does not accept an entry that
        // merely begins with 24.
        const int row = int(::SendMessageW(sizes, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(L"24")));
        ::SendMessageW(sizes, CB_SETCURSEL, row, 0);
        ::SendMessageW(font, WM_COMMAND, MAKEWPARAM(IDC_TEXT_FONT_SIZE, CBN_SELCHANGE), reinterpret_cast<LPARAM>(sizes));
        HWND paragraph = ShowPage(sheet, 1);
        ClickNow(paragraph, IDC_TEXT_ALIGN_RIGHT);
        PressButton(sheet, IDOK);
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(24, records.character.size);
    EXPECT_EQ(1, records.character.sizeChanged);
    EXPECT_EQ(0, records.character.fontChanged);
    // The right-align button stands for 2; the sample started at 1.
    EXPECT_EQ(2, records.paragraph.alignment);
    EXPECT_EQ(1, records.paragraph.alignmentChanged);
}

// The document's Text Properties command opens the sheet on its note.
class TextPropertiesCommandTest : public DocWindowTest {};

TEST_F(TextPropertiesCommandTest, TheCommandShowsTheSheetAndBoldReachesTheNote)
{
    Window w = Open();
    ASSERT_NE(nullptr, w.frame);
    CKavTextPanel& panel = w.frame->GetNoteWnd()->GetPanel();
    // The click at x 20, y 10 puts the panel into editing, so that the characters sent next land
    // in the note.
    panel.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 10));
    panel.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(20, 10));
    for (wchar_t c : std::wstring(L"wall"))
        panel.SendMessage(WM_CHAR, c, 1);
    // Outside editing the sheet acts on the whole note.
    w.frame->SetFocusIndex(1);
    IKavNoteWindow* note = w.frame->GetNoteWindow();
    ASSERT_NE(nullptr, note);
    // The note must start out not bold, or the last check would prove nothing.
    ASSERT_FALSE(note->IsBold());
    // Starts as true, so the expected false can only come from reading the check box.
    bool shown = false, boldBefore = true;
    // The script has to be waiting before the command is sent, because SendMessage returns only
    // after the modal sheet has closed.
    CDialogScript driver([&](DWORD thread) {
        HWND sheet = WaitForThreadWindow(thread, DialogTitled(kCaption));
        shown = sheet != nullptr;
        if (!sheet)
            return;
        HWND font = CurrentPage(sheet);
        boldBefore = ::SendMessageW(::GetDlgItem(font, IDC_TEXT_BOLD), BM_GETCHECK, 0, 0) == BST_CHECKED;
        ClickNow(font, IDC_TEXT_BOLD);
        PressButton(sheet, IDOK);
    });
    w.frame->SendMessage(WM_COMMAND, ID_TEXT_PROPERTIES);
    // The script's variables are captured by reference, so it is finished before they are read.
    // Messages still queued are then handled before the note is asked for its state.
    driver.Finish();
    PumpPending();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(boldBefore);
    EXPECT_TRUE(note->IsBold());
}
