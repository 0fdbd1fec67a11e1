#pragma once
// The preview's page description for the pages it shows: "Page 1", or
// "Pages 1-2" when two show, from the print information's description.

#include "classlib/String.h"

class CPrintInfo;

// FALSE when there is no description for that many pages.
BOOL AfxFormatPreviewPageNumber(const CPrintInfo* pInfo, UINT nPage, UINT nPagesDisplayed, CString& text);
