// Menu buttons without a window: sub-items made from a menu and back, the
// archive record with and without the tear-off id and the sub-item classes
// it accepts, and deep copies.

#include "StoredBytes.h"
#include "ScopedMenu.h"
#include "ToolbarButtonSupport.h"

#include "toolkit/commandbars/ZYSPStoredVersion.h"
#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/commandbars/ZYSPToolbarMenuButton.h"

#include "classlib/Archive.h"
#include "classlib/Exceptions.h"
#include "classlib/MemFile.h"
#include "toolkit/tests/MemoryCanvas.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr UINT kOpen = 41002;
constexpr UINT kSave = 41003;
constexpr UINT kClose = 41012;
// The id after this one, 41014, is in use too: FileMenu() gives it to the second recent file, so a
// new constant must not take it.
constexpr UINT kRecent = 41013;
// Windows returns this value from GetMenuItemID for an item that opens a sub-menu, and the
// sub-item made from such an item is expected to carry it as its id.
constexpr UINT kSubMenu = static_cast<UINT>(-1);

// "&Open", "&Save" (default), separator, "Recent" sub-menu with two items,
// separator, then "&Close" starting a new column.
HMENU FileMenu()
{
    // The caller owns only the outer menu that is returned. Once the sub-menu is attached with
    // MF_POPUP, destroying the outer menu destroys it as well, so it must not be destroyed on its
    // own.
    HMENU recent = CreatePopupMenu();
    AppendMenuW(recent, MF_STRING, kRecent, L"&1 first.kvd");
    AppendMenuW(recent, MF_STRING | MF_MENUBREAK, kRecent + 1, L"&2 second.kvd");
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, kOpen, L"&Open\tCtrl+O");
    AppendMenuW(menu, MF_STRING, kSave, L"&Save");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), L"Recent &Files");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING | MF_MENUBREAK, kClose, L"&Close");
    // FALSE selects the default item by command id. With TRUE the second argument would be read as
    // a position.
    SetMenuDefaultItem(menu, kSave, FALSE);
    return menu;
}

struct MenuRow {
    UINT id;
    std::wstring text;
    bool breaks;
    int subItems;   // -1: not a sub-menu
};

// Describes one level of a menu: a sub-menu appears only as its item count, so its contents need a
// call of their own. A separator gives id 0 and empty text. An invalid handle gives no rows,
// because GetMenuItemCount then returns -1.
std::vector<MenuRow> Rows(HMENU menu)
{
    std::vector<MenuRow> rows;
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        wchar_t text[128] = {};
        // At most 127 characters are copied, which leaves room for the terminating null. The
        // buffer is cleared for each row, so an item without text reads as an empty string.
        GetMenuStringW(menu, position, text, 127, MF_BYPOSITION);
        HMENU sub = GetSubMenu(menu, position);
        rows.push_back({GetMenuItemID(menu, position), text,
                        (GetMenuState(menu, position, MF_BYPOSITION) & MF_MENUBREAK) != 0,
                        sub ? GetMenuItemCount(sub) : -1});
    }
    return rows;
}

// Lets EXPECT_EQ compare whole vectors of rows. A field added to MenuRow must be added here too,
// or differences in it go unnoticed.
bool operator==(const MenuRow& a, const MenuRow& b)
{
    return a.id == b.id && a.text == b.text && a.breaks == b.breaks && a.subItems == b.subItems;
}

// GoogleTest finds this by argument lookup and uses it in failure messages. The cast shows a
// sub-menu's id as -1 instead of 4294967295, and the letter-by-letter narrowing of the text suits
// the plain ASCII labels used here.
void PrintTo(const MenuRow& row, std::ostream* os)
{
    *os << "{" << static_cast<int>(row.id) << ", \"" << std::string(row.text.begin(), row.text.end()) << "\", "
        << row.breaks << ", " << row.subItems << "}";
}

// The cast is unchecked, so the index must exist and the entry must really be a
// CZYSPToolbarMenuButton. Check the count with ASSERT_EQ first where it may be wrong. The
// reference is to the button's own list entry and is good only while that entry lives.
const CZYSPToolbarMenuButton& SubItem(const CZYSPToolbarMenuButton& button, int index)
{
    return *static_cast<CZYSPToolbarMenuButton*>(button.GetCommands().GetAt(button.GetCommands().FindIndex(index)));
}

// Leaves the workspace facts as the other tests expect them.
class MenuButtonTest : public ToolbarButtonTest {
protected:
    // GoogleTest runs this even when an ASSERT ends a test early, so the workspace settings are
    // put back on that path too. The pair -1, -1 stands for a version that is not set.
    void TearDown() override
    {
        ZYSPSetWorkspacePresent(false);
        ZYSPSetStoredVersion(-1, -1);
        ToolbarButtonTest::TearDown();
    }
};

} // namespace

// ---- Menus ----

TEST_F(MenuButtonTest, CreateFromMenuMakesOneSubItemPerMenuItem)
{
    ScopedMenu menu(FileMenu());
    CZYSPToolbarMenuButton button(0, menu.Get(), -1, L"&File");
    // This has to be an ASSERT: the loop below fetches sub-items 0 to 5, and a shorter list would
    // have nothing at some of those positions.
    ASSERT_EQ(button.GetCommands().GetCount(), 6);
    // An ordinary item has 0 sub-items in this table, where a MenuRow would say -1, because here
    // the count comes from the sub-item's own list. The tab and shortcut stay part of the text.
    const struct {
        UINT id;
        const wchar_t* text;
        bool separator, isDefault, breaks;
        int subItems;
    } expected[] = {
        {kOpen, L"&Open\tCtrl+O", false, false, false, 0},
        {kSave, L"&Save", false, true, false, 0},
        {0, L"", true, false, false, 0},
        {kSubMenu, L"Recent &Files", false, false, false, 2},
        {0, L"", true, false, false, 0},
        {kClose, L"&Close", false, false, true, 0},
    };
    for (int i = 0; i < 6; ++i) {
        const CZYSPToolbarMenuButton& item = SubItem(button, i);
        SCOPED_TRACE(i);
        EXPECT_EQ(item.m_nID, expected[i].id);
        EXPECT_STREQ(item.m_strText, expected[i].text);
        EXPECT_EQ(item.IsSeparator() != FALSE, expected[i].separator);
        EXPECT_EQ(item.IsDefault() != FALSE, expected[i].isDefault);
        EXPECT_EQ((item.m_nStyle & TBBS_BREAK) != 0, expected[i].breaks);
        EXPECT_EQ(item.GetCommands().GetCount(), expected[i].subItems);
    }
    // The sub-menu's own column break came along.
    EXPECT_NE(SubItem(SubItem(button, 3), 1).m_nStyle & TBBS_BREAK, 0u);
}

TEST_F(MenuButtonTest, CreateMenuThenCreateFromMenuKeepsSeparatorsDefaultAndColumnBreaks)
{
    ScopedMenu original(FileMenu());
    CZYSPToolbarMenuButton button(0, original.Get(), -1, L"&File");

    ScopedMenu made(button.CreateMenu());
    ASSERT_NE(made.Get(), nullptr);
    EXPECT_EQ(Rows(made.Get()), Rows(original.Get()));
    // Rows() does not record the default item, so it is checked separately. FALSE asks for its
    // command id, and GMDI_USEDISABLED lets a disabled item count as well.
    EXPECT_EQ(GetMenuDefaultItem(made.Get(), FALSE, GMDI_USEDISABLED), kSave);
    // This handle belongs to the menu just made, so it gets no ScopedMenu of its own. It is
    // compared separately because Rows() looks at one level only.
    HMENU madeRecent = GetSubMenu(made.Get(), 3);
    EXPECT_EQ(Rows(madeRecent), Rows(GetSubMenu(original.Get(), 3)));

    CZYSPToolbarMenuButton again(0, made.Get(), -1, L"&File");
    EXPECT_TRUE(again.CompareWith(button));
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(SubItem(again, i).IsDefault(), SubItem(button, i).IsDefault()) << i;
        EXPECT_EQ(SubItem(again, i).m_nStyle, SubItem(button, i).m_nStyle) << i;
        EXPECT_STREQ(SubItem(again, i).m_strText, SubItem(button, i).m_strText) << i;
    }
}

// Three cases decide the result: a button with a command and no sub-items gives null, the same
// button set to menu-only gives an empty menu, and a button with id 0 gives a menu as well.
TEST_F(MenuButtonTest, CreateMenuGivesNothingForACommandWithoutSubItemsUnlessMenuOnly)
{
    CZYSPToolbarMenuButton command(kOpen, nullptr, -1, L"&Open");
    EXPECT_EQ(command.CreateMenu(), nullptr);

    command.SetMenuOnly(TRUE);
    ScopedMenu menuOnly(command.CreateMenu());
    ASSERT_NE(menuOnly.Get(), nullptr);
    EXPECT_EQ(GetMenuItemCount(menuOnly.Get()), 0);

    // A button without a command always has a menu, empty or not.
    CZYSPToolbarMenuButton noCommand(0, nullptr, -1, L"&Tools");
    ScopedMenu empty(noCommand.CreateMenu());
    EXPECT_NE(empty.Get(), nullptr);
}

TEST_F(MenuButtonTest, CreateFromMenuOfAnInvalidHandleLeavesNoSubItems)
{
    ScopedMenu menu(FileMenu());
    CZYSPToolbarMenuButton button(0, menu.Get(), -1, L"&File");
    // Creating and destroying a menu yields a handle that was real but is no longer valid. The
    // button already has the six File items, so an empty list afterwards shows that the old ones
    // were dropped, not kept.
    HMENU gone = CreatePopupMenu();
    DestroyMenu(gone);
    button.CreateFromMenu(gone);
    EXPECT_TRUE(button.GetCommands().IsEmpty());
}

TEST_F(MenuButtonTest, CopyFromMakesDeepCopiesOfTheSubItems)
{
    ScopedMenu menu(FileMenu());
    CZYSPToolbarMenuButton source(0, menu.Get(), -1, L"&File");
    // These three settings are given nonzero values so that the checks on the copy can tell a
    // copied value from one that was left out.
    source.SetMenuOnly(TRUE);
    source.SetTearOffId(7);
    source.m_bIsRadio = TRUE;

    CZYSPToolbarMenuButton copy;
    copy.CopyFrom(source);
    EXPECT_TRUE(copy.CompareWith(source));
    EXPECT_TRUE(copy.IsMenuOnly());
    EXPECT_TRUE(copy.IsRadio());
    EXPECT_EQ(copy.GetTearOffId(), 7u);
    ASSERT_EQ(copy.GetCommands().GetCount(), source.GetCommands().GetCount());
    for (int i = 0; i < 6; ++i)
        EXPECT_NE(&SubItem(copy, i), &SubItem(source, i)) << i;
    EXPECT_NE(&SubItem(SubItem(copy, 3), 0), &SubItem(SubItem(source, 3), 0));

    // The copy lives on when its source goes.
    source.RemoveAllSubItems();
    // Reads down to the second recent file, id 41014, after the source list has been emptied. A
    // copy that shared sub-items at either level could not be relied on here.
    EXPECT_EQ(SubItem(SubItem(copy, 3), 1).m_nID, kRecent + 1);
}

// ---- The archive ----

TEST_F(MenuButtonTest, ArchiveHoldsTheTearOffIdOnlyUnderAWorkspaceLaterThan470)
{
    struct Case {
        const char* name;
        bool workspace;
        int major, minor;
        bool holdsId;
    };
    // The minor version counts as a whole number, not as a decimal fraction: 4.8 is earlier than
    // 4.70 because 8 is less than 70. A version that is not set behaves like a late one, provided
    // there is a workspace.
    const Case cases[] = {
        {"no workspace", false, -1, -1, false},
        {"workspace version 4.70", true, 4, 70, false},
        {"workspace version 4.8", true, 4, 8, false},
        {"workspace version 4.71", true, 4, 71, true},
        {"workspace version 6.3", true, 6, 3, true},
        {"workspace version not set", true, -1, -1, true},
    };
    // The common record and an empty sub-item list.
    const size_t plainSize = Stored([](CArchive& ar) {
        // The base class writes the common record with the same label, so the string takes equally
        // many bytes, and the count of 0 stands for the empty list. What a menu button writes
        // beyond this size is the tear-off id.
        CZYSPToolbarButton(0, -1, L"&Tools").Serialize(ar);
        ar.WriteCount(0);
    }).size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both settings must be in place before storing and stay the same until loading is done.
        // The id has no marker in the bytes, so a reader under other settings would take the
        // following bytes for it or skip it wrongly.
        ZYSPSetWorkspacePresent(c.workspace);
        ZYSPSetStoredVersion(c.major, c.minor);
        CZYSPToolbarMenuButton button(0, nullptr, -1, L"&Tools");
        button.SetTearOffId(0x9000);
        const Bytes withId = Stored([&](CArchive& ar) { button.Serialize(ar); });
        EXPECT_EQ(withId.size(), plainSize + (c.holdsId ? 4 : 0));

        CZYSPToolbarMenuButton loaded;
        Load(withId, [&](CArchive& ar) { loaded.Serialize(ar); });
        // Where the id was not stored, the new button still reports 0, so the 0x9000 set on the
        // writer is seen to be lost.
        EXPECT_EQ(loaded.GetTearOffId(), c.holdsId ? 0x9000u : 0u);
    }
}

TEST_F(MenuButtonTest, ArchiveBytesWithTheTearOffIdAndOneSubItem)
{
    ZYSPSetWorkspacePresent(true);
    ZYSPSetStoredVersion(-1, -1);
    CZYSPToolbarMenuButton button(0, nullptr, -1, L"&T");
    button.m_bText = TRUE;
    button.m_bImage = FALSE;
    button.SetTearOffId(0x1234);
    auto* item = new CZYSPToolbarMenuButton(kOpen, nullptr, -1, L"O");
    item->m_bText = TRUE;
    item->m_bImage = FALSE;
    button.AddSubItem(item);

    // The name is 22 letters long, which is the 0x16 in the class record below, and it has no
    // terminating null. Renaming the class would change the stored bytes.
    const Bytes className = {'C', 'Z', 'Y', 'S', 'P', 'T', 'o', 'o', 'l', 'b', 'a', 'r', 'M', 'e', 'n', 'u',
                             'B', 'u', 't', 't', 'o', 'n'};
    // Numbers are stored low byte first, so the tear-off id 0x1234 appears as 34 12 00 00. The
    // label starts with the marker FF FE FF and a length in characters: 2 for "&T", followed by
    // four bytes. The outer button has no class record because Serialize is called on it directly;
    // only the list entry names its class.
    const Bytes expected = Concat({
        Int32(0), Int32(0), Int32(-1), {0xFF, 0xFE, 0xFF, 0x02, '&', 0, 'T', 0},
        Int32(0), Int32(0), Int32(1), Int32(0),      // user image, from list, text, image
        Int32(0x1234),                               // tear-off id
        {0x01, 0x00},                                // one sub-item
        {0xFF, 0xFF, 0x01, 0x00, 0x16, 0x00}, className,   // new class, schema 1, name length 22
        Int32(kOpen), Int32(0), Int32(-1), {0xFF, 0xFE, 0xFF, 0x01, 'O', 0},
        Int32(0), Int32(0), Int32(1), Int32(0),
        Int32(0),                                    // its tear-off id
        {0x00, 0x00},                                // no sub-items of its own
    });
    EXPECT_EQ(Stored([&](CArchive& ar) { button.Serialize(ar); }), expected);

    CZYSPToolbarMenuButton loaded;
    // The hand-built bytes are loaded, not the writer's output, so a matching mistake in storing
    // and loading cannot hide itself.
    Load(expected, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.GetTearOffId(), 0x1234u);
    ASSERT_EQ(loaded.GetCommands().GetCount(), 1);
    EXPECT_EQ(SubItem(loaded, 0).m_nID, kOpen);
    EXPECT_STREQ(SubItem(loaded, 0).m_strText, L"O");
}

TEST_F(MenuButtonTest, ArchiveWithASubItemOfAnotherClassIsDamagedAndChangesNoSubItems)
{
    // Written by hand: a menu button whose list holds a plain button.
    CZYSPToolbarMenuButton writer(0, nullptr, -1, L"&Edit");
    writer.m_listCommands.AddTail(new CZYSPToolbarMenuButton(kOpen, nullptr, -1, L"&Open"));
    // Goes straight into the list because this entry is of the base class. SubItem() must not be
    // used on it, since its cast assumes a menu button. A valid entry comes first, so loading
    // fails only after one sub-item has been read.
    writer.m_listCommands.AddTail(new CZYSPToolbarButton(kSave, -1, L"&Save", FALSE, TRUE));
    const Bytes damaged = Stored([&](CArchive& ar) { writer.Serialize(ar); });

    ScopedMenu menu(FileMenu());
    CZYSPToolbarMenuButton target(0, menu.Get(), -1, L"&File");
    // Stays -1 if nothing is raised, so the comparison with badClass then fails as well.
    int cause = -1;
    try {
        Load(damaged, [&](CArchive& ar) { target.Serialize(ar); });
    } catch (CArchiveException* e) {
        cause = e->m_cause;
        // These exceptions are thrown as pointers, so the handler must release them with Delete(),
        // and only after reading the cause.
        e->Delete();
    }
    EXPECT_EQ(cause, CArchiveException::badClass);
    EXPECT_EQ(target.GetCommands().GetCount(), 6) << "the sub-items stay as they were";
    EXPECT_EQ(SubItem(target, 0).m_nID, kOpen);
}

TEST_F(MenuButtonTest, ArchiveCutShortRaisesAndChangesNoSubItems)
{
    ScopedMenu menu(FileMenu());
    CZYSPToolbarMenuButton writer(0, menu.Get(), -1, L"&File");
    Bytes bytes = Stored([&](CArchive& ar) { writer.Serialize(ar); });
    // Each sub-item ends with the two-byte count of its own list. Dropping three bytes removes
    // that count for "&Close" and cuts into the field before it, so the load breaks off in the
    // sixth sub-item, after five complete ones.
    bytes.resize(bytes.size() - 3);

    CZYSPToolbarMenuButton target(0, nullptr, -1, L"&Edit");
    // The target holds one item unlike the stored six, so a partly replaced or extended list would
    // show in the count or the id.
    target.AddSubItem(new CZYSPToolbarMenuButton(kSave, nullptr, -1, L"&Save"));
    bool raised = false;
    try {
        Load(bytes, [&](CArchive& ar) { target.Serialize(ar); });
    } catch (CArchiveException* e) {
        raised = true;
        e->Delete();
    }
    EXPECT_TRUE(raised);
    ASSERT_EQ(target.GetCommands().GetCount(), 1);
    EXPECT_EQ(SubItem(target, 0).m_nID, kSave);
}

// ---- Measuring ----

TEST_F(MenuButtonTest, TheArrowWidensAButtonOnABarByTheGlyphLessOne)
{
    struct Case {
        const char* name;
        BOOL horizontal;
        BOOL largeIcons;
        // The small glyph counts once and the large one twice: 1 * 9 - 1 = 8 and 2 * 9 - 1 = 17.
        int grows;   // along the bar: 9 per glyph size, less one
    };
    const Case cases[] = {
        {"horizontal", TRUE, FALSE, 8},
        {"vertical", FALSE, FALSE, 8},
        {"horizontal, large icons", TRUE, TRUE, 17},
    };
    MemoryCanvas canvas(4, 4, kWhiteCanvas);
    TestFont font(canvas.Dc());
    const CSize cell(23, 22);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This setting is static and shared by all bars, so it is put back after the loop. The
        // checks in the loop are EXPECTs, which do not leave the test early and skip that step.
        CZYSPToolBar::SetLargeIcons(c.largeIcons);
        CZYSPToolbarMenuButton button(kOpen, nullptr, -1, L"&Open");
        button.m_bText = TRUE;
        const CSize plain = button.OnCalculateSize(&canvas.Dc(), cell, c.horizontal);
        // The same button is measured again with only this flag changed, so the difference in size
        // comes from the arrow alone.
        button.m_bDrawDownArrow = TRUE;
        const CSize withArrow = button.OnCalculateSize(&canvas.Dc(), cell, c.horizontal);
        if (c.horizontal) {
            EXPECT_EQ(withArrow.cx - plain.cx, c.grows);
            EXPECT_EQ(withArrow.cy, plain.cy);
        } else {
            EXPECT_EQ(withArrow.cy - plain.cy, c.grows);
            EXPECT_EQ(withArrow.cx, plain.cx);
        }
        // The look's menu image margin on both sides, along the bar.
        CZYSPToolbarButton base(kOpen, -1, L"&Open");
        base.m_bText = TRUE;
        const CSize baseSize = base.OnCalculateSize(&canvas.Dc(), cell, c.horizontal);
        EXPECT_EQ(c.horizontal ? plain.cx - baseSize.cx : plain.cy - baseSize.cy, 4);
    }
    CZYSPToolBar::SetLargeIcons(FALSE);
}

TEST_F(MenuButtonTest, AMenuRowIsAsWideAsItsTextWithTheImageBoxAndTheArrowRoom)
{
    MemoryCanvas canvas(4, 4, kWhiteCanvas);
    TestFont font(canvas.Dc());
    const CSize box(18, 17);
    CZYSPToolbarMenuButton row(kOpen, nullptr, -1, L"&Open");
    row.m_bMenuMode = TRUE;
    row.m_bText = TRUE;
    const CSize size = row.OnCalculateSize(&canvas.Dc(), box, TRUE);
    // Measured without the ampersand, which only marks the access key and takes no room in the
    // row. With a text width of 24, the row would be 24 + 9 + 8 + 18 + 6 = 65 wide.
    const int text = canvas.Dc().GetTextExtent(CString(L"Open")).cx;
    // The label with its gaps, the arrow room, the image box and 6 more.
    EXPECT_EQ(size.cx, text + 9 + 8 + box.cx + 6);
    // Without a frame there is no shortcut to add.
    EXPECT_STREQ(row.m_strText, L"&Open");
}
