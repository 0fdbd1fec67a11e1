/*
 * Plays the application and the user for the report tests. SetUp registers a recorder as the
 * shell's viewer, installs the host and opens a saved sample document; a test then starts a report
 * while a script thread waits for the dialogs and answers them. The answer structures carry the
 * input as well as what was seen, so a test reads them after its script has ended. A report opened
 * through the shell gets a note beside it, named after the report with ".opened" added, and the
 * tests wait for that note.
 */
#include "ReportCommandFixture.h"

#include "FormatListFixture.h"
#include "TestFiles.h"

#include "base/graphics/GdiPlus.h"
#include "base/io/FormatInfo.h"
#include "classlib/CmdTarget.h"
#include "document/prefs/KavPrefs.h"
#include "reportdoc/command/ExportPropDlg.h"
#include "reportdoc/res/ReportDialogs.h"

#include <cstdlib>

ReportHost::ReportHost(const std::wstring& programFolder)
    : prefs(std::make_unique<CKavPrefs>(programFolder)), formats(MakeProgramFormats())
{
}

// Defined here because destroying the unique_ptr members needs the complete types, and the header
// only forward-declares CZYFormatInfo.
ReportHost::~ReportHost() = default;

bool ReportHost::RunReportPropertiesDialog(CKavDocProperties& properties, bool& changed, bool& grayscaleChanged)
{
    // Counted before the dialog runs, so a cancelled one counts too.
    ++reportPropertiesShown;
    return RunExportPropDlg(properties, *prefs, nullptr, changed, grayscaleChanged);
}

namespace {

std::wstring ProgramFolder()
{
    wchar_t path[MAX_PATH] = L"";
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    // Keeps the trailing backslash, so a file name can be appended directly: C:\t\a.exe gives
    // C:\t\. Without a backslash, npos + 1 wraps to 0 and the result is empty.
    return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

bool SetDefaultValue(const std::wstring& key, const std::wstring& value)
{
    HKEY hKey = nullptr;
    if (::RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &hKey, nullptr) !=
        ERROR_SUCCESS)
        return false;
    // The null name selects the key's default value. The size is in bytes and includes the
    // terminator: a class name of 24 characters is stored as 25 * 2 = 50 bytes.
    const LONG result = ::RegSetValueExW(hKey, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                         DWORD((value.size() + 1) * sizeof(wchar_t)));
    ::RegCloseKey(hKey);
    return result == ERROR_SUCCESS;
}

std::string Utf8(const std::wstring& text)
{
    // The first call only measures. The length is passed explicitly, so no terminator is counted
    // or written into the string.
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

}  // namespace

void RegisterShellRecorder()
{
    const wchar_t kClass[] = L"Quillet.TestReportViewer";
    // Both the program and %1 are quoted, so a path with spaces reaches the recorder as one
    // argument.
    const std::wstring command = L"\"" + ProgramFolder() + L"report_shell_open_recorder.exe\" \"%1\"";
    ASSERT_TRUE(SetDefaultValue(std::wstring(kClass) + L"\\shell\\open\\command", command));
    for (const wchar_t* extension : {L".pdf", L".ppt", L".html", L".htm"})
        ASSERT_TRUE(SetDefaultValue(extension, kClass)) << extension;
}

std::wstring WaitForShellOpen(const std::wstring& path, std::chrono::milliseconds deadline)
{
    const std::wstring note = path + L".opened";
    // Read until it reads: the recorder's rename shows the note while the
    // mover still holds it open for deletion, and it cannot be opened then.
    // A note is never empty.
    std::string text;
    // The last read stays in text for the conversion below. Running out of time gives an empty
    // string, which is how a test checks that nothing was opened.
    if (!WaitFor([&] { return !(text = ReadFileBytes(note)).empty(); }, deadline))
        return {};
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring opened(size_t(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), opened.data(), size);
    return opened;
}

bool WasShellOpened(const std::wstring& path)
{
    // Looks once without waiting, so a false result means something only after the recorder has
    // had time to write its note.
    return ::GetFileAttributesW((path + L".opened").c_str()) != INVALID_FILE_ATTRIBUTES;
}

void AnswerSaveDialog(DWORD thread, SaveDialogAnswer& answer)
{
    HWND dialog = WaitForThreadWindow(thread, IsFileDialog);
    ASSERT_NE(nullptr, dialog);
    answer.seen = true;
    // The dialog fills the name box once it has laid itself out.
    WaitFor([&] { return !FileNameBoxText(dialog).empty(); }, std::chrono::seconds(60));
    // Read before anything is typed, and so also recorded when the answer is Cancel.
    answer.proposed = FileNameBoxText(dialog);
    answer.types = FileTypes(dialog);
    if (answer.path.empty()) {
        PressButton(dialog, IDCANCEL);
        return;
    }
    if (!answer.type.empty()) {
        // As a click in the type box's list does.
        int index = -1;
        // The wanted type need only be the start of an entry, since "Html files" may be followed
        // by more text. If several entries match, the last one wins.
        for (size_t i = 0; i < answer.types.size(); ++i)
            if (answer.types[i].find(answer.type) == 0)
                index = int(i);
        ASSERT_GE(index, 0) << "no type " << Utf8(answer.type);
        PickFileType(dialog, index);
    }
    // Looked up before OK is pressed, because afterwards the new report itself may already stand
    // at this path.
    const bool replacing = ::GetFileAttributesW(answer.path.c_str()) != INVALID_FILE_ATTRIBUTES;
    TypeFileName(dialog, answer.path);
    PressButton(dialog, IDOK);
    // The dialog asks whether to replace a file that is there already.
    if (!replacing)
        return;
    // The question belongs to the same thread as the save dialog, so it is told apart by its
    // different handle and its Yes button.
    HWND confirm = WaitForThreadWindow(
        thread, [dialog](HWND h) { return h != dialog && IsDialogClass(h) && ::GetDlgItem(h, IDYES); });
    ASSERT_NE(nullptr, confirm) << "no question whether to replace the file";
    PressButton(confirm, IDYES);
}

const std::vector<int>& ReportPropertyBoxes()
{
    static const std::vector<int> boxes = {IDC_REPORT_TITLE_PAGE, IDC_REPORT_CONTENTS,    IDC_REPORT_NUMBERING,
                                           IDC_REPORT_GRAYSCALE,  IDC_REPORT_WATERMARKS,  IDC_REPORT_SHOW_AGAIN,
                                           IDC_REPORT_DESCRIPTIONS};
    return boxes;
}

void AnswerReportProperties(DWORD thread, ReportPropertiesAnswer& answer)
{
    HWND dialog = WaitForThreadWindow(thread, DialogTitled(L"Report Properties"));
    ASSERT_NE(nullptr, dialog);
    answer.seen = true;
    // The states are taken before the first click, so they show what the document's options put
    // into the boxes.
    for (int id : ReportPropertyBoxes())
        answer.shown[id] = ::SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
    // A click on an automatic check box turns it over and tells the dialog.
    for (int id : answer.clicks) {
        // Each entry turns the box over from its current state, so an id listed twice ends where
        // it began.
        HWND box = ::GetDlgItem(dialog, id);
        ASSERT_NE(nullptr, box) << id;
        const bool checked = ::SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
        ::SendMessageW(box, BM_SETCHECK, checked ? BST_UNCHECKED : BST_CHECKED, 0);
        ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(box));
    }
    PressButton(dialog, answer.button);
}

void ReportDocumentFixture::SetUp()
{
    RegisterShellRecorder();
    StartupGdiPlus();
    // Installed before the document is created and opened, so the host is there for whatever the
    // document asks of it.
    KavSetDocumentHost(&host_);
    BuildSampleDocument(source_);
    GivePicturesFiles(source_, pictures_);
    fixture_ = folder_.File(L"Trip.kvd");
    ASSERT_FALSE(SaveDocumentBytes(source_, fixture_).empty());
    doc_ = std::make_unique<CCountingReportDocument>();
    ASSERT_TRUE(doc_->OnOpenDocument(fixture_.c_str()));
    doc_->SetPathName(fixture_.c_str(), FALSE);
    // The save dialog proposes the title plus the format's extension, here Trip.pdf for a PDF.
    doc_->SetTitle(L"Trip");
}

void ReportDocumentFixture::TearDown()
{
    // The document goes first, while the host and GDI+ that it may use are still there. This also
    // runs after a failed SetUp, when doc_ may be null.
    doc_.reset();
    KavSetDocumentHost(nullptr);
    ShutdownGdiPlus();
}

std::wstring ReportDocumentFixture::SampleFolder(const wchar_t* subfolder)
{
    std::wstring folder;
    // A variable that is set but empty counts as unset.
    if (const wchar_t* sample = _wgetenv(L"QUILLET_REPORT_COMMAND_SAMPLE"); sample && *sample) {
        folder = sample;
        for (wchar_t& c : folder)
            if (c == L'/')
                c = L'\\';
        ::CreateDirectoryW(folder.c_str(), nullptr);
    } else {
        folder = folder_.File(L"sample");
        ::CreateDirectoryW(folder.c_str(), nullptr);
    }
    folder += L"\\";
    // CreateDirectoryW makes one level at a time, hence a call for each. An empty subfolder leaves
    // the trailing backslash, so SampleFolder(L"") + L"pages.txt" is a valid path.
    folder += subfolder;
    ::CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

bool ReportDocumentFixture::SendCommand(UINT id)
{
    // The command runs inside this call, dialogs included, so the script thread must be started
    // beforehand.
    return doc_->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr) != FALSE;
}

