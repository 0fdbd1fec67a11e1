// The note window and the layout-templates pane of a real document window:
// typing and pasting as undo steps, Bold on the whole note or the selection,
// leaving the note keeps it painted, Paste and the clipboard, the caption's
// face and title; the templates pane's check box, list and size rule.

#include "DocWindowFixture.h"

#include "app/KavTemplatesWnd.h"
#include "app/KavTextWnd.h"
#include "resources/NotePane.h"

#include "classlib/AfxRes.h"
#include "document/model/DocProperties.h"
#include "document/model/TemplateManager.h"
#include "document/model/TextNote.h"
#include "document/model/TextStyle.h"
#include "toolkit/tests/BarTestSupport.h"

#include <commctrl.h>

#include <algorithm>

namespace {

// The style bits of the character at pos.
uint8_t StyleAt(const CQVTextObject& text, int pos)
{
    // The running total is the end of the runs seen so far, so the first run whose end lies beyond
    // pos holds the character. With runs of 1, 2 and 3 characters, pos 1 fails against 1, passes
    // against 3 and takes the second run's style.
    int end = 0;
    for (int i = 0; i < text.GetCharRunCount(); ++i) {
        end += text.GetCharRun(i)->length;
        if (pos < end)
            return text.GetCharRun(i)->style;
    }
    // A position past the last run, or any position in an empty note, counts as plain.
    return 0;
}

// One letter per character, B where the bold bit is set, so a failed comparison prints the places
// that differ. Bold on characters 1 and 2 of six gives "-BB---".
std::string BoldMap(const CQVTextObject& text)
{
    std::string map;
    for (int i = 0; i < text.GetLength(); ++i)
        map += (StyleAt(text, i) & kTextBold) ? 'B' : '-';
    return map;
}

std::wstring NoteText(const CQVTextObject& text)
{
    return text.GetTextRange(0, text.GetLength());
}

// Replaces the clipboard's content with text; null just empties it. False means the clipboard
// could not be opened or refused the data. The owner must be a real window, since SetClipboardData
// fails after a null owner has emptied the clipboard.
bool PutClipboardText(HWND owner, const wchar_t* text)
{
    if (!::OpenClipboard(owner))
        return false;
    ::EmptyClipboard();
    bool put = true;
    if (text) {
        // CF_UNICODETEXT ends with a null character, so the terminator is copied too: "word" takes
        // 5 * 2 = 10 bytes.
        const size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
        HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
        memcpy(::GlobalLock(block), text, bytes);
        ::GlobalUnlock(block);
        // Once this succeeds the system owns the block, so it is not freed here.
        put = ::SetClipboardData(CF_UNICODETEXT, block) != nullptr;
    }
    ::CloseClipboard();
    return put;
}

// Dark means the mean of the three channels is below 128. Black sums to 0 and passes; a grey of
// 128 sums to 384 and does not.
bool IsDark(COLORREF colour)
{
    return GetRValue(colour) + GetGValue(colour) + GetBValue(colour) < 3 * 128;
}

}  // namespace

class NotePaneTest : public DocWindowTest {
protected:
    CKavTextWnd& Note(const Window& w) { return *w.frame->GetNoteWnd(); }
    CKavTextPanel& Panel(const Window& w) { return Note(w).GetPanel(); }
    // A click into the panel, as the mouse sends it.
    void Click(const Window& w, CPoint at = CPoint(20, 10))
    {
        // SendMessage returns after the panel has handled the message, so a test can check the
        // editing state right after the click.
        Panel(w).SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        Panel(w).SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    }
    // Each character goes straight to the panel as its own WM_CHAR, with no key translation and no
    // need for the keyboard focus.
    void Type(const Window& w, const std::wstring& chars)
    {
        for (wchar_t c : chars)
            Panel(w).SendMessage(WM_CHAR, c, 1);
    }
    // The command enters at the frame, as a menu choice does, so its way from there to the note is
    // tested too.
    void Command(const Window& w, UINT id) { w.frame->SendMessage(WM_COMMAND, id); }
};

// ---- The note window ----

TEST_F(NotePaneTest, EachTypedCharacterAndThePasteAreOneEditTextNoteStepEachAndUndoTakesThemBack_Clipboard)
{
    Window w = Open();
    ASSERT_TRUE(w.frame);
    // Steps are counted from here, so anything the history already holds does not matter.
    const int before = Steps(w);
    Click(w);
    ASSERT_TRUE(Note(w).IsEditActive());
    EXPECT_EQ(kFocusNoteWindow, w.frame->GetFocusIndex()) << "entering editing reports the note's index";
    Type(w, L"abc");
    ASSERT_TRUE(PutClipboardText(w.frame->m_hWnd, L"word"));
    Command(w, ID_EDIT_PASTE);

    CQVTextObject* text = Note(w).GetTextObject();
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(L"abcword", NoteText(*text));
    // Three typed characters and one paste make four steps.
    ASSERT_EQ(before + 4, Steps(w));
    KavUndoHistory& history = w.doc->GetUndoHistory();
    for (int i = before; i < before + 4; ++i)
        EXPECT_EQ(kIdsEditTextNote, history.GetGroup(i)->GetName()) << i;
    EXPECT_TRUE(w.doc->IsModified());

    // The first undo takes the whole pasted word, the next three a letter each, down to the empty
    // note.
    for (const wchar_t* left : {L"abc", L"ab", L"a", L""}) {
        Command(w, ID_EDIT_UNDO);
        // The note is fetched from the document after each undo, so the check does not rest on a
        // pointer taken earlier.
        text = w.doc->GetCurrentSection()->GetNote();
        EXPECT_EQ(left, NoteText(*text));
    }
    EXPECT_EQ(before, Steps(w));
}

// A document reading a file drops its old tree, notes and all, before its
// window shows a section of the new one; the note window still ends its
// edit on the note it shows then. It holds that note until it shows
// another, and lets go of it then.
TEST_F(NotePaneTest, TheNoteWindowHoldsTheNoteItShowsUntilItShowsAnother)
{
    Window w = Open();
    ASSERT_TRUE(w.frame);
    Click(w);
    ASSERT_TRUE(Note(w).IsEditActive());
    // This pointer adds a reference of its own, which keeps the note alive to be counted after its
    // tree has gone. A note of another type would give null and stop the test at the next line.
    CQVRefPtr<CKavTextNote> old = dynamic_cast<CKavTextNote*>(Note(w).GetTextObject());
    ASSERT_TRUE(old);
    // The section tree holds one reference and the pointer above another; the window's makes
    // three.
    const int32_t byTreeAndTest = 2;
    EXPECT_EQ(byTreeAndTest + 1, old->GetRefCount()) << "the window does not hold the note it shows";

    ASSERT_TRUE(w.doc->LoadFile(m_outline.c_str(), FALSE));
    CQVTextObject* shown = Note(w).GetTextObject();
    ASSERT_NE(nullptr, shown);
    EXPECT_NE(static_cast<CQVTextObject*>(old.Get()), shown);
    EXPECT_EQ(static_cast<CQVTextObject*>(w.doc->GetCurrentSection()->GetNote()), shown);
    // The tree's and the window's references are gone, which leaves the test's own.
    EXPECT_EQ(1, old->GetRefCount()) << "the old note is still held";
}

TEST_F(NotePaneTest, BoldActsOnTheWholeNoteOutsideEditingAndOnTheSelectionInside)
{
    Window w = Open();
    ASSERT_TRUE(w.frame);
    Click(w);
    Type(w, L"abcdef");
    // The focus moving to the tree ends the editing.
    w.frame->SetFocusIndex(kFocusSectionsTree);
    ASSERT_FALSE(Note(w).IsEditActive());
    CQVTextObject* text = Note(w).GetTextObject();
    ASSERT_NE(nullptr, text) << "the note stays bound after editing";

    // The rows run in order on the same note, each starting from the bold the one before left.
    // Bold turns on if any character in its range lacks it, otherwise off: "-BB---" over 0 to 4
    // becomes "BBBB--", and the same range again clears it. The end is exclusive, so 1 to 3 covers
    // two characters.
    struct Step {
        const char* what;
        int start, end;  // -1: outside editing
        std::string bold;
    };
    const Step steps[] = {
        {"whole note", -1, -1, "BBBBBB"},
        {"whole note again", -1, -1, "------"},
        {"selection only", 1, 3, "-BB---"},
        {"partly bold selection", 0, 4, "BBBB--"},
        {"wholly bold selection", 0, 4, "------"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Setting a selection enters editing, so the rows for the whole note have to come first.
        if (step.start >= 0)
            Note(w).SetSelection(step.start, step.end);
        EXPECT_EQ(step.start >= 0, Note(w).IsEditActive());
        const int before = Steps(w);
        Command(w, ID_BOLD);
        EXPECT_EQ(step.bold, BoldMap(*text));
        EXPECT_EQ(before + 1, Steps(w));
        EXPECT_EQ(kIdsChangeTextNoteProperties, LastStepName(w));
    }
}

TEST_F(NotePaneTest, ClickingIntoThePicturesPaneEndsEditingAndTheNoteStaysPaintedWithoutACaret)
{
    Window w = Open();
    ASSERT_TRUE(w.frame);
    CWnd* pictures = w.frame->GetPicturesPane();
    CKavTextPanel& panel = Panel(w);
    CRect textArea, caret;
    std::vector<COLORREF> textPixels, caretPixels;
    bool left = false;
    // The lambda gathers results and the checks follow outside, because the ASSERT macros return
    // void and cannot stand in a function returning bool. It returns false when the scene could
    // not be set up.
    const bool ran = InForeground(Frame()->m_hWnd, [&] {
        w.frame->MDIActivate();
        Click(w);
        if (!Note(w).IsEditActive())
            return false;
        // The pixel test needs ink on the line, so an empty note gets some wide letters.
        if (!Note(w).HasText())
            Type(w, L"MMMM");
        std::vector<RECT> rects;
        panel.GetSelectionRects(rects);
        // With nothing selected the panel gives a single rectangle, the caret's; any other count
        // means the scene is not the one wanted.
        if (rects.size() != 1)
            return false;
        // The caret stands after the text on its line.
        caret = rects[0];
        // Taken from the caret while both are still in client coordinates: the same line, from the
        // panel's left edge up to the caret.
        textArea = CRect(0, caret.top, caret.left, caret.bottom);
        pictures->SetFocus();
        left = !Note(w).IsEditActive();
        panel.UpdateWindow();
        // ScreenPixels reads the screen, so both rectangles are converted before sampling.
        panel.ClientToScreen(&caret);
        panel.ClientToScreen(&textArea);
        // The screen shows the painted panel once its pixels reach it.
        PumpUntil([&] {
            // Both samples are kept outside the lambda, so if the wait ends without success the
            // checks below still judge the last pixels read.
            caretPixels = ScreenPixels(caret);
            textPixels = ScreenPixels(textArea);
            return std::count_if(textPixels.begin(), textPixels.end(), IsDark) > 10 &&
                   std::none_of(caretPixels.begin(), caretPixels.end(), IsDark);
        });
        // The pane hands the focus on to its first control.
        const HWND focus = ::GetFocus();
        return focus == pictures->m_hWnd || ::IsChild(pictures->m_hWnd, focus);
    });
    ASSERT_TRUE(ran);
    EXPECT_TRUE(left);
    EXPECT_EQ(kFocusPicturesPane, w.frame->GetFocusIndex());
    EXPECT_EQ(0u, panel.GetCaretTimer()) << "no caret blinks";
    EXPECT_EQ(Note(w).GetTextObject(), w.doc->GetCurrentSection()->GetNote());
    // An empty area would have no pixels to judge, so it is ruled out first.
    ASSERT_FALSE(textArea.IsRectEmpty());
    EXPECT_GT(std::count_if(textPixels.begin(), textPixels.end(), IsDark), 10) << "the text is painted";
    EXPECT_EQ(0, std::count_if(caretPixels.begin(), caretPixels.end(), IsDark)) << "where the caret was";
}

TEST_F(NotePaneTest, PasteIsOfferedOnlyWithTextOnTheClipboardAndAnEditableNote)
{
    Window w = Open();
    ASSERT_TRUE(w.frame);
    Click(w);
    ASSERT_TRUE(PutClipboardText(w.frame->m_hWnd, nullptr));
    EXPECT_FALSE(Note(w).CanPaste());
    const int before = Steps(w);
    // The command is sent although pasting is not offered: it must also leave the history alone.
    Command(w, ID_EDIT_PASTE);
    EXPECT_EQ(before, Steps(w));
    ASSERT_TRUE(PutClipboardText(w.frame->m_hWnd, L"x"));
    EXPECT_TRUE(Note(w).CanPaste());
    Type(w, L"ab");
    // Cutting needs a selection, here both typed characters.
    Note(w).SetSelection(0, 2);
    EXPECT_TRUE(Note(w).CanCut());
    // Cut and Paste would change the note and are refused, while Copy only reads it and stays
    // available.
    Note(w).GetTextObject()->SetReadOnly(true);
    EXPECT_FALSE(Note(w).CanPaste()) << "a read-only note";
    EXPECT_FALSE(Note(w).CanCut());
    EXPECT_TRUE(Note(w).CanCopy());
    Note(w).GetTextObject()->SetReadOnly(false);
    // The clipboard is shared by the whole desktop and outlives the test, so it is left empty.
    PutClipboardText(w.frame->m_hWnd, nullptr);
}

TEST_F(NotePaneTest, TheCaptionShowsTheTrimmedTitleInTheFaceOfTheSectionStyleElseArial)
{
    Window w = Open();
    ASSERT_TRUE(w.frame);
    CKavDocProperties& properties = w.doc->GetProperties();
    const int courier = properties.GetFontTable().AddName(L"Courier New", false);
    // A font table entry with an empty name: the style has a valid font index but no face to show.
    const int blank = properties.GetFontTable().AddName(L"", false);
    struct Case {
        const char* what;
        int font;  // -2: no style
        const wchar_t* face;
    };
    for (const Case& c : {Case{"a face", courier, L"Courier New"}, Case{"no face", blank, L"Arial"},
                          Case{"no style", -2, L"Arial"}}) {
        SCOPED_TRACE(c.what);
        // Each case builds a new style because SetTextStyle takes it over. In the last case null
        // is passed and the unused style dies with the iteration.
        auto style = std::make_unique<KavTextStyle>();
        style->font = c.font;
        properties.SetTextStyle(kStyleSection, c.font == -2 ? nullptr : std::move(style));
        w.doc->UpdateNoteCaptionFont();
        EXPECT_EQ(CString(c.face), Note(w).GetCaption().GetImp()->GetFontName());
    }
    EXPECT_EQ(20.0, Note(w).GetCaption().GetImp()->GetFontSize());

    CQVRefPtr<CKavSection> beta = Find(*w.doc, L"Beta");
    // The title changes before the section is selected, so the caption must trim it on showing it.
    // The outer blanks, tab and line break go; the space between the words stays.
    beta->SetTitle(L"  \tBeta notes\r\n");
    w.frame->GetTree().SelectItem(w.doc->FindSectionItem(beta.Get()));
    // Messages still queued by the selection are handled before the caption is read.
    PumpPending();
    EXPECT_EQ(CString(L"Beta notes"), Note(w).GetCaption().GetText());
    EXPECT_EQ(beta->GetNote(), Note(w).GetTextObject());
}

TEST_F(NotePaneTest, ThePanelFillsTheWindowBelowTheCaptionAndTheCaptionItsWidth)
{
    Window w = Open();
    ASSERT_TRUE(w.frame);
    CRect client;
    Note(w).GetClientRect(&client);
    // The panel leaves a margin at the right, whereas the caption and line checked below span the
    // full client width.
    EXPECT_EQ(CRect(0, CKavTextWnd::kPanelTop, client.right - CKavTextWnd::kRightMargin, client.bottom),
              PaneRect(&Panel(w)));
    for (UINT id : {IDC_NOTE_CAPTION, IDC_NOTE_LINE}) {
        CRect rect;
        ::GetWindowRect(Note(w).GetControlHandle(id), &rect);
        EXPECT_EQ(client.Width(), rect.Width()) << id;
    }
    EXPECT_TRUE(Panel(w).HasHintBitmap());
    EXPECT_EQ(UINT(IDR_EDIT_TEXT_POPUP), Panel(w).GetContextMenuId());
}

// ---- The layout-templates pane ----

class TemplatesPaneTest : public DocWindowTest {
protected:
    void SetUp() override
    {
        // The template manager is one instance for the whole process. It is cleared after the base
        // set-up and before a test opens its window, so the list shows exactly the three layouts
        // added here.
        DocWindowTest::SetUp();
        CKavTemplateManager::Instance().RemoveAll();
        AddTemplate(L"Two Columns", L"two.kvt");
        AddTemplate(L"", L"plain.page.kvt");
        AddTemplate(L"", L"bare");
    }
    void TearDown() override
    {
        // The base is torn down while the templates still exist; clearing them afterwards keeps
        // them out of the next test.
        DocWindowTest::TearDown();
        CKavTemplateManager::Instance().RemoveAll();
    }
    void AddTemplate(const std::wstring& title, const std::wstring& file)
    {
        auto layout = std::make_unique<CKavPageTemplate>();
        layout->SetTitle(title);
        layout->SetFileName(file);
        CKavTemplateManager::Instance().AddPageTemplate(std::move(layout));
    }
    CKavTemplatesWnd& Pane(const Window& w) { return *w.frame->GetTemplatesWnd(); }
    // Looks the position up by file name, so the tests do not depend on the order in which the
    // manager keeps its layouts.
    int Index(const std::wstring& file)
    {
        CKavTemplateManager& manager = CKavTemplateManager::Instance();
        return manager.IndexOfPageTemplate(manager.FindPageTemplate(file));
    }
    // The list's item becomes selected, as a click on it does.
    void ClickItem(const Window& w, int index)
    {
        HWND list = Pane(w).GetControlHandle(IDC_TEMPLATES_LIST);
        // Item -1 stands for all items. Clearing the selection first makes choosing the already
        // selected item a real change; otherwise the list would send no notification and a
        // repeated click would test nothing.
        ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
        ListView_SetItemState(list, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
};

TEST_F(TemplatesPaneTest, TheListNamesEachLayoutByTitleElseByItsFileNameWithoutExtension)
{
    Window w = Open();
    ASSERT_TRUE(w.frame);
    CQVListImagesView& list = Pane(w).GetList();
    ASSERT_EQ(CKavTemplateManager::Instance().GetPageTemplateCount(), list.GetItemCount());
    EXPECT_EQ(CString(L"Two Columns"), list.GetItemText(Index(L"two.kvt")));
    // The name stops at the first dot, not the last: "plain.page.kvt" shows as "plain".
    EXPECT_EQ(CString(L"plain"), list.GetItemText(Index(L"plain.page.kvt")));
    EXPECT_EQ(CString(L"bare"), list.GetItemText(Index(L"bare")));
}

TEST_F(TemplatesPaneTest, TheRootShowsTheBoxCheckedAndDisabledAndAChildItsOwnChoice)
{
    Window w = Open();
    ASSERT_TRUE(w.frame);
    CQVButtonControl& box = Pane(w).GetNativeCheck();
    EXPECT_EQ(BST_CHECKED, box.GetCheck());
    // The root is the section shown after opening, and its choice cannot be changed.
    EXPECT_FALSE(box.IsEnabled());

    CQVRefPtr<CKavSection> beta = Find(*w.doc, L"Beta");
    w.frame->GetTree().SelectItem(w.doc->FindSectionItem(beta.Get()));
    PumpPending();
    EXPECT_TRUE(box.IsEnabled());
    EXPECT_EQ(beta->GetUseOwnTemplate() ? BST_CHECKED : BST_UNCHECKED, box.GetCheck());

    // The box as a click sends it.
    const bool own = beta->GetUseOwnTemplate();
    const int before = Steps(w);
    // This message tells the pane of a click but does not itself alter the box, so the check mark
    // tested below must come from the pane following the section.
    Pane(w).SendMessage(WM_COMMAND, MAKEWPARAM(IDC_USE_NATIVE_TEMPLATE, BN_CLICKED),
                        (LPARAM)Pane(w).GetControlHandle(IDC_USE_NATIVE_TEMPLATE));
    // Compared with the value read before the click, so the test holds whichever way the section
    // started.
    EXPECT_EQ(!own, beta->GetUseOwnTemplate());
    EXPECT_EQ(before + 1, Steps(w));
    EXPECT_EQ(!own ? BST_CHECKED : BST_UNCHECKED, box.GetCheck());
}

TEST_F(TemplatesPaneTest, ChoosingALayoutGivesItToTheSectionAndTheOneInUseRecordsNothing)
{
    Window w = Open();
    ASSERT_TRUE(w.frame);
    CQVRefPtr<CKavSection> root = w.doc->GetRoot();
    const int other = Index(L"bare");
    ClickItem(w, other);
    EXPECT_EQ(CKavTemplateManager::Instance().GetPageTemplate(other), root->GetEffectiveTemplate());
    EXPECT_EQ(kIdsSetTemplate, LastStepName(w));
    EXPECT_EQ(other, Pane(w).GetCurrentIndex());

    const int before = Steps(w);
    ClickItem(w, other);
    EXPECT_EQ(before, Steps(w)) << "the layout in use again";
    // Showing a section also moves the list's selection, and that must not be taken for a user's
    // choice and recorded as a step.
    Pane(w).ShowSectionTemplate(root.Get());
    EXPECT_EQ(before, Steps(w)) << "showing the section selects without assigning";
    EXPECT_EQ(other, Pane(w).GetList().GetFirstSelected());
}

TEST_F(TemplatesPaneTest, APaneUnderFortyPixelsHidesItsLabelAndPutsTheBoxAtTheTop)
{
    Window w = Open();
    ASSERT_TRUE(w.frame);
    CKavTemplatesWnd& pane = Pane(w);
    HWND label = pane.GetControlHandle(IDC_TEMPLATES_LABEL);
    HWND list = pane.GetControlHandle(IDC_TEMPLATES_LIST);
    HWND box = pane.GetControlHandle(IDC_USE_NATIVE_TEMPLATE);
    // Gives a control's rectangle in the pane's client coordinates, which the expected positions
    // use.
    const auto place = [&](HWND control) {
        CRect rect;
        ::GetWindowRect(control, &rect);
        pane.ScreenToClient(&rect);
        return rect;
    };
    struct Case {
        int height;
        bool labelShown;
        int boxTop;
        int listHeight;
    };
    // From forty pixels up the box takes the bottom 20: at 200 its top is 200 - 20 = 180, and the
    // list gets 160, leaving 20 above it. At 40 the box starts at 20 and nothing is left for the
    // list. At 30 the label is hidden and the box moves to 0. The 200 case after it proves the
    // label comes back.
    for (const Case& c : {Case{30, false, 0, 0}, Case{200, true, 180, 160}, Case{40, true, 20, 0}}) {
        SCOPED_TRACE(c.height);
        // Only the message is sent and the window keeps its real size, so the pane must lay itself
        // out from the size in the message.
        pane.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(150, c.height));
        // The label's own style bit is read because IsWindowVisible would also depend on its
        // parents.
        EXPECT_EQ(c.labelShown, (::GetWindowLongW(label, GWL_STYLE) & WS_VISIBLE) != 0);
        EXPECT_EQ(CPoint(CKavTemplatesWnd::kCheckLeft, c.boxTop), place(box).TopLeft());
        EXPECT_EQ(150, place(list).Width());
        EXPECT_EQ(c.listHeight, place(list).Height());
    }
}

// ---- Their resources ----

TEST(NotePaneResourcesTest, TheNotesMenuOffersCutCopyPasteSelectionStylesAlignmentsAndTheFormatSheet)
{
    HMODULE module = ::GetModuleHandleW(nullptr);
    HMENU menu = ::LoadMenuW(module, MAKEINTRESOURCEW(IDR_EDIT_TEXT_POPUP));
    ASSERT_NE(nullptr, menu);
    // A menu resource loads as a bar, and the popup is its first submenu. It belongs to the bar,
    // so destroying the bar frees it too.
    HMENU popup = ::GetSubMenu(menu, 0);
    ASSERT_NE(nullptr, popup);
    std::vector<UINT> commands;
    // Separators have the id 0 and are skipped. A nested submenu would give -1 cast to UINT, stay
    // in the list and fail the comparison.
    for (int i = 0; i < ::GetMenuItemCount(popup); ++i)
        if (const UINT id = ::GetMenuItemID(popup, i); id != 0)
            commands.push_back(id);
    const std::vector<UINT> expected = {ID_EDIT_CUT, ID_EDIT_COPY,    ID_EDIT_PASTE,     ID_SELECT_ALL_TEXT,
                                        ID_BOLD,     ID_ITALIC,       ID_UNDERLINE,      ID_ALIGN_LEFT,
                                        ID_ALIGN_CENTRE, ID_ALIGN_RIGHT, ID_TEXT_PROPERTIES};
    // Comparing the vectors checks the order of the commands as well as their presence.
    EXPECT_EQ(expected, commands);
    ::DestroyMenu(menu);

    HBITMAP banner = ::LoadBitmapW(module, MAKEINTRESOURCEW(IDB_ENTER_TEXT));
    ASSERT_NE(nullptr, banner);
    BITMAP info = {};
    ::GetObjectW(banner, sizeof(info), &info);
    EXPECT_EQ(274, info.bmWidth);
    EXPECT_EQ(56, info.bmHeight);
    ::DeleteObject(banner);
}
