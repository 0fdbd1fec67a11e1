/*
 * Builds property lists, writes them into a memory stream and checks the bytes. The layout they
 * pin is an 8-byte header, 6 bytes for each property and then the data of the properties that
 * carry some. Written is the shared way from a list to its bytes; Count and TotalLength are
 * checked on the list itself.
 */
#include "report/ppt/EscherPropertyList.h"

#include "StreamTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Written(const EscherPropertyList& list)
{
    MemoryStream stream;
    PptStreamWriter writer(stream.get());
    list.Write(writer);
    EXPECT_TRUE(writer.Ok());
    return StreamBytes(stream.get());
}

TEST(EscherPropertyList, WritesEntriesSortedByIdThenTheComplexData)
{
    EscherPropertyList list;
    // Added first, yet written last, because the entries are sorted by id.
    list.Add(0x01FF, 0x00090000);
    list.Add(0x0080, 8007620);
    const wchar_t name[] = L"a\\b.jpg";  // 8 UTF-16 units with the zero
    list.Add(0x0105, sizeof name, true, name, sizeof name);
    list.Add(0x0106, 13);
    list.Add(0x013F, 0x00060004);
    EXPECT_EQ(list.Count(), 5u);
    EXPECT_EQ(list.TotalLength(), 5u * 6 + 16);

    const Bytes expected = {
        0x53, 0x00, 0x0B, 0xF0, 0x2E, 0x00, 0x00, 0x00,  // version 3, 5 properties, 46 bytes
        0x80, 0x00, 0xC4, 0x2F, 0x7A, 0x00,              // text id 8007620
        0x05, 0xC1, 0x10, 0x00, 0x00, 0x00,              // picture name: blip and complex bits
        0x06, 0x01, 0x0D, 0x00, 0x00, 0x00,
        0x3F, 0x01, 0x04, 0x00, 0x06, 0x00,
        0xFF, 0x01, 0x00, 0x00, 0x09, 0x00,
        'a', 0, '\\', 0, 'b', 0, '.', 0, 'j', 0, 'p', 0, 'g', 0, 0, 0,
    };
    EXPECT_EQ(Written(list), expected);
}

TEST(EscherPropertyList, AddingAPresentIdReplacesValueAndData)
{
    EscherPropertyList list;
    const char data[] = "0123456789";
    list.Add(0x0105, 11, true, data, 11);
    // 0x4105 & 0x3FFF is 0x0105, so this meets the entry above. The old flags go with the old
    // data: the id is written as 05 01, without 0x4000 or 0x8000.
    list.Add(0x4105, 7);  // same low 14 bits, now without data
    EXPECT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.TotalLength(), 6u);
    EXPECT_EQ(Written(list), (Bytes{0x13, 0x00, 0x0B, 0xF0, 0x06, 0x00, 0x00, 0x00, 0x05, 0x01, 0x07, 0x00, 0x00, 0x00}));
}

TEST(EscherPropertyList, ComplexDataCountsInTheLength)
{
    EscherPropertyList list;
    const Bytes pibName(20, 'n');
    list.Add(0x0105, 20, true, pibName.data(), 20);
    list.Add(0x0106, 13);
    list.Add(0x01FF, 0x00090000);
    EXPECT_EQ(list.TotalLength(), 6u * 3 + 20);
    const Bytes bytes = Written(list);
    EXPECT_EQ(bytes.size(), 8u + 6 * 3 + 20);
    // The length is 38, so its low byte is enough to check.
    EXPECT_EQ(bytes[4], 6 * 3 + 20);
}

TEST(EscherPropertyList, RotationInSixteenthsOfAWholeDegree)
{
    struct Case {
        int32_t hundredths;
        uint32_t expected;
    };
    const Case cases[] = {
        {9000, 90u << 16},
        {-9000, 270u << 16},
        {27000, 270u << 16},
        {4500, 45u << 16},
        {-27000, 90u << 16},
        {-36000, 0},
        {-45000, 270u << 16},  // more than a full turn back
        {1, 0},                // rounds to no whole degree
    };
    for (const Case& c : cases) {
        EscherPropertyList list;
        // The value holds whole degrees in its upper 16 bits, brought into the range 0 to 359:
        // -45000 is -450 degrees, and two full turns more make 270.
        list.SetRotation(c.hundredths);
        const Bytes bytes = Written(list);
        ASSERT_EQ(bytes.size(), 14u) << c.hundredths;
        EXPECT_EQ(bytes[8], 4) << c.hundredths;
        const uint32_t value = bytes[10] | bytes[11] << 8 | bytes[12] << 16 | static_cast<uint32_t>(bytes[13]) << 24;
        EXPECT_EQ(value, c.expected) << c.hundredths;
    }
    // An angle of 0 adds no property, whereas 1 and -36000 add one whose value is 0.
    EscherPropertyList none;
    none.SetRotation(0);
    EXPECT_EQ(none.Count(), 0u);
}

} // namespace
