// The standard menu glyphs: loaded once on first use, drawn in four tones
// over any background, at their own size or stretched.

#include "toolkit/commandbars/ZYSPMenuImages.h"
#include "toolkit/commandbars/ZYSPToolBarImages.h"
#include "toolkit/res/ToolkitResource.h"
#include "toolkit/tests/MemoryCanvas.h"

#include <gtest/gtest.h>

namespace {

// Checks the drawn menu glyphs against the bitmap resource they come from. GlyphResource reads
// that bitmap with plain Win32 calls, apart from the drawing code, and so serves as the reference
// for the pixel comparisons. The loaded strips are static and shared by the tests: one test throws
// them away and expects the next draw to load them again, another has them rebuilt. Ink is
// expected in the colour that MapToSysColor returns, not in the plain grey.
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Whether the resource itself has black at (x, y) of a glyph.
class GlyphResource {
public:
    // Reads from the running program, so the resource must be linked into the test itself. As a
    // DIB section the bitmap keeps its own colours instead of taking on the screen's format. If
    // loading fails the handle is null, which tests can ask through IsLoaded.
    GlyphResource()
        : m_bitmap(static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_ZYSP_MENU_IMAGES),
                                                   IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION))),
          m_dc(CreateCompatibleDC(nullptr))
    {
        m_old = SelectObject(m_dc, m_bitmap);
    }
    ~GlyphResource()
    {
        // The bitmap has to leave the device context first: GDI does not delete a bitmap that is
        // still selected.
        SelectObject(m_dc, m_old);
        DeleteDC(m_dc);
        DeleteObject(m_bitmap);
    }
    bool IsLoaded() const { return m_bitmap != nullptr; }
    SIZE Size() const
    {
        BITMAP info = {};
        GetObjectW(m_bitmap, sizeof info, &info);
        return {info.bmWidth, info.bmHeight};
    }
    // The glyphs stand side by side, 9 pixels each, so x 4 of glyph 3 is column 31 of the strip.
    bool IsBlack(int glyph, int x, int y) const { return GetPixel(m_dc, glyph * 9 + x, y) == kBlack; }
    COLORREF Pixel(int x, int y) const { return GetPixel(m_dc, x, y); }

private:
    HBITMAP m_bitmap;
    HDC m_dc;
    HGDIOBJ m_old = nullptr;
};

TEST(MenuImages, ResourceHoldsTwentyFourGlyphsBlackOnMagenta)
{
    GlyphResource resource;
    ASSERT_TRUE(resource.IsLoaded());
    // 24 glyphs of 9 pixels make 216.
    EXPECT_EQ(resource.Size().cx, 216);
    EXPECT_EQ(resource.Size().cy, 9);
    for (int glyph = 0; glyph < CZYSPMenuImages::GlyphCount; ++glyph) {
        int black = 0;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x) {
                const COLORREF pixel = resource.Pixel(glyph * 9 + x, y);
                // A third colour would be neither ink nor background, and the later comparisons
                // know just these two.
                ASSERT_TRUE(pixel == kBlack || pixel == RGB(255, 0, 255)) << glyph << " at " << x << "," << y;
                black += pixel == kBlack;
            }
        EXPECT_GT(black, 0) << "glyph " << glyph << " is empty";
    }
    // A few shapes by their pixels: the down arrow's point, the up arrow's, the bullet's centre.
    EXPECT_TRUE(resource.IsBlack(CZYSPMenuImages::ArrowDown, 4, 5));
    EXPECT_FALSE(resource.IsBlack(CZYSPMenuImages::ArrowDown, 4, 1));
    EXPECT_TRUE(resource.IsBlack(CZYSPMenuImages::ArrowUp, 4, 3));
    EXPECT_TRUE(resource.IsBlack(CZYSPMenuImages::Bullet, 4, 4));
    EXPECT_FALSE(resource.IsBlack(CZYSPMenuImages::Bullet, 0, 0));
}

TEST(MenuImages, FirstDrawLoadsTheStripsAndLaterDrawsReuseThem)
{
    // Starts from nothing loaded, whatever tests ran before.
    CZYSPMenuImages::CleanUpMenuImages();
    EXPECT_EQ(CZYSPMenuImages::GetStrip(CZYSPMenuImages::ImageBlack), nullptr);
    MemoryCanvas canvas(9, 9, kWhite);
    ASSERT_TRUE(CZYSPMenuImages::DrawMenuImage(&canvas.Dc(), CZYSPMenuImages::Check, CPoint(0, 0)));
    const HBITMAP loaded = CZYSPMenuImages::GetStrip(CZYSPMenuImages::ImageBlack);
    ASSERT_NE(loaded, nullptr);
    ASSERT_TRUE(CZYSPMenuImages::DrawMenuImage(&canvas.Dc(), CZYSPMenuImages::Check, CPoint(0, 0),
                                               CZYSPMenuImages::ImageGray));
    // The same handle shows that drawing in another tone did not load the strips a second time.
    EXPECT_EQ(CZYSPMenuImages::GetStrip(CZYSPMenuImages::ImageBlack), loaded);
    EXPECT_EQ(CZYSPMenuImages::GetMenuImageSize(), CSize(9, 9));
    // GlyphCount is one past the last glyph and must be refused.
    EXPECT_FALSE(CZYSPMenuImages::DrawMenuImage(&canvas.Dc(), CZYSPMenuImages::GlyphCount, CPoint(0, 0)));
}

TEST(MenuImages, RecolouringRebuildsTheStripsThatDrawAsBefore)
{
    ASSERT_TRUE(CZYSPMenuImages::InitMenuImages());
    MemoryCanvas before(9, 9, kWhite);
    ASSERT_TRUE(CZYSPMenuImages::DrawMenuImage(&before.Dc(), CZYSPMenuImages::Bullet, CPoint(0, 0),
                                               CZYSPMenuImages::ImageGray));
    CZYSPMenuImages::UpdateColors();
    // The strips must exist again right after the call, without waiting for the next draw.
    ASSERT_NE(CZYSPMenuImages::GetStrip(CZYSPMenuImages::ImageGray), nullptr);
    MemoryCanvas after(9, 9, kWhite);
    ASSERT_TRUE(CZYSPMenuImages::DrawMenuImage(&after.Dc(), CZYSPMenuImages::Bullet, CPoint(0, 0),
                                               CZYSPMenuImages::ImageGray));
    // The system colours did not change in between, so the rebuilt strip has to give identical
    // pixels.
    EXPECT_EQ(after.Pixels(), before.Pixels());
}

TEST(MenuImages, EachToneDrawsTheGlyphInItsGreyAndLeavesTheBackground)
{
    GlyphResource resource;
    struct ToneCase {
        int tone;
        COLORREF standard;
        COLORREF ground;
    };
    // Each ground differs from its tone, since white ink on white would prove nothing.
    const ToneCase cases[] = {
        {CZYSPMenuImages::ImageBlack, kBlack, kWhite},
        {CZYSPMenuImages::ImageGray, RGB(128, 128, 128), kWhite},
        {CZYSPMenuImages::ImageLtGray, RGB(192, 192, 192), kBlack},
        {CZYSPMenuImages::ImageWhite, kWhite, kBlack},
        {7, kWhite, RGB(0, 0, 128)},   // any other tone is white
    };
    for (const ToneCase& c : cases) {
        SCOPED_TRACE(c.tone);
        const COLORREF expected = CZYSPToolBarImages::MapToSysColor(c.standard);
        for (int glyph : {CZYSPMenuImages::Close, CZYSPMenuImages::PinUpright, CZYSPMenuImages::ToLast}) {
            // The glyph covers x 2 to 10 and y 3 to 11, which leaves a rim of the canvas to show
            // paint that goes too far.
            MemoryCanvas canvas(13, 13, c.ground);
            ASSERT_TRUE(CZYSPMenuImages::DrawMenuImage(&canvas.Dc(), glyph, CPoint(2, 3), c.tone));
            for (int y = 0; y < 9; ++y)
                for (int x = 0; x < 9; ++x)
                    ASSERT_EQ(canvas.Get(2 + x, 3 + y), resource.IsBlack(glyph, x, y) ? expected : c.ground)
                        << "glyph " << glyph << " at " << x << "," << y;
            EXPECT_EQ(canvas.Get(1, 3), c.ground);
            EXPECT_EQ(canvas.Get(11, 12), c.ground);
        }
    }
}

TEST(MenuImages, AnotherSizeStretchesTheGlyph)
{
    GlyphResource resource;
    MemoryCanvas canvas(18, 18, kWhite);
    ASSERT_TRUE(CZYSPMenuImages::DrawMenuImage(&canvas.Dc(), CZYSPMenuImages::Restore, CPoint(0, 0),
                                               CZYSPMenuImages::ImageBlack, CSize(18, 18)));
    // At twice the size each glyph pixel becomes a 2 x 2 block, and its lower right pixel is the
    // one compared: (4, 3) is looked up at (9, 7).
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            ASSERT_EQ(canvas.Get(2 * x + 1, 2 * y + 1),
                      resource.IsBlack(CZYSPMenuImages::Restore, x, y) ? CZYSPToolBarImages::MapToSysColor(kBlack)
                                                                       : kWhite)
                << x << "," << y;
}

} // namespace
