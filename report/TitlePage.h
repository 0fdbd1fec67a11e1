#pragma once
// The title page of a report: the title-page template's background, the
// logo in every logo frame, the five summary texts in their frames and the
// date.

#include "report/KavPageExport.h"
#include "report/ReportBuildData.h"

#include <string>

// Appends the title page; none when the document has no installed
// title-page template.
void AddTitlePage(const ReportBuildData& data, KavPageList& pages);

// The date (an OLE date, 0 for today) in the locale's long date format, at
// most 200 characters; empty when it cannot be written.
std::wstring FormatTitlePageDate(double date, LCID locale);
