/*
 * Splits, joins and normalizes paths purely as text, without asking the file system. The splitting
 * functions rest on FindPathSeparator: the name part starts one behind the index it returns, and
 * its -1 for "none" thereby makes the whole path the name. MakeAbsolutePath joins leniently and
 * then normalizes the separators, while ConfinePathToFolder rebuilds the path step by step and
 * refuses what would leave the folder. Both joining functions clear out before they read their
 * views, so those views must not point into out.
 */
#include "PathUtils.h"

#include <vector>

bool IsPathSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/' || c == L':';
}

int FindPathSeparator(std::wstring_view path, int start, wchar_t* separator)
{
    const int length = static_cast<int>(path.size());
    // A start past the end also means "from the end". An empty path gives -1 here, so the loop
    // does not run.
    int i = (start < 0 || start >= length) ? length - 1 : start;
    for (; i >= 0; --i) {
        if (IsPathSeparator(path[i])) {
            if (separator)
                *separator = path[i];
            return i;
        }
    }
    return -1;
}

int FindPathSeparatorForward(std::wstring_view path, int start, wchar_t* separator)
{
    const int length = static_cast<int>(path.size());
    // A start at or past the end runs no step and gives -1.
    for (int i = start < 0 ? 0 : start; i < length; ++i) {
        if (IsPathSeparator(path[i])) {
            if (separator)
                *separator = path[i];
            return i;
        }
    }
    return -1;
}

namespace {

// Start of the file-name part: just behind the last separator.
size_t NameStart(std::wstring_view path)
{
    return static_cast<size_t>(FindPathSeparator(path, -1) + 1);
}

// Index of the last "." of the file-name part, npos when it has none.
size_t LastDotInName(std::wstring_view path)
{
    size_t dot = path.rfind(L'.');
    // A dot in a folder name does not count: in "a.b\c" the dot is at 1 but the name starts at 4.
    if (dot == std::wstring_view::npos || dot < NameStart(path))
        return std::wstring_view::npos;
    return dot;
}

} // namespace

std::wstring GetPathFolder(std::wstring_view path)
{
    int separator = FindPathSeparator(path, -1);
    if (separator <= 0)
        return {};
    return std::wstring(path.substr(0, static_cast<size_t>(separator)));
}

std::wstring GetPathFileName(std::wstring_view path, bool keepExtension)
{
    std::wstring_view name = path.substr(NameStart(path));
    if (!keepExtension) {
        size_t dot = name.rfind(L'.');
        // The limit of three applies only here; GetPathExtension and SplitPath take an extension
        // of any length.
        if (dot != std::wstring_view::npos && name.size() - dot - 1 <= 3)
            name = name.substr(0, dot);
    }
    return std::wstring(name);
}

std::wstring GetPathExtension(std::wstring_view path)
{
    size_t dot = LastDotInName(path);
    if (dot == std::wstring_view::npos)
        return {};
    return std::wstring(path.substr(dot + 1));
}

bool SplitPath(std::wstring_view path, std::wstring* folder, std::wstring* title, std::wstring* extension)
{
    if (path.empty() || (!folder && !title))
        return false;
    const int separator = FindPathSeparator(path, -1);
    const size_t nameStart = static_cast<size_t>(separator + 1);
    if (folder)
        *folder = separator > 0 ? std::wstring(path.substr(0, nameStart)) : std::wstring();
    // The dot, when there is one, is never before nameStart, so the length computed for the title
    // cannot wrap below zero.
    const size_t dot = LastDotInName(path);
    if (title) {
        size_t end = dot == std::wstring_view::npos ? path.size() : dot;
        *title = std::wstring(path.substr(nameStart, end - nameStart));
    }
    if (extension)
        *extension = dot == std::wstring_view::npos ? std::wstring() : std::wstring(path.substr(dot + 1));
    return true;
}

void NormalizePathSeparators(std::wstring& path)
{
    size_t from = 0;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        // Only a colon directly followed by a slash counts as the end of a prefix. In "C:/a:b" the
        // rewriting starts at index 2, which keeps the first colon and gives "C:\a\b".
        if (path[i] == L':' && (path[i + 1] == L'\\' || path[i + 1] == L'/')) {
            from = i + 1;
            break;
        }
    }
    for (size_t i = from; i < path.size(); ++i) {
        if (path[i] == L'/' || path[i] == L':')
            path[i] = L'\\';
    }
}

void MakeAbsolutePath(std::wstring_view relative, std::wstring_view base, std::wstring& out)
{
    out.clear();
    // Without this, ".." on "C:\a\" would only take off the final separator instead of the folder
    // "a". "C:\" becomes "C:", the form the drive-root test below expects.
    if (base.size() > 2 && IsPathSeparator(base.back()))
        base.remove_suffix(1);

    size_t skip = 0;
    // Leading separators are dropped, so "\x" is joined below the base rather than replacing it.
    while (skip < relative.size() && IsPathSeparator(relative[skip]))
        ++skip;
    relative.remove_prefix(skip);
    if (relative == L"..") {
        int separator = FindPathSeparator(base, -1);
        // The parent of a drive's root is that root.
        bool driveRoot = separator == 1 && base.size() == 2 && base[1] == L':';
        // "C:\a\b" is cut at index 4 to "C:\a". A base without a separator has no parent and
        // becomes empty, so out ends up empty too.
        if (!driveRoot)
            base = base.substr(0, separator < 0 ? 0 : static_cast<size_t>(separator));
        relative = {};
    }

    if (!base.empty()) {
        out.assign(base);
        out += L'\\';
    }
    out.append(relative);
    NormalizePathSeparators(out);
}

bool ConfinePathToFolder(std::wstring_view folder, std::wstring_view relative, std::wstring& out)
{
    out.clear();
    // The separators go because the join below puts one before each step; "C:\" thus gives "C:\x"
    // with a single one. A folder made of slashes alone becomes empty and is refused.
    while (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/'))
        folder.remove_suffix(1);
    if (folder.empty() || relative.empty() || relative.front() == L'\\' || relative.front() == L'/')
        return false;
    // The accepted steps in order, as views into relative, so that ".." can take back the latest
    // one.
    std::vector<std::wstring_view> steps;
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find_first_of(L"\\/", start);
        if (end == std::wstring_view::npos)
            end = relative.size();
        const std::wstring_view step = relative.substr(start, end - start);
        // After the last step this moves start past the size, which ends the loop.
        start = end + 1;
        if (step.empty() || step == L".")
            continue;
        if (step == L"..") {
            // In "a\..\..\b" the first ".." removes "a" and the second finds nothing left, so the
            // path is refused even though it would go on to "b".
            if (steps.empty())
                return false;
            steps.pop_back();
            continue;
        }
        // This has to follow the handling of "." and "..", which consist of dots as well and would
        // be refused here.
        if (step.find_first_not_of(L". ") == std::wstring_view::npos)
            return false;
        for (wchar_t c : step) {
            if (c == L':' || c == L'\0')
                return false;
        }
        steps.push_back(step);
    }
    // Steps that cancel out, as in "a\..", name the folder itself, which is not inside it.
    if (steps.empty())
        return false;
    out.assign(folder);
    for (std::wstring_view step : steps) {
        out += L'\\';
        out.append(step);
    }
    return true;
}
