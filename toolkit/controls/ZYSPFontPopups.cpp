/*
 * Turns a click in a font popup into a chosen face or size. The list bars override OnSendCommand
 * to store the clicked item's value in the static state of the font menu buttons, then let the
 * base class send the command, whose handler can read that value. The popup classes embed these
 * bars and can also produce a docking toolbar filled from the same menu.
 */
#include "toolkit/controls/ZYSPFontPopups.h"

#include "toolkit/controls/ZYSPFontMenuButtons.h"

#include "base/richtext/FontSizes.h"

#include "classlib/FrameWnd.h"

#include <algorithm>
#include <cwchar>
#include <memory>

IMPLEMENT_DYNCREATE(CZYSPPopupMenuFontBar, CZYSPPopupMenuBar)
IMPLEMENT_DYNCREATE(CZYSPPopupMenuFontSizeBar, CZYSPPopupMenuBar)
IMPLEMENT_DYNAMIC(CZYSPFontPopupMenu, CZYSPPopupMenu)
IMPLEMENT_DYNAMIC(CZYSPFontSizePopupMenu, CZYSPPopupMenu)

namespace {

// The popup hosting bar was opened by a menu button of the class.
bool OpenedBy(const CZYSPPopupMenuBar& bar, CRuntimeClass* buttonClass)
{
    // Both links can be null: the bar may have no host popup, and the popup may have no parent
    // button. Either case counts as not opened by the class.
    CZYSPPopupMenu* popup = bar.GetHostPopup();
    CZYSPToolbarMenuButton* button = popup ? popup->GetParentButton() : nullptr;
    return button && button->IsKindOf(buttonClass);
}

// A list bar of the class as a docking toolbar with the popup's items.
template <class Bar>
CZYSPToolBar* TearOffListBar(CFrameWnd* frame, UINT id, LPCTSTR title, HMENU menu)
{
    if (!frame)
        return nullptr;
    auto bar = std::make_unique<Bar>();
    // If creation fails, the unique_ptr deletes the bar; on success release() below hands it to
    // the caller.
    if (!bar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_HIDE_INPLACE, id))
        return nullptr;
    bar->SetWindowText(title);
    bar->SetBarStyle(bar->GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY);
    bar->EnableDocking(CBRS_ALIGN_ANY);
    if (menu)
        bar->BuildFromMenu(menu, TRUE);
    return bar.release();
}

} // namespace

int ZYSPParseFontSize(LPCWSTR text)
{
    // The limit applies on both sides, so a negative result is kept but goes no lower than
    // -kZYSPMaxFontSize.
    return std::clamp(ParseFontSizeText(text), -kZYSPMaxFontSize, kZYSPMaxFontSize);
}

BOOL CZYSPPopupMenuFontBar::OnSendCommand(const CZYSPToolbarButton* button)
{
    // The face must be stored before the base call, or the command's handler would read the
    // previous choice. A popup opened by another kind of button leaves the chosen face alone.
    if (button && OpenedBy(*this, RUNTIME_CLASS(CZYSPToolbarFontNameMenuButton)))
        CZYSPToolbarFontNameMenuButton::SetChosenFace(
            CZYSPToolbarFontNameMenuButton::FaceOfItem(button->m_strText));
    return CZYSPPopupMenuBar::OnSendCommand(button);
}

BOOL CZYSPPopupMenuFontSizeBar::OnSendCommand(const CZYSPToolbarButton* button)
{
    if (button) {
        const int size = ZYSPParseFontSize(button->m_strText);
        if (OpenedBy(*this, RUNTIME_CLASS(CZYSPToolbarFontSizeMenuButton)))
            CZYSPToolbarFontSizeMenuButton::SetChosenSize(size);
    }
    return CZYSPPopupMenuBar::OnSendCommand(button);
}

// The base class is constructed before m_wndFontBar, so its constructor receives a bar that is not
// built yet.
CZYSPFontPopupMenu::CZYSPFontPopupMenu() : CZYSPPopupMenu(m_wndFontBar) {}
CZYSPFontPopupMenu::~CZYSPFontPopupMenu() = default;

CZYSPToolBar* CZYSPFontPopupMenu::CreateTearOffBar(CFrameWnd* pWndMain, UINT uiID, LPCTSTR lpszName)
{
    if (!DYNAMIC_DOWNCAST(CZYSPToolbarFontNameMenuButton, GetParentButton()))
        return nullptr;
    return TearOffListBar<CZYSPPopupMenuFontBar>(pWndMain, uiID, lpszName, m_hMenu);
}

CZYSPFontSizePopupMenu::CZYSPFontSizePopupMenu() : CZYSPPopupMenu(m_wndFontSizeBar) {}
CZYSPFontSizePopupMenu::~CZYSPFontSizePopupMenu() = default;

CZYSPToolBar* CZYSPFontSizePopupMenu::CreateTearOffBar(CFrameWnd* pWndMain, UINT uiID, LPCTSTR lpszName)
{
    if (!DYNAMIC_DOWNCAST(CZYSPToolbarFontSizeMenuButton, GetParentButton()))
        return nullptr;
    return TearOffListBar<CZYSPPopupMenuFontSizeBar>(pWndMain, uiID, lpszName, m_hMenu);
}
