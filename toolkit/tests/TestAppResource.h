#pragma once
// Resources of the toolkit test application: the main frame and the document
// type (menu, accelerators, strings) and the toolbars from ToolkitTestToolbars.h.

#define IDR_TKAPP_MAINFRAME   500
#define IDR_TKAPP_DOCTYPE     501
#define ID_TKAPP_COUNT        41101   // an accelerator command the frame counts
