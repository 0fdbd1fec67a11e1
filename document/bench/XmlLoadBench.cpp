// Loads a generated 50 MB document through the archive and compares the
// feeding of the push parser in small chunks with libxml2 parsing the same
// bytes in one call. Not a test: run it by hand under Wine and read the times.

#include "document/NewXmlArch.h"
#include "document/TagTable.h"
#include "document/XmlParserInterface.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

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
    void End(const wchar_t*) { ++ended; }
    long begun = 0;
    long ended = 0;
};

long g_elements = 0;
void CountElement(void*, const xmlChar*, const xmlChar**) { ++g_elements; }

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return double(to.QuadPart - from.QuadPart) / double(frequency.QuadPart);
}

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

// The same handler fed the bytes as the parser of the archive would: the
// first 8 bytes, then chunk bytes at a time.
double FeedInChunks(const std::string& text, int chunk)
{
    xmlSAXHandler handler = {};
    handler.startElement = CountElement;
    handler.initialized = 1;
    g_elements = 0;
    LARGE_INTEGER t0, t1;
    QueryPerformanceCounter(&t0);
    CXmlParserInterface* parser = CXmlParserInterface::Get();
    parser->CreatePushParser(&handler, nullptr, text.data(), 8, "bench.xml");
    for (size_t at = 8; at < text.size(); at += chunk) {
        int n = static_cast<int>(std::min<size_t>(chunk, text.size() - at));
        parser->ParseChunk(text.data() + at, n, false);
    }
    parser->ParseChunk(nullptr, 0, true);
    parser->FreeParser();
    QueryPerformanceCounter(&t1);
    return Seconds(t0, t1);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    size_t megabytes = argc > 1 ? _wtoi(argv[1]) : 50;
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

    // libxml2 alone, the whole buffer in one call, with a counting handler.
    xmlSAXHandler handler = {};
    handler.startElement = CountElement;
    handler.initialized = 1;
    g_elements = 0;
    LARGE_INTEGER t0, t1;
    QueryPerformanceCounter(&t0);
    CXmlParserInterface* parser = CXmlParserInterface::Get();
    parser->CreatePushParser(&handler, nullptr, text.data(), static_cast<int>(text.size()), "bench.xml");
    parser->ParseChunk(nullptr, 0, true);
    parser->FreeParser();
    QueryPerformanceCounter(&t1);
    double oneCall = Seconds(t0, t1);
    printf("libxml2, one call:               %7.2f s (%ld elements)\n", oneCall, g_elements);

    for (int chunk : {3, 4096, 65536}) {
        double fed = FeedInChunks(text, chunk);
        printf("libxml2, 8 then %5d-byte chunks: %7.2f s (%.1f times one call)\n", chunk, fed, fed / oneCall);
    }

    // The archive as the loaders use it: file reads, dispatch, cells, handlers.
    {
        BenchTags tags;
        CNewXmlArch archive(path.c_str(), kXmlModeRead, false);
        archive.SetTagTable(&tags);
        QueryPerformanceCounter(&t0);
        int code = archive.Parse(nullptr);
        QueryPerformanceCounter(&t1);
        double loaded = Seconds(t0, t1);
        printf("archive (%d-byte chunks):        %7.2f s (%.1f times one call), code %d, %ld elements\n",
               CNewXmlArch::kChunkSize, loaded, loaded / oneCall, code, tags.begun);
    }
    DeleteFileW(path.c_str());
    return 0;
}
