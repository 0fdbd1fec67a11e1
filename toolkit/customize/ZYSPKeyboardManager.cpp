/*
 * Looks up shortcuts in a frame's accelerator table and replaces, stores and reloads such tables.
 * Lookups read a cached copy of the table's entries. Replacement goes through SetAccelTable, which
 * hands the new handle to the template or frame and destroys the old one. Saving turns a table
 * into byte records in the registry; loading turns them back into a new table, which LoadState
 * installs only where a table is already in place.
 */
#include "toolkit/customize/ZYSPKeyboardManager.h"

#include "toolkit/customize/ZYSPKeyHelper.h"
#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/docking/ZYSPNames.h"
#include "toolkit/docking/ZYSPRegistry.h"
#include "toolkit/frames/ZYSPFrameImpl.h"
#include "toolkit/frames/ZYSPToolkitFrame.h"

#include "classlib/DocManager.h"
#include "classlib/DocTemplate.h"
#include "classlib/Document.h"
#include "classlib/FrameWnd.h"
#include "classlib/View.h"
#include "classlib/WinApp.h"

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
        // The copy is keyed by the handle, so repeated questions about one table, as when a whole
        // menu is drawn, copy it once.
        if (accelTable != table) {
            table = accelTable;
            entries.clear();
            const int count = ::CopyAcceleratorTableW(accelTable, nullptr, 0);
            if (count > 0) {
                entries.resize(static_cast<size_t>(count));
                // Trimmed to the number of entries really copied, which may be below the number
                // first reported.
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
    // The result points into the cache and holds only until the same cache is asked about another
    // table, so callers use it at once and don't keep it.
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
        // An entry's command is a WORD: a command above 0xFFFF matches nothing and gets no text.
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
        // The flags are compared whole, FVIRTKEY included, so a caller asking about a virtual key
        // must pass that bit too.
        if (entry.key == key && entry.fVirt == flags)
            return TRUE;
    }
    return FALSE;
}

UINT CZYSPKeyboardManager::KeyToUpperChar(UINT virtualKey)
{
    const bool altDown = (::GetKeyState(VK_MENU) & 0x8000) != 0;
    // Keypad digits need the layout's translation: VK_NUMPAD5 is 0x65, which taken as a character
    // would be 'e' and come out as 'E' instead of '5'.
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
        // Any result but 1 means no single character (no translation, a dead key or two
        // characters), reported as 0.
        if (::ToAsciiEx(virtualKey, scanCode, keyState, &typed, 0, layout) != 1)
            return 0;
        return static_cast<UINT>(std::towupper(static_cast<wchar_t>(typed & 0xFF)));
    }
    if (altDown)
        return virtualKey;
    return static_cast<UINT>(std::towupper(static_cast<wchar_t>(virtualKey)));
}

// ---- Stored tables ----

CZYSPKeyboardManager* g_pKeyboardManager = nullptr;

namespace {

constexpr UINT kAccelRecordSize = 6;

// Calls visit for each multi-document template of the application; other template kinds are
// skipped, and without an application or a document manager nothing is visited. The position moves
// on before the visit.
template <typename Visit> void ForEachMultiDocTemplate(Visit visit)
{
    CWinApp* app = AfxGetApp();
    CDocManager* docs = app ? app->m_pDocManager : nullptr;
    if (!docs)
        return;
    for (POSITION pos = docs->GetFirstDocTemplatePosition(); pos;) {
        if (auto* multi = DYNAMIC_DOWNCAST(CMultiDocTemplate, docs->GetNextDocTemplate(pos)))
            visit(*multi);
    }
}

CFrameWnd* FrameOrMainWindow(CFrameWnd* frame)
{
    return frame ? frame : DYNAMIC_DOWNCAST(CFrameWnd, AfxGetMainWnd());
}

// The path is joined without a separator, so it must bring its own trailing backslash: "Keys\" and
// 128 give "Keys\ZYSKeyboard-128". A null path counts as empty.
CString TableKey(LPCTSTR path, int id)
{
    CString key;
    key.Format(L"%sZYSKeyboard-%d", path ? path : L"", id);
    return key;
}

HACCEL LoadResourceTable(UINT id)
{
    return ::LoadAcceleratorsW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id));
}

} // namespace

// Bytes are written one by one, so the stored form doesn't depend on the layout of ACCEL. Ctrl+S
// for command 0xE103 has flags FVIRTKEY | FCONTROL = 9 and key 0x53, and becomes 09 00 53 00 03
// E1.
std::vector<BYTE> ZYSPWriteAccelRecords(const std::vector<ACCEL>& entries)
{
    std::vector<BYTE> bytes;
    bytes.reserve(entries.size() * kAccelRecordSize);
    for (const ACCEL& entry : entries) {
        bytes.push_back(entry.fVirt);
        bytes.push_back(0);
        bytes.push_back(static_cast<BYTE>(entry.key));
        bytes.push_back(static_cast<BYTE>(entry.key >> 8));
        bytes.push_back(static_cast<BYTE>(entry.cmd));
        bytes.push_back(static_cast<BYTE>(entry.cmd >> 8));
    }
    return bytes;
}

std::vector<ACCEL> ZYSPReadAccelRecords(const BYTE* data, UINT size)
{
    std::vector<ACCEL> entries;
    if (!data)
        return entries;
    // With 14 bytes, records are read at 0 and 6; at 12 the end would be 18, so the loop stops and
    // the last 2 bytes are dropped.
    for (UINT at = 0; at + kAccelRecordSize <= size; at += kAccelRecordSize) {
        ACCEL entry = {};
        entry.fVirt = data[at];
        entry.key = static_cast<WORD>(data[at + 2] | (data[at + 3] << 8));
        entry.cmd = static_cast<WORD>(data[at + 4] | (data[at + 5] << 8));
        entries.push_back(entry);
    }
    return entries;
}

CZYSPKeyboardManager::CZYSPKeyboardManager()
{
    g_pKeyboardManager = this;
}

CZYSPKeyboardManager::~CZYSPKeyboardManager()
{
    // A manager constructed later has taken over the pointer; the earlier one must not clear it
    // when it goes.
    if (g_pKeyboardManager == this)
        g_pKeyboardManager = nullptr;
}

// The handle is swapped everywhere before the old table is destroyed, so that the frames visited
// are not left with a dead handle. A multi-document template takes precedence and frame is then
// ignored.
BOOL CZYSPKeyboardManager::SetAccelTable(CDocTemplate* docTemplate, HACCEL table, CFrameWnd* frame)
{
    HACCEL old = nullptr;
    if (auto* multi = DYNAMIC_DOWNCAST(CMultiDocTemplate, docTemplate)) {
        old = multi->m_hAccelTable;
        multi->m_hAccelTable = table;
        // The template's frames share its table: those that used the old one follow.
        for (POSITION docPos = multi->GetFirstDocPosition(); docPos;) {
            CDocument* doc = multi->GetNextDoc(docPos);
            for (POSITION viewPos = doc ? doc->GetFirstViewPosition() : nullptr; viewPos;) {
                CView* view = doc->GetNextView(viewPos);
                CFrameWnd* viewFrame = view ? view->GetParentFrame() : nullptr;
                if (viewFrame && viewFrame->m_hAccelTable == old)
                    viewFrame->m_hAccelTable = table;
            }
        }
    } else {
        frame = FrameOrMainWindow(frame);
        if (!frame)
            return FALSE;
        old = frame->m_hAccelTable;
        frame->m_hAccelTable = table;
    }
    // A reloaded resource table can come back as the very handle installed.
    if (old && old != table)
        ::DestroyAcceleratorTable(old);
    return old != nullptr;
}

BOOL CZYSPKeyboardManager::UpdateAccelTable(CDocTemplate* docTemplate, const ACCEL* entries, int count,
                                            CFrameWnd* frame)
{
    HACCEL table = (entries && count > 0) ? ::CreateAcceleratorTableW(const_cast<ACCEL*>(entries), count) : nullptr;
    if (!table)
        return FALSE;
    // Without a target nobody would take over the new table, so it is destroyed here.
    if (!docTemplate && !FrameOrMainWindow(frame)) {
        ::DestroyAcceleratorTable(table);
        return FALSE;
    }
    // The result is not passed on: it tells whether there was an old table, and FALSE is normal
    // for a first one.
    SetAccelTable(docTemplate, table, frame);
    return TRUE;
}

void CZYSPKeyboardManager::ResetAll()
{
    ForEachMultiDocTemplate([this](CMultiDocTemplate& multi) {
        // A target that has no table now is left without one, and one whose resource can't be
        // loaded keeps its current table.
        if (!multi.m_hAccelTable)
            return;
        if (HACCEL table = LoadResourceTable(multi.GetResourceID()))
            SetAccelTable(&multi, table);
    });
    CFrameWnd* frame = FrameOrMainWindow(nullptr);
    if (!frame || !frame->m_hAccelTable)
        return;
    CZYSPToolkitFrame* toolkitFrame = ZYSPToolkitFrameOf(frame);
    // The main frame's table has the frame's own resource ID; without a toolkit frame or with ID 0
    // there is nothing to reload from.
    const UINT id = toolkitFrame ? toolkitFrame->GetFrameImpl().GetResourceId() : 0;
    if (id == 0)
        return;
    if (HACCEL table = LoadResourceTable(id))
        SetAccelTable(nullptr, table, frame);
}

BOOL CZYSPKeyboardManager::SaveAccelTable(LPCTSTR path, int id, HACCEL table)
{
    CZYSPRegistry registry(FALSE, FALSE);
    if (!registry.CreateKey(TableKey(path, id)))
        return FALSE;
    std::vector<ACCEL> entries;
    // A null or empty table is stored as a value of no bytes, which LoadAccelTable later answers
    // with FALSE.
    const int count = table ? ::CopyAcceleratorTableW(table, nullptr, 0) : 0;
    if (count > 0) {
        entries.resize(static_cast<size_t>(count));
        entries.resize(static_cast<size_t>(::CopyAcceleratorTableW(table, entries.data(), count)));
    }
    const std::vector<BYTE> bytes = ZYSPWriteAccelRecords(entries);
    return registry.Write(L"Accelerators", bytes.data(), static_cast<UINT>(bytes.size()));
}

BOOL CZYSPKeyboardManager::LoadAccelTable(LPCTSTR path, int id, HACCEL& table)
{
    CZYSPRegistry registry(FALSE, TRUE);
    if (!registry.Open(TableKey(path, id)))
        return FALSE;
    BYTE* data = nullptr;
    UINT size = 0;
    if (!registry.Read(L"Accelerators", data, size))
        return FALSE;
    std::vector<ACCEL> entries = ZYSPReadAccelRecords(data, size);
    // Read hands over an array that must be freed here; the entries are copies and outlive it.
    delete[] data;
    // A key for a barred command must do nothing.
    const CList<UINT, UINT>& barred = CZYSPToolBar::GetRemovedCommands();
    // The entry is kept with command 0, not removed, so once the table is installed its key still
    // counts as assigned and the next save stores the 0.
    for (ACCEL& entry : entries) {
        if (barred.Find(entry.cmd))
            entry.cmd = 0;
    }
    if (entries.empty())
        return FALSE;
    HACCEL made = ::CreateAcceleratorTableW(entries.data(), static_cast<int>(entries.size()));
    if (!made)
        return FALSE;
    table = made;
    return TRUE;
}

BOOL CZYSPKeyboardManager::SaveState(LPCTSTR profile, CFrameWnd* frame)
{
    const CString path = BuildRegistryPath(zyspKeyboardManagerKey, profile);
    // The template's resource ID is the id in the registry key, so it has to stay the same between
    // runs for the table to be found again. The frame uses 0, which keeps it apart from the
    // templates.
    ForEachMultiDocTemplate([&path](CMultiDocTemplate& multi) {
        if (multi.m_hAccelTable)
            SaveAccelTable(path, static_cast<int>(multi.GetResourceID()), multi.m_hAccelTable);
    });
    frame = FrameOrMainWindow(frame);
    if (frame && frame->m_hAccelTable)
        SaveAccelTable(path, 0, frame->m_hAccelTable);
    return TRUE;
}

BOOL CZYSPKeyboardManager::LoadState(LPCTSTR profile, CFrameWnd* frame)
{
    const CString path = BuildRegistryPath(zyspKeyboardManagerKey, profile);
    ForEachMultiDocTemplate([this, &path](CMultiDocTemplate& multi) {
        HACCEL table = nullptr;
        // SetAccelTable takes over the loaded table. When loading fails, the template keeps the
        // one it has.
        if (multi.m_hAccelTable && LoadAccelTable(path, static_cast<int>(multi.GetResourceID()), table))
            SetAccelTable(&multi, table);
    });
    frame = FrameOrMainWindow(frame);
    HACCEL table = nullptr;
    if (frame && frame->m_hAccelTable && LoadAccelTable(path, 0, table))
        SetAccelTable(nullptr, table, frame);
    return TRUE;
}
