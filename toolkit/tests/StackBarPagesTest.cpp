// The stack bar's custom pages in the registry: the bar's key names, the
// stored bytes of the record, saving and loading under a test path, damaged
// records, and the table of custom page ids.

#include "toolkit/docking/ZYSPStackBarPages.h"
#include "toolkit/tests/StoredBytes.h"

#include "classlib/Exceptions.h"

#include <gtest/gtest.h>

namespace {

// Builds the archive form of a short wide string by hand: three marker bytes, one length byte,
// then the characters with the low byte first. "Mail" gives FF FE FF 04 and eight text bytes, 12
// in total, and an empty caption is just the first four bytes. The text must stay shorter than 255
// characters, because a single byte carries the length.
Bytes Caption(const wchar_t* text)
{
    const size_t length = wcslen(text);
    Bytes bytes = {0xFF, 0xFE, 0xFF, static_cast<BYTE>(length)};
    for (size_t i = 0; i < length; ++i) {
        bytes.push_back(static_cast<BYTE>(text[i]));
        bytes.push_back(static_cast<BYTE>(text[i] >> 8));
    }
    return bytes;
}

// Two pages, the second without a caption.
const Bytes kTwoPages = Concat({Int32(2), Int32(61440), Caption(L"Mail"), Int32(5), Caption(L"")});

ZYSPStackBarPages TwoPages()
{
    ZYSPStackBarPages record;
    record.pages = {{61440, L"Mail"}, {5, L""}};
    return record;
}

// The sizes are asserted first because the loop indexes both lists by the same number. A failed
// assertion leaves this helper, not the test that called it.
void ExpectSamePages(const ZYSPStackBarPages& actual, const ZYSPStackBarPages& expected)
{
    ASSERT_EQ(actual.pages.size(), expected.pages.size());
    for (size_t i = 0; i < actual.pages.size(); ++i) {
        EXPECT_EQ(actual.pages[i].id, expected.pages[i].id) << i;
        EXPECT_STREQ(actual.pages[i].caption.GetString(), expected.pages[i].caption.GetString()) << i;
    }
}

// Gives a case its own registry key and an empty table of page ids. The table is reached through
// free functions and outlives a case, so it is cleared before and after.
class StackBarPagesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A key per case: no case sees another's leftovers.
        m_root = L"Software\\QuilletTests\\StackBarPages\\";
        m_root += CString(testing::UnitTest::GetInstance()->current_test_info()->name());
        // The trailing backslash belongs to the profile path because key names are appended to it
        // directly. m_root stays without one, as the key that TearDown deletes.
        m_profile = m_root + L"\\";
        ZYSPClearCustomPageIds();
    }
    void TearDown() override
    {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, m_root);
        ZYSPClearCustomPageIds();
    }
    // Asks for the size with no buffer, then reads into a buffer of that size. A missing key or
    // value comes back as empty bytes, which the cases use as the sign that nothing was saved.
    Bytes StoredValue(const CString& keyName)
    {
        DWORD size = 0;
        if (::RegGetValueW(HKEY_CURRENT_USER, keyName, L"ZYSPStackCustomPages", RRF_RT_REG_BINARY, nullptr, nullptr,
                           &size) != ERROR_SUCCESS)
            return {};
        Bytes bytes(size);
        ::RegGetValueW(HKEY_CURRENT_USER, keyName, L"ZYSPStackCustomPages", RRF_RT_REG_BINARY, nullptr,
                       bytes.data(), &size);
        return bytes;
    }
    void WriteValue(const CString& keyName, const Bytes& bytes)
    {
        HKEY key = nullptr;
        ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, keyName, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        ::RegSetValueExW(key, L"ZYSPStackCustomPages", 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()));
        ::RegCloseKey(key);
    }

    CString m_root;
    CString m_profile;
};

} // namespace

TEST(StackBarKeyName, PathIdAndHexadecimalIndexWithTheStoredS)
{
    struct Case {
        int id;
        int index;
        const wchar_t* expected;
    };
    // The id is written in decimal and the index straight after it in lower-case hexadecimal, so 7
    // and 0x1F give "71f". An index of -1 means none and drops the "s", while 0 is a real index
    // and gives "2000".
    const Case cases[] = {
        {200, 3, L"P\\sZYSPStackBar-2003"},
        {200, -1, L"P\\ZYSPStackBar-200"},
        {7, 0x1F, L"P\\sZYSPStackBar-71f"},
        {200, 0, L"P\\sZYSPStackBar-2000"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(ZYSPStackBarKeyName(L"P\\", c.id, c.index).GetString(), c.expected) << c.id << " " << c.index;
}

TEST(StackBarPagesRecord, StoresCountThenIdsAndCaptionsAndReadsThemBack)
{
    const ZYSPStackBarPages record = TwoPages();
    EXPECT_EQ(Stored([&](CArchive& ar) { record.Write(ar); }), kTwoPages);
    ZYSPStackBarPages read;
    // The stale page shows that Read replaces the list instead of adding to it.
    read.pages = {{9, L"stale"}};
    Load(kTwoPages, [&](CArchive& ar) { read.Read(ar); });
    ExpectSamePages(read, record);
    EXPECT_TRUE(read.pages[1].caption.IsEmpty());

    // A record without pages still stores its count, four zero bytes.
    ZYSPStackBarPages none;
    EXPECT_EQ(Stored([&](CArchive& ar) { none.Write(ar); }), Int32(0));
}

TEST(StackBarPagesRecord, AShortRecordKeepsThePagesBeforeTheFaultAndSaysSo)
{
    // The whole record has 28 bytes: 4 for the count, 16 for the first page and 8 for the second.
    // Cutting three leaves the second id whole but just one byte of its caption, so the second
    // page must not be kept.
    const Bytes cut(kTwoPages.begin(), kTwoPages.end() - 3);
    ZYSPStackBarPages read;
    EXPECT_THROW(Load(cut, [&](CArchive& ar) { read.Read(ar); }), CArchiveException*);
    ASSERT_EQ(read.pages.size(), 1u);
    EXPECT_EQ(read.pages[0].id, 61440);
    EXPECT_STREQ(read.pages[0].caption.GetString(), L"Mail");
}

TEST_F(StackBarPagesTest, SavedUnderIdAndIndexAndLoadedWithTheSameArguments)
{
    ASSERT_TRUE(ZYSPSaveStackBarPages(m_profile, 200, 3, TwoPages()));
    EXPECT_EQ(StoredValue(m_profile + L"sZYSPStackBar-2003"), kTwoPages);
    EXPECT_TRUE(StoredValue(m_profile + L"ZYSPStackBar-200").empty());

    ZYSPStackBarPages loaded;
    ASSERT_TRUE(ZYSPLoadStackBarPages(m_profile, 200, 3, loaded));
    ExpectSamePages(loaded, TwoPages());
    // Other arguments name other keys.
    ZYSPStackBarPages other;
    // The id is the one saved above; the index alone sends these two loads to keys that do not
    // exist.
    EXPECT_FALSE(ZYSPLoadStackBarPages(m_profile, 200, -1, other));
    EXPECT_FALSE(ZYSPLoadStackBarPages(m_profile, 200, 4, other));
    EXPECT_TRUE(other.pages.empty());

    // Without an index the key has no "s".
    ASSERT_TRUE(ZYSPSaveStackBarPages(m_profile, 201, -1, TwoPages()));
    EXPECT_EQ(StoredValue(m_profile + L"ZYSPStackBar-201"), kTwoPages);
}

TEST_F(StackBarPagesTest, AKeyWithoutTheValueLoadsNothing)
{
    HKEY key = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, m_profile + L"sZYSPStackBar-2003", 0, nullptr, 0, KEY_ALL_ACCESS,
                                nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ::RegCloseKey(key);
    ZYSPStackBarPages loaded;
    // The key is there but holds no value, and that counts as nothing stored, just like a missing
    // key.
    EXPECT_FALSE(ZYSPLoadStackBarPages(m_profile, 200, 3, loaded));
    EXPECT_TRUE(loaded.pages.empty());
}

TEST_F(StackBarPagesTest, ADamagedValueLoadsThePagesBeforeTheDamage)
{
    // Six bytes less leaves 22, which ends in the middle of the second page's id.
    WriteValue(m_profile + L"sZYSPStackBar-2003", Bytes(kTwoPages.begin(), kTwoPages.end() - 6));
    ZYSPStackBarPages loaded;
    // The load still succeeds on a damaged value and hands over what could be read; failure is
    // kept for a value that is not there.
    EXPECT_TRUE(ZYSPLoadStackBarPages(m_profile, 200, 3, loaded));
    ASSERT_EQ(loaded.pages.size(), 1u);
    EXPECT_EQ(loaded.pages[0].id, 61440);
    // A count beyond the page ids a bar can have is damage: no page.
    WriteValue(m_profile + L"sZYSPStackBar-2003", Concat({Int32(1000000), Int32(12), Caption(L"One")}));
    // loaded still holds the page from the load above, so the empty list also shows that old pages
    // are dropped.
    EXPECT_TRUE(ZYSPLoadStackBarPages(m_profile, 200, 3, loaded));
    EXPECT_TRUE(loaded.pages.empty());
}

TEST(StackBarPagesRecord, ACountOrAPageIdOutOfRangeOrAPageMetTwiceIsRefused)
{
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"negative count", Concat({Int32(-1), Int32(61440), Caption(L"Mail")})},
        {"more pages than page ids", Concat({Int32(kZYSPCustomPageIdCount + 1), Int32(61440), Caption(L"Mail")})},
        {"page id 0", Concat({Int32(1), Int32(0), Caption(L"Mail")})},
        {"negative page id", Concat({Int32(1), Int32(-1), Caption(L"Mail")})},
        {"page id past 16 bits", Concat({Int32(1), Int32(0x10000), Caption(L"Mail")})},
        {"one page met twice", Concat({Int32(2), Int32(61440), Caption(L"Mail"), Int32(61440), Caption(L"Post")})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZYSPStackBarPages read;
        // Stays -1 when Read throws nothing, so a record wrongly accepted fails the comparison
        // below.
        int cause = -1;
        try {
            Load(c.bytes, [&](CArchive& ar) { read.Read(ar); });
        } catch (CArchiveException* e) {
            cause = e->m_cause;
            // The exception arrives as a pointer, so the handler has to release it.
            e->Delete();
        }
        EXPECT_EQ(cause, CArchiveException::badIndex);
    }
    // As many pages as there are page ids read.
    ZYSPStackBarPages full;
    // Uses each id of the custom range once, which makes the largest count that is accepted; the
    // second case above is one more than this.
    for (int i = 0; i < kZYSPCustomPageIdCount; ++i)
        full.pages.push_back({kZYSPFirstCustomPageId + i, L"P"});
    const Bytes bytes = Stored([&](CArchive& ar) { full.Write(ar); });
    ZYSPStackBarPages read;
    Load(bytes, [&](CArchive& ar) { read.Read(ar); });
    EXPECT_EQ(read.pages.size(), static_cast<size_t>(kZYSPCustomPageIdCount));
}

TEST_F(StackBarPagesTest, TheCustomPageIdTableKeepsOnlyItsRange)
{
    for (int id : {61440, 61539, 61500})
        ZYSPMarkCustomPageId(id);
    // The neighbours of both ends, 61439 and 61540, are ignored without an error. So is 5,
    // although a stored record may carry it as a page id.
    for (int id : {61439, 61540, 5, -1})
        ZYSPMarkCustomPageId(id);
    EXPECT_TRUE(ZYSPIsCustomPageIdTaken(61440));
    EXPECT_TRUE(ZYSPIsCustomPageIdTaken(61539));
    EXPECT_TRUE(ZYSPIsCustomPageIdTaken(61500));
    EXPECT_FALSE(ZYSPIsCustomPageIdTaken(61441));
    EXPECT_FALSE(ZYSPIsCustomPageIdTaken(61439));
    EXPECT_FALSE(ZYSPIsCustomPageIdTaken(61540));
    EXPECT_FALSE(ZYSPIsCustomPageIdTaken(5));
}
