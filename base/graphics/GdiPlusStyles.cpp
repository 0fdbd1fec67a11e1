/*
 * Builds GDI+ brushes and pens from the program's own style descriptions. Both take their colours
 * through the same ARGB conversion, and indexes and dash kinds outside the known set fall back to
 * a default. A failed brush or pen comes back as null, so callers test the pointer and need not
 * ask GDI+ for a status.
 */
#include "base/graphics/GdiPlusStyles.h"

using namespace Gdiplus;

Color MakeGdiPlusColor(const QVColor& color)
{
    return Color(ARGB(color.ToDrawArgb()));
}

HatchStyle HatchStyleFromIndex(int32_t index)
{
    static const HatchStyle kStyles[12] = {
        HatchStyle05Percent, HatchStyle10Percent, HatchStyle20Percent, HatchStyle25Percent,
        HatchStyle30Percent, HatchStyle40Percent, HatchStyle50Percent, HatchStyle60Percent,
        HatchStyle70Percent, HatchStyle75Percent, HatchStyle80Percent, HatchStyle90Percent,
    };
    return index >= 0 && index < 12 ? kStyles[index] : HatchStyle50Percent;
}

// GDI+ constructors report failure through GetLastStatus, not by throwing. This turns a failed
// object into null and destroys it.
template <class T>
static std::unique_ptr<T> KeepIfOk(std::unique_ptr<T> object)
{
    return object && object->GetLastStatus() == Ok ? std::move(object) : nullptr;
}

std::unique_ptr<Brush> MakeGdiPlusBrush(const CQVBrush& brush)
{
    const Color fore = MakeGdiPlusColor(brush.foreground);
    const Color back = MakeGdiPlusColor(brush.background);
    switch (brush.kind) {
    case kBrushSolid:
        return KeepIfOk<Brush>(std::make_unique<SolidBrush>(fore));
    case kBrushHatch:
        return KeepIfOk<Brush>(std::make_unique<HatchBrush>(HatchStyleFromIndex(brush.hatchIndex), fore, back));
    case kBrushLinearGradient: {
        const PointF start(REAL(brush.startX), REAL(brush.startY));
        const PointF end(REAL(brush.endX), REAL(brush.endY));
        // The foreground is the colour at the start point and the background the one at the end
        // point.
        return KeepIfOk<Brush>(std::make_unique<LinearGradientBrush>(start, end, fore, back));
    }
    default:
        return nullptr;
    }
}

static DashStyle DashStyleFromKind(int32_t kind)
{
    switch (kind) {
    case kDashDash: return DashStyleDash;
    case kDashDot: return DashStyleDot;
    case kDashDashDot: return DashStyleDashDot;
    case kDashDashDotDot: return DashStyleDashDotDot;
    case kDashCustom: return DashStyleCustom;
    default: return DashStyleSolid;
    }
}

std::unique_ptr<Pen> MakeGdiPlusPen(const QVPen& pen)
{
    auto result = std::make_unique<Pen>(MakeGdiPlusColor(pen.color), REAL(pen.width));
    if (result->GetLastStatus() != Ok)
        return nullptr;
    result->SetDashStyle(DashStyleFromKind(pen.dashKind));
    if (pen.dashKind == kDashCustom && !pen.dashPattern.empty()) {
        // Copied because GDI+ wants an array of REAL. It takes each entry as a multiple of the pen
        // width: 3 on a pen of width 2 is a dash 6 long.
        std::vector<REAL> pattern(pen.dashPattern.begin(), pen.dashPattern.end());
        result->SetDashPattern(pattern.data(), INT(pattern.size()));
    }
    return result;
}
