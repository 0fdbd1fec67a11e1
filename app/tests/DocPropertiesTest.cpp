// The document properties sheet on a document of the running application,
// driven from a script thread as a user would: the commands that open it,
// what OK, Apply and Cancel write, the General and Title page pages (the
// template list, the logo and its preview) and the Page page (size kinds,
// units, orientation and the printer's orientation).

#include "SheetSteps.h"

#include "app/DocProperties.h"
#include "app/DocPropertiesPageSize.h"
#include "app/DocPropertiesPages.h"
#include "resources/DocProperties.h"

#include "framework/dialogs/tests/FileDialogDriver.h"
#include "base/graphics/GdiPlusDraw.h"
#include "base/images/ImageManager.h"
#include "testenv/support/TestFiles.h"
#include "testenv/support/TestPictures.h"
#include "classlib/AfxRes.h"
#include "document/model/TemplateManager.h"
#include "toolkit/tests/ModalSteps.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Answers the file dialog with path and waits until it is gone.
bool ChooseFile(DWORD thread, const std::wstring& path)
{
    // The dialog is looked for by thread, because its window belongs to the application's thread
    // and not to the script's. Null means that none appeared in time, and the false return lets
    // the calling script stop before it types into nothing.
    HWND files = WaitForThreadWindow(thread, IsFileDialog);
    if (!files)
        return false;
    TypeFileName(files, path);
    PressButton(files, IDOK);
    // A hidden dialog counts as gone too, since a window can be hidden before it is destroyed. The
    // callers go on to press the sheet's buttons, which must not happen while the modal dialog is
    // still up. A dialog that stays makes the result false.
    return WaitFor([&] { return !::IsWindow(files) || !::IsWindowVisible(files); });
}

// The cache files of this run: earlier test programs of the prefix left theirs in the folder.
int CountCacheFiles(CImageManager& images)
{
    // Folder, prefix and star are joined as they are, so the two strings have to bring their own
    // separator.
    WIN32_FIND_DATAW found = {};
    HANDLE search = ::FindFirstFileW((images.GetCacheFolder() + images.GetRunPrefix() + L"*").c_str(), &found);
    // A search without a match ends here as well, so a run that has stored nothing yet counts as 0
    // and can serve as the starting value.
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    int count = 0;
    // The first entry was already delivered by FindFirstFileW, so it is examined before the next
    // one is asked for.
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            ++count;
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return count;
}

}  // namespace

// ---- The sheet and its commands ----

TEST_F(DocPropertiesTest, EachCommandOpensItsPageAndOkWritesOnlyTheShownPage)
{
    // One command with the index of the page it must open on and the picture save mode expected
    // after OK.
    struct Case {
        UINT command;
        int page;
        int32_t saveModeAfter;  // 2 stays unless the General page was shown
    };
    // All cases start from save mode 2. The General page has one links choice and writes it as 1,
    // so OK there turns 2 into 1. The other two commands never show that page, so its value is not
    // written and 2 remains.
    const Case cases[] = {
        {ID_DOCUMENT_PROPERTIES, 0, 1},
        {ID_WATERMARK_PROPERTIES, 2, 2},
        {ID_REPORT_PROPERTIES, 3, 2},
    };
    // Taken once before the loop, so the comparison at the end covers the OK of all three
    // commands.
    const int stepsBefore = Steps(m_window);
    for (const Case& c : cases) {
        Properties().SetPictureSaveMode(2);
        Properties().SetTitle(L"Kept");
        // Cleared after the two setters and before the sheet opens, so that a modified document
        // afterwards is the work of OK, whatever the setters did to the flag.
        m_window.doc->SetModifiedFlag(FALSE);
        // These start with values that the checks reject (page -1, links off, inside on), so a
        // script that stopped early cannot pass by accident.
        int shown = -1;
        std::wstring caption;
        bool linksChecked = false, insideChecked = true;
        // The script records what it sees and presses OK; the comparisons wait until RunCommand
        // has returned and the sheet is closed.
        ASSERT_TRUE(RunCommand(c.command, [&](DWORD, HWND sheet) {
            shown = CurrentPageIndex(sheet);
            caption = WindowText(sheet);
            if (shown == 0) {
                HWND page = CurrentPage(sheet);
                linksChecked = IsChecked(page, IDC_DOCPROP_SAVE_LINKS);
                insideChecked = IsChecked(page, IDC_DOCPROP_SAVE_INSIDE);
            }
            PressButton(sheet, IDOK);
        })) << c.command;
        EXPECT_EQ(c.page, shown) << c.command;
        EXPECT_EQ(kSheetCaption, caption);
        EXPECT_TRUE(m_window.doc->IsModified()) << c.command << ": OK marks the document modified";
        EXPECT_EQ(c.saveModeAfter, Properties().GetPictureSaveMode()) << c.command;
        EXPECT_EQ(L"Kept", Properties().GetTitle()) << c.command;
        if (c.page == 0) {
            EXPECT_TRUE(linksChecked) << "save mode 2 shows the links choice";
            EXPECT_FALSE(insideChecked);
        }
    }
    EXPECT_EQ(stepsBefore, Steps(m_window)) << "the sheet's changes are no undo step";
}

// The watermark command opens the sheet on page 2, so Apply can be read once before General has
// existed and once after ShowPage has brought it up. Nothing is typed between the two readings.
TEST_F(DocPropertiesTest, GeneralPageEnablesApplyAtOnceAndApplyWritesTheTexts)
{
    Properties().SetTitle(L"Old title");
    Properties().SetPictureSaveMode(1);
    bool applyBefore = true, applyEnabled = false;
    // Opened on another page, so that General fills its edits after the
    // system's sheet has set up its buttons.
    ASSERT_TRUE(RunCommand(ID_WATERMARK_PROPERTIES, [&](DWORD thread, HWND sheet) {
        applyBefore = ::IsWindowEnabled(::GetDlgItem(sheet, kApplyButton)) != FALSE;
        HWND page = ShowPage(thread, sheet, 0);
        applyEnabled = ::IsWindowEnabled(::GetDlgItem(sheet, kApplyButton)) != FALSE;
        // The texts include a letter outside ASCII and a line break in the form an edit control
        // uses, so both have to come through the edits unchanged.
        const std::pair<int, const wchar_t*> typed[] = {
            {IDC_DOCPROP_TITLE, L"Survey \u00c5rhus"}, {IDC_DOCPROP_SUBJECT, L"Bridges"},
            {IDC_DOCPROP_AUTHOR, L"Ines"},            {IDC_DOCPROP_COMPANY, L"Quorvan"},
            {IDC_DOCPROP_DESCRIPTION, L"Two\r\nlines"},
        };
        for (const auto& [id, text] : typed)
            Type(page, id, text);
        ClickNow(page, IDC_DOCPROP_SAVE_INSIDE);
        PressButton(sheet, kApplyButton);
        // The script may run on before Apply has been handled, so it waits for one of the written
        // texts; otherwise Cancel could overtake Apply. The result of the wait is not used,
        // because a timeout shows up in the checks below.
        WaitFor([&] { return Properties().GetSubject() == L"Bridges"; }, std::chrono::seconds(60));
        // Cancel after Apply takes nothing back.
        PressButton(sheet, IDCANCEL);
    }));
    EXPECT_FALSE(applyBefore);
    EXPECT_TRUE(applyEnabled) << "filling the edits counts as a change";
    EXPECT_EQ(L"Survey \u00c5rhus", Properties().GetTitle());
    EXPECT_EQ(L"Bridges", Properties().GetSubject());
    EXPECT_EQ(L"Ines", Properties().GetAuthor());
    EXPECT_EQ(L"Quorvan", Properties().GetCompany());
    EXPECT_EQ(L"Two\r\nlines", Properties().GetDescription());
    // The inside choice is written as 0, where the document began with 1.
    EXPECT_EQ(0, Properties().GetPictureSaveMode());
    EXPECT_TRUE(m_window.doc->IsModified());
}

// The title is changed in the edit and then abandoned. Nothing here clears the modified flag after
// SetTitle, so the last check also relies on that setter leaving the document unmodified.
TEST_F(DocPropertiesTest, CancelWritesNothing)
{
    Properties().SetTitle(L"Old title");
    ASSERT_TRUE(RunCommand(ID_DOCUMENT_PROPERTIES, [&](DWORD, HWND sheet) {
        Type(CurrentPage(sheet), IDC_DOCPROP_TITLE, L"New title");
        PressButton(sheet, IDCANCEL);
    }));
    EXPECT_EQ(L"Old title", Properties().GetTitle());
    EXPECT_FALSE(m_window.doc->IsModified());
}

// ---- Title page ----

TEST_F(DocPropertiesTest, TemplateListCaptionsAndTheChosenTemplateIsStored)
{
    struct Installed {
        const wchar_t* title;
        const wchar_t* file;
    };
    // Classic is added first but must be listed second, so the expected order cannot come from the
    // order of adding. The captions are later compared with exactly these two, so the manager must
    // hold no other title page templates at this point.
    const Installed installed[] = {{L"Classic", L"classic.kvt"}, {L"", L"plain.title.kvt"}};
    for (const Installed& t : installed) {
        auto added = std::make_unique<CKavTitlePageTemplate>();
        added->SetTitle(t.title);
        added->SetFileName(t.file);
        // The manager takes ownership of the template; added is empty afterwards.
        CKavTemplateManager::Instance().AddTitlePageTemplate(std::move(added));
    }
    Properties().SetTitlePageTemplateName(L"plain.title.kvt");
    std::vector<std::wstring> captions;
    int selectedAtStart = -1;
    ASSERT_TRUE(RunCommand(ID_DOCUMENT_PROPERTIES, [&](DWORD thread, HWND sheet) {
        HWND page = ShowPage(thread, sheet, 1);
        HWND list = Control(page, IDC_DOCPROP_TEMPLATES);
        const int count = int(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            // The list fills this buffer through the pointer in the item, which works because
            // script and list share one process. It holds 63 characters and the terminator, ample
            // for the captions expected here.
            wchar_t text[64] = L"";
            LVITEMW item = {};
            item.pszText = text;
            item.cchTextMax = 64;
            ::SendMessageW(list, LVM_GETITEMTEXTW, i, reinterpret_cast<LPARAM>(&item));
            captions.push_back(text);
        }
        // Starting at -1 makes the search include row 0. The answer is -1 when no row is selected,
        // which the check below tells apart from the first row.
        selectedAtStart = int(::SendMessageW(list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED));
        // The user's click on the other template.
        const int classic = captions.size() == 2 && captions[1] == L"Classic" ? 1 : 0;
        // The mask limits the change to the selected and focused bits. Setting them by message
        // makes the list notify its parent of the change, as a click on the row does.
        LVITEMW state = {};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        ::SendMessageW(list, LVM_SETITEMSTATE, classic, reinterpret_cast<LPARAM>(&state));
        PressButton(sheet, IDOK);
    }));
    // Sorted by title: the one without a title first, under its file name cut at the first '.'.
    EXPECT_EQ((std::vector<std::wstring>{L"plain", L"Classic"}), captions);
    EXPECT_EQ(0, selectedAtStart) << "the document's template is selected";
    // The document keeps the template's file name, not its title or row, so the stored choice does
    // not depend on how the list is sorted.
    EXPECT_EQ(L"classic.kvt", Properties().GetTitlePageTemplateName());
}

TEST_F(DocPropertiesTest, InsertLogoWithoutALogoAsksForOneAndCancelKeepsTheBoxTicked)
{
    // The box must start unticked and the id at 0, which stands for no picture: the click then
    // ticks the box while there is nothing to insert, and that is the case in which the page asks
    // for a file.
    Properties().SetInsertLogo(false);
    Properties().SetLogoId(0);
    bool asked = false, tickedAfterCancel = false;
    ASSERT_TRUE(RunCommand(ID_DOCUMENT_PROPERTIES, [&](DWORD thread, HWND sheet) {
        HWND page = ShowPage(thread, sheet, 1);
        // The click opens a modal dialog. A click that waited for its handler would not return
        // until that dialog closed, and closing it is this script's next task.
        Click(page, IDC_DOCPROP_INSERT_LOGO);
        HWND files = WaitForThreadWindow(thread, IsFileDialog);
        asked = files != nullptr;
        if (!files)
            return;
        PressButton(files, IDCANCEL);
        // The tick is read after the dialog has gone, so that it shows what the page made of the
        // cancelled choice.
        WaitFor([&] { return !::IsWindow(files) || !::IsWindowVisible(files); });
        tickedAfterCancel = IsChecked(page, IDC_DOCPROP_INSERT_LOGO);
        PressButton(sheet, IDOK);
    }));
    EXPECT_TRUE(asked);
    EXPECT_TRUE(tickedAfterCancel);
    // The flag and the picture are stored separately: the flag may be set while the id is still 0.
    EXPECT_TRUE(Properties().GetInsertLogo());
    EXPECT_EQ(0, Properties().GetLogoId()) << "no path, no picture";
}

TEST_F(DocPropertiesTest, ChosenLogoIsStoredOnceAndDecodesToTheFilesPixels)
{
    // A name outside the ANSI code page.
    const std::wstring logo = m_folder.File(L"logo \u0416\u4e2d.bmp");
    // The pattern gives pixels colours by their position, so a stored picture with mirrored rows,
    // shifted columns or exchanged channels can be noticed.
    ASSERT_TRUE(WriteFileBytes(logo, MakePatternBmp(24, 16)));
    CImageManager& images = GetImageManager();
    // The cache may already hold files of this run, so the checks below compare with this count
    // and not with zero.
    const int cacheFilesBefore = CountCacheFiles(images);
    int32_t firstId = 0;
    int cacheFilesAfterFirst = 0;
    ASSERT_TRUE(RunCommand(ID_DOCUMENT_PROPERTIES, [&](DWORD thread, HWND sheet) {
        HWND page = ShowPage(thread, sheet, 1);
        Click(page, IDC_DOCPROP_BROWSE_LOGO);
        if (!ChooseFile(thread, logo))
            return;
        PressButton(sheet, kApplyButton);
        // An id other than 0 is the sign that Apply has stored the picture. The id and the file
        // count are taken right after it, before the same file is chosen again, and serve as the
        // values the second round must leave alone.
        WaitFor([&] { return Properties().GetLogoId() != 0; }, std::chrono::seconds(60));
        firstId = Properties().GetLogoId();
        cacheFilesAfterFirst = CountCacheFiles(images);
        // The same file again.
        Click(page, IDC_DOCPROP_BROWSE_LOGO);
        if (!ChooseFile(thread, logo))
            return;
        PressButton(sheet, IDOK);
    }));
    EXPECT_NE(0, firstId);
    EXPECT_TRUE(Properties().GetInsertLogo()) << "choosing a logo ticks the box";
    EXPECT_EQ(firstId, Properties().GetLogoId()) << "the same file is not stored again";
    // One new file after the first choice and none after the second: the repeated choice must find
    // the stored picture again, not just return an equal id.
    EXPECT_EQ(cacheFilesBefore + 1, cacheFilesAfterFirst);
    EXPECT_EQ(cacheFilesAfterFirst, CountCacheFiles(images));

    // The picture is read back by its id through the image manager, so storing and decoding are
    // both covered.
    RasterImagePtr stored = images.ReadFullImage(uint32_t(Properties().GetLogoId()));
    ASSERT_NE(nullptr, stored);
    ASSERT_EQ(24, stored->width);
    ASSERT_EQ(16, stored->height);
    const uint8_t* pixels = RasterImagePixels(stored.get());
    // The four corners and one inner point: a picture turned upside down would exchange 0,0 with
    // 0,15, and a mirrored one 0,0 with 23,0.
    for (auto [x, y] : {std::pair{0, 0}, {23, 0}, {0, 15}, {11, 7}, {23, 15}}) {
        const Rgb expected = PatternColour(x, y);
        // Pixels take four bytes with blue first, and rows are bytesPerRow apart, which may exceed
        // the width times four. With rows of 96 bytes, the point 11,7 lies at 7 * 96 + 11 * 4 =
        // 716.
        const uint8_t* bgr = pixels + y * stored->bytesPerRow + x * 4;
        EXPECT_EQ(expected.blue, bgr[0]) << x << "," << y;
        EXPECT_EQ(expected.green, bgr[1]) << x << "," << y;
        EXPECT_EQ(expected.red, bgr[2]) << x << "," << y;
    }
}

// The preview of the page's logo painted into a bitmap of the control's size.
PreviewPixels PaintPreview(CDocPropertiesPage2& page)
{
    // Hands the control, its paint function and the page as that function's context to the
    // three-argument overload, which does the painting.
    return PaintPreview(page.GetLogoPreview(), &PaintLogoPreview, &page);
}

TEST_F(DocPropertiesTest, LogoPreviewFitsWideAndTallPicturesInsideTheFrame)
{
    struct Case {
        const char* name;
        int width, height;
        bool wide;
    };
    // The first picture is four times as wide as high, the second four times as high as wide, so
    // each side of the frame limits the fit once.
    const Case cases[] = {{"wide", 240, 60, true}, {"tall", 50, 200, false}};
    for (const Case& c : cases) {
        // The name is widened character by character, which is right for these plain ASCII names.
        const std::wstring logo = m_folder.File(std::wstring(c.name, c.name + strlen(c.name)) + L".bmp");
        ASSERT_TRUE(WriteFileBytes(logo, MakeSolidBmp(c.width, c.height, Rgb{200, 0, 0})));
        // The sheet is built here and not opened through its command, because the test needs the
        // page object itself to ask for the logo's path and to paint its preview.
        CDocProperties sheet(kSheetCaption, m_app->m_pMainWnd, m_window.doc);
        auto* page = dynamic_cast<CDocPropertiesPage2*>(sheet.GetSheetPage(1));
        ASSERT_NE(nullptr, page);
        PreviewPixels painted;
        ModalSteps steps;
        // DoModal below does not return until the sheet is closed, so the steps are queued
        // beforehand. Each names the caption of the window it is meant for: the sheet, the file
        // dialog, then the sheet again.
        steps.Then(kSheetCaption, [&](HWND window) { ModalSteps::Press(CurrentPage(window), IDC_DOCPROP_BROWSE_LOGO); });
        steps.Then(L"Open", [&](HWND files) {
            TypeFileName(files, logo);
            ModalSteps::Press(files, IDOK);
        });
        // The page may not have taken over the path when this step first runs, so it queues itself
        // again until GetLogoPath gives the chosen file. It is a std::function because a lambda
        // held in an auto variable cannot refer to itself, and it must outlive DoModal, as the
        // queued steps use it by reference.
        std::function<void(HWND)> paintWhenChosen = [&](HWND window) {
            if (page->GetLogoPath() != logo) {
                steps.Then(kSheetCaption, paintWhenChosen);
                return;
            }
            painted = PaintPreview(*page);
            ModalSteps::Press(window, IDCANCEL);
        };
        steps.Then(kSheetCaption, paintWhenChosen);
        // The logo page must be in front before the first step runs, because that step looks for
        // the browse button on the current page.
        sheet.SetActivePage(1);
        steps.Start();
        sheet.DoModal();
        steps.Stop();
        ASSERT_TRUE(steps.AllRan()) << c.name;
        // Stops here if nothing was painted; the positions and margins below also need a preview
        // of some size.
        ASSERT_GT(painted.width, 20) << c.name;
        const int w = painted.width, h = painted.height;
        for (auto [x, y] : {std::pair{1, h / 2}, {w - 1, h / 2}, {w / 2, 1}, {w / 2, h - 1}})
            EXPECT_TRUE(IsDark(painted.At(x, y))) << c.name << ": the frame at " << x << "," << y;
        // The bounds of the pixels in exactly the picture's colour. Right and bottom lie one past
        // the last such pixel, so left is less than right only if at least one was found.
        const RECT red = painted.Extent(RGB(200, 0, 0));
        ASSERT_LT(red.left, red.right) << c.name << ": the picture is drawn";
        EXPECT_GE(red.left, 2) << c.name << ": inside the frame";
        EXPECT_GE(red.top, 2) << c.name;
        EXPECT_LE(red.right, w - 1) << c.name;
        EXPECT_LE(red.bottom, h - 1) << c.name;
        const int redWidth = red.right - red.left, redHeight = red.bottom - red.top;
        // The long side fills the frame, the short side keeps the proportions,
        // centred in the frame's inside with two units more before than after
        // (the fit places from the frame's outer edge), give or take a
        // rounded unit.
        const double ratio = double(c.width) / c.height;
        if (c.wide) {
            // Six units are allowed for the frame and the margins on both sides together.
            EXPECT_GE(redWidth, w - 6) << c.name;
            EXPECT_NEAR(redWidth / ratio, redHeight, 3) << c.name;
            // Space above minus space below, each measured from two units inside the edge. With
            // the numbers of the wide case in LogoPreviewFit, a top of 40.5 and a height of 23 in
            // a box of 102 give 38.5 above and 36.5 below, a difference of 2.
            EXPECT_NEAR((red.top - 2) - (h - 2 - red.bottom), 2, 1) << c.name << ": centred";
            EXPECT_EQ(RGB(220, 220, 220), painted.At(w / 2, 3)) << c.name << ": grey above";
        } else {
            EXPECT_GE(redHeight, h - 6) << c.name;
            EXPECT_NEAR(redHeight * ratio, redWidth, 3) << c.name;
            EXPECT_NEAR((red.left - 2) - (w - 2 - red.right), 2, 1) << c.name << ": centred";
            EXPECT_EQ(RGB(220, 220, 220), painted.At(3, h / 2)) << c.name << ": grey beside";
        }
    }
}

// Checks the fit's arithmetic alone, without a sheet or a painted control.
TEST(LogoPreviewFit, KeepsThePictureInsideTheFrame)
{
    struct Case {
        int w, h, pw, ph;
        double x, y, width, height;
    };
    // Box size, picture size, then the expected place. On a side with spare room the picture's
    // middle is at 52 and not at 51, the middle of 102: 3 + 98 / 2 for the square, 40.5 + 23 / 2
    // for the wide one. The tall case is the wide one with the axes exchanged.
    const Case cases[] = {
        // A square picture in a square box: centred with a two-pixel margin.
        {102, 102, 10, 10, 3, 3, 98, 98},
        // Wide: the full width, the height by the proportions.
        {102, 102, 400, 100, 2, 40.5, 99, 23},
        // Tall: the full height.
        {102, 102, 100, 400, 40.5, 2, 23, 99},
    };
    for (const Case& c : cases) {
        const LogoPreviewPlace place = FitLogoPreview(c.w, c.h, c.pw, c.ph);
        EXPECT_DOUBLE_EQ(c.x, place.x) << c.pw << "x" << c.ph;
        EXPECT_DOUBLE_EQ(c.y, place.y) << c.pw << "x" << c.ph;
        EXPECT_DOUBLE_EQ(c.width, place.width) << c.pw << "x" << c.ph;
        EXPECT_DOUBLE_EQ(c.height, place.height) << c.pw << "x" << c.ph;
    }
}

TEST(TitlePageTemplateCaption, IsTheTitleElseTheFileNameUpToItsFirstDot)
{
    // An empty title selects the file name. The cut is at the first dot, so two.dots.kvt gives two
    // and not two.dots, and a name without a dot is used whole. In the first row title and file
    // differ in their capital, which shows that the title was taken.
    const struct {
        const wchar_t* title;
        const wchar_t* file;
        const wchar_t* caption;
    } cases[] = {
        {L"Classic", L"classic.kvt", L"Classic"},
        {L"", L"plain.kvt", L"plain"},
        {L"", L"two.dots.kvt", L"two"},
        {L"", L"nodot", L"nodot"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.caption, TitlePageTemplateCaption(c.title, c.file)) << c.file;
}

// ---- Page ----

TEST(PageLength, ReadsTheLeadingNumberInItsUnit)
{
    // With kTyped the text after the number decides: in and inch multiply by 25.4, so 8.5 becomes
    // 215.9, while no unit, mm or a capitalised In leave the number as millimetres. With kInches a
    // bare 11 is already inches and gives 279.4. Empty text, text without a number, zero,
    // negative, infinite and overflowing values all give 0, so 0 means no usable length.
    const struct {
        const wchar_t* text;
        PageLengthUnit unit;
        double millimetres;
    } cases[] = {
        {L"8.5 in", PageLengthUnit::kTyped, 215.9},
        {L"8.5", PageLengthUnit::kTyped, 8.5},
        {L"8.5 inch", PageLengthUnit::kTyped, 215.9},
        {L"8.5in", PageLengthUnit::kTyped, 215.9},
        {L"8.5 In", PageLengthUnit::kTyped, 8.5},
        {L"210 mm", PageLengthUnit::kTyped, 210},
        {L"11 in ", PageLengthUnit::kInches, 279.4},
        {L"11", PageLengthUnit::kInches, 279.4},
        {L"148 mm", PageLengthUnit::kMillimetres, 148},
        {L"", PageLengthUnit::kTyped, 0},
        {L"abc", PageLengthUnit::kTyped, 0},
        {L"0 mm", PageLengthUnit::kTyped, 0},
        {L"-5 mm", PageLengthUnit::kTyped, 0},
        {L"inf", PageLengthUnit::kTyped, 0},
        {L"1e999", PageLengthUnit::kTyped, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.millimetres, ReadPageLength(c.text, c.unit), 1e-9) << c.text;
}

TEST_F(DocPropertiesTest, CustomSizeTextsGiveTheSheetsPageSizeAndAreStoredAsTyped)
{
    // The two edits are read separately, so inches and millimetres may be mixed, as in the last
    // row. A bare number counts as millimetres.
    const struct {
        const wchar_t* width;
        const wchar_t* height;
        double widthMm, heightMm;
    } cases[] = {
        {L"8.5 in", L"11 in", 215.9, 279.4},
        {L"8.5", L"11", 8.5, 11},
        {L"8.5 inch", L"297 mm", 215.9, 297},
    };
    for (const auto& c : cases) {
        // Every pass starts from 100 mm on both sides, so the texts found afterwards cannot be
        // left over from the pass before.
        UseCustomSize(L"100 mm", L"100 mm", kOrientationPortrait);
        // The sheet object outlives its window, so the page size it worked out can still be read
        // after OK.
        CDocProperties sheet(kSheetCaption, m_app->m_pMainWnd, m_window.doc);
        EXPECT_EQ(IDOK, RunSheet(sheet, 4, [&](DWORD, HWND window) {
            HWND page = CurrentPage(window);
            // Type gets letters into the edit, which the edit refuses when they arrive as WM_CHAR
            // (see LengthEditsTakeOnlyDigitsAndThePoint).
            Type(page, IDC_DOCPROP_WIDTH, c.width);
            Type(page, IDC_DOCPROP_HEIGHT, c.height);
            PressButton(window, IDOK);
        })) << c.width;
        // The sheet answers in millimetres while the document keeps the typed words; the small
        // tolerance allows for rounding in the multiplication by 25.4.
        EXPECT_NEAR(c.widthMm, sheet.GetPageWidth(), 1e-9) << c.width;
        EXPECT_NEAR(c.heightMm, sheet.GetPageHeight(), 1e-9) << c.height;
        EXPECT_EQ(kPageSizeCustom, Properties().GetPageSizeKind());
        EXPECT_EQ(c.width, Properties().GetCustomWidthText());
        EXPECT_EQ(c.height, Properties().GetCustomHeightText());
    }
}

TEST_F(DocPropertiesTest, PredefinedRowsShowTheirTextsAndGiveTheSheetsPageSize)
{
    // One row measured in inches and one in millimetres. The row is the index in the size list,
    // and that index is what the document stores.
    const struct {
        int row;
        const wchar_t* width;
        const wchar_t* height;
        double widthMm, heightMm;
    } cases[] = {
        {0, L"8.5 in", L"11 in", 215.9, 279.4},
        {5, L"210 mm", L"297 mm", 210, 297},
    };
    for (const auto& c : cases) {
        UseCustomSize(L"100 mm", L"100 mm", kOrientationPortrait);
        std::wstring shownWidth, shownHeight;
        bool editsEnabled = true, comboEnabled = false;
        CDocProperties sheet(kSheetCaption, m_app->m_pMainWnd, m_window.doc);
        EXPECT_EQ(IDOK, RunSheet(sheet, 4, [&](DWORD, HWND window) {
            HWND page = CurrentPage(window);
            // The kind is switched before the row is picked. From then on the edits just display
            // the chosen row's texts and are disabled, while the size list can be used.
            ClickNow(page, IDC_DOCPROP_PREDEFINED);
            PickRow(page, IDC_DOCPROP_SIZES, c.row);
            shownWidth = Text(page, IDC_DOCPROP_WIDTH);
            shownHeight = Text(page, IDC_DOCPROP_HEIGHT);
            editsEnabled = ::IsWindowEnabled(Control(page, IDC_DOCPROP_WIDTH)) != FALSE;
            comboEnabled = ::IsWindowEnabled(Control(page, IDC_DOCPROP_SIZES)) != FALSE;
            PressButton(window, IDOK);
        })) << c.row;
        EXPECT_EQ(c.width, shownWidth);
        EXPECT_EQ(c.height, shownHeight);
        EXPECT_FALSE(editsEnabled);
        EXPECT_TRUE(comboEnabled);
        EXPECT_NEAR(c.widthMm, sheet.GetPageWidth(), 1e-9) << c.row;
        EXPECT_NEAR(c.heightMm, sheet.GetPageHeight(), 1e-9) << c.row;
        EXPECT_EQ(kPageSizePredefined, Properties().GetPageSizeKind());
        EXPECT_EQ(c.row, Properties().GetPageSizeRow());
    }
}

TEST_F(DocPropertiesTest, LandscapeSwapsTheTextsOnceAndCancelTurnsThePrinterBack)
{
    // The printer's orientation is kept outside the document, so it is set to a known value here
    // and again after each case.
    ASSERT_TRUE(SetPrinterOrientation(DMORIENT_PORTRAIT)) << "the test prefix has a printer";
    struct Case {
        const char* name;
        int endButton;
        short printerAfter;
        int32_t orientationAfter;
    };
    const Case cases[] = {
        {"cancel", IDCANCEL, DMORIENT_PORTRAIT, kOrientationPortrait},
        {"ok", IDOK, DMORIENT_LANDSCAPE, kOrientationLandscape},
    };
    for (const Case& c : cases) {
        // The page's orientation and the document's print orientation are two settings; both go
        // back to portrait, since the ok case must change both and the cancel case neither.
        UseCustomSize(L"100 mm", L"200 mm", kOrientationPortrait);
        Properties().SetPrintOrientation(kOrientationPortrait);
        std::wstring once[2], twice[2];
        short printerWhileOpen = 0;
        CDocProperties sheet(kSheetCaption, m_app->m_pMainWnd, m_window.doc);
        RunSheet(sheet, 4, [&](DWORD, HWND window) {
            HWND page = CurrentPage(window);
            ClickNow(page, IDC_DOCPROP_LANDSCAPE);
            once[0] = Text(page, IDC_DOCPROP_WIDTH);
            once[1] = Text(page, IDC_DOCPROP_HEIGHT);
            // Landscape is already chosen, so this click must not swap again: 100 by 200 became
            // 200 by 100 with the first click and has to stay so.
            ClickNow(page, IDC_DOCPROP_LANDSCAPE);
            twice[0] = Text(page, IDC_DOCPROP_WIDTH);
            twice[1] = Text(page, IDC_DOCPROP_HEIGHT);
            // Read while the sheet is still open, because the printer is turned by the click
            // itself and not by OK. That is why Cancel has something to turn back.
            printerWhileOpen = GetPrinterOrientation();
            PressButton(window, c.endButton);
        });
        EXPECT_EQ(L"200 mm", once[0]) << c.name;
        EXPECT_EQ(L"100 mm", once[1]) << c.name;
        EXPECT_EQ(L"200 mm", twice[0]) << c.name << ": a second click changes nothing";
        EXPECT_EQ(L"100 mm", twice[1]) << c.name;
        EXPECT_EQ(DMORIENT_LANDSCAPE, printerWhileOpen) << c.name << ": the printer follows at once";
        EXPECT_EQ(c.printerAfter, GetPrinterOrientation()) << c.name;
        EXPECT_EQ(c.orientationAfter, Properties().GetOrientation()) << c.name;
        EXPECT_EQ(c.orientationAfter, Properties().GetPrintOrientation()) << c.name;
        // The ok case leaves the printer in landscape. EXPECT failures do not end the test, so
        // this line is reached after them too.
        SetPrinterOrientation(DMORIENT_PORTRAIT);
    }
}

TEST_F(DocPropertiesTest, SameAsPrinterShowsA4ForAPrinterOfNoSize)
{
    UseCustomSize(L"100 mm", L"200 mm", kOrientationPortrait);
    // GetPrinterPageSize returns a reference, so this assignment replaces the size the application
    // holds. Zero by zero stands for a printer that reports no size.
    m_app->GetPrinterPageSize() = PrinterPageSize{0, 0};
    std::wstring shown[2];
    bool editsEnabled = true;
    CDocProperties sheet(kSheetCaption, m_app->m_pMainWnd, m_window.doc);
    EXPECT_EQ(IDOK, RunSheet(sheet, 4, [&](DWORD, HWND window) {
        HWND page = CurrentPage(window);
        ClickNow(page, IDC_DOCPROP_SAME_AS_PRINTER);
        shown[0] = Text(page, IDC_DOCPROP_WIDTH);
        shown[1] = Text(page, IDC_DOCPROP_HEIGHT);
        editsEnabled = ::IsWindowEnabled(Control(page, IDC_DOCPROP_WIDTH)) != FALSE;
        PressButton(window, IDOK);
    }));
    // The printer's size is shown as plain millimetres with two decimals and no unit, unlike the
    // texts of the predefined rows.
    EXPECT_EQ(L"210.00", shown[0]);
    EXPECT_EQ(L"297.00", shown[1]);
    EXPECT_FALSE(editsEnabled);
    EXPECT_EQ(kPageSizePrinter, Properties().GetPageSizeKind());
    EXPECT_NEAR(210, sheet.GetPageWidth(), 1e-9);
}

TEST_F(DocPropertiesTest, ABadWidthKeepsTheSheetOnThePageWithTheFocusInTheWidth)
{
    UseCustomSize(L"100 mm", L"200 mm", kOrientationPortrait);
    // The warning is recognised by the text of its resource, so the test does not depend on the
    // wording.
    const CString invalid = LoadText(IDS_VALID_NUMBER);
    bool warned = false, stayed = false, focusInWidth = false;
    CDocProperties sheet(kSheetCaption, m_app->m_pMainWnd, m_window.doc);
    // OK is refused because of the width, so the sheet ends through the script's own Cancel and
    // returns IDCANCEL.
    EXPECT_EQ(IDCANCEL, RunSheet(sheet, 4, [&](DWORD thread, HWND window) {
        HWND page = CurrentPage(window);
        Type(page, IDC_DOCPROP_WIDTH, L"abc");
        PressButton(window, IDOK);
        HWND box = WaitForThreadWindow(thread, MessageBoxShowing(invalid.GetString()));
        warned = box != nullptr;
        if (!box)
            return;
        PressButton(box, IDOK);
        WaitFor([&] { return !::IsWindow(box) || !::IsWindowVisible(box); });
        // The same page window must still be the current one; a sheet that had closed or changed
        // its page would fail here.
        stayed = ::IsWindowVisible(window) && CurrentPage(window) == page;
        // The focus may reach the edit some time after the box has gone, so it is waited for. It
        // is asked for by thread, because GetFocus would answer for the script's own thread.
        focusInWidth = WaitFor([&] { return FocusOf(thread) == Control(page, IDC_DOCPROP_WIDTH); },
                               std::chrono::seconds(60));
        PressButton(window, IDCANCEL);
    }));
    EXPECT_TRUE(warned);
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(focusInWidth);
    EXPECT_EQ(L"100 mm", Properties().GetCustomWidthText());
    EXPECT_FALSE(m_window.doc->IsModified());
}

TEST_F(DocPropertiesTest, LengthEditsTakeOnlyDigitsAndThePoint)
{
    // The width starts empty, so the text at the end consists of accepted characters alone.
    UseCustomSize(L"", L"200 mm", kOrientationPortrait);
    std::wstring typed;
    CDocProperties sheet(kSheetCaption, m_app->m_pMainWnd, m_window.doc);
    RunSheet(sheet, 4, [&](DWORD, HWND window) {
        HWND width = Control(CurrentPage(window), IDC_DOCPROP_WIDTH);
        // The characters are sent one at a time as WM_CHAR, which passes them through the edit's
        // filter. Of 1a2.5 x- the edit keeps 12.5, and the Backspace that follows removes the 5
        // and leaves 12. with its point.
        for (wchar_t ch : std::wstring(L"1a2.5 x-"))
            ::SendMessageW(width, WM_CHAR, ch, 0);
        ::SendMessageW(width, WM_CHAR, VK_BACK, 0);
        typed = WindowText(width);
        PressButton(window, IDCANCEL);
    });
    EXPECT_EQ(L"12.", typed) << "letters, blanks and signs are refused; Backspace works";
}

TEST_F(DocPropertiesTest, PrintSetupTurnsThePageToThePrintersOrientation)
{
    ASSERT_TRUE(SetPrinterOrientation(DMORIENT_PORTRAIT));
    UseCustomSize(L"100 mm", L"200 mm", kOrientationPortrait);
    bool asked = false, landscape = false;
    std::wstring shown[2];
    CDocProperties sheet(kSheetCaption, m_app->m_pMainWnd, m_window.doc);
    RunSheet(sheet, 4, [&](DWORD thread, HWND window) {
        HWND page = CurrentPage(window);
        Click(page, IDC_DOCPROP_PRINT_SETUP);
        // The system's Print Setup is recognised as a dialog that has the control rad2, its
        // landscape button.
        HWND setup = WaitForThreadWindow(thread, [](HWND w) { return IsDialogClass(w) && ::GetDlgItem(w, rad2); });
        asked = setup != nullptr;
        if (!setup)
            return;
        ::SendMessageW(::GetDlgItem(setup, rad2), BM_CLICK, 0, 0);
        PressButton(setup, IDOK);
        // The page takes over the orientation after Print Setup has closed, so the script waits
        // for the tick before it reads the swapped texts.
        landscape = WaitFor([&] { return IsChecked(page, IDC_DOCPROP_LANDSCAPE); }, std::chrono::seconds(60));
        shown[0] = Text(page, IDC_DOCPROP_WIDTH);
        shown[1] = Text(page, IDC_DOCPROP_HEIGHT);
        PressButton(window, IDCANCEL);
    });
    EXPECT_TRUE(asked);
    EXPECT_TRUE(landscape);
    EXPECT_EQ(L"200 mm", shown[0]);
    EXPECT_EQ(L"100 mm", shown[1]);
    // Print Setup had turned the printer to landscape, and cancelling the sheet undoes that as
    // well, just as it does for a click on the page's own landscape button.
    EXPECT_EQ(DMORIENT_PORTRAIT, GetPrinterOrientation()) << "Cancel turns the printer back";
    EXPECT_EQ(kOrientationPortrait, Properties().GetOrientation()) << "the document's own Print Setup was not run";
    EXPECT_FALSE(m_window.doc->IsModified());
}
