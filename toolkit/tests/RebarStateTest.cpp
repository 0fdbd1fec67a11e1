// The stored order and sizes of rebar bands: the band record's byte layout
// without a window, and save, rearrange and load on real rebars, with stored
// values that do not fit left unapplied.

#include "toolkit/controls/ZYSPReBar.h"
#include "toolkit/customize/ZYSPRebarState.h"

#include "classlib/Controls.h"
#include "classlib/tests/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const wchar_t kRoot[] = L"Software\\QuilletTests\\ToolkitRebars";
// In decimal this is 59396, the number that ends the key name ZYSRebar-59396 in StoredValue and
// StoreValue. Changing the id means changing both of those strings as well.
constexpr UINT kRebarId = 0xE804;

// Shifts each number down by 0, 8, 16 and 24 bits and keeps the low byte, so 101 becomes the hex
// bytes 65 00 00 00 whatever the byte order of the machine.
std::vector<uint8_t> Le32(std::initializer_list<uint32_t> values)
{
    std::vector<uint8_t> bytes;
    for (uint32_t value : values) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
    return bytes;
}

// The numeric fields hold values that differ from one another, so a record that swaps two of them
// cannot match the golden bytes. The child handle, text and lParam are filled too, to show that
// FromBand leaves them out.
REBARBANDINFOW SampleBand()
{
    REBARBANDINFOW band = {};
    band.cbSize = sizeof band;
    band.fMask = kZYSPRebarReadMask;
    // The fixed-size style is what makes FromBand widen the minimum, from the 50 set below to a
    // stored 54.
    band.fStyle = RBBS_FIXEDSIZE | RBBS_GRIPPERALWAYS;
    band.hwndChild = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x12345678));
    band.cxMinChild = 50;
    band.cyMinChild = 22;
    band.cx = 120;
    band.wID = 7;
    band.cyChild = 21;
    band.cyMaxChild = 30;
    band.cyIntegral = 1;
    band.cxIdeal = 140;
    band.cxHeader = 12;
    band.lpText = const_cast<LPWSTR>(L"not stored");
    band.lParam = 99;
    return band;
}

TEST(RebarBandRecordTest, WritesThe32BitLayoutWithoutItsChild)
{
    const ZYSPRebarBandRecord::Bytes bytes = ZYSPRebarBandRecord::FromBand(SampleBand()).Write();
    // Twenty numbers of four bytes give the 80 bytes that the first one states. Handles and
    // pointers have four-byte slots here even where the platform's own structure is wider. The
    // mask 0xB61 is 0x800 + 0x200 + 0x100 + 0x40 + 0x20 + 0x1: header size, ideal size, id, size,
    // child size and style.
    const std::vector<uint8_t> golden = Le32({
        80,                    // cbSize of the 32-bit structure
        0xB61,                 // the read mask less RBBIM_CHILD
        RBBS_FIXEDSIZE | RBBS_GRIPPERALWAYS,
        0, 0, 0, 0, 0,         // colours, text, text length, image
        0,                     // child window
        54,                    // a fixed-size band's minimum width, 4 larger
        22, 120,
        0,                     // background bitmap
        7, 21, 30, 1, 140,
        0,                     // lParam
        12,
    });
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), golden);

    // The same band without RBBS_FIXEDSIZE keeps its minimum of 50, so the extra 4 depends on the
    // style bit alone.
    REBARBANDINFOW loose = SampleBand();
    loose.fStyle = RBBS_GRIPPERALWAYS;
    EXPECT_EQ(ZYSPRebarBandRecord::FromBand(loose).cxMinChild, 50u) << "only fixed-size bands grow";
}

TEST(RebarBandRecordTest, ReadsBackFieldByFieldAndAppliesOnlyTheStoredFields)
{
    ZYSPRebarBandRecord record = ZYSPRebarBandRecord::FromBand(SampleBand());
    // These bits claim fields that hold process-local handles and pointers or are otherwise not
    // restored. Write and Read carry them through unchanged; ToBand is the step that has to drop
    // them.
    record.fMask |= RBBIM_TEXT | RBBIM_IMAGE | RBBIM_BACKGROUND | RBBIM_LPARAM | RBBIM_CHILD | RBBIM_COLORS;
    record.lpText = 0xDEADBEEF;
    record.hbmBack = 0xBADF00D;
    record.hwndChild = 0x1234;
    const ZYSPRebarBandRecord::Bytes bytes = record.Write();
    const ZYSPRebarBandRecord read = ZYSPRebarBandRecord::Read(bytes.data());
    EXPECT_EQ(read.lpText, 0xDEADBEEFu);
    EXPECT_EQ(read.cxIdeal, 140u);

    const REBARBANDINFOW band = read.ToBand();
    EXPECT_EQ(band.cbSize, sizeof(REBARBANDINFOW)) << "the platform's own size";
    // The mask is a fixed one, not the mask found in the record, so added bits cannot make the
    // rebar take up a stored pointer.
    EXPECT_EQ(band.fMask, kZYSPRebarStoredMask);
    EXPECT_EQ(band.lpText, nullptr);
    EXPECT_EQ(band.hbmBack, nullptr);
    EXPECT_EQ(band.hwndChild, nullptr);
    EXPECT_EQ(band.cx, 120u);
    // FromBand added the 4 once, and neither Read nor ToBand adds or removes it again.
    EXPECT_EQ(band.cxMinChild, 54u);
    EXPECT_EQ(band.wID, 7u);
    EXPECT_EQ(band.cxHeader, 12u);
}

// Each test starts with three bands whose children have the ids 101, 102 and 103 and whose widths
// are 100, 150 and 200. Tests save that layout or write registry values directly, disturb the
// bands with Rearrange, load, and then compare Order and Widths.
class RebarStateTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A key of each case's own: no case sees another's leftovers.
        m_key = CString(kRoot) + L"\\" + testing::UnitTest::GetInstance()->current_test_info()->name();
        // The save and load calls get the path with its backslash because the rebar's key name is
        // appended straight to it. The delete calls use m_key, without it.
        m_path = m_key + L"\\";
        ::RegDeleteTreeW(HKEY_CURRENT_USER, m_key);
        ASSERT_TRUE(CreateTopLevel(m_frame, WS_OVERLAPPEDWINDOW, 600, 300));
        // The rebar sits one level down, as inside a frame's own children.
        ASSERT_TRUE(CreateChild(m_holder, m_frame, 50, nullptr, 0, {0, 0, 600, 100}));
        // The save and load calls are given m_frame, not the holder, so they have to search below
        // the frame's direct children to find this rebar.
        ASSERT_TRUE(m_rebar.Create(&m_holder, kRebarId));
        for (int i = 0; i < 3; ++i) {
            m_bands.push_back(std::make_unique<CStatic>());
            ASSERT_TRUE(m_bands.back()->Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 20), &m_rebar, 101 + i));
            ASSERT_TRUE(m_rebar.AddBar(m_bands.back().get(), nullptr, RBBS_GRIPPERALWAYS, 100 + 50 * i));
        }
    }

    // Destroying the frame also destroys the holder, rebar and band windows, while the C++ objects
    // that wrap them still exist as members.
    void TearDown() override
    {
        m_frame.DestroyWindow();
        ::RegDeleteTreeW(HKEY_CURRENT_USER, m_key);
    }

    // Identifies bands by their child's control id, since a band's index changes when it is moved.
    std::vector<int> Order() const
    {
        std::vector<int> ids;
        for (int i = 0; i < m_rebar.GetBandCount(); ++i)
            ids.push_back(m_rebar.GetBandChildId(i));
        return ids;
    }
    std::vector<UINT> Widths() const
    {
        std::vector<UINT> widths;
        for (int i = 0; i < m_rebar.GetBandCount(); ++i) {
            REBARBANDINFOW band = {};
            band.fMask = RBBIM_SIZE;
            m_rebar.GetBandInfo(i, band);
            widths.push_back(band.cx);
        }
        return widths;
    }
    void SetWidth(int band, UINT width)
    {
        REBARBANDINFOW info = {};
        info.fMask = RBBIM_SIZE;
        info.cx = width;
        ASSERT_TRUE(m_rebar.SetBandInfo(band, info));
    }
    // Reorders and resizes the bands as a user's drags would.
    void Rearrange()
    {
        // Moving the first band to the end turns 101, 102, 103 into 102, 103, 101 and the widths
        // into 150, 200, 100. The next two calls change the first two widths, which leaves 210,
        // 220, 100.
        ASSERT_TRUE(m_rebar.MoveBand(0, 2));
        SetWidth(0, 210);
        SetWidth(1, 220);
        ASSERT_EQ(Order(), (std::vector<int>{102, 103, 101}));
    }
    // Returns an empty vector when the key or value is missing, when the value is not binary, or
    // when it exceeds the 4096-byte buffer. Three bands need 240 bytes.
    std::vector<uint8_t> StoredValue(LPCWSTR name) const
    {
        std::vector<uint8_t> bytes(4096);
        DWORD size = static_cast<DWORD>(bytes.size());
        const CString key = m_path + L"ZYSRebar-59396";
        if (::RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_REG_BINARY, nullptr, bytes.data(), &size) !=
            ERROR_SUCCESS)
            return {};
        // The registry call has replaced the buffer size with the number of bytes read, so this
        // cuts off the unused tail.
        bytes.resize(size);
        return bytes;
    }
    // Also creates the rebar's key when it does not exist yet, which the missing-value test relies
    // on.
    void StoreValue(LPCWSTR name, const std::vector<uint8_t>& bytes)
    {
        const CString key = m_path + L"ZYSRebar-59396";
        ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, key, name, REG_BINARY, bytes.data(),
                                    static_cast<DWORD>(bytes.size())),
                  ERROR_SUCCESS);
    }

    CString m_key;
    CString m_path;   // the case's key with its trailing backslash
    CWnd m_frame;
    CWnd m_holder;
    CZYSPReBar m_rebar;
    std::vector<std::unique_ptr<CStatic>> m_bands;
};

TEST_F(RebarStateTest, SavedOrderAndSizesComeBack)
{
    const std::vector<UINT> widths = Widths();
    // Confirms that the control kept the requested widths; otherwise the comparison after loading
    // would prove little.
    ASSERT_EQ(widths, (std::vector<UINT>{100, 150, 200}));
    ASSERT_TRUE(SaveRebarsState(m_path, &m_frame));
    Rearrange();
    ASSERT_TRUE(LoadRebarsState(m_path, &m_frame));
    EXPECT_EQ(Order(), (std::vector<int>{101, 102, 103}));
    EXPECT_EQ(Widths(), widths);
}

TEST_F(RebarStateTest, StoresTheChildIdsAndOneRecordPerBand)
{
    ASSERT_TRUE(SaveRebarsState(m_path, &m_frame));
    EXPECT_EQ(StoredValue(L"IDs"), Le32({101, 102, 103}));
    const std::vector<uint8_t> records = StoredValue(L"RBI");
    ASSERT_EQ(records.size(), 3 * ZYSPRebarBandRecord::kSize);
    // Records follow one another without a header, so the second band's record starts at byte 80.
    const ZYSPRebarBandRecord second = ZYSPRebarBandRecord::Read(records.data() + ZYSPRebarBandRecord::kSize);
    EXPECT_EQ(second.cbSize, 80u);
    EXPECT_EQ(second.fMask, 0xB61u);
    EXPECT_EQ(second.fStyle, static_cast<uint32_t>(RBBS_GRIPPERALWAYS));
    EXPECT_EQ(second.hwndChild, 0u);
    EXPECT_EQ(second.cx, 150u);
    // The band id in the record equals the child's control id, the same number that the IDs value
    // lists for this band.
    EXPECT_EQ(second.wID, 102u);
    EXPECT_EQ(second.cyMinChild, 20u);
}

TEST_F(RebarStateTest, StoredValuesThatDoNotFitChangeNothing)
{
    ASSERT_TRUE(SaveRebarsState(m_path, &m_frame));
    const std::vector<uint8_t> records = StoredValue(L"RBI");
    const std::vector<uint8_t> ids = StoredValue(L"IDs");
    struct Case {
        const char* name;
        std::vector<uint8_t> records;
        std::vector<uint8_t> ids;
    };
    // The first two cases agree within themselves, 160 bytes with 2 ids and 320 bytes with 4, but
    // not with a rebar of 3 bands. The others break one value's length: 239 or 160 bytes of
    // records for 3 ids, or 11 bytes of ids where 12 are needed.
    const Case cases[] = {
        {"one band fewer", std::vector<uint8_t>(records.begin(), records.end() - 80), Le32({101, 102})},
        {"one band more", [&] {
             std::vector<uint8_t> more = records;
             more.insert(more.end(), records.begin(), records.begin() + 80);
             return more;
         }(), Le32({101, 102, 103, 104})},
        {"a short record value", std::vector<uint8_t>(records.begin(), records.end() - 1), ids},
        {"a record value of other bands", std::vector<uint8_t>(records.begin(), records.end() - 80), ids},
        {"ids cut inside a number", records, std::vector<uint8_t>(ids.begin(), ids.end() - 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreValue(L"RBI", c.records);
        StoreValue(L"IDs", c.ids);
        Rearrange();
        // A misfit counts as a skipped rebar, not as a failed load, so the result is still TRUE
        // and the unchanged layout is the real check.
        EXPECT_TRUE(LoadRebarsState(m_path, &m_frame));
        EXPECT_EQ(Order(), (std::vector<int>{102, 103, 101}));
        EXPECT_EQ(Widths(), (std::vector<UINT>{210, 220, 100}));
        // Back to the stored layout for the next case.
        StoreValue(L"RBI", records);
        StoreValue(L"IDs", ids);
        // Rearrange asserts the order it ends with, so the next round needs the bands back at 101,
        // 102, 103 first.
        ASSERT_TRUE(LoadRebarsState(m_path, &m_frame));
    }
}

TEST_F(RebarStateTest, ARecordsTextBitIsIgnoredAndTheRestApplied)
{
    REBARBANDINFOW text = {};
    text.fMask = RBBIM_TEXT;
    text.lpText = const_cast<LPWSTR>(L"Keep");
    // Gives the live band a caption of its own, so the test can tell whether the load overwrote
    // it.
    ASSERT_TRUE(m_rebar.SetBandInfo(0, text));
    ASSERT_TRUE(SaveRebarsState(m_path, &m_frame));
    std::vector<uint8_t> records = StoredValue(L"RBI");
    ZYSPRebarBandRecord first = ZYSPRebarBandRecord::Read(records.data());
    first.fMask |= RBBIM_TEXT | RBBIM_BACKGROUND | RBBIM_LPARAM;
    first.lpText = 0x00000010;   // an address nobody owns
    first.cch = 40;
    first.hbmBack = 0x00000020;
    // The one changed field that should take effect: the band was saved at 100, so a width of 175
    // after loading shows that the record was applied and not rejected whole.
    first.cx = 175;
    const ZYSPRebarBandRecord::Bytes bytes = first.Write();
    // Overwrites the first 80 bytes in place; the value's length and the other two records stay
    // valid.
    std::copy(bytes.begin(), bytes.end(), records.begin());
    StoreValue(L"RBI", records);

    Rearrange();
    ASSERT_TRUE(LoadRebarsState(m_path, &m_frame));
    EXPECT_EQ(Order(), (std::vector<int>{101, 102, 103}));
    EXPECT_EQ(Widths(), (std::vector<UINT>{175, 150, 200}));
    wchar_t shown[16] = L"";
    REBARBANDINFOW read = {};
    read.fMask = RBBIM_TEXT | RBBIM_BACKGROUND;
    read.lpText = shown;
    read.cch = 16;
    ASSERT_TRUE(m_rebar.GetBandInfo(0, read));
    EXPECT_STREQ(shown, L"Keep");
    EXPECT_EQ(read.hbmBack, nullptr);
}

TEST_F(RebarStateTest, AMissingKeyOrValueLeavesTheLayout)
{
    Rearrange();
    EXPECT_FALSE(LoadRebarsState(m_path, &m_frame)) << "no key: the walk stops";
    EXPECT_EQ(Order(), (std::vector<int>{102, 103, 101}));
    // Writing the ids creates the key but leaves RBI absent, which separates a missing value from
    // the missing key tested above.
    StoreValue(L"IDs", Le32({101, 102, 103}));
    EXPECT_TRUE(LoadRebarsState(m_path, &m_frame)) << "a missing value only skips this rebar";
    EXPECT_EQ(Order(), (std::vector<int>{102, 103, 101}));
}

TEST_F(RebarStateTest, ARebarWithoutBandsWritesNothing)
{
    CZYSPReBar empty;
    // This rebar's id is 59397 in decimal, hence the key name below. It is a direct child of the
    // frame, unlike m_rebar, and one save has to reach both.
    ASSERT_TRUE(empty.Create(&m_frame, 0xE805));
    ASSERT_TRUE(SaveRebarsState(m_path, &m_frame));
    HKEY key = nullptr;
    const CString path = m_path + L"ZYSRebar-59397";
    ASSERT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key), ERROR_SUCCESS);
    // Starts at 1 so that a failed query, which would leave it untouched, cannot pass for a key
    // without values.
    DWORD values = 1;
    ::RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                       nullptr);
    ::RegCloseKey(key);
    EXPECT_EQ(values, 0u);
    EXPECT_EQ(StoredValue(L"IDs"), Le32({101, 102, 103}));
}

}  // namespace
