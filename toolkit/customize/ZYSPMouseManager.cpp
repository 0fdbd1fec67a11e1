/*
 * Maps view names to ids, and ids to double-click commands and icons, in three hash tables.
 * AddView fills the names and icons; commands come in through SetViewDblClickCommand, also when
 * Serialize reads them back. Only the commands are saved, so the application has to register its
 * views again in each run. A view without a command has no entry, and looks the same as an unknown
 * view: both give 0.
 */
#include "toolkit/customize/ZYSPMouseManager.h"

#include "toolkit/docking/ZYSPNames.h"
#include "toolkit/docking/ZYSPRegistry.h"

#include "classlib/Archive.h"
#include "classlib/Exceptions.h"

IMPLEMENT_DYNCREATE(CZYSPMouseManager, CObject)

CZYSPMouseManager* g_pMouseManager = nullptr;

namespace {
constexpr UINT kHashSize = 17;
constexpr LPCWSTR kMouseValue = L"Mouse";
} // namespace

CZYSPMouseManager::CZYSPMouseManager()
{
    m_ViewsNames.InitHashTable(kHashSize);
    m_ViewsToCommands.InitHashTable(kHashSize);
    m_ViewsToIcons.InitHashTable(kHashSize);
    g_pMouseManager = this;
}

CZYSPMouseManager::~CZYSPMouseManager()
{
    // A manager made later may have taken over the global pointer, which must then stay.
    if (g_pMouseManager == this)
        g_pMouseManager = nullptr;
}

BOOL CZYSPMouseManager::AddView(int viewId, LPCTSTR viewName, UINT iconId)
{
    if (!viewName || !*viewName || GetViewIdByName(viewName) != -1)
        return FALSE;
    // The table is keyed by name, so a used id is only found by walking it: once id 5 is
    // registered as one name, a second name with id 5 is refused.
    for (POSITION pos = m_ViewsNames.GetStartPosition(); pos;) {
        CString name;
        int id = 0;
        m_ViewsNames.GetNextAssoc(pos, name, id);
        if (id == viewId)
            return FALSE;
    }
    m_ViewsNames.SetAt(viewName, viewId);
    if (iconId != 0)
        m_ViewsToIcons.SetAt(viewId, iconId);
    return TRUE;
}

UINT CZYSPMouseManager::GetViewDblClickCommand(int viewId) const
{
    UINT command = 0;
    return m_ViewsToCommands.Lookup(viewId, command) ? command : 0;
}

void CZYSPMouseManager::SetViewDblClickCommand(int viewId, UINT command)
{
    if (command == 0)
        m_ViewsToCommands.RemoveKey(viewId);
    else
        m_ViewsToCommands.SetAt(viewId, command);
}

UINT CZYSPMouseManager::GetViewIconID(int viewId) const
{
    UINT icon = 0;
    return m_ViewsToIcons.Lookup(viewId, icon) ? icon : 0;
}

int CZYSPMouseManager::GetViewIdByName(LPCTSTR viewName) const
{
    int id = -1;
    return viewName && m_ViewsNames.Lookup(viewName, id) ? id : -1;
}

void CZYSPMouseManager::GetViewNames(CStringList& names) const
{
    names.RemoveAll();
    for (POSITION pos = m_ViewsNames.GetStartPosition(); pos;) {
        CString name;
        int id = 0;
        m_ViewsNames.GetNextAssoc(pos, name, id);
        names.AddTail(name);
    }
}

void CZYSPMouseManager::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // With 32-bit LONGs, two assignments take 4 + 2 * 8 = 20 bytes.
        ar << static_cast<LONG>(m_ViewsToCommands.GetCount());
        for (POSITION pos = m_ViewsToCommands.GetStartPosition(); pos;) {
            int viewId = 0;
            UINT command = 0;
            m_ViewsToCommands.GetNextAssoc(pos, viewId, command);
            ar << static_cast<LONG>(viewId) << static_cast<LONG>(command);
        }
        return;
    }
    // Loading replaces the present assignments. If the archive throws part way, those read so far
    // remain.
    m_ViewsToCommands.RemoveAll();
    LONG count = 0;
    ar >> count;
    // A negative count would skip the loop and pass for an empty table, so it is reported as a bad
    // archive.
    if (count < 0)
        AfxThrowArchiveException(CArchiveException::genericException);
    for (LONG i = 0; i < count; ++i) {
        LONG viewId = 0;
        LONG command = 0;
        ar >> viewId >> command;
        // Ids are not checked against the registered views, so the state can be loaded before
        // AddView is called. A stored command of 0 leaves no entry.
        SetViewDblClickCommand(viewId, static_cast<UINT>(command));
    }
}

BOOL CZYSPMouseManager::LoadState(LPCTSTR profile)
{
    CZYSPRegistry registry(FALSE, TRUE);
    // If the key cannot be opened nothing is read, and the present assignments stay.
    return registry.Open(BuildRegistryPath(zyspMouseManagerKey, profile)) && registry.Read(kMouseValue, *this);
}

BOOL CZYSPMouseManager::SaveState(LPCTSTR profile)
{
    CZYSPRegistry registry(FALSE, FALSE);
    return registry.CreateKey(BuildRegistryPath(zyspMouseManagerKey, profile)) && registry.Write(kMouseValue, *this);
}
