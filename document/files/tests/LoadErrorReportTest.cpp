/*
 * Checks how the problems of a document load become lines for the user: BuildErrorLines joins a
 * list of missing files with a free-form message, and KavLoadSaveText supplies fixed texts, which
 * the second test expects without loading a string table.
 */
#include "document/files/LoadErrorReport.h"

#include <gtest/gtest.h>

namespace {

TEST(LoadErrorReportTest, MissingFilesThenTheMessageLines)
{
    const struct {
        const char* name;
        std::vector<std::wstring> missing;
        std::wstring message;
        std::vector<std::wstring> lines;
    } cases[] = {
        {"nothing", {}, L"", {}},
        {"white space only", {}, L" \r\n\t", {}},
        {"missing files", {L"C:\\a.jpg", L"D:\\\x0416.png"}, L"",
         {L"Cannot open file C:\\a.jpg", L"Cannot open file D:\\\x0416.png"}},
        {"archive lines", {L"C:\\a.jpg"},
         L"Error [Line 3]: bad tag\r\n   Warning [line 9]: Misplaced tag X is ignored.\n\n",
         {L"Cannot open file C:\\a.jpg", L"Error [Line 3]: bad tag", L"Warning [line 9]: Misplaced tag X is ignored."}},
        {"leading blanks of the first line stay", {}, L"  first\n  second",
         {L"  first", L"second"}},
    };
    // Missing files come first in their given order, then the message cut at "\n" or "\r\n". Blank
    // lines yield no entry, and a later line such as "   Warning" loses its indent, while only the
    // first line keeps its own.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.lines, BuildErrorLines(row.missing, row.message));
    }
}

TEST(LoadErrorReportTest, TextsWithoutAStringTable)
{
    EXPECT_EQ(L"Incompatible format of file.", KavLoadSaveText(kIdsIncompatibleFormat));
    EXPECT_EQ(L"Some errors have occured during loading the document:", KavLoadSaveText(kIdsLoadErrorsHeader));
    EXPECT_EQ(L"Some errors have occured during saving the document:", KavLoadSaveText(kIdsSaveErrorsHeader));
}

} // namespace
