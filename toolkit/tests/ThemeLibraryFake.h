#pragma once
// A stand-in theme library for the theme look's tests: classes open as
// numbered handles unless named missing, every part drawn fills its rect
// with a colour made from its part and state and is recorded, and closes are
// counted. Pinned while the object lives; the real library comes back after.

#include "toolkit/commandbars/ZYSPWinXPVisualManager.h"

#include "classlib/Geometry.h"

#include <set>
#include <string>
#include <vector>

// The colour a fake part fills with.
constexpr COLORREF ThemePartColor(int part, int state)
{
    return RGB(part * 10, state * 30 + 5, 77);
}

struct ThemePartCall {
    std::wstring themeClass;
    int part = 0;
    int state = 0;
    CRect rect;
};

class ThemeLibraryFake {
public:
    // missing: class names that do not open. withLibrary false: as if
    // "UxTheme.dll" were absent; withEntryPoints false: present but empty.
    explicit ThemeLibraryFake(std::set<std::wstring> missing = {}, bool withLibrary = true,
                              bool withEntryPoints = true)
    {
        State() = FakeState();
        State().missing = std::move(missing);
        m_table.loaded = withLibrary;
        if (withEntryPoints) {
            m_table.openThemeData = &Open;
            m_table.closeThemeData = &Close;
            m_table.drawThemeBackground = &Draw;
        }
        m_previous = ZYSPPinThemeLibrary(&m_table);
    }
    ~ThemeLibraryFake() { ZYSPPinThemeLibrary(m_previous); }
    ThemeLibraryFake(const ThemeLibraryFake&) = delete;
    ThemeLibraryFake& operator=(const ThemeLibraryFake&) = delete;

    const std::vector<std::wstring>& Opened() const { return State().opened; }
    const std::vector<std::wstring>& Closed() const { return State().closed; }
    const std::vector<ThemePartCall>& Calls() const { return State().calls; }
    void ClearRecords()
    {
        State().opened.clear();
        State().closed.clear();
        State().calls.clear();
    }

private:
    struct FakeState {
        std::set<std::wstring> missing;
        std::vector<std::wstring> names;   // handle n is names[n - 1]
        std::vector<std::wstring> opened;
        std::vector<std::wstring> closed;
        std::vector<ThemePartCall> calls;
    };
    static FakeState& State()
    {
        static FakeState state;
        return state;
    }
    static std::wstring NameOf(ZYSPThemeHandle theme)
    {
        const auto index = reinterpret_cast<UINT_PTR>(theme);
        return index >= 1 && index <= State().names.size() ? State().names[index - 1] : L"?";
    }
    static ZYSPThemeHandle WINAPI Open(HWND, LPCWSTR name)
    {
        State().opened.push_back(name);
        if (State().missing.count(name))
            return nullptr;
        State().names.push_back(name);
        return reinterpret_cast<ZYSPThemeHandle>(static_cast<UINT_PTR>(State().names.size()));
    }
    static HRESULT WINAPI Close(ZYSPThemeHandle theme)
    {
        State().closed.push_back(NameOf(theme));
        return S_OK;
    }
    static HRESULT WINAPI Draw(ZYSPThemeHandle theme, HDC dc, int part, int state, const RECT* rect, const RECT*)
    {
        State().calls.push_back({NameOf(theme), part, state, CRect(*rect)});
        HBRUSH brush = CreateSolidBrush(ThemePartColor(part, state));
        FillRect(dc, rect, brush);
        DeleteObject(brush);
        return S_OK;
    }

    ZYSPThemeLibrary m_table;
    const ZYSPThemeLibrary* m_previous = nullptr;
};
