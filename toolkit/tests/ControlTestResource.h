#pragma once
// Ids of the control tests' dialog templates and their controls.

#define IDD_TEST_BUTTONS      310
#define IDC_BTN_PUSH          3101
#define IDC_BTN_CHECK         3102
#define IDC_BTN_RADIO1        3103
#define IDC_BTN_RADIO2        3104
#define IDC_BTN_RADIO3        3105
#define IDC_BTN_AFTER         3106
#define IDC_BTN_MENU          3107

#define IDD_TEST_KEY_ASSIGN   320
#define IDC_KEY_ASSIGN        3201
#define IDC_KEY_NEXT          3202
