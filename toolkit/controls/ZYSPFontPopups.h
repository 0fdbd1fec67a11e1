#pragma once
// The popups of the font menu buttons: list bars whose chosen item's text
// becomes the chosen face name or font size before the item's command runs
// like any popup item's.

#include "toolkit/commandbars/ZYSPPopupMenuBar.h"
#include "toolkit/menus/ZYSPPopupMenu.h"

#include "base/richtext/FontSizes.h"

// The largest font size a size item gives.
inline constexpr int kZYSPMaxFontSize = kMaxFontSize;

// A size item's text in points: a number with an optional length unit
// ("1 in" is 72), rounded half up and at most kZYSPMaxFontSize; 0 when the
// text starts with no number or is no finite number. The real number is
// limited before it becomes an integer, so no text can overflow it.
int ZYSPParseFontSize(LPCWSTR text);

class CZYSPPopupMenuFontBar : public CZYSPPopupMenuBar {
    DECLARE_DYNCREATE(CZYSPPopupMenuFontBar)
public:
    // In a popup of a font-name menu button the face the item's text
    // lists becomes the chosen face.
    BOOL OnSendCommand(const CZYSPToolbarButton* button) override;
};

class CZYSPPopupMenuFontSizeBar : public CZYSPPopupMenuBar {
    DECLARE_DYNCREATE(CZYSPPopupMenuFontSizeBar)
public:
    // In a popup of a font-size menu button the item's text becomes the
    // chosen size.
    BOOL OnSendCommand(const CZYSPToolbarButton* button) override;
};

class CZYSPFontPopupMenu : public CZYSPPopupMenu {
    DECLARE_DYNAMIC(CZYSPFontPopupMenu)
public:
    CZYSPFontPopupMenu();
    ~CZYSPFontPopupMenu() override;

    CZYSPPopupMenuBar* GetMenuBar() override { return &m_wndFontBar; }
    // Only a popup of a font-name menu button tears off.
    CZYSPToolBar* CreateTearOffBar(CFrameWnd* pWndMain, UINT uiID, LPCTSTR lpszName) override;

protected:
    CZYSPPopupMenuFontBar m_wndFontBar;
};

class CZYSPFontSizePopupMenu : public CZYSPPopupMenu {
    DECLARE_DYNAMIC(CZYSPFontSizePopupMenu)
public:
    CZYSPFontSizePopupMenu();
    ~CZYSPFontSizePopupMenu() override;

    CZYSPPopupMenuBar* GetMenuBar() override { return &m_wndFontSizeBar; }
    // Only a popup of a font-size menu button tears off.
    CZYSPToolBar* CreateTearOffBar(CFrameWnd* pWndMain, UINT uiID, LPCTSTR lpszName) override;

protected:
    CZYSPPopupMenuFontSizeBar m_wndFontSizeBar;
};
