#pragma once
// Resource ids that the class library defines: its own strings and the ids of
// the standard dialog and property-sheet buttons. Included by resource
// scripts, so only #define lines.

// Standard buttons of dialogs and property sheets.
#ifndef IDHELP
#define IDHELP 9
#endif
#define ID_HELP             0xE146
#define ID_APPLY_NOW        0x3021
#define ID_WIZBACK          0x3023
#define ID_WIZNEXT          0x3024
#define ID_WIZFINISH        0x3025
#define AFX_IDC_TAB_CONTROL 0x3020

// Prompts of data exchange and validation (ClassLibStrings.rc).
#define AFX_IDP_PARSE_INT            0xF110
#define AFX_IDP_PARSE_REAL           0xF111
#define AFX_IDP_PARSE_INT_RANGE      0xF112
#define AFX_IDP_PARSE_REAL_RANGE     0xF113
#define AFX_IDP_PARSE_STRING_SIZE    0xF114
#define AFX_IDP_PARSE_RADIO_BUTTON   0xF115
#define AFX_IDP_PARSE_BYTE           0xF116
#define AFX_IDP_PARSE_UINT           0xF117
#define AFX_IDP_PARSE_DATETIME       0xF118
#define AFX_IDP_PARSE_CURRENCY       0xF119

// Dialog initialisation data (RT_DLGINIT) and its 16-bit message numbers.
#define RT_DLGINIT_ID       240
#define AFX_DLGINIT_LBADDSTRING 0x0401
#define AFX_DLGINIT_CBADDSTRING 0x0403

// Cursors of splitter bars (res/): moving a bar between side-by-side panes,
// and between stacked panes.
#define AFX_IDC_HSPLITBAR   30980
#define AFX_IDC_VSPLITBAR   30981
