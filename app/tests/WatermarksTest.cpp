// The Watermarks and Generate Report pages of the document properties sheet
// and the watermark dialog, driven as a user would on a document of the
// running application, and the watermark preview's pixels.

#include "SheetSteps.h"

#include "app/DocPropertiesWatermarks.h"
#include "app/KavControlsWnd.h"
#include "app/KavPicThreadWin.h"
#include "app/PreviewDrawing.h"
#include "app/TextStyleControls.h"
#include "app/WatermarkPropDlg.h"
#include "resources/Watermarks.h"
#include "resources/QuilletResource.h"

#include "base/images/ImageManager.h"
#include "testenv/support/TestFiles.h"
#include "testenv/support/TestPictures.h"
#include "document/model/Picture.h"
#include "document/model/Watermark.h"
#include "document/prefs/KavPrefs.h"
#include "toolkit/tests/ModalSteps.h"

namespace {

constexpr wchar_t kDialogCaption[] = L"Watermark properties";
constexpr COLORREF kRed = RGB(200, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 200);
constexpr COLORREF kBackground = RGB(255, 0, 255);  // outside the preview's box
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Text is smoothed: any strongly red pixel counts.
bool IsRed(COLORREF pixel)
{
    // kRed itself passes with 200, 0, 0. The magenta background fails because of its blue, and
    // white fails because of its green, so neither the page nor its surroundings count.
    return GetRValue(pixel) > 140 && GetGValue(pixel) < 90 && GetBValue(pixel) < 90;
}

bool Gone(HWND window)
{
    // A window that is only hidden counts as gone too, so the wait does not depend on when the
    // window is finally destroyed.
    return WaitFor([&] { return !::IsWindow(window) || !::IsWindowVisible(window); });
}

// The watermark dialog opened from the page by a posted click on button.
HWND OpenDialog(DWORD thread, HWND page, int button)
{
    // The click is posted, so this thread is not held up while the dialog runs. The result is null
    // when no such dialog shows in time.
    Click(page, button);
    return WaitForThreadWindow(thread, DialogTitled(kDialogCaption));
}

void CloseWith(HWND dialog, int button)
{
    // Waits until the dialog has gone, so the next step does not find the old window when it looks
    // for one with the same caption.
    PressButton(dialog, button);
    Gone(dialog);
}

// Answers the message box showing text with button; false when none showed.
bool Answer(DWORD thread, UINT textId, int button)
{
    // Looks for the box by its text, so a box with another message is not answered by mistake and
    // the caller gets false.
    HWND box = WaitForThreadWindow(thread, MessageBoxShowing(LoadText(textId).GetString()));
    if (!box)
        return false;
    CloseWith(box, button);
    return true;
}

// A click on a list row, with the notification the list sends.
void PickListRow(HWND page, int id, int row)
{
    // LB_SETCURSEL changes the selection without telling the parent, so the page would not notice
    // it. The notification is therefore sent by hand.
    HWND list = Control(page, id);
    ::SendMessageW(list, LB_SETCURSEL, row, 0);
    ::SendMessageW(page, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

bool IsEnabled(HWND page, int id)
{
    return ::IsWindowEnabled(Control(page, id)) != FALSE;
}

HWND ComboEdit(HWND page, int id)
{
    // cbSize has to be filled in first, or GetComboBoxInfo fails and the result is null.
    COMBOBOXINFO info = {};
    info.cbSize = sizeof info;
    return ::GetComboBoxInfo(Control(page, id), &info) ? info.hwndItem : nullptr;
}

void TypeKeys(HWND edit, const std::wstring& keys)
{
    // Sends the characters one by one, as the keyboard would. Each can then be refused by the
    // edit, which setting the whole text at once would not show.
    for (wchar_t key : keys)
        ::SendMessageW(edit, WM_CHAR, key, 0);
}

std::unique_ptr<CKavWatermark> MakeWatermark(const std::wstring& name, int32_t type)
{
    auto mark = std::make_unique<CKavWatermark>();
    mark->SetName(name);
    mark->SetType(type);
    return mark;
}

bool Has(const PreviewPixels& pixels, COLORREF colour)
{
    // A colour that is nowhere in the picture gives an empty extent, whose left is not less than
    // its right.
    const RECT box = pixels.Extent(colour);
    return box.left < box.right;
}

}  // namespace

class WatermarksTest : public DocPropertiesTest {
protected:
    void TearDown() override
    {
        // Picture threads may still be running when a test ends. They are waited for before the
        // base class takes the document and the window down.
        PumpUntil([] { return CKavPicThreadWin::GetLiveCount() == 0; });
        DocPropertiesTest::TearDown();
    }

    // A solid picture of width x height registered with the image manager.
    int32_t AddPicture(const std::wstring& name, int width, int height, COLORREF colour)
    {
        const std::wstring path = m_folder.File(name + L".bmp");
        EXPECT_TRUE(WriteFileBytes(path, MakeSolidBmp(width, height,
                                                      Rgb{GetRValue(colour), GetGValue(colour), GetBValue(colour)})));
        // The id stands for this picture in the image manager, and a watermark refers to its
        // picture by that id alone.
        return int32_t(GetImageManager().AddImageFile(path));
    }

    // The watermark dialog on mark, with script acting on it from a thread.
    INT_PTR RunDialog(CKavWatermark& mark, CDocProperties& sheet, const std::function<void(DWORD, HWND)>& script)
    {
        // The dialog gets mark itself and not a copy, so after OK the caller reads the results
        // from the object it passed in.
        CWatermarkPropDlg dialog(&mark, &sheet, m_app->m_pMainWnd);
        return RunScripted(kDialogCaption, [&] { return dialog.DoModal(); }, script);
    }

    // The sheet is returned as a temporary and so is built straight in the caller's variable, tied
    // to the open document.
    CDocProperties MakeSheet() { return CDocProperties(kSheetCaption, m_app->m_pMainWnd, m_window.doc); }
};

// ---- Watermarks page ----

TEST_F(WatermarksTest, AddedWatermarksAreNumberedByTheListSoTwoCanShareAName)
{
    // The numbering depends on how many entries the list has, so the test has to begin with an
    // empty one.
    Properties().GetWatermarks().clear();
    std::vector<std::wstring> offered, listed;
    bool removed = false;
    ASSERT_TRUE(RunCommand(ID_WATERMARK_PROPERTIES, [&](DWORD thread, HWND sheet) {
        HWND page = CurrentPage(sheet);
        // Notes the name the dialog offers before accepting it unchanged. Without a dialog nothing
        // is added to offered, which the comparison below then shows.
        const auto add = [&] {
            HWND dialog = OpenDialog(thread, page, IDC_WM_ADD);
            if (!dialog)
                return;
            offered.push_back(Text(dialog, IDC_WMD_NAME));
            CloseWith(dialog, IDOK);
        };
        add();
        add();
        // Takes out Watermark1 and leaves one entry. The next name is the count plus one, so
        // Watermark2 is offered again while another Watermark2 is still listed.
        PickListRow(page, IDC_WM_LIST, 0);
        Click(page, IDC_WM_REMOVE);
        removed = Answer(thread, IDS_DELETE_WATERMARK, IDYES);
        add();
        listed = ListBoxTexts(Control(page, IDC_WM_LIST));
        PressButton(sheet, IDOK);
    }));
    EXPECT_TRUE(removed);
    EXPECT_EQ((std::vector<std::wstring>{L"Watermark1", L"Watermark2", L"Watermark2"}), offered);
    EXPECT_EQ((std::vector<std::wstring>{L"Watermark2", L"Watermark2"}), listed);
    const auto& stored = Properties().GetWatermarks();
    ASSERT_EQ(2u, stored.size());
    EXPECT_EQ(L"Watermark2", stored[0]->GetName());
    EXPECT_EQ(L"Watermark2", stored[1]->GetName());
    EXPECT_TRUE(m_window.doc->IsModified());
}

TEST_F(WatermarksTest, RemovingTheOnlyWatermarkAsksFirstThenDisablesPropertiesAndRemove)
{
    Properties().GetWatermarks().clear();
    Properties().GetWatermarks().push_back(MakeWatermark(L"Only", kWatermarkText));
    // The starting values are the opposite of what is expected, so a script that ends early cannot
    // pass by accident.
    int countAfterNo = -1, countAfterYes = -1, selection = 0;
    bool enabledAfterNo = false, propertiesEnabled = true, removeEnabled = true;
    ASSERT_TRUE(RunCommand(ID_WATERMARK_PROPERTIES, [&](DWORD thread, HWND sheet) {
        HWND page = CurrentPage(sheet);
        HWND list = Control(page, IDC_WM_LIST);
        // No row is picked first: the page must have selected the only watermark itself for Remove
        // to work.
        Click(page, IDC_WM_REMOVE);
        if (!Answer(thread, IDS_DELETE_WATERMARK, IDNO))
            return;
        // After No the entry must still be there and still be selected, which shows in both
        // buttons staying enabled.
        countAfterNo = int(::SendMessageW(list, LB_GETCOUNT, 0, 0));
        enabledAfterNo = IsEnabled(page, IDC_WM_PROPERTIES) && IsEnabled(page, IDC_WM_REMOVE);
        Click(page, IDC_WM_REMOVE);
        if (!Answer(thread, IDS_DELETE_WATERMARK, IDYES))
            return;
        countAfterYes = int(::SendMessageW(list, LB_GETCOUNT, 0, 0));
        selection = int(::SendMessageW(list, LB_GETCURSEL, 0, 0));
        propertiesEnabled = IsEnabled(page, IDC_WM_PROPERTIES);
        removeEnabled = IsEnabled(page, IDC_WM_REMOVE);
        PressButton(sheet, IDCANCEL);
    }));
    EXPECT_EQ(1, countAfterNo);
    EXPECT_TRUE(enabledAfterNo);
    EXPECT_EQ(0, countAfterYes);
    EXPECT_EQ(LB_ERR, selection) << "no selection is left";
    EXPECT_FALSE(propertiesEnabled);
    EXPECT_FALSE(removeEnabled);
    EXPECT_EQ(1u, Properties().GetWatermarks().size()) << "the sheet's Cancel writes nothing";
}

TEST_F(WatermarksTest, CancelInTheDialogLeavesTheListAsItWas)
{
    Properties().GetWatermarks().clear();
    auto mark = MakeWatermark(L"Mark", kWatermarkText);
    mark->SetText(L"Draft");
    mark->SetPlacement(4);
    Properties().GetWatermarks().push_back(std::move(mark));
    std::vector<std::wstring> listed;
    bool propertiesRan = false, addRan = false;
    ASSERT_TRUE(RunCommand(ID_WATERMARK_PROPERTIES, [&](DWORD thread, HWND sheet) {
        HWND page = CurrentPage(sheet);
        // The only entry is selected when the page opens, so Properties must show the values of
        // Mark.
        if (HWND dialog = OpenDialog(thread, page, IDC_WM_PROPERTIES)) {
            propertiesRan = Text(dialog, IDC_WMD_NAME) == L"Mark" && Text(dialog, IDC_WMD_TEXT) == L"Draft";
            Type(dialog, IDC_WMD_NAME, L"Changed");
            Type(dialog, IDC_WMD_TEXT, L"Final");
            // Changes a name, a text and a place, so that each kind of control has something for
            // Cancel to throw away.
            ClickNow(dialog, IDC_WMD_PLACE_LAST);
            CloseWith(dialog, IDCANCEL);
        }
        if (HWND dialog = OpenDialog(thread, page, IDC_WM_ADD)) {
            addRan = true;
            CloseWith(dialog, IDCANCEL);
        }
        listed = ListBoxTexts(Control(page, IDC_WM_LIST));
        // OK on the sheet writes the page's list into the document. Anything the cancelled dialogs
        // had let through would therefore show in the stored watermark.
        PressButton(sheet, IDOK);
    }));
    EXPECT_TRUE(propertiesRan) << "the dialog shows the selected watermark";
    EXPECT_TRUE(addRan);
    EXPECT_EQ((std::vector<std::wstring>{L"Mark"}), listed);
    const auto& stored = Properties().GetWatermarks();
    ASSERT_EQ(1u, stored.size());
    EXPECT_EQ(L"Mark", stored[0]->GetName());
    EXPECT_EQ(L"Draft", stored[0]->GetText());
    EXPECT_EQ(4, stored[0]->GetPlacement());
}

TEST_F(WatermarksTest, ShowAllDrawsMarksSentToTheFrontOverLaterOnes)
{
    const int32_t red = AddPicture(L"red", 40, 20, kRed);
    const int32_t blue = AddPicture(L"blue", 40, 20, kBlue);
    struct Case {
        const char* name;
        bool firstToFront;
        double pageWidth;
        COLORREF centre;  // white: the page alone
    };
    const Case cases[] = {
        {"list order", false, 210, kBlue},
        {"sent to front", true, 210, kRed},
        {"page of no size", true, 0, kWhite},
    };
    for (const Case& c : cases) {
        // The preference starts switched off, so the single click on the box below has to switch
        // it on.
        m_app->GetPrefs().showAllWatermarks = false;
        Properties().GetWatermarks().clear();
        for (int32_t id : {red, blue}) {
            auto mark = MakeWatermark(id == red ? L"Red" : L"Blue", kWatermarkPicture);
            mark->SetPictureId(id);
            mark->SetUnit(8);
            mark->SetWidth(100);
            mark->SetHeight(50);
            // Both pictures have the same size and the same place in the middle of the page, so
            // one covers the other fully and the colour at the centre tells which was drawn last.
            mark->SetPlacement(4);
            mark->SetSendToFront(id == red && c.firstToFront);
            Properties().GetWatermarks().push_back(std::move(mark));
        }
        CDocProperties sheet = MakeSheet();
        sheet.SetPageWidth(c.pageWidth);
        auto* page = dynamic_cast<CDocPropertiesPage3*>(sheet.GetSheetPage(2));
        ASSERT_NE(nullptr, page);
        PreviewPixels painted;
        ModalSteps steps;
        steps.Then(kSheetCaption, [&](HWND window) {
            ClickNow(CurrentPage(window), IDC_WM_SHOW_ALL);
            // Painted while the sheet is still open, since the preview window exists only then,
            // and after the click, so that both marks are in it.
            painted = PaintPreview(page->GetPreview(), &PaintWatermarksPreview, page, kBackground);
            // Cancel is enough: the preference checked below is expected to change with the click,
            // not with OK.
            ModalSteps::Press(window, IDCANCEL);
        });
        sheet.SetActivePage(2);
        steps.Start();
        sheet.DoModal();
        steps.Stop();
        ASSERT_TRUE(steps.AllRan()) << c.name;
        EXPECT_TRUE(m_app->GetPrefs().showAllWatermarks) << c.name << ": the box is the preference";
        ASSERT_GT(painted.width, 40) << c.name;
        // The extent of white still gives the whole page although the marks cover its middle,
        // because the page shows white all around them.
        const RECT paper = painted.Extent(kWhite);
        ASSERT_LT(paper.left, paper.right) << c.name << ": the page is drawn";
        const int x = (paper.left + paper.right) / 2, y = (paper.top + paper.bottom) / 2;
        EXPECT_EQ(c.centre, painted.At(x, y)) << c.name;
        // A page width of 0 leaves no scale for the marks. The page itself is still drawn, but
        // without either colour.
        if (c.pageWidth == 0)
            EXPECT_FALSE(Has(painted, kRed) || Has(painted, kBlue)) << c.name << ": no watermark without a page size";
    }
}

// ---- Generate Report page ----

TEST_F(WatermarksTest, ContentStyleDisablesAlignmentUntilStylesAreTurnedOffAndOn)
{
    Properties().SetUseTextStyles(true);
    bool firstEnabled = false, contentEnabled = true, offEnabled = true, backEnabled = false, listBack = false;
    ASSERT_TRUE(RunCommand(ID_REPORT_PROPERTIES, [&](DWORD, HWND sheet) {
        HWND page = CurrentPage(sheet);
        firstEnabled = IsEnabled(page, IDC_GR_LEFT) && IsEnabled(page, IDC_GR_CENTER) && IsEnabled(page, IDC_GR_RIGHT);
        // Row 8 is the ninth and last style, the one for the contents lines.
        PickListRow(page, IDC_GR_STYLES, 8);
        contentEnabled = IsEnabled(page, IDC_GR_LEFT) || IsEnabled(page, IDC_GR_CENTER) || IsEnabled(page, IDC_GR_RIGHT);
        ClickNow(page, IDC_GR_USE_STYLES);
        // One enabled control is enough to fail here: switching the styles off must disable the
        // list, the font controls and the alignment together.
        offEnabled = IsEnabled(page, IDC_GR_LEFT) || IsEnabled(page, IDC_GR_STYLES) || IsEnabled(page, IDC_GR_FONT) ||
                     IsEnabled(page, IDC_GR_SIZE) || IsEnabled(page, IDC_GR_BOLD);
        // After switching back on, the alignment buttons are enabled although Content is still
        // selected. That differs from picking the row, which disabled them.
        ClickNow(page, IDC_GR_USE_STYLES);
        backEnabled = IsEnabled(page, IDC_GR_LEFT) && IsEnabled(page, IDC_GR_CENTER) && IsEnabled(page, IDC_GR_RIGHT);
        listBack = ::SendMessageW(Control(page, IDC_GR_STYLES), LB_GETCURSEL, 0, 0) == 8;
        PressButton(sheet, IDCANCEL);
    }));
    EXPECT_TRUE(firstEnabled);
    EXPECT_FALSE(contentEnabled) << "the contents lines have no alignment";
    EXPECT_FALSE(offEnabled);
    EXPECT_TRUE(backEnabled);
    EXPECT_TRUE(listBack) << "Content is still selected";
}

TEST_F(WatermarksTest, SizeBoxRefusesAFourthDigitAndAnEmptiedBoxKeepsTheSize)
{
    // A known size to start from, so that the value after the emptied box can be told from a
    // default.
    Properties().GetTextStyle(kStyleTitle, true)->size = 14;
    std::wstring emptied, typed;
    uint16_t sizeAfterEmptying = 0;
    ASSERT_TRUE(RunCommand(ID_REPORT_PROPERTIES, [&](DWORD, HWND sheet) {
        HWND page = CurrentPage(sheet);
        HWND edit = ComboEdit(page, IDC_GR_SIZE);
        if (!edit)
            return;
        ::SendMessageW(edit, EM_SETSEL, 0, -1);
        // A backspace sent as a character deletes the text selected just before, so the box
        // becomes empty the way a user would empty it.
        TypeKeys(edit, std::wstring(1, wchar_t(VK_BACK)));
        emptied = WindowText(edit);
        PressButton(sheet, kApplyButton);
        // The document becoming modified is the sign that Apply has been carried out. Only then
        // can the stored size be read.
        WaitFor([&] { return m_window.doc->IsModified(); }, std::chrono::seconds(60));
        sizeAfterEmptying = Properties().GetTextStyle(kStyleTitle, true)->size;
        // The 1 is taken, the x is refused, 2 and 3 are taken, and the 4 would be a fourth digit.
        // That leaves 123, which OK then stores.
        TypeKeys(edit, L"1x234");
        typed = WindowText(edit);
        PressButton(sheet, IDOK);
    }));
    EXPECT_EQ(L"", emptied);
    EXPECT_EQ(14, sizeAfterEmptying) << "an empty size is not stored";
    EXPECT_EQ(L"123", typed) << "letters and a fourth digit are refused";
    EXPECT_EQ(123, Properties().GetTextStyle(kStyleTitle, true)->size);
}

TEST_F(WatermarksTest, ApplyCopiesAllNineStylesAndAMissingKindGetsTheDefault)
{
    // Gives each kind but the last a size and a colour of its own, so a style written to the wrong
    // kind would show. The last kind is left out because it is taken away below.
    for (int kind = kStyleTitle; kind < kStyleContent; ++kind) {
        KavTextStyle* style = Properties().GetTextStyle(kind, true);
        *style = KavTextStyle{};
        style->size = uint16_t(20 + kind);
        style->color = RGB(kind, 0, 0);
        style->alignment = 2;
        style->style = 8;  // strike-out: kept though the page does not show it
    }
    // Leaves the document without a style for the contents, the case in which the page has to
    // supply one.
    Properties().SetTextStyle(kStyleContent, nullptr);
    Properties().SetInsertWatermark(false);
    CDocProperties sheet = MakeSheet();
    ModalSteps steps;
    steps.Then(kSheetCaption, [&](HWND window) {
        // Changed behind the page: Apply writes the page's copies back.
        for (int kind = kStyleTitle; kind < kStyleContent; ++kind)
            Properties().GetTextStyle(kind, false)->size = 99;
        // Insert Watermark was set to false above, so this click has to turn it on, which shows
        // that the page's options are written along with the styles.
        ClickNow(CurrentPage(window), IDC_GR_WATERMARKS);
        ModalSteps::Press(window, IDOK);
    });
    sheet.SetActivePage(3);
    steps.Start();
    EXPECT_EQ(IDOK, sheet.DoModal());
    steps.Stop();
    ASSERT_TRUE(steps.AllRan());
    EXPECT_TRUE(Properties().GetInsertWatermark());
    for (int kind = kStyleTitle; kind < kStyleContent; ++kind) {
        const KavTextStyle* style = Properties().GetTextStyle(kind, false);
        ASSERT_NE(nullptr, style) << kind;
        // The size must be back at 20 plus the kind. A 99 here would mean that the page had left
        // the document's values alone or had read them again.
        EXPECT_EQ(20 + kind, style->size) << kind;
        EXPECT_EQ(RGB(kind, 0, 0), style->color) << kind;
        EXPECT_EQ(2, style->alignment) << kind;
        EXPECT_EQ(8, style->style) << kind;
    }
    const KavTextStyle* content = Properties().GetTextStyle(kStyleContent, false);
    ASSERT_NE(nullptr, content) << "the kind the document lacked is stored";
    // The style that was missing is stored with the default values, among them a size of 10.
    EXPECT_EQ(KavTextStyle{}, *content);
    EXPECT_EQ(10, content->size);
}

TEST_F(WatermarksTest, AChangedGrayscaleOptionReloadsTheSectionsPictures)
{
    CQVRefPtr<CKavSection> beta = Find(*m_window.doc, L"Beta");
    const std::wstring path = m_folder.File(L"beta.bmp");
    ASSERT_TRUE(WriteFileBytes(path, MakeSolidBmp(20, 20, Rgb{0, 120, 0})));
    CQVRefPtr<CKavPicture> picture(new CKavPicture(beta));
    picture->SetImageId(int32_t(GetImageManager().AddImageFile(path)));
    beta->AppendPictures({picture});
    m_window.frame->GetTree().SelectItem(Item(m_window, L"Beta"));
    // The pane shows the pictures of the current section, so the selection must have reached the
    // document before the list is looked at.
    ASSERT_EQ(beta, m_window.doc->GetCurrentSection());
    CQVListImagesView& list = m_window.frame->GetPicturesPane()->GetList();
    struct Case {
        int option;
        const wchar_t* shown;
    };
    // The first case is the counterpart: switching descriptions must not reload, so the list keeps
    // the old text. Only grayscale changes the pictures themselves and brings in the new one.
    const Case cases[] = {{IDC_GR_DESCRIPTIONS, L"before"}, {IDC_GR_GRAYSCALE, L"after"}};
    for (const Case& c : cases) {
        picture->SetDescription(L"before");
        m_window.doc->ShowSectionPictures();
        // The loading threads must be done before the description changes, or one of them could
        // still pick up the new text and make the first case look like a reload.
        PumpUntil([] { return CKavPicThreadWin::GetLiveCount() == 0; });
        // Changed in the model alone: only a reload shows it.
        picture->SetDescription(L"after");
        ASSERT_TRUE(RunCommand(ID_REPORT_PROPERTIES, [&](DWORD, HWND sheet) {
            ClickNow(CurrentPage(sheet), c.option);
            PressButton(sheet, IDOK);
        }));
        // Lets whatever the sheet has posted run before the list is read.
        PumpPending();
        EXPECT_EQ(c.shown, std::wstring(list.GetItemText(0).GetString())) << c.option;
    }
}

// ---- Watermark dialog ----

TEST_F(WatermarksTest, AChosenPictureTakesEightyPercentOfThePageInTheChosenUnit)
{
    // Twice as wide as it is high, so the height must come out as half the width.
    const std::wstring path = m_folder.File(L"wide.bmp");
    ASSERT_TRUE(WriteFileBytes(path, MakeSolidBmp(400, 200, Rgb{200, 0, 0})));
    struct Case {
        int unitRow;
        const wchar_t* width;
        const wchar_t* height;
        int32_t unit;
    };
    // Eighty percent of 210 mm is 168, and half of that is 84. In inches 168 / 25.4 is 6.614,
    // shown as 6.61, and 84 / 25.4 is 3.307, shown as 3.31.
    const Case cases[] = {{1, L"168.00", L"84.00", 8}, {0, L"6.61", L"3.31", 4}};
    for (const Case& c : cases) {
        CDocProperties sheet = MakeSheet();
        sheet.SetPageWidth(210);
        sheet.SetPageHeight(297);
        CKavWatermark mark;
        mark.SetName(L"Logo");
        std::wstring shown[2];
        bool pictureShown = false;
        EXPECT_EQ(IDOK, RunDialog(mark, sheet, [&](DWORD, HWND dialog) {
            PickRow(dialog, IDC_WMD_TYPE, kWatermarkPicture);
            // Choosing the picture type has to swap the fields: the picture's path appears and the
            // text edit goes.
            pictureShown = ::IsWindowVisible(Control(dialog, IDC_WMD_PICTURE)) &&
                           !::IsWindowVisible(Control(dialog, IDC_WMD_TEXT));
            // Row 0 is not picked, so that case also shows that a new watermark starts with
            // inches.
            if (c.unitRow != 0)
                PickRow(dialog, IDC_WMD_UNIT, c.unitRow);
            // Entering the path is what loads the picture and fills in both sizes. They are read
            // right after it, before OK.
            Type(dialog, IDC_WMD_PICTURE, path);
            shown[0] = Text(dialog, IDC_WMD_WIDTH);
            shown[1] = Text(dialog, IDC_WMD_HEIGHT);
            PressButton(dialog, IDOK);
        })) << c.unitRow;
        EXPECT_TRUE(pictureShown);
        EXPECT_EQ(c.width, shown[0]) << c.unitRow;
        EXPECT_EQ(c.height, shown[1]) << c.unitRow;
        EXPECT_EQ(kWatermarkPicture, mark.GetType());
        EXPECT_EQ(c.unit, mark.GetUnit());
        // The text is rounded to two decimals while the stored width may be finer, hence the
        // tolerance.
        EXPECT_NEAR(_wtof(c.width), mark.GetWidth(), 0.01);
        EXPECT_NE(0, mark.GetPictureId());
    }
}

TEST_F(WatermarksTest, ConstrainedSizesFollowTheLastEditedDimension)
{
    CKavWatermark mark = *MakeWatermark(L"Logo", kWatermarkPicture);
    // The picture is 40 x 20, so with the proportions kept the width is always twice the height.
    mark.SetPictureId(AddPicture(L"twoToOne", 40, 20, kRed));
    mark.SetUnit(8);
    mark.SetWidth(10);
    mark.SetHeight(5);
    mark.SetConstrainProportions(true);
    CDocProperties sheet = MakeSheet();
    struct Step {
        const char* what;
        std::function<void(HWND)> act;
        const wchar_t* width;
        const wchar_t* height;
    };
    // The steps build on each other. A typed field keeps its text, as in 100, while a computed one
    // gets two decimals, as in 50.00. Checking the box again starts from the height, which was
    // edited last: 45 gives a width of 90.00. Going to inches shows 3.54, and 3.54 x 25.4 would be
    // only 89.92, so the 90.00 on the way back proves that the unrounded value is kept.
    const Step steps[] = {
        {"width typed", [](HWND d) { Type(d, IDC_WMD_WIDTH, L"100"); }, L"100", L"50.00"},
        {"height typed", [](HWND d) { Type(d, IDC_WMD_HEIGHT, L"30"); }, L"60.00", L"30"},
        {"unchecked after the height", [](HWND d) { ClickNow(d, IDC_WMD_CONSTRAIN); }, L"60.00", L"30"},
        {"height typed, free", [](HWND d) { Type(d, IDC_WMD_HEIGHT, L"45"); }, L"60.00", L"45"},
        {"checked: width from the height", [](HWND d) { ClickNow(d, IDC_WMD_CONSTRAIN); }, L"90.00", L"45"},
        {"mm to inch", [](HWND d) { PickRow(d, IDC_WMD_UNIT, 0); }, L"3.54", L"1.77"},
        {"inch to mm", [](HWND d) { PickRow(d, IDC_WMD_UNIT, 1); }, L"90.00", L"45.00"},
    };
    std::vector<std::pair<std::wstring, std::wstring>> shown;
    EXPECT_EQ(IDOK, RunDialog(mark, sheet, [&](DWORD, HWND dialog) {
        for (const Step& step : steps) {
            step.act(dialog);
            shown.emplace_back(Text(dialog, IDC_WMD_WIDTH), Text(dialog, IDC_WMD_HEIGHT));
        }
        PressButton(dialog, IDOK);
    }));
    // Has to stop the test when steps are missing, since the loop below takes both lists by the
    // same index.
    ASSERT_EQ(std::size(steps), shown.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(steps[i].width, shown[i].first) << steps[i].what;
        EXPECT_EQ(steps[i].height, shown[i].second) << steps[i].what;
    }
    // Compared exactly: the trip through inches must leave nothing behind in the stored size.
    EXPECT_DOUBLE_EQ(90, mark.GetWidth());
    EXPECT_DOUBLE_EQ(45, mark.GetHeight());
    EXPECT_EQ(8, mark.GetUnit());
    EXPECT_TRUE(mark.GetConstrainProportions());
}

TEST_F(WatermarksTest, OkRefusesAnEmptyNameAndBadNumbersWithTheFocusInTheField)
{
    struct Case {
        const char* what;
        int32_t type;
        const wchar_t* name;
        const wchar_t* width;
        const wchar_t* height;
        const wchar_t* number;
        UINT message;
        int focus;
    };
    // Each row has one wrong entry, apart from the one with both sizes 0, which fixes the order of
    // the checks: the height is named before the width.
    const Case cases[] = {
        // The focus stays in the text edit, where a text watermark starts.
        {"empty name", kWatermarkText, L"", L"", L"", L"", IDS_WATERMARK_NAME, IDC_WMD_TEXT},
        {"both sizes 0: the height first", kWatermarkPicture, L"P", L"0", L"0", L"", IDS_VALID_NUMBER, IDC_WMD_HEIGHT},
        {"width 0", kWatermarkPicture, L"P", L"0", L"5", L"", IDS_VALID_NUMBER, IDC_WMD_WIDTH},
        {"first page 0", kWatermarkPageNumber, L"N", L"", L"", L"0", IDS_VALID_NUMBER, IDC_WMD_NUMBER},
    };
    for (const Case& c : cases) {
        CKavWatermark mark = *MakeWatermark(L"Start", c.type);
        CDocProperties sheet = MakeSheet();
        bool warned = false, stayed = false, focused = false;
        // The refused OK must not end the dialog. It is the Cancel at the end of the script that
        // closes it, so the result is IDCANCEL.
        EXPECT_EQ(IDCANCEL, RunDialog(mark, sheet, [&](DWORD thread, HWND dialog) {
            Type(dialog, IDC_WMD_NAME, c.name);
            if (c.type == kWatermarkPicture) {
                // With the proportions kept, typing a height could rewrite the width and destroy
                // the 0 that the row needs.
                ClickNow(dialog, IDC_WMD_CONSTRAIN);  // free sizes
                Type(dialog, IDC_WMD_WIDTH, c.width);
                Type(dialog, IDC_WMD_HEIGHT, c.height);
            } else if (c.type == kWatermarkPageNumber) {
                Type(dialog, IDC_WMD_NUMBER, c.number);
            }
            PressButton(dialog, IDOK);
            // The box must show the row's own message. When it does not appear, warned stays false
            // and the script still goes on to close the dialog.
            warned = Answer(thread, c.message, IDOK);
            stayed = ::IsWindowVisible(dialog) != FALSE;
            // The focus moves only once the message box has closed, so it is waited for rather
            // than read once.
            focused = WaitFor([&] { return FocusOf(thread) == Control(dialog, c.focus); }, std::chrono::seconds(60));
            PressButton(dialog, IDCANCEL);
        })) << c.what;
        EXPECT_TRUE(warned) << c.what;
        EXPECT_TRUE(stayed) << c.what;
        EXPECT_TRUE(focused) << c.what;
    }
}

// ---- Preview ----

TEST_F(WatermarksTest, PlaceEightPutsATextsRightEdgeAtNinetyFivePercentOfThePage)
{
    CKavWatermark mark = *MakeWatermark(L"Text", kWatermarkText);
    mark.SetText(L"WWW");
    mark.GetStyle().size = 72;
    mark.GetStyle().color = kRed;
    // Starts at the first place, so the click on the last one has to make a change.
    mark.SetPlacement(0);
    CDocProperties sheet = MakeSheet();
    sheet.SetPageWidth(210);
    sheet.SetPageHeight(297);
    CWatermarkPropDlg dialog(&mark, &sheet, m_app->m_pMainWnd);
    PreviewPixels painted;
    bool placeChecked = false, othersClear = true;
    ModalSteps steps;
    steps.Then(kDialogCaption, [&](HWND window) {
        ClickNow(window, IDC_WMD_PLACE_LAST);
        placeChecked = IsChecked(window, IDC_WMD_PLACE_LAST);
        // The nine places exclude each other: choosing the last must leave the other eight
        // unchecked.
        for (int id = IDC_WMD_PLACE_FIRST; id < IDC_WMD_PLACE_LAST; ++id)
            othersClear = othersClear && !IsChecked(window, id);
        painted = PaintPreview(dialog.GetPreview(), &PaintWatermarkPreview, &dialog, kBackground);
        ModalSteps::Press(window, IDOK);
    });
    steps.Start();
    EXPECT_EQ(IDOK, dialog.DoModal());
    steps.Stop();
    ASSERT_TRUE(steps.AllRan());
    EXPECT_EQ(8, mark.GetPlacement());
    EXPECT_TRUE(placeChecked);
    EXPECT_TRUE(othersClear);
    // The page is found by its white and the text by its red, so the checks need no knowledge of
    // where the preview lies in its window.
    const RECT page = painted.Extent(kWhite);
    ASSERT_LT(page.left, page.right);
    const RECT text = painted.ExtentWhere(IsRed);
    ASSERT_LT(text.left, text.right) << "the text is drawn";
    const int width = page.right - page.left, height = page.bottom - page.top;
    // Place 8 is the right column, where the text ends at the anchor instead of starting there.
    // Three pixels are allowed for smoothed edges.
    EXPECT_NEAR(page.left + width * 0.95, text.right, 3) << "the right edge at the anchor";
    // The text's box starts the font size (in pixels at the screen's resolution) above the anchor.
    HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    // At 96 dots per inch the divisor is 13.33, so size 72 gives 5.4. On a page drawn 135 pixels
    // wide, 2 percent of the width is 2.7, and the text is about 14.6 pixels high.
    const double size = 72 / (dpi * 0.1388888888888889) * width * 0.02;
    const double anchorY = page.top + height * 0.95;
    // Only the top of the text is checked, as it may begin lower than its box but not higher, and
    // it must begin above the anchor.
    EXPECT_GE(text.top, anchorY - size - 2);
    EXPECT_LT(text.top, anchorY);
}

TEST_F(WatermarksTest, APicturesDrawnSizeFollowsItsSizeAndThePages)
{
    const int32_t id = AddPicture(L"mark", 40, 20, kRed);
    struct Case {
        const char* what;
        double pageWidth, pageHeight;
        double width, height;
        int32_t unit;
        int place;
        double widthShare, heightShare;  // of the drawn page
    };
    // A width of 100 on a page of 200 is 0.5, and a height of 60 on 300 is 0.2. In the second row
    // 2 inches are 50.8 mm, which is 0.2 of 254, and 1 inch is 0.1. Without a page width nothing
    // is expected to be drawn.
    const Case cases[] = {
        {"half of a portrait page", 200, 300, 100, 60, 8, 4, 0.5, 0.2},
        {"inches", 254, 254, 2, 1, 4, 0, 0.2, 0.1},
        {"no page size", 0, 297, 100, 50, 8, 4, 0, 0},
    };
    for (const Case& c : cases) {
        CKavWatermark mark = *MakeWatermark(L"Pic", kWatermarkPicture);
        mark.SetPictureId(id);
        mark.SetWidth(c.width);
        mark.SetHeight(c.height);
        mark.SetUnit(c.unit);
        mark.SetPlacement(c.place);
        WatermarkPreviewArea area;
        area.watermark = &mark;
        area.pageWidth = c.pageWidth;
        area.pageHeight = c.pageHeight;
        WatermarkPreviewArea drawn;
        const PreviewPixels painted = PaintPixels(
            200, 200,
            [&](IQVGraphics& graphics) {
                // Drawing the box fits the page and writes its place back into area. The copy in
                // drawn is what the checks below measure against, and the watermark is drawn only
                // after it is taken.
                DrawPreviewBox(graphics, 200, 200, area);
                drawn = area;
                DrawWatermarkPreview(graphics, area);
            },
            kBackground);
        const RECT page = painted.Extent(kWhite);
        ASSERT_LT(page.left, page.right) << c.what;
        // Scaled pictures blend at their edges: any strongly red pixel counts.
        const RECT picture = painted.ExtentWhere(IsRed);
        if (c.widthShare == 0) {
            EXPECT_FALSE(Has(painted, kRed)) << c.what << ": nothing but the page";
            // With one side of 0 there are no proportions to keep, so the page takes the whole
            // width of the box less its margins.
            EXPECT_GE(drawn.Width(), 180) << c.what << ": the page fills the box";
            continue;
        }
        ASSERT_LT(picture.left, picture.right) << c.what;
        EXPECT_NEAR(drawn.Width() * c.widthShare, picture.right - picture.left, 2) << c.what;
        EXPECT_NEAR(drawn.Height() * c.heightShare, picture.bottom - picture.top, 2) << c.what;
        // Placed from the anchor: the column and row move it left and up by half its size each.
        const POINT anchor = WatermarkAnchor(drawn, c.place);
        // Place 4 is column 1 and row 1, which moves the picture by half its size and centres it
        // on the anchor. Place 0 moves it not at all, so its corner lies on the anchor.
        const double column = c.place % 3, row = c.place / 3;
        EXPECT_NEAR(anchor.x - drawn.Width() * c.widthShare * column / 2, picture.left, 2) << c.what;
        EXPECT_NEAR(anchor.y - drawn.Height() * c.heightShare * row / 2, picture.top, 2) << c.what;
    }
}

TEST_F(WatermarksTest, PreviewPageKeepsThePagesProportionsInsideTheArea)
{
    struct Case {
        double pageWidth, pageHeight;
        int left, top, right, bottom;
    };
    // The longer side takes 191 of the 200 pixels, and the shorter follows from it: 191 x 210 /
    // 297 is 135. Turning the page on its side swaps the two directions and nothing else.
    const Case cases[] = {
        // A4 portrait in a 200 x 200 area: full height less the margins, centred.
        {210, 297, 35, 6, 35 + 135, 6 + 191},
        // Landscape: full width.
        {297, 210, 6, 35, 6 + 191, 35 + 135},
        // No size: the page fills the area.
        {0, 0, 6, 6, 6 + 191, 6 + 191},
    };
    for (const Case& c : cases) {
        WatermarkPreviewArea area;
        area.right = 200;
        area.bottom = 200;
        area.pageWidth = c.pageWidth;
        area.pageHeight = c.pageHeight;
        // The pixels are not looked at. Drawing replaces the edges of area with those of the page,
        // and these are what is compared.
        PaintPixels(200, 200, [&](IQVGraphics& graphics) { DrawPreviewPage(graphics, area); });
        EXPECT_EQ(c.left, area.left) << c.pageWidth;
        EXPECT_EQ(c.top, area.top) << c.pageWidth;
        EXPECT_EQ(c.right, area.right) << c.pageWidth;
        EXPECT_EQ(c.bottom, area.bottom) << c.pageWidth;
    }
}

TEST(FontSizeText, IsTheLeadingDigitsAndZeroForNoSize)
{
    // Reading stops at the first character that is no digit, so 9x gives 9 and x9 gives 0. Leading
    // zeros do not count, and a number as long as 99999999 is treated as no size.
    const struct {
        const wchar_t* text;
        int size;
    } cases[] = {{L"12", 12}, {L"", 0}, {L"0", 0}, {L"007", 7}, {L"9x", 9}, {L"x9", 0}, {L"99999999", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.size, ReadFontSizeText(c.text)) << c.text;
    EXPECT_EQ(17u, StandardFontSizes().size());
}
