/*
 * Writes a report as a PDF file in two passes over the same pages. The first pass records the page
 * sizes, the fonts with the characters they need and the distinct images; the second writes the
 * content streams and looks those fonts and images up again. Object numbers are planned between
 * the passes, when all counts are known. Both passes must therefore derive font faces, style bits
 * and image keys in the same way. The drawing object and the pixel scale used for measuring are
 * set up only while the content streams are written.
 */
#include "PdfExporter.h"

#include "PdfContentWriter.h"

#include "base/graphics/FontData.h"
#include "base/graphics/GdiPlus.h"
#include "base/graphics/GdiPlusDraw.h"
#include "base/images/ImageManager.h"
#include "base/richtext/IndexDecoder.h"
#include "base/win/ProgressInterface.h"
#include "base/richtext/TextFormats.h"
#include "document/prefs/FitImage.h"
#include "document/model/Section.h"
#include "document/model/TextNote.h"
#include "document/model/TextStyle.h"

#include <algorithm>

PdfExporter::PdfExporter() = default;
PdfExporter::~PdfExporter() = default;

bool PdfExporter::Export(const ReportBuildData& data, const std::wstring& path, CQVProgressInterface* progress,
                         const PageBuildServices& services)
{
    KavPageList pages;
    int32_t startPage = 0;
    if (!BuildReportPages(data, false, pages, startPage, services))
        return false;
    return ExportPages(pages, data, path, progress);
}

// Runs the whole export for pages that are already built. The report data is borrowed: data_
// points to it only during the call and is cleared on both ways out after it is set. An empty page
// list fails without creating a file or setting an error code.
bool PdfExporter::ExportPages(const KavPageList& pages, const ReportBuildData& data, const std::wstring& path,
                              CQVProgressInterface* progress)
{
    writeError_.Clear();
    if (pages.empty())
        return false;
    // The tables are emptied first so that a second export with the same object does not take over
    // pages, images or fonts from the one before.
    pageRecords_.clear();
    imageTable_.clear();
    fontTable_ = PdfFontTable();
    data_ = &data;
    if (!imageManager_)
        imageManager_ = &GetImageManager();
    writer_ = std::make_unique<PdfFileWriter>(path);
    if (!writer_->IsOpen()) {
        writeError_.Set(path, writer_->ErrorCode());
        writer_.reset();
        data_ = nullptr;
        return false;
    }

    // This has to run before the numbers are planned, because the numbers depend on how many
    // pages, images and fonts there are.
    CollectPageData(pages, progress);
    if (progress) {
        // From here a step per content stream, font and image.
        progress->SetRange(0, int(fontTable_.Size() + 2 * pageRecords_.size() + imageTable_.size()));
        progress->SetPos(int(pages.size()));
    }
    PdfFileWriter& writer = *writer_;
    // With the numbers fixed in advance, the catalog and the page objects can refer to streams,
    // fonts and images that are written later.
    writer.PlanObjectNumbers(uint32_t(pageRecords_.size()), uint32_t(imageTable_.size()),
                             uint32_t(fontTable_.Size()));
    const ReportSummary& summary = data.summary;
    writer.WriteHeader();
    writer.WriteInfo(summary.title, summary.subject, summary.author, summary.company, summary.description);
    writer.WriteCatalog();
    writer.WriteOutlines(pageRecords_);
    writer.WritePages(pageRecords_, imageTable_, fontTable_);
    WritePageContents(pages, progress);
    writer.WriteFonts(fontTable_, progress);
    writer.WriteImages(imageTable_, *imageManager_, progress);
    // The cross-reference table lists the byte position of each object, so it can only follow the
    // last of them.
    writer.WriteXref();
    writer.WriteTrailer();
    // A file that could not be written whole is removed and reported, not passed off as a report.
    const bool written = writer.Close();
    // The error code has to be fetched before the writer is released on the next line.
    if (!written)
        writeError_.Set(path, writer.ErrorCode());
    writer_.reset();
    data_ = nullptr;
    return written;
}

// Arial stands in when there is no font table or the index has no name. Text frames use this in
// both passes, so the substitute is registered and found under the same name.
std::wstring PdfExporter::FaceOf(int32_t fontIndex) const
{
    std::wstring face = data_ && data_->fontTable ? data_->fontTable->GetName(fontIndex) : std::wstring();
    return face.empty() ? L"Arial" : face;
}

// Only bold and italic select a font; underlining is drawn as a separate line and must not create
// another table entry. The page keeps each index once, however many runs use the font.
size_t PdfExporter::RegisterFont(PdfPageRecord& page, const std::wstring& face, uint32_t styleBits)
{
    const size_t index = fontTable_.Register(face, uint8_t(styleBits & (kPdfFontBold | kPdfFontItalic)));
    if (std::find(page.fontIndexes.begin(), page.fontIndexes.end(), uint32_t(index)) == page.fontIndexes.end())
        page.fontIndexes.push_back(uint32_t(index));
    return index;
}

// The counterpart of RegisterFont for the second pass, and it has to mask the style bits in the
// same way to find the entry. Only the fonts of this page are searched. If none matches, the
// result is 0, which is also the index of the first font in the table.
size_t PdfExporter::FontIndexOf(const PdfPageRecord& record, const std::wstring& face, uint32_t styleBits) const
{
    const uint8_t bits = uint8_t(styleBits & (kPdfFontBold | kPdfFontItalic));
    for (uint32_t index : record.fontIndexes) {
        if (fontTable_[index].faceName == face && fontTable_[index].styleBits == bits)
            return index;
    }
    return 0;
}

// Appends one record per page in page order, because WritePageContents later pairs pages and
// records by index. Text that the second pass will show has to be registered here, or its font and
// characters are not in the tables when the file is written.
void PdfExporter::CollectPageData(const KavPageList& pages, CQVProgressInterface* progress)
{
    const CQVIndexDecoder* fonts = data_->fontTable;
    for (const auto& page : pages) {
        PdfPageRecord record;
        record.name = page->GetName();
        record.width = float(data_->pageWidth * kUnitScale);
        record.height = float(data_->pageHeight * kUnitScale);
        currentPageHeight_ = record.height;
        for (const auto& object : page->GetObjects()) {
            switch (object->GetKind()) {
            case kExportTextFrame: {
                const auto* text = static_cast<const ExportTextData*>(object->GetData());
                if (!text->note)
                    break;
                for (const TextRunBox& box : text->runs.runs) {
                    // WriteTextFrame skips boxes without a run as well, so nothing is registered
                    // that is not drawn.
                    if (!box.run)
                        continue;
                    const size_t index = RegisterFont(record, FaceOf(box.run->font), box.run->style);
                    fontTable_.AddUsedCharacters(index, text->note->GetTextRange(box.start, box.end));
                }
                break;
            }
            case kExportSimpleText: {
                const auto* text = static_cast<const ExportSimpleTextData*>(object->GetData());
                const ExportFont font = text->GetFont(fonts);
                fontTable_.AddUsedCharacters(RegisterFont(record, font.name, font.style), text->GetText());
                break;
            }
            case kExportWatermarkText: {
                const auto* text = static_cast<const ExportWatermarkTextData*>(object->GetData());
                const ExportFont font = text->GetFont(fonts);
                fontTable_.AddUsedCharacters(RegisterFont(record, font.name, font.style), text->GetText());
                break;
            }
            default: {
                const ExportImageData* image = object->GetImageObject();
                if (!image)
                    break;
                // The key combines image, rotation and grayscale. A picture used upright and
                // rotated thus gets two table entries, while the same variant on several pages
                // shares one.
                const uint32_t key = PdfImageKey(image->GetImageId(), image->GetRotation(), image->IsGrayscale());
                uint32_t index = 0;
                while (index < imageTable_.size() && imageTable_[index].key != key)
                    ++index;
                if (index == imageTable_.size())
                    imageTable_.push_back({key, image->GetRotation(), image->IsGrayscale()});
                record.imageIndexes.push_back(index);
                // Only report pictures have their description printed, so the other picture kinds
                // need no font.
                if (object->GetKind() == kExportReportPicture) {
                    const ExportFont font = image->GetFont(fonts);
                    fontTable_.AddUsedCharacters(RegisterFont(record, font.name, font.style),
                                                 image->GetDescription());
                }
                break;
            }
            }
        }
        pageRecords_.push_back(std::move(record));
        if (progress)
            progress->StepIt();
    }
}

// Writes one compressed stream per page. The screen context serves only for measuring text, and
// the number of each stream comes from the numbers planned before.
void PdfExporter::WritePageContents(const KavPageList& pages, CQVProgressInterface* progress)
{
    const bool gdiPlus = StartupGdiPlus();
    HDC screen = GetDC(nullptr);
    draw_ = std::make_unique<CQVGdiPlusDraw>();
    draw_->ConstructOnDC(screen);
    // Pixels per point: at 96 dots per inch this is 96 / 72, so a 12 point font is measured at 16
    // pixels. Without a screen context 96 is assumed.
    pixelScale_ = (screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96) / 72.0;
    for (uint32_t k = 0; k < pages.size(); ++k) {
        const PdfPageRecord& record = pageRecords_[k];
        currentPageHeight_ = record.height;
        writer_->BeginStream(writer_->ContentNumber(k), kPdfFilterFlate);
        PdfContentWriter content(*writer_, record.width, record.height);
        for (const auto& object : pages[k]->GetObjects())
            WriteObject(content, *object, record);
        writer_->EndStream();
        if (progress)
            progress->StepIt();
    }
    // The drawing object was built on the screen context, so it goes first, then the context, and
    // GDI+ last. GDI+ is shut down only if it was started here.
    draw_.reset();
    if (screen)
        ReleaseDC(nullptr, screen);
    if (gdiPlus)
        ShutdownGdiPlus();
}

// Writes one object according to its kind. Texts are handled in the switch and return from it;
// pictures continue below, where size, placement and caption depend on the kind again.
void PdfExporter::WriteObject(PdfContentWriter& content, const KavObjExport& object, const PdfPageRecord& record)
{
    const double width = record.width;
    const double height = record.height;
    switch (object.GetKind()) {
    case kExportTextFrame:
        WriteTextFrame(content, *static_cast<const ExportTextData*>(object.GetData()), record);
        return;
    case kExportSimpleText: {
        const auto* text = static_cast<const ExportSimpleTextData*>(object.GetData());
        if (text->GetText().empty())
            return;
        const DoubleRect r = text->GetRect();
        // The rectangle is stored in fractions of the page and becomes points here, still measured
        // from the top.
        WriteMeasuredText(content, {r.left * width, r.top * height, r.right * width, r.bottom * height},
                          text->GetText(), text->GetFont(data_->fontTable), text->GetStyle(), record);
        return;
    }
    case kExportWatermarkText:
        WriteWatermark(content, *static_cast<const ExportWatermarkTextData*>(object.GetData()), record);
        return;
    default:
        break;
    }
    const ExportImageData* image = object.GetImageObject();
    if (!image)
        return;
    double pictureWidth = 0, pictureHeight = 0;
    // Watermark pictures bring their own size, which the factor 72 turns into points. For the
    // others the size comes from the image manager, and at 90 or 270 degrees width and height
    // change places before fitting.
    if (object.GetKind() == kExportWatermarkPicture) {
        image->GetSize(pictureWidth, pictureHeight);
        pictureWidth *= 72;
        pictureHeight *= 72;
    } else {
        GetFitImageSize(*imageManager_, image->GetImageId(), pictureWidth, pictureHeight);
        if (image->GetRotation() == 90 || image->GetRotation() == 270)
            std::swap(pictureWidth, pictureHeight);
    }
    const DoubleRect area{0, 0, width, height};
    DoubleRect placed;
    // A report picture keeps its proportions inside its own rectangle, a plain image is stretched
    // over the page, and the rest keep their own size at the position their option gives. The
    // result is in points from the top of the page.
    if (object.GetKind() == kExportReportPicture) {
        placed = image->GetRect();
        FitImageRect(area, pictureWidth, pictureHeight, placed, kFitProportional, kPlacementCentre);
    } else if (object.GetKind() == kExportImage) {
        FitImageRect(area, pictureWidth, pictureHeight, placed, kFitStretch, kPlacementCentre);
    } else {
        FitImageRect(area, pictureWidth, pictureHeight, placed, kFitOwnSize, image->GetOption());
    }
    // The key is formed from the same three values as in CollectPageData, so it names an image
    // that is in the table.
    content.WritePicture({placed.left, placed.top, placed.right, placed.bottom},
                         PdfImageKey(image->GetImageId(), image->GetRotation(), image->IsGrayscale()));

    const std::wstring description = image->GetDescription();
    if (object.GetKind() != kExportReportPicture || description.empty())
        return;
    const ExportFont font = image->GetFont(data_->fontTable);
    CQVFont fontData;
    fontData.CreateWithFallback(font.name.c_str(), font.size * pixelScale_, int(font.style));
    QVFontMetrics metrics;
    draw_->GetFontMetrics(fontData, &metrics);
    const double lineHeight = (metrics.ascent + metrics.descent + metrics.externalLeading) / pixelScale_;
    const DoubleRect frame = image->GetRect();
    // The caption starts at the lower edge of the placed picture but is as wide as the whole
    // frame, so a narrow picture does not squeeze its text. WriteMeasuredText steps lines by the
    // ascent alone: with ascent 10, descent 2 and no leading the box is 24 high, two lines fit,
    // and a third would need 30.
    WriteMeasuredText(content, {frame.left * width, placed.bottom, frame.right * width, placed.bottom + 2 * lineHeight},
                      description, font, image->GetDescriptionStyle(), record);
}

void PdfExporter::WriteTextFrame(PdfContentWriter& content, const ExportTextData& text, const PdfPageRecord& record)
{
    if (!text.note)
        return;
    const DoubleRect rect = text.GetRect();
    const double left = rect.left * record.width;
    // From here on y grows upwards, so the offsets of the boxes inside the frame are subtracted.
    // The bottom edge of each box serves as the baseline of its text, and as the height of its
    // underline.
    const double top = record.height - rect.top * record.height;
    for (const TextRunBox& box : text.runs.runs) {
        if (!box.run)
            continue;
        const TextCharFormat& format = *box.run;
        const size_t font = FontIndexOf(record, FaceOf(format.font), format.style);
        const PdfRgb color{format.color.value[1] / 255.0, format.color.value[2] / 255.0,
                           format.color.value[3] / 255.0};
        content.WriteTextRun(font, format.size, color, left + box.Left() * kUnitScale,
                             top - box.Bottom() * kUnitScale, text.note->GetTextRange(box.start, box.end),
                             (format.style & kFontUnderline) != 0, left + box.Right() * kUnitScale);
    }
}

// Measures at pixel size and returns one advance per character in points; an advance of 8 pixels
// at 96 dots per inch becomes 6. The metrics stay in pixels, so each caller divides them by
// pixelScale_ itself. It needs draw_ and pixelScale_ and so works only while WritePageContents is
// running.
void PdfExporter::MeasureWithFont(const std::wstring& text, const ExportFont& font, std::vector<double>& advances,
                                  QVFontMetrics& metrics)
{
    CQVFont fontData;
    fontData.CreateWithFallback(font.name.c_str(), font.size * pixelScale_, int(font.style));
    advances.assign(text.size(), 0.0);
    // Empty text has no advances to measure, but the font metrics are still fetched.
    if (!text.empty())
        draw_->MeasureText(text.c_str(), int(text.size()), fontData, advances.data(), int(advances.size()));
    for (double& advance : advances)
        advance /= pixelScale_;
    draw_->GetFontMetrics(fontData, &metrics);
}

// Common path for text objects and picture captions. The line height passed on is the ascent
// alone, without descent or leading, and text without a style is written in black.
void PdfExporter::WriteMeasuredText(PdfContentWriter& content, const PdfBox& box, const std::wstring& text,
                                    const ExportFont& font, const KavTextStyle* style, const PdfPageRecord& record)
{
    std::vector<double> advances;
    QVFontMetrics metrics;
    MeasureWithFont(text, font, advances, metrics);
    const PdfRgb color = style ? PdfStyleColor(style->color) : PdfRgb();
    content.WriteWrappedText(box, text, advances, FontIndexOf(record, font.name, font.style), font.size,
                             (font.style & kFontUnderline) != 0, metrics.ascent / pixelScale_, font.alignment, color,
                             (metrics.underlineOffset - metrics.ascent) / pixelScale_);
}

// Places one unwrapped line on the page. All metrics are converted to points first, because
// WriteWatermarkText computes with them directly against the page height. The underline offset
// becomes a distance from the baseline by taking off the ascent.
void PdfExporter::WriteWatermark(PdfContentWriter& content, const ExportWatermarkTextData& watermark,
                                 const PdfPageRecord& record)
{
    const std::wstring text = watermark.GetText();
    const ExportFont font = watermark.GetFont(data_->fontTable);
    std::vector<double> advances;
    QVFontMetrics gdi;
    MeasureWithFont(text, font, advances, gdi);
    const PdfFontMetrics metrics{gdi.ascent / pixelScale_, gdi.descent / pixelScale_,
                                 gdi.externalLeading / pixelScale_, (gdi.underlineOffset - gdi.ascent) / pixelScale_};
    const KavTextStyle* style = watermark.GetStyle();
    content.WriteWatermarkText(text, advances, FontIndexOf(record, font.name, font.style), font.size,
                               (font.style & kFontUnderline) != 0, metrics,
                               PlacementToAlignFlags(watermark.GetOption()),
                               style ? PdfStyleColor(style->color) : PdfRgb());
}
