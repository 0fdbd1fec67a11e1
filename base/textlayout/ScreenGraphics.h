#pragma once
// The process-wide drawing surface on the screen that measures text and makes
// font metrics, the fonts of text runs, and the measurer of text layout over them.

#include "base/textlayout/TextMeasurer.h"

class CQVFont;
class CQVGdiPlusDraw;
class IQVGraphics;

// The screen's surface, made on first use once GDI+ runs; null before.
CQVGdiPlusDraw* GetScreenGraphics();
// Frees the screen's surface; called before GDI+ shuts down.
void ReleaseScreenGraphics();

// The face a run is measured and drawn with: its table's installed entry, or
// "Arial" (interned).
const wchar_t* ResolveRunFace(const TextCharFormat& run, const CQVIndexDecoder* table);
// The run's font: its resolved face, bold, italic and underline from its
// style, pixelSize pixels, or the run's size in points when pixelSize <= 0.
bool CreateRunFont(CQVFont& font, const TextCharFormat& run, const CQVIndexDecoder* table, double pixelSize);
// The run's line metrics from the process-wide cache, made on graphics at
// first use; null when they are not cached and there is no graphics.
const FontLineMetrics* GetRunLineMetrics(const TextCharFormat& run, const CQVIndexDecoder* table,
                                         IQVGraphics* graphics);

// Measures with the fonts on a graphics (the screen's when none is given).
class GraphicsTextMeasurer : public ITextMeasurer {
public:
    explicit GraphicsTextMeasurer(IQVGraphics* graphics = nullptr) : graphics_(graphics) {}

    bool MeasureRun(const wchar_t* chars, int count, const TextCharFormat& run, const CQVIndexDecoder* table,
                    bool designSize, double* widths) override;
    const FontLineMetrics* GetLineMetrics(const TextCharFormat& run, const CQVIndexDecoder* table) override;

private:
    IQVGraphics* Graphics() const;

    IQVGraphics* graphics_;  // not owned; null: the screen's
};
