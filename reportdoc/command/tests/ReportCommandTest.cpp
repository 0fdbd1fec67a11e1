// The report commands of the document as the menu and the pictures pane's
// button send them: the save dialog and the report properties are answered
// by a script thread, the reports are checked as files, and their opening is
// seen by the recorder registered with the shell.

#include "ReportCommandFixture.h"

#include "ProgressRecorder.h"
#include "TestFiles.h"

#include "base/images/ImageManager.h"
#include "document/model/DocProperties.h"
#include "document/model/Picture.h"
#include "document/model/Section.h"
#include "document/prefs/KavPrefs.h"
#include "reportdoc/res/ReportDialogs.h"

#include <algorithm>

namespace {

using ReportCommandTest = ReportDocumentFixture;

std::string Utf8(const std::wstring& text)
{
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), out.data(), size, nullptr, nullptr);
    return out;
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

// A report that cannot be written: false, nothing opened, and the chosen
// format is still remembered.
TEST_F(ReportCommandTest, AReportThatCannotBeWrittenIsNotOpened)
{
    host_.prefs->showReportProperties = false;
    // A folder where the file should go cannot be written over.
    const std::wstring taken = folder_.File(L"taken.pdf");
    ASSERT_TRUE(::CreateDirectoryW(taken.c_str(), nullptr));
    const struct {
        const char* name;
        std::wstring path;
        bool (CKavDocument::*write)(const std::wstring&);
    } cases[] = {
        {"pdf onto a folder", taken, &CKavDocument::ExportPDF},
        {"pdf into a missing folder", folder_.File(L"missing\\r.pdf"), &CKavDocument::ExportPDF},
        {"ppt into a missing folder", folder_.File(L"missing\\r.ppt"), &CKavDocument::ExportPowerPoint},
        {"html into a missing folder", folder_.File(L"missing\\r.html"), &CKavDocument::ExportHTML},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(((*doc_).*c.write)(c.path));
    }
    EXPECT_TRUE(FilesIn(taken).empty());

    // Through the command: the HTML writer cannot make its data folder where
    // a file of that name stands.
    const std::wstring blocked = folder_.File(L"blocked.html");
    ASSERT_TRUE(WriteFileBytes(folder_.File(L"blocked_data"), "a file"));
    host_.prefs->defaultExportFormat = CKavPrefs::kExportPdf;
    SaveDialogAnswer save;
    save.path = blocked;
    save.type = L"Html files";
    CDialogScript script([&](DWORD thread) { AnswerSaveDialog(thread, save); });
    doc_->GenerateReport(CKavPrefs::kExportHtml | CKavPrefs::kExportPowerPoint | CKavPrefs::kExportPdf,
                         CKavPrefs::kExportPdf);
    script.Finish();
    EXPECT_TRUE(save.seen);
    EXPECT_FALSE(Exists(blocked));
    EXPECT_EQ(CKavPrefs::kExportHtml, host_.prefs->defaultExportFormat);

    // Nothing was opened: a report that was would have been noted by now.
    for (const auto& c : cases)
        EXPECT_EQ(L"", WaitForShellOpen(c.path, std::chrono::seconds(3)));
    EXPECT_EQ(L"", WaitForShellOpen(blocked, std::chrono::seconds(1)));
}

}  // namespace

// The PDF writer's window starts at ten steps a page; once the pages are
// collected its range becomes the pages done plus a step per content
// stream, font and picture to write. The presentation's window names the
// file and steps after the master, each slide and the persist directory.
TEST_F(ReportCommandTest, ThePdfAndPresentationWritersShowTheirProgress)
{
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

// A damaged JPEG in a report was left out of the PDF without a word: the
// report now names it in its error list and writes nothing for it.
TEST_F(ReportCommandTest, APictureThatCannotBeReadIsLeftOutOfTheReportAndNamedInItsErrorList)
{
    auto countImages = [](const std::string& pdf) {
        size_t count = 0;
        for (size_t at = 0; (at = pdf.find("/Subtype /Image", at)) != std::string::npos; ++at)
            ++count;
        return count;
    };
    const std::wstring whole = folder_.File(L"whole.pdf");
    ASSERT_TRUE(doc_->ExportPDF(whole));
    const size_t images = countImages(ReadFileBytes(whole));
    ASSERT_GT(images, 0u);

    // The report's first picture, and a JPEG cut short beside it.
    CQVRefPtr<CKavSection> section = doc_->GetRoot();
    while (section->GetPictures().empty() && !section->GetChildren().empty())
        section = section->GetChildren().front();
    ASSERT_FALSE(section->GetPictures().empty());
    const std::wstring damaged = folder_.File(L"cut short.jpg");
    ASSERT_TRUE(WriteFileBytes(damaged, std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20)));
    CQVRefPtr<CKavPicture> picture(new CKavPicture(section));
    picture->SetImageId(static_cast<int32_t>(GetImageManager().AddImageFile(damaged)));
    picture->SetDescription(L"damaged");
    ASSERT_TRUE(doc_->InsertPictures({picture}, 0, section, true));

    std::vector<std::wstring> lines;
    CDialogScript script([&](DWORD thread) {
        HWND errors = WaitForThreadWindow(thread, DialogTitled(L"Errors"));
        ASSERT_NE(nullptr, errors);
        lines.push_back(WindowText(::GetDlgItem(errors, 1175)));
        HWND list = ::GetDlgItem(errors, 1174);
        const int count = static_cast<int>(::SendMessageW(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            std::wstring line(static_cast<size_t>(::SendMessageW(list, LB_GETTEXTLEN, i, 0)), L'\0');
            ::SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line.data()));
            lines.push_back(line);
        }
        PressButton(errors, IDOK);
    });
    const std::wstring report = folder_.File(L"report.pdf");
    EXPECT_TRUE(doc_->ExportPDF(report));
    script.Finish();
    EXPECT_EQ((std::vector<std::wstring>{L"These pictures cannot be read and are left out of the report:",
                                         L"Cannot read the picture " + damaged}),
              lines);
    EXPECT_EQ(images, countImages(ReadFileBytes(report)));
}
