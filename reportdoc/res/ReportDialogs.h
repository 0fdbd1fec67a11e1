#pragma once
// Ids of the report command's dialog and its items.

#define IDD_REPORT_PROPERTIES       172
#define IDC_REPORT_TITLE_PAGE       1008
#define IDC_REPORT_CONTENTS         1051
#define IDC_REPORT_NUMBERING        1052
#define IDC_REPORT_GRAYSCALE        1053
#define IDC_REPORT_WATERMARKS       1098
#define IDC_REPORT_SHOW_AGAIN       1099
#define IDC_REPORT_DESCRIPTIONS     1136

// The HTML report's navigation images (type "MARVOK"), copied beside its
// pages; drawn by art/make_html_navigation.sh.
#define IDR_HTML_BACK               223
#define IDR_HTML_NEXT               224
#define IDR_HTML_BLANK              225
