#pragma once
// The copies of a presentation's pictures in the folder beside it (the
// presentation's name plus "_Images") and the names that link them.

#include "report/ReportWriteError.h"

#include <map>
#include <set>
#include <string>

class PptPictureLinks {
public:
    // Forgets the links of an earlier presentation.
    void Reset(const std::wstring& presentationPath);

    // Copies the picture into the folder (once per source path) and returns
    // the link name "<folder name>\<file name>"; empty when the presentation
    // or the source path has no backslash (or slash) or no usable file name.
    // Different pictures with one file name get numbered names ("cat_2.jpg").
    std::wstring Link(const std::wstring& sourcePath);

    // Empty until Reset with a linkable path.
    const std::wstring& Folder() const { return folder_; }
    // The folder or copy that could not be made since Reset, and why.
    const ReportWriteError& Error() const { return error_; }

private:
    std::wstring UniqueName(const std::wstring& fileName);

    std::wstring folder_;      // full path of the picture folder
    std::wstring folderName_;  // its last component
    bool folderMade_ = false;
    ReportWriteError error_;
    std::map<std::wstring, std::wstring> linkBySource_;
    std::set<std::wstring> usedNames_;  // upper case: file names compare without case
};

// The text after the last backslash or slash, with every run of dots made
// one dot so that it never holds ".."; empty when nothing usable is left.
std::wstring SafeLinkFileName(const std::wstring& sourcePath);
