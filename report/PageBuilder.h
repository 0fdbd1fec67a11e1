#pragma once
// One layout of a whole report: the title page, the contents pages and the
// pages of every section, for an export (the document's page size) or for
// printing (the printer's page size). The document keeps the page list and
// the start page and calls this for each output.

#include "report/ContentsMeasurer.h"
#include "report/KavPageExport.h"
#include "report/ReportBuildData.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

// String-table id of the message of an empty layout.
constexpr UINT kIdsNoPageForReport = 32900;

// The application's printer page size, tenths of a millimetre; 0 means
// unknown.
struct PrinterPageSize {
    int32_t width = 0;
    int32_t height = 0;
};

// What the layout needs of the program around it.
struct PageBuildServices {
    // The application's; a zero side becomes A4's and is written back.
    // Needed in print mode only.
    PrinterPageSize* printerSize = nullptr;
    // Measures the contents lines; null: the screen.
    IContentsMeasurer* contentsMeasurer = nullptr;
    // Shows a message box of the text and MB_ flags; may be unset.
    std::function<void(const std::wstring& text, UINT flags)> showMessage;
};

// Gives each zero side of the printer's paper A4's.
void FillUnknownPrinterSize(PrinterPageSize& printer);

// The page size of a layout in tenths of a millimetre: the document's in
// export mode, the printer's in print mode.
void GetLayoutPageSize(const ReportBuildData& data, bool printMode, PrinterPageSize* printerSize, double& width,
                       double& height);

// Replaces pages with a new layout and sets startPage to the first page of
// the current section (0 when it has none). False, after the warning
// "There is no page for report generating!", when no page was made.
bool BuildReportPages(const ReportBuildData& data, bool printMode, KavPageList& pages, int32_t& startPage,
                      const PageBuildServices& services);
