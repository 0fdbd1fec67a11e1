/*
 * Keeps the ordered list of user tools, gives each new one a free command id from a fixed range,
 * and stores the list in the registry. Constructing a manager publishes it in g_pUserToolsManager
 * and hands the toolbars a record of callbacks; these reach the manager through that global at
 * call time, so a toolbar command runs through FindTool to the tool itself. The list owns its
 * tools, and removal, reloading and destruction delete them, so a tool pointer must not be kept
 * across those calls.
 */
#include "toolkit/customize/ZYSPUserToolsManager.h"

#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/docking/ZYSPNames.h"
#include "toolkit/docking/ZYSPRegistry.h"

#include "classlib/Archive.h"
#include "classlib/Exceptions.h"
#include "classlib/MemFile.h"

#include <vector>

CZYSPUserToolsManager* g_pUserToolsManager = nullptr;

namespace {

constexpr LPCWSTR kToolsValue = L"Tools";
constexpr UINT kArchiveBufferSize = 4096;

// What the toolbars and menus reach the tools through.
const ZYSPUserToolCommands& ToolCommands()
{
    // Built on first use and shared. The lambdas capture nothing and test the global on each call,
    // so with no manager they answer FALSE or 0 or draw nothing instead of holding a dead pointer.
    static ZYSPUserToolCommands commands = [] {
        ZYSPUserToolCommands c;
        c.invoke = [](UINT id) -> BOOL { return g_pUserToolsManager && g_pUserToolsManager->InvokeTool(id); };
        c.drawIcon = [](UINT id, CDC* dc, const CRect& rect) {
            if (CZYSPUserTool* tool = g_pUserToolsManager ? g_pUserToolsManager->FindTool(id) : nullptr)
                tool->DrawToolIcon(dc, rect);
        };
        c.copyIcon = [](UINT id) -> BOOL {
            CZYSPUserTool* tool = g_pUserToolsManager ? g_pUserToolsManager->FindTool(id) : nullptr;
            return tool && tool->GetIcon() && tool->CopyIconToClipboard();
        };
        c.toolCount = []() -> int {
            return g_pUserToolsManager ? static_cast<int>(g_pUserToolsManager->GetUserTools().GetCount()) : 0;
        };
        c.toolAt = [](int index, UINT& id, CString& label) -> BOOL {
            // The index counts from 0 in list order; past the end, id and label are left
            // untouched.
            POSITION pos = g_pUserToolsManager ? g_pUserToolsManager->GetUserTools().FindIndex(index) : nullptr;
            if (!pos)
                return FALSE;
            auto* tool = static_cast<CZYSPUserTool*>(g_pUserToolsManager->GetUserTools().GetAt(pos));
            id = tool->GetCommandId();
            label = tool->m_strLabel;
            return TRUE;
        };
        return c;
    }();
    return commands;
}

} // namespace

CZYSPUserToolsManager::CZYSPUserToolsManager(UINT placeholderId, UINT firstId, UINT lastId, CRuntimeClass* toolClass,
                                             UINT argumentsMenuId, UINT initialDirMenuId)
    : m_uiCmdToolsDummy(placeholderId), m_uiFirstToolId(firstId), m_uiLastToolId(lastId),
      m_pToolRTC(toolClass && toolClass->IsDerivedFrom(RUNTIME_CLASS(CZYSPUserTool)) ? toolClass
                                                                                     : RUNTIME_CLASS(CZYSPUserTool)),
      m_uiArgumentsMenuID(argumentsMenuId), m_uiInitialDirMenuID(initialDirMenuId)
{
    g_pUserToolsManager = this;
    // The toolbars read the range and the placeholder from their own record.
    static ZYSPUserToolCommands installed;
    // The record is static because the toolbars are given its address, which must outlive this
    // constructor. A later manager overwrites the same record with its own range.
    installed = ToolCommands();
    installed.firstId = firstId;
    installed.lastId = lastId;
    installed.placeholderId = placeholderId;
    CZYSPToolBar::SetUserTools(&installed);
}

CZYSPUserToolsManager::~CZYSPUserToolsManager()
{
    DeleteAllTools();
    // A manager that a later one has replaced must not take down its successor's registration.
    if (g_pUserToolsManager == this) {
        g_pUserToolsManager = nullptr;
        CZYSPToolBar::SetUserTools(nullptr);
    }
}

void CZYSPUserToolsManager::DeleteAllTools()
{
    while (!m_lstUserTools.IsEmpty())
        delete m_lstUserTools.RemoveHead();
}

CZYSPUserTool* CZYSPUserToolsManager::CreateNewTool()
{
    if (!IsRangeValid() || m_lstUserTools.GetCount() >= GetMaxTools())
        return nullptr;
    // Takes the lowest free id: with 100, 101 and 103 in use the new tool gets 102, so the id of a
    // removed tool is given out again.
    UINT id = m_uiFirstToolId;
    while (id <= m_uiLastToolId && FindTool(id))
        ++id;
    if (id > m_uiLastToolId)
        return nullptr;
    auto* tool = DYNAMIC_DOWNCAST(CZYSPUserTool, m_pToolRTC->CreateObject());
    if (!tool)
        return nullptr;
    tool->SetCommandId(id);
    m_lstUserTools.AddTail(tool);
    return tool;
}

BOOL CZYSPUserToolsManager::RemoveTool(CZYSPUserTool* tool)
{
    // Find compares pointers only, so null or a tool that is not on this list is refused before
    // anything is dereferenced.
    POSITION pos = tool ? m_lstUserTools.Find(tool) : nullptr;
    if (!pos)
        return FALSE;
    m_lstUserTools.RemoveAt(pos);
    // Read before the delete, since the buttons are matched by this id afterwards.
    const UINT id = tool->GetCommandId();
    delete tool;

    const CObList& bars = CZYSPToolBar::GetAllToolbars();
    for (POSITION barPos = bars.GetHeadPosition(); barPos;) {
        auto* bar = static_cast<CZYSPToolBar*>(bars.GetNext(barPos));
        if (!bar || !::IsWindow(bar->GetSafeHwnd()))
            continue;
        BOOL removed = FALSE;
        // The index is looked up anew after each removal because later buttons move down: with the
        // command at 2 and 5, removing 2 leaves the other at 4. RemoveButton stands left of the ||
        // so that it still runs once removed is TRUE.
        for (int index = bar->CommandToIndex(id); index >= 0; index = bar->CommandToIndex(id))
            removed = bar->RemoveButton(index) || removed;
        if (removed)
            bar->AdjustLayout();
    }
    return TRUE;
}

BOOL CZYSPUserToolsManager::MoveToolUp(CZYSPUserTool* tool)
{
    POSITION pos = tool ? m_lstUserTools.Find(tool) : nullptr;
    if (!pos)
        return FALSE;
    // GetPrev steps the position it is given, so a copy is moved and pos still names the tool. In
    // A, B, C moving C up finds B and yields A, C, B; the head has nothing before it and stays.
    POSITION before = pos;
    m_lstUserTools.GetPrev(before);
    if (!before)
        return FALSE;
    m_lstUserTools.RemoveAt(pos);
    m_lstUserTools.InsertBefore(before, tool);
    return TRUE;
}

BOOL CZYSPUserToolsManager::MoveToolDown(CZYSPUserTool* tool)
{
    POSITION pos = tool ? m_lstUserTools.Find(tool) : nullptr;
    if (!pos)
        return FALSE;
    POSITION after = pos;
    m_lstUserTools.GetNext(after);
    if (!after)
        return FALSE;
    // Only the list node goes, not the tool, and after names another node, so it remains valid: A,
    // B, C with A moved down becomes B, A, C.
    m_lstUserTools.RemoveAt(pos);
    m_lstUserTools.InsertAfter(after, tool);
    return TRUE;
}

CZYSPUserTool* CZYSPUserToolsManager::FindTool(UINT id) const
{
    // An id outside the range finds nothing, even if a listed tool carries it.
    if (!IsRangeValid() || id < m_uiFirstToolId || id > m_uiLastToolId)
        return nullptr;
    for (POSITION pos = m_lstUserTools.GetHeadPosition(); pos;) {
        auto* tool = static_cast<CZYSPUserTool*>(m_lstUserTools.GetNext(pos));
        if (tool->GetCommandId() == id)
            return tool;
    }
    return nullptr;
}

BOOL CZYSPUserToolsManager::InvokeTool(UINT id)
{
    CZYSPUserTool* tool = FindTool(id);
    return tool ? tool->Invoke() : FALSE;
}

BOOL CZYSPUserToolsManager::LoadState(LPCTSTR profile)
{
    // The present tools go first, so a failure further down leaves an empty list, not the old one.
    DeleteAllTools();
    CZYSPRegistry registry(FALSE, TRUE);
    if (!registry.Open(BuildRegistryPath(zyspUserToolsManagerKey, profile)))
        return FALSE;
    BYTE* data = nullptr;
    UINT size = 0;
    if (!registry.Read(kToolsValue, data, size))
        return FALSE;

    // The registry is outside input: only tools of the tool class are taken.
    std::vector<CZYSPUserTool*> loaded;
    BOOL read = TRUE;
    try {
        // The file only borrows data; file and archive end with the try block, before the buffer
        // is deleted.
        CMemFile file(data, size);
        CArchive ar(&file, CArchive::load | CArchive::bOwnedObjects, kArchiveBufferSize);
        for (DWORD_PTR count = ar.ReadCount(); count > 0; --count) {
            // ReadObject throws for an object that is not of m_pToolRTC or a class derived from
            // it, which the static_cast relies on. A stored null is made to fail the same way.
            auto* tool = static_cast<CZYSPUserTool*>(ar.ReadObject(m_pToolRTC));
            if (!tool)
                AfxThrowArchiveException(CArchiveException::genericException);
            loaded.push_back(tool);
        }
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        read = FALSE;
    }
    delete[] data;
    // All or nothing: if the third of five tools fails, the two already read are deleted and none
    // is listed.
    for (CZYSPUserTool* tool : loaded) {
        if (read)
            m_lstUserTools.AddTail(tool);
        else
            delete tool;
    }
    return read;
}

BOOL CZYSPUserToolsManager::SaveState(LPCTSTR profile)
{
    CZYSPRegistry registry(FALSE, FALSE);
    if (!registry.CreateKey(BuildRegistryPath(zyspUserToolsManagerKey, profile)))
        return FALSE;
    // LoadState reads this value back as a count followed by that many objects, so the two must
    // change together.
    return registry.Write(kToolsValue, m_lstUserTools);
}
