#pragma once
// The class library's bar style bits as the toolkit's bars use them, and the
// toolkit's own capability bits.

#include "classlib/AfxRes.h"

#include "classlib/BarStyles.h"

// Capability bits of the toolkit's control-bar style.
#define ZYSP_CBRS_FLOAT       0x1
#define ZYSP_CBRS_AUTOHIDE    0x2
#define ZYSP_CBRS_RESIZE      0x4
#define ZYSP_CBRS_CLOSE       0x8
#define ZYSP_CBRS_AUTO_ROLLUP 0x10
