// What the program is asked to do from outside: command lines and the
// shell's DDE execute strings, read without any window.

#include "classlib/CommandLineInfo.h"
#include "classlib/DdeCommand.h"

#include <gtest/gtest.h>

TEST(CommandLine, EachFormFillsTheShellCommandAndItsNames)
{
    using CLI = CCommandLineInfo;
    struct Case {
        LPCWSTR commandLine;
        CLI::ShellCommand command;
        LPCWSTR file, printer, driver, port;
        BOOL embedded, automated, splash;
    };
    // An unquoted or quoted word that is no flag becomes a name. After /pt the four words fill
    // file, printer, driver and port in that order, and quotes keep "Office Printer" in one piece.
    // Flags match after / or - in either case. /Embedding and /Automation leave the command alone
    // but turn the splash off, so with a file name the command is still FileOpen. An unknown flag
    // is passed over.
    const Case cases[] = {
        {L"app.exe", CLI::FileNew, L"", L"", L"", L"", FALSE, FALSE, TRUE},
        {L"app.exe report.kvd", CLI::FileOpen, L"report.kvd", L"", L"", L"", FALSE, FALSE, TRUE},
        {L"app.exe \"C:\\My Files\\a b.kvd\"", CLI::FileOpen, L"C:\\My Files\\a b.kvd", L"", L"", L"", FALSE, FALSE,
         TRUE},
        {L"app.exe /p report.kvd", CLI::FilePrint, L"report.kvd", L"", L"", L"", FALSE, FALSE, TRUE},
        {L"app.exe -P report.kvd", CLI::FilePrint, L"report.kvd", L"", L"", L"", FALSE, FALSE, TRUE},
        {L"app.exe /pt report.kvd \"Office Printer\" winspool LPT1:", CLI::FilePrintTo, L"report.kvd",
         L"Office Printer", L"winspool", L"LPT1:", FALSE, FALSE, TRUE},
        {L"app.exe /dde", CLI::FileDDE, L"", L"", L"", L"", FALSE, FALSE, TRUE},
        {L"app.exe /Register", CLI::AppRegister, L"", L"", L"", L"", FALSE, FALSE, TRUE},
        {L"app.exe -regserver", CLI::AppRegister, L"", L"", L"", L"", FALSE, FALSE, TRUE},
        {L"app.exe /Unregister", CLI::AppUnregister, L"", L"", L"", L"", FALSE, FALSE, TRUE},
        {L"app.exe /UNREGSERVER", CLI::AppUnregister, L"", L"", L"", L"", FALSE, FALSE, TRUE},
        {L"app.exe -Embedding", CLI::FileNew, L"", L"", L"", L"", TRUE, FALSE, FALSE},
        {L"app.exe /Automation", CLI::FileNew, L"", L"", L"", L"", FALSE, TRUE, FALSE},
        {L"app.exe /Embedding report.kvd", CLI::FileOpen, L"report.kvd", L"", L"", L"", TRUE, FALSE, FALSE},
        {L"app.exe /unknown report.kvd", CLI::FileOpen, L"report.kvd", L"", L"", L"", FALSE, FALSE, TRUE},
        // A lone slash is a file name, not an empty flag.
        {L"app.exe /", CLI::FileOpen, L"/", L"", L"", L"", FALSE, FALSE, TRUE},
    };
    for (const Case& c : cases) {
        // A new object for each row, so that no name or flag of one command line carries over into
        // the next.
        CCommandLineInfo info;
        AfxParseCommandLine(info, c.commandLine);
        // The trace prints narrow text, hence the conversion; it tells which row a failed check
        // belongs to.
        SCOPED_TRACE(testing::Message() << "command line " << CStringA(c.commandLine).GetString());
        EXPECT_EQ(c.command, info.m_nShellCommand);
        EXPECT_STREQ(c.file, info.m_strFileName.GetString());
        EXPECT_STREQ(c.printer, info.m_strPrinterName.GetString());
        EXPECT_STREQ(c.driver, info.m_strDriverName.GetString());
        EXPECT_STREQ(c.port, info.m_strPortName.GetString());
        EXPECT_EQ(c.embedded, info.m_bRunEmbedded);
        EXPECT_EQ(c.automated, info.m_bRunAutomated);
        EXPECT_EQ(c.splash, info.m_bShowSplash);
    }
}

TEST(DdeCommand, WellFormedCommandsGiveTheirNamesAndArguments)
{
    struct Case {
        LPCWSTR text;
        std::vector<std::vector<std::wstring>> commands;   // name, then arguments
    };
    // Blanks are allowed around brackets, names, parentheses and arguments, and an argument may go
    // without quotes. [refresh] has no arguments at all, while open("") has one that is empty.
    const Case cases[] = {
        {L"[open(\"C:\\a b\\x.kvd\")]", {{L"open", L"C:\\a b\\x.kvd"}}},
        {L"[print(\"x.kvd\")]", {{L"print", L"x.kvd"}}},
        {L"[printto(\"x.kvd\",\"Printer\",\"winspool\",\"LPT1:\")]",
         {{L"printto", L"x.kvd", L"Printer", L"winspool", L"LPT1:"}}},
        {L"  [ open ( \"x.kvd\" ) ]  ", {{L"open", L"x.kvd"}}},
        {L"[open(x.kvd)]", {{L"open", L"x.kvd"}}},
        {L"[open(\"a.kvd\")][open(\"b.kvd\")]", {{L"open", L"a.kvd"}, {L"open", L"b.kvd"}}},
        {L"[refresh]", {{L"refresh"}}},
        {L"[open(\"\")]", {{L"open", L""}}},
    };
    for (const Case& c : cases) {
        std::vector<CDdeCommand> parsed;
        SCOPED_TRACE(testing::Message() << CStringA(c.text).GetString());
        ASSERT_TRUE(AfxParseDdeCommands(c.text, parsed));
        // The loop below indexes both lists with i, so a different count has to end the test here.
        ASSERT_EQ(c.commands.size(), parsed.size());
        for (size_t i = 0; i < parsed.size(); ++i) {
            EXPECT_STREQ(c.commands[i][0].c_str(), parsed[i].m_strName.GetString());
            // The first string of a row is the name, so the printto row with its five strings
            // expects four arguments. This too must hold before the inner loop reads a + 1.
            ASSERT_EQ(c.commands[i].size() - 1, parsed[i].m_args.size());
            for (size_t a = 0; a < parsed[i].m_args.size(); ++a)
                EXPECT_STREQ(c.commands[i][a + 1].c_str(), parsed[i].m_args[a].GetString());
        }
    }
}

TEST(DdeCommand, MalformedTextIsRefusedWhole)
{
    // The rows cover blank text, text outside brackets, a bracket, quote or parenthesis left open,
    // a missing name and a comma with no argument after it. In the last row the first command is
    // complete, yet the unfinished second one makes the whole text fail.
    const LPCWSTR cases[] = {
        L"",
        L"   ",
        L"garbage",
        L"open(\"x\")",
        L"[open(\"x\")",
        L"[open(\"x)]",
        L"[open(\"x\"]",
        L"[(\"x\")]",
        L"[open(\"x\",)]",
        L"[open(\"x\")] trailing",
        L"[open(\"a\")][",
    };
    for (LPCWSTR text : cases) {
        // One command is in the list beforehand, so the check for an empty list shows that a
        // failed parse clears it. A list that began empty would pass even if the parser left it
        // alone.
        std::vector<CDdeCommand> parsed{CDdeCommand{}};
        EXPECT_FALSE(AfxParseDdeCommands(text, parsed)) << CStringA(text).GetString();
        EXPECT_TRUE(parsed.empty());
    }
    std::vector<CDdeCommand> parsed;
    // A null text is refused just as an empty one is.
    EXPECT_FALSE(AfxParseDdeCommands(nullptr, parsed));
}
