#pragma once
// The Watermarks and Generate Report pages of the document properties
// sheet: the document's list of watermarks edited on working copies with a
// preview of the page, and the report options with the character style of
// each kind of text the reports print.

#include "app/DocProperties.h"

#include "document/model/TextStyle.h"
#include "framework/controls/ButtonControls.h"
#include "framework/controls/ComboBoxControl.h"
#include "framework/controls/ListBoxControl.h"
#include "framework/controls/PictureControls.h"
#include "toolkit/appbuttons/QVFontLists.h"

#include <array>
#include <memory>
#include <vector>

class CKavWatermark;
class CQVFontNameComboBox;
class IQVGraphics;

class CDocPropertiesPage3 : public CDocPropertiesPage {
public:
    CDocPropertiesPage3();
    ~CDocPropertiesPage3() override;

    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;

    const std::vector<std::unique_ptr<CKavWatermark>>& GetWorkingList() const { return m_watermarks; }
    bool IsShowAllChecked() const;
    int GetSelectedIndex() const;
    // The page size the preview draws, from the sheet.
    CDocProperties* GetSheet() const;
    CQVImageControl& GetPreview() { return m_preview; }

protected:
    void WriteToDocument(CKavDocProperties& properties) override;
    // Runs the watermark dialog on watermark; true after OK.
    virtual bool EditWatermark(CKavWatermark& watermark);

    afx_msg void OnAdd();
    afx_msg void OnProperties();
    afx_msg void OnRemove();
    afx_msg void OnSelectionChanged();
    afx_msg void OnShowAll();
    DECLARE_MESSAGE_MAP()

private:
    void EnableButtons();

    CQVButtonControl m_showAll;
    CQVButtonControl m_properties;
    CQVButtonControl m_remove;
    CQVListBoxControl m_list;
    CQVImageControl m_preview;
    std::vector<std::unique_ptr<CKavWatermark>> m_watermarks;  // in list-box order
};

// The Watermarks page's preview (userData: the page): the grey box, the page
// and the selected watermark, or with "Show all watermarks" every watermark,
// those sent to the front last.
int PaintWatermarksPreview(IQVGraphics* graphics, CQVImageControlImp* imp, void* userData);

class CDocPropertiesPage4 : public CDocPropertiesPage {
public:
    static constexpr int kStyleCount = 9;
    static constexpr int kOptionCount = 7;

    CDocPropertiesPage4();
    ~CDocPropertiesPage4() override;

    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;

    // The working style of list row (kind row + 1).
    const KavTextStyle& GetWorkingStyle(int row) const { return m_styles[size_t(row)]; }

protected:
    void WriteToDocument(CKavDocProperties& properties) override;

    afx_msg void OnOptionClicked();
    afx_msg void OnUseStyles();
    afx_msg void OnStyleSelected();
    afx_msg void OnFontChanged();
    afx_msg void OnSizeEdited();
    afx_msg void OnSizeSelected();
    afx_msg void OnColor();
    afx_msg void OnStyleBits();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void ShowSelectedStyle();
    KavTextStyle* SelectedStyle();

    std::array<CQVButtonControl, kOptionCount> m_options;
    std::array<bool, kOptionCount> m_optionChecked = {};
    CQVButtonControl m_bold;
    CQVButtonControl m_italic;
    CQVButtonControl m_underline;
    CQVButtonControl m_left;
    CQVButtonControl m_centre;
    CQVButtonControl m_right;
    CQVColorButtonControl m_color;
    CQVListBoxControl m_styleList;
    CQVComboBoxControl m_size;
    std::unique_ptr<CQVFontNameComboBox> m_font;
    FCOMMBO_DATA_ARRAY m_fontEntries;
    std::array<KavTextStyle, kStyleCount> m_styles;
};
