#pragma once
// Resource ids the framework uses: its own pictures and cursors, linked into
// every program that uses the framework, and the link cursor that the
// application may carry. The framework's cursors are cursor images kept as
// RCDATA (see make_framework_resources.py): a CURSOR statement here, beside
// the class library's cursors, makes the linker fail.

#define IDB_THUMBNAIL_PLACEHOLDER 100
#define IDC_LINK_HAND 927

// The autoscroll window's three images.
#define IDB_AUTOSCROLL_ORIGIN 905
// The autoscroll cursors: the direction a tick scrolls, then the still
// cursors of the allowed directions.
#define IDC_AUTOSCROLL_UP 906
#define IDC_AUTOSCROLL_UP_RIGHT 907
#define IDC_AUTOSCROLL_RIGHT 908
#define IDC_AUTOSCROLL_DOWN_RIGHT 909
#define IDC_AUTOSCROLL_DOWN 910
#define IDC_AUTOSCROLL_DOWN_LEFT 911
#define IDC_AUTOSCROLL_LEFT 912
#define IDC_AUTOSCROLL_UP_LEFT 913
#define IDC_AUTOSCROLL_HORZ 916
#define IDC_AUTOSCROLL_VERT 924
#define IDC_AUTOSCROLL_ALL 925
// The first and last id of the cursors (those between the named ones show
// both directions).
#define IDC_AUTOSCROLL_FIRST 906
#define IDC_AUTOSCROLL_LAST 925
