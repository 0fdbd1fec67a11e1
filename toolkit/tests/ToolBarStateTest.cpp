// A toolbar's resources and stored state: the toolbar resources of the test
// program, the bytes of the "Buttons" archive, archives of older versions,
// damaged and foreign archives, resources that changed since the state was
// saved, and the toolbar options. Each test works below a key of its own.

#include "BarTestSupport.h"
#include "CommandFrame.h"
#include "ToolkitTestToolbars.h"

#include "toolkit/commandbars/ZYSPCmdUsageCount.h"
#include "toolkit/commandbars/ZYSPStoredVersion.h"
#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/commandbars/ZYSPToolbarMenuButton.h"
#include "toolkit/commandbars/ZYSPToolbarButton.h"
#include "toolkit/commandbars/ZYSPVisualManager.h"
#include "toolkit/docking/ZYSPDockBar.h"
#include "toolkit/docking/ZYSPDockBarRow.h"

#include "classlib/Archive.h"
#include "classlib/MemFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// Goes into the name of the stored key in decimal: 0xE810 is 59408, so the bar's values lie below
// "ZYSToolBar-59408". Both fixture bars take this id by default, which is how one bar loads what
// the other saved.
constexpr UINT kBarId = 0xE810;

// What the test resource holds, in order, with 0 for a separator: 15 items, of which 11 are
// commands and 4 separators. Tests count on ID_TEST_CUT being at index 4, straight after the first
// separator.
const std::vector<UINT> kResourceItems = {ID_TEST_NEW,  ID_TEST_OPEN,  ID_TEST_SAVE, 0,           ID_TEST_CUT,
                                          ID_TEST_COPY, ID_TEST_PASTE, 0,            ID_TEST_UNDO, ID_TEST_REDO,
                                          0,            ID_TEST_PRINT, ID_TEST_PREVIEW, 0,         ID_TEST_HELP};

// Lets a test set the remembered width without running a layout, so that a width found after a
// load can be traced to the archive or to its absence.
class CStateToolBar : public CZYSPToolBar {
public:
    void SetMru(int width) { m_nMRUWidth = width; }
};

// The archive forms, written field by field.
class ArchiveBytes {
public:
    // Appends four bytes, low byte first: 300 (0x12C) becomes 2C 01 00 00. The cast to DWORD comes
    // before the shift, so -1 gives four FF bytes.
    ArchiveBytes& Int(LONG value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            m_bytes.push_back(static_cast<BYTE>(static_cast<DWORD>(value) >> shift));
        return *this;
    }
    // Two bytes, low byte first, so the tag 0x8001 lies in the archive as 01 80. The test with the
    // doubled button looks for exactly that pair.
    ArchiveBytes& Word(WORD value)
    {
        m_bytes.push_back(static_cast<BYTE>(value));
        m_bytes.push_back(static_cast<BYTE>(value >> 8));
        return *this;
    }
    // The form of a wide string in an archive: FF FE FF, a length in characters, then two bytes
    // for each character. "Open" takes 4 + 8 = 12 bytes and an empty text 4. The length has one
    // byte here, so this suits short texts only.
    ArchiveBytes& Text(const std::wstring& text)
    {
        m_bytes.push_back(0xFF);
        Word(0xFFFE);
        m_bytes.push_back(static_cast<BYTE>(text.size()));
        for (wchar_t c : text)
            Word(static_cast<WORD>(c));
        return *this;
    }
    // The tag of an object whose class appears for the first time: FFFF, the schema, the length of
    // the name and the name without a terminator. The archive numbers classes and objects together
    // from 1, so the first class becomes 1 and its object 2; later objects of that class need just
    // the tag 0x8001.
    ArchiveBytes& NewClass(const std::string& name, WORD schema = 1)
    {
        Word(0xFFFF).Word(schema).Word(static_cast<WORD>(name.size()));
        m_bytes.insert(m_bytes.end(), name.begin(), name.end());
        return *this;
    }
    // A button record: id, style, image, text, user image, from list, show
    // text, show image.
    ArchiveBytes& Button(UINT id, UINT style, int image, const std::wstring& text = L"", BOOL showImage = TRUE)
    {
        // The record has seven integers and a text, so 28 bytes and the string: 32 bytes with an
        // empty text. The class tag is not part of it and has to be written before.
        return Int(static_cast<LONG>(id)).Int(static_cast<LONG>(style)).Int(image).Text(text).Int(0).Int(0).Int(0).Int(
            showImage);
    }
    const Bytes& Get() const { return m_bytes; }

private:
    Bytes m_bytes;
};

// Gives each test a frame and two bars that are not created yet. The usual path is to create
// m_bar, change and save it, then load into m_other or back into m_bar. Since much toolbar state
// is static, TearDown has to undo whatever a test may have set there.
class ToolBarStateTest : public testing::Test {
protected:
    void SetUp() override
    {
        CZYSPVisualManager::SetDefaultManager(nullptr);
        m_path = L"Software\\QuilletTests\\ToolkitToolBars\\";
        m_path += CString(testing::UnitTest::GetInstance()->current_test_info()->name());
        m_path += L"\\";
        // A run that stopped before its TearDown may have left values behind, and the tests of
        // missing state need the key to be absent.
        RegDeleteTreeW(HKEY_CURRENT_USER, m_path);
        ASSERT_TRUE(CreateFrame(m_frame, 800, 300));
    }
    void TearDown() override
    {
        // The bars are children of the frame and go first. The handle is null for a bar that a
        // test never created or has destroyed itself, and TearDown also runs when SetUp failed.
        for (CStateToolBar* bar : {&m_bar, &m_other}) {
            if (bar->m_hWnd)
                bar->DestroyWindow();
        }
        if (m_frame.m_hWnd)
            m_frame.DestroyWindow();
        RegDeleteTreeW(HKEY_CURRENT_USER, m_path);
        // The strips are shared by the bars of the process. Left filled, they would upset the next
        // test that expects exactly 11 images after one load.
        for (int strip = 0; strip < ZYSPStripCount; ++strip)
            CZYSPToolBar::GetSharedImages(static_cast<ZYSPToolBarStrip>(strip)).Clear();
        CZYSPToolBar::ResetDefaultImages();
        CZYSPToolBar::GetRemovedCommands().RemoveAll();
        CZYSPToolBar::SetToolbarSizes(CSize(23, 22), CSize(16, 15));
        CZYSPToolBar::s_bShowTooltips = TRUE;
        CZYSPToolBar::s_bShowShortcutKeys = TRUE;
        CZYSPToolBar::s_menuAnimation = 0;
        CZYSPToolBar::s_bRecentlyUsedMenus = TRUE;
        CZYSPToolBar::s_bMenuShadows = TRUE;
        CZYSPToolBar::s_bShowAllMenusAfterDelay = TRUE;
        CZYSPToolBar::SetLargeIcons(FALSE);
        ZYSPCommandUsage().Reset();
        // The pair -1, -1 stands for no particular version and counts as at least 6.2, so the next
        // test stores the MRU width again.
        ZYSPSetStoredVersion(-1, -1);
        ZYSPSetKeepOriginalItems(false);
        CZYSPVisualManager::SetDefaultManager(nullptr);
    }

    // A failed ASSERT leaves just this helper, not the test that called it; the test goes on with
    // a bar that has no window. The same holds for the other helpers here.
    void Create(CStateToolBar& bar, UINT id = kBarId)
    {
        ASSERT_TRUE(bar.CreateEx(&m_frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect(1, 1, 1, 1), id));
    }
    // Another resource can be given, but the bitmap stays the same. That is what lets two bars of
    // different resources share their images.
    void CreateFromResource(CStateToolBar& bar, UINT resource = IDR_TEST_TOOLBAR)
    {
        Create(bar);
        ZYSPToolBarBitmaps bitmaps;
        bitmaps.normal = IDB_TEST_TOOLBAR;
        ASSERT_TRUE(bar.LoadToolBarEx(resource, bitmaps));
    }
    // Separators appear as 0, so a comparison with such a list checks their places as well as
    // those of the commands.
    static std::vector<UINT> Ids(const CZYSPToolBar& bar)
    {
        std::vector<UINT> ids;
        for (int index = 0; index < bar.GetCount(); ++index)
            ids.push_back(bar.GetItemID(index));
        return ids;
    }
    // m_path ends in a backslash, so the key's name can follow it directly. Bars with equal ids
    // get equal keys.
    CString BarKey(UINT id = kBarId) const
    {
        CString key;
        key.Format(L"%sZYSToolBar-%d", static_cast<LPCWSTR>(m_path), id);
        return key;
    }
    // Asks for the size first and reads in a second call. A missing key or value gives false and
    // leaves bytes and type as they were. Values of any registry type are accepted, so that the
    // caller can check the type.
    bool Stored(const CString& key, const wchar_t* name, Bytes& bytes, DWORD* type = nullptr)
    {
        DWORD size = 0;
        DWORD kind = 0;
        if (RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_ANY, &kind, nullptr, &size) != ERROR_SUCCESS)
            return false;
        bytes.assign(size, 0);
        if (type)
            *type = kind;
        return RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_ANY, nullptr, bytes.data(), &size) == ERROR_SUCCESS;
    }
    // Replaces just the "Buttons" value and creates the key if it is not there. Other values that
    // an earlier SaveState wrote below the key stay.
    void StoreButtons(const Bytes& bytes, UINT id = kBarId)
    {
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, BarKey(id), L"Buttons", REG_BINARY, bytes.data(),
                                  static_cast<DWORD>(bytes.size())),
                  ERROR_SUCCESS);
    }
    // The bar made from the resource, then customised so that a restore shows.
    void CustomisedBar()
    {
        CreateFromResource(m_bar);
        Customise();
    }
    // Takes buttons from the end until two are left. A separator that becomes last goes with its
    // button, so the count falls by one or two: 15, 13, 12, 10, 9, 7, 6, 5, 3, 2. The loop
    // therefore asks the count again instead of running a fixed number of times.
    void Customise()
    {
        while (m_bar.GetCount() > 2)
            m_bar.RemoveButton(m_bar.GetCount() - 1);
        ASSERT_EQ(Ids(m_bar), (std::vector<UINT>{ID_TEST_NEW, ID_TEST_OPEN}));
    }

    CString m_path;
    CCommandFrame m_frame;
    CStateToolBar m_bar;
    CStateToolBar m_other;
};

} // namespace

// ---- Toolbar resources ----

TEST_F(ToolBarStateTest, ResourceGivesButtonSizeAndConsecutiveImages)
{
    // Empties the frame's record, so that the single reset message counted at the end can only
    // come from the load below.
    m_frame.Clear();
    CreateFromResource(m_bar);
    // 6 more than the image each way, 16 + 6 and 15 + 6. The class-wide default is 23 x 22, so
    // this size shows that the resource decided.
    EXPECT_EQ(m_bar.GetButtonSize(), CSize(22, 21));
    EXPECT_EQ(m_bar.GetImageSize(), CSize(16, 15));
    EXPECT_EQ(Ids(m_bar), kResourceItems);
    EXPECT_EQ(m_bar.GetOriginalButtons().GetCount(), 15);
    EXPECT_EQ(m_bar.GetResourceID(), static_cast<UINT>(IDR_TEST_TOOLBAR));
    EXPECT_EQ(CZYSPToolBar::GetSharedImages(ZYSPStripNormal).GetCount(), 11);

    int commands = 0;
    for (int index = 0; index < m_bar.GetCount(); ++index) {
        const CZYSPToolbarButton* button = m_bar.GetButton(index);
        if (button->IsSeparator())
            continue;
        // Images are numbered by command and separators use none up: ID_TEST_CUT, at index 4
        // behind three commands and a separator, has image offset + 3.
        EXPECT_EQ(button->GetImage(), m_bar.GetImagesOffset() + commands) << "button " << index;
        EXPECT_EQ(CZYSPToolBar::GetDefaultImage(button->m_nID), m_bar.GetImagesOffset() + commands);
        ++commands;
    }
    EXPECT_EQ(commands, 11);
    // The frame hears that the bar was rebuilt from its resource.
    const auto resets = m_frame.Recorded(ZYSTOOLBAR_RESETTOOLBAR);
    ASSERT_EQ(resets.size(), 1u);
    EXPECT_EQ(resets[0].wParam, static_cast<WPARAM>(IDR_TEST_TOOLBAR));
}

TEST_F(ToolBarStateTest, SecondToolbarOfTheSameBitmapSharesItsImages)
{
    CreateFromResource(m_bar);
    // This resource begins with a separator, yet the expected list has no leading 0: a separator
    // is not taken into an empty bar.
    CreateFromResource(m_other, IDR_TEST_TOOLBAR_SEPARATOR_FIRST);
    EXPECT_EQ(CZYSPToolBar::GetSharedImages(ZYSPStripNormal).GetCount(), 11) << "the bitmap is not appended twice";
    EXPECT_EQ(Ids(m_other), (std::vector<UINT>{ID_TEST_NEW, ID_TEST_OPEN})) << "the bar starts with a button";
}

TEST_F(ToolBarStateTest, MissingResourceOrBitmapLeavesTheButtons)
{
    CreateFromResource(m_bar);
    ZYSPToolBarBitmaps bitmaps;
    // No window exists for this bar yet; the unknown resource alone has to make the load fail.
    EXPECT_FALSE(m_other.LoadToolBarEx(999, bitmaps));
    Create(m_other);
    m_other.InsertButton(new CZYSPToolbarButton(ID_TEST_HELP, 0, nullptr, FALSE, TRUE));
    // Now the resource is good and the bitmap is missing. The load must fail before it drops the
    // old button or takes over the resource id, so ID_TEST_HELP stays and the id remains 0.
    bitmaps.normal = 999;
    EXPECT_FALSE(m_other.LoadToolBarEx(IDR_TEST_TOOLBAR, bitmaps));
    EXPECT_EQ(Ids(m_other), std::vector<UINT>{ID_TEST_HELP});
    EXPECT_EQ(m_other.GetResourceID(), 0u);
}

TEST_F(ToolBarStateTest, RestoreOriginalStateReloadsTheResource)
{
    CustomisedBar();
    EXPECT_TRUE(m_bar.CanBeReset());
    EXPECT_TRUE(m_bar.RestoreOriginalState());
    EXPECT_EQ(Ids(m_bar), kResourceItems);
    // Loading the resource a second time must find the bitmap in the shared strip already;
    // appending it again would give 22.
    EXPECT_EQ(CZYSPToolBar::GetSharedImages(ZYSPStripNormal).GetCount(), 11);
    // A bar that was never loaded from a resource has nothing to go back to, so both calls answer
    // FALSE.
    Create(m_other);
    EXPECT_FALSE(m_other.CanBeReset());
    EXPECT_FALSE(m_other.RestoreOriginalState());
}

// ---- The "Buttons" archive ----

TEST_F(ToolBarStateTest, ButtonsArchiveBytes)
{
    Create(m_bar);
    ASSERT_GE(m_bar.InsertButton(new CZYSPToolbarButton(ID_TEST_NEW, 0, nullptr, FALSE, TRUE)), 0);
    ASSERT_GE(m_bar.InsertSeparator(), 0);
    ASSERT_GE(m_bar.InsertButton(new CZYSPToolbarButton(ID_TEST_OPEN, 1, L"Open", FALSE, TRUE)), 0);
    m_bar.SetWindowText(L"Standard");
    m_bar.SetMru(300);
    ASSERT_TRUE(m_bar.SaveState(m_path));

    // The expected archive in order: the base record of two integers, the number of items, the
    // items, then an integer, the name and the MRU width. Only the first button carries its class
    // name; the separator and the second button refer to it with 0x8001, being of the same class.
    // That makes 170 bytes, and a change in their order would make stored bars unreadable.
    ArchiveBytes expected;
    expected.Int(CBRS_ALIGN_TOP).Int(1).Word(3);
    expected.NewClass("CZYSPToolbarButton").Button(ID_TEST_NEW, 0, 0);
    // A separator is an ordinary button record with id 0 and image -1; its style is what marks it.
    expected.Word(0x8001).Button(0, TBBS_SEPARATOR, -1);
    expected.Word(0x8001).Button(ID_TEST_OPEN, 0, 1, L"Open");
    expected.Int(0).Text(L"Standard").Int(300);
    Bytes stored;
    DWORD type = 0;
    ASSERT_TRUE(Stored(BarKey(), L"Buttons", stored, &type));
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(stored, expected.Get());
    Bytes name;
    ASSERT_TRUE(Stored(BarKey(), L"Name", name, &type));
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    // RegGetValueW sees to it that a string value ends in a null, so the bytes can be read as a C
    // string.
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(name.data())), L"Standard");
}

TEST_F(ToolBarStateTest, SavedButtonsComeBackInAFreshBar)
{
    CreateFromResource(m_bar);
    // The later items move down by one: index 2 below is the item that stood at 3 in the resource.
    m_bar.RemoveButton(1);
    m_bar.SetButtonText(0, L"Brand new");
    m_bar.GetButton(2)->SetStyle(TBBS_CHECKBOX | TBBS_CHECKED);
    m_bar.SetWindowText(L"Main");
    m_bar.SetMru(240);
    ASSERT_TRUE(m_bar.SaveState(m_path));
    const std::vector<UINT> saved = Ids(m_bar);
    m_bar.DestroyWindow();

    // The fresh bar starts with the full resource, including the removed command and the old text.
    // What differs from the resource afterwards must therefore have come from the archive.
    CreateFromResource(m_other);
    EXPECT_TRUE(m_other.LoadState(m_path));
    EXPECT_EQ(Ids(m_other), saved);
    EXPECT_EQ(m_other.GetButton(0)->m_strText, CString(L"Brand new"));
    EXPECT_EQ(m_other.GetButton(2)->m_nStyle, static_cast<UINT>(TBBS_CHECKBOX)) << "checks are not restored";
    EXPECT_EQ(m_other.GetMRUWidth(), 240);
    CString name;
    m_other.GetWindowText(name);
    EXPECT_EQ(name, CString(L"Main"));
}

TEST_F(ToolBarStateTest, MruWidthFollowsTheStoredVersionAsAPair)
{
    struct Case {
        int major;
        int minor;
        bool withMru;
    };
    // Major and minor count together as a pair. 7.0 passes although its minor part is below 2, and
    // 5.9 fails although its minor part is above; testing each part alone would get both wrong.
    // -1, -1 passes as well.
    const Case cases[] = {{-1, -1, true}, {6, 3, true}, {6, 2, true}, {6, 1, false},
                          {5, 9, false},  {7, 0, true}, {7, 1, true}, {0, 0, false}};
    for (const Case& c : cases) {
        ZYSPSetStoredVersion(c.major, c.minor);
        EXPECT_EQ(ZYSPStoredVersionAtLeast(6, 2), c.withMru) << c.major << "." << c.minor;
    }
}

TEST_F(ToolBarStateTest, ArchiveOfVersion61ReadsWithoutTheMruWidth)
{
    // The version governs writing as well as reading: SaveState leaves out the MRU width here, and
    // LoadState must not look for it.
    ZYSPSetStoredVersion(6, 1);
    CreateFromResource(m_bar);
    m_bar.SetWindowText(L"Old");
    m_bar.SetMru(250);
    ASSERT_TRUE(m_bar.SaveState(m_path));
    Bytes stored;
    ASSERT_TRUE(Stored(BarKey(), L"Buttons", stored));
    // 10 bytes: FF FE FF, the length 3 and three characters. Had the width been written, the
    // archive would end with the four bytes of 250 instead.
    const Bytes nameTail = ArchiveBytes().Text(L"Old").Get();
    ASSERT_GE(stored.size(), nameTail.size());
    EXPECT_EQ(Bytes(stored.end() - static_cast<long>(nameTail.size()), stored.end()), nameTail)
        << "the archive ends with the name";
    m_bar.DestroyWindow();
    // The movable bar's own record holds the width too; without it only the
    // archive could bring it back.
    CString movableKey;
    movableKey.Format(L"%sZYSPControlBar-%d", static_cast<LPCWSTR>(m_path), kBarId);
    // Must succeed, since SaveState wrote this record; a failure would mean that the width could
    // still return by this way and the test would prove nothing.
    ASSERT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, movableKey), ERROR_SUCCESS);

    // Created without a resource, so the buttons expected below can only come from the archive.
    Create(m_other);
    // Differs from the saved 250, so that an unchanged 111 shows that the load set no width.
    m_other.SetMru(111);
    m_other.LoadState(m_path);
    EXPECT_EQ(Ids(m_other), kResourceItems);
    EXPECT_EQ(m_other.GetMRUWidth(), 111);
    CString name;
    m_other.GetWindowText(name);
    EXPECT_EQ(name, CString(L"Old"));
}

TEST_F(ToolBarStateTest, TruncatedBaseRecordRestoresTheResourceLayout)
{
    CustomisedBar();
    // The base record needs two integers, but only a word follows the first: the archive ends two
    // bytes short, before any button is read. The bar must then fall back to its resource rather
    // than stay customised.
    StoreButtons(ArchiveBytes().Int(CBRS_ALIGN_TOP).Word(1).Get());
    m_bar.LoadState(m_path);
    EXPECT_EQ(Ids(m_bar), kResourceItems);
}

TEST_F(ToolBarStateTest, ArchiveNamingAForeignClassRestoresTheResourceLayout)
{
    CustomisedBar();
    ArchiveBytes foreign;
    // Names a class the toolkit does have, but not one that can stand in a button list. It is the
    // kind of the object that has to be refused, not an unknown name.
    foreign.Int(CBRS_ALIGN_TOP).Int(1).Word(1).NewClass("CZYSPToolBar").Int(0).Int(1);
    StoreButtons(foreign.Get());
    m_bar.LoadState(m_path);
    EXPECT_EQ(Ids(m_bar), kResourceItems);

    // A null entry in the list is refused the same way.
    Customise();
    StoreButtons(ArchiveBytes().Int(CBRS_ALIGN_TOP).Int(1).Word(1).Word(0).Get());
    m_bar.LoadState(m_path);
    EXPECT_EQ(Ids(m_bar), kResourceItems);
}

TEST_F(ToolBarStateTest, AMenuButtonWithASubItemOfAnotherClassRestoresTheResourceLayout)
{
    struct Case {
        const char* name;
        bool foreignSubItem;
    };
    // Both cases save a menu button with one sub-item and read it back. A sub-item that is a menu
    // button itself is accepted; one that is a plain button makes the load give up the archive and
    // restore the resource.
    for (const Case& c : {Case{"menu button sub-item", false}, Case{"plain button sub-item", true}}) {
        SCOPED_TRACE(c.name);
        if (!m_bar.m_hWnd)
            CreateFromResource(m_bar);
        // In the second pass the bar still holds what the first one loaded, so it is trimmed to
        // two buttons again before the menu button goes in at index 2.
        Customise();
        auto* menuButton = new CZYSPToolbarMenuButton(0, nullptr, -1, L"&More");
        // Put straight into the list, past AddSubItem, to get an archive with a plain button among
        // the sub-items.
        if (c.foreignSubItem)
            menuButton->m_listCommands.AddTail(new CZYSPToolbarButton(ID_TEST_SAVE, -1, L"&Save", FALSE, TRUE));
        else
            menuButton->AddSubItem(new CZYSPToolbarMenuButton(ID_TEST_SAVE, nullptr, -1, L"&Save"));
        ASSERT_EQ(m_bar.InsertButton(menuButton), 2);
        ASSERT_TRUE(m_bar.SaveState(m_path));
        // The menu button leaves the live bar, so that finding it at index 2 again shows that it
        // was loaded.
        m_bar.RemoveButton(2);

        m_bar.LoadState(m_path);
        if (c.foreignSubItem) {
            EXPECT_EQ(Ids(m_bar), kResourceItems);
            continue;
        }
        ASSERT_EQ(m_bar.GetCount(), 3);
        auto* loaded = DYNAMIC_DOWNCAST(CZYSPToolbarMenuButton, m_bar.GetButton(2));
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->GetCommands().GetCount(), 1);
    }
}

// Found by reading mutated copies of the toolkit's own saved values back: a
// "Buttons" archive in which one button is referred to twice made a bar
// holding it twice, and removing the bar's buttons freed it twice.
TEST_F(ToolBarStateTest, AButtonReferredToTwiceRestoresTheResourceLayout)
{
    CustomisedBar();
    ASSERT_TRUE(m_bar.SaveState(m_path));
    Bytes stored;
    ASSERT_TRUE(Stored(BarKey(), L"Buttons", stored));
    // The second button's fields as the bar writes them, after its class tag.
    CMemFile file;
    {
        // The inner block matters: the archive passes its buffer on to the file at the latest when
        // it is destroyed, and the length is taken right after the block.
        CArchive ar(&file, CArchive::store);
        m_bar.GetButton(1)->Serialize(ar);
    }
    Bytes fields(static_cast<size_t>(file.GetLength()));
    // Writing left the position at the end of the file, where nothing could be read.
    file.SeekToBegin();
    file.Read(fields.data(), static_cast<UINT>(fields.size()));
    const auto at = std::search(stored.begin(), stored.end(), fields.begin(), fields.end());
    ASSERT_NE(at, stored.end());
    // Checks that the two bytes before the fields are the tag 0x8001, a further object of a known
    // class. The edit below cuts at this place and would damage the archive differently if
    // something else stood there.
    ASSERT_EQ(Bytes(at - 2, at), (Bytes{0x01, 0x80}));
    // The tag and the fields become a tag naming the first button (object 2).
    Bytes twice(stored.begin(), at - 2);
    // Numbers run through classes and objects alike: the class has 1, the first button 2, the
    // second 3. The count before the list stays 2, so reading yields the same button for both
    // entries.
    twice.insert(twice.end(), {0x02, 0x00});
    twice.insert(twice.end(), at + static_cast<long>(fields.size()), stored.end());
    StoreButtons(twice);

    // The bar has its two buttons already, so nothing is removed; the call makes sure that it
    // differs from the resource before the load.
    Customise();
    m_bar.LoadState(m_path);
    EXPECT_EQ(Ids(m_bar), kResourceItems);
    // The bar is whole: its buttons go once each with it.
    m_bar.RemoveAllButtons();
    EXPECT_EQ(m_bar.GetCount(), 0);
}

TEST_F(ToolBarStateTest, DamageAfterTheButtonsKeepsWhatWasRead)
{
    CustomisedBar();
    ArchiveBytes cut;
    // The button list is complete and so is the integer after it; the archive ends where the name
    // should start. Damage this late must not cost the buttons, unlike damage in the base record
    // or in the list, which restores the resource.
    cut.Int(CBRS_ALIGN_TOP).Int(1).Word(1).NewClass("CZYSPToolbarButton").Button(ID_TEST_PRINT, 0, 3).Int(0);
    StoreButtons(cut.Get());   // the name and what follows are missing
    m_bar.LoadState(m_path);
    EXPECT_EQ(Ids(m_bar), std::vector<UINT>{ID_TEST_PRINT});
}

TEST_F(ToolBarStateTest, RemovedCommandsAreDroppedOnLoad)
{
    CreateFromResource(m_bar);
    ASSERT_TRUE(m_bar.SaveState(m_path));
    CZYSPToolBar::GetRemovedCommands().AddTail(ID_TEST_CUT);
    ASSERT_TRUE(m_bar.LoadState(m_path));
    std::vector<UINT> expected = kResourceItems;
    // Index 4 is ID_TEST_CUT. ID_TEST_COPY moves up behind the separator, so no separator becomes
    // superfluous and the rest of the list stays.
    expected.erase(expected.begin() + 4);
    EXPECT_EQ(Ids(m_bar), expected);
}

TEST_F(ToolBarStateTest, MissingStateLeavesTheBarAndRemovalDeletesTheKey)
{
    CustomisedBar();
    // SetUp deleted the key and nothing has been saved, so the load fails. It must not fall back
    // to the resource as it does for a damaged archive.
    EXPECT_FALSE(m_bar.LoadState(m_path));
    EXPECT_EQ(Ids(m_bar), (std::vector<UINT>{ID_TEST_NEW, ID_TEST_OPEN}));
    ASSERT_TRUE(m_bar.SaveState(m_path));
    Bytes stored;
    ASSERT_TRUE(Stored(BarKey(), L"Buttons", stored));
    EXPECT_TRUE(m_bar.RemoveStateFromRegistry(m_path));
    EXPECT_FALSE(Stored(BarKey(), L"Buttons", stored));
}

TEST_F(ToolBarStateTest, LoadingADockedBarFitsItsRowToTheButtons)
{
    CTestDockFrame frame;
    ASSERT_TRUE(CreateFrame(frame, 800, 400));
    frame.m_managerLayout = TRUE;
    frame.m_dockManager.Create(&frame);
    ASSERT_TRUE(frame.m_dockManager.EnableDocking(CBRS_ALIGN_TOP));
    ASSERT_TRUE(m_other.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, kBarId));
    ZYSPToolBarBitmaps bitmaps;
    bitmaps.normal = IDB_TEST_TOOLBAR;
    ASSERT_TRUE(m_other.LoadToolBarEx(IDR_TEST_TOOLBAR, bitmaps));
    m_other.EnableDocking(CBRS_ALIGN_ANY);
    frame.m_dockManager.DockControlBar(&m_other);
    CZYSPDockBar* dockBar = m_other.GetParentDockBar();
    ASSERT_NE(dockBar, nullptr);
    ASSERT_NE(m_other.m_pDockBarRow, nullptr);
    // Saved with labels under the images, which make the bar thicker.
    for (int index = 0; index < m_other.GetCount(); ++index)
        m_other.SetButtonLabel(index, L"Label");
    m_other.SetShowTextLabels(TRUE);
    ASSERT_TRUE(m_other.SaveState(m_path));
    // Measured while the labels are on, as this is the height the row must have after the load.
    const int labelled = m_other.CalcFixedLayout(TRUE, TRUE).cy;
    m_other.SetShowTextLabels(FALSE);
    const int plain = m_other.CalcFixedLayout(TRUE, TRUE).cy;
    // With equal heights, the row would look right whether the load resized it or not.
    ASSERT_LT(plain, labelled);
    // Puts the row to the smaller height, so that the load has to make it grow.
    dockBar->ResizeRow(m_other.m_pDockBarRow, plain);
    ASSERT_EQ(m_other.m_pDockBarRow->GetRowHeight(), plain);

    // The frame lays nothing out meanwhile: a row that fits is the load's
    // own doing, not that of a layout the frame happens to run after it.
    frame.m_managerLayout = FALSE;
    m_other.LoadState(m_path);
    EXPECT_TRUE(m_other.IsTextLabels());
    EXPECT_EQ(m_other.m_pDockBarRow->GetRowHeight(), labelled);
    // The frame is local to this test, so the bar's window goes before it; TearDown then finds no
    // handle and skips the bar.
    m_other.DestroyWindow();
    frame.DestroyWindow();
}

// ---- Original items ----

TEST_F(ToolBarStateTest, ResourceThatGainedACommandShowsItAtItsPlace)
{
    // With this on, SaveState also writes the resource's own items as "OriginalItems". On a load
    // they tell a command the resource has gained from one the user removed.
    ZYSPSetKeepOriginalItems(true);
    CreateFromResource(m_bar);
    m_bar.SetButtonText(0, L"Kept");
    ASSERT_TRUE(m_bar.SaveState(m_path));
    Bytes original;
    ASSERT_TRUE(Stored(BarKey(), L"OriginalItems", original));
    m_bar.DestroyWindow();

    // The program now ships a resource with one more command.
    CreateFromResource(m_other, IDR_TEST_TOOLBAR_GAINED);
    ASSERT_TRUE(m_other.LoadState(m_path));
    std::vector<UINT> expected = kResourceItems;
    // The new command belongs between the first separator and ID_TEST_CUT, not at the end of the
    // bar.
    expected.insert(expected.begin() + 4, ID_TEST_GAINED);
    EXPECT_EQ(Ids(m_other), expected);
    EXPECT_TRUE(m_other.HasNewResourceItems());
    EXPECT_EQ(m_other.GetButton(0)->m_strText, CString(L"Kept")) << "the user's changes stay";
}

TEST_F(ToolBarStateTest, UnchangedResourceHasNoNewItemsAndALostCommandGoes)
{
    ZYSPSetKeepOriginalItems(true);
    CreateFromResource(m_bar);
    ASSERT_TRUE(m_bar.SaveState(m_path));
    m_bar.DestroyWindow();
    CreateFromResource(m_other);
    ASSERT_TRUE(m_other.LoadState(m_path));
    EXPECT_FALSE(m_other.HasNewResourceItems());
    EXPECT_EQ(Ids(m_other), kResourceItems);

    // Saved with the longer resource, loaded with the shorter one.
    m_other.DestroyWindow();
    // Drops what the first half saved, so that the second half can only load the state of the
    // longer bar.
    RegDeleteTreeW(HKEY_CURRENT_USER, m_path);
    // A third bar, unknown to TearDown, so the test destroys its window itself before the object
    // ends.
    CStateToolBar longer;
    ASSERT_TRUE(longer.CreateEx(&m_frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect(1, 1, 1, 1),
                                kBarId));
    ZYSPToolBarBitmaps bitmaps;
    bitmaps.normal = IDB_TEST_TOOLBAR;
    ASSERT_TRUE(longer.LoadToolBarEx(IDR_TEST_TOOLBAR_GAINED, bitmaps));
    ASSERT_TRUE(longer.SaveState(m_path));
    longer.DestroyWindow();
    CreateFromResource(m_bar);
    ASSERT_TRUE(m_bar.LoadState(m_path));
    EXPECT_EQ(Ids(m_bar), kResourceItems);
    // Answers TRUE for a command that was lost too: the stored original items differ from the
    // resource, whichever of them is longer.
    EXPECT_TRUE(m_bar.HasNewResourceItems());
}

// ---- Toolbar options ----

TEST_F(ToolBarStateTest, ParametersRoundTripWithTheUsageCounts)
{
    // Values away from the defaults. They are put back after saving, so that the load has
    // something to change.
    CZYSPToolBar::s_bShowTooltips = FALSE;
    CZYSPToolBar::s_menuAnimation = 2;
    CZYSPToolBar::s_bMenuShadows = FALSE;
    ZYSPCommandUsage().AddCommand(ID_TEST_SAVE);
    ASSERT_TRUE(CZYSPToolBar::SaveParameters(m_path));

    const CString key = m_path + L"ZYSToolbarParameters";
    const wchar_t* names[] = {L"Tooltips",    L"ShortcutKeys",           L"LargeIcons", L"MenuAnimation",
                              L"RecentlyUsedMenus", L"MenuShadows", L"ShowAllMenusAfterDelay", L"Look2000"};
    for (const wchar_t* name : names) {
        Bytes value;
        DWORD type = 0;
        ASSERT_TRUE(Stored(key, name, value, &type)) << name;
        EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD)) << name;
    }
    Bytes usage;
    ASSERT_TRUE(Stored(key, L"CommandsUsage", usage));
    // One command used once. The last eight bytes are its id and its count.
    EXPECT_EQ(usage, (ArchiveBytes().Int(1).Word(1).Int(ID_TEST_SAVE).Int(1).Get()));

    CZYSPToolBar::s_bShowTooltips = TRUE;
    CZYSPToolBar::s_menuAnimation = 0;
    CZYSPToolBar::s_bMenuShadows = TRUE;
    ZYSPCommandUsage().Reset();
    EXPECT_TRUE(CZYSPToolBar::LoadParameters(m_path));
    EXPECT_FALSE(CZYSPToolBar::s_bShowTooltips);
    EXPECT_EQ(CZYSPToolBar::s_menuAnimation, 2);
    EXPECT_FALSE(CZYSPToolBar::s_bMenuShadows);
    EXPECT_EQ(ZYSPCommandUsage().GetCount(ID_TEST_SAVE), 1u);
}

TEST_F(ToolBarStateTest, MissingShortcutKeysValueStopsReadingThere)
{
    const CString key = m_path + L"ZYSToolbarParameters";
    // Of the options just two are stored, one on each side of "ShortcutKeys" in the reading order.
    // The flags below are set to the opposite of what is stored or to values a reset would show.
    const DWORD off = 0;
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, key, L"Tooltips", REG_DWORD, &off, sizeof(off)), ERROR_SUCCESS);
    const DWORD on = 1;
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, key, L"RecentlyUsedMenus", REG_DWORD, &on, sizeof(on)),
              ERROR_SUCCESS);
    CZYSPToolBar::s_bShowShortcutKeys = FALSE;
    CZYSPToolBar::s_bRecentlyUsedMenus = FALSE;
    CZYSPToolBar::s_menuAnimation = 3;
    CZYSPVisualManager::GetInstance()->SetLook2000(TRUE);

    EXPECT_FALSE(CZYSPToolBar::LoadParameters(m_path));
    EXPECT_FALSE(CZYSPToolBar::s_bShowTooltips) << "read before the missing value";
    EXPECT_FALSE(CZYSPToolBar::s_bShowShortcutKeys) << "keeps its value";
    EXPECT_FALSE(CZYSPToolBar::s_bRecentlyUsedMenus) << "not read after the missing value";
    // The animation, the 2000 look and large icons are back at zero although their values were not
    // stored. They do not keep their settings as the shortcut keys flag does.
    EXPECT_EQ(CZYSPToolBar::s_menuAnimation, 0);
    EXPECT_FALSE(CZYSPVisualManager::GetInstance()->IsLook2000());
    EXPECT_FALSE(CZYSPToolBar::IsLargeIcons());
}

TEST_F(ToolBarStateTest, MissingParametersKeyChangesNothing)
{
    // Without the key not even those resets happen: the 3 stays, whereas with a key that lacks a
    // value it becomes 0.
    CZYSPToolBar::s_menuAnimation = 3;
    EXPECT_FALSE(CZYSPToolBar::LoadParameters(m_path));
    EXPECT_EQ(CZYSPToolBar::s_menuAnimation, 3);
}
