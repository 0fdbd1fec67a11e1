// Loads a generated 50 MB document through the archive and compares it with
// libxml2's own parses of the same file in the same process, with callbacks
// of the kinds the archive sets that do nothing: pushed as the archive
// pushes it, pushed in one call, and parsed from memory. Every time includes
// reading the file. Each of several runs times all four; the minimum and
// median of each (processor time of the thread and wall time), and of the
// archive's time over the fastest libxml2 parse of its run, are printed. With a third argument, feeding the parser in
// chunks of several sizes is timed as well.
// Not a test: run it by hand under Wine and read the times:
//   scripts/wine-run.sh build build/document/bench/xml_load_bench.exe [megabytes] [runs] [chunks]

#include "document/xml/NewXmlArch.h"
#include "document/xml/TagTable.h"
#include "document/xml/XmlParserInterface.h"
#include "document/xml/XmlValues.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The end handlers read their element's cell as the document's handlers do.
class BenchTags : public CTagTable {
public:
    BenchTags() : CTagTable(nullptr, this) { BuildTagTable(); }
    bool BuildTagTable() override
    {
        constexpr unsigned kBoth = CNewParamCell::kKeepAttributes | CNewParamCell::kKeepText;
        bool ok = AddTag("Doc", nullptr, MakeTagDelegate(this, &BenchTags::Begin, &BenchTags::End), kBoth, nullptr,
                         nullptr, 0);
        for (const char* name : {"Section", "Picture", "Note"})
            ok &= AddTag(name, name[0] == 'S' ? "Doc" : "Section",
                         MakeTagDelegate(this, &BenchTags::Begin, &BenchTags::End), kBoth, nullptr, nullptr, 0);
        return ok;
    }
    bool Ask() override { return true; }
    void Begin(const wchar_t*) { ++begun; }
    void End(const wchar_t* name)
    {
        CNewParamCell* cell = GetArchive()->GetTagParams(name);
        read += ReadXmlInt(cell, L"ID", 0) + (cell ? static_cast<long>(cell->GetText().size()) : 0);
    }
    long begun = 0;
    long read = 0;
};

long g_elements = 0;
void CountElement(void*, const xmlChar*, const xmlChar**) { ++g_elements; }
void IgnoreEndElement(void*, const xmlChar*) {}
void IgnoreCharacters(void*, const xmlChar*, int) {}

// The processor time of this thread: on a machine shared with other work the
// wall clock counts the waits for a processor as well.
double ThreadSeconds()
{
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user))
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
    Stopwatch() : cpu_(ThreadSeconds()), wall_(WallSeconds()) {}
    Times Elapsed() const { return {ThreadSeconds() - cpu_, WallSeconds() - wall_}; }

private:
    double cpu_;
    double wall_;
};

std::string MakeDocument(size_t size)
{
    std::string text = "<?xml version='1.0' encoding='UTF-8'?>\n<Doc Version='2'>\n";
    for (int i = 0; text.size() < size; ++i) {
        text += "\t<Section ID='" + std::to_string(i) + "' Name='Section &amp; caf&#xE9; " + std::to_string(i) +
                "' F='1,2,3'>\n";
        text += "\t\t<Picture ID='" + std::to_string(i * 3) + "' Title='A picture' Rotation='0' Gray='FALSE'/>\n";
        text += "\t\t<Note>Text of the note with some words &lt;and&gt; a few entities, line " +
                std::to_string(i) + ".</Note>\n";
        text += "\t</Section>\n";
    }
    return text + "</Doc>\n";
}

// Callbacks of the kinds the archive sets, doing nothing but counting.
xmlSAXHandler EmptyHandler()
{
    xmlSAXHandler handler = {};
    handler.startElement = CountElement;
    handler.endElement = IgnoreEndElement;
    handler.characters = IgnoreCharacters;
    handler.initialized = 1;
    g_elements = 0;
    return handler;
}

std::string ReadWholeFile(const std::wstring& path)
{
    std::string bytes;
    if (FILE* f = _wfopen(path.c_str(), L"rb")) {
        fseek(f, 0, SEEK_END);
        bytes.resize(static_cast<size_t>(ftell(f)));
        fseek(f, 0, SEEK_SET);
        bytes.resize(fread(bytes.data(), 1, bytes.size(), f));
        fclose(f);
    }
    return bytes;
}

// The push parser fed the file as the archive feeds it: the first 8 bytes,
// then chunk bytes at a time.
Times PushInChunks(const std::wstring& path, int chunk)
{
    xmlSAXHandler handler = EmptyHandler();
    Stopwatch watch;
    FILE* f = _wfopen(path.c_str(), L"rb");
    if (!f)
        return {};
    std::vector<char> buffer(std::max(chunk, 8));
    size_t n = fread(buffer.data(), 1, 8, f);
    CXmlParserInterface* parser = CXmlParserInterface::Get();
    parser->CreatePushParser(&handler, nullptr, buffer.data(), static_cast<int>(n), "bench.xml");
    while ((n = fread(buffer.data(), 1, chunk, f)) > 0)
        parser->ParseChunk(buffer.data(), static_cast<int>(n), false);
    parser->ParseChunk(nullptr, 0, true);
    parser->FreeParser();
    fclose(f);
    return watch.Elapsed();
}

// The whole file pushed in one call.
Times PushInOneCall(const std::wstring& path)
{
    xmlSAXHandler handler = EmptyHandler();
    Stopwatch watch;
    std::string bytes = ReadWholeFile(path);
    CXmlParserInterface* parser = CXmlParserInterface::Get();
    parser->CreatePushParser(&handler, nullptr, bytes.data(), static_cast<int>(bytes.size()), "bench.xml");
    parser->ParseChunk(nullptr, 0, true);
    parser->FreeParser();
    return watch.Elapsed();
}

// The whole file parsed from memory by the pull parser.
Times ParseFromMemory(const std::wstring& path)
{
    xmlSAXHandler handler = EmptyHandler();
    Stopwatch watch;
    std::string bytes = ReadWholeFile(path);
    xmlSAXUserParseMemory(&handler, nullptr, bytes.data(), static_cast<int>(bytes.size()));
    return watch.Elapsed();
}

// The archive as the loaders use it: file reads, dispatch, cells, handlers.
Times ArchiveParse(const std::wstring& path, long* elements, int* code)
{
    BenchTags tags;
    CNewXmlArch archive(path.c_str(), kXmlModeRead, false);
    archive.SetTagTable(&tags);
    Stopwatch watch;
    *code = archive.Parse(nullptr);
    Times times = watch.Elapsed();
    *elements = tags.begun;
    return times;
}

struct Spread {
    double min;
    double median;
};

Spread SpreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return {values.front(), n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2};
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    size_t megabytes = argc > 1 ? _wtoi(argv[1]) : 50;
    int runs = std::max(1, argc > 2 ? _wtoi(argv[2]) : 5);
    bool chunks = argc > 3;
    std::string text = MakeDocument(megabytes * 1024 * 1024);

    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    std::wstring path = std::wstring(folder) + L"quillet-xml-bench.xml";
    FILE* f = _wfopen(path.c_str(), L"wb");
    if (!f)
        return 1;
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
    printf("document: %.1f MB\n", text.size() / 1048576.0);

    // Processor times; the ratio is taken against the fastest of libxml2's
    // parses in the same run.
    std::vector<Times> pushed, oneCall, memory, loaded;
    std::vector<double> ratios;
    for (int run = 1; run <= runs; ++run) {
        long elements = 0;
        int code = -1;
        loaded.push_back(ArchiveParse(path, &elements, &code));
        pushed.push_back(PushInChunks(path, CNewXmlArch::kChunkSize));
        oneCall.push_back(PushInOneCall(path));
        memory.push_back(ParseFromMemory(path));
        long libraryElements = g_elements;
        double best = std::min({pushed.back().cpu, oneCall.back().cpu, memory.back().cpu});
        ratios.push_back(loaded.back().cpu / best);
        printf("run %d: libxml2 pushed %6.3f s, one call %6.3f s, from memory %6.3f s; archive %6.3f s; ratio %.2f "
               "(wall %.3f, %.3f, %.3f; %.3f)\n",
               run, pushed.back().cpu, oneCall.back().cpu, memory.back().cpu, loaded.back().cpu, ratios.back(),
               pushed.back().wall, oneCall.back().wall, memory.back().wall, loaded.back().wall);
        if (code != 0 || elements != libraryElements)
            printf("  the archive read %ld of %ld elements, code %d\n", elements, libraryElements, code);
    }
    auto print = [](const char* what, const std::vector<Times>& values) {
        std::vector<double> cpu, wall;
        for (const Times& t : values) {
            cpu.push_back(t.cpu);
            wall.push_back(t.wall);
        }
        Spread c = SpreadOf(cpu), w = SpreadOf(wall);
        printf("%-36s processor min %6.3f s median %6.3f s; wall min %6.3f s median %6.3f s\n", what, c.min,
               c.median, w.min, w.median);
    };
    print("libxml2, pushed in 64 KB chunks:", pushed);
    print("libxml2, pushed in one call:", oneCall);
    print("libxml2, parsed from memory:", memory);
    print("archive load:", loaded);
    Spread r = SpreadOf(ratios);
    printf("archive / fastest libxml2 parse of its run (processor time): min %.2f median %.2f\n", r.min, r.median);

    if (chunks) {
        double whole = SpreadOf([&] {
            std::vector<double> cpu;
            for (const Times& t : oneCall)
                cpu.push_back(t.cpu);
            return cpu;
        }()).median;
        for (int chunk : {3, 4096, 65536}) {
            double fed = PushInChunks(path, chunk).cpu;
            printf("libxml2, 8 then %5d-byte chunks: %7.2f s (%.1f times one call)\n", chunk, fed, fed / whole);
        }
    }
    DeleteFileW(path.c_str());
    return 0;
}
