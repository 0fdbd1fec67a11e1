/*
 * Numbers the dialogs of the General, Title page and Page tabs and the controls on them. Including
 * Watermarks.h lets one include supply the ids of all five pages.
 */
#pragma once
// Ids of the document properties sheet's pages (DocProperties.rc; the
// Watermarks and Generate Report pages are in Watermarks.rc).

#include "resources/Watermarks.h"

#define IDD_DOCPROP_GENERAL          166
#define IDD_DOCPROP_TITLE_PAGE       167
// 168 and 169 are taken by the two pages in Watermarks.h.
#define IDD_DOCPROP_PAGE             170

// ---- General ----
#define IDC_DOCPROP_TITLE            1043
#define IDC_DOCPROP_SUBJECT          1044
#define IDC_DOCPROP_AUTHOR           1012
#define IDC_DOCPROP_COMPANY          1014
#define IDC_DOCPROP_DESCRIPTION      1015
#define IDC_DOCPROP_SAVE_INSIDE      1045
#define IDC_DOCPROP_SAVE_LINKS       1046

// ---- Title page ----
#define IDC_DOCPROP_TEMPLATES        1006
#define IDC_DOCPROP_LOGO_PREVIEW     1029
// 1015 is also IDC_DOCPROP_DESCRIPTION on the General page. A control id is looked up within its
// own dialog, so only controls of one page need different numbers.
#define IDC_DOCPROP_INSERT_LOGO      1015
#define IDC_DOCPROP_BROWSE_LOGO      1016
#define IDC_DOCPROP_INSERT_DATE      1017

// ---- Page ----
#define IDC_DOCPROP_SAME_AS_PRINTER  1059
#define IDC_DOCPROP_PREDEFINED       1060
#define IDC_DOCPROP_CUSTOM           1061
#define IDC_DOCPROP_SIZES            1062
#define IDC_DOCPROP_WIDTH            1063
#define IDC_DOCPROP_HEIGHT           1064
#define IDC_DOCPROP_PORTRAIT         1065
#define IDC_DOCPROP_LANDSCAPE        1066
#define IDC_DOCPROP_PRINT_SETUP      1166
