#include "report/pdf/PdfContentWriter.h"
#include "report/pdf/PdfFileWriter.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// The operators that fn writes into an unfiltered stream of a one-page file.
template <typename Fn>
std::string ContentOf(double width, double height, Fn fn)
{
    TempFolder temp;
    const std::wstring path = temp.File(L"content.pdf");
    {
        PdfFileWriter writer(path);
        EXPECT_TRUE(writer.IsOpen());
        writer.PlanObjectNumbers(1, 0, 0);
        writer.BeginStream(writer.ContentNumber(0), kPdfFilterNone);
        PdfContentWriter content(writer, width, height);
        fn(content);
        writer.EndStream();
        writer.WriteXref();
        writer.WriteTrailer();
        EXPECT_TRUE(writer.Close());
    }
    std::string bytes;
    if (FILE* file = _wfopen(path.c_str(), L"rb")) {
        char chunk[4096];
        size_t got;
        while ((got = fread(chunk, 1, sizeof chunk, file)) > 0)
            bytes.append(chunk, got);
        fclose(file);
    }
    const size_t begin = bytes.find("stream\r\n");
    const size_t end = bytes.find("endstream");
    if (begin == std::string::npos || end == std::string::npos)
        return {};
    return bytes.substr(begin + 8, end - begin - 8);
}

std::vector<double> Advances(size_t count, double each)
{
    return std::vector<double>(count, each);
}

TEST(PdfContentWriter, BreaksLinesAtSpacesLineEndsAndOverflow)
{
    struct Case {
        const wchar_t* text;
        double boxWidth;
        std::vector<std::wstring> lines;
    } cases[] = {
        {L"aaa bbb ccc", 110, {L"aaa bbb ccc"}}, // exactly the width fits
        {L"aaa bbb ccc", 75, {L"aaa bbb", L"ccc"}}, // wraps at the last space that fits
        {L"aaa bbb ccc", 35, {L"aaa", L"bbb", L"ccc"}},
        {L"abcdefgh", 35, {L"abc", L"def", L"gh"}}, // one long word breaks where it overflows
        {L"ab\r\ncd\n\ref\rgh", 100, {L"ab", L"cd", L"ef", L"gh"}}, // CR LF and LF CR are one break
        {L"ab\n\ncd", 100, {L"ab", L"", L"cd"}},
        {L"abc", 5, {L"a", L"b", L"c"}}, // a character wider than the box still shows
        {L"", 100, {}},
    };
    for (const Case& c : cases) {
        const std::wstring text = c.text;
        std::vector<PdfTextLine> lines = BreakTextLines(text, Advances(text.size(), 10), c.boxWidth);
        ASSERT_EQ(c.lines.size(), lines.size()) << c.boxWidth;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(c.lines[i], text.substr(lines[i].first, lines[i].end - lines[i].first));
            EXPECT_DOUBLE_EQ(10.0 * c.lines[i].size(), lines[i].width);
        }
    }
}

TEST(PdfContentWriter, WrappedTextPlacesEachLineAndDropsWhatDoesNotFit)
{
    // Box 25 pt wide and 25 pt high at (50, 100) from the top of a 400 pt page; lines 12 pt apart.
    const std::wstring text = L"ab cd ef";
    const std::string content = ContentOf(300, 400, [&](PdfContentWriter& w) {
        w.WriteWrappedText({50, 100, 75, 125}, text, Advances(text.size(), 10), 2, 9, true, 12, kPdfAlignRight,
                           PdfStyleColor(0x0000FF), 3);
    });
    const std::string expected =
        "BT\r\n1.000 0.000 0.000 rg\r\n/F2 9.000 Tf\r\n55.000 288.000 Td\r\n<0061> Tj\r\n10.000 0 Td\r\n"
        "<0062> Tj\r\nET\r\n1.000 0.000 0.000 RG\r\n55.0000 285.0000 m\r\n75.0000 285.0000 l\r\nS\r\n"
        "BT\r\n1.000 0.000 0.000 rg\r\n/F2 9.000 Tf\r\n55.000 276.000 Td\r\n<0063> Tj\r\n10.000 0 Td\r\n"
        "<0064> Tj\r\nET\r\n1.000 0.000 0.000 RG\r\n55.0000 273.0000 m\r\n75.0000 273.0000 l\r\nS\r\n";
    EXPECT_EQ(expected, content); // "ef" would need 36 pt of a 25 pt box
}

TEST(PdfContentWriter, FirstLineShowsEvenInATooLowBoxAndCentresLines)
{
    const std::wstring text = L"abc";
    const std::string content = ContentOf(300, 400, [&](PdfContentWriter& w) {
        w.WriteWrappedText({0, 0, 100, 1}, text, Advances(3, 10), 0, 9, false, 12, kPdfAlignCenter, {}, 0);
    });
    EXPECT_NE(std::string::npos, content.find("35.000 388.000 Td\r\n<0061> Tj"));
    EXPECT_EQ(std::string::npos, content.find(" RG"));
}

TEST(PdfContentWriter, PicturesAreScaledIntoTheirBoxFromTheBottomLeft)
{
    const std::string content = ContentOf(595, 842, [](PdfContentWriter& w) {
        w.WritePicture(w.FromFractions(0.5, 0.25, 1, 0.5), 1029);
    });
    EXPECT_EQ("q\r\n1 0 0 1 297.500 421.000 cm\r\n297.500 0 0 210.500 0 0 cm\r\n/I1029 Do\r\nQ\r\n", content);
}

TEST(PdfContentWriter, WatermarkTextsArePlacedByTheirAlignment)
{
    // A 40 pt wide text with ascent 8, descent 2 and leading 1 on a 200 x 100 pt page.
    const PdfFontMetrics metrics{8, 2, 1, 1};
    struct Case {
        uint32_t align;
        const char* position;
    } cases[] = {
        {0, "0.000 89.000 Td"},
        {kPdfAlignCenter, "80.000 89.000 Td"},
        {kPdfAlignRight | kPdfAlignMiddle, "160.000 50.000 Td"},
        {kPdfAlignCenter | kPdfAlignBottom, "80.000 2.000 Td"},
        {kPdfAlignRight | kPdfAlignBottom, "160.000 2.000 Td"},
    };
    for (const Case& c : cases) {
        const std::string content = ContentOf(200, 100, [&](PdfContentWriter& w) {
            w.WriteWatermarkText(L"Page", Advances(4, 10), 1, 12, true, metrics, c.align, PdfStyleColor(0x00FF00));
        });
        EXPECT_NE(std::string::npos, content.find(c.position)) << c.align << "\n" << content;
        EXPECT_NE(std::string::npos, content.find("0.000 1.000 0.000 rg\r\n/F1 12.000 Tf"));
        EXPECT_NE(std::string::npos, content.find("<0050006100670065> Tj"));
    }
    const std::string underlined = ContentOf(200, 100, [&](PdfContentWriter& w) {
        w.WriteWatermarkText(L"Page", Advances(4, 10), 1, 12, true, metrics, kPdfAlignBottom, {});
    });
    EXPECT_NE(std::string::npos, underlined.find("0.0000 1.0000 m\r\n40.0000 1.0000 l\r\nS"));
}

TEST(PdfContentWriter, TextRunsSitOnTheirBaselineWithTheirUnderline)
{
    const std::string content = ContentOf(595, 842, [](PdfContentWriter& w) {
        w.WriteTextRun(3, 11, PdfStyleColor(0x804020), 72, 700, L"Hi", true, 90.5);
    });
    EXPECT_EQ("BT\r\n0.125 0.251 0.502 rg\r\n/F3 11.000 Tf\r\n72.000 700.000 Td\r\n<00480069> Tj\r\nET\r\n"
              "0.125 0.251 0.502 RG\r\n72.0000 700.0000 m\r\n90.5000 700.0000 l\r\nS\r\n",
              content);
}

} // namespace
