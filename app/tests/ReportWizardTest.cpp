// The report wizard in the running application, driven page by page from a
// script thread as a user would: the template list of the first page, the
// structure page's buttons, keys and label edits, the pictures page, the
// way back and forth, and Finish and Cancel through the application.

#include "SheetSteps.h"

#include "app/KavReportWizard.h"
#include "resources/Wizard.h"

#include "framework/dialogs/tests/FileDialogDriver.h"
#include "base/images/ImageManager.h"
#include "testenv/support/TestFiles.h"
#include "testenv/support/TestPictures.h"
#include "document/model/TextNote.h"

#include <commctrl.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

// Go() uses each of these ids twice, as the control id that finds the button in the sheet and as
// the command id in WM_COMMAND, so the two must stay the same number.
constexpr int kBack = 0x3023;
constexpr int kNext = 0x3024;
constexpr int kFinish = 0x3025;

// Takes its argument by value, so the caller's string stays as it was. The tests lower both sides
// of a path comparison where the case of the letters doesn't matter.
std::wstring Lower(std::wstring text)
{
    for (wchar_t& c : text)
        c = wchar_t(::towlower(c));
    return text;
}

// The inner call picks the overload for a single string, so lists and single texts are lowered by
// the same rule.
std::vector<std::wstring> Lower(std::vector<std::wstring> texts)
{
    for (std::wstring& text : texts)
        text = Lower(text);
    return texts;
}

// The text of a box's child that begins with start, or empty.
std::wstring TextStarting(HWND box, const std::wstring& start)
{
    // Looks at direct children only. compare() clips to the child's length, so a text shorter than
    // start can't match. The whole text is returned, not just the match, so that a test can check
    // what follows the start, such as a path.
    for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (WindowText(child).compare(0, start.size(), start) == 0)
            return WindowText(child);
    return {};
}

// A message box whose text begins with start.
std::function<bool(HWND)> MessageBoxStarting(std::wstring start)
{
    // start is captured by value: the predicate may be called long after the caller's string has
    // gone.
    return [start](HWND window) { return IsDialogClass(window) && !TextStarting(window, start).empty(); };
}

// Message boxes and file dialogs can have the dialog class too, so the window is told apart by the
// picture control on its current page.
bool IsWizard(HWND window)
{
    if (!IsDialogClass(window))
        return false;
    // Asked only after the class check, because the number of this message lies in the range that
    // each window class defines for itself and could mean something else elsewhere.
    HWND page = reinterpret_cast<HWND>(::SendMessageW(window, PSM_GETCURRENTPAGEHWND, 0, 0));
    return page && ::GetDlgItem(page, IDC_WIZARD_PICTURE);
}

// The page's template id, from the control only that page has.
int PageNumber(HWND sheet)
{
    HWND page = CurrentPage(sheet);
    if (::GetDlgItem(page, IDC_WIZARD_ADD_TEMPLATE))
        return 1;
    if (::GetDlgItem(page, IDC_WIZARD_COMMENT))
        return 2;
    if (::GetDlgItem(page, IDC_WIZARD_ADD_IMAGES))
        return 3;
    // 0 is also what the tests' page variables start with, so a script that ended early fails its
    // expectation just as an unknown page does.
    return 0;
}

// A wizard button; its handling is over when this returns.
void Go(HWND sheet, int button)
{
    ::SendMessageW(sheet, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(sheet, button)));
}

// Typing into a multi-line edit: WM_SETTEXT would tell its parent nothing.
// A line break is the Enter key's character.
void TypeLines(HWND page, int id, const std::wstring& text)
{
    // Selecting everything and sending a Backspace empties the edit first, so the typed text
    // replaces the old one instead of joining it.
    HWND edit = ::GetDlgItem(page, id);
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
    ::SendMessageW(edit, WM_CHAR, VK_BACK, 1);
    // A break is written "\r\n" in the texts passed in. The edit gets the "\r" and the "\n" is
    // dropped, so "a\r\nb" is sent as three characters. A "\n" without its "\r" would give no
    // break at all.
    for (wchar_t c : text)
        if (c != L'\n')
            ::SendMessageW(edit, WM_CHAR, c, 1);
}

// A control that isn't on the page has a null handle, which counts as not enabled. An expectation
// of false is therefore also met by a wrong id.
bool Enabled(HWND page, int id)
{
    return ::IsWindowEnabled(::GetDlgItem(page, id)) != FALSE;
}

// A key as the keyboard sends it to a window; the page's key handling sees it.
void Key(HWND window, UINT key)
{
    ::PostMessageW(window, WM_KEYDOWN, key, 1);
    ::PostMessageW(window, WM_KEYUP, key, 0xC0000001);
}

void PickTemplate(HWND page, int row)
{
    // LB_SETCURSEL changes the selection without telling the parent, so the LBN_SELCHANGE that a
    // user's click would cause is sent by hand. Both messages are sent, not posted: the page has
    // handled the choice when this returns.
    HWND list = ::GetDlgItem(page, IDC_WIZARD_TEMPLATES);
    ::SendMessageW(list, LB_SETCURSEL, row, 0);
    ::SendMessageW(page, WM_COMMAND, MAKEWPARAM(IDC_WIZARD_TEMPLATES, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

HWND Tree(HWND page)
{
    return ::GetDlgItem(page, IDC_WIZARD_TREE);
}

std::wstring ItemText(HWND tree, HTREEITEM item)
{
    // Starts empty, so a null or unknown item reads as an empty text. Titles longer than 255
    // characters would be cut to fit the buffer.
    wchar_t text[256] = L"";
    TVITEMW data = {};
    data.mask = TVIF_TEXT;
    data.hItem = item;
    data.pszText = text;
    data.cchTextMax = 256;
    ::SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
    return text;
}

// Searches depth first in the order the tree shows: an item, then its children, then its next
// sibling. For "Beta" it passes Report, Alpha and Alpha One first. Of two items with the same
// title the upper one is found, and null means that there is none.
HTREEITEM FindItem(HWND tree, HTREEITEM item, const std::wstring& title)
{
    for (; item; item = TreeView_GetNextSibling(tree, item)) {
        if (ItemText(tree, item) == title)
            return item;
        if (HTREEITEM found = FindItem(tree, TreeView_GetChild(tree, item), title))
            return found;
    }
    return nullptr;
}

void SelectSection(HWND page, const std::wstring& title)
{
    HWND tree = Tree(page);
    // A title that isn't in the tree gives a null item, which leaves the tree with no selection;
    // SelectedSection() then returns an empty text.
    TreeView_SelectItem(tree, FindItem(tree, TreeView_GetRoot(tree), title));
}

std::wstring SelectedSection(HWND page)
{
    HWND tree = Tree(page);
    return ItemText(tree, TreeView_GetSelection(tree));
}

// The text the open label edit of a tree or list gets, then Enter or Escape.
bool AnswerLabelEdit(HWND control, UINT getEditMessage, const std::wstring* text, UINT key)
{
    HWND edit = nullptr;
    // The edit may open only after the script gets here, since the key or click that asks for it
    // can still be waiting in the queue of the wizard's thread. So the control is polled until it
    // reports an edit.
    if (!WaitFor([&] { return (edit = reinterpret_cast<HWND>(::SendMessageW(control, getEditMessage, 0, 0))) != nullptr; },
                 std::chrono::seconds(60)))
        return false;
    // With a null text the edit keeps what it shows, which is how the tests accept the default
    // name. The text is sent and the key after it posted, so the text is in place before Enter is
    // read.
    if (text)
        ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text->c_str()));
    Key(edit, key);
    // The posted key is handled some time later. Waiting for the edit to go means the caller can
    // read the document or the list straight after a true result.
    return WaitFor([&] { return !::SendMessageW(control, getEditMessage, 0, 0); }, std::chrono::seconds(60));
}

// Reads the labels the list shows. Descriptions() reads the document instead, and the pictures
// test compares both because the two can differ.
std::vector<std::wstring> Captions(HWND list)
{
    std::vector<std::wstring> captions;
    const int count = int(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = L"";
        LVITEMW item = {};
        item.iSubItem = 0;
        item.pszText = text;
        item.cchTextMax = 256;
        ::SendMessageW(list, LVM_GETITEMTEXTW, i, reinterpret_cast<LPARAM>(&item));
        captions.push_back(text);
    }
    return captions;
}

std::vector<std::wstring> Descriptions(const CKavSection& section)
{
    std::vector<std::wstring> texts;
    for (const auto& picture : section.GetPictures())
        texts.push_back(picture->GetDescription());
    return texts;
}

}  // namespace

// The application whose New command makes the report, with the program's
// formats and BMP pictures.
class CWizardApp : public CDocWindowApp {
public:
    // Every command is recorded, but only New is carried out. The tests read the record to see
    // that Finish ran New exactly once and that Cancel ran nothing.
    void RunCommand(UINT commandId) override
    {
        commands.push_back(commandId);
        if (commandId == ID_FILE_NEW)
            CKavApplication::RunCommand(commandId);
    }
};

class ReportWizardTest : public KavAppTest {
protected:
    void SetUp() override
    {
        KavAppTest::SetUp();
        // The old application must be gone before the next one is constructed. Assigning the new
        // pointer alone would build the second while the first still lives.
        m_app.reset();
        m_app = std::make_unique<CWizardApp>();
        m_app->realWizard = true;
        ASSERT_TRUE(Start());
        // Report { Alpha { Alpha One }, Beta, Gamma } and Other { Delta }.
        CKavBaseDocument first;
        first.GetRoot()->SetTitle(L"Report");
        CQVRefPtr<CKavSection> alpha = AddChild(first.GetRoot(), L"Alpha");
        AddChild(alpha, L"Alpha One");
        AddChild(first.GetRoot(), L"Beta");
        AddChild(first.GetRoot(), L"Gamma");
        // Differs from every title the tests type, so an expected "Survey" or "Final title" shows
        // that the typed title won over the template's.
        first.GetProperties().SetTitle(L"Template title");
        CKavBaseDocument second;
        second.GetRoot()->SetTitle(L"Other");
        AddChild(second.GetRoot(), L"Delta");
        CKavXmlSerializer serializer;
        m_first = m_folder.File(L"first.kvn");
        m_second = m_folder.File(L"second.kvn");
        ASSERT_TRUE(serializer.SaveDocument(&first, m_first.c_str(), nullptr));
        ASSERT_TRUE(serializer.SaveDocument(&second, m_second.c_str(), nullptr));
        // Nothing but a root element: this file is only added to the template list and removed
        // again, and no test goes on with it.
        ASSERT_TRUE(WriteFileBytes(m_folder.File(L"third.kvn"), "<QuilletDocument Version='1.0'/>"));
        for (const wchar_t* name : {L"a.bmp", L"b.bmp", L"c.bmp", L"d.bmp", L"e.bmp"})
            ASSERT_TRUE(WriteFileBytes(m_folder.File(name), MakePatternBmp(8, 6)));
        // Only the first template is listed from the start; a test that needs the second adds it
        // through the dialog or saves a list of its own.
        Prefs().SaveTemplateList({m_first});
        // The first test types bare file names into the file dialog and expects them to be found
        // here. It also expects the setting to come back in this form, with the closing backslash.
        Prefs().SetTemplateFolder(m_folder.Path() + L"\\");
    }

    CKavPrefs& Prefs() { return m_app->GetPrefs(); }

    // The wizard made here, with script acting on its window.
    INT_PTR RunWizard(CKavReportWizard& wizard, const std::function<void(DWORD, HWND)>& script)
    {
        // The driver has to exist before DoModal(), which holds this thread until the wizard
        // closes. If no wizard window turns up, the script isn't run and the test's variables keep
        // their starting values.
        CDialogScript driver([&](DWORD thread) {
            if (HWND sheet = WaitForThreadWindow(thread, IsWizard))
                script(thread, sheet);
        });
        const INT_PTR result = wizard.DoModal();
        // Finished before returning, because the script writes to locals of the test that the
        // expectations read next.
        driver.Finish();
        PumpPending();
        return result;
    }

    // On from the first page with the first listed template.
    static void ToStructure(HWND sheet)
    {
        // Row 0 is first.kvn, the one template that SetUp() lists.
        PickTemplate(CurrentPage(sheet), 0);
        Go(sheet, kNext);
    }

    TempFolder m_folder;
    std::wstring m_first;
    std::wstring m_second;
};

TEST_F(ReportWizardTest, ChooseTemplateListsAddsRemovesAndNeedsATemplateToGoOn)
{
    CKavReportWizard wizard(L"");
    std::vector<std::wstring> shown, afterAdd, afterRemove;
    std::wstring warning, folderAfterAdd;
    // The starting values are ones the expectations reject. -2 is used for the selection because
    // the list box itself answers -1 when nothing is selected.
    int pageAfterEmptyNext = 0, pageAfterNext = 0, selectedAfterRemove = -2;
    bool removeEnabledEmpty = true;
    RunWizard(wizard, [&](DWORD thread, HWND sheet) {
        HWND page = CurrentPage(sheet);
        HWND list = ::GetDlgItem(page, IDC_WIZARD_TEMPLATES);
        shown = ListBoxTexts(list);
        // Nothing selected: Next is refused without a message.
        ::SendMessageW(list, LB_SETCURSEL, WPARAM(-1), 0);
        Go(sheet, kNext);
        pageAfterEmptyNext = PageNumber(sheet);
        // Three files, one of them listed already.
        ::PostMessageW(::GetDlgItem(page, IDC_WIZARD_ADD_TEMPLATE), BM_CLICK, 0, 0);
        // The click was posted, not sent: its handler runs the modal file dialog, and a sent click
        // would hold the script until that dialog had closed.
        HWND files = WaitForThreadWindow(thread, IsFileDialog);
        if (!files)
            return;
        // The listed file is written in capitals to show that duplicates are found whatever the
        // case, and it stands between two new files to show that the warning doesn't stop the rest
        // from being added.
        TypeFileName(files, L"\"second.kvn\" \"FIRST.kvn\" \"third.kvn\"");
        PressButton(files, IDOK);
        // The line break belongs to the start, so only a box that goes on with a second line, the
        // path, is taken for the warning.
        const std::wstring start = std::wstring(LoadText(IDS_TEMPLATE_EXISTS).GetString()) + L"\n";
        if (HWND box = WaitForThreadWindow(thread, MessageBoxStarting(start), std::chrono::seconds(60))) {
            warning = TextStarting(box, start);
            PressButton(box, IDOK);
        }
        // The list is complete only after the warning has been answered: one entry from before
        // plus two new ones, the duplicate not counted.
        WaitFor([&] { return ListBoxTexts(list).size() == 3; }, std::chrono::seconds(60));
        afterAdd = ListBoxTexts(list);
        folderAfterAdd = Prefs().GetTemplateFolder();
        // Nothing is selected by the script here. That third.kvn is the one to go shows that
        // adding left the last new entry selected.
        ClickNow(page, IDC_WIZARD_REMOVE_TEMPLATE);
        afterRemove = ListBoxTexts(list);
        selectedAfterRemove = int(::SendMessageW(list, LB_GETCURSEL, 0, 0));
        // Two entries are left at this point, so these two clicks empty the list. The first of
        // them works only if a selection remained after the earlier removal.
        ClickNow(page, IDC_WIZARD_REMOVE_TEMPLATE);
        ClickNow(page, IDC_WIZARD_REMOVE_TEMPLATE);
        removeEnabledEmpty = Enabled(page, IDC_WIZARD_REMOVE_TEMPLATE);
        Go(sheet, kNext);
        pageAfterNext = PageNumber(sheet);
        PressButton(sheet, IDCANCEL);
    });
    // The only comparison that takes the list's text as it is. The later ones lower both sides, so
    // this is where the lower case of the display is tested.
    EXPECT_EQ(std::vector<std::wstring>{Lower(m_first)}, shown) << "a path outside the program's templates, in lower case";
    EXPECT_EQ(1, pageAfterEmptyNext);
    EXPECT_EQ(Lower(LoadText(IDS_TEMPLATE_EXISTS).GetString() + std::wstring(L"\n") + m_first), Lower(warning))
        << "string 126 with the listed path";
    EXPECT_EQ(Lower(std::vector<std::wstring>{m_first, m_folder.File(L"second.kvn"), m_folder.File(L"third.kvn")}),
              Lower(afterAdd));
    EXPECT_EQ(Lower(m_folder.Path() + L"\\"), Lower(folderAfterAdd));
    EXPECT_EQ(Lower(std::vector<std::wstring>{m_first, m_folder.File(L"second.kvn")}), Lower(afterRemove));
    EXPECT_EQ(1, selectedAfterRemove) << "the last entry when the removed one was last";
    EXPECT_FALSE(removeEnabledEmpty);
    EXPECT_EQ(1, pageAfterNext) << "an empty list keeps the first page";
}

TEST_F(ReportWizardTest, StructurePageButtonsKeysAndNamesEditTheWizardsSections)
{
    CKavReportWizard wizard(L"");
    // Fetched before the wizard runs and still read after Cancel, so it relies on the wizard
    // object, a local of the test, outliving the dialog.
    CKavWizardDocument* document = wizard.GetDocument();
    std::wstring afterRootEnter, afterNamed, afterRight;
    // Each flag starts as the opposite of what is expected, so one the script never reached fails.
    bool rootRemove = true, rootMoves = true, leftForRootChild = true, rightForFirstChild = true, rightForSecond = false;
    int page = 0;
    RunWizard(wizard, [&](DWORD, HWND sheet) {
        // Typed before the template is loaded: loading it on Next must not put the template's own
        // title in its place.
        Type(CurrentPage(sheet), IDC_WIZARD_TITLE, L"Survey");
        ToStructure(sheet);
        page = PageNumber(sheet);
        HWND structure = CurrentPage(sheet);
        HWND tree = Tree(structure);
        // No section has been selected by the script yet; the buttons are read in the state the
        // page opens with, which has the root selected.
        rootRemove = Enabled(structure, IDC_WIZARD_REMOVE_SECTION);
        rootMoves = Enabled(structure, IDC_WIZARD_MOVE_UP) || Enabled(structure, IDC_WIZARD_MOVE_DOWN) ||
                    Enabled(structure, IDC_WIZARD_MOVE_LEFT) || Enabled(structure, IDC_WIZARD_MOVE_RIGHT);
        // Delete on the root, then Enter on the root: a first child, its name
        // edit open; Escape keeps "New Section". The keys are handled in order.
        Key(tree, VK_DELETE);
        Key(tree, VK_RETURN);
        AnswerLabelEdit(tree, TVM_GETEDITCONTROL, nullptr, VK_ESCAPE);
        afterRootEnter = TitleOutline(*document->GetRoot());
        // Add Section after Beta, named as typed.
        const std::wstring name = L"Findings";
        // Beta is neither first nor last among its siblings, so the outline tells "after the
        // selected one" from "at the end": Findings has to land between Beta and Gamma.
        SelectSection(structure, L"Beta");
        ClickNow(structure, IDC_WIZARD_ADD_SECTION);
        AnswerLabelEdit(tree, TVM_GETEDITCONTROL, &name, VK_RETURN);
        afterNamed = TitleOutline(*document->GetRoot());
        SelectSection(structure, L"Alpha One");
        // Moving right puts a section under the sibling before it. Alpha One has none.
        rightForFirstChild = Enabled(structure, IDC_WIZARD_MOVE_RIGHT);
        SelectSection(structure, L"Alpha");
        // Moving left would put a child of the root beside the root, so the button must be off.
        leftForRootChild = Enabled(structure, IDC_WIZARD_MOVE_LEFT);
        // Alpha can move right only because Enter on the root put New Section before it. In the
        // template it is the first child, and the button would be off.
        rightForSecond = Enabled(structure, IDC_WIZARD_MOVE_RIGHT);
        ClickNow(structure, IDC_WIZARD_MOVE_RIGHT);
        // Alpha takes its own child along: [New Section Alpha [Alpha One] ...] becomes [New
        // Section [Alpha [Alpha One]] ...].
        afterRight = TitleOutline(*document->GetRoot());
        PressButton(sheet, IDCANCEL);
    });
    EXPECT_EQ(2, page);
    EXPECT_FALSE(rootRemove);
    EXPECT_FALSE(rootMoves);
    EXPECT_EQ(L"Report [New Section Alpha [Alpha One] Beta Gamma]", afterRootEnter)
        << "Delete on the root did nothing, Enter added a first child";
    EXPECT_EQ(L"Report [New Section Alpha [Alpha One] Beta Findings Gamma]", afterNamed);
    EXPECT_FALSE(rightForFirstChild);
    EXPECT_FALSE(leftForRootChild);
    EXPECT_TRUE(rightForSecond);
    EXPECT_EQ(L"Report [New Section [Alpha [Alpha One]] Beta Findings Gamma]", afterRight);
    EXPECT_EQ(L"Survey", document->GetProperties().GetTitle());
}

// The structure page's keys as the keyboard sends them, with Ctrl or Shift
// really held: Ctrl+Up, Ctrl+Down, Ctrl+Right and Ctrl+Left move the
// selected section, Shift+Enter gives it a first child with its name open.
TEST_F(ReportWizardTest, StructurePageMovesAndAddsSectionsByTheKeyboard)
{
    CKavReportWizard wizard(L"");
    CKavWizardDocument* document = wizard.GetDocument();
    bool focused = false;
    std::vector<std::wstring> outlines;
    RunWizard(wizard, [&](DWORD thread, HWND sheet) {
        // The keyboard's focus arrives while the pages change.
        ::SetForegroundWindow(sheet);
        ToStructure(sheet);
        HWND structure = CurrentPage(sheet);
        HWND tree = Tree(structure);
        // The focus belongs to the wizard's thread. GetFocus() on the script's thread would only
        // answer for its own message queue, so the other thread is asked by its id.
        const auto focus = [&] {
            GUITHREADINFO info{};
            info.cbSize = sizeof info;
            return ::GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
        };
        const auto key = [](WORD vk, bool up) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = vk;
            input.ki.wScan = WORD(::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
            // The four arrow codes follow one another from VK_LEFT to VK_DOWN. Without the
            // extended flag their scan codes are those of the numeric keypad's keys.
            const bool arrow = vk >= VK_LEFT && vk <= VK_DOWN;
            input.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (arrow ? KEYEVENTF_EXTENDEDKEY : 0);
            return input;
        };
        // The chord, then the outline once the tree has taken it.
        const auto press = [&](WORD modifier, WORD vk) {
            // Taken before the keys go out; taken later, it might already hold the change and the
            // wait below would run its full time.
            const std::wstring before = TitleOutline(*document->GetRoot());
            // The modifier goes down first and comes up last. All four events go in one
            // SendInput() call, so no other input can get in between them.
            INPUT chord[] = {key(modifier, false), key(vk, false), key(vk, true), key(modifier, true)};
            ::SendInput(UINT(std::size(chord)), chord, sizeof(INPUT));
            // The result isn't checked. A chord without effect adds the unchanged outline, and the
            // comparison at the end then shows which step failed.
            WaitFor([&] { return TitleOutline(*document->GetRoot()) != before; }, std::chrono::seconds(60));
            outlines.push_back(TitleOutline(*document->GetRoot()));
        };
        // The chords go once the wizard's thread has read a last key (F24,
        // which nothing uses): the key state its activation brings is then
        // behind it and cannot drop a modifier held after it.
        const auto inputTaken = [&] {
            // Static because a hook procedure must be a lambda without captures, and atomic
            // because the wizard's thread sets it while the script's thread reads it. It is
            // cleared on each call, so an earlier probe can't count.
            static std::atomic<bool> seen;
            seen = false;
            // The hook is set for the wizard's thread alone. It needs no module handle, since that
            // thread belongs to this process and the procedure is in its code.
            HHOOK hook = ::SetWindowsHookExW(
                WH_GETMESSAGE,
                [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
                    const auto* message = reinterpret_cast<const MSG*>(lParam);
                    if (code == HC_ACTION && message->message == WM_KEYDOWN && message->wParam == VK_F24)
                        seen = true;
                    // The message is passed on in every case; the hook only watches.
                    return ::CallNextHookEx(nullptr, code, wParam, lParam);
                },
                nullptr, thread);
            if (!hook)
                return false;
            INPUT probe[] = {key(VK_F24, false), key(VK_F24, true)};
            ::SendInput(UINT(std::size(probe)), probe, sizeof(INPUT));
            const bool taken = WaitFor([] { return seen.load(); }, std::chrono::seconds(60));
            ::UnhookWindowsHookEx(hook);
            // The hook is already removed here, whether the key was seen or the wait ran out.
            return taken;
        };
        SelectSection(structure, L"Beta");
        ::SendMessageW(structure, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(tree), TRUE);
        // SendInput() goes to whatever window has the keyboard, so the sheet must be in front and
        // the tree must have the focus. The probe comes last in the condition, because before that
        // its key would go somewhere else.
        focused = WaitFor([&] { return ::GetForegroundWindow() == sheet && focus() == tree; },
                          std::chrono::seconds(60)) &&
                  inputTaken();
        // Without the focus no chord is sent, as it would reach some other window. The wizard is
        // still cancelled, and the assertion after the run reports the failure.
        if (focused) {
            // Beta stays selected through all four moves: up before Alpha, down again, right to
            // become Alpha's last child after Alpha One, left to stand after Alpha again. The last
            // move restores the template's outline.
            press(VK_CONTROL, VK_UP);
            press(VK_CONTROL, VK_DOWN);
            press(VK_CONTROL, VK_RIGHT);
            press(VK_CONTROL, VK_LEFT);
            SelectSection(structure, L"Gamma");
            press(VK_SHIFT, VK_RETURN);
            AnswerLabelEdit(tree, TVM_GETEDITCONTROL, nullptr, VK_ESCAPE);
            // press() recorded the outline while the name edit was still open. This second record,
            // equal to it, shows that Escape ends the naming but keeps the section.
            outlines.push_back(TitleOutline(*document->GetRoot()));
        }
        PressButton(sheet, IDCANCEL);
    });
    ASSERT_TRUE(focused) << "the wizard's tree never had the keyboard";
    // Five outlines come from the five chords and the sixth from after Escape.
    EXPECT_EQ((std::vector<std::wstring>{
                  L"Report [Beta Alpha [Alpha One] Gamma]",
                  L"Report [Alpha [Alpha One] Beta Gamma]",
                  L"Report [Alpha [Alpha One Beta] Gamma]",
                  L"Report [Alpha [Alpha One] Beta Gamma]",
                  L"Report [Alpha [Alpha One] Beta Gamma [New Section]]",
                  L"Report [Alpha [Alpha One] Beta Gamma [New Section]]",
              }),
              outlines);
}

TEST_F(ReportWizardTest, TheCommentIsStoredWithLineFeedsAndTheSelectionStaysAcrossPages)
{
    CKavReportWizard wizard(L"");
    CKavWizardDocument* document = wizard.GetDocument();
    std::wstring shownComment, onPictures, backOnStructure;
    RunWizard(wizard, [&](DWORD, HWND sheet) {
        ToStructure(sheet);
        HWND structure = CurrentPage(sheet);
        SelectSection(structure, L"Beta");
        TypeLines(structure, IDC_WIZARD_COMMENT, L"First line\r\nSecond line");
        // Going to another section and back makes the page fill the comment again from the note.
        // Otherwise the text read next would just be what was typed.
        SelectSection(structure, L"Gamma");
        SelectSection(structure, L"Beta");
        shownComment = WindowText(::GetDlgItem(structure, IDC_WIZARD_COMMENT));
        Go(sheet, kNext);
        // The pictures page has a tree of its own, under the same control id, and must open on the
        // section chosen on the structure page. The next steps test the same in the other
        // direction with Gamma.
        onPictures = SelectedSection(CurrentPage(sheet));
        SelectSection(CurrentPage(sheet), L"Gamma");
        Go(sheet, kBack);
        backOnStructure = SelectedSection(CurrentPage(sheet));
        PressButton(sheet, IDCANCEL);
    });
    CQVRefPtr<CKavSection> beta = FindSection(document->GetRoot(), L"Beta");
    ASSERT_TRUE(beta);
    // The note holds "\n" alone, while the edit needs "\r\n" to show a break, so the same comment
    // is expected in two forms.
    EXPECT_EQ(L"First line\nSecond line", NoteText(*beta)) << "no CR reaches the note";
    EXPECT_EQ(L"First line\r\nSecond line", shownComment);
    EXPECT_EQ(L"Beta", onPictures);
    EXPECT_EQ(L"Gamma", backOnStructure);
}

TEST_F(ReportWizardTest, PicturesPageAddsSharesCaptionsPerImageAndRemovesTheSelected)
{
    CKavReportWizard wizard(L"");
    CKavWizardDocument* document = wizard.GetDocument();
    std::vector<std::wstring> captionsAfterEdit;
    bool removeEnabled = false;
    RunWizard(wizard, [&](DWORD thread, HWND sheet) {
        ToStructure(sheet);
        SelectSection(CurrentPage(sheet), L"Beta");
        Go(sheet, kNext);
        HWND pictures = CurrentPage(sheet);
        HWND list = ::GetDlgItem(pictures, IDC_WIZARD_PICTURES);
        // The full path in the first round takes the dialog to the folder, so the second round can
        // name four files without it. The third adds a.bmp again, giving the rows a, b, c, d, e, a
        // at positions 0 to 5.
        const std::vector<std::wstring> typed = {m_folder.File(L"a.bmp"), L"\"b.bmp\" \"c.bmp\" \"d.bmp\" \"e.bmp\"",
                                                 m_folder.File(L"a.bmp")};
        for (const std::wstring& names : typed) {
            // Counted anew in each round: the list grows from 0 to 1, 5 and 6, and a fixed number
            // would not serve all three.
            const int before = int(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
            ::PostMessageW(::GetDlgItem(pictures, IDC_WIZARD_ADD_IMAGES), BM_CLICK, 0, 0);
            HWND files = WaitForThreadWindow(thread, IsFileDialog);
            if (!files)
                return;
            TypeFileName(files, names);
            PressButton(files, IDOK);
            WaitFor([&] { return int(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)) > before; },
                    std::chrono::seconds(60));
        }
        // Read before the script selects anything, so Remove Images is enabled by what adding
        // pictures left selected.
        removeEnabled = Enabled(pictures, IDC_WIZARD_REMOVE_IMAGES);
        // The caption of the second picture of a.bmp.
        const std::wstring caption = L"Harbour";
        ::SendMessageW(list, LVM_EDITLABELW, 5, 0);
        AnswerLabelEdit(list, LVM_GETEDITCONTROL, &caption, VK_RETURN);
        // Filled again from the tree.
        SelectSection(pictures, L"Gamma");
        SelectSection(pictures, L"Beta");
        // Only row 5 was edited. Row 0 must show the new caption too, because both rows have the
        // same image, and the refill makes the list read its captions again.
        captionsAfterEdit = Captions(list);
        // Positions 1, 2 and 4 selected, then Remove Images.
        LVITEMW state = {};
        // The mask limits the change to the selection bit. Sent for item -1 with an empty state,
        // it deselects all rows, so that exactly the three rows set below are removed.
        state.stateMask = LVIS_SELECTED;
        ::SendMessageW(list, LVM_SETITEMSTATE, WPARAM(-1), reinterpret_cast<LPARAM>(&state));
        state.state = LVIS_SELECTED;
        // These are b, c and e. What stays is a, d and the second a.
        for (int index : {1, 2, 4})
            ::SendMessageW(list, LVM_SETITEMSTATE, index, reinterpret_cast<LPARAM>(&state));
        ClickNow(pictures, IDC_WIZARD_REMOVE_IMAGES);
        PressButton(sheet, IDCANCEL);
    });
    CQVRefPtr<CKavSection> beta = FindSection(document->GetRoot(), L"Beta");
    ASSERT_TRUE(beta);
    EXPECT_TRUE(removeEnabled);
    EXPECT_EQ((std::vector<std::wstring>{L"Harbour", L"b", L"c", L"d", L"e", L"Harbour"}), captionsAfterEdit)
        << "one caption per image id";
    // Stops the test here if the number is wrong, since the lines below index the pictures
    // directly.
    ASSERT_EQ(3u, beta->GetPictures().size());
    EXPECT_EQ((std::vector<std::wstring>{L"a", L"d", L"Harbour"}), Descriptions(*beta))
        << "positions 1, 2 and 4 went; the first a.bmp keeps its own description";
    // Adding the same file twice gives two pictures but one image. That is why the list shows one
    // caption for both, although each picture has its own description.
    EXPECT_EQ(beta->GetPictures()[0]->GetImageId(), beta->GetPictures()[2]->GetImageId());
    EXPECT_EQ(m_folder.File(L"d.bmp"), GetImageManager().GetImagePath(beta->GetPictures()[1]->GetImageId()));
}

// Damaged JPEGs added on the pictures page became grey placeholders without
// a word: they are not added, and one message names them.
TEST_F(ReportWizardTest, PicturesThatCannotBeReadAreNotAddedAndNamedInOneMessage)
{
    CImageManager& images = GetImageManager();
    ImageExportRequest request(0, 0, L"JPG", 0, false);
    // The JPEG to damage is made from one of the test's bitmaps, so no picture file has to be
    // supplied with the test.
    ASSERT_TRUE(images.EncodeImage(images.AddImageFile(m_folder.File(L"a.bmp")), &request));
    // The length is passed explicitly: JPEG data contains zero bytes, at which a string made from
    // the pointer alone would end.
    const std::string jpeg(reinterpret_cast<const char*>(request.GetBytes()), request.GetSize());
    const DamagedJpegs damaged = DamageJpeg(jpeg);
    ASSERT_FALSE(damaged.cutShort.empty());
    ASSERT_TRUE(WriteFileBytes(m_folder.File(L"cut.jpg"), damaged.cutShort));
    ASSERT_TRUE(WriteFileBytes(m_folder.File(L"garbage.jpg"), damaged.garbageAfterHeader));

    CKavReportWizard wizard(L"");
    CKavWizardDocument* document = wizard.GetDocument();
    std::vector<std::wstring> messages;
    // -1 can't be a count, so a script that stopped early isn't mistaken for an empty list.
    int listed = -1;
    RunWizard(wizard, [&](DWORD thread, HWND sheet) {
        ToStructure(sheet);
        SelectSection(CurrentPage(sheet), L"Beta");
        Go(sheet, kNext);
        HWND pictures = CurrentPage(sheet);
        HWND list = ::GetDlgItem(pictures, IDC_WIZARD_PICTURES);
        // A good picture first, which opens the folder for the next choice.
        ::PostMessageW(::GetDlgItem(pictures, IDC_WIZARD_ADD_IMAGES), BM_CLICK, 0, 0);
        HWND files = WaitForThreadWindow(thread, IsFileDialog);
        if (!files)
            return;
        TypeFileName(files, m_folder.File(L"b.bmp"));
        PressButton(files, IDOK);
        WaitFor([&] { return ::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) == 1; }, std::chrono::seconds(60));
        ::PostMessageW(::GetDlgItem(pictures, IDC_WIZARD_ADD_IMAGES), BM_CLICK, 0, 0);
        files = WaitForThreadWindow(thread, IsFileDialog);
        if (!files)
            return;
        TypeFileName(files, L"\"cut.jpg\" \"garbage.jpg\"");
        PressButton(files, IDOK);
        const std::wstring start = std::wstring(LoadText(IDS_PICTURES_NOT_ADDED).GetString()) + L"\n";
        // The message must come; a second one would come as soon.
        for (std::chrono::seconds wait(60); HWND box = WaitForThreadWindow(thread, MessageBoxStarting(start), wait);
             wait = std::chrono::seconds(10)) {
            // The loop ends when no further box appears: the first gets a minute, each later one
            // ten seconds. Every box is recorded, so a message per file would give two entries and
            // fail the comparison.
            messages.push_back(TextStarting(box, start));
            PressButton(box, IDOK);
            // Without this wait the next search could find the same box while it is closing and
            // record it twice.
            WaitFor([&] { return !::IsWindow(box); }, std::chrono::seconds(60));
        }
        listed = int(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        PressButton(sheet, IDCANCEL);
    });
    // The wording is written out here instead of loaded, so a change of the string resource shows
    // up too. Both paths are expected in one text, a line each, in the order they were chosen.
    EXPECT_EQ((std::vector<std::wstring>{L"These pictures cannot be read and were not added:\n" + m_folder.File(L"cut.jpg") +
                                         L"\n" + m_folder.File(L"garbage.jpg")}),
              messages);
    EXPECT_EQ(1, listed);
    CQVRefPtr<CKavSection> beta = FindSection(document->GetRoot(), L"Beta");
    ASSERT_TRUE(beta);
    EXPECT_EQ((std::vector<std::wstring>{L"b"}), Descriptions(*beta));
}

TEST_F(ReportWizardTest, FinishMakesTheReportFromTheWizardsDocumentAfterGoingBackToTheLoadedTemplate)
{
    // Row 0 is now first.kvn and row 1 second.kvn, which is what the PickTemplate() calls below
    // count on.
    Prefs().SaveTemplateList({m_first, m_second});
    bool finished = false;
    std::wstring afterSecond;
    // RunWizard() doesn't fit here: the application makes the wizard itself, inside
    // NewDocumentWithWizard(), so the script is attached directly.
    CDialogScript driver([&](DWORD thread) {
        HWND sheet = WaitForThreadWindow(thread, IsWizard);
        if (!sheet)
            return;
        // The handle is used again after each return to the first page, because a property sheet
        // hides a page it leaves and keeps its window.
        HWND first = CurrentPage(sheet);
        // The second template, then the first: nothing of the second stays.
        PickTemplate(first, 1);
        Go(sheet, kNext);
        SelectSection(CurrentPage(sheet), L"Delta");
        // An edit to the second template's sections, so that going back has something to discard
        // besides the loaded file.
        ClickNow(CurrentPage(sheet), IDC_WIZARD_ADD_SUBSECTION);
        Go(sheet, kBack);
        PickTemplate(first, 0);
        Type(first, IDC_WIZARD_TITLE, L"First title");
        Go(sheet, kNext);
        HWND structure = CurrentPage(sheet);
        SelectSection(structure, L"Alpha");
        TypeLines(structure, IDC_WIZARD_COMMENT, L"Harbour\r\nwall");
        Go(sheet, kNext);
        HWND pictures = CurrentPage(sheet);
        ::PostMessageW(::GetDlgItem(pictures, IDC_WIZARD_ADD_IMAGES), BM_CLICK, 0, 0);
        if (HWND files = WaitForThreadWindow(thread, IsFileDialog)) {
            TypeFileName(files, m_folder.File(L"c.bmp"));
            PressButton(files, IDOK);
        }
        HWND list = ::GetDlgItem(pictures, IDC_WIZARD_PICTURES);
        // The picture must be in the list before the script goes back, or its survival would not
        // be tested.
        WaitFor([&] { return ::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) == 1; }, std::chrono::seconds(60));
        // Back to the same template with other texts: the edits stay.
        Go(sheet, kBack);
        Go(sheet, kBack);
        // Only the texts change and no template is picked again, so Next must keep the loaded
        // sections. The comment and the picture on Alpha would be lost if the template were read
        // anew.
        Type(first, IDC_WIZARD_TITLE, L"Final title");
        Type(first, IDC_WIZARD_AUTHOR, L"Ines");
        Type(first, IDC_WIZARD_COMPANY, L"Quorvan");
        Go(sheet, kNext);
        Go(sheet, kNext);
        // Read before Finish, which closes the sheet and its pages.
        finished = PageNumber(sheet) == 3;
        Go(sheet, kFinish);
    });
    EXPECT_TRUE(m_app->NewDocumentWithWizard());
    driver.Finish();
    PumpPending();
    ASSERT_TRUE(finished);
    EXPECT_EQ(std::vector<UINT>{ID_FILE_NEW}, m_app->commands);
    CQVDocument* made = m_app->GetFirstDocument();
    auto* report = dynamic_cast<CKavDocument*>(made);
    ASSERT_NE(nullptr, report);
    // There is exactly one document: the first is the report and nothing follows it.
    EXPECT_EQ(nullptr, m_app->GetNextDocument());
    // Neither Other nor Delta appears, and the outline is that of the first template as loaded.
    EXPECT_EQ(L"Report [Alpha [Alpha One] Beta Gamma]", TitleOutline(*report->GetRoot()));
    CKavDocProperties& properties = report->GetProperties();
    EXPECT_EQ(L"Final title", properties.GetTitle());
    EXPECT_EQ(L"Ines", properties.GetAuthor());
    EXPECT_EQ(L"Quorvan", properties.GetCompany());
    CQVRefPtr<CKavSection> alpha = FindSection(report->GetRoot(), L"Alpha");
    ASSERT_TRUE(alpha);
    EXPECT_EQ(L"Harbour\nwall", NoteText(*alpha));
    ASSERT_EQ(1u, alpha->GetPictures().size());
    EXPECT_EQ(L"c", alpha->GetPictures()[0]->GetDescription());
    EXPECT_EQ(m_folder.File(L"c.bmp"), GetImageManager().GetImagePath(alpha->GetPictures()[0]->GetImageId()));
    report->SetModifiedFlag(FALSE);
}

TEST_F(ReportWizardTest, CancelDeletesTheWizardsDocumentAndMakesNoReport)
{
    // Counted before the wizard exists. An equal count after Cancel means that every object made
    // in between has been deleted.
    const int liveBefore = CKavObject::GetLiveCount();
    int pageLoaded = 0;
    CDialogScript driver([&](DWORD thread) {
        HWND sheet = WaitForThreadWindow(thread, IsWizard);
        if (!sheet)
            return;
        ToStructure(sheet);
        // Page 2 proves that the template was loaded. Without it the equal counts could simply
        // mean that nothing had been made.
        pageLoaded = PageNumber(sheet);
        PressButton(sheet, IDCANCEL);
    });
    EXPECT_FALSE(m_app->NewDocumentWithWizard());
    driver.Finish();
    PumpPending();
    EXPECT_EQ(2, pageLoaded) << "the template was loaded";
    EXPECT_EQ(liveBefore, CKavObject::GetLiveCount()) << "its sections, notes and pictures are gone";
    EXPECT_TRUE(m_app->commands.empty());
    EXPECT_EQ(nullptr, m_app->GetFirstDocument());
}

TEST(WizardComment, LineEndsBecomeTheNotesLineFeedsAndBack)
{
    // The first column is the text as the edit holds it, the second as the note stores it. The row
    // with two breaks at the end checks that closing empty lines aren't trimmed.
    const struct {
        const wchar_t* comment;
        const wchar_t* note;
    } cases[] = {
        {L"", L""},
        {L"one", L"one"},
        {L"one\r\ntwo", L"one\ntwo"},
        {L"one\r\n\r\n", L"one\n\n"},
        {L"lone\rcr", L"lone\ncr"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.note, CommentToNoteText(c.comment)) << c.comment;
        // A lone "\r" can't come back: "lone\rcr" becomes "lone\ncr", and a line feed turns into
        // "\r\n" on the way back. That row is tested in one direction only.
        if (!wcsstr(c.comment, L"lone")) {
            EXPECT_EQ(c.comment, NoteTextToComment(c.note)) << c.note;
        }
    }
}
