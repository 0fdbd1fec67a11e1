#pragma once
// Resource ids of the text panel's test program.

#define IDR_TEXT_TEST_MENU 300
#define ID_TEXT_TEST_FIRST 40001
#define ID_TEXT_TEST_SECOND 40002

#define IDR_TEXT_TEST_ACCEL 301
#define ID_TEXT_TEST_NEXT_SECTION 40011
#define ID_TEXT_TEST_UP_SECTION 40012
