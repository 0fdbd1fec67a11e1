/*
 * Writes report pages built in code to a .ppt file and reads the result back. PagePresentation
 * supplies the pages, their pictures and a list of expected places; PPTWriter writes them through
 * PptPageShapes; ReadDocumentStream opens the finished compound file and CollectTexts walks its
 * records into texts and character runs. Line breaks and description placement are checked without
 * a file. The file tests run in a fixture that starts COM and holds the temporary folder.
 */
#include "report/ppt/PptPageShapes.h"

#include "base/richtext/TextFormats.h"
#include "document/model/Section.h"
#include "document/model/TextNote.h"
#include "document/model/TextStyle.h"
#include "PptFixtureSlides.h"
#include "StreamTestSupport.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

uint32_t U32(const Bytes& b, size_t at)
{
    // Only the top byte needs the cast: shifted by 24 as an int, a value from 0x80 up would reach
    // the sign bit.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

uint16_t U16(const Bytes& b, size_t at)
{
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

// A character run as the StyleTextPropAtom holds it; fields the mask leaves
// out stay at these values.
struct WrittenCharacterRun {
    uint32_t count = 0;
    uint32_t mask = 0;
    uint16_t style = 0;
    uint16_t fontRef = 0;
    uint16_t size = 0;
    uint32_t color = 0;
    bool operator==(const WrittenCharacterRun&) const = default;
};

std::ostream& operator<<(std::ostream& out, const WrittenCharacterRun& r)
{
    return out << "{count " << r.count << ", mask " << std::hex << r.mask << ", style " << r.style << ", font "
               << r.fontRef << ", size " << std::dec << r.size << ", colour " << std::hex << r.color << std::dec
               << "}";
}

// The text of every TextCharsAtom and the runs of the StyleTextPropAtom after it.
struct WrittenText {
    std::wstring chars;
    uint32_t paragraphCount = 0;  // characters covered by the paragraph runs
    std::vector<WrittenCharacterRun> characters;
};

void CollectTexts(const Bytes& b, size_t from, size_t to, std::vector<WrittenText>& texts)
{
    while (from + 8 <= to) {
        const uint16_t word = U16(b, from);
        const uint16_t type = U16(b, from + 2);
        const uint32_t length = U32(b, from + 4);
        const size_t body = from + 8;
        // The low four bits are 0xF for a container, whose body is again a row of records with
        // 8-byte headers; the recursion keeps the texts in stream order.
        if ((word & 0xF) == 0xF)
            CollectTexts(b, body, body + length, texts);
        else if (type == 4000)
            texts.push_back({std::wstring(reinterpret_cast<const wchar_t*>(&b[body]), length / 2)});
        else if (type == 4001 && !texts.empty()) {
            // Paragraph runs: count, level, mask and the alignment when the mask asks for it.
            size_t at = body;
            uint32_t covered = 0;
            // Runs cover the text and one closing character: for "Draft" the loop goes on until 6
            // are covered. The same bound ends the character runs.
            while (covered < texts.back().chars.size() + 1 && at < body + length) {
                const uint32_t count = U32(b, at);
                const uint32_t mask = U32(b, at + 6);
                covered += count;
                at += 10 + ((mask & 0x0800) ? 2 : 0);
            }
            texts.back().paragraphCount = covered;
            // Character runs: count, mask, then the fields the mask names.
            covered = 0;
            while (covered < texts.back().chars.size() + 1 && at + 8 <= body + length) {
                WrittenCharacterRun run;
                run.count = U32(b, at);
                run.mask = U32(b, at + 4);
                at += 8;
                const auto take = [&](uint32_t bits, uint16_t& field) {
                    if (run.mask & bits) {
                        field = U16(b, at);
                        at += 2;
                    }
                };
                // These calls must stay in the order the fields have in the atom. The style bits
                // share one 16-bit word, so bold with underline still takes 2 bytes.
                take(0x0117, run.style);
                take(0x10000, run.fontRef);
                take(0x20000, run.size);
                if (run.mask & 0x40000) {
                    run.color = U32(b, at);
                    at += 4;
                }
                covered += run.count;
                texts.back().characters.push_back(run);
            }
            // A mask bit this reader does not handle leaves its field unread, which tends to show
            // here as a wrong end position.
            EXPECT_EQ(at, body + length) << "the atom holds exactly its runs";
        }
        from = body + length;
    }
}

Bytes ReadDocumentStream(const std::wstring& path)
{
    IStorage* storage = nullptr;
    // Exclusive sharing means the writer must have closed the file by now. A failure gives an
    // empty result, seen later as missing texts.
    if (FAILED(StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &storage)))
        return {};
    IStream* stream = nullptr;
    Bytes bytes;
    if (SUCCEEDED(storage->OpenStream(L"PowerPoint Document", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0,
                                      &stream))) {
        bytes = StreamBytes(stream);
        stream->Release();
    }
    storage->Release();
    return bytes;
}

TEST(PptPageShapesTest, SimpleTextKeepsItsLineBreaks)
{
    const struct {
        const wchar_t* text;
        const wchar_t* chars;
    } cases[] = {
        {L"one", L"one"},
        {L"one\ntwo", L"one\x000Btwo"},
        {L"one\r\ntwo", L"one\x000Btwo"},
        {L"one\rtwo\n", L"one\x000Btwo\x000B"},
        {L"", L""},
    };
    // CR, LF and the pair CR LF each become a single vertical tab, and one at the end of the text
    // is kept.
    for (const auto& c : cases)
        EXPECT_EQ(std::wstring(c.chars), PptPageShapes::SimpleTextChars(c.text)) << c.text;
}

TEST(PptPageShapesTest, DescriptionGoesBelowTheFootprint)
{
    const DoubleRect frame{0.1, 0.2, 0.5, 0.4};
    const DoubleRect below = PptPageShapes::DescriptionRect(frame, 0);
    EXPECT_DOUBLE_EQ(0.1, below.left);
    EXPECT_DOUBLE_EQ(0.4, below.top);
    EXPECT_DOUBLE_EQ(0.5, below.right);
    EXPECT_DOUBLE_EQ(0.6, below.bottom);
    // The centre (0.3, 0.3) stays, so the turned frame runs from 0.1 to 0.5 vertically; 0.5 plus
    // its height of 0.4 gives the bottom at 0.9.
    for (int degrees : {90, -90, 270, -270}) {
        // Turned by a quarter: 0.2 wide and 0.4 high about the same centre.
        const DoubleRect turned = PptPageShapes::DescriptionRect(frame, degrees);
        EXPECT_DOUBLE_EQ(0.2, turned.left) << degrees;
        EXPECT_DOUBLE_EQ(0.5, turned.top) << degrees;
        EXPECT_DOUBLE_EQ(0.4, turned.right) << degrees;
        EXPECT_DOUBLE_EQ(0.9, turned.bottom) << degrees;
    }
}

// A report's pages built in code: a section page with a note in a text
// frame, a two-line simple text and a watermark, and a page with two
// different pictures of one file name, one with a description.
struct PagePresentation {
    // Section and style are declared before the pages, whose objects are given pointers to the
    // note and the style, so both are destroyed after the pages.
    CQVRefPtr<CKavSection> section{new CKavSection(nullptr, L"Section")};
    KavTextStyle style;
    KavPageList pages;
    std::map<uint32_t, std::wstring> imagePaths;
    std::map<uint32_t, std::pair<int, int>> imageSizes;

    explicit PagePresentation(const std::wstring& folder)
    {
        CKavTextNote* note = section->GetNote();
        const std::wstring text = L"Alpha beta gamma";
        note->SetText(text.c_str(), static_cast<int>(text.size()));
        TextCharFormatChange bigger;
        // The start is included and the end is not: 6 to 10 is "beta".
        bigger.start = 6;
        bigger.end = 10;
        bigger.mask = kCharMaskSize | kCharMaskColor | kCharMaskFont | kCharMaskStyleBits;
        bigger.size = 28;
        bigger.style = 1 | 4;  // bold, underlined
        bigger.font = 3;
        bigger.color = QVColor::FromRgb(0x12, 0x34, 0x56);
        note->ApplyCharFormat(bigger);

        style.size = 20;
        style.alignment = 0;
        auto page = std::make_unique<KavPageExport>(kPageSection, L"Section", section);
        // The frame takes characters 0 to 10 of the note, so " gamma" is not part of it.
        page->AddObject(std::make_unique<KavObjExport>(note, 0, 10, DoubleRect{0.1, 0.1, 0.9, 0.3}, TextFrameRuns{}));
        page->AddObject(std::make_unique<KavObjExport>(L"Line one\nLine two", DoubleRect{0.1, 0.4, 0.9, 0.7}, &style));
        page->AddObject(std::make_unique<KavObjExport>(L"Draft", 8, nullptr));
        pages.push_back(std::move(page));

        CreateDirectoryW((folder + L"\\red").c_str(), nullptr);
        CreateDirectoryW((folder + L"\\blue").c_str(), nullptr);
        imagePaths = {{201, folder + L"\\red\\cat.bmp"}, {202, folder + L"\\blue\\cat.bmp"}};
        // One picture is wide and one tall, so the frame's width limits the first and its height
        // the second.
        imageSizes = {{201, {40, 20}}, {202, {20, 40}}};
        WriteFileBytes(imagePaths[201], MakeSolidBmp(40, 20, {255, 0, 0}));
        WriteFileBytes(imagePaths[202], MakeSolidBmp(20, 40, {0, 0, 255}));
        auto pictures = std::make_unique<KavPageExport>(kPageSection, L"Pictures", section);
        KavObjExport& red = pictures->AddObject(
            std::make_unique<KavObjExport>(201, DoubleRect{0.05, 0.1, 0.45, 0.5}, 0, false));
        red.GetImageObject()->SetDescription(L"Red cat");
        pictures->AddObject(std::make_unique<KavObjExport>(202, DoubleRect{0.55, 0.1, 0.95, 0.6}, 0, false));
        pages.push_back(std::move(pictures));
    }

    PptImageSource Images()
    {
        // Both functions hold this object's address, so it must outlive the PptPageShapes that
        // gets them. An unlisted id gives an empty path and a size of 0 by 0.
        return {[this](uint32_t id) { return imagePaths[id]; },
                [this](uint32_t id, int& w, int& h) {
                    w = imageSizes[id].first;
                    h = imageSizes[id].second;
                    return true;
                }};
    }

    // The places the page geometry gives, for the LibreOffice check.
    bool WriteExpectations(const std::wstring& path) const
    {
        FILE* file = _wfopen(path.c_str(), L"w");
        if (!file)
            return false;
        // Each line holds page, kind, text or colour, then left, top, right and bottom as page
        // fractions; an underscore stands for a blank and | for a line break.
        fprintf(file, "1 text Alpha_beta 0.1 0.1 0.9 0.3\n");
        fprintf(file, "1 text Line_one|Line_two 0.1 0.4 0.9 0.7\n");
        fprintf(file, "1 text Draft 0 0 1 1\n");
        // 40 x 20 fitted into 0.4 x 0.4 of a 4:3 page: full width, centred.
        const double redHeight = 0.4 * 20 / 40 * 4 / 3;
        // The height is 0.26667, so the picture spans 0.16667 to 0.43333 about the frame's centre
        // at 0.3.
        fprintf(file, "2 picture FF0000 0.05 %.5f 0.45 %.5f\n", 0.3 - redHeight / 2, 0.3 + redHeight / 2);
        fprintf(file, "2 text Red_cat 0.05 0.5 0.45 0.9\n");
        // Here the height of 0.5 is the limit, and the width of 0.1875 spans 0.65625 to 0.84375
        // about 0.75.
        const double blueWidth = 0.5 * 20 / 40 * 3 / 4;
        fprintf(file, "2 picture 0000FF %.5f 0.1 %.5f 0.6\n", 0.75 - blueWidth / 2, 0.75 + blueWidth / 2);
        return fclose(file) == 0;
    }
};

class PptPageShapesFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
    void TearDown() override { CoUninitialize(); }
    TempFolder folder;
};

TEST_F(PptPageShapesFileTest, WritesPageObjectsWithoutChangingThem)
{
    const wchar_t* out = _wgetenv(L"QUILLET_PPT_PAGES");
    // An unset or empty variable leaves the output in the temporary folder. Whatever the path, the
    // images are looked up in Pages_Images beside the file.
    const std::wstring path = out && *out ? std::wstring(out) : folder.File(L"Pages.ppt");
    const std::wstring base = path.substr(0, path.find_last_of(L"\\/"));
    PagePresentation sample(base);
    PptPageShapes slides(sample.pages, sample.Images());
    // 2540 by 1905 is the 4:3 page that WriteExpectations() counts on.
    ASSERT_TRUE(PPTWriter().Write(path, 2540, 1905, nullptr, slides));
    ASSERT_TRUE(sample.WriteExpectations(path + L".expect"));

    // The page objects are as they were: other outputs read them afterwards.
    const auto& first = sample.pages[0]->GetObjects();
    EXPECT_EQ(L"Line one\nLine two", static_cast<ExportSimpleTextData*>(first[1]->GetData())->GetText());
    const DoubleRect frame = sample.pages[1]->GetObjects()[0]->GetData()->GetRect();
    EXPECT_DOUBLE_EQ(0.1, frame.top);
    EXPECT_DOUBLE_EQ(0.5, frame.bottom);

    std::vector<WrittenText> texts;
    const Bytes document = ReadDocumentStream(path);
    CollectTexts(document, 0, document.size(), texts);
    // These are note, simple text, watermark and description; the blue picture has no description
    // and must add no text.
    ASSERT_EQ(4u, texts.size());
    EXPECT_EQ(L"Alpha beta", texts[0].chars);
    // A hex escape takes every hex digit after it, so the letter following the break must not be
    // one of a to f; L is not.
    EXPECT_EQ(L"Line one\x000BLine two", texts[1].chars);
    EXPECT_EQ(L"Draft", texts[2].chars);
    EXPECT_EQ(L"Red cat", texts[3].chars);
    for (const WrittenText& text : texts)
        EXPECT_EQ(text.chars.size() + 1, text.paragraphCount) << std::string(text.chars.begin(), text.chars.end());
    // The note's frame: "Alpha " in the note's default format, "beta" (and
    // the extra character) bold, underlined, 28 points, in its own font
    // (the first after the default one) and colour.
    const TextCharFormat& plain = TextCharFormat::Default();
    // The size is expected only where the default differs from 24; at 24 the run carries just its
    // font.
    const WrittenCharacterRun alpha{6, 0x10000 | (plain.size != 24 ? 0x20000u : 0u), 0, 0,
                                    static_cast<uint16_t>(plain.size != 24 ? plain.size : 0), 0};
    // The count is the 4 letters and the closing character. The colour holds 12 34 56 from the
    // lowest byte up, red first, with FE on top.
    const WrittenCharacterRun beta{5, 0x1 | 0x4 | 0x10000 | 0x20000 | 0x40000, 0x5, 1, 28, 0xFE563412};
    EXPECT_EQ((std::vector<WrittenCharacterRun>{alpha, beta}), texts[0].characters);

    const std::wstring images = base + L"\\Pages_Images\\";
    // Both sources are named cat.bmp, so the second copy must get another name instead of
    // replacing the first.
    EXPECT_EQ(ReadFileBytes(sample.imagePaths[201]), ReadFileBytes(images + L"cat.bmp"));
    EXPECT_EQ(ReadFileBytes(sample.imagePaths[202]), ReadFileBytes(images + L"cat_2.bmp"));
}

TEST_F(PptPageShapesFileTest, NoPagesWritesNothing)
{
    KavPageList none;
    PptPageShapes slides(none);
    EXPECT_FALSE(PPTWriter().Write(folder.File(L"none.ppt"), 2540, 1905, nullptr, slides));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(folder.File(L"none.ppt").c_str()));
}

TEST_F(PptPageShapesFileTest, ReportWithoutPagesWarnsAndCreatesNothing)
{
    ReportBuildData data;  // no title page, no contents, no sections
    KavPageList pages;
    std::vector<std::wstring> messages;
    PageBuildServices services;
    services.showMessage = [&](const std::wstring& text, UINT) { messages.push_back(text); };
    // Empty data gives Export() no pages to write; the failure is told once through the callback,
    // which fills the list by reference.
    EXPECT_FALSE(PPTWriter().Export(data, folder.File(L"empty.ppt"), pages, services));
    EXPECT_EQ(1u, messages.size());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(folder.File(L"empty.ppt").c_str()));
}

}  // namespace
