#pragma once
// Ids of the bar tests' dialog templates and their controls.

#define IDD_TEST_BAR          300
#define IDD_TEST_BAR_BADINIT  301
#define IDC_BAR_COMBO         3001

// The property-sheet control's host dialog and pages.
#define IDD_TEST_SHEET_HOST   320
#define IDD_TEST_SHEET_PAGE1  321
#define IDD_TEST_SHEET_PAGE2  322
#define IDC_SHEET_PLACEHOLDER 3201
#define IDC_SHEET_PAGE_EDIT   3202

// A dialog whose toolbar opens toolkit popup menus.
#define IDD_TEST_MENU_DIALOG  330
#define IDC_MENU_DIALOG_EDIT  3301
