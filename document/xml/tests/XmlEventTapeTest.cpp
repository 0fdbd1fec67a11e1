// The record that carries the parser's events from its thread to the
// reading one: what goes in comes out in order and whole, whatever the
// sizes, and a reader that stops lets a waiting writer go.

#include "document/xml/XmlEventTape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace {

const xmlChar* Name(const char* text)
{
    return reinterpret_cast<const xmlChar*>(text);
}

// What the reader saw, one line an event.
std::vector<std::wstring> ReadAll(CXmlEventTape& tape)
{
    std::vector<std::wstring> seen;
    XmlEvent event;
    while (tape.Next(event)) {
        std::wstring line = std::to_wstring(event.position.line) + L":" + std::to_wstring(event.position.column) + L" ";
        switch (event.kind) {
        case XmlEventKind::kStartElement:
            line += L"+" + std::wstring(event.localName, event.localName + strlen(reinterpret_cast<const char*>(event.localName)));
            for (int i = 0; i < event.namespaceCount; ++i)
                line += L" ns(" + std::to_wstring(i) + L")";
            for (int i = 0; i < event.attributeCount; ++i) {
                const XmlEventAttribute& a = event.attributes[i];
                line += L" " + *a.name + L"=" + std::wstring(a.value, a.length);
            }
            break;
        case XmlEventKind::kEndElement:
            line += L"-";
            break;
        case XmlEventKind::kCharacters:
            line += L"text " + std::wstring(event.text, event.length);
            break;
        case XmlEventKind::kWarning:
        case XmlEventKind::kError:
            line += (event.kind == XmlEventKind::kError ? L"error " : L"warning ") +
                    std::wstring(event.bytes, event.bytes + event.count) + L" " + std::to_wstring(event.code) +
                    (event.namespaceReport ? L" ns" : L"");
            break;
        case XmlEventKind::kChunkEnd:
            line += L"chunk " + std::to_wstring(event.code) + L" " + std::to_wstring(event.rawBytes) +
                    (event.final ? L" last" : L"");
            break;
        case XmlEventKind::kEndDocument:
            line += L"end";
            break;
        }
        seen.push_back(line);
    }
    return seen;
}

using Pairs = std::vector<std::pair<const char*, std::string>>;

// Attributes in the parser's layout: name, prefix, URI, value start, value end.
struct ParserAttributes {
    std::vector<std::string> values;
    std::vector<const xmlChar*> layout;

    explicit ParserAttributes(const Pairs& pairs, const char* prefix = nullptr)
    {
        values.reserve(pairs.size());
        for (const auto& pair : pairs) {
            values.push_back(pair.second);
            const xmlChar* value = Name(values.back().c_str());
            layout.insert(layout.end(), {Name(pair.first), Name(prefix), nullptr, value, value + values.back().size()});
        }
    }
};

TEST(XmlEventTape, EventsComeBackInOrderAsTheDocumentKeepsText)
{
    // Blocks of 64 bytes, at most one waiting: nearly every record fills a
    // block of its own, the long text one larger than a block, and the
    // writer waits for the reader again and again.
    CXmlEventTape tape(64, 1);
    const std::string longText(1000, 'x');
    std::thread writer([&] {
        ParserAttributes plain(Pairs{{"Name", "caf\xc3\xa9"}, {"F", "1,2"}, {"Empty", ""}});
        ParserAttributes prefixed(Pairs{{"lang", "en"}}, "xml");
        const xmlChar* namespaces[] = {Name("q"), Name("urn:q")};
        tape.StartElement({1, 2}, Name("Doc"), nullptr, 1, namespaces, 3, plain.layout.data());
        tape.Characters({2, 1}, Name("tab\there \x0e line \xee\x80\x8e stored"), 29);
        tape.StartElement({3, 4}, Name("Note"), nullptr, 0, nullptr, 1, prefixed.layout.data());
        tape.Characters({3, 9}, Name(longText.c_str()), static_cast<int>(longText.size()));
        tape.Message({4, 1}, true, "Opening and ending tag mismatch", false, 76);
        tape.Message({4, 2}, false, "xmlns: URI q is not absolute", true, 201);
        tape.EndElement({5, 1}, Name("Note"), nullptr);
        tape.ChunkEnd({5, 1}, 0, 65544, false);
        tape.EndDocument({6, 1});
        tape.ChunkEnd({6, 1}, 76, 70000, true);
    });
    const std::vector<std::wstring> seen = ReadAll(tape);
    writer.join();
    const std::vector<std::wstring> expected = {
        L"1:2 +Doc ns(0) Name=caf\u00e9 F=1,2 Empty=",
        // Character 14 and its stored form U+E00E are both a line feed here.
        L"2:1 text tab\there \n line \n stored",
        L"3:4 +Note xml:lang=en",
        L"3:9 text " + std::wstring(longText.begin(), longText.end()),
        L"4:1 error Opening and ending tag mismatch 76",
        L"4:2 warning xmlns: URI q is not absolute 201 ns",
        L"5:1 -",
        L"5:1 chunk 0 65544",
        L"6:1 end",
        L"6:1 chunk 76 70000 last",
    };
    EXPECT_EQ(seen, expected);
}

TEST(XmlEventTape, NamesAreTheParsersOwnAndConvertedOnce)
{
    CXmlEventTape tape;
    // Two spellings of one name at two addresses, as two dictionaries would have them.
    const char first[] = "Size";
    const char second[] = "Size";
    ParserAttributes a(Pairs{{first, "1"}}), b(Pairs{{second, "2"}}), c(Pairs{{first, "3"}});
    tape.StartElement({}, Name("E"), nullptr, 0, nullptr, 1, a.layout.data());
    tape.StartElement({}, Name("E"), nullptr, 0, nullptr, 1, b.layout.data());
    tape.StartElement({}, Name("E"), nullptr, 0, nullptr, 1, c.layout.data());
    tape.ChunkEnd({}, 0, 0, true);
    std::vector<const std::wstring*> names;
    XmlEvent event;
    while (tape.Next(event)) {
        if (event.kind == XmlEventKind::kStartElement)
            names.push_back(event.attributes[0].name);
    }
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(*names[0], L"Size");
    EXPECT_EQ(*names[1], L"Size");
    EXPECT_EQ(names[0], names[2]);
}

TEST(XmlEventTape, AReaderThatStopsReleasesAWaitingWriter)
{
    CXmlEventTape tape(64, 1);
    std::thread writer([&] {
        // Far more than the tape holds unread: the writer waits until the
        // reader stops, then learns of it and writes no more.
        int chunks = 0;
        for (; chunks < 100000 && !tape.IsCancelled(); ++chunks) {
            tape.Characters({}, Name("some text of the document"), 25);
            tape.ChunkEnd({}, 0, chunks, false);
        }
        tape.Close();
        EXPECT_LT(chunks, 100000);
    });
    XmlEvent event;
    ASSERT_TRUE(tape.Next(event));
    EXPECT_EQ(event.kind, XmlEventKind::kCharacters);
    tape.Cancel();
    writer.join();
    EXPECT_FALSE(tape.Next(event));
}

TEST(XmlEventTape, AWriterThatEndsEarlyEndsTheRecord)
{
    CXmlEventTape tape;
    std::thread writer([&] {
        tape.Characters({}, Name("cut"), 3);
        tape.Close();
    });
    const std::vector<std::wstring> seen = ReadAll(tape);
    writer.join();
    EXPECT_EQ(seen, std::vector<std::wstring>{L"-1:-1 text cut"});
}

// The parser's reads while a first pass looks for what it must skip: each
// waits until the pass allows something past it, and never gets less than
// was allowed once.
TEST(XmlReadGate, ReadsWaitForWhatTheFirstPassAllows)
{
    CXmlReadGate gate(8);
    EXPECT_EQ(gate.WaitBeyond(0), 8);
    std::vector<int64_t> seen;
    std::thread reader([&] {
        // Nothing past 8 until the pass moves on; then whatever it allowed last.
        for (int64_t from = 8; from != CXmlReadGate::kOpen;)
            seen.push_back(from = gate.WaitBeyond(from));
    });
    gate.Allow(100);
    gate.Allow(50);  // narrows nothing
    gate.Allow(200);
    gate.Open();
    reader.join();
    ASSERT_FALSE(seen.empty());
    EXPECT_GE(seen.front(), 100);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), CXmlReadGate::kOpen);

    CXmlReadGate stopped(8);
    int64_t after = 0;
    std::thread waiting([&] { after = stopped.WaitBeyond(8); });
    stopped.Cancel();
    waiting.join();
    EXPECT_EQ(after, 8);  // no more to read
}

} // namespace

