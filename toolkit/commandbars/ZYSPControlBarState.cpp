/*
 * Moves a bar's saved state between the record and the registry key that the caller has opened.
 * Both directions go through the same value names, and the record's present contents act as
 * defaults when reading. Neither method opens or closes the key.
 */
#include "ZYSPControlBarState.h"

#include "toolkit/docking/ZYSPRegistry.h"

namespace {

// These names are the stored format: after a rename, values saved under the old name count as
// missing and their fields keep what they held.
const wchar_t kId[] = L"ID";
const wchar_t kRectRecentFloat[] = L"RectRecentFloat";
const wchar_t kRectRecentDocked[] = L"RectRecentDocked";
const wchar_t kRecentFrameAlignment[] = L"RecentFrameAlignment";
const wchar_t kRecentRowIndex[] = L"RecentRowIndex";
const wchar_t kIsFloating[] = L"IsFloating";
const wchar_t kMRUWidth[] = L"MRUWidth";
const wchar_t kPinState[] = L"PinState";

} // namespace

void ZYSPControlBarState::Read(CZYSPRegistry& registry)
{
    // Each read leaves its field alone when the value is missing.
    registry.Read(kId, id);
    // Read into a copy, so the field changes only when the read succeeds.
    RECT rect = rectRecentFloat;
    if (registry.Read(kRectRecentFloat, rect))
        rectRecentFloat = rect;
    rect = rectRecentDocked;
    if (registry.Read(kRectRecentDocked, rect))
        rectRecentDocked = rect;
    registry.Read(kRecentFrameAlignment, recentFrameAlignment);
    registry.Read(kRecentRowIndex, recentRowIndex);
    int floating = isFloating;
    // Any number other than 0 counts as floating; Write stores just 1 or 0.
    if (registry.Read(kIsFloating, floating))
        isFloating = floating != 0;
    registry.Read(kMRUWidth, mruWidth);
    registry.Read(kPinState, pinState);
}

BOOL ZYSPControlBarState::Write(CZYSPRegistry& registry) const
{
    BOOL written = registry.Write(kId, static_cast<DWORD>(id));
    // The &= does not short-circuit as && would: after one failed write the remaining values are
    // still tried.
    written &= registry.Write(kRectRecentFloat, static_cast<const RECT&>(rectRecentFloat));
    written &= registry.Write(kRectRecentDocked, static_cast<const RECT&>(rectRecentDocked));
    written &= registry.Write(kRecentFrameAlignment, recentFrameAlignment);
    written &= registry.Write(kRecentRowIndex, static_cast<DWORD>(recentRowIndex));
    written &= registry.Write(kIsFloating, static_cast<DWORD>(isFloating ? 1 : 0));
    written &= registry.Write(kMRUWidth, static_cast<DWORD>(mruWidth));
    written &= registry.Write(kPinState, static_cast<DWORD>(pinState));
    return written;
}
