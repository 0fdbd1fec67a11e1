#pragma once
// Ids of the framework's own dialogs and their items.

#define IDD_XML_ERRORS          249
#define IDC_XML_ERRORS_LIST     1174
#define IDC_XML_ERRORS_LABEL    1175

#define IDD_OPEN_PREVIEW        900
#define IDC_PREVIEW_AREA        9000
#define IDC_PREVIEW_SHOW        9001
// The file dialog's own controls go where the template's stretch control is.
#define IDC_PREVIEW_STRETCH     1119

#define IDD_PROGRESS            901
#define IDC_PROGRESS_TEXT       9002
#define IDC_PROGRESS_BAR        9003
