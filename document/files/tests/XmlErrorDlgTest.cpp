// The error list dialog: a damaged document's load problems come up in
// dialog 249, one line each under the load header.

#include "DialogDriver.h"
#include "DocFileFixtures.h"
#include "ModelFixtures.h"

#include "document/files/KavTags.h"
#include "document/files/XmlErrorDlg.h"
#include "document/files/XmlSerializer.h"
#include "framework/res/BaseDialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the dialog showed, copied out while it was open, so that the tests can compare it after the
// dialog has closed.
struct ShownList {
    std::wstring caption, label;
    std::vector<std::wstring> lines;
};

// Reads the error list as the user sees it, then presses OK.
void ReadAndCloseErrorList(DWORD thread, ShownList& shown)
{
    HWND dialog = WaitForThreadWindow(thread, DialogTitled(L"Errors"));
    ASSERT_NE(nullptr, dialog);
    shown.caption = WindowText(dialog);
    shown.label = WindowText(::GetDlgItem(dialog, IDC_XML_ERRORS_LABEL));
    HWND list = ::GetDlgItem(dialog, IDC_XML_ERRORS_LIST);
    int count = (int)::SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        // LB_GETTEXTLEN does not count the terminating null, but LB_GETTEXT writes one. It lands
        // on the string's own terminator, so the length needs no extra character.
        std::wstring line((size_t)::SendMessageW(list, LB_GETTEXTLEN, i, 0), L'\0');
        ::SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line.data()));
        shown.lines.push_back(line);
    }
    // This has to come last, because the label and the list go away with the dialog.
    PressButton(dialog, IDOK);
}

}  // namespace

TEST(XmlErrorDlg, ADamagedDocumentShowsItsErrorLines)
{
    TemplateManagerScope templates;
    TempFolder dir;
    const std::wstring path = dir.File(L"\u0436\u0443\u043a damaged.kvd");
    // The Leaf element is closed by a Leafs end tag on the file's third line, which is the line
    // the expected error names. The root element is not closed either.
    ASSERT_TRUE(WriteFileBytes(path, "<?xml version='1.0' encoding='utf-8' ?>\n<QuilletDocument Version='1.0'><Tree>\n"
                     "<Leaf ID='1' IDParentLeaf='0'>Root<CurLeafTemplate ID='-1'/></Leafs>\n</Tree>\n"));

    // What the load itself finds, without a dialog.
    CKavBaseDocument quiet;
    // The same file is loaded twice with the same data folder. This first load supplies the
    // expected lines, so the test does not depend on the parser's exact wording.
    LoadOutcome outcome = LoadDocumentFile(path, quiet, dir.File(L"data\\"));
    ASSERT_FALSE(outcome.ok);
    const std::vector<std::wstring> expected = BuildErrorLines({}, outcome.errors + outcome.warnings);
    ASSERT_FALSE(expected.empty());
    EXPECT_NE(std::wstring::npos, expected.front().find(L"Error [Line 3]")) << std::string(expected.front().begin(), expected.front().end());

    CXmlErrorDlg dialog;
    CKavTags tags;
    ASSERT_TRUE(tags.BuildTagTable());
    CKavXmlSerializer serializer;
    serializer.SetDataFolder(dir.File(L"data\\"));
    serializer.SetErrorReport(&dialog);
    ShownList shown;
    // The script has to be in place before LoadDocument, because the dialog comes up inside that
    // call and needs somebody to press OK.
    CDialogScript script([&](DWORD thread) { ReadAndCloseErrorList(thread, shown); });
    CKavBaseDocument document;
    EXPECT_FALSE(serializer.LoadDocument(path.c_str(), &document, &tags, nullptr));
    // The script fills the shown list, so it has to be finished before the list is compared.
    script.Finish();

    EXPECT_EQ(L"Errors", shown.caption);
    EXPECT_EQ(KavLoadSaveText(kIdsLoadErrorsHeader), shown.label);
    EXPECT_EQ(expected, shown.lines);
}

TEST(XmlErrorDlg, WithoutAHeaderTheTemplatesTextStaysAndASingleProblemIsAMessageBox)
{
    CXmlErrorDlg dialog;
    ShownList shown;
    {
        // The inner block ends the script before the results are read and before the second script
        // starts.
        CDialogScript script([&](DWORD thread) { ReadAndCloseErrorList(thread, shown); });
        // An empty header leaves the label with the text it has in the dialog template, and the
        // lines appear unchanged and in the order given.
        dialog.ShowErrorList(L"", {L"Cannot open file C:\\gone.jpg", L"Error [Line 2]: broken"});
    }
    EXPECT_EQ(L"Some errors have occured during loading:", shown.label);
    EXPECT_EQ((std::vector<std::wstring>{L"Cannot open file C:\\gone.jpg", L"Error [Line 2]: broken"}), shown.lines);

    bool boxShown = false;
    CDialogScript script([&](DWORD thread) {
        HWND box = WaitForThreadWindow(thread, MessageBoxShowing(L"Incompatible format of file."));
        ASSERT_NE(nullptr, box);
        // Set only once a message box with this very text was found, so the last check proves that
        // ShowMessage used a box and not the list dialog.
        boxShown = true;
        PressButton(box, IDOK);
    });
    dialog.ShowMessage(L"Incompatible format of file.");
    script.Finish();
    EXPECT_TRUE(boxShown);
}
