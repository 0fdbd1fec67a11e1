/*
 * Keeps a text together with two sets of character widths, one at screen size for display and
 * editing, one at design size for report frames. Changes only clear flags; measuring and line
 * breaking are done again when a layout is next needed. The screen layout is cached in lines_,
 * while frame layouts go into temporary lines and leave that cache alone. Width and line data may
 * be stale until the matching flag has been checked.
 */
#include "base/textlayout/TextObject.h"

#include "base/io/BlockArchive.h"
#include "base/textlayout/LineMetricsCache.h"
#include "base/textlayout/TextMeasurer.h"

#include <algorithm>

ITextMeasurer& CQVTextObject::GetMeasurer() const
{
    return measurer_ ? *measurer_ : GetScreenTextMeasurer();
}

// Only the flags fall. The old lines stay readable, which FullRelayout relies on to find the area
// they covered.
void CQVTextObject::InvalidateMeasures()
{
    measured_ = false;
    designMeasured_ = false;
    layoutValid_ = false;
}

void CQVTextObject::Assign(const CQVTextData& other)
{
    CQVTextData::Assign(other);
    InvalidateMeasures();
}

void CQVTextObject::OnTextChanged()
{
    CQVTextData::OnTextChanged();
    // layoutValid_ need not be cleared as well: EnsureLayout breaks lines again whenever measured_
    // is false.
    measured_ = false;
    designMeasured_ = false;
}

void CQVTextObject::OnCharRunsChanged()
{
    CQVTextData::OnCharRunsChanged();
    measured_ = false;
    designMeasured_ = false;
}

void CQVTextObject::OnParaRunsChanged()
{
    CQVTextData::OnParaRunsChanged();
    // Widths stay valid, since paragraph formats only move and break lines; tab widths, which do
    // depend on them, are set anew by each layout.
    layoutValid_ = false;
}

bool CQVTextObject::Serialize(CQVBlockArchive& archive)
{
    if (!archive.IsLoading()) {
        CQVTextData::Serialize(archive);
        // The frame follows the text data without any tag, so the order of these four values must
        // match the reading below.
        archive.WriteDouble(frame_.left);
        archive.WriteDouble(frame_.top);
        archive.WriteDouble(frame_.right);
        archive.WriteDouble(frame_.bottom);
        return true;
    }
    // Read everything before replacing anything, so a damaged block loses nothing.
    CQVTextData loaded;
    loaded.Serialize(archive);
    DoubleRect frame;
    frame.left = archive.ReadDouble();
    frame.top = archive.ReadDouble();
    frame.right = archive.ReadDouble();
    frame.bottom = archive.ReadDouble();
    Assign(loaded);
    // Set directly, as Assign has already marked the layout stale.
    frame_ = frame;
    return true;
}

void CQVTextObject::SetFrameRect(double left, double top, double right, double bottom)
{
    frame_ = {left, top, right, bottom};
    // The qualified call bypasses this class's override, so layoutValid_ is cleared separately
    // below.
    CQVTextData::OnParaRunsChanged();
    layoutValid_ = false;
}

// Bounds of the lines as they stand, relative to the frame and without paragraph marks. It does
// not lay out, so callers that need current bounds call EnsureLayout first.
DoubleRect CQVTextObject::GetContentBounds() const
{
    DoubleRect bounds;
    if (lines_.IsEmpty())
        return bounds;
    bounds.left = lines_[0].x;
    bounds.right = lines_[0].x + lines_[0].width;
    for (int i = 1; i < lines_.GetCount(); ++i) {
        bounds.left = std::min(bounds.left, lines_[i].x);
        bounds.right = std::max(bounds.right, lines_[i].x + lines_[i].width);
    }
    bounds.top = lines_[0].y;
    bounds.bottom = lines_.Last().Bottom();
    return bounds;
}

std::wstring CQVTextObject::GetTextRange(int start, int end) const
{
    const int length = GetLength();
    start = std::clamp(start, 0, length);
    // A negative end means the end of the text, and an end before start gives an empty string: 7
    // to 3 becomes 7 to 7.
    end = end < 0 ? length : std::clamp(end, start, length);
    return std::wstring(GetText().View().substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
}

// Measures run by run and leaves widths outside the range untouched, so an edit can measure just
// the inserted characters.
void CQVTextObject::MeasureInto(std::vector<double>& widths, int start, int end, bool designSize)
{
    const int length = GetLength();
    if (end < 0 || end > length)
        end = length;
    if (widths.size() < static_cast<size_t>(length))
        widths.resize(static_cast<size_t>(length), 0.0);
    if (start < 0 || start >= end)
        return;
    ITextMeasurer& measurer = GetMeasurer();
    const CQVIndexDecoder* table = GetFontTable();
    const wchar_t* chars = GetText().GetString();
    int index = 0, runEnd = 0;
    for (int pos = start; pos < end;) {
        const TextCharFormat& run = GetCharFormatAt(pos, index, runEnd);
        // At least one character is taken each time, so the loop advances even if the run's end is
        // not past pos.
        const int stop = std::clamp(runEnd, pos + 1, end);
        double* out = widths.data() + pos;
        // MeasureRun leaves the widths alone when it fails; cleared first, such characters take no
        // room instead of keeping old widths.
        std::fill(out, out + (stop - pos), 0.0);
        measurer.MeasureRun(chars + pos, stop - pos, run, table, designSize, out);
        pos = stop;
        // The walk goes on from the next run, whose start is runEnd.
        ++index;
    }
}

void CQVTextObject::MeasureCharacters(int start, int end, bool designSize)
{
    const int length = GetLength();
    if (end < 0 || end > length)
        end = length;
    std::vector<double>& widths = designSize ? designWidths_ : widths_;
    MeasureInto(widths, start, end, designSize);
    // MeasureInto only grows the vector. Cutting it to the text's length matters to
    // RelayoutAfterReplace, which compares the two.
    widths.resize(static_cast<size_t>(length));
    // A partial measurement must not mark the whole set as valid.
    if (start <= 0 && end >= length)
        (designSize ? designMeasured_ : measured_) = true;
}

bool CQVTextObject::EnsureLayout()
{
    if (measured_ && layoutValid_)
        return true;
    if (!measured_) {
        MeasureCharacters(0, -1, false);
        measured_ = true;
    }
    // LayoutLines continues below any lines already in the list, so old ones would be kept and
    // added to.
    lines_.Clear();
    LayoutLines(lines_, 0, -1, nullptr, false);
    layoutValid_ = true;
    return true;
}

void CQVTextObject::LayoutFrame(const DoubleRect& frame, int start, TextLines& lines)
{
    if (!designMeasured_) {
        MeasureCharacters(0, -1, true);
        designMeasured_ = true;
    }
    LayoutStart from;
    from.position = start;
    // A frame that begins inside a paragraph gets no first-line indent.
    from.paragraphFirst = StartsParagraph(start);
    LayoutFrom(designWidths_, lines, from, -1, frame.right - frame.left, frame.bottom - frame.top, true, nullptr);
}

// Gives the position where the next frame goes on: if the lines that fit end at 60 of 100
// characters, the result is 60, to be passed as the next start.
int CQVTextObject::FindBreakPosition(const DoubleRect& frame, int start)
{
    const int length = GetLength();
    start = std::max(start, 0);
    if (start >= length)
        return kBreakRestFits;
    TextLines lines;
    LayoutFrame(frame, start, lines);
    if (lines.IsEmpty())
        return kBreakNothingFits;
    const int end = lines.Last().end;
    return end >= length ? kBreakRestFits : end;
}

// Makes one box for each stretch of a run between tabs, line feeds and line ends. A start equal to
// the text's length is still laid out, but yields no boxes.
void CQVTextObject::LayoutRange(TextFrameRuns& out, const DoubleRect& frame, int start, int flags)
{
    out.runs.clear();
    out.flag = static_cast<uint8_t>(flags & 0x1);
    start = std::max(start, 0);
    if (start > GetLength())
        return;
    TextLines lines;
    LayoutFrame(frame, start, lines);

    ITextMeasurer& measurer = GetMeasurer();
    const CQVIndexDecoder* table = GetFontTable();
    const CQVQuickString& text = GetText();
    const double* widths = designWidths_.data();
    // The frame argument gives only the size; boxes are placed from the object's own frame origin.
    const double originX = frame_.left;
    const double originY = frame_.top;

    auto emit = [&](double left, double top, double right, double bottom, int from, int to,
                    const TextCharFormat* run) {
        TextRunBox box;
        const double corners[8] = {left, top, right, top, right, bottom, left, bottom};
        // Even entries are x and odd ones y.
        for (int i = 0; i < 8; ++i)
            box.corners[i] = corners[i] + (i % 2 == 0 ? originX : originY);
        box.start = from;
        box.end = to;
        box.run = run;
        out.runs.push_back(box);
    };

    int lineStart = start;
    for (int line = 0; line < lines.GetCount(); ++line) {
        const TextLineRecord& record = lines[line];
        const double baseline = record.y + (record.metrics ? record.metrics->ascent : 0);
        double x = record.x;
        const TextCharFormat* run = nullptr;
        const FontLineMetrics* runMetrics = nullptr;
        int runIndex = 0, runEnd = 0;
        bool open = false;
        double boxLeft = 0, boxTop = 0;
        int boxStart = 0;
        // Reads x, run and runMetrics by reference, so it must be called before any of them
        // changes to the next run's or tab's values.
        auto closeInside = [&](int pos) {
            if (!open)
                return;
            emit(boxLeft, boxTop, x, boxTop + (runMetrics ? runMetrics->naturalHeight : 0), boxStart, pos, run);
            open = false;
        };
        for (int pos = lineStart; pos < record.end; ++pos) {
            if (run == nullptr || pos >= runEnd) {
                closeInside(pos);
                if (run != nullptr)
                    ++runIndex;
                else
                    runIndex = runEnd = 0;
                run = &GetCharFormatAt(pos, runIndex, runEnd);
                runMetrics = measurer.GetLineMetrics(*run, table);
            }
            const wchar_t c = text.GetAt(pos);
            if (c == L'\t' || c == L'\n') {
                closeInside(pos);
                x += widths[pos];
                continue;
            }
            if (!open) {
                open = true;
                boxLeft = x;
                // Runs of different sizes share the line's baseline, so each box starts its own
                // ascent above it.
                boxTop = baseline - (runMetrics ? runMetrics->ascent : 0);
                boxStart = pos;
            }
            x += widths[pos];
        }
        // Reached with an open box only on lines that do not end with a line feed, as that closes
        // it. This last box extends to the line's bottom, not just the run's natural height, and
        // is dropped if it has no width.
        if (open) {
            const double right = record.x + record.width;
            if (boxLeft != right)
                emit(boxLeft, boxTop, right, record.Bottom(), boxStart, record.end, run);
        }
        lineStart = record.end;
    }
}
