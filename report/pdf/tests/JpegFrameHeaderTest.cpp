#include "report/pdf/JpegFrameHeader.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// SOI, an APP0 segment, then a frame header of the given marker.
Bytes JpegHead(uint8_t sofMarker, int width, int height, int components)
{
    Bytes bytes = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x06, 'J', 'F', 'I', 'F'};
    const int length = 8 + 3 * components;
    bytes.insert(bytes.end(), {0xFF, sofMarker, uint8_t(length >> 8), uint8_t(length), 8, uint8_t(height >> 8),
                               uint8_t(height), uint8_t(width >> 8), uint8_t(width), uint8_t(components)});
    for (int c = 0; c < components; ++c)
        bytes.insert(bytes.end(), {uint8_t(c + 1), 0x11, 0});
    bytes.insert(bytes.end(), {0xFF, 0xDA, 0x00, 0x02, 0xFF, 0xD9});
    return bytes;
}

TEST(JpegFrameHeader, ReadsSizeAndComponentsOfEveryFrameKind)
{
    struct Case {
        uint8_t marker;
        int width, height, components;
    } cases[] = {
        {0xC0, 640, 480, 3}, // baseline colour
        {0xC0, 17, 9, 1},    // gray
        {0xC2, 300, 200, 3}, // progressive
        {0xC0, 50, 40, 4},   // CMYK or YCCK
        {0xC1, 65535, 2, 3},
    };
    for (const Case& c : cases) {
        Bytes bytes = JpegHead(c.marker, c.width, c.height, c.components);
        JpegFrameInfo info;
        ASSERT_TRUE(ReadJpegFrameHeader(bytes.data(), bytes.size(), info)) << int(c.marker);
        EXPECT_EQ(c.width, info.width);
        EXPECT_EQ(c.height, info.height);
        EXPECT_EQ(c.components, info.components);
    }
}

TEST(JpegFrameHeader, SkipsTablesAndFillBytesBeforeTheFrame)
{
    Bytes bytes = {0xFF, 0xD8, 0xFF, 0xFF, 0xFF, 0xC4, 0x00, 0x03, 0x00, 0xFF, 0xDB, 0x00, 0x02};
    Bytes head = JpegHead(0xC0, 8, 6, 1);
    bytes.insert(bytes.end(), head.begin() + 10, head.end()); // the frame and scan of head, without SOI and APP0
    JpegFrameInfo info;
    ASSERT_TRUE(ReadJpegFrameHeader(bytes.data(), bytes.size(), info));
    EXPECT_EQ(8, info.width);
    EXPECT_EQ(1, info.components);
}

TEST(JpegFrameHeader, RejectsDamagedOrForeignBytes)
{
    const Bytes good = JpegHead(0xC0, 10, 10, 3);
    Bytes truncated(good.begin(), good.begin() + 16);
    Bytes scanFirst = {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02, 0xFF, 0xD9};
    Bytes overlong = {0xFF, 0xD8, 0xFF, 0xE0, 0x7F, 0xFF, 0, 0};
    Bytes zeroWidth = JpegHead(0xC0, 0, 10, 3);
    Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes garbage = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0, 0, 0x12, 0x34};
    for (const Bytes* bytes : {&truncated, &scanFirst, &overlong, &zeroWidth, &png, &garbage}) {
        JpegFrameInfo info;
        EXPECT_FALSE(ReadJpegFrameHeader(bytes->data(), bytes->size(), info));
    }
    JpegFrameInfo info;
    EXPECT_FALSE(ReadJpegFrameHeader(nullptr, 0, info));
}

} // namespace
