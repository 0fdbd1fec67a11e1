// A toolbar's buttons and images from a toolbar resource, its customised
// buttons in the registry, and the toolbar options shared by all toolbars.

#include "ZYSPToolBar.h"

#include "toolkit/commandbars/ZYSPCmdUsageCount.h"
#include "toolkit/commandbars/ZYSPStoredVersion.h"
#include "toolkit/commandbars/ZYSPToolbarButton.h"
#include "toolkit/commandbars/ZYSPVisualManager.h"
#include "toolkit/docking/ZYSPDockBar.h"
#include "toolkit/docking/ZYSPMiniFrameWnd.h"
#include "toolkit/docking/ZYSPNames.h"
#include "toolkit/docking/ZYSPRegistry.h"

#include "classlib/Archive.h"
#include "classlib/Exceptions.h"
#include "classlib/FrameWnd.h"
#include "classlib/MemFile.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// SaveState and LoadState meet only through these names: renaming a key or value leaves the
// layouts already stored under the old name unread.
constexpr LPCWSTR kToolBarKeyName = L"ZYSToolBar";
constexpr LPCWSTR kParametersKeyPattern = L"%sZYSToolbarParameters";
constexpr LPCWSTR kNameValue = L"Name";
constexpr LPCWSTR kButtonsValue = L"Buttons";
constexpr LPCWSTR kOriginalItemsValue = L"OriginalItems";
constexpr LPCWSTR kCommandsUsageValue = L"CommandsUsage";
constexpr UINT kArchiveGrowBytes = 1024;
constexpr UINT kArchiveBufferSize = 4096;
const LPCWSTR kToolbarResourceType = MAKEINTRESOURCEW(241);

// The stored list names the MRU width from this version on.
constexpr int kMruWidthMajor = 6;
constexpr int kMruWidthMinor = 2;

// Frees the buttons as well as the links. CObList holds bare pointers and does not delete the
// objects itself, so a list that owns its buttons is emptied this way. One that merely borrows
// them, such as storable in Serialize, must not be.
void DeleteButtons(CObList& list)
{
    while (!list.IsEmpty())
        delete list.RemoveHead();
}

// Tells the caller what the list is good for. A refused list comes back empty and sends Serialize
// to the resource layout; a truncated one still serves Serialize, but LoadOriginalItems merges a
// complete one only.
enum class ListRead {
    complete,
    refused,     // damage: a null entry, a class that is not a button, a button met twice
    truncated,   // the buttons read before the data ended stay in the list
};

// The class library's object-list form, accepting toolbar buttons only: any
// other stored class is refused before an object of it is made, and so is a
// tag naming a button read before (the archive reads owned objects).
ListRead ReadButtonList(CArchive& ar, CObList& list)
{
    try {
        const DWORD_PTR count = ar.ReadCount();
        for (DWORD_PTR item = 0; item < count; ++item) {
            CObject* button = ar.ReadObject(RUNTIME_CLASS(CZYSPToolbarButton));
            if (!button) {
                DeleteButtons(list);
                return ListRead::refused;
            }
            list.AddTail(button);
        }
    } catch (CArchiveException* e) {
        // The cause has to be taken before Delete frees the exception. Running out of data keeps
        // what was read: with a stored count of 5 and data that ends inside the fourth button,
        // three buttons stay in the list.
        const bool cut = e->m_cause == CArchiveException::endOfFile;
        e->Delete();
        if (!cut) {
            DeleteButtons(list);
            return ListRead::refused;
        }
        return ListRead::truncated;
    }
    return ListRead::complete;
}

void WriteButtonList(CArchive& ar, const CObList& list)
{
    ar.WriteCount(static_cast<DWORD_PTR>(list.GetCount()));
    for (POSITION pos = list.GetHeadPosition(); pos;)
        ar.WriteObject(list.GetNext(pos));
}

// The archive bytes of store, or an empty vector when it could not be made.
template <typename Store>
std::vector<BYTE> ArchiveBytes(Store store)
{
    CMemFile file(kArchiveGrowBytes);
    try {
        CArchive ar(&file, CArchive::store, kArchiveBufferSize);
        store(ar);
        ar.Close();
    } catch (CMemoryException* e) {
        e->Delete();
        return {};
    } catch (CArchiveException* e) {
        e->Delete();
        return {};
    }
    const auto size = static_cast<size_t>(file.GetLength());
    // Detach hands over the block that CMemFile allocated with malloc, hence free and not delete.
    // The length is taken first, since a detached file is empty.
    BYTE* bytes = file.Detach();
    std::vector<BYTE> result(bytes, bytes + size);
    free(bytes);
    return result;
}

// Saving, loading and removing a bar's state build the key here, so the three agree on where its
// values live.
CString ToolBarKey(LPCTSTR profileName, int id, int index)
{
    return ZYSPFormatBarKey(BuildRegistryPath(zyspToolBarsSection, profileName), kToolBarKeyName, id, index);
}

CString ParametersKey(LPCTSTR profileName)
{
    CString key;
    key.Format(kParametersKeyPattern, static_cast<LPCWSTR>(BuildRegistryPath(zyspToolBarsSection, profileName)));
    return key;
}

bool IsCopyOf(const CObList& list, const CZYSPToolbarButton& button)
{
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        if (static_cast<const CZYSPToolbarButton*>(list.GetNext(pos))->CompareWith(button))
            return true;
    }
    return false;
}

// Creates the copy through the runtime class, so a button of a derived class yields that class and
// not a plain button. The caller owns the result. It is null when CreateObject makes nothing, and
// SetButtons and Serialize then go on without a customise button.
CZYSPToolbarButton* NewCopyOf(const CZYSPToolbarButton& button)
{
    auto* copy = static_cast<CZYSPToolbarButton*>(button.GetRuntimeClass()->CreateObject());
    if (copy)
        copy->CopyFrom(button);
    return copy;
}

// The bitmap set of the plain loaders, which take no large images.
ZYSPToolBarBitmaps SmallBitmaps(UINT normal, UINT cold, UINT menu, UINT disabled, UINT menuDisabled)
{
    ZYSPToolBarBitmaps bitmaps;
    bitmaps.normal = normal;
    bitmaps.cold = cold;
    bitmaps.menu = menu;
    bitmaps.disabled = disabled;
    bitmaps.menuDisabled = menuDisabled;
    return bitmaps;
}

} // namespace

// ---- Toolbar resources ----

BOOL CZYSPToolBar::LoadBitmap(UINT normal, UINT cold, UINT menu, BOOL locked, UINT disabled, UINT menuDisabled)
{
    return LoadBitmapEx(SmallBitmaps(normal, cold, menu, disabled, menuDisabled), locked);
}

BOOL CZYSPToolBar::LoadToolBar(UINT resourceId, UINT cold, UINT menu, BOOL locked, UINT disabled, UINT menuDisabled,
                               UINT normal)
{
    return LoadToolBarEx(resourceId, SmallBitmaps(normal, cold, menu, disabled, menuDisabled), locked);
}

// A locked bar fills strips of its own; another bar appends to the shared ones. An id of 0 is
// skipped as a success, except for the normal strip, which is required. The chain stops at the
// first failure and leaves the strips loaded before it as they are.
BOOL CZYSPToolBar::LoadBitmapEx(const ZYSPToolBarBitmaps& bitmaps, BOOL locked)
{
    m_bLocked = locked;
    const HINSTANCE module = AfxGetResourceHandle();
    auto append = [module](CZYSPToolBarImages& strip, UINT id) { return id == 0 || strip.Load(id, module, TRUE); };
    if (locked) {
        return bitmaps.normal != 0 && append(m_OwnImages[ZYSPStripNormal], bitmaps.normal)
               && append(m_OwnImages[ZYSPStripCold], bitmaps.cold)
               && append(m_OwnImages[ZYSPStripDisabled], bitmaps.disabled)
               && append(m_OwnImages[ZYSPStripLargeNormal], bitmaps.largeNormal)
               && append(m_OwnImages[ZYSPStripLargeCold], bitmaps.largeCold)
               && append(m_OwnImages[ZYSPStripLargeDisabled], bitmaps.largeDisabled)
               && append(m_OwnImages[ZYSPStripMenu], bitmaps.menu)
               && append(m_OwnImages[ZYSPStripMenuDisabled], bitmaps.menuDisabled);
    }
    CZYSPToolBarImages& normal = GetSharedImages(ZYSPStripNormal);
    if (bitmaps.normal == 0 || !append(normal, bitmaps.normal))
        return FALSE;
    // The shared strip may already hold images of other resources, so a button's image index is
    // this offset plus its place among the resource's images: with an offset of 40, the third
    // image is 42.
    m_iImagesOffset = normal.GetResourceOffset(bitmaps.normal);
    return append(GetSharedImages(ZYSPStripCold), bitmaps.cold) && append(GetSharedImages(ZYSPStripMenu), bitmaps.menu)
           && append(GetSharedImages(ZYSPStripDisabled), bitmaps.disabled)
           && append(GetSharedImages(ZYSPStripMenuDisabled), bitmaps.menuDisabled)
           && append(GetSharedImages(ZYSPStripLargeNormal), bitmaps.largeNormal)
           && append(GetSharedImages(ZYSPStripLargeCold), bitmaps.largeCold)
           && append(GetSharedImages(ZYSPStripLargeDisabled), bitmaps.largeDisabled);
}

BOOL CZYSPToolBar::LoadToolBarEx(UINT resourceId, const ZYSPToolBarBitmaps& bitmaps, BOOL locked)
{
    const HINSTANCE module = AfxGetResourceHandle();
    HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(resourceId), kToolbarResourceType);
    HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
    const auto* data = loaded ? static_cast<const BYTE*>(::LockResource(loaded)) : nullptr;
    if (!data)
        return FALSE;
    // Version, image width and height, count, then the ids: 16-bit words.
    const DWORD size = ::SizeofResource(module, found);
    // Joins two bytes, low byte first: word(3), the count, comes from bytes 6 and 7.
    auto word = [data](size_t index) { return static_cast<WORD>(data[index * 2] | data[index * 2 + 1] << 8); };
    if (size < 8)
        return FALSE;
    const CSize imageSize(word(1), word(2));
    const int count = word(3);
    // Two bytes per id follow the 8 header bytes, so a count of 3 needs 14. The check keeps the
    // loop below inside the resource.
    if (size < 8 + static_cast<DWORD>(count) * 2)
        return FALSE;

    // Buttons are 6 pixels larger than their images each way: 16 x 15 images give 22 x 21 buttons.
    const CSize buttonSize(imageSize.cx + 6, imageSize.cy + 6);
    if (locked)
        SetLockedSizes(buttonSize, imageSize);
    else
        SetToolbarSizes(buttonSize, imageSize);

    ZYSPToolBarBitmaps ids = bitmaps;
    if (ids.normal == 0)
        ids.normal = resourceId;
    // A reload keeps the images already in the strips.
    if (m_uiOriginalResID == 0 && !LoadBitmapEx(ids, locked))
        return FALSE;

    std::vector<UINT> items(static_cast<size_t>(count));
    // Read after LoadBitmapEx, which sets the offset for a bar that is not locked. Separators have
    // id 0 and no image, so the index moves on for commands only: from offset 10, the ids 100, 0,
    // 101 give images 10 and 11.
    int image = m_iImagesOffset;
    for (int item = 0; item < count; ++item) {
        items[static_cast<size_t>(item)] = word(4 + static_cast<size_t>(item));
        if (!locked && items[static_cast<size_t>(item)] != 0)
            s_DefaultImages.SetAt(items[static_cast<size_t>(item)], image++);
    }
    // Set before SetButtons, which sends this id with ZYSTOOLBAR_RESETTOOLBAR. A nonzero value
    // also tells a later load that the images are in place.
    m_uiOriginalResID = resourceId;
    if (!SetButtons(items.data(), count)) {
        m_uiOriginalResID = 0;
        return FALSE;
    }
    return TRUE;
}

// Rebuilds the bar from command ids; a null ids gives count separators. m_OrigButtons is rebuilt
// beside it as a record of the resource, which MergeOriginalItems compares with the stored one.
BOOL CZYSPToolBar::SetButtons(const UINT* ids, int count)
{
    // Copied before RemoveAllButtons empties the bar, and put back at the tail once the new
    // buttons are in.
    std::unique_ptr<CZYSPToolbarButton> chevron(m_pCustomizeBtn ? NewCopyOf(*m_pCustomizeBtn) : nullptr);
    RemoveAllButtons();
    DeleteButtons(m_OrigButtons);

    int image = m_iImagesOffset;
    for (int item = 0; item < count; ++item) {
        const UINT id = ids ? ids[item] : 0;
        auto* original = new CZYSPToolbarButton;
        original->m_nID = id;
        if (id == 0)
            original->m_nStyle = TBBS_SEPARATOR;
        m_OrigButtons.AddTail(original);
        if (id == 0) {
            InsertSeparator();
            continue;
        }
        CZYSPToolbarButton button(id, image, nullptr, FALSE, m_bLocked);
        // The default image is noted only for a button that went in, but the index below moves on
        // regardless, because the strip has an image for the command even if its button was not
        // accepted.
        if (InsertButtonCopy(button) >= 0 && !m_bLocked)
            s_DefaultImages.SetAt(id, image);
        ++image;
    }
    if (chevron) {
        m_pCustomizeBtn = chevron.get();
        m_Buttons.AddTail(chevron.release());
        m_pCustomizeBtn->OnChangeParentWnd(this);
    }
    RebuildMnemonics();
    if (m_hWnd) {
        OnReset();
        CWnd* target = GetDockSiteFrame();
        if (!target)
            target = GetParent();
        if (target)
            target->SendMessage(ZYSTOOLBAR_RESETTOOLBAR, m_uiOriginalResID);
    }
    return TRUE;
}

// Goes back to the resource layout by loading the same resource again. The empty bitmap set is not
// used: m_uiOriginalResID is nonzero past the first test, so LoadToolBarEx leaves the images
// alone. The layout is redone even if the load fails.
BOOL CZYSPToolBar::RestoreOriginalState()
{
    if (m_uiOriginalResID == 0)
        return FALSE;
    const BOOL loaded = LoadToolBarEx(m_uiOriginalResID, ZYSPToolBarBitmaps(), m_bLocked);
    AdjustButtonLayout();
    if (m_hWnd) {
        if (IsFloating()) {
            if (auto* miniFrame = DYNAMIC_DOWNCAST(CZYSPMiniFrameWnd, GetParentMiniFrame()))
                miniFrame->RecalcLayout();
        } else if (m_pParentDockBar) {
            const CSize size = CalcFixedLayout(FALSE, IsHorizontal());
            CRect window;
            GetWindowRect(&window);
            if (window.Size() != size) {
                CWnd::SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
                UpdateDesiredRect();
            }
            if (CFrameWnd* frame = GetDockSiteFrame())
                frame->RecalcLayout();
        }
        Invalidate();
        UpdateWindow();
    }
    return loaded;
}

// ---- The "Buttons" archive ----

// A stored button that stores as a button the bar already has is that
// button: a combo box or edit box made from the resource keeps its windows
// instead of being made again (each is a window, a combo's list a top-level
// one). The kept buttons leave the bar's list; read holds them instead.
void CZYSPToolBar::KeepUnchangedButtons(CObList& read)
{
    // These bytes hold the button's fields without its class, since Serialize is called directly
    // and not through WriteObject. That is why the runtime classes are compared as well.
    auto bytesOf = [](CZYSPToolbarButton& button) {
        return ArchiveBytes([&button](CArchive& ar) { button.Serialize(ar); });
    };
    struct Current {
        POSITION at;
        CZYSPToolbarButton* button;
        std::vector<BYTE> bytes;
    };
    std::vector<Current> current;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        auto* button = static_cast<CZYSPToolbarButton*>(m_Buttons.GetNext(pos));
        if (button != m_pCustomizeBtn && !button->IsSeparator())
            current.push_back({at, button, bytesOf(*button)});
    }
    for (POSITION pos = read.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        auto* stored = static_cast<CZYSPToolbarButton*>(read.GetNext(pos));
        if (stored->IsSeparator())
            continue;
        const std::vector<BYTE> bytes = bytesOf(*stored);
        // Empty bytes mean that archiving failed, and two failures would compare equal, hence the
        // test. A matched entry loses its button, so it is used once: of two identical stored
        // buttons facing one in the bar, the second stays as read.
        auto same = std::find_if(current.begin(), current.end(), [&](const Current& c) {
            return c.button && c.button->GetRuntimeClass() == stored->GetRuntimeClass() && !bytes.empty()
                && c.bytes == bytes;
        });
        if (same == current.end())
            continue;
        // Taken out of the bar before read holds it, so that RemoveAllButtons in Serialize cannot
        // reach it. Removing one CObList node leaves the other saved positions valid.
        m_Buttons.RemoveAt(same->at);
        read.SetAt(at, same->button);
        delete stored;
        same->button = nullptr;
    }
}

// The record is the base state, the button list, the text label flag, the window name and, from
// version 6.2 on, the MRU width. Both directions must keep that order. A locked bar has the base
// state alone.
void CZYSPToolBar::Serialize(CArchive& ar)
{
    // A damaged base record raises out of here: the caller restores the
    // resource layout.
    CZYSPBaseToolBar::Serialize(ar);
    if (m_bLocked)
        return;
    const bool withMruWidth = ZYSPStoredVersionAtLeast(kMruWidthMajor, kMruWidthMinor);
    // On loading, an archive or memory exception from here on is dropped, so data that ends after
    // the button list still leaves the bar with its buttons, and LoadState takes the load as done.
    try {
        if (ar.IsStoring()) {
            CObList storable;
            for (POSITION pos = m_Buttons.GetHeadPosition(); pos;) {
                auto* button = static_cast<CZYSPToolbarButton*>(m_Buttons.GetNext(pos));
                if (button->CanBeStored())
                    storable.AddTail(button);
            }
            WriteButtonList(ar, storable);
            ar << static_cast<LONG>(m_bTextLabels);
            CString name;
            if (m_hWnd)
                GetWindowText(name);
            ar << name;
            if (withMruWidth)
                ar << static_cast<LONG>(m_nMRUWidth);
            return;
        }

        std::unique_ptr<CZYSPToolbarButton> chevron(m_pCustomizeBtn ? NewCopyOf(*m_pCustomizeBtn) : nullptr);
        CObList read;
        const ListRead result = ReadButtonList(ar, read);
        if (result != ListRead::refused)
            KeepUnchangedButtons(read);
        RemoveAllButtons();
        while (!read.IsEmpty()) {
            auto* button = static_cast<CZYSPToolbarButton*>(read.RemoveHead());
            // A button saved while checked or pressed comes back released.
            button->m_nStyle &= ~(TBBS_CHECKED | TBBS_PRESSED);
            m_Buttons.AddTail(button);
            button->OnChangeParentWnd(this);
        }
        // After damage the place in the archive cannot be relied on, so the remaining fields are
        // not read.
        if (result == ListRead::refused) {
            RemoveAllButtons();
            if (CanBeReset())
                RestoreOriginalState();
            AdjustLocations();
            return;
        }
        if (result == ListRead::truncated)
            return;

        // Read even when the bar may not change its labels, because the name follows in the
        // archive and would otherwise be misread.
        LONG textLabels = 0;
        ar >> textLabels;
        if (AllowChangeTextLabels())
            m_bTextLabels = textLabels != 0;
        if (chevron) {
            m_pCustomizeBtn = chevron.get();
            m_Buttons.AddTail(chevron.release());
            m_pCustomizeBtn->OnChangeParentWnd(this);
        }
        AdjustLocations();
        CString name;
        ar >> name;
        if (m_hWnd)
            SetWindowText(name);
        // Runs from the last index down, since removing a button moves those behind it up by one;
        // counting upwards would skip the next one.
        for (int index = GetCount() - 1; index >= 0; --index) {
            if (s_lstUnpermittedCommands.Find(GetItemID(index)))
                RemoveButton(index);
        }
        RebuildMnemonics();
        if (withMruWidth) {
            LONG mruWidth = 0;
            ar >> mruWidth;
            m_nMRUWidth = mruWidth;
        }
    } catch (CArchiveException* e) {
        e->Delete();
    } catch (CMemoryException* e) {
        e->Delete();
    }
}

// ---- Registry ----

BOOL CZYSPToolBar::SaveState(LPCTSTR profileName, int id, int index)
{
    if (id == -1)
        id = static_cast<int>(m_nID);
    const std::vector<BYTE> buttons = ArchiveBytes([this](CArchive& ar) { Serialize(ar); });
    if (!buttons.empty()) {
        CZYSPRegistry registry(FALSE, FALSE);
        if (registry.CreateKey(ToolBarKey(profileName, id, index))) {
            if (m_hWnd) {
                CString name;
                GetWindowText(name);
                registry.Write(kNameValue, static_cast<LPCTSTR>(name));
            }
            if (registry.Write(kButtonsValue, buttons.data(), static_cast<UINT>(buttons.size()))
                && ZYSPKeepsOriginalItems())
                SaveOriginalItems(registry);
        }
    }
    return CZYSPBaseToolBar::SaveState(profileName, id, index);
}

// A missing key or Buttons value returns FALSE before the bar is touched. A damaged record falls
// back to the resource layout, if the bar can be reset, and still goes on to the base state and
// the new layout.
BOOL CZYSPToolBar::LoadState(LPCTSTR profileName, int id, int index)
{
    if (id == -1)
        id = static_cast<int>(m_nID);
    CZYSPRegistry registry(FALSE, TRUE);
    if (!registry.Open(ToolBarKey(profileName, id, index)))
        return FALSE;
    BYTE* bytes = nullptr;
    UINT size = 0;
    if (!registry.Read(kButtonsValue, bytes, size))
        return FALSE;
    // Takes over the buffer that Read handed out. The memory file works on it without copying, so
    // it has to outlive the file and the archive.
    std::unique_ptr<BYTE[]> owned(bytes);
    bool read = false;
    try {
        CMemFile file(owned.get(), size);
        CArchive ar(&file, CArchive::load | CArchive::bOwnedObjects, kArchiveBufferSize);
        Serialize(ar);
        ar.Close();
        read = true;
    } catch (CArchiveException* e) {
        e->Delete();
        RemoveAllButtons();
        if (CanBeReset())
            RestoreOriginalState();
    } catch (CMemoryException* e) {
        e->Delete();
    }
    if (read && ZYSPKeepsOriginalItems())
        LoadOriginalItems(registry);
    const BOOL loaded = CZYSPBaseToolBar::LoadState(profileName, id, index);
    AdjustButtonLayout();
    // The row takes the thickness of the buttons that came back.
    if (m_pParentDockBar && m_pDockBarRow) {
        const BOOL horizontal = IsHorizontal();
        const CSize size = CalcFixedLayout(TRUE, horizontal);
        // A row's thickness is measured across the bar: a size of 200 x 26 gives 26 for a
        // horizontal bar and 200 for a vertical one.
        m_pParentDockBar->ResizeRow(m_pDockBarRow, horizontal ? size.cy : size.cx);
    }
    return loaded;
}

BOOL CZYSPToolBar::RemoveStateFromRegistry(LPCTSTR profileName, int id, int index)
{
    if (id == -1)
        id = static_cast<int>(m_nID);
    CZYSPRegistry registry(FALSE, FALSE);
    return registry.DeleteKey(ToolBarKey(profileName, id, index));
}

BOOL CZYSPToolBar::SaveOriginalItems(CZYSPRegistry& registry)
{
    if (m_OrigButtons.IsEmpty())
        return FALSE;
    const std::vector<BYTE> bytes = ArchiveBytes([this](CArchive& ar) { WriteButtonList(ar, m_OrigButtons); });
    return !bytes.empty() && registry.Write(kOriginalItemsValue, bytes.data(), static_cast<UINT>(bytes.size()));
}

BOOL CZYSPToolBar::LoadOriginalItems(CZYSPRegistry& registry)
{
    BYTE* bytes = nullptr;
    UINT size = 0;
    if (!registry.Read(kOriginalItemsValue, bytes, size))
        return FALSE;
    std::unique_ptr<BYTE[]> owned(bytes);
    CObList stored;
    // Keeps this value if an exception gets past ReadButtonList, so the merge does not run.
    ListRead result = ListRead::truncated;
    try {
        CMemFile file(owned.get(), size);
        CArchive ar(&file, CArchive::load | CArchive::bOwnedObjects, kArchiveBufferSize);
        result = ReadButtonList(ar, stored);
    } catch (CArchiveException* e) {
        e->Delete();
    } catch (CMemoryException* e) {
        e->Delete();
    }
    // Only a whole list says what the resource held.
    const BOOL merged = result == ListRead::complete && MergeOriginalItems(stored);
    DeleteButtons(stored);
    return merged;
}

// Carries a changed resource into a customised bar. Buttons gone from the resource leave the bar,
// and new ones go in near their place in the resource. If stored ids 100, 101 meet a resource with
// 100, 102, then 101 is removed and 102 is inserted at position 1. The caller still owns the
// buttons in stored.
BOOL CZYSPToolBar::MergeOriginalItems(CObList& stored)
{
    m_bNewResourceItems = FALSE;
    for (POSITION pos = stored.GetHeadPosition(); pos;) {
        const auto* button = static_cast<const CZYSPToolbarButton*>(stored.GetNext(pos));
        if (IsCopyOf(m_OrigButtons, *button))
            continue;
        m_bNewResourceItems = TRUE;
        const int index = CommandToIndex(button->m_nID);
        if (index >= 0)
            RemoveButton(index);
    }
    int position = 0;
    for (POSITION pos = m_OrigButtons.GetHeadPosition(); pos; ++position) {
        const auto* original = static_cast<const CZYSPToolbarButton*>(m_OrigButtons.GetNext(pos));
        if (IsCopyOf(stored, *original))
            continue;
        m_bNewResourceItems = TRUE;
        // The customised bar may be shorter than the resource, so the position is capped, and the
        // customise button stays last: position 7 in a bar of 5 that has one becomes min(7, 4) =
        // 4.
        const int at = std::min(position, GetCount() - (m_pCustomizeBtn ? 1 : 0));
        if (original->m_nID == 0) {
            InsertSeparator(at);
            continue;
        }
        // A negative index from InsertButton means the bar did not take the button, which then has
        // to be deleted here.
        auto* button = new CZYSPToolbarButton(original->m_nID, GetDefaultImage(original->m_nID), nullptr, FALSE,
                                              m_bLocked);
        if (InsertButton(button, at) < 0)
            delete button;
    }
    RebuildMnemonics();

    // The loops above match buttons wherever they stand, so a mere change of order passes them
    // unnoticed. This pass compares place by place: 100, 101 against 101, 100 moves nothing in the
    // bar but still returns TRUE.
    bool same = stored.GetCount() == m_OrigButtons.GetCount();
    for (POSITION left = stored.GetHeadPosition(), right = m_OrigButtons.GetHeadPosition(); same && left && right;) {
        const auto* a = static_cast<const CZYSPToolbarButton*>(stored.GetNext(left));
        const auto* b = static_cast<const CZYSPToolbarButton*>(m_OrigButtons.GetNext(right));
        same = a->CompareWith(*b) != FALSE;
    }
    if (same)
        return m_bNewResourceItems;
    m_bNewResourceItems = TRUE;
    return TRUE;
}

// ---- Toolbar options ----

BOOL CZYSPToolBar::SaveParameters(LPCTSTR profileName)
{
    CZYSPRegistry registry(FALSE, FALSE);
    if (!registry.CreateKey(ParametersKey(profileName)))
        return FALSE;
    CZYSPVisualManager* look = CZYSPVisualManager::GetInstance();
    return registry.Write(L"Tooltips", s_bShowTooltips) && registry.Write(L"ShortcutKeys", s_bShowShortcutKeys)
           && registry.Write(L"LargeIcons", s_bLargeIcons) && registry.Write(L"MenuAnimation", s_menuAnimation)
           && registry.Write(L"RecentlyUsedMenus", s_bRecentlyUsedMenus)
           && registry.Write(L"MenuShadows", s_bMenuShadows)
           && registry.Write(L"ShowAllMenusAfterDelay", s_bShowAllMenusAfterDelay)
           && registry.Write(L"Look2000", look ? look->IsLook2000() : FALSE)
           && registry.Write(kCommandsUsageValue, static_cast<CObject&>(ZYSPCommandUsage()));
}

BOOL CZYSPToolBar::LoadParameters(LPCTSTR profileName)
{
    CZYSPRegistry registry(FALSE, TRUE);
    if (!registry.Open(ParametersKey(profileName)))
        return FALSE;
    // Starts from the current setting, so that a chain that stops before LargeIcons causes no
    // change of size below.
    int largeIcons = s_bLargeIcons;
    int menuAnimation = 0;
    int look2000 = 0;
    // Several values go straight into the shared settings, and reading stops at the first failure.
    // Those read before it stay in force although the result is FALSE.
    const BOOL all = registry.Read(L"Tooltips", s_bShowTooltips) && registry.Read(L"ShortcutKeys", s_bShowShortcutKeys)
                     && registry.Read(L"LargeIcons", largeIcons) && registry.Read(L"MenuAnimation", menuAnimation)
                     && registry.Read(L"RecentlyUsedMenus", s_bRecentlyUsedMenus)
                     && registry.Read(L"MenuShadows", s_bMenuShadows)
                     && registry.Read(L"ShowAllMenusAfterDelay", s_bShowAllMenusAfterDelay)
                     && registry.Read(L"Look2000", look2000)
                     && registry.Read(kCommandsUsageValue, static_cast<CObject&>(ZYSPCommandUsage()));
    s_menuAnimation = menuAnimation;
    // Every bar is laid out again for a change of size only: the bars are
    // still being loaded, each lays itself out when its state is read.
    if ((largeIcons != 0) != (s_bLargeIcons != 0))
        SetLargeIcons(largeIcons);
    if (CZYSPVisualManager* look = CZYSPVisualManager::GetInstance())
        look->SetLook2000(look2000);
    return all;
}
