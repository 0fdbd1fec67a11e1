#pragma once
// A menu handle that the test owns for its scope.

#include <windows.h>

class ScopedMenu {
public:
    explicit ScopedMenu(HMENU menu) : m_menu(menu) {}
    ~ScopedMenu()
    {
        if (m_menu)
            DestroyMenu(m_menu);
    }
    ScopedMenu(const ScopedMenu&) = delete;
    ScopedMenu& operator=(const ScopedMenu&) = delete;
    HMENU Get() const { return m_menu; }

private:
    HMENU m_menu;
};
