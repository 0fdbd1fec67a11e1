#pragma once
// A static of a dialog that is a link: its text in the link colour, in the
// hover colour while the mouse is over it, a hand cursor over its own
// window only, and a click that opens its target.

#include "framework/controls/DrawnStatic.h"

#include "base/graphics/Color.h"

#include <optional>

class IQVGraphics;

class CQVHLinkStaticImp {
public:
    virtual ~CQVHLinkStaticImp() = default;
    virtual void Detach() = 0;
    virtual void SetHoverColor(COLORREF color, bool redraw);
    // No repaint.
    virtual void SetLinkColor(COLORREF color);
    virtual void SetText(const wchar_t* text, const wchar_t* target);
    virtual void Redraw() = 0;
    // The text at 0, 0 in Arial of 12 pixels, in the hover colour while
    // hovering, else in the link colour; a colour never set is black.
    virtual int OnDraw(IQVGraphics& graphics);
    // Nothing for an empty target; the running application opens the
    // target otherwise.
    virtual void OnClick(POINT point);

    bool IsHovering() const { return m_hovering; }
    const CString& GetText() const { return m_text; }
    const CString& GetTarget() const { return m_target; }

protected:
    // Answers whether the hover state changed.
    bool SetHovering(bool hovering);

private:
    std::optional<QVColor> m_hoverColor;  // made on first use
    std::optional<QVColor> m_linkColor;   // made on first use
    bool m_hovering = false;
    CString m_text;
    CString m_target;
};

class CQVHLinkStaticImpWin : public CQVDrawnStatic, public CQVHLinkStaticImp {
public:
    ~CQVHLinkStaticImpWin() override;
    void Detach() override { GiveWindowBack(); }
    void Redraw() override { RedrawNow(); }

protected:
    // Clicks reach the static only with SS_NOTIFY.
    void PreSubclassWindow() override;
    void Draw(CQVGdiPlusDraw& graphics) override;

    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    DECLARE_MESSAGE_MAP()

private:
    bool m_tracking = false;  // a leave notification is asked for
};

// The hand shown over links: cursor resource 927 of the application, or
// the system's hand when the application has none. Shared, never destroyed.
HCURSOR GetLinkCursor();

class CQVHLinkStatic {
public:
    CQVHLinkStatic() = default;
    virtual ~CQVHLinkStatic();
    CQVHLinkStatic(const CQVHLinkStatic&) = delete;
    CQVHLinkStatic& operator=(const CQVHLinkStatic&) = delete;

    // Subclasses the dialog item and takes both colours (the hover colour
    // with a repaint); answers the subclassing's result.
    virtual bool Create(UINT id, CWnd* parent, COLORREF hoverColor, COLORREF linkColor);
    virtual void Detach();
    virtual void SetHoverColor(COLORREF color);
    virtual void SetLinkColor(COLORREF color);
    virtual void SetText(const wchar_t* text, const wchar_t* target);

    CQVHLinkStaticImpWin* GetImp() const { return m_imp.get(); }

private:
    std::unique_ptr<CQVHLinkStaticImpWin> m_imp;  // owned; null until Create
};
