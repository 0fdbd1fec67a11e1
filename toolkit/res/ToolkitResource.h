#pragma once
// Ids of the toolkit's own resources.

#define IDS_ZYSP_SELECT_IMAGE        16001
#define IDS_ZYSP_ENTER_TEXT          16002
#define IDS_ZYSP_CANT_CREATE_IMAGE   16003
#define IDS_ZYSP_CANT_PASTE_IMAGE    16004
#define IDS_ZYSP_MENU_BAR            16006
#define IDS_ZYSP_CANT_CUSTOMIZE_MENU 16007
#define IDS_ZYSP_INTERNAL_ERROR      16008
#define IDS_ZYSP_UNASSIGNED          16009
#define IDS_ZYSP_CANT_COPY_IMAGE     16010
#define IDS_ZYSP_NEW_MENU            16014
#define IDS_ZYSP_NEW                 16017
#define IDS_ZYSP_DELETE              16020
#define IDS_ZYSP_MOVE_ITEM_UP        16021
#define IDS_ZYSP_MOVE_ITEM_DOWN      16022
#define IDS_ZYSP_TOOL_FILE_FILTER    16023
#define IDS_ZYSP_TOO_MANY_TOOLS      16024
#define IDS_ZYSP_EXPAND              16025
#define IDS_ZYSP_MORE_BUTTONS        16026
#define IDS_ZYSP_DRAG_TO_FLOAT       16028
#define IDS_ZYSP_CLOSE               16032
#define IDS_ZYSP_AUTO_HIDE           16033
#define IDS_ZYSP_SCROLL_LEFT         16034
#define IDS_ZYSP_SCROLL_RIGHT        16035
#define IDS_ZYSP_TOO_MANY_TOOLBARS   16243

// The editable list's button images: New, Delete, Move Item Up, Move Item Down.
#define IDB_ZYSP_EDITLIST_NEW        16929
#define IDB_ZYSP_EDITLIST_DELETE     16930
#define IDB_ZYSP_EDITLIST_UP         16931
#define IDB_ZYSP_EDITLIST_DOWN       16932

// The standard menu images: 24 glyphs of 9 x 9, black on magenta.
#define IDB_ZYSP_MENU_IMAGES         16129
