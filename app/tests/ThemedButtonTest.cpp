// A themed button takes a dialog button's messages and gives them back:
// what it does not handle reaches the button's own procedure, a procedure
// put in after it keeps working once it lets go, and a destroyed button
// leaves nothing behind.

#include "app/KavThemedButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A procedure another part of the program puts in over the button's.
WNDPROC g_below = nullptr;
// Counts the WM_SETTEXT messages seen by Counting. It is a global because a window procedure is a
// plain function with no object to keep the count in.
int g_seen = 0;

// Counts first and then hands every message on to g_below, so the window behaves as if nothing had
// been put in. g_below has to hold the replaced procedure before the next message arrives.
LRESULT CALLBACK Counting(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETTEXT)
        ++g_seen;
    return ::CallWindowProcW(g_below, window, message, wParam, lParam);
}

class ThemedButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        parent_ = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, parent_);
        // BS_OWNERDRAW matters to the checks: such a button keeps no check state itself, so
        // BST_CHECKED from BM_GETCHECK can only come from the themed button.
        button_ = ::CreateWindowExW(0, L"BUTTON", L"Add", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0, 0, 80, 24, parent_,
                                    nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, button_);
        g_seen = 0;
    }
    void TearDown() override
    {
        // A test may have destroyed the parent itself. Destroying it here takes the child button
        // along.
        if (::IsWindow(parent_))
            ::DestroyWindow(parent_);
    }
    std::wstring Text() const
    {
        wchar_t text[32] = L"";
        ::GetWindowTextW(button_, text, 32);
        return text;
    }

    HWND parent_ = nullptr;
    HWND button_ = nullptr;
};

}  // namespace

TEST_F(ThemedButtonTest, TakesTheButtonOnceAndPassesOnWhatItDoesNotHandle)
{
    CKavThemedButton themed;
    ASSERT_TRUE(themed.Subclass(button_, CKavThemedButton::Kind::Check, nullptr));
    EXPECT_EQ(&themed, CKavThemedButton::FromHandle(button_));
    CKavThemedButton second;
    EXPECT_FALSE(second.Subclass(button_, CKavThemedButton::Kind::Push, nullptr)) << "taken twice";

    // Its own check state; the text goes on to the button.
    ::SendMessageW(button_, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(BST_CHECKED, ::SendMessageW(button_, BM_GETCHECK, 0, 0));
    ::SetWindowTextW(button_, L"Remove");
    EXPECT_EQ(L"Remove", Text());

    themed.Unsubclass();
    EXPECT_EQ(nullptr, CKavThemedButton::FromHandle(button_));
    EXPECT_EQ(BST_UNCHECKED, ::SendMessageW(button_, BM_GETCHECK, 0, 0)) << "still answered after letting go";
    // The earlier refusal must leave nothing behind in second, or this attempt would fail too.
    EXPECT_TRUE(second.Subclass(button_, CKavThemedButton::Kind::Push, nullptr));
}

TEST_F(ThemedButtonTest, AProcedurePutInLaterKeepsWorkingOnceItLetsGo)
{
    auto themed = std::make_unique<CKavThemedButton>();
    ASSERT_TRUE(themed->Subclass(button_, CKavThemedButton::Kind::Check, nullptr));
    // Counting now lies above the themed button's procedure, and g_below points at that procedure.
    // The themed button can no longer take itself out by restoring the old one, since that would
    // drop Counting from the chain.
    g_below = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(button_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Counting)));
    ASSERT_NE(nullptr, g_below);

    // From here messages still run through the themed button's procedure although its object is
    // gone, so the procedure must find the button's own one without it.
    themed.reset();
    EXPECT_EQ(nullptr, CKavThemedButton::FromHandle(button_));
    ::SetWindowTextW(button_, L"Later");
    EXPECT_EQ(1, g_seen);
    EXPECT_EQ(L"Later", Text()) << "the message did not reach the button";
    ::SendMessageW(button_, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(BST_UNCHECKED, ::SendMessageW(button_, BM_GETCHECK, 0, 0)) << "an owner-drawn button keeps no check";
    CKavThemedButton again;
    EXPECT_FALSE(again.Subclass(button_, CKavThemedButton::Kind::Push, nullptr))
        << "its procedure is still in the chain: taking it again would call itself";

    // Destruction sends its last messages through Counting and the procedure left behind, so this
    // also checks that the chain holds to the end.
    ASSERT_TRUE(::DestroyWindow(parent_));
    EXPECT_FALSE(::IsWindow(button_));
}

TEST_F(ThemedButtonTest, ADestroyedButtonIsForgotten)
{
    CKavThemedButton themed;
    ASSERT_TRUE(themed.Subclass(button_, CKavThemedButton::Kind::Push, nullptr));
    ASSERT_TRUE(::DestroyWindow(button_));
    EXPECT_EQ(nullptr, themed.GetHwnd());
    EXPECT_EQ(nullptr, CKavThemedButton::FromHandle(button_));
}
