// The time edit's logic without a window: what a typed text becomes, which
// notifications the parent would get, and how a time is shown.

#include "framework/controls/CtrlImpWin.h"
#include "framework/controls/TimeEditCtrlImp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The logic over a field held in memory, recording what it would tell the parent.
class CTimeEditWithoutWindow : public CQVCtrlImpWin, public CQVTimeEditCtrlImp {
public:
    // There is no window behind the base class, so the three overrides below stand in for the
    // calls that would need one.
    CTimeEditWithoutWindow() : CQVCtrlImpWin(nullptr) {}
    // A null text counts as empty, because a std::wstring cannot be assigned from a null pointer.
    void SetText(const wchar_t* text) override { m_text = text ? text : L""; }
    void GetText(CString& text) const override { text = m_text.c_str(); }
    void Notify(UINT code) override { m_notified.push_back(code); }

    // Plays the edit field's text. A test that writes to it directly acts as the user typing: the
    // logic learns of it when it next reads the field.
    std::wstring m_text;
    std::vector<UINT> m_notified;
};

// Times are fractions of a day: 7:05 is 25500 seconds, and 25500 / 86400 is about 0.295.
double DayFraction(int hour, int minute)
{
    return (hour * 3600 + minute * 60) / 86400.0;
}

// Fresh holds midnight and is not valid; the other two hold 12:00 and differ in the valid flag
// alone.
enum class Start { Fresh, ValidNoon, InvalidNoon };

void Prepare(CTimeEditWithoutWindow& edit, Start start)
{
    if (start == Start::Fresh)
        return;
    // SetTime both stores the time and makes the field valid, so the invalid state has to be set
    // after it.
    edit.SetTime(0.5);
    if (start == Start::InvalidNoon)
        edit.SetValid(false);
    // Notifications from the preparation are dropped, so a test sees those of its own step.
    edit.m_notified.clear();
}

const UINT kChanged = CQVTimeEditCtrlImp::kTimeChanged;
const UINT kInvalid = CQVTimeEditCtrlImp::kInvalidText;

TEST(TimeEditLogicTest, ANewTimeEditHoldsMidnightAndIsNotValid)
{
    CTimeEditWithoutWindow edit;
    EXPECT_EQ(edit.GetTime(), 0.0);
    EXPECT_FALSE(edit.IsValid());
    EXPECT_TRUE(edit.m_notified.empty());
}

TEST(TimeEditLogicTest, ValidateTypedText)
{
    struct {
        const char* name;
        Start start;
        const wchar_t* typed;
        bool result;
        // A readable text is rewritten as two digits each, while an unreadable one stays as typed
        // for the user to correct. The stored time then keeps its old value and just the valid
        // flag falls. The dot is a separator and not a decimal point: 7.5 is five past seven.
        const wchar_t* shown;  // the field afterwards
        double time;
        bool valid;
        std::vector<UINT> notified;
    } const cases[] = {
        {"dot separator, one-digit minute", Start::Fresh, L"7.5", true, L"07:05", DayFraction(7, 5), true, {kChanged}},
        {"zero hour and minute", Start::Fresh, L"0:0", true, L"00:00", 0.0, true, {kChanged}},
        {"last minute of the day", Start::ValidNoon, L"23:59", true, L"23:59", DayFraction(23, 59), true, {kChanged}},
        {"blanks around the parts", Start::ValidNoon, L" 7 : 5 ", true, L"07:05", DayFraction(7, 5), true, {kChanged}},
        {"text after the minute", Start::ValidNoon, L"6:30pm", true, L"06:30", DayFraction(6, 30), true, {kChanged}},
        {"hour 24", Start::ValidNoon, L"24:00", false, L"24:00", 0.5, false, {kInvalid}},
        {"minute 60", Start::ValidNoon, L"12:60", false, L"12:60", 0.5, false, {kInvalid}},
        {"negative hour", Start::ValidNoon, L"-1:30", false, L"-1:30", 0.5, false, {kInvalid}},
        {"hour alone", Start::ValidNoon, L"7", false, L"7", 0.5, false, {kInvalid}},
        {"no minute after the separator", Start::ValidNoon, L"7:", false, L"7:", 0.5, false, {kInvalid}},
        {"no digits", Start::ValidNoon, L"noon", false, L"noon", 0.5, false, {kInvalid}},
        {"hour too large for any integer", Start::ValidNoon, L"99999999999:00", false, L"99999999999:00", 0.5,
         false, {kInvalid}},
        {"the same time again", Start::ValidNoon, L"12:00", true, L"12:00", 0.5, true, {}},
        {"the same time written otherwise", Start::ValidNoon, L"12.0", true, L"12:00", 0.5, true, {}},
        {"the same time into an invalid field", Start::InvalidNoon, L"12:00", true, L"12:00", 0.5, true, {kChanged}},
        {"emptying a valid field", Start::ValidNoon, L"", true, L"", 0.5, false, {kChanged}},
        {"emptying an invalid field", Start::InvalidNoon, L"", true, L"", 0.5, false, {}},
        {"an empty new field", Start::Fresh, L"", true, L"", 0.0, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTimeEditWithoutWindow edit;
        Prepare(edit, c.start);
        edit.m_text = c.typed;
        EXPECT_EQ(edit.Validate(), c.result);
        EXPECT_EQ(edit.m_text, c.shown);
        // The tolerance of 1e-12 of a day is under a ten-millionth of a second, enough for
        // rounding in the division and nothing more.
        EXPECT_NEAR(edit.GetTime(), c.time, 1e-12);
        EXPECT_EQ(edit.IsValid(), c.valid);
        EXPECT_EQ(edit.m_notified, c.notified);
    }
}

TEST(TimeEditLogicTest, EmptyingTwiceNotifiesOnce)
{
    CTimeEditWithoutWindow edit;
    Prepare(edit, Start::ValidNoon);
    edit.ClearText();
    EXPECT_EQ(edit.m_text, L"");
    EXPECT_TRUE(edit.IsValid());  // clearing the text alone changes nothing else
    // The first call turns the valid field invalid and notifies. The second finds an empty text in
    // a field that is already invalid, so there is no change to report, and the time stays at noon
    // throughout.
    EXPECT_TRUE(edit.Validate());
    EXPECT_TRUE(edit.Validate());
    EXPECT_EQ(edit.m_notified, std::vector<UINT>{kChanged});
    EXPECT_FALSE(edit.IsValid());
    EXPECT_EQ(edit.GetTime(), 0.5);
}

TEST(TimeEditLogicTest, ParseTextNotifiesChangesButNotInvalidText)
{
    // Only Validate reports a text it cannot read; ParseText just answers false.
    CTimeEditWithoutWindow edit;
    Prepare(edit, Start::ValidNoon);
    // The failed parse still makes the field invalid, so the 8:15 that follows changes both the
    // time and the flag, yet it notifies once.
    EXPECT_FALSE(edit.ParseText(L"25:00"));
    EXPECT_TRUE(edit.m_notified.empty());
    EXPECT_FALSE(edit.IsValid());
    EXPECT_TRUE(edit.ParseText(L"8:15"));
    EXPECT_EQ(edit.m_notified, std::vector<UINT>{kChanged});
    EXPECT_EQ(edit.m_text, L"08:15");
    EXPECT_FALSE(edit.ParseText(nullptr));
}

TEST(TimeEditLogicTest, SetTimeShowsTheTimeOfDayWithoutNotifying)
{
    struct {
        const char* name;
        double value;
        // The whole days are dropped and the fraction keeps its full precision; rounding affects
        // the shown text alone. A negative value uses the size of its fraction, as OLE dates do,
        // so -0.25 is 06:00 and not 18:00.
        double time;
        // The text is rounded to the whole second before it is cut to minutes: 12:00:59.6 becomes
        // 12:01:00, while 12:00:29.4 stays 12:00. Just before midnight this wraps to 00:00
        // although the stored time is still almost 1.
        const wchar_t* shown;
    } const cases[] = {
        {"a day and three quarters", 1.75, 0.75, L"18:00"},
        {"noon", 0.5, 0.5, L"12:00"},
        {"before the epoch", -0.25, 0.25, L"06:00"},
        {"29.4 seconds past noon", 0.5 + 29.4 / 86400, 0.5 + 29.4 / 86400, L"12:00"},
        {"59.6 seconds past noon carries into the minute", 0.5 + 59.6 / 86400, 0.5 + 59.6 / 86400, L"12:01"},
        {"59 minutes 59.6 seconds carries into the hour", DayFraction(9, 59) + 59.6 / 86400,
         DayFraction(9, 59) + 59.6 / 86400, L"10:00"},
        {"a fraction of a second before midnight", 1.0 - 0.2 / 86400, 1.0 - 0.2 / 86400, L"00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTimeEditWithoutWindow edit;
        edit.SetTime(c.value);
        EXPECT_EQ(edit.m_text, c.shown);
        EXPECT_NEAR(edit.GetTime(), c.time, 1e-12);
        EXPECT_TRUE(edit.IsValid());
        EXPECT_TRUE(edit.m_notified.empty());
    }
}

TEST(TimeEditLogicTest, SetTimeValueNotifiesOnlyRealChanges)
{
    struct {
        const char* name;
        Start start;
        // Times closer than a millionth of a day, about 0.09 seconds, count as equal; 5e-7 is
        // about 0.04 seconds. This keeps floating-point noise from reaching the parent as a
        // change.
        double value;
        bool notify;
        std::vector<UINT> notified;
    } const cases[] = {
        {"a new time", Start::ValidNoon, 0.25, true, {kChanged}},
        {"within a millionth of a day", Start::ValidNoon, 0.5 + 5e-7, true, {}},
        {"the same time, field not valid", Start::InvalidNoon, 0.5, true, {kChanged}},
        {"a new time without notifying", Start::ValidNoon, 0.25, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTimeEditWithoutWindow edit;
        Prepare(edit, c.start);
        edit.SetTimeValue(c.value, c.notify);
        EXPECT_EQ(edit.m_notified, c.notified);
        // The field ends up valid in all four cases, also when nothing was notified.
        EXPECT_TRUE(edit.IsValid());
    }
}

TEST(TimeEditLogicTest, FormatTimeWritesTwoDigits)
{
    CTimeEditWithoutWindow edit;
    CString text;
    // The caller passes hour and minute apart, and the same string is overwritten by the second
    // call.
    edit.FormatTime(text, 7, 5);
    EXPECT_STREQ(text.GetString(), L"07:05");
    edit.FormatTime(text, 23, 59);
    EXPECT_STREQ(text.GetString(), L"23:59");
}

}  // namespace
