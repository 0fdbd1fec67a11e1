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

// The icon of a user tool whose program gives none, as icon image data.
#define IDR_ZYSP_USER_TOOL_ICON      16931

// The standard menu images: 24 glyphs of 9 x 9, black on magenta.
#define IDB_ZYSP_MENU_IMAGES         16129

// The colour dialog and its two pages.
#define IDD_ZYSP_COLOR_DIALOG        16961
#define IDD_ZYSP_COLOR_PAGE_STANDARD 16962
#define IDD_ZYSP_COLOR_PAGE_CUSTOM   16963
#define IDC_ZYSP_COLOR_RED           16964
#define IDC_ZYSP_COLOR_GREEN         16965
#define IDC_ZYSP_COLOR_BLUE          16966
#define IDC_ZYSP_COLOR_LUM           16967
#define IDC_ZYSP_COLOR_SAT           16968
#define IDC_ZYSP_COLOR_HUE           16969
#define IDC_ZYSP_COLOR_PLACEHOLDER   16970
#define IDC_ZYSP_COLOR_GRAY          16972
#define IDC_ZYSP_COLOR_LUMBAR        16973
#define IDC_ZYSP_COLOR_HEX           16974
#define IDC_ZYSP_COLOR_HUE_SPIN      16976
#define IDC_ZYSP_COLOR_SAT_SPIN      16977
#define IDC_ZYSP_COLOR_LUM_SPIN      16978
#define IDC_ZYSP_COLOR_RED_SPIN      16979
#define IDC_ZYSP_COLOR_GREEN_SPIN    16980
#define IDC_ZYSP_COLOR_BLUE_SPIN     16981
// The preview of the dialog and the spectrum of the custom page.
#define IDC_ZYSP_COLOR               16662

// The print preview's toolbar (resource and bitmap), and the two-page button
// it carries, whose image the page-count button takes while one page shows.
#define IDR_ZYSP_PRINT_PREVIEW       16960
#define ID_ZYSP_PREVIEW_TWOPAGE      16959

// The button appearance dialog.
#define IDD_ZYSP_BUTTON_APPEARANCE   16132
#define IDC_ZYSP_BUTTON_TEXT         16500
#define IDC_ZYSP_IMAGE_ONLY          16505
#define IDC_ZYSP_TEXT_ONLY           16506
#define IDC_ZYSP_IMAGE_AND_TEXT      16507
#define IDC_ZYSP_USER_IMAGES         16508
#define IDC_ZYSP_NEW_IMAGE           16509
#define IDC_ZYSP_EDIT_IMAGE          16510
#define IDC_ZYSP_USER_IMAGE          16529
#define IDC_ZYSP_DEFAULT_IMAGE       16530
#define IDC_ZYSP_APPEARANCE_PREVIEW  16531
#define IDC_ZYSP_DESCRIPTION         16603

// The button image editor, its tool bar (toolbar and bitmap), its tools and
// their cursors (raw cursor images, made into cursors at run time).
#define IDD_ZYSP_IMAGE_EDITOR        16133
#define IDC_ZYSP_EDITOR_DRAW_AREA    16513
#define IDC_ZYSP_EDITOR_COLORS       16516
#define IDC_ZYSP_EDITOR_PREVIEW      16519
#define IDC_ZYSP_EDITOR_TOOLS        16533
#define IDR_ZYSP_IMAGE_EDITOR_TOOLS  16138
#define IDC_ZYSP_CURSOR_RECTANGLE    16140
#define IDC_ZYSP_CURSOR_ELLIPSE      16141
#define IDC_ZYSP_CURSOR_FILL         16142
#define IDC_ZYSP_CURSOR_LINE         16143
#define IDC_ZYSP_CURSOR_PENCIL       16144
#define IDC_ZYSP_CURSOR_PICK_COLOR   16145
#define ID_ZYSP_IMAGE_FILL           16901
#define ID_ZYSP_IMAGE_PENCIL         16902
#define ID_ZYSP_IMAGE_PICK_COLOR     16903
#define ID_ZYSP_IMAGE_LINE           16904
#define ID_ZYSP_IMAGE_RECTANGLE      16905
#define ID_ZYSP_IMAGE_ELLIPSE        16906
#define ID_ZYSP_IMAGE_COPY           16907
#define ID_ZYSP_IMAGE_PASTE          16908
#define ID_ZYSP_IMAGE_CLEAR          16909

// The customise context menu of a toolbar button and its commands.
#define IDR_ZYSP_BUTTON_MENU         16102
#define ID_ZYSP_BUTTON_RESET         16910
#define ID_ZYSP_BUTTON_COPY_IMAGE    16911
#define ID_ZYSP_BUTTON_DELETE        16912
#define ID_ZYSP_BUTTON_APPEARANCE    16913
#define ID_ZYSP_BUTTON_IMAGE         16914
#define ID_ZYSP_BUTTON_TEXT          16915
#define ID_ZYSP_BUTTON_IMAGE_TEXT    16916
#define ID_ZYSP_BUTTON_START_GROUP   16917
#define ID_ZYSP_BUTTON_NEW_MENU      16918

// The cursors of a customise button drag (raw cursor images).
#define IDC_ZYSP_DRAG_DELETE         16133
#define IDC_ZYSP_DRAG_MOVE           16146
#define IDC_ZYSP_DRAG_COPY           16004
