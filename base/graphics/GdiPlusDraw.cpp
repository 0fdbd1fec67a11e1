/*
 * Draws through one GDI+ Graphics object, made by a Construct method for a device context, window
 * or bitmap. Attach takes over each new surface and first clears the path and the saved clips and
 * transforms. Shapes are gathered in path_ after BeginPath; filling and stroking leave it in
 * place, so one path can serve several calls. GDI+ results go through Keep, which returns them, 0
 * being success, and remembers the latest failure.
 */
#include "base/graphics/GdiPlusDraw.h"

#include "base/graphics/BitmapHolder.h"
#include "base/graphics/FontData.h"
#include "base/graphics/GdiPlusStyles.h"
#include "base/graphics/Geometry.h"

#include <cmath>
#include <cstdlib>

using namespace Gdiplus;

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

RectF NormalizedRect(DoubleRect r)
{
    // r is a copy, so the caller's rectangle stays as it was. GDI+ takes a size instead of the far
    // edges: left 10 and right 30 give X 10 and width 20.
    r.Normalize();
    return RectF(REAL(r.left), REAL(r.top), REAL(r.right - r.left), REAL(r.bottom - r.top));
}

}  // namespace

CQVGdiPlusDraw::~CQVGdiPlusDraw() = default;

int CQVGdiPlusDraw::Keep(Status status)
{
    // A success does not clear an earlier failure, so lastStatus_ can tell of a problem several
    // calls back.
    if (status != Ok)
        lastStatus_ = status;
    return status;
}

int CQVGdiPlusDraw::Attach(std::unique_ptr<Graphics> graphics, TextRenderingHint hint)
{
    // Clips, transforms and the path belong to the old surface and must not reach the new one.
    // Since graphics_ is dropped before the checks, a failed attach leaves no surface, and later
    // drawing calls report WrongState instead of drawing on the old one.
    savedClips_.clear();
    savedTransforms_.clear();
    path_.reset();
    pathOpen_ = false;
    graphics_.reset();
    if (!graphics)
        return Keep(OutOfMemory);
    if (const Status status = graphics->GetLastStatus(); status != Ok)
        return Keep(status);
    graphics_ = std::move(graphics);
    return Keep(graphics_->SetTextRenderingHint(hint));
}

int CQVGdiPlusDraw::ConstructOnDC(HDC dc)
{
    // Kept for DevicePixelsPerUnit, which adds the context's own mapping. The window and bitmap
    // variants set it to null so that an earlier context's mapping is not applied to them.
    dc_ = dc;
    return Attach(std::make_unique<Graphics>(dc), TextRenderingHintAntiAlias);
}

int CQVGdiPlusDraw::ConstructOnPaintDC(HDC dc)
{
    dc_ = dc;
    // Only the text hint differs from ConstructOnDC: here the system's font smoothing setting
    // decides, there anti-aliasing is asked for.
    return Attach(std::make_unique<Graphics>(dc), TextRenderingHintSystemDefault);
}

int CQVGdiPlusDraw::ConstructOnWindow(HWND window)
{
    dc_ = nullptr;
    return Attach(std::make_unique<Graphics>(window), TextRenderingHintSystemDefault);
}

DoublePoint CQVGdiPlusDraw::DevicePixelsPerUnit()
{
    // A scale of 1 stands when there is no surface or its transform cannot be read.
    DoublePoint scale{1, 1};
    if (graphics_) {
        Matrix transform;
        REAL m[6] = {};
        if (graphics_->GetTransform(&transform) == Ok && transform.GetElements(m) == Ok) {
            // Each pair is where a unit step along one axis ends up, and its length holds under
            // rotation: a scale of 2 turned by 90 degrees gives (0, 2), still 2.
            scale.x = std::hypot(m[0], m[1]);
            scale.y = std::hypot(m[2], m[3]);
        }
    }
    // The device context's own mapping (a print preview's page on the
    // screen), which GDI+ applies after its transform.
    if (dc_) {
        // LPtoDP answers in whole pixels, so one unit would round badly: at a third of a pixel per
        // unit it becomes 0, while 65536 units give about 21845, or 0.3333. Subtracting two points
        // removes the origin's offset, and abs allows for axes that run the other way.
        constexpr int kSpan = 1 << 16;
        POINT points[2] = {{0, 0}, {kSpan, kSpan}};
        if (::LPtoDP(dc_, points, 2)) {
            scale.x *= std::abs(points[1].x - points[0].x) / double(kSpan);
            scale.y *= std::abs(points[1].y - points[0].y) / double(kSpan);
        }
    }
    return scale;
}

int CQVGdiPlusDraw::ConstructOnBitmap(CQVBitmapHolder& bitmap)
{
    dc_ = nullptr;
    // Attaching null still releases the former surface, so drawing cannot go on there after a bad
    // bitmap.
    if (!bitmap.IsValid())
        return Attach(nullptr, TextRenderingHintSystemDefault);
    return Attach(std::make_unique<Graphics>(bitmap.GetBitmap()), TextRenderingHintSystemDefault);
}

int CQVGdiPlusDraw::SetAntiAlias(bool on)
{
    if (!graphics_)
        return Keep(WrongState);
    return Keep(graphics_->SetSmoothingMode(on ? SmoothingModeAntiAlias : SmoothingModeNone));
}

int CQVGdiPlusDraw::GetDpi()
{
    // A fixed value wins over the surface and needs none; without either the answer is 0.
    if (fixedDpi_)
        return int(dpiValue_);
    return graphics_ ? int(graphics_->GetDpiY()) : 0;
}

// Paths.

int CQVGdiPlusDraw::BeginPath()
{
    // This discards any earlier path. Winding fill keeps the overlap of shapes drawn in the same
    // direction filled, where alternate fill would leave a hole.
    path_ = std::make_unique<GraphicsPath>(FillModeWinding);
    if (const Status status = path_->GetLastStatus(); status != Ok) {
        path_.reset();
        pathOpen_ = false;
        return Keep(status);
    }
    pathOpen_ = true;
    return Keep(path_->StartFigure());
}

int CQVGdiPlusDraw::ClosePath()
{
    // Closes just the current figure with a line back to its start; the path stays and can take
    // more figures.
    return path_ ? Keep(path_->CloseFigure()) : Keep(WrongState);
}

int CQVGdiPlusDraw::StrokePath(const QVPen& pen)
{
    if (!graphics_ || !path_)
        return Keep(WrongState);
    auto gdiPen = MakeGdiPlusPen(pen);
    // No pen means nothing to draw, which counts as success and leaves lastStatus_ alone. FillPath
    // treats a missing brush the same way.
    if (!gdiPen)
        return 0;
    return Keep(graphics_->DrawPath(gdiPen.get(), path_.get()));
}

int CQVGdiPlusDraw::FillPath(const CQVBrush& brush)
{
    if (!graphics_ || !path_)
        return Keep(WrongState);
    auto gdiBrush = MakeGdiPlusBrush(brush);
    if (!gdiBrush)
        return 0;
    // The cast below relies on MakeGdiPlusBrush returning a LinearGradientBrush for this kind.
    if (brush.kind == kBrushLinearGradient) {
        // The gradient is described for its own box; stretch it over the path.
        auto* gradient = static_cast<LinearGradientBrush*>(gdiBrush.get());
        RectF pathBounds, gradientBox;
        path_->GetBounds(&pathBounds);
        gradient->GetRectangle(&gradientBox);
        // A path 200 wide over a box 100 wide gives a factor of 2; a box without width or height
        // keeps 1 there, which avoids dividing by zero.
        const REAL sx = gradientBox.Width != 0 ? pathBounds.Width / gradientBox.Width : 1;
        const REAL sy = gradientBox.Height != 0 ? pathBounds.Height / gradientBox.Height : 1;
        gradient->ScaleTransform(sx, sy, MatrixOrderAppend);
        gradient->TranslateTransform(pathBounds.X - gradientBox.X, pathBounds.Y - gradientBox.Y, MatrixOrderAppend);
    }
    return Keep(graphics_->FillPath(gdiBrush.get(), path_.get()));
}

int CQVGdiPlusDraw::FillStrokePath(const QVPen& pen, const CQVBrush& brush)
{
    // The fill goes first so that it does not cover the inner half of the outline. Stroking is
    // tried even after a failed fill, and its error takes precedence in the result.
    const int filled = FillPath(brush);
    const int stroked = StrokePath(pen);
    return stroked != 0 ? stroked : filled;
}

int CQVGdiPlusDraw::AddLine(double x1, double y1, double x2, double y2)
{
    if (!path_)
        return Keep(WrongState);
    // While a figure is open, GDI+ joins its last point to the new start with a line when the two
    // differ.
    return Keep(path_->AddLine(REAL(x1), REAL(y1), REAL(x2), REAL(y2)));
}

int CQVGdiPlusDraw::AddLine(const DoublePoint& from, const DoublePoint& to)
{
    return AddLine(from.x, from.y, to.x, to.y);
}

int CQVGdiPlusDraw::AddLines(const DoublePoint* points, int count)
{
    if (!path_)
        return Keep(WrongState);
    // Checked before the vector is sized, since a negative count would turn into a huge length.
    if (!points || count <= 0)
        return Keep(InvalidParameter);
    std::vector<PointF> converted(count);
    for (int i = 0; i < count; ++i)
        converted[i] = PointF(REAL(points[i].x), REAL(points[i].y));
    return Keep(path_->AddLines(converted.data(), count));
}

int CQVGdiPlusDraw::AddRectangle(double x, double y, double width, double height)
{
    if (!path_)
        return Keep(WrongState);
    return Keep(path_->AddRectangle(RectF(REAL(x), REAL(y), REAL(width), REAL(height))));
}

int CQVGdiPlusDraw::AddRectangle(const DoublePoint& corner1, const DoublePoint& corner2)
{
    DoubleRect rect;
    rect.left = corner1.x;
    rect.top = corner1.y;
    rect.right = corner2.x;
    rect.bottom = corner2.y;
    // The corners may be opposite ones in either order; the overload called here normalises them.
    return AddRectangle(rect);
}

int CQVGdiPlusDraw::AddRectangle(const DoubleRect& rect)
{
    const RectF r = NormalizedRect(rect);
    return AddRectangle(r.X, r.Y, r.Width, r.Height);
}

int CQVGdiPlusDraw::AddEllipse(double x, double y, double width, double height)
{
    if (!path_)
        return Keep(WrongState);
    return Keep(path_->AddEllipse(REAL(x), REAL(y), REAL(width), REAL(height)));
}

int CQVGdiPlusDraw::AddArc(double x, double y, double width, double height, double start, double sweep)
{
    if (!path_)
        return Keep(WrongState);
    // Angles come in radians, unlike those of Rotate: a sweep of 1.5708 becomes about 90 degrees.
    return Keep(path_->AddArc(REAL(x), REAL(y), REAL(width), REAL(height), REAL(start * kDegreesPerRadian),
                              REAL(sweep * kDegreesPerRadian)));
}

int CQVGdiPlusDraw::AddArc(const DoubleRect& rect, double start, double sweep)
{
    // Unlike AddRectangle, this passes the rectangle on without normalising it, so left must not
    // exceed right, nor top bottom.
    return AddArc(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, start, sweep);
}

// Transforms: GDI+ prepends by default, so a new step acts on drawn
// coordinates before the ones already set.

int CQVGdiPlusDraw::Translate(double dx, double dy)
{
    return graphics_ ? Keep(graphics_->TranslateTransform(REAL(dx), REAL(dy))) : Keep(WrongState);
}

int CQVGdiPlusDraw::Rotate(double degrees)
{
    return graphics_ ? Keep(graphics_->RotateTransform(REAL(degrees))) : Keep(WrongState);
}

int CQVGdiPlusDraw::Scale(double sx, double sy)
{
    // After Translate(10, 0), a Scale(2, 2) takes x = 5 first to 10 and then to 20.
    return graphics_ ? Keep(graphics_->ScaleTransform(REAL(sx), REAL(sy))) : Keep(WrongState);
}

int CQVGdiPlusDraw::SaveTransform()
{
    if (!graphics_)
        return Keep(WrongState);
    auto matrix = std::make_unique<Matrix>();
    const Status status = graphics_->GetTransform(matrix.get());
    // A failed save pushes nothing, so restore only after a save that returned 0; otherwise the
    // entry of an outer save is used up.
    if (status != Ok)
        return Keep(status);
    savedTransforms_.push_back(std::move(matrix));
    return 0;
}

int CQVGdiPlusDraw::RestoreTransform()
{
    // A restore with nothing saved is a harmless no-op that reports success.
    if (!graphics_ || savedTransforms_.empty())
        return 0;
    const Status status = graphics_->SetTransform(savedTransforms_.back().get());
    // The entry goes even when setting it failed, which keeps nested saves and restores in step.
    savedTransforms_.pop_back();
    return Keep(status);
}

// Images.

int CQVGdiPlusDraw::DrawImageClipped(const RectF& target, const CQVBitmapHolder& bitmap, const DoubleRect* clip)
{
    if (!graphics_ || !bitmap.IsValid())
        return Keep(!graphics_ ? WrongState : InvalidParameter);
    if (clip)
        graphics_->SetClip(NormalizedRect(*clip), CombineModeReplace);
    // The status is held back so that the clip is taken off after a failed draw too, and the
    // caller gets the result of the drawing itself.
    const Status status = graphics_->DrawImage(bitmap.GetBitmap(), target);
    if (clip)
        graphics_->ResetClip();
    return Keep(status);
}

int CQVGdiPlusDraw::DrawImage(double x, double y, const CQVBitmapHolder& bitmap)
{
    return DrawImage(x, y, bitmap, nullptr);
}

int CQVGdiPlusDraw::DrawImage(double x, double y, const CQVBitmapHolder& bitmap, const DoubleRect* clip)
{
    // The bitmap's own pixel size, whatever resolution it records.
    const RectF target(REAL(x), REAL(y), REAL(bitmap.GetWidth()), REAL(bitmap.GetHeight()));
    // An invalid bitmap makes a 0 by 0 target, but DrawImageClipped refuses it before drawing.
    return DrawImageClipped(target, bitmap, clip);
}

int CQVGdiPlusDraw::DrawImageRect(double x, double y, double width, double height, const CQVBitmapHolder& bitmap)
{
    return DrawImageRect(x, y, width, height, bitmap, nullptr);
}

int CQVGdiPlusDraw::DrawImageRect(double x, double y, double width, double height, const CQVBitmapHolder& bitmap,
                                  const DoubleRect* clip)
{
    return DrawImageClipped(RectF(REAL(x), REAL(y), REAL(width), REAL(height)), bitmap, clip);
}

// Clipping.

int CQVGdiPlusDraw::PushClipRect(double x, double y, double width, double height)
{
    if (!graphics_)
        return Keep(WrongState);
    auto saved = std::make_unique<Region>();
    const Status status = graphics_->GetClip(saved.get());
    if (status != Ok)
        return Keep(status);
    savedClips_.push_back(std::move(saved));
    // The new rectangle replaces the current clip and is not intersected with it: 50 to 150 pushed
    // inside 0 to 100 allows drawing from 50 to 150.
    return Keep(graphics_->SetClip(RectF(REAL(x), REAL(y), REAL(width), REAL(height)), CombineModeReplace));
}

int CQVGdiPlusDraw::PopClip()
{
    if (!graphics_ || savedClips_.empty())
        return 0;
    const Status status = graphics_->SetClip(savedClips_.back().get(), CombineModeReplace);
    // As with transforms, the entry is removed whatever the status, so pushes and pops stay
    // paired.
    savedClips_.pop_back();
    return Keep(status);
}

HDC CQVGdiPlusDraw::GetHdc()
{
    // Until ReleaseHdc hands the context back, GDI+ refuses other calls on this Graphics as busy,
    // so no drawing method belongs in between.
    return graphics_ ? graphics_->GetHDC() : nullptr;
}

void CQVGdiPlusDraw::ReleaseHdc(HDC dc)
{
    // The null test lets a caller pass on the result of a GetHdc that failed.
    if (graphics_ && dc)
        graphics_->ReleaseHDC(dc);
}
