/*
 * Measures text for the screen, giving callers its resolution, line height and widths through
 * IContentsMeasurer. One drawing object made on the desktop's device context serves all calls, and
 * SetFont has to succeed before the line height or a width is other than 0.
 */
#include "report/ContentsMeasurer.h"

#include "base/graphics/DrawStyles.h"
#include "base/graphics/FontData.h"
#include "base/graphics/GdiPlusDraw.h"

#include <algorithm>
#include <vector>

namespace {

// Longer text is measured by its first 256 characters only.
constexpr int kMaxMeasuredChars = 256;

class ScreenContentsMeasurer : public IContentsMeasurer {
public:
    ScreenContentsMeasurer() : dc_(GetDC(nullptr)), draw_(std::make_unique<CQVGdiPlusDraw>())
    {
        if (dc_)
            draw_->ConstructOnDC(dc_);
    }
    // The graphics go before the device context they were made on.
    ~ScreenContentsMeasurer() override
    {
        font_.reset();
        draw_.reset();
        if (dc_)
            ReleaseDC(nullptr, dc_);
    }
    ScreenContentsMeasurer(const ScreenContentsMeasurer&) = delete;
    ScreenContentsMeasurer& operator=(const ScreenContentsMeasurer&) = delete;

    int GetDpi() override { return draw_->GetDpi(); }

    bool SetFont(const std::wstring& faceName, double pixelSize, int style) override
    {
        font_ = std::make_unique<CQVFont>();
        // A failed font is dropped, and the previous one is already gone, so later measurements
        // give 0 instead of using an old font.
        if (!font_->CreateWithFallback(faceName.c_str(), pixelSize, style))
            font_.reset();
        return font_ != nullptr;
    }

    double GetLineHeight() override
    {
        QVFontMetrics metrics;
        // A result other than 0 from GetFontMetrics counts as failure.
        if (!font_ || draw_->GetFontMetrics(*font_, &metrics) != 0)
            return 0;
        return double(metrics.ascent) + metrics.descent + metrics.externalLeading;
    }

    double MeasureWidth(const std::wstring& text) override
    {
        const int length = std::min(static_cast<int>(text.size()), kMaxMeasuredChars);
        if (!font_ || length == 0)
            return 0;
        // Starts as zeros, so a width left unfilled adds nothing to the sum.
        std::vector<double> widths(static_cast<size_t>(length));
        draw_->MeasureText(text.c_str(), length, *font_, widths.data(), length);
        double sum = 0;
        for (double width : widths)
            sum += width;
        return sum;
    }

private:
    HDC dc_;  // the desktop window's, released with the measurer
    std::unique_ptr<CQVGdiPlusDraw> draw_;  // owned; made on dc_
    std::unique_ptr<CQVFont> font_;  // owned; null until a font is made
};

}  // namespace

std::unique_ptr<IContentsMeasurer> MakeScreenContentsMeasurer()
{
    return std::make_unique<ScreenContentsMeasurer>();
}
