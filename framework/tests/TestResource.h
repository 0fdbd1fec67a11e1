#pragma once
// Resource ids of the framework's test program.

#define IDR_TEST_CONTEXT_MENU 300
#define ID_TEST_CONTEXT_FIRST 40001
#define ID_TEST_CONTEXT_SECOND 40002

#define IDB_TEST_BUTTON_NORMAL 310
#define IDB_TEST_BUTTON_FOCUS 311
#define IDB_TEST_BUTTON_PRESSED 312
