/*
 * Turns positions and texts into PDF operators and sends them straight to the file writer, whose
 * content stream must already be open. Boxes arrive measured from the top of the page and are
 * turned over against the page height, while the text run calls take PDF coordinates as they are.
 * Wrapped text first goes through BreakTextLines, which only computes, and is then written line by
 * line. Nothing is remembered between calls, so each text sets its own colour and font.
 */
#include "PdfContentWriter.h"

#include "PdfFileWriter.h"
#include "PdfFontTable.h"

PdfRgb PdfStyleColor(uint32_t color)
{
    return {(color & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, ((color >> 16) & 0xFF) / 255.0};
}

PdfContentWriter::PdfContentWriter(PdfFileWriter& out, double width, double height)
    : out_(out), width_(width), height_(height)
{
}

PdfBox PdfContentWriter::FromFractions(double left, double top, double right, double bottom) const
{
    return {left * width_, top * height_, right * width_, bottom * height_};
}

void PdfContentWriter::WriteFill(const PdfRgb& color)
{
    out_.WriteFormat("%.3f %.3f %.3f rg\r\n", color.red, color.green, color.blue);
}

void PdfContentWriter::WriteStroke(const PdfRgb& color)
{
    out_.WriteFormat("%.3f %.3f %.3f RG\r\n", color.red, color.green, color.blue);
}

void PdfContentWriter::WriteFont(size_t font, double size)
{
    out_.WriteFormat("/%s %.3f Tf\r\n", PdfFontTable::ResourceName(font).c_str(), size);
}

void PdfContentWriter::WriteLine(double x1, double y, double x2)
{
    out_.WriteFormat("%.4f %.4f m\r\n", x1, y);
    out_.WriteFormat("%.4f %.4f l\r\n", x2, y);
    out_.WriteLine("S");
}

void PdfContentWriter::WritePicture(const PdfBox& box, uint32_t key)
{
    // Saving and restoring the graphics state keeps the two matrices from affecting later
    // operators. The image is a unit square that is first scaled to the box and then moved to its
    // lower left corner. On a page 800 high, a box whose bottom is 300 lands at y = 500.
    out_.WriteLine("q");
    out_.WriteFormat("1 0 0 1 %.3f %.3f cm\r\n", box.left, height_ - box.bottom);
    out_.WriteFormat("%.3f 0 0 %.3f 0 0 cm\r\n", box.right - box.left, box.bottom - box.top);
    out_.WriteFormat("/I%lu Do\r\n", static_cast<unsigned long>(key));
    out_.WriteLine("Q");
}

void PdfContentWriter::WriteTextObject(size_t font, double size, const PdfRgb& color, double x, double y,
                                       const std::wstring& text)
{
    out_.WriteLine("BT");
    WriteFill(color);
    WriteFont(font, size);
    out_.WriteFormat("%.3f %.3f Td\r\n", x, y);
    // Angle brackets mark a hexadecimal string, so brackets and backslashes in the text need no
    // escaping.
    out_.Write("<");
    out_.WriteHexUnits(text);
    out_.WriteLine("> Tj");
    out_.WriteLine("ET");
}

void PdfContentWriter::WriteTextRun(size_t font, double size, const PdfRgb& color, double x, double y,
                                    const std::wstring& text, bool underline, double underlineEnd)
{
    WriteTextObject(font, size, color, x, y, text);
    // The line is drawn after the text object has ended, since path operators are not allowed
    // inside one.
    if (underline) {
        WriteStroke(color);
        WriteLine(x, y, underlineEnd);
    }
}

// With advances of 5 and a box of 18, "ab cd" overflows at the d and is cut at the space into "ab"
// and "cd". The space belongs to neither line. Without a space the cut falls before the
// overflowing character, which then opens the next line. Two equal break characters in a row give
// an empty line, but a break at the very end adds none.
std::vector<PdfTextLine> BreakTextLines(const std::wstring& text, const std::vector<double>& advances,
                                        double boxWidth)
{
    std::vector<PdfTextLine> lines;
    const size_t count = text.size();
    // A character without an advance counts as zero wide.
    auto advance = [&](size_t i) { return i < advances.size() ? advances[i] : 0.0; };
    size_t start = 0;
    while (start < count) {
        PdfTextLine line{start, count, 0};
        size_t next = count;
        size_t lastBreak = SIZE_MAX;
        double width = 0;
        for (size_t pos = start; pos < count; ++pos) {
            const wchar_t c = text[pos];
            if (c == L'\n' || c == L'\r') {
                line.end = pos;
                next = pos + 1;
                // LF CR and CR LF are one break.
                if (next < count && (text[next] == L'\n' || text[next] == L'\r') && text[next] != c)
                    ++next;
                break;
            }
            if (c == L' ')
                lastBreak = pos;
            // The first character of a line is always taken, so every line makes progress.
            if (width + advance(pos) > boxWidth && pos > start) {
                if (lastBreak != SIZE_MAX) {
                    line.end = lastBreak;
                    next = lastBreak + 1;
                } else {
                    line.end = pos;
                    next = pos;
                }
                break;
            }
            width += advance(pos);
        }
        // The width is added up again because the running sum may include characters after the
        // last space, which have moved to the next line.
        for (size_t i = line.first; i < line.end; ++i)
            line.width += advance(i);
        lines.push_back(line);
        start = next;
    }
    return lines;
}

void PdfContentWriter::WriteWrappedText(const PdfBox& box, const std::wstring& text,
                                        const std::vector<double>& advances, size_t font, double size,
                                        bool underline, double lineHeight, uint32_t align, const PdfRgb& color,
                                        double underlineOffset)
{
    const double boxWidth = box.right - box.left;
    const double boxHeight = box.bottom - box.top;
    const double top = height_ - box.top;
    const std::vector<PdfTextLine> lines = BreakTextLines(text, advances, boxWidth);
    for (size_t i = 1; i <= lines.size(); ++i) {
        // With a line height of 12 and a box height of 30 the third line would need 36, so two
        // lines are written.
        if (i > 1 && i * lineHeight > boxHeight)
            break;
        const PdfTextLine& line = lines[i - 1];
        double x = box.left;
        if (align & kPdfAlignCenter)
            x += (boxWidth - line.width) / 2;
        else if (align & kPdfAlignRight)
            x += boxWidth - line.width;
        const double y = top - i * lineHeight;
        out_.WriteLine("BT");
        WriteFill(color);
        WriteFont(font, size);
        out_.WriteFormat("%.3f %.3f Td\r\n", x, y);
        // Characters are shown one at a time, each moved on by the advance of the one before. The
        // spacing thus follows the measured advances that also decided the line breaks, not the
        // widths stored with the PDF font.
        for (size_t c = line.first; c < line.end; ++c) {
            if (c > line.first)
                out_.WriteFormat("%.3f 0 Td\r\n", c - 1 < advances.size() ? advances[c - 1] : 0.0);
            out_.Write("<");
            const uint16_t unit = uint16_t(text[c]);
            out_.WriteHexUnits(&unit, 1);
            out_.WriteLine("> Tj");
        }
        out_.WriteLine("ET");
        if (underline) {
            WriteStroke(color);
            // The offset is the underline position below the baseline, so it is subtracted in
            // upward coordinates.
            WriteLine(x, y - underlineOffset, x + line.width);
        }
    }
}

void PdfContentWriter::WriteWatermarkText(const std::wstring& text, const std::vector<double>& advances,
                                          size_t font, double size, bool underline,
                                          const PdfFontMetrics& metrics, uint32_t align, const PdfRgb& color)
{
    double textWidth = 0;
    for (double a : advances)
        textWidth += a;
    const double lineHeight = metrics.ascent + metrics.descent + metrics.externalLeading;
    double x = 0;
    if (align & kPdfAlignCenter)
        x = (width_ - textWidth) / 2;
    else if (align & kPdfAlignRight)
        x = width_ - textWidth;
    // Without flags the text goes to the top left. In the middle case the baseline itself sits at
    // half the page height, and at the bottom it is raised by the descent so that the lower parts
    // of letters stay on the page.
    double y = height_ - lineHeight;
    if (align & kPdfAlignMiddle)
        y = height_ / 2;
    else if (align & kPdfAlignBottom)
        y = metrics.descent;
    WriteTextObject(font, size, color, x, y, text);
    if (underline) {
        WriteStroke(color);
        WriteLine(x, y - metrics.underlineOffset, x + textWidth);
    }
}
