// The shapes of damage found in stored state, for every reader of stored
// objects: the values are written by the toolkit itself, then one object is
// named twice, the value is cut short, or its count claims more objects than
// it holds. Each reader refuses what it cannot own and leaves its owner
// whole, so that freeing what it read frees each object once.

#include "StoredBytes.h"
#include "ToolkitAppFixture.h"

#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/commandbars/ZYSPToolbarButton.h"
#include "toolkit/commandbars/ZYSPToolbarMenuButton.h"
#include "toolkit/customize/ZYSPUserToolsManager.h"
#include "toolkit/docking/ZYSPRegistry.h"

#include "classlib/Archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr UINT kPlaceholder = 41300;
constexpr UINT kFirstTool = 41301;
constexpr UINT kLastTool = 41310;
constexpr UINT kBarId = 0xE830;
constexpr UINT kCommands[] = {0x8101, 0x8102, 0x8103};
constexpr UINT kMenuCommand = 0x8100;

// A value as a reader finds it, and what it read.
struct Reader {
    const char* name;
    // Writes the toolkit's own value and answers its bytes.
    std::function<Bytes()> save;
    // Stores bytes where the reader looks and runs it; true when it took
    // the value.
    std::function<bool(const Bytes&)> load;
    // What the owner holds afterwards, one entry per object.
    std::function<std::vector<UINT>()> held;
    // The fields of the second object of the list as the toolkit writes
    // them, and the load-map index of the first object of the list.
    std::function<Bytes()> secondObject;
    WORD firstIndex;
    // The class whose objects make the list, when its first object brings
    // the class's name; null when the list's objects name a class stored
    // before, and then the fields of the first object of the list.
    const char* elementClass;
    std::function<Bytes()> firstObject = nullptr;
};

// The value with the second object's tag and fields replaced by a tag
// naming the first object again.
Bytes WithObjectMetTwice(const Bytes& value, const Bytes& second, WORD firstIndex)
{
    const auto at = std::search(value.begin(), value.end(), second.begin(), second.end());
    if (at == value.end() || at - value.begin() < 2)
        return {};
    Bytes twice(value.begin(), at - 2);
    twice.push_back(LOBYTE(firstIndex));
    twice.push_back(HIBYTE(firstIndex));
    twice.insert(twice.end(), at + static_cast<long>(second.size()), value.end());
    return twice;
}

// The value whose list count, the WORD before the first object's class,
// claims 0x7FFF objects.
Bytes WithCountBeyondTheData(const Bytes& value, const char* elementClass, const Bytes& firstObject)
{
    if (!elementClass) {
        // A class tag naming a class stored before stands before the fields.
        const auto at = std::search(value.begin(), value.end(), firstObject.begin(), firstObject.end());
        if (at == value.end() || at - value.begin() < 4 || !(*(at - 1) & 0x80))
            return {};
        Bytes more = value;
        const size_t count = static_cast<size_t>(at - value.begin()) - 4;
        more[count] = 0xFF;
        more[count + 1] = 0x7F;
        return more;
    }
    const size_t length = std::strlen(elementClass);
    const auto name = std::search(value.begin(), value.end(), elementClass, elementClass + length);
    // The new-class tag, schema and name length stand before the name.
    if (name == value.end() || name - value.begin() < 8)
        return {};
    Bytes more = value;
    const size_t count = static_cast<size_t>(name - value.begin()) - 8;
    more[count] = 0xFF;
    more[count + 1] = 0x7F;
    return more;
}

class StoredObjectShapesTest : public ToolkitAppTest {
protected:
    void BeforeMainWindow() override { ASSERT_TRUE(m_app->EnableUserTools(kPlaceholder, kFirstTool, kLastTool)); }
    void TearDown() override
    {
        if (m_bar.m_hWnd)
            m_bar.DestroyWindow();
        ToolkitAppTest::TearDown();
    }

    CString BarKey() const
    {
        CString key;
        key.Format(L"%sZYSToolBar-%d", WorkspacePath().GetString(), kBarId);
        return key;
    }
    static void FillBar(CZYSPToolBar& bar)
    {
        bar.RemoveAllButtons();
        for (UINT id : kCommands)
            bar.InsertButton(new CZYSPToolbarButton(id, 0, nullptr, FALSE, TRUE));
    }
    // A bar of one menu button whose sub-items are the commands.
    static void FillMenuBar(CZYSPToolBar& bar)
    {
        bar.RemoveAllButtons();
        auto* menu = new CZYSPToolbarMenuButton(kMenuCommand, nullptr, -1, L"&Menu");
        for (UINT id : kCommands)
            menu->AddSubItem(new CZYSPToolbarMenuButton(id, nullptr, -1, L"&Item"));
        bar.InsertButton(menu);
    }
    static CZYSPToolbarMenuButton* MenuOf(CZYSPToolBar& bar)
    {
        return bar.GetCount() == 1 ? DYNAMIC_DOWNCAST(CZYSPToolbarMenuButton, bar.GetButton(0)) : nullptr;
    }
    static CObject* SubItem(CZYSPToolBar& bar, int index)
    {
        CZYSPToolbarMenuButton* menu = MenuOf(bar);
        if (!menu || index >= menu->GetCommands().GetCount())
            return nullptr;
        return menu->GetCommands().GetAt(menu->GetCommands().FindIndex(index));
    }
    static std::vector<UINT> IdsOf(const CZYSPToolBar& bar)
    {
        std::vector<UINT> ids;
        for (int i = 0; i < bar.GetCount(); ++i)
            ids.push_back(bar.GetItemID(i));
        return ids;
    }
    static Bytes FieldsOf(CObject& object)
    {
        return Stored([&](CArchive& ar) { object.Serialize(ar); });
    }

    std::vector<Reader> Readers()
    {
        CZYSPUserToolsManager& tools = *g_pUserToolsManager;
        return {
            {"a toolbar's buttons",
             [this] {
                 if (!m_bar.m_hWnd)
                     m_bar.CreateEx(m_frame, TBSTYLE_FLAT, WS_CHILD | CBRS_ALIGN_TOP, CRect(1, 1, 1, 1), kBarId);
                 FillBar(m_bar);
                 m_bar.SaveState(WorkspacePath());
                 return RegistryBytes(BarKey(), L"Buttons");
             },
             [this](const Bytes& bytes) {
                 FillBar(m_bar);
                 return StoreRegistryBytes(BarKey(), L"Buttons", bytes) && m_bar.LoadState(WorkspacePath());
             },
             [this] { return IdsOf(m_bar); },
             [this] { return FieldsOf(*m_bar.GetButton(1)); }, 2, "CZYSPToolbarButton"},
            // The same shape in a menu button's sub-items, as the menu bar
            // stores its menus.
            {"a toolbar menu button's sub-items",
             [this] {
                 if (!m_bar.m_hWnd)
                     m_bar.CreateEx(m_frame, TBSTYLE_FLAT, WS_CHILD | CBRS_ALIGN_TOP, CRect(1, 1, 1, 1), kBarId);
                 FillMenuBar(m_bar);
                 m_bar.SaveState(WorkspacePath());
                 return RegistryBytes(BarKey(), L"Buttons");
             },
             [this](const Bytes& bytes) {
                 FillMenuBar(m_bar);
                 return StoreRegistryBytes(BarKey(), L"Buttons", bytes) && m_bar.LoadState(WorkspacePath());
             },
             [this] {
                 std::vector<UINT> ids;
                 if (CZYSPToolbarMenuButton* menu = MenuOf(m_bar)) {
                     for (POSITION at = menu->GetCommands().GetHeadPosition(); at;)
                         ids.push_back(static_cast<CZYSPToolbarButton*>(menu->GetCommands().GetNext(at))->m_nID);
                 }
                 return ids;
             },
             // The menu button's class is 1, the menu button 2, its first
             // sub-item 3.
             [this] { return FieldsOf(*SubItem(m_bar, 1)); }, 3, nullptr,
             [this] { return FieldsOf(*SubItem(m_bar, 0)); }},
            {"the user tools",
             [&tools, this] {
                 while (!tools.GetUserTools().IsEmpty())
                     tools.RemoveTool(static_cast<CZYSPUserTool*>(tools.GetUserTools().GetHead()));
                 for (LPCWSTR label : {L"one", L"two", L"three"})
                     tools.CreateNewTool()->m_strLabel = label;
                 tools.SaveState(WorkspacePath());
                 return RegistryBytes(WorkspacePath(), L"Tools");
             },
             [&tools, this](const Bytes& bytes) {
                 return StoreRegistryBytes(WorkspacePath(), L"Tools", bytes) && tools.LoadState(WorkspacePath());
             },
             [&tools] {
                 std::vector<UINT> ids;
                 for (POSITION at = tools.GetUserTools().GetHeadPosition(); at;)
                     ids.push_back(static_cast<CZYSPUserTool*>(tools.GetUserTools().GetNext(at))->GetCommandId());
                 return ids;
             },
             [&tools] {
                 CObList& list = const_cast<CObList&>(tools.GetUserTools());
                 return FieldsOf(*list.GetAt(list.FindIndex(1)));
             },
             2, "CZYSPUserTool"},
            {"a torn-off toolbar's stored state",
             [this] {
                 CZYSPToolBar state;
                 FillBar(state);
                 CZYSPRegistry registry(FALSE, FALSE);
                 if (!registry.CreateKey(WorkspacePath()) || !registry.Write(L"State", static_cast<CObject*>(&state)))
                     return Bytes();
                 m_secondButton = FieldsOf(*state.GetButton(1));
                 return RegistryBytes(WorkspacePath(), L"State");
             },
             [this](const Bytes& bytes) {
                 m_loadedState.reset();
                 if (!StoreRegistryBytes(WorkspacePath(), L"State", bytes))
                     return false;
                 CZYSPRegistry registry(FALSE, TRUE);
                 CObject* object = nullptr;
                 if (!registry.Open(WorkspacePath()) || !registry.Read(L"State", object, RUNTIME_CLASS(CZYSPToolBar)))
                     return false;
                 m_loadedState.reset(static_cast<CZYSPToolBar*>(object));
                 return true;
             },
             [this] { return m_loadedState ? IdsOf(*m_loadedState) : std::vector<UINT>{}; },
             // The toolbar's class and the toolbar come before the buttons.
             [this] { return m_secondButton; }, 4, "CZYSPToolbarButton"},
        };
    }

    CZYSPToolBar m_bar;
    std::unique_ptr<CZYSPToolBar> m_loadedState;
    Bytes m_secondButton;
};

} // namespace

TEST_F(StoredObjectShapesTest, EveryReaderRefusesAnObjectMetTwiceAndTakesNoListLongerThanItsData)
{
    enum class Shape { metTwice, cutShort, countBeyondTheData };
    const struct {
        const char* name;
        Shape shape;
    } shapes[] = {
        {"one object met twice", Shape::metTwice},
        {"cut short", Shape::cutShort},
        {"a count beyond the data", Shape::countBeyondTheData},
    };
    for (const Reader& reader : Readers()) {
        SCOPED_TRACE(reader.name);
        const Bytes whole = reader.save();
        ASSERT_FALSE(whole.empty());
        const Bytes second = reader.secondObject();
        ASSERT_FALSE(second.empty());
        // The whole value reads back.
        ASSERT_TRUE(reader.load(whole));
        const std::vector<UINT> stored = reader.held();
        ASSERT_EQ(3u, stored.size());
        for (const auto& shape : shapes) {
            SCOPED_TRACE(shape.name);
            Bytes damaged;
            switch (shape.shape) {
            case Shape::metTwice:
                damaged = WithObjectMetTwice(whole, second, reader.firstIndex);
                break;
            case Shape::cutShort:
                damaged.assign(whole.begin(), whole.end() - 3);
                break;
            case Shape::countBeyondTheData:
                damaged = WithCountBeyondTheData(whole, reader.elementClass,
                                                 reader.firstObject ? reader.firstObject() : Bytes());
                break;
            }
            ASSERT_FALSE(damaged.empty());
            reader.load(damaged);
            // Whatever the owner took, it holds each object once, and what
            // it holds is no more than what was stored.
            const std::vector<UINT> held = reader.held();
            std::vector<UINT> sorted = held;
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(sorted.end(), std::adjacent_find(sorted.begin(), sorted.end()));
            EXPECT_LE(held.size(), stored.size());
            // Reading the whole value again frees what the damaged one left.
            EXPECT_TRUE(reader.load(whole));
            EXPECT_EQ(stored, reader.held());
        }
    }
}
