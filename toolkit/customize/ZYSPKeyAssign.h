#pragma once
// The edit of the Keyboard page that captures a key combination from the
// key messages instead of taking text, and shows it as "Ctrl+Shift+F5".

#include "toolkit/customize/ZYSPKeyHelper.h"

#include "classlib/Controls.h"

class CKeyAssign : public CEdit {
public:
    CKeyAssign();
    ~CKeyAssign() override = default;

    BOOL PreTranslateMessage(MSG* msg) override;

    // The captured combination; its command is always 0.
    const ACCEL* GetAccel() const { return &m_accel; }
    // A key other than Shift, Ctrl or Alt has been pressed.
    BOOL IsKeyDefined() const { return m_bKeyDefined; }
    void ResetKey();

protected:
    afx_msg void OnKillFocus(CWnd* newFocus);
    DECLARE_MESSAGE_MAP()

private:
    void SetModifier(BYTE flag, bool down);
    void ShowCombination();

    ACCEL m_accel = {};
    BOOL m_bKeyDefined = FALSE;
    // Set by a click into the control: the key that moved the focus here
    // is not taken as part of a combination.
    BOOL m_bIsFocused = FALSE;
    CZYSPKeyHelper m_helper;
};
