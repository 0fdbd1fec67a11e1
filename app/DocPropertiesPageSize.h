#pragma once
// The Page page of the document properties sheet: how the report's page
// size is given (the printer's paper, a predefined size or a custom width
// and height) and its orientation. It keeps the sheet's page size in
// millimetres current and turns the printer to the chosen orientation while
// the sheet is open, turning it back on Cancel.

#include "app/DocProperties.h"

#include "framework/controls/ButtonControls.h"
#include "framework/controls/ComboBoxControl.h"
#include "framework/controls/EditControls.h"

#include <string>

// How a length text's unit is decided.
enum class PageLengthUnit {
    kTyped,        // inches when the text after the number starts with "in", else millimetres
    kInches,
    kMillimetres,
};

// The leading number of text in millimetres; 0 when there is no number, it
// is not above 0 or it is not finite.
double ReadPageLength(const std::wstring& text, PageLengthUnit unit);

// The edit then takes only digits, control characters and '.'.
bool LimitLengthTyping(HWND edit);

// The printer's orientation (DMORIENT_PORTRAIT or DMORIENT_LANDSCAPE) in the
// application's printer defaults; 0 without them.
short GetPrinterOrientation();
// Sets it when there are printer defaults; false without them.
bool SetPrinterOrientation(short orientation);

class CDocPropertiesPage5 : public CDocPropertiesPage {
public:
    CDocPropertiesPage5();

    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    BOOL OnApply() override;
    void OnCancel() override;

protected:
    void WriteToDocument(CKavDocProperties& properties) override;
    // The application's print setup dialog, straight to the application.
    virtual void RunPrintSetup();

    afx_msg void OnWidthChanged();
    afx_msg void OnHeightChanged();
    afx_msg void OnSameAsPrinter();
    afx_msg void OnPredefined();
    afx_msg void OnCustom();
    afx_msg void OnSizeSelected();
    afx_msg void OnOrientation();
    afx_msg void OnPrintSetup();
    DECLARE_MESSAGE_MAP()

private:
    void SetEditTexts(const CString& width, const CString& height);
    void EnableSizeControls(bool combo, bool edits);

    CQVButtonControl m_samePrinter;
    CQVButtonControl m_predefined;
    CQVButtonControl m_custom;
    CQVButtonControl m_portrait;
    CQVButtonControl m_landscape;
    CQVEditControl m_width;
    CQVEditControl m_height;
    CQVComboBoxControl m_sizes;

    CString m_widthText;
    CString m_heightText;
    bool m_samePrinterChecked = false;
    bool m_predefinedChecked = false;
    bool m_customChecked = false;
    bool m_portraitChecked = false;
    bool m_landscapeChecked = false;
    bool m_printerPortrait = false;
    int m_row = 0;
};
