// The report command of the document: the file and format, the report
// properties, then the writer of the chosen format over the document's own
// layout.

#include "reportdoc/KavDocument.h"

#include "base/win/ShellHelpers.h"
#include "base/win/SystemErrorText.h"
#include "framework/ActiveView.h"
#include "classlib/View.h"
#include "document/files/LoadErrorReport.h"
#include "document/files/XmlErrorDlg.h"
#include "document/model/DocProperties.h"
#include "document/prefs/KavPrefs.h"
#include "reportdoc/ScopedProgress.h"
#include "report/ReportBuildData.h"
#include "report/html/KavHTMLExp.h"
#include "report/pdf/PdfExporter.h"
#include "report/ppt/PPTWriter.h"

#include "base/images/ImageManager.h"

#include <initializer_list>

namespace {

// A message with its %s filled in order by the values (a value's own "%s"
// stays as it is).
std::wstring FillIn(const std::wstring& format, std::initializer_list<std::wstring> values)
{
    std::wstring text;
    size_t from = 0;
    for (const std::wstring& value : values) {
        const size_t at = format.find(L"%s", from);
        if (at == std::wstring::npos)
            break;
        text.append(format, from, at - from).append(value);
        from = at + 2;
    }
    return text.append(format, from, std::wstring::npos);
}

} // namespace

void CKavDocument::OnGenerateReportPdf()
{
    GenerateReport(CKavPrefs::kExportPdf, CKavPrefs::kExportPdf);
}

void CKavDocument::OnGenerateReportHtml()
{
    GenerateReport(CKavPrefs::kExportHtml, CKavPrefs::kExportHtml);
}

void CKavDocument::OnGenerateReportPowerPoint()
{
    GenerateReport(CKavPrefs::kExportPowerPoint, CKavPrefs::kExportPowerPoint);
}

void CKavDocument::GenerateReport(int32_t offeredKinds, int32_t preselectedKind)
{
    // A note being typed is part of the report.
    CommitPendingEdits(false);
    std::wstring path;
    int32_t kind = 0;
    if (!AskSavePath(offeredKinds, preselectedKind, GetTitle().GetString(), path, &kind))
        return;
    if (!ShowReportPropertiesDialog())
        return;
    // No part of the dialogs stays on screen while the report is written.
    IKavDocumentHost* host = KavGetDocumentHost();
    if (CWnd* view = GetActiveFrameView(host ? host->GetMainWindow() : nullptr); view && view->GetSafeHwnd())
        ::RedrawWindow(view->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);

    // The chosen format decides, not the command.
    switch (kind) {
    case CKavPrefs::kExportHtml:
        ExportHTML(path);
        break;
    case CKavPrefs::kExportPowerPoint:
        ExportPowerPoint(path);
        break;
    case CKavPrefs::kExportPdf:
        ExportPDF(path);
        break;
    default:
        return;
    }
    Prefs().defaultExportFormat = kind;
}

std::vector<KavUnreadablePicture> CKavDocument::TakeOutUnreadablePictures()
{
    return ::TakeOutUnreadablePictures(pages_, GetImageManager());
}

void CKavDocument::ReportUnreadablePictures(const std::vector<KavUnreadablePicture>& pictures)
{
    if (pictures.empty())
        return;
    std::vector<std::wstring> lines;
    for (const KavUnreadablePicture& picture : pictures)
        lines.push_back(FillIn(picture.missing ? KavLoadSaveText(kIdsCannotOpenFile)
                                               : KavLoadSaveText(kIdsCannotReadPicture),
                               {picture.path}));
    CXmlErrorDlg errors(CWnd::FromHandle(OwnerWindow()));
    errors.ShowErrorList(KavDocumentText(kIdsPicturesLeftOut), lines);
}

bool CKavDocument::ExportPDF(const std::wstring& path)
{
    if (!BuildPages(false))
        return false;
    const std::vector<KavUnreadablePicture> unreadable = TakeOutUnreadablePictures();
    const ReportBuildData data = MakeReportBuildData(GetProperties(), currentSection_);
    ScopedProgress progress(OwnerWindow(), KavDocumentText(kIdsGeneratingReport).c_str());
    progress.Window()->SetRange(0, 10 * GetPageCount());
    // The writer and the shell take the wide path: a report named outside
    // the ANSI code page is written and opened under its own name.
    PdfExporter exporter;
    const bool written = exporter.ExportPages(pages_, data, path, progress.Window());
    progress.Hide();
    FinishReport(written, exporter.GetWriteError(), unreadable, path);
    return written;
}

bool CKavDocument::ExportHTML(const std::wstring& path)
{
    ScopedProgress progress(OwnerWindow(), KavDocumentText(kIdsGeneratingReport).c_str());
    // The writer opens its frameset with the shell itself.
    CKavHTMLExp writer;
    const bool withContents = GetProperties().GetInsertContents();
    std::vector<KavUnreadablePicture> unreadable;
    auto layout = [&](KavPageList&) {
        BuildPages(false);
        unreadable = TakeOutUnreadablePictures();
        progress.Window()->SetRange(0, 2 * GetPageCount() + (withContents ? 5 : 4));
    };
    const bool written = writer.Export(GetProperties(), layout, pages_, path, progress.Window());
    progress.Hide();
    FinishReport(written, writer.GetWriteError(), unreadable, {});
    return written;
}

bool CKavDocument::ExportPowerPoint(const std::wstring& path)
{
    if (!BuildPages(false))
        return false;
    const std::vector<KavUnreadablePicture> unreadable = TakeOutUnreadablePictures();
    const ReportBuildData data = MakeReportBuildData(GetProperties(), currentSection_);
    const size_t slash = path.find_last_of(L"\\/");
    const std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    ScopedProgress progress(OwnerWindow(), (L"Generating report " + name).c_str());
    // A step after the master, each slide and the persist directory.
    progress.Window()->SetRange(1, GetPageCount() + 2);
    progress.Window()->SetStep(1);
    PPTWriter writer;
    writer.SetProgress(progress.Window());
    const bool written = writer.ExportPages(data, path, pages_);
    progress.Hide();
    FinishReport(written, writer.GetWriteError(), unreadable, path);
    return written;
}

void CKavDocument::FinishReport(bool written, const ReportWriteError& error,
                                const std::vector<KavUnreadablePicture>& unreadable, const std::wstring& openPath)
{
    if (written) {
        ReportUnreadablePictures(unreadable);
        if (!openPath.empty())
            OpenWithShell(openPath, {}, SW_SHOWNORMAL);
        return;
    }
    // No page: the layout has said so already.
    if (error.Failed())
        ShowMessage(FillIn(KavDocumentText(kIdsReportNotWritten), {error.path, SystemErrorText(error.code)}),
                    MB_OK | MB_ICONWARNING);
}
