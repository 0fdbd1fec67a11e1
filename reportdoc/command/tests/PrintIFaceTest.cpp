// The report document's print interface: the page range and start page of a
// print job, the device's metrics, and the scale that makes a page drawn in
// device pixels fill the sheet through GDI+.

#include "ReportCommandFixture.h"

#include "base/graphics/GdiPlus.h"
#include "classlib/DC.h"
#include "classlib/Print.h"
#include "document/model/Section.h"
#include "reportdoc/print/KavPrintIFace.h"

#include <algorithm>
#include <functional>

namespace {

using PrintIFaceTest = ReportDocumentFixture;

CKavPrintIFace* PrintIFaceOf(CKavDocument& doc)
{
    return dynamic_cast<CKavPrintIFace*>(doc.GetPrintIFace());
}

TEST_F(PrintIFaceTest, BeforePrintingThePageIsTheDefaultSheet)
{
    ASSERT_NE(nullptr, PrintIFaceOf(*doc_)) << "the document made no report print interface";
    CKavPrintIFace& print = *PrintIFaceOf(*doc_);
    const RECT rect = print.GetPageRect();
    EXPECT_EQ(0, rect.left);
    EXPECT_EQ(0, rect.top);
    EXPECT_EQ(2000, rect.right);
    EXPECT_EQ(3000, rect.bottom);
    EXPECT_EQ(1, print.GetStartPage());
    EXPECT_EQ(1.0, print.GetScaleX());
    EXPECT_EQ(1.0, print.GetScaleY());
    EXPECT_EQ(210.0, print.GetPageWidth());
    EXPECT_EQ(297.0, print.GetPageHeight());
    EXPECT_EQ(0, print.GetResolutionX());
    // The base class's slots answer as the framework expects.
    EXPECT_TRUE(print.CanPrint());
}

// Preview opens on the first page of the current section; a section the
// layout does not reach (or none) opens it on page 1, never on page 0.
TEST_F(PrintIFaceTest, BeginPrintingSetsThePageRangeAndTheStartPage)
{
    ASSERT_NE(nullptr, PrintIFaceOf(*doc_)) << "the document made no report print interface";
    CKavPrintIFace& print = *PrintIFaceOf(*doc_);
    // A contents page moves the second section of the sample to page 4.
    doc_->GetProperties().SetInsertContents(true);
    // The sections in tree order, with the first page each starts on.
    std::vector<std::pair<CQVRefPtr<CKavSection>, int>> starts;
    std::function<void(CQVRefPtr<CKavSection>)> visit = [&](CQVRefPtr<CKavSection> section) {
        doc_->SetCurrentSection(section);
        CPrintInfo info;
        info.m_bPreview = TRUE;
        print.BeginPrinting(&info);
        EXPECT_EQ(1u, info.GetMinPage());
        EXPECT_EQ(UINT(doc_->GetPageCount()), info.GetMaxPage());
        EXPECT_GT(doc_->GetPageCount(), 0);
        starts.emplace_back(section, print.GetStartPage());
        for (const CQVRefPtr<CKavSection>& child : section->GetChildren())
            visit(child);
    };
    visit(doc_->GetRoot());
    for (const auto& [section, start] : starts)
        EXPECT_GE(start, 1);
    const auto fourth = std::find_if(starts.begin(), starts.end(), [](const auto& s) { return s.second == 4; });
    std::string found;
    for (const auto& [section, start] : starts)
        found += " " + std::to_string(start);
    ASSERT_NE(starts.end(), fourth) << "no section of the sample starts on page 4:" << found;
    doc_->SetCurrentSection(fourth->first);
    CPrintInfo info;
    print.BeginPrinting(&info);
    EXPECT_EQ(4, print.GetStartPage());
    EXPECT_EQ(4, doc_->GetStartPage());

    // No current section: the layout reaches none, and preview starts on page 1.
    doc_->SetCurrentSection(nullptr);
    print.BeginPrinting(&info);
    EXPECT_EQ(0, doc_->GetStartPage());
    EXPECT_EQ(1, print.GetStartPage());
    EXPECT_EQ(UINT(doc_->GetPageCount()), info.GetMaxPage());
}

// The tests' PostScript printer at 600 dots per inch.
HDC CreatePrinterDC(short dpi)
{
    DEVMODEW mode = {};
    mode.dmSize = sizeof(mode);
    mode.dmFields = DM_PRINTQUALITY | DM_YRESOLUTION;
    mode.dmPrintQuality = dpi;
    mode.dmYResolution = dpi;
    return ::CreateDCW(nullptr, L"Quillet PostScript", nullptr, &mode);
}

TEST_F(PrintIFaceTest, ScaleTurnsDevicePixelsIntoThePrintersPageUnit)
{
    ASSERT_NE(nullptr, PrintIFaceOf(*doc_)) << "the document made no report print interface";
    CKavPrintIFace& print = *PrintIFaceOf(*doc_);
    CDC dc;
    ASSERT_TRUE(dc.Attach(CreatePrinterDC(600))) << "no test printer in the prefix";
    ASSERT_EQ(600, dc.GetDeviceCaps(LOGPIXELSY)) << "the printer does not print at 600 dpi";
    const int width = dc.GetDeviceCaps(HORZRES), height = dc.GetDeviceCaps(VERTRES);

    CPrintInfo info;
    print.PrepareDevice(&dc, &info);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), print.GetResolutionX());
    EXPECT_EQ(600, print.GetResolutionY());
    const RECT rect = print.GetPageRect();
    EXPECT_EQ(width, rect.right);
    EXPECT_EQ(height, rect.bottom);
    EXPECT_EQ(double(width), print.GetPageWidth());
    EXPECT_EQ(double(height), print.GetPageHeight());
    EXPECT_EQ(3u, info.m_nCurPage);

    info.m_bPreview = TRUE;
    ASSERT_TRUE(print.UpdateScale(&dc, &info));
    EXPECT_EQ(1.0, print.GetScaleX());
    EXPECT_EQ(1.0, print.GetScaleY());
    info.m_bPreview = FALSE;
    ASSERT_TRUE(print.UpdateScale(&dc, &info));
    EXPECT_DOUBLE_EQ(100.0 / dc.GetDeviceCaps(LOGPIXELSX), print.GetScaleX());
    EXPECT_DOUBLE_EQ(1.0 / 6, print.GetScaleY());

    // The view scales its GDI+ surface by the scale and draws the page into
    // the page rectangle: its far corner lands on the sheet's far corner.
    const auto farCorner = [&](double scaleX, double scaleY) {
        Gdiplus::Graphics graphics(dc.m_hDC);
        EXPECT_EQ(Gdiplus::UnitDisplay, graphics.GetPageUnit());
        graphics.ScaleTransform(Gdiplus::REAL(scaleX), Gdiplus::REAL(scaleY));
        Gdiplus::PointF corner(Gdiplus::REAL(rect.right), Gdiplus::REAL(rect.bottom));
        graphics.TransformPoints(Gdiplus::CoordinateSpaceDevice, Gdiplus::CoordinateSpaceWorld, &corner, 1);
        Gdiplus::RectF bounds;
        graphics.GetVisibleClipBounds(&bounds);
        return std::make_pair(corner, bounds);
    };
    const auto [corner, bounds] = farCorner(print.GetScaleX(), print.GetScaleY());
    EXPECT_NEAR(width, corner.X, 1.0);
    EXPECT_NEAR(height, corner.Y, 1.0);
    // Seen from the page, the sheet is the page rectangle.
    EXPECT_NEAR(0, bounds.X, 1.0);
    EXPECT_NEAR(0, bounds.Y, 1.0);
    EXPECT_NEAR(width, bounds.Width, width * 0.01);
    EXPECT_NEAR(height, bounds.Height, height * 0.01);
    // Unscaled, the page would run six times past the sheet.
    const auto [unscaled, unscaledBounds] = farCorner(1.0, 1.0);
    EXPECT_NEAR(6.0 * width, unscaled.X, 6.0);
    (void)unscaledBounds;
}

}  // namespace
