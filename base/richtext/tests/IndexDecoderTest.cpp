/*
 * Exercises the font name table: adding and finding names, falling back to Arial, storing, and
 * merging a loaded table into one that has entries. Text runs refer to names by index, so a merge
 * may not move existing ones; it appends new names and records old-to-new index pairs in a remap
 * when one is present. Store and Load push a table through an in-memory archive, and StoredTable
 * builds the expected bytes independently of the code under test. Installed fonts live in a
 * process-wide list, so tests that look at them fill it first.
 */
#include "base/richtext/IndexDecoder.h"

#include "base/io/BlockArchive.h"
#include "base/richtext/TextFormats.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using Bytes = std::vector<unsigned char>;

// Low byte first; the unsigned cast makes -1 come out as four 0xFF bytes, which is also the
// terminator.
void PutInt(Bytes& out, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(static_cast<uint32_t>(value) >> (8 * i)));
}

// The stored form of (index, name) pairs and the terminator.
Bytes StoredTable(std::initializer_list<std::pair<int32_t, std::wstring>> entries, bool terminated = true)
{
    Bytes out;
    for (const auto& [index, name] : entries) {
        PutInt(out, index);
        // The length counts bytes, two for a character: 10 for Arial.
        PutInt(out, static_cast<int32_t>(name.size() * 2));
        for (wchar_t c : name) {
            out.push_back(static_cast<unsigned char>(c & 0xFF));
            out.push_back(static_cast<unsigned char>(c >> 8));
        }
    }
    if (terminated)
        PutInt(out, -1);
    return out;
}

Bytes Store(CQVIndexDecoder& table)
{
    CQVBlockArchive archive;
    // No buffer is passed in, so the archive supplies one, and TakeBuffer hands it over to be
    // freed here.
    archive.ConstructOnMemory(nullptr, 0, CQVBlockArchive::kStoring);
    EXPECT_TRUE(table.Serialize(archive));
    int length = 0;
    void* block = archive.TakeBuffer(length);
    Bytes bytes(static_cast<unsigned char*>(block), static_cast<unsigned char*>(block) + length);
    free(block);
    return bytes;
}

// Takes the bytes by value, so the archive works on a private copy that lives until the call
// returns. A false result and a thrown archive error both count as failure.
bool Load(CQVIndexDecoder& table, Bytes bytes)
{
    CQVBlockArchive archive;
    archive.ConstructOnMemory(bytes.data(), static_cast<int>(bytes.size()), CQVBlockArchive::kLoading);
    try {
        return table.Serialize(archive);
    } catch (const CQVArchiveException&) {
        return false;
    }
}

// The installed fonts as start-up would list them.
void ListInstalledFonts()
{
    SystemFontList::Instance().AddFamily(L"Arial", kFontTrueType, 0);
    SystemFontList::Instance().AddFamily(L"Times New Roman", kFontTrueType, 0);
}

}  // namespace

TEST(IndexDecoder, AddNameKeepsIndicesStable)
{
    CQVIndexDecoder table;
    EXPECT_EQ(table.AddName(L"Arial", false), 0);
    EXPECT_EQ(table.AddName(L"Times New Roman", true), 1);
    EXPECT_EQ(table.AddName(L"Arial", false), 0);
    // Matching respects case, so this is a third name.
    EXPECT_EQ(table.AddName(L"arial", false), 2);
    EXPECT_EQ(table.FindName(L"Times New Roman"), 1);
    EXPECT_EQ(table.FindName(L"Times"), -1);
    EXPECT_EQ(table.GetCount(), 3);
    // Names are interned: equal names share one string across tables.
    CQVIndexDecoder other;
    other.AddName(L"Times New Roman", false);
    // Compares the pointers, not the characters.
    EXPECT_EQ(other.GetEntry(0).name, table.GetEntry(1).name);
    EXPECT_EQ(table.GetEntry(1).flag, 0);
}

TEST(IndexDecoder, LookupsOutsideTheTableAnswerArial)
{
    ListInstalledFonts();
    CQVIndexDecoder table;
    table.AddName(L"Times New Roman", false);
    table.AddName(L"No Such Face 123", false);
    // The table holds indices 0 and 1, so 2 is the first one past its end.
    for (int index : {-1, 2, 100}) {
        EXPECT_STREQ(table.GetEntry(index).name, L"Arial") << index;
        EXPECT_STREQ(table.GetFontEntry(index).name, L"Arial") << index;
        // GetName answers an empty string here, where the entry lookups answer Arial.
        EXPECT_EQ(table.GetName(index), L"") << index;
    }
    EXPECT_EQ(&table.GetEntry(-1), &CQVIndexDecoder::GetDefaultEntry());
    EXPECT_NE(CQVIndexDecoder::GetDefaultEntry().installedFont, nullptr);

    // An installed face answers itself; one that is not installed draws as Arial.
    EXPECT_STREQ(table.GetFontEntry(0).name, L"Times New Roman");
    EXPECT_NE(table.GetEntry(0).installedFont, nullptr);
    EXPECT_EQ(table.GetEntry(1).installedFont, nullptr);
    EXPECT_STREQ(table.GetEntry(1).name, L"No Such Face 123");
    EXPECT_EQ(table.GetName(1), L"No Such Face 123");
    EXPECT_EQ(&table.GetFontEntry(1), &CQVIndexDecoder::GetDefaultEntry());
    EXPECT_EQ(table.FindSimilarName(L"No Such Face 123"), -1);
}

TEST(IndexDecoder, RunsReachTheirFaceThroughTheTable)
{
    ListInstalledFonts();
    CQVIndexDecoder table;
    // Takes index 0, so the run's font has to become 1 and the test cannot pass on the field's
    // default of 0.
    table.AddName(L"Courier Missing", false);
    TextCharFormat run;
    run.SetFontByName(L"Times New Roman", &table);
    EXPECT_EQ(run.font, 1);
    EXPECT_STREQ(run.GetFontName(&table), L"Times New Roman");
    EXPECT_STREQ(run.GetFontEntry(&table).name, L"Times New Roman");
    // The stored name and the face used for drawing part here: the run keeps its missing name but
    // draws as Arial.
    run.font = 0;
    EXPECT_STREQ(run.GetFontName(&table), L"Courier Missing");
    EXPECT_STREQ(run.GetFontEntry(&table).name, L"Arial");
    run.SetFontByName(L"Times New Roman", nullptr);
    EXPECT_EQ(run.font, -1);
    EXPECT_STREQ(run.GetFontName(nullptr), L"Arial");
}

TEST(IndexDecoder, StoresIndexNamePairsAndTerminator)
{
    CQVIndexDecoder table;
    table.AddName(L"Arial", false);
    table.AddName(L"Times New Roman", false);
    EXPECT_EQ(Store(table), StoredTable({{0, L"Arial"}, {1, L"Times New Roman"}}));
    // 22 bytes: index 0, a length of 10, five two-byte characters and the terminator.
    const Bytes golden = {0, 0, 0, 0, 10, 0, 0, 0, 'A', 0, 'r', 0, 'i', 0, 'a', 0, 'l', 0, 0xFF, 0xFF, 0xFF, 0xFF};
    CQVIndexDecoder arialOnly;
    arialOnly.AddName(L"Arial", false);
    EXPECT_EQ(Store(arialOnly), golden);
    CQVIndexDecoder empty;
    EXPECT_EQ(Store(empty), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(IndexDecoder, LoadingMergesAndRecordsTheRemap)
{
    // In the fourth case the stored pairs arrive as 5 and 2, yet A is added first because 2 is the
    // lower index; the pairs then read 2 to 0 and 5 to 1. When the names land on their stored
    // indices, changed stays 0 and no pairs are kept.
    struct Case {
        const char* name;
        std::vector<std::wstring> before;
        Bytes stored;
        std::vector<std::wstring> after;
        uint32_t changed;
        std::vector<std::pair<int32_t, int32_t>> pairs;
    } const cases[] = {
        {"a new name is appended", {L"Arial"}, StoredTable({{0, L"Times New Roman"}}), {L"Arial", L"Times New Roman"},
         1, {{0, 1}}},
        {"the same table maps onto itself", {L"Arial", L"Tahoma"}, StoredTable({{0, L"Arial"}, {1, L"Tahoma"}}),
         {L"Arial", L"Tahoma"}, 0, {}},
        {"known names keep their index", {L"Arial", L"Tahoma"}, StoredTable({{0, L"Tahoma"}, {1, L"Verdana"}}),
         {L"Arial", L"Tahoma", L"Verdana"}, 1, {{0, 1}, {1, 2}}},
        {"new names are added in stored-index order", {}, StoredTable({{5, L"B"}, {2, L"A"}}), {L"A", L"B"}, 1,
         {{2, 0}, {5, 1}}},
        {"a repeated index keeps the last name", {}, StoredTable({{0, L"First"}, {0, L"Second"}}), {L"Second"}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQVIndexDecoder table;
        for (const std::wstring& name : c.before)
            table.AddName(name.c_str(), false);
        // Has to exist before the load, which fills this same object.
        FontIndexRemap& remap = table.CreateRemap();
        ASSERT_TRUE(Load(table, c.stored));
        std::vector<std::wstring> names;
        for (int i = 0; i < table.GetCount(); ++i)
            names.push_back(table.GetName(i));
        EXPECT_EQ(names, c.after);
        EXPECT_EQ(remap.changed, c.changed);
        EXPECT_EQ(remap.pairs, c.pairs);
        EXPECT_TRUE(remap.extra.empty());
    }
}

TEST(IndexDecoder, MergeWithoutRemapRecordAndClearRemap)
{
    CQVIndexDecoder table;
    table.AddName(L"Arial", false);
    EXPECT_EQ(table.GetRemap(), nullptr);
    // Tahoma goes to 1 although it was stored at 0, since Arial already holds 0.
    table.MergeLoaded({{0, L"Tahoma"}, {1, L"Arial"}}, nullptr);
    EXPECT_EQ(table.GetName(1), L"Tahoma");

    FontIndexRemap record;
    table.MergeLoaded({{0, L"Verdana"}}, &record);
    EXPECT_EQ(record.pairs, (std::vector<std::pair<int32_t, int32_t>>{{0, 2}}));

    table.CreateRemap().changed = FontIndexRemap::kChanged;
    CQVIndexDecoder copy;
    copy.Assign(table);
    EXPECT_EQ(copy.GetCount(), 3);
    EXPECT_EQ(copy.GetEntry(2).name, table.GetEntry(2).name);
    EXPECT_EQ(copy.GetRemap(), nullptr);
    // Assigning replaces the names but leaves the target's own remap in place, just as the copy
    // above did not receive one.
    table.Assign(CQVIndexDecoder());
    EXPECT_EQ(table.GetCount(), 0);
    ASSERT_NE(table.GetRemap(), nullptr);
    table.ClearRemap();
    EXPECT_EQ(table.GetRemap(), nullptr);
}

TEST(IndexDecoder, DamagedTablesMergeNothing)
{
    Bytes oddName = StoredTable({{0, L"Arial"}});
    // Index 4 is the low byte of the length, after the four bytes of the font index; only 14 bytes
    // follow the length.
    oddName[4] = 200;  // name length past the data
    struct Case {
        const char* name;
        Bytes bytes;
    } const cases[] = {
        {"no terminator", StoredTable({{0, L"Tahoma"}, {1, L"Verdana"}}, false)},
        {"name past the data", oddName},
        {"negative name length", [] {
             Bytes b;
             PutInt(b, 0);
             PutInt(b, -4);
             PutInt(b, -1);
             return b;
         }()},
        {"cut inside an index", Bytes{0, 0}},
        {"empty", Bytes{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQVIndexDecoder table;
        table.AddName(L"Arial", false);
        FontIndexRemap& remap = table.CreateRemap();
        EXPECT_FALSE(Load(table, c.bytes));
        // The first case holds two complete pairs before it breaks off, so a count of 1 shows that
        // no name is merged before the terminator has been read.
        EXPECT_EQ(table.GetCount(), 1);
        EXPECT_EQ(remap.changed, 0u);
        EXPECT_TRUE(remap.pairs.empty());
    }
}
