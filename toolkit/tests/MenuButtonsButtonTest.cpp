// The menu bar's minimise, restore and close buttons: their size, their copy
// and that they look as the system's caption buttons do.

#include "toolkit/commandbars/ZYSPVisualManager.h"
#include "toolkit/customize/ZYSPToolbarMenuButtonsButton.h"
#include "toolkit/tests/MemoryCanvas.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Compares menu bar buttons built from a system command with what Windows itself reports and
// draws. The size is held against GetSystemMetrics, and the picture against DrawFrameControl on a
// second canvas of the same size and ground. The buttons are built directly and drawn in memory,
// so no bar or window is involved.
constexpr UINT kPressed = 0x20000;    // TBBS_PRESSED
constexpr UINT kDisabled = 0x40000;   // TBBS_DISABLED

TEST(MenuButtonsButtonTest, TakesTheSystemsMenuButtonSize)
{
    CZYSPToolbarMenuButtonsButton close(SC_CLOSE);
    const CSize expected(::GetSystemMetrics(SM_CXMENUSIZE), ::GetSystemMetrics(SM_CYMENUSIZE));
    // The offered size of 23 x 22 must be ignored, and the last argument must make no difference:
    // both calls return the system metrics.
    EXPECT_EQ(close.OnCalculateSize(nullptr, CSize(23, 22), TRUE), expected);
    EXPECT_EQ(close.OnCalculateSize(nullptr, CSize(23, 22), FALSE), expected);
    // It stands for the maximised child only: no stored bar holds it.
    EXPECT_FALSE(close.CanBeStored());
}

TEST(MenuButtonsButtonTest, CopiesCarryTheSystemCommand)
{
    CZYSPToolbarMenuButtonsButton restore(SC_RESTORE);
    restore.m_nStyle = kDisabled;
    CZYSPToolbarMenuButtonsButton copy(SC_CLOSE);
    // The target starts as SC_CLOSE, so the SC_RESTORE found afterwards can have come only from
    // the copy.
    copy.CopyFrom(restore);
    EXPECT_EQ(copy.m_uiSystemCommand, static_cast<UINT>(SC_RESTORE));
    EXPECT_EQ(copy.m_nStyle, kDisabled);

    CZYSPToolbarButton plain;
    // Copying from the base class must leave the command as it was, not reset it to 0.
    copy.CopyFrom(plain);
    EXPECT_EQ(copy.m_uiSystemCommand, static_cast<UINT>(SC_RESTORE)) << "a plain button carries none";

    std::unique_ptr<CObject> made(RUNTIME_CLASS(CZYSPToolbarMenuButtonsButton)->CreateObject());
    auto* dynamic = DYNAMIC_DOWNCAST(CZYSPToolbarMenuButtonsButton, made.get());
    ASSERT_NE(dynamic, nullptr);
    // An object made through its runtime class is given no command, so the field must start at 0.
    EXPECT_EQ(dynamic->m_uiSystemCommand, 0u);
}

TEST(MenuButtonsButtonTest, DrawsAsTheSystemsCaptionButtonOfItsCommand)
{
    // Back to the base look, so that a look set elsewhere cannot change the pixels.
    CZYSPVisualManager::SetDefaultManager(nullptr);
    struct Case {
        UINT command;
        UINT style;
        UINT frameState;
    };
    const Case cases[] = {
        {SC_CLOSE, 0, DFCS_CAPTIONCLOSE},
        {SC_MINIMIZE, 0, DFCS_CAPTIONMIN},
        {SC_RESTORE, kPressed, DFCS_CAPTIONRESTORE | DFCS_PUSHED},
        {SC_CLOSE, kDisabled, DFCS_CAPTIONCLOSE | DFCS_INACTIVE},
    };
    const CRect rect(2, 2, 20, 18);
    for (const Case& c : cases) {
        CZYSPToolbarMenuButtonsButton button(c.command);
        button.m_nStyle = c.style;
        // Both canvases share an unlikely ground colour, so paint that strays outside the
        // rectangle counts as a difference too.
        MemoryCanvas drawn(24, 20, RGB(1, 2, 3));
        button.OnDraw(&drawn.Dc(), rect, nullptr);
        MemoryCanvas expected(24, 20, RGB(1, 2, 3));
        CRect frame = rect;
        ::DrawFrameControl(expected.Dc().GetSafeHdc(), &frame, DFC_CAPTION, c.frameState);
        int differing = 0;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 24; ++x)
                differing += drawn.Get(x, y) != expected.Get(x, y) ? 1 : 0;
        }
        EXPECT_EQ(differing, 0) << "command " << c.command << " style " << c.style;
        // Two untouched canvases would also be equal; this pixel inside the rectangle rules that
        // out.
        EXPECT_NE(drawn.Get(10, 10), RGB(1, 2, 3)) << "something is drawn";
    }
}

}  // namespace
