/*
 * Turns stored placement codes and text styles into the alignment flags and fonts that outputs
 * draw with. Payload classes that show text pass their style to FontOfStyle; the others keep the
 * base GetFont, which answers an empty font.
 */
#include "report/ExportObjectData.h"

#include "base/richtext/IndexDecoder.h"
#include "document/model/TextStyle.h"

uint32_t PlacementToAlignFlags(int32_t placement)
{
    // The index is row * 3 + column: code 5 is row 1, column 2, so middle and right.
    static const uint32_t kFlags[9] = {
        0,
        kAlignFlagCentre,
        kAlignFlagRight,
        kAlignFlagMiddle,
        kAlignFlagMiddle | kAlignFlagCentre,
        kAlignFlagMiddle | kAlignFlagRight,
        kAlignFlagBottom,
        kAlignFlagBottom | kAlignFlagCentre,
        kAlignFlagBottom | kAlignFlagRight,
    };
    return placement >= 0 && placement <= 8 ? kFlags[placement] : 0;
}

ExportFont ExportObjectData::GetFont(const CQVIndexDecoder*) const
{
    return {};
}

ExportFont ExportObjectData::FontOfStyle(const KavTextStyle* style, const CQVIndexDecoder* fontTable)
{
    ExportFont font;
    font.size = 18;
    font.alignment = kAlignFlagCentre;
    if (style) {
        font.size = style->size;
        font.style = style->style;
        // Alignment 0 is left and 2 is right; other values keep the centring set above.
        if (style->alignment == 0)
            font.alignment = 0;
        else if (style->alignment == 2)
            font.alignment = kAlignFlagRight;
        if (fontTable)
            font.name = fontTable->GetName(style->font);
    }
    if (font.name.empty())
        font.name = L"Arial";
    return font;
}
