/*
 * Moves the preferences record between a CKavPrefs object and the registry under the current user,
 * and keeps the template list in a sub-key of the same path. Load and Save open the key through
 * OpenUserKey and then handle one named value at a time; the readers assign a field only after
 * checking type and size, so a bad value leaves the field as it was. The value names are spelled
 * out in both Load and Save and have to match. The template list stores no count: it is read up to
 * the first gap, and when nothing is read the program's template folder is scanned instead.
 */
#include "document/prefs/KavPrefs.h"

#include "base/win/ModuleInfo.h"
#include "base/win/RegistryKeyStack.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>

namespace {

// Save writes this number whatever was stored before: a key holding 12 holds 77 after a load and a
// save.
constexpr DWORD kUsingTemplMarker = 77;
constexpr const wchar_t* kTemplFileNameText = L"Custom string pref";
// Room for 4096 characters of two bytes each, so the longest text that fits has 4095 characters
// and its terminator.
constexpr DWORD kStringBufferBytes = 8192;

// RegOpenKeyEx takes a path of several levels but not a trailing separator.
std::wstring TrimTrailingSeparators(std::wstring path)
{
    while (!path.empty() && path.back() == L'\\')
        path.pop_back();
    return path;
}

// The empty check follows the trimming, so a path of backslashes alone is refused as well and the
// root of HKEY_CURRENT_USER is not used as the key. Load passes create as false, the savers as
// true.
bool OpenUserKey(RegistryKeyStack& keys, const std::wstring& keyPath, bool create)
{
    keys.SetRoot(HKEY_CURRENT_USER);
    const std::wstring path = TrimTrailingSeparators(keyPath);
    return !path.empty() && keys.Push(path.c_str(), create);
}

// A 4-byte REG_DWORD only; anything else leaves the field.
bool ReadNumber(const RegistryKeyStack& keys, const wchar_t* name, int32_t& field)
{
    DWORD type = 0, value = 0, size = sizeof value;
    if (keys.ReadValue(name, &type, &value, &size) != ERROR_SUCCESS || type != REG_DWORD || size != sizeof value)
        return false;
    // The cast keeps the bits: a stored 0xFFFFFFFB reads as -5, the reverse of the cast in
    // WriteNumber.
    field = static_cast<int32_t>(value);
    return true;
}

// Reads into a local number first, so the flag stays untouched on failure. Both 5 and 0xFFFFFFFF
// give true.
bool ReadFlag(const RegistryKeyStack& keys, const wchar_t* name, bool& field)
{
    int32_t value = 0;
    if (!ReadNumber(keys, name, value))
        return false;
    field = value != 0;
    return true;
}

// A REG_SZ of at most 4095 characters; the zeroed buffer ends a value stored
// without its terminator.
bool ReadText(const RegistryKeyStack& keys, const wchar_t* name, std::wstring& field)
{
    std::wstring buffer(kStringBufferBytes / sizeof(wchar_t), L'\0');   // one more terminator behind it
    DWORD type = 0, size = kStringBufferBytes;
    if (keys.ReadValue(name, &type, buffer.data(), &size) != ERROR_SUCCESS || type != REG_SZ)
        return false;
    // Copies up to the first zero only, which keeps the terminator and the unused rest of the
    // buffer out of the field.
    field.assign(buffer.c_str());
    return true;
}

void WriteNumber(RegistryKeyStack& keys, const wchar_t* name, int32_t value)
{
    const DWORD stored = static_cast<DWORD>(value);
    keys.WriteValue(name, REG_DWORD, &stored, sizeof stored);
}

void WriteText(RegistryKeyStack& keys, const wchar_t* name, const std::wstring& text)
{
    // The size is in bytes and includes the terminator: "abc" takes 8 bytes, an empty text 2.
    keys.WriteValue(name, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

// Changes one character at a time, so the length stays the same. SaveTemplateList needs that when
// it cuts the original path by the length of the lowered prefix.
std::wstring ToLower(std::wstring text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towlower(c); });
    return text;
}

} // namespace

CKavPrefs::CKavPrefs() : CKavPrefs(GetModuleFolder())
{
}

// No separator is added, so programFolder has to end with a backslash. Both folders start out
// equal; only templateFolder_ has a setter.
CKavPrefs::CKavPrefs(const std::wstring& programFolder)
    : templateFolder_(programFolder + L"Templates\\"), programTemplateFolder_(programFolder + L"Templates\\")
{
}

// Nothing is reset first: a value that cannot be read leaves what the object holds, which is the
// default only on a fresh object.
void CKavPrefs::Load(const std::wstring& keyPath)
{
    RegistryKeyStack keys;
    if (!OpenUserKey(keys, keyPath, false))
        return;
    int32_t usingTempl = 0;
    ReadNumber(keys, L"UsingTempl", usingTempl);
    ReadNumber(keys, L"ImageCache", imageCacheKb);
    ReadNumber(keys, L"StartUpMode", startUpMode);
    ReadFlag(keys, L"ShowExpDlg", showReportProperties);
    ReadFlag(keys, L"UseWYSIWYGFonts", wysiwygFontList);
    ReadFlag(keys, L"ShowAllWatermarks", showAllWatermarks);
    ReadNumber(keys, L"DefExportFormat", defaultExportFormat);
    ReadNumber(keys, L"PictureCollectionDockSide", galleryDockSide);
    ReadFlag(keys, L"PictureCollectionFloating", galleryFloating);
    ReadNumber(keys, L"PictureCollectionLeft", galleryLeft);
    ReadNumber(keys, L"PictureCollectionTop", galleryTop);
    ReadNumber(keys, L"PictureCollectionRight", galleryRight);
    ReadNumber(keys, L"PictureCollectionBottom", galleryBottom);
    ReadFlag(keys, L"PictureCollectionVisible", galleryVisible);
    int32_t folders = 0;
    // Without a readable count the present list stays. With one it is replaced, and a count of 0
    // or below leaves it empty.
    if (ReadNumber(keys, L"PictureCollectionFolders", folders)) {
        galleryFolders.clear();
        for (int32_t i = 0; i < folders; ++i) {
            std::wstring folder;
            // A missing or empty entry is skipped and the loop goes on, unlike in
            // LoadTemplateList: with a count of 3 and entry 1 empty, entries 0 and 2 are kept.
            if (ReadText(keys, (L"PictureCollectionFolder" + std::to_wstring(i)).c_str(), folder) && !folder.empty())
                galleryFolders.push_back(folder);
        }
    }
    std::wstring templFileName;
    ReadText(keys, L"TemplFileName", templFileName);
    ReadText(keys, L"DefaultFile", defaultTemplate_);
    ReadText(keys, L"LastFile", lastFile_);
    ReadText(keys, L"AddFolderPath", galleryFolder_);
    ReadText(keys, L"AddPicturePath", imageFolder_);
}

void CKavPrefs::Save(const std::wstring& keyPath)
{
    RegistryKeyStack keys;
    if (!OpenUserKey(keys, keyPath, true))
        return;
    WriteNumber(keys, L"UsingTempl", kUsingTemplMarker);
    WriteNumber(keys, L"ImageCache", imageCacheKb);
    WriteNumber(keys, L"ShowExpDlg", showReportProperties ? 1 : 0);
    WriteNumber(keys, L"UseWYSIWYGFonts", wysiwygFontList ? 1 : 0);
    WriteNumber(keys, L"ShowAllWatermarks", showAllWatermarks ? 1 : 0);
    WriteNumber(keys, L"StartUpMode", startUpMode);
    WriteNumber(keys, L"PictureCollectionDockSide", galleryDockSide);
    WriteNumber(keys, L"PictureCollectionFloating", galleryFloating ? 1 : 0);
    WriteNumber(keys, L"PictureCollectionLeft", galleryLeft);
    WriteNumber(keys, L"PictureCollectionTop", galleryTop);
    WriteNumber(keys, L"PictureCollectionRight", galleryRight);
    WriteNumber(keys, L"PictureCollectionBottom", galleryBottom);
    WriteNumber(keys, L"PictureCollectionVisible", galleryVisible ? 1 : 0);
    // Load reads no further than this count, so entries left in the key by a longer earlier list
    // are ignored.
    WriteNumber(keys, L"PictureCollectionFolders", static_cast<int32_t>(galleryFolders.size()));
    for (size_t i = 0; i < galleryFolders.size(); ++i)
        WriteText(keys, (L"PictureCollectionFolder" + std::to_wstring(i)).c_str(), galleryFolders[i]);
    WriteText(keys, L"DefaultFile", defaultTemplate_);
    WriteText(keys, L"LastFile", lastFile_);
    WriteText(keys, L"TemplFileName", kTemplFileNameText);
    WriteText(keys, L"AddFolderPath", galleryFolder_);
    WriteText(keys, L"AddPicturePath", imageFolder_);
    WriteNumber(keys, L"DefExportFormat", defaultExportFormat);
}

void CKavPrefs::LoadTemplateList(std::vector<std::wstring>& list, const std::wstring& keyPath)
{
    list.clear();
    RegistryKeyStack keys;
    if (OpenUserKey(keys, keyPath + kTemplateListKey, false)) {
        // The first number that cannot be read ends the list, while an empty text is only skipped.
        for (int position = 0;; ++position) {
            std::wstring entry;
            if (!ReadText(keys, (L"KVN" + std::to_wstring(position)).c_str(), entry))
                break;
            if (!entry.empty())
                list.push_back(entry);
        }
    }
    // Reached when the sub-key is missing, when KVN0 cannot be read or when the texts read are all
    // empty. The scan gives full paths, whereas stored entries may be relative.
    if (list.empty())
        CollectTemplateFiles(programTemplateFolder_, list, true);
}

void CKavPrefs::SaveTemplateList(const std::vector<std::wstring>& list, const std::wstring& keyPath)
{
    // RegDeleteTreeW gets this path directly, not through OpenUserKey, so the trailing separator
    // of kTemplateListKey is removed here.
    const std::wstring listPath = TrimTrailingSeparators(keyPath + kTemplateListKey);
    // The old entries have to go before the new ones are written: after shortening three entries
    // to one, KVN1 and KVN2 would otherwise still be read as part of the list.
    RegDeleteTreeW(HKEY_CURRENT_USER, listPath.c_str());
    RegistryKeyStack keys;
    if (!OpenUserKey(keys, listPath, true))
        return;
    const std::wstring prefix = ToLower(programTemplateFolder_);
    for (size_t position = 0; position < list.size(); ++position) {
        const std::wstring& path = list[position];
        // The prefix ends with a backslash, so a file Templates.kvn beside the folder is not
        // inside it. Case is ignored for the comparison only; substr cuts the original path and
        // keeps its spelling.
        const bool inside = !prefix.empty() && ToLower(path).compare(0, prefix.size(), prefix) == 0;
        WriteText(keys, (L"KVN" + std::to_wstring(position)).c_str(), inside ? path.substr(prefix.size()) : path);
    }
}

void CollectTemplateFiles(const std::wstring& folder, std::vector<std::wstring>& files, bool subfolders)
{
    std::vector<std::wstring> found, folders;
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW((folder + L"*").c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return;
    // FindFirstFileW has already filled data with the first entry, so the body runs before the
    // next one is fetched.
    do {
        const std::wstring name = data.cFileName;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // Following "." or ".." would make the recursion visit the same folders again and
            // again.
            if (subfolders && name != L"." && name != L"..")
                folders.push_back(folder + name + L"\\");
        } else if (name.size() > 4 && ToLower(name.substr(name.size() - 4)) == L".kvn") {
            found.push_back(folder + name);
        }
    } while (FindNextFileW(search, &data));
    // Closed before the recursion, so no search handle stays open while the subfolders are
    // visited.
    FindClose(search);
    // Plain character order, in which capitals come before small letters: Z.kvn precedes a.kvn.
    std::sort(found.begin(), found.end());
    std::sort(folders.begin(), folders.end());
    files.insert(files.end(), found.begin(), found.end());
    for (const std::wstring& subfolder : folders)
        CollectTemplateFiles(subfolder, files, true);
}
