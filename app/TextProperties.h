#pragma once
// The "Text Properties..." sheet: the Font page (face, size, colour, bold,
// italic, underline) and the Paragraph page (alignment and three indents)
// over two plain records that the caller fills. Every field the user acts
// on gets its changed flag, so the caller applies only those and leaves the
// selection's mixed formats alone elsewhere.

#include "framework/dialogs/QVDialog.h"
#include "framework/controls/ButtonControls.h"
#include "framework/controls/ComboBoxControl.h"
#include "framework/controls/EditControls.h"
#include "toolkit/appbuttons/QVComboBoxes.h"
#include "toolkit/appbuttons/QVFontLists.h"

#include <windows.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

struct TextCharProps {
    COLORREF color = 0;
    std::wstring font;
    int size = 0;  // points
    BYTE bold = 0;
    BYTE italic = 0;
    BYTE underline = 0;
    BYTE colorChanged = 0;
    BYTE fontChanged = 0;
    BYTE sizeChanged = 0;
    BYTE boldChanged = 0;
    BYTE italicChanged = 0;
    BYTE underlineChanged = 0;
};

struct TextParaProps {
    BYTE alignment = 0;  // 0 left, 1 centre, 2 right
    double firstLineIndent = 0;  // tenths of a millimetre
    double leftIndent = 0;
    double rightIndent = 0;
    BYTE alignmentChanged = 0;
    BYTE firstLineChanged = 0;
    BYTE leftChanged = 0;
    BYTE rightChanged = 0;
};

class CTextPropertiesPage1 : public CQVPropertyPage {
public:
    explicit CTextPropertiesPage1(TextCharProps& record);
    ~CTextPropertiesPage1() override;

    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    BOOL OnApply() override;

    // The colour dialog; true with the chosen colour after OK.
    virtual bool ChooseColor(COLORREF& color);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnFontChanged();
    afx_msg void OnSizeChanged();
    afx_msg void OnBold();
    afx_msg void OnItalic();
    afx_msg void OnUnderline();
    afx_msg void OnColor();
    DECLARE_MESSAGE_MAP()

private:
    void Touch(BYTE& flag);

    TextCharProps& m_record;  // the caller's
    CQVComboBoxControl m_sizes;
    CQVColorButtonControl m_color;
    CQVButtonControl m_bold;
    CQVButtonControl m_italic;
    CQVButtonControl m_underline;
    CQVFontNameComboBox m_fonts;
    FCOMMBO_DATA_ARRAY m_fontData;
    bool m_initialised = false;
};

class CTextPropertiesPage2 : public CQVPropertyPage {
public:
    explicit CTextPropertiesPage2(TextParaProps& record);
    ~CTextPropertiesPage2() override;

    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    BOOL OnApply() override { return TRUE; }

protected:
    afx_msg void OnAlignment();
    afx_msg void OnFirstLine();
    afx_msg void OnLeft();
    afx_msg void OnRight();
    DECLARE_MESSAGE_MAP()

private:
    void Touch(BYTE& flag);

    TextParaProps& m_record;  // the caller's
    CQVButtonControl m_left;
    CQVButtonControl m_centre;
    CQVButtonControl m_right;
    std::array<CQVEditControl, 3> m_indents;  // first line, from left, from right
    bool m_initialised = false;
};

class CTextProperties : public CQVPropertySheet {
    DECLARE_DYNAMIC(CTextProperties)
public:
    CTextProperties(TextCharProps& character, TextParaProps& paragraph, LPCWSTR caption, CWnd* parent = nullptr,
                    UINT startPage = 0);
    ~CTextProperties() override;

    CTextPropertiesPage1& GetFontPage() { return *m_page1; }
    CTextPropertiesPage2& GetParagraphPage() { return *m_page2; }

private:
    std::unique_ptr<CTextPropertiesPage1> m_page1;
    std::unique_ptr<CTextPropertiesPage2> m_page2;
};

// An indent as the Paragraph page shows it: millimetres with their unit.
std::wstring FormatIndent(double tenths);
