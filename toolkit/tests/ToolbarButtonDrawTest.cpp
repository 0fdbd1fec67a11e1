// What a toolbar button paints, pixel by pixel, in the base and the flat
// look: where its image lands when normal, pressed or raised, its borders,
// and the mnemonic underline of a vertical label.

#include "ToolbarButtonSupport.h"

#include "toolkit/commandbars/ZYSPToolBarImages.h"
#include "toolkit/commandbars/ZYSPVisualManagerXP.h"
#include "toolkit/tests/LookFakes.h"
#include "toolkit/tests/MemoryCanvas.h"
#include "toolkit/tests/PinnedLookColors.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const CRect kButtonRect(0, 0, 24, 22);
// Where a 16 x 16 image lands in kButtonRect when nothing moves it.
const CPoint kImageAt((24 - 16) / 2, (22 - 16) / 2);

// Fixture that paints buttons into memory canvases. Each test starts with no default look set and
// a fresh strip holding one marked image, so pixel checks can tell exactly where that image
// landed.
class ButtonDrawTest : public PinnedLookColors {
protected:
    void SetUp() override
    {
        PinnedLookColors::SetUp();
        CZYSPVisualManager::SetDefaultManager(nullptr);
        m_strip = std::make_unique<CZYSPToolBarImages>();
        AddMarkedImage(*m_strip);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the strip goes first, then the look, then the pinned colours.
        m_strip.reset();
        CZYSPVisualManager::SetDefaultManager(nullptr);
        PinnedLookColors::TearDown();
    }

    // Draws the button as its bar does, between the strip's PrepareDraw and EndDraw.
    void Draw(CZYSPToolbarButton& button, MemoryCanvas& canvas, BOOL highlighted, BOOL horizontal = TRUE,
              CRect rect = kButtonRect)
    {
        CZYSPDrawState state;
        // A failed ASSERT here leaves only this helper, not the calling test, so the caller's
        // pixel checks still run, against an unpainted canvas.
        ASSERT_TRUE(m_strip->PrepareDraw(state));
        button.OnDraw(&canvas.Dc(), rect, m_strip.get(), horizontal, FALSE, highlighted);
        m_strip->EndDraw(state);
    }

    // Takes the image's top-left corner, not the marker's. For an image at (4, 3) it reads (16,
    // 15) and (19, 18), which must be marker, and (15, 14), which must not be. A one-pixel
    // diagonal shift either way breaks at least one of these.
    static void ExpectMarkerAt(const MemoryCanvas& canvas, CPoint image, const char* what)
    {
        // The marker's top-left pixel, and the face just above and left of it.
        EXPECT_EQ(kMarker, canvas.Get(image.x + 12, image.y + 12)) << what;
        EXPECT_EQ(kMarker, canvas.Get(image.x + 15, image.y + 15)) << what;
        EXPECT_NE(kMarker, canvas.Get(image.x + 11, image.y + 11)) << what;
    }

    // Buttons and the settings reader get this as a raw pointer, so the strip has to outlive every
    // draw.
    std::unique_ptr<CZYSPToolBarImages> m_strip;
};

// The button has image 0 and no text, and the style is written straight into the field, so a test
// can pick any state without a bar.
std::unique_ptr<CZYSPToolbarButton> ImageButton(UINT style)
{
    auto button = std::make_unique<CZYSPToolbarButton>(0x8101, 0, nullptr, FALSE, TRUE);
    button->m_nStyle = style;
    return button;
}

} // namespace

TEST_F(ButtonDrawTest, BaseLookCentresTheImageAndShiftsItWhenPressed)
{
    struct Case {
        const char* name;
        UINT style;
        BOOL highlighted;
        CPoint image;
        COLORREF topLeft;       // border pixels; kGround: no border
        COLORREF bottomRight;
    };
    // A hot button looks raised, light at top left and dark at bottom right. Pressed or checked
    // swaps the two colours and moves the image from (4, 3) to (5, 4). Disabled wins over hot: no
    // border at all.
    const Case cases[] = {
        {"normal", 0, FALSE, kImageAt, kGround, kGround},
        {"hot", 0, TRUE, kImageAt, kHighlight, kShadow},
        {"pressed", TBBS_PRESSED, FALSE, kImageAt + CPoint(1, 1), kShadow, kHighlight},
        {"checked and hot", TBBS_CHECKED, TRUE, kImageAt + CPoint(1, 1), kShadow, kHighlight},
        {"disabled and hot", TBBS_DISABLED, TRUE, kImageAt, kGround, kGround},
    };
    for (const Case& c : cases) {
        MemoryCanvas canvas(30, 30, kGround);
        auto button = ImageButton(c.style);
        Draw(*button, canvas, c.highlighted);
        // A disabled image is not painted in the marker's own colour, so the position check can't
        // apply to it.
        if (!(c.style & TBBS_DISABLED))
            ExpectMarkerAt(canvas, c.image, c.name);
        EXPECT_EQ(c.topLeft, canvas.Get(0, 0)) << c.name;
        // The rectangle's right and bottom are exclusive: (23, 21) is the button's last pixel and
        // (24, 22) the first one diagonally outside, which must stay untouched.
        EXPECT_EQ(c.bottomRight, canvas.Get(23, 21)) << c.name;
        EXPECT_EQ(kGround, canvas.Get(24, 22)) << c.name;
        EXPECT_TRUE(button->m_bHorz) << c.name;
    }
}

TEST_F(ButtonDrawTest, DisabledButtonsDrawTheDisabledFormOnlyWhenGreyed)
{
    auto button = ImageButton(TBBS_DISABLED);
    MemoryCanvas greyed(30, 30, kGround);
    Draw(*button, greyed, FALSE);
    // The disabled form paints the marker's shape in the shadow colour.
    EXPECT_EQ(kShadow, greyed.Get(kImageAt.x + 12, kImageAt.y + 12));

    MemoryCanvas plain(30, 30, kGround);
    CZYSPDrawState state;
    ASSERT_TRUE(m_strip->PrepareDraw(state));
    // Draw leaves the last two arguments at their defaults, so the call is spelled out here. With
    // the final FALSE the image keeps its own colours although the style is still disabled.
    button->OnDraw(&plain.Dc(), kButtonRect, m_strip.get(), TRUE, FALSE, FALSE, TRUE, FALSE);
    m_strip->EndDraw(state);
    ExpectMarkerAt(plain, kImageAt, "not greyed");
}

TEST_F(ButtonDrawTest, FlatLookRaisesTheHotImageOverItsShadow)
{
    ScopedLook flat(RUNTIME_CLASS(CZYSPVisualManagerXP));
    ASSERT_TRUE(flat.Look()->hotImageShadow);

    MemoryCanvas hot(30, 30, kGround);
    auto button = ImageButton(0);
    Draw(*button, hot, TRUE);
    ExpectMarkerAt(hot, kImageAt - CPoint(1, 1), "raised");
    // The shadow shows where the raised image left its place: the strip's
    // shadow form over the look's hot fill.
    const COLORREF fill = hot.Get(kImageAt.x + 16, kImageAt.y + 16);
    // The reference canvas starts out in the sampled hot fill, taken at (20, 19), just past the
    // image, so the shadow lands on the same background as in the button.
    MemoryCanvas shadow(30, 30, fill);
    CZYSPDrawState state;
    ASSERT_TRUE(m_strip->PrepareDraw(state));
    ASSERT_TRUE(m_strip->Draw(&shadow.Dc(), kImageAt.x, kImageAt.y, 0, FALSE, FALSE, FALSE, TRUE));
    m_strip->EndDraw(state);
    // Offset 15 gives (19, 18). The raised marker ends at (18, 17), so this pixel belongs to the
    // unmoved image's shadow alone.
    const COLORREF shadowed = shadow.Get(kImageAt.x + 15, kImageAt.y + 15);
    // Without this check, a shadow form that painted nothing would make the next comparison pass
    // on plain fill.
    EXPECT_NE(fill, shadowed);
    EXPECT_EQ(shadowed, hot.Get(kImageAt.x + 15, kImageAt.y + 15));

    MemoryCanvas cold(30, 30, kGround);
    Draw(*button, cold, FALSE);
    ExpectMarkerAt(cold, kImageAt, "not hot");

    // No pressed shift in a look that raises hot images.
    MemoryCanvas pressed(30, 30, kGround);
    auto down = ImageButton(TBBS_PRESSED);
    Draw(*down, pressed, TRUE);
    ExpectMarkerAt(pressed, kImageAt, "pressed");
}

TEST_F(ButtonDrawTest, TheLookFillsTheFaceUnlessTheButtonPaintsItsOwn)
{
    auto button = ImageButton(TBBS_CHECKED);
    MemoryCanvas filled(30, 30, kGround);
    Draw(*button, filled, FALSE);
    // The point (3, 3) is inside the border but left of and above the image, so it shows only the
    // face fill.
    EXPECT_EQ(kDither, filled.Get(3, 3));

    button->m_bDisableFill = TRUE;
    MemoryCanvas own(30, 30, kGround);
    Draw(*button, own, FALSE);
    EXPECT_EQ(kGround, own.Get(3, 3));
}

TEST_F(ButtonDrawTest, VerticalLabelUnderlinesItsMnemonicOnly)
{
    const CRect rect(0, 0, 30, 90);
    const int lineX = 3;
    // The label starts three pixels into the button plus the text offset of 3.
    const int top = 6;
    struct Case {
        const wchar_t* text;
        bool underlined;
    };
    // A doubled ampersand stands for a literal one, so the second label has no mnemonic, just like
    // the third.
    for (const Case& c : {Case{L"&Save", true}, Case{L"&&Save", false}, Case{L"Save", false}}) {
        MemoryCanvas canvas(rect.Width(), rect.Height(), kWhiteCanvas);
        // The angle is in tenths of a degree: 2700 makes the text run downwards, which puts its
        // underline on the left, in column lineX.
        TestFont font(canvas.Dc(), 2700);
        CZYSPToolbarButton button(0x8102, -1, c.text, FALSE, TRUE);
        button.m_bImage = FALSE;
        button.m_bText = TRUE;
        Draw(button, canvas, FALSE, FALSE, rect);
        EXPECT_FALSE(button.m_bHorz);

        CRect letter(0, 0, 0, 0);
        canvas.Dc().DrawText(CString(L"S"), &letter, DT_SINGLELINE | DT_CALCRECT);
        ASSERT_GT(letter.Width(), 0);
        std::vector<int> lineRows;
        for (int y = 0; y < rect.Height(); ++y) {
            if (canvas.Get(lineX, y) == kText)
                lineRows.push_back(y);
        }
        if (c.underlined) {
            // The count together with the first and last row proves an unbroken line. A letter 7
            // pixels wide must give rows 6 to 12.
            ASSERT_EQ(static_cast<size_t>(letter.Width()), lineRows.size()) << CStringA(c.text).GetString();
            EXPECT_EQ(top, lineRows.front());
            EXPECT_EQ(top + letter.Width() - 1, lineRows.back());
        } else {
            EXPECT_TRUE(lineRows.empty()) << CStringA(c.text).GetString();
        }
        // The label itself is drawn, down the button's right side.
        int textPixels = 0;
        // Counting starts at column 10, well clear of the underline in column 3.
        for (int y = top; y < rect.Height(); ++y)
            for (int x = rect.Width() / 3; x < rect.Width(); ++x)
                textPixels += canvas.Get(x, y) == kText;
        EXPECT_GT(textPixels, 10) << CStringA(c.text).GetString();
    }
}

TEST_F(ButtonDrawTest, HorizontalLabelFollowsTheImage)
{
    MemoryCanvas canvas(80, 22, kWhiteCanvas);
    TestFont font(canvas.Dc());
    CZYSPToolbarButton button(0x8103, 0, L"Go", FALSE, TRUE);
    button.m_bText = TRUE;
    const CSize size = button.OnCalculateSize(&canvas.Dc(), CSize(24, 22), TRUE);
    const int label = canvas.Dc().GetTextExtent(CString(L"Go")).cx;
    // The label's width cancels out of the image position below: the box is 24 + 9 - 6 = 27 wide,
    // so the image always starts at (27 - 16) / 2 = 5.
    ASSERT_EQ(24 + label + 9, size.cx);
    Draw(button, canvas, FALSE, TRUE, CRect(0, 0, size.cx, 22));
    // The image box is the button less the label and its 6 pixels.
    ExpectMarkerAt(canvas, CPoint((size.cx - (label + 6) - 16) / 2, 3), "image before the label");
    // The text starts 3 + image width + 3 + 3 pixels in.
    int firstTextColumn = -1;
    // The break ends only the row loop; the outer condition stops the scan at the first column
    // with text.
    for (int x = 0; x < size.cx && firstTextColumn < 0; ++x)
        for (int y = 0; y < 22; ++y)
            if (canvas.Get(x, y) == kText) {
                firstTextColumn = x;
                break;
            }
    EXPECT_GE(firstTextColumn, 3 + 16 + 3 + 3);
    // The three pixels of slack allow for blank space before the first glyph. If no text was
    // found, the -1 already fails the check above.
    EXPECT_LT(firstTextColumn, 3 + 16 + 3 + 3 + 3);
}

TEST_F(ButtonDrawTest, CustomiseListEntryShowsTheImageColumnAndTheText)
{
    // Being static, the pointer can be used in the lambda without a capture. It is set again on
    // each run because the strip is new each time.
    static CZYSPToolBarImages* shared = nullptr;
    shared = m_strip.get();
    ReplacedReaders<ZYSPToolbarSettingsReader> settings([](ZYSPToolbarSettings& s) { s.images = shared; });
    const int column = 16 + 6;

    for (BOOL selected : {FALSE, TRUE}) {
        MemoryCanvas canvas(120, 22, kGround);
        TestFont font(canvas.Dc());
        CZYSPToolbarButton button(0x8104, 0, L"Open", FALSE, TRUE);
        button.m_bText = TRUE;
        const int width = button.OnDrawOnCustomizeList(&canvas.Dc(), CRect(0, 0, 120, 22), selected);
        EXPECT_EQ(column + canvas.Dc().GetTextExtent(CString(L"Open")).cx, width) << selected;
        EXPECT_TRUE(button.m_bText) << "restored";

        // The image centred in its column; a selection leaves the column unfilled.
        ExpectMarkerAt(canvas, CPoint((column - 16) / 2, 3), selected ? "selected" : "not selected");
        // The point (1, 1) lies in the image column and (118, 1) near the entry's far end, so the
        // pair shows where the selection fill begins.
        EXPECT_EQ(selected ? kGround : kFace, canvas.Get(1, 1)) << selected;
        EXPECT_EQ(selected ? kSelection : kFace, canvas.Get(118, 1)) << selected;
        const COLORREF textColor = selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : kText;
        int inColumn = 0;
        int afterColumn = 0;
        // The split at 26 is the 22-pixel column plus a gap of 4; no text pixel may fall before
        // it.
        for (int y = 0; y < 22; ++y)
            for (int x = 0; x < 120; ++x)
                if (canvas.Get(x, y) == textColor)
                    ++(x < 16 + 10 ? inColumn : afterColumn);
        EXPECT_EQ(0, inColumn) << selected;
        EXPECT_GT(afterColumn, 5) << selected;
    }

    MemoryCanvas canvas(120, 22, kGround);
    // With image -1 and no text the entry still reports the column's 22 pixels as its width, but
    // the selection now fills that column too.
    CZYSPToolbarButton bare(0x8105, -1, nullptr, FALSE, TRUE);
    EXPECT_EQ(column, bare.OnDrawOnCustomizeList(&canvas.Dc(), CRect(0, 0, 120, 22), TRUE));
    EXPECT_EQ(kSelection, canvas.Get(1, 1)) << "no image column to leave out";
}
