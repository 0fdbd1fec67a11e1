#pragma once
// The Windows implementation of the shared control operations over one
// window handle. Kind implementations derive from it and from their kind's
// interface; CQVCtrlImp is a virtual base so that one object answers both.

#include "framework/controls/CtrlImp.h"

class CQVCtrlImpWin : public virtual CQVCtrlImp {
public:
    // hWnd: an existing window to work on, or null until Create.
    explicit CQVCtrlImpWin(HWND hWnd = nullptr) : m_hWnd(hWnd) {}
    // Deletes the font; the window belongs to its parent and stays.
    ~CQVCtrlImpWin() override;
    CQVCtrlImpWin(const CQVCtrlImpWin&) = delete;
    CQVCtrlImpWin& operator=(const CQVCtrlImpWin&) = delete;

    void Enable(bool enable) override;
    bool IsEnabled() const override;
    void Show(bool show) override;
    bool IsVisible() const override;
    void Redraw(bool updateNow) override;
    void Invalidate() override;
    void InvalidateRect(const RECT& rect) override;
    void Update() override;
    HWND SetFocus() override;
    void SetText(const wchar_t* text) override;
    void GetText(CString& text) const override;
    bool HasFocus() const override;
    void SetFont(const CQVFontData& font) override;
    void SetWindowRect(const RECT& rect) override;
    // A "STATIC" window with an empty text; false when one exists already.
    bool Create(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
    void GetClientRect(RECT* rect) const override;
    int GetScrollPos(bool vertical) const override;
    void SetScrollPos(bool vertical, int position) override;
    int GetScrollRange(bool vertical, int& minimum, int& maximum, int& extra) const override;

    // Kinds that keep their window in a class-library object answer its handle.
    virtual HWND GetHwnd() const { return m_hWnd; }
    virtual HFONT GetFont() const { return m_hFont; }

protected:
    // Makes a window of the class with an empty text, as Create does for
    // "STATIC"; keeps the handle. False when it exists already or fails.
    bool CreateOfClass(const wchar_t* className, DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent,
                       UINT id);

    HWND m_hWnd = nullptr;    // not owned: the parent's child
    HFONT m_hFont = nullptr;  // owned: made by SetFont
};
