#pragma once
// The conversion helpers of the ATL string layer: a temporary converted copy
// of a string, in the ANSI code page or a given one (CP_UTF8 ...). The copy
// lives as long as the helper object.

#include "classlib/String.h"

class CW2A {
public:
    explicit CW2A(LPCWSTR psz, UINT codePage = CP_ACP)
        : m_str(psz, psz ? lstrlenW(psz) : 0, codePage), m_isNull(psz == nullptr) {}
    operator LPSTR() const { return m_isNull ? nullptr : const_cast<LPSTR>(m_str.GetString()); }

private:
    CStringA m_str;
    bool m_isNull;
};

class CA2W {
public:
    explicit CA2W(LPCSTR psz, UINT codePage = CP_ACP)
        : m_str(psz, psz ? lstrlenA(psz) : 0, codePage), m_isNull(psz == nullptr) {}
    operator LPWSTR() const { return m_isNull ? nullptr : const_cast<LPWSTR>(m_str.GetString()); }

private:
    CStringW m_str;
    bool m_isNull;
};

// Text strings are wide here.
using CT2A = CW2A;
using CT2CA = CW2A;
using CA2T = CA2W;
using CA2CT = CA2W;
