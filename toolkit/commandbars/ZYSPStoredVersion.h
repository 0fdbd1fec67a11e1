#pragma once
// What the bars read of the workspace that loads and saves them: the version
// of the state it read from the registry, and whether it keeps each
// toolbar's resource layout beside the toolbar's buttons.

// The version this toolkit writes.
inline constexpr int kZYSPCurrentVersionMajor = 6;
inline constexpr int kZYSPCurrentVersionMinor = 3;

// -1, -1: nothing stored yet, which reads as the current version.
void ZYSPSetStoredVersion(int major, int minor);
int ZYSPGetStoredVersionMajor();
int ZYSPGetStoredVersionMinor();
// Whether the stored version is major.minor or later, the two compared as a
// pair (7.0 is later than 6.2).
bool ZYSPStoredVersionAtLeast(int major, int minor);

// Whether the application has a workspace at all: without one, nothing
// stored depends on its version.
void ZYSPSetWorkspacePresent(bool present);
bool ZYSPIsWorkspacePresent();

void ZYSPSetKeepOriginalItems(bool keep);
bool ZYSPKeepsOriginalItems();
