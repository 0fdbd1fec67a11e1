#pragma once
// The lines of a laid-out rich text, and the hit-test and caret questions the
// editor asks of them. Positions are character positions, lines are indices,
// lengths are tenths of a millimetre from the frame's top-left corner.

#include "base/graphics/Geometry.h"

#include <cstdint>
#include <vector>

struct FontLineMetrics;

enum TextLineFlags : int32_t {
    kLineParagraphFirst = 0x1,
    kLineEndsWithLineFeed = 0x2,
    kLineFixedSpacing = 0x4,  // the paragraph's line spacing is 0 or positive, not a percentage
};

struct TextLineRecord {
    // A line that ends with a line feed shows a paragraph mark this wide after its content.
    static constexpr double kParagraphMarkWidth = 16;

    double width = 0;   // content, trailing spaces included, paragraph mark excluded
    double height = 0;  // after line spacing
    double x = 0;       // indent plus alignment offset
    double y = 0;       // top, from the frame top
    int32_t end = 0;    // position after the line; the line starts at the previous line's end
    const FontLineMetrics* metrics = nullptr;  // the tallest font of the line; not owned, may be null
    int32_t flags = 0;

    bool EndsWithLineFeed() const { return (flags & kLineEndsWithLineFeed) != 0; }
    // The end, or the position before the line feed that ends the line.
    int LastCaretPos() const { return EndsWithLineFeed() && end != 0 ? end - 1 : end; }
    double RightEdge() const { return x + width + (EndsWithLineFeed() ? kParagraphMarkWidth : 0); }
    double Bottom() const { return y + height; }
};

class TextLines {
public:
    int GetCount() const { return static_cast<int>(lines_.size()); }
    bool IsEmpty() const { return lines_.empty(); }
    const TextLineRecord& operator[](int line) const { return lines_[static_cast<size_t>(line)]; }
    TextLineRecord& operator[](int line) { return lines_[static_cast<size_t>(line)]; }
    const TextLineRecord& Last() const { return lines_.back(); }
    int LineStart(int line) const { return line > 0 ? lines_[static_cast<size_t>(line - 1)].end : 0; }

    void Clear() { lines_.clear(); }
    void Append(const TextLineRecord& line) { lines_.push_back(line); }
    void Truncate(int count) { lines_.resize(static_cast<size_t>(count)); }
    // Replaces lines [first, first + count) by the lines of replacement.
    void Replace(int first, int count, const TextLines& replacement);

    // 0 with at most one line; else the first line whose bottom is below y, or the last line.
    int LineFromY(double y) const;
    // The position in line nearest to x: a character is passed once x reaches its middle.
    // At or beyond the right edge, a line ending with a line feed gives the position
    // before it unless afterMark is set.
    int PosInLine(int line, double x, const double* widths, bool afterMark) const;
    int HitTest(double x, double y, const double* widths, bool afterMark, int* lineOut) const;
    // From firstLine on, the first line whose end is at least position (inclusive)
    // or above it; the last line when none, 0 with at most one line.
    int LineOfPos(int position, bool inclusive, int firstLine = 0) const;
    double XOfPos(int position, int line, const double* widths) const;
    // (0, 0) for a line outside the lines.
    void CaretPoint(int position, int line, const double* widths, double* x, double* y) const;
    // The first line from firstLine whose flags share a bit with flags, or the count.
    int FindLineWithFlag(int firstLine, int32_t flags) const;
    // last -1 or beyond means the last line.
    void OffsetY(int first, int last, double dy);
    void OffsetEnds(int first, int last, int delta);
    // Grows rect over lines first to last; without whole, the first line's
    // left edge and the last line's right edge do not count.
    void GetBoundsOfLines(int first, int last, DoubleRect& rect, bool whole) const;
    static double SumWidths(const double* widths, int from, int to);

private:
    int ClampLast(int last) const;

    std::vector<TextLineRecord> lines_;
};
