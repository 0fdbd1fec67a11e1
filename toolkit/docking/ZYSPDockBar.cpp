#include "ZYSPDockBar.h"

IMPLEMENT_DYNAMIC(CZYSPDockBar, CZYSPBaseControlBar)
