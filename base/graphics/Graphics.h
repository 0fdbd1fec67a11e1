#pragma once
// The framework's device-independent drawing interface: paths filled and
// stroked with brush and pen descriptions, world transforms and clip
// rectangles with save stacks, bitmaps, and text drawn and measured.
// Coordinates, sizes and angles are doubles; results are the surface's
// status codes (0 for success) unless said otherwise.

#include "base/graphics/DrawStyles.h"

#include <windows.h>

struct DoubleRect;
class CQVBitmapHolder;
class CQVFont;

struct DoublePoint {
    double x = 0;
    double y = 0;
};

// Flags of DrawTextInRect: the low 16 bits are string-format flags.
enum QVTextRectFlags : unsigned {
    kTextAlignCenter = 1u << 16,
    kTextAlignFar = 2u << 16,
    kTextLineAlignCenter = 1u << 18,
    kTextLineAlignFar = 2u << 18,
    kTextGrowToFit = 0x10000000u,  // make the box tall enough for the wrapped text
};

class IQVGraphics {
public:
    virtual ~IQVGraphics() = default;
    // Called around back-buffer drawing.
    virtual void BeginDrawing() = 0;
    virtual void EndDrawing() = 0;

    virtual int SetAntiAlias(bool on) = 0;
    virtual int GetDpi() = 0;
    virtual void SetFixedDpi(bool fixed) = 0;
    virtual bool IsFixedDpi() { return false; }
    virtual void SetDpiValue(float dpi) = 0;
    // Drawing a print preview's page (the screen stands in for the printer).
    virtual bool IsPreview() const { return false; }
    // The device pixels one unit of drawing covers along x and y, the world
    // transform and the device's own mapping applied; 1 by 1 when unknown.
    virtual DoublePoint DevicePixelsPerUnit() { return {1, 1}; }

    virtual int BeginPath() = 0;
    virtual int ClosePath() = 0;
    virtual bool IsPathOpen() = 0;
    virtual int StrokePath(const QVPen& pen) = 0;
    virtual int FillPath(const CQVBrush& brush) = 0;
    virtual int FillStrokePath(const QVPen& pen, const CQVBrush& brush) = 0;
    virtual int AddLine(double x1, double y1, double x2, double y2) = 0;
    virtual int AddLine(const DoublePoint& from, const DoublePoint& to) = 0;
    virtual int AddLines(const DoublePoint* points, int count) = 0;
    virtual int AddRectangle(double x, double y, double width, double height) = 0;
    virtual int AddRectangle(const DoublePoint& corner1, const DoublePoint& corner2) = 0;
    virtual int AddRectangle(const DoubleRect& rect) = 0;
    virtual int AddEllipse(double x, double y, double width, double height) = 0;
    // Angles in radians.
    virtual int AddArc(double x, double y, double width, double height, double start, double sweep) = 0;
    virtual int AddArc(const DoubleRect& rect, double start, double sweep) = 0;

    // Each applies to drawn coordinates before the current world transform.
    virtual int Translate(double dx, double dy) = 0;
    virtual int Rotate(double degrees) = 0;
    virtual int Scale(double sx, double sy) = 0;
    virtual int SaveTransform() = 0;
    virtual int RestoreTransform() = 0;

    // With a clip, the clip is replaced by it for the drawing and then reset to none.
    virtual int DrawImage(double x, double y, const CQVBitmapHolder& bitmap) = 0;
    virtual int DrawImage(double x, double y, const CQVBitmapHolder& bitmap, const DoubleRect* clip) = 0;
    virtual int DrawImageRect(double x, double y, double width, double height, const CQVBitmapHolder& bitmap) = 0;
    virtual int DrawImageRect(double x, double y, double width, double height, const CQVBitmapHolder& bitmap,
                              const DoubleRect* clip) = 0;

    // length -1: up to the terminator. brush null: nothing drawn.
    virtual int DrawTextInRect(double x, double y, double width, double height, const wchar_t* text, int length,
                               const CQVFont& font, const CQVBrush* brush, unsigned flags) = 0;
    virtual int DrawText(double x, double y, const wchar_t* text, int length, const CQVFont& font,
                         const CQVBrush* brush, double* width) = 0;
    // One width per character; the number of widths stored.
    virtual int MeasureText(const wchar_t* text, int length, const CQVFont& font, double* widths,
                            int capacity) = 0;
    virtual int GetFontMetrics(const CQVFont& font, QVFontMetrics* metrics) = 0;

    virtual int PushClipRect(double x, double y, double width, double height) = 0;
    virtual int PopClip() = 0;
};

class CQVGraphics : public IQVGraphics {
public:
    void BeginDrawing() override {}
    void EndDrawing() override {}
};

// Surfaces that can lend a Windows device context for GDI drawing.
class CQVWinGraphics : public CQVGraphics {
public:
    virtual HDC GetHdc() = 0;
    virtual void ReleaseHdc(HDC dc) = 0;
};
