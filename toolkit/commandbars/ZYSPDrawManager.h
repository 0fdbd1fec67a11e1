#pragma once
// Pixel effects that GDI lacks, for one device context: tinting a rectangle,
// a 64-band gradient and a soft drop shadow. Made on the stack around one
// drawing call.

#include "classlib/DC.h"
#include "classlib/GdiObject.h"
#include "classlib/Object.h"

class CZYSPDrawManager : public CObject {
public:
    explicit CZYSPDrawManager(CDC& dc) : m_dc(dc) {}
    ~CZYSPDrawManager() override = default;

    // percentage -1 moves each pixel halfway to the 3-D highlight colour; any
    // other scales its channels. Pixels of transparentColor (-1: none) stay.
    // False when a GDI object cannot be made; the target is then unchanged.
    bool HighlightRect(const RECT& rect, int percentage = -1, COLORREF transparentColor = static_cast<COLORREF>(-1));
    // Start colour at the left, or at the bottom with bottomToTop.
    void FillGradient(int left, int top, int right, int bottom, COLORREF startColor, COLORREF finishColor,
                      bool bottomToTop = false);
    // A shadow of depth pixels below and right of rect, fading from
    // lastBrightness (per cent, inner line) towards firstBrightness. Saved
    // bitmaps that hold a bitmap are drawn back instead of darkening twice;
    // empty ones receive the strips as drawn.
    bool DrawShadow(const RECT& rect, int depth, int firstBrightness = 100, int lastBrightness = 75,
                    CBitmap* savedBottom = nullptr, CBitmap* savedRight = nullptr);

private:
    CDC& m_dc;   // not owned
};
