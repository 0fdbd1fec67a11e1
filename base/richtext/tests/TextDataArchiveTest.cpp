/*
 * Pins down the stored form of a whole text and how loading behaves on good, damaged and cut data.
 * The archive holds the character runs after their count, the paragraph runs after theirs, the
 * frame settings, then the characters after theirs. Because the text comes last, run lengths can
 * be checked against it only at the end, and a failed load must leave the target as it was. Tests
 * compare against a hand-built byte sequence, against a second store of the loaded text, and
 * against the hook calls a recording text collects.
 */
#include "TextFixtures.h"
#include "TempFolder.h"

#include "base/io/BlockArchive.h"
#include "base/io/DataSerializer.h"
#include "base/io/SerialData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

Bytes Int(int32_t value)
{
    Bytes out;
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(static_cast<uint32_t>(value) >> (8 * i)));
    return out;
}

Bytes Zeros(size_t n)
{
    return Bytes(n, 0);
}

Bytes Store(CQVTextData& text)
{
    CQVBlockArchive archive;
    archive.ConstructOnMemory(nullptr, 0, CQVBlockArchive::kStoring);
    EXPECT_TRUE(text.Serialize(archive));
    int length = 0;
    void* block = archive.TakeBuffer(length);
    Bytes bytes(static_cast<unsigned char*>(block), static_cast<unsigned char*>(block) + length);
    free(block);
    return bytes;
}

// False when loading raised the archive's read error.
bool Load(CQVTextData& text, Bytes bytes)
{
    CQVBlockArchive archive;
    archive.ConstructOnMemory(bytes.data(), static_cast<int>(bytes.size()), CQVBlockArchive::kLoading);
    try {
        return text.Serialize(archive);
    } catch (const CQVArchiveException&) {
        return false;
    }
}

// "abc": one run of size 10, font 0, black; one default paragraph run; new frame settings.
const Bytes kAbcGolden = Join({
    Int(1),
    Int(3), {10, 0}, {0, 0, 0}, Int(0), Zeros(4), {0}, {1, 0, 0, 0, 1, 0}, Zeros(4),
    Int(1),
    Int(3), Zeros(24), {0},
    {0}, Zeros(16), {1, 1, 0, 0, 1, 1}, Zeros(4),
    Int(3), {'a', 0, 'b', 0, 'c', 0},
});

// The text goes in before the runs, because SetText changes the lengths of runs that already
// exist. The run lengths have to add up to the 3 characters, or the stored form would not load
// again.
void FillAbc(CQVTextData& text)
{
    text.SetText(L"abc", -1);
    auto run = std::make_unique<TextCharFormat>();
    run->length = 3;
    text.AppendCharRun(std::move(run));
    auto para = std::make_unique<TextParaFormat>();
    para->length = 3;
    text.AppendParaRun(std::move(para));
}

// A text that uses every stored field with values that tell them apart.
void FillRich(CQVTextData& text)
{
    // Six characters, so both length lists add up to 6.
    FillText(text, L"ab\ncd\u00e9", {2, 4}, {3, 3});
    TextCharFormat& first = *text.GetCharRun(0);
    first.style = kTextBold | kTextShadow;
    first.charset = 204;
    first.font = 3;
    first.color = QVColor::FromCmyk(10, 20, 30, 40);
    first.spacing = 1.25f;
    first.position = kTextSuperscript;
    first.flags = 0x5A;
    text.GetCharRun(1)->color = QVColor::FromArgb(9, 8, 7, 6);
    TextParaFormat& para = *text.GetParaRun(1);
    para.rightIndent = 12.5f;
    para.firstLineIndent = -3;
    para.spaceBefore = 1;
    para.spaceAfter = 2;
    para.lineSpacing = -150;
    para.alignment = kAlignCentre;
    TextFrameFormat& frame = text.GetFrameFormat();
    frame.verticalAlign = 2;
    frame.values[0] = 11;
    // Negative, so that a lost sign would show.
    frame.values[3] = -4;
    frame.background = QVColor::FromValue(0x12345678);
    frame.extra = 77;
}

// Lets the blob serializer carry a text, as a clipboard payload would.
struct TextPayload : CQVSerialData {
    // Held by reference, so the text has to outlive the payload.
    CQVTextData& text;
    explicit TextPayload(CQVTextData& t) : text(t) {}
    bool Serialize(CQVBlockArchive& archive) override { return text.Serialize(archive); }
};

}  // namespace

// 102 = 4 + 28 for the character run, 4 + 29 for the paragraph run, 27 for the frame, 4 + 6 for
// the text.
TEST(TextDataArchive, AbcGoldenIs102Bytes)
{
    CQVTextData text;
    FillAbc(text);
    const Bytes bytes = Store(text);
    EXPECT_EQ(bytes.size(), 102u);
    EXPECT_EQ(bytes, kAbcGolden);

    RecordingText loaded;
    ASSERT_TRUE(Load(loaded, kAbcGolden));
    EXPECT_EQ(loaded.GetText().View(), L"abc");
    EXPECT_EQ(CharLengths(loaded), (std::vector<int>{3}));
    EXPECT_EQ(ParaLengths(loaded), (std::vector<int>{3}));
    EXPECT_TRUE(loaded.GetCharRun(0)->Equals(TextCharFormat::Default()));
    EXPECT_EQ(loaded.GetFrameFormat().background.flag, 1);
    // No before hooks; the after hooks tell cached layout to go.
    const std::vector<std::string> expected = {"text changed to 'abc'", "chars changed", "paras changed"};
    EXPECT_EQ(loaded.calls, expected);
}

TEST(TextDataArchive, EveryFieldSurvivesARoundTrip)
{
    CQVTextData text;
    FillRich(text);
    const Bytes bytes = Store(text);

    CQVTextData loaded;
    // Differs from the 77 in the source, so the check below can tell a skipped field from a loaded
    // one.
    loaded.GetFrameFormat().extra = 5;
    ASSERT_TRUE(Load(loaded, bytes));
    EXPECT_EQ(loaded.GetText().View(), text.GetText().View());
    ASSERT_EQ(loaded.GetCharRunCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(loaded.GetCharRun(i)->Equals(*text.GetCharRun(i))) << i;
        EXPECT_EQ(loaded.GetCharRun(i)->length, text.GetCharRun(i)->length);
    }
    EXPECT_EQ(loaded.GetCharRun(0)->flags, 0x5A);
    ASSERT_EQ(loaded.GetParaRunCount(), 2);
    EXPECT_EQ(std::memcmp(loaded.GetParaRun(1), text.GetParaRun(1), sizeof(TextParaFormat)), 0);
    const TextFrameFormat& frame = loaded.GetFrameFormat();
    EXPECT_EQ(frame.verticalAlign, 2);
    EXPECT_EQ(frame.values[0], 11);
    EXPECT_EQ(frame.values[3], -4);
    EXPECT_EQ(frame.background, QVColor::FromValue(0x12345678));
    EXPECT_EQ(frame.extra, 5);  // never stored
    // Storing again also covers fields that are not compared one by one above.
    EXPECT_EQ(Store(loaded), bytes);
}

TEST(TextDataArchive, RoundTripThroughAFile)
{
    TempFolder folder;
    const std::wstring path = folder.File(L"note.bin");
    CQVTextData text;
    FillRich(text);
    {
        // The inner scope destroys this archive before the same file is opened for loading.
        CQVBlockArchive archive;
        archive.ConstructOnFile(path.c_str(), CQVBlockArchive::kStoring);
        ASSERT_TRUE(archive.IsOpen());
        archive.BeginBlock(3);
        text.Serialize(archive);
        archive.EndBlock();
    }
    CQVTextData loaded;
    CQVBlockArchive archive;
    archive.ConstructOnFile(path.c_str(), CQVBlockArchive::kLoading);
    // Asks for the block under the number it was stored with.
    ASSERT_TRUE(archive.BeginBlock(3));
    ASSERT_TRUE(loaded.Serialize(archive));
    archive.EndBlock();
    EXPECT_EQ(Store(loaded), Store(text));
}

TEST(TextDataArchive, DamagedTextsFailAndLeaveTheTextAlone)
{
    // Overwrites bytes in place and keeps the total at 102, so a case fails for the value it
    // changes and not for a missing byte.
    auto patched = [](size_t at, Bytes with) {
        Bytes bytes = kAbcGolden;
        std::copy(with.begin(), with.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
        return bytes;
    };
    // Offsets follow the stored order: the run count takes bytes 0 to 3, the first character run
    // starts at 4 with its length, the paragraph count sits at 32, its run at 36, and the text
    // count at 92, ahead of 6 bytes of characters.
    constexpr size_t kCharRun = 4, kParaCount = 4 + 28, kParaRun = kParaCount + 4, kTextCount = 102 - 10;
    struct Case {
        const char* name;
        Bytes bytes;
    } const cases[] = {
        {"character runs longer than the text", patched(kCharRun, Int(4))},
        {"character runs shorter than the text", patched(kCharRun, Int(2))},
        {"negative character run", patched(kCharRun, Int(-3))},
        {"paragraph runs longer than the text", patched(kParaRun, Int(5))},
        {"negative run count", patched(0, Int(-1))},
        {"huge run count", patched(0, Int(0x7FFFFFFF))},
        {"huge paragraph count", patched(kParaCount, Int(1000000))},
        {"negative text length", patched(kTextCount, Int(-2))},
        {"text longer than the data", patched(kTextCount, Int(4))},
        {"CMYK ink out of range", Join({Int(0), Int(0), {0}, Zeros(16), {3, 0, 0, 0, 3, 0},
                                        {0, 0, 0, 0, 0, 0, 0x69, 0x40}, Zeros(24), Int(0)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingText text;
        FillText(text, L"keep", {1, 3}, {4});
        // Drops the calls made while filling, so whatever is recorded later comes from the load.
        text.calls.clear();
        EXPECT_FALSE(Load(text, c.bytes));
        EXPECT_EQ(text.GetText().View(), L"keep");
        EXPECT_EQ(CharLengths(text), (std::vector<int>{1, 3}));
        EXPECT_EQ(ParaLengths(text), (std::vector<int>{4}));
        EXPECT_TRUE(text.calls.empty());
    }
}

TEST(TextDataArchive, EveryTruncationFails)
{
    // Prefixes of 1 to 101 bytes; even with just the last byte gone, nothing of what was read may
    // reach the text.
    for (size_t size = 1; size < kAbcGolden.size(); ++size) {
        CQVTextData text;
        EXPECT_FALSE(Load(text, Bytes(kAbcGolden.begin(), kAbcGolden.begin() + static_cast<std::ptrdiff_t>(size))))
            << size;
        EXPECT_EQ(text.GetLength(), 0);
        EXPECT_EQ(text.GetCharRunCount(), 0);
    }
}

TEST(TextDataArchive, EmptyRunVectorsAreStoredAndLoaded)
{
    CQVTextData text;
    text.SetText(L"plain", -1);
    const Bytes bytes = Store(text);
    // 49 bytes: two run counts of 0, the frame, the text count and five characters.
    EXPECT_EQ(bytes.size(), 4u + 4u + 27u + 4u + 10u);
    CQVTextData loaded;
    ASSERT_TRUE(Load(loaded, bytes));
    EXPECT_EQ(loaded.GetText().View(), L"plain");
    EXPECT_EQ(loaded.GetCharRunCount(), 0);
}

TEST(TextDataArchive, BlobSerializerAnswersFalseForADamagedText)
{
    CQVTextData text;
    FillRich(text);
    TextPayload payload(text);
    CQVDataSerializer storing;
    storing.FromData(&payload);
    void* blob = nullptr;
    int size = 0;
    ASSERT_TRUE(storing.Store(blob, size));

    CQVTextData loaded;
    TextPayload target(loaded);
    CQVDataSerializer loading;
    loading.FromBlob(blob, size);
    EXPECT_TRUE(loading.Load(target));
    EXPECT_EQ(loaded.GetText().View(), text.GetText().View());

    // The text starts at the blob's first byte: 4 bytes of run count, then the first run's length.
    // With 7 in place of 2 the runs add up to 11 for 6 characters.
    std::memcpy(static_cast<char*>(blob) + 4, "\x07\x00\x00\x00", 4);  // first run now 7 long
    CQVTextData damaged;
    TextPayload damagedTarget(damaged);
    // Hands over the patched blob again; it has to stay allocated until this last load is done.
    loading.FromBlob(blob, size);
    EXPECT_FALSE(loading.Load(damagedTarget));
    EXPECT_EQ(damaged.GetLength(), 0);
    free(blob);
}
