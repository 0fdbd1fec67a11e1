#pragma once
// Bringing a loaded layout's tabs back: panes a stored tree recorded as a
// tabbed pane's tabs leave wherever they stand now and join it again.

#include "classlib/List.h"

#include <windows.h>

class CWnd;
class CZYSPBaseControlBar;
class CZYSPBarContainerManager;
class CZYSPBaseTabbedBar;
class CZYSPDockManager;

// A bar shown as a tab of a tabbed pane leaves it for parent, with its
// caption back and shown.
void ZYSPTakeOutOfTab(CZYSPBaseControlBar* bar, CWnd* parent);

// The tab ids a loaded tree recorded for tabbed; null when it holds none.
const CList<UINT, UINT>* ZYSPSavedTabIDsOf(const CZYSPBarContainerManager* tree, CZYSPBaseTabbedBar* tabbed);

// Every pane the loaded tree recorded as a tab of tabbed leaves its tab (for
// parent), auto-hide mode, its slider or its floating frame and becomes a tab
// of tabbed; then tabbed takes the stored labels, states and active tab and
// lays itself out.
void ZYSPCollectSavedTabs(CZYSPDockManager& manager, CZYSPBaseTabbedBar* tabbed, const CZYSPBarContainerManager* tree,
                          CWnd* parent);
