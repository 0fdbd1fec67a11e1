// The application's font-name and font-size combos on the test application's
// text-format toolbar, fed with a font list of the test's own: glyphs by
// type, faces the document uses but that are not installed, sorting, the
// notifications the document hears, the size list and what a stored bar
// keeps of the combos.

#include "StoredBytes.h"
#include "ToolkitAppFixture.h"

#include "toolkit/appbuttons/QVAppButtonsResource.h"
#include "toolkit/appbuttons/QVComboBoxButtons.h"
#include "toolkit/controls/ZYSPFontMenuButtons.h"
#include "toolkit/controls/ZYSPFontPopups.h"
#include "toolkit/menus/ZYSPPopupMenu.h"
#include "toolkit/commandbars/ZYSPPopupMenuBar.h"
#include "toolkit/tests/MemoryCanvas.h"

#include "base/graphics/FontFaces.h"
#include "base/richtext/IndexDecoder.h"

#include "classlib/tests/ForegroundTestSupport.h"
#include "classlib/tests/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Set as the format bar's owner in the notification test, so the combo's WM_COMMAND messages
// arrive here and can be counted by code.
class CommandLog : public CWnd {
public:
    std::vector<int> codes;   // of the font-name combo's commands
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        // WM_COMMAND packs the command id in the low word and the notification code in the high
        // word, so CBN_SELENDOK and CBN_SELENDCANCEL are told apart by HIWORD.
        if (LOWORD(wParam) == kQVFontNameCommand)
            codes.push_back(HIWORD(wParam));
        // Commands of other controls are reported as handled too, so nothing falls through to
        // CWnd's own routing.
        return TRUE;
    }
};

BOOL PreviewOn()
{
    return TRUE;
}
BOOL PreviewOff()
{
    return FALSE;
}

// The font lists, the preview query and the font data are global to the process, so SetUp points
// them at this fixture's members and TearDown has to undo that before the members die.
class FontComboTest : public ToolkitAppTest {
protected:
    void SetUp() override
    {
        // Six families, which is where the counts of 6 and 7 in the tests come from. Their flags
        // cover TrueType, device and neither, and one name starts in lower case to tell the sort
        // orders apart.
        m_fonts.AddFamily(L"Tahoma", kFontTrueType, ANSI_CHARSET);
        m_fonts.AddFamily(L"Marlett", kFontTrueType, SYMBOL_CHARSET);
        m_fonts.AddFamily(L"Courier", kFontDevice, ANSI_CHARSET);
        m_fonts.AddFamily(L"System", 0, ANSI_CHARSET);
        m_fonts.AddFamily(L"aardvark Sans", kFontTrueType, ANSI_CHARSET);
        m_fonts.AddFamily(L"Liberation Mono", kFontTrueType, ANSI_CHARSET);
        // The order matters: Tahoma becomes document index 0 and Missing Face index 1, and the
        // tests look faces up by these numbers. Only Missing Face has no family in m_fonts.
        m_document.AddName(L"Tahoma", false);
        m_document.AddName(L"Missing Face", false);
        // Done before the frame and the format bar exist, since some tests read the combo's items
        // without a RefreshFonts of their own. The document list stays null until a test wants
        // missing faces.
        SetFontLists(nullptr, &m_fonts);
        ToolkitAppTest::SetUp();
        ASSERT_TRUE(m_frame->CreateFormatBar());
        PumpPending();
        // The cast gives null for a button of another class as well as for a missing one, and the
        // assertion below catches both. A fatal failure in SetUp skips the test body, so the tests
        // use m_name and m_size unchecked.
        m_name = dynamic_cast<CQVFontNameComboBoxButton*>(
            CZYSPToolbarComboBoxButton::FindByCommand(kQVFontNameCommand));
        m_size = dynamic_cast<CQVFontSizeComboBoxButton*>(
            CZYSPToolbarComboBoxButton::FindByCommand(kQVFontSizeCommand));
        ASSERT_TRUE(m_name && m_name->GetFontCombo() && m_size && m_size->GetComboBox());
    }
    void TearDown() override
    {
        // Only the notification test creates this window, hence the check for a handle.
        if (m_log.GetSafeHwnd())
            m_log.DestroyWindow();
        // The base teardown comes before ClearFontData because combo items carry pointers to font
        // entries as their item data. The lists are detached last, before m_fonts and m_document
        // are destroyed with the fixture.
        ToolkitAppTest::TearDown();
        SetFontPreviewQuery(nullptr);
        ClearFontData();
        SetFontLists(nullptr, nullptr);
    }

    // Returns the texts in list order, so a comparison checks the sorting as well as the content.
    std::vector<std::wstring> Items(CComboBox& combo) const
    {
        std::vector<std::wstring> items;
        for (int i = 0; i < combo.GetCount(); ++i) {
            CString text;
            combo.GetLBText(i, text);
            items.emplace_back(text.GetString());
        }
        return items;
    }

    // Draws item of the font-name list into a white canvas as the list does.
    void DrawNameItem(MemoryCanvas& canvas, int item, UINT state = 0)
    {
        // Calls DrawItem directly with a hand-made DRAWITEMSTRUCT, so the pixels depend on neither
        // the screen nor an open list.
        CQVFontNameComboBox* combo = m_name->GetFontCombo();
        DRAWITEMSTRUCT draw = {};
        draw.CtlType = ODT_COMBOBOX;
        draw.itemID = static_cast<UINT>(item);
        draw.itemState = state;
        draw.hwndItem = combo->m_hWnd;
        draw.hDC = canvas.Dc().GetSafeHdc();
        draw.rcItem = CRect(0, 0, canvas.Width(), canvas.Height());
        // Fixed colours make exact pixel comparisons possible, such as the count of pure black
        // pixels for a missing face.
        canvas.Dc().SetBkColor(RGB(255, 255, 255));
        canvas.Dc().SetTextColor(RGB(0, 0, 0));
        combo->DrawItem(&draw);
    }

    // Starting at -1 searches the whole list. The match ignores case but needs the full text, mark
    // included, and gives CB_ERR (-1) when there is none.
    int FindItem(const wchar_t* text)
    {
        return m_name->GetFontCombo()->FindStringExact(-1, text);
    }

    // SetFontLists receives the addresses of these two, so they must stay alive while they are
    // registered.
    SystemFontList m_fonts;
    CQVIndexDecoder m_document;
    CQVFontNameComboBoxButton* m_name = nullptr;
    CQVFontSizeComboBoxButton* m_size = nullptr;
    CommandLog m_log;
};

} // namespace

TEST_F(FontComboTest, TheTypeBitsChooseTheGlyph)
{
    struct Case {
        uint32_t flags;
        int glyph;
    };
    // TrueType wins when both bits are set, and a family with neither bit gets glyph 2, the same
    // as a null entry.
    const Case cases[] = {{kFontTrueType, 1}, {kFontDevice, 0}, {kFontTrueType | kFontDevice, 1}, {0, 2}};
    for (const Case& c : cases) {
        FontFamilyEntry font;
        font.typeFlags = c.flags;
        EXPECT_EQ(CQVFontNameComboBox::GlyphIndex(&font), c.glyph) << c.flags;
    }
    EXPECT_EQ(CQVFontNameComboBox::GlyphIndex(nullptr), 2) << "a face that is not installed";

    // The list blits the glyph onto the item's top-left corner.
    CBitmap strip;
    ASSERT_TRUE(strip.LoadBitmap(IDB_QV_FONT_GLYPHS));
    // The strip holds three glyphs, each 16 pixels wide and 15 high, so glyph n starts at x = 16 *
    // n.
    MemoryCanvas glyphs(48, 15, RGB(255, 255, 255));
    CDC source;
    source.CreateCompatibleDC(&glyphs.Dc());
    // The DC's former bitmap is remembered and selected back after the copy, so strip is not left
    // selected in the DC when both are destroyed.
    HGDIOBJ old = ::SelectObject(source.GetSafeHdc(), strip.GetSafeHandle());
    ::BitBlt(glyphs.Dc().GetSafeHdc(), 0, 0, 48, 15, source.GetSafeHdc(), 0, 0, SRCCOPY);
    ::SelectObject(source.GetSafeHdc(), old);
    const struct {
        const wchar_t* face;
        int glyph;
    } items[] = {{L"Courier", 0}, {L"Tahoma", 1}, {L"System", 2}};
    for (const auto& item : items) {
        SCOPED_TRACE(CStringA(item.face).GetString());
        // The canvas starts in an odd colour, so pixels the drawing leaves untouched count as
        // differences unless the glyph has that very colour there.
        MemoryCanvas canvas(120, 15, RGB(9, 9, 9));
        DrawNameItem(canvas, FindItem(item.face));
        // Compares the item's left 16 columns with the glyph's part of the strip. For System,
        // glyph 2, canvas columns 0 to 15 are held against strip columns 32 to 47.
        int differing = 0;
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 16; ++x)
                differing += canvas.Get(x, y) != glyphs.Get(item.glyph * 16 + x, y);
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(FontComboTest, AMissingFaceIsListedOnceInGreyAlsoAfterRepeatedRefreshes)
{
    SetFontLists(&m_document, &m_fonts);
    // Repeating the refresh shows that it rebuilds the list: if it appended, the count would grow
    // beyond 7 on the second pass.
    for (int refresh = 0; refresh < 3; ++refresh) {
        SCOPED_TRACE(refresh);
        RefreshFonts(FALSE);
        const std::vector<std::wstring> items = Items(*m_name->GetFontCombo());
        // Six installed families plus one missing face. Tahoma is in both lists but must not be
        // listed twice.
        EXPECT_EQ(items.size(), 7u);
        EXPECT_EQ(std::count(items.begin(), items.end(), L"Missing Face MISSED!"), 1);
        EXPECT_EQ(m_name->GetCount(), 7) << "the button's own list follows";
        // The entries behind the items are checked as well as the texts; a null font is what marks
        // an entry as not installed.
        size_t missing = 0;
        for (const auto& entry : GetFontData())
            missing += entry->font == nullptr;
        EXPECT_EQ(missing, 1u);
    }
    const int item = FindItem(L"Missing Face MISSED!");
    ASSERT_GE(item, 0);
    // The item data is a pointer to the FontCommboData entry. Its index is the face's place in the
    // document's list, here 1, and not its place in the combo.
    const auto* entry = reinterpret_cast<const FontCommboData*>(m_name->GetFontCombo()->GetItemData(item));
    EXPECT_EQ(entry->font, nullptr);
    EXPECT_EQ(entry->index, 1);
    // FindItemByValue takes the document's index: 0 is Tahoma there, whatever position sorting
    // gave it in the combo.
    EXPECT_EQ(m_name->GetFontCombo()->FindItemByValue(0), FindItem(L"Tahoma"));

    MemoryCanvas canvas(200, 15, RGB(255, 255, 255));
    DrawNameItem(canvas, item);
    // Counting starts at kTextIndent to leave the glyph out. Only exact colour matches count, so
    // blended edge pixels add to neither sum.
    int grey = 0, black = 0;
    for (int y = 0; y < 15; ++y)
        for (int x = CQVFontNameComboBox::kTextIndent; x < 200; ++x) {
            grey += canvas.Get(x, y) == CQVFontNameComboBox::kMissingTextColor;
            black += canvas.Get(x, y) == RGB(0, 0, 0);
        }
    EXPECT_GT(grey, 0);
    EXPECT_EQ(black, 0);

    // The document that uses the face no longer: its entry and item go.
    CQVIndexDecoder installedOnly;
    installedOnly.AddName(L"Tahoma", false);
    SetFontLists(&installedOnly, &m_fonts);
    RefreshFonts(FALSE);
    EXPECT_EQ(FindItem(L"Missing Face MISSED!"), CB_ERR);
    EXPECT_EQ(m_name->GetFontCombo()->GetCount(), 6);
    // installedOnly is a local, so it must be unregistered before the test returns.
    SetFontLists(nullptr, &m_fonts);
}

TEST_F(FontComboTest, TheListIsSortedWithoutCase)
{
    // Ordering by character code would put aardvark Sans last, since 'a' (97) comes after 'T'
    // (84).
    EXPECT_EQ(Items(*m_name->GetFontCombo()),
              (std::vector<std::wstring>{L"aardvark Sans", L"Courier", L"Liberation Mono", L"Marlett", L"System", L"Tahoma"}));
}

TEST_F(FontComboTest, AChoiceSendsSelEndOkAndEscapeSelEndCancel)
{
    ASSERT_TRUE(CreateTopLevel(m_log));
    // From here the bar's commands go to m_log instead of the frame.
    m_frame->m_wndFormatBar.SetOwner(&m_log);
    CComboBox* combo = m_name->GetComboBox();

    combo->ShowDropDown(TRUE);
    // With nothing selected yet, the first Down lands on the first item, aardvark Sans, and Return
    // accepts it.
    combo->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    combo->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    auto count = [&](int code) { return std::count(m_log.codes.begin(), m_log.codes.end(), code); };
    ASSERT_TRUE(PumpUntil([&] { return count(CBN_SELENDOK) > 0; }));
    // The wait above ends at the first notification. Draining the queue lets a second one arrive
    // too, so the check for exactly one means something.
    PumpPending();
    EXPECT_EQ(count(CBN_SELENDOK), 1);
    EXPECT_EQ(count(CBN_SELENDCANCEL), 0);
    EXPECT_STREQ(m_name->GetText(), L"aardvark Sans");

    // Drops the codes of the accepted choice, so the counts below belong to Escape alone.
    m_log.codes.clear();
    combo->ShowDropDown(TRUE);
    combo->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    combo->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    ASSERT_TRUE(PumpUntil([&] { return count(CBN_SELENDCANCEL) > 0; }));
    PumpPending();
    EXPECT_EQ(count(CBN_SELENDCANCEL), 1);
    EXPECT_EQ(count(CBN_SELENDOK), 0);
}

TEST_F(FontComboTest, SelectFontInFontCombosSelectsTheDocumentsFaceInEveryCombo)
{
    SetFontLists(&m_document, &m_fonts);
    // The missing face gets its item only through this refresh; without it there would be nothing
    // to select for index 1.
    RefreshFonts(FALSE);
    // The argument is a document index, not a list position: 1 is Missing Face and 0 is Tahoma.
    SelectFontInFontCombos(1);
    EXPECT_STREQ(m_name->GetText(), L"Missing Face MISSED!");
    SelectFontInFontCombos(0);
    EXPECT_STREQ(m_name->GetText(), L"Tahoma");
    EXPECT_EQ(m_name->GetCurSel(), FindItem(L"Tahoma"));
    SetFontLists(nullptr, &m_fonts);
}

TEST_F(FontComboTest, PreviewDrawsAFaceInItsOwnFontExceptInTheBox)
{
    // A monospaced face of the fonts the test machines install.
    const int mono = FindItem(L"Liberation Mono");
    ASSERT_GE(mono, 0);
    // Each call sets the query itself before drawing, so the order in which the comparisons below
    // evaluate their arguments does not matter. The last query set is removed in TearDown.
    auto draw = [&](FontPreviewQuery preview, UINT state) {
        SetFontPreviewQuery(preview);
        MemoryCanvas canvas(160, 15, RGB(255, 255, 255));
        DrawNameItem(canvas, mono, state);
        return canvas.Pixels();
    };
    const auto plain = draw(PreviewOff, 0);
    EXPECT_NE(draw(PreviewOn, 0), plain) << "the face's own font";
    // ODS_COMBOBOXEDIT is the state Windows passes when the item is drawn in the combo's closed
    // box rather than in its list.
    EXPECT_EQ(draw(PreviewOn, ODS_COMBOBOXEDIT), plain) << "the box itself keeps the plain font";
    EXPECT_EQ(draw(nullptr, 0), draw(PreviewOn, 0)) << "without an application's answer the preview is on";
}

TEST_F(FontComboTest, TheSizeListTypedSizesAndNoLetters)
{
    auto* combo = static_cast<CQVFontSizeComboBox*>(m_size->GetComboBox());
    EXPECT_EQ(Items(*combo), (std::vector<std::wstring>{L"6", L"8", L"9", L"10", L"11", L"12", L"14", L"16", L"18",
                                                          L"20", L"22", L"24", L"26", L"28", L"36", L"48", L"72"}));
    CZYSPComboEdit* edit = m_size->GetEditCtrl();
    ASSERT_TRUE(edit && edit->GetSafeHwnd());
    EXPECT_TRUE(edit->GetStyle() & ES_NUMBER);

    // The characters go in one at a time as WM_CHAR, as typing does; of "1a0b0" only 1, 0 and 0
    // remain.
    for (wchar_t ch : std::wstring(L"1a0b0"))
        edit->SendMessage(WM_CHAR, ch, 1);
    CString typed;
    edit->GetWindowText(typed);
    EXPECT_STREQ(typed, L"100") << "letters are refused";
    ::PostMessageW(edit->m_hWnd, WM_KEYDOWN, VK_RETURN, 1);
    CString text;
    // Return was posted, not sent, so the button takes over the text only once messages are
    // pumped.
    ASSERT_TRUE(PumpUntil([&] {
        return CZYSPToolbarComboBoxButton::GetTextByCommand(kQVFontSizeCommand, text) && text == L"100";
    }));
    // 100 is not among the 17 sizes, so the button and the box both show it as free text without a
    // selection.
    EXPECT_EQ(CZYSPToolbarComboBoxButton::GetCurSelByCommand(kQVFontSizeCommand), -1);
    EXPECT_EQ(combo->GetCurSel(), -1);

    struct Case {
        int size;
        int selection;
        const wchar_t* shown;
    };
    // 12 is the sixth size, hence index 5. 100 is shown but neither selected nor added, and -1
    // selects nothing. The count staying at 17 shows that FillSizes does not append to what is
    // there.
    const Case cases[] = {{12, 5, L"12"}, {100, -1, L"100"}, {-1, -1, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        combo->FillSizes(c.size);
        EXPECT_EQ(combo->GetCount(), 17);
        EXPECT_EQ(combo->GetCurSel(), c.selection);
        if (c.shown) {
            CString shown;
            combo->GetWindowText(shown);
            EXPECT_STREQ(shown, c.shown);
        }
    }
}

TEST_F(FontComboTest, AStoredBarKeepsWidthAndStyleButNeverItems)
{
    struct Case {
        const char* name;
        CZYSPToolbarComboBoxButton* live;
        CZYSPToolbarComboBoxButton* fresh;
        DWORD style;
        int width;
    };
    // Fresh buttons that were never put on a bar, so what they hold after loading comes from their
    // constructors or the archive.
    CQVFontNameComboBoxButton freshName;
    CQVFontSizeComboBoxButton freshSize;
    const Case cases[] = {
        {"font name", m_name, &freshName, 0x50200000 | 0x313, 160},
        {"font size", m_size, &freshSize, 0x50200000 | CBS_DROPDOWN, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The live combo must have items, otherwise the fresh one's count of 0 after loading would
        // prove nothing.
        ASSERT_GT(c.live->GetCount(), 0);
        const Bytes stored = Stored([&](CArchive& ar) { c.live->Serialize(ar); });
        // The qualified call writes just the base button's part. The combo's own addition must
        // then be exactly two 32-bit values, the width followed by the style, with no items after
        // them.
        const Bytes plain = Stored([&](CArchive& ar) { c.live->CZYSPToolbarButton::Serialize(ar); });
        EXPECT_EQ(stored, Concat({plain, Int32(c.width), Int32(static_cast<LONG>(c.style))}));
        Load(stored, [&](CArchive& ar) { c.fresh->Serialize(ar); });
        EXPECT_EQ(c.fresh->GetWidth(), c.width);
        EXPECT_EQ(c.fresh->GetComboStyle(), c.style);
        EXPECT_EQ(c.fresh->GetCount(), 0);
    }
}

TEST_F(FontComboTest, DockedLeftTheFontMenusListTheInstalledFacesThenTheMissingOnesAndOpenTheFontPopup)
{
    CZYSPToolBar& bar = m_frame->m_wndFormatBar;
    m_frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_LEFT);
    bar.AdjustLayout();
    m_frame->RecalcLayout();
    PumpPending();
    // A bar docked at the side no longer holds the combos. From here on buttons are looked up by
    // command again, and m_name and m_size are left alone.
    EXPECT_EQ(bar.CommandToIndex(kQVFontNameCommand), -1);
    EXPECT_EQ(bar.CommandToIndex(kQVFontSizeCommand), -1);
    auto* names = dynamic_cast<CZYSPToolbarFontNameMenuButton*>(bar.GetButton(bar.CommandToIndex(kQVFontNameMenuCommand)));
    auto* sizes = dynamic_cast<CZYSPToolbarFontSizeMenuButton*>(bar.GetButton(bar.CommandToIndex(kQVFontSizeMenuCommand)));
    ASSERT_TRUE(names && sizes);
    EXPECT_EQ(bar.CommandToIndex(kQVFontNameMenuCommand), 0) << "in the combo's place";

    SetFontLists(&m_document, &m_fonts);
    RefreshFonts(FALSE);
    std::vector<std::wstring> texts;
    for (POSITION pos = names->GetCommands().GetHeadPosition(); pos;) {
        auto* item = static_cast<CZYSPToolbarButton*>(names->GetCommands().GetNext(pos));
        // The items share the menu button's own command and differ only in their text, so the text
        // alone tells which face is meant.
        EXPECT_EQ(item->m_nID, kQVFontNameMenuCommand);
        texts.emplace_back(item->m_strText.GetString());
    }
    // Unlike the combo, the menu orders by character code, so aardvark Sans follows Tahoma. The
    // missing face comes after all installed ones instead of between Marlett and System.
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"Courier", L"Liberation Mono", L"Marlett", L"System", L"Tahoma",
                                                 L"aardvark Sans", L"Missing Face MISSED!"}));
    EXPECT_EQ(sizes->GetCommands().GetCount(), 17);

    // The button drops the font popup.
    m_frame->m_bAutoMenuEnable = FALSE;
    ASSERT_TRUE(names->OpenPopupMenu(&bar));
    CZYSPPopupMenu* popup = names->GetPopupMenu();
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->IsKindOf(RUNTIME_CLASS(CZYSPFontPopupMenu)));
    EXPECT_EQ(popup->GetMenuBar()->GetCount(), 7);
    popup->SendMessage(WM_CLOSE);
    PumpPending();

    // Back at the top the combos come back with their full lists.
    m_frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
    bar.AdjustLayout();
    m_frame->RecalcLayout();
    PumpPending();
    auto* combo = dynamic_cast<CQVFontNameComboBoxButton*>(bar.GetButton(bar.CommandToIndex(kQVFontNameCommand)));
    auto* sizeCombo = dynamic_cast<CQVFontSizeComboBoxButton*>(bar.GetButton(bar.CommandToIndex(kQVFontSizeCommand)));
    ASSERT_TRUE(combo && sizeCombo);
    // Still seven, because m_document remains registered and the refresh made while docked at the
    // side counts for the new combo too.
    EXPECT_EQ(combo->GetComboBox()->GetCount(), 7);
    EXPECT_EQ(sizeCombo->GetComboBox()->GetCount(), 17);
    EXPECT_EQ(bar.CommandToIndex(kQVFontNameMenuCommand), -1);
    SetFontLists(nullptr, &m_fonts);
}
