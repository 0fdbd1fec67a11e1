#pragma once
// The two menu buttons that stand for the font-name and font-size combo
// boxes on a vertical bar. Each drops its font popup, whose choice is kept
// here, process-wide, for the document to read when the button's command
// arrives. Both store themselves as menu buttons.

#include "toolkit/commandbars/ZYSPToolbarMenuButton.h"

class CZYSPToolbarFontNameMenuButton : public CZYSPToolbarMenuButton {
    DECLARE_SERIAL(CZYSPToolbarFontNameMenuButton)
public:
    CZYSPToolbarFontNameMenuButton();
    CZYSPToolbarFontNameMenuButton(UINT id, HMENU menu, int image, LPCWSTR text = nullptr, BOOL userImage = FALSE);

    // A CZYSPFontPopupMenu.
    CZYSPPopupMenu* CreatePopupMenu() override;

    static void SetChosenFace(LPCWSTR face);
    static const CString& GetChosenFace();
};

class CZYSPToolbarFontSizeMenuButton : public CZYSPToolbarMenuButton {
    DECLARE_SERIAL(CZYSPToolbarFontSizeMenuButton)
public:
    CZYSPToolbarFontSizeMenuButton();
    CZYSPToolbarFontSizeMenuButton(UINT id, HMENU menu, int image, LPCWSTR text = nullptr, BOOL userImage = FALSE);

    // A CZYSPFontSizePopupMenu.
    CZYSPPopupMenu* CreatePopupMenu() override;

    // In points, already rounded and limited; 0 when the text was no number.
    static void SetChosenSize(int points);
    static int GetChosenSize();
};
