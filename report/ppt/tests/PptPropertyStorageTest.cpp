#include "report/ppt/PptPropertyStorage.h"

#include "StreamTestSupport.h"

#include <gtest/gtest.h>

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
