/*
 * Fills the default paragraph and character levels of the text types in the constructor; members
 * not set here keep their struct's defaults.
 */
#include "report/ppt/PptTextStyles.h"

namespace {
bool IsBulletedType(int type)
{
    return type == 1 || type == 5 || type == 7 || type == 8;
}
}

PptTextStyles::PptTextStyles()
{
    static const uint16_t kBullets[kLevelCount] = {8226, 8211, 8226, 8211, 187};
    static const uint16_t kBulletedSizes[kLevelCount] = {32, 28, 24, 20, 20};
    static const uint16_t kMargins[kLevelCount] = {0, 468, 720, 1008, 1296};
    static const uint16_t kIndents[kLevelCount] = {0, 288, 576, 864, 1152};
    // Type 3 is filled too, although HasType refuses it, so a type is its own array index.
    for (int t = 0; t < kTypeCount; ++t) {
        for (int i = 0; i < kLevelCount; ++i) {
            PptParagraphLevel& p = paragraphs_[t][i];
            p.bulleted = IsBulletedType(t);
            p.bulletChar = kBullets[i];
            p.spaceBefore = p.bulleted ? 20 : t == 2 ? 30 : 0;
            // Only the first level's margin depends on the bullet. Type 1, level 1 gets character
            // 8211, margin 468, indent 288 and size 28.
            p.leftMargin = i == 0 ? (p.bulleted ? 216 : 0) : kMargins[i];
            p.indent = kIndents[i];

            PptCharacterLevel& c = characters_[t][i];
            if (t == 0 || t == 6)
                c.size = 44;
            else if (t == 2)
                c.size = 12;
            else if (t == 4)
                c.size = 24;
            else
                c.size = kBulletedSizes[i];
        }
    }
}
