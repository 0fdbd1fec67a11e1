#include "app/PreviewDrawing.h"

#include "base/graphics/Graphics.h"

void FillFramedRect(IQVGraphics& graphics, double x, double y, double width, double height, const QVColor& fill,
                    const QVColor& frame, double penWidth)
{
    CQVBrush brush;
    brush.foreground = fill;
    QVPen pen;
    pen.width = penWidth;
    pen.color = frame;
    graphics.BeginPath();
    graphics.AddRectangle(x, y, width, height);
    graphics.ClosePath();
    graphics.FillStrokePath(pen, brush);
}
