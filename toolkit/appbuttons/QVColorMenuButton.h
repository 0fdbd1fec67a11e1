#pragma once
// The application's text-colour button: the toolkit's colour menu button
// that also keeps the chosen colour as the application's colour record, and
// one such record per command for the whole process, which the document
// reads when the command arrives.

#include "toolkit/controls/ZYSPColorMenuButton.h"

#include "base/graphics/Color.h"

// The second byte of an application colour that the button marks as the
// automatic choice.
inline constexpr uint8_t kQVAutomaticColorMark = 1;

class CColorMenuButton : public CZYSPColorMenuButton {
    DECLARE_SERIAL(CColorMenuButton)
public:
    CColorMenuButton();
    CColorMenuButton(UINT id, LPCWSTR label, CPalette* palette = nullptr);

    // Stored as the toolkit's colour menu button: the application colour
    // is not stored.
    void CopyFrom(const CZYSPToolbarButton& source) override;
    // The pick of the colour popup: the command's application colour
    // becomes the palette colour, the automatic mark, or what the
    // other-colour dialog set. An automatic pick leaves the face as it was.
    void SetColor(COLORREF color, BOOL notifyOthers = TRUE) override;
    // The system colour dialog through the base library's chooser; the
    // focus comes back to where it was.
    BOOL OpenColorPickerDialog(COLORREF initial, COLORREF& chosen) override;

    // The document shows the colour of its selection.
    void SetAppColor(const QVColor& color);
    const QVColor& GetAppColor() const { return m_appColor; }

    // Forgets every command's colour.
    static void ResetAppColors();

private:
    void InitAppColor();
    BOOL IsPaletteColor(COLORREF color) const;

    QVColor m_appColor;
};

// Copies the colour last picked for the command into color; leaves it alone
// when the command has none yet.
void LookupCommandColor(UINT id, QVColor& color);
