/*
 * Turns what went wrong in a load or save into lines of text to show. BuildErrorLines puts missing
 * files first, then unreadable pictures, then the lines of the message; KavLoadSaveText supplies
 * the wording for the first two.
 */
#include "document/files/LoadErrorReport.h"

#include "document/model/StringTable.h"

#include <cwctype>

std::wstring KavLoadSaveText(KavLoadSaveStrings id)
{
    // The string table wins; the English texts below stand in when it gives nothing, and an id
    // without a case gives an empty string.
    std::wstring text = KavLoadString(id);
    if (!text.empty())
        return text;
    switch (id) {
    case kIdsIncompatibleFormat:
        return L"Incompatible format of file.";
    case kIdsLoadErrorsHeader:
        return L"Some errors have occured during loading the document:";
    case kIdsSaveErrorsHeader:
        return L"Some errors have occured during saving the document:";
    case kIdsCannotOpenFile:
        return L"Cannot open file %s";
    case kIdsCannotReadPicture:
        return L"Cannot read the picture %s";
    }
    return text;
}

std::vector<std::wstring> BuildErrorLines(const std::vector<std::wstring>& missingFiles, const std::wstring& message,
                                          const std::vector<std::wstring>& unreadablePictures)
{
    std::vector<std::wstring> lines;
    auto named = [&lines](KavLoadSaveStrings id, const std::vector<std::wstring>& names) {
        const std::wstring format = KavLoadSaveText(id);
        for (const std::wstring& name : names) {
            std::wstring line = format;
            const size_t at = line.find(L"%s");
            // Just the first "%s" is replaced, and a format without one gives a line that lacks
            // the name.
            if (at != std::wstring::npos)
                line.replace(at, 2, name);
            lines.push_back(line);
        }
    };
    named(kIdsCannotOpenFile, missingFiles);
    named(kIdsCannotReadPicture, unreadablePictures);
    std::wstring text = message;
    // A message of nothing but white space ends up empty and adds no line.
    while (!text.empty() && std::iswspace(text.back()))
        text.pop_back();
    if (text.empty())
        return lines;
    size_t start = 0;
    // Later lines lose their indent while the first keeps its own: "A\r\n  B\n" gives "A" and "B".
    // Blank lines in the middle stay as empty entries.
    for (bool first = true;; first = false) {
        const size_t end = text.find(L'\n', start);
        std::wstring line = text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        if (!first) {
            size_t lead = 0;
            while (lead < line.size() && std::iswspace(line[lead]))
                ++lead;
            line.erase(0, lead);
        }
        lines.push_back(line);
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
    return lines;
}
