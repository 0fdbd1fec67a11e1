/*
 * Stores and reloads a floating frame's record as nine LONGs whose order in Write and Read must
 * match, since nothing in the stream names a field. Read fetches all nine before assigning, so an
 * archive exception leaves the record unchanged.
 */
#include "ZYSPMiniFrameRecord.h"

#include "classlib/Archive.h"

void ZYSPMiniFrameRecord::Write(CArchive& ar) const
{
    ar << static_cast<LONG>(style);
    ar << static_cast<LONG>(rect.left) << static_cast<LONG>(rect.top) << static_cast<LONG>(rect.right)
       << static_cast<LONG>(rect.bottom);
    ar << static_cast<LONG>(visible ? 1 : 0) << static_cast<LONG>(barId) << static_cast<LONG>(captionButtons)
       << static_cast<LONG>(pinned ? 1 : 0);
}

void ZYSPMiniFrameRecord::Read(CArchive& ar)
{
    LONG values[9] = {};
    for (LONG& value : values)
        ar >> value;
    style = static_cast<DWORD>(values[0]);
    rect = CRect(values[1], values[2], values[3], values[4]);
    visible = values[5] != 0;
    barId = values[6];
    captionButtons = values[7];
    pinned = values[8] != 0;
}
