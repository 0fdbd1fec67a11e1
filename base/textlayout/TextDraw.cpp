// Drawing of CQVTextObject through IQVGraphics.

#include "base/graphics/FontData.h"
#include "base/graphics/Graphics.h"
#include "base/textlayout/LineMetricsCache.h"
#include "base/textlayout/ScreenGraphics.h"
#include "base/textlayout/TextMeasurer.h"
#include "base/textlayout/TextObject.h"
#include "base/textlayout/TextViewMapping.h"

#include <memory>
#include <vector>

namespace {

// The fonts of one drawing, made once for each face, size and style: a
// note's runs take turns among a few formats, and each font made is a trip
// through the font tables.
class RunFonts {
public:
    // The returned reference stays good across later calls: each font lives in its own allocation,
    // so growth of entries_ moves only the pointers. pixelSize is not part of the key, so one
    // RunFonts must serve a single resolution, as it does in Draw.
    const CQVFont& Get(const TextCharFormat& run, const CQVIndexDecoder* table, double pixelSize)
    {
        // Other style bits do not count here, so runs that differ only in those or in colour share
        // one font.
        const int style = run.style & (kFontBold | kFontItalic | kFontUnderline);
        for (const Entry& entry : entries_)
            if (entry.font == run.font && entry.size == run.size && entry.style == style)
                return *entry.made;
        Entry entry{run.font, run.size, style, std::make_unique<CQVFont>()};
        CreateRunFont(*entry.made, run, table, pixelSize);
        entries_.push_back(std::move(entry));
        return *entries_.back().made;
    }

private:
    struct Entry {
        decltype(TextCharFormat::font) font;
        decltype(TextCharFormat::size) size;
        int style;
        std::unique_ptr<CQVFont> made;
    };
    std::vector<Entry> entries_;
};

}  // namespace

// Cuts each line into pieces at tabs, line feeds and run ends, and places each piece by the
// measured widths. Returns false, with nothing drawn, for an empty text or a mapping without
// graphics.
bool CQVTextObject::Draw(const TextViewMapping& mapping, const DoubleRect* clip)
{
    if (GetLength() == 0 || !mapping.graphics)
        return false;
    // Must come before lines_ and widths_ are read, since edits only mark them stale.
    EnsureLayout();
    IQVGraphics& graphics = *mapping.graphics;
    const double dpi = graphics.GetDpi();
    ITextMeasurer& measurer = GetMeasurer();
    const CQVIndexDecoder* table = GetFontTable();
    const CQVQuickString& text = GetText();
    const wchar_t* chars = text.GetString();
    // The frame's origin is placed once, so every line rounds the same way.
    const int originX = mapping.ToDeviceX(frame_.left);
    const int originY = mapping.ToDeviceY(frame_.top);
    auto deviceX = [&](double x) { return double(originX + TextViewMapping::Round(x * mapping.scale)); };
    auto deviceY = [&](double y) { return double(originY + TextViewMapping::Round(y * mapping.scale)); };

    RunFonts fonts;
    int lineStart = 0;
    // lineStart moves on in the loop header, before line does, so a line skipped by the clip still
    // hands its end to the next one.
    for (int line = 0; line < lines_.GetCount(); lineStart = lines_[line].end, ++line) {
        const TextLineRecord& record = lines_[line];
        if (clip) {
            const double top = frame_.top + record.y;
            // Lines run downwards, so the first one that starts below the clip ends the drawing.
            if (top > clip->bottom)
                break;
            if (top + record.height < clip->top || frame_.left + record.x > clip->right ||
                frame_.left + record.RightEdge() < clip->left)
                continue;
        }
        double baseline = record.y;
        if (const FontLineMetrics* metrics = record.metrics) {
            // With fixed spacing the ascent grows with the line: ascent 30, natural height 40 and
            // line height 80 put the baseline 60 below the line's top.
            const bool scaled = (record.flags & kLineFixedSpacing) != 0 && metrics->naturalHeight > 0;
            baseline += scaled ? metrics->ascent * record.height / metrics->naturalHeight : metrics->ascent;
        }

        double x = record.x;
        int runIndex = 0, runEnd = 0;
        const TextCharFormat* run = nullptr;
        const CQVFont* font = nullptr;
        CQVBrush brush;
        double runAscent = 0;
        for (int pos = lineStart; pos < record.end;) {
            if (run == nullptr || pos >= runEnd) {
                runIndex = run ? runIndex + 1 : 0;
                if (!run)
                    runEnd = 0;
                run = &GetCharFormatAt(pos, runIndex, runEnd);
                // Points to pixels: size 12 at 96 dpi gives 16.
                font = &fonts.Get(*run, table, run->size * dpi / 72);
                brush.foreground = run->color;
                const FontLineMetrics* metrics = measurer.GetLineMetrics(*run, table);
                // Each run hangs from the shared baseline by its own ascent, so with ascents 40
                // and 25 the smaller text starts 15 lower.
                runAscent = metrics ? metrics->ascent : 0;
            }
            const wchar_t c = text.GetAt(pos);
            if (c == L'\t' || c == L'\n') {
                // Layout has stored the tab's distance to its next stop here, and 0 for a line
                // feed.
                x += widths_[static_cast<size_t>(pos)];
                ++pos;
                continue;
            }
            int stop = pos;
            while (stop < record.end && stop < runEnd && text.GetAt(stop) != L'\t' && text.GetAt(stop) != L'\n')
                ++stop;
            // Without a usable font the piece is left out, but x still advances, so what follows
            // keeps its place.
            if (font && font->IsValid())
                graphics.DrawText(deviceX(x), deviceY(baseline - runAscent), chars + pos, stop - pos, *font, &brush,
                                  nullptr);
            x += TextLines::SumWidths(widths_.data(), pos, stop);
            pos = stop;
        }
    }
    return true;
}
