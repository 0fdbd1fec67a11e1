#pragma once
// Ids of the frame and document tests' resources.

#define IDR_TEST_MAINFRAME   300
#define IDR_TEST_TEXTTYPE    301
#define IDR_TEST_NOTETYPE    302

#define ID_TEST_ROUTE        0x8101
#define ID_TEST_TEXT_ONLY    0x8102
#define ID_TEST_NOTE_ONLY    0x8103
#define ID_TEST_TEMPLATE_KEY 0x8104

#define IDD_TEST_DIALOGBAR   303
#define ID_TEST_BAR_BUTTON   0x8105
