#pragma once
// Ids of the application's own dialogs (ShellDialogs.rc): preferences, the
// start-up dialog, the About box and the team picture, with their pictures.

// ---- Preferences ----
#define IDD_PREFERENCES              221
#define IDC_PREF_START_DIALOG        1181
#define IDC_PREF_START_WIZARD        1171
#define IDC_PREF_START_BROWSE        1170
#define IDC_PREF_START_LAST          1172
#define IDC_PREF_START_DEFAULT       1169
#define IDC_PREF_SHOW_REPORT_DIALOG  1099
#define IDC_PREF_WYSIWYG_FONTS       1111
#define IDC_PREF_BROWSE              1035
#define IDC_PREF_DEFAULT_FILE        1083
#define IDC_PREF_IMAGE_CACHE         1176

// ---- Start-up dialog ----
#define IDD_STARTUP                  1180
#define IDC_STARTUP_NEW              2530
#define IDC_STARTUP_WIZARD           2531
#define IDC_STARTUP_TEMPLATE         2532
#define IDC_STARTUP_OPEN             2533
#define IDC_STARTUP_DONT_SHOW        2535
#define IDC_STARTUP_PICTURE          2553
#define IDC_STARTUP_BACKGROUND       2554
// Each button's pictures: pressed, focused, normal.
#define IDB_STARTUP_NEW_PRESSED      2536
#define IDB_STARTUP_NEW_FOCUSED      2537
#define IDB_STARTUP_NEW              2538
#define IDB_STARTUP_WIZARD_PRESSED   2539
#define IDB_STARTUP_WIZARD_FOCUSED   2540
#define IDB_STARTUP_WIZARD           2541
#define IDB_STARTUP_TEMPLATE_PRESSED 2542
#define IDB_STARTUP_TEMPLATE_FOCUSED 2543
#define IDB_STARTUP_TEMPLATE         2544
#define IDB_STARTUP_OPEN_PRESSED     2545
#define IDB_STARTUP_OPEN_FOCUSED     2546
#define IDB_STARTUP_OPEN             2547
// What each choice does, shown while the mouse is over its button.
#define IDB_STARTUP_ABOUT_NEW        2548
#define IDB_STARTUP_ABOUT_WIZARD     2549
#define IDB_STARTUP_ABOUT_TEMPLATE   2550
#define IDB_STARTUP_ABOUT_OPEN       2551
#define IDB_STARTUP_BACKGROUND       2552

// ---- About box and the team picture ----
#define IDD_ABOUT                    248
#define IDC_ABOUT_PICTURE            394
#define IDC_ABOUT_PRODUCT_LINK       395
#define IDC_ABOUT_COMPANY_LINK       396
#define IDC_ABOUT_VERSION            397
#define IDB_ABOUT_BACKGROUND         136
#define IDD_TEAM_PICTURE             251
#define IDR_TEAM_PICTURE             252   // RCDATA: a JPEG file
#define IDS_COMPANY_URL              129
