// The document's commands from the toolbar's font combos, font popups and
// colour buttons, on a real toolbar in a frame that routes its commands to
// the document: a pick in a combo's list, a size typed and Enter, a popup's
// choice, each one undo step that returns the focus; refused sizes; the
// update rules that show the note's formats in the controls.

#include "DocumentCommandsFixture.h"

#include "DialogDriver.h"

#include "base/graphics/FontFaces.h"
#include "base/richtext/IndexDecoder.h"
#include "classlib/FrameWnd.h"
#include "classlib/tests/ForegroundTestSupport.h"
#include "toolkit/appbuttons/QVColorMenuButton.h"
#include "toolkit/appbuttons/QVComboBoxButtons.h"
#include "toolkit/appbuttons/QVFontLists.h"
#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/controls/ZYSPFontMenuButtons.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <tuple>

namespace {

constexpr UINT kFormatBarId = 0xE820;
// MessageAnswer looks for the box by this text, so a box with other wording is not answered and
// Answered() returns false.
const std::wstring kBadSize = L"Font Size must be an integer positive number.";

// The document frame as the toolbar sees it: the bar's commands reach the
// document first, as through the frame's active view.
class CRoutingFrame : public CFrameWnd {
public:
    CCmdTarget* document = nullptr;  // not owned

    // Command updates travel this route as well as the commands themselves. What the document
    // handles stops here; the rest falls through to the frame's own routing. The null check covers
    // commands that arrive while the window is being created, before SetUp sets the pointer.
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override
    {
        if (document && document->OnCmdMsg(id, code, extra, handlerInfo))
            return TRUE;
        return CFrameWnd::OnCmdMsg(id, code, extra, handlerInfo);
    }
    // Kept by the test.
    void PostNcDestroy() override {}
};

// A message box the test thread shows, answered with OK from a thread of its own.
class MessageAnswer {
public:
    // Create this before the action that raises the box: a message box is modal, so the thread
    // that shows it cannot go on to start the script. The lambda gets that thread's id and waits
    // for a box with the given text. If none turns up it leaves without setting shown_, which
    // makes Answered() return false.
    explicit MessageAnswer(const std::wstring& text)
        : script_([this, text](DWORD thread) {
              HWND box = WaitForThreadWindow(thread, MessageBoxShowing(text));
              if (!box)
                  return;
              // The caption has to be read before the button press, because OK destroys the box.
              caption_ = WindowText(box);
              shown_ = true;
              PressButton(box, IDOK);
          })
    {
    }
    // Pumps until the script is done; whether the box was shown.
    bool Answered()
    {
        // Pumping, rather than a plain wait, is what lets a posted Enter reach the edit window and
        // raise the box on this thread. The 40 seconds bound the wait.
        PumpUntil([this] { return script_.ScriptEnded(); }, std::chrono::seconds(40));
        script_.Finish();
        return shown_;
    }
    // Read this only after Answered() has returned: the script's thread writes the string without
    // a lock.
    const std::wstring& Caption() const { return caption_; }

private:
    std::atomic<bool> shown_{false};
    std::wstring caption_;
    CDialogScript script_;  // last: runs on the fields above
};

// The note's formats over [start, end): style, size, font, colour, alignment.
using NoteFormats = std::tuple<int, int, int, uint32_t, int>;

// A toolbar with two combos and a colour button in a routing frame, over a one-note document. The
// tests act through window messages, then compare the note's formats, the step count and the
// frame's focus count. Font lists, chosen face and size, and the button colours are kept outside
// the fixture, so TearDown resets them.
class FontControls : public DocumentCommands {
protected:
    void SetUp() override
    {
        DocumentCommands::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so the failure has to be
        // checked here before doc_ is used.
        if (HasFatalFailure())
            return;
        // Registered by hand, so the picks do not depend on what the machine has installed.
        for (const wchar_t* face : {L"Arial", L"Courier New", L"Tahoma"})
            SystemFontList::Instance().AddFamily(face, kFontTrueType, ANSI_CHARSET);
        // Added to the document's font table but not to the system list; that difference is what
        // gets it listed with the MISSED! mark.
        Fonts().AddName(L"Missing Face", false);
        doc_->RefreshFontCombos(true);

        ASSERT_TRUE(CreateTopLevel(window_, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 700, 200));
        // Set only once the window exists, so messages during its creation stay with the frame.
        window_.document = doc_.get();
        ASSERT_TRUE(bar_.CreateEx(&window_, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect(1, 1, 1, 1),
                                  kFormatBarId));
        ASSERT_GE(bar_.InsertButton(new CQVFontNameComboBoxButton(kIdFontNameCombo)), 0);
        ASSERT_GE(bar_.InsertButton(new CQVFontSizeComboBoxButton(kIdFontSizeCombo)), 0);
        ASSERT_GE(bar_.InsertButton(new CColorMenuButton(kIdTextColor, L"")), 0);
        bar_.AdjustLayout();
        window_.RecalcLayout();
        PumpPending();
        // The buttons are looked up by command id, and the casts give null if another class is
        // found. The assertion below catches that, along with a combo whose inner controls were
        // not created.
        name_ = dynamic_cast<CQVFontNameComboBoxButton*>(
            CZYSPToolbarComboBoxButton::FindByCommand(kIdFontNameCombo));
        size_ = dynamic_cast<CQVFontSizeComboBoxButton*>(
            CZYSPToolbarComboBoxButton::FindByCommand(kIdFontSizeCombo));
        CObList colours;
        CZYSPToolBar::GetCommandButtons(kIdTextColor, colours);
        colour_ = colours.IsEmpty() ? nullptr
                                    : dynamic_cast<CColorMenuButton*>(static_cast<CObject*>(colours.GetHead()));
        ASSERT_TRUE(name_ && name_->GetComboBox() && size_ && size_->GetEditCtrl() && colour_);

        // The note's text is 11 characters long, which is where the default end of 11 in Formats,
        // Font and Size comes from.
        Select(L"A");
        SetNote(L"Hello world");
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even after a fatal failure in SetUp, hence the handle checks on
        // the windows. The resets touch state shared by the whole process, which would otherwise
        // carry over into the next test.
        ClearFontData();
        SetFontLists(nullptr, nullptr);
        SetFontComboFocused(FALSE);
        CColorMenuButton::ResetAppColors();
        CZYSPToolbarFontNameMenuButton::SetChosenFace(L"");
        CZYSPToolbarFontSizeMenuButton::SetChosenSize(0);
        // The bar goes before its parent frame, and both go before the base TearDown, because
        // window_ holds a bare pointer to the document.
        if (bar_.GetSafeHwnd())
            bar_.DestroyWindow();
        if (window_.GetSafeHwnd())
            window_.DestroyWindow();
        DocumentCommands::TearDown();
    }

    CQVIndexDecoder& Fonts() { return doc_->GetProperties().GetFontTable(); }
    CKavTextNote& Note() { return *doc_->GetCurrentSection()->GetNote(); }
    NoteFormats Formats(int start = 0, int end = 11)
    {
        uint32_t mask = 0;
        const TextCharFormat format = Note().GetCharFormatOfRange(start, end, mask);
        uint32_t paraMask = 0;
        const TextParaFormat paragraph = Note().GetParaFormatOfRange(start, end, paraMask);
        // Font() and Size() read this tuple by position, 2 and 1. Style, size and font are all
        // ints, so a changed order would still compile and compare the wrong fields.
        return {format.style, format.size, format.font, format.color.GetValue(), paragraph.alignment};
    }
    int Font(int start = 0, int end = 11) { return std::get<2>(Formats(start, end)); }
    int Size(int start = 0, int end = 11) { return std::get<1>(Formats(start, end)); }
    // Goes straight to the note, not through a command. The mask and range are set on a copy, so
    // callers can reuse one values object for several ranges.
    void FormatRange(int start, int end, uint32_t mask, const TextCharFormatChange& values)
    {
        TextCharFormatChange change = values;
        change.mask = mask;
        change.start = start;
        change.end = end;
        Note().ApplyCharFormat(change);
    }

    // The user's pick in the name combo's list: the list's selection ends
    // with CBN_SELENDOK to the bar.
    void PickName(const wchar_t* text)
    {
        // A failed ASSERT here ends only this helper; the calling test goes on and fails at its
        // own checks.
        CComboBox* combo = name_->GetComboBox();
        const int item = combo->FindStringExact(-1, text);
        ASSERT_GE(item, 0) << "not listed: " << CStringA(text).GetString();
        // SetCurSel sends no notification to the parent, so CBN_SELENDOK is sent by hand, after
        // the selection is in place for the handler to read.
        combo->SetCurSel(item);
        bar_.SendMessage(WM_COMMAND, MAKEWPARAM(kIdFontNameCombo, CBN_SELENDOK),
                         reinterpret_cast<LPARAM>(combo->GetSafeHwnd()));
    }
    // Text put into the size combo's edit window, then the Enter key.
    void TypeSize(const wchar_t* text)
    {
        CZYSPComboEdit* edit = size_->GetEditCtrl();
        edit->SetWindowText(text);
        // Posted, not sent: the size is handled only when messages are next pumped. Callers must
        // follow with FocusReturned() or Answered() before checking the result.
        edit->PostMessage(WM_KEYDOWN, VK_RETURN, 0);
    }
    // A colour of the button's palette other than the note's black.
    COLORREF PaletteColour() const
    {
        // The last match wins. Zero means that nothing matched, and it cannot be a real pick
        // because black, RGB(0, 0, 0), is itself zero and is skipped.
        COLORREF pick = 0;
        for (COLORREF colour : colour_->GetColors())
            if (colour != RGB(0, 0, 0) && colour != kZYSPAutomaticColor)
                pick = colour;
        return pick;
    }
    // A menu or toolbar button's command to the frame.
    void Command(UINT id) { window_.SendMessage(WM_COMMAND, id, 0); }
    // The count runs from the start of the test and is not reset, so a later wait passes the
    // earlier count plus one.
    bool FocusReturned(int times)
    {
        return PumpUntil([&] { return frame_.frameFocused >= times; });
    }
    // The last step is the note's format change; undo brings before back,
    // redo after.
    void ExpectOneUndoableStep(int stepsBefore, const NoteFormats& before)
    {
        // The step count is checked before the undo and redo. The change is left applied at the
        // end, so a caller can go on from stepsBefore + 1 steps.
        EXPECT_EQ(stepsBefore + 1, Steps());
        EXPECT_EQ(kIdsChangeTextNoteProperties, LastStepName());
        EXPECT_TRUE(doc_->IsModified());
        const NoteFormats after = Formats();
        // Without a real difference the undo and redo comparisons below would pass even if neither
        // did anything.
        EXPECT_NE(before, after);
        ASSERT_TRUE(Send(ID_EDIT_UNDO));
        EXPECT_EQ(before, Formats()) << "undo";
        ASSERT_TRUE(Send(ID_EDIT_REDO));
        EXPECT_EQ(after, Formats()) << "redo";
    }

    // CFrameWnd's own PostNcDestroy deletes the object; the empty override above is what allows
    // the frame to be a plain member.
    CRoutingFrame window_;
    CZYSPToolBar bar_;
    CQVFontNameComboBoxButton* name_ = nullptr;  // owned by bar_
    CQVFontSizeComboBoxButton* size_ = nullptr;  // owned by bar_
    CColorMenuButton* colour_ = nullptr;         // owned by bar_
};

// ---- font name ----------------------------------------------------------------

TEST_F(FontControls, NameComboPickIsOneStepThatReturnsTheFocus)
{
    const NoteFormats before = Formats();
    PickName(L"Courier New");
    ASSERT_TRUE(FocusReturned(1));
    const int courier = Fonts().FindName(L"Courier New");
    ASSERT_GE(courier, 0);
    EXPECT_EQ(courier, Font());
    // Index -1 stands for the selected item, here the Courier New just picked.
    const auto* entry = reinterpret_cast<const FontCommboData*>(name_->GetItemData(-1));
    ASSERT_TRUE(entry);
    EXPECT_EQ(courier, entry->index) << "the item knows the face's index";
    ExpectOneUndoableStep(0, before);
}

// A face the document uses but that is not installed is listed marked; the
// pick is the face, not the marked name.
TEST_F(FontControls, NameComboPickOfAMissingFaceUsesTheFaceItself)
{
    const int missing = Fonts().FindName(L"Missing Face");
    PickName(L"Missing Face MISSED!");
    ASSERT_TRUE(FocusReturned(1));
    EXPECT_EQ(missing, Font());
    // The mark belongs to the combo's list only; the loop checks that it did not leak into the
    // names of the document's font table.
    for (int i = 0; i < Fonts().GetCount(); ++i)
        EXPECT_EQ(std::wstring::npos, Fonts().GetName(i).find(L"MISSED!")) << "face " << i;
    EXPECT_EQ(-1, Fonts().FindName(L"Missing Face MISSED!"));
}

TEST_F(FontControls, NameListClosedWithoutAChoiceOnlyReturnsTheFocus)
{
    bar_.SendMessage(WM_COMMAND, MAKEWPARAM(kIdFontNameCombo, CBN_SELENDCANCEL),
                     reinterpret_cast<LPARAM>(name_->GetComboBox()->GetSafeHwnd()));
    ASSERT_TRUE(FocusReturned(1));
    EXPECT_EQ(0, Steps());
    EXPECT_FALSE(doc_->IsModified());
}

TEST_F(FontControls, NamePopupAppliesTheStoredFaceAndNothingWithoutOne)
{
    const NoteFormats before = Formats();
    // The command takes its face from this static value. Command() sends the message, so the
    // results can be checked at once, without pumping.
    CZYSPToolbarFontNameMenuButton::SetChosenFace(L"Tahoma");
    Command(kIdFontNamePopup);
    EXPECT_EQ(1, frame_.frameFocused);
    EXPECT_EQ(Fonts().FindName(L"Tahoma"), Font());
    ExpectOneUndoableStep(0, before);

    // An empty face means no choice: the focus count rises from 1 to 2 while the step count stays
    // at the 1 from the first half.
    CZYSPToolbarFontNameMenuButton::SetChosenFace(L"");
    Command(kIdFontNamePopup);
    EXPECT_EQ(2, frame_.frameFocused);
    EXPECT_EQ(1, Steps());
    EXPECT_TRUE(Update(kIdFontNamePopup).enabled);
}

// ---- font size ----------------------------------------------------------------

TEST_F(FontControls, TypedSizesAreConvertedLimitedShownAndAppliedAsOneStep)
{
    // Each size must differ from the one before it, since ExpectOneUndoableStep demands a change.
    // The redo leaves a row's size in place, so the note goes 28, 1670, 12, 72 and the step count
    // from 0 to 4.
    const struct {
        const wchar_t* typed;
        int points;
        const wchar_t* shown;
    } rows[] = {
        {L"10 mm", 28, L"28"},  // 10 x 10 / 3.5278 = 28.35
        {L"2000", 1670, L"1670"},
        {L"12", 12, L"12"},
        {L"1 in", 72, L"72"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << CStringA(row.typed).GetString());
        const int steps = Steps();
        const int focused = frame_.frameFocused;
        const NoteFormats before = Formats();
        TypeSize(row.typed);
        ASSERT_TRUE(FocusReturned(focused + 1));
        EXPECT_EQ(row.points, Size());
        EXPECT_STREQ(row.shown, size_->GetText());
        ExpectOneUndoableStep(steps, before);
    }
}

TEST_F(FontControls, SizesOfNoPointsAreRefusedWithAMessageAndChangeNothing)
{
    // Zero, a negative number and text without a number.
    for (const wchar_t* typed : {L"0", L"-5", L"abc"}) {
        SCOPED_TRACE(testing::Message() << CStringA(typed).GetString());
        const NoteFormats before = Formats();
        MessageAnswer answer(kBadSize);
        TypeSize(typed);
        EXPECT_TRUE(answer.Answered());
        EXPECT_EQ(L"Tessaform Quillet", answer.Caption());
        EXPECT_EQ(before, Formats());
        EXPECT_EQ(0, Steps());
        EXPECT_FALSE(doc_->IsModified());
        EXPECT_EQ(0, frame_.frameFocused) << "nothing else happens";
    }
}

TEST_F(FontControls, SizePopupAppliesTheStoredSizeOrShowsABareMessage)
{
    const NoteFormats before = Formats();
    CZYSPToolbarFontSizeMenuButton::SetChosenSize(36);
    Command(kIdFontSizePopup);
    EXPECT_EQ(36, Size());
    EXPECT_EQ(1, frame_.frameFocused);
    ExpectOneUndoableStep(0, before);

    // Zero means that no size was chosen.
    CZYSPToolbarFontSizeMenuButton::SetChosenSize(0);
    const NoteFormats now = Formats();
    // Command() returns only after the modal box is closed, so the answering script must already
    // be running.
    MessageAnswer answer(kBadSize);
    Command(kIdFontSizePopup);
    EXPECT_TRUE(answer.Answered());
    EXPECT_NE(L"Tessaform Quillet", answer.Caption()) << "the popup's message has no caption of ours";
    EXPECT_EQ(now, Formats());
    EXPECT_EQ(1, Steps());
}

// ---- what the controls show ---------------------------------------------------

TEST_F(FontControls, ControlsShowTheSelectionsUniformFaceAndSize)
{
    // "Hello" Tahoma 20, " world" Courier New 14.
    TextCharFormatChange values;
    values.font = Fonts().AddName(L"Tahoma", false);
    values.size = 20;
    FormatRange(0, 5, kCharMaskFont | kCharMaskSize, values);
    values.font = Fonts().AddName(L"Courier New", false);
    values.size = 14;
    FormatRange(5, 11, kCharMaskFont | kCharMaskSize, values);
    // Offset 5 is the space, so the second row's 6 to 11 lies wholly in the Courier New part,
    // while 0 to 11 spans both.
    const struct {
        bool editing;
        int start;
        int end;
        bool comboFocused;
        const wchar_t* name;  // shown; null: the name combo as it was
        const wchar_t* size;
    } rows[] = {
        {true, 0, 5, false, L"Tahoma", L"20"},
        {true, 6, 11, false, L"Courier New", L"14"},
        {true, 0, 11, false, L"", L""},      // mixed: nothing shown
        {false, 0, 0, false, L"", L""},      // the whole note
        {true, 0, 5, true, nullptr, nullptr},  // the user is in a combo
    };
    const int arial = name_->GetFontCombo()->FindStringExact(-1, L"Arial");
    ASSERT_GE(arial, 0);
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "row " << (&row - rows));
        // Arial and 99 are values the note does not use. If they are still there after the
        // updates, the controls were left alone, which is what the last row expects.
        name_->SelectItem(arial, FALSE);
        size_->SetText(L"99", FALSE);
        frame_.note.editing = row.editing;
        frame_.note.selStart = row.start;
        frame_.note.selEnd = row.end;
        SetFontComboFocused(row.comboFocused);
        EXPECT_TRUE(Update(kIdFontNameCombo).enabled);
        EXPECT_TRUE(Update(kIdFontSizeCombo).enabled);
        EXPECT_TRUE(Update(kIdFontSizePopup).enabled);
        EXPECT_STREQ(row.name ? row.name : L"Arial", name_->GetText());
        EXPECT_STREQ(row.size ? row.size : L"99", size_->GetText());
        // An empty text must go with no selected item, so that the list does not still point at
        // Arial.
        if (row.name && !*row.name)
            EXPECT_EQ(-1, name_->GetCurSel());
        else
            EXPECT_EQ(name_->GetFontCombo()->FindStringExact(-1, row.name ? row.name : L"Arial"), name_->GetCurSel());
    }
}

// Faces a paste or the text sheet bring are listed at once, marked when not installed.
TEST_F(FontControls, PasteAndTheTextSheetListTheFacesTheyBring)
{
    frame_.focus = kFocusNoteWindow;
    // Stands in for a paste that brings a new font: the name enters the document's table but not
    // the system list, so it should be listed with the mark.
    frame_.note.pasted = [this] { Fonts().AddName(L"Pasted Face", false); };
    ASSERT_TRUE(Send(ID_EDIT_PASTE));
    EXPECT_EQ(std::vector<std::wstring>{L"paste"}, frame_.note.calls);
    EXPECT_GE(name_->GetFontCombo()->FindStringExact(-1, L"Pasted Face MISSED!"), 0);

    // The first run is there to capture the values the sheet is shown. The answer copies them, so
    // the second run changes nothing but the face.
    ASSERT_TRUE(Send(kIdTextProperties));
    KavTextProperties answer = paper_.shownText;
    answer.faceName = L"Sheet Face";
    answer.faceChanged = true;
    paper_.answerText = std::make_unique<KavTextProperties>(answer);
    ASSERT_TRUE(Send(kIdTextProperties));
    EXPECT_EQ(Fonts().FindName(L"Sheet Face"), Font());
    EXPECT_GE(name_->GetFontCombo()->FindStringExact(-1, L"Sheet Face MISSED!"), 0);
}

// ---- colours ------------------------------------------------------------------

TEST_F(FontControls, TextColorAppliesTheButtonsPickAsOneStep)
{
    const COLORREF pick = PaletteColour();
    ASSERT_NE(0u, pick) << "the palette has a colour";
    colour_->SetColor(pick);  // the colour popup's pick
    // Taken after SetColor, so the difference measured is the command's own doing.
    const NoteFormats before = Formats();
    Command(kIdTextColor);
    uint32_t mask = 0;
    EXPECT_EQ(QVColor::FromColorRef(pick), Note().GetCharFormatOfRange(0, 11, mask).color);
    ExpectOneUndoableStep(0, before);
}

TEST_F(FontControls, ColourButtonShowsTheSelectionsUniformColour)
{
    TextCharFormatChange values;
    values.color = QVColor::FromRgb(10, 20, 30);
    FormatRange(0, 5, kCharMaskColor, values);
    values.color = QVColor::FromRgb(200, 100, 50);
    FormatRange(5, 11, kCharMaskColor, values);
    frame_.note.editing = true;
    frame_.note.selStart = 0;
    frame_.note.selEnd = 5;
    EXPECT_TRUE(Update(kIdTextColor).enabled);
    EXPECT_EQ(QVColor::FromRgb(10, 20, 30), colour_->GetAppColor());
    // Widens the selection over both colours. The first half's colour has to be shown beforehand,
    // or there would be nothing to see being kept.
    frame_.note.selEnd = 11;
    EXPECT_TRUE(Update(kIdTextColor).enabled);
    EXPECT_EQ(QVColor::FromRgb(10, 20, 30), colour_->GetAppColor()) << "mixed: the button keeps its colour";
}

TEST_F(FontControls, TextBackgroundColorChangesNothing)
{
    const NoteFormats before = Formats();
    Command(kIdTextBackgroundColor);
    EXPECT_EQ(before, Formats());
    EXPECT_EQ(0, Steps());
    EXPECT_FALSE(doc_->IsModified());
    EXPECT_TRUE(Update(kIdTextBackgroundColor).enabled);
}

// ---- every format command -----------------------------------------------------

TEST_F(FontControls, EachFormatCommandIsOneNamedStepThatUndoRestoresAndRedoReapplies)
{
    ASSERT_NE(0u, PaletteColour());
    colour_->SetColor(PaletteColour());
    // The formats pile up, and each command is compared with the state just before it. That is why
    // a decrease right after an increase still counts as a change, and why the two alignments
    // follow each other without a repeat.
    const UINT ids[] = {kIdBold,       kIdItalic,          kIdUnderline,       kIdAlignCentre,
                        kIdAlignRight, kIdIncreaseFontSize, kIdDecreaseFontSize, kIdTextColor};
    for (UINT id : ids) {
        SCOPED_TRACE(testing::Message() << "command " << id);
        const int steps = Steps();
        const NoteFormats before = Formats();
        Command(id);
        ExpectOneUndoableStep(steps, before);
    }
}

}  // namespace
