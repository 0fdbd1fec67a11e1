#pragma once
// The stack bar's custom pages as stored in the registry: the value
// "ZYSPStackCustomPages" below the bar's own key, a class-library archive of
// a page count and each page's control id and caption.

#include "classlib/String.h"

#include <windows.h>

#include <vector>

class CArchive;

struct ZYSPStackPageEntry {
    int id = 0;
    CString caption;
};

struct ZYSPStackBarPages {
    std::vector<ZYSPStackPageEntry> pages;

    // int32 count, then per page int32 id and the caption as an archive string.
    void Write(CArchive& ar) const;
    // Reads what it can: a short record keeps the pages read before the
    // fault and rethrows it. A count beyond the custom page ids, or a page
    // whose id is no control id or is another page's, raises a bad index.
    void Read(CArchive& ar);
};

// The bar's key below path: "%sZYSPStackBar-%d", or with an index
// "%ssZYSPStackBar-%d%x" (the stored form carries an "s" after the path).
CString ZYSPStackBarKeyName(LPCTSTR path, int id, int index);

// The key path for a profile: the toolkit registry path of the section
// "ZYSPStackBars", or profile when given.
CString ZYSPStackBarSectionPath(LPCTSTR profile);

// The record under the bar's key; FALSE when the key cannot be written.
// Nothing is thrown: a failing archive ends the writing.
BOOL ZYSPSaveStackBarPages(LPCTSTR profile, int id, int index, const ZYSPStackBarPages& record);
// FALSE without the key or the value; otherwise TRUE with the pages read
// before the stored bytes end, and none at all when they are damaged.
BOOL ZYSPLoadStackBarPages(LPCTSTR profile, int id, int index, ZYSPStackBarPages& record);

// The toolkit's table of custom page ids, 61440 to 61539; other ids are not
// kept. Filled as stored pages are restored.
constexpr int kZYSPFirstCustomPageId = 61440;
constexpr int kZYSPCustomPageIdCount = 100;
void ZYSPMarkCustomPageId(int id);
bool ZYSPIsCustomPageIdTaken(int id);
void ZYSPClearCustomPageIds();
