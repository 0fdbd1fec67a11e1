#pragma once
// A plain-text listing of a laid-out report, one line per page and per
// placed object (running numbers left out, since they differ from run to
// run), for tests and for looking at a layout by eye.

#include "report/KavPageExport.h"

#include <string>

// UTF-8 text; every line ends with a line feed.
std::string DumpPages(const KavPageList& pages);
