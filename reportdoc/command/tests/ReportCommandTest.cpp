// The report commands of the document as the menu and the pictures pane's
// button send them: the save dialog and the report properties are answered
// by a script thread, the reports are checked as files, and their opening is
// seen by the recorder registered with the shell.

#include "ReportCommandFixture.h"

#include "ProgressRecorder.h"
#include "TestFiles.h"
#include "TestPictures.h"

#include "base/images/ImageManager.h"
#include "base/io/FileHelpers.h"
#include "base/win/SystemErrorText.h"
#include "document/model/DocProperties.h"
#include "document/model/Picture.h"
#include "document/model/Section.h"
#include "document/prefs/KavPrefs.h"
#include "reportdoc/ScopedProgress.h"
#include "reportdoc/res/ReportDialogs.h"

#include <algorithm>
#include <functional>

namespace {

using ReportCommandTest = ReportDocumentFixture;

std::string Utf8(const std::wstring& text)
{
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

// The slides' stream of a presentation, whole.
std::string PresentationStream(const std::wstring& path)
{
    IStorage* storage = nullptr;
    if (FAILED(::StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &storage)))
        return {};
    std::string bytes;
    IStream* stream = nullptr;
    if (SUCCEEDED(storage->OpenStream(L"PowerPoint Document", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream))) {
        char buffer[4096];
        ULONG read = 0;
        while (SUCCEEDED(stream->Read(buffer, sizeof buffer, &read)) && read > 0)
            bytes.append(buffer, read);
        stream->Release();
    }
    storage->Release();
    return bytes;
}

bool Exists(const std::wstring& path)
{
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The three menu commands, each writing its report into a folder of the
// sample; the outside tools check the files afterwards. The PDF's name is
// outside the ANSI code page: it is written and opened under that name.
TEST_F(ReportCommandTest, ThreeCommandsWriteAndOpenTheirReports)
{
    host_.prefs->showReportProperties = true;
    const struct {
        UINT command;
        int32_t kind;
        const wchar_t* folder;
        const wchar_t* name;
        const wchar_t* type;
        const wchar_t* proposed;
    } cases[] = {
        {kIdGenerateReportPdf, CKavPrefs::kExportPdf, L"pdf", L"\u65e5\u672c \u0436 report.pdf", L"Portable Document",
         L"Trip.pdf"},
        {kIdGenerateReportHtml, CKavPrefs::kExportHtml, L"html", L"Report.html", L"Html files", L"Trip.html"},
        {kIdGenerateReportPowerPoint, CKavPrefs::kExportPowerPoint, L"ppt", L"Report.ppt", L"Document PowerPoint",
         L"Trip.ppt"},
    };
    int pageCount = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf8(c.name));
        const std::wstring folder = SampleFolder(c.folder);
        const std::wstring path = folder + L"\\" + c.name;
        ::DeleteFileW(path.c_str());
        ::DeleteFileW((path + L".opened").c_str());
        host_.prefs->defaultExportFormat = 0;
        const int shownBefore = host_.reportPropertiesShown;

        SaveDialogAnswer save;
        save.path = path;
        ReportPropertiesAnswer properties;
        CDialogScript script([&](DWORD thread) {
            AnswerSaveDialog(thread, save);
            AnswerReportProperties(thread, properties);
        });
        ASSERT_TRUE(SendCommand(c.command));
        script.Finish();
        EXPECT_TRUE(script.ScriptEnded());

        // Each command offers its own format only, and proposes the title.
        ASSERT_EQ(1u, save.types.size());
        EXPECT_EQ(0u, save.types[0].find(c.type));
        EXPECT_EQ(c.proposed, save.proposed);
        EXPECT_TRUE(properties.seen);
        EXPECT_EQ(shownBefore + 1, host_.reportPropertiesShown);

        ASSERT_TRUE(Exists(path));
        EXPECT_EQ(c.kind, host_.prefs->defaultExportFormat);
        EXPECT_EQ(path, WaitForShellOpen(path)) << "the report was not opened with the shell";
        EXPECT_FALSE(doc_->IsModified()) << "unchanged boxes and OK changed the document";
        pageCount = doc_->GetPageCount();
        EXPECT_GT(pageCount, 2);
    }
    // The HTML writer leaves its data folder beside the frameset.
    EXPECT_TRUE(Exists(SampleFolder(L"html") + L"\\Report_data"));
    // The page count of the layout, for the outside tools.
    ASSERT_TRUE(WriteFileBytes(SampleFolder(L"") + L"pages.txt", std::to_string(pageCount) + "\n"));
}

// The pictures pane's button offers all three kinds with the default format
// preselected; choosing HTML writes HTML, whatever was preselected.
TEST_F(ReportCommandTest, TheChosenFormatDecidesNotThePreselectedOne)
{
    host_.prefs->showReportProperties = false;
    host_.prefs->defaultExportFormat = CKavPrefs::kExportPdf;
    const std::wstring base = folder_.File(L"chosen");
    SaveDialogAnswer save;
    save.path = base;
    save.type = L"Html files";
    CDialogScript script([&](DWORD thread) { AnswerSaveDialog(thread, save); });
    doc_->GenerateReport(CKavPrefs::kExportHtml | CKavPrefs::kExportPowerPoint | CKavPrefs::kExportPdf,
                         host_.prefs->defaultExportFormat);
    script.Finish();

    ASSERT_EQ(3u, save.types.size());
    EXPECT_EQ(0, host_.reportPropertiesShown) << "the preferences do not ask for the dialog";
    EXPECT_TRUE(Exists(base + L".html")) << "no HTML frameset";
    EXPECT_TRUE(Exists(base + L"_data"));
    EXPECT_FALSE(Exists(base + L".pdf"));
    EXPECT_EQ(CKavPrefs::kExportHtml, host_.prefs->defaultExportFormat);
    EXPECT_EQ(base + L".html", WaitForShellOpen(base + L".html"));
}

// Cancel in either dialog: no file, no change to the preferences, the
// document's options or its modified flag, even with boxes clicked first.
TEST_F(ReportCommandTest, CancellingEitherDialogWritesNothingAndChangesNothing)
{
    const std::wstring before = DumpProperties(doc_->GetProperties());
    const struct {
        const char* name;
        bool cancelSave;
    } cases[] = {{"save dialog", true}, {"report properties", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host_.prefs->showReportProperties = true;
        host_.prefs->defaultExportFormat = CKavPrefs::kExportPowerPoint;
        const std::wstring folder = folder_.File(L"cancel");
        ::CreateDirectoryW(folder.c_str(), nullptr);
        SaveDialogAnswer save;
        if (!c.cancelSave)
            save.path = folder + L"\never.pdf";
        ReportPropertiesAnswer properties;
        properties.clicks = {IDC_REPORT_GRAYSCALE, IDC_REPORT_TITLE_PAGE, IDC_REPORT_SHOW_AGAIN};
        properties.button = IDCANCEL;
        CDialogScript script([&](DWORD thread) {
            AnswerSaveDialog(thread, save);
            if (!c.cancelSave)
                AnswerReportProperties(thread, properties);
        });
        ASSERT_TRUE(SendCommand(kIdGenerateReportPdf));
        script.Finish();
        EXPECT_TRUE(save.seen);
        EXPECT_EQ(!c.cancelSave, properties.seen);
        EXPECT_TRUE(FilesIn(folder).empty());
        EXPECT_EQ(CKavPrefs::kExportPowerPoint, host_.prefs->defaultExportFormat);
        EXPECT_TRUE(host_.prefs->showReportProperties);
        EXPECT_EQ(before, DumpProperties(doc_->GetProperties()));
        EXPECT_FALSE(doc_->IsModified());
        EXPECT_EQ(0, doc_->grayscaleNotes);
    }
}

// What OK in the report properties does to the document: the boxes show the
// options, a changed option is stored and marks the document modified, a
// changed grayscale default also tells the panes; "Show this dialog again"
// is a preference only.
TEST_F(ReportCommandTest, ReportPropertiesStoreTheirChangesOnOk)
{
    CKavDocProperties& options = doc_->GetProperties();
    const struct {
        const char* name;
        std::vector<int> clicks;
        bool modified;
        int grayscaleNotes;
        bool showAgain;
    } cases[] = {
        {"nothing clicked", {}, false, 0, true},
        {"a box clicked twice", {IDC_REPORT_CONTENTS, IDC_REPORT_CONTENTS}, false, 0, true},
        {"title page", {IDC_REPORT_TITLE_PAGE}, true, 0, true},
        {"grayscale only", {IDC_REPORT_GRAYSCALE}, true, 1, true},
        {"descriptions and watermarks", {IDC_REPORT_DESCRIPTIONS, IDC_REPORT_WATERMARKS}, true, 0, true},
        {"show again only", {IDC_REPORT_SHOW_AGAIN}, false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host_.prefs->showReportProperties = true;
        doc_->SetModifiedFlag(FALSE);
        doc_->grayscaleNotes = 0;
        const bool titlePage = options.GetInsertTitlePage(), contents = options.GetInsertContents(),
                   numbering = options.GetNumberSections(), grayscale = options.GetGrayscale(),
                   watermarks = options.GetInsertWatermark(), descriptions = options.GetUseDescriptions();
        const auto clicked = [&](int id) { return int(std::count(c.clicks.begin(), c.clicks.end(), id)) % 2 == 1; };

        const std::wstring path = folder_.File(L"options.pdf");
        SaveDialogAnswer save;
        save.path = path;
        ReportPropertiesAnswer properties;
        properties.clicks = c.clicks;
        CDialogScript script([&](DWORD thread) {
            AnswerSaveDialog(thread, save);
            AnswerReportProperties(thread, properties);
        });
        ASSERT_TRUE(SendCommand(kIdGenerateReportPdf));
        script.Finish();
        ASSERT_TRUE(properties.seen);

        const struct {
            int id;
            bool before, after;
        } boxes[] = {
            {IDC_REPORT_TITLE_PAGE, titlePage, options.GetInsertTitlePage()},
            {IDC_REPORT_CONTENTS, contents, options.GetInsertContents()},
            {IDC_REPORT_NUMBERING, numbering, options.GetNumberSections()},
            {IDC_REPORT_GRAYSCALE, grayscale, options.GetGrayscale()},
            {IDC_REPORT_WATERMARKS, watermarks, options.GetInsertWatermark()},
            {IDC_REPORT_DESCRIPTIONS, descriptions, options.GetUseDescriptions()},
        };
        for (const auto& box : boxes) {
            EXPECT_EQ(box.before, properties.shown[box.id]) << "box " << box.id << " did not show its option";
            EXPECT_EQ(box.before != clicked(box.id), box.after) << "box " << box.id;
        }
        EXPECT_TRUE(properties.shown[IDC_REPORT_SHOW_AGAIN]);
        EXPECT_EQ(c.modified, doc_->IsModified() != FALSE);
        EXPECT_EQ(c.grayscaleNotes, doc_->grayscaleNotes);
        EXPECT_EQ(c.showAgain, host_.prefs->showReportProperties);
        EXPECT_TRUE(Exists(path));
        ::DeleteFileW(path.c_str());
    }
}

// With "Show this dialog again" cleared and OK, the next report goes
// straight from the save dialog to the writer.
TEST_F(ReportCommandTest, ClearingShowAgainSkipsTheDialogNextTime)
{
    host_.prefs->showReportProperties = true;
    const std::wstring first = folder_.File(L"first.ppt"), second = folder_.File(L"second.ppt");
    SaveDialogAnswer save;
    save.path = first;
    ReportPropertiesAnswer properties;
    properties.clicks = {IDC_REPORT_SHOW_AGAIN};
    CDialogScript script([&](DWORD thread) {
        AnswerSaveDialog(thread, save);
        AnswerReportProperties(thread, properties);
    });
    ASSERT_TRUE(SendCommand(kIdGenerateReportPowerPoint));
    script.Finish();
    EXPECT_TRUE(Exists(first));
    EXPECT_FALSE(host_.prefs->showReportProperties);
    EXPECT_EQ(1, host_.reportPropertiesShown);

    SaveDialogAnswer again;
    again.path = second;
    CDialogScript next([&](DWORD thread) { AnswerSaveDialog(thread, again); });
    ASSERT_TRUE(SendCommand(kIdGenerateReportPowerPoint));
    next.Finish();
    EXPECT_TRUE(Exists(second));
    EXPECT_EQ(1, host_.reportPropertiesShown) << "the dialog came again";
    EXPECT_EQ(second, WaitForShellOpen(second));
}

// The message a report that cannot be written shows: the file or folder
// and the system's reason.
std::wstring NotWrittenText(const std::wstring& path, DWORD code)
{
    return L"The report cannot be written:\n" + path + L"\n\n" + SystemErrorText(code);
}

// A report that cannot be written: false, nothing opened, the user told
// which file or folder and why, and the chosen format is still remembered.
TEST_F(ReportCommandTest, AReportThatCannotBeWrittenIsNotOpened)
{
    host_.prefs->showReportProperties = false;
    using Export = bool (CKavDocument::*)(const std::wstring&);
    const struct {
        const wchar_t* name;
        Export write;
    } writers[] = {
        {L"r.pdf", &CKavDocument::ExportPDF},
        {L"r.ppt", &CKavDocument::ExportPowerPoint},
        {L"r.html", &CKavDocument::ExportHTML},
    };
    std::vector<std::wstring> tried;
    for (const auto& writer : writers) {
        const std::vector<UnwritablePlace> places = UnwritablePlaces(folder_.Path(), writer.name);
        ASSERT_EQ(3u, places.size()) << "no folder that refuses new files";
        for (const UnwritablePlace& place : places) {
            SCOPED_TRACE(Utf8(writer.name) + " in " + place.what);
            // The HTML writer makes its data folder first, and writes its
            // frameset last.
            std::wstring failed = place.path;
            if (failed.ends_with(L".html") && !IsExistingFolder(failed))
                failed = failed.substr(0, failed.size() - 5) + L"_data";
            bool told = false;
            CDialogScript script([&](DWORD thread) {
                HWND box = WaitForThreadWindow(thread, MessageBoxShowing(NotWrittenText(failed, place.code)));
                ASSERT_NE(nullptr, box) << "no message named the file and the reason";
                told = WindowText(box) == L"Tessaform Quillet";
                PressButton(box, IDOK);
            });
            EXPECT_FALSE(((*doc_).*writer.write)(place.path));
            script.Finish();
            EXPECT_TRUE(script.ScriptEnded());
            EXPECT_TRUE(told);
            tried.push_back(place.path);
        }
        EXPECT_TRUE(FilesIn(folder_.File(writer.name)).empty());
    }

    // Through the command: the HTML writer cannot make its data folder where
    // a file of that name stands.
    const std::wstring blocked = folder_.File(L"blocked.html");
    ASSERT_TRUE(WriteFileBytes(folder_.File(L"blocked_data"), "a file"));
    host_.prefs->defaultExportFormat = CKavPrefs::kExportPdf;
    SaveDialogAnswer save;
    save.path = blocked;
    save.type = L"Html files";
    bool told = false;
    CDialogScript script([&](DWORD thread) {
        AnswerSaveDialog(thread, save);
        HWND box = WaitForThreadWindow(
            thread, MessageBoxShowing(NotWrittenText(folder_.File(L"blocked_data"), ERROR_ALREADY_EXISTS)));
        ASSERT_NE(nullptr, box);
        told = true;
        PressButton(box, IDOK);
    });
    doc_->GenerateReport(CKavPrefs::kExportHtml | CKavPrefs::kExportPowerPoint | CKavPrefs::kExportPdf,
                         CKavPrefs::kExportPdf);
    script.Finish();
    EXPECT_TRUE(save.seen);
    EXPECT_TRUE(told);
    EXPECT_FALSE(Exists(blocked));
    EXPECT_EQ(CKavPrefs::kExportHtml, host_.prefs->defaultExportFormat);

    // Nothing was opened: a report that was would have been noted by now.
    EXPECT_EQ(L"", WaitForShellOpen(blocked, std::chrono::seconds(3)));
    for (const std::wstring& path : tried)
        EXPECT_FALSE(WasShellOpened(path));
}

}  // namespace

// The PDF writer's window starts at ten steps a page; once the pages are
// collected its range becomes the pages done plus a step per content
// stream, font and picture to write. The presentation's window names the
// file and steps after the master, each slide and the persist directory.
TEST_F(ReportCommandTest, ThePdfAndPresentationWritersShowTheirProgress)
{
    const ScopedProgress::ShownAtOnce shown;
    {
        ProgressRecorder progress;
        ASSERT_TRUE(progress.IsRecording());
        const std::wstring path = folder_.File(L"progress.pdf");
        ASSERT_TRUE(doc_->ExportPDF(path));
        const int pages = doc_->GetPageCount();
        ASSERT_GT(pages, 0);
        EXPECT_EQ(std::vector<std::wstring>{L"Generating Report..."}, progress.Texts());
        // The window's own ranges come first; the writer's start at ten steps a page.
        int first = progress.Find(ProgressEvent::Range);
        while (first >= 0 && progress.events[size_t(first)].second != 10 * pages)
            first = progress.Find(ProgressEvent::Range, size_t(first) + 1);
        ASSERT_GE(first, 0) << "no range of ten steps a page";
        const int second = progress.Find(ProgressEvent::Range, size_t(first) + 1);
        ASSERT_GE(second, 0) << "the range was not set again after collecting the pages";
        EXPECT_EQ(pages, progress.Count(ProgressEvent::Step, size_t(first), size_t(second)));
        ASSERT_LT(size_t(second) + 1, progress.events.size());
        EXPECT_EQ(ProgressEvent::Position, progress.events[size_t(second) + 1].kind);
        EXPECT_EQ(pages, progress.events[size_t(second) + 1].first);
        const int written = progress.Count(ProgressEvent::Step, size_t(second));
        EXPECT_GT(written, pages) << "no step for the fonts";
        EXPECT_EQ(0, progress.events[size_t(second)].first);
        EXPECT_EQ(pages + written, progress.events[size_t(second)].second);
        EXPECT_EQ(path, WaitForShellOpen(path));
    }
    {
        ProgressRecorder progress;
        const std::wstring path = folder_.File(L"progress.ppt");
        ASSERT_TRUE(doc_->ExportPowerPoint(path));
        const int pages = doc_->GetPageCount();
        EXPECT_EQ(std::vector<std::wstring>{L"Generating report progress.ppt"}, progress.Texts());
        int last = -1;
        for (int at = progress.Find(ProgressEvent::Range); at >= 0;
             at = progress.Find(ProgressEvent::Range, size_t(at) + 1))
            last = at;
        ASSERT_GE(last, 0) << "no progress window";
        EXPECT_EQ(1, progress.events[size_t(last)].first);
        EXPECT_EQ(pages + 2, progress.events[size_t(last)].second);
        EXPECT_EQ(pages + 2, progress.Count(ProgressEvent::Step, size_t(last)));
        EXPECT_EQ(path, WaitForShellOpen(path));
    }
}

// Damaged JPEGs in a report were left out of the PDF without a word: every
// writer now names them in the report's error list and writes nothing for
// them, neither a picture nor a copy or link of the file.
TEST_F(ReportCommandTest, PicturesThatCannotBeReadAreLeftOutOfEveryReportAndNamedInItsErrorList)
{
    // A real JPEG, cut short and with garbage after its header.
    CImageManager& images = GetImageManager();
    const std::wstring bmp = folder_.File(L"pattern.bmp");
    ASSERT_TRUE(WriteFileBytes(bmp, MakePatternBmp(160, 120)));
    ImageExportRequest request(0, 0, L"JPG", 0, false);
    ASSERT_TRUE(images.EncodeImage(images.AddImageFile(bmp), &request));
    const std::string jpeg(reinterpret_cast<const char*>(request.GetBytes()), request.GetSize());
    const DamagedJpegs damaged = DamageJpeg(jpeg);
    ASSERT_FALSE(damaged.cutShort.empty());
    const std::wstring cut = folder_.File(L"cut short.jpg");
    const std::wstring garbage = folder_.File(L"garbage after the header.jpg");
    const std::string& cutBytes = damaged.cutShort;
    const std::string& garbageBytes = damaged.garbageAfterHeader;
    ASSERT_TRUE(WriteFileBytes(cut, cutBytes));
    ASSERT_TRUE(WriteFileBytes(garbage, garbageBytes));

    auto count = [](const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size())
            ++n;
        return n;
    };
    // Everything a writer wrote for a report at path: the file itself (the
    // slides' stream of a presentation) and the files of the folder beside
    // it, the HTML pages' data or the presentation's pictures.
    auto written = [](const std::wstring& path) {
        std::vector<std::string> files{path.ends_with(L".ppt") ? PresentationStream(path) : ReadFileBytes(path)};
        const std::wstring stem = path.substr(0, path.rfind(L'.'));
        for (const std::wstring& folder : {stem + L"_data\\", stem + L"_Images\\"}) {
            WIN32_FIND_DATAW found{};
            HANDLE find = ::FindFirstFileW((folder + L"*").c_str(), &found);
            if (find == INVALID_HANDLE_VALUE)
                continue;
            do {
                if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                    files.push_back(ReadFileBytes(folder + found.cFileName));
            } while (::FindNextFileW(find, &found));
            ::FindClose(find);
        }
        return files;
    };
    auto wide = [](const std::wstring& text) {
        return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
    };
    // What claims a picture in each kind of report: a PDF image, an HTML
    // IMG tag, a presentation's link to the picture's file.
    struct Writer {
        const char* name;
        const wchar_t* file;
        bool (CKavDocument::*exporter)(const std::wstring&);
        std::function<size_t(const std::vector<std::string>&)> pictures;
    };
    const Writer writers[] = {
        {"PDF", L".pdf", &CKavDocument::ExportPDF,
         [&](const std::vector<std::string>& files) { return count(files[0], "/Subtype /Image"); }},
        {"HTML", L".html", &CKavDocument::ExportHTML,
         [&](const std::vector<std::string>& files) {
             size_t n = 0;
             for (const std::string& file : files)
                 n += count(file, "_image");
             return n;
         }},
        {"PowerPoint", L".ppt", &CKavDocument::ExportPowerPoint,
         [&](const std::vector<std::string>& files) {
             // The pictures are JPEGs, linked as copies beside the presentation.
             return count(files[0], wide(L".jpg"));
         }},
    };
    // Two good pictures beside the report's first picture give each report
    // its pictures and its pages; then their files are the damaged ones.
    CQVRefPtr<CKavSection> section = doc_->GetRoot();
    while (section->GetPictures().empty() && !section->GetChildren().empty())
        section = section->GetChildren().front();
    ASSERT_FALSE(section->GetPictures().empty());
    CKavCommander::PictureList added;
    for (const wchar_t* name : {L"good one.jpg", L"good two.jpg"}) {
        ASSERT_TRUE(WriteFileBytes(folder_.File(name), jpeg));
        CQVRefPtr<CKavPicture> picture(new CKavPicture(section));
        picture->SetImageId(static_cast<int32_t>(images.AddImageFile(folder_.File(name))));
        picture->SetDescription(L"damaged");
        added.push_back(picture);
    }
    ASSERT_TRUE(doc_->InsertPictures(added, 0, section, true));
    std::vector<size_t> before;
    for (const Writer& writer : writers) {
        SCOPED_TRACE(writer.name);
        const std::wstring path = folder_.File(std::wstring(L"whole") + writer.file);
        ASSERT_TRUE((doc_.get()->*writer.exporter)(path));
        before.push_back(writer.pictures(written(path)));
        ASSERT_GE(before.back(), 3u);
        EXPECT_EQ(path, WaitForShellOpen(path));
    }
    added[0]->SetImageId(static_cast<int32_t>(images.AddImageFile(cut)));
    added[1]->SetImageId(static_cast<int32_t>(images.AddImageFile(garbage)));

    for (size_t i = 0; i < std::size(writers); ++i) {
        const Writer& writer = writers[i];
        SCOPED_TRACE(writer.name);
        std::vector<std::wstring> lines;
        int shown = 0;
        CDialogScript script([&](DWORD thread) {
            HWND errors = WaitForThreadWindow(thread, DialogTitled(L"Errors"));
            ASSERT_NE(nullptr, errors);
            ++shown;
            lines.push_back(WindowText(::GetDlgItem(errors, 1175)));
            HWND list = ::GetDlgItem(errors, 1174);
            const int rows = static_cast<int>(::SendMessageW(list, LB_GETCOUNT, 0, 0));
            for (int row = 0; row < rows; ++row) {
                std::wstring line(static_cast<size_t>(::SendMessageW(list, LB_GETTEXTLEN, row, 0)), L'\0');
                ::SendMessageW(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(line.data()));
                lines.push_back(line);
            }
            PressButton(errors, IDOK);
        });
        const std::wstring path = folder_.File(std::wstring(L"report") + writer.file);
        EXPECT_TRUE((doc_.get()->*writer.exporter)(path));
        script.Finish();
        EXPECT_EQ(1, shown);
        EXPECT_EQ((std::vector<std::wstring>{L"These pictures cannot be read and are left out of the report:",
                                             L"Cannot read the picture " + cut,
                                             L"Cannot read the picture " + garbage}),
                  lines);
        const std::vector<std::string> files = written(path);
        EXPECT_EQ(before[i] - 2, writer.pictures(files));
        for (const std::string& file : files) {
            EXPECT_EQ(0u, count(file, wide(L"cut short"))) << "the presentation links the damaged file";
            EXPECT_EQ(std::string::npos, file.find(cutBytes)) << "the damaged file was copied";
            EXPECT_EQ(std::string::npos, file.find(garbageBytes)) << "the damaged file was copied";
        }
        EXPECT_EQ(path, WaitForShellOpen(path));
    }
}
