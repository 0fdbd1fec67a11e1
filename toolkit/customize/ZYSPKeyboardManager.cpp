#include "toolkit/customize/ZYSPKeyboardManager.h"

#include "toolkit/customize/ZYSPKeyHelper.h"

#include "classlib/FrameWnd.h"

#include <cwctype>
#include <vector>

namespace {

// A copy of the accelerator table last asked about; refreshed when another
// table is asked about.
struct AccelCache {
    HACCEL table = nullptr;
    std::vector<ACCEL> entries;

    const std::vector<ACCEL>& For(HACCEL accelTable)
    {
        if (accelTable != table) {
            table = accelTable;
            entries.clear();
            const int count = ::CopyAcceleratorTableW(accelTable, nullptr, 0);
            if (count > 0) {
                entries.resize(static_cast<size_t>(count));
                entries.resize(static_cast<size_t>(::CopyAcceleratorTableW(accelTable, entries.data(), count)));
            }
        }
        return entries;
    }
};

AccelCache toolbarCache;
AccelCache menuCache;

// The frame's table as cached, or null when the frame has none.
const std::vector<ACCEL>* FrameAccelerators(CFrameWnd* frame, BOOL useMenuCache)
{
    if (!frame)
        return nullptr;
    HACCEL table = frame->GetDefaultAccelerator();
    if (!table)
        return nullptr;
    return &(useMenuCache ? menuCache : toolbarCache).For(table);
}

}  // namespace

BOOL CZYSPKeyboardManager::GetShortcutText(UINT command, CString& text, CFrameWnd* frame, BOOL useMenuCache)
{
    text.Empty();
    const std::vector<ACCEL>* entries = FrameAccelerators(frame, useMenuCache);
    if (!entries)
        return FALSE;
    for (const ACCEL& entry : *entries) {
        if (entry.cmd == command) {
            CZYSPKeyHelper(&entry).Format(text);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CZYSPKeyboardManager::IsKeyAssigned(UINT key, BYTE flags, CFrameWnd* frame, BOOL useMenuCache)
{
    const std::vector<ACCEL>* entries = FrameAccelerators(frame, useMenuCache);
    if (!entries)
        return FALSE;
    for (const ACCEL& entry : *entries) {
        if (entry.key == key && entry.fVirt == flags)
            return TRUE;
    }
    return FALSE;
}

UINT CZYSPKeyboardManager::KeyToUpperChar(UINT virtualKey)
{
    const bool altDown = (::GetKeyState(VK_MENU) & 0x8000) != 0;
    if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9 && !altDown) {
        BYTE keyState[256] = {};
        if (!::GetKeyboardState(keyState))
            return 0;
        // A keypad digit key is only ever sent with Num Lock on; some layouts
        // read the toggle from the state given.
        keyState[VK_NUMLOCK] |= 1;
        HKL layout = ::GetKeyboardLayout(0);
        WORD typed = 0;
        const UINT scanCode = ::MapVirtualKeyExW(virtualKey, MAPVK_VK_TO_VSC, layout);
        if (::ToAsciiEx(virtualKey, scanCode, keyState, &typed, 0, layout) != 1)
            return 0;
        return static_cast<UINT>(std::towupper(static_cast<wchar_t>(typed & 0xFF)));
    }
    if (altDown)
        return virtualKey;
    return static_cast<UINT>(std::towupper(static_cast<wchar_t>(virtualKey)));
}
