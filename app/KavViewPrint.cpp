// The report view's Print and Print Preview, and the drawing of one laid-out
// report page on the printer or preview device.

#include "app/KavView.h"
#include "app/PreviewPictures.h"

#include "base/graphics/BitmapHolder.h"
#include "base/graphics/DrawStyles.h"
#include "base/graphics/FontData.h"
#include "base/graphics/Graphics.h"
#include "base/images/ImageDecoding.h"
#include "base/images/ImageManager.h"
#include "base/images/RasterImage.h"
#include "base/richtext/IndexDecoder.h"
#include "document/model/DocProperties.h"
#include "document/model/TextNote.h"
#include "document/model/TextStyle.h"
#include "document/prefs/FitImage.h"
#include "reportdoc/KavDocument.h"
#include "report/ExportObjectData.h"
#include "report/KavPageExport.h"
#include "reportdoc/print/KavPrintIFace.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double kPointsPerInch = 72.0;
constexpr double kTenthsMmPerInch = 254.0;

CQVBrush SolidBrush(const QVColor& color)
{
    CQVBrush brush;
    brush.kind = kBrushSolid;
    brush.foreground = color;
    return brush;
}

// The brush of a text in its style; black for a text without one.
CQVBrush StyleBrush(const KavTextStyle* style)
{
    return SolidBrush(QVColor::FromColorRef(style ? style->color : RGB(0, 0, 0)));
}

bool MakeFont(CQVFont& font, const ExportFont& fontInfo, double pointScale)
{
    return font.CreateWithFallback(fontInfo.name.empty() ? L"Arial" : fontInfo.name.c_str(), fontInfo.size * pointScale,
                                   static_cast<int>(fontInfo.style));
}

// A character of a script whose letters stand alone (Latin, Greek,
// Cyrillic, their punctuation): no shaping joins it to its neighbours.
bool IsSeparateLetter(wchar_t c)
{
    return (c >= 0x20 && c < 0x300) || (c >= 0x370 && c < 0x590) || (c >= 0x1E00 && c < 0x2070);
}

// Whether c starts a piece of its own after the character before it: a
// letter after a letter does; blanks go with the letter after them (an
// underline runs under them), and a combining mark or a letter of a script
// that joins its letters stays with what is before it.
bool StartsOwnPiece(wchar_t before, wchar_t c)
{
    return before != L' ' && IsSeparateLetter(before) && IsSeparateLetter(c);
}

// A fraction rectangle of the page in device pixels.
DoubleRect ToDevice(const DoubleRect& fraction, const CRect& page)
{
    return {page.left + fraction.left * page.Width(), page.top + fraction.top * page.Height(),
            page.left + fraction.right * page.Width(), page.top + fraction.bottom * page.Height()};
}

}  // namespace

// ---- Commands ----

void CKavView::OnFilePrint()
{
    CKavDocument* document = GetDocument();
    if (!document || !document->BuildPages(true))
        return;
    CView::OnFilePrint();
}

void CKavView::OnFilePrintPreview()
{
    CKavDocument* document = GetDocument();
    if (!document || !document->BuildPages(true))
        return;
    CQVSplitView::OnFilePrintPreview();
}

void CKavView::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView)
{
    CQVSplitView::OnEndPrintPreview(pDC, pInfo, point, pView);
    m_previewPictures.reset();
}

// ---- One page ----

void CKavView::PrintPage(IQVGraphics& graphics, int nPage)
{
    auto* printIFace = dynamic_cast<CKavPrintIFace*>(GetPrintIFace());
    CRect page(0, 0, 0, 0);
    if (printIFace) {
        if (printIFace->GetScaleX() == 1.0 && printIFace->GetScaleY() == 1.0) {
            // A device never read keeps the resolution the drawing has.
            if (printIFace->GetResolutionY() > 0)
                graphics.SetDpiValue(static_cast<float>(printIFace->GetResolutionY()));
            graphics.SetFixedDpi(true);
        } else {
            graphics.Scale(printIFace->GetScaleX(), printIFace->GetScaleY());
        }
        page = printIFace->GetPageRect();
    }
    DrawPage(graphics, page, nPage);
    graphics.SetFixedDpi(false);
}

void CKavView::DrawPage(IQVGraphics& graphics, const CRect& page, int nPage)
{
    if (nPage == -1)
        return;
    CKavDocument* document = GetDocument();
    auto* printIFace = document ? dynamic_cast<CKavPrintIFace*>(GetPrintIFace()) : nullptr;
    if (!printIFace)
        return;
    if (const KavPageExport* laidOut = GetPageByNumber(document->GetPages(), nPage))
        DrawLaidOutPage(graphics, page, *laidOut, *printIFace);
}

void CKavView::DrawLaidOutPage(IQVGraphics& graphics, const CRect& page, const KavPageExport& laidOut,
                               const CKavPrintIFace& printIFace)
{
    CKavDocument* document = GetDocument();
    if (!document)
        return;
    const double dpi = graphics.GetDpi();
    const double pointScale = dpi / kPointsPerInch;
    const CQVIndexDecoder* fonts = &document->GetProperties().GetFontTable();

    for (const auto& object : laidOut.GetObjects()) {
        ExportObjectData* data = object->GetData();
        if (!data)
            continue;
        switch (data->GetKind()) {
        case kExportTextFrame:
            DrawTextFrame(graphics, page, *static_cast<ExportTextData*>(data), fonts, dpi);
            break;
        case kExportSimpleText: {
            auto* text = static_cast<ExportSimpleTextData*>(data);
            const std::wstring chars = text->GetText();
            if (chars.empty())
                break;
            const ExportFont fontInfo = text->GetFont(fonts);
            CQVFont font;
            if (!MakeFont(font, fontInfo, pointScale))
                break;
            const CQVBrush brush = StyleBrush(text->GetStyle());
            const DoubleRect box = ToDevice(text->GetRect(), page);
            graphics.DrawTextInRect(box.left, box.top, box.right - box.left, box.bottom - box.top, chars.c_str(), -1,
                                    font, &brush, fontInfo.alignment | kTextGrowToFit);
            break;
        }
        case kExportWatermarkText: {
            auto* text = static_cast<ExportWatermarkTextData*>(data);
            const std::wstring chars = text->GetText();
            if (chars.empty())
                break;
            CQVFont font;
            if (!MakeFont(font, text->GetFont(fonts), pointScale))
                break;
            const CQVBrush brush = StyleBrush(text->GetStyle());
            const DoubleRect box = ToDevice(text->GetRect(), page);
            graphics.DrawTextInRect(box.left, box.top, box.right - box.left, box.bottom - box.top, chars.c_str(), -1,
                                    font, &brush, PlacementToAlignFlags(text->GetOption()));
            break;
        }
        case kExportReportPicture:
        case kExportImage:
        case kExportWatermarkPicture:
            DrawPicture(graphics, page, *static_cast<ExportImageData*>(data), printIFace, fonts, dpi);
            break;
        default:
            break;
        }
    }
}

void CKavView::DrawTextFrame(IQVGraphics& graphics, const CRect& page, const ExportTextData& frame,
                             const CQVIndexDecoder* fonts, double dpi)
{
    if (!frame.note)
        return;
    const DoubleRect box = ToDevice(frame.GetRect(), page);
    const double lengthScale = dpi / kTenthsMmPerInch;
    const double pointScale = dpi / kPointsPerInch;
    // Each letter is drawn where the layout put it. Drawn whole, a run's
    // glyphs advance by the device's own widths, which at some pixel sizes
    // differ from the layout's and from every measure of them by some
    // percent: the runs after it would be shifted by that much of a line.
    const std::vector<double>& widths = frame.note->GetDesignWidths();
    for (const TextRunBox& run : frame.runs.runs) {
        const TextCharFormat& format = run.run ? *run.run : TextCharFormat::Default();
        const std::wstring face = fonts ? fonts->GetName(format.font) : std::wstring();
        CQVFont font;
        if (!font.CreateWithFallback(face.empty() ? L"Arial" : face.c_str(), format.size * pointScale, format.style))
            continue;
        const CQVBrush brush = SolidBrush(format.color);
        const std::wstring chars = frame.note->GetTextRange(run.start, run.end);
        const double y = box.top + run.Top() * lengthScale;
        // Without a width for every character the run is drawn whole.
        const bool placed = run.start >= 0 && static_cast<size_t>(run.end) <= widths.size() &&
                            chars.size() == static_cast<size_t>(run.end - run.start);
        double left = run.Left();
        size_t from = 0;
        for (size_t i = 1; i <= chars.size(); ++i) {
            if (i < chars.size() && (!placed || !StartsOwnPiece(chars[i - 1], chars[i])))
                continue;
            graphics.DrawText(box.left + left * lengthScale, y, chars.c_str() + from, static_cast<int>(i - from), font,
                              &brush, nullptr);
            if (placed)
                for (size_t k = from; k < i; ++k)
                    left += widths[static_cast<size_t>(run.start) + k];
            from = i;
        }
    }
}

void CKavView::DrawPicture(IQVGraphics& graphics, const CRect& page, const ExportImageData& picture,
                           const CKavPrintIFace& printIFace, const CQVIndexDecoder* fonts, double dpi)
{
    CImageManager& manager = GetImageManager();
    const int kind = picture.GetKind();
    const int32_t degrees = kind == kExportReportPicture ? picture.GetRotation() : 0;
    const bool grayscale = kind == kExportReportPicture && picture.IsGrayscale();
    // A preview page is drawn with its pictures at the size it shows them,
    // kept for the next time; a printed one with the whole picture.
    const bool preview = graphics.IsPreview();
    if (preview && !m_previewPictures)
        m_previewPictures = std::make_unique<CKavPreviewPictures>(manager);
    // The whole picture (or the placeholder), turned and in grey as asked.
    auto readWhole = [&]() {
        RasterImagePtr whole = manager.ReadFullImage(picture.GetImageId());
        if (whole && degrees != 0) {
            if (RasterImagePtr turned = RotateImage(manager.GetLibrary(), whole.get(), degrees))
                whole = std::move(turned);
        }
        if (whole && grayscale) {
            if (RasterImagePtr gray = MakeGrayscaleCopy(whole.get()))
                whole = std::move(gray);
        }
        return whole;
    };
    RasterImagePtr image;
    double width = 0;
    double height = 0;
    if (!preview || !m_previewPictures->TurnedSize(picture.GetImageId(), degrees, width, height)) {
        image = readWhole();
        if (!image)
            return;
        width = image->width;
        height = image->height;
    }
    if (kind == kExportWatermarkPicture) {
        // The device's own resolution; the drawing resolution where it was not read.
        const double dpiX = printIFace.GetResolutionX() > 0 ? printIFace.GetResolutionX() : dpi;
        const double dpiY = printIFace.GetResolutionY() > 0 ? printIFace.GetResolutionY() : dpi;
        double inchesWide = 0, inchesHigh = 0;
        picture.GetSize(inchesWide, inchesHigh);
        width = dpiX * inchesWide;
        height = dpiY * inchesHigh;
    }
    const DoubleRect pageRect{static_cast<double>(page.left), static_cast<double>(page.top),
                              static_cast<double>(page.right), static_cast<double>(page.bottom)};
    DoubleRect placed;
    switch (kind) {
    case kExportImage:
        FitImageRect(pageRect, width, height, placed, kFitStretch, 0);
        break;
    case kExportWatermarkPicture:
        FitImageRect(pageRect, width, height, placed, kFitOwnSize, picture.GetOption());
        break;
    default:
        placed = picture.GetRect();
        FitImageRect(pageRect, width, height, placed, kFitProportional, 0);
        break;
    }
    const CQVBitmapHolder* shown = nullptr;
    CQVBitmapHolder bitmap;
    if (!image) {
        const DoublePoint pixels = graphics.DevicePixelsPerUnit();
        const int shownWidth = std::max(1, static_cast<int>(std::lround((placed.right - placed.left) * pixels.x)));
        const int shownHeight = std::max(1, static_cast<int>(std::lround((placed.bottom - placed.top) * pixels.y)));
        shown = m_previewPictures->Get(picture.GetImageId(), degrees, grayscale, shownWidth, shownHeight);
        if (!shown)
            image = readWhole();
    }
    if (!shown && image &&
        bitmap.CreateFromPixels(image->width, image->height, image->bytesPerRow, PixelFormat32bppRGB,
                                RasterImagePixels(image.get())))
        shown = &bitmap;
    if (!shown)
        return;
    graphics.DrawImageRect(placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top, *shown,
                           nullptr);
    if (kind != kExportReportPicture)
        return;
    const std::wstring description = picture.GetDescription();
    if (description.empty())
        return;
    const ExportFont fontInfo = picture.GetFont(fonts);
    CQVFont font;
    if (!MakeFont(font, fontInfo, dpi / kPointsPerInch))
        return;
    QVFontMetrics metrics;
    graphics.GetFontMetrics(font, &metrics);
    // The metrics are device pixels already: two lines of the font.
    const double lineHeight = metrics.ascent + metrics.descent + metrics.externalLeading;
    const CQVBrush brush = StyleBrush(picture.GetDescriptionStyle());
    const DoubleRect frame = ToDevice(picture.GetRect(), page);
    graphics.DrawTextInRect(frame.left, placed.bottom, frame.right - frame.left, 2 * lineHeight, description.c_str(),
                            -1, font, &brush, fontInfo.alignment | kTextGrowToFit);
}
