#pragma once
// Process-wide stores of font face names: the interned face names, the
// installed font families, and the script name of each character set.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Each face name is stored once, sorted by wcscmp; the pointers handed out
// stay valid for the store's life (the whole run for Instance()).
class CQVFontFaceStorage {
public:
    static CQVFontFaceStorage& Instance();

    // The stored copy of name, inserted at its sorted place when new; null for null.
    const wchar_t* Intern(const wchar_t* name);
    size_t GetCount() const { return names_.size(); }

private:
    std::vector<std::unique_ptr<wchar_t[]>> names_;
};

// An installed font family: interned face name, type flags (1 TrueType,
// 2 device font) and the character sets it was met with.
struct FontFamilyEntry {
    const wchar_t* name = nullptr; // interned, not owned
    uint32_t typeFlags = 0;
    std::set<uint8_t> charsets;
};

enum FontFamilyType : uint32_t {
    kFontTrueType = 1,
    kFontDevice = 2,
};

// Installed font families sorted by face name; filled at start-up.
class SystemFontList {
public:
    static SystemFontList& Instance();

    // Lists a family at its sorted place, or adds the character set to a
    // listed one (whose type flags stay).
    void AddFamily(const wchar_t* name, uint32_t typeFlags, uint8_t charset);
    // Binary search by wcscmp; the entry or null.
    const FontFamilyEntry* Find(const wchar_t* name) const;
    size_t GetCount() const { return entries_.size(); }
    const FontFamilyEntry& GetAt(size_t index) const { return *entries_[index]; }

private:
    // Entries live on the heap, so pointers to them survive insertions.
    std::vector<std::unique_ptr<FontFamilyEntry>> entries_;
};

// An entry of a font index table: a flag byte, the interned face name and
// the installed family of that name (not owned; null when none).
struct IndexEntry {
    explicit IndexEntry(const FontFamilyEntry* font = nullptr) : installedFont(font) {}
    // Stores the interned copy of name.
    void SetName(const wchar_t* faceName);

    uint8_t flag = 0;
    const wchar_t* name = nullptr;       // interned, not owned
    const FontFamilyEntry* installedFont; // not owned
};

// One script name per character-set byte ("Western", "Cyrillic" ...).
class CharsetScriptTable {
public:
    static CharsetScriptTable& Instance();

    // Stores a copy of name unless the slot holds one.
    void SetIfEmpty(uint8_t charset, const wchar_t* name);
    // The stored name, or null.
    const wchar_t* Get(uint8_t charset) const;

private:
    std::unique_ptr<std::wstring> slots_[256];
};

// Adds to list each face name of the screen's ANSI fonts that it does not
// hold yet; false for no list.
bool EnumerateAnsiFonts(std::vector<std::wstring>* list);
