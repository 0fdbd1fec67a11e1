/*
 * Stores a pane record as nine LONG values and reads them back in the same order; nothing marks
 * the fields, so Write and Read must change together.
 */
#include "ZYSPDockingPaneRecord.h"

#include "classlib/Archive.h"

namespace {

void WriteRect(CArchive& ar, const CRect& rect)
{
    ar << static_cast<LONG>(rect.left) << static_cast<LONG>(rect.top) << static_cast<LONG>(rect.right)
       << static_cast<LONG>(rect.bottom);
}

CRect ReadRect(CArchive& ar)
{
    LONG left = 0, top = 0, right = 0, bottom = 0;
    ar >> left >> top >> right >> bottom;
    return CRect(left, top, right, bottom);
}

} // namespace

void ZYSPDockingPaneRecord::Write(CArchive& ar) const
{
    WriteRect(ar, recentFloatingRect);
    WriteRect(ar, recentDockedRect);
    // Any nonzero BOOL is stored as 1, and Read takes any nonzero value as TRUE.
    ar << static_cast<LONG>(floating ? 1 : 0);
}

void ZYSPDockingPaneRecord::Read(CArchive& ar)
{
    recentFloatingRect = ReadRect(ar);
    recentDockedRect = ReadRect(ar);
    LONG flag = 0;
    ar >> flag;
    floating = flag != 0;
}
