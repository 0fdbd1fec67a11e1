#pragma once
// Ids of the document window's resources (DocumentWindow.rc): the pane
// dialogs, the sections tree's context menu, the card-stack picture of
// multi-picture drags, the child ids of the panes and splitter bars, and the
// tree's show-or-hide command.

#define IDD_PICTURES_PANE        176
#define IDD_TEMPLATES_PANE       189
#define IDD_NOTE_WINDOW          197
#define IDR_EDIT_TREE_POPUP      1145
#define IDB_CARD_STACK           198

#define IDC_SECTIONS_TREE        1126
#define IDC_SPLIT_TREE_NOTE      1128
#define IDC_SPLIT_NOTE_PICTURES  1129
#define IDC_SPLIT_TREE_TEMPLATES 1130

#define ID_TOGGLE_SECTIONS_TREE  32794
