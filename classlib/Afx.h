#pragma once
// The whole class library.

#include "classlib/Module.h"
#include "classlib/Object.h"
#include "classlib/String.h"
#include "classlib/Exceptions.h"
#include "classlib/Geometry.h"
#include "classlib/Sync.h"
#include "classlib/CmdTarget.h"
#include "classlib/GdiObject.h"
#include "classlib/DC.h"
#include "classlib/Menu.h"
#include "classlib/ImageList.h"
#include "classlib/Wnd.h"
#include "classlib/FrameWnd.h"
#include "classlib/WinThread.h"
#include "classlib/WinApp.h"
