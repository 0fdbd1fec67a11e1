#pragma once
// Ids of the note window's and the layout-templates pane's resources
// (NotePane.rc): their controls, the note's context menu and the banner of
// an empty note. The pane dialogs' own ids are in DocumentWindow.h.

#define IDC_NOTE_CAPTION         1171
#define IDC_NOTE_LINE            1168
#define IDC_NOTE_PANEL           1159
#define IDR_EDIT_TEXT_POPUP      1146
#define IDB_ENTER_TEXT           2528

#define IDC_TEMPLATES_LABEL      1142
#define IDC_TEMPLATES_LIST       1135
#define IDC_USE_NATIVE_TEMPLATE  1136
