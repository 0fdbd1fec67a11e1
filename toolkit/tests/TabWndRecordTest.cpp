// The tab window's record in the docking layout: its exact bytes, a round
// trip that puts the tabs back in the stored order, and damaged records that
// raise an archive error and change nothing.

#include <gtest/gtest.h>

#include "StoredBytes.h"

#include "toolkit/controls/ZYSPTabWnd.h"

#include "classlib/Exceptions.h"
#include "classlib/tests/WindowTestSupport.h"

#include <memory>
#include <vector>

namespace {

// A label as the archive's Unicode string: marker, length, UTF-16 text.
Bytes StoredLabel(const wchar_t* text)
{
    // The length takes one byte here, so the helper suits labels shorter than 255 characters.
    // "Beta" becomes FF FE FF 04, then 42 00 65 00 74 00 61 00.
    Bytes bytes = {0xFF, 0xFE, 0xFF, static_cast<BYTE>(wcslen(text))};
    for (const wchar_t* c = text; *c; ++c) {
        // Low byte first, as UTF-16 lies in memory on Windows.
        bytes.push_back(static_cast<BYTE>(*c));
        bytes.push_back(static_cast<BYTE>(*c >> 8));
    }
    return bytes;
}

class TabWndRecordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateTopLevel(m_parent, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 400, 300));
        m_parent.ShowWindow(SW_SHOWNA);
    }
    void TearDown() override
    {
        // The tab windows go first: destroying one also destroys the page windows inside it, while
        // the CWnd objects in m_pages are still alive to be detached from their handles.
        for (auto& tabs : m_tabWnds)
            if (tabs->GetSafeHwnd())
                tabs->DestroyWindow();
        m_tabWnds.clear();
        m_pages.clear();
        m_parent.DestroyWindow();
    }
    // A tab window at the top with one tab per (id, label), in that order.
    CZYSPTabWnd& MakeTabs(std::initializer_list<std::pair<int, const wchar_t*>> tabs)
    {
        // Held by pointer, so that a reference returned earlier stays valid when a later call
        // makes the vector grow. Tests use several tab windows at once.
        m_tabWnds.push_back(std::make_unique<CZYSPTabWnd>());
        CZYSPTabWnd& tabWnd = *m_tabWnds.back();
        EXPECT_TRUE(tabWnd.Create(CZYSPTabWnd::STYLE_3D, CRect(0, 0, 300, 200), &m_parent,
                                  100 + static_cast<UINT>(m_tabWnds.size()), CZYSPBaseTabWnd::LOCATION_TOP));
        // m_pages owns the page objects, so the tab window must not destroy them as well.
        tabWnd.SetAutoDestroyWindows(FALSE);
        for (const auto& [id, label] : tabs) {
            m_pages.push_back(std::make_unique<CWnd>());
            // The control ID identifies a tab: the record stores it, and Ids() reads it back to
            // tell the order of the tabs.
            EXPECT_TRUE(CreateChild(*m_pages.back(), tabWnd, static_cast<UINT>(id)));
            tabWnd.AddTab(m_pages.back().get(), label);
        }
        return tabWnd;
    }
    static std::vector<int> Ids(const CZYSPTabWnd& tabs)
    {
        std::vector<int> ids;
        for (int i = 0; i < tabs.GetTabsNum(); ++i)
            ids.push_back(tabs.GetTabWnd(i)->GetDlgCtrlID());
        return ids;
    }
    static CString Label(const CZYSPTabWnd& tabs, int index)
    {
        CString label;
        tabs.GetTabLabel(index, label);
        return label;
    }

    CWnd m_parent;
    std::vector<std::unique_ptr<CZYSPTabWnd>> m_tabWnds;
    std::vector<std::unique_ptr<CWnd>> m_pages;
};

TEST_F(TabWndRecordTest, RecordHoldsEachTabThenTheActiveTabAndTheLocation)
{
    CZYSPTabWnd& tabs = MakeTabs({{301, L"Alpha"}, {302, L"Beta"}});
    // A COLORREF keeps red in its lowest byte, so RGB(1, 2, 3) is stored as 0x030201. A tab with
    // no colour of its own stores -1. The text colour comes before the background colour in the
    // record.
    tabs.SetTabBkColor(0, RGB(1, 2, 3));
    tabs.SetTabTextColor(1, RGB(4, 5, 6));
    // Hiding Beta turns the number right after its label from 1 to 0.
    tabs.ShowTab(1, FALSE);
    const Bytes expected = Concat({
        Int32(2),
        StoredLabel(L"Alpha"), Int32(1), Int32(301), Int32(0), Int32(-1), Int32(0x030201),
        StoredLabel(L"Beta"), Int32(0), Int32(302), Int32(0), Int32(0x060504), Int32(-1),
        Int32(0),   // active tab
        Int32(1),   // tabs at the top
    });
    EXPECT_EQ(expected, Stored([&tabs](CArchive& ar) { tabs.Serialize(ar); }));

    // With no tabs the record is a zero count, -1 for the active tab and the location; no tab
    // entries lie between them.
    CZYSPTabWnd& empty = MakeTabs({});
    EXPECT_EQ(Concat({Int32(0), Int32(-1), Int32(1)}), Stored([&empty](CArchive& ar) { empty.Serialize(ar); }));
}

TEST_F(TabWndRecordTest, LoadingKeepsTheTabsUntilAppliedAndApplyingRestoresTheOrder)
{
    // Each tab differs from the others in something the record keeps: Alpha has a text colour,
    // Beta is hidden, and Gamma is active at index 2.
    CZYSPTabWnd& saved = MakeTabs({{301, L"Alpha"}, {302, L"Beta"}, {303, L"Gamma"}});
    saved.SetTabTextColor(0, RGB(9, 8, 7));
    saved.ShowTab(1, FALSE);
    saved.SetActiveTab(2);
    const Bytes record = Stored([&saved](CArchive& ar) { saved.Serialize(ar); });

    for (const BOOL reorder : {TRUE, FALSE}) {
        SCOPED_TRACE(reorder ? "reordering" : "in place");
        // The same IDs in another order and under other labels, so a stored tab can find its
        // window by ID but not by position or text.
        CZYSPTabWnd& loaded = MakeTabs({{303, L"three"}, {301, L"one"}, {302, L"two"}});
        Load(record, [&loaded](CArchive& ar) { loaded.Serialize(ar); });
        // Nothing changes before the owner applies the record.
        EXPECT_EQ((std::vector<int>{303, 301, 302}), Ids(loaded));
        EXPECT_EQ(CString(L"three"), Label(loaded, 0));
        // Loading only fills the restored list, the active index and the location;
        // ApplyRestoredTabs is the step that touches the tabs.
        ASSERT_EQ(3u, loaded.GetRestoredTabs().size());
        EXPECT_EQ(2, loaded.GetRestoredActiveTab());
        EXPECT_EQ(1, loaded.GetRestoredLocation());

        loaded.ApplyRestoredTabs(reorder);
        // The stored active index 2 means Gamma in the stored order. Without reordering, index 2
        // holds ID 302, the hidden Beta, so the index is checked in the reordering round alone.
        if (reorder) {
            EXPECT_EQ((std::vector<int>{301, 302, 303}), Ids(loaded));
            EXPECT_EQ(2, loaded.GetActiveTab());
        } else {
            EXPECT_EQ((std::vector<int>{303, 301, 302}), Ids(loaded));
        }
        for (int i = 0; i < loaded.GetTabsNum(); ++i) {
            // Looked up by ID because positions differ between the rounds: at index 0 stands 301
            // after reordering but 303 in place, which must now read "Gamma".
            const int id = loaded.GetTabWnd(i)->GetDlgCtrlID();
            SCOPED_TRACE(id);
            EXPECT_EQ(CString(id == 301 ? L"Alpha" : id == 302 ? L"Beta" : L"Gamma"), Label(loaded, i));
            EXPECT_EQ(id != 302, loaded.IsTabVisible(i) != FALSE);
            EXPECT_EQ(id == 301 ? RGB(9, 8, 7) : static_cast<COLORREF>(-1), loaded.GetTabTextColor(i));
        }
        EXPECT_TRUE(loaded.GetActiveWnd()->IsWindowVisible());
    }
}

TEST_F(TabWndRecordTest, DamagedRecordRaisesAnArchiveErrorAndKeepsTheTabs)
{
    CZYSPTabWnd& saved = MakeTabs({{301, L"Alpha"}, {302, L"Beta"}});
    const Bytes record = Stored([&saved](CArchive& ar) { saved.Serialize(ar); });
    // A sound record of one tab, loaded first and not applied, so that the target holds a restored
    // list which a failed load could spoil.
    const Bytes good = Concat({Int32(1), StoredLabel(L"Kept"), Int32(1), Int32(302), Int32(0), Int32(-1), Int32(-1),
                               Int32(0), Int32(0)});
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // The first cut halves the final four-byte number. The second keeps ten bytes: four of count,
    // four of label prefix and the first of Alpha's five characters. The last two have a bad
    // count, once alone and once with a whole record behind it.
    const Case cases[] = {
        {"cut before the location", Bytes(record.begin(), record.end() - 2)},
        {"cut inside a label", Bytes(record.begin(), record.begin() + 10)},
        {"negative count", Int32(-1)},
        {"a count no strip holds", Concat({Int32(0x7FFFFFFF), record})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CZYSPTabWnd& target = MakeTabs({{301, L"one"}, {302, L"two"}});
        Load(good, [&target](CArchive& ar) { target.Serialize(ar); });
        bool raised = false;
        try {
            Load(c.bytes, [&target](CArchive& ar) { target.Serialize(ar); });
        } catch (CArchiveException* e) {
            raised = true;
            // Class library exceptions are thrown as pointers, and the catcher releases them with
            // Delete().
            e->Delete();
        }
        EXPECT_TRUE(raised);
        ASSERT_EQ(1u, target.GetRestoredTabs().size()) << "the previous load stays";
        EXPECT_EQ(CString(L"Kept"), target.GetRestoredTabs()[0].m_strText);
        // Neither record was applied, so the tabs still have the order and labels they were made
        // with.
        EXPECT_EQ((std::vector<int>{301, 302}), Ids(target));
        EXPECT_EQ(CString(L"one"), Label(target, 0));
    }
}

} // namespace
