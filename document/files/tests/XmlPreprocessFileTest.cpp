/*
 * Checks the first pass over a document or template file, which scans the text for picture tags
 * and decodes their base64 into cache files ahead of the XML parser. Some tests open a
 * CXmlPreprocessFile and step through the entries with a position that each call moves on. Others
 * run the serializer's PreprocessImages, whose result gathers the save mode, the pairs of file id
 * and new id, the template images and the text ranges the parser may pass over. Both work on the
 * fixture's image manager, through which the tests get from a new id back to the bytes. Several
 * tests also limit the bytes read or the memory asked for.
 */
#include "AllocationCount.h"
#include "DocioFixtures.h"

#include "base/win/ProgressInterface.h"
#include "document/files/PictureSaveMode.h"
#include "document/model/Template.h"
#include "document/files/XmlPreprocessFile.h"
#include "document/xml/Base64.h"
#include "document/files/XmlSerializer.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The line end after the start tag and the tabs before the end tag belong to the entry's content.
// Empty content therefore still leaves white space between the tags; a test that needs none at all
// writes its entry by hand.
std::string ImageEntry(const std::string& attributes, const std::string& content)
{
    return "\t\t<Image " + attributes + ">\n" + content + "\t\t</Image>\n";
}

// The images tag is passed with its angle brackets, and the entries as whole lines. The tail goes
// behind the picture table, where the template references stand.
std::string Document(const std::string& imagesTag, const std::string& entries, const std::string& tail = "")
{
    return "<?xml version='1.0' encoding='UTF-8'?>\n<QuilletDocument Version='1.0'>\n\t" + imagesTag + "\n" +
           entries + "\t</Images>\n" + tail + "</QuilletDocument>\n";
}

// Adds the ways into the first pass to the common fixture: the whole pass as the serializer runs
// it, and the entry by entry reading of the picture table alone.
class XmlPreprocessFileTest : public DocioTest {
protected:
    // The document's first pass as a load runs it.
    bool PreprocessImages(const std::wstring& path, KavImagePrepass& result, CQVProgressInterface* progress)
    {
        CKavXmlSerializer serializer;
        // The manager has to be set before the pass, since the decoded pictures are registered
        // with it.
        serializer.SetImageManager(images_.get());
        const bool read = serializer.PreprocessImages(path.c_str(), progress);
        // The result is taken over even when the pass failed, so that a test can see what a failed
        // pass leaves behind.
        result = serializer.GetImagePrepass();
        return read;
    }
    std::wstring WriteDocument(const std::string& text, const std::wstring& name = L"doc.kvd")
    {
        const std::wstring path = temp_.File(name);
        EXPECT_TRUE(WriteFileBytes(path, text));
        return path;
    }
    // Steps through the table with one position, starting at 0, which ReadNextImage moves on. The
    // first false ends the list, be it the end of the table or an entry that cannot be read.
    std::vector<KavImagePair> ReadAllImages(const std::wstring& path)
    {
        CXmlPreprocessFile file(images_.get());
        EXPECT_TRUE(file.Open(path));
        std::vector<KavImagePair> pairs;
        int64_t position = 0;
        KavImagePair pair;
        while (file.ReadNextImage(position, pair))
            pairs.push_back(pair);
        return pairs;
    }
    // Every cache file the manager made lies directly in its cache folder.
    void ExpectInsideCache(uint32_t id)
    {
        // The search for a further backslash starts right behind the folder's text, so the check
        // holds only if the cache folder is given with its trailing backslash.
        const std::wstring path = images_->GetImagePath(id);
        const std::wstring folder = images_->GetCacheFolder();
        ASSERT_EQ(0u, path.compare(0, folder.size(), folder)) << "outside the cache";
        EXPECT_EQ(std::wstring::npos, path.find(L'\\', folder.size()));
    }
};

TEST(FindTagAttributeTest, ReadsValuesWhateverTheirLength)
{
    // Puts the ID attribute more than 5000 characters into the tag, so a search limited to a short
    // piece of it would fail.
    const std::string longTitle(5000, 'T');
    // The name has to match a whole attribute name, either kind of quote works, and white space
    // may stand around the equals sign. Text inside another attribute's value does not count, as
    // the title with ID in it shows. An empty value is found, but a value without quotes or
    // without its closing quote is not.
    const struct {
        std::string tag;
        std::string name;
        bool found;
        std::string value;
    } cases[] = {
        {"<Image ID='12' FileFormat='jpg'>", "ID", true, "12"},
        {"<Image ID='12' FileFormat='jpg'>", "FileFormat", true, "jpg"},
        {"<Image FileFormat='jpeg2000x' ID='7'>", "ID", true, "7"},
        {"<Image FileFormat='jpeg2000x' ID='7'>", "FileFormat", true, "jpeg2000x"},
        {"<Image PicID='3' ID='4'>", "ID", true, "4"},                  // a longer name ending in ID is another attribute
        {"<Image ID=\"5\" >", "ID", true, "5"},
        {"<Image\n\tID = '6'/>", "ID", true, "6"},
        {"<LeafTemplate Title='" + longTitle + "' ID='9'>", "ID", true, "9"},
        {"<LeafTemplate Title='a&apos;ID=&apos;1' ID='2'>", "ID", true, "2"},
        {"<Image ID=''>", "ID", true, ""},
        {"<Image FileFormat='jpg'>", "ID", false, ""},
        {"<Image ID='12>", "ID", false, ""},                             // unterminated value
        {"<Image ID=12>", "ID", false, ""},
        {"<Image ID>", "ID", false, ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.tag.substr(0, 60) + " / " + row.name);
        // A start value that no row expects makes the row with the empty ID prove that the
        // function wrote its result.
        std::string value = "unchanged";
        EXPECT_EQ(row.found, FindTagAttribute(row.tag, row.name, value));
        // What the value holds after a false result is not laid down, so callers must test the
        // result first.
        if (row.found) {
            EXPECT_EQ(row.value, value);
        }
    }
}

TEST(SafeImageExtensionTest, KeepsPlainNamesOnly)
{
    // The value comes from the document and ends up in a cache file's name, so no separator may
    // get through. In these rows what follows the last dot decides: photo.png gives png, while
    // ..\..\evil leaves \evil behind its last dot and falls back to dat. Blanks, an empty value
    // and 40 letters fall back as well, and the case of the letters is kept.
    const struct {
        std::string value;
        std::wstring expected;
    } cases[] = {
        {"jpg", L"jpg"},
        {"JPEG2000", L"JPEG2000"},
        {"C:\\Pictures\\photo.png", L"png"},
        {"..\\..\\evil", L"dat"},
        {"../x/../y", L"dat"},
        {"", L"dat"},
        {"a b", L"dat"},
        {std::string(40, 'x'), L"dat"},
        {"photo.jp g", L"dat"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(row.expected, SafeImageExtension(row.value));
    }
}

TEST_F(XmlPreprocessFileTest, FindTextCrossesReadWindows)
{
    const int window = CXmlPreprocessFile::kBufferSize - 1;
    std::string text(3 * window, 'x');
    const std::string needle = "<Images";
    // The seven characters of the tag are placed at the start, 3 before and 4 behind a window's
    // end, at the exact start of a window, 6 before and 1 behind the next end, and at the very end
    // of the file.
    const std::vector<int64_t> places = {0, window - 3, window, 2 * window - 6, int64_t(text.size())};
    for (int64_t place : places) {
        SCOPED_TRACE(place);
        std::string content = text;
        content.insert(static_cast<size_t>(place), needle);
        CXmlPreprocessFile file(images_.get());
        ASSERT_TRUE(file.Open(WriteDocument(content)));
        int64_t position = 0;
        ASSERT_TRUE(file.FindText(position, needle));
        EXPECT_EQ(place, position);
        // The tag occurs once. A search from one character further must not find it again through
        // an overlap of two windows.
        ++position;
        EXPECT_FALSE(file.FindText(position, needle));
    }
}

TEST_F(XmlPreprocessFileTest, ImagesHeaderTable)
{
    // The mode is required and has to be a number; without it the header does not count as read. A
    // missing or unreadable count becomes 10, but a count of 0 that is written out stays 0. The
    // mode -1 becomes 255 in its unsigned byte.
    const struct {
        std::string tag;
        bool read;
        int mode;
        int count;
    } cases[] = {
        {"<Images SavePicType='0' Count='3'>", true, 0, 3},
        {"<Images Count='2' SavePicType='2'>", true, 2, 2},
        {"<Images SavePicType='1'>", true, 1, 10},
        {"<Images SavePicType=\"1\" Count=\"4\">", true, 1, 4},
        {"<Images Count='3'>", false, 255, 0},
        {"<Images SavePicType='x' Count='3'>", false, 255, 0},
        {"<Images SavePicType='-1' Count='0'>", true, 255, 0},
        {"<Images SavePicType='0' Count='many'>", true, 0, 10},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.tag);
        CXmlPreprocessFile file(images_.get());
        ASSERT_TRUE(file.Open(WriteDocument(Document(row.tag, ""))));
        uint8_t mode = 255;
        int count = 0;
        EXPECT_EQ(row.read, file.ReadImagesHeader(mode, count));
        if (row.read) {
            EXPECT_EQ(row.mode, mode);
            EXPECT_EQ(row.count, count);
        }
    }
    CXmlPreprocessFile file(images_.get());
    // A document with no Images tag at all gives the same answer as a header without a mode.
    ASSERT_TRUE(file.Open(WriteDocument("<QuilletDocument Version='1.0'><Tree/></QuilletDocument>")));
    uint8_t mode = 255;
    int count = 0;
    EXPECT_FALSE(file.ReadImagesHeader(mode, count));
}

TEST_F(XmlPreprocessFileTest, EmbeddedPicturesDecodeToTheirBytes)
{
    // A long extension and a large picture spanning several read windows
    // must not stop the reading of the pictures after them.
    const std::string small = MakeBytes(1, 1), large = MakeBytes(2, 300000), odd = MakeBytes(3, 1001);
    // The attributes come in either order, and the id 4000000000 is above the signed 32-bit limit
    // of 2147483647, so ids have to be read as unsigned. The white space put in after ten
    // characters of the last picture has to be skipped in decoding.
    const std::string entries = ImageEntry("ID='130' FileFormat='jpeg2000x'", Base64(small)) +
                                ImageEntry("FileFormat='png' ID='4000000000'", Base64(large)) +
                                ImageEntry("ID='7' FileFormat='jpg'", Base64(odd).insert(10, "\r\n\t "));
    const auto pairs = ReadAllImages(WriteDocument(Document("<Images SavePicType='0' Count='3'>", entries)));
    ASSERT_EQ(3u, pairs.size());
    const uint32_t fileIds[] = {130, 4000000000u, 7};
    const std::string* bytes[] = {&small, &large, &odd};
    const wchar_t* extensions[] = {L".jpeg2000x", L".png", L".jpg"};
    // The pairs come in the order of the file, not sorted by id: 130, 4000000000, 7.
    for (size_t i = 0; i < pairs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fileIds[i], pairs[i].fileId);
        ASSERT_NE(0u, pairs[i].newId);
        EXPECT_EQ(*bytes[i], ImageBytes(pairs[i].newId));
        const std::wstring path = images_->GetImagePath(pairs[i].newId);
        EXPECT_EQ(extensions[i], path.substr(path.rfind(L'.')));
        ExpectInsideCache(pairs[i].newId);
    }
}

TEST_F(XmlPreprocessFileTest, EachPictureIsReadOnceAndItsTextIsMarkedForTheXmlPassToPassOver)
{
    // A camera-sized picture spans several of the first pass's reads; the
    // template images after the table are found past the pictures' text.
    const std::string big = MakeBytes(4, 5 * 1024 * 1024 + 1), small = MakeBytes(5, 10);
    const std::string title = MakeBytes(6, 30);
    const std::string entries = ImageEntry("ID='1' FileFormat='jpg'", Base64(big)) +
                                ImageEntry("ID='2' FileFormat='png'", Base64(small));
    const std::string tail = "\t<TitleTemplate FileName='t.kvt' Title='T'>\n"
                             "\t\t<TitlePreview FileFormat='png'>\n" + Base64(title) + "\t\t</TitlePreview>\n"
                             "\t</TitleTemplate>\n";
    const std::string text = Document("<Images SavePicType='0' Count='2'>", entries, tail);
    KavImagePrepass result;
    ASSERT_TRUE(PreprocessImages(WriteDocument(text), result, nullptr));
    ASSERT_EQ(2u, result.pairs.size());
    EXPECT_EQ(big, ImageBytes(result.pairs[0].newId));
    EXPECT_EQ(small, ImageBytes(result.pairs[1].newId));
    EXPECT_EQ(title, ImageBytes(result.titlePreviewId));
    ASSERT_EQ(2u, result.pictureContents.size());
    const std::string* bytes[] = {&big, &small};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // The range is given in byte offsets of the file. They serve as indexes into the text here
        // because the file was written from it byte for byte.
        const auto [from, to, lineFeeds] = result.pictureContents[i];
        // The line end after the entry's start tag.
        EXPECT_EQ(1, lineFeeds);
        ASSERT_LT(from, to);
        ASSERT_LE(to, int64_t(text.size()));
        // Exactly the picture's text: from after its start tag up to its end tag.
        const std::string content = text.substr(size_t(from), size_t(to - from));
        EXPECT_EQ(std::string::npos, content.find('<'));
        EXPECT_EQ('>', text[size_t(from) - 1]);
        EXPECT_EQ(0u, text.compare(size_t(to), 8, "</Image>"));
        // Decoding does not make the text longer, so a buffer of the text's own size is enough.
        // Decode answers with the number of bytes it wrote, and the string is then cut to that.
        std::string decoded(content.size(), '\0');
        decoded.resize(size_t(CBase64::Decode(content.c_str(), reinterpret_cast<unsigned char*>(decoded.data()),
                                              int(content.size()))));
        EXPECT_EQ(*bytes[i], decoded);
    }
}

// The XML pass is told of a picture's text when the parser could find no
// fault in it (base64 and white space, wrapped over lines as other writers
// do, its line feeds counted); anything else is the parser's to judge. The
// picture is decoded either way.
TEST_F(XmlPreprocessFileTest, OnlyPlainPictureTextIsLeftOutOfTheXmlPass)
{
    const std::string bytes = MakeBytes(11, 300);
    std::string wrapped;
    const std::string text = Base64(bytes);
    // 300 bytes make 400 base64 characters, so lines of 76 give six line ends. With the line feed
    // put in front, the wrapped row expects 7; the carriage returns are not counted.
    for (size_t at = 0; at < text.size(); at += 76)
        wrapped += text.substr(at, 76) + "\r\n";
    // In the padded row the text is already complete, as 300 is a multiple of three. The extra
    // padding behind it must change neither the verdict nor the decoded bytes.
    const struct {
        const char* name;
        std::string content;
        bool passedOver;
        int64_t lineFeeds;
    } cases[] = {
        {"one line", text, true, 0},
        {"wrapped", "\n" + wrapped + "\t\t", true, 1 + int64_t(std::count(wrapped.begin(), wrapped.end(), '\n'))},
        {"padded and indented", "\t \t" + text + "==\n", true, 1},
        {"an entity", text.substr(0, 40) + "&amp;" + text.substr(40), false, 0},
        {"an undefined entity", text.substr(0, 40) + "&bogus;" + text.substr(40), false, 0},
        {"a control character", text.substr(0, 40) + "\x01" + text.substr(40), false, 0},
        {"the end mark of a text file", text.substr(0, 40) + "\x1a" + text.substr(40), false, 0},
        {"a letter outside ASCII", text.substr(0, 40) + "\xc3\xa9" + text.substr(40), false, 0},
        {"a character reference", text.substr(0, 40) + "&#65;" + text.substr(40), false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The entry is written by hand, because ImageEntry would add white space of its own and
        // change both the range and the count of line feeds.
        const std::string document =
            Document("<Images SavePicType='0' Count='1'>", "\t\t<Image ID='1' FileFormat='dat'>" + c.content + "</Image>\n");
        KavImagePrepass result;
        ASSERT_TRUE(PreprocessImages(WriteDocument(document), result, nullptr));
        ASSERT_EQ(1u, result.pairs.size());
        EXPECT_NE(0u, result.pairs[0].newId);
        // For the rows left to the parser the decoded bytes are not compared, only that a picture
        // was made. The letters of an entity's name are base64 letters too and may end up among
        // the bytes.
        if (!c.passedOver) {
            EXPECT_TRUE(result.pictureContents.empty());
            continue;
        }
        ASSERT_EQ(1u, result.pictureContents.size());
        const XmlSkippedRange range = result.pictureContents[0];
        EXPECT_EQ(c.content, document.substr(size_t(range.start), size_t(range.end - range.start)));
        EXPECT_EQ(c.lineFeeds, range.lineFeeds);
        EXPECT_EQ(bytes, ImageBytes(result.pairs[0].newId));
    }
}

// A table of many small entries is read once, whatever their number: a
// large read at each entry made 120,000 of them take half a minute.
TEST_F(XmlPreprocessFileTest, ManySmallEntriesAreReadOnce)
{
    const std::string small = Base64(MakeBytes(12, 6));
    std::string entries;
    const int kEntries = 3000;
    // The entries take turns: the remainder 0 gives an element with nothing between its tags, 1
    // gives a picture of six bytes and 2 gives white space only. The loop below therefore expects
    // a new id only where the remainder is 1.
    for (int i = 0; i < kEntries; ++i)
        entries += i % 3 ? ImageEntry("ID='" + std::to_string(i + 1) + "' FileFormat='jpg'", i % 3 == 1 ? small : "")
                         : "\t\t<Image ID='" + std::to_string(i + 1) + "' FileFormat='jpg'></Image>\n";
    const std::string text = Document("<Images SavePicType='0' Count='" + std::to_string(kEntries) + "'>", entries);
    CXmlPreprocessFile file(images_.get());
    ASSERT_TRUE(file.Open(WriteDocument(text)));
    int64_t position = 0;
    KavImagePair pair;
    int read = 0;
    while (file.ReadNextImage(position, pair)) {
        // The ids run from 1 without gaps, so an entry that was skipped or read twice shows at
        // once.
        EXPECT_EQ(uint32_t(read + 1), pair.fileId);
        EXPECT_EQ(read % 3 == 1, pair.newId != 0);
        ++read;
    }
    EXPECT_EQ(kEntries, read);
    // The scan for the tags and the entries' own reading: each byte about twice.
    EXPECT_LT(file.GetBytesRead(), int64_t(text.size()) * 3);
}

// An entry whose text holds no picture the raster library can read is
// marked, so that the load can name its pictures; one without text is no
// picture at all, not a damaged one.
TEST_F(XmlPreprocessFileTest, EntriesThatHoldNoPictureAreMarked)
{
    // Whether bytes are a picture is the library's judgement, so the marks below mean nothing
    // without it.
    ASSERT_TRUE(images_->IsLibraryLoaded());
    const std::wstring png = MakePictureFile(L"chart.png", L"png", 12, 8);
    ASSERT_FALSE(png.empty());
    const std::string picture = Base64(ReadFileBytes(png));
    // The two marks do not depend on each other. Bytes of no picture still go to a cache file and
    // get an id, and are marked as damaged as well. The cut picture keeps 24 characters, or 18
    // bytes: the 8 bytes of the PNG signature and the start of the header chunk. Asterisks are
    // text that decodes to nothing, so they are marked and get no id.
    const struct {
        const char* name;
        std::string content;
        bool damaged;
        bool decoded;
    } cases[] = {
        {"a picture", picture, false, true},
        {"wrapped picture", picture.substr(0, 10) + "\r\n" + picture.substr(10), false, true},
        {"bytes of no picture", Base64(MakeBytes(13, 200)), true, true},
        {"a cut picture", picture.substr(0, 24), true, true},
        {"nothing to decode", "****", true, false},
        {"white space", "\r\n\t\t", false, false},
        {"padding alone", "====", false, false},
    };
    std::string entries;
    for (size_t i = 0; i < std::size(cases); ++i)
        entries += ImageEntry("ID='" + std::to_string(i + 1) + "' FileFormat='png'", cases[i].content);
    const auto pairs = ReadAllImages(WriteDocument(Document("<Images SavePicType='0' Count='7'>", entries)));
    ASSERT_EQ(std::size(cases), pairs.size());
    for (size_t i = 0; i < pairs.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(cases[i].damaged, pairs[i].damaged);
        EXPECT_EQ(cases[i].decoded, pairs[i].newId != 0);
    }
}

// The pass looks for several tags from the file's start, most of them after
// the section tree: a search a tag read a large report five times over.
TEST_F(XmlPreprocessFileTest, TheFirstPassReadsALargeTreeOnce)
{
    std::string tree = "\t<Tree>\n";
    // The tree is full of ImageList and ImageListItem tags, which begin like the Image tag. None
    // of them may be taken for a picture entry, so exactly two pairs are expected below.
    for (int i = 0; tree.size() < 4 * 1024 * 1024; ++i)
        tree += "\t\t<Leaf ID='" + std::to_string(i) + "'>\n\t\t\t<ImageList>\n\t\t\t\t<ImageListItem ID='1'>\n"
                "\t\t\t\t</ImageListItem>\n\t\t\t</ImageList>\n\t\t\t<TextNote>\nA note &amp; more text</TextNote>\n"
                "\t\t</Leaf>\n";
    tree += "\t</Tree>\n";
    const std::string small = MakeBytes(5, 10);
    const std::string text = "<?xml version='1.0' encoding='UTF-8'?>\n<QuilletDocument Version='1.0'>\n" + tree +
                             "\t<Images SavePicType='0' Count='2'>\n" +
                             ImageEntry("ID='1' FileFormat='png'", Base64(small)) +
                             ImageEntry("ID='2' FileFormat='png'", Base64(small)) + "\t</Images>\n"
                             "\t<LeafTemplate ID='3' FileName='a.kvl'>\n\t</LeafTemplate>\n</QuilletDocument>\n";
    const std::wstring path = WriteDocument(text);
    // What the document's first pass does, on a file whose reads are counted.
    CXmlPreprocessFile file(images_.get());
    ASSERT_TRUE(file.Open(path));
    uint8_t mode = 255;
    int count = 0;
    ASSERT_TRUE(file.ReadImagesHeader(mode, count));
    int64_t position = 0;
    KavImagePair pair;
    std::vector<KavImagePair> pairs;
    while (file.ReadNextImage(position, pair))
        pairs.push_back(pair);
    uint32_t preview = 0, background = 0;
    // A document without a title template is no failure: the call answers true and the ids stay 0.
    ASSERT_TRUE(file.ReadTitleTemplateImages(preview, background));
    // The search for the page templates begins at the file's start again. The limit on the bytes
    // read holds only if this does not read the tree a second time.
    position = 0;
    KavLeafImageRecord record;
    std::vector<KavLeafImageRecord> records;
    while (file.ReadNextLeafTemplateImages(position, record))
        records.push_back(record);
    ASSERT_EQ(2u, pairs.size());
    EXPECT_EQ(small, ImageBytes(pairs[1].newId));
    EXPECT_EQ(0u, preview);
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ(3, records[0].key);
    // The tree once, and a read window after each tag the pass takes apart.
    EXPECT_LT(file.GetBytesRead(), int64_t(text.size()) * 5 / 4);
}

// The parser reads beside the pass up to where the pass has found no
// picture: never past the first picture entry, and all of a file without one.
TEST_F(XmlPreprocessFileTest, TheScanTellsHowFarNoPictureContentLies)
{
    std::string tree = "<?xml version='1.0' encoding='UTF-8'?>\n<QuilletDocument Version='1.0'>\n\t<Tree>\n";
    for (int i = 0; tree.size() < 1024 * 1024; ++i)
        tree += "\t\t<Leaf ID='" + std::to_string(i) + "'>\n\t\t</Leaf>\n";
    tree += "\t</Tree>\n";
    const std::string small = MakeBytes(5, 10);
    const std::string withPictures = tree + "\t<Images SavePicType='0' Count='1'>\n" +
                                     ImageEntry("ID='1' FileFormat='png'", Base64(small)) +
                                     "\t</Images>\n</QuilletDocument>\n";
    const std::string without = tree + "</QuilletDocument>\n";
    // The blank in the searched text keeps the Images tag from matching, so the limit lies at the
    // first entry itself. Without a picture table it is the length of the whole file.
    const struct {
        const std::string* text;
        int64_t free;  // how far no picture's content lies
    } cases[] = {{&withPictures, int64_t(withPictures.find("<Image "))}, {&without, int64_t(without.size())}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.free);
        CXmlPreprocessFile file(images_.get());
        ASSERT_TRUE(file.Open(WriteDocument(*c.text)));
        std::vector<int64_t> told;
        // The watcher is set before the first read, so that it hears of the scan from its
        // beginning.
        file.SetScanWatcher([&](int64_t free) { told.push_back(free); });
        uint8_t mode = 255;
        int count = 0;
        file.ReadImagesHeader(mode, count);
        int64_t position = 0;
        KavImagePair pair;
        while (file.ReadNextImage(position, pair)) {
        }
        ASSERT_GT(told.size(), 2u);  // as the scan goes, not once at its end
        // The reported positions never go back, so a reader may act on each one as soon as it is
        // told. The last one has to reach the limit exactly: less would hold the parser back, and
        // more would let it run into picture text.
        EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
        EXPECT_LE(told.back(), c.free);
        EXPECT_EQ(*std::max_element(told.begin(), told.end()), c.free);
    }
}

TEST_F(XmlPreprocessFileTest, ManyPicturesTakeTheMemoryOfOne)
{
    // A report of camera photos is read picture after picture through the
    // same memory: memory of its own for each picture is cleared by the
    // system before the read overwrites it, which cost a 200-photo report
    // more time than its reading.
    auto bytesAskedFor = [&](int pictures) {
        std::string entries;
        for (int i = 0; i < pictures; ++i)
            entries += ImageEntry("ID='" + std::to_string(i + 1) + "' FileFormat='jpg'", Base64(MakeBytes(i, 1 << 20)));
        const std::wstring path = WriteDocument(Document("<Images SavePicType='0' Count='" +
                                                             std::to_string(pictures) + "'>", entries),
                                                L"pictures" + std::to_wstring(pictures) + L".kvd");
        CXmlPreprocessFile file(images_.get());
        EXPECT_TRUE(file.Open(path));
        // The counting starts once the document is written and opened, so that building the test
        // data does not count as memory used for reading.
        AllocationCount count;
        int64_t position = 0;
        KavImagePair pair;
        int read = 0;
        // An entry without a new id ends the loop as well, so a picture that failed to decode
        // shows up in the count below.
        while (file.ReadNextImage(position, pair) && pair.newId)
            ++read;
        EXPECT_EQ(pictures, read);
        return count.Bytes();
    };
    const size_t one = bytesAskedFor(1);
    const size_t eight = bytesAskedFor(8);
    // A single picture has to account for more than its own 1 MiB. This proves that the counter
    // sees the picture memory; without it the next limit could hold for a counter that sees
    // nothing.
    EXPECT_GT(one, size_t(1) << 20);
    // Seven further pictures may ask for no more than a quarter of what the first one took, which
    // leaves no room for a buffer per picture.
    EXPECT_LT(eight, one + one / 4) << "one picture: " << one << " bytes, eight: " << eight;
}

TEST_F(XmlPreprocessFileTest, EmptyOrBrokenEntriesKeepTheirPlaceAndTheRestIsRead)
{
    const std::string a = MakeBytes(4, 50), b = MakeBytes(5, 60);
    const std::string entries = "\t\t<Image ID='1' FileFormat='jpg'></Image>\n" +      // no content at all
                                ImageEntry("ID='2' FileFormat='jpg'", "") +             // indentation only
                                "\t\t<Image ID='3' FileFormat='jpg'>\n" +                // no end tag
                                ImageEntry("ID='4' FileFormat='jpg'", Base64(a)) +
                                ImageEntry("ID='5' FileFormat='..\\..\\..\\evil'", Base64(b)) +
                                ImageEntry("ID='6' FileFormat='jpg'", "====");
    const auto pairs = ReadAllImages(WriteDocument(Document("<Images SavePicType='0' Count='6'>", entries)));
    ASSERT_EQ(6u, pairs.size());
    // Each entry yields a pair with its file id, even if no picture came of it, so later entries
    // are still matched to their own ids.
    for (uint32_t i = 0; i < 6; ++i)
        EXPECT_EQ(i + 1, pairs[i].fileId);
    EXPECT_EQ(0u, pairs[0].newId);
    EXPECT_EQ(0u, pairs[1].newId);
    // The third entry has no end tag. Its content has to stop before the next entry, or it would
    // swallow the fourth picture, which is expected whole below.
    EXPECT_EQ(0u, pairs[2].newId);
    EXPECT_EQ(a, ImageBytes(pairs[3].newId));
    EXPECT_EQ(b, ImageBytes(pairs[4].newId));
    // The file format of this entry is a path that climbs out of the folder. The picture is kept,
    // but its file has to stay directly in the cache folder.
    ExpectInsideCache(pairs[4].newId);
    EXPECT_EQ(0u, pairs[5].newId);
}

TEST_F(XmlPreprocessFileTest, DamagedEntriesEndTheReadingWithoutLosingEarlierPictures)
{
    const std::string a = MakeBytes(6, 90);
    const std::string good = ImageEntry("ID='1' FileFormat='jpg'", Base64(a));
    // Unlike an entry with empty content, an entry without a usable id or format ends the reading.
    // 99999999999 is above 4294967295 and does not fit an id of 32 bits. In the row with the
    // unterminated quote, the quote after jpg opens a value that runs through 200,000 letters to
    // the end of the file.
    const struct {
        const char* name;
        std::string tail;
    } cases[] = {
        {"id missing", ImageEntry("FileFormat='jpg'", Base64(a))},
        {"id not a number", ImageEntry("ID='x1' FileFormat='jpg'", Base64(a))},
        {"id too large", ImageEntry("ID='99999999999' FileFormat='jpg'", Base64(a))},
        {"format missing", ImageEntry("ID='2'", Base64(a))},
        {"unterminated quote", "\t\t<Image ID='2 FileFormat='jpg'>" + std::string(200000, 'A')},
        {"cut inside the text", "\t\t<Image ID='2' FileFormat='jpg'>\n" + Base64(a).substr(0, 40)},
        {"cut inside the tag", "\t\t<Image ID='2' File"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // The text is written without any closing tags, so in the cut cases the file ends right
        // inside the entry.
        const std::wstring path = WriteDocument("<Images SavePicType='0' Count='2'>\n" + good + row.tail);
        const auto pairs = ReadAllImages(path);
        // The good entry in front has to come out whole in each case, and the damaged one must not
        // add a pair.
        ASSERT_EQ(1u, pairs.size());
        EXPECT_EQ(a, ImageBytes(pairs[0].newId));
    }
}

TEST_F(XmlPreprocessFileTest, TemplateImagesOfADocument)
{
    const std::string title = MakeBytes(7, 40), background = MakeBytes(8, 41);
    const std::string leafA = MakeBytes(9, 42), leafB = MakeBytes(10, 43);
    const std::string longName(400, 'n');
    const std::string tail =
        "\t<TitleTemplate FileName='t.kvt' Title='T'>\n"
        "\t\t<TitlePreview FileFormat='png'>\n" + Base64(title) + "\t\t</TitlePreview>\n"
        "\t\t<TitleBgImage FileFormat='jpg'>\n" + Base64(background) + "\t\t</TitleBgImage>\n"
        "\t</TitleTemplate>\n"
        // Name and title push the preview far beyond the start tag.
        "\t<LeafTemplate ID='3' FileName='" + longName + ".kvl' Title='" + longName + "'>\n"
        "\t\t<LeafPreview FileFormat='png'>\n" + Base64(leafA) + "\t\t</LeafPreview>\n"
        "\t\t<LeafRectArray/>\n\t</LeafTemplate>\n"
        // Rectangles only: the next reference's images are not this one's.
        "\t<LeafTemplate ID='4' FileName='b.kvl' Title='B'>\n\t\t<LeafRectArray/>\n\t</LeafTemplate>\n"
        "\t<LeafTemplate ID='5' FileName='c.kvl' Title='C'>\n"
        "\t\t<LeafBgImage FileFormat='bmp'>\n" + Base64(leafB) + "\t\t</LeafBgImage>\n"
        "\t</LeafTemplate>\n";
    const std::wstring path = WriteDocument(Document("<Images SavePicType='1' Count='0'>", "", tail));

    // The save mode is 1 here and the picture table is empty. The images of the templates are
    // decoded all the same, since they stand in the document as base64 in this mode too.
    KavImagePrepass result;
    ASSERT_TRUE(PreprocessImages(path, result, nullptr));
    EXPECT_EQ(1, result.mode);
    EXPECT_TRUE(result.pairs.empty());
    EXPECT_EQ(title, ImageBytes(result.titlePreviewId));
    EXPECT_EQ(background, ImageBytes(result.titleBackgroundId));
    // Each page template reference gives one record in the order of the file, even without images.
    // The record with key 4 has both ids at 0, although the next reference has a background.
    ASSERT_EQ(3u, result.leafRecords.size());
    EXPECT_EQ(3, result.leafRecords[0].key);
    EXPECT_EQ(leafA, ImageBytes(result.leafRecords[0].previewId));
    EXPECT_EQ(0u, result.leafRecords[0].backgroundId);
    EXPECT_EQ(4, result.leafRecords[1].key);
    EXPECT_EQ(0u, result.leafRecords[1].previewId);
    EXPECT_EQ(0u, result.leafRecords[1].backgroundId);
    EXPECT_EQ(5, result.leafRecords[2].key);
    EXPECT_EQ(0u, result.leafRecords[2].previewId);
    EXPECT_EQ(leafB, ImageBytes(result.leafRecords[2].backgroundId));
}

// Counts the steps of the stages it is given.
class CountingProgress : public CQVProgressInterface {
public:
    // Counts apart from the position, so only a call of SetPos can move the position that the test
    // looks at.
    void StepIt() override { ++steps; }
    int GetPos() override { return position; }
    void SetPos(int value) override { position = value; }
    int GetUpperLimit() override { return 1000; }
    int steps = 0;
    int position = 0;
};

TEST_F(XmlPreprocessFileTest, DocumentFirstPassInModeZero)
{
    const std::string a = MakeBytes(11, 70), b = MakeBytes(12, 71);
    const std::string entries = ImageEntry("ID='10' FileFormat='jpg'", Base64(a)) +
                                ImageEntry("ID='20' FileFormat='png'", Base64(b));
    // A path outside the ANSI code page.
    const std::wstring path = WriteDocument(Document("<Images SavePicType='0' Count='2'>", entries),
                                            L"\x65e5\x672c-\x0416.kvd");
    CountingProgress progress;
    KavImagePrepass result;
    ASSERT_TRUE(PreprocessImages(path, result, &progress));
    // The share is not overridden in this class, so it tells what the pass itself set on the
    // interface.
    EXPECT_DOUBLE_EQ(0.8, progress.GetStageShare());
    EXPECT_GT(progress.position, 0);
    EXPECT_EQ(0, result.mode);
    ASSERT_EQ(2u, result.pairs.size());
    EXPECT_EQ(10u, result.pairs[0].fileId);
    EXPECT_EQ(a, ImageBytes(result.pairs[0].newId));
    EXPECT_EQ(20u, result.pairs[1].fileId);
    EXPECT_EQ(b, ImageBytes(result.pairs[1].newId));
    EXPECT_EQ(0u, result.titlePreviewId);
    EXPECT_TRUE(result.leafRecords.empty());
}

TEST_F(XmlPreprocessFileTest, PicturesAreNotDecodedInOtherModes)
{
    // In mode 1 the entry's content is a path and there is no file format. The pass has to leave
    // the table alone instead of trying to decode the path.
    const std::string entries = ImageEntry("ID='10'", "C:\\Pictures\\a.jpg");
    KavImagePrepass result;
    ASSERT_TRUE(PreprocessImages(WriteDocument(Document("<Images SavePicType='1' Count='1'>", entries)), result,
                                 nullptr));
    EXPECT_EQ(1, result.mode);
    EXPECT_TRUE(result.pairs.empty());
}

TEST_F(XmlPreprocessFileTest, FileWithoutPictureTableLoadsAsModeZero)
{
    KavImagePrepass result;
    ASSERT_TRUE(PreprocessImages(WriteDocument("<QuilletDocument Version='1.0'>\n</QuilletDocument>\n"), result,
                                 nullptr));
    // 255 stands for a document in which no picture table was found. It is not kept as a save
    // mode: SaveModeAfterLoad turns it into 0.
    EXPECT_EQ(255, result.mode);
    EXPECT_EQ(0, SaveModeAfterLoad(result.mode));
}

TEST_F(XmlPreprocessFileTest, MissingFileFailsTheFirstPass)
{
    KavImagePrepass result;
    // The mode is set to 0 beforehand, so the 255 below has to come from the failed pass and not
    // from the start value.
    result.mode = 0;
    EXPECT_FALSE(PreprocessImages(temp_.File(L"missing.kvd"), result, nullptr));
    EXPECT_EQ(255, result.mode);
    CXmlPreprocessFile file(images_.get());
    EXPECT_FALSE(file.Open(temp_.File(L"missing.kvd")));
    int64_t position = 0;
    KavImagePair pair;
    // Asking for pictures after a failed Open has to end at once with false, so a loop over the
    // entries needs no check of its own.
    EXPECT_FALSE(file.ReadNextImage(position, pair));
}

TEST_F(XmlPreprocessFileTest, ImagesOfTemplateFiles)
{
    const std::string preview = MakeBytes(13, 33), background = MakeBytes(14, 34);
    const struct {
        const char* name;
        bool titlePage;
        std::string text;
        bool hasPreview;
    } cases[] = {
        {"title page", true,
         "<TitleTemplate Title='T'>\n<TitlePreview FileFormat='png'>\n" + Base64(preview) +
             "</TitlePreview>\n<TitleBgImage FileFormat='jpg'>\n" + Base64(background) +
             "</TitleBgImage>\n</TitleTemplate>\n",
         true},
        {"page", false,
         "<LeafTemplate Title='L'>\n<LeafPreview FileFormat='png'>\n" + Base64(preview) +
             "</LeafPreview>\n<LeafBgImage FileFormat='jpg'>\n" + Base64(background) +
             "</LeafBgImage>\n</LeafTemplate>\n",
         true},
        {"page without preview", false,
         "<LeafTemplate Title='L'>\n<LeafBgImage FileFormat='jpg'>\n" + Base64(background) +
             "</LeafBgImage>\n</LeafTemplate>\n",
         false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        CKavPageTemplate page;
        CKavTitlePageTemplate titlePage;
        // One side is cast to the base class because pointers to the two template classes have no
        // common type for the conditional operator.
        CKavTemplate* target = row.titlePage ? static_cast<CKavTemplate*>(&titlePage) : &page;
        // The preset id has to be replaced in each case. A template without a preview must end
        // with 0 and not keep the id of an earlier picture.
        target->SetPreviewImageId(99);
        CXmlPreprocessFile file(images_.get());
        ASSERT_TRUE(file.Open(WriteDocument(row.text, L"t.kvx")));
        ASSERT_TRUE(file.ReadTemplateImages(target));
        if (row.hasPreview)
            EXPECT_EQ(preview, ImageBytes(static_cast<uint32_t>(target->GetPreviewImageId())));
        else
            EXPECT_EQ(0, target->GetPreviewImageId());
        EXPECT_EQ(background, ImageBytes(static_cast<uint32_t>(target->GetBackgroundImageId())));
    }
}

} // namespace
