// Image objects over the real raster library, and a three-page sample report
// of pictures and text that the outside tools check (check_images.sh).
#include "PictureFiles.h"
#include "CountingProgress.h"

#include "document/model/Section.h"
#include "report/KavPageExport.h"
#include "report/pdf/PdfContentWriter.h"
#include "report/pdf/PdfFileWriter.h"
#include "report/pdf/PdfFontData.h"

#include "TempFolder.h"
#include "base/images/ImageManager.h"
#include "base/win/ProgressInterface.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <regex>

namespace {

// One picture of the sample: where it comes from, how it is shown and what
// the image object must be.
struct SamplePicture {
    // Doubles as the key for registration: rows naming the same file share one manager id.
    const wchar_t* file; // in the sample folder
    // Degrees. Width and height below are those after turning: wide.bmp is 200 by 100 and is
    // expected as 100 by 200.
    int32_t rotation;
    bool grayscale;
    // Counts from 0 as an index into the test's pages; the text files for the outside tools print
    // it plus 1.
    uint32_t page;
    PdfBox box;          // points from the top left
    // Expected image object; a width of 0 is not checked.
    int width, height;
    // Checked in each row, even where the filter and the size are left open.
    const char* colorSpace;
    // Null where the encoding is not checked; the outside tools then get a "*" in its place.
    const char* filter;
    // Compared both ways: with false here, a stream that equals the file's bytes fails the test.
    bool passedThrough;  // the stream is the file's bytes
    bool probe;          // the rendered page shows the colour at the box's centre
    Rgb shown;
};

// A4 in tenths of a millimetre turned into points: an inch is 254 tenths and 72 points, so 2100
// gives about 595.3 and 2970 about 841.9.
const float kPageWidth = 2100 * 72.0f / 254;
const float kPageHeight = 2970 * 72.0f / 254;

// Row order matters: the test picks the red picture as row 0 and cmyk.jpg as row 8, and the rows
// are grouped by page because images.txt is written in table order. Rows 0, 6 and 7 ask for the
// same variant, so eleven rows make nine image objects. The gray values are the mean of the
// source's channels: red gives 255 / 3 = 85, yellow gives (255 + 255 + 0) / 3 = 170.
const SamplePicture kPictures[] = {
    {L"colour.jpg", 0, false, 0, {40, 40, 240, 190}, 160, 120, "/DeviceRGB", "/DCTDecode", true, true, {255, 0, 0}},
    {L"pattern.png", 0, false, 0, {300, 40, 450, 190}, 120, 120, "/DeviceRGB", "/DCTDecode", false, true, {0, 255, 0}},
    {L"small.bmp", 0, false, 0, {40, 250, 190, 400}, 100, 100, "/DeviceRGB", "/FlateDecode", false, true, {0, 0, 255}},
    {L"colour.jpg", 0, true, 0, {300, 250, 460, 370}, 160, 120, "/DeviceGray", "/DCTDecode", false, true, {85, 85, 85}},
    {L"gray.jpg", 0, false, 0, {40, 450, 200, 570}, 160, 120, "/DeviceGray", "/DCTDecode", true, true, {170, 170, 170}},
    {L"wide.bmp", 90, false, 1, {40, 40, 140, 240}, 100, 200, "/DeviceRGB", "/DCTDecode", false, true, {255, 0, 255}},
    {L"colour.jpg", 0, false, 1, {300, 40, 460, 160}, 160, 120, "/DeviceRGB", "/DCTDecode", true, true, {255, 0, 0}},
    {L"colour.jpg", 0, false, 1, {300, 300, 460, 420}, 160, 120, "/DeviceRGB", "/DCTDecode", true, true, {255, 0, 0}},
    {L"cmyk.jpg", 0, false, 1, {40, 400, 140, 500}, 0, 0, "/DeviceRGB", nullptr, false, false, {}},
    {L"big.bmp", 0, false, 1, {300, 500, 400, 600}, 200, 200, "/DeviceRGB", "/DCTDecode", false, true, {0, 255, 255}},
    {L"missing.jpg", 0, false, 1, {40, 600, 140, 700}, 0, 0, "/DeviceRGB", nullptr, false, false, {}},
};

// Plain ASCII, since the test narrows these characters one by one to char when it writes text.txt.
const wchar_t kParagraph[] = L"Inspection notes for the north wall: cracks near the gate, loose tiles above the door";
const wchar_t kWatermark[] = L"Page 3";

// A JPEG whose frame has four components, as CMYK and YCCK files have; the
// scan data is not a picture, so a decoder gives up on it.
std::string FourComponentJpeg()
{
    const uint8_t bytes[] = {0xFF, 0xD8, 0xFF, 0xEE, 0x00, 0x0E, 'A', 'd', 'o', 'b', 'e', 0, 100, 0, 0, 0, 0, 2,
                             0xFF, 0xC0, 0x00, 0x14, 8, 0, 40, 0, 50, 4, 1, 0x11, 0, 2, 0x11, 0, 3, 0x11, 0, 4,
                             0x11, 0, 0xFF, 0xDA, 0x00, 0x02, 0x12, 0x34, 0xFF, 0xD9};
    // The length is passed because the array holds zero bytes, at which a string built from the
    // pointer alone would end.
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// Sets up a folder for the sample files and an image manager for each test. MakePictures fills the
// sample folder with the files that kPictures names, apart from missing.jpg, which has to stay
// absent.
class PdfImages : public ::testing::Test {
protected:
    PdfImages()
    {
        // The sample goes where the outside-tool check looks for it.
        folder_ = SampleFolder(L"QUILLET_PDF_IMAGES_SAMPLE", temp_);
        // The manager works in the temporary folder even when the sample goes elsewhere, so its
        // cache does not end up among the sample files.
        manager_ = MakeImageManager(temp_);
    }

    std::wstring Sample(const wchar_t* name) const { return folder_ + L"\\" + name; }

    // A failed ASSERT inside EncodePicture marks the test as failed but returns from that helper
    // alone, so the caller carries on with the next picture.
    void Encode(const std::wstring& source, const std::wstring& target, const wchar_t* format, bool gray)
    {
        EncodePicture(*manager_, source, target, format, gray);
    }

    // Bitmaps that only serve as sources for encoding stay in the temporary folder; the files the
    // report embeds go to the sample folder.
    void MakePictures()
    {
        EXPECT_TRUE(WriteFileBytes(temp_.File(L"red.bmp"), MakeSolidBmp(160, 120, {255, 0, 0})));
        EXPECT_TRUE(WriteFileBytes(temp_.File(L"green.bmp"), MakeSolidBmp(120, 120, {0, 255, 0})));
        EXPECT_TRUE(WriteFileBytes(temp_.File(L"yellow.bmp"), MakeSolidBmp(160, 120, {255, 255, 0})));
        Encode(temp_.File(L"red.bmp"), Sample(L"colour.jpg"), L"JPG", false);
        Encode(temp_.File(L"green.bmp"), Sample(L"pattern.png"), L"PNG", false);
        // Encoded as gray from a coloured source, so the file itself is a one-channel JPEG that
        // can be embedded as /DeviceGray without being encoded again.
        Encode(temp_.File(L"yellow.bmp"), Sample(L"gray.jpg"), L"JPG", true);
        EXPECT_TRUE(WriteFileBytes(Sample(L"small.bmp"), MakeSolidBmp(100, 100, {0, 0, 255})));
        // Wider than it is high, so that a rotation left out shows up as swapped width and height.
        EXPECT_TRUE(WriteFileBytes(Sample(L"wide.bmp"), MakeSolidBmp(200, 100, {255, 0, 255})));
        EXPECT_TRUE(WriteFileBytes(Sample(L"big.bmp"), MakeSolidBmp(200, 200, {0, 255, 255})));
        EXPECT_TRUE(WriteFileBytes(Sample(L"cmyk.jpg"), FourComponentJpeg()));
    }

    // Declared before the manager and therefore destroyed after it: the manager must not outlive
    // the folder that holds its cache and data.
    TempFolder temp_;
    std::wstring folder_;
    std::unique_ptr<CImageManager> manager_;
};

// Builds the page, image and font records by hand, writes the report in the writer's order of
// calls, then reads the file back and compares each table row with its image object. At the end it
// leaves three text files beside the report that say what the outside tools should find.
TEST_F(PdfImages, SampleReportEmbedsEveryPictureVariantOnce)
{
    MakePictures();
    // One id for each file name. The four colour.jpg rows thus share an id, and their keys can
    // differ only through rotation and grayscale.
    std::map<std::wstring, uint32_t> ids;
    std::vector<PdfPageRecord> pages(3);
    for (uint32_t k = 0; k < pages.size(); ++k) {
        pages[k].name = L"Page " + std::to_wstring(k + 1);
        pages[k].width = kPageWidth;
        pages[k].height = kPageHeight;
    }
    std::vector<PdfImageRecord> images;
    // Comes out as 0, 1, 2, 3, 4, 5, 0, 0, 6, 7, 8: images stand in the order of their first use,
    // and the repeated red picture points back to entry 0.
    std::vector<uint32_t> pictureImage; // index into images of each sample picture
    for (const SamplePicture& p : kPictures) {
        if (!ids.count(p.file))
            ids[p.file] = manager_->AddImageFile(Sample(p.file));
        // The key stands for the file together with its variant, so the gray red picture becomes
        // an object of its own beside the coloured one.
        const uint32_t key = PdfImageKey(ids[p.file], p.rotation, p.grayscale);
        uint32_t index = 0;
        while (index < images.size() && images[index].key != key)
            ++index;
        if (index == images.size())
            images.push_back({key, p.rotation, p.grayscale});
        pictureImage.push_back(index);
        // Repeats are kept on purpose: the second page gets index 0 twice, and the check of its
        // resources below relies on that.
        pages[p.page].imageIndexes.push_back(index);
    }
    ASSERT_EQ(9u, images.size()); // the red JPEG in colour is one object for its three uses

    PdfFontTable fonts;
    const size_t arial = fonts.Register(L"Arial", 0);
    // Both texts are added before the font data is loaded, because widths are looked up by a
    // character's position in usedCharacters.
    fonts.AddUsedCharacters(arial, std::wstring(kParagraph) + kWatermark);
    pages[2].fontIndexes.push_back(uint32_t(arial));
    std::vector<int32_t> widths;
    TrueTypeFont font;
    LoadFontData(L"Arial", 0, widths, fonts[arial].usedCharacters, font);
    // Gives one advance for each character. Widths are in thousandths of the font size, so a width
    // of 500 at size 12 gives 6 points. A character without a width falls back to half the size.
    auto advances = [&](const std::wstring& text, double size) {
        std::vector<double> result;
        for (wchar_t c : text) {
            size_t i = 0;
            while (i < fonts[arial].usedCharacters.size() && fonts[arial].usedCharacters[i] != uint16_t(c))
                ++i;
            result.push_back(i < widths.size() ? widths[i] * size / 1000 : size / 2);
        }
        return result;
    };

    const std::wstring path = Sample(L"report.pdf");
    CountingProgress progress(1000);
    {
        // The inner block ends the writer's life before the file is read back below.
        PdfFileWriter writer(path);
        ASSERT_TRUE(writer.IsOpen());
        // Fixes the object numbers from the three counts before anything is written, so that early
        // objects can refer to later ones. The counts must match what follows, and the second
        // writer below repeats them to get the same numbers.
        writer.PlanObjectNumbers(uint32_t(pages.size()), uint32_t(images.size()), uint32_t(fonts.Size()));
        writer.WriteHeader();
        writer.WriteInfo(L"Pictures", L"", L"", L"", L"");
        writer.WriteCatalog();
        writer.WriteOutlines(pages);
        writer.WritePages(pages, images, fonts);
        for (uint32_t k = 0; k < pages.size(); ++k) {
            writer.BeginStream(writer.ContentNumber(k), kPdfFilterFlate);
            PdfContentWriter content(writer, kPageWidth, kPageHeight);
            // Walks the whole table for each page, so pictures are drawn in table order. The third
            // page has no rows and carries text alone.
            for (size_t i = 0; i < std::size(kPictures); ++i) {
                if (kPictures[i].page == k)
                    content.WritePicture(kPictures[i].box, images[pictureImage[i]].key);
            }
            if (k == 2) {
                // The advances must be computed for the same string and size that are passed to
                // the call.
                content.WriteWrappedText({72, 72, 250, 400}, kParagraph, advances(kParagraph, 12), arial, 12, false,
                                         14, 0, {}, 2);
                content.WriteWatermarkText(kWatermark, advances(kWatermark, 10), arial, 10, false, {9, 2, 0, 2},
                                           kPdfAlignCenter | kPdfAlignBottom, {});
            }
            writer.EndStream();
        }
        writer.WriteFonts(fonts, nullptr);
        writer.WriteImages(images, *manager_, &progress);
        // The cross-reference table lists the byte offsets of the objects, so it follows the last
        // of them, and the trailer follows it.
        writer.WriteXref();
        writer.WriteTrailer();
        ASSERT_TRUE(writer.Close());
    }
    // One step for each image object, not for each placement, and the two pictures that cannot be
    // decoded count as well.
    EXPECT_EQ(9, progress.steps);

    const std::string pdf = ReadFileBytes(path);
    // Never writes a report: it is given the same plan and serves to tell which number each object
    // got.
    PdfFileWriter numbers(temp_.File(L"numbers.pdf"));
    numbers.PlanObjectNumbers(uint32_t(pages.size()), uint32_t(images.size()), uint32_t(fonts.Size()));
    // Goes by table row rather than by object, so the shared red object is checked against each of
    // its three rows.
    for (size_t i = 0; i < std::size(kPictures); ++i) {
        const SamplePicture& p = kPictures[i];
        std::string dictionary, data;
        ASSERT_TRUE(FindObject(pdf, numbers.ImageNumber(pictureImage[i]), dictionary, data)) << i;
        EXPECT_NE(std::string::npos, dictionary.find("/Subtype /Image")) << i;
        EXPECT_NE(std::string::npos, dictionary.find(std::string("/ColorSpace ") + p.colorSpace)) << i;
        if (p.filter) {
            EXPECT_NE(std::string::npos, dictionary.find(std::string("/Filter ") + p.filter)) << i << dictionary;
        }
        if (p.width) {
            // The line end is part of the search text; without it a width of 100 would also be
            // found in 1000.
            EXPECT_NE(std::string::npos, dictionary.find("/Width " + std::to_string(p.width) + "\r\n")) << i;
            EXPECT_NE(std::string::npos, dictionary.find("/Height " + std::to_string(p.height) + "\r\n")) << i;
        }
        const std::string source = ReadFileBytes(Sample(p.file));
        EXPECT_EQ(p.passedThrough, data == source) << i;
        // Null is replaced first, as a std::string must not be built from a null pointer.
        if (std::string(p.filter ? p.filter : "") == "/FlateDecode") {
            // Three bytes a pixel: 100 by 100 gives 30000. Inflating into a buffer of just that
            // size reports longer data as an error, and the size check below catches shorter data.
            std::string pixels(size_t(p.width) * p.height * 3, '\0');
            uLongf size = uLongf(pixels.size());
            ASSERT_EQ(Z_OK, uncompress(reinterpret_cast<Bytef*>(&pixels[0]), &size,
                                       reinterpret_cast<const Bytef*>(data.data()), uLong(data.size())));
            EXPECT_EQ(pixels.size(), size);
            // The picture is blue, and bitmap files store blue first; pixels copied without
            // swapping would begin with FF 00 00. The explicit length keeps the leading zero
            // bytes.
            EXPECT_EQ(std::string("\0\0\xFF", 3), pixels.substr(0, 3)) << "red, green, blue order";
        }
    }
    // The four-component JPEG is never written as an RGB JPEG of its own bytes.
    std::string cmykDictionary, cmykData;
    // Row 8 of the table is cmyk.jpg. The word searched for stands in the bytes of
    // FourComponentJpeg, so finding it would mean that the file was copied in.
    ASSERT_TRUE(FindObject(pdf, numbers.ImageNumber(pictureImage[8]), cmykDictionary, cmykData));
    EXPECT_EQ(std::string::npos, cmykData.find("Adobe"));

    // Page 2 shows the red picture twice: its resource is listed once.
    std::string pageTwo, none;
    ASSERT_TRUE(FindObject(pdf, numbers.PageNumber(1), pageTwo, none));
    // Resources are named after the image key, not its index. The space at the end keeps a key of
    // 5 from matching one of 52.
    const std::string redResource = "/I" + std::to_string(images[pictureImage[0]].key) + " ";
    const size_t first = pageTwo.find(redResource);
    ASSERT_NE(std::string::npos, first);
    EXPECT_EQ(std::string::npos, pageTwo.find(redResource, first + 1));

    // What the outside tools must find: image rows as pdfimages lists them,
    // colours at the centre of each placed picture, the text in order.
    std::string expectedImages, probes;
    // One line for each placement, so eleven lines for nine objects, since the tool lists an image
    // again wherever it is used.
    for (size_t i = 0; i < std::size(kPictures); ++i) {
        const SamplePicture& p = kPictures[i];
        // The tool's own words: a DCT stream is "jpeg", other encodings are "image". A "*" marks a
        // column that is not checked.
        const char* enc = !p.filter ? "*" : strcmp(p.filter, "/DCTDecode") == 0 ? "jpeg" : "image";
        char line[160];
        // Row 5 gives "2 100 200 rgb jpeg" and row 8 gives "2 * * * *". The temporary strings
        // behind c_str() live until the call has returned.
        snprintf(line, sizeof line, "%u %s %s %s %s\n", p.page + 1, p.width ? std::to_string(p.width).c_str() : "*",
                 p.height ? std::to_string(p.height).c_str() : "*",
                 p.filter ? (strcmp(p.colorSpace, "/DeviceGray") == 0 ? "gray" : "rgb") : "*", enc);
        expectedImages += line;
        if (p.probe) {
            // Box {40, 40, 240, 190} has its centre at 140, 115, so the first row gives "1 140 115
            // 255 0 0" and then "1 244 115 255 255 255" for the white point. A new row therefore
            // needs free space to the right of its box.
            snprintf(line, sizeof line, "%u %d %d %d %d %d\n", p.page + 1, int((p.box.left + p.box.right) / 2),
                     int((p.box.top + p.box.bottom) / 2), p.shown.red, p.shown.green, p.shown.blue);
            probes += line;
            // Just outside the box the page is white.
            snprintf(line, sizeof line, "%u %d %d 255 255 255\n", p.page + 1, int(p.box.right + 4),
                     int((p.box.top + p.box.bottom) / 2));
            probes += line;
        }
    }
    EXPECT_TRUE(WriteFileBytes(Sample(L"images.txt"), expectedImages));
    EXPECT_TRUE(WriteFileBytes(Sample(L"probes.txt"), probes));
    std::string text;
    // The expected text is one line with a space between the paragraph and the watermark, however
    // the paragraph is wrapped on the page.
    for (wchar_t c : std::wstring(kParagraph) + L" " + kWatermark)
        text += char(c);
    EXPECT_TRUE(WriteFileBytes(Sample(L"text.txt"), text + "\n"));
}

// One file has a bitmap's first letters and nothing usable after them, the other does not exist.
// Both must still give an object with a positive size and some data, because pages refer to it by
// its planned number.
TEST_F(PdfImages, AnImageThatCannotBeReadStillGivesAValidObject)
{
    EXPECT_TRUE(WriteFileBytes(temp_.File(L"damaged.bmp"), "BM not a bitmap"));
    const uint32_t damaged = manager_->AddImageFile(temp_.File(L"damaged.bmp"));
    const uint32_t missing = manager_->AddImageFile(temp_.File(L"gone.png"));
    // The second record also asks for rotation and grayscale, so the fallback is tried with a
    // changed variant too.
    std::vector<PdfImageRecord> images = {{PdfImageKey(damaged, 0, false), 0, false},
                                          {PdfImageKey(missing, 180, true), 180, true}};
    const std::wstring path = temp_.File(L"damaged.pdf");
    {
        PdfFileWriter writer(path);
        // Plans one page, two images and no fonts. The page is never written; the plan below must
        // use the same counts to find the images.
        writer.PlanObjectNumbers(1, 2, 0);
        writer.WriteHeader();
        // Progress is optional here, and null is passed for it.
        writer.WriteImages(images, *manager_, nullptr);
        writer.WriteXref();
        writer.WriteTrailer();
        ASSERT_TRUE(writer.Close());
    }
    const std::string pdf = ReadFileBytes(path);
    PdfFileWriter numbers(temp_.File(L"numbers.pdf"));
    numbers.PlanObjectNumbers(1, 2, 0);
    for (uint32_t m = 0; m < 2; ++m) {
        std::string dictionary, data;
        ASSERT_TRUE(FindObject(pdf, numbers.ImageNumber(m), dictionary, data)) << m;
        std::smatch size;
        // Height has to follow on the line right after Width. The ASSERT also makes sure that both
        // groups hold digits before they are converted.
        ASSERT_TRUE(std::regex_search(dictionary, size, std::regex("/Width (\\d+)\r\n/Height (\\d+)"))) << dictionary;
        EXPECT_GT(std::stoi(size[1]), 0);
        EXPECT_GT(std::stoi(size[2]), 0);
        EXPECT_FALSE(data.empty());
    }
}

} // namespace

// Damaged JPEGs (cut short, garbage after their header) and missing files
// are taken out of the laid-out report, so that no writer claims them; the
// files are named once each.
TEST(UnreadablePictures, AreTakenOutOfTheReportAndNamedOnce)
{
    // Places a good, a cut, a garbled and a missing JPEG on two pages, among objects that must
    // survive, then checks both the list of reported files and what is left on the pages.
    TempFolder temp;
    std::unique_ptr<CImageManager> manager = MakeImageManager(temp);
    ASSERT_TRUE(WriteFileBytes(temp.File(L"pattern.bmp"), MakePatternBmp(160, 120)));
    EncodePicture(*manager, temp.File(L"pattern.bmp"), temp.File(L"good.jpg"), L"JPG", false);
    const std::string good = ReadFileBytes(temp.File(L"good.jpg"));
    const DamagedJpegs damaged = DamageJpeg(good);
    // An empty file would test something other than a JPEG that breaks off midway.
    ASSERT_FALSE(damaged.cutShort.empty());
    ASSERT_TRUE(WriteFileBytes(temp.File(L"cut.jpg"), damaged.cutShort));
    ASSERT_TRUE(WriteFileBytes(temp.File(L"garbage.jpg"), damaged.garbageAfterHeader));
    const uint32_t goodId = manager->AddImageFile(temp.File(L"good.jpg"));
    const uint32_t cutId = manager->AddImageFile(temp.File(L"cut.jpg"));
    const uint32_t garbageId = manager->AddImageFile(temp.File(L"garbage.jpg"));
    const uint32_t missingId = manager->AddImageFile(temp.File(L"missing.jpg"));

    KavPageList pages;
    pages.push_back(std::make_unique<KavPageExport>(kPageSection, L"One"));
    pages.push_back(std::make_unique<KavPageExport>(kPageSection, L"Two"));
    const DoubleRect box{0.1, 0.1, 0.5, 0.5};
    // The cut file is placed on both pages, the second time turned and in gray, to show that the
    // report goes by file and not by variant.
    pages[0]->AddObject(std::make_unique<KavObjExport>(goodId, box, 0, false));
    pages[0]->AddObject(std::make_unique<KavObjExport>(cutId, box, 0, false));
    pages[0]->AddObject(std::make_unique<KavObjExport>(L"caption", box, nullptr));
    pages[1]->AddObject(std::make_unique<KavObjExport>(garbageId, 2.0, 1.0, 0));  // a picture watermark
    pages[1]->AddObject(std::make_unique<KavObjExport>(missingId));                // a template image
    pages[1]->AddObject(std::make_unique<KavObjExport>(cutId, box, 90, true));
    pages[1]->AddObject(std::make_unique<KavObjExport>(0u));                       // no picture at all

    // Changes the pages in place and returns the files in the order in which they are first met.
    const std::vector<KavUnreadablePicture> left = TakeOutUnreadablePictures(pages, *manager);
    // Four objects are taken out but three files are named, as the cut file was placed twice.
    ASSERT_EQ(3u, left.size());
    EXPECT_EQ(temp.File(L"cut.jpg"), left[0].path);
    // Tells a file that exists but cannot be decoded from one that is not there.
    EXPECT_FALSE(left[0].missing);
    EXPECT_EQ(temp.File(L"garbage.jpg"), left[1].path);
    EXPECT_FALSE(left[1].missing);
    EXPECT_EQ(temp.File(L"missing.jpg"), left[2].path);
    EXPECT_TRUE(left[2].missing);
    // Three objects become two: the good picture and the caption, still in their order. The
    // caption has no image object.
    ASSERT_EQ(2u, pages[0]->GetObjects().size());
    EXPECT_EQ(goodId, pages[0]->GetObjects()[0]->GetImageObject()->GetImageId());
    EXPECT_EQ(nullptr, pages[0]->GetObjects()[1]->GetImageObject());
    // Four objects become one: the object with id 0 names no file, so there is nothing unreadable
    // to report and it stays.
    ASSERT_EQ(1u, pages[1]->GetObjects().size());
    EXPECT_EQ(0u, pages[1]->GetObjects()[0]->GetImageObject()->GetImageId());
}
