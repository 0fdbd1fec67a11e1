/*
 * Answers hit-test, caret and bounds questions over an ordered list of lines, and patches that
 * list after a partial relayout. A line stores only its end and starts where the line before it
 * ends, so the ends must stay in ascending order. A point is resolved in two steps: y picks the
 * line, then a walk over the caller's widths, indexed by text position, picks the character.
 */
#include "base/textlayout/TextLines.h"

#include <algorithm>

namespace {

// Lets an x that misses a line's edge by floating-point error count as on it.
constexpr double kHitTolerance = 0.000001;

}  // namespace

// The new lines keep their own ends and y. The lines after them are not adjusted here; the caller
// does that with OffsetEnds and OffsetY.
void TextLines::Replace(int first, int count, const TextLines& replacement)
{
    const auto begin = lines_.begin() + first;
    lines_.erase(begin, begin + count);
    lines_.insert(lines_.begin() + first, replacement.lines_.begin(), replacement.lines_.end());
}

int TextLines::LineFromY(double y) const
{
    const int count = GetCount();
    if (count <= 1)
        return 0;
    for (int i = 0; i < count; ++i) {
        if ((*this)[i].Bottom() > y)
            return i;
    }
    return count - 1;
}

int TextLines::PosInLine(int line, double x, const double* widths, bool afterMark) const
{
    if (line < 0 || line >= GetCount())
        return 0;
    const TextLineRecord& record = (*this)[line];
    const int start = LineStart(line);
    if (x <= record.x + kHitTolerance)
        return start;
    if (x >= record.RightEdge() - kHitTolerance)
        return record.EndsWithLineFeed() && !afterMark ? record.LastCaretPos() : record.end;
    double left = record.x;
    for (int pos = start; pos < record.end; ++pos) {
        const double width = widths[pos];
        // With two widths of 10 from left edge 0, x 5 gives the first position and x 6 the second.
        if (left + width / 2 >= x)
            return pos;
        left += width;
    }
    return record.EndsWithLineFeed() && !afterMark ? record.LastCaretPos() : record.end;
}

int TextLines::HitTest(double x, double y, const double* widths, bool afterMark, int* lineOut) const
{
    const int line = LineFromY(y);
    if (lineOut)
        *lineOut = line;
    return PosInLine(line, x, widths, afterMark);
}

int TextLines::LineOfPos(int position, bool inclusive, int firstLine) const
{
    const int count = GetCount();
    if (count <= 1)
        return 0;
    for (int i = std::max(firstLine, 0); i < count; ++i) {
        const int end = (*this)[i].end;
        // This decides a position on a line boundary: with ends 5 and 9, position 5 is on the
        // first line if inclusive, else on the second.
        if (inclusive ? end >= position : end > position)
            return i;
    }
    return count - 1;
}

double TextLines::XOfPos(int position, int line, const double* widths) const
{
    const TextLineRecord& record = (*this)[line];
    // Past a line feed the caret stands after the paragraph mark: a line at x 0 of width 100 gives
    // 116 here, but 100 for the position before the line feed.
    if (position >= record.end)
        return record.RightEdge();
    return record.x + SumWidths(widths, LineStart(line), position);
}

void TextLines::CaretPoint(int position, int line, const double* widths, double* x, double* y) const
{
    if (line < 0 || line >= GetCount()) {
        *x = 0;
        *y = 0;
        return;
    }
    *x = XOfPos(position, line, widths);
    *y = (*this)[line].y;
}

int TextLines::FindLineWithFlag(int firstLine, int32_t flags) const
{
    const int count = GetCount();
    for (int i = std::max(firstLine, 0); i < count; ++i) {
        if (((*this)[i].flags & flags) != 0)
            return i;
    }
    return count;
}

int TextLines::ClampLast(int last) const
{
    // An empty list gives -1, so the callers' loops do not run.
    return last < 0 || last >= GetCount() ? GetCount() - 1 : last;
}

void TextLines::OffsetY(int first, int last, double dy)
{
    last = ClampLast(last);
    for (int i = std::max(first, 0); i <= last; ++i)
        (*this)[i].y += dy;
}

void TextLines::OffsetEnds(int first, int last, int delta)
{
    last = ClampLast(last);
    for (int i = std::max(first, 0); i <= last; ++i)
        (*this)[i].end += delta;
}

void TextLines::GetBoundsOfLines(int first, int last, DoubleRect& rect, bool whole) const
{
    last = ClampLast(last);
    for (int i = std::max(first, 0); i <= last; ++i) {
        const TextLineRecord& record = (*this)[i];
        // The rectangle only grows, so the caller must start it with a real line's extent or other
        // meaningful bounds.
        rect.top = std::min(rect.top, record.y);
        rect.bottom = std::max(rect.bottom, record.Bottom());
        if (whole || i != first)
            rect.left = std::min(rect.left, record.x);
        if (whole || i != last)
            rect.right = std::max(rect.right, record.RightEdge());
    }
}

double TextLines::SumWidths(const double* widths, int from, int to)
{
    double sum = 0;
    for (int pos = from; pos < to; ++pos)
        sum += widths[pos];
    return sum;
}
