// Watermarks and text styles: what a new one holds (the file reader relies on
// it for every attribute a file leaves out) and that a copy takes every field.

#include "document/model/TextStyle.h"
#include "document/model/Watermark.h"

#include <gtest/gtest.h>

namespace {

// Only size and alignment start at something other than zero. The expected values are written out,
// so a changed default shows up here.
TEST(TextStyle, NewStyleIsTenPointCentred)
{
    const KavTextStyle style;
    EXPECT_EQ(0, style.style);
    EXPECT_EQ(0, style.charset);
    EXPECT_EQ(10, style.size);
    EXPECT_EQ(0, style.font);
    EXPECT_EQ(0u, style.color);
    EXPECT_EQ(0, style.position);
    EXPECT_EQ(0, style.count);
    EXPECT_EQ(0.0f, style.spacing);
    EXPECT_EQ(0, style.hyperlink);
    EXPECT_EQ(1, style.alignment);
}

// Each field differs from its value in a new style, so a copy that misses one keeps the default
// and compares unequal. A new field needs such a value here too.
KavTextStyle DistinctStyle()
{
    KavTextStyle style;
    style.style = 1 | 4;
    style.charset = 204;
    style.size = 36;
    style.font = 3;
    style.color = 0x00336699;
    style.position = 2;
    style.count = 7;
    style.spacing = 1.5f;
    style.hyperlink = 9;
    style.alignment = 2;
    return style;
}

TEST(TextStyle, CopyFromTakesAllTenFields)
{
    const KavTextStyle source = DistinctStyle();
    KavTextStyle copy;
    copy.CopyFrom(source);
    // Only as thorough as operator==, which must compare each field for this to notice a missed
    // one.
    EXPECT_EQ(source, copy);
}

TEST(TextStyle, KindNamesComeFromTheStringTable)
{
    const struct {
        int32_t kind;
        // Kinds 1 to 8 give 110 plus the kind, but 9 breaks the run with 137. Kind 0 and those
        // from 10 on have no name and give 0.
        UINT id;
    } cases[] = {{0, 0},   {1, 111}, {2, 112}, {3, 113}, {4, 114}, {5, 115},
                 {6, 116}, {7, 117}, {8, 118}, {9, 137}, {10, 0}, {11, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.id, GetTextStyleNameId(c.kind)) << c.kind;
}

TEST(Watermark, NewWatermarkDefaults)
{
    const CKavWatermark mark;
    EXPECT_EQ(kWatermarkText, mark.GetType());
    EXPECT_FALSE(mark.GetSendToFront());
    EXPECT_EQ(L"", mark.GetName());
    EXPECT_EQ(1, mark.GetPlacement());
    // Compared with a new style, whose own values the first test pins down.
    EXPECT_EQ(KavTextStyle(), mark.GetStyle());
    EXPECT_EQ(L"", mark.GetText());
    EXPECT_EQ(1, mark.GetFirstPageNumber());
    EXPECT_EQ(0, mark.GetPictureId());
    EXPECT_TRUE(mark.GetConstrainProportions());
    EXPECT_EQ(7, mark.GetUnit());
    EXPECT_EQ(0.0, mark.GetWidth());
    EXPECT_EQ(0.0, mark.GetHeight());
    EXPECT_EQ(0.0, mark.GetRect().right);
}

TEST(Watermark, CopyTakesAllFieldsAndStaysIndependent)
{
    CKavWatermark mark;
    // Each value set here differs from the new watermark's default, so a field the copy leaves out
    // is noticed.
    mark.SetType(kWatermarkPicture);
    mark.SetSendToFront(true);
    mark.SetName(L"Logo");
    mark.SetPlacement(8);
    mark.SetStyle(DistinctStyle());
    mark.SetText(L"Draft");
    mark.SetFirstPageNumber(4);
    mark.SetPictureId(77);
    mark.SetConstrainProportions(false);
    mark.SetUnit(8);
    mark.SetWidth(12.5);
    mark.SetHeight(30.25);
    mark.SetRect(DoubleRect{0.1, 0.2, 0.3, 0.4});

    CKavWatermark copy(mark);
    // Changed after the copy was made: the copy must still show "Logo" and size 36. GetStyle gives
    // access to the mark's own style, so the assignment really changes the source.
    mark.SetName(L"Changed");
    mark.GetStyle().size = 8;

    EXPECT_EQ(kWatermarkPicture, copy.GetType());
    EXPECT_TRUE(copy.GetSendToFront());
    EXPECT_EQ(L"Logo", copy.GetName());
    EXPECT_EQ(8, copy.GetPlacement());
    EXPECT_EQ(DistinctStyle(), copy.GetStyle());
    EXPECT_EQ(L"Draft", copy.GetText());
    EXPECT_EQ(4, copy.GetFirstPageNumber());
    EXPECT_EQ(77, copy.GetPictureId());
    EXPECT_FALSE(copy.GetConstrainProportions());
    EXPECT_EQ(8, copy.GetUnit());
    EXPECT_EQ(12.5, copy.GetWidth());
    EXPECT_EQ(30.25, copy.GetHeight());
    // Exact comparison is fine, as both sides come from the same literal and copying does not
    // round.
    EXPECT_EQ(0.1, copy.GetRect().left);
    EXPECT_EQ(0.4, copy.GetRect().bottom);
}

}  // namespace
