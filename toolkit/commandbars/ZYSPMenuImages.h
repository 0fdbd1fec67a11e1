#pragma once
// The toolkit's small 9 x 9 glyphs (menu arrows, check and bullet, the MDI
// buttons, pins, chevrons) from one bitmap, drawn black, grey, light grey or
// white on any background. Loaded on first use.

#include "classlib/DC.h"
#include "classlib/Geometry.h"

class CZYSPMenuImages {
public:
    enum Glyph {
        ArrowDown = 0,
        ArrowRight = 1,
        Check = 2,
        Minimize = 3,
        Restore = 4,
        Close = 5,
        Maximize = 6,
        ArrowUp = 7,
        ChevronsDown = 8,
        ArrowLeft = 9,
        SmallClose = 10,
        ChevronsRight = 11,
        Bullet = 12,
        WideArrowDown = 13,
        WideArrowRight = 14,
        PinLying = 15,
        PinUpright = 16,
        WideArrowLeft = 17,
        ToFirst = 18,
        ToLast = 19,
        LargeArrowRight = 20,
        LargeArrowLeft = 21,
        LargeArrowRightOutline = 22,
        LargeArrowLeftOutline = 23,
        GlyphCount = 24,
    };
    enum Tone {
        ImageBlack = 0,
        ImageGray = 1,
        ImageLtGray = 2,
        ImageWhite = 3,   // and any other value
    };

    // Loads and prepares the four strips once; TRUE when they are available.
    static BOOL InitMenuImages();
    // size (0, 0) keeps 9 x 9; another size stretches the glyph.
    static BOOL DrawMenuImage(CDC* dc, int image, CPoint topLeft, int tone = ImageBlack, CSize size = CSize(0, 0));
    // The glyph centred in rect, at its own size or stretched to size.
    static BOOL DrawCentered(CDC* dc, const CRect& rect, int image, int tone = ImageBlack, CSize size = CSize(0, 0));
    static void CleanUpMenuImages();
    // Rebuilds the strips in the current system colours.
    static void UpdateColors();
    static CSize GetMenuImageSize();
    // The strip bitmap of a tone, null before loading; for checks that a
    // later draw reused it.
    static HBITMAP GetStrip(int tone);
};
