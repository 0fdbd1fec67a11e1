// The dock manager's stored layout: the archive record of its bars, sliders,
// floating frames and auto-hidden panes in one registry value, and applying
// a loaded record to the frame.

#include "ZYSPDockManager.h"

#include "ZYSPAutoHideDockBar.h"
#include "ZYSPAutoHideToolBar.h"
#include "ZYSPBarContainer.h"
#include "ZYSPBarContainerManager.h"
#include "ZYSPBaseTabbedBar.h"
#include "ZYSPDockBar.h"
#include "ZYSPDockingControlBar.h"
#include "ZYSPMiniFrameWnd.h"
#include "ZYSPMultiMiniFrameWnd.h"
#include "ZYSPNames.h"
#include "ZYSPRegistry.h"
#include "ZYSPSavedTabs.h"
#include "ZYSPSlider.h"

#include "classlib/Archive.h"
#include "classlib/Exceptions.h"
#include "classlib/FrameWnd.h"
#include "classlib/MemFile.h"
#include "toolkit/commandbars/ZYSPBaseToolBar.h"
#include "toolkit/commandbars/ZYSPControlBar.h"
#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/controls/ZYSPBaseTabWnd.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

constexpr LPCWSTR kLayoutValue = L"DockingCBAndSliders";
constexpr UINT kArchiveBuffer = 4096;

CZYSPBaseControlBar* AsBar(CObject* object)
{
    return static_cast<CZYSPBaseControlBar*>(object);
}

CString LayoutKey(LPCTSTR profilePath, UINT frameId)
{
    CString key;
    key.Format(L"%sZYSPDockManager-%d", BuildRegistryPath(zyspDockManagersSection, profilePath).GetString(),
               static_cast<int>(frameId));
    return key;
}

// Bars that keep their own values beside the layout.
BOOL KeepsOwnState(CObject* bar)
{
    return bar->IsKindOf(RUNTIME_CLASS(CZYSPDockingControlBar)) ||
           (bar->IsKindOf(RUNTIME_CLASS(CZYSPControlBar)) && !bar->IsKindOf(RUNTIME_CLASS(CZYSPToolBar)));
}

std::vector<CZYSPMiniFrameWnd*> MiniFramesOf(const CObList& list)
{
    std::vector<CZYSPMiniFrameWnd*> frames;
    for (POSITION at = list.GetHeadPosition(); at;) {
        if (auto* frame = DYNAMIC_DOWNCAST(CZYSPMiniFrameWnd, list.GetNext(at)))
            frames.push_back(frame);
    }
    return frames;
}

void ReadCount(CArchive& ar, LONG& count)
{
    ar >> count;
    if (count < 0)
        AfxThrowArchiveException(CArchiveException::badIndex);
}

// ---- Tabbed panes ----

CZYSPBaseTabbedBar* AsTabbedPane(CObject* bar)
{
    return DYNAMIC_DOWNCAST(CZYSPBaseTabbedBar, bar);
}

BOOL IsTabbedPane(const CObject* bar)
{
    return bar && bar->IsKindOf(RUNTIME_CLASS(CZYSPBaseTabbedBar));
}

int TabCount(CZYSPBaseControlBar* bar)
{
    CZYSPBaseTabbedBar* tabbed = AsTabbedPane(bar);
    return tabbed ? tabbed->GetTabsNum() : 0;
}

// The control id of the bar in the first tab; FALSE without one.
BOOL FirstTabID(CZYSPBaseControlBar* bar, int& id)
{
    CZYSPBaseTabbedBar* tabbed = AsTabbedPane(bar);
    CWnd* first = tabbed ? tabbed->FindBarByTabNumber(0) : nullptr;
    if (!first || !first->GetSafeHwnd())
        return FALSE;
    id = first->GetDlgCtrlID();
    return TRUE;
}

// The windows a layout's reading makes on the frame itself: sliders, and
// the tabbed panes of their trees.
std::vector<HWND> LayoutWindows(CWnd* frame)
{
    std::vector<HWND> windows;
    for (HWND child = frame ? ::GetWindow(frame->m_hWnd, GW_CHILD) : nullptr; child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        CWnd* window = CWnd::FromHandlePermanent(child);
        if (IsTabbedPane(window) || DYNAMIC_DOWNCAST(CZYSPSlider, window))
            windows.push_back(child);
    }
    return windows;
}

// A tab-window record whose pane is gone is read into a stand-in and
// dropped, so that what follows is read in step.
void SkipTabWindowRecord(CArchive& ar)
{
    CZYSPBaseTabWnd standIn;
    standIn.Serialize(ar);
}

} // namespace

// ---- Tabs of a loaded layout ----

void ZYSPTakeOutOfTab(CZYSPBaseControlBar* bar, CWnd* parent)
{
    CZYSPBaseTabbedBar* tabbed = ZYSPGetTabbedBarOf(bar);
    if (!tabbed)
        return;
    bar->SetParent(parent);
    tabbed->RemoveBar(bar);
    if (auto* pane = DYNAMIC_DOWNCAST(CZYSPDockingControlBar, bar)) {
        pane->EnableGripper(TRUE);
        pane->ShowWindow(SW_SHOWNOACTIVATE);
    }
}

const CList<UINT, UINT>* ZYSPSavedTabIDsOf(const CZYSPBarContainerManager* tree, CZYSPBaseTabbedBar* tabbed)
{
    CZYSPBarContainer* root = tree ? tree->GetRoot() : nullptr;
    if (!root)
        return nullptr;
    for (const auto kind : {CZYSPBarContainer::firstBarKind, CZYSPBarContainer::secondBarKind}) {
        if (CZYSPBarContainer* node = root->Find(tabbed, kind))
            return &node->GetSavedTabIDs(kind == CZYSPBarContainer::firstBarKind);
    }
    return nullptr;
}

void ZYSPCollectSavedTabs(CZYSPDockManager& manager, CZYSPBaseTabbedBar* tabbed, const CZYSPBarContainerManager* tree,
                          CWnd* parent)
{
    const CList<UINT, UINT>* tabIDs = ZYSPSavedTabIDsOf(tree, tabbed);
    for (POSITION at = tabIDs ? tabIDs->GetHeadPosition() : nullptr; at;) {
        const UINT id = tabIDs->GetNext(at);
        auto* pane = DYNAMIC_DOWNCAST(CZYSPDockingControlBar, manager.FindBarByID(id, TRUE));
        if (!pane || pane == tabbed || ZYSPGetTabbedBarOf(pane) == tabbed)
            continue;
        if (pane->IsTabbed())
            ZYSPTakeOutOfTab(pane, parent);
        else if (pane->IsAutoHideMode())
            pane->SetAutoHideMode(FALSE, CBRS_ALIGN_ANY, nullptr, TRUE);
        // A pane docked on its own leaves its slider, which then goes as an
        // empty one; a floating one leaves its frame, which checks whether
        // it is empty now.
        if (pane->GetDefaultSlider() || pane->GetParentMiniFrame())
            pane->UndockControlBar(TRUE);
        pane->AttachToTabbedBar(tabbed, 0, FALSE);
    }
    if (tabbed->GetTabsNum() > 0) {
        if (CZYSPBaseTabWnd* tabs = tabbed->GetUnderlinedWindow())
            tabs->ApplyRestoredTabs(FALSE);
        tabbed->AdjustLayout();
    }
}

// ---- The auto-hide record ----

ZYSP_AUTOHIDEBAR_SAVE_INFO ZYSP_AUTOHIDEBAR_SAVE_INFO::Of(CZYSPDockingControlBar* pane)
{
    ZYSP_AUTOHIDEBAR_SAVE_INFO info;
    info.m_nBarID = pane->GetDlgCtrlID();
    info.m_dwBarAlignment = pane->GetCurrentAlignment();
    info.m_bIsVisible = CZYSPDockingControlBar::m_bHideInAutoHideMode ? pane->IsVisible() : TRUE;
    pane->GetWindowRect(&info.m_rectBar);
    // A pane that slid in has no extent: its slid-out size is what comes back.
    if (info.m_rectBar.IsRectEmpty()) {
        info.m_rectBar = pane->GetFullRect();
        if (CFrameWnd* site = pane->GetDockSiteFrame())
            site->ClientToScreen(&info.m_rectBar);
    }
    if (CZYSPAutoHideToolBar* toolBar = pane->GetAutoHideToolBar()) {
        info.m_bFirstInGroup = toolBar->IsFirstInGroup();
        info.m_bLastInGroup = toolBar->IsLastInGroup();
        info.m_bActiveInGroup = toolBar->IsActiveInGroup();
    }
    info.m_pSavedBar = pane;
    return info;
}

void ZYSP_AUTOHIDEBAR_SAVE_INFO::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_nBarID) << static_cast<LONG>(m_dwBarAlignment) << static_cast<LONG>(m_bIsVisible);
        // The siblings are not stored.
        ar << static_cast<LONG>(0);
        ar << static_cast<LONG>(m_rectBar.left) << static_cast<LONG>(m_rectBar.top)
           << static_cast<LONG>(m_rectBar.right) << static_cast<LONG>(m_rectBar.bottom);
        ar << static_cast<LONG>(m_bFirstInGroup) << static_cast<LONG>(m_bLastInGroup)
           << static_cast<LONG>(m_bActiveInGroup);
        return;
    }
    LONG id = 0, alignment = 0, visible = 0, count = 0;
    ar >> id >> alignment >> visible;
    ReadCount(ar, count);
    m_lstSiblingBars.clear();
    for (LONG i = 0; i < count; ++i) {
        LONG sibling = 0;
        ar >> sibling;
        if (sibling != -1)
            m_lstSiblingBars.push_back(sibling);
    }
    LONG left = 0, top = 0, right = 0, bottom = 0;
    LONG first = 0, last = 0, active = 0;
    ar >> left >> top >> right >> bottom >> first >> last >> active;
    m_nBarID = id;
    m_dwBarAlignment = static_cast<DWORD>(alignment);
    m_bIsVisible = visible;
    m_rectBar.SetRect(left, top, right, bottom);
    m_bFirstInGroup = first;
    m_bLastInGroup = last;
    m_bActiveInGroup = active;
}

// ---- The top-level record ----

void CZYSPDockManager::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        StoreLayout(ar);
    else
        LoadLayout(ar);
}

void CZYSPDockManager::StoreLayout(CArchive& ar)
{
    // Floatable tabbed panes whose last tab closed are not kept.
    std::vector<CZYSPBaseControlBar*> emptyTabbed;
    for (POSITION at = m_bars.GetHeadPosition(); at;) {
        CZYSPBaseControlBar* bar = AsBar(m_bars.GetNext(at));
        if (IsTabbedPane(bar) && bar->CanFloat() && TabCount(bar) == 0)
            emptyTabbed.push_back(bar);
    }
    for (CZYSPBaseControlBar* bar : emptyTabbed)
        bar->UndockControlBar(TRUE);
    for (CZYSPMiniFrameWnd* frame : MiniFramesOf(m_miniFrames))
        frame->ValidateControlBar();

    std::vector<CZYSPBaseControlBar*> tabbed;
    for (POSITION at = m_bars.GetHeadPosition(); at;) {
        CZYSPBaseControlBar* bar = AsBar(m_bars.GetNext(at));
        if (IsTabbedPane(bar) && !bar->CanFloat())
            tabbed.push_back(bar);
    }
    ar << static_cast<LONG>(tabbed.size());
    for (CZYSPBaseControlBar* bar : tabbed) {
        ar << static_cast<LONG>(bar->GetDlgCtrlID());
        AsTabbedPane(bar)->SerializeTabWindow(ar);
    }

    // Items from the tail: on loading each pane then follows the slider it
    // belongs to. Only what is written is counted.
    struct Item {
        CZYSPBaseControlBar* bar;
        int firstTab;   // of a tabbed pane without an id
    };
    std::vector<Item> items;
    for (POSITION at = m_bars.GetTailPosition(); at;) {
        CZYSPBaseControlBar* bar = AsBar(m_bars.GetPrev(at));
        if (auto* slider = DYNAMIC_DOWNCAST(CZYSPSlider, bar)) {
            if (slider->CanAnyBarFloat())
                items.push_back({slider, 0});
        } else if (bar->IsKindOf(RUNTIME_CLASS(CZYSPDockingControlBar)) && bar->CanFloat()) {
            int firstTab = 0;
            if (bar->GetDlgCtrlID() == -1 && IsTabbedPane(bar) && !FirstTabID(bar, firstTab))
                continue;
            items.push_back({bar, firstTab});
        }
    }
    ar << static_cast<LONG>(items.size());
    for (const Item& item : items) {
        if (auto* slider = DYNAMIC_DOWNCAST(CZYSPSlider, item.bar)) {
            ar << static_cast<LONG>(0);
            slider->Serialize(ar);
            continue;
        }
        const int id = item.bar->GetDlgCtrlID();
        ar << static_cast<LONG>(1) << static_cast<LONG>(id);
        if (id == -1)
            ar << static_cast<LONG>(item.firstTab);
    }

    std::vector<CZYSPMiniFrameWnd*> frames;
    for (CZYSPMiniFrameWnd* frame : MiniFramesOf(m_miniFrames)) {
        if (frame->GetControlBarCount() > 0)
            frames.push_back(frame);
    }
    ar << static_cast<LONG>(frames.size());
    for (CZYSPMiniFrameWnd* frame : frames)
        ar.WriteObject(frame);

    std::vector<ZYSP_AUTOHIDEBAR_SAVE_INFO> autoHidden;
    for (POSITION at = m_autoHideBars.GetHeadPosition(); at;) {
        auto* slider = DYNAMIC_DOWNCAST(CZYSPSlider, m_autoHideBars.GetNext(at));
        if (CZYSPDockingControlBar* pane = slider ? slider->GetFirstControlBar() : nullptr)
            autoHidden.push_back(ZYSP_AUTOHIDEBAR_SAVE_INFO::Of(pane));
    }
    ar << static_cast<LONG>(autoHidden.size());
    for (ZYSP_AUTOHIDEBAR_SAVE_INFO& info : autoHidden)
        info.Serialize(ar);
}

void CZYSPDockManager::LoadLayout(CArchive& ar)
{
    ClearLoaded();

    LONG count = 0;
    ReadCount(ar, count);
    for (LONG i = 0; i < count; ++i) {
        LONG id = 0;
        ar >> id;
        CZYSPBaseControlBar* bar = FindBarByID(static_cast<UINT>(id), TRUE);
        if (CZYSPBaseTabbedBar* tabbedPane = AsTabbedPane(bar)) {
            tabbedPane->SerializeTabWindow(ar);
            if (!m_loadedTabbedBars.Find(bar))
                m_loadedTabbedBars.AddTail(bar);
        } else {
            SkipTabWindowRecord(ar);
        }
    }

    ReadCount(ar, count);
    CZYSPSlider* lastSlider = nullptr;
    for (LONG i = 0; i < count; ++i) {
        LONG kind = 0;
        ar >> kind;
        if (kind == 0) {
            auto* slider = new CZYSPSlider(TRUE, m_frame);
            try {
                slider->Serialize(ar);
            } catch (...) {
                if (slider->GetSafeHwnd())
                    slider->DestroyWindow();
                else
                    delete slider;
                throw;
            }
            m_loadedBars.AddHead(slider);
            lastSlider = slider;
            continue;
        }
        if (kind != 1)
            AfxThrowArchiveException(CArchiveException::badIndex);
        LONG id = 0;
        ar >> id;
        LONG tabID = 0;
        if (id == -1)
            ar >> tabID;
        // A pane with no slider before it cannot be placed: the value is damaged.
        if (!lastSlider)
            AfxThrowArchiveException(CArchiveException::endOfFile);
        CZYSPDockingControlBar* pane =
            id == -1 ? lastSlider->FindTabbedBarByTabID(static_cast<UINT>(tabID))
                     : DYNAMIC_DOWNCAST(CZYSPDockingControlBar, FindBarByID(static_cast<UINT>(id), TRUE));
        if (!pane || m_loadedBars.Find(pane))
            continue;
        // The pane changes only when the layout is applied: a load that
        // fails later must leave it as it is.
        m_loadedDefaultSliders.emplace_back(pane, lastSlider->GetSafeHwnd());
        m_loadedBars.AddHead(pane);
    }

    ReadCount(ar, count);
    for (LONG i = 0; i < count; ++i) {
        CZYSPMiniFrameWnd::SetParentForLoading(m_frame);
        CObject* object = nullptr;
        try {
            // Only a floating frame may come out of the record.
            object = ar.ReadObject(RUNTIME_CLASS(CZYSPMiniFrameWnd));
        } catch (...) {
            CZYSPMiniFrameWnd::SetParentForLoading(nullptr);
            throw;
        }
        CZYSPMiniFrameWnd::SetParentForLoading(nullptr);
        if (!object)
            AfxThrowArchiveException(CArchiveException::badIndex);
        m_loadedMiniFrames.AddTail(object);
    }

    ReadCount(ar, count);
    for (LONG i = 0; i < count; ++i) {
        ZYSP_AUTOHIDEBAR_SAVE_INFO info;
        info.Serialize(ar);
        m_loadedAutoHideBars.push_back(info);
    }
}

void CZYSPDockManager::ClearLoaded()
{
    m_loadedBars.RemoveAll();
    m_loadedTabbedBars.RemoveAll();
    m_loadedMiniFrames.RemoveAll();
    m_loadedAutoHideBars.clear();
    m_loadedDefaultSliders.clear();
}

void CZYSPDockManager::UndoFailedLoad(const std::vector<HWND>& before)
{
    for (POSITION at = m_loadedBars.GetHeadPosition(); at;) {
        CZYSPBaseControlBar* bar = AsBar(m_loadedBars.GetNext(at));
        if (bar->IsKindOf(RUNTIME_CLASS(CZYSPSlider))) {
            if (bar->GetSafeHwnd())
                bar->DestroyWindow();
        } else {
            bar->SetRestoredFromRegistry(FALSE);
        }
    }
    // The floating frames read so far hold no bar yet: they go too.
    for (POSITION at = m_loadedMiniFrames.GetHeadPosition(); at;) {
        auto* frame = static_cast<CZYSPMiniFrameWnd*>(m_loadedMiniFrames.GetNext(at));
        if (frame->GetSafeHwnd())
            frame->DestroyWindow();
    }
    // The trees read made sliders and tabbed panes of their own on the
    // frame, which the sliders above do not all take with them.
    for (HWND window : LayoutWindows(m_frame)) {
        if (::IsWindow(window) && std::find(before.begin(), before.end(), window) == before.end())
            ::DestroyWindow(window);
    }
    m_loadedBars.RemoveAll();
    m_loadedMiniFrames.RemoveAll();
    m_loadedTabbedBars.RemoveAll();
    m_loadedDefaultSliders.clear();
}

HWND CZYSPDockManager::LoadedSliderOf(const CZYSPDockingControlBar* pane) const
{
    for (const auto& [loaded, slider] : m_loadedDefaultSliders) {
        if (loaded == pane)
            return slider;
    }
    return nullptr;
}

// ---- The registry value ----

BOOL CZYSPDockManager::SaveState(LPCTSTR profilePath, UINT frameId)
{
    const CString key = LayoutKey(profilePath, frameId);
    for (POSITION at = m_bars.GetHeadPosition(); at;) {
        CZYSPBaseControlBar* bar = AsBar(m_bars.GetNext(at));
        if (KeepsOwnState(bar))
            bar->SaveState(profilePath, -1, -1);
    }
    for (CZYSPMiniFrameWnd* frame : MiniFramesOf(m_miniFrames))
        frame->SaveState(profilePath);

    BYTE* data = nullptr;
    UINT size = 0;
    BOOL written = FALSE;
    try {
        CMemFile file(1024);
        {
            CArchive ar(&file, CArchive::store, kArchiveBuffer);
            Serialize(ar);
            ar.Flush();
            ar.Close();
        }
        size = static_cast<UINT>(file.GetLength());
        data = file.Detach();
        CZYSPRegistry registry(FALSE, FALSE);
        written = registry.CreateKey(key) && registry.Write(kLayoutValue, data, size);
    } catch (CMemoryException* e) {
        e->Delete();
        written = FALSE;
    } catch (const std::bad_alloc&) {
        written = FALSE;
    }
    free(data);
    return written;
}

BOOL CZYSPDockManager::LoadState(LPCTSTR profilePath, UINT frameId)
{
    const CString key = LayoutKey(profilePath, frameId);
    for (POSITION at = m_bars.GetHeadPosition(); at;) {
        CZYSPBaseControlBar* bar = AsBar(m_bars.GetNext(at));
        if (KeepsOwnState(bar))
            bar->LoadState(profilePath, -1, -1);
    }
    for (POSITION at = m_autoHideBars.GetHeadPosition(); at;) {
        auto* slider = DYNAMIC_DOWNCAST(CZYSPSlider, m_autoHideBars.GetNext(at));
        if (CZYSPDockingControlBar* pane = slider ? slider->GetFirstControlBar() : nullptr)
            pane->LoadState(profilePath, -1, -1);
    }
    for (CZYSPMiniFrameWnd* frame : MiniFramesOf(m_miniFrames))
        frame->LoadState(profilePath);

    CZYSPRegistry registry(FALSE, TRUE);
    BYTE* data = nullptr;
    UINT size = 0;
    if (!registry.Open(key) || !registry.Read(kLayoutValue, data, size))
        return FALSE;

    BOOL loaded = FALSE;
    const std::vector<HWND> before = LayoutWindows(m_frame);
    // Every failure is handled alike: what the partial read made goes.
    try {
        CMemFile file(data, size);
        CArchive ar(&file, CArchive::load | CArchive::bOwnedObjects, kArchiveBuffer);
        Serialize(ar);
        ar.Close();
        loaded = TRUE;
        m_bLoadFailed = FALSE;
    } catch (CException* e) {
        e->Delete();
    } catch (const std::bad_alloc&) {
    }
    if (!loaded) {
        UndoFailedLoad(before);
        m_bLoadFailed = TRUE;
    }
    delete[] data;
    return loaded;
}

// ---- Applying a loaded layout ----

void CZYSPDockManager::SetDockState()
{
    if (m_bLoadFailed)
        return;
    if (m_loadedBars.IsEmpty() && m_loadedMiniFrames.IsEmpty() && m_bars.IsEmpty() && m_loadedTabbedBars.IsEmpty())
        return;
    m_bRestoringDockState = TRUE;

    // Auto-hidden panes come out first; the record puts them back.
    std::vector<CZYSPDockingControlBar*> autoHidden;
    for (POSITION at = m_autoHideBars.GetHeadPosition(); at;) {
        auto* slider = DYNAMIC_DOWNCAST(CZYSPSlider, m_autoHideBars.GetNext(at));
        CZYSPDockingControlBar* pane = slider ? slider->GetFirstControlBar() : nullptr;
        if (pane && pane->GetAutoHideToolBar() && pane->GetAutoHideToolBar()->IsFirstInGroup())
            autoHidden.push_back(pane);
    }
    for (CZYSPDockingControlBar* pane : autoHidden)
        pane->SetAutoHideMode(FALSE, CBRS_ALIGN_ANY, nullptr, TRUE);

    for (const auto& [pane, slider] : m_loadedDefaultSliders) {
        if (!pane->GetSafeHwnd() || !::IsWindow(slider))
            continue;
        if (pane->IsAutoHideMode())
            pane->SetAutoHideMode(FALSE, CBRS_ALIGN_ANY, nullptr, TRUE);
        pane->SetDefaultSlider(slider);
        if (CZYSPSlider* loaded = pane->GetDefaultSlider())
            pane->SetAlignment(loaded->GetCurrentAlignment());
    }

    for (POSITION at = m_loadedMiniFrames.GetHeadPosition(); at;) {
        auto* frame = static_cast<CZYSPMiniFrameWnd*>(m_loadedMiniFrames.GetNext(at));
        if (!frame->GetSafeHwnd())
            continue;
        frame->SetWindowPos(nullptr, 0, 0, 0, 0,
                            SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        frame->RestoreAfterLoad(this);
    }

    // The bars that restore their own place: those of the dock bars, the
    // floatable bars of the list and the floating toolbars. A bar that
    // cannot float but kept its own values goes back to its docked place.
    std::vector<CZYSPControlBar*> toRestore;
    const auto listOnce = [&toRestore](CZYSPControlBar* bar) {
        if (bar && std::find(toRestore.begin(), toRestore.end(), bar) == toRestore.end())
            toRestore.push_back(bar);
    };
    for (POSITION at = m_bars.GetHeadPosition(); at;) {
        CObject* listed = m_bars.GetNext(at);
        if (auto* dockBar = DYNAMIC_DOWNCAST(CZYSPDockBar, listed)) {
            // The auto-hide strips were taken down with their panes above.
            if (!dockBar->IsKindOf(RUNTIME_CLASS(CZYSPAutoHideDockBar))) {
                for (CZYSPControlBar* bar : dockBar->GetControlBars())
                    listOnce(bar);
            }
            continue;
        }
        auto* bar = DYNAMIC_DOWNCAST(CZYSPControlBar, listed);
        if (!bar)
            continue;
        if (bar->CanFloat()) {
            listOnce(bar);
        } else if (bar->IsRestoredFromRegistry() && !bar->IsKindOf(RUNTIME_CLASS(CZYSPDockingControlBar))) {
            if (const CRect& rect = bar->GetRestoredDockedRect(); !rect.IsRectEmpty())
                bar->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                                  SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
            bar->ShowControlBar(bar->GetRecentVisibleState(), TRUE, FALSE);
        }
    }
    for (CZYSPMiniFrameWnd* frame : MiniFramesOf(m_miniFrames))
        listOnce(DYNAMIC_DOWNCAST(CZYSPBaseToolBar, frame->GetControlBar()));

    std::vector<CZYSPControlBar*> restored;
    for (CZYSPControlBar* bar : toRestore) {
        if (bar->GetSafeHwnd() && bar->IsRestoredFromRegistry())
            restored.push_back(bar);
    }
    // Every bar that leaves or takes a row would lay the whole frame out
    // again; the frame is laid out once when they all have their places.
    const BOOL layoutEnabled = m_bEnableAdjustLayout;
    m_bEnableAdjustLayout = FALSE;
    // Every restored bar leaves its row first, so that the rows are built
    // again by the stored indexes. Docking panes come back through their own
    // records below (a float here would take them out of the slider they
    // just took); a bar that docks again only leaves its dock bar, as a
    // floating frame made for it now would only be destroyed again.
    for (CZYSPControlBar* bar : restored) {
        if (IsTabbedPane(bar) || bar->IsKindOf(RUNTIME_CLASS(CZYSPDockingControlBar)))
            continue;
        if (!bar->IsRestoredFloating() && bar->GetParentDockBar())
            bar->UndockControlBar(TRUE);
        else
            bar->FloatControlBar(bar->GetRecentDockInfo().m_rectRecentFloatingRect, 3, false);
    }
    for (CZYSPControlBar* bar : restored) {
        if (bar->IsKindOf(RUNTIME_CLASS(CZYSPDockingControlBar)))
            continue;
        bar->ApplyRestoredDockState(this);
        bar->UpdateDesiredRect();
    }
    m_bEnableAdjustLayout = layoutEnabled;

    for (POSITION at = m_loadedBars.GetHeadPosition(); at;) {
        CZYSPBaseControlBar* bar = AsBar(m_loadedBars.GetNext(at));
        if (!bar->GetSafeHwnd())
            continue;
        if (bar->IsTabbed())
            ZYSPTakeOutOfTab(bar, m_frame);
        if (auto* frame = DYNAMIC_DOWNCAST(CZYSPMiniFrameWnd, bar->GetParentMiniFrame(TRUE)))
            frame->RemoveControlBar(bar, FALSE, FALSE);
        if (bar->GetParent() != m_frame)
            bar->SetParent(m_frame);
        auto* pane = DYNAMIC_DOWNCAST(CZYSPDockingControlBar, bar);
        if (!pane)
            continue;
        if (!m_bars.Find(pane))
            pane->SetBarStyle(pane->GetBarStyle() & ~CBRS_FLOATING);
        // A pane without values of its own keeps its size and visibility.
        if (pane->IsRestoredFromRegistry()) {
            const CRect& rect = pane->GetRestoredDockedRect();
            if (!rect.IsRectEmpty())
                pane->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
            pane->ShowWindow(pane->GetRecentVisibleState() ? SW_SHOWNORMAL : SW_HIDE);
        }
        if (CZYSPSlider* slider = pane->GetDefaultSlider()) {
            pane->SetAlignment(slider->GetCurrentAlignment());
            if (CZYSPBaseTabbedBar* tabbed = AsTabbedPane(pane))
                ZYSPCollectSavedTabs(*this, tabbed, slider->GetContainerManager(), m_frame);
        }
    }

    // The loaded bars take their places at the end of the list, in order.
    for (POSITION at = m_loadedBars.GetHeadPosition(); at;) {
        CZYSPBaseControlBar* bar = AsBar(m_loadedBars.GetNext(at));
        if (POSITION listed = m_bars.Find(bar))
            m_bars.RemoveAt(listed);
        if (bar->GetSafeHwnd())
            AddControlBar(bar);
    }
    AdjustDockingLayout();

    for (ZYSP_AUTOHIDEBAR_SAVE_INFO& info : m_loadedAutoHideBars) {
        auto* pane =
            DYNAMIC_DOWNCAST(CZYSPDockingControlBar, FindBarByID(static_cast<UINT>(info.m_nBarID), TRUE));
        info.m_pSavedBar = nullptr;
        if (!pane || !pane->GetSafeHwnd())
            continue;
        const DWORD side = info.m_dwBarAlignment & CBRS_ALIGN_ANY;
        if (pane->IsAutoHideMode()) {
            pane->SetAutoHideMode(FALSE, CBRS_ALIGN_ANY, nullptr, TRUE);
        } else {
            if (pane->IsTabbed())
                ZYSPTakeOutOfTab(pane, m_frame);
            pane->DockToFrameWindow(side, nullptr, 1, nullptr, -1, FALSE);
        }
        // The record is on screen; the pane is a child of the frame.
        CRect rect = info.m_rectBar;
        if (CWnd* parent = pane->GetParent())
            parent->ScreenToClient(&rect);
        pane->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        if (CZYSPAutoHideToolBar* toolBar = pane->SetAutoHideMode(TRUE, side, nullptr, FALSE)) {
            toolBar->SetFirstInGroup(info.m_bFirstInGroup);
            toolBar->SetLastInGroup(info.m_bLastInGroup);
            toolBar->SetActiveInGroup(info.m_bActiveInGroup);
            toolBar->m_bRecentVisibleState = info.m_bIsVisible;
        }
        info.m_pSavedBar = pane;
    }
    if (CZYSPDockingControlBar::m_bHideInAutoHideMode) {
        for (ZYSP_AUTOHIDEBAR_SAVE_INFO& info : m_loadedAutoHideBars) {
            if (info.m_pSavedBar && info.m_pSavedBar->GetSafeHwnd())
                info.m_pSavedBar->ShowControlBar(info.m_bIsVisible, FALSE, FALSE);
        }
    }

    for (POSITION at = m_loadedTabbedBars.GetHeadPosition(); at;) {
        CZYSPBaseTabbedBar* tabbed = AsTabbedPane(m_loadedTabbedBars.GetNext(at));
        CZYSPBaseTabWnd* tabs = tabbed && tabbed->GetSafeHwnd() ? tabbed->GetUnderlinedWindow() : nullptr;
        if (tabs)
            tabs->ApplyRestoredTabs(TRUE);
    }

    // Sliders that lost every pane go, and so do floatable tabbed panes
    // that lost every tab. Handles: each step may destroy windows.
    std::vector<HWND> walked;
    for (POSITION at = m_bars.GetTailPosition(); at;) {
        CObject* bar = m_bars.GetPrev(at);
        if (bar->IsKindOf(RUNTIME_CLASS(CZYSPSlider)) || IsTabbedPane(bar))
            walked.push_back(DYNAMIC_DOWNCAST(CWnd, bar)->GetSafeHwnd());
    }
    for (HWND handle : walked) {
        CWnd* window = CWnd::FromHandlePermanent(handle);
        if (auto* slider = DYNAMIC_DOWNCAST(CZYSPSlider, window)) {
            slider->CheckEmpty();
        } else if (CZYSPBaseTabbedBar* tabbed = AsTabbedPane(window);
                   tabbed && tabbed->GetTabsNum() == 0 && tabbed->CanFloat()) {
            tabbed->UndockControlBar(TRUE);
            tabbed->DestroyWindow();
        }
    }

    RecalcLayout(TRUE);
    m_loadedBars.RemoveAll();
    m_loadedMiniFrames.RemoveAll();
    m_loadedTabbedBars.RemoveAll();
    m_loadedDefaultSliders.clear();
    m_bRestoringDockState = FALSE;
}
