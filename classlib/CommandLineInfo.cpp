/*
 * Turns a command line into the fields of a CCommandLineInfo. AfxParseCommandLine splits it and
 * passes the arguments in order to ParseParam, which sorts flags from names; the last argument
 * also triggers the final adjustments. Order matters, because a name is placed by what came before
 * it.
 */
#include "classlib/CommandLineInfo.h"

#include <shellapi.h>

void CCommandLineInfo::ParseParam(LPCWSTR pszParam, BOOL bFlag, BOOL bLast)
{
    if (bFlag)
        ParseParamFlag(pszParam);
    else
        ParseParamNotFlag(pszParam);
    ParseLast(bLast);
}

void CCommandLineInfo::ParseParamFlag(LPCWSTR pszParam)
{
    struct Flag {
        LPCWSTR name;
        ShellCommand command;
    };
    static const Flag commands[] = {
        {L"p", FilePrint},
        {L"pt", FilePrintTo},
        {L"dde", FileDDE},
        {L"Register", AppRegister},
        {L"Regserver", AppRegister},
        {L"Unregister", AppUnregister},
        {L"Unregserver", AppUnregister},
    };
    for (const Flag& flag : commands) {
        // Case is ignored, and a later command flag replaces an earlier one. Unknown flags are
        // skipped.
        if (_wcsicmp(pszParam, flag.name) == 0) {
            m_nShellCommand = flag.command;
            return;
        }
    }
    if (_wcsicmp(pszParam, L"Embedding") == 0) {
        m_bRunEmbedded = TRUE;
        m_bShowSplash = FALSE;
    } else if (_wcsicmp(pszParam, L"Automation") == 0) {
        m_bRunAutomated = TRUE;
        m_bShowSplash = FALSE;
    }
}

void CCommandLineInfo::ParseParamNotFlag(LPCWSTR pszParam)
{
    // Names fill the first empty field. After /pt, "a.txt P D R" gives file, printer, driver and
    // port; without /pt before them, names after the first are dropped.
    if (m_strFileName.IsEmpty())
        m_strFileName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty())
        m_strPrinterName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strDriverName.IsEmpty())
        m_strDriverName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strPortName.IsEmpty())
        m_strPortName = pszParam;
}

void CCommandLineInfo::ParseLast(BOOL bLast)
{
    if (!bLast)
        return;
    // Waits for the last argument, so that a flag after the file name still counts. Only the
    // default command turns into FileOpen; "/p a.txt" stays FilePrint.
    if (m_nShellCommand == FileNew && !m_strFileName.IsEmpty())
        m_nShellCommand = FileOpen;
    if (m_bRunEmbedded || m_bRunAutomated)
        m_bShowSplash = FALSE;
}

void AfxParseCommandLine(CCommandLineInfo& rCmdInfo, LPCWSTR lpszCommandLine)
{
    int argc = 0;
    LPWSTR* argv = ::CommandLineToArgvW(lpszCommandLine, &argc);
    if (!argv)
        return;
    // argv[0] is the program.
    for (int i = 1; i < argc; ++i) {
        LPCWSTR param = argv[i];
        // A lone "-" or "/" is passed on as a name, since no flag text follows it.
        BOOL bFlag = (param[0] == L'-' || param[0] == L'/') && param[1] != 0;
        rCmdInfo.ParseParam(bFlag ? param + 1 : param, bFlag, i == argc - 1);
    }
    ::LocalFree(argv);
}
