#pragma once
// The cursor a stack tab window shows over its page captions: made from the
// toolkit's data resource of that id, kept in the global data once made.

#define IDC_ZYSP_STACK_CAPTION 16919

#ifndef RC_INVOKED
#include <windows.h>

// Made from the resource module's data on first use; null when it cannot be.
HCURSOR ZYSPPageCaptionCursor();
#endif
