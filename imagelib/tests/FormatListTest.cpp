// The format list and the configuration files of the library's start-up.

#include "RasterLibrary.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>

namespace {

// These are resource names inside the library as well as file names on disk. Keep the bound equal
// to the number of entries: a shorter list would leave null pointers at the end, and
// ExtractConfiguration passes each entry to strlen.
const char* const kConfigNames[10] = {"codecs.rcf", "colors.rcf",     "configure.rcf", "filters.rcf", "english.rcf",
                                      "locale.rcf", "log.rcf",        "signatures.rcf", "fonts.rcf",  "fonts-extra.rcf"};

// Writes the library's ten resources into the folder, as the image manager does.
void ExtractConfiguration(const TempFolder& folder)
{
    // The resources are looked up in the library's own module; a null module would search the test
    // program instead.
    HMODULE module = RasterLibrary::Get().module;
    for (const char* name : kConfigNames) {
        const std::wstring wide(name, name + std::strlen(name));
        HRSRC found = FindResourceW(module, wide.c_str(), L"RasterConfig");
        ASSERT_NE(nullptr, found) << name;
        const DWORD size = SizeofResource(module, found);
        ASSERT_GT(size, 0u) << name;
        // The locked pointer refers to memory of the loaded module and is not freed. The bytes are
        // copied into a vector before they are written.
        const uint8_t* data = static_cast<const uint8_t*>(LockResource(LoadResource(module, found)));
        ASSERT_NE(nullptr, data) << name;
        WriteBytes(folder.File(wide), std::vector<uint8_t>(data, data + size));
    }
}

// Back to the built-in settings: a start-up without configuration.
void ResetSettings()
{
    // Settings stay in the library from one call to the next. A test that changes them has to end
    // with this call, or later tests would run with its colours, names or limits. The start-up
    // returns 0 for the missing file, and that result is of no interest here.
    RasterLibrary::Get().Marvok_InitializeRaster("C:\\no such folder\\configure.rcf");
}

// The name is copied before the list is disposed of, because the records belong to the list. The
// comparison is case-sensitive, an extension that is not listed gives an empty string, and the
// last match would win if two records shared one.
std::wstring FormatNameOf(const char* extension)
{
    const RasterLibrary& lib = RasterLibrary::Get();
    RasterFormatRecord* list = lib.CreateFormatList();
    std::wstring found;
    for (RasterFormatRecord* r = list; r; r = r->next)
        for (RasterExtensionRecord* e = r->extensions; e; e = e->next)
            if (std::string(e->extension) == extension)
                found = r->name;
    lib.DisposeFormatList(list);
    return found;
}

} // namespace

TEST(RasterFormatList, ListsPictureFormatsWithLowerCaseExtensions)
{
    const RasterLibrary& lib = RasterLibrary::Get();
    RasterFormatRecord* list = lib.CreateFormatList();
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(nullptr, list->previous);
    std::set<std::string> extensions;
    int records = 0;
    // The list is linked both ways, so each step also checks that the next record points back to
    // this one. The extensions inside a record follow the same rule, and both chains start with a
    // null previous pointer.
    for (RasterFormatRecord* r = list; r; r = r->next, ++records) {
        EXPECT_EQ(RASTER_FORMAT_KIND_PICTURE, r->kind);
        ASSERT_NE(nullptr, r->name);
        EXPECT_NE(L'\0', r->name[0]);
        EXPECT_EQ(0, r->flagA);
        EXPECT_EQ(0, r->flagB);
        if (r->next) {
            EXPECT_EQ(r, r->next->previous);
        }
        ASSERT_NE(nullptr, r->extensions);
        EXPECT_EQ(nullptr, r->extensions->previous);
        for (RasterExtensionRecord* e = r->extensions; e; e = e->next) {
            ASSERT_NE(nullptr, e->extension);
            for (const char* c = e->extension; *c; ++c)
                EXPECT_FALSE(std::isupper(static_cast<unsigned char>(*c))) << e->extension;
            EXPECT_EQ(1, e->canRead);
            EXPECT_EQ(1, e->canWrite);
            EXPECT_NE(0u, e->typeCode);
            if (e->next) {
                EXPECT_EQ(e, e->next->previous);
            }
            extensions.insert(e->extension);
        }
    }
    lib.DisposeFormatList(list);
    // Eight extensions in five records means that some formats carry several extensions in one
    // record.
    EXPECT_EQ(5, records);
    EXPECT_EQ((std::set<std::string>{"bmp", "gif", "jpe", "jpeg", "jpg", "png", "tif", "tiff"}), extensions);
    // Disposing of a null list has to be accepted.
    lib.DisposeFormatList(nullptr);
}

TEST(RasterConfiguration, StartUpReadsTheTenResourcesWrittenOut)
{
    TempFolder folder;
    ExtractConfiguration(folder);
    const RasterLibrary& lib = RasterLibrary::Get();
    EXPECT_EQ(1, lib.Marvok_InitializeRaster(folder.FileA("configure.rcf").c_str()));
    EXPECT_EQ(L"JPEG Picture", FormatNameOf("jpg"));

    // Settings of our own change what the entries do.
    const std::string colours = "background=255 0 0";
    WriteBytes(folder.File(L"colors.rcf"), std::vector<uint8_t>(colours.begin(), colours.end()));
    const std::string names = "# renamed\nname.png = Network Pictures\nname.tif = \n";
    WriteBytes(folder.File(L"english.rcf"), std::vector<uint8_t>(names.begin(), names.end()));
    // The files are read at start-up, so the new texts take effect only after this second call. It
    // is given the path of configure.rcf alone, and the other files are found beside it.
    EXPECT_EQ(1, lib.Marvok_InitializeRaster(folder.FileA("configure.rcf").c_str()));
    EXPECT_EQ(L"Network Pictures", FormatNameOf("png"));
    EXPECT_EQ(L"TIFF Picture", FormatNameOf("tif")) << "an empty name keeps the built-in one";
    // 10 x 10 pixels of 4 bytes make the 400 bytes. Turning the square by 45 degrees leaves the
    // corners of the result uncovered, which brings out the background colour.
    Pixels white{10, 10, std::vector<uint8_t>(400, 255)};
    Picture turned = Rotate(white, 45);
    ASSERT_FALSE(turned.Empty());
    EXPECT_EQ(0, turned.Pixel(0, 0)[0]);
    EXPECT_EQ(255, turned.Pixel(0, 0)[2]) << "corners take the configured colour (red)";

    ResetSettings();
    turned = Rotate(white, 45);
    EXPECT_EQ(255, turned.Pixel(0, 0)[0]);
    EXPECT_EQ(L"Portable Network Graphics", FormatNameOf("png"));
}

TEST(RasterConfiguration, BadOrMissingFilesKeepTheBuiltInSettings)
{
    TempFolder folder;
    const RasterLibrary& lib = RasterLibrary::Get();
    EXPECT_EQ(0, lib.Marvok_InitializeRaster(folder.FileA("configure.rcf").c_str()));
    EXPECT_EQ(0, lib.Marvok_InitializeRaster(nullptr));
    EXPECT_EQ(0, lib.Marvok_InitializeRaster(""));

    // Limits that are nonsense are passed over; a lower limit is obeyed.
    const std::string text = "max-pixels = -5\nmax-side = lots\njpeg-quality = 900\nbackground = 1 2\nno equals sign\n";
    WriteBytes(folder.File(L"configure.rcf"), std::vector<uint8_t>(text.begin(), text.end()));
    EXPECT_EQ(1, lib.Marvok_InitializeRaster(folder.FileA("configure.rcf").c_str()));
    Pixels pixels = BlockPattern(300, 200, 10);
    EXPECT_FALSE(Resize(pixels, 1000, 1000).Empty());
    Pixels white{10, 10, std::vector<uint8_t>(400, 255)};
    EXPECT_EQ(255, Rotate(white, 45).Pixel(0, 0)[0]);

    // The limit applies to source and result alike. With 1000 pixels allowed, 20 x 20 = 400 may
    // shrink to 100 but not grow to 10000, and the 300 x 200 source with its 60000 pixels is
    // refused even for a 10 x 10 result.
    const std::string lower = "max-pixels = 1000\n";
    WriteBytes(folder.File(L"configure.rcf"), std::vector<uint8_t>(lower.begin(), lower.end()));
    EXPECT_EQ(1, lib.Marvok_InitializeRaster(folder.FileA("configure.rcf").c_str()));
    const Pixels small = BlockPattern(20, 20, 5);
    EXPECT_TRUE(Resize(small, 100, 100).Empty());
    EXPECT_FALSE(Resize(small, 10, 10).Empty());
    EXPECT_TRUE(Resize(pixels, 10, 10).Empty()) << "the source is over the limit too";
    ResetSettings();
    EXPECT_FALSE(Resize(small, 100, 100).Empty());
}
