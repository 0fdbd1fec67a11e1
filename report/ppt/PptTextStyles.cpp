#include "report/ppt/PptTextStyles.h"

#include "report/ppt/PptRecordHeader.h"

namespace {
constexpr uint16_t kTextMasterStyleAtom = 4003;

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
    for (int t = 0; t < kTypeCount; ++t) {
        for (int i = 0; i < kLevelCount; ++i) {
            PptParagraphLevel& p = paragraphs_[t][i];
            p.bulleted = IsBulletedType(t);
            p.bulletChar = kBullets[i];
            p.spaceBefore = p.bulleted ? 20 : t == 2 ? 30 : 0;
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

void PptTextStyles::Write(PptStreamWriter& writer) const
{
    for (int t = 0; t < kTypeCount; ++t) {
        if (!HasType(t))
            continue;
        const int64_t start = writer.Tell();
        WriteRecordHeader(writer, 0, static_cast<uint16_t>(t), kTextMasterStyleAtom, 0);
        writer.WriteU16(kLevelCount);
        for (int i = 0; i < kLevelCount; ++i) {
            if (t >= 5)
                writer.WriteU16(static_cast<uint16_t>(i));
            const PptParagraphLevel& p = paragraphs_[t][i];
            const bool longMask = i == 0 && t <= 4;
            writer.WriteU32(longMask ? 0x003FFDFF : 0x00007DFF)
                .WriteU16(p.bulleted ? 15 : 14)
                .WriteU16(p.bulletChar)
                .WriteU16(p.bulletFont)
                .WriteU16(p.bulletSize)
                .WriteU32(p.bulletColor)
                .WriteU16(p.alignment)
                .WriteU16(p.lineSpacing)
                .WriteU16(p.spaceBefore)
                .WriteU16(p.spaceAfter)
                .WriteU16(p.leftMargin)
                .WriteU16(p.indent);
            if (longMask)
                writer.WriteU16(p.defaultTab).WriteU16(0).WriteU16(0).WriteU16(2).WriteU16(0);

            const PptCharacterLevel& c = characters_[t][i];
            if (t >= 5) {
                writer.WriteU32(0x0007FFFF).WriteU16(c.style).WriteU16(c.font).WriteU16(c.size).WriteU32(c.color);
            } else {
                writer.WriteU32(0x00EFFFFF)
                    .WriteU16(c.style)
                    .WriteU16(c.font)
                    .WriteU16(c.otherFonts[0])
                    .WriteU16(c.otherFonts[1])
                    .WriteU16(c.otherFonts[2])
                    .WriteU16(c.size)
                    .WriteU32(c.color)
                    .WriteU16(c.position);
            }
        }
        const int64_t end = writer.Tell();
        writer.Seek(start + 4).WriteU32(static_cast<uint32_t>(end - start - kPptRecordHeaderSize)).Seek(end);
    }
}
