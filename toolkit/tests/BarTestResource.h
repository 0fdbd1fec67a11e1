#pragma once
// Ids of the bar tests' dialog templates and their controls.

#define IDD_TEST_BAR          300
#define IDD_TEST_BAR_BADINIT  301
#define IDC_BAR_COMBO         3001
