/*
 * Draws owner-drawn buttons with the system theme or a classic face, and hooks their window
 * procedure for hover, check state and tooltips. Messages enter through WindowProc, which finds
 * the object by window handle in Buttons() and passes them to OnMessage. Hover and check changes
 * there only invalidate the window; painting comes later, when the parent hands its WM_DRAWITEM to
 * HandleDrawItem. DrawItem then reduces the item's flags to one state, and DrawFace draws from it.
 * Subclass has to succeed before any of this works for a window. Both maps are unguarded, so every
 * call belongs on the interface thread.
 */
#include "app/KavThemedButton.h"

#include <commctrl.h>

#include <iterator>
#include <unordered_map>

namespace {

constexpr int kButtonPart = 1;          // BP_PUSHBUTTON
constexpr int kLargeIconHeight = 40;

// The buttons taken over, by window: the interface thread's alone. A window
// property or the common controls' subclassing (which reads one for every
// message) costs a round trip to the window server under Wine.
std::unordered_map<HWND, CKavThemedButton*>& Buttons()
{
    static std::unordered_map<HWND, CKavThemedButton*> buttons;
    return buttons;
}

// Windows given back while another procedure was put in after this one's:
// the procedure each passes its messages to.
std::unordered_map<HWND, WNDPROC>& Orphans()
{
    static std::unordered_map<HWND, WNDPROC> orphans;
    return orphans;
}

template <class Proc>
Proc EntryPoint(HMODULE module, const char* name)
{
    // The step through void* avoids a cast between unrelated function pointer types. A missing
    // export comes out as null, which the callers test for.
    return reinterpret_cast<Proc>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

}  // namespace

// ---- The shared theme ----

CKavButtonTheme::CKavButtonTheme() = default;

CKavButtonTheme::~CKavButtonTheme()
{
    // The theme is closed before the library is freed, because m_close points into that library.
    Reset();
    if (m_module)
        ::FreeLibrary(m_module);
}

void CKavButtonTheme::Reset()
{
    if (m_theme && m_close)
        m_close(m_theme);
    m_theme = nullptr;
    // Clearing this lets Draw try again even after a failed open. The library stays loaded, so
    // only the theme is opened anew.
    m_tried = false;
}

bool CKavButtonTheme::Draw(HWND window, HDC dc, int state, const RECT& rect)
{
    if (m_classicOnly)
        return false;
    // One attempt until the next Reset: a failure is remembered too, or every paint without a
    // theme would repeat the search.
    if (!m_tried) {
        m_tried = true;
        if (!m_module)
            m_module = ::LoadLibraryW(L"UxTheme.dll");
        if (m_module) {
            m_open = EntryPoint<OpenProc>(m_module, "OpenThemeData");
            m_close = EntryPoint<CloseProc>(m_module, "CloseThemeData");
            m_draw = EntryPoint<DrawProc>(m_module, "DrawThemeBackground");
            m_active = EntryPoint<ActiveProc>(m_module, "IsThemeActive");
        }
        // Without IsThemeActive the theme counts as active. A theme is only opened when m_draw was
        // found, so the last line can call m_draw once m_theme is set.
        if (m_open && m_draw && (!m_active || m_active()))
            m_theme = m_open(window, L"BUTTON");
    }
    return m_theme && SUCCEEDED(m_draw(m_theme, dc, kButtonPart, state, &rect, nullptr));
}

// ---- The button ----

CKavThemedButton::~CKavThemedButton()
{
    // The window can outlive this object, so it is given back first; after that no message finds
    // the object while its icons go.
    Unsubclass();
    ReleaseIcons();
}

bool CKavThemedButton::Subclass(HWND button, Kind kind, CKavButtonTheme* theme)
{
    // An object takes one window at a time, and a window one object. An orphaned window is refused
    // because WindowProc is still in its chain: m_previous would be the later procedure, which
    // calls WindowProc, which would call the later procedure again without end.
    if (!button || m_hWnd || !::IsWindow(button) || Buttons().count(button) || Orphans().count(button))
        return false;
    // Entered before the swap, so WindowProc is never in place without an object to find.
    Buttons()[button] = this;
    m_previous = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProc)));
    // Null means the swap failed, so the entry is taken out again.
    if (!m_previous) {
        Buttons().erase(button);
        return false;
    }
    m_hWnd = button;
    m_kind = kind;
    m_theme = theme;
    return true;
}

void CKavThemedButton::Unsubclass()
{
    // The tooltip is made with TTF_SUBCLASS and so hooks the button's messages; it goes before the
    // procedure is compared below.
    if (m_tooltip) {
        ::DestroyWindow(m_tooltip);
        m_tooltip = nullptr;
    }
    // A second call ends here, such as the destructor's after WM_NCDESTROY has already given the
    // window back.
    if (!m_hWnd)
        return;
    // A procedure put in after this one stays, and passes messages on to
    // the window's own one through the one left in place.
    const auto ours = reinterpret_cast<LONG_PTR>(&WindowProc);
    if (::IsWindow(m_hWnd) && ::GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC) == ours)
        ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_previous));
    else if (::IsWindow(m_hWnd))
        Orphans()[m_hWnd] = m_previous;
    // From here on WindowProc no longer finds the object and takes the orphan's path, if there is
    // one.
    Buttons().erase(m_hWnd);
    m_hWnd = nullptr;
}

CKavThemedButton* CKavThemedButton::FromHandle(HWND window)
{
    const auto found = Buttons().find(window);
    return found == Buttons().end() ? nullptr : found->second;
}

bool CKavThemedButton::HandleDrawItem(LPARAM lParam)
{
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    // WM_DRAWITEM also comes for menus, list boxes and other controls; false leaves those to the
    // parent's own handling.
    if (!item || item->CtlType != ODT_BUTTON)
        return false;
    CKavThemedButton* button = FromHandle(item->hwndItem);
    if (!button)
        return false;
    button->DrawItem(*item);
    return true;
}

void CKavThemedButton::ReleaseIcons()
{
    for (HICON* icon : {&m_icon, &m_disabledIcon}) {
        if (*icon)
            ::DestroyIcon(*icon);
        *icon = nullptr;
    }
}

void CKavThemedButton::SetIcons(UINT normalId, UINT disabledId)
{
    ReleaseIcons();
    RECT client{};
    if (m_hWnd)
        ::GetClientRect(m_hWnd, &client);
    // Without a window the height is 0, which gives 16, so Subclass goes before this for large
    // icons. The size is fixed at loading: a later resize of the button changes nothing until the
    // next call.
    m_iconSize = client.bottom - client.top >= kLargeIconHeight ? 32 : 16;
    const HINSTANCE module = ::GetModuleHandleW(nullptr);
    const auto load = [&](UINT id) {
        // Loaded without LR_SHARED, the icons belong to this object, and ReleaseIcons has to
        // destroy them.
        return id ? static_cast<HICON>(::LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_ICON, m_iconSize, m_iconSize,
                                                    LR_DEFAULTCOLOR))
                  : nullptr;
    };
    m_icon = load(normalId);
    m_disabledIcon = load(disabledId);
    if (m_hWnd)
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CKavThemedButton::SetTooltip(UINT stringId)
{
    const wchar_t* text = nullptr;
    // With a buffer size of 0, LoadStringW stores a pointer to the resource itself instead of
    // copying. That text has no terminating null, so the returned length must be used.
    const int length = ::LoadStringW(::GetModuleHandleW(nullptr), stringId, reinterpret_cast<LPWSTR>(&text), 0);
    SetTooltipText(length > 0 ? std::wstring(text, size_t(length)) : std::wstring());
}

void CKavThemedButton::SetTooltipText(const std::wstring& text)
{
    // Kept even without a tooltip window, since MakeTooltip reads it later.
    m_tipText = text;
    if (!m_tooltip)
        return;
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND;
    // The parent and the button's handle together identify the tool, so they must match what
    // MakeTooltip registered.
    tool.hwnd = ::GetParent(m_hWnd);
    tool.uId = UINT_PTR(m_hWnd);
    tool.lpszText = m_tipText.data();
    ::SendMessageW(m_tooltip, TTM_UPDATETIPTEXTW, 0, LPARAM(&tool));
}

// A tooltip is a top-level window, which costs the window system far more
// than a button: a pane full of buttons made its own at start-up. It is made
// when the pointer first comes over the button, and told of that move.
void CKavThemedButton::MakeTooltip(const MSG& firstMove)
{
    // With no text, or after a failed creation, m_tooltip stays null and the next mouse move tries
    // again.
    if (m_tooltip || m_tipText.empty())
        return;
    const HWND parent = ::GetParent(m_hWnd);
    m_tooltip = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, parent, nullptr,
                                  ::GetModuleHandleW(nullptr), nullptr);
    if (!m_tooltip)
        return;
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = parent;
    tool.uId = UINT_PTR(m_hWnd);
    tool.lpszText = m_tipText.data();
    ::SendMessageW(m_tooltip, TTM_ADDTOOLW, 0, LPARAM(&tool));
    ::SendMessageW(m_tooltip, TTM_RELAYEVENT, 0, LPARAM(&firstMove));
}

LRESULT CALLBACK CKavThemedButton::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (CKavThemedButton* button = FromHandle(window)) {
        if (message == WM_NCDESTROY) {
            // WM_NCDESTROY is the last message of a window. Unsubclass may just have filed it as
            // an orphan, so that entry is erased at once; otherwise a new window with the same
            // handle value would be refused by Subclass.
            const WNDPROC previous = button->m_previous;
            button->Unsubclass();
            Orphans().erase(window);
            return ::CallWindowProcW(previous, window, message, wParam, lParam);
        }
        return button->OnMessage(message, wParam, lParam);
    }
    // Given back while a later procedure still calls this one.
    const auto orphan = Orphans().find(window);
    if (orphan == Orphans().end())
        return ::DefWindowProcW(window, message, wParam, lParam);
    // Copied out first, because the erase below invalidates the iterator.
    const WNDPROC previous = orphan->second;
    if (message == WM_NCDESTROY)
        Orphans().erase(orphan);
    return ::CallWindowProcW(previous, window, message, wParam, lParam);
}

LRESULT CKavThemedButton::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEMOVE:
        if (!m_tooltip) {
            const MSG move{m_hWnd, message, wParam, lParam, static_cast<DWORD>(::GetMessageTime()), {}};
            MakeTooltip(move);
        }
        // TrackMouseEvent reports one leave and then ends, so m_hot also means that a request is
        // pending. The first move after each leave asks again.
        if (!m_hot) {
            m_hot = true;
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, m_hWnd, 0};
            ::TrackMouseEvent(&track);
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
        }
        break;
    case WM_MOUSELEAVE:
        m_hot = false;
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        break;
    case WM_ENABLE:
        // Mouse input stops for a disabled window, so the hot look is dropped here.
        if (!wParam)
            m_hot = false;
        break;
    case BM_GETCHECK:
        // Owner-drawn is a button type of its own and excludes the check box types, so a Check
        // button's state lives in m_check and the previous procedure is not asked.
        if (m_kind == Kind::Check)
            return m_check;
        break;
    case BM_SETCHECK:
        if (m_kind == Kind::Check) {
            if (int(wParam) != m_check) {
                m_check = int(wParam);
                ::InvalidateRect(m_hWnd, nullptr, FALSE);
            }
            return 0;
        }
        break;
    case WM_THEMECHANGED:
        if (m_theme)
            m_theme->Reset();
        break;
    default:
        break;
    }
    return ::CallWindowProcW(m_previous, m_hWnd, message, wParam, lParam);
}

// Only pressed and hot have edges of their own. Disabled gets the normal thin edge and shows in
// DrawFace's icon and text colour.
void CKavThemedButton::DrawClassic(HDC dc, const RECT& rect, int state) const
{
    RECT face = rect;
    ::FillRect(dc, &face, ::GetSysColorBrush(state == kPressed ? COLOR_3DLIGHT : COLOR_BTNFACE));
    if (state == kPressed)
        ::DrawEdge(dc, &face, EDGE_SUNKEN, BF_RECT);
    else if (state == kHot)
        ::DrawEdge(dc, &face, EDGE_RAISED, BF_RECT);
    else
        ::DrawEdge(dc, &face, BDR_RAISEDINNER, BF_RECT);
}

void CKavThemedButton::DrawFace(HDC dc, const RECT& rect, int state, bool focused)
{
    if (!m_theme || !m_theme->Draw(m_hWnd, dc, state, rect))
        DrawClassic(dc, rect, state);
    const int shift = state == kPressed ? 1 : 0;
    // Longer captions are cut to 63 characters and the terminating null.
    wchar_t text[64] = {};
    const int length = ::GetWindowTextW(m_hWnd, text, int(std::size(text)));
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // Centred without a caption, else 4 pixels from the left: in a button 100 wide a 16 pixel icon
    // starts at 42 or at 4.
    int iconX = rect.left + (width - m_iconSize) / 2;
    if (length > 0)
        iconX = rect.left + 4;
    const int iconY = rect.top + (height - m_iconSize) / 2;
    const bool disabled = state == kDisabled;
    // The button's own disabled icon wins, then a greyed normal one. Shift is 0 whenever the state
    // is disabled, so DrawStateW can do without it.
    if (disabled && m_disabledIcon)
        ::DrawIconEx(dc, iconX + shift, iconY + shift, m_disabledIcon, m_iconSize, m_iconSize, 0, nullptr, DI_NORMAL);
    else if (disabled && m_icon)
        ::DrawStateW(dc, nullptr, nullptr, LPARAM(m_icon), 0, iconX, iconY, m_iconSize, m_iconSize,
                     DST_ICON | DSS_DISABLED);
    else if (m_icon)
        ::DrawIconEx(dc, iconX + shift, iconY + shift, m_icon, m_iconSize, m_iconSize, 0, nullptr, DI_NORMAL);
    if (length > 0) {
        RECT textRect = rect;
        // With a 16 pixel icon and rect.left 0 the text starts at 4 + 16 + 4 = 24, or 25 when
        // pressed; without an icon at 4 or 5.
        textRect.left = (m_icon ? iconX + m_iconSize : rect.left) + 4 + shift;
        textRect.top += shift;
        // The device context is the caller's, so mode, colour and font are put back afterwards.
        const int mode = ::SetBkMode(dc, TRANSPARENT);
        const COLORREF color = ::SetTextColor(dc, ::GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
        HGDIOBJ font = ::SelectObject(dc, HGDIOBJ(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0)));
        ::DrawTextW(dc, text, length, &textRect, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS);
        ::SelectObject(dc, font);
        ::SetTextColor(dc, color);
        ::SetBkMode(dc, mode);
    }
    if (focused) {
        RECT focus = rect;
        ::InflateRect(&focus, -3, -3);
        ::DrawFocusRect(dc, &focus);
    }
}

void CKavThemedButton::DrawItem(const DRAWITEMSTRUCT& item)
{
    int state = kNormal;
    // Disabled beats pressed, and pressed beats hot: a checked button under the pointer is drawn
    // pressed, and once disabled it is drawn disabled.
    if (item.itemState & ODS_DISABLED)
        state = kDisabled;
    else if ((item.itemState & ODS_SELECTED) || (m_kind == Kind::Check && m_check == BST_CHECKED))
        state = kPressed;
    else if (m_hot)
        state = kHot;
    m_drawnState = state;
    const bool focused = (item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT);
    DrawFace(item.hDC, item.rcItem, state, focused);
}
