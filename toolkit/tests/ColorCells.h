#pragma once
// The cells of a colour grid, as the tests look for them.

#include "toolkit/controls/ZYSPColorBar.h"

// The grid's palette cell of the colour (not the automatic or the "other"
// cell), or null.
inline CColorButton* PaletteCell(CZYSPColorBar& grid, COLORREF color)
{
    for (int i = 0; i < grid.GetCount(); ++i) {
        auto* cell = DYNAMIC_DOWNCAST(CColorButton, grid.GetButton(i));
        if (cell && cell->IsColorCell() && !cell->m_bIsAutomatic && !cell->m_bIsOtherColor &&
            cell->m_Color == color)
            return cell;
    }
    return nullptr;
}
