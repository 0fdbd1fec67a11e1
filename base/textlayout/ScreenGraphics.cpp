/*
 * Turns text runs into fonts, character widths and line metrics, with lengths in tenths of a
 * millimetre. One lazily made screen surface serves measurers that were given no graphics of their
 * own. Both widths and line metrics get their font from CreateRunFont; line metrics, and widths on
 * request, are taken at a large design size and scaled down, which limits the effect of pixel
 * rounding. Line metrics then go through the shared cache, while widths are measured anew on each
 * call.
 */
#include "base/textlayout/ScreenGraphics.h"

#include "base/graphics/FontData.h"
#include "base/graphics/FontFaces.h"
#include "base/graphics/GdiPlusDraw.h"
#include "base/richtext/IndexDecoder.h"
#include "base/textlayout/LineMetricsCache.h"
#include "base/richtext/TextFormats.h"

#include <memory>
#include <vector>

namespace {

constexpr double kDesignPixels = 2048;
constexpr int kStackWidths = 1024;

struct ScreenSurface {
    HDC dc = nullptr;  // the screen's, released with the surface
    CQVGdiPlusDraw draw;

    ~ScreenSurface()
    {
        if (dc)
            ReleaseDC(nullptr, dc);
    }
};

std::unique_ptr<ScreenSurface>& Surface()
{
    static std::unique_ptr<ScreenSurface> surface;  // owned until ReleaseScreenGraphics
    return surface;
}

}  // namespace

CQVGdiPlusDraw* GetScreenGraphics()
{
    auto& surface = Surface();
    if (!surface) {
        if (!GetTypographicFormat())
            return nullptr;  // GDI+ is not running
        auto made = std::make_unique<ScreenSurface>();
        made->dc = GetDC(nullptr);
        if (!made->dc || made->draw.ConstructOnDC(made->dc) != 0)
            return nullptr;
        // Stored only once complete, so a failed attempt is dropped and the next call starts
        // afresh.
        surface = std::move(made);
    }
    return &surface->draw;
}

void ReleaseScreenGraphics()
{
    // Pointers handed out by GetScreenGraphics dangle after this; a later call there builds a new
    // surface.
    Surface().reset();
}

ITextMeasurer& GetScreenTextMeasurer()
{
    static GraphicsTextMeasurer measurer;
    return measurer;
}

const wchar_t* ResolveRunFace(const TextCharFormat& run, const CQVIndexDecoder* table)
{
    return run.GetFontEntry(table).name;
}

bool CreateRunFont(CQVFont& font, const TextCharFormat& run, const CQVIndexDecoder* table, double pixelSize)
{
    // Other style bits do not reach the font, though GetRunLineMetrics puts the whole style into
    // its cache key.
    const int style = run.style & (kFontBold | kFontItalic | kFontUnderline);
    const wchar_t* face = ResolveRunFace(run, table);
    if (pixelSize > 0)
        return font.CreateWithFallback(face, pixelSize, style);
    if (font.Create(face, run.size, style, Gdiplus::UnitPoint) != Gdiplus::Ok)
        font.Create(L"Arial", run.size, style, Gdiplus::UnitPoint);
    return font.IsValid();
}

const FontLineMetrics* GetRunLineMetrics(const TextCharFormat& run, const CQVIndexDecoder* table,
                                         IQVGraphics* graphics)
{
    auto make = [&](FontLineMetrics& entry) {
        if (!graphics)
            return false;
        const int dpi = graphics->GetDpi();
        if (dpi <= 0)
            return false;
        CQVFont font;
        if (!CreateRunFont(font, run, table, kDesignPixels))
            return false;
        QVFontMetrics metrics;
        if (graphics->GetFontMetrics(font, &metrics) != 0)
            return false;
        // Whole pixels: size 11 at 96 dpi gives 14, where MeasureRun keeps 14.67.
        entry.pixelSize = run.size * dpi / 72;
        // From the 2048-pixel design font to tenths of a millimetre at the run's size.
        const double e = (double(entry.pixelSize) / dpi) * (254.0 / kDesignPixels);
        // With size 12 at 96 dpi, e is 16 / 96 * 254 / 2048, about 0.0207, so a design ascent of
        // 1536 becomes 31.75.
        entry.naturalHeight = float((metrics.ascent + metrics.descent + metrics.externalLeading) * e);
        entry.ascent = float(metrics.ascent * e);
        entry.externalLeading = float(metrics.externalLeading * e);
        entry.underlineOffset = float(metrics.underlineOffset * e);
        entry.underlineThickness = float(metrics.underlineThickness * e);
        entry.strikeOutOffset = float(metrics.strikeOutOffset * e);
        entry.strikeOutThickness = float(metrics.strikeOutThickness * e);
        return true;
    };
    return FontMetricsCache::Instance().Get(ResolveRunFace(run, table), run.size, run.style, make);
}

IQVGraphics* GraphicsTextMeasurer::Graphics() const
{
    // Looked up on each call, so a measurer without its own graphics holds no pointer across
    // ReleaseScreenGraphics.
    return graphics_ ? graphics_ : GetScreenGraphics();
}

bool GraphicsTextMeasurer::MeasureRun(const wchar_t* chars, int count, const TextCharFormat& run,
                                      const CQVIndexDecoder* table, bool designSize, double* widths)
{
    IQVGraphics* graphics = Graphics();
    if (!graphics || !chars || count <= 0)
        return false;
    const double dpi = graphics->GetDpi();
    if (dpi <= 0)
        return false;
    const double pixelSize = run.size * dpi / 72;
    CQVFont font;
    if (!CreateRunFont(font, run, table, designSize ? kDesignPixels : pixelSize))
        return false;

    double stackWidths[kStackWidths];
    std::vector<double> heapWidths;
    double* scratch = stackWidths;
    // Runs of up to 1024 characters need no heap allocation.
    if (count > kStackWidths) {
        heapWidths.resize(static_cast<size_t>(count));
        scratch = heapWidths.data();
    }
    const int measured = graphics->MeasureText(chars, count, font, scratch, count);
    // At size 12 and 96 dpi, a design width of 1024 and a plain width of 8 pixels both come to
    // about 21.2.
    const double scale = designSize ? 254.0 / dpi * pixelSize / kDesignPixels : 254.0 / dpi;
    // Entries of widths past the measured count stay untouched, and true means only that at least
    // one was written.
    for (int i = 0; i < measured; ++i)
        widths[i] = scratch[i] * scale;
    return measured > 0;
}

const FontLineMetrics* GraphicsTextMeasurer::GetLineMetrics(const TextCharFormat& run, const CQVIndexDecoder* table)
{
    return GetRunLineMetrics(run, table, Graphics());
}
