/*
 * Writes presentations through PPTWriter, opens them again as compound files and walks their
 * records by the 8-byte headers. ReadStream goes from a path to bytes, RecordAt from bytes to one
 * header, and AllRecords from there to a flat list. Further tests take the parts on their own:
 * slide sizes, anchors, text boxes and picture links. The tests that write whole presentations
 * share a fixture that sets up COM and a folder for each of them.
 */
#include "report/ppt/PPTWriter.h"
#include "CountingProgress.h"

#include "base/richtext/IndexDecoder.h"
#include "base/win/ProgressInterface.h"
#include "PptFixtureSlides.h"
#include "StreamTestSupport.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A record header taken apart. body is the offset of the first byte after the header, and length
// counts from there.
struct Record {
    uint16_t version;
    uint16_t instance;
    uint16_t type;
    uint32_t length;
    size_t body;
};

uint32_t U32(const Bytes& b, size_t at)
{
    // Little-endian and without a bounds check, so at + 3 has to lie inside b. The top byte is
    // cast before the shift because it would otherwise be an int, which cannot hold 0x80 << 24.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

uint16_t U16(const Bytes& b, size_t at)
{
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

Record RecordAt(const Bytes& b, size_t at)
{
    // The first word packs two values: 0x000F is version 0xF with instance 0, and 0x0053 is
    // version 3 with instance 5.
    return {static_cast<uint16_t>(U16(b, at) & 0xF), static_cast<uint16_t>(U16(b, at) >> 4), U16(b, at + 2),
            U32(b, at + 4), at + 8};
}

// Every record of the stream in walking order (containers before their children).
std::vector<Record> AllRecords(const Bytes& b, size_t from, size_t to)
{
    std::vector<Record> records;
    // Fewer than 8 bytes cannot hold a header, so the walk ends there; an empty range gives no
    // record.
    while (from + 8 <= to) {
        const Record r = RecordAt(b, from);
        records.push_back(r);
        // Version 0xF marks a container, whose body is again a row of records. The inner walk
        // stops at the end of that body, so the records behind the container stay with this level.
        if (r.version == 0xF) {
            const auto inner = AllRecords(b, r.body, r.body + r.length);
            records.insert(records.end(), inner.begin(), inner.end());
        }
        from = r.body + r.length;
    }
    return records;
}

Bytes ReadStream(const std::wstring& path, const wchar_t* name)
{
    IStorage* storage = nullptr;
    // A storage or stream that does not open gives the same empty result as an empty stream, so
    // the tests assert on the size before they index into it.
    if (FAILED(StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &storage)))
        return {};
    IStream* stream = nullptr;
    Bytes bytes;
    if (SUCCEEDED(storage->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream))) {
        bytes = StreamBytes(stream);
        stream->Release();
    }
    storage->Release();
    return bytes;
}

// rect is in fractions of the page, from 0 to 1, as PageRectAnchor takes it. The runs stay as
// FixtureShape sets them.
FixtureShape TextShape(const std::wstring& text, DoubleRect rect)
{
    FixtureShape shape;
    shape.text = text;
    shape.rect = rect;
    return shape;
}

// The size is passed in and not read from the file. It has to match the bitmap at path, because
// the expected anchor is worked out from it.
FixtureShape PictureShape(const std::wstring& path, int width, int height, DoubleRect rect)
{
    FixtureShape shape;
    shape.kind = FixtureShape::kPicture;
    shape.picturePath = path;
    shape.pictureWidth = width;
    shape.pictureHeight = height;
    shape.rect = rect;
    return shape;
}

class PPTWriterTest : public ::testing::Test {
protected:
    // A new fixture object is made for each test, so each gets its own folder and its own pair of
    // CoInitializeEx and CoUninitialize.
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
    void TearDown() override { CoUninitialize(); }
    TempFolder folder;
};

TEST(PptSlideGeometry, SizeTypesAndMasterUnits)
{
    // Sizes are in tenths of a millimetre: 2540 x 1905 is 10 x 7.5 inches. The last two are
    // upright; 1905 x 2540 is the first size turned, yet its type is 6 and not 0.
    const struct {
        double width, height;
        uint16_t type;
    } cases[] = {
        {2540, 1905, 0}, {2032, 254, 5}, {2857.5, 1905, 3}, {2751.666, 1905, 2}, {2100, 2970, 6}, {1905, 2540, 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.type, SlideSizeType(c.width, c.height)) << c.width << " x " << c.height;
    // There are 576 master units to the inch: 2100 * 576 / 254 is 4762.2, which comes out as 4762.
    EXPECT_EQ(4762, TenthsMmToMasterUnits(2100));
    EXPECT_EQ(6735, TenthsMmToMasterUnits(2970));
}

TEST(PptShapeAnchorTest, FitsPlacesAndTurns)
{
    // A 200 x 100 anchor turned by 90 degrees keeps its centre.
    const PptAnchor wide{100, 100, 300, 200};
    // The centre is (200, 150). With the sides swapped, 100 wide and 200 high, the anchor runs
    // from 150 to 250 across and from 50 to 250 down.
    for (int degrees : {90, -90, 270, -270})
        EXPECT_EQ((PptAnchor{150, 50, 250, 250}), TurnAnchor(wide, degrees)) << degrees;
    // A half turn covers the same rectangle, and 45 degrees, being no quarter turn, leaves the
    // anchor alone.
    EXPECT_EQ(wide, TurnAnchor(wide, 180));
    EXPECT_EQ(wide, TurnAnchor(wide, 45));

    // A 40 x 20 picture in a 100 x 100 frame: full width, centred vertically.
    EXPECT_EQ((PptAnchor{0, 25, 100, 75}), FitPictureAnchor({0, 0, 100, 100}, 40, 20));
    EXPECT_EQ((PptAnchor{25, 0, 75, 100}), FitPictureAnchor({0, 0, 100, 100}, 20, 40));
    // A picture without a size fills its frame.
    EXPECT_EQ((PptAnchor{10, 20, 30, 40}), FitPictureAnchor({10, 20, 30, 40}, 0, 0));

    // The placement counts the cells of a 3 x 3 grid row by row. Cell 4 is the middle: left is
    // (1000 - 100) / 2 = 450 and top is (800 - 50) / 2 = 375. Values off the grid, here 9 and -1,
    // land at the top left.
    const struct {
        int32_t placement;
        PptAnchor anchor;
    } places[] = {
        {0, {0, 0, 100, 50}}, {1, {450, 0, 550, 50}}, {2, {900, 0, 1000, 50}}, {4, {450, 375, 550, 425}},
        {6, {0, 750, 100, 800}}, {8, {900, 750, 1000, 800}}, {9, {0, 0, 100, 50}}, {-1, {0, 0, 100, 50}},
    };
    for (const auto& p : places)
        EXPECT_EQ(p.anchor, PlaceAnchor(100, 50, p.placement, 1000, 800)) << p.placement;
    // 0.1 * 1905 is 190.5 and 0.9 * 1905 is 1714.5; both come out without their half.
    EXPECT_EQ((PptAnchor{254, 190, 2286, 1714}), PageRectAnchor({0.1, 0.1, 0.9, 0.9}, 2540, 1905));
}

TEST(PptTextBoxTest, CharacterRunMasks)
{
    // A run gives its length, style bits, font, size and colour. The font's 0x10000 is set in each
    // case; a size other than 24 adds 0x20000 and a colour other than 0 adds 0x40000. Style bits
    // 1, 2 and 4 keep their places, 8 becomes 0x100, 32 becomes 0x10, and 16 leaves no mark in the
    // mask.
    const struct {
        PptCharacterRun run;
        uint32_t mask;
    } cases[] = {
        {{1, 0, 0, 24, 0}, 0x10000},
        {{1, 1 | 2 | 4, 0, 24, 0}, 0x10007},
        {{1, 32, 0, 24, 0}, 0x10010},
        {{1, 8, 0, 24, 0}, 0x10100},
        {{1, 16, 0, 24, 0}, 0x10000},
        {{1, 0, 0, 12, 0}, 0x30000},
        {{1, 0, 0, 24, 0x0000FF}, 0x50000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.mask, CharacterRunMask(c.run)) << c.run.style << " " << c.run.size;
}

TEST(PptTextBoxTest, WritesHeaderCharactersAndRuns)
{
    MemoryStream memory;
    PptStreamWriter writer(memory.get());
    PptStyleRuns runs;
    // The text has 6 characters, but the paragraph runs (3 + 4) and the character runs (2 + 5)
    // both cover 7: the end of the last paragraph counts too.
    runs.paragraphs = {{3}, {4, true, 2}};
    runs.characters = {{2, 1, 0, 24, 0}, {5, 0, 1, 12, 0x0000FF}};
    PPTWriter::WriteTextBox(writer, L"ab\ncde", runs);
    const Bytes b = StreamBytes(memory.get());
    // Three records: 8 + 4 bytes, then 8 + 12 for six UTF-16 units, then a header of 8 with
    // paragraph runs of 10 and 12 bytes and character runs of 12 and 16.
    ASSERT_EQ(12u + 8 + 12 + 8 + 10 + 12 + 12 + 16, b.size());
    EXPECT_EQ(3999, U16(b, 2));
    EXPECT_EQ(4u, U32(b, 8));
    EXPECT_EQ(4000, U16(b, 14));
    EXPECT_EQ(12u, U32(b, 16));
    EXPECT_EQ(u'\r', U16(b, 20 + 4));  // the line feed became a paragraph end
    const size_t style = 32;
    EXPECT_EQ(4001, U16(b, style + 2));
    EXPECT_EQ(b.size() - style - 8, U32(b, style + 4));
    size_t at = style + 8;
    EXPECT_EQ(3u, U32(b, at));
    EXPECT_EQ(0u, U32(b, at + 6));
    at += 10;
    EXPECT_EQ(4u, U32(b, at));
    // The mask tells which fields follow. 0x0800 announces one more 2-byte value, so this run
    // takes 12 bytes where the one before it took 10.
    EXPECT_EQ(0x0800u, U32(b, at + 6));
    EXPECT_EQ(2, U16(b, at + 10));
    at += 12;
    EXPECT_EQ(2u, U32(b, at));
    EXPECT_EQ(0x10001u, U32(b, at + 4));
    EXPECT_EQ(1, U16(b, at + 8));  // bold
    EXPECT_EQ(0, U16(b, at + 10)); // font
    at += 12;
    EXPECT_EQ(5u, U32(b, at));
    EXPECT_EQ(0x70000u, U32(b, at + 4));
    // This run sets no style bit, so the style word is left out and the font follows the mask
    // directly.
    EXPECT_EQ(1, U16(b, at + 8));
    EXPECT_EQ(12, U16(b, at + 10));
    // The run's colour fills the lower three bytes, with 0xFE on top.
    EXPECT_EQ(0xFE0000FFu, U32(b, at + 12));

    MemoryStream empty;
    PptStreamWriter emptyWriter(empty.get());
    // Empty text writes no record, although the runs are not empty.
    PPTWriter::WriteTextBox(emptyWriter, L"", runs);
    EXPECT_TRUE(StreamBytes(empty.get()).empty());
}

TEST(PptPictureLinksTest, LinkFileNames)
{
    // The name starts after the last slash of either kind. A run of dots inside it shrinks to one,
    // while a name that is just two dots, a path that ends in a slash and a path without a folder
    // give an empty name.
    const struct {
        const wchar_t* source;
        const wchar_t* name;
    } cases[] = {
        {L"D:\\Pics\\cat.jpg", L"cat.jpg"},
        {L"D:/Pics/cat.jpg", L"cat.jpg"},
        {L"D:\\Pics/sub\\dog.png", L"dog.png"},
        {L"D:\\Pics\\..", L""},
        {L"D:\\Pics\\a..jpg", L"a.jpg"},
        {L"D:\\Pics\\...hidden", L".hidden"},
        {L"D:\\Pics\\", L""},
        {L"cat.jpg", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::wstring(c.name), SafeLinkFileName(c.source)) << c.source;
}

TEST(PptPictureLinksTest, FolderBesideThePresentation)
{
    PptPictureLinks links;
    links.Reset(L"C:\\Out\\Report.ppt");
    EXPECT_EQ(L"C:\\Out\\Report_Images", links.Folder());
    // The dot in Out.d belongs to the folder. Cutting at the last dot of the whole path would give
    // C:\Out_Images.
    links.Reset(L"C:\\Out.d\\Report");
    EXPECT_EQ(L"C:\\Out.d\\Report_Images", links.Folder());
    links.Reset(L"Report.ppt");
    EXPECT_EQ(L"", links.Folder());
    EXPECT_EQ(L"", links.Link(L"D:\\Pics\\cat.jpg"));
}

TEST(PptPictureLinksTest, SameFileNamesGetNumberedCopies)
{
    TempFolder folder;
    CreateDirectoryW(folder.File(L"a").c_str(), nullptr);
    CreateDirectoryW(folder.File(L"b").c_str(), nullptr);
    const std::wstring red = folder.File(L"a\\cat.bmp");
    // The name differs from the first in case alone, which Windows ignores in file names, so
    // without the number the second copy would land on the first.
    const std::wstring blue = folder.File(L"b\\CAT.bmp");
    ASSERT_TRUE(WriteFileBytes(red, MakeSolidBmp(4, 2, {255, 0, 0})));
    ASSERT_TRUE(WriteFileBytes(blue, MakeSolidBmp(2, 4, {0, 0, 255})));

    PptPictureLinks links;
    links.Reset(folder.File(L"Report.ppt"));
    EXPECT_EQ(L"Report_Images\\cat.bmp", links.Link(red));
    EXPECT_EQ(L"Report_Images\\CAT_2.bmp", links.Link(blue));
    EXPECT_EQ(L"Report_Images\\cat.bmp", links.Link(red));  // one copy per picture
    EXPECT_EQ(ReadFileBytes(red), ReadFileBytes(folder.File(L"Report_Images\\cat.bmp")));
    EXPECT_EQ(ReadFileBytes(blue), ReadFileBytes(folder.File(L"Report_Images\\CAT_2.bmp")));
    // A picture that is missing still gets its link name; nothing is copied.
    EXPECT_EQ(L"Report_Images\\gone.bmp", links.Link(folder.File(L"a\\gone.bmp")));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(folder.File(L"Report_Images\\gone.bmp").c_str()));
}


// The fixture presentation: a title box whose two runs use two fonts, a
// simple text with a line break, and a page with two different pictures of
// one file name. Its expected places go into a file beside it, which the
// host-side checks compare with what LibreOffice makes of it.
struct SamplePresentation {
    CQVIndexDecoder fonts;
    FixtureSlides slides;
    std::vector<std::wstring> pictures;

    explicit SamplePresentation(const std::wstring& folder)
    {
        fonts.AddName(L"Liberation Sans", false);   // 0
        fonts.AddName(L"DejaVu Sans", false);       // 1
        fonts.AddName(L"Liberation Serif", false);  // 2

        FixtureShape title = TextShape(L"Quarterly Report", {0.1, 0.05, 0.9, 0.2});
        // 17 is the title's 16 characters and the paragraph end. The character runs cover the same
        // 17: 10 for the bold first word with its space, 7 for the rest.
        title.runs.paragraphs = {{17, true, 1}};
        title.runs.characters = {{10, 1, 0, 32, 0}, {7, 0, 0, 32, 0x0000C0}};
        // One font for each run, as an index into the names added above. Font 2 is met before font
        // 1, which is why the font list later reads 0, 2, 1.
        title.fonts = {2, 1};
        // 0x0B breaks the line without ending the paragraph. The hex escape ends before the S,
        // which is no hex digit.
        FixtureShape lines = TextShape(L"First line\x000BSecond line", {0.1, 0.5, 0.9, 0.8});
        slides.pages.push_back({title, lines});

        // Two folders allow two files named cat.bmp. One picture is wide and the other high, so
        // fitting leaves room above and below the first and at the sides of the second.
        CreateDirectoryW((folder + L"\\red").c_str(), nullptr);
        CreateDirectoryW((folder + L"\\blue").c_str(), nullptr);
        pictures = {folder + L"\\red\\cat.bmp", folder + L"\\blue\\cat.bmp"};
        WriteFileBytes(pictures[0], MakeSolidBmp(40, 20, {255, 0, 0}));
        WriteFileBytes(pictures[1], MakeSolidBmp(20, 40, {0, 0, 255}));
        slides.pages.push_back({PictureShape(pictures[0], 40, 20, {0.05, 0.1, 0.45, 0.5}),
                                PictureShape(pictures[1], 20, 40, {0.55, 0.1, 0.95, 0.6}),
                                TextShape(L"Pictures", {0.1, 0.75, 0.5, 0.9})});
    }

    // One line per shape: page, kind, what it shows, its expected place in page fractions.
    bool WriteExpectations(const std::wstring& path, double slideWidth, double slideHeight) const
    {
        FILE* file = _wfopen(path.c_str(), L"w");
        if (!file)
            return false;
        for (size_t page = 0; page < slides.pages.size(); ++page) {
            for (const FixtureShape& shape : slides.pages[page]) {
                PptAnchor a = PageRectAnchor(shape.rect, slideWidth, slideHeight);
                std::string what;
                if (shape.kind == FixtureShape::kPicture) {
                    a = FitPictureAnchor({shape.rect.left * slideWidth, shape.rect.top * slideHeight,
                                          shape.rect.right * slideWidth, shape.rect.bottom * slideHeight},
                                         shape.pictureWidth, shape.pictureHeight);
                    // The folder's name tells which colour the bitmap was filled with.
                    what = shape.picturePath.find(L"\\red\\") != std::wstring::npos ? "FF0000" : "0000FF";
                } else {
                    // Spaces part the fields of a line, so a space in the text becomes _ and a
                    // line break becomes |. The cast to char needs ASCII text.
                    for (wchar_t c : shape.text)
                        what += c == 0x0B ? '|' : c == L' ' ? '_' : static_cast<char>(c);
                }
                // Dividing by the slide size turns the anchor into fractions, which can be
                // compared at any page scale.
                fprintf(file, "%zu %s %s %.5f %.5f %.5f %.5f\n", page + 1,
                        shape.kind == FixtureShape::kPicture ? "picture" : "text", what.c_str(),
                        a.left / slideWidth, a.top / slideHeight, a.right / slideWidth, a.bottom / slideHeight);
            }
        }
        // Buffered output may fail as late as the final flush, so the result of fclose decides.
        return fclose(file) == 0;
    }
};

// Where the sample goes: the path in QUILLET_PPT_PRESENTATION when readers
// outside Wine check it, else the test's own folder.
std::wstring SamplePresentationPath(const TempFolder& folder)
{
    const wchar_t* out = _wgetenv(L"QUILLET_PPT_PRESENTATION");
    // A variable that is set but empty counts as unset.
    return out && *out ? std::wstring(out) : folder.File(L"Report.ppt");
}

TEST_F(PPTWriterTest, WritesTheSamplePresentation)
{
    const std::wstring path = SamplePresentationPath(folder);
    const std::wstring base = path.substr(0, path.find_last_of(L"\\/"));
    // The sample has to exist before Write runs, because its constructor makes the bitmaps that
    // get copied.
    SamplePresentation sample(base);
    PPTWriter writer;
    ASSERT_TRUE(writer.Write(path, 2540, 1905, &sample.fonts, sample.slides));
    EXPECT_TRUE(writer.Done());
    // This comes after Write because the slide size is taken from the writer.
    ASSERT_TRUE(sample.WriteExpectations(path + L".expect", writer.SlideWidth(), writer.SlideHeight()));

    // Fonts in order of first use; the collection names each by its place.
    EXPECT_EQ((std::vector<int32_t>{0, 2, 1}), writer.FontList());
    // Two pictures of one name: two copies.
    const std::wstring images = base + L"\\Report_Images\\";
    EXPECT_EQ(ReadFileBytes(sample.pictures[0]), ReadFileBytes(images + L"cat.bmp"));
    EXPECT_EQ(ReadFileBytes(sample.pictures[1]), ReadFileBytes(images + L"cat_2.bmp"));
    // Three text shapes: the text ids rise by 96 from 8007620.
    EXPECT_EQ(kPptFirstTextId + 3 * kPptTextIdStep, writer.LastTextId());
    // The master's drawing numbers its shapes from 1024, slide 1's from 2048, slide 2's from 3072.
    ASSERT_EQ(2u, sample.slides.shapeIds.size());
    // The listed ids start one above the block: 2048 itself belongs to none of the page's shapes
    // in this list.
    EXPECT_EQ((std::vector<uint32_t>{2049, 2050}), sample.slides.shapeIds[0]);
    EXPECT_EQ((std::vector<uint32_t>{3073, 3074, 3075}), sample.slides.shapeIds[1]);

    const Bytes document = ReadStream(path, L"PowerPoint Document");
    ASSERT_FALSE(document.empty());
    const auto records = AllRecords(document, 0, document.size());
    std::vector<uint16_t> fontInstances;
    std::vector<std::wstring> fontNames;
    for (const Record& r : records) {
        if (r.type != 4023)
            continue;
        fontInstances.push_back(r.instance);
        // The body starts with the zero-terminated UTF-16 name, so it can be read in place as a
        // wide string.
        fontNames.emplace_back(reinterpret_cast<const wchar_t*>(&document[r.body]));
    }
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2}), fontInstances);
    EXPECT_EQ((std::vector<std::wstring>{L"Liberation Sans", L"Liberation Serif", L"DejaVu Sans"}), fontNames);
    // Character bullets only: no picture bullet was given, and no
    // programmable-tags record (5000) carries any.
    EXPECT_FALSE(writer.HasPictureBullets());
    EXPECT_TRUE(std::none_of(records.begin(), records.end(), [](const Record& r) { return r.type == 5000; }));
}

TEST_F(PPTWriterTest, OnePagePersistDirectoryAndCurrentUser)
{
    FixtureSlides slides;
    slides.pages.push_back({TextShape(L"Hello", {0.1, 0.1, 0.5, 0.2})});
    const std::wstring path = folder.File(L"one.ppt");
    PPTWriter writer;
    CountingProgress progress(100);
    writer.SetProgress(&progress);
    ASSERT_TRUE(writer.Write(path, 2100, 2970, nullptr, slides));
    EXPECT_EQ(3, progress.steps);  // master, the slide, persist directory

    const Bytes document = ReadStream(path, L"PowerPoint Document");
    const Bytes user = ReadStream(path, L"Current User");
    ASSERT_EQ(44u, user.size());
    // Byte 16 of this stream holds the offset of the edit record, which closes the document stream
    // with 8 + 28 = 36 bytes.
    const uint32_t userEdit = U32(user, 16);
    ASSERT_EQ(document.size(), userEdit + 36u);
    const Record edit = RecordAt(document, userEdit);
    EXPECT_EQ(4085, edit.type);
    EXPECT_EQ(3u, U32(document, edit.body + 20));  // persist-id seed
    // The edit record leads on to the persist directory, and the directory's offsets lead to the
    // records themselves.
    const Record directory = RecordAt(document, U32(document, edit.body + 12));
    EXPECT_EQ(6002, directory.type);
    EXPECT_EQ(16u, directory.length);
    // The upper 12 bits hold the count, 3, and the lower 20 the first id, 1. With three offsets of
    // 4 bytes each this makes the 16 bytes above.
    EXPECT_EQ(3u << 20 | 1, U32(document, directory.body));
    EXPECT_EQ(1000, RecordAt(document, U32(document, directory.body + 4)).type);
    EXPECT_EQ(1016, RecordAt(document, U32(document, directory.body + 8)).type);
    EXPECT_EQ(1006, RecordAt(document, U32(document, directory.body + 12)).type);

    // The document container starts at 0, so its first child sits right after the 8-byte header.
    const Record atom = RecordAt(document, 8);
    EXPECT_EQ(1001, atom.type);
    EXPECT_EQ(4762u, U32(document, atom.body));
    EXPECT_EQ(6735u, U32(document, atom.body + 4));
    EXPECT_EQ(6, U16(document, atom.body + 34));  // slide size type
    // An empty font table names the only font "Arial".
    for (const Record& r : AllRecords(document, 0, document.size())) {
        if (r.type == 4023) {
            EXPECT_EQ(std::wstring(L"Arial"), reinterpret_cast<const wchar_t*>(&document[r.body]));
        }
    }
}

TEST_F(PPTWriterTest, FailsWithoutPagesOrStorage)
{
    FixtureSlides none;
    // One writer serves all the calls in this test, so each Write also shows that nothing is
    // carried over from the one before.
    PPTWriter writer;
    // Without pages no file is made, and no write error is kept either, since the system refused
    // nothing.
    EXPECT_FALSE(writer.Write(folder.File(L"none.ppt"), 2540, 1905, nullptr, none));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(folder.File(L"none.ppt").c_str()));
    EXPECT_FALSE(writer.Done());

    EXPECT_FALSE(writer.GetWriteError().Failed());

    // A presentation that cannot be made: the writer tells which file and
    // the system's reason.
    FixtureSlides one;
    one.pages.push_back({TextShape(L"x", {0, 0, 1, 1})});
    const std::vector<UnwritablePlace> places = UnwritablePlaces(folder.Path(), L"report.ppt");
    ASSERT_EQ(3u, places.size()) << "no folder that refuses new files";
    for (const UnwritablePlace& place : places) {
        SCOPED_TRACE(place.what);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(writer.Write(place.path, 2540, 1905, nullptr, one));
        testing::internal::GetCapturedStderr();
        EXPECT_FALSE(writer.Done());
        EXPECT_EQ(place.path, writer.GetWriteError().path);
        // The writer keeps the Win32 error as an HRESULT, so the expected code is wrapped the same
        // way.
        EXPECT_EQ(static_cast<uint32_t>(HRESULT_FROM_WIN32(place.code)), writer.GetWriteError().code);
    }
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(places[0].path.c_str()));
    // The third path is looked at as a folder, and no file may be left in it.
    EXPECT_TRUE(FilesIn(places[2].path).empty());

    EXPECT_TRUE(writer.Write(folder.File(L"free.ppt"), 2540, 1905, nullptr, one));
    EXPECT_FALSE(writer.GetWriteError().Failed());

    // A picture that cannot be copied beside it: the presentation would link
    // a file that is not there; the half-made presentation is removed.
    const std::wstring picture = folder.File(L"cat.bmp");
    ASSERT_TRUE(WriteFileBytes(picture, MakeSolidBmp(4, 2, {255, 0, 0})));
    ASSERT_TRUE(CreateDirectoryW(folder.File(L"pictured_Images").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(folder.File(L"pictured_Images\\cat.bmp").c_str(), nullptr));
    FixtureSlides pictured;
    pictured.pages.push_back({PictureShape(picture, 4, 2, {0.1, 0.1, 0.9, 0.9})});
    EXPECT_FALSE(writer.Write(folder.File(L"pictured.ppt"), 2540, 1905, nullptr, pictured));
    // The error names the copy that could not be made, not the presentation.
    EXPECT_EQ(folder.File(L"pictured_Images\\cat.bmp"), writer.GetWriteError().path);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(folder.File(L"pictured.ppt").c_str()));
}

// A picture that cannot be copied beside the presentation fails it: the
// presentation would link a file that is not there. Nothing is left to open.
TEST(PptPictureLinksTest, ACopyThatCannotBeMadeIsAFailure)
{
    TempFolder folder;
    const std::wstring picture = folder.File(L"cat.bmp");
    ASSERT_TRUE(WriteFileBytes(picture, MakeSolidBmp(4, 2, {255, 0, 0})));
    // A folder stands where the copy goes.
    ASSERT_TRUE(CreateDirectoryW(folder.File(L"Report_Images").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(folder.File(L"Report_Images\\cat.bmp").c_str(), nullptr));
    PptPictureLinks links;
    links.Reset(folder.File(L"Report.ppt"));
    // The link name comes back even though the copy failed; the failure shows in Error().
    EXPECT_EQ(L"Report_Images\\cat.bmp", links.Link(picture));
    EXPECT_EQ(folder.File(L"Report_Images\\cat.bmp"), links.Error().path);
    EXPECT_NE(0u, links.Error().code);

    // A file stands where the folder goes.
    ASSERT_TRUE(WriteFileBytes(folder.File(L"Other_Images"), "a file"));
    links.Reset(folder.File(L"Other.ppt"));
    // Reset drops the error of the previous presentation.
    EXPECT_FALSE(links.Error().Failed());
    links.Link(picture);
    EXPECT_EQ(folder.File(L"Other_Images"), links.Error().path);
    // CreateDirectoryW gives this code for an existing file and an existing folder alike. The
    // folder that stood ready in the first half was accepted, so the two have to be told apart.
    EXPECT_EQ(static_cast<uint32_t>(ERROR_ALREADY_EXISTS), links.Error().code);
}

}  // namespace
