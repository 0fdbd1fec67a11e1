#pragma once
// IQVGraphics over GDI+, on a device context, a paint device context, a
// window or a bitmap. Lives for one paint, page or measuring pass, on the
// stack of the drawing code.

#include "base/graphics/GdiPlus.h"
#include "base/graphics/Graphics.h"

#include <memory>
#include <vector>

class CQVGdiPlusDraw : public CQVWinGraphics {
public:
    CQVGdiPlusDraw() = default;
    ~CQVGdiPlusDraw() override;
    CQVGdiPlusDraw(const CQVGdiPlusDraw&) = delete;
    CQVGdiPlusDraw& operator=(const CQVGdiPlusDraw&) = delete;

    // Each replaces whatever the object drew on before; the result is the
    // GDI+ status of making the graphics object.
    int ConstructOnDC(HDC dc);         // anti-aliased text without grid fitting
    int ConstructOnPaintDC(HDC dc);    // the system's default text rendering
    int ConstructOnWindow(HWND window);
    int ConstructOnBitmap(CQVBitmapHolder& bitmap);

    int SetAntiAlias(bool on) override;
    int GetDpi() override;
    void SetFixedDpi(bool fixed) override { fixedDpi_ = fixed; }
    bool IsFixedDpi() override { return fixedDpi_; }
    void SetDpiValue(float dpi) override { dpiValue_ = dpi; }
    // Drawing a print preview's page: the device is the screen standing in
    // for the printer.
    void SetPreview(bool preview) { preview_ = preview; }
    bool IsPreview() const override { return preview_; }
    DoublePoint DevicePixelsPerUnit() override;

    int BeginPath() override;
    int ClosePath() override;
    bool IsPathOpen() override { return pathOpen_; }
    int StrokePath(const QVPen& pen) override;
    int FillPath(const CQVBrush& brush) override;
    int FillStrokePath(const QVPen& pen, const CQVBrush& brush) override;
    int AddLine(double x1, double y1, double x2, double y2) override;
    int AddLine(const DoublePoint& from, const DoublePoint& to) override;
    int AddLines(const DoublePoint* points, int count) override;
    int AddRectangle(double x, double y, double width, double height) override;
    int AddRectangle(const DoublePoint& corner1, const DoublePoint& corner2) override;
    int AddRectangle(const DoubleRect& rect) override;
    int AddEllipse(double x, double y, double width, double height) override;
    int AddArc(double x, double y, double width, double height, double start, double sweep) override;
    int AddArc(const DoubleRect& rect, double start, double sweep) override;

    int Translate(double dx, double dy) override;
    int Rotate(double degrees) override;
    int Scale(double sx, double sy) override;
    int SaveTransform() override;
    int RestoreTransform() override;

    int DrawImage(double x, double y, const CQVBitmapHolder& bitmap) override;
    int DrawImage(double x, double y, const CQVBitmapHolder& bitmap, const DoubleRect* clip) override;
    int DrawImageRect(double x, double y, double width, double height, const CQVBitmapHolder& bitmap) override;
    int DrawImageRect(double x, double y, double width, double height, const CQVBitmapHolder& bitmap,
                      const DoubleRect* clip) override;

    int DrawTextInRect(double x, double y, double width, double height, const wchar_t* text, int length,
                       const CQVFont& font, const CQVBrush* brush, unsigned flags) override;
    int DrawText(double x, double y, const wchar_t* text, int length, const CQVFont& font,
                 const CQVBrush* brush, double* width) override;
    int MeasureText(const wchar_t* text, int length, const CQVFont& font, double* widths,
                    int capacity) override;
    int GetFontMetrics(const CQVFont& font, QVFontMetrics* metrics) override;

    int PushClipRect(double x, double y, double width, double height) override;
    int PopClip() override;

    HDC GetHdc() override;
    void ReleaseHdc(HDC dc) override;

    int GetLastStatus() const { return lastStatus_; }
    Gdiplus::Graphics* GetGraphics() const { return graphics_.get(); }

private:
    int Attach(std::unique_ptr<Gdiplus::Graphics> graphics, Gdiplus::TextRenderingHint hint);
    int Keep(Gdiplus::Status status);
    int DrawImageClipped(const Gdiplus::RectF& target, const CQVBitmapHolder& bitmap, const DoubleRect* clip);
    Gdiplus::Status MeasureWidth(const wchar_t* text, int length, const Gdiplus::Font& font, double* width);

    bool pathOpen_ = false;
    bool fixedDpi_ = false;
    bool preview_ = false;
    float dpiValue_ = 0;
    HDC dc_ = nullptr;                                     // not owned; null when drawing on no device context
    std::unique_ptr<Gdiplus::Graphics> graphics_;          // owned
    std::unique_ptr<Gdiplus::GraphicsPath> path_;          // owned; null until BeginPath
    std::vector<std::unique_ptr<Gdiplus::Matrix>> savedTransforms_;  // owned, innermost last
    std::vector<std::unique_ptr<Gdiplus::Region>> savedClips_;       // owned, innermost last
    int lastStatus_ = 0;
};
