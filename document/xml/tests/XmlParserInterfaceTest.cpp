/*
 * Tests the shared XML parser interface: entity encoding, push parsing in chunks, release and
 * reuse, and the limit on entity expansion. A parse runs from CreatePushParser with the first
 * bytes through ParseChunk for the rest to an empty final chunk, then FreeParser. The SAX
 * callbacks count into globals, which must be zeroed before CreatePushParser.
 */
#include "document/xml/XmlParserInterface.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// The caller owns the encoded buffer and releases it with free, which accepts null. The "<null>"
// text makes a null result fail the comparison, since a std::string must not be built from a null
// pointer.
std::string Encode(const char* utf8)
{
    char* encoded = CXmlParserInterface::Get()->EncodeEntities(utf8);
    std::string result = encoded ? encoded : "<null>";
    free(encoded);
    return result;
}

TEST(XmlParserInterface, EncodeEntitiesGivesTheFileForm)
{
    // Tab, line feed and carriage return pass through, while the control characters 0x07 and 0x1F
    // are dropped. Bytes C3 A9 are U+00E9 and come out as &#xE9;. The literal after \x07 is split
    // because the e of "end" would otherwise be read as part of the hex escape.
    struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"plain text 123", "plain text 123"},
        {"a&b<c>d", "a&amp;b&lt;c&gt;d"},
        {"'\"", "&apos;&quot;"},
        {"tab\tlf\ncr\r", "tab\tlf\ncr\r"},
        {"bell\x07" "end\x1f", "bellend"},
        {"caf\xc3\xa9", "caf&#xE9;"},
        {"\xe2\x82\xac \xf0\x9f\x98\x80", "&#x20AC; &#x1F600;"},
        {"&#13;", "&amp;#13;"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Encode(c.text), c.expected) << c.text;
    // Null must stay distinct from the empty string, so this bypasses Encode, which would turn it
    // into "<null>".
    EXPECT_EQ(CXmlParserInterface::Get()->EncodeEntities(nullptr), nullptr);
}

TEST(XmlParserInterface, ChunksWithoutAContextAnswerOne)
{
    CXmlParserInterface::Get()->FreeParser();
    // The four bytes are a complete, well-formed document, so the 1 comes from the missing context
    // and not from the text.
    EXPECT_EQ(CXmlParserInterface::Get()->ParseChunk("<a/>", 4, true), 1);
    EXPECT_FALSE(CXmlParserInterface::HasActiveParse());
}

int g_elements;
void CountElement(void*, const xmlChar*, const xmlChar**) { ++g_elements; }

TEST(XmlParserInterface, PushParserReportsElementsAcrossChunks)
{
    xmlSAXHandler handler = {};
    handler.startElement = CountElement;
    // With a value other than XML_SAX2_MAGIC, libxml2 treats the handler as SAX1, where
    // startElement is the element callback.
    handler.initialized = 1;
    g_elements = 0;
    CXmlParserInterface* parser = CXmlParserInterface::Get();
    const std::string text = "<root><a/><b>x</b></root>";
    // The first 8 bytes are "<root><a", so the split falls inside a tag and the parser has to
    // carry the unfinished part into the next chunk.
    ASSERT_NE(parser->CreatePushParser(&handler, nullptr, text.data(), 8, "t.xml"), nullptr);
    EXPECT_TRUE(CXmlParserInterface::HasActiveParse());
    EXPECT_EQ(parser->ParseChunk(text.data() + 8, static_cast<int>(text.size()) - 8, false), 0);
    EXPECT_EQ(parser->ParseChunk(nullptr, 0, true), 0);
    EXPECT_EQ(g_elements, 3);
    parser->FreeParser();
    EXPECT_FALSE(CXmlParserInterface::HasActiveParse());

    // A released interface is made again on the next use and parses again.
    CXmlParserInterface::Release();
    // The pointer has to be fetched again after Release. This time the whole text goes in at
    // creation and only the closing chunk follows.
    parser = CXmlParserInterface::Get();
    g_elements = 0;
    ASSERT_NE(parser->CreatePushParser(&handler, nullptr, text.data(), static_cast<int>(text.size()), "t.xml"),
              nullptr);
    EXPECT_EQ(parser->ParseChunk(nullptr, 0, true), 0);
    EXPECT_EQ(g_elements, 3);
    parser->FreeParser();
}

int g_characters;
int g_errors;
void CountCharacters(void*, const xmlChar*, int count) { g_characters += count; }
void CountError(void*, const char*, ...) { ++g_errors; }

// What the parser delivers of a document pushed in chunks of chunkSize;
// whether every chunk was taken without an error.
bool PushDocument(const std::string& text, size_t chunkSize, void* userData)
{
    xmlSAXHandler handler = {};
    handler.characters = CountCharacters;
    handler.error = CountError;
    handler.initialized = XML_SAX2_MAGIC;
    g_characters = 0;
    g_errors = 0;
    CXmlParserInterface* parser = CXmlParserInterface::Get();
    // The first 8 bytes go in here and the loop resumes at offset 8, so text must be at least that
    // long.
    EXPECT_NE(parser->CreatePushParser(&handler, userData, text.data(), 8, "t.xml"), nullptr);
    bool good = true;
    // ParseChunk stands left of && so that the remaining chunks are still pushed after one fails;
    // with good first, it would be short-circuited.
    for (size_t at = 8; at < text.size(); at += chunkSize)
        good = parser->ParseChunk(text.data() + at, static_cast<int>(std::min(chunkSize, text.size() - at)), false) == 0 &&
               good;
    good = parser->ParseChunk(nullptr, 0, true) == 0 && good;
    parser->FreeParser();
    return good;
}

// Whoever parses through the interface, a document whose entity references
// would stand for more than four times its own size is stopped with an
// error: one long entity referred to over and over took minutes and
// gigabytes. References that stay within the bound expand as before.
TEST(XmlParserInterface, EntitiesMayNotSwellADocument)
{
    auto document = [](size_t length, int references) {
        std::string text = "<!DOCTYPE d [<!ENTITY e \"" + std::string(length, 'x') + "\">]><d>";
        for (int i = 0; i < references; ++i)
            text += "&e;";
        return text + "</d>";
    };
    // The markup takes 36 bytes and each reference 3. The first document is 4,036 bytes standing
    // for 1,000,000 characters; the second is 136 bytes standing for 300, well under four times
    // its size.
    const std::string swelling = document(1000, 1000), modest = document(10, 30);
    int userData = 0;
    // When user data is null, libxml2 passes its own context to the callbacks, otherwise the
    // caller's pointer. The limit has to hold both ways.
    for (void* data : {static_cast<void*>(nullptr), static_cast<void*>(&userData)}) {
        for (size_t chunk : {size_t(64), swelling.size()}) {
            SCOPED_TRACE(chunk);
            EXPECT_FALSE(PushDocument(swelling, chunk, data));
            EXPECT_GE(g_errors, 1);
            // The extra 1,000 leaves room for one more expansion of the entity past the bound.
            EXPECT_LE(size_t(g_characters), CXmlParserInterface::kEntityExpansionFactor * swelling.size() + 1000);
            // Parsing the modest document right after the stopped one also shows that the error
            // does not carry over to the next parse.
            EXPECT_TRUE(PushDocument(modest, chunk, data));
            EXPECT_EQ(g_errors, 0);
            EXPECT_EQ(g_characters, 300);
        }
    }
}

} // namespace
