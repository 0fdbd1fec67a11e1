// The report printed with the test prefix's PostScript printer and shown in
// print preview from a real document window, and the pictures of a page
// drawn where they belong: a report picture fitted and centred in its frame,
// a rotated one, a watermark picture at its size and place, a description
// under its picture.

#include "DocWindowFixture.h"

#include "app/KavTextWnd.h"

#include "base/graphics/BitmapHolder.h"
#include "base/graphics/FontData.h"
#include "base/graphics/GdiPlusDraw.h"
#include "base/images/ImageManager.h"
#include "base/richtext/TextFormats.h"
#include "testenv/support/TestFiles.h"
#include "testenv/support/TestPictures.h"
#include "classlib/AfxRes.h"
#include "classlib/Preview.h"
#include "classlib/Print.h"
#include "classlib/tests/PrintTestSupport.h"
#include "document/model/DocProperties.h"
#include "document/model/TemplateManager.h"
#include "document/model/TextNote.h"
#include "document/model/TextStyle.h"
#include "document/prefs/FitImage.h"
#include "framework/PrintPreviewView.h"
#include "report/KavPageExport.h"
#include "reportdoc/print/KavPrintIFace.h"
#include "toolkit/tests/BarTestSupport.h"
#include "toolkit/tests/ModalSteps.h"

#include <algorithm>

// The report view with "Print to file" chosen, as a user ticks it in the print dialog.
class CPrintToFileKavView : public CKavView {
    DECLARE_DYNCREATE(CPrintToFileKavView)
public:
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override
    {
        ++s_prepared;
        if (!CKavView::OnPreparePrinting(pInfo))
            return FALSE;
        pInfo->m_pPD->m_pd.Flags |= PD_PRINTTOFILE;
        return TRUE;
    }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override
    {
        s_drawn.push_back(pInfo->m_nCurPage);
        CKavView::OnPrint(pDC, pInfo);
    }
    static inline int s_prepared = 0;
    static inline std::vector<UINT> s_drawn;   // the pages drawn, in order
};
IMPLEMENT_DYNCREATE(CPrintToFileKavView, CKavView)

namespace {

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kGreen{0, 160, 0};

// The smallest rectangle holding every pixel (x, y) of a width x height
// picture that matches.
CRect BoundsWhere(int width, int height, const std::function<bool(int, int)>& match)
{
    CRect bounds(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (!match(x, y))
                continue;
            bounds.left = std::min<LONG>(bounds.left, x);
            bounds.top = std::min<LONG>(bounds.top, y);
            bounds.right = std::max<LONG>(bounds.right, x + 1);
            bounds.bottom = std::max<LONG>(bounds.bottom, y + 1);
        }
    return bounds;
}

// The smallest rectangle holding every pixel of the bitmap that matches.
CRect Bounds(Gdiplus::Bitmap& bitmap, const std::function<bool(Gdiplus::Color)>& match)
{
    return BoundsWhere(int(bitmap.GetWidth()), int(bitmap.GetHeight()), [&](int x, int y) {
        Gdiplus::Color colour;
        bitmap.GetPixel(UINT(x), UINT(y), &colour);
        return match(colour);
    });
}

std::function<bool(Gdiplus::Color)> Near(Rgb rgb)
{
    return [=](Gdiplus::Color c) {
        return std::abs(c.GetR() - rgb.red) < 40 && std::abs(c.GetG() - rgb.green) < 40 &&
               std::abs(c.GetB() - rgb.blue) < 40;
    };
}

bool Black(Gdiplus::Color c)
{
    return c.GetR() < 100 && c.GetG() < 100 && c.GetB() < 100;
}

void ExpectNear(const CRect& expected, const CRect& actual, int tolerance = 1)
{
    EXPECT_LE(std::abs(expected.left - actual.left), tolerance) << "left " << actual.left;
    EXPECT_LE(std::abs(expected.top - actual.top), tolerance) << "top " << actual.top;
    EXPECT_LE(std::abs(expected.right - actual.right), tolerance) << "right " << actual.right;
    EXPECT_LE(std::abs(expected.bottom - actual.bottom), tolerance) << "bottom " << actual.bottom;
}

// A plain run ending in a blank, then the last word bold and red, so that its
// pixels tell from those before it.
void WriteMorningSunshine(CKavTextNote& note)
{
    const std::wstring text = L"We walked through the market in the morning sunshine";
    note.SetText(text.c_str(), static_cast<int>(text.size()));
    TextCharFormatChange change;
    change.start = static_cast<int>(text.find(L"sunshine"));
    change.end = static_cast<int>(text.size());
    change.mask = kFontBold | kCharMaskColor;
    change.style = kFontBold;
    change.color = QVColor::FromRgb(kRed.red, kRed.green, kRed.blue);
    note.ApplyCharFormat(change);
}

}  // namespace

class ReportPrintTest : public DocWindowTest {
protected:
    static constexpr int kPage = 400;  // the drawn page, device pixels
    static constexpr int kDpi = 96;

    void SetUp() override
    {
        DocWindowTest::SetUp();
        m_template->m_pViewClass = RUNTIME_CLASS(CPrintToFileKavView);
        m_output = TempFolderPath(L"report-print-");
        CKavTemplateManager::Instance().RemoveAll();
    }
    void TearDown() override
    {
        DocWindowTest::TearDown();
        CKavTemplateManager::Instance().RemoveAll();
    }

    // Every section laid out on one layout: its title at the top, one
    // picture frame under it.
    static void UseGridLayout(const Window& w)
    {
        auto layout = std::make_unique<CKavPageTemplate>();
        layout->SetTitle(L"Grid");
        layout->SetFileName(L"grid.kvt");
        layout->AddRect(kFrameSectionTitle, {0.1, 0.05, 0.9, 0.12});
        layout->AddRect(kFramePicture, {0.1, 0.2, 0.9, 0.6});
        CKavTemplateManager::Instance().AddPageTemplate(std::move(layout));
        w.doc->GetRoot()->SetTemplateName(L"grid.kvt");
        w.doc->GetRoot()->SetUseOwnTemplate(true);
    }

    // The report laid out on the grid, a solid picture in the section named
    // title, which becomes the current section.
    void PictureInCurrentSection(const Window& w, const wchar_t* title, const wchar_t* file, int width, int height,
                                 Rgb colour)
    {
        UseGridLayout(w);
        CQVRefPtr<CKavSection> section = Find(*w.doc, title);
        const std::wstring path = m_folder.File(file);
        ASSERT_TRUE(WriteFileBytes(path, MakeSolidBmp(width, height, colour)));
        w.doc->InsertImageFiles({path}, 0, section, true, true);
        w.frame->GetTree().SelectItem(w.doc->FindSectionItem(section.Get()));
        PumpPending();
        ASSERT_EQ(section, w.doc->GetCurrentSection());
    }

    uint32_t Picture(const std::wstring& name, int width, int height, const std::function<Rgb(int, int)>& colourAt)
    {
        const std::wstring path = m_folder.File(name);
        EXPECT_TRUE(WriteFileBytes(path, MakeBmp(width, height, colourAt)));
        return GetImageManager().AddImageFile(path);
    }

    // The page drawn on a white bitmap at 96 dots per inch with the device
    // resolution of a 96 dpi screen.
    std::unique_ptr<CQVBitmapHolder> Draw(const Window& w, const KavPageExport& page)
    {
        auto* printIFace = dynamic_cast<CKavPrintIFace*>(w.view->GetPrintIFace());
        EXPECT_NE(nullptr, printIFace);
        auto bitmap = std::make_unique<CQVBitmapHolder>();
        if (!printIFace || !bitmap->Create(kPage, kPage, PixelFormat32bppRGB))
            return bitmap;
        CDC screen;
        screen.Attach(::CreateCompatibleDC(nullptr));
        printIFace->PrepareDevice(&screen, nullptr);
        ::DeleteDC(screen.Detach());
        Gdiplus::Graphics(bitmap->GetBitmap()).Clear(Gdiplus::Color(255, 255, 255, 255));
        CQVGdiPlusDraw graphics;
        graphics.ConstructOnBitmap(*bitmap);
        graphics.SetDpiValue(static_cast<float>(kDpi));
        graphics.SetFixedDpi(true);
        w.view->DrawLaidOutPage(graphics, CRect(0, 0, kPage, kPage), page, *printIFace);
        graphics.EndDrawing();
        return bitmap;
    }

    void Answer(ModalSteps& steps)
    {
        steps.Then(KavDocumentText(kIdsAppCaption), [](HWND box) { ModalSteps::Press(box, IDOK); });
    }

    std::wstring m_output;
};

// ---- Printing and preview ----

TEST_F(ReportPrintTest, PrintingWritesOnePostScriptPagePerLaidOutPage)
{
    Window w = Open();
    ASSERT_TRUE(w.frame);
    UseGridLayout(w);
    const std::wstring picture = m_folder.File(L"blue.bmp");
    ASSERT_TRUE(WriteFileBytes(picture, MakeSolidBmp(60, 40, kBlue)));
    for (const wchar_t* title : {L"Alpha", L"Beta", L"Gamma"})
        w.doc->InsertImageFiles({picture, picture}, 0, Find(*w.doc, title), true, true);
    std::wstring path = m_output + L"\\report.prn";
    const wchar_t* sample = _wgetenv(L"QUILLET_REPORT_PRINT_SAMPLE");
    if (sample) {
        path = sample;
        std::replace(path.begin(), path.end(), L'/', L'\\');
        ::CreateDirectoryW(path.substr(0, path.find_last_of(L'\\')).c_str(), nullptr);
    }
    ::DeleteFileW(path.c_str());
    {
        PrintToFileAnswer answer(path);
        // Print directly, as "/p" on the command line does.
        w.view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
        EXPECT_EQ(1, answer.m_answered);
    }
    const int pages = w.doc->GetPageCount();
    ASSERT_GE(pages, 4) << "the title page and a page for each section with pictures";
    const std::string ps = ReadWholeFile(path);
    EXPECT_EQ(0u, ps.rfind("%!PS-Adobe", 0));
    EXPECT_EQ(pages, CountOf(ps, "%%Page:"));
    if (sample) {
        // The host check compares Ghostscript's count with this one.
        EXPECT_TRUE(WriteFileBytes(path + L".pages", std::to_string(pages) + "\n"));
    }
}

TEST_F(ReportPrintTest, PreviewOpensOnTheCurrentSectionsPageWithItsPictureWhereItFits)
{
    Window w = Open();
    ASSERT_TRUE(w.frame);
    ASSERT_NO_FATAL_FAILURE(PictureInCurrentSection(w, L"Beta", L"red.bmp", 120, 80, kRed));

    w.view->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    PumpPending();
    auto* preview = DYNAMIC_DOWNCAST(CQVPrintPreviewView, Frame()->GetActivePreview());
    ASSERT_NE(nullptr, preview);
    const int start = w.doc->GetStartPage();
    ASSERT_GT(start, 1);
    EXPECT_EQ(UINT(start), preview->GetCurrentPage());

    // Where the page's report picture must show in the preview's page.
    const KavPageExport* page = GetPageByNumber(w.doc->GetPages(), start);
    ASSERT_NE(nullptr, page);
    const ExportImageData* picture = nullptr;
    for (const auto& object : page->GetObjects())
        if (object->GetKind() == kExportReportPicture)
            picture = object->GetImageObject();
    ASSERT_NE(nullptr, picture);
    const CRect shown = preview->GetPageRect(0);
    DoubleRect placed = picture->GetRect();
    FitImageRect({0, 0, double(shown.Width()), double(shown.Height())}, 120, 80, placed, kFitProportional, 0);
    CRect expected(int(placed.left) + 2, int(placed.top) + 2, int(placed.right) - 2, int(placed.bottom) - 2);
    expected.OffsetRect(shown.TopLeft());
    CRect around = expected;
    around.InflateRect(6, 6);
    std::vector<COLORREF> inside, ring;
    const auto red = [](COLORREF c) { return GetRValue(c) > 180 && GetGValue(c) < 90 && GetBValue(c) < 90; };
    // The screen shows the painted preview once the window's pixels reach it.
    const bool ran = InForeground(Frame()->m_hWnd, [&] {
        preview->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        CRect screen = expected;
        preview->ClientToScreen(&screen);
        CRect outer = around;
        preview->ClientToScreen(&outer);
        return PumpUntil([&] {
            inside = ScreenPixels(screen);
            ring = ScreenPixels(outer);
            return !inside.empty() && std::count_if(inside.begin(), inside.end(), red) > int(inside.size() * 9 / 10);
        });
    });
    ASSERT_TRUE(ran) << "the preview never showed the picture where it fits";
    EXPECT_GT(std::count_if(inside.begin(), inside.end(), red), int(inside.size() * 9 / 10));
    // The ring's border rows lie outside the picture.
    const int width = around.Width();
    int redOnBorder = 0;
    for (int x = 0; x < width; ++x)
        redOnBorder += red(ring[x]) + red(ring[ring.size() - 1 - x]);
    EXPECT_EQ(0, redOnBorder);
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    PumpPending();
}

// The preview's first page on the screen is the current section's, the one
// it stays on: no other page is drawn on the way.
TEST_F(ReportPrintTest, ThePreviewDrawsOnlyThePageItOpensOn)
{
    Window w = Open();
    ASSERT_TRUE(w.frame);
    ASSERT_NO_FATAL_FAILURE(PictureInCurrentSection(w, L"Gamma", L"blue.bmp", 60, 40, kBlue));

    CPrintToFileKavView::s_drawn.clear();
    w.view->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    PumpPending();
    auto* preview = DYNAMIC_DOWNCAST(CQVPrintPreviewView, Frame()->GetActivePreview());
    ASSERT_NE(nullptr, preview);
    preview->UpdateWindow();
    const int start = w.doc->GetStartPage();
    ASSERT_GT(start, 1);
    EXPECT_EQ(UINT(start), preview->GetCurrentPage());
    ASSERT_FALSE(CPrintToFileKavView::s_drawn.empty());
    for (UINT drawn : CPrintToFileKavView::s_drawn)
        EXPECT_EQ(UINT(start), drawn);
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    PumpPending();
}

TEST_F(ReportPrintTest, AReportWithoutPagesNeitherPrintsNorPreviews)
{
    Window w = Open();
    ASSERT_TRUE(w.frame);
    CKavDocProperties& properties = w.doc->GetProperties();
    properties.SetInsertTitlePage(false);
    properties.SetInsertContents(false);
    for (UINT command : {UINT(ID_FILE_PRINT_DIRECT), UINT(ID_FILE_PRINT), UINT(ID_FILE_PRINT_PREVIEW)}) {
        SCOPED_TRACE(command);
        CPrintToFileKavView::s_prepared = 0;
        ModalSteps steps;
        Answer(steps);
        steps.Start();
        w.view->SendMessage(WM_COMMAND, command);
        PumpUntil([&] { return steps.AllRan(); }, std::chrono::seconds(60));
        steps.Stop();
        EXPECT_EQ(0, w.doc->GetPageCount());
        EXPECT_EQ(0, CPrintToFileKavView::s_prepared) << "no print loop";
        EXPECT_EQ(nullptr, Frame()->GetActivePreview());
    }
}

// ---- The pictures of a page ----

TEST_F(ReportPrintTest, APictureTwiceAsWideAsItsFrameIsDrawnAtHalfSizeCentredInIt)
{
    Window w = Open();
    ASSERT_TRUE(w.frame);
    const uint32_t id = Picture(L"wide.bmp", 200, 50, [](int, int) { return kRed; });
    KavPageExport page(kPageSection);
    page.AddObject(std::make_unique<KavObjExport>(id, DoubleRect{0.25, 0.25, 0.5, 0.375}, 0, false));
    auto bitmap = Draw(w, page);
    // The frame is 100 x 50 pixels at (100, 100); the picture 100 x 25 in its middle.
    ExpectNear(CRect(100, 112, 200, 138), Bounds(*bitmap->GetBitmap(), Near(kRed)));
}

TEST_F(ReportPrintTest, ARotatedPictureFillsItsFrameTurned)
{
    Window w = Open();
    ASSERT_TRUE(w.frame);
    const uint32_t id = Picture(L"halves.bmp", 100, 50, [](int x, int) { return x < 50 ? kRed : kBlue; });
    KavPageExport page(kPageSection);
    page.AddObject(std::make_unique<KavObjExport>(id, DoubleRect{0.5, 0.5, 0.75, 0.75}, 90, false));
    auto bitmap = Draw(w, page);
    Gdiplus::Bitmap& pixels = *bitmap->GetBitmap();
    // Turned to 50 x 100 it fills the 100 x 100 frame's height, centred across.
    const CRect red = Bounds(pixels, Near(kRed));
    const CRect blue = Bounds(pixels, Near(kBlue));
    CRect both;
    both.UnionRect(red, blue);
    ExpectNear(CRect(225, 200, 275, 300), both);
    EXPECT_NEAR(50, red.Height(), 2) << "the halves lie one above the other";
    EXPECT_NEAR(50, blue.Height(), 2);
    EXPECT_NEAR(50, red.Width(), 2);
}

TEST_F(ReportPrintTest, AWatermarkPictureIsItsSizeInInchesAtTheDevicesResolutionAtItsPlace)
{
    Window w = Open();
    ASSERT_TRUE(w.frame);
    // Twice the pixels of its size at 96 dots per inch.
    const uint32_t id = Picture(L"mark.bmp", 192, 96, [](int, int) { return kGreen; });
    struct Case {
        int placement;
        CRect where;
    };
    // One inch by half an inch is 96 x 48 pixels at 96 dots per inch.
    for (const Case& c : {Case{8, CRect(304, 352, 400, 400)}, Case{0, CRect(0, 0, 96, 48)},
                          Case{4, CRect(152, 176, 248, 224)}, Case{1, CRect(152, 0, 248, 48)}}) {
        SCOPED_TRACE(c.placement);
        KavPageExport page(kPageSection);
        page.AddObject(std::make_unique<KavObjExport>(id, 1.0, 0.5, c.placement));
        auto bitmap = Draw(w, page);
        ExpectNear(c.where, Bounds(*bitmap->GetBitmap(), Near(kGreen)));
    }
}

TEST_F(ReportPrintTest, ADescriptionSitsRightBelowItsPictureWithinTwoLines)
{
    Window w = Open();
    ASSERT_TRUE(w.frame);
    const uint32_t id = Picture(L"described.bmp", 200, 50, [](int, int) { return kRed; });
    KavTextStyle style;
    style.size = 12;
    style.alignment = 0;
    style.color = RGB(0, 0, 0);
    KavPageExport page(kPageSection);
    KavObjExport& object =
        page.AddObject(std::make_unique<KavObjExport>(id, DoubleRect{0.25, 0.25, 0.5, 0.375}, 0, false));
    object.GetImageObject()->SetDescription(L"Harbour at dawn");
    object.GetImageObject()->SetDescriptionStyle(&style);
    auto bitmap = Draw(w, page);
    Gdiplus::Bitmap& pixels = *bitmap->GetBitmap();
    const CRect picture = Bounds(pixels, Near(kRed));
    const CRect text = Bounds(pixels, Black);
    ASSERT_FALSE(text.IsRectEmpty()) << "the description is drawn";
    CQVFont font;
    ASSERT_TRUE(font.CreateWithFallback(L"Arial", 12.0 * kDpi / 72, 0));
    CQVGdiPlusDraw graphics;
    graphics.ConstructOnBitmap(*bitmap);
    QVFontMetrics metrics;
    graphics.GetFontMetrics(font, &metrics);
    const int line = metrics.ascent + metrics.descent + metrics.externalLeading;
    EXPECT_GE(text.top, picture.bottom - 1) << "below the picture";
    EXPECT_LE(text.top, picture.bottom + line / 2) << "right below it";
    EXPECT_LE(text.bottom, picture.bottom + 2 * line) << "within two lines";
    EXPECT_GE(text.left, 100);
    EXPECT_LE(text.right, 200) << "within the frame's width";
}

// ---- The text of a frame ----

TEST_F(ReportPrintTest, ARunInAnotherStyleStartsWhereTheTextBeforeItEnds)
{
    Window w = Open();
    ASSERT_TRUE(w.frame);
    CKavTextNote* note = Find(*w.doc, L"Beta")->GetNote();
    ASSERT_NE(nullptr, note);
    WriteMorningSunshine(*note);

    int tested = 0;
    // Small and large sizes: the smaller the font, the further device widths
    // stray from design widths.
    for (const int size : {6, 8, 10}) {
        SCOPED_TRACE(size);
        TextCharFormatChange sized;
        sized.mask = kCharMaskSize;
        sized.size = static_cast<int16_t>(size);
        note->ApplyCharFormat(sized);
        // The frame is the page's width in tenths of a millimetre: one line.
        const double pageLength = kPage * 254.0 / kDpi;  // tenths of a millimetre
        const DoubleRect fraction{0.02, 0.1, 0.98, 0.5};
        TextFrameRuns runs;
        note->LayoutRange(runs, DoubleRect{0, 0, pageLength * 0.96, pageLength * 0.4}, 0);
        ASSERT_EQ(2u, runs.runs.size());
        ASSERT_DOUBLE_EQ(runs.runs[0].Right(), runs.runs[1].Left()) << "one line, the runs side by side";
        KavPageExport page(kPageSection);
        page.AddObject(std::make_unique<KavObjExport>(note, 0, -1, fraction, runs));
        auto bitmap = Draw(w, page);
        Gdiplus::Bitmap& pixels = *bitmap->GetBitmap();
        const CRect plain = Bounds(pixels, Black);
        const CRect styled = Bounds(pixels, Near(kRed));
        ASSERT_FALSE(plain.IsRectEmpty());
        ASSERT_FALSE(styled.IsRectEmpty());

        // The gap between "morning" and "sunshine" is the blank's width in the plain font.
        const std::wstring face = w.doc->GetProperties().GetFontTable().GetName(runs.runs[0].run->font);
        CQVFont font;
        ASSERT_TRUE(font.CreateWithFallback(face.empty() ? L"Arial" : face.c_str(), size * double(kDpi) / 72, 0));
        CQVGdiPlusDraw graphics;
        graphics.ConstructOnBitmap(*bitmap);
        double blank = 0;
        ASSERT_EQ(1, graphics.MeasureText(L" ", 1, font, &blank, 1));
        const double gap = styled.left - plain.right;
        EXPECT_GE(gap, 0) << "the styled run is not drawn over the text before it";
        EXPECT_NEAR(blank, gap, 2.5) << "no wider gap than a blank";
        ++tested;
    }
    EXPECT_EQ(3, tested);
}

// A page drawn as print preview draws it: in the printer's pixels, on a
// screen DC whose mapping shrinks the printer's page to the page on the
// screen, so fonts are laid out at the printer's size and drawn at the
// screen's.
struct MappedPage {
    int side = 0;
    double scale = 0;              // screen pixels a printer pixel
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, side x side, top row first

    CRect Bounds(const std::function<bool(int, int, int)>& match) const
    {
        return BoundsWhere(side, side, [&](int x, int y) {
            const uint32_t c = pixels[size_t(y) * side + x];
            return match(int(c >> 16 & 0xFF), int(c >> 8 & 0xFF), int(c & 0xFF));
        });
    }

    // The square page of printerPage printer pixels at printerDpi drawn by
    // the view at scale screen pixels a printer pixel, on white.
    static MappedPage Draw(CKavView& view, const KavPageExport& page, const CKavPrintIFace& printIFace,
                           int printerPage, int printerDpi, double scale)
    {
        MappedPage shown;
        shown.side = int(printerPage * scale + 0.5);
        shown.scale = double(shown.side) / printerPage;
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), shown.side, -shown.side, 1, 32, BI_RGB};
        void* bits = nullptr;
        HBITMAP dib = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!dib)
            return shown;
        HDC dc = ::CreateCompatibleDC(nullptr);
        HGDIOBJ old = ::SelectObject(dc, dib);
        ::PatBlt(dc, 0, 0, shown.side, shown.side, WHITENESS);
        ::SetMapMode(dc, MM_ANISOTROPIC);
        ::SetWindowExtEx(dc, printerPage, printerPage, nullptr);
        ::SetViewportExtEx(dc, shown.side, shown.side, nullptr);
        {
            CQVGdiPlusDraw graphics;
            graphics.ConstructOnDC(dc);
            graphics.SetDpiValue(float(printerDpi));
            graphics.SetFixedDpi(true);
            graphics.SetPreview(true);
            view.DrawLaidOutPage(graphics, CRect(0, 0, printerPage, printerPage), page, printIFace);
            graphics.EndDrawing();
        }
        ::GdiFlush();
        const auto* first = static_cast<const uint32_t*>(bits);
        shown.pixels.assign(first, first + size_t(shown.side) * shown.side);
        ::SelectObject(dc, old);
        ::DeleteDC(dc);
        ::DeleteObject(dib);
        return shown;
    }
};

TEST_F(ReportPrintTest, ANotesRunsKeepTheirLayoutPlacesAtEveryZoomOfThePreview)
{
    Window w = Open();
    ASSERT_TRUE(w.frame);
    auto* printIFace = dynamic_cast<CKavPrintIFace*>(w.view->GetPrintIFace());
    ASSERT_NE(nullptr, printIFace);
    CKavTextNote* note = Find(*w.doc, L"Beta")->GetNote();
    ASSERT_NE(nullptr, note);
    WriteMorningSunshine(*note);

    constexpr int kPrinterDpi = 300;
    constexpr int kPrinterPage = 1600;  // printer pixels
    const double lengthScale = kPrinterDpi / 254.0;
    const DoubleRect fraction{0.02, 0.1, 0.98, 0.5};
    const double pageLength = kPrinterPage / lengthScale;  // tenths of a millimetre
    TextFrameRuns runs;
    note->LayoutRange(runs, DoubleRect{0, 0, pageLength * 0.96, pageLength * 0.4}, 0);
    ASSERT_EQ(2u, runs.runs.size());
    ASSERT_DOUBLE_EQ(runs.runs[0].Right(), runs.runs[1].Left()) << "one line, the runs side by side";
    KavPageExport page(kPageSection);
    page.AddObject(std::make_unique<KavObjExport>(note, 0, -1, fraction, runs));
    const double boldLeft = fraction.left * kPrinterPage + runs.runs[1].Left() * lengthScale;
    const double boldWidth = (runs.runs[1].Right() - runs.runs[1].Left()) * lengthScale;
    const double frameRight = fraction.right * kPrinterPage;

    int tested = 0;
    // The preview's zooms put the note's ten points at some 8 to 21 screen
    // pixels; 16.5 and 17.5 are sizes whose drawn glyphs advance less than
    // the device measures them.
    for (const double scale : {0.2, 0.3, 0.396, 0.42, 0.5}) {
        SCOPED_TRACE(scale);
        const MappedPage shown = MappedPage::Draw(*w.view, page, *printIFace, kPrinterPage, kPrinterDpi, scale);
        ASSERT_EQ(size_t(shown.side) * shown.side, shown.pixels.size());

        const CRect plain = shown.Bounds([](int r, int g, int b) { return r < 100 && g < 100 && b < 100; });
        const CRect styled = shown.Bounds([](int r, int g, int b) { return r > 160 && g < 100 && b < 100; });
        ASSERT_FALSE(plain.IsRectEmpty());
        ASSERT_FALSE(styled.IsRectEmpty()) << "the bold word is drawn";
        // Where the layout put the bold word, at the page's scale: its first
        // letter's ink begins within a pixel or two of it.
        EXPECT_NEAR(boldLeft * shown.scale + 0.5, styled.left, 1.5) << "plain text ends at " << plain.right;
        EXPECT_GE(styled.left, plain.right) << "the bold word is not drawn over the text before it";
        EXPECT_NEAR(boldWidth * shown.scale, styled.Width(), std::max(2.0, boldWidth * shown.scale * 0.1));
        EXPECT_LE(styled.right, frameRight * shown.scale + 1) << "within its frame";
        ++tested;
    }
    EXPECT_EQ(5, tested);
}

// A preview page's pictures are decoded at the size the page shows them
// and kept: the page drawn again at that size needs no file, at another
// size the picture is read anew.
TEST_F(ReportPrintTest, APreviewPagesPicturesAreKeptAtTheSizeTheyShow)
{
    Window w = Open();
    ASSERT_TRUE(w.frame);
    auto* printIFace = dynamic_cast<CKavPrintIFace*>(w.view->GetPrintIFace());
    ASSERT_NE(nullptr, printIFace);
    const std::wstring path = m_folder.File(L"kept.bmp");
    ASSERT_TRUE(WriteFileBytes(path, MakeSolidBmp(400, 300, kRed)));
    const uint32_t id = GetImageManager().AddImageFile(path);
    KavPageExport page(kPageSection);
    page.AddObject(std::make_unique<KavObjExport>(id, DoubleRect{0.25, 0.25, 0.75, 0.625}, 0, false));
    constexpr int kPrinterPage = 1600;
    constexpr int kPrinterDpi = 300;
    const auto red = [](int r, int g, int b) { return r > 200 && g < 60 && b < 60; };
    // The frame is 800 x 600 printer pixels at (400, 400): the picture fills it.
    auto expectRedAt = [&](const MappedPage& shown) {
        const CRect bounds = shown.Bounds(red);
        const CRect expected(int(400 * shown.scale), int(400 * shown.scale), int(1200 * shown.scale),
                             int(1000 * shown.scale));
        ExpectNear(expected, bounds, 1);
    };
    const MappedPage first = MappedPage::Draw(*w.view, page, *printIFace, kPrinterPage, kPrinterDpi, 0.25);
    expectRedAt(first);
    ASSERT_TRUE(::DeleteFileW(path.c_str()));
    const MappedPage again = MappedPage::Draw(*w.view, page, *printIFace, kPrinterPage, kPrinterDpi, 0.25);
    expectRedAt(again);
    EXPECT_EQ(first.pixels, again.pixels);
    const MappedPage larger = MappedPage::Draw(*w.view, page, *printIFace, kPrinterPage, kPrinterDpi, 0.5);
    EXPECT_TRUE(larger.Bounds(red).IsRectEmpty()) << "the file is gone: the placeholder";
}

TEST_F(ReportPrintTest, ATextWatermarkIsDrawnAtItsPlace)
{
    Window w = Open();
    ASSERT_TRUE(w.frame);
    KavTextStyle style;  // a new watermark's: 10 points, black, centred
    KavPageExport page(kPageSection);
    page.AddObject(std::make_unique<KavObjExport>(std::wstring(L"DRAFT"), 4, &style));
    auto bitmap = Draw(w, page);
    const CRect text = Bounds(*bitmap->GetBitmap(), Black);
    ASSERT_FALSE(text.IsRectEmpty()) << "the watermark is drawn";
    EXPECT_NEAR(kPage / 2, text.CenterPoint().x, 3) << "centred across";
    EXPECT_NEAR(kPage / 2, text.CenterPoint().y, 8) << "in the middle";
}
