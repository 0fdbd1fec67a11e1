// The font name and size popups: the size texts the size list turns into
// points, and both menu buttons dropping their lists on the test
// application's toolbar, where a choice is kept before the button's command
// is posted.

#include "ToolkitAppFixture.h"

#include "toolkit/appbuttons/QVFontLists.h"
#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/controls/ZYSPFontMenuButtons.h"
#include "toolkit/controls/ZYSPFontPopups.h"
#include "toolkit/controls/ZYSPPopupServices.h"
#include "toolkit/menus/ZYSPPopupMenu.h"

#include "classlib/tests/ForegroundTestSupport.h"
#include "classlib/tests/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

// The items in the test menus are given the same id as their button, so the document sees one
// command whichever item is chosen.
constexpr UINT kFontName = 32902;
constexpr UINT kFontSize = 32903;

// Fractions round to the nearest point, so 10.5 gives 11 and 10.4 gives 10. Units convert at 72
// points to the inch: 2 cm is 56.7, hence 57, and 10 mm is 28.3, hence 28. An unknown unit such as
// "pix" is ignored, the limit of 1670 holds in both directions, and text without a usable number
// gives 0.
TEST(FontSizeTextTest, ItemTextsBecomeWholePointsAtMost1670)
{
    const struct {
        const wchar_t* text;
        int points;
    } cases[] = {
        {L"12", 12},       {L"10.5", 11},    {L"10.4", 10},  {L"1 in", 72},     {L"1in.", 72},
        {L"2 cm", 57},     {L"2000", 1670},  {L"12 foo", 12}, {L"abc", 0},      {L"1e300", 1670},
        {L"10 pt", 10},    {L"10 pix", 10},  {L"", 0},        {L"-1e300", -1670}, {L"nan", 0},
        {L"10 mm", 28},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "\"" << CStringA(c.text).GetString() << "\"");
        EXPECT_EQ(ZYSPParseFontSize(c.text), c.points);
    }
    EXPECT_EQ(ZYSPParseFontSize(nullptr), 0);
}

// Stands for the document: it handles both font commands and keeps those
// that reach it.
class CFontCommandTarget : public CWnd {
public:
    std::vector<UINT> m_commands;

    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override
    {
        // Anything but the two font commands takes the normal MFC route.
        if (id != kFontName && id != kFontSize)
            return CWnd::OnCmdMsg(id, code, extra, handlerInfo);
        // CN_UPDATE_COMMAND_UI is an unsigned -1, hence the cast. Enabling the command here keeps
        // the button and its items clickable.
        if (code == static_cast<int>(CN_UPDATE_COMMAND_UI)) {
            static_cast<CCmdUI*>(extra)->Enable(TRUE);
            return TRUE;
        }
        // With handlerInfo set, MFC only asks whether a handler exists. That is answered with TRUE
        // below but not recorded, so m_commands holds real executions only.
        if (code == CN_COMMAND && !handlerInfo)
            m_commands.push_back(id);
        return code == CN_COMMAND;
    }
};

class FontPopupTest : public ToolkitAppTest {
protected:
    void SetUp() override
    {
        // The animation setting is static and outlives the test, so it is saved here and restored
        // in TearDown.
        m_savedAnimation = CZYSPToolBar::s_menuAnimation;
        CZYSPToolBar::s_menuAnimation = ZYSPMenuAnimationNone;
        ToolkitAppTest::SetUp();
        m_frame->m_bAutoMenuEnable = FALSE;
        // The chosen face and size are static as well. Resetting them to the empty text and -1
        // lets a test tell a stored choice from one left by an earlier test.
        CZYSPToolbarFontNameMenuButton::SetChosenFace(L"");
        CZYSPToolbarFontSizeMenuButton::SetChosenSize(-1);
        // The document needs a real window, since the popups post their command to it.
        ASSERT_TRUE(CreateTopLevel(m_document, WS_OVERLAPPEDWINDOW, 100, 100));
    }
    void TearDown() override
    {
        // A test that stopped early may leave its popup open; it is closed while the frame still
        // exists.
        if (CZYSPPopupMenu* popup = CZYSPPopupMenu::GetActiveMenu(); popup && ::IsWindow(popup->GetSafeHwnd()))
            popup->SendMessage(WM_CLOSE);
        ToolkitAppTest::TearDown();
        CZYSPToolBar::s_menuAnimation = m_savedAnimation;
        if (m_document.GetSafeHwnd())
            m_document.DestroyWindow();
    }

    // An ASSERT inside the steps leaves only the lambda, not the test around it.
    void Steps(const std::function<void()>& steps) { WhileAppActive(steps); }

    static HMENU ItemsMenu(UINT command, std::initializer_list<const wchar_t*> texts)
    {
        HMENU menu = ::CreatePopupMenu();
        for (const wchar_t* text : texts)
            ::AppendMenuW(menu, MF_STRING, command, text);
        return menu;
    }

    template <class Button>
    Button* AddButton(UINT command, HMENU menu)
    {
        // The menu is destroyed as soon as the constructor returns, so the button must have taken
        // over the items by then and callers must not use the handle again.
        auto* button = new Button(command, menu, -1);
        ::DestroyMenu(menu);
        button->SetMessageWnd(&m_document);
        CZYSPToolBar& bar = m_frame->m_wndToolBar;
        // On failure the bar has not taken the button, so it is deleted here. After a successful
        // insert it must not be.
        if (bar.InsertButton(button) < 0) {
            delete button;
            return nullptr;
        }
        // Open clicks at the centre of the button's rectangle, which is only valid after this
        // layout.
        bar.AdjustButtonLayout();
        m_frame->RecalcLayout();
        PumpPending();
        return button;
    }

    // Opens the popup through a real press and release on the bar rather than by calling the
    // button, and returns null if none appears or it closes again.
    CZYSPPopupMenu* Open(CZYSPToolbarMenuButton* button)
    {
        CZYSPToolBar& bar = m_frame->m_wndToolBar;
        const CPoint at = button->Rect().CenterPoint();
        bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        CZYSPPopupMenu* popup = button->GetPopupMenu();
        if (!popup)
            return nullptr;
        // A popup closed meanwhile has deleted itself.
        const HWND window = popup->GetSafeHwnd();
        // The window handle is tested first, so IsPainted is never called on a popup that is
        // already gone.
        PumpUntil([popup, window] { return !::IsWindow(window) || popup->IsPainted(); });
        return ::IsWindow(window) ? popup : nullptr;
    }

    // Clicks the popup's item with text.
    static void Choose(CZYSPPopupMenu* popup, const wchar_t* text)
    {
        CZYSPPopupMenuBar* bar = popup->GetMenuBar();
        for (int i = 0; i < bar->GetCount(); ++i) {
            // The text must match exactly, including any mark, and the first such item is taken.
            if (bar->GetButton(i)->m_strText == text) {
                const CPoint at = bar->GetButton(i)->Rect().CenterPoint();
                // The pointer comes to the item.
                bar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y - 1));
                // This move differs from the one before by a pixel, so the bar sees the pointer
                // change place before the press.
                bar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
                bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
                bar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
                // Returns at once, because the click may have closed the popup and deleted the bar
                // the loop is walking.
                return;
            }
        }
        ADD_FAILURE() << "no item " << CStringA(text).GetString();
    }

    // Whether the command reached the document once its post arrived.
    bool CommandArrives(UINT command)
    {
        // Pumps messages until the command is among those recorded, since it is posted and not yet
        // there when Choose returns.
        return PumpUntil([this, command] {
            return std::find(m_document.m_commands.begin(), m_document.m_commands.end(), command) !=
                   m_document.m_commands.end();
        });
    }

    int m_savedAnimation = 0;
    CFontCommandTarget m_document;
};

} // namespace

TEST_F(FontPopupTest, FontNameItemStoresTheFaceThenPostsTheButtonCommand)
{
    Steps([&] {
        auto* button =
            AddButton<CZYSPToolbarFontNameMenuButton>(kFontName, ItemsMenu(kFontName, {L"Arial", L"Courier New"}));
        ASSERT_NE(button, nullptr);
        CZYSPPopupMenu* popup = Open(button);
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(popup->IsKindOf(RUNTIME_CLASS(CZYSPFontPopupMenu)));
        EXPECT_TRUE(popup->GetMenuBar()->IsKindOf(RUNTIME_CLASS(CZYSPPopupMenuFontBar)));
        EXPECT_EQ(popup->GetMenuBar()->GetCount(), 2);
        // Taken before the choice because the popup deletes itself on closing; afterwards only the
        // handle may be used.
        const HWND window = popup->GetSafeHwnd();
        Choose(popup, L"Arial");
        // Checked before any message is pumped, which proves that the face is stored before the
        // posted command arrives. A handler can therefore read it.
        EXPECT_STREQ(CZYSPToolbarFontNameMenuButton::GetChosenFace(), L"Arial");
        EXPECT_TRUE(PumpUntil([window] { return !::IsWindow(window); }));
        EXPECT_TRUE(CommandArrives(kFontName));
    });
}

// A face the document uses but that is not installed is listed with the font
// lists' mark; the chosen face is the face itself.
TEST_F(FontPopupTest, MissingFaceItemStoresTheFaceWithoutItsMark)
{
    Steps([&] {
        // Built with the lists' own suffix constant, so the item reads just as the font lists
        // would write it.
        const CStringW listed = CStringW(L"Missing Face") + kQVMissedSuffix;
        auto* button = AddButton<CZYSPToolbarFontNameMenuButton>(kFontName,
                                                                 ItemsMenu(kFontName, {L"Arial", listed.GetString()}));
        ASSERT_NE(button, nullptr);
        CZYSPPopupMenu* popup = Open(button);
        ASSERT_NE(popup, nullptr);
        const HWND window = popup->GetSafeHwnd();
        Choose(popup, listed);
        EXPECT_STREQ(CZYSPToolbarFontNameMenuButton::GetChosenFace(), L"Missing Face");
        EXPECT_TRUE(PumpUntil([window] { return !::IsWindow(window); }));
        EXPECT_TRUE(CommandArrives(kFontName));
    });
}

TEST(FontItemTextTest, OnlyTheTrailingMarkIsTakenOff)
{
    // The mark includes its leading space, so "MISSED!" alone is a face name. It counts only at
    // the very end, so trailing blanks or a place at the front leave the text unchanged, and of
    // two marks just one is removed.
    const struct {
        const wchar_t* listed;
        const wchar_t* face;
    } cases[] = {
        {L"Arial", L"Arial"},
        {L"Missing Face MISSED!", L"Missing Face"},
        {L"MISSED! Face", L"MISSED! Face"},
        {L"Face MISSED!  ", L"Face MISSED!  "},
        {L"Face MISSED! MISSED!", L"Face MISSED!"},
        {L"MISSED!", L"MISSED!"},
        {L"", L""},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(FontFaceOfItemText(c.listed), c.face) << CStringA(c.listed).GetString();
        // The menu button reads its items separately from the font lists, so both readers are held
        // to the same table.
        EXPECT_STREQ(CZYSPToolbarFontNameMenuButton::FaceOfItem(c.listed), c.face) << "the menus read faces so";
    }
    EXPECT_STREQ(FontFaceOfItemText(nullptr), L"");
    // Listing and reading agree.
    FontCommboData missing;
    // A round trip: the text FontItemText makes for an entry must read back as that entry's face.
    missing.face = L"Gone Sans";
    EXPECT_STREQ(FontFaceOfItemText(FontItemText(missing)), L"Gone Sans");
}

TEST_F(FontPopupTest, FontSizeItemStoresItsPointsThenPostsTheButtonCommand)
{
    Steps([&] {
        auto* button =
            AddButton<CZYSPToolbarFontSizeMenuButton>(kFontSize, ItemsMenu(kFontSize, {L"8", L"10.5", L"1 in"}));
        ASSERT_NE(button, nullptr);
        CZYSPPopupMenu* popup = Open(button);
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(popup->IsKindOf(RUNTIME_CLASS(CZYSPFontSizePopupMenu)));
        EXPECT_TRUE(popup->GetMenuBar()->IsKindOf(RUNTIME_CLASS(CZYSPPopupMenuFontSizeBar)));
        const HWND window = popup->GetSafeHwnd();
        Choose(popup, L"1 in");
        // The item's text is stored as points, so "1 in" becomes 72, as in the size text table
        // above.
        EXPECT_EQ(CZYSPToolbarFontSizeMenuButton::GetChosenSize(), 72);
        EXPECT_TRUE(PumpUntil([window] { return !::IsWindow(window); }));
        EXPECT_TRUE(CommandArrives(kFontSize));
    });
}

TEST_F(FontPopupTest, ListBarOutsideItsButtonsPopupStoresNothing)
{
    Steps([&] {
        // A plain popup hosting the size bar has no size button behind it.
        auto* popup = new CZYSPFontSizePopupMenu;
        popup->SetMessageWnd(&m_document);
        ASSERT_TRUE(popup->Create(m_frame, 10, 10, ItemsMenu(kFontSize, {L"14"})));
        PumpUntil([popup] { return popup->IsPainted(); });
        // Without a size button behind it the popup gives no tear-off bar.
        EXPECT_EQ(popup->CreateTearOffBar(m_frame, 0xE900, L"Sizes"), nullptr);
        Choose(popup, L"14");
        // Still the -1 from SetUp: the choice is not stored without a size button, although the
        // command itself is posted all the same.
        EXPECT_EQ(CZYSPToolbarFontSizeMenuButton::GetChosenSize(), -1);
        EXPECT_TRUE(CommandArrives(kFontSize));
    });
}

TEST_F(FontPopupTest, ToolkitTopLevelFrameIsTheDesignatedMenuFrameElseTheOutermostFrame)
{
    EXPECT_EQ(GetToolkitTopLevelFrame(nullptr), nullptr);
    EXPECT_EQ(GetToolkitTopLevelFrame(&m_frame->m_wndToolBar), m_frame);
    EXPECT_EQ(GetToolkitTopLevelFrame(m_frame), m_frame);
    CTkAppChildFrame* child = NewDocument();
    ASSERT_NE(child, nullptr);
    // The child frame is nearer to this toolbar, yet the outermost frame is the answer.
    EXPECT_EQ(GetToolkitTopLevelFrame(&child->m_wndToolBar), m_frame);
    // A designated menu frame overrides the search, even for a window that does not lie inside it.
    CZYSPPopupMenu::SetMenuFrame(child);
    EXPECT_EQ(GetToolkitTopLevelFrame(&m_frame->m_wndToolBar), child);
    // The designation is static, so it is taken back before later tests look for their top-level
    // frame.
    CZYSPPopupMenu::SetMenuFrame(nullptr);
}
