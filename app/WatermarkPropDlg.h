#pragma once
// The "Watermark properties" dialog: one watermark's name, type (a text, a
// picture or the page number), what it shows, its size or character style,
// its place on the page and whether it is drawn over the page content, with
// a live preview on a page of the document's proportions. The handlers
// write into the watermark as the user edits, so callers hand it a
// watermark they may throw away on Cancel.

#include "app/KavThemedButton.h"

#include "framework/dialogs/QVDialog.h"
#include "framework/controls/ButtonControls.h"
#include "framework/controls/ComboBoxControl.h"
#include "framework/controls/EditControls.h"
#include "framework/controls/PictureControls.h"
#include "toolkit/appbuttons/QVFontLists.h"

#include <memory>
#include <string>

class CDocProperties;
class CKavWatermark;
class CQVFontNameComboBox;
class IQVGraphics;

class CWatermarkPropDlg : public CQVDialog {
public:
    static constexpr int kPlaceCount = 9;
    enum class Dimension { Width, Height };

    // watermark and sheet are not owned; the sheet gives the document (its
    // font table) and the page size in millimetres.
    CWatermarkPropDlg(CKavWatermark* watermark, CDocProperties* sheet, CWnd* parent = nullptr);
    ~CWatermarkPropDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    CKavWatermark* GetWatermark() const { return m_watermark; }
    CDocProperties* GetSheet() const { return m_sheet; }
    double GetAspectRatio() const { return m_aspect; }
    Dimension GetLastEdited() const { return m_lastEdited; }
    CQVImageControl& GetPreview() { return m_preview; }

protected:
    // The open dialog of picture files; true with the chosen path after OK.
    virtual bool AskPicturePath(std::wstring& path);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    afx_msg void OnTypeChanged();
    afx_msg void OnPlace(UINT id);
    afx_msg void OnWidthChanged();
    afx_msg void OnHeightChanged();
    afx_msg void OnConstrain();
    afx_msg void OnUnitChanged();
    afx_msg void OnBrowse();
    afx_msg void OnPictureEdited();
    afx_msg void OnTextEdited();
    afx_msg void OnNumberEdited();
    afx_msg void OnFontChanged();
    afx_msg void OnSizeSelected();
    afx_msg void OnSizeEdited();
    afx_msg void OnColor();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void ShowTypeControls();
    void ShowPlace();
    void PictureChanged();
    // The path the image manager holds for the watermark's picture; empty for none.
    std::wstring RegisteredPicturePath() const;
    void SetNumberText(CQVEditControl& edit, double value, const wchar_t* format);
    bool IsConstrained() const;

    CKavWatermark* m_watermark;  // not owned
    CDocProperties* m_sheet;     // not owned
    std::wstring m_picturePath;
    double m_aspect = 1.0;
    bool m_updating = false;
    bool m_initialised = false;
    Dimension m_lastEdited = Dimension::Width;

    CQVEditControl m_name;
    CQVEditControl m_picture;
    CQVEditControl m_width;
    CQVEditControl m_height;
    CQVEditControl m_text;
    CQVEditControl m_number;
    CQVComboBoxControl m_type;
    CQVComboBoxControl m_unit;
    CQVComboBoxControl m_size;
    CQVColorButtonControl m_color;
    CQVButtonControl m_browse;
    CQVButtonControl m_constrain;
    CQVButtonControl m_sendToFront;
    CQVImageControl m_preview;
    static constexpr int kLabelCount = 9;
    CQVControl m_labels[kLabelCount];
    std::unique_ptr<CQVFontNameComboBox> m_font;
    FCOMMBO_DATA_ARRAY m_fontEntries;
    CKavButtonTheme m_theme;
    CKavThemedButton m_places[kPlaceCount];
};

// The dialog's preview (userData: the dialog): the grey box, the page and
// the watermark being edited.
int PaintWatermarkPreview(IQVGraphics* graphics, CQVImageControlImp* imp, void* userData);
