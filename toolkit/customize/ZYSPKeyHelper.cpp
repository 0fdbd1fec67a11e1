/*
 * Builds shortcut text by asking the keyboard layout for key names: Format walks the modifier
 * flags, then appends the key itself through AddVirtKeyName or as a plain character.
 */
#include "toolkit/customize/ZYSPKeyHelper.h"

#include <cwctype>

namespace {
constexpr int kMaxKeyName = 50;
}

void CZYSPKeyHelper::Format(CString& text) const
{
    text.Empty();
    if (!m_pAccel)
        return;
    if (m_pAccel->fVirt & FCONTROL)
        AddVirtKeyName(text, VK_CONTROL, FALSE);
    if (m_pAccel->fVirt & FSHIFT)
        AddVirtKeyName(text, VK_SHIFT, FALSE);
    if (m_pAccel->fVirt & FALT)
        AddVirtKeyName(text, VK_MENU, FALSE);
    if (m_pAccel->fVirt & FVIRTKEY)
        AddVirtKeyName(text, m_pAccel->key, TRUE);
    else if (m_pAccel->key != 27)
        text += static_cast<wchar_t>(m_pAccel->key);
}

void CZYSPKeyHelper::AddVirtKeyName(CString& text, UINT virtualKey, BOOL last)
{
    const UINT scanCode = ::MapVirtualKeyExW(virtualKey, MAPVK_VK_TO_VSC, ::GetKeyboardLayout(0));
    // GetKeyNameText expects a key message's lParam: the scan code from bit 16, the extended flag
    // in bit 24.
    LONG keyParam = static_cast<LONG>((scanCode << 16) | 1);
    // Page Up to Help share their scan codes with the keypad; the extended
    // bit names the dedicated keys.
    if (virtualKey >= VK_PRIOR && virtualKey <= VK_HELP)
        keyParam |= 1L << 24;
    wchar_t name[kMaxKeyName + 1] = L"";
    const int length = ::GetKeyNameTextW(keyParam, name, kMaxKeyName + 1);
    for (int i = 0; i < length; ++i)
        name[i] = static_cast<wchar_t>(std::towlower(name[i]));
    // The name is lower-case by now; its first letter goes up, past any leading digits or signs:
    // "CTRL" becomes "ctrl", then "Ctrl".
    for (int i = 0; i < length; ++i) {
        if (std::iswlower(name[i])) {
            name[i] = static_cast<wchar_t>(std::towupper(name[i]));
            break;
        }
    }
    text += name;
    if (!last)
        text += L'+';
}
