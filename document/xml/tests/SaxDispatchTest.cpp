// Files read through the archive with a small grammar: what the handlers
// see, what is skipped, and what is reported.

#include "XmlFixtures.h"

#include "base/text/TextEncoding.h"
#include "document/xml/SaxInterface.h"
#include "document/xml/XmlEventTape.h"
#include "document/xml/XmlParserInterface.h"

#include <libxml/xmlmemory.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using Events = std::vector<std::wstring>;

TEST(SaxDispatch, WellFormedFileReachesEveryHandlerWithCells)
{
    TempFolder folder;
    ReadResult r = ReadWithTestTags(CopyFixture(folder, L"wellformed.xml"));
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.errors, L"");
    EXPECT_EQ(r.warnings, L"");
    // Defaults come first, read attributes after; "F" keeps semicolons; the
    // unknown Wrapper is transparent, so the second Section stands under Doc.
    EXPECT_EQ(r.events, (Events{L"+Doc Version=2", L"+Section Kind=plain Name=One F=1;2;3", L"+Title",
                                L"-Title=Caf\u00e9 & <bar> done", L"-Section", L"+Section Kind=plain Name=Two",
                                L"+Note", L"-Note=second", L"-Section", L"-Doc"}));
}

TEST(SaxDispatch, MisplacedElementsAreSkippedWithTheirContent)
{
    TempFolder folder;
    ReadResult r = ReadWithTestTags(CopyFixture(folder, L"misplaced.xml"));
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.errors, L"");
    EXPECT_EQ(r.warnings, L"Warning [line 4]: Misplaced tag Section is ignored.\r\n"
                          L"Warning [line 10]: Misplaced tag Title is ignored.\r\n");
    EXPECT_EQ(r.events, (Events{L"+Doc", L"+Section Kind=plain Name=One", L"+Title", L"-Title=shown", L"-Section",
                                L"-Doc"}));
}

TEST(SaxDispatch, RootRegisteredUnderAParentIsSkippedWhole)
{
    TempFolder folder;
    ReadResult r = ReadWithTestTags(CopyFixture(folder, L"rootwithparent.xml"));
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.warnings, L"Warning [line 2]: Misplaced tag Section is ignored.\r\n");
    EXPECT_TRUE(r.events.empty());
}

TEST(SaxDispatch, FileOfEightBytesOrLessIsParsed)
{
    TempFolder folder;
    ReadResult r = ReadWithTestTags(CopyFixture(folder, L"tiny.xml"));
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.errors, L"");
    EXPECT_EQ(r.events, (Events{L"+Doc", L"-Doc"}));

    std::wstring exact = folder.File(L"eight.xml");
    WriteFileBytes(exact, "<Doc ></Doc>");  // 12 bytes: one creating call, one chunk
    EXPECT_EQ(ReadWithTestTags(exact).events, (Events{L"+Doc", L"-Doc"}));
    WriteFileBytes(exact, "<Doc  />");      // exactly 8 bytes
    EXPECT_EQ(ReadWithTestTags(exact).events, (Events{L"+Doc", L"-Doc"}));
}

TEST(SaxDispatch, PrivateUseCharactersMapToControlCharacters)
{
    TempFolder folder;
    ReadResult r = ReadWithTestTags(CopyFixture(folder, L"charmap.xml"));
    EXPECT_EQ(r.code, 0);
    // U+E001 -> 1, U+E00E -> 14 -> line feed, U+E01F -> 31, U+E000 (a zero)
    // is left out, and a character reference to U+E009 gives a tab.
    std::wstring title = std::wstring(L"-Title=a") + L'\x01' + L"b\nc" + L'\x1f' + L"de\tf";
    ASSERT_EQ(r.events.size(), 6u);
    EXPECT_EQ(r.events[3], title);
}

TEST(SaxDispatch, ExternalEntitiesAndDtdsAreNeverLoaded)
{
    TempFolder folder;
    CopyFixture(folder, L"secret.txt");
    CopyFixture(folder, L"outside.dtd");
    for (const wchar_t* name : {L"external.xml", L"dtdentity.xml"}) {
        ReadResult r = ReadWithTestTags(CopyFixture(folder, name));
        std::wstring everything = r.errors + r.warnings;
        for (const auto& e : r.events)
            everything += e;
        EXPECT_EQ(everything.find(L"TOP-SECRET"), std::wstring::npos) << name;
        EXPECT_EQ(everything.find(L"DTD-"), std::wstring::npos) << name;
        // The undefined entity is a reported failure, not silent success.
        EXPECT_NE(r.code, 0) << name;
        EXPECT_NE(r.errors.find(L"Error [Line "), std::wstring::npos) << name;
    }
    std::wstring errors = ReadWithTestTags(folder.File(L"external.xml")).errors;
    EXPECT_EQ(errors.substr(0, 33), L"Error [Line 7]: External entity \"") << errors;
    EXPECT_EQ(errors.substr(errors.size() - 28), L"secret.txt\" is not loaded.\r\n") << errors;
}

TEST(SaxDispatch, EntityExpansionBombIsRefused)
{
    TempFolder folder;
    ReadResult r = ReadWithTestTags(CopyFixture(folder, L"laughs.xml"));
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.errors.find(L"Error [Line "), std::wstring::npos);
    for (const auto& e : r.events)
        EXPECT_LT(e.size(), 100000u);
}

TEST(SaxDispatch, MalformedFilesAreReportedAsErrors)
{
    struct {
        const wchar_t* fixture;
        const wchar_t* firstError;
    } cases[] = {
        {L"unclosed.xml", L"Error [Line 5]: Opening and ending tag mismatch: Title line 4 and Section\r\n"},
        {L"badutf8.xml", L"Error [Line 4]: Input is not proper UTF-8, indicate encoding !\nBytes: 0xC3 0x28 0x20 "
                         L"0x62\r\nError [Line 4]: Parsing error occures.\r\n"},
        {L"truncated.xml", L"Error [Line 4]: "},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        ReadResult r = ReadWithTestTags(CopyFixture(folder, c.fixture));
        EXPECT_NE(r.code, 0) << c.fixture;
        EXPECT_EQ(r.errors.substr(0, wcslen(c.firstError)), c.firstError) << c.fixture << L"\n" << r.errors;
        // What the handlers read before the fault stays read.
        ASSERT_GE(r.events.size(), 2u) << c.fixture;
        EXPECT_EQ(r.events[0], L"+Doc");
    }
}

TEST(SaxDispatch, UnclosedTagGivesTheExactLines)
{
    TempFolder folder;
    ReadResult r = ReadWithTestTags(CopyFixture(folder, L"unclosed.xml"));
    EXPECT_EQ(r.code, 8);
    EXPECT_EQ(r.errors, L"Error [Line 5]: Opening and ending tag mismatch: Title line 4 and Section\r\n"
                        L"Error [Line 5]: Parsing error occures.\r\n");
    EXPECT_EQ(r.warnings, L"");
}

TEST(SaxDispatch, EmptyAndGarbageFilesFail)
{
    TempFolder folder;
    struct {
        const char* bytes;
    } cases[] = {{""}, {"   "}, {"not xml at all"}, {"\xff\xfe\x00<"}, {"<Doc>"}};
    for (const auto& c : cases) {
        std::wstring path = folder.File(L"bad.xml");
        WriteFileBytes(path, c.bytes);
        ReadResult r = ReadWithTestTags(path);
        EXPECT_NE(r.code, 0) << c.bytes;
        EXPECT_FALSE(r.errors.empty()) << c.bytes;
    }
}

TEST(SaxDispatch, HandlerCanSkipItsElement)
{
    TempFolder folder;
    TestTags tags;
    tags.skipSectionNamed = L"One";
    std::wstring path = CopyFixture(folder, L"wellformed.xml");
    CNewXmlArch archive(path.c_str(), kXmlModeRead, false);
    archive.SetTagTable(&tags);
    EXPECT_EQ(archive.Parse(nullptr), 0);
    EXPECT_EQ(tags.events, (Events{L"+Doc Version=2", L"+Section Kind=plain Name=One F=1;2;3",
                                   L"+Section Kind=plain Name=Two", L"+Note", L"-Note=second", L"-Section", L"-Doc"}));
}

TEST(SaxDispatch, TerminateStopsTheParse)
{
    TempFolder folder;
    TestTags tags;
    tags.terminateAtTitle = true;
    std::wstring path = CopyFixture(folder, L"wellformed.xml");
    CNewXmlArch archive(path.c_str(), kXmlModeRead, false);
    archive.SetTagTable(&tags);
    EXPECT_EQ(archive.Parse(nullptr), 1);
    EXPECT_EQ(archive.GetWarningText(), L"Warning [line 4]: The parser is terminated.\r\n");
    EXPECT_EQ(tags.events.back(), L"+Title");
    EXPECT_LE(tags.events.size(), 4u);
}

// The parser runs ahead of the handlers on a thread of its own; a stop in
// a handler is where the reading ends, however far the parser got.
TEST(SaxDispatch, TerminateInALargeFileStopsWhereTheHandlerStopped)
{
    TempFolder folder;
    std::wstring path = folder.File(L"large.xml");
    std::string xml = "<Doc>";
    for (int i = 0; xml.size() < 40 * static_cast<size_t>(CNewXmlArch::kChunkSize); ++i)
        xml += "<Section Name='s" + std::to_string(i) + "'><Note>note " + std::to_string(i) + "</Note></Section>\n";
    xml += "<Section Name='last'><Title>stop here</Title></Section><Section Name='after'/></Doc>";
    WriteFileBytes(path, xml);
    TestTags tags;
    tags.terminateAtTitle = true;
    CNewXmlArch archive(path.c_str(), kXmlModeRead, false);
    archive.SetTagTable(&tags);
    EXPECT_EQ(archive.Parse(nullptr), 1);
    EXPECT_EQ(tags.events.back(), L"+Title");
    EXPECT_EQ(tags.events[tags.events.size() - 2], L"+Section Kind=plain Name=last");
    EXPECT_FALSE(archive.IsParsing());
}

// A first pass over the file runs beside the parser and gives it the
// ranges to pass over (text it took itself, not XML): the parser never
// reads a range before it is told of it, and the parse ends only with the
// pass.
TEST(SaxDispatch, AFirstPassBesideTheParserGivesTheRangesToSkip)
{
    TempFolder folder;
    std::wstring path = folder.File(L"skipped.xml");
    std::string xml = "<Doc>";
    for (int i = 0; xml.size() < 3 * static_cast<size_t>(CNewXmlArch::kChunkSize); ++i)
        xml += "<Section Name='s" + std::to_string(i) + "'/>\n";
    xml += "<Section Name='last'><Note>";
    const int64_t from = static_cast<int64_t>(xml.size());
    xml += "<<< not XML & never read >>>";
    const int64_t to = static_cast<int64_t>(xml.size());
    xml += "</Note></Section></Doc>";
    WriteFileBytes(path, xml);
    // The pass allows the file in steps up to the range, or nothing past the first read.
    for (const int64_t step : {int64_t(4096), int64_t(0)}) {
        SCOPED_TRACE(step);
        TestTags tags;
        CNewXmlArch archive(path.c_str(), kXmlModeRead, false);
        archive.SetTagTable(&tags);
        CXmlReadGate gate(CNewXmlArch::kFirstChunkSize);
        std::thread pass([&] {
            for (int64_t allowed = step; step > 0 && allowed < from; allowed += step)
                gate.Allow(std::min(allowed, from));
            gate.Open({{from, to}});
        });
        bool passEnded = false;
        const int code = archive.Parse(nullptr, &gate, [&](bool finish) {
            if (finish && !passEnded) {
                pass.join();
                passEnded = true;
            }
            return passEnded;
        });
        if (pass.joinable())
            pass.join();
        EXPECT_EQ(code, 0) << archive.GetErrorText();
        EXPECT_TRUE(passEnded);
        ASSERT_GE(tags.events.size(), 4u);
        EXPECT_EQ(tags.events[tags.events.size() - 4], L"+Note");
        EXPECT_EQ(tags.events[tags.events.size() - 3], L"-Note=");
    }
}

// The parser counts lines in what it reads: a range it passes over gives it
// its line feeds all the same, so that what it says after the range is
// said on the file's line.
TEST(SaxDispatch, RangesPassedOverKeepTheFilesLines)
{
    TempFolder folder;
    const std::wstring path = folder.File(L"lines.xml");
    const std::string text = "AAAA\r\nBBBB\nCCCC\n";
    std::string xml = "<Doc>\n<Section Name='a'><Note>";
    const int64_t from = static_cast<int64_t>(xml.size());
    xml += text;
    const int64_t to = static_cast<int64_t>(xml.size());
    xml += "</Note></Section>\n</Dox>\n";
    WriteFileBytes(path, xml);
    for (const bool gated : {false, true}) {
        SCOPED_TRACE(gated);
        TestTags tags;
        CNewXmlArch archive(path.c_str(), kXmlModeRead, false);
        archive.SetTagTable(&tags);
        int code = 0;
        if (gated) {
            CXmlReadGate gate(CNewXmlArch::kFirstChunkSize);
            gate.Open({{from, to, 3}});
            code = archive.Parse(nullptr, &gate, nullptr);
        } else {
            archive.SetSkippedRanges({{from, to, 3}});
            code = archive.Parse(nullptr);
        }
        EXPECT_EQ(code, 8);
        EXPECT_NE(archive.GetErrorText().find(L"Error [Line 6]: Opening and ending tag mismatch: Doc line 1 and Dox"),
                  std::wstring::npos)
            << archive.GetErrorText();
        // The note holds nothing of the range but its line feeds.
        EXPECT_NE(std::find(tags.events.begin(), tags.events.end(), L"-Note=\n\n\n"), tags.events.end());
    }
}

// The parser hands long text over in many pieces, split at entities and at
// its own buffer sizes, and the archive feeds it in chunks that cut
// multi-byte characters; the element's cell must still hold the text whole,
// and the next element's cell nothing of it.
TEST(SaxDispatch, LongTextsArriveWholeAcrossCallbacksAndChunks)
{
    std::string xml = "<?xml version='1.0' encoding='UTF-8'?>\n<Doc><Section Name='Long' A='1' B='caf\xc3\xa9' "
                      "F='1,2'><Note>";
    std::wstring text;
    for (int i = 0; xml.size() < 3 * static_cast<size_t>(CNewXmlArch::kChunkSize); ++i) {
        switch (i % 5) {
        case 0: xml += "word "; text += L"word "; break;
        case 1: xml += "caf\xc3\xa9 "; text += L"caf\u00e9 "; break;
        case 2: xml += "\xe2\x82\xac"; text += L"\u20ac"; break;
        case 3: xml += "\xf0\x9d\x84\x9e"; text += L"\xd834\xdd1e"; break;  // outside the 16-bit range
        case 4: xml += "&amp;&lt;&#xE00E;"; text += L"&<\n"; break;
        }
    }
    xml += "</Note></Section><Section Name='Short'><Note>short</Note></Section></Doc>\n";
    TempFolder folder;
    std::wstring path = folder.File(L"long.xml");
    WriteFileBytes(path, xml);
    ReadResult r = ReadWithTestTags(path);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.errors, L"");
    ASSERT_EQ(r.events.size(), 10u);
    EXPECT_EQ(r.events[1], L"+Section Kind=plain Name=Long A=1 B=caf\u00e9 F=1;2");
    EXPECT_EQ(r.events[3].size(), text.size() + 6);
    EXPECT_TRUE(r.events[3] == L"-Note=" + text);
    EXPECT_EQ(r.events[5], L"+Section Kind=plain Name=Short");
    EXPECT_EQ(r.events[7], L"-Note=short");
}

// A grammar with names outside ASCII, kept in the code page as every key is.
class NonAsciiTags : public CTagTable {
public:
    NonAsciiTags() : CTagTable(nullptr, &events) { BuildTagTable(); }
    bool BuildTagTable() override
    {
        constexpr unsigned kBoth = CNewParamCell::kKeepAttributes | CNewParamCell::kKeepText;
        bool ok = AddTag("Doc", nullptr, nullptr, kBoth, nullptr, nullptr, 0);
        ok &= AddTag(WideToAnsi(L"Na\u00efve").c_str(), "Doc",
                     MakeTagDelegate(this, &NonAsciiTags::OnBegin, &NonAsciiTags::OnEnd), kBoth, nullptr, nullptr, 0);
        return ok;
    }
    bool Ask() override { return true; }
    void OnBegin(const wchar_t* name)
    {
        std::wstring event = std::wstring(L"+") + name;
        if (CNewParamCell* cell = GetArchive()->GetTagParams(name)) {
            for (int i = 0; i < cell->GetAttributeCount(); ++i)
                event += L" " + cell->GetAttributeName(i) + L"=" + cell->GetAttributeValue(i);
        }
        events.push_back(event);
    }
    void OnEnd(const wchar_t* name)
    {
        CNewParamCell* cell = GetArchive()->GetTagParams(name);
        events.push_back(std::wstring(L"-") + name + L"=" + (cell ? cell->GetText() : L"(none)"));
    }
    std::vector<std::wstring> events;
};

TEST(SaxDispatch, NonAsciiNamesAndValuesReachTheHandlers)
{
    TempFolder folder;
    std::wstring path = folder.File(L"names.xml");
    WriteFileBytes(path, "<?xml version='1.0' encoding='UTF-8'?>\n"
                         "<Doc><Na\xc3\xafve Gr\xc3\xb6\xc3\x9f" "e='\xe2\x82\xac" "5' \xc3\x9c='\xc3\xa4'>"
                         "\xc3\xbc</Na\xc3\xafve><\xc3\x9cnknown><Na\xc3\xafve x='1'/></\xc3\x9cnknown></Doc>");
    NonAsciiTags tags;
    CNewXmlArch archive(path.c_str(), kXmlModeRead, false);
    archive.SetTagTable(&tags);
    EXPECT_EQ(archive.Parse(nullptr), 0);
    EXPECT_EQ(archive.GetWarningText(), L"");
    // The unknown element is transparent; the second element's cell starts empty.
    EXPECT_EQ(tags.events, (Events{L"+Na\u00efve Gr\u00f6\u00dfe=\u20ac5 \u00dc=\u00e4", L"-Na\u00efve=\u00fc",
                                   L"+Na\u00efve x=1", L"-Na\u00efve="}));
}

// Names with a colon are names like any other, declared or not, and
// declarations are attributes like any other: the documents know no namespaces.
TEST(SaxDispatch, PrefixedNamesAndDeclarationsAreReadAsWritten)
{
    TempFolder folder;
    std::wstring path = folder.File(L"prefixes.xml");
    WriteFileBytes(path, "<Doc xmlns:q='urn:q' v:x='1'><q:Wrap><Section xmlns='urn:d' Name='a' q:Name='b' w:y='2'>"
                         "<Note>n</Note></Section></q:Wrap><v:Note>t</v:Note></Doc>");
    ReadResult r = ReadWithTestTags(path);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.errors, L"");
    EXPECT_EQ(r.warnings, L"");
    // The prefixed elements are unknown, so transparent.
    EXPECT_EQ(r.events, (Events{L"+Doc xmlns:q=urn:q v:x=1", L"+Section Kind=plain xmlns=urn:d Name=a q:Name=b w:y=2",
                                L"+Note", L"-Note=n", L"-Section", L"-Doc"}));
}

// The parser's allocations, counted while a parse runs.
size_t g_parserAllocations = 0;
void* CountedMalloc(size_t size)
{
    ++g_parserAllocations;
    return malloc(size);
}
void* CountedRealloc(void* block, size_t size)
{
    ++g_parserAllocations;
    return realloc(block, size);
}
char* CountedStrdup(const char* text)
{
    ++g_parserAllocations;
    return _strdup(text);
}

// Attribute values reach the handlers from the parser's buffer: a copy of
// each on the heap made a large document's load cost twice libxml2's parse.
TEST(SaxDispatch, ParserAllocatesNothingPerAttribute)
{
    TempFolder folder;
    std::wstring path = folder.File(L"attributes.xml");
    const int kSections = 1000;
    std::string xml = "<Doc>";
    for (int i = 0; i < kSections; ++i)
        xml += "<Section Name='s" + std::to_string(i) + "' A='1' B='two' C='3.5' D='0' E='x' F='1,2' G='-7'/>";
    WriteFileBytes(path, xml + "</Doc>");
    TestTags tags;
    CNewXmlArch archive(path.c_str(), kXmlModeRead, false);
    archive.SetTagTable(&tags);
    // The gateway sets the parser's allocator when it is made; it lives as long as the archive.
    CXmlParserInterface::Get();
    xmlFreeFunc freeFunc;
    xmlMallocFunc mallocFunc;
    xmlReallocFunc reallocFunc;
    xmlStrdupFunc strdupFunc;
    ASSERT_EQ(xmlMemGet(&freeFunc, &mallocFunc, &reallocFunc, &strdupFunc), 0);
    g_parserAllocations = 0;
    xmlMemSetup(free, CountedMalloc, CountedRealloc, CountedStrdup);
    const int code = archive.Parse(nullptr);
    xmlMemSetup(freeFunc, mallocFunc, reallocFunc, strdupFunc);
    EXPECT_EQ(code, 0);
    ASSERT_EQ(tags.events.size(), 2u * kSections + 2);
    EXPECT_EQ(tags.events[1], L"+Section Kind=plain Name=s0 A=1 B=two C=3.5 D=0 E=x F=1;2 G=-7");
    // Buffers, the name dictionary and the context: a few dozen, however many attributes.
    EXPECT_LT(g_parserAllocations, static_cast<size_t>(kSections));
}

// The file is read as text: line ends of a carriage return and a line feed
// count as one, wherever the chunks are cut, and a Ctrl-Z ends the file.
TEST(SaxDispatch, FilesReadAsTextWhereverTheChunksAreCut)
{
    // The first read takes 8 bytes, the next a whole chunk: its last byte
    // lies at this offset of the file.
    const size_t lastOfChunk = CNewXmlArch::kFirstChunkSize + CNewXmlArch::kChunkSize - 1;
    auto noteCutAt = [&](const std::string& atCut, const std::string& after) {
        std::string xml = "<Doc><Section Name='s'><Note>";
        xml.append(lastOfChunk - xml.size(), 'x');
        return xml + atCut + after + "</Note></Section></Doc>\r\n";
    };
    const std::wstring xs(lastOfChunk - 29, L'x');
    struct {
        const char* what;
        std::string bytes;
        bool good;
        Events events;
    } cases[] = {
        {"line ends", "<Doc>\r\n<Section Name='a\r\nb'><Title>x\r\ny\rz</Title></Section>\r\n</Doc>\r\n", true,
         {L"+Doc", L"+Section Kind=plain Name=a b", L"+Title", L"-Title=x\ny\nz", L"-Section", L"-Doc"}},
        {"end mark after the root", "<Doc></Doc>\r\n\x1a<Garbage", true, {L"+Doc", L"-Doc"}},
        {"end mark inside the root", "<Doc><Section Name='s'>\x1a</Section></Doc>", false,
         {L"+Doc", L"+Section Kind=plain Name=s"}},
        {"line end across chunks", noteCutAt("\r", "\ntail"), true,
         {L"+Doc", L"+Section Kind=plain Name=s", L"+Note", L"-Note=" + xs + L"\ntail", L"-Section", L"-Doc"}},
        {"lone return at a chunk's end", noteCutAt("\r", "q"), true,
         {L"+Doc", L"+Section Kind=plain Name=s", L"+Note", L"-Note=" + xs + L"\nq", L"-Section", L"-Doc"}},
        {"end mark after a return at a chunk's end", noteCutAt("\r", "\x1a"), false,
         {L"+Doc", L"+Section Kind=plain Name=s", L"+Note"}},
        {"return at the end of the file", "<Doc></Doc>\r", true, {L"+Doc", L"-Doc"}},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        std::wstring path = folder.File(L"text.xml");
        WriteFileBytes(path, c.bytes);
        ReadResult r = ReadWithTestTags(path);
        EXPECT_EQ(r.code == 0, c.good) << c.what << " " << r.code;
        EXPECT_EQ(r.errors.empty(), c.good) << c.what;
        if (c.good)
            EXPECT_EQ(r.events, c.events) << c.what;
        else  // what was read before the end stays read
            EXPECT_TRUE(r.events.size() >= c.events.size() &&
                        std::equal(c.events.begin(), c.events.end(), r.events.begin()))
                << c.what;
    }
}

// The interface hands the parser the recorder's handler record; what the
// parser gives at the start of its document is kept there, and the parser's
// events reach the tape the interface is fed from.
TEST(SaxDispatch, TheParserRunsOnTheRecordTheInterfaceHandsOut)
{
    CNewSaxInterface sax(nullptr);
    EXPECT_EQ(sax.GetHandler(), nullptr);
    EXPECT_EQ(sax.GetLocator(), nullptr);
    EXPECT_EQ(sax.GetLocatorContext(), nullptr);

    CXmlEventTape tape;
    CXmlEventRecorder recorder(&tape);
    sax.Init(&recorder);
    ASSERT_EQ(sax.GetHandler(), recorder.GetHandler());
    const std::string xml = "<Doc>\n<Section/></Doc>";
    xmlParserCtxtPtr context =
        xmlCreatePushParserCtxt(sax.GetHandler(), nullptr, xml.data(), static_cast<int>(xml.size()), "doc.xml");
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(xmlParseChunk(context, nullptr, 0, 1), 0);
    EXPECT_EQ(sax.GetLocatorContext(), context);
    EXPECT_NE(sax.GetLocator(), nullptr);
    tape.Close();
    std::vector<std::string> started;
    XmlEvent event;
    while (tape.Next(event)) {
        if (event.kind == XmlEventKind::kStartElement)
            started.push_back(reinterpret_cast<const char*>(event.localName));
    }
    EXPECT_EQ(started, (std::vector<std::string>{"Doc", "Section"}));
    xmlFreeParserCtxt(context);

    // Given directly, they are kept the same way.
    int otherContext = 0;
    xmlSAXLocator locator{};
    sax.StartDocument(&otherContext);
    sax.SetDocumentLocator(&otherContext, &locator);
    EXPECT_EQ(sax.GetLocatorContext(), &otherContext);
    EXPECT_EQ(sax.GetLocator(), &locator);
}

} // namespace
