/*
 * Keeps the workspace's facts in plain variables for the whole program; the setters only store, so
 * a change shows at the next query.
 */
#include "ZYSPStoredVersion.h"

#include <utility>

namespace {

int storedMajor = -1;
int storedMinor = -1;
bool keepOriginalItems = false;
bool workspacePresent = false;

} // namespace

void ZYSPSetStoredVersion(int major, int minor)
{
    storedMajor = major;
    storedMinor = minor;
}

int ZYSPGetStoredVersionMajor()
{
    return storedMajor;
}

int ZYSPGetStoredVersionMinor()
{
    return storedMinor;
}

bool ZYSPStoredVersionAtLeast(int major, int minor)
{
    // Nothing stored compares as 6.3: asking for 6.2 gives true, for 7.0 false. A single -1 does
    // not count as nothing stored.
    if (storedMajor == -1 && storedMinor == -1)
        return std::pair(kZYSPCurrentVersionMajor, kZYSPCurrentVersionMinor) >= std::pair(major, minor);
    return std::pair(storedMajor, storedMinor) >= std::pair(major, minor);
}

void ZYSPSetKeepOriginalItems(bool keep)
{
    keepOriginalItems = keep;
}

bool ZYSPKeepsOriginalItems()
{
    return keepOriginalItems;
}

void ZYSPSetWorkspacePresent(bool present)
{
    workspacePresent = present;
}

bool ZYSPIsWorkspacePresent()
{
    return workspacePresent;
}
