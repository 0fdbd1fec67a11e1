/*
 * Copies and joins linked lists of file formats and turns them into dialog filters and file name
 * extensions. Each record owns what follows it through next, while previous only points back, so
 * destroying a record destroys the rest of its list. Lists from the raster library pass through
 * the same templates as the program's own and end up as separate copies. The filter builders walk
 * a list, keep the records that meet the mask and offer an extension, and fill text and entries in
 * step. Those entries point into the list, which must therefore outlive the filter.
 */
#include "base/io/FormatInfo.h"

#include <windows.h>

#include <cstring>
#include <cwctype>

namespace {

// Copies the text with its terminator into a new array, which the record destructors free with
// delete[]; null stays null.
template <class T>
T* DuplicateText(const T* text)
{
    if (!text)
        return nullptr;
    size_t length = std::char_traits<T>::length(text);
    T* copy = new T[length + 1];
    std::memcpy(copy, text, (length + 1) * sizeof(T));
    return copy;
}

// The program's records and the raster library's share their field names,
// so one routine copies a chain of either kind. Iterative: a list of many
// formats does not deepen the stack.
// Links record after last, or makes it the head of an empty chain.
template <class Record>
void AppendToChain(Record*& head, Record*& last, Record* record)
{
    if (last) {
        last->next = record;
        record->previous = last;
    } else {
        head = record;
    }
    last = record;
}

template <class Source>
CZYExtensionInfo* CopyExtensionChain(const Source* source)
{
    CZYExtensionInfo* head = nullptr;
    CZYExtensionInfo* last = nullptr;
    for (; source; source = source->next) {
        auto* copy = new CZYExtensionInfo(source->formatId, source->extension, source->typeCode, source->canRead,
                                          source->canWrite);
        AppendToChain(head, last, copy);
    }
    return head;
}

// Overwrites name and extensions without freeing what they held, so target must be a fresh record
// whose pointers are still null.
template <class Source>
void CopyFormatFields(CZYFormatInfo& target, const Source& source)
{
    target.name = DuplicateText<wchar_t>(source.name);
    target.kind = source.kind;
    target.extensions = CopyExtensionChain(source.extensions);
    target.flagA = source.flagA;
    target.flagB = source.flagB;
}

template <class Source>
CZYFormatInfo* CopyFormatChain(const Source* source)
{
    CZYFormatInfo* head = nullptr;
    CZYFormatInfo* last = nullptr;
    for (; source; source = source->next) {
        // A blank record is filled in here because the copy constructor would copy the whole rest
        // of the chain again for each record.
        auto* copy = new CZYFormatInfo(0, 0, 0, nullptr, nullptr);
        CopyFormatFields(*copy, *source);
        AppendToChain(head, last, copy);
    }
    return head;
}

// Deletes a chain from its head one record at a time.
template <class Record>
void DeleteChain(Record* head)
{
    while (head) {
        Record* following = head->next;
        // With both links cleared the record's destructor has nothing to unlink or delete. If next
        // stayed set, the destructor would free the rest of the chain, which this loop still has
        // to visit; previous would point at the record freed one step earlier.
        head->next = nullptr;
        head->previous = nullptr;
        delete head;
        head = following;
    }
}

}  // namespace

CZYExtensionInfo::CZYExtensionInfo(int32_t formatId_, const char* extension_, uint32_t typeCode_, uint8_t canRead_,
                                   uint8_t canWrite_, CZYExtensionInfo* next_)
    : extension(DuplicateText(extension_)), typeCode(typeCode_), canRead(canRead_), canWrite(canWrite_),
      formatId(formatId_), next(next_)
{
    if (next)
        next->previous = this;
}

CZYExtensionInfo::CZYExtensionInfo(const CZYExtensionInfo& other)
    : CZYExtensionInfo(other.formatId, other.extension, other.typeCode, other.canRead, other.canWrite,
                       CopyExtensionChain(other.next))
{
}

CZYExtensionInfo::CZYExtensionInfo(const RasterExtensionRecord& other)
    : CZYExtensionInfo(other.formatId, other.extension, other.typeCode, other.canRead, other.canWrite,
                       CopyExtensionChain(other.next))
{
}

CZYExtensionInfo::~CZYExtensionInfo()
{
    // When a list is cut at this record, the one before it lives on, and its next must not keep
    // pointing at freed memory.
    if (previous && previous->next == this)
        previous->next = nullptr;
    DeleteChain(next);
    delete[] extension;
}

CZYFormatInfo::CZYFormatInfo(int32_t kind_, uint8_t flagA_, uint8_t flagB_, const wchar_t* name_,
                             CZYExtensionInfo* extensions_, CZYFormatInfo* next_)
    : name(DuplicateText(name_)), kind(kind_), extensions(extensions_), flagA(flagA_), flagB(flagB_), next(next_)
{
    if (next)
        next->previous = this;
}

CZYFormatInfo::CZYFormatInfo(const CZYFormatInfo& other)
{
    CopyFormatFields(*this, other);
    // next is still null at this point, so Last stops at this record and the copied rest is linked
    // right behind it.
    LinkAfterLast(CopyFormatChain(other.next));
}

CZYFormatInfo::CZYFormatInfo(const RasterFormatRecord& other)
{
    CopyFormatFields(*this, other);
    LinkAfterLast(CopyFormatChain(other.next));
}

CZYFormatInfo::~CZYFormatInfo()
{
    if (previous && previous->next == this)
        previous->next = nullptr;
    DeleteChain(next);
    DeleteChain(extensions);
    delete[] name;
}

CZYFormatInfo* CZYFormatInfo::Last()
{
    CZYFormatInfo* last = this;
    while (last->next)
        last = last->next;
    return last;
}

void CZYFormatInfo::Append(const CZYFormatInfo* chain)
{
    // The copy is complete before it is linked, so a list may append itself.
    LinkAfterLast(CopyFormatChain(chain));
}

void CZYFormatInfo::Append(const RasterFormatRecord* chain)
{
    LinkAfterLast(CopyFormatChain(chain));
}

// Takes ownership of chain, whose first record gets its back link here. The walk to the end starts
// at this record, so it may be called on one in the middle of a list.
void CZYFormatInfo::LinkAfterLast(CZYFormatInfo* chain)
{
    if (!chain)
        return;
    CZYFormatInfo* last = Last();
    last->next = chain;
    chain->previous = last;
}

bool EqualsAnsiString(const wchar_t* wide, const char* ansi)
{
    if (!wide || !ansi)
        return wide == nullptr && ansi == nullptr;
    // With -1 as source length the count includes the terminator: "jpg" gives 4, and the string is
    // cut to 3 below, since a counted zero would make the comparison fail.
    int length = ::MultiByteToWideChar(CP_ACP, 0, ansi, -1, nullptr, 0);
    if (length <= 0)
        return false;
    std::wstring converted(static_cast<size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, ansi, -1, converted.data(), length);
    converted.resize(static_cast<size_t>(length - 1));
    return converted == wide;
}

namespace {

std::wstring AnsiExtension(const char* extension)
{
    std::wstring wide;
    if (!extension)
        return wide;
    int length = ::MultiByteToWideChar(CP_ACP, 0, extension, -1, nullptr, 0);
    // A length of 1 is the terminator alone and 0 a failed conversion; both leave the result
    // empty.
    if (length > 1) {
        wide.resize(static_cast<size_t>(length));
        ::MultiByteToWideChar(CP_ACP, 0, extension, -1, wide.data(), length);
        wide.resize(static_cast<size_t>(length - 1));
    }
    return wide;
}

// Appends "." and extension, cutting the name's end so the whole fits a
// MAX_PATH buffer with its terminating zero.
void AppendExtension(std::wstring& name, const std::wstring& extension)
{
    const size_t room = MAX_PATH - 1;
    size_t tail = extension.size() + 1;
    // room is 259. For a name of 258 characters and "jpg", tail is 4, so the name is cut to 255
    // and the result is exactly 259 long.
    if (name.size() + tail > room)
        name.resize(room > tail ? room - tail : 0);
    name += L'.';
    name += extension;
}

// The index of the "." that starts the file name's extension, or npos; a
// dot in a folder name is not an extension.
size_t ExtensionDot(const std::wstring& name)
{
    size_t dot = name.find_last_of(L'.');
    size_t separator = name.find_last_of(L"\\/:");
    if (dot == std::wstring::npos || (separator != std::wstring::npos && separator > dot))
        return std::wstring::npos;
    return dot;
}

// Null and empty extensions are refused in both directions, as they would give the bare pattern
// "*.".
bool Offers(const CZYExtensionInfo* extension, bool forSaving)
{
    return extension->extension && *extension->extension && (forSaving ? extension->canWrite : extension->canRead);
}

// strcmp is case-sensitive, so extension must be lower case and without a dot, like the stored
// ones.
bool HasExtension(const CZYFormatInfo* format, const char* extension, bool forSaving)
{
    if (!extension || !*extension)
        return false;
    for (const CZYExtensionInfo* e = format->extensions; e; e = e->next)
        if (Offers(e, forSaving) && std::strcmp(e->extension, extension) == 0)
            return true;
    return false;
}

// "*.a, *.b" for the label and "*.a; *.b" for the patterns; false when the
// record offers nothing.
bool EntryPatterns(const CZYFormatInfo* format, bool forSaving, std::wstring& label, std::wstring& patterns)
{
    label.clear();
    patterns.clear();
    for (const CZYExtensionInfo* e = format->extensions; e; e = e->next) {
        if (!Offers(e, forSaving))
            continue;
        std::wstring pattern = L"*." + AnsiExtension(e->extension);
        // label is empty only before the first pattern, so this one test places the separators of
        // both strings.
        if (!label.empty()) {
            label += L", ";
            patterns += L"; ";
        }
        label += pattern;
        patterns += pattern;
    }
    return !patterns.empty();
}

void AddEntry(FileFilter& filter, const wchar_t* name, const std::wstring& label, const std::wstring& patterns)
{
    filter.text += name ? name : L"";
    filter.text += L" (" + label + L")|" + patterns + L"|";
}

}  // namespace

bool ApplyFormatExtension(const CZYFormatInfo* format, std::wstring& name, bool replace)
{
    if (!format || !format->extensions)
        return false;
    const std::wstring first = AnsiExtension(format->extensions->extension);
    if (first.empty())
        return false;
    size_t dot = ExtensionDot(name);
    if (dot == std::wstring::npos) {
        AppendExtension(name, first);
        return true;
    }
    // The stored extensions are lower case, so lowering this copy is enough: "PNG" matches "png"
    // and name keeps its own spelling.
    std::wstring current = name.substr(dot + 1);
    for (wchar_t& c : current)
        c = static_cast<wchar_t>(std::towlower(c));
    for (const CZYExtensionInfo* e = format->extensions; e; e = e->next)
        if (e->extension && EqualsAnsiString(current.c_str(), e->extension))
            return false;
    // With "jpg" as the first extension, "photo.png" becomes "photo.jpg" when replacing and
    // "photo.png.jpg" otherwise.
    if (replace)
        name.erase(dot);
    AppendExtension(name, first);
    return true;
}

std::wstring FileFilter::ForSystem() const
{
    std::wstring system = text;
    for (wchar_t& c : system)
        if (c == L'|')
            c = L'\0';
    // The last "|" becomes a zero and the string's own terminator follows it; two zeros in a row
    // end the list for the system.
    return system;
}

FileFilter BuildOpenFilter(const CZYFormatInfo* formats, int32_t mask, int32_t defaultKind, const char* defaultExtension)
{
    FileFilter filter;
    const CZYFormatInfo* allSupported = nullptr;
    std::wstring combined, label, patterns;
    int byExtension = 0, byKind = 0;
    for (const CZYFormatInfo* f = formats; f; f = f->next) {
        if (!(f->kind & mask))
            continue;
        // Such a record only lends its name to the combined entry and gets none of its own; the
        // first one found is used.
        if (f->kind == CZYFormatInfo::kAllSupported) {
            if (!allSupported)
                allSupported = f;
            continue;
        }
        if (!EntryPatterns(f, false, label, patterns))
            continue;
        AddEntry(filter, f->name, label, patterns);
        filter.entries.push_back(f);
        int index = static_cast<int>(filter.entries.size());
        // Positions count from 1, so 0 means no match yet and the first match is kept.
        if (!byExtension && HasExtension(f, defaultExtension, false))
            byExtension = index;
        if (!byKind && f->kind == defaultKind)
            byKind = index;
        if (f->kind != CZYFormatInfo::kAllFiles) {
            if (!combined.empty())
                combined += L"; ";
            combined += patterns;
        }
    }
    filter.defaultIndex = byExtension ? byExtension : byKind;
    if (mask & CZYFormatInfo::kAllSupported) {
        const wchar_t* name = allSupported && allSupported->name ? allSupported->name : L"All Supported Files";
        // The combined entry goes in front in both text and entries, which moves the others back
        // by one: a default of 2 becomes 3, and 0, no match, becomes 1, the combined entry itself.
        filter.text = name + (L" (" + combined + L")|" + combined + L"|") + filter.text;
        filter.entries.insert(filter.entries.begin(), nullptr);
        ++filter.defaultIndex;
    }
    return filter;
}

FileFilter BuildSaveFilter(const CZYFormatInfo* formats, int32_t mask, int32_t defaultKinds, const char* defaultExtension)
{
    FileFilter filter;
    std::wstring label, patterns;
    int byKinds = 0, byExtension = 0;
    for (const CZYFormatInfo* f = formats; f; f = f->next) {
        if (!(f->kind & mask) || f->kind == CZYFormatInfo::kAllSupported)
            continue;
        if (!EntryPatterns(f, true, label, patterns))
            continue;
        AddEntry(filter, f->name, label, patterns);
        filter.entries.push_back(f);
        int index = static_cast<int>(filter.entries.size());
        // The last record that meets defaultKinds is kept, whereas byExtension keeps its first.
        if (f->kind & defaultKinds)
            byKinds = index;
        if (!byExtension && HasExtension(f, defaultExtension, true))
            byExtension = index;
    }
    filter.text += L"|";
    // Kinds outrank the extension here, the reverse of the open filter, with the first entry as
    // fallback. Without entries the index stays 0.
    if (!filter.entries.empty())
        filter.defaultIndex = byKinds ? byKinds : byExtension ? byExtension : 1;
    return filter;
}
