#pragma once
// A rich text placed in a frame rectangle: it measures every character, breaks
// the text into lines inside the frame, answers the editor's hit tests, draws
// itself and lays any part of its text into a report frame as positioned
// runs. Lengths are tenths of a millimetre.

#include "base/graphics/Geometry.h"
#include "base/richtext/TextData.h"
#include "base/textlayout/TextFrameRuns.h"
#include "base/textlayout/TextLines.h"

#include <string>
#include <vector>

class CQVBlockArchive;
class ITextMeasurer;
struct TextViewMapping;

class CQVTextObject : public CQVTextData {
public:
    // FindBreakPosition: all the rest fits the frame.
    static constexpr int kBreakRestFits = -1;
    // FindBreakPosition: not even one line fits; the text goes on in the next frame.
    static constexpr int kBreakNothingFits = -2;
    static constexpr double kTabStop = 128;

    CQVTextObject() = default;
    ~CQVTextObject() override = default;

    // False for an empty text or a mapping without graphics. clip, in the
    // text's own coordinates, may be null.
    virtual bool Draw(const TextViewMapping& mapping, const DoubleRect* clip);
    virtual void Relayout() { EnsureLayout(); }

    void Assign(const CQVTextData& other) override;
    void OnTextChanged() override;
    void OnCharRunsChanged() override;
    void OnParaRunsChanged() override;

    // The text data's form followed by the frame's left, top, right and
    // bottom. A load replaces nothing unless all of it was read; a damaged
    // archive raises CQVArchiveException.
    bool Serialize(CQVBlockArchive& archive);

    // The measurer that layout uses (not owned; null: the screen's).
    void SetMeasurer(ITextMeasurer* measurer) { measurer_ = measurer; InvalidateMeasures(); }
    ITextMeasurer& GetMeasurer() const;

    void SetFrameRect(double left, double top, double right, double bottom);
    const DoubleRect& GetFrameRect() const { return frame_; }
    void ToFrame(double& x, double& y) const { x += frame_.left; y += frame_.top; }
    void FromFrame(double& x, double& y) const { x -= frame_.left; y -= frame_.top; }
    // Smallest line x, first line top, largest right end, last line bottom.
    DoubleRect GetContentBounds() const;
    std::wstring GetTextRange(int start, int end) const;

    // Measures [start, end) (end -1: the text length) at design size (report
    // output) or screen size (display and editing) into that size's widths.
    void MeasureCharacters(int start, int end, bool designSize);
    // Measures and lays the whole text out in the frame when it is stale.
    bool EnsureLayout();
    // Appends the lines of [start, end) (end < 0: to the end of the text) laid
    // out with the screen widths in frame (null: the object's own); in fit mode
    // only what fits the frame's height. The line count.
    int LayoutLines(TextLines& lines, int start, int end, const DoubleRect* frame, bool fit);

    // Where the text from start breaks in frame: the position after the last
    // line that fits, kBreakRestFits or kBreakNothingFits. It takes the break
    // from the very layout that LayoutRange makes, so consecutive frames
    // neither repeat nor lose a line.
    int FindBreakPosition(const DoubleRect& frame, int start);
    // The runs of the text from start that frame takes (design-size widths,
    // fit mode). flags bit 0x1 becomes out's flag.
    void LayoutRange(TextFrameRuns& out, const DoubleRect& frame, int start, int flags = 0);

    // After [start, oldEnd) of the laid-out text was replaced by newLength
    // characters: measures the new characters and lays out again the
    // paragraphs around them. oldArea and newArea are where the changed lines
    // were and are now (with what moved below them). The lines then equal a
    // full layout when the frame's vertical alignment is top.
    void RelayoutAfterReplace(int start, int oldEnd, int newLength, DoubleRect& oldArea, DoubleRect& newArea);

    const TextLines& GetLines() const { return lines_; }
    const double* GetWidths() const { return widths_.data(); }
    const std::vector<double>& GetDesignWidths() const { return designWidths_; }
    bool IsMeasured() const { return measured_; }
    bool IsLayoutValid() const { return layoutValid_; }

private:
    struct LayoutStart {
        int position = 0;
        double y = 0;
        bool paragraphFirst = true;
        bool spaceBefore = false;  // whether the first paragraph gets its space before
    };

    void InvalidateMeasures();
    bool StartsParagraph(int position) const;
    const TextParaFormat& ParaFormatAt(int position) const;
    const FontLineMetrics* LineMetrics(int lineStart, int lineEnd);
    void MeasureInto(std::vector<double>& widths, int start, int end, bool designSize);
    // The core of every layout; yAfter receives the running y at the end.
    int LayoutFrom(std::vector<double>& widths, TextLines& lines, const LayoutStart& from, int end, double width,
                   double height, bool fit, double* yAfter);
    // The design-size, fit-mode layout that both FindBreakPosition and LayoutRange use.
    void LayoutFrame(const DoubleRect& frame, int start, TextLines& lines);
    void FullRelayout(DoubleRect& oldArea, DoubleRect& newArea);
    DoubleRect AreaOfLines(const TextLines& lines, int first, int last) const;

    DoubleRect frame_;
    std::vector<double> widths_;        // screen size, one per character; tabs hold their laid-out width
    std::vector<double> designWidths_;  // design size, for report frames
    bool measured_ = false;
    bool designMeasured_ = false;
    TextLines lines_;
    bool layoutValid_ = false;
    ITextMeasurer* measurer_ = nullptr;  // not owned; null: the screen's
};
