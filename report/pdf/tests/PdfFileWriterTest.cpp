/*
 * Drives a PDF writer through real files on disk and checks the bytes that come out. One helper
 * builds a two-page report, from planning the object numbers to closing the file, and several
 * tests read that report back and look for exact text, offsets and stream data. Small lookup
 * helpers find objects, streams and references by number, so that tests can inflate streams with
 * zlib and follow a font to its embedded program. The other tests drive a writer directly to check
 * number planning, awkward stream contents, fonts, pictures and failed writes.
 */
#include "report/pdf/PdfFileWriter.h"
#include "CountingProgress.h"

#include "TempFolder.h"
#include "TestFiles.h"
#include "base/win/ProgressInterface.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <regex>

namespace {

bool FileExists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Text shown at (x, y) with a font resource, as a content stream draws it.
void ShowText(PdfFileWriter& writer, size_t font, double size, double x, double y, const std::wstring& text)
{
    // Must run between BeginStream and EndStream. BT resets the text matrix, so the Td below moves
    // from the page origin and x and y are absolute.
    writer.WriteLine("BT");
    writer.WriteLine("0.000 0.000 0.000 rg");
    writer.WriteFormat("/%s %.3f Tf\r\n", PdfFontTable::ResourceName(font).c_str(), size);
    writer.WriteFormat("%.3f %.3f Td\r\n", x, y);
    // The fonts use Identity-H, which takes two-byte codes, so the text goes out as a hex string
    // with four digits for each UTF-16 unit: 'Q' becomes 0051.
    writer.Write("<");
    writer.WriteHexUnits(text);
    writer.WriteLine("> Tj");
    writer.WriteLine("ET");
}

// One shown line. The page is a zero-based index, and the order of the array sets the order in
// which characters are recorded as well as the order down the page.
struct SampleText {
    const wchar_t* face;
    uint8_t style;
    const wchar_t* text;
    uint32_t page;
};

// Two A4 pages: the first in two fonts, the second in a third; a fourth font
// is registered but shows nothing.
const SampleText kSampleTexts[] = {
    {L"Arial", 0, L"Quarterly site inspection", 0},
    {L"Times New Roman", kPdfFontBold, L"Caf\u00E9 terrace, north wall", 0},
    {L"Arial", 0, L"Cracks were found near the gate", 0},
    {L"Courier New", 0, L"Page two in Courier", 1},
};

// Answers false when the file cannot be opened, else what Close answers. With 2 pages, 4 fonts and
// no images the outline items are objects 4 and 5, the page tree 6, the pages 7 and 8, the
// contents 9 and 11, and the fonts start at 13, 21, 29 and 37. Tests below spell these numbers
// out, so another page or a different font order changes what they must expect.
bool WriteSampleReport(const std::wstring& path)
{
    PdfFontTable fonts;
    std::vector<PdfPageRecord> pages(2);
    pages[0].name = L"Title-page";
    pages[1].name = L"Section \u00C5";
    for (PdfPageRecord& page : pages) {
        // The sizes are tenths of a millimetre, 254 to the inch: 2100 gives 595.28 points and 2970
        // gives 841.89, which the MediaBox shows as 595 and 842.
        page.width = float(2100 * 72.0 / 254);
        page.height = float(2970 * 72.0 / 254);
    }
    fonts.Register(L"Arial", 0);
    fonts.Register(L"Times New Roman", kPdfFontBold);
    // Gets index 2, ahead of Courier New, so an unused block of numbers lies between used ones and
    // Courier New becomes F3.
    size_t unused = fonts.Register(L"Arial", kPdfFontItalic);
    pages[1].fontIndexes.push_back(uint32_t(unused));
    for (const SampleText& t : kSampleTexts) {
        uint32_t index = uint32_t(fonts.Register(t.face, t.style));
        fonts.AddUsedCharacters(index, t.text);
        std::vector<uint32_t>& used = pages[t.page].fontIndexes;
        // Arial shows two lines on the first page but may be listed there only once.
        if (std::find(used.begin(), used.end(), index) == used.end())
            used.push_back(index);
    }

    PdfFileWriter writer(path);
    if (!writer.IsOpen())
        return false;
    // The plan rests on the counts, so every font must be registered by now; later Register calls
    // only look up an index. The characters must be recorded too, because WritePages leaves out
    // fonts that show nothing.
    writer.PlanObjectNumbers(uint32_t(pages.size()), 0, uint32_t(fonts.Size()));
    writer.WriteHeader();
    writer.WriteInfo(L"Site report", L"Inspection", L"J\u00F6rg", L"Quorvan", L"gate, wall");
    writer.WriteCatalog();
    writer.WriteOutlines(pages);
    writer.WritePages(pages, {}, fonts);
    for (uint32_t k = 0; k < pages.size(); ++k) {
        writer.BeginStream(writer.ContentNumber(k), kPdfFilterFlate);
        // Starts again at the top of each page; the three lines of the first page stand at 780,
        // 750 and 720.
        double y = 780;
        for (const SampleText& t : kSampleTexts) {
            if (t.page == k) {
                ShowText(writer, fonts.Register(t.face, t.style), 18, 72, y, t.text);
                y -= 30;
            }
        }
        writer.EndStream();
    }
    writer.WriteFonts(fonts, nullptr);
    // The table holds the offsets of the objects, so it follows the last of them, and the trailer
    // then gives the offset of the table.
    writer.WriteXref();
    writer.WriteTrailer();
    return writer.Close();
}

TEST(PdfFileWriterTest, PlansObjectNumbersFromTheCounts)
{
    TempFolder folder;
    PdfFileWriter writer(folder.File(L"plan.pdf"));
    // The arguments are pages, images and fonts. Fonts start at 4 x 3 + 5 = 17 and take eight
    // numbers each, so the image starts at 17 + 16 = 33. It takes two, which makes the count 35
    // with object 0 included.
    ASSERT_TRUE(writer.PlanObjectNumbers(3, 1, 2));
    // n = 3 pages, f = 2 fonts, i = 1 image.
    const struct {
        uint32_t number, expected;
    } cases[] = {
        {writer.InfoNumber(), 1},         {writer.CatalogNumber(), 2},     {writer.OutlineRootNumber(), 3},
        {writer.OutlineItemNumber(0), 4}, {writer.OutlineItemNumber(2), 6}, {writer.PageTreeNumber(), 7},
        {writer.PageNumber(0), 8},        {writer.PageNumber(2), 10},      {writer.ContentNumber(0), 11},
        {writer.ContentNumber(2), 15},    {writer.FontNumber(0), 17},      {writer.FontNumber(1), 25},
        {writer.ImageNumber(0), 33},      {writer.ObjectCount(), 35},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.number, c.expected);
}

TEST(PdfFileWriterTest, CrossReferenceEntriesPointAtTheirObjects)
{
    TempFolder folder;
    std::wstring path = folder.File(L"report.pdf");
    ASSERT_TRUE(WriteSampleReport(path));
    std::string pdf = ReadFileBytes(path);
    ASSERT_EQ(pdf.rfind("%PDF-1.3\r\n", 0), 0u);

    // The leading line break keeps the search from stopping at "startxref"; adding 2 steps over it
    // to the offset of the keyword itself.
    size_t xref = pdf.rfind("\r\nxref\r\n") + 2;
    std::smatch tail;
    // Needs a named string, because the match keeps iterators into it.
    std::string trailer = pdf.substr(xref);
    ASSERT_TRUE(std::regex_search(trailer, tail, std::regex("startxref\r\n(\\d+)\r\n%%EOF\r\n$")));
    EXPECT_EQ(std::stoul(tail[1]), xref);
    // 2 pages and 4 fonts: 4 x 2 + 8 x 4 + 5 objects.
    EXPECT_NE(trailer.find("0 45\r\n0000000000 65535 f\r\n"), std::string::npos);
    EXPECT_NE(trailer.find("/Size 45\r\n/Root 2 0 R\r\n/Info 1 0 R\r\n"), std::string::npos);

    size_t entries = trailer.find("0000000000 65535 f\r\n") + xref;
    for (uint32_t number = 1; number < 45; ++number) {
        // An entry is exactly 20 bytes: ten digits, a space, five digits, a space, a letter and
        // the line break. Entry n is therefore found by multiplication.
        std::string entry = pdf.substr(entries + 20 * number, 20);
        // Fonts start at 4 x 2 + 5 = 13, so the third one owns 29 to 36. The eighth numbers are
        // 20, 28, 36 and 44.
        bool freeFont = number >= 13 + 16 && number < 13 + 24; // the third font shows nothing
        bool freeSlot = number >= 13 && (number - 13) % 8 == 7;               // the eighth number of every font
        if (freeFont || freeSlot) {
            EXPECT_EQ(entry, "0000000000 00000 f\r\n") << number;
            continue;
        }
        // Stops the test on a mismatch, since stoul below would throw on text without digits.
        ASSERT_EQ(entry.substr(10), " 00000 n\r\n") << number;
        size_t offset = std::stoul(entry.substr(0, 10));
        EXPECT_EQ(pdf.substr(offset, std::to_string(number).size() + 8), std::to_string(number) + " 0 obj\r\n");
    }
}

TEST(PdfFileWriterTest, StreamsAreFlateWithTheirLengthInTheNextObject)
{
    TempFolder folder;
    std::wstring path = folder.File(L"report.pdf");
    ASSERT_TRUE(WriteSampleReport(path));
    std::string pdf = ReadFileBytes(path);
    // Content stream of page 0 is object 2n + 5 = 9, its length object 10.
    std::smatch match;
    ASSERT_TRUE(std::regex_search(pdf, match,
                                  std::regex("\r\n9 0 obj\r\n<<\r\n/Filter /FlateDecode\r\n/Length 10 0 R\r\n>>\r\nstream\r\n")));
    size_t data = size_t(match.position(0) + match.length(0));
    // Searching for the head of the length object as well keeps compressed bytes that happen to
    // read "endstream" from ending the data early.
    size_t end = pdf.find("endstream\r\nendobj\r\n10 0 obj\r\n", data);
    ASSERT_NE(end, std::string::npos);
    // 29 is the length of the text just found: 11 for "endstream", 8 for "endobj" and 10 for "10 0
    // obj", each with its line break.
    std::string lengthObject = pdf.substr(end + 29, 20);
    EXPECT_EQ(lengthObject.substr(0, lengthObject.find("\r\n")), std::to_string(end - data));

    std::vector<Bytef> plain(4096);
    uLongf plainSize = plain.size();
    ASSERT_EQ(uncompress(plain.data(), &plainSize, reinterpret_cast<const Bytef*>(pdf.data() + data), end - data), Z_OK);
    std::string content(plain.begin(), plain.begin() + plainSize);
    EXPECT_EQ(content.rfind("BT\r\n0.000 0.000 0.000 rg\r\n/F0 18.000 Tf\r\n72.000 780.000 Td\r\n<0051", 0), 0u);
    EXPECT_NE(content.find("/F1 18.000 Tf"), std::string::npos);

    // Font streams: the map of 65536 glyphs and the subset with its own length.
    EXPECT_NE(pdf.find("/Length  19 0 R\r\n/Length1 "), std::string::npos);
    // Object 14 is the second of font 0, which starts at 13. Its subset is the sixth, stream 18,
    // and hence has its length in 19.
    EXPECT_NE(pdf.find("/DescendantFonts [14 0 R]\r\n/Encoding /Identity-H\r\n"), std::string::npos);
    // 'Q' opens the width list because it is the first character recorded for Arial; the list
    // follows first use, not code order, or the space (32) would lead.
    EXPECT_NE(pdf.find("/W [\r\n81 [778]\r\n"), std::string::npos); // 'Q' of Liberation Sans
}

TEST(PdfFileWriterTest, InformationOutlinesAndPagesCarryTheirEntries)
{
    TempFolder folder;
    std::wstring path = folder.File(L"report.pdf");
    ASSERT_TRUE(WriteSampleReport(path));
    std::string pdf = ReadFileBytes(path);
    // Pieces that span several lines also fix the order of the keys. Text strings are UTF-16 with
    // the high byte first after the mark FEFF, so the o with diaeresis reads 00F6.
    const char* expected[] = {
        "1 0 obj\r\n<<\r\n/Title <FEFF00530069007400650020007200650070006F00720074>\r\n",
        "/Author <FEFF004A00F600720067>\r\n",
        "/Producer <FEFF004D00650072006900640065006C002000280066006F0072002000570069006E003300320029002C"
        "00200050004400460020006500780070006F007200740020006C006900620072006100720079>\r\n",
        "/CreationDate (D:20030404185459)\r\n>>\r\nendobj\r\n",
        "2 0 obj\r\n<<\r\n/Type /Catalog\r\n/Outlines 3 0 R\r\n/Pages 6 0 R\r\n>>\r\nendobj\r\n",
        "3 0 obj\r\n<<\r\n/Type /Outlines\r\n/Count 2\r\n/First 4 0 R\r\n/Last 5 0 R\r\n>>\r\n",
        "5 0 obj\r\n<<\r\n/Title <FEFF00530065006300740069006F006E002000C5>\r\n/Parent 3 0 R\r\n"
        "/Dest [8 0 R /XYZ null null null]\r\n/Prev 4 0 R\r\n>>\r\n",
        "6 0 obj\r\n<<\r\n/Type /Pages\r\n/Count 2\r\n/Kids [7 0 R 8 0 R]\r\n>>\r\n",
        "/MediaBox [0 0 595 842]\r\n",
        "/Font \r\n<<\r\n/F0 13 0 R\r\n/F1 21 0 R\r\n>>\r\n>>\r\n/Contents 9 0 R\r\n",
        // The second page's unused font has no objects, so no resource line either.
        "/Font \r\n<<\r\n/F3 37 0 R\r\n>>\r\n>>\r\n/Contents 11 0 R\r\n",
        "/BaseFont /Times#20New#20Roman,Bold\r\n",
    };
    for (const char* text : expected)
        EXPECT_NE(pdf.find(text), std::string::npos) << text;
}

// The bytes of stream object number in a written file.
std::string StreamData(const std::string& pdf, uint32_t number)
{
    // The line break before the number keeps object 9 from matching inside "19 0 obj".
    size_t head = pdf.find("\r\n" + std::to_string(number) + " 0 obj\r\n");
    size_t data = pdf.find("stream\r\n", head) + 8;
    size_t end = pdf.find("endstream\r\nendobj\r\n" + std::to_string(number + 1) + " 0 obj\r\n", data);
    // When the object is absent the searches above have run from a meaningless position, so their
    // results are dropped here.
    if (head == std::string::npos || end == std::string::npos)
        return "";
    // The length is expected as the whole body of the next object, and is compared with the
    // distance actually measured in the file.
    std::string length = pdf.substr(pdf.find(" 0 obj\r\n", end) + 8);
    EXPECT_EQ(length.substr(0, length.find("\r\n")), std::to_string(end - data)) << "object " << number;
    return pdf.substr(data, end - data);
}

// The text of object number, from its dictionary to "endobj"; empty when absent.
std::string ObjectText(const std::string& pdf, uint32_t number)
{
    const std::string head = "\r\n" + std::to_string(number) + " 0 obj\r\n";
    const size_t start = pdf.find(head);
    if (start == std::string::npos)
        return "";
    const size_t end = pdf.find("endobj\r\n", start);
    return pdf.substr(start + head.size(), end == std::string::npos ? std::string::npos : end - start - head.size());
}

// The rest of the line after key, or empty.
std::string Entry(const std::string& object, const std::string& key)
{
    const size_t at = object.find(key);
    if (at == std::string::npos)
        return "";
    const size_t start = at + key.size();
    // The value ends at the line break, so a closing bracket on the same line stays in it.
    return object.substr(start, object.find("\r\n", start) - start);
}

// The object number of the "n 0 R" reference after key, or 0.
uint32_t ReferenceIn(const std::string& object, const std::string& key)
{
    const std::string value = Entry(object, key);
    // The key must reach right up to the first digit, as in "/DescendantFonts [". stoul then stops
    // at the space: "14 0 R]" gives 14. Since object 0 is never a real one, 0 can stand for
    // absent.
    return value.empty() || !isdigit(static_cast<unsigned char>(value[0])) ? 0 : uint32_t(std::stoul(value));
}

TEST(PdfFileWriterTest, StreamDataSurvivesFlateWhateverItHolds)
{
    // Random bytes do not compress: the output buffer must hold more than the input.
    std::vector<std::string> payloads = {"", "x", std::string(100000, 'a')};
    uint32_t seed = 12345;
    for (size_t size : {1u, 13u, 200u, 70000u}) {
        std::string noise(size, '\0');
        for (char& c : noise) {
            // A linear congruential generator with a fixed seed gives the same bytes in every run.
            // The top byte is taken because the low bits of such a generator repeat after short
            // periods.
            seed = seed * 1103515245u + 12345u;
            c = char(seed >> 24);
        }
        payloads.push_back(noise);
    }
    TempFolder folder;
    std::wstring path = folder.File(L"streams.pdf");
    PdfFileWriter writer(path);
    // Plans one page for each payload, just to get a content stream number for each.
    writer.PlanObjectNumbers(uint32_t(payloads.size()), 0, 0);
    for (uint32_t k = 0; k < payloads.size(); ++k) {
        writer.BeginStream(writer.ContentNumber(k), k == 0 ? kPdfFilterNone : kPdfFilterFlate);
        writer.Write(payloads[k]);
        writer.EndStream();
    }
    // Closing succeeds without a cross-reference table or trailer; only failed writes count.
    ASSERT_TRUE(writer.Close());
    std::string pdf = ReadFileBytes(path);
    for (uint32_t k = 0; k < payloads.size(); ++k) {
        // Works out the number by hand as 2n + 5 + 2k, so with seven payloads the streams are 19,
        // 21 and so on, each followed by its length object.
        std::string data = StreamData(pdf, 2 * uint32_t(payloads.size()) + 5 + 2 * k);
        if (k == 0) {
            EXPECT_EQ(data, payloads[k]);
            continue;
        }
        // One spare byte lets a result that is too long by one show up in the comparison; anything
        // longer makes uncompress fail.
        std::vector<Bytef> plain(payloads[k].size() + 1);
        uLongf plainSize = plain.size();
        ASSERT_EQ(uncompress(plain.data(), &plainSize, reinterpret_cast<const Bytef*>(data.data()), data.size()), Z_OK);
        EXPECT_EQ(std::string(plain.begin(), plain.begin() + plainSize), payloads[k]) << "stream " << k;
    }
}

TEST(PdfFileWriterTest, FontsStepTheProgressAndWriteTheirMapAndSubset)
{
    PdfFontTable fonts;
    fonts.AddUsedCharacters(fonts.Register(L"Courier New", 0), L"\u00C5b");
    fonts.Register(L"Arial", kPdfFontBold); // shows nothing
    TempFolder folder;
    std::wstring path = folder.File(L"fonts.pdf");
    PdfFileWriter writer(path);
    writer.PlanObjectNumbers(1, 0, uint32_t(fonts.Size()));
    CountingProgress progress(100);
    writer.WriteFonts(fonts, &progress);
    ASSERT_TRUE(writer.Close());
    // The font without characters counts as a step too, so the progress can be sized by the number
    // of fonts.
    EXPECT_EQ(progress.steps, 2);

    std::string pdf = ReadFileBytes(path);
    // Font 0 is objects 9 to 15: the map is stream 12, the subset stream 14.
    std::string packedMap = StreamData(pdf, 12);
    // Two bytes for each of the 65536 codes, high byte first, whatever the text uses.
    std::vector<Bytef> map(2 * 65536);
    uLongf mapSize = map.size();
    ASSERT_EQ(uncompress(map.data(), &mapSize, reinterpret_cast<const Bytef*>(packedMap.data()), packedMap.size()), Z_OK);
    ASSERT_EQ(mapSize, 131072u);
    auto glyphOf = [&map](size_t code) { return (map[2 * code] << 8) | map[2 * code + 1]; };
    EXPECT_EQ(glyphOf(0xC5), 133);
    EXPECT_EQ(glyphOf('b'), 69);
    // A code that was not recorded as used maps to glyph 0, the missing glyph.
    EXPECT_EQ(glyphOf(0x4E00), 0);
    EXPECT_EQ(glyphOf(0xFFFF), 0xFFFF);

    std::string packedSubset = StreamData(pdf, 14);
    // The unpacked size is not known beforehand; a subset above 1 MiB would fail the assertion
    // rather than be cut short. The size found must then equal /Length1.
    std::vector<Bytef> subset(1 << 20);
    uLongf subsetSize = subset.size();
    ASSERT_EQ(uncompress(subset.data(), &subsetSize, reinterpret_cast<const Bytef*>(packedSubset.data()),
                         packedSubset.size()), Z_OK);
    EXPECT_NE(pdf.find("/Length1 " + std::to_string(subsetSize) + "\r\n"), std::string::npos);
    EXPECT_EQ(pdf.find("17 0 obj"), std::string::npos); // the second font writes nothing
}

TEST(PdfFileWriterTest, PageResourcesNameEachPictureOnce)
{
    TempFolder folder;
    std::wstring path = folder.File(L"images.pdf");
    PdfFileWriter writer(path);
    writer.PlanObjectNumbers(1, 2, 0);
    PdfPageRecord page;
    // The fractions lie on either side of a half, to tell rounding from truncation: 100.4 gives
    // 100 and 200.6 gives 201.
    page.width = 100.4f;
    page.height = 200.6f;
    page.imageIndexes = {0, 1, 0};
    // The keys differ only in the last flag, which must be enough to give two names, I56 and I57.
    // The repeated index 0 adds no third entry.
    std::vector<PdfImageRecord> images = {{PdfImageKey(7, 0, false), 0, false}, {PdfImageKey(7, 0, true), 0, true}};
    writer.WritePages({page}, images, PdfFontTable());
    ASSERT_TRUE(writer.Close());
    std::string pdf = ReadFileBytes(path);
    EXPECT_NE(pdf.find("/MediaBox [0 0 100 201]\r\n"), std::string::npos);
    EXPECT_NE(pdf.find("/XObject\r\n<<\r\n/I56 9 0 R\r\n/I57 11 0 R\r\n>>\r\n/ColorSpace\r\n"), std::string::npos);
}

TEST(PdfFileWriterTest, AFileThatCannotBeCreatedIsNotOpen)
{
    TempFolder folder;
    std::wstring path = folder.File(L"missing folder\\report.pdf");
    PdfFileWriter writer(path);
    EXPECT_FALSE(writer.IsOpen());
    // A failed open reports its code at once, unlike a failed write, whose code is set by Close.
    EXPECT_EQ(static_cast<uint32_t>(ERROR_PATH_NOT_FOUND), writer.ErrorCode());
    // Writing to a file that never opened must do no harm, so callers may check once at the end.
    writer.WriteHeader();
    EXPECT_FALSE(writer.Close());
    EXPECT_FALSE(FileExists(path));
}

TEST(PdfFileWriterTest, AFailedWriteAnswersFalseAndRemovesTheFile)
{
    TempFolder folder;
    std::wstring path = folder.File(L"full.pdf");
    {
        PdfFileWriter writer(path);
        ASSERT_TRUE(writer.IsOpen());
        writer.SetByteLimit(100); // as a disk that is full after 100 bytes
        writer.PlanObjectNumbers(1, 0, 0);
        writer.WriteHeader();
        // The 37 characters of the title take 148 hex digits, so the title alone passes the limit.
        writer.WriteInfo(L"A title long enough to pass the limit", L"", L"", L"", L"");
        EXPECT_TRUE(writer.HasFailed());
        // The failure is known as soon as the write falls short, but the code stays 0 until Close.
        EXPECT_EQ(0u, writer.ErrorCode());
        EXPECT_FALSE(writer.Close());
        EXPECT_EQ(static_cast<uint32_t>(ERROR_DISK_FULL), writer.ErrorCode());
    }
    EXPECT_FALSE(FileExists(path));

    // An export abandoned half-way leaves nothing behind either.
    {
        // No Close here: the destructor at the end of the block has to remove the file, which is
        // why the check follows the brace.
        PdfFileWriter writer(path);
        writer.PlanObjectNumbers(1, 0, 0);
        writer.WriteHeader();
        EXPECT_TRUE(FileExists(path));
    }
    EXPECT_FALSE(FileExists(path));

    // Compression that cannot be done fails the write instead of writing garbage.
    {
        PdfFileWriter writer(path);
        writer.PlanObjectNumbers(1, 0, 0);
        // One page plans 4 + 5 = 9 numbers, 0 to 8. The failure must show at once, and Close must
        // report it as a write fault, not as a full disk.
        writer.BeginObject(99); // outside the plan
        EXPECT_TRUE(writer.HasFailed());
        EXPECT_FALSE(writer.Close());
        EXPECT_EQ(static_cast<uint32_t>(ERROR_WRITE_FAULT), writer.ErrorCode());
    }
    EXPECT_FALSE(FileExists(path));
}

// Writes the sample report for the outside tools (qpdf, pdffonts, pdftotext)
// when QUILLET_PDF_SAMPLE names a file, else into a temporary folder.
TEST(PdfSampleTest, WritesTwoFontsOnOnePage)
{
    TempFolder folder;
    std::wstring path = folder.File(L"sample.pdf");
    if (const wchar_t* target = _wgetenv(L"QUILLET_PDF_SAMPLE")) {
        path = target;
        std::wstring dir = path.substr(0, path.find_last_of(L"\\/"));
        // The result is ignored because the folder may exist already; a folder that could not be
        // made shows up when the report fails to open.
        CreateDirectoryW(dir.c_str(), nullptr);
    }
    ASSERT_TRUE(WriteSampleReport(path));
    const std::string pdf = ReadFileBytes(path);

    // The first page (object 7) names two fonts; follow each to its embedded
    // TrueType program.
    const std::string page = ObjectText(pdf, 7);
    const size_t fontsAt = page.find("/Font \r\n<<\r\n");
    ASSERT_NE(fontsAt, std::string::npos);
    // Cut at the end of the font dictionary, so that no other resource can match.
    const std::string resources = page.substr(fontsAt, page.find(">>", fontsAt) - fontsAt);
    const std::regex resource("/F\\d+ (\\d+) 0 R");
    std::vector<std::string> baseFonts;
    for (std::sregex_iterator it(resources.begin(), resources.end(), resource), end; it != end; ++it) {
        // Follows the chain by reference instead of fixed numbers: for F0 from 13 to its
        // descendant 14 and on to the program in stream 18. The base name must be the same at each
        // stage.
        const std::string font = ObjectText(pdf, uint32_t(std::stoul((*it)[1])));
        const std::string baseFont = Entry(font, "/BaseFont /");
        baseFonts.push_back(baseFont);
        EXPECT_NE(font.find("/Subtype /Type0\r\n"), std::string::npos) << baseFont;
        const std::string descendant = ObjectText(pdf, ReferenceIn(font, "/DescendantFonts ["));
        EXPECT_EQ(Entry(descendant, "/BaseFont /"), baseFont);
        const std::string descriptor = ObjectText(pdf, ReferenceIn(descendant, "/FontDescriptor "));
        EXPECT_NE(descriptor.find("/Type /FontDescriptor\r\n"), std::string::npos) << baseFont;
        EXPECT_EQ(Entry(descriptor, "/FontName /"), baseFont);

        const std::string packed = StreamData(pdf, ReferenceIn(descriptor, "/FontFile2 "));
        std::vector<Bytef> program(1 << 20);
        uLongf programSize = program.size();
        ASSERT_EQ(uncompress(program.data(), &programSize, reinterpret_cast<const Bytef*>(packed.data()),
                             packed.size()), Z_OK) << baseFont;
        // 12 bytes are the header of a TrueType file, ahead of its table directory.
        ASSERT_GE(programSize, 12u) << baseFont;
        // The length is given because the literal starts with a null byte and would otherwise make
        // an empty string.
        EXPECT_EQ(std::string(program.begin(), program.begin() + 4), std::string("\0\1\0\0", 4))
            << baseFont << " is no TrueType program";
    }
    EXPECT_EQ(baseFonts, (std::vector<std::string>{"Arial", "Times#20New#20Roman,Bold"}));
}

} // namespace
