/*
 * Writes a text box as three records in a row: the text type, the characters and the style runs.
 * CharacterRunMask decides which optional fields follow a character run and WriteStyleRuns tests
 * the same bits to write them, so the two have to change together.
 */
#include "report/ppt/PptTextBox.h"

#include "report/ppt/PPTWriter.h"
#include "report/ppt/PptRecordHeader.h"

namespace {
constexpr uint16_t kTextHeaderAtom = 3999;
constexpr uint16_t kTextCharsAtom = 4000;
constexpr uint16_t kStyleTextPropAtom = 4001;
constexpr uint32_t kBodyTextType = 4;
constexpr uint32_t kAlignmentMask = 0x0800;
constexpr uint32_t kStyleFlagsMask = 0x0117;
}

uint32_t CharacterRunMask(const PptCharacterRun& run)
{
    // The mask bits differ from the style bits: shadow 32 becomes 0x0010, strike-out 8 becomes
    // 0x0100. A bold 18-point red run gives 0x70001.
    uint32_t mask = 0x10000;
    if (run.style & 1)
        mask |= 0x0001;
    if (run.style & 2)
        mask |= 0x0002;
    if (run.style & 4)
        mask |= 0x0004;
    if (run.style & 32)
        mask |= 0x0010;
    if (run.style & 8)
        mask |= 0x0100;
    if (run.size != 24)
        mask |= 0x20000;
    if ((run.color & 0xFFFFFF) != 0)
        mask |= 0x40000;
    return mask;
}

void PPTWriter::WriteTextBox(PptStreamWriter& writer, const std::wstring& text, const PptStyleRuns& runs)
{
    if (text.empty())
        return;
    WriteRecordHeader(writer, 0, 0, kTextHeaderAtom, 4).WriteU32(kBodyTextType);

    // The length is in bytes, two per character. Line feeds are replaced one for one, so it still
    // holds.
    WriteRecordHeader(writer, 0, 0, kTextCharsAtom, static_cast<uint32_t>(text.size() * 2));
    for (wchar_t c : text)
        writer.WriteU16(c == L'\n' ? uint16_t(L'\r') : static_cast<uint16_t>(c));
    WriteStyleRuns(writer, runs);
}

void PPTWriter::WriteStyleRuns(PptStreamWriter& writer, const PptStyleRuns& runs)
{
    const int64_t start = writer.Tell();
    WriteRecordHeader(writer, 0, 0, kStyleTextPropAtom, 0);
    for (const PptParagraphRun& run : runs.paragraphs) {
        const uint32_t mask = run.hasAlignment ? kAlignmentMask : 0;
        writer.WriteU32(run.count).WriteU16(0).WriteU32(mask);
        if (mask & kAlignmentMask)
            writer.WriteU16(run.alignment);
    }
    for (const PptCharacterRun& run : runs.characters) {
        const uint32_t mask = CharacterRunMask(run);
        writer.WriteU32(run.count).WriteU32(mask);
        // The flags word repeats the mask's style bits as values and is left out when none is set.
        if (mask & kStyleFlagsMask)
            writer.WriteU16(static_cast<uint16_t>(mask & kStyleFlagsMask));
        writer.WriteU16(run.fontRef);
        if (mask & 0x20000)
            writer.WriteU16(run.size);
        if (mask & 0x40000)
            writer.WriteU32((run.color & 0xFFFFFF) | 0xFE000000);
    }
    const int64_t end = writer.Tell();
    // start + 4 skips the version and type words to reach the length. One unaligned paragraph run
    // and one plain character run take 10 bytes each, so 20 is patched in.
    writer.Seek(start + 4).WriteU32(static_cast<uint32_t>(end - start - kPptRecordHeaderSize)).Seek(end);
}
