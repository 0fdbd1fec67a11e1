// Documents as files in the running program: opening by extension and from
// the Open dialog (driven from a script thread), report templates as new
// reports, the last document at start-up, files dropped on the main window,
// the picture dialog, and the shell registration written at exit.

#include "AppTestSupport.h"
#include "ShellDrop.h"

#include "app/KavDocManager.h"
#include "app/KavFileFormats.h"
#include "resources/QuilletResource.h"

#include "reportdoc/KavDocument.h"

#include "framework/dialogs/tests/FileDialogDriver.h"
#include "testenv/support/TempFolder.h"
#include "testenv/support/TestFiles.h"
#include "base/win/ModuleInfo.h"

#include "classlib/AfxRes.h"
#include "classlib/RecentFileList.h"
#include "classlib/tests/AppTestSupport.h"
#include "classlib/tests/ForegroundTestSupport.h"

#include <shellapi.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The relative path is appended without a separator, so it relies on the module folder ending in a
// backslash.
std::wstring InstalledFile(const wchar_t* relative)
{
    return GetModuleFolder() + relative;
}

// Only case is ignored. The paths are not normalised, so a short 8.3 form and the long form of one
// file would compare as different.
bool SamePath(const CString& a, const std::wstring& b)
{
    return a.CompareNoCase(b.c_str()) == 0;
}

std::wstring Lower(std::wstring text)
{
    for (wchar_t& c : text)
        c = wchar_t(towlower(c));
    return text;
}

// A dialog that waits for the user: one with buttons (a file dialog or a
// message box), not a progress window.
bool AsksTheUser(HWND window)
{
    // GetDlgItem looks at direct children only, and either button is enough. A progress window
    // with a Cancel button of that id would therefore count as asking too.
    return IsDialogClass(window) && (::GetDlgItem(window, IDOK) || ::GetDlgItem(window, IDCANCEL));
}

// A control of that id anywhere below the window (the file dialogs keep
// their own controls in a child dialog).
HWND FindDescendant(HWND window, int id)
{
    struct Search {
        int id;
        HWND found;
    } search{id, nullptr};
    ::EnumChildWindows(
        window,
        [](HWND child, LPARAM data) -> BOOL {
            // EnumChildWindows visits nested children as well, which GetDlgItem does not.
            // Returning FALSE ends the walk at the first match, and with no match found stays
            // null. The call is synchronous, so passing the address of a local is fine.
            auto* s = reinterpret_cast<Search*>(data);
            if (::GetDlgCtrlID(child) != s->id)
                return TRUE;
            s->found = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A script that answers whatever dialog asking the user the test thread
// shows while a command runs: it cancels it and tells what it was.
class DialogWatch {
public:
    // The lambda runs on the script's thread while the test thread is blocked inside a command. It
    // loops so that several dialogs in a row are each cancelled and counted.
    DialogWatch()
        : m_script([this](DWORD thread) {
              while (!m_stop) {
                  // The short timeout is what lets the loop look at m_stop again when no dialog
                  // turns up. A long wait here would hold up Stop for as long.
                  if (HWND dialog = WaitForThreadWindow(thread, AsksTheUser, std::chrono::milliseconds(50))) {
                      // The kind is read before the cancel is posted, while the dialog still
                      // exists.
                      m_fileDialogs += IsFileDialog(dialog) ? 1 : 0;
                      ++m_dialogs;
                      ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
                      // PostMessage returns before the dialog has reacted. Without waiting for it
                      // to close or hide, the next round would find the same window and count it
                      // twice.
                      WaitFor([dialog] { return !::IsWindow(dialog) || !::IsWindowVisible(dialog); });
                  }
              }
          })
    {
    }
    ~DialogWatch() { Stop(); }
    // The flag has to be set before Finish, since the script's loop ends on nothing else. Tests
    // call this before reading the counts so that a dialog still being handled is included; the
    // destructor then calls it once more.
    void Stop()
    {
        m_stop = true;
        m_script.Finish();
    }
    int Dialogs() const { return m_dialogs; }
    int FileDialogs() const { return m_fileDialogs; }

private:
    // The flag and counters are declared before m_script because members are initialised in
    // declaration order, and the script's lambda uses them. In destruction the script goes first,
    // for the same reason.
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_dialogs{0};
    std::atomic<int> m_fileDialogs{0};
    CDialogScript m_script;
};

// Gives each test a started application and three report files in a temporary folder. The files
// are copies of one installed template under the .kvd extension, so they differ only in name, and
// tests tell them apart by path.
class DocumentFilesTest : public KavAppTest {
protected:
    void SetUp() override
    {
        KavAppTest::SetUp();
        ASSERT_TRUE(Start());
        for (const wchar_t* name : {L"a.kvd", L"b.kvd", L"c.kvd"})
            ASSERT_TRUE(::CopyFileW(InstalledFile(L"Templates\\trip.kvn").c_str(), m_folder.File(name).c_str(), FALSE));
    }

    // GetNextDocument takes no position, so the application itself holds the place in the walk,
    // and two walks must not be interleaved. A document of another class would appear as a null
    // entry instead of being skipped, which keeps the count honest.
    std::vector<CKavDocument*> Documents() const
    {
        std::vector<CKavDocument*> documents;
        for (CQVDocument* document = m_app->GetFirstDocument(); document; document = m_app->GetNextDocument())
            documents.push_back(dynamic_cast<CKavDocument*>(document));
        return documents;
    }
    // Returns the used entries in list order, lower-cased so that tests can compare them whatever
    // case a path was opened in. Empty slots are skipped, and an application without a list gives
    // an empty result.
    std::vector<std::wstring> RecentFiles() const
    {
        std::vector<std::wstring> names;
        CRecentFileList* list = m_app->m_pRecentFileList;
        for (int i = 0; list && i < list->GetSize(); ++i)
            if (!(*list)[i].IsEmpty())
                names.push_back(Lower((*list)[i].GetString()));
        return names;
    }
    CKavDocManager* Manager() const { return dynamic_cast<CKavDocManager*>(m_app->m_pDocManager); }
    // SendMessage returns only when the command has been handled, including any modal dialog it
    // shows. A script that is to answer such a dialog must therefore be started before this call.
    void Command(UINT id) { Frame()->SendMessage(WM_COMMAND, id); }

    TempFolder m_folder;
};

} // namespace

TEST_F(DocumentFilesTest, TwoTemplatesAndTheProgramsDocumentManager)
{
    ASSERT_NE(nullptr, Manager());
    std::vector<UINT> resources;
    // GetNextDocTemplate moves pos on and sets it to null after the last template, which ends the
    // loop.
    for (POSITION pos = m_app->GetFirstDocTemplatePosition(); pos;) {
        auto* docTemplate = dynamic_cast<CKavAppDocTemplate*>(m_app->GetNextDocTemplate(pos));
        ASSERT_NE(nullptr, docTemplate);
        resources.push_back(docTemplate->GetResourceID());
        EXPECT_EQ(RUNTIME_CLASS(CKavDocument), docTemplate->m_pDocClass);
        CString name, extension;
        docTemplate->GetDocString(name, CDocTemplate::docName);
        docTemplate->GetDocString(extension, CDocTemplate::filterExt);
        EXPECT_STREQ(L"Report", name.GetString());
        EXPECT_STREQ(docTemplate->GetResourceID() == IDR_KAVTYPE ? L".kvd" : L".kvn", extension.GetString());
    }
    // Written as numbers, this pins the resource ids themselves as well as the order in which the
    // two templates were added.
    EXPECT_EQ((std::vector<UINT>{131, 140}), resources);

    // The program's formats, then the raster library's, built once.
    const CZYFormatInfo* formats = m_app->GetFormatInfo();
    ASSERT_NE(nullptr, formats);
    EXPECT_EQ(formats, m_app->GetFormatInfo());
    EXPECT_EQ(formats, m_app->GetFileFormats());
    int count = 0, pictures = 0;
    for (const CZYFormatInfo* format = formats; format; format = format->next) {
        ++count;
        pictures += format->kind == CZYFormatInfo::kPicture ? 1 : 0;
        // Together with the total below, this fixes the layout of the list. If there were 5
        // picture formats, the count would have to be 14, with entries 1 to 9 of other kinds and
        // entries 10 to 14 all pictures.
        if (count <= 9)
            EXPECT_NE(CZYFormatInfo::kPicture, format->kind) << count;
    }
    EXPECT_GT(pictures, 0);
    EXPECT_EQ(count, 9 + pictures);

    // Its picture formats are the ones the folder scan knows.
    for (const wchar_t* name : {L"x.JPG", L"y.txt"})
        ASSERT_TRUE(WriteFileBytes(m_folder.File(name), "x"));
    ASSERT_TRUE(::CreateDirectoryW(m_folder.File(L"inner").c_str(), nullptr));
    ASSERT_TRUE(WriteFileBytes(m_folder.File(L"inner\\z.png"), "x"));
    std::vector<std::wstring> found;
    // Without the last argument set, only the folder itself is scanned: x.JPG is found despite its
    // upper-case extension, y.txt is left out and inner\z.png is not reached. With it set, the
    // subfolder's picture follows the folder's own.
    CollectImageFiles(m_folder.Path(), found, false);
    EXPECT_EQ(std::vector<std::wstring>{m_folder.File(L"x.JPG")}, found);
    found.clear();
    CollectImageFiles(m_folder.Path(), found, true);
    EXPECT_EQ((std::vector<std::wstring>{m_folder.File(L"x.JPG"), m_folder.File(L"inner\\z.png")}), found);
}

TEST_F(DocumentFilesTest, NewDocumentsAreReportOneTwoAndStartFromTheDefaultTemplate)
{
    Command(ID_FILE_NEW);
    Command(ID_FILE_NEW);
    const std::vector<CKavDocument*> documents = Documents();
    ASSERT_EQ(2u, documents.size());
    EXPECT_STREQ(L"Report1", documents[0]->GetTitle().GetString());
    EXPECT_STREQ(L"Report2", documents[1]->GetTitle().GetString());
    // An empty path marks a report that has never been saved; its title comes from the numbering
    // alone.
    EXPECT_TRUE(documents[0]->GetPathName().IsEmpty());
    ASSERT_NE(nullptr, documents[0]->GetRoot());
    EXPECT_EQ(3u, documents[0]->GetRoot()->GetChildren().size()) << "the sections of Templates\\default.kvn";
}

TEST_F(DocumentFilesTest, ExtensionsCountInAnyCaseAndAnOpenFileIsActivatedNotLoadedAgain)
{
    CDocument* upper = m_app->OpenDocumentFile(m_folder.File(L"A.KVD").c_str());
    ASSERT_NE(nullptr, upper) << "A.KVD opens like a.kvd";
    EXPECT_TRUE(SamePath(upper->GetPathName(), m_folder.File(L"a.kvd")));
    CDocument* second = m_app->OpenDocumentFile(m_folder.File(L"b.kvd").c_str());
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(std::vector<std::wstring>({Lower(m_folder.File(L"b.kvd")), Lower(m_folder.File(L"a.kvd"))}),
              RecentFiles());

    // A third spelling of the same path must give back the very same document object, and the
    // count below stays at 2.
    EXPECT_EQ(upper, m_app->OpenDocumentFile(m_folder.File(L"a.KvD").c_str()));
    EXPECT_EQ(2u, Documents().size());
    // b.kvd was opened last, so its window was in front until the repeated open of a.kvd. Finding
    // a.kvd's document active here shows that the call switched windows and did more than return a
    // pointer.
    auto* active = DYNAMIC_DOWNCAST(CFrameWnd, Frame())->GetActiveFrame();
    ASSERT_NE(nullptr, active);
    EXPECT_EQ(upper, active->GetActiveDocument()) << "the open document's window came forward";
}

TEST_F(DocumentFilesTest, AReportTemplateOpensAsANewUnsavedReportAndAsksForANameOnSave)
{
    // Uses up the first number, so that the template opened next has to be Report2. This shows
    // that new reports and opened templates share one numbering.
    Command(ID_FILE_NEW);   // Report1
    CDocument* opened = m_app->OpenDocumentFile(InstalledFile(L"Templates\\trip.kvn").c_str());
    ASSERT_NE(nullptr, opened);
    EXPECT_STREQ(L"Report2", opened->GetTitle().GetString());
    EXPECT_TRUE(opened->GetPathName().IsEmpty());
    EXPECT_TRUE(opened->IsModified());
    // Opening a template leaves no trace in the recent files; the list gets its first entry when
    // the report is saved further down.
    EXPECT_TRUE(RecentFiles().empty());
    CDocument* again = m_app->OpenDocumentFile(InstalledFile(L"Templates\\TRIP.KVN").c_str());
    ASSERT_NE(nullptr, again);
    EXPECT_NE(opened, again) << "a template is never the open document of a path";
    EXPECT_STREQ(L"Report3", again->GetTitle().GetString());

    const std::wstring target = m_folder.File(L"Trip saved.kvd");
    std::wstring offered;
    // The script is started first because the Save command blocks in the file dialog. It records
    // the name the dialog proposes and then enters the target path.
    CDialogScript script([&](DWORD thread) { offered = AnswerFileDialog(thread, target); });
    // Save goes to whichever report is active, so the test makes sure that it is the second one,
    // Report3, before sending the command.
    ASSERT_EQ(again, Frame()->GetActiveFrame()->GetActiveDocument());
    Command(ID_FILE_SAVE);   // the menu's Save reaches the active report
    // Finish comes before the checks because offered is written on the script's thread.
    script.Finish();
    EXPECT_TRUE(script.ScriptEnded());
    EXPECT_EQ(L"Report3.kvd", offered);
    EXPECT_TRUE(SamePath(again->GetPathName(), target));
    EXPECT_FALSE(again->IsModified());
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(target.c_str()));
    EXPECT_EQ(std::vector<std::wstring>{Lower(target)}, RecentFiles());

    // Save As writes the report under another name, which it keeps.
    const std::wstring copy = m_folder.File(L"Trip copy.kvd");
    CDialogScript saveAs([&](DWORD thread) {
        HWND dialog = WaitForThreadWindow(thread, IsFileDialog);
        // An ASSERT inside the lambda returns from the lambda only. The test function itself
        // carries on, which is why ScriptEnded is checked separately afterwards.
        ASSERT_NE(nullptr, dialog);
        TypeFileName(dialog, copy);
        PressButton(dialog, IDOK);
    });
    Command(ID_FILE_SAVE_AS);
    saveAs.Finish();
    EXPECT_TRUE(saveAs.ScriptEnded());
    EXPECT_TRUE(SamePath(again->GetPathName(), copy));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(copy.c_str()));
    EXPECT_EQ(ReadFileBytes(target), ReadFileBytes(copy)) << "the same report under both names";
}

TEST_F(DocumentFilesTest, AFileThatCannotBeReadIsReportedAndOtherKindsOpenNothing)
{
    const std::wstring missing = m_folder.File(L"missing.kvd");
    const std::wstring missingTemplate = m_folder.File(L"missing.kvn");
    // Each path gets a script of its own, as each failed open shows one message box that must be
    // closed before OpenDocumentFile can return null.
    for (const std::wstring& path : {missing, missingTemplate}) {
        std::wstring caption;
        CDialogScript script([&](DWORD thread) {
            HWND box = WaitForThreadWindow(thread, MessageBoxShowing(L"Can't open file " + path + L"!"));
            ASSERT_NE(nullptr, box);
            caption = WindowText(box);
            PressButton(box, IDOK);
        });
        EXPECT_EQ(nullptr, m_app->OpenDocumentFile(path.c_str()));
        script.Finish();
        EXPECT_EQ(L"Tessaform Quillet", caption);
    }
    // Only x.jpg is created; notes.txt and noextension do not exist. An existing file is refused
    // just as the absent ones are, and none of them brings up the message checked above, so the
    // extension decides before the file is read.
    ASSERT_TRUE(WriteFileBytes(m_folder.File(L"x.jpg"), "not opened"));
    DialogWatch watch;
    for (const wchar_t* name : {L"x.jpg", L"notes.txt", L"noextension"})
        EXPECT_EQ(nullptr, m_app->OpenDocumentFile(m_folder.File(name).c_str())) << name;
    watch.Stop();
    EXPECT_EQ(0, watch.Dialogs()) << "refused silently";
    EXPECT_TRUE(Documents().empty());
}

TEST_F(DocumentFilesTest, ThreeFilesChosenInTheOpenDialogOpenInOrderAndSetTheDocumentFolder)
{
    // The script types bare file names, which the dialog looks up in the folder it is showing.
    m_app->GetPrefs().SetDocumentFolder(m_folder.Path());
    std::vector<std::wstring> types;
    CDialogScript script([&](DWORD thread) {
        HWND dialog = WaitForThreadWindow(thread, IsFileDialog);
        ASSERT_NE(nullptr, dialog);
        types = FileTypes(dialog);
        // Several names are entered in a file dialog as quoted names separated by spaces. The
        // order c, a, b is deliberately not alphabetical, so the checks below can tell typed order
        // from sorted order.
        TypeFileName(dialog, L"\"c.kvd\" \"a.kvd\" \"b.kvd\"");
        PressButton(dialog, IDOK);
    });
    Command(ID_FILE_OPEN);
    script.Finish();
    ASSERT_FALSE(types.empty());
    // A find result of 0 means that the first entry begins with this text; whatever follows it,
    // such as a list of patterns, is not compared.
    EXPECT_EQ(0u, types.front().find(L"All supported files")) << "the combined entry first";
    const std::vector<CKavDocument*> documents = Documents();
    ASSERT_EQ(3u, documents.size());
    EXPECT_TRUE(SamePath(documents[0]->GetPathName(), m_folder.File(L"c.kvd")));
    EXPECT_TRUE(SamePath(documents[1]->GetPathName(), m_folder.File(L"a.kvd")));
    EXPECT_TRUE(SamePath(documents[2]->GetPathName(), m_folder.File(L"b.kvd")));
    EXPECT_EQ(Lower(m_folder.Path()), Lower(m_app->GetPrefs().GetDocumentFolder()));
}

TEST_F(DocumentFilesTest, TheLastDocumentOpensOnceWithoutADialogThenOpenAlwaysAsks)
{
    m_app->GetPrefs().SetLastFile(m_folder.File(L"b.kvd"));
    m_app->SetOpenLastDocument(true);
    {
        DialogWatch watch;
        // The same Open command serves start-up and the menu. While the flag is set and a last
        // file is recorded, it opens that file directly and clears the flag, so the next Open
        // shows the dialog.
        Command(ID_FILE_OPEN);
        watch.Stop();
        EXPECT_EQ(0, watch.Dialogs());
    }
    ASSERT_EQ(1u, Documents().size());
    EXPECT_TRUE(SamePath(Documents()[0]->GetPathName(), m_folder.File(L"b.kvd")));
    EXPECT_FALSE(m_app->IsOpenLastDocument());
    {
        DialogWatch watch;
        Command(ID_FILE_OPEN);
        watch.Stop();
        // The watch cancels the dialog, so no document is added, and the count at the end of the
        // test is still 1.
        EXPECT_EQ(1, watch.FileDialogs()) << "a later Open asks";
    }
    // With no last file recorded, the start-up shows the dialog the once.
    m_app->GetPrefs().SetLastFile(L"");
    m_app->SetOpenLastDocument(true);
    {
        DialogWatch watch;
        Command(ID_FILE_OPEN);
        watch.Stop();
        EXPECT_EQ(1, watch.FileDialogs());
    }
    EXPECT_FALSE(m_app->IsOpenLastDocument());
    // Still only b.kvd: both dialogs shown since then were cancelled.
    EXPECT_EQ(1u, Documents().size());
}

TEST_F(DocumentFilesTest, FilesDroppedOnTheMainWindowOpenByTheirKind)
{
    ASSERT_TRUE(WriteFileBytes(m_folder.File(L"x.jpg"), "a picture"));
    const std::vector<std::wstring> dropped = {m_folder.File(L"a.kvd"), m_folder.File(L"x.jpg"),
                                               InstalledFile(L"Templates\\survey.kvn")};
    // The handle carries three paths, one for each case: a report, a picture and a template.
    // SendMessage returns after the drop has been handled, so the documents can be read at once.
    Frame()->SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDropFiles(dropped)), 0);
    const std::vector<CKavDocument*> documents = Documents();
    // Three files give two documents, because the picture opens nothing. The report keeps its
    // path, while the template becomes an unsaved Report1; opening a.kvd by path used up no
    // number.
    ASSERT_EQ(2u, documents.size());
    EXPECT_TRUE(SamePath(documents[0]->GetPathName(), m_folder.File(L"a.kvd")));
    EXPECT_TRUE(documents[1]->GetPathName().IsEmpty());
    EXPECT_STREQ(L"Report1", documents[1]->GetTitle().GetString());
    EXPECT_TRUE(documents[1]->IsModified());
}

TEST_F(DocumentFilesTest, PictureDialogReturnsTheChosenFilesAndRemembersTheirFolder)
{
    for (const wchar_t* name : {L"one.jpg", L"two.png"})
        ASSERT_TRUE(WriteFileBytes(m_folder.File(name), "a picture"));
    m_app->GetPrefs().SetImageFolder(m_folder.Path());
    bool preview = false;
    CDialogScript script([&](DWORD thread) {
        HWND dialog = WaitForThreadWindow(thread, DialogTitled(L"Open Image"));
        ASSERT_NE(nullptr, dialog);
        // The child control is looked for before the dialog is answered, since it goes away with
        // the dialog. The result is kept in a flag and checked on the test thread after Finish.
        preview = WaitFor([&] { return FindDescendant(dialog, 9001) != nullptr; }, std::chrono::seconds(60));
        TypeFileName(dialog, L"\"two.png\" \"one.jpg\"");
        PressButton(dialog, IDOK);
    });
    m_app->GetPrefs().SetImageFolder(m_folder.Path());
    // The entry already in the vector shows that chosen files are appended and that earlier ones
    // are left alone. The new paths follow in the order they were typed, two.png before one.jpg.
    std::vector<std::wstring> paths{L"kept"};
    EXPECT_TRUE(m_app->BrowseForImages(paths));
    script.Finish();
    EXPECT_TRUE(preview) << "the dialog has its preview";
    ASSERT_EQ(3u, paths.size());
    EXPECT_EQ(L"kept", paths[0]);
    EXPECT_EQ(Lower(m_folder.File(L"two.png")), Lower(paths[1]));
    EXPECT_EQ(Lower(m_folder.File(L"one.jpg")), Lower(paths[2]));
    EXPECT_EQ(Lower(m_folder.Path()), Lower(m_app->GetPrefs().GetImageFolder()));

    CDialogScript cancel([&](DWORD thread) {
        HWND dialog = WaitForThreadWindow(thread, DialogTitled(L"Open Image"));
        ASSERT_NE(nullptr, dialog);
        PressButton(dialog, IDCANCEL);
    });
    std::vector<std::wstring> none;
    // Cancelling returns false and adds no path.
    EXPECT_FALSE(m_app->BrowseForImages(none));
    cancel.Finish();
    EXPECT_TRUE(none.empty());
}

namespace {

// A null name reads the key's default value. Only REG_SZ values that fit the buffer are accepted;
// anything else gives "(missing)", which keeps an absent value apart from one that exists but is
// empty.
std::wstring ReadClassesValue(const std::wstring& key, const wchar_t* name = nullptr)
{
    wchar_t value[1024] = L"";
    // RegGetValue takes the size in bytes, not in characters.
    DWORD size = sizeof(value);
    if (::RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
        return L"(missing)";
    return value;
}

// A key that cannot be opened for reading, for whatever reason, counts as not existing.
bool ClassesKeyExists(const std::wstring& key)
{
    HKEY handle = nullptr;
    if (::RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return false;
    ::RegCloseKey(handle);
    return true;
}

// The icon's pixels drawn over white and over black at 32 x 32, so that
// both colour and transparency count.
std::vector<DWORD> IconPixels(HICON icon)
{
    std::vector<DWORD> pixels;
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = 32;
    // A negative height makes the bitmap top-down, so the first pixel in memory is the top left
    // one.
    info.bmiHeader.biHeight = -32;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    // An opaque pixel comes out the same on both backgrounds, while a transparent one shows white
    // and then black. The result holds 2 x 32 x 32 = 2048 values.
    for (int background : {WHITE_BRUSH, BLACK_BRUSH}) {
        RECT all = {0, 0, 32, 32};
        ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(background)));
        ::DrawIconEx(dc, 0, 0, icon, 32, 32, 0, nullptr, DI_NORMAL);
        ::GdiFlush();
        // GDI may batch its drawing, so the bits are read only after the flush. They belong to the
        // bitmap and are copied out before it is deleted.
        const auto* first = static_cast<const DWORD*>(bits);
        pixels.insert(pixels.end(), first, first + 32 * 32);
    }
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    return pixels;
}

} // namespace

TEST_F(DocumentFilesTest, ExitRegistersDirectQuotedCommandsAndTheDocumentIcons)
{
    // What the class library's start-up registration wrote is replaced.
    ASSERT_TRUE(ClassesKeyExists(L"TessaformQuillet.Document\\shell\\open\\ddeexec"));
    // The registration under test is written during exit, so the application is shut down
    // completely before the registry is read.
    CloseTestApplication(*m_app);
    m_app->ExitInstance();

    wchar_t module[MAX_PATH] = L"";
    ::GetModuleFileNameW(nullptr, module, MAX_PATH);
    wchar_t shortPath[MAX_PATH] = L"";
    // The commands are expected to hold the short form of the program's path. If no short form can
    // be had, the long path is used in its place.
    if (!::GetShortPathNameW(module, shortPath, MAX_PATH))
        wcscpy(shortPath, module);
    std::wstring base = shortPath;
    // Only the folder part stays in short form; the file name is put back in full. For example,
    // C:\LONGFO~1\APP_TE~1.EXE becomes C:\LONGFO~1\app_tests.exe.
    base = base.substr(0, base.find_last_of(L'\\') + 1) + L"app_tests.exe";
    const std::wstring program = L"\"" + base + L"\"";

    // The icon member is the index expected after the comma in DefaultIcon, and iconResource is
    // the resource that should be found at that index.
    struct Type {
        const wchar_t* extension;
        const wchar_t* id;
        const wchar_t* description;
        int icon;
        UINT iconResource;
    };
    const Type types[] = {
        {L".kvd", L"TessaformQuillet.Document", L"Tessaform Quillet Document", 1, IDR_KAVTYPE},
        {L".kvn", L"TessaformQuillet.Template", L"Tessaform Quillet Template", 2, IDR_TEMPLATETYPE},
    };
    for (const Type& type : types) {
        SCOPED_TRACE(type.extension);
        const std::wstring id = type.id;
        EXPECT_EQ(id, ReadClassesValue(type.extension));
        EXPECT_EQ(type.description, ReadClassesValue(id));
        // The quotes around %1 keep a path with spaces together as one argument. For printto, the
        // shell fills in the file, printer, driver and port.
        EXPECT_EQ(program + L" \"%1\"", ReadClassesValue(id + L"\\shell\\open\\command"));
        EXPECT_EQ(program + L" /p \"%1\"", ReadClassesValue(id + L"\\shell\\print\\command"));
        EXPECT_EQ(program + L" /pt \"%1\" \"%2\" \"%3\" \"%4\"", ReadClassesValue(id + L"\\shell\\printto\\command"));
        // If a ddeexec key were left, the shell would open the file through a DDE conversation in
        // place of the plain command line.
        for (const wchar_t* verb : {L"open", L"print", L"printto"})
            EXPECT_FALSE(ClassesKeyExists(id + L"\\shell\\" + verb + L"\\ddeexec")) << verb;
        // An empty NullFile value under ShellNew is what makes the shell offer the type in its New
        // menu as an empty file. The value must exist, so "(missing)" would fail here.
        EXPECT_EQ(L"", ReadClassesValue(std::wstring(type.extension) + L"\\ShellNew", L"NullFile"));

        const std::wstring icon = ReadClassesValue(id + L"\\DefaultIcon");
        EXPECT_EQ(base + L"," + std::to_wstring(type.icon), icon);
        // The last comma is taken because the path may contain commas too. A value ending in
        // app_tests.exe,1 splits into the path and the index 1.
        const size_t comma = icon.find_last_of(L',');
        ASSERT_NE(std::wstring::npos, comma);
        HICON extracted = nullptr;
        ASSERT_EQ(1u, ::ExtractIconExW(icon.substr(0, comma).c_str(), _wtoi(icon.c_str() + comma + 1), &extracted,
                                       nullptr, 1));
        // The same icon is loaded by resource id, whereas the shell's way above goes by position
        // in the executable. Equal pixels show that the registered index points at the intended
        // resource, which would break if icons were added or reordered in the resources.
        HICON resource = static_cast<HICON>(
            ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(type.iconResource), IMAGE_ICON, 32, 32, 0));
        ASSERT_NE(nullptr, resource);
        EXPECT_TRUE(IconPixels(extracted) == IconPixels(resource)) << "the shell shows the type's own icon";
        ::DestroyIcon(extracted);
        ::DestroyIcon(resource);
    }
}

TEST_F(DocumentFilesTest, TheRegisteredOpenCommandOpensTheFileInTheProgram)
{
    // The first application runs through its exit just to write the registration; the command is
    // then read back as the shell would read it.
    CloseTestApplication(*m_app);
    m_app->ExitInstance();
    // Assigning a new pointer directly would construct the second application while the first
    // still existed, so the old one is destroyed beforehand.
    m_app.reset();
    std::wstring command = ReadClassesValue(L"TessaformQuillet.Document\\shell\\open\\command");
    const size_t placeholder = command.find(L"%1");
    ASSERT_NE(std::wstring::npos, placeholder);
    // The spaces in both the folder and the file name make the test depend on the quotes in the
    // registered command.
    const std::wstring opened = m_folder.File(L"a folder with spaces\\double clicked.kvd");
    ASSERT_TRUE(::CreateDirectoryW(m_folder.File(L"a folder with spaces").c_str(), nullptr));
    ASSERT_TRUE(::CopyFileW(m_folder.File(L"a.kvd").c_str(), opened.c_str(), FALSE));
    // Replaces the two characters %1 and leaves the quotes around them in place, as the shell does
    // on a double click.
    command.replace(placeholder, 2, opened);

    m_app = std::make_unique<CTestKavApp>();
    // The command line includes the program's own path as its first argument, so start-up has to
    // skip that and open only the file after it.
    m_app->commandLine = command.c_str();
    ASSERT_TRUE(Start());
    const std::vector<CKavDocument*> documents = Documents();
    ASSERT_EQ(1u, documents.size());
    EXPECT_TRUE(SamePath(documents[0]->GetPathName(), opened));
}
