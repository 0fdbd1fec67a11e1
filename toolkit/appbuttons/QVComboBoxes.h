#pragma once
// The combo windows of the application's combo buttons: the common one with
// its keys, the owner-drawn font-name list (a type glyph, the face in its
// own font when the application wants it, missing faces in grey) and the
// font-size list of the standard sizes.

#include "toolkit/appbuttons/QVFontLists.h"

#include "classlib/Controls.h"
#include "classlib/GdiObject.h"

class CQVCommonComboBox : public CComboBox {
    DECLARE_DYNAMIC(CQVCommonComboBox)
public:
    void SetCommandId(UINT id) { m_nCommandId = id; }
    UINT GetCommandId() const { return m_nCommandId; }

    // Selects the item of exactly that text (any case, as the window finds
    // it), or selects nothing and shows the text.
    void SelectOrSetText(LPCWSTR text);
    // Selects the first item of exactly that text (case-sensitive); its
    // index, or -1.
    int SelectExactString(LPCWSTR text);

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    UINT m_nCommandId = static_cast<UINT>(-1);
};

class CQVFontNameComboBox : public CQVCommonComboBox {
    DECLARE_DYNAMIC(CQVFontNameComboBox)
public:
    // The item height of the list.
    static constexpr int kItemHeight = 15;
    // The glyph strip: printer, TT and question mark, 16 x 15 each.
    static constexpr int kGlyphWidth = 16;
    static constexpr int kGlyphHeight = 15;
    // Where an item's text starts.
    static constexpr int kTextIndent = 22;
    static constexpr COLORREF kMissingTextColor = RGB(0x78, 0x78, 0x78);

    CQVFontNameComboBox();

    void MeasureItem(LPMEASUREITEMSTRUCT item) override;
    void DrawItem(LPDRAWITEMSTRUCT item) override;
    int CompareItem(LPCOMPAREITEMSTRUCT item) override;

    // Empties the list and adds one item per entry; selects nothing.
    void FillFontList(const FCOMMBO_DATA_ARRAY& entries);
    // Adds the entry under its name (with " MISSED!" when not installed).
    int AddFontItem(const FontCommboData& entry);
    // The first item whose entry has that document font index, or -1.
    int FindItemByValue(int index) const;

    // The glyph of a font's type bits: 0 printer, 1 TT, 2 question mark.
    static int GlyphIndex(const FontFamilyEntry* font);

private:
    CBitmap m_bmpGlyphs;   // resource 225
};

class CQVFontSizeComboBox : public CQVCommonComboBox {
    DECLARE_DYNAMIC(CQVFontSizeComboBox)
public:
    static const int kStandardSizes[17];

    // Lists the standard sizes and selects size; a size outside the table
    // (not -1) is shown as text with nothing selected.
    void FillSizes(int size);
};
