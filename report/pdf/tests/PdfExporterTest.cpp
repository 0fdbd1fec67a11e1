// The whole export over pages built in code, with pictures of the real
// raster library; the file also goes to the outside-tool check.
#include "PictureFiles.h"
#include "CountingProgress.h"

#include "report/pdf/PdfExporter.h"

#include "TempFolder.h"
#include "base/graphics/GdiPlus.h"
#include "base/images/ImageManager.h"
#include "base/win/ProgressInterface.h"
#include "document/prefs/FitImage.h"
#include "base/richtext/TextFormats.h"
#include "document/model/Section.h"
#include "document/model/TextNote.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <regex>

namespace {

std::string Inflate(const std::string& data)
{
    std::string out(1 << 20, '\0');
    uLongf size = uLongf(out.size());
    if (uncompress(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(data.data()),
                   uLong(data.size())) != Z_OK)
        return {};
    out.resize(size);
    return out;
}

class PdfExporterTest : public ::testing::Test {
protected:
    PdfExporterTest()
    {
        StartupGdiPlus();
        folder_ = SampleFolder(L"QUILLET_PDF_EXPORT_SAMPLE", temp_);
        manager_ = MakeImageManager(temp_);
    }
    ~PdfExporterTest() override { ShutdownGdiPlus(); }

    std::wstring Sample(const wchar_t* name) const { return folder_ + L"\\" + name; }

    TempFolder temp_;
    std::wstring folder_;
    std::unique_ptr<CImageManager> manager_;
};

TEST_F(PdfExporterTest, WritesPicturesTextsAndWatermarksOfALaidOutReport)
{
    EXPECT_TRUE(WriteFileBytes(temp_.File(L"red.bmp"), MakeSolidBmp(160, 120, {255, 0, 0})));
    EncodePicture(*manager_, temp_.File(L"red.bmp"), Sample(L"colour.jpg"), L"JPG", false);
    EXPECT_TRUE(WriteFileBytes(Sample(L"blue.bmp"), MakeSolidBmp(100, 100, {0, 0, 255})));
    EXPECT_TRUE(WriteFileBytes(Sample(L"wide.bmp"), MakeSolidBmp(200, 100, {255, 0, 255})));
    const uint32_t red = manager_->AddImageFile(Sample(L"colour.jpg"));
    const uint32_t blue = manager_->AddImageFile(Sample(L"blue.bmp"));
    const uint32_t wide = manager_->AddImageFile(Sample(L"wide.bmp"));

    const DoubleRect upper{0.1, 0.05, 0.9, 0.4}, lower{0.1, 0.5, 0.5, 0.8}, tall{0.1, 0.1, 0.5, 0.9};
    KavPageList pages;
    pages.push_back(std::make_unique<KavPageExport>(kPageTitle, L"Title-page"));
    pages[0]->AddObject(std::make_unique<KavObjExport>(L"Quarterly report", DoubleRect{0.1, 0.1, 0.9, 0.2}, nullptr));
    pages[0]->AddObject(std::make_unique<KavObjExport>(L"Page 1", 7, nullptr));
    pages.push_back(std::make_unique<KavPageExport>(kPageSection, L"North wall"));
    pages[1]->AddObject(std::make_unique<KavObjExport>(red, upper, 0, false))
        .GetImageObject()->SetDescription(L"Gate, north side");
    pages[1]->AddObject(std::make_unique<KavObjExport>(red, lower, 0, false));
    pages[1]->AddObject(std::make_unique<KavObjExport>(blue, 2.0, 1.0, 8));
    pages.push_back(std::make_unique<KavPageExport>(kPageSection, L"North wall"));
    pages[2]->AddObject(std::make_unique<KavObjExport>(wide, tall, 90, false));

    ReportBuildData data;
    data.summary.title = L"Inspection";
    data.summary.company = L"Caf\u00E9 Works";
    const std::wstring path = Sample(L"report.pdf");
    PdfExporter exporter;
    exporter.SetImageManager(manager_.get());
    CountingProgress progress(1000);
    ASSERT_TRUE(exporter.ExportPages(pages, data, path, &progress));

    // Three pages, fonts, three picture variants: the red JPEG is one object for two uses.
    const auto& images = exporter.GetImageTable();
    ASSERT_EQ(3u, images.size());
    EXPECT_EQ(PdfImageKey(wide, 90, false), images[2].key);
    const auto& records = exporter.GetPageRecords();
    ASSERT_EQ(3u, records.size());
    EXPECT_EQ((std::vector<uint32_t>{0, 0, 1}), records[1].imageIndexes);
    EXPECT_EQ(L"Title-page", records[0].name);
    // The page count after collecting, then a step per content stream, font and image.
    EXPECT_EQ(int(3 + 3 + exporter.GetFontTable().Size() + 3), progress.steps);

    const std::string pdf = ReadFileBytes(path);
    EXPECT_NE(std::string::npos, pdf.find("/MediaBox [0 0 595 842]"));
    std::string producer = "/Producer <FEFF";
    for (char c : std::string("Meridel (for Win32), PDF export library")) {
        char hex[5];
        snprintf(hex, sizeof hex, "%04X", unsigned(uint8_t(c)));
        producer += hex;
    }
    EXPECT_NE(std::string::npos, pdf.find(producer + ">"));
    EXPECT_NE(std::string::npos, pdf.find("/Creator <FEFF00430061006600E9"));
    EXPECT_NE(std::string::npos, pdf.find("/Title <FEFF005400690074006C0065002D0070006100670065>"));

    // Page 2's content: the red picture twice, the watermark picture 144 x 72 points in the bottom right.
    PdfFileWriter numbers(temp_.File(L"numbers.pdf"));
    numbers.PlanObjectNumbers(3, 3, uint32_t(exporter.GetFontTable().Size()));
    std::string dictionary, stream;
    ASSERT_TRUE(FindObject(pdf, numbers.ContentNumber(1), dictionary, stream));
    const std::string content = Inflate(stream);
    const std::string redDo = "/I" + std::to_string(images[0].key) + " Do";
    ASSERT_NE(std::string::npos, content.find(redDo));
    EXPECT_NE(std::string::npos, content.find(redDo, content.find(redDo) + 1));
    EXPECT_NE(std::string::npos, content.find("1 0 0 1 451.276 0.000 cm\r\n144.000 0 0 72.000 0 0 cm")) << content;
    ASSERT_TRUE(FindObject(pdf, numbers.PageNumber(1), dictionary, stream));
    const size_t resource = dictionary.find("/I" + std::to_string(images[0].key) + " ");
    ASSERT_NE(std::string::npos, resource);
    EXPECT_EQ(std::string::npos, dictionary.find("/I" + std::to_string(images[0].key) + " ", resource + 1));

    // For the outside tools: the images in drawing order, colours where FitImageRect puts the pictures.
    const double width = 2100 * 72.0 / 254, height = 2970 * 72.0 / 254;
    const DoubleRect area{0, 0, width, height};
    std::string probes;
    auto probe = [&](int page, DoubleRect rect, double pictureWidth, double pictureHeight, int mode, int placement,
                     const char* colour) {
        FitImageRect(area, pictureWidth, pictureHeight, rect, mode, placement);
        char line[96];
        snprintf(line, sizeof line, "%d %d %d %s\n", page, int((rect.left + rect.right) / 2),
                 int((rect.top + rect.bottom) / 2), colour);
        probes += line;
        // Left of the placed picture the page is white.
        snprintf(line, sizeof line, "%d %d %d 255 255 255\n", page, int(rect.left - 5), int((rect.top + rect.bottom) / 2));
        probes += line;
    };
    probe(2, upper, 160, 120, kFitProportional, 4, "255 0 0");
    probe(2, lower, 160, 120, kFitProportional, 4, "255 0 0");
    probe(2, {}, 144, 72, kFitOwnSize, 8, "0 0 255");
    probe(3, tall, 100, 200, kFitProportional, 4, "255 0 255");
    EXPECT_TRUE(WriteFileBytes(Sample(L"probes.txt"), probes));
    EXPECT_TRUE(WriteFileBytes(Sample(L"images.txt"),
              "2 160 120 rgb jpeg\n2 160 120 rgb jpeg\n2 100 100 rgb image\n3 100 200 rgb jpeg\n"));
    EXPECT_TRUE(WriteFileBytes(Sample(L"text.txt"), "Quarterly report Page 1 Gate, north side\n"));
}

TEST_F(PdfExporterTest, TextFrameRunsSitOnTheirBoxesWithTheirFontColourAndUnderline)
{
    CQVRefPtr<CKavSection> section(new CKavSection(nullptr, L"Notes"));
    CKavTextNote* note = section->GetNote();
    note->SetText(L"Cracks near the gate", -1);
    TextCharFormat plain, underlined;
    plain.size = 12;
    plain.color = QVColor::FromRgb(0, 128, 0);
    underlined.size = 10;
    underlined.style = kTextBold | kTextUnderline;
    underlined.color = QVColor::FromRgb(255, 0, 0);
    TextFrameRuns runs;
    TextRunBox first, second;
    const double firstCorners[8] = {100, 0, 600, 0, 600, 50, 100, 50};
    const double secondCorners[8] = {600, 0, 900, 0, 900, 50, 600, 50};
    std::copy(firstCorners, firstCorners + 8, first.corners);
    std::copy(secondCorners, secondCorners + 8, second.corners);
    first.start = 0, first.end = 11, first.run = &plain;   // "Cracks near"
    second.start = 12, second.end = 20, second.run = &underlined; // "the gate"
    runs.runs = {first, second};

    KavPageList pages;
    pages.push_back(std::make_unique<KavPageExport>(kPageSection, L"Notes", section));
    pages[0]->AddObject(std::make_unique<KavObjExport>(note, 0, -1, DoubleRect{0.1, 0.1, 0.9, 0.9}, runs));
    ReportBuildData data;
    PdfExporter exporter;
    exporter.SetImageManager(manager_.get());
    const std::wstring path = temp_.File(L"notes.pdf");
    ASSERT_TRUE(exporter.ExportPages(pages, data, path, nullptr));

    const PdfFontTable& fonts = exporter.GetFontTable();
    ASSERT_EQ(2u, fonts.Size());
    EXPECT_EQ(L"Arial", fonts[1].faceName);
    EXPECT_EQ(kPdfFontBold, fonts[1].styleBits);
    EXPECT_EQ((std::vector<uint32_t>{0, 1}), exporter.GetPageRecords()[0].fontIndexes);

    const std::string pdf = ReadFileBytes(path);
    PdfFileWriter numbers(temp_.File(L"numbers.pdf"));
    numbers.PlanObjectNumbers(1, 0, 2);
    std::string dictionary, stream;
    ASSERT_TRUE(FindObject(pdf, numbers.ContentNumber(0), dictionary, stream));
    // The frame's top left is (59.528, 757.701); a box's bottom is 50 tenths of a millimetre below it.
    EXPECT_EQ("BT\r\n0.000 0.502 0.000 rg\r\n/F0 12.000 Tf\r\n87.874 743.528 Td\r\n"
              "<0043007200610063006B00730020006E006500610072> Tj\r\nET\r\n"
              "BT\r\n1.000 0.000 0.000 rg\r\n/F1 10.000 Tf\r\n229.606 743.528 Td\r\n"
              "<00740068006500200067006100740065> Tj\r\nET\r\n"
              "1.000 0.000 0.000 RG\r\n229.6063 743.5276 m\r\n314.6457 743.5276 l\r\nS\r\n",
              Inflate(stream));
}

TEST_F(PdfExporterTest, NoPagesOrAnUnwritableFileGiveFalseAndNoFile)
{
    ReportBuildData data;
    PdfExporter exporter;
    exporter.SetImageManager(manager_.get());
    KavPageList none;
    EXPECT_FALSE(exporter.ExportPages(none, data, temp_.File(L"empty.pdf"), nullptr));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(temp_.File(L"empty.pdf").c_str()));

    // A report that lays out to no page ends after the layout's warning.
    std::wstring warning;
    PageBuildServices services;
    services.showMessage = [&](const std::wstring& text, UINT) { warning = text; };
    EXPECT_FALSE(exporter.Export(data, temp_.File(L"layout.pdf"), nullptr, services));
    EXPECT_FALSE(warning.empty());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(temp_.File(L"layout.pdf").c_str()));

    KavPageList pages;
    pages.push_back(std::make_unique<KavPageExport>(kPageTitle, L"Title-page"));
    // A file that cannot be made: the export tells which and why, and leaves
    // nothing behind.
    const std::vector<UnwritablePlace> places = UnwritablePlaces(temp_.Path(), L"report.pdf");
    ASSERT_EQ(3u, places.size()) << "no folder that refuses new files";
    for (const UnwritablePlace& place : places) {
        SCOPED_TRACE(place.what);
        EXPECT_FALSE(exporter.ExportPages(pages, data, place.path, nullptr));
        EXPECT_EQ(place.path, exporter.GetWriteError().path);
        EXPECT_EQ(place.code, exporter.GetWriteError().code);
    }
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(places[0].path.c_str()));
    EXPECT_TRUE(FilesIn(places[2].path).empty());
    // A name outside the ANSI code page is written by its wide path.
    const std::wstring wide = temp_.File(L"\u6C34\u58C1 \u0394.pdf");
    ASSERT_TRUE(exporter.ExportPages(pages, data, wide, nullptr));
    EXPECT_FALSE(exporter.GetWriteError().Failed());
    EXPECT_EQ(0u, ReadFileBytes(wide).find("%PDF-1.3\r\n"));
}

} // namespace
