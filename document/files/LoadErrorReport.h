#pragma once
// What a load or save tells the user when something went wrong: one list of
// lines under a header (the error list dialog), or one message box. The
// program's dialogs implement IKavErrorReport; without one nothing is shown.

#include <string>
#include <vector>

class IKavErrorReport {
public:
    virtual ~IKavErrorReport() = default;
    virtual void ShowErrorList(const std::wstring& header, const std::vector<std::wstring>& lines) = 0;
    virtual void ShowMessage(const std::wstring& text) = 0;
};

// String-table ids of the texts below.
enum KavLoadSaveStrings : unsigned {
    kIdsIncompatibleFormat = 125,
    kIdsLoadErrorsHeader = 130,
    kIdsSaveErrorsHeader = 132,
    kIdsCannotOpenFile = 133,
    kIdsCannotReadPicture = 32922,
};

// The text of one of the ids above: the string table's when it has one,
// else the program's own English text.
std::wstring KavLoadSaveText(KavLoadSaveStrings id);

// The lines of the error list: "Cannot open file %s" for each path, "Cannot
// read the picture %s" for each picture named, then the message with
// trailing white space removed, cut at every line feed, each following line
// without its leading white space.
std::vector<std::wstring> BuildErrorLines(const std::vector<std::wstring>& missingFiles, const std::wstring& message,
                                          const std::vector<std::wstring>& unreadablePictures = {});
