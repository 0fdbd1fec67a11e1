// Line breaking of CQVTextObject: the full layout, the fit-mode layout of
// report frames and the incremental relayout after an edit share one core.

#include "base/textlayout/LineMetricsCache.h"
#include "base/textlayout/TextMeasurer.h"
#include "base/textlayout/TextObject.h"

#include <algorithm>
#include <cmath>

namespace {

bool IsBreakOpportunity(wchar_t c)
{
    return c == L' ' || c == L'-' || c == L'\t';
}

}  // namespace

bool CQVTextObject::StartsParagraph(int position) const
{
    return position <= 0 || GetText().GetAt(position - 1) == L'\n';
}

const TextParaFormat& CQVTextObject::ParaFormatAt(int position) const
{
    static const TextParaFormat defaultFormat;
    // The empty line after a final line feed lies past every paragraph run.
    if (position >= GetLength() && GetLength() > 0 && GetParaRunCount() > 0)
        return defaultFormat;
    int index = 0, end = 0;
    return GetParaFormatAt(position, index, end);
}

const FontLineMetrics* CQVTextObject::LineMetrics(int lineStart, int lineEnd)
{
    // The tallest run from the one at the line's start through every run that
    // starts before the line's end; the first of equal sizes.
    int index = 0, runEnd = 0;
    const TextCharFormat* tallest = &GetCharFormatAt(lineStart, index, runEnd);
    const int length = GetLength();
    while (runEnd < lineEnd && runEnd < length) {
        int next = index + 1;
        int nextEnd = runEnd;
        const TextCharFormat& run = GetCharFormatAt(runEnd, next, nextEnd);
        if (nextEnd <= runEnd)
            break;
        if (run.size > tallest->size)
            tallest = &run;
        index = next;
        runEnd = nextEnd;
    }
    return GetMeasurer().GetLineMetrics(*tallest, GetFontTable());
}

int CQVTextObject::LayoutLines(TextLines& lines, int start, int end, const DoubleRect* frame, bool fit)
{
    if (!measured_) {
        MeasureCharacters(0, -1, false);
        measured_ = true;
    }
    const DoubleRect& bounds = frame ? *frame : frame_;
    LayoutStart from;
    from.position = std::clamp(start, 0, GetLength());
    if (lines.IsEmpty()) {
        from.paragraphFirst = StartsParagraph(from.position);
    } else {
        from.paragraphFirst = lines.Last().EndsWithLineFeed();
        from.y = lines.Last().Bottom();
    }
    return LayoutFrom(widths_, lines, from, end, bounds.right - bounds.left, bounds.bottom - bounds.top, fit,
                      nullptr);
}

int CQVTextObject::LayoutFrom(std::vector<double>& widths, TextLines& lines, const LayoutStart& from, int end,
                              double width, double height, bool fit, double* yAfter)
{
    const int length = GetLength();
    if (end < 0 || end > length)
        end = length;
    if (widths.size() < static_cast<size_t>(length))
        widths.resize(static_cast<size_t>(length), 0.0);
    const CQVQuickString& text = GetText();
    const double frameWidth = std::max(width, 0.0);
    const double tolerance = frameWidth * 0.001;

    int pos = std::clamp(from.position, 0, length);
    double y = from.y;
    bool paragraphFirst = from.paragraphFirst;
    bool firstParagraph = true;
    bool stop = false;
    while (!stop) {
        const TextParaFormat& para = ParaFormatAt(pos);
        // The first paragraph at the top of a frame gets no space before.
        if (paragraphFirst && (!firstParagraph || from.spaceBefore))
            y += para.spaceBefore;
        firstParagraph = false;
        const int32_t spacingFlag = para.lineSpacing >= 0 ? kLineFixedSpacing : 0;

        bool paragraphDone = false;
        while (!paragraphDone) {
            const double offset = para.leftIndent + (paragraphFirst ? para.firstLineIndent : 0);
            const double available = std::max(0.0, frameWidth - offset - para.rightIndent);
            const int lineStart = pos;
            int32_t flags = (paragraphFirst ? kLineParagraphFirst : 0) | spacingFlag;
            double x = 0;
            int lastBreak = -1;  // position after the last break opportunity
            bool wrapped = false;
            int i = lineStart;
            for (;; ++i) {
                if (i >= length) {
                    paragraphDone = true;
                    break;
                }
                const wchar_t c = text.GetAt(i);
                if (c == L'\n') {
                    widths[static_cast<size_t>(i)] = 0;
                    flags |= kLineEndsWithLineFeed;
                    ++i;
                    paragraphDone = true;
                    break;
                }
                double w = widths[static_cast<size_t>(i)];
                if (c == L'\t') {
                    const double column = x + offset;
                    w = (1 + std::floor(column / kTabStop)) * kTabStop - column;
                    widths[static_cast<size_t>(i)] = w;
                }
                // A line always holds at least one character.
                if (x + w > available + tolerance && i != lineStart) {
                    if (lastBreak >= 0 && lastBreak < i) {
                        i = lastBreak;
                        x = TextLines::SumWidths(widths.data(), lineStart, lastBreak);
                    }
                    wrapped = true;
                    break;
                }
                x += w;
                if (IsBreakOpportunity(c))
                    lastBreak = i + 1;
            }

            TextLineRecord record;
            record.width = x;
            record.end = i;
            record.flags = flags;
            record.metrics = LineMetrics(lineStart, i);
            record.height = para.GetLineHeight(record.metrics ? record.metrics->naturalHeight : 0);
            record.x = std::min(offset + para.GetAlignOffset(available, x), frameWidth);
            record.y = y;
            // In fit mode a wrapped line must end above the bottom; the last
            // line of a paragraph may reach below it, but no line starts there.
            if (fit && (record.y >= height || (wrapped && record.Bottom() >= height))) {
                stop = true;
                break;
            }
            lines.Append(record);
            y += record.height;
            pos = i;
            paragraphFirst = false;
        }
        if (stop)
            break;
        y += para.spaceAfter;
        paragraphFirst = true;
        if (!lines.Last().EndsWithLineFeed() || pos > end || (fit && y >= height))
            break;
    }
    if (yAfter)
        *yAfter = y;
    return lines.GetCount();
}

DoubleRect CQVTextObject::AreaOfLines(const TextLines& lines, int first, int last) const
{
    DoubleRect area;
    if (first > last || first >= lines.GetCount())
        return area;
    area.left = 0;
    area.right = frame_.right - frame_.left;
    area.top = lines[first].y;
    area.bottom = lines[first].Bottom();
    lines.GetBoundsOfLines(first, last, area, true);
    return area;
}

void CQVTextObject::FullRelayout(DoubleRect& oldArea, DoubleRect& newArea)
{
    oldArea = AreaOfLines(lines_, 0, lines_.GetCount() - 1);
    InvalidateMeasures();
    EnsureLayout();
    newArea = AreaOfLines(lines_, 0, lines_.GetCount() - 1);
}

void CQVTextObject::RelayoutAfterReplace(int start, int oldEnd, int newLength, DoubleRect& oldArea,
                                         DoubleRect& newArea)
{
    const int length = GetLength();
    const int delta = newLength - (oldEnd - start);
    const int oldLength = length - delta;
    // Only lines and widths that match the text before the edit can be patched.
    if (lines_.IsEmpty() || start < 0 || start > oldEnd || oldEnd > oldLength || newLength < 0 ||
        widths_.size() != static_cast<size_t>(oldLength) || lines_.Last().end != oldLength) {
        FullRelayout(oldArea, newArea);
        return;
    }

    widths_.erase(widths_.begin() + start, widths_.begin() + oldEnd);
    widths_.insert(widths_.begin() + start, static_cast<size_t>(newLength), 0.0);
    MeasureInto(widths_, start, start + newLength, false);
    measured_ = true;
    designMeasured_ = false;

    // Lay out again from the start of the paragraph that holds the edit: a
    // line's break depends on the lines of its paragraph before it.
    int first = lines_.LineOfPos(start, false);
    while (first > 0 && (lines_[first].flags & kLineParagraphFirst) == 0)
        --first;
    LayoutStart from;
    from.position = lines_.LineStart(first);
    from.paragraphFirst = true;
    if (first > 0) {
        int previous = first - 1;
        while (previous > 0 && (lines_[previous].flags & kLineParagraphFirst) == 0)
            --previous;
        from.y = lines_[first - 1].Bottom() + ParaFormatAt(lines_.LineStart(previous)).spaceAfter;
        from.spaceBefore = true;
    }
    TextLines fresh;
    double yAfter = 0;
    LayoutFrom(widths_, fresh, from, start + newLength, frame_.right - frame_.left, frame_.bottom - frame_.top,
               false, &yAfter);
    const int freshEnd = fresh.Last().end;

    // The old lines that the fresh ones replace end where the fresh ones do:
    // at the same paragraph end, or at the end of the text.
    int last = lines_.GetCount() - 1;
    if (fresh.Last().EndsWithLineFeed()) {
        last = first;
        while (last < lines_.GetCount() &&
               (lines_[last].end != freshEnd - delta || !lines_[last].EndsWithLineFeed()))
            ++last;
        if (last == lines_.GetCount()) {
            FullRelayout(oldArea, newArea);
            return;
        }
    }
    const bool linesFollow = last + 1 < lines_.GetCount();
    const double oldBottom = lines_.Last().Bottom();
    double shift = 0;
    if (linesFollow)
        shift = yAfter + ParaFormatAt(freshEnd).spaceBefore - lines_[last + 1].y;
    else
        shift = fresh.Last().Bottom() - lines_[last].Bottom();

    // With as many lines as before and nothing below moving, only the
    // lines that differ are drawn again: the lines before the edit that
    // still break where they did, and those after it that hold the same
    // characters at the same places, look as they did.
    int changedFirst = 0;
    int changedLast = fresh.GetCount() - 1;
    if (shift == 0 && fresh.GetCount() == last - first + 1) {
        auto samePlace = [](const TextLineRecord& a, const TextLineRecord& b) {
            return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height && a.flags == b.flags
                   && a.metrics == b.metrics;
        };
        while (changedFirst < changedLast && lines_[first + changedFirst].end <= start
               && fresh[changedFirst].end == lines_[first + changedFirst].end
               && samePlace(fresh[changedFirst], lines_[first + changedFirst]))
            ++changedFirst;
        while (changedLast > changedFirst && lines_.LineStart(first + changedLast) >= oldEnd
               && fresh.LineStart(changedLast) == lines_.LineStart(first + changedLast) + delta
               && fresh[changedLast].end == lines_[first + changedLast].end + delta
               && samePlace(fresh[changedLast], lines_[first + changedLast]))
            --changedLast;
    }
    oldArea = AreaOfLines(lines_, first + changedFirst, first + changedLast);
    lines_.Replace(first, last - first + 1, fresh);
    const int firstAfter = first + fresh.GetCount();
    lines_.OffsetEnds(firstAfter, -1, delta);

    if (shift != 0) {
        // The part of the height change taken above the edit keeps the text's
        // vertical alignment: centred text grows both ways, bottom text upwards.
        const uint8_t align = GetFrameFormat().verticalAlign;
        const double above = align == 1 ? shift / 2 : align == 2 ? shift : 0;
        if (above != 0)
            lines_.OffsetY(0, firstAfter - 1, -above);
        if (firstAfter < lines_.GetCount() && shift - above != 0)
            lines_.OffsetY(firstAfter, -1, shift - above);
    }
    newArea = AreaOfLines(lines_, first + changedFirst, first + changedLast);
    if (shift != 0) {
        // Everything below moved too; with another alignment, everything above.
        oldArea.bottom = std::max(oldArea.bottom, oldBottom);
        newArea.bottom = std::max(newArea.bottom, lines_.Last().Bottom());
        if (GetFrameFormat().verticalAlign == 1 || GetFrameFormat().verticalAlign == 2) {
            oldArea.top = std::min(oldArea.top, 0.0);
            newArea.top = std::min(newArea.top, lines_[0].y);
        }
    }
    layoutValid_ = true;
}
