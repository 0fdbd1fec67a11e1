#pragma once
// Writes the laid-out pages of a report as one PDF 1.3 file: collects the
// fonts with the characters they show and the picture variants, fixes every
// object number from the three counts, then writes the file front to back.

#include "PdfContentWriter.h"
#include "PdfFileWriter.h"
#include "PdfFontTable.h"
#include "PdfPageRecord.h"

#include "base/graphics/DrawStyles.h"
#include "report/KavPageExport.h"
#include "report/PageBuilder.h"
#include "report/ReportBuildData.h"
#include "report/ReportWriteError.h"

#include <memory>
#include <string>
#include <vector>

class CImageManager;
class CQVGdiPlusDraw;
class CQVProgressInterface;

struct ExportFont;

class PdfExporter {
public:
    PdfExporter();
    ~PdfExporter();
    PdfExporter(const PdfExporter&) = delete;
    PdfExporter& operator=(const PdfExporter&) = delete;

    // The picture store to read from; the program's by default. Not owned.
    void SetImageManager(CImageManager* manager) { imageManager_ = manager; }

    // Lays the report out for export and writes it. False when the layout made
    // no page (it has shown its warning) or the file could not be created or
    // written (nothing is left behind then). progress may be null.
    bool Export(const ReportBuildData& data, const std::wstring& path, CQVProgressInterface* progress,
                const PageBuildServices& services = {});
    // Writes pages already laid out with data.
    bool ExportPages(const KavPageList& pages, const ReportBuildData& data, const std::wstring& path,
                     CQVProgressInterface* progress);
    // Why the last export could not create or write its file.
    const ReportWriteError& GetWriteError() const { return writeError_; }

    const std::vector<PdfPageRecord>& GetPageRecords() const { return pageRecords_; }
    const std::vector<PdfImageRecord>& GetImageTable() const { return imageTable_; }
    const PdfFontTable& GetFontTable() const { return fontTable_; }

    static constexpr double kUnitScale = 72.0 / 254; // points per tenth of a millimetre

private:
    void CollectPageData(const KavPageList& pages, CQVProgressInterface* progress);
    size_t RegisterFont(PdfPageRecord& page, const std::wstring& face, uint32_t styleBits);
    void WritePageContents(const KavPageList& pages, CQVProgressInterface* progress);
    void WriteObject(PdfContentWriter& content, const KavObjExport& object, const PdfPageRecord& record);
    void WriteTextFrame(PdfContentWriter& content, const ExportTextData& text, const PdfPageRecord& record);
    // Character advances in points and the font's metrics in device pixels.
    void MeasureWithFont(const std::wstring& text, const ExportFont& font, std::vector<double>& advances,
                         QVFontMetrics& metrics);
    void WriteMeasuredText(PdfContentWriter& content, const PdfBox& box, const std::wstring& text,
                           const ExportFont& font, const KavTextStyle* style, const PdfPageRecord& record);
    void WriteWatermark(PdfContentWriter& content, const ExportWatermarkTextData& watermark,
                        const PdfPageRecord& record);
    size_t FontIndexOf(const PdfPageRecord& record, const std::wstring& face, uint32_t styleBits) const;
    std::wstring FaceOf(int32_t fontIndex) const;

    std::vector<PdfPageRecord> pageRecords_;
    std::vector<PdfImageRecord> imageTable_;
    PdfFontTable fontTable_;
    double currentPageHeight_ = 0;
    double pixelScale_ = 4.0 / 3;
    std::unique_ptr<PdfFileWriter> writer_;    // alive during an export
    ReportWriteError writeError_;
    const ReportBuildData* data_ = nullptr;   // the report being exported; not owned
    CImageManager* imageManager_ = nullptr;   // not owned
    std::unique_ptr<CQVGdiPlusDraw> draw_;    // measures text while the contents are written
};
