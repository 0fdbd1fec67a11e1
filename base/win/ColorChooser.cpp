/*
 * Keeps the dialog's colour only when the user presses OK.
 */
#include "ColorChooser.h"

#include "classlib/CommonDialogs.h"

BOOL ColorChooser::Run()
{
    CColorDialog dialog(m_initial, CC_ANYCOLOR);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    m_chosen = dialog.GetColor();
    return TRUE;
}
