#pragma once
// A static that draws its window text in one line with its own face, size,
// style and colour (the note window's caption, the about box). The wrapper
// is made empty and attached to a static of its host by Create.

#include "framework/controls/DrawnStatic.h"

class IQVGraphics;

class CQVTextLabelImp {
public:
    virtual ~CQVTextLabelImp() = default;
    // Sets the window text and repaints it with erase.
    virtual void SetText(const wchar_t* text) = 0;
    virtual CString GetText() const = 0;
    // Colour, style and size are taken for the next paint.
    virtual void SetColor(COLORREF color) { m_color = color; }
    // Font-style bits: 1 bold, 2 italic, 4 underline, 8 strike-out.
    virtual void SetFontStyle(int style) { m_fontStyle = style; }
    // Repaints with erase.
    virtual void SetFontName(const wchar_t* faceName);
    // In pixels.
    virtual void SetFontSize(double size) { m_fontSize = size; }
    virtual void Detach() = 0;
    virtual void GetClientRect(RECT* rect) const = 0;
    // The text at the top-left corner.
    int OnDraw(IQVGraphics& graphics, const wchar_t* text);

    COLORREF GetColor() const { return m_color; }
    int GetFontStyle() const { return m_fontStyle; }
    const CString& GetFontName() const { return m_faceName; }
    double GetFontSize() const { return m_fontSize; }

protected:
    virtual void InvalidateWithErase() = 0;

private:
    COLORREF m_color = RGB(0, 0, 0);
    int m_fontStyle = 0;
    CString m_faceName = L"Arial";
    double m_fontSize = 12.0;
};

class CQVTextLabelImpWin : public CQVDrawnStatic, public CQVTextLabelImp {
public:
    ~CQVTextLabelImpWin() override;
    void SetText(const wchar_t* text) override;
    CString GetText() const override;
    void Detach() override { GiveWindowBack(); }
    void GetClientRect(RECT* rect) const override;

protected:
    // The button face, unless the window is WS_EX_TRANSPARENT.
    void PaintBackground(HDC dc, const RECT& client) override;
    void Draw(CQVGdiPlusDraw& graphics) override;
    void InvalidateWithErase() override;
};

class CQVTextLabel {
public:
    CQVTextLabel() = default;
    virtual ~CQVTextLabel();
    CQVTextLabel(const CQVTextLabel&) = delete;
    CQVTextLabel& operator=(const CQVTextLabel&) = delete;

    // Replaces the implementation by one over the static; false when the
    // window is bound to another object already or is no window.
    bool Create(HWND hWnd);
    // Gives the window back and drops the implementation.
    void DestroyLabel();
    void SetText(const wchar_t* text);
    // Empty without an implementation.
    CString GetText() const;
    void SetColor(COLORREF color);
    void SetFontStyle(int style);
    void SetFontName(const wchar_t* faceName);
    void SetFontSize(double size);

    CQVTextLabelImp* GetImp() const { return m_imp.get(); }

private:
    std::unique_ptr<CQVTextLabelImpWin> m_imp;  // owned; null until Create
};
