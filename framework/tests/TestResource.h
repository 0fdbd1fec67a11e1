#pragma once
// Resource ids of the framework's test program.

#define IDR_TEST_CONTEXT_MENU 300
#define ID_TEST_CONTEXT_FIRST 40001
#define ID_TEST_CONTEXT_SECOND 40002

#define IDB_TEST_BUTTON_NORMAL 310
#define IDB_TEST_BUTTON_FOCUS 311
#define IDB_TEST_BUTTON_PRESSED 312

#define IDR_TEST_REPORTTYPE 320
#define IDR_TEST_TEMPLATETYPE 321

#define IDB_TEST_PICTURE_WIDE 330
#define IDB_TEST_PICTURE_SMALL 331

#define IDD_TEST_CONTROLS_PANE 340
#define IDD_TEST_CONTROLS_BADINIT 341
#define IDD_TEST_CONTROLS_PLAIN 342
#define IDC_PANE_TREE 1001
#define IDC_PANE_LIST 1002
#define IDC_PANE_COMBO 1003
#define IDC_PANE_MISSING 1009
#define IDB_TEST_SCROLL_STRIP 350

#define IDR_TEST_MAINFRAME 360
#define ID_TEST_WINDOW_CASCADE 40010

// The application toolbar manager's three bars and their names.
#define IDR_TEST_BAR_MAIN 370
#define IDR_TEST_BAR_EDIT 371
#define IDR_TEST_BAR_FORMAT 372
#define IDS_TEST_BAR_MAIN 373
#define IDS_TEST_BAR_EDIT 374
#define IDS_TEST_BAR_FORMAT 375
#define ID_TEST_BAR_FIRST 40100

// The framework application tests: the default-settings scripts, a
// document type, the menu of the toolbars, and the splash picture.
#define IDR_TEST_SETTINGS_SCRIPT 380
#define IDR_TEST_SETTINGS_MALFORMED 381
#define IDR_TEST_APP_DOCTYPE 382
#define IDR_TEST_APP_MAINFRAME 383
#define IDR_TEST_TOOLBAR_MENU 384
#define ID_TEST_TOOLBAR_MENU_ITEM 40200
