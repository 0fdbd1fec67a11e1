#pragma once
// The text panel's resources (TextPanel.rc).

// The text cursor of the panel's window class: a cursor image (hotspot,
// bitmap, masks) as raw data.
#define IDC_QV_TEXT_PANEL 926
