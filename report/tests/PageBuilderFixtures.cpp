/*
 * Gives each text style a size set by its kind and installs them through a lookup capturing this,
 * which must outlive the data's use.
 */
#include "PageBuilderFixtures.h"

DocumentStyles::DocumentStyles()
{
    for (int kind = kFirstTextStyleKind; kind <= kLastTextStyleKind; ++kind)
        styles[kind].size = static_cast<uint16_t>(10 + kind);
}

void DocumentStyles::UseIn(ReportBuildData& data)
{
    data.options.useTextStyles = true;
    data.textStyle = [this](int32_t kind) -> KavTextStyle* {
        return kind >= kFirstTextStyleKind && kind <= kLastTextStyleKind ? &styles[kind] : nullptr;
    };
}
