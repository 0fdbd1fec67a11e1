/*
 * Stores a stack bar's page list as one binary registry value and keeps a process-wide table of
 * custom page ids in use. Saving builds the archive in memory and writes the finished bytes;
 * loading runs the other way and checks count and ids as it reads. Both build the key name alike,
 * so a record is found only with the profile, id and index it was saved under.
 */
#include "ZYSPStackBarPages.h"

#include "toolkit/docking/ZYSPRegistry.h"

#include "classlib/Archive.h"
#include "classlib/Exceptions.h"
#include "classlib/MemFile.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

constexpr wchar_t kValueName[] = L"ZYSPStackCustomPages";

std::array<bool, kZYSPCustomPageIdCount>& TakenIds()
{
    // Made on first use with every slot free, and shared by all bars of the process.
    static std::array<bool, kZYSPCustomPageIdCount> taken{};
    return taken;
}

} // namespace

void ZYSPStackBarPages::Write(CArchive& ar) const
{
    ar << static_cast<int>(pages.size());
    for (const ZYSPStackPageEntry& page : pages) {
        ar << page.id;
        ar << page.caption;
    }
}

void ZYSPStackBarPages::Read(CArchive& ar)
{
    pages.clear();
    int count = 0;
    ar >> count;
    // No bar has more pages than there are custom page ids.
    if (count < 0 || count > kZYSPCustomPageIdCount)
        AfxThrowArchiveException(CArchiveException::badIndex);
    // A fault inside the loop leaves the function by exception with the earlier pages still in the
    // list; the caller decides whether they stay.
    for (int i = 0; i < count; ++i) {
        ZYSPStackPageEntry page;
        ar >> page.id;
        // Each page is a window of the bar with a control id of its own.
        const bool taken = std::any_of(pages.begin(), pages.end(),
                                       [&page](const ZYSPStackPageEntry& other) { return other.id == page.id; });
        if (page.id <= 0 || page.id > 0xFFFF || taken)
            AfxThrowArchiveException(CArchiveException::badIndex);
        ar >> page.caption;
        // Added only once its caption is read: a record of three pages cut within the second
        // caption yields one page.
        pages.push_back(page);
    }
}

CString ZYSPStackBarKeyName(LPCTSTR path, int id, int index)
{
    CString name;
    // Id 5 without an index ends in "ZYSPStackBar-5"; with index 26 it ends in
    // "sZYSPStackBar-51a", the index being hexadecimal.
    if (index == -1)
        name.Format(L"%sZYSPStackBar-%d", path, id);
    else
        name.Format(L"%ssZYSPStackBar-%d%x", path, id, index);
    return name;
}

CString ZYSPStackBarSectionPath(LPCTSTR profile)
{
    return BuildRegistryPath(L"ZYSPStackBars", profile);
}

BOOL ZYSPSaveStackBarPages(LPCTSTR profile, int id, int index, const ZYSPStackBarPages& record)
{
    const CString key = ZYSPStackBarKeyName(ZYSPStackBarSectionPath(profile), id, index);
    try {
        CMemFile file;
        {
            // The archive buffers its output, so it is closed before the file's length and bytes
            // are taken.
            CArchive ar(&file, CArchive::store);
            record.Write(ar);
            ar.Close();
        }
        const UINT size = static_cast<UINT>(file.GetLength());
        // The length is read before Detach, which hands over the buffer and empties the file. That
        // memory comes from malloc, hence free.
        std::unique_ptr<BYTE, decltype(&free)> bytes(file.Detach(), &free);
        CZYSPRegistry registry(FALSE, FALSE);
        return registry.CreateKey(key) && registry.Write(kValueName, bytes.get(), size);
    } catch (CArchiveException* e) {
        // Archive and memory failures end the writing quietly.
        e->Delete();
    } catch (CMemoryException* e) {
        e->Delete();
    }
    return FALSE;
}

BOOL ZYSPLoadStackBarPages(LPCTSTR profile, int id, int index, ZYSPStackBarPages& record)
{
    const CString key = ZYSPStackBarKeyName(ZYSPStackBarSectionPath(profile), id, index);
    CZYSPRegistry registry(FALSE, TRUE);
    if (!registry.Open(key))
        return FALSE;
    BYTE* data = nullptr;
    UINT size = 0;
    if (!registry.Read(kValueName, data, size))
        return FALSE;
    // Declared ahead of the file, which reads this buffer in place and must not outlive it.
    std::unique_ptr<BYTE[]> bytes(data);
    record.pages.clear();
    try {
        CMemFile file(bytes.get(), size);
        CArchive ar(&file, CArchive::load | CArchive::bOwnedObjects);
        record.Read(ar);
    } catch (CArchiveException* e) {
        // A record cut short keeps the pages read before the cut; one that
        // is damaged gives none.
        if (e->m_cause != CArchiveException::endOfFile)
            record.pages.clear();
        e->Delete();
    } catch (CMemoryException* e) {
        record.pages.clear();
        e->Delete();
    }
    // Still TRUE after a read fault: the value was there, even if no page came out of it.
    return TRUE;
}

void ZYSPMarkCustomPageId(int id)
{
    // Id 61445 falls in slot 5; 61539 is the last one kept, and 61540 gives slot 100 and is
    // ignored.
    const int slot = id - kZYSPFirstCustomPageId;
    if (slot >= 0 && slot < kZYSPCustomPageIdCount)
        TakenIds()[static_cast<size_t>(slot)] = true;
}

bool ZYSPIsCustomPageIdTaken(int id)
{
    const int slot = id - kZYSPFirstCustomPageId;
    return slot >= 0 && slot < kZYSPCustomPageIdCount && TakenIds()[static_cast<size_t>(slot)];
}

void ZYSPClearCustomPageIds()
{
    TakenIds().fill(false);
}
