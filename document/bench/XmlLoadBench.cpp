// Reads a report document through the document's own load path: the
// serializer's first pass, the archive and the document's tag table, which
// build the sections, pictures and notes. The document is made by the
// program too: a tree of sections with rich-text notes, pictures and page
// templates, saved by the serializer.
//   xml_load_bench write FILE [megabytes]   makes the document (50 MB)
//   xml_load_bench load FILE [FOLDER]       loads it once (what compare_xmllint.sh times, as a
//                                           whole process);
//                                           FOLDER: for the image cache and the
//                                           templates, left for the caller to remove
//   xml_load_bench inside FILE [runs]       loads it beside libxml2's own push
//                                           parse of the file, in one process,
//                                           and prints the processor times
//   xml_load_bench start                    nothing: Wine's start-up alone
// Run under Wine: scripts/wine-run.sh build build/document/bench/xml_load_bench.exe ...

#include "base/images/ImageDecoding.h"
#include "base/images/ImageManager.h"
#include "document/commands/BaseDocument.h"
#include "document/files/KavTags.h"
#include "document/files/XmlSerializer.h"
#include "document/model/DocProperties.h"
#include "document/model/Picture.h"
#include "document/model/Section.h"
#include "document/model/Template.h"
#include "document/model/TemplateManager.h"
#include "document/model/TextNote.h"
#include "document/xml/NewXmlArch.h"
#include "document/xml/XmlParserInterface.h"
#include "testenv/support/TempFolder.h"
#include "testenv/support/TestPictures.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// The processor time of the process, all its threads (a load reads on
// three): on a machine shared with other work the wall clock counts the
// waits for a processor as well.
double ProcessSeconds()
{
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user))
        return 0;
    auto ticks = [](const FILETIME& t) { return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return double(ticks(kernel) + ticks(user)) / 1e7;
}

double WallSeconds()
{
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return double(now.QuadPart) / double(frequency.QuadPart);
}

struct Times {
    double cpu = 0;
    double wall = 0;
};

class Stopwatch {
public:
    Stopwatch() : cpu_(ProcessSeconds()), wall_(WallSeconds()) {}
    Times Elapsed() const { return {ProcessSeconds() - cpu_, WallSeconds() - wall_}; }

private:
    double cpu_;
    double wall_;
};

// An image manager whose cache lives in a folder of its own, removed afterwards.
class BenchImages {
public:
    BenchImages()
    {
        ImageManagerSetup setup;
        setup.cacheParentFolder = folder_.Path();
        images_ = std::make_unique<CImageManager>(setup);
    }
    // The manager lets go of its cache before the folder goes.
    ~BenchImages() { images_.reset(); }
    CImageManager& Images() { return *images_; }
    const std::wstring& Folder() const { return folder_.Path(); }

private:
    TempFolder folder_;
    std::unique_ptr<CImageManager> images_;
};

TextCharFormat CharRun(int length, uint8_t style, uint16_t size, int font, QVColor color)
{
    TextCharFormat run;
    run.Reset();
    run.length = length;
    run.style = style;
    run.size = size;
    run.font = font;
    run.color = color;
    return run;
}

TextParaFormat ParaRun(int length, float left, float first, uint8_t alignment)
{
    TextParaFormat run;
    run.Reset();
    run.length = length;
    run.leftIndent = left;
    run.firstLineIndent = first;
    run.alignment = alignment;
    run.spaceAfter = 2;
    return run;
}

// A note of two paragraphs in four character runs, with accented letters
// and markup characters as a report's text has them.
void FillNote(CKavSection& section, int number)
{
    std::wstring first = L"Day " + std::to_wstring(number) +
                         L": the caf\u00e9 by the harbour opened at eight; we walked the quay & counted "
                         L"the boats <twelve of them>, then followed the old road up to the church.";
    std::wstring second = L"Weather: rain until noon, then sun. The market sold fish, bread and "
                          L"\u00e9clairs; the museum was closed for the season. Notes for the next visit: "
                          L"take the early ferry, book the room with the view, bring a wider lens.";
    std::wstring text = first + L"\n" + second;
    CKavTextNote* note = section.GetNote();
    note->ReplaceString(text.c_str(), static_cast<int>(text.size()), 0, note->GetLength());
    const int a = 8, b = static_cast<int>(first.size()) + 1 - a;
    const int c = 40, d = static_cast<int>(second.size()) - c;
    note->AppendCharRun(std::make_unique<TextCharFormat>(CharRun(a, 1, 14, 1, QVColor::FromRgb(120, 20, 20))));
    note->AppendCharRun(std::make_unique<TextCharFormat>(CharRun(b, 0, 10, 0, QVColor::FromRgb(0, 0, 0))));
    note->AppendCharRun(std::make_unique<TextCharFormat>(CharRun(c, 2, 10, 0, QVColor::FromRgb(0, 0, 160))));
    note->AppendCharRun(std::make_unique<TextCharFormat>(CharRun(d, 0, 10, 0, QVColor::FromRgb(0, 0, 0))));
    note->AppendParaRun(std::make_unique<TextParaFormat>(ParaRun(static_cast<int>(first.size()) + 1, 0, 12.5f, 0)));
    note->AppendParaRun(std::make_unique<TextParaFormat>(ParaRun(static_cast<int>(second.size()), 18, 0, 3)));
}

// A small photo of colour fields under noise, each its own (some 16 KB as
// a JPEG).
RasterImagePtr MakePhoto(int seed)
{
    constexpr int width = 160, height = 120, stride = width * 4;
    RasterImagePtr image = AllocateRasterImage(RASTER_IMAGE_HEADER_SIZE + size_t(stride) * height);
    if (!image)
        return nullptr;
    image->width = width;
    image->height = height;
    image->bytesPerRow = stride;
    FillNoisyFields(RasterImagePixels(image.get()), width, height, stride, seed + 1);
    return image;
}

CQVRefPtr<CKavSection> AddSection(const CQVRefPtr<CKavSection>& parent, const std::wstring& title)
{
    CQVRefPtr<CKavSection> child(new CKavSection(parent, title.c_str()));
    parent->InsertChild(child, parent->GetChildren().empty() ? nullptr : parent->GetChildren().back());
    return child;
}

void AddPicture(const CQVRefPtr<CKavSection>& section, uint32_t id, int number)
{
    CQVRefPtr<CKavPicture> picture(new CKavPicture(section));
    picture->SetImageId(static_cast<int32_t>(id));
    picture->SetDescription(L"Photo " + std::to_wstring(number) + L", looking north");
    picture->SetAngle(number % 4 * 90);
    picture->SetUseDescription(1);
    picture->SetNewPage(number % 5 == 0);
    section->AppendPictures({picture});
}

// Chapters of ten sections under the root, every section with a note and
// two pictures, every chapter on a page template of its own: as many as
// reach the size.
int WriteDocument(const std::wstring& path, size_t megabytes)
{
    BenchImages bench;
    // A few small photos, real JPEGs that the program's open decodes as it
    // does a user's, shared by all sections.
    bench.Images().InitializeLibrary();
    std::vector<uint32_t> ids;
    for (int i = 0; i < 20; ++i) {
        const std::wstring file = bench.Folder() + L"\\photo" + std::to_wstring(i) + L".jpg";
        RasterImagePtr photo = MakePhoto(i);
        if (!photo || !SaveImageFile(bench.Images().GetLibrary(), file, photo.get(), 85, "jpg")) {
            std::fprintf(stderr, "could not write the photo %ls\n", file.c_str());
            return 1;
        }
        ids.push_back(bench.Images().AddImageFile(file));
    }

    CKavTemplateManager::Instance().RemoveAll();
    for (int i = 0; i < 4; ++i) {
        auto layout = std::make_unique<CKavPageTemplate>();
        layout->SetFileName(L"bench-layout" + std::to_wstring(i) + L".kvl");
        layout->SetTitle(L"Layout " + std::to_wstring(i));
        layout->AddRect(1, DoubleRect{0.1, 0.05, 0.9, 0.1});
        layout->AddRect(3, DoubleRect{0.1, 0.15, 0.9, 0.55 + 0.05 * i});
        layout->AddRect(4, DoubleRect{0.1, 0.6 + 0.05 * i, 0.9, 0.95});
        CKavTemplateManager::Instance().AddPageTemplate(std::move(layout));
    }

    CKavBaseDocument document;
    CKavDocProperties& properties = document.GetProperties();
    properties.SetTitle(L"A year on the coast");
    properties.SetAuthor(L"A. Writer");
    properties.GetFontTable().AddName(L"Arial", false);
    properties.GetFontTable().AddName(L"Times New Roman", false);
    CQVRefPtr<CKavSection> root = document.GetRoot();
    root->SetTitle(L"A year on the coast");
    FillNote(*root, 0);

    // About 1.8 KB a section as written.
    const size_t sections = megabytes * 1024 * 1024 / 1800;
    int number = 0;
    for (int chapter = 0; static_cast<size_t>(number) < sections; ++chapter) {
        CQVRefPtr<CKavSection> part = AddSection(root, L"Chapter " + std::to_wstring(chapter + 1) + L" \u2013 caf\u00e9s");
        part->SetUseOwnTemplate(true);
        part->SetTemplateName(L"bench-layout" + std::to_wstring(chapter % 4) + L".kvl");
        FillNote(*part, ++number);
        for (int i = 0; i < 10; ++i) {
            CQVRefPtr<CKavSection> section = AddSection(part, L"Day " + std::to_wstring(number + 1));
            FillNote(*section, ++number);
            AddPicture(section, ids[number % ids.size()], number);
            AddPicture(section, ids[(number + 7) % ids.size()], number + 1);
        }
    }
    CKavXmlSerializer serializer;
    serializer.SetImageManager(&bench.Images());
    if (!serializer.SaveDocument(&document, path.c_str(), nullptr)) {
        std::fprintf(stderr, "the save failed\n");
        return 1;
    }
    CKavTemplateManager::Instance().RemoveAll();
    WIN32_FILE_ATTRIBUTE_DATA attributes{};
    GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &attributes);
    std::printf("document: %d sections, %.1f MB\n", number + 1, attributes.nFileSizeLow / 1048576.0);
    return 0;
}

int CountSections(const CKavSection& section)
{
    int count = 1;
    for (const auto& child : section.GetChildren())
        count += CountSections(*child);
    return count;
}

// What a load leaves: the document, as the program keeps it open, and the
// tag table that read it.
struct Loaded {
    CKavBaseDocument document;
    CKavTags tags;
};

// One load as the program opens a file into loaded; false when it fails.
bool LoadDocument(const std::wstring& path, CImageManager& images, const std::wstring& dataFolder, Loaded& loaded,
                  Times* times, int* sections)
{
    CKavTemplateManager::Instance().RemoveAll();
    loaded.tags.BuildTagTable();
    CKavXmlSerializer serializer;
    serializer.SetImageManager(&images);
    // Page templates the document brings are installed here, not beside the program.
    serializer.SetDataFolder(dataFolder + L"\\");
    Stopwatch watch;
    const bool ok = serializer.LoadDocument(path.c_str(), &loaded.document, &loaded.tags, nullptr);
    *times = watch.Elapsed();
    *sections = CountSections(*loaded.document.GetRoot());
    if (!ok)
        std::fprintf(stderr, "the load failed (code %d): %ls\n", serializer.GetLoadResult(),
                     serializer.GetLoadErrors().c_str());
    return ok;
}

long g_elements = 0;
void CountElement(void*, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**, int, int,
                  const xmlChar**)
{
    ++g_elements;
}
void IgnoreEndElement(void*, const xmlChar*, const xmlChar*, const xmlChar*) {}
void IgnoreCharacters(void*, const xmlChar*, int) {}

// libxml2 alone: the file pushed in the archive's chunks to callbacks of the
// kinds the archive sets, which do nothing but count.
Times PushParse(const std::wstring& path)
{
    xmlSAXHandler handler = {};
    handler.startElementNs = CountElement;
    handler.endElementNs = IgnoreEndElement;
    handler.characters = IgnoreCharacters;
    handler.initialized = XML_SAX2_MAGIC;
    g_elements = 0;
    Stopwatch watch;
    FILE* f = _wfopen(path.c_str(), L"rb");
    if (!f)
        return {};
    std::vector<char> buffer(CNewXmlArch::kChunkSize);
    size_t n = fread(buffer.data(), 1, CNewXmlArch::kFirstChunkSize, f);
    CXmlParserInterface* parser = CXmlParserInterface::Get();
    parser->CreatePushParser(&handler, nullptr, buffer.data(), static_cast<int>(n), "bench.xml");
    while ((n = fread(buffer.data(), 1, buffer.size(), f)) > 0)
        parser->ParseChunk(buffer.data(), static_cast<int>(n), false);
    parser->ParseChunk(nullptr, 0, true);
    parser->FreeParser();
    fclose(f);
    return watch.Elapsed();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int Usage()
{
    std::fprintf(stderr, "usage: xml_load_bench write FILE [megabytes] | load FILE | inside FILE [runs] | start\n");
    return 2;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const std::wstring mode = argc > 1 ? argv[1] : L"";
    if (mode == L"start")
        return 0;
    if (argc < 3)
        return Usage();
    const std::wstring path = argv[2];
    if (mode == L"write")
        return WriteDocument(path, argc > 3 ? std::max(1, _wtoi(argv[3])) : 50);
    if (mode != L"load" && mode != L"inside")
        return Usage();

    Times times;
    int sections = 0;
    if (mode == L"load" && argc > 3) {
        // The document stays open to the end, as in the program after opening
        // a file, and so do the image manager and its cache: closing is not
        // part of reading (inside prints what closing the document costs).
        ImageManagerSetup setup;
        setup.cacheParentFolder = argv[3];
        CImageManager* images = new CImageManager(setup);
        Loaded* loaded = new Loaded;
        if (!LoadDocument(path, *images, argv[3], *loaded, &times, &sections))
            return 1;
        std::printf("loaded %d sections: processor %.3f s, wall %.3f s\n", sections, times.cpu, times.wall);
        return 0;
    }
    BenchImages bench;
    if (mode == L"load") {
        // The document stays open to the end, as in the program after opening
        // a file: closing it is not part of reading it (inside prints what
        // closing costs).
        Loaded* loaded = new Loaded;
        if (!LoadDocument(path, bench.Images(), bench.Folder(), *loaded, &times, &sections))
            return 1;
        std::printf("loaded %d sections: processor %.3f s, wall %.3f s\n", sections, times.cpu, times.wall);
        return 0;
    }
    const int runs = std::max(1, argc > 3 ? _wtoi(argv[3]) : 5);
    std::vector<double> loads, parses, ratios, closes;
    for (int run = 1; run <= runs; ++run) {
        auto loaded = std::make_unique<Loaded>();
        if (!LoadDocument(path, bench.Images(), bench.Folder(), *loaded, &times, &sections))
            return 1;
        Stopwatch closing;
        loaded.reset();
        closes.push_back(closing.Elapsed().cpu);
        const Times parsed = PushParse(path);
        loads.push_back(times.cpu);
        parses.push_back(parsed.cpu);
        ratios.push_back(times.cpu / parsed.cpu);
        std::printf("run %d: load %.3f s (wall %.3f s, %d sections), libxml2 push parse %.3f s (wall %.3f s, %ld "
                    "elements), ratio %.2f; closing the document %.3f s\n",
                    run, times.cpu, times.wall, sections, parsed.cpu, parsed.wall, g_elements, ratios.back(),
                    closes.back());
    }
    std::printf("median processor time: load %.3f s, libxml2 push parse %.3f s, ratio %.2f; closing %.3f s\n",
                Median(loads), Median(parses), Median(ratios), Median(closes));
    return 0;
}
