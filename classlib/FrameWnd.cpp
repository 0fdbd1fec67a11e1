#include "classlib/FrameWnd.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)
