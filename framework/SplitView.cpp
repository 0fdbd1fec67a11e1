/*
 * Supplies the run-time class data that lets CQVSplitView be created dynamically.
 */
#include "framework/SplitView.h"

IMPLEMENT_DYNCREATE(CQVSplitView, CQVView)
