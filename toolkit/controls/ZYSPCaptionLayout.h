#pragma once
// Where a caption bar's image, button and message go: a plain computation
// over measured sizes, so that the bar's layout is checked without drawing.

#include "classlib/Geometry.h"

enum ZYSPCaptionAlignment { ZYSPAlignLeft = 1, ZYSPAlignRight = 2, ZYSPAlignCenter = 3 };

struct ZYSPCaptionLayoutInput {
    CRect client;
    int margin = 4;
    int spacing = 4;
    int bandHeight = 4;
    int fixedHeight = -1;
    int textHeight = 0;
    CSize imageSize;         // 0 x 0 without an image
    bool hasImage = false;
    bool stretchImage = false;
    bool hasButton = false;  // the button text is not empty
    int buttonTextWidth = 0;
    bool buttonArrow = false;   // a clickable button with a command
    bool hasMessage = false;
    CSize messageSize;
    int imageAlign = ZYSPAlignLeft;
    int buttonAlign = ZYSPAlignLeft;
    int messageAlign = ZYSPAlignLeft;
};

struct ZYSPCaptionLayout {
    int barHeight = 0;
    CRect image;
    CRect button;
    CRect message;
};

// The width the button's drop arrow takes.
constexpr int kZYSPCaptionArrowWidth = 10;

ZYSPCaptionLayout ZYSPLayOutCaption(const ZYSPCaptionLayoutInput& in);
