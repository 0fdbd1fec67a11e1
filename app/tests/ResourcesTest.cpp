// The program's resources as the running program finds them: every string
// the code loads, a prompt and tooltip for every command of the menus and
// toolbars, every shortcut a menu item shows in its accelerator table, the
// icons at their three sizes, the splash picture and the version.

#include "resources/QuilletResource.h"
#include "reportdoc/res/ReportDialogs.h"

#include "classlib/AfxRes.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Looks in the running executable itself, so the test binary must have the program's resources
// linked into it. A missing string and an empty one both come back as an empty string, which is
// why the callers test for emptiness.
std::wstring LoadText(UINT id)
{
    const wchar_t* text = nullptr;
    // With a buffer size of 0, LoadStringW copies nothing; it stores a pointer to the string
    // inside the resource and returns its length. Resource strings carry no terminating null, so
    // the result has to be built from pointer and length together.
    const int length = ::LoadStringW(::GetModuleHandleW(nullptr), id, reinterpret_cast<LPWSTR>(&text), 0);
    return length > 0 ? std::wstring(text, static_cast<size_t>(length)) : std::wstring();
}

// Every command of a menu and its submenus with the item's text.
void CollectItems(HMENU menu, std::vector<std::pair<UINT, std::wstring>>& items)
{
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        // Popups are entered before any id is read, because GetMenuItemID gives -1 for an item
        // that opens a submenu. The popup's own caption is never collected, only the items below
        // it.
        if (HMENU sub = ::GetSubMenu(menu, i)) {
            CollectItems(sub, items);
            continue;
        }
        const UINT id = ::GetMenuItemID(menu, i);
        // Separators have id 0 and are left out, so lists from two menus can compare equal even
        // when their separators differ.
        if (id == 0)
            continue;
        // Starts out empty so that an item without text is still collected under its id. Text
        // beyond 159 characters would be cut off.
        wchar_t text[160] = L"";
        ::GetMenuStringW(menu, static_cast<UINT>(i), text, 160, MF_BYPOSITION);
        items.emplace_back(id, text);
    }
}

// Flattens a menu resource depth first, in display order, into pairs of id and text. The order
// matters to the tests that compare whole lists. A menu that can't be loaded gives an empty list.
std::vector<std::pair<UINT, std::wstring>> MenuItems(UINT menuId)
{
    std::vector<std::pair<UINT, std::wstring>> items;
    HMENU menu = ::LoadMenuW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(menuId));
    if (menu) {
        // The texts are copied into the list, so the menu can be destroyed straight after; that
        // also destroys its submenus.
        CollectItems(menu, items);
        ::DestroyMenu(menu);
    }
    return items;
}

// Spells an accelerator the way the menu texts do, so the two can be compared as plain strings.
// The modifiers come in the fixed order Ctrl, Shift, Alt: FCONTROL with VK_LEFT gives "Ctrl+Left",
// and a menu text using another order would not match.
std::wstring ShortcutText(const ACCEL& accel)
{
    std::wstring text;
    if (accel.fVirt & FCONTROL)
        text += L"Ctrl+";
    if (accel.fVirt & FSHIFT)
        text += L"Shift+";
    if (accel.fVirt & FALT)
        text += L"Alt+";
    // Keys whose virtual key code is not their own character need a name here. A new one shown in
    // a menu, say F3, needs an entry too: its code 0x72 would otherwise come out as the letter
    // "r".
    static const std::map<WORD, std::wstring> names = {
        {VK_RETURN, L"Enter"}, {VK_DELETE, L"Del"}, {VK_UP, L"Up"},   {VK_DOWN, L"Down"}, {VK_LEFT, L"Left"},
        {VK_RIGHT, L"Right"},  {VK_OEM_1, L";"},    {VK_F1, L"F1"},   {VK_F2, L"F2"},     {VK_F4, L"F4"},
    };
    // Letters and digits fall through to the cast, since their virtual key codes equal the
    // characters: FCONTROL with 0x5A becomes "Ctrl+Z".
    const auto named = names.find(accel.key);
    if (named != names.end())
        text += named->second;
    else
        text += static_cast<wchar_t>(accel.key);
    return text;
}

// "shortcut text" -> command of an accelerator table.
std::multimap<std::wstring, UINT> Accelerators(UINT tableId)
{
    // A multimap, because a table may hold the same shortcut more than once and every binding has
    // to stay visible to the lookup.
    std::multimap<std::wstring, UINT> shortcuts;
    HACCEL table = ::LoadAcceleratorsW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(tableId));
    if (!table)
        return shortcuts;
    // The first call, without a buffer, only returns the number of entries; the second fills the
    // vector sized from it.
    std::vector<ACCEL> entries(static_cast<size_t>(::CopyAcceleratorTableW(table, nullptr, 0)));
    ::CopyAcceleratorTableW(table, entries.data(), static_cast<int>(entries.size()));
    ::DestroyAcceleratorTable(table);
    for (const ACCEL& entry : entries)
        shortcuts.emplace(ShortcutText(entry), entry.cmd);
    return shortcuts;
}

// Reads the command ids straight from a toolbar resource without creating a toolbar. A missing
// resource gives an empty list, which the caller reports as a failure.
std::vector<UINT> ToolbarCommands(UINT resourceId)
{
    std::vector<UINT> commands;
    HRSRC found = ::FindResourceW(nullptr, MAKEINTRESOURCEW(resourceId), MAKEINTRESOURCEW(241));
    if (!found)
        return commands;
    // The resource is read as 16-bit words: the fourth is the number of entries and the entries
    // follow from the fifth. With a count of 3, words[4] to words[6] are read. An entry of 0 names
    // no command and is skipped.
    const auto* words = static_cast<const WORD*>(::LockResource(::LoadResource(nullptr, found)));
    for (WORD i = 0; i < words[3]; ++i)
        if (words[4 + i] != 0)
            commands.push_back(words[4 + i]);
    return commands;
}

// Commands whose prompt the class library or the window list supplies.
bool HasOwnPrompt(UINT id)
{
    // False for the fifteen ids that follow ID_FILE_MRU_FILE1 and true for all others.
    // ID_FILE_MRU_FILE1 itself gives true, so the caller has to exclude it separately.
    return !(id >= ID_FILE_MRU_FILE1 + 1 && id <= ID_FILE_MRU_FILE1 + 15);
}

} // namespace

TEST(ResourcesTest, EveryStringTheProgramLoadsIsPresent)
{
    // The strings the application, the framework, the document and the
    // report code load by number.
    const UINT ids[] = {
        101,   103,   104,   105,   106,   107,   108,   109,   111,   112,   113,   114,   115,   116,   117,
        118,   137,   121,   122,   123,   124,   125,   126,   127,   130,   132,
        133,   136,   244,   930,   931,   932,   933,   934,   936,   937,   2522,  2523,  2524,  32785, 32786,
        32797, 32798, 32799, 32800, 32801, 32802, 32803, 32804, 32805, 32815, 32816, 32817, 32818, 32851, 32865,
        32866, 32867, 32869, 32870, 32871, 32872, 32873, 32874, 32875, 32876, 32877, 32878, 32886, 32896, 32897,
        32898, 32899, 32900, 32901, 32904, 32907, IDR_MAINFRAME, IDR_KAVTYPE, IDR_TEMPLATETYPE, AFX_IDP_UNREG_DONE,
        AFX_IDP_UNREG_FAILURE};
    // EXPECT rather than ASSERT lets one run list every missing id.
    for (UINT id : ids)
        EXPECT_FALSE(LoadText(id).empty()) << id;
    EXPECT_EQ(L"Quorvan", LoadText(IDS_COMPANY));
    EXPECT_EQ(L"Tessaform Quillet", LoadText(IDS_PRODUCT));
    // The comparison is exact and includes the trailing backslash.
    EXPECT_EQ(L"Software\\Quorvan\\Tessaform Quillet\\", LoadText(IDS_SETTINGS_KEY));
    EXPECT_EQ(L"More Color...", LoadText(IDS_MORE_COLOR));
    EXPECT_EQ(L"Main Toolbar", LoadText(IDS_MAIN_TOOLBAR));
}

TEST(ResourcesTest, EveryCommandHasAPromptAndATooltip)
{
    // A set, so a command found in several menus and toolbars is checked and reported once.
    std::set<UINT> commands;
    for (UINT menu : {IDR_MAINFRAME, IDR_KAVTYPE, IDR_TEMPLATETYPE, IDR_TOOLBAR_MENU}) {
        const auto items = MenuItems(menu);
        // Without this check a menu that failed to load would add no commands and the test would
        // pass unnoticed.
        EXPECT_FALSE(items.empty()) << menu;
        for (const auto& item : items)
            commands.insert(item.first);
    }
    for (UINT bar : {IDR_MAIN_TOOLBAR, IDR_EDIT_TREE_TOOLBAR, IDR_FORMAT_TEXT_TOOLBAR}) {
        const auto barCommands = ToolbarCommands(bar);
        EXPECT_FALSE(barCommands.empty()) << bar;
        commands.insert(barCommands.begin(), barCommands.end());
    }
    for (UINT id : commands) {
        if (!HasOwnPrompt(id) || id == ID_FILE_MRU_FILE1)
            continue;
        const std::wstring text = LoadText(id);
        // The part before the new-line is the prompt, the part after it the tooltip. In
        // "Bold\nBold" the new-line is at 4 and the length is 9, so both parts hold text.
        const size_t newline = text.find(L'\n');
        EXPECT_NE(std::wstring::npos, newline) << id << " needs \"prompt\\ntooltip\"";
        // The guard is needed because npos would pass both checks below for a text that isn't
        // empty: it is greater than 0, and npos + 1 wraps round to 0.
        if (newline != std::wstring::npos) {
            EXPECT_GT(newline, 0u) << id;
            // Fails when the new-line is the last character, which would leave the tooltip empty.
            EXPECT_LT(newline + 1, text.size()) << id;
        }
    }
}

TEST(ResourcesTest, MenusMatchTheirAcceleratorTables)
{
    // Every shortcut a menu item shows after a tab is in its menu's table,
    // bound to the item's command.
    for (UINT menu : {IDR_MAINFRAME, IDR_KAVTYPE, IDR_TEMPLATETYPE}) {
        // A menu and its accelerator table share one resource id.
        const auto shortcuts = Accelerators(menu);
        ASSERT_FALSE(shortcuts.empty()) << menu;
        for (const auto& [id, text] : MenuItems(menu)) {
            const size_t tab = text.find(L'\t');
            if (tab == std::wstring::npos)
                continue;
            // From "&Undo\tCtrl+Z" this takes "Ctrl+Z", which must equal the spelling of
            // ShortcutText character for character.
            const std::wstring key = text.substr(tab + 1);
            // Enter and Shift+Enter add sections from the pane that has the
            // focus; a table entry would take Return from the note too.
            if (id == ID_ADD_SECTION || id == ID_ADD_SUBSECTION) {
                // The key must be absent from the table altogether, whatever command it might be
                // bound to.
                EXPECT_EQ(0u, shortcuts.count(key)) << menu << ": " << id;
                continue;
            }
            bool found = false;
            // Del removes a section through the delete command, which acts
            // on the focused pane.
            const UINT bound = id == ID_REMOVE_SECTION ? ID_DELETE_SELECTED : id;
            // Any one entry for the shortcut with the right command is enough. If the table lacks
            // the shortcut the range is empty, found stays false and the item is reported.
            for (auto [it, end] = shortcuts.equal_range(key); it != end; ++it)
                found = found || it->second == bound;
            EXPECT_TRUE(found) << menu << ": " << id;
        }
    }
    // Both document menus carry the same items; the status bar item is the
    // class library's id, and no menu carries the application's 32791.
    EXPECT_EQ(MenuItems(IDR_KAVTYPE), MenuItems(IDR_TEMPLATETYPE));
    // IDR_TEMPLATETYPE needs no turn here, since its items were just compared with those of
    // IDR_KAVTYPE.
    for (UINT menu : {IDR_MAINFRAME, IDR_KAVTYPE, IDR_TOOLBAR_MENU}) {
        std::set<UINT> ids;
        for (const auto& item : MenuItems(menu))
            ids.insert(item.first);
        EXPECT_EQ(1u, ids.count(ID_VIEW_STATUS_BAR)) << menu;
        EXPECT_EQ(0u, ids.count(ID_TOGGLE_STATUS_BAR)) << menu;
    }
    // Compared as a whole list, so the order, the ampersands and the tabbed shortcut all count.
    // Adding, moving or rewording an item means changing this list as well.
    const std::vector<std::pair<UINT, std::wstring>> toolbarMenu = {
        {ID_VIEW_IMAGE_GALLERY, L"&Image Gallery\tF4"}, {ID_VIEW_MAIN_TOOLBAR, L"Main Toolbar"},
        {ID_VIEW_EDIT_TREE, L"&Edit Tree"},             {ID_VIEW_FORMAT_TEXT, L"&Format Text"},
        {ID_VIEW_STATUS_BAR, L"&Status Bar"},           {ID_CUSTOMIZE_TOOLBARS, L"Customize toolbars..."}};
    EXPECT_EQ(toolbarMenu, MenuItems(IDR_TOOLBAR_MENU));
}

// The report document's command tables: each command's text in the
// document menu (none for a command without an item) and its status-bar
// prompt, the tooltip after the new-line. A null column is one the table
// leaves open.
TEST(ResourcesTest, DocumentCommandsCarryTheirMenuTextsAndPrompts)
{
    // Not the same as nullptr in the menu column: this value demands that the command has no item,
    // while nullptr checks nothing.
    const wchar_t* const kNoItem = L"";
    const struct {
        UINT id;
        const wchar_t* menu;
        const wchar_t* prompt;
    } rows[] = {
        // Sections.
        {32806, L"Add &Section\tEnter", L"Add Section\nAdd Section"},
        {32807, L"Add &SubSection\tShift+Enter", L"Add Subsection\nAdd Subsection"},
        {32808, L"Re&move Section\tDel", L"Remove Section\nRemove Section"},
        {32811, L"Move Section &Left\tCtrl+Left", L"Move Section Left\nMove Section Left"},
        {32812, L"Move Section &Right\tCtrl+Right", L"Move Section Right\nMove Section Right"},
        {32813, L"Move Section &Up\tCtrl+Up", L"Move Section Up\nMove Section Up"},
        {32814, L"Move Section &Down\tCtrl+Down", L"Move Section Down\nMove Section Down"},
        {32819, L"E&xpand All", L"Expand All\nExpand All"},
        {32835, L"Re&name\tF2", L"Rename Title\nRename Title"},
        // Pictures.
        {1151, L"&Add Image...", L"Add Image\nAdd Image"},
        {1152, L"Re&move Image", L"Remove Image\nRemove Image"},
        {1154, L"Rotate &Left", L"Rotate Image Left\nRotate Image Left"},
        {1155, L"Rotate &Right", L"Rotate Image Right\nRotate Image Right"},
        {1157, L"&Show In Report", L"Show Image In Report\nShow Image In Report"},
        {1158, L"Turn To &New Page", L"Turn Image To New Page In Report\nTurn Image To New Page In Report"},
        {1156, L"Use &Description In Report", L"Use Description In Report\nUse Description In Report"},
        {1179, L"Use Description In Report By Default",
         L"Use Description In Report By Default\nUse Description In Report By Default"},
        {1153, L"Convert Image To &Grayscale", L"Convert Image To Grayscale\nConvert Image To Grayscale"},
        {1178, L"Convert Image To Grayscale By Default",
         L"Convert Image To Grayscale By Default\nConvert Image To Grayscale By Default"},
        {1160, kNoItem, L"Go To First Image\nGo To First Image"},
        {1161, kNoItem, L"Go To Previous Image\nGo To Previous Image"},
        {1162, kNoItem, L"Go To Next Image\nGo To Next Image"},
        {1163, kNoItem, L"Go To Last Image\nGo To Last Image"},
        {32833, L"&Preview Image", L"Preview image\nPreview image"},
        {32834, L"&Thumbnails", L"Thumbnails\nThumbnails"},
        {57642, L"S&elect All\tCtrl+A", L"Select the entire document\nSelect All"},
        // Text formatting and the rest of the document's commands.
        {32843, nullptr, L"Bold\nBold"},
        {32844, nullptr, L"Italic\nItalic"},
        {32845, nullptr, L"Underline\nUnderline"},
        {32848, nullptr, L"Text Align Left\nAlign Left"},
        {32849, nullptr, L"Text Align Centre\nAlign Centre"},
        {32850, nullptr, L"Text Align Right\nAlign Right"},
        {32879, nullptr, L"Increase Font Size\nIncrease Font Size"},
        {32880, nullptr, L"Decrease Font Size\nDecrease Font Size"},
        {32846, nullptr, L"Choose Text Color\nText Color"},
        {32847, nullptr, L"Choose Text Background Color\nText Background Color"},
        {32853, nullptr, L"Font Name\nFomt Name"},
        {32842, nullptr, L"Font Size\nFont Size"},
        {32902, nullptr, L"Font Name\nFomt Name"},
        {32903, nullptr, L"Font Size\nFont Size"},
        {32796, L"Text &Format...", L"Text properties...\nText properties..."},
        {1164, nullptr, L"Select All Text\nSelect All"},
        {57643, L"&Undo\tCtrl+Z", L"Undo the last action\nUndo"},
        {57644, L"&Redo\tCtrl+Y", L"Redo the previously undone action\nRedo"},
        {32795, nullptr, L"Document Properties\nDocument Properties"},
        {32855, L"&WaterMark Properties...", nullptr},
        {32854, L"&Report Properties...", nullptr},
        {57606, nullptr, L"Change the printer and printing options\nPrint Setup"},
        {57603, nullptr, L"Save the active document\nSave"},
        {32888, L"Sav&e as...", nullptr},
        {32776, L"Save as &Template...", nullptr},
        {32836, nullptr, L"Save as Archive\nSave as Archive"},
        {32837, L"Generate Report in P&DF...", L"Generate Report in PDF\nGenerate Report in PDF"},
        {32838, L"Generate Report in &HTML...", L"Generate Report in HTML\nGenerate Report in HTML"},
        {32839, L"Generate Report in &PowerPoint...", L"Generate Report in PowerPoint\nGenerate Report in PowerPoint"},
        {57638, nullptr, L"Insert Clipboard contents and a link to its source\nPaste Link"},
        {57857, nullptr, L"Edit linked objects\nEdit Links"},
        {57858, nullptr, L"Convert object to different type\nConvert Object"},
    };
    // Keyed by id for the lookups below. If an id occurs twice in the menu, emplace keeps the
    // first text.
    std::map<UINT, std::wstring> menu;
    for (const auto& [id, text] : MenuItems(IDR_KAVTYPE))
        menu.emplace(id, text);
    for (const auto& row : rows) {
        // The count check comes before menu[row.id] because operator[] would insert an empty text
        // for a missing id. A missing item shows up in the failure as "(no item)".
        if (row.menu && *row.menu)
            EXPECT_EQ(std::wstring(row.menu), menu.count(row.id) ? menu[row.id] : L"(no item)") << row.id;
        else if (row.menu)
            EXPECT_EQ(0u, menu.count(row.id)) << row.id << " has a menu item";
        if (row.prompt)
            EXPECT_EQ(std::wstring(row.prompt), LoadText(row.id)) << row.id;
    }
    // Sixteen consecutive ids share this one text, which has no new-line and so no tooltip part.
    for (UINT id = 57872; id <= 57887; ++id)
        EXPECT_EQ(L"Activate embedded or linked object", LoadText(id)) << id;
    // File > "Sav&e as..." is the document's own Save As; the class library's has no item.
    EXPECT_EQ(0u, menu.count(ID_FILE_SAVE_AS));
}

TEST(ResourcesTest, IconsAtThreeSizesSplashAndVersion)
{
    HMODULE module = ::GetModuleHandleW(nullptr);
    for (UINT icon : {IDR_MAINFRAME, IDR_KAVTYPE, IDR_TEMPLATETYPE}) {
        HRSRC group = ::FindResourceW(module, MAKEINTRESOURCEW(icon), MAKEINTRESOURCEW(14));   // RT_GROUP_ICON
        // ASSERT, because the directory is read through this handle next and there would be
        // nothing to read.
        ASSERT_NE(nullptr, group) << icon;
        auto* directory = static_cast<BYTE*>(::LockResource(::LoadResource(module, group)));
        for (int size : {16, 32, 48}) {
            // The directory has an image of exactly this size.
            const int id = ::LookupIconIdFromDirectoryEx(directory, TRUE, size, size, LR_DEFAULTCOLOR);
            // The lookup returns the closest image when the wanted size is absent, so a valid id
            // proves nothing yet. Only the width and height read from the image show that the
            // exact size exists.
            HRSRC image = ::FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(3));   // RT_ICON
            ASSERT_NE(nullptr, image) << icon << " " << size;
            // This cast requires images stored as bitmaps, which begin with this header; an image
            // stored as PNG would not.
            const auto* header = static_cast<const BITMAPINFOHEADER*>(::LockResource(::LoadResource(module, image)));
            EXPECT_EQ(size, header->biWidth) << icon;
            // An icon's header counts the colour image and the mask stacked on it, so the height
            // is doubled: 96 for the 48-pixel image.
            EXPECT_EQ(size * 2, header->biHeight) << icon;
        }
    }
    HBITMAP splash = ::LoadBitmapW(module, MAKEINTRESOURCEW(IDB_SPLASH));
    ASSERT_NE(nullptr, splash);
    BITMAP info = {};
    ::GetObjectW(splash, sizeof(info), &info);
    EXPECT_EQ(400, info.bmWidth);
    EXPECT_EQ(250, info.bmHeight);
    ::DeleteObject(splash);

    HRSRC version = ::FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(16));   // RT_VERSION
    ASSERT_NE(nullptr, version);
    const DWORD size = ::SizeofResource(module, version);
    // Both ends of the range must point into the same memory. They do, since a module's resource
    // stays at one address and loading it again gives the same start.
    std::vector<BYTE> block(static_cast<const BYTE*>(::LockResource(::LoadResource(module, version))),
                            static_cast<const BYTE*>(::LockResource(::LoadResource(module, version))) + size);
    // The first pair is written with its full type because the list's element type is deduced from
    // it; the second pair's bare braces give none.
    for (const auto& [name, expected] : {std::pair<const wchar_t*, const wchar_t*>{L"CompanyName", L"Quorvan"},
                                         {L"ProductName", L"Tessaform Quillet"}}) {
        wchar_t* value = nullptr;
        UINT length = 0;
        // The middle part names the string block by language and code page in hexadecimal, and
        // must match the block in the version resource.
        const std::wstring path = std::wstring(L"\\StringFileInfo\\040904b0\\") + name;
        // On success value points into block, so block has to outlive its use.
        ASSERT_TRUE(::VerQueryValueW(block.data(), path.c_str(), reinterpret_cast<void**>(&value), &length)) << name;
        EXPECT_STREQ(expected, value);
    }
}

// The HTML report's pages show these beside their links; the writer copies
// them from the program's resources, byte for byte.
TEST(ResourcesTest, TheHtmlNavigationImagesArePngArrowsAndATransparentGif)
{
    HMODULE module = ::GetModuleHandleW(nullptr);
    struct Image {
        UINT id;
        // A std::string so that its size gives the number of bytes to compare: eight for PNG, six
        // for GIF.
        std::string signature;
        int width, height;
    };
    const Image images[] = {{IDR_HTML_BACK, "\x89PNG\r\n\x1a\n", 48, 48},
                            {IDR_HTML_NEXT, "\x89PNG\r\n\x1a\n", 48, 48},
                            {IDR_HTML_BLANK, "GIF89a", 1, 1}};
    for (const Image& image : images) {
        // Adds the image's id to each failure, as the checks below don't print it themselves.
        SCOPED_TRACE(image.id);
        HRSRC resource = ::FindResourceW(module, MAKEINTRESOURCEW(image.id), L"MARVOK");
        ASSERT_NE(nullptr, resource);
        const DWORD size = ::SizeofResource(module, resource);
        // The highest index read below is 23, so this keeps every access inside the resource.
        ASSERT_GT(size, 24u);
        const auto* bytes = static_cast<const unsigned char*>(::LockResource(::LoadResource(module, resource)));
        // Stops on a mismatch, since the offsets below only make sense once the format is known.
        ASSERT_EQ(image.signature, std::string(reinterpret_cast<const char*>(bytes), image.signature.size()));
        // PNG: big-endian width and height in the header chunk; GIF: little-endian after the signature.
        const bool png = image.signature[0] == '\x89';
        // PNG keeps the width in four bytes at 16 to 19, of which the low two are enough here:
        // 0x00 0x30 gives 48. GIF keeps it in two bytes at 6 and 7, low byte first: 0x01 0x00
        // gives 1.
        const int width = png ? (bytes[18] << 8) | bytes[19] : bytes[6] | (bytes[7] << 8);
        // The height follows the width in both formats: at 20 to 23 in PNG, again using the low
        // two bytes, and at 8 and 9 in GIF.
        const int height = png ? (bytes[22] << 8) | bytes[23] : bytes[8] | (bytes[9] << 8);
        EXPECT_EQ(image.width, width);
        EXPECT_EQ(image.height, height);
    }
}
