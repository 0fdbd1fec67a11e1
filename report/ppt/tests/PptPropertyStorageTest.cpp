#include "report/ppt/PptPropertyStorage.h"

#include "StreamTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

const GUID kSomeFormat = {0x01020304, 0x0506, 0x0708, {9, 10, 11, 12, 13, 14, 15, 16}};

Bytes SectionBytes(const PptPropertySection& section)
{
    MemoryStream stream;
    PptStreamWriter writer(stream.get());
    section.Write(writer);
    EXPECT_TRUE(writer.Ok());
    return StreamBytes(stream.get());
}

TEST(PptPropertyStorage, SummaryStreamMatchesItsGolden)
{
    MemoryStream stream;
    PptStreamWriter writer(stream.get());
    EXPECT_TRUE(WritePptSummaryInformation(writer));
    const Bytes written = StreamBytes(stream.get());
    EXPECT_EQ(written.size(), 228u);
    EXPECT_EQ(written, ReadFileByteVector(TestDataPath(L"summary_information.bin")));
}

uint32_t U32(const Bytes& bytes, size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

uint16_t U16(const Bytes& bytes, size_t at)
{
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

Bytes GuidBytes(const GUID& guid)
{
    MemoryStream stream;
    PptStreamWriter writer(stream.get());
    WriteGuid(writer, guid);
    return StreamBytes(stream.get());
}

// The property-set fields one by one, so that a change names the field it broke.
TEST(PptPropertyStorage, SummaryStreamFieldsFollowThePropertySetFormat)
{
    MemoryStream stream;
    PptStreamWriter writer(stream.get());
    ASSERT_TRUE(WritePptSummaryInformation(writer));
    const Bytes s = StreamBytes(stream.get());
    ASSERT_EQ(s.size(), 228u);

    // Header: byte order, version, system id (4, 2), zero class id, two sections.
    EXPECT_EQ(U16(s, 0), 0xFFFE);
    EXPECT_EQ(U16(s, 2), 0);
    EXPECT_EQ(U16(s, 4), 4);
    EXPECT_EQ(U16(s, 6), 2);
    EXPECT_EQ(Bytes(s.begin() + 8, s.begin() + 24), Bytes(16, 0));
    ASSERT_EQ(U32(s, 24), 2u);
    // Section table: format id and offset of each section, in order.
    EXPECT_EQ(Bytes(s.begin() + 28, s.begin() + 44), GuidBytes(kFormatIdDocSummaryInformation));
    EXPECT_EQ(Bytes(s.begin() + 48, s.begin() + 64), GuidBytes(kFormatIdUserDefinedProperties));
    const uint32_t summary = U32(s, 44);
    const uint32_t user = U32(s, 64);
    EXPECT_EQ(summary, 68u);
    EXPECT_EQ(user, 76u);

    // The document-summary section: size 8, no property.
    EXPECT_EQ(U32(s, summary), 8u);
    EXPECT_EQ(U32(s, summary + 4), 0u);

    // The user-defined section runs to the end of the stream; its id/offset
    // pairs are in increasing id order, each offset a multiple of 4.
    ASSERT_EQ(U32(s, user), 152u);
    EXPECT_EQ(user + U32(s, user), s.size());
    ASSERT_EQ(U32(s, user + 4), 3u);
    const struct {
        uint32_t id;
        uint32_t offset;
    } pairs[] = {{0, 32}, {1, 56}, {2, 64}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(U32(s, user + 8 + 8 * i), pairs[i].id) << i;
        EXPECT_EQ(U32(s, user + 12 + 8 * i), pairs[i].offset) << i;
        EXPECT_EQ(pairs[i].offset % 4, 0u) << i;
    }

    // Property 0, the dictionary: one entry, id 2, the name's length with its
    // zero, the ANSI name, then zeros up to the next property.
    const size_t dictionary = user + 32;
    EXPECT_EQ(U32(s, dictionary), 1u);
    EXPECT_EQ(U32(s, dictionary + 4), 2u);
    ASSERT_EQ(U32(s, dictionary + 8), 10u);
    EXPECT_EQ(std::string(s.begin() + dictionary + 12, s.begin() + dictionary + 22), std::string("_PID_GUID", 10));
    EXPECT_EQ(Bytes(s.begin() + dictionary + 22, s.begin() + user + 56), Bytes(2, 0));

    // Property 1, the code page: VT_I2 1252 padded to 4 bytes.
    EXPECT_EQ(U32(s, user + 56), 2u);
    EXPECT_EQ(U16(s, user + 60), 1252);
    EXPECT_EQ(U16(s, user + 62), 0);

    // Property 2: VT_BLOB of 78 bytes, the GUID as UTF-16 text with its zero,
    // then zeros up to a multiple of 4.
    const size_t blob = user + 64;
    EXPECT_EQ(U32(s, blob), 65u);
    ASSERT_EQ(U32(s, blob + 4), 78u);
    const std::wstring guid = L"{DB1AC964-E39C-11D2-A1EF-006097DA5689}";
    for (size_t i = 0; i <= guid.size(); ++i)
        EXPECT_EQ(U16(s, blob + 8 + 2 * i), i < guid.size() ? guid[i] : 0) << i;
    EXPECT_EQ(Bytes(s.begin() + blob + 86, s.end()), Bytes(2, 0));
}

TEST(PptPropertyStorage, SectionsAreWrittenWithPaddedValuesAndPatchedSize)
{
    PptPropertySection section(kSomeFormat);
    const uint8_t three[3] = {0xA1, 0xA2, 0xA3};
    const uint8_t four[4] = {0xB1, 0xB2, 0xB3, 0xB4};
    // Added out of order: written in increasing id order.
    EXPECT_TRUE(section.AddProperty(7, four, 4));
    EXPECT_TRUE(section.AddProperty(3, three, 3));
    EXPECT_EQ(section.ByteCount(), 8u + 16 + 4 + 4);
    const Bytes expected = {
        32, 0, 0, 0, 2, 0, 0, 0,
        3, 0, 0, 0, 24, 0, 0, 0,
        7, 0, 0, 0, 28, 0, 0, 0,
        0xA1, 0xA2, 0xA3, 0x00,
        0xB1, 0xB2, 0xB3, 0xB4,
    };
    EXPECT_EQ(SectionBytes(section), expected);
}

TEST(PptPropertyStorage, PropertyZeroIsOnlyTheDictionary)
{
    PptPropertySection section(kSomeFormat);
    const uint8_t value[4] = {1, 2, 3, 4};
    EXPECT_FALSE(section.AddProperty(0, value, 4));
    EXPECT_EQ(section.PropertyCount(), 0u);
    EXPECT_TRUE(section.AddProperty(PptPropertySection::kDictionaryId, value, 4));
    const Bytes bytes = SectionBytes(section);
    ASSERT_EQ(bytes.size(), 20u);
    EXPECT_EQ(bytes[8], 0);  // stored as id 0
}

TEST(PptPropertyStorage, DictionaryEntries)
{
    struct Case {
        const char* name;
        std::vector<std::pair<uint32_t, std::wstring>> names;
        Bytes value;
    };
    const Case cases[] = {
        {"one name: 8 + n + 1 bytes", {{2, L"Abc"}}, {1, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 'A', 'b', 'c', 0}},
        {"empty names are ignored", {{2, L""}, {5, L"x"}}, {1, 0, 0, 0, 5, 0, 0, 0, 2, 0, 0, 0, 'x', 0}},
        {"a second name for an id replaces the first",
         {{2, L"old"}, {3, L"q"}, {2, L"new!"}},
         {2, 0, 0, 0, 2, 0, 0, 0, 5, 0, 0, 0, 'n', 'e', 'w', '!', 0, 3, 0, 0, 0, 2, 0, 0, 0, 'q', 0}},
        {"no names", {}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        PptPropertyDictionary dictionary;
        for (const auto& [id, name] : c.names)
            dictionary.SetName(id, name);
        PptPropertySection section(kSomeFormat);
        EXPECT_TRUE(section.AddDictionary(dictionary)) << c.name;
        const Bytes bytes = SectionBytes(section);
        ASSERT_GE(bytes.size(), 16u + c.value.size()) << c.name;
        EXPECT_EQ(Bytes(bytes.begin() + 16, bytes.begin() + 16 + static_cast<long>(c.value.size())), c.value)
            << c.name;
        EXPECT_EQ(bytes.size(), 16u + ((c.value.size() + 3) & ~size_t{3})) << c.name;
    }
}

TEST(PptPropertyStorage, AFailingStreamIsReported)
{
    for (uint32_t budget : {0u, 30u, 100u, 227u}) {
        auto* stream = new FailingStream(budget, STG_E_MEDIUMFULL);
        {
            PptStreamWriter writer(stream);
            EXPECT_FALSE(WritePptSummaryInformation(writer)) << budget;
            EXPECT_EQ(writer.FirstFailure(), STG_E_MEDIUMFULL) << budget;
        }
        stream->Release();
    }
}

} // namespace
