/*
 * Stores an object into a binary blob and loads it back, then damages the blob to see that loading
 * refuses it. Payload holds the writing and reading halves of one layout in Serialize; StoreBlob
 * and LoadBlob run it through a serializer set up for one direction. The sample's offsets are
 * fixed constants, so the damage tests can overwrite a chosen length field. Failed loads go into a
 * Sentinel object that is compared afterwards, which exposes a partly filled target.
 */
#include "base/io/BlockArchive.h"
#include "base/io/DataSerializer.h"
#include "base/io/SerialData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// A payload shaped like the clipboard ones: a container with a string, a
// counted list, a leaf and a child container, then a second top-level block.
struct Payload : CQVSerialData {
    std::wstring title;
    std::vector<int32_t> values;
    double scale = 0;
    std::wstring note;
    int32_t trailer = 0;

    bool operator==(const Payload& other) const
    {
        return title == other.title && values == other.values && scale == other.scale &&
               note == other.note && trailer == other.trailer;
    }

    // The loading half has to read in exactly the order the storing half writes, since the values
    // carry no names. When loading, a false result from BeginBlock means the expected block was
    // not found and ends the attempt.
    bool Serialize(CQVBlockArchive& a) override
    {
        if (!a.IsLoading()) {
            a.BeginBlock(1);
            a.WriteString(title);
            a.WriteInt(static_cast<int32_t>(values.size()));
            for (int32_t v : values)
                a.WriteInt(v);
            a.BeginBlock(0x81);
            a.WriteDouble(scale);
            a.EndBlock();
            a.BeginBlock(2);
            a.WriteText(note);
            a.EndBlock();
            a.EndBlock();
            a.BeginBlock(3);
            a.WriteInt(trailer);
            a.EndBlock();
            return true;
        }
        // Everything is read into a local object that replaces *this only after the last block, so
        // a failure halfway leaves the caller's object as it was.
        Payload read;
        if (!a.BeginBlock(1))
            return false;
        read.title = a.ReadString();
        read.values.resize(static_cast<size_t>(a.ReadCount(4)));
        for (int32_t& v : read.values)
            v = a.ReadInt();
        if (!a.BeginBlock(0x81))
            return false;
        read.scale = a.ReadDouble();
        a.EndBlock();
        if (!a.BeginBlock(2))
            return false;
        read.note = a.ReadText();
        a.EndBlock();
        a.EndBlock();
        if (!a.BeginBlock(3))
            return false;
        read.trailer = a.ReadInt();
        a.EndBlock();
        *this = read;
        return true;
    }
};

Payload Sample()
{
    Payload p;
    p.title = L"Sect";
    p.values = {7, -1};
    p.scale = 0.5;
    p.note = L"ok";
    p.trailer = 99;
    return p;
}

// Differs from Sample() and from a default Payload in every field, so a single field overwritten
// by a failed load breaks the comparison.
Payload Sentinel()
{
    Payload p;
    p.title = L"untouched";
    p.values = {1, 2, 3};
    p.scale = 9;
    p.note = L"keep";
    p.trailer = -5;
    return p;
}

Bytes StoreBlob(Payload& payload)
{
    CQVDataSerializer serializer;
    serializer.FromData(&payload);
    void* blob = nullptr;
    int size = 0;
    EXPECT_TRUE(serializer.Store(blob, size));
    // The blob belongs to the caller and is released with free, so its bytes are copied into the
    // vector first.
    Bytes bytes(static_cast<unsigned char*>(blob), static_cast<unsigned char*>(blob) + size);
    free(blob);
    return bytes;
}

bool LoadBlob(const Bytes& bytes, Payload& target)
{
    CQVDataSerializer serializer;
    serializer.FromBlob(bytes.empty() ? nullptr : bytes.data(), static_cast<int>(bytes.size()));
    return serializer.Load(target);
}

void PatchInt(Bytes& bytes, size_t offset, int32_t value)
{
    // memcpy because the fields can be unaligned, such as the one at offset 1. The caller keeps
    // offset + 4 within the blob.
    memcpy(bytes.data() + offset, &value, sizeof value);
}

// Offsets in the sample blob: 0 block 1 (13), 13 title length, 17 "Sect",
// 25 count, 29 values, 37 leaf (5), 42 scale, 50 block 2 (13), 63 note
// count, 67 "ok", 71 block 3 (13), 84 trailer, 88 end.
constexpr size_t kOuterEnd = 1, kTitleLength = 13, kCount = 25, kLeafEnd = 38, kChildEnd = 51,
                 kNoteCount = 63, kTrailerEnd = 72, kSampleSize = 88;

} // namespace

TEST(DataSerializer, StoreThenLoadGivesTheSameObject)
{
    Payload original = Sample();
    Bytes blob = StoreBlob(original);
    ASSERT_EQ(blob.size(), kSampleSize);
    Payload loaded = Sentinel();
    ASSERT_TRUE(LoadBlob(blob, loaded));
    EXPECT_TRUE(loaded == original);
}

TEST(DataSerializer, SampleBlobLayout)
{
    Payload original = Sample();
    Bytes blob = StoreBlob(original);
    ASSERT_EQ(blob.size(), kSampleSize);
    auto intAt = [&](size_t offset) {
        int32_t v;
        memcpy(&v, blob.data() + offset, 4);
        return v;
    };
    EXPECT_EQ(blob[0], 1);
    // A container header is a tag byte and three ints, 1 + 12 = 13 bytes: its end, first child and
    // next sibling. The leaf has only its end, 1 + 4 = 5 bytes, so its scale starts at 37 + 5 =
    // 42.
    EXPECT_EQ(intAt(kOuterEnd), 71);
    EXPECT_EQ(intAt(5), 50);   // first child: block 2, past the leaf
    EXPECT_EQ(intAt(9), 71);   // next sibling: block 3
    EXPECT_EQ(intAt(kTitleLength), 8);
    EXPECT_EQ(intAt(kCount), 2);
    EXPECT_EQ(blob[37], 0x81);
    EXPECT_EQ(intAt(kLeafEnd), 50);
    EXPECT_EQ(blob[50], 2);
    EXPECT_EQ(intAt(kChildEnd), 71);
    EXPECT_EQ(intAt(kNoteCount), 2);
    EXPECT_EQ(blob[71], 3);
    EXPECT_EQ(intAt(kTrailerEnd), 88);
    EXPECT_EQ(intAt(84), 99);
}

TEST(DataSerializer, TruncatedBlobFailsAtEveryLength)
{
    Payload original = Sample();
    const Bytes blob = StoreBlob(original);
    // Lengths 0 to 87. From 71 on, block 1 is complete and only the trailer block is cut, which
    // catches a load that assigns the target too early.
    for (size_t length = 0; length < blob.size(); ++length) {
        Bytes cut(blob.begin(), blob.begin() + static_cast<std::ptrdiff_t>(length));
        Payload target = Sentinel();
        EXPECT_FALSE(LoadBlob(cut, target)) << "length " << length;
        EXPECT_TRUE(target == Sentinel()) << "length " << length;
    }
}

TEST(DataSerializer, DamagedLengthsFailCleanly)
{
    struct Case { const char* name; size_t offset; int32_t value; };
    // Count 11 needs 44 bytes, but from 29 to the block's end at 71 there are 42, so 10 would
    // still fit. End 72 is one past the parent's 71. Some of the huge values would overflow 32-bit
    // arithmetic: a note count of 0x40000000 times 2 bytes is 0x80000000.
    const Case cases[] = {
        {"outer end negative", kOuterEnd, -1},
        {"outer end huge", kOuterEnd, 0x7FFFFFFF},
        {"outer end inside its header", kOuterEnd, 5},
        {"title length negative", kTitleLength, -8},
        {"title length huge", kTitleLength, 0x7FFFFFF0},
        {"count negative", kCount, -1},
        {"count huge", kCount, 0x7FFFFFFF},
        {"count past the block", kCount, 11},
        {"leaf end negative", kLeafEnd, INT32_MIN},
        {"leaf end past parent", kLeafEnd, 72},
        {"child longer than parent", kChildEnd, 72},
        {"child end huge", kChildEnd, 0x7FFFFFFF},
        {"note count negative", kNoteCount, -3},
        {"note count huge", kNoteCount, 0x40000000},
        {"trailer end past the data", kTrailerEnd, 89},
    };
    Payload original = Sample();
    const Bytes blob = StoreBlob(original);
    for (const Case& c : cases) {
        Bytes damaged = blob;
        PatchInt(damaged, c.offset, c.value);
        Payload target = Sentinel();
        EXPECT_FALSE(LoadBlob(damaged, target)) << c.name;
        EXPECT_TRUE(target == Sentinel()) << c.name;
    }
}

TEST(DataSerializer, WrongTagFailsWithoutError)
{
    Payload original = Sample();
    Bytes blob = StoreBlob(original);
    // Offset 50 is the tag of block 2. Title, values and scale have been read by then, but only
    // into the local object.
    blob[50] = 4;
    Payload target = Sentinel();
    EXPECT_FALSE(LoadBlob(blob, target));
    EXPECT_TRUE(target == Sentinel());
}

TEST(DataSerializer, WrongDirectionOrNoDataFails)
{
    Payload payload = Sample();
    CQVDataSerializer storing;
    storing.FromData(&payload);
    EXPECT_FALSE(storing.Load(payload));

    CQVDataSerializer loading;
    loading.FromBlob(nullptr, 0);
    // Neither null nor zero at the start, so the checks show that a refused Store clears both
    // outputs.
    void* blob = reinterpret_cast<void*>(1);
    int size = 5;
    EXPECT_FALSE(loading.Store(blob, size));
    EXPECT_EQ(blob, nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_FALSE(loading.Load(payload));
}

TEST(DataSerializer, FailedSerializeStoresNothing)
{
    struct Refusing : CQVSerialData {
        bool Serialize(CQVBlockArchive& a) override
        {
            a.BeginBlock(1);
            a.EndBlock();
            return false;
        }
    } refusing;
    struct Empty : CQVSerialData {
        bool Serialize(CQVBlockArchive&) override { return true; }
    } empty;
    // One object writes a block but reports failure, the other reports success but writes nothing;
    // neither may produce a blob.
    for (CQVSerialData* object : {static_cast<CQVSerialData*>(&refusing), static_cast<CQVSerialData*>(&empty)}) {
        CQVDataSerializer serializer;
        serializer.FromData(object);
        void* blob = nullptr;
        int size = 0;
        EXPECT_FALSE(serializer.Store(blob, size));
        EXPECT_EQ(blob, nullptr);
    }
}

TEST(DataSerializer, LoadLeavesTheBlobAlone)
{
    Payload original = Sample();
    const Bytes blob = StoreBlob(original);
    Bytes copy = blob;
    Payload target;
    ASSERT_TRUE(LoadBlob(copy, target));
    EXPECT_EQ(copy, blob);
}
