#pragma once
// Resources of the application's toolbar buttons.

// The font-name combo's type glyphs: 48 x 15, printer, TT, question mark.
#define IDB_QV_FONT_GLYPHS 225
