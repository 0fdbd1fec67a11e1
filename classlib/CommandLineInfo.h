#pragma once
// CCommandLineInfo: what the program's command line asks for, filled one
// argument at a time by CWinApp::ParseCommandLine.
//   file                  open the file
//   /p file               print it and end
//   /pt file printer driver port   print it on that printer and end
//   /dde                  wait for the shell's DDE command
//   /Register, /Regserver, /Unregister, /Unregserver
//   /Embedding, /Automation   started by OLE

#include "classlib/String.h"

class CCommandLineInfo {
public:
    CCommandLineInfo() = default;
    virtual ~CCommandLineInfo() = default;

    // pszParam without its '/' or '-' when bFlag.
    virtual void ParseParam(LPCWSTR pszParam, BOOL bFlag, BOOL bLast);

    enum ShellCommand {
        FileNew,
        FileOpen,
        FilePrint,
        FilePrintTo,
        FileDDE,
        AppRegister,
        AppUnregister,
        FileNothing = -1,
    };

    BOOL m_bShowSplash = TRUE;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;
    ShellCommand m_nShellCommand = FileNew;
    CString m_strFileName;
    CString m_strPrinterName;
    CString m_strDriverName;
    CString m_strPortName;

protected:
    void ParseParamFlag(LPCWSTR pszParam);
    void ParseParamNotFlag(LPCWSTR pszParam);
    void ParseLast(BOOL bLast);
};

// Fills rCmdInfo from a whole command line (the program's name first).
void AfxParseCommandLine(CCommandLineInfo& rCmdInfo, LPCWSTR lpszCommandLine);
