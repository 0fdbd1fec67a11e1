#pragma once
// The text panel's resources (TextPanel.rc).

// The text cursor of the panel's window class.
#define IDC_QV_TEXT_PANEL 926
