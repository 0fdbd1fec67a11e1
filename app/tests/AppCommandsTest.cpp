// The application's own commands in the running application: their update
// rules with and without reports, the web pages, the preferences' font
// refresh, Close Window and Close All with the save questions, Print Setup,
// and the help display (the shell for the whole file, the viewer for a topic).

#include "AppTestSupport.h"
#include "CommandState.h"

#include "app/KavPrefDlg.h"
#include "resources/QuilletResource.h"
#include "resources/ShellDialogs.h"

#include "framework/HelpDisplay.h"
#include "framework/BaseApplication.h"
#include "framework/BaseFrame.h"
#include "framework/View.h"

#include "framework/dialogs/QVDialog.h"
#include "framework/dialogs/tests/FileDialogDriver.h"
#include "base/win/ModuleInfo.h"
#include "reportdoc/KavDocument.h"

#include "classlib/AfxRes.h"
#include "classlib/DocTemplate.h"
#include "classlib/tests/AppTestSupport.h"
#include "toolkit/commandbars/ZYSPToolBar.h"

#include <deque>
#include <string>
#include <vector>

namespace {

// The application with a report template, answers for the save question,
// and the commands' outer effects recorded.
class CCommandsApp : public CTestKavApp {
public:
    // DoMessageBox takes one entry from the front for each save question; once the list is empty
    // it answers IDNO, so a test that sets nothing closes its reports without saving.
    std::deque<int> answers;        // for the save questions, in order
    int questions = 0;
    int fontRefreshes = 0;
    int printDialogs = 0;
    // Counts the reads asked for with reset FALSE. Reads made during start-up count too, so a test
    // sets this to zero before the step it measures.
    int printerReads = 0;
    std::vector<std::wstring> urls;
    std::vector<std::wstring> templatesOpened;
    // When false, OpenTemplateFile gives back null as a file that can't be opened would, but still
    // records the path.
    bool templateOpens = true;
    // Null until AddDocTemplates has run, and OpenModifiedReport uses it unchecked, so start the
    // application first.
    CMultiDocTemplate* reports = nullptr;   // owned by the document manager

    void AddDocTemplates() override
    {
        reports = new CMultiDocTemplate(IDR_KAVTYPE, RUNTIME_CLASS(CKavDocument), RUNTIME_CLASS(CQVBaseFrame),
                                        RUNTIME_CLASS(CQVView));
        AddDocTemplate(reports);
    }
    int DoMessageBox(LPCWSTR prompt, UINT type, UINT id) override
    {
        // Other prompts go to the base class and are not counted, so questions holds save
        // questions alone.
        if (id != AFX_IDP_ASK_TO_SAVE)
            return CTestKavApp::DoMessageBox(prompt, type, id);
        ++questions;
        if (answers.empty())
            return IDNO;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    BOOL OpenUrl(LPCWSTR url) override
    {
        urls.push_back(url);
        return TRUE;
    }
    INT_PTR DoPrintDialog(CPrintDialog*) override
    {
        // No dialog is shown; IDOK lets the caller go on as if the user had confirmed the printer.
        ++printDialogs;
        return IDOK;
    }
    void InitPrinterDefaults(BOOL reset) override
    {
        if (!reset)
            ++printerReads;
        CTestKavApp::InitPrinterDefaults(reset);
    }

    // A modified report in its own window, as New makes one.
    CKavDocument* OpenModifiedReport()
    {
        // Takes the template's own steps one by one: document, frame, then the first update of the
        // views. The modified flag is set last, after the set-up that might clear it, because a
        // close asks to save only a modified report.
        CDocument* document = reports->CreateNewDocument();
        CFrameWnd* frame = reports->CreateNewFrame(document, nullptr);
        if (!frame)
            return nullptr;
        reports->InitialUpdateFrame(frame, document, TRUE);
        document->SetModifiedFlag(TRUE);
        // Gives null if the template made a document of another class; the tests assert on the
        // result before they use it.
        return dynamic_cast<CKavDocument*>(document);
    }

protected:
    void RefreshFontControls() override { ++fontRefreshes; }
    CDocument* OpenTemplateFile(const CString& path) override
    {
        // Recorded before the outcome is chosen, so a template that fails to open still shows up
        // in templatesOpened.
        templatesOpened.push_back(path.GetString());
        return templateOpens ? OpenModifiedReport() : nullptr;
    }
};

class AppCommandsTest : public KavAppTest {
protected:
    void SetUp() override
    {
        KavAppTest::SetUp();
        // Assigning the new object straight to m_app would construct it while the old one was
        // still alive, since the old one is destroyed only by the assignment.
        m_app.reset();   // one application object at a time
        auto app = std::make_unique<CCommandsApp>();
        // Taken before the move, as app is null afterwards. It points to the same object as m_app,
        // with the recording members in reach.
        m_commands = app.get();
        m_app = std::move(app);
    }
    void TearDown() override
    {
        // The two handlers are set for the whole process, not for one application object. Taking
        // them out here keeps the recorders of one test from receiving the calls of the next.
        SetShellOpenHandler(nullptr);
        SetHelpViewer(nullptr);
        KavAppTest::TearDown();
    }
    ItemState Update(UINT id) { return CommandState(Frame(), id); }
    void Send(UINT id)
    {
        // SendMessage returns after the handler has run, modal dialogs included; the pump then
        // deals with what the handler only posted.
        Frame()->SendMessage(WM_COMMAND, id);
        PumpPending();
    }

    CCommandsApp* m_commands = nullptr;   // owned by m_app
};

struct ShellCall {
    std::wstring file;
    int show;
};
// At namespace scope because the handler is a plain function with no context argument. The lists
// outlive a test, so each test clears them before the step it checks.
std::vector<ShellCall> shellCalls;
INT_PTR RecordShell(LPCWSTR file, LPCWSTR, int show)
{
    shellCalls.push_back({file ? file : L"", show});
    // ShellExecute reports success with a value above 32, so 33 tells the caller that the file
    // opened.
    return 33;
}

struct ViewerCall {
    HWND owner;
    std::wstring path;
    UINT command;
};
std::vector<ViewerCall> viewerCalls;
void RecordViewer(HWND owner, LPCWSTR path, UINT command)
{
    viewerCalls.push_back({owner, path, command});
}

std::wstring HelpFolder()
{
    // A folder with or without its closing backslash gives the same result: both "C:\App" and
    // "C:\App\" become "C:\App\Help\".
    std::wstring folder = GetModuleFolder();
    if (!folder.empty() && folder.back() != L'\\')
        folder += L'\\';
    return folder + L"Help\\";
}

} // namespace

TEST_F(AppCommandsTest, UpdateRulesWithoutAndWithReports)
{
    ASSERT_TRUE(Start());
    // Checked twice, with no report open and again with one, since opening a report must not
    // switch these off.
    const UINT alwaysEnabled[] = {ID_APP_ABOUT, ID_NEW_WITH_WIZARD, ID_NEW_FROM_TEMPLATE, ID_PRODUCT_WEB_SITE,
                                  ID_GET_LATEST_UPDATE, ID_PREFERENCES, ID_HELP, ID_FILE_PRINT_SETUP};
    for (UINT id : alwaysEnabled)
        EXPECT_TRUE(Update(id).enabled) << id;
    EXPECT_FALSE(Update(ID_CLOSE_ALL).enabled) << "no report is open";
    EXPECT_FALSE(Update(ID_CLOSE_WINDOW).enabled);

    ASSERT_NE(nullptr, m_commands->OpenModifiedReport());
    PumpPending();
    EXPECT_TRUE(Update(ID_CLOSE_ALL).enabled);
    EXPECT_TRUE(Update(ID_CLOSE_WINDOW).enabled);
    for (UINT id : alwaysEnabled)
        EXPECT_TRUE(Update(id).enabled) << id;
}

TEST_F(AppCommandsTest, CloseWindowClosesTheActiveReport)
{
    ASSERT_TRUE(Start());
    CKavDocument* first = m_commands->OpenModifiedReport();
    CKavDocument* second = m_commands->OpenModifiedReport();
    ASSERT_TRUE(first && second);
    PumpPending();
    EXPECT_EQ(2, m_app->GetOpenDocumentCount());
    // One answer for the first close. The second close finds the list empty and gets the default
    // IDNO, so it closes its report as well.
    m_commands->answers = {IDNO};
    Send(ID_CLOSE_WINDOW);
    EXPECT_EQ(1, m_commands->questions) << "the active report offers to save";
    EXPECT_EQ(1, m_app->GetOpenDocumentCount());
    Send(ID_CLOSE_WINDOW);
    EXPECT_EQ(0, m_app->GetOpenDocumentCount());
    EXPECT_FALSE(Update(ID_CLOSE_WINDOW).enabled);
}

TEST_F(AppCommandsTest, CloseAllAsksEachReportAndStopsAtTheFirstCancel)
{
    ASSERT_TRUE(Start());
    struct Case {
        const char* name;
        std::deque<int> answers;
        int questions;
        int openAfter;
    };
    // With IDNO then IDCANCEL all three reports stay open, the one that answered No included: the
    // questions come first, and nothing closes until each report has agreed. A cancel also ends
    // the asking, so the first case counts two questions, not three.
    const Case cases[] = {
        {"second refuses", {IDNO, IDCANCEL}, 2, 3},
        {"first refuses", {IDCANCEL}, 1, 3},
        {"all agree", {IDNO, IDNO, IDNO}, 3, 0},
    };
    for (const Case& c : cases) {
        // Fills up to three reports. After a refused case they are all still open and the loop
        // adds none.
        while (m_app->GetOpenDocumentCount() < 3)
            ASSERT_NE(nullptr, m_commands->OpenModifiedReport());
        PumpPending();
        // Replaces the whole list, so answers left over from an earlier case can't serve this one.
        m_commands->answers = c.answers;
        m_commands->questions = 0;
        Send(ID_CLOSE_ALL);
        EXPECT_EQ(c.questions, m_commands->questions) << c.name;
        EXPECT_EQ(c.openAfter, m_app->GetOpenDocumentCount()) << c.name;
    }
    m_commands->questions = 0;
    Send(ID_CLOSE_ALL);
    EXPECT_EQ(0, m_commands->questions) << "nothing to close";
}

TEST_F(AppCommandsTest, WebPagesOpenTheirAddresses)
{
    ASSERT_TRUE(Start());
    Send(ID_PRODUCT_WEB_SITE);
    Send(ID_GET_LATEST_UPDATE);
    const std::vector<std::wstring> expected = {L"https://www.example.com/quillet/",
                                                L"https://www.example.com/quillet/update/"};
    // Comparing whole lists checks the order and also that no further page was opened.
    EXPECT_EQ(expected, m_commands->urls);
}

TEST_F(AppCommandsTest, PreferencesRefreshTheFontControlsOnlyWhenTheirOptionChanged)
{
    ASSERT_TRUE(Start());
    struct Case {
        const char* name;
        bool toggleFonts;
        const wchar_t* cache;
        int refreshes;
    };
    // The cases share one application, so the option switched by the second is switched back by
    // the third. The cache size is typed in each of them and must cause no refresh by itself.
    const Case cases[] = {
        {"cache size only", false, L"48", 0},
        {"WYSIWYG list switched", true, L"48", 1},
        {"switched back", true, L"48", 1},
    };
    for (const Case& c : cases) {
        m_commands->fontRefreshes = 0;
        const bool before = m_app->GetPrefs().wysiwygFontList;
        // Made before the command is sent: the preferences run as a modal dialog, so Send does not
        // return until the script has pressed OK.
        CDialogScript script([&](DWORD thread) {
            HWND dialog = WaitForThreadWindow(thread, DialogTitled(L"Tessaform Quillet Preferences"));
            if (!dialog)
                return;
            // BM_CLICK switches the box and notifies the dialog as a mouse click does, which
            // setting the check state alone would not.
            if (c.toggleFonts)
                ::SendMessageW(::GetDlgItem(dialog, IDC_PREF_WYSIWYG_FONTS), BM_CLICK, 0, 0);
            ::SendMessageW(::GetDlgItem(dialog, IDC_PREF_IMAGE_CACHE), WM_SETTEXT, 0,
                           reinterpret_cast<LPARAM>(c.cache));
            PressButton(dialog, IDOK);
        });
        Send(ID_PREFERENCES);
        script.Finish();
        EXPECT_TRUE(script.ScriptEnded()) << c.name;
        EXPECT_EQ(c.refreshes, m_commands->fontRefreshes) << c.name;
        EXPECT_EQ(c.toggleFonts ? !before : before, m_app->GetPrefs().wysiwygFontList) << c.name;
        // The box takes a number 1024 times smaller than the stored one: "48" typed gives 48 *
        // 1024 = 49152 kilobytes.
        EXPECT_EQ(48 * 1024, m_app->GetPrefs().imageCacheKb) << c.name;
    }
}

TEST_F(AppCommandsTest, PrintSetupReadsThePrinterAgain)
{
    ASSERT_TRUE(Start());
    // Start-up may have read the printer already; only the reads caused by Print Setup are to
    // count.
    m_commands->printerReads = 0;
    Send(ID_FILE_PRINT_SETUP);
    EXPECT_EQ(1, m_commands->printDialogs);
    EXPECT_EQ(1, m_commands->printerReads) << "the page metrics follow the chosen printer";

    // A report's own Print Setup runs the same dialog, then takes the printer's orientation.
    CKavDocument* report = m_commands->OpenModifiedReport();
    ASSERT_NE(nullptr, report);
    // Handed to the report itself instead of the main window, so the report's own handler runs.
    // The counters are not cleared in between, hence 2 in both checks below.
    report->OnCmdMsg(ID_FILE_PRINT_SETUP, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(2, m_commands->printDialogs);
    EXPECT_EQ(2, m_commands->printerReads);
}

TEST_F(AppCommandsTest, HelpCommandOpensTheHelpFileThroughTheShell)
{
    ASSERT_TRUE(Start());
    shellCalls.clear();
    viewerCalls.clear();
    SetShellOpenHandler(RecordShell);
    SetHelpViewer(RecordViewer);
    Send(ID_HELP);
    ASSERT_EQ(1u, shellCalls.size());
    EXPECT_EQ(HelpFolder() + L"Tessaform Quillet Help.chm", shellCalls[0].file);
    EXPECT_EQ(SW_SHOWNORMAL, shellCalls[0].show);
    EXPECT_TRUE(viewerCalls.empty());
}

TEST_F(AppCommandsTest, HelpTopicsGoToTheViewer)
{
    ASSERT_TRUE(Start());
    SetShellOpenHandler(RecordShell);
    SetHelpViewer(RecordViewer);
    struct Case {
        const wchar_t* topic;
        const wchar_t* file;
        const wchar_t* prefix;
        std::wstring viewed;   // empty: the shell opens shellFile
        std::wstring shellFile;
    };
    // A null file means the program's own help file, an empty one means none, and a name such as
    // "Other" gets the help folder and ".chm". A null prefix stands for "::/HelpHtml/". Without a
    // topic there is nothing for the viewer, so the shell opens the whole file.
    const Case cases[] = {
        {L"Intro.htm", nullptr, nullptr, HelpFolder() + L"Tessaform Quillet Help.chm::/HelpHtml/Intro.htm", L""},
        {L"Intro.htm", L"Other", nullptr, HelpFolder() + L"Other.chm::/HelpHtml/Intro.htm", L""},
        {L"a.htm", nullptr, L"::/Pages/", HelpFolder() + L"Tessaform Quillet Help.chm::/Pages/a.htm", L""},
        {L"", L"Other", nullptr, L"", HelpFolder() + L"Other.chm"},
        {L"Intro.htm", L"", nullptr, L"", L""},   // no file: nothing
    };
    for (const Case& c : cases) {
        shellCalls.clear();
        viewerCalls.clear();
        ShowHelpTopic(c.topic, L"unused", c.file, c.prefix);
        if (!c.viewed.empty()) {
            ASSERT_EQ(1u, viewerCalls.size()) << c.topic;
            EXPECT_EQ(c.viewed, viewerCalls[0].path);
            EXPECT_EQ(nullptr, viewerCalls[0].owner);
            EXPECT_EQ(0u, viewerCalls[0].command) << "HH_DISPLAY_TOPIC";
        } else {
            EXPECT_TRUE(viewerCalls.empty()) << c.topic;
        }
        EXPECT_EQ(c.shellFile.empty() ? 0u : 1u, shellCalls.size()) << c.topic;
        // The count above is only an expectation and lets the test go on, so the list is checked
        // again before its first entry is read.
        if (!c.shellFile.empty() && !shellCalls.empty()) {
            EXPECT_EQ(c.shellFile, shellCalls[0].file);
        }
    }
}

TEST_F(AppCommandsTest, DialogHelpShowsItsTopicAndTheShellDialogsHaveNone)
{
    ASSERT_TRUE(Start());
    SetShellOpenHandler(RecordShell);
    SetHelpViewer(RecordViewer);
    // Borrows the preferences' template just to have a window. It fills in the topic alone, so
    // file and prefix keep their defaults, and the path expected below is the one ShowHelpTopic
    // gives for null file and prefix.
    class CTopicDialog : public CQVDialog {
    public:
        CTopicDialog() : CQVDialog(IDD_PREFERENCES) {}
        bool GetHelpTopic(QVHelpRequest& request) override
        {
            request.topic = L"Intro.htm";
            return true;
        }
    };
    struct Case {
        const char* name;
        bool withTopic;
        size_t viewed;
    };
    for (const Case& c : {Case{"a dialog with a topic", true, 1}, Case{"the preferences", false, 0}}) {
        shellCalls.clear();
        viewerCalls.clear();
        CTopicDialog topicDialog;
        CKavPrefDlg prefs(m_app->GetPrefs());
        CDialog& dialog = c.withTopic ? static_cast<CDialog&>(topicDialog) : static_cast<CDialog&>(prefs);
        CDialogScript script([&](DWORD thread) {
            if (HWND shown = WaitForThreadWindow(thread, IsDialogClass)) {
                // What F1 sends to the dialog.
                HELPINFO info = {};
                // The other fields stay zero: the topic comes from the dialog's GetHelpTopic, not
                // from the control named in the message.
                info.cbSize = sizeof(info);
                ::SendMessageW(shown, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
                // Ends DoModal, which would otherwise keep the test waiting, and leaves the
                // preferences unapplied.
                PressButton(shown, IDCANCEL);
            }
        });
        dialog.DoModal();
        script.Finish();
        EXPECT_EQ(c.viewed, viewerCalls.size()) << c.name;
        if (!viewerCalls.empty()) {
            EXPECT_EQ(HelpFolder() + L"Tessaform Quillet Help.chm::/HelpHtml/Intro.htm", viewerCalls[0].path);
        }
        EXPECT_TRUE(shellCalls.empty()) << c.name;
    }
}

TEST_F(AppCommandsTest, ToolbarTogglesShowHideAndCheckTheirBars)
{
    ASSERT_TRUE(Start());
    const std::pair<UINT, UINT> toggles[] = {{ID_VIEW_MAIN_TOOLBAR, IDW_MAIN_TOOLBAR},
                                             {ID_VIEW_EDIT_TREE, IDW_EDIT_TREE_TOOLBAR},
                                             {ID_VIEW_FORMAT_TEXT, IDW_FORMAT_TEXT_TOOLBAR}};
    for (const auto& [command, barId] : toggles) {
        CZYSPToolBar* bar = m_app->GetToolBarManager()->FindBar(barId);
        ASSERT_NE(nullptr, bar) << command;
        // The starting state is read, not assumed. The command is sent twice, so the bar ends as
        // it was found and the next one starts undisturbed.
        const bool visible = bar->IsWindowVisible() != FALSE;
        ItemState before = Update(command);
        EXPECT_TRUE(before.enabled) << command;
        EXPECT_EQ(visible ? 1 : 0, before.checked) << command;
        Send(command);
        EXPECT_EQ(!visible, bar->IsWindowVisible() != FALSE) << command;
        EXPECT_EQ(visible ? 0 : 1, Update(command).checked) << command;
        Send(command);
        EXPECT_EQ(visible, bar->IsWindowVisible() != FALSE) << command;
    }
}

TEST_F(AppCommandsTest, NewFromTemplateMakesAnUntitledReportAndRemembersTheFolder)
{
    ASSERT_TRUE(Start());
    wchar_t temp[MAX_PATH] = L"";
    ::GetTempPathW(MAX_PATH, temp);
    // Ends in a backslash because the remembered folder is compared as text and is stored with
    // one.
    const std::wstring folder = std::wstring(temp) + L"ap7 templates\\";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    // Created empty: OpenTemplateFile is replaced here, so the contents are not read and only the
    // name matters.
    const std::wstring chosen = folder + L"Holiday.kvn";
    ::CloseHandle(::CreateFileW(chosen.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    struct Case {
        const char* name;
        bool choose;
        bool opens;
        size_t reportsAfter;
        std::wstring folderAfter;
    };
    // The folder is remembered only after the template has opened; a cancel or a failed open keeps
    // the old one. The case that succeeds comes last because its report stays open and would add
    // to the count of a later case.
    const Case cases[] = {
        {"cancelled", false, true, 0, L"C:\\before\\"},
        {"a template that does not open", true, false, 0, L"C:\\before\\"},
        {"chosen", true, true, 1, folder},
    };
    for (const Case& c : cases) {
        // Set again for each case, so the folder found afterwards is this case's own result.
        m_app->GetPrefs().SetTemplateFolder(L"C:\\before\\");
        m_commands->templateOpens = c.opens;
        m_commands->templatesOpened.clear();
        CDialogScript script([&](DWORD thread) {
            HWND dialog = WaitForThreadWindow(thread, IsFileDialog);
            if (!dialog)
                return;
            if (!c.choose) {
                PressButton(dialog, IDCANCEL);
                return;
            }
            TypeFileName(dialog, chosen);
            PressButton(dialog, IDOK);
        });
        Send(ID_NEW_FROM_TEMPLATE);
        script.Finish();
        EXPECT_TRUE(script.ScriptEnded()) << c.name;
        EXPECT_EQ(c.choose ? std::vector<std::wstring>{chosen} : std::vector<std::wstring>{},
                  m_commands->templatesOpened) << c.name;
        EXPECT_EQ(int(c.reportsAfter), m_app->GetOpenDocumentCount()) << c.name;
        EXPECT_EQ(c.folderAfter, m_app->GetPrefs().GetTemplateFolder()) << c.name;
        if (c.reportsAfter) {
            CDocument* report = m_app->GetFirstDocument();
            ASSERT_NE(nullptr, report);
            EXPECT_TRUE(report->GetPathName().IsEmpty()) << "untitled";
            EXPECT_TRUE(report->IsModified());
        }
    }
    // The last case leaves a modified report open; it is closed before the template and its folder
    // are deleted.
    m_app->CloseAllDocuments(TRUE);
    ::DeleteFileW(chosen.c_str());
    ::RemoveDirectoryW(folder.c_str());
}
