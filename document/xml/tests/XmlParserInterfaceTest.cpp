#include "document/xml/XmlParserInterface.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <string>

namespace {

std::string Encode(const char* utf8)
{
    char* encoded = CXmlParserInterface::Get()->EncodeEntities(utf8);
    std::string result = encoded ? encoded : "<null>";
    free(encoded);
    return result;
}

TEST(XmlParserInterface, EncodeEntitiesGivesTheFileForm)
{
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
    EXPECT_EQ(CXmlParserInterface::Get()->EncodeEntities(nullptr), nullptr);
}

TEST(XmlParserInterface, ChunksWithoutAContextAnswerOne)
{
    CXmlParserInterface::Get()->FreeParser();
    EXPECT_EQ(CXmlParserInterface::Get()->ParseChunk("<a/>", 4, true), 1);
    EXPECT_FALSE(CXmlParserInterface::HasActiveParse());
}

int g_elements;
void CountElement(void*, const xmlChar*, const xmlChar**) { ++g_elements; }

TEST(XmlParserInterface, PushParserReportsElementsAcrossChunks)
{
    xmlSAXHandler handler = {};
    handler.startElement = CountElement;
    handler.initialized = 1;
    g_elements = 0;
    CXmlParserInterface* parser = CXmlParserInterface::Get();
    const std::string text = "<root><a/><b>x</b></root>";
    ASSERT_NE(parser->CreatePushParser(&handler, nullptr, text.data(), 8, "t.xml"), nullptr);
    EXPECT_TRUE(CXmlParserInterface::HasActiveParse());
    EXPECT_EQ(parser->ParseChunk(text.data() + 8, static_cast<int>(text.size()) - 8, false), 0);
    EXPECT_EQ(parser->ParseChunk(nullptr, 0, true), 0);
    EXPECT_EQ(g_elements, 3);
    parser->FreeParser();
    EXPECT_FALSE(CXmlParserInterface::HasActiveParse());

    // A released interface is made again on the next use and parses again.
    CXmlParserInterface::Release();
    parser = CXmlParserInterface::Get();
    g_elements = 0;
    ASSERT_NE(parser->CreatePushParser(&handler, nullptr, text.data(), static_cast<int>(text.size()), "t.xml"),
              nullptr);
    EXPECT_EQ(parser->ParseChunk(nullptr, 0, true), 0);
    EXPECT_EQ(g_elements, 3);
    parser->FreeParser();
}

} // namespace
