#pragma once
// Where text layout takes its character widths and font line metrics from:
// the screen's drawing surface in the program, fixed tables in tests, so
// that line breaking does not depend on the fonts a machine has.

struct FontLineMetrics;
struct TextCharFormat;
class CQVIndexDecoder;

class ITextMeasurer {
public:
    virtual ~ITextMeasurer() = default;
    // Advance widths in tenths of a millimetre of count characters drawn in
    // the run's font: at the 2048-pixel design size when designSize is set
    // (report output), at screen size otherwise (display and editing).
    // False when nothing could be measured; widths are then left alone.
    virtual bool MeasureRun(const wchar_t* chars, int count, const TextCharFormat& run,
                            const CQVIndexDecoder* table, bool designSize, double* widths) = 0;
    // The line metrics of the run's font; null when none can be made.
    virtual const FontLineMetrics* GetLineMetrics(const TextCharFormat& run, const CQVIndexDecoder* table) = 0;
};

// The measurer over the process-wide screen graphics.
ITextMeasurer& GetScreenTextMeasurer();
