#pragma once
// Keeps a DC's text colour and background mode for one drawing of text in a
// colour over whatever lies beneath.

#include "classlib/DC.h"

class ZYSPTextColorScope {
public:
    ZYSPTextColorScope(CDC* dc, COLORREF color)
        : m_dc(dc), m_oldColor(dc->SetTextColor(color)), m_oldMode(dc->SetBkMode(TRANSPARENT))
    {
    }
    ~ZYSPTextColorScope()
    {
        m_dc->SetTextColor(m_oldColor);
        m_dc->SetBkMode(m_oldMode);
    }
    ZYSPTextColorScope(const ZYSPTextColorScope&) = delete;
    ZYSPTextColorScope& operator=(const ZYSPTextColorScope&) = delete;

private:
    CDC* m_dc;
    COLORREF m_oldColor;
    int m_oldMode;
};
