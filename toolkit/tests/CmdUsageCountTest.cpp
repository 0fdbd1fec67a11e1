// Command usage counts: what is counted, the 5 per cent rule, when a command
// counts as rarely used, and the stored bytes of the counts.

#include "toolkit/commandbars/ZYSPCmdUsageCount.h"
#include "toolkit/commandbars/ZYSPToolBar.h"

#include "classlib/Archive.h"
#include "classlib/Exceptions.h"
#include "classlib/MemFile.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// kRare is the command under test, kOften fills up the total, and kBasic is registered as a basic
// command.
constexpr UINT kRare = 41101;
constexpr UINT kOften = 41102;
constexpr UINT kBasic = 41103;

// Switches the toolbars' customisation flag, which only the customisation
// side sets.
class CCustomizeSwitch : public CZYSPToolBar {
public:
    static void Set(BOOL on) { s_bCustomizeMode = on; }
};

// Writes the low byte first, as the stored counts have it: 70000 (0x00011170) becomes 70 11 01 00
// in hexadecimal.
void PutDword(Bytes& bytes, DWORD value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<BYTE>(value >> shift));
}

Bytes Store(CCmdUsageCount& counts)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        counts.Serialize(ar);
        // Closing flushes the archive's buffer into the file; the length and the data are read
        // after that. Detach then hands the memory over, so it is freed here.
        ar.Close();
    }
    const auto size = static_cast<size_t>(file.GetLength());
    BYTE* data = file.Detach();
    Bytes bytes(data, data + size);
    free(data);
    return bytes;
}

// Takes the bytes by value: the memory file gets a pointer to them that is not const, and the copy
// lives until the archive and the file are gone.
void Load(CCmdUsageCount& counts, Bytes bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    counts.Serialize(ar);
}

class CmdUsageCountTest : public testing::Test {
protected:
    void TearDown() override
    {
        // Basic commands, customisation flag and counts are shared by the whole process, so each
        // is put back for the next test.
        CZYSPToolBar::GetBasicCommands().RemoveAll();
        CCustomizeSwitch::Set(FALSE);
        ZYSPCommandUsage().Reset();
    }
    void Use(UINT id, int times)
    {
        for (int i = 0; i < times; ++i)
            ZYSPCommandUsage().AddCommand(id);
    }
};

} // namespace

TEST_F(CmdUsageCountTest, FivePercentIsRareAndMoreIsFrequent)
{
    struct Case {
        int uses;
        int others;
        BOOL frequent;
    };
    // The share must exceed 5 per cent: 1 of 20 is exactly 5 and stays rare, 2 of 20 is 10 and is
    // frequent. At 100 uses the edge lies between 5 and 6.
    const Case cases[] = {{1, 19, FALSE}, {2, 18, TRUE}, {0, 20, FALSE}, {1, 0, TRUE}, {5, 95, FALSE}, {6, 94, TRUE}};
    // Without a basic command, IsCommandRarelyUsed would answer FALSE for each case.
    CZYSPToolBar::AddBasicCommand(kBasic);
    for (const Case& c : cases) {
        ZYSPCommandUsage().Reset();
        Use(kRare, c.uses);
        Use(kOften, c.others);
        EXPECT_EQ(ZYSPCommandUsage().IsFrequentlyUsed(kRare), c.frequent) << c.uses << " of " << c.uses + c.others;
        EXPECT_EQ(CZYSPToolBar::IsCommandRarelyUsed(kRare), !c.frequent);
    }
}

TEST_F(CmdUsageCountTest, NothingIsRareWithoutBasicCommandsOrUses)
{
    Use(kOften, 20);
    EXPECT_FALSE(CZYSPToolBar::IsCommandRarelyUsed(kRare)) << "no basic command: menus are never shortened";
    CZYSPToolBar::AddBasicCommand(kBasic);
    CZYSPToolBar::AddBasicCommand(kBasic);
    EXPECT_EQ(CZYSPToolBar::GetBasicCommands().GetCount(), 1);
    EXPECT_TRUE(CZYSPToolBar::IsCommandRarelyUsed(kRare));
    // Basic commands, 0, -1 and 0xF060 are exempt from the rule although none of them has been
    // used.
    EXPECT_FALSE(CZYSPToolBar::IsCommandRarelyUsed(kBasic));
    EXPECT_FALSE(CZYSPToolBar::IsCommandRarelyUsed(0));
    EXPECT_FALSE(CZYSPToolBar::IsCommandRarelyUsed(static_cast<UINT>(-1)));
    EXPECT_FALSE(CZYSPToolBar::IsCommandRarelyUsed(0xF060));
    ZYSPCommandUsage().Reset();
    EXPECT_FALSE(ZYSPCommandUsage().IsFrequentlyUsed(kOften)) << "no uses: nothing is frequent";
    EXPECT_TRUE(CZYSPToolBar::IsCommandRarelyUsed(kOften));
    // Holds even with a total of 0, so an empty record does not keep commands from counting as
    // rare.
    EXPECT_TRUE(ZYSPCommandUsage().HasEnoughData());
    CCustomizeSwitch::Set(TRUE);
    EXPECT_FALSE(CZYSPToolBar::IsCommandRarelyUsed(kOften)) << "customisation shows everything";
}

TEST_F(CmdUsageCountTest, OnlyOrdinaryCommandsOutsideCustomisationAreCounted)
{
    CZYSPToolBar::AddBasicCommand(kBasic);
    const UINT ignored[] = {0, static_cast<UINT>(-1), kBasic, 57616, 57880, 0xF020, 0xFF00};
    for (UINT id : ignored)
        ZYSPCommandUsage().AddCommand(id);
    EXPECT_EQ(ZYSPCommandUsage().GetTotal(), 0u);
    CCustomizeSwitch::Set(TRUE);
    CZYSPToolBar::RecordCommandUsage(kRare);
    EXPECT_EQ(ZYSPCommandUsage().GetTotal(), 0u);
    CCustomizeSwitch::Set(FALSE);
    CZYSPToolBar::RecordCommandUsage(kRare);
    CZYSPToolBar::RecordCommandUsage(kRare);
    EXPECT_EQ(ZYSPCommandUsage().GetTotal(), 2u);
    EXPECT_EQ(ZYSPCommandUsage().GetCount(kRare), 2u);
}

TEST_F(CmdUsageCountTest, StoredBytesAreTotalCountAndPairs)
{
    CCmdUsageCount counts;
    EXPECT_EQ(Store(counts), (Bytes{0, 0, 0, 0, 0, 0}));
    counts.AddCommand(0x9C41);
    counts.AddCommand(0x9C41);
    counts.AddCommand(0x9C41);
    // Total 3 in 32 bits, pair count 1 in 16 bits, then the id 0x9C41 and its count 3 in 32 bits
    // each, low byte first.
    EXPECT_EQ(Store(counts), (Bytes{3, 0, 0, 0, 1, 0, 0x41, 0x9C, 0, 0, 3, 0, 0, 0}));

    // Two pairs, in whatever order the map keeps them.
    counts.AddCommand(0x9C42);
    const Bytes two = Store(counts);
    ASSERT_EQ(two.size(), 4u + 2u + 16u);
    EXPECT_EQ(Bytes(two.begin(), two.begin() + 6), (Bytes{4, 0, 0, 0, 2, 0}));
    CCmdUsageCount loaded;
    Load(loaded, two);
    EXPECT_EQ(loaded.GetTotal(), 4u);
    EXPECT_EQ(loaded.GetCount(0x9C41), 3u);
    EXPECT_EQ(loaded.GetCount(0x9C42), 1u);
}

TEST_F(CmdUsageCountTest, LargeCountTakesTheLongForm)
{
    // 65535 pairs are written as 0xFFFF and a 32-bit count.
    Bytes bytes;
    PutDword(bytes, 70000);
    bytes.push_back(0xFF);
    bytes.push_back(0xFF);
    PutDword(bytes, 65535);
    for (DWORD id = 1; id <= 65535; ++id) {
        PutDword(bytes, id);
        // The counts add up to the stored total: 65534 * 1 + 4466 = 70000.
        PutDword(bytes, id == 7 ? 4466 : 1);
    }
    CCmdUsageCount counts;
    Load(counts, bytes);
    EXPECT_EQ(counts.GetTotal(), 70000u);
    EXPECT_EQ(counts.GetCount(7), 4466u);
    EXPECT_EQ(counts.GetCount(65535), 1u);

    const Bytes stored = Store(counts);
    ASSERT_EQ(stored.size(), bytes.size());
    EXPECT_EQ(Bytes(stored.begin(), stored.begin() + 10), Bytes(bytes.begin(), bytes.begin() + 10));
    std::map<DWORD, DWORD> pairs;
    // Pairs start after 4 bytes of total, 2 of marker and 4 of count. They go into a map because
    // the stored order may differ from the order loaded.
    for (size_t at = 10; at + 8 <= stored.size(); at += 8) {
        const auto word = [&stored](size_t from) {
            return static_cast<DWORD>(stored[from] | stored[from + 1] << 8 | stored[from + 2] << 16
                                      | stored[from + 3] << 24);
        };
        pairs[word(at)] = word(at + 4);
    }
    EXPECT_EQ(pairs.size(), 65535u);
    EXPECT_EQ(pairs[7], 4466u);
}

TEST_F(CmdUsageCountTest, ShortArchiveLeavesTheCountsAsTheyWere)
{
    CCmdUsageCount counts;
    counts.AddCommand(kRare);
    // Claims a total of 9 and two pairs, of which the first is whole. The checks after the throw
    // show that not even this pair is taken over.
    Bytes bytes{9, 0, 0, 0, 2, 0};
    PutDword(bytes, kOften);
    PutDword(bytes, 9);
    bytes.push_back(0x12);   // the second pair is cut short
    EXPECT_THROW(
        {
            try {
                Load(counts, bytes);
            } catch (CArchiveException* e) {
                // The archive error is a heap object that its catcher must delete. Throwing an int
                // afterwards gives EXPECT_THROW a type to match, and another exception does not
                // pass for it.
                e->Delete();
                throw 1;
            }
        },
        int);
    EXPECT_EQ(counts.GetTotal(), 1u);
    EXPECT_EQ(counts.GetCount(kOften), 0u);
    EXPECT_EQ(counts.GetCount(kRare), 1u);
}
