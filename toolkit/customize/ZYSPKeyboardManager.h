#pragma once
// The toolkit's keyboard services. The static ones need no manager object:
// toolbars and menus show each command's shortcut from the frame's
// accelerators, and the frame asks whether a key is assigned before it takes
// Alt+key as a menu mnemonic.

#include "classlib/Object.h"
#include "classlib/String.h"

#include <windows.h>

class CFrameWnd;

class CZYSPKeyboardManager : public CObject {
public:
    // Formats the first entry of the frame's default accelerator table that
    // carries command; FALSE (and an empty text) without a frame, a table or
    // such an entry. menuCache picks the second of the two table caches.
    static BOOL GetShortcutText(UINT command, CString& text, CFrameWnd* frame, BOOL menuCache);
    // TRUE when the frame's default table holds an entry with exactly this
    // key and these flags.
    static BOOL IsKeyAssigned(UINT key, BYTE flags, CFrameWnd* frame, BOOL menuCache);
    // The upper-case character of a key, for mnemonics.
    static UINT KeyToUpperChar(UINT virtualKey);
};
