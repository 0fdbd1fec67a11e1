#pragma once
// The application's combo-box buttons: the common one (its windows track the
// focus for the document), the font-name combo, filled from the shared font
// lists, and the font-size combo of the standard sizes that takes typed
// sizes. The font buttons never store their items: they are rebuilt from the
// font lists and the size table.

#include "toolkit/appbuttons/QVComboBoxes.h"

#include "toolkit/commandbars/ZYSPToolbarComboBoxButton.h"
#include "toolkit/controls/ZYSPFontMenuButtons.h"

class CQVCommonComboBoxButton : public CZYSPToolbarComboBoxButton {
    DECLARE_SERIAL(CQVCommonComboBoxButton)
public:
    CQVCommonComboBoxButton() = default;
    // With the command's image from the command manager.
    CQVCommonComboBoxButton(UINT id, DWORD comboStyle, int width);

    // Focus changes also set the process-wide focus flag.
    BOOL NotifyCommand(int notifyCode) override;
    CComboBox* CreateCombo(CWnd* parent, const CRect& rect) override;

protected:
    // Creates a window of the given class for the button.
    template <class Combo>
    Combo* CreateComboWindow(CWnd* parent, const CRect& rect);
};

class CQVFontNameComboBoxButton : public CQVCommonComboBoxButton, public IFontNameButtonBase {
    DECLARE_SERIAL(CQVFontNameComboBoxButton)
public:
    // CBS_DROPDOWNLIST, CBS_OWNERDRAWFIXED, CBS_SORT and CBS_HASSTRINGS.
    static constexpr DWORD kStyle = 0x313;
    static constexpr int kWidth = 160;

    CQVFontNameComboBoxButton() = default;
    CQVFontNameComboBoxButton(UINT id, DWORD comboStyle = kStyle, int width = kWidth)
        : CQVCommonComboBoxButton(id, comboStyle, width)
    {
    }

    // The button's record, then width and style: never the items.
    void Serialize(CArchive& ar) override;
    // The document also hears of a list closed without a choice.
    BOOL NotifyCommand(int notifyCode) override;
    // A font-name window filled from the shared entries, built first when
    // there are none.
    CComboBox* CreateCombo(CWnd* parent, const CRect& rect) override;

    // The items again from the shared entries, when there is a window.
    void ReloadFontList();
    // The first item whose entry has that document font index, or -1.
    int FindItemByFontIndex(int index) const
    {
        return FindFontItem(GetCount(), [this](int i) { return GetItemData(i); }, index);
    }
    CQVFontNameComboBox* GetFontCombo() const { return static_cast<CQVFontNameComboBox*>(GetComboBox()); }
};

class CQVFontSizeComboBoxButton : public CQVCommonComboBoxButton {
    DECLARE_SERIAL(CQVFontSizeComboBoxButton)
public:
    static constexpr int kWidth = 60;

    CQVFontSizeComboBoxButton() = default;
    CQVFontSizeComboBoxButton(UINT id, DWORD comboStyle = CBS_DROPDOWN, int width = kWidth)
        : CQVCommonComboBoxButton(id, comboStyle, width)
    {
    }

    // The button's record, then width and style: never the items.
    void Serialize(CArchive& ar) override;
    // The edit window takes digits only.
    void OnChangeParentWnd(CWnd* parent) override;
    CComboBox* CreateCombo(CWnd* parent, const CRect& rect) override;
};
