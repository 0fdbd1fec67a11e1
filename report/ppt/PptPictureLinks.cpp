/*
 * Copies pictures into a folder beside the presentation and returns relative names for linking
 * them. Reset has to come first, since it derives the folder from the presentation's path, and
 * Link returns nothing without one. The folder is made when the first picture is linked. Failures
 * are kept in error_ while Link goes on returning names, so the caller has to look at Error as
 * well.
 */
#include "report/ppt/PptPictureLinks.h"

#include "base/io/FileHelpers.h"

#include <windows.h>

namespace {
size_t LastSeparator(const std::wstring& path)
{
    return path.find_last_of(L"\\/");
}

std::wstring UpperCase(std::wstring text)
{
    if (!text.empty())
        CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}
}

std::wstring SafeLinkFileName(const std::wstring& sourcePath)
{
    const size_t d = LastSeparator(sourcePath);
    if (d == std::wstring::npos)
        return {};
    std::wstring name;
    for (wchar_t c : sourcePath.substr(d + 1))
        if (c != L'.' || name.empty() || name.back() != L'.')
            name += c;
    // A name made only of dots has shrunk to a single dot by now and is refused, since it would
    // mean the folder itself.
    if (name.empty() || name == L".")
        return {};
    return name;
}

void PptPictureLinks::Reset(const std::wstring& presentationPath)
{
    folder_.clear();
    folderName_.clear();
    folderMade_ = false;
    error_.Clear();
    linkBySource_.clear();
    usedNames_.clear();

    const size_t b = LastSeparator(presentationPath);
    if (b == std::wstring::npos || b + 1 >= presentationPath.size())
        return;
    size_t f = presentationPath.find_last_of(L'.');
    // A dot before the last separator belongs to a folder name: C:\v1.2\report has no extension
    // and gives C:\v1.2\report_Images.
    if (f == std::wstring::npos || f < b)
        f = presentationPath.size();
    folder_ = presentationPath.substr(0, f) + L"_Images";
    folderName_ = folder_.substr(b + 1);
}

std::wstring PptPictureLinks::UniqueName(const std::wstring& fileName)
{
    std::wstring name = fileName;
    const size_t dot = fileName.find_last_of(L'.');
    // A leading dot does not start an extension, so a second .cat becomes .cat_2.
    const std::wstring stem = dot == std::wstring::npos || dot == 0 ? fileName : fileName.substr(0, dot);
    const std::wstring extension = stem.size() == fileName.size() ? std::wstring() : fileName.substr(stem.size());
    for (int n = 2; usedNames_.count(UpperCase(name)); ++n)
        name = stem + L"_" + std::to_wstring(n) + extension;
    usedNames_.insert(UpperCase(name));
    return name;
}

std::wstring PptPictureLinks::Link(const std::wstring& sourcePath)
{
    if (folder_.empty())
        return {};
    // The key is in upper case, so paths that differ only in case share one copy.
    auto known = linkBySource_.find(UpperCase(sourcePath));
    if (known != linkBySource_.end())
        return known->second;
    const std::wstring fileName = SafeLinkFileName(sourcePath);
    if (fileName.empty())
        return {};
    if (!folderMade_) {
        // It may exist from an earlier run.
        if (const uint32_t code = MakeFolderIfMissing(folder_))
            error_.Set(folder_, code);
        // Set even when the folder could not be made, so it is tried once per presentation; the
        // error then keeps the copies below from being attempted.
        folderMade_ = true;
    }
    const std::wstring name = UniqueName(fileName);
    // A picture whose file is gone stays a link to its name; one that is
    // there and cannot be copied fails the presentation.
    const std::wstring copy = folder_ + L"\\" + name;
    if (!error_.Failed() && !CopyFileTo(copy, sourcePath)) {
        // Read before IsExistingFile, whose own system calls could replace the code.
        const uint32_t code = GetLastError();
        if (IsExistingFile(sourcePath))
            error_.Set(copy, code);
    }
    const std::wstring link = folderName_ + L"\\" + name;
    linkBySource_[UpperCase(sourcePath)] = link;
    return link;
}
