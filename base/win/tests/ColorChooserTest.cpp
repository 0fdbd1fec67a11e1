// The colour chooser over the system colour dialog, answered by a thread that
// types a colour into the dialog's red, green and blue boxes and presses a
// button, as a user would.

#include "base/win/ColorChooser.h"

#include "classlib/tests/DialogTestSupport.h"

#include <colordlg.h>
#include <gtest/gtest.h>

#include <optional>

namespace {

// Runs the chooser while a watcher answers its dialog: types colour (when
// given) and presses button. The dialog showed up when the result is set.
std::optional<BOOL> RunAnswered(ColorChooser& chooser, std::optional<COLORREF> colour, int button)
{
    CDialogWatcher watcher(::GetCurrentThreadId(), nullptr, [&](HWND dialog) {
        if (colour) {
            ::SetDlgItemInt(dialog, COLOR_RED, GetRValue(*colour), FALSE);
            ::SetDlgItemInt(dialog, COLOR_GREEN, GetGValue(*colour), FALSE);
            ::SetDlgItemInt(dialog, COLOR_BLUE, GetBValue(*colour), FALSE);
        }
        ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(dialog, button)));
    });
    const BOOL result = chooser.Run();
    if (!WaitUntil([&] { return watcher.Found(); }, std::chrono::seconds(1)))
        return std::nullopt;
    return result;
}

} // namespace

TEST(ColorChooser, OkKeepsTheChosenColourAndCancelKeepsTheLastOne)
{
    ColorChooser chooser;
    chooser.SetInitialColor(RGB(1, 2, 3));

    struct Step {
        const char* name;
        std::optional<COLORREF> typed;
        int button;
        BOOL result;
        COLORREF chosen;
    };
    const Step steps[] = {
        {"OK on the initial colour", std::nullopt, IDOK, TRUE, RGB(1, 2, 3)},
        {"OK on a typed colour", RGB(10, 20, 30), IDOK, TRUE, RGB(10, 20, 30)},
        {"Cancel after typing", RGB(40, 50, 60), IDCANCEL, FALSE, RGB(10, 20, 30)},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const std::optional<BOOL> result = RunAnswered(chooser, step.typed, step.button);
        ASSERT_TRUE(result.has_value()) << "the colour dialog never showed";
        EXPECT_EQ(*result, step.result);
        EXPECT_EQ(chooser.GetColor(), step.chosen);
    }
}
