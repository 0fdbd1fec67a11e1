#pragma once
// The toolkit's keyboard services. The static ones need no manager object:
// toolbars and menus show each command's shortcut from the frame's
// accelerators, and the frame asks whether a key is assigned before it takes
// Alt+key as a menu mnemonic.

#include "classlib/Object.h"
#include "classlib/String.h"

#include <windows.h>

#include <vector>

class CDocTemplate;
class CFrameWnd;

// The stored form of an accelerator table: 6 bytes a record (flags, filler,
// key, command, little-endian). Reading ignores a trailing partial record.
std::vector<BYTE> ZYSPWriteAccelRecords(const std::vector<ACCEL>& entries);
std::vector<ACCEL> ZYSPReadAccelRecords(const BYTE* data, UINT size);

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

    // The one manager registers itself; a second one is refused by the
    // workspace, which creates it.
    CZYSPKeyboardManager();
    ~CZYSPKeyboardManager() override;

    // Installs table for the template (and the frames of its documents that
    // used its old table) or for frame (null: the main window). The old
    // table is destroyed unless it is the new one. TRUE when there was one.
    BOOL SetAccelTable(CDocTemplate* docTemplate, HACCEL table, CFrameWnd* frame = nullptr);
    // Builds a table from entries and installs it; FALSE when it cannot.
    BOOL UpdateAccelTable(CDocTemplate* docTemplate, const ACCEL* entries, int count, CFrameWnd* frame = nullptr);
    // Every template's and the main frame's table from the resources again.
    void ResetAll();
    // One table under "%sZYSKeyboard-%d" in the value "Accelerators".
    // Loading sets the command of barred commands to 0; TRUE only when a
    // table was made (table then owned by the caller).
    static BOOL SaveAccelTable(LPCTSTR path, int id, HACCEL table);
    static BOOL LoadAccelTable(LPCTSTR path, int id, HACCEL& table);
    // Every multi-document template's table, then the frame's (null: the
    // main window) under id 0. Always TRUE.
    BOOL SaveState(LPCTSTR profile = nullptr, CFrameWnd* frame = nullptr);
    BOOL LoadState(LPCTSTR profile = nullptr, CFrameWnd* frame = nullptr);
};

// The application's keyboard manager, null while there is none. Not owned.
extern CZYSPKeyboardManager* g_pKeyboardManager;
