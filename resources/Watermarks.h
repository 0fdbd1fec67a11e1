#pragma once
// Ids of the watermark and report-option resources (Watermarks.rc): the
// Watermarks and Generate Report pages of the document properties sheet,
// the watermark dialog, its place icons and their strings.

#define IDD_DOCPROP_WATERMARKS       168
#define IDD_DOCPROP_GENERATE_REPORT  169
#define IDD_WATERMARK_PROPERTIES     171

// ---- Watermarks page ----
#define IDC_WM_LIST                  1048
#define IDC_WM_ADD                   1049
#define IDC_WM_PROPERTIES            1050
#define IDC_WM_REMOVE                1051
#define IDC_WM_SHOW_ALL              1099
#define IDC_WM_PREVIEW               1029

// ---- Generate Report page ----
#define IDC_GR_TITLE_PAGE            1050
#define IDC_GR_CONTENTS              1051
#define IDC_GR_NUMBERING             1052
#define IDC_GR_GRAYSCALE             1053
#define IDC_GR_DESCRIPTIONS          1136
#define IDC_GR_USE_STYLES            1054
#define IDC_GR_WATERMARKS            1098
#define IDC_GR_STYLES                1055
#define IDC_GR_FONT                  1056
#define IDC_GR_SIZE                  1057
#define IDC_GR_COLOR                 1058
#define IDC_GR_BOLD                  1101
#define IDC_GR_ITALIC                1100
#define IDC_GR_UNDERLINE             1102
#define IDC_GR_LEFT                  1104
#define IDC_GR_CENTER                1105
#define IDC_GR_RIGHT                 1106

// ---- Watermark dialog ----
#define IDC_WMD_NAME                 1069
#define IDC_WMD_TYPE                 1070
#define IDC_WMD_PLACE_FIRST          1071   // the nine place boxes are 1071 to 1079
#define IDC_WMD_PLACE_LAST           1079
#define IDC_WMD_SEND_TO_FRONT        1170
#define IDC_WMD_PREVIEW              1029
#define IDC_WMD_IMAGE_LABEL          1080
#define IDC_WMD_PICTURE              1083
#define IDC_WMD_BROWSE               1035
#define IDC_WMD_WIDTH_LABEL          1094
#define IDC_WMD_WIDTH                1063
#define IDC_WMD_HEIGHT_LABEL         1095
#define IDC_WMD_HEIGHT               1064
#define IDC_WMD_UNIT_LABEL           1096
#define IDC_WMD_UNIT                 1059
#define IDC_WMD_CONSTRAIN            1093
#define IDC_WMD_TEXT_LABEL           1081
#define IDC_WMD_TEXT                 1082
#define IDC_WMD_FONT_LABEL           1089
#define IDC_WMD_FONT                 1056
#define IDC_WMD_SIZE_LABEL           1090
#define IDC_WMD_SIZE                 1057
#define IDC_WMD_COLOR_LABEL          1092
#define IDC_WMD_COLOR                1058
#define IDC_WMD_NUMBER_LABEL         1085
#define IDC_WMD_NUMBER               1086

// The place icons: place i shows icon 226 + i in the themed look and
// 269 + i in the classic one.
#define IDI_WM_PLACE_THEMED          226
#define IDI_WM_PLACE_CLASSIC         269

// Strings.
#define IDS_TEXT_WATERMARK           104
#define IDS_IMAGE_WATERMARK          105
#define IDS_PAGE_NUMBER_WATERMARK    106
#define IDS_DELETE_WATERMARK         107
#define IDS_UNIT_INCH                108
#define IDS_UNIT_MM                  109
#define IDS_STYLE_TITLE              111
#define IDS_STYLE_SUBJECT            112
#define IDS_STYLE_AUTHOR             113
#define IDS_STYLE_COMPANY            114
#define IDS_STYLE_DESCRIPTION        115
#define IDS_STYLE_DATE               116
#define IDS_STYLE_IMAGE_NAME         117
#define IDS_STYLE_SECTION            118
#define IDS_WATERMARK_NAME           121
#define IDS_STYLE_CONTENT            137
