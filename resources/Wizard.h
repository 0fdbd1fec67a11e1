#pragma once
// Ids of the report wizard's and the text properties sheet's resources
// (Wizard.rc): the three wizard pages with their side pictures and the
// structure page's button icons, and the Font and Paragraph pages.

// ---- The report wizard ----
#define IDD_WIZARD_CHOOSE_TEMPLATE   158
#define IDD_WIZARD_STRUCTURE         159
#define IDD_WIZARD_SECTIONS          160
#define IDB_WIZARD_CHOOSE_TEMPLATE   137
#define IDB_WIZARD_STRUCTURE         138
#define IDB_WIZARD_SECTIONS          139

// Controls the pages share.
#define IDC_WIZARD_PICTURE           1029
#define IDC_WIZARD_TREE              1010

// Choose Template.
#define IDC_WIZARD_TEMPLATES         1006
#define IDC_WIZARD_ADD_TEMPLATE      1007
#define IDC_WIZARD_REMOVE_TEMPLATE   1008
#define IDC_WIZARD_AUTHOR            1012
#define IDC_WIZARD_TITLE             1043
#define IDC_WIZARD_COMPANY           1014
#define IDC_WIZARD_SHOW_AT_STARTUP   1099

// Structure of Report.
#define IDC_WIZARD_COMMENT           1025
#define IDC_WIZARD_ADD_SECTION       1011
#define IDC_WIZARD_ADD_SUBSECTION    1018
#define IDC_WIZARD_REMOVE_SECTION    1019
#define IDC_WIZARD_MOVE_UP           1020
#define IDC_WIZARD_MOVE_DOWN         1021
#define IDC_WIZARD_MOVE_LEFT         1022
#define IDC_WIZARD_MOVE_RIGHT        1023
#define IDC_WIZARD_EDIT_NAME         1024
#define IDI_WIZARD_ADD_SECTION       235
#define IDI_WIZARD_ADD_SUBSECTION    236
#define IDI_WIZARD_REMOVE_SECTION    237
#define IDI_WIZARD_MOVE_UP           238
#define IDI_WIZARD_MOVE_DOWN         239
#define IDI_WIZARD_MOVE_LEFT         240
#define IDI_WIZARD_MOVE_RIGHT        241
#define IDI_WIZARD_EDIT_NAME         242

// Section Properties (its list is 1006, as Choose Template's).
#define IDC_WIZARD_PICTURES          1006
#define IDC_WIZARD_ADD_IMAGES        1016
#define IDC_WIZARD_REMOVE_IMAGES     1042

// ---- The text properties sheet ----
#define IDD_TEXT_FONT                173
#define IDD_TEXT_PARAGRAPH           174
#define IDC_TEXT_FONT_NAME           1056
#define IDC_TEXT_FONT_SIZE           1057
#define IDC_TEXT_COLOR               1058
#define IDC_TEXT_BACKGROUND_LABEL    1060
#define IDC_TEXT_BOLD                1101
#define IDC_TEXT_ITALIC              1100
#define IDC_TEXT_UNDERLINE           1102
#define IDC_TEXT_STRIKEOUT           1103
#define IDC_TEXT_ALIGN_LEFT          1104
#define IDC_TEXT_ALIGN_CENTRE        1105
#define IDC_TEXT_ALIGN_RIGHT         1106
#define IDC_TEXT_FIRST_LINE          1107
#define IDC_TEXT_FROM_LEFT           1108
#define IDC_TEXT_FROM_RIGHT          1109
