/*
 * Keeps the numbers of the dialog tests in separate ranges: 200 to 208 for the IDD names, 220 and
 * 221 for the IDR names, and 1001 upwards for the IDC names.
 */
#pragma once
// Ids of the test program's dialog templates and their controls.

#define IDD_TEST_UPDATE      200
#define IDD_TEST_DDX         201
#define IDD_TEST_BADINIT     202
#define IDD_TEST_PANE        203
#define IDD_TEST_PAGE1       204
#define IDD_TEST_PAGE2       205
#define IDD_TEST_PAGE3       206
#define IDD_TEST_HOST        207
#define IDD_TEST_FILEPANE    208
#define IDR_TEST_DLGINIT_OVERRUN      220
#define IDR_TEST_DLGINIT_UNTERMINATED 221

#define IDC_APPLY_CMD        1001
#define IDC_E_INT            1010
#define IDC_E_UINT           1011
#define IDC_E_BYTE           1012
#define IDC_E_DOUBLE         1013
#define IDC_E_TEXT           1014
#define IDC_CHECK            1015
// The three numbers follow each other without a gap, as calls taking a first and last id, such as
// CheckRadioButton, need.
#define IDC_RADIO1           1016
#define IDC_RADIO2           1017
#define IDC_RADIO3           1018
#define IDC_LIST             1019
#define IDC_COMBO_INIT       1020
#define IDC_AFTER_RADIOS     1021
#define IDC_PANE_COMBO       1030
#define IDC_PAGE_EDIT        1040
#define IDC_SHEET_PLACE      1050
#define IDC_FILEPANE_CHECK   1060
#define IDC_MISSING          1999
