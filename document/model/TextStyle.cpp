#include "document/model/TextStyle.h"

UINT GetTextStyleNameId(int32_t kind)
{
    // "Content" came later than the others and sits apart in the string table.
    static const UINT kNameIds[] = {111, 112, 113, 114, 115, 116, 117, 118, 137};
    if (kind < kStyleTitle || kind > kStyleContent)
        return 0;
    return kNameIds[kind - kStyleTitle];
}
