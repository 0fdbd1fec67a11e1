/*
 * Builds the linked list of file formats and finds files by matching their extensions against it.
 * The program's table is linked first, then the raster library's formats are appended if it offers
 * both the function that makes them and the one that disposes of them. The folder scan looks up
 * the extension of each file it can query, and may descend into subfolders. CollectImageFiles runs
 * that scan with the running application's list.
 */
#include "app/KavFileFormats.h"

#include "framework/BaseApplication.h"

#include "base/io/FileFindEx.h"
#include "base/win/DynamicLibrary.h"

#include "classlib/File.h"

#include <algorithm>
#include <cwctype>

namespace {

struct FormatRow {
    int32_t kind;
    const wchar_t* name;
    const char* extension;   // null: no extension
    uint32_t typeCode;
    uint8_t canRead;
    uint8_t canWrite;
    int32_t formatId;
};

// The order of the rows is the order of the list. PDF is marked as written but not read. The row
// without an extension gets no extension record, so IsExtensionOfKind can't find a match in it.
const FormatRow kProgramFormats[] = {
    {CZYFormatInfo::kReportDocument, L"Tessaform Quillet Document", "kvd", KavTypeCode("kvd "), 1, 1, 51},
    {CZYFormatInfo::kReportTemplate, L"Tessaform Quillet Template", "kvn", KavTypeCode("kvn "), 1, 1, 54},
    {CZYFormatInfo::kPageTemplate, L"Tessaform Quillet Page Template", "kvl", KavTypeCode("kvl "), 1, 1, 52},
    {CZYFormatInfo::kTitleTemplate, L"Tessaform Quillet Page-Title Template", "kvt", KavTypeCode("kvt "), 1, 1, 53},
    {CZYFormatInfo::kHtml, L"Html files", "html", 0, 1, 1, 37},
    {CZYFormatInfo::kPowerPoint, L"Document PowerPoint", "ppt", 0, 1, 1, 42},
    {CZYFormatInfo::kPdf, L"Portable Document Format (PDF Documents)", "pdf", 0, 0, 1, 47},
    {CZYFormatInfo::kAllSupported, L"All supported files", nullptr, 0, 0, 0, 0},
    {CZYFormatInfo::kAllFiles, L"All files", "*", 0, 1, 1, 50},
};

std::wstring Lower(std::wstring text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return wchar_t(std::towlower(c)); });
    return text;
}

} // namespace

std::unique_ptr<CZYFormatInfo> BuildKavFormatList(HMODULE rasterLibrary)
{
    std::unique_ptr<CZYFormatInfo> head;
    CZYFormatInfo* last = nullptr;
    for (const FormatRow& row : kProgramFormats) {
        // A null extension here leaves the new format without any extension record.
        CZYExtensionInfo* extension =
            row.extension ? new CZYExtensionInfo(row.formatId, row.extension, row.typeCode, row.canRead, row.canWrite)
                          : nullptr;
        auto* record = new CZYFormatInfo(row.kind, 0, 0, row.name, extension);
        if (!head)
            head.reset(record);
        else {
            // Both directions are linked at once. Only the head is held by the unique_ptr; the
            // later records are reached through next.
            last->next = record;
            record->previous = last;
        }
        last = record;
    }
    if (!rasterLibrary)
        return head;
    auto create = reinterpret_cast<PFN_CreateFormatList>(GetModuleProc(rasterLibrary, L"CreateFormatList"));
    auto dispose = reinterpret_cast<PFN_DisposeFormatList>(GetModuleProc(rasterLibrary, L"DisposeFormatList"));
    // Both functions must be present before the list is requested, since one that can't be
    // disposed of should not be made.
    if (!create || !dispose)
        return head;
    if (RasterFormatRecord* pictures = create()) {
        head->Append(pictures);
        // Handed back only after Append has taken its copies. A null list from the library is
        // neither appended nor disposed of.
        dispose(pictures);
    }
    return head;
}

bool IsExtensionOfKind(const CZYFormatInfo* formats, int32_t kind, const std::wstring& extension)
{
    for (const CZYFormatInfo* format = formats; format; format = format->next) {
        // The kind is compared as a whole, not as a bit mask, so a combined value matches only a
        // record with that same value. Several records may share a kind, and the search goes on
        // through all of them.
        if (format->kind != kind)
            continue;
        for (const CZYExtensionInfo* entry = format->extensions; entry; entry = entry->next) {
            if (entry->extension && EqualsAnsiString(extension.c_str(), entry->extension))
                return true;
        }
    }
    return false;
}

void CollectFilesOfKind(const CZYFormatInfo* formats, int32_t kind, const std::wstring& folder,
                        std::vector<std::wstring>& files, bool recurse)
{
    // Must come before back(), which needs at least one character.
    if (folder.empty())
        return;
    std::wstring base = folder;
    if (base.back() != L'\\')
        base += L'\\';
    CFileFindEx finder(false);
    for (BOOL more = finder.FindFile((base + L"*.*").c_str()); more;) {
        // The finder has to step before the name of an entry can be read, and its result tells
        // whether another follows. The last entry is therefore handled while more is already
        // false. Stepping at the top also lets each continue below move on to the next entry.
        more = finder.FindNextFile();
        const std::wstring name = finder.GetFileName().GetString();
        if (name.empty() || finder.IsDirectory())
            continue;
        const std::wstring path = finder.GetFilePath().GetString();
        CFileStatus status;
        // A file whose status can't be read is left out without an error.
        if (!CFile::GetStatus(path.c_str(), status))
            continue;
        // The last dot decides: "a.b.JPG" is looked up as "jpg", while "name" and "name." are
        // passed over.
        const size_t dot = name.find_last_of(L'.');
        if (dot == std::wstring::npos || dot + 1 == name.size())
            continue;
        if (IsExtensionOfKind(formats, kind, Lower(name.substr(dot + 1))))
            files.push_back(path);
    }
    // Closed before descending, so this level's search doesn't stay open while the deeper folders
    // are scanned.
    finder.Close();
    if (!recurse)
        return;
    SubfolderIterator subfolders;
    subfolders.SetFolder(base.c_str());
    // Appends to the same vector, so the files of this folder come before those of its subfolders.
    while (subfolders.Next())
        CollectFilesOfKind(formats, kind, subfolders.GetPath().GetString(), files, true);
}

void CollectImageFiles(const std::wstring& folder, std::vector<std::wstring>& files, bool recurse)
{
    CQVBaseApplication* app = GetQVApplication();
    if (!app)
        return;
    CollectFilesOfKind(app->GetFormatInfo(), CZYFormatInfo::kPicture, folder, files, recurse);
}
