#pragma once
// Toolbar resources of toolkit_tests (type 241: version, image width and
// height, item count, then the command ids, 0 for a separator) and their
// bitmap (data/make_toolbar_fixture.py).

#define IDR_TEST_TOOLBAR          128   // 16 x 15, 15 items, 4 separators
#define IDR_TEST_TOOLBAR_GAINED   129   // the same with 41020 after the fourth item
#define IDR_TEST_TOOLBAR_SEPARATOR_FIRST 130
#define IDB_TEST_TOOLBAR          128   // eleven images

#define ID_TEST_NEW        41001
#define ID_TEST_OPEN       41002
#define ID_TEST_SAVE       41003
#define ID_TEST_CUT        41004
#define ID_TEST_COPY       41005
#define ID_TEST_PASTE      41006
#define ID_TEST_UNDO       41007
#define ID_TEST_REDO       41008
#define ID_TEST_PRINT      41009
#define ID_TEST_PREVIEW    41010
#define ID_TEST_HELP       41011
#define ID_TEST_GAINED     41020
