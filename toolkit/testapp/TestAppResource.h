#pragma once
// Resources of the toolkit test application: the main frame and the document
// type (menu, accelerators, strings) and the toolbar with its bitmap.

#define IDR_TKAPP_MAINFRAME   500
#define IDR_TKAPP_DOCTYPE     501
#define IDR_TKAPP_NOTETYPE    502   // a second document type with its own menu
#define IDR_TKAPP_TOOLBAR     510   // toolbar resource and its bitmap: 16 x 15, eleven images
#define IDR_TKAPP_EDITBAR     511   // a toolbar of edit commands on the same images
#define IDR_TKAPP_FORMATBAR   512   // the text-format toolbar: font name, font size, colour and two edits
#define ID_TKAPP_COUNT        41101 // an accelerator command the main frame counts
#define ID_TKAPP_THEME_LOOK   41102 // switches the toolkit between the theme look and the base look
