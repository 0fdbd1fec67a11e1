/*
 * Fills and searches the process-wide font name stores: sorted vectors with binary search for face
 * names and families, and a slot per character set for script names. Families and index entries
 * take their names from the interning store, so they hold pointers they must not free.
 * EnumerateAnsiFonts stands apart and appends GDI's answers to the caller's list. None of the
 * stores takes a lock, so use from several threads needs ordering outside.
 */
#include "FontFaces.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>

CQVFontFaceStorage& CQVFontFaceStorage::Instance()
{
    static CQVFontFaceStorage storage;
    return storage;
}

const wchar_t* CQVFontFaceStorage::Intern(const wchar_t* name)
{
    if (!name)
        return nullptr;
    // One search gives both the match and the insertion place: with Arial and Verdana stored,
    // Tahoma yields Verdana's place and goes in before it. The comparison is case-sensitive, so
    // arial and Arial are two names.
    auto place = std::lower_bound(names_.begin(), names_.end(), name,
        [](const std::unique_ptr<wchar_t[]>& stored, const wchar_t* key) { return wcscmp(stored.get(), key) < 0; });
    if (place != names_.end() && wcscmp(place->get(), name) == 0)
        return place->get();
    const size_t length = wcslen(name);
    auto copy = std::make_unique<wchar_t[]>(length + 1);
    wmemcpy(copy.get(), name, length + 1);
    // Insertion moves the owning pointers, not the characters, so names handed out earlier stay
    // where they are.
    return names_.insert(place, std::move(copy))->get();
}

SystemFontList& SystemFontList::Instance()
{
    static SystemFontList list;
    return list;
}

namespace {

// AddFamily and Find must share this order; a search by another one could miss listed families.
auto EntryBefore = [](const std::unique_ptr<FontFamilyEntry>& entry, const wchar_t* key) {
    return wcscmp(entry->name, key) < 0;
};

} // namespace

void SystemFontList::AddFamily(const wchar_t* name, uint32_t typeFlags, uint8_t charset)
{
    if (!name)
        return;
    auto place = std::lower_bound(entries_.begin(), entries_.end(), name, EntryBefore);
    if (place != entries_.end() && wcscmp((*place)->name, name) == 0) {
        (*place)->charsets.insert(charset);
        return;
    }
    auto entry = std::make_unique<FontFamilyEntry>();
    // Interning frees the entry from the lifetime of the caller's string.
    entry->name = CQVFontFaceStorage::Instance().Intern(name);
    entry->typeFlags = typeFlags;
    entry->charsets.insert(charset);
    entries_.insert(place, std::move(entry));
}

const FontFamilyEntry* SystemFontList::Find(const wchar_t* name) const
{
    if (!name)
        return nullptr;
    auto place = std::lower_bound(entries_.begin(), entries_.end(), name, EntryBefore);
    if (place != entries_.end() && wcscmp((*place)->name, name) == 0)
        return place->get();
    return nullptr;
}

void IndexEntry::SetName(const wchar_t* faceName)
{
    name = CQVFontFaceStorage::Instance().Intern(faceName);
}

CharsetScriptTable& CharsetScriptTable::Instance()
{
    static CharsetScriptTable table;
    return table;
}

void CharsetScriptTable::SetIfEmpty(uint8_t charset, const wchar_t* name)
{
    // The first name given for a character set wins, so pointers returned by Get are not
    // invalidated by later calls. A byte index cannot leave the 256 slots.
    if (name && !slots_[charset])
        slots_[charset] = std::make_unique<std::wstring>(name);
}

const wchar_t* CharsetScriptTable::Get(uint8_t charset) const
{
    return slots_[charset] ? slots_[charset]->c_str() : nullptr;
}

namespace {

int CALLBACK AddAnsiFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM data)
{
    auto* list = reinterpret_cast<std::vector<std::wstring>*>(data);
    std::wstring face = font->lfFaceName;
    // GDI may report a face more than once; the linear search drops repeats and keeps the order of
    // first meeting.
    if (std::find(list->begin(), list->end(), face) == list->end())
        list->push_back(std::move(face));
    // A nonzero result asks GDI to go on with the next font.
    return 1;
}

} // namespace

bool EnumerateAnsiFonts(std::vector<std::wstring>* list)
{
    if (!list)
        return false;
    HDC screen = GetDC(nullptr);
    if (!screen)
        return false;
    LOGFONTW wanted = {};
    wanted.lfCharSet = ANSI_CHARSET;
    EnumFontFamiliesExW(screen, &wanted, AddAnsiFace, reinterpret_cast<LPARAM>(list), 0);
    ReleaseDC(nullptr, screen);
    return true;
}
