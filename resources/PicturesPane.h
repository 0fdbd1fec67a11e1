#pragma once
// Ids of the pictures pane's resources (PicturesPane.rc): its controls,
// button icons, placeholder and banner pictures, context menus and the
// tooltips of its buttons. The pane's dialog id is IDD_PICTURES_PANE.

#include "resources/DocumentWindow.h"

// Controls of the pane's dialog.
#define IDC_PICTURE_LIST         1122
#define IDC_PICTURE_PREVIEW      1134
#define IDC_PICTURE_TITLE        1144
#define IDC_ADD_PICTURES         1117
#define IDC_REMOVE_PICTURES      1118
#define IDC_PREVIEW_MODE         1119
#define IDC_THUMBNAIL_MODE       1137
#define IDC_ROTATE_LEFT          1138
#define IDC_ROTATE_RIGHT         1132
#define IDC_GRAYSCALE            1133
#define IDC_USE_DESCRIPTION      1139
#define IDC_SHOW_IN_REPORT       1140
#define IDC_NEW_PAGE             1141
#define IDC_GENERATE_REPORT      1120
#define IDC_FIRST_PICTURE        1168
#define IDC_PREVIOUS_PICTURE     1165
#define IDC_NEXT_PICTURE         1167
#define IDC_LAST_PICTURE         1169

// Button icons: the themed look, then the classic look.
#define IDI_PANE_PREVIEW         199
#define IDI_PANE_THUMBNAILS      200
#define IDI_PANE_ADD             201
#define IDI_PANE_REMOVE          202
#define IDI_PANE_ROTATE_LEFT     203
#define IDI_PANE_ROTATE_RIGHT    204
#define IDI_PANE_GRAYSCALE       205
#define IDI_PANE_DESCRIPTION     206
#define IDI_PANE_SHOW            207
#define IDI_PANE_NEW_PAGE        208
#define IDI_PANE_FIRST           213
#define IDI_PANE_PREVIOUS        214
#define IDI_PANE_NEXT            215
#define IDI_PANE_LAST            216
#define IDI_PANE_FIRST_OFF       217
#define IDI_PANE_PREVIOUS_OFF    218
#define IDI_PANE_NEXT_OFF        219
#define IDI_PANE_LAST_OFF        220
#define IDI_PANE_REPORT          246
#define IDI_PANE_PREVIEW_C       251
#define IDI_PANE_THUMBNAILS_C    252
#define IDI_PANE_ADD_C           253
#define IDI_PANE_REMOVE_C        254
#define IDI_PANE_ROTATE_LEFT_C   255
#define IDI_PANE_ROTATE_RIGHT_C  256
#define IDI_PANE_GRAYSCALE_C     257
#define IDI_PANE_DESCRIPTION_C   258
#define IDI_PANE_SHOW_C          259
#define IDI_PANE_NEW_PAGE_C      260
#define IDI_PANE_FIRST_C         265
#define IDI_PANE_PREVIOUS_C      266
#define IDI_PANE_NEXT_C          267
#define IDI_PANE_LAST_C          268

#define IDB_PICTURE_PLACEHOLDER  250
#define IDB_PICTURES_BANNER      2529

#define IDR_EDIT_THUMBNAILS_POPUP 1147
#define IDR_PREVIEW_IMAGE_POPUP   1148

// Tooltips of the buttons that have no command string of their own.
#define IDS_TIP_PREVIEW_MODE     32889
#define IDS_TIP_THUMBNAILS_MODE  32890
#define IDS_TIP_GENERATE_REPORT  32891
#define IDS_TIP_FIRST_IMAGE      32892
#define IDS_TIP_PREVIOUS_IMAGE   32893
#define IDS_TIP_NEXT_IMAGE       32894
#define IDS_TIP_LAST_IMAGE       32895
