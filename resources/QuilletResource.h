/*
 * Ties the resource script to the code that loads the resources and handles the commands: both
 * sides must use the same numbers. Windows finds a resource by type and id together, so a menu, a
 * toolbar and a string may share a number, while two of the same type may not. The other headers
 * in this folder draw on the same ranges, so a new id has to be checked against them as well.
 */
#pragma once
// Ids of the program's resources (Quillet.rc): menus, accelerators,
// toolbars, icons, pictures, strings and the commands the menus carry.
// The class library's own ids (ID_FILE_NEW ...) come from classlib/AfxRes.h.

// ---- Menus, accelerators, toolbars and icons ----
#define IDR_MAINFRAME            128   // menu, accelerators, icon and title without a document
// The same number as IDR_MAINFRAME, without a clash because a toolbar is a resource type of its
// own.
#define IDR_MAIN_TOOLBAR         128
#define IDR_EDIT_TREE_TOOLBAR    129
#define IDR_FORMAT_TEXT_TOOLBAR  130
// One number serves several resource types because an MFC document template is given a single id
// and loads each of them by it.
#define IDR_KAVTYPE              131   // a report document's menu, accelerators and icon
#define IDR_TOOLBAR_MENU         134   // the toolbars' context menu
#define IDR_TEMPLATETYPE         140   // a report template's menu, accelerators and icon
#define IDB_SPLASH               133
#define IDB_ABOUT                135

// The default layouts of the bars (REGEDIT4 scripts, type "FLDT").
#define IDR_DEFAULT_SETTINGS_800   1001
#define IDR_DEFAULT_SETTINGS_1024  1002

// Control ids of the three toolbars.
#define IDW_MAIN_TOOLBAR         59952
// These name the toolbar windows, not the resources they are loaded from. They follow the same
// order: 59952 to 59954 beside 128 to 130.
#define IDW_EDIT_TREE_TOOLBAR    59953
#define IDW_FORMAT_TEXT_TOOLBAR  59954

// ---- Strings ----
#define IDS_DOCUMENT_PROPERTIES  101
#define IDS_TEXT_PROPERTIES      103
#define IDS_VALID_NUMBER         122
#define IDS_CANT_OPEN_FILE       123
#define IDS_APP_CAPTION          124
#define IDS_INCOMPATIBLE_FORMAT  125
#define IDS_TEMPLATE_EXISTS      126
#define IDS_PRODUCT_URL          127
// No string name takes 128, 131 or 140, since MFC loads the title or document string of a frame
// under the id of its menu.
#define IDS_LOAD_ERRORS_HEADER   130
#define IDS_SAVE_ERRORS_HEADER   132
#define IDS_CANNOT_OPEN_FILE     133
#define IDS_NO_DEFAULT_TEMPLATE  136
#define IDS_EMPTY_FOLDERS        244
// 930 to 937 fall in one string table block of 16, 928 to 943, so they are stored together as one
// resource.
#define IDS_VERSION_PREFIX       930
#define IDS_COMPANY              931
#define IDS_PRODUCT              932
#define IDS_SETTINGS_FOLDER      933
#define IDS_SETTINGS_KEY         934
#define IDS_HELP_TITLE           936
#define IDS_HELP_FOLDER          937
#define IDS_MAIN_TOOLBAR         2522
#define IDS_EDIT_TREE_TOOLBAR    2523
#define IDS_FORMAT_TEXT_TOOLBAR  2524
// From here the strings share the number range of the commands. MFC uses the string with a
// command's id as its prompt and tooltip, so a message must not take a command's number: 32786
// stops just short of ID_VIEW_MAIN_TOOLBAR, 32787.
#define IDS_WIDTH                32785
#define IDS_HEIGHT               32786
#define IDS_GENERATING_REPORT    32886
#define IDS_BAD_FONT_SIZE        32898
#define IDS_MORE_COLOR           32899
#define IDS_NO_PAGE_FOR_REPORT   32900
#define IDS_CANNOT_SAVE          32901
#define IDS_OPEN_IMAGE           32904
#define IDS_UPDATE_URL           32907
#define IDS_PICTURES_NOT_ADDED   32920
#define IDS_PICTURES_LEFT_OUT    32921
#define IDS_CANNOT_READ_PICTURE  32922
#define IDS_PICTURE_UNREADABLE   32923
#define IDS_REPORT_NOT_WRITTEN   32924

// ---- Commands of the application ----
#define ID_NEW_FROM_TEMPLATE     32775
#define ID_NEW_WITH_WIZARD       32789
#define ID_PRODUCT_WEB_SITE      2525
#define ID_GET_LATEST_UPDATE     2527
#define ID_VIEW_MAIN_TOOLBAR     32787
#define ID_VIEW_EDIT_TREE        32788
#define ID_VIEW_FORMAT_TEXT      32784
#define ID_CUSTOMIZE_TOOLBARS    32790
#define ID_TOGGLE_STATUS_BAR     32791
#define ID_PREFERENCES           32825
#define ID_ADD_GALLERY_FOLDER    32856
#define ID_CLOSE_GALLERY_FOLDER  32864
#define ID_CLOSE_GALLERY_FOLDERS 32857
#define ID_VIEW_IMAGE_GALLERY    32829
#define ID_GALLERY_SELECT_ALL    32861
#define ID_CLOSE_WINDOW          32830
#define ID_CLOSE_ALL             32831
#define ID_OPEN_IMAGE_FOLDER     32824

// ---- Commands of the report document (reportdoc/KavDocument.h) ----
#define ID_SAVE_AS_DOCUMENT      32888
#define ID_SAVE_AS_TEMPLATE      32776
#define ID_SAVE_AS_ARCHIVE       32836
#define ID_REPORT_PDF            32837
#define ID_REPORT_HTML           32838
#define ID_REPORT_POWERPOINT     32839
#define ID_ADD_SECTION           32806
#define ID_ADD_SUBSECTION        32807
#define ID_REMOVE_SECTION        32808
#define ID_MOVE_SECTION_LEFT     32811
#define ID_MOVE_SECTION_RIGHT    32812
#define ID_MOVE_SECTION_UP       32813
#define ID_MOVE_SECTION_DOWN     32814
#define ID_EXPAND_ALL            32819
#define ID_RENAME                32835
// These low ids lie among the control ids of the dialogs and panes; 1159, skipped below, is
// IDC_NOTE_PANEL. Controls report through WM_COMMAND too, so a window that receives both can tell
// them apart only by number.
#define ID_ADD_IMAGE             1151
#define ID_REMOVE_IMAGE          1152
#define ID_TOGGLE_GRAYSCALE      1153
#define ID_ROTATE_IMAGE_LEFT     1154
#define ID_ROTATE_IMAGE_RIGHT    1155
#define ID_TOGGLE_USE_DESCRIPTION 1156
#define ID_TOGGLE_SHOW_IN_REPORT 1157
#define ID_TOGGLE_NEW_PAGE       1158
#define ID_FIRST_IMAGE           1160
#define ID_PREVIOUS_IMAGE        1161
#define ID_NEXT_IMAGE            1162
#define ID_LAST_IMAGE            1163
#define ID_SELECT_ALL_TEXT       1164
// Also the number of IDC_WMD_SEND_TO_FRONT and IDC_PREF_START_BROWSE, which belong to separate
// dialogs.
#define ID_PASTE_AS_SUBSECTION   1170
#define ID_DELETE_SELECTED       1177
#define ID_GRAYSCALE_DEFAULT     1178
#define ID_USE_DESCRIPTION_DEFAULT 1179
#define ID_PREVIEW_IMAGE         32833
#define ID_THUMBNAILS            32834
#define ID_BOLD                  32843
#define ID_ITALIC                32844
#define ID_UNDERLINE             32845
#define ID_TEXT_COLOR            32846
#define ID_TEXT_BACKGROUND_COLOR 32847
#define ID_ALIGN_LEFT            32848
#define ID_ALIGN_CENTRE          32849
#define ID_ALIGN_RIGHT           32850
#define ID_FONT_SIZE             32842
#define ID_FONT_NAME             32853
// 32902 and 32903 fill the gap between the strings IDS_CANNOT_SAVE, 32901, and IDS_OPEN_IMAGE,
// 32904.
#define ID_FONT_NAME_MENU        32902
#define ID_FONT_SIZE_MENU        32903
#define ID_INCREASE_FONT_SIZE    32879
#define ID_DECREASE_FONT_SIZE    32880
#define ID_TEXT_PROPERTIES       32796
#define ID_DOCUMENT_PROPERTIES   32795
#define ID_WATERMARK_PROPERTIES  32855
#define ID_REPORT_PROPERTIES     32854
// The numbers interleave with the application's commands: 32856, 32857 and 32861 are gallery
// commands above. A free number can't be found from this block alone.
#define ID_COPY_IMAGES           32859
#define ID_ADD_IMAGES_TO_DOCUMENT 32860
