#pragma once
// The customise sheet: a modeless, self-deleting property sheet over a
// frame. It gathers the application's commands into named categories (from
// the menus of the document templates and the frame), shows the Commands
// and Toolbars pages, the Tools, Keyboard, Menu and Mouse pages where their
// managers (or the frame's menu bar) exist, and the Options page, and keeps every toolbar of the frame in
// customise mode, the frame's other windows disabled, while it is open.

#include "toolkit/commandbars/ZYSPCustomizeSheetLink.h"

#include "classlib/List.h"
#include "classlib/Map.h"
#include "classlib/PropertySheet.h"
#include "classlib/String.h"

#include <memory>
#include <vector>

class CComboBox;
class CFrameWnd;
class CListBox;
class CZYSPCustomizePage;
class CZYSPKeyboardPage;
class CZYSPMenuBar;
class CZYSPMenuPage;
class CZYSPMousePage;
class CZYSPOptionsPage;
class CZYSPToolBar;
class CZYSPToolbarButton;
class CZYSPToolbarsPage;
class CZYSPToolsPage;

// The sheet's option flags.
enum : UINT {
    ZYSP_CUSTOMIZE_MENU_SHADOWS = 0x01,
    ZYSP_CUSTOMIZE_TEXT_LABELS = 0x02,
    ZYSP_CUSTOMIZE_LOOK_2000 = 0x04,
    ZYSP_CUSTOMIZE_MENU_ANIMATIONS = 0x08,
    ZYSP_CUSTOMIZE_NOHELP = 0x10,
    ZYSP_CUSTOMIZE_CONTEXT_HELP = 0x20,
    ZYSP_CUSTOMIZE_RESERVED = 0x40,
    ZYSP_CUSTOMIZE_NO_TOOLS = 0x80,
    ZYSP_CUSTOMIZE_NO_OPTIONS = 0x100,
};

class CZYSPToolbarCustomize : public CPropertySheet, public CZYSPCustomizeSheetLink {
    DECLARE_DYNAMIC(CZYSPToolbarCustomize)
public:
    // extraPages: runtime classes of property pages the sheet creates, owns
    // and shows after its own; null for none.
    CZYSPToolbarCustomize(CFrameWnd* frame, BOOL autoCategories = TRUE, UINT flags = 0x1F,
                          const CList<CRuntimeClass*, CRuntimeClass*>* extraPages = nullptr);
    ~CZYSPToolbarCustomize() override;

    // ---- Virtual operations, in their order ----
    // Every button of "All Commands": its label when it has one, else its
    // text, with the command id as item data.
    virtual void FillAllCommandsList(CListBox& list) const;
    virtual void OnInitToolsPage() {}
    virtual void OnBeforeChangeTool(CObject* /*tool*/) {}
    virtual void OnAfterChangeTool(CObject* /*tool*/) {}
    virtual BOOL CheckToolsValidity(const CObList& /*tools*/) { return TRUE; }
    // The modeless window owned by the target frame, then customise mode.
    // FALSE when the window cannot be made: the sheet is not deleted then,
    // its creator deletes it.
    virtual BOOL Create();

    // ---- Operations ----
    // Enables or disables the frame's windows other than bars, switches the
    // toolbars and tells the frame; FALSE when leaving finds no active frame
    // to focus.
    BOOL EnableCustomizeMode(BOOL on);
    void EnableUserDefinedToolbars(BOOL on = TRUE);
    // The Toolbars page's check of the bar follows its visibility.
    void ShowToolBar(CZYSPToolBar* bar, BOOL shown) override;
    // A copy of button in the category (and in "All Commands"); index -1
    // appends. Commands that bars refuse, and texts that stay empty, are
    // left out.
    void AddButton(LPCWSTR category, const CZYSPToolbarButton* button, int index = -1);
    void AddUserToolsToCategory(LPCWSTR category);
    void AddMenuCommands(HMENU menu, BOOL addSubMenuButtons, LPCWSTR category = nullptr, LPCWSTR prefix = nullptr);
    void SetupFromMenus();
    void FillCategoriesList(CListBox& list, BOOL includeEmpty) const;
    void FillCategoriesCombo(CComboBox& combo, BOOL includeEmpty) const;
    // The text of the command's button in "All Commands", or null.
    LPCWSTR GetCommandText(UINT id) const;
    int CountButtonsWithText(LPCWSTR text, const CObList& buttons) const;

    // ---- Queries ----
    // The sheet that is open, or null.
    static CZYSPToolbarCustomize* GetOpenSheet();
    // The control-to-topic pairs of context help, ending with two zeros.
    static const DWORD* GetHelpIds();
    CFrameWnd* GetTargetFrame() const { return m_pParentFrame; }
    UINT GetFlags() const { return m_uiFlags; }
    BOOL IsAutoCategories() const { return m_bAutoSetFromMenus; }
    const CString& GetAllCommandsName() const { return m_strAllCommands; }
    const std::vector<CString>& GetCategoryOrder() const { return m_categoryOrder; }
    // The category's buttons, or null.
    const CObList* GetCategory(LPCWSTR name) const;
    BOOL IsUserDefinedToolbarsEnabled() const;
    CZYSPCustomizePage* GetCommandsPage() const { return m_pCustomizePage.get(); }
    CZYSPToolbarsPage* GetToolbarsPage() const { return m_pToolbarsPage.get(); }
    CZYSPMenuPage* GetMenuPage() const { return m_pMenuPage.get(); }
    CZYSPOptionsPage* GetOptionsPage() const { return m_pOptionsPage.get(); }
    CZYSPKeyboardPage* GetKeyboardPage() const { return m_pKeyboardPage.get(); }
    CZYSPMousePage* GetMousePage() const { return m_pMousePage.get(); }
    CZYSPToolsPage* GetToolsPage() const { return m_pToolsPage.get(); }
    // The frame's toolkit menu bar, or null.
    static CZYSPMenuBar* FindMenuBar(CFrameWnd* frame);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;
    afx_msg int OnCreate(LPCREATESTRUCT createStruct);
    afx_msg LRESULT OnHelp(WPARAM, LPARAM lParam);
    afx_msg void OnContextMenu(CWnd* wnd, CPoint point);

private:
    // The category's list, made (and put in the order) when missing.
    CObList* CategoryList(LPCWSTR name, BOOL create);
    // The text a copy of button gets, empty when the button is left out.
    BOOL ComputeButtonText(const CZYSPToolbarButton& button, CString& text) const;
    // AddButton for one category, without the copy to "All Commands".
    BOOL AddButtonTo(LPCWSTR category, const CZYSPToolbarButton& button, const CString& text, int index);
    void MoveCloseButton();
    // The Tools page is in the sheet and the user-tools manager exists.
    BOOL HasToolsPage();

    CFrameWnd* m_pParentFrame = nullptr;   // not owned
    BOOL m_bAutoSetFromMenus = TRUE;
    UINT m_uiFlags = 0;
    BOOL m_bCreated = FALSE;               // the window stood: it deletes the sheet
    CMapStringToPtr m_ButtonsByName;       // name -> CObList* of owned buttons, owned
    std::vector<CString> m_categoryOrder;  // without "All Commands"
    CString m_strAllCommands;
    std::unique_ptr<CZYSPCustomizePage> m_pCustomizePage;
    std::unique_ptr<CZYSPToolbarsPage> m_pToolbarsPage;
    std::unique_ptr<CZYSPMenuPage> m_pMenuPage;
    std::unique_ptr<CZYSPOptionsPage> m_pOptionsPage;
    std::unique_ptr<CZYSPKeyboardPage> m_pKeyboardPage;
    std::unique_ptr<CZYSPMousePage> m_pMousePage;
    std::unique_ptr<CZYSPToolsPage> m_pToolsPage;   // none with ZYSP_CUSTOMIZE_NO_TOOLS
    std::vector<std::unique_ptr<CPropertyPage>> m_extraPages;

    afx_msg void OnClose();

    DECLARE_MESSAGE_MAP()
};

// The customise sheet a page lives in, or null.
CZYSPToolbarCustomize* ZYSPCustomizeSheetOf(const CPropertyPage* page);
