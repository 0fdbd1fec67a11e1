#pragma once
// Asks the user for a colour in the system colour dialog: the colour it
// starts on, and the colour chosen the last time the user pressed OK.

#include <windows.h>

class ColorChooser {
public:
    void SetInitialColor(COLORREF color) { m_initial = color; }
    // Shows the dialog modally (any colour, no parent). TRUE after OK, with
    // the chosen colour kept; FALSE otherwise, the chosen colour unchanged.
    BOOL Run();
    COLORREF GetColor() const { return m_chosen; }

private:
    COLORREF m_initial = 0;
    COLORREF m_chosen = 0;
};
