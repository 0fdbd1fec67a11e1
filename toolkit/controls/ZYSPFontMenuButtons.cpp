/*
 * Provides the font-name and font-size menu buttons and the process-wide state behind them. Each
 * button creates its own kind of font popup, and the chosen face and size live in file-level
 * variables reached through static methods, so all buttons of a kind share one value. Two optional
 * callbacks let the application rebuild its font menus and translate an item's text into a face
 * name.
 */
#include "toolkit/controls/ZYSPFontMenuButtons.h"

#include "toolkit/controls/ZYSPFontPopups.h"

// The class name is written to the archive with each stored button, so renaming a class breaks the
// loading of saved bars.
IMPLEMENT_SERIAL(CZYSPToolbarFontNameMenuButton, CZYSPToolbarMenuButton, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CZYSPToolbarFontSizeMenuButton, CZYSPToolbarMenuButton, VERSIONABLE_SCHEMA | 1)

namespace {

CString& ChosenFace()
{
    // A local static is built on first use, so it is ready even if another file's static
    // initialiser asks for it.
    static CString face;
    return face;
}

int g_chosenSize = 0;

CZYSPToolbarFontNameMenuButton::MenuRebuilder g_rebuildMenus = nullptr;
CZYSPToolbarFontNameMenuButton::ItemFaceReader g_readItemFace = nullptr;

} // namespace

CZYSPToolbarFontNameMenuButton::CZYSPToolbarFontNameMenuButton() = default;

CZYSPToolbarFontNameMenuButton::CZYSPToolbarFontNameMenuButton(UINT id, HMENU menu, int image, LPCWSTR text,
                                                               BOOL userImage)
    : CZYSPToolbarMenuButton(id, menu, image, text, userImage)
{
}

CZYSPPopupMenu* CZYSPToolbarFontNameMenuButton::CreatePopupMenu()
{
    return new CZYSPFontPopupMenu;
}

void CZYSPToolbarFontNameMenuButton::OnChangeParentWnd(CWnd* parent)
{
    CZYSPToolbarMenuButton::OnChangeParentWnd(parent);
    // A null parent means the button is leaving its window, so there is no menu to rebuild.
    if (parent && g_rebuildMenus)
        g_rebuildMenus();
}

void CZYSPToolbarFontNameMenuButton::SetMenuRebuilder(MenuRebuilder rebuild)
{
    g_rebuildMenus = rebuild;
}

void CZYSPToolbarFontNameMenuButton::SetItemFaceReader(ItemFaceReader reader)
{
    g_readItemFace = reader;
}

CString CZYSPToolbarFontNameMenuButton::FaceOfItem(LPCWSTR itemText)
{
    if (g_readItemFace)
        return g_readItemFace(itemText);
    return itemText ? itemText : L"";
}

void CZYSPToolbarFontNameMenuButton::SetChosenFace(LPCWSTR face)
{
    ChosenFace() = face ? face : L"";
}

const CString& CZYSPToolbarFontNameMenuButton::GetChosenFace()
{
    // This refers to the shared string itself, so a caller that needs the face beyond the next
    // SetChosenFace must copy it.
    return ChosenFace();
}

CZYSPToolbarFontSizeMenuButton::CZYSPToolbarFontSizeMenuButton() = default;

CZYSPToolbarFontSizeMenuButton::CZYSPToolbarFontSizeMenuButton(UINT id, HMENU menu, int image, LPCWSTR text,
                                                               BOOL userImage)
    : CZYSPToolbarMenuButton(id, menu, image, text, userImage)
{
}

CZYSPPopupMenu* CZYSPToolbarFontSizeMenuButton::CreatePopupMenu()
{
    return new CZYSPFontSizePopupMenu;
}

void CZYSPToolbarFontSizeMenuButton::SetChosenSize(int points)
{
    g_chosenSize = points;
}

int CZYSPToolbarFontSizeMenuButton::GetChosenSize()
{
    return g_chosenSize;
}
