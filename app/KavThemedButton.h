#pragma once
// An owner-drawn button with an icon: the system's themed push button where
// the theme library is there, the classic raised face otherwise; a hot look
// under the pointer, a pressed look for a checked check button, a disabled
// icon of its own and a tooltip. The parent hands it WM_DRAWITEM
// (CKavThemedButton::HandleDrawItem); it subclasses the button for the rest.

#include <windows.h>

#include <string>

// The button theme a window's buttons share; opened on first use.
class CKavButtonTheme {
public:
    CKavButtonTheme();
    ~CKavButtonTheme();
    CKavButtonTheme(const CKavButtonTheme&) = delete;
    CKavButtonTheme& operator=(const CKavButtonTheme&) = delete;

    // False without the theme library or an active theme: draw classically.
    bool Draw(HWND window, HDC dc, int state, const RECT& rect);
    // The themes changed (WM_THEMECHANGED): opened again on the next draw.
    void Reset();
    // Tests draw the classic face whatever the system has.
    void SetClassicOnly(bool classic) { m_classicOnly = classic; Reset(); }
    bool IsClassicOnly() const { return m_classicOnly; }

private:
    using OpenProc = HANDLE(WINAPI*)(HWND, LPCWSTR);
    using CloseProc = HRESULT(WINAPI*)(HANDLE);
    using DrawProc = HRESULT(WINAPI*)(HANDLE, HDC, int, int, const RECT*, const RECT*);
    using ActiveProc = BOOL(WINAPI*)();

    HMODULE m_module = nullptr;   // owned
    OpenProc m_open = nullptr;
    CloseProc m_close = nullptr;
    DrawProc m_draw = nullptr;
    ActiveProc m_active = nullptr;
    HANDLE m_theme = nullptr;     // owned
    bool m_tried = false;
    bool m_classicOnly = false;
};

class CKavThemedButton {
public:
    enum class Kind { Push, Check };
    // Push button states of the theme library's button part.
    enum ThemeState { kNormal = 1, kHot = 2, kPressed = 3, kDisabled = 4 };

    CKavThemedButton() = default;
    ~CKavThemedButton();
    CKavThemedButton(const CKavThemedButton&) = delete;
    CKavThemedButton& operator=(const CKavThemedButton&) = delete;

    // Takes over an owner-drawn button of a dialog. A check button keeps its
    // own check state (BM_SETCHECK, BM_GETCHECK) and never changes it on a
    // click: its owner decides. theme is not owned and must outlive it.
    bool Subclass(HWND button, Kind kind, CKavButtonTheme* theme);
    // Gives the window back, destroying the tooltip.
    void Unsubclass();
    // Icon resources of the program (0: none), loaded at the size the
    // button fits: 32 pixels from a height of 40, else 16.
    void SetIcons(UINT normalId, UINT disabledId = 0);
    // The tooltip's text: a string resource of the program. The tooltip
    // window itself is made when the pointer first comes over the button.
    void SetTooltip(UINT stringId);
    void SetTooltipText(const std::wstring& text);

    HWND GetHwnd() const { return m_hWnd; }
    bool IsHot() const { return m_hot; }
    int GetCheck() const { return m_check; }
    HWND GetTooltip() const { return m_tooltip; }
    const std::wstring& GetTooltipText() const { return m_tipText; }
    // The state the last paint used (ThemeState), for checks of the look.
    int GetDrawnState() const { return m_drawnState; }

    // Paints the button for its parent's WM_DRAWITEM.
    void DrawItem(const DRAWITEMSTRUCT& item);
    // A parent's WM_DRAWITEM: true when lParam is for a themed button, which then painted.
    static bool HandleDrawItem(LPARAM lParam);
    // The themed button of a window, or null.
    static CKavThemedButton* FromHandle(HWND window);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void ReleaseIcons();
    void MakeTooltip(const MSG& firstMove);
    void DrawClassic(HDC dc, const RECT& rect, int state) const;
    void DrawFace(HDC dc, const RECT& rect, int state, bool focused);

    HWND m_hWnd = nullptr;                  // not owned: the dialog's button
    WNDPROC m_previous = nullptr;           // the button's procedure before
    Kind m_kind = Kind::Push;
    CKavButtonTheme* m_theme = nullptr;     // not owned
    HICON m_icon = nullptr;                 // owned
    HICON m_disabledIcon = nullptr;         // owned
    int m_iconSize = 16;
    HWND m_tooltip = nullptr;               // owned
    std::wstring m_tipText;
    bool m_hot = false;
    int m_check = BST_UNCHECKED;
    int m_drawnState = 0;
};
