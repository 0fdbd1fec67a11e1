#pragma once
// Display text of one accelerator entry: the modifier names, then the key's
// name in the current keyboard layout ("Ctrl+Shift+F5").

#include "classlib/Object.h"
#include "classlib/String.h"

#include <windows.h>

class CZYSPKeyHelper : public CObject {
public:
    explicit CZYSPKeyHelper(const ACCEL* accel = nullptr) : m_pAccel(accel) {}
    ~CZYSPKeyHelper() override = default;

    void SetAccelerator(const ACCEL* accel) { m_pAccel = accel; }
    // Empties text; then Ctrl, Shift and Alt each followed by '+', then the
    // key: its name for FVIRTKEY, else the character (none for Escape).
    void Format(CString& text) const;

    // Appends the layout's name of a virtual key, only its first letter
    // upper-case, and '+' unless it is the last key.
    static void AddVirtKeyName(CString& text, UINT virtualKey, BOOL last = TRUE);

private:
    const ACCEL* m_pAccel;   // not owned
};
