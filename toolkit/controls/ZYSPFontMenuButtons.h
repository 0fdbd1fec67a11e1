#pragma once
// The two menu buttons that stand for the font-name and font-size combo
// boxes on a vertical bar. Each drops its font popup, whose choice is kept
// here, process-wide, for the document to read when the button's command
// arrives. Both store themselves as menu buttons.

#include "toolkit/commandbars/ZYSPToolbarMenuButton.h"

// Marks the buttons that choose a font face (the font-name combo and menu
// button).
class IFontNameButtonBase {
public:
    virtual ~IFontNameButtonBase() = default;
};

class CZYSPToolbarFontNameMenuButton : public CZYSPToolbarMenuButton, public IFontNameButtonBase {
    DECLARE_SERIAL(CZYSPToolbarFontNameMenuButton)
public:
    CZYSPToolbarFontNameMenuButton();
    CZYSPToolbarFontNameMenuButton(UINT id, HMENU menu, int image, LPCWSTR text = nullptr, BOOL userImage = FALSE);

    // A CZYSPFontPopupMenu.
    CZYSPPopupMenu* CreatePopupMenu() override;
    // On a bar the menu lists the fonts: the application's font lists
    // rebuild every font-name menu.
    void OnChangeParentWnd(CWnd* parent) override;

    // Set by the application's font lists, which the toolkit does not know.
    using MenuRebuilder = void (*)();
    static void SetMenuRebuilder(MenuRebuilder rebuild);

    // Set by the application's font lists, which know how a face that is not
    // installed is listed; without one an item's text is the face.
    using ItemFaceReader = CString (*)(LPCWSTR itemText);
    static void SetItemFaceReader(ItemFaceReader reader);
    static CString FaceOfItem(LPCWSTR itemText);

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
