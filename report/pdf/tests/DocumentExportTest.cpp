// Hand-written document files loaded, laid out and exported as PDF; the
// files also go to the outside-tool checks (check_document.sh).
#include "PictureFiles.h"

#include "report/pdf/PdfExporter.h"

#include "TempFolder.h"
#include "base/graphics/GdiPlus.h"
#include "base/images/ImageManager.h"
#include "document/prefs/FitImage.h"
#include "document/commands/BaseDocument.h"
#include "document/model/DocProperties.h"
#include "document/files/KavTags.h"
#include "document/model/TemplateManager.h"
#include "document/files/XmlSerializer.h"
#include "report/PageBuilder.h"
#include "report/PageDump.h"
#include "report/ReportBuildData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

std::string Utf8(const std::wstring& text)
{
    std::string out(size_t(WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0, nullptr,
                                               nullptr)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), out.data(), int(out.size()), nullptr, nullptr);
    return out;
}

// The folder QUILLET_PDF_DOCUMENT_SAMPLE names (made when missing) with the
// subfolder, else the test's own temporary folder.
std::wstring DocumentSampleFolder(const TempFolder& temp, const wchar_t* subfolder)
{
    const std::wstring folder = SampleFolder(L"QUILLET_PDF_DOCUMENT_SAMPLE", temp);
    if (folder == temp.Path())
        return folder;
    const std::wstring path = folder + L"\\" + subfolder;
    CreateDirectoryW(path.c_str(), nullptr);
    return path;
}

class DocumentExportTest : public ::testing::Test {
protected:
    DocumentExportTest()
    {
        StartupGdiPlus();
        CKavTemplateManager::Instance().RemoveAll();
        images_ = MakeImageManager(temp_);
    }
    ~DocumentExportTest() override
    {
        CKavTemplateManager::Instance().RemoveAll();
        ShutdownGdiPlus();
    }

    // Loads the document file, installing its templates into the temporary folder.
    void Load(const std::wstring& path)
    {
        CKavTags tags;
        ASSERT_TRUE(tags.BuildTagTable());
        CKavXmlSerializer serializer;
        serializer.SetDataFolder(temp_.Path() + L"\\");
        serializer.SetImageManager(images_.get());
        ASSERT_TRUE(serializer.LoadDocument(path.c_str(), &document_, &tags, nullptr)) << serializer.GetLoadErrors();
        EXPECT_EQ(L"", serializer.GetLoadWarnings());
    }

    TempFolder temp_;
    std::unique_ptr<CImageManager> images_;
    CKavBaseDocument document_;
};

TEST_F(DocumentExportTest, TextReportOfAFixtureDocumentLaysOutAndExports)
{
    ASSERT_NO_FATAL_FAILURE(Load(FixturePath(L"harbour.kvd")));
    ReportBuildData data = MakeReportBuildData(document_.GetProperties(), nullptr);
    ASSERT_TRUE(data.options.insertTitlePage);
    ASSERT_NE(nullptr, data.titlePageTemplate);

    // The title page, then one page per section: the notes are short.
    KavPageList pages;
    int32_t startPage = -1;
    std::wstring warning;
    PageBuildServices services;
    services.showMessage = [&](const std::wstring& text, UINT) { warning = text; };
    ASSERT_TRUE(BuildReportPages(data, false, pages, startPage, services));
    ASSERT_EQ(4u, pages.size());
    EXPECT_EQ(kPageTitle, pages[0]->GetKind());
    for (size_t i = 1; i < pages.size(); ++i)
        EXPECT_EQ(kPageSection, pages[i]->GetKind()) << i;

    const std::wstring path = DocumentSampleFolder(temp_, L"text") + L"\\report.pdf";
    PdfExporter exporter;
    exporter.SetImageManager(images_.get());
    ASSERT_TRUE(exporter.Export(data, path, nullptr, services));
    EXPECT_EQ(L"", warning);
    ASSERT_EQ(4u, exporter.GetPageRecords().size());
    // Arial shows the titles and the first notes, Courier New the rest.
    const PdfFontTable& fonts = exporter.GetFontTable();
    bool arial = false, courier = false;
    for (size_t i = 0; i < fonts.Size(); ++i) {
        arial = arial || fonts[i].faceName == L"Arial";
        courier = courier || fonts[i].faceName == L"Courier New";
    }
    EXPECT_TRUE(arial);
    EXPECT_TRUE(courier);
}

TEST_F(DocumentExportTest, PicturesStoredByPathArePlacedInTheirFrames)
{
    // The pictures are made beside the document, which names them by absolute path.
    const std::wstring folder = DocumentSampleFolder(temp_, L"pictures");
    EXPECT_TRUE(WriteFileBytes(temp_.File(L"red.bmp"), MakeSolidBmp(160, 120, {255, 0, 0})));
    EXPECT_TRUE(WriteFileBytes(temp_.File(L"green.bmp"), MakeSolidBmp(120, 160, {0, 160, 0})));
    EncodePicture(*images_, temp_.File(L"red.bmp"), folder + L"\\colour.jpg", L"JPG", false);
    EncodePicture(*images_, temp_.File(L"green.bmp"), folder + L"\\green.png", L"PNG", false);
    std::string text = ReadFileBytes(FixturePath(L"quay.kvd"));
    for (size_t at; (at = text.find("{folder}")) != std::string::npos;)
        text.replace(at, 8, Utf8(folder));
    const std::wstring documentPath = folder + L"\\quay.kvd";
    EXPECT_TRUE(WriteFileBytes(documentPath, text));
    ASSERT_NO_FATAL_FAILURE(Load(documentPath));

    ReportBuildData data = MakeReportBuildData(document_.GetProperties(), nullptr);
    KavPageList pages;
    int32_t startPage = -1;
    ASSERT_TRUE(BuildReportPages(data, false, pages, startPage, {}));
    ASSERT_EQ(3u, pages.size()) << DumpPages(pages);
    const std::wstring path = folder + L"\\report.pdf";
    PdfExporter exporter;
    exporter.SetImageManager(images_.get());
    ASSERT_TRUE(exporter.Export(data, path, nullptr));
    // One image object per picture file, however often it is shown.
    EXPECT_EQ(2u, exporter.GetImageTable().size());

    // For the outside tools: the colours where FitImageRect puts each picture of the layout.
    const DoubleRect area{0, 0, data.pageWidth * PdfExporter::kUnitScale, data.pageHeight * PdfExporter::kUnitScale};
    std::string probes;
    size_t pictures = 0;
    for (size_t page = 0; page < pages.size(); ++page) {
        for (const auto& object : pages[page]->GetObjects()) {
            if (object->GetKind() != kExportReportPicture)
                continue;
            const ExportImageData* image = object->GetImageObject();
            const std::wstring file = images_->GetImagePath(image->GetImageId());
            const bool jpeg = file.size() > 4 && file.compare(file.size() - 4, 4, L".jpg") == 0;
            DoubleRect rect = image->GetRect();
            FitImageRect(area, jpeg ? 160 : 120, jpeg ? 120 : 160, rect, kFitProportional, kPlacementCentre);
            char line[96];
            const int x = int((rect.left + rect.right) / 2), y = int((rect.top + rect.bottom) / 2);
            snprintf(line, sizeof line, "%zu %d %d %s\n%zu %d %d 255 255 255\n", page + 1, x, y,
                     jpeg ? "255 0 0" : "0 160 0", page + 1, int(rect.left - 5), y);
            probes += line;
            ++pictures;
        }
    }
    EXPECT_EQ(4u, pictures);
    EXPECT_TRUE(WriteFileBytes(folder + L"\\probes.txt", probes));
    // The JPEG is passed through; the PNG is re-encoded, by whatever encoding the manager chooses.
    EXPECT_TRUE(WriteFileBytes(folder + L"\\images.txt", "1 160 120 rgb jpeg\n1 120 160 rgb *\n2 120 160 rgb *\n3 160 120 rgb jpeg\n"));
    EXPECT_TRUE(WriteFileBytes(folder + L"\\text.txt", "Quay Slipway Crane\n"));
}

} // namespace
