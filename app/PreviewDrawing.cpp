/*
 * Draws a framed grey box, a white page inside it and a watermark on that page: a picture, a page
 * number or a line of text. The caller fills a WatermarkPreviewArea with the page size, the
 * watermark and the font table; DrawPreviewBox sets its rectangle and has DrawPreviewPage narrow
 * it to the page. DrawWatermarkPreview has to come after that, because it takes the rectangle as
 * the page and the white fill would cover earlier drawing. The place number decides both the
 * anchor on the page and which way the drawing extends from it.
 */
#include "app/PreviewDrawing.h"

#include "base/graphics/BitmapHolder.h"
#include "base/graphics/FontData.h"
#include "base/graphics/Graphics.h"
#include "base/images/ImageManager.h"
#include "base/richtext/IndexDecoder.h"
#include "document/model/Watermark.h"

#include <cmath>
#include <string>

namespace {

constexpr wchar_t kPreviewFace[] = L"Times New Roman";
// Font sizes of the preview are 1 / (dpi x this) points per unit: a
// tenth of a pixel's 72 / dpi points, times ten.
constexpr double kPointsPerPixelFactor = 0.1388888888888889;
constexpr double kMillimetresPerInch = 25.4;
constexpr int kUnitInches = 4;
constexpr double kPlaceFractions[3] = {0.05, 0.5, 0.95};

QVColor ColourOf(COLORREF colour)
{
    return QVColor::FromRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

bool Positive(double value)
{
    return std::isfinite(value) && value > 0;
}

// Wraps a place into columns 0 to 2, negative ones too: 5 gives 2, and -1 gives -1 + 3 = 2, where
// a plain remainder would index kPlaceFractions below 0.
int Column(int place)
{
    return ((place % 3) + 3) % 3;
}

int Row(int place)
{
    // Rows are clamped where columns wrap: 5 / 3 is row 1, while 11 / 3 is 3 and becomes row 2.
    const int row = place / 3;
    return row < 0 ? 0 : row > 2 ? 2 : row;
}

void DrawPicture(IQVGraphics& graphics, const WatermarkPreviewArea& area, const CKavWatermark& mark, double x,
                 double y)
{
    if (mark.GetPictureId() == 0 || mark.GetWidth() == 0 || mark.GetHeight() == 0)
        return;
    RasterImagePtr picture = GetImageManager().ReadFullImage(uint32_t(mark.GetPictureId()));
    if (!picture || picture->width <= 0 || picture->height <= 0)
        return;
    // The mark's share of the page times the page's pixels: 50 mm on a 200 mm page drawn 180
    // pixels wide is 45 pixels. DrawWatermarkPreview has checked the page size, so neither
    // division is by 0.
    double width = mark.GetWidth() / area.pageWidth * area.Width();
    double height = mark.GetHeight() / area.pageHeight * area.Height();
    if (mark.GetUnit() == kUnitInches) {
        width *= kMillimetresPerInch;
        height *= kMillimetresPerInch;
    }
    const int column = Column(mark.GetPlacement()), row = Row(mark.GetPlacement());
    // The anchor is the picture's left edge in column 0, its middle in column 1 and its right edge
    // in column 2, and likewise for rows, so the picture extends into the page.
    x -= column == 1 ? width / 2 : column == 2 ? width : 0;
    y -= row == 1 ? height / 2 : row == 2 ? height : 0;
    CQVBitmapHolder bitmap;
    // The fourth byte of each pixel is not alpha: the pixels are opaque.
    if (bitmap.CreateFromPixels(picture->width, picture->height, picture->bytesPerRow, PixelFormat32bppRGB,
                                RasterImagePixels(picture.get())))
        graphics.DrawImageRect(x, y, width, height, bitmap);
}

void DrawLine(IQVGraphics& graphics, const std::wstring& text, const wchar_t* face, double size, COLORREF colour,
              int column, double x, double y)
{
    if (text.empty() || !Positive(size))
        return;
    CQVFont font;
    if (font.Create(face, size, 0, Gdiplus::UnitPoint) != Gdiplus::Ok &&
        font.Create(kPreviewFace, size, 0, Gdiplus::UnitPoint) != Gdiplus::Ok)
        return;
    // Text is placed by its left end, so the middle and right columns need its width first; the
    // call without a brush is there for that width.
    if (column != 0) {
        double width = 0;
        graphics.DrawText(x, y, text.c_str(), int(text.size()), font, nullptr, &width);
        x -= column == 2 ? width : width / 2;
    }
    CQVBrush brush;
    brush.foreground = ColourOf(colour);
    graphics.DrawText(x, y, text.c_str(), int(text.size()), font, &brush, nullptr);
}

}  // namespace

void FillFramedRect(IQVGraphics& graphics, double x, double y, double width, double height, const QVColor& fill,
                    const QVColor& frame, double penWidth)
{
    CQVBrush brush;
    brush.foreground = fill;
    QVPen pen;
    pen.width = penWidth;
    pen.color = frame;
    graphics.BeginPath();
    graphics.AddRectangle(x, y, width, height);
    graphics.ClosePath();
    graphics.FillStrokePath(pen, brush);
}

bool WatermarkPreviewArea::HasPageSize() const
{
    return Positive(pageWidth) && Positive(pageHeight);
}

void DrawPreviewPage(IQVGraphics& graphics, WatermarkPreviewArea& area)
{
    const double W = area.Width(), H = area.Height();
    if (W <= 0 || H <= 0)
        return;
    double pw = W - 9, ph = H - 9, x = 6, y = 6;
    // A page of no size (a bad size on the Page page) fills the area.
    if (area.HasPageSize()) {
        // k compares the page's proportions with the area's. A 210 x 297 page in a 200 x 200 area
        // has k = 0.707: pw is 135.4 and x is 35.3, but ph would be 276.8 and y negative, so the
        // height falls back to the area's 191 from y = 6. The page becomes 135 x 191 pixels.
        const double k = (area.pageWidth / area.pageHeight) / (W / H);
        pw = W * k - 6;
        ph = H / k - 6;
        x = (W - pw) / 2 + 3;
        if (x <= 0) {
            x = 6;
            pw = W - 9;
        }
        y = (H - ph) / 2 + 3;
        if (y <= 0) {
            y = 6;
            ph = H - 9;
        }
    }
    const int left = int(x), top = int(y), width = int(pw), height = int(ph);
    const QVColor white = QVColor::FromRgb(255, 255, 255);
    FillFramedRect(graphics, left, top, width, height, white, white);
    area.left = left;
    area.top = top;
    area.right = left + width;
    area.bottom = top + height;
}

POINT WatermarkAnchor(const WatermarkPreviewArea& area, int place)
{
    // Place 5 on a page at 35, 6 of 135 x 191 pixels: column 2 gives 35 + 128.25, so 163, and row
    // 1 gives 6 + 95.5, so 101.
    return POINT{LONG(area.left + area.Width() * kPlaceFractions[Column(place)]),
                 LONG(area.top + area.Height() * kPlaceFractions[Row(place)])};
}

void DrawWatermarkPreview(IQVGraphics& graphics, const WatermarkPreviewArea& area)
{
    const CKavWatermark* mark = area.watermark;
    // The size is tested again because the margins can use up a tiny area: 8 pixels less 9 leaves
    // a page of negative width.
    if (!mark || !area.HasPageSize() || area.Width() <= 0 || area.Height() <= 0)
        return;
    // Each path from here has to reach PopClip, so the cases leave by break, not by return.
    graphics.PushClipRect(area.left, area.top, area.Width(), area.Height());
    const POINT anchor = WatermarkAnchor(area, mark->GetPlacement());
    double x = anchor.x, y = anchor.y;
    const int column = Column(mark->GetPlacement()), row = Row(mark->GetPlacement());
    int dpi = graphics.GetDpi();
    if (dpi <= 0)
        dpi = 96;
    // At 96 dpi this is 1 / (96 x 0.13889) = 0.075.
    const double pixelPoints = 1 / (dpi * kPointsPerPixelFactor);
    switch (mark->GetType()) {
    case kWatermarkPicture:
        DrawPicture(graphics, area, *mark, x, y);
        break;
    case kWatermarkPageNumber: {
        y -= row == 1 ? 3 : row == 2 ? 6 : 0;
        DrawLine(graphics, std::to_wstring(mark->GetFirstPageNumber()), kPreviewFace, 10 * pixelPoints, RGB(0, 0, 0),
                 column, x, y);
        break;
    }
    case kWatermarkText: {
        const KavTextStyle& style = mark->GetStyle();
        std::wstring face = area.fonts ? area.fonts->GetName(style.font) : std::wstring();
        if (face.empty())
            face = kPreviewFace;
        // The text grows with the preview: style size 120 at 96 dpi on a page 200 pixels wide
        // gives 120 x 0.075 x 200 x 0.02 = 36.
        const double size = style.size * pixelPoints * area.Width() * 0.02;
        y -= row == 1 ? size / 2 : row == 2 ? size : 0;
        DrawLine(graphics, mark->GetText(), face.c_str(), size, style.color, column, x, y);
        break;
    }
    default:
        break;
    }
    graphics.PopClip();
}

void DrawPreviewBox(IQVGraphics& graphics, int clientWidth, int clientHeight, WatermarkPreviewArea& area)
{
    FillFramedRect(graphics, 1, 1, clientWidth - 2, clientHeight - 2, QVColor::FromRgb(220, 220, 220));
    area.left = 2;
    area.top = 2;
    area.right = clientWidth - 2;
    area.bottom = clientHeight - 2;
    DrawPreviewPage(graphics, area);
}
