#pragma once
// The framed boxes that the sheet's previews draw their pictures in, and the
// watermark preview: a white page of the document's proportions with a
// watermark drawn at its place, shared by the Watermarks page and the
// watermark dialog.

#include "base/graphics/Color.h"

#include <windows.h>

class CKavWatermark;
class CQVIndexDecoder;
class IQVGraphics;

// Fills x, y, width, height with fill and outlines it with a pen of
// penWidth in frame (black unless given).
void FillFramedRect(IQVGraphics& graphics, double x, double y, double width, double height, const QVColor& fill,
                    const QVColor& frame = QVColor::FromRgb(0, 0, 0), double penWidth = 1.0);

// Where a watermark preview draws, and what with.
struct WatermarkPreviewArea {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    const CKavWatermark* watermark = nullptr;  // not owned; null: none
    double pageWidth = 0;                      // the page in millimetres
    double pageHeight = 0;
    const CQVIndexDecoder* fonts = nullptr;    // the document's font table; not owned, may be null

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    // A page size a watermark can be placed on: both above 0 and finite.
    bool HasPageSize() const;
};

// Draws the white page in the page's proportions inside the area and
// narrows the area to it. Without a page size the page fills the area.
void DrawPreviewPage(IQVGraphics& graphics, WatermarkPreviewArea& area);
// Draws the area's watermark on the page the area is; nothing without a
// watermark or a page size.
void DrawWatermarkPreview(IQVGraphics& graphics, const WatermarkPreviewArea& area);
// The grey framed box of a preview control of clientWidth x clientHeight
// and the page in it: the area is then the page.
void DrawPreviewBox(IQVGraphics& graphics, int clientWidth, int clientHeight, WatermarkPreviewArea& area);

// The point a watermark is placed from: 5 %, 50 % or 95 % of the page's
// width and height by the place's column and row, truncated.
POINT WatermarkAnchor(const WatermarkPreviewArea& area, int place);
