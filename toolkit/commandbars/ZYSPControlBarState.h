#pragma once
// What a movable bar keeps in the registry, as a plain record: read over the
// values it already holds (a missing value keeps its field) and written
// value by value.

#include "classlib/Geometry.h"

class CZYSPRegistry;

struct ZYSPControlBarState {
    int id = 0;
    CRect rectRecentFloat;
    CRect rectRecentDocked;
    DWORD recentFrameAlignment = 0;
    int recentRowIndex = 0;
    BOOL isFloating = FALSE;
    int mruWidth = 0x7FFF;
    int pinState = 0;

    // From the key open in registry.
    void Read(CZYSPRegistry& registry);
    // FALSE when any value could not be written.
    BOOL Write(CZYSPRegistry& registry) const;
};
