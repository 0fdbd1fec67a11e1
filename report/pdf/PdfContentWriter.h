#pragma once
// The operators of one page's content stream: pictures placed in a
// rectangle, text runs, wrapped text and one-line watermark texts, in PDF
// points with the origin at the bottom left. Rectangles are given from the
// top of the page, as the layout has them, and turned over here.

#include <cstdint>
#include <cstddef>
#include <string>
#include <vector>

class PdfFileWriter;

struct PdfRgb {
    double red = 0;
    double green = 0;
    double blue = 0;
};

// A text style's colour: red in bits 0 to 7, green 8 to 15, blue 16 to 23.
PdfRgb PdfStyleColor(uint32_t color);

// Points, y growing downwards from the top of the page.
struct PdfBox {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

enum PdfAlignFlags : uint32_t {
    kPdfAlignCenter = 0x10000,
    kPdfAlignRight = 0x20000,
    kPdfAlignMiddle = 0x40000,
    kPdfAlignBottom = 0x80000,
};

// The metrics of a font at the size it is drawn, in points.
struct PdfFontMetrics {
    double ascent = 0;
    double descent = 0;
    double externalLeading = 0;
    double underlineOffset = 0; // the font's underline position minus its ascent
};

class PdfContentWriter {
public:
    // Writes into the content stream open on out (not owned); the page is
    // width x height points.
    PdfContentWriter(PdfFileWriter& out, double width, double height);

    double PageWidth() const { return width_; }
    double PageHeight() const { return height_; }
    // A page fraction rectangle in points.
    PdfBox FromFractions(double left, double top, double right, double bottom) const;

    // The image resource "/I<key>" scaled into the box.
    void WritePicture(const PdfBox& box, uint32_t key);

    // One run of text with its top-left origin at (x, y) in PDF coordinates;
    // underlined from x to underlineEnd on the same baseline.
    void WriteTextRun(size_t font, double size, const PdfRgb& color, double x, double y, const std::wstring& text,
                      bool underline, double underlineEnd);

    // Text wrapped into the box at spaces and line breaks (a word wider than
    // the box is broken where it overflows); one advance per character.
    // Lines past the box's height are dropped, but the first is always shown.
    void WriteWrappedText(const PdfBox& box, const std::wstring& text, const std::vector<double>& advances,
                          size_t font, double size, bool underline, double lineHeight, uint32_t align,
                          const PdfRgb& color, double underlineOffset);

    // One line placed on the page by the alignment flags.
    void WriteWatermarkText(const std::wstring& text, const std::vector<double>& advances, size_t font,
                            double size, bool underline, const PdfFontMetrics& metrics, uint32_t align,
                            const PdfRgb& color);

private:
    // One text object: colour, font, position and the string shown.
    void WriteTextObject(size_t font, double size, const PdfRgb& color, double x, double y, const std::wstring& text);
    void WriteFill(const PdfRgb& color);
    void WriteStroke(const PdfRgb& color);
    void WriteFont(size_t font, double size);
    void WriteLine(double x1, double y, double x2);

    PdfFileWriter& out_;
    double width_;
    double height_;
};

// Where the lines of wrapped text end: each entry is [first, end) of the
// characters shown, the break character itself not included.
struct PdfTextLine {
    size_t first = 0;
    size_t end = 0;
    double width = 0;
};
std::vector<PdfTextLine> BreakTextLines(const std::wstring& text, const std::vector<double>& advances,
                                        double boxWidth);
