#include "report/ExportObjectData.h"

#include "base/IndexDecoder.h"
#include "document/TextStyle.h"

uint32_t PlacementToAlignFlags(int32_t placement)
{
    static const uint32_t kFlags[9] = {
        0,
        kAlignCentre,
        kAlignRight,
        kAlignMiddle,
        kAlignMiddle | kAlignCentre,
        kAlignMiddle | kAlignRight,
        kAlignBottom,
        kAlignBottom | kAlignCentre,
        kAlignBottom | kAlignRight,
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
    font.alignment = kAlignCentre;
    if (style) {
        font.size = style->size;
        font.style = style->style;
        if (style->alignment == 0)
            font.alignment = 0;
        else if (style->alignment == 2)
            font.alignment = kAlignRight;
        if (fontTable)
            font.name = fontTable->GetName(style->font);
    }
    if (font.name.empty())
        font.name = L"Arial";
    return font;
}
