/*
 * Carries a range of the text model to the clipboard and pasted RTF back. Copying as RTF clamps
 * the range, cuts the runs to it and hands them to an RtfWriter, whose bytes reach the clipboard
 * through a memory file; the plain forms convert line ends instead. Pasting reads the whole RTF
 * into an RtfReader first, replaces the range in the model once that has succeeded, then lays the
 * read runs over the inserted characters one by one.
 */
#include "base/rtf/TextClipboard.h"

#include "base/win/ClipboardSession.h"
#include "base/richtext/IndexDecoder.h"
#include "base/io/QVFile.h"
#include "base/rtf/RtfControlWords.h"
#include "base/rtf/RtfReader.h"
#include "base/rtf/RtfWriter.h"
#include "base/richtext/TextData.h"
#include "base/text/TextEncoding.h"
#include "base/text/TextScan.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

void ClampRange(const CQVTextData& text, int& start, int& end)
{
    const int length = text.GetLength();
    if (end < 0 || end > length)
        end = length;
    // end is settled first because it bounds start. With 10 characters, (4, -1) becomes [4, 10)
    // and (12, 5) becomes the empty [5, 5).
    start = std::clamp(start, 0, end);
}

COLORREF RunColorRef(const QVColor& color)
{
    switch (color.kind) {
    case kColorRgb:
    case kColorArgb:
        // The shift drops the low byte of the value and leaves the three colour bytes; kinds not
        // listed come out as black.
        return COLORREF(color.GetValue() >> 8);
    case kColorCmyk:
        return COLORREF(CmykToRgb(color.GetValue()) >> 8);
    default:
        return 0;
    }
}

std::wstring RangeWithCrLf(const CQVTextData& text, int start, int end)
{
    // Needs a range from ClampRange: substr throws for a start past the end, and a negative length
    // would turn into a huge one.
    std::wstring chars(text.GetText().View().substr(size_t(start), size_t(end - start)));
    EscapeChar(chars, L'\n', L'\r');
    return chars;
}

uint8_t RtfFlagsToStyle(uint32_t flags)
{
    uint8_t style = 0;
    if (flags & kRtfAttrBold)
        style |= kTextBold;
    if (flags & kRtfAttrItalic)
        style |= kTextItalic;
    if (flags & kRtfAttrUnderline)
        style |= kTextUnderline;
    if (flags & kRtfAttrStrikeOut)
        style |= kTextStrikeOut;
    if (flags & kRtfAttrOutline)
        style |= kTextOutline;
    if (flags & kRtfAttrShadow)
        style |= kTextShadow;
    return style;
}

struct FreeBlock {
    void operator()(void* block) const { std::free(block); }
};

}  // namespace

UINT GetRtfClipboardFormat()
{
    static const UINT format = RegisterClipboardFormatW(L"Rich Text Format");
    return format;
}

// Registered once as the program starts.
static const UINT g_rtfFormatAtStart = GetRtfClipboardFormat();

uint32_t RunToRtfFlags(const TextCharFormat& run)
{
    uint32_t flags = 0;
    if (run.style & kTextBold)
        flags |= kRtfAttrBold;
    if (run.style & kTextItalic)
        flags |= kRtfAttrItalic;
    if (run.style & kTextUnderline)
        flags |= kRtfAttrUnderline;
    if (run.style & kTextStrikeOut)
        flags |= kRtfAttrStrikeOut;
    if (run.style & kTextOutline)
        flags |= kRtfAttrOutline;
    if (run.style & kTextShadow)
        flags |= kRtfAttrShadow;
    if (run.position == kTextSuperscript)
        flags |= kRtfAttrSuperscript;
    else if (run.position == kTextSubscript)
        flags |= kRtfAttrSubscript;
    return flags;
}

bool WriteTextAsRtf(CQVTextData& text, int start, int end, CQVFile& output)
{
    ClampRange(text, start, end);
    RtfWriter writer;
    // The model's own characters go in, without added carriage returns, because the run lengths
    // count them; the writer turns a line feed into \par itself.
    writer.SetText(text.GetText().GetString() + start, end - start);

    CQVIndexDecoder* table = text.GetFontTable();
    auto addStretch = [&](const TextCharFormat& run, int length) {
        std::string face;
        const wchar_t* name = run.GetFontEntry(table).name;
        WideToAnsi(face, name ? name : L"", -1, CP_THREAD_ACP);
        writer.AddRun(length, run.size, RunToRtfFlags(run), face, run.charset, 0, RunColorRef(run.color));
    };
    const int count = text.GetCharRunCount();
    if (count == 0 && end > start)
        addStretch(TextCharFormat::Default(), end - start);
    int runStart = 0;
    for (int i = 0; i < count && runStart < end; ++i) {
        const TextCharFormat& run = *text.GetCharRun(i);
        // The last run covers whatever its length leaves of the text.
        const int runEnd = i == count - 1 ? std::max(runStart + run.length, text.GetLength()) : runStart + run.length;
        // Cuts the run to the range: with runs of 5 and 4 and the range [3, 8), the first gives 3
        // to 5 and the second 5 to 8, so lengths 2 and 3 add up to the range.
        const int from = std::max(runStart, start);
        const int to = std::min(runEnd, end);
        if (to > from)
            addStretch(run, to - from);
        runStart = runEnd;
    }
    return writer.Write(output);
}

bool CopyTextAsRtf(ClipboardSession& clipboard, CQVTextData& text, int start, int end)
{
    CQVMemFile output;
    if (!WriteTextAsRtf(text, start, end, output))
        return false;
    output.Flush();
    void* block = nullptr;
    long length = 0;
    if (!output.GetBuffer(block, length))
        return false;
    return clipboard.SetData(GetRtfClipboardFormat(), block, size_t(length));
}

bool CopyTextAsUnicode(ClipboardSession& clipboard, CQVTextData& text, int start, int end)
{
    ClampRange(text, start, end);
    return clipboard.SetUnicodeText(RangeWithCrLf(text, start, end));
}

bool CopyTextAsAnsi(ClipboardSession& clipboard, CQVTextData& text, int start, int end)
{
    ClampRange(text, start, end);
    // Later runs with another charset do not change the code page; without a run at start the
    // default format supplies it.
    const TextCharFormat* run = text.GetCharRun(text.GetCharRunIndexAt(start));
    const int charset = run ? run->charset : TextCharFormat::Default().charset;
    return clipboard.SetAnsiText(RangeWithCrLf(text, start, end), charset);
}

RtfInsertResult InsertRtf(const void* bytes, size_t size, CQVTextData& text, int start, int end)
{
    // The size limit is there because the memory file takes an int.
    if (!bytes || size == 0 || size > size_t(INT_MAX) || text.IsReadOnly())
        return {};
    RtfReader reader;
    CQVMemFile input(const_cast<void*>(bytes), int(size));
    // Nothing has touched the model yet, so a failed read leaves it as it was.
    if (reader.Read(input) != kRtfReadOk)
        return {};

    ClampRange(text, start, end);
    const std::wstring& inserted = reader.GetText();
    const int n = int(inserted.size());
    text.ReplaceRange(inserted.data(), n, start, end);

    // Characters read before the first formatting word belong to no run.
    int covered = 0;
    for (const RtfCharState& run : reader.GetRuns())
        covered += run.length;
    // Such characters stand before the first run, so formatting starts after them: {\rtf1 ab\b cd}
    // gives n = 4 and covered = 2, and p is start + 2.
    int p = start + n - covered;
    CQVIndexDecoder* table = text.GetFontTable();
    for (const RtfCharState& run : reader.GetRuns()) {
        if (run.length <= 0)
            continue;
        TextCharFormatChange change;
        change.start = p;
        change.end = p + run.length;
        // Size, style and position are set for each run; font, charset and colour join the mask
        // below only if the RTF's tables define them, and are otherwise left out of the change.
        change.mask = kCharMaskSize | kCharMaskWholeStyle | kCharMaskPosition;
        change.size = int16_t(run.size);
        if (const RtfReadFont* font = reader.FindFont(run.font); font && table) {
            std::wstring name;
            AnsiToWide(name, font->name.data(), int(font->name.size()), CP_THREAD_ACP);
            // The RTF's font number means nothing in the model, so the name goes through the
            // text's own font table to get an index there.
            change.font = table->AddName(name.c_str(), false);
            change.charset = font->charset;
            change.mask |= kCharMaskFont | kCharMaskCharset;
        }
        if (COLORREF color = 0; reader.FindColor(run.color, color)) {
            change.color = QVColor::FromRgb(GetRValue(color), GetGValue(color), GetBValue(color));
            change.mask |= kCharMaskColor;
        }
        change.style = RtfFlagsToStyle(run.flags);
        change.position = (run.flags & kRtfAttrSuperscript) ? kTextSuperscript
                          : (run.flags & kRtfAttrSubscript) ? kTextSubscript
                                                            : kTextNormal;
        text.ApplyCharFormat(change);
        p += run.length;
    }
    return {n, true};
}

RtfInsertResult PasteRtf(ClipboardSession& clipboard, CQVTextData& text, int start, int end)
{
    const UINT format = GetRtfClipboardFormat();
    const size_t size = clipboard.GetDataSize(format);
    if (size == 0)
        return {};
    std::unique_ptr<void, FreeBlock> block(std::malloc(size));
    // The block has the size asked for just before, and it lives until InsertRtf has returned.
    if (!block || !clipboard.GetData(format, block.get(), size))
        return {};
    return InsertRtf(block.get(), size, text, start, end);
}

void RemoveCarriageReturns(std::wstring& text)
{
    RemoveChar(text, L'\r');
}
