// The caption bar: where its image, button and message go for each
// alignment and overlap, and on a real frame the command its button sends
// and the menu request of a right click.

#include "BarTestSupport.h"

#include "toolkit/controls/ZYSPCaptionBar.h"
#include "toolkit/controls/ZYSPCaptionLayout.h"

#include "classlib/tests/ForegroundTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One row of the placement table: what the bar holds and where each element must end up. An empty
// rectangle means that the element is not placed.
struct LayoutCase {
    const char* name;
    int imageAlign;     // 0: no image
    int buttonAlign;    // 0: no button; -1: an alignment that is none
    bool arrow;
    int messageAlign;   // 0: no message
    int messageWidth;
    CRect image;
    CRect button;
    CRect message;
};

// Builds the input for a bar of 300 x 20 with fixed element sizes, so the rows differ only in
// alignment, arrow and message width. An element with alignment 0 keeps the defaults of the input
// structure.
ZYSPCaptionLayoutInput Input(const LayoutCase& c)
{
    ZYSPCaptionLayoutInput in;
    in.client = CRect(0, 0, 300, 20);
    in.textHeight = 13;
    if (c.imageAlign) {
        in.hasImage = true;
        in.imageSize = CSize(16, 16);
        in.imageAlign = c.imageAlign;
    }
    // Tests for nonzero, so the row with -1 does ask for a button, but with an alignment the
    // layout cannot match.
    if (c.buttonAlign) {
        in.hasButton = true;
        // A text of 40 makes the button 48 wide, or 58 with the arrow, as the expected rectangles
        // show.
        in.buttonTextWidth = 40;
        in.buttonArrow = c.arrow;
        in.buttonAlign = c.buttonAlign;
    }
    if (c.messageAlign) {
        in.hasMessage = true;
        in.messageSize = CSize(c.messageWidth, 13);
        in.messageAlign = c.messageAlign;
    }
    return in;
}

TEST(CaptionLayoutTest, PlacesEachElementByItsAlignment)
{
    const CRect none;
    // In "all left" the image takes 4 to 20, the button 24 to 82 and the message 86 to 146, with
    // gaps of 4; heights 16 and 13 centre at 2 and 3 in a bar of 20. A button at the edge has no
    // margin. A message is cut 4 before an image, but right at a button. In the last row the image
    // is placed first and stays, while the button and all after it are dropped.
    const LayoutCase cases[] = {
        {"all left", ZYSPAlignLeft, ZYSPAlignLeft, true, ZYSPAlignLeft, 60,
         {4, 2, 20, 18}, {24, 0, 82, 20}, {86, 3, 146, 16}},
        {"all right", ZYSPAlignRight, ZYSPAlignRight, false, ZYSPAlignRight, 60,
         {280, 2, 296, 18}, {228, 0, 276, 20}, {164, 3, 224, 16}},
        {"button first at the edge", 0, ZYSPAlignLeft, false, ZYSPAlignLeft, 60,
         none, {0, 0, 48, 20}, {52, 3, 112, 16}},
        {"button last at the edge", 0, ZYSPAlignRight, false, 0, 0, none, {252, 0, 300, 20}, none},
        {"centred side by side", ZYSPAlignCenter, 0, false, ZYSPAlignCenter, 60,
         {112, 2, 128, 18}, none, {132, 3, 192, 16}},
        {"long message kept within the margins", 0, 0, false, ZYSPAlignLeft, 400, none, none, {4, 3, 296, 16}},
        {"message cut by the image", ZYSPAlignRight, 0, false, ZYSPAlignLeft, 400,
         {280, 2, 296, 18}, none, {4, 3, 276, 16}},
        {"message cut by the button", 0, ZYSPAlignRight, true, ZYSPAlignLeft, 400,
         none, {242, 0, 300, 20}, {4, 3, 242, 16}},
        {"message behind the image on the wrong side", ZYSPAlignLeft, 0, false, ZYSPAlignRight, 300,
         {4, 2, 20, 18}, none, {24, 3, 296, 16}},
        {"no alignment ends the layout", ZYSPAlignLeft, -1, false, ZYSPAlignLeft, 60, {4, 2, 20, 18}, none, none},
    };
    for (const LayoutCase& c : cases) {
        const ZYSPCaptionLayout layout = ZYSPLayOutCaption(Input(c));
        EXPECT_EQ(layout.image, c.image) << c.name;
        EXPECT_EQ(layout.button, c.button) << c.name;
        EXPECT_EQ(layout.message, c.message) << c.name;
    }
}

TEST(CaptionLayoutTest, HeightFollowsTheTallerOfImageAndText)
{
    LayoutCase c = {"", ZYSPAlignLeft, 0, false, 0, 0, {}, {}, {}};
    ZYSPCaptionLayoutInput in = Input(c);
    // The image of 16 is taller than the text of 13 and gives 30. Without the image, the next
    // check, the text decides and the height is 27.
    EXPECT_EQ(ZYSPLayOutCaption(in).barHeight, 4 + 8 + 16 + 2);
    in.hasImage = false;
    EXPECT_EQ(ZYSPLayOutCaption(in).barHeight, 4 + 8 + 13 + 2);
    // A fixed height replaces the calculated one instead of acting as a minimum: 25 is less than
    // the 27 before.
    in.fixedHeight = 25;
    EXPECT_EQ(ZYSPLayOutCaption(in).barHeight, 25);
    // With no room nothing is placed.
    in.client.SetRectEmpty();
    in.hasMessage = true;
    in.messageSize = CSize(10, 10);
    EXPECT_TRUE(ZYSPLayOutCaption(in).message.IsRectEmpty());
}

// A frame that keeps what its caption bar sends it.
class CaptionFrame : public CTestDockFrame {
public:
    std::vector<UINT> m_commands;
    std::vector<std::pair<WPARAM, LPARAM>> m_menuRequests;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // A zero lParam marks a command that does not come from a control window. The caption
        // bar's button sends its command in this form.
        if (message == WM_COMMAND && lParam == 0)
            m_commands.push_back(LOWORD(wParam));
        if (message == ZYSTOOLBAR_POPUPMENU)
            m_menuRequests.push_back({wParam, lParam});
        // Recording does not consume the message; the frame still handles it as usual.
        return CTestDockFrame::WindowProc(message, wParam, lParam);
    }
};

// Puts a caption bar with a button and a left-aligned text on a real frame, so that sizes and
// messages pass through the frame's own layout and window procedure.
class CaptionBarTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateDockingFrame(m_frame, 500, 300));
        ASSERT_TRUE(m_bar.Create(WS_CHILD | WS_VISIBLE | CBRS_TOP, &m_frame, 0x9100));
        m_bar.SetButton(L"Options", kCommand);
        m_bar.SetText(L"The document is read-only", ZYSPAlignLeft);
        m_frame.ShowWindow(SW_SHOWNOACTIVATE);
        // Run after the button and text are set, because the layout gives the bar its place in the
        // frame, and the tests read the button and message rectangles that result.
        m_frame.RecalcLayout();
        PumpPending();
    }
    // Destroying the frame destroys the bar's window with it, as the bar is its child.
    void TearDown() override { m_frame.DestroyWindow(); }

    static constexpr UINT kCommand = 0x9001;
    CaptionFrame m_frame;
    CZYSPCaptionBar m_bar;
};

TEST_F(CaptionBarTest, TakesItsHeightAcrossTheFrame)
{
    CRect window;
    m_bar.GetWindowRect(&window);
    CRect frameClient;
    m_frame.GetClientRect(&frameClient);
    EXPECT_EQ(window.Height(), m_bar.GetBarHeight());
    EXPECT_EQ(window.Width(), frameClient.Width());
    CRect client;
    m_bar.GetClientRect(&client);
    EXPECT_EQ(client.Height(), window.Height() - 8);   // the two border bands
    EXPECT_FALSE(m_bar.GetButtonRect().IsRectEmpty());
    EXPECT_FALSE(m_bar.GetMessageRect().IsRectEmpty());
    EXPECT_GT(m_bar.GetMessageRect().left, m_bar.GetButtonRect().right);
}

TEST_F(CaptionBarTest, ClickOnTheButtonSendsItsCommandToTheOwner)
{
    // The rectangle is in the bar's client coordinates, the same ones a mouse message carries, so
    // no conversion is needed.
    const CPoint center = m_bar.GetButtonRect().CenterPoint();
    m_bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(center.x, center.y));
    // Checked before the release: the command is sent on the press, and the release only ends the
    // pushed state.
    EXPECT_EQ(m_frame.m_commands, std::vector<UINT>{kCommand});
    EXPECT_TRUE(m_bar.IsButtonPushed());
    m_bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(center.x, center.y));
    EXPECT_FALSE(m_bar.IsButtonPushed());
    // A capture left behind would send later mouse input to the bar, so it is given back before
    // the next press.
    if (::GetCapture() == m_bar.GetSafeHwnd())
        ::ReleaseCapture();

    // Beside the button nothing is sent.
    const CPoint beside = m_bar.GetMessageRect().CenterPoint();
    m_bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(beside.x, beside.y));
    m_bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(beside.x, beside.y));
    if (::GetCapture() == m_bar.GetSafeHwnd())
        ::ReleaseCapture();
    // Still the one command from the first press.
    EXPECT_EQ(m_frame.m_commands.size(), 1u);
}

TEST_F(CaptionBarTest, HoverFollowsTheMouseOverTheButton)
{
    const CPoint center = m_bar.GetButtonRect().CenterPoint();
    m_bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(center.x, center.y));
    EXPECT_TRUE(m_bar.IsButtonHot());
    // Sent by hand, as the real pointer never entered the bar and the system would not report it
    // leaving.
    m_bar.SendMessage(WM_MOUSELEAVE);
    EXPECT_FALSE(m_bar.IsButtonHot());
}

TEST_F(CaptionBarTest, RightClickAsksTheOwnerForAMenu)
{
    const CPoint at(30, 5);
    m_bar.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    ASSERT_EQ(m_frame.m_menuRequests.size(), 1u);
    // The click arrives in client coordinates, but the request must carry the screen position, so
    // the expected point is converted first.
    CPoint screen = at;
    m_bar.ClientToScreen(&screen);
    // The request names the bar by its window handle, which lets an owner with several bars tell
    // them apart.
    EXPECT_EQ(m_frame.m_menuRequests[0].first, reinterpret_cast<WPARAM>(m_bar.GetSafeHwnd()));
    EXPECT_EQ(m_frame.m_menuRequests[0].second, MAKELPARAM(screen.x, screen.y));
}

} // namespace
