#pragma once
// Fixed character widths and font metrics for layout tests, so that line
// breaking is tested without the fonts of the machine.

#include "base/textlayout/LineMetricsCache.h"
#include "base/richtext/TextFormats.h"
#include "base/textlayout/TextMeasurer.h"
#include "base/textlayout/TextObject.h"

#include <map>
#include <memory>
#include <string>

// At size 10 every character is 10 wide, 'i' and 'l' 5, 'W' and 'M' 15,
// scaled by size / 10; the design size multiplies by designFactor. A run of
// size s has natural height 4 s and ascent 3 s.
class FixedMeasurer : public ITextMeasurer {
public:
    explicit FixedMeasurer(double designFactor = 1.0) : designFactor_(designFactor) {}

    static double BaseWidth(wchar_t c)
    {
        switch (c) {
        case L'i':
        case L'l':
            return 5;
        case L'W':
        case L'M':
            return 15;
        default:
            return 10;
        }
    }

    bool MeasureRun(const wchar_t* chars, int count, const TextCharFormat& run, const CQVIndexDecoder*,
                    bool designSize, double* widths) override
    {
        for (int i = 0; i < count; ++i)
            widths[i] = BaseWidth(chars[i]) * run.size / 10 * (designSize ? designFactor_ : 1.0);
        ++measuredRuns;
        return true;
    }

    const FontLineMetrics* GetLineMetrics(const TextCharFormat& run, const CQVIndexDecoder*) override
    {
        auto& entry = metrics_[run.size];
        if (!entry) {
            entry = std::make_unique<FontLineMetrics>();
            entry->size = run.size;
            entry->naturalHeight = float(4 * run.size);
            entry->ascent = float(3 * run.size);
        }
        return entry.get();
    }

    int measuredRuns = 0;

private:
    double designFactor_;
    std::map<int, std::unique_ptr<FontLineMetrics>> metrics_;  // stable addresses for line records
};

// A text object measured by measurer in a frame of the given size at (0, 0).
inline void SetUpText(CQVTextObject& text, ITextMeasurer& measurer, const std::wstring& chars, double width,
                      double height = 1000)
{
    text.SetMeasurer(&measurer);
    text.SetFrameRect(0, 0, width, height);
    text.SetText(chars.c_str(), static_cast<int>(chars.size()));
}

inline void SetSize(CQVTextObject& text, int start, int end, int size)
{
    TextCharFormatChange change;
    change.start = start;
    change.end = end;
    change.mask = kCharMaskSize;
    change.size = static_cast<int16_t>(size);
    text.ApplyCharFormat(change);
}

inline TextParaFormatChange ParaChange(int start, int end, uint32_t mask)
{
    TextParaFormatChange change;
    change.start = start;
    change.end = end;
    change.mask = mask;
    return change;
}
