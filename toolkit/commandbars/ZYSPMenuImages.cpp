/*
 * Draws small glyphs from four strips that differ only in tone. The black strip is loaded from the
 * resources, copied to the other three and recoloured there, and its bitmap also marks the set as
 * loaded. Drawing loads the strips on demand, while GetStrip only looks. UpdateColors has to clear
 * the strips before it loads them again.
 */
#include "ZYSPMenuImages.h"

#include "classlib/Module.h"
#include "toolkit/commandbars/ZYSPToolBarImages.h"
#include "toolkit/res/ToolkitResource.h"

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr int kGlyphSize = 9;

struct MenuStrips {
    CZYSPToolBarImages black;
    CZYSPToolBarImages gray;
    CZYSPToolBarImages lightGray;
    CZYSPToolBarImages white;
};

// Made on first use, so that the global data they read is built first.
MenuStrips& Strips()
{
    static MenuStrips strips;
    return strips;
}

CZYSPToolBarImages& StripOfTone(int tone)
{
    MenuStrips& strips = Strips();
    switch (tone) {
    case CZYSPMenuImages::ImageBlack: return strips.black;
    case CZYSPMenuImages::ImageGray: return strips.gray;
    case CZYSPMenuImages::ImageLtGray: return strips.lightGray;
    default: return strips.white;
    }
}

} // namespace

BOOL CZYSPMenuImages::InitMenuImages()
{
    MenuStrips& strips = Strips();
    // Testing the black strip is enough, since the others are filled from it in the same call.
    if (strips.black.GetImageWell())
        return TRUE;
    // The toolkit's resources are linked into the program itself.
    const HINSTANCE toolkitResources = AfxGetResourceHandle();
    strips.black.SetImageSize(CSize(kGlyphSize, kGlyphSize));
    if (!strips.black.Load(IDB_ZYSP_MENU_IMAGES, toolkitResources))
        return FALSE;
    strips.black.SetTransparentColor(kMagenta);
    struct Copy {
        CZYSPToolBarImages& strip;
        COLORREF tone;
    };
    const Copy copies[] = {
        {strips.gray, RGB(128, 128, 128)},
        {strips.lightGray, RGB(192, 192, 192)},
        {strips.white, RGB(255, 255, 255)},
    };
    // Each copy is taken before its own recolouring, so black stays the source: for gray, RGB(0,
    // 0, 0) becomes RGB(128, 128, 128).
    for (const Copy& copy : copies) {
        strips.black.CopyTo(copy.strip);
        copy.strip.ReplaceColor(FALSE, RGB(0, 0, 0), copy.tone);
    }
    for (CZYSPToolBarImages* strip : {&strips.black, &strips.gray, &strips.lightGray, &strips.white})
        strip->ReplaceColor(FALSE, static_cast<COLORREF>(-1));
    return TRUE;
}

BOOL CZYSPMenuImages::DrawCentered(CDC* dc, const CRect& rect, int image, int tone, CSize size)
{
    // A size with a side of zero or less is centred as 9 x 9.
    const CSize drawn = size.cx > 0 && size.cy > 0 ? size : GetMenuImageSize();
    // For a rect with left 10 and width 20, a 9 pixel glyph starts at 10 + 11 / 2 = 15. A rect
    // narrower than the glyph gives a negative shift, so the glyph sticks out on both sides.
    const CPoint at(rect.left + (rect.Width() - drawn.cx) / 2, rect.top + (rect.Height() - drawn.cy) / 2);
    return DrawMenuImage(dc, image, at, tone, size);
}

BOOL CZYSPMenuImages::DrawMenuImage(CDC* dc, int image, CPoint topLeft, int tone, CSize size)
{
    if (!InitMenuImages())
        return FALSE;
    CZYSPToolBarImages& strip = StripOfTone(tone);
    CZYSPDrawState state;
    if (!strip.PrepareDraw(state, size.cx, size.cy))
        return FALSE;
    // The result is held back so that EndDraw follows each successful PrepareDraw, even when Draw
    // fails.
    const BOOL drawn = strip.Draw(dc, topLeft.x, topLeft.y, image);
    strip.EndDraw(state);
    return drawn;
}

void CZYSPMenuImages::CleanUpMenuImages()
{
    MenuStrips& strips = Strips();
    if (strips.black.GetCount() == 0)
        return;
    for (CZYSPToolBarImages* strip : {&strips.black, &strips.gray, &strips.lightGray, &strips.white})
        strip->Clear();
}

void CZYSPMenuImages::UpdateColors()
{
    // InitMenuImages returns early while the black strip has a bitmap, so without this clearing
    // nothing would be rebuilt.
    CleanUpMenuImages();
    InitMenuImages();
}

CSize CZYSPMenuImages::GetMenuImageSize()
{
    InitMenuImages();
    return CSize(kGlyphSize, kGlyphSize);
}

HBITMAP CZYSPMenuImages::GetStrip(int tone)
{
    return StripOfTone(tone).GetImageWell();
}
