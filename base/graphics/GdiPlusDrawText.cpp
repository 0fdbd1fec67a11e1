// Text drawing, measuring and font metrics of CQVGdiPlusDraw.
#include "base/graphics/GdiPlusDraw.h"

#include "base/graphics/FontData.h"
#include "base/graphics/GdiPlusStyles.h"

#include <algorithm>
#include <cwchar>

using namespace Gdiplus;

namespace {

// Any negative length, not just -1, means the text runs up to its terminator. The text must not be
// null here, so each caller tests it first.
int TextLength(const wchar_t* text, int length)
{
    return length < 0 ? int(std::wcslen(text)) : length;
}

// Looks at the lowest two bits only: 1 is centre, 2 is far, and both 0 and 3 fall back to near.
StringAlignment AlignmentFromBits(unsigned bits)
{
    switch (bits & 3) {
    case 1: return StringAlignmentCenter;
    case 2: return StringAlignmentFar;
    default: return StringAlignmentNear;
    }
}

}  // namespace

// Width of the text on one line from the origin, in the shared typographic format. On failure
// *width is left untouched. The callers have already checked that graphics_ and the format exist.
Status CQVGdiPlusDraw::MeasureWidth(const wchar_t* text, int length, const Font& font, double* width)
{
    RectF bounds;
    const Status status =
        graphics_->MeasureString(text, length, &font, PointF(0, 0), GetTypographicFormat(), &bounds);
    if (status == Ok)
        *width = bounds.Width;
    return status;
}

int CQVGdiPlusDraw::DrawTextInRect(double x, double y, double width, double height, const wchar_t* text, int length,
                                   const CQVFont& font, const CQVBrush* brush, unsigned flags)
{
    if (!graphics_ || !font.IsValid() || !GetTypographicFormat())
        return Keep(WrongState);
    if (!text)
        return Keep(InvalidParameter);
    length = TextLength(text, length);
    // A copy of the shared format, so the flags and alignments set below stay with this call.
    StringFormat format(GetTypographicFormat());
    // The caller's low 16 bits are added to the flags the typographic format already has; they
    // cannot clear any of those.
    format.SetFormatFlags(format.GetFormatFlags() | INT(flags & 0xFFFF));
    format.SetAlignment(AlignmentFromBits(flags >> 16));
    // The mask in AlignmentFromBits drops the higher flags. With kTextLineAlignCenter, flags >> 18
    // gives 1, centre, while flags >> 16 gives 4, whose low two bits are 0, near.
    format.SetLineAlignment(AlignmentFromBits(flags >> 18));

    RectF box{REAL(x), REAL(y), REAL(width), REAL(height)};
    // A box without positive width is never grown, which also keeps the division by box.Width
    // below away from zero.
    if ((flags & kTextGrowToFit) && width > 0) {
        RectF measured;
        Keep(graphics_->MeasureString(text, length, font.GetFont(), box, &format, &measured));
        if (measured.Width == 0) {
            // Nothing fitted: too low for one line. Give it as many lines as
            // the single-line width needs at this box width.
            RectF line;
            // Measured from a point instead of a box, so the text does not wrap and the height is
            // not limited.
            Keep(graphics_->MeasureString(text, length, font.GetFont(), PointF(0, 0), &format, &line));
            // Adding 0.99 before truncating rounds a started line up: a width of 250 in a box of
            // 100 gives int(3.49) = 3 lines, so at 12 per line the height becomes 36. Text no
            // wider than the box leaves the height as it was.
            if (line.Width > box.Width)
                box.Height = REAL(int(line.Width / box.Width + 0.99)) * line.Height;
        }
    }
    if (!brush)
        return 0;
    auto gdiBrush = MakeGdiPlusBrush(*brush);
    if (!gdiBrush)
        return 0;
    return Keep(graphics_->DrawString(text, length, font.GetFont(), box, &format, gdiBrush.get()));
}

int CQVGdiPlusDraw::DrawText(double x, double y, const wchar_t* text, int length, const CQVFont& font,
                             const CQVBrush* brush, double* width)
{
    if (!graphics_ || !font.IsValid() || !GetTypographicFormat())
        return Keep(WrongState);
    if (!text)
        return Keep(InvalidParameter);
    length = TextLength(text, length);
    Status status = Ok;
    // A null brush makes this a pure measurement. A brush that cannot be made leaves the status at
    // Ok, so the width is still measured.
    if (brush) {
        if (auto gdiBrush = MakeGdiPlusBrush(*brush))
            status = graphics_->DrawString(text, length, font.GetFont(), PointF(REAL(x), REAL(y)),
                                           GetTypographicFormat(), gdiBrush.get());
    }
    // The caller's width is written only if the drawing, when there was one, and the measuring
    // both succeeded.
    if (width && status == Ok)
        status = MeasureWidth(text, length, *font.GetFont(), width);
    return Keep(status);
}

// Measures each character on its own, so spacing between neighbouring characters is not reflected.
// The result counts the leading entries of widths that are valid, which is fewer than asked for
// when a measurement fails.
int CQVGdiPlusDraw::MeasureText(const wchar_t* text, int length, const CQVFont& font, double* widths,
                                int capacity)
{
    // Nothing to measure gives 0 without recording a status, unlike the missing graphics object or
    // font below.
    if (!text || !widths || length == 0 || capacity <= 0)
        return 0;
    if (!graphics_ || !font.IsValid() || !GetTypographicFormat()) {
        Keep(WrongState);
        return 0;
    }
    const int count = std::min(TextLength(text, length), capacity);
    const Font& gdiFont = *font.GetFont();
    for (int i = 0; i < count; ++i) {
        Status status;
        if (text[i] == L' ') {
            // The typographic format drops trailing blanks, so a blank is
            // measured in front of a letter.
            double withBlank = 0, letter = 0;
            status = MeasureWidth(L" A", 2, gdiFont, &withBlank);
            if (status == Ok)
                status = MeasureWidth(L"A", 1, gdiFont, &letter);
            // If " A" measures 15 and "A" 10, the blank is 5. After a failure this value is
            // meaningless, but the return below leaves index i out of the count.
            widths[i] = withBlank - letter;
        } else {
            status = MeasureWidth(text + i, 1, gdiFont, &widths[i]);
        }
        if (status != Ok) {
            Keep(status);
            return i;
        }
    }
    return count;
}

// Gets the metrics through GDI: the GDI+ font is turned into a LOGFONTW, a GDI font is made from
// it and selected into the graphics object's own device context. The offsets stored are distances
// down from the top of the character cell.
int CQVGdiPlusDraw::GetFontMetrics(const CQVFont& font, QVFontMetrics* metrics)
{
    if (!graphics_ || !font.IsValid())
        return Keep(WrongState);
    if (!metrics)
        return Keep(InvalidParameter);
    LOGFONTW logFont = {};
    Status status = font.GetFont()->GetLogFontW(graphics_.get(), &logFont);
    if (status != Ok)
        return Keep(status);
    HFONT gdiFont = CreateFontIndirectW(&logFont);
    if (!gdiFont)
        return Keep(GenericError);
    // From here until ReleaseHDC the graphics object is locked by GDI+ and must not be used for
    // drawing or measuring.
    HDC dc = graphics_->GetHDC();
    if (!dc) {
        DeleteObject(gdiFont);
        const Status status = graphics_->GetLastStatus();
        // GenericError stands in when GDI+ reports Ok, so that a missing device context is not
        // returned as success.
        return Keep(status != Ok ? status : GenericError);
    }
    HGDIOBJ previous = SelectObject(dc, gdiFont);
    OUTLINETEXTMETRICW outline = {};
    outline.otmSize = sizeof(outline);
    TEXTMETRICW plain = {};
    // Only outline fonts such as TrueType have these metrics; for others the call returns 0 and
    // the plain metrics are used.
    if (GetOutlineTextMetricsW(dc, sizeof(outline), &outline)) {
        const TEXTMETRICW& tm = outline.otmTextMetrics;
        metrics->ascent = tm.tmAscent;
        metrics->descent = tm.tmDescent;
        metrics->externalLeading = tm.tmExternalLeading;
        // Outline positions count upwards from the baseline, so subtracting from the ascent turns
        // them into distances from the top: ascent 20 and position -2 give 22, two below the
        // baseline.
        metrics->underlineOffset = tm.tmAscent - outline.otmsUnderscorePosition;
        metrics->underlineThickness = int32_t(outline.otmsUnderscoreSize);
        metrics->strikeOutOffset = tm.tmAscent - outline.otmsStrikeoutPosition;
        metrics->strikeOutThickness = int32_t(outline.otmsStrikeoutSize);
    } else if (GetTextMetricsW(dc, &plain)) {
        metrics->ascent = plain.tmAscent;
        metrics->descent = plain.tmDescent;
        metrics->externalLeading = plain.tmExternalLeading;
        // Plain metrics say nothing about underlines, so the line is put on the baseline, one unit
        // thick.
        metrics->underlineOffset = plain.tmAscent;
        metrics->underlineThickness = 1;
        metrics->strikeOutOffset = plain.tmAscent - 1;
        metrics->strikeOutThickness = 1;
    } else {
        status = GenericError;
    }
    // The order matters: GDI cannot delete a font that is still selected, so the previous one goes
    // back in first. This path is also taken when both metrics calls failed.
    SelectObject(dc, previous);
    graphics_->ReleaseHDC(dc);
    DeleteObject(gdiFont);
    return Keep(status);
}
